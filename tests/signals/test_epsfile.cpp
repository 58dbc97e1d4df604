// Permittivity maps: the grid of a box, the file layout the kernel reads,
// the header and value readers, and formula sampling.
#include "epsfile.h"
#include "languageguard.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks how a permittivity map goes from a box to a grid, from a grid to file bytes, and back
// through the header and value readers. A file is a text header ending with the #sValueFormat
// line, then records of 12 bytes: a little-endian double and a 32-bit node index. The helpers
// decode these bytes without the readers, so writer and readers are tested apart. Lengths in the
// header are a thousandth of the grid's, and stored values carry a node share: a half on an edge,
// a quarter at a corner.
constexpr qsizetype kRecord = 12;

// The header text up to the value section.
QByteArray headerOf(const QByteArray &file)
{
    // The line break is kept, so the size of the result is also the offset of the first record.
    const qsizetype key = file.indexOf("#sValueFormat");
    return file.left(file.indexOf('\n', key) + 1);
}

// The record number is a position in the file, which equals the node index only in files that list
// the nodes in order.
double storedValue(const QByteArray &file, qsizetype record)
{
    return qFromLittleEndian<double>(file.constData() + headerOf(file).size() + record * kRecord);
}

std::int32_t storedIndex(const QByteArray &file, qsizetype record)
{
    // The index follows the 8 bytes of the value.
    return qFromLittleEndian<std::int32_t>(file.constData() + headerOf(file).size()
                                           + record * kRecord + 8);
}

// Puts the signature line first and the value section's line last, so that a case varies only the
// keys between them.
QByteArray header(const QByteArray &lines)
{
    return QByteArray("#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n")
        + lines + "#sValueFormat NULL\r\n";
}

TEST(EpsFile, GridOfABoxHasTwoNodesASideAtLeast)
{
    struct Case
    {
        double step, x0, x1, y0, y1;
        tpl::EpsGrid expected;
    };
    // A step of zero or less becomes 1, swapped corners are put in order, and a side has its
    // length over the step, rounded, plus one node. The first box runs from -10 to 10, giving 21
    // nodes, and its flat side still gets 2. In the last, 5/2 rounds to 3 intervals and so 4
    // nodes.
    const Case cases[] = {
        {0, 10, -10, 5, 5, {1, -10, 5, 21, 2}},
        {0.5, 0, 10, 0, 4, {0.5, 0, 0, 21, 9}},
        {-3, 1, 1.2, 2, 1, {1, 1, 1, 2, 2}},
        // Half a step rounds away from zero.
        {2, 0, 5, 0, 3, {2, 0, 0, 4, 3}},
    };
    for (const Case &c : cases) {
        const tpl::EpsGrid g = tpl::epsGridFromBox(c.step, c.x0, c.x1, c.y0, c.y1);
        EXPECT_EQ(g.step, c.expected.step);
        EXPECT_EQ(g.xmin, c.expected.xmin);
        EXPECT_EQ(g.ymin, c.expected.ymin);
        EXPECT_EQ(g.nX, c.expected.nX);
        EXPECT_EQ(g.nY, c.expected.nY);
    }
}

