/*
 * Evaluates expression text by descending recursively over the characters themselves.
 * EvaluateStatements walks the statements, EvaluateTerm splits one term at an operator or function
 * name, and Operate computes the value; the Read functions only classify a piece and report
 * offsets into it. Variables, error code, return value and angle factor are reached through
 * accessors that pick the thread's current context or, with none set, the process-wide globals.
 * The error code also steers control: EvaluateStatements and EvaluateTerm give 0 at once when
 * entered with it set, so it has to be cleared before an evaluation, as EvaluateWhole does.
 */
#include "umxexpression.h"

#include "umxexpressionsteps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace umxexpr {

namespace {

// Value yielded by the overflow errors; files and readers compare against it.
const double kOverflowValue = 3.4028234663852886e38;
// Radians in one degree. The angle factor is this or 1.0: arguments of sin, cos and tan are
// multiplied by it, results of asin, acos and atan divided by it.
const double kDegree = 0.017453292519943295;
// A longer run of digits is not taken as a number and ends as kErrFunction, since it is no
// function name either.
const int kMaxNumberLength = 40;

// Indexed by the negated error code, so the order is fixed: code -15 picks the sixteenth text, the
// one for division by zero.
const char *const kErrorTexts[] = {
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

// A name is stored with its opening bracket and nLength counts it, so "sin(" has 4. The bracket
// keeps "sin(" from matching the start of "sinh(x)". nCode is the case label in Operate.
struct sFunctionName
{
    const char *szName;
    int nLength;
    int nCode;
};

// Compared in this order: all names of length 4, then 5, then 6.
const sFunctionName kFunctions[] = {
    {"abs(", 4, 0},   {"exp(", 4, 1},   {"log(", 4, 2},   {"sin(", 4, 3},
    {"cos(", 4, 4},   {"tan(", 4, 5},   {"sqrt(", 5, 7},  {"sinh(", 5, 8},
    {"cosh(", 5, 9},  {"tanh(", 5, 10}, {"asin(", 5, 11}, {"acos(", 5, 12},
    {"atan(", 5, 13}, {"log10(", 6, 14},
};

// Indexed by the name's character as an unsigned char, so every byte value has a slot. These four
// globals serve all threads that have no context of their own.
double g_dVariables[256];
int g_nError = 0;
double g_dReturnValue = 0.0;
double g_dAngleFactor = kDegree;
// Top of a chain linked through pPrevious. The contexts belong to the callers and must stay alive
// while they are in the chain.
thread_local sVariableContext *t_pContext = nullptr;

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsOperatorChar(char c)
{
    // strchr also finds the terminating zero of its list, so a zero character has to be ruled out
    // first.
    return c != 0 && std::strchr("=+-*/^", c) != nullptr;
}

// Turns an infinite result of either sign into the kErrFloat error, whose value is the positive
// kOverflowValue.
double Checked(double value)
{
    if (std::fabs(value) > DBL_MAX)
        return Overflow(kErrFloat);
    return value;
}

double Power(double x, double y)
{
    if (x <= 0.0) {
        // A base of zero or below needs a whole exponent, and zero a positive one: (-2)^3 gives
        // -8, while (-8)^0.5 and 0^0 fail.
        if (y != std::floor(y) || (x == 0.0 && y <= 0.0))
            return Fail(kErrPower);
        return Checked(std::pow(x, y));
    }
    // x^y equals exp(y * ln x), so the exponent limit divided by ln x is the largest y allowed;
    // this refuses the power before pow is called.
    if (x > 1.0 && y > std::fabs(kExpLimit / std::log(x)))
        return Overflow(kErrFloat);
    // Also catches a base below 1 with a large negative exponent.
    return Checked(std::pow(x, y));
}

bool StartsWith(const char *text, int length, const char *word)
{
    const int wordLength = (int)std::strlen(word);
    // The length is tested first because a piece ends by its length, not by a zero, and memcmp
    // must not read beyond it.
    return length >= wordLength && std::memcmp(text, word, wordLength) == 0;
}

// Scans right to left for an operator outside ( ) and { }. Returns its
// position, or -1; ends with the ( ) depth of the whole piece.
int FindOperator(const char *text, int length, char op, int &roundDepth)
{
    int curlyDepth = 0;
    int found = -1;
    roundDepth = 0;
    for (int i = length - 1; i >= 0; --i) {
        const char c = text[i];
        if (c == ')')
            ++roundDepth;
        else if (c == '(')
            --roundDepth;
        else if (c == '}')
            ++curlyDepth;
        else if (c == '{')
            --curlyDepth;
        if (c != op || roundDepth != 0 || curlyDepth != 0)
            continue;
        if (op == '+' || op == '-') {
            // A '+' or '-' right after another operator is a sign, so 2*-3 splits at '*'. One at
            // position 0 does split, leaving an empty left operand.
            if (i > 0 && IsOperatorChar(text[i - 1]))
                continue;
            // Sign of an exponent as in 1.5e-3: the mantissa run must start the
            // text or follow an operator or opening bracket, so x2e-1 and e-1
            // stay subtractions.
            if (i > 1 && text[i - 1] == 'e' && i + 1 < length && IsDigit(text[i + 1])) {
                // Matters for a number inside a longer piece: 1.5e-3 alone is recognised as a
                // number before any operator search, but in 2*1.5e-3 a split at the '-' would tear
                // the number apart.
                int start = i - 2;
                bool digit = false;
                while (start >= 0 && (IsDigit(text[start]) || text[start] == '.')) {
                    digit = digit || IsDigit(text[start]);
                    --start;
                }
                if (digit && (start < 0 || std::strchr("=+-*/^({", text[start])))
                    continue;
            }
        }
        found = i;
        // The first hit from the right makes the other operators group to the left: 1-2-3 splits
        // at the second '-' and gives -4. 2^3^2 splits at the first '^' and gives 2^9 = 512.
        if (op != '^')
            return found;
        // '^' keeps scanning: the leftmost one splits, so it groups to the right.
    }
    return found;
}

// Position of the ')' closing a control statement's condition, the piece
// starting just after the statement's '('; the length when there is none.
int FindClosingBracket(const char *text, int length)
{
    int roundDepth = 0;
    int curlyDepth = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == ')') {
            // Brackets inside the condition are counted, so in "(a+1)*b){c=2}" the ')' at 4 only
            // closes the inner pair and the one at 7 is returned.
            if (roundDepth == 0 && curlyDepth == 0)
                return i;
            --roundDepth;
        } else if (c == '(') {
            ++roundDepth;
        } else if (c == '{') {
            ++curlyDepth;
        } else if (c == '}') {
            --curlyDepth;
        }
    }
    // ReadControl then computes a body length of -1, which ReadStatement classifies as
    // STATEMENT_NEGATIVE.
    return length;
}

