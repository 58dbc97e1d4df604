// The process-wide hook through which MFC-style code shows a message text
// (CP1251). The widget half installs its message-box display at start-up; a
// program may put its own in place. Callers write the text and a line end to
// standard error themselves while no hook is set. Any thread may call it.
#pragma once

#include <atomic>

typedef void (*UmxMessageHookFn)(const char *lpszText);

extern std::atomic<UmxMessageHookFn> UmxMessageHook;
