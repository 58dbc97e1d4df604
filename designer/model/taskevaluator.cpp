#include "taskevaluator.h"

#include "cp1251.h"
#include "umxexpression.h"

#include <cmath>

namespace tpl {

namespace {

// A value no variable can count on holding: a text whose value differs
// when its variables hold it reads them.
constexpr double kOtherValue = 1.2345678901;

std::pair<bool, double> evaluateIn(sVariableContext &state, const QByteArray &text, int angleDegrees)
{
    const CVariableContextScope scope(&state);
    SetAngleUnit(angleDegrees == 1 ? 0 : 1);
    // The evaluator writes into the text it reads.
    QByteArray buffer = text;
    double value = 0;
    const int code = EvaluateExpression(buffer.data(), &value);
    return {code == 0 && std::isfinite(value), value};
}

void setVariable(sVariableContext &state, char name, double value)
{
    const CVariableContextScope scope(&state);
    const char text[2] = {name, 0};
    SetVariable(text, value);
}

// The value in the kernels' state, and whether the other start gives it too.
Evaluation evaluateBoth(sVariableContext &state, sVariableContext &otherStart, const QString &text, int angleDegrees)
{
    if (text.trimmed().isEmpty())
        return {};
    // The kernels read the task's bytes.
    const QByteArray bytes = toCp1251(text);
    const std::pair<bool, double> value = evaluateIn(state, bytes, angleDegrees);
    // Without a variable it can neither read nor assign one.
    if (!readsVariable(text, nullptr))
        return {value.first, value.second, false};
    const std::pair<bool, double> other = evaluateIn(otherStart, bytes, angleDegrees);
    return {value.first, value.second, value.first && !(other.first && other.second == value.second)};
}

} // namespace

TaskEvaluator::TaskEvaluator()
    : m_state(std::make_unique<sVariableContext>()), m_otherStart(std::make_unique<sVariableContext>())
{
    ResetVariableContext(m_state.get());
    ResetVariableContext(m_otherStart.get());
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        const char name[2] = {letter, 0};
        if (IsVariableName(name, 1) == 0)
            setVariable(*m_otherStart, letter, kOtherValue);
    }
}

TaskEvaluator::TaskEvaluator(const TaskEvaluator &other)
    : m_state(std::make_unique<sVariableContext>(*other.m_state)),
      m_otherStart(std::make_unique<sVariableContext>(*other.m_otherStart))
{
}

TaskEvaluator &TaskEvaluator::operator=(const TaskEvaluator &other)
{
    *m_state = *other.m_state;
    *m_otherStart = *other.m_otherStart;
    return *this;
}

TaskEvaluator::~TaskEvaluator() = default;

Evaluation TaskEvaluator::evaluate(const QString &text, int angleDegrees)
{
    return evaluateBoth(*m_state, *m_otherStart, text, angleDegrees);
}

Evaluation TaskEvaluator::evaluateAside(const QString &text, int angleDegrees) const
{
    TaskEvaluator copy = *this;
    return copy.evaluate(text, angleDegrees);
}

Evaluation TaskEvaluator::constantOver(const QString &text, int angleDegrees, const char *varying) const
{
    // Two settings of a variable cannot tell: a pulse is 0 at most times.
    if (readsVariable(text, varying))
        return {};
    return evaluateAside(text, angleDegrees);
}

void TaskEvaluator::set(char name, double value)
{
    setVariable(*m_state, name, value);
    setVariable(*m_otherStart, name, value);
}

bool readsVariable(const QString &text, const char *names)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isDigit() || c == QLatin1Char('.')) {
            // A number, with the exponent the kernels read in it.
            while (i < n && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.')))
                ++i;
            if (i + 1 < n && text.at(i) == QLatin1Char('e')) {
                qsizetype e = i + 1;
                if (text.at(e) == QLatin1Char('+') || text.at(e) == QLatin1Char('-'))
                    ++e;
                if (e < n && text.at(e).isDigit())
                    i = e;
            }
            continue;
        }
        if (!c.isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && (text.at(end).isLetterOrNumber()))
            ++end;
        qsizetype next = end;
        while (next < n && text.at(next).isSpace())
            ++next;
        // A function's or a statement's name; any other word is read letter
        // by letter.
        if (next >= n || text.at(next) != QLatin1Char('(')) {
            for (qsizetype k = i; k < end; ++k) {
                if (!names && text.at(k).isLetter())
                    return true;
                for (const char *name = names; name && *name; ++name) {
                    if (text.at(k) == QLatin1Char(*name))
                        return true;
                }
            }
        }
        i = end;
    }
    return false;
}

bool isPlainNumber(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    return IsNumberText(bytes.constData(), int(bytes.size())) == 0;
}

} // namespace tpl
