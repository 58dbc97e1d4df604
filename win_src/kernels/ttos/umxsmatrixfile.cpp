/*
 * Writes, reads and merges the binary S-matrix file. A block is written through the calling
 * thread's frequency table: set the count, the frequencies and the current index, then write index
 * 0, which creates the file, and the others in rising order. A merge locks the folder, reads the
 * old file into an SmtFileData, changes or unites it in memory and passes it to WriteWholeFile,
 * which fills a temporary file and commits it over the target. The table, record count and write
 * error are thread-local, and a merge overwrites what its thread had put in the table.
 */
#include "umxsmatrixfile.h"

#include "filenocase.h"
#include "savecommitfile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the .s layout is written as host bytes");

namespace {

const char kProgramId[] = "ULMIX-QZH V 2.00";
const char kDescription[] = "ULMIX_calc guild. ULMIX Qz-H Planar Analyzer. 2000";
const char kViewerName[] = "Ulmix Output Signal Viewer";
// Stored as three characters and a NUL. ReadFile refuses a lower number and accepts a higher one.
const int kVersion = 102;
// The temporary names must fit the writer's 1,000-byte name buffers.
const size_t kMaxNameLength = 990;

struct SmtTable
{
    int nCount = 1;
    // May hold any value, because SetSmtCurrentIndex does not check it; code that indexes dFreq
    // with it tests the range first.
    int nCurrent = 0;
    double dFreq[100] = {};
    SmtUnitTable units;
};

// Each thread writes through a table of its own: runs of several windows
// write their S-matrix files at the same time.
thread_local SmtTable g_Table;
// WriteHeader sets it at index 0 and the later blocks use it to find the index record, so one
// thread must write all blocks of a file before it starts another.
thread_local int g_nRecords = 7;  // R of the file being written
// The error number of the write that failed the thread's last merge; 0 when
// it did not fail, or failed for another reason.
thread_local int g_nWriteError = 0;

int WriteBytes(FILE *file, const void *data, size_t size)
{
    return std::fwrite(data, 1, size, file) == size ? 0 : -1;
}

int ReadBytes(FILE *file, void *data, size_t size)
{
    return std::fread(data, 1, size, file) == size ? 0 : -1;
}

int WriteInt16(FILE *file, int value)
{
    const int16_t v = static_cast<int16_t>(value);
    return WriteBytes(file, &v, 2);
}

int WriteCrLf(FILE *file)
{
    return WriteBytes(file, "\r\n", 2);
}

int ReadInt16(FILE *file, int &value)
{
    int16_t v = 0;
    if (ReadBytes(file, &v, 2))
        return -1;
    value = v;
    return 0;
}

// A record is a 16-bit length, that many bytes and CR LF, so a 16-byte record is passed by reading
// 2 bytes and seeking over 18. A seek beyond the end succeeds, so a file cut short shows up only
// at the next read.
int SkipRecord(FILE *file)
{
    int length = 0;
    if (ReadInt16(file, length) || length < 0)
        return -1;
    return std::fseek(file, length + 2L, SEEK_CUR) == 0 ? 0 : -1;
}

int WriteRecord(FILE *file, const void *data, size_t length)
{
    // The length field is a signed 16-bit number: 32,768 would read back as negative, which the
    // readers refuse.
    if (length > 32767)
        return -1;
    if (WriteInt16(file, static_cast<int>(length)) || WriteBytes(file, data, length) || WriteCrLf(file))
        return -1;
    return 0;
}

// c is one less than the number of headers, so the array must hold c + 1 entries. The records are
// two identifications, one group record, 2c + 2 texts and two indexes, together 2c + 7, which is 9
// for c = 1.
int WriteHeader(FILE *file, const SmtHeaderRecord *headers, int c, int frequencyCount)
{
    char version[4];
    std::snprintf(version, sizeof version, "%3d", kVersion);
    if (WriteBytes(file, "SMT", 4) || WriteBytes(file, version, 4) || WriteCrLf(file))
        return -1;
    g_nRecords = 2 * c + 7;
    if (WriteInt16(file, g_nRecords) || WriteCrLf(file))
        return -1;
    if (WriteRecord(file, kProgramId, 16) || WriteRecord(file, kDescription, 50))
        return -1;
    // The count c takes 2 bytes and each of the c + 1 headers three doubles: 2 + 24(c + 1) = 24c +
    // 26.
    std::vector<char> groups(24 * c + 26);
    const int16_t count = static_cast<int16_t>(c);
    std::memcpy(groups.data(), &count, 2);
    for (int k = 0; k <= c; ++k)
        std::memcpy(groups.data() + 2 + 24 * k, headers[k].d, 24);
    if (WriteRecord(file, groups.data(), groups.size()))
        return -1;
    for (int k = 0; k <= c; ++k) {
        if (WriteRecord(file, headers[k].sFirst.data(), headers[k].sFirst.size())
            || WriteRecord(file, headers[k].sSecond.data(), headers[k].sSecond.size()))
            return -1;
    }
    // Room for every frequency is reserved now, since the blocks follow the index and it cannot
    // grow later. After the 2-byte count an entry takes 12 bytes, a frequency and a 32-bit offset,
    // so three frequencies need 38 bytes.
    std::vector<char> index(12 * frequencyCount + 2, 0);
    const int16_t filled = static_cast<int16_t>(frequencyCount);
    std::memcpy(index.data(), &filled, 2);
    if (WriteRecord(file, index.data(), index.size()))
        return -1;
    // The second index has the same size but a count of 0; neither WriteSMatrixFile nor ReadFile
    // uses its entries.
    std::memset(index.data(), 0, 2);
    return WriteRecord(file, index.data(), index.size());
}

// Whether the path names an existing file with something in it.
bool IsNonEmptyFile(const char *fileName)
{
    FILE *file = OpenFileNoCase(fileName, "rb");
    if (!file)
        return false;
    const bool nonEmpty = std::fgetc(file) != EOF;
    std::fclose(file);
    return nonEmpty;
}

// The path a rename must replace: the name as written, or the entry the
// case-insensitive open found for it.
std::string ExistingPath(const char *fileName)
{
    // lstat does not follow links, so a link whose target is missing still counts as an existing
    // name.
    struct stat info;
    if (lstat(fileName, &info) == 0)
        return fileName;
    FILE *file = OpenFileNoCase(fileName, "rb");
    if (!file)
        return fileName;
    // The link of the open descriptor gives the path in its real spelling. readlink adds no NUL,
    // so only its length marks the end.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(file));
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    std::fclose(file);
    if (length <= 0)
        return fileName;
    return std::string(target, static_cast<size_t>(length));
}

// An exclusive advisory lock for one whole read-merge-write of an S-matrix
// file: two kernels merging columns into one file must not both read the
// old file and then each drop the other's column. The merge renames a new
// file over the old one, so the lock is held on the folder, which stays
// the same inode: merges into the files of one folder take turns.
class CSmtMergeLock
{
public:
    explicit CSmtMergeLock(const std::string &path);
    ~CSmtMergeLock();
    CSmtMergeLock(const CSmtMergeLock &) = delete;
    CSmtMergeLock &operator=(const CSmtMergeLock &) = delete;

