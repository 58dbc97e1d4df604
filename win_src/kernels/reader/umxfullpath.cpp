/*
 * Builds the result as a run of "/name" pieces that ".." cuts back, so the path is settled from
 * its text alone, whether or not it exists on disk.
 */
#include "umxfullpath.h"

#include <cstring>
#include <string>
#include <unistd.h>

unsigned long GetFullPathName(const char *name, unsigned long size, char *buffer, char **filePart)
{
    if (!name || !*name)
        return 0;
    std::string text;
    if (name[0] != '/') {
        char folder[4097];
        if (!getcwd(folder, sizeof folder))
            return 0;
        text = std::string(folder) + "/" + name;
    } else {
        text = name;
    }

    std::string result;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(start, end - start);
        if (component == "..") {
            // At the root there is nothing left to cut and ".." has no effect: "/a/../../b"
            // becomes "/b".
            const size_t last = result.rfind('/');
            result.resize(last == std::string::npos ? 0 : last);
        } else if (!component.empty() && component != ".") {
            result += "/" + component;
        }
        start = end + 1;
    }
    if (result.empty())
        result = "/";
    if (text.back() == '/' && result != "/")
        result += "/";

    const unsigned long length = result.size();
    // "/tmp/a" has length 6, so a size of 6 returns 7 and leaves buffer and filePart untouched.
    if (size < length + 1)
        return length + 1;
    std::memcpy(buffer, result.c_str(), length + 1);
    if (filePart) {
        char *slash = std::strrchr(buffer, '/');
        *filePart = (slash && slash[1]) ? slash + 1 : nullptr;
    }
    return length;
}
