// SIGINT, SIGTERM and SIGHUP close a graph viewer or the designer as
// quitting it does, so its documents close and take away the working files
// they keep beside their data, and the designer ends a STEP reader it waits
// for and removes its folder (a program ended by `timeout` or at logout would
// leave them behind). The handler only wakes the event loop through a pipe;
// a second signal ends the process at once.
#pragma once

class QCoreApplication;

// Installs the handlers for app's lifetime. SIGINT stays ignored when the
// program started with it ignored (a background job). Where the pipe cannot
// be made the signals keep their default action.
void QuitOnStopSignals(QCoreApplication &app);

// Quits as a stop signal asks, wherever the program waits: the open modal
// boxes close as Escape closes them (one that will not is ended), and later
// ones end at once; then the main loop ends, or, before it runs, every inner
// loop (a first box, a progress dialog), and the main loop never starts.
// The kernels call it from their own signal handling.
void QuitForStopSignal();

// Whether a stop signal has quit the application already.
bool QuitBySignal();

// The main loop, unless a stop signal quit before it: then the windows are
// closed as quitting in the main loop closes them, and the status is that of
// a quit, 0.
int ExecUnlessQuit();
