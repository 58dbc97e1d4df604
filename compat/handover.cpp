#include "handover.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

#ifdef UMX_SANITIZE_THREAD
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace {

#ifdef UMX_SANITIZE_THREAD
// Set while Qt queues a call on this thread (QtQueuesTheCall).
thread_local bool t_qtQueues = false;
#endif

// Our own work dropped while Qt queues it is checked like any other code:
// the unchecked stretch covers Qt's queuing alone.
class OursChecked
{
public:
    OursChecked()
    {
#ifdef UMX_SANITIZE_THREAD
        if (t_qtQueues)
            __tsan_ignore_thread_end();
#endif
    }
    ~OursChecked()
    {
#ifdef UMX_SANITIZE_THREAD
        if (t_qtQueues)
            __tsan_ignore_thread_begin();
#endif
    }
    OursChecked(const OursChecked &) = delete;
    OursChecked &operator=(const OursChecked &) = delete;
};

// Recursive: a call that Qt drops at once while it is queued is dropped on
// the queuing thread, which holds the lock.
std::recursive_mutex g_handOver;

// The work as it crosses: run, or dropped, only after the receiving thread
// has passed the lock the sender held while queuing it.
class CrossingWork
{
public:
    explicit CrossingWork(std::function<void()> work) : m_work(std::move(work)) {}
    CrossingWork(CrossingWork &&other) noexcept : m_work(std::move(other.m_work)) { other.m_work = nullptr; }
    CrossingWork(const CrossingWork &) = delete;
    CrossingWork &operator=(const CrossingWork &) = delete;
    CrossingWork &operator=(CrossingWork &&) = delete;
    ~CrossingWork()
    {
        if (!m_work)
            return;
        PassHandOver();
        const OursChecked dropping;
        m_work = nullptr;
    }

    void operator()()
    {
        PassHandOver();
        m_work();
    }

private:
    // Nothing is held while the work runs or is dropped.
    static void PassHandOver() { const std::lock_guard<std::recursive_mutex> passed(g_handOver); }

    std::function<void()> m_work;
};

// While Qt queues the call, a ThreadSanitizer build does not look at what
// this thread reads and writes: Qt's list of posted events, which the
// receiving thread reorders and empties under Qt's own lock, and the event
// Qt makes, whose type the receiving thread's event filters read before
// the call runs. The checker cannot see that lock, and no report of it
// could name a function of Qt's, which does not export them; it would not
// always name this one either, when it cannot recall the queuing thread's
// part. The work and its data were made before, and are seen crossing;
// work Qt drops at once is ours again as it goes (OursChecked).
class QtQueuesTheCall
{
public:
    QtQueuesTheCall()
    {
#ifdef UMX_SANITIZE_THREAD
        __tsan_ignore_thread_begin();
        t_qtQueues = true;
#endif
    }
    ~QtQueuesTheCall()
    {
#ifdef UMX_SANITIZE_THREAD
        t_qtQueues = false;
        __tsan_ignore_thread_end();
#endif
    }
    QtQueuesTheCall(const QtQueuesTheCall &) = delete;
    QtQueuesTheCall &operator=(const QtQueuesTheCall &) = delete;
};

void QueueCrossing(QObject *context, CrossingWork crossing)
{
    const QtQueuesTheCall queuing;
    QMetaObject::invokeMethod(context, std::move(crossing), Qt::QueuedConnection);
}

}  // namespace

void handOverToThreadOf(QObject *context, std::function<void()> work)
{
    if (!context || !work)
        return;
    const std::lock_guard<std::recursive_mutex> handOver(g_handOver);
    QueueCrossing(context, CrossingWork(std::move(work)));
}
