/*
 * Turns the text of a meminfo table into byte counts and passes the available figure on to the
 * kernel memory estimate. A file that cannot be opened and a text without usable figures both end
 * as a MemInfo with ok false, for which the estimate is given 0.
 */
#include "meminfo.h"

#include "memoryestimate.h"

#include <QByteArray>
#include <QFile>
#include <QList>

MemInfo parseMemInfo(const QByteArray &text)
{
    double total = 0.0;
    // Negative means the line was not found, since 0 available is a valid reading.
    double available = -1.0;
    for (const QByteArray &line : text.split('\n')) {
        // Collapses the column padding, which would otherwise split into empty parts.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        // The file gives kB; the unit column is not read.
        if (parts[0] == "MemTotal:")
            total = parts[1].toDouble() * 1024.0;
        else if (parts[0] == "MemAvailable:")
            available = parts[1].toDouble() * 1024.0;
    }
    MemInfo info;
    if (total > 0.0 && available >= 0.0) {
        info.ok = true;
        info.total = total;
        info.available = available;
    }
    if (info.available > info.total)
        info.available = info.total;
    return info;
}

MemInfo readMemInfoFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MemInfo();
    return parseMemInfo(file.readAll());
}

MemInfo readMemInfo()
{
    return readMemInfoFile(QStringLiteral("/proc/meminfo"));
}

tpl::MemoryEstimate estimateOnThisComputer(const tpl::Project &project, const MemInfo &memory)
{
    return tpl::estimateKernelMemory(project, memory.ok ? memory.available : 0);
}
