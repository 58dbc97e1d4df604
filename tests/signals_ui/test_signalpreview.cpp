/*
 * Checks a port's signal preview in two ways: by the numbers it computes and by what it draws.
 * Setting a port and a project fills the samples, the 256 spectrum bins, the peaks and the top
 * frequency, which are compared with values worked out here independently. Drawing is rendered
 * into a recording device, whose items are then picked out by kind, pen and fill colour and
 * compared with positions derived from the plot geometry. Times are in ns and frequencies in GHz,
 * so their products are plain cycle counts. Tests that switch the language return it to Russian,
 * which the pane height test relies on.
 */
#include "language.h"
#include "paintrecorder.h"
#include "signalpreview.h"
#include "waveform.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

const double kPi = 3.14159265358979323846;
// Recorded items are found by exact colour, so these must match what the widget paints with. Some
// share a colour: the curve colour also draws the carrier mark, told apart by its dashed pen, and
// the tail is the window colour at alpha 18.
const QColor kCurve(0x34, 0xe3, 0xc4);
const QColor kMuted(0x6c, 0x7d, 0x97);
const QColor kWindow(0xe3, 0xb3, 0x41);
const QColor kTail(0xe3, 0xb3, 0x41, 18);
const QColor kBand(0x5c, 0xe0, 0x8a, 22);

// Builds an active port driven by a built-in pulse: 0 is continuous, 1 Gaussian and 2 rectangular.
// Centre and duration are in ns and matter only to the last two.
tpl::Port kernelPort(int pulse, double centre = 0, double duration = 0)
{
    tpl::Port p;
    p.active = true;
    p.amp = 1;
    p.pulse = pulse;
    p.pulseCentre = centre;
    p.pulseDuration = duration;
    return p;
}

// Source 1 makes the port play the given signal in place of the built-in pulse.
tpl::Port filePort(const tpl::Signal &signal)
{
    tpl::Port p;
    p.active = true;
    p.signalSource = 1;
    p.signal = signal;
    return p;
}

// The comb sounds from start to start + dur, so comb(-1, 10) ends at 9 ns.
tpl::Signal comb(double start, double dur)
{
    tpl::Signal s; // 10 tones, 3 to 4.8 GHz
    s.start = start;
    s.dur = dur;
    return s;
}

// The default 4 GHz carrier gives a band of 8 GHz, twice the carrier, which the expected counts
// and positions below build on.
tpl::Project project(double runTime, QList<double> frequencies = {4.0})
{
    tpl::Project p;
    p.runTime = runTime;
    p.frequencies = frequencies;
    return p;
}

// What the preview painted at a size, through the widget's own paint event.
struct Painted
{
    // The minimum height has to be lifted before the resize, or Qt would hold a 107 pixel widget
    // at its minimum of 150. Empty render flags leave out the window background and child widgets,
    // so only the widget's own painting is recorded.
    Painted(const tpl::Port &port, const tpl::Project &project, int width = 400, int height = 240)
        : device(width, height)
    {
        preview.setMinimumHeight(0); // an owner may squeeze it below its usual minimum
        preview.resize(width, height);
        preview.setPort(port, project);
        QPainter painter(&device);
        preview.render(&painter, QPoint(), QRegion(), {});
    }
    // Plot geometry: the frame is inset by 1, the panes by 8 more.
    double left() const { return 9; }
    // Both sides lose 1 + 8 pixels; a 400 pixel widget keeps 382 for the plot.
    double plotWidth() const { return preview.width() - 18; }

    SignalPreview preview;
    RecordingDevice device;
};

