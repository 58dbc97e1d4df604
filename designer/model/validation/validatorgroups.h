#pragma once

#include "issues.h"
#include "memoryestimate.h"
#include "namechecks.h"
#include "portsignalcheck.h"
#include "shapechecks.h"

namespace tpl {

struct KernelStepGrid;
struct Project;

// The groups of checks that the project validator runs, each over one part
// of the project, in this order of the whole validation:
//   checkTaskName (with the task name), checkBlockNumbers, checkShapes,
//   checkPorts, checkPortCutoffs, checkSignalFiles, checkVariants, checkSharedEpsFiles,
//   checkExcitationList, checkRotation, checkExcitationSummary;
// checkFrequencyTags goes with the frequency checks. Each group appends to
// `issues` and runs whole on every call; the groups that apply only to some
// projects (signal files, rotation) test that themselves.

// Shapes and ports share one space of block numbers.
void checkBlockNumbers(const Project &project, Issues &issues);
// Geometry of every shape, then its plasma and eps-profile checks.
void checkShapes(const Project &project, Issues &issues);
// Placement and window of every port, then its signal where it gets a .sig.
// The nodes of its aperture only where the kernel's set-up of `step`
// places blocks; without `step` that is decided here.
void checkPorts(const Project &project, Issues &issues);
void checkPortsOnStep(const Project &project, Issues &issues, const KernelStepGrid &step);
// Frequencies at which a port's set-up stops the step: below its cut-off on
// the grid, by the kernels' own test.
void checkPortCutoffs(const Project &project, Issues &issues);
// Shared .sig names, FREQ against the signals, plasma in a wideband run.
void checkSignalFiles(const Project &project, Issues &issues);
// Suffixes and shapes of the geometry variants, then every pair of them.
void checkVariants(const Project &project, Issues &issues);
// Rectangles that save their eps profile into one file.
void checkSharedEpsFiles(const Project &project, Issues &issues);
// Ports named in the list of ports excited in turn.
void checkExcitationList(const Project &project, Issues &issues);
// The rotation sweep: its settings, angles and rotated shapes.
void checkRotation(const Project &project, Issues &issues);
// Which ports radiate, and whether the S-matrix can be complete.
void checkExcitationSummary(const Project &project, Issues &issues);
// Frequencies whose steps would write to the same files.
void checkFrequencyTags(const Project &project, Issues &issues);

} // namespace tpl
