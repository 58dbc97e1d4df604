// What may stand where a reader expects a regular file: a FIFO without a
// writer (an open that waits for ever), a link to /dev/zero (a read without
// end) and a folder. Readers must refuse each at once.
#pragma once

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace specialfiles {

enum class Kind { Fifo, ZeroLink, Folder };

struct Special
{
    Kind kind;
    const char *label;
};

inline constexpr Special kAll[] = {
    {Kind::Fifo, "a FIFO"},
    {Kind::ZeroLink, "a link to /dev/zero"},
    {Kind::Folder, "a folder"},
};

// Puts the special file at `path` in place of whatever was there; false when
// the system refused.
inline bool make(Kind kind, const std::string &path)
{
    ::unlink(path.c_str());
    ::rmdir(path.c_str());
    switch (kind) {
    case Kind::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case Kind::ZeroLink:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    case Kind::Folder:
        return ::mkdir(path.c_str(), 0700) == 0;
    }
    return false;
}

// "<path>: not a regular file", the refusal every reader gives.
inline std::string refusal(const std::string &path)
{
    return path + ": not a regular file";
}

}  // namespace specialfiles
