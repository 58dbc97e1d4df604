/*
 * Turns a status text into a call of the window's onStatusText by name, and drops the text once
 * the window is gone.
 */
#include "statusbarhost.h"

#include "guithread.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

void StatusBarHost::clientRect(RECT *rect)
{
    if (rect)
        *rect = RECT{0, 0, 0, 0};
}

void StatusBarHost::setStatusText(int pane, const char *text)
{
    QObject *window = m_window.data();
    if (!window)
        return;
    // A queued call runs after this method has returned, so it carries its own copy; a null text
    // becomes an empty one.
    const QString copy = QString::fromLocal8Bit(text ? text : "");
    const Qt::ConnectionType how = isGuiThread(window) ? Qt::DirectConnection : Qt::QueuedConnection;
    QMetaObject::invokeMethod(window, "onStatusText", how, Q_ARG(int, pane), Q_ARG(QString, copy));
}
