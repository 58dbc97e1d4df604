/*
 * Counts stop signals in an atomic: the first writes one byte to a non-blocking pipe, any later
 * one cleans up and raises itself again with the default action.
 */
#include "umxstopsignals.h"

#include "stopsignals.h"
#include "umxpreprocessor.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> g_signals{0};
int g_wakeWrite = -1;

void OnStopSignal(int number)
{
    if (g_signals.fetch_add(1) == 0) {
        // write may change errno, which the interrupted code could be about to read.
        const int saved = errno;
        const char byte = 1;
        const ssize_t ignored = write(g_wakeWrite, &byte, 1);
        (void)ignored;
        errno = saved;
        return;
    }
    RemovePreprocessedCopiesNow();
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

int InstallStopSignals()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    // Set before the handlers are installed, as a signal may arrive at once.
    g_wakeWrite = ends[1];
    HandleStopSignals(&OnStopSignal);
    return ends[0];
}

bool StopSignalArrived()
{
    return g_signals.load() > 0;
}
