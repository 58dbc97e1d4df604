// A file system of a few pages, mounted for one test and filled to the page
// it leaves free: a disk that is full where the test wants it, or one that
// takes no writes at all. Mounting needs root (CAP_SYS_ADMIN); without it
// skipReason says so.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallFileSystem
{
public:
    // A tmpfs of that many bytes (in whole pages) on a fresh folder.
    explicit SmallFileSystem(unsigned long long bytes)
    {
        if (!m_folder.isValid()) {
            m_skipReason = "no temporary folder for the mount";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", Native().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_skipReason = std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno)
                           + "): the full-disk cases need root";
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(Native().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    // Mounted again read-only: nobody writes there any more, root included.
    bool makeReadOnly()
    {
        return m_mounted
            && ::mount("tmpfs", Native().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    const std::string &skipReason() const { return m_skipReason; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    unsigned long long freeBytes() const
    {
        struct statvfs info;
        if (::statvfs(Native().c_str(), &info) != 0)
            return 0;
        return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
    }

    // Takes all but `bytes` (whole pages) with one filler file; false when
    // that much is not free or the filler cannot be made.
    bool leaveFree(unsigned long long bytes)
    {
        const unsigned long long free = freeBytes();
        if (free < bytes)
            return false;
        if (free == bytes)
            return true;
        const std::string filler = Native() + "/.filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(free - bytes));
        ::close(fd);
        return error == 0 && freeBytes() == bytes;
    }

private:
    std::string Native() const { return m_folder.path().toStdString(); }

    QTemporaryDir m_folder;
    bool m_mounted = false;
    std::string m_skipReason;
};
