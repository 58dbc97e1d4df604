#pragma once

#include "tplproject.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl {

// A project rebuilt from a task text, with everything that could not be
// carried over told in `messages`.
struct ReadResult
{
    Project project;
    QStringList messages;      // macro pass first, then the later stages
    QStringList errors;        // a text that is no task, or has no step
    bool macrosUsed = false;   // a macro with parameters was expanded
    QStringList includedFiles; // as named in their #include lines
    QString expandedText;
    QList<int> unitLines;      // unit lines below a value of their unit
};

// Reads the task file; the project is named after the file.
ReadResult readTaskFile(const QString &path, bool applyUnitsToSection = false);

// `folder` resolves includes, signal files and other files the task names;
// it may be empty.
ReadResult parseTaskText(const QString &text, const QString &folder,
                         bool applyUnitsToSection = false);

} // namespace tpl
