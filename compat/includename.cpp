/*
 * Checks and extracts the file names of #include lines.
 */
#include "includename.h"

bool IsIncludeNameInsideFolder(const std::string &name)
{
    if (name.find(':') != std::string::npos)
        return false;
    size_t dots = 0;
    size_t others = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        // A '/' supplied past the end closes the last component, so "a/.." is refused too.
        const char c = i < name.size() ? name[i] : '/';
        if (c == '/' || c == '\\') {
            // ".. " is refused, while "." and "..a" pass.
            if (dots >= 2 && others == 0)
                return false;
            dots = others = 0;
        } else if (c == '.') {
            ++dots;
        } else if (c != ' ' && c != '\t') {
            ++others;
        }
    }
    return true;
}

std::string IncludeFileName(const std::string &afterKeyword)
{
    size_t start = 0;
    while (start < afterKeyword.size() && (afterKeyword[start] == ' ' || afterKeyword[start] == '\t'))
        ++start;
    return afterKeyword.substr(start);
}
