/*
 * Pins down the numeric and text behaviour of the tpl signal functions, selected by an integer
 * kind: 0 to 11 are distinct waveforms, and the rows outside that range fix the fallback. Larger
 * tests loop over a table whose rows take a nearly default tpl::Signal, edit a few fields and
 * state the expected result. Values go through two steps, signalFormula first and then
 * Signal::valueAt with a pointer to its result. Text checks also depend on a process-wide
 * language, so they set it before asking for a string. The expected numbers fit times in ns and
 * frequencies in GHz, which makes period = 1 / f1 without any scaling.
 */
#include "language.h"
#include "languageguard.h"
#include "waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

const double kPi = 3.14159265358979323846;

// Only the kind is set, so the remaining fields keep the defaults of tpl::Signal itself. Many
// expectations below lean on those: dur 40, f1 3, f2 4.8, width 0.2, rise and fall 0.05. Changing
// a default in the struct therefore breaks rows that never mention the field.
tpl::Signal make(int kind)
{
    tpl::Signal s;
    s.kind = kind;
    return s;
}

// Restores the process-wide language after a test changes it.
double valueAt(const tpl::Signal &s, double t)
{
    // The formula must be a named local because valueAt receives its address. It is built again on
    // each call, which is fine for single points but repeats the work when a test samples a whole
    // span.
    const tpl::Formula f = tpl::signalFormula(s);
    return s.valueAt(&f, t);
}

TEST(Waveform, KernelStepIsDeltaOverCTimesRootTwoAndZeroForBadDelta)
{
    // The divisor is the speed of light in mm/ns times the root of two: 299.792458 * 1.41421356 =
    // 423.97056. A cell of 1 mm thus gives about 0.00236 ns, which the next check states
    // independently as a plain number.
    EXPECT_DOUBLE_EQ(tpl::kernelTimeStep(1.0), 1.0 / 423.9705600007665);
    EXPECT_NEAR(tpl::kernelTimeStep(1.0), 0.0023586, 1e-7);
    EXPECT_DOUBLE_EQ(tpl::kernelTimeStep(0.5), 0.5 / 423.9705600007665);
    EXPECT_EQ(tpl::kernelTimeStep(0.0), 0.0);
    EXPECT_EQ(tpl::kernelTimeStep(-1.0), 0.0);
    // NaN makes every ordered comparison false, so a plain "delta <= 0" test would let it through;
    // the result still has to be 0.
    EXPECT_EQ(tpl::kernelTimeStep(std::nan("")), 0.0);
}

TEST(Waveform, TimeSpanOfEveryKindIncludingDegenerateParameters)
{
    // A row holds the absolute begin and end, so the end column already includes the start.
    struct SpanCase
    {
        const char *what;
        tpl::Signal signal;
        double begin, end;
    };
    // A start of 2 instead of 0 shows that the start is added to the end as well, and that a table
    // signal takes its span from its points alone. It is set before the edit runs, so a row could
    // still override it.
    auto with = [](int kind, auto edit) {
        tpl::Signal s = make(kind);
        s.start = 2.0;
        edit(s);
        return s;
    };
    // Length rules behind the numbers: a burst lasts max(periods, 1) / f1, so 3 periods at 2 GHz
    // take 1.5 ns and end at 3.5. Pulses of kinds 3 to 5 last six widths, 6 * 0.5 = 3, and a width
    // of zero or less counts as 1e-9. A trapezoid adds rise, dur and fall with negative parts
    // taken as 0, so -1, 2, -3 gives 2. Unknown kinds use dur, and a negative dur collapses the
    // span to its start.
    const SpanCase cases[] = {
        {"comb", with(0, [](tpl::Signal &) {}), 2.0, 42.0},
        {"comb, negative dur", with(0, [](tpl::Signal &s) { s.dur = -5; }), 2.0, 2.0},
        {"chirp", with(1, [](tpl::Signal &s) { s.dur = 7; }), 2.0, 9.0},
        {"burst, 3 periods of 2 GHz", with(2, [](tpl::Signal &s) { s.f1 = 2; s.periods = 3; }), 2.0, 3.5},
        {"burst, periods 0 counts as 1", with(2, [](tpl::Signal &s) { s.f1 = 4; s.periods = 0; }), 2.0, 2.25},
        {"burst, f1 0 is empty", with(2, [](tpl::Signal &s) { s.f1 = 0; }), 2.0, 2.0},
        {"burst, f1 negative is empty", with(2, [](tpl::Signal &s) { s.f1 = -3; }), 2.0, 2.0},
        {"rf pulse", with(3, [](tpl::Signal &s) { s.width = 0.5; }), 2.0, 5.0},
        {"video pulse, width 0", with(4, [](tpl::Signal &s) { s.width = 0; }), 2.0, 2.0 + 6e-9},
        {"monocycle, negative width", with(5, [](tpl::Signal &s) { s.width = -1; }), 2.0, 2.0 + 6e-9},
        {"trapezoid", with(6, [](tpl::Signal &s) { s.rise = 1; s.dur = 2; s.fall = 3; }), 2.0, 8.0},
        {"trapezoid, negative parts", with(6, [](tpl::Signal &s) { s.rise = -1; s.dur = 2; s.fall = -3; }), 2.0, 4.0},
        {"sawtooth", with(7, [](tpl::Signal &s) { s.dur = 3; }), 2.0, 5.0},
        {"triangle", with(8, [](tpl::Signal &s) { s.dur = 3; }), 2.0, 5.0},
        {"square", with(9, [](tpl::Signal &s) { s.dur = 3; }), 2.0, 5.0},
        {"formula", with(10, [](tpl::Signal &s) { s.dur = 10; }), 2.0, 12.0},
        {"table ignores start", with(11, [](tpl::Signal &s) { s.table = {{-1, 0}, {0, 1}, {4, 2}}; }), -1.0, 4.0},
        {"table of one point", with(11, [](tpl::Signal &s) { s.table = {{3, 1}}; }), 0.0, 0.0},
        {"unknown kind", with(12, [](tpl::Signal &s) { s.dur = 1; }), 2.0, 3.0},
        {"negative kind", with(-1, [](tpl::Signal &s) { s.dur = -1; }), 2.0, 2.0},
    };
    for (const SpanCase &c : cases) {
        // Expectations do not stop the loop, so the trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        const auto [begin, end] = c.signal.timeSpan();
        EXPECT_DOUBLE_EQ(begin, c.begin);
        EXPECT_DOUBLE_EQ(end, c.end);
    }
}

