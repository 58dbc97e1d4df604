/*
 * Exercises Windows-style process, program-name, handle and file-time functions against real
 * files, real child processes and /proc. Most cases build a scratch folder, start a shell
 * one-liner there, wait until the child has left /proc and only then read what it wrote. Two kinds
 * of children appear: those from CreateProcess and CreateProcessWithArguments vanish without any
 * collecting call here, while those from CreateChildProcess are collected through PollChildProcess
 * or EndChildProcess. The zombie checks look at every child of the test process, so a child left
 * unreaped by one test can fail a later one.
 */
#include "cwinthread.h"
#include "filetime.h"
#include "heldprogram.h"
#include "processstart.h"
#include "threadwait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/umx_process_XXXXXX";
        if (mkdtemp(tmpl))
            path = tmpl;
    }
    // This also removes whatever a child wrote there. The single quotes keep the path one word for
    // the shell.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string &name) const { return path + "/" + name; }
    void touchExecutable(const std::string &name, mode_t mode = 0755) const
    {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before its mode changes. Setting the mode through chmod also keeps the
        // umask out of it.
        std::ofstream(file(name)) << "#!/bin/sh\n";
        chmod(file(name).c_str(), mode);
    }
    std::string path;
};

// Sets an environment variable for one test and puts the old value back.
class EnvGuard
{
public:
    EnvGuard(const char *name, const char *value) : m_name(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change. m_had tells a variable that was unset from one that was set to empty
        // text.
        const char *old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

std::string readText(const std::string &path)
{
    // Reading to the end of the stream works for /proc entries too, whose reported size is zero. A
    // file that cannot be opened gives empty text, which processState turns into '\0'.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// State letter of a process from /proc, '\0' when it is gone.
char processState(pid_t pid)
{
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    // The program name stands in parentheses and may itself hold blanks or ')', so only the last
    // ')' is a sure mark. In "12 (a) b) S 1" the state S sits two characters after it.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '\0' : stat[close + 2];
}

// Children of this process that ended and were never reaped.
std::vector<pid_t> zombieChildren()
{
    std::vector<pid_t> zombies;
    DIR *proc = opendir("/proc");
    if (!proc)
        return zombies;
    while (dirent *e = readdir(proc)) {
        // Names that are not numbers, such as "self", give 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0)
            continue;
        const std::string stat = readText("/proc/" + std::string(e->d_name) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        // The two fields after the name are the state and the parent's id. Requiring both to be
        // read keeps the zero defaults from being compared.
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid() &&
            state == 'Z')
            zombies.push_back(pid);
    }
    closedir(proc);
    return zombies;
}

// Checks up to 500 times with 10 ms between, about five seconds, and once more at the end. It
// stops at the first true result, which matters for conditions with side effects such as polling a
// child that can be collected only once.
bool eventually(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

TEST(CommandLine, SplitsAtBlanksOutsideQuotesAndDropsTheQuotes)
{
    struct Case
    {
        const char *line;
        std::vector<std::string> args;
    };
    // A quote inside a word does not end the word, so a"b c"d becomes the single argument "ab cd".
    // Empty quotes yield no argument at all, an unclosed quote runs to the end of the line, and
    // null splits like empty text.
    const Case cases[] = {
        {"umxsig result.t", {"umxsig", "result.t"}},
        {"  umxsig \t  result.t  ", {"umxsig", "result.t"}},
        {"notepad \"C:\\My Tasks\\horn 1.tpl\"", {"notepad", "C:\\My Tasks\\horn 1.tpl"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"prog \"\" next", {"prog", "next"}},
        {"prog \"unclosed arg", {"prog", "unclosed arg"}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << (c.line ? c.line : "null");
}

TEST(ProgramResolution, WindowsEditorsBecomeTheFirstEditorFoundInPath)
{
    TempDir first;
    TempDir second;
    second.touchExecutable("kate");
    second.touchExecutable("gedit");
    first.touchExecutable("mousepad");
    first.touchExecutable("gnome-text-editor", 0644);  // not executable: skipped
    // The order of preference among editors outranks the order of folders: mousepad lies in the
    // earlier folder, yet gedit from the later one is expected, also ahead of kate beside it. The
    // double colon adds an empty PATH entry, which must not disturb the search.
    const std::string path = first.path + "::" + second.path;
    EnvGuard guard("PATH", path.c_str());

    struct Case
    {
        const char *name;
        std::string expected;
    };
    // Letter case, the .exe ending and a backslash folder must all fall away before the name is
    // recognised as an editor.
    const Case cases[] = {
        {"notepad", second.file("gedit")},
        {"Notepad.EXE", second.file("gedit")},
        {"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe", second.file("gedit")},
        {"WINWORD.exe", second.file("gedit")},
        {"write", second.file("gedit")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveProgramPath(c.name), c.expected) << c.name;
}

TEST(ProgramResolution, WithoutAnyEditorTheDesktopOpenerTakesTheFile)
{
    TempDir empty;
    EnvGuard guard("PATH", empty.path.c_str());
    // The fallback is a bare name, returned even though PATH holds nothing to run.
    EXPECT_EQ(ResolveProgramPath("notepad.exe"), "xdg-open");
}

TEST(ProgramResolution, OtherNamesPreferThisProgramsFolderElsePath)
{
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The probe file goes into the test program's own folder, which must be writable. The process
    // id in its name keeps simultaneous runs apart.
    const std::string beside = "umxcompatprobe" + std::to_string(getpid());
    {
        std::ofstream(folder + beside) << "#!/bin/sh\n";
        chmod((folder + beside).c_str(), 0755);
    }
    TempDir tools;
    tools.touchExecutable("runner");

    struct Case
    {
        std::string name;
        std::string expected;
    };
    // Only a file found beside the program or an existing full path comes back with its folder.
    // Everything else is reduced to a lower-case bare name without .exe, so
    // "/no/such/folder/Runner.EXE" gives "runner". Some names are also translated: UMXFLX.EXE
    // becomes umxflux, and the plavo_ prefix becomes plavex_ with its suffix kept.
    const Case cases[] = {
        {"UMXCOMPATPROBE" + std::to_string(getpid()) + ".Exe", folder + beside},
        {"umxsig.exe", "umxsig"},
        {"UMXFLX.EXE", "umxflux"},
        {"Plavo_H", "plavex_h"},
        {"plavo_x.exe", "plavex_x"},
        {tools.file("runner"), tools.file("runner")},
        {"/no/such/folder/Runner.EXE", "runner"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveProgramPath(c.name), c.expected) << c.name;
    EXPECT_EQ(ResolveProgramPath(static_cast<const char *>(nullptr)), "");
    unlink((folder + beside).c_str());
}

TEST(ProgramResolution, AFolderBesideTheProgramsIsNotTakenForOne)
{
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    const std::string name = "umxcompatfolder" + std::to_string(getpid());
    // Mode 0755 gives the folder execute bits, so a check of execute permission alone would take
    // it for a program.
    ASSERT_EQ(mkdir((folder + name).c_str(), 0755), 0);
    EXPECT_EQ(ResolveProgramPath(name + ".exe"), name);
    rmdir((folder + name).c_str());
}

TEST(ProcessStart, MissingProgramFailsAndLeavesNoZombie)
{
    PROCESS_INFORMATION info;
    // The filler bytes make the zero checks below meaningful: they hold only if a failed start
    // clears the structure.
    std::memset(&info, 0x7F, sizeof info);
    char line[] = "umx-no-such-program-here --flag";
    EXPECT_EQ(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info), FALSE);
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(info.dwProcessId, 0ul);
    EXPECT_EQ(zombieChildren(), std::vector<pid_t>{});
}

TEST(ProcessStart, MissingWorkingFolderOrEmptyCommandFails)
{
    // This program exists, so the missing folder is the only reason for the start to fail.
    char line[] = "true";
    EXPECT_EQ(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, "/no/such/folder", nullptr, nullptr),
              FALSE);
    char blank[] = "   ";
    EXPECT_EQ(CreateProcess(nullptr, blank, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr), FALSE);
    EXPECT_EQ(CreateProcess(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr), FALSE);
    EXPECT_EQ(zombieChildren(), std::vector<pid_t>{});
}

TEST(ProcessStart, RealProgramRunsInItsFolderWithQuotedArgumentsAndIsReaped)
{
    TempDir work;
    PROCESS_INFORMATION info{};
    // No escapes exist: an empty IFS keeps the shell from splitting $0.
    char line[] = "sh -c \"IFS=; printf '%s|' $0 $1 > 'out file.txt'\" \"first arg\" second";
    ASSERT_EQ(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, work.path.c_str(), nullptr, &info),
              TRUE);
    const pid_t pid = static_cast<pid_t>(info.dwProcessId);
    ASSERT_GT(pid, 0);
    // The handle is the process id itself in pointer form, and there is no thread handle.
    EXPECT_EQ(info.hProcess, reinterpret_cast<HANDLE>(static_cast<intptr_t>(pid)));
    EXPECT_EQ(info.hThread, nullptr);
    // An ended but unreaped child would still show state Z, so '\0' proves the reaping and not
    // just the exit. It also means the output file is complete before it is read.
    EXPECT_TRUE(eventually([pid] { return processState(pid) == '\0'; })) << "the child was never reaped";
    EXPECT_EQ(readText(work.file("out file.txt")), "first arg|second|");
}

TEST(ProcessStart, ApplicationNameComesBeforeTheCommandLine)
{
    TempDir work;
    PROCESS_INFORMATION info{};
    // The line holds only the arguments, without the program name, so the child runs as sh -c
    // "...".
    char line[] = "-c \"echo named > out.txt\"";
    ASSERT_EQ(CreateProcess("sh", line, nullptr, nullptr, FALSE, 0, nullptr, work.path.c_str(), nullptr, &info),
              TRUE);
    EXPECT_TRUE(eventually([&] { return processState(static_cast<pid_t>(info.dwProcessId)) == '\0'; }));
    EXPECT_EQ(readText(work.file("out.txt")), "named\n");
}

TEST(ProcessStart, ClosingProcessAndThreadHandlesLeavesThemAlone)
{
    PROCESS_INFORMATION info{};
    char line[] = "sleep 1";
    ASSERT_EQ(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info), TRUE);
    EXPECT_EQ(CloseHandle(info.hProcess), TRUE);
    // The thread handle of a started process is null, and closing null must still succeed.
    EXPECT_EQ(CloseHandle(info.hThread), TRUE);
    EXPECT_NE(processState(static_cast<pid_t>(info.dwProcessId)), '\0') << "closing the handle ended the child";

    CWinThread *thread = AfxBeginThread([](LPVOID) -> UINT { return 5; }, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    // Closing the handle must not discard the result: the exit code 5 is still read through it
    // afterwards. The thread object is deleted only after that, since m_hThread is read from it.
    EXPECT_EQ(CloseHandle(thread->m_hThread), TRUE);
    DWORD code = 0;
    EXPECT_EQ(GetExitCodeThread(thread->m_hThread, &code), TRUE);
    EXPECT_EQ(code, 5ul);
    delete thread;
    EXPECT_TRUE(eventually([&] { return processState(static_cast<pid_t>(info.dwProcessId)) == '\0'; }));
}

TEST(ProcessStart, ArgumentListReachesTheProgramUnchanged)
{
    TempDir work;
    // Each of these would change if the list were joined into a command line and split again, or
    // if a shell expanded it.
    const std::vector<std::string> awkward = {"a \"quoted\" name.t", "$(touch injected)", "`touch injected`",
                                              "\"", "", "two  blanks"};
    // The last "sh" becomes $0, so "$@" starts at the first awkward argument. Without it that
    // argument would be taken as $0 and be missing from the output.
    std::vector<std::string> args = {"sh", "-c", "for a in \"$@\"; do printf '%s|' \"$a\"; done > out.txt", "sh"};
    args.insert(args.end(), awkward.begin(), awkward.end());
    PROCESS_INFORMATION info{};
    ASSERT_EQ(CreateProcessWithArguments(args, work.path.c_str(), &info), TRUE);
    EXPECT_TRUE(eventually([&] { return processState(static_cast<pid_t>(info.dwProcessId)) == '\0'; }));
    // The two bars in a row after the lone quote are the empty argument, which has to arrive as an
    // argument of its own.
    EXPECT_EQ(readText(work.file("out.txt")), "a \"quoted\" name.t|$(touch injected)|`touch injected`|\"||two  blanks|");
    EXPECT_NE(access(work.file("injected").c_str(), F_OK), 0) << "an argument was run as a command";
}

TEST(ProcessStart, ArgumentListResolvesTheProgramAndFailsLikeTheCommandLine)
{
    TempDir work;
    PROCESS_INFORMATION info;
    std::memset(&info, 0x7F, sizeof info);
    EXPECT_EQ(CreateProcessWithArguments({}, nullptr, &info), FALSE);
    EXPECT_EQ(info.dwProcessId, 0ul);
    EXPECT_EQ(CreateProcessWithArguments({""}, nullptr, nullptr), FALSE);
    EXPECT_EQ(CreateProcessWithArguments({"umx-no-such-program-here"}, nullptr, nullptr), FALSE);
    EXPECT_EQ(CreateProcessWithArguments({"true"}, "/no/such/folder", nullptr), FALSE);
    // Legacy names still resolve: TRUE.EXE is the lower-cased true in PATH.
    ASSERT_EQ(CreateProcessWithArguments({"TRUE.EXE", "ignored"}, work.path.c_str(), &info), TRUE);
    EXPECT_TRUE(eventually([&] { return processState(static_cast<pid_t>(info.dwProcessId)) == '\0'; }));
    EXPECT_EQ(zombieChildren(), std::vector<pid_t>{});
}

// A child whose end the caller collects tells how it ended: its exit code,
// or the signal that ended it; one still running can be ended and leaves no
// zombie behind.
TEST(ChildProcess, TellsExitCodeAndKillingSignalAndCanBeEnded)
{
    struct Case
    {
        const char *script;
        ChildProcessState state;
        int code;
    };
    // $$ is the shell's own id, so the shell itself dies by the signal. The code is then the plain
    // signal number and not an exit code.
    const Case cases[] = {
        {"exit 0", ChildProcessState::Exited, 0},
        {"exit 3", ChildProcessState::Exited, 3},
        {"kill -SEGV $$", ChildProcessState::Killed, SIGSEGV},
        {"kill -ABRT $$", ChildProcessState::Killed, SIGABRT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        PROCESS_INFORMATION info{};
        ASSERT_EQ(CreateChildProcess({"sh", "-c", c.script}, nullptr, &info), TRUE);
        ChildProcessState state = ChildProcessState::Running;
        int code = -1;
        // Polling must stop at the first answer other than Running, because that call collects the
        // child and a further one would answer Unknown and lose the result.
        EXPECT_TRUE(eventually([&] {
            state = PollChildProcess(info.dwProcessId, &code);
            return state != ChildProcessState::Running;
        }));
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(code, c.code);
        // Collected once: the id is no longer ours.
        EXPECT_EQ(PollChildProcess(info.dwProcessId), ChildProcessState::Unknown);
    }

    PROCESS_INFORMATION info{};
    ASSERT_EQ(CreateChildProcess({"sleep", "60"}, nullptr, &info), TRUE);
    EXPECT_EQ(PollChildProcess(info.dwProcessId), ChildProcessState::Running);
    EndChildProcess(info.dwProcessId);
    // There is no waiting here: by the time EndChildProcess returns, the child must be both ended
    // and reaped.
    EXPECT_EQ(processState(static_cast<pid_t>(info.dwProcessId)), '\0');
    EXPECT_EQ(PollChildProcess(0), ChildProcessState::Unknown);
    EXPECT_EQ(CreateChildProcess({"umx-no-such-program-here"}, nullptr, &info), FALSE);
    EXPECT_EQ(zombieChildren(), std::vector<pid_t>{});
}

// A child the caller waits for dies with it however it ends (here by
// SIGKILL, which no handler sees); a viewer or an editor started for the
// user stays open.
TEST(ChildProcess, AnOwnedChildDiesWithItsStarterADetachedOneStays)
{
    heldprogram::HeldProgram holder({CHILD_HOLDER_PATH, "sleep", "120"});
    ASSERT_GT(holder.pid(), 0);
    long owned = 0;
    long detached = 0;
    // The holder reports two process ids on one line, first the child it owns and then the
    // detached one.
    ASSERT_EQ(std::sscanf(holder.readLine(30000).c_str(), "%ld %ld", &owned, &detached), 2);
    ASSERT_FALSE(heldprogram::processGone(static_cast<pid_t>(owned)));
    ASSERT_FALSE(heldprogram::processGone(static_cast<pid_t>(detached)));
    holder.kill();
    EXPECT_TRUE(heldprogram::waitUntilGone(static_cast<pid_t>(owned), 1000));
    EXPECT_FALSE(heldprogram::processGone(static_cast<pid_t>(detached)));
    // The detached child outlives its starter by design and would sleep on for up to two minutes,
    // so the test ends it itself.
    kill(static_cast<pid_t>(detached), SIGKILL);
}

unsigned long long ticksOf(const FILETIME &t)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

void setModificationTime(const std::string &path, long seconds, long micros)
{
    // utimes takes the access time first and the modification time second; both get the same
    // value.
    const timeval times[2] = {{seconds, micros}, {seconds, micros}};
    utimes(path.c_str(), times);
}

TEST(FileTimes, ModificationTimeRoundTripsIn100nsUnitsSince1601)
{
    TempDir dir;
    const std::string path = dir.file("data.t");
    std::ofstream(path) << "x";
    struct Case
    {
        long seconds;
        unsigned long long ticks;
    };
    // The constant is the distance from 1601 to 1970 in 100 ns units, so Unix second 0 maps to
    // exactly that. Second 1700000000 gives 17000000000000000 + 116444736000000000 =
    // 133444736000000000.
    const Case cases[] = {
        {0, 116444736000000000ull},
        {1700000000, 1700000000ull * 10000000ull + 116444736000000000ull},
        {4102444800, 4102444800ull * 10000000ull + 116444736000000000ull},  // 2100, past 32-bit seconds
    };
    for (const Case &c : cases) {
        setModificationTime(path, c.seconds, 0);
        HANDLE h = CreateFile(path.c_str());
        FILETIME created{}, accessed{}, written{};
        EXPECT_EQ(GetFileTime(h, &created, &accessed, &written), TRUE);
        EXPECT_EQ(ticksOf(written), c.ticks) << c.seconds;
        // utimes cannot set a creation time, yet the reported one is expected to equal the
        // modification time.
        EXPECT_EQ(ticksOf(created), c.ticks);
        EXPECT_EQ(ticksOf(accessed), c.ticks);
        EXPECT_EQ((ticksOf(written) - 116444736000000000ull) / 10000000ull, static_cast<unsigned long long>(c.seconds));
        EXPECT_EQ(CloseHandle(h), TRUE);
    }
}

TEST(FileTimes, ComparisonSeesWholeSecondsOnly)
{
    TempDir dir;
    const std::string a = dir.file("a.s");
    const std::string b = dir.file("b.s");
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    struct Case
    {
        long aSeconds, aMicros, bSeconds, bMicros;
        long expected;
    };
    // Fractions are dropped before comparing: 1000.0001 and 1000.9 count as equal, while
    // 1000.999999 and 1001.0 differ although they are only a microsecond apart.
    const Case cases[] = {
        {1000, 100, 1000, 900000, 0},
        {1000, 0, 1001, 0, -1},
        {1001, 0, 1000, 999999, 1},
        {5000000000, 0, 1000, 0, 1},
    };
    for (const Case &c : cases) {
        setModificationTime(a, c.aSeconds, c.aMicros);
        setModificationTime(b, c.bSeconds, c.bMicros);
        HANDLE ha = CreateFile(a.c_str());
        HANDLE hb = CreateFile(b.c_str());
        FILETIME ta{}, tb{};
        GetFileTime(ha, nullptr, nullptr, &ta);
        GetFileTime(hb, nullptr, nullptr, &tb);
        EXPECT_EQ(CompareFileTime(&ta, &tb), c.expected) << c.aSeconds << " vs " << c.bSeconds;
        EXPECT_EQ(CompareFileTime(&tb, &ta), -c.expected);
        CloseHandle(ha);
        CloseHandle(hb);
    }
    FILETIME t{1, 2};
    // A null on either side gives 0, the same answer as for equal times.
    EXPECT_EQ(CompareFileTime(nullptr, &t), 0);
    EXPECT_EQ(CompareFileTime(&t, nullptr), 0);
}

TEST(FileTimes, MissingFileGivesAValidHandleThatAnswersFalse)
{
    // On Windows a missing file would give INVALID_HANDLE_VALUE. Here the caller gets an ordinary
    // handle, learns of the failure from GetFileTime and still closes the handle.
    HANDLE h = CreateFile("/no/such/file.t");
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    // The nonzero start values show that the failed query clears the output.
    FILETIME t{9, 9};
    EXPECT_EQ(GetFileTime(h, nullptr, nullptr, &t), FALSE);
    EXPECT_EQ(ticksOf(t), 0ull);
    EXPECT_EQ(CloseHandle(h), TRUE);
    EXPECT_EQ(CloseHandle(nullptr), TRUE);
    EXPECT_EQ(GetFileTime(nullptr, nullptr, nullptr, &t), FALSE);
    HANDLE nullPath = CreateFile(nullptr);
    EXPECT_EQ(GetFileTime(nullPath, nullptr, nullptr, nullptr), FALSE);
    CloseHandle(nullPath);
}

}  // namespace
