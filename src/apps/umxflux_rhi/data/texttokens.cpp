/*
 * Cuts a byte buffer into lines and picks names, reals and integers out of a line by byte index.
 * The number parsers skip blanks, scan as far as the characters fit a number, and convert just
 * that run, so "12.5mm" reads as 12.5. A caller reads several reals in a row by passing the stop
 * index of one as the start of the next.
 */
#include "texttokens.h"

#include <algorithm>
#include <cstring>

namespace umxflux {

namespace {

constexpr int64_t kMaxLine = 9999;

bool isBlank(char c)
{
    // Codes 9 to 13 include tab, LF and CR, so a line's own ending counts as blank.
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int skipBlanks(const QByteArray &line, int at)
{
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at;
}

int skipDigits(const QByteArray &line, int at)
{
    while (at < line.size() && isDigit(line[at]))
        ++at;
    return at;
}

}  // namespace

bool LineCursor::nextLine(QByteArray &line)
{
    if (position >= length) {
        line.clear();
        return false;
    }
    // The cut comes before the search for LF: a line of 12000 bytes is returned as 9999 bytes,
    // then 2001 from the next call.
    const int64_t limit = std::min(length - position, kMaxLine);
    const void *lf = std::memchr(data + position, '\n', static_cast<size_t>(limit));
    const int64_t size = lf ? static_cast<const char *>(lf) - (data + position) + 1 : limit;
    line = QByteArray(data + position, static_cast<qsizetype>(size));
    position += size;
    return true;
}

double parseRealToken(const QByteArray &line, int position, int *end, double fallback)
{
    const int start = skipBlanks(line, std::max(position, 0));
    int at = start;
    if (at < line.size() && (line[at] == '+' || line[at] == '-'))
        ++at;
    const int afterSign = at;
    const int intEnd = skipDigits(line, at);
    bool digits = intEnd > at;
    at = intEnd;
    if (at < line.size() && line[at] == '.') {
        const int fracEnd = skipDigits(line, at + 1);
        // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
        digits = digits || fracEnd > at + 1;
        at = fracEnd;
    }
    if (!digits) {
        // The scan stops before the word even if the word is then accepted as a value.
        if (end)
            *end = afterSign;
        // Words are only taken as the last thing on the line.
        const QByteArray word = line.mid(start, 4).toLower();
        if (word.startsWith("inf") || word.startsWith("-inf") || word.startsWith("nan")) {
            bool ok = false;
            const double value = line.mid(start).trimmed().toDouble(&ok);
            return ok ? value : fallback;
        }
        return fallback;
    }
    if (at < line.size() && (line[at] == 'e' || line[at] == 'E')) {
        int e = at + 1;
        if (e < line.size() && (line[e] == '+' || line[e] == '-'))
            ++e;
        // An exponent counts only with digits: "2e+" gives 2 and stops at the "e".
        const int expEnd = skipDigits(line, e);
        if (expEnd > e)
            at = expEnd;
    }
    if (end)
        *end = at;
    bool ok = false;
    const double value = line.mid(start, at - start).toDouble(&ok);
    return ok ? value : fallback;
}

void parseNameAndReal(const QByteArray &line, int position, QString &name, double &value)
{
    const int start = skipBlanks(line, std::max(position, 0));
    int at = start;
    while (at < line.size() && !isBlank(line[at]))
        ++at;
    if (at > start)
        name = QString::fromLatin1(line.constData() + start, at - start);
    // The current value is passed as its own fallback, which leaves it unchanged when no number
    // follows.
    value = parseRealToken(line, at, nullptr, value);
}

int parseIntToken(const QByteArray &line, int position, int fallback)
{
    const int start = skipBlanks(line, std::max(position, 0));
    int at = start;
    if (at < line.size() && (line[at] == '+' || line[at] == '-'))
        ++at;
    const int digitsEnd = skipDigits(line, at);
    if (digitsEnd == at)
        return fallback;
    bool ok = false;
    const int value = line.mid(start, digitsEnd - start).toInt(&ok, 10);
    // Digits beyond 32 bits fail the conversion: "3000000000" gives the fallback, while "12.7"
    // gives 12.
    return ok ? value : fallback;
}

}  // namespace umxflux