// The file maker's defaults: an 80 mm square about the origin, 1 mm step,
// eps = 1 + 2 exp(-(r/20)^2) stored as the increment.
TEST(EpsFile, CentredFileHasTheKernelsLayout)
{
    const tpl::EpsGrid grid{1, -40, -40, 81, 81};
    // The formula gives the whole permittivity less one, which is the same increment that the
    // function below computes directly, as (r/20)^2 is (x*x + y*y)/400.
    const QList<double> increment = tpl::sampleEpsFormula(grid, "(1+2*exp(-(r/20)*(r/20)))-1");
    ASSERT_EQ(increment.size(), 81 * 81);
    const QByteArray file = tpl::writeCentredEpsFile(
        [&](double x, double y) { return 2 * std::exp(-(x * x + y * y) / 400); }, 1, 80, 80);
    const QByteArray expectedHeader =
        "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n"
        "#TopologyPrimitiv RECT_STAT \r\n#dDelta 0.001\r\n#Xmin -0.04\r\n#Ymin -0.04\r\n"
        "#nX 81\r\n#nY 81\r\n#nPoint 6561\r\n#nAccuracy 8\r\n#sNodeFormat NULL\r\n"
        "#sValueFormat NULL\r\n";
    EXPECT_EQ(headerOf(file), expectedHeader);
    EXPECT_EQ(file.size(), expectedHeader.size() + 6561 * kRecord);
    // The four records are the first corner, the middle of an edge, the centre and the last
    // corner, so each kind of share is met.
    for (qsizetype i : {qsizetype(0), qsizetype(40), qsizetype(81 * 40 + 40), qsizetype(6560)}) {
        EXPECT_EQ(storedIndex(file, i), i);
        // Nodes run along x first: record 3280 is column 40 of row 40.
        const int ix = int(i % 81);
        const int iy = int(i / 81);
        const double share = ((ix == 0 || ix == 80) ? 0.5 : 1) * ((iy == 0 || iy == 80) ? 0.5 : 1);
        EXPECT_NEAR(storedValue(file, i), increment[i] * share, 1e-12);
    }
    // At the centre the exponential is exactly 1 and the share is 1, so the value must be exact.
    EXPECT_EQ(storedValue(file, 81 * 40 + 40), 2.0);

    // A small step is written in exponent form, and the header reader has to accept that too.
    const QByteArray fine = tpl::writeCentredEpsFile([](double, double) { return 1; }, 0.05, 1, 1);
    EXPECT_TRUE(headerOf(fine).contains("\r\n#dDelta 5e-05\r\n#Xmin -0.0005\r\n"));
    // A centred file is refused for a zero step or a side that rounds to no interval, while
    // epsGridFromBox would replace the step or widen the side to two nodes.
    EXPECT_TRUE(tpl::writeCentredEpsFile([](double, double) { return 1; }, 0, 10, 10).isEmpty());
    EXPECT_TRUE(tpl::writeCentredEpsFile([](double, double) { return 1; }, 1, 0.2, 10).isEmpty());
}

TEST(EpsFile, NodeSharesAreAppliedBeforeRounding)
{
    const QByteArray file =
        tpl::writeEpsFile({1, 0, 0, 3, 3}, [](double, double) { return 1.0 / 3; });
    const double third = 1.0 / 3;
    const double shares[] = {0.25, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.25};
    // The order shows in the last digit: a third times 0.5, then rounded to 12 decimals, is
    // 0.166666666667, whereas rounding first would give 0.1666666666665.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(storedValue(file, i), std::round(third * shares[i] * 1e12) / 1e12) << i;
    EXPECT_EQ(storedValue(file, 1), 0.166666666667);
    EXPECT_EQ(file.size(), headerOf(file).size() + 9 * kRecord);

    int calls = 0;
    const QByteArray corners = tpl::writeEpsFile({2, -1, 7, 2, 2}, [&](double x, double y) {
        ++calls;
        return x + y;
    });
    // The function is sampled exactly once per node.
    EXPECT_EQ(calls, 4);
    // Node (1, 1) stands at (1, 9).
    EXPECT_EQ(storedValue(corners, 3), 10 * 0.25);
    EXPECT_TRUE(tpl::writeEpsFile({1, 0, 0, 1, 5}, [](double, double) { return 0; }).isEmpty());
}

TEST(EpsFile, FileSizeIsWhatTheWriterWritesWithoutSampling)
{
    // The last three grids have a single column, a zero step and a hundred million nodes. No file
    // is made for them, so their size must be 0.
    const tpl::EpsGrid grids[] = {
        {1, -40, -40, 81, 81}, {0.001, 0, 0, 2, 2}, {2.5, -123.25, 1e4, 301, 7}, {1, 0, 0, 1, 5},
        {0, 0, 0, 5, 5}, {1, 0, 0, 10000, 10000},
    };
    for (const tpl::EpsGrid &grid : grids) {
        SCOPED_TRACE(testing::Message() << grid.step << " " << grid.nX << " x " << grid.nY);
        int calls = 0;
        // A grid over the limit is not handed to the writer here; an empty array stands for its
        // result.
        const QByteArray file = tpl::epsGridTooLarge(grid)
            ? QByteArray()
            : tpl::writeEpsFile(grid, [&calls](double, double) { return ++calls, 0.5; });
        EXPECT_EQ(tpl::epsFileSize(grid), file.size());
    }
    // The header takes 223 bytes and the 6561 records 78732, which makes 78955.
    EXPECT_EQ(tpl::epsFileSize({1, -40, -40, 81, 81}), 223 + 81 * 81 * 12);
}

