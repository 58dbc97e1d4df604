/*
 * Checks the formula engine stage by stage: parseFormula compiles a text into a flat node list,
 * evaluate and evaluateAt turn that list into a flag and a value, and scaleFormulaVariables
 * rewrites a text before it is parsed. Bad syntax shows in Formula::ok, while a numeric failure
 * shows only in the flag of the evaluated pair, so the two are tested apart. Variables come either
 * from a name table or from the coordinate slots, and both routes are held to the same value.
 */
#include "formula.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// angleUnit 0 means radians and 1 degrees: sin(90) is expected to be 1 with unit 1, but
// std::sin(90.0) with unit 0.
struct ValueCase
{
    const char *text;
    int angleUnit;
    double expected;
};

// Precedence, associativity, signs, number forms, white space and angle units.
TEST(FormulaEngine, ConstantsEvaluateWithTheRightPrecedenceAndSigns)
{
    // In the white space row the literal is split after \xa0 because a hex escape takes as many
    // hex digits as follow and would swallow the 2.
    const ValueCase cases[] = {
        {"2^3^2", 0, 512.0},            // power is right-associative
        {"-2^2", 0, -4.0},              // power binds tighter than a leading minus
        {"2^-1", 0, 0.5},               // signed exponent
        {"2*-3", 0, -6.0},
        {"--3", 0, 3.0},
        {"+5", 0, 5.0},
        {"1-2-3", 0, -4.0},             // left-associative difference
        {"8/4/2", 0, 1.0},              // left-associative quotient
        {"2+3*4", 0, 14.0},
        {"(2+3)*4", 0, 20.0},
        {"2*3^2", 0, 18.0},
        {"-(2)^2", 0, -4.0},
        {"1 2", 0, 12.0},               // blanks vanish before parsing
        {"si n(0)+1", 0, 1.0},
        {"\t1\r\n+\xc2\xa0" "2\v", 0, 3.0}, // tab, CR LF, no-break space, vertical tab
        {".5", 0, 0.5},
        {"5.", 0, 5.0},
        {"1e3", 0, 1000.0},
        {"2.5E-1", 0, 0.25},
        {"1e+2", 0, 100.0},
        {"abs(-3)", 0, 3.0},
        {"1/(1/0)", 0, 0.0},            // only the final result is checked
        {"log10(1000)", 0, 3.0},
        {"exp(0)+log(1)", 0, 1.0},
        {"sqrt(16)", 0, 4.0},
        {"cosh(0)+sinh(0)+tanh(0)", 0, 1.0},
        {"sin(90)", 1, 1.0},
        {"cos(180)", 1, -1.0},
        {"atan(1)", 1, 45.0},
        {"asin(1)", 1, 90.0},
        {"acos(-1)", 1, 180.0},
        {"atan(1)", 0, kPi / 4},
        {"sin(90)", 0, std::sin(90.0)},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.text);
        const tpl::Formula f = tpl::parseFormula(QString::fromUtf8(c.text), c.angleUnit);
        ASSERT_TRUE(f.ok);
        const auto [ok, value] = f.evaluate({});
        ASSERT_TRUE(ok);
        // The bound is relative for large values and absolute below 1: 1000 may be off by 1e-9,
        // 0.25 by 1e-12.
        EXPECT_NEAR(value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
        const auto constant = tpl::evaluateConstant(QString::fromUtf8(c.text), c.angleUnit);
        EXPECT_TRUE(constant.first);
        // Compared exactly: the one-call form has to agree with parse plus evaluate to the last
        // bit.
        EXPECT_EQ(constant.second, value);
    }
}

