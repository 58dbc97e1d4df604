// The signals that ask a program of the suite to stop: SIGINT, SIGTERM and
// SIGHUP.
#pragma once

// Sets handler for each of them. SIGINT stays ignored when the program
// started with it ignored (a background job).
void HandleStopSignals(void (*handler)(int));