TEST(Waveform, BandAndCentreOfEveryKind)
{
    struct BandCase
    {
        const char *what;
        tpl::Signal signal;
        double low, high;
        bool valid;
        // The centre is a column of its own because it is not simply the middle of the band. Kinds
        // 3 and 7 to 9 report f1: a sawtooth at 0.5 has the band 0.5 to 5 but the centre 0.5.
        double centre;
    };
    auto with = [](int kind, auto edit) {
        tpl::Signal s = make(kind);
        edit(s);
        return s;
    };
    // Half-width of the band of a pulse with the default width of 0.2, about 2.419 GHz. An rf
    // pulse spreads this far to both sides of its carrier, while a video pulse runs from 0 up to
    // it.
    const double h02 = 1.52 / (kPi * 0.2);
    // A burst covers f1 plus and minus f1 / periods: 4 GHz with 2 periods gives 2 to 6, and with
    // one period 0 to 8. Low edges stop at 0, so the 1 GHz rf pulse gets 0 to 3.419 yet keeps its
    // centre at 1. A trapezoid ends at 1 / (pi * larger edge). Zero widths and edges are replaced
    // by 1e-9, hence the values of several hundred million. Swapped f1 and f2 are put in order.
    const BandCase cases[] = {
        {"comb", with(0, [](tpl::Signal &) {}), 3.0, 4.8, true, 3.9},
        {"comb, edges swapped", with(0, [](tpl::Signal &s) { s.f1 = 5; s.f2 = 1; }), 1.0, 5.0, true, 3.0},
        {"chirp", with(1, [](tpl::Signal &s) { s.f1 = 2; s.f2 = 6; }), 2.0, 6.0, true, 4.0},
        {"burst", with(2, [](tpl::Signal &s) { s.f1 = 4; s.periods = 2; }), 2.0, 6.0, true, 4.0},
        {"burst, one period reaches 0", with(2, [](tpl::Signal &s) { s.f1 = 4; s.periods = 0; }), 0.0, 8.0, true, 4.0},
        {"burst, f1 0", with(2, [](tpl::Signal &s) { s.f1 = 0; }), 0.0, 0.0, true, 0.0},
        {"rf pulse", with(3, [](tpl::Signal &s) { s.f1 = 10; }), 10 - h02, 10 + h02, true, 10.0},
        {"rf pulse, low edge clamped", with(3, [](tpl::Signal &s) { s.f1 = 1; }), 0.0, 1 + h02, true, 1.0},
        {"video pulse", with(4, [](tpl::Signal &) {}), 0.0, h02, true, h02 / 2},
        {"monocycle, width 0", with(5, [](tpl::Signal &s) { s.width = 0; }), 0.0, 483831026.9993618, true, 483831026.9993618 / 2},
        {"trapezoid uses the larger edge", with(6, [](tpl::Signal &s) { s.rise = 0.1; s.fall = 0.5; }), 0.0, 1 / (kPi * 0.5), true, 1 / (kPi * 0.5) / 2},
        {"trapezoid, rise and fall 0", with(6, [](tpl::Signal &s) { s.rise = 0; s.fall = 0; }), 0.0, 318309886.1837907, true, 318309886.1837907 / 2},
        {"sawtooth", with(7, [](tpl::Signal &s) { s.f1 = 0.5; }), 0.5, 5.0, true, 0.5},
        {"triangle", with(8, [](tpl::Signal &s) { s.f1 = 0.5; }), 0.5, 5.0, true, 0.5},
        {"square", with(9, [](tpl::Signal &s) { s.f1 = 0.5; }), 0.5, 5.0, true, 0.5},
        {"formula has no band", with(10, [](tpl::Signal &s) { s.expr = "sin(t)"; }), 0.0, 0.0, false, 0.0},
        {"table with tones", with(11, [](tpl::Signal &s) { s.freqTones = {5, 2, 7, 3}; }), 2.0, 7.0, true, 4.5},
        {"table without tones", with(11, [](tpl::Signal &s) { s.table = {{0, 1}, {1, 2}}; }), 0.0, 0.0, false, 0.0},
        {"unknown kind", with(12, [](tpl::Signal &) {}), 0.0, 0.0, false, 0.0},
    };
    for (const BandCase &c : cases) {
        SCOPED_TRACE(c.what);
        const tpl::SignalBand band = tpl::signalBand(c.signal);
        EXPECT_EQ(band.valid, c.valid);
        // The tolerance is absolute up to 1 and relative above it. A fixed 1e-9 would be finer
        // than a double can resolve near 4.8e8, where the spacing between neighbours is about
        // 6e-8.
        EXPECT_NEAR(band.low, c.low, 1e-9 * std::max(1.0, c.low));
        EXPECT_NEAR(band.high, c.high, 1e-9 * std::max(1.0, c.high));
        EXPECT_NEAR(c.signal.centreFrequency(), c.centre, 1e-9 * std::max(1.0, c.centre));
    }
}

