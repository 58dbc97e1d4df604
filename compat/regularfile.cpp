/*
 * Opens a path first and then judges what was opened, by asking the descriptor for its type and
 * size. Both QFile and whole-file reading go through OpenRegularFileDescriptor, so they share its
 * refusals. Failures run through failWith, which closes the descriptor and reports the same error
 * in errno and in the optional failure record.
 */
#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kNotRegular[] = ": not a regular file";

// Callers pass errno as an argument, so it is saved before close can change it, and it is set
// again last. An fd of -1 means there is nothing to close.
int failWith(int fd, int error, RegularFileFailure *failure)
{
    if (fd >= 0)
        close(fd);
    if (failure)
        failure->error = error;
    errno = error;
    return -1;
}

}  // namespace

int OpenRegularFileDescriptor(const char *path, int64_t *size, RegularFileFailure *failure)
{
    if (failure)
        *failure = RegularFileFailure();
    if (!path)
        return failWith(-1, EINVAL, failure);
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failWith(-1, errno, failure);
    struct stat st;
    // Asking the descriptor, not the path, describes the very file that will be read, even if the
    // name meanwhile points elsewhere.
    if (fstat(fd, &st) != 0)
        return failWith(fd, errno, failure);
    if (!S_ISREG(st.st_mode)) {
        if (failure)
            failure->notRegular = true;
        return failWith(fd, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, failure);
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = static_cast<int64_t>(st.st_size);
    return fd;
}

bool OpenRegularFile(QFile &file, const QString &path, int64_t *size, RegularFileFailure *failure)
{
    const int fd = OpenRegularFileDescriptor(QFile::encodeName(path).constData(), size, failure);
    if (fd < 0)
        return false;
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; until then it must be
    // closed here.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    failWith(fd, EIO, failure);
    return false;
}

bool ReadRegularFile(const QString &path, QByteArray *bytes, RegularFileFailure *failure)
{
    int64_t size = 0;
    const int fd = OpenRegularFileDescriptor(QFile::encodeName(path).constData(), &size, failure);
    if (fd < 0)
        return false;
    QByteArray data;
    try {
        data.resize(static_cast<qsizetype>(size));
    } catch (const std::bad_alloc &) {
        failWith(fd, ENOMEM, failure);
        return false;
    }
    int64_t done = 0;
    // Reads may come back short, so they are repeated up to the size at the open. If that was 100
    // bytes and the file is cut to 60, the read of 0 ends the loop, the array is trimmed to 60 and
    // the call still succeeds.
    while (done < size) {
        const ssize_t got = read(fd, data.data() + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failWith(fd, errno, failure);
            return false;
        }
        if (got == 0)
            break;  // the file shrank since the open
        done += got;
    }
    close(fd);
    data.resize(static_cast<qsizetype>(done));
    if (bytes)
        *bytes = std::move(data);
    return true;
}

std::string NotRegularFileText(const char *name)
{
    return std::string(name ? name : "") + kNotRegular;
}

QString RegularFileFailureText(const QString &path, const RegularFileFailure &failure)
{
    if (failure.notRegular)
        return path + QLatin1String(kNotRegular);
    return qt_error_string(failure.error);
}
