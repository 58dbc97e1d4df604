/*
 * Turns printf-style formats into std::string texts and keeps such texts as the message of an
 * error record. Both FormatText overloads only unpack their arguments for FormatTextV, which first
 * passes the format through RewriteI64Format. The record pairs a flag with its message, and its
 * setters change the two together.
 */
#include "umxliberror.h"

#include <cstdio>
#include <cstring>

namespace {
const char kNoError[] = "Error:no";
}

std::string RewriteI64Format(const char *format)
{
    if (!format)
        return std::string();
    std::string out(format);
    if (out.find("I64") == std::string::npos)
        return out;
    static const char kSpecChars[] = "-+ #0123456789.*";
    size_t pos = 0;
    // From a '%' the scan steps over flags, width and precision and looks at what follows, so
    // "%-8I64d" becomes "%-8lld". In "%%" the second sign stands where the conversion would, and
    // pos moves past both, so it is not taken for a new start.
    while ((pos = out.find('%', pos)) != std::string::npos) {
        size_t p = pos + 1;
        while (p < out.size() && std::strchr(kSpecChars, out[p]))
            ++p;
        if (p >= out.size())
            break;
        if (out.compare(p, 3, "I64") == 0)
            out.replace(p, 3, "ll");
        pos = p + 1;
    }
    return out;
}

std::string FormatTextV(const char *format, va_list args)
{
    if (!format)
        return std::string();
    const std::string fmt = RewriteI64Format(format);
    va_list measure;
    // The measuring call uses up its va_list, so it gets a copy and args stays fresh for the call
    // that writes.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt.c_str(), measure);
    va_end(measure);
    if (length < 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, fmt.c_str(), args);
    return text;
}

std::string FormatText(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

void FormatText(std::string &destination, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    destination = FormatTextV(format, args);
    va_end(args);
}

std::string DuplicateText(const char *text)
{
    return text ? std::string(text) : std::string();
}

CUmxLibError::CUmxLibError() : m_sMessage(kNoError) {}

CUmxLibError::~CUmxLibError() = default;

void CUmxLibError::Reset()
{
    m_nError = 0;
    m_sMessage = kNoError;
}

void CUmxLibError::SetError(std::string text)
{
    m_nError = 1;
    m_sMessage = std::move(text);
}

void CUmxLibError::SetErrorText(const char *text)
{
    m_nError = 1;
    m_sMessage = text ? text : "";
}

CUmxLibError &CUmxLibError::CopyError(const CUmxLibError &other)
{
    if (this != &other) {
        m_nError = other.m_nError;
        m_sMessage = other.m_sMessage;
    }
    return *this;
}

std::string SystemErrorText(int error)
{
    char buffer[256];
    // The GNU strerror_r returns the address of the text, which need not be buffer.
    return strerror_r(error, buffer, sizeof buffer);
}
