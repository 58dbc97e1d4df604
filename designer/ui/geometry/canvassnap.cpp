/*
 * Moves a pointer position in mm onto the best target near it. Shape points and domain corners are
 * tried first, then outlines and circles, and the project's grid is the fallback. Each of the
 * first two stages fills its own Nearest, whose shrinking squared distance also lets whole shapes
 * be skipped by their boxes. No state is kept between calls.
 */
#include "canvassnap.h"

#include "language.h"
#include "tplproject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCapturePixels = 11.0;

// Keeps the nearest candidate; a later one only when strictly closer.
struct Nearest
{
    // The capture radius seeds the best distance, so a target must lie strictly inside it: at 2
    // pixels per mm the radius is 5.5 mm and best2 starts at 30.25.
    Nearest(QPointF at, double radius)
        : p(at)
        , best2(radius * radius)
    {
    }

    QPointF p;
    double best2; // squared, so equal distances compare equal
    bool taken = false;
    QPointF point;
    const tpl::Shape *shape = nullptr;
    int labelKind = 0;

    void offer(QPointF q, const tpl::Shape *owner, int kind)
    {
        const double dx = q.x() - p.x();
        const double dy = q.y() - p.y();
        const double d2 = dx * dx + dy * dy;
        if (d2 < best2) {
            best2 = d2;
            taken = true;
            point = q;
            shape = owner;
            labelKind = kind;
        }
    }
};

enum LabelKind { VertexLabel, CentreLabel, CornerLabel, LineLabel, CircleLabel };

QString labelFor(const Nearest &n)
{
    const QString name = n.shape ? n.shape->name : QString();
    switch (n.labelKind) {
    case CentreLabel: return tr("центр", "center");
    case CornerLabel: return tr("угол области", "domain corner");
    case LineLabel: return tr("на линии «%1»", "on line \"%1\"").arg(name);
    case CircleLabel: return tr("на окружности «%1»", "on circle \"%1\"").arg(name);
    default: return tr("вершина «%1»", "vertex \"%1\"").arg(name);
    }
}

// A rectangle (kind 0) offers its corners, side middles and centre, a circle (kind 1) its centre
// and rim points, other kinds their vertices. The order settles ties, since the first of equally
// near points is kept.
void offerPoints(Nearest &n, const tpl::Shape &s)
{
    if (s.kind == 0) {
        const double x0 = s.x1, x1 = s.x2, y0 = s.y1, y1 = s.y2;
        const double xm = (x0 + x1) / 2.0, ym = (y0 + y1) / 2.0;
        for (const QPointF &q : {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1),
                                 QPointF(xm, y0), QPointF(x1, ym), QPointF(xm, y1), QPointF(x0, ym),
                                 QPointF(xm, ym)})
            n.offer(q, &s, VertexLabel);
    } else if (s.kind == 1) {
        const QPointF c = s.centre;
        const double R = s.outerRadius;
        n.offer(c, &s, CentreLabel);
        for (const QPointF &q : {c + QPointF(R, 0), c + QPointF(0, R), c + QPointF(-R, 0), c + QPointF(0, -R),
                                 c + R * QPointF(std::cos(s.startAngle), std::sin(s.startAngle)),
                                 c + R * QPointF(std::cos(s.endAngle), std::sin(s.endAngle))}) {
            // A rim point that falls on the centre (radius 0) still reads as the centre.
            const bool centre = fuzzyEqual(q.x(), c.x()) && fuzzyEqual(q.y(), c.y());
            n.offer(q, &s, centre ? CentreLabel : VertexLabel);
        }
    } else {
        for (const QPointF &v : s.vertices)
            n.offer(v, &s, VertexLabel);
    }
}

// Offers the point of the segment nearest to the pointer, clamped to the ends. From (0, 0) to (10,
// 0) with the pointer at (12, 1), t is 1.2, cut to 1, so the foot is (10, 0).
void offerSegment(Nearest &n, const tpl::Shape &s, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    QPointF foot = a;
    if (length2 > 1e-12) {
        const double t = std::clamp(((n.p.x() - a.x()) * dx + (n.p.y() - a.y()) * dy) / length2, 0.0, 1.0);
        foot = QPointF(a.x() + t * dx, a.y() + t * dy);
    }
    n.offer(foot, &s, LineLabel);
}

