/*
 * Turns doubles into text without an exponent. cFormat makes the raw text, expandExponent shifts
 * the decimal point by hand, and formatNumber joins the two at ten significant digits. formatReal
 * and formatTenths build on these and differ in the decimals they show.
 */
#include "tplnumbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace tpl {

namespace {

// Exponents beyond any double's range would only blow the text up.
constexpr int kMaxZeros = 1024;

// Reads an optionally signed decimal integer; anything else, or a value
// outside 32 bits, counts as 0.
int readExponent(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
        // Leaving early keeps long digit strings from overflowing value. 2147483648 still passes
        // here because with a minus sign it is INT_MIN; the range check below turns it down when
        // positive.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

} // namespace

QString cFormat(double value, char conversion, int precision)
{
    std::chars_format format = std::chars_format::general;
    if (conversion == 'f')
        format = std::chars_format::fixed;
    else if (conversion == 'e')
        format = std::chars_format::scientific;
    // 'f' of 1e308 needs a little over 300 characters.
    char buffer[512];
    // to_chars ignores the locale, writes no terminating zero and reports a text too long for the
    // buffer as an error, which becomes an empty string.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (r.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

QString expandExponent(const QString &number)
{
    qsizetype e = number.indexOf(QLatin1Char('e'));
    const qsizetype bigE = number.indexOf(QLatin1Char('E'));
    if (e < 0 || (bigE >= 0 && bigE < e))
        e = bigE;
    if (number.isEmpty() || e < 0)
        return number;

    QString mantissa = number.left(e);
    const long long exponent = readExponent(number.mid(e + 1));
    // The sign comes off first so that padding zeros land between it and the digits; a plus is
    // dropped for good.
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative || mantissa.startsWith(QLatin1Char('+')))
        mantissa.remove(0, 1);

    const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    QString digits = mantissa;
    long long pointPos = mantissa.size();
    if (dot >= 0) {
        digits.remove(dot, 1);
        pointPos = dot;
    }
    // p is how many digits stand before the point. "1.5e-3" has digits "15" and p = 1 - 3 = -2,
    // giving "0.0015"; "1.25e1" has p = 2, giving "12.5"; "2.5e3" has p = 4, giving "2500".
    const long long p = pointPos + exponent;
    const long long digitCount = digits.size();
    if (p < -kMaxZeros || p - digitCount > kMaxZeros)
        return number;

    QString out;
    if (p < 1)
        out = QLatin1String("0.") + QString(static_cast<qsizetype>(-p), QLatin1Char('0')) + digits;
    else if (p < digitCount)
        out = digits.left(p) + QLatin1Char('.') + digits.mid(p);
    else
        out = digits + QString(static_cast<qsizetype>(p - digitCount), QLatin1Char('0'));

    // Trailing zeros go only when there is a point, otherwise 100 would shrink to 1.
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(QLatin1Char('.')))
            out.chop(1);
    }
    // "0.5e1" comes out as "05" and must become "5"; the zero in "0.5" and a lone "0" stay.
    while (out.size() > 1 && out.at(0) == QLatin1Char('0') && out.at(1) != QLatin1Char('.'))
        out.remove(0, 1);
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatNumber(double value)
{
    // The 'g' format switches to an exponent for very small and large values: 0.00001 arrives as
    // "1e-05" and leaves as "0.00001".
    return expandExponent(cFormat(value, 'g', 10));
}

QString formatReal(double value)
{
    QString text = formatNumber(value);
    if (text.isEmpty() || (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))))
        text += QLatin1String(".0");
    return text;
}

QString formatTenths(double value)
{
    // The tolerance absorbs binary rounding in the product. 2 gives "2.0", while 0.25 gives 2.5
    // tenths and goes on to formatReal.
    const double tenths = 10.0 * value;
    if (std::fabs(tenths - std::round(tenths)) < 1e-9)
        return cFormat(value, 'f', 1);
    // formatReal keeps ten significant digits, so larger values show fewer than nine decimals:
    // 123.4567891234 becomes "123.4567891".
    return formatReal(std::round(value * 1e9) / 1e9);
}

} // namespace tpl