// Position of the first ';' outside ( ) and { }, or -1; `balanced` tells
// whether both kinds of bracket close within the piece.
int FindStatementEnd(const char *text, int length, bool &balanced)
{
    int roundDepth = 0;
    int curlyDepth = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '(')
            ++roundDepth;
        else if (c == ')')
            --roundDepth;
        else if (c == '{')
            ++curlyDepth;
        else if (c == '}')
            --curlyDepth;
        else if (c == ';' && roundDepth == 0 && curlyDepth == 0) {
            // Only the part before the ';' has been counted here; the rest is judged when
            // EvaluateStatements reaches it.
            balanced = true;
            return i;
        }
    }
    balanced = roundDepth == 0 && curlyDepth == 0;
    return -1;
}

// The function whose name ("sin(" ...) opens the piece: its code, with the
// length of its name; -1 for none.
int FindFunction(const char *text, int length, int &nameLength)
{
    // Lengths are tried in rising order, so a piece shorter than the current length cannot match a
    // later name either and the search can stop.
    for (int tried = 4; tried <= 6; ++tried) {
        if (length < tried)
            return -1;
        for (const sFunctionName &function : kFunctions) {
            if (function.nLength == tried && std::memcmp(text, function.szName, tried) == 0) {
                nameLength = tried;
                return function.nCode;
            }
        }
    }
    return -1;
}

