/*
 * Estimates how many bytes a new allocation may take and words a refusal when a need exceeds them.
 * AvailableMemoryBytes joins the machine's figure with the room left in the address space,
 * MemoryRefusal hands the result to MemoryRefusalText, and ReserveText asks it before a string
 * grows. An empty refusal means that the need fits. Nothing is cached: the figures are read anew
 * on each call and can change before the allocation follows.
 */
#include "umxmemory.h"

#include "umxliberror.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

// A "key: value kB" line of a /proc file, in bytes.
bool ReadKbLine(const char *line, const char *key, unsigned long long &bytes)
{
    const size_t length = std::strlen(key);
    unsigned long long kb = 0;
    // The key carries its colon, so it matches the whole name. On a mismatch bytes stays as it
    // was, which lets a caller try line after line on the same output.
    if (std::strncmp(line, key, length) != 0 || std::sscanf(line + length, " %llu", &kb) != 1)
        return false;
    bytes = kb * 1024;
    return true;
}

// The address space the process maps now (VmSize), -1 when unknown.
long long MappedBytes()
{
    FILE *status = std::fopen("/proc/self/status", "re");
    if (!status)
        return -1;
    char line[256];
    unsigned long long bytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
        found = ReadKbLine(line, "VmSize:", bytes);
    std::fclose(status);
    return found ? static_cast<long long>(bytes) : -1;
}

}  // namespace

bool ReadMachineMemory(unsigned long long &totalBytes, unsigned long long &availableBytes)
{
    totalBytes = 0;
    availableBytes = 0;
    FILE *info = std::fopen("/proc/meminfo", "re");
    if (!info)
        return false;
    char line[256];
    bool haveTotal = false;
    while (std::fgets(line, sizeof line, info)) {
        if (ReadKbLine(line, "MemTotal:", totalBytes))
            haveTotal = true;
        else
            ReadKbLine(line, "MemAvailable:", availableBytes);
    }
    std::fclose(info);
    if (!haveTotal)
        availableBytes = 0;
    return haveTotal;
}

long long AvailableMemoryBytes()
{
    long long available = -1;
    unsigned long long total = 0;
    unsigned long long free = 0;
    // A figure of 0 also stands for a missing MemAvailable line, so it counts as unknown and
    // leaves -1.
    if (ReadMachineMemory(total, free) && free > 0)
        available = static_cast<long long>(free);
    const long long mapped = MappedBytes();
    if (mapped < 0)
        return available;
    long long cap = static_cast<long long>(kAddressSpaceBytes);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && limit.rlim_cur < static_cast<rlim_t>(cap))
        cap = static_cast<long long>(limit.rlim_cur);
    // With a limit of 8 GB and 3 GB mapped the room is 5 GB, which wins over 6 GB of MemAvailable.
    // A process mapped beyond the cap gets 0, since a negative room would read as unknown.
    const long long room = cap > mapped ? cap - mapped : 0;
    if (available < 0 || room < available)
        available = room;
    return available;
}

std::string MemorySizeText(double bytes)
{
    constexpr double kKb = 1024.0;
    constexpr double kMb = kKb * 1024;
    constexpr double kGb = kMb * 1024;
    // Units are powers of 1024 and only GB keeps a decimal: 1610612736 bytes give "1.5 GB", 12288
    // give "12 KB".
    if (bytes >= kGb)
        return FormatText("%.1f GB", bytes / kGb);
    if (bytes >= kMb)
        return FormatText("%.0f MB", bytes / kMb);
    if (bytes >= kKb)
        return FormatText("%.0f KB", bytes / kKb);
    return FormatText("%.0f bytes", bytes);
}

std::string MemoryRefusal(const char *what, double need)
{
    return MemoryRefusalText(what, need, AvailableMemoryBytes());
}

std::string MemoryNeedText(const char *what, double need)
{
    return FormatText("Not enough memory: %s %s", what, MemorySizeText(need).c_str());
}

std::string MemoryRefusalText(const char *what, double need, long long available)
{
    // A need equal to the available bytes passes, and so does NaN, for which the comparison is
    // false.
    if (available < 0 || !(need > static_cast<double>(available)))
        return std::string();
    return MemoryNeedText(what, need)
         + FormatText(", %s available", MemorySizeText(static_cast<double>(available)).c_str());
}

bool ReserveText(std::string &text, size_t more, const char *what, bool weighed, std::string &refusal)
{
    const size_t needed = text.size() + more;
    if (needed <= text.capacity())
        return true;
    // With size 90, capacity 100 and 20 more, 110 bytes are needed and 200 reserved. The weighing
    // counts 300, because reserve holds the old and the new buffer while it copies.
    const size_t grown = std::max(needed, 2 * text.capacity());
    if (!weighed) {
        refusal = MemoryRefusal(what, static_cast<double>(grown) + static_cast<double>(text.capacity()));
        if (!refusal.empty())
            return false;
    }
    text.reserve(grown);
    return true;
}