    // 0 locked; -1 no lock (no folder, waited too long); -2 the name is
    // there but not a regular file.
    int Result() const { return m_nResult; }

private:
    // The open folder, or -1 while no lock is held, so the destructor closes it only after
    // success.
    int m_nFd = -1;
    int m_nResult = -1;
};

// A merge takes milliseconds; a lock held this long belongs to a program
// that hangs.
const int kMergeLockWaitMs = 120000;

CSmtMergeLock::CSmtMergeLock(const std::string &path)
{
    // A FIFO or device under the name would hang the reader or be renamed
    // over.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        m_nResult = -2;
        return;
    }
    const size_t slash = path.find_last_of('/');
    // "a.s" gives ".", "/a.s" gives "/" and "/d/a.s" gives "/d".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // A flock belongs to the open file description. As each lock object opens the folder anew,
    // threads of one process shut each other out too. O_CLOEXEC keeps a program started meanwhile
    // from inheriting the descriptor and holding the lock longer.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kMergeLockWaitMs);
    int locked;
    // flock has no timeout, so the lock is polled until the deadline. An error other than a busy
    // lock or an interrupting signal ends the wait at once.
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR)
           && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (locked != 0) {
        close(fd);
        return;
    }
    m_nFd = fd;
    m_nResult = 0;
}

