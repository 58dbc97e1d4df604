/*
 * Holds the process-wide state of a program's runs: command line switches, exit code, warnings,
 * the stop mark and the hooks between calculation and window. ParseCommandLine stores what
 * ScanRunSwitches finds and presets the exit code, SetExitCode replaces it, and PrintResultLine
 * reports it. Flags and hooks are separate atomics, each consistent alone but not as a group,
 * while g_warningLock guards the shared warning text. ResetRunOptions clears flags, warning,
 * window and view but leaves the installed starter, listener and moment hook.
 */
#include "umxrunoptions.h"

#include "cwinapp.h"
#include "sendmessage.h"
#include "umxsetupstop.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

std::atomic<int> g_autoRun{0};
std::atomic<int> g_closeAtEnd{0};
std::atomic<int> g_autoFieldDisplay{0};
std::atomic<int> g_timingReport{0};
std::atomic<int> g_exitCode{0};
std::atomic<int> g_stopRequested{0};
std::atomic<int> g_resultPrinted{0};

std::mutex g_warningLock;
char g_lastWarning[1024];
// Each calculation thread's own latest warning: the window of a run tells
// its own, whatever another window's run warned since.
thread_local std::string t_threadWarning;

std::atomic<void *> g_mainWindow{nullptr};
std::atomic<UmxFieldDisplayStarter> g_fieldStarter{nullptr};
std::atomic<UmxRunEndListener> g_runEndListener{nullptr};
std::atomic<UmxRunMomentHook> g_runMomentHook{nullptr};
std::atomic<CPlavo_HView *> g_fieldView{nullptr};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsSwitchEnd(char c)
{
    return c == '\0' || IsBlank(c);
}

// A switch starts at the text start or after a blank, outside double quotes.
template <typename Visit>
void ForEachSwitchStart(const char *text, const char *prefixes, Visit visit)
{
    // Quotes toggle this flag, so in "my -Ar file" -Arb only the last switch is offered; an
    // unclosed quote hides all that follows. visit gets the text after the prefix character and
    // returns true to end the scan.
    bool quoted = false;
    for (size_t i = 0; text[i]; ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted || !std::strchr(prefixes, c))
            continue;
        if (i > 0 && !IsBlank(text[i - 1]))
            continue;
        if (visit(text + i + 1))
            return;
    }
}

bool MatchesSwitch(const char *text, const char *name)
{
    const size_t length = std::strlen(name);
    // Case is ignored, and the end test keeps "Ar" from matching "-Arb". Reading text[length]
    // stays inside the text, because it happens only after length characters have matched.
    return strncasecmp(text, name, length) == 0 && IsSwitchEnd(text[length]);
}

}  // namespace

UmxRunSwitches ScanRunSwitches(const char *commandLine)
{
    UmxRunSwitches found;
    const char *text = commandLine ? commandLine : "";

    // This switch takes '-' or '/', while those below also take a backslash. One hit settles it,
    // so the scan ends there.
    ForEachSwitchStart(text, "-/", [&found](const char *after) {
        if (!MatchesSwitch(after, "Time"))
            return false;
        found.timingReport = true;
        return true;
    });

    ForEachSwitchStart(text, "-/\\", [&found](const char *after) {
        // Returning false keeps the scan going, so switches add up: "-Ar -d" sets all three flags.
        if (MatchesSwitch(after, "Ar")) {
            found.autoRun = true;
        } else if (MatchesSwitch(after, "Arb")) {
            found.autoRun = true;
            found.closeAtEnd = true;
        } else if (MatchesSwitch(after, "d")) {
            found.autoRun = true;
            found.closeAtEnd = true;
            found.autoFieldDisplay = true;
        }
        return false;
    });
    return found;
}

void ParseCommandLine(const char *commandLine)
{
    const UmxRunSwitches found = ScanRunSwitches(commandLine);
    g_autoRun = found.autoRun;
    g_autoFieldDisplay = found.autoFieldDisplay;
    g_timingReport = found.timingReport;
    // Once set, only a reset clears it.
    if (found.closeAtEnd)
        g_closeAtEnd = 1;
    // An unattended run counts as stopped until something sets another code, so one that ends
    // early reports 3; otherwise the code starts at 0.
    g_exitCode = g_autoRun ? UMX_EXIT_STOPPED : UMX_EXIT_CALCULATED;
}

int IsAutoRun() { return g_autoRun.load(); }
int IsCloseAtEnd() { return g_closeAtEnd.load(); }
int IsAutoFieldDisplay() { return g_autoFieldDisplay.load(); }
int IsTimingReport() { return g_timingReport.load(); }

int ToggleAutoRun()
{
    // Only the flag changes: the exit code that ParseCommandLine preset stays.
    const int value = !g_autoRun.load();
    g_autoRun = value;
    return value;
}

void SetExitCode(int code) { g_exitCode = code; }
int GetExitCode() { return g_exitCode.load(); }