TEST(Waveform, ToneListOfCombAlwaysHasAtLeastTwoEvenlySpacedTones)
{
    struct ToneCase
    {
        int tones;
        double f1, f2;
        QList<double> expected;
    };
    // A count below 2 is raised to 2, which yields just the two edges. The step is (high - low) /
    // (count - 1), so five tones from 1 to 2 are 0.25 apart, and the list ascends even when f1 is
    // above f2. Equal edges still give the full count, as repeated values. The steps are exact in
    // binary, so the lists can be compared for equality.
    const ToneCase cases[] = {
        {0, 3, 5, {3, 5}},
        {1, 3, 5, {3, 5}},
        {-4, 3, 5, {3, 5}},
        {3, 5, 3, {3, 4, 5}},
        {5, 1, 2, {1, 1.25, 1.5, 1.75, 2}},
        {3, 2, 2, {2, 2, 2}},
    };
    for (const ToneCase &c : cases) {
        SCOPED_TRACE(c.tones);
        tpl::Signal s = make(0);
        s.tones = c.tones;
        s.f1 = c.f1;
        s.f2 = c.f2;
        EXPECT_EQ(tpl::signalTones(s), c.expected);
    }
    // For a table the stored tones come back untouched and in their own order, unlike the comb,
    // whose tones are computed.
    tpl::Signal table = make(11);
    table.freqTones = {7, 1, 3};
    EXPECT_EQ(tpl::signalTones(table), QList<double>({7, 1, 3}));
    // The kinds between comb and table have no tone list, whatever their f1 and f2 hold.
    for (int kind = 1; kind <= 10; ++kind)
        EXPECT_TRUE(tpl::signalTones(make(kind)).isEmpty()) << kind;
}

// One sample: the signal, the absolute time t and the value expected there. Since t is not
// relative to the start, rows with a start of 1 reach the phase t - 1.
struct ValueCase
{
    const char *what;
    tpl::Signal signal;
    double t;
    double expected;
};

// An amplitude of 2 and a start of 1 make a forgotten scale factor or time shift visible, which 1
// and 0 would hide. The edit comes last, so a row may replace either of them.
template <typename Edit>
tpl::Signal withSignal(int kind, Edit edit)
{
    tpl::Signal s = make(kind);
    s.amp = 2.0;
    s.start = 1.0;
    edit(s);
    return s;
}

