/*
 * Holds the built-in waveforms: their texts, their parameters, the time and band they cover and
 * their value at a given moment. Nearly everything branches on Signal::kind. timeSpan is the base
 * for the rest, as valueAt gives zero outside it and the peak scan and summary use it too. For a
 * custom formula the caller parses once with signalFormula and passes the result to valueAt for
 * each sample; the other kinds ignore it. Times are in ns and frequencies in GHz, so their product
 * is a number of cycles.
 */
#include "waveform.h"

#include "language.h"
#include "pluralform.h"
#include "tplnumbers.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tpl {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Keeps the divisions by the width finite when it is zero or negative.
constexpr double kMinWidth = 1e-9;      // ns; narrower pulses are taken as this
// The largest value of 2x * exp(-x * x), reached at x = 1/sqrt(2). Dividing by it makes the
// monocycle peak at the amplitude.
constexpr double kMonocyclePeak = 0.8577638849607068; // sqrt(2) * exp(-1/2)
constexpr int kPeakScanIntervals = 40000;

// These numbers index kKindTexts and kTraits and are also the kinds the gallery counts through. A
// new kind goes just before KindCount with a row in both tables; placed earlier, it would shift
// the meaning of the numbers after it.
enum Kind {
    ToneComb, Chirp, SineBurst, RfPulse, VideoPulse, Monocycle, Trapezoid,
    Sawtooth, Triangle, SquareWave, CustomFormula, CustomTable, KindCount
};

struct KindTexts
{
    const char *nameRu;
    const char *nameEn;
    const char *descriptionRu;
    const char *descriptionEn;
};

const KindTexts kKindTexts[KindCount] = {
    {"Гребёнка тонов", "Tone comb",
     "Все частоты полосы сразу, за ОДИН проход вместо свипа. Список тонов уходит в файл "
     "строкой #FREQ, и постобработка берёт их точными.",
     "All frequencies of the band at once, in ONE run instead of a sweep. The tone list goes "
     "into the file as the #FREQ line, and post-processing takes the tones exactly."},
    {"ЛЧМ (чирп)", "LFM (chirp)",
     "Несущая плавно едет от нижней частоты к верхней. Спектр гладкий, полосу постобработка "
     "находит сама.",
     "The carrier glides smoothly from the lower frequency to the upper one. The spectrum is "
     "smooth; post-processing finds the band by itself."},
    {"Посылка синуса", "Sine burst",
     "Несколько периодов синуса. Один период — «моноимпульс»: самый короткий широкополосный "
     "сигнал с несущей.",
     "Several periods of a sine. One period is a \"monopulse\": the shortest wideband signal "
     "with a carrier."},
    {"Радиоимпульс", "RF pulse",
     "Несущая под гауссовой огибающей. Гладкие края, спектр — колокол вокруг несущей.",
     "A carrier under a Gaussian envelope. Smooth edges; the spectrum is a bell around the "
     "carrier."},
    {"Видеоимпульс", "Video pulse",
     "Гауссова шапка без несущей. Спектр от нуля: годится, чтобы посмотреть отклик во "
     "времени, а не на частоте.",
     "A Gaussian bump without a carrier. The spectrum starts at zero: suitable for looking at "
     "the response in time rather than in frequency."},
    {"Моноцикл", "Monocycle",
     "Производная гаусса: нулевое среднее и спектр без постоянной составляющей. Классика "
     "импульсной рефлектометрии.",
     "Derivative of a Gaussian: zero mean and a spectrum without a DC component. A classic of "
     "time-domain reflectometry."},
    {"Трапеция", "Trapezoid",
     "Видеоимпульс с заданными фронтом и спадом. Чем круче фронт, тем шире спектр.",
     "A video pulse with given rise and fall times. The steeper the rise, the wider the "
     "spectrum."},
    {"Пила", "Sawtooth",
     "Пила. Все гармоники частоты повторения сразу, амплитуда падает как 1/n.",
     "Sawtooth. All harmonics of the repetition frequency at once; the amplitude falls as 1/n."},
    {"Треугольник", "Triangle",
     "Треугольник. Только нечётные гармоники, спад как 1/n^2 — спектр уже, чем у пилы.",
     "Triangle. Only odd harmonics, falling as 1/n^2: the spectrum is narrower than that of "
     "the sawtooth."},
    {"Меандр", "Square wave",
     "Меандр. Нечётные гармоники, спад как 1/n; фронты отвесные, так что спектр самый широкий "
     "из периодических.",
     "Square wave. Odd harmonics falling as 1/n; the edges are vertical, so the spectrum is "
     "the widest of the periodic ones."},
    {"Своя формула", "Custom formula",
     "Формула a(t) — любая, какую вздумается. Переменная одна: t в нс. Считаем её мы, в файл "
     "уходят числа.",
     "Formula a(t): any you like. There is one variable: t in ns. We evaluate it, and numbers "
     "go into the file."},
    {"Своя таблица", "Custom table",
     "Готовые точки: две колонки «время, значение». Так вкладывают измеренный или посчитанный "
     "на стороне сигнал.",
     "Ready-made points: two columns \"time, value\". This is how a measured signal or one "
     "computed elsewhere is supplied."},
};

