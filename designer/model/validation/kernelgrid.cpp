#include "kernelgrid.h"

#include "checkmemo.h"
#include "fieldintegrated.h"
#include "memoryestimate.h"
#include "tplnumbers.h"
#include "tplport.h"
#include "tplproject.h"
#include "tplshape.h"
#include "umxexpression.h"
#include "umxliberror.h"
#include "umxmemory.h"
#include "umxportgrid.h"
#include "umxqzh_indanparam.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

namespace tpl {

double writtenValue(const QString &text)
{
    // The kernel's own evaluator: it also refuses numbers written in more
    // characters than it reads.
    QByteArray buffer = text.toLatin1();
    double value = 0;
    return EvaluateExpression(buffer.data(), &value) == 0 ? value : std::nan("");
}

double kernelLength(double mm)
{
    return writtenValue(formatReal(mm)) * kKernelMetresPerMm;
}

double writtenFrequency(double ghz)
{
    return writtenValue(formatTenths(ghz));
}

namespace {

// The section as the writer writes it, read by the kernel's reader at the
// frequency (Hz) and run time (s) given; false when it refuses it.
bool readKernelGrid(const Project &project, double frequency, double runTime, umxsetup::sStepGrid &grid)
{
    const double values[] = {kernelLength(project.delta), runTime, kernelLength(project.xMin),
                             kernelLength(project.xMax), kernelLength(project.yMin), kernelLength(project.yMax)};
    for (const double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    CUmxQZH_IndanParam param;
    param.SetStepValues(values[0], frequency, 0.0, values[1], values[2], values[3], values[4], values[5]);
    CUmxLibError status;
    param.Check(status);
    if (status.IsError())
        return false;
    grid = umxsetup::StepGrid(param);
    return true;
}

int kernelValuesPerNode(const Project &project)
{
    return project.kernel == 1 ? umxsetup::kValuesPerNodeX : umxsetup::kValuesPerNodeH;
}

// What the task written for the project asks of a step on the kernel's
// grid, a pattern's store chosen against availableBytes as the kernel
// chooses it.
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
    const bool border = CFieldIntegrated::ChoosesBorder(grid.nX, grid.nY, outputs.tones, availableBytes);
    outputs.storeNodes = border ? static_cast<double>(CFieldIntegrated::DefaultBorderSize(
                                      grid.nX, grid.nY, grid.xMin, grid.yMin, grid.delta))
                                : static_cast<double>(grid.nX) * grid.nY;
    return outputs;
}

} // namespace

KernelStepGrid kernelStepGrid(const Project &project)
{
    KernelStepGrid step;
    double lowest = std::numeric_limits<double>::infinity();
    for (const double f : project.frequencies) {
        const double written = writtenFrequency(f);
        if (written > 0)
            lowest = std::min(lowest, written);
    }
    if (!std::isfinite(lowest))
        return step;
    // TIME 0.; <run time>; as the writer writes it. The reader takes only
    // numbers.
    step.read = readKernelGrid(project, lowest * kKernelHertzPerGhz,
                               writtenValue(formatReal(project.runTime)) * kKernelSecondsPerNs, step.grid);
    if (!step.read || step.grid.refusal != umxsetup::GRID_OK)
        return step;
    // The set-up's next stop: what the step holds for its grid beyond what
    // any machine gives a process. The most a machine gives chooses the
    // store of a pattern's sums.
    const umxsetup::sStepOutputs outputs = kernelStepOutputs(project, step.grid, kAddressSpaceBytes);
    step.memoryNeed = umxsetup::StepMemory(step.grid, kernelValuesPerNode(project), outputs).Total();
    if (step.memoryNeed > kAddressSpaceBytes)
        step.memoryRefusal = MemoryNeedText(umxsetup::StepMemoryWhat(outputs), step.memoryNeed);
    return step;
}

KernelGridSide kernelGridSide(const Project &project, bool alongX)
{
    KernelGridSide side;
    side.delta = kernelLength(project.delta);
    side.minimum = kernelLength(alongX ? project.xMin : project.yMin);
    side.end = umxport::GridMaximum(side.minimum, kernelLength(alongX ? project.xMax : project.yMax), side.delta);
    return side;
}

namespace {

// Where the set-up puts the points of a port line: rows of an INPUT_X line,
// columns of an INPUT_Y one, each the grid's own rounding of a point.
struct LineOnGrid
{
    bool rows = true;
    double minimum = 0;
    double end = 0;
    double delta = 0;
    double lastColumn = 0;
    double low = 0;

