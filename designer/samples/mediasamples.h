// The media family: plane waves on dielectrics in a magnetic-wall channel,
// inhomogeneous dielectrics in open space, cold plasma in a feed waveguide
// and scattering bodies in an absorber box. Builders take values already
// completed and clamped by build(); addMedia appends the family's entries
// in the library's order.
#pragma once

#include "buildkit.h"
#include "standards.h"

namespace tpl::samples {

// Two open magnetic walls from x = 0 to length at yBottom and yTop: the
// channel in which a uniform field travels as a plane wave in free space.
void addChannelWalls(BuildState &state, double length, double yBottom, double yTop);

// DELTA h over a domain from the origin to (xMax, yMax).
void setMediaGrid(BuildState &state, double h, double xMax, double yMax);

// The standards row the plasma samples start from: the first named
// "WR-284...", else the default standard.
int defaultMediaStandard();

// The straight feed guide of the plasma samples, as addWaveguideFeed laid
// it out: the channel between the walls and the section left for the
// sample between two feeds of two guide wavelengths.
struct WaveguideFeed
{
    WaveguideStandard standard;  // empty for an index outside the table
    double step = 0.0;           // a / 40 rounded to 1e-6 mm
    double channelBottom = 0.0;  // 3 steps
    double channelTop = 0.0;     // a + 3 steps
    double length = 0.0;
    double sampleStart = 0.0;    // the length of one feed
    double sampleEnd = 0.0;
};

// X-mode task on the guide of the standard row `standardIndex`: DELTA,
// domain and the two metal walls; no port.
WaveguideFeed addWaveguideFeed(BuildState &state, int standardIndex, double sampleLength);

// Open space of width x height: absorber right, bottom and top, and the
// active plane-wave port on the left kept a cell clear of the absorber.
// DELTA must be set before.
void addPlaneWaveSource(BuildState &state, double width, double height);
// The shapes turn about `axis` from 0 to 180 degrees in steps of `stepDeg`,
// after a reference step without them.
void setRotationSweep(BuildState &state, const QList<int> &shapeIds, const QPointF &axis, double stepDeg);

// Electron density (m^-3) of a plasma frequency, magnetisation (T) of an
// electron cyclotron frequency (GHz), and back.
double plasmaDensity(double fp);
double cyclotronField(double fce);
double plasmaFrequency(double density);
double cyclotronFrequency(double field);

Build buildMedSlab(const Values &values);
Build buildMedGrad(const Values &values);
Build buildEpsFile(const Values &values);
Build buildMedLuneburg(const Values &values);
Build buildPlSlab(const Values &values);
Build buildPlMagnetized(const Values &values);
Build buildPlColumn(const Values &values);
Build buildRcsCylinder(const Values &values);
Build buildRcsStrip(const Values &values);
Build buildRcsAirfoil(const Values &values);
Build buildRcsCoated(const Values &values);

// Appended after a description: the channel model, and the open-space box
// with its empty-scene reference run.
QString channelRemark();
QString openSpaceRemark();
// A media registry entry: category, H-mode kernel, fields as given.
Sample mediaSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                   const QString &description, const QList<Param> &params, Builder builder);

Sample medSlabSample();
Sample medGradSample();
Sample medEpsFileSample();
Sample medLuneburgSample();
Sample plSlabSample();
Sample plMagnetizedSample();
Sample plColumnSample();
Sample rcsCylinderSample();
Sample rcsStripSample();
Sample rcsAirfoilSample();
Sample rcsCoatedSample();

void addMedia(QList<Sample> &samples);

} // namespace tpl::samples
