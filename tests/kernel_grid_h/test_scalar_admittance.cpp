// The one-value-per-node admittance pass: each permittivity addition e left
// by the blocks becomes (Y, 2/(|Y| + 4)), with the band around e = 4 stepped
// over and negative additions scaled by half the squared phase advance of
// one grid step (1 mm at 30 GHz: d = 0.19766548602168424).
#include "hgridtesthelpers.h"

#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace hgridtest;

namespace {

struct AdmittanceCase
{
    const char *name;
    // The permittivity addition put into the node's even slot before the pass; the pass replaces
    // it in place with y.
    double e;
    double y;
    double factor;
};

const AdmittanceCase kAdmittances[] = {
    {"vacuum_keeps_free_pair", 0, 0, 0.5},
    {"eps2_gives_4", 1, 4, 0.25},
    {"just_below_band", 3.995, 15.98, 0.10010010010010009},
    {"inside_band_below_4", 3.998, 15.984, 0.10008006405124098},
    {"exactly_4_goes_above", 4, 16.016, 0.09992006394884094},
    {"inside_band_above_4", 4.002, 16.016, 0.09992006394884094},
    {"just_above_band", 4.01, 16.04, 0.0998003992015968},
    {"eps0_scaled_by_phase", -1, -0.19766548602168424, 0.4764553075179627},
};

class ScalarAdmittance : public ::testing::TestWithParam<AdmittanceCase>
{
};

TEST_P(ScalarAdmittance, AdditionBecomesAdmittanceAndUpdateFactor)
{
    const AdmittanceCase &c = GetParam();
    TempFolder folder;
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("grid.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}))))
        << grid.GetError();
    // Column 4 of row 3. Each node owns two neighbouring doubles, so 2 * node + 2 and + 3 below
    // belong to the next node in the row.
    const int64_t node = 3 * grid.GetnX() + 4;
    grid.Admittances()[2 * node] = c.e;
    grid.SetNodeAdmitance();
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    // Doubles near 16 lie more than 1e-15 apart, so for the cases around the band this tolerance
    // accepts only the identical value.
    EXPECT_NEAR(grid.Admittances()[2 * node], c.y, 1e-15);
    EXPECT_NEAR(grid.Admittances()[2 * node + 1], c.factor, 1e-16);
    // Its neighbour stayed vacuum.
    EXPECT_EQ(grid.Admittances()[2 * node + 2], 0.0);
    EXPECT_EQ(grid.Admittances()[2 * node + 3], 0.5);
}

INSTANTIATE_TEST_SUITE_P(Additions, ScalarAdmittance, ::testing::ValuesIn(kAdmittances),
                         [](const ::testing::TestParamInfo<AdmittanceCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(ScalarAdmittance, NoNodeEndsStrictlyInsideTheBandAround4)
{
    TempFolder folder;
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("band.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}))));
    const int64_t count = grid.GetNumNode();
    // Spreads the additions evenly from 3.99 to just under 4.01, so the products run from 15.96 to
    // almost 16.04 and cross the band from both sides.
    for (int64_t n = 0; n < count; ++n)
        grid.Admittances()[2 * n] = 3.99 + 0.02 * static_cast<double>(n) / static_cast<double>(count);
    grid.SetNodeAdmitance();
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    for (int64_t n = 0; n < count; ++n) {
        const double y = grid.Admittances()[2 * n];
        EXPECT_FALSE(y > 15.984 && y < 16.016) << "node " << n << " Y " << y;
        EXPECT_EQ(grid.Admittances()[2 * n + 1], 2 / (std::fabs(y) + 4)) << "node " << n;
    }
}

struct LimitCase
{
    const char *name;
    double stepScale;  // of the time step that puts w dT / 2 exactly at pi/3
    const char *error;
};

// The margins of 1e-15 and 1e-12 are still representable next to 1, so the first two cases sit on
// either side of the limit. A negative step is refused with the same text.
const LimitCase kLimits[] = {
    {"at_the_limit_passes", 1 - 1e-15, nullptr},
    {"just_above_fails", 1 + 1e-12, "InitDielArray isn't initial very big Delta*Frequence"},
    {"negative_step_fails", -1, "InitDielArray isn't initial very big Delta*Frequence"},
};

class StabilityLimit : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(StabilityLimit, TimeStepAgainstFrequency)
{
    const LimitCase &c = GetParam();
    TempFolder folder;
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("limit.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}))));
    // An addition of 1 turns into 4 if the pass runs and stays 1 if it is refused, so this one
    // node tells the two outcomes apart.
    grid.Admittances()[0] = 1;
    const double omega = 2 * 3.141592653589 * 3e10;
    // 1.0471975511963334 is a third of the rounded pi used in omega, so pi cancels out and the
    // unscaled step is a third of a period, 1 / (3 * 3e10) s.
    grid.SetTimeStep(2 * 1.0471975511963334 / omega * c.stepScale);
    grid.SetNodeAdmitance();
    if (c.error) {
        EXPECT_STREQ(grid.GetError(), c.error);
        // Refused before any node was touched.
        EXPECT_EQ(grid.Admittances()[0], 1.0);
        EXPECT_EQ(grid.Admittances()[1], 0.5);
    } else {
        EXPECT_FALSE(grid.IsError()) << grid.GetError();
        EXPECT_EQ(grid.Admittances()[0], 4.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, StabilityLimit, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

TEST(ScalarNodeArrays, BothArraysStartAsVacuumAndAreAligned)
{
    TempFolder folder;
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("arrays.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}))));
    const double *nodes = grid.GetNodeArray();
    const double *admittances = grid.GetCoefficientArray();
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(admittances, nullptr);
    // 32 bytes are four doubles, the values of two nodes.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(nodes) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(admittances) % 32, 0u);
    for (int64_t n = 0; n < grid.GetNumNode(); ++n) {
        ASSERT_EQ(nodes[2 * n], 0.0) << n;
        ASSERT_EQ(nodes[2 * n + 1], 0.0) << n;
        // Zero and 0.5 are what the pass itself makes of a zero addition, 2/(0 + 4), so a node no
        // block touches reads the same before and after it.
        ASSERT_EQ(admittances[2 * n], 0.0) << n;
        ASSERT_EQ(admittances[2 * n + 1], 0.5) << n;
    }
}

struct RefusalCase
{
    const char *name;
    int64_t nodes;  // node count put in before InitNodeArray; 0 keeps the grid's
    bool dropBlocks;
    const char *error;
};

const RefusalCase kRefusals[] = {
    {"single_node_grid", 1, false, "InitNodeArray Number of Node <= 1"},
    {"two_node_grid_accepted", 2, false, nullptr},
    {"no_blocks", 0, true, "InitDielArray Number of Block < 1"},
};

class ScalarGridRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

class RefusalProbe : public ScalarGridProbe
{
public:
    // Only the count becomes zero; the block array stays as it was loaded.
    void DropBlocks() { m_nBlock = 0; }
};

TEST_P(ScalarGridRefusal, RefusedWithItsText)
{
    const RefusalCase &c = GetParam();
    TempFolder folder;
    RefusalProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("refuse.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}))));
    // The count has to be set before InitNodeArray, which checks it. The admittance pass still
    // runs after a refusal here, so the test also shows that it does not replace the first error
    // text.
    if (c.nodes > 0) {
        grid.SetNodeCount(c.nodes);
        grid.InitNodeArray();
    }
    if (c.dropBlocks)
        grid.DropBlocks();
    grid.SetNodeAdmitance();
    if (c.error)
        EXPECT_STREQ(grid.GetError(), c.error);
    else
        EXPECT_FALSE(grid.IsError()) << grid.GetError();
}

INSTANTIATE_TEST_SUITE_P(Refusals, ScalarGridRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// Stops the object when the progress text of node 100000 is posted.
ScalarGridProbe *g_stopTarget = nullptr;

// The hook is a plain function pointer and cannot carry an object, hence the global target. The
// null test on text comes first because a std::string must not be built from null.
void StopAtFirstProgress(int, const char *text)
{
    if (g_stopTarget && text && std::string(text) == "n:100000")
        g_stopTarget->Stop();
}

TEST(ScalarAdmittance, StopAtAProgressPointLeavesTheRestUnconverted)
{
    TempFolder folder;
    ScalarGridProbe grid;
    // The size of 400 is needed because the checks below reach node 100001, and the assertion
    // after it guards those indices.
    ASSERT_TRUE(grid.LoadGrid(folder.Write("big.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}, 400))));
    ASSERT_GT(grid.GetNumNode(), 100002);
    for (int64_t n = 0; n < grid.GetNumNode(); ++n)
        grid.Admittances()[2 * n] = 1;
    // The target is set before the hook is installed and cleared after it is removed, so the hook
    // never outlasts the local grid and later tests run without it.
    g_stopTarget = &grid;
    SetStatusPaneHook(&StopAtFirstProgress);
    grid.SetNodeAdmitance();
    SetStatusPaneHook(nullptr);
    g_stopTarget = nullptr;
    EXPECT_FALSE(grid.IsError()) << grid.GetError();
    // The node whose progress text triggers the stop is still converted, and the next one keeps
    // its addition and its vacuum factor. Stopping is not reported as an error.
    EXPECT_EQ(grid.Admittances()[2 * 100000], 4.0);
    EXPECT_EQ(grid.Admittances()[2 * 100001], 1.0);
    EXPECT_EQ(grid.Admittances()[2 * 100001 + 1], 0.5);
}

}  // namespace
