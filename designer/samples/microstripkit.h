// What the microstrip samples share. The kernels are two-dimensional, so a
// strip of impedance Z0 on a substrate becomes a parallel-plate line of
// width W_eff between two magnetic walls, filled with the strip's effective
// permittivity: the planar model. Here are the substrate in force, the
// sizing of one line, the parameters every microstrip sample offers, their
// datasheet rows and the registry entry they start from.
#pragma once

#include "buildkit.h"
#include "standards.h"

#include <QList>
#include <QPointF>

namespace tpl::samples {

constexpr double kLightMmPerNs = 299.792458;

struct SubstrateSelection
{
    Substrate row;
    double h = 0.0;  // mm, the thickness in force
};

struct MicrostripLine
{
    double z0 = 0.0;      // Ohm
    double w = 0.0;       // mm, the physical strip
    double epsEff = 1.0;
    double wEff = 0.0;    // mm, the planar line

    // Guide wavelength in mm at f GHz.
    double wavelengthAt(double f) const;
};

Param f0Param(double value);
Param junctionCorrectionParam(double value);
Param impedanceParam(const QString &label, double value);
// "sub" and "h": every microstrip sample's list begins with them.
QList<Param> substrateParams();

// "sub" truncated and clamped to the table; "h" above 0 overrides the
// row's thickness.
SubstrateSelection selectedSubstrate(const Values &values);
MicrostripLine designLine(const SubstrateSelection &substrate, double z0);

QList<InfoRow> substrateInfoRow(const SubstrateSelection &substrate);
InfoRow lineInfoRow(const QString &label, const MicrostripLine &line, double f);

// a, the midpoint, b: the points of a straight wall.
QList<QPointF> segmentPoints(const QPointF &a, const QPointF &b);
// A magnetic wall from a to b.
Shape &addWall(BuildState &state, const QString &name, const QPointF &a, const QPointF &b);
// A plane-wave port over a strip end carrying that strip's eps_eff.
Port &addStripPort(BuildState &state, const QString &name, int side, bool active, double from, double to,
                   double epsEff);
// The domain 0..xMax by 0..yMax on the grid `step`.
void setStripDomain(BuildState &state, double step, double xMax, double yMax);
// n points from a * f0 to b * f0, each end first rounded to 0.01 GHz.
void setRelativeSweep(BuildState &state, int n, double a, double b, double f0);

// "Hammerstad-Jensen; Wessel-Kohlhoff planar model" in the current language.
QString microstripSource();
// A microstrip registry entry: category, H-mode kernel, the planar-model
// note after the description and "sub", "h" before the own parameters.
Sample microstripSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                        const QString &description, const QList<Param> &params, Builder builder);

} // namespace tpl::samples
