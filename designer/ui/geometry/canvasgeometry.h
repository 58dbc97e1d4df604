#pragma once

// Geometry of the drawing canvas as free functions of the project and the
// view transform, so picking and outlines work without a display.

#include "canvasselection.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>

class QTransform;

namespace tpl {
struct Project;
struct Shape;
} // namespace tpl

// n + 1 points of an arc, 3 <= n <= 96 segments of at most maxSegment where
// that limit allows; a negative span runs clockwise.
QList<QPointF> arcPoints(QPointF centre, double radius, double from, double to, double maxSegment);

// Outline of a shape in mm; a ring is a circle with a hole by odd-even fill.
QPainterPath shapePath(const tpl::Shape &shape);

// What a device position hits on one shape, 7 pixels of tolerance; sides of
// a rectangle before its inside. toDevice maps mm to pixels.
CanvasSelection hitTestShape(const tpl::Shape &shape, QPointF devicePos, const QTransform &toDevice);

// The region a shape closes off in mm, holes included: the box of a
// rectangle (in whatever order its corners were typed), the whole disc of a
// ring, the pie of an annular sector, the inside of a polygon; a polyline
// closes off nothing.
QPainterPath enclosedRegion(const tpl::Shape &shape);

// True when the outline of `inner` lies in the region `outer` closes off
// (its edge counting as inside) and the two do not hold each other: a
// conductor in the hole of a ring lies within the ring, a shape never lies
// within its own double.
bool liesWithin(const tpl::Shape &inner, const tpl::Shape &outer);

// A shape under the pointer and what the click hits on it.
struct ShapeHit
{
    const tpl::Shape *shape = nullptr;
    CanvasSelection hit;
};

// What a click selects among the shapes it hits (topmost first): the
// innermost one, none of the others lying within it; of several such, the
// selected shape (selectedId, -1 for none), else the topmost.
CanvasSelection innermostHit(const QList<ShapeHit> &hits, int selectedId);

// The arc from p0 to p1 bent through the pointer, segments at most maxSegment
// long; the chord when the three points are collinear.
QList<QPointF> arcThroughPoints(QPointF p0, QPointF p1, QPointF pointer, double maxSegment);

// Null without a project or a shape of that block number.
tpl::Shape *findShape(tpl::Project *project, int id);
const tpl::Shape *findShape(const tpl::Project *project, int id);

// "base N" with N one above the largest number of names "base <number>".
QString nextFreeName(const QStringList &names, const QString &base);

// Domain side nearest to p (0 left, 1 right, 2 top, 3 bottom); along gets the
// coordinate along that side.
int nearestDomainSide(const tpl::Project &project, QPointF p, double *along);
// Side of a port whose aperture is dragged from `from` to `to`.
int portSideForDrag(const tpl::Project &project, QPointF from, QPointF to);

// Grid spacing in mm: DELTA (1 mm when DELTA <= 0) times the smallest power
// of 5 that keeps lines at least 7 pixels apart.
double canvasGridStep(double delta, double pixelsPerMm);

// Multiples of step within [from, to], counted by index so that a step far
// below the coordinates' precision cannot stall; at most `cap` of them.
QList<double> stepPositions(double from, double to, double step, int cap = 4096);

// Ruler tick spacing in display units: 1, 2, 5, 10, 20, 25, 50, ... growing by
// decades until ticks are at least 62 pixels apart.
double rulerTickStep(double mmPerUnit, double pixelsPerMm);

// Which box coordinates a rectangle grip 0-7 moves: x-from, x-to, y-from,
// y-to; none for any other code.
std::array<bool, 4> rectangleGripMoves(int grip);

// After a grip drag of a rectangle: a width or height below one grid step
// becomes that step, the dragged edge standing one step from the fixed one
// on its own side. True when it had to, so the box would otherwise have
// shrunk to nothing on the grid.
bool keepRectangleGripStep(tpl::Shape &shape, int grip, double step);