TEST(Waveform, ValuesAtTheEdgesOfEveryKind)
{
    auto none = [](tpl::Signal &) {};
    // Frequencies and duration chosen so that no tone is at a zero crossing at the end.
    const tpl::Signal comb = withSignal(0, [](tpl::Signal &s) { s.start = 0; s.dur = 7.3; s.tones = 1; s.f1 = 1; s.f2 = 1.3; });
    // Plain sum of the two edge tones, which is what a comb with a count of 1 must produce. Here
    // tau is the time since the start, and the amplitude is applied by the lines that use it.
    auto combSum = [](double tau) { return std::sin(2 * kPi * 1.0 * tau) + std::sin(2 * kPi * 1.3 * tau); };
    const double combEnd = 2.0 * combSum(7.3);
    const double combMid = 2.0 * combSum(4.1);
    // The comb fades in along a raised cosine over the first 5 % of its duration. At tau 0.25 the
    // fraction is 0.25 / 7.3 = 0.034, about 68 % of the way through the ramp, and the factor is
    // about 0.77.
    const double combRamp = 2.0 * combSum(0.25) * (0.5 - 0.5 * std::cos(kPi * (0.25 / 7.3) / 0.05));
    const tpl::Signal chirp = withSignal(1, [](tpl::Signal &s) { s.dur = 4; s.f1 = 2; s.f2 = 1; });
    // These numbers provoke rounding: in doubles 0.1 + 0.2 - 0.1 comes out slightly above 0.2, so
    // a strict comparison with the duration would return 0 at the last point.
    const tpl::Signal lateComb = withSignal(0, [](tpl::Signal &s) { s.start = 0.1; s.dur = 0.2; s.tones = 1; s.f1 = 1; s.f2 = 1.3; });
    const double lateCombEnd = 2.0 * combSum(0.2);
    const tpl::Signal lateChirp = withSignal(1, [](tpl::Signal &s) { s.start = 0.1; s.dur = 0.2; s.f1 = 1; s.f2 = 2; });
    // The chirp phase is low * tau + (high - low) * tau^2 / (2 * dur). With the edges put in order
    // as 1 and 2, tau 3 and dur 4, this is 3 + 9/8 = 4.125 turns, so the value is 2 * sin(45
    // degrees), about 1.414. A downward sweep from 2 to 1 would give a different phase.
    const double chirpMid = 2.0 * std::sin(2 * kPi * (1 * 3.0 + (2 - 1) * 9.0 / 8));
    const tpl::Signal trap0 = withSignal(6, [](tpl::Signal &s) { s.rise = 0; s.dur = 1; s.fall = 0; });
    // With a start of 1 the rise covers 1 to 3, the top 3 to 4 and the fall 4 to 8. The samples at
    // 2 and 6 sit halfway along an edge and so give half of the amplitude.
    const tpl::Signal trap = withSignal(6, [](tpl::Signal &s) { s.rise = 2; s.dur = 1; s.fall = 4; });
    // The negative fall counts as 0, so the signal ends at 1 + 1 + 1 = 3 and is already 0 at that
    // moment.
    const tpl::Signal trapNegFall = withSignal(6, [](tpl::Signal &s) { s.rise = 1; s.dur = 1; s.fall = -1; });
    // At f1 = 0.5 the period is 2 ns, so t = 1.5 is a quarter and t = 2.5 three quarters of the
    // first period. An f1 of 0 has no period; the phase then stays at 0, giving -A for the
    // sawtooth, 0 for the triangle and +A for the square.
    auto periodic = [](int kind, double f1) {
        return withSignal(kind, [f1](tpl::Signal &s) { s.f1 = f1; s.dur = 10; });
    };
    // The start of 5 separates absolute from relative time: at t = 7 the result must be 2 *
    // sin(7), not 2 * sin(2).
    const tpl::Signal sinT = withSignal(10, [](tpl::Signal &s) { s.start = 5; s.dur = 10; s.expr = "sin(t)"; });
    // The start of 100 and the amplitude of 2 must have no effect on a table. The doubled time 1
    // is a jump: interpolation before it aims at 3, the jump itself yields the later value 7, and
    // after it the line runs from 7 to -1, which is 3 at t = 1.5.
    const tpl::Signal table = withSignal(11, [](tpl::Signal &s) {
        s.start = 100;
        s.table = {{0, 1}, {1, 3}, {1, 7}, {2, -1}};
    });
    // Pulses of kinds 3 to 5 are centred three widths after the start, so a width of 0.5 puts the
    // centre at 2.5. A quarter ns away the envelope is exp(-(0.25 / 0.5)^2) = exp(-0.25). The
    // monocycle is scaled so that its lobes, at width / sqrt(2) from the centre, reach exactly the
    // amplitude, positive first. The ends differ: comb, chirp and formula include their last
    // moment, while a trapezoid is 0 there. Formulas that fail to compile or give a non-finite
    // number count as 0.
    const ValueCase cases[] = {
        {"comb is 0 at its start", comb, 0.0, 0.0},
        {"comb is 0 before its start", comb, -0.5, 0.0},
        {"comb ramps over the first 5 %", comb, 0.25, combRamp},
        {"comb inside", comb, 4.1, combMid},
        {"comb is not ramped down at its end", comb, 7.3, combEnd},
        {"comb is 0 after its end", comb, 7.3001, 0.0},
        {"comb of zero duration", withSignal(0, [](tpl::Signal &s) { s.dur = 0; }), 1.0, 0.0},
        // start + dur - start exceeds dur by rounding here: still the end, not past it.
        {"late comb is not ramped down at its end", lateComb, 0.1 + 0.2, lateCombEnd},
        {"late chirp is not ramped down at its end", lateChirp, 0.1 + 0.2, 2.0 * std::sin(2 * kPi * 0.3)},
        {"chirp is 0 at its start", chirp, 1.0, 0.0},
        {"chirp sweeps up from the lower edge", chirp, 4.0, chirpMid},
        {"burst", withSignal(2, [](tpl::Signal &s) { s.f1 = 2; s.periods = 2; }), 1.125, 2.0},
        {"burst after its periods", withSignal(2, [](tpl::Signal &s) { s.f1 = 2; s.periods = 2; }), 2.01, 0.0},
        {"rf pulse carrier is 0 at the centre", withSignal(3, [](tpl::Signal &s) { s.width = 0.5; s.f1 = 3; }), 2.5, 0.0},
        {"rf pulse a quarter period off centre", withSignal(3, [](tpl::Signal &s) { s.width = 0.5; s.f1 = 1; }), 2.75, 2.0 * std::exp(-0.25)},
        {"video pulse peaks at the centre", withSignal(4, [](tpl::Signal &s) { s.width = 0.5; }), 2.5, 2.0},
        {"video pulse of width 0 is one of 1e-9", withSignal(4, [](tpl::Signal &s) { s.width = 0; }), 1.0 + 3e-9, 2.0},
        {"monocycle lobe before the centre", withSignal(5, [](tpl::Signal &s) { s.width = 1; }), 4.0 - std::sqrt(0.5), 2.0},
        {"monocycle lobe after the centre", withSignal(5, [](tpl::Signal &s) { s.width = 1; }), 4.0 + std::sqrt(0.5), -2.0},
        {"monocycle is 0 at the centre", withSignal(5, [](tpl::Signal &s) { s.width = 1; }), 4.0, 0.0},
        {"trapezoid without edges starts at full amplitude", trap0, 1.0, 2.0},
        {"trapezoid without edges just before its end", trap0, 1.999, 2.0},
        {"trapezoid without edges is 0 at its end", trap0, 2.0, 0.0},
        {"trapezoid rise", trap, 2.0, 1.0},
        {"trapezoid top", trap, 3.5, 2.0},
        {"trapezoid fall", trap, 6.0, 1.0},
        {"trapezoid fall ends at 0", trap, 8.0, 0.0},
        {"trapezoid with negative fall", trapNegFall, 3.0, 0.0},
        {"sawtooth with f1 0 is -A", periodic(7, 0), 4.0, -2.0},
        {"sawtooth at a period start", periodic(7, 0.5), 3.0, -2.0},
        {"sawtooth at a quarter", periodic(7, 0.5), 1.5, -1.0},
        {"sawtooth at three quarters", periodic(7, 0.5), 2.5, 1.0},
        {"triangle with f1 0 is 0", periodic(8, 0), 4.0, 0.0},
        {"triangle peak", periodic(8, 0.5), 1.5, 2.0},
        {"triangle middle", periodic(8, 0.5), 2.0, 0.0},
        {"triangle trough", periodic(8, 0.5), 2.5, -2.0},
        {"triangle rises again", periodic(8, 0.5), 2.875, -0.5},
        {"square with f1 0 is +A", periodic(9, 0), 4.0, 2.0},
        {"square first half", periodic(9, 0.5), 1.99, 2.0},
        {"square second half", periodic(9, 0.5), 2.0, -2.0},
        {"square after its duration", periodic(9, 0.5), 11.5, 0.0},
        {"formula uses the absolute time", sinT, 7.0, 2.0 * std::sin(7.0)},
        {"formula at its start", sinT, 5.0, 2.0 * std::sin(5.0)},
        {"formula at its end", sinT, 15.0, 2.0 * std::sin(15.0)},
        {"formula before its start", sinT, 4.9, 0.0},
        {"formula after its end", sinT, 15.1, 0.0},
        {"formula of an unknown variable", withSignal(10, [](tpl::Signal &s) { s.expr = "x*t"; }), 3.0, 0.0},
        {"formula that does not compile", withSignal(10, [](tpl::Signal &s) { s.expr = "t+"; }), 3.0, 0.0},
        {"formula with a non-finite value", withSignal(10, [](tpl::Signal &s) { s.expr = "1/(t-3)"; }), 3.0, 0.0},
        {"table value as stored, no amp, no start", table, 0.0, 1.0},
        {"table interpolates", table, 0.5, 2.0},
        {"table at a repeated time", table, 1.0, 7.0},
        {"table after a repeated time", table, 1.5, 3.0},
        {"table at its last point", table, 2.0, -1.0},
        {"table before its first point", table, -0.1, 0.0},
        {"table after its last point", table, 2.1, 0.0},
        {"table of two points at one time", withSignal(11, [](tpl::Signal &s) { s.table = {{0, 1}, {0, 5}}; }), 0.0, 1.0},
        {"table of one point", withSignal(11, [](tpl::Signal &s) { s.table = {{0, 5}}; }), 0.0, 0.0},
        {"unknown kind", withSignal(12, none), 2.0, 0.0},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(valueAt(c.signal, c.t), c.expected, 1e-9);
    }
}

