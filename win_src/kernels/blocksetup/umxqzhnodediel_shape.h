// Shape tests shared by the serial and the threaded permittivity fills.
// Both fills must give the same bits, so each test and each coordinate is
// written once, here.
#pragma once

#include <string>
#include "umxgeometry.h"
#include "umxportgrid.h"
#include "umxsetupstop.h"

#include <algorithm>
#include <cmath>
#include <vector>

class CUmxQZH_BlockList;
class CUmxQZH_IndanParam;

namespace umxshape {

// Angles and turns as the kernel has always taken them.
inline constexpr double kTurn = 6.283185307178;
inline constexpr double kTurnLimit = 6.283185307180586;
inline constexpr double kTurnFine = 6.283185307179586;
// Largest rectangle box in nodes (2^57).
inline constexpr double kMaxBoxNodes = 144115188075855872.0;

// atan2 in 0..2π.
inline double PolarAngle(double y, double x)
{
    double angle = std::atan2(y, x);
    if (angle < 0)
        angle += kTurn;
    return angle;
}

inline void NormaliseSector(double &fiMin, double &fiMax)
{
    if (fiMin >= kTurn)
        fiMin -= std::trunc(fiMin / kTurn) * kTurn;
    if (fiMax > kTurnLimit)
        fiMax -= std::trunc(fiMax / kTurnFine) * kTurnFine;
}

// How a block's expression varies over its nodes: the same value at every
// node, a value of the position (x, y, r or f), or a program whose
// variables carry from node to node.
enum ExpressionKindValue
{
    EXPRESSION_CONSTANT = 0,
    EXPRESSION_POSITION = 1,
    EXPRESSION_PROGRAM = 2,
};
int ExpressionKind(const char *text);

// Where the expression of an eps field begins: after a leading "[name]",
// the file the kernel writes the block's map into; the text itself without
// one. npos for a "[" with no "]", which the set-up refuses.
size_t ExpressionStart(const std::string &field);

// The variables a block's expression sees at a point relative to its link
// point (m): x and y in the task's length unit, r, and f in its angle unit
// (left as they are without `polar`, for an expression that reads neither).
void SetPointVariables(const CUmxQZH_IndanParam &param, double x, double y, bool polar = true);
// The x (y) the expression sees at an offset x (y) from the link point.
double PointVariable(const CUmxQZH_IndanParam &param, double offset);

// A block's expression at a point relative to its link point (m), as every
// fill evaluates it, with the variables of SetPointVariables. At most
// `maxLength` characters are read; `scratch` holds one more. 0 with the
// value, or -1 with the evaluator's error left current.
int EvalAtOffset(const char *expression, const CUmxQZH_IndanParam &param, char *scratch, size_t maxLength,
                 double *value, double x, double y);

// Point relative to the centre.
inline bool InRingSector(double x, double y, double rMin2, double rMax2, double fiMin, double fiMax)
{
    const double r2 = x * x + y * y;
    if (r2 < rMin2 || r2 > rMax2)
        return false;
    const double angle = PolarAngle(y, x);
    return angle >= fiMin && angle <= fiMax;
}

// Point relative to the link point, in the fan of triangles from vertex 0.
inline bool InPolygonFan(const double *px, const double *py, int count, double x, double y)
{
    for (int k = 2; k < count; ++k) {
        if (IsPointInTriangle(px[0], py[0], px[k - 1], py[k - 1], px[k], py[k], x, y))
            return true;
    }
    return false;
}

// Share of a node's cell from its four neighbours one step away.
template <class Inside>
double NeighbourShare(double x, double y, double step, Inside inside)
{
    const int count = (inside(x, y - step) ? 1 : 0) + (inside(x + step, y) ? 1 : 0)
                    + (inside(x, y + step) ? 1 : 0) + (inside(x - step, y) ? 1 : 0);
    if (count == 3)
        return 0.5;
    if (count == 2)
        return 0.25;
    return 1.0;
}

// Edge nodes of a rectangle cover half their cell along each axis.
inline double RectShare(long column, long row, long nx, long ny)
{
    double share = 1.0;
    if (column == 0 || column == nx - 1)
        share *= 0.5;
    if (row == 0 || row == ny - 1)
        share *= 0.5;
    return share;
}

// Grid positions as the port set-up and the designer's check take them.
using umxport::IsPositionTooBig;
using umxport::RoundedPosition;

// Offset of a grid column (row) from the link point: where the block's
// expression is evaluated.
double ColumnOffset(const CUmxQZH_IndanParam &param, long column, double linkX);
double RowOffset(const CUmxQZH_IndanParam &param, long row, double linkY);

// The grid box of a block's shape: limits clipped to the domain and the
// column and row ranges they round to.
struct sShapeBox
{
    double xLow = 0;
    double xHigh = 0;
    double yLow = 0;
    double yHigh = 0;
    long c0 = 0;
    long c1 = 0;
    long r0 = 0;
    long r1 = 0;
    long nx = 0;
    long ny = 0;
    // Ring sector.
    double rMin2 = 0;
    double rMax2 = 0;
    double fiMin = 0;
    double fiMax = 0;
    // Polygon.
    const double *px = nullptr;
    const double *py = nullptr;
    int count = 0;
};

enum BoxResult
{
    BOX_OK = 0,
    BOX_NO_POINTS_X,
    BOX_NO_POINTS_Y,
    BOX_FEW_POINTS,
    BOX_BIG_XMIN,
    BOX_BIG_XMAX,
    BOX_BIG_YMIN,
    BOX_BIG_YMAX,
    BOX_X_ORDER,
    BOX_Y_ORDER,
    BOX_TOO_MANY_NODES,
    BOX_BAD_SHAPE,
};

// Where the shape test looks at the i-th column (j-th row) of the box,
// relative to the link point: stepped from the box edge when the edge lies
// on the grid, so that a node exactly on a circle is judged from the edge
// and not from how its own position rounds; at the node itself otherwise,
// so that an edge between two nodes can neither skip a node nor list one
// twice.
// The grid's columns, and whether an index names one of its nodes.
long ColumnsOf(const CUmxQZH_IndanParam &param);
bool IsGridNode(const CUmxQZH_IndanParam &param, long index);

double BoxColumnX(const sShapeBox &box, const CUmxQZH_IndanParam &param, long i, double linkX);
double BoxRowY(const sShapeBox &box, const CUmxQZH_IndanParam &param, long j, double linkY);

// Shape 0 rectangle, 1 ring sector, 2 polygon; the link point in metres.
BoxResult ComputeShapeBox(int shape, const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                          double linkY, sShapeBox &box);

// Where the shape test looks along every row of the box.
std::vector<double> BoxRowYs(const sShapeBox &box, const CUmxQZH_IndanParam &param, double linkY);

// Nodes of a ring sector's or polygon's box that lie inside the shape and
// on the grid: the nodes its block takes. A stop request ends the count
// short; the caller must look at it before it uses the count.
template <class Inside>
size_t CountShapeNodes(const sShapeBox &box, const CUmxQZH_IndanParam &param, double linkX,
                       const std::vector<double> &rowY, Inside inside)
{
    const long nX = ColumnsOf(param);
    size_t count = 0;
    for (long i = 0; i < box.nx; ++i) {
        if (umxsetup::StopRequested())
            break;
        const double x = BoxColumnX(box, param, i, linkX);
        for (long j = 0; j < box.ny; ++j)
            count += inside(x, rowY[j]) && IsGridNode(param, (box.r0 + j) * nX + box.c0 + i) ? 1 : 0;
    }
    return count;
}

// The indices 0..count-1 from coarse to fine: level 0 holds 0, level l
// the odd multiples of 2^(levels-l) below count, so each level halves the
// gaps the coarser ones leave.
struct sCoarseToFine
{
    long count = 0;
    int levels = 0;  // the finest level: 2^levels >= count

