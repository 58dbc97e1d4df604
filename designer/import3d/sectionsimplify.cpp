/*
 * Thins section loops so that the points dropped lie within a tolerance of the line that replaces
 * them. simplifyContour first removes repeated points, then has douglasPeucker mark the points to
 * keep, and finally collects them in their old order. An open line is handled as one stretch, a
 * closed one as two halves that share a single array of marks. Where simplifying would collapse a
 * closed loop, its unsimplified points are returned.
 */
#include "sectionsimplify.h"

#include "shapegeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace import3d {

namespace {

double distance(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Half a grid step: a step of 0.2 gives 0.1. The lower limit keeps the result above zero, because
// simplifyContour takes zero as a request not to simplify.
double simplifyTolerance(double delta)
{
    return std::max(0.5 * delta, 1e-6);
}

void simplifySection(MeshSection &section, double tol)
{
    for (BodySection &body : section.bodies) {
        for (SectionLoop &loop : body.loops)
            loop.points = simplifyContour(loop.points, loop.closed, tol);
    }
}

// Marks the inner points to keep between first and last. The caller marks the two ends itself and
// sizes keep to reach last. Marks are set and never cleared, so several stretches can use one
// array.
void douglasPeucker(const QList<QPointF> &points, int first, int last, std::vector<char> &keep, double tol)
{
    // A chord whose far part needs splitting again goes on the stack; the
    // order of the stretches does not change which points are kept.
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(first, last);
    while (!stack.empty()) {
        const auto [from, to] = stack.back();
        stack.pop_back();
        if (to - from < 2)
            continue;
        const QPointF a = points.at(from);
        const double dx = points.at(to).x() - a.x();
        const double dy = points.at(to).y() - a.y();
        const double length2 = dx * dx + dy * dy;
        int farthest = -1;
        // Below any real distance, so the first inner point is taken even when it lies exactly on
        // the chord.
        double greatest = -1.0;
        for (int i = from + 1; i < to; ++i) {
            const QPointF &p = points.at(i);
            double d;
            if (length2 > 0.0) {
                // To the segment, not the line: beyond an end counts to that end.
                const double t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2, 0.0, 1.0);
                const double ex = a.x() + t * dx - p.x();
                const double ey = a.y() + t * dy - p.y();
                d = std::sqrt(ex * ex + ey * ey);
            } else {
                d = distance(a, p);
            }
            if (d > greatest) {
                greatest = d;
                farthest = i;
            }
        }
        // A point exactly at the tolerance is dropped with the rest. Past this test farthest is a
        // real index, given a tolerance that is not negative. With tolerance 1, the point (5, 3)
        // between (0, 0) and (10, 0) is 3 away and stays.
        if (!(greatest > tol))
            continue;
        keep[size_t(farthest)] = 1;
        stack.emplace_back(farthest, to);
        stack.emplace_back(from, farthest);
    }
}

QList<QPointF> simplifyContour(const QList<QPointF> &points, bool closed, double tol)
{
    // Points this close are one point, whatever the tolerance.
    const double same = std::max(tol * 1e-6, 1e-12);
    QList<QPointF> p;
    p.reserve(points.size());
    for (const QPointF &q : points) {
        // Compared with the last point kept, not the previous one read, so a long run of tiny
        // steps still leaves points once they add up.
        if (p.isEmpty() || distance(q, p.constLast()) > same)
            p.append(q);
    }
    int n = int(p.size());

    if (!closed) {
        if (tol <= 0.0 || n <= 2)
            return p;
        std::vector<char> keep(size_t(n), 0);
        keep.front() = keep.back() = 1;
        douglasPeucker(p, 0, n - 1, keep, tol);
        QList<QPointF> result;
        for (int i = 0; i < n; ++i) {
            if (keep[size_t(i)])
                result.append(p.at(i));
        }
        return result;
    }

    if (n < 2)
        return p;
    // A closed loop may repeat its start at the end. The repeat is removed so that n counts
    // distinct corners, which the size test and the split below rely on.
    if (distance(p.constLast(), p.constFirst()) <= same) {
        p.removeLast();
        --n;
    }
    if (tol <= 0.0 || n <= 2)
        return p;

    // Split at the point farthest from the start, so both halves have a
    // proper chord.
    int f = 1;
    double greatest = -1.0;
    for (int i = 1; i < n; ++i) {
        const double d = distance(p.at(i), p.constFirst());
        if (d > greatest) {
            greatest = d;
            f = i;
        }
    }
    // The start is put back at index n, giving the second half, from f to n, an end point. The
    // collecting loop stops before n, so the result does not repeat it.
    QList<QPointF> q = p;
    q.append(p.constFirst());
    std::vector<char> keep(size_t(n) + 1, 0);
    keep[0] = keep[size_t(f)] = keep[size_t(n)] = 1;
    douglasPeucker(q, 0, f, keep, tol);
    douglasPeucker(q, f, n, keep, tol);
    QList<QPointF> result;
    for (int i = 0; i < n; ++i) {
        if (keep[size_t(i)])
            result.append(q.at(i));
    }
    // A thin loop can lose its area: a strip 10 long and 0.01 wide at tolerance 0.1 keeps just two
    // opposite corners. It then comes back with all its distinct points, so it can still be used
    // as a polygon.
    if (result.size() > 2 && std::abs(tpl::polygonSignedArea(result)) > 0.0)
        return result;
    return p;
}

} // namespace import3d
