/*
 * Builds shape outlines in mm and answers what the pointer hits, with no state kept between calls.
 * hitTestShape tests one shape, and innermostHit then settles overlapping hits through liesWithin,
 * which holds the outline of one shape from shapePath against the enclosedRegion of the other.
 * arcPoints supplies the polylines both for sectors and for arcs bent through a point. The
 * remaining functions find shapes, names, domain sides and step sizes; keepRectangleGripStep is
 * the one that edits a shape itself.
 */
#include "canvasgeometry.h"

#include "shapegeometry.h"
#include "tplproject.h"

#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kHitPixels = 7.0;

double reduceAngle(double a)
{
    // fmod keeps the sign of its argument, so one added turn is enough for a negative rest: -pi/2
    // becomes 3pi/2.
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

} // namespace

QList<QPointF> arcPoints(QPointF centre, double radius, double from, double to, double maxSegment)
{
    const double span = to - from;
    // The floor of 0.1 keeps a zero or negative maxSegment from dividing badly. A full turn of
    // radius 100 at 1.5 asks for about 419 segments and is held at 96.
    double count = std::abs(span) * radius / std::max(maxSegment, 0.1);
    // Large or undefined counts end at the cap before the cast.
    if (!(count < 96.0))
        count = 96.0;
    const int n = std::max(static_cast<int>(count), 3);
    QList<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        // The span keeps its sign, so a negative one steps backwards from the start angle; both
        // ends of the arc are among the points.
        const double a = from + i * span / n;
        points.append(centre + radius * QPointF(std::cos(a), std::sin(a)));
    }
    return points;
}

QPainterPath shapePath(const tpl::Shape &shape)
{
    QPainterPath path;
    switch (shape.kind) {
    case 0:
        path.addRect(QRectF(shape.x1, shape.y1, shape.x2 - shape.x1, shape.y2 - shape.y1));
        break;
    case 1: {
        const double R = shape.outerRadius;
        const double r = shape.innerRadius;
        // Within 1e-6 of a full turn the shape is drawn as circles. Drawn as a sector it would
        // carry a radial seam where start and end meet.
        if (std::abs(shape.endAngle - shape.startAngle) >= kTwoPi - 1e-6) {
            path.addEllipse(shape.centre, R, R);
            if (r > 0.0)
                path.addEllipse(shape.centre, r, r);
            break;
        }
        const QList<QPointF> outer = arcPoints(shape.centre, R, shape.startAngle, shape.endAngle, 1.5);
        path.moveTo(outer.first());
        for (int i = 1; i < outer.size(); ++i)
            path.lineTo(outer[i]);
        if (r > 0.0) {
            // The inner arc runs back from end to start, so the first lineTo draws one radial edge
            // and closeSubpath the other. In the same direction as the outer arc the outline would
            // cross itself.
            for (const QPointF &p : arcPoints(shape.centre, r, shape.endAngle, shape.startAngle, 1.5))
                path.lineTo(p);
        } else {
            path.lineTo(shape.centre);
        }
        path.closeSubpath();
        break;
    }
    default:
        if (shape.vertices.isEmpty())
            break;
        path.moveTo(shape.vertices.first());
        for (int i = 1; i < shape.vertices.size(); ++i)
            path.lineTo(shape.vertices[i]);
        // Kind 2 is the closed polygon; any other kind that gets here stays an open polyline.
        if (shape.kind == 2)
            path.closeSubpath();
        break;
    }
    return path;
}

