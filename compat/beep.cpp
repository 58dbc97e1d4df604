#include "beep.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

BOOL Beep(DWORD, DWORD)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app))
        return FALSE;
    // The beep goes through the window system, which only the GUI thread talks to.
    if (QThread::currentThread() == app->thread())
        QApplication::beep();
    else
        QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
    return TRUE;
}
