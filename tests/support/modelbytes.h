#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include "qstringprint.h"

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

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

// The twelve facets of the box from (x0, y0, z0) to (x1, y1, z1), outward.
inline std::vector<StlFacet> boxFacets(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                           {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<StlFacet> facets;
    for (const auto &f : faces) {
        StlFacet facet;
        for (int k = 0; k < 3; ++k) {
            for (int a = 0; a < 3; ++a)
                facet[size_t(3 * k + a)] = c[f[k]][a];
        }
        facets.push_back(facet);
    }
    return facets;
}

// Writes model bytes to a file; false when it cannot be written whole.
inline bool writeModelFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
