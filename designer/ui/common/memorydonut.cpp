/*
 * Draws memory use as a ring with a legend beside it. setData stores the figures and schedules a
 * repaint; paintEvent hands them to the static layoutFor, which turns bytes into sweeps, colours
 * and legend rows without touching the widget, and then paints the result. The sweeps are positive
 * and follow one another in the order system, kernel, pattern; paintEvent negates them, because Qt
 * counts angles counter-clockwise.
 */
#include "memorydonut.h"

#include "language.h"
#include "memoryestimate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Degrees. A tiny non-zero share is widened to this so it can still be seen, unless less of the
// ring is left.
constexpr double kMinSweep = 1.5;

QColor freeColour() { return QColor(0x5f, 0xb4, 0xff, 45); }
QColor systemColour() { return QColor(0x5f, 0xb4, 0xff); }
QColor kernelColour() { return QColor(0x34, 0xe3, 0xc4); }
QColor patternColour() { return QColor(0xb4, 0x8c, 0xff); }
QColor shortageColour() { return QColor(0xff, 0x6b, 0x6b); }
QColor textColour() { return QColor(0xe7, 0xee, 0xf7); }
QColor smallTextColour() { return QColor(0x6c, 0x7d, 0x97); }

QString patternLabel(const MemoryDonut::Data &d)
{
    QStringList parts;
    // A single frequency is left out: three give "Pattern: 3 freq., border only", one gives
    // "Pattern: border only".
    if (d.frequencies > 1)
        parts << ::tr("%1 част.", "%1 freq.").arg(d.frequencies);
    parts << (d.borderOnly ? ::tr("по краю", "border only") : ::tr("вся область", "whole domain"));
    return ::tr("ДН", "Pattern") + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

} // namespace

