// What a number field makes of a typed text, without a display: numbers as
// the task file takes them (exponents included), the separators of each
// language, the decimals a field keeps and its range, and which texts may
// still become a number.
#include "numbertext.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using numberfield::Flaw;
using numberfield::Limits;
using numberfield::Marks;
using numberfield::Reading;
using numberfield::readTypedNumber;

// The grid step, the run time, a coordinate, a permittivity, an angle.
constexpr Limits kDelta{0.001, 1000, 6};
constexpr Limits kTime{0.001, 1000000, 6};
constexpr Limits kLength{-100000, 100000, 6};
constexpr Limits kEps{-10000, 10000, 4};
constexpr Limits kAngle{-720, 720, 1};
constexpr Limits kGhz{0.0001, 100000, 4};

struct Case
{
    const char *text;
    Limits limits;
    Reading reading;
    Flaw flaw;
    double value; // of a number
};

void check(const Case &c, Marks marks)
{
    const numberfield::TypedNumber n = readTypedNumber(QString::fromUtf8(c.text), c.limits, marks);
    EXPECT_EQ(n.reading, c.reading);
    EXPECT_EQ(n.flaw, c.flaw);
    if (c.reading == Reading::Number) {
        EXPECT_EQ(n.value, c.value);
    }
}

// Texts that read the same whatever the locale's separators.
TEST(TypedNumber, ExponentsSignsAndPointsInEitherLanguage)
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
    for (const Marks marks : {Marks::DecimalComma, Marks::ThousandsComma}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (marks == Marks::ThousandsComma ? " with thousands commas"
                                                                                : " with a decimal comma"));
            check(c, marks);
        }
    }
}

// A Russian locale writes a decimal comma and blanks between thousands, an
// English one commas between thousands. A separator where no thousands end
// is never read as some other number (0,5 was 5).
TEST(TypedNumber, SeparatorsOfEachLocale)
{
    const struct
    {
        Marks marks;
        Case c;
    } cases[] = {
        {Marks::DecimalComma, {"0,5", kDelta, Reading::Number, Flaw::None, 0.5}},
        {Marks::DecimalComma, {"1,5e-1", kDelta, Reading::Number, Flaw::None, 0.15}},
        {Marks::DecimalComma, {"5,e-1", kDelta, Reading::Number, Flaw::None, 0.5}},
        {Marks::DecimalComma, {"1,000", kTime, Reading::Number, Flaw::None, 1}},
        {Marks::DecimalComma, {"1 000", kTime, Reading::Number, Flaw::None, 1000}},
        {Marks::DecimalComma, {"12 345,5", kTime, Reading::Number, Flaw::None, 12345.5}},
        {Marks::DecimalComma, {"1\u00a0000\u00a0000", kTime, Reading::Number, Flaw::None, 1000000}},
        {Marks::DecimalComma, {"1\u202f000", kTime, Reading::Number, Flaw::None, 1000}},
        {Marks::DecimalComma, {"-1 500", kLength, Reading::Number, Flaw::None, -1500}},
        {Marks::DecimalComma, {"1 5", kTime, Reading::Unfinished, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1 50", kTime, Reading::Unfinished, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1 5000", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1  000", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"0 500", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1234 567", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1 5,5", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1,5 000", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::DecimalComma, {"1,5,", kTime, Reading::Refused, Flaw::NotANumber, 0}},
        {Marks::DecimalComma, {"1.5,", kTime, Reading::Refused, Flaw::NotANumber, 0}},
        {Marks::ThousandsComma, {"1,000", kTime, Reading::Number, Flaw::None, 1000}},
        {Marks::ThousandsComma, {"12,345.5", kTime, Reading::Number, Flaw::None, 12345.5}},
        {Marks::ThousandsComma, {"1,000,000", kTime, Reading::Number, Flaw::None, 1000000}},
        {Marks::ThousandsComma, {"1,500e-3", kTime, Reading::Number, Flaw::None, 1.5}},
        {Marks::ThousandsComma, {"1,", kTime, Reading::Unfinished, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"1,5", kTime, Reading::Unfinished, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"0,", kDelta, Reading::Refused, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {",5", kDelta, Reading::Refused, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"1,5.", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"1,5e", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"1,0000", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"1.5,", kTime, Reading::Refused, Flaw::Separator, 0}},
        {Marks::ThousandsComma, {"1 000", kTime, Reading::Refused, Flaw::NotANumber, 0}},
        {Marks::ThousandsComma, {"1,000", kDelta, Reading::Number, Flaw::None, 1000}},
        {Marks::ThousandsComma, {"2,000", kDelta, Reading::Refused, Flaw::Range, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.c.text) + (c.marks == Marks::ThousandsComma ? " with thousands commas"
                                                                                : " with a decimal comma"));
        check(c.c, c.marks);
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
        check(c, Marks::DecimalComma);
        check(c, Marks::ThousandsComma);
    }
}

// The separators follow the locale's decimal mark, whatever it groups by.
TEST(TypedNumber, TheLocaleSaysWhatACommaIs)
{
    EXPECT_EQ(numberfield::marksOf(QLocale(QLocale::Russian, QLocale::Russia)), Marks::DecimalComma);
    EXPECT_EQ(numberfield::marksOf(QLocale(QLocale::German, QLocale::Germany)), Marks::DecimalComma);
    EXPECT_EQ(numberfield::marksOf(QLocale(QLocale::English, QLocale::UnitedStates)), Marks::ThousandsComma);
    EXPECT_EQ(numberfield::marksOf(QLocale::c()), Marks::ThousandsComma);
}

} // namespace
