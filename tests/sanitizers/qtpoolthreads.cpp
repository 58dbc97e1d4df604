// Linked into the programs and tests of a ThreadSanitizer build
// (umx_thread_checker_program in cmake/UmxSanitizers.cmake): the threads of
// Qt's own thread pools go unchecked.
//
// Qt's raster painting hands parts of a large fill (a gradient wider than
// about a hundred pixels, the program's icon at 256 pixels) to the threads
// of Qt's global pool and waits for them on a semaphore. The system's Qt is
// not built for the thread checker: of that work it sees only the allocator
// and copy calls, made from functions Qt does not export, so a report names
// no function a suppression could select, only the library; and the pool's
// queue and the semaphore that order the work are Qt's own locks, which it
// cannot see. What such a thread touches is Qt's: its pixel buffers, its
// jobs, its queue. The programs' own code never runs in Qt's pools on the
// kernel window's paths (only the compute dialog's device inventory does,
// which goes unchecked with them).
//
// A pool thread says it has started and that it has finished (QThread's
// signals, sent on the thread itself before its first job and after its
// last); in between the checker ignores what that thread reads and writes.
// Its locks and atomics still order what other threads do.

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>
#include <QtCore/private/qobject_p.h>

#include <cstring>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

int g_startedSignal = -1;
int g_finishedSignal = -1;
thread_local bool t_ignoring = false;

void OnSignal(QObject *sender, int signal, void **)
{
    if (QThread::currentThread() != sender)
        return;
    if (signal == g_startedSignal && !t_ignoring &&
        std::strcmp(sender->metaObject()->className(), "QThreadPoolThread") == 0) {
        __tsan_ignore_thread_begin();
        t_ignoring = true;
    } else if (signal == g_finishedSignal && t_ignoring) {
        // The thread object may be on its way out: it is not looked at.
        __tsan_ignore_thread_end();
        t_ignoring = false;
    }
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

void WatchPoolThreads()
{
    g_startedSignal = SignalIndex(QMetaMethod::fromSignal(&QThread::started));
    g_finishedSignal = SignalIndex(QMetaMethod::fromSignal(&QThread::finished));
    qt_register_signal_spy_callbacks(&g_callbacks);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPoolThreads)
