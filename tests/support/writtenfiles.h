#pragma once

// The files a flow wrote into a folder against those an export of a given
// task writes: a flow that wrote another task than the one it was given
// differs in some byte of some file.

#include "projectexport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace writtenfiles {

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when `folder` holds exactly the bytes an export of the task gives,
// file by file (other files of the folder are not looked at); otherwise
// what differs.
inline QString differenceFromExport(const QString &folder, const tpl::Project &project,
                                    const QMap<QString, QByteArray> &companions)
{
    QTemporaryDir fresh;
    const tpl::ExportResult expected = tpl::exportProject(fresh.path(), project, companions);
    if (!expected.ok)
        return QStringLiteral("the task itself is not written: ") + expected.error;
    QStringList problems;
    for (const QString &name : expected.files) {
        const QString path = QDir(folder).filePath(name);
        if (!QFile::exists(path))
            problems << name + QStringLiteral(" is missing");
        else if (bytesOf(path) != bytesOf(QDir(fresh.path()).filePath(name)))
            problems << name + QStringLiteral(" holds another task");
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace writtenfiles
