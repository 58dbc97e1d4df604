/*
 * Tests the interpreter of the expression language: the values, error codes and variables a text
 * leaves, the rules for numbers and names, and the contexts that keep evaluations apart. Table
 * rows go through ExpectCase, which runs a copy of the text and then compares the results.
 * Variables, return value, error code and angle unit belong to the context current on the thread,
 * or to a process-wide set when there is none, and they outlast an evaluation. The context tests
 * therefore leave values in one set and check that work in another doesn't touch them.
 */
#include "umxexpression.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The largest finite float, held as a double. It is what a gets from a=exp(800), while the value
// of that evaluation itself is 0.
const double kOverflowValue = 3.4028234663852886e38;

struct Case
{
    const char *text;
    int code;
    double value;
    // Optional variable to read after the evaluation.
    const char *variable = nullptr;
    double variableValue = 0.0;
    // Zero asks for EXPECT_DOUBLE_EQ, which allows 4 units in the last place; a positive value is
    // the absolute difference allowed.
    double tolerance = 0.0;
};

// GoogleTest finds this operator through the namespace of Case and prints the text of a failing
// row; without it the row would be shown as raw bytes.
std::ostream &operator<<(std::ostream &out, const Case &c)
{
    return out << '"' << c.text << '"';
}

struct Outcome
{
    int code;
    double value;
};

// EvaluateExpression removes blanks in the buffer it gets, so it works on a copy with a closing
// zero. The value starts at -12345 so that a failing text, for which the rows expect 0, can't pass
// just because nothing was written.
Outcome Evaluate(const std::string &text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    double value = -12345.0;
    const int code = EvaluateExpression(buffer.data(), &value);
    return {code, value};
}

// Uses EXPECT throughout, so a wrong code doesn't hide a wrong value or variable. The variable is
// read after the evaluation, even a failed one: in x=1;1/0;x=2 the division ends the text with
// -15, so x must still be 1.
void ExpectCase(const Case &c)
{
    const Outcome got = Evaluate(c.text);
    EXPECT_EQ(got.code, c.code);
    if (c.tolerance > 0.0) {
        EXPECT_NEAR(got.value, c.value, c.tolerance);
    } else {
        EXPECT_DOUBLE_EQ(got.value, c.value);
    }
    if (c.variable) {
        EXPECT_DOUBLE_EQ(GetVariable(c.variable), c.variableValue) << "variable " << c.variable;
    }
}

class Expression : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context goes first, because SetAngleUnit acts on the current one: the other way
        // round, a context left over would take the setting and the process-wide unit would stay
        // as it was.
        ClearVariableContext();
        SetAngleUnit(0);
    }
    void TearDown() override
    {
        ClearVariableContext();
        SetAngleUnit(0);
    }
};

class ExpressionTable : public Expression, public ::testing::WithParamInterface<Case>
{
};

TEST_P(ExpressionTable, YieldsExpectedValueCodeAndVariables)
{
    ExpectCase(GetParam());
}

// Wrong operator ranks, wrong grouping of equal ranks, or a sign taken for an
// operator would change these values.
INSTANTIATE_TEST_SUITE_P(PrecedenceAndAssociativity, ExpressionTable, ::testing::Values(
    Case{"1+2*3", 0, 7},
    Case{"(1+2)*3", 0, 9},
    Case{"10-4/2^2*3", 0, 7},
    Case{"8-2-1", 0, 5},
    Case{"1-2+3", 0, 2},
    Case{"8/2/2", 0, 2},
    Case{"8/2*4", 0, 16},
    Case{"2^3^2", 0, 512},
    Case{"2*3^2", 0, 18},
    Case{"-2^2", 0, -4},
    Case{"2^-1", 0, 0.5},
    Case{"2*-3", 0, -6},
    Case{"a=4;b=1;a--b", 0, 5},
    Case{"2---3", 0, -1},
    Case{"+5", 0, 5},
    Case{"-(2+3)", 0, -5},
    Case{"((2))", 0, 2},
    Case{"-.5+12.", 0, 11.5},
    Case{"1e-3*2", 0, 0.002},
    Case{"2-1e-3", 0, 1.999},
    Case{"3e7/1.5e+3", 0, 2e4},
    Case{"e=2;2*e-1", 0, 3},
    Case{"e=2;e+1", 0, 3},
    Case{"x=3;x2e-1", -18, 0},
    Case{"a=2;b=a^2+a", 0, 6, "b", 6},
    Case{"A=1;a=2;A-a", 0, -1}));

