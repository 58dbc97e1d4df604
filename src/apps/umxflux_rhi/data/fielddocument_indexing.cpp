// Statistics of every frame of a series, read once on a low-priority thread
// so that automatic colour limits can span the whole series.
#include "fielddocument.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace umxflux {

namespace {

struct IndexedStats
{
    FrameStats stats;
    bool read = false;
};

}  // namespace

void FieldDocument::startIndexing()
{
    const int count = static_cast<int>(m_index.entries().size());
    if (count < 2)
        return;
    m_cancelFlag = std::make_shared<std::atomic<bool>>(false);
    QPointer<FieldDocument> document(this);
    m_indexThread = QThread::create([index = m_index, cancel = m_cancelFlag, document, count]() {
        std::vector<IndexedStats> results(static_cast<size_t>(count));
        FieldFrame frame;
        for (int i = 0; i < count && !cancel->load(); ++i) {
            if (index.readFrame(i, frame, nullptr)) {
                results[static_cast<size_t>(i)].stats = frame.stats;
                results[static_cast<size_t>(i)].read = true;
            }
        }
        if (cancel->load())
            return;
        // The document outlives the thread (stopIndexing joins it first), so
        // the guard is only read here; the delivery checks it again.
        if (FieldDocument *target = document.data()) {
            QMetaObject::invokeMethod(
                target,
                [document, results = std::move(results), cancel]() {
                    if (!document || cancel->load())
                        return;
                    const size_t n = std::min(results.size(), document->m_entries.size());
                    // Frames that could not be read stay unknown, so they do
                    // not pull zero into the automatic limits.
                    for (size_t i = 0; i < n; ++i) {
                        if (!results[i].read)
                            continue;
                        document->m_entries[i].stats = results[i].stats;
                        document->m_entries[i].statsKnown = true;
                    }
                    emit document->statsChanged();
                },
                Qt::QueuedConnection);
        }
    });
    m_indexThread->start(QThread::LowPriority);
}

void FieldDocument::stopIndexing()
{
    if (m_cancelFlag)
        m_cancelFlag->store(true);
    if (m_indexThread) {
        m_indexThread->wait();
        delete m_indexThread;
        m_indexThread = nullptr;
    }
    m_cancelFlag.reset();
}

bool FieldDocument::overallStats(FrameStats &out) const
{
    bool any = false;
    for (const FrameEntry &entry : m_entries) {
        if (!entry.statsKnown)
            continue;
        if (!any) {
            out = entry.stats;
            any = true;
            continue;
        }
        out.min = std::min(out.min, entry.stats.min);
        out.max = std::max(out.max, entry.stats.max);
        out.absMax = std::max(out.absMax, entry.stats.absMax);
    }
    return any;
}

}  // namespace umxflux
