#include "readercontext.h"

#include "checktext.h"
#include "formula.h"
#include "language.h"
#include "tplnumbers.h"

namespace tpl {

void addLineWarning(QStringList &list, int line, const QString &text)
{
    list.append(check::fill(tr("строка %1: %2", "line %1: %2"), {QString::number(line), text}));
}

void addWarning(QStringList &list, const char *russian, const char *english,
                const QStringList &args)
{
    list.append(check::fill(tr(russian, english), args));
}

double ReaderContext::evaluate(int line, const QString &name, const QString &text, int angleMode,
                               double fallback) const
{
    return evaluateOk(line, name, text, angleMode, nullptr, fallback);
}

double ReaderContext::evaluateOk(int line, const QString &name, const QString &text,
                                 int angleMode, bool *ok, double fallback) const
{
    // A statement program is the kernels' evaluator's alone.
    const std::pair<bool, double> value =
        isStatementProgram(text) ? evaluateProgram(text, angleMode) : evaluateConstant(text, angleMode);
    if (ok)
        *ok = value.first;
    if (value.first)
        return value.second;
    addLineWarning(messages, line,
                   check::fill(tr("не удалось вычислить %1: «%2» — взято %3",
                                  "could not evaluate %1: '%2' - %3 taken"),
                               {name, text.trimmed(), cFormat(fallback, 'g', 6)}));
    return fallback;
}

} // namespace tpl
