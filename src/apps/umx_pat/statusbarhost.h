// The host of the main frame's status bar in the pattern viewer: status texts
// from any thread reach the main window's onStatusText(int, QString), queued
// when they come from another thread. The other requests do nothing.
#pragma once

#include "mfcqthost.h"

#include <QPointer>

class QObject;

class StatusBarHost : public MfcQtHost
{
public:
    explicit StatusBarHost(QObject *window) : m_window(window) {}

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
    void setStatusText(int pane, const char *text) override;
    int logicalDpiX() override { return 96; }
    int logicalDpiY() override { return 96; }

private:
    QPointer<QObject> m_window;
};
