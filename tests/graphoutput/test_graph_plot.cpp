// What the graph view computes without a window: y kinds on a sampled sine,
// ranges, x kinds, axis names, mapping, polyline reduction, label formats.
#include "graphplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Used both to build the test waves and as the frequency handed to ComputeY; its period is 1 /
// 1e10 = 1e-10 s, or 100 steps of kDt.
const double kF = 1e10;
const double kDt = 1e-12;  // 100 samples a period

// Two parallel arrays: v[k] is the sample taken at t[k]. Y passes one count for both, so their
// lengths must agree.
struct Signal
{
    std::vector<SmtComplex> v;
    std::vector<double> t;
};

// Takes a plain function pointer, so only lambdas without captures can be passed.
Signal Sampled(int count, double (*f)(double))
{
    Signal s;
    for (int k = 0; k < count; ++k) {
        // Each time is a product, not a running sum, so rounding errors do not pile up along the
        // signal.
        s.t.push_back(k * kDt);
        s.v.push_back(SmtComplex{f(k * kDt), 0});
    }
    return s;
}

std::vector<PlotValue> Y(int kind, const Signal &s)
{
    // ComputeY writes through a raw pointer, so the room for one value per sample must exist
    // before the call.
    std::vector<PlotValue> out(s.v.size());
    ComputeY(kind, s.v.data(), s.t.data(), static_cast<int>(s.v.size()), kF, out.data());
    return out;
}

double Sine(double t)
{
    return std::sin(6.283185307179586 * kF * t);
}

double Half(double)
{
    return 0.5;
}

TEST(GraphPlot, AmplitudeIsZeroFourSamplesThenHoldsThePeaks)
{
    const Signal s = Sampled(300, Sine);
    const std::vector<PlotValue> a = Y(1, s);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(a[k].y, 0) << k;
    // Up to the first peak (sample 25, seen at 26) it follows |v| two back.
    for (int k = 4; k <= 26; ++k)
        EXPECT_EQ(a[k].y, std::fabs(s.v[k - 2].re)) << k;
    // From here the held value is the peak at sample 25, where sin(2 pi * 25 / 100) = 1. The later
    // peaks of |v| at 75, 125 and so on are 1 as well, so the amplitude stays there even while the
    // sine passes through zero.
    for (int k = 27; k < 300; ++k)
        EXPECT_NEAR(a[k].y, 1.0, 1e-12) << k;
}

TEST(GraphPlot, VswrAndLossOfAHeldAmplitude)
{
    const Signal half = Sampled(10, Half);
    // Kind 4 follows (1 + a) / (1 - a): an amplitude of 0.5 gives 1.5 / 0.5 = 3, and the 0 held
    // over the first four samples gives 1.
    const std::vector<PlotValue> vswr = Y(4, half);
    EXPECT_EQ(vswr[0].y, 1) << "held 0 before the fifth sample";
    EXPECT_DOUBLE_EQ(vswr[4].y, 3);
    EXPECT_DOUBLE_EQ(vswr[9].y, 3);
    // Kind 5 is -20 log10(a), about 6.02 for 0.5. A zero amplitude has no finite logarithm, hence
    // the fixed 0.
    const std::vector<PlotValue> loss = Y(5, half);
    EXPECT_EQ(loss[0].y, 0) << "the loss of a zero amplitude is 0";
    EXPECT_DOUBLE_EQ(loss[4].y, -20 * std::log10(0.5));

    // Unlimited, 0.99995 would give 1.99995 / 0.00005 = 39999. The expected 19999 is the ratio at
    // 0.9999, so amplitudes close to 1 are held to that, and the exact comparison also pins the
    // rounding of the division.
    const Signal one = Sampled(10, [](double) { return 0.99995; });
    EXPECT_EQ(Y(4, one)[6].y, 19999.0000000022);
}

