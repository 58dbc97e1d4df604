/*
 * Converts between CP1251 bytes and QString, and finds the encoding of a file's text by
 * elimination. decodeText tries the BOM, then plain ASCII, then UTF-8 without errors, and falls
 * back to CP1251.
 */
#include "cp1251.h"

#include <QStringDecoder>

#include "cp1251table.h"
#include "mfccp1251.h"

namespace {


bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QByteArray toCp1251(const QString &text, bool *lossy)
{
    return QStringToCp1251(text, lossy, Cp1251Undefined::Lost);
}

QString fromCp1251(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        dst[i] = b < 0x80 ? QChar(char16_t(b)) : QChar(kCp1251UpperHalf[b - 0x80]);
    }
    return out;
}

QString decodeText(const QByteArray &bytes, bool *wasUtf8)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (wasUtf8)
            *wasUtf8 = true;
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    // Tested before UTF-8, since ASCII bytes are valid UTF-8 too and would set *wasUtf8 to true.
    if (isAscii(bytes)) {
        if (wasUtf8)
            *wasUtf8 = false;
        return QString::fromLatin1(bytes);
    }
    // Stateless makes a sequence cut off at the end an error, so such bytes go to CP1251.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        if (wasUtf8)
            *wasUtf8 = true;
        return text;
    }
    if (wasUtf8)
        *wasUtf8 = false;
    return fromCp1251(bytes);
}
