#pragma once

#include "umxstepgrid.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <string>

namespace tpl {

struct Box;
struct Port;
struct Project;

// The domain as the kernels hold it after reading the written task: every
// length read back from the text the writer writes for it, in metres.

// LONG_UNIT mm, TIME_UNIT ns and FREQ_UNIT GHz, as the kernels scale what
// they read.
inline constexpr double kKernelMetresPerMm = 0.001;
inline constexpr double kKernelSecondsPerNs = 1e-9;
inline constexpr double kKernelHertzPerGhz = 1e9;

// The value the kernel reads back from a number the writer wrote; NaN when
// the kernel takes the text for no number.
double writtenValue(const QString &text);

// A length of the project (mm) as the kernel holds it (m).
double kernelLength(double mm);

// A frequency of the project (GHz) as the kernel reads it back from FREQ, in GHz.
double writtenFrequency(double ghz);

// What the kernel's step set-up makes of the task's #PARM, decided once a
// Check: the grid and time window with its first refusal there, then
// whether what the step holds for that grid fits the address space of any
// 64-bit kernel: whether it fits this machine's memory is no error, the
// task may run on another. Meaningful only when `read`: the kernel's
// reader takes the section of some step (at the lowest frequency); where it
// refuses every step, no set-up is reached. Past a refusal nothing of the
// step is placed.
struct KernelStepGrid
{
    bool read = false;
    umxsetup::sStepGrid grid;
    double memoryNeed = 0;        // bytes the step holds for its grid
    std::string memoryRefusal;    // the set-up's words on every machine; empty when it fits
    // The set-up stops every step before it places a block.
    bool refused() const
    {
        return read && (grid.refusal != umxsetup::GRID_OK || !memoryRefusal.empty());
    }
    // The set-up goes on to place the blocks and ports of the step.
    bool placesBlocks() const { return read && !refused(); }
};
KernelStepGrid kernelStepGrid(const Project &project);

// The radiation pattern window of the step at each frequency of the
// project, in its order, from the numbers as the task writes them, met by
// the kernel's time loop: opened at the first time step within it, its end
// stretched to whole periods, the pattern written at a later step at or
// past that end. Meaningful only for a grid the set-up takes.
struct KernelPatternWindow
{
    bool read = false;     // the kernel's reader takes the window's numbers
    double end = 0;        // the stretched end, s
    bool closes = false;   // the run writes the pattern files
};
QList<KernelPatternWindow> kernelPatternWindows(const Project &project, const umxsetup::sStepGrid &grid);

// One side of the kernel's grid (m): its last node lies on or up to one step
// beyond the written maximum.
struct KernelGridSide
{
    double minimum = 0;
    double end = 0;
    double delta = 0;
};
KernelGridSide kernelGridSide(const Project &project, bool alongX);

// A port as the kernel's link line and port set-up place it. Meaningful only
// with a grid step above 0.
struct KernelPortPlacement
{
    bool refused = false;     // no border: the task is refused
    bool highBorder = false;  // right (INPUT_X) or top (INPUT_Y)
    bool takenAsDrawn = true; // the border is the port's own side
    bool moved = false;       // its node line stands off the drawn plane
    int64_t nodes = 0;        // across the aperture; below 1 stops the step
    bool shrunk = false;      // the domain's reach took nodes off the aperture
    // An end node so far off the grid that the set-up stops on it ("Very
    // big Ymin" for the first, "Very big Ymax" for the last, X along X);
    // nodes stays 0.
    bool bigFirst = false;
    bool bigLast = false;
};
KernelPortPlacement kernelPortPlacement(const Project &project, const Port &port);

// The port's nodes left once the set-up drops repeats: a line whose points
// fall half-way between grid lines can round two of them onto one node.
// Costs a few operations unless the line lies half-way, then one a point:
// a line of up to `countedPoints` points is counted whole, a longer one
// only up to its first repeat (`counted` false: fewer than `points` are
// left, `distinct` is then one less). Once for each line: a line is taken
// again only when its grid or aperture changes. Only for a step whose
// set-up places blocks.
struct KernelPortNodes
{
    int64_t points = 0;
    int64_t distinct = 0;
    bool counted = true;
};
inline constexpr int64_t kCountedPortPoints = int64_t(1) << 25;
KernelPortNodes kernelPortDistinctNodes(const Project &project, const Port &port,
                                        int64_t countedPoints = kCountedPortPoints);

// Whether some of a shape's box lies more than half a step off the kernel's
// grid, where the kernel drops what it would place.
bool reachesBeyondKernelGrid(const Project &project, const Box &box);

} // namespace tpl
