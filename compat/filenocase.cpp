/*
 * Opens files through fopen-like calls that match the last path component without regard to case,
 * and builds custom stdio streams with fopencookie. A text stream wraps a binary FILE, turning LF
 * into CR LF on writing and dropping CR on reading; a limited stream reads a descriptor and ends
 * at a fixed size. The callbacks of a stream share one state object, which the stream owns: its
 * close callback closes what lies below and frees the state, so a caller needs only fclose.
 */
#include "filenocase.h"

#include "regularfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Also caps a single read in textRead, so a chunk fits the buffer whatever size is asked for.
constexpr size_t kTextBufferSize = 65536;

struct TextStream
{
    FILE *file = nullptr;
    // Raw bytes land here first, before textRead copies them out without the CRs.
    char *buffer = nullptr;
    int64_t limit = -1;     // reading stops here; -1 for no end
    int64_t position = 0;   // in the underlying file, when there is a limit
    int writeError = 0;     // of the first write that failed; close reports it
};

// Gives the path back unchanged when it exists, when its folder cannot be opened or when the match
// is not unique; the caller's open then fails or creates the file under the name as given.
std::string resolveNoCase(const char *path)
{
    std::string resolved(path);
    struct stat st;
    if (stat(path, &st) == 0)
        return resolved;

    const size_t slash = resolved.rfind('/');
    // "data/Maps/a.txt" splits into "data/Maps" and "a.txt"; a bare "a.txt" is looked for in the
    // current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : resolved.substr(0, slash);
    const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    if (name.empty())
        return resolved;

    // The folder part of "/a.txt" is empty and means the root.
    DIR *dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return resolved;
    int matches = 0;
    std::string match;
    while (dirent *entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            ++matches;
            // Copied at once, as a later readdir may overwrite the entry.
            match = entry->d_name;
        }
    }
    closedir(dir);
    // With both "Data.txt" and "DATA.TXT" present, a request for "data.txt" counts two matches,
    // and neither is picked.
    if (matches != 1)
        return resolved;
    return slash == std::string::npos ? match : resolved.substr(0, slash + 1) + match;
}

// A failed write answers 0, never -1: the C library counts a negative answer
// to a write of a buffer or more as bytes written, and its fclose then
// succeeds on a file cut short.
ssize_t textWrite(void *cookie, const char *data, size_t size)
{
    auto *s = static_cast<TextStream *>(cookie);
    const auto failed = [s] {
        // The first error is kept, since later failures may carry another errno; EIO stands in
        // when none was set.
        if (!s->writeError)
            s->writeError = errno ? errno : EIO;
        errno = s->writeError;
        return 0;
    };
    errno = 0;
    size_t start = 0;
    // Runs between line feeds are written whole: "a\nb" goes out as "a", CR LF, "b".
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n')
            continue;
        const size_t run = i - start;
        if (run && fwrite(data + start, 1, run, s->file) != run)
            return failed();
        if (fwrite("\r\n", 1, 2, s->file) != 2)
            return failed();
        start = i + 1;
    }
    const size_t rest = size - start;
    if (rest && fwrite(data + start, 1, rest, s->file) != rest)
        return failed();
    // Flushed here so that a full disk shows up in this call and is recorded in writeError.
    if (fflush(s->file) != 0)
        return failed();
    // The count is of the caller's bytes, not of those written: 3 for "a\nb", although 4 reached
    // the file.
    return static_cast<ssize_t>(size);
}

ssize_t textRead(void *cookie, char *buffer, size_t size)
{
    auto *s = static_cast<TextStream *>(cookie);
    for (;;) {
        size_t want = size < kTextBufferSize ? size : kTextBufferSize;
        if (s->limit >= 0) {
            // A position at or past the limit leaves 0, which is answered as end of file.
            const int64_t left = s->limit > s->position ? s->limit - s->position : 0;
            if (static_cast<uint64_t>(left) < want)
                want = static_cast<size_t>(left);
            if (want == 0)
                return 0;
        }
        const size_t got = fread(s->buffer, 1, want, s->file);
        if (got == 0)
            return ferror(s->file) ? -1 : 0;
        // Counts raw bytes, CRs included, because the limit is a size in the underlying file:
        // "a\r\nb" moves the position by 4 and returns 3 bytes.
        s->position += static_cast<int64_t>(got);
        size_t out = 0;
        for (size_t i = 0; i < got; ++i)
            if (s->buffer[i] != '\r')
                buffer[out++] = s->buffer[i];
        // A chunk made only of CRs goes round again, as returning 0 would be taken for the end of
        // the file.
        if (out > 0)
            return static_cast<ssize_t>(out);
    }
}

int textSeek(void *cookie, off64_t *offset, int whence)
{
    auto *s = static_cast<TextStream *>(cookie);
    if (fseeko(s->file, *offset, whence) != 0)
        return -1;
    const off_t pos = ftello(s->file);
    if (pos < 0)
        return -1;
    *offset = pos;
    // Keeps the limit check in textRead in step with where the file now stands.
    s->position = pos;
    return 0;
}

// A stream one of whose writes failed does not close as a whole file.
int textClose(void *cookie)
{
    auto *s = static_cast<TextStream *>(cookie);
    const int rc = fclose(s->file);
    // Taken after fclose and before the state is deleted; a recorded write error outweighs a
    // successful fclose.
    const int writeError = s->writeError;
    std::free(s->buffer);
    delete s;
    if (writeError) {
        errno = writeError;
        return -1;
    }
    return rc;
}

