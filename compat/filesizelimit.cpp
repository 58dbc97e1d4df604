/*
 * Ignores SIGXFSZ for the whole process through sigaction, without flags.
 */
#include "filesizelimit.h"

#include <csignal>

void RefuseWritesPastFileSizeLimit()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}
