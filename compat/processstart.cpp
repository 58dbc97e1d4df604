/*
 * Starts programs with fork and exec behind Win32-style calls. A command line is split into words,
 * the first word is resolved to a program, and startProgram waits on a pipe until it knows whether
 * the exec worked. A detached child is reaped by a background thread; an owned one stays with the
 * caller, who must poll it to its end or end it, or it remains a zombie. The process id is what
 * callers keep to name a child.
 */
#include "processstart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// In order of preference: an earlier editor wins even if it sits in a later PATH folder.
const char *const kEditors[] = {"gnome-text-editor", "gedit", "kate",     "kwrite",     "mousepad",
                                "xed",               "pluma", "featherpad", "leafpad", "geany"};

bool isOwnerExecutable(const std::string &path)
{
    // A folder of that name (a test folder beside the programs) is no program.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

std::string lowerAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::vector<std::string> searchPath()
{
    const char *env = std::getenv("PATH");
    const std::string path = env ? env : "/usr/bin:/bin";
    std::vector<std::string> folders;
    size_t start = 0;
    // The <= lets the piece after the last colon be handled; end + 1 then passes the size and
    // stops the loop. Empty pieces are skipped: "/a::/b" gives /a and /b.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

void waitForChild(pid_t pid)
{
    // A signal may interrupt the wait, which is then repeated; any other error, such as no such
    // child, ends it.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

// Quotes only switch the splitting off and on and are dropped, with no escape for them: "a b"c d
// gives the words a bc and d. An unclosed quote runs to the end.
std::vector<std::string> SplitCommandLine(const char *commandLine)
{
    std::vector<std::string> args;
    if (!commandLine)
        return args;
    std::string current;
    bool quoted = false;
    for (const char *p = commandLine; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (!current.empty())
                args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        args.push_back(current);
    return args;
}

// The result ends in a slash, so a file name can be appended directly; it is empty when the link
// cannot be read.
std::string ExecutableFolder()
{
    char link[4096];
    const ssize_t n = readlink("/proc/self/exe", link, sizeof link - 1);
    if (n <= 0)
        return std::string();
    // readlink writes no terminator, so the length is passed along.
    const std::string path(link, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name with a folder is kept if it can be run as it stands. Otherwise folder and .exe are
// dropped and the rest is lowercased: C:\Tools\Geany.EXE becomes geany. That is looked for beside
// this program, and failing that the bare name is returned for execvp to find in PATH.
std::string ResolveProgramPath(const std::string &name)
{
    if (name.empty())
        return std::string();
    if (name.find_first_of("/\\") != std::string::npos && isOwnerExecutable(name))
        return name;

    const size_t sep = name.find_last_of("/\\");
    std::string base = sep == std::string::npos ? name : name.substr(sep + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && lowerAscii(base.substr(dot)) == ".exe")
        base.erase(dot);
    base = lowerAscii(base);

    if (base == "umxflx")
        base = "umxflux";
    else if (base == "plavo_h")
        base = "plavex_h";
    else if (base == "plavo_x")
        base = "plavex_x";
    else if (base == "notepad" || base == "wordpad" || base == "winword" || base == "write") {
        const std::vector<std::string> folders = searchPath();
        for (const char *editor : kEditors)
            for (const std::string &folder : folders) {
                const std::string candidate = folder + "/" + editor;
                if (isOwnerExecutable(candidate))
                    return candidate;
            }
        return "xdg-open";
    }

    const std::string folder = ExecutableFolder();
    if (!folder.empty() && isOwnerExecutable(folder + base))
        return folder + base;
    return base;
}

std::string ResolveProgramPath(const char *name)
{
    return ResolveProgramPath(std::string(name ? name : ""));
}

// The unnamed parameters have no effect. With no application name, the first word of the command
// line is the program.
BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPVOID, LPVOID, BOOL, DWORD, LPVOID,
                   LPCSTR lpCurrentDirectory, LPSTARTUPINFO, LPPROCESS_INFORMATION lpProcessInformation)
{
    std::vector<std::string> args;
    if (lpApplicationName && *lpApplicationName)
        args.push_back(lpApplicationName);
    for (std::string &arg : SplitCommandLine(lpCommandLine))
        args.push_back(std::move(arg));
    return CreateProcessWithArguments(args, lpCurrentDirectory, lpProcessInformation);
}

namespace {

// A detached program (a viewer, an editor) outlives its starter; an owned
// one is reaped by the caller and dies with it.
enum class Ownership
{
    Detached,
    Owned
};

BOOL startProgram(const std::vector<std::string> &arguments, LPCSTR lpCurrentDirectory,
                  LPPROCESS_INFORMATION lpProcessInformation, Ownership ownership)
{
    // Cleared first, so a failed start leaves no old process id behind.
    if (lpProcessInformation)
        std::memset(lpProcessInformation, 0, sizeof *lpProcessInformation);
    std::vector<std::string> args = arguments;
    if (args.empty() || args[0].empty())
        return FALSE;
    args[0] = ResolveProgramPath(args[0]);

    // Everything the child needs is prepared before the fork: between fork
    // and exec only async-signal-safe calls are allowed.
    std::vector<char *> argv;
    // argv points into the strings of args, which must not change from here until the exec.
    for (std::string &arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const char *folder = (lpCurrentDirectory && *lpCurrentDirectory) ? lpCurrentDirectory : nullptr;

    const bool owned = ownership == Ownership::Owned;
    const pid_t parent = getpid();

    int fds[2];
    // A successful exec closes the child's write end, so the parent reads end of file, got == 0. A
    // failed step sends its errno instead, so got is positive.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return FALSE;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return FALSE;
    }
    if (pid == 0) {
        close(fds[0]);
        // The death signal comes when the starting thread ends; a starter
        // that ended before it was set shows in the parent's id.
        const bool bound = !owned || prctl(PR_SET_PDEATHSIG, SIGKILL) == 0;
        if (owned && bound && getppid() != parent)
            _exit(127);
        if (bound && (!folder || chdir(folder) == 0))
            execvp(argv[0], argv.data());
        // Left by whichever step failed: prctl, chdir or execvp.
        const int error = errno;
        ssize_t ignored = write(fds[1], &error, sizeof error);
        (void)ignored;
        // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would
        // run and flush a second time.
        _exit(127);
    }

    // With its own write end open the parent would never see end of file, and the read would hang.
    close(fds[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(fds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(fds[0]);
    if (got != 0) {
        // Either the child reported its failure, or the report could not be
        // read: the child's fate is unknown, so it must not be left running
        // behind a FALSE.
        if (got < 0)
            kill(pid, SIGKILL);
        // Reaps the failed child, so that it leaves no zombie.
        waitForChild(pid);
        return FALSE;
    }

    if (!owned) {
        try {
            // The thread sleeps in waitpid until the program ends, so the caller has nothing to
            // collect.
            std::thread(waitForChild, pid).detach();
        } catch (const std::system_error &) {
            // No thread to spare: the child stays a zombie until init adopts
            // it when we exit.
        }
    }
    if (lpProcessInformation) {
        // Holds the process id in pointer form, not a handle to an open object.
        lpProcessInformation->hProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(pid));
        lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

}  // namespace

BOOL CreateProcessWithArguments(const std::vector<std::string> &arguments, LPCSTR lpCurrentDirectory,
                                LPPROCESS_INFORMATION lpProcessInformation)
{
    return startProgram(arguments, lpCurrentDirectory, lpProcessInformation, Ownership::Detached);
}

// Call it from a thread that lasts as long as the child is needed, since that thread's end kills
// the child.
BOOL CreateChildProcess(const std::vector<std::string> &arguments, LPCSTR lpCurrentDirectory,
                        LPPROCESS_INFORMATION lpProcessInformation)
{
    return startProgram(arguments, lpCurrentDirectory, lpProcessInformation, Ownership::Owned);
}

// Meant for children from CreateChildProcess; detached ones are reaped by their own thread. An end
// is reported once, because waitpid reaps the child then; a later call gives Unknown. The code is
// the signal number for Killed and the exit status for Exited.
ChildProcessState PollChildProcess(DWORD dwProcessId, int *code)
{
    const pid_t pid = static_cast<pid_t>(dwProcessId);
    // Zero or a negative id would make waitpid take any child of a group or of the whole process.
    if (pid <= 0)
        return ChildProcessState::Unknown;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        return ChildProcessState::Running;
    if (got != pid)
        return ChildProcessState::Unknown;
    if (WIFSIGNALED(status)) {
        if (code)
            *code = WTERMSIG(status);
        return ChildProcessState::Killed;
    }
    if (code)
        *code = WEXITSTATUS(status);
    return ChildProcessState::Exited;
}

// Blocks until the child is reaped. Use it only while PollChildProcess has not reported the end,
// because after that the system may give the id to another process.
void EndChildProcess(DWORD dwProcessId)
{
    const pid_t pid = static_cast<pid_t>(dwProcessId);
    // kill with 0 would hit the caller's own process group, and with -1 nearly every process of
    // the user.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitForChild(pid);
}