// Statement lists, blocks and the value of the last statement.
INSTANTIATE_TEST_SUITE_P(StatementsAndAssignments, ExpressionTable, ::testing::Values(
    Case{"", 0, 0},
    Case{"{}", 0, 0},
    Case{";", 0, 0},
    Case{"1;", 0, 1},
    Case{"1;2;3", 0, 3},
    Case{"a=5;a*2", 0, 10, "a", 5},
    Case{"{a=1;{b=2}};a+b", 0, 3},
    Case{"x=1;y=x+1;y*y", 0, 4, "y", 2},
    Case{"x=1;1/0;x=2", -15, 0, "x", 1},
    Case{"y=0;log(-1)*(y=5)", -2, 0, "y", 0}));

// Every code the evaluator can produce, with what it leaves behind.
INSTANTIATE_TEST_SUITE_P(ErrorCodes, ExpressionTable, ::testing::Values(
    Case{"exp(710)", -1, 0},
    Case{"a=exp(800)", -1, 0, "a", kOverflowValue},
    Case{"log(0)", -2, 0},
    Case{"sin(70000)", -3, 0},
    Case{"cos(-70000)", -4, 0},
    Case{"tan(65537)", -5, 0},
    Case{"sqrt(-1)*2", -7, 0},
    Case{"sinh(710)", -8, 0},
    Case{"cosh(-710)", -9, 0},
    Case{"asin(1.5)", -11, 0},
    Case{"acos(-2)", -12, 0},
    Case{"log10(0)", -14, 0},
    Case{"1/0", -15, 0},
    Case{"log(-1)/2", -15, 0},
    Case{"(-8)^(1/3)", -16, 0},
    Case{"0^0", -16, 0},
    Case{"0^-1", -16, 0},
    Case{"(1+2", -17, 0},
    Case{"{1", -17, 0},
    Case{"foo", -18, 0},
    Case{"AB", -18, 0},
    Case{"2(3)", -18, 0},
    Case{"1E5", -18, 0},
    Case{"1e1234", -18, 0},
    Case{"12345678901234567890123456789012345678901", -18, 0},
    Case{"x=1;if(x){log(-1)}", -18, 0},
    Case{"return(1/0)", -18, 0},
    Case{"2*", -19, 0},
    Case{"()", -19, 0},
    Case{"1e999", -20, 0},
    Case{"-1e999", -20, 0},
    Case{"1e308*10", -20, 0},
    Case{"2^1024", -20, 0},
    Case{"(-10)^400", -20, 0},
    Case{"0.5^-2000", -20, 0},
    Case{"a=b=3", -22, 0},
    Case{"x=-2;if(x)y=1", -22, 0},
    Case{"3=4", -22, 0}));

// Arguments just inside each limit must not be rejected.
INSTANTIATE_TEST_SUITE_P(LimitsAccepted, ExpressionTable, ::testing::Values(
    Case{"sin(-65536)", 0, std::sin(-65536 * 0.017453292519943295)},
    Case{"exp(709.78)", 0, std::exp(709.78)},
    Case{"asin(-1)", 0, -90},
    Case{"(-2)^3", 0, -8},
    Case{"0^2", 0, 0},
    Case{"1^1e300", 0, 1},
    Case{"1234567890123456789012345678901234567890", 0, 1234567890123456789012345678901234567890.0}));

// Function names share prefixes (sin/sinh, log/log10), so a wrong match
// would pick the wrong function.
INSTANTIATE_TEST_SUITE_P(FunctionsInDegrees, ExpressionTable, ::testing::Values(
    Case{"sin(90)", 0, 1},
    Case{"cos(180)", 0, -1},
    Case{"tan(45)", 0, 1, nullptr, 0, 1e-12},
    Case{"asin(1)", 0, 90},
    Case{"acos(0)", 0, 90},
    Case{"atan(1)", 0, 45},
    Case{"abs(-3)", 0, 3},
    Case{"exp(1)", 0, std::exp(1.0)},
    Case{"log(exp(2))", 0, 2},
    Case{"log10(1000)", 0, 3},
    Case{"log(100)", 0, std::log(100.0)},
    Case{"sqrt(16)", 0, 4},
    Case{"sinh(1)", 0, std::sinh(1.0)},
    Case{"cosh(1)", 0, std::cosh(1.0)},
    Case{"tanh(0.5)", 0, std::tanh(0.5)},
    Case{"sqrt(abs(-9))*2", 0, 6},
    Case{"sin(x=30)", 0, 0.5, "x", 30, 1e-15}));

