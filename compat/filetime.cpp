/*
 * Gives out file modification times through handles that keep no file open. CreateFile reads the
 * time once into a heap record and returns the record's address as the handle, so a later change
 * to the file is seen only through a new handle. A set guarded by a mutex holds the live records;
 * GetFileTime and CloseHandle consult it before they treat a handle as a record.
 */
#include "filetime.h"

#include <mutex>
#include <set>
#include <sys/stat.h>

namespace {

constexpr long long kTicksPerSecond = 10000000;
constexpr long long kEpochDifference = 116444736000000000;  // 1601 to 1970 in ticks

struct FileTimeRecord
{
    FILETIME lastWrite;
    BOOL found;
};

// Handles from CreateFile not yet closed. Other handles share the same type,
// so only these may be freed or read as records.
std::mutex handlesMutex;
std::set<HANDLE> &openHandles()
{
    static std::set<HANDLE> handles;
    return handles;
}

const FileTimeRecord *findRecord(HANDLE h)
{
    std::lock_guard<std::mutex> lock(handlesMutex);
    return openHandles().count(h) ? static_cast<const FileTimeRecord *>(h) : nullptr;
}

FILETIME unixTimeToFileTime(long long seconds)
{
    // Second 0 gives 116444736000000000 ticks, and each further second adds 10000000; the sum is
    // then split into a low and a high 32-bit half.
    const unsigned long long ticks = static_cast<unsigned long long>(seconds * kTicksPerSecond + kEpochDifference);
    return FILETIME{static_cast<uint32_t>(ticks & 0xFFFFFFFFu), static_cast<uint32_t>(ticks >> 32)};
}

}  // namespace

HANDLE CreateFile(LPCSTR lpFileName, DWORD, DWORD, LPVOID, DWORD, DWORD, HANDLE)
{
    auto *record = new FileTimeRecord{{0, 0}, FALSE};
    struct stat st;
    if (lpFileName && stat(lpFileName, &st) == 0) {
        record->lastWrite = unixTimeToFileTime(static_cast<long long>(st.st_mtime));
        record->found = TRUE;
    }
    std::lock_guard<std::mutex> lock(handlesMutex);
    openHandles().insert(record);
    return record;
}

BOOL GetFileTime(HANDLE hFile, FILETIME *lpCreationTime, FILETIME *lpLastAccessTime, FILETIME *lpLastWriteTime)
{
    const FileTimeRecord *record = findRecord(hFile);
    if (!record)
        return FALSE;
    // For a missing file the outputs receive zeros along with the FALSE answer; for an unknown
    // handle they are left untouched.
    for (FILETIME *out : {lpCreationTime, lpLastAccessTime, lpLastWriteTime})
        if (out)
            *out = record->lastWrite;
    return record->found;
}

long CompareFileTime(const FILETIME *lpFileTime1, const FILETIME *lpFileTime2)
{
    if (!lpFileTime1 || !lpFileTime2)
        return 0;
    const auto value = [](const FILETIME *t) {
        // Widened before the shift, as the high half alone has only 32 bits.
        return (static_cast<unsigned long long>(t->dwHighDateTime) << 32) | t->dwLowDateTime;
    };
    const unsigned long long a = value(lpFileTime1);
    const unsigned long long b = value(lpFileTime2);
    return a < b ? -1 : (a > b ? 1 : 0);
}

BOOL CloseHandle(HANDLE hObject)
{
    if (!hObject)
        return TRUE;
    bool owned = false;
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        // Erasing under the lock settles who frees the record: of two calls with the same handle,
        // only one finds it.
        owned = openHandles().erase(hObject) != 0;
    }
    if (owned)
        delete static_cast<FileTimeRecord *>(hObject);
    return TRUE;
}