CSmtMergeLock::~CSmtMergeLock()
{
    if (m_nFd >= 0)
        close(m_nFd);
}

SmtHeaderRecord DefaultHeader(const char *fileName)
{
    SmtHeaderRecord header;
    header.sFirst = kViewerName;
    header.sSecond = fileName;
    return header;
}

// Writes every frequency of the data to a fresh file beside the target and
// renames it over the target, so a failed write leaves the old file whole.
int WriteWholeFile(const char *fileName, const SmtFileData &data)
{
    const int count = data.FrequencyCount();
    if (count < 1 || count > kSmtMaxFrequencies || data.headers.empty() || data.headers.size() > 3)
        return -1;
    // The name is resolved first, so the commit replaces a file spelled in another case instead of
    // leaving a second one beside it.
    CSaveCommitFile save(ExistingPath(fileName));
    errno = 0;
    if (!save.Create()) {
        g_nWriteError = errno;
        return -1;
    }
    if (SetSmtFrequencyCount(count))
        return -1;
    for (int k = 0; k < count; ++k)
        SetSmtFrequency(k, data.frequencies.dFreq[k]);
    int result = 0;
    errno = 0;
    // Index 0 creates the temporary file with its header and the others append to it. Afterwards
    // the thread's table still holds this file's count and frequencies.
    for (int k = 0; k < count && result == 0; ++k) {
        SetSmtCurrentIndex(k);
        result = WriteSMatrixFile(data.matrices[k].data(), data.layouts[k], save.TempPath().c_str(),
                                  data.headers.data(), data.HeaderCount());
    }
    if (result == 0) {
        errno = 0;
        if (!save.Commit())
            result = -1;
    }
    // errno was cleared before each stage, so an older error is not reported as the cause; it
    // stays 0 if the failure set none.
    if (result != 0)
        g_nWriteError = errno;
    return result;
}

// One frequency of n ports of one mode, every element not yet computed
// except column j - 1.
void MakeOneColumn(SmtFileData &data, int column, const char *fileName, const SmtComplex *values, int n,
                   double frequency)
{
    data = SmtFileData();
    data.headers.push_back(DefaultHeader(fileName));
    const double ghz = GetSmtUnitTable().dMultiplier[3];
    // The trip to GHz and back can change the last bits, which is why MergeColumn compares
    // frequencies with a tolerance.
    data.frequencies.dFreq.push_back((frequency * 1e-9) * ghz);
    SmtPortLayout layout;
    layout.n[0] = static_cast<short>(n);
    for (int p = 1; p <= n; ++p)
        layout.n[p] = 1;
    layout.n[21] = static_cast<short>(n);
    data.layouts.push_back(layout);
    std::vector<SmtComplex> matrix(static_cast<size_t>(n) * n, SmtComplex{kSmtNotComputed, kSmtNotComputed});
    // Rows come first: with n = 2 and column 2 the values land in elements 1 and 3.
    for (int i = 0; i < n; ++i)
        matrix[static_cast<size_t>(i) * n + column - 1] = values[i];
    data.matrices.push_back(std::move(matrix));
}

