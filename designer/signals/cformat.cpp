/*
 * Turns doubles into text with std::to_chars, which never consults the locale, by way of a stack
 * buffer that is then copied to a QString or appended to the caller's bytes.
 */
#include "cformat.h"

#include <QByteArray>

#include <charconv>

namespace tpl {

namespace {

// Right-aligns [begin, end) in `width` characters.
void appendPadded(QByteArray &out, const char *begin, const char *end, int width)
{
    for (int pad = width - int(end - begin); pad > 0; --pad)
        out.append(' ');
    out.append(begin, int(end - begin));
}

} // namespace

QString formatG(double value, int digits)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

void appendSampleLine(QByteArray &out, double t, double a)
{
    // The largest double has 309 integer digits; with sign, point and nine decimals that is 320
    // characters, so the fixed form fits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed, 9);
    appendPadded(out, buf, res.ptr, 16);
    out.append("  ", 2);
    res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 9);
    appendPadded(out, buf, res.ptr, 18);
    out.append('\n');
}

} // namespace tpl
