/*
 * Evaluates waveguide, microstrip, scattering and filter-prototype formulas in plain double
 * arithmetic. The iris and post functions start from guideWavelength, microstripWidth inverts
 * microstripZ0 numerically, and the cylinder series is summed from Bessel functions integrated by
 * Simpson's rule. Nothing is stored between calls, so they may come in any order.
 */
#include "rfformulas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tpl::samples {

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const double kLight = 299.792458;  // mm/ns
const double kSinPi = 1.2246467991473532e-16;

// Composite Simpson over [0, pi] with n intervals; the sine of pi is the
// double nearest it, as the integrands expect.
template <typename F>
double SimpsonOverPi(int n, F f)
{
    // n must be even, since the weights 4 and 2 alternate and the last inner point needs a 4.
    const double h = kPi / n;
    double sum = f(0.0, 0.0) + f(kPi, kSinPi);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 ? 4 : 2) * f(i * h, std::sin(i * h));
    return h * sum / 3;
}

int BesselIntervals(int n, double x)
{
    // The integrands oscillate faster as order and argument grow, so the count grows with both. It
    // is a multiple of 20 and therefore even: n = 2, x = 7.9 gives 40 + 140 + 400 = 580.
    return 20 * std::abs(n) + 20 * static_cast<int>(std::trunc(std::fabs(x))) + 400;
}

} // namespace

double wavelength(double f)
{
    return kLight / f;
}

double guideWavelength(double a, double f, double eps)
{
    const double k = kTwoPi / wavelength(f);
    const double kc = kPi / a;
    // Square of the propagation constant; it is not positive at cutoff and below. For a = 22.86, f
    // = 10, eps = 1 it is about 0.02504, which gives a guide wavelength of 39.7 mm.
    const double s = k * k * eps - kc * kc;
    return s > 0 ? kTwoPi / std::sqrt(s) : 0.0;
}

double irisSusceptance(double a, double d, double f)
{
    const double lg = guideWavelength(a, f, 1);
    // A half-width window makes the tangent 1, so the result is -lg / a; it tends to zero as the
    // window opens to the full width.
    const double t = std::tan(d * kPi / (2 * a));
    return -(lg / a) / (t * t);
}

double irisWindow(double a, double x, double f)
{
    const double lg = guideWavelength(a, f, 1);
    const double q = x > 0 ? lg * x / a : 0.0;
    // Inverts irisSusceptance with x = 1 / |b|: x = a / lg makes q = 1 and gives the window a / 2.
    return (2 * a / kPi) * std::atan(std::sqrt(q));
}

double postReactance(double a, double d, double f)
{
    const double lg = guideWavelength(a, f, 1);
    const double l0 = wavelength(f);
    const double v = (2 * a / l0) * (2 * a / l0);
    double sum = 0;
    // Sums the odd higher modes. Subtracting 1 / m makes the terms fall off as the cube of m, so
    // the sum can stop at 3999. The first root needs 2a / l0 below 3, otherwise the result is NaN.
    for (int m = 3; m <= 3999; m += 2)
        sum += 1 / std::sqrt(static_cast<double>(m) * m - v) - 1.0 / m;
    return (a / (2 * lg)) * (std::log(2 * a / (kPi * d)) - 2 + 2 * sum);
}

double shuntReflection(double b)
{
    return std::fabs(b) / std::sqrt(b * b + 4);
}

std::complex<double> slabReflection(double a, double epsRe, double epsIm, double d, double f)
{
    using C = std::complex<double>;
    const double k = kTwoPi / wavelength(f);
    const double kc2 = a > 0 ? (kPi / a) * (kPi / a) : 0.0;
    // Both roots are taken with a non-positive imaginary part, so that exp(-j g z) decays. With
    // the other root a layer below cutoff would grow with its thickness. Loss is entered as a
    // negative epsIm.
    C g1 = std::sqrt(C(k * k - kc2, 0));
    if (g1.imag() > 0)
        g1 = -g1;
    C g2 = std::sqrt(C(epsRe * k * k - kc2, epsIm * k * k));
    if (g2.imag() > 0)
        g2 = -g2;
    const C r = (g1 - g2) / (g1 + g2);
    const C e = std::exp(C(0, -2) * g2 * d);
    // Closed sum of the repeated reflections between the two faces, where e is one round trip
    // through the slab. Zero thickness gives e = 1 and no reflection.
    return r * (1.0 - e) / (1.0 - r * r * e);
}

