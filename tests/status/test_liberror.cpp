/*
 * Checks a status record and the text formatting that feeds it. The record tests set, copy and
 * reset messages, reading back flag and text together because a clear record must give both 0 and
 * "Error:no". The formatting tests follow the I64 length modifier as it becomes ll, first through
 * formatted output, then on the bare format string.
 */
#include "umxliberror.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(CUmxLibError, NewAndResetRecordsReportNoError)
{
    CUmxLibError record;
    EXPECT_EQ(record.IsError(), 0);
    EXPECT_STREQ(record.GetError(), "Error:no");

    record.SetErrorText("boom");
    EXPECT_EQ(record.IsError(), 1);
    record.Reset();
    EXPECT_EQ(record.IsError(), 0);
    EXPECT_STREQ(record.GetError(), "Error:no");
}

TEST(CUmxLibError, CopyFromClearRecordClearsTarget)
{
    CUmxLibError failed, clear;
    failed.SetError(FormatText("step %d failed", 3));
    // Copying carries the clear state over too, so "step 3 failed" must not survive.
    failed.CopyError(clear);
    EXPECT_EQ(failed.IsError(), 0);
    EXPECT_STREQ(failed.GetError(), "Error:no");

    clear.SetErrorText("inner");
    failed.CopyError(clear);
    EXPECT_EQ(failed.IsError(), 1);
    EXPECT_STREQ(failed.GetError(), "inner");
}

TEST(CUmxLibError, SetErrorTextKeepsItsOwnCopyOfCallerBuffer)
{
    char buffer[16];
    std::strcpy(buffer, "original");
    CUmxLibError record;
    record.SetErrorText(buffer);
    // Reusing the buffer would show through GetError if the record had kept only the pointer.
    std::strcpy(buffer, "changed");
    EXPECT_STREQ(record.GetError(), "original");
}

TEST(CUmxLibError, ManyCopiesDoNotGrowAnything)
{
    // The time loop copies status every phase; values must stay valid and equal.
    CUmxLibError a, b;
    a.SetError(FormatText("phase %d", 1));
    for (int i = 0; i < 100000; ++i)
        b.CopyError(a);
    EXPECT_STREQ(b.GetError(), "phase 1");
}

struct FormatCase
{
    const char *format;
    long long value;
    const char *expected;
};

class FormatTextI64 : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextI64, RewritesWindowsLengthModifier)
{
    const FormatCase &c = GetParam();
    // A non-literal format, as callers built from task text pass them.
    const char *format = c.format;
    EXPECT_EQ(FormatText(format, c.value), c.expected);
}

// In the second row the number takes eleven characters, so width 12 adds one leading space.
INSTANTIATE_TEST_SUITE_P(Table, FormatTextI64,
    ::testing::Values(
        FormatCase{"%I64d", INT64_C(9000000000000000001), "9000000000000000001"},
        FormatCase{"%12I64d|", INT64_C(-5000000000), " -5000000000|"},
        FormatCase{"%-8I64u|", INT64_C(42), "42      |"},
        FormatCase{"n=%lld", INT64_C(7), "n=7"}));

TEST(FormatText, RewriteLeavesStrayI64AndTrailingPercentAlone)
{
    EXPECT_EQ(RewriteI64Format("I64 %d"), "I64 %d");
    // Only the I64 inside a conversion changes; the later one is plain text.
    EXPECT_EQ(RewriteI64Format("x %I64d I64"), "x %lld I64");
    EXPECT_EQ(RewriteI64Format("I64 %"), "I64 %");
    EXPECT_EQ(RewriteI64Format("%5.2I64"), "%5.2ll");
    EXPECT_EQ(RewriteI64Format("plain %s"), "plain %s");
}

TEST(FormatText, FormatsIntoDestinationExactly)
{
    std::string text = "old";
    FormatText(text, "%s:%04.1f", "v", 2.25);
    // 2.25 lies exactly halfway at one decimal; the even digit gives 2.2, which zero padding
    // widens to four characters.
    EXPECT_EQ(text, "v:02.2");
    EXPECT_EQ(FormatText("%s", ""), "");
}
