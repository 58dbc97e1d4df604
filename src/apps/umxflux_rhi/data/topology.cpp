/*
 * Reads a topology file whole and walks it with one cursor: two header lines, a list of text
 * blocks, seven keyed lines, then raw grids of doubles. The order is fixed, since each step starts
 * where the one before left the cursor. A fault up to and including the permittivity grid fails
 * the read. The three plasma grids after it are optional and kept all together or not at all.
 */
#include "topology.h"

#include "regularfile.h"
#include "texttokens.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cmath>
#include <cstring>
#include <limits>

namespace umxflux {

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "grids are copied as stored: little-endian IEEE");

QString lineText(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != '\r' && line[end] != '\n')
        ++end;
    return QString::fromLatin1(line.constData(), end);
}

// nY rows of nX doubles, 2 separator bytes after each row. The bytes are
// counted before the map is sized, so a damaged size asks for nothing.
bool readBinaryGrid(LineCursor &cursor, int nX, int nY, std::vector<double> &map)
{
    const int64_t remaining = cursor.length - cursor.position;
    const int64_t cells = int64_t(nX) * nY;
    // Comparing with remaining / 8 first keeps cells * 8 from overflowing. The separator after the
    // last row may be missing: 3 columns by 2 rows need 6 * 8 + 2 = 50 bytes.
    if (cells > remaining / 8 || cells * 8 + 2 * (int64_t(nY) - 1) > remaining)
        return false;
    map.assign(static_cast<size_t>(cells), 0.0);
    const size_t rowBytes = static_cast<size_t>(nX) * 8;
    for (int64_t r = 0; r < nY; ++r) {
        std::memcpy(map.data() + r * nX, cursor.data + cursor.position, rowBytes);
        // Without that last separator the step would pass the end of the buffer, so the cursor is
        // held at length.
        cursor.position = std::min(cursor.position + int64_t(rowBytes) + 2, cursor.length);
    }
    return true;
}

}  // namespace

bool TopologyBlock::typeIs(const char *keyword) const
{
    return text[0].startsWith(QLatin1String(keyword));
}

const std::vector<double> &Topology::mapForType(int type) const
{
    if (hasPlasmaMaps) {
        switch (type) {
        case 1:
            return nMap;
        case 2:
            return yMap;
        case 3:
            return bMap;
        default:
            break;
        }
    }
    // Type 0, an unknown type and a plasma type without plasma maps all end here.
    return epsMap;
}

bool Topology::readTopologyFile(const QString &path, QString *error)
{
    *this = Topology();
    QByteArray bytes;
    RegularFileFailure failure;
    if (!ReadRegularFile(path, &bytes, &failure)) {
        if (error)
            *error = failure.notRegular ? RegularFileFailureText(path, failure)
                                        : QStringLiteral("Can't open topology file %1").arg(path);
        return false;
    }
    auto bad = [&] {
        if (error)
            *error = QStringLiteral("Bad topology file %1").arg(path);
        return false;
    };
    LineCursor cursor{bytes.constData(), bytes.size(), 0};
    QByteArray line;
    if (!cursor.nextLine(line) || !line.startsWith("#UMX_TopologyOutputFile FormVer2.0 2000"))
        return bad();
    if (!cursor.nextLine(line) || !line.startsWith("#BlockListBegin"))
        return bad();

    // NaN as the fallback marks a number that was not found.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (;;) {
        if (!cursor.nextLine(line))
            return bad();
        // The end mark is looked for only where a block would start; inside a block it would be
        // taken as ordinary text.
        if (line.startsWith("#BlockListEnd"))
            break;
        TopologyBlock block;
        block.text[0] = lineText(line);
        for (int k = 1; k < 5; ++k) {
            if (!cursor.nextLine(line))
                return bad();
            block.text[k] = lineText(line);
        }
        if (!cursor.nextLine(line))
            return bad();
        // This is the order in the file, which differs from the order of the members. Each read
        // starts where the last one stopped.
        double *numbers[6] = {&block.x0, &block.max1, &block.min1, &block.y0, &block.max2, &block.min2};
        int at = 0;
        for (double *number : numbers)
            *number = parseRealToken(line, at, &at, nan);
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Testing the first and last number catches a word in between: the scan stops at its first
        // letter, the later reads stop there too, and min2 comes out NaN.
        if (fields.size() < 10 || std::isnan(block.x0) || std::isnan(block.min2))
            return bad();
        int *integers[4] = {&block.number, &block.memory, &block.kind, &block.vertexCount};
        for (int k = 0; k < 4; ++k) {
            bool ok = false;
            // Fields 0 to 5 are the reals above, so the integers are fields 6 to 9. One that can't
            // be read becomes 0; for vertexCount that means no vertex lines are read.
            const int value = fields[6 + k].toInt(&ok, 10);
            *integers[k] = ok ? value : 0;
        }
        // The vertices are read even for a block that is dropped below, or the cursor would not
        // reach the next block. They are added one by one, so an overlarge count runs into the end
        // of the file instead of reserving memory.
        for (int v = 0; v < block.vertexCount; ++v) {
            if (!cursor.nextLine(line))
                return bad();
            int end = 0;
            const double x = parseRealToken(line, 0, &end, nan);
            const double y = parseRealToken(line, end, nullptr, nan);
            if (std::isnan(x) || std::isnan(y))
                return bad();
            block.vx.push_back(x);
            block.vy.push_back(y);
        }
        if (block.number != 0)
            blocks.push_back(std::move(block));
    }

    struct Key
    {
        const char *key;
        int *integer;
        double *real;
    };
    const Key keys[] = {{"#UMXGROFLD_nT ", &nT, nullptr},       {"#UMXGROFLD_Time ", nullptr, &time},
                        {"#UMXGROFLD_Delta ", nullptr, &Delta}, {"#UMXGROFLD_Xmin ", nullptr, &Xmin},
                        {"#UMXGROFLD_Ymin ", nullptr, &Ymin},   {"#UMXGROFLD_nX ", &nX, nullptr},
                        {"#UMXGROFLD_nY ", &nY, nullptr}};
    // All seven keys must come in this order. A key whose number can't be read keeps its default,
    // so a damaged nX stays 0 and is refused below.
    for (const Key &key : keys) {
        if (!cursor.nextLine(line) || !line.startsWith(key.key))
            return bad();
        const int at = static_cast<int>(std::strlen(key.key));
        if (key.integer)
            *key.integer = parseIntToken(line, at, *key.integer);
        else
            *key.real = parseRealToken(line, at, nullptr, *key.real);
    }
    if (nX < 2 || nY < 2) {
        if (error)
            *error = QStringLiteral("Bad topology file %1 - allocation memory error nX or nY < 2, or nX*nY < 4").arg(path);
        return false;
    }
    // The grid's bytes begin right after the LF of the nY line, where nextLine left the cursor.
    if (!readBinaryGrid(cursor, nX, nY, epsMap)) {
        epsMap.clear();
        return bad();
    }
    // The grids follow as N, Y, B, and the first short one stops the chain. A file with N but no Y
    // therefore loses N too, yet still loads with its permittivity.
    hasPlasmaMaps = readBinaryGrid(cursor, nX, nY, nMap) && readBinaryGrid(cursor, nX, nY, yMap)
                 && readBinaryGrid(cursor, nX, nY, bMap);
    if (!hasPlasmaMaps) {
        nMap.clear();
        yMap.clear();
        bMap.clear();
    }
    return true;
}

}  // namespace umxflux
