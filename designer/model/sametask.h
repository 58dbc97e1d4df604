#pragma once

// Whether two tasks are the same, field by field and exactly: the undo
// history records a step only where the task really changed, so a field
// left out here would let its edits slip past the history.

#include "tplproject.h"

namespace tpl {

bool operator==(const Signal &a, const Signal &b);
bool operator==(const RectSide &a, const RectSide &b);
bool operator==(const Shape &a, const Shape &b);
bool operator==(const Port &a, const Port &b);
bool operator==(const Variant &a, const Variant &b);
bool operator==(const Project &a, const Project &b);

inline bool operator!=(const Project &a, const Project &b)
{
    return !(a == b);
}

} // namespace tpl