// band, tones, carrier, repetitionRate, periods, duration, tau, edges, formula, table
const SignalTraits kTraits[KindCount] = {
    {true, true, false, false, false, true, false, false, false, false},
    {true, false, false, false, false, true, false, false, false, false},
    {false, false, true, false, true, false, false, false, false, false},
    {false, false, true, false, false, false, true, false, false, false},
    {false, false, false, false, false, false, true, false, false, false},
    {false, false, false, false, false, false, true, false, false, false},
    {false, false, false, false, false, true, false, true, false, false},
    {false, false, false, true, false, true, false, false, false, false},
    {false, false, false, true, false, true, false, false, false, false},
    {false, false, false, true, false, true, false, false, false, false},
    {false, false, false, false, false, true, false, false, true, false},
    {false, false, false, false, false, false, false, false, false, true},
};

// Has to come before indexing either table, since a kind is a plain int and may be out of range.
bool knownKind(int kind)
{
    return kind >= 0 && kind < KindCount;
}

double pulseWidth(const Signal &s)
{
    return s.width < kMinWidth ? kMinWidth : s.width;
}

// Gaussian half-width of the pulse spectrum, GHz.
double gaussianHalfWidth(const Signal &s)
{
    // A bump exp(-(t/w)^2) has the spectrum exp(-(pi*f*w)^2), which is down to about a tenth of
    // its peak where pi*f*w = 1.52. A width of 0.35 ns gives 1.38 GHz.
    return 1.52 / (kPi * pulseWidth(s));
}

int combToneCount(const Signal &s)
{
    // At least two, because the tone spacing divides by the count less one.
    return std::max(s.tones, 2);
}

// Ramps the comb and the chirp up over the first 5 % and cuts them off
// without a ramp at the end.
double startWindow(double u)
{
    if (u <= 0.0 || u > 1.0)
        return 0.0;
    // Half a cosine wave, rising smoothly from 0 to 1: u = 0.025 gives 0.5.
    if (u < 0.05)
        return 0.5 - 0.5 * std::cos(kPi * u / 0.05);
    return 1.0;
}

// Fraction of the duration at a time inside the span. t - start can exceed
// dur by rounding when t is the span's end; that is still the end, not the
// cut-off after it.
double withinSpan(double u)
{
    return u > 1.0 ? 1.0 : u;
}

double tableValue(const QList<QPointF> &table, double t)
{
    // Both end times belong to the table; outside them the signal is silent and not extended.
    if (table.size() < 2 || t < table.first().x() || t > table.last().x())
        return 0.0;
    int lo = 0;
    int hi = int(table.size()) - 1;
    // Needs times in ascending order. The point at lo is never later than t, and the one at hi is
    // later or is the last. In the default table t = 0.6 ends between 0.4 and 0.8 and gives 0.9 -
    // 0.2 * 0.7 / 0.4 = 0.55.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (table.at(mid).x() > t)
            hi = mid;
        else
            lo = mid;
    }
    const QPointF &a = table.at(lo);
    const QPointF &b = table.at(hi);
    const double dt = b.x() - a.x();
    // Reached when the last two points share a time; the earlier one's value is used instead of
    // dividing by zero.
    if (!(dt > 0.0))
        return a.y();
    return a.y() + (t - a.x()) * (b.y() - a.y()) / dt;
}

