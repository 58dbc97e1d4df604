#pragma once

// Colours and small layout rules of the canvas painting, free of the widget
// so they can be checked without a display.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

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

// Box of a label of `size`: the first of the candidate centres whose box
// lies clear of the rulers and of every obstacle; else the first such box
// once moved out from under the rulers; else the first candidate moved so.
QRectF placeLabel(QSizeF size, const QList<QPointF> &centres, const QList<QRectF> &obstacles,
                  const QRectF &clear);

// A text the canvas writes beside the selection, in pixels.
struct CanvasLabel
{
    QString text;
    QRectF box;
};

// What an empty canvas says, and the box it is wrapped into.
QString emptyCanvasHint();
QRectF emptyHintBox(QSize viewport);

// "wave goes right" and so on, for the side a port sits on.
QString waveDirectionText(int side);
