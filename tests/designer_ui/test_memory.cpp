/*
 * Checks how memory figures are read from text into bytes, and how a ring chart lays out memory
 * shares. The reading tests go from literal text to a temporary file and then to the machine's own
 * figures. Most chart tests fill a MemoryDonut::Data and inspect the result of the static
 * layoutFor, so they need no widget; the last one also paints a widget and samples a pixel. Fields
 * of Data left unset count as input too, since an unset known stands for an unknown machine.
 */
#include "language.h"
#include "meminfo.h"
#include "memoryestimate.h"
#include "memorydonut.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

TEST(MemInfo, KilobytesBecomeBytesAndBothLinesAreNeeded)
{
    // 16 kB is 16 * 1024 = 16384 bytes, and an available figure above the total is cut to it.
    // MemFree does not stand in for a lacking MemAvailable. A zero, empty or differently cased
    // total fails, and a failed read leaves both figures at 0.
    const struct
    {
        const char *text;
        bool ok;
        double total;
        double available;
    } cases[] = {
        {"MemTotal: 16 kB\nMemAvailable: 32 kB\n", true, 16384, 16384},
        {"MemTotal:       16 kB\nMemFree: 4 kB\nMemAvailable:    8 kB\n", true, 16384, 8192},
        {"MemTotal: 16 kB\nMemFree: 4 kB\n", false, 0, 0},
        {"MemTotal: 0 kB\nMemAvailable: 8 kB\n", false, 0, 0},
        {"MemAvailable: 8 kB\n", false, 0, 0},
        {"MemTotal:\nMemAvailable: 8 kB\n", false, 0, 0},
        {"memtotal: 16 kB\nMemAvailable: 8 kB\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto &c : cases) {
        const MemInfo info = parseMemInfo(QByteArray(c.text));
        EXPECT_EQ(info.ok, c.ok) << c.text;
        EXPECT_EQ(info.total, c.total) << c.text;
        EXPECT_EQ(info.available, c.available) << c.text;
    }
}

TEST(MemInfo, ReadsAFileAndAMissingFileIsNotOk)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("MemTotal: 2048 kB\nMemAvailable: 1024 kB\n");
    // Closing flushes the text to disk; the file itself stays until the QTemporaryFile is
    // destroyed.
    file.close();
    const MemInfo info = readMemInfoFile(file.fileName());
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.total, 2048.0 * 1024);
    EXPECT_FALSE(readMemInfoFile(QStringLiteral("/nonexistent/meminfo")).ok);
    // This machine's own file.
    const MemInfo own = readMemInfo();
    EXPECT_TRUE(own.ok);
    EXPECT_LE(own.available, own.total);
}

class Donut : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override { setEnglish(false); }
};

TEST_F(Donut, ShortMemoryFillsTheRestInRedAndSaysNotEnough)
{
    MemoryDonut::Data d;
    d.known = true;
    d.total = 8 * kGiB;
    d.system = 6 * kGiB;
    d.kernel = 3 * kGiB;
    const MemoryDonut::Layout l = MemoryDonut::layoutFor(d);
    EXPECT_TRUE(l.shortOfMemory);
    // The system takes 6/8 of 360 = 270 degrees, leaving 90. The kernel would need 3/8, or 135, so
    // it fills those 90 and the missing 1/8 becomes a shortage of 45.
    EXPECT_DOUBLE_EQ(l.systemSweep, 270.0);
    EXPECT_DOUBLE_EQ(l.kernelSweep, 90.0);
    EXPECT_DOUBLE_EQ(l.shortageSweep, 45.0);
    EXPECT_EQ(l.kernelColour, QColor(0xff, 0x6b, 0x6b));
    ASSERT_EQ(l.legend.size(), 3);
    EXPECT_EQ(l.legend.last().label, QStringLiteral("Not enough"));
    EXPECT_EQ(tpl::formatByteSize(l.legend.last().value), QStringLiteral("1.0 GB"));
}

TEST_F(Donut, TinySharesStillShowTheMinimumAngle)
{
    MemoryDonut::Data d;
    d.known = true;
    d.total = 16 * kGiB;
    d.system = 4 * kGiB;
    d.kernel = 1024;
    d.patternOn = true;
    d.pattern = 10;
    const MemoryDonut::Layout l = MemoryDonut::layoutFor(d);
    EXPECT_FALSE(l.shortOfMemory);
    // 1024 bytes of 16 GiB would be about 0.00002 degrees, so the sweep is raised to 1.5.
    EXPECT_DOUBLE_EQ(l.kernelSweep, 1.5);
    EXPECT_DOUBLE_EQ(l.patternSweep, 1.5);
    EXPECT_EQ(l.kernelColour, QColor(0x34, 0xe3, 0xc4));
    EXPECT_EQ(l.legend.last().label, QStringLiteral("Will remain free"));
}

TEST_F(Donut, UnknownMachineShowsQuestionMarkAndTheRunAlone)
{
    MemoryDonut::Data d;
    d.kernel = 3 * kGiB;
    d.patternOn = true;
    d.pattern = 1 * kGiB;
    d.frequencies = 10;
    const MemoryDonut::Layout l = MemoryDonut::layoutFor(d);
    EXPECT_EQ(l.centreText, QStringLiteral("?"));
    // With no total to measure against, the ring is shared by the run alone: 3 of 4 GiB gives 270
    // degrees and 1 of 4 gives 90.
    EXPECT_DOUBLE_EQ(l.systemSweep, 0.0);
    EXPECT_DOUBLE_EQ(l.kernelSweep, 270.0);
    EXPECT_DOUBLE_EQ(l.patternSweep, 90.0);
    EXPECT_FALSE(l.shortOfMemory);
    ASSERT_EQ(l.legend.size(), 2);
    EXPECT_EQ(l.legend[1].label, QStringLiteral("Pattern: 10 freq., whole domain"));
    d.frequencies = 1;
    d.borderOnly = true;
    EXPECT_EQ(MemoryDonut::layoutFor(d).legend[1].label, QStringLiteral("Pattern: border only"));
}

TEST_F(Donut, RingSizeFollowsHeightUpToItsLimit)
{
    // The ring is 12 less than the height, 100 - 12 = 88, and stops growing at 164.
    EXPECT_EQ(MemoryDonut::ringDiameter(100), 88);
    EXPECT_EQ(MemoryDonut::ringDiameter(176), 164);
    EXPECT_EQ(MemoryDonut::ringDiameter(400), 164);
    MemoryDonut donut;
    MemoryDonut::Data d;
    d.known = true;
    d.total = 8 * kGiB;
    d.system = 6 * kGiB;
    d.kernel = 3 * kGiB;
    donut.setData(d);
    // The sampled point assumes a ring of 164 in a height of 176, so the widget must have its
    // hinted size before it is grabbed.
    donut.resize(donut.sizeHint());
    const QImage image = donut.grab().toImage();
    // The shortage arc runs just outside the ring from 12 o'clock.
    const QColor arc = image.pixelColor(8 + 164 / 2 + 3, (176 - 164) / 2 - 5);
    // The point is x = 8 + 82 + 3 = 93, y = 6 - 5 = 1. Loose bounds ask for a reddish pixel, not
    // an exact colour, as smoothing can blend the arc's edge.
    EXPECT_GT(arc.red(), 200);
    EXPECT_LT(arc.green(), 160);
    EXPECT_EQ(donut.objectName(), QStringLiteral("memoryDonut"));
}

} // namespace
