#pragma once

#include "fieldtexts.h"
#include "taskevaluator.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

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
    // The kernels' evaluator as they read this task: fields are evaluated
    // in their order, and what one assigns the later ones see.
    std::shared_ptr<TaskEvaluator> evaluator = std::make_shared<TaskEvaluator>();
    // Collects the texts of fields that are more than a number; may be null.
    FieldTexts *fieldTexts = nullptr;
    // Blocks the header says turn from step to step: their fields are the
    // writer's own turning formulas, never kept.
    QSet<int> turnedBlocks;

    // The text's value, or `fallback` with a warning at `line` naming the
    // field when it does not evaluate; evaluated by `evaluator`. A value
    // that reads a variable no field before it set is the kernels' value,
    // with a warning.
    double evaluate(int line, const QString &name, const QString &text, int angleMode,
                    double fallback) const;
    double evaluateOk(int line, const QString &name, const QString &text, int angleMode,
                      bool *ok, double fallback) const;
    // The same for a value evaluated before.
    double taken(int line, const QString &name, const QString &text, const Evaluation &value, double fallback,
                 bool *ok = nullptr) const;
    // Keeps the field's text for the writer (see keepFieldText).
    void keep(const QString &key, const QString &text) const;
};

// Appends "line %1: %2".
void addLineWarning(QStringList &list, int line, const QString &text);
// Appends the text of the current language with its %n filled in.
void addWarning(QStringList &list, const char *russian, const char *english,
                const QStringList &args = {});

} // namespace tpl
