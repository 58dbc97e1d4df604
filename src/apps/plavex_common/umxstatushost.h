// The host of the main frame's status bar: carries the kernel's status texts
// from any thread to the main window.
#pragma once

#include "mfcqthost.h"

class UmxStatusHost : public MfcQtHost
{
public:
    void invalidate(const RECT *, BOOL) override {}
    void updateNow() override {}
    void clientRect(RECT *rect) override;
    void setCapture() override {}
    void releaseCapture() override {}
    UINT setTimer(UINT, UINT) override { return 0; }
    BOOL killTimer(UINT) override { return 1; }
    int messageBox(const char *, const char *, UINT) override { return 1; }
    void setScrollSizes(const SIZE *, const SIZE *, const SIZE *) override {}
    POINT scrollPosition() override { return POINT{0, 0}; }
    void scrollTo(const POINT *) override {}
    // Any thread: queued to the main window, dropped without one.
    void setStatusText(int pane, const char *text) override;
    int logicalDpiX() override { return 96; }
    int logicalDpiY() override { return 96; }
};

// The one status host of the process.
UmxStatusHost *umxStatusHost();

// The kernel's message display: a box on the GUI thread, the warning log
// on any other.
void showMessageText(const char *text);
