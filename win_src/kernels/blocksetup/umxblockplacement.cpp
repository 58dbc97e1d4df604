#include "umxblockplacement.h"

#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"

#include <cstring>
#include <string>
#include <vector>

namespace umxsetup {

namespace {

bool KindIs(const CUmxQZH_BlockList &block, const char *keyword)
{
    return std::strncmp(block.GetTypeName(), keyword, std::strlen(keyword)) == 0;
}

// The shape of a contour or dielectric kind; -1 for any other.
int ShapeOf(const CUmxQZH_BlockList &block)
{
    static const char *const bases[] = {"RECT_", "CIRCLE_", "POLYGON_"};
    for (int shape = 0; shape < 3; ++shape) {
        if (KindIs(block, bases[shape]))
            return shape;
    }
    return -1;
}

sBlockPlacement PlaceDielectric(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                                double linkY)
{
    sBlockPlacement placed;
    const int shape = ShapeOf(block);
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
    const bool band = type != CUmxQZH_BlockList::TYPE_METAL;
    if (KindIs(block, "RECT_STAT ")) {
        sGridRect rect;
        placed.result = band ? RectWall(block, param, linkX, linkY, type == CUmxQZH_BlockList::TYPE_MAGNETIC, rect,
                                        placed.tooBig)
                             : RectMetal(block, param, linkX, linkY, rect, placed.tooBig);
    } else if (KindIs(block, "CIRCLE_STAT ")) {
        sSectorContour contour;
        placed.result = SectorContour(block, param, linkX, linkY, band, contour, placed.tooBig);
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

namespace {

bool IsFileKind(const CUmxQZH_BlockList &block)
{
    return KindIs(block, "FILE ") || KindIs(block, "FILE_N ") || KindIs(block, "FILE_B ") || KindIs(block, "FILE_Y ");
}

}  // namespace

sExpressionFault FirstExpressionFault(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, long budget)
{
    sExpressionFault fault;
    const int shape = ShapeOf(block);
    if (block.GetType() != CUmxQZH_BlockList::TYPE_DIELECTRIC || shape < 0 || IsFileKind(block))
        return fault;
    const double linkX = block.GetX0();
    const double linkY = block.GetY0();
    umxshape::sShapeBox box;
    if (umxshape::ComputeShapeBox(shape, block, param, linkX, linkY, box) != umxshape::BOX_OK)
        return fault;
    const long nX = umxshape::ColumnsOf(param);
    const auto covers = [&](long i, long j) {
        if (!umxshape::IsGridNode(param, (box.r0 + j) * nX + box.c0 + i))
            return false;
        if (shape == 0)
            return true;
        const double x = umxshape::BoxColumnX(box, param, i, linkX);
        const double y = umxshape::BoxRowY(box, param, j, linkY);
        return shape == 1 ? umxshape::InRingSector(x, y, box.rMin2, box.rMax2, box.fiMin, box.fiMax)
                          : umxshape::InPolygonFan(box.px, box.py, box.count, x, y);
    };
    // A leading "[name]" names the map file the kernel writes, not a value.
    const std::string field = block.GetMaterial();
    const size_t start = umxshape::ExpressionStart(field);
    if (start == std::string::npos)
        return fault;
    const char *text = field.c_str() + start;
    constexpr size_t kMaxLength = 30000;
    std::vector<char> scratch(std::min(std::strlen(text), kMaxLength) + 1);
    const bool constant = umxshape::ExpressionKind(text) == umxshape::EXPRESSION_CONSTANT;
    sVariableContext context;
    InitVariableContext(&context);
    long evaluated = 0;
    // False once the expression fails at the node or the budget is spent.
    const auto evaluate = [&](long i, long j) {
        if (!covers(i, j))
            return true;
        const double x = umxshape::ColumnOffset(param, box.c0 + i, linkX);
        const double y = umxshape::RowOffset(param, box.r0 + j, linkY);
        double value = 0;
        if (umxshape::EvalAtOffset(text, param, scratch.data(), kMaxLength, &value, x, y) != 0) {
            fault.failed = true;
            fault.error = ExpressionErrorText();
            fault.x = (linkX + x) / param.GetLongUnit();
            fault.y = (linkY + y) / param.GetLongUnit();
            return false;
        }
        return !constant && ++evaluated < budget;
    };
    if (static_cast<double>(box.nx) * static_cast<double>(box.ny) <= static_cast<double>(budget)) {
        bool going = true;
        for (long i = 0; i < box.nx && going; ++i) {
            for (long j = 0; j < box.ny && going; ++j)
                going = evaluate(i, j);
        }
    } else {
        umxshape::CoarseToFine(box.nx, box.ny, evaluate);
    }
    ClearVariableContext();
    if (fault.failed)
        fault.expression = text;
    return fault;
}

}  // namespace umxsetup
