// The generator's reference tasks loaded by the computation object of this
// build's kernel mode (the tasks of the other mode are the other build's):
// every step gets its grid, except the steps below the ports' cutoff.
#include "gridpreparehelpers.h"

#include "sampleset.h"
#include "projectexport.h"
#include "sampletaskwriter.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "tplproject.h"
#include "umxkernelmode.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace gridprepare;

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
TEST_P(GeneratedTask, EveryStepAboveThePortCutoffGetsAGrid)
{
    const tpl::Project project = referenceSet().at(GetParam())();
    // 1 marks an X-mode task, 0 an H-mode one.
    if (project.kernel != (umxmode::kHMode ? 0 : 1))
        GTEST_SKIP() << project.name.toStdString() << " is a task of the other kernel mode";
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

// --- The generator's tasks opened in the designer and written again ---------

class ReopenedTask : public ::testing::TestWithParam<int>
{
};

// Opening a generated task and writing it again must give the kernel the
// same steps on the same grids.
TEST_P(ReopenedTask, ReadsBackAndWritesTheSameStepsAndGrids)
{
    const tpl::Project project = referenceSet().at(GetParam())();
    if (project.kernel != (umxmode::kHMode ? 0 : 1))
        GTEST_SKIP() << project.name.toStdString() << " is a task of the other kernel mode";
    QTemporaryDir written;
    QTemporaryDir again;
    ASSERT_TRUE(writeSampleTask(project, written.path()));
    for (const tpl::TaskFile &task : tpl::buildTaskFiles(project)) {
        SCOPED_TRACE(task.name.toStdString());
        const QString path = written.filePath(task.name + QStringLiteral(".tpl"));
        const tpl::ReadResult read = tpl::readTaskFile(path);
        ASSERT_EQ(read.errors, QStringList());
        EXPECT_EQ(read.project.stepCount(), project.partCount() > 1 ? int(task.frequencies.size())
                                                                    : project.stepCount());
        const tpl::ExportResult exported = tpl::exportProject(again.path(), read.project, {});
        ASSERT_TRUE(exported.ok) << exported.error.toStdString();

        const Prepared first = prepareEveryStep(path);
        const Prepared second =
            prepareEveryStep(again.filePath(read.project.name + QStringLiteral(".tpl")));
        EXPECT_EQ(second.taskError, first.taskError);
        ASSERT_EQ(second.steps, first.steps);
        ASSERT_EQ(second.outcomes.size(), first.outcomes.size());
        for (size_t i = 0; i < first.outcomes.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const StepOutcome &a = first.outcomes[i];
            const StepOutcome &b = second.outcomes[i];
            EXPECT_EQ(b.frequency, a.frequency);
            EXPECT_EQ(b.error, a.error);
            EXPECT_EQ(b.nX, a.nX);
            EXPECT_EQ(b.nY, a.nY);
            EXPECT_EQ(b.nodes, a.nodes);
            EXPECT_EQ(b.blocks, a.blocks);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Umxgen, ReopenedTask, ::testing::ValuesIn(generatedCases()),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return testName(referenceSet().at(info.param)().name.toStdString());
                         });
