/*
 * Defers SendMessage to the event loop by queuing a call on the application object.
 */
#include "postmessage.h"

#include "cwnd.h"

#include <QCoreApplication>
#include <QMetaObject>

BOOL PostMessage(CWnd *pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !pWnd)
        return FALSE;
    // A new window may reuse a destroyed one's address, so the queued call compares serials as
    // well as looking up the pointer.
    const unsigned long long serial = UmxLiveWindowSerial(pWnd);
    if (serial == 0)
        return FALSE;
    QMetaObject::invokeMethod(
        app,
        [pWnd, serial, message, wParam, lParam] {
            if (UmxLiveWindowSerial(pWnd) == serial)
                pWnd->SendMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}
