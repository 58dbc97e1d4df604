#pragma once

#include <QString>

namespace tpl {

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

} // namespace tpl
