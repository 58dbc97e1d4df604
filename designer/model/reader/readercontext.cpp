/*
 * Gives the parsers one way to evaluate a field, report trouble and keep its text. evaluate and
 * evaluateOk run the text through the shared evaluator and hand the result to taken, which chooses
 * between value and fallback and writes the warning. The methods are const, yet they append to the
 * caller's lists through references.
 */
#include "readercontext.h"

#include "checktext.h"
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
    // The evaluator is shared, so the order of these calls matters: what one field assigns is
    // there for the next.
    return taken(line, name, text, evaluator->evaluate(text, angleMode), fallback, ok);
}

double ReaderContext::taken(int line, const QString &name, const QString &text, const Evaluation &value,
                            double fallback, bool *ok) const
{
    // Lets a caller tell a computed value from a fallback that happens to equal it.
    if (ok)
        *ok = value.ok;
    // An unset variable does not make the value fail: it is warned about here and still returned
    // below.
    if (value.ok && value.readsUnset) {
        addLineWarning(messages, line,
                       check::fill(tr("%1: «%2» читает переменную, которую не задало ни одно поле до него; ядро "
                                      "берёт её равной 0 — взято %3",
                                      "%1: '%2' reads a variable that no field before it sets; the kernel takes "
                                      "it as 0 - %3 taken"),
                                   {name, text.trimmed(), cFormat(value.value, 'g', 6)}));
    }
    if (value.ok)
        return value.value;
    addLineWarning(messages, line,
                   check::fill(tr("не удалось вычислить %1: «%2» — взято %3",
                                  "could not evaluate %1: '%2' - %3 taken"),
                               {name, text.trimmed(), cFormat(fallback, 'g', 6)}));
    return fallback;
}

// Does nothing when no collector is set, so parsers call it without asking.
void ReaderContext::keep(const QString &key, const QString &text) const
{
    if (fieldTexts)
        keepFieldText(*fieldTexts, key, text);
}

} // namespace tpl
