/*
 * Follows a port's waveform into a signal file and back: samplingPlan picks the span and step,
 * writeSigFile lays out comments, a service line, an optional #FREQ line and the samples, and
 * separate readers take the last three back. The parameters travel exactly in the service line,
 * while the samples are rounded for printing. Plan and file depend on the project's delta and
 * runTime, so tests set these before calling either. The text uses LF until it is turned into
 * CP1251 bytes with CR LF. Tests that compare wording set the language first.
 */
#include "cp1251.h"
#include "language.h"
#include "languageguard.h"
#include "sigfile.h"
#include "textfiles.h"
#include "waveform.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// signalSource 1 makes the port take its waveform from a signal file; a port with 0 gets no file,
// as the test of port choice shows.
tpl::Port filePort(int id, const tpl::Signal &signal, bool active = true)
{
    tpl::Port port;
    port.id = id;
    port.name = QStringLiteral("P%1").arg(id);
    port.active = active;
    port.signalSource = 1;
    port.signal = signal;
    return port;
}

// delta and runTime keep the defaults of Project unless a test sets them. The name becomes the
// start of file names such as flt_in1.
tpl::Project projectWith(const QList<tpl::Port> &ports)
{
    tpl::Project project;
    project.name = QStringLiteral("flt");
    project.ports = ports;
    return project;
}

// Only LF splits, so a CR stays at the end of its line, and a text that ends in LF yields an empty
// last item.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

// Gives the first line with the marker, or a null string when there is none, which
// parseSigServiceLine then refuses.
QString serviceLineOf(const QString &text)
{
    for (const QString &line : lines(text)) {
        if (line.contains(QLatin1String("@UXDR-SIG")))
            return line;
    }
    return QString();
}

TEST(SigFile, SamplingPlanFollowsHalfTheKernelStepWithinTheRun)
{
    struct PlanCase
    {
        const char *what;
        double delta, runTime;
        tpl::Signal signal;
        double start, end;
        int count;
        bool coarsened, clipped;
    };
    // Starts from a default waveform, so a row states only what differs from it.
    auto with = [](int kind, auto edit) {
        tpl::Signal s;
        s.kind = kind;
        edit(s);
        return s;
    };
    // At DELTA 1 the sample step is 0.00117933 ns; 40 ns hold 33917.6 of them, so 33917 whole
    // steps plus the first sample make 33918. At DELTA 0.01 a span of 100 ns would need about 8.5
    // million samples, so the count is held at 400000. A span that is empty, reversed (start 200,
    // end 115) or NaN gives no samples, and neither does a zero step.
    const PlanCase cases[] = {
        {"40 ns comb at DELTA 1", 1.0, 115.0, with(0, [](tpl::Signal &) {}), 0.0, 40.0, 33918, false, false},
        {"negative start is sampled from 0", 1.0, 115.0, with(1, [](tpl::Signal &s) { s.start = -5; s.dur = 10; }), 0.0, 5.0, 4240, false, false},
        {"end after the run is clipped", 1.0, 30.0, with(9, [](tpl::Signal &s) { s.start = 10; s.dur = 40; }), 10.0, 30.0, 16959, false, true},
        {"too many samples coarsen the step", 0.01, 1000.0, with(7, [](tpl::Signal &s) { s.dur = 100; }), 0.0, 100.0, 400000, true, false},
        {"clipped and coarsened", 0.01, 60.0, with(7, [](tpl::Signal &s) { s.dur = 100; }), 0.0, 60.0, 400000, true, true},
        {"empty burst", 1.0, 115.0, with(2, [](tpl::Signal &s) { s.f1 = 0; }), 0.0, 0.0, 0, false, false},
        {"DELTA 0", 0.0, 115.0, with(0, [](tpl::Signal &) {}), 0.0, 40.0, 0, false, false},
        {"waveform after the run", 1.0, 115.0, with(4, [](tpl::Signal &s) { s.start = 200; }), 200.0, 115.0, 0, false, true},
        {"table of one point", 1.0, 115.0, with(11, [](tpl::Signal &s) { s.table = {{5, 1}}; }), 0.0, 0.0, 0, false, false},
        {"NaN duration", 1.0, 115.0, with(0, [](tpl::Signal &s) { s.dur = std::nan(""); }), 0.0, std::nan(""), 0, false, false},
    };
    for (const PlanCase &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project project = projectWith({filePort(1, c.signal)});
        project.delta = c.delta;
        project.runTime = c.runTime;
        const tpl::SamplingPlan plan = tpl::samplingPlan(project, project.ports.first());
        EXPECT_DOUBLE_EQ(plan.kernelStep, tpl::kernelTimeStep(c.delta));
        EXPECT_EQ(plan.start, c.start);
        // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct plan.
        if (std::isnan(c.end)) {
            EXPECT_TRUE(std::isnan(plan.end));
        } else {
            EXPECT_EQ(plan.end, c.end);
        }
        EXPECT_EQ(plan.pointCount, c.count);
        EXPECT_EQ(plan.coarsened, c.coarsened);
        EXPECT_EQ(plan.clipped, c.clipped);
        if (c.coarsened) {
            // 400000 samples have 399999 gaps between them, and dividing by that number puts the
            // last sample on the end of the span.
            EXPECT_DOUBLE_EQ(plan.sampleStep, (c.end - c.start) / 399999);
            EXPECT_NEAR((plan.pointCount - 1) * plan.sampleStep + plan.start, c.end, 1e-9);
        } else {
            // Holds for plans without samples too: the step is filled in even when the count is 0.
            EXPECT_DOUBLE_EQ(plan.sampleStep, plan.kernelStep / 2);
        }
    }
}

