#pragma once

#include <QList>
#include <QPointF>

namespace tpl {

struct Project;
struct Shape;

// Queries behind the physics warnings; the output page, the sample library
// and the geometry editor ask them too. Times in ns, lengths in mm.

// Whether the pattern window, which the kernel stretches to whole periods of
// every frequency, still closes before the end of the run.
bool patternWindowFits(const Project &project, double from, double to);
// An end of the window at or below `to` for which it closes.
double fitPatternWindow(const Project &project, double from, double to);
// Distance of the radiation-pattern contour from the domain edge.
double patternMargin(const Project &project);
// When the field has settled: the last qualifying excitation start plus the
// time a wave needs along the domain's diagonal; 0 when no port qualifies.
double settleTime(const Project &project);

// Points of a grid of at most 61 x 61 over the shape's box that lie in it.
QList<QPointF> shapeGridPoints(const Shape &shape, double step);
// Points along the wall segments of the given material, at most `step`
// apart; empty for a shape that is not a wall.
QList<QPointF> wallPoints(const Shape &shape, int material, double step);

} // namespace tpl