// Phase 0..1 of tau in the period of the repetition frequency.
double periodicPhase(double tau, double f1)
{
    // f1 has to be above zero; the callers in valueAt check that first.
    const double period = 1.0 / f1;
    // With f1 = 2 the period is 0.5, so tau = 0.6 leaves 0.1 and gives a phase of 0.2. fmod keeps
    // the sign of tau, so a negative remainder is moved up by one below.
    double x = std::fmod(tau, period) / period;
    if (x < 0.0)
        x += 1.0;
    return x;
}

QString g(double value, int digits)
{
    return cFormat(value, 'g', digits);
}

} // namespace

double kernelTimeStep(double delta)
{
    // Proportional to delta; zero, negative or NaN input gives 0.
    return delta > 0.0 ? delta / 423.9705600007665 : 0.0;
}

SignalTraits signalKindTraits(int kind)
{
    return knownKind(kind) ? kTraits[kind] : SignalTraits();
}

Signal defaultSignal(int kind)
{
    Signal s; // the base values are the record's defaults
    s.kind = kind;
    // Each case sets only what differs for its kind. An unknown kind keeps its number and the
    // defaults.
    switch (kind) {
    case ToneComb:
        s.tones = 4;
        s.f1 = 2.0;
        s.f2 = 3.2;
        s.dur = 3.0;
        break;
    case Chirp:
        s.f1 = 0.7;
        s.f2 = 4.0;
        s.dur = 3.0;
        break;
    case SineBurst:
        s.periods = 3;
        s.f1 = 1.5;
        break;
    case RfPulse:
    case VideoPulse:
    case Monocycle:
        s.width = 0.35;
        break;
    case Trapezoid:
        s.dur = 1.2;
        s.rise = 0.4;
        s.fall = 0.4;
        break;
    case Sawtooth:
    case Triangle:
    case SquareWave:
        s.dur = 2.5;
        s.f1 = 1.2;
        break;
    case CustomFormula:
        s.expr = QStringLiteral("exp(-t)*sin(2*3.14159265*2.5*t)");
        s.dur = 3.0;
        break;
    case CustomTable:
        s.table = {{0.0, 0.0}, {0.4, 0.9}, {0.8, 0.2}, {1.2, 0.55},
                   {1.6, -0.7}, {2.0, -0.15}, {2.4, -0.5}, {2.8, 0.0}};
        break;
    default:
        break;
    }
    return s;
}

QString signalKindName(int kind)
{
    if (!knownKind(kind))
        return ::tr("Сигнал", "Signal");
    return ::tr(kKindTexts[kind].nameRu, kKindTexts[kind].nameEn);
}

QString signalKindDescription(int kind)
{
    if (!knownKind(kind))
        return QString();
    return ::tr(kKindTexts[kind].descriptionRu, kKindTexts[kind].descriptionEn);
}

// The first and last time of the signal. Negative lengths count as zero here, so the end does not
// precede the start except in a table whose points are out of order.
std::pair<double, double> Signal::timeSpan() const
{
    switch (kind) {
    case SineBurst: {
        // No period exists for such a frequency, so the burst has no length.
        if (f1 <= 0.0)
            return {start, start};
        const int n = periods < 1 ? 1 : periods;
        // Three periods at 1.5 GHz last 2 ns.
        return {start, start + n * (1.0 / f1)};
    }
    case RfPulse:
    case VideoPulse:
    case Monocycle:
        // The pulse centre lies three widths in, so at both ends the envelope is down to exp(-9),
        // about 0.0001, and the cut does not show. A width of 0.35 ns lasts 2.1 ns.
        return {start, start + 6.0 * pulseWidth(*this)};
    case Trapezoid:
        // Here dur is the flat top alone: a rise of 0.4, a top of 1.2 and a fall of 0.4 last 2 ns.
        return {start, start + std::max(rise, 0.0) + std::max(dur, 0.0) + std::max(fall, 0.0)};
    case CustomTable:
        if (table.size() < 2)
            return {0.0, 0.0};
        // A table carries its own times, so start is not added.
        return {table.first().x(), table.last().x()};
    default:
        return {start, start + std::max(dur, 0.0)};
    }
}

