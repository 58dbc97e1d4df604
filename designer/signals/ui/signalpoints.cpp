/*
 * Samples a waveform into table points, and reads a waveform back from the marked line at the head
 * of a file's text. The row count follows the top of the signal's band, within fixed limits.
 */
#include "signalpoints.h"

#include "filemakerwidgets.h"
#include "language.h"
#include "sigfile.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

WaveformTable waveformTable(const tpl::Signal &s)
{
    WaveformTable out;
    const auto [start, end] = s.timeSpan();
    const tpl::Formula formula = tpl::signalFormula(s);
    const double t0 = start > 0 ? start : 0.0;
    // Keeps the span positive when the waveform has no length or ends before zero.
    const double t1 = std::max(end, t0 + 1e-6);
    const tpl::SignalBand band = tpl::signalBand(s);
    const double fmax = band.valid ? std::max(band.low, band.high) : 0.0;
    int n = kMinWaveformRows;
    out.rowsNeeded = kMinWaveformRows;
    if (fmax > 0) {
        // A top of 4 GHz over 3 ns needs 20 * 4 * 3 = 240 rows; 400 are taken, while rowsNeeded
        // stays 240.
        out.rowsNeeded = std::ceil(20 * fmax * (t1 - t0));
        // Clamped as a double, so a huge need cannot overflow the int.
        n = int(std::clamp(out.rowsNeeded, double(kMinWaveformRows), double(kMaxWaveformRows)));
    }
    out.points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = i * (t1 - t0) / n + t0;
        out.points.append(QPointF(std::round(t * 1e6) / 1e6, s.valueAt(&formula, t)));
    }
    return out;
}

bool findSigServiceLine(const QString &text, tpl::Signal *out)
{
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Tested before comments are skipped, because the marked line may itself begin with ! or
        // #.
        if (line.contains(u"@UXDR-SIG") && tpl::parseSigServiceLine(line.toString(), out))
            return true;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'!') || trimmed.startsWith(u'#'))
            continue;
        return false;
    }
    return false;
}

QString skippedLinesText(const QList<int> &lines)
{
    return ::tr("Строки, где не два числа, пропущены (%1): %2.",
                "Lines that are not two numbers were skipped (%1): %2.")
        .arg(QString::number(lines.size()), filemaker::numberList(lines));
}
