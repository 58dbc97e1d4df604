// The first node where a dielectric block's formula fails, as the
// designer's check finds it before a task is run, against a walk that
// evaluates every node the kernel's fill takes, in its order, with the
// kernel's own text evaluator: the same node, the same text, on seeded
// random formulas with their faults at a node, between nodes, at the
// fill's last node or nowhere, on grids small enough for one thread and
// large enough for many.
#include "umxexpression.h"
#include "umxexpressionfault.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"
#include "umxsetupstop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A domain of `width` x `height` mm at DELTA 1 mm, in metres as the reader
// holds it.
CUmxQZH_IndanParam Grid(double width, double height)
{
    CUmxQZH_IndanParam param;
    param.SetStepValues(0.001, 1e9, 0, 1e-9, 0, width * 0.001, 0, height * 0.001);
    CUmxLibError status;
    param.Check(status);
    EXPECT_FALSE(status.IsError()) << status.GetError();
    return param;
}

struct Fault
{
    bool failed = false;
    std::string error;
    double x = 0;
    double y = 0;
};

// Every node of the block's box in the fill's order, column by column; the
// shape test as the fill makes it; the expression evaluated from its text
// at each node the fill takes (a constant only at the first), the
// variables carried from node to node.
Fault EveryNode(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, int shape)
{
    Fault fault;
    umxshape::sShapeBox box;
    const double x0 = block.GetX0();
    const double y0 = block.GetY0();
    if (umxshape::ComputeShapeBox(shape, block, param, x0, y0, box) != umxshape::BOX_OK)
        return fault;
    const std::string field = block.GetMaterial();
    const std::string expression = field.substr(umxshape::ExpressionStart(field));
    const bool constant = umxshape::ExpressionKind(expression.c_str()) == umxshape::EXPRESSION_CONSTANT;
    std::vector<char> scratch(expression.size() + 1);
    sVariableContext context;
    InitVariableContext(&context);
    for (long i = 0; i < box.nx && !fault.failed; ++i) {
        const double testX = umxshape::BoxColumnX(box, param, i, x0);
        for (long j = 0; j < box.ny; ++j) {
            const double testY = umxshape::BoxRowY(box, param, j, y0);
            const bool inside = shape == 0 ? true
                              : shape == 1
                                  ? umxshape::InRingSector(testX, testY, box.rMin2, box.rMax2, box.fiMin, box.fiMax)
                                  : umxshape::InPolygonFan(box.px, box.py, box.count, testX, testY);
            if (!inside || !umxshape::IsGridNode(param, (box.r0 + j) * umxshape::ColumnsOf(param) + box.c0 + i))
                continue;
            const double x = umxshape::ColumnOffset(param, box.c0 + i, x0);
            const double y = umxshape::RowOffset(param, box.r0 + j, y0);
            double value = 0;
            if (umxshape::EvalAtOffset(expression.c_str(), param, scratch.data(), expression.size(), &value, x, y)
                != 0) {
                fault = {true, ExpressionErrorText(), (x0 + x) / param.GetLongUnit(), (y0 + y) / param.GetLongUnit()};
                break;
            }
            if (constant) {
                ClearVariableContext();
                return fault;
            }
        }
    }
    ClearVariableContext();
    return fault;
}

class ExpressionFault : public ::testing::Test
{
protected:
    void SetUp() override { SetAngleUnit(0); }
    void TearDown() override { SetAngleUnit(0); }

    // The block of `text` ("RECT_STAT <formula>; ...") linked at (x0, y0) mm.
    static CUmxQZH_BlockList Block(const std::string &text, const CUmxQZH_IndanParam &param, double x0, double y0)
    {
        CUmxQZH_BlockList chain;
        CUmxLibError status;
        chain.AddBlock(("BLOCK 1;\n" + text + "\n").c_str(), status, &param);
        chain.Link(1, x0 * 0.001, y0 * 0.001, status);
        EXPECT_FALSE(status.IsError()) << status.GetError();
        return chain;
    }

    // The search's answer, which must be the walk's; returned for more.
    static umxsetup::sExpressionFault ExpectSameAsEveryNode(const std::string &text, const CUmxQZH_IndanParam &param,
                                                            double x0, double y0, int shape = 0)
    {
        SCOPED_TRACE(text);
        const CUmxQZH_BlockList chain = Block(text, param, x0, y0);
        const CUmxQZH_BlockList &block = *chain.Find(1);
        const Fault walked = EveryNode(block, param, shape);
        const umxsetup::sExpressionFault found = umxsetup::FirstExpressionFault(block, param);
        EXPECT_FALSE(found.stopped);
        EXPECT_EQ(found.failed, walked.failed);
        EXPECT_EQ(found.error, walked.error);
        EXPECT_EQ(found.x, walked.x);
        EXPECT_EQ(found.y, walked.y);
        return found;
    }
};

