// The frames of a field file or ".frames" series: where each one lies, read
// one at a time on demand. Copied by value into the indexing worker.
#pragma once

#include "fieldframe.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace umxflux {

struct FrameIndexEntry
{
    int64_t frameOffset = 0;  // where the magic line begins
    int64_t dataOffset = 0;   // first byte of the value block
    FrameHeader header;
};

class FieldFileIndex
{
public:
    void clear();
    // Indexes every frame of the grid of the first one; a damaged or torn
    // tail after good frames is left out without an error.
    bool scan(const QString &path, QString *error);
    // Opens the file for this one read, so it may be replaced between calls.
    bool readFrame(int n, FieldFrame &frame, QString *error, std::vector<double> *doubles = nullptr) const;

    const QString &path() const { return m_path; }
    const std::vector<FrameIndexEntry> &entries() const { return m_entries; }

private:
    QString m_path;
    std::vector<FrameIndexEntry> m_entries;
};

}  // namespace umxflux
