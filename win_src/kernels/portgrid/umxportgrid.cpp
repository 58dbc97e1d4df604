#include "umxportgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace umxport {

namespace {

// The kernels' speed of light.
constexpr double kLightSpeed = 299792458.0;
// π√2 with that π: ω·dT of the grid per f·DELTA/c.
constexpr double kGridPhaseFactor = 4.442882938157244;

}  // namespace

double PhaseAngle(double frequency, double delta, bool hMode)
{
    if (hMode)
        return kGridPhaseFactor * delta * frequency / kLightSpeed;
    return kGridPhaseFactor * frequency * delta / kLightSpeed;
}

double EpsCoefficient(double eps, double frequency, double delta)
{
    if (eps < 0) {
        const double phase = 2 * kPi * frequency * delta / kLightSpeed;
        return 0.5 * eps * (phase * phase);
    }
    // The port update is singular at W = 4; step around it as the grid does.
    if (std::fabs(eps - 4) < 0.004)
        return eps < 4 ? 15.984 : 16.016;
    return 4 * eps;
}

double CutoffArgument(double theta, double epsCoefficient, double delta, double width)
{
    const double w = epsCoefficient;
    return (0.5 * std::fabs(w) + 2) * std::cos(theta) - 0.5 * w - std::cos(kPi * delta / width);
}

double PhaseArgument(double theta, double epsCoefficient)
{
    const double w = epsCoefficient;
    return (0.5 * std::fabs(w) + 2) * std::cos(theta) - 1 - 0.5 * w;
}

double GridSteps(double minimum, double givenMaximum, double delta)
{
    return std::trunc((givenMaximum - minimum) / delta + 1e-7);
}

double GridMaximum(double minimum, double givenMaximum, double delta)
{
    return minimum + (GridSteps(minimum, givenMaximum, delta) + 1) * delta;
}

bool IsSideTooShort(double minimum, double gridMaximum, double delta)
{
    return 10 * delta > gridMaximum - minimum;
}

double ColumnPosition(double value, double minimum, double maximum, double delta, double lastColumn)
{
    value = std::fmin(std::fmax(value, minimum), maximum);
    if (value >= maximum - delta / 2)
        return lastColumn;
    if (value < minimum + delta / 2)
        return 0;
    return RoundedPosition(value, minimum, delta);
}

double RowPosition(double value, double minimum, double maximum, double delta)
{
    return RoundedPosition(std::fmin(std::fmax(value, minimum), maximum), minimum, delta);
}

PortBorder PortBorderAt(double at, double low, double high, double delta)
{
    // The first rule that matches wins: a domain narrower than two steps
    // puts the port on the low border.
    if (std::fabs(at - low) <= delta)
        return PortBorder::Low;
    if (std::fabs(at - high) <= delta)
        return PortBorder::High;
    if (at >= low && at <= (low + high) / 2)
        return PortBorder::Low;
    if (at > (low + high) / 2 && at <= high)
        return PortBorder::High;
    return PortBorder::None;
}

PortLine PortLineOnGrid(double origin, double end, double link, double from, double to, double delta)
{
    // Two steps from the domain corners, so every port node keeps its four
    // neighbours inside the grid.
    PortLine line;
    line.low = std::max(origin + 2 * delta, link + from);
    const double high = std::min(end - 2 * delta, link + to);
    line.first = RoundedPosition(line.low, origin, delta);
    line.last = RoundedPosition(high, origin, delta);
    line.trimmed = std::trunc(line.first) != std::trunc(RoundedPosition(link + from, origin, delta))
        || std::trunc(line.last) != std::trunc(RoundedPosition(link + to, origin, delta));
    return line;
}

double PortWidth(const PortLine &line, double delta)
{
    return static_cast<double>(PortNodeCount(line) - 1) * delta;
}

int64_t PortNodeCount(const PortLine &line)
{
    if (IsPositionTooBig(line.first) || IsPositionTooBig(line.last))
        return 0;
    return static_cast<int64_t>(line.last) - static_cast<int64_t>(line.first) + 1;
}

}  // namespace umxport
