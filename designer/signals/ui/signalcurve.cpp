/*
 * Draws a signal as a line scaled to its own largest magnitude, so a picture shows shape and not
 * amplitude. drawSignalCurve samples the signal's time span, finds the peak, then strokes the
 * path; signalThumbnail paints a card on a transparent pixmap and has the curve drawn inside it.
 */
#include "signalcurve.h"

#include "signalplotcolours.h"
#include "waveform.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace tpl {

void drawSignalCurve(QPainter &painter, const QRectF &rect, const Signal &signal)
{
    const auto [t0, t1] = signal.timeSpan();
    // Parsed once here, because valueAt runs at least 401 times below.
    const Formula formula = signalFormula(signal);
    const double span = t1 - t0;
    // Narrow tiles still sample finely enough to show every wiggle.
    const int n = std::max(400, 4 * static_cast<int>(rect.width()));

    QList<double> values(n + 1);
    double peak = 0.0;
    for (int i = 0; i <= n; ++i) {
        values[i] = signal.valueAt(&formula, t0 + i * span / n);
        peak = std::max(peak, std::fabs(values[i]));
    }
    // A silent signal would divide by zero below; with 1 it becomes a flat line at mid height.
    if (!(peak > 1e-12))
        peak = 1.0;

    const double mid = rect.y() + rect.height() / 2;
    // One pixel short of the edge, leaving room for the pen at the peak.
    const double half = rect.height() / 2 - 1;
    QPainterPath path;
    for (int i = 0; i <= n; ++i) {
        const QPointF p(rect.x() + i * rect.width() / n, mid - half * values[i] / peak);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.setPen(QPen(signalplot::curve(), 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

QPixmap signalThumbnail(const Signal &signal, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    painter.setPen(QPen(signalplot::frame(), 1));
    painter.setBrush(signalplot::background());
    painter.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    drawSignalCurve(painter, QRectF(5, 5, w - 10, h - 10), signal);
    return pixmap;
}

} // namespace tpl
