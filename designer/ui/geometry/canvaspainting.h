#pragma once

// Colours and small layout rules of the canvas painting, free of the widget
// so they can be checked without a display.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace tpl {
struct Shape;
} // namespace tpl

namespace canvascolors {
const QColor background(10, 14, 22);
const QColor plasmaN(255, 92, 208);
const QColor plasmaB(92, 168, 255);
const QColor plasmaY(192, 92, 255);
const QColor sigmaHatch(255, 159, 67);
const QColor activePort(92, 224, 138);
const QColor passivePort(255, 107, 107);
const QColor accent(227, 179, 65);
const QColor label(52, 227, 196);
const QColor removed(108, 125, 151);
const QColor text(231, 238, 247);
} // namespace canvascolors

QColor materialColor(int material);
// Plasma N, then B, then Y or sigma, then the material.
QColor shapeBaseColor(const tpl::Shape &shape);

// True when nothing of the shape (outline, hatching, velocity arrow) can
// reach the visible scene rectangle, already widened by the pen margin.
// Shapes with undefined coordinates are never skipped.
bool shapeOutsideView(const tpl::Shape &shape, const QRectF &visible);

enum class HatchDirection { Falling, Rising };
// Diagonal lines across the box, cut to it; falling lines keep x + y, rising
// ones x - y.
void drawHatch(QPainter *painter, double x0, double x1, double y0, double y1, double step, const QColor &colour,
               HatchDirection direction);

// The angles of a rotation sweep that the preview draws: every k-th one
// (k = 1 below 16 angles, else n / 8), zero angles left out.
QList<double> rotationPreviewAngles(const QList<double> &angles);

// Width of the rulers along the top and the left edge of the canvas, pixels.
constexpr int kRulerWidth = 22;

// The part of a viewport that the rulers leave free, less a small margin:
// where a text of the canvas must lie to be read whole.
QRectF clearOfRulers(QSize viewport);

// Box of the cursor tip for a text block of textSize at the cursor c: above
// right of it, flipped left near the right edge and below near the top,
// and never under a ruler.
QRectF tipBox(QPoint c, QSizeF textSize, QSize viewport);

// What a text of the canvas must not cover, in pixels: marks (grips, port
// discs, texts already placed) as boxes, drawn lines (shape outlines, the
// domain frame, port apertures and arrows) as polylines, a closed one ending
// on its first point, and areas (other shapes, a ring without its hole)
// that a text would hide by lying inside.
struct CanvasObstacles
{
    QList<QRectF> marks;
    QList<QPolygonF> lines;
    QList<QPainterPath> areas;
};

// True when some stretch of the polyline runs through the box (a single
// point: when the box holds it).
bool lineCrossesBox(const QPolygonF &line, const QRectF &box);

// True when the box lies in `clear`, covers no mark, lies in no area and no
// line runs through it or within two pixels of it.
bool boxIsFree(const QRectF &box, const CanvasObstacles &obstacles, const QRectF &clear);

// The box moved the least way that brings it into `clear` (as far as it
// fits).
QRectF keptIn(QRectF box, const QRectF &clear);

// Where a text is written, and whether it needs a plate of the canvas
// background under it because no free place was found.
struct LabelPlace
{
    QRectF box;
    bool plate = false;
};

// Box of a label of `size`: the first of the candidate centres whose box is
// free; else the first such box once moved out from under the rulers; else
// none (a null box): a label that would hide something is left out.
QRectF placeLabel(QSizeF size, const QList<QPointF> &centres, const CanvasObstacles &obstacles, const QRectF &clear);

// Each centre followed by its neighbours `step` and twice `step` to either
// side: a text that just misses its place in a crowded drawing stays near it.
QList<QPointF> withNeighbours(const QList<QPointF> &centres, QPointF step);

// Centres out in the margin round the domain (pixels) in line with a point
// of a shape, clear of the port discs on its frame: the side nearest to the
// point first; at equal distance, a length along x goes under or over the
// domain, one along y left or right of it.
QList<QPointF> outsideDomainCentres(QSizeF size, QPointF anchor, const QRectF &domain, Qt::Orientation along);

// A text the canvas writes beside the selection, in pixels.
struct CanvasLabel
{
    QString text;
    QRectF box;
    bool plate = false;
};

// One text to place and its candidate centres, best first.
struct LabelRequest
{
    QString text;
    QSizeF size;
    QList<QPointF> centres;
};

// The texts in order, each where `placeLabel` puts it, a text placed being
// in the way of the later ones; a text with no free place is left out.
QList<CanvasLabel> placeLabels(const QList<LabelRequest> &requests, CanvasObstacles obstacles, const QRectF &clear);

// What an empty canvas says.
QString emptyCanvasHint();
// Where it is written, `measure` giving the size of the text wrapped to a
// width: inside the domain's frame when it fits there, else in the room
// below, above, right or left of the frame, else over the frame on a plate.
// The box is the text's own, at most as wide as the width it was wrapped to.
LabelPlace emptyHintPlace(QSize viewport, const QRectF &domain, const std::function<QSizeF(double)> &measure);

// A ruler's number centred at `centre` (pixels along the ruler) with a text
// `textWidth` long is written only when it stays out of the corner where
// the rulers meet and the unit is named.
bool rulerLabelClearsCorner(double centre, double textWidth);

// "wave goes right" and so on, for the side a port sits on.
QString waveDirectionText(int side);