std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// x and y as the block's formula sees them at column i, row j of the grid.
double NodeX(const CUmxQZH_IndanParam &param, long column, double x0)
{
    return umxshape::PointVariable(param, umxshape::ColumnOffset(param, column, x0 * 0.001));
}
double NodeY(const CUmxQZH_IndanParam &param, long row, double y0)
{
    return umxshape::PointVariable(param, umxshape::RowOffset(param, row, y0 * 0.001));
}

// The grid box of the block of `text`.
umxshape::sShapeBox BoxOf(const CUmxQZH_BlockList &chain, const CUmxQZH_IndanParam &param, int shape)
{
    const CUmxQZH_BlockList &block = *chain.Find(1);
    umxshape::sShapeBox box;
    EXPECT_EQ(umxshape::ComputeShapeBox(shape, block, param, block.GetX0(), block.GetY0(), box), umxshape::BOX_OK);
    return box;
}

// Formulas whose faults lie at a chosen point (X, Y) relative to the link
// point: a pole, a line or a region of domain errors, an overflow; or none.
class FormulaMaker
{
public:
    explicit FormulaMaker(unsigned seed) : m_Random(seed) {}

    // A formula over the box, its fault placed at a random node, between
    // nodes, at the fill's last node, or far outside the block.
    std::string Formula(const CUmxQZH_IndanParam &param, const umxshape::sShapeBox &box, double x0, double y0)
    {
        long column = box.c0 + Pick(0, static_cast<int>(box.nx) - 1);
        long row = box.r0 + Pick(0, static_cast<int>(box.ny) - 1);
        const int where = Pick(0, 3);
        if (where == 2) {
            column = box.c0 + box.nx - 1;
            row = box.r0 + box.ny - 1;
        }
        double X = NodeX(param, column, x0);
        double Y = NodeY(param, row, y0);
        if (where == 1) {
            X += 0.5;
            Y += 0.5;
        } else if (where == 3) {
            X = Y = -1e4;
        }
        const std::string dx = "(x-" + Number(X) + ")";
        const std::string dy = "(y-" + Number(Y) + ")";
        const std::string width = Number(1 + Pick(0, 40));
        switch (Pick(0, 13)) {
        case 0:
            return "2+1/(" + dx + "^2+" + dy + "^2)";
        case 1:
            return "1+1/" + dx;
        case 2:
            return "log(abs" + dy + ")";
        case 3:
            return "sqrt(" + Number(X) + "-x)+y";
        case 4:
            return "asin(" + dy + "/" + width + ")";
        case 5:
            return "(" + Number(X) + "-x)^1.5+2";
        case 6:
            return "1/sin(" + dx + "*" + Number(Pick(1, 7)) + ")";
        case 7:
            return "exp(" + dx + "*" + Number(5 + Pick(0, 60)) + ")";
        case 8:
            return "2+sin(x*" + Number(Pick(1, 30)) + ")*cos(y/" + width + ")";
        case 9:
            return "sqrt(" + dx + "^2+" + dy + "^2-1e-300)";
        case 10:
            return "3+1/(r-" + Number(std::sqrt(X * X + Y * Y)) + ")";
        case 11:
            return "1/(f*" + width + ")+log(r)";
        case 12:
            return "sqrt(1-(" + dx + "/" + width + ")^2-(y/" + Number(2 + Pick(0, 60)) + ")^2)";
        default:
            return "10^(" + dx + "/" + width + ")*tan(y*" + Number(Pick(1, 3)) + ")";
        }
    }

private:
    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }

    std::mt19937 m_Random;
};