// Control statements: if without else, while, and return leaving every level.
INSTANTIATE_TEST_SUITE_P(ControlStatements, ExpressionTable, ::testing::Values(
    Case{"x=0;y=0;if(x){y=1}", 0, 1, "y", 1},
    Case{"x=5;y=0;if(x){y=1}", 0, 1, "y", 1},
    Case{"x=-2;y=7;if(x){y=1}", 0, -2, "y", 7},
    Case{"i=3;while(i){i=i-1}", 0, -1, "i", -1},
    Case{"i=-1;j=0;while(i){j=1}", 0, -1, "j", 0},
    Case{"i=5;s=0;while(i-1){s=s+i;i=i-1}", 0, -1, "s", 15},
    Case{"return(5);7", 0, 5},
    Case{"{a=1;return(a+1);a=9}", 0, 2, "a", 1},
    Case{"i=0;while(1){i=i+1;if(i-3){return(i*10)}}", 0, 30, "i", 3},
    Case{"if(1){if(1){return(4)};9}", 0, 4},
    Case{"if((1-2)*(0-1)){2}", 0, 2}));

class Functions : public Expression
{
};

TEST_F(Functions, RadiansReplaceDegreesAndBack)
{
    struct Row
    {
        int radians;
        const char *text;
        double value;
    } rows[] = {
        {1, "sin(90)", std::sin(90.0)},
        {1, "cos(0.5)", std::cos(0.5)},
        {1, "tan(1)", std::tan(1.0)},
        {1, "asin(1)", std::asin(1.0)},
        {1, "acos(0.5)", std::acos(0.5)},
        {1, "atan(1)", std::atan(1.0)},
        {0, "sin(90)", 1},
        {0, "atan(1)", 45},
    };
    // The order of the rows counts: those in degrees come after those in radians and show that the
    // switch goes back. sin(90) is about 0.894 in radians and 1 in degrees.
    for (const Row &row : rows) {
        SetAngleUnit(row.radians);
        const Outcome got = Evaluate(row.text);
        EXPECT_EQ(got.code, 0) << row.text;
        EXPECT_NEAR(got.value, row.value, 1e-12) << row.text << " radians " << row.radians;
    }
}

TEST_F(Expression, WhileStopsAfterTenMillionRunsOfTheBody)
{
    // while(1) doesn't end by itself, so the built-in limit ends it. The body raises i once a run,
    // which makes i the count of runs: 10000000 is still there after the failure, although the
    // value is 0.
    const Outcome got = Evaluate("i=0;while(1){i=i+1}");
    EXPECT_EQ(got.code, -18);
    EXPECT_EQ(got.value, 0);
    EXPECT_EQ(GetVariable("i"), 10000000.0);
}

TEST_F(Expression, ErrorTextsMatchTheirCodes)
{
    // The place in the list is the negated code: entry 15, division by zero, belongs to -15. The
    // list must stay in order and without gaps, down to -22.
    const char *texts[] = {
        "all right",
        "overflow in function exp",
        "argument LOG <= 0 (bad)",
        "overflow in function sin (argument > 65536)",
        "overflow in function cos (argument > 65536)",
        "overflow in function tan (argument > 65536 or = pi/2",
        "overflow",
        "argument SQRT < 0 (bad)",
        "overflow in function sinh",
        "overflow in function cosh",
        "overflow in function tanh",
        "argument ASIN > 1 (bad)",
        "argument ACOS > 1 (bad)",
        "overflow",
        "argument LOG10 <=0 (bad)",
        "division by zero in x/y",
        "x^y: x<0 with a fractional y, or 0^y with y<=0",
        "abnormal bracket",
        "abnormal function",
        "abnormal expression",
        "float overflow",
        "bad return",
        "bad parameter in =",
    };
    for (int i = 0; i < (int)(sizeof(texts) / sizeof(texts[0])); ++i) {
        SetExpressionError(-i);
        EXPECT_EQ(GetExpressionError(), -i);
        EXPECT_STREQ(ExpressionErrorText(), texts[i]) << "code " << -i;
    }
    for (int code : {1, -23, -1000}) {
        SetExpressionError(code);
        EXPECT_STREQ(ExpressionErrorText(), "unknown error of expression") << "code " << code;
    }
    SetExpressionError(0);
}