TEST(FormulaEngine, MalformedTextsDoNotCompile)
{
    // With blanks gone, "a b(1)" turns into a call of the unknown function ab and fails as foo(1)
    // does. An empty or blank text counts as malformed, not as zero.
    const char *const texts[] = {
        "", "   ", "\t\n",
        "1e", "2e+", "1.2.3", ".", "..",
        "2x",                   // no implicit multiplication
        "x+", "(1+2", "1+2)", ")", "(", "()", "*2", "2**3", "2^", "-",
        "SIN(x)",               // function names are lower case only
        "foo(1)", "sin(1", "sin()", "sin(1,2)", "1,2", "a b(1)", "x y(1)",
        "2$3", "=1", "1;",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const tpl::Formula f = tpl::parseFormula(QString::fromUtf8(text), 0);
        EXPECT_FALSE(f.ok);
        // A refused text must leave no half-built tree: nodes and names are empty, and the root
        // and slots hold -1, the mark for absent.
        EXPECT_TRUE(f.nodes.isEmpty());
        EXPECT_TRUE(f.names.isEmpty());
        EXPECT_EQ(f.root, -1);
        EXPECT_EQ(f.xSlot, -1);
        EXPECT_FALSE(f.otherNames);
        EXPECT_FALSE(f.evaluate({}).first);
        // Fails although both coordinates are supplied, so a caller that skips the ok check still
        // gets no value.
        EXPECT_FALSE(f.evaluateAt(1, 1).first);
        EXPECT_FALSE(tpl::evaluateConstant(QString::fromUtf8(text), 0).first);
    }
}

TEST(FormulaEngine, NonFiniteResultsAreFailuresNotValues)
{
    // The syntax is fine in these rows. 1e400 overflows a double to infinity and sqrt(-1) gives
    // NaN, and either one makes the evaluation fail.
    const char *const texts[] = {
        "log(0)", "1/0", "0/0", "exp(1000)", "sqrt(-1)", "-1/0", "asin(2)", "1e400",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const tpl::Formula f = tpl::parseFormula(QString::fromUtf8(text), 0);
        EXPECT_TRUE(f.ok);
        EXPECT_FALSE(f.evaluate({}).first);
        EXPECT_FALSE(tpl::evaluateConstant(QString::fromUtf8(text), 0).first);
    }
}

