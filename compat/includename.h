// The rule for the file names of a task's #include lines, one for the
// kernels' preprocessor and the designer's reader: an included file lies in
// the task's folder or below it.
#pragma once

#include <string>

// False for a drive name (any ':') or a path component made only of two or
// more dots (blanks not counted); '/' and '\' both separate components.
bool IsIncludeNameInsideFolder(const std::string &name);
