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
    if (field != edit) {
        QObject::disconnect(edits);
        field = edit;
        edits = connect(edit, &QLineEdit::textEdited, this, [this] { pending = true; });
    }
    startText = edit->text();
    pending = false;
    undone = false;
    // The field's own undo never walks back into typing that the task's
    // history already holds. Setting the same text empties the field's undo
    // list and changes nothing else but the caret, the selection and the
    // modified flag, put back: a Return still finishes a changed text, and
    // a form that writes only changed texts still writes it.
    if (edit->isUndoAvailable() || edit->isRedoAvailable()) {
        const int cursor = edit->cursorPosition();
        const int selectionStart = edit->selectionStart();
        const int selectionLength = edit->selectionLength();
        const bool modified = edit->isModified();
        edit->setText(startText);
        edit->setModified(modified);
        if (selectionStart >= 0 && selectionLength > 0) {
            if (cursor == selectionStart)
                edit->setSelection(selectionStart + selectionLength, -selectionLength);
            else
                edit->setSelection(selectionStart, selectionLength);
        } else {
            edit->setCursorPosition(cursor);
        }
    }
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
        // Back from the field's own menu the change goes on; any other way
        // in, the field finished its change when it lost the focus.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason || field != edit)
            startEdit(edit);
        return false;
    }
    if (field != edit)
        startEdit(edit);
    auto *key = static_cast<QKeyEvent *>(event);
    const Command command = commandOf(key);
    if (command == Command::None) {
        if (type == QEvent::KeyPress) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                startEdit(edit);
            else if (!pending)
                // The text this key may change is where the change begins;
                // what the program wrote since the change began is in it.
                startText = edit->text();
        }
        return false;
    }
    // Taken from the shortcuts: the key comes to the field, and this filter
    // decides there whose history it walks.
    event->accept();
    if (type == QEvent::KeyPress)
        run(edit, command);
    return true;
}

void FieldHistoryKeys::undoTyping(QLineEdit *edit)
{
    // A spin box that rewrites or refuses what is typed empties the field's
    // own undo list on the way: the start of the change is then restored
    // whole.
    if (edit->isUndoAvailable())
        edit->undo();
    if (!edit->isUndoAvailable() && edit->text() != startText)
        edit->setText(startText);
    pending = edit->text() != startText;
    undone = true;
}

void FieldHistoryKeys::run(QLineEdit *edit, Command command)
{
    const QPointer<QLineEdit> alive(edit);
    if (command == Command::Undo) {
        if (pending) {
            undoTyping(edit);
            return;
        }
        emit undoRequested();
    } else if ((pending || undone) && edit->isRedoAvailable()) {
        edit->redo();
        pending = true;
        return;
    } else if (pending) {
        return;
    } else {
        emit redoRequested();
    }
    // The task's history wrote the field anew.
    if (alive)
        startEdit(alive);
}