// Awkward values that only survive a text round trip with 17 digits.
QList<tpl::Signal> roundTripSignals()
{
    QList<tpl::Signal> out;
    // Runs through the whole range of kinds that the service line reader accepts; -1 and 12 are
    // refused.
    for (int kind = 0; kind <= 11; ++kind) {
        tpl::Signal s;
        s.kind = kind;
        // The sum is 0.30000000000000004 as a double; printed with fewer digits it would come back
        // as 0.3 and fail the exact comparison.
        s.amp = 0.1 + 0.2;
        s.start = 1.0 / 3.0;
        s.dur = 7.000000000000001;
        s.f1 = 2.45;
        s.f2 = 4.8;
        s.tones = 7;
        s.periods = 3;
        s.width = 0.2;
        s.rise = 1e-7;
        s.fall = 0.0123456789012345;
        if (kind == 10)
            s.expr = QStringLiteral("sin(2*t)*exp(-t/3)");
        if (kind == 11) {
            // The service line carries neither the table nor its tones, and expectSameParameters
            // wants both empty after reading.
            s.table = {{0.0, 0.0}, {0.5, 1.0}, {1.25, -0.5}, {2.0, 0.0}};
            s.freqTones = {1.5, 2.5};
        }
        out.append(s);
    }
    // Extremes that must come through unchanged: an amplitude close to zero, a tone count of -1
    // and the largest 32-bit int for periods. The huge duration does not swell the file, because
    // the run time cuts the span.
    tpl::Signal negative;
    negative.kind = 6;
    negative.amp = -2.5e-300;
    negative.start = -3.5;
    negative.dur = 1e20;
    negative.tones = -1;
    negative.periods = 2147483647;
    out.append(negative);
    return out;
}

// Compares with EXPECT_EQ on purpose, since 17 significant digits are enough to restore a double
// exactly.
void expectSameParameters(const tpl::Signal &read, const tpl::Signal &written)
{
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.amp, written.amp);
    EXPECT_EQ(read.start, written.start);
    EXPECT_EQ(read.dur, written.dur);
    EXPECT_EQ(read.f1, written.f1);
    EXPECT_EQ(read.f2, written.f2);
    EXPECT_EQ(read.tones, written.tones);
    EXPECT_EQ(read.periods, written.periods);
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.rise, written.rise);
    EXPECT_EQ(read.fall, written.fall);
    // The formula is written for kind 10 only, without its outer blanks; other kinds must read
    // back an empty one.
    EXPECT_EQ(read.expr, written.kind == 10 ? written.expr.trimmed() : QString());
    EXPECT_TRUE(read.table.isEmpty());
    EXPECT_TRUE(read.freqTones.isEmpty());
}

// The file goes to disk through the save-then-commit writer and is read back
// the way the task reader does: every service field must come back exact and
// the samples must be those of the plan.
TEST(SigFile, WrittenFileReadsBackWithEveryServiceFieldExact)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The comments change with the language, but the service line, tones and samples have to read
    // back the same in both.
    for (bool english : {true, false}) {
        LanguageGuard language(english);
        for (const tpl::Signal &signal : roundTripSignals()) {
            SCOPED_TRACE(QStringLiteral("kind %1, english %2").arg(signal.kind).arg(english).toStdString());
            tpl::Project project = projectWith({filePort(1, signal)});
            // Twice the DELTA means twice the step, which halves the number of samples to write
            // and read in each pass.
            project.delta = 2.0;
            const tpl::Port &port = project.ports.first();

            const QString path = dir.filePath(tpl::sigFileBaseName(project, port) + ".sig");
            QString error;
            // Starts as true so that the check below proves the writer sets the flag itself, also
            // for a text without losses.
            bool lossy = true;
            ASSERT_TRUE(writeCp1251File(path, tpl::writeSigFile(project, port), &error, &lossy))
                    << error.toStdString();
            EXPECT_FALSE(lossy);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The task export writes these same bytes.
            EXPECT_EQ(bytes, tpl::writeTaskSigFiles(project).value("flt_in1.sig"));

            QString text;
            ASSERT_TRUE(readTextFile(path, &text));
            tpl::Signal read;
            // Junk goes in first: the reader has to replace the kind and empty both lists, not add
            // to what it finds.
            read.kind = 99;
            read.table = {{1, 1}};
            read.freqTones = {9};
            ASSERT_TRUE(tpl::parseSigServiceLine(serviceLineOf(text), &read));
            expectSameParameters(read, signal);

            const tpl::SamplingPlan plan = tpl::samplingPlan(project, port);
            const QList<QPointF> points = tpl::readSigTable(text);
            // Sample i is matched with the i-th time of the plan below, which makes sense only
            // when the counts agree.
            ASSERT_EQ(points.size(), plan.pointCount);
            const tpl::Formula formula = tpl::signalFormula(signal);
            // Compares about 50 samples spread over the file. With fewer than 50 points the
            // division gives 0, and the max keeps the stride at 1 so that the loop still ends.
            for (int i = 0; i < points.size(); i += std::max(1, int(points.size()) / 50)) {
                const double t = i * plan.sampleStep + plan.start;
                const double a = signal.valueAt(&formula, t);
                EXPECT_NEAR(points.at(i).x(), t, 1e-9);
                // Amplitudes are printed with ten significant digits, so rounding shifts them by
                // at most 5e-10 of their size; the 1e-300 keeps the bound above zero where the
                // waveform is 0.
                EXPECT_NEAR(points.at(i).y(), a, std::fabs(a) * 1e-9 + 1e-300);
            }
            // Times are rounded to nine decimals, yet two neighbouring samples must never print as
            // the same time.
            for (int i = 1; i < points.size(); ++i)
                ASSERT_GT(points.at(i).x(), points.at(i - 1).x()) << i;

            const QList<double> tones = tpl::signalTones(signal);
            const QList<double> freq = tpl::readSigFreqLine(text);
            ASSERT_EQ(freq.size(), tones.size());
            for (int i = 0; i < tones.size(); ++i)
                EXPECT_NEAR(freq.at(i), tones.at(i), 1e-9);
        }
    }
}

