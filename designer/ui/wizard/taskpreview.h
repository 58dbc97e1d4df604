#pragma once

#include <QList>
#include <QString>

namespace tpl {
struct Issues;
struct TaskFile;
}

// The text of the task file as the writer makes it (`tasks` from
// tpl::buildTaskFiles): with a step macro file both files one after the
// other, each under a header; the first part of a pipeline stands for all.
// A project with errors shows only a request to fix them.
QString taskPreviewText(const tpl::Issues &issues, const QList<tpl::TaskFile> &tasks);
