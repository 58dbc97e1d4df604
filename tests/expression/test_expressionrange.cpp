// Whether a formula can fail anywhere while x and y stay in ranges: a range
// said never to fail must hold no point where the text evaluator fails,
// ends, corners and zeros included, on seeded random formulas built around
// their domain errors; and a table of the bounds a search needs to be of
// use, and of those it must refuse.
#include "umxcompiledexpression.h"
#include "umxexpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using umxexpr::sValueRange;

// The interpreter's code at one point, in a context where every variable
// but x and y is 0.
int CodeAt(const std::string &text, double x, double y)
{
    sVariableContext context;
    InitVariableContext(&context);
    for (double &variable : context.dVariables)
        variable = 0;
    SetVariable("x", x);
    SetVariable("y", y);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    double value = 0;
    const int code = EvaluateExpression(buffer.data(), &value);
    ClearVariableContext();
    return code;
}

bool CannotFail(const std::string &text, sValueRange x, sValueRange y)
{
    sValueRange ranges[256] = {};
    ranges[static_cast<unsigned char>('x')] = x;
    ranges[static_cast<unsigned char>('y')] = y;
    return CUmxCompiledExpression(text.c_str()).CannotFail(ranges);
}

// Points of a range: its ends, its middle, whole numbers and zero inside
// it, points just inside its ends, and random ones.
std::vector<double> PointsOf(sValueRange range, std::mt19937 &random)
{
    std::vector<double> points = {range.lo, range.hi, range.lo + (range.hi - range.lo) / 2,
                                  std::nextafter(range.lo, range.hi), std::nextafter(range.hi, range.lo)};
    if (range.lo <= 0 && range.hi >= 0)
        points.push_back(0);
    for (double k = std::ceil(range.lo); k <= range.hi && points.size() < 40; k += 1)
        points.push_back(k);
    std::uniform_real_distribution<double> inside(range.lo, range.hi);
    for (int k = 0; k < 12; ++k)
        points.push_back(inside(random));
    return points;
}

class ExpressionRange : public ::testing::Test
{
protected:
    void SetUp() override { SetAngleUnit(0); }
    void TearDown() override { SetAngleUnit(0); }
};

// Formulas of x and y whose pieces fail near their values: poles, roots
// and logarithms of differences, inverse sines near 1, powers of negative
// bases, overflows of exp and of products.
class FormulaMaker
{
public:
    explicit FormulaMaker(unsigned seed) : m_Random(seed) {}

    std::string Term(int depth)
    {
        if (depth <= 0 || Chance(0.25))
            return Leaf();
        static const char *const kFunctions[] = {"abs(", "exp(", "log(", "sin(", "cos(", "tan(", "sqrt(",
                                                 "sinh(", "cosh(", "tanh(", "asin(", "acos(", "atan(", "log10("};
        switch (Pick(0, 6)) {
        case 0:
        case 1:
            return kFunctions[Pick(0, 13)] + Term(depth - 1) + ")";
        case 2:
            return "(" + Term(depth - 1) + "-" + Number() + ")";
        case 3:
            return "(" + Term(depth - 1) + ")^" + (Chance(0.5) ? std::to_string(Pick(-3, 4)) : Number());
        default: {
            static const char kOperators[] = "+-*/^";
            return "(" + Term(depth - 1) + kOperators[Pick(0, 4)] + Term(depth - 1) + ")";
        }
        }
    }

    sValueRange Range()
    {
        static const double kWidths[] = {0, 1e-9, 0.01, 0.5, 2, 30, 400};
        const double lo = Chance(0.3) ? Pick(-3, 3) : std::uniform_real_distribution<double>(-50, 50)(m_Random);
        return {lo, lo + kWidths[Pick(0, 6)]};
    }

private:
    std::string Leaf()
    {
        switch (Pick(0, 3)) {
        case 0:
            return "x";
        case 1:
            return "y";
        case 2:
            return Number();
        default:
            return Chance(0.5) ? "(x-" + Number() + ")" : "(y*" + Number() + ")";
        }
    }

    std::string Number()
    {
        static const char *const kNumbers[] = {"0", "1", "2", "0.5", "3", "90", "180", "700", "710", "1e-300",
                                               "1e300", "65536", "1.5", "7", "10"};
        return kNumbers[Pick(0, 14)];
    }

    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_Random) < p; }

    std::mt19937 m_Random;
};

