// Ranges that hold every value an evaluation can give while its operands
// stay in ranges: what lets a caller show, without evaluating at each of
// many points, that no point can fail. A range holds the values the
// evaluator computes, rounding and the mathematical library's error
// included, not only the exact ones; when that cannot be shown the answer
// is "may fail", never a range too narrow.
#pragma once

#include <initializer_list>

namespace umxexpr {

struct sValueRange
{
    double lo = 0;
    double hi = 0;
};

// Wider by more than the mathematical library's error on either end.
sValueRange Widened(sValueRange range);
// From the least of the values to the greatest.
sValueRange Spanning(std::initializer_list<double> values);

// The operation (a function code or an operator character, as Operate
// takes it) over its operand ranges: false when some operands in them may
// make it fail or give a value no finite range holds; else `result` holds
// every value it gives. An assignment is never taken.
bool OperateOnRanges(int operation, sValueRange x, sValueRange y, sValueRange &result);

}  // namespace umxexpr
