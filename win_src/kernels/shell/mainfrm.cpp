/*
 * Routes WM_CLOSE, whether it comes through the send hook or through the frame's message map, to
 * one process-wide callback, and writes the frame's placement to the profile when the frame is
 * destroyed. The callback is atomic and may be replaced from another thread. The section and key
 * are plain strings, so they must not be set while OnDestroy reads them.
 */
#include "mainfrm.h"

#include "cwinapp.h"
#include "mfcmessagemap.h"
#include "sendmessage.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<UmxCloseCallback> g_closeCallback{nullptr};
std::string g_placementSection = "Plavo_H Config";
std::string g_placementKey = "MainFrameSizeAndPlace__1";

// Set before main, so a run's WM_CLOSE always finds it.
const bool g_hookInstalled = [] {
    SetSendMessageHook(&mainFrameSendHook);
    return true;
}();

} // namespace

void SetMainFramePlacementKey(const char *section, const char *key)
{
    g_placementSection = section ? section : "";
    g_placementKey = key ? key : "";
}

void SetCloseCallback(UmxCloseCallback callback) { g_closeCallback = callback; }

void CallCloseCallback()
{
    // Loaded once into a local, so a concurrent SetCloseCallback(nullptr) cannot clear it between
    // the test and the call.
    if (UmxCloseCallback callback = g_closeCallback.load())
        callback();
}

LRESULT mainFrameSendHook(HWND, UINT message, WPARAM, LPARAM)
{
    // WM_CLOSE gives 1 even when no callback is set; any other message gives 0 and has no effect.
    if (message != WM_CLOSE)
        return 0;
    CallCloseCallback();
    return 1;
}

CMainFrame::CMainFrame()
{
    m_pHost = nullptr;
    m_wndStatusBar.m_pHost = nullptr;
    m_wndToolBar.m_pHost = nullptr;
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.messages[WM_CLOSE] = [](WPARAM, LPARAM) -> LRESULT {
        CallCloseCallback();
        return 0;
    };
}

void CMainFrame::OnDestroy()
{
    // showCmd starts at 0, so a frame whose placement was never filled writes nothing and the
    // stored entry survives.
    if (m_Placement.showCmd != 1)
        return;
    // Left, right, top, bottom: the order the key has always had.
    char text[10000];
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld", static_cast<long>(m_Placement.left),
                  static_cast<long>(m_Placement.right), static_cast<long>(m_Placement.top),
                  static_cast<long>(m_Placement.bottom));
    AfxGetApp()->WriteProfileString(g_placementSection.c_str(), g_placementKey.c_str(), text);
}

int CMainFrame::OnCreate(LPCREATESTRUCT) { return 0; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.style = 0x01CF8000;
    return TRUE;
}
