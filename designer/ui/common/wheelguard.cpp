#include "wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QPointer<WheelGuard> g_guard;

bool isField(const QObject *object)
{
    if (qobject_cast<const QScrollBar *>(object))
        return false;
    return qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QComboBox *>(object)
           || qobject_cast<const QAbstractSlider *>(object);
}

// The field a widget belongs to: itself, or the field whose line edit it is.
QWidget *fieldOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QScrollBar *>(w))
            return nullptr;
        if (isField(w))
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool holdsFocus(const QWidget *field)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

// The scroll area that a wheel reaching this widget scrolls: the one whose
// viewport it is, or whose scroll bar.
QAbstractScrollArea *scrolledArea(QWidget *widget)
{
    if (qobject_cast<QScrollBar *>(widget)) {
        for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
                return area;
        }
        return nullptr;
    }
    auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

} // namespace

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        if (isField(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (QWidget *field = fieldOf(widget))
            clicked = field;
        break;
    case QEvent::FocusIn:
        // The focus gone elsewhere (Tab, a click, another window) ends the
        // field's turn; a popup such as the field's own list only borrows it.
        if (clicked && clicked != widget && !clicked->isAncestorOf(widget)
            && widget->window()->windowType() != Qt::Popup)
            clicked = nullptr;
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (!holdsWheel(widget, wheel)) {
            // Ignored, the event goes on to the parents, so a scroll area scrolls.
            event->ignore();
            return true;
        }
        noteScroll(widget, wheel);
        break;
    }
    default:
        break;
    }
    return false;
}

bool WheelGuard::holdsWheel(QWidget *widget, const QWheelEvent *wheel)
{
    if (insideScroll(widget, wheel))
        return false;
    QWidget *field = fieldOf(widget);
    return !field || (field == clicked && holdsFocus(field));
}

bool WheelGuard::insideScroll(const QWidget *widget, const QWheelEvent *wheel) const
{
    if (!scrolling || wheel->timestamp() == 0 || wheel->timestamp() < scrolledAt
        || wheel->timestamp() - scrolledAt > kScrollPause)
        return false;
    const QWidget *viewport = scrolling->viewport();
    return widget != viewport && viewport->isAncestorOf(widget);
}

void WheelGuard::noteScroll(QWidget *widget, const QWheelEvent *wheel)
{
    // An event made by the program carries no time and starts no scroll.
    if (wheel->timestamp() == 0)
        return;
    if (QAbstractScrollArea *area = scrolledArea(widget)) {
        scrolling = area;
        scrolledAt = wheel->timestamp();
    }
}

void installWheelGuard()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (g_guard || !app)
        return;
    g_guard = new WheelGuard(app);
    app->installEventFilter(g_guard);
}