// The offset points at the block's own copy of the frequency, 8 bytes that are skipped. Then come
// the port count, the modes of each port, the dimension, CR LF, the matrix and CR LF: 84 bytes in
// all for two ports and dimension 2.
int ReadBlock(FILE *file, long offset, SmtPortLayout &layout, std::vector<SmtComplex> &matrix)
{
    if (offset < 0 || std::fseek(file, offset + 8, SEEK_SET) != 0)
        return -1;
    int n = 0;
    if (ReadInt16(file, n) || n < 1 || n > kSmtMaxPorts)
        return -1;
    layout = SmtPortLayout();
    layout.n[0] = static_cast<short>(n);
    for (int p = 1; p <= n; ++p) {
        int modes = 0;
        if (ReadInt16(file, modes))
            return -1;
        layout.n[p] = static_cast<short>(modes);
    }
    int m = 0;
    if (ReadInt16(file, m) || m < 1 || m > kSmtMaxModes)
        return -1;
    layout.n[21] = static_cast<short>(m);
    char crlf[2];
    if (ReadBytes(file, crlf, 2))
        return -1;
    try {
        matrix.assign(static_cast<size_t>(m) * m, SmtComplex());
    } catch (const std::bad_alloc &) {
        return -1;
    }
    if (ReadBytes(file, matrix.data(), matrix.size() * sizeof(SmtComplex)) || ReadBytes(file, crlf, 2))
        return -1;
    return 0;
}

// Gives -2 while the magic or version does not fit, -1 for a broken structure after that, and -3
// when the frequency arrays cannot be reserved. It fills data as it goes, and ReadSMatrixFile
// empties it again on failure.
int ReadFile(FILE *file, SmtFileData &data)
{
    char magic[4];
    // The comparison takes in the NUL after the three letters.
    if (ReadBytes(file, magic, 4) || std::memcmp(magic, "SMT", 4) != 0)
        return -2;
    char version[5] = {};
    if (ReadBytes(file, version, 4) || std::atoi(version) < kVersion)
        return -2;
    char crlf[2];
    int records = 0;
    if (ReadBytes(file, crlf, 2) || ReadInt16(file, records) || ReadBytes(file, crlf, 2))
        return -1;
    if (SkipRecord(file) || SkipRecord(file))
        return -1;
    int length = 0, c = 0;
    if (ReadInt16(file, length) || ReadInt16(file, c) || c < 0 || c > 2 || length != 24 * c + 26)
        return -1;
    data.headers.assign(c + 1, SmtHeaderRecord());
    for (SmtHeaderRecord &header : data.headers) {
        if (ReadBytes(file, header.d, 24))
            return -1;
    }
    if (ReadBytes(file, crlf, 2))
        return -1;
    char text[kSmtMaxTextLength + 1];
    for (int k = 0; k < 2 * c + 2; ++k) {
        if (ReadInt16(file, length) || length < 0 || length > kSmtMaxTextLength || ReadBytes(file, text, length)
            || ReadBytes(file, crlf, 2))
            return -1;
        // The texts come in pairs: records 0 and 1 belong to header 0, records 2 and 3 to header
        // 1.
        std::string &target = k % 2 == 0 ? data.headers[k / 2].sFirst : data.headers[k / 2].sSecond;
        target.assign(text, static_cast<size_t>(length));
    }
    int filled = 0;
    // The 16-bit length must cover all filled entries, which holds filled to 2,730 at most and so
    // bounds the reserves below.
    if (ReadInt16(file, length) || ReadInt16(file, filled) || filled < 0 || 12L * filled + 2 > length)
        return -1;
    // An index with entries still unfilled belongs to a write that broke off.
    if (12L * filled + 2 < length)
        data.bComplete = false;
    try {
        data.frequencies.dFreq.reserve(filled);
        data.layouts.reserve(filled);
        data.matrices.reserve(filled);
    } catch (const std::bad_alloc &) {
        return -3;
    }
    for (int k = 0; k < filled; ++k) {
        double frequency = 0;
        int32_t offset = 0;
        if (ReadBytes(file, &frequency, 8) || ReadBytes(file, &offset, 4)) {
            // With no first block there is nothing to show, so this is an error. A later failure
            // keeps the blocks already read and only marks the data incomplete.
            if (k == 0)
                return -1;
            data.bComplete = false;
            break;
        }
        // ReadBlock moves the file position, so the place of the next index entry is kept here and
        // restored after the block.
        const long indexPosition = std::ftell(file);
        SmtPortLayout layout;
        std::vector<SmtComplex> matrix;
        if (indexPosition < 0 || ReadBlock(file, offset, layout, matrix)) {
            if (k == 0)
                return -1;
            data.bComplete = false;
            break;
        }
        data.frequencies.dFreq.push_back(frequency);
        data.layouts.push_back(layout);
        data.matrices.push_back(std::move(matrix));
        if (std::fseek(file, indexPosition, SEEK_SET) != 0) {
            data.bComplete = false;
            break;
        }
    }
    return 0;
}

}  // namespace

