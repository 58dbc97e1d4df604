#include "pressflow.h"

#include "language.h"
#include "umxtheme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The flow of the program, while one runs. Widgets live on one thread only.
QPointer<PressFlow> g_running;

} // namespace

PressFlow *PressFlow::start(QWidget *page, const QString &action)
{
    if (busy())
        return nullptr;
    auto *flow = new PressFlow(page, action);
    g_running = flow;
    return flow;
}

bool PressFlow::busy()
{
    if (!running())
        return false;
    if (QDialog *wait = g_running->wait) {
        wait->raise();
        wait->activateWindow();
    }
    return true;
}

bool PressFlow::running()
{
    return g_running && !g_running->ended;
}

PressFlow::PressFlow(QWidget *page, const QString &action) : QObject(page), page(page), action(action)
{
    // A close of the window ends the flow as it ends the work on the page.
    watchedWindow = page->window();
    watchedWindow->installEventFilter(this);
}

PressFlow::~PressFlow()
{
    if (watchedWindow)
        watchedWindow->removeEventFilter(this);
}

void PressFlow::afterVerdict(CheckRunner *shownCheck, const tpl::Project &pressed, Next then)
{
    shown = shownCheck;
    task = pressed;
    next = std::move(then);
    if (shown)
        connect(shown, &CheckRunner::verdictReady, this, &PressFlow::lookForVerdict);
    lookForVerdict();
}

void PressFlow::lookForVerdict()
{
    if (ended || going)
        return;
    const CheckRunner::Verdict *verdict = shown ? shown->verdictOf(task) : nullptr;
    if (!verdict && own)
        verdict = own->verdict();
    if (verdict) {
        proceed(verdict->issues);
        return;
    }
    // The window's Check leaves this task as soon as the user edits it; a
    // Check of its own waits behind the window's and is dropped unrun when
    // the window's verdict is the one wanted.
    if (!own) {
        own = new CheckRunner(CheckRunner::IssuesOnly, this);
        connect(own, &CheckRunner::verdictReady, this, &PressFlow::lookForVerdict);
        own->request(task);
    }
    showWait();
}

void PressFlow::stopWaiting()
{
    closeWait();
    if (shown)
        disconnect(shown, nullptr, this, nullptr);
    if (own) {
        own->disconnect(this);
        own->deleteLater();
        own = nullptr;
    }
}

void PressFlow::proceed(const tpl::Issues &issues)
{
    stopWaiting();
    going = true;
    // From the event loop: the verdict's signal has returned by then.
    QMetaObject::invokeMethod(
        this,
        [this, issues] {
            if (!ended) {
                const Next then = next;
                then(issues);
            }
            going = false;
            finish();
        },
        Qt::QueuedConnection);
}

void PressFlow::finish()
{
    if (!ended) {
        ended = true;
        stopWaiting();
    }
    // While `next` runs, the flow stays until it returns.
    if (!going)
        deleteLater();
}

void PressFlow::cancel()
{
    finish();
    for (QDialog *dialog : page->findChildren<QDialog *>())
        if (dialog->isVisible())
            dialog->reject();
}

void PressFlow::showWait()
{
    if (wait)
        return;
    wait = new QDialog(page);
    wait->setObjectName(QStringLiteral("pressFlowWait"));
    wait->setWindowTitle(action);
    wait->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(wait);
    auto *text = new QLabel(::tr("Задание ещё проверяется. Как только проверка закончится, «%1» продолжится "
                                 "с заданием в том виде, каким оно было при нажатии кнопки.",
                                 "The task is still being checked. As soon as the check is done, «%1» goes on "
                                 "with the task as it was when the button was pressed.")
                                .arg(action));
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto *bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(::tr("Отмена", "Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, wait, &QDialog::reject);
    layout->addWidget(buttons);
    connect(wait, &QDialog::rejected, this, &PressFlow::cancel);
    theme::fitToScreen(wait);
    wait->show();
}

void PressFlow::closeWait()
{
    if (!wait)
        return;
    QDialog *shownWait = wait;
    wait.clear();
    shownWait->disconnect(this);
    shownWait->hide();
    shownWait->deleteLater();
}

bool PressFlow::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden by the program or the user, not by the window system
    // minimising it: the window was closed.
    if (watched == watchedWindow && event->type() == QEvent::Hide && !event->spontaneous() && !ended)
        cancel();
    return QObject::eventFilter(watched, event);
}