void SetLastWarning(const char *text)
{
    std::lock_guard<std::mutex> lock(g_warningLock);
    if (!text) {
        g_lastWarning[0] = '\0';
        t_threadWarning.clear();
        return;
    }
    // Both copies take the same cut length: of 2000 bytes the first 1023 are kept.
    const size_t length = strnlen(text, sizeof g_lastWarning - 1);
    std::memcpy(g_lastWarning, text, length);
    g_lastWarning[length] = '\0';
    t_threadWarning.assign(text, length);
}

// Needs no lock, as a thread reaches only its own copy.
std::string GetThreadWarning() { return t_threadWarning; }

std::string GetLastWarning()
{
    std::lock_guard<std::mutex> lock(g_warningLock);
    // The returned string is built before the guard releases the lock, so it cannot mix two
    // warnings.
    return g_lastWarning;
}

void ConsoleLog(const char *format, ...)
{
    if (!g_autoRun)
        return;
    constexpr int kTextRoom = 4093;  // of the 4096-byte line, CR LF excluded
    char line[4096];
    const char *name = AfxGetApp()->m_pszProfileName;
    int used = std::snprintf(line, kTextRoom, "[%s] ", name ? name : "");
    // snprintf returns the length it wanted, not what it stored. A prefix that did not fit is
    // dropped, as its count would index past the room.
    if (used < 0 || used > kTextRoom - 1)
        used = 0;

    if (format) {
        va_list args;
        va_start(args, format);
        const int wrote = std::vsnprintf(line + used, kTextRoom - used, format, args);
        va_end(args);
        // A cut text reports its full length too. With used at 10 the room is 4083, so a wrote of
        // 5000 adds 4082, the bytes stored without the null.
        if (wrote > 0)
            used += wrote < kTextRoom - used ? wrote : kTextRoom - used - 1;
    }
    line[used++] = '\r';
    line[used++] = '\n';
    // One write call puts out the whole line and bypasses the stdio buffer. It takes a length, so
    // the CR may overwrite the terminating null.
    const ssize_t ignored = ::write(1, line, static_cast<size_t>(used));
    (void)ignored;
}

void PrintResultLine()
{
    // Read once, so the wording and the printed number agree even if another thread sets a new
    // code meanwhile.
    const int code = GetExitCode();
    // ConsoleLog prints nothing in an attended run, so the mark is set only when the line can go
    // out.
    if (g_autoRun)
        g_resultPrinted = 1;
    switch (code) {
    case UMX_EXIT_CALCULATED:
        ConsoleLog("RESULT %d: OK - all steps are calculated", code);
        break;
    case UMX_EXIT_TASK_ERROR:
        ConsoleLog("RESULT %d: ERROR in .tpl file - calculation is not done", code);
        break;
    case UMX_EXIT_CALCULATED_WITH_ERRORS:
        ConsoleLog("RESULT %d: ERROR during calculation", code);
        break;
    default:
        ConsoleLog("RESULT %d: STOPPED - calculation is not finished", code);
        break;
    }
}

void SetMainWindowHandle(void *mainWindow) { g_mainWindow = mainWindow; }
void MarkStopRequested()
{
    g_stopRequested = 1;
    // A set-up loop of any thread ends too, also one whose thread no stop
    // of a document reaches (a task read on the window's thread).
    umxsetup::StopEverywhere();
}
int IsStopRequested() { return g_stopRequested.load(); }
int IsResultPrinted() { return g_resultPrinted.load(); }

void PostCloseMainWindow()
{
    // Nothing is sent once a stop is marked, nor before SetMainWindowHandle has supplied a window.
    if (g_stopRequested)
        return;
    void *window = g_mainWindow.load();
    if (window)
        SendMessage(static_cast<HWND>(window), WM_CLOSE, 0, 0);
}

void SetRunEndListener(UmxRunEndListener listener) { g_runEndListener = listener; }

void NotifyRunEnded()
{
    if (const UmxRunEndListener listener = g_runEndListener.load())
        listener();
}

void SetRunMomentHook(UmxRunMomentHook hook) { g_runMomentHook = hook; }

void ReachRunMoment(UmxRunMoment moment, const std::function<bool()> &running)
{
    if (const UmxRunMomentHook hook = g_runMomentHook.load())
        hook(moment, running);
}

void SetFieldDisplayStarter(UmxFieldDisplayStarter starter) { g_fieldStarter = starter; }
void SetFieldDisplayView(CPlavo_HView *view) { g_fieldView = view; }

void StartFieldDisplayOnce()
{
    // The starter runs only when both it and a view are set; no earlier start is remembered here.
    CPlavo_HView *view = g_fieldView.load();
    const UmxFieldDisplayStarter starter = g_fieldStarter.load();
    if (view && starter)
        starter(view);
}

void ResetRunOptions()
{
    g_autoRun = 0;
    g_closeAtEnd = 0;
    g_autoFieldDisplay = 0;
    g_timingReport = 0;
    g_exitCode = 0;
    g_stopRequested = 0;
    // Counterpart of the StopEverywhere call in MarkStopRequested, so both marks of a stop are
    // lifted together.
    umxsetup::ForgetStopEverywhere();
    g_resultPrinted = 0;
    // Clears the shared text and the calling thread's own; the copies of other threads stay.
    SetLastWarning(nullptr);
    g_mainWindow = nullptr;
    g_fieldView = nullptr;
}
