#pragma once

#include "taskfiles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;

// The kernel program the run scripts start on Linux: "plavex_x" for the
// X-mode kernel, else "plavex_h".
QString kernelProgram(const Project &project);

// "/Arb", with " /Time" when the run time is measured.
QString kernelFlags(const Project &project);

// The batch script's name, then the shell script's.
QStringList runScriptNames(const Project &project);

// Scripts that run the pipeline parts one after another from their own
// folder, deleting each part's S-matrix files first. Every name is quoted
// so that no character of it is taken as shell or cmd syntax.
QString writeShellScript(const Project &project, const QList<TaskFile> &tasks);
QString writeBatchScript(const Project &project, const QList<TaskFile> &tasks);

} // namespace tpl
