// SIGINT, SIGTERM and SIGHUP end a kernel program as the user's stop does:
// the handler only marks the stop and wakes the event loop through a pipe,
// where the run is stopped and the program closed. A second signal while
// stopping ends the process at once, after removing the preprocessed copies.
#pragma once

// Installs the handlers. SIGINT stays ignored when the program started with
// it ignored (a background job). Returns the read end of the wake-up pipe, or
// -1 when it cannot be made (the signals then keep their default action).
int InstallStopSignals();

// Whether a stop signal has arrived.
bool StopSignalArrived();
