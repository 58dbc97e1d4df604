// Opening and reading the files users name (tasks, signals, data files,
// models). The open never waits (a FIFO without writer); a FIFO, a device or
// a folder, also behind a link, is refused at once; and nothing past the size
// the file had at the open is read, so neither an endless device nor a file
// that grows meanwhile can stall a reader or fill the memory.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

class QFile;

// Why an open or a read failed.
struct RegularFileFailure
{
    bool notRegular = false;  // a FIFO, a device or a folder
    int error = 0;            // errno of the failed open or read
};

// A read-only descriptor of a regular file with its size at the open; -1 with
// errno set on failure, and with failure->notRegular set for anything that is
// no regular file (errno EISDIR for a folder, else EINVAL).
int OpenRegularFileDescriptor(const char *path, int64_t *size, RegularFileFailure *failure = nullptr);

// Opens `file` read-only on the regular file `path`; *size is its size at the
// open, the most a reader may take from it.
bool OpenRegularFile(QFile &file, const QString &path, int64_t *size,
                     RegularFileFailure *failure = nullptr);

// The whole file as it was at the open.
bool ReadRegularFile(const QString &path, QByteArray *bytes, RegularFileFailure *failure = nullptr);

// "<name>: not a regular file".
std::string NotRegularFileText(const char *name);
// The English text of a failure: the one above or the system's error text.
QString RegularFileFailureText(const QString &path, const RegularFileFailure &failure);
