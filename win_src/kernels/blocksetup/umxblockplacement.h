// What the set-up of one block of a loaded step does with its place on the
// grid, short of building its nodes: the same placements, in the same
// order, so that a task can be judged before it is run.
#pragma once

#include "umxqzhnodediel_setup.h"

class CUmxQZH_BlockList;
class CUmxQZH_IndanParam;

namespace umxsetup {

struct sBlockPlacement
{
    ePlacement result = PLACE_OK;
    // The message of a too big position (one %d for the block number).
    const char *tooBig = nullptr;
    // A metal, wall or absorber contour of a polygon or ring sector: the
    // set-up drops its points beyond the grid one by one instead of
    // stopping.
    bool dropsOutside = false;
};

// The block as read with its #LINK_LIST point; the step's #PARM read too.
// Blocks of kinds whose set-up reads a file (FILE) are not judged here.
sBlockPlacement PlaceBlock(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param);

// The shape of a contour or dielectric kind: 0 rectangle, 1 ring sector,
// 2 polygon; -1 for any other.
int BlockShape(const CUmxQZH_BlockList &block);
// A dielectric kind whose values come from a file (FILE, FILE_N, FILE_B,
// FILE_Y).
bool IsFileBlock(const CUmxQZH_BlockList &block);

}  // namespace umxsetup
