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

// Whether a stop signal has quit the application already. One that comes
// before the main event loop runs (while the first document is computed
// behind its progress dialog) ends only that inner loop, so the main loop
// must then not start.
bool QuitBySignal();