TEST(SigFile, LinesHaveTheKernelsLayout)
{
    LanguageGuard language(true);
    tpl::Signal square;
    square.kind = 9;
    square.amp = 1.0;
    square.f1 = 1.0;
    square.dur = 5.0;
    const tpl::Project project = projectWith({filePort(1, square)});
    const QString text = tpl::writeSigFile(project, project.ports.first());
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    // The layout itself uses LF only; the CR is added when the text is turned into bytes.
    ASSERT_FALSE(text.contains(QLatin1Char('\r')));
    // Without dropping the final LF the split would leave an empty last line, which would fail the
    // check for 36 characters.
    const QStringList all = lines(text.chopped(1));
    EXPECT_EQ(all.at(0), "! Incident-wave file for port \"P1\" of task flt.tpl");
    EXPECT_EQ(all.at(5), "! Waveform: Square wave -- repetition frequency 1 GHz (period 1 ns), burst 0...5 ns");
    // With c = 299.792458 mm/ns and DELTA 1 the kernel step is 1 / (299.792458 * 1.41421) =
    // 0.00235865 ns, and half of it is 0.00117933 ns.
    EXPECT_TRUE(all.contains("! Sample step 0.00117933 ns -- half the kernel step 0.00235865 ns (DELTA/(c*sqrt(2)))."));
    // Numbers have 17 significant digits, which is why 4.8 shows as 4.7999999999999998. There is
    // no expr field, because the kind is not 10.
    EXPECT_TRUE(all.contains("! @UXDR-SIG kind=9; amp=1; start=0; dur=5; f1=1; f2=4.7999999999999998; tones=10; "
                             "periods=1; width=0.20000000000000001; rise=0.050000000000000003; "
                             "fall=0.050000000000000003"));
    EXPECT_TRUE(all.contains("! The spectrum is smooth, so there is no #FREQ line here: post-processing finds the band 1...10 GHz"));
    const int header = int(all.indexOf("! t[ns]                a"));
    // indexOf gives -1 for a missing header, and header + 1 would then take the first comment for
    // a sample.
    ASSERT_GE(header, 0);
    // The time fills 16 columns and the amplitude 20, which makes the 36 characters checked for
    // the sample lines below.
    EXPECT_EQ(all.at(header + 1), "     0.000000000     1.000000000e+00");
    const QRegularExpression sample(QStringLiteral("^ *-?\\d+\\.\\d{9}  +-?\\d\\.\\d{9}e[-+]\\d{2,3}$"));
    const int samples = int(all.size()) - header - 1;
    EXPECT_EQ(samples, tpl::samplingPlan(project, project.ports.first()).pointCount);
    for (int i = header + 1; i < all.size(); ++i) {
        ASSERT_EQ(all.at(i).size(), 36) << all.at(i).toStdString();
        ASSERT_TRUE(sample.match(all.at(i)).hasMatch()) << all.at(i).toStdString();
    }
    // Whatever stands above the samples has to start with an exclamation mark or #FREQ, the forms
    // the table reader skips.
    for (int i = 0; i < header; ++i)
        EXPECT_TRUE(all.at(i).startsWith('!') || all.at(i).startsWith("#FREQ")) << i;
}

