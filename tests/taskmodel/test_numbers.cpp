/*
 * Table-driven checks of number texts: three formatters that turn a double into digits without an
 * exponent, and expandExponent, which rewrites an exponent in a text as plain digits. The tables
 * cover ordinary values and odd spellings, compared row by row under a trace that names the row.
 * The remaining tests go to the ends of the double range and beyond.
 */
#include "tplnumbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct NumberCase
{
    double value;
    const char *number;
    const char *real;
    const char *tenths;
};

// The columns round differently. formatNumber and formatReal keep ten significant digits, so
// 123456789012 ends in 000; formatTenths keeps nine decimals, so 1e-10 becomes 0.0 and a third has
// nine threes. The sign of negative zero survives in all three.
const NumberCase kNumberCases[] = {
    {240, "240", "240.0", "240.0"},
    {0.5, "0.5", "0.5", "0.5"},
    {1e-5, "0.00001", "0.00001", "0.00001"},
    {-2.5e-7, "-0.00000025", "-0.00000025", "-0.00000025"},
    {1e20, "100000000000000000000", "100000000000000000000.0", "100000000000000000000.0"},
    {123456789012.0, "123456789000", "123456789000.0", "123456789012.0"},
    {2.45, "2.45", "2.45", "2.45"},
    {1.0 / 3.0, "0.3333333333", "0.3333333333", "0.333333333"},
    {1e-10, "0.0000000001", "0.0000000001", "0.0"},
    {2.0000000001, "2", "2.0", "2.0"},
    {-0.0, "-0", "-0.0", "-0.0"},
    {3, "3", "3.0", "3.0"},
    {2.4, "2.4", "2.4", "2.4"},
};

TEST(TaskNumbers, FormatsNeverCarryAnExponentAndRealsAlwaysAPoint)
{
    for (const NumberCase &c : kNumberCases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(tpl::formatNumber(c.value), QLatin1String(c.number));
        EXPECT_EQ(tpl::formatReal(c.value), QLatin1String(c.real));
        EXPECT_EQ(tpl::formatTenths(c.value), QLatin1String(c.tenths));
    }
}

struct ExpandCase
{
    const char *in;
    const char *out;
};

const ExpandCase kExpandCases[] = {
    {"1.5E3", "1500"},
    {"-1e-3", "-0.001"},
    {"2.50e+1", "25"},
    {"0012", "0012"},          // no exponent: untouched
    {"", ""},
    {"+4e0", "4"},
    {"5e-1", "0.5"},
    {"1.25e1", "12.5"},
    {"0.0e5", "0"},
    {"1e", "1"},               // unreadable exponent counts as 0
    {"1ex", "1"},
    {"7e99999999999", "7"},    // outside 32 bits counts as 0
    {"12.5e-1", "1.25"},
};

TEST(TaskNumbers, ExpandExponentWritesPlainDigits)
{
    for (const ExpandCase &c : kExpandCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(tpl::expandExponent(QLatin1String(c.in)), QLatin1String(c.out));
    }
}

TEST(TaskNumbers, LargestDoubleExponentIsWrittenOut)
{
    EXPECT_EQ(tpl::expandExponent(QStringLiteral("1e300")),
              QLatin1Char('1') + QString(300, QLatin1Char('0')));
    // The 1 stands at decimal place 300, so 299 zeros come before it.
    EXPECT_EQ(tpl::expandExponent(QStringLiteral("-1E-300")),
              QLatin1String("-0.") + QString(299, QLatin1Char('0')) + QLatin1Char('1'));
}

TEST(TaskNumbers, HugeExponentInUserTextDoesNotExhaustMemory)
{
    // This exponent fits 32 bits, so it does not count as 0 like the longer one in the table. Two
    // billion digits are not written either: the text comes back unchanged.
    const QString text = QStringLiteral("1e2000000000");
    EXPECT_EQ(tpl::expandExponent(text), text);
    EXPECT_EQ(tpl::expandExponent(QStringLiteral("1e-2000000000")), QStringLiteral("1e-2000000000"));
}

TEST(TaskNumbers, ExtremeDoublesStayExponentFree)
{
    const double values[] = {std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(), -1.7976931348623157e308};
    for (double v : values) {
        const QString real = tpl::formatReal(v);
        EXPECT_FALSE(real.contains(QLatin1Char('e'))) << real.toStdString();
        EXPECT_TRUE(real.contains(QLatin1Char('.'))) << real.toStdString();
    }
}

} // namespace