TEST(Waveform, FormulaKindNeedsTheCompiledFormula)
{
    tpl::Signal s = withSignal(10, [](tpl::Signal &s) { s.expr = "t*t"; });
    // Without a compiled formula the expression text alone is not evaluated and the value is 0, so
    // callers have to run signalFormula first.
    EXPECT_EQ(s.valueAt(nullptr, 3.0), 0.0);
    const tpl::Formula f = tpl::signalFormula(s);
    ASSERT_TRUE(f.ok);
    // The amplitude scales the formula too: 2 * 3 * 3 = 18.
    EXPECT_EQ(s.valueAt(&f, 3.0), 18.0);
    // Every other kind gives an empty formula and ignores the one passed.
    EXPECT_FALSE(tpl::signalFormula(withSignal(0, [](tpl::Signal &s) { s.expr = "t"; })).ok);
    const tpl::Signal video = withSignal(4, [](tpl::Signal &s) { s.width = 0.5; });
    // The formula passed here is a valid one and would give 2 * 2.5 * 2.5 = 12.5 if it were used,
    // so the 2.0 proves it is ignored.
    EXPECT_EQ(video.valueAt(&f, 2.5), 2.0);
}

TEST(Waveform, PeakAmplitudeScansOnlyCombAndFormula)
{
    struct PeakCase
    {
        const char *what;
        tpl::Signal signal;
        double expected;
        // Zero where the answer must be exact. The scanned rows allow 1e-3, since samples may fall
        // beside the true maximum.
        double tolerance;
    };
    // The scan matters where the amplitude alone misleads: two equal tones add up to 2 * 2 = 4,
    // and 3*sin(t) at amplitude 2 reaches 6. A scan that finds only zeros falls back to |A|. A
    // table uses its stored values without the amplitude, so an empty one gives 0 and not 2.
    const PeakCase cases[] = {
        {"comb of zero duration falls back to |A|", withSignal(0, [](tpl::Signal &s) { s.amp = -3; s.dur = 0; }), 3.0, 0.0},
        {"comb of two equal tones doubles the amplitude", withSignal(0, [](tpl::Signal &s) { s.tones = 2; s.f1 = 1; s.f2 = 1; s.dur = 10; }), 4.0, 1e-3},
        {"formula scanned over its span", withSignal(10, [](tpl::Signal &s) { s.expr = "3*sin(t)"; s.start = 0; s.dur = 10; }), 6.0, 1e-3},
        {"formula that is zero falls back to |A|", withSignal(10, [](tpl::Signal &s) { s.expr = "0*t"; }), 2.0, 0.0},
        {"formula that does not compile gives |A|", withSignal(10, [](tpl::Signal &s) { s.expr = "(t"; s.amp = -5; }), 5.0, 0.0},
        {"table gives its largest |value|", withSignal(11, [](tpl::Signal &s) { s.table = {{0, 1}, {1, -9}, {2, 3}}; }), 9.0, 0.0},
        {"empty table gives 0", withSignal(11, [](tpl::Signal &) {}), 0.0, 0.0},
        {"trapezoid gives |A|", withSignal(6, [](tpl::Signal &s) { s.amp = -1.5; }), 1.5, 0.0},
        {"monocycle gives |A|", withSignal(5, [](tpl::Signal &) {}), 2.0, 0.0},
    };
    for (const PeakCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.signal.peakAmplitude(), c.expected, c.tolerance);
    }
}

