#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

// Readable failures: GoogleTest finds this for QString, QStringList and
// containers of them.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Binary STL bytes: an 80-byte header, the count, 50-byte records.
using StlFacet = std::array<float, 9>;

// `count` overrides the count field, for files that lie about it.
inline QByteArray binaryStl(const std::vector<StlFacet> &facets, QByteArray header = "solid made by test",
                            std::optional<quint32> count = std::nullopt)
{
    header.resize(80, ' ');
    QByteArray out = header;
    char word[4];
    qToLittleEndian<quint32>(count.value_or(quint32(facets.size())), word);
    out.append(word, 4);
    for (const StlFacet &f : facets) {
        out.append(QByteArray(12, '\0'));
        for (float c : f) {
            quint32 bits;
            std::memcpy(&bits, &c, 4);
            qToLittleEndian<quint32>(bits, word);
            out.append(word, 4);
        }
        out.append(QByteArray(2, '\0'));
    }
    return out;
}
