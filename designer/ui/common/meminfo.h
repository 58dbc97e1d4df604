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

// The memory estimate of the project on this computer: little free memory
// puts a one-tone pattern on the contour, so the memory line may show less
// than the figures that leave the machine out.
tpl::MemoryEstimate estimateOnThisComputer(const tpl::Project &project, const MemInfo &memory);
