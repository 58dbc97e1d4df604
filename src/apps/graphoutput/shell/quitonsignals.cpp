/*
 * Turns a stop signal into a normal quit: the handler writes one byte into a pipe, whose write end
 * it finds in g_wakeWrite, and a QSocketNotifier on the read end calls quit() from the event loop.
 */
#include "quitonsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

int g_wakeWrite = -1;

void OnStopSignal(int number)
{
    // The next one ends the process without waiting for the event loop.
    signal(number, SIG_DFL);
    // write may change errno, and the interrupted code may be about to test its own.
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
    // Set before the handlers are installed, since they write to it.
    g_wakeWrite = ends[1];
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous = {};
        if (number == SIGINT && sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(number, &action, nullptr);
    }
}
