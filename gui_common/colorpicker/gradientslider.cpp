/*
 * Draws a gradient track with a handle and translates mouse, wheel and key input into a proposed
 * value from 0 to 1. The proposal goes out through changed, and the handle moves once the owner
 * has stored a new value and repainted.
 */
#include "gradientslider.h"

#include "colorpainting.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace umxcolor {

namespace {

// Inset at both ends of the track; painting and mouse handling must use the same one for the
// handle to sit under the pointer.
constexpr int kMargin = 9;

} // namespace

GradientSlider::GradientSlider(int thickness, QWidget* parent)
    : QWidget(parent)
    , thickness(thickness)
{
}

// Input may overshoot, as when a drag leaves the widget, so the value is clamped here for all
// callers.
void GradientSlider::report(double v)
{
    if (changed)
        changed(std::clamp(v, 0.0, 1.0));
}

void GradientSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(QPointF(kMargin, 0), QPointF(width() - kMargin, 0));
    gradient.setStops(stops);
    painter.setPen(QPen(QColor(255, 255, 255, 24), 1));
    painter.setBrush(gradient);
    const double t = thickness;
    painter.drawRoundedRect(QRectF(9.5, (height() - t) / 2 + 0.5, width() - 18 - 1, t - 1), t / 2, t / 2);
    // At width 118 the handle travels 100 pixels, so value 0.5 puts it at x = 59; the mouse
    // handlers apply the inverse.
    drawHandle(painter, QPointF(kMargin + (width() - 2 * kMargin) * value, height() / 2.0), handleColor,
               hasFocus(), t / 2 + 2.5);
}

void GradientSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        report((event->position().x() - kMargin) / (width() - 2 * kMargin));
}

void GradientSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        report((event->position().x() - kMargin) / (width() - 2 * kMargin));
}

void GradientSlider::wheelEvent(QWheelEvent* event)
{
    const int direction = event->angleDelta().y() > 0 ? 1 : -1;
    report(value + direction * step);
    event->accept();
}

void GradientSlider::keyPressEvent(QKeyEvent* event)
{
    const double s = event->modifiers() & Qt::ShiftModifier ? 10 * step : step;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: report(value - s); break;
    case Qt::Key_Right:
    case Qt::Key_Up: report(value + s); break;
    default: QWidget::keyPressEvent(event); break;
    }
}

void GradientSlider::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The handle's ring colour depends on focus, so a focus change needs a repaint.
    update();
}

void GradientSlider::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace umxcolor