SignalBand signalBand(const Signal &s)
{
    // The two limits may be given in either order.
    const double lo = std::min(s.f1, s.f2);
    const double hi = std::max(s.f1, s.f2);
    SignalBand band;
    switch (s.kind) {
    case ToneComb:
    case Chirp:
        band = {lo, hi, true};
        break;
    case SineBurst: {
        const int n = std::max(s.periods, 1);
        // A burst of n periods lasts n / f1, which puts the first zeros of its spectrum f1 / n
        // away from the carrier. Three periods at 1.5 GHz give 1 to 2 GHz; a single period reaches
        // down to zero.
        band = {std::max(s.f1 - s.f1 / n, 0.0), s.f1 + s.f1 / n, true};
        break;
    }
    case RfPulse: {
        const double h = gaussianHalfWidth(s);
        band = {std::max(s.f1 - h, 0.0), s.f1 + h, true};
        break;
    }
    case VideoPulse:
    case Monocycle:
        band = {0.0, gaussianHalfWidth(s), true};
        break;
    case Trapezoid: {
        // The longer of the two edges sets the band: 0.4 ns gives 1 / (pi * 0.4) = 0.8 GHz. The
        // minimum below keeps this finite when both edges are zero.
        double e = std::max(s.rise, s.fall);
        if (e < kMinWidth)
            e = kMinWidth;
        band = {0.0, 1.0 / (kPi * e), true};
        break;
    }
    case Sawtooth:
    case Triangle:
    case SquareWave:
        // The harmonics have no upper end, so the band is closed at the tenth.
        band = {s.f1, 10.0 * s.f1, true};
        break;
    case CustomTable:
        // Table points alone give no band; it comes from the list of tones, which need not be
        // sorted.
        if (!s.freqTones.isEmpty()) {
            const auto [mn, mx] = std::minmax_element(s.freqTones.begin(), s.freqTones.end());
            band = {*mn, *mx, true};
        }
        break;
    default:
        break;
    }
    return band;
}

double Signal::centreFrequency() const
{
    switch (kind) {
    case ToneComb:
    case Chirp: {
        const SignalBand b = signalBand(*this);
        return (b.low + b.high) / 2;
    }
    case SineBurst:
    case RfPulse:
    case Sawtooth:
    case Triangle:
    case SquareWave:
        return f1;
    case VideoPulse:
    case Monocycle:
    case Trapezoid:
        // These kinds have no carrier and their band starts at zero, so the middle is half the
        // upper limit.
        return signalBand(*this).high / 2;
    case CustomTable: {
        const SignalBand b = signalBand(*this);
        return b.valid ? (b.low + b.high) / 2 : 0.0;
    }
    default:
        return 0.0;
    }
}

QList<double> signalTones(const Signal &s)
{
    QList<double> tones;
    if (s.kind == ToneComb) {
        const double lo = std::min(s.f1, s.f2);
        const double hi = std::max(s.f1, s.f2);
        // Both limits are tones themselves: four tones from 2.0 to 3.2 GHz are 2.0, 2.4, 2.8 and
        // 3.2. valueAt repeats this spacing, and the two must stay alike or the list would name
        // frequencies the signal lacks.
        const int m = combToneCount(s);
        tones.reserve(m);
        for (int i = 0; i < m; ++i)
            tones.append(lo + i * (hi - lo) / (m - 1));
    } else if (s.kind == CustomTable) {
        // Taken as stored, in its own order, and possibly empty.
        tones = s.freqTones;
    }
    return tones;
}

