// Starts a program twice as the suite's programs do, once as a child it
// owns and once detached, and stays, so that a test can kill it and see
// what becomes of both:
//
//   childholder <program> [arguments...]
//
// Prints the two process ids, owned first, on one line.
#include "processstart.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    PROCESS_INFORMATION owned{};
    PROCESS_INFORMATION detached{};
    if (!CreateChildProcess(arguments, nullptr, &owned) || !CreateProcessWithArguments(arguments, nullptr, &detached))
        return 1;
    std::printf("%lu %lu\n", static_cast<unsigned long>(owned.dwProcessId),
                static_cast<unsigned long>(detached.dwProcessId));
    std::fflush(stdout);
    for (;;)
        pause();
}
