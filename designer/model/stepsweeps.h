#pragma once

#include <QString>

namespace tpl {

struct Project;

// The whole task file with every step written out, lines ended by "\n".
// Cases (variants, then excited ports) at every frequency, or the rotation
// sweep when one applies.
QString writeSweepExplicit(const Project &project);

// The task file of a rotation sweep: the reference step, then one step per
// angle, all at the first frequency.
QString assembleTask(const Project &project);

} // namespace tpl
