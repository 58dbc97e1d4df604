// Closed-form microwave results the sample builders size their structures
// and fill their datasheets with. Lengths mm, frequencies GHz, angles in
// radians unless an argument says degrees. Pure functions, no errors: what
// they give outside their range is said with each.
#pragma once

#include <QList>

#include <complex>

namespace tpl::samples {

double wavelength(double f);
// H10 guide wavelength of a guide of width a filled with eps; 0 at and
// below cutoff.
double guideWavelength(double a, double f, double eps);
// Normalised shunt susceptance of a thin symmetric inductive iris with a
// window d (negative: inductive).
double irisSusceptance(double a, double d, double f);
// The window of an iris of normalised shunt reactance x; 0 for x <= 0.
double irisWindow(double a, double x, double f);
// Normalised shunt reactance of a centred inductive post of diameter d.
double postReactance(double a, double d, double f);
double shuntReflection(double b);
// Reflection of a slab of thickness d filling a guide of width a (free
// space when a <= 0).
std::complex<double> slabReflection(double a, double epsRe, double epsIm, double d, double f);

// u = w / h.
double microstripEpsEff(double u, double eps);
double microstripZ0(double u, double eps);
// The u of a strip of impedance z0: a closed-form estimate refined by
// Newton steps against microstripZ0.
double microstripWidth(double z0, double eps);
double planarWidth(double z0, double epsEff, double h);

// Integer order by Bessel's integrals with fixed Simpson counts; besselY
// for x > 0.
double besselJ(int n, double x);
double besselY(int n, double x);
// Two-dimensional backscatter echo widths (mm) of a conducting cylinder
// (Mie series) and a strip (physical optics, angleDeg to its plane).
double cylinderEchoWidth(bool eAlongAxis, double radius, double f);
double stripEchoWidth(double w, double f, double angleDeg);
double toDb(double x);

// g0 .. g(n+1) of the low-pass prototypes.
QList<double> butterworthG(int n);
QList<double> chebyshevG(int n, double rippleDb);

} // namespace tpl::samples
