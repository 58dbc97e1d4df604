/*
 * Small drawing helpers: blending two colours, building a font and turning an SVG into a
 * single-colour pixmap. They share no state, so they can be called in any order.
 */
#include "aboutpaint.h"

#include "umxtheme.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace umxabout {

QColor mixColor(const QColor& from, const QColor& to, double t)
{
    // The negated test also catches NaN, which fails every comparison and would otherwise pass
    // through both branches.
    if (!(t > 0.0))
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QFont aboutFont(int weight, double pointSize)
{
    QFont font(theme::uiFontFamily(), -1, -1, false);
    font.setPointSizeF(pointSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QPixmap tintedIcon(const QString& path, int size, const QColor& colour, qreal devicePixelRatio)
{
    if (!QFileInfo::exists(path))
        return QPixmap();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QPixmap();
    // The pixmap is sized in device pixels while the painter works in logical ones: size 18 at
    // ratio 1.5 gives a side of 27, still drawn as 18 x 18.
    const int side = static_cast<int>(std::lround(size * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, size, size);
    renderer.render(&painter, rect);
    // SourceIn keeps the alpha already drawn and replaces its colour, so this must follow the
    // render.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(rect, colour);
    painter.end();
    return pixmap;
}

} // namespace umxabout
