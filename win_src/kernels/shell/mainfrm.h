// The MFC main frame of the kernels and the graph viewers: the calculation
// code reaches the status bar through it and ends an unattended run by
// sending WM_CLOSE, which is turned into a queued close of the Qt main
// window. Each program names the profile entry its placement goes to.
#pragma once

#include "cmdiframewnd.h"
#include "cstatusbar.h"
#include "ctoolbar.h"
#include "mfctypes.h"

#include <cstdint>

struct sFramePlacement
{
    uint32_t length = 0;
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    int64_t minX = 0, minY = 0;
    int64_t maxX = 0, maxY = 0;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
};

class CMainFrame : public CMDIFrameWnd
{
public:
    CMainFrame();
    ~CMainFrame() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void OnDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;

    sFramePlacement m_Placement;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};

// Where OnDestroy writes the placement; the kernels' entry until a program
// sets its own. Texts are copied.
void SetMainFramePlacementKey(const char *section, const char *key);

using UmxCloseCallback = void (*)();
void SetCloseCallback(UmxCloseCallback callback);
void CallCloseCallback();

// The raw SendMessage hook: WM_CLOSE to any handle closes the main window.
LRESULT mainFrameSendHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
