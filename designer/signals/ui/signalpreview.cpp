/*
 * Shows what a port feeds into a run, as a waveform above its spectrum. setPort copies the port
 * and project, replaces an unusable run time or an empty frequency list, and lets recompute fill
 * the samples, the spectrum and their peaks. Painting only reads these results, so a repaint or
 * resize samples nothing again. Both peaks are kept above zero because the painting code divides
 * by them, and the top frequency picked in recompute scales the spectrum's bins as well as its
 * axis.
 */
#include "signalpreview.h"

#include "language.h"
#include "signalplotcolours.h"
#include "waveform.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Used both to fill the bins and to place them across the pane, so the two stay in step.
constexpr int kSpectrumBins = 256;
constexpr double kCaptionHeight = 14;

// Power of two for n points, 4096 at least and 65536 at most.
int sampleCount(double n)
{
    // Doubles until n fits: 5000 gives 8192. A larger need than 65536 is cut, and the run is then
    // sampled more coarsely than asked.
    for (int count = 4096; count < 65536; count *= 2) {
        if (n <= count)
            return count;
    }
    return 65536;
}

// In-place forward radix-2 transform, unnormalised; the size is a power of two.
void transform(std::vector<double> &re, std::vector<double> &im)
{
    const std::size_t m = re.size();
    // Puts the input in bit-reversed order, as the in-place passes below require. j counts up from
    // the top bit while i counts from the bottom: for m = 8, i = 1, 2, 3 gives j = 4, 2, 6.
    for (std::size_t i = 1, j = 0; i < m; ++i) {
        std::size_t bit = m >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair is met twice, so it is swapped on one meeting only; a second swap would undo
        // the first.
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    // Each pass joins neighbouring transforms of half the length into one of len, until a single
    // one covers the whole array.
    for (std::size_t len = 2; len <= m; len <<= 1) {
        const double angle = -2 * kPi / static_cast<double>(len);
        const double stepRe = std::cos(angle);
        const double stepIm = std::sin(angle);
        const std::size_t halfLen = len / 2;
        for (std::size_t block = 0; block < m; block += len) {
            double wRe = 1.0;
            double wIm = 0.0;
            for (std::size_t k = 0; k < halfLen; ++k) {
                const std::size_t a = block + k;
                const std::size_t b = a + halfLen;
                const double vRe = re[b] * wRe - im[b] * wIm;
                const double vIm = re[b] * wIm + im[b] * wRe;
                re[b] = re[a] - vRe;
                im[b] = im[a] - vIm;
                re[a] += vRe;
                im[a] += vIm;
                // The factor is turned by one step instead of calling cos and sin for each k. The
                // new real part waits in a temporary, because the imaginary part still needs the
                // old one.
                const double nextRe = wRe * stepRe - wIm * stepIm;
                wIm = wRe * stepIm + wIm * stepRe;
                wRe = nextRe;
            }
        }
    }
}

double peakOf(const QList<double> &values)
{
    double peak = 0.0;
    for (double v : values)
        peak = std::max(peak, std::fabs(v));
    // Silence gives 1, so callers can divide by the result and get zeros.
    return peak > 1e-12 ? peak : 1.0;
}

void drawCaptions(QPainter &painter, const QRectF &pane, const QString &left, const QString &right)
{
    painter.setPen(signalplot::muted());
    const QRectF strip(pane.x() + 2, pane.y(), pane.width() - 4, kCaptionHeight);
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(strip, Qt::AlignRight | Qt::AlignVCenter, right);
}

QRectF plotArea(const QRectF &pane)
{
    return QRectF(pane.x(), pane.y() + kCaptionHeight, pane.width(), pane.height() - kCaptionHeight);
}

} // namespace

SignalPreview::SignalPreview(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(150);
}

QSize SignalPreview::minimumSizeHint() const
{
    return QSize(260, 150);
}

void SignalPreview::setPort(const tpl::Port &port, const tpl::Project &project)
{
    m_port = port;
    m_project = project;
    // The negated test also catches NaN. A run time of zero would make the sample step zero and
    // break the time axis.
    if (!(m_project.runTime > 0))
        m_project.runTime = 1.0;
    if (m_project.frequencies.isEmpty())
        m_project.frequencies = {4.0};
    // Comes after the two repairs above, since it uses both the run time and the carrier.
    recompute();
    update();
}

double SignalPreview::runTime() const
{
    return m_project.runTime;
}

double SignalPreview::carrier() const
{
    return m_project.frequencies.isEmpty() ? 0.0 : m_project.frequencies.first();
}

double SignalPreview::kernelPulseValue(double t) const
{
    const auto [ts, te] = m_port.signalStart(runTime());
    if (t < ts || t > te)
        return 0.0;
    double a = m_port.amp;
    const double d = m_port.pulseDuration;
    // The Gaussian envelope falls to exp(-1), about 0.37 of the amplitude, one pulseDuration from
    // the centre. Without a positive duration the plain sine remains.
    if (m_port.pulse == 1 && d > 0) {
        const double u = (t - m_port.pulseCentre) / d;
        a *= std::exp(-u * u);
    }
    // The phase counts from t = 0 and not from the window's start, so moving the window cuts the
    // same sine at another place.
    return a * std::sin(2 * kPi * carrier() * t + m_port.phase);
}

