// Every task the generator writes, loaded step by step by the kernels' task
// reader.
#include "umxgenrun.h"

#include "sampleset.h"
#include "umxqzh_indan.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

using umxgentest::RunResult;
using umxgentest::runUmxgen;

namespace {

// Runs the generator once into a temporary folder, then loads the task file of each reference
// project through CUmxQZH_Indan and compares what the reader reports with the project built in
// memory. readTask turns one file into a TaskSeen with one StepSeen per step, or with an error
// text at the first failure. The test pairs steps with frequencies by position, so the steps have
// to stay in file order.
struct StepSeen
{
    double freq = 0;        // Hz
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0; // m
    double delta = 0;
    int nX = 0, nY = 0;
    int blocks = 0;
    std::string signal;
    std::string sMatrix;
};

// An empty error means that every step loaded. After a failure, steps holds only the steps before
// the failing one.
struct TaskSeen
{
    std::string error;
    std::vector<StepSeen> steps;
};

TaskSeen readTask(const QString &path)
{
    TaskSeen seen;
    CUmxQZH_Indan reader;
    const std::string file = QFile::encodeName(path).toStdString();
    const int count = reader.LoadTaskAndCountSteps(file.c_str());
    if (count <= 0) {
        seen.error = std::string("load: ") + reader.GetErrorText();
        return seen;
    }
    // The reader counts steps from 1, while seen.steps starts at 0. SetStep comes before the four
    // reads, and the error check follows them, so no value is taken from a step that failed to
    // load.
    for (int step = 1; step <= count; ++step) {
        reader.SetStep(step);
        reader.ReadParm();
        reader.ReadTopology();
        reader.ReadLinkList();
        reader.ReadOutput();
        if (reader.IsError()) {
            seen.error = "step " + std::to_string(step) + ": " + reader.GetErrorText();
            return seen;
        }
        StepSeen s;
        const CUmxQZH_IndanParam &param = reader.GetParam();
        s.freq = param.GetFreq();
        param.GetBox(s.xMin, s.xMax, s.yMin, s.yMax);
        s.delta = param.GetDelta();
        reader.GetGridSize(s.nX, s.nY);
        s.blocks = reader.GetBlockCount();
        // Only the file name is kept, so the comparison does not depend on the folder in the task.
        s.signal = QFileInfo(QString::fromStdString(reader.GetOutput().GetSignalName()))
                       .fileName()
                       .toStdString();
        s.sMatrix = QFileInfo(QString::fromStdString(reader.GetOutput().GetSMatrixName()))
                        .fileName()
                        .toStdString();
        seen.steps.push_back(s);
    }
    return seen;
}

} // namespace

TEST(GeneratedTasks, EveryStepOfEveryTaskLoadsInTheKernelReader)
{
    QTemporaryDir folder;
    const RunResult run = runUmxgen({folder.path()}, folder.path());
    ASSERT_FALSE(run.crashed);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();

    for (const SampleBuilder &build : referenceSet()) {
        const tpl::Project p = build();
        SCOPED_TRACE(p.name.toStdString());
        const TaskSeen seen = readTask(QDir(folder.path()).filePath(p.name + ".tpl"));
        ASSERT_EQ(seen.error, std::string());
        ASSERT_EQ(seen.steps.size(), static_cast<size_t>(p.stepCount()));
        for (size_t k = 0; k < seen.steps.size(); ++k) {
            const StepSeen &s = seen.steps[k];
            SCOPED_TRACE("step " + std::to_string(k + 1));
            // The index wraps when a project has more steps than frequencies: ultra has four steps
            // and one frequency, so k = 0 to 3 all give index 0. The 21 steps of sweep map one to
            // one.
            const double ghz = p.frequencies.at(static_cast<qsizetype>(k) % p.frequencies.size());
            EXPECT_NEAR(s.freq, ghz * 1e9, 1.0);
            // Grid of 240 x 80 mm at DELTA 1 mm, as the kernel counts it in metres.
            EXPECT_DOUBLE_EQ(s.delta, 1e-3);
            EXPECT_EQ(s.xMin, 0.0);
            EXPECT_EQ(s.yMin, 0.0);
            EXPECT_GE(s.nX, 240);
            EXPECT_GE(s.nY, 80);
            // The walls (or the outline) and both ports at least.
            EXPECT_GE(s.blocks, 4);
            // rfind with position 0 is a prefix test, so a step may add its own ending to the
            // project's file name.
            EXPECT_EQ(s.signal.rfind(p.signalFile.toStdString(), 0), 0u) << s.signal;
            EXPECT_EQ(QFileInfo(QString::fromStdString(s.signal)).suffix(), QStringLiteral("t"));
            EXPECT_EQ(s.sMatrix.rfind(p.sMatrixFile.toStdString(), 0), 0u) << s.sMatrix;
            EXPECT_EQ(QFileInfo(QString::fromStdString(s.sMatrix)).suffix(), QStringLiteral("s"));
        }
    }
}
