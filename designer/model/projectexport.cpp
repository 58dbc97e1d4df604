/*
 * Writes a whole export into one folder: tasks with their step files, run scripts when there are
 * several tasks, then signal and companion files. All contents of the .sig files and all names are
 * settled before the folder is touched, so a bad name or an unencodable .sig file stops the export
 * with nothing written. From then on each write either adds its name to the result or ends the
 * export with the error set, and `ok` is set only after the last one.
 */
#include "projectexport.h"

#include "language.h"
#include "runscripts.h"
#include "sigfile.h"
#include "taskfiles.h"
#include "textfiles.h"
#include "tplproject.h"

#include <QDir>

namespace tpl {

namespace {

QString pathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}


// Both the name check and the overwrite prompt use this list, so a new kind of exported file must
// be added here as well as to exportProject.
QStringList namesOf(const Project &project, const QList<TaskFile> &tasks,
                    const QMap<QString, QByteArray> &sigFiles,
                    const QMap<QString, QByteArray> &companions)
{
    QStringList names;
    for (const TaskFile &task : tasks) {
        names.append(task.name + QLatin1String(".tpl"));
        if (!task.stepFileName.isEmpty())
            names.append(task.stepFileName);
    }
    if (tasks.size() > 1)
        names += runScriptNames(project);
    // Joining the keys of two maps keeps duplicates, which is why a companion named like a .sig
    // file shows up twice.
    names += sigFiles.keys();
    names += companions.keys();
    return names;
}

} // namespace

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

bool writeExportFile(const QString &folder, ExportResult &result, const QString &name,
                     const QString &text, bool keepLineEnds)
{
    const QString path = pathIn(folder, name);
    bool lossy = false;
    const bool written = keepLineEnds
        ? writeCp1251FileKeepingLineEnds(path, text, &result.error, &lossy)
        : writeCp1251File(path, text, &result.error, &lossy);
    if (!written)
        return false;
    // The flag is only ever raised, so one lossy file marks the whole result. Lossy task text is
    // still written, unlike a lossy .sig file, which stops exportProject early.
    result.lossy = result.lossy || lossy;
    result.files.append(name);
    return true;
}

QStringList exportFileNames(const Project &project, const QMap<QString, QByteArray> &companions)
{
    return namesOf(project, buildTaskFiles(project), writeTaskSigFiles(project), companions);
}

ExportResult exportProject(const QString &folder, const Project &project,
                           const QMap<QString, QByteArray> &companions)
{
    ExportResult result;
    bool sigLossy = false;
    QMap<QString, QByteArray> files = writeTaskSigFiles(project, &sigLossy);
    if (sigLossy) {
        result.lossy = true;
        result.error = tr("в файле сигнала .sig есть символы вне CP1251 — файлы не записаны",
                          "the signal file .sig has characters outside CP1251 - nothing is written");
        return result;
    }
    const QList<TaskFile> tasks = buildTaskFiles(project);
    for (const QString &name : namesOf(project, tasks, files, companions)) {
        if (!isPlainFileName(name)) {
            result.error = tr("имя файла «%1» недопустимо: в нём есть путь к папке — файлы не записаны",
                              "the file name \"%1\" is not allowed: it holds a folder path - nothing "
                              "is written")
                               .arg(name);
            return result;
        }
    }

    // A folder that cannot be made shows up as the failure of the first write.
    QDir().mkpath(folder);

    for (const TaskFile &task : tasks) {
        if (!writeExportFile(folder, result, task.name + QLatin1String(".tpl"), task.taskText))
            return result;
        if (!task.stepFileName.isEmpty()
            && !writeExportFile(folder, result, task.stepFileName, task.stepText))
            return result;
    }
    if (tasks.size() > 1) {
        // The order of the two names matters: the batch script takes the first, the shell script
        // the second.
        const QStringList scripts = runScriptNames(project);
        if (!writeExportFile(folder, result, scripts.at(0), writeBatchScript(project, tasks)))
            return result;
        // The shell script keeps its own line ends, since a CR before each LF would upset a Unix
        // shell.
        if (!writeExportFile(folder, result, scripts.at(1), writeShellScript(project, tasks), true))
            return result;
    }

    // insert replaces an equal key, so a companion wins over a generated .sig file of the same
    // name and that name is written once.
    for (auto it = companions.constBegin(); it != companions.constEnd(); ++it)
        files.insert(it.key(), it.value());
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        // The file and the system's reason, as for the task files.
        if (!writeFileBytes(pathIn(folder, it.key()), it.value(), &result.error))
            return result;
        result.files.append(it.key());
    }
    result.ok = true;
    return result;
}

} // namespace tpl
