// Absorber and magnetic-wall blocks: the neighbour codes of their bands,
// the per-phase update of each formula family, and a guide whose far end
// is an absorber reflecting far less than a metal end.
#include "runtesthelpers.h"

#include "umxqzh_blocklist.h"
#include "umxqzhnodediel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using gridtest::Block;
using gridtest::RectNodeProbe;
using gridtest::TaskText;
using runtest::StatusRecorder;
using runtest::TempFolder;

using Codes = std::map<std::pair<int, int>, int>;  // (column, row) -> code

// Turns the node set of a block into a map that can be compared as a whole. A block without a node
// set gives an empty map, so the caller's comparison fails with a readable difference instead of a
// null access.
Codes CodesOf(const CUmxQZHRectNode &node, int block)
{
    Codes out;
    const CUmxQZHNodeDiel *set = node.GetNodeDiel(block);
    if (!set || !set->GetNodes())
        return out;
    for (int64_t i = 0; i < set->GetNumNode(); ++i) {
        const sDielNode &n = set->GetNodes()[i];
        // Node indices run row by row: with 32 columns, index 165 is column 5, row 5. A node
        // listed twice would show only its last code.
        out[{static_cast<int>(n.nIndex % node.GetnX()), static_cast<int>(n.nIndex / node.GetnX())}] = n.nType;
    }
    return out;
}

// Both ends are included and existing codes are overwritten, which the builders below use to lay
// sides first and corners afterwards.
void AddRow(Codes &codes, int from, int to, int row, int code)
{
    for (int c = from; c <= to; ++c)
        codes[{c, row}] = code;
}

// Here the fixed column comes before the span, while AddRow takes its fixed row after the span;
// swapping the two compiles without complaint.
void AddColumn(Codes &codes, int column, int from, int to, int code)
{
    for (int r = from; r <= to; ++r)
        codes[{column, r}] = code;
}

struct CodeCase
{
    const char *name;
    Block block;
    // Codes below 16 are a sum over the neighbours that belong to the wall: 1 left, 2 upper, 4
    // right, 8 lower. A lower side has left, upper and right ones, 1 + 2 + 4 = 7; a lower right
    // corner has left and upper ones, 1 + 2 = 3. Code 16 marks the ring just inside the outer one,
    // and 15 has all four neighbours. The map must list the whole band, since an extra or absent
    // node also fails the comparison.
    Codes codes;
};

// GoogleTest finds this overload through the parameter's type, so it must stay in the same
// namespace; failures then show the case name instead of raw bytes.
void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Three steps make four nodes a side, columns and rows 5 to 8. The outer ring takes twelve of
// them, and the inner ring shrinks to the 2 by 2 nodes in the middle.
Codes AbsorberSquare()
{
    Codes c;
    AddRow(c, 5, 8, 5, 7);
    c[{5, 5}] = 6;
    c[{8, 5}] = 3;
    AddRow(c, 5, 8, 8, 13);
    c[{5, 8}] = 12;
    c[{8, 8}] = 9;
    AddColumn(c, 5, 6, 7, 14);
    AddColumn(c, 8, 6, 7, 11);
    AddRow(c, 6, 7, 6, 16);
    AddRow(c, 6, 7, 7, 16);
    return c;
}

// The wall starts at column 1, next to the border, and its left neighbour counts as wall. Column 1
// therefore has 7, 15 and 13 where a free left side would have 6, 14 and 12. The block ends at row
// 8, but its upper side lies on row 9.
Codes MagneticAlongLeftBorder()
{
    Codes c;
    c[{1, 5}] = 7;
    c[{2, 5}] = 7;
    c[{3, 5}] = 3;
    c[{1, 9}] = 13;
    c[{2, 9}] = 13;
    c[{3, 9}] = 9;
    AddColumn(c, 1, 6, 8, 15);
    AddColumn(c, 3, 6, 8, 11);
    AddColumn(c, 2, 6, 8, 16);
    return c;
}

