// The port-map text and the WavePort table: items, selector clamping, the
// number stream, the option line, blank lines and comments, and files that
// are neither.
#include "smatviewtesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using smatviewtest::Fixture;
using smatviewtest::Read;
using smatviewtest::TempFolder;

// Feeds small tables to the reader and checks what comes back for one selected matrix element. A
// TableCase row carries the file text, the selector asked for and the expected result; Check
// writes the text to a temporary folder, reads it and compares the count, the first point and the
// selector the reader hands back. A row with a count below 1 expects a failed reading with no
// points, and its other expectations are then ignored. Fixture files and the two line parsers are
// tested directly, without Check.
struct TableCase
{
    const char *name;
    // An empty name means that no file is written: Check then reads a path in the new folder at
    // which nothing was put.
    const char *file;
    std::string text;
    SParameterSelector selector;
    int count;  // below 1: the reading fails
    // Frequency of the first point in hertz, after the unit is applied: a port-map row starting
    // with 2 and no option line expects 2e9. Later points are covered by count alone.
    double x0;
    double re0;
    double im0;
    // The selector after the reader has moved it into the file's range. Failing rows leave it as
    // {}, since Check goes on to the next row before comparing it.
    SParameterSelector clamped;
};

// Two items make a 2 x 2 matrix, so a row of numbers after this map has 1 + 2 * 4 = 9 of them.
const char kMap2[] = "! 1: -> P1 M1\n! 2: -> P2 M1\n!END EXCITATION_MAPS\n";
const char kMap3[] = "! 1: -> P1 M1\n! 2: -> P2 M1\n! 3: -> P3 M1\n!END EXCITATION_MAPS\n";

void Check(const std::vector<TableCase> &cases)
{
    for (const TableCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = c.file[0] ? folder.Write(c.file, c.text) : folder.Path("missing.s");
        const smatviewtest::Reading r = Read(path, c.selector);
        if (c.count < 1) {
            EXPECT_LT(r.count, 1);
            EXPECT_TRUE(r.x.empty());
            continue;
        }
        // A wrong count leaves Check at once, so the remaining rows of the table are not run;
        // going on would index r.x[0] in a vector that may be empty.
        ASSERT_EQ(r.count, c.count);
        ASSERT_EQ(r.x.size(), static_cast<size_t>(c.count));
        EXPECT_DOUBLE_EQ(r.x[0], c.x0);
        // Values given as magnitude and angle pass through sine and cosine, so a part that should
        // be 0 comes back as a tiny number.
        EXPECT_NEAR(r.values[0].re, c.re0, 1e-9);
        EXPECT_NEAR(r.values[0].im, c.im0, 1e-9);
        EXPECT_EQ(r.selector.Input1, c.clamped.Input1);
        EXPECT_EQ(r.selector.Mod1, c.clamped.Mod1);
        EXPECT_EQ(r.selector.Input2, c.clamped.Input2);
        EXPECT_EQ(r.selector.Mod2, c.clamped.Mod2);
    }
}

// Makes a std::string of the first piece, because two C strings cannot be joined with +; callers
// can then append the rows.
std::string With(const char *head, const char *rows)
{
    return std::string(head) + rows;
}

TEST(PortMapTable, FixturesReadInGigahertzUnlessAnOptionLineSaysOtherwise)
{
    for (const auto &[name, x] : {std::pair<const char *, double>{"portmap.txt", 1.5e9}, {"portmap_mhz.txt", 1.5e6}}) {
        SCOPED_TRACE(name);
        const smatviewtest::Reading r = Read(Fixture(name), {2, 1, 1, 1});
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.x[0], x);
        EXPECT_EQ(r.values[0].re, 0.2);
        EXPECT_EQ(r.values[0].im, 0.0);
    }
}

