#pragma once

#include <QList>
#include <QPointF>

namespace import3d {

// Implicitly closed: the last point joins the first.
using Ring = QList<QPointF>;

// Cuts the region inside the rings (even-odd over all of them, so holes are
// just further rings, in any direction and order) into convex, x-monotone,
// counter-clockwise pieces that do not overlap; each starts at its
// bottom-left corner. Empty when nothing fills.
QList<Ring> splitConvex(const QList<Ring> &rings);

// A three-point ring gets the midpoint of its longest side (ties to the
// lower side index) inserted after that side's start; others come back as
// they are.
Ring triangleToQuad(const Ring &ring);

} // namespace import3d
