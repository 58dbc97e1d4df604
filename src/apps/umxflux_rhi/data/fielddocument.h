// One opened field file or ".frames" series: its frame list, the frames
// themselves (resident or cached), the topology beside it, recording of
// followed frames and saving them as a series. GUI thread only; the indexing
// worker works on copies.
#pragma once

#include "blockoutlines.h"
#include "fieldfileindex.h"
#include "fieldframe.h"
#include "readstamp.h"
#include "topology.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class QThread;

namespace umxflux {

struct FrameEntry
{
    FrameHeader header;
    std::shared_ptr<FieldFrame> resident;  // single-frame documents only
    int seriesIndex = -1;                  // record of the series index; -1 for a single file
    FrameStats stats;
    bool statsKnown = false;
    int64_t residentBytes = 0;
};

// What a save wrote: frames that could not be read are left out.
struct SavedFrames
{
    int written = 0;
    int skipped = 0;
};

class FieldDocument : public QObject
{
    Q_OBJECT

public:
    static constexpr int64_t kCacheBudget = 256ll << 20;
    static constexpr int64_t kRecordBudget = 1ll << 30;

    explicit FieldDocument(QObject *parent = nullptr);
    ~FieldDocument() override;

    bool open(const QString &path);
    void reload();
    bool readDataFile(bool accumulate);
    void setError(const QString &text);

    QString filePath() const { return m_path; }
    QString fileName() const;
    bool isSeries() const { return m_series; }
    int frameCount() const { return static_cast<int>(m_entries.size()); }
    const FrameEntry &entry(int i) const { return m_entries[static_cast<size_t>(i)]; }
    QString errorText() const { return m_error; }
    bool isSync() const { return m_sync; }
    bool isSyncRecord() const { return m_syncRecord; }
    int kernelFrameCount() const { return m_framesFromKernel; }
    // Full-precision values of the newest single-file frame; null otherwise.
    const std::vector<double> *exactValuesFor(int index) const;

    // Follow mode: a running kernel's frames, or a growing series, picked up
    // every 50 ms tick.
    void setSync(bool on);
    void onSyncTimer();
    bool isFollowing() const { return m_syncTimer.isActive(); }

    // Background statistics of a series.
    void startIndexing();
    void stopIndexing();
    bool isIndexing() const { return m_indexThread != nullptr; }
    bool overallStats(FrameStats &out) const;

    // Frames: resident, or read through the cache; null when unreadable.
    std::shared_ptr<FieldFrame> frame(int i);
    void trimRecorded();
    void clearRecorded();
    void setSyncRecord(bool on);
    int64_t cacheBytes() const { return m_cacheBytes; }
    int64_t cacheBudget() const { return m_cacheBudget; }
    int64_t recordBudget() const { return m_recordBudget; }
    // Tests keep the ratios of frames to budgets with small frames.
    void setBudgets(int64_t cacheBudget, int64_t recordBudget)
    {
        m_cacheBudget = cacheBudget;
        m_recordBudget = recordBudget;
    }
    bool isCached(int i) const { return m_cache.count(i) != 0; }
    int64_t recordedBytes() const { return m_recordedBytes; }

    // Every entry in order as one series of 4-byte values; a series saved
    // over itself is opened again.
    bool saveFrames(const QString &path, QString *errorOut, SavedFrames *counts = nullptr);

    void loadTopology(bool force);
    QString topologyMismatch() const;
    const Topology &topologyData() const { return m_topology; }
    bool isTopologyLoaded() const { return m_topologyLoaded; }
    bool topologyHasPlasmaMaps() const { return m_topologyLoaded && m_topology.hasPlasmaMaps; }
    const std::vector<BlockOutline> &blockOutlines() const { return m_outlines; }
    QString topologyErrorText() const { return m_topologyError; }
    QString topologyPath() const { return m_topologyPath; }

signals:
    void framesChanged();
    void frameArrived(int index);
    void topologyChanged();
    void errorChanged();
    void syncChanged();
    void statsChanged();

private:
    struct CacheSlot
    {
        std::shared_ptr<FieldFrame> frame;
        std::list<int>::iterator recency;
    };

    void resetFrames();
    void placeEntry(FrameEntry entry, bool accumulate);
    void dropEntries();
    void appendSeriesEntries(size_t from);
    // readDataFile that remembers which version of the file it read.
    bool readTrackedFile(bool accumulate);
    void followFrame();
    void followSeries();

    QString m_path;
    bool m_series = false;
    FieldFileIndex m_index;
    std::vector<FrameEntry> m_entries;
    std::vector<double> m_exactValues;
    int m_exactIndex = -1;
    QString m_error;
    std::list<int> m_lru;  // most recently used first
    std::unordered_map<int, CacheSlot> m_cache;
    int64_t m_cacheBytes = 0;
    int64_t m_cacheBudget = kCacheBudget;
    Topology m_topology;
    bool m_topologyLoaded = false;
    std::vector<BlockOutline> m_outlines;
    QString m_topologyPath;
    QString m_topologyError;
    QDateTime m_topologyTime;
    double m_topologyDelta = -1.0;
    bool m_sync = true;
    bool m_syncRecord = true;
    int64_t m_recordBudget = kRecordBudget;
    int64_t m_recordedBytes = 0;
    int m_framesFromKernel = 0;
    QDateTime m_dataTime;
    int64_t m_dataSize = -1;
    // Follow mode: the version of the file this document read last, and one
    // that failed to read while it stayed unchanged, with the failed looks.
    FileVersion m_readVersion;
    FileVersion m_failedVersion;
    int m_failedLooks = 0;
    // While a followed frame is read its error is held back: a frame the
    // kernel was rewriting is no error.
    bool m_holdError = false;
    QString m_heldError;
    QTimer m_syncTimer;
    QThread *m_indexThread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancelFlag;
};

}  // namespace umxflux
