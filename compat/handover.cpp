#include "handover.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

namespace {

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
        if (m_work)
            PassHandOver();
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

// Kept out of line, so that the checker's reports of Qt's accesses while
// the call is queued show the caller, handOverToThreadOf, by name.
[[gnu::noinline]] void QueueCrossing(QObject *context, CrossingWork crossing)
{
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