// The control statement whose head opens the piece, with the head's length.
eControl FindControl(const char *text, int length, int &headLength)
{
    if (StartsWith(text, length, "return(")) {
        headLength = 7;
        return CONTROL_RETURN;
    }
    if (StartsWith(text, length, "if(")) {
        headLength = 3;
        return CONTROL_IF;
    }
    if (StartsWith(text, length, "while(")) {
        headLength = 6;
        return CONTROL_WHILE;
    }
    return CONTROL_NONE;
}

}  // namespace

// Gives a reference into whichever set is current at the call. Fetch it anew after a context
// switch, as an earlier reference still points into the former set.
int &ErrorCode()
{
    return t_pContext ? t_pContext->nError : g_nError;
}

double *Variables()
{
    return t_pContext ? t_pContext->dVariables : g_dVariables;
}

double &ReturnValue()
{
    return t_pContext ? t_pContext->dReturnValue : g_dReturnValue;
}

namespace {

double &ThreadAngleFactor()
{
    return t_pContext ? t_pContext->dAngleFactor : g_dAngleFactor;
}

}  // namespace

// Differs from Fail in the value handed back, kOverflowValue instead of 0. EvaluateWhole replaces
// both with 0, so only direct callers see the difference.
double Overflow(int code)
{
    ErrorCode() = code;
    return kOverflowValue;
}

double AngleFactor()
{
    return ThreadAngleFactor();
}

double Fail(int code)
{
    ErrorCode() = code;
    return 0.0;
}

// Numbers are read with '.' whatever locale the program's GUI has set.
double ReadNumber(const char *text)
{
    // Created once on first use and kept for the life of the process. If it cannot be created, the
    // plain strtod below follows the current locale.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    if (cLocale)
        return strtod_l(text, nullptr, cLocale);
    return std::strtod(text, nullptr);
}

double NumberValue(double value)
{
    // Either sign: an infinity must never pass as a result.
    if (std::fabs(value) > DBL_MAX)
        return Overflow(kErrFloat);
    return value;
}

// The order of the tests decides the meaning. Numbers come first so that the sign in -5 or 1e-3 is
// not read as an operator; then a single letter, then the operators in the order of kOperators,
// and only then enclosing brackets and function names. offset and length describe the piece after
// bracket pairs have been removed, and split counts from that offset.
sTerm ReadTerm(const char *text, int length)
{
    sTerm term;
    const char *const start = text;
    for (;;) {
        term.offset = (int)(text - start);
        term.length = length;
        if (length <= 0) {
            term.code = kErrExpression;
            return term;
        }
        if (IsNumberText(text, length) == 0) {
            term.kind = sTerm::TERM_NUMBER;
            return term;
        }
        if (IsVariableName(text, length) == 0) {
            term.kind = sTerm::TERM_VARIABLE;
            term.code = (unsigned char)text[0];
            return term;
        }
        for (const char *op = kOperators; *op; ++op) {
            int roundDepth = 0;
            const int at = FindOperator(text, length, *op, roundDepth);
            if (at >= 0) {
                term.kind = sTerm::TERM_OPERATOR;
                term.code = *op;
                term.split = at;
                return term;
            }
            // With no operator found the scan covered the whole piece, so a depth other than zero
            // here means its round brackets do not match.
            if (roundDepth != 0) {
                term.code = kErrBracket;
                return term;
            }
        }
        // Reached only when no operator stands outside brackets, so (a)*(b) has already been split
        // at '*' and does not lose its outer characters here.
        if (text[0] == '(' && text[length - 1] == ')') {
            ++text;
            length -= 2;
            continue;
        }
        int nameLength = 0;
        const int function = FindFunction(text, length, nameLength);
        if (function < 0) {
            term.code = kErrFunction;
            return term;
        }
        term.kind = sTerm::TERM_FUNCTION;
        term.code = function;
        // Points at the '(' itself, so the argument keeps its brackets: "sin(x)" has split 3 and
        // the argument "(x)", whose brackets the next ReadTerm removes.
        term.split = nameLength - 1;
        return term;
    }
}