void SignalPreview::recompute()
{
    m_samples.clear();
    m_spectrum.clear();
    m_samplePeak = 1.0;
    m_spectrumPeak = 1.0;
    // A passive port leaves both lists empty and both peaks at 1.
    if (!m_port.active)
        return;

    const bool fromFile = m_port.signalSource == 1;
    const tpl::Formula formula = fromFile ? tpl::signalFormula(m_port.signal) : tpl::Formula();
    const double T = runTime();
    const double f0 = carrier();
    const auto [ts, te] = m_port.signalStart(T);
    const tpl::SignalBand band = fromFile ? tpl::signalBand(m_port.signal) : tpl::SignalBand();

    double interest = 2 * f0;
    if (band.valid)
        interest = std::max(interest, 1.3 * band.high);
    // Four samples per period of the highest frequency of interest. A 4 GHz carrier over 10 ns
    // asks for 8 * 10 * 4 = 320 and gets the minimum of 4096.
    const int count = sampleCount(interest * T * 4);

    m_samples.resize(count);
    // Divides by count - 1 so that the last sample falls on the end of the run.
    const double dt = T / (count - 1);
    for (int i = 0; i < count; ++i) {
        const double t = i * dt;
        // The port's window applies to both sources; a signal file's waveform is cut by it too.
        if (t < ts || t > te)
            m_samples[i] = 0.0;
        else
            m_samples[i] = fromFile ? m_port.signal.valueAt(&formula, t) : kernelPulseValue(t);
    }
    m_samplePeak = peakOf(m_samples);

    double top = 2 * f0;
    if (band.valid && band.high > 0)
        top = std::max(top, 1.3 * band.high);
    // Sampling at dt holds nothing above half the sampling rate, so the axis ends there at the
    // latest.
    top = std::min(0.5 / dt, top);
    if (!(top > 0))
        top = 1.0;
    m_topFrequency = top;

    // Zero padding to twice the length interpolates the spectrum.
    const std::size_t m = 2 * static_cast<std::size_t>(count);
    std::vector<double> re(m, 0.0);
    std::vector<double> im(m, 0.0);
    std::copy(m_samples.cbegin(), m_samples.cend(), re.begin());
    transform(re, im);

    const double df = 1.0 / (static_cast<double>(m) * dt);
    m_spectrum.fill(0.0, kSpectrumBins);
    // Starts at 1 to leave out the constant component. Stopping at count, half the transform's
    // length, is enough because the upper half mirrors the lower for real input.
    for (int i = 1; i < count; ++i) {
        const double f = i * df;
        if (f >= top)
            break;
        const double magnitude = std::hypot(re[i], im[i]);
        // With top = 8 GHz, f = 4 GHz falls into bin 128. The min guards against rounding that
        // would reach bin 256.
        const int bin = std::min(kSpectrumBins - 1, static_cast<int>(std::floor(f / top * kSpectrumBins)));
        // The bin keeps its largest magnitude, so a narrow line does not lose height to quiet
        // neighbours.
        m_spectrum[bin] = std::max(m_spectrum[bin], magnitude);
    }
    m_spectrumPeak = peakOf(m_spectrum);
}

void SignalPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(1, 1, width() - 2, height() - 2);
    painter.setPen(QPen(signalplot::frame(), 1));
    painter.setBrush(signalplot::background());
    painter.drawRoundedRect(frame, 10, 10);

    if (!m_port.active) {
        painter.setPen(signalplot::muted());
        painter.drawText(frame, Qt::AlignCenter,
                         ::tr("порт пассивный — не возбуждается", "passive port — not excited"));
        return;
    }

    const QRectF inner = frame.adjusted(8, 8, -8, -8);
    // The margins take 18 pixels, so a widget lower than 108 shows the waveform alone.
    if (inner.height() < 90) {
        paintWaveform(painter, inner);
        return;
    }
    // At the minimum height of 150 the inner height is 132: the waveform gets 126 * 0.62 = 78
    // pixels, and the spectrum 48 below a gap of 6.
    const double waveHeight = (inner.height() - 6) * 0.62;
    paintWaveform(painter, QRectF(inner.left(), inner.top(), inner.width(), waveHeight));
    paintSpectrum(painter, QRectF(inner.left(), inner.top() + waveHeight + 6, inner.width(),
                                  inner.height() - waveHeight - 6));
}