double microstripEpsEff(double u, double eps)
{
    double e = (eps + 1) / 2 + ((eps - 1) / 2) / std::sqrt(1 + 12 / u);
    // The narrow-strip correction vanishes at u = 1, so the two ranges join without a jump.
    if (u < 1)
        e += 0.04 * ((eps - 1) / 2) * (1 - u) * (1 - u);
    return e;
}

double microstripZ0(double u, double eps)
{
    const double ee = microstripEpsEff(u, eps);
    // The two branches do not quite meet at u = 1: for eps = 1 they give about 126.6 and 126.1
    // ohm.
    if (u <= 1)
        return 60 / std::sqrt(ee) * std::log(8 / u + 0.25 * u);
    return 376.99111843077515 / (std::sqrt(ee) * (u + 1.393 + 0.667 * std::log(u + 1.444)));
}

double microstripWidth(double z0, double eps)
{
    const double a = (z0 / 60) * std::sqrt((eps + 1) / 2) + ((eps - 1) / (eps + 1)) * (0.23 + 0.11 / eps);
    // The narrow-strip estimate is kept up to u = 2 and replaced by the wide-strip one above it.
    // For 50 ohm and eps = 4.4 it gives about 1.91 and stays.
    double u = 8 * std::exp(a) / (std::exp(2 * a) - 2);
    if (u > 2) {
        const double b = 1184.380430403352 / (2 * z0 * std::sqrt(eps));
        u = 0.6366197723675814
            * (b - 1 - std::log(2 * b - 1) + ((eps - 1) / (2 * eps)) * (std::log(b - 1) + 0.39 - 0.61 / eps));
    }
    // The slope is a forward difference over 0.1 % of u. Each step is held between a quarter and
    // four times u, which keeps u positive for the logarithms. The error tested is the one before
    // the step, so the u returned is already one step better. The cap of 30 ends the loop where no
    // u meets the tolerance.
    for (int step = 0; step < 30; ++step) {
        const double z = microstripZ0(u, eps);
        const double slope = (microstripZ0(1.001 * u, eps) - z) / (0.001 * u);
        if (std::fabs(slope) < 1e-12)
            return u;
        const double next = u - (z - z0) / slope;
        u = std::min(4 * u, std::max(0.25 * u, next));
        if (std::fabs(z - z0) < 1e-9)
            break;
    }
    return u;
}

double planarWidth(double z0, double epsEff, double h)
{
    // Width of a parallel-plate line of this impedance, not of the physical strip: 50 ohm, epsEff
    // = 4, h = 1 gives 3.77 mm.
    return 376.730313668 * h / (z0 * std::sqrt(epsEff));
}

double besselJ(int n, double x)
{
    const double integral =
        SimpsonOverPi(BesselIntervals(n, x), [&](double t, double sinT) { return std::cos(n * t - x * sinT); });
    return integral / kPi;
}

double besselY(int n, double x)
{
    const double finite =
        SimpsonOverPi(BesselIntervals(n, x), [&](double t, double sinT) { return std::sin(x * sinT - n * t); });
    // The second integral runs to infinity. It is cut where the exponent x sinh(s) - n s reaches
    // 60, which leaves a negligible remainder; a small x needs a longer range, up to 50.
    double end = 1;
    for (int i = 0; i < 196 && x * std::sinh(end) - n * end < 60; ++i)
        end += 0.25;
    const int m = 200 * std::abs(n) + 4000;
    const double k = end / m;
    const double p = n % 2 ? -1.0 : 1.0;
    auto tail = [&](double s) { return (std::exp(n * s) + p * std::exp(-n * s)) * std::exp(-x * std::sinh(s)); };
    double sum = tail(0) + tail(end);
    for (int i = 1; i < m; ++i)
        sum += (i % 2 ? 4 : 2) * tail(i * k);
    return (finite - k * sum / 3) / kPi;
}

