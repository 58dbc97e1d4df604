// The compiled form of an expression against the interpreter on the same
// text: every value bit, error code, variable and return value must agree,
// on odd texts written by hand and on many generated ones, each also
// mangled character by character.
#include "umxcompiledexpression.h"
#include "umxexpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Everything one evaluation leaves behind, copied out so that two runs can be compared after their
// contexts are gone. A variable's slot is its character taken as an unsigned byte, hence 256 of
// them.
struct State
{
    int code = 0;
    double value = 0;
    double returnValue = 0;
    double variables[256] = {};
};

// Compares the bytes because == would miss the difference between 0 and -0, and would call two
// equal NaN results different.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Evaluates in a context of its own that starts from the given variables.
template <class Evaluate>
State Run(const double (&start)[256], double returnValue, Evaluate evaluate)
{
    sVariableContext context;
    // This makes the context current and sets its variables and return value, so the start values
    // have to be stored after it or they would be overwritten.
    InitVariableContext(&context);
    std::memcpy(context.dVariables, start, sizeof start);
    SetReturnValue(returnValue);
    State state;
    state.code = evaluate(&state.value);
    state.returnValue = GetReturnValue();
    std::memcpy(state.variables, context.dVariables, sizeof state.variables);
    ClearVariableContext();
    return state;
}

// The text at a few points, evaluated both ways from the same variables.
void ExpectSameAsInterpreter(const std::string &text, size_t pointCount = 4)
{
    const CUmxCompiledExpression compiled(text.c_str());
    const double points[][3] = {{0, 0, 1}, {2.5, -1, 0.5}, {-3, 4, -7}, {1e300, -1e-300, 0}};
    for (size_t p = 0; p < pointCount && p < std::size(points); ++p) {
        const double *point = points[p];
        double start[256] = {};
        // Gives neighbouring variables different values from -3 to 3.5, so that reading the wrong
        // one shows. For 'b', code 98, it is 98 % 7 - 3 + 0.25 * (98 % 3) = -2.5. The slots of x,
        // y and a then take the point's values instead.
        for (int c = 0; c < 256; ++c)
            start[c] = (c % 7) - 3 + 0.25 * (c % 3);
        start[static_cast<unsigned char>('x')] = point[0];
        start[static_cast<unsigned char>('y')] = point[1];
        start[static_cast<unsigned char>('a')] = point[2];
        // The interpreter removes blanks from the buffer it is given, so each run gets its own
        // writable copy with a closing zero. Both runs start with return value -1.5, which shows
        // up a return that only one of them carries out.
        const State interpreted = Run(start, -1.5, [&text](double *value) {
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back(0);
            return EvaluateExpression(buffer.data(), value);
        });
        const State fast = Run(start, -1.5, [&compiled](double *value) { return compiled.Evaluate(value); });
        // A failed ASSERT leaves only this function, not the test that called it; a caller that
        // wants to stop has to ask HasFatalFailure.
        ASSERT_EQ(fast.code, interpreted.code) << '"' << text << "\" at x = " << point[0];
        ASSERT_TRUE(SameBits(fast.value, interpreted.value))
            << '"' << text << "\": " << fast.value << " against " << interpreted.value;
        ASSERT_TRUE(SameBits(fast.returnValue, interpreted.returnValue)) << '"' << text << '"';
        for (int c = 0; c < 256; ++c) {
            ASSERT_TRUE(SameBits(fast.variables[c], interpreted.variables[c]))
                << '"' << text << "\": variable " << char(c) << ' ' << fast.variables[c] << " against "
                << interpreted.variables[c];
        }
    }
}

// The angle unit outlasts a test, so it is set to degrees before each one and again after it.
class CompiledExpression : public ::testing::Test
{
protected:
    void SetUp() override { SetAngleUnit(0); }
    void TearDown() override { SetAngleUnit(0); }
};