void offerLines(Nearest &n, const tpl::Shape &s)
{
    if (s.kind == 0) {
        for (int i = 0; i < 4; ++i)
            offerSegment(n, s, s.sideStart(i), s.sideEnd(i));
    } else if (s.kind == 1) {
        const QPointF d = n.p - s.centre;
        const double length = std::hypot(d.x(), d.y());
        // The pointer is pushed along its ray from the centre onto the rim; at the centre itself
        // there is no ray, so nothing is offered.
        if (s.outerRadius > 0.0 && length > 1e-9)
            n.offer(s.centre + d * (s.outerRadius / length), &s, CircleLabel);
    } else {
        const QList<QPointF> &v = s.vertices;
        if (v.size() < 2)
            return;
        for (int i = 0; i + 1 < v.size(); ++i)
            offerSegment(n, s, v[i], v[i + 1]);
        // Only kind 2 is closed by a segment back to the first vertex; with two vertices that
        // would repeat the one already offered.
        if (s.kind == 2 && v.size() > 2)
            offerSegment(n, s, v.last(), v.first());
    }
}

// Every target of a shape lies in its box: a box no nearer than the best so
// far cannot offer a strictly closer one.
bool boxOutOfReach(const Nearest &n, const tpl::Shape &s)
{
    const tpl::Box b = s.box();
    const double dx = std::max({b.xFrom - n.p.x(), 0.0, n.p.x() - b.xTo});
    const double dy = std::max({b.yFrom - n.p.y(), 0.0, n.p.y() - b.yTo});
    return dx * dx + dy * dy >= n.best2;
}

} // namespace

bool fuzzyEqual(double a, double b)
{
    const double d = std::abs(a - b);
    if (a == 0.0 || b == 0.0)
        return d <= 1e-12;
    return d <= 1e-12 * std::min(std::abs(a), std::abs(b));
}

SnapResult snapToTargets(const SnapContext &context, QPointF p, bool withObjects)
{
    SnapResult result{p, false, QString()};
    const tpl::Project *project = context.project;
    // Without a project or with snapping off the point comes back untouched, not even rounded to
    // the grid.
    if (!project || !context.enabled)
        return result;
    const double s = context.pixelsPerMm;
    if (withObjects && s > 1e-9) {
        const double r = kCapturePixels / s;
        if (r > 0.0) {
            Nearest points{p, r};
            for (const tpl::Shape &shape : project->shapes) {
                if (shape.id != context.editedId && !boxOutOfReach(points, shape))
                    offerPoints(points, shape);
            }
            for (const QPointF &corner : {QPointF(project->xMin, project->yMin), QPointF(project->xMax, project->yMin),
                                          QPointF(project->xMax, project->yMax), QPointF(project->xMin, project->yMax)})
                points.offer(corner, nullptr, CornerLabel);
            if (points.taken)
                return {points.point, true, labelFor(points)};

            Nearest lines{p, r};
            for (const tpl::Shape &shape : project->shapes) {
                if (shape.id != context.editedId && !boxOutOfReach(lines, shape))
                    offerLines(lines, shape);
            }
            if (lines.taken)
                return {lines.point, true, labelFor(lines)};
        }
    }
    const double h = project->delta > 0.0 ? project->delta : 1.0;
    // With h = 0.5, x = 1.3 is 2.6 steps, which rounds to 3 and gives 1.5. The result keeps
    // snapped false and an empty label.
    result.point = QPointF(std::round(p.x() / h) * h, std::round(p.y() / h) * h);
    return result;
}

QPointF constrainTo45(QPointF anchor, QPointF p)
{
    const double dx = p.x() - anchor.x();
    const double dy = p.y() - anchor.y();
    const double step = M_PI / 4.0;
    // An offset of (10, 3) lies at about 17 degrees, which rounds to 0, so its length of 10.44
    // goes wholly along x. A zero offset gives length 0 and so the anchor itself.
    const double angle = std::round(std::atan2(dy, dx) / step) * step;
    const double length = std::hypot(dx, dy);
    return anchor + QPointF(length * std::cos(angle), length * std::sin(angle));
}
