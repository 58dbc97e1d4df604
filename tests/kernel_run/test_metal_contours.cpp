// Metal blocks claim the grid nodes on their contour: a rectangle keeps its
// lower corners twice, polygon sides are 4-connected digital edges of an
// open chain, points far outside the domain are dropped, and the metal pass
// zeroes only the slot its phase has just written.
#include "runtesthelpers.h"

#include "umxqzh_blocklist.h"
#include "umxqzhnodediel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using gridtest::Block;
using gridtest::RectNodeProbe;
using gridtest::TaskText;
using runtest::StatusRecorder;
using runtest::TempFolder;

using Nodes = std::vector<std::pair<int, int>>;  // (column, row)

// An index counts along the rows, so the remainder by GetnX() is the column and the quotient the
// row: with 22 nodes to a row, index 115 is column 5, row 5. List order and repeated nodes are
// kept, because the contour cases compare both.
Nodes ColumnsAndRows(const CUmxQZHRectNode &node, int block)
{
    Nodes out;
    const CUmxQZHNodeDiel *set = node.GetNodeDiel(block);
    if (!set || !set->GetNodes())
        return out;
    for (int64_t i = 0; i < set->GetNumNode(); ++i) {
        const int64_t index = set->GetNodes()[i].nIndex;
        out.emplace_back(static_cast<int>(index % node.GetnX()), static_cast<int>(index / node.GetnX()));
    }
    return out;
}

// Both ends are included: Row(2, 5, 0) is the four nodes (2,0) to (5,0). An end below the start
// gives no nodes.
Nodes Row(int from, int to, int row)
{
    Nodes out;
    for (int c = from; c <= to; ++c)
        out.emplace_back(c, row);
    return out;
}

Nodes Column(int column, int from, int to)
{
    Nodes out;
    for (int r = from; r <= to; ++r)
        out.emplace_back(column, r);
    return out;
}

