/*
 * Geometry of shapes: tests on polygons, sample points for formulas, turning about a pivot and
 * back, and the fitting of plasma blocks to shapes. Kind 0 is described by its box limits, kind 1
 * by centre, radii and angles, and kinds 2 and 3 by vertices. Two pairs belong together.
 * unrotateShape undoes rotatedShape and restores rectangles from polygons, while mergePlasmaShape
 * accepts the widening that magnetisationBox applies, so the reach of two steps must be the same
 * in both.
 */
#include "shapegeometry.h"

#include "formula.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tpl {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 3.141592653589793 / 180.0;
// Steps per direction, which makes 25 by 25 or 625 sample points.
constexpr int kGrid = 24;

// Nearest multiple of 1/scale, halves away from zero, never -0.
double snap(double v, double scale)
{
    const double r = std::round(v * scale) / scale;
    // Rounding keeps the sign: -1e-13 at a scale of 1e11 becomes -0, which this comparison turns
    // into a plain 0.
    return r == 0.0 ? 0.0 : r;
}

bool hasPlasma(const Shape &s)
{
    return s.nOn || s.bOn || s.yOn || s.sigmaOn;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// Counts the edges crossed by a ray from the point towards larger x; an odd count means inside.
// For a square from 0 to 2 and the point (1, 1) just the right edge is crossed. An empty polygon
// contains nothing.
bool evenOddInside(const QList<QPointF> &polygon, const QPointF &point)
{
    const double x = point.x();
    const double y = point.y();
    bool inside = false;
    const qsizetype n = polygon.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF &pi = polygon.at(i);
        const QPointF &pj = polygon.at(j);
        // The half-open test on y counts a vertex lying on the ray once for the two edges that
        // pass through it. It also skips horizontal edges, which keeps the division below from
        // meeting a zero.
        if ((y < pi.y()) != (y < pj.y())
            && x < (y - pi.y()) * (pj.x() - pi.x()) / (pj.y() - pi.y()) + pi.x())
            inside = !inside;
    }
    return inside;
}

