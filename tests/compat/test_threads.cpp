/*
 * Checks Win32-style threads, waits, message calls and the tick counter as they work on top of Qt.
 * Most thread tests start a worker that blocks on a Gate, look at its handle from the test thread,
 * then open the gate and wait for the end. Others let an exception escape from the worker, or wait
 * while a Qt timer runs. A Gate sits on the test's stack, so its worker has to be done with it
 * before the test leaves that scope.
 */
#include "cmemoryexception.h"
#include "coreapplication.h"
#include "cwinthread.h"
#include "threadwait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// A thread function that runs until released and then returns its result.
struct Gate
{
    // Atomic because the test thread and the worker use both flags at the same time without a
    // lock.
    std::atomic<bool> open{false};
    std::atomic<bool> entered{false};
    UINT result = 42;
};

// Reports its arrival before it blocks, so a test can tell a thread that has started from one that
// hasn't. It then polls once a millisecond until the gate opens.
UINT waitAtGate(LPVOID param)
{
    auto *gate = static_cast<Gate *>(param);
    gate->entered = true;
    while (!gate->open)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return gate->result;
}

// Waits and exit codes read the thread through its handle only.
TEST(WorkerThread, WaitTimesOutWhileRunningAndSignalsAfterTheEnd)
{
    Gate gate;
    CWinThread *thread = AfxBeginThread(waitAtGate, &gate);
    ASSERT_NE(thread, nullptr);
    const HANDLE h = thread->m_hThread;

    DWORD code = 0;
    // A timeout of 0 only asks for the state, while 30 really waits; both have to end in a timeout
    // as long as the gate is closed.
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(h, 30), WAIT_TIMEOUT);
    EXPECT_EQ(GetExitCodeThread(h, &code), TRUE);
    EXPECT_EQ(code, STILL_ACTIVE);

    gate.open = true;
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    // The second wait shows that the handle stays signalled and is not used up by the first.
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(GetExitCodeThread(h, &code), TRUE);
    EXPECT_EQ(code, 42u);
    delete thread;
}

TEST(WorkerThread, SuspendedThreadStartsOnlyOnResumeWithItsPriority)
{
    Gate gate;
    CWinThread *thread = AfxBeginThread(waitAtGate, &gate, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Gives a thread that was wrongly started the time to set its flag; without the pause the
    // check could pass by luck.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(gate.entered);
    // Neither 0 nor STILL_ACTIVE, so the 0 expected below must have been written by the call.
    DWORD code = 99;
    EXPECT_EQ(GetExitCodeThread(thread->m_hThread, &code), TRUE);
    EXPECT_EQ(code, 0u) << "a thread that never ran has the initial exit code";

    EXPECT_EQ(thread->ResumeThread(), 1ul);
    // Read after the resume, because a QThread reports a priority only while it runs. The value
    // asked for at creation therefore has to be kept until the start.
    EXPECT_EQ(thread->m_pThread->priority(), QThread::LowPriority);
    EXPECT_EQ(thread->ResumeThread(), 1ul) << "resuming a running thread changes nothing";
    EXPECT_EQ(GetExitCodeThread(thread->m_hThread, &code), TRUE);
    EXPECT_EQ(code, STILL_ACTIVE);

    gate.open = true;
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.entered);
    delete thread;
}

TEST(WorkerThread, PrioritiesMapOntoQtPriorities)
{
    struct Case
    {
        int win32;
        QThread::Priority qt;
    };
    // Seven Win32 values fall onto five Qt ones: -15 and -2 both give the lowest, 2 and 15 both
    // give the highest.
    const Case cases[] = {
        {-15, QThread::LowestPriority}, {-2, QThread::LowestPriority},  {-1, QThread::LowPriority},
        {0, QThread::NormalPriority},   {1, QThread::HighPriority},     {2, QThread::HighestPriority},
        {15, QThread::HighestPriority},
    };
    for (const Case &c : cases) {
        Gate gate;
        CWinThread *thread = AfxBeginThread(waitAtGate, &gate, c.win32);
        // Has to come before the gate opens, since the priority can be read only from a running
        // thread.
        EXPECT_EQ(thread->m_pThread->priority(), c.qt) << c.win32;
        gate.open = true;
        delete thread;
    }
}

TEST(WorkerThread, ObjectWithoutThreadRefusesResumeAndPriority)
{
    CWinThread empty;
    EXPECT_EQ(empty.ResumeThread(), static_cast<DWORD>(-1));
    EXPECT_EQ(empty.SetThreadPriority(1), FALSE);
}