// Texts where the interpreter's order of decisions shows: an operand that
// failed still lets its operation's check set a later code, a term that is
// no function is tried again as a control statement with what it assigned
// kept, signs of exponents, brackets cut unevenly, statements in braces.
const char *const kOddTexts[] = {
    "", ";", "{}", ";;", "{;}", "1;", "{1};2", "1;{2;3};", "()", "(", ")", "{", "}", ")(", "}{;", "(;)", "{1;2",
    "2+1/((x-37.5)^2+(y-52)^2)", "sqrt(-1)/2", "log(-1)*(a=5)", "a=sqrt(-1)", "exp(800)*0", "exp(1000)^0.5",
    "-exp(800)/0", "a=sin(x)q", "a=b=3", "3=4", "(a)=2", "a=(2", "x=1;1/0;x=2", "-x", "--x", "2---3", "+5", "2*-3",
    "2^-1", "-2^2", "2^3^2", "(-8)^(1/3)", "0^0", "0^-1", "1e-3*2", "x2e-1", "e-1", "1.e+5", "-.5+12.", "1E5",
    "1e999", "-1e999", "1e1234", "12345678901234567890123456789012345678901", "1e308*10", "(-10)^400",
    "0.5^-2000", "sin(70000)", "asin(1.5)", "log10(0)", "sinh(710)", "cosh(-710)", "tanh(1e300)", "abs(-0)",
    "sin(x=30)", "sinx", "sin(x)(y)", "sin(x)+(y)", "((x))", "(x)(y)", "log10(1000)+log(x)", "sqrt(abs(x))",
    "if(x){a=1}", "if(x)", "if(", "if()", "if(x){", "if(x)a=1", "x=-2;if(x)y=1", "if(x){log(-1)}",
    "if(1){if(1){return(4)};9}", "if((1-2)*(0-1)){2}", "return(5);7", "return(", "return()", "return(1/0)",
    "{a=1;return(a+1);a=9}", "i=3;while(i){i=i-1}", "i=-1;j=0;while(i){j=1}", "i=5;s=0;while(i-1){s=s+i;i=i-1}",
    "i=0;while(1){i=i+1;if(i-3){return(i*10)}}", "while(2-a){a=a+1}", "while(", "while(-1)", "b=if(x){2}",
    "if(x){2}+1", "return(2)+1", "1+return(2)", "a=1;{b=2;{c=a+b}};c*2", "y=0;log(-1)*(y=5)", "a = 2 ;\tb=a*\n3",
    "foo;if(1){2}", "a=sin(x)q;if(1){a}", "Q=2;q=3;Q-q", "r=hypot", "f(x)", "x^y^a", "x*y/a-x+y^2", "{{{{x}}}}",
    "((((((x))))))", "(x;y)", "{x;(y}",
};

TEST_F(CompiledExpression, OddTextsGiveTheInterpretersBits)
{
    for (const int radians : {0, 1}) {
        SetAngleUnit(radians);
        for (const char *text : kOddTexts)
            ExpectSameAsInterpreter(text);
    }
}

TEST_F(CompiledExpression, ALoopStopsAfterAsManyRunsAsTheInterpreters)
{
    // One point is enough, as the text sets i itself and each run goes through the loop up to its
    // limit. Comparing i then shows whether both stopped after the same number of runs.
    ExpectSameAsInterpreter("i=0;while(1){i=i+1}", 1);
}

TEST_F(CompiledExpression, ANullTextEvaluatesAsTheInterpreterDoes)
{
    const CUmxCompiledExpression compiled(nullptr);
    // Starts at 7 so that the 0 expected below must have been written by Evaluate.
    double value = 7;
    SetExpressionError(-15);
    EXPECT_EQ(compiled.Evaluate(&value), EvaluateExpression(nullptr, nullptr));
    EXPECT_EQ(value, 0);
}

TEST_F(CompiledExpression, KnowsTheVariablesTheTextReads)
{
    // The letters r and s occur only inside sqrt, so a plain search for characters would report
    // them as variables.
    const CUmxCompiledExpression compiled("2+1/((x - 3)^2+y)*sqrt(4)");
    EXPECT_TRUE(compiled.ReadsVariable('x'));
    EXPECT_TRUE(compiled.ReadsVariable('y'));
    EXPECT_FALSE(compiled.ReadsVariable('r'));
    EXPECT_FALSE(compiled.ReadsVariable('s'));
}

// Expressions built from the language's pieces, right and wrong.
class TextMaker
{
public:
    // The engine gives the same numbers for the same seed everywhere, but the texts may differ
    // between compilers and standard libraries: the distributions and the order in which the
    // operands of + are evaluated are left to them.
    explicit TextMaker(unsigned seed) : m_Random(seed) {}

    // Depth limits the nesting, not the length: another statement follows with a chance of 0.3
    // each time. Nested calls get depth - 1, and at 0 Statement gives a single number or variable,
    // which ends the recursion.
    std::string Statements(int depth)
    {
        std::string text = Statement(depth);
        while (Chance(0.3))
            text += ";" + Statement(depth);
        if (Chance(0.1))
            text += ";";
        return Chance(0.1) ? "{" + text + "}" : text;
    }

