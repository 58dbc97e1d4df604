// Steps the block set-ups of the node sets share: the opening test, the
// cells of a polygon's vertices, the corners of a ring sector, and where a
// rectangle, contour or port lands on the grid. Each placement answers
// whether the set-up can go on; the designer's check asks the same ones.
#pragma once

#include "umxliberror.h"
#include "umxportgrid.h"

#include <cstdint>
#include <functional>
#include <vector>

class CUmxQZH_BlockList;
class CUmxQZH_IndanParam;

namespace umxsetup {

// False when an earlier step failed or, with the status set, when there is
// no block.
inline bool CanSetUp(CUmxLibError &status, const CUmxQZH_BlockList *block)
{
    if (status.IsError())
        return false;
    if (!block) {
        status.SetErrorText("Init Diel Node pointer is NULL");
        return false;
    }
    return true;
}

// How a block's placement on the grid ends. Every value but PLACE_OK stops
// the step.
enum ePlacement
{
    PLACE_OK = 0,
    // A position too big for the grid ("Very big ..."); the text is given.
    PLACE_BIG_POSITION,
    // The limits cross once fitted to the grid ("Xmax < Xmin", "Xmax <= Xmin").
    PLACE_X_ORDER,
    PLACE_Y_ORDER,
    // A wall or absorber band thinner than its update needs.
    PLACE_X_THIN,
    PLACE_Y_THIN,
    // The shape covers no grid node ("nNumNode <= 0").
    PLACE_NO_NODES,
    // Fewer polygon points than a contour needs, or none.
    PLACE_BAD_POINTS,
    // A rectangle box beyond what one block can hold.
    PLACE_TOO_MANY_NODES,
};

// A port's profile needs both ends and one node between them: with fewer
// (repeats dropped) its first time step stops the step.
inline constexpr int64_t kMinPortNodes = 3;

// The vertices of a polygon in metres, the grid cells they round to and the
// steps of the open chain through them.
struct sPolygonCells
{
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<int64_t> columns;
    std::vector<int64_t> rows;
    int64_t total = 0;
};

// nullptr, or the message (one %d for the block number) of the first vertex
// position too big for the grid. The points must have been checked.
const char *PolygonCells(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                         double linkY, sPolygonCells &cells);

// The A + B points (j, m) of a digital edge A columns and B rows long,
// 4-connected, start included, end left out, in the order the contour
// set-ups have always walked them.
void DigitalEdgeSteps(int64_t a, int64_t b, const std::function<void(int64_t, int64_t)> &emit);

// The points (m) of the digital edge from (sx, sy), in cell (startColumn,
// startRow), to cell (endColumn, endRow) that lie within half a step of
// the grid, in the same order: the points beyond, which every contour
// set-up drops, are never walked, so an edge far longer than the grid
// costs what its part on the grid costs.
void DigitalEdgeOnGrid(const CUmxQZH_IndanParam &param, double sx, double sy, int64_t startColumn, int64_t startRow,
                       int64_t endColumn, int64_t endRow, const std::function<void(double, double)> &emit);

// The points of an arc of `count` points at `radius` around (cx, cy), point
// i at the angle angleAt(i) (monotonic in i), that lie within half a step
// of the grid, in increasing i: the points beyond, which every contour
// set-up drops, are never walked, so an arc far longer than the grid costs
// what its part on the grid costs.
void ArcOnGrid(const CUmxQZH_IndanParam &param, double cx, double cy, double radius, int64_t count,
               const std::function<double(int64_t)> &angleAt, const std::function<void(double, double)> &emit);

// Room to reserve for a contour of `total` points: never more than one
// crossing of the grid, which a contour far longer than the grid would
// otherwise ask for in vain.
int64_t ContourReserve(int64_t total, const CUmxQZH_IndanParam &param);

// A polygon contour (metal, wall or absorber): its points checked, then its
// cells; the text of a too big position in `tooBig`.
ePlacement PolygonContour(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                          double linkY, sPolygonCells &cells, const char *&tooBig);

// Ends of a ring sector's straight sides in metres: inner and outer at
// FImin, then inner and outer at FImax.
struct sSectorCorners
{
    double x[4];
    double y[4];
};

sSectorCorners SectorCorners(const CUmxQZH_BlockList &block, double linkX, double linkY);

// A ring sector's contour: the cells of its corners, the arc lengths in
// steps and the node count the set-up reserves. A wall or absorber band
// rounds the corners to the nearest node and walks ten points a step of
// arc; a metal contour cuts the corners and walks two.
struct sSectorContour
{
    sSectorCorners corners;
    int64_t columns[4] = {0, 0, 0, 0};
    int64_t rows[4] = {0, 0, 0, 0};
    int64_t inner = 0;
    int64_t outer = 0;
    int64_t total = 0;
};

ePlacement SectorContour(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                         double linkY, bool band, sSectorContour &contour, const char *&tooBig);

// A rectangle on the grid: its limits fitted to the domain and the columns
// and rows they round to.
struct sGridRect
{
    double xa = 0;
    double xb = 0;
    double ya = 0;
    double yb = 0;
    int64_t i0 = 0;
    int64_t i1 = 0;
    int64_t j0 = 0;
    int64_t j1 = 0;
};

// A metal rectangle: its contour on the domain's nodes.
ePlacement RectMetal(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX, double linkY,
                     sGridRect &rect, const char *&tooBig);

// An absorber or magnetic-wall rectangle: its band keeps one node from the
// lower borders and two (a wall one) from the upper ones, and needs two
// steps across (a wall's upper side lies one step above the block).
ePlacement RectWall(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX, double linkY,
                    bool magnetic, sGridRect &rect, const char *&tooBig);

// A port's line of nodes on its border; `vertical` for INPUT_X.
ePlacement PortLine(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX, double linkY,
                    bool vertical, umxport::PortLine &line, const char *&tooBig);

}  // namespace umxsetup