Formula signalFormula(const Signal &s)
{
    // For the other kinds an empty Formula is returned, which valueAt does not look at.
    if (s.kind == CustomFormula)
        return parseFormula(s.expr, 0);
    return Formula();
}

double Signal::valueAt(const Formula *formula, double t) const
{
    const Signal &s = *this;
    // Comes before the amplitude and start are used: table values are taken as they stand, at the
    // table's own times.
    if (s.kind == CustomTable)
        return tableValue(s.table, t);
    if (!knownKind(s.kind))
        return 0.0;
    const auto [begin, end] = s.timeSpan();
    // Both ends are included. After this tau is not negative, on which the branches below rely.
    if (t < begin || t > end)
        return 0.0;
    const double a = s.amp;
    const double tau = t - s.start;
    switch (s.kind) {
    case ToneComb: {
        // A span of zero length still lets t = start through, and the division by dur would then
        // fail.
        if (s.dur <= 0.0)
            return 0.0;
        const double w = startWindow(withinSpan(tau / s.dur));
        // The tones are generated here rather than listed: this runs per sample.
        const double lo = std::min(s.f1, s.f2);
        const double hi = std::max(s.f1, s.f2);
        const int m = combToneCount(s);
        double sum = 0.0;
        for (int i = 0; i < m; ++i)
            sum += std::sin(2 * kPi * (lo + i * (hi - lo) / (m - 1)) * tau);
        // The sum is not divided by the number of tones: four tones can come close to four times
        // the amplitude, which is why peakAmplitude scans this kind.
        return a * sum * w;
    }
    case Chirp: {
        const double lo = std::min(s.f1, s.f2);
        const double hi = std::max(s.f1, s.f2);
        const double d = s.dur < 1e-9 ? 1e-9 : s.dur;
        // The phase is the integral of a frequency growing linearly from lo to hi, hence the
        // division by 2 * d. From 0.7 to 4 GHz over 3 ns, the frequency at 1.5 ns is 2.35 GHz.
        return a * std::sin(2 * kPi * (lo * tau + (hi - lo) * tau * tau / (2 * d)))
                * startWindow(withinSpan(tau / d));
    }
    case SineBurst:
        return a * std::sin(2 * kPi * s.f1 * tau);
    case RfPulse:
    case VideoPulse:
    case Monocycle: {
        const double w = pulseWidth(s);
        // Three widths after the start, the middle of the six that timeSpan gives these kinds.
        const double tc = s.start + 3 * w;
        const double x = (t - tc) / w;
        const double bump = std::exp(-x * x);
        // The carrier's phase is counted from the pulse centre, so the signal crosses zero where
        // the envelope is highest.
        if (s.kind == RfPulse)
            return a * bump * std::sin(2 * kPi * s.f1 * (t - tc));
        if (s.kind == VideoPulse)
            return a * bump;
        // x is negative before the centre, so for a positive amplitude the first lobe goes up and
        // the second down.
        return a * (-2 * x * bump) / kMonocyclePeak;
    }
    case Trapezoid: {
        const double r = std::max(s.rise, 0.0);
        const double d = std::max(s.dur, 0.0);
        // Cannot hold for a zero rise, as tau is not negative, so the division below has a
        // positive r.
        if (tau < r)
            return a * tau / r;
        if (tau < r + d)
            return a;
        // With edges of 0.4 and a top of 1.2, tau = 1.8 is halfway down: 1 - 0.2 / 0.4 = 0.5.
        // Without a fall, the end of the top is already zero.
        return s.fall > 0.0 ? a * (1 - (tau - r - d) / s.fall) : 0.0;
    }
    case Sawtooth:
        if (s.f1 <= 0.0)
            return -a;
        // Climbs from -a to a within a period and then drops back at once.
        return a * (2 * periodicPhase(tau, s.f1) - 1);
    case Triangle: {
        if (s.f1 <= 0.0)
            return 0.0;
        const double x = periodicPhase(tau, s.f1);
        // Starts at zero, reaches a at a quarter of the period and -a at three quarters, then
        // returns to zero. Neighbouring pieces meet at the same value, so there is no jump.
        if (x < 0.25)
            return a * 4 * x;
        if (x < 0.75)
            return a * (2 - 4 * x);
        return a * (4 * x - 4);
    }
    case SquareWave:
        if (s.f1 <= 0.0)
            return a;
        return periodicPhase(tau, s.f1) < 0.5 ? a : -a;
    case CustomFormula: {
        // A null or unparsed formula gives silence, so forgetting to pass one shows up as a flat
        // line and not as an error.
        if (!formula || !formula->ok)
            return 0.0;
        QHash<QString, double> variables;
        // The formula gets the absolute time and not tau: start moves the window in which it is
        // heard, not the formula itself.
        variables.insert(QStringLiteral("t"), t);
        const auto [ok, value] = formula->evaluate(variables);
        // A moment where the evaluation fails, as a formula may at single points, counts as zero,
        // and the other samples are unaffected.
        return ok ? a * value : 0.0;
    }
    default:
        return 0.0;
    }
}

