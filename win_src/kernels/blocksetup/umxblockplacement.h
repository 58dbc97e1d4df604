// What the set-up of one block of a loaded step does with its place on the
// grid, short of building its nodes: the same placements, in the same
// order, so that a task can be judged before it is run.
#pragma once

#include "umxqzhnodediel_setup.h"

#include <cstdint>
#include <string>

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

// The first node of a dielectric block where the set-up's evaluator gives
// no value for the block's expression, which stops the step there. The
// nodes are those its fill evaluates, in the serial fill's order (an
// expression of no position only at the first); a block of more nodes than
// `budget` is probed on coarse lattices of its box first, `budget` nodes in
// all. Blocks of other kinds, and blocks the placement stops, have none.
struct sExpressionFault
{
    bool failed = false;
    std::string expression;
    std::string error;  // the evaluator's text
    double x = 0;       // the node, in the task's length unit
    double y = 0;
};
sExpressionFault FirstExpressionFault(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param,
                                      long budget = 1L << 15);

}  // namespace umxsetup
