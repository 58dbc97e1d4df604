/*
 * Carries a save through Create, Write and Commit, with the link chain of the target resolved once
 * in the constructor. The descriptor and the temporary's name are the whole state of a save in
 * progress: Create sets them, Commit gives them up, and Discard cleans up whichever is left. The
 * destructor discards too, so a save dropped halfway leaves no temporary behind.
 */
#include "savecommitfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows a chain of links to the file at its end, also when that file is
// not there yet, so a new file is made where the link points.
std::string FollowLinks(const std::string &path)
{
    std::string current = path;
    // The limit of 40 hops ends the walk when links form a circle.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        char buffer[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (length <= 0)
            break;
        std::string next(buffer, static_cast<size_t>(length));
        const size_t slash = current.rfind('/');
        // A relative link counts from the folder of the link itself: "/a/b/link" pointing to
        // "../c" becomes "/a/b/../c".
        if (next[0] != '/' && slash != std::string::npos)
            next = current.substr(0, slash + 1) + next;
        current = next;
    }
    return current;
}

// Read without changing it: setting the umask to learn it would let another
// thread create a file with no mask meanwhile.
mode_t CurrentUmask()
{
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

}  // namespace

CSaveCommitFile::CSaveCommitFile(const std::string &target)
    : m_sTarget(FollowLinks(target))
{
}

CSaveCommitFile::~CSaveCommitFile()
{
    Discard();
}

bool CSaveCommitFile::Create()
{
    Discard();
    // The temporary sits in the target's folder because rename cannot cross file systems.
    std::string temp = m_sTarget + ".~XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    m_nFd = fd;
    m_sTempPath = temp;
    struct stat old;
    // mkostemp makes the file with mode 0600, so the wanted mode has to be set. For a new file
    // under umask 022 that is 0666 & ~022 = 0644.
    const mode_t mode = stat(m_sTarget.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (fchmod(fd, mode) != 0) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    return true;
}

bool CSaveCommitFile::Write(const void *data, size_t size)
{
    if (m_nFd < 0) {
        errno = EBADF;
        return false;
    }
    const char *next = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_nFd, next, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write that takes nothing would repeat forever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        next += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CSaveCommitFile::Commit(bool sync)
{
    if (m_sTempPath.empty()) {
        errno = EINVAL;
        return false;
    }
    bool ok = true;
    int error = 0;
    if (m_nFd >= 0) {
        if (close(m_nFd) != 0) {
            ok = false;
            error = errno;
        }
        // Forgotten even when close failed, so that Discard does not close the number again after
        // another thread may have been given it.
        m_nFd = -1;
    }
    // Synced by name: callers may have written the file through their own
    // descriptor or stream.
    if (ok && sync) {
        const int fd = open(m_sTempPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fsync(fd) != 0) {
            ok = false;
            error = errno;
        }
        if (fd >= 0)
            close(fd);
    }
    // Runs after the sync, so the target's name does not move to contents that failed to reach the
    // disk. The rename swaps the file in one step, and readers see either the old or the new one.
    if (ok && std::rename(m_sTempPath.c_str(), m_sTarget.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Discard();
        errno = error;
        return false;
    }
    m_sTempPath.clear();
    return true;
}

void CSaveCommitFile::Discard()
{
    // Lets callers clean up after a failure and still report its cause.
    const int error = errno;
    if (m_nFd >= 0) {
        close(m_nFd);
        m_nFd = -1;
    }
    if (!m_sTempPath.empty()) {
        unlink(m_sTempPath.c_str());
        m_sTempPath.clear();
    }
    errno = error;
}