TEST(SigFile, ToneAndBandBlocksDependOnTheKind)
{
    LanguageGuard language(true);
    // A row with warnings set has more than 99 tones. Its file does hold a #FREQ line although
    // freqLine is null, so the loop leaves that line alone and the code after the loop checks it.
    struct BlockCase
    {
        const char *what;
        tpl::Signal signal;
        const char *freqLine;       // null: no #FREQ line
        bool smooth;
        bool warnings;
        bool expr;
    };
    auto with = [](int kind, auto edit) {
        tpl::Signal s;
        s.kind = kind;
        edit(s);
        return s;
    };
    // Three tones from 1 to 2 GHz lie 0.5 apart, hence 1, 1.5 and 2. The tone 1e-5 has to appear
    // as 0.00001, without an exponent.
    const BlockCase cases[] = {
        {"comb of 3 tones", with(0, [](tpl::Signal &s) { s.tones = 3; s.f1 = 1; s.f2 = 2; }), "#FREQ 1 1.5 2", false, false, false},
        {"chirp", with(1, [](tpl::Signal &) {}), nullptr, true, false, false},
        {"formula", with(10, [](tpl::Signal &s) { s.expr = "sin(t)"; }), nullptr, false, false, true},
        {"table with tones", with(11, [](tpl::Signal &s) { s.table = {{0, 0}, {1, 1}}; s.freqTones = {2.5, 1e-5}; }), "#FREQ 2.5 0.00001", false, false, false},
        {"table without tones", with(11, [](tpl::Signal &s) { s.table = {{0, 0}, {1, 1}}; }), nullptr, false, false, false},
        {"comb of 120 tones", with(0, [](tpl::Signal &s) { s.tones = 120; s.f1 = 1; s.f2 = 120; s.dur = 1; }), nullptr, false, true, false},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.what);
        const tpl::Project project = projectWith({filePort(1, c.signal)});
        const QString text = tpl::writeSigFile(project, project.ports.first());
        const QStringList all = lines(text);
        QStringList freqLines;
        for (const QString &line : all) {
            if (line.startsWith("#FREQ"))
                freqLines.append(line);
        }
        if (c.freqLine) {
            EXPECT_EQ(freqLines, QStringList({c.freqLine}));
        } else if (!c.warnings) {
            EXPECT_TRUE(freqLines.isEmpty());
        }
        EXPECT_EQ(text.contains("The spectrum is smooth"), c.smooth);
        EXPECT_EQ(text.contains("! WARNING: the signal has"), c.warnings);
        const QString service = serviceLineOf(text);
        EXPECT_EQ(service.contains("; expr="), c.expr);
        if (c.expr) {
            EXPECT_TRUE(service.endsWith("; expr=" + c.signal.expr));
        }
    }

    // Over 99 tones: both warning lines, the first 99 tones, the full count kept.
    tpl::Signal comb = cases[5].signal;
    // The comb is taken from the table by position 5, so that index has to follow any change in
    // the order of the rows.
    const tpl::Project project = projectWith({filePort(1, comb)});
    const QString text = tpl::writeSigFile(project, project.ports.first());
    EXPECT_TRUE(lines(text).contains("! WARNING: the signal has 120 tones, but the package takes at most 99. The first 99 are written,"));
    EXPECT_TRUE(lines(text).contains("! the remaining 21 stay in the signal but are not processed."));
    const QList<double> freq = tpl::readSigFreqLine(text);
    ASSERT_EQ(freq.size(), 99);
    EXPECT_EQ(freq.first(), 1.0);
    // The tones lie at 1, 2, ... 120 GHz, so the 99th is 99, and 120 - 99 = 21 are left over as
    // the warning says.
    EXPECT_EQ(freq.last(), 99.0);
    tpl::Signal read;
    ASSERT_TRUE(tpl::parseSigServiceLine(serviceLineOf(text), &read));
    // The service line keeps the full count, so reading the file back does not shrink the comb to
    // the tones listed in #FREQ.
    EXPECT_EQ(read.tones, 120);
    // Comb comments name the amplitude and the peak of the sum.
    EXPECT_TRUE(text.contains("! Each tone has the full amplitude 1, so the peak of the sum"));
    EXPECT_TRUE(text.contains("! is the same as in a single-frequency run with Amp = 1."));
}

TEST(SigFile, CoarsenedFileWarnsAndEndsOnTheSpanEnd)
{
    LanguageGuard language(true);
    tpl::Signal saw;
    saw.kind = 7;
    saw.f1 = 0.3;
    saw.dur = 100.0;
    tpl::Project project = projectWith({filePort(1, saw)});
    // Half the kernel step would be about 1.18e-5 ns, or some 8.5 million samples for 100 ns. The
    // widened step is 100 / 399999 = 0.000250001 ns, the figure in the warning. The 200 ns run
    // keeps clipping out of the test.
    project.delta = 0.01;
    project.runTime = 200.0;
    const QString text = tpl::writeSigFile(project, project.ports.first());
    EXPECT_TRUE(lines(text).contains("! WARNING: the step is coarsened to 0.000250001 ns so that the file does not swell: there are already 400000 points."));
    const QList<QPointF> points = tpl::readSigTable(text);
    ASSERT_EQ(points.size(), 400000);
    EXPECT_EQ(points.first().x(), 0.0);
    EXPECT_NEAR(points.last().x(), 100.0, 1e-9);
}

