// Each step is made where the interpreter would make the same decision on
// the same piece of text, and runs what the interpreter runs there, with its
// error checks at the same places: a failed operand still lets the
// operation's own check set a later code, and a term that is no function is
// tried again as a control statement, with what the term assigned kept.
#include "umxcompiledexpression.h"

#include "umxexpression.h"
#include "umxexpressionsteps.h"

#include <cstring>
#include <string>

using namespace umxexpr;

struct CUmxCompiledExpression::sState
{
    int &nError;
    double *pVariables;
    double &dReturnValue;
};

CUmxCompiledExpression::CUmxCompiledExpression(const char *text)
{
    if (!text)
        return;
    std::string piece(text);
    RemoveBlanksInPlace(piece.data());
    piece.resize(std::strlen(piece.c_str()));
    m_nRoot = CompileStatements(piece.c_str(), static_cast<int>(piece.size()));
}

int CUmxCompiledExpression::Add(const sStep &step)
{
    m_Steps.push_back(step);
    return static_cast<int>(m_Steps.size()) - 1;
}

int CUmxCompiledExpression::CompileStatements(const char *text, int length)
{
    std::vector<int> pieces;
    sStep statements;
    statements.nKind = STEP_STATEMENTS;
    for (;;) {
        if (length < 0) {
            statements.nSecond = CompileTerm(text, length);
            break;
        }
        if (length == 0 || (length == 1 && text[0] == ';')) {
            sStep zero;
            zero.nKind = STEP_ZERO;
            statements.nSecond = Add(zero);
            break;
        }
        if (length >= 2 && text[0] == '{' && text[length - 1] == '}') {
            ++text;
            length -= 2;
            continue;
        }
        bool balanced = true;
        const int separator = FindStatementEnd(text, length, balanced);
        if (separator >= 0) {
            pieces.push_back(CompileStatements(text, separator));
            if (separator == length - 1)
                break;
            text += separator + 1;
            length -= separator + 1;
            continue;
        }
        if (!balanced) {
            sStep fail;
            fail.nKind = STEP_FAIL;
            fail.nCode = kErrBracket;
            statements.nSecond = Add(fail);
            break;
        }
        sStep either;
        either.nKind = STEP_TERM_OR_CONTROL;
        either.nFirst = CompileTerm(text, length);
        either.nSecond = CompileControl(text, length);
        statements.nSecond = Add(either);
        break;
    }
    statements.nPieces = static_cast<int>(m_Pieces.size());
    statements.nPieceCount = static_cast<int>(pieces.size());
    m_Pieces.insert(m_Pieces.end(), pieces.begin(), pieces.end());
    return Add(statements);
}

int CUmxCompiledExpression::CompileTerm(const char *text, int length)
{
    sStep step;
    for (;;) {
        if (length <= 0) {
            step.nKind = STEP_FAIL;
            step.nCode = kErrExpression;
            return Add(step);
        }
        if (IsNumberText(text, length) == 0) {
            step.nKind = STEP_NUMBER;
            step.dValue = ReadNumber(std::string(text, static_cast<size_t>(length)).c_str());
            return Add(step);
        }
        if (IsVariableName(text, length) == 0) {
            step.nKind = STEP_VARIABLE;
            step.nCode = static_cast<unsigned char>(text[0]);
            return Add(step);
        }
        for (const char *op = kOperators; *op; ++op) {
            int roundDepth = 0;
            const int at = FindOperator(text, length, *op, roundDepth);
            if (at >= 0) {
                step.nKind = STEP_APPLY;
                step.nCode = *op;
                if (*op == '=' && IsVariableName(text, at) == 0)
                    step.nAssign = static_cast<unsigned char>(text[0]);
                step.nFirst = at > 0 ? CompileTerm(text, at) : -1;
                step.nSecond = CompileTerm(text + at + 1, length - at - 1);
                return Add(step);
            }
            if (roundDepth != 0) {
                step.nKind = STEP_FAIL;
                step.nCode = kErrBracket;
                return Add(step);
            }
        }
        if (text[0] == '(' && text[length - 1] == ')') {
            ++text;
            length -= 2;
            continue;
        }
        int nameLength = 0;
        const int function = FindFunction(text, length, nameLength);
        if (function < 0) {
            step.nKind = STEP_FAIL;
            step.nCode = kErrFunction;
            return Add(step);
        }
        const int open = nameLength - 1;
        step.nKind = STEP_APPLY;
        step.nCode = function;
        step.nFirst = CompileTerm(text + open, length - open);
        return Add(step);
    }
}

