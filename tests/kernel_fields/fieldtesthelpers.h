// Helpers of the field-file tests: the extended-attribute probe of the
// temporary folder, a field file split into header lines and raw rows, and
// the read stamp of a file next to its modification time.
#pragma once

#include "runtesthelpers.h"
#include "umxfieldfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace fieldtest {

using runtest::ReadBytes;
using runtest::WaveguideTask;
using gridtest::TempFolder;

// True when files in the temporary folder take user attributes.
inline bool TempFolderHasUserAttributes()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "umxxattr.XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    const bool ok = fsetxattr(fd, "user.umx_probe", "1", 1, 0) == 0;
    close(fd);
    std::remove(pattern.c_str());
    return ok;
}

#define UMX_SKIP_WITHOUT_XATTR()                                                                                    \
    do {                                                                                                              \
        if (!fieldtest::TempFolderHasUserAttributes())                                                                \
            GTEST_SKIP() << "the file system of the temporary folder has no user extended attributes";               \
    } while (0)

inline std::string Folder(const std::string &task)
{
    return task.substr(0, task.rfind('/'));
}

struct FieldFile
{
    std::vector<std::string> header;  // 11 lines without their line ends
    std::vector<std::vector<double>> rows;
    bool wellFormed = false;
};

// Splits a raw field file of nX columns; wellFormed only when every byte is
// where the layout puts it.
inline FieldFile ParseRawFieldFile(const std::string &bytes, int nX, int nY)
{
    FieldFile file;
    size_t at = 0;
    for (int line = 0; line < 11; ++line) {
        const size_t end = line < 10 ? bytes.find("\r\n", at) : at;
        if (end == std::string::npos)
            return file;
        if (line < 10) {
            file.header.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
    }
    // The last key runs up to the line end that opens row 0.
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos)
        return file;
    file.header.push_back(bytes.substr(at, end - at));
    at = end;
    for (int j = 0; j < nY; ++j) {
        if (bytes.compare(at, 2, "\r\n") != 0)
            return file;
        at += 2;
        std::vector<double> row(nX);
        if (at + 8 * static_cast<size_t>(nX) > bytes.size())
            return file;
        std::memcpy(row.data(), bytes.data() + at, 8 * static_cast<size_t>(nX));
        at += 8 * static_cast<size_t>(nX);
        file.rows.push_back(row);
    }
    file.wellFormed = at == bytes.size();
    return file;
}

inline std::string ModificationStamp(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return "";
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(info.st_mtim.tv_sec),
                  static_cast<long>(info.st_mtim.tv_nsec));
    return text;
}

inline std::string ReadStampOf(const std::string &path)
{
    char buffer[128];
    const ssize_t length = getxattr(path.c_str(), "user.umx_read_stamp", buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// Starts every test with the process-wide handshake state of a new program.
class HandshakeReset
{
public:
    HandshakeReset() { ResetReadStampStateForTest(); }
    ~HandshakeReset() { ResetReadStampStateForTest(); }
};

}  // namespace fieldtest
