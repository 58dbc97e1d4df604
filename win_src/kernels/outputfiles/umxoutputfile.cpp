/*
 * Keeps open output streams in a process-wide table found by file name, and waits for files that
 * are busy. OpenOutputFile closes the same name first, opens through OpenLockedRetry for writing
 * or OpenFileRetry for reading, and stores stream and lock in a free slot. FindOutputFile and
 * FlushOutputFile look that slot up; CloseOutputFile empties it and reports lost writes. One mutex
 * guards the table, while opening and waiting run outside it. OpenOutputFile does not call
 * MayReplaceOutputFile, so a writer that wants this check makes it beforehand.
 */
#include "umxoutputfile.h"

#include "filenocase.h"
#include "umxliberror.h"
#include "umxsetupstop.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/file.h>
#include <vector>

namespace {

// A slot is free while file is null. The slot owns both handles, and lock is null for a stream
// opened only for reading.
struct sOpenFile
{
    std::string name;
    FILE *file = nullptr;
    // Holds the advisory lock of a stream opened for writing.
    FILE *lock = nullptr;
};

sOpenFile g_Slots[kOutputFileSlots];
std::mutex g_SlotsMutex;
std::atomic<int> g_RetryWindowMs{20000};

int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// EACCES also comes from a read-only file, so such a file is waited for too before the open fails.
bool IsBusy(int error)
{
    return error == EACCES || error == EBUSY;
}

// A busy file is waited for while the window lasts, but not past a stop
// request: the step it would open is stopped.
bool WaitsAgain(int error, int64_t start)
{
    return IsBusy(error) && SteadyMs() - start <= g_RetryWindowMs.load() && !umxsetup::StopRequested();
}

// A '+' counts as writing, so "rb+" takes the lock as well.
bool WritesFile(const char *mode)
{
    return mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'));
}

// One attempt: lock first, through a handle that never truncates, so a
// file another calculation writes is left as it is.
int TryOpenLocked(const char *name, const char *mode, FILE **stream, FILE **lock)
{
    errno = 0;
    // Append mode creates an absent file but leaves the content of an existing one.
    FILE *holder = OpenFileNoCase(name, "ab");
    if (!holder)
        return errno ? errno : EIO;
    // LOCK_NB makes the call return at once; the waiting is left to the retry loop, which can
    // notice a stop request.
    if (flock(fileno(holder), LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere becomes EBUSY, the code IsBusy recognises, so it is retried like a
        // busy file.
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        fclose(holder);
        return error;
    }
    errno = 0;
    // Opened only once the lock is held, because a "w" mode truncates here. The lock belongs to
    // holder, which therefore has to stay open as long as the stream.
    FILE *opened = OpenFileNoCase(name, mode);
    if (!opened) {
        const int error = errno ? errno : EIO;
        fclose(holder);
        return error;
    }
    *stream = opened;
    *lock = holder;
    return 0;
}

FILE *OpenLockedRetry(const char *name, const char *mode, FILE **lock, int *errorNumber)
{
    const int64_t start = SteadyMs();
    for (;;) {
        FILE *stream = nullptr;
        const int error = TryOpenLocked(name, mode, &stream, lock);
        if (error == 0)
            return stream;
        *errorNumber = error;
        if (!WaitsAgain(error, start))
            return nullptr;
        SleepMs(10);
    }
}

// Everything written so far must reach the file: a flush or close that
// fails means the file on disk is short.
int CloseStream(FILE *file)
{
    int error = 0;
    errno = 0;
    if (fflush(file) != 0)
        error = errno ? errno : EIO;
    // Catches a failed earlier write that the flush just made no longer reports.
    if (!error && ferror(file))
        error = EIO;
    errno = 0;
    // Closed even after an error, so the handle is not leaked; the first error is the one
    // returned.
    if (fclose(file) != 0 && !error)
        error = errno ? errno : EIO;
    return error;
}

}  // namespace

void SleepMs(int ms)
{
    if (ms <= 0)
        return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep puts the unslept rest into left, so a signal does not restart the full time.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void SetOpenRetryWindowMs(int ms)
{
    g_RetryWindowMs.store(ms < 0 ? 0 : ms);
}

int GetOpenRetryWindowMs()
{
    return g_RetryWindowMs.load();
}

FILE *OpenFileRetry(const char *name, const char *mode, int *errorNumber)
{
    const int64_t start = SteadyMs();
    for (;;) {
        errno = 0;
        FILE *file = OpenFileNoCase(name, mode);
        if (file)
            return file;
        const int error = errno;
        if (errorNumber)
            *errorNumber = error;
        if (!WaitsAgain(error, start))
            return nullptr;
        SleepMs(10);
    }
}

std::string OpenFileErrorText(const char *name, int errorNumber)
{
    const char *shown = name ? name : "";
    if (errorNumber == ENOENT)
        return FormatText("Can't open file %s: no such folder", shown);
    if (IsBusy(errorNumber))
        return FormatText("Can't open file %s: the file is used by another program (another calculation with the "
                          "same FILE?) or is read-only",
                          shown);
    return FormatText("Can't open file %s: %s", shown, SystemErrorText(errorNumber).c_str());
}

bool MayReplaceOutputFile(const char *name, const char *header, bool specialAllowed)
{
    if (!name || !header)
        return true;
    bool special = false;
    FILE *file = OpenInputFileNoCase(name, "rb", &special);
    // Without a stream the special flag decides: a device or pipe follows specialAllowed, other
    // names count as replaceable.
    if (!file)
        return special ? specialAllowed : true;
    const size_t length = std::strlen(header);
    std::vector<char> head(length + 1);
    const size_t got = std::fread(head.data(), 1, length, file);
    const bool empty = got == 0 && std::feof(file);
    std::fclose(file);
    // A file that is shorter than the header but not empty is refused, since got then differs from
    // length. An empty header accepts every file that could be read.
    return empty || (got == length && std::memcmp(head.data(), header, length) == 0);
}

std::string ForeignFileErrorText(const char *name, const char *kind, const char *header)
{
    return FormatText("Can't open file %s: it is not a %s file of this program (it does not begin with \"%s\") and "
                      "is left as it is - choose another FILE name",
                      name ? name : "", kind ? kind : "", header ? header : "");
}

std::string OutputWriteErrorText(const char *name, int errorNumber)
{
    return FormatText("Can't write file %s: %s", name ? name : "", SystemErrorText(errorNumber).c_str());
}

FILE *OpenOutputFile(const char *name, const char *mode, std::string *errorText)
{
    // Releases this process's own lock on the name. flock treats two separate opens as rivals even
    // within one process, so a reopen would otherwise wait for itself until the window ends.
    CloseOutputFile(name);
    int error = 0;
    FILE *lock = nullptr;
    FILE *file = WritesFile(mode) ? OpenLockedRetry(name, mode, &lock, &error) : OpenFileRetry(name, mode, &error);
    if (!file) {
        if (errorText)
            *errorText = OpenFileErrorText(name, error);
        return nullptr;
    }
    {
        // Locked only after the open, so waiting for a busy file does not hold up calls for other
        // files.
        std::lock_guard<std::mutex> guard(g_SlotsMutex);
        for (sOpenFile &slot : g_Slots) {
            if (slot.file)
                continue;
            slot.file = file;
            slot.lock = lock;
            slot.name = name ? name : "";
            return file;
        }
    }
    // No free slot: the table did not take ownership, so both handles are closed here.
    fclose(file);
    if (lock)
        fclose(lock);
    if (errorText)
        *errorText = FormatText("Can't open file %s: too many calculations at once", name ? name : "");
    return nullptr;
}

int CloseOutputFile(const char *name)
{
    const char *wanted = name ? name : "";
    int result = 0;
    std::lock_guard<std::mutex> guard(g_SlotsMutex);
    for (sOpenFile &slot : g_Slots) {
        if (!slot.file || slot.name != wanted)
            continue;
        // The stream is closed before its lock, so buffered rows reach the file while other
        // writers are still kept out.
        const int error = CloseStream(slot.file);
        if (!result)
            result = error;
        if (slot.lock)
            fclose(slot.lock);
        slot.file = nullptr;
        slot.lock = nullptr;
        slot.name.clear();
    }
    return result;
}

// The mutex is released on return, so the stream may be used only until CloseOutputFile or a new
// OpenOutputFile for the same name closes it.
FILE *FindOutputFile(const char *name)
{
    const char *wanted = name ? name : "";
    std::lock_guard<std::mutex> guard(g_SlotsMutex);
    for (const sOpenFile &slot : g_Slots) {
        if (slot.file && slot.name == wanted)
            return slot.file;
    }
    return nullptr;
}

int FlushOutputFile(const char *name)
{
    FILE *file = FindOutputFile(name);
    if (!file)
        return 0;
    errno = 0;
    if (fflush(file) != 0)
        return errno ? errno : EIO;
    return ferror(file) ? EIO : 0;
}
