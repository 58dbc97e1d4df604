#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;
struct WrittenOutSteps;

// One task the kernels run: a whole project, or one pipeline part of it.
struct TaskFile
{
    QString name;           // the task file is name + ".tpl"
    QString taskText;       // LF line ends
    QString stepText;       // empty when the steps are written out
    QString stepFileName;   // empty when there is no step macro file
    QList<double> frequencies;
    QStringList sMatrixFiles; // without ".s"
    QStringList signalFiles;  // without ".t"
    QStringList topologyFiles; // without ".tt"
    QStringList fieldFiles;   // without ".ex", the one field file of a step
};

// One task per pipeline part (one when the project is not split), in part
// order. A task whose step macros the kernels could not read (a macro longer
// than their line, a step file name their "#include" cannot open) is written
// out in full instead.
QList<TaskFile> buildTaskFiles(const Project &project);

// The task of a project of one part as buildTaskFiles writes it; when its
// steps are written out in full and `steps` is given, they are left to
// `steps` to write and taskText stays empty.
TaskFile buildTaskFile(const Project &project, WrittenOutSteps *steps);

} // namespace tpl