int SetSmtFrequencyCount(int count)
{
    if (count < 1 || count > 100)
        return -1;
    g_Table.nCount = count;
    return 0;
}

int GetSmtFrequencyCount()
{
    return g_Table.nCount;
}

// Takes any index; WriteSMatrixFile refuses one outside 0 to count - 1.
void SetSmtCurrentIndex(int index)
{
    g_Table.nCurrent = index;
}

int GetSmtCurrentIndex()
{
    return g_Table.nCurrent;
}

void SetSmtFrequency(int index, double frequency)
{
    if (index >= 0 && index < 100)
        g_Table.dFreq[index] = frequency;
}

double GetSmtCurrentFrequency()
{
    return g_Table.nCurrent >= 0 && g_Table.nCurrent < 100 ? g_Table.dFreq[g_Table.nCurrent] : 0;
}

// Start and step are in the table's unit and the results in Hz: in GHz, start 2, step 0.5 and
// count 3 give 2e9, 2.5e9 and 3e9. Multiplying by k keeps rounding errors from adding up.
void FillSmtFrequencies(double start, double step)
{
    const double multiplier = g_Table.units.dMultiplier[g_Table.units.nUnit];
    for (int k = 0; k < g_Table.nCount; ++k)
        g_Table.dFreq[k] = (start + k * step) * multiplier;
}

const SmtUnitTable &GetSmtUnitTable()
{
    return g_Table.units;
}

// Fills the index entry first and then appends the block it points to. If the write breaks off
// between them, ReadBlock fails on that entry and the reader does not take the block as data.
// headers must hold headerCount + 1 entries.
int WriteSMatrixFile(const SmtComplex *matrix, const SmtPortLayout &layout, const char *fileName,
                     const SmtHeaderRecord *headers, int headerCount)
{
    const int index = g_Table.nCurrent;
    const int n = layout.n[0], m = layout.n[21];
    if (!matrix || !fileName || !headers || headerCount < 0 || headerCount > 2 || index < 0
        || index >= g_Table.nCount || n < 1 || n > kSmtMaxPorts || m < 1 || m > kSmtMaxModes)
        return -1;
    // Index 0 empties an existing file; a later index needs the file to be there already.
    FILE *file = OpenFileNoCase(fileName, index == 0 ? "wb+" : "rb+");
    if (!file)
        return -1;
    // From here every failure is one of the file's writes, seeks or close.
    errno = 0;
    int result = 0;
    if (index == 0)
        result = WriteHeader(file, headers, headerCount, g_Table.nCount);
    const double frequency = g_Table.dFreq[index];
    long end = -1;
    if (result == 0 && std::fseek(file, 0, SEEK_END) == 0)
        end = std::ftell(file);
    // The index stores offsets as signed 32-bit numbers, so no block may start beyond
    // 2,147,483,647.
    if (end < 0 || end > INT32_MAX) {
        result = -1;
    } else if (result == 0) {
        const int32_t offset = static_cast<int32_t>(end);
        // The fixed part is 14 bytes: magic 4, version 4, CR LF, record count 2, CR LF. Skipping
        // all records but two stops at the first index record, after five records when the count
        // is 7.
        if (std::fseek(file, 14, SEEK_SET) != 0)
            result = -1;
        for (int k = 0; k < g_nRecords - 2 && result == 0; ++k)
            result = SkipRecord(file);
        // Steps over the record's length and stores index + 1 as the filled count. Blocks written
        // out of order would make this count wrong for the reader.
        if (result == 0 && (std::fseek(file, 2, SEEK_CUR) != 0 || WriteInt16(file, index + 1)))
            result = -1;
        // Entry 2 starts 24 bytes behind the count. The final seek returns to the end, where the
        // offset just stored points.
        if (result == 0
            && (std::fseek(file, 12L * index, SEEK_CUR) != 0 || WriteBytes(file, &frequency, 8)
                || WriteBytes(file, &offset, 4) || std::fseek(file, 0, SEEK_END) != 0))
            result = -1;
    }
    if (result == 0) {
        if (WriteBytes(file, &frequency, 8) || WriteInt16(file, n))
            result = -1;
        for (int p = 1; p <= n && result == 0; ++p)
            result = WriteInt16(file, layout.n[p]);
        if (result == 0
            && (WriteInt16(file, m) || WriteCrLf(file)
                || WriteBytes(file, matrix, sizeof(SmtComplex) * static_cast<size_t>(m) * m) || WriteCrLf(file)))
            result = -1;
    }
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failed
    // close.
    if (std::fclose(file) != 0)
        result = -1;
    return result;
}

