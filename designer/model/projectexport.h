#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;

struct ExportResult
{
    bool ok = false;        // every file was written
    QStringList files;      // names without the folder, in order of writing
    QString error;
    bool lossy = false;     // some character had no CP1251 code
};

// Writes the task files, step macro files, the run scripts of a pipeline,
// the .sig files and the caller's companion files (written byte for byte)
// into `folder`, every file through a save-then-commit file. Stops at the
// first failure; what is written stays. A name that would leave the folder
// stops the export before anything is written.
ExportResult exportProject(const QString &folder, const Project &project,
                           const QMap<QString, QByteArray> &companions);

// A name that can only mean a file right inside its folder: no separator of
// either system, not "." or "..", no NUL.
bool isPlainFileName(const QString &name);

// Every name exportProject would write, for an overwrite prompt; a companion
// named like a .sig file is listed twice.
QStringList exportFileNames(const Project &project, const QMap<QString, QByteArray> &companions);

// One text file of an export, CP1251 with CR LF line ends (or the line ends
// kept as they are). On success the name is added to result.files.
bool writeExportFile(const QString &folder, ExportResult &result, const QString &name,
                     const QString &text, bool keepLineEnds = false);

} // namespace tpl
