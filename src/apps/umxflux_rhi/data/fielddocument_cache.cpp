// Frames on demand: series frames through a least-recently-used cache,
// single-file frames resident in their entries and recorded in follow mode.
#include "fielddocument.h"

#include <algorithm>

namespace umxflux {

namespace {

// Has to give the same result when a frame enters the cache and when it leaves, or m_cacheBytes
// would drift.
int64_t valueBytes(const FieldFrame &frame)
{
    return static_cast<int64_t>(frame.values.size()) * 4;
}

// Compares only the point counts, not any other header field.
bool sameGrid(const FrameHeader &a, const FrameHeader &b)
{
    return a.nX == b.nX && a.nY == b.nY;
}

bool sameFrame(const FrameHeader &a, const FrameHeader &b)
{
    return a.nT == b.nT && a.Time == b.Time;
}

}  // namespace

// Returns the resident frame, a cached one or a fresh read, in that order. The shared pointer
// keeps a frame alive for its caller even after the cache has evicted it.
std::shared_ptr<FieldFrame> FieldDocument::frame(int i)
{
    if (i < 0 || i >= frameCount())
        return nullptr;
    FrameEntry &entry = m_entries[static_cast<size_t>(i)];
    if (entry.resident)
        return entry.resident;
    const auto hit = m_cache.find(i);
    if (hit != m_cache.end()) {
        // splice moves the list node without invalidating iterators, so the slot's recency stays
        // correct.
        m_lru.splice(m_lru.begin(), m_lru, hit->second.recency);
        return hit->second.frame;
    }
    auto loaded = std::make_shared<FieldFrame>();
    QString error;
    // A failed read caches nothing, so the next request tries the file again.
    if (!m_index.readFrame(entry.seriesIndex, *loaded, &error)) {
        setError(error);
        return nullptr;
    }
    entry.stats = loaded->stats;
    entry.statsKnown = true;
    if (!m_error.isEmpty())
        setError(QString());
    // Pushed first, because the slot stores the iterator to this new front node.
    m_lru.push_front(i);
    m_cache[i] = CacheSlot{loaded, m_lru.begin()};
    m_cacheBytes += valueBytes(*loaded);
    // The frame just loaded stays, even alone above the budget.
    while (m_cacheBytes > m_cacheBudget && m_lru.size() >= 2) {
        const int oldest = m_lru.back();
        m_lru.pop_back();
        const auto slot = m_cache.find(oldest);
        if (slot != m_cache.end()) {
            m_cacheBytes -= valueBytes(*slot->second.frame);
            m_cache.erase(slot);
        }
    }
    return loaded;
}

// Leaves the exact values alone; readDataFile sets them after placing the new entry.
void FieldDocument::dropEntries()
{
    m_entries.clear();
    m_recordedBytes = 0;
}

// Appends only when recording on the same grid; otherwise the new frame replaces the whole list.
// After a last frame with nT 10, another with nT 10 and the same Time takes its place, while nT 20
// is added behind it.
void FieldDocument::placeEntry(FrameEntry entry, bool accumulate)
{
    if (!accumulate || !m_syncRecord || m_entries.empty()) {
        dropEntries();
    } else {
        const FrameHeader &last = m_entries.back().header;
        if (!sameGrid(last, entry.header)) {
            dropEntries();
        } else if (sameFrame(last, entry.header)) {
            m_recordedBytes -= m_entries.back().residentBytes;
            m_entries.pop_back();
        }
    }
    m_recordedBytes += entry.residentBytes;
    m_entries.push_back(std::move(entry));
}

// Counts first and erases once, so the remaining entries shift a single time. With a budget of
// 1000 and five entries of 300, two go and 900 remain; an exact index of 4 becomes 2. The newest
// entry stays even when it alone exceeds the budget.
void FieldDocument::trimRecorded()
{
    size_t drop = 0;
    int64_t bytes = m_recordedBytes;
    while (bytes > m_recordBudget && m_entries.size() - drop > 1)
        bytes -= m_entries[drop++].residentBytes;
    if (drop == 0)
        return;
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(drop));
    m_recordedBytes = bytes;
    if (m_exactIndex >= 0)
        m_exactIndex = std::max(m_exactIndex - static_cast<int>(drop), -1);
}

void FieldDocument::clearRecorded()
{
    if (m_series || m_entries.size() <= 1)
        return;
    FrameEntry last = std::move(m_entries.back());
    m_entries.clear();
    m_recordedBytes = last.residentBytes;
    m_entries.push_back(std::move(last));
    // The exact values belong to the newest frame, which is now entry 0.
    m_exactIndex = m_exactValues.empty() ? -1 : 0;
    emit framesChanged();
}

void FieldDocument::setSyncRecord(bool on)
{
    if (on == m_syncRecord)
        return;
    // Switching recording off drops nothing yet; the next placeEntry clears the list.
    m_syncRecord = on;
    emit syncChanged();
}

}  // namespace umxflux
