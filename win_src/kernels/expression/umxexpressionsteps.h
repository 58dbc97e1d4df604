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

// Scans right to left for an operator outside ( ) and { }. Returns its
// position, or -1; ends with the ( ) depth of the whole piece.
int FindOperator(const char *text, int length, char op, int &roundDepth);
// Position of the ')' closing a control statement's condition, the piece
// starting just after the statement's '('; the length when there is none.
int FindClosingBracket(const char *text, int length);
// Position of the first ';' outside ( ) and { }, or -1; `balanced` tells
// whether both kinds of bracket close within the piece.
int FindStatementEnd(const char *text, int length, bool &balanced);
// The function whose name ("sin(" ...) opens the piece: its code, with the
// length of its name; -1 for none.
int FindFunction(const char *text, int length, int &nameLength);
// The length of the control statement's head ("return(", "if(", "while(")
// that opens the piece, with which one; 0 for none.
enum eControl
{
    CONTROL_NONE,
    CONTROL_RETURN,
    CONTROL_IF,
    CONTROL_WHILE,
};
eControl FindControl(const char *text, int length, int &headLength);

// The operation (a function code or an operator character) applied to its
// operand values, with every check of its own: applied even after a failed
// operand, so its check may set a later code. `assignTo` is the variable a
// '=' assigns to (the character of a one-letter left side), or -1.
double Operate(int operation, double x, double y, int assignTo);

}  // namespace umxexpr
