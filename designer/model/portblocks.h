#pragma once

#include "topologyblocks.h"

#include <QString>

namespace tpl {

struct Port;
struct Project;
struct Variant;

// The INPUT_X / INPUT_Y block of one port. excitedPort below 0 keeps every
// port's own active switch; otherwise only the port with that id radiates.
TopologyBlock portBlock(const Project &project, const Port &port, bool comments,
                        const Variant *variant, int excitedPort);

// U(t) of a port whose signal the kernel makes from its own formula.
QString portAmplitudeText(const Port &port);

} // namespace tpl
