/*
 * Carries section points onto the canvas and checks whether shapes fit the task's domain.
 * placePoint alone fixes the order of mirror, turn and shift, and both placeLoop and centringShift
 * go through it, so a centring shift agrees with what is later placed. That shift holds for one
 * mirror and turn setting and has to be computed again when either changes. fitDomain takes shapes
 * already in canvas coordinates and returns limits without touching the project.
 */
#include "sectionplacement.h"

#include "language.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <algorithm>

namespace import3d {

namespace {

// The first point sets all four limits; growing from the initial zeros would pull the origin into
// every box. While any is false the limits mean nothing.
struct Bounds {
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    bool any = false;

    void add(const QPointF &p)
    {
        if (!any) {
            xMin = xMax = p.x();
            yMin = yMax = p.y();
            any = true;
            return;
        }
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
        yMin = std::min(yMin, p.y());
        yMax = std::max(yMax, p.y());
    }
};

} // namespace

QPointF placePoint(const QPointF &p, const SectionPlacement &placement)
{
    const double x = placement.mirror ? -p.x() : p.x();
    const double y = p.y();
    QPointF turned(x, y);
    // The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3, one
    // clockwise turn. One turn takes (2, 1) to (-1, 2); with the mirror first it ends at (-1, -2).
    switch (((placement.quarterTurns % 4) + 4) % 4) {
    case 1:
        turned = QPointF(-y, x);
        break;
    case 2:
        turned = QPointF(-x, -y);
        break;
    case 3:
        turned = QPointF(y, -x);
        break;
    default:
        break;
    }
    return turned + placement.shift;
}

QList<QPointF> placeLoop(const SectionLoop &loop, const SectionPlacement &placement)
{
    QList<QPointF> placed;
    placed.reserve(loop.points.size());
    for (const QPointF &p : loop.points)
        placed.append(placePoint(p, placement));
    return placed;
}

QPointF centringShift(const MeshSection &section, const tpl::Project &domain, const SectionPlacement &placement)
{
    // The shift is cleared so that the result replaces the old shift instead of depending on it.
    SectionPlacement unshifted = placement;
    unshifted.shift = QPointF();
    Bounds box;
    for (const BodySection &body : section.bodies) {
        for (const SectionLoop &loop : body.loops) {
            for (const QPointF &p : loop.points)
                box.add(placePoint(p, unshifted));
        }
    }
    if (!box.any)
        return QPointF();
    // Domain centre less box centre: a domain of 0 to 100 and a box of 10 to 30 give 50 - 20 = 30,
    // which moves the box to 40 to 60.
    return QPointF((domain.xMin + domain.xMax) / 2 - (box.xMin + box.xMax) / 2,
                   (domain.yMin + domain.yMax) / 2 - (box.yMin + box.yMax) / 2);
}

DomainFit fitDomain(const QList<tpl::Shape> &shapes, const tpl::Project &domain, bool enlarge)
{
    // Starts from the domain's own limits, so each early return hands them back unchanged.
    DomainFit fit;
    fit.xMin = domain.xMin;
    fit.xMax = domain.xMax;
    fit.yMin = domain.yMin;
    fit.yMax = domain.yMax;
    Bounds box;
    for (const tpl::Shape &shape : shapes) {
        for (const QPointF &p : shape.vertices)
            box.add(p);
    }
    if (!box.any)
        return fit;
    fit.beyond = domain.xMin > box.xMin || box.xMax > domain.xMax || domain.yMin > box.yMin || box.yMax > domain.yMax;
    if (!fit.beyond)
        return fit;
    if (!enlarge) {
        fit.note = tr("Срез выходит за счётную область: часть фигур окажется вне её. "
                      "Включите расширение области или сдвиньте срез.",
                      "The section goes beyond the computational domain: some shapes will end up outside it. "
                      "Turn on domain enlargement or move the section.");
        return fit;
    }
    // One side outside is enough to apply the margin to all four. With a step of 0.5 the margin is
    // 5: a domain of 0 to 100 and a box of -2 to 98 become -7 to 103, so the right side moves too.
    const double margin = 10 * domain.delta;
    fit.xMin = std::min(box.xMin - margin, domain.xMin);
    fit.xMax = std::max(box.xMax + margin, domain.xMax);
    fit.yMin = std::min(box.yMin - margin, domain.yMin);
    fit.yMax = std::max(box.yMax + margin, domain.yMax);
    fit.note = tr("Срез не помещается в счётную область — она будет расширена до %1…%2 × %3…%4 мм.",
                  "The section does not fit into the computational domain; it will be enlarged to %1…%2 × %3…%4 mm.")
                   .arg(tpl::formatNumber(fit.xMin), tpl::formatNumber(fit.xMax), tpl::formatNumber(fit.yMin),
                        tpl::formatNumber(fit.yMax));
    return fit;
}

} // namespace import3d
