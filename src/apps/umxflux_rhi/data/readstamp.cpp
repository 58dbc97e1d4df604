/*
 * Turns a Qt path into the file system's own byte encoding, then asks the stamp functions or stat
 * about that file. An empty path is caught here, before any of those calls. No answer is kept
 * between calls, so each one describes the file as it is then.
 */
#include "readstamp.h"

#include "umxfieldfile.h"

#include <QFile>

#include <string>
#include <sys/stat.h>

namespace umxflux {

int readStampState(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    std::string modified;
    if (local.isEmpty() || !FormatReadStamp(local.constData(), modified))
        return StampMissing;
    return IsFileUnread(local.constData()) ? StampUnread : StampRead;
}

void setReadStamp(const QString &path, int state)
{
    const QByteArray local = QFile::encodeName(path);
    if (!local.isEmpty())
        SetReadStamp(local.constData(), state == StampRead);
}

bool readStampUsable()
{
    return IsReadStampSupported() != 0;
}

FileVersion fileVersion(const QString &path)
{
    FileVersion version;
    const QByteArray local = QFile::encodeName(path);
    struct stat info;
    // On failure the defaults stand, so two missing files compare equal, while size -1 also sets
    // them apart from an empty file.
    if (local.isEmpty() || stat(local.constData(), &info) != 0)
        return version;
    version.exists = true;
    version.seconds = info.st_mtim.tv_sec;
    version.nanoseconds = info.st_mtim.tv_nsec;
    version.size = info.st_size;
    return version;
}

}  // namespace umxflux
