// What the waveguide samples share: the guide of one build taken from a
// standards row, the "n" sweep parameter, the task caption, the four
// datasheet rows of the standard, the straight two-port guide and the
// registry entry every waveguide sample starts from. The H-mode kernel sees
// only the broad wall a: the guide is a channel of width a between two
// metal walls, three grid steps above the domain's lower edge.
#pragma once

#include "buildkit.h"
#include "standards.h"

namespace tpl::samples {

struct WaveguideSetup
{
    WaveguideStandard standard;
    double a = 0.0;       // mm
    double step = 0.0;    // mm, a / N rounded to 1e-6
    double y0 = 0.0;      // lower face of the channel, 3 steps
    double y1 = 0.0;      // upper face, y0 + a
    double cutoff = 0.0;  // GHz, H10
    double centre = 0.0;  // GHz, middle of the band rounded to 0.01
};

// The row index is clamped to the table; N cells across a.
WaveguideSetup waveguideSetup(int standardIndex, int cells);
Param sweepCountParam(int value);
QString waveguideCaption(const QString &start, const WaveguideSetup &setup);
QList<InfoRow> standardInfoRows(const WaveguideSetup &setup);

// Whole-number parameters are read truncated toward zero, a missing key as 0.
int wholeValue(const Values &values, const QString &key);

// DELTA = the setup's step, domain 0..width by 0..height.
void setGuideDomain(BuildState &state, const WaveguideSetup &setup, double width, double height);
// Reset to the task `name` on the setup's grid with a straight guide domain
// 0..length by 0..a + 6 steps, the caption as description and the two
// walls over 0..length.
void startStraightGuide(BuildState &state, const WaveguideSetup &setup, const QString &name, double length,
                        const QString &captionStart);
// Port 1 on the left, active, and port 2 on the right, both over the
// channel.
void addThroughPorts(BuildState &state, const WaveguideSetup &setup);
// n frequencies over the standard's band, S-matrix out, run time for a
// wave path of `length` at the lowest frequency.
void finishBandSweep(BuildState &state, const WaveguideSetup &setup, int n, double length);

// A waveguide registry entry: category, H-mode kernel, the standards line
// as source, the how-to-compute paragraph after the description and "std"
// before the sample's own parameters.
Sample waveguideSample(const QString &id, const QString &title, const QString &subtitle,
                       const QString &description, const QList<Param> &params, Builder builder);

} // namespace tpl::samples
