// How another process treats signals, read from /proc/<pid>/status.
#pragma once

#include <QtGlobal>

#include <fstream>
#include <string>

namespace processsignals {

// The mask of a status line ("SigIgn:", "SigCgt:").
inline unsigned long long SignalMask(qint64 pid, const std::string &key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(key.size()), nullptr, 16);
    return 0;
}

inline bool HasSignal(unsigned long long mask, int number)
{
    return (mask >> (number - 1)) & 1;
}

}  // namespace processsignals
