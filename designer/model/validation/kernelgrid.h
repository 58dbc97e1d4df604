#pragma once

#include <QString>

#include <cstdint>

namespace tpl {

struct Box;
struct Port;
struct Project;

// The domain as the kernels hold it after reading the written task: every
// length read back from the text the writer writes for it, in metres.

// LONG_UNIT mm, as the kernels scale what they read.
inline constexpr double kKernelMetresPerMm = 0.001;

// The value the kernel reads back from a number the writer wrote; NaN when
// the text is no number.
double writtenValue(const QString &text);

// A length of the project (mm) as the kernel holds it (m).
double kernelLength(double mm);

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
    // Nodes left once the set-up drops repeats: a line off the grid lines
    // (an end half-way between them) can round two of its points onto one.
    int64_t distinctNodes = 0;
    bool shrunk = false;      // the domain's reach took nodes off the aperture
};
KernelPortPlacement kernelPortPlacement(const Project &project, const Port &port);

// Whether some of a shape's box lies more than half a step off the kernel's
// grid, where the kernel drops what it would place.
bool reachesBeyondKernelGrid(const Project &project, const Box &box);

} // namespace tpl
