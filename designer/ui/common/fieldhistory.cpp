#include "fieldhistory.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

namespace {

// The spin box a line edit types for, or the widget itself.
QWidget *fieldOf(QWidget *widget)
{
    if (qobject_cast<QLineEdit *>(widget))
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            return spin;
    return widget;
}

} // namespace

QLineEdit *typedEdit(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit;
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void finishTyping(QWidget *scope)
{
    QWidget *focus = scope->window()->focusWidget();
    if (!focus || !scope->isAncestorOf(focus) || !typedEdit(focus))
        return;
    QWidget *field = fieldOf(focus);
    // The field's own way of finishing: a spin box takes the typed text as
    // its value, and both say their editing is finished. The focus itself
    // stays, so the user types on where they were.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &in);
}

FieldHistoryKeys::FieldHistoryKeys(QWidget *scope)
    : QObject(scope)
    , scope(scope)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FieldHistoryKeys::~FieldHistoryKeys()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

FieldHistoryKeys::Command FieldHistoryKeys::commandOf(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Z && mods == Qt::ControlModifier)
        return Command::Undo;
    if ((key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key->key() == Qt::Key_Y && mods == Qt::ControlModifier))
        return Command::Redo;
    if (key->matches(QKeySequence::Undo))
        return Command::Undo;
    if (key->matches(QKeySequence::Redo))
        return Command::Redo;
    return Command::None;
}

void FieldHistoryKeys::startEdit(QLineEdit *edit)
{
    // What the field shows now is finished: a change starts from here.
    edit->setModified(false);
    if (undoneIn == edit)
        undoneIn = nullptr;
}

bool FieldHistoryKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::FocusIn)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!scope->isAncestorOf(widget))
        return false;
    QLineEdit *edit = typedEdit(widget);
    if (!edit)
        return false;
    if (type == QEvent::FocusIn) {
        startEdit(edit);
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        startEdit(edit);
        return false;
    }
    const Command command = commandOf(key);
    if (command == Command::None)
        return false;
    // Taken from the shortcuts: the key comes to the field, and this filter
    // decides there whose history it walks.
    event->accept();
    if (type == QEvent::KeyPress)
        run(edit, command);
    return true;
}

void FieldHistoryKeys::run(QLineEdit *edit, Command command)
{
    // isModified compares the field's undo position with where its change
    // started, so undoing the typing back to the start ends the change.
    if (command == Command::Undo) {
        if (edit->isModified()) {
            edit->undo();
            undoneIn = edit;
        } else {
            emit undoRequested();
        }
        return;
    }
    const bool fieldsOwn = edit->isModified() || undoneIn == edit;
    if (fieldsOwn && edit->isRedoAvailable())
        edit->redo();
    else if (!edit->isModified())
        emit redoRequested();
}