TEST(Waveform, PluralWordsFollowRussianAndEnglishRules)
{
    struct PluralCase
    {
        int n;
        bool english;
        const char *expected;
    };
    // The Russian form follows the last two digits: 1 takes the first form, 2 to 4 the second and
    // the rest the third, except that 11 to 14 always take the third, hence 111 with 21 as its
    // counterpart. The sign is ignored when choosing but kept in the text. INT_MIN has no positive
    // counterpart in int, so plain negation would overflow; its ending 48 selects the third form.
    const PluralCase cases[] = {
        {1, false, "1 тон"}, {2, false, "2 тона"}, {5, false, "5 тонов"},
        {11, false, "11 тонов"}, {12, false, "12 тонов"}, {14, false, "14 тонов"},
        {21, false, "21 тон"}, {22, false, "22 тона"}, {111, false, "111 тонов"},
        {0, false, "0 тонов"}, {-1, false, "-1 тон"}, {-23, false, "-23 тона"},
        {1, true, "1 tone"}, {0, true, "0 tones"}, {-1, true, "-1 tone"}, {21, true, "21 tones"},
        {INT_MIN, false, "-2147483648 тонов"},
    };
    for (const PluralCase &c : cases) {
        // Must exist before pluralText runs, because the choice of rule follows the current
        // language and not the words passed in.
        LanguageGuard language(c.english);
        // English has one plural, so the same word fills both the second and the third form.
        EXPECT_EQ(tpl::pluralText(c.n, QString::fromUtf8(c.english ? "tone" : "тон"),
                                  QString::fromUtf8(c.english ? "tones" : "тона"),
                                  QString::fromUtf8(c.english ? "tones" : "тонов")),
                  QString::fromUtf8(c.expected));
    }
}

TEST(Waveform, SummaryTextsOfTheKinds)
{
    struct SummaryCase
    {
        tpl::Signal signal;
        bool english;
        const char *expected;
    };
    auto with = [](int kind, auto edit) {
        tpl::Signal s = make(kind);
        edit(s);
        return s;
    };
    // Rows show the effective values, not the raw fields: a tone count of 1 reads as 2 tones with
    // the step 4.8 - 3 = 1.8, and 0 periods reads as 1. Times are cut to four significant digits
    // (41.23456 becomes 41.23), but steps and trapezoid parts to three. The %2 inside the
    // expression looks like a QString::arg placeholder and has to survive as typed. A table with a
    // single point is reported as empty, since a line needs two.
    const SummaryCase cases[] = {
        {with(0, [](tpl::Signal &s) { s.tones = 1; }), true, "2 tones 3...4.8 GHz with a step of 1.8 GHz, 0...40 ns"},
        {with(0, [](tpl::Signal &s) { s.tones = 1; }), false, "2 тона 3...4.8 ГГц с шагом 1.8 ГГц, 0...40 нс"},
        {with(0, [](tpl::Signal &s) { s.tones = 4; s.f1 = 2; s.f2 = 1; s.start = 1.23456; }), true, "4 tones 1...2 GHz with a step of 0.333 GHz, 1.235...41.23 ns"},
        {with(1, [](tpl::Signal &) {}), true, "carrier from 3 to 4.8 GHz over 40 ns, 0...40 ns"},
        {with(2, [](tpl::Signal &s) { s.periods = 0; s.f1 = 2; }), false, "1 период на 2 ГГц, 0...0.5 нс"},
        {with(3, [](tpl::Signal &) {}), true, "carrier 3 GHz, envelope tau = 0.2 ns, 0...1.2 ns"},
        {with(4, [](tpl::Signal &) {}), true, "bump tau = 0.2 ns, 0...1.2 ns"},
        {with(5, [](tpl::Signal &) {}), false, "моноцикл tau = 0.2 нс, 0...1.2 нс"},
        {with(6, [](tpl::Signal &s) { s.dur = 1.23456; }), true, "rise 0.05 / flat top 1.23 / fall 0.05 ns, 0...1.335 ns"},
        {with(7, [](tpl::Signal &s) { s.f1 = 0; }), true, "repetition frequency 0 GHz (period 0 ns), burst 0...40 ns"},
        {with(9, [](tpl::Signal &s) { s.f1 = 3; }), true, "repetition frequency 3 GHz (period 0.3333 ns), burst 0...40 ns"},
        {with(10, [](tpl::Signal &s) { s.expr = "sin(%2*t)"; }), false, "a(t) = sin(%2*t), 0...40 нс"},
        {with(11, [](tpl::Signal &s) { s.table = {{0, 0}, {1, 1}, {2, 0}}; }), true, "3 points, 0...2 ns"},
        {with(11, [](tpl::Signal &s) { s.table = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}}; }), false, "5 точек, 0...4 нс"},
        {with(11, [](tpl::Signal &s) { s.table = {{0, 0}}; }), true, "the table is empty - at least two points are needed"},
        {with(11, [](tpl::Signal &) {}), false, "таблица пуста — нужно не меньше двух точек"},
        {with(12, [](tpl::Signal &) {}), true, ""},
    };
    for (const SummaryCase &c : cases) {
        SCOPED_TRACE(c.expected);
        LanguageGuard language(c.english);
        EXPECT_EQ(tpl::signalSummary(c.signal), QString::fromUtf8(c.expected));
    }
}