TEST_F(Expression, EvaluateExpressionResetsEarlierErrorAndRemovesBlanksForGood)
{
    SetExpressionError(-15);
    char text[] = " 1 +\t2\r\n* 3 ";
    double value = 0;
    EXPECT_EQ(EvaluateExpression(text, &value), 0);
    EXPECT_EQ(value, 7);
    // The caller's own buffer is shortened, so a text passed in must be writable and can't be a
    // string literal.
    EXPECT_STREQ(text, "1+2*3");
}

TEST_F(Expression, RemoveBlanksKeepsControlAndHighBytes)
{
    // Only the blank, tab, carriage return and line feed go. The vertical tab, the other control
    // bytes and the two bytes of a UTF-8 letter stay.
    char text[] = "a\x01 b\t\xc3\xa9\r\n\vc \x7f";
    RemoveBlanksInPlace(text);
    // The literal is split because \x01 followed directly by b would be read as one longer hex
    // escape.
    EXPECT_STREQ(text, "a\x01" "b\xc3\xa9\vc\x7f");
}

TEST_F(Expression, EvaluateStringKeepsBlanksAndRestoresTheBuffer)
{
    // 1.5e-1 + 2.25 * 2 is 4.65, and the return doubles it to 9.3.
    char text[] = "a=1.5e-1+2.25*(3-1);return(a*2)";
    const std::string before = text;
    EXPECT_DOUBLE_EQ(EvaluateString(text), 9.3);
    EXPECT_EQ(GetExpressionError(), 0);
    EXPECT_EQ(std::string(text), before);

    // EvaluateString doesn't remove blanks, so here they are an error. It returns only the value,
    // 0, and the code has to be fetched with GetExpressionError.
    char spaced[] = "1 + 2";
    EXPECT_EQ(EvaluateString(spaced), 0);
    EXPECT_EQ(GetExpressionError(), -18);
    EXPECT_STREQ(spaced, "1 + 2");
}

TEST_F(Expression, VariablesAreNamedByFirstCharacterAndKeptAcrossEvaluations)
{
    EXPECT_EQ(SetVariable("xyz", 2.5), 2.5);
    EXPECT_EQ(GetVariable("x"), 2.5);
    EXPECT_EQ(Evaluate("x*2").value, 5);
    // Capital and small letters are separate variables: k=5 must leave K at 1.
    SetVariable("K", 1);
    EXPECT_EQ(Evaluate("k=5").code, 0);
    EXPECT_EQ(Evaluate("k*2").value, 10);
    EXPECT_EQ(GetVariable("K"), 1);
}

TEST_F(Expression, ReturnValueKeepsTheLastStoredValue)
{
    Evaluate("return(8)");
    EXPECT_EQ(GetReturnValue(), 8);
    Evaluate("1+1");
    EXPECT_EQ(GetReturnValue(), 8);
    SetReturnValue(-3);
    EXPECT_EQ(GetReturnValue(), -3);
}

// IsNumberText answers 0 for a number and 1 for anything else. The rows mark its limits: 40 digits
// pass and 41 don't, an exponent of three digits passes and one of four doesn't, and a minus may
// lead but a plus may not.
TEST(ExpressionText, NumberRuleAcceptsOnlyLanguageNumbers)
{
    // Stands for the whole text in a row. It can't be 0 or -1, since those are lengths under test.
    const int kWhole = -100;
    struct Row
    {
        const char *text;
        int length;
        int expected;
    } rows[] = {
        {"1.5e-3", kWhole, 0},
        {"-.5", kWhole, 0},
        {"12.", kWhole, 0},
        {"3e7", kWhole, 0},
        {"1.e+123", kWhole, 0},
        {"1234567890123456789012345678901234567890", kWhole, 0},
        {"12+3", 2, 0},
        {"12345678901234567890123456789012345678901", kWhole, 1},
        {"1E5", kWhole, 1},
        {"+5", kWhole, 1},
        {"1e1234", kWhole, 1},
        {"1.5.2", kWhole, 1},
        {"1e", kWhole, 1},
        {"1e-", kWhole, 1},
        {"e5", kWhole, 1},
        {"-e5", kWhole, 1},
        {"-", kWhole, 1},
        {".", kWhole, 1},
        {"--1", kWhole, 1},
        {"1-", kWhole, 1},
        {" 1", kWhole, 1},
        {"", kWhole, 1},
        {"5", 0, 1},
        {"5", -1, 1},
    };
    for (const Row &row : rows) {
        const int length = row.length == kWhole ? (int)std::strlen(row.text) : row.length;
        EXPECT_EQ(IsNumberText(row.text, length), row.expected) << '"' << row.text << "\" length " << length;
    }
}

