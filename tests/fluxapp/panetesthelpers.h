// Field files, topologies and panes for the pane tests. Panes render on the
// Null backend under the offscreen platform and on OpenGL under Xvfb.
#pragma once

#include "fluxtesthelpers.h"

#include "fieldpane.h"
#include "viewsettings.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace panetest {

using fluxtest::FrameSpec;

// The frames one after another, as a ".frames" series holds them.
std::string SeriesText(const std::vector<FrameSpec> &frames);

// A topology without blocks on the grid that FrameSpec frames lie on,
// holding the given ε map (row 0 first), with the block records given.
std::string TopologyText(int nX, int nY, const std::vector<double> &eps, const std::string &blocks = {});

// One block record of a topology file: keyword with its blank, then
// x0 max1 min1 y0 max2 min2 number memory kind, without vertices.
std::string BlockText(const std::string &keyword, const std::string &numbers);

// A pane on a newly opened document, shown at a small size.
std::unique_ptr<umxflux::FieldPane> OpenPane(const QString &path,
                                             const umxflux::ViewSettings &settings = umxflux::ViewSettings());

}  // namespace panetest
