#include "umxgeometry.h"

#include <algorithm>
#include <cmath>

bool IsPointInTriangle(double x1, double y1, double x2, double y2, double x3, double y3,
                       double px, double py)
{
    const double area = std::fabs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1));
    const double parts = std::fabs((x2 - px) * (y3 - py) - (y2 - py) * (x3 - px))
                       + std::fabs((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py))
                       + std::fabs((y1 - py) * (x3 - px) - (x1 - px) * (y3 - py));
    if (!(parts <= area + 1e-10 * area))
        return false;
    if (area != 0.0)
        return true;
    // A flat triangle passes the area test for every point of its line; it
    // holds only the points of its own segment.
    return px >= std::min({x1, x2, x3}) && px <= std::max({x1, x2, x3})
        && py >= std::min({y1, y2, y3}) && py <= std::max({y1, y2, y3});
}