TEST(SignalPreview, SampleCountIsThePowerOfTwoAboveFourTimesBandTimesRun)
{
    struct CountCase
    {
        const char *what;
        tpl::Port port;
        tpl::Project project;
        int count;
    };
    // The count is the smallest power of two not below 4 x band x run, held between 4096 and
    // 65536. With a band of 8 GHz, 128 ns needs exactly 4096 and stays there, while 512.03125 ns
    // needs 16385 and goes to 32768. For the comb over 200 ns, 4 x 6.24 x 200 = 4992 gives 8192.
    const CountCase cases[] = {
        {"fb T 4 = 4096 exactly", kernelPort(0), project(128), 4096},
        {"fb T 4 = 4097", kernelPort(0), project(4097.0 / 32), 8192},
        {"8192 exactly", kernelPort(0), project(256), 8192},
        {"just above 16384", kernelPort(0), project(512.03125), 32768},
        {"32768 exactly", kernelPort(0), project(1024), 32768},
        {"just above 32768", kernelPort(0), project(1024.03125), 65536},
        {"far above 32768", kernelPort(0), project(100000), 65536},
        {"run time 0 is 1 ns", kernelPort(0), project(0), 4096},
        {"no frequencies is 4 GHz: 4096 at 128 ns", kernelPort(0), project(128, {}), 4096},
        {"no frequencies is 4 GHz: 8192 above", kernelPort(0), project(129, {}), 8192},
        // f0 1 GHz alone would need 1600 points; the comb's band up to 4.8 GHz asks 1.3 x 4.8.
        {"signal band widens fb", filePort(comb(0, 40)), project(200, {1.0}), 8192},
        {"kernel pulse ignores the embedded band", kernelPort(0), project(200, {1.0}), 4096},
    };
    for (const CountCase &c : cases) {
        SignalPreview preview;
        preview.setPort(c.port, c.project);
        EXPECT_EQ(preview.samples().size(), c.count) << c.what;
        // The number of bins does not depend on the number of samples.
        EXPECT_EQ(preview.spectrum().size(), 256) << c.what;
    }
}

TEST(SignalPreview, KernelPulseSamplesFollowTheShapeInsideTheWindowOnly)
{
    struct PulseCase
    {
        const char *what;
        int pulse;
        double ts, te;  // emitting window for a 20 ns run
        bool gaussian;
    };
    // A rectangular pulse centred at 10 ns and lasting 4 ns emits from 8 to 12 ns. The Gaussian is
    // never cut off, so its window is the whole run.
    const PulseCase cases[] = {
        {"continuous", 0, 0, 20, false},
        {"Gaussian keeps the whole run", 1, 0, 20, true},
        {"rectangular", 2, 8, 12, false},
    };
    for (const PulseCase &c : cases) {
        tpl::Port port = kernelPort(c.pulse, 10, 4);
        port.amp = 2;
        port.phase = 0.3;
        SignalPreview preview;
        // Two frequencies are given, but the expected wave uses 4 GHz: only the first one is the
        // carrier.
        preview.setPort(port, project(20, {4.0, 7.0}));
        const QList<double> &samples = preview.samples();
        ASSERT_EQ(samples.size(), 4096) << c.what;
        // Samples sit on both ends of the run, so 4096 of them leave 4095 steps.
        const double dt = 20.0 / 4095;
        double peak = 0;
        for (int i = 0; i < samples.size(); ++i) {
            const double t = i * dt;
            double want = 0;
            if (t >= c.ts && t <= c.te) {
                // The duration is the distance from the centre at which the envelope falls to 1/e:
                // at t = 14 it is exp(-1), about 0.37, so the wave stays within 0.74 for an
                // amplitude of 2.
                const double envelope = c.gaussian ? std::exp(-std::pow((t - 10) / 4, 2)) : 1.0;
                want = 2 * envelope * std::sin(2 * kPi * 4 * t + 0.3);
            }
            ASSERT_NEAR(samples[i], want, 1e-12) << c.what << " at " << t;
            // Exact equality needs the same t as the preview used, hence i * dt here and not a
            // running sum, whose rounding would differ.
            ASSERT_EQ(preview.kernelPulseValue(t), samples[i]) << c.what;
            peak = std::max(peak, std::fabs(want));
        }
        // The peak is the largest sample taken, which may lie slightly under the amplitude of 2.
        EXPECT_DOUBLE_EQ(preview.samplePeak(), peak) << c.what;
    }
}

TEST(SignalPreview, SignalFileSamplesAreTheWaveformClippedToTheRun)
{
    struct FileCase
    {
        const char *what;
        tpl::Signal signal;
        double ts, te;
    };
    // Each window is the signal's own span cut to 0 to 50 ns: the comb from 30 lasting 40 would
    // end at 70 and is cut at 50.
    const FileCase cases[] = {
        {"inside the run", comb(5, 10), 5, 15},
        {"starting before 0", comb(-1, 10), 0, 9},
        {"ending after the run", comb(30, 40), 30, 50},
    };
    for (const FileCase &c : cases) {
        SignalPreview preview;
        preview.setPort(filePort(c.signal), project(50));
        const tpl::Formula formula = tpl::signalFormula(c.signal);
        const QList<double> &samples = preview.samples();
        const double dt = 50.0 / (samples.size() - 1);
        int inside = 0;
        for (int i = 0; i < samples.size(); ++i) {
            const double t = i * dt;
            const bool emitting = t >= c.ts && t <= c.te;
            inside += emitting;
            // Values must match bit for bit, because both sides evaluate the same formula at the
            // same t; outside the window the sample is plain zero.
            ASSERT_EQ(samples[i], emitting ? c.signal.valueAt(&formula, t) : 0.0) << c.what << " at " << t;
        }
        // Keeps the loop from passing on silence alone. The shortest window, 9 of 50 ns, still
        // holds over 700 of the 4096 samples.
        EXPECT_GT(inside, 100) << c.what;
    }
}

