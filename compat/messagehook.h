// The process-wide hook through which MFC-style code shows a message text
// (CP1251). The widget half installs its message-box display at start-up; a
// program may put its own in place. While no hook is set the text goes to
// standard error (UmxShowMessage). Any thread may call it.
#pragma once

#include <atomic>

typedef void (*UmxMessageHookFn)(const char *lpszText);

extern std::atomic<UmxMessageHookFn> UmxMessageHook;

// Shows the text through the hook, or writes it with a line end to standard
// error while no hook is set.
void UmxShowMessage(const char *lpszText);
