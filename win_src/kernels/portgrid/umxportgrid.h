// How the grid and a port lie on the domain and whether a port carries the
// wave at a frequency: the kernels decide with these, and the designer's
// check asks the same functions, so it warns exactly when a step would stop
// with "Frequency %lg is below cutoff of port (width %lg)", "space discret
// dDelta(%lg) < 10*(X_max-X_min)" or "x0 must be ... for right input".
#pragma once

#include <cmath>
#include <cstdint>

namespace umxport {

// The kernels' own π.
inline constexpr double kPi = 3.141592653589;
// A rounded grid position must stay below this in magnitude.
inline constexpr double kIndexLimit = 2147483647.0;

// Grid column (or row) nearest to a coordinate: the position plus one half,
// cut to a whole node by the caller.
inline double RoundedPosition(double value, double origin, double step)
{
    return (value - origin) / step + 0.5;
}

// Not a number counts as too big: no index is cut from it.
inline bool IsPositionTooBig(double rounded)
{
    return !(std::fabs(rounded) < kIndexLimit);
}

// ω·dT of the grid (θ) at a frequency in Hz and a step in metres. The H
// kernel multiplies DELTA first, as its absorbers do, the X kernel the
// frequency; the last bit can differ.
double PhaseAngle(double frequency, double delta, bool hMode);

// W' of a port whose eps text evaluated to `eps`.
double EpsCoefficient(double eps, double frequency, double delta);

// x of the factor of a sine-profile port `width` metres wide, and of a flat
// ("MAGNETIC") one: the wave passes where x lies within -1..1.
double CutoffArgument(double theta, double epsCoefficient, double delta, double width);
double PhaseArgument(double theta, double epsCoefficient);
inline bool IsBelowCutoff(double argument)
{
    return !(argument >= -1 && argument <= 1);
}

// Steps of a domain side from its minimum to the written maximum; the last
// node lies on or up to one step beyond that maximum.
double GridSteps(double minimum, double givenMaximum, double delta);
double GridMaximum(double minimum, double givenMaximum, double delta);
// A side from its minimum to its grid maximum shorter than ten steps: the
// step stops before its grid is made.
bool IsSideTooShort(double minimum, double gridMaximum, double delta);

// The node nearest a coordinate along one side of the grid [minimum,
// maximum] (both ends on the grid), as a position to cut like
// RoundedPosition: the coordinate is first clamped to the grid. A column
// within half a step of either end takes that end's node (`lastColumn` the
// index of the last); a row is only rounded.
double ColumnPosition(double value, double minimum, double maximum, double delta, double lastColumn);
double RowPosition(double value, double minimum, double maximum, double delta);

// A contour point more than half a step off a grid side [minimum, maximum]
// lands on no node: the kernel drops it. Points within half a step land on
// the border node.
inline bool IsBeyondHalfStep(double value, double minimum, double maximum, double delta)
{
    return value < minimum - delta / 2 || value > maximum + delta / 2;
}

// The border a port linked at `at` across a side [low, high] (high on the
// grid) lies on: within one step of an end it takes that end, otherwise the
// half it lies in; beyond both it has none and the task is refused.
enum class PortBorder
{
    Low,
    High,
    None,
};
PortBorder PortBorderAt(double at, double low, double high, double delta);

// The port's line of nodes across the domain side [origin, end] (end on the
// grid): the block's limits from..to after the link coordinate, kept two
// steps inside the side. first and last are the grid positions of its end
// nodes plus one half, cut to whole nodes by the caller.
// trimmed: the domain's reach, not the block's limits, set an end node.
struct PortLine
{
    double low = 0;
    double first = 0;
    double last = 0;
    bool trimmed = false;
};
PortLine PortLineOnGrid(double origin, double end, double link, double from, double to, double delta);
// The width the factor uses: whole steps between the end nodes.
double PortWidth(const PortLine &line, double delta);
// Nodes of the line; below one when its last end lies before its first, where
// the set-up stops with "Ymax < Ymin" ("Xmax < Xmin" across X). 0 when an
// end lies beyond the grid's index range, where the set-up stops before it
// counts.
int64_t PortNodeCount(const PortLine &line);

// The incident wave of a port whose signal the kernel makes from its U and
// phase texts, at time t (s) of a run at FREQ (Hz). The time loop and the
// designer's check of the S-matrix window evaluate the same expressions.

// ωt that the time loop hands to the ports.
inline double ExcitationAngle(double t, double frequency)
{
    return t * frequency * 2 * kPi;
}
// The phase text's value in the task's angle unit, turned round as the
// kernel applies it.
inline double PortPhase(double value, double angleUnit)
{
    return -(value * angleUnit);
}
inline double IncidentWave(double u, double phase, double omegaT)
{
    return u * std::sin(phase + omegaT);
}
// A port launches only within its excitation window [tMin, tMax] (s).
inline bool IsExcitationTime(double t, double tMin, double tMax)
{
    return !(t < tMin || t > tMax);
}

}  // namespace umxport