TEST(Waveform, KindNamesTraitsAndDescriptions)
{
    {
        LanguageGuard language(true);
        EXPECT_EQ(tpl::signalKindName(0), "Tone comb");
        EXPECT_EQ(tpl::signalKindName(11), "Custom table");
        // Numbers just past either end get the general name, while their description is empty, so
        // a caller can show a name in any case.
        EXPECT_EQ(tpl::signalKindName(12), "Signal");
        EXPECT_EQ(tpl::signalKindName(-1), "Signal");
        EXPECT_TRUE(tpl::signalKindDescription(2).contains("\"monopulse\""));
        EXPECT_TRUE(tpl::signalKindDescription(12).isEmpty());
    }
    {
        LanguageGuard language(false);
        EXPECT_EQ(tpl::signalKindName(1), QString::fromUtf8("ЛЧМ (чирп)"));
        EXPECT_EQ(tpl::signalKindName(12), QString::fromUtf8("Сигнал"));
        EXPECT_TRUE(tpl::signalKindDescription(11).contains(QString::fromUtf8("«время, значение»")));
    }
    struct TraitsCase
    {
        int kind;
        tpl::SignalTraits expected;
    };
    // band, tones, carrier, repetitionRate, periods, duration, tau, edges, formula, table
    const TraitsCase cases[] = {
        {0, {true, true, false, false, false, true, false, false, false, false}},
        {2, {false, false, true, false, true, false, false, false, false, false}},
        {3, {false, false, true, false, false, false, true, false, false, false}},
        {6, {false, false, false, false, false, true, false, true, false, false}},
        {8, {false, false, false, true, false, true, false, false, false, false}},
        {10, {false, false, false, false, false, true, false, false, true, false}},
        {11, {false, false, false, false, false, false, false, false, false, true}},
        {12, {}},
        {-3, {}},
    };
    for (const TraitsCase &c : cases) {
        SCOPED_TRACE(c.kind);
        const tpl::SignalTraits t = tpl::signalKindTraits(c.kind);
        const tpl::SignalTraits &e = c.expected;
        // Compared one field at a time, so a failure names the trait that differs.
        EXPECT_EQ(t.band, e.band);
        EXPECT_EQ(t.tones, e.tones);
        EXPECT_EQ(t.carrier, e.carrier);
        EXPECT_EQ(t.repetitionRate, e.repetitionRate);
        EXPECT_EQ(t.periods, e.periods);
        EXPECT_EQ(t.duration, e.duration);
        EXPECT_EQ(t.tau, e.tau);
        EXPECT_EQ(t.edges, e.edges);
        EXPECT_EQ(t.formula, e.formula);
        EXPECT_EQ(t.table, e.table);
    }
}

TEST(Waveform, ToneLimitWarningOnlyAboveNinetyNineTones)
{
    QList<double> tones;
    // Exactly at the limit: the tones run from 1 to 1 + 98 * 0.5 = 50 GHz, and no warning is due
    // yet.
    for (int i = 0; i < 99; ++i)
        tones.append(1.0 + i * 0.5);
    EXPECT_TRUE(tpl::toneLimitWarning(tones).isEmpty());
    EXPECT_TRUE(tpl::toneLimitWarning({}).isEmpty());
    // The hundredth tone is far below the others, so the range in the message reveals whether it
    // was taken from the first 99 only. Including it would move the lower end away from 1.
    tones.append(1e-5);
    LanguageGuard language(true);
    EXPECT_EQ(tpl::toneLimitWarning(tones),
              "The #FREQ line in the file names 100 tones, but the package takes at most 99 - "
              "neither the radiation pattern nor post-processing can handle more.\n\nThe first "
              "99 (1...50 GHz) will go into the task, the remaining 1 are discarded. The signal "
              "itself is untouched: all points are taken.");
    // The language is switched by hand while the guard from above is still alive. With 101 tones
    // the Russian text also needs the singular form, and two tones are now dropped.
    setEnglish(false);
    tones.append(7);
    EXPECT_EQ(tpl::toneLimitWarning(tones),
              QString::fromUtf8("Строка #FREQ в файле называет 101 тон, а пакет берёт не больше "
                                "99 — больше не умеют ни диаграмма направленности, ни "
                                "постобработка.\n\nВ задание пойдут первые 99 (1…50 ГГц), "
                                "остальные 2 отброшены. Сам сигнал не тронут: точки взяты все."));
}

