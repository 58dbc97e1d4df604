// Permittivity of node-list blocks on the one-value-per-node grid: the
// progress count is posted before the stop request is looked at, and the
// expression variables end at the block's last node whether or not the
// expression depends on the position.
#include "hgridtesthelpers.h"
#include "umxexpression.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace hgridtest;

namespace {

int *g_runToStop = nullptr;

void StopAtFirstCount(int pane, const char *text)
{
    if (pane == 1 && g_runToStop && text && std::strcmp(text, "n:10000") == 0)
        *g_runToStop = 0;
}

TEST(ScalarEpsNodes, StopArrivingWithTheCountLeavesThatNodeWithoutPermittivity)
{
    // 111 x 111 nodes of a moving block, which is always set up node by node.
    TempFolder folder;
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("stop.tpl", TaskText({{"RECT_MOVE 2; 0; 110; 0; 110;", 5, 5}}, 120))))
        << grid.GetError();
    int run = 1;
    g_runToStop = &run;
    SetStatusPaneHook(StopAtFirstCount);
    const std::string error = grid.InitFirstBlock(&run);
    SetStatusPaneHook(nullptr);
    g_runToStop = nullptr;
    EXPECT_EQ(error, "User cancel calculated eps array thread in Block 1");
    const double *c = grid.Admittances();
    int64_t withEps = 0;
    const int64_t nodes = static_cast<int64_t>(grid.GetnX()) * grid.GetnY();
    for (int64_t n = 0; n < nodes; ++n)
        withEps += c[2 * n] != 0 ? 1 : 0;
    EXPECT_EQ(withEps, 10000);
}

struct LastNodeCase
{
    const char *name;
    const char *body;
};

const LastNodeCase kLastNode[] = {
    {"constant", "RECT_MOVE 2; 0; 3; 0; 2;"},
    {"position", "RECT_MOVE 2+0*x; 0; 3; 0; 2;"},
};

class ScalarEpsLastNode : public ::testing::TestWithParam<LastNodeCase>
{
};

TEST_P(ScalarEpsLastNode, ExpressionVariablesEndAtTheLastNode)
{
    TempFolder folder;
    ScalarGridProbe grid;
    const std::string task = folder.Write("last.tpl", TaskText({{GetParam().body, 5, 5}}));
    grid.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    SetVariable("x", -7);
    SetVariable("y", -7);
    grid.StartRun();
    grid.InitStep();
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    // The far corner of the block relative to its link point, in mm.
    EXPECT_DOUBLE_EQ(GetVariable("x"), 3);
    EXPECT_DOUBLE_EQ(GetVariable("y"), 2);
    // The value still reached a node other than the first.
    EXPECT_DOUBLE_EQ(grid.GetCoefficientArray()[2 * (7 * grid.GetnX() + 8)], 2);
}

INSTANTIATE_TEST_SUITE_P(Expressions, ScalarEpsLastNode, ::testing::ValuesIn(kLastNode),
                         [](const ::testing::TestParamInfo<LastNodeCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
