// Media of one node turned into its update coefficients, checked against
// values worked out by hand from the update formulas.
//
// Grid: DELTA 1 mm, so dT = 1e-3 * 2.358654336633344e-9 = 2.358654336633344e-12 s;
// FREQ 30 GHz, so w = 2 * 3.141592653589 * 3e10 = 188495559215.34 and
// k = 3182.6071277994392 / w^2 = 8.95737559048175e-20.
// Ordinary node:  c0 = 2/(|s| + 4 + Y), c1 = s = 4 de (15.984 / 16.016 near de = 4), c4 = -2.
// Plasma node:    u = -w/k * 3182.6071277994392, D = B^2 * 3.09344765994892e22, q = u + D,
//                 c1 = -dT^2 u^2 / q, c3 = v = 8 dT^2 D u / ((dT^2 q + 4) q),
//                 c4 = 2 (4 - dT^2 q)/(dT^2 q + 4), c5 = c4 v / 4, c0 = 2/(|c1| + 4 + Y + v/2).
#include "gridtesthelpers.h"

#include "umxrunoptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace gridtest;

namespace {

struct MediumCase
{
    const char *name;
    std::vector<std::string> media;  // block kinds and values on one 3 x 3 rectangle
    double expected[6];              // c0 .. c5 of its centre node
    const char *warning;             // beginning of the last warning, or nullptr
};

void PrintTo(const MediumCase &c, std::ostream *os)
{
    *os << c.name;
}

const MediumCase kMedia[] = {
    {"dielectric_eps2", {"RECT_STAT 1"}, {0.25, 4, 0, 0, -2, 0}, nullptr},
    {"band_below_4", {"RECT_STAT 3.999"}, {0.10008006405124098, 15.984, 0, 0, -2, 0}, nullptr},
    {"band_above_4", {"RECT_STAT 4.001"}, {0.09992006394884094, 16.016, 0, 0, -2, 0}, nullptr},
    {"band_at_4", {"RECT_STAT 4"}, {0.09992006394884094, 16.016, 0, 0, -2, 0}, nullptr},
    {"past_band_4_005", {"RECT_STAT 4.005"}, {0.0999000999000999, 16.02, 0, 0, -2, 0}, nullptr},
    {"before_band_3_995", {"RECT_STAT 3.995"}, {0.10010010010010009, 15.98, 0, 0, -2, 0}, nullptr},
    {"loss_Y", {"RECT_STAT_Y 0.3"}, {0.46511627906976744, 0, 0.3, 0, -2, 0}, nullptr},
    // Y = sigma * 2 dT / 8.854187817e-12 = 0.005327771186657546
    {"conductivity_S", {"RECT_STAT_S 0.01"}, {0.49933491445756517, 0, 0.005327771186657546, 0, -2, 0}, nullptr},
    {"plasma_N", {"RECT_STAT_N 1e18"},
     {0.4977965483810316, -0.017705639993966807, 0, 0, 1.9823723870482524, 0}, nullptr},
    {"magnetised_plasma", {"RECT_STAT_N 1e18", "RECT_STAT_B 0.5"},
     {0.4978197924937024, -0.005162049101373902, 0, 0.024711993799564135, 1.9401785359815547, 0.0119864199878059},
     nullptr},
    {"lossy_plasma", {"RECT_STAT_N 1e18", "RECT_STAT_Y 0.2"},
     {0.47419146111933524, -0.017705639993966807, 0.2, 0, 1.9823723870482524, 0}, nullptr},
    // A negative addition is an equivalent plasma with w = -0.5, u = 0.5 w^2.
    {"negative_eps", {"RECT_STAT -0.5"}, {0.4879437940996918, -0.09883274300109232, 0, 0, 1.9035503527975344, 0},
     nullptr},
    // N = 2/k exactly cancels de = 2: an ordinary node with s = 0.
    {"plasma_cancels_eps", {"RECT_STAT 2", "RECT_STAT_N 2.2327968496991818e+19"}, {0.5, 0, 0, 0, -2, 0},
     "WARNING: 9 nodes have a positive addition of epsilon and the plasma N at once - such a node is calculated as "
     "a plasma, the addition of epsilon is right only at FREQ; put the dielectric and the plasma in different nodes"},
    // de - N k = 1.9104 > 0: a plasma of negative concentration.
    {"eps_larger_than_plasma", {"RECT_STAT 2", "RECT_STAT_N 1e18"},
     {0.4568687012512124, 0.37762533201040244, 0, 0, 2.4169920194588626, 0},
     "WARNING: 9 nodes have a positive addition of epsilon and the plasma N at once - such a node is calculated as "
     "a plasma, the addition of epsilon is right only at FREQ; in some of them the addition is larger than the "
     "plasma part - the equivalent concentration is negative and the calculation DIVERGES; put the dielectric and "
     "the plasma in different nodes"},
    {"magnetised_dielectric", {"RECT_STAT 1", "RECT_STAT_B 0.5"}, {0.25, 4, 0, 0, -2, 0},
     "WARNING: 9 nodes have a positive addition of epsilon and the magnetic field B - B is not used in a dielectric "
     "node (only in a plasma)"},
};

class NodeAdmittance : public ::testing::TestWithParam<MediumCase>
{
};

TEST_P(NodeAdmittance, CentreNodeGetsTheHandComputedCoefficients)
{
    const MediumCase &c = GetParam();
    EnvGuard env;
    UseSerialFill(env);
    SetLastWarning(nullptr);
    std::vector<Block> blocks;
    for (const std::string &medium : c.media)
        blocks.push_back({medium + "; 0; 2; 0; 2;", 5, 5});
    TempFolder folder;
    const std::string task = folder.Write("media.tpl", TaskText(blocks));
    StatusRecorder status;
    RectNodeProbe node;
    LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    ASSERT_TRUE(node.HasNodes());

    const double *centre = Coefficients(node, 6, 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(centre[i], c.expected[i], 1e-14 * std::fabs(c.expected[i]) + 1e-300);
    }
    // Vacuum around the block stays the free update.
    const double *vacuum = Coefficients(node, 1, 1);
    const double free[6] = {0.5, 0, 0, 0, -2, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(vacuum[i], free[i]) << i;

    if (c.warning) {
        EXPECT_STREQ(GetLastWarning().c_str(), c.warning);
        EXPECT_TRUE(status.Saw(0, c.warning));
    } else {
        EXPECT_STREQ(GetLastWarning().c_str(), "");
    }
    SetLastWarning(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Media, NodeAdmittance, ::testing::ValuesIn(kMedia),
                         [](const ::testing::TestParamInfo<MediumCase> &info) { return std::string(info.param.name); });

TEST(NodeAdmittance, NoNodeEndsStrictlyInsideTheBandAround4)
{
    // Edge shares put 4.0 * 0.5 and 8.0 * 0.5 = 4 on the same grid: every
    // node of the band must land on one of its two sides.
    EnvGuard env;
    UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write(
        "band.tpl", TaskText({{"RECT_STAT 3.998+0.004*x/4; 0; 4; 0; 4;", 5, 5}, {"RECT_STAT 8; 0; 2; 0; 2;", 12, 12}}));
    StatusRecorder status;
    RectNodeProbe node;
    LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    int inBand = 0;
    for (int64_t n = 0; n < node.GetNumNode(); ++n) {
        const double s = node.GetCoefficientArray()[6 * n + 1];
        EXPECT_FALSE(s > 15.984 && s < 16.016) << "node " << n << " s " << s;
        inBand += (s == 15.984 || s == 16.016) ? 1 : 0;
    }
    EXPECT_GT(inBand, 0);
}

TEST(NodeAdmittance, FrequencyTooHighForTheTimeStepStopsThePreparation)
{
    EnvGuard env;
    UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write("fast.tpl", TaskText({{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}}));
    StatusRecorder status;
    RectNodeProbe node;
    LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();

    // w dT / 2 = pi/3 passes, just above it fails; the #PARM check keeps tasks
    // away from this limit, so the time step is pushed there directly.
    const double omega = 2 * 3.141592653589 * 3e10;
    node.StartRun();
    node.SetTimeStep(2 * 1.0471975511963334 / omega * (1 - 1e-12));
    node.SetNodeAdmitance();
    EXPECT_FALSE(node.IsError()) << node.GetError();
    node.SetTimeStep(2 * 1.0471975511963334 / omega * (1 + 1e-12));
    node.SetNodeAdmitance();
    EXPECT_STREQ(node.GetError(), "InitDielArray isn't initial very big Delta*Frequence");
}

}  // namespace
