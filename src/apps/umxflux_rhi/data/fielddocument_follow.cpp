// Follow mode: a kernel's newest frame taken as soon as its read stamp says
// it is complete (or, without extended attributes, as soon as the file's
// time or size changed), and a growing series indexed again.
#include "fielddocument.h"

#include "readstamp.h"

#include <QFileInfo>

namespace umxflux {

namespace {

constexpr int kRetryTicks = 20;  // one second after a failed read

}  // namespace

void FieldDocument::setSync(bool on)
{
    if (on == m_sync)
        return;
    m_sync = on;
    if (on)
        m_syncTimer.start();
    else
        m_syncTimer.stop();
    emit syncChanged();
}

void FieldDocument::onSyncTimer()
{
    if (m_path.isEmpty() || !m_sync)
        return;
    if (m_retryTicks > 0) {
        --m_retryTicks;
        return;
    }
    const QFileInfo info(m_path);
    if (!m_series) {
        if (readStampUsable()) {
            if (readStampState(m_path) != StampUnread)
                return;
        } else if (!info.exists() || (info.lastModified() == m_dataTime && info.size() == m_dataSize)) {
            return;
        }
        const bool ok = readDataFile(true);
        // Removed after every attempt, so the kernel never waits on a frame
        // this viewer could not take.
        setReadStamp(m_path, StampRead);
        if (ok) {
            ++m_framesFromKernel;
            loadTopology(false);
            emit framesChanged();
            emit frameArrived(frameCount() - 1);
        } else {
            m_retryTicks = kRetryTicks;
            emit framesChanged();
        }
        return;
    }
    if (!info.exists() || (info.size() == m_dataSize && info.lastModified() == m_dataTime))
        return;
    m_dataSize = info.size();
    m_dataTime = info.lastModified();
    FieldFileIndex grown;
    if (!grown.scan(m_path, nullptr) || grown.entries().size() <= m_index.entries().size())
        return;
    const size_t from = m_index.entries().size();
    m_index = std::move(grown);
    appendSeriesEntries(from);
    emit framesChanged();
    emit frameArrived(frameCount() - 1);
}

}  // namespace umxflux
