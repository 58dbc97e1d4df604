// The viewer's side of the read stamp, through the kernel's own stamp
// functions so both programs agree on its text.
#pragma once

#include <QString>

#include <cstdint>

namespace umxflux {

enum ReadStamp {
    StampMissing = -1,  // empty path or no such file
    StampRead = 32,     // no stamp, a stale one, or no extended attributes
    StampUnread = 128,  // a complete frame waits
};

int readStampState(const QString &path);
// StampRead removes the stamp; any other state sets it to the file's
// modification time.
void setReadStamp(const QString &path, int state);
// False once an attribute call answered ENOTSUP in this process.
bool readStampUsable();

// Which version of a file is on disk, to the nanosecond the stamp uses: a
// kernel that rewrites the frame changes it.
struct FileVersion
{
    bool exists = false;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    int64_t size = -1;

    bool operator==(const FileVersion &other) const
    {
        return exists == other.exists && seconds == other.seconds && nanoseconds == other.nanoseconds
               && size == other.size;
    }
    bool operator!=(const FileVersion &other) const { return !(*this == other); }
};

FileVersion fileVersion(const QString &path);

}  // namespace umxflux
