#pragma once

#include "issues.h"

namespace tpl {

struct Project;

// Set-ups the kernels accept but compute wrongly or not at all: blocks off
// the grid, plasma edges resonating in the band, media the X-mode kernel
// cannot mix, windows opened before the field settles, the radiation-pattern
// contour crossed, walls over plane-wave ports, unequal wideband ports.
// Appends warnings; a pattern window that can never close is an error.
void checkPhysics(const Project &project, Issues &issues);

} // namespace tpl
