// The block passes of the one-value-per-node grid after a sweep: every
// neighbour code of absorber and magnetic-wall bands in both phases, the
// rows a pass never touches, metal held at zero, and the load factor of
// absorber nodes from the medium they sit in.
#include "hgridtesthelpers.h"

#include "umxqzh_blocklist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace hgridtest;

namespace {

class WallProbe : public CUmxQZHNodeDiel
{
public:
    // Rewrites only the first node of the block, so one set-up block can stand in for any
    // neighbour code. The other nodes keep what InitBlock gave them.
    void Override(int code, double load, double earlier)
    {
        m_Nodes[0].nType = code;
        m_Nodes[0].dShare = load;
        m_Nodes[0].dWork[0] = earlier;
    }
    // Changes the index alone; code, load and kept value stay, so a test sets those with Override.
    void MoveFirstNode(int64_t index) { m_Nodes[0].nIndex = index; }
};

// A loaded 20 x 20 mm grid (21 x 21 nodes) with one block set up on it.
struct WallFixture
{
    TempFolder folder;
    ScalarGridProbe grid;
    WallProbe wall;
    int run = 1;

    // Gives an empty text on success and the error text otherwise, which lets a test compare with
    // "" and see the reason in the failure. If the grid does not load, the block is never set up.
    std::string SetUp(const std::string &body)
    {
        const std::string task = folder.Write("wall.tpl", TaskText({{body, 5, 5}}, 20));
        if (!grid.LoadGrid(task))
            return grid.GetError();
        std::vector<double> parameters(2 * grid.GetNumNode(), 0.0);
        wall.InitBlock(grid.GetIndanTopology()->GetBlockList(), grid.GetStepParam(), grid.GetIndanOutput(), parameters.data(), &run,
                       "");
        return wall.GetError().IsError() ? wall.GetError().GetError() : "";
    }

