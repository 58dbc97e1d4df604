#include "frequencyplan.h"

#include <algorithm>
#include <cmath>

qint64 frequencyRangeCount(double from, double to, double step)
{
    if (step <= 0.0 || from > to)
        return 1;
    const double count = std::floor((to + step * 0.5 - from) / step) + 1.0;
    // Repeated addition may land one value off the closed form; the count
    // only has to tell a plannable range from one that is not.
    constexpr double kCeiling = 1e12;
    return static_cast<qint64>(std::clamp(count, 1.0, kCeiling));
}

QList<double> frequencyRange(double from, double to, double step)
{
    if (step <= 0.0 || from > to)
        return {from};
    // A step too small to move the sum would never end the loop.
    const qint64 most = frequencyRangeCount(from, to, step) + 1;
    QList<double> list;
    list.reserve(most);
    const double limit = to + step * 0.5;
    for (double f = from; f <= limit && list.size() < most; f += step)
        list.append(f);
    return list;
}

namespace {

// Whether repeated addition of s from a stays within a + 99 values.
bool fitsInOneTask(double a, double b, double s)
{
    const double limit = b + s * 0.5;
    if (limit < a)
        return true;
    double f = a;
    for (int k = 1; k <= 100; ++k) {
        f += s;
        if (f > limit)
            return k < 100;
    }
    return false;
}

} // namespace

double suggestFrequencyStep(double from, double to)
{
    double s = std::ceil((to - from) / 98.0 * 1000.0) / 1000.0;
    s = std::max(0.001, s);
    while (!fitsInOneTask(from, to, s))
        s += 0.001;
    return s;
}
