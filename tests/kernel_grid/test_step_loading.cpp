#include "gridtesthelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace gridtest;

namespace {

std::string ThreeStepTask(const TempFolder &folder)
{
    const std::vector<Block> blocks = {{"RECT_STAT 2; 0; 2; 0; 2;", 5, 5}};
    return folder.Write("three.tpl", StepText(blocks) + StepText(blocks) + StepText(blocks) + "#EOF\n");
}

struct LoadCase
{
    const char *name;
    int step;
    bool missingFile;
    const char *error;   // nullptr: loads
    const char *pane0;   // the step line shown, or a beginning of it
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

const LoadCase kLoadCases[] = {
    {"first step", 1, false, nullptr, "Step:1;Error:no"},
    {"last step", 3, false, nullptr, "Step:3;Error:no"},
    {"step beyond the count", 5, false, "Error: very big step number", "Step:5;Error: very big step number"},
    {"step 4 of three", 4, false, "Error: very big step number", "Step:4;Error: very big step number"},
    {"missing task file", 1, true, "Error in prepr: can't open file ", "Step:1;Error in prepr: can't open file "},
};

class StepLoading : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(StepLoading, ReportsTheStepLineAndKeepsErrorsUntilTheNextLoad)
{
    const LoadCase &c = GetParam();
    TempFolder folder;
    std::string task = ThreeStepTask(folder);
    if (c.missingFile)
        task += ".gone";
    StatusRecorder status;
    RectNodeProbe node;
    EXPECT_EQ(node.LoadTask(ThreeStepTask(folder).c_str()), 3);

    node.LoadStep(task.c_str(), c.step);
    EXPECT_FALSE(node.IsRun());
    if (c.error) {
        ASSERT_TRUE(node.IsError());
        EXPECT_EQ(std::string(node.GetError()).rfind(c.error, 0), 0u) << node.GetError();
        EXPECT_TRUE(status.SawContaining(0, c.pane0));
        // A failed load prepares nothing, even when a run is asked for.
        node.StartRun();
        node.InitStep();
        EXPECT_FALSE(node.HasNodes());
    } else {
        EXPECT_FALSE(node.IsError()) << node.GetError();
        EXPECT_TRUE(status.Saw(0, c.pane0));
        EXPECT_TRUE(status.Saw(1, "Model: Double"));
        EXPECT_TRUE(status.Saw(2, "Output: Signal"));
        EXPECT_EQ(node.GetCurrentTiming().nStep, c.step);
        EXPECT_EQ(node.GetCurrentTiming().nState, STEP_STATE_NOT_RUN);
    }

    // The next load starts clean.
    node.LoadStep(ThreeStepTask(folder).c_str(), 2);
    EXPECT_FALSE(node.IsError()) << node.GetError();
}

INSTANTIATE_TEST_SUITE_P(Steps, StepLoading, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(StepLoading, ReaderErrorOfASectionReachesTheStepLine)
{
    TempFolder folder;
    std::string text = TaskText({{"RECT_STAT 2; 0; 2; 0; 2;", 5, 5}});
    text.replace(text.find("FREQ 30;"), 8, "FREQQ 30;");
    const std::string task = folder.Write("bad.tpl", text);
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_TRUE(node.IsError());
    EXPECT_EQ(std::string(node.GetError()), "Error : Unknown keyword {FREQQ 30;\n}");
    EXPECT_TRUE(status.Saw(0, "Step:1;Error : Unknown keyword {FREQQ 30;\n}"));
}

TEST(StepLoading, LoadedStepCopiesItsParametersAndGridComesOnlyWithTheRun)
{
    TempFolder folder;
    const std::string task = folder.Write("one.tpl", TaskText({{"RECT_STAT 2; 0; 2; 0; 2;", 5, 5}}));
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_DOUBLE_EQ(node.GetStepParam().GetFreq(), 3e10);
    EXPECT_FALSE(node.HasNodes());
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
    EXPECT_STREQ(node.GetTaskPath(), task.c_str());

    node.StartRun();
    node.InitStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.GetnX(), 22);
    EXPECT_EQ(node.GetnY(), 22);
    EXPECT_EQ(node.GetNumNode(), 22 * 22);
    EXPECT_EQ(node.GetBlockCount(), 1);
    // Both arrays start on a 32-byte boundary for the sweeps.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(node.GetNodeArray()) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(node.GetCoefficientArray()) % 32, 0u);
    EXPECT_EQ(node.GetCurrentTiming().nBlock, 1);
    EXPECT_EQ(node.GetCurrentTiming().nX, 22);

    // Releasing the step drops the grid and the blocks.
    node.ReleaseStep();
    EXPECT_FALSE(node.HasNodes());
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
    EXPECT_EQ(node.GetNodeDiel(0), nullptr);
}

}  // namespace
