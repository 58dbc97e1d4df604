/*
 * Loads steps from small task files in a temporary folder and checks which texts a computation
 * object posts, which errors it keeps and when its grid exists. Loading and preparing are separate
 * stages: LoadStep reads a section and posts the step line, and InitStep builds the grid once
 * StartRun has set the run flag. A bad step number, a missing file or an unknown keyword is
 * therefore reported at loading, while the out-of-range sizes tested here load without error and
 * are refused in InitStep.
 */
#include "gridtesthelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace gridtest;

namespace {

// The three steps are identical, so cases differ only by step number and path. Each call writes
// the same file name again, so a test may call it repeatedly with one folder.
std::string ThreeStepTask(const TempFolder &folder)
{
    const std::vector<Block> blocks = {{"RECT_STAT 2; 0; 2; 0; 2;", 5, 5}};
    return folder.Write("three.tpl", StepText(blocks) + StepText(blocks) + StepText(blocks) + "#EOF\n");
}

// A case's name as a test name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    // GoogleTest takes only letters, digits and underscores in a parameter name, and names must
    // stay distinct after the replacement: "first step" becomes first_step, and the ^ and - of
    // "2^31-1" turn into underscores too.
    std::string name = info.param.name;
    for (char &ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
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
    // Only the first LoadStep gets the path without a file; LoadTask below still counts the steps
    // of the real one.
    if (c.missingFile)
        task += ".gone";
    StatusRecorder status;
    RectNodeProbe node;
    EXPECT_EQ(node.LoadTask(ThreeStepTask(folder).c_str()), 3);

    node.LoadStep(task.c_str(), c.step);
    EXPECT_FALSE(node.IsRun());
    if (c.error) {
        ASSERT_TRUE(node.IsError());
        // rfind with position 0 matches only at the start, so this is a prefix check and a table
        // entry may stop before a part that varies.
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
                         CaseName<LoadCase>);

// GoogleTest registers the parameterized suite as Steps/StepLoading, so a plain TEST may use the
// bare name without clashing with that fixture.
TEST(StepLoading, ReaderErrorOfASectionReachesTheStepLine)
{
    TempFolder folder;
    std::string text = TaskText({{"RECT_STAT 2; 0; 2; 0; 2;", 5, 5}});
    // The 8 is the length of "FREQ 30;". If TaskText stopped writing that text, find would return
    // npos and replace would throw, so the test can't pass on an unchanged task.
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
    // The task's FREQ 30 is held as 30 * 1e9 = 3e10.
    EXPECT_DOUBLE_EQ(node.GetStepParam().GetFreq(), 3e10);
    EXPECT_FALSE(node.HasNodes());
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
    EXPECT_STREQ(node.GetTaskPath(), task.c_str());

    node.StartRun();
    node.InitStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    // X_MAX 20 at DELTA 1 is 20 steps; the upper edge is moved out by one more, to the 0.021 seen
    // in the refusal table below, and 0 to 21 makes 22 nodes.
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

// The set-up's refusals of the section, met in its order: each shows the
// values read up to it in the data pane, then stops with its text.
struct GridRefusal
{
    const char *name;
    const char *delta;  // mm
    const char *time;   // ns
    const char *xMax;   // mm
    const char *yMax;   // mm
    const char *error;
    std::vector<std::string> pane1;
};

void PrintTo(const GridRefusal &c, std::ostream *os)
{
    *os << c.name;
}

// At dT 2.35865e-12 s, 1 ns holds 423 whole steps but 0.001 ns only 0.42 of one, so nTmax is 0. In
// the long X row 2.14748365 mm / 1e-9 mm = 2147483650, just over 2^31-1 = 2147483647; Y is too
// long there as well, but X is checked first. In the last row each side fits, yet 2000000001 *
// 1000000002 is about 2e18, above 2^60 at about 1.15e18.
const GridRefusal kGridRefusals[] = {
    {"more than 2^31-1 time steps", "0.000000001", "1", "20", "20",
     "Error : very long time interval ( Tmax-Tmin ) in #PARM section", {"nTmax 0"}},
    {"no whole time step", "1", "0.001", "20", "20", "Error : very long time interval ( Tmax-Tmin ) in #PARM section",
     {"nTmax 0"}},
    {"fewer than ten steps along X", "1", "1", "5", "20", "Error : space discret dDelta(0.001) < 10*(X_max-X_min) ",
     {"nTmax 423", "dTcurrent 0", "dT 2.35865e-12", "dDelta 0.001", "X:(0)-(0.006); Y:(0)-(0.021)"}},
    {"fewer than ten steps along Y", "1", "1", "20", "8", "Error : space discret dDelta(0.001) < 10*(Y_max-Y_min) ",
     {"nTmax 423", "dTcurrent 0", "dT 2.35865e-12", "dDelta 0.001", "X:(0)-(0.021); Y:(0)-(0.009)"}},
    {"more than 2^31-1 steps along X", "0.000000001", "0.0000000001", "2.14748365", "20",
     "Error : very long X-size ( Xmax-Xmin ) in #PARM section", {"nTmax 42", "dTcurrent 0", "dT 2.35865e-21", "dDelta 1e-12", "X:(0)-(0.00214748); Y:(0)-(0.02)"}},
    {"more than 2^31-1 steps along Y", "0.000000001", "0.0000000001", "1", "20",
     "Error : very long Y-size ( Ymax-Ymin ) in #PARM section", {"nTmax 42", "dTcurrent 0", "dT 2.35865e-21", "dDelta 1e-12", "X:(0)-(0.001); Y:(0)-(0.02)"}},
    {"more than 2^60 nodes", "0.000000001", "0.0000000001", "2", "1",
     "Error : very dimension XY-size ( X*Y ) in #PARM section", {"nTmax 42", "dTcurrent 0", "dT 2.35865e-21", "dDelta 1e-12", "X:(0)-(0.002); Y:(0)-(0.001)",
      "nX:(2000000001); nY:(1000000002)"}},
};

class GridRefusals : public ::testing::TestWithParam<GridRefusal>
{
};

TEST_P(GridRefusals, ShowTheValuesUpToTheRefusalThenStop)
{
    const GridRefusal &c = GetParam();
    TempFolder folder;
    std::string text = TaskText({{"RECT_STAT 2; 0; 2; 0; 2;", 5, 5}});
    const auto put = [&text](const std::string &from, const std::string &to) {
        text.replace(text.find(from), from.size(), to);
    };
    put("DELTA 1;", std::string("DELTA ") + c.delta + ";");
    put("TIME 0; 1;", std::string("TIME 0; ") + c.time + ";");
    put("X_MAX 20;", std::string("X_MAX ") + c.xMax + ";");
    put("Y_MAX 20;", std::string("Y_MAX ") + c.yMax + ";");
    const std::string task = folder.Write("grid.tpl", text);
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    // Drops what LoadStep posted, so the texts compared below come from the run.
    status.Clear();
    node.StartRun();
    node.InitStep();
    EXPECT_STREQ(node.GetError(), c.error);
    EXPECT_FALSE(node.HasNodes());
    std::vector<std::string> shown = status.Texts(1);
    const auto first = std::find_if(shown.begin(), shown.end(),
                                     [](const std::string &t) { return t.rfind("nTmax ", 0) == 0; });
    // Texts before the nTmax line are not compared. If that line never came, the list ends up
    // empty and the comparison fails, since each row expects at least one text.
    shown.erase(shown.begin(), first);
    EXPECT_EQ(shown, c.pane1);
}

INSTANTIATE_TEST_SUITE_P(Section, GridRefusals, ::testing::ValuesIn(kGridRefusals),
                         CaseName<GridRefusal>);

}  // namespace
