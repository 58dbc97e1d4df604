// Where the blocks of a step land on the grid: the placements the node-set
// set-up builds from, free of any node set so that the designer's check can
// ask them too.
#include "umxqzhnodediel_setup.h"

#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"
#include "umxsetupstop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace umxsetup {

namespace {

// Ceiling of a * m / b for a, m >= 0, b > 0, with no overflow for any
// pair of grid indices.
int64_t CeilMulDiv(int64_t a, int64_t m, int64_t b)
{
    const __int128 product = static_cast<__int128>(a) * m;
    return static_cast<int64_t>((product + b - 1) / b);
}

// An inclusive range of step counts along one axis of an edge.
struct sStepRange
{
    int64_t low = 0;
    int64_t high = -1;
    bool Holds(int64_t k) const { return k >= low && k <= high; }
};

// The first k in [low, high] for which `holds` (false up to some k, true
// from it on) is true; high + 1 when none.
template <class Holds>
int64_t FirstHolding(int64_t low, int64_t high, Holds holds)
{
    while (low <= high) {
        const int64_t mid = low + (high - low) / 2;
        if (holds(mid))
            high = mid - 1;
        else
            low = mid + 1;
    }
    return low;
}

// A straight edge of `count` steps: those within `along`, when the edge
// itself lies within `across`.
template <class Emit>
void StraightSteps(int64_t count, sStepRange along, sStepRange across, Emit emit)
{
    if (!across.Holds(0))
        return;
    for (int64_t k = std::max<int64_t>(0, along.low); k < count && k <= along.high; ++k) {
        if (StopDue(k))
            return;
        emit(k);
    }
}

// The stairs of a slanted edge: `outer` steps, step o covering the inner
// steps ceil(inner o / outer) ... ceil(inner (o + 1) / outer), both ends
// growing with o; emit(inner step, outer step) for those within the ranges,
// the first of them found by halving.
template <class Emit>
void StairSteps(int64_t inner, int64_t outer, sStepRange innerRange, sStepRange outerRange, Emit emit)
{
    const int64_t first = FirstHolding(std::max<int64_t>(0, outerRange.low), std::min(outer - 1, outerRange.high),
                                       [&](int64_t o) { return CeilMulDiv(inner, o + 1, outer) >= innerRange.low; });
    for (int64_t o = first; o < outer && o <= outerRange.high; ++o) {
        if (StopDue(o))
            return;
        const int64_t start = CeilMulDiv(inner, o, outer);
        if (start > innerRange.high)
            break;
        const int64_t last = std::min(CeilMulDiv(inner, o + 1, outer), innerRange.high);
        for (int64_t i = std::max(start, innerRange.low); i <= last; ++i)
            emit(i, o);
    }
}

// The digital edge of a steps across and b steps along, as the set-up has
// always walked it, emitting only the steps with j in `columns` and m in
// `rows`: the same points in the same order as the whole walk with the
// others left out, for a cost that grows with the points emitted, not with
// the length of the edge.
void ClippedEdgeSteps(int64_t a, int64_t b, sStepRange columns, sStepRange rows,
                      const std::function<void(int64_t, int64_t)> &emit)
{
    if (a == 0 && b == 0)
        return;
    if (b == 0)
        StraightSteps(a, columns, rows, [&](int64_t j) { emit(j, 0); });
    else if (a == 0)
        StraightSteps(b, rows, columns, [&](int64_t m) { emit(0, m); });
    else if (b < a)
        StairSteps(a, b, columns, rows, [&](int64_t j, int64_t m) { emit(j, m); });
    else
        StairSteps(b, a, rows, columns, [&](int64_t m, int64_t c) { emit(c, m); });
}

// The steps k in 0...count whose point start + k h delta lies within half a
// step of [minimum, maximum]: one range, as the point moves one way with k.
sStepRange StepsOnGrid(double start, int64_t h, int64_t count, double minimum, double maximum, double delta)
{
    const auto at = [&](int64_t k) { return start + static_cast<double>(k * h) * delta; };
    sStepRange range;
    if (h > 0) {
        range.low = FirstHolding(0, count, [&](int64_t k) { return at(k) >= minimum - delta / 2; });
        range.high = FirstHolding(range.low, count, [&](int64_t k) { return at(k) > maximum + delta / 2; }) - 1;
    } else {
        range.low = FirstHolding(0, count, [&](int64_t k) { return at(k) <= maximum + delta / 2; });
        range.high = FirstHolding(range.low, count, [&](int64_t k) { return at(k) < minimum - delta / 2; }) - 1;
    }
    // A coordinate that is no number holds no step.
    if (range.low <= range.high
        && (umxport::IsBeyondHalfStep(at(range.low), minimum, maximum, delta)
            || umxport::IsBeyondHalfStep(at(range.high), minimum, maximum, delta)))
        return sStepRange{};
    return range;
}

// The least and the most of cos(t - shift) for t from a to b (a <= b): at
// the ends, or 1 and -1 where the span holds a multiple of 2 pi or an odd
// multiple of pi. An extreme found by a hair's breadth too many only widens
// the range.
void CosineRange(double a, double b, double shift, double atA, double atB, double &low, double &high)
{
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kPiValue = 3.141592653589793;
    low = std::min(atA, atB);
    high = std::max(atA, atB);
    if (!(b - a < kTwoPi)) {
        low = -1;
        high = 1;
        return;
    }
    const double slack = 1e-9 * (1 + std::fabs(a) + std::fabs(b));
    const auto holds = [&](double phase) {
        const double k = std::ceil((a - shift - phase - slack) / kTwoPi);
        return shift + phase + k * kTwoPi <= b + slack;
    };
    if (holds(0))
        high = 1;
    if (holds(kPiValue))
        low = -1;
}

// Whether some point of the arc between the angles a and b may lie within
// half a step of the grid, the roundings of cos, sin and the sums allowed
// for many times over.
bool ArcMayReachGrid(const CUmxQZH_IndanParam &param, double cx, double cy, double radius, double a, double b)
{
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr double kUlps = 1e-15;
    if (!std::isfinite(a) || !std::isfinite(b))
        return true;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    double cosLow, cosHigh, sinLow, sinHigh;
    CosineRange(a, b, 0, std::cos(a), std::cos(b), cosLow, cosHigh);
    CosineRange(a, b, kHalfPi, std::sin(a), std::sin(b), sinLow, sinHigh);
    const auto reaches = [&](double centre, double low, double high, double minimum, double maximum) {
        const double p = radius * (low - kUlps);
        const double q = radius * (high + kUlps);
        const double margin = 16 * kUlps * (std::fabs(centre) + std::fabs(radius));
        const double from = centre + std::min(p, q) - margin;
        const double to = centre + std::max(p, q) + margin;
        // Written so that no number (a NaN) reaches: its points are walked.
        return !(to < minimum - delta / 2 || from > maximum + delta / 2);
    };
    return reaches(cx, cosLow, cosHigh, xMin, xMax) && reaches(cy, sinLow, sinHigh, yMin, yMax);
}

}  // namespace

