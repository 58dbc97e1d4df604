#pragma once

// What a kernel's set-up is doing, seen from outside: the memory of its
// process, how far it has read a file it holds, and how long a whole field
// distribution file of its grid is.

#include "guidetask.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileInfoList>
#include <QString>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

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

// The long set-up loops a stop must end soon, and where a run is seen to
// stand inside one.
enum class SetUpLoop
{
    AfterOpening,
    // Its copy read from its start again, in the first quarter.
    WhenCopyIsRead,
    WhenSignalFileIsHeld,
    WhenSinStarts,
    // Its tones are looked for first, then its rows read.
    WhenTableIsOpen,
    WhenTableIsReadAgain,
    WhenArraysGrow,
    WhenContourGrows,
    WhenShapeIsCounted,
    WhenTopologyGrows,
};

// A task whose step spends seconds in one set-up loop.
struct LongSetUp
{
    const char *name;
    std::function<std::string()> task;
    SetUpLoop loop;
};

inline std::vector<LongSetUp> LongSetUps()
{
    return {
        {"preprocessing 60,000 chained macros", [] { return ChainedDefinesTask(60000); }, SetUpLoop::AfterOpening},
        {"counting the steps and finding the sections in a copy of 8 million lines",
         [] { return LongCopyTask(8000000); }, SetUpLoop::WhenCopyIsRead},
        {"waiting for the signal file another program holds", [] { return GuideTask({20}, 1e6); },
         SetUpLoop::WhenSignalFileIsHeld},
        {"zeroing the field-distribution files", [] { return DistributionTask(0.06); }, SetUpLoop::WhenSinStarts},
        {"looking for the tones of a signal table of 12 million rows", [] { return SignalFileTask(); },
         SetUpLoop::WhenTableIsOpen},
        {"reading the rows of a signal table of 12 million rows", [] { return SignalFileTask(); },
         SetUpLoop::WhenTableIsReadAgain},
        {"zeroing node arrays of 2.3 GB", [] { return LargeArraysTask(); }, SetUpLoop::WhenArraysGrow},
        {"walking a metal contour of 25 million nodes", [] { return ContourTask(8400); }, SetUpLoop::WhenContourGrows},
        {"testing 4 million nodes against a polygon of 1000 vertices", [] { return ShapeCountTask(2000, 1000); },
         SetUpLoop::WhenShapeIsCounted},
        {"writing the topology of 1.4 million nodes as text", [] { return TopologyTask(1200); },
         SetUpLoop::WhenTopologyGrows},
    };
}

// Node arrays of a grid: two arrays of six doubles a node.
inline qint64 NodeArrayBytes(qint64 nX, qint64 nY)
{
    return nX * nY * 96;
}