CanvasSelection hitTestShape(const tpl::Shape &shape, QPointF devicePos, const QTransform &toDevice)
{
    const CanvasSelection whole{SelectionKind::Shape, shape.id, -1};
    // Nothing of a shape lies outside its box: far from it, nothing is hit.
    const tpl::Box b = shape.box();
    // The margin is one pixel wider than the hit tolerance, so this quick test never cuts off a
    // near hit. It also gives a flat box some area: that of a horizontal line becomes 16 pixels
    // high, where a rectangle of no height would contain nothing.
    const QRectF reach = toDevice.mapRect(QRectF(QPointF(b.xFrom, b.yFrom), QPointF(b.xTo, b.yTo)))
                             .adjusted(-kHitPixels - 1, -kHitPixels - 1, kHitPixels + 1, kHitPixels + 1);
    if (!reach.contains(devicePos))
        return {};
    // Inside tests use p in mm, while distances to edges are measured in pixels so that the
    // tolerance feels the same at every zoom.
    const QPointF p = toDevice.inverted().map(devicePos);
    auto nearDevice = [&](QPointF a, QPointF b) {
        return tpl::segmentDistance(devicePos, toDevice.map(a), toDevice.map(b)) <= kHitPixels;
    };
    if (shape.kind == 0) {
        for (int i = 0; i < 4; ++i) {
            if (nearDevice(shape.sideStart(i), shape.sideEnd(i)))
                return {SelectionKind::Side, shape.id, i};
        }
        if (p.x() >= b.xFrom && p.x() <= b.xTo && p.y() >= b.yFrom && p.y() <= b.yTo)
            return whole;
        return {};
    }
    if (shape.kind == 1) {
        const double D = std::hypot(p.x() - shape.centre.x(), p.y() - shape.centre.y());
        // Pixels per mm, taken from the x axis for all directions, so it relies on a view with
        // equal scales and no rotation. The absolute value allows for a mirrored axis.
        const double s = std::abs(toDevice.m11());
        const double R = shape.outerRadius;
        const double r = shape.innerRadius;
        const bool wall = shape.isWallLike();
        // A wall-like shape is hit anywhere up to R, its hole included; another only between r and
        // R or near either circle. With r = 5, R = 10 and 2 pixels per mm, D = 12 is 4 pixels off
        // and hits, D = 14 is 8 pixels off and misses, and D = 1 hits only a wall.
        const bool hit = (!wall && r <= D && D <= R) || std::abs(D - R) * s <= kHitPixels
                         || (r > 0.0 && std::abs(D - r) * s <= kHitPixels) || (wall && D <= R);
        return hit ? whole : CanvasSelection{};
    }
    const QList<QPointF> &v = shape.vertices;
    const int n = v.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (nearDevice(v[i], v[i + 1]))
            return whole;
    }
    // The loop above leaves out the edge from the last vertex to the first, which only a polygon
    // has. The path fills by odd-even, so an area a polygon covers twice does not count as inside.
    if (shape.kind == 2 && n > 1) {
        if (nearDevice(v[n - 1], v[0]) || shapePath(shape).contains(p))
            return whole;
    }
    return {};
}

QPainterPath enclosedRegion(const tpl::Shape &shape)
{
    switch (shape.kind) {
    case 0: {
        const tpl::Box b = shape.box();
        QPainterPath path;
        path.addRect(QRectF(QPointF(b.xFrom, b.yFrom), QPointF(b.xTo, b.yTo)));
        return path;
    }
    case 1: {
        tpl::Shape filled = shape;
        // Without a hole shapePath yields the full disc or a pie down to the centre, which is what
        // the ring closes off.
        filled.innerRadius = 0.0;
        filled.outerRadius = std::abs(shape.outerRadius);
        return shapePath(filled);
    }
    case 2:
        return shapePath(shape);
    default:
        return {};
    }
}

namespace {

// Every corner of the outline of `inner` lies in `region` or on its edge,
// within `tolerance` mm.
bool outlineInRegion(const tpl::Shape &inner, const QPainterPath &region, double tolerance)
{
    if (region.isEmpty())
        return false;
    // Flattened to polygons so that the distance to the edge can be measured; contains() alone
    // does not settle points that lie on the edge or miss it by rounding.
    const QList<QPolygonF> edges = region.toSubpathPolygons();
    const auto onEdge = [&](QPointF p) {
        for (const QPolygonF &edge : edges) {
            for (qsizetype i = 1; i < edge.size(); ++i) {
                if (tpl::segmentDistance(p, edge[i - 1], edge[i]) <= tolerance)
                    return true;
            }
        }
        return false;
    };
    // Stays false for a shape without an outline, so an empty one lies within nothing.
    bool any = false;
    for (const QPolygonF &outline : shapePath(inner).toSubpathPolygons()) {
        for (const QPointF &p : outline) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return false;
            if (!region.contains(p) && !onEdge(p))
                return false;
            any = true;
        }
    }
    return any;
}

} // namespace

bool liesWithin(const tpl::Shape &inner, const tpl::Shape &outer)
{
    const QPainterPath region = enclosedRegion(outer);
    const QRectF reach = region.boundingRect();
    // Grows with the region, as rounding does: 1e-9 mm up to a size of 1 mm, 5e-7 mm for a region
    // 500 mm wide.
    const double tolerance = 1e-9 * std::max({1.0, reach.width(), reach.height()});
    // Most pairs under a pointer part at their boxes: no outline walked.
    // (Compared by hand: a box of no width contains nothing, nor is it
    // contained, for QRectF.)
    const QRectF span = shapePath(inner).boundingRect();
    if (span.left() < reach.left() - tolerance || span.right() > reach.right() + tolerance
        || span.top() < reach.top() - tolerance || span.bottom() > reach.bottom() + tolerance)
        return false;
    // The second test turns down pairs that hold each other. Were two identical shapes to count as
    // within one another, innermostHit would pass over both and the click would select neither.
    return outlineInRegion(inner, region, tolerance)
           && !outlineInRegion(outer, enclosedRegion(inner), tolerance);
}

