/*
 * Turns the bytes of one field frame into a header, float values and statistics. The header parser
 * walks the text lines in a fixed order and returns the offset where the values start; the value
 * parser takes the bytes from there, checks their length and row separators against that header,
 * and only then converts them. Conversion goes through a template chosen by value width and by
 * whether unrounded doubles are wanted too. No state is kept between calls, so the header passed
 * with a block must be the one that describes it.
 */
#include "fieldfilereader.h"

#include "texttokens.h"

#include <QtEndian>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace umxflux {

namespace {

const char kMagic[] = "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 ";

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The keys end in a space, so a longer key that merely begins the same does not match. A missing
// or reordered line fails the header.
bool nextKeyLine(LineCursor &cursor, QByteArray &line, const char *key)
{
    return cursor.nextLine(line) && line.startsWith(key);
}

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "values are copied as stored: little-endian IEEE");

// Copied with memcpy because the two separator bytes leave rows unaligned: with three 4-byte
// values per row, row 1 starts at byte 14.
template <typename T>
T readLittleEndian(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The row loop for one value width; statistics come from the unrounded
// value. Branch-free min/max keep a large frame well under a second.
template <typename T, bool WithDoubles>
void convertRows(const char *bytes, const FrameHeader &header, FieldFrame &frame, double *doubles)
{
    const int64_t nX = header.nX;
    const int64_t rowBytes = nX * static_cast<int64_t>(sizeof(T));
    float *out = frame.values.data();
    // The extremes start reversed, so the first finite value replaces both.
    double minimum = DBL_MAX, maximum = -DBL_MAX, maxAbs = 0;
    int64_t nonFinite = 0;
    for (int64_t j = 0; j < header.nY; ++j) {
        // The stride includes the CR LF after each row; parseFieldValues has checked that these
        // pairs are there.
        const char *row = bytes + j * (rowBytes + 2);
        float *outRow = out + j * nX;
        double *doublesRow = WithDoubles ? doubles + j * nX : nullptr;
        for (int64_t i = 0; i < nX; ++i) {
            const double v = static_cast<double>(readLittleEndian<T>(row + i * static_cast<int64_t>(sizeof(T))));
            outRow[i] = static_cast<float>(v);
            if constexpr (WithDoubles)
                doublesRow[i] = v;
            const double magnitude = std::fabs(v);
            // False for infinities and also for NaN, since every comparison with NaN fails.
            if (magnitude <= DBL_MAX) {
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
                maxAbs = std::max(maxAbs, magnitude);
            } else {
                ++nonFinite;
            }
        }
    }
    // Without a finite value the minimum would still be DBL_MAX, so all three statistics are set
    // to 0 instead.
    const bool anyFinite = nonFinite < nX * header.nY;
    frame.stats.min = anyFinite ? minimum : 0;
    frame.stats.max = anyFinite ? maximum : 0;
    frame.stats.absMax = anyFinite ? maxAbs : 0;
    frame.stats.nonFinite = nonFinite;
}

// Tests for doubles once per frame, so the loop over the values carries no such test.
template <typename T>
void convertRows(const char *bytes, const FrameHeader &header, FieldFrame &frame, double *doubles)
{
    if (doubles)
        convertRows<T, true>(bytes, header, frame, doubles);
    else
        convertRows<T, false>(bytes, header, frame, nullptr);
}

}  // namespace

