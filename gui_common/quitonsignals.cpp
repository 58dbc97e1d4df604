#include "quitonsignals.h"

#include "stopsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_wakeWrite = -1;
bool g_quit = false;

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
        g_quit = true;
        QCoreApplication::quit();
    });
    HandleStopSignals(&OnStopSignal);
}

bool QuitBySignal()
{
    return g_quit;
}
