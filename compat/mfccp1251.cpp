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

namespace {

// The byte of a character of the upper half, or -1.
int upperHalfByte(char16_t u, Cp1251Undefined undefined)
{
    if (u >= 0x0410 && u <= 0x044F)
        return u - 0x0410 + 0xC0;
    if (u == 0x0098)
        return undefined == Cp1251Undefined::AsByte98 ? 0x98 : -1;
    // The table holds U+FFFD for 0x98; it stands for no character here.
    if (u == 0xFFFD)
        return -1;
    for (int k = 0; k < 128; ++k) {
        if (kCp1251UpperHalf[k] == u)
            return 0x80 + k;
    }
    return -1;
}

}  // namespace

QByteArray QStringToCp1251(const QString &text, bool *lossy, Cp1251Undefined undefined)
{
    if (lossy)
        *lossy = false;
    QByteArray out;
    out.reserve(text.size());
    bool replaced = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        const int byte = upperHalfByte(u, undefined);
        if (byte < 0) {
            out.append('?');
            replaced = true;
        } else {
            out.append(static_cast<char>(byte));
        }
    }
    if (lossy)
        *lossy = replaced;
    return out;
}