// The gallery pictures and new ports start from these; every field the row
// does not override keeps the base value.
TEST(Waveform, PresetOfEveryKindIsTheBaseWithItsOverrides)
{
    // Every field is written out instead of relying on the defaults of the struct, so a changed
    // default cannot shift the expected and the actual signal together.
    auto base = [](int kind) {
        tpl::Signal s;
        s.kind = kind;
        s.amp = 1;
        s.start = 0;
        s.dur = 40;
        s.f1 = 3;
        s.f2 = 4.8;
        s.tones = 10;
        s.periods = 1;
        s.width = 0.2;
        s.rise = 0.05;
        s.fall = 0.05;
        s.expr.clear();
        s.table.clear();
        s.freqTones.clear();
        return s;
    };
    struct PresetCase
    {
        int kind;
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert.
        void (*edit)(tpl::Signal &);
    };
    // Kinds 12 and -1 have no overrides, yet the preset still carries the number it was asked for
    // instead of being mapped to a valid kind.
    const PresetCase cases[] = {
        {0, [](tpl::Signal &s) { s.tones = 4; s.f1 = 2; s.f2 = 3.2; s.dur = 3; }},
        {1, [](tpl::Signal &s) { s.f1 = 0.7; s.f2 = 4.0; s.dur = 3; }},
        {2, [](tpl::Signal &s) { s.periods = 3; s.f1 = 1.5; }},
        {3, [](tpl::Signal &s) { s.width = 0.35; }},
        {4, [](tpl::Signal &s) { s.width = 0.35; }},
        {5, [](tpl::Signal &s) { s.width = 0.35; }},
        {6, [](tpl::Signal &s) { s.dur = 1.2; s.rise = 0.4; s.fall = 0.4; }},
        {7, [](tpl::Signal &s) { s.dur = 2.5; s.f1 = 1.2; }},
        {8, [](tpl::Signal &s) { s.dur = 2.5; s.f1 = 1.2; }},
        {9, [](tpl::Signal &s) { s.dur = 2.5; s.f1 = 1.2; }},
        {10, [](tpl::Signal &s) { s.expr = "exp(-t)*sin(2*3.14159265*2.5*t)"; s.dur = 3; }},
        {11, [](tpl::Signal &s) {
             s.table = {{0, 0}, {0.4, 0.9}, {0.8, 0.2}, {1.2, 0.55},
                        {1.6, -0.7}, {2.0, -0.15}, {2.4, -0.5}, {2.8, 0}};
         }},
        {12, [](tpl::Signal &) {}},
        {-1, [](tpl::Signal &) {}},
    };
    for (const PresetCase &c : cases) {
        tpl::Signal want = base(c.kind);
        c.edit(want);
        // Doubles are compared exactly, as presets are assigned constants and not computed values.
        const tpl::Signal got = tpl::defaultSignal(c.kind);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.amp, want.amp) << c.kind;
        EXPECT_EQ(got.start, want.start) << c.kind;
        EXPECT_EQ(got.dur, want.dur) << c.kind;
        EXPECT_EQ(got.f1, want.f1) << c.kind;
        EXPECT_EQ(got.f2, want.f2) << c.kind;
        EXPECT_EQ(got.tones, want.tones) << c.kind;
        EXPECT_EQ(got.periods, want.periods) << c.kind;
        EXPECT_EQ(got.width, want.width) << c.kind;
        EXPECT_EQ(got.rise, want.rise) << c.kind;
        EXPECT_EQ(got.fall, want.fall) << c.kind;
        EXPECT_EQ(got.expr, want.expr) << c.kind;
        EXPECT_EQ(got.table, want.table) << c.kind;
        EXPECT_EQ(got.freqTones, want.freqTones) << c.kind;
    }
}

TEST(Waveform, EveryPresetHasAVisibleWaveOverItsSpan)
{
    EXPECT_EQ(tpl::defaultSignal(11).timeSpan(), std::make_pair(0.0, 2.8));
    // The burst preset has 3 periods at 1.5 GHz, so its span must be 3 / 1.5 = 2 ns, although its
    // dur field still says 40.
    const auto burst = tpl::defaultSignal(2).timeSpan();
    EXPECT_EQ(burst.first, 0.0);
    EXPECT_DOUBLE_EQ(burst.second, 2.0);
    EXPECT_TRUE(tpl::signalFormula(tpl::defaultSignal(10)).ok);
    for (int kind = 0; kind < 12; ++kind) {
        const tpl::Signal s = tpl::defaultSignal(kind);
        const auto [t0, t1] = s.timeSpan();
        // An empty span would make all samples below fall on one moment, so this is checked first.
        EXPECT_GT(t1, t0) << kind;
        double peak = 0;
        // The 401 samples include both ends of the span. Their largest magnitude only has to pass
        // 0.1, a tenth of the preset amplitude of 1, so the check catches a flat picture without
        // depending on the exact shape.
        for (int i = 0; i <= 400; ++i)
            peak = std::max(peak, std::fabs(valueAt(s, t0 + i * (t1 - t0) / 400)));
        EXPECT_GT(peak, 0.1) << kind;
    }
}

} // namespace
