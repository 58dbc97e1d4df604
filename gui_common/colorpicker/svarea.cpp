/*
 * Draws the saturation and value plane for the current hue and turns clicks, drags and arrow keys
 * into a new pair of values. Input goes out through changed without altering the fields here; the
 * owner writes back hue, saturation, value and color and then requests a repaint.
 */
#include "svarea.h"

#include "colorpainting.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace umxcolor {

namespace {

// The margin leaves room for the marker at the field's edges.
constexpr int kMargin = 9;

} // namespace

SvArea::SvArea(QWidget* parent)
    : QWidget(parent)
{
}

void SvArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF field(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
    QPainterPath clip;
    clip.addRoundedRect(field, 10, 10);
    painter.setClipPath(clip);
    // Two gradients over the pure hue reproduce HSV: white fades out to the right, then black
    // fades in downwards. For red at saturation 0.5 and value 0.5, the white layer gives about
    // (255, 128, 128) and the black one halves it to (128, 64, 64). Swapping the layers would
    // leave the bottom left corner white.
    painter.fillRect(field, QColor::fromHsvF(static_cast<float>(hue), 1.0f, 1.0f));
    QLinearGradient whites(field.topLeft(), field.topRight());
    whites.setColorAt(0, QColor(255, 255, 255, 255));
    whites.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(field, whites);
    QLinearGradient blacks(field.topLeft(), field.bottomLeft());
    blacks.setColorAt(0, QColor(0, 0, 0, 0));
    blacks.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(field, blacks);
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hasFocus() ? QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 150)
                                   : QColor(255, 255, 255, 22),
                        1));
    painter.drawRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Value grows upwards while widget y grows downwards, hence the 1 - value here and in report.
    drawHandle(painter, QPointF(field.x() + saturation * field.width(), field.y() + (1 - value) * field.height()),
               color, false, 8);
}

void SvArea::report(QPointF position)
{
    // Clamping lets a drag continue outside the field and stick to its nearest edge.
    const double s = std::clamp((position.x() - kMargin) / (width() - 2 * kMargin), 0.0, 1.0);
    const double v = std::clamp(1 - (position.y() - kMargin) / (height() - 2 * kMargin), 0.0, 1.0);
    if (changed)
        changed(s, v);
}

void SvArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        report(event->position());
}

void SvArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        report(event->position());
}

void SvArea::keyPressEvent(QKeyEvent* event)
{
    // An arrow key moves by one hundredth, or by one tenth with Shift.
    const double step = event->modifiers() & Qt::ShiftModifier ? 0.1 : 0.01;
    double s = saturation;
    double v = value;
    switch (event->key()) {
    case Qt::Key_Left: s -= step; break;
    case Qt::Key_Right: s += step; break;
    case Qt::Key_Up: v += step; break;
    case Qt::Key_Down: v -= step; break;
    // Returning here keeps an unrelated key from reporting an unchanged colour.
    default: QWidget::keyPressEvent(event); return;
    }
    if (changed)
        changed(std::clamp(s, 0.0, 1.0), std::clamp(v, 0.0, 1.0));
}

void SvArea::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SvArea::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace umxcolor
