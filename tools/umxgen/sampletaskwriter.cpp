/*
 * Writes one project as task-language files and reports the outcome on the console.
 * writeSampleTask runs the validator first, then takes the text from one of two generators,
 * depending on whether the project uses macro steps. Each text goes through writeOutputFile, which
 * reports write trouble itself, so the caller only passes the failure on. The line naming the
 * finished files comes after the last successful write.
 */
#include "sampletaskwriter.h"

#include "console.h"
#include "macrosteps.h"
#include "projectvalidator.h"
#include "stepsweeps.h"
#include "textfiles.h"
#include "tplproject.h"
#include "waveform.h"

#include <QDir>

bool writeOutputFile(const QString &path, const QString &text)
{
    QString error;
    bool lossy = false;
    if (!writeCp1251File(path, text, &error, &lossy)) {
        // The error names the file.
        printLine(QStringLiteral("ОШИБКА: ") + error);
        return false;
    }
    // A lossy conversion is only a warning: the file is already written, so the result stays true.
    if (lossy)
        printLine(QStringLiteral("ВНИМАНИЕ: ") + path
                  + QStringLiteral(": часть символов заменена на '?'"));
    return true;
}

bool writeSampleTask(const tpl::Project &project, const QString &folder)
{
    const tpl::Issues issues = tpl::checkProject(project);
    for (const QString &warning : issues.warnings)
        printLine(QStringLiteral("  предупреждение (") + project.name + QStringLiteral("): ")
                  + warning);
    for (const QString &error : issues.errors)
        printLine(QStringLiteral("  ОШИБКА (") + project.name + QStringLiteral("): ") + error);
    // Tested after both loops, so one run shows every problem; warnings alone don't stop the
    // writing.
    if (!issues.errors.isEmpty())
        return false;

    const QDir dir(folder);
    const QString taskName = project.name + QStringLiteral(".tpl");
    if (project.usesMacroSteps()) {
        const tpl::MacroTaskText macro = tpl::writeSweepMacros(project);
        // A step file without its task would be useless, so it waits for it.
        if (!writeOutputFile(dir.filePath(taskName), macro.taskText)
            || !writeOutputFile(dir.filePath(macro.stepFileName), macro.stepText))
            return false;
        printLine(QStringLiteral("  ") + taskName + QStringLiteral(" + ") + macro.stepFileName
                  + QStringLiteral(" (")
                  + tpl::pluralText(int(project.frequencies.size()), QStringLiteral("шаг"),
                                    QStringLiteral("шага"), QStringLiteral("шагов"))
                  + QStringLiteral(")"));
        return true;
    }
    if (!writeOutputFile(dir.filePath(taskName), tpl::writeSweepExplicit(project)))
        return false;
    printLine(QStringLiteral("  ") + taskName);
    return true;
}
