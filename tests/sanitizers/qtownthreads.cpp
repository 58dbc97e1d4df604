// Linked into the programs and tests of a ThreadSanitizer build
// (umx_thread_checker_program in cmake/UmxSanitizers.cmake): the threads Qt
// starts for its own work go unchecked.
//
// - Qt's raster painting hands parts of a large fill (a gradient wider than
//   about a hundred pixels, the program's icon at 256 pixels) to the
//   threads of Qt's global pool and waits for them on a semaphore.
// - On a display (xcb), Qt reads the display's events on a thread of its
//   own and hands them to the window's thread through a queue of Qt's
//   atomics; it talks to the session's D-Bus on another, which posts its
//   answers to the window's thread.
// The system's Qt is not built for the thread checker: of that work it sees
// only the allocator and copy calls, made from functions Qt does not export,
// so a report names no function a suppression could select, only the
// library; and the pool's queue, the semaphore, the event queue that order
// the work are Qt's own locks, which it cannot see. What such a thread
// touches is Qt's: its pixel buffers, its jobs, its messages and events.
// The programs' own code never runs on these threads on the kernel window's
// paths (only the compute dialog's device inventory and self-tests run in
// Qt's pool, and go unchecked with it).
//
// Such a thread says it has started (QThread::started, sent on the thread
// itself before its first job); from then on, to its very end (its jobs,
// then Qt's tidying of the thread), the checker ignores what that thread
// reads and writes. Its locks and atomics still order what other threads
// do.

#include <QMetaMethod>
#include <QThread>
#include <QtCore/private/qobject_p.h>

#include <cstring>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

int g_startedSignal = -1;

// Ends the ignoring as the thread ends, after Qt has tidied it up and
// before the checker takes its leave of the thread, which must not end
// ignoring.
class IgnoredToTheEnd
{
public:
    void Begin()
    {
        if (m_ignoring)
            return;
        __tsan_ignore_thread_begin();
        m_ignoring = true;
    }
    ~IgnoredToTheEnd()
    {
        if (m_ignoring)
            __tsan_ignore_thread_end();
    }

private:
    bool m_ignoring = false;
};

thread_local IgnoredToTheEnd t_ignored;

// Qt's own thread classes: a pool's worker, the display's event reader,
// the D-Bus connection thread.
bool IsQtsOwnThread(const QObject *thread)
{
    const char *name = thread->metaObject()->className();
    return std::strcmp(name, "QThreadPoolThread") == 0 || std::strcmp(name, "QXcbEventQueue") == 0 ||
           std::strcmp(name, "QDBusConnectionManager") == 0;
}

void OnSignal(QObject *sender, int signal, void **)
{
    if (signal == g_startedSignal && QThread::currentThread() == sender && IsQtsOwnThread(sender))
        t_ignored.Begin();
}

QSignalSpyCallbackSet g_callbacks{&OnSignal, nullptr, nullptr, nullptr};

// The number Qt gives one of QThread's signals among the class's signals,
// as the callback receives it.
int SignalIndex(const QMetaMethod &signal)
{
    int index = 0;
    for (int i = 0; i < signal.methodIndex(); ++i)
        if (QThread::staticMetaObject.method(i).methodType() == QMetaMethod::Signal)
            ++index;
    return index;
}

void WatchQtsOwnThreads()
{
    g_startedSignal = SignalIndex(QMetaMethod::fromSignal(&QThread::started));
    qt_register_signal_spy_callbacks(&g_callbacks);
}

// Watching begins as the program loads: the application starts the
// display's event reader while it is made, before its startup functions.
const struct WatchingAtLoad
{
    WatchingAtLoad() { WatchQtsOwnThreads(); }
} g_watchingAtLoad;

}  // namespace
