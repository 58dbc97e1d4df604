// A text of the expression language read once into the steps its
// evaluation takes, for evaluating it at many points without reading it
// again. Every evaluation gives what EvaluateExpression gives on the same
// text at that moment: the same value bits, the same error code, the same
// assignments and return value, in the calling thread's current context.
// The object is not changed by evaluating, so threads may share it.
#pragma once

#include "umxexpressionrange.h"

#include <vector>

class CUmxCompiledExpression
{
public:
    // The text as EvaluateExpression takes it: blanks are removed first.
    // A null text evaluates as EvaluateExpression evaluates a null one.
    explicit CUmxCompiledExpression(const char *text);

    // Stores the result (0 on error) and returns the error code.
    int Evaluate(double *result) const;

    // Whether the text reads the variable anywhere.
    bool ReadsVariable(char name) const;

    // Whether CannotFail can ever hold: false for a text that assigns, runs
    // a control statement or has a term that fails whatever the values.
    bool CanBeBounded() const;
    // True when no evaluation can fail while every variable v holds a value
    // within ranges[v] (256 of them); false also where that is not shown.
    bool CannotFail(const umxexpr::sValueRange *ranges) const;

private:
    enum eKind
    {
        STEP_FAIL,             // a term that fails with its code
        STEP_NUMBER,
        STEP_VARIABLE,
        STEP_APPLY,            // a function or operator on its operand terms
        STEP_ZERO,             // an empty statement
        STEP_STATEMENTS,       // statements one after the other
        STEP_TERM_OR_CONTROL,  // a term, else a control statement of the same text
        STEP_RETURN,
        STEP_IF,
        STEP_WHILE,
        STEP_NO_CONTROL,
    };

    struct sStep
    {
        eKind nKind = STEP_ZERO;
        // Operation of STEP_APPLY, code of STEP_FAIL, variable of STEP_VARIABLE.
        int nCode = 0;
        // The variable a '=' assigns to, or -1.
        int nAssign = -1;
        // Operand terms (the left one -1 when absent), the term and the control
        // of STEP_TERM_OR_CONTROL, the condition and body of a control
        // statement, the statements of STEP_RETURN.
        int nFirst = -1;
        int nSecond = -1;
        // STEP_STATEMENTS: its statements are m_Pieces[nPieces .. nPieces +
        // nPieceCount); nSecond then is what follows the last one, or -1 when
        // the last one's value is the result.
        int nPieces = 0;
        int nPieceCount = 0;
        double dValue = 0;
    };

    struct sState;

    int Add(const sStep &step);
    int CompileStatements(const char *text, int length);
    int CompileTerm(const char *text, int length);
    int CompileControl(const char *text, int length);
    double Run(int step, const sState &state) const;
    bool IsBoundable(int step) const;
    bool RangeOf(int step, const umxexpr::sValueRange *ranges, umxexpr::sValueRange &range) const;

    std::vector<sStep> m_Steps;
    std::vector<int> m_Pieces;
    int m_nRoot = -1;
};
