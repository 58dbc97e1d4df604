// The start of a graph viewer: application and profile named after the
// program, the kit's look for its program id, the window shown and the
// file of the first argument opened in it.
#pragma once

#include <memory>

class GraphViewerWindow;

using GraphViewerWindowMaker = std::unique_ptr<GraphViewerWindow> (*)();

// name: the application and private profile name; the window is destroyed
// before the application.
int RunGraphViewer(int argc, char **argv, const char *name, const char *programId, GraphViewerWindowMaker makeWindow);
