#pragma once

#include <QList>
#include <QPointF>

namespace tpl {

struct Shape;

// Shape queries behind the physics warnings (the project's own are members
// of tpl::Project). Lengths in mm.

// Points of a grid of at most 61 x 61 over the shape's box that lie in it.
QList<QPointF> shapeGridPoints(const Shape &shape, double step);
// Points along the wall segments of the given material, at most `step`
// apart; empty for a shape that is not a wall.
QList<QPointF> wallPoints(const Shape &shape, int material, double step);

} // namespace tpl
