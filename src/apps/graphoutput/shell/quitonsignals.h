// SIGINT, SIGTERM and SIGHUP close a graph viewer as quitting it does, so
// its documents close and take away the working files they keep beside their
// data (a viewer ended by `timeout` or at logout would leave them behind).
// The handler only wakes the event loop through a pipe; a second signal
// ends the process at once.
#pragma once

class QCoreApplication;

// Installs the handlers for app's lifetime. SIGINT stays ignored when the
// program started with it ignored (a background job). Where the pipe cannot
// be made the signals keep their default action.
void QuitOnStopSignals(QCoreApplication &app);
