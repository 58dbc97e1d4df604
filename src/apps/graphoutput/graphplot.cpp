/*
 * Turns the samples of a curve into points to draw, and works out where the plot, its legend and
 * its labels go. ComputeY and PlotX supply the values in the units of the chosen axis kinds,
 * RepairRange makes axis bounds usable, and MapCurve takes values through a PlotMapping to device
 * points and a thinned polyline. The fitting functions size the plot around its texts, and
 * LegendRowPlace lays out the legend rows with the same offsets. No function keeps state between
 * calls; the statics are constant.
 */
#include "graphplot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const double kFloatMax = 3.4028234663852886e38;
const double kDoubleMax = 1.7976931348623157e308;
const int kLegendRowHeight = 700;

bool IsFinite(double v)
{
    // False for infinities and also for NaN, since every ordered comparison with NaN is false.
    return std::fabs(v) <= kDoubleMax;
}

// The held amplitude of the VSWR and dB kinds.
double HeldVswr(double h)
{
    // For h = 0.5 this is 1.5 / 0.5 = 3. Close to 1 a constant replaces the division by nearly
    // zero; it continues the formula, which gives about 19999 at h = 0.9999.
    return std::fabs(h - 1) < 0.0001 ? 19999.0000000022 : (h + 1) / (1 - h);
}

double HeldLossDb(double h)
{
    // For h = 0.1 this is 20. The lower bound keeps zero away from the logarithm.
    return h >= 2.2250738585072014e-308 ? -20 * std::log10(h) : 0;
}

}  // namespace

const AxisName *XAxisNameTable()
{
    static const AxisName table[] = {{0, "Time n"},      {5, "Time sec"},  {4, "Time msec"}, {3, "Time mksec"},
                                     {2, "Time nsec"},   {1, "Time psec"}, {-1, ""}};
    return table;
}

const AxisName *YAxisNameTable()
{
    static const AxisName table[] = {{0, "Signal"},          {1, "Amplitude"},       {4, "WSVR"}, {5, "L dB"},
                                     {2, "Phase in radian"}, {3, "Phase in gradus"}, {6, "Delta Phase"},
                                     {-1, ""}};
    return table;
}

const char *AxisNameOf(const AxisName *table, int kind)
{
    // The entry with Kind -1 ends the search, so every table must close with one. An unknown kind
    // gets the name of the first entry.
    for (const AxisName *entry = table; entry->Kind != -1; ++entry)
        if (entry->Kind == kind)
            return entry->Name;
    return table[0].Name;
}

double XUnitFactor(int nXType)
{
    switch (nXType) {
    case 1:
        return 1e12;
    case 2:
        return 1e9;
    case 3:
        return 1e6;
    case 4:
        return 1e3;
    default:
        return 1;
    }
}

double PlotX(int nXType, int k, double x)
{
    if (nXType >= 1 && nXType <= 5)
        return x * XUnitFactor(nXType);
    // For the other kinds the sample's index is the abscissa and x is ignored.
    return k;
}

void ComputeY(int nYType, const SmtComplex *v, const double *t, int count, double frequency, PlotValue *out)
{
    // Kinds 1, 4 and 5 draw an amplitude held from one extremum to the next, 2 and 3 a phase; the
    // rest draw the real part as it is.
    const bool held = nYType == 1 || nYType == 4 || nYType == 5;
    const bool phase = nYType == 2 || nYType == 3;
    if (!held && !phase) {
        for (int k = 0; k < count; ++k)
            out[k].y = v[k].re;
        return;
    }
    const double period = nYType == 3 ? 360 : 6.283185307179586;
    const double threshold = nYType == 3 ? 359.9 : 6.276902121872407;
    // h is the held amplitude or phase; p1 and p2 are the real parts one and two samples back.
    // out[k] is written before sample k is examined, so a new h first shows at k + 1.
    double h = 0, p1 = 0, p2 = 0;
    bool seen = false;
    for (int k = 0; k < count; ++k) {
        if (held) {
            out[k].y = nYType == 1 ? h : nYType == 4 ? HeldVswr(h) : HeldLossDb(h);
        } else {
            // Brings h into one period, removing or adding at most two turns per sample. In
            // degrees 370 becomes 10 and -30 becomes 330, while 359.95 passes the threshold and
            // becomes -0.05, so a phase near zero does not jump to the top.
            if (h > period) {
                h -= period;
                if (h > period)
                    h -= period;
            } else if (h <= 0) {
                h += period;
                if (h <= 0)
                    h += period;
            }
            if (h >= threshold)
                h -= period;
            out[k].y = h;
        }
        const double c = v[k].re;
        if (k == 2) {
            p2 = v[1].re;
            p1 = c;
        } else if (k > 2) {
            if (held) {
                // Opposite slopes on the two sides of p1 mark an extremum: 1, 3, 2 gives 2 * -1 <
                // 0 and holds 3. Three values of practically zero also count, so the amplitude
                // falls when the signal stops. Before the first such event h simply follows |p1|.
                if ((p1 - p2) * (c - p1) < 0 || std::fabs(p2) + std::fabs(p1) + std::fabs(c) < 6.675221575521604e-308) {
                    h = std::fabs(p1);
                    seen = true;
                } else if (!seen) {
                    h = std::fabs(p1);
                }
            } else if (c < 0 && p1 > 0) {
                // A falling zero crossing, placed by linear interpolation between the two samples;
                // p1 > 0 > c keeps the divisor positive. The phase is measured from the middle of
                // period n. With frequency 1, times 2.5 and 2.75, values 1 and -1 and n = 2, it is
                // (2.5 - 2.5 + 0.125) * 360 = 45 degrees.
                const double previous = t[k - 1];
                const int n = PlotMapping::Truncate(frequency * previous);
                h = (previous - (n + 0.5) / frequency + (t[k] - previous) * p1 / (p1 - c)) * frequency * period;
            }
            p2 = p1;
            p1 = c;
        }
    }
}