    // The text with a few characters dropped, doubled or put in.
    std::string Mangled(std::string text)
    {
        static const char kPieces[] = "()+-*/^=;{}e.xya0123456789rfsinqtw ";
        const int changes = Pick(1, 3);
        // The text may become empty on the way, and Pick(0, -1) would be no valid range.
        for (int k = 0; k < changes && !text.empty(); ++k) {
            const size_t at = static_cast<size_t>(Pick(0, static_cast<int>(text.size()) - 1));
            switch (Pick(0, 2)) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, 1, text[at]);
                break;
            default:
                text.insert(at, 1, kPieces[Pick(0, static_cast<int>(sizeof kPieces) - 2)]);
                break;
            }
        }
        return text;
    }

private:
    std::string Statement(int depth)
    {
        if (depth <= 0)
            return Term(0);
        switch (Pick(0, 7)) {
        case 0:
            return Variable() + "=" + Term(depth - 1);
        case 1:
            return "if(" + Term(depth - 1) + "){" + Statements(depth - 1) + "}";
        case 2:
            return "return(" + Term(depth - 1) + ")";
        case 3: {
            // A loop that ends: its counter runs down from a few.
            const std::string counter = Chance(0.5) ? "i" : "k";
            // Zero counts as true, so a counter of 3 gives four runs, for 3, 2, 1 and 0.
            // Variable() never names i or k, so plain assignments in the body can't raise the
            // counter, and a nested loop on the same letter takes it below zero as well.
            return counter + "=" + std::to_string(Pick(0, 4)) + ";while(" + counter + "){" + counter + "=" + counter
                 + "-1;" + Statements(depth - 1) + "}";
        }
        default:
            return Term(depth);
        }
    }

    std::string Term(int depth)
    {
        if (depth <= 0 || Chance(0.3))
            return Chance(0.5) ? Number() : Variable();
        static const char *const kFunctions[] = {"abs(", "exp(", "log(", "sin(", "cos(", "tan(", "sqrt(",
                                                 "sinh(", "cosh(", "tanh(", "asin(", "acos(", "atan(", "log10("};
        static const char kOperators[] = "+-*/^";
        switch (Pick(0, 5)) {
        case 0:
            return "(" + Term(depth - 1) + ")";
        case 1:
            return kFunctions[Pick(0, 13)] + Term(depth - 1) + ")";
        case 2:
            return "-" + Term(depth - 1);
        case 3:
            return "(" + Variable() + "=" + Term(depth - 1) + ")";
        default:
            // Operands are joined without brackets of their own: a+b and c under * become a+b*c,
            // so the ranks are left to the evaluators.
            return Term(depth - 1) + kOperators[Pick(0, 4)] + Term(depth - 1);
        }
    }

    std::string Number()
    {
        // Besides plain numbers there are 709.78 and 710 on either side of the limit of exp, 1e999
        // beyond the range of a double, and 1E5, which the language doesn't take as a number.
        static const char *const kNumbers[] = {"0", "1", "2", "0.5", "3.", ".25", "-1", "-.5", "1e-3", "2.5e+2",
                                               "1e300", "1e308", "4e-320", "65536", "709.78", "710", "1e999",
                                               "37.5", "52", "1E5", "100000000000000000000000000000000000000000"};
        return kNumbers[Pick(0, static_cast<int>(sizeof kNumbers / sizeof kNumbers[0]) - 1)];
    }

    std::string Variable()
    {
        static const char kNames[] = "xyrfabXQ";
        return std::string(1, kNames[Pick(0, 7)]);
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_Random); }

    // Every choice draws from this one engine, so one more draw anywhere changes the texts after
    // it.
    std::mt19937 m_Random;
};

TEST_F(CompiledExpression, GeneratedAndMangledTextsGiveTheInterpretersBits)
{
    TextMaker maker(20240611);
    for (int k = 0; k < 20000; ++k) {
        // Even k gives degrees and depth 1 or 3, odd k gives radians and depth 2 or 4.
        SetAngleUnit(k % 2);
        const std::string text = maker.Statements(1 + k % 4);
        ExpectSameAsInterpreter(text);
        // A mangled loop may never count down: it would only run into the
        // loop limit, tested on its own.
        const std::string mangled = maker.Mangled(text);
        if (mangled.find("while") == std::string::npos)
            ExpectSameAsInterpreter(mangled);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