// Removes no duplicates, so a corner shared by two parts stays in twice, as the rectangle cases
// expect.
Nodes Join(std::initializer_list<Nodes> parts)
{
    Nodes out;
    for (const Nodes &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Vertices are relative to the block's link point. No closing vertex is added: a case that wants a
// closed contour repeats the first one itself.
std::string Polygon(std::initializer_list<std::pair<double, double>> vertices)
{
    std::string body = "POLYGON_STAT METAL;";
    for (const auto &v : vertices)
        body += "\nL " + std::to_string(v.first) + "; " + std::to_string(v.second) + ";";
    return body;
}

// With error set, only the message is checked and nodes is ignored.
struct ContourCase
{
    const char *name;
    Block block;
    int size;           // domain 0 .. size mm, 1 mm grid
    Nodes nodes;        // in list order
    const char *error;  // or null
};

void PrintTo(const ContourCase &c, std::ostream *os)
{
    *os << c.name;
}

// Rectangles list the lower row, the upper row, then the left and right columns, which stop one
// node short of the upper row: the first case has 11 + 11 + 10 + 10 = 42 entries for 40 different
// nodes. A polygon side leaves out its end node, with which the next side begins: from (5,5) to
// (9,7) it gives 4 + 2 = 6 nodes, ending at (9,6). A last vertex given twice adds a side of no
// length, so no nodes. In a 20 mm domain the last column is 21: 21.4 is rounded onto it, 22 is
// refused.
const ContourCase kContours[] = {
    {"rectangle_keeps_its_lower_corners_twice", {"RECT_STAT METAL; 10; 20; 30; 40;", 0, 0}, 50,
     Join({Row(10, 20, 30), Row(10, 20, 40), Column(10, 30, 39), Column(20, 30, 39)}), nullptr},
    {"rectangle_cut_to_zero_height_gives_two_equal_rows", {"RECT_STAT METAL; 2; 5; -5; 0;", 0, 0}, 20,
     Join({Row(2, 5, 0), Row(2, 5, 0)}), nullptr},
    {"rectangle_reaching_past_the_right_border_is_cut", {"RECT_STAT METAL; 18; 40; 3; 4;", 0, 0}, 20,
     Join({Row(18, 21, 3), Row(18, 21, 4), Column(18, 3, 3), Column(21, 3, 3)}), nullptr},
    {"rectangle_within_half_a_step_right_of_the_domain_is_a_border_line", {"RECT_STAT METAL; 21.4; 30; 3; 5;", 0, 0},
     20, Join({Row(21, 21, 3), Row(21, 21, 5), Column(21, 3, 4), Column(21, 3, 4)}), nullptr},
    {"rectangle_right_of_the_domain_fails", {"RECT_STAT METAL; 22; 30; 3; 5;", 0, 0}, 20, {},
     "Xmax < Xmin for block 1"},
    {"polygon_edge_from_0_0_to_4_2", {Polygon({{0, 0}, {4, 2}, {4, 2}}), 5, 5}, 20,
     {{5, 5}, {6, 5}, {7, 5}, {7, 6}, {8, 6}, {9, 6}}, nullptr},
    {"steep_polygon_edge_turns_without_a_diagonal_step", {Polygon({{0, 0}, {2, -4}, {2, -4}}), 5, 9}, 20,
     {{5, 9}, {5, 8}, {5, 7}, {6, 7}, {6, 6}, {6, 5}}, nullptr},
    {"four_vertex_polygon_leaves_its_closing_side_open", {Polygon({{0, 0}, {3, 0}, {3, 3}, {0, 3}}), 4, 4}, 20,
     Join({Row(4, 6, 4), Column(7, 4, 6), {{7, 7}, {6, 7}, {5, 7}}}), nullptr},
    {"polygon_closed_by_repeating_its_first_vertex", {Polygon({{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}), 4, 4}, 20,
     Join({Row(4, 6, 4), Column(7, 4, 6), {{7, 7}, {6, 7}, {5, 7}}, {{4, 7}, {4, 6}, {4, 5}}}), nullptr},
    {"polygon_points_within_half_a_step_land_on_the_border", {Polygon({{-0.4, 5}, {3.6, 5}, {3.6, 5}}), 0, 0}, 20,
     Row(0, 3, 5), nullptr},
    {"polygon_points_farther_out_are_dropped", {Polygon({{-3, 5}, {3, 5}, {3, 5}}), 0, 0}, 20, Row(0, 1, 5),
     nullptr},
    {"polygon_wholly_outside_keeps_no_nodes", {Polygon({{-9, 5}, {-4, 5}, {-4, 8}}), 0, 0}, 20, {}, nullptr},
    {"polygon_on_a_single_node_fails", {Polygon({{5, 5}, {5.2, 5.1}, {5.1, 5.3}}), 0, 0}, 20, {},
     "nNumNode <= 0 for block 1"},
};

// Only the TEST_P runs on this fixture. The plain TESTs that share its name derive from
// testing::Test, which works because the instantiation's prefix puts the parameterized cases in a
// suite of their own, Shapes/MetalContour.
class MetalContour : public ::testing::TestWithParam<ContourCase>
{
};

TEST_P(MetalContour, ClaimsTheNodesOfItsContourInOrder)
{
    const ContourCase &c = GetParam();
    TempFolder folder;
    const std::string task = folder.Write("metal.tpl", TaskText({c.block}, c.size));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    if (c.error) {
        EXPECT_STREQ(node.GetError(), c.error);
        return;
    }
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(ColumnsAndRows(node, 0), c.nodes);
    const CUmxQZHNodeDiel *set = node.GetNodeDiel(0);
    for (int64_t i = 0; i < set->GetNumNode(); ++i)
        EXPECT_EQ(set->GetNodes()[i].nType, CUmxQZH_BlockList::TYPE_METAL);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, MetalContour, ::testing::ValuesIn(kContours),
                         [](const ::testing::TestParamInfo<ContourCase> &info) { return std::string(info.param.name); });

// A pie slice: both radial sides start at the centre and the outer arc
// follows the circle, every node on the contour and none far from it.
TEST(MetalContour, RingSectorFollowsItsSidesAndArcs)
{
    TempFolder folder;
    const double fiMin = 0.3;
    const double fiMax = 1.2;
    const std::string body = "CIRCLE_STAT METAL; 0; 6; " + std::to_string(fiMin) + "; " + std::to_string(fiMax) + ";";
    const std::string task = folder.Write("ring.tpl", TaskText({{body, 10, 10}}, 20));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const Nodes nodes = ColumnsAndRows(node, 0);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front(), std::make_pair(10, 10)) << "the first side starts at the centre";
    // Sorting a copy brings equal nodes side by side, which adjacent_find needs. Unlike a
    // rectangle, a sector may list no node twice.
    Nodes unique = nodes;
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::adjacent_find(unique.begin(), unique.end()), unique.end()) << "a node is listed twice";
    for (const auto &n : nodes) {
        const double x = n.first - 10;
        const double y = n.second - 10;
        const double r = std::sqrt(x * x + y * y);
        // Rounding to the grid moves a point by at most half a cell's diagonal, about 0.71 steps,
        // so a node of the radius 6 arc can lie up to 6.71 from the centre.
        EXPECT_LE(r, 6.75) << n.first << "," << n.second;
        // Close to the centre one step turns the angle too far to test it: (1,0) is at 0 and (1,1)
        // at 0.79. Farther out the margin is about the angle of one step, 1/r, plus 0.2: at r = 6
        // angles from -0.07 to 1.57 pass.
        if (r > 1.5) {
            const double angle = std::atan2(y, x);
            EXPECT_GE(angle, fiMin - 1.0 / r - 0.2);
            EXPECT_LE(angle, fiMax + 1.0 / r + 0.2);
        }
    }
    // The outer arc passes the node nearest to its middle.
    const double mid = (fiMin + fiMax) / 2;
    // At the middle angle, 0.75, the circle is at (14.39, 14.09); adding 0.5 and truncating gives
    // the nearest node, (14,14).
    const auto onArc = std::make_pair(static_cast<int>(10 + 6 * std::cos(mid) + 0.5),
                                      static_cast<int>(10 + 6 * std::sin(mid) + 0.5));
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), onArc), nodes.end());
}

