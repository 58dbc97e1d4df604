/*
 * Forwards each message to one installed function, held in an atomic so threads may swap it during
 * sends.
 */
#include "sendmessage.h"

#include <atomic>

namespace {

std::atomic<SendMessageHook> sendHook{nullptr};

}  // namespace

void SetSendMessageHook(SendMessageHook hook)
{
    sendHook.store(hook);
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Loaded once, so the pointer tested is the one called.
    const SendMessageHook hook = sendHook.load();
    return hook ? hook(hWnd, message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND hWnd)
{
    return hWnd != nullptr ? TRUE : FALSE;
}
