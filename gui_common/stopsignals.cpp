/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP through sigaction.
 */
#include "stopsignals.h"

#include <csignal>
#include <initializer_list>

void HandleStopSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted go on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous = {};
        if (number == SIGINT && sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(number, &action, nullptr);
    }
}