int ReadSMatrixFile(const char *fileName, SmtFileData &data)
{
    data = SmtFileData();
    if (!fileName)
        return -2;
    FILE *file = OpenInputFileNoCase(fileName, "rb", nullptr);
    if (!file)
        return -2;
    const int result = ReadFile(file, data);
    std::fclose(file);
    if (result != 0) {
        data = SmtFileData();
        return result;
    }
    data.frequencies.units = g_Table.units;
    return 0;
}

// Returns 0 for a match. The three numbers are compared, exactly, only when each side has a single
// header; with more headers the equal count is enough, and the texts are not compared.
int HeadersMatch(const std::vector<SmtHeaderRecord> &a, const std::vector<SmtHeaderRecord> &b)
{
    if (a.empty() || a.size() != b.size())
        return -1;
    if (a.size() == 1) {
        for (int k = 0; k < 3; ++k) {
            if (a[0].d[k] != b[0].d[k])
                return -1;
        }
    }
    return 0;
}

// Blocks at frequency 0 are dropped, and equal means equal to the last bit. From A with 1 and 2
// GHz and B with 2 and 3 GHz come 1 from A and 2 and 3 from B.
int UniteFrequencies(const SmtFileData &a, const SmtFileData &b, SmtFileData &united)
{
    struct Entry
    {
        double frequency;
        const SmtPortLayout *layout;
        const std::vector<SmtComplex> *matrix;
    };
    // The entries only point into a and b, so sorting moves no matrices. The result is built apart
    // and moved at the end, which lets united be the same object as a or b.
    std::vector<Entry> entries;
    for (int k = 0; k < a.FrequencyCount(); ++k) {
        const double f = a.frequencies.dFreq[k];
        if (f == 0 || std::find(b.frequencies.dFreq.begin(), b.frequencies.dFreq.end(), f) != b.frequencies.dFreq.end())
            continue;
        entries.push_back({f, &a.layouts[k], &a.matrices[k]});
    }
    for (int k = 0; k < b.FrequencyCount(); ++k) {
        if (b.frequencies.dFreq[k] != 0)
            entries.push_back({b.frequencies.dFreq[k], &b.layouts[k], &b.matrices[k]});
    }
    if (entries.size() > static_cast<size_t>(kSmtMaxFrequencies))
        return -1;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &x, const Entry &y) { return x.frequency < y.frequency; });
    SmtFileData result;
    result.headers = a.headers;
    result.frequencies.units = a.frequencies.units;
    for (const Entry &entry : entries) {
        result.frequencies.dFreq.push_back(entry.frequency);
        result.layouts.push_back(*entry.layout);
        result.matrices.push_back(*entry.matrix);
    }
    united = std::move(result);
    return 0;
}

namespace {

int MergeData(const char *fileNameA, const SmtFileData &a, const SmtFileData &b)
{
    if (!a.bComplete)
        return -1;
    if (HeadersMatch(a.headers, b.headers))
        return -1;
    SmtFileData united;
    if (UniteFrequencies(a, b, united))
        return -1;
    if (united.FrequencyCount() == 0)
        return -1;
    return WriteWholeFile(fileNameA, united);
}

}  // namespace