CanvasSelection innermostHit(const QList<ShapeHit> &hits, int selectedId)
{
    const CanvasSelection *chosen = nullptr;
    for (const ShapeHit &h : hits) {
        const bool holdsAnother = std::any_of(hits.cbegin(), hits.cend(), [&](const ShapeHit &other) {
            return other.shape != h.shape && liesWithin(*other.shape, *h.shape);
        });
        if (holdsAnother)
            continue;
        // Returning at once lets the selected shape win from further down the list. With hits 4,
        // 7, 2 where 2 holds both others, 7 is returned if selected, otherwise 4, the first one
        // kept in chosen.
        if (h.shape->id == selectedId)
            return h.hit;
        if (!chosen)
            chosen = &h.hit;
    }
    return chosen ? *chosen : CanvasSelection{};
}

QList<QPointF> arcThroughPoints(QPointF p0, QPointF p1, QPointF P, double maxSegment)
{
    const QList<QPointF> chord{p0, p1};
    // Four times the signed area of the triangle p0, P, p1. It is the divisor of the centre below,
    // so near zero, with points in line or coinciding, there is no usable circle.
    const double f = 2.0 * (p0.x() * (P.y() - p1.y()) + P.x() * (p1.y() - p0.y()) + p1.x() * (p0.y() - P.y()));
    if (std::abs(f) < 1e-9)
        return chord;
    const double g = p0.x() * p0.x() + p0.y() * p0.y();
    const double h = P.x() * P.x() + P.y() * P.y();
    const double l = p1.x() * p1.x() + p1.y() * p1.y();
    // The point equally far from all three. For p0 (0,0), p1 (2,0) and P (1,1), f is -4 and the
    // centre comes out at (1,0) with R = 1.
    const QPointF c(((P.y() - p1.y()) * g + (p1.y() - p0.y()) * h + (p0.y() - P.y()) * l) / f,
                    ((p1.x() - P.x()) * g + (p0.x() - p1.x()) * h + (P.x() - p0.x()) * l) / f);
    const double R = std::hypot(p0.x() - c.x(), p0.y() - c.y());
    if (R <= 1e-9 || R > 1e9)
        return chord;
    auto angleOf = [&](QPointF q) { return std::atan2(q.y() - c.y(), q.x() - c.x()); };
    const double a0 = angleOf(p0);
    const double e1 = reduceAngle(angleOf(p1) - a0);
    const double eP = reduceAngle(angleOf(P) - a0);
    // e1 and eP are the counterclockwise turns from p0 to p1 and to P. If P comes first the arc
    // runs that way, otherwise clockwise with a negative span. In the example above e1 is pi and
    // eP 3pi/2, so the arc goes from pi down to 0, passing P at pi/2.
    const double end = e1 >= eP ? a0 + e1 : a0 - reduceAngle(a0 - angleOf(p1));
    return arcPoints(c, R, a0, end, maxSegment);
}

