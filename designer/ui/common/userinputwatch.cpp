/*
 * While started, filters the events of the whole application and remembers the first key, input
 * method or mouse press inside the watched widget.
 */
#include "userinputwatch.h"

#include <QApplication>
#include <QEvent>

UserInputWatch::UserInputWatch(QWidget *watchedWidget) : QObject(watchedWidget), watched(watchedWidget) {}

UserInputWatch::~UserInputWatch()
{
    stop();
}

void UserInputWatch::start(bool seenBefore)
{
    input = seenBefore;
    // Started again while watching, it only resets the flag.
    if (!watching && qApp) {
        // Keys go to the focused field, not to the window: only the
        // application sees them all.
        qApp->installEventFilter(this);
        watching = true;
    }
}

void UserInputWatch::stop()
{
    if (watching && qApp)
        qApp->removeEventFilter(this);
    watching = false;
}

bool UserInputWatch::eventFilter(QObject *object, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!input && watched && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            // isAncestorOf stops at window borders: input in a child dialog does not count.
            input = widget == watched || watched->isAncestorOf(widget);
        }
        break;
    default:
        break;
    }
    // The event still goes on to its receiver.
    return false;
}