double Signal::peakAmplitude() const
{
    const Signal &s = *this;
    // Read straight from the points: linear interpolation cannot exceed them, and amp plays no
    // part in a table.
    if (s.kind == CustomTable) {
        double peak = 0.0;
        for (const QPointF &p : s.table)
            peak = std::max(peak, std::fabs(p.y()));
        return peak;
    }
    Formula formula;
    if (s.kind == CustomFormula) {
        formula = signalFormula(s);
        // valueAt would give only zeros here, so the nominal amplitude is returned without a scan.
        if (!formula.ok)
            return std::fabs(s.amp);
    } else if (s.kind != ToneComb) {
        // The remaining kinds are built with amp as their bound, so no scan is needed.
        return std::fabs(s.amp);
    }
    const auto [begin, end] = s.timeSpan();
    double peak = 0.0;
    // Evaluates the signal 40001 times on an even grid, so the result can fall slightly below the
    // true peak. This is costly for a long formula; keep it out of code that runs per sample.
    for (int i = 0; i <= kPeakScanIntervals; ++i) {
        const double t = begin + i * (end - begin) / kPeakScanIntervals;
        peak = std::max(peak, std::fabs(s.valueAt(&formula, t)));
    }
    // Falls back to the amplitude when the scan finds practically nothing, so that the peak is not
    // zero merely because the scanned signal is silent.
    return peak > 1e-12 ? peak : std::fabs(s.amp);
}

QString pluralText(int n, const QString &one, const QString &few, const QString &many)
{
    const QString *words[] = {&one, &few, &many};
    // PluralForm has to give 0, 1 or 2, in the order of the array above. English texts pass the
    // same word for the last two forms.
    return QStringLiteral("%1 %2").arg(QString::number(n), *words[PluralForm(n, !isEnglish())]);
}

QString toneCountText(int n)
{
    return pluralText(n, ::tr("тон", "tone"), ::tr("тона", "tones"), ::tr("тонов", "tones"));
}

QString pointCountText(int n)
{
    return pluralText(n, ::tr("точка", "point"), ::tr("точки", "points"), ::tr("точек", "points"));
}

