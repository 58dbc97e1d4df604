/*
 * Answers questions about a whole task from its lists: free ids, the number of steps and task
 * parts, the rotation centre and the medium in front of a port. Nothing is cached, so each answer
 * follows the current fields. isRotationSweep decides how steps are counted, and portEps chooses
 * between a port's own eps and the one found among the shapes.
 */
#include "tplproject.h"

#include "formula.h"

#include <algorithm>
#include <cmath>

namespace tpl {

int Project::nextFreeId() const
{
    int largest = 0;
    // Shapes and ports share one range of ids, so both lists are searched.
    for (const Shape &s : shapes)
        largest = std::max(largest, s.id);
    for (const Port &p : ports)
        largest = std::max(largest, p.id);
    return largest + 1;
}

int Project::portNumber(int id) const
{
    // Numbers are list positions from 1, so they shift when ports are reordered; 0 means no such
    // id.
    for (qsizetype i = 0; i < ports.size(); ++i) {
        if (ports.at(i).id == id)
            return static_cast<int>(i + 1);
    }
    return 0;
}

bool Project::isRotationSweep() const
{
    return rotationOn && !rotatedShapes.isEmpty() && !angles.isEmpty();
}

int Project::stepCount() const
{
    // A rotation sweep counts its angles alone, plus the reference step; variants, excited ports
    // and frequencies do not multiply it.
    if (isRotationSweep())
        return static_cast<int>(angles.size()) + (referenceStep ? 1 : 0);
    // An empty list counts as one pass: 2 variants, no excited ports and 3 frequencies give 2 * 1
    // * 3 = 6 steps.
    const qsizetype v = std::max<qsizetype>(1, variants.size());
    const qsizetype e = std::max<qsizetype>(1, excitedPorts.size());
    const qsizetype f = std::max<qsizetype>(1, frequencies.size());
    return static_cast<int>(v * e * f);
}

int Project::partCount() const
{
    if (!splitTasks)
        return 1;
    const qsizetype k = freqsPerTask;
    const qsizetype n = frequencies.size();
    // Rounds up: 25 frequencies at 10 per task give (25 + 9) / 10 = 3 parts.
    if (k > 0 && k < n)
        return static_cast<int>((n + k - 1) / k);
    return 1;
}

bool Project::usesMacroSteps() const
{
    return frequencies.size() > 1 || isRotationSweep();
}

QPointF Project::rotationPivot() const
{
    if (!autoPivot)
        return pivot;
    // Marks that u holds a real box. Merging the first shape into a default Box would let that
    // box's own values shift the centre.
    bool any = false;
    Box u;
    for (const Shape &s : shapes) {
        if (!rotatedShapes.contains(s.id))
            continue;
        const Box b = s.box();
        if (!any) {
            u = b;
            any = true;
        } else {
            u.xFrom = std::min(u.xFrom, b.xFrom);
            u.xTo = std::max(u.xTo, b.xTo);
            u.yFrom = std::min(u.yFrom, b.yFrom);
            u.yTo = std::max(u.yTo, b.yTo);
        }
    }
    // None of the listed ids matches a shape, so the stored pivot serves.
    if (!any)
        return pivot;
    return QPointF((u.xFrom + u.xTo) / 2, (u.yFrom + u.yTo) / 2);
}

double Project::mediumEpsAtPort(const Port &port, const Variant *variant) const
{
    const double p = port.planePosition(xMin, xMax, yMin, yMax);
    const double m = (port.apertureFrom + port.apertureTo) / 2;
    // The probe is the middle of the aperture on the port plane: a left port at x = 0 with an
    // aperture from 20 to 60 looks at (0, 40).
    const QPointF probe = isLeftOrRight(port.side) ? QPointF(p, m) : QPointF(m, p);

    double eps = 1.0;
    // There is no early exit, so where media overlap the last one in the list wins.
    for (const Shape &s : shapes) {
        if (variant && variant->disabledShapes.contains(s.id))
            continue;
        // Only plain media at rest count. The small tolerance lets in a shape that ends exactly on
        // the port plane.
        if (s.material != 3 || s.nOn || s.bOn || s.yOn || s.sigmaOn || s.vx != 0 || s.vy != 0
            || s.kind == 3 || !s.contains(probe, 1e-9))
            continue;
        if (!s.hasEpsProfile()) {
            eps = s.eps;
        } else if (!s.epsFromFile) {
            // The formula takes coordinates relative to its origin, not the domain's. If it fails
            // or is not finite, or the profile comes from a file, the eps found so far stays.
            const Formula f = parseFormula(s.epsFormula, 0);
            const QPointF o = s.formulaOrigin();
            const std::pair<bool, double> r = f.evaluateAt(probe.x() - o.x(), probe.y() - o.y());
            if (r.first && std::isfinite(r.second))
                eps = r.second;
        }
    }
    return eps;
}

double Project::portEps(const Port &port, const Variant *variant) const
{
    return port.epsFromMedium ? mediumEpsAtPort(port, variant) : port.eps;
}

QList<Port> activePorts(const Project &project)
{
    QList<Port> out;
    for (const Port &p : project.ports) {
        if (p.active)
            out.append(p);
    }
    return out;
}

} // namespace tpl
