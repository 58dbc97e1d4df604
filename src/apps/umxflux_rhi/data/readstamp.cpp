#include "readstamp.h"

#include "umxfieldfile.h"

#include <QFile>

#include <string>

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

}  // namespace umxflux
