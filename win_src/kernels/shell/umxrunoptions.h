// Process-wide run options of a kernel program: the switches of its command
// line, the exit code, the last warning and the console lines of unattended
// runs. Callable from the GUI and the calculation thread.
#pragma once

#include <functional>
#include <string>

class CPlavo_HView;

// Exit codes of the kernel programs.
enum
{
    UMX_EXIT_CALCULATED = 0,
    UMX_EXIT_TASK_ERROR = 1,
    UMX_EXIT_CALCULATED_WITH_ERRORS = 2,
    UMX_EXIT_STOPPED = 3,
};

// The switches a whole command line holds (arguments joined by blanks,
// arguments with blanks quoted), read without setting anything.
struct UmxRunSwitches
{
    bool autoRun = false;
    bool closeAtEnd = false;
    bool autoFieldDisplay = false;
    bool timingReport = false;
};
UmxRunSwitches ScanRunSwitches(const char *commandLine);

// Sets the flags from the whole command line and presets the exit code.
void ParseCommandLine(const char *commandLine);

int IsAutoRun();
int IsCloseAtEnd();
int IsAutoFieldDisplay();
int IsTimingReport();
int ToggleAutoRun();

void SetExitCode(int code);
int GetExitCode();

// At most 1023 characters are kept; null empties the text.
void SetLastWarning(const char *text);
// A copy: another window's run may set the next warning meanwhile.
std::string GetLastWarning();
// The latest warning set on the calling thread (cut as above); emptied with
// the last warning by that thread.
std::string GetThreadWarning();

// One line "[profile name] text" CR LF on standard output, only in
// unattended runs.
void ConsoleLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The final RESULT line for the current exit code.
void PrintResultLine();
// Whether a RESULT line was printed since the options were last reset.
int IsResultPrinted();

// Ending an unattended run from the calculation thread: the main window gets
// WM_CLOSE through the layer's send hook that the program installs at start.
void SetMainWindowHandle(void *mainWindow);
// The program stops: no run starts any more and every set-up ends.
// Async-signal-safe: a stop signal marks it at once.
void MarkStopRequested();
int IsStopRequested();
void PostCloseMainWindow();

// A run's thread has ended its work: the window that shows the runs is told
// at once, so that its commands follow (any thread; nothing without a
// listener).
using UmxRunEndListener = void (*)();
void SetRunEndListener(UmxRunEndListener listener);
void NotifyRunEnded();

// Moments of a step's run at which a test may hold the calculation thread:
// its signal file just opened and its grid not set up yet, the first rows
// written, and the signal file whole before the S-matrix is written.
enum class UmxRunMoment
{
    SetUp,
    Calculating,
    WritingSMatrix,
};
// Called on the calculation thread at each moment; a hook that holds the
// thread lets it go once `running` turns false. Tests only; none by default.
using UmxRunMomentHook = void (*)(UmxRunMoment moment, const std::function<bool()> &running);
void SetRunMomentHook(UmxRunMomentHook hook);
void ReachRunMoment(UmxRunMoment moment, const std::function<bool()> &running);

// The field viewer of an unattended run is started once, by the view that
// the view code remembers here; the view code installs the starter.
using UmxFieldDisplayStarter = void (*)(CPlavo_HView *view);
void SetFieldDisplayStarter(UmxFieldDisplayStarter starter);
void SetFieldDisplayView(CPlavo_HView *view);
void StartFieldDisplayOnce();

// Back to the state at program start (flags clear, exit code 0, no warning,
// no window, no view). For a program that parses a second command line and
// for tests.
void ResetRunOptions();
