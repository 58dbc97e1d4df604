/*
 * Hands windows, docks and MDI sub-windows to translateWindow, children included, when their show
 * event arrives.
 */
#include "umxi18nfilter.h"
#include "umxi18n.h"

#include <QDockWidget>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace umxi18n {

Filter::Filter(QObject* parent)
    : QObject(parent)
{
}

bool Filter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w) || qobject_cast<QDockWidget*>(w))
            translateWindow(w);
    }
    // Not consumed, so the widget still receives its show event.
    return false;
}

} // namespace umxi18n
