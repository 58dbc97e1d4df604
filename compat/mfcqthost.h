// What a window object asks of the Qt widget that shows it.
#pragma once

#include "mfctypes.h"

class CWnd;

class MfcQtHost
{
public:
    virtual ~MfcQtHost();

    // A null rectangle asks for everything.
    virtual void invalidate(const RECT *rect, BOOL erase) = 0;
    virtual void updateNow() = 0;
    virtual void clientRect(RECT *rect) = 0;
    virtual void setCapture() = 0;
    virtual void releaseCapture() = 0;
    virtual UINT setTimer(UINT id, UINT periodMs) = 0;
    virtual BOOL killTimer(UINT id) = 0;
    virtual int messageBox(const char *text, const char *caption, UINT type) = 0;
    // Sizes in pixels.
    virtual void setScrollSizes(const SIZE *total, const SIZE *page, const SIZE *line) = 0;
    virtual POINT scrollPosition() = 0;
    virtual void scrollTo(const POINT *position) = 0;
    virtual void setStatusText(int pane, const char *text) = 0;
    virtual int logicalDpiX() = 0;
    virtual int logicalDpiY() = 0;
    // A window attached to this host is being destroyed: the host must forget
    // it. Hosts that keep no window pointer need not override it.
    virtual void windowDestroyed(CWnd *window);
};
