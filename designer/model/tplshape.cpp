/*
 * Answers geometric and material questions about one shape, with kind choosing the branch: 0 is a
 * rectangle, 1 a circle, ring or sector, 2 a filled polygon and 3 an open polyline. box() is the
 * base for bounds() and formulaOrigin(), while contains() tests the exact outline within a
 * tolerance. The material tests treat a blank text as not given, so a switch that is on does not
 * suffice where a file or formula must back it.
 */
#include "tplshape.h"

#include "modelnames.h"
#include "shapegeometry.h"

#include <algorithm>
#include <cmath>

namespace tpl {

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

bool boxesOverlap(const Box &a, const Box &b)
{
    // The margin keeps boxes that merely touch apart: 0 to 10 and 10 to 20 do not overlap.
    return a.xFrom < b.xTo - 1e-9 && b.xFrom < a.xTo - 1e-9
        && a.yFrom < b.yTo - 1e-9 && b.yFrom < a.yTo - 1e-9;
}

bool Shape::hasEpsProfile() const
{
    // Only the chosen source counts: a formula does not help when epsFromFile is set and the file
    // name is blank.
    return epsProfile && !isBlank(epsFromFile ? epsFile : epsFormula);
}

bool Shape::isWallLike() const
{
    return !nOn && !bOn && !yOn && !sigmaOn && !hasEpsProfile() && isWallMaterial(material);
}

QString Shape::epsFileName() const
{
    return epsFile.trimmed();
}

bool Shape::hasUniformSides() const
{
    // Sides matter for walls alone, so any other shape is uniform whatever its sides hold.
    if (!isWallLike())
        return true;
    for (const RectSide &side : sides) {
        if (!side.present || side.ownMaterial)
            return false;
    }
    return true;
}

int Shape::sideMaterial(int i) const
{
    // An index outside 0 to 3 gets the shape's own material instead of reading past the array.
    if (i >= 0 && i < 4 && sides[static_cast<size_t>(i)].ownMaterial)
        return sides[static_cast<size_t>(i)].material;
    return material;
}

// The sides follow each other around the rectangle from (x1, y1): each one starts where the
// previous one ends, and side 3 closes the loop. sideEnd must keep the same order.
QPointF Shape::sideStart(int i) const
{
    switch (i) {
    case 0: return QPointF(x1, y1);
    case 1: return QPointF(x2, y1);
    case 2: return QPointF(x2, y2);
    case 3: return QPointF(x1, y2);
    default: return QPointF(0, 0);
    }
}

QPointF Shape::sideEnd(int i) const
{
    switch (i) {
    case 0: return QPointF(x2, y1);
    case 1: return QPointF(x2, y2);
    case 2: return QPointF(x1, y2);
    case 3: return QPointF(x1, y1);
    default: return QPointF(0, 0);
    }
}

Box Shape::box() const
{
    Box b;
    // The corners may come in either order here.
    if (kind == 0) {
        b.xFrom = std::min(x1, x2);
        b.xTo = std::max(x1, x2);
        b.yFrom = std::min(y1, y2);
        b.yTo = std::max(y1, y2);
    } else if (kind == 1) {
        // A sector gets the box of its full circle, so the box can be larger than the drawn part.
        b.xFrom = centre.x() - outerRadius;
        b.xTo = centre.x() + outerRadius;
        b.yFrom = centre.y() - outerRadius;
        b.yTo = centre.y() + outerRadius;
    } else if ((kind == 2 || kind == 3) && !vertices.isEmpty()) {
        // Starting from the first vertex keeps the default box values out of the extent. Without
        // vertices the default Box is returned.
        b.xFrom = b.xTo = vertices.first().x();
        b.yFrom = b.yTo = vertices.first().y();
        for (const QPointF &v : vertices) {
            b.xFrom = std::min(b.xFrom, v.x());
            b.xTo = std::max(b.xTo, v.x());
            b.yFrom = std::min(b.yFrom, v.y());
            b.yTo = std::max(b.yTo, v.y());
        }
    }
    return b;
}

void Shape::bounds(double *xFrom, double *xTo, double *yFrom, double *yTo) const
{
    // A caller may pass null for an edge it does not need.
    const Box b = box();
    if (xFrom)
        *xFrom = b.xFrom;
    if (xTo)
        *xTo = b.xTo;
    if (yFrom)
        *yFrom = b.yFrom;
    if (yTo)
        *yTo = b.yTo;
}

QPointF Shape::formulaOrigin() const
{
    // A circle ignores an origin of its own and always uses its box centre, which is the circle's
    // centre.
    if (ownOrigin && kind != 1)
        return origin;
    const Box b = box();
    return QPointF((b.xFrom + b.xTo) / 2, (b.yFrom + b.yTo) / 2);
}

bool Shape::contains(const QPointF &point, double tolerance) const
{
    const double x = point.x();
    const double y = point.y();
    if (kind == 1) {
        const double dx = x - centre.x();
        const double dy = y - centre.y();
        const double d = std::hypot(dx, dy);
        // Beyond the ring, inside or outside, the angle no longer matters.
        if (d < innerRadius - tolerance || d > outerRadius + tolerance)
            return false;
        const double span = endAngle - startAngle;
        // A full turn needs no angle test. A point within the tolerance of the centre has no
        // useful angle, and leaving here also keeps d from being 0 in the division below.
        if (span >= kTwoPi - 1e-9 || tolerance >= d)
            return true;
        // fmod keeps the sign of its first argument, so negative results are lifted into one turn.
        // In degrees, a sector from 270 to 390 and a point at 10 give -260, then 100, which is
        // within the span of 120.
        double e = std::fmod(std::atan2(dy, dx) - startAngle, kTwoPi);
        if (e < 0)
            e += kTwoPi;
        // The tolerance length becomes an angle at radius d. The second test catches points just
        // before the start, which wrap to nearly a full turn.
        const double g = tolerance / d;
        return e <= span + g || e >= kTwoPi - g;
    }
    if (kind == 0) {
        // Unlike box(), this expects x1 <= x2 and y1 <= y2.
        return x1 - tolerance <= x && x <= x2 + tolerance
            && y1 - tolerance <= y && y <= y2 + tolerance;
    }
    const qsizetype n = vertices.size();
    if (kind == 2 && n > 2) {
        if (evenOddInside(vertices, point))
            return true;
        // Points just outside still count when near an edge; the modulo adds the closing edge from
        // the last vertex to the first.
        for (qsizetype i = 0; i < n; ++i) {
            if (segmentDistance(point, vertices.at(i), vertices.at((i + 1) % n)) <= tolerance)
                return true;
        }
        return false;
    }
    // Polylines and polygons of two points have no inside, so only the distance to their segments
    // counts, with no closing edge.
    if (n >= 2) {
        for (qsizetype i = 0; i + 1 < n; ++i) {
            if (segmentDistance(point, vertices.at(i), vertices.at(i + 1)) <= tolerance)
                return true;
        }
        return false;
    }
    if (n == 1)
        return std::hypot(x - vertices.first().x(), y - vertices.first().y()) <= tolerance;
    return false;
}

bool Shape::savesEpsProfile() const
{
    // The formula is the source here, so epsFile is not read as the profile but names a file
    // beside it.
    return epsProfile && !epsFromFile && !isBlank(epsFormula) && !isBlank(epsFile);
}

bool Shape::hasPlasmaFromFile() const
{
    // Each file counts only while its own switch is on; a name left behind a switched-off quantity
    // is ignored.
    if (nOn && !isBlank(nFile))
        return true;
    if (bOn && !isBlank(bFile))
        return true;
    return yOn && !isBlank(yFile);
}

bool Shape::hasDensity() const
{
    // A NaN value compares unequal to 0 and so counts as given.
    return nOn && (nValue != 0.0 || !isBlank(nFile) || !isBlank(nFormula));
}

} // namespace tpl
