// The dialog layouts and control names of umxsig, registered once.
#pragma once

#include <cstddef>

void RegisterViewerDialogs();
// Rows of the control-name table.
std::size_t ViewerControlNameCount();
