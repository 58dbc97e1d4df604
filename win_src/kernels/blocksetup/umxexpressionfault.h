// Where the set-up of a dielectric block cannot evaluate the block's value
// or formula (eps, N, B ...), found before the task is run.
#pragma once

#include <string>

class CUmxQZH_BlockList;
class CUmxQZH_IndanParam;

namespace umxsetup {

struct sExpressionFault
{
    // The stop request the calling thread names came before the answer:
    // nothing is known.
    bool stopped = false;
    bool failed = false;
    std::string expression;
    std::string error;  // the evaluator's text
    double x = 0;       // the node, in the task's length unit
    double y = 0;
};

// The first node of a dielectric block where the set-up's evaluator gives
// no value for the block's expression, which stops the step there. Every
// node its fill evaluates is looked at, in the serial fill's order, column
// by column (an expression of no position only at the first node), with
// the evaluator's variables carried from node to node where the fill
// carries them: evaluated, or, for a formula of the position alone, shown
// to give a value by the ranges of x, y, r and f over a part of the block. The block's link point and the step's #PARM are read; the
// evaluator's variables start from their values now. Blocks of other kinds
// (FILE ones too), and blocks whose box the placement stops, have none.
// Looks at umxsetup::StopRequested() every few thousand nodes.
sExpressionFault FirstExpressionFault(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param);

}  // namespace umxsetup
