#include "cp1251.h"

#include <QStringDecoder>

namespace {

// Windows-1251, bytes 0x80..0xFF. 0x98 is undefined in the code page.
const char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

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
                if (kUpperHalf[k] == u) {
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
        dst[i] = b < 0x80 ? QChar(char16_t(b)) : QChar(kUpperHalf[b - 0x80]);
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
