// Starting other programs from Win32-style command lines, with program names
// from settings that may be Windows or legacy names.
#pragma once

#include "mfctypes.h"

#include <string>
#include <vector>

struct PROCESS_INFORMATION
{
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION *LPPROCESS_INFORMATION;

// Accepted and not read.
struct STARTUPINFO
{
    DWORD cb;
};
typedef STARTUPINFO *LPSTARTUPINFO;

// Double quotes switch quoting and are dropped; outside quotes blanks and
// tabs separate arguments. No escapes, no empty arguments.
std::vector<std::string> SplitCommandLine(const char *commandLine);

// Starts the program with its arguments in the given folder (when not null or
// empty). TRUE once the child has executed the program; FALSE when the
// command line is empty, the folder cannot be entered or the program cannot
// be executed. The child is reaped by a detached thread, so it never stays a
// zombie; the process handle and id are its pid.
BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPVOID lpProcessAttributes,
                   LPVOID lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                   LPCSTR lpCurrentDirectory, LPSTARTUPINFO lpStartupInfo,
                   LPPROCESS_INFORMATION lpProcessInformation);

// The same start from a ready argument list: arguments[0] is the program,
// resolved as above; the others reach it unchanged, so nothing in them can
// add arguments or change what is started.
BOOL CreateProcessWithArguments(const std::vector<std::string> &arguments, LPCSTR lpCurrentDirectory,
                                LPPROCESS_INFORMATION lpProcessInformation);

// The same start for a child whose end the caller must know (a helper that
// may crash or hang): no thread reaps it, so the caller collects it with
// PollChildProcess until it has ended, or with EndChildProcess; otherwise it
// stays a zombie until this program exits. The child is killed when the
// thread that started it ends (with this program, however it ends), so it
// never runs on without its caller; the other two starts leave their
// programs running on their own.
BOOL CreateChildProcess(const std::vector<std::string> &arguments, LPCSTR lpCurrentDirectory,
                        LPPROCESS_INFORMATION lpProcessInformation);

enum class ChildProcessState
{
    Running,
    Exited,   // the code is its exit code
    Killed,   // the code is the signal that ended it
    Unknown   // not a child of ours, or already collected
};

// Looks without waiting; once it has answered Exited or Killed the child is
// collected and its id may belong to another process.
ChildProcessState PollChildProcess(DWORD dwProcessId, int *code = nullptr);

// Kills a child that is still running and collects it.
void EndChildProcess(DWORD dwProcessId);

// Maps a program name to something that runs here: a path that exists as
// given, a Windows editor to a text editor in PATH (else "xdg-open"), a
// legacy suite name to today's, a program beside this one, else the
// lower-cased name for PATH.
std::string ResolveProgramPath(const std::string &name);
std::string ResolveProgramPath(const char *name);

// The running program's folder with a trailing '/', or "".
std::string ExecutableFolder();
