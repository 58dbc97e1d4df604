#include "memoryestimate.h"

#include "fieldintegrated.h"
#include "kernelgrid.h"
#include "language.h"
#include "tplproject.h"
#include "waveform.h"

#include <algorithm>

namespace tpl {

namespace {

// The largest tone count of the ports that get a .sig file.
int signalFileTones(const Project &project)
{
    int tones = 0;
    for (const Port &port : project.ports) {
        if (project.portNeedsSigFile(port))
            tones = std::max(tones, static_cast<int>(signalTones(port.signal).size()));
    }
    return tones;
}

} // namespace

int kernelValuesPerNode(const Project &project)
{
    return project.kernel == 1 ? umxsetup::kValuesPerNodeX : umxsetup::kValuesPerNodeH;
}

umxsetup::sStepOutputs kernelStepOutputs(const Project &project, const umxsetup::sStepGrid &grid,
                                         double availableBytes)
{
    umxsetup::sStepOutputs outputs;
    outputs.topology = project.topology;
    outputs.fieldFrames = project.fieldExport != 0;
    outputs.distribution = project.patternOn;
    if (!project.patternOn)
        return outputs;
    // The writer asks for the pattern's sums in memory.
    outputs.inMemory = true;
    outputs.tones = std::clamp(signalFileTones(project), 1, kMaxTones);
    const bool border =
        CFieldIntegrated::ChoosesBorder(grid.nX, grid.nY, outputs.tones, availableBytes > 0 ? availableBytes : -1);
    outputs.storeNodes = border ? static_cast<double>(CFieldIntegrated::DefaultBorderSize(
                                      grid.nX, grid.nY, grid.xMin, grid.yMin, grid.delta))
                                : static_cast<double>(grid.nX) * grid.nY;
    return outputs;
}

MemoryEstimate estimateKernelMemory(const Project &project, double freeBytes)
{
    MemoryEstimate e;
    umxsetup::sStepGrid grid;
    if (!kernelDomainGrid(project, grid) || grid.nX <= 0 || grid.nY <= 0)
        return e;
    const umxsetup::sStepOutputs outputs = kernelStepOutputs(project, grid, freeBytes);
    const umxsetup::sStepMemory memory = umxsetup::StepMemory(grid, kernelValuesPerNode(project), outputs);
    e.nodes = static_cast<double>(grid.nX) * grid.nY;
    e.kernelBytes = memory.nodeArrays + memory.fileText;
    e.patternOn = project.patternOn;
    if (!e.patternOn)
        return e;
    e.maxTones = signalFileTones(project);
    e.patternTones = outputs.tones;
    e.patternContour = outputs.storeNodes < e.nodes;
    e.patternBytes = memory.distribution;
    return e;
}

QString formatByteSize(double bytes)
{
    constexpr double kKb = 1024.0;
    constexpr double kMb = kKb * 1024;
    constexpr double kGb = kMb * 1024;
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
