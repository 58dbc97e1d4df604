#pragma once

#include "issues.h"

namespace tpl {

struct Port;
struct Project;

// The waveform of a port that gets a .sig file (Project::portNeedsSigFile).
void checkPortSignal(const Project &project, const Port &port, Issues &issues);

// A warning for every port whose kernel-made signal gives the kernel no
// incident wave in the S-matrix window of a step it excites.
void checkSMatrixWindowSignals(const Project &project, Issues &issues);

} // namespace tpl