// Strips enclosing { } pairs until something else shows, then tells one statement from several by
// looking for a ';' outside brackets. offset and length describe what is left after stripping.
sStatement ReadStatement(const char *text, int length)
{
    sStatement statement;
    const char *const start = text;
    for (;;) {
        statement.offset = (int)(text - start);
        statement.length = length;
        if (length < 0) {
            statement.kind = sStatement::STATEMENT_NEGATIVE;
            return statement;
        }
        if (length == 0 || (length == 1 && text[0] == ';')) {
            statement.kind = sStatement::STATEMENT_EMPTY;
            return statement;
        }
        if (length >= 2 && text[0] == '{' && text[length - 1] == '}') {
            ++text;
            length -= 2;
            continue;
        }
        bool balanced = true;
        statement.separator = FindStatementEnd(text, length, balanced);
        if (statement.separator >= 0)
            statement.kind = sStatement::STATEMENT_PIECE;
        else
            statement.kind = balanced ? sStatement::STATEMENT_TERM : sStatement::STATEMENT_UNBALANCED;
        return statement;
    }
}

sControl ReadControl(const char *text, int length)
{
    sControl control;
    int headLength = 0;
    control.kind = FindControl(text, length, headLength);
    control.first = headLength;
    if (control.kind == CONTROL_RETURN) {
        // The closing ')' is taken to be the last character of the piece: "return(a)" has length 9
        // and head 7, leaving 1 for the value.
        control.firstLength = length - headLength - 1;
    } else if (control.kind != CONTROL_NONE) {
        // For "if(a){b=1}" the head is 3 and the condition 1 long, so the body starts at 5 and has
        // 5 characters, its braces included.
        control.firstLength = FindClosingBracket(text + headLength, length - headLength);
        control.body = headLength + control.firstLength + 1;
        control.bodyLength = length - control.body;
    }
    return control;
}

// Computes one operation on operands already evaluated. Functions use x alone; '=' uses y and
// assignTo, the slot of the variable or -1 when the left side is not a single letter.
double Operate(int operation, double x, double y, int assignTo)
{
    switch (operation) {
    case 0:
        return std::fabs(x);
    case 1:
        if (x > kExpLimit)
            return Overflow(kErrExp);
        return std::exp(x);
    case 2:
        if (x <= 0.0)
            return Fail(kErrLog);
        return std::log(x);
    case 3:
        // The limit applies to the argument in the current angle unit, before conversion to
        // radians.
        if (std::fabs(x) > kTrigLimit)
            return Fail(kErrSin);
        return std::sin(x * ThreadAngleFactor());
    case 4:
        if (std::fabs(x) > kTrigLimit)
            return Fail(kErrCos);
        return std::cos(x * ThreadAngleFactor());
    case 5:
        if (std::fabs(x) > kTrigLimit)
            return Fail(kErrTan);
        return std::tan(x * ThreadAngleFactor());
    case 7:
        if (x < 0.0)
            return Fail(kErrSqrt);
        return std::sqrt(x);
    case 8:
        if (std::fabs(x) > kExpLimit)
            return Overflow(kErrSinh);
        return std::sinh(x);
    case 9:
        if (std::fabs(x) > kExpLimit)
            return Overflow(kErrCosh);
        return std::cosh(x);
    case 10:
        return std::tanh(x);
    case 11:
        if (std::fabs(x) > 1.0)
            return Fail(kErrAsin);
        return std::asin(x) / ThreadAngleFactor();
    case 12:
        if (std::fabs(x) > 1.0)
            return Fail(kErrAcos);
        return std::acos(x) / ThreadAngleFactor();
    case 13:
        return std::atan(x) / ThreadAngleFactor();
    case 14:
        if (x <= 0.0)
            return Fail(kErrLog10);
        return std::log10(x);
    case '*':
        return Checked(x * y);
    case '+':
        return Checked(x + y);
    case '-':
        return Checked(x - y);
    case '/':
        if (y == 0.0)
            return Overflow(kErrDivision);
        return Checked(x / y);
    case '^':
        return Power(x, y);
    case '=':
        if (assignTo < 0)
            return Fail(kErrAssign);
        Variables()[assignTo] = y;
        return y;
    default:
        // A function code without a case of its own, such as 6, fails with its negated number; any
        // other unknown operation gives kErrFunction.
        return Fail(operation >= 0 && operation <= kLastFunction ? -operation : kErrFunction);
    }
}

}  // namespace umxexpr