void ArcOnGrid(const CUmxQZH_IndanParam &param, double cx, double cy, double radius, int64_t count,
               const std::function<double(int64_t)> &angleAt, const std::function<void(double, double)> &emit)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    constexpr int64_t kFewPoints = 64;
    // Halves of the arc that cannot reach the grid are left out whole.
    const std::function<void(int64_t, int64_t)> walk = [&](int64_t first, int64_t last) {
        if (StopRequested())
            return;
        if (last - first >= kFewPoints) {
            const double a = angleAt(first);
            const double b = angleAt(last);
            if (!ArcMayReachGrid(param, cx, cy, radius, std::min(a, b), std::max(a, b)))
                return;
            const int64_t middle = first + (last - first) / 2;
            walk(first, middle);
            walk(middle + 1, last);
            return;
        }
        for (int64_t i = first; i <= last; ++i) {
            const double angle = angleAt(i);
            const double x = cx + radius * std::cos(angle);
            const double y = cy + radius * std::sin(angle);
            if (!umxport::IsBeyondHalfStep(x, xMin, xMax, delta) && !umxport::IsBeyondHalfStep(y, yMin, yMax, delta))
                emit(x, y);
        }
    };
    if (count > 0)
        walk(0, count - 1);
}

int64_t ContourReserve(int64_t total, const CUmxQZH_IndanParam &param)
{
    return std::max<int64_t>(0, std::min<int64_t>(total, static_cast<int64_t>(param.GetnX()) + param.GetnY()));
}

void DigitalEdgeSteps(int64_t a, int64_t b, const std::function<void(int64_t, int64_t)> &emit)
{
    ClippedEdgeSteps(a, b, sStepRange{0, a}, sStepRange{0, b}, emit);
}