    explicit sCoarseToFine(long n) : count(n)
    {
        while ((1L << levels) < count)
            ++levels;
    }
    // Calls visit(index) for each index of the level; stops when it returns false.
    template <class Visit>
    bool Level(int level, Visit visit) const
    {
        if (level == 0)
            return count <= 0 || visit(0L);
        if (level > levels)
            return true;
        const long stride = 1L << (levels - level + 1);
        for (long i = stride / 2; i < count; i += stride) {
            if (!visit(i))
                return false;
        }
        return true;
    }
};

// Whether some node of the box lies inside the shape and on the grid: the
// same answer as CountShapeNodes above 0, looked for on coarse lattices of
// the box first (its corner, then its middle lines, then the quarters...),
// so that a shape of any size is found after a few probes, not after rows
// of the box.
// Calls probe(i, j) over the columns and rows of a box, coarse lattices
// first: level l holds the points with a column or a row of level l and the
// other of a level up to l. Stops when probe returns false, or at a stop
// request.
template <class Probe>
void CoarseToFine(long nx, long ny, Probe probe)
{
    const sCoarseToFine columns(nx);
    const sCoarseToFine rows(ny);
    const int finest = std::max(columns.levels, rows.levels);
    int64_t probes = 0;
    const auto look = [&](long i, long j) { return !umxsetup::StopDue(++probes) && probe(i, j); };
    bool going = true;
    for (int level = 0; level <= finest && going; ++level) {
        for (int other = 0; other <= level && going; ++other) {
            going = columns.Level(level, [&](long i) { return rows.Level(other, [&](long j) { return look(i, j); }); });
            if (other == level || !going)
                continue;
            going = rows.Level(level, [&](long j) { return columns.Level(other, [&](long i) { return look(i, j); }); });
        }
    }
}

// Whether some node of the box lies inside the shape and on the grid: the
// same answer as CountShapeNodes above 0, looked for on coarse lattices of
// the box first (its corner, then its middle lines, then the quarters...),
// so that a shape of any size is found after a few probes, not after rows
// of the box.
template <class Inside>
bool HasShapeNode(const sShapeBox &box, const CUmxQZH_IndanParam &param, double linkX, double linkY, Inside inside)
{
    const long nX = ColumnsOf(param);
    bool found = false;
    CoarseToFine(box.nx, box.ny, [&](long i, long j) {
        found = inside(BoxColumnX(box, param, i, linkX), BoxRowY(box, param, j, linkY))
             && IsGridNode(param, (box.r0 + j) * nX + box.c0 + i);
        return !found;
    });
    return found;
}

}  // namespace umxshape
