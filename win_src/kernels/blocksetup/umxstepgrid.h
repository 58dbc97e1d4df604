// The step's grid and time window as the set-up takes them from #PARM,
// and the first of its refusals that come before any block is placed.
// The kernels' set-up stops on it; the designer's check asks the same.
#pragma once

#include <string>

class CUmxQZH_IndanParam;

namespace umxsetup {

// In the order the set-up meets them; each stops the step.
enum eGridRefusal
{
    GRID_OK = 0,
    GRID_LONG_TIME,   // no whole time step in Tmax-Tmin, or more than 2^31-1
    GRID_TIME_STEP,   // dT <= 0
    GRID_SPACE_STEP,  // DELTA <= 0
    GRID_X_SHORT,     // fewer than ten steps along X
    GRID_Y_SHORT,
    GRID_X_LONG,      // more than 2^31-1 steps along X
    GRID_Y_LONG,
    GRID_X_NODES,     // fewer than two columns
    GRID_Y_NODES,     // fewer than two rows
    GRID_XY_SIZE,     // more than 2^60 nodes
    GRID_NO_NODES,    // at most one node
};

struct sStepGrid
{
    int nTmax = 0;
    double tMin = 0;
    double dT = 0;
    double delta = 0;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    int nX = 0;
    int nY = 0;
    eGridRefusal refusal = GRID_OK;
};

// The section as read and checked by the reader.
sStepGrid StepGrid(const CUmxQZH_IndanParam &param);

// The set-up's error text of a refusal; empty for GRID_OK.
std::string GridRefusalText(const sStepGrid &grid);

// Time steps one call of the time loop makes in the X-mode and the H-mode
// kernel (a phase is a time step); the loop tests its end only between calls.
inline constexpr int kStepsPerCallX = 4;
inline constexpr int kStepsPerCallH = 2;
// The time steps a run of the step makes, each a row of its port-signal
// file: nTmax rounded up to whole calls.
inline long long PlannedTimeSteps(int nTmax, int stepsPerCall)
{
    return (static_cast<long long>(nTmax) + stepsPerCall - 1) / stepsPerCall * stepsPerCall;
}

// Doubles a node holds in the X-mode and the H-mode kernel.
inline constexpr int kValuesPerNodeX = 6;
inline constexpr int kValuesPerNodeH = 2;

// Bytes of the two node arrays the set-up allocates for a grid it takes,
// each padded for its alignment.
double NodeArrayBytes(const sStepGrid &grid, int valuesPerNode);
double NodeArrayBytes(double nodes, int valuesPerNode);
// Room to start each node array on a 32-byte boundary, in doubles.
inline constexpr int kNodeArrayPaddingDoubles = 32;

// The set-up's refusal of node arrays larger than the memory available
// (bytes; below 0 when unknown, which refuses nothing); empty when they fit.
std::string MemoryRefusalText(double needBytes, long long availableBytes);

// What a step writes and keeps beside its node arrays.
struct sStepOutputs
{
    // TOPOLOGY: the .tt file's text, built whole once the grid is set up.
    bool topology = false;
    // FIELDS: a frame's text, built whole in every phase.
    bool fieldFrames = false;
    // Bytes of one value in those texts: the raw double unless the
    // kernel's field format writes text.
    double fieldValueBytes = sizeof(double);
    // FIELD_DISTRIBUTION or, in memory, FIELD_DISTRIBUTION_M.
    bool distribution = false;
    bool inMemory = false;
    // The M-mode sums: the nodes kept for each tone (the whole grid or
    // its border contour) and the tones of the signal file, at least 1.
    double storeNodes = 0;
    int tones = 1;
};

// What a step holds for its grid at its fullest, in bytes.
struct sStepMemory
{
    double nodeArrays = 0;
    // The distribution's sums with the amplitude and phase made from them.
    double distribution = 0;
    // A file text built whole beside all that.
    double fileText = 0;
    double Total() const { return nodeArrays + distribution + fileText; }
};

// The one figure the step set-up weighs before it takes any of it; the
// designer's Check weighs it against what a 64-bit kernel can address.
sStepMemory StepMemory(const sStepGrid &grid, int valuesPerNode, const sStepOutputs &outputs);
// Grids in a topology file: the media of a node (X mode) or its permittivity.
int TopologyGrids(int valuesPerNode);
// Bytes of a file text of `grids` grids of nX x nY values, one line a row,
// after its header.
double FieldTextBytes(int nX, int nY, int grids, double valueBytes);
// The refusal's words for what the step needs: "the grid needs", "the grid
// and its directional pattern need" and the like.
const char *StepMemoryWhat(const sStepOutputs &outputs);

}  // namespace umxsetup