// The widened step is meant to put the last sample on the span's end; when
// start + 399999 * step rounds past the end, or the time since the start
// rounds past the duration, that sample must still be the waveform's value
// at its end, not the silence after it.
TEST(SigFile, CoarsenedLastSampleIsTheWaveformAtItsEnd)
{
    struct EndCase
    {
        const char *what;
        int kind;
        double start, dur;
        double expected; // a(end), worked out by hand from the definition
    };
    // The phase counts from the start of the waveform, so the duration goes in, not start + dur.
    // The spacing of 0.2 GHz is (4.8 - 3) / 9.
    auto combAtEnd = [](double dur) {
        double sum = 0.0; // default comb: 10 tones from 3 to 4.8 GHz
        for (int i = 0; i < 10; ++i)
            sum += std::sin(2 * M_PI * (3.0 + i * 0.2) * dur);
        return sum;
    };
    // The chirp climbs by 1.8 GHz over the burst, so its phase in periods is the integral 3 * dur
    // + 1.8 * dur / 2. For the square wave 98.22 * 0.3 = 29.466 periods have passed; 0.466 is
    // still in the first half of a period, so the value is +1.
    const EndCase cases[] = {
        {"comb, time since start rounds past the duration", 0, 19.0, 15.1, combAtEnd(15.1)},
        {"comb, last time rounds past the end", 0, 2.2, 50.85, combAtEnd(50.85)},
        {"chirp, time since start rounds past the duration", 1, 8.3, 30.1,
         std::sin(2 * M_PI * (3.0 * 30.1 + 1.8 * 30.1 / 2))},
        {"square, last time rounds past the end", 9, 16.8, 98.22,
         std::fmod(98.22, 1 / 0.3) * 0.3 < 0.5 ? 1.0 : -1.0},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Signal s;
        s.kind = c.kind;
        s.start = c.start;
        s.dur = c.dur;
        s.f1 = c.kind == 9 ? 0.3 : 3.0;
        tpl::Project project = projectWith({filePort(1, s)});
        project.delta = 0.01;
        // The latest end is 16.8 + 98.22 = 115.02 ns, well inside the run, so the step is
        // coarsened but the span is not clipped.
        project.runTime = 500.0;
        const tpl::SamplingPlan plan = tpl::samplingPlan(project, project.ports.first());
        // The shortest burst, 15.1 ns, would still need about 1.28 million samples at half the
        // kernel step. Without coarsening the last sample need not fall on the end at all.
        ASSERT_TRUE(plan.coarsened);
        const QList<QPointF> points = tpl::readSigTable(tpl::writeSigFile(project, project.ports.first()));
        ASSERT_EQ(points.size(), 400000);
        EXPECT_NEAR(points.last().x(), c.start + c.dur, 1e-9);
        // An expected value near zero would let the silence after the waveform pass the comparison
        // below.
        ASSERT_GT(std::fabs(c.expected), 0.1);
        EXPECT_NEAR(points.last().y(), c.expected, 1e-6);
    }
}

TEST(SigFile, ServiceLineReaderAcceptsOnlyAKnownKind)
{
    struct ServiceCase
    {
        const char *line;
        bool recognised;
        int kind;
        double amp;
        const char *expr;
    };
    // A line without a kind, or with -1 or 12, is refused, but a kind that is no number or too big
    // for an int reads as 0 and is accepted. Keys are case-sensitive and the last of a repeated
    // key counts, so kind=20 does not matter before kind=6. A field splits at its first equals
    // sign, which keeps a=b in the formula, while a semicolon ends it. In the last row the value
    // of kind runs on over the second marker, so it reads as 0.
    const ServiceCase cases[] = {
        {"! @UXDR-SIG kind=12; amp=2", false, 0, 0, ""},
        {"! @UXDR-SIG amp=2", false, 0, 0, ""},
        {"! @UXDR-SIG kind=-1; amp=2", false, 0, 0, ""},
        {"! @UXDR-SIG Kind=3; amp=2", false, 0, 0, ""},
        {"! @uxdr-sig kind=3", false, 0, 0, ""},
        {"! no marker kind=3", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"! @UXDR-SIG kind=x; amp=2", true, 0, 2, ""},
        {"! @UXDR-SIG kind=99999999999; amp=2", true, 0, 2, ""},
        {"! @UXDR-SIG kind=5;amp=abc", true, 5, 0, ""},
        {"!@UXDR-SIG;;kind = 4 ;; amp = 3 ; junk; =7; bogus=1", true, 4, 3, ""},
        {"! @UXDR-SIG kind=3; kind=20; kind=6; amp=1; amp=4", true, 6, 4, ""},
        {"! @UXDR-SIG kind=10; expr= sin(t)*a=b ", true, 10, 1, "sin(t)*a=b"},
        {"! @UXDR-SIG kind=10; expr=max(t;2)", true, 10, 1, "max(t"},
        {"text before @UXDR-SIG kind=2 @UXDR-SIG kind=3", true, 0, 1, ""},
    };
    for (const ServiceCase &c : cases) {
        SCOPED_TRACE(c.line);
        tpl::Signal out;
        // These values differ from the defaults of a new waveform, so a refused line that resets
        // the fields is told apart from one that leaves them alone.
        out.kind = 7;
        out.amp = -1;
        out.table = {{0, 1}};
        out.freqTones = {3};
        const tpl::Signal before = out;
        ASSERT_EQ(tpl::parseSigServiceLine(QString::fromUtf8(c.line), &out), c.recognised);
        if (!c.recognised) {
            // A refused line must leave the caller's waveform as it was, its table included.
            EXPECT_EQ(out.kind, before.kind);
            EXPECT_EQ(out.amp, before.amp);
            EXPECT_EQ(out.table, before.table);
            continue;
        }
        EXPECT_EQ(out.kind, c.kind);
        // An amplitude that is no number becomes 0, while a missing one gets the default 1.
        EXPECT_EQ(out.amp, c.amp);
        EXPECT_EQ(out.expr, QString::fromUtf8(c.expr));
        EXPECT_TRUE(out.table.isEmpty());
        EXPECT_TRUE(out.freqTones.isEmpty());
        // Fields not named keep the defaults of a new waveform.
        if (c.kind == 4) {
            EXPECT_EQ(out.dur, 40.0);
            EXPECT_EQ(out.f2, 4.8);
            EXPECT_EQ(out.tones, 10);
            EXPECT_EQ(out.width, 0.2);
        }
    }
    // Without a place to store the result even a well-formed line counts as not recognised.
    EXPECT_FALSE(tpl::parseSigServiceLine("! @UXDR-SIG kind=1", nullptr));
}

