/*
 * Opens a data file just long enough to look at its first bytes, to explain why it cannot be read
 * or to test how it begins.
 */
#include "fileproblem.h"

#include "filenocase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Opened without waiting on a FIFO; null (errno set) for what is no regular
// file.
FILE *OpenToLook(const char *path, bool &notRegular)
{
    notRegular = false;
    if (!path || !path[0]) {
        // No open is tried for a missing name, so errno is set here for the caller's strerror.
        errno = ENOENT;
        return nullptr;
    }
    return OpenInputFileNoCase(path, "rb", &notRegular);
}

}  // namespace

FileProblem UnreadableFileProblem(const char *path)
{
    FileProblem problem;
    bool notRegular = false;
    FILE *file = OpenToLook(path, notRegular);
    if (!file) {
        problem.What = notRegular ? "not a regular file" : std::strerror(errno);
        problem.NotRegular = notRegular;
        return problem;
    }
    if (std::fgetc(file) == EOF)
        problem.What = "the file is empty";
    std::fclose(file);
    return problem;
}

bool FileBeginsWith(const char *path, const char *bytes)
{
    bool notRegular = false;
    FILE *file = OpenToLook(path, notRegular);
    if (!file)
        return false;
    const size_t length = std::strlen(bytes);
    std::string head(length, '\0');
    // A file shorter than the wanted bytes gives a short count and fails before the comparison. An
    // empty string matches any file that opens.
    const bool same = std::fread(&head[0], 1, length, file) == length && head == bytes;
    std::fclose(file);
    return same;
}
