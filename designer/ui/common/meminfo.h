#pragma once

#include <QString>

namespace tpl {
struct MemoryEstimate;
struct Project;
} // namespace tpl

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

// The kernel's memory figure for the project on this computer: its free
// memory chooses, as the kernel's does, where a one-tone pattern is kept.
// Every memory figure the designer shows is this one.
tpl::MemoryEstimate estimateOnThisComputer(const tpl::Project &project, const MemInfo &memory);
tpl::MemoryEstimate estimateOnThisComputer(const tpl::Project &project);