TEST_F(ExpressionRange, NoPointOfARangeSaidNeverToFailFailsInDegreesOrRadians)
{
    for (const int radians : {0, 1}) {
        SetAngleUnit(radians);
        std::mt19937 points(5);
        int proven = 0;
        int total = 0;
        for (const unsigned seed : {1u, 2u, 3u, 4u}) {
            FormulaMaker maker(seed);
            for (int n = 0; n < 600; ++n) {
                const std::string text = maker.Term(1 + n % 4);
                const sValueRange x = maker.Range();
                const sValueRange y = maker.Range();
                ++total;
                if (!CannotFail(text, x, y))
                    continue;
                ++proven;
                for (const double px : PointsOf(x, points)) {
                    for (const double py : PointsOf(y, points))
                        ASSERT_EQ(CodeAt(text, px, py), 0) << text << " at x = " << px << ", y = " << py;
                }
            }
        }
        // The bound proves something, and not everything.
        EXPECT_GT(proven, total / 10);
        EXPECT_LT(proven, total * 9 / 10);
    }
}

// What a search over a block needs shown, and what it must refuse: a fault
// inside the range, an overflow, a text whose value is not its formula's
// alone.
TEST_F(ExpressionRange, ShowsWhatAFormulaCannotDoAndRefusesWhatItMay)
{
    const struct Row
    {
        const char *text;
        sValueRange x, y;
        bool cannotFail;
    } rows[] = {
        {"1+sin(x/50)*cos(y/70)", {-500, 500}, {-500, 500}, true},
        {"2+1/((x-37.3)^2+(y-52.1)^2)", {0, 30}, {0, 100}, true},
        {"2+1/((x-37.3)^2+(y-52.1)^2)", {30, 40}, {50, 60}, false},
        {"1/x", {-1, 1}, {0, 0}, false},
        {"1/x", {0.5, 1}, {0, 0}, true},
        {"sqrt(x)", {0, 4}, {0, 0}, true},
        {"sqrt(x)", {-1e-300, 4}, {0, 0}, false},
        {"x^2+y^3", {-3, 3}, {-2, 2}, true},
        {"x^0.5", {-1, 1}, {0, 0}, false},
        {"x^y", {-1, 1}, {2, 3}, false},
        {"x^-1", {0, 1}, {0, 0}, false},
        {"log(x*x)", {-1, 1}, {0, 0}, false},
        {"exp(x)", {0, 709}, {0, 0}, true},
        {"exp(x)", {0, 710}, {0, 0}, false},
        {"2^x", {0, 1000}, {0, 0}, true},
        {"2^x", {0, 1100}, {0, 0}, false},
        {"tan(x)", {80, 89.9}, {0, 0}, true},
        {"tan(x)", {80, 100}, {0, 0}, false},
        {"asin(x/10)", {-10, 10}, {0, 0}, true},
        {"asin(x/10)", {-10, 10.001}, {0, 0}, false},
        {"1/(sin(x)-1)", {0, 89}, {0, 0}, true},
        {"1/(sin(x)-1)", {80, 100}, {0, 0}, false},
        {"1/(sin(x)+1)", {260, 280}, {0, 0}, false},
        {"1/(cos(x)-1)", {-10, 10}, {0, 0}, false},
        {"1/(cos(x)+1)", {170, 190}, {0, 0}, false},
        {"1/(cos(x)+1)", {-170, 170}, {0, 0}, true},
        {"sin(x)", {-65536, 65536}, {0, 0}, true},
        {"sin(x)", {0, 65537}, {0, 0}, false},
        {"x*1e300*1e10", {1, 2}, {0, 0}, false},
        {"a=x", {1, 2}, {0, 0}, false},
        {"if(x){1}", {1, 2}, {0, 0}, false},
        {"return(x)", {1, 2}, {0, 0}, false},
        {"foo+x", {1, 2}, {0, 0}, false},
        {"x;y;1/y", {1, 2}, {1, 2}, true},
        {"1/y;x", {1, 2}, {-1, 1}, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CannotFail(row.text, row.x, row.y), row.cannotFail) << row.text;
}

}  // namespace
