// The field-file layout (frames and distributions) and the read-stamp
// handshake with the field viewer: a finished file carries the extended
// attribute "user.umx_read_stamp" equal to its modification time; the viewer
// removes it once it has read the file.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <sys/types.h>

struct sFieldFileHeader
{
    int nT = 0;
    double dTime = 0;
    double dDelta = 0;
    double dXmin = 0;
    double dYmin = 0;
    const char *sLongUnit = "";
    double dLongUnit = 0;
    const char *sTimeUnit = "";
    double dTimeUnit = 0;
    int nX = 0;
    int nY = 0;
    int nAccuracy = 8;  // bytes per value: the kernel writes doubles
};

// The first bytes of every topology file (.tt).
constexpr char kTopologyFileMark[] = "#UMX_TopologyOutputFile";

// Header lines 1 to 11; the last key has no line end (row 0 opens with one).
std::string FieldFileHeaderText(const sFieldFileHeader &header);
// A real of the header (time, step, origin) as its reader gets it back from
// the printed digits.
double FieldHeaderReal(double value);

// Opens a result file, waiting while another program holds it.
FILE *OpenFieldFile(const char *name, const char *mode);

// What PutWholeFieldFile answers when the file could not be made at all.
constexpr int kFieldFileNotOpened = -1;
// Puts the bytes as the whole new content of a result file (a frame, the
// topology, the calculation-time report). They
// go to a temporary beside it that is renamed over it once complete, so a
// write that fails (full disk, file-size limit) leaves no cut-short file
// under the name; a device or pipe under the name is written in place.
// 0, kFieldFileNotOpened, or the error number of the failed write.
int PutWholeFieldFile(const char *name, const std::string &bytes);

// "%lld.%09ld" of the file's modification time; false when stat fails.
bool FormatReadStamp(const char *path, std::string &stamp);
// Stamps the file as unread, or removes the stamp.
void SetReadStamp(const char *path, bool remove);
// 1 when the file exists and its stamp equals its modification time.
int IsFileUnread(const char *path);

// What a run has learned of the handshake: whether the file system keeps
// the stamp, and whether the run gave up waiting for a frame nobody took.
// A run keeps its own, so another window's viewer or disk changes nothing
// of its waits.
struct sReadStampState
{
    std::atomic<int> nSupported{1};
    std::atomic<int> nWaitAbandoned{0};
};
// While one lives, the calling thread's stamps note their failures in, and
// its waits read, the given state instead of the process-wide one.
class CReadStampScope
{
public:
    explicit CReadStampScope(sReadStampState *state);
    ~CReadStampScope();
    CReadStampScope(const CReadStampScope &) = delete;
    CReadStampScope &operator=(const CReadStampScope &) = delete;

private:
    sReadStampState *m_pPrevious;
};

// Cleared by the first ENOTSUP of the attribute calls (of the calling
// thread's state).
int IsReadStampSupported();
// Set after a full wait for a frame that nobody read.
int IsFieldWaitAbandoned();
void SetFieldWaitAbandoned(int abandoned);

// The synchronisation wait: pauses of 50 ms, at most 500 for one frame.
int GetFieldWaitPauseMs();
int GetFieldWaitMaxPauses();
// The three attribute calls of the stamp, replaceable by tests (for example
// to answer ENOTSUP); a null argument gives the system's calls back.
struct sReadStampCalls
{
    ssize_t (*get)(const char *path, const char *name, void *value, size_t size);
    int (*set)(const char *path, const char *name, const void *value, size_t size, int flags);
    int (*remove)(const char *path, const char *name);
};
void SetReadStampCallsForTest(const sReadStampCalls *calls);

// Tests shorten the wait and start the process-wide flags over.
void SetFieldWaitTimingForTest(int pauseMs, int maxPauses);
void ResetReadStampStateForTest();
