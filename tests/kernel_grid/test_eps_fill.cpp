// Dielectric blocks on the grid: which nodes a shape covers and with what
// share, the threaded fill against the serial one, and the set-up errors.
#include "gridtesthelpers.h"

#include "umxqzh_blocklist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

using namespace gridtest;

namespace {

// Every block has permittivity addition 1, so an ordinary node's c1 = 4 *
// share (0 outside every block).
const std::vector<Block> kShapeBlocks = {
    // 3 x 3 nodes, columns and rows 5..7.
    {"RECT_STAT 1; 0; 2; 0; 2;", 5, 5},
    // One node wide along row 10, columns 5..9.
    {"POLYGON_STAT 1;\nL 0; 0;\nL 4; 0;\nL 4; 0.2;\nL 0; 0.2;", 5, 10},
    // Square 12..16 x 12..16.
    {"POLYGON_STAT 1;\nL 0; 0;\nL 4; 0;\nL 4; 4;\nL 0; 4;", 12, 12},
    // Full disc of radius 2.5 around (16, 5), angles 0 .. 2 pi.
    {"CIRCLE_STAT 1; 0; 2.5; 0; 6.283185307179586;", 16, 5},
};

// One grid node and the coefficient c1 expected there. Column and row count from the grid's
// origin, not from the block's link point.
struct ShareCase
{
    int column;
    int row;
    double c1;
    const char *what;
};

// The rectangle gives a corner a quarter share and a side half of it, so c1 is 1 and 2. In the
// polygon and the disc the share follows the neighbours that lie inside: four give the whole
// share, three a half and two a quarter, while a single one gives the whole share again. That is
// why the ends of the one-node strip have 4 and its middle has 1.
const ShareCase kShares[] = {
    {5, 5, 1, "rectangle corner"},
    {6, 5, 2, "rectangle edge"},
    {6, 6, 4, "rectangle centre"},
    {7, 7, 1, "rectangle far corner"},
    {4, 6, 0, "left of the rectangle"},
    {5, 10, 4, "end of a one-node polygon (one neighbour inside)"},
    {7, 10, 1, "inside a one-node polygon (two neighbours inside)"},
    {9, 10, 4, "other end of a one-node polygon"},
    {7, 11, 0, "above a one-node polygon"},
    {14, 12, 2, "polygon edge: three neighbours inside"},
    {12, 12, 1, "polygon corner: two neighbours inside"},
    {14, 14, 4, "polygon inside"},
    {18, 5, 2, "disc node on the positive x axis (angle 0)"},
    {16, 5, 4, "disc centre"},
    {16, 7, 2, "disc top"},
    {18, 7, 0, "outside the disc radius"},
    // The disc's box edge falls between nodes (16 - 2.5): no column may be
    // skipped and none listed twice.
    {15, 5, 4, "disc node next to the centre"},
    {14, 5, 2, "disc node on the left edge, added once"},
    {13, 5, 0, "left of the disc"},
};

// The parameter chooses the fill: true for the threaded one, false for the serial one. Both are
// held to the same table.
class ShapeShares : public ::testing::TestWithParam<bool>
{
};

TEST_P(ShapeShares, EdgeNodesAddOnlyTheirCoveredShare)
{
    // Declared first so that the fill is chosen before the node loads the task, and so that the
    // guard is destroyed last.
    EnvGuard env;
    if (GetParam())
        UseThreadedFill(env);
    else
        UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write("shapes.tpl", TaskText(kShapeBlocks));
    StatusRecorder status;
    RectNodeProbe node;
    LoadAndPrepare(node, task);
    // Fatal, because the coefficients of a failed preparation would mean nothing.
    ASSERT_FALSE(node.IsError()) << node.GetError();
    for (const ShareCase &c : kShares)
        EXPECT_EQ(Coefficients(node, c.column, c.row)[1], c.c1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Paths, ShapeShares, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Threaded" : "Serial");
                         });

// Shapes whose box edges fall on grid lines: nodes exactly on a radius must
// be kept on every side of the centre, not only where rounding happens to
// favour them.
const std::vector<Block> kOnGridBlocks = {
    // Full disc of radius 3 around (10, 10).
    {"CIRCLE_STAT 1; 0; 3; 0; 6.283185307179586;", 10, 10},
    // Ring sector between radii 1 and 3, angles 0.5 .. 3.5, around (4, 9).
    {"CIRCLE_STAT 1; 1; 3; 0.5; 3.5;", 4, 9},
};

// Traced for the disc around (10, 10): node (13, 10) lies on the radius and has only (12, 10)
// inside, hence 4. Node (12, 12) has (11, 12) and (12, 11) inside, hence 1. In the sector, (6, 11)
// loses its neighbour (6, 10), whose angle atan(1/2) = 0.46 is below the first angle 0.5, so one
// neighbour remains and c1 is 4.
const ShareCase kOnGridShares[] = {
    {13, 10, 4, "disc: on the radius, right"},
    {10, 13, 4, "disc: on the radius, top"},
    {7, 10, 4, "disc: on the radius, left"},
    {10, 7, 4, "disc: on the radius, bottom"},
    {12, 10, 4, "disc: next to the right radius node (four neighbours inside)"},
    {10, 12, 4, "disc: next to the top radius node"},
    {12, 12, 1, "disc: diagonal, two neighbours inside"},
    {10, 10, 4, "disc centre"},
    {14, 10, 0, "disc: one step beyond the radius"},
    {1, 9, 4, "sector: outer radius at angle pi"},
    {4, 12, 4, "sector: outer radius at angle pi/2"},
    {3, 9, 1, "sector: inner radius at angle pi, two neighbours inside"},
    {4, 10, 2, "sector: inner radius at angle pi/2, three neighbours inside"},
    {6, 11, 4, "sector: one neighbour inside (the other below the first angle)"},
    {2, 11, 1, "sector: diagonal, two neighbours inside"},
    {5, 9, 0, "sector: below the first angle"},
    {4, 9, 0, "sector: centre, inside the inner radius"},
    {1, 8, 0, "sector: beyond the outer radius"},
};

// Runs the on-grid table once with each fill, as a node lost to rounding in one of them could
// still be present in the other.
class OnGridShapes : public ::testing::TestWithParam<bool>
{
};

// The comparison is exact. The expected values 0, 1, 2 and 4 have no rounding error as doubles, so
// a tolerance would only hide a wrong share.
TEST_P(OnGridShapes, NodesOnTheRadiusAreKeptOnEverySide)
{
    EnvGuard env;
    if (GetParam())
        UseThreadedFill(env);
    else
        UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write("ongrid.tpl", TaskText(kOnGridBlocks));
    StatusRecorder status;
    RectNodeProbe node;
    LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    for (const ShareCase &c : kOnGridShares)
        EXPECT_EQ(Coefficients(node, c.column, c.row)[1], c.c1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Paths, OnGridShapes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Threaded" : "Serial");
                         });

// Formula blocks of every shape, a constant and a statement program, in
// several grid parameter slots, overlapping each other.
const std::vector<Block> kFormulaBlocks = {
    {"RECT_STAT 1+0.01*x+0.002*y*y; 0; 10; 0; 8;", 2, 3},
    {"CIRCLE_STAT 2+0.1*r+0.05*f; 1; 6; 0.3; 5.5;", 12, 10},
    {"POLYGON_STAT 1.5+0.02*x*y;\nL 0; 0;\nL 8; 1;\nL 6; 7;\nL -1; 5;", 10, 2},
    {"CIRCLE_STAT_N 1e17*(1+0.1*r*sin(f)); 0; 5; 0; 6.283185307179586;", 20, 20},
    {"POLYGON_STAT_Y 0.01*abs(x-y);\nL 0; 0;\nL 7; 0;\nL 3; 6;", 25, 25},
    {"RECT_STAT_B 0.3+0.01*x; 0; 12; 0; 6;", 18, 18},
    {"RECT_STAT sqrt(4); 0; 5; 0; 5;", 30, 30},
    {"RECT_STAT {a=x*0.1;return(a*a)}; 0; 6; 0; 4;", 30, 5},
};

// Prepares the formula blocks once with the requested fill and returns a copy of the coefficients,
// since the node is gone when the function ends. The status texts tell the caller which fill
// really ran.
std::vector<double> PreparedCoefficients(bool threaded, bool &tookFastPath)
{
    EnvGuard env;
    if (threaded)
        UseThreadedFill(env);
    else
        UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write("formulas.tpl", TaskText(kFormulaBlocks, 40));
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
    EXPECT_FALSE(node.IsError()) << node.GetError();
    // The worker fill is recognised by this form of the message. The first three blocks, a
    // rectangle, a circle and a polygon with position formulas, must all have reported it.
    tookFastPath = status.SawContaining(0, "Set block 1; eps = {") && status.SawContaining(0, "Set block 2; eps = {")
                && status.SawContaining(0, "Set block 3; eps = {");
    return CoefficientCopy(node);
}

// Compares two complete preparations bit by bit, so even a different order of additions in
// overlapping blocks would show if it changed the last digit.
TEST(EpsFill, ThreadedAndSerialFillsGiveTheSameBits)
{
    // Both flags start with the value that makes the test fail, so a flag that was not set cannot
    // pass.
    bool threadedTookFast = false;
    bool serialTookFast = true;
    const std::vector<double> threaded = PreparedCoefficients(true, threadedTookFast);
    const std::vector<double> serial = PreparedCoefficients(false, serialTookFast);
    ASSERT_TRUE(threadedTookFast) << "the threaded run did not use the worker fill";
    ASSERT_FALSE(serialTookFast) << "the serial run used the worker fill";
    // Both this and the next check must hold before memcmp: unequal sizes would read past the
    // shorter array, and empty arrays would compare equal without proving anything.
    ASSERT_EQ(threaded.size(), serial.size());
    ASSERT_FALSE(threaded.empty());
    // Works on the raw bytes, so it is stricter than comparing numbers: 0.0 and -0.0 would count
    // as different.
    EXPECT_EQ(std::memcmp(threaded.data(), serial.data(), threaded.size() * sizeof(double)), 0);
    // The comparison means something only if the formulas left their mark.
    int touched = 0;
    // Each node owns six consecutive coefficients, and the second of them is c1. The step of 6
    // therefore visits every node once.
    for (size_t n = 0; n < threaded.size(); n += 6)
        touched += threaded[n + 1] != 0 ? 1 : 0;
    EXPECT_GT(touched, 200);
}

struct KindCase
{
    const char *expression;
    int kind;
};

// The letters x, y, r and f count as position only when they stand alone. exp contains an x, sqrt
// an r and if an f, yet those expressions are constant, while the f in 1+sin(f) is a real
// argument. A statement list is a program even if its result never changes.
const KindCase kKinds[] = {
    {"2*x", CUmxQZHNodeDiel::EXPRESSION_POSITION},
    {"sqrt(4)", CUmxQZHNodeDiel::EXPRESSION_CONSTANT},
    {"a=2;return(a)", CUmxQZHNodeDiel::EXPRESSION_PROGRAM},
    {"exp(1)", CUmxQZHNodeDiel::EXPRESSION_CONSTANT},
    {"1+sin(f)", CUmxQZHNodeDiel::EXPRESSION_POSITION},
    {"if(1){2}", CUmxQZHNodeDiel::EXPRESSION_CONSTANT},
    {"r", CUmxQZHNodeDiel::EXPRESSION_POSITION},
    {"atan(2)*log10(3)", CUmxQZHNodeDiel::EXPRESSION_CONSTANT},
};

TEST(EpsFill, ExpressionKindSeesPositionOnlyOutsideFunctionNames)
{
    for (const KindCase &c : kKinds)
        EXPECT_EQ(CUmxQZHNodeDiel::EpsExpressionKind(c.expression), c.kind) << c.expression;
}

TEST(EpsFill, WorkerCountFollowsTheVariable)
{
    EnvGuard env;
    env.Set("UMX_EPS_THREADS", nullptr);
    // Serves as the reference for the settings 0 and -3 below. The test assumes only its range of
    // 1 to 64, not its exact value.
    const int derived = CUmxQZHNodeDiel::EpsThreadCount();
    EXPECT_GE(derived, 1);
    EXPECT_LE(derived, 64);
    // Values below 1 fall back to the derived count, values from 1 to 64 are taken as they are,
    // and 100 is cut to 64.
    const struct
    {
        const char *value;
        int count;
    } cases[] = {{"0", derived}, {"-3", derived}, {"3", 3}, {"100", 64}, {"64", 64}, {"1", 1}};
    for (const auto &c : cases) {
        env.Set("UMX_EPS_THREADS", c.value);
        EXPECT_EQ(CUmxQZHNodeDiel::EpsThreadCount(), c.count) << c.value;
    }
    // The two settings are asked for one after the other in the same process, so the answer has to
    // follow the variable and must not be remembered from an earlier call.
    env.Set("UMX_EPS_FAST", "0");
    EXPECT_FALSE(CUmxQZHNodeDiel::IsEpsFastEnabled());
    env.Set("UMX_EPS_FAST", "1");
    EXPECT_TRUE(CUmxQZHNodeDiel::IsEpsFastEnabled());
}

struct SetUpErrorCase
{
    const char *name;
    Block block;
    const char *error;  // beginning of the error text
};

void PrintTo(const SetUpErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

// The ring between radii 0.1 and 0.3 covers no node: its centre is inside the inner radius and the
// next node is a whole step away. Both formulas fail at x = 0, where the logarithm's argument is
// -1. The program's text already has braces, so they appear doubled in its message.
const SetUpErrorCase kSetUpErrors[] = {
    {"metal_of_a_moving_kind", {"RECT_MOVE METAL; 0; 2; 0; 2;", 5, 5},
     "Unknow type block 1 or for Block type RECT_MOVE  the non-authorized link METAL"},
    {"link_point_too_far", {"RECT_STAT 1; 0; 2; 0; 2;", 3e12, 5}, "Very big x0 in #LINK_LIST section for block 1"},
    {"rectangle_outside_the_domain", {"RECT_STAT 1; 0; 2; 0; 2;", 30, 5},
     "Xmax < Xmin for block 1, or the rectangular is behind borders of a box, i.e. it is necessary to change X_min "
     "and X_max of a rectangular or displacement on an axis X in section #LINK_LIST"},
    {"ring_between_nodes", {"CIRCLE_STAT 1; 0.1; 0.3; 0; 1;", 5, 5}, "nNumNode <= 0 for block 1"},
    {"formula_failing_in_a_worker", {"RECT_STAT log(x-1); 0; 4; 0; 4;", 5, 5},
     "In{log(x-1)}argument LOG <= 0 (bad); r=0;f=0; x=0; y=0"},
    {"formula_failing_in_a_program", {"RECT_STAT {a=x-1;log(a)}; 0; 4; 0; 4;", 5, 5},
     "In{{a=x-1;log(a)}}argument LOG <= 0 (bad); r=0;f=0; x=0; y=0"},
};

// Pairs each faulty block with both fills, since an error raised in a worker thread must reach the
// caller with the same text as one raised in the serial loop.
class SetUpErrors : public ::testing::TestWithParam<std::tuple<SetUpErrorCase, bool>>
{
};

TEST_P(SetUpErrors, FailedBlockEndsThePreparationWithItsTextAndNoGrid)
{
    const SetUpErrorCase &c = std::get<0>(GetParam());
    EnvGuard env;
    if (std::get<1>(GetParam()))
        UseThreadedFill(env);
    else
        UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write("bad.tpl", TaskText({c.block}));
    StatusRecorder status;
    RectNodeProbe node;
    // No check may stand between loading and preparing here, because the helper is expected to
    // leave the node in error.
    LoadAndPrepare(node, task);
    ASSERT_TRUE(node.IsError());
    // The whole text is compared, including the block number and the position where the formula
    // failed.
    EXPECT_STREQ(node.GetError(), c.error);
    // A failed set-up must leave neither nodes nor a coefficient array behind, so that a later
    // step cannot work on a half-filled grid.
    EXPECT_FALSE(node.HasNodes());
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
}

// Combine crosses the six faulty blocks with both fills and yields twelve tests.
INSTANTIATE_TEST_SUITE_P(Blocks, SetUpErrors, ::testing::Combine(::testing::ValuesIn(kSetUpErrors), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SetUpErrorCase, bool>> &info) {
                             // The suffix is needed because test names within a suite must be
                             // unique, and every block appears twice.
                             return std::string(std::get<0>(info.param).name)
                                  + (std::get<1>(info.param) ? "_threaded" : "_serial");
                         });

// Puts a static and a moving block of the same shape side by side and checks the node lists, the
// reported memory and the grid values with both fills.
TEST(EpsFill, StaticBlocksGiveUpTheirNodesAndMovingBlocksKeepThem)
{
    const std::vector<Block> blocks = {{"RECT_STAT 1; 0; 2; 0; 2;", 5, 5}, {"RECT_MOVE 1; 0; 2; 0; 2;", 12, 12}};
    // The expected memory is built from the real type sizes, so it stays right when a field is
    // added to either type.
    const int nodeSetSize = static_cast<int>(sizeof(CUmxQZHNodeDiel));
    const int nodeSize = static_cast<int>(sizeof(sDielNode));
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "serial");
        // Created anew in each round, so the serial and the threaded run do not share settings,
        // folder or node.
        EnvGuard env;
        if (threaded)
            UseThreadedFill(env);
        else
            UseSerialFill(env);
        TempFolder folder;
        const std::string task = folder.Write("memory.tpl", TaskText(blocks));
        StatusRecorder status;
        RectNodeProbe node;
        LoadAndPrepare(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        // The first record belongs to node set 0, and GetNext leads to the record of node set 1.
        const CUmxQZH_BlockList *records = node.GetIndanTopology()->GetBlockList();

        // A static block's share is already in the coefficients, so its list must be gone: the
        // count is 0 and the pointer is null.
        EXPECT_EQ(node.GetNodeDiel(0)->GetNumNode(), 0);
        EXPECT_EQ(node.GetNodeDiel(0)->GetNodes(), nullptr);
        // The message still gives the 3 x 3 = 9 points that were filled, although the list no
        // longer exists.
        EXPECT_TRUE(status.Saw(0, "Set block 1; points:9; Type or eps = {1}"));
        // The worker fill keeps no node list at all; the serial one counted
        // its nodes before giving them up.
        EXPECT_EQ(records->GetMemory(), threaded ? nodeSetSize : nodeSetSize + 9 * nodeSize);

        // This and the pointer check are fatal because element 4 is read next.
        ASSERT_EQ(node.GetNodeDiel(1)->GetNumNode(), 9);
        ASSERT_NE(node.GetNodeDiel(1)->GetNodes(), nullptr);
        // Element 4 of nine is the middle of the 3 x 3 square that starts at (12, 12), which is
        // node (13, 13).
        EXPECT_EQ(node.GetNodeDiel(1)->GetNodes()[4].nIndex, NodeIndex(13, 13));
        EXPECT_EQ(node.GetNodeDiel(1)->GetNodes()[4].nType, 0);
        // A moving block keeps its nine nodes with either fill, so its memory does not depend on
        // the mode.
        EXPECT_EQ(records->GetNext()->GetMemory(), nodeSetSize + 9 * nodeSize);
        // The moving block's values are on the grid as well.
        EXPECT_EQ(Coefficients(node, 13, 13)[1], 4);
    }
}

}  // namespace
