// The media family: plane waves on dielectrics in a magnetic-wall channel
// and inhomogeneous dielectrics in open space. Builders take values already
// completed and clamped by build(); addMedia appends the family's entries
// in the library's order.
#pragma once

#include "buildkit.h"

namespace tpl::samples {

// Two open magnetic walls from x = 0 to length at yBottom and yTop: the
// channel in which a uniform field travels as a plane wave in free space.
void addChannelWalls(BuildState &state, double length, double yBottom, double yTop);

// DELTA h over a domain from the origin to (xMax, yMax).
void setMediaGrid(BuildState &state, double h, double xMax, double yMax);

// The standards row the plasma samples start from: the first named
// "WR-284...", else the default standard.
int defaultMediaStandard();

Build buildMedSlab(const Values &values);
Build buildMedGrad(const Values &values);
Build buildEpsFile(const Values &values);
Build buildMedLuneburg(const Values &values);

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

void addMedia(QList<Sample> &samples);

} // namespace tpl::samples
