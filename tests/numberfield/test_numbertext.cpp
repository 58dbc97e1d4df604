// What a number field makes of a typed text, without a display: numbers as
// the task file takes them (exponents included), a decimal point or comma
// and blanks between thousands, the decimals a field keeps and its range,
// and which texts may still become a number.
#include "numbertext.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using numberfield::Flaw;
using numberfield::Limits;
using numberfield::Reading;
using numberfield::readNumber;
using numberfield::readTypedNumber;

// The grid step, the run time, a coordinate, a permittivity, an angle, a
// frequency, a count (periods of a burst).
constexpr Limits kDelta{0.001, 1000, 6};
constexpr Limits kTime{0.001, 1000000, 6};
constexpr Limits kLength{-100000, 100000, 6};
constexpr Limits kEps{-10000, 10000, 4};
constexpr Limits kAngle{-720, 720, 1};
constexpr Limits kGhz{0.0001, 100000, 4};
constexpr Limits kCount{1, 100000, 0};

struct Case
{
    const char *text;
    Limits limits;
    Reading reading;
    Flaw flaw;
    double value; // of a number
};

void check(const Case &c)
{
    const numberfield::TypedNumber n = readTypedNumber(QString::fromUtf8(c.text), c.limits);
    EXPECT_EQ(n.reading, c.reading);
    EXPECT_EQ(n.flaw, c.flaw);
    if (c.reading == Reading::Number) {
        EXPECT_EQ(n.value, c.value);
    }
}