TEST(GraphPlot, PhaseChangesOnlyAtFallingZeroCrossings)
{
    // Falling through zero one radian after the half-period grid.
    const Signal s = Sampled(400, [](double t) { return std::sin(6.283185307179586 * kF * t - 1); });
    // Kind 2 is the phase in radians and kind 3 the same in degrees, so the expected one radian
    // reads 57.2958 there and the tolerance grows by about the same factor.
    for (int kind : {2, 3}) {
        const std::vector<PlotValue> p = Y(kind, s);
        int changes = 0;
        for (int k = 1; k < 400; ++k) {
            if (p[k].y == p[k - 1].y)
                continue;
            ++changes;
            // An ASSERT, because going on with k = 1 would read the samples before the start of
            // the array.
            ASSERT_GE(k, 2);
            // The sign change lies between samples k - 2 and k - 1, so a new phase appears one
            // sample after the first negative one.
            EXPECT_TRUE(s.v[k - 2].re > 0 && s.v[k - 1].re < 0) << "kind " << kind << " changed at " << k;
            EXPECT_NEAR(p[k].y, kind == 2 ? 1.0 : 57.29577951308232, kind == 2 ? 1e-3 : 0.06) << k;
        }
        // Without this a phase that never moved would pass the loop. More than one change cannot
        // be demanded, since a later crossing may yield the same number and then counts as none.
        EXPECT_GE(changes, 1);
    }
}

TEST(GraphPlot, RangesRepairDegenerateAndBrokenOnes)
{
    struct Case
    {
        double lo, hi, expectedLo, expectedHi;
    };
    const double inf = INFINITY;
    // Equal ends are moved apart by 5 % of their size, so 2 becomes 1.9 .. 2.1 and -4 becomes -4.2
    // .. -3.8; at zero that would be nothing, so half a unit is used. Reversed ends, infinities,
    // NaN and an end at the largest float value all give 0 .. 1.
    const Case cases[] = {
        {2.0, 2.0, 1.9, 2.1},
        {0.0, 0.0, -0.5, 0.5},
        {-4.0, -4.0, -4.2, -3.8},
        {1.0, 3.0, 1.0, 3.0},
        {3.0, 1.0, 0.0, 1.0},
        {-inf, 1.0, 0.0, 1.0},
        {NAN, 1.0, 0.0, 1.0},
        {3.4028234663852886e38, -3.4028234663852886e38, 0.0, 1.0},
        {-3.4028234663852886e38, 5.0, 0.0, 1.0},
    };
    for (const Case &c : cases) {
        // RepairRange changes both arguments, so it works on copies and the messages can still
        // show the input.
        double lo = c.lo, hi = c.hi;
        RepairRange(lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.expectedLo) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(hi, c.expectedHi) << c.lo << " " << c.hi;
    }
    // A curve without a single finite value must still end up with a range that can be drawn.
    RangeAccumulator none;
    none.Take(NAN);
    none.Take(INFINITY);
    RepairRange(none.lo, none.hi);
    EXPECT_EQ(none.lo, 0.0);
    EXPECT_EQ(none.hi, 1.0);
}

TEST(GraphPlot, XKindsAndAxisNames)
{
    const double times[] = {0, 1e-9, 2e-9};
    for (int k = 0; k < 3; ++k) {
        // Kind 2 turns seconds into nanoseconds, so 1e-9 s becomes 1; the scaling may round, hence
        // the tolerance.
        EXPECT_NEAR(PlotX(2, k, times[k]), k, 1e-12);
        // Kinds 0 and 7 ignore the time and return the sample index.
        EXPECT_EQ(PlotX(0, k, times[k]), k);
        EXPECT_EQ(PlotX(7, k, times[k]), k);
    }
    // Kind 1 is picoseconds. The expectation repeats the multiplication, so the two doubles can be
    // compared exactly.
    EXPECT_EQ(PlotX(1, 0, 3e-12), 3e-12 * 1e12);
    EXPECT_EQ(PlotX(5, 0, 3e-12), 3e-12);
    EXPECT_STREQ(AxisNameOf(XAxisNameTable(), 2), "Time nsec");
    EXPECT_STREQ(AxisNameOf(XAxisNameTable(), 7), "Time n");
    EXPECT_STREQ(AxisNameOf(YAxisNameTable(), 4), "WSVR");
    EXPECT_STREQ(AxisNameOf(YAxisNameTable(), 6), "Delta Phase");
    // An index below the table must not read in front of it; the name falls back to "Signal".
    EXPECT_STREQ(AxisNameOf(YAxisNameTable(), -1), "Signal");
}

