// One frame of a field file: its header, its values as floats in file row
// order and the statistics taken from the unrounded values.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace umxflux {

struct FrameHeader
{
    int nT = 0;
    double Time = 0;
    double Delta = 0.001;
    double Xmin = 0;
    double Ymin = 0;
    int Accuracy = 8;
    QString LongUnit = QStringLiteral("m");
    double LongUnitFactor = 1.0;
    QString TimeUnit = QStringLiteral("s");
    double TimeUnitFactor = 1.0;
    int nX = 0;
    int nY = 0;
};

// Bytes of the value block: the rows and the CR LF pairs between them;
// INT64_MAX for a header whose block could not be held by any file.
inline int64_t frameDataSize(const FrameHeader &header)
{
    if (header.nX <= 0 || header.nY <= 0 || header.Accuracy <= 0)
        return 0;
    const int64_t cells = int64_t(header.nY) * header.nX;
    if (cells > (INT64_MAX - 2 * int64_t(header.nY)) / header.Accuracy)
        return INT64_MAX;
    return cells * header.Accuracy + 2 * (int64_t(header.nY) - 1);
}

// Over the finite values (all 0 when none is finite); NaN and infinities
// are only counted.
struct FrameStats
{
    double min = 0;
    double max = 0;
    double absMax = 0;
    int64_t nonFinite = 0;
};

struct FieldFrame
{
    FrameHeader header;
    std::vector<float> values;  // column i of row j at j * nX + i
    FrameStats stats;
};

}  // namespace umxflux
