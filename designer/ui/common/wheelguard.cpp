#include "wheelguard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>

namespace {

QPointer<WheelGuard> g_guard;

} // namespace

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QScrollBar *>(watched))
        return false;
    QWidget *widget = nullptr;
    if (qobject_cast<QAbstractSpinBox *>(watched) || qobject_cast<QComboBox *>(watched)
        || qobject_cast<QAbstractSlider *>(watched))
        widget = static_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Polish) {
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel && !widget->hasFocus()) {
        // Ignored, the event goes on to the parents, so a scroll area scrolls.
        event->ignore();
        return true;
    }
    return false;
}

void installWheelGuard()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (g_guard || !app)
        return;
    g_guard = new WheelGuard(app);
    app->installEventFilter(g_guard);
}
