/*
 * Works out where a port's plane lies, when its excitation runs, which side of the domain a plane
 * coordinate belongs to, and the single-mode band of a guide. The side search tries the kernel's
 * grid rules first and falls back to the halves of the domain.
 */
#include "tplport.h"

#include "kernelgrid.h"
#include "mediumformulas.h"
#include "tplproject.h"
#include "umxportgrid.h"

#include <algorithm>
#include <cmath>

namespace tpl {

double Port::planePosition(double xMin, double xMax, double yMin, double yMax) const
{
    if (ownPlanePos)
        return planePos;
    switch (side) {
    case 1: return xMax;
    case 2: return yMax;
    case 3: return yMin;
    default: return xMin;
    }
}

std::pair<double, double> Port::signalStart(double runTime) const
{
    if (!active)
        return {2 * runTime, 3 * runTime}; // after the end of the run
    // The file's span is cut to the run: -2 to 200 ns in a run of 115 ns gives 0 to 115.
    if (signalSource == 1) {
        const std::pair<double, double> span = signal.timeSpan();
        return {span.first > 0 ? span.first : 0.0, std::min(runTime, span.second)};
    }
    // A centre of 10 and a duration of 4 give 8 to 12, not cut to the run. Other pulse kinds take
    // the whole run.
    if (pulse == 2)
        return {pulseCentre - pulseDuration / 2, pulseCentre + pulseDuration / 2};
    return {0.0, runTime};
}

bool isLeftOrRight(int side)
{
    return side == 0 || side == 1;
}

int nearestSide(bool leftOrRight, double xMin, double xMax, double yMin, double yMax, double c)
{
    // A plane exactly in the middle counts as left or bottom: with Y from 0 to 80, 40 gives side 3
    // and 41 gives side 2.
    if (leftOrRight)
        return c > (xMin + xMax) / 2 ? 1 : 0;
    return c <= (yMin + yMax) / 2 ? 3 : 2;
}

int kernelPortSide(bool leftOrRight, double xMin, double xMax, double yMin, double yMax, double delta, double c)
{
    // The ends, the step and c all pass through kernelLength, so they are compared in the same
    // form.
    const double minimum = kernelLength(leftOrRight ? xMin : yMin);
    const double maximum = kernelLength(leftOrRight ? xMax : yMax);
    const double step = kernelLength(delta);
    if (step > 0 && std::isfinite(minimum) && std::isfinite(maximum)) {
        const double end = umxport::GridMaximum(minimum, maximum, step);
        switch (umxport::PortBorderAt(kernelLength(c), minimum, end, step)) {
        case umxport::PortBorder::Low: return leftOrRight ? 0 : 3;
        case umxport::PortBorder::High: return leftOrRight ? 1 : 2;
        case umxport::PortBorder::None: break;
        }
    }
    return nearestSide(leftOrRight, xMin, xMax, yMin, yMax, c);
}

int kernelPortSide(const Project &project, bool leftOrRight, double c)
{
    return kernelPortSide(leftOrRight, project.xMin, project.xMax, project.yMin, project.yMax, project.delta, c);
}

ModeBand singleModeBand(double aperture, double eps)
{
    // A medium without a sensible eps is taken as nearly vacuum-thin.
    const double s = eps > 0 ? std::sqrt(eps) : 0.001;
    // The second mode cuts off at twice the first. An aperture of 2 mm with eps 1 gives about 75
    // and 150 GHz; eps 4 halves both.
    const double low = kLightMmGhz / (2 * aperture * s);
    return {low, 2 * low};
}

} // namespace tpl
