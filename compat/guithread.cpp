/*
 * Compares the running thread with the object's; false for null.
 */
#include "guithread.h"

#include <QObject>
#include <QThread>

bool isGuiThread(const QObject *object)
{
    return object && QThread::currentThread() == object->thread();
}
