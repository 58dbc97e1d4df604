/*
 * Judges where a block would land on the grid and keeps only the verdict, not the geometry worked
 * out on the way. PlaceBlock tests the block's link point first, then chooses by block type:
 * dielectrics get a box check and a search for a covered node, contours and ports go to the
 * set-up's own placement functions. Each path starts from a fresh sBlockPlacement, so PLACE_OK
 * stands wherever no test applies.
 */
#include "umxblockplacement.h"

#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"

#include <cstring>
#include <string>
#include <vector>

namespace umxsetup {

namespace {

// Compares only the start of the type name, so the keyword decides how strict the match is:
// "RECT_" accepts every kind that begins so, while the blank in "RECT_STAT " also demands that the
// word ends there.
bool KindIs(const CUmxQZH_BlockList &block, const char *keyword)
{
    return std::strncmp(block.GetTypeName(), keyword, std::strlen(keyword)) == 0;
}

sBlockPlacement PlaceDielectric(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                                double linkY)
{
    sBlockPlacement placed;
    const int shape = BlockShape(block);
    // A kind without a shape, such as FILE, leaves with PLACE_OK, unjudged.
    if (shape < 0)
        return placed;
    umxshape::sShapeBox box;
    switch (umxshape::ComputeShapeBox(shape, block, param, linkX, linkY, box)) {
    case umxshape::BOX_OK:
        break;
    case umxshape::BOX_X_ORDER:
        placed.result = PLACE_X_ORDER;
        return placed;
    case umxshape::BOX_Y_ORDER:
        placed.result = PLACE_Y_ORDER;
        return placed;
    case umxshape::BOX_NO_POINTS_X:
    case umxshape::BOX_NO_POINTS_Y:
    case umxshape::BOX_FEW_POINTS:
        placed.result = PLACE_BAD_POINTS;
        return placed;
    case umxshape::BOX_TOO_MANY_NODES:
        placed.result = PLACE_TOO_MANY_NODES;
        return placed;
    default:
        placed.result = PLACE_BIG_POSITION;
        return placed;
    }
    // A rectangle is settled by its box alone. A ring sector or polygon covers only part of its
    // box and may miss every node in it, so those two go on to the node search.
    if (shape == 0)
        return placed;
    // The set-up counts the nodes; whether there is one is enough here.
    const bool covers = shape == 1 ? umxshape::HasShapeNode(box, param, linkX, linkY, [&box](double x, double y) {
        return umxshape::InRingSector(x, y, box.rMin2, box.rMax2, box.fiMin, box.fiMax);
    })
                                   : umxshape::HasShapeNode(box, param, linkX, linkY, [&box](double x, double y) {
                                         return umxshape::InPolygonFan(box.px, box.py, box.count, x, y);
                                     });
    if (!covers)
        placed.result = PLACE_NO_NODES;
    return placed;
}

sBlockPlacement PlaceContour(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                             double linkY)
{
    sBlockPlacement placed;
    const int type = block.GetType();
    // Absorber and magnetic contours count as bands, metal does not. The flag picks the function
    // for a rectangle and is passed on for a ring sector; a polygon is placed the same way for all
    // three types.
    const bool band = type != CUmxQZH_BlockList::TYPE_METAL;
    if (KindIs(block, "RECT_STAT ")) {
        sGridRect rect;
        placed.result = band ? RectWall(block, param, linkX, linkY, type == CUmxQZH_BlockList::TYPE_MAGNETIC, rect,
                                        placed.tooBig)
                             : RectMetal(block, param, linkX, linkY, rect, placed.tooBig);
    } else if (KindIs(block, "CIRCLE_STAT ")) {
        sSectorContour contour;
        placed.result = SectorContour(block, param, linkX, linkY, band, contour, placed.tooBig);
        // Set whatever the result, so the caller can tell this contour from a rectangle, which
        // keeps false.
        placed.dropsOutside = true;
    } else if (KindIs(block, "POLYGON_STAT ")) {
        sPolygonCells cells;
        placed.result = PolygonContour(block, param, linkX, linkY, cells, placed.tooBig);
        placed.dropsOutside = true;
    }
    return placed;
}

}  // namespace

sBlockPlacement PlaceBlock(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param)
{
    sBlockPlacement placed;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    const double linkX = block.GetX0();
    const double linkY = block.GetY0();
    // Both link coordinates are tested before the type is looked at, x first, so a block with both
    // too big reports x0.
    if (umxshape::IsPositionTooBig(umxshape::RoundedPosition(linkX, xMin, delta))) {
        placed.result = PLACE_BIG_POSITION;
        placed.tooBig = "Very big x0 in #LINK_LIST section for block %d";
        return placed;
    }
    if (umxshape::IsPositionTooBig(umxshape::RoundedPosition(linkY, yMin, delta))) {
        placed.result = PLACE_BIG_POSITION;
        placed.tooBig = "Very big y0 in #LINK_LIST section for block %d";
        return placed;
    }
    switch (block.GetType()) {
    case CUmxQZH_BlockList::TYPE_DIELECTRIC:
        return PlaceDielectric(block, param, linkX, linkY);
    case CUmxQZH_BlockList::TYPE_ABSORBER:
    case CUmxQZH_BlockList::TYPE_METAL:
    case CUmxQZH_BlockList::TYPE_MAGNETIC:
        return PlaceContour(block, param, linkX, linkY);
    case CUmxQZH_BlockList::TYPE_INPUT_X_LEFT:
    case CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT:
    case CUmxQZH_BlockList::TYPE_INPUT_Y_TOP:
    case CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM: {
        const bool vertical = block.GetType() == CUmxQZH_BlockList::TYPE_INPUT_X_LEFT
                           || block.GetType() == CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT;
        umxport::PortLine line;
        placed.result = PortLine(block, param, linkX, linkY, vertical, line, placed.tooBig);
        return placed;
    }
    default:
        return placed;
    }
}

int BlockShape(const CUmxQZH_BlockList &block)
{
    // The index is the shape number that PlaceDielectric compares with 0 and 1, so the order must
    // stay. "CIRCLE_STAT " fails at index 0, matches at 1 and gives 1.
    static const char *const bases[] = {"RECT_", "CIRCLE_", "POLYGON_"};
    for (int shape = 0; shape < 3; ++shape) {
        if (KindIs(block, bases[shape]))
            return shape;
    }
    return -1;
}

bool IsFileBlock(const CUmxQZH_BlockList &block)
{
    // The blank after each keyword matters: a bare "FILE" would match every kind that starts with
    // those letters.
    return KindIs(block, "FILE ") || KindIs(block, "FILE_N ") || KindIs(block, "FILE_B ") || KindIs(block, "FILE_Y ");
}

}  // namespace umxsetup
