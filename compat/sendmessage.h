// The process-wide raw send hook: messages sent to a bare window handle (one
// that no window object is known for) go to whatever the program installed.
#pragma once

#include "mfctypes.h"

typedef LRESULT (*SendMessageHook)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

void SetSendMessageHook(SendMessageHook hook);
// The hook's result, 0 without a hook.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hWnd);
