// What the graph view computes, free of any window: axis kinds and their
// names, the plotted x and y of a curve, automatic ranges, the mapping
// between data and logical coordinates, and the reduction of a curve to the
// polyline that is drawn.
#pragma once

#include "graphrecord.h"

#include <string>
#include <vector>

struct AxisName
{
    int Kind;
    char Name[100];
};

// Tables end with the entry of kind -1.
const AxisName *XAxisNameTable();
const AxisName *YAxisNameTable();
// The name of the entry of that kind, else the table's first name.
const char *AxisNameOf(const AxisName *table, int kind);

// 1e12, 1e9, 1e6, 1e3 for x kinds 1 to 4, else 1.
double XUnitFactor(int nXType);
// Sample k at time x (seconds): x in the kind's unit, or k for kind 0 and
// every unknown kind.
double PlotX(int nXType, int k, double x);

struct PlotValue
{
    double x;
    double y;
};

// The y of every sample by kind: 0 (and any kind not listed) the signal,
// 1 the amplitude held at extrema, 2 and 3 the phase from falling zero
// crossings in radians or degrees, 4 the VSWR, 5 the loss in dB. v are the
// signal values, t the times in seconds, frequency in Hz.
void ComputeY(int nYType, const SmtComplex *v, const double *t, int count, double frequency, PlotValue *out);

// Extent of the finite values taken in.
struct RangeAccumulator
{
    double lo = 3.4028234663852886e38;
    double hi = -3.4028234663852886e38;
    void Take(double value)
    {
        if (!(value >= -1.7976931348623157e308 && value <= 1.7976931348623157e308))
            return;
        lo = value < lo ? value : lo;
        hi = value > hi ? value : hi;
    }
};

// A range that is not finite, inverted or at the float limits becomes
// 0 .. 1; one of zero width is widened by 5 % of its value each side, or
// by 0.5 around 0.
void RepairRange(double &lo, double &hi);

// Data to logical coordinates inside the plot rectangle and back; truncation
// toward zero, clamped. A degenerate plot or range maps to its lower edge
// instead of dividing by zero.
struct PlotMapping
{
    int Left = 2000;
    int Right = 18000;
    int Top = 2000;
    int Bottom = 18000;
    double Xmin = 1.0;
    double Xmax = 10.0;
    double Ymin = 1.0;
    double Ymax = 1.2;

    int XToDevice(double x) const
    {
        if (Right <= Left || !(Xmax > Xmin))
            return Left;
        const int px = Truncate(static_cast<double>(Right - Left) * (x - Xmin) / (Xmax - Xmin) + Left);
        return px < Left ? Left : px > Right ? Right : px;
    }
    int YToDevice(double y) const
    {
        if (Bottom <= Top || !(Ymax > Ymin))
            return -Bottom;
        const int py = Truncate(static_cast<double>(Bottom - Top) * (y - Ymin) / (Ymax - Ymin) - Bottom);
        return py < -Bottom ? -Bottom : py > -Top ? -Top : py;
    }
    double XFromDevice(int px) const;
    double YFromDevice(int py) const;

    // Toward zero, saturated; NaN gives 0.
    static int Truncate(double v)
    {
        if (!(v == v))
            return 0;
        if (v >= 2147483647.0)
            return 2147483647;
        if (v <= -2147483648.0)
            return -2147483647 - 1;
        return static_cast<int>(v);
    }
};

// One curve mapped: the logical point of every sample, and the polyline of
// its in-range samples without the middle points of runs on one pixel row.
// Returns the polyline's point count.
int MapCurve(const PlotMapping &mapping, const PlotValue *values, int count, GraphPoint *points,
             std::vector<GraphPoint> &polyline);

// Where the plot ends in an area of width x height logical units (0.01 mm)
// that also holds, right of the plot, the x axis name and the legend:
// 70 % of the width and 90 % of the height, the right edge drawn in as far
// as the widest legend text or the axis name needs, but never below 40 %
// of the width (a longer text is then cut).
struct PlotFit
{
    int Right;
    int Bottom;
};
PlotFit FitPlot(long width, long height, long legendWidth, long xNameWidth);

// The plot on a printed page of width x height logical units. Paper is
// narrower than a window, so the legend goes under the plot: the plot spans
// the width but for the x axis name right of it, its bottom leaves room for
// the x labels (labelHeight high) and rows legend rows under them, at most
// 90 % and at least half of the height (a longer legend is cut by the page).
// LegendTop is the top of the first legend row (a negative y).
struct PageFit
{
    int Right;
    int Bottom;
    int LegendTop;
};
PageFit FitPrintedPlot(long width, long height, long xNameWidth, long labelHeight, int rows);

// Where legend row i stands: with top 0 beside the plot (from 1.1 times its
// right edge, rows 700 apart from the area's top), else under the plot from
// its left edge, the first row's top at top. The sample line runs from
// LineFrom to LineTo at LineY; the text's top-left corner is at TextX, TextY.
struct LegendPlace
{
    int LineFrom;
    int LineTo;
    int LineY;
    int TextX;
    int TextY;
};
LegendPlace LegendRowPlace(int plotLeft, int plotRight, int top, int i);

// How many of the ten grid steps lie between two labelled grid lines, so
// that labels as long as widest along the axis, each starting at its line,
// keep gap free before the next: 1, 2, 5 or 10; 0 when not even the two ends
// can both have theirs, and only the first line is labelled.
int LabelStride(long step, long widest, long gap);
inline bool LabelShown(int line, int stride)
{
    return stride > 0 ? line % stride == 0 : line == 0;
}

// A grid label's value: the running sum of steps leaves a rounding residue
// where the axis crosses zero, which would print as "1.39e-16". Within a
// millionth of the step from zero the value is 0.
double TickValue(double value, double step);

// The format itself when it holds exactly one conversion for a double and is
// 1 to 64 characters long, else "%4.3lg".
std::string CheckAxisFormat(const char *format);
