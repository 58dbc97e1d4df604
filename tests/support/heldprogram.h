#pragma once

// A program a test starts and then ends as a crash, `kill -9` or a lost
// session would: the first line it prints, the processes it started, and a
// SIGKILL. Plain POSIX, so a test sees the processes themselves.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace heldprogram {

// The state letter of a process from /proc; '\0' when there is none.
inline char processState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::stringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '\0' : stat[close + 2];
}

// Ended: no such process, or one that only waits to be collected.
inline bool processGone(pid_t pid)
{
    const char state = processState(pid);
    return state == '\0' || state == 'Z' || state == 'X';
}

// Polls until the process has ended or the time is up.
inline bool waitUntilGone(pid_t pid, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!processGone(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The processes whose parent is pid.
inline std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    DIR *proc = opendir("/proc");
    if (!proc)
        return children;
    while (dirent *entry = readdir(proc)) {
        const pid_t candidate = static_cast<pid_t>(std::atoi(entry->d_name));
        if (candidate <= 0)
            continue;
        std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
        std::stringstream text;
        text << in.rdbuf();
        const std::string stat = text.str();
        const size_t close = stat.rfind(')');
        char state = 0;
        int parent = 0;
        if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2
            && parent == pid)
            children.push_back(candidate);
    }
    closedir(proc);
    return children;
}

class HeldProgram
{
public:
    // arguments[0] is the program's path; each "NAME=value" of environment
    // replaces or adds that variable.
    explicit HeldProgram(const std::vector<std::string> &arguments, const std::vector<std::string> &environment = {})
    {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string &own : environment) {
                const size_t name = own.find('=');
                replaced = replaced || (name != std::string::npos && entry.compare(0, name + 1, own, 0, name + 1) == 0);
            }
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char *> argv;
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (const std::string &e : env)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);

        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }

    ~HeldProgram()
    {
        kill();
        if (m_out >= 0)
            close(m_out);
    }

    HeldProgram(const HeldProgram &) = delete;
    HeldProgram &operator=(const HeldProgram &) = delete;

    pid_t pid() const { return m_pid; }

    // The next line the program prints, without its line feed; empty when
    // none comes within the time or the program ends first.
    std::string readLine(int milliseconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const size_t end = m_pending.find('\n');
            if (end != std::string::npos) {
                const std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (m_out < 0 || left.count() <= 0)
                return std::string();
            pollfd p = {m_out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[256];
            const ssize_t got = read(m_out, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::string();
            m_pending.append(buffer, static_cast<size_t>(got));
        }
    }

    std::vector<pid_t> children() const { return m_pid > 0 ? childrenOf(m_pid) : std::vector<pid_t>(); }

    // SIGKILL, and the program collected.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        while (waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }

    // Waits for the program's end; its wait status, or -1 when it is still
    // running when the time is up.
    int wait(int milliseconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (m_pid > 0) {
            const pid_t got = waitpid(m_pid, &m_status, WNOHANG);
            if (got == m_pid)
                m_pid = -1;
            else if (got < 0 && errno != EINTR)
                return -1;
            else if (std::chrono::steady_clock::now() >= deadline)
                return -1;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = 0;
    std::string m_pending;
};

}  // namespace heldprogram
