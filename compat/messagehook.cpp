/*
 * Routes message text to a replaceable hook.
 */
#include "messagehook.h"

#include <cstdio>

std::atomic<UmxMessageHookFn> UmxMessageHook{nullptr};

void UmxShowMessage(const char *lpszText)
{
    const char *text = lpszText ? lpszText : "";
    // Loaded once, so the pointer tested is the one called.
    if (UmxMessageHookFn hook = UmxMessageHook.load()) {
        hook(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text);
}
