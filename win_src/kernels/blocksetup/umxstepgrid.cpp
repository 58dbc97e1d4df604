/*
 * Copies the grid and time window out of the parameters, finds the first refusal that applies and
 * words it, and works out how many bytes a step will need. StepGrid fills the fields before it
 * calls FirstRefusal, and GridRefusalText later turns the stored refusal into text. StepMemory
 * takes such a grid with the planned outputs and splits the peak into node arrays, distribution
 * sums and file text. The functions keep no state between calls.
 */
#include "umxstepgrid.h"

#include "fieldintegrated.h"
#include "umxliberror.h"
#include "umxmemory.h"
#include "umxportgrid.h"
#include "umxqzh_indanparam.h"

#include <algorithm>
#include <cstdint>

namespace umxsetup {

namespace {

// Largest 32-bit int, held as a double because the quotient of side and delta is compared with it
// before it is known to fit an integer.
constexpr double kMaxSteps = 2147483647.0;
constexpr double kMaxGridNodes = 1.152921504606847e18;

eGridRefusal FirstRefusal(const sStepGrid &g)
{
    if (g.nTmax <= 0)
        return GRID_LONG_TIME;
    if (g.dT <= 0)
        return GRID_TIME_STEP;
    // Must come before the tests that divide a side by delta: a zero delta would give an infinite
    // or undefined quotient.
    if (g.delta <= 0)
        return GRID_SPACE_STEP;
    if (umxport::IsSideTooShort(g.xMin, g.xMax, g.delta))
        return GRID_X_SHORT;
    if (umxport::IsSideTooShort(g.yMin, g.yMax, g.delta))
        return GRID_Y_SHORT;
    if ((g.xMax - g.xMin) / g.delta > kMaxSteps)
        return GRID_X_LONG;
    if ((g.yMax - g.yMin) / g.delta > kMaxSteps)
        return GRID_Y_LONG;
    if (g.nX <= 1)
        return GRID_X_NODES;
    if (g.nY <= 1)
        return GRID_Y_NODES;
    // Multiplied as doubles so that the test itself cannot overflow: two counts of 2^31-1 give
    // about 4.6e18, which is above the limit of about 1.15e18.
    if (static_cast<double>(g.nX) * static_cast<double>(g.nY) > kMaxGridNodes)
        return GRID_XY_SIZE;
    if (static_cast<int64_t>(g.nX) * g.nY <= 1)
        return GRID_NO_NODES;
    return GRID_OK;
}

}  // namespace

sStepGrid StepGrid(const CUmxQZH_IndanParam &param)
{
    sStepGrid grid;
    grid.nTmax = param.GetnTmax();
    grid.tMin = param.GetTmin();
    grid.dT = param.GetDeltaT();
    grid.delta = param.GetDelta();
    param.GetBox(grid.xMin, grid.xMax, grid.yMin, grid.yMax);
    grid.nX = param.GetnX();
    grid.nY = param.GetnY();
    grid.refusal = FirstRefusal(grid);
    return grid;
}

std::string GridRefusalText(const sStepGrid &grid)
{
    switch (grid.refusal) {
    case GRID_OK:
        return std::string();
    case GRID_LONG_TIME:
        return FormatText("Error : very long time interval ( Tmax-Tmin ) in %s section", "#PARM");
    case GRID_TIME_STEP:
        return FormatText("Error : time discret dT(%lg) <= 0 ", grid.dT);
    case GRID_SPACE_STEP:
        return FormatText("Error : space discret dDelta(%lg) <= 0 ", grid.delta);
    case GRID_X_SHORT:
        return FormatText("Error : space discret dDelta(%lg) < 10*(X_max-X_min) ", grid.delta);
    case GRID_Y_SHORT:
        return FormatText("Error : space discret dDelta(%lg) < 10*(Y_max-Y_min) ", grid.delta);
    case GRID_X_LONG:
    case GRID_X_NODES:
        return FormatText("Error : very long X-size ( Xmax-Xmin ) in %s section", "#PARM");
    case GRID_Y_LONG:
    case GRID_Y_NODES:
        return FormatText("Error : very long Y-size ( Ymax-Ymin ) in %s section", "#PARM");
    case GRID_XY_SIZE:
        return FormatText("Error : very dimension XY-size ( X*Y ) in %s section", "#PARM");
    case GRID_NO_NODES:
        return FormatText("Error : very big X-size and Y-size or delta is very small in %s section", "#PARM");
    }
    return std::string();
}

double NodeArrayBytes(const sStepGrid &grid, int valuesPerNode)
{
    return NodeArrayBytes(static_cast<double>(grid.nX) * static_cast<double>(grid.nY), valuesPerNode);
}

double NodeArrayBytes(double nodes, int valuesPerNode)
{
    const double doubles = static_cast<double>(valuesPerNode) * nodes;
    // Example: 1000 x 1000 nodes with 6 values each give 2 * (6000000 + 32) * 8 = 96000512 bytes.
    return 2.0 * (doubles + kNodeArrayPaddingDoubles) * sizeof(double);
}

std::string MemoryRefusalText(double needBytes, long long availableBytes)
{
    // The leading :: is needed, since the two-argument function of the same name in this namespace
    // hides the global one.
    return ::MemoryRefusalText("the grid needs", needBytes, availableBytes);
}

int TopologyGrids(int valuesPerNode)
{
    // X: permittivity, plasma density, conductivity and induction; H: one.
    return valuesPerNode == kValuesPerNodeX ? 4 : 1;
}

double FieldTextBytes(int nX, int nY, int grids, double valueBytes)
{
    // Every row opens with CR LF.
    const double rows = static_cast<double>(grids) * nY;
    // Example: 4 grids of 100 x 50 values at 8 bytes make 200 rows of 2 + 800 bytes, 160400 in
    // all.
    return rows * (2 + valueBytes * nX);
}

sStepMemory StepMemory(const sStepGrid &grid, int valuesPerNode, const sStepOutputs &outputs)
{
    sStepMemory memory;
    memory.nodeArrays = NodeArrayBytes(grid, valuesPerNode);
    const double nodes = static_cast<double>(grid.nX) * static_cast<double>(grid.nY);
    // The sums live from the set-up to the end of the step; the amplitude
    // and phase made from them at the end of the window stay as well.
    double amplitudeAndPhase = 0;
    if (outputs.distribution) {
        memory.distribution =
            CFieldIntegrated::SumsPeakBytes(outputs.inMemory, nodes, outputs.storeNodes, outputs.tones);
        // Two doubles a node, over the stored nodes in memory mode and over the whole grid
        // otherwise; a negative storeNodes counts as 0.
        amplitudeAndPhase = 2 * sizeof(double) * (outputs.inMemory ? std::max(outputs.storeNodes, 0.0) : nodes);
    }
    // The topology text is built once the grid is set up, before the
    // window; a frame's in every phase, beside the amplitude and phase.
    const double topology =
        outputs.topology ? FieldTextBytes(grid.nX, grid.nY, TopologyGrids(valuesPerNode), outputs.fieldValueBytes) : 0;
    const double frame = outputs.fieldFrames ? FieldTextBytes(grid.nX, grid.nY, 1, outputs.fieldValueBytes) : 0;
    // The distribution figure already includes the amplitude and phase, which do not exist yet
    // while the topology text is held, so their bytes are taken off it. With topology 160,
    // amplitude and phase 100 and frame 80 the result is max(60, 80) = 80. A frame is never below
    // 0, so a negative difference drops out.
    memory.fileText = std::max(topology - amplitudeAndPhase, frame);
    return memory;
}

const char *StepMemoryWhat(const sStepOutputs &outputs)
{
    const bool files = outputs.topology || outputs.fieldFrames;
    if (outputs.distribution) {
        return files ? "the grid, its directional pattern and its files need"
                     : "the grid and its directional pattern need";
    }
    return files ? "the grid and its files need" : "the grid needs";
}

}  // namespace umxsetup
