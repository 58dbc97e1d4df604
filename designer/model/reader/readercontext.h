#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl {

// What the parsers of one task text share: where warnings go, the task's
// folder and how unit lines written below their values are taken.
struct ReaderContext
{
    ReaderContext(QStringList &messageList, QStringList &errorList, const QString &taskFolder = {})
        : messages(messageList), errors(errorList), folder(taskFolder)
    {
    }

    QStringList &messages;
    QStringList &errors;
    QString folder;
    // A unit line below a value of its unit applies to the whole #PARM.
    bool applyUnitsToSection = false;
    // Collects the numbers of such unit lines; may be null.
    QList<int> *unitLines = nullptr;

    // The text's value, or `fallback` with a warning at `line` naming the
    // field when it does not evaluate.
    double evaluate(int line, const QString &name, const QString &text, int angleMode,
                    double fallback) const;
    double evaluateOk(int line, const QString &name, const QString &text, int angleMode,
                      bool *ok, double fallback) const;
};

// Appends "line %1: %2".
void addLineWarning(QStringList &list, int line, const QString &text);
// Appends the text of the current language with its %n filled in.
void addWarning(QStringList &list, const char *russian, const char *english,
                const QStringList &args = {});

} // namespace tpl
