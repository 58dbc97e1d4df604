/*
 * Builds the preview from the first task alone: either its own text, or that text and its step
 * file joined under headers. Errors or an empty task list give a request to fix the errors
 * instead.
 */
#include "taskpreview.h"

#include "issues.h"
#include "language.h"
#include "taskfiles.h"

#include <QStringList>

QString taskPreviewText(const tpl::Issues &issues, const QList<tpl::TaskFile> &tasks)
{
    // The empty list is tested too because first() below needs an element.
    if (!issues.errors.isEmpty() || tasks.isEmpty())
        return ::tr("Исправьте ошибки — тогда покажу файл.", "Fix the errors — then the file will be shown.");
    const tpl::TaskFile &task = tasks.first();
    if (task.stepFileName.isEmpty())
        return task.taskText;
    // Empty entries become blank lines in the joined text.
    const QStringList lines = {
        ::tr("! ######## ФАЙЛ 1 из 2: %1.tpl ########", "! ######## FILE 1 of 2: %1.tpl ########").arg(task.name),
        QString(),
        task.taskText,
        QString(),
        ::tr("! ######## ФАЙЛ 2 из 2: %1 ########", "! ######## FILE 2 of 2: %1 ########").arg(task.stepFileName),
        ::tr("! Должен лежать РЯДОМ с .tpl — ядро ищет его только в папке",
             "! Must lie NEXT TO the .tpl — the kernel looks for it only in the"),
        ::tr("! задания. Запускать ядро надо с путём до .tpl.", "! task folder. Run the kernel with the path to the .tpl."),
        QString(),
        task.stepText,
    };
    return lines.join(QLatin1Char('\n'));
}
