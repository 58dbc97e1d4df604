// Status record of every kernel object, and the one printf-style text formatter.
#pragma once

#include <cstdarg>
#include <string>

// Formats like vsnprintf into a fresh text. A Windows length modifier "I64"
// after a conversion start is rewritten to "ll" first. A formatting error
// gives an empty text.
std::string FormatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
void FormatText(std::string &destination, const char *format, ...) __attribute__((format(printf, 2, 3)));
std::string FormatTextV(const char *format, va_list args);

// The format with every "%...I64" length modifier rewritten to "%...ll".
std::string RewriteI64Format(const char *format);

std::string DuplicateText(const char *text);

// The system's text for an error number (strerror, thread-safe).
std::string SystemErrorText(int error);

// Flag-first status: 0 = no error. Texts are owned by value, so a record can
// be copied every phase without anything leaking.
class CUmxLibError
{
public:
    CUmxLibError();
    virtual ~CUmxLibError();

    void Reset();
    int IsError() const { return m_nError; }
    void SetError(std::string text);
    void SetErrorText(const char *text);
    const char *GetError() const { return m_sMessage.c_str(); }
    CUmxLibError &CopyError(const CUmxLibError &other);

private:
    std::string m_sMessage;
    int m_nError = 0;
};