// The spectrum bins hold the largest DFT magnitude of the zero-padded wave
// that falls into them; a slow transform here checks the fast one.
TEST(SignalPreview, SpectrumBinsAreTheLargestMagnitudesOfTheTransform)
{
    const tpl::Signal signal = comb(2, 15);
    SignalPreview preview;
    preview.setPort(filePort(signal), project(20));
    const QList<double> &samples = preview.samples();
    const int count = static_cast<int>(samples.size());
    ASSERT_EQ(count, 4096);
    const double dt = 20.0 / (count - 1);
    const double top = preview.topFrequency();
    EXPECT_DOUBLE_EQ(top, 8.0); // 2 f0 is above 1.3 x 4.8

    // Padding with zeros doubles the length and so halves the line spacing, to about 0.025 GHz
    // here. Bins are 8 / 256 = 0.03125 GHz wide, so each holds at least one line.
    const int m = 2 * count;
    const double df = 1.0 / (m * dt);
    QList<double> bins(256, 0.0);
    for (int i = 1; i < count && i * df < top; ++i) {
        std::complex<double> sum;
        // The sum stops at count because the padded half adds nothing, though the phase still
        // divides by the full length m.
        for (int k = 0; k < count; ++k)
            sum += samples[k] * std::polar(1.0, -2 * kPi * double(i) * k / m);
        // The clamp keeps a line that rounds up to the top frequency inside the last bin.
        const int bin = std::min(255, int(std::floor(i * df / top * 256)));
        bins[bin] = std::max(bins[bin], std::abs(sum));
    }
    const double peak = *std::max_element(bins.cbegin(), bins.cend());
    // A real peak above 1 makes the relative tolerance below meaningful and rules out the
    // placeholder peak of 1 that silence gets.
    ASSERT_GT(peak, 1.0);
    for (int b = 0; b < 256; ++b)
        ASSERT_NEAR(preview.spectrum()[b], bins[b], 1e-9 * peak) << "bin " << b;
    EXPECT_NEAR(preview.spectrumPeak(), peak, 1e-9 * peak);
}

TEST(SignalPreview, PureToneLandsInItsBinWithHalfTheSampleCount)
{
    SignalPreview preview;
    preview.setPort(kernelPort(0), project(50, {3.0}));
    const QList<double> &spectrum = preview.spectrum();
    const auto top = std::max_element(spectrum.cbegin(), spectrum.cend());
    EXPECT_NEAR(std::distance(spectrum.cbegin(), top), 128, 1); // 3 of 6 GHz
    // A unit sine over N samples sums to about N / 2 at its own frequency, here 2048. The 5 %
    // allows for the tone falling between two transform lines.
    EXPECT_NEAR(*top, 4096 / 2.0, 0.05 * 4096 / 2);
}

TEST(SignalPreview, TopFrequencyIsTwiceTheCarrierOrTheBandWithinNyquist)
{
    struct TopCase
    {
        const char *what;
        tpl::Port port;
        tpl::Project project;
        double top;
    };
    // The top is twice the carrier or 1.3 times the signal's highest tone, whichever is larger,
    // capped at half the sampling rate. The 40000 GHz carrier asks for 80000, but 65536 samples
    // over 1 ns reach only 32767.5.
    const TopCase cases[] = {
        {"twice the carrier", kernelPort(0), project(10), 8.0},
        {"the comb's band above the carrier", filePort(comb(0, 40)), project(100, {1.0}), 1.3 * 4.8},
        {"a short run stops at half the sampling rate", kernelPort(0), project(1, {40000}), 0.5 * 65535},
        {"a zero carrier gives 1 GHz", kernelPort(0), project(10, {0.0}), 1.0},
    };
    for (const TopCase &c : cases) {
        SignalPreview preview;
        preview.setPort(c.port, c.project);
        EXPECT_DOUBLE_EQ(preview.topFrequency(), c.top) << c.what;
    }
}