TEST_F(ExpressionFault, RandomFormulasFailFirstWhereEveryNodeFailsFirstOnOneThreadAndOnMany)
{
    struct Case
    {
        double width, height;  // the domain, mm
        const char *shape;     // its numbers after the formula, mm
        int kind;
        int formulas;
    };
    // Rectangles of a few hundred nodes, a ring sector and a polygon of as
    // many; then about 90,000 nodes, which the search shares out.
    const Case cases[] = {
        {50, 30, " -12; 12; -7; 7;", 0, 40},
        // Right of its link point: f turns over on the row of y = 0.
        {50, 30, " 3; 20; -7; 7;", 0, 20},
        {50, 30, " 2; 11; 0.3; 5.9;", 1, 20},
        {50, 30, "\nL -10; -8;\nL 12; -5;\nL 9; 9;\nL -6; 6;", 2, 20},
        {400, 250, " -190; 190; -120; 120;", 0, 6},
    };
    const char *const keywords[] = {"RECT_STAT ", "CIRCLE_STAT ", "POLYGON_STAT "};
    for (const Case &grid : cases) {
        const CUmxQZH_IndanParam param = Grid(grid.width, grid.height);
        const double x0 = grid.width / 2;
        const double y0 = grid.height / 2;
        const std::string shape = grid.shape;
        const umxshape::sShapeBox box = BoxOf(Block(keywords[grid.kind] + std::string("1;") + shape, param, x0, y0),
                                              param, grid.kind);
        for (const unsigned seed : {11u, 12u, 13u}) {
            FormulaMaker maker(seed);
            int failed = 0;
            for (int n = 0; n < grid.formulas; ++n) {
                const std::string text = keywords[grid.kind] + maker.Formula(param, box, x0, y0) + ";" + shape;
                failed += ExpectSameAsEveryNode(text, param, x0, y0, grid.kind).failed ? 1 : 0;
            }
            // Both answers are reached.
            EXPECT_GT(failed, 0) << "seed " << seed;
            EXPECT_LT(failed, grid.formulas) << "seed " << seed;
        }
    }
}

// Faults at the edges of what a range of x and y can tell: a pole exactly
// at a node and at the fill's last node, one between nodes, a root of a
// tiny negative number at one node, and formulas whose value is no function
// of x and y alone (a count carried from node to node, a control statement),
// which must be evaluated at every node. x and y run from -12 to 12 and
// from -7 to 7 over the block.
TEST_F(ExpressionFault, FaultsAtTheEdgesAreFoundWhereEveryNodeFindsThem)
{
    const CUmxQZH_IndanParam param = Grid(50, 30);
    const double x0 = 25;
    const double y0 = 15;
    const CUmxQZH_BlockList chain = Block("RECT_STAT 1; -12; 12; -7; 7;", param, x0, y0);
    const double linkX = chain.Find(1)->GetX0();
    const double linkY = chain.Find(1)->GetY0();
    const umxshape::sShapeBox box = BoxOf(chain, param, 0);
    ASSERT_EQ(box.nx, 25);
    ASSERT_EQ(box.ny, 15);
    const std::string X = Number(NodeX(param, box.c0 + 17, x0));
    const std::string Y = Number(NodeY(param, box.r0 + 4, y0));
    const std::string lastX = Number(NodeX(param, box.c0 + box.nx - 1, x0));
    const std::string lastY = Number(NodeY(param, box.r0 + box.ny - 1, y0));
    struct Row
    {
        std::string formula;
        const char *error;  // nullptr: no fault
        long column;        // of the box, where the fault is
        long row;
    } rows[] = {
        {"2+1/((x-" + X + ")^2+(y-" + Y + ")^2)", "division by zero in x/y", 17, 4},
        {"2+1/((x-" + lastX + ")^2+(y-" + lastY + ")^2)", "division by zero in x/y", 24, 14},
        {"2+1/((x-" + X + "-0.5)^2+(y-" + Y + ")^2)", nullptr, 0, 0},
        {"sqrt((x-" + X + ")^2+(y-" + Y + ")^2-1e-300)", "argument SQRT < 0 (bad)", 17, 4},
        {"sqrt(abs(x-" + lastX + ")-1e-15)", "argument SQRT < 0 (bad)", 24, 0},
        // The 200th node of the fill, column 13, row 4.
        {"{n=n+1;1/(n-200)}", "division by zero in x/y", 13, 4},
        {"{if(x-" + X + "){return(1/(y-" + Y + "))};2}", "abnormal function", 17, 4},
    };
    SetVariable("n", 0);
    for (const Row &row : rows) {
        const umxsetup::sExpressionFault found =
            ExpectSameAsEveryNode("RECT_STAT " + row.formula + "; -12; 12; -7; 7;", param, x0, y0);
        ASSERT_EQ(found.failed, row.error != nullptr) << row.formula;
        if (!row.error)
            continue;
        EXPECT_EQ(found.error, row.error) << row.formula;
        EXPECT_EQ(found.x, (linkX + umxshape::ColumnOffset(param, box.c0 + row.column, linkX)) / param.GetLongUnit())
            << row.formula;
        EXPECT_EQ(found.y, (linkY + umxshape::RowOffset(param, box.r0 + row.row, linkY)) / param.GetLongUnit())
            << row.formula;
    }
}

