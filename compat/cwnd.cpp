/*
 * Forwards window operations to a host widget and keeps a process-wide table of live windows.
 * Constructors enter the object under a new serial and the destructor removes it, so code holding
 * a bare pointer can ask whether that window still exists. Without a host, the forwarding calls do
 * nothing or return zero values. SendMessage does not involve the host: it looks up the handler in
 * the object's own message map and calls it directly.
 */
#include "cwnd.h"

#include "mfcmessagemap.h"
#include "mfcqthost.h"

#include <mutex>
#include <unordered_map>

namespace {

// Serials start at 1, so 0 can mean "not live". They keep growing, so a new window at a reused
// address is told apart from the old one.
struct LiveWindows
{
    std::mutex lock;
    std::unordered_map<const CWnd *, unsigned long long> serials;
    unsigned long long lastSerial = 0;
};

// Windows are made and destroyed on any thread.
LiveWindows &liveWindows()
{
    // Built on first use, so even a CWnd with static storage in another source file can register
    // itself.
    static LiveWindows windows;
    return windows;
}

void enterLiveWindow(const CWnd *pWnd)
{
    LiveWindows &windows = liveWindows();
    std::lock_guard<std::mutex> guard(windows.lock);
    windows.serials[pWnd] = ++windows.lastSerial;
}

}  // namespace

unsigned long long UmxLiveWindowSerial(const CWnd *pWnd)
{
    LiveWindows &windows = liveWindows();
    std::lock_guard<std::mutex> guard(windows.lock);
    const auto it = windows.serials.find(pWnd);
    return it == windows.serials.end() ? 0 : it->second;
}

CWnd::CWnd()
{
    enterLiveWindow(this);
}

// A copy is a live window with its own serial, although it points to the same host.
CWnd::CWnd(const CWnd &other) : CObject(other), m_pHost(other.m_pHost)
{
    enterLiveWindow(this);
}

CWnd::~CWnd()
{
    {
        // The inner block releases the lock before the host is called; the mutex is not recursive,
        // so a host asking for a serial would otherwise deadlock.
        LiveWindows &windows = liveWindows();
        std::lock_guard<std::mutex> guard(windows.lock);
        windows.serials.erase(this);
    }
    // A window that dies before its host widget must not leave the widget
    // holding a pointer to it.
    if (m_pHost)
        m_pHost->windowDestroyed(this);
}

HWND CWnd::GetSafeHwnd() const
{
    return m_pHost;
}

CDC *CWnd::GetDC()
{
    // No context is handed out, so callers must be ready for null.
    return nullptr;
}

void CWnd::ReleaseDC(CDC *)
{
}

void CWnd::OnDestroy()
{
}

BOOL CWnd::DestroyWindow()
{
    // Runs the hook alone; neither this object nor its host is destroyed here.
    OnDestroy();
    return TRUE;
}

void CWnd::SetFont(CFont *, BOOL)
{
}

void CWnd::SetFocus()
{
}

void CWnd::Invalidate(BOOL bErase)
{
    if (m_pHost)
        m_pHost->invalidate(nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (m_pHost)
        m_pHost->invalidate(lpRect, bErase);
}

void CWnd::UpdateWindow()
{
    if (m_pHost)
        m_pHost->updateNow();
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    if (m_pHost)
        m_pHost->clientRect(lpRect);
    else
        *lpRect = RECT{0, 0, 0, 0};
}

void CWnd::SetCapture()
{
    if (m_pHost)
        m_pHost->setCapture();
}

void CWnd::ReleaseCapture()
{
    if (m_pHost)
        m_pHost->releaseCapture();
}

UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC)
{
    return m_pHost ? m_pHost->setTimer(nIDEvent, nElapse) : 0;
}

BOOL CWnd::KillTimer(UINT nIDEvent)
{
    return m_pHost ? m_pHost->killTimer(nIDEvent) : FALSE;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return m_pHost ? m_pHost->messageBox(lpszText, lpszCaption, nType) : 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    MfcMessageMap map;
    // The virtual call lets the most derived class fill the map, which is built afresh for each
    // message.
    UmxBuildMessageMap(map);
    const auto it = map.messages.find(message);
    if (it == map.messages.end() || !it->second)
        return 0;
    return it->second(wParam, lParam);
}