// Fills a local header and copies it out only after every check passed, so the caller's header is
// untouched on failure. The text is followed strictly line by line; the grid size and accuracy are
// judged at the end, once all keys have been read.
int64_t parseFieldHeader(const char *bytes, int64_t length, FrameHeader *headerOut, QString *error)
{
    const QString bad = QStringLiteral("bad data file");
    if (!bytes || length <= 0) {
        setError(error, bad);
        return -1;
    }
    FrameHeader header;
    LineCursor cursor{bytes, length, 0};
    QByteArray line;
    // A position at the end of the bytes means nothing follows this line, so the header is cut
    // short.
    if (!cursor.nextLine(line) || !line.startsWith(kMagic) || cursor.position >= length) {
        setError(error, bad);
        return -1;
    }
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_nT ") || cursor.position >= length) {
        setError(error, bad);
        return -1;
    }
    // The number is the length of the key with its trailing space, where the value begins: 14 for
    // nT, 16 for Time. It has to change together with the key.
    header.nT = parseIntToken(line, 14, header.nT);
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_Time ") || cursor.position >= length) {
        setError(error, bad);
        return -1;
    }
    header.Time = parseRealToken(line, 16, nullptr, header.Time);
    struct RealKey
    {
        const char *key;
        double *value;
    };
    // The pointers lead into the local header, so the loop stores each value in its own field; the
    // order of the table is the order required in the file.
    const RealKey reals[] = {{"#UMXGROFLD_Delta ", &header.Delta},
                             {"#UMXGROFLD_Xmin ", &header.Xmin},
                             {"#UMXGROFLD_Ymin ", &header.Ymin}};
    for (const RealKey &real : reals) {
        if (!nextKeyLine(cursor, line, real.key)) {
            setError(error, bad);
            return -1;
        }
        *real.value = parseRealToken(line, static_cast<int>(std::strlen(real.key)), nullptr, *real.value);
    }
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_Accuracy ")) {
        setError(error, bad);
        return -1;
    }
    header.Accuracy = parseIntToken(line, 20, header.Accuracy);
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_LongUnit ")) {
        setError(error, bad);
        return -1;
    }
    parseNameAndReal(line, 20, header.LongUnit, header.LongUnitFactor);
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_TimeUnit ")) {
        setError(error, bad);
        return -1;
    }
    parseNameAndReal(line, 20, header.TimeUnit, header.TimeUnitFactor);
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_nX ")) {
        setError(error, bad);
        return -1;
    }
    header.nX = parseIntToken(line, 14, header.nX);
    if (!nextKeyLine(cursor, line, "#UMXGROFLD_nY ")) {
        setError(error, bad);
        return -1;
    }
    header.nY = parseIntToken(line, 14, header.nY);

    if (header.nX < 2) {
        setError(error, QStringLiteral("bad data file nX = %1 < 2").arg(header.nX));
        return -1;
    }
    if (header.nY < 2) {
        setError(error, QStringLiteral("bad data file nY = %1 < 2").arg(header.nY));
        return -1;
    }
    // These are the sizes of float and double, the two widths parseFieldValues can convert.
    if (header.Accuracy != 4 && header.Accuracy != 8) {
        setError(error, QStringLiteral("abnormal accuracy [%1], but must be 4 or 8").arg(header.Accuracy));
        return -1;
    }
    if (headerOut)
        *headerOut = header;
    // Counted from the start of the given bytes, so scan adds the frame's own offset to it.
    return cursor.position;
}

// All checks come before the first write to the frame or the doubles, so a refused block leaves
// both as they were. Bytes beyond the computed size are accepted and not looked at.
bool parseFieldValues(const char *bytes, int64_t length, const FrameHeader &header, FieldFrame &frame,
                      QString *error, std::vector<double> *doubles)
{
    // nX, nY >= 2 and the accuracy were checked by the header parse; the
    // size test below is what guards every allocation.
    if (header.nX < 2 || header.nY < 2 || (header.Accuracy != 4 && header.Accuracy != 8)
        || length < frameDataSize(header) || !bytes) {
        setError(error, QStringLiteral("when read data file"));
        return false;
    }
    const int64_t rowBytes = int64_t(header.nX) * header.Accuracy;
    // The last row has no separator, so the loop stops one row early. With nX = 3 and 4-byte
    // values the pairs lie at 12 and at 2 * 12 + 2 = 26.
    for (int64_t j = 0; j + 1 < header.nY; ++j) {
        const char *separator = bytes + (j + 1) * rowBytes + j * 2;
        if (separator[0] != '\r' || separator[1] != '\n') {
            setError(error, QStringLiteral("bad data file: no CR LF after data row %1 of %2 (text format or damaged file)")
                                .arg(j + 1)
                                .arg(header.nY));
            return false;
        }
    }
    // Reached only when the input really holds this many values, so a header with a huge grid
    // cannot cause a huge allocation.
    const size_t count = static_cast<size_t>(header.nX) * static_cast<size_t>(header.nY);
    frame.header = header;
    frame.values.resize(count);
    if (doubles)
        doubles->resize(count);
    double *out = doubles ? doubles->data() : nullptr;
    if (header.Accuracy == 4)
        convertRows<float>(bytes, header, frame, out);
    else
        convertRows<double>(bytes, header, frame, out);
    return true;
}

// The remaining length is reduced by the header's offset, so the size check counts value bytes
// only.
bool parseFieldFrame(const QByteArray &buffer, FieldFrame &frame, QString *error, std::vector<double> *doubles)
{
    FrameHeader header;
    const int64_t at = parseFieldHeader(buffer.constData(), buffer.size(), &header, error);
    if (at < 0)
        return false;
    return parseFieldValues(buffer.constData() + at, buffer.size() - at, header, frame, error, doubles);
}

}  // namespace umxflux