void RepairRange(double &lo, double &hi)
{
    // The finite tests are needed for NaN, which would pass all the comparisons after them.
    if (!IsFinite(lo) || !IsFinite(hi) || lo > hi || lo <= -kFloatMax || hi >= kFloatMax) {
        lo = 0.0;
        hi = 1.0;
        return;
    }
    if (lo == hi) {
        // Equal bounds are widened so the axis has an extent: 10 becomes 9.5 to 10.5, and 0
        // becomes -0.5 to 0.5.
        const double margin = lo == 0 ? 0.5 : 0.05 * std::fabs(lo);
        lo -= margin;
        hi += margin;
    }
}

double PlotMapping::XFromDevice(int px) const
{
    // An empty plot or range would divide by zero or give no meaningful value, so the lower bound
    // is returned. The negated comparison catches NaN bounds too.
    if (Right <= Left || !(Xmax > Xmin))
        return Xmin;
    const double x = static_cast<double>(px - Left) * (Xmax - Xmin) / (Right - Left) + Xmin;
    return x < Xmin ? Xmin : x > Xmax ? Xmax : x;
}

double PlotMapping::YFromDevice(int py) const
{
    if (Bottom <= Top || !(Ymax > Ymin))
        return Ymin;
    // Device rows run negative here: with Top 0, Bottom 1000 and a range of 0 to 10, py = -1000
    // gives 0, -250 gives 7.5 and 0 gives 10.
    const double y = (static_cast<double>(py + Top) / (Bottom - Top) + 1) * (Ymax - Ymin) + Ymin;
    return y < Ymin ? Ymin : y > Ymax ? Ymax : y;
}

// The first pass fills points for every sample, so the caller must provide count entries; the
// second picks the polyline's vertices from them. The result counts the samples in range that are
// not inside a flat run.
int MapCurve(const PlotMapping &m, const PlotValue *values, int count, GraphPoint *points,
             std::vector<GraphPoint> &polyline)
{
    polyline.clear();
    if (count <= 0)
        return 0;
    int visible = 0;
    bool seenInRange = false;
    // The unreplaced row of the next sample, carried to its own turn.
    int nextRow = m.YToDevice(values[0].y);
    for (int k = 0; k < count; ++k) {
        const double x = values[k].x;
        const int row = nextRow;
        if (k + 1 < count)
            nextRow = m.YToDevice(values[k + 1].y);
        points[k] = GraphPoint{m.XToDevice(x), row};
        if (x < m.Xmin) {
            // A first sample left of the range takes the place of the first one at or past Xmin;
            // the following ones left of it repeat their predecessor.
            if (k == 0) {
                for (int j = 1; j < count; ++j) {
                    if (values[j].x >= m.Xmin) {
                        points[0] = GraphPoint{m.XToDevice(values[j].x), m.YToDevice(values[j].y)};
                        break;
                    }
                }
            } else {
                points[k] = points[k - 1];
            }
            continue;
        }
        if (x > m.Xmax) {
            if (k > 0)
                points[k] = points[k - 1];
            continue;
        }
        // A NaN abscissa fails both tests above and is stopped here.
        if (!(x >= m.Xmin && x <= m.Xmax))
            continue;
        // Drops the inside of a flat run: rows 7, 5, 5, 5, 9 keep 7, 5, 5, 9. Index k - 1 exists
        // because seenInRange needs an earlier sample.
        if (seenInRange && k + 1 < count && values[k + 1].x < m.Xmax && points[k - 1].y == row && nextRow == row)
            continue;
        seenInRange = true;
        ++visible;
    }

    polyline.reserve(static_cast<size_t>(visible));
    bool first = true;
    for (int k = 0; k < count; ++k) {
        const double x = values[k].x;
        if (!(x >= m.Xmin && x <= m.Xmax))
            continue;
        // The first sample in range and the curve's last sample, if in range, are always vertices,
        // so k - 1 and k + 1 exist below.
        if (first || k == count - 1) {
            polyline.push_back(points[k]);
            first = false;
            continue;
        }
        if (values[k + 1].x < m.Xmax && points[k - 1].y == points[k].y && points[k + 1].y == points[k].y)
            continue;
        polyline.push_back(points[k]);
    }
    return visible;
}

