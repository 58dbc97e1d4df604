#pragma once

#include "topologyblocks.h"

#include <QList>
#include <QSet>
#include <QString>

namespace tpl {

struct Project;
struct Variant;

// The ordered blocks of one step: shapes in list order, then ports. Extra
// blocks of a shape are numbered on from the largest id of the project.
// angle: the step's rotation angle as an expression, empty when it has none;
// omitRotated: the step leaves the rotating object out.
QList<TopologyBlock> writeTopology(const Project &project, bool comments, const Variant *variant,
                                   int excitedPort, const QSet<int> &epsWriteIds,
                                   const QString &angle, bool omitRotated);

} // namespace tpl
