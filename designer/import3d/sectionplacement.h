#pragma once

#include "meshsection.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace tpl {
struct Project;
struct Shape;
} // namespace tpl

namespace import3d {

// Mirror along the section's first axis, then counter-clockwise quarter
// turns (any integer, taken modulo 4), then the shift in mm.
struct SectionPlacement {
    int quarterTurns = 0;
    bool mirror = false;
    QPointF shift;
};

QPointF placePoint(const QPointF &p, const SectionPlacement &placement);
// A mirror reverses the loop's direction on the canvas.
QList<QPointF> placeLoop(const SectionLoop &loop, const SectionPlacement &placement);

// Shift that puts the centre of the placed section's box on the centre of
// the task's domain; the placement's own shift is ignored. (0, 0) for a
// section without points.
QPointF centringShift(const MeshSection &section, const tpl::Project &domain, const SectionPlacement &placement);

// Whether the new shapes leave the task's domain, and the domain to use.
struct DomainFit {
    bool beyond = false;   // touching the border is inside
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    QString note;          // for the user, empty when the shapes fit
};

// With enlarge, a section that leaves the domain gets every side at least
// ten grid steps away from it; sides already farther keep their place.
DomainFit fitDomain(const QList<tpl::Shape> &shapes, const tpl::Project &domain, bool enlarge);

} // namespace import3d
