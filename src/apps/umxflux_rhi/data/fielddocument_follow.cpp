// Follow mode: a kernel's newest frame taken as soon as its read stamp says
// it is complete, or as soon as the file differs from the version this
// document read last (another viewer may have taken the stamp, or the file
// system has no extended attributes), and a growing series indexed again.
#include "fielddocument.h"

#include "readstamp.h"

#include <QFileInfo>

namespace umxflux {

namespace {

// A frame is reported unreadable only when it failed this many looks, one
// tick apart (a second), without the file changing in between: a kernel
// held up half way through its write is no error.
constexpr int kLooksBeforeError = 20;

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
    if (m_series)
        followSeries();
    else
        followFrame();
}

bool FieldDocument::readTrackedFile(bool accumulate)
{
    const FileVersion before = fileVersion(m_path);
    const bool ok = readDataFile(accumulate);
    m_readVersion = ok ? before : FileVersion();
    m_failedVersion = FileVersion();
    m_failedLooks = 0;
    return ok;
}

void FieldDocument::followFrame()
{
    const FileVersion now = fileVersion(m_path);
    if (!now.exists)
        return;
    const bool unread = readStampUsable() && readStampState(m_path) == StampUnread;
    if (now == m_readVersion) {
        // Taken already, between the kernel's last write and its stamp.
        if (unread)
            setReadStamp(m_path, StampRead);
        return;
    }
    if (now == m_failedVersion && m_failedLooks >= kLooksBeforeError)
        return;

    m_holdError = true;
    m_heldError.clear();
    const bool ok = readDataFile(true);
    m_holdError = false;
    // Compared again after reading: a kernel that does not wait for the
    // viewer may have rewritten the file meanwhile.
    const bool rewritten = fileVersion(m_path) != now;
    if (ok) {
        m_readVersion = now;
        m_failedVersion = FileVersion();
        m_failedLooks = 0;
        setError(m_heldError);
        // A newer frame's stamp stays for the next tick.
        if (!rewritten)
            setReadStamp(m_path, StampRead);
        ++m_framesFromKernel;
        loadTopology(false);
        emit framesChanged();
        emit frameArrived(frameCount() - 1);
        return;
    }
    // The read met the kernel rewriting the frame: the next tick takes the
    // new one, and no error is shown.
    if (rewritten)
        return;
    m_failedLooks = now == m_failedVersion ? m_failedLooks + 1 : 1;
    m_failedVersion = now;
    if (m_failedLooks < kLooksBeforeError)
        return;
    setError(m_heldError);
    // Released, so a waiting kernel goes on; read again at the next change.
    setReadStamp(m_path, StampRead);
    emit framesChanged();
}

void FieldDocument::followSeries()
{
    const QFileInfo info(m_path);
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
