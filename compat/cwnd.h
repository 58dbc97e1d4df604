// A window object. It shows nothing itself: every drawing, timer, scroll and
// message-box request goes to the Qt widget attached as its host, and falls
// back to a neutral result while no widget is attached.
#pragma once

#include "cobject.h"
#include "mfctypes.h"

class CDC;
class CFont;
class MfcQtHost;

class CWnd : public CObject
{
public:
    CWnd();
    CWnd(const CWnd &other);
    CWnd &operator=(const CWnd &other) = default;
    ~CWnd() override;

    // The host pointer serves as the window handle.
    virtual HWND GetSafeHwnd() const;
    virtual CDC *GetDC();
    virtual void ReleaseDC(CDC *pDC);
    virtual void OnDestroy();
    // Calls OnDestroy, then answers TRUE.
    virtual BOOL DestroyWindow();
    virtual void SetFont(CFont *pFont, BOOL bRedraw = TRUE);
    virtual void SetFocus();

    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    // Four zeros without a host; a null out pointer is ignored.
    void GetClientRect(LPRECT lpRect) const;
    void SetCapture();
    void ReleaseCapture();
    // The procedure is not called: the host's timer reaches the window's
    // OnTimer instead. 0 without a host.
    UINT SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    // FALSE without a host.
    BOOL KillTimer(UINT nIDEvent);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = 0);

    // Runs this window's own handler of the message, synchronously; 0 when
    // the class maps none.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Set by the host widget when it attaches, cleared when it goes away.
    MfcQtHost *m_pHost = nullptr;
};

// Every window object is numbered when it is made and forgotten when it dies,
// so a call queued for later can tell whether its window still exists (and is
// not a new one made at the same address). 0 for a window that is gone.
unsigned long long UmxLiveWindowSerial(const CWnd *pWnd);
