/* The first program a kernel's command starts: a static one, which has no
 * libraries to load, so it runs at once. It holds the stop signals back and
 * puts the kernel program beside it in its own place (the process stays, the
 * held signals with it); the signals that come while the kernel loads its
 * libraries wait until the kernel catches them, so a stop at any moment
 * ends the run with the stopped code, never by the signal. */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#ifndef UMX_KERNEL_PROGRAM
#error "UMX_KERNEL_PROGRAM names the kernel program beside this one"
#endif

int main(int argc, char **argv)
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, NULL);
    (void)argc;

    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const char *name = UMX_KERNEL_PROGRAM;
    if (length > 0) {
        path[length] = '\0';
        char *slash = strrchr(path, '/');
        if (slash && (size_t)(slash + 1 - path) + strlen(name) < sizeof path) {
            strcpy(slash + 1, name);
            execv(path, argv);
        }
    }
    const int error = errno;
    sigprocmask(SIG_UNBLOCK, &stops, NULL);
    fprintf(stderr, "%s: cannot start %s: %s\n", argv[0] ? argv[0] : "", name, strerror(error));
    return 1;
}
