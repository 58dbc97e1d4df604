#include "canvaspainting.h"

#include "language.h"
#include "tplshape.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

QColor materialColor(int material)
{
    switch (material) {
    case 0: return QColor(215, 226, 240);
    case 1: return QColor(143, 122, 255);
    case 2: return QColor(255, 157, 92);
    case 3: return QColor(52, 227, 196);
    default: return QColor(231, 238, 247);
    }
}

QColor shapeBaseColor(const tpl::Shape &shape)
{
    if (shape.nOn)
        return canvascolors::plasmaN;
    if (shape.bOn)
        return canvascolors::plasmaB;
    if (shape.yOn || shape.sigmaOn)
        return canvascolors::plasmaY;
    return materialColor(shape.material);
}

bool shapeOutsideView(const tpl::Shape &shape, const QRectF &visible)
{
    tpl::Box b = shape.box();
    if (shape.kind == 1) {
        // A negative radius still draws a circle of its size.
        const double r = std::abs(shape.outerRadius);
        b = {shape.centre.x() - r, shape.centre.x() + r, shape.centre.y() - r, shape.centre.y() + r};
    }
    if (shape.vx != 0.0 || shape.vy != 0.0) {
        const double cx = (b.xFrom + b.xTo) / 2 + shape.vx;
        const double cy = (b.yFrom + b.yTo) / 2 + shape.vy;
        b = {std::min(b.xFrom, cx), std::max(b.xTo, cx), std::min(b.yFrom, cy), std::max(b.yTo, cy)};
    }
    if (!(std::isfinite(b.xFrom) && std::isfinite(b.xTo) && std::isfinite(b.yFrom) && std::isfinite(b.yTo)))
        return false;
    return b.xTo < visible.left() || b.xFrom > visible.right() || b.yTo < visible.top()
           || b.yFrom > visible.bottom();
}

void drawHatch(QPainter *painter, double x0, double x1, double y0, double y1, double step, const QColor &colour,
               HatchDirection direction)
{
    QPen pen(colour, 1.2);
    pen.setCosmetic(true);
    painter->setPen(pen);
    // Counted by index so that a tiny step cannot stall on rounding.
    if (direction == HatchDirection::Falling) {
        const double first = x0 + y0;
        for (long i = 0;; ++i) {
            const double v = first + i * step;
            if (v > x1 + y1)
                break;
            painter->drawLine(QPointF(std::max(v - y1, x0), std::min(v - x0, y1)),
                              QPointF(std::min(v - y0, x1), std::max(v - x1, y0)));
        }
    } else {
        const double first = x0 - y1;
        for (long i = 0;; ++i) {
            const double v = first + i * step;
            if (v > x1 - y0)
                break;
            painter->drawLine(QPointF(std::max(y0 + v, x0), std::max(x0 - v, y0)),
                              QPointF(std::min(y1 + v, x1), std::min(x1 - v, y1)));
        }
    }
}

QList<double> rotationPreviewAngles(const QList<double> &angles)
{
    const int n = int(angles.size());
    const int k = n < 16 ? 1 : n / 8;
    QList<double> drawn;
    for (int i = 0; i < n; i += k) {
        if (std::abs(angles[i]) >= 1e-9)
            drawn << angles[i];
    }
    return drawn;
}

QRectF tipBox(QPoint c, QSizeF textSize, int viewportWidth)
{
    const double tw = textSize.width();
    const double th = textSize.height();
    const double w = tw + 16;
    const double h = th + 10;
    double x = c.x() + 16;
    double y = c.y() - th - 16;
    if ((tw + 16) + (c.x() + 16) > (viewportWidth - 1) - 3)
        x = c.x() - 12 - w;
    // A long line near the left edge would start outside the view.
    x = std::max(x, 3.0);
    if (y < 4)
        y = c.y() + 18;
    return QRectF(x, y, w, h);
}

QString waveDirectionText(int side)
{
    switch (side) {
    case 0: return tr("волна пойдёт вправо", "wave goes right");
    case 1: return tr("волна пойдёт влево", "wave goes left");
    case 2: return tr("волна пойдёт вниз", "wave goes down");
    default: return tr("волна пойдёт вверх", "wave goes up");
    }
}
