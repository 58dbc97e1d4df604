#include "mfccp1251.h"

#include "cp1251table.h"

#include <cstring>

QString Cp1251ToQString(const char *lpsz)
{
    return lpsz ? Cp1251ToQString(lpsz, std::strlen(lpsz)) : QString();
}

QString Cp1251ToQString(const char *bytes, std::size_t length)
{
    QString text;
    if (!bytes)
        return text;
    text.reserve(static_cast<qsizetype>(length));
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The layer shows the undefined 0x98 as the C1 control it stands for.
        text.append(c == 0x98 ? QChar(char16_t(0x0098)) : QChar(Cp1251ByteToUnicode(c)));
    }
    return text;
}
