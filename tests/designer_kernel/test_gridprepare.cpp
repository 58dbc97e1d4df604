// Tasks written by the designer's export (macro and written-out forms) and by
// the generator, loaded step by step by the X-mode computation object, each
// step's grid prepared as a run prepares it, without the time loop.
#include "exportfixtures.h"
#include "gridtesthelpers.h"

#include "projectexport.h"
#include "sampleset.h"
#include "sampletaskwriter.h"
#include "sigfile.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "textfiles.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gridtest::RectNodeProbe;
using gridtest::StatusRecorder;

struct StepOutcome
{
    double frequency = 0;   // Hz, as the kernel read the step
    std::string error;      // empty when the step got its grid
};

struct Prepared
{
    int steps = 0;
    std::string taskError;
    std::vector<StepOutcome> outcomes;

    // One line per step without a grid; empty when all have one.
    std::string failures() const
    {
        std::string text = taskError.empty() ? std::string() : "task: " + taskError + "\n";
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (!outcomes[i].error.empty())
                text += "step " + std::to_string(i + 1) + ": " + outcomes[i].error + "\n";
        }
        return text;
    }
};

// Loads each step of the task into one computation object and prepares its
// grid as the start of a run does.
Prepared prepareEveryStep(const QString &taskPath)
{
    Prepared out;
    const std::string path = QFile::encodeName(taskPath).toStdString();
    StatusRecorder status;
    RectNodeProbe node;
    out.steps = node.LoadTask(path.c_str());
    if (out.steps <= 0) {
        out.taskError = node.GetError();
        return out;
    }
    for (int step = 1; step <= out.steps; ++step) {
        StepOutcome outcome;
        node.LoadStep(path.c_str(), step);
        if (!node.IsError()) {
            outcome.frequency = node.GetStepParam().GetFreq();
            node.StartRun();
            node.InitStep();
        }
        if (node.IsError()) {
            outcome.error = node.GetError();
        } else if (node.GetNumNode() <= 0 || node.GetnX() <= 1 || node.GetnY() <= 1
                   || node.GetBlockCount() <= 0) {
            outcome.error = "no grid (" + std::to_string(node.GetnX()) + " x " + std::to_string(node.GetnY())
                          + ", " + std::to_string(node.GetBlockCount()) + " blocks)";
        }
        out.outcomes.push_back(outcome);
        node.Stop();
    }
    node.ReleaseStep();
    return out;
}

std::string testName(const std::string &text)
{
    std::string name = text;
    for (char &ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

} // namespace

// --- The generator's reference projects -------------------------------------

namespace {

// "wide" sweeps from 1 GHz, below the H10 cutoff of its 60 mm ports (2.5 GHz):
// the kernel must refuse exactly those steps at grid set-up.
const char *const kSweepsThroughCutoff[] = {"wide"};

bool sweepsThroughCutoff(const tpl::Project &project)
{
    const std::string name = project.name.toStdString();
    return std::find(std::begin(kSweepsThroughCutoff), std::end(kSweepsThroughCutoff), name)
        != std::end(kSweepsThroughCutoff);
}

// Aperture of the narrowest port in metres: its cutoff is the highest.
double narrowestPortWidth(const tpl::Project &project)
{
    const double unit[] = {1e-3, 1e-2, 1.0};
    double width = 0;
    for (const tpl::Port &port : project.ports) {
        const double w = std::fabs(port.apertureTo - port.apertureFrom) * unit[project.canvasUnit];
        if (width == 0 || w < width)
            width = w;
    }
    return width;
}

std::string belowCutoffText(double frequency, double width)
{
    char text[160];
    std::snprintf(text, sizeof text, "Frequency %lg is below cutoff of port (width %lg)", frequency, width);
    return text;
}

std::vector<int> generatedCases()
{
    std::vector<int> cases(static_cast<size_t>(referenceSet().size()));
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<int>(i);
    return cases;
}

} // namespace

class GeneratedTask : public ::testing::TestWithParam<int>
{
};

// Every step gets its grid, except that a task sweeping through its ports'
// cutoff has exactly its steps below the cutoff refused, with the kernel's
// cutoff text.
TEST_P(GeneratedTask, EveryStepAboveThePortCutoffGetsAGridInTheXModeKernel)
{
    const tpl::Project project = referenceSet().at(GetParam())();
    if (project.kernel != 1)
        GTEST_SKIP() << project.name.toStdString()
                     << " is an H-mode task; the H-mode computation object is not available in this build yet";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeSampleTask(project, folder.path()));

    const Prepared prepared = prepareEveryStep(folder.filePath(project.name + QStringLiteral(".tpl")));
    ASSERT_EQ(prepared.taskError, std::string());
    EXPECT_EQ(prepared.steps, project.stepCount());

    std::string expected;
    if (sweepsThroughCutoff(project)) {
        const double width = narrowestPortWidth(project);
        const double cutoff = 299792458.0 / (2 * width);
        int below = 0;
        for (size_t i = 0; i < prepared.outcomes.size(); ++i) {
            const double f = prepared.outcomes[i].frequency;
            // The grid's own cutoff lies a little below c/2w (by 6e-5 of it
            // for these ports); a step that close would make this a coin toss.
            ASSERT_GT(std::fabs(f - cutoff), 2e-4 * cutoff) << "step " << i + 1 << " is at the cutoff";
            if (f < cutoff) {
                expected += "step " + std::to_string(i + 1) + ": " + belowCutoffText(f, width) + "\n";
                ++below;
            }
        }
        ASSERT_GT(below, 0) << "no step below the cutoff of " << cutoff << " Hz";
        ASSERT_LT(below, prepared.steps) << "no step above the cutoff of " << cutoff << " Hz";
    }
    EXPECT_EQ(prepared.failures(), expected);
}