// Puts the CR LF text layer, reading no further than `limit` when it is not
// -1, over a binary stream; the stream is closed on failure.
FILE *WrapTextStream(FILE *file, const char *mode, int64_t limit)
{
    auto *state = new (std::nothrow) TextStream;
    char *readBuffer = static_cast<char *>(std::malloc(kTextBufferSize));
    if (!state || !readBuffer) {
        delete state;
        std::free(readBuffer);
        fclose(file);
        // Set last, since fclose may change errno.
        errno = ENOMEM;
        return nullptr;
    }
    state->file = file;
    state->buffer = readBuffer;
    state->limit = limit;

    cookie_io_functions_t io = {textRead, textWrite, textSeek, textClose};
    FILE *stream = fopencookie(state, mode, io);
    if (!stream) {
        // No stream took over the state, so the close callback is called by hand to close the file
        // and free both allocations.
        textClose(state);
        return nullptr;
    }
    setvbuf(stream, nullptr, _IOFBF, kTextBufferSize);
    return stream;
}

// A binary input stream straight on the descriptor that ends at `limit`.
struct LimitedStream
{
    int fd = -1;
    int64_t limit = 0;
    // Starts at 0, so the descriptor must stand at the start of the file when it is handed over.
    int64_t position = 0;
};

ssize_t limitedRead(void *cookie, char *buffer, size_t size)
{
    auto *s = static_cast<LimitedStream *>(cookie);
    // With a limit of 100 and a position of 90, a request for 4096 bytes is cut to 10 and the next
    // one gets 0, even if the file has grown since.
    const int64_t left = s->limit > s->position ? s->limit - s->position : 0;
    if (static_cast<uint64_t>(left) < size)
        size = static_cast<size_t>(left);
    if (size == 0)
        return 0;
    ssize_t got;
    // A read interrupted by a signal before any data arrived is repeated rather than reported as
    // an error.
    do
        got = read(s->fd, buffer, size);
    while (got < 0 && errno == EINTR);
    if (got > 0)
        s->position += got;
    return got;
}

int limitedSeek(void *cookie, off64_t *offset, int whence)
{
    auto *s = static_cast<LimitedStream *>(cookie);
    const off64_t pos = lseek64(s->fd, *offset, whence);
    if (pos < 0)
        return -1;
    *offset = pos;
    s->position = pos;
    return 0;
}

int limitedClose(void *cookie)
{
    auto *s = static_cast<LimitedStream *>(cookie);
    const int rc = close(s->fd);
    delete s;
    return rc;
}

// Takes the descriptor; it is closed on failure.
FILE *OpenLimitedStream(int fd, int64_t limit)
{
    auto *state = new (std::nothrow) LimitedStream;
    if (!state) {
        close(fd);
        errno = ENOMEM;
        return nullptr;
    }
    state->fd = fd;
    state->limit = limit;
    // Without a write callback the stream can only be read.
    cookie_io_functions_t io = {limitedRead, nullptr, limitedSeek, limitedClose};
    FILE *stream = fopencookie(state, "rb", io);
    if (!stream)
        limitedClose(state);
    return stream;
}

}  // namespace

std::string ResolvePathNoCase(const char *path)
{
    return path ? resolveNoCase(path) : std::string();
}

FILE *OpenFileNoCase(const char *path, const char *mode)
{
    if (!mode) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string resolved = (path && *path) ? resolveNoCase(path) : std::string(path ? path : "");
    if (std::strchr(mode, 'b'))
        return fopen(resolved.c_str(), mode);

    char binaryMode[8];
    // "r+" becomes "r+b" for the file below, while the text stream above keeps the mode as given.
    std::snprintf(binaryMode, sizeof binaryMode, "%sb", mode);
    FILE *file = fopen(resolved.c_str(), binaryMode);
    if (!file)
        return nullptr;
    return WrapTextStream(file, mode, -1);
}

FILE *OpenInputFileNoCase(const char *path, const char *mode, bool *notRegular)
{
    if (notRegular)
        *notRegular = false;
    if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string resolved = (path && *path) ? resolveNoCase(path) : std::string(path ? path : "");
    int64_t size = 0;
    RegularFileFailure failure;
    const int fd = OpenRegularFileDescriptor(resolved.c_str(), &size, &failure);
    if (notRegular)
        *notRegular = failure.notRegular;
    if (fd < 0)
        return nullptr;
    if (std::strchr(mode, 'b'))
        return OpenLimitedStream(fd, size);
    // Text mode needs a FILE underneath, so the limit is enforced by the text layer instead of a
    // LimitedStream.
    FILE *file = fdopen(fd, "rb");
    if (!file) {
        // Saved because close may overwrite the reason fdopen failed.
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    return WrapTextStream(file, mode, size);
}

FILE *OpenTextModeStream(FILE *stream, const char *mode)
{
    if (!stream || !mode || (mode[0] != 'r' && mode[0] != 'w') || std::strchr(mode, '+') || std::strchr(mode, 'b')) {
        // The stream was handed over with the call, so a refused mode closes it too.
        if (stream)
            fclose(stream);
        errno = EINVAL;
        return nullptr;
    }
    return WrapTextStream(stream, mode, -1);
}
