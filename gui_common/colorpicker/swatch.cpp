/*
 * A clickable colour tile whose hover look is driven by one animated number. Enter and leave
 * events start the animation towards 1 or 0, each tick stores the number in hover_ and repaints,
 * and painting derives the tile's size and border from it. The owner sets selected and requests
 * the repaint itself.
 */
#include "swatch.h"

#include "colorpainting.h"

#include <QPainter>

#include <algorithm>

namespace umxcolor {

Swatch::Swatch(const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , color_(color)
{
    hoverAnimation_.setDuration(160);
    hoverAnimation_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hover_ = v.toReal();
        update();
    });
}

void Swatch::animateHover(double target)
{
    // Starting from the present hover_ rather than from 0 or 1 avoids a jump when the pointer
    // leaves halfway through the growth.
    hoverAnimation_.stop();
    hoverAnimation_.setStartValue(hover_);
    hoverAnimation_.setEndValue(target);
    hoverAnimation_.start();
}

void Swatch::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    animateHover(1.0);
}

void Swatch::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    animateHover(0.0);
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 28-pixel tile is drawn 19 wide at rest and 21.4 wide at full hover, growing 1.2 on each
    // side.
    const double g = 1.2 * hover_;
    const double f = std::clamp(hover_, 0.0, 1.0);
    const QColor from(255, 255, 255, 30);
    QColor border;
    border.setRgbF(static_cast<float>(from.redF() + (kAccent.redF() - from.redF()) * f),
                   static_cast<float>(from.greenF() + (kAccent.greenF() - from.greenF()) * f),
                   static_cast<float>(from.blueF() + (kAccent.blueF() - from.blueF()) * f),
                   static_cast<float>(from.alphaF() + (kAccent.alphaF() - from.alphaF()) * f));
    painter.setPen(QPen(border, 1));
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(4.5 - g, 4.5 - g, width() - 9 + 2 * g, height() - 9 + 2 * g), 6, 6);
    // Selection takes precedence over focus in the ring colour when both apply.
    if (selected || hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(selected ? kAccent : kDimText, 1.6));
        painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 8, 8);
    }
}

} // namespace umxcolor
