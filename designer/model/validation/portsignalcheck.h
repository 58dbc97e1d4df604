#pragma once

#include "issues.h"

namespace tpl {

struct Port;
struct Project;

// The waveform of a port that gets a .sig file (Project::portNeedsSigFile).
void checkPortSignal(const Project &project, const Port &port, Issues &issues);

} // namespace tpl
