// One press of a button that checks the task and then asks and writes
// ("Create task file", "Save as sample…", the sample card's Save). The
// press keeps what it found, waits for the verdict of exactly that task
// behind a modal wait that the user can cancel while the windows go on
// painting, and then goes on from the event loop, never from a loop of its
// own inside the button's handler. One flow runs at a time in the program:
// a press during a flow starts nothing, and whatever would rebuild the
// pages waits for its end, so nothing a flow uses is destroyed under it.
#pragma once

#include "checkrunner.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

class PressFlow : public QObject
{
    Q_OBJECT
public:
    using Next = std::function<void(const tpl::Issues &)>;

    // The flow of a press on `page`, which owns it, named as the button the
    // user pressed; null when a flow runs already: the press then starts
    // nothing, and that flow's wait, when on show, comes to the front.
    static PressFlow *start(QWidget *page, const QString &action);
    // A flow runs; its wait, when on show, comes to the front.
    static bool busy();
    // A flow runs.
    static bool running();

    // Waits for what the Check says of `task`: the verdict `shown` gives it,
    // or one of the flow's own when `shown` goes on to another task. `next`
    // then runs from the event loop, and the flow ends after it. A Cancel of
    // the wait, the page's window closed or the program quitting ends the
    // flow instead, and `next` never runs.
    void afterVerdict(CheckRunner *shown, const tpl::Project &task, Next next);

    // The flow is over: another press may start one and the pages may be
    // rebuilt. `next` calls it itself before it leaves the page.
    void finish();

    ~PressFlow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PressFlow(QWidget *page, const QString &action);
    void lookForVerdict();
    void proceed(const tpl::Issues &issues);
    // No verdict is waited for any more: the wait closes, the own Check goes.
    void stopWaiting();
    void showWait();
    void closeWait();
    // The flow ends without going on; the dialogs it has up close.
    void cancel();

    QWidget *page;
    QString action;
    QPointer<QWidget> watchedWindow;
    tpl::Project task;
    Next next;
    QPointer<CheckRunner> shown;
    CheckRunner *own = nullptr;
    QPointer<QDialog> wait;
    // The verdict has come: `next` is on its way or running.
    bool going = false;
    bool ended = false;
};