TEST(TypedNumber, ExponentsSignsAndPoints)
{
    const Case cases[] = {
        // What the tester typed: nothing of it may be dropped.
        {"5e-1", kDelta, Reading::Number, Flaw::None, 0.5},
        {"1e2", kTime, Reading::Number, Flaw::None, 100},
        {"4e0", kEps, Reading::Number, Flaw::None, 4},
        {"4E0", kEps, Reading::Number, Flaw::None, 4},
        {"1E+2", kTime, Reading::Number, Flaw::None, 100},
        {"1e3", kTime, Reading::Number, Flaw::None, 1000},
        {"1e6", kTime, Reading::Number, Flaw::None, 1000000},
        {"2.5e-3", kDelta, Reading::Number, Flaw::None, 0.0025},
        {".5e1", kDelta, Reading::Number, Flaw::None, 5},
        {"5.e-1", kDelta, Reading::Number, Flaw::None, 0.5},
        {"-1.5e3", kLength, Reading::Number, Flaw::None, -1500},
        {"+2", kLength, Reading::Number, Flaw::None, 2},
        {"0.000001", kLength, Reading::Number, Flaw::None, 0.000001},
        {"1e-6", kLength, Reading::Number, Flaw::None, 0.000001},
        {"0.1000000", kDelta, Reading::Number, Flaw::None, 0.1},  // zeros are no decimals
        {"1.50e1", kAngle, Reading::Number, Flaw::None, 15},
        {"0e99999", kLength, Reading::Number, Flaw::None, 0},
        {"007", kLength, Reading::Number, Flaw::None, 7},
        {"1.", kLength, Reading::Number, Flaw::None, 1},
        {"1000", kDelta, Reading::Number, Flaw::None, 1000},
        {"0.001", kDelta, Reading::Number, Flaw::None, 0.001},
        // On the way to a number.
        {"", kDelta, Reading::Unfinished, Flaw::NotANumber, 0},
        {"-", kLength, Reading::Unfinished, Flaw::NotANumber, 0},
        {".", kDelta, Reading::Unfinished, Flaw::NotANumber, 0},
        {"5e", kDelta, Reading::Unfinished, Flaw::NotANumber, 0},
        {"5e-", kDelta, Reading::Unfinished, Flaw::NotANumber, 0},
        {"5E+", kDelta, Reading::Unfinished, Flaw::NotANumber, 0},
        {"0", kDelta, Reading::Unfinished, Flaw::Range, 0},      // 0.5 may follow
        {"0.0001", kDelta, Reading::Unfinished, Flaw::Range, 0}, // 0.00012 may follow
        {"5e-4", kDelta, Reading::Unfinished, Flaw::Range, 0},
        // Refused: a key that makes any of these changes nothing.
        {"5x", kDelta, Reading::Refused, Flaw::NotANumber, 0},
        {"e5", kDelta, Reading::Refused, Flaw::NotANumber, 0},
        {"1e2e", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"1.2.", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"5-", kLength, Reading::Refused, Flaw::NotANumber, 0},
        {"1e--", kLength, Reading::Refused, Flaw::NotANumber, 0},
        {"1e-1-", kLength, Reading::Refused, Flaw::NotANumber, 0},
        {"--1", kLength, Reading::Refused, Flaw::NotANumber, 0},
        {"0x10", kLength, Reading::Refused, Flaw::NotANumber, 0},
        {"1e300", kTime, Reading::Refused, Flaw::Range, 0}, // as far as the range goes: 1e3
        {"1e30", kTime, Reading::Refused, Flaw::Range, 0},
        {"1e400", kTime, Reading::Refused, Flaw::Range, 0},  // past any double
        {"2000", kDelta, Reading::Refused, Flaw::Range, 0},
        {"-1", kDelta, Reading::Refused, Flaw::Range, 0},    // no sign below 0.001
        {"-", kDelta, Reading::Refused, Flaw::Range, 0},
        {"-800", kAngle, Reading::Refused, Flaw::Range, 0},
        {"-1e6", kLength, Reading::Refused, Flaw::Range, 0},
        {"0.0000001", kDelta, Reading::Refused, Flaw::Decimals, 0},
        {"1e-7", kLength, Reading::Refused, Flaw::Decimals, 0},
        {"1.25", kAngle, Reading::Refused, Flaw::Decimals, 0},
        {"1e-400", kLength, Reading::Refused, Flaw::Decimals, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// A comma is a decimal mark as a point is, and blanks separate thousands,
// whatever the language and locale: the fields show no thousands
// separators, and an English or C locale's thousands comma dropped made
// 0,5 five. A separator where no thousands end is never read as some other
// number. A count takes no decimal mark at all: 2,5 is neither 25 nor 2,
// and 1,000 is neither one nor a thousand.
TEST(TypedNumber, ACommaIsADecimalMarkAndBlanksSeparateThousands)
{
    const Case cases[] = {
        {"0,5", kDelta, Reading::Number, Flaw::None, 0.5},
        {"1,5e-1", kDelta, Reading::Number, Flaw::None, 0.15},
        {"5,e-1", kDelta, Reading::Number, Flaw::None, 0.5},
        {",5", kDelta, Reading::Number, Flaw::None, 0.5},
        {"-0,25", kLength, Reading::Number, Flaw::None, -0.25},
        {"1,000", kTime, Reading::Number, Flaw::None, 1},
        {"1,", kTime, Reading::Number, Flaw::None, 1},
        {"1,5", kTime, Reading::Number, Flaw::None, 1.5},
        {"1,500e-3", kTime, Reading::Number, Flaw::None, 0.0015},
        {"0,", kDelta, Reading::Unfinished, Flaw::Range, 0},
        {",", kDelta, Reading::Unfinished, Flaw::NotANumber, 0},
        {"1,5e", kTime, Reading::Unfinished, Flaw::NotANumber, 0},
        {"1 000", kTime, Reading::Number, Flaw::None, 1000},
        {"12 345,5", kTime, Reading::Number, Flaw::None, 12345.5},
        {"12 345.5", kTime, Reading::Number, Flaw::None, 12345.5},
        {"1\u00a0000\u00a0000", kTime, Reading::Number, Flaw::None, 1000000},
        {"1\u202f000", kTime, Reading::Number, Flaw::None, 1000},
        {"-1 500", kLength, Reading::Number, Flaw::None, -1500},
        {"1 5", kTime, Reading::Unfinished, Flaw::Separator, 0},
        {"1 50", kTime, Reading::Unfinished, Flaw::Separator, 0},
        {"1 5000", kTime, Reading::Refused, Flaw::Separator, 0},
        {"1  000", kTime, Reading::Refused, Flaw::Separator, 0},
        {"0 500", kTime, Reading::Refused, Flaw::Separator, 0},
        {"1234 567", kTime, Reading::Refused, Flaw::Separator, 0},
        {"1 5,5", kTime, Reading::Refused, Flaw::Separator, 0},
        {"1,5 000", kTime, Reading::Refused, Flaw::Separator, 0},
        // One decimal mark, of either kind; no thousands commas.
        {"1,5,", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"1.5,", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"1,5.", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"12,345.5", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"1,000,000", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"1,0000001", kTime, Reading::Refused, Flaw::Decimals, 0},
        {"2,05", kAngle, Reading::Refused, Flaw::Decimals, 0},
        {"2000,5", kDelta, Reading::Refused, Flaw::Range, 0},
        {"1e2,5", kTime, Reading::Refused, Flaw::NotANumber, 0},
        {"0,5x", kDelta, Reading::Refused, Flaw::NotANumber, 0},
        // Counts: whole numbers, blanks between thousands, no decimal mark.
        {"25", kCount, Reading::Number, Flaw::None, 25},
        {"1 000", kCount, Reading::Number, Flaw::None, 1000},
        {"1e3", kCount, Reading::Number, Flaw::None, 1000},
        {"2,", kCount, Reading::Unfinished, Flaw::Decimals, 0},
        {"2.", kCount, Reading::Unfinished, Flaw::Decimals, 0},
        {",", kCount, Reading::Unfinished, Flaw::Decimals, 0},
        {"1 000,", kCount, Reading::Unfinished, Flaw::Decimals, 0},
        {"2,5", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"2.5", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"2,0", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"1,000", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"2,e1", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"2.5e1", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"25e-1", kCount, Reading::Refused, Flaw::Decimals, 0},
        {"1 5", kCount, Reading::Unfinished, Flaw::Separator, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// A range on one side of zero: further digits move a value away from zero,
// so what is short of the near end may still come in and what is past the
// far end never does; a range of one value takes only it.
TEST(TypedNumber, RangesOnOneSideOfZero)
{
    constexpr Limits negative{-10, -5, 2};
    constexpr Limits single{2, 2, 2};
    const Case cases[] = {
        {"-1", negative, Reading::Unfinished, Flaw::Range, 0},
        {"-7", negative, Reading::Number, Flaw::None, -7},
        {"-11", negative, Reading::Refused, Flaw::Range, 0},
        {"+1", negative, Reading::Refused, Flaw::Range, 0},
        {"2", single, Reading::Number, Flaw::None, 2},
        {"1", single, Reading::Refused, Flaw::Range, 0},
        {"0.5", kGhz, Reading::Number, Flaw::None, 0.5},
        {"0.00001", kGhz, Reading::Refused, Flaw::Decimals, 0},
        {"0.00005e1", kGhz, Reading::Number, Flaw::None, 0.0005},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// A text that holds a number or something else (a formula, a table cell):
// a whole number as a field reads it, blanks around it ignored, with any
// decimals and no range; nothing for the rest, a value past any double
// and the inf and nan a C library reads included.
TEST(TypedNumber, AWholeTextIsANumberOrNone)
{
    const struct
    {
        const char *text;
        bool number;
        double value;
    } cases[] = {
        {" 1.5e3 ", true, 1500},
        {" 1,5 ", true, 1.5},
        {"3,1e17", true, 3.1e17},
        {"-2,25", true, -2.25},
        {"0.123456789012", true, 0.123456789012},
        {"1e-300", true, 1e-300},
        {"1 000,5", true, 1000.5},
        {"1e400", false, 0},
        {"-1e400", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"dens", false, 0},
        {"[dens] 1e17", false, 0},
        {"0.5*x", false, 0},
        {"{g=1;return(g)}", false, 0},
        {"1,5,2", false, 0},
        {"5e", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> n = readNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(n.has_value(), c.number);
        if (c.number && n) {
            EXPECT_EQ(*n, c.value);
        }
    }
}

} // namespace