// x*x-x*x is 0 at every node but reaches below 0 over any range of more
// than one column: no part of a large block can be shown, and the parts
// walked whole must still give the first fault, a pole along one row.
TEST_F(ExpressionFault, RangesThatNeverNarrowStillLeadToTheFirstFault)
{
    const CUmxQZH_IndanParam param = Grid(400, 250);
    const double x0 = 200;
    const double y0 = 125;
    const std::string shape = "; -190; 190; -120; 120;";
    const umxshape::sShapeBox box = BoxOf(Block("RECT_STAT 1" + shape, param, x0, y0), param, 0);
    const std::string Y = Number(NodeY(param, box.r0 + 150, y0));
    for (const std::string &formula : {std::string("1+sqrt(x*x-x*x)"), "1+sqrt(x*x-x*x)+1/(y-" + Y + ")"})
        ExpectSameAsEveryNode("RECT_STAT " + formula + shape, param, x0, y0);
}

// A stop asked for ends the search without an answer, not with a wrong
// one, on a block it shares out among threads, with a fault left to find
// at the block's last node.
TEST_F(ExpressionFault, AStopEndsTheSearchWithoutAnAnswerInsteadOfAWrongOne)
{
    const CUmxQZH_IndanParam param = Grid(400, 250);
    const double x0 = 200;
    const double y0 = 125;
    const umxshape::sShapeBox box = BoxOf(Block("RECT_STAT 1; -190; 190; -120; 120;", param, x0, y0), param, 0);
    const std::string lastX = Number(NodeX(param, box.c0 + box.nx - 1, x0));
    const std::string lastY = Number(NodeY(param, box.r0 + box.ny - 1, y0));
    const std::string pole = "1/((x-" + lastX + ")^2+(y-" + lastY + ")^2)";
    // A range search, a walk of every node on many threads, and one on one.
    const std::pair<std::string, const char *> rows[] = {
        {"2+" + pole, "division by zero in x/y"},
        {"if(x+1000){return(2+" + pole + ")}", "abnormal function"},
        {"{a=x;2+" + pole + "}", "division by zero in x/y"},
    };
    for (const auto &[formula, error] : rows) {
        const CUmxQZH_BlockList chain = Block("RECT_STAT " + formula + "; -190; 190; -120; 120;", param, x0, y0);
        const CUmxQZH_BlockList &block = *chain.Find(1);
        std::atomic<bool> stop{true};
        umxsetup::sExpressionFault found;
        {
            const umxsetup::CStopScope scope(&stop);
            found = umxsetup::FirstExpressionFault(block, param);
        }
        EXPECT_TRUE(found.stopped) << formula;
        EXPECT_FALSE(found.failed) << formula;
        // Unstopped, the same search finds the fault.
        stop = false;
        const umxsetup::CStopScope scope(&stop);
        found = umxsetup::FirstExpressionFault(block, param);
        EXPECT_FALSE(found.stopped) << formula;
        EXPECT_TRUE(found.failed) << formula;
        EXPECT_EQ(found.error, error) << formula;
    }
}

// The designer's Check reads its task in a context of its own, where the
// task's angle unit lives while the process-wide one stays in degrees: the
// threads that share out a large block must evaluate in the caller's unit.
// sqrt(c-sin(x/100)) first fails at x = 100 asin(c) mm in radians, and in
// degrees nowhere or at the first node; each c puts that node in another
// thread's part.
TEST_F(ExpressionFault, HelperThreadsEvaluateInTheCallersAngleUnit)
{
    const CUmxQZH_IndanParam param = Grid(400, 250);
    SetAngleUnit(0);  // a reader makes it radians
    for (const char *c : {"-0.6", "-0.3", "0.2", "0.5", "0.7", "0.9"}) {
        sVariableContext own;
        InitStartVariableContext(&own);
        SetAngleUnit(1);
        const umxsetup::sExpressionFault found = ExpectSameAsEveryNode(
            std::string("RECT_STAT sqrt(") + c + "-sin(x/100)); -190; 190; -120; 120;", param, 200, 125);
        ClearVariableContext();
        EXPECT_TRUE(found.failed) << c;
        EXPECT_EQ(IsAngleUnitRadians(), 0) << "the process-wide unit is left alone";
    }
}

}  // namespace
