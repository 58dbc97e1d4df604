// The viewer's side of the read stamp, through the kernel's own stamp
// functions so both programs agree on its text.
#pragma once

#include <QString>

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

}  // namespace umxflux