    double along(int64_t i) const { return low + static_cast<double>(i) * delta; }
    double position(double x) const
    {
        return rows ? umxport::RowPosition(x, minimum, end, delta)
                    : umxport::ColumnPosition(x, minimum, end, delta, lastColumn);
    }
    // Whether the points from..to need no clamp and no end column: there the
    // position is the point's plain rounding.
    bool plain(double from, double to) const
    {
        return from >= minimum && to <= end && (rows || (from >= minimum + delta / 2 && to < end - delta / 2));
    }
};

// A point's node where the position is its plain rounding: below 2^31,
// cut as the set-up cuts it.
int64_t plainNode(const LineOnGrid &line, int64_t i)
{
    return static_cast<int64_t>(umxport::RoundedPosition(line.along(i), line.minimum, line.delta));
}

// Points from..to-1 that land on the node of the point before them.
int64_t plainRepeats(const LineOnGrid &line, int64_t from, int64_t to)
{
    int64_t repeats = 0;
    int64_t previous = from > 0 ? plainNode(line, from - 1) : -1;
    for (int64_t i = from; i < to; ++i) {
        const int64_t node = plainNode(line, i);
        repeats += node == previous ? 1 : 0;
        previous = node;
    }
    return repeats;
}

// The line's distinct nodes point by point: the nodes never go back, so a
// repeat is always the node just before. A long line is shared out among
// the processor's cores, each part against the point before it.
int64_t distinctByPoints(const LineOnGrid &line, int64_t count)
{
    if (line.plain(line.along(0), line.along(count - 1))) {
        constexpr int64_t kPointsAPart = int64_t(1) << 22;
        const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
        const int64_t parts = std::clamp<int64_t>(count / kPointsAPart, 1, cores);
        std::vector<int64_t> repeats(static_cast<size_t>(parts), 0);
        std::vector<std::thread> helpers;
        for (int64_t part = 1; part < parts; ++part) {
            helpers.emplace_back([&line, &repeats, count, parts, part] {
                repeats[static_cast<size_t>(part)] =
                    plainRepeats(line, count * part / parts, count * (part + 1) / parts);
            });
        }
        repeats[0] = plainRepeats(line, 0, count / parts);
        for (std::thread &helper : helpers)
            helper.join();
        return count - std::accumulate(repeats.begin(), repeats.end(), int64_t(0));
    }
    int64_t distinct = 0;
    double previous = -1;
    for (int64_t i = 0; i < count; ++i) {
        const double node = std::trunc(line.position(line.along(i)));
        distinct += node != previous ? 1 : 0;
        previous = node;
    }
    return distinct;
}

// A line as bytes: its grid, its first point and its count.
QByteArray lineKey(const LineOnGrid &line, int64_t count)
{
    QByteArray key;
    const auto put = [&key](const auto &value) { check::appendKey(key, value); };
    put(line.rows), put(line.minimum), put(line.end), put(line.delta), put(line.lastColumn), put(line.low), put(count);
    return key;
}

// Node i of the line is the rounding of low + i steps, whose exact position
// is f + i with f that of the first point. Each computed position lies
// within `error` of its exact one; while the first one lies more than twice
// that from a whole number, every point keeps a node of its own. Only a line
// whose points fall half-way between grid lines is taken point by point.
int64_t distinctNodes(const LineOnGrid &line, int64_t count)
{
    constexpr int64_t kFewPoints = 64;
    if (count <= kFewPoints)
        return distinctByPoints(line, count);
    const double last = line.along(count - 1);
    if (!line.plain(line.low, last))
        return distinctByPoints(line, count);
    const double first = umxport::RoundedPosition(line.low, line.minimum, line.delta);
    // Five roundings, each within 2^-53 of its result; bounded many times
    // over in steps of the grid.
    const double reach = (std::fabs(line.low) + std::fabs(line.minimum) + std::fabs(last)) / line.delta
        + static_cast<double>(count) + std::fabs(first) + 1;
    const double error = 32 * std::numeric_limits<double>::epsilon() * reach;
    const double fraction = first - std::floor(first);
    if (std::min(fraction, 1 - fraction) > 2 * error)
        return count;
    // A long line is counted once: a task may have many such lines.
    static check::Memo<int64_t> counted(4096);
    return counted.get(lineKey(line, count), [&] { return distinctByPoints(line, count); });
}

// The port's line of nodes across the side its aperture lies along. The
// link point of a port lies on its plane: 0 along the aperture.
umxport::PortLine portLine(const Project &project, const Port &port)
{
    const KernelGridSide across = kernelGridSide(project, !isLeftOrRight(port.side));
    return umxport::PortLineOnGrid(across.minimum, across.end, kernelLength(0.0), kernelLength(port.apertureFrom),
                                   kernelLength(port.apertureTo), across.delta);
}

} // namespace

KernelPortPlacement kernelPortPlacement(const Project &project, const Port &port)
{
    KernelPortPlacement placed;
    // INPUT_X for a left or right port: its plane across X, its aperture
    // along Y; INPUT_Y the other way round.
    const bool inputX = isLeftOrRight(port.side);
    const KernelGridSide plane = kernelGridSide(project, inputX);
    if (!(plane.delta > 0))
        return placed;
    const double at = kernelLength(port.planePosition(project.xMin, project.xMax, project.yMin, project.yMax));
    const umxport::PortBorder border = umxport::PortBorderAt(at, plane.minimum, plane.end, plane.delta);
    placed.refused = border == umxport::PortBorder::None;
    placed.highBorder = border == umxport::PortBorder::High;
    const bool drawnHigh = port.side == 1 || port.side == 2;
    placed.takenAsDrawn = placed.refused || placed.highBorder == drawnHigh;

    const double lastLine = umxport::GridSteps(plane.minimum, kernelLength(inputX ? project.xMax : project.yMax),
                                               plane.delta) + 1;
    const double line = std::trunc(inputX ? umxport::ColumnPosition(at, plane.minimum, plane.end, plane.delta, lastLine)
                                          : umxport::RowPosition(at, plane.minimum, plane.end, plane.delta));
    // It stands where drawn when drawn on that line, to well below a step.
    placed.moved = !(std::fabs((at - plane.minimum) / plane.delta - line) <= 1e-6);

    const umxport::PortLine nodes = portLine(project, port);
    placed.shrunk = nodes.trimmed;
    // The set-up stops on an end node beyond any grid before it counts.
    placed.bigFirst = umxport::IsPositionTooBig(nodes.first);
    placed.bigLast = !placed.bigFirst && umxport::IsPositionTooBig(nodes.last);
    if (!placed.bigFirst && !placed.bigLast)
        placed.nodes = umxport::PortNodeCount(nodes);
    return placed;
}

int64_t kernelPortDistinctNodes(const Project &project, const Port &port)
{
    const bool inputX = isLeftOrRight(port.side);
    const KernelGridSide across = kernelGridSide(project, !inputX);
    if (!(across.delta > 0))
        return 0;
    const umxport::PortLine nodes = portLine(project, port);
    if (umxport::IsPositionTooBig(nodes.first) || umxport::IsPositionTooBig(nodes.last))
        return 0;
    const int64_t count = umxport::PortNodeCount(nodes);
    if (count < 1)
        return 0;
    LineOnGrid line;
    line.rows = inputX;
    line.minimum = across.minimum;
    line.end = across.end;
    line.delta = across.delta;
    line.lastColumn =
        umxport::GridSteps(across.minimum, kernelLength(inputX ? project.yMax : project.xMax), across.delta) + 1;
    line.low = nodes.low;
    return distinctNodes(line, count);
}

bool reachesBeyondKernelGrid(const Project &project, const Box &b)
{
    const KernelGridSide x = kernelGridSide(project, true);
    const KernelGridSide y = kernelGridSide(project, false);
    return umxport::IsBeyondHalfStep(kernelLength(b.xFrom), x.minimum, x.end, x.delta)
        || umxport::IsBeyondHalfStep(kernelLength(b.xTo), x.minimum, x.end, x.delta)
        || umxport::IsBeyondHalfStep(kernelLength(b.yFrom), y.minimum, y.end, y.delta)
        || umxport::IsBeyondHalfStep(kernelLength(b.yTo), y.minimum, y.end, y.delta);
}

} // namespace tpl