// A flat edge from column 5 to 10 becomes two rows of nodes, 5 and 6, with no inner ring between
// them: each row is the other's wall neighbour.
Codes MagneticPolygonRows()
{
    Codes c;
    AddRow(c, 5, 10, 5, 7);
    c[{5, 5}] = 6;
    c[{10, 5}] = 3;
    AddRow(c, 5, 10, 6, 13);
    c[{5, 6}] = 12;
    c[{10, 6}] = 9;
    return c;
}

// A frame whose outer ring runs along columns c0, c1 and rows r0, r1.
Codes AbsorberFrame(int c0, int c1, int r0, int r1)
{
    Codes c;
    AddRow(c, c0 + 1, c1 - 1, r0 + 1, 16);
    AddRow(c, c0 + 1, c1 - 1, r1 - 1, 16);
    AddColumn(c, c0 + 1, r0 + 1, r1 - 1, 16);
    AddColumn(c, c1 - 1, r0 + 1, r1 - 1, 16);
    AddRow(c, c0, c1, r0, 7);
    AddRow(c, c0, c1, r1, 13);
    AddColumn(c, c0, r0 + 1, r1 - 1, 14);
    AddColumn(c, c1, r0 + 1, r1 - 1, 11);
    // Corners come last because the full rows above have already given them side codes; the lower
    // left one changes from 7 to 6.
    c[{c0, r0}] = 6;
    c[{c1, r0}] = 3;
    c[{c0, r1}] = 12;
    c[{c1, r1}] = 9;
    return c;
}

// The wall's upper side lies one step above the block; everything between
// the outer ring's side columns is held at zero.
Codes MagneticTallRectangle()
{
    Codes c = AbsorberFrame(5, 8, 10, 21);
    AddColumn(c, 6, 11, 20, 16);
    AddColumn(c, 7, 11, 20, 16);
    return c;
}

// The two numbers after each body shift the block in columns and rows: a span of 0 to 3 shifted by
// 5 covers columns 5 to 8.
const CodeCase kCodeCases[] = {
    // The domain's last node is 31 on both axes.
    {"absorber_rectangle_cut_one_node_from_lower_and_two_from_upper_borders",
     {"RECT_STAT ABSORBER; 0; 40; 0; 40;", 0, 0},
     AbsorberFrame(1, 29, 1, 29)},
    {"magnetic_rectangle_upper_side_one_step_above_the_block",
     {"RECT_STAT MAGNETIC; 0; 3; 10; 20;", 5, 0},
     MagneticTallRectangle()},

    {"absorber_rectangle_three_steps_square", {"RECT_STAT ABSORBER; 0; 3; 0; 3;", 5, 5}, AbsorberSquare()},
    {"magnetic_rectangle_along_left_border", {"RECT_STAT MAGNETIC; 0; 3; 5; 8;", 0, 0}, MagneticAlongLeftBorder()},
    {"magnetic_polygon_flat_edge_two_rows",
     {"POLYGON_STAT MAGNETIC;\nL 0; 0;\nL 5; 0;\nL 5; 0;", 5, 5},
     MagneticPolygonRows()},
};

class WallCodes : public ::testing::TestWithParam<CodeCase>
{
};