double cylinderEchoWidth(bool eAlongAxis, double radius, double f)
{
    using C = std::complex<double>;
    const double k = kTwoPi / wavelength(f);
    const double x = k * radius;
    // Terms shrink quickly once the order exceeds x, so twelve more suffice: a 10 mm radius at 10
    // GHz has x = 2.1 and sums orders 0 to 14.
    const int terms = static_cast<int>(std::trunc(x)) + 12;
    if (terms < 0)
        return 0;
    C sum;
    for (int m = 0; m <= terms; ++m) {
        C c;
        if (eAlongAxis) {
            const double j = besselJ(m, x);
            c = j / C(j, -besselY(m, x));
        } else {
            // With the magnetic field along the axis the derivatives take the place of the
            // functions. They come from the neighbouring orders, and order 0 uses -J1 and -Y1.
            const double jd = m == 0 ? -besselJ(1, x) : (besselJ(m - 1, x) - besselJ(m + 1, x)) / 2;
            const double yd = m == 0 ? -besselY(1, x) : (besselY(m - 1, x) - besselY(m + 1, x)) / 2;
            c = jd / C(jd, -yd);
        }
        // Orders m and -m contribute equally, hence the factor 2; the alternating sign is the
        // backscatter direction.
        sum += m == 0 ? c : (m % 2 ? -2.0 : 2.0) * c;
    }
    return (4 / k) * std::norm(sum);
}

double stripEchoWidth(double w, double f, double angleDeg)
{
    const double k = kTwoPi / wavelength(f);
    const double t = angleDeg * kPi / 180;
    const double v = k * w * std::cos(t);
    // Limit of sin(v) / v at normal incidence, where the echo width becomes k w^2.
    const double s = std::fabs(v) < 1e-12 ? 1.0 : std::sin(v) / v;
    return k * w * w * std::sin(t) * std::sin(t) * s * s;
}

double toDb(double x)
{
    // The floor keeps zero out of the logarithm and limits the result to -240 dB.
    return 20 * std::log10(std::max(x, 1e-12));
}

QList<double> butterworthG(int n)
{
    // Both terminations stay 1, and n below 1 returns just these two. For n = 3 the elements
    // between are 1, 2, 1.
    QList<double> g(std::max(n, 0) + 2, 1.0);
    for (int k = 1; k <= n; ++k)
        g[k] = 2 * std::sin((2 * k - 1) * kPi / (2 * n));
    return g;
}

QList<double> chebyshevG(int n, double rippleDb)
{
    QList<double> g(std::max(n, 0) + 2, 1.0);
    if (n < 1)
        return g;
    // The ripple must be above zero. Each element below divides by the one before it, so they are
    // computed in ascending order.
    const double beta = std::log(1 / std::tanh(rippleDb / 17.37));
    const double gamma = std::sinh(beta / (2 * n));
    auto a = [&](int k) { return std::sin((2 * k - 1) * kPi / (2 * n)); };
    auto b = [&](int k) { return gamma * gamma + std::sin(k * kPi / n) * std::sin(k * kPi / n); };
    g[1] = 2 * a(1) / gamma;
    for (int k = 2; k <= n; ++k)
        g[k] = 4 * a(k - 1) * a(k) / (b(k - 1) * g[k - 1]);
    const double load = 1 / std::tanh(beta / 4);
    // An even order needs an unequal load: 0.5 dB ripple gives about 1.984, while an odd order
    // ends on 1.
    g[n + 1] = n % 2 == 1 ? 1.0 : load * load;
    return g;
}

} // namespace tpl::samples