// The default plot rectangle over the given ranges.
PlotMapping Over(double xmin, double xmax, double ymin, double ymax)
{
    // The edges keep their defaults, 2000 to 18000 in both directions, and the device numbers in
    // the tests below rest on them.
    PlotMapping m;
    m.Xmin = xmin;
    m.Xmax = xmax;
    m.Ymin = ymin;
    m.Ymax = ymax;
    return m;
}

TEST(GraphPlot, MappingClampsAndSurvivesADegeneratePlot)
{
    PlotMapping m = Over(0, 10, 0, 1);
    EXPECT_EQ(m.XToDevice(0), 2000);
    EXPECT_EQ(m.XToDevice(10), 18000);
    // Halfway through the range is 2000 + 0.5 * 16000 = 10000.
    EXPECT_EQ(m.XToDevice(5), 10000);
    EXPECT_EQ(m.XToDevice(-3), 2000);
    // NaN cannot be clamped by comparing it, yet it has to give a usable coordinate: the left
    // edge.
    EXPECT_EQ(m.XToDevice(NAN), 2000);
    // Device y runs negative downwards, so the lowest value sits at minus the bottom edge.
    EXPECT_EQ(m.YToDevice(0), -18000);
    EXPECT_EQ(m.YToDevice(1), -2000);
    EXPECT_EQ(m.YToDevice(7), -2000);
    EXPECT_DOUBLE_EQ(m.XFromDevice(10000), 5);
    EXPECT_DOUBLE_EQ(m.YFromDevice(-10000), 0.5);
    // Device 0 lies above the plot's top at -2000, so the way back is clamped to Ymax.
    EXPECT_DOUBLE_EQ(m.YFromDevice(0), 1);

    // A tiny window fitted: the right edge left of the left one.
    m.Right = 18;
    m.Bottom = 90;
    // With a width of 18 - 2000 = -1982 nothing can be scaled: every x goes to the left edge and
    // every y to the bottom one.
    EXPECT_EQ(m.XToDevice(5), 2000);
    EXPECT_EQ(m.YToDevice(0.5), -90);
    // The way back would divide by that width; it returns the lower end of the range instead.
    EXPECT_EQ(m.XFromDevice(100), 0);
    EXPECT_EQ(m.YFromDevice(-50), 0);
}

std::vector<PlotValue> Line(const std::vector<double> &ys, double x0 = 0)
{
    std::vector<PlotValue> values;
    for (size_t k = 0; k < ys.size(); ++k)
        values.push_back(PlotValue{x0 + static_cast<double>(k), ys[k]});
    return values;
}

