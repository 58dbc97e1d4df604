// Each step is made where the interpreter would make the same decision on
// the same piece of text, and runs what the interpreter runs there, with its
// error checks at the same places: a failed operand still lets the
// operation's own check set a later code, and a term that is no function is
// tried again as a control statement, with what the term assigned kept.
#include "umxcompiledexpression.h"

#include "umxexpression.h"
#include "umxexpressionsteps.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace umxexpr;

// References to the evaluator's own error code, variables and return value, gathered once by
// Evaluate for the whole recursion. A const sState still lets Run write through them.
struct CUmxCompiledExpression::sState
{
    int &nError;
    double *pVariables;
    double &dReturnValue;
};

CUmxCompiledExpression::CUmxCompiledExpression(const char *text)
{
    // A null text adds no step; Evaluate then finds no root and gives 0 without an error.
    if (!text)
        return;
    std::string piece(text);
    RemoveBlanksInPlace(piece.data());
    // Removing blanks moves the terminator but not the string's stored size, so the size is taken
    // again before it is passed on as the length.
    piece.resize(std::strlen(piece.c_str()));
    m_nRoot = CompileStatements(piece.c_str(), static_cast<int>(piece.size()));
}

// Steps refer to each other by index, which stays valid when the vector grows. Operands are added
// before the step that uses them, so the root comes last.
int CUmxCompiledExpression::Add(const sStep &step)
{
    m_Steps.push_back(step);
    return static_cast<int>(m_Steps.size()) - 1;
}

int CUmxCompiledExpression::CompileStatements(const char *text, int length)
{
    // Pieces are collected locally because nested lists append their own to m_Pieces during the
    // recursion; appending these in one go at the end keeps them contiguous, as nPieces and
    // nPieceCount require.
    std::vector<int> pieces;
    sStep statements;
    statements.nKind = STEP_STATEMENTS;
    for (;;) {
        const sStatement statement = ReadStatement(text, length);
        text += statement.offset;
        length = statement.length;
        if (statement.kind == sStatement::STATEMENT_PIECE) {
            pieces.push_back(CompileStatements(text, statement.separator));
            // A separator on the last character leaves no closing statement: nSecond keeps its
            // initial value, and Run gives the last piece's value. Otherwise the text moves past
            // the separator: with length 3 and the separator at 1, the piece has 1 character and 1
            // remains.
            if (statement.separator == length - 1)
                break;
            text += statement.separator + 1;
            length -= statement.separator + 1;
            continue;
        }
        sStep last;
        switch (statement.kind) {
        case sStatement::STATEMENT_NEGATIVE:
            statements.nSecond = CompileTerm(text, length);
            break;
        case sStatement::STATEMENT_EMPTY:
            last.nKind = STEP_ZERO;
            statements.nSecond = Add(last);
            break;
        case sStatement::STATEMENT_UNBALANCED:
            last.nKind = STEP_FAIL;
            last.nCode = kErrBracket;
            statements.nSecond = Add(last);
            break;
        default:
            // Both readings of the same text are compiled now, because only the term's error code
            // at run time tells whether the control reading is wanted.
            last.nKind = STEP_TERM_OR_CONTROL;
            last.nFirst = CompileTerm(text, length);
            last.nSecond = CompileControl(text, length);
            statements.nSecond = Add(last);
            break;
        }
        break;
    }
    statements.nPieces = static_cast<int>(m_Pieces.size());
    statements.nPieceCount = static_cast<int>(pieces.size());
    m_Pieces.insert(m_Pieces.end(), pieces.begin(), pieces.end());
    return Add(statements);
}

