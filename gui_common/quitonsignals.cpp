#include "quitonsignals.h"

#include "stopsignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_wakeWrite = -1;
bool g_quit = false;
bool g_inMainLoop = false;

void OnStopSignal(int number)
{
    // The next one ends the process without waiting for the event loop.
    signal(number, SIG_DFL);
    const int saved = errno;
    const char byte = 1;
    const ssize_t ignored = write(g_wakeWrite, &byte, 1);
    (void)ignored;
    errno = saved;
}

// The innermost box first, so each one's loop ends inside the one below.
void CloseModalBoxes()
{
    for (int guard = 0; guard < 100; ++guard) {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        box->close();
        if (!box->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->done(QDialog::Rejected);
        else
            box->hide();
    }
}

}  // namespace

void QuitOnStopSignals(QCoreApplication &app)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_wakeWrite = ends[1];
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        QuitForStopSignal();
    });
    HandleStopSignals(&OnStopSignal);
}

void QuitForStopSignal()
{
    g_quit = true;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        CloseModalBoxes();
    // In the main loop a quit closes the windows first; before it, exit ends
    // every loop that runs and makes each later one return at once.
    if (g_inMainLoop)
        QCoreApplication::quit();
    else
        QCoreApplication::exit(0);
}

bool QuitBySignal()
{
    return g_quit;
}

int ExecUnlessQuit()
{
    if (g_quit) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::closeAllWindows();
        return 0;
    }
    g_inMainLoop = true;
    const int code = QCoreApplication::exec();
    g_inMainLoop = false;
    return code;
}
