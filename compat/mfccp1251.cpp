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

// The byte of every UTF-16 unit from 0x80 on, 0 where the code page has none:
// a text is converted by one look-up per character.
struct sUpperHalfBytes
{
    unsigned char byte[0x10000] = {};

    sUpperHalfBytes()
    {
        // Of two places of one character the first counts; U+FFFD, which
        // stands for the undefined 0x98, is no character.
        for (int k = 127; k >= 0; --k)
            if (kCp1251UpperHalf[k] != 0xFFFD)
                byte[kCp1251UpperHalf[k]] = static_cast<unsigned char>(0x80 + k);
        byte[0x0098] = 0;
    }
};

const sUpperHalfBytes &UpperHalfBytes()
{
    static const sUpperHalfBytes table;
    return table;
}

}  // namespace

QByteArray QStringToCp1251(const QString &text, bool *lossy, Cp1251Undefined undefined)
{
    const unsigned char *const bytes = UpperHalfBytes().byte;
    const char16_t *const units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *const begin = out.data();
    char *to = begin;
    bool replaced = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            *to++ = static_cast<char>(u);
            continue;
        }
        // A surrogate pair is one character the code page cannot hold.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        const unsigned char byte = u == 0x0098 && undefined == Cp1251Undefined::AsByte98 ? 0x98 : bytes[u];
        if (byte == 0)
            replaced = true;
        *to++ = byte == 0 ? '?' : static_cast<char>(byte);
    }
    out.truncate(to - begin);
    if (lossy)
        *lossy = replaced;
    return out;
}
