// The basic operators and sqrt are correctly rounded and rounding keeps
// order, so the rounded results at the ends of their operands' ranges
// already hold every rounded result between: those ends are not widened.
// The other functions are only nearly correct and not always monotonic in
// their last bit; their ends are widened by far more than their error.
#include "umxexpressionrange.h"

#include "umxexpressionsteps.h"

#include <algorithm>
#include <cmath>

namespace umxexpr {

namespace {

// Relative widening: hundreds of times the library's error of a few ulps.
constexpr double kSlack = 1e-13;
// Absolute widening, for results that lose their relative precision as
// subnormal numbers.
constexpr double kTiny = 1e-300;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

bool IsFinite(sValueRange range)
{
    return std::isfinite(range.lo) && std::isfinite(range.hi);
}

// The function's values at the ends of a range it rises over, widened.
template <class Function>
sValueRange Rising(sValueRange x, Function function)
{
    return Widened({function(x.lo), function(x.hi)});
}

// Whether phase + k * period lies in the range for some whole k; errs
// towards yes.
bool HoldsPhase(sValueRange a, double phase, double period)
{
    const double margin = 1e-9 * (1 + std::max(std::fabs(a.lo), std::fabs(a.hi)));
    const double k = std::ceil((a.lo - margin - phase) / period) - 1;
    for (int step = 0; step < 3; ++step) {
        const double at = phase + (k + step) * period;
        if (at >= a.lo - margin && at <= a.hi + margin)
            return true;
    }
    return false;
}

// Sine or cosine over an argument range, with the phases of its highest
// and lowest values.
template <class Function>
sValueRange Wave(sValueRange a, double top, double bottom, Function function)
{
    if (a.hi - a.lo >= kTwoPi)
        return Widened({-1, 1});
    sValueRange range = Spanning({function(a.lo), function(a.hi)});
    if (HoldsPhase(a, top, kTwoPi))
        range.hi = 1;
    if (HoldsPhase(a, bottom, kTwoPi))
        range.lo = -1;
    return Widened(range);
}

double Magnitude(sValueRange x)
{
    return std::max(std::fabs(x.lo), std::fabs(x.hi));
}

bool HoldsZero(sValueRange x)
{
    return x.lo <= 0 && x.hi >= 0;
}

// Angles in the task's unit from radians.
sValueRange InAngleUnit(sValueRange radians)
{
    const double factor = AngleFactor();
    return Spanning({radians.lo / factor, radians.hi / factor});
}

bool PowerOnRanges(sValueRange x, sValueRange y, sValueRange &result)
{
    // Overflow is refused before pow is called where the base exceeds 1
    // and the exponent the limit, which falls as the base rises.
    if (x.hi > 1 && y.hi > std::fabs(kExpLimit / std::log(x.hi)) * (1 - 1e-9))
        return false;
    if (x.lo > 0) {
        // y ln x is bilinear: its extremes, and so pow's, lie at corners.
        result = Widened(Spanning({std::pow(x.lo, y.lo), std::pow(x.lo, y.hi), std::pow(x.hi, y.lo),
                                   std::pow(x.hi, y.hi)}));
        return true;
    }
    // A base of zero or below takes only the same whole exponent at every
    // point, and zero only a positive one.
    const double n = y.lo;
    if (y.hi != n || n != std::floor(n) || (x.hi >= 0 && n <= 0))
        return false;
    // Monotonic on each side of zero.
    result = Spanning({std::pow(x.lo, n), std::pow(x.hi, n)});
    if (x.hi > 0)
        result.lo = std::min(result.lo, 0.0);
    result = Widened(result);
    return true;
}

bool FunctionOnRange(int operation, sValueRange x, sValueRange &result)
{
    switch (operation) {
    case 0:
        if (x.lo >= 0)
            result = x;
        else if (x.hi <= 0)
            result = {-x.hi, -x.lo};
        else
            result = {0, Magnitude(x)};
        return true;
    case 1:
        if (x.hi > kExpLimit)
            return false;
        result = Rising(x, [](double v) { return std::exp(v); });
        result.lo = std::max(result.lo, 0.0);
        return true;
    case 2:
        if (x.lo <= 0)
            return false;
        result = Rising(x, [](double v) { return std::log(v); });
        return true;
    case 3:
    case 4:
    case 5: {
        if (Magnitude(x) > kTrigLimit)
            return false;
        const double factor = AngleFactor();
        const sValueRange a = Spanning({x.lo * factor, x.hi * factor});
        if (operation == 3) {
            result = Wave(a, kPi / 2, -kPi / 2, [](double v) { return std::sin(v); });
        } else if (operation == 4) {
            result = Wave(a, 0, kPi, [](double v) { return std::cos(v); });
        } else {
            // No bound across a pole.
            if (a.hi - a.lo >= kPi || HoldsPhase(a, kPi / 2, kPi))
                return false;
            result = Rising(a, [](double v) { return std::tan(v); });
        }
        return true;
    }
    case 7:
        if (x.lo < 0)
            return false;
        result = {std::sqrt(x.lo), std::sqrt(x.hi)};
        return true;
    case 8:
    case 9:
        if (Magnitude(x) > kExpLimit)
            return false;
        if (operation == 8) {
            result = Rising(x, [](double v) { return std::sinh(v); });
        } else {
            const double nearest = HoldsZero(x) ? 0 : std::min(std::fabs(x.lo), std::fabs(x.hi));
            result = Widened({std::cosh(nearest), std::cosh(Magnitude(x))});
        }
        return true;
    case 10:
        result = Rising(x, [](double v) { return std::tanh(v); });
        return true;
    case 11:
        if (Magnitude(x) > 1)
            return false;
        result = InAngleUnit(Rising(x, [](double v) { return std::asin(v); }));
        return true;
    case 12:
        if (Magnitude(x) > 1)
            return false;
        result = InAngleUnit(Widened({std::acos(x.hi), std::acos(x.lo)}));
        return true;
    case 13:
        result = InAngleUnit(Rising(x, [](double v) { return std::atan(v); }));
        return true;
    case 14:
        if (x.lo <= 0)
            return false;
        result = Rising(x, [](double v) { return std::log10(v); });
        return true;
    default:
        return false;
    }
}

}  // namespace

sValueRange Spanning(std::initializer_list<double> values)
{
    return {std::min(values), std::max(values)};
}

sValueRange Widened(sValueRange range)
{
    return {range.lo - std::fabs(range.lo) * kSlack - kTiny, range.hi + std::fabs(range.hi) * kSlack + kTiny};
}

bool OperateOnRanges(int operation, sValueRange x, sValueRange y, sValueRange &result)
{
    if (!IsFinite(x) || !IsFinite(y))
        return false;
    switch (operation) {
    case '+':
        result = {x.lo + y.lo, x.hi + y.hi};
        break;
    case '-':
        result = {x.lo - y.hi, x.hi - y.lo};
        break;
    case '*':
        result = Spanning({x.lo * y.lo, x.lo * y.hi, x.hi * y.lo, x.hi * y.hi});
        break;
    case '/':
        if (HoldsZero(y))
            return false;
        result = Spanning({x.lo / y.lo, x.lo / y.hi, x.hi / y.lo, x.hi / y.hi});
        break;
    case '^':
        if (!PowerOnRanges(x, y, result))
            return false;
        break;
    default:
        if (operation > kLastFunction || !FunctionOnRange(operation, x, result))
            return false;
        break;
    }
    // An infinite value is refused by the evaluator; a range reaching one
    // proves nothing.
    return IsFinite(result);
}

}  // namespace umxexpr
