// The suite's S-matrix file as curves: selector clamping, frequencies where
// the element does not exist, elements not computed yet, cut-off files.
#include "smatviewtesthelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using smatviewtest::Encoded;
using smatviewtest::Read;
using smatviewtest::SBlock;
using smatviewtest::TempFolder;
using smatviewtest::WriteSFile;

// One file to write, the selector to ask for, and what must come back. The length of samples is
// also the expected count, so a frequency that lacks the element simply has no entry.
struct ColumnCase
{
    const char *name;
    // Each block is a frequency, the mode count of every port and, where given, a stored dimension
    // smaller than those modes add up to.
    std::vector<SBlock> blocks;
    SParameterSelector selector;
    SParameterSelector clamped;
    // Expected samples: block index, row, column.
    std::vector<std::vector<int>> samples;
};

TEST(SMatrixColumn, SelectorsAreClampedAndEachFrequencyGivesTheElementWhereItExists)
{
    // Rows and columns are zero-based and run through the modes of all ports. With modes {2, 3},
    // port 2 mode 2 is row 2 + 1 = 3, and port 1 mode 2 is column 1. In the last case index 3 does
    // not fit the stored dimension 2 of block 0, so only block 1 gives a sample.
    const std::vector<ColumnCase> cases = {
        {"zero and negative read as 1", {{1e9, {1, 1}}}, {0, -2, -7, 0}, {1, 1, 1, 1}, {{0, 0, 0}}},
        {"input beyond the ports is the last port", {{1e9, {1, 1}}}, {5, 1, 1, 1}, {2, 1, 1, 1}, {{0, 1, 0}}},
        {"row and column by the modes of the ports before",
         {{1e9, {2, 3}}},
         {2, 2, 1, 2},
         {2, 2, 1, 2},
         {{0, 3, 1}}},
        {"inputs capped at the first frequency's ports",
         {{1e9, {1, 1}}, {2e9, {1, 1, 1}}},
         {3, 1, 1, 1},
         {2, 1, 1, 1},
         {{0, 1, 0}, {1, 1, 0}}},
        {"a mode present at some frequencies only",
         {{1e9, {1, 1}}, {2e9, {2, 1}}, {3e9, {1, 1}}},
         {1, 2, 2, 1},
         {1, 2, 2, 1},
         {{1, 1, 2}}},
        {"an element beyond the stored dimension is left out",
         {{1e9, {2, 2}, 2}, {2e9, {2, 2}}},
         {2, 2, 2, 2},
         {2, 2, 2, 2},
         {{1, 3, 3}}},
    };
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("dev.s");
        ASSERT_TRUE(WriteSFile(path, c.blocks));
        const smatviewtest::Reading r = Read(path, c.selector);
        // The counts are asserted, not just expected, because the loop below indexes the result by
        // the expected samples.
        ASSERT_EQ(r.count, static_cast<int>(c.samples.size()));
        ASSERT_EQ(r.x.size(), c.samples.size());
        EXPECT_EQ(r.selector.Input1, c.clamped.Input1);
        EXPECT_EQ(r.selector.Mod1, c.clamped.Mod1);
        EXPECT_EQ(r.selector.Input2, c.clamped.Input2);
        EXPECT_EQ(r.selector.Mod2, c.clamped.Mod2);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            // k is the block in the file and i the place among the samples; they differ once a
            // frequency is skipped, as where sample 0 comes from block 1.
            const int k = c.samples[i][0];
            EXPECT_EQ(r.x[i], c.blocks[k].frequency);
            const SmtComplex expected = Encoded(k, c.samples[i][1], c.samples[i][2]);
            EXPECT_EQ(r.values[i].re, expected.re);
            EXPECT_EQ(r.values[i].im, expected.im);
        }
    }
}

// A mode number that is too high is not lowered the way an input number is: mode 2 of a one-mode
// port finds nothing instead of reading mode 1.
TEST(SMatrixColumn, AModeAtNoFrequencyFailsWithoutSamples)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    ASSERT_TRUE(WriteSFile(path, {{1e9, {1, 1}}}));
    const smatviewtest::Reading r = Read(path, {1, 2, 1, 1});
    EXPECT_LT(r.count, 1);
    EXPECT_TRUE(r.x.empty());
    EXPECT_TRUE(r.values.empty());
}

TEST(SMatrixColumn, ElementsNoRunHasComputedAreNeverPlottedAsNumbers)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    // Column 1 of a 2-port at two frequencies; column 2 at the second only.
    const SmtComplex first[2] = {{0.1, 0.2}, {0.3, 0.4}};
    // Each merge stores one column at one frequency, and the first one also creates the file.
    ASSERT_EQ(MergeSMatrixColumn(1, path.c_str(), first, 2, 1e9), 0);
    ASSERT_EQ(MergeSMatrixColumn(1, path.c_str(), first, 2, 2e9), 0);
    const SmtComplex second[2] = {{0.5, 0.6}, {0.7, 0.8}};
    ASSERT_EQ(MergeSMatrixColumn(2, path.c_str(), second, 2, 2e9), 0);

    const smatviewtest::Reading s21 = Read(path, {2, 1, 1, 1});
    ASSERT_EQ(s21.count, 2);
    EXPECT_EQ(s21.values[1].re, 0.3);
    // At 1 GHz column 2 was never merged, so S12 starts at 2 GHz with the first entry of second.
    const smatviewtest::Reading s12 = Read(path, {1, 1, 2, 1});
    ASSERT_EQ(s12.count, 1);
    EXPECT_EQ(s12.x[0], 2e9);
    EXPECT_EQ(s12.values[0].re, 0.5);
    EXPECT_EQ(s12.values[0].im, 0.6);

    const std::string fresh = folder.Path("fresh.s");
    ASSERT_EQ(MergeSMatrixColumn(1, fresh.c_str(), first, 2, 1e9), 0);
    EXPECT_LT(Read(fresh, {1, 1, 2, 1}).count, 1);
}

TEST(SMatrixColumn, AFileCutOffDuringAWriteShowsTheFrequenciesThatWereRead)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    ASSERT_TRUE(WriteSFile(path, {{1e9, {1, 1}}, {2e9, {1, 1}}}));
    // Ten bytes off the end damage the second block and leave the first whole.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    SmtFileData data;
    // The reader still returns 0 for a cut-off file; only bComplete tells that something is
    // lacking.
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_FALSE(data.bComplete);
    const smatviewtest::Reading r = Read(path, {2, 1, 1, 1});
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.x[0], 1e9);
    EXPECT_EQ(r.values[0].re, Encoded(0, 1, 0).re);
}

}  // namespace
