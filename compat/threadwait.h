// Waiting for worker threads, Win32 style, and the message-pump stand-ins.
// Results: 0 signalled, WAIT_TIMEOUT (258), WAIT_FAILED for a bad call.
#pragma once

#include "mfctypes.h"

// Blocks without processing events. INFINITE waits without limit.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

// Returns the index of the first handle that is unknown or whose thread is
// not running, else WAIT_TIMEOUT after the time-out. While waiting, the
// calling thread's events are processed in slices of 20 ms. Wait-all and
// the wake mask are ignored.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE *pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);

// STILL_ACTIVE (259) while the thread runs, else its function's result.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);

// Processes pending events for up to 10 ms and never delivers a message.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG *lpMsg);
LRESULT DispatchMessage(const MSG *lpMsg);

// Milliseconds since the first call, from the monotonic clock; any thread.
DWORD GetTickCount();