// In phase K the metal pass zeroes slot K of its nodes and nothing else.
TEST(MetalContour, PassOfAPhaseZeroesOnlyTheSlotThatPhaseWrote)
{
    TempFolder folder;
    const std::string task = folder.Write("metal.tpl", TaskText({{"RECT_STAT METAL; 3; 6; 4; 7;", 0, 0}}, 20));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();

    // A node set apart from the one inside node, so that its phase methods can be called alone on
    // a field the test owns.
    CUmxQZHNodeDiel metal;
    int run = 1;
    std::vector<double> parameters(6 * node.GetNumNode(), 0.0);
    metal.InitBlock(node.GetIndanTopology()->GetBlockList(), node.GetStepParam(), node.GetIndanOutput(),
                    parameters.data(), &run, "");
    ASSERT_FALSE(metal.GetError().IsError()) << metal.GetError().GetError();
    // Without nodes, an untouched field would pass all the checks below.
    ASSERT_GT(metal.GetNumNode(), 0);
    for (int phase = 0; phase < 4; ++phase) {
        SCOPED_TRACE(phase);
        // Refilled with ones for each phase, or the zeros of an earlier phase would count against
        // this one.
        std::vector<double> field(6 * node.GetNumNode(), 1.0);
        const int64_t length = static_cast<int64_t>(field.size());
        switch (phase) {
        case 0:
            metal.UpdateBoundaryPhase0(field.data(), parameters.data(), node.GetnX(), length);
            break;
        case 1:
            metal.UpdateBoundaryPhase1(field.data(), parameters.data(), node.GetnX(), length);
            break;
        case 2:
            metal.UpdateBoundaryPhase2(field.data(), parameters.data(), node.GetnX(), length);
            break;
        default:
            metal.UpdateBoundaryPhase3(field.data(), parameters.data(), node.GetnX(), length);
            break;
        }
        ASSERT_FALSE(metal.GetError().IsError()) << metal.GetError().GetError();
        // Flags count the lower corners once: the list has 14 entries for 12 different nodes.
        std::vector<bool> onContour(node.GetNumNode(), false);
        for (int64_t i = 0; i < metal.GetNumNode(); ++i)
            onContour[metal.GetNodes()[i].nIndex] = true;
        for (int64_t n = 0; n < node.GetNumNode(); ++n) {
            for (int slot = 0; slot < 6; ++slot) {
                // In phase 2 a contour node must read 1 1 0 1 1 1 and any other node six ones;
                // slots 4 and 5 keep their 1 in all four phases.
                const double expected = onContour[n] && slot == phase ? 0.0 : 1.0;
                ASSERT_EQ(field[6 * n + slot], expected) << "node " << n << " slot " << slot;
            }
        }
    }
}

}  // namespace