int CUmxCompiledExpression::CompileTerm(const char *text, int length)
{
    const sTerm term = ReadTerm(text, length);
    const char *const piece = text + term.offset;
    sStep step;
    step.nCode = term.code;
    switch (term.kind) {
    case sTerm::TERM_NUMBER:
        step.nKind = STEP_NUMBER;
        // The piece lies inside a longer text, so it is copied to get a terminator right after the
        // number.
        step.dValue = ReadNumber(std::string(piece, static_cast<size_t>(term.length)).c_str());
        break;
    case sTerm::TERM_VARIABLE:
        step.nKind = STEP_VARIABLE;
        break;
    case sTerm::TERM_OPERATOR:
        step.nKind = STEP_APPLY;
        if (term.code == '=' && IsVariableName(piece, term.split) == 0)
            step.nAssign = static_cast<unsigned char>(piece[0]);
        // An operator at position 0 has no left operand; -1 makes Run use 0 for it. With split 1
        // in a piece of 4 characters, the left side takes 1 character and the right side the 2
        // from position 2.
        step.nFirst = term.split > 0 ? CompileTerm(piece, term.split) : -1;
        step.nSecond = CompileTerm(piece + term.split + 1, term.length - term.split - 1);
        break;
    case sTerm::TERM_FUNCTION:
        step.nKind = STEP_APPLY;
        // Here split is where the argument begins. A function has this one operand only, and Run
        // skips nSecond for codes up to kLastFunction.
        step.nFirst = CompileTerm(piece + term.split, term.length - term.split);
        break;
    default:
        step.nKind = STEP_FAIL;
        break;
    }
    return Add(step);
}

int CUmxCompiledExpression::CompileControl(const char *text, int length)
{
    const sControl control = ReadControl(text, length);
    sStep step;
    switch (control.kind) {
    case CONTROL_NONE:
        // Not an error while compiling: Run raises it only if the term reading of the same text
        // failed first.
        step.nKind = STEP_NO_CONTROL;
        break;
    case CONTROL_RETURN:
        step.nKind = STEP_RETURN;
        step.nFirst = CompileStatements(text + control.first, control.firstLength);
        break;
    default:
        step.nKind = control.kind == CONTROL_IF ? STEP_IF : STEP_WHILE;
        step.nFirst = CompileStatements(text + control.first, control.firstLength);
        step.nSecond = CompileStatements(text + control.body, control.bodyLength);
        break;
    }
    return Add(step);
}