TEST(PortMapTable, ItemsStreamsAndOptionsGiveTheSelectedElement)
{
    const std::string map3 = kMap3;
    // One row of 1 + 2 * 9 = 19 numbers. The real part spells row and column and the imaginary
    // part counts the pairs, so selector {2, 1, 3, 1} must give .23 and 6. The partial row makes
    // 24 numbers in total and the stray 7 between two rows 39; neither is a multiple of 19, so
    // both files must fail.
    const std::string rows3 = "2 .11 1 .12 2 .13 3 .21 4 .22 5 .23 6 .31 7 .32 8 .33 9\n";
    // In the clamping row the items are port 1 mode 1, port 1 mode 2 and port 2 mode 1. Selector
    // {0, 5, 9, 4} becomes {1, 2, 2, 1}: second item against third, value .23. With two items the
    // second pair is S21, so {1, 1, 2, 1} gives 3 there, while three items are read row by row.
    const std::vector<TableCase> cases = {
        {"two items: S11 S21 S12 S22", "a.txt", "! 1: -> P1 M1\n! 2: -> P2 M1\n!END EXCITATION_MAPS\n"
                                                "1 1 0 2 0 3 0 4 0\n",
         {1, 1, 2, 1}, 1, 1e9, 3, 0, {1, 1, 2, 1}},
        {"three items row-major", "a.txt", (map3 + rows3), {2, 1, 3, 1}, 1, 2e9, .23, 6, {2, 1, 3, 1}},
        {"a row over several lines and a second row", "a.txt",
         (map3 + "1 .11 1 .12 2\n .13 3 .21 4 .22 5\n .23 6 .31 7 .32 8 .33 9\n" + rows3), {3, 1, 3, 1}, 2,
         1e9, .33, 9, {3, 1, 3, 1}},
        {"comment lines inside the numbers are skipped", "a.txt",
         (map3 + "1 .11 1 .12 2 .13 3 ! first row\n! a comment\n.21 4 .22 5 .23 6 .31 7 .32 8 .33 9\n" + rows3)
             ,
         {3, 1, 1, 1}, 2, 1e9, .31, 7, {3, 1, 1, 1}},
        {"text after the rows ends them", "a.txt", (map3 + rows3 + "end of table\n1 2 3\n"), {1, 1, 1, 1},
         1, 2e9, .11, 1, {1, 1, 1, 1}},
        {"a partial last row fails the file", "a.txt", (map3 + rows3 + "3 .11 1 .12 2\n"), {1, 1, 1, 1}, -1,
         0, 0, 0, {}},
        {"a long row shifts what follows", "a.txt", (map3 + rows3 + "7\n" + rows3), {1, 1, 1, 1}, -1, 0, 0,
         0, {}},
        {"no end-of-map line", "a.txt", "! 1: -> P1 M1\n1 0.5 0\n", {1, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"selector clamped to the last item's port and its port's modes", "a.txt",
         "! a -> P1 M1\n! b M2 -> P1\n! c -> P2 M1\n!END EXCITATION_MAPS\n"
         "1 .11 0 .12 0 .13 0 .21 0 .22 0 .23 0 .31 0 .32 0 .33 0\n",
         {0, 5, 9, 4}, 1, 1e9, .23, 0, {1, 2, 2, 1}},
        {"no item for the selected pair", "a.txt",
         "! -> P1 M1\n! -> P2 M2\n!END EXCITATION_MAPS\n1 1 0 2 0 3 0 4 0\n", {2, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"magnitude and angle in kHz", "a.txt", With("# khz s ma\n", kMap2).append("2 1 90 2 0 3 0 4 0\n"),
         {1, 1, 1, 1}, 1, 2e3, 0, 1, {1, 1, 1, 1}},
        {"only the first option line counts", "a.txt",
         With("# Hz S RI\n# GHz S MA\n", kMap2).append("2 1 90 2 0 3 0 4 0\n"), {1, 1, 1, 1}, 1, 2, 1, 90,
         {1, 1, 1, 1}},
        {"impedance data are refused", "a.txt", With("# GHz Z RI\n", kMap2).append("2 1 0 2 0 3 0 4 0\n"),
         {1, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"recognised by content whatever the extension", "a.s2p", With(kMap2, "1.5 0.1 0 0.2 0.5 0.3 0 0.4 0\n"),
         {2, 1, 1, 1}, 1, 1.5e9, 0.2, 0.5, {2, 1, 1, 1}},
    };
    Check(cases);
}

TEST(WavePortTable, RowsInHertzOfMagnitudeAndPhase)
{
    // Two items, hence four pairs after the frequency, and a line of units before the first row.
    const std::string header = "Freq S(WavePort1:1,WavePort1:1):Mode(1) x WavePort2:1):Mode(1) y\nunits\n";
    // Pairs run row by row even for two items: {1, 1, 2, 1} takes the second pair, 2 at 180
    // degrees, which is -2. In the row with dashes the selected third pair is the unreadable one,
    // so 7 drops out and 8 becomes the first point.
    const std::vector<TableCase> cases = {
        {"element of the first item", "w.tab", (header + "1.5 0.5 90 2 0 3 0 4 0\n"), {1, 1, 1, 1}, 1, 1.5,
         0.5 * std::cos(3.141592653589 / 2), 0.5, {1, 1, 1, 1}},
        {"row-major pairs, extra numbers skipped", "w.tab", (header + "7 1 0 2 180 3 0 4 0 99 98 97\n8 1 0 2 0 3 0 4 0\n"),
         {1, 1, 2, 1}, 2, 7, -2, 2 * std::sin(3.141592653589), {1, 1, 2, 1}},
        {"a trailing blank line is no row", "w.tab", (header + "7 1 0 2 0 3 0 4 0\n\n"), {2, 1, 2, 1}, 1, 7,
         4, 0, {2, 1, 2, 1}},
        {"an unreadable pair leaves its frequency out", "w.tab",
         (header + "7 1 0 2 0 - - 4 0\n8 1 0 2 0 3 0 4 0\n"), {2, 1, 1, 1}, 1, 8, 3, 0, {2, 1, 1, 1}},
        {"selector clamped", "w.tab", (header + "7 1 0 2 0 3 0 4 0\n"), {-1, 9, 7, 0}, 1, 7, 2, 0,
         {1, 1, 2, 1}},
        {"a row without frequency fails", "w.tab", (header + "7 1 0 2 0 3 0 4 0\nx 1 0 2 0 3 0 4 0\n"),
         {1, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"two lines only", "w.tab", header, {1, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"a header without items", "w.tab", "Freq S11 S21\nunits\n7 1 0 2 0\n", {1, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"a plain two-column table is no format", "w.txt", "1 2\n3 4\n5 6\n", {1, 1, 1, 1}, -1, 0, 0, 0, {}},
        {"a missing file", "", "", {1, 1, 1, 1}, -1, 0, 0, 0, {}},
    };
    Check(cases);
}

TEST(WavePortTable, HeaderItemsAreFoundFromTheSamePlace)
{
    int port = -1, mode = -1;
    const char header[] = "a WavePort3 b):Mode(2) c WavePort4):Mode(1)";
    // The return value is how far the search got, so the next item is looked for from header +
    // used. With 0 the second call would find WavePort3 again.
    const int used = ParseWavePortName(header, port, mode);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(mode, 2);
    ASSERT_GT(used, 0);
    EXPECT_EQ(ParseWavePortName(header + used, port, mode) > 0, true);
    EXPECT_EQ(port, 4);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(ParseWavePortName("WavePort1 without marker", port, mode), 0);

    // The mode may stand before the port. The lower-case m3 below is not taken for a mode, and
    // that line gives 0.
    EXPECT_EQ(ParsePortMapLine("! 7: M3 -> P2", port, mode), 1);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(ParsePortMapLine("! -> P2 m3", port, mode), 0);
}

}  // namespace
