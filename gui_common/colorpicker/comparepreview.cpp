/*
 * Paints two colours side by side with captions above and hex codes below, and turns a left click
 * on the first half into a restoreClicked call. The owner fills in before and after and then asks
 * for a repaint. Mouse moves maintain the hover flag, which the paint code reads to show an undo
 * arrow over the first half.
 */
#include "comparepreview.h"

#include "colorpainting.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace umxcolor {

namespace {

QString code(const QColor& c)
{
    return c.name(QColor::HexRgb).toUpper();
}

} // namespace

ComparePreview::ComparePreview(QWidget* parent)
    : QWidget(parent)
{
}

// Painting, hovering and clicking share this rectangle, so the visible half and the active half
// stay the same. At width 201 it spans x from 0.5 to 100.5, and the half-pixel offset puts the
// one-pixel outline on whole pixels.
QRectF ComparePreview::beforeHalf() const
{
    return QRectF(0.5, 22.5, (width() - 1) / 2.0, 52);
}

void ComparePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = (width() - 1) / 2.0;
    const QRectF strip(0.5, 22.5, width() - 1, 52);
    const QRectF first = beforeHalf();
    const QRectF second(0.5 + half, 22.5, half, 52);

    QFont caption(theme::uiFontFamily());
    caption.setPointSizeF(7.5);
    caption.setWeight(QFont::DemiBold);
    painter.setFont(caption);
    painter.setPen(kMutedText);
    painter.drawText(QRectF(strip.x() + 2, 0, half, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     umxi18n::tr("БЫЛО", "BEFORE"));
    painter.drawText(QRectF(strip.x() + half + 2, 0, half - 4, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     umxi18n::tr("СТАЛО", "AFTER"));

    // The clip rounds the outer corners of both halves while their shared edge stays straight.
    QPainterPath clip;
    clip.addRoundedRect(strip, 12, 12);
    painter.setClipPath(clip);
    painter.fillRect(first, before);
    painter.fillRect(second, after);
    // The arrow is left out when both colours have the same RGB, since going back would change
    // nothing.
    if (hover && before.rgb() != after.rgb()) {
        painter.fillRect(first, QColor(0, 0, 0, 70));
        const QPointF c = first.center();
        QPen pen(Qt::white, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // starts at 40 degrees and sweeps 270, leaving a gap for the arrow head.
        painter.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), 40 * 16, 270 * 16);
        QPainterPath arrow(QPointF(c.x() + 7.6, c.y() - 7.2));
        arrow.lineTo(c.x() + 6.4, c.y() - 1.6);
        arrow.lineTo(c.x() + 1.2, c.y() - 3.6);
        painter.drawPath(arrow);
    }
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
    painter.drawRoundedRect(strip, 12, 12);

    QFont mono(theme::monoFontFamily());
    mono.setPointSizeF(8.5);
    painter.setFont(mono);
    painter.setPen(kDimText);
    painter.drawText(QRectF(strip.x() + 2, 78.5, half - 4, 20), Qt::AlignLeft | Qt::AlignVCenter, code(before));
    painter.setPen(kText);
    painter.drawText(QRectF(strip.x() + half + 2, 78.5, half - 4, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     code(after));
}

void ComparePreview::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = beforeHalf().contains(event->position());
    // Cursor, tooltip and repaint are touched only when the pointer crosses the edge of the half,
    // not on each move.
    if (inside == hover)
        return;
    hover = inside;
    if (inside)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
    setToolTip(inside ? QStringLiteral("Вернуть исходный цвет") : QString());
    update();
}

void ComparePreview::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving the widget brings no further move event, so the hover state has to be dropped here.
    hover = false;
    unsetCursor();
    update();
}

void ComparePreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && beforeHalf().contains(event->position()) && restoreClicked)
        restoreClicked();
}

} // namespace umxcolor