using namespace umxexpr;

namespace {

double EvaluateStatements(char *text, int length);
double EvaluateTerm(char *text, int length);

double ApplyOperation(int operation, char *left, int leftLength, char *right, int rightLength)
{
    if (ErrorCode())
        return 0.0;
    // An empty left operand counts as 0, which is how -x becomes 0 - x. An empty right operand, as
    // in "5-", fails in EvaluateTerm. The left side is evaluated first, so the right side sees
    // what it assigned.
    const double x = leftLength > 0 ? EvaluateTerm(left, leftLength) : 0.0;
    double y = 0.0;
    if (operation > kLastFunction)
        y = EvaluateTerm(right, rightLength);
    const int assignTo = operation == '=' && IsVariableName(left, leftLength) == 0 ? (unsigned char)left[0] : -1;
    return Operate(operation, x, y, assignTo);
}

double EvaluateTerm(char *text, int length)
{
    if (ErrorCode())
        return 0.0;
    const sTerm term = ReadTerm(text, length);
    char *const piece = text + term.offset;
    switch (term.kind) {
    case sTerm::TERM_NUMBER: {
        const char saved = piece[term.length];
        // strtod takes no length, so the number has to end in a zero. The character behind the
        // piece must therefore exist and be writable, and two threads must not evaluate one buffer
        // at the same time.
        piece[term.length] = 0;
        const double value = ReadNumber(piece);
        piece[term.length] = saved;
        return NumberValue(value);
    }
    case sTerm::TERM_VARIABLE:
        return Variables()[term.code];
    case sTerm::TERM_OPERATOR:
        return ApplyOperation(term.code, piece, term.split, piece + term.split + 1, term.length - term.split - 1);
    case sTerm::TERM_FUNCTION:
        return ApplyOperation(term.code, piece + term.split, term.length - term.split, nullptr, 0);
    default:
        return Fail(term.code);
    }
}

double EvaluateControl(char *text, int length)
{
    const sControl control = ReadControl(text, length);
    if (control.kind == CONTROL_RETURN) {
        const double value = EvaluateStatements(text + control.first, control.firstLength);
        if (ErrorCode())
            return value;
        // The value is stored and the signal set as if it were an error: that stops the enclosing
        // statements and loops until EvaluateWhole turns the signal back into a normal result.
        ReturnValue() = value;
        ErrorCode() = kReturnSignal;
        return value;
    }
    if (control.kind == CONTROL_NONE)
        return Fail(kErrFunction);

    char *condition = text + control.first;
    char *body = text + control.body;
    double value = EvaluateStatements(condition, control.firstLength);
    if (ErrorCode())
        return value;
    // Zero or more counts as true: if(a-3){b=1} runs its body for a = 3 and a = 5. For a = 2 it
    // yields the condition's value, -1.
    if (control.kind == CONTROL_IF)
        return value >= 0.0 ? EvaluateStatements(body, control.bodyLength) : value;

    // Bounds the loop, which fails once the condition still holds after kMaxLoopRuns runs. The
    // loop's value is the condition that ended it: with i = 0, while(2-i){i=i+1} runs three times
    // and yields -1.
    long runs = 0;
    while (value >= 0.0) {
        if (runs == kMaxLoopRuns)
            return Fail(kErrExpression);
        EvaluateStatements(body, control.bodyLength);
        ++runs;
        // A return( inside the body ends the loop here too; its value is already in ReturnValue,
        // so the 0 does not matter.
        if (ErrorCode())
            return 0.0;
        value = EvaluateStatements(condition, control.firstLength);
        if (ErrorCode())
            return value;
    }
    return value;
}

// Works through the statements in order and yields the value of the last one, so "a=1;a+1" gives
// 2. The check at the top of each round skips the remaining statements after an error or a return.
double EvaluateStatements(char *text, int length)
{
    for (;;) {
        if (ErrorCode())
            return 0.0;
        const sStatement statement = ReadStatement(text, length);
        text += statement.offset;
        length = statement.length;
        switch (statement.kind) {
        case sStatement::STATEMENT_NEGATIVE:
            return EvaluateTerm(text, length);
        case sStatement::STATEMENT_EMPTY:
            return 0.0;
        case sStatement::STATEMENT_PIECE: {
            const double value = EvaluateStatements(text, statement.separator);
            // A ';' at the very end adds no empty statement, so "a=5;" yields 5 and not 0.
            if (statement.separator == length - 1)
                return value;
            text += statement.separator + 1;
            length -= statement.separator + 1;
            continue;
        }
        case sStatement::STATEMENT_UNBALANCED:
            return Fail(kErrBracket);
        case sStatement::STATEMENT_TERM:
            break;
        }
        const double value = EvaluateTerm(text, length);
        // kErrFunction is the sign that the text may be a control statement, as "if(" is no
        // function name. A body that assigns must stand in { }: in "if(a)b=1" the '=' splits the
        // whole text, and the term fails with kErrAssign before the control statement is tried.
        if (ErrorCode() != kErrFunction)
            return value;
        // Has to be cleared first, or the condition and body would be skipped as if an error had
        // already happened.
        ErrorCode() = 0;
        const double controlValue = EvaluateControl(text, length);
        const int code = ErrorCode();
        if (code == 0 || code == kReturnSignal)
            return controlValue;
        // Whatever failed inside a control statement is reported as one code.
        return Fail(kErrFunction);
    }
}

double EvaluateWhole(char *text)
{
    ErrorCode() = 0;
    double value = text ? EvaluateStatements(text, (int)std::strlen(text)) : 0.0;
    // A return is no error to the caller: the signal is cleared and the stored value becomes the
    // result. Assignments made before an error are not undone.
    if (ErrorCode() == kReturnSignal) {
        ErrorCode() = 0;
        value = ReturnValue();
    }
    return ErrorCode() ? 0.0 : value;
}

} // namespace