INSTANTIATE_TEST_SUITE_P(Umxgen, GeneratedTask, ::testing::ValuesIn(generatedCases()),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return testName(referenceSet().at(info.param)().name.toStdString());
                         });

// --- Designer projects, both forms of the task -------------------------------

namespace {

tpl::Project xMode(tpl::Project project)
{
    project.kernel = 1;
    return project;
}

// Metal walls and an iris, two dielectric blocks with computed permittivity
// maps, two ports, two variants each excited from both ports.
tpl::Project dielectricAndMetal()
{
    return xMode(fixture::variants({9, 10}));
}

// A magnetized lossy plasma block between two ports.
tpl::Project plasma()
{
    tpl::Project p = fixture::guide("plasma", {9, 10});
    p.shapes << fixture::wall(3, "top", 0, 78, 240, 80);
    tpl::Shape block = fixture::wall(4, "plasma", 100, 20, 140, 60);
    block.material = 3;
    block.eps = 1;
    block.nOn = true;
    block.nValue = 3.1e17;
    block.bOn = true;
    block.bValue = 0.071;
    block.yOn = true;
    block.yValue = 0.02;
    p.shapes << block;
    p.ports << fixture::port(5, "out", 1, false);
    p.excitedPorts = {2, 5};
    return xMode(p);
}

// Both ports fed from their own .sig files, which lie beside the task.
tpl::Project sigFed()
{
    tpl::Project p = fixture::guide("sigfed", {9, 10});
    p.ports << fixture::port(5, "out", 1, true);
    for (tpl::Port &port : p.ports) {
        port.signalSource = 1;
        port.signal.kind = 3;
        port.signal.f1 = 9;
        port.signal.width = 0.2;
    }
    return xMode(p);
}

// A dielectric lens turned through three angles after a reference step.
tpl::Project rotation()
{
    tpl::Project p = fixture::rotation({0, 45, 90});
    p.ports << fixture::port(5, "out", 1, false);
    return xMode(p);
}

struct DesignerCase
{
    const char *name;
    tpl::Project (*build)();
    bool macroForm;
};

void PrintTo(const DesignerCase &c, std::ostream *os)
{
    *os << c.name;
}

const DesignerCase kDesignerCases[] = {
    {"dielectric_metal_two_ports_macro", dielectricAndMetal, true},
    {"dielectric_metal_two_ports_written_out", dielectricAndMetal, false},
    {"plasma_macro", plasma, true},
    {"plasma_written_out", plasma, false},
    {"ports_fed_from_sig_files_macro", sigFed, true},
    {"ports_fed_from_sig_files_written_out", sigFed, false},
    {"rotation_sweep_macro", rotation, true},
    {"rotation_sweep_written_out", rotation, false},
};

} // namespace

class DesignerTask : public ::testing::TestWithParam<DesignerCase>
{
};

TEST_P(DesignerTask, EveryStepOfTheExportedTaskGetsAGridInTheXModeKernel)
{
    const DesignerCase &c = GetParam();
    const tpl::Project project = c.build();
    ASSERT_EQ(project.partCount(), 1);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString task = folder.filePath(project.name + QStringLiteral(".tpl"));

    if (c.macroForm) {
        const QList<tpl::TaskFile> files = tpl::buildTaskFiles(project);
        ASSERT_EQ(files.size(), 1);
        ASSERT_FALSE(files.first().stepFileName.isEmpty()) << "the export wrote the steps out";
        const tpl::ExportResult result = tpl::exportProject(folder.path(), project, {});
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_TRUE(QFile::exists(folder.filePath(files.first().stepFileName)));
    } else {
        QString error;
        ASSERT_TRUE(writeCp1251File(task, tpl::writeSweepExplicit(project), &error)) << error.toStdString();
        const QMap<QString, QByteArray> sigs = tpl::writeTaskSigFiles(project);
        for (auto it = sigs.cbegin(); it != sigs.cend(); ++it)
            ASSERT_TRUE(writeFileBytes(folder.filePath(it.key()), it.value(), &error)) << error.toStdString();
    }
    if (project.hasSignalFiles()) {
        for (const tpl::Port &port : project.ports) {
            if (project.portNeedsSigFile(port)) {
                const QString sig = tpl::sigFileBaseName(project, port) + QStringLiteral(".sig");
                ASSERT_TRUE(QFile::exists(folder.filePath(sig))) << sig.toStdString();
            }
        }
    }

    const Prepared prepared = prepareEveryStep(task);
    EXPECT_EQ(prepared.failures(), std::string());
    EXPECT_EQ(prepared.steps, project.stepCount());
}

INSTANTIATE_TEST_SUITE_P(Designer, DesignerTask, ::testing::ValuesIn(kDesignerCases),
                         [](const ::testing::TestParamInfo<DesignerCase> &info) {
                             return testName(info.param.name);
                         });