TEST(SignalPreview, SilentAndPassivePortsKeepPeaksOfOne)
{
    SignalPreview preview;
    EXPECT_TRUE(preview.samples().isEmpty());
    EXPECT_EQ(preview.topFrequency(), 1.0);

    tpl::Port silent = kernelPort(0);
    silent.amp = 0;
    preview.setPort(silent, project(10));
    EXPECT_EQ(preview.samples().size(), 4096);
    EXPECT_TRUE(std::all_of(preview.samples().cbegin(), preview.samples().cend(), [](double v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(preview.spectrum().cbegin(), preview.spectrum().cend(), [](double v) { return v == 0; }));
    // Silence reports a peak of 1, not 0, so the peaks remain usable as divisors when a curve is
    // scaled.
    EXPECT_EQ(preview.samplePeak(), 1.0);
    EXPECT_EQ(preview.spectrumPeak(), 1.0);
    EXPECT_EQ(preview.topFrequency(), 8.0);

    tpl::Port passive = filePort(comb(0, 5));
    passive.active = false;
    // Passivity wins over the valid signal and clears the samples. Recomputing the top from this
    // comb would give 1.3 x 4.8 = 6.24, so the 8 read below can only be left from the silent port.
    preview.setPort(passive, project(10, {2.0}));
    EXPECT_TRUE(preview.samples().isEmpty());
    EXPECT_TRUE(preview.spectrum().isEmpty());
    EXPECT_EQ(preview.samplePeak(), 1.0);
    EXPECT_EQ(preview.spectrumPeak(), 1.0);
    EXPECT_EQ(preview.topFrequency(), 8.0); // the last one computed
}

TEST(SignalPreview, PassivePortPaintsOnlyItsTextInBothLanguages)
{
    tpl::Port port = filePort(comb(0, 5));
    port.active = false;
    for (bool english : {false, true}) {
        setEnglish(english);
        Painted painted(port, project(10));
        // Text runs may be split by script; what matters is what they spell.
        EXPECT_EQ(painted.device.texts().join(QString()),
                  english ? QStringLiteral("passive port — not excited")
                          : QStringLiteral("порт пассивный — не возбуждается"));
        // The frame is the one path; no curve, mark or spectrum.
        int paths = 0;
        // Lines are counted along with paths, since a dense wave and the marks are drawn as lines.
        for (const DrawnItem &item : painted.device.items())
            paths += item.kind == DrawnItem::Path || item.kind == DrawnItem::Line;
        EXPECT_EQ(paths, 1);
    }
    setEnglish(false);
}

TEST(SignalPreview, CaptionsNameThePeakRunAndTopFrequency)
{
    tpl::Port port = kernelPort(0);
    port.amp = 0.5;
    for (bool english : {false, true}) {
        setEnglish(english);
        Painted painted(port, project(115));
        const QStringList want = english
            ? QStringList{"a(t), peak 0.5", "115 ns", "spectrum", "8 GHz"}
            : QStringList{"a(t), пик 0.5", "115 нс", "спектр", "8 ГГц"};
        // Joined without separators, the comparison ignores how runs are split but still fixes the
        // order in which the captions are drawn.
        EXPECT_EQ(painted.device.texts().join(QString()), want.join(QString()));
    }
    setEnglish(false);
}

TEST(SignalPreview, WindowMarksAndSilentTailFollowTheEmittingWindow)
{
    struct MarkCase
    {
        const char *what;
        tpl::Port port;
        QList<double> marks; // ns, in a 20 ns run
        double tailFrom;     // ns; negative: no tail
    };
    // A mark stands only where a window edge falls strictly inside the run, and only the silence
    // after the end is shaded. The comb from 5 to 45 ns thus has one mark at 5 and no shade,
    // although the first 5 ns are silent too.
    const MarkCase cases[] = {
        {"continuous fills the run", kernelPort(0), {}, -1},
        {"Gaussian has the whole run", kernelPort(1, 10, 2), {}, -1},
        {"rectangular inside the run", kernelPort(2, 10, 4), {8, 12}, 12},
        {"signal file ending before the run", filePort(comb(0, 15)), {15}, 15},
        {"signal file from before 0", filePort(comb(-2, 10)), {8}, 8},
        {"signal file starting late", filePort(comb(5, 40)), {5}, -1},
    };
    for (const MarkCase &c : cases) {
        Painted painted(c.port, project(20));
        const QList<DrawnItem> lines = painted.device.withPen(DrawnItem::Line, kWindow, Qt::DotLine);
        ASSERT_EQ(lines.size(), c.marks.size()) << c.what;
        for (int i = 0; i < lines.size(); ++i) {
            // For 8 ns in a 400 pixel widget this is 9 + 8 x 382 / 20 = 161.8.
            const double x = painted.left() + c.marks[i] * painted.plotWidth() / 20;
            EXPECT_NEAR(lines[i].line.x1(), x, 1e-9) << c.what;
            EXPECT_EQ(lines[i].line.x1(), lines[i].line.x2()) << c.what;
        }
        const QList<QRectF> tails = painted.device.fills(kTail);
        if (c.tailFrom < 0) {
            EXPECT_TRUE(tails.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(tails.size(), 1) << c.what;
            EXPECT_NEAR(tails[0].left(), painted.left() + c.tailFrom * painted.plotWidth() / 20, 1e-9) << c.what;
            EXPECT_NEAR(tails[0].right(), painted.left() + painted.plotWidth(), 1e-9) << c.what;
        }
    }
}

TEST(SignalPreview, SingleModeBandIsShadedForAnH10PortWithAnAperture)
{
    struct BandCase
    {
        const char *what;
        double aperture;
        int waveType;
        double eps;
        QList<double> cutoffs; // GHz, the dotted lines; the shade spans the first two
    };
    // The H10 cutoff is the speed of light over twice the aperture: 299.792458 / (2 x 50 mm) is
    // about 3 GHz, and H20 lies at twice that. Filling with eps 4 divides both by 2, the square
    // root of eps.
    const double fc50 = 299.792458 / 100;
    const BandCase cases[] = {
        {"50 mm of vacuum", 50, 0, 1, {fc50, 2 * fc50}},
        {"filled with eps 4", 50, 0, 4, {fc50 / 2, fc50}},
        {"H20 above the top", 30, 0, 1, {299.792458 / 60}},
        {"no aperture", 0, 0, 1, {}},
        {"plane wave", 50, 1, 1, {}},
    };
    for (const BandCase &c : cases) {
        tpl::Port port = kernelPort(0);
        // Starting the aperture at 10 shows that its width is the difference of the two ends, not
        // the far end alone.
        port.apertureFrom = 10;
        port.apertureTo = 10 + c.aperture;
        port.waveType = c.waveType;
        port.eps = c.eps;
        Painted painted(port, project(30));
        const double top = painted.preview.topFrequency();
        ASSERT_EQ(top, 8.0);
        const auto fx = [&](double f) { return painted.left() + f * painted.plotWidth() / top; };
        const QList<DrawnItem> lines = painted.device.withPen(DrawnItem::Line, kMuted, Qt::DotLine);
        ASSERT_EQ(lines.size(), c.cutoffs.size()) << c.what;
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i].line.x1(), fx(c.cutoffs[i]), 1e-9) << c.what;
        const QList<QRectF> shades = painted.device.fills(kBand);
        if (c.cutoffs.isEmpty()) {
            EXPECT_TRUE(shades.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(shades.size(), 1) << c.what;
        EXPECT_NEAR(shades[0].left(), fx(c.cutoffs[0]), 1e-9) << c.what;
        // With 30 mm the H20 cutoff would be about 10 GHz, past the top of 8, so its line is
        // missing and the shade stops at the plot's right edge.
        EXPECT_NEAR(shades[0].right(), fx(std::min(top, 2 * c.cutoffs[0])), 1e-9) << c.what;
    }
}

TEST(SignalPreview, NonPositivePermittivityPushesTheBandOffThePlot)
{
    tpl::Port port = kernelPort(0);
    port.apertureTo = 50;
    port.eps = 0;
    Painted painted(port, project(30));
    EXPECT_TRUE(painted.device.withPen(DrawnItem::Line, kMuted, Qt::DotLine).isEmpty());
    // Either no shade or one of zero width is accepted; what matters is that nothing of the band
    // can be seen.
    for (const QRectF &shade : painted.device.fills(kBand))
        EXPECT_NEAR(shade.width(), 0, 1e-9);
}

TEST(SignalPreview, CarrierMarkOnlyBelowTheTopFrequency)
{
    Painted below(kernelPort(0), project(30, {4.0}));
    const QList<DrawnItem> carrier = below.device.withPen(DrawnItem::Line, kCurve, Qt::DashLine);
    ASSERT_EQ(carrier.size(), 1);
    EXPECT_NEAR(carrier[0].line.x1(), below.left() + below.plotWidth() / 2, 1e-9);

    // The top is capped at 32767.5 GHz here, below the carrier, so its mark would fall outside the
    // plot.
    Painted above(kernelPort(0), project(1, {40000}));
    ASSERT_LT(above.preview.topFrequency(), 40000);
    EXPECT_TRUE(above.device.withPen(DrawnItem::Line, kCurve, Qt::DashLine).isEmpty());
}

TEST(SignalPreview, LowPaneShowsTheWaveOnly)
{
    struct HeightCase
    {
        int height;
        bool spectrum;
    };
    // The inner height is the widget's less 18; the spectrum needs 90.
    for (const HeightCase c : {HeightCase{107, false}, HeightCase{108, true}, HeightCase{240, true}}) {
        Painted painted(kernelPort(0), project(30), 400, c.height);
        EXPECT_EQ(painted.device.texts().join(QString()).contains(QStringLiteral("спектр")), c.spectrum) << c.height;
        // At this width the wave is drawn as column lines, so a path in the curve colour can only
        // be the spectrum.
        EXPECT_EQ(painted.device.withPen(DrawnItem::Path, kCurve).size(), c.spectrum ? 1 : 0) << c.height;
    }
}

TEST(SignalPreview, DenseSamplesDrawOneMinMaxLinePerColumn)
{
    // 4096 samples: columns below 2048 pixels, one path at or above.
    Painted narrow(kernelPort(0), project(30), 400, 240);
    // The plot is 400 - 18 = 382 pixels wide, one line per pixel. The dashed carrier mark shares
    // this colour and must not be matched, or the count would be 383.
    const QList<DrawnItem> columns = narrow.device.withPen(DrawnItem::Line, kCurve);
    ASSERT_EQ(columns.size(), 382);
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].line.x1(), narrow.left() + i + 0.5);
        EXPECT_LE(columns[i].line.y1(), columns[i].line.y2()); // from the max down to the min
    }
    EXPECT_EQ(columns[0].pen.widthF(), 1.2);

    // 2066 - 18 leaves 2048 columns, exactly two samples each, which is where drawing switches
    // from columns to a single path through all the samples.
    Painted wide(kernelPort(0), project(30), 2066, 240);
    EXPECT_TRUE(wide.device.withPen(DrawnItem::Line, kCurve).isEmpty());
    const QList<DrawnItem> paths = wide.device.withPen(DrawnItem::Path, kCurve);
    ASSERT_EQ(paths.size(), 2); // the wave, then the spectrum
    EXPECT_EQ(paths[0].path.elementCount(), 4096);
    EXPECT_EQ(paths[0].path.elementAt(4095).x, wide.left() + wide.plotWidth());
}