int EvaluateExpression(char *text, double *result)
{
    if (text)
        RemoveBlanksInPlace(text);
    const double value = EvaluateWhole(text);
    if (result)
        *result = value;
    return ErrorCode();
}

double EvaluateString(char *text)
{
    return EvaluateWhole(text);
}

const char *ExpressionErrorText()
{
    const int code = ErrorCode();
    // SetExpressionError accepts any number, so the code is checked before it serves as an index.
    if (code > 0 || code < kErrAssign)
        return "unknown error of expression";
    return kErrorTexts[-code];
}

int GetExpressionError()
{
    return ErrorCode();
}

void SetExpressionError(int code)
{
    ErrorCode() = code;
}

void SetAngleUnit(int radians)
{
    ThreadAngleFactor() = radians ? 1.0 : kDegree;
}

int IsAngleUnitRadians()
{
    // The exact comparison works because SetAngleUnit stores precisely 1.0 for radians.
    return ThreadAngleFactor() == 1.0 ? 1 : 0;
}

double GetVariable(const char *name)
{
    if (!name)
        return 0.0;
    // The cast keeps characters above 127 from becoming negative indexes where char is signed. An
    // empty name selects slot 0.
    return Variables()[(unsigned char)name[0]];
}

double SetVariable(const char *name, double value)
{
    if (name)
        Variables()[(unsigned char)name[0]] = value;
    return value;
}