// Here a name gives 0 and anything else -1, unlike the 1 of IsNumberText. The rows with @, [, the
// backquote and { are the characters right before and after the two ranges of letters in ASCII, so
// a range one too wide would accept them.
TEST(ExpressionText, VariableNamesAreSingleLetters)
{
    struct Row
    {
        const char *text;
        int length;
        int expected;
    } rows[] = {
        {"a", 1, 0}, {"Z", 1, 0}, {"ab", 1, 0}, {"ab", 2, -1},
        {"1", 1, -1}, {"_", 1, -1}, {"[", 1, -1}, {"`", 1, -1},
        {"{", 1, -1}, {"@", 1, -1}, {"a", 0, -1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(IsVariableName(row.text, row.length), row.expected) << '"' << row.text << "\" length " << row.length;
}

TEST_F(Expression, ContextStartsFromGlobalsAndKeepsItsStateToItself)
{
    // Puts a variable, a code and a return value into the process-wide set; all three must be
    // found again once the context is cleared.
    SetVariable("q", 7);
    Evaluate("1/0");
    SetReturnValue(11);

    sVariableContext context;
    // Filled with other values first, so the zeros read below must come from InitVariableContext.
    // The variables are copied instead: q starts at 7.
    context.nError = -5;
    context.dReturnValue = 99;
    InitVariableContext(&context);
    EXPECT_EQ(GetVariableContext(), &context);
    EXPECT_EQ(GetExpressionError(), 0);
    EXPECT_EQ(GetReturnValue(), 0);
    EXPECT_EQ(GetVariable("q"), 7);

    EXPECT_EQ(Evaluate("q=1;return(q+1)").value, 2);
    EXPECT_EQ(Evaluate("log(-1)").code, -2);
    EXPECT_EQ(context.dVariables[(unsigned char)'q'], 1);
    EXPECT_EQ(context.nError, -2);
    EXPECT_EQ(context.dReturnValue, 2);

    ClearVariableContext();
    EXPECT_EQ(GetVariableContext(), nullptr);
    EXPECT_EQ(GetVariable("q"), 7);
    EXPECT_EQ(GetExpressionError(), -15);
    EXPECT_EQ(GetReturnValue(), 11);
}

// Each thread runs its own formulas with its own context at the same time;
// a shared variable, error code or return value would mix their results.
TEST_F(Expression, TwoThreadsEvaluateWithTheirOwnContextsAtOnce)
{
    SetVariable("s", -1);
    SetVariable("y", -1);
    std::atomic<int> ready{0};
    std::string failure[2];

    auto worker = [&](int id) {
        sVariableContext context;
        InitVariableContext(&context);
        ready.fetch_add(1);
        // Each worker waits until both have their context, so that the evaluations can overlap;
        // otherwise the first could be done before the second began.
        while (ready.load() < 2) {
        }
        for (int k = 1; k <= 300 && failure[id].empty(); ++k) {
            if (id == 0) {
                SetVariable("x", k);
                // The loop goes on as long as its condition is not negative, so i = 1 is still
                // added: for x = 3 it adds 3, 2 and 1 and returns 6 = 3 * 4 / 2. The s=-5 after
                // the return must not run, or s would no longer equal the value.
                char text[] = "s=0;i=x;while(i-1){s=s+i;i=i-1};return(s);s=-5";
                double value = 0;
                const int code = EvaluateExpression(text, &value);
                if (code != 0 || value != k * (k + 1) / 2 || GetVariable("s") != value)
                    failure[id] = "sum " + std::to_string(k) + " code " + std::to_string(code) + " value " + std::to_string(value);
            } else {
                // A negative x makes log fail with -2 while the other worker evaluates without
                // error, so a shared code would show up in one of them. y=x*3 comes before the
                // failure and keeps its -3 * k.
                SetVariable("x", -k);
                char text[] = "y=x*3;i=0;while(i-20){i=i+1};log(x)";
                double value = 1;
                const int code = EvaluateExpression(text, &value);
                if (code != -2 || value != 0 || GetVariable("y") != -3.0 * k || std::strcmp(ExpressionErrorText(), "argument LOG <= 0 (bad)") != 0)
                    failure[id] = "log " + std::to_string(k) + " code " + std::to_string(code);
            }
        }
        ClearVariableContext();
    };
    std::thread first(worker, 0);
    std::thread second(worker, 1);
    first.join();
    second.join();

    EXPECT_EQ(failure[0], "");
    EXPECT_EQ(failure[1], "");
    EXPECT_EQ(GetVariable("s"), -1);
    EXPECT_EQ(GetVariable("y"), -1);
}

// A task's evaluations go on in its own context whichever thread makes
// them, one after the other: the variables and angle unit one thread leaves
// there are the next thread's, the process-wide set and the helpers started
// from it keep to themselves.
TEST_F(Expression, AnOwnersContextGoesOnFromThreadToThreadAndLeavesTheRestAlone)
{
    SetVariable("q", 7);
    sVariableContext owned;
    // Put in before the reset, so the 0 found later shows that ResetVariableContext clears it; the
    // 7 of the process-wide set must not be taken over either.
    owned.dVariables[(unsigned char)'q'] = 3;
    ResetVariableContext(&owned);
    EXPECT_EQ(GetVariableContext(), nullptr) << "a reset context is nobody's current one";

    // Runs the work on a new thread with owned as its current context and joins before returning,
    // so owned is in use by one thread at a time and the captured references outlive the thread.
    const auto inOwned = [&owned](const std::function<void()> &work) {
        std::thread([&owned, &work] {
            const CVariableContextScope scope(&owned);
            EXPECT_EQ(GetVariableContext(), &owned);
            work();
        }).join();
    };
    inOwned([] {
        EXPECT_EQ(GetVariable("q"), 0) << "the owner starts as the process started";
        EXPECT_NEAR(Evaluate("sin(90)").value, 1, 1e-12) << "in degrees";
        SetAngleUnit(1);
        {
            // A second scope on the context that is already current: when it ends, the owner must
            // be current again, with q and r stored in it.
            const CVariableContextScope again(GetVariableContext());
            EXPECT_EQ(Evaluate("q=5;r=q*2").value, 10);
        }
        sVariableContext own;
        InitVariableContext(&own);
        EXPECT_EQ(Evaluate("q=-1").value, -1);
        // Goes back to the context that was current before InitVariableContext, here the owner,
        // and not to the process-wide set.
        ClearVariableContext();
        EXPECT_EQ(GetVariable("q"), 5) << "a context started inside gives the owner back untouched";
        EXPECT_EQ(Evaluate("1/0").code, -15);
    });
    inOwned([] {
        EXPECT_EQ(GetVariable("q"), 5);
        EXPECT_EQ(GetVariable("r"), 10);
        // Has to come before the next Evaluate, which resets the code.
        EXPECT_EQ(GetExpressionError(), -15) << "the code stays until the next evaluation";
        EXPECT_NEAR(Evaluate("sin(90)").value, std::sin(90.0), 1e-12) << "in radians";
    });
    std::thread([&owned] {
        sVariableContext helper;
        // The helper gets a copy of the owner's variables and unit, but starts with code 0. q+r is
        // 5 + 10 = 15, and asin(1) is pi/2, as in radians.
        InitVariableContextFrom(&helper, &owned);
        EXPECT_EQ(GetVariableContext(), &helper);
        EXPECT_EQ(GetExpressionError(), 0);
        EXPECT_EQ(Evaluate("q+r").value, 15);
        EXPECT_NEAR(Evaluate("asin(1)").value, 1.5707963267948966, 1e-12);
        EXPECT_EQ(Evaluate("q=100").value, 100);
        ClearVariableContext();
        EXPECT_EQ(GetVariableContext(), nullptr);
        sVariableContext fromProcess;
        InitVariableContextFrom(&fromProcess, nullptr);
        EXPECT_EQ(GetVariable("q"), 7) << "no context to start from: the process-wide set";
        ClearVariableContext();
    }).join();

    // The helper's q=100 went only into its own copy.
    EXPECT_EQ(owned.dVariables[(unsigned char)'q'], 5);
    EXPECT_EQ(GetVariableContext(), nullptr);
    EXPECT_EQ(GetVariable("q"), 7);
    EXPECT_EQ(GetVariable("r"), 0);
    EXPECT_EQ(IsAngleUnitRadians(), 0);
}

} // namespace
