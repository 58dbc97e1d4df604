// Replacing a whole file safely: the new contents go to a temporary file
// beside the target, which is renamed over the target only once complete, so
// a failed or abandoned write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

class CSaveCommitFile
{
public:
    // A target that is a symbolic link stays one: the file it points at is
    // what gets replaced.
    explicit CSaveCommitFile(const std::string &target);
    ~CSaveCommitFile();
    CSaveCommitFile(const CSaveCommitFile &) = delete;
    CSaveCommitFile &operator=(const CSaveCommitFile &) = delete;

    // Makes the temporary with the mode of the file it will replace, or
    // 0666 less the umask for a new one. False with errno set on failure.
    bool Create();
    // The temporary, for callers that write it by name; empty before Create.
    const std::string &TempPath() const { return m_sTempPath; }
    // The temporary's descriptor, owned here; -1 before Create or after
    // Commit / Discard.
    int Descriptor() const { return m_nFd; }
    // Writes all the bytes to the temporary, again after an interrupted or
    // short write. False with errno set (EFBIG, ENOSPC, ...) on failure.
    bool Write(const void *data, size_t size);
    // The target after link resolution.
    const std::string &TargetPath() const { return m_sTarget; }

    // Flushes the temporary to disk and renames it over the target. False
    // with errno set on failure, the temporary then removed. A file that is
    // replaced again moments later (a frame of a running calculation) need
    // not wait for the disk: sync false.
    bool Commit(bool sync = true);
    // Removes the temporary; errno is left as it was.
    void Discard();

private:
    std::string m_sTarget;
    std::string m_sTempPath;
    int m_nFd = -1;
};
