#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Undo and redo keys in the typed fields of one window: Ctrl+Z, and Ctrl+Y
// or Ctrl+Shift+Z, are the field's own undo and redo while it holds a
// change not yet finished (by Enter or by leaving it), and the task's
// history otherwise; the field then asks for it by its signals. Every field
// answers the three keys the same way, whatever the platform binds.
class FieldHistoryKeys : public QObject
{
    Q_OBJECT
public:
    // Watches the typed fields inside scope (in scope's own window).
    explicit FieldHistoryKeys(QWidget *scope);
    ~FieldHistoryKeys() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void undoRequested();
    void redoRequested();

private:
    enum class Command { None, Undo, Redo };
    static Command commandOf(const QKeyEvent *key);
    // What the field shows now is finished; a change starts from here.
    void startEdit(QLineEdit *edit);
    void run(QLineEdit *edit, Command command);
    void undoTyping(QLineEdit *edit);

    QWidget *scope;
    // The field being typed in, what it showed when the change began, and
    // whether the user has changed it since.
    QPointer<QLineEdit> field;
    QString startText;
    bool pending = false;
    // The field's own undo was used since its change began: its redo is the
    // field's too, although what it shows is finished.
    bool undone = false;
    QMetaObject::Connection edits;
};

// The line edit the user types into in a typed field (a line edit or a spin
// box), or null.
QLineEdit *typedEdit(QWidget *widget);
// Finishes the value being typed in the field that has the focus in scope,
// as leaving the field would, and leaves the focus where it was. Undo and
// Redo from a button or a menu call it first, so the typed value is the
// history's last step.
void finishTyping(QWidget *scope);
