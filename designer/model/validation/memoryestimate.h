#pragma once

#include <QString>

namespace tpl {

struct Project;

// Memory a kernel run of the project needs, estimated from its grid and
// its pattern alone; all zero when the grid or the domain is empty. The
// kernel weighs its own step buffer by buffer, so its figure may differ.
struct MemoryEstimate
{
    double nodes = 0.0;
    double kernelBytes = 0.0;   // the field grid
    bool patternOn = false;
    int patternTones = 0;       // 1 for a single-tone run, else at most 99
    int maxTones = 0;           // of the ports fed from .sig files
    bool patternContour = false; // accumulated on a contour near the edge
    double patternBytes = 0.0;
};

// freeBytes: free memory of the computer, or 0 when unknown.
MemoryEstimate estimateKernelMemory(const Project &project, double freeBytes);

// "1.5 GB", "2 KB", ... in the current language.
QString formatByteSize(double bytes);

// The largest tone count of the ports that get a .sig file; 0 without one.
int signalFileTones(const Project &project);

} // namespace tpl
