// The rule for the file names of a task's #include lines, one for the
// kernels' preprocessor and the designer's reader and writer: which name a
// line opens, and that the file lies in the task's folder or below it.
#pragma once

#include <string>

// False for a drive name (any ':') or a path component made only of two or
// more dots (blanks not counted); '/' and '\' both separate components.
bool IsIncludeNameInsideFolder(const std::string &name);

// The name an #include line opens, from the text after the keyword to the
// end of the line: blanks and tabs before the name are skipped, those after
// it belong to it (a comment cut from the line leaves its blanks there).
std::string IncludeFileName(const std::string &afterKeyword);