MemoryDonut::MemoryDonut(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("memoryDonut"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MemoryDonut::setData(const Data &data)
{
    data_ = data;
    update();
}

QSize MemoryDonut::sizeHint() const
{
    return QSize(520, 176);
}

QSize MemoryDonut::minimumSizeHint() const
{
    return QSize(360, 176);
}

int MemoryDonut::ringDiameter(int height)
{
    // The hinted height of 176 gives exactly the cap of 164. The 12 pixels held back are split
    // above and below the ring, where the shortage arc runs.
    return qMin(height - 12, 164);
}

MemoryDonut::Layout MemoryDonut::layoutFor(const Data &d)
{
    Layout l;
    // Bytes per degree. With a known total the full circle is the machine's memory; otherwise it
    // is the run's own need, taken as at least one byte so that nothing is divided by zero.
    double scale;
    if (d.known) {
        scale = d.total / 360.0;
    } else {
        const double need = d.kernel + d.pattern;
        scale = need < 1.0 ? 1.0 / 360.0 : need / 360.0;
    }
    // Unlike the need above, this one includes the system's share. Example with a total of 16 GB,
    // system 4, kernel 8 and pattern 6: the sweeps are 90, 180 and 135 degrees, the last cut to
    // the 90 left; the need of 18 is 2 over, a shortage sweep of 45.
    const double need = d.system + d.kernel + d.pattern;
    if (d.known) {
        if (d.system > 0.0)
            l.systemSweep = qBound(kMinSweep, d.system / scale, 360.0);
        const double left = 360.0 - l.systemSweep;
        if (d.kernel > 0.0 && left > 0.0)
            l.kernelSweep = qMin(qMax(d.kernel / scale, kMinSweep), left);
        l.shortOfMemory = d.total < need;
    } else if (d.kernel > 0.0) {
        l.kernelSweep = qBound(kMinSweep, d.kernel / scale, 360.0);
    }
    l.kernelColour = l.shortOfMemory ? shortageColour() : kernelColour();
    l.patternColour = l.shortOfMemory ? shortageColour() : patternColour();
    const double left = 360.0 - l.systemSweep - l.kernelSweep;
    if (d.patternOn && d.pattern > 0.0 && left > 0.0)
        l.patternSweep = qMin(qMax(d.pattern / scale, kMinSweep), left);
    if (l.shortOfMemory)
        l.shortageSweep = qMin((need - d.total) / scale, 360.0);
    l.centreText = d.known ? tpl::formatByteSize(d.total) : QStringLiteral("?");

    if (d.known)
        l.legend.append({::tr("Занято системой", "Used by system"), d.system, systemColour(), Swatch::Plain});
    l.legend.append({::tr("Расчёт: сетка ядра", "Run: kernel grid"), d.kernel, l.kernelColour, Swatch::Segment});
    if (d.patternOn)
        l.legend.append({patternLabel(d), d.pattern, l.patternColour, Swatch::Segment});
    if (d.known) {
        // An exact fit gives a free row of zero; a shortfall is listed as a positive amount.
        const double rest = d.total - d.system - (d.kernel + d.pattern);
        if (rest >= 0.0)
            l.legend.append({::tr("Останется свободно", "Will remain free"), rest, freeColour(), Swatch::Plain});
        else
            l.legend.append({::tr("Не хватит", "Not enough"), -rest, shortageColour(), Swatch::Plain});
    }
    return l;
}

QPainterPath ringSegment(const QRectF &square, double thickness, double startAngle, double sweep)
{
    // The outer arc runs along the sweep and the inner one back against it; arcTo adds the first
    // straight edge between them and closeSubpath the second. A negative sweep goes clockwise:
    // start 90 with sweep -90 covers 12 to 3 o'clock.
    const QRectF inner = square.adjusted(thickness, thickness, -thickness, -thickness);
    QPainterPath path;
    path.arcMoveTo(square, startAngle);
    path.arcTo(square, startAngle, sweep);
    path.arcTo(inner, startAngle + sweep, -sweep);
    path.closeSubpath();
    return path;
}

void paintSegment(QPainter &painter, const QPainterPath &path, const QColor &colour)
{
    // Three layers, in this order: a translucent fill, the hatch at double scale, then the outline
    // on top. The painter's own pen and brush are not changed.
    QColor fill = colour;
    fill.setAlpha(70);
    painter.fillPath(path, fill);
    QBrush hatch(colour, Qt::BDiagPattern);
    hatch.setTransform(QTransform::fromScale(2.0, 2.0));
    painter.fillPath(path, hatch);
    painter.strokePath(path, QPen(colour, 1.2));
}

void MemoryDonut::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Layout l = layoutFor(data_);

    const double D = ringDiameter(height());
    const double t = 0.17 * D;
    const QRectF square(8.0, (height() - D) / 2.0, D, D);

    // The whole ring is first painted as free, so whatever the segments below leave uncovered
    // reads as free memory.
    p.fillPath(ringSegment(square, t, 90.0, -360.0), freeColour());
    // 90 is 12 o'clock for Qt. Each segment lowers the start by its sweep, so the next begins
    // where it ended.
    double start = 90.0;
    if (l.systemSweep > 0.0) {
        p.fillPath(ringSegment(square, t, start, -l.systemSweep), systemColour());
        start -= l.systemSweep;
    }
    if (l.kernelSweep > 0.0) {
        paintSegment(p, ringSegment(square, t, start, -l.kernelSweep), l.kernelColour);
        start -= l.kernelSweep;
    }
    if (l.patternSweep > 0.0)
        paintSegment(p, ringSegment(square, t, start, -l.patternSweep), l.patternColour);
    if (l.shortageSweep > 0.0) {
        QPen pen(shortageColour(), 3.0);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawArc takes whole sixteenths of a degree: a shortage of 45 becomes -720. The arc lies
        // outside the ring and starts again from 12 o'clock.
        p.drawArc(square.adjusted(-5, -5, 5, 5), 90 * 16, qRound(-l.shortageSweep * 16));
    }

    const QRectF inner = square.adjusted(t, t, -t, -t);
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.35);
    big.setWeight(QFont::Bold);
    p.setFont(big);
    p.setPen(textColour());
    // The two centred texts are kept apart by their rectangles: this one's middle is at 41% of the
    // inner height, the caption's at 65%.
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), inner.height() * 0.82),
               Qt::AlignCenter, l.centreText);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    p.setFont(small);
    p.setPen(smallTextColour());
    p.drawText(inner.adjusted(0, inner.height() * 0.30, 0, 0), Qt::AlignCenter,
               ::tr("ОЗУ этого ПК", "RAM of this PC"));

    // Back to the widget's font before the legend, because the metrics below measure that font;
    // the small one would not match the computed widths.
    p.setFont(font());
    const QFontMetricsF fm(font());
    const double x0 = 8.0 + D + 22.0;
    double baseline = square.top() + 10.0;
    for (const LegendRow &row : l.legend) {
        const QRectF swatch(x0, baseline - fm.ascent() + 1.0, 14.0, 14.0);
        if (row.swatch == Swatch::Segment) {
            QPainterPath path;
            path.addRoundedRect(swatch, 2.0, 2.0);
            paintSegment(p, path, row.colour);
        } else {
            p.fillRect(swatch, row.colour);
            // The outline keeps the nearly transparent free swatch visible; the half-pixel inset
            // puts the line on pixel centres.
            p.setPen(QPen(systemColour(), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        const QString value = tpl::formatByteSize(row.value);
        const double valueWidth = fm.horizontalAdvance(value);
        const double valueRight = width() - 8.0;
        const double labelLeft = x0 + 24.0;
        // The value is right-aligned and the label gets what is left before it, less a gap of 12,
        // and is elided to fit.
        const double room = qMax(20.0, valueRight - valueWidth - 12.0 - labelLeft);
        p.setPen(textColour());
        p.drawText(QPointF(labelLeft, baseline), fm.elidedText(row.label, Qt::ElideRight, room));
        p.drawText(QPointF(valueRight - valueWidth, baseline), value);
        baseline += 1.55 * fm.height();
    }
}
