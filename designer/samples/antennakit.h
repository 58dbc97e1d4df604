// What the antenna samples share: one frequency parameter, an open region
// lined with absorber five steps deep, the standard feed waveguide that
// enters it through a gap in the left strip, the feed's datasheet rows, the
// walls of an H-plane horn and the registry entry with its common tail.
#pragma once

#include "buildkit.h"
#include "standards.h"

namespace tpl::samples {

struct AntennaFeed
{
    WaveguideStandard standard;
    double a = 0.0;       // mm, width of the feed channel
    double yLow = 0.0;    // the lower wall lies below this line
    double yHigh = 0.0;   // yLow + a; the upper wall lies above it
    double cutoff = 0.0;  // GHz, H10
};

Param feedFrequencyParam();

// The standard's first designation: "WR-90" of "WR-90 / R100".
QString standardShortName(const WaveguideStandard &standard);

// The grid step of a feed task: a / 16 or lambda / 20, whichever is finer,
// rounded to divide a into whole cells. Sets DELTA and returns it.
double setFeedGrid(BuildState &state, double a, double f);

// Absorber strips five steps deep on the right, top and bottom edges of the
// domain 0..width by 0..height; top and bottom leave the corners to the
// right strip and to the left edge.
void addOpenSpaceFrame(BuildState &state, double width, double height);

// Sets the domain, the absorber frame with the feed's gap on the left, the
// feed walls over 0..feedLength and the active H10 port. DELTA is set.
AntennaFeed addAntennaFeed(BuildState &state, const QString &wallPrefix, double f, double width, double height,
                           double centreY, double feedLength);
QList<InfoRow> feedInfoRows(const AntennaFeed &feed, double f);
// "%1 (%2 lambda)": an aperture in mm and in wavelengths.
InfoRow apertureRow(const QString &label, double aperture, double lambda);
// An angle in degrees, three significant digits.
QString degreeText(double degrees);
// Straight walls from the feed's wall lines at x0 to an aperture of width
// `aperture` at x1, centred on the feed's axis.
void addHornWalls(BuildState &state, const AntennaFeed &feed, double x0, double x1, double aperture);

// An antenna registry entry: category, H-mode kernel, the description
// followed by the common what-to-look-at tail, the frequency parameter
// before the sample's own ones.
Sample antennaSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                     const QString &description, const QList<Param> &params, Builder builder);

} // namespace tpl::samples