void DigitalEdgeOnGrid(const CUmxQZH_IndanParam &param, double sx, double sy, int64_t startColumn, int64_t startRow,
                       int64_t endColumn, int64_t endRow, const std::function<void(double, double)> &emit)
{
    const double delta = param.GetDelta();
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const int64_t hx = endColumn > startColumn ? 1 : -1;
    const int64_t hy = endRow > startRow ? 1 : -1;
    const int64_t a = std::llabs(endColumn - startColumn);
    const int64_t b = std::llabs(endRow - startRow);
    ClippedEdgeSteps(a, b, StepsOnGrid(sx, hx, a, xMin, xMax, delta), StepsOnGrid(sy, hy, b, yMin, yMax, delta),
                     [&](int64_t j, int64_t m) {
                         emit(sx + static_cast<double>(j * hx) * delta, sy + static_cast<double>(m * hy) * delta);
                     });
}

const char *PolygonCells(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                         double linkY, sPolygonCells &cells)
{
    const double *px = block.GetPointsX();
    const double *py = block.GetPointsY();
    const int count = block.GetPointCount();
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    cells.xs.assign(count, 0.0);
    cells.ys.assign(count, 0.0);
    cells.columns.assign(count, 0);
    cells.rows.assign(count, 0);
    cells.total = 0;
    for (int k = 0; k < count; ++k) {
        cells.xs[k] = linkX + px[k];
        cells.ys[k] = linkY + py[k];
        const double column = umxshape::RoundedPosition(cells.xs[k], xMin, delta);
        if (umxshape::IsPositionTooBig(column))
            return "Very big Xmin for block %d";
        const double row = umxshape::RoundedPosition(cells.ys[k], yMin, delta);
        if (umxshape::IsPositionTooBig(row))
            return "Very big Ymin for block %d";
        cells.columns[k] = static_cast<int64_t>(column);
        cells.rows[k] = static_cast<int64_t>(row);
        if (k > 0)
            cells.total += std::llabs(cells.columns[k] - cells.columns[k - 1])
                         + std::llabs(cells.rows[k] - cells.rows[k - 1]);
    }
    return nullptr;
}

sSectorCorners SectorCorners(const CUmxQZH_BlockList &block, double linkX, double linkY)
{
    const double rMin = block.GetMin1();
    const double rMax = block.GetMax1();
    const double fiMin = block.GetMin2();
    const double fiMax = block.GetMax2();
    return sSectorCorners{{linkX + rMin * std::cos(fiMin), linkX + rMax * std::cos(fiMin),
                           linkX + rMin * std::cos(fiMax), linkX + rMax * std::cos(fiMax)},
                          {linkY + rMin * std::sin(fiMin), linkY + rMax * std::sin(fiMin),
                           linkY + rMin * std::sin(fiMax), linkY + rMax * std::sin(fiMax)}};
}


namespace {

// The cut position as a grid index, or false when it is too big.
bool CutIndex(double position, const char *message, int64_t &index, const char *&tooBig)
{
    if (umxshape::IsPositionTooBig(position)) {
        tooBig = message;
        return false;
    }
    index = static_cast<int64_t>(position);
    return true;
}

}  // namespace

ePlacement PolygonContour(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                          double linkY, sPolygonCells &cells, const char *&tooBig)
{
    tooBig = nullptr;
    if (!block.GetPointsX() || !block.GetPointsY() || block.GetPointCount() < 3)
        return PLACE_BAD_POINTS;
    tooBig = PolygonCells(block, param, linkX, linkY, cells);
    if (tooBig)
        return PLACE_BIG_POSITION;
    return cells.total < 1 ? PLACE_NO_NODES : PLACE_OK;
}

ePlacement SectorContour(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                         double linkY, bool band, sSectorContour &contour, const char *&tooBig)
{
    tooBig = nullptr;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    const double sweep = block.GetMax2() - block.GetMin2();
    contour.corners = SectorCorners(block, linkX, linkY);
    // A band takes the nearest node, a metal contour the node below.
    const double offset = band ? 0.5 : 0.0;
    for (int k = 0; k < 4; ++k) {
        if (!CutIndex((contour.corners.x[k] - xMin) / delta + offset, "Very big Xmin for block %d",
                      contour.columns[k], tooBig)
            || !CutIndex((contour.corners.y[k] - yMin) / delta + offset, "Very big Ymin for block %d",
                         contour.rows[k], tooBig))
            return PLACE_BIG_POSITION;
    }
    contour.inner = static_cast<int64_t>(block.GetMin1() * sweep / delta + 1);
    contour.outer = static_cast<int64_t>(block.GetMax1() * sweep / delta + 1);
    const int64_t sides = std::llabs(contour.columns[0] - contour.columns[1])
                        + std::llabs(contour.rows[0] - contour.rows[1])
                        + std::llabs(contour.columns[2] - contour.columns[3])
                        + std::llabs(contour.rows[2] - contour.rows[3]);
    if (band) {
        contour.total = 4 * (sides + 10 * contour.inner + 10 * contour.outer);
        return contour.total < 4 ? PLACE_NO_NODES : PLACE_OK;
    }
    contour.total = sides + 2 * contour.inner + 2 * contour.outer;
    return contour.total < 1 ? PLACE_NO_NODES : PLACE_OK;
}