TEST(EpsFile, WrittenFilesReadBack)
{
    const tpl::EpsGrid grid{0.5, -120, 3, 5, 4};
    const QByteArray file = tpl::writeEpsFile(grid, [](double x, double y) { return x - y; });
    tpl::EpsGrid read;
    // The old text shows that a successful read clears the error.
    QString error = "stale";
    ASSERT_TRUE(tpl::readEpsHeader(file, &read, &error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(read.step, 0.5);
    EXPECT_EQ(read.xmin, -120);
    EXPECT_EQ(read.ymin, 3);
    EXPECT_EQ(read.nX, 5);
    EXPECT_EQ(read.nY, 4);
    const QList<double> values = tpl::readEpsValues(file, read);
    ASSERT_EQ(values.size(), 20);
    // The reader returns the values as stored and does not undo the shares of edges and corners.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(values[i], storedValue(file, i));
}

TEST(EpsFile, HeaderReaderFindsKeysAndRefusesWhatItCannotRead)
{
    const QString noGrid = "the file header has no grid step or grid size";
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString error;  // empty when the header reads
    };
    // The size beyond an int is 2^32 + 4, which would pass as a believable 4 if it were cut to 32
    // bits.
    const Case cases[] = {
        {"keys in another order, no origin",
         header("#nY 3\r\n#nX 4\r\n#nAccuracy 8\r\n#dDelta 0.002\r\n"), {}},
        {"one column", header("#dDelta 0.001\r\n#nX 1\r\n#nY 3\r\n"), noGrid},
        {"no step", header("#nX 4\r\n#nY 3\r\n"), noGrid},
        {"a step that is no number", header("#dDelta x\r\n#nX 4\r\n#nY 3\r\n"), noGrid},
        {"no magic", "#nX 4\r\n#nY 3\r\n#dDelta 0.001\r\n", "this is not a .eps distribution file"},
        {"values of two bytes", header("#dDelta 0.001\r\n#nX 4\r\n#nY 3\r\n#nAccuracy 2\r\n"),
         "the file stores values of '2' bytes - only 4 and 8 can be read"},
        // A few hundred bytes claiming ten billion nodes.
        {"a huge grid", header("#dDelta 0.001\r\n#nX 100000\r\n#nY 100000\r\n#nPoint 1\r\n"),
         "the grid of 100000 x 100000 nodes exceeds the limit of 50000000 nodes - such a map "
         "cannot be made"},
        {"a size beyond an int", header("#dDelta 0.001\r\n#nX 4294967300\r\n#nY 3\r\n"), noGrid},
    };
    LanguageGuard english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The sevens reveal whether a refused header has changed the caller's grid.
        tpl::EpsGrid grid{7, 7, 7, 7, 7};
        QString error;
        EXPECT_EQ(tpl::readEpsHeader(c.bytes, &grid, &error), c.error.isEmpty());
        EXPECT_EQ(error, c.error);
        if (c.error.isEmpty()) {
            // The file's 0.002 comes back as 2, and a missing origin reads as 0.
            EXPECT_EQ(grid.step, 2.0);
            EXPECT_EQ(grid.xmin, 0.0);
            EXPECT_EQ(grid.nX, 4);
            EXPECT_EQ(grid.nY, 3);
        } else {
            EXPECT_EQ(grid.nX, 7);
            // The grid passed here claims ten billion nodes, and the value reader must return
            // nothing for it along with each refused header.
            EXPECT_TRUE(tpl::readEpsValues(c.bytes, {1, 0, 0, 100000, 100000}).isEmpty());
        }
    }
    LanguageGuard russian(false);
    QString error;
    // The grid pointer may be null when only the verdict and its reason are wanted.
    EXPECT_FALSE(tpl::readEpsHeader(header("#nX 4\r\n"), nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("в шапке файла нет шага или размеров сетки"));
}

// The index directly follows the value, so a record takes 12 bytes at accuracy 8 and 8 bytes at
// accuracy 4. Any accuracy other than 8 writes a float.
QByteArray withRecords(const QByteArray &head, int accuracy,
                       const QList<std::pair<double, std::int32_t>> &records)
{
    QByteArray bytes = head;
    for (const auto &[value, index] : records) {
        char record[12];
        if (accuracy == 8)
            qToLittleEndian(value, record);
        else
            qToLittleEndian(float(value), record);
        qToLittleEndian(index, record + accuracy);
        bytes.append(record, accuracy + 4);
    }
    return bytes;
}

TEST(EpsFile, ValueReaderPlacesRecordsByIndexAtTheirWidth)
{
    // Indices -1 and 4 lie outside the four nodes and are skipped, index 3 comes twice and the
    // later 2.75 wins, and node 2 has no record and stays 0. Each value is exact as a float, so
    // both widths share one expected list.
    const QList<std::pair<double, std::int32_t>> records = {
        {0.5, 0}, {1.25, 3}, {9, -1}, {9, 4}, {2.75, 3}, {0.125, 1}};
    const tpl::EpsGrid grid{1, 0, 0, 2, 2};
    const QList<double> expected = {0.5, 0.125, 0, 2.75};
    for (int accuracy : {8, 4}) {
        SCOPED_TRACE(accuracy);
        const QByteArray head = header(
            QByteArray("#dDelta 0.001\r\n#nX 2\r\n#nY 2\r\n#nAccuracy ") + QByteArray::number(accuracy) + "\r\n");
        const QByteArray file = withRecords(head, accuracy, records);
        ASSERT_TRUE(tpl::readEpsHeader(file));
        // Without its last byte the file loses the whole record of node 1, which then reads as 0.
        EXPECT_EQ(tpl::readEpsValues(file, grid), expected);
        // A cut record at the end is not read.
        EXPECT_EQ(tpl::readEpsValues(file.left(file.size() - 1), grid),
                  (QList<double>{0.5, 0, 0, 2.75}));
    }
    const QByteArray two = withRecords(header("#dDelta 0.001\r\n#nX 2\r\n#nY 2\r\n#nAccuracy 2\r\n"),
                                       8, records);
    EXPECT_TRUE(tpl::readEpsValues(two, grid).isEmpty());
    EXPECT_TRUE(tpl::readEpsValues(QByteArray("#dDelta 0.001\r\n"), grid).isEmpty());
}

TEST(EpsFile, FormulaSamplingStopsAtTheFirstNodeWithoutANumber)
{
    const tpl::EpsGrid grid{2, -3, 1.5, 3, 2};
    struct Case
    {
        const char *formula;
        QString error;
    };
    const Case cases[] = {
        {"1/(x-x)", "at node (-3; 1.5) the formula gives no number"},
        {"2+t", "the formula contains a name the kernel does not know: t"},
        {"2+", "the formula could not be parsed"},
        {"x+y", {}},
    };
    LanguageGuard english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        QString error = "stale";
        const QList<double> values = tpl::sampleEpsFormula(grid, c.formula, &error);
        EXPECT_EQ(error, c.error);
        // Sampling gives all 3 x 2 values or none, never the part computed before the failure.
        EXPECT_EQ(values.size(), c.error.isEmpty() ? 6 : 0);
    }
    // x takes -3, -1 and 1 within each row, and y goes from 1.5 to 3.5 between the rows.
    EXPECT_EQ(tpl::sampleEpsFormula(grid, "x+y"), (QList<double>{-1.5, 0.5, 2.5, 0.5, 2.5, 4.5}));

    // A 2000 mm box at 0.1 mm: no sampling, and a reason to show.
    const tpl::EpsGrid huge = tpl::epsGridFromBox(0.1, 0, 2000, 0, 2000);
    // Each side has 2000/0.1 + 1 nodes, about 400 million in all against the limit of 50 million.
    EXPECT_EQ(huge.nX, 20001);
    QString error;
    EXPECT_TRUE(tpl::sampleEpsFormula(huge, "1", &error).isEmpty());
    EXPECT_TRUE(error.contains("exceeds the limit")) << error.toStdString();
    EXPECT_TRUE(tpl::writeEpsFile(huge, [](double, double) { return 0; }).isEmpty());
    // The x side asks for 10^12 intervals, more than an int holds. The count must stay a large
    // positive number, so that the size check still refuses the grid.
    const tpl::EpsGrid beyondInt = tpl::epsGridFromBox(1e-6, 0, 1e6, 0, 1);
    EXPECT_GT(beyondInt.nX, 2);
    EXPECT_TRUE(tpl::epsGridTooLarge(beyondInt));
}

} // namespace
