/*
 * Turns topology blocks into drawable outlines and then picks the parts that a window shows.
 * buildOutlines gives one outline per block, with boxes for the lines and size lines for the
 * dimensions, first around the block's own origin and then shifted to its place.
 * selectOutlineQuads and selectSizeLines filter that result by switches and window, so a change of
 * view needs no rebuild.
 */
#include "blockoutlines.h"

#include <algorithm>
#include <cmath>

namespace umxflux {

namespace {

// How a block is drawn, apart from its kind: shapeOf derives it from the keyword, and None leaves
// an outline without boxes.
enum class Shape { None, Rectangle, Polygon, ClosedPolygon, Circle, InputX, InputY };

// Corners and end points given as points, stored as the records keep them.
SizeLine sizeLine(double x1, double y1, double x2, double y2, double length)
{
    // The records group the x values before the y values, unlike the arguments, so the order
    // changes here.
    return SizeLine{x1, x2, y1, y2, length};
}

OutlineQuad quad(int kind, double xa, double ya, double xb, double yb, double xc, double yc, double xd, double yd)
{
    return OutlineQuad{kind, xa, xb, xc, xd, ya, yb, yc, yd};
}

// Lower-left, upper-left, upper-right, lower-right.
OutlineQuad box(int kind, double left, double right, double bottom, double top)
{
    return quad(kind, left, bottom, left, top, right, top, right, bottom);
}

// A thick line as a box, widened along x when it is steep and along y otherwise. No normal is
// computed, so a segment of zero length needs no division and becomes a square of side 2h. From
// (0, 0) to (0, 10) with h = 1 the corners are (-1, -1), (-1, 11), (1, 11) and (1, -1).
OutlineQuad segmentQuad(int kind, double xa, double ya, double xb, double yb, double h)
{
    if (std::fabs(ya - yb) > std::fabs(xa - xb))
        return quad(kind, xa - h, ya - h, xb - h, yb + h, xb + h, yb + h, xa + h, ya - h);
    return quad(kind, xa - h, ya - h, xa - h, ya + h, xb + h, yb + h, xb + h, yb - h);
}

// Approximates the arc by upright boxes, each with the two ends of its step as opposite corners.
// Angles are in radians and the centre is the block's origin.
void addArc(BlockOutline &outline, double radius, double from, double step, int count)
{
    for (int k = 0; k < count; ++k) {
        const double a = from + step * k;
        const double b = a + step;
        outline.quads.push_back(quad(outline.kind, radius * std::cos(a), radius * std::sin(a), radius * std::cos(a),
                                     radius * std::sin(b), radius * std::cos(b), radius * std::sin(b),
                                     radius * std::cos(b), radius * std::sin(a)));
    }
}

// trunc(value + 0.5) kept within the cap; non-finite counts as none.
int roundedCount(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Clamped while still a double, since casting a value outside the range of int is undefined.
    // 2.6 gives 3, and any large negative value gives -1.
    return static_cast<int>(std::clamp(std::trunc(value + 0.5), -1.0, double(kMaxArcSegments)));
}

// For circles max1 and min1 are the outer and inner radius, and min2 and max2 the start and end
// angle.
void addCircle(BlockOutline &outline, const TopologyBlock &block, double w, double h)
{
    const double R = block.max1, r = block.min1;
    const double phi0 = block.min2, phi1 = block.max2;
    const double span = phi1 - phi0;
    outline.sizeLines.push_back(sizeLine(0, 0, 0, R, R));
    // An inner radius no larger than the line width is not drawn, and the two radial sides go with
    // it.
    const bool inner = std::fabs(r) > w;
    if (inner)
        outline.sizeLines.push_back(sizeLine(0, -r, 0, 0, r));
    // Arcs are split by the grid step; a step from a damaged file must not
    // divide by zero or ask for unbounded boxes.
    const bool arcs = w > 0;
    if (arcs) {
        // At least one arc results, so the division by k holds: a length ratio of 10.3 gives 10
        // arcs, and 0.2 or a negative one gives 1.
        const int k = std::min(std::max(roundedCount(span * R / w) + 1, 2) - 1, kMaxArcSegments);
        addArc(outline, R, phi0, span / k, k);
    }
    if (!inner)
        return;
    // The radial sides at both angles need no grid step, so they are drawn even when the arcs are
    // left out.
    outline.quads.push_back(segmentQuad(outline.kind, R * std::cos(phi0), R * std::sin(phi0), r * std::cos(phi0),
                                        r * std::sin(phi0), h));
    outline.quads.push_back(segmentQuad(outline.kind, r * std::cos(phi1), r * std::sin(phi1), R * std::cos(phi1),
                                        R * std::sin(phi1), h));
    if (!arcs)
        return;
    // Here m counts points and not boxes: a ratio of 5.2 gives m = 5 and 4 boxes. One point still
    // gives one box over the whole span; zero or less gives none.
    const int m = roundedCount(span * r / w);
    if (m == 1)
        addArc(outline, r, phi0, span, 1);
    else if (m > 1)
        addArc(outline, r, phi0, span / (m - 1), m - 1);
}

void addPolygon(BlockOutline &outline, const TopologyBlock &block, bool closed, double h)
{
    // The coordinate lists may differ in length, so only complete pairs are used.
    const size_t n = std::min(block.vx.size(), block.vy.size());
    if (n < (closed ? 2u : 3u))
        return;
    for (size_t i = 0; i < n; ++i) {
        // Wraps round, so the size lines include the edge back to the first corner. The box for
        // that edge is added only for closed polygons.
        const size_t next = (i + 1) % n;
        const double dx = block.vx[next] - block.vx[i], dy = block.vy[next] - block.vy[i];
        outline.sizeLines.push_back(
            sizeLine(block.vx[i], block.vy[i], block.vx[next], block.vy[next], std::sqrt(dx * dx + dy * dy)));
    }
    for (size_t i = 0; i + 1 < n; ++i)
        outline.quads.push_back(segmentQuad(outline.kind, block.vx[i], block.vy[i], block.vx[i + 1], block.vy[i + 1], h));
    if (closed)
        outline.quads.push_back(segmentQuad(outline.kind, block.vx[n - 1], block.vy[n - 1], block.vx[0], block.vy[0], h));
}

// The kind comes in as the block's own and is overwritten for files and plasma keywords, so
// callers should read it after the call.
Shape shapeOf(const TopologyBlock &block, bool withPlasma, int &kind)
{
    if (block.typeIs("RECT_STAT ") || block.typeIs("RECT_MOVE "))
        return Shape::Rectangle;
    if (block.typeIs("FILE ")) {
        kind = KindDielectric;
        return Shape::Rectangle;
    }
    // Only dielectric polygons are closed here; those of other kinds stay open between the last
    // and first corner.
    if (block.typeIs("POLYGON_STAT ") || block.typeIs("POLYGON_MOVE "))
        return kind == KindDielectric ? Shape::ClosedPolygon : Shape::Polygon;
    if (block.typeIs("CIRCLE_STAT ") || block.typeIs("CIRCLE_MOVE "))
        return Shape::Circle;
    if (block.typeIs("INPUT_X "))
        return Shape::InputX;
    if (block.typeIs("INPUT_Y "))
        return Shape::InputY;
    if (!withPlasma)
        return Shape::None;
    struct PlasmaShape
    {
        const char *keyword;
        Shape shape;
    };
    static const PlasmaShape plasma[] = {
        {"RECT_STAT_N ", Shape::Rectangle},        {"RECT_STAT_B ", Shape::Rectangle},
        {"RECT_STAT_Y ", Shape::Rectangle},        {"POLYGON_STAT_N ", Shape::ClosedPolygon},
        {"POLYGON_STAT_B ", Shape::ClosedPolygon}, {"POLYGON_STAT_Y ", Shape::ClosedPolygon},
        {"CIRCLE_STAT_N ", Shape::Circle},         {"CIRCLE_STAT_B ", Shape::Circle},
        {"CIRCLE_STAT_Y ", Shape::Circle},         {"FILE_N ", Shape::Rectangle},
        {"FILE_B ", Shape::Rectangle},             {"FILE_Y ", Shape::Rectangle},
    };
    for (const PlasmaShape &candidate : plasma) {
        if (block.typeIs(candidate.keyword)) {
            kind = KindPlasma;
            return candidate.shape;
        }
    }
    return Shape::None;
}

bool isInput(int kind)
{
    return kind >= KindInputFirst && kind <= KindInputLast;
}

}  // namespace

// The result matches the blocks in number and order, because a block without a shape still gets an
// entry with its link lines.
std::vector<BlockOutline> buildOutlines(const std::vector<TopologyBlock> &blocks, bool withPlasma, double lineWidth)
{
    const double w = lineWidth, h = w / 2;
    std::vector<BlockOutline> outlines;
    outlines.reserve(blocks.size());
    int inputs = 0;
    for (const TopologyBlock &block : blocks) {
        BlockOutline outline;
        outline.kind = block.kind;
        outline.number = block.number;
        // The link lines run from the axes to the block's origin and are absolute already, so the
        // shift below leaves them out.
        outline.linkX = sizeLine(0, block.y0, block.x0, block.y0, block.x0);
        outline.linkY = sizeLine(0, 0, 0, block.y0, block.y0);
        // The call may change outline.kind, and the boxes built in the cases take the new value.
        switch (shapeOf(block, withPlasma, outline.kind)) {
        case Shape::Rectangle: {
            const double l = block.min1, r = block.max1, b = block.min2, t = block.max2;
            outline.sizeLines.push_back(sizeLine(l, b, l, t, t - b));
            outline.sizeLines.push_back(sizeLine(l, t, r, t, r - l));
            // Four bars centred on the edges and lengthened by h at both ends, so that they
            // overlap and fill the corners.
            outline.quads.push_back(box(outline.kind, l - h, l + h, b - h, t + h));
            outline.quads.push_back(box(outline.kind, l - h, r + h, t - h, t + h));
            outline.quads.push_back(box(outline.kind, r - h, r + h, b - h, t + h));
            outline.quads.push_back(box(outline.kind, l - h, r + h, b - h, b + h));
            break;
        }
        case Shape::Polygon:
            addPolygon(outline, block, false, h);
            break;
        case Shape::ClosedPolygon:
            addPolygon(outline, block, true, h);
            break;
        case Shape::Circle:
            addCircle(outline, block, w, h);
            break;
        case Shape::InputX:
            outline.sizeLines.push_back(sizeLine(0, block.min1, 0, block.max1, block.max1 - block.min1));
            outline.quads.push_back(box(outline.kind, -h, h, block.min1 - h, block.max1 + h));
            break;
        case Shape::InputY:
            outline.sizeLines.push_back(sizeLine(block.min1, 0, block.max1, 0, block.max1 - block.min1));
            outline.quads.push_back(box(outline.kind, block.min1 - h, block.max1 + h, -h, h));
            break;
        case Shape::None:
            break;
        }
        if (outline.kind == KindPlasma)
            outline.sizeLines.clear();
        // The shapes above are relative to the block's origin; this moves them to grid
        // coordinates.
        for (OutlineQuad &q : outline.quads) {
            q.x1 += block.x0;
            q.x2 += block.x0;
            q.x3 += block.x0;
            q.x4 += block.x0;
            q.y1 += block.y0;
            q.y2 += block.y0;
            q.y3 += block.y0;
            q.y4 += block.y0;
        }
        for (SizeLine &line : outline.sizeLines) {
            line.x1 += block.x0;
            line.x2 += block.x0;
            line.y1 += block.y0;
            line.y2 += block.y0;
        }
        // Numbers start at 1 and follow the order of the blocks. The kind decides, so an input
        // without a box also takes a number.
        if (isInput(outline.kind))
            outline.inputNumber = ++inputs;
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

namespace {

struct Window
{
    double xMin, xMax, yMin, yMax;

    // Widened by a little over one cell, so points one step outside still pass the strict
    // comparison: 0 to 10 with step 1 becomes -1.1 to 11.1, which takes in 11 but not 12.
    Window(double x0, double x1, double y0, double y1, double delta)
        : xMin(x0 - 1.1 * delta), xMax(x1 + 1.1 * delta), yMin(y0 - 1.1 * delta), yMax(y1 + 1.1 * delta)
    {
    }
    bool contains(double x, double y) const { return x > xMin && x < xMax && y > yMin && y < yMax; }
};

bool shown(int kind, const OutlineSwitches &switches)
{
    switch (kind) {
    case KindDielectric:
        return switches.dielectric;
    case KindAbsorber:
        return switches.absorber;
    case KindMetal:
        return switches.metal;
    case KindMagneticWall:
        return switches.magnetic;
    case KindPlasma:
        return switches.plasma;
    // Kinds that are neither listed above nor inputs are never shown.
    default:
        return isInput(kind) && switches.input;
    }
}

}  // namespace

void selectOutlineQuads(const std::vector<BlockOutline> &outlines, const OutlineSwitches &switches,
                        std::vector<OutlineQuad> &quadsOut, std::vector<InputLabel> &labelsOut, double xMin,
                        double xMax, double yMin, double yMax, double delta)
{
    quadsOut.clear();
    labelsOut.clear();
    const Window window(xMin, xMax, yMin, yMax, delta);
    for (const BlockOutline &outline : outlines) {
        if (!shown(outline.kind, switches))
            continue;
        // The label sits at the mean of the first box's corners. It is added before the window
        // test, so an input outside the window still delivers one.
        if (isInput(outline.kind) && !outline.quads.empty()) {
            const OutlineQuad &q = outline.quads.front();
            InputLabel label;
            label.inputNumber = outline.inputNumber;
            label.x = (q.x1 + q.x2 + q.x3 + q.x4) / 4;
            label.y = (q.y1 + q.y2 + q.y3 + q.y4) / 4;
            labelsOut.push_back(label);
        }
        // One corner inside is enough, and the quad is then kept whole and not cut at the window's
        // edge.
        for (const OutlineQuad &q : outline.quads) {
            if (window.contains(q.x1, q.y1) || window.contains(q.x2, q.y2) || window.contains(q.x3, q.y3)
                || window.contains(q.x4, q.y4))
                quadsOut.push_back(q);
        }
    }
}

std::vector<SizeLine> selectSizeLines(const std::vector<BlockOutline> &outlines, bool blockSizes, bool linkSizes,
                                      double xMin, double xMax, double yMin, double yMax, double delta)
{
    const Window window(xMin, xMax, yMin, yMax, delta);
    std::vector<SizeLine> selected;
    // A size line needs both ends inside and more than two cells of length: with a step of 0.5 a
    // length of 1 is dropped. This also removes the zero-length links of blocks on an axis.
    auto consider = [&](const SizeLine &line) {
        if (window.contains(line.x1, line.y1) && window.contains(line.x2, line.y2) && line.length > 2 * delta)
            selected.push_back(line);
    };
    for (const BlockOutline &outline : outlines) {
        if (linkSizes) {
            consider(outline.linkX);
            consider(outline.linkY);
        }
        if (blockSizes) {
            for (const SizeLine &line : outline.sizeLines)
                consider(line);
        }
    }
    return selected;
}

}  // namespace umxflux