// Only loads and prepares the task, since the codes are already set before the first time step.
// Block index 0 is the task's first block.
TEST_P(WallCodes, BandNodesGetTheCodesOfTheirNeighbours)
{
    const CodeCase &c = GetParam();
    TempFolder folder;
    const std::string task = folder.Write("wall.tpl", TaskText({c.block}, 30));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(CodesOf(node, 0), c.codes);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Bands, WallCodes, ::testing::ValuesIn(kCodeCases),
                         [](const ::testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

struct SizeCase
{
    const char *name;
    const char *body;
    const char *error;  // or null when the frame is accepted
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The messages give lengths in metres and the grid step is 0.001 m, so an absorber one step wide
// falls short of the required 0.002 m.
const SizeCase kSizes[] = {
    {"absorber_one_step_wide", "RECT_STAT ABSORBER; 0; 1; 0; 5;",
     "Xmax - Xmin for block 1 must be >= 2*delta(0.002 m) for type ABSORBER"},
    {"absorber_one_step_high", "RECT_STAT ABSORBER; 0; 5; 0; 1;",
     "Ymax - Ymin for block 1 must be >= 2*delta(0.002 m) for type ABSORBER"},
    {"magnetic_one_step_wide", "RECT_STAT MAGNETIC; 0; 1; 0; 5;",
     "Xmax - Xmin for block 1 must be >= delta(0.001 m) for type MAGNETIC"},
    {"magnetic_two_steps_wide", "RECT_STAT MAGNETIC; 0; 2; 0; 5;", nullptr},
};

class WallSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(WallSize, TooNarrowFrameIsRefusedWithItsMessage)
{
    const SizeCase &c = GetParam();
    TempFolder folder;
    const std::string task = folder.Write("wall.tpl", TaskText({{c.body, 5, 5}}, 20));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    // The accepted case has no message to compare, so it ends here, before the null pointer could
    // reach the string comparison.
    if (!c.error) {
        EXPECT_FALSE(node.IsError()) << node.GetError();
        return;
    }
    ASSERT_TRUE(node.IsError());
    EXPECT_STREQ(node.GetError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Frames, WallSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

// The load of an absorber node in a medium, on the 1 mm grid at 30 GHz.
struct LoadCase
{
    const char *name;
    double c1;
    double c3;
    double c4;
    bool solved;  // false: the node keeps the vacuum load and is counted
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

const LoadCase kLoads[] = {
    {"vacuum", 0, 0, 0, true},
    {"dielectric", 2, 0, 0, true},
    {"negative_admittance_without_wave", -3, 0, 0, false},
    {"magnetised_plasma", 0.5, 0.25, 0.125, true},
};

class AbsorberLoad : public ::testing::TestWithParam<LoadCase>
{
};

// The prepared task only supplies the grid, block list and parameters. The loads are computed in a
// separate node set, whose coefficient array the test fills itself, and are compared with the
// formulas worked out below.
TEST_P(AbsorberLoad, NodeLoadFollowsItsMedium)
{
    const LoadCase &c = GetParam();
    TempFolder folder;
    const std::string task = folder.Write("wall.tpl", TaskText({{"RECT_STAT ABSORBER; 0; 3; 0; 3;", 5, 5}}, 20));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();

    CUmxQZHNodeDiel wall;
    int run = 1;
    const int64_t nodes = node.GetNumNode();
    std::vector<double> parameters(6 * nodes, 0.0);
    wall.InitBlock(node.GetIndanTopology()->GetBlockList(), node.GetStepParam(), node.GetIndanOutput(),
                   parameters.data(), &run, "");
    ASSERT_FALSE(wall.GetError().IsError()) << wall.GetError().GetError();
    const int64_t b = wall.GetNodes()[0].nIndex;
    std::vector<double> coefficients(6 * nodes, 0.0);
    // Each node owns six consecutive values, so term k of node b sits at 6 * b + k. Only the first
    // wall node gets a medium; the second stays in vacuum and shows whether a load spills over to
    // its neighbour.
    coefficients[6 * b + 1] = c.c1;
    coefficients[6 * b + 3] = c.c3;
    coefficients[6 * b + 4] = c.c4;
    wall.InitAbsorberCoefficients(node.GetStepParam(), coefficients.data(), 6, 1, nodes);
    ASSERT_FALSE(wall.GetError().IsError()) << wall.GetError().GetError();

    const double theta = 4.442882938157244 * 0.001 * 30e9 / 299792458;
    // Theta is about 0.4446 here, so 2 * cos(theta) - 1 is about 0.806 and the vacuum load about
    // 1.378.
    const double vacuum = std::sin(std::acos(2 * std::cos(theta) - 1)) / std::sin(theta);
    double x = 2 * std::cos(theta) - 1;
    // The c3 term selects the longer formula, which c1 and c4 enter as well. With all three at
    // zero it would reduce to 2 * cos(theta) - 1, the vacuum value, which is a useful check when
    // changing it.
    if (c.c3 != 0) {
        const double h = 4 - c.c1 + c.c3 / 2;
        const double e = c.c4 / 2;
        const double n = 1 - c.c3 / h + 2 * c.c1 * e / h
                       + 2 * std::cos(theta) * (c.c3 * e / (2 * h) - c.c1 / h - e) + std::cos(2 * theta);
        x = n / (4 * std::cos(theta) / h - 4 * e / h) - 1;
    } else if (c.c1 != 0) {
        // For c1 = 2 this gives about 0.708, a valid cosine. For c1 = -3 it gives about 3.66,
        // which no real angle has; the node then keeps the vacuum load, and x is not used for the
        // expected value.
        x = (std::fabs(c.c1) / 2 + 2) * std::cos(theta) - 1 - c.c1 / 2;
    }
    const double expected = c.solved ? std::sin(std::acos(x)) / std::sin(theta) : vacuum;
    EXPECT_NEAR(wall.GetNodes()[0].dShare, expected, 1e-12);
    EXPECT_NEAR(wall.GetNodes()[1].dShare, vacuum, 1e-12) << "a vacuum neighbour keeps the vacuum load";
    EXPECT_EQ(wall.GetNodesWithoutSolution(), c.solved ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Media, AbsorberLoad, ::testing::ValuesIn(kLoads),
                         [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

// A node set whose first band element can be given any code, load and
// earlier value.
class WallProbe : public CUmxQZHNodeDiel
{
public:
    // Call it after InitBlock has created the nodes, as it writes straight into the first element.
    void Override(int code, double load, double earlier)
    {
        m_Nodes[0].nType = code;
        m_Nodes[0].dShare = load;
        m_Nodes[0].dWork[0] = earlier;
    }
};

struct FormulaCase
{
    const char *name;
    // Neighbours along the wall enter with half weight and those outside it with full weight; a
    // side's inner neighbour is left out. Code 7 thus takes (L + R)/2 + D, and code 22, a concave
    // corner, only (R + U)/2. Codes 1, 5 and 10 have a single neighbour or two opposite ones, form
    // no side or corner, and must be refused.
    int code;
    int phase;
    double load;       // y
    double earlier;    // g
    // The numerator takes this term with its sign, the denominator its magnitude: for -2 a side
    // divides by 2 + 2/2 = 3, not by 1.
    double c1;
    double c3;         // magnetised plasma term
    double expected;   // new value of the phase's slot
    const char *error;  // or null
};

void PrintTo(const FormulaCase &c, std::ostream *os)
{
    *os << c.name;
}

// Neighbours L, R, D, U hold 1, 2, 3, 4 in the current slot, the node
// itself 0.5; one phase older 0.25, two phases older 0.125.
const FormulaCase kFormulas[] = {
    // ((1+4)/2 + 2 + 3) * 2/3 - 0
    {"convex_corner_wall_in_vacuum", 3, 0, 0, 0, 0, 0, 5.0, nullptr},
    // ((1+2)/2 + 3 + 1*0.5) * 2/3 - 0.5
    {"side_with_load", 7, 1, 1, 0.5, 0, 0, 10.0 / 3 - 0.5, nullptr},
    // ((1+2)/2 + 4 + 0.5*(-2)*0.5) * 2/(1 + 2) - 1
    {"side_in_a_medium_uses_the_magnitude", 13, 3, 0, 1, -2, 0, 10.0 / 3 - 1, nullptr},
    // ((2+4)/2 + 1.5*2*1) * 2/(1 + 3) - 1
    {"concave_corner_with_load", 22, 2, 2, 1, 0, 0, 2.0, nullptr},
    {"inner_ring_held_at_zero", 16, 0, 1, 1, 0, 0, 0.0, nullptr},
    {"inside_held_at_zero", 15, 3, 1, 1, 0, 0, 0.0, nullptr},
    // G = 2*((1+2)/2 + 3) = 9; (9 + 1*0.25) * 2/4.5 - 2*0.25
    {"side_on_magnetised_plasma", 7, 0, 0, 0, 0, 1, 18.5 / 4.5 - 0.5, nullptr},
    {"single_neighbour_refused", 1, 0, 0, 0.75, 0, 0, 0, "Bad Absorber or Magnetic Type 0001"},
    {"opposite_neighbours_refused", 5, 0, 0, 0.75, 0, 0, 0, "Bad Absorber or Magnetic Type 0101"},
    {"opposite_rows_refused", 10, 2, 0, 0.75, 0, 0, 0, "Bad Absorber or Magnetic Type 1010"},
};

class WallFormula : public ::testing::TestWithParam<FormulaCase>
{
};

// Builds a band as usual, then overrides its first node and runs a single phase pass over a
// hand-filled field, so each formula can be checked without a grid that would produce its code.
TEST_P(WallFormula, BandNodeTakesTheValueOfItsCode)
{
    const FormulaCase &c = GetParam();
    TempFolder folder;
    const std::string task =
        folder.Write("wall.tpl", TaskText({{"RECT_STAT ABSORBER; 0; 3; 0; 3;", 5, 5}}, 20));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();

    WallProbe wall;
    int run = 1;
    const int64_t nodes = node.GetNumNode();
    std::vector<double> parameters(6 * nodes, 0.0);
    wall.InitBlock(node.GetIndanTopology()->GetBlockList(), node.GetStepParam(), node.GetIndanOutput(),
                   parameters.data(), &run, "");
    ASSERT_FALSE(wall.GetError().IsError()) << wall.GetError().GetError();
    wall.Override(c.code, c.load, c.earlier);

    const int nX = node.GetnX();
    const int64_t b = wall.GetNodes()[0].nIndex;
    // The four slots of a node hold successive phases in a ring. For phase 1 the current slot p is
    // 0, q is 3 and r is 2, and the pass overwrites slot 1, the oldest.
    const int p = (c.phase + 3) % 4;
    const int q = (c.phase + 2) % 4;
    const int r = (c.phase + 1) % 4;
    std::vector<double> field(6 * nodes, 0.0);
    std::vector<double> coefficients(6 * nodes, 0.0);
    field[6 * (b - 1) + p] = 1;
    field[6 * (b + 1) + p] = 2;
    field[6 * (b - nX) + p] = 3;
    field[6 * (b + nX) + p] = 4;
    field[6 * b + p] = 0.5;
    field[6 * b + q] = 0.25;
    field[6 * b + r] = 0.125;
    // The slot to be written starts with a value far from every expected result, so a pass that
    // reads it or leaves it unwritten is noticed.
    field[6 * b + c.phase] = 99;
    coefficients[6 * b + 1] = c.c1;
    coefficients[6 * b + 3] = c.c3;
    // The length counts doubles, six per node, not nodes.
    const int64_t length = static_cast<int64_t>(field.size());
    switch (c.phase) {
    case 0:
        wall.UpdateBoundaryPhase0(field.data(), coefficients.data(), nX, length);
        break;
    case 1:
        wall.UpdateBoundaryPhase1(field.data(), coefficients.data(), nX, length);
        break;
    case 2:
        wall.UpdateBoundaryPhase2(field.data(), coefficients.data(), nX, length);
        break;
    default:
        wall.UpdateBoundaryPhase3(field.data(), coefficients.data(), nX, length);
        break;
    }
    // A refused code is reported as four binary digits, 5 as 0101, and must leave the stored
    // earlier value at 0.75.
    if (c.error) {
        ASSERT_TRUE(wall.GetError().IsError());
        EXPECT_STREQ(wall.GetError().GetError(), c.error);
        EXPECT_EQ(wall.GetNodes()[0].dWork[0], c.earlier) << "the earlier value was refreshed after a refusal";
        return;
    }
    ASSERT_FALSE(wall.GetError().IsError()) << wall.GetError().GetError();
    EXPECT_NEAR(field[6 * b + c.phase], c.expected, 1e-12);
    // The node's own current value, 0.5, replaces the earlier one, ready to be subtracted in the
    // next pass.
    EXPECT_EQ(wall.GetNodes()[0].dWork[0], 0.5) << "the earlier value is the current slot after the pass";
}

INSTANTIATE_TEST_SUITE_P(Families, WallFormula, ::testing::ValuesIn(kFormulas),
                         [](const ::testing::TestParamInfo<FormulaCase> &info) { return std::string(info.param.name); });

// A parallel-plate guide fed from the left border; its far end is the
// block under test. Grid step 1 mm, 12 GHz pulse.
std::string GuideTask(const std::string &endKind)
{
    std::string text = "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n"
                       "X_MIN 0;\nX_MAX 100;\nY_MIN 0;\nY_MAX 25;\nDELTA 1;\nTIME 0; 3;\nFREQ 12;\n#END_PARM\n"
                       "#TOPOLOGY\n";
    // Only the kind of this block differs between runs; port, plates and pulse stay the same, so
    // the energies can be compared directly. The edge at x = 70 spans y = 3 to 21, between plates
    // that end at 2 and begin at 22.
    text += "BLOCK 1;\nPOLYGON_STAT " + endKind + ";\nL 70; 3;\nL 70; 21;\nL 70; 21;\nEND_B\n";
    text += "BLOCK 2;\nRECT_STAT METAL; 0; 101; 0; 2;\nEND_B\n";
    text += "BLOCK 3;\nRECT_STAT METAL; 0; 101; 22; 25;\nEND_B\n";
    text += "BLOCK 4;\nINPUT_X ; 0; 20; 0; 1000; exp(-((t-0.8)/0.25)^2); 0; ;\nEND_B\n";
    text += "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 0;\nT 4; 0; 2;\n#END_LINK\n"
            "#OUTPUT\nFILE wg;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
    return text;
}

// Runs the whole task in a folder of its own and sums the squared outgoing wave at the first port.
// The sum is not scaled by the time step, so it has meaning only as a ratio between runs of equal
// step.
double ReflectedEnergy(const std::string &endKind)
{
    TempFolder folder;
    const std::string task = folder.Write("guide.tpl", GuideTask(endKind));
    StatusRecorder status;
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // double, so a failed run is recorded here and the function goes on.
    EXPECT_FALSE(node.IsError()) << node.GetError();
    const auto rows = runtest::ParseRows(
        runtest::SplitCrLf(runtest::ReadBytes(task.substr(0, task.rfind('/')) + "/wg.t")));
    double energy = 0;
    for (const auto &row : rows) {
        if (!row.uo.empty())
            energy += row.uo[0] * row.uo[0];
    }
    return energy;
}

TEST(WallRun, AbsorberEndReflectsFarLessThanAMetalEnd)
{
    const double metal = ReflectedEnergy("METAL");
    const double absorber = ReflectedEnergy("ABSORBER");
    // Without any energy back from the metal end there is no reference to measure the absorber
    // against.
    ASSERT_GT(metal, 0);
    // Measured: the absorber end sends back about 0.015 of the energy a
    // metal end sends back.
    EXPECT_LT(absorber, 0.05 * metal) << "absorber " << absorber << " metal " << metal;
}

}  // namespace
