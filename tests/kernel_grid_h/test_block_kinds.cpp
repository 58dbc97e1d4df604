// Block kinds on the one-value-per-node grid: the plain permittivity kinds
// reach the grid, the kinds that need plasma, field or loss slots are refused
// at set-up although the task reads without error.
#include "hgridtesthelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace hgridtest;

namespace {

struct KindCase
{
    const char *name;
    const char *body;
    const char *error;  // nullptr: accepted
};

// The kind is quoted with its trailing space, so the expected texts have two spaces before "the";
// the first field of the body ends the text. RECT_MOVE 1 and RECT_STAT METAL are both accepted, so
// it is the combination of moving and metal that is refused.
const KindCase kKinds[] = {
    {"plasma_rect_refused", "RECT_STAT_N 1e18; 0; 2; 0; 2;",
     "Unknow type block 1 or for Block type RECT_STAT_N  the non-authorized link 1e18"},
    {"field_circle_refused", "CIRCLE_STAT_B 0.5; 0; 2; 0; 6.28;",
     "Unknow type block 1 or for Block type CIRCLE_STAT_B  the non-authorized link 0.5"},
    {"loss_rect_refused", "RECT_STAT_Y 0.3; 0; 2; 0; 2;",
     "Unknow type block 1 or for Block type RECT_STAT_Y  the non-authorized link 0.3"},
    {"conductivity_rect_refused", "RECT_STAT_S 0.01; 0; 2; 0; 2;",
     "Unknow type block 1 or for Block type RECT_STAT_S  the non-authorized link 0.01"},
    {"moving_metal_refused", "RECT_MOVE METAL; 0; 2; 0; 2;",
     "Unknow type block 1 or for Block type RECT_MOVE  the non-authorized link METAL"},
    {"plain_rect_accepted", "RECT_STAT 1; 0; 2; 0; 2;", nullptr},
    {"moving_rect_accepted", "RECT_MOVE 1; 0; 2; 0; 2;", nullptr},
    {"plain_circle_accepted", "CIRCLE_STAT 1; 0; 1.5; 0; 6.28;", nullptr},
    {"metal_rect_accepted", "RECT_STAT METAL; 0; 2; 0; 2;", nullptr},
};

class ScalarBlockKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ScalarBlockKinds, KindAcceptedOrRefusedWithItsText)
{
    const KindCase &c = GetParam();
    TempFolder folder;
    ScalarGridProbe grid;
    const std::string task = folder.Write("kind.tpl", TaskText({{c.body, 5, 5}}));
    grid.LoadStep(task.c_str(), 1);
    // Asserted first so that the text compared below can only come from InitStep.
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    grid.StartRun();
    grid.InitStep();
    if (c.error) {
        EXPECT_STREQ(grid.GetError(), c.error);
        EXPECT_FALSE(grid.HasNodes());
    } else {
        EXPECT_FALSE(grid.IsError()) << grid.GetError();
        EXPECT_TRUE(grid.HasNodes());
    }
}

// These names reach GoogleTest unchanged, so the table may use only letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(Kinds, ScalarBlockKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

TEST(ScalarBlockKinds, PermittivityReachesTheAdmittanceOfItsNodes)
{
    // eps 3 inside (addition 2): Y = 8 and the factor 2/12; outside vacuum.
    TempFolder folder;
    ScalarGridProbe grid;
    const std::string task = folder.Write("eps.tpl", TaskText({{"RECT_STAT 2; 0; 4; 0; 4;", 5, 5}}));
    grid.LoadStep(task.c_str(), 1);
    grid.StartRun();
    grid.InitStep();
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    // Each node has two doubles, stored row by row, hence 2 * (row * nX + column). The block
    // starts at 5 mm and is 4 mm wide, so it covers 5 to 9 mm each way and node (7, 7) lies in its
    // middle. The expected pair fits Y = 4 * (eps - 1) = 8 and 2 / (4 + Y) = 2 / 12.
    const double *inside = grid.GetCoefficientArray() + 2 * (7 * grid.GetnX() + 7);
    EXPECT_DOUBLE_EQ(inside[0], 8);
    EXPECT_DOUBLE_EQ(inside[1], 2.0 / 12);
    const double *outside = grid.GetCoefficientArray() + 2 * (1 * grid.GetnX() + 1);
    // With eps 1 the same formulas give 0 and 2 / 4 = 0.5, both exact in binary, so a plain
    // comparison holds.
    EXPECT_EQ(outside[0], 0.0);
    EXPECT_EQ(outside[1], 0.5);
}

}  // namespace
