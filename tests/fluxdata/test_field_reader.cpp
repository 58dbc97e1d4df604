// Field frames and series as the viewer reads them: every refusal with its
// own text, the header rules, the values and their statistics, the series
// scan over other grids, separators and a torn tail.
#include "fluxtesthelpers.h"

#include "fieldfileindex.h"
#include "fieldfilereader.h"
#include "texttokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fluxtest;
using namespace umxflux;

namespace {

// Sets just the grid and the value size. The rest stays at FrameSpec's defaults, and tests below
// compare against those as literals, such as nT 7, Delta 0.001, Xmin -0.002 and a last value of
// 2.5 in a 2 by 3 grid, so changing a default breaks them.
FrameSpec Spec(int nX, int nY, int accuracy = 8)
{
    FrameSpec spec;
    spec.nX = nX;
    spec.nY = nY;
    spec.accuracy = accuracy;
    return spec;
}

}  // namespace

// Each case spoils one good 2 by 3 frame, or builds a bad one, and expects the exact error text. A
// refusal must also leave the caller's frame as it was, and a null error pointer must be accepted.
TEST(FieldFrameReader, EachDamageIsRefusedWithItsOwnText)
{
    const std::string good = FrameText(Spec(2, 3));
    const std::string header = HeaderText(Spec(2, 3)) + "\r\n";
    std::string secondRowUnseparated = good;
    // Row 1 takes 2 * 8 = 16 bytes and its CR LF 2 more, so row 2 ends at data offset 34, where
    // the CR of the second separator stands. Overwriting that byte keeps the length right, so the
    // size check passes and the separator check has to catch it.
    secondRowUnseparated[header.size() + 16 + 2 + 16] = 'x';  // after row 2 of 16 bytes
    // Where two rules are broken at once the text shows which is checked first: a 1 by 1 grid is
    // reported for nX, not nY. The accuracy case carries 80 data bytes, more than the 2 * 32 + 2 =
    // 66 its grid would need, so a shortage of data can't be what refuses it.
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *error;
    } cases[] = {
        {"empty buffer", "", "bad data file"},
        {"wrong magic", Replace(good, "FormVer2.0", "FormVer3.0"), "bad data file"},
        {"key without its blank", Replace(good, "#UMXGROFLD_Delta 0.001", "#UMXGROFLD_Delta"), "bad data file"},
        {"keys out of order",
         Replace(good, "#UMXGROFLD_Xmin -0.002\r\n#UMXGROFLD_Ymin 0.003", "#UMXGROFLD_Ymin 0.003\r\n#UMXGROFLD_Xmin -0.002"),
         "bad data file"},
        {"repeated key", Replace(good, "#UMXGROFLD_Ymin 0.003", "#UMXGROFLD_Xmin 0.003"), "bad data file"},
        {"extra line between keys", Replace(good, "#UMXGROFLD_Ymin", "#note\r\n#UMXGROFLD_Ymin"), "bad data file"},
        {"nothing after the magic", "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 \r\n", "bad data file"},
        {"too small a grid, both", FrameText(Spec(1, 1)), "bad data file nX = 1 < 2"},
        {"too few rows", FrameText(Spec(2, 1)), "bad data file nY = 1 < 2"},
        {"accuracy 16", HeaderText(Spec(2, 2, 16)) + "\r\n" + std::string(80, '\0'),
         "abnormal accuracy [16], but must be 4 or 8"},
        {"51 of 52 data bytes", good.substr(0, good.size() - 1), "when read data file"},
        {"missing row separator", secondRowUnseparated,
         "bad data file: no CR LF after data row 2 of 3 (text format or damaged file)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldFrame frame;
        // A marker value that no parse of these frames would produce, so a partial write to the
        // statistics shows up below.
        frame.stats.max = 42;
        // Starts non-empty so that a refusal that forgot to set the text would fail the
        // comparison.
        QString error = "untouched";
        EXPECT_FALSE(parseFieldFrame(Bytes(c.bytes), frame, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_EQ(frame.stats.max, 42) << "a failed parse changed the frame";
        EXPECT_TRUE(frame.values.empty());
        // No error text asked for: the same outcome, no crash.
        EXPECT_FALSE(parseFieldFrame(Bytes(c.bytes), frame, nullptr));
    }
}

// Separators stand between rows but are not required after the last one: 3 rows of 16 bytes plus 2
// separators of 2 bytes make 52. Counting a third separator would refuse a frame that ends at its
// last value.
TEST(FieldFrameReader, TwoByThreeDoublesNeedExactlyFiftyTwoDataBytes)
{
    const FrameSpec spec = Spec(2, 3);
    FrameHeader header;
    const std::string text = FrameText(spec);
    // The header parser returns the offset of the first data byte, past the line end that closes
    // the header, and the value parser is then handed the data from there with its length.
    const int64_t at = parseFieldHeader(text.data(), static_cast<int64_t>(text.size()), &header, nullptr);
    ASSERT_EQ(at, static_cast<int64_t>(HeaderText(spec).size() + 2));
    EXPECT_EQ(frameDataSize(header), 52);
    EXPECT_EQ(text.size() - static_cast<size_t>(at), 52u);
    FieldFrame frame;
    QString error;
    // One byte short is refused and the exact size accepted, which pins the limit from both sides.
    EXPECT_FALSE(parseFieldValues(text.data() + at, 51, header, frame, &error));
    EXPECT_EQ(error, "when read data file");
    EXPECT_TRUE(parseFieldValues(text.data() + at, 52, header, frame, &error));
}

TEST(FieldFrameReader, HeaderFieldsAndValuesInFileRowOrder)
{
    for (const char *lineEnd : {"\r\n", "\n"}) {
        for (int accuracy : {4, 8}) {
            SCOPED_TRACE(std::string(accuracy == 4 ? "float" : "double") + (lineEnd[0] == '\n' ? " LF" : " CR LF"));
            FrameSpec spec = Spec(3, 2, accuracy);
            spec.lineEnd = lineEnd;
            // Three values to a row, so the rows are 1.25, -2, 3 and 4, 5, -0.5. Each number is
            // exact in a float, which lets the doubles compare equal to the input even when the
            // file stores 4-byte values.
            spec.values = {1.25, -2, 3, 4, 5, -0.5};
            FieldFrame frame;
            std::vector<double> doubles;
            QString error;
            // Bytes after the last row are ignored, since a frame's length follows from its
            // header. The series scan depends on this, as the next frame may come directly behind.
            ASSERT_TRUE(parseFieldFrame(Bytes(FrameText(spec) + "trailing bytes"), frame, &error, &doubles)) << qPrintable(error);
            const FrameHeader &h = frame.header;
            EXPECT_EQ(h.nT, 7);
            EXPECT_DOUBLE_EQ(h.Time, 2.5e-10);
            EXPECT_DOUBLE_EQ(h.Delta, 0.001);
            EXPECT_DOUBLE_EQ(h.Xmin, -0.002);
            EXPECT_DOUBLE_EQ(h.Ymin, 0.003);
            EXPECT_EQ(h.Accuracy, accuracy);
            EXPECT_EQ(h.LongUnit, "mm");
            EXPECT_DOUBLE_EQ(h.LongUnitFactor, 0.001);
            EXPECT_EQ(h.TimeUnit, "ns");
            EXPECT_DOUBLE_EQ(h.TimeUnitFactor, 1e-9);
            EXPECT_EQ(h.nX, 3);
            EXPECT_EQ(h.nY, 2);
            EXPECT_EQ(frame.values, (std::vector<float>{1.25f, -2, 3, 4, 5, -0.5f}));
            EXPECT_EQ(doubles, spec.values);
            EXPECT_EQ(frame.stats.min, -2);
            EXPECT_EQ(frame.stats.max, 5);
            EXPECT_EQ(frame.stats.absMax, 5);
            EXPECT_EQ(frame.stats.nonFinite, 0);
        }
    }
}

// A key must be present with its blank, but its value may be absent, and then the field keeps the
// value it had before parsing. The blank left at the end of the replaced lines matters: without it
// the key itself is refused.
TEST(FieldFrameReader, AbsentHeaderValuesKeepTheirStartingValues)
{
    std::string text = FrameText(Spec(2, 2));
    text = Replace(text, "#UMXGROFLD_Delta 0.001", "#UMXGROFLD_Delta ");
    text = Replace(text, "#UMXGROFLD_LongUnit mm 0.001", "#UMXGROFLD_LongUnit ");
    // The integer is read up to the point, so 8.5 gives 8, an accepted accuracy.
    text = Replace(text, "#UMXGROFLD_Accuracy 8", "#UMXGROFLD_Accuracy 8.5");
    FieldFrame frame;
    QString error;
    ASSERT_TRUE(parseFieldFrame(Bytes(text), frame, &error)) << qPrintable(error);
    EXPECT_DOUBLE_EQ(frame.header.Delta, 0.001);
    EXPECT_EQ(frame.header.LongUnit, "m");
    EXPECT_EQ(frame.header.LongUnitFactor, 1.0);
    EXPECT_EQ(frame.header.Accuracy, 8);
    // A negative step is passed on as read.
    text = Replace(FrameText(Spec(2, 2)), "#UMXGROFLD_Delta 0.001", "#UMXGROFLD_Delta -4");
    ASSERT_TRUE(parseFieldFrame(Bytes(text), frame, &error));
    EXPECT_EQ(frame.header.Delta, -4);
}

// Infinities and NaN are left out of min, max and absMax and counted in nonFinite. In the mixed
// case -3, 2 and 1 remain, giving -3, 2 and 3 with three values skipped. With nothing finite the
// statistics are 0.
TEST(FieldFrameReader, NonFiniteValuesAreCountedAndLeaveTheStatisticsAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        std::vector<double> values;
        double minimum, maximum, maxAbs;
        int64_t nonFinite;
    } cases[] = {
        {"mixed", {inf, -3, nan, 2, -inf, 1}, -3, 2, 3, 3},
        {"only NaN", {nan, nan, nan, nan, nan, nan}, 0, 0, 0, 6},
        {"beyond float range", {1e300, -1, 0, 0, 0, 0}, -1, 1e300, 1e300, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameSpec spec = Spec(2, 3);
        spec.values = c.values;
        FieldFrame frame;
        ASSERT_TRUE(parseFieldFrame(Bytes(FrameText(spec)), frame, nullptr));
        EXPECT_EQ(frame.stats.min, c.minimum);
        EXPECT_EQ(frame.stats.max, c.maximum);
        EXPECT_EQ(frame.stats.absMax, c.maxAbs);
        EXPECT_EQ(frame.stats.nonFinite, c.nonFinite);
    }
    // 1e300 is finite as a double but not as a float. The statistics come from the double, so it
    // counts as the maximum and not as non-finite, while the stored float becomes infinite. Code
    // that uses the values can therefore meet an infinity even when nonFinite is 0.
    FrameSpec spec = Spec(2, 3);
    spec.values = {1e300, -1, 0, 0, 0, 0};
    FieldFrame frame;
    ASSERT_TRUE(parseFieldFrame(Bytes(FrameText(spec)), frame, nullptr));
    EXPECT_TRUE(std::isinf(frame.values[0]));
}

TEST(TextTokens, RealIntegerAndNameTokens)
{
    struct RealCase
    {
        const char *line;
        double value;
        // Index just past what was consumed. In "3e" the exponent has no digits, so the token ends
        // at 1 before the e. In "  -x" the blanks and the sign are consumed, giving 3, although
        // the fallback is returned.
        int end;
    } reals[] = {
        {"  -1.5e+3 mm", -1500, 9}, {"3e", 3, 1},  {".5", 0.5, 2},       {"+2.", 2, 3},
        {"7E-2x", 0.07, 4},         {"abc", -9, 0}, {"  -x", -9, 3},     {"", -9, 0},
    };
    for (const RealCase &c : reals) {
        SCOPED_TRACE(c.line);
        int end = -1;
        // The fallback -9 is none of the numbers in the table, so a failed parse can't pass for a
        // good one.
        EXPECT_DOUBLE_EQ(parseRealToken(c.line, 0, &end, -9), c.value);
        EXPECT_EQ(end, c.end);
    }
    EXPECT_EQ(parseRealToken("inf", 0, nullptr, 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseRealToken(" -inf \r\n", 0, nullptr, 0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(parseRealToken("nan", 0, nullptr, 0)));
    // A word is taken only as the last thing on the line.
    EXPECT_EQ(parseRealToken("inf mm", 0, nullptr, 5), 5);

    // The fallback here is -1. It is returned for text without digits and also for a number too
    // large for an int, which is neither clamped nor wrapped.
    struct IntCase
    {
        const char *line;
        int value;
    } ints[] = {{" 42", 42}, {"-7\r\n", -7}, {"4.5", 4}, {"+3", 3}, {"x1", -1}, {"99999999999", -1}, {"-", -1}};
    for (const IntCase &c : ints) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseIntToken(c.line, 0, -1), c.value);
    }

    QString name = "kept";
    double value = 9;
    // A blank rest of line changes neither output, which is how an empty unit line keeps the
    // header's starting unit and factor.
    parseNameAndReal("   \r\n", 0, name, value);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(value, 9);
    parseNameAndReal(" um 1e-6\r\n", 0, name, value);
    EXPECT_EQ(name, "um");
    EXPECT_DOUBLE_EQ(value, 1e-6);
}

// An overlong line is handed out in pieces and loses nothing: 10005 bytes come as 9999 and then 6.
// The last piece is returned although no line feed ends it, and the call after it reports the end.
TEST(TextTokens, LinesKeepTheirLineFeedAndStopAt9999Bytes)
{
    const std::string text = "a\r\nb\n" + std::string(10005, 'x');
    LineCursor cursor{text.data(), static_cast<int64_t>(text.size()), 0};
    QByteArray line;
    ASSERT_TRUE(cursor.nextLine(line));
    EXPECT_EQ(line, "a\r\n");
    ASSERT_TRUE(cursor.nextLine(line));
    EXPECT_EQ(line, "b\n");
    ASSERT_TRUE(cursor.nextLine(line));
    EXPECT_EQ(line.size(), 9999);
    ASSERT_TRUE(cursor.nextLine(line));
    EXPECT_EQ(line.size(), 6);
    EXPECT_FALSE(cursor.nextLine(line));
}

// The first frame fixes the grid of the series. The 4 by 3 frame gets no entry, so index 1 is the
// third frame in the file, yet its bytes still count in the offsets. Accuracy may differ from
// frame to frame.
TEST(FieldSeries, FramesOfAnotherGridArePassedOverAndReadBackInOrder)
{
    Folder folder;
    FrameSpec first = Spec(2, 3);
    FrameSpec other = Spec(4, 3);
    FrameSpec third = Spec(2, 3, 4);
    third.nT = 9;
    third.values = {9, 8, 7, 6, 5, 4};
    const std::string a = FrameText(first) + "\r\n";
    const std::string b = FrameText(other) + "\r\n";
    const QString path = folder.Write("s.frames", a + b + FrameText(third));
    FieldFileIndex index;
    QString error;
    ASSERT_TRUE(index.scan(path, &error)) << qPrintable(error);
    EXPECT_EQ(index.path(), path);
    ASSERT_EQ(index.entries().size(), 2u);
    EXPECT_EQ(index.entries()[0].frameOffset, 0);
    EXPECT_EQ(index.entries()[0].dataOffset, static_cast<int64_t>(HeaderText(first).size() + 2));
    EXPECT_EQ(index.entries()[1].frameOffset, static_cast<int64_t>(a.size() + b.size()));
    EXPECT_EQ(index.entries()[1].header.nT, 9);
    FieldFrame frame;
    std::vector<double> doubles;
    ASSERT_TRUE(index.readFrame(1, frame, &error, &doubles)) << qPrintable(error);
    EXPECT_EQ(doubles, third.values);
    EXPECT_EQ(frame.header.Accuracy, 4);
    ASSERT_TRUE(index.readFrame(0, frame, &error));
    EXPECT_EQ(frame.values[5], 2.5f);
    EXPECT_FALSE(index.readFrame(2, frame, &error));
    EXPECT_EQ(error, "no frame 2");
    EXPECT_FALSE(index.readFrame(-1, frame, &error));
    EXPECT_EQ(error, "no frame -1");
}

// At most one line end is skipped between frames, so a second one ends the series. Whatever
// follows the last whole frame ends it quietly: the scan succeeds with the frames found so far and
// sets no error.
TEST(FieldSeries, SeparatorsAndTailsDecideWhereTheSeriesEnds)
{
    const std::string frame = FrameText(Spec(2, 3));
    struct Case
    {
        const char *name;
        std::string bytes;
        size_t frames;
    } cases[] = {
        {"CR LF between", frame + "\r\n" + frame + "\r\n", 2},
        {"LF between", frame + "\n" + frame, 2},
        {"nothing between", frame + frame + frame, 3},
        {"two line ends twice", frame + "\r\n\r\n" + frame, 1},
        {"torn last frame", frame + "\r\n" + frame.substr(0, frame.size() - 10), 1},
        {"torn header", frame + "\r\n" + frame.substr(0, 100), 1},
        {"other data after", frame + "\r\nsomething else entirely, longer than the magic line", 1},
        {"empty file", "", 0},
    };
    Folder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldFileIndex index;
        QString error;
        ASSERT_TRUE(index.scan(folder.Write("s.frames", c.bytes), &error)) << qPrintable(error);
        EXPECT_EQ(index.entries().size(), c.frames);
        EXPECT_TRUE(error.isEmpty());
    }
}

// Damage in the first frame fails the scan, unlike damage further on, and leaves the index without
// entries or path. An empty file is no failure but a series of no frames.
TEST(FieldSeries, AFileWithoutAGoodFirstFrameFailsWithItsText)
{
    const std::string frame = FrameText(Spec(2, 3));
    Folder folder;
    struct Case
    {
        const char *name;
        std::string bytes;
        QString error;
    } cases[] = {
        {"one cut frame", frame.substr(0, frame.size() - 1), "when read data file"},
        {"not a field file", "hello, this is not a field file at all, really not", "bad data file"},
        {"short file", "#UMX", "bad data file"},
        {"bad first header", Replace(frame, "#UMXGROFLD_nX 2", "#UMXGROFLD_nX 1"), "bad data file nX = 1 < 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldFileIndex index;
        QString error;
        EXPECT_FALSE(index.scan(folder.Write("s.frames", c.bytes), &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(index.entries().empty());
        EXPECT_TRUE(index.path().isEmpty());
    }
    FieldFileIndex index;
    QString error;
    const QString missing = folder.Path("missing.frames");
    EXPECT_FALSE(index.scan(missing, &error));
    EXPECT_EQ(error, "can't open data file {" + missing + "}");
    // An empty series has nothing to read.
    ASSERT_TRUE(index.scan(folder.Write("empty.frames", ""), &error));
    FieldFrame read;
    EXPECT_FALSE(index.readFrame(0, read, &error));
    EXPECT_EQ(error, "no frame 0");
}

// The index keeps offsets, not data, and readFrame goes back to the file, so a change after the
// scan has to come out as an error at reading time.
TEST(FieldSeries, AFileThatShrankOrVanishedAfterTheScanIsReported)
{
    Folder folder;
    const std::string frame = FrameText(Spec(2, 3));
    const QString path = folder.Write("s.frames", frame + frame);
    FieldFileIndex index;
    ASSERT_TRUE(index.scan(path, nullptr));
    folder.Write("s.frames", frame + frame.substr(0, frame.size() / 2));
    FieldFrame read;
    QString error;
    EXPECT_FALSE(index.readFrame(1, read, &error));
    EXPECT_EQ(error, "when read data file");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(index.readFrame(0, read, &error));
    EXPECT_EQ(error, "can't open data file {" + path + "}");
}

// The grid would need 2e9 * 2e9 * 8 = 3.2e19 bytes, beyond even a 64-bit integer. The claimed size
// must be refused against the 64 bytes present before memory is reserved, without a wrapped
// product slipping through, both in the scan and in the direct parse.
TEST(FieldSeries, AHeaderClaimingAHugeGridIsNotAllocated)
{
    Folder folder;
    FrameSpec spec = Spec(2000000000, 2000000000);
    const QString path = folder.Write("s.frames", HeaderText(spec) + "\r\n" + std::string(64, '\0'));
    FieldFileIndex index;
    QString error;
    EXPECT_FALSE(index.scan(path, &error));
    EXPECT_EQ(error, "when read data file");
    FieldFrame frame;
    EXPECT_FALSE(parseFieldFrame(Bytes(HeaderText(spec) + "\r\n" + std::string(64, '\0')), frame, &error));
    EXPECT_EQ(error, "when read data file");
}
