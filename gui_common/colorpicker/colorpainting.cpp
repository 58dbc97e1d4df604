/*
 * Paints the round handle used by the slider and the saturation field, and renders an in-memory
 * SVG as a one-colour icon. Both functions work from their arguments alone.
 */
#include "colorpainting.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace umxcolor {

void drawHandle(QPainter& painter, QPointF centre, const QColor& fill, bool accent, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    // Three discs are stacked from largest to smallest. With radius 8 the shadow reaches 10.6, the
    // ring 9.4 and the fill 6.8, leaving a ring 2.6 wide.
    painter.drawEllipse(QPointF(centre.x(), centre.y() + 1.2), radius + 2.6, radius + 2.6);
    painter.setBrush(accent ? kAccent : QColor(Qt::white));
    painter.drawEllipse(centre, radius + 1.4, radius + 1.4);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius - 1.2, radius - 1.2);
    painter.restore();
}

QPixmap tintedSvgPixmap(const QByteArray& svg, const QColor& tint, double ratio)
{
    const int n = static_cast<int>(std::lround(18 * ratio));
    QPixmap pixmap(n, n);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(svg);
    renderer.render(&painter, QRectF(0, 0, 18, 18));
    // Only the alpha of the rendered SVG survives this step, so the stroke colours in its source
    // do not matter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, 18, 18), tint);
    painter.end();
    return pixmap;
}

} // namespace umxcolor
