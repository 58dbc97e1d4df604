#pragma once

#include <QString>

// The machine's memory in bytes; available is never above total.
struct MemInfo
{
    bool ok = false;
    double total = 0.0;
    double available = 0.0;
};

// Reads /proc/meminfo.
MemInfo readMemInfo();
// The same reading of a file at another path (tests, other mounts).
MemInfo readMemInfoFile(const QString &path);
// The same reading of the file's text.
MemInfo parseMemInfo(const QByteArray &text);
