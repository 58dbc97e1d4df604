// Steps the block set-ups of the node sets share: the opening test, the
// cells of a polygon's vertices and the corners of a ring sector.
#pragma once

#include "umxliberror.h"

#include <cstdint>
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

// Ends of a ring sector's straight sides in metres: inner and outer at
// FImin, then inner and outer at FImax.
struct sSectorCorners
{
    double x[4];
    double y[4];
};

sSectorCorners SectorCorners(const CUmxQZH_BlockList &block, double linkX, double linkY);

}  // namespace umxsetup