TEST(SignalPreview, SpectrumShapeIsClosedOverTheBinsAndTouchesTheTop)
{
    Painted painted(kernelPort(0), project(30), 400, 240);
    const QList<DrawnItem> paths = painted.device.withPen(DrawnItem::Path, kCurve);
    ASSERT_EQ(paths.size(), 1);
    const QPainterPath &shape = paths[0].path;
    EXPECT_EQ(paths[0].brush.color().rgba(), QColor(0x34, 0xe3, 0xc4, 60).rgba());
    // Start, 256 bins, the right foot, and the closing line.
    ASSERT_EQ(shape.elementCount(), 259);
    const QRectF box = shape.boundingRect();
    EXPECT_EQ(box.left(), painted.left());
    EXPECT_EQ(box.right(), painted.left() + painted.plotWidth());
    EXPECT_EQ(box.bottom(), 239 - 8);
    // The largest bin reaches two pixels below the plot's top.
    const double inner = 240 - 2 - 16;
    const double waveHeight = (inner - 6) * 0.62;
    const double plotTop = 9 + waveHeight + 6 + 14;
    // With these numbers inner is 222 and waveHeight 133.92, so plotTop is 162.92 and the shape
    // must peak at 164.92.
    EXPECT_NEAR(box.top(), plotTop + 2, 1e-9);
}

TEST(SignalPreview, MinimumSize)
{
    SignalPreview preview;
    EXPECT_EQ(preview.minimumSizeHint(), QSize(260, 150));
    // minimumHeight is 0 until a widget sets it; the hint alone would not change it. This explicit
    // minimum is what Painted has to lift.
    EXPECT_EQ(preview.minimumHeight(), 150);
}

} // namespace
