/*
 * Writes result files whole, prints their header and keeps the read stamp that tells whether a
 * viewer has taken a file. Regular files go through a temporary and a commit, devices and pipes
 * are written directly. The stamp functions share a state found through State(): the one a
 * CReadStampScope set for the calling thread, or else the process-wide one. A failed attribute
 * call can clear that state's support flag, after which IsFileUnread answers 0 without asking for
 * the attribute.
 */
#include "umxfieldfile.h"

#include "filenocase.h"
#include "savecommitfile.h"
#include "umxliberror.h"
#include "umxoutputfile.h"

#include <cerrno>
#include <charconv>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

constexpr char kStampName[] = "user.umx_read_stamp";
constexpr int kDefaultPauseMs = 50;
// With the 50 ms pause, 500 pauses make a full wait of 25 seconds.
constexpr int kDefaultMaxPauses = 500;

sReadStampState g_ProcessState;
thread_local sReadStampState *t_pState = nullptr;
int g_nPauseMs = kDefaultPauseMs;
int g_nMaxPauses = kDefaultMaxPauses;

// Kept constant so that the replaceable copy below can be put back after a test.
const sReadStampCalls kSystemCalls = {getxattr, setxattr, removexattr};
sReadStampCalls g_calls = kSystemCalls;

sReadStampState &State()
{
    return t_pState ? *t_pState : g_ProcessState;
}

// Only ENOTSUP says something about the file system as a whole; other errors, such as a missing
// attribute, leave the flag alone.
void NoteFailure(int error)
{
    if (error == ENOTSUP)
        State().nSupported = 0;
}

// A stream call may fail without setting errno; the fallback keeps such a failure from being
// reported as 0, which means success. Callers clear errno first so that no older error shows
// through.
int ErrorOr(int fallback)
{
    return errno ? errno : fallback;
}

// A device or pipe keeps its node: the bytes go into it.
int PutInPlace(const char *name, const std::string &bytes)
{
    FILE *file = OpenFieldFile(name, "wb");
    if (!file)
        return kFieldFileNotOpened;
    errno = 0;
    int error = 0;
    // The flush brings out errors of buffered bytes here, while errno still belongs to them.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0)
        error = ErrorOr(EIO);
    errno = 0;
    // The file is closed even after a failed write, and the first error is the one kept.
    if (std::fclose(file) != 0 && !error)
        error = ErrorOr(EIO);
    return error;
}

}  // namespace

