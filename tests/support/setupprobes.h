#pragma once

// What a kernel's set-up is doing, seen from outside: the memory of its
// process, how far it has read a file it holds, and how long a whole field
// distribution file of its grid is.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileInfoList>
#include <QString>

#include <cstring>

// The bytes of a whole distribution file of the task's grid: its header and
// nY rows of a line end and nX doubles.
inline qint64 WholeDistributionBytes(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = in.read(4096);
    const int nX = head.mid(head.indexOf("#UMXGROFLD_nX ") + 14).split('\r').value(0).toInt();
    const int nY = head.mid(head.indexOf("#UMXGROFLD_nY ") + 14).split('\r').value(0).toInt();
    const qint64 header = head.indexOf("#UMXGROFLD_nY ") + 14 + QByteArray::number(nY).size();
    return header + static_cast<qint64>(nY) * (2 + 8 * static_cast<qint64>(nX));
}

// A size line of the process's status ("VmRSS:", "VmHWM:") in bytes; -1
// once it has ended.
inline qint64 ProcessMemory(qint64 pid, const char *key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(std::strlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// How far the process has read the file it holds open; -1 when it holds
// it no more.
inline qint64 ReadPosition(qint64 pid, const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QFileInfoList entries = fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &fd : entries) {
        if (target.isEmpty() || fd.symLinkTarget() != target)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd.fileName()));
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray &line : info.readAll().split('\n'))
                if (line.startsWith("pos:"))
                    return line.mid(4).trimmed().toLongLong();
    }
    return -1;
}

// A distribution file the stop left: none, or one whole to its last value.
inline void ExpectWholeOrAbsent(const QString &file)
{
    if (!QFileInfo::exists(file))
        return;
    EXPECT_EQ(QFileInfo(file).size(), WholeDistributionBytes(file)) << file.toStdString() << " is cut short";
}
