#include "convexsplit.h"

#include "shapegeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace import3d {

namespace {

// A non-vertical side with its smaller-x end first.
struct SweepEdge {
    double x0, y0, x1, y1;
};

// Also used a tolerance beyond [x0, x1], where it extends the line.
double edgeHeightAt(const SweepEdge &e, double x)
{
    return e.y0 + (x - e.x0) / (e.x1 - e.x0) * (e.y1 - e.y0);
}

// Both chains run left to right and end on the same abscissa.
struct OpenPiece {
    QList<QPointF> lower;
    QList<QPointF> upper;
};

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Appends c to a chain unless that turns it the wrong way; a middle point
// made collinear by c (a slab border across a side) is dropped.
// turn = +1: the chain may only turn left (the lower one); -1: only right.
bool extendChain(QList<QPointF> &chain, const QPointF &c, int turn, double eps)
{
    const qsizetype n = chain.size();
    if (n >= 2) {
        const QPointF &a = chain.at(n - 2);
        const QPointF &b = chain.at(n - 1);
        const double cross = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
        if (turn * cross < -eps)
            return false;
        if (std::abs(cross) <= eps)
            chain.removeLast();
    }
    chain.append(c);
    return true;
}

void emitPiece(const OpenPiece &piece, double eps, QList<Ring> &result)
{
    Ring joined = piece.lower;
    for (qsizetype i = piece.upper.size() - 1; i >= 0; --i)
        joined.append(piece.upper.at(i));
    Ring ring;
    for (const QPointF &p : joined) {
        if (ring.isEmpty() || distance(p, ring.constLast()) > eps)
            ring.append(p);
    }
    if (ring.size() > 2 && distance(ring.constLast(), ring.constFirst()) <= eps)
        ring.removeLast();
    if (ring.size() > 2 && std::abs(tpl::polygonSignedArea(ring)) > eps * eps)
        result.append(ring);
}

} // namespace

QList<Ring> splitConvex(const QList<Ring> &rings)
{
    std::vector<double> xs;
    std::vector<SweepEdge> edges;
    double largest = 0.0;
    for (const Ring &ring : rings) {
        // A point at infinity or NaN has no place in a sweep (and would
        // break its sorting): such a ring fills nothing.
        if (!std::all_of(ring.begin(), ring.end(),
                         [](const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }))
            continue;
        const qsizetype n = ring.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF &p = ring.at(i);
            const QPointF &q = ring.at((i + 1) % n);
            xs.push_back(p.x());
            largest = std::max({largest, std::abs(p.x()), std::abs(p.y())});
            if (p.x() == q.x())
                continue;
            edges.push_back(p.x() < q.x() ? SweepEdge{p.x(), p.y(), q.x(), q.y()}
                                          : SweepEdge{q.x(), q.y(), p.x(), p.y()});
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // One scale-relative tolerance for lengths, turns and (squared) areas.
    const double eps = std::max(1e-10 * largest, 1e-12);

    QList<Ring> result;
    std::vector<OpenPiece> open;
    std::vector<const SweepEdge *> active;
    for (size_t s = 0; s + 1 < xs.size(); ++s) {
        const double xa = xs[s];
        const double xb = xs[s + 1];
        if (xb - xa <= eps)
            continue;
        active.clear();
        for (const SweepEdge &e : edges) {
            if (e.x0 <= xa + eps && e.x1 >= xb - eps)
                active.push_back(&e);
        }
        const double xm = (xa + xb) / 2;
        std::sort(active.begin(), active.end(), [xm](const SweepEdge *a, const SweepEdge *b) {
            return edgeHeightAt(*a, xm) < edgeHeightAt(*b, xm);
        });

        std::vector<OpenPiece> next;
        // Bottom up; an unpaired topmost edge fills nothing.
        for (size_t k = 0; k + 1 < active.size(); k += 2) {
            const SweepEdge &lower = *active[k];
            const SweepEdge &upper = *active[k + 1];
            const QPointF bl(xa, edgeHeightAt(lower, xa));
            const QPointF br(xb, edgeHeightAt(lower, xb));
            const QPointF tl(xa, edgeHeightAt(upper, xa));
            const QPointF tr(xb, edgeHeightAt(upper, xb));
            auto match = std::find_if(open.begin(), open.end(), [&](const OpenPiece &p) {
                const QPointF &end = p.lower.constLast();
                return std::abs(end.x() - xa) <= eps && std::abs(end.y() - bl.y()) <= eps
                       && std::abs(p.upper.constLast().y() - tl.y()) <= eps;
            });
            if (match != open.end()) {
                OpenPiece extended = *match;
                if (extendChain(extended.lower, br, +1, eps) && extendChain(extended.upper, tr, -1, eps)) {
                    next.push_back(std::move(extended));
                    open.erase(match);
                    continue;
                }
            }
            next.push_back(OpenPiece{{bl, br}, {tl, tr}});
        }
        for (const OpenPiece &piece : open)
            emitPiece(piece, eps, result);
        open = std::move(next);
    }
    for (const OpenPiece &piece : open)
        emitPiece(piece, eps, result);
    return result;
}

Ring triangleToQuad(const Ring &ring)
{
    if (ring.size() != 3)
        return ring;
    auto length2 = [](const QPointF &a, const QPointF &b) {
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        return dx * dx + dy * dy;
    };
    const double d0 = length2(ring.at(0), ring.at(1));
    const double d1 = length2(ring.at(1), ring.at(2));
    const double d2 = length2(ring.at(2), ring.at(0));
    const int k = d2 > std::max(d0, d1) ? 2 : d1 > d0 ? 1 : 0;
    const QPointF &a = ring.at(k);
    const QPointF &b = ring.at((k + 1) % 3);
    Ring quad = ring;
    quad.insert(k + 1, QPointF((a.x() + b.x()) / 2, (a.y() + b.y()) / 2));
    return quad;
}

} // namespace import3d