// Iterates a const list, so reading does not detach it as the writable overload does.
const tpl::Shape *findShape(const tpl::Project *project, int id)
{
    if (!project)
        return nullptr;
    for (const tpl::Shape &s : project->shapes) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

tpl::Shape *findShape(tpl::Project *project, int id)
{
    // Writable access detaches the list: an undo snapshot may share it.
    if (!project)
        return nullptr;
    for (tpl::Shape &s : project->shapes) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

QString nextFreeName(const QStringList &names, const QString &base)
{
    // The base is escaped so that brackets or dots in it match literally, and the anchors leave
    // out names with anything after the number.
    const QRegularExpression pattern(
        QStringLiteral("^%1 (\\d+)$").arg(QRegularExpression::escape(base)));
    int largest = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        // A number too large for int counts as 0. Gaps are not filled: with numbers 1 and 7 taken,
        // the next is 8.
        largest = std::max(largest, ok ? n : 0);
    }
    return QStringLiteral("%1 %2").arg(base).arg(largest + 1);
}

int nearestDomainSide(const tpl::Project &project, QPointF p, double *along)
{
    // Distances go to the endless lines through the sides, so a point outside the domain gets an
    // answer too.
    const double dl = std::abs(p.x() - project.xMin);
    const double dr = std::abs(p.x() - project.xMax);
    const double db = std::abs(p.y() - project.yMin);
    const double dt = std::abs(p.y() - project.yMax);
    // Ties: left, right, bottom, top.
    int side = 0;
    double best = dl;
    if (dr < best) {
        side = 1;
        best = dr;
    }
    if (db < best) {
        // The codes do not follow the order of the tests: 3 is the bottom and 2 the top.
        side = 3;
        best = db;
    }
    if (dt < best)
        side = 2;
    if (along)
        *along = side <= 1 ? p.y() : p.x();
    return side;
}

int portSideForDrag(const tpl::Project &project, QPointF from, QPointF to)
{
    const double dx = std::abs(to.x() - from.x());
    const double dy = std::abs(to.y() - from.y());
    // A click without a drag has no direction, so the nearest side decides.
    if (dx < 1e-9 && dy < 1e-9)
        return nearestDomainSide(project, from, nullptr);
    // The direction the placed port will get: the kernel's, from where its
    // plane lies.
    if (dy >= dx)
        return tpl::kernelPortSide(project, true, std::clamp(from.x(), project.xMin, project.xMax));
    return tpl::kernelPortSide(project, false, std::clamp(from.y(), project.yMin, project.yMax));
}

double canvasGridStep(double delta, double pixelsPerMm)
{
    double step = delta > 0.0 ? delta : 1.0;
    // At a zero or negative scale no step would reach 7 pixels, so the step goes back unscaled.
    if (!(pixelsPerMm > 0.0) || !std::isfinite(pixelsPerMm))
        return step;
    // With delta 0.1 at 4 pixels per mm the step goes 0.1, 0.5, 2.5 and stops there at 10 pixels.
    while (step * pixelsPerMm < 7.0)
        step *= 5.0;
    return step;
}

double rulerTickStep(double mmPerUnit, double pixelsPerMm)
{
    static const double kLadder[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
    const double pixelsPerUnit = mmPerUnit * pixelsPerMm;
    if (!(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit))
        return 1.0;
    // At 4 pixels per unit, 10 gives 40 pixels and is too tight, so 20 with 80 is returned.
    for (double k : kLadder) {
        if (k * pixelsPerUnit >= 62.0)
            return k;
    }
    // Beyond the ladder 1-2-5 by decades, so ticks never crowd however far
    // out the view is zoomed.
    for (double decade = 1e4; decade < 1e300; decade *= 10.0) {
        for (double k : {1.0, 2.0, 5.0}) {
            if (k * decade * pixelsPerUnit >= 62.0)
                return k * decade;
        }
    }
    return 1e300;
}

QList<double> stepPositions(double from, double to, double step, int cap)
{
    QList<double> out;
    if (!(step > 0.0) || !std::isfinite(from) || !std::isfinite(to))
        return out;
    // For -3 to 7 in steps of 2.5 the first index is -1, giving -2.5, 0, 2.5 and 5. Each value is
    // multiplied afresh, so rounding errors do not add up along the range.
    const double first = std::ceil(from / step);
    for (int i = 0; i < cap; ++i) {
        const double v = (first + i) * step;
        if (v > to)
            break;
        out.append(v);
    }
    return out;
}

std::array<bool, 4> rectangleGripMoves(int grip)
{
    // Grips 0-3 are the corners and move one edge on each axis; 4-7 are the sides and move a
    // single edge.
    static const std::array<bool, 4> kMoves[8] = {{1, 0, 1, 0}, {0, 1, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 1},
                                                  {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}};
    return grip >= 0 && grip < 8 ? kMoves[grip] : std::array<bool, 4>{};
}

bool keepRectangleGripStep(tpl::Shape &shape, int grip, double step)
{
    if (shape.kind != 0 || !(step > 0.0))
        return false;
    const std::array<bool, 4> moves = rectangleGripMoves(grip);
    const auto keep = [step](double &from, double &to, bool fromMoves, bool toMoves) {
        // Equal flags mean that this axis is not being dragged, so its size stays even when it is
        // below a step.
        if (std::abs(to - from) >= step || fromMoves == toMoves)
            return false;
        // With to = 10 and a step of 1, a dragged from of 9.8 becomes 9, and so does 10.3, which
        // had slipped past the fixed edge.
        if (fromMoves)
            from = to - step;
        else
            to = from + step;
        return true;
    };
    // Both axes are handled before the results are combined; calls joined directly by || would
    // skip y whenever x had changed.
    const bool x = keep(shape.x1, shape.x2, moves[0], moves[1]);
    const bool y = keep(shape.y1, shape.y2, moves[2], moves[3]);
    return x || y;
}
