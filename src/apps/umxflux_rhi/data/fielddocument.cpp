/*
 * Opens a field file or a series and turns it into the document's list of frame entries. A series
 * is scanned into m_index and its entries carry only headers, while a single file is parsed at
 * once and its frame stays resident in the entry. open stops the indexing worker and clears the
 * old frames before it reads, then loads the topology, announces the frames and starts the follow
 * timer and indexing. Failures reach the user through setError, which a followed read can put on
 * hold.
 */
#include "fielddocument.h"

#include "fieldfilereader.h"
#include "readstamp.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

namespace umxflux {

namespace {

// A topology file chosen by the user opens the field file beside it; single
// files before series, the amplitude and phase files last.
const char *const kSiblingSuffixes[] = {".ex",        ".ey",        ".hz",        ".em",        ".tf",       ".ex.frames",
                                        ".ey.frames", ".hz.frames", ".em.frames", ".tf.frames", ".AMP",      ".FAZ"};

// With "a.tt" chosen and both "a.tf" and "a.hz" present, "a.hz" wins because it is earlier in the
// list. When no sibling exists the ".tt" path itself comes back.
QString fieldPathFor(const QString &path)
{
    if (!path.endsWith(QLatin1String(".tt"), Qt::CaseInsensitive))
        return path;
    const QString base = path.left(path.size() - 3);
    for (const char *suffix : kSiblingSuffixes) {
        const QString candidate = base + QLatin1String(suffix);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

}  // namespace

FieldDocument::FieldDocument(QObject *parent) : QObject(parent)
{
    // Only the interval is set here; open starts the timer when follow mode is on.
    m_syncTimer.setInterval(50);
    connect(&m_syncTimer, &QTimer::timeout, this, &FieldDocument::onSyncTimer);
}

FieldDocument::~FieldDocument()
{
    stopIndexing();
    // The frame is marked unread again, so the viewer opened next takes it up.
    if (!m_path.isEmpty() && !m_series && m_sync && readStampState(m_path) != StampMissing)
        setReadStamp(m_path, StampUnread);
}

QString FieldDocument::fileName() const
{
    return QFileInfo(m_path).fileName();
}

// An empty text clears the error. While m_holdError is set the text goes to m_heldError without a
// signal, and a repeated text emits nothing.
void FieldDocument::setError(const QString &text)
{
    if (m_holdError) {
        m_heldError = text;
        return;
    }
    if (text == m_error)
        return;
    m_error = text;
    emit errorChanged();
}

// The pointer refers to a member that the next successful read or resetFrames replaces, so callers
// must not keep it. The test for empty values also covers index -1 after a reset.
const std::vector<double> *FieldDocument::exactValuesFor(int index) const
{
    return index == m_exactIndex && !m_exactValues.empty() ? &m_exactValues : nullptr;
}

// The cache is keyed by frame number and its slots hold iterators into m_lru, so both are cleared
// together with the entries; a leftover slot would serve a frame of the previous file.
void FieldDocument::resetFrames()
{
    m_entries.clear();
    m_cache.clear();
    m_lru.clear();
    m_cacheBytes = 0;
    m_recordedBytes = 0;
    m_exactValues.clear();
    m_exactValues.shrink_to_fit();
    m_exactIndex = -1;
    m_framesFromKernel = 0;
}

// The entries get no resident frame, so frame() loads their values through seriesIndex. Frame and
// record numbers agree as long as `from` equals the number of entries already present.
void FieldDocument::appendSeriesEntries(size_t from)
{
    const std::vector<FrameIndexEntry> &records = m_index.entries();
    for (size_t i = from; i < records.size(); ++i) {
        FrameEntry entry;
        entry.header = records[i].header;
        entry.seriesIndex = static_cast<int>(i);
        m_entries.push_back(std::move(entry));
    }
}

bool FieldDocument::open(const QString &path)
{
    // Indexing ends before the path, entries and index it was started for are replaced.
    stopIndexing();
    m_path = QFileInfo(fieldPathFor(path)).absoluteFilePath();
    // The file name alone decides between series and single file; the content is not looked at.
    m_series = m_path.endsWith(QLatin1String(".frames"), Qt::CaseInsensitive);
    resetFrames();
    bool ok = false;
    if (m_series) {
        QString error;
        ok = m_index.scan(m_path, &error);
        if (ok)
            appendSeriesEntries(0);
        setError(ok ? QString() : error);
        const QFileInfo info(m_path);
        m_dataSize = info.exists() ? info.size() : -1;
        m_dataTime = info.lastModified();
    } else {
        ok = readTrackedFile(false);
        // The frame on screen is read: a kernel waiting for it may go on.
        if (m_sync && readStampState(m_path) != StampMissing)
            setReadStamp(m_path, StampRead);
    }
    // Done even after a failed read, and before framesChanged, so that listeners already find the
    // matching topology.
    loadTopology(true);
    emit framesChanged();
    if (m_sync)
        m_syncTimer.start();
    if (m_series)
        startIndexing();
    return ok;
}

// On failure the existing entries and exact values stay as they were; only a fully parsed frame
// reaches placeEntry. No framesChanged is emitted here, that is left to callers such as open and
// reload.
bool FieldDocument::readDataFile(bool accumulate)
{
    QFile file;
    const QFileInfo info(m_path);
    QByteArray content;
    int64_t size = 0;
    RegularFileFailure failure;
    const bool opened = OpenRegularFile(file, m_path, &size, &failure);
    // Checked before reading, so a huge file is never pulled into memory.
    const bool tooLarge = opened && size > INT_MAX;
    if (opened && !tooLarge)
        content = file.read(size);
    // Empty content covers a failed open, an oversized file, a failed read and a file of zero
    // bytes; the branches below tell them apart. The size shift converts bytes to whole megabytes,
    // so 3221225472 bytes is shown as 3072.
    if (content.isEmpty()) {
        if (failure.notRegular)
            setError(RegularFileFailureText(QDir::toNativeSeparators(m_path), failure));
        else if (tooLarge)
            setError(QStringLiteral("when read data file: file is too large (%1 MB, limit 2047 MB)")
                         .arg(size >> 20));
        else if (info.exists())
            setError(QStringLiteral("when read data file"));
        else
            setError(QStringLiteral("can't open data file {%1}").arg(QDir::toNativeSeparators(m_path)));
        return false;
    }
    // Noted before parsing, so a file that is read but does not parse updates them too.
    m_dataSize = info.size();
    m_dataTime = info.lastModified();

    auto frame = std::make_shared<FieldFrame>();
    std::vector<double> exact;
    QString error;
    if (!parseFieldFrame(content, *frame, &error, &exact)) {
        setError(error);
        return false;
    }
    setError(QString());
    FrameEntry entry;
    entry.header = frame->header;
    entry.stats = frame->stats;
    entry.statsKnown = true;
    // Counted at 4 bytes per value, the unit of the record budget: a million values count as
    // 4000000 bytes. It has to be taken before the frame is moved into the entry.
    entry.residentBytes = static_cast<int64_t>(frame->values.size()) * 4;
    entry.resident = std::move(frame);
    placeEntry(std::move(entry), accumulate);
    m_exactValues = std::move(exact);
    // The new frame is always the last entry. The index is set before trimRecorded, which shifts
    // it when older entries are dropped from the front.
    m_exactIndex = frameCount() - 1;
    trimRecorded();
    return true;
}

void FieldDocument::reload()
{
    if (m_path.isEmpty())
        return;
    if (m_series) {
        // open is finished with its argument before it assigns m_path, so passing the member by
        // reference works.
        open(m_path);
        return;
    }
    // Accumulating keeps the recorded frames: an unchanged time step replaces the last entry
    // instead of adding a duplicate.
    readTrackedFile(true);
    loadTopology(true);
    emit framesChanged();
}

}  // namespace umxflux
