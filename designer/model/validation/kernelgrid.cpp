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
#include "umxsetupstop.h"
#include "waveform.h"

#include <algorithm>
#include <atomic>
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

namespace {

// The times (s) of a run's first time step at or after `from` and of its
// last, the time summed step by step as the kernel's loop sums it.
struct RunTimes
{
    bool reaches = false;  // some step lies at or after `from`
    bool later = false;    // and it is not the last
    double first = 0;
    double last = 0;
};

RunTimes runTimes(const umxsetup::sStepGrid &grid, int stepsPerCall, double from)
{
    // Past this many steps the times are taken as multiples of the step:
    // such a run lasts days, and its sum drifts by far less than a step.
    constexpr long long kSummedSteps = 1LL << 24;
    RunTimes times;
    const long long steps = umxsetup::PlannedTimeSteps(grid.nTmax, stepsPerCall);
    if (steps < 1)
        return times;
    if (steps > kSummedSteps) {
        const double k = std::max(0.0, std::ceil((from - grid.tMin) / grid.dT));
        times.reaches = k < static_cast<double>(steps);
        times.later = k < static_cast<double>(steps - 1);
        times.first = grid.tMin + k * grid.dT;
        times.last = grid.tMin + static_cast<double>(steps - 1) * grid.dT;
        return times;
    }
    double t = grid.tMin;
    for (long long n = 0; n < steps; ++n, t = t + grid.dT) {
        if (!times.reaches && t >= from) {
            times.reaches = true;
            times.later = n < steps - 1;
            times.first = t;
        }
        times.last = t;
    }
    return times;
}

} // namespace