TEST(GraphPlot, PolylineDropsMiddlePointsOfFlatRuns)
{
    const PlotMapping m = Over(0, 10, 0, 1);
    const std::vector<PlotValue> flat = Line({0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    // MapCurve fills one entry here for each sample through a raw pointer, so the vector needs its
    // full size beforehand; the polyline is resized by the call.
    std::vector<GraphPoint> points(flat.size());
    std::vector<GraphPoint> polyline;
    EXPECT_EQ(MapCurve(m, flat.data(), 6, points.data(), polyline), 2);
    ASSERT_EQ(polyline.size(), 2u);
    EXPECT_EQ(polyline[0].x, 2000);
    EXPECT_EQ(polyline[1].x, m.XToDevice(5));

    // Samples 0, 2, 3 and 5 remain: the two ends and the points on either side of the jump. The
    // polyline of the flat run is passed in again and must be replaced, not added to.
    const std::vector<PlotValue> step = Line({0.5, 0.5, 0.5, 0.9, 0.9, 0.9});
    EXPECT_EQ(MapCurve(m, step.data(), 6, points.data(), polyline), 4);
    ASSERT_EQ(polyline.size(), 4u);
    EXPECT_EQ(polyline[1].x, m.XToDevice(2)) << "the point next to a row change stays";
    EXPECT_EQ(polyline[2].x, m.XToDevice(3));
}

TEST(GraphPlot, FixedXRangeCutsThePolyline)
{
    const PlotMapping m = Over(2, 4, 0, 10);
    const std::vector<PlotValue> values = Line({1, 2, 3, 4, 5, 6, 7});
    std::vector<GraphPoint> points(values.size());
    std::vector<GraphPoint> polyline;
    // The samples sit at x = 0 .. 6, and only x = 2, 3 and 4 with y = 3, 4 and 5 lie in the range.
    EXPECT_EQ(MapCurve(m, values.data(), 7, points.data(), polyline), 3);
    ASSERT_EQ(polyline.size(), 3u);
    EXPECT_EQ(polyline[0].x, 2000);
    EXPECT_EQ(polyline[0].y, m.YToDevice(3));
    // The range shortens only the polyline. The points array still has an entry for each sample,
    // so an index means the same sample in both the values and the points.
    EXPECT_EQ(points[0].y, m.YToDevice(3)) << "a first sample left of the range takes the first in range";
    EXPECT_EQ(points[6].y, points[4].y) << "samples right of the range repeat the last point";
}

TEST(GraphPlot, AxisFormatsNeedExactlyOneConversionForADouble)
{
    // Five characters of format and 59 of filler make 64, the longest text accepted; one more
    // falls back to the default.
    const std::string sixtyFour = "%5.2f" + std::string(59, 'x');
    // The text is used as a printf format with one double, so %d, %s or a second conversion would
    // read an argument of the wrong type or one never passed. A doubled percent sign prints itself
    // and does not count as a conversion.
    const std::pair<std::string, std::string> cases[] = {
        {"%5.2f%%", "%5.2f%%"},    {"%d", "%4.3lg"},       {"%g %g", "%4.3lg"},  {"", "%4.3lg"},
        {"%", "%4.3lg"},           {"t=%-+ #08.3le s", "t=%-+ #08.3le s"},       {"%%", "%4.3lg"},
        {"%s", "%4.3lg"},          {sixtyFour, sixtyFour}, {sixtyFour + "x", "%4.3lg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckAxisFormat(c.first.c_str()), c.second) << c.first;
    EXPECT_EQ(CheckAxisFormat(nullptr), "%4.3lg");
}

// The grid sums its steps as the view does; where the axis crosses zero the
// sum leaves a residue of 1e-17 .. 1e-16, which must read 0, while a tick
// that is really small against its step keeps its value.
TEST(GraphPlot, TickAtZeroReadsZeroWhateverTheSumLeaves)
{
    // In each range zero falls on a grid line: from -0.7 to 0.3 the step is 0.1 and zero is the
    // eighth tick.
    const struct
    {
        double lo, hi;
    } ranges[] = {{-1, 1}, {-0.7, 0.3}, {-0.3, 0.7}, {-3.141592653589, 3.141592653589}, {-180, 180}, {-60, 40}};
    for (const auto &range : ranges) {
        const double step = (range.hi - range.lo) / 10;
        double u = range.lo;
        int zeros = 0;
        for (int i = 0; i <= 10; ++i, u += step) {
            char label[64];
            // The format pads to four characters, so a clean zero prints as three blanks and a 0,
            // while a residue would print as something like 1.39e-16.
            std::snprintf(label, sizeof label, "%4.3lg", TickValue(u, step));
            if (std::fabs(u) < 1e-6 * step) {
                ++zeros;
                EXPECT_STREQ(label, "   0") << range.lo << " .. " << range.hi << " tick " << i << " was " << u;
            } else {
                EXPECT_EQ(TickValue(u, step), u);
            }
        }
        // Exactly one tick may be taken for zero; a count of 0 would mean the label check never
        // ran.
        EXPECT_EQ(zeros, 1) << range.lo << " .. " << range.hi;
    }
    // The limit is relative to the step: 1e-6 of a step reads 0 and 1e-5 keeps its value, and
    // 1e-16 stays when the step is only 1e-15. The sign of the step does not matter, and with a
    // step of 0 the value passes unchanged.
    const struct
    {
        double value, step, shown;
    } cases[] = {
        {2.22e-16, 0.628, 0},  {-5.55e-17, 0.2, 0},  {1e-5, 1, 1e-5},        {-1e-5, 1, -1e-5},
        {1e-16, 1e-15, 1e-16}, {5e-22, 1e-15, 0},    {1e-6, 1, 0},           {0.0, 0.0, 0},
        {3.5, 0.0, 3.5},       {2e-16, -0.2, 0},     {-0.0, 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TickValue(c.value, c.step), c.shown) << c.value << " step " << c.step;
    // EXPECT_EQ holds -0.0 and 0.0 for equal, so the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(TickValue(-5.55e-17, 0.2))) << "a negative residue would print as -0";
}

// The plot takes 70 % of the width unless the legend (from 1.15 times the
// plot's right edge plus 400) or the x axis name (from the edge plus 1200)
// would then leave the area; it never goes below 40 %.
TEST(GraphPlot, FittedPlotLeavesRoomForTheLegendAndTheAxisName)
{
    // With a legend of 8000 the edge is (29000 - 100 - 400 - 8000) / 1.15 = 17826, and with an
    // axis name of 9000 it is 29000 - 100 - 1200 - 9000 = 18700. The smallest of these and 70 %
    // wins, but not below 40 %. The bottom is 90 % of the height.
    const struct
    {
        const char *what;
        long width, height, legend, name;
        int right, bottom;
    } cases[] = {
        {"short texts keep 70 %", 29000, 20000, 3000, 2000, 20300, 18000},
        {"a wide legend draws the edge in", 29000, 20000, 8000, 2000, 17826, 18000},
        {"a wide axis name draws the edge in", 29000, 20000, 0, 9000, 18700, 18000},
        {"a legend wider than the area stops at 40 %", 29000, 20000, 30000, 0, 11600, 18000},
        {"a printed page", 19600, 27700, 6000, 1500, 11391, 24930},
        {"no area", 0, 0, 100, 100, 0, 0},
        {"a negative area counts as none", -5, -5, -1, -1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PlotFit fit = FitPlot(c.width, c.height, c.legend, c.name);
        EXPECT_EQ(fit.Right, c.right);
        EXPECT_EQ(fit.Bottom, c.bottom);
        // At the 40 % floor the texts may run out of the area, so room for them is checked only
        // above it; the 1 allows for rounding.
        if (c.width > 0 && fit.Right > static_cast<int>(0.4 * c.width) + 1) {
            EXPECT_LE(static_cast<long>(1.15 * fit.Right) + 400 + c.legend, c.width - 100) << "the legend leaves";
            EXPECT_LE(fit.Right + 1200 + c.name, c.width - 100) << "the axis name leaves";
        }
    }
}

// On paper the legend stands under the plot, which then spans the page but
// for the x axis name; many legend rows push the plot's bottom up, never
// above half the page.
TEST(GraphPlot, PrintedPlotSpansThePageWithTheLegendUnderIt)
{
    // Fifteen rows of 700 under labels of 400, with a gap of 300 and a margin of 100, leave 27700
    // - 10500 - 800 = 16400 for the plot's bottom. Two rows would allow 25500, so the usual 90 %
    // of the height, 24930, stands.
    const struct
    {
        const char *what;
        long width, height, name, labels;
        int rows;
        int right, bottom;
    } cases[] = {
        {"portrait A4, two curves", 19600, 27700, 1500, 400, 2, 16800, 24930},
        {"many curves draw the bottom up", 19600, 27700, 1500, 400, 15, 16800, 16400},
        {"more than half a page of legend stops at half", 19600, 27700, 1500, 400, 40, 16800, 13850},
        {"an axis name wider than the page stops at 40 %", 19600, 27700, 30000, 400, 1, 7840, 24930},
        {"no area", 0, 0, 100, 100, 3, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PageFit fit = FitPrintedPlot(c.width, c.height, c.name, c.labels, c.rows);
        EXPECT_EQ(fit.Right, c.right);
        EXPECT_EQ(fit.Bottom, c.bottom);
        EXPECT_EQ(fit.LegendTop, -(c.bottom + c.labels + 300)) << "the legend starts under the x labels";
        if (c.width > 0 && fit.Right > static_cast<int>(0.4 * c.width) + 1) {
            EXPECT_LE(fit.Right + 1200 + c.name, c.width - 100) << "the axis name leaves";
        }
        // Once the bottom is stopped at half the page the legend may run off it, so the last row
        // is checked only above that floor.
        if (fit.Bottom > c.height / 2 + 1) {
            const LegendPlace last = LegendRowPlace(2000, fit.Right, fit.LegendTop, c.rows - 1);
            EXPECT_GE(last.TextY - 700, -(c.height - 100)) << "the last legend row leaves the page";
        }
    }
}

// Beside the plot the rows keep the screen's places; under it they start at
// the plot's left edge; the sample line stands 350 under the text's top in both.
TEST(GraphPlot, LegendRowsBesideOrUnderThePlot)
{
    // A legend top of 0 selects the places beside the plot. The sample line ends at 1.15 * 18000 =
    // 20700 and the text starts 400 further right; row 2, the third one, has its line at 3 * -700
    // = -2100.
    const LegendPlace beside = LegendRowPlace(2000, 18000, 0, 2);
    EXPECT_EQ(beside.LineFrom, 19800);
    EXPECT_EQ(beside.LineTo, 20700);
    EXPECT_EQ(beside.LineY, -2100);
    EXPECT_EQ(beside.TextX, 21100);
    EXPECT_EQ(beside.TextY, -1750);
    const LegendPlace under = LegendRowPlace(2000, 18000, -20000, 2);
    EXPECT_EQ(under.LineFrom, 2000);
    EXPECT_EQ(under.LineTo, 3000);
    EXPECT_EQ(under.TextX, 3400);
    EXPECT_EQ(under.TextY, -21400);
    EXPECT_EQ(under.LineY, under.TextY - 350);
    EXPECT_EQ(beside.LineY, beside.TextY - 350);
}

// Ten grid steps: labels as wide as a step or less all stand; wider ones
// stand on every second, fifth or tenth line, and one wider than the whole
// plot only on the first.
TEST(GraphPlot, LabelsThinOutInsteadOfRunningIntoEachOther)
{
    // The stride is the smallest of 1, 2, 5 and 10 whose span holds the widest label plus the gap:
    // 1400 + 200 just fits one step of 1600, while 1401 needs two. A result of 0 means that not
    // even ten steps are enough.
    const struct
    {
        long step, widest, gap;
        int stride;
    } cases[] = {
        {1600, 1200, 200, 1}, {1600, 1400, 200, 1}, {1600, 1401, 200, 2}, {1000, 1900, 100, 2},
        {1000, 2100, 100, 5}, {1000, 5000, 0, 5},   {1000, 5001, 0, 10},  {1000, 10001, 0, 0},
        {0, 0, 0, 1},         {-100, 10, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LabelStride(c.step, c.widest, c.gap), c.stride) << c.step << " " << c.widest << " " << c.gap;
    int shown = 0;
    for (int line = 0; line <= 10; ++line)
        shown += LabelShown(line, 5) ? 1 : 0;
    EXPECT_EQ(shown, 3);
    // Stride 0 cannot be used as a divisor; it stands for the first line alone.
    EXPECT_TRUE(LabelShown(0, 0));
    EXPECT_FALSE(LabelShown(10, 0));
}

}  // namespace
