#include "tplport.h"

#include "mediumformulas.h"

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
    if (signalSource == 1) {
        const std::pair<double, double> span = signal.timeSpan();
        return {span.first > 0 ? span.first : 0.0, std::min(runTime, span.second)};
    }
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
    if (leftOrRight)
        return c > (xMin + xMax) / 2 ? 1 : 0;
    return c <= (yMin + yMax) / 2 ? 3 : 2;
}

ModeBand singleModeBand(double aperture, double eps)
{
    // A medium without a sensible eps is taken as nearly vacuum-thin.
    const double s = eps > 0 ? std::sqrt(eps) : 0.001;
    const double low = kLightMmGhz / (2 * aperture * s);
    return {low, 2 * low};
}

} // namespace tpl