QList<KernelPatternWindow> kernelPatternWindows(const Project &project, const umxsetup::sStepGrid &grid)
{
    QList<KernelPatternWindow> windows;
    const double from = writtenValue(formatReal(project.patternFrom)) * kKernelSecondsPerNs;
    const double to = writtenValue(formatReal(project.patternTo)) * kKernelSecondsPerNs;
    // The steps share their time steps; only the window's end differs.
    const RunTimes times =
        runTimes(grid, project.kernel == 1 ? umxsetup::kStepsPerCallX : umxsetup::kStepsPerCallH, from);
    for (const double frequency : project.frequencies) {
        KernelPatternWindow window;
        const double hertz = writtenFrequency(frequency) * kKernelHertzPerGhz;
        window.read = std::isfinite(from) && std::isfinite(to) && from < to && hertz > 0;
        if (window.read) {
            window.end = CFieldIntegrated::WholePeriodsEnd(from, to, hertz);
            // The loop opens the window at a step within it and closes it
            // at a later one at or past its end; its times never fall.
            window.closes =
                times.reaches && times.first <= window.end && times.later && times.last >= window.end;
        }
        windows.append(window);
    }
    return windows;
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

// Points from..to-1 that land on the node of the point before them; with
// `firstOnly`, only up to the first one, or until `found` says that another
// part has one. Ends early on a stop request.
int64_t plainRepeats(const LineOnGrid &line, int64_t from, int64_t to, bool firstOnly, std::atomic<bool> &found)
{
    constexpr int64_t kPointsBetweenLooks = int64_t(1) << 16;
    int64_t repeats = 0;
    int64_t previous = from > 0 ? plainNode(line, from - 1) : -1;
    for (int64_t at = from; at < to; at += kPointsBetweenLooks) {
        if (umxsetup::StopRequested() || (firstOnly && found.load(std::memory_order_relaxed)))
            break;
        const int64_t end = std::min(to, at + kPointsBetweenLooks);
        for (int64_t i = at; i < end; ++i) {
            const int64_t node = plainNode(line, i);
            repeats += node == previous ? 1 : 0;
            previous = node;
        }
        if (firstOnly && repeats > 0) {
            found.store(true, std::memory_order_relaxed);
            break;
        }
    }
    return repeats;
}

// Whether the points near the start of from..count-1, or near a point where
// one of the sums that place it (its number, its offset, the point, its
// offset from the grid's minimum, its position) reaches a new power of two,
// land on the node of the point before them: each sum's rounding keeps its
// pattern between such points, and a line that merges at all mostly does so
// first near one of them.
bool repeatNearCrossings(const LineOnGrid &line, int64_t from, int64_t count)
{
    constexpr int64_t kPointsAround = 2048;
    constexpr int kPowersBelow = 60;
    std::vector<int64_t> crossings{from + kPointsAround};
    const double growths[][2] = {
        {0, 1},
        {0, line.delta},
        {line.low, line.delta},
        {line.low - line.minimum, line.delta},
        {(line.low - line.minimum) / line.delta, 1},
    };
    for (const auto &sum : growths) {
        const double start = sum[0];
        const double growth = sum[1];
        const double end = start + static_cast<double>(count) * growth;
        const int top = std::ilogb(std::max({std::fabs(start), std::fabs(end), std::numeric_limits<double>::min()}));
        for (int power = top + 1; power >= top - kPowersBelow; --power) {
            for (const double sign : {-1.0, 1.0}) {
                const double at = std::floor((sign * std::ldexp(1.0, power) - start) / growth);
                if (at >= static_cast<double>(from) && at < static_cast<double>(count))
                    crossings.push_back(static_cast<int64_t>(at));
            }
        }
    }
    std::sort(crossings.begin(), crossings.end());
    std::atomic<bool> found{false};
    int64_t walked = from;
    for (const int64_t at : crossings) {
        const int64_t start = std::max(walked, at - kPointsAround);
        const int64_t end = std::min(count, at + kPointsAround);
        if (start < end && plainRepeats(line, start, end, true, found) > 0)
            return true;
        walked = std::max(walked, end);
    }
    return false;
}

// The repeats among the points from..count-1 (and against the point before
// them), or with `firstOnly` whether there is one: the nodes never go back,
// so a repeat is always the node just before. A long line is shared out
// among the processor's cores in pieces dealt round in turn, so that all of
// them go on from its start together.
int64_t repeatsByPoints(const LineOnGrid &line, int64_t from, int64_t count, bool firstOnly)
{
    std::atomic<bool> found{false};
    if (line.plain(line.along(from), line.along(count - 1))) {
        if (firstOnly && repeatNearCrossings(line, from, count))
            return 1;
        constexpr int64_t kPointsAPart = int64_t(1) << 22;
        constexpr int64_t kPointsAPiece = int64_t(1) << 20;
        const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
        const int64_t parts = std::clamp<int64_t>((count - from) / kPointsAPart, 1, cores);
        const int64_t pieces = (count - from + kPointsAPiece - 1) / kPointsAPiece;
        std::vector<int64_t> repeats(static_cast<size_t>(parts), 0);
        const auto walkPart = [&](int64_t part) {
            for (int64_t piece = part; piece < pieces; piece += parts) {
                if (umxsetup::StopRequested() || (firstOnly && found.load(std::memory_order_relaxed)))
                    break;
                const int64_t start = from + piece * kPointsAPiece;
                repeats[static_cast<size_t>(part)] +=
                    plainRepeats(line, start, std::min(count, start + kPointsAPiece), firstOnly, found);
            }
        };
        std::vector<std::thread> helpers;
        const std::atomic<bool> *stop = umxsetup::CurrentStopFlag();
        for (int64_t part = 1; part < parts; ++part) {
            helpers.emplace_back([&walkPart, stop, part] {
                const umxsetup::CStopScope named(stop);
                walkPart(part);
            });
        }
        walkPart(0);
        for (std::thread &helper : helpers)
            helper.join();
        return std::accumulate(repeats.begin(), repeats.end(), int64_t(0));
    }
    int64_t repeats = 0;
    double previous = from > 0 ? std::trunc(line.position(line.along(from - 1))) : -1;
    for (int64_t i = from; i < count; ++i) {
        if (i % (int64_t(1) << 16) == 0 && umxsetup::StopRequested())
            break;
        const double node = std::trunc(line.position(line.along(i)));
        repeats += node == previous ? 1 : 0;
        previous = node;
        if (firstOnly && repeats > 0)
            break;
    }
    return repeats;
}

// A line as bytes: its grid, its first point, its count and how far it is
// counted.
QByteArray lineKey(const LineOnGrid &line, int64_t count, bool counted)
{
    QByteArray key;
    const auto put = [&key](const auto &value) { check::appendKey(key, value); };
    put(line.rows), put(line.minimum), put(line.end), put(line.delta), put(line.lastColumn), put(line.low), put(count);
    put(counted);
    return key;
}

// Node i of the line is the rounding of low + i steps, whose exact position
// is f + i with f that of the first point. Each computed position lies
// within error(i) of its exact one, a bound that grows with i; while it is
// less than half the first one's distance from a whole number, every point
// keeps a node of its own. Only a line whose points fall half-way between
// grid lines is taken point by point, and one longer than `countedPoints`
// only up to its first repeat.
KernelPortNodes distinctNodes(const LineOnGrid &line, int64_t count, int64_t countedPoints)
{
    constexpr int64_t kFewPoints = 64;
    KernelPortNodes nodes;
    nodes.points = count;
    const auto counted = [&](int64_t from) {
        nodes.distinct = count - repeatsByPoints(line, from, count, false);
        return nodes;
    };
    if (count <= kFewPoints)
        return counted(0);
    const double last = line.along(count - 1);
    if (!line.plain(line.low, last))
        return counted(0);
    const double first = umxport::RoundedPosition(line.low, line.minimum, line.delta);
    // Five roundings, each within 2^-53 of its result; bounded many times
    // over in steps of the grid: |along(i)| is at most |low| + i steps.
    const double unit = 32 * std::numeric_limits<double>::epsilon();
    const double base = (2 * std::fabs(line.low) + std::fabs(line.minimum)) / line.delta + std::fabs(first) + 3;
    const double fraction = first - std::floor(first);
    const double room = std::min(fraction, 1 - fraction);
    const auto errorAt = [&](double i) { return unit * (base + 2 * i); };
    if (room > 2 * errorAt(static_cast<double>(count))) {
        nodes.distinct = count;
        return nodes;
    }
    // The first point whose error bound could reach across the room.
    const double sure = std::floor((room / (2 * unit) - base) / 2) - 1;
    const int64_t from = sure > 0 ? static_cast<int64_t>(sure) : 0;
    // A long line is counted once: a task may have many such lines.
    static check::Memo<KernelPortNodes> known(4096);
    const bool exact = count <= countedPoints;
    return known.get(lineKey(line, count, exact), [&] {
        if (exact)
            return counted(from);
        nodes.counted = repeatsByPoints(line, from, count, true) == 0;
        nodes.distinct = nodes.counted ? count : count - 1;
        return nodes;
    });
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

KernelPortNodes kernelPortDistinctNodes(const Project &project, const Port &port, int64_t countedPoints)
{
    const bool inputX = isLeftOrRight(port.side);
    const KernelGridSide across = kernelGridSide(project, !inputX);
    if (!(across.delta > 0))
        return {};
    const umxport::PortLine nodes = portLine(project, port);
    if (umxport::IsPositionTooBig(nodes.first) || umxport::IsPositionTooBig(nodes.last))
        return {};
    const int64_t count = umxport::PortNodeCount(nodes);
    if (count < 1)
        return {};
    LineOnGrid line;
    line.rows = inputX;
    line.minimum = across.minimum;
    line.end = across.end;
    line.delta = across.delta;
    line.lastColumn =
        umxport::GridSteps(across.minimum, kernelLength(inputX ? project.yMax : project.xMax), across.delta) + 1;
    line.low = nodes.low;
    return distinctNodes(line, count, countedPoints);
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
