#pragma once

// A project's tasks, already written into a folder, read back by the
// designer and written again: a task must keep its kernel and what the
// kernel computes from its text. Comments may differ: the reader shortens
// the names of blocks it cannot join back into one shape.

#include "taskfiles.h"
#include "taskreader.h"
#include "textdifference.h"
#include "tplproject.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The text as the kernel reads it: no comments, no blank lines.
inline QString withoutComments(const QString &text)
{
    QStringList kept;
    for (QString line : text.split(QLatin1Char('\n'))) {
        const qsizetype bang = line.indexOf(QLatin1Char('!'));
        if (bang >= 0)
            line.truncate(bang);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

// One line per task that came back different; empty when none did.
inline QStringList readBackDifferences(const tpl::Project &project, const QString &folder)
{
    QStringList problems;
    for (const tpl::TaskFile &task : tpl::buildTaskFiles(project)) {
        const tpl::ReadResult read = tpl::readTaskFile(QDir(folder).filePath(task.name + QLatin1String(".tpl")));
        const QString name = task.name + QLatin1String(": ");
        if (!read.errors.isEmpty()) {
            problems << name + read.errors.join(QLatin1String("; "));
            continue;
        }
        if (read.project.kernel != project.kernel)
            problems << name + QStringLiteral("kernel %1 came back as %2").arg(project.kernel).arg(read.project.kernel);
        const QList<tpl::TaskFile> again = tpl::buildTaskFiles(read.project);
        if (again.size() != 1) {
            problems << name + QStringLiteral("written again as %1 tasks").arg(again.size());
            continue;
        }
        const QString text =
            firstDifference(withoutComments(task.taskText), withoutComments(again.first().taskText));
        if (!text.isEmpty())
            problems << name + QLatin1String("task text ") + text;
        const QString steps =
            firstDifference(withoutComments(task.stepText), withoutComments(again.first().stepText));
        if (!steps.isEmpty())
            problems << name + QLatin1String("step file ") + steps;
    }
    return problems;
}
