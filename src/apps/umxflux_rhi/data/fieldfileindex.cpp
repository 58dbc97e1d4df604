/*
 * Finds the frames of a field file without reading their values, and loads single frames later by
 * number. The scan parses a window of bytes at each frame start, computes the size of the value
 * block from the header and jumps over it, keeping the offsets and the header. Reading a frame
 * uses that stored entry to fetch just its block and hands the bytes to the value parser. Only the
 * path and the entries are kept, never an open file, so a scan has to succeed before any frame can
 * be read.
 */
#include "fieldfileindex.h"

#include "fieldfilereader.h"
#include "regularfile.h"

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace umxflux {

namespace {

// The header parser sees no more than this many bytes, so a whole header has to fit in them.
constexpr int64_t kHeaderWindow = 4096;
const char kMagic[] = "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 ";
// Without the terminating zero, which is not in the file and would make the memcmp fail.
constexpr int kMagicLength = sizeof kMagic - 1;

QString cantOpen(const QString &path, const RegularFileFailure &failure)
{
    if (failure.notRegular)
        return RegularFileFailureText(path, failure);
    return QStringLiteral("can't open data file {%1}").arg(path);
}

}  // namespace

void FieldFileIndex::clear()
{
    m_path.clear();
    m_entries.clear();
}

// Entries are gathered in a local list and stored only at the end, so a failed scan leaves the
// index empty, not holding the earlier file. A file of zero length succeeds with no entries.
bool FieldFileIndex::scan(const QString &path, QString *error)
{
    clear();
    QFile file;
    int64_t size = 0;
    RegularFileFailure failure;
    if (!OpenRegularFile(file, path, &size, &failure)) {
        if (error)
            *error = cantOpen(path, failure);
        return false;
    }
    std::vector<FrameIndexEntry> entries;
    // A failure after good frames ends the series there; before them it is
    // the file's error.
    auto fail = [&](const QString &text) {
        if (!entries.empty())
            return true;
        if (error)
            *error = text;
        return false;
    };
    QByteArray window(kHeaderWindow, Qt::Uninitialized);
    int64_t p = 0;
    bool ok = true;
    while (p < size) {
        if (!file.seek(p))
            break;
        const int64_t got = file.read(window.data(), kHeaderWindow);
        // A read error (-1) and a tail shorter than the magic line both end here, before memcmp
        // could look at bytes that were not read.
        if (got < kMagicLength || std::memcmp(window.constData(), kMagic, kMagicLength) != 0) {
            ok = fail(QStringLiteral("bad data file"));
            break;
        }
        FrameIndexEntry entry;
        QString headerError;
        const int64_t headerLength = parseFieldHeader(window.constData(), got, &entry.header, &headerError);
        if (headerLength < 0) {
            ok = fail(headerError);
            break;
        }
        entry.frameOffset = p;
        entry.dataOffset = p + headerLength;
        const int64_t dataSize = frameDataSize(entry.header);
        // Compared by subtraction because frameDataSize may return INT64_MAX, and adding that to
        // the offset would overflow.
        if (dataSize > size - entry.dataOffset) {
            ok = fail(QStringLiteral("when read data file"));
            break;
        }
        p = entry.dataOffset + dataSize;
        // A frame with another grid size is stepped over but not listed, so entry numbers can
        // differ from positions in the file.
        if (entries.empty() || (entry.header.nX == entries.front().header.nX && entry.header.nY == entries.front().header.nY))
            entries.push_back(entry);
        // Accepts no line end, a single CR or LF, or a pair between frames; whatever follows has
        // to be the next magic line.
        for (int skipped = 0; skipped < 2 && p < size; ++skipped) {
            char c = 0;
            if (!file.seek(p) || file.read(&c, 1) != 1 || (c != '\r' && c != '\n'))
                break;
            ++p;
        }
    }
    if (!ok)
        return false;
    m_entries = std::move(entries);
    m_path = path;
    return true;
}

// The stored header, not the one now in the file, decides how many bytes are read and how they are
// interpreted.
bool FieldFileIndex::readFrame(int n, FieldFrame &frame, QString *error, std::vector<double> *doubles) const
{
    if (n < 0 || static_cast<size_t>(n) >= m_entries.size()) {
        if (error)
            *error = QStringLiteral("no frame %1").arg(n);
        return false;
    }
    const FrameIndexEntry &entry = m_entries[static_cast<size_t>(n)];
    QFile file;
    int64_t size = 0;
    RegularFileFailure failure;
    if (!OpenRegularFile(file, m_path, &size, &failure) || !file.seek(entry.dataOffset)) {
        if (error)
            *error = cantOpen(m_path, failure);
        return false;
    }
    // A file that shrank since the scan must not make us allocate the block.
    const int64_t wanted = frameDataSize(entry.header);
    const int64_t available = size - entry.dataOffset;
    QByteArray block;
    // When too few bytes are left the block stays empty, and parseFieldValues then refuses it by
    // its length, as it does after a short read.
    if (wanted <= available) {
        block.resize(static_cast<qsizetype>(wanted));
        const int64_t got = file.read(block.data(), wanted);
        block.resize(static_cast<qsizetype>(got < 0 ? 0 : got));
    }
    return parseFieldValues(block.constData(), block.size(), entry.header, frame, error, doubles);
}

}  // namespace umxflux
