/*
 * Answers the timing and geometry questions behind the physics warnings. The project members tell
 * whether a pattern window closes before the run ends, suggest an end that does, and estimate when
 * the field settles. The free functions turn shapes into lists of sample points, which callers
 * test against other shapes or lines, so the sampling step limits how small an overlap can be
 * found. Nothing here changes the project.
 */
#include "physicsqueries.h"

#include "mediumformulas.h"
#include "tplproject.h"

#include <algorithm>
#include <cmath>

namespace tpl {

namespace {

// 2 pi less 1e-9: a wider span is a whole circle or ring.
constexpr double kWholeCircle = 6.283185306179586;
constexpr int kMaxWindowTries = 1000;

// ceil(value) within lo...hi; a NaN gives lo.
int clampedCeil(double value, int lo, int hi)
{
    // The negated comparison catches NaN, and the upper limit is tested before the cast, so an
    // infinite quotient becomes hi and is never converted to int.
    const double c = std::ceil(value);
    if (!(c >= lo))
        return lo;
    return c > hi ? hi : static_cast<int>(c);
}

struct Segment
{
    QPointF from;
    QPointF to;
    int material;
};

// Reduces a wall to straight segments. Sides carry a material of their own, the other kinds share
// the shape's; arcs become 64 chords per radius, and the two radial edges are added only when the
// ring is not closed.
QList<Segment> wallSegments(const Shape &shape)
{
    QList<Segment> segments;
    switch (shape.kind) {
    case 0:
        for (int i = 0; i < 4; ++i) {
            if (shape.sides[static_cast<size_t>(i)].present)
                segments.append({shape.sideStart(i), shape.sideEnd(i), shape.sideMaterial(i)});
        }
        break;
    case 1: {
        const double span = shape.endAngle - shape.startAngle;
        auto at = [&shape](double radius, double angle) {
            return QPointF(shape.centre.x() + radius * std::cos(angle),
                           shape.centre.y() + radius * std::sin(angle));
        };
        for (const double radius : {shape.innerRadius, shape.outerRadius}) {
            if (!(radius > 0))
                continue;
            for (int k = 0; k < 64; ++k) {
                segments.append({at(radius, shape.startAngle + k * span / 64),
                                 at(radius, shape.startAngle + (k + 1) * span / 64),
                                 shape.material});
            }
        }
        if (span < kWholeCircle) {
            for (const double angle : {shape.startAngle, shape.endAngle}) {
                segments.append({at(shape.innerRadius, angle), at(shape.outerRadius, angle),
                                 shape.material});
            }
        }
        break;
    }
    case 2:
    case 3: {
        const QList<QPointF> &v = shape.vertices;
        for (qsizetype i = 0; i + 1 < v.size(); ++i)
            segments.append({v.at(i), v.at(i + 1), shape.material});
        // Kind 2 is closed from the last vertex to the first; kind 3 stays open.
        if (shape.kind == 2 && v.size() >= 3)
            segments.append({v.last(), v.first(), shape.material});
        break;
    }
    default:
        break;
    }
    return segments;
}

} // namespace

bool Project::patternWindowFits(double from, double to) const
{
    const Project &project = *this;
    if (project.frequencies.isEmpty() || from >= to)
        return true;
    for (const double f : project.frequencies) {
        if (!(f > 0))
            continue;
        // Rounds up to whole periods with a slack of 0.0001: from 10 to 12.5 ns at 1 GHz gives 3
        // periods, so the window ends at 13 ns and needs a longer run than that.
        const double periods = std::trunc((to - from) * f + 0.9999);
        if (from + periods / f >= project.runTime - 1e-9)
            return false;
    }
    return true;
}

double Project::fitPatternWindow(double from, double to) const
{
    const Project &project = *this;
    if (project.patternWindowFits(from, to))
        return to;
    double fmin = 0.0;
    for (const double f : project.frequencies) {
        if (f > 0 && (fmin == 0.0 || f < fmin))
            fmin = f;
    }
    if (fmin == 0.0)
        return to;
    // The lowest frequency has the longest period, which bounds the extension. A 20 ns run at 4
    // GHz gives 19.749, cut down to 19.74.
    double candidate =
        std::min(to, std::floor((project.runTime - 1 / fmin - 0.001) * 100.0) / 100.0);
    // Steps back 0.01 ns at a time. A result at or before the start means that no end after it was
    // found to fit.
    for (int i = 0; i < kMaxWindowTries; ++i) {
        if (candidate <= from || project.patternWindowFits(from, candidate))
            return candidate;
        candidate -= 0.01;
    }
    return candidate;
}

double Project::patternMargin() const
{
    const Project &project = *this;
    return 10 * project.delta;
}

double Project::settleTime() const
{
    const Project &project = *this;
    double start = -1.0;
    for (const Port &port : project.ports) {
        const bool excited = project.excitedPorts.isEmpty()
            ? port.active
            : project.excitedPorts.contains(port.id);
        // A Gaussian pulse or a file signal has no steady state to wait for.
        if (!excited || port.signalSource != 0 || port.pulse == 1)
            continue;
        // A port listed in excitedPorts may be switched off itself, so a copy is made active and
        // the project's port stays as it is.
        Port radiating = port;
        radiating.active = true;
        start = std::max(start, radiating.signalStart(project.runTime).first);
    }
    // No port with a steady state was found; callers take 0 as nothing to wait for.
    if (start < 0)
        return 0.0;

    double epsMax = 1.0;
    for (const Shape &s : project.shapes) {
        if (s.nOn || s.bOn || s.yOn || s.sigmaOn || s.material != 3 || s.hasEpsProfile())
            continue;
        epsMax = std::max(epsMax, s.eps);
    }
    const double diagonal = std::hypot(project.xMax - project.xMin, project.yMax - project.yMin);
    return start + diagonal * std::sqrt(epsMax) / kLightMmGhz;
}

QList<QPointF> shapeGridPoints(const Shape &shape, double step)
{
    const Box b = shape.box();
    // At least one interval per axis keeps the divisions below valid for a box of zero width.
    const int nx = clampedCeil((b.xTo - b.xFrom) / step, 1, 60);
    const int ny = clampedCeil((b.yTo - b.yFrom) / step, 1, 60);
    QList<QPointF> points;
    for (int i = 0; i <= nx; ++i) {
        for (int j = 0; j <= ny; ++j) {
            const QPointF p(b.xFrom + (b.xTo - b.xFrom) * i / nx,
                            b.yFrom + (b.yTo - b.yFrom) * j / ny);
            if (shape.contains(p, 0))
                points.append(p);
        }
    }
    return points;
}

QList<QPointF> wallPoints(const Shape &shape, int material, double step)
{
    QList<QPointF> points;
    if (!shape.isWallLike())
        return points;
    for (const Segment &s : wallSegments(shape)) {
        if (s.material != material)
            continue;
        const QPointF d = s.to - s.from;
        // Both ends of a segment are included, so shared corners appear twice. Beyond 2000 pieces
        // the spacing grows past the step.
        const int n = clampedCeil(std::hypot(d.x(), d.y()) / step, 1, 2000);
        for (int i = 0; i <= n; ++i)
            points.append(s.from + d * (static_cast<double>(i) / n));
    }
    return points;
}

} // namespace tpl