QString repeated(const QString &piece, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

// Hostile depth must be refused at compile time, not crash the parser or
// the evaluator; the limits themselves must still be reachable.
TEST(FormulaEngine, NestingAndTreeHeightLimitsHoldExactlyAtTheirBounds)
{
    struct DepthCase
    {
        QString text;
        bool compiles;
        double value;
    };
    // Brackets, signs and right-associative powers nest one level per piece, so 999 pass and 1000
    // fail. Sums and products grow to the left instead: 3999 additions above the first 1 make a
    // tree 4000 levels high, the last height accepted, with the value 4000. The odd run of 999
    // minus signs leaves -1.
    const DepthCase cases[] = {
        {repeated("(", 999) + "1" + repeated(")", 999), true, 1.0},
        {repeated("(", 1000) + "1" + repeated(")", 1000), false, 0.0},
        {repeated("-", 999) + "1", true, -1.0},
        {repeated("-", 1000) + "1", false, 0.0},
        {repeated("1^", 999) + "1", true, 1.0},
        {repeated("1^", 1000) + "1", false, 0.0},
        {"1" + repeated("+1", 3999), true, 4000.0},
        {"1" + repeated("+1", 4000), false, 0.0},
        {"1" + repeated("*1", 4000), false, 0.0},
        {repeated("sin(", 1000) + "0" + repeated(")", 1000), false, 0.0},
        {repeated("(", 100000) + "1", false, 0.0},
    };
    for (const DepthCase &c : cases) {
        // Only 40 characters go into the trace, since the longest text has 100001; the length
        // tells similar rows apart.
        SCOPED_TRACE(c.text.left(40).toStdString() + "... length " + std::to_string(c.text.size()));
        const tpl::Formula f = tpl::parseFormula(c.text, 0);
        ASSERT_EQ(f.ok, c.compiles);
        if (c.compiles) {
            const auto [ok, value] = f.evaluate({});
            EXPECT_TRUE(ok);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(FormulaEngine, ChildrenPrecedeTheirParentsAndRootIsTheTop)
{
    const tpl::Formula f = tpl::parseFormula("x*(y+2)-sin(r)^2", 0);
    ASSERT_TRUE(f.ok);
    // Children stand before their parents, so one forward pass over the nodes finds its operands
    // ready, and the top node, here the minus, comes last.
    ASSERT_EQ(f.root, f.nodes.size() - 1);
    for (int i = 0; i < f.nodes.size(); ++i) {
        const tpl::FormulaNode &n = f.nodes.at(i);
        if (n.left != tpl::FormulaNode::kNone) {
            EXPECT_LT(int(n.left), i);
        }
        if (n.right != tpl::FormulaNode::kNone) {
            EXPECT_LT(int(n.right), i);
        }
        if (n.kind == tpl::FormulaNode::Constant || n.kind == tpl::FormulaNode::Variable) {
            EXPECT_EQ(n.left, tpl::FormulaNode::kNone);
            EXPECT_EQ(n.right, tpl::FormulaNode::kNone);
        }
    }
    // Names keep the order of first appearance and a slot is an index into that list. f does not
    // occur, so its slot is -1.
    EXPECT_EQ(f.names, QStringList({"x", "y", "r"}));
    EXPECT_EQ(f.xSlot, 0);
    EXPECT_EQ(f.ySlot, 1);
    EXPECT_EQ(f.rSlot, 2);
    EXPECT_EQ(f.fSlot, -1);
    EXPECT_FALSE(f.otherNames);
}

TEST(FormulaEngine, PointVariablesFollowTheAngleUnit)
{
    struct PointCase
    {
        const char *text;
        int angleUnit;
        double x, y;
        double expected;
    };
    // r is the distance from the origin, 5 for (3, 4), and f the polar angle: (0, 1) gives pi/2 in
    // radians and 90 in degrees.
    const PointCase cases[] = {
        {"x+y", 0, 3, 4, 7.0},
        {"r", 0, 3, 4, 5.0},
        {"f", 0, 0, 1, kPi / 2},
        {"f", 1, 0, 1, 90.0},
        {"f", 1, -1, 0, 180.0},
        {"x*x-y", 0, -2, 1, 3.0},
        {"2+3", 0, 7, 7, 5.0},          // no variables at all
        {"y/x", 0, 2, 1, 0.5},
    };
    for (const PointCase &c : cases) {
        SCOPED_TRACE(c.text);
        const tpl::Formula f = tpl::parseFormula(c.text, c.angleUnit);
        ASSERT_TRUE(f.ok);
        const auto [ok, value] = f.evaluateAt(c.x, c.y);
        ASSERT_TRUE(ok);
        EXPECT_NEAR(value, c.expected, 1e-12);
        // The table route gives the same value as the slot route.
        const auto viaTable = f.evaluate(tpl::pointVariables(c.angleUnit, c.x, c.y));
        ASSERT_TRUE(viaTable.first);
        EXPECT_EQ(viaTable.second, value);
    }
    EXPECT_FALSE(tpl::parseFormula("x/y", 0).evaluateAt(1, 0).first);
}

TEST(FormulaEngine, NamesOtherThanCoordinatesNeedATable)
{
    const tpl::Formula f = tpl::parseFormula("x*t+t", 0);
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(f.otherNames);
    EXPECT_FALSE(f.evaluateAt(1, 2).first);
    // 2*3 + 3 = 9. When t is missing from the table, the evaluation fails instead of taking t as
    // zero.
    const auto [ok, value] = f.evaluate({{"x", 2.0}, {"t", 3.0}});
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 9.0);
    EXPECT_FALSE(f.evaluate({{"x", 2.0}}).first);
    EXPECT_FALSE(f.evaluate({}).first);
    EXPECT_EQ(f.unknownNames(tpl::pointVariables(0, 0, 0)), QStringList({"t"}));
    // A text that does not compile has no names, so nothing is reported as unknown even against an
    // empty table.
    EXPECT_TRUE(tpl::parseFormula("1+", 0).unknownNames({}).isEmpty());

    // A function name without a call is a plain variable; names are case-sensitive.
    const tpl::Formula sin = tpl::parseFormula("sin+X", 0);
    ASSERT_TRUE(sin.ok);
    EXPECT_TRUE(sin.otherNames);
    EXPECT_EQ(sin.names, QStringList({"sin", "X"}));
    EXPECT_EQ(sin.xSlot, -1);
    // The table also holds x = 100, which must not be taken for X: the sum is 1.5 + 2 = 3.5, not
    // 101.5.
    const auto sum = sin.evaluate({{"sin", 1.5}, {"X", 2.0}, {"x", 100.0}});
    EXPECT_TRUE(sum.first);
    EXPECT_EQ(sum.second, 3.5);

    // Unicode letters and underscores make names.
    const tpl::Formula uni = tpl::parseFormula(QString::fromUtf8("_a1+\xce\xb5\xd0\xb4"), 0);
    ASSERT_TRUE(uni.ok);
    EXPECT_EQ(uni.names, QStringList({"_a1", QString::fromUtf8("\xce\xb5\xd0\xb4")}));
    EXPECT_FALSE(tpl::evaluateConstant("x", 0).first);
}

TEST(FormulaEngine, ScalingRewritesOnlyTheCoordinateNames)
{
    struct ScaleCase
    {
        const char *text;
        double scale;
        const char *expected;
    };
    // The factor is printed with 17 significant digits so that it parses back to the same double.
    // The brackets make r^2 the square of the scaled r; without them only the factor would be
    // squared. f stays as it is, since an angle does not change with scale.
    const ScaleCase cases[] = {
        {"x*x+r^2", 0.1,
         "(x*0.10000000000000001)*(x*0.10000000000000001)+(r*0.10000000000000001)^2"},
        {"xx+f+1e5", 10.0, "xx+f+1e5"},
        {"sin(y)", 2.0, "sin((y*2))"},
        {"2.5e-3*x", 1000.0, "2.5e-3*(x*1000)"},
        {"1.2.3e+4x", 2.0, "1.2.3e+4(x*2)"},       // nothing is checked
        {"2e-x", 2.0, "2e-(x*2)"},                 // incomplete exponent: e is a name
        {".5x", 3.0, ".5(x*3)"},
        {"_x+x_+x1", 2.0, "_x+x_+x1"},
        {"x y", 4.8, "(x*4.7999999999999998) (y*4.7999999999999998)"},
        {"x", 1.0, "x"},
        {"", 2.0, ""},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tpl::scaleFormulaVariables(QString::fromUtf8(c.text), c.scale),
                  QString::fromUtf8(c.expected));
    }
    // The rewritten formula gives the value of the original at scaled coordinates.
    const tpl::Formula scaled = tpl::parseFormula(tpl::scaleFormulaVariables("x*x+r^2-y", 0.1), 0);
    const tpl::Formula plain = tpl::parseFormula("x*x+r^2-y", 0);
    // Scaled by 0.1, (30, 40) acts as (3, 4), so both sides come to 9 + 25 - 4 = 30.
    EXPECT_NEAR(scaled.evaluateAt(30, 40).second, plain.evaluateAt(3, 4).second, 1e-12);
}

TEST(FormulaEngine, EqualsLatin1IsExactAndCaseSensitive)
{
    EXPECT_TRUE(equalsLatin1("abc", "abc"));
    EXPECT_FALSE(equalsLatin1("Abc", "abc"));
    EXPECT_FALSE(equalsLatin1("ab", "abc"));
    EXPECT_FALSE(equalsLatin1("abcd", "abc"));
    EXPECT_TRUE(equalsLatin1(QString(), ""));
    EXPECT_FALSE(equalsLatin1("x", nullptr));
    // The two UTF-8 bytes decode to the one character U+00E9, which Latin-1 holds as the single
    // byte e9.
    EXPECT_TRUE(equalsLatin1(QString::fromUtf8("caf\xc3\xa9"), "caf\xe9"));
}

} // namespace