// Walks the steps recursively. The returned value counts only while nError is 0, so callers look
// at nError after a nested Run before they rely on it.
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
        // The left operand runs first, so the right one sees what it assigned. No error test
        // stands between them or before Operate; after a failure the leaves simply yield 0.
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
            // With no closing statement the last piece's value is the list's value; values of
            // earlier pieces are dropped and only their assignments last.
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
        // Without this reset the steps of the control statement would see the term's error and
        // give 0 at once.
        state.nError = 0;
        const double controlValue = Run(step.nSecond, state);
        // The return signal is passed up untouched; any other error inside the control statement
        // is replaced by kErrFunction.
        if (state.nError == 0 || state.nError == kReturnSignal)
            return controlValue;
        return Fail(kErrFunction);
    }
    case STEP_RETURN: {
        const double value = Run(step.nFirst, state);
        if (state.nError)
            return value;
        state.dReturnValue = value;
        // A return travels as a nonzero error code, so the ordinary error checks unwind lists and
        // loops. Those may yield 0 on the way, which is why the value is kept in dReturnValue.
        state.nError = kReturnSignal;
        return value;
    }
    case STEP_IF: {
        const double value = Run(step.nFirst, state);
        if (state.nError)
            return value;
        // Zero counts as true. When the condition is negative, the condition's own value is the
        // result, so -2 gives -2.
        return value >= 0.0 ? Run(step.nSecond, state) : value;
    }
    case STEP_WHILE: {
        double value = Run(step.nFirst, state);
        if (state.nError)
            return value;
        long runs = 0;
        // Condition values 2, 1, 0, -1 run the body three times and give -1. The limit is tested
        // before the body, so exactly kMaxLoopRuns runs are allowed and one more fails.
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

// The variables must be set before the call. The error code is cleared first, so an earlier
// failure does not carry over, and on failure the result is still written, as 0.
int CUmxCompiledExpression::Evaluate(double *result) const
{
    const sState state{ErrorCode(), Variables(), ReturnValue()};
    state.nError = 0;
    double value = m_nRoot >= 0 ? Run(m_nRoot, state) : 0.0;
    // The signal that unwound the steps is not a failure: it is cleared and the stored value
    // taken.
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

// Looks at all compiled steps, even those a run may not reach, so true means only that the
// variable may be read.
bool CUmxCompiledExpression::ReadsVariable(char name) const
{
    for (const sStep &step : m_Steps) {
        if (step.nKind == STEP_VARIABLE && step.nCode == static_cast<unsigned char>(name))
            return true;
    }
    return false;
}

// A term that cannot fail makes the control statement of its text
// unreachable; every step that could assign or signal a return is refused.
bool CUmxCompiledExpression::IsBoundable(int index) const
{
    const sStep &step = m_Steps[static_cast<size_t>(index)];
    switch (step.nKind) {
    case STEP_NUMBER:
        return std::isfinite(step.dValue);
    case STEP_VARIABLE:
    case STEP_ZERO:
        return true;
    case STEP_APPLY:
        // Follows Run's choice of operands: a missing left one is acceptable, and the right one
        // matters only for codes above kLastFunction.
        return step.nCode != '=' && (step.nFirst < 0 || IsBoundable(step.nFirst))
            && (step.nCode <= kLastFunction || IsBoundable(step.nSecond));
    case STEP_STATEMENTS:
        for (int k = 0; k < step.nPieceCount; ++k) {
            if (!IsBoundable(m_Pieces[static_cast<size_t>(step.nPieces + k)]))
                return false;
        }
        return step.nSecond < 0 || IsBoundable(step.nSecond);
    case STEP_TERM_OR_CONTROL:
        return IsBoundable(step.nFirst);
    default:
        return false;
    }
}

// Follows Run with ranges in place of values, and gives false as soon as a step cannot be bounded;
// range is then not to be used. The ranges array is indexed by variable code, so it must reach
// every code the expression reads.
bool CUmxCompiledExpression::RangeOf(int index, const sValueRange *ranges, sValueRange &range) const
{
    const sStep &step = m_Steps[static_cast<size_t>(index)];
    switch (step.nKind) {
    case STEP_NUMBER:
        range = {step.dValue, step.dValue};
        return std::isfinite(step.dValue);
    case STEP_VARIABLE:
        range = ranges[step.nCode];
        return true;
    case STEP_APPLY: {
        if (step.nCode == '=')
            return false;
        // Left at its default when there is no left operand, matching the 0 that Run uses.
        sValueRange x;
        sValueRange y;
        if (step.nFirst >= 0 && !RangeOf(step.nFirst, ranges, x))
            return false;
        if (step.nCode > kLastFunction && !RangeOf(step.nSecond, ranges, y))
            return false;
        return OperateOnRanges(step.nCode, x, y, range);
    }
    case STEP_ZERO:
        range = {};
        return true;
    case STEP_STATEMENTS:
        // Each piece overwrites range, so the last one stays; the earlier ones are walked because
        // a failure in them would fail the whole.
        for (int k = 0; k < step.nPieceCount; ++k) {
            if (!RangeOf(m_Pieces[static_cast<size_t>(step.nPieces + k)], ranges, range))
                return false;
        }
        return step.nSecond < 0 || RangeOf(step.nSecond, ranges, range);
    case STEP_TERM_OR_CONTROL:
        return RangeOf(step.nFirst, ranges, range);
    default:
        return false;
    }
}

// Tests the form of the expression alone. When this is false, CannotFail is false for any ranges,
// since RangeOf refuses the same steps.
bool CUmxCompiledExpression::CanBeBounded() const
{
    return m_nRoot >= 0 && IsBoundable(m_nRoot);
}

// Only the success of the walk matters; the computed range is dropped.
bool CUmxCompiledExpression::CannotFail(const sValueRange *ranges) const
{
    sValueRange range;
    return m_nRoot >= 0 && RangeOf(m_nRoot, ranges, range);
}
