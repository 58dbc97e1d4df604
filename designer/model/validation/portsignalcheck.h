#pragma once

#include "issues.h"

namespace tpl {

struct Port;
struct Project;

// The waveform of a port that gets a .sig file (Project::portNeedsSigFile).
void checkPortSignal(const Project &project, const Port &port, Issues &issues);

// A warning for every step whose excited port's kernel-made signal gives the
// kernel no incident wave in the S-matrix window.
void checkSMatrixWindowSignals(const Project &project, Issues &issues);

} // namespace tpl
