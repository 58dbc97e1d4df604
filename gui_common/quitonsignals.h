// SIGINT, SIGTERM and SIGHUP end every program of the suite as quitting it
// does: a graph viewer's or the designer's documents close and take away the
// working files they keep beside their data, the designer ends a STEP reader
// it waits for and removes its folder, the field viewer stores its layout, a
// kernel stops its runs and an unattended run says how it ended (a program
// ended by `timeout` or at logout would leave them behind). The handler only
// wakes the event loop through a pipe; a second signal ends the process at
// once.
#pragma once

#include <functional>

class QCoreApplication;

// Catches the signals from now on: a program calls it first, before anything
// that can take long, and a signal that comes before the event loop can act
// waits for it. SIGINT stays ignored when the program started with it ignored
// (a background job). `lastWords`, when given, runs in the handler of a
// second signal just before the process ends by it and may only make
// async-signal-safe calls. `firstWords`, when given, runs in the handler of
// the first signal, before the event loop hears of it, under the same rule:
// work that holds the event loop up can see the stop at once. Where the pipe
// cannot be made the signals keep their default action.
void CatchStopSignals(void (*lastWords)() = nullptr, void (*firstWords)() = nullptr);

// Acts on the signals from app's event loops for app's lifetime (catching
// them first where the program did not): the first one calls `stop`, or
// QuitForStopSignal without it.
void QuitOnStopSignals(QCoreApplication &app, std::function<void()> stop = nullptr);

// Quits as a stop signal asks, wherever the program waits: the open modal
// boxes close as Escape closes them (one that will not is ended), and later
// ones end at once; then the main loop ends, or, before it runs, every inner
// loop (a first box, a progress dialog), and the main loop never starts.
void QuitForStopSignal();

// Closes the modal boxes that are up as Escape closes them (one that will not
// is ended), the innermost first, so that each one's loop ends inside the
// one below.
void CloseModalBoxes();

// Whether a stop signal has quit the application already.
bool QuitBySignal();

// Whether a stop signal has come, acted on or not yet.
bool StopSignalArrived();

// The main loop, unless a stop signal quit before it: then the windows are
// closed as quitting in the main loop closes them, and the status is that of
// a quit, 0.
int ExecUnlessQuit();