double segmentDistance(const QPointF &point, const QPointF &s, const QPointF &e)
{
    const double dx = e.x() - s.x();
    const double dy = e.y() - s.y();
    const double length2 = dx * dx + dy * dy;
    QPointF nearest = s;
    if (length2 > 1e-12) { // shorter: measured to its start
        // t is the place of the foot point along the segment, 0 at the start and 1 at the end. For
        // a segment from (0, 0) to (10, 0) and the point (4, 3), t is 0.4 and the distance 3. A
        // negative t leaves the start as nearest.
        const double t = ((point.x() - s.x()) * dx + (point.y() - s.y()) * dy) / length2;
        if (t > 1)
            nearest = e;
        else if (t >= 0)
            nearest = QPointF(s.x() + t * dx, s.y() + t * dy);
    }
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

// Shoelace sum, positive for vertices running counterclockwise with y upwards. The unit square
// from (0, 0) through (1, 0) gives +1, and the reverse order -1.
double polygonSignedArea(const QList<QPointF> &points)
{
    const qsizetype n = points.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF &a = points.at(i);
        const QPointF &b = points.at((i + 1) % n);
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

// Looks at the turn at each vertex and rejects a polygon that turns both left and right. Turns
// within 1e-9 count as straight and decide nothing.
bool isConvexPolygon(const QList<QPointF> &points)
{
    const qsizetype n = points.size();
    if (n <= 3)
        return true;
    bool left = false;
    bool right = false;
    for (qsizetype k = 1; k <= n; ++k) {
        const qsizetype i = k % n;
        const QPointF &prev = points.at((i + n - 1) % n);
        const QPointF &cur = points.at(i);
        const QPointF &next = points.at((i + 1) % n);
        const double c = (cur.x() - prev.x()) * (next.y() - cur.y())
                       - (cur.y() - prev.y()) * (next.x() - cur.x());
        if (c > 1e-9)
            left = true;
        else if (c < -1e-9)
            right = true;
    }
    return !(left && right);
}

// Samples the whole area rather than the border. The points are relative to the origin of the
// formula: a circle's to its own centre, the others' to formulaOrigin.
QList<QPointF> shapeOutline(const Shape &shape)
{
    QList<QPointF> points;
    if (shape.kind == 1) {
        points.reserve((kGrid + 1) * (kGrid + 1));
        for (int k = 0; k <= kGrid; ++k) {
            const double r = shape.innerRadius + (shape.outerRadius - shape.innerRadius) * k / kGrid;
            for (int i = 0; i <= kGrid; ++i) {
                const double a = shape.startAngle + (shape.endAngle - shape.startAngle) * i / kGrid;
                points.append(QPointF(r * std::cos(a), r * std::sin(a)));
            }
        }
        return points;
    }
    const Box b = shape.box();
    const QPointF o = shape.formulaOrigin();
    // A rectangle fills its box and needs no test. Fewer than three vertices enclose no area, so
    // then the whole box is sampled.
    const bool test = shape.kind != 0 && shape.vertices.size() > 2;
    for (int l = 0; l <= kGrid; ++l) {
        const double x = b.xFrom + (b.xTo - b.xFrom) * l / kGrid;
        for (int k = 0; k <= kGrid; ++k) {
            const QPointF p(x, b.yFrom + (b.yTo - b.yFrom) * k / kGrid);
            if (test && !evenOddInside(shape.vertices, p))
                continue;
            points.append(p - o);
        }
    }
    // A thin polygon can slip between the grid points; its vertices then stand in so that there is
    // something to evaluate.
    if (shape.kind != 0 && points.isEmpty()) {
        for (const QPointF &v : shape.vertices)
            points.append(v - o);
    }
    return points;
}

// Positive degrees turn counterclockwise with y upwards: (3, 0) about (1, 0) by 90 gives (1, 2).
QPointF rotatePoint(const QPointF &point, const QPointF &pivot, double degrees)
{
    const double a = degrees * kDegree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = point.x() - pivot.x();
    const double dy = point.y() - pivot.y();
    return QPointF(pivot.x() + c * dx - s * dy, pivot.y() + s * dx + c * dy);
}

Shape rotatedShape(const Shape &shape, const QPointF &pivot, double degrees)
{
    Shape s = shape;
    if (shape.kind == 0) {
        // Box limits cannot describe a tilted rectangle, so its corners become the vertices of a
        // polygon. The limits x1 to y2 keep their unturned values.
        s.kind = 2;
        s.vertices.clear();
        for (int i = 0; i < 4; ++i)
            s.vertices.append(rotatePoint(shape.sideStart(i), pivot, degrees));
    } else if (shape.kind == 1) {
        s.centre = rotatePoint(shape.centre, pivot, degrees);
        // A closed circle looks the same at every angle, so its angles stay as they are.
        if (shape.endAngle - shape.startAngle < kTwoPi - 1e-9) {
            s.startAngle += degrees * kDegree;
            s.endAngle += degrees * kDegree;
        }
    } else if (shape.kind == 2 || shape.kind == 3) {
        for (QPointF &v : s.vertices)
            v = rotatePoint(v, pivot, degrees);
    }
    if (shape.plasmaOwnOrigin)
        s.plasmaOrigin = rotatePoint(shape.plasmaOrigin, pivot, degrees);
    return s;
}

// Brings an angle into one turn, with a whole turn written as 360 and not 0: 0 and 720 give 360,
// 450 gives 90, and -90 gives 270. The remainder keeps the sign of its input, so one addition is
// enough.
double normalizeAngle(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (r <= 1e-9)
        r += 360.0;
    return r;
}

Shape unrotateShape(const Shape &shape, const QPointF &pivot, double degrees)
{
    Shape s = rotatedShape(shape, pivot, -degrees);
    // Rounding to eleven decimals removes the noise that sine and cosine leave in the coordinates.
    const double fine = 1e11;
    s.centre = QPointF(snap(s.centre.x(), fine), snap(s.centre.y(), fine));
    s.startAngle = snap(s.startAngle, fine);
    s.endAngle = snap(s.endAngle, fine);
    for (QPointF &v : s.vertices)
        v = QPointF(snap(v.x(), fine), snap(v.y(), fine));

    if (s.kind != 2 || s.vertices.size() != 4)
        return s;
    const Box b = s.box();
    // A box thinner than this stays a polygon, as its opposite sides could not be told apart
    // reliably. Written as a negation, the test also turns away values that are not numbers.
    if (!(b.xTo - b.xFrom > 1e-6 && b.yTo - b.yFrom > 1e-6))
        return s;
    auto near = [](double a, double c) { return std::fabs(a - c) <= 1e-8; };
    bool seen[4] = {false, false, false, false};
    for (const QPointF &v : s.vertices) {
        const bool atLeft = near(v.x(), b.xFrom);
        if (!(atLeft || near(v.x(), b.xTo)) || !(near(v.y(), b.yFrom) || near(v.y(), b.yTo)))
            return s;
        // Numbers the corners 0 and 1 along the bottom and 2 and 3 along the top, left before
        // right. A corner met twice means that another is missing, so the shape stays a polygon.
        const int cls = near(v.y(), b.yFrom) ? (atLeft ? 0 : 1) : (atLeft ? 2 : 3);
        if (seen[cls])
            return s;
        seen[cls] = true;
    }
    s.kind = 0;
    // The corners may differ from the box by up to 1e-8, so the limits are rounded more coarsely
    // than the vertices were.
    s.x1 = snap(b.xFrom, 1e9);
    s.x2 = snap(b.xTo, 1e9);
    s.y1 = snap(b.yFrom, 1e9);
    s.y2 = snap(b.yTo, 1e9);
    s.vertices.clear();
    return s;
}

// Equal keys mean the same kind, velocity and geometry to twelve significant digits; material and
// plasma play no part. The vertex order does: the same polygon begun at another vertex gets
// another key.
QString shapeGeometryKey(const Shape &shape)
{
    QStringList parts;
    parts << QString::number(shape.kind);
    auto add = [&parts](double v) { parts << cFormat(v, 'g', 12); };
    add(shape.vx);
    add(shape.vy);
    switch (shape.kind) {
    case 0:
        add(shape.x1);
        add(shape.x2);
        add(shape.y1);
        add(shape.y2);
        break;
    case 1:
        add(shape.centre.x());
        add(shape.centre.y());
        add(shape.innerRadius);
        add(shape.outerRadius);
        add(shape.startAngle);
        add(shape.endAngle);
        break;
    case 2:
    case 3:
        for (const QPointF &v : shape.vertices) {
            add(v.x());
            add(v.y());
        }
        break;
    default:
        break;
    }
    return parts.join(QLatin1Char('|'));
}

// Adds the plasma quantities of a block to a shape that already carries plasma in the same place,
// and returns whether one was found. On false the list is unchanged.
bool mergePlasmaShape(QList<Shape> &shapes, const Shape &block, double delta, const Box &domain)
{
    const bool haveDomain = domain.xTo > domain.xFrom && domain.yTo > domain.yFrom;
    const QString blockKey = shapeGeometryKey(block);
    const bool blockBWithoutFile = block.bOn && isBlank(block.bFile);
    // Searched from the end, so the latest fitting shape takes the block.
    for (qsizetype i = shapes.size() - 1; i >= 0; --i) {
        const Shape &cand = shapes.at(i);
        if (!hasPlasma(cand))
            continue;
        bool exact = shapeGeometryKey(cand) == blockKey;
        if (!exact) {
            // Where the geometry differs, just a rectangle without a density may still join; a
            // density has to match its shape exactly.
            if (block.kind != 0 || block.nOn)
                continue;
            const Box b = cand.box();
            // How far the block reaches beyond the plasma on each side, negative where it stops
            // short. With a step of 0.5, a plasma from 10 to 20 and a block from 9 to 21, both
            // margins are 1, just within the limit of two steps.
            const double margins[4] = {b.xFrom - block.x1, block.x2 - b.xTo,
                                       b.yFrom - block.y1, block.y2 - b.yTo};
            // The magnetisation block is widened by up to two steps; one
            // written clipped at the domain's edge stops short of a plasma
            // reaching past it, by as much as the plasma reaches out.
            double past[4] = {0, 0, 0, 0};
            if (blockBWithoutFile && haveDomain) {
                // For a domain starting at 0, a plasma from -3 and a block clipped to 0, the
                // margin is -3 and the allowance 3, so the block still fits.
                past[0] = std::max(0.0, domain.xFrom - b.xFrom);
                past[1] = std::max(0.0, b.xTo - domain.xTo);
                past[2] = std::max(0.0, domain.yFrom - b.yFrom);
                past[3] = std::max(0.0, b.yTo - domain.yTo);
            }
            const double t = blockBWithoutFile ? 2 * delta + 1e-6 : 1e-9;
            bool within = true;
            exact = true;
            for (int k = 0; k < 4; ++k) {
                const double m = margins[k];
                if (!(m > -past[k] - 1e-9 && m < t))
                    within = false;
                if (!(std::fabs(m) < 1e-9))
                    exact = false;
            }
            if (!within)
                continue;
        }
        // A quantity the shape already has is not overwritten; the search goes on to earlier
        // shapes.
        if ((cand.nOn && block.nOn) || (cand.bOn && block.bOn) || (cand.yOn && block.yOn)
            || (cand.sigmaOn && block.sigmaOn))
            continue;

        // The non-const access may detach a shared list and leave cand referring to the old data,
        // so use target from here on.
        Shape &target = shapes[i];
        if (block.nOn) {
            target.nOn = true;
            target.nValue = block.nValue;
            target.nFile = block.nFile;
            target.nFormula = block.nFormula;
        }
        if (block.bOn) {
            target.bOn = true;
            target.bValue = block.bValue;
            target.bFile = block.bFile;
            target.bFormula = block.bFormula;
            // Remembers that the block ended right at the plasma's edges, which keeps
            // magnetisationBox from widening it later.
            target.bExact = exact && isBlank(block.bFile);
        }
        if (block.yOn) {
            target.yOn = true;
            target.yValue = block.yValue;
            target.yFile = block.yFile;
            target.yFormula = block.yFormula;
        }
        if (block.sigmaOn) {
            target.sigmaOn = true;
            target.sigmaValue = block.sigmaValue;
            target.sigmaFormula = block.sigmaFormula;
        }
        if (block.plasmaOwnOrigin && !target.plasmaOwnOrigin) {
            target.plasmaOwnOrigin = true;
            target.plasmaOrigin = block.plasmaOrigin;
        }
        return true;
    }
    return false;
}

// Returns the box for a shape's magnetisation, moved out by up to two steps per side where nothing
// stands in the way. The flag is optional and tells whether any side moved.
Box magnetisationBox(const Project &project, const Shape &shape, bool *widened)
{
    Box box = shape.box();
    if (widened)
        *widened = false;
    const double delta = project.delta;
    // Without a plasma of its own there is no edge to cover: a magnetisation
    // alone is written where it was read.
    if (!(delta > 0) || shape.bExact || !shape.nOn)
        return box;

    QList<Box> others;
    for (const Shape &other : project.shapes) {
        if (other.id == shape.id || !other.hasDensity())
            continue;
        const Box ob = other.box();
        // Densities that overlap the box already are left out, since they would otherwise block
        // every side.
        if (!boxesOverlap(ob, box))
            others.append(ob);
    }

    const bool hasFormula = !isBlank(shape.bFormula);
    Formula formula;
    if (hasFormula)
        formula = parseFormula(shape.bFormula.trimmed(), 0);
    const QPointF o = shape.plasmaOwnOrigin && shape.kind != 1 ? shape.plasmaOrigin : QPointF();

    // Tries the formula on 9 by 9 points of the box, edges included. One that does not parse,
    // fails or gives a value that is not finite keeps the side where it is.
    auto formulaHolds = [&](const Box &c) {
        if (!formula.ok)
            return false;
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
                const double x = c.xFrom + (c.xTo - c.xFrom) * i / 8 - o.x();
                const double y = c.yFrom + (c.yTo - c.yFrom) * j / 8 - o.y();
                const std::pair<bool, double> r = formula.evaluateAt(x, y);
                if (!r.first || !std::isfinite(r.second))
                    return false;
            }
        }
        return true;
    };

    // A side only ever moves out, and stops at the domain's edge; one that
    // already lies on or past that edge stays where the plasma ends, so a
    // plasma drawn past an edge keeps an ordered box over itself.
    for (int side = 0; side < 4; ++side) {
        // Sides are tried one after another from the box reached so far, so a later side is
        // checked together with the earlier gains, corners included.
        Box c = box;
        switch (side) {
        // With a step of 0.5 and a domain from 9.4, a side at 10 aims for 9 and stops at 9.4.
        case 0: c.xFrom = std::min(c.xFrom, std::max(project.xMin, c.xFrom - 2 * delta)); break;
        case 1: c.xTo = std::max(c.xTo, std::min(project.xMax, c.xTo + 2 * delta)); break;
        case 2: c.yFrom = std::min(c.yFrom, std::max(project.yMin, c.yFrom - 2 * delta)); break;
        default: c.yTo = std::max(c.yTo, std::min(project.yMax, c.yTo + 2 * delta)); break;
        }
        // Nothing moved, so the side must not set the flag.
        if (std::fabs(c.xFrom - box.xFrom) <= 1e-12 && std::fabs(c.xTo - box.xTo) <= 1e-12
            && std::fabs(c.yFrom - box.yFrom) <= 1e-12 && std::fabs(c.yTo - box.yTo) <= 1e-12)
            continue;
        if (hasFormula && !formulaHolds(c))
            continue;
        bool clash = false;
        for (const Box &ob : others) {
            if (boxesOverlap(c, ob)) {
                clash = true;
                break;
            }
        }
        if (clash)
            continue;
        box = c;
        if (widened)
            *widened = true;
    }
    return box;
}

} // namespace tpl
