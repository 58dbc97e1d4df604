#include "umxstepgrid.h"

#include "umxliberror.h"
#include "umxmemory.h"
#include "umxportgrid.h"
#include "umxqzh_indanparam.h"

#include <cstdint>

namespace umxsetup {

namespace {

constexpr double kMaxSteps = 2147483647.0;
constexpr double kMaxGridNodes = 1.152921504606847e18;

eGridRefusal FirstRefusal(const sStepGrid &g)
{
    if (g.nTmax <= 0)
        return GRID_LONG_TIME;
    if (g.dT <= 0)
        return GRID_TIME_STEP;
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
    return 2.0 * (doubles + kNodeArrayPaddingDoubles) * sizeof(double);
}

std::string MemoryRefusalText(double needBytes, long long availableBytes)
{
    return ::MemoryRefusalText("the grid needs", needBytes, availableBytes);
}

}  // namespace umxsetup
