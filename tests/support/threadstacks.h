#pragma once

// The stacks of every thread of this process as gdb prints them, for the
// log of a test whose wait found nothing moving: a run that is stuck shows
// where, one that is only slow shows its loop. Under valgrind gdb reaches
// the threads through valgrind's own server (vgdb). Plain POSIX.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace threadstacks {

inline bool underValgrind()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::string(preload).find("vgpreload") != std::string::npos;
}

// The stacks, or why there are none (no gdb, no permission to attach).
inline std::string all()
{
    char log[] = "/tmp/umx-stacks-XXXXXX";
    const int fd = mkstemp(log);
    if (fd < 0)
        return "no stacks: no temporary file";
    close(fd);
    const std::string pid = std::to_string(getpid());
    const std::string target = underValgrind() ? "-ex 'target remote | vgdb --pid=" + pid + "'" : "-p " + pid;
    // gdb stops this process while it reads; its output goes to a file, never
    // to a pipe this stopped process would have to empty.
    const std::string command = "timeout 300 gdb -batch -nx -ex 'set pagination off' " + target +
                                " -ex 'thread apply all bt' >" + log + " 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    std::remove(log);
    if (text.str().empty())
        return "no stacks: gdb ended with " + std::to_string(status);
    return text.str();
}

} // namespace threadstacks