void SignalPreview::paintWaveform(QPainter &painter, const QRectF &pane) const
{
    const double T = runTime();
    drawCaptions(painter, pane,
                 ::tr("a(t), пик %1", "a(t), peak %1").arg(QString::number(m_samplePeak, 'g', 3)),
                 ::tr("%1 нс", "%1 ns").arg(QString::number(T, 'g', 4)));

    const QRectF plot = plotArea(pane);
    const double x = plot.x();
    const double W = plot.width();
    const double mid = plot.top() + plot.height() / 2;
    const double half = plot.height() / 2;

    painter.setPen(QPen(signalplot::frame(), 1, Qt::DashLine));
    painter.drawLine(QPointF(x, mid), QPointF(x + W, mid));

    const auto [ts, te] = m_port.signalStart(T);
    if (ts > 0 || te < T) {
        // A window reaching outside the run is marked only where it is seen.
        painter.save();
        painter.setClipRect(plot);
        painter.setPen(QPen(signalplot::window(), 1, Qt::DotLine));
        if (ts > 0) {
            const double xs = x + ts * W / T;
            painter.drawLine(QPointF(xs, plot.top()), QPointF(xs, plot.bottom()));
        }
        if (te < T) {
            const double xe = x + te * W / T;
            painter.drawLine(QPointF(xe, plot.top()), QPointF(xe, plot.bottom()));
            // Only the part of the run after the window is shaded; the part before it gets just
            // the dotted line.
            painter.fillRect(QRectF(xe, plot.top(), x + W - xe, plot.height()), signalplot::window(18));
        }
        painter.restore();
    }

    const int count = static_cast<int>(m_samples.size());
    if (count == 0)
        return;
    painter.setPen(QPen(signalplot::curve(), 1.2));
    painter.setBrush(Qt::NoBrush);
    // Maps a value to a pixel, with the peak one pixel inside the plot for the pen's width.
    const auto y = [&](double v) { return mid - v / m_samplePeak * (half - 1); };
    const int n = std::max(1, static_cast<int>(W));
    if (count > 2 * n) {
        // More than two samples per pixel column: one min-max line per column.
        QList<QLineF> columns;
        columns.reserve(n);
        for (int i = 0; i < n; ++i) {
            // A column starts where the one before it ended, so no sample is lost: 4096 samples
            // over 240 columns put 0 to 16 in the first, and the second starts at 17. A spike of
            // one sample therefore still shows.
            const int i0 = static_cast<int>(static_cast<long long>(i) * count / n);
            const int i1 = std::min(count, std::max(i0 + 1, static_cast<int>(static_cast<long long>(i + 1) * count / n)));
            const auto [lo, hi] = std::minmax_element(m_samples.cbegin() + i0, m_samples.cbegin() + i1);
            columns.append(QLineF(x + i + 0.5, y(*hi), x + i + 0.5, y(*lo)));
        }
        painter.drawLines(columns);
    } else {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            const QPointF p(x + i * W / std::max(1, count - 1), y(m_samples[i]));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.drawPath(path);
    }
}

void SignalPreview::paintSpectrum(QPainter &painter, const QRectF &pane) const
{
    const double top = m_topFrequency;
    drawCaptions(painter, pane, ::tr("спектр", "spectrum"),
                 ::tr("%1 ГГц", "%1 GHz").arg(QString::number(top, 'g', 3)));

    const QRectF plot = plotArea(pane);
    const double x = plot.x();
    const double W = plot.width();
    const double H = plot.height();
    const double bottom = plot.top() + H;
    const auto fx = [&](double f) { return x + f * W / top; };
    const auto mark = [&](double f) { painter.drawLine(QPointF(fx(f), plot.top()), QPointF(fx(f), bottom)); };

    const double aperture = m_port.apertureTo - m_port.apertureFrom;
    if (aperture > 0 && m_port.waveType == 0) {
        const tpl::ModeBand modes = tpl::singleModeBand(aperture, m_project.portEps(m_port));
        // Limits the band to the visible axis. A band wholly above top shrinks to zero width at
        // the right edge.
        const double from = fx(std::min(top, modes.low));
        painter.fillRect(QRectF(from, plot.top(), fx(std::min(top, modes.high)) - from, H),
                         signalplot::band(22));
        painter.setPen(QPen(signalplot::muted(), 1, Qt::DotLine));
        if (top > modes.low)
            mark(modes.low);
        if (top > modes.high)
            mark(modes.high);
    }

    const double f0 = carrier();
    // The sampling limit in recompute can bring top down to the carrier or below it, and then
    // there is no place for the mark.
    if (f0 > 0 && top > f0) {
        painter.setPen(QPen(signalplot::curve(), 1, Qt::DashLine));
        mark(f0);
    }

    QPainterPath shape;
    // The outline starts and ends on the base line so that the fill lies under the curve. Each bin
    // is drawn at its centre, hence the added half.
    shape.moveTo(x, bottom);
    for (int i = 0; i < m_spectrum.size(); ++i)
        shape.lineTo(x + (i + 0.5) * W / kSpectrumBins, bottom - m_spectrum[i] / m_spectrumPeak * (H - 2));
    shape.lineTo(x + W, bottom);
    shape.closeSubpath();
    painter.setPen(QPen(signalplot::curve(), 1));
    painter.setBrush(signalplot::curve(60));
    painter.drawPath(shape);
}