// A damaged or hand-edited count must be refused before anything is sized
// from it (a comb of two billion tones would take 16 GB).
TEST(SigFile, ServiceLineWithATonesCountNoWriterMakesIsRefusedWithItsReason)
{
    struct CountCase
    {
        const char *tones;
        bool accepted;
    };
    // 400000 is the last count accepted. A count too big for an int, or one in exponent form, has
    // to be refused instead of being read as 0 the way an oversized kind is. -1 must pass, because
    // the round trip test writes it.
    const CountCase cases[] = {
        {"2000000000", false},
        {"99999999999", false},
        {"1e12", false},
        {"400001", false},
        {"400000", true},
        {"120", true},
        {"-1", true},
    };
    LanguageGuard language(true);
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.tones);
        const QString line = QStringLiteral("! @UXDR-SIG kind=0; amp=1; tones=%1; f1=1; f2=2")
                                 .arg(QLatin1String(c.tones));
        tpl::Signal out;
        // The line says amp=1, so -7 shows whether a refused line has already changed a field.
        out.amp = -7;
        QString error;
        ASSERT_EQ(tpl::parseSigServiceLine(line, &out, &error), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(error.isEmpty());
            EXPECT_EQ(out.tones, QString::fromLatin1(c.tones).toInt());
            continue;
        }
        EXPECT_EQ(out.amp, -7);
        // The message quotes the count as it stands in the line, such as 1e12, not as a converted
        // number.
        EXPECT_EQ(error, QStringLiteral("the service line of the signal file is damaged: "
                                        "tones=%1, but a comb has at most 400000 tones; the "
                                        "waveform is not taken from it")
                             .arg(QLatin1String(c.tones)));
    }
}

