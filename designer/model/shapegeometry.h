#pragma once

#include "tplshape.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace tpl {

struct Project;

// Even-odd crossing test against the closed vertex polygon.
bool evenOddInside(const QList<QPointF> &polygon, const QPointF &point);
double segmentDistance(const QPointF &point, const QPointF &s, const QPointF &e);

// Positive for counter-clockwise order.
double polygonSignedArea(const QList<QPointF> &points);
bool isConvexPolygon(const QList<QPointF> &points);

// Points at which a formula of the shape is sampled, relative to its
// formula origin.
QList<QPointF> shapeOutline(const Shape &shape);

// Counter-clockwise about the pivot.
QPointF rotatePoint(const QPointF &point, const QPointF &pivot, double degrees);
// A turned rectangle becomes a four-vertex polygon.
Shape rotatedShape(const Shape &shape, const QPointF &pivot, double degrees);
// Into (1e-9, 360 + 1e-9]: 0 and 360 give 360.
double normalizeAngle(double degrees);
// Turns the shape back and makes an axis-aligned four-vertex polygon a
// rectangle again.
Shape unrotateShape(const Shape &shape, const QPointF &pivot, double degrees);

// Equal for two shapes exactly when kind, velocity and geometry agree to 12
// significant digits.
QString shapeGeometryKey(const Shape &shape);

// Folds a plasma block read back from a task into the shape it belongs to;
// a magnetisation block may be widened by up to two steps or clipped at the
// domain's edge.
bool mergePlasmaShape(QList<Shape> &shapes, const Shape &block, double delta,
                      const Box &domain = Box());

// Box of the shape's magnetisation block: the shape's box widened by two
// grid steps on each side where that is safe.
Box magnetisationBox(const Project &project, const Shape &shape, bool *widened = nullptr);

} // namespace tpl
