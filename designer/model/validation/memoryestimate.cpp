/*
 * Turns a project's grid and radiation pattern settings into byte counts, and byte counts into
 * short text. The estimate counts the grid nodes first, prices them by the chosen kernel, then
 * works out the pattern sums separately from the largest tone count of the signal files and, for a
 * single tone, from the free memory. All sizes are doubles, so a huge grid cannot overflow an
 * integer.
 */
#include "memoryestimate.h"

#include "language.h"
#include "tplproject.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

namespace tpl {

namespace {

constexpr double kXModeBytesPerNode = 127;
constexpr double kHModeBytesPerNode = 52;

// Rows of the pattern contour: six along each axis, shortened by the margin.
double contourCells(double nx, double ny, bool clampAtZero)
{
    // The clamp covers a grid too small for a contour: nx = 10 would give -7 rows and take bytes
    // off the other axis.
    double x = nx - 17;
    double y = ny - 23;
    if (clampAtZero) {
        x = std::max(0.0, x);
        y = std::max(0.0, y);
    }
    return 6 * x + 6 * y;
}

} // namespace

int signalFileTones(const Project &project)
{
    int tones = 0;
    for (const Port &port : project.ports) {
        if (project.portNeedsSigFile(port))
            tones = std::max(tones, static_cast<int>(signalTones(port.signal).size()));
    }
    return tones;
}

MemoryEstimate estimateKernelMemory(const Project &project, double freeBytes)
{
    MemoryEstimate e;
    const double width = project.xMax - project.xMin;
    const double height = project.yMax - project.yMin;
    // Written so that a NaN grid step or domain gives no estimate either.
    if (!(project.delta > 0) || !(width > 0) || !(height > 0))
        return e;
    // Steps are rounded to the nearest whole number and closed by one more node: 100 mm at 0.5 mm
    // gives 201 nodes.
    const double nx = std::floor(width / project.delta + 0.5) + 1;
    const double ny = std::floor(height / project.delta + 0.5) + 1;
    e.nodes = nx * ny;
    e.kernelBytes = e.nodes * (project.kernel == 1 ? kXModeBytesPerNode : kHModeBytesPerNode);
    e.patternOn = project.patternOn;
    if (!e.patternOn)
        return e;

    e.maxTones = signalFileTones(project);
    if (e.maxTones > 1) {
        e.patternContour = true;
        e.patternTones = std::min(e.maxTones, kMaxTones);
        e.patternBytes = contourCells(nx, ny, true) * 8 * (2.0 * e.patternTones + 2);
        return e;
    }
    e.patternTones = 1;
    const double whole = e.nodes * 8 * 4;
    // Only a grid large enough to hold the contour moves there.
    if (freeBytes > 0 && nx >= 32 && ny >= 32 && whole > freeBytes / 4) {
        // The size test above keeps both terms positive without the clamp: at 32 nodes they are 15
        // and 9.
        e.patternContour = true;
        e.patternBytes = contourCells(nx, ny, false) * 8 * 4;
    } else {
        e.patternBytes = whole;
    }
    return e;
}

QString formatByteSize(double bytes)
{
    constexpr double kKb = 1024.0;
    constexpr double kMb = kKb * 1024;
    constexpr double kGb = kMb * 1024;
    // Below 10 GB one decimal is kept, as in "1.5 GB"; from there on whole units suffice.
    if (bytes >= kGb) {
        return ::tr("%1 ГБ", "%1 GB")
            .arg(QString::number(bytes / kGb, 'f', bytes < 10 * kGb ? 1 : 0));
    }
    if (bytes >= kMb)
        return ::tr("%1 МБ", "%1 MB").arg(QString::number(bytes / kMb, 'f', 0));
    if (bytes >= kKb)
        return ::tr("%1 КБ", "%1 KB").arg(QString::number(bytes / kKb, 'f', 0));
    return ::tr("%1 Б", "%1 B").arg(QString::number(bytes, 'f', 0));
}

} // namespace tpl
