#pragma once

#include "languageguard.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace reader {

using Language = LanguageGuard;

// A task folder with files written as they are given.
class Folder
{
public:
    QString path() const { return m_dir.path(); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace reader
