// Expression evaluator of the task language: numbers, one-letter variables,
// "=+-*/^", fourteen functions, ';' statements, { } blocks and the control
// statements return(, if( and while(.
//
// It works directly on the caller's writable buffer (a zero is written behind
// a piece for a moment and the character put back), keeps no parsed form and
// allocates nothing. Errors are codes 0 and -1..-22; ExpressionErrorText gives
// the fixed text of the current one.
#pragma once

// Everything one thread needs to evaluate on its own. While a context is the
// current one of a thread, that thread's variables, error code, return value
// and angle unit live here instead of in the process-wide set.
struct sVariableContext
{
    double dVariables[256];
    int nError;
    double dReturnValue;
    double dAngleFactor;
    sVariableContext *pPrevious;
};

// Removes blanks in place, resets the error code and evaluates the text as
// statements. Stores the result (0 on error) and returns the error code.
int EvaluateExpression(char *text, double *result);
// The same without removing blanks; read the code with GetExpressionError.
double EvaluateString(char *text);

const char *ExpressionErrorText();
int GetExpressionError();
void SetExpressionError(int code);

// Nonzero: angles in radians; zero: in degrees (the start-up unit).
void SetAngleUnit(int radians);
int IsAngleUnitRadians();

// The variable is the one named by the first character of name.
double GetVariable(const char *name);
double SetVariable(const char *name, double value);

// 0 for a single letter A-Z or a-z, else -1.
int IsVariableName(const char *text, int length);
// 0 when the piece is a number of the language, else 1.
int IsNumberText(const char *text, int length);

// Starts the context from a copy of the calling thread's current variables
// and angle unit and makes it the thread's current context; Clear gives the
// thread back the context current before it.
void InitVariableContext(sVariableContext *context);
// The same from the variables and angle unit of `from` (null: the
// process-wide set): a helper thread starts where the thread it helps
// stands.
void InitVariableContextFrom(sVariableContext *context, const sVariableContext *from);
// The same from the state the process starts with: every variable zero,
// angles in degrees; nothing of another thread's is read.
void InitStartVariableContext(sVariableContext *context);
void ClearVariableContext();
sVariableContext *GetVariableContext();

// The state the process starts with, without making it anyone's current
// context: the context of a long-lived owner that evaluates now on one
// thread, now on another.
void ResetVariableContext(sVariableContext *context);
// Makes the context, as it stands, the calling thread's current one (null:
// none) and returns the one current before; its variables, error code and
// angle unit go on from where its last use left them.
sVariableContext *UseVariableContext(sVariableContext *context);

// A context of the calling thread's own while one lives, started as the
// process starts: for evaluations that are nobody else's state and must
// not take anyone's over either.
class CStartVariableContext
{
public:
    CStartVariableContext() { InitStartVariableContext(&m_Context); }
    ~CStartVariableContext() { ClearVariableContext(); }
    CStartVariableContext(const CStartVariableContext &) = delete;
    CStartVariableContext &operator=(const CStartVariableContext &) = delete;

private:
    sVariableContext m_Context;
};

// While one lives, the calling thread evaluates in the given context and
// what it assigns stays there; the thread's context before comes back at
// its end. The context must not be current on another thread meanwhile.
class CVariableContextScope
{
public:
    explicit CVariableContextScope(sVariableContext *context) : m_pPrevious(UseVariableContext(context)) {}
    ~CVariableContextScope() { UseVariableContext(m_pPrevious); }
    CVariableContextScope(const CVariableContextScope &) = delete;
    CVariableContextScope &operator=(const CVariableContextScope &) = delete;

private:
    sVariableContext *m_pPrevious;
};

void SetReturnValue(double value);
double GetReturnValue();

// Drops space, tab, CR and LF; every other byte stays.
void RemoveBlanksInPlace(char *text);