// Zero means yes here and in IsNumberText, so callers compare with == 0.
int IsVariableName(const char *text, int length)
{
    return length == 1 && IsLetter(text[0]) ? 0 : -1;
}

// Accepts an optional '-', digits with at most one point, and an optional exponent of one to three
// digits: "-1.5e+10" passes, while "+5", "-" and "1e1234" do not. The value is not judged: "1e999"
// passes and becomes an overflow error in NumberValue.
int IsNumberText(const char *text, int length)
{
    if (length <= 0 || length > kMaxNumberLength)
        return 1;
    int i = 0;
    bool digit = false;
    bool point = false;
    if (text[i] == '-')
        ++i;
    for (; i < length; ++i) {
        if (IsDigit(text[i]))
            digit = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (i == length)
        return digit ? 0 : 1;
    if (text[i] != 'e' || i == 0 || !(IsDigit(text[i - 1]) || text[i - 1] == '.'))
        return 1;
    ++i;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        ++i;
    const int exponentDigits = length - i;
    if (exponentDigits < 1 || exponentDigits > 3)
        return 1;
    for (; i < length; ++i) {
        if (!IsDigit(text[i]))
            return 1;
    }
    return 0;
}

// A null context detaches the thread from its whole chain and returns it to the process-wide set.
void InitVariableContext(sVariableContext *context)
{
    if (context)
        InitVariableContextFrom(context, t_pContext);
    else
        t_pContext = nullptr;
}

// Copies only the variables and angle factor; error code and return value start at zero. Nothing
// locks `from`, so it must not change during the copy. Each call needs a ClearVariableContext on
// the same thread, in reverse order when nested.
void InitVariableContextFrom(sVariableContext *context, const sVariableContext *from)
{
    std::memcpy(context->dVariables, from ? from->dVariables : g_dVariables, sizeof(g_dVariables));
    context->nError = 0;
    context->dReturnValue = 0.0;
    context->dAngleFactor = from ? from->dAngleFactor : g_dAngleFactor;
    context->pPrevious = t_pContext;
    t_pContext = context;
}

// Not for a context that is current: clearing pPrevious cuts the chain, and ClearVariableContext
// would then fall back to the process-wide set.
void ResetVariableContext(sVariableContext *context)
{
    std::fill_n(context->dVariables, sizeof(context->dVariables) / sizeof(double), 0.0);
    context->nError = 0;
    context->dReturnValue = 0.0;
    context->dAngleFactor = kDegree;
    context->pPrevious = nullptr;
}

void InitStartVariableContext(sVariableContext *context)
{
    ResetVariableContext(context);
    context->pPrevious = t_pContext;
    t_pContext = context;
}

// Leaves pPrevious alone, so undo it by passing the returned pointer to another call;
// ClearVariableContext would follow the context's own pPrevious instead.
sVariableContext *UseVariableContext(sVariableContext *context)
{
    sVariableContext *const previous = t_pContext;
    t_pContext = context;
    return previous;
}

void ClearVariableContext()
{
    t_pContext = t_pContext ? t_pContext->pPrevious : nullptr;
}

sVariableContext *GetVariableContext()
{
    return t_pContext;
}

void SetReturnValue(double value)
{
    ReturnValue() = value;
}

double GetReturnValue()
{
    return ReturnValue();
}

void RemoveBlanksInPlace(char *text)
{
    if (!text)
        return;
    // The write position never passes the read position, so no character is overwritten before it
    // has been read.
    char *out = text;
    for (const char *in = text; *in; ++in) {
        if (*in != ' ' && *in != '\t' && *in != '\r' && *in != '\n')
            *out++ = *in;
    }
    *out = 0;
}