TEST(WorkerThread, UnknownHandlesFailWaitsAndExitCodeQueries)
{
    // The address of a plain local gives a handle that is not null and yet belongs to no thread.
    int notAThread = 0;
    DWORD code = 1234;
    EXPECT_EQ(WaitForSingleObject(&notAThread, 0), WAIT_FAILED);
    EXPECT_EQ(GetExitCodeThread(&notAThread, &code), FALSE);
    EXPECT_EQ(code, 1234u);

    Gate gate;
    gate.open = true;
    CWinThread *thread = AfxBeginThread(waitAtGate, &gate);
    // Copied while the object still exists; afterwards thread->m_hThread could no longer be read.
    const HANDLE h = thread->m_hThread;
    delete thread;
    EXPECT_EQ(GetExitCodeThread(h, &code), FALSE) << "a deleted thread object leaves the registry";
}

// The three throwing functions cover a standard exception whose text can be reported, the memory
// exception of the MFC layer, and a plain int that carries no text.
UINT throwsStd(LPVOID)
{
    throw std::runtime_error("grid too large");
}

UINT throwsMemory(LPVOID)
{
    AfxThrowMemoryException();
}

UINT throwsInt(LPVOID)
{
    throw 7;
}

TEST(WorkerThread, EscapingExceptionEndsOnlyTheThreadWithAnErrorExitCode)
{
    struct Case
    {
        AFX_THREADPROC function;
        const char *reported;
    };
    const Case cases[] = {
        {throwsStd, "grid too large"},
        {throwsMemory, "Not enough memory"},
        {throwsInt, "unknown exception"},
    };
    for (const Case &c : cases) {
        // Capture starts before the thread does, and is read only after the wait has seen the
        // thread end, so the report is complete by then.
        testing::internal::CaptureStderr();
        CWinThread *thread = AfxBeginThread(c.function, nullptr);
        EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
        const std::string err = testing::internal::GetCapturedStderr();
        DWORD code = 0;
        EXPECT_EQ(GetExitCodeThread(thread->m_hThread, &code), TRUE);
        EXPECT_EQ(code, THREAD_EXCEPTION_EXIT_CODE) << c.reported;
        EXPECT_NE(err.find(c.reported), std::string::npos) << err;
        delete thread;
    }
}

class MessageWait : public ::testing::Test
{
protected:
    // Timers and event processing in Qt need an application object, so it is made once before the
    // first test of this suite.
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

TEST_F(MessageWait, TimesOutOnARunningThreadWhileEventsKeepFlowing)
{
    Gate gate;
    CWinThread *thread = AfxBeginThread(waitAtGate, &gate);
    HANDLE handles[1] = {thread->m_hThread};

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);

    QElapsedTimer elapsed;
    elapsed.start();
    // A 10 ms timer can fire about ten times in this 100 ms wait. Only one tick is asked for, so a
    // loaded machine doesn't fail the test.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 100, 0), WAIT_TIMEOUT);
    EXPECT_GE(elapsed.elapsed(), 100);
    EXPECT_GT(ticks, 0) << "the wait must process the caller's events";

    gate.open = true;
    EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, 0), 0ul);
    delete thread;
}

TEST_F(MessageWait, ReportsTheFirstEndedOrUnknownHandle)
{
    Gate running;
    Gate finished;
    finished.open = true;
    CWinThread *a = AfxBeginThread(waitAtGate, &running);
    CWinThread *b = AfxBeginThread(waitAtGate, &finished);
    ASSERT_EQ(WaitForSingleObject(b->m_hThread, 5000), WAIT_OBJECT_0);
    int unknown = 0;

    HANDLE runningThenEnded[2] = {a->m_hThread, b->m_hThread};
    // The result is the index of the handle that ended the wait: the first thread still runs, so
    // position 1 is reported.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, runningThenEnded, FALSE, 1000, 0), 1ul);
    HANDLE runningThenUnknown[2] = {a->m_hThread, &unknown};
    // An unknown handle also ends the wait with its index, unlike WaitForSingleObject, which
    // answers WAIT_FAILED for one.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, runningThenUnknown, FALSE, 1000, 0), 1ul);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, runningThenEnded, FALSE, 10, 0), WAIT_FAILED);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, nullptr, FALSE, 10, 0), WAIT_FAILED);

    // The first worker still waits at its gate and reads it, so the gate is opened before the
    // thread object is deleted.
    running.open = true;
    delete a;
    delete b;
}

TEST(MessagePump, PeekMessageClearsTheRecordAndNeverDeliversAMessage)
{
    MSG msg;
    // Filled with a non-zero pattern, so a field that PeekMessage fails to clear is seen.
    std::memset(&msg, 0x5A, sizeof msg);
    EXPECT_EQ(sizeof msg, 7 * 8u);
    EXPECT_EQ(PeekMessage(&msg, nullptr, 0, 0, 1), FALSE);
    EXPECT_EQ(msg.message, 0u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(TranslateMessage(&msg), TRUE);
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST(TickCount, CountsMillisecondsOnAMonotonicClock)
{
    const DWORD first = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const DWORD second = GetTickCount();
    EXPECT_GE(second - first, 30u);
    // The wide upper bound allows for a slow machine but still catches a wrong unit: 30 ms counted
    // in microseconds would give at least 30000.
    EXPECT_LT(second - first, 5000u);
}

}  // namespace
