// A stop request that the long loops of a step's set-up look at: the kernel's
// Stop and stop signals, and the designer's Check when a newer edit makes
// its answer useless. Each thread names the flag of the work it does; a
// thread that names none is stopped only when the whole program stops.
#pragma once

#include <atomic>
#include <cstdint>

namespace umxsetup {

// True once the flag the calling thread names is set, or the program stops.
// Cheap: a loop may ask every few thousand nodes.
bool StopRequested();

// The program ends (a stop signal, its close): every thread's set-up stops,
// also one that names no flag, such as a task read on the window's thread.
// Async-signal-safe.
void StopEverywhere();
// Tests that end a program's runs and go on start over with this.
void ForgetStopEverywhere();
// The program stops (StopEverywhere); whatever the calling thread names.
bool StopEverywhereRequested();

// True once the flag is set, asked at every 4096th value of a loop's
// counter only: a loop over nodes leaves within a few thousand of them.
inline bool StopDue(int64_t counter)
{
    return (counter & 4095) == 0 && StopRequested();
}

// The flag the calling thread names now (null: none); a loop that hands its
// work to other threads gives them this.
const std::atomic<bool> *CurrentStopFlag();

// Names `flag` for the calling thread while it lives, then restores the one
// named before.
class CStopScope
{
public:
    explicit CStopScope(const std::atomic<bool> *flag);
    ~CStopScope();
    CStopScope(const CStopScope &) = delete;
    CStopScope &operator=(const CStopScope &) = delete;

private:
    const std::atomic<bool> *m_pPrevious;
};

}  // namespace umxsetup