int PutWholeFieldFile(const char *name, const std::string &bytes)
{
    if (!name || !*name)
        return kFieldFileNotOpened;
    CSaveCommitFile save(ResolvePathNoCase(name));
    struct stat info;
    // When stat fails, usually because there is no file yet, the normal path through a temporary
    // is taken.
    if (stat(save.TargetPath().c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return PutInPlace(name, bytes);
    if (!save.Create())
        return kFieldFileNotOpened;
    errno = 0;
    // Frames follow each other within milliseconds: none waits for the disk.
    if (!save.Write(bytes.data(), bytes.size()) || !save.Commit(false)) {
        // Read before Discard, whose own system calls could change errno.
        const int error = ErrorOr(EIO);
        save.Discard();
        return error;
    }
    return 0;
}

std::string FieldFileHeaderText(const sFieldFileHeader &h)
{
    std::string text = "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 \r\n";
    text += FormatText("#UMXGROFLD_nT %d\r\n", h.nT);
    text += FormatText("#UMXGROFLD_Time %lg\r\n", h.dTime);
    text += FormatText("#UMXGROFLD_Delta %lg\r\n", h.dDelta);
    text += FormatText("#UMXGROFLD_Xmin %lg\r\n", h.dXmin);
    text += FormatText("#UMXGROFLD_Ymin %lg\r\n", h.dYmin);
    text += FormatText("#UMXGROFLD_Accuracy %d\r\n", h.nAccuracy);
    // A null unit prints as empty text, since %s must not be given a null pointer.
    text += FormatText("#UMXGROFLD_LongUnit %s %lg\r\n", h.sLongUnit ? h.sLongUnit : "", h.dLongUnit);
    text += FormatText("#UMXGROFLD_TimeUnit %s %lg\r\n", h.sTimeUnit ? h.sTimeUnit : "", h.dTimeUnit);
    text += FormatText("#UMXGROFLD_nX %d\r\n", h.nX);
    text += FormatText("#UMXGROFLD_nY %d", h.nY);
    return text;
}

double FieldHeaderReal(double value)
{
    // "%lg" of the header lines, written and read in the C locale.
    char text[64];
    // Six significant digits, as %lg prints by default: 1.23456789 becomes "1.23457" and is read
    // back as 1.23457.
    const std::to_chars_result printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    double read = 0;
    std::from_chars(text, printed.ptr, read);
    return read;
}

FILE *OpenFieldFile(const char *name, const char *mode)
{
    return OpenFileRetry(name, mode);
}

bool FormatReadStamp(const char *path, std::string &stamp)
{
    struct stat info;
    if (!path || !*path || stat(path, &info) != 0)
        return false;
    stamp = FormatText("%lld.%09ld", static_cast<long long>(info.st_mtim.tv_sec),
                       static_cast<long>(info.st_mtim.tv_nsec));
    return true;
}

void SetReadStamp(const char *path, bool remove)
{
    if (!path || !*path)
        return;
    if (remove) {
        // ENODATA means there was no stamp to remove, which is the wanted outcome already.
        if (g_calls.remove(path, kStampName) != 0 && errno != ENODATA)
            NoteFailure(errno);
        return;
    }
    std::string stamp;
    if (!FormatReadStamp(path, stamp))
        return;
    // Setting an extended attribute changes the inode's change time, not its modification time, so
    // the stamp still matches once written. Any later write to the file moves the modification
    // time and makes it stale.
    if (g_calls.set(path, kStampName, stamp.data(), stamp.size(), 0) != 0)
        NoteFailure(errno);
}

int IsFileUnread(const char *path)
{
    std::string expected;
    if (!FormatReadStamp(path, expected))
        return 0;
    if (!IsReadStampSupported())
        return 0;
    char buffer[64];
    const ssize_t length = g_calls.get(path, kStampName, buffer, sizeof buffer);
    if (length < 0) {
        NoteFailure(errno);
        return 0;
    }
    // The attribute has no terminating zero, so the length is compared before the bytes.
    return static_cast<size_t>(length) == expected.size() && expected.compare(0, expected.size(), buffer, length) == 0
               ? 1
               : 0;
}

// Scopes nest: each remembers the state it replaced. The given state must outlive the scope, and a
// null one selects the process-wide state.
CReadStampScope::CReadStampScope(sReadStampState *state) : m_pPrevious(t_pState)
{
    t_pState = state;
}

CReadStampScope::~CReadStampScope()
{
    t_pState = m_pPrevious;
}

int IsReadStampSupported()
{
    return State().nSupported.load();
}

int IsFieldWaitAbandoned()
{
    return State().nWaitAbandoned.load();
}

void SetFieldWaitAbandoned(int abandoned)
{
    State().nWaitAbandoned = abandoned;
}

int GetFieldWaitPauseMs()
{
    return g_nPauseMs;
}

int GetFieldWaitMaxPauses()
{
    return g_nMaxPauses;
}

void SetFieldWaitTimingForTest(int pauseMs, int maxPauses)
{
    // Zero or a negative value selects the default: (5, 0) gives 5 ms pauses, at most 500 of them.
    g_nPauseMs = pauseMs > 0 ? pauseMs : kDefaultPauseMs;
    g_nMaxPauses = maxPauses > 0 ? maxPauses : kDefaultMaxPauses;
}

void SetReadStampCallsForTest(const sReadStampCalls *calls)
{
    g_calls = calls ? *calls : kSystemCalls;
}

void ResetReadStampStateForTest()
{
    g_calls = kSystemCalls;
    // Only the process-wide state starts over; a state given to a scope keeps its flags.
    g_ProcessState.nSupported = 1;
    g_ProcessState.nWaitAbandoned = 0;
    g_nPauseMs = kDefaultPauseMs;
    g_nMaxPauses = kDefaultMaxPauses;
}