    void Pass(int phase, std::vector<double> &field, const std::vector<double> &coefficients)
    {
        // The length handed to the pass counts doubles, two for each node, not nodes.
        const int64_t length = static_cast<int64_t>(field.size());
        if (phase == 0)
            wall.UpdateBoundaryPhase0(field.data(), coefficients.data(), grid.GetnX(), length);
        else
            wall.UpdateBoundaryPhase1(field.data(), coefficients.data(), grid.GetnX(), length);
    }
};

struct FormulaCase
{
    const char *name;
    // Up to 15 the code is a bit sum over the neighbours that belong to the band: west 1, north 2,
    // east 4, south 8. Code 7 is west, north and east, so the node is open to the south: south
    // counts whole, west and east half, and north is not read. Codes 21 to 24 are the inner
    // corners.
    int code;
    double v;         // node admittance
    double load;      // f
    // The value subtracted at the end of each formula, taken from the node's kept slot and not
    // from the field.
    double earlier;   // e
    double expected;  // new value; NAN: unchanged
    const char *error;
};

void PrintTo(const FormulaCase &c, std::ostream *os)
{
    *os << c.name;
}

// The other component holds W 1, E 2, S 3, N 4 and the node itself 0.5.
const FormulaCase kFormulas[] = {
    // (S + E + (W + N)/2) * 2/3
    {"outer_corner_west_north", 3, 0, 0, 0, 7.5 * 2 / 3, nullptr},
    {"outer_corner_north_east", 6, 0, 0, 0, 7.0 * 2 / 3, nullptr},
    {"outer_corner_west_south", 9, 0, 0, 0, 8.0 * 2 / 3, nullptr},
    {"outer_corner_east_south", 12, 0, 0, 0, 7.5 * 2 / 3, nullptr},
    // (S + E + (W + N)/2 + 0.5*0.75*2 + 0.5*2*0.25) * 2/(1.5 + 3 + 1) - 0.25
    {"outer_corner_with_medium_and_load", 3, 2, 2, 0.25, (7.5 + 0.75 + 0.25) * 2 / 5.5 - 0.25, nullptr},
    // (S + (W + E)/2 + f e) * 2/(2 + f) - e
    {"edge_open_to_the_south_with_load", 7, 0, 1, 0.5, (4.5 + 0.5) * 2 / 3 - 0.5, nullptr},
    {"edge_open_to_the_east", 11, 0, 0, 0, 5.5, nullptr},
    // (N + (W + E)/2 + 0.5*0.5*(-2)) * 2/(1 + 2) - 1
    {"edge_in_a_negative_medium_uses_the_magnitude", 13, -2, 0, 1, 5.0 * 2 / 3 - 1, nullptr},
    {"edge_open_to_the_west", 14, 0, 0, 0, 4.5, nullptr},
    // magnetic wall: no load, (S + (W + E)/2 + O v/2) * 2/(|v/2| + 2) - e
    {"magnetic_edge_code_7", 7, 4, 0, 0.25, (3 + 1.5 + 1) * 2 / 4 - 0.25, nullptr},
    // ((W + N)/2 + O 0.25 v + 1.5 f e) * 2/(|0.25 v| + 1 + 1.5 f) - e
    {"inner_corner_north_west", 21, 0, 0, 0, 5.0, nullptr},
    {"inner_corner_north_east_with_load", 22, 0, 2, 1, (3 + 3) * 2 / 4.0 - 1, nullptr},
    {"inner_corner_south_east", 23, 0, 0, 0, 5.0, nullptr},
    {"inner_corner_south_west", 24, 4, 0, 0, (2 + 0.5) * 2 / 2.0, nullptr},
    {"inside_held_at_zero", 15, 0, 1, 1, 0.0, nullptr},
    {"lone_node_held_at_zero", 16, 0, 1, 1, 0.0, nullptr},
    {"code_0_untouched", 0, 0, 1, 1, NAN, nullptr},
    {"code_17_untouched", 17, 0, 1, 1, NAN, nullptr},
    {"code_20_untouched", 20, 0, 1, 1, NAN, nullptr},
    {"code_above_24_untouched", 25, 0, 1, 1, NAN, nullptr},
    {"single_west_refused", 1, 0, 0, 0.75, NAN, "Bad Absorber or Magnetic Type 0001"},
    {"single_north_refused", 2, 0, 0, 0.75, NAN, "Bad Absorber or Magnetic Type 0010"},
    {"single_east_refused", 4, 0, 0, 0.75, NAN, "Bad Absorber or Magnetic Type 0100"},
    {"west_east_refused", 5, 0, 0, 0.75, NAN, "Bad Absorber or Magnetic Type 0101"},
    {"single_south_refused", 8, 0, 0, 0.75, NAN, "Bad Absorber or Magnetic Type 1000"},
    {"north_south_refused", 10, 0, 0, 0.75, NAN, "Bad Absorber or Magnetic Type 1010"},
};

// Each case runs in both phases with the same expected number, because the two phases differ only
// in which component is written and which is read.
class WallFormula : public ::testing::TestWithParam<std::tuple<FormulaCase, int>>
{
};

TEST_P(WallFormula, BandNodeTakesTheValueOfItsCodeFromTheOtherComponent)
{
    const FormulaCase &c = std::get<0>(GetParam());
    const int phase = std::get<1>(GetParam());
    WallFixture fixture;
    ASSERT_EQ(fixture.SetUp("RECT_STAT ABSORBER; 0; 3; 0; 3;"), "");
    fixture.wall.Override(c.code, c.load, c.earlier);

    const int nX = fixture.grid.GetnX();
    const int64_t nodes = fixture.grid.GetNumNode();
    // The first node of the block, the one Override rewrites.
    const int64_t b = fixture.wall.GetNodes()[0].nIndex;
    const int t = phase;
    const int o = 1 - phase;
    std::vector<double> field(2 * nodes, 0.0);
    std::vector<double> coefficients(2 * nodes, 0.0);
    field[2 * (b - 1) + o] = 1;
    field[2 * (b + 1) + o] = 2;
    // A lower row is south and a higher row is north, so south is one row length back in the array
    // and north one forward.
    field[2 * (b - nX) + o] = 3;
    field[2 * (b + nX) + o] = 4;
    field[2 * b + o] = 0.5;
    // No formula yields 99, so it shows whether the slot was written. It also stands for what a
    // sweep left there: the expected values subtract the kept value, so 99 must not enter the
    // result.
    field[2 * b + t] = 99;
    coefficients[2 * b] = c.v;
    // A value in the neighbours' own slot must not be read.
    field[2 * (b - 1) + t] = 1000;
    fixture.Pass(phase, field, coefficients);

    // A refused code leaves both the field and the kept value as they were, and the checks for a
    // completed pass further down do not apply.
    if (c.error) {
        ASSERT_TRUE(fixture.wall.GetError().IsError());
        EXPECT_STREQ(fixture.wall.GetError().GetError(), c.error);
        EXPECT_EQ(field[2 * b + t], 99);
        EXPECT_EQ(fixture.wall.GetNodes()[0].dWork[0], c.earlier) << "the kept value was refreshed after a refusal";
        return;
    }
    ASSERT_FALSE(fixture.wall.GetError().IsError()) << fixture.wall.GetError().GetError();
    // NAN compares unequal even to itself, so the mark for an unchanged node has to be tested with
    // isnan.
    if (std::isnan(c.expected))
        EXPECT_EQ(field[2 * b + t], 99);
    else
        EXPECT_NEAR(field[2 * b + t], c.expected, 1e-12);
    EXPECT_EQ(field[2 * b + o], 0.5) << "the pass wrote the other component";
    // The next phase writes the component this one only read and needs its value from before the
    // sweep overwrites it, so the pass saves it now. This holds for codes that leave the field
    // untouched as well.
    EXPECT_EQ(fixture.wall.GetNodes()[0].dWork[0], 0.5) << "the kept value is the other component after the pass";
}

INSTANTIATE_TEST_SUITE_P(Codes, WallFormula, ::testing::Combine(::testing::ValuesIn(kFormulas), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<FormulaCase, int>> &info) {
                             return std::string(std::get<0>(info.param).name) + "_phase"
                                  + std::to_string(std::get<1>(info.param));
                         });

// Nodes whose four neighbours are not all inside the arrays are skipped,
// whatever their code: the first and last rows and the first and last node.
TEST(WallEdges, NodesOnTheOuterRowsAreNeverCorrected)
{
    WallFixture fixture;
    ASSERT_EQ(fixture.SetUp("RECT_STAT ABSORBER; 0; 3; 0; 3;"), "");
    const int nX = fixture.grid.GetnX();
    const int64_t nodes = fixture.grid.GetNumNode();
    // The first three indices lie in the first row and the last two in the last row. At node 0 the
    // west and south neighbours would have negative indices, and at the last node east and north
    // would lie past the end.
    for (const int64_t index : {int64_t{0}, int64_t{3}, int64_t{nX - 1}, nodes - nX + 2, nodes - 1}) {
        // Code 7 would turn this field of ones into (1 + 1) * 2/2 = 2, so a surviving 99 means the
        // node was skipped. The override is repeated on each turn so that no kept value carries
        // over from the turn before.
        fixture.wall.Override(7, 0, 0);
        fixture.wall.MoveFirstNode(index);
        std::vector<double> field(2 * nodes, 1.0);
        std::vector<double> coefficients(2 * nodes, 0.0);
        field[2 * index] = 99;
        fixture.Pass(0, field, coefficients);
        ASSERT_FALSE(fixture.wall.GetError().IsError());
        EXPECT_EQ(field[2 * index], 99) << "node " << index;
    }
}

TEST(MetalPass, HoldsTheWrittenComponentAtZeroAndLeavesTheOther)
{
    WallFixture fixture;
    ASSERT_EQ(fixture.SetUp("RECT_STAT METAL; 0; 3; 0; 3;"), "");
    const int64_t nodes = fixture.grid.GetNumNode();
    const std::vector<double> coefficients(2 * nodes, 0.0);
    for (int phase = 0; phase < 2; ++phase) {
        // Starting from 7 in both components, a zero can only come from the pass, and a 7 left in
        // the other component shows that it was not written.
        std::vector<double> field(2 * nodes, 7.0);
        fixture.Pass(phase, field, coefficients);
        ASSERT_FALSE(fixture.wall.GetError().IsError());
        for (int64_t i = 0; i < fixture.wall.GetNumNode(); ++i) {
            const int64_t n = fixture.wall.GetNodes()[i].nIndex;
            EXPECT_EQ(field[2 * n + phase], 0.0) << "phase " << phase << " node " << n;
            EXPECT_EQ(field[2 * n + 1 - phase], 7.0) << "phase " << phase << " node " << n;
        }
    }
}

struct LoadCase
{
    const char *name;
    // The admittance given to the absorber's nodes; positive for a dielectric, negative for a
    // plasma.
    double v;
    bool solved;  // false: counted, vacuum factor kept
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

const LoadCase kLoads[] = {
    {"vacuum_keeps_the_set_up_factor", 0, true},
    {"dielectric_gets_its_own", 2, true},
    {"mild_plasma_gets_its_own", -0.05, true},
    {"dense_plasma_has_no_solution", -100, false},
};

class AbsorberLoad : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(AbsorberLoad, NodeLoadFollowsItsMedium)
{
    const LoadCase &c = GetParam();
    WallFixture fixture;
    ASSERT_EQ(fixture.SetUp("RECT_STAT ABSORBER; 0; 3; 0; 3;"), "");
    const CUmxQZH_IndanParam &param = fixture.grid.GetStepParam();
    // The factor is the square root of 2 times pi, so theta is that number times the grid step
    // over the free-space wavelength.
    const double theta = 4.442882938157244 * param.GetDelta() * param.GetFreq() / 299792458.0;
    // The same formula as for x below with v = 0, where x becomes 2 cos(theta) - 1.
    const double vacuum = std::sin(std::acos(2 * std::cos(theta) - 1)) / std::sin(theta);
    const int64_t nodes = fixture.grid.GetNumNode();
    std::vector<double> coefficients(2 * nodes, 0.0);
    // Only the wall's own nodes get the medium; the rest of the grid stays at zero.
    for (int64_t i = 0; i < fixture.wall.GetNumNode(); ++i)
        coefficients[2 * fixture.wall.GetNodes()[i].nIndex] = c.v;
    fixture.wall.InitAbsorberCoefficients(param, coefficients.data(), 2, 0, nodes);
    ASSERT_FALSE(fixture.wall.GetError().IsError());

    // An angle exists only while x lies between -1 and 1. For v = -100 it is 52 cos(theta) + 49,
    // well above 1 while theta is under a quarter turn, so there is no solution.
    const double x = (std::fabs(c.v) * 0.5 + 2) * std::cos(theta) - 1 - 0.5 * c.v;
    // The arccosine is taken only for solved cases, since outside its range it would give NAN and
    // no comparison could pass.
    const double expected = c.solved ? std::sin(std::acos(x)) / std::sin(theta) : vacuum;
    // The medium is the same on the whole wall, so either no node or every node is counted.
    // Counted nodes keep the factor from the set-up, and the pass reports no error for them.
    EXPECT_EQ(fixture.wall.GetNodesWithoutSolution(), c.solved ? 0 : fixture.wall.GetNumNode());
    for (int64_t i = 0; i < fixture.wall.GetNumNode(); ++i)
        EXPECT_DOUBLE_EQ(fixture.wall.GetNodes()[i].dShare, expected) << "node " << i;
}

INSTANTIATE_TEST_SUITE_P(Media, AbsorberLoad, ::testing::ValuesIn(kLoads),
                         [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

}  // namespace
