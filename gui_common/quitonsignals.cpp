/*
 * Turns stop signals into an orderly quit of the Qt event loop. The handler writes one byte to a
 * pipe, a socket notifier wakes on it in the event loop, and the quitting happens there, outside
 * signal context. A second signal ends the process at once.
 */
#include "quitonsignals.h"

#include "stopsignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_wakeRead = -1;
int g_wakeWrite = -1;
std::atomic<int> g_signals{0};
std::atomic<void (*)()> g_lastWords{nullptr};
std::atomic<void (*)()> g_firstWords{nullptr};
bool g_quit = false;
bool g_inMainLoop = false;

void OnStopSignal(int number)
{
    void (*const lastWords)() = g_lastWords.load();
    // fetch_add returns the old count, so only the first signal of any handled kind takes the
    // orderly path.
    if (g_signals.fetch_add(1) == 0) {
        // Without last words the next one of its kind needs no handler.
        if (!lastWords)
            signal(number, SIG_DFL);
        // write may change errno, which the interrupted code might be about to read.
        const int saved = errno;
        if (void (*const firstWords)() = g_firstWords.load())
            firstWords();
        const char byte = 1;
        const ssize_t ignored = write(g_wakeWrite, &byte, 1);
        (void)ignored;
        errno = saved;
        return;
    }
    if (lastWords)
        lastWords();
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

void CloseModalBoxes()
{
    // The limit ends the loop even if new modal boxes keep appearing; a box that refuses to close
    // is rejected or hidden.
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

void CatchStopSignals(void (*lastWords)(), void (*firstWords)())
{
    // The first successful call wins: later ones keep its pipe and its words.
    if (g_wakeRead >= 0)
        return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_wakeRead = ends[0];
    g_wakeWrite = ends[1];
    g_lastWords = lastWords;
    g_firstWords = firstWords;
    // Installed last, because the handler uses the pipe and the words set above.
    HandleStopSignals(&OnStopSignal);
}

void QuitOnStopSignals(QCoreApplication &app, std::function<void()> stop)
{
    CatchStopSignals();
    if (g_wakeRead < 0)
        return;
    auto *notifier = new QSocketNotifier(g_wakeRead, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier, stop] {
        // The byte is never read, so the notifier would otherwise keep firing.
        notifier->setEnabled(false);
        if (stop)
            stop();
        else
            QuitForStopSignal();
    });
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

bool StopSignalArrived()
{
    return g_signals.load() > 0;
}

int ExecUnlessQuit()
{
    // A quit that came before the main loop is honoured here by not starting it.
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
