// Posting a window message: the window's own handler runs later on the GUI
// thread's event loop.
#pragma once

#include "mfctypes.h"

class CWnd;

// FALSE without an application object or without a window. A post whose
// window is destroyed before the event loop reaches it is dropped. Any
// thread may post.
BOOL PostMessage(CWnd *pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
