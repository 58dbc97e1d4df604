#include "cp1251.h"

#include <QStringDecoder>

#include "cp1251table.h"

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
        if (u >= 0x0410 && u <= 0x044F) {
            out.append(static_cast<char>(u - 0x350));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            replaced = true;
            ++i;
            continue;
        }
        // U+FFFD stands for "no character" and must never become byte 0x98.
        int byte = -1;
        if (u != 0xFFFD) {
            for (int k = 0; k < 128; ++k) {
                if (kCp1251UpperHalf[k] == u) {
                    byte = 0x80 + k;
                    break;
                }
            }
        }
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
    if (isAscii(bytes)) {
        if (wasUtf8)
            *wasUtf8 = false;
        return QString::fromLatin1(bytes);
    }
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