int MergeSMatrixFiles(const char *fileNameA, const char *fileNameB)
{
    g_nWriteError = 0;
    if (!fileNameA || std::strlen(fileNameA) > kMaxNameLength)
        return -1;
    // Taken before the first read and held until return, so no other merge can change A between
    // reading and renaming. B's folder is not locked separately.
    CSmtMergeLock lock(ExistingPath(fileNameA));
    if (lock.Result() != 0)
        return lock.Result();
    SmtFileData a, b;
    int result = ReadSMatrixFile(fileNameA, a);
    if (result)
        return result;
    result = ReadSMatrixFile(fileNameB, b);
    if (result)
        return result;
    if (!b.bComplete)
        return -1;
    return MergeData(fileNameA, a, b);
}

namespace {

// onlyNotComputed: an element another run has computed keeps its value.
int MergeColumn(int column, const char *fileName, const SmtComplex *values, int n, double frequency,
                bool onlyNotComputed)
{
    // Cleared first, so GetSmtWriteError cannot report an earlier merge's failure.
    g_nWriteError = 0;
    if (n < 1 || n > kSmtMaxPorts || column < 1 || column > n || !values || !fileName)
        return -1;
    // Written as a negation so that a NaN frequency is refused too.
    if (std::strlen(fileName) > kMaxNameLength || !(frequency > 0))
        return -1;
    CSmtMergeLock lock(ExistingPath(fileName));
    if (lock.Result() != 0)
        return lock.Result();
    SmtFileData data;
    if (ReadSMatrixFile(fileName, data) != 0) {
        // A file that has content but cannot be read is left alone; a missing or empty one is
        // replaced by a new file with this column.
        if (IsNonEmptyFile(fileName))
            return -2;
        SmtFileData fresh;
        MakeOneColumn(fresh, column, fileName, values, n, frequency);
        return WriteWholeFile(fileName, fresh);
    }
    // Rewriting a file that was read only in part would drop its later blocks.
    if (!data.bComplete)
        return -1;
    bool matched = false;
    for (int k = 0; k < data.FrequencyCount(); ++k) {
        // The tolerance is relative: at 1e9 Hz it accepts a difference below 1e-6 Hz.
        if (!(std::fabs((data.frequencies.dFreq[k] - frequency) / frequency) < 1e-15))
            continue;
        // The block must have the same ports with one mode each, but its dimension may exceed n,
        // so the row step below is m and not n. A refusal here leaves the file untouched, since
        // only memory has changed so far.
        const SmtPortLayout &layout = data.layouts[k];
        const int m = layout.Dimension();
        if (layout.Ports() != n || m < n)
            return -1;
        for (int p = 1; p <= n; ++p) {
            if (layout.n[p] != 1)
                return -1;
        }
        for (int i = 0; i < n; ++i) {
            SmtComplex &element = data.matrices[k][static_cast<size_t>(i) * m + column - 1];
            if (!onlyNotComputed || (element.re == kSmtNotComputed && element.im == kSmtNotComputed))
                element = values[i];
        }
        matched = true;
    }
    if (matched)
        return WriteWholeFile(fileName, data);
    SmtFileData fresh;
    MakeOneColumn(fresh, column, fileName, values, n, frequency);
    // The fresh data has one header with three zeros, so HeadersMatch lets a new frequency only
    // into a file whose header is the same in this respect.
    return MergeData(fileName, data, fresh);
}

}  // namespace

int MergeSMatrixColumn(int column, const char *fileName, const SmtComplex *values, int n, double frequency)
{
    return MergeColumn(column, fileName, values, n, frequency, false);
}

int FillSMatrixColumn(int column, const char *fileName, const SmtComplex *values, int n, double frequency)
{
    return MergeColumn(column, fileName, values, n, frequency, true);
}

int GetSmtWriteError()
{
    return g_nWriteError;
}
