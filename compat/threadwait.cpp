/*
 * Maps Win32 waits and message calls onto Qt threads and the Qt event loop. Handles are turned
 * into threads by FindMfcThread, and a thread found to have ended has its exit code read before
 * the wait reports it. The message functions let a Win32 pump loop compile and run, while the real
 * event work happens inside processEvents.
 */
#include "threadwait.h"

#include "mfcthread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <chrono>
#include <cstring>

namespace {

constexpr qint64 kSliceMs = 20;

// Qt says a thread has ended through locks of its own; reading the
// thread's last write makes what it did visible to the waiter in the
// language's terms too.
void EndedThreadSeen(QThread *thread)
{
    if (auto *mfcThread = dynamic_cast<MfcThread *>(thread))
        static_cast<void>(mfcThread->exitCode());
}

}  // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    QThread *thread = FindMfcThread(hHandle);
    if (!thread)
        return WAIT_FAILED;
    // INFINITE needs its own case, as it would otherwise be taken for a plain number of
    // milliseconds.
    const QDeadlineTimer deadline = dwMilliseconds == INFINITE
                                        ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(static_cast<qint64>(dwMilliseconds), Qt::PreciseTimer);
    if (!thread->wait(deadline))
        return WAIT_TIMEOUT;
    EndedThreadSeen(thread);
    return WAIT_OBJECT_0;
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE *pHandles, BOOL, DWORD dwMilliseconds, DWORD)
{
    if (nCount == 0 || !pHandles)
        return WAIT_FAILED;
    QElapsedTimer elapsed;
    elapsed.start();
    // Handles are looked up anew on each turn, since the events processed below can end or remove
    // a thread. A time-out of 0 still checks the handles and processes events once.
    for (;;) {
        for (DWORD i = 0; i < nCount; ++i) {
            QThread *thread = FindMfcThread(pHandles[i]);
            if (!thread || !thread->isRunning()) {
                // An unknown handle arrives here as null, which the dynamic_cast passes through as
                // null.
                EndedThreadSeen(thread);
                return i;
            }
        }
        const qint64 sliceStart = elapsed.elapsed();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kSliceMs));
        // processEvents returns at once when nothing is pending; spend the
        // rest of the slice asleep on the first thread instead of spinning,
        // so a thread that ends is seen at once.
        qint64 rest = kSliceMs - (elapsed.elapsed() - sliceStart);
        if (dwMilliseconds != INFINITE) {
            // The last sleep is cut to the time left: 45 ms into a 50 ms wait it lasts at most 5
            // ms. When the events overran the slice, rest is not positive and there is no sleep. A
            // thread other than the first is noticed only on the next turn.
            const qint64 left = static_cast<qint64>(dwMilliseconds) - elapsed.elapsed();
            if (left < rest)
                rest = left;
        }
        if (rest > 0) {
            if (QThread *first = FindMfcThread(pHandles[0]))
                first->wait(QDeadlineTimer(rest, Qt::PreciseTimer));
        }
        if (dwMilliseconds != INFINITE && elapsed.elapsed() >= static_cast<qint64>(dwMilliseconds))
            return WAIT_TIMEOUT;
    }
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    QThread *thread = FindMfcThread(hThread);
    if (!thread)
        return FALSE;
    if (lpExitCode) {
        auto *mfcThread = dynamic_cast<MfcThread *>(thread);
        // A thread that has ended but is not an MfcThread has no stored result and reports 0.
        if (thread->isRunning())
            *lpExitCode = STILL_ACTIVE;
        else
            *lpExitCode = mfcThread ? mfcThread->exitCode() : 0;
    }
    return TRUE;
}

BOOL PeekMessage(LPMSG lpMsg, HWND, UINT, UINT, UINT)
{
    if (lpMsg)
        std::memset(lpMsg, 0, sizeof *lpMsg);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // FALSE ends a "while (PeekMessage(...))" loop at once; the pending events have been handled
    // by then.
    return FALSE;
}

BOOL TranslateMessage(const MSG *)
{
    return TRUE;
}

LRESULT DispatchMessage(const MSG *)
{
    return 0;
}

DWORD GetTickCount()
{
    // Initialised once even when threads race to the first call, so they all count from the same
    // origin.
    static const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - origin;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
