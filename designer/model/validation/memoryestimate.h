#pragma once

#include "umxstepgrid.h"

#include <QString>

namespace tpl {

struct Project;

// Memory a kernel run of the project needs, as the kernel's step set-up
// weighs it; all zero when the kernel takes no grid of the domain.
struct MemoryEstimate
{
    double nodes = 0.0;
    double kernelBytes = 0.0;   // the field grid and the file texts built beside it
    bool patternOn = false;
    int patternTones = 0;       // 1 for a single-tone run, else at most 99
    int maxTones = 0;           // of the ports fed from .sig files
    bool patternContour = false; // accumulated on a contour near the edge
    double patternBytes = 0.0;
};

// freeBytes: free memory of the computer, or 0 when unknown; it chooses,
// as the kernel does, whether a one-tone pattern is kept on the contour.
MemoryEstimate estimateKernelMemory(const Project &project, double freeBytes);

// "1.5 GB", "2 KB", ... in the current language.
QString formatByteSize(double bytes);

// Doubles a node of the project's kernel holds.
int kernelValuesPerNode(const Project &project);

// What the task written for the project asks of a step on the kernel's
// grid, a pattern's store chosen against availableBytes (below 0 or 0:
// unknown) as the kernel chooses it.
umxsetup::sStepOutputs kernelStepOutputs(const Project &project, const umxsetup::sStepGrid &grid,
                                         double availableBytes);

} // namespace tpl