int CUmxCompiledExpression::CompileControl(const char *text, int length)
{
    int headLength = 0;
    const eControl control = FindControl(text, length, headLength);
    sStep step;
    if (control == CONTROL_NONE) {
        step.nKind = STEP_NO_CONTROL;
        return Add(step);
    }
    if (control == CONTROL_RETURN) {
        step.nKind = STEP_RETURN;
        step.nFirst = CompileStatements(text + headLength, length - headLength - 1);
        return Add(step);
    }
    const char *condition = text + headLength;
    const int conditionLength = FindClosingBracket(condition, length - headLength);
    const char *body = condition + conditionLength + 1;
    step.nKind = control == CONTROL_IF ? STEP_IF : STEP_WHILE;
    step.nFirst = CompileStatements(condition, conditionLength);
    step.nSecond = CompileStatements(body, length - static_cast<int>(body - text));
    return Add(step);
}

double CUmxCompiledExpression::Run(int index, const sState &state) const
{
    const sStep &step = m_Steps[static_cast<size_t>(index)];
    switch (step.nKind) {
    case STEP_FAIL:
        return state.nError ? 0.0 : Fail(step.nCode);
    case STEP_NUMBER:
        return state.nError ? 0.0 : NumberValue(step.dValue);
    case STEP_VARIABLE:
        return state.nError ? 0.0 : state.pVariables[step.nCode];
    case STEP_APPLY: {
        if (state.nError)
            return 0.0;
        const double x = step.nFirst >= 0 ? Run(step.nFirst, state) : 0.0;
        const double y = step.nCode > kLastFunction ? Run(step.nSecond, state) : 0.0;
        return Operate(step.nCode, x, y, step.nAssign);
    }
    case STEP_ZERO:
        return 0.0;
    case STEP_STATEMENTS: {
        for (int k = 0; k < step.nPieceCount; ++k) {
            if (state.nError)
                return 0.0;
            const double value = Run(m_Pieces[static_cast<size_t>(step.nPieces + k)], state);
            if (k == step.nPieceCount - 1 && step.nSecond < 0)
                return value;
        }
        if (state.nError)
            return 0.0;
        return Run(step.nSecond, state);
    }
    case STEP_TERM_OR_CONTROL: {
        const double value = Run(step.nFirst, state);
        if (state.nError != kErrFunction)
            return value;
        state.nError = 0;
        const double controlValue = Run(step.nSecond, state);
        if (state.nError == 0 || state.nError == kReturnSignal)
            return controlValue;
        return Fail(kErrFunction);
    }
    case STEP_RETURN: {
        const double value = Run(step.nFirst, state);
        if (state.nError)
            return value;
        state.dReturnValue = value;
        state.nError = kReturnSignal;
        return value;
    }
    case STEP_IF: {
        const double value = Run(step.nFirst, state);
        if (state.nError)
            return value;
        return value >= 0.0 ? Run(step.nSecond, state) : value;
    }
    case STEP_WHILE: {
        double value = Run(step.nFirst, state);
        if (state.nError)
            return value;
        long runs = 0;
        while (value >= 0.0) {
            if (runs == kMaxLoopRuns)
                return Fail(kErrExpression);
            Run(step.nSecond, state);
            ++runs;
            if (state.nError)
                return 0.0;
            value = Run(step.nFirst, state);
            if (state.nError)
                return value;
        }
        return value;
    }
    case STEP_NO_CONTROL:
        return Fail(kErrFunction);
    }
    return 0.0;
}

int CUmxCompiledExpression::Evaluate(double *result) const
{
    const sState state{ErrorCode(), Variables(), ReturnValue()};
    state.nError = 0;
    double value = m_nRoot >= 0 ? Run(m_nRoot, state) : 0.0;
    if (state.nError == kReturnSignal) {
        state.nError = 0;
        value = state.dReturnValue;
    }
    if (state.nError)
        value = 0.0;
    if (result)
        *result = value;
    return state.nError;
}

bool CUmxCompiledExpression::ReadsVariable(char name) const
{
    for (const sStep &step : m_Steps) {
        if (step.nKind == STEP_VARIABLE && step.nCode == static_cast<unsigned char>(name))
            return true;
    }
    return false;
}
