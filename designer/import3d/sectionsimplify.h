#pragma once

#include "meshsection.h"

#include <QList>
#include <QPointF>

#include <vector>

namespace import3d {

// The dialog's tolerance: a point may move by at most half a grid step.
double simplifyTolerance(double delta);

// Thins the points of every loop; bodies, closed flags and the open-loop
// count stay as they are.
void simplifySection(MeshSection &section, double tol);

// Drops repeated points, then every point within tol of the chord that
// replaces it. A closed loop never collapses below three points or to zero
// area: it then keeps its deduplicated points.
QList<QPointF> simplifyContour(const QList<QPointF> &points, bool closed, double tol);

// Sets keep[i] for the points strictly between first and last that lie more
// than tol from their chord; the caller sets the flags of first and last.
// Works with its own stack, so any number of points is safe.
void douglasPeucker(const QList<QPointF> &points, int first, int last, std::vector<char> &keep, double tol);

} // namespace import3d