QString signalSummary(const Signal &s)
{
    if (!knownKind(s.kind))
        return QString();
    const auto [begin, end] = s.timeSpan();
    const QString span = ::tr("%1...%2 нс", "%1...%2 ns").arg(g(begin, 4), g(end, 4));
    switch (s.kind) {
    case ToneComb: {
        const int m = combToneCount(s);
        const double lo = std::min(s.f1, s.f2);
        const double hi = std::max(s.f1, s.f2);
        // The step matches the spacing in signalTones: 1.2 GHz over four tones is 0.4. The count
        // shown is the one actually used, so it is at least 2.
        return ::tr("%1 %2...%3 ГГц с шагом %4 ГГц, %5",
                    "%1 %2...%3 GHz with a step of %4 GHz, %5")
                .arg(toneCountText(m), g(lo, 4), g(hi, 4),
                     g(std::fabs(s.f2 - s.f1) / (m - 1), 3), span);
    }
    case Chirp:
        return ::tr("несущая от %1 до %2 ГГц за %3 нс, %4",
                    "carrier from %1 to %2 GHz over %3 ns, %4")
                .arg(g(std::min(s.f1, s.f2), 4), g(std::max(s.f1, s.f2), 4), g(s.dur, 4), span);
    case SineBurst: {
        // Raised to one, as in timeSpan, so the text names the number of periods that is really
        // played.
        const int n = std::max(s.periods, 1);
        const QString periods = pluralText(n, ::tr("период", "period"),
                                           ::tr("периода", "periods"),
                                           ::tr("периодов", "periods"));
        return ::tr("%1 на %2 ГГц, %3", "%1 at %2 GHz, %3").arg(periods, g(s.f1, 4), span);
    }
    case RfPulse:
        return ::tr("несущая %1 ГГц, огибающая tau = %2 нс, %3",
                    "carrier %1 GHz, envelope tau = %2 ns, %3")
                .arg(g(s.f1, 4), g(s.width, 4), span);
    case VideoPulse:
        return ::tr("шапка tau = %1 нс, %2", "bump tau = %1 ns, %2").arg(g(s.width, 4), span);
    case Monocycle:
        return ::tr("моноцикл tau = %1 нс, %2", "monocycle tau = %1 ns, %2")
                .arg(g(s.width, 4), span);
    case Trapezoid:
        return ::tr("фронт %1 / полка %2 / спад %3 нс, %4",
                    "rise %1 / flat top %2 / fall %3 ns, %4")
                .arg(g(s.rise, 3), g(s.dur, 3), g(s.fall, 3), span);
    case Sawtooth:
    case Triangle:
    case SquareWave:
        // A repetition frequency that is not positive has no period and is shown with 0.
        return ::tr("частота повторения %1 ГГц (период %2 нс), посылка %3",
                    "repetition frequency %1 GHz (period %2 ns), burst %3")
                .arg(g(s.f1, 4), g(s.f1 > 0.0 ? 1.0 / s.f1 : 0.0, 4), span);
    case CustomFormula:
        return QStringLiteral("a(t) = %1, %2").arg(s.expr, span);
    case CustomTable: {
        // The same limit of two points as in timeSpan and tableValue, below which a table is
        // silent.
        if (s.table.size() < 2)
            return ::tr("таблица пуста — нужно не меньше двух точек",
                        "the table is empty - at least two points are needed");
        return QStringLiteral("%1, %2").arg(pointCountText(int(s.table.size())), span);
    }
    default:
        return QString();
    }
}

QString toneLimitWarning(const QList<double> &tones)
{
    const int n = int(tones.size());
    // An empty text means that no tones are dropped, so the lookups by index below run only when
    // the list is longer than kMaxTones.
    if (n <= kMaxTones)
        return QString();
    const QString limit = QString::number(kMaxTones);
    // The arguments go in with one arg call, in the order of the place numbers; %2 stands twice in
    // each text and is filled in both places.
    return ::tr("Строка #FREQ в файле называет %1, а пакет берёт не больше %2 — больше не "
                "умеют ни диаграмма направленности, ни постобработка.\n\nВ задание пойдут "
                "первые %2 (%3…%4 ГГц), остальные %5 отброшены. Сам сигнал не тронут: точки "
                "взяты все.",
                "The #FREQ line in the file names %1, but the package takes at most %2 - "
                "neither the radiation pattern nor post-processing can handle more.\n\nThe "
                "first %2 (%3...%4 GHz) will go into the task, the remaining %5 are discarded. "
                "The signal itself is untouched: all points are taken.")
            .arg(toneCountText(n), limit, formatNumber(tones.at(0)),
                 formatNumber(tones.at(kMaxTones - 1)), QString::number(n - kMaxTones));
}

} // namespace tpl
