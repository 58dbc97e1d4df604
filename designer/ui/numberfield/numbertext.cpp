#include "numbertext.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace numberfield {

namespace {

// Beyond any double's exponent: enough to tell a number that overflows or
// keeps too many decimals, small enough to add to a digit count.
constexpr long long kExponentCap = 100000;

TypedNumber refused(Flaw flaw)
{
    return {Reading::Refused, flaw, 0};
}

TypedNumber unfinished(Flaw flaw)
{
    return {Reading::Unfinished, flaw, 0};
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isThousandsSeparator(QChar c)
{
    // A blank, or the no-break and narrow no-break blanks of a pasted
    // figure.
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isDecimalMark(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The parts of a typed number, digits only.
struct Parts
{
    bool negative = false;
    bool positive = false; // a plus sign typed
    QString whole;
    QString fraction;
    bool exponent = false;
    bool exponentNegative = false;
    QString exponentDigits;
    bool mark = false; // a decimal mark typed
    // Digits typed since the last thousands separator; -1 before the first.
    int group = -1;
};

bool groupUnfinished(const Parts &p)
{
    return p.group >= 0 && p.group < 3;
}

// Splits the text into its parts; a flaw refuses it.
Flaw split(QStringView text, Parts &p)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        p.negative = text.front() == QLatin1Char('-');
        p.positive = !p.negative;
        i = 1;
    }
    bool exponentSign = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            if (p.exponent) {
                p.exponentDigits += c;
            } else if (p.mark) {
                p.fraction += c;
            } else {
                if (p.group == 3)
                    return Flaw::Separator;
                if (p.group >= 0)
                    ++p.group;
                p.whole += c;
            }
        } else if (isDecimalMark(c)) {
            if (p.mark || p.exponent)
                return Flaw::NotANumber;
            if (groupUnfinished(p))
                return Flaw::Separator;
            p.mark = true;
        } else if (isThousandsSeparator(c)) {
            if (p.mark || p.exponent)
                return Flaw::Separator;
            // The first group holds one to three digits and no leading zero,
            // every later one three.
            const bool firstGroup = p.group < 0;
            if (firstGroup ? p.whole.isEmpty() || p.whole.size() > 3 || p.whole.front() == QLatin1Char('0')
                           : p.group != 3)
                return Flaw::Separator;
            p.group = 0;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            if (p.exponent || (p.whole.isEmpty() && p.fraction.isEmpty()))
                return Flaw::NotANumber;
            if (groupUnfinished(p))
                return Flaw::Separator;
            p.exponent = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && p.exponent && !exponentSign
                   && p.exponentDigits.isEmpty()) {
            exponentSign = true;
            p.exponentNegative = c == QLatin1Char('-');
        } else {
            return Flaw::NotANumber;
        }
    }
    return Flaw::None;
}

long long exponentOf(const Parts &p)
{
    long long e = 0;
    for (const QChar c : p.exponentDigits)
        e = std::min(kExponentCap, e * 10 + (c.unicode() - '0'));
    return p.exponentNegative ? -e : e;
}

bool isZero(const Parts &p)
{
    const auto zeros = [](const QString &digits) {
        return std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    };
    return zeros(p.whole) && zeros(p.fraction);
}

// Decimals of the exact value the digits stand for.
long long decimalsOf(const Parts &p)
{
    if (isZero(p))
        return 0;
    const QString digits = p.whole + p.fraction;
    qsizetype end = digits.size();
    while (digits.at(end - 1) == QLatin1Char('0'))
        --end;
    const long long trailingZeros = digits.size() - end;
    return std::max(0LL, static_cast<long long>(p.fraction.size()) - exponentOf(p) - trailingZeros);
}

double valueOf(const Parts &p)
{
    if (isZero(p))
        return 0;
    const auto orZero = [](const QString &digits) {
        return digits.isEmpty() ? QByteArrayLiteral("0") : digits.toLatin1();
    };
    const QByteArray text =
        orZero(p.whole) + '.' + orZero(p.fraction) + 'e' + QByteArray::number(exponentOf(p));
    double value = 0;
    const std::from_chars_result r = std::from_chars(text.constData(), text.constData() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range)
        value = exponentOf(p) > 0 ? HUGE_VAL : 0.0;
    return p.negative ? -value : value;
}

} // namespace

TypedNumber readTypedNumber(QStringView text, const Limits &limits)
{
    Parts p;
    if (const Flaw flaw = split(text, p); flaw != Flaw::None)
        return refused(flaw);
    // A sign the range has no numbers for.
    if ((p.negative && limits.min >= 0) || (p.positive && limits.max < 0))
        return refused(Flaw::Range);
    // A field of whole numbers takes no decimal mark. Refused at its key,
    // the mark would let the next digit join those before it (2,5 would be
    // 25), and a mark followed by zeros would make 1,000 one: the mark stays
    // in the text, nothing may follow it, and the text is no number.
    if (p.mark && limits.decimals == 0)
        return p.fraction.isEmpty() && !p.exponent ? unfinished(Flaw::Decimals) : refused(Flaw::Decimals);
    if (p.whole.isEmpty() && p.fraction.isEmpty())
        return unfinished(Flaw::NotANumber);
    if (groupUnfinished(p))
        return unfinished(Flaw::Separator);
    if (p.exponent && p.exponentDigits.isEmpty())
        return unfinished(Flaw::NotANumber);
    if (decimalsOf(p) > limits.decimals)
        return refused(Flaw::Decimals);

    const double value = valueOf(p);
    if (value >= limits.min && value <= limits.max)
        return {Reading::Number, Flaw::None, value};
    // Further digits move a value away from zero: past the far end of the
    // range it stays out, short of the near end it may still come in.
    const bool pastFarEnd = (value > limits.max && value > 0) || (value < limits.min && value < 0);
    if (pastFarEnd || limits.min == limits.max)
        return refused(Flaw::Range);
    return unfinished(Flaw::Range);
}

std::optional<double> readNumber(QStringView text)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    const TypedNumber number =
        readTypedNumber(text.trimmed(), {-kLargest, kLargest, std::numeric_limits<int>::max()});
    if (number.reading != Reading::Number)
        return std::nullopt;
    return number.value;
}

} // namespace numberfield