TEST(SigFile, FreqLineReaderTakesTheLastLineUpToTheFirstNonNumber)
{
    struct FreqCase
    {
        const char *text;
        QList<double> expected;
    };
    // The last line that starts with #FREQ counts even when it is empty, so the fourth row gives
    // no tones. Blanks, tabs, commas and semicolons all separate numbers, and reading stops at the
    // first item that is no number. The marker must stand in the first column in capitals, but
    // needs no blank after it.
    const FreqCase cases[] = {
        {"#FREQ 1 2 3\n", {1, 2, 3}},
        {"#FREQ 1, 2, abc, 3", {1, 2}},
        {"#FREQ 1 2\r\n! x\r\n#FREQ\t4;5,,6\r\n", {4, 5, 6}},
        {"#FREQ 1 2\n#FREQ\n", {}},
        {"#FREQ7 8", {7, 8}},
        {" #FREQ 1 2", {}},
        {"#freq 1 2", {}},
        {"! #FREQ 1", {}},
        {"", {}},
        {"#FREQ 1e-3 2.5E+1\r", {0.001, 25}},
    };
    for (const FreqCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tpl::readSigFreqLine(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(SigFile, TableReaderTakesTwoNumberLinesOnly)
{
    const QString text = QStringLiteral(
            "! comment 1 2\n"
            "#FREQ 1 2\n"
            "# 3 4\n"
            "0.5; 1e-3\r\n"
            "0.5,1e-3,7\r"
            "\n"
            "   \t  \n"
            "  2\t-3  \n"
            "5\n"
            "abc 1\n"
            "1 abc\n"
            "-1.5e+2 ,; 4 trailing words\n"
            "1 2 ! note\n"
            "+2 +.5\n"
            "1.5.2 3\n"
            "0x10 1\n"
            "1e400 1\n"
            "--1 2\n"
            "7 8e\n");
    // The first two numbers make the sample and anything after them is ignored: "-1.5e+2 ,; 4
    // trailing words" gives (-150, 4). Equal times are kept as they come.
    const QList<QPointF> expected = {
        {0.5, 0.001}, {0.5, 0.001}, {2, -3}, {-150, 4}, {1, 2}, {2, 0.5},
    };
    EXPECT_EQ(tpl::readSigTable(text), expected);
    EXPECT_TRUE(tpl::readSigTable(QString()).isEmpty());
    EXPECT_TRUE(tpl::readSigTable("! only\n# comments\n").isEmpty());

    // Every line left out is named, counted as an editor counts lines: CR LF,
    // a lone CR and a lone LF each end one.
    QList<int> bad = {99};
    EXPECT_EQ(tpl::readSigTable(text, &bad), expected);
    // Comments, the #FREQ line and blank lines are not reported, but they do count towards the
    // line numbers. 1e400 is listed because it does not fit a double.
    EXPECT_EQ(bad, (QList<int>{8, 9, 10, 14, 15, 16, 17, 18}));
    // The reader empties the list before it starts, so numbers from an earlier call do not linger.
    EXPECT_TRUE(tpl::readSigTable(QString(), &bad).isEmpty());
    EXPECT_TRUE(bad.isEmpty());
}

TEST(SigFile, TableReaderNamesTheLinesOfABinaryFileItLeavesOut)
{
    QByteArray bytes("0 1\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append("\n2 3\n\x01\x02 4\n");
    QList<int> bad;
    // The sound rows before and after the binary bytes must survive: a bad line costs only itself
    // and does not stop the reading.
    const QList<QPointF> points = tpl::readSigTable(fromCp1251(bytes), &bad);
    EXPECT_EQ(points, (QList<QPointF>{{0, 1}, {2, 3}}));
    // The byte 10 ends line 2 and the byte 13 the blank line 3 (bytes 11
    // and 12 are white space); the rest of the 256 bytes is line 4, and the
    // control bytes before 4 make line 6.
    EXPECT_EQ(bad, (QList<int>{2, 4, 6}));
}

TEST(SigFile, WhichPortsGetAFileAndUnderWhatName)
{
    tpl::Signal chirp;
    chirp.kind = 1;
    chirp.f1 = 2;
    chirp.f2 = 3;
    tpl::Signal video;
    video.kind = 4;
    tpl::Signal formula;
    formula.kind = 10;
    formula.expr = "t";

    tpl::Port active = filePort(1, chirp);
    tpl::Port passive = filePort(2, video, false);
    tpl::Port excited = filePort(3, formula, false);
    tpl::Port kernelSignal = filePort(4, chirp);
    kernelSignal.signalSource = 0;
    tpl::Port named = filePort(5, video);
    named.sigName = QStringLiteral("probe");

    tpl::Project project = projectWith({active, passive, excited, kernelSignal, named});
    // Being excited is enough for a file even when the port is not active, as port 3 shows. Port 4
    // is active but has signalSource 0, so it gets none.
    project.excitedPorts = {3};
    EXPECT_TRUE(project.portNeedsSigFile(active));
    EXPECT_FALSE(project.portNeedsSigFile(passive));
    EXPECT_TRUE(project.portNeedsSigFile(excited));
    EXPECT_FALSE(project.portNeedsSigFile(kernelSignal));
    EXPECT_TRUE(project.hasSignalFiles());

    // Union of the valid bands of the ports with files; the formula has none.
    const tpl::SignalBand band = project.fileSignalBand();
    EXPECT_TRUE(band.valid);
    // The low end of 0 comes from the waveform of port 5 and the high end of 3 from the chirp's
    // f2. Port 2 adds nothing, as it gets no file.
    EXPECT_EQ(band.low, 0.0);
    EXPECT_EQ(band.high, 3.0);

    EXPECT_EQ(tpl::sigFileBaseName(project, active), "flt_in1");
    EXPECT_EQ(tpl::sigFileBaseName(project, excited), "flt_in3");
    // A sigName of the port's own replaces the name built from task and number.
    EXPECT_EQ(tpl::sigFileBaseName(project, named), "probe");
    tpl::Project unnamed = project;
    unnamed.name.clear();
    // An empty task name is replaced by the word task, so the file name never starts with the
    // underscore.
    EXPECT_EQ(tpl::sigFileBaseName(unnamed, active), "task_in1");
    tpl::Port stranger = filePort(42, chirp);
    // A port that is not in the project is numbered 0, not by its id 42.
    EXPECT_EQ(tpl::sigFileBaseName(project, stranger), "flt_in0");

    const QMap<QString, QByteArray> files = tpl::writeTaskSigFiles(project);
    // QMap hands out its keys sorted, so the expected list is in alphabetical order, not in port
    // order.
    EXPECT_EQ(files.keys(), QStringList({"flt_in1.sig", "flt_in3.sig", "probe.sig"}));

    tpl::Project none = project;
    none.excitedPorts.clear();
    // Port 3 qualified only through excitedPorts; with that list cleared none of these three gets
    // a file.
    none.ports = {passive, kernelSignal, excited};
    EXPECT_FALSE(none.hasSignalFiles());
    EXPECT_FALSE(none.fileSignalBand().valid);
    EXPECT_TRUE(tpl::writeTaskSigFiles(none).isEmpty());

    tpl::Project onlyFormula = projectWith({excited});
    onlyFormula.excitedPorts = {3};
    EXPECT_TRUE(onlyFormula.hasSignalFiles());
    // A formula has no band that could be read from its parameters, so a file may exist while the
    // band stays invalid.
    EXPECT_FALSE(onlyFormula.fileSignalBand().valid);
}

TEST(SigFile, TaskFilesAreCp1251WithCrLfAndALaterSameNameWins)
{
    LanguageGuard language(false);
    tpl::Signal first;
    first.kind = 4;
    tpl::Signal second;
    second.kind = 5;
    tpl::Port a = filePort(1, first);
    a.sigName = QStringLiteral("same");
    a.name = QString::fromUtf8("Вход");
    tpl::Port b = filePort(2, second);
    b.sigName = QStringLiteral("same");
    tpl::Project project = projectWith({a, b});

    bool lossy = false;
    const QMap<QString, QByteArray> files = tpl::writeTaskSigFiles(project, &lossy);
    EXPECT_FALSE(lossy);
    // The map is keyed by file name, so the entry of port 2 replaces that of port 1; the kind 5
    // read below shows which one stayed.
    ASSERT_EQ(files.keys(), QStringList({"same.sig"}));
    const QByteArray bytes = files.value("same.sig");
    tpl::Signal read;
    ASSERT_TRUE(tpl::parseSigServiceLine(serviceLineOf(fromCp1251(bytes)), &read));
    EXPECT_EQ(read.kind, 5);
    // writeSigFile gives LF text, so changing the line ends and encoding it here by hand must
    // produce the very bytes of the task export.
    QString expected = tpl::writeSigFile(project, b);
    expected.replace("\n", "\r\n");
    EXPECT_EQ(bytes, toCp1251(expected));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.contains(toCp1251(QString::fromUtf8("! Форма: Моноцикл — моноцикл tau"))));

    // A name without a CP1251 form raises lossy; a clean later port never clears it.
    project.ports[0].sigName = QStringLiteral("first");
    project.ports[0].name = QString::fromUtf8("\xe2\x98\x85");
    // The call only ever raises the flag, so it has to be cleared here for the check to mean
    // anything.
    lossy = false;
    const QMap<QString, QByteArray> two = tpl::writeTaskSigFiles(project, &lossy);
    EXPECT_TRUE(lossy);
    EXPECT_TRUE(two.value("first.sig").startsWith("! \xd4\xe0\xe9\xeb"));
    // A character that CP1251 lacks is replaced by a question mark, and the file is still written.
    EXPECT_TRUE(two.value("first.sig").contains("\xab?\xbb"));
    project.ports.removeFirst();
    // Starts as true and must stay so: a caller can gather the flag over several calls, but has to
    // clear it before the first one. writeCp1251File differs, as it also sets the flag to false.
    lossy = true;
    tpl::writeTaskSigFiles(project, &lossy);
    EXPECT_TRUE(lossy);
}

// A line break in a name or a formula must not start a line that the kernel
// would read as a sample.
TEST(SigFile, LineBreaksInNamesAndFormulasCannotForgeSamples)
{
    tpl::Signal formula;
    formula.kind = 10;
    formula.expr = QStringLiteral("t\n0 5");
    // Without a duration the plan has no samples, so a point found by the table reader could only
    // come from the digits hidden behind the line breaks.
    formula.dur = 0.0;
    tpl::Port port = filePort(1, formula);
    port.name = QStringLiteral("a\r\n1 2\n3 4");
    tpl::Project project = projectWith({port});
    // The task name is printed in the header comment too, so it needs the same protection as the
    // port name.
    project.name = QStringLiteral("x\n7 8");
    const QString text = tpl::writeSigFile(project, project.ports.first());
    EXPECT_TRUE(tpl::readSigTable(text).isEmpty());
    tpl::Signal read;
    // The formula must stay on the service line; a break kept there would cut it off after the t.
    ASSERT_TRUE(tpl::parseSigServiceLine(serviceLineOf(text), &read));
    // The formula still means the same: blanks do not count in formulas.
    const tpl::Formula before = tpl::parseFormula(formula.expr, 0);
    const tpl::Formula after = tpl::parseFormula(read.expr, 0);
    // Once blanks are dropped, "t\n0 5" is the single name t05, and the formula read back has to
    // give the same name.
    EXPECT_EQ(before.ok, after.ok);
    EXPECT_EQ(before.names, after.names);
}

} // namespace