PlotFit FitPlot(long width, long height, long legendWidth, long xNameWidth)
{
    // The drawing's own offsets right of the plot: the x axis name starts
    // 1200 beyond its edge, a legend text 400 beyond 1.15 times the edge.
    const double margin = 100;
    const double w = static_cast<double>(std::max(width, 0L));
    const double h = static_cast<double>(std::max(height, 0L));
    double right = 0.7 * w;
    // The tightest limit wins. With width 10000, legend 3000 and axis name 500 the limits are
    // 7000, about 5652 and 8200, so the edge lands near 5652. The floor of 0.4 * w below outranks
    // the texts.
    right = std::min(right, (w - margin - 400 - static_cast<double>(std::max(legendWidth, 0L))) / 1.15);
    right = std::min(right, w - margin - 1200 - static_cast<double>(std::max(xNameWidth, 0L)));
    right = std::max(right, 0.4 * w);
    return PlotFit{PlotMapping::Truncate(right), PlotMapping::Truncate(0.9 * h)};
}

PageFit FitPrintedPlot(long width, long height, long xNameWidth, long labelHeight, int rows)
{
    const double margin = 100;
    // The gap between the x labels and the legend.
    const double gap = 300;
    const double w = static_cast<double>(std::max(width, 0L));
    const double h = static_cast<double>(std::max(height, 0L));
    const double labels = static_cast<double>(std::max(labelHeight, 0L));
    double right = w - margin - 1200 - static_cast<double>(std::max(xNameWidth, 0L));
    right = std::max(right, 0.4 * w);
    // The legend goes under the plot here. Height 10000, labels 300 and two rows give 10000 - 100
    // - 300 - 300 - 1400 = 7900, within the limits 5000 and 9000, and the legend starts at -(7900
    // + 300 + 300) = -8500.
    double bottom = h - margin - labels - gap - kLegendRowHeight * static_cast<double>(std::max(rows, 0));
    bottom = std::max(std::min(bottom, 0.9 * h), 0.5 * h);
    const int fitBottom = PlotMapping::Truncate(bottom);
    return PageFit{PlotMapping::Truncate(right), fitBottom,
                   -PlotMapping::Truncate(fitBottom + labels + gap)};
}

LegendPlace LegendRowPlace(int plotLeft, int plotRight, int top, int i)
{
    // A top of 0 selects the layout to the right of the plot; another value is where a legend
    // below the plot begins.
    if (top == 0) {
        const int from = static_cast<int>(std::trunc(1.1 * plotRight));
        const int to = static_cast<int>(std::trunc(1.15 * plotRight));
        return LegendPlace{from, to, -(i + 1) * kLegendRowHeight, to + 400,
                           static_cast<int>(std::trunc((i + 0.5) * -kLegendRowHeight))};
    }
    // With top -8500, row 1 begins at -9200 and has its middle at -9550.
    const int rowTop = top - i * kLegendRowHeight;
    return LegendPlace{plotLeft, plotLeft + 1000, rowTop - kLegendRowHeight / 2, plotLeft + 1400, rowTop};
}

// Step 100, widest 250 and gap 50 need 300, so strides 1 and 2 fail and 5 is returned. A result of
// 0 means that even every tenth label would not fit; callers must not divide by it.
int LabelStride(long step, long widest, long gap)
{
    const long needed = std::max(widest, 0L) + std::max(gap, 0L);
    for (int stride : {1, 2, 5, 10})
        if (static_cast<double>(stride) * static_cast<double>(step) >= static_cast<double>(needed))
            return stride;
    return 0;
}

double TickValue(double value, double step)
{
    // Adding steps up leaves rounding residue: with step 0.1 a value of 1e-17 is labelled 0.
    return std::fabs(value) <= 1e-6 * std::fabs(step) ? 0.0 : value;
}

// Accepts a format only if it consumes exactly one floating-point argument; anything else yields
// the default. "%6.2f" passes, while "%d", "%*f" and "%f %f" do not.
std::string CheckAxisFormat(const char *format)
{
    static const char kDefault[] = "%4.3lg";
    if (!format)
        return kDefault;
    const size_t length = std::strlen(format);
    if (length == 0 || length > 64)
        return kDefault;
    int conversions = 0;
    for (size_t i = 0; i < length; ++i) {
        if (format[i] != '%')
            continue;
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // strchr also finds the terminating zero, so format[j] is tested first to stay inside the
        // string.
        while (format[j] && std::strchr("-+ #0", format[j]))
            ++j;
        while (format[j] >= '0' && format[j] <= '9')
            ++j;
        if (format[j] == '.') {
            ++j;
            while (format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        if (format[j] == 'l')
            ++j;
        if (!format[j] || !std::strchr("eEfgG", format[j]))
            return kDefault;
        ++conversions;
        // Continues from the conversion letter, so the loop resumes just after it.
        i = j;
    }
    return conversions == 1 ? std::string(format) : std::string(kDefault);
}
