/*
 * Shows a message box directly on the GUI thread, and from another thread hands it over without
 * waiting.
 */
#include "dnviewwidget.h"

#include "guithread.h"

#include <QMetaObject>

int DnViewWidget::messageBox(const char *text, const char *caption, UINT type)
{
    if (isGuiThread(this))
        return MfcViewWidget::messageBox(text, caption, type);
    // The queued call runs after this one has returned, so it carries its own copies of the texts.
    const QByteArray message = QString::fromLocal8Bit(text ? text : "").toLocal8Bit();
    const QByteArray title = QString::fromLocal8Bit(caption ? caption : "").toLocal8Bit();
    QMetaObject::invokeMethod(
        this, [this, message, title] { MfcViewWidget::messageBox(message.constData(), title.constData(), 0); },
        Qt::QueuedConnection);
    return IDOK;
}
