// What the text interpreter of the expression language and its compiled
// form share, so that both read a text the same way and compute the same
// bits: where a text is cut (operators, brackets, statements, function
// names), what an operation does with its operand values, and where the
// calling thread's variables, error code and return value live. Not for
// use outside the evaluator.
#pragma once

namespace umxexpr {

enum
{
    kErrExp = -1,
    kErrLog = -2,
    kErrSin = -3,
    kErrCos = -4,
    kErrTan = -5,
    kErrSqrt = -7,
    kErrSinh = -8,
    kErrCosh = -9,
    kErrAsin = -11,
    kErrAcos = -12,
    kErrLog10 = -14,
    kErrDivision = -15,
    kErrPower = -16,
    kErrBracket = -17,
    kErrFunction = -18,
    kErrExpression = -19,
    kErrFloat = -20,
    kReturnSignal = -21,
    kErrAssign = -22,
};

// Operators in the order a term is split by them.
inline constexpr char kOperators[] = "=+-*/^";
// Operations above this code are the binary operators (their character);
// 0..14 are the functions.
inline constexpr int kLastFunction = 14;
inline constexpr long kMaxLoopRuns = 10000000;
// Largest argument of exp (sinh, cosh) that stays finite.
inline constexpr double kExpLimit = 709.782712893384;
// Largest argument of sin, cos and tan, in the task's angle unit.
inline constexpr double kTrigLimit = 65536.0;

// Radians per angle unit of the task.
double AngleFactor();

// The calling thread's current state: its context's, or the process-wide one.
int &ErrorCode();
double *Variables();
double &ReturnValue();

// Sets the code; 0 and the overflow value are what the failing operation
// yields.
double Fail(int code);
double Overflow(int code);

// A number of the language (IsNumberText holds) read with '.' as its point;
// the text ends at its terminating zero.
double ReadNumber(const char *text);
// The value of a number piece once read: an infinity fails.
double NumberValue(double value);

// What a term is, read as the evaluator reads it: brackets around the
// whole are taken off first. Places are offsets into the text given.
struct sTerm
{
    enum eKind
    {
        TERM_FAIL,      // code: the error code
        TERM_NUMBER,
        TERM_VARIABLE,  // code: the variable's character
        TERM_OPERATOR,  // code: the operator's character; split: its place
        TERM_FUNCTION,  // code: the function's code; split: where its "(argument)" starts
    };
    eKind kind = TERM_FAIL;
    int code = 0;
    int offset = 0;  // the term past the brackets taken off
    int length = 0;
    int split = 0;
};
sTerm ReadTerm(const char *text, int length);

// What the statements of a text begin with: braces around the whole are
// taken off first.
struct sStatement
{
    enum eKind
    {
        STATEMENT_NEGATIVE,    // a piece of negative length: a term that fails
        STATEMENT_EMPTY,       // nothing, or a lone ';': 0
        STATEMENT_PIECE,       // a statement ended by the ';' at `separator`
        STATEMENT_UNBALANCED,  // brackets that do not close
        STATEMENT_TERM,        // one term, or else a control statement
    };
    eKind kind = STATEMENT_EMPTY;
    int offset = 0;  // the statements past the braces taken off
    int length = 0;
    int separator = -1;
};
sStatement ReadStatement(const char *text, int length);

// A control statement ("return(", "if(", "while("): the statements of a
// return, or the condition and the body of an if or a while, as offsets
// into the text.
enum eControl
{
    CONTROL_NONE,
    CONTROL_RETURN,
    CONTROL_IF,
    CONTROL_WHILE,
};
struct sControl
{
    eControl kind = CONTROL_NONE;
    int first = 0;
    int firstLength = 0;
    int body = 0;
    int bodyLength = 0;
};
sControl ReadControl(const char *text, int length);

// The operation (a function code or an operator character) applied to its
// operand values, with every check of its own: applied even after a failed
// operand, so its check may set a later code. `assignTo` is the variable a
// '=' assigns to (the character of a one-letter left side), or -1.
double Operate(int operation, double x, double y, int assignTo);

}  // namespace umxexpr