ePlacement RectMetal(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX, double linkY,
                     sGridRect &rect, const char *&tooBig)
{
    tooBig = nullptr;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    rect.xa = std::max(linkX + block.GetMin1(), xMin);
    if (!CutIndex(umxshape::RoundedPosition(rect.xa, xMin, delta), "Very big Xmin for block %d", rect.i0, tooBig))
        return PLACE_BIG_POSITION;
    rect.xb = std::min(linkX + block.GetMax1(), xMax);
    if (!CutIndex(umxshape::RoundedPosition(rect.xb, xMin, delta), "Very big Xmax for block %d", rect.i1, tooBig))
        return PLACE_BIG_POSITION;
    rect.ya = std::max(linkY + block.GetMin2(), yMin);
    if (!CutIndex(umxshape::RoundedPosition(rect.ya, yMin, delta), "Very big Ymin for block %d", rect.j0, tooBig))
        return PLACE_BIG_POSITION;
    rect.yb = std::min(linkY + block.GetMax2(), yMax);
    if (!CutIndex(umxshape::RoundedPosition(rect.yb, yMin, delta), "Very big Ymax for block %d", rect.j1, tooBig))
        return PLACE_BIG_POSITION;
    if (rect.i0 > rect.i1)
        return PLACE_X_ORDER;
    if (rect.j0 > rect.j1)
        return PLACE_Y_ORDER;
    return PLACE_OK;
}

ePlacement RectWall(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX, double linkY,
                    bool magnetic, sGridRect &rect, const char *&tooBig)
{
    tooBig = nullptr;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double s = param.GetDelta();
    rect.xa = std::max(linkX + block.GetMin1(), xMin + s);
    rect.xb = std::min(linkX + block.GetMax1(), xMax - (magnetic ? 1 : 2) * s);
    rect.ya = std::max(linkY + block.GetMin2(), yMin + s);
    rect.yb = magnetic ? std::min(linkY + block.GetMax2() + s, yMax - s)
                       : std::min(linkY + block.GetMax2(), yMax - 2 * s);
    if (!CutIndex((rect.xa - xMin) / s + 0.5, "Very big Xmin for block %d", rect.i0, tooBig)
        || !CutIndex((rect.xb - xMin) / s + 0.5, "Very big Xmax for block %d", rect.i1, tooBig)
        || !CutIndex((rect.ya - yMin) / s + (magnetic ? -0.5 : 0.5), "Very big Ymin for block %d", rect.j0, tooBig)
        || !CutIndex((rect.yb - yMin) / s + 0.5, "Very big Ymax for block %d", rect.j1, tooBig))
        return PLACE_BIG_POSITION;
    // A wall may end on the node it starts from; an absorber may not.
    if (magnetic ? rect.i0 > rect.i1 : rect.i0 >= rect.i1)
        return PLACE_X_ORDER;
    if (rect.i1 - rect.i0 < 2)
        return PLACE_X_THIN;
    if (magnetic ? rect.j0 > rect.j1 : rect.j0 >= rect.j1)
        return PLACE_Y_ORDER;
    if (rect.j1 - rect.j0 < 2)
        return PLACE_Y_THIN;
    return PLACE_OK;
}

ePlacement PortLine(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX, double linkY,
                    bool vertical, umxport::PortLine &line, const char *&tooBig)
{
    tooBig = nullptr;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    line = umxport::PortLineOnGrid(vertical ? yMin : xMin, vertical ? yMax : xMax, vertical ? linkY : linkX,
                                   block.GetMin1(), block.GetMax1(), param.GetDelta());
    if (umxshape::IsPositionTooBig(line.first)) {
        tooBig = vertical ? "Very big Ymin for block %d" : "Very big Xmin for block %d";
        return PLACE_BIG_POSITION;
    }
    if (umxshape::IsPositionTooBig(line.last)) {
        tooBig = vertical ? "Very big Ymax for block %d" : "Very big Xmax for block %d";
        return PLACE_BIG_POSITION;
    }
    return umxport::PortNodeCount(line) < 1 ? PLACE_X_ORDER : PLACE_OK;
}

}  // namespace umxsetup
