#pragma once

#include "tplproject.h"

#include <QList>
#include <QStringList>

namespace tpl {

// What one step wrote as a project port's W: the port's index in the
// project, the step's variant (an index into the project's variants, -1
// for none) and eps = W + 1, not-a-number where the block had no W.
struct PortEpsReading
{
    qsizetype port = 0;
    int variant = -1;
    double eps = 0;
};

// Settles each port's eps from its readings, given in the order the steps
// were folded: the port takes its eps from the medium when every step wrote
// what such a port writes there (no W, or W = medium - 1), else it keeps
// the eps of its first reading as its own. A step without W in a medium
// other than vacuum is warned about.
void settlePortEps(Project &project, const QList<PortEpsReading> &readings, QStringList &messages);

} // namespace tpl
