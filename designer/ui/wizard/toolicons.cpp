/*
 * Draws a tool's icon with QPainter on a transparent 22 x 22 pixmap. canvasToolIcon() sets
 * antialiasing, a light pen 1.8 wide and no brush; drawTool() relies on that state and changes pen
 * or brush only for tools that need a fill or another colour.
 */
#include "toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

const QColor kInk(0xe7, 0xee, 0xf7);
const QColor kPortInk(0x5c, 0xe0, 0x8a);

void drawTool(QPainter &p, int tool)
{
    switch (tool) {
    case 0: { // arrow pointer
        QPainterPath path;
        path.moveTo(6, 3);
        path.lineTo(6, 18);
        path.lineTo(10, 14);
        path.lineTo(13, 19.5);
        path.lineTo(15.5, 18.5);
        path.lineTo(12.5, 13);
        path.lineTo(17, 12.5);
        path.closeSubpath();
        p.setBrush(kInk);
        p.drawPath(path);
        break;
    }
    case 1:
        p.drawRect(QRectF(3.5, 5.5, 15, 11));
        break;
    case 2:
        p.drawLine(QPointF(3.5, 18), QPointF(10, 7));
        p.drawLine(QPointF(10, 7), QPointF(18.5, 13));
        break;
    case 3:
        p.drawPolygon(QPolygonF({QPointF(4, 15), QPointF(8, 5), QPointF(18, 8), QPointF(15, 18)}));
        break;
    case 4:
        p.drawEllipse(QRectF(3.5, 3.5, 15, 15));
        break;
    case 5:
        p.drawArc(QRectF(3, 3, 16, 16), 0, 110 * 16);
        p.drawLine(QPointF(11, 11), QPointF(19, 11));
        p.drawLine(QPointF(11, 11), QPointF(8.3, 18.5));
        break;
    case 6: {
        QPainterPath curve;
        curve.moveTo(3.5, 17);
        curve.cubicTo(6, 4.5, 16, 4.5, 18.5, 17);
        p.drawPath(curve);
        // Set after the curve is drawn, so the curve stays unfilled. The dots centre on its ends:
        // 1.7 + 1.8 = 3.5 and 15.2 + 1.8 = 17.
        p.setBrush(kInk);
        p.drawEllipse(QRectF(1.7, 15.2, 3.6, 3.6));
        p.drawEllipse(QRectF(16.7, 15.2, 3.6, 3.6));
        break;
    }
    case 7: {
        QPen pen(kPortInk, 3);
        p.setPen(pen);
        p.drawLine(QPointF(6, 4), QPointF(6, 18));
        pen.setWidthF(1.6);
        p.setPen(pen);
        p.drawLine(QPointF(8, 11), QPointF(18, 11));
        p.drawLine(QPointF(14, 7.5), QPointF(18, 11));
        p.drawLine(QPointF(14, 14.5), QPointF(18, 11));
        break;
    }
    default:
        break;
    }
}

} // namespace

QIcon canvasToolIcon(int tool)
{
    // Keep this range equal to the cases of drawTool(); without the test an unknown tool would get
    // a blank picture instead of a null icon.
    if (tool < 0 || tool > 7)
        return QIcon();
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1.8));
    painter.setBrush(Qt::NoBrush);
    drawTool(painter, tool);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
