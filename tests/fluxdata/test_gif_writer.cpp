// GIF animation files: the bytes of the header, a frame's blocks and its
// image data, a file Qt's own reader decodes frame for frame, and the
// refusals a corrupt file would otherwise come from.
#include "fluxtesthelpers.h"

#include "gifwriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <random>
#include <set>

using namespace fluxtest;
using namespace umxflux;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray Lzw(const QByteArray &indices)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeLzwImageData(buffer, indices);
    return buffer.data();
}

}  // namespace

TEST(GifWriter, HeaderFrameBlocksAndTrailerByteForByte)
{
    Folder folder;
    const QString path = folder.Path("one.gif");
    GifWriter gif;
    ASSERT_TRUE(gif.open(path, 1, 1)) << qPrintable(gif.errorText());
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(QColor(250, 254, 250, 10));  // below RGB565 precision of white; alpha dropped
    ASSERT_TRUE(gif.addFrame(pixel, 0));
    ASSERT_TRUE(gif.finish());
    EXPECT_FALSE(gif.finish()) << "a closed writer cannot finish again";

    QByteArray expected = QByteArray("GIF89a") + Hex("0100" "0100" "000000")
                        + Hex("21FF0B") + "NETSCAPE2.0" + Hex("0301000000");
    ASSERT_EQ(expected.size(), 32);
    // Graphic control: disposal 1, delay 0 written as 1; descriptor 1 x 1
    // with a local table of 256 entries.
    expected += Hex("21F904040100" "0000" "2C" "0000" "0000" "0100" "0100" "87");
    expected += Hex("FFFFFF") + QByteArray(255 * 3, '\0');
    expected += Hex("08040001040400");
    expected += ";";
    EXPECT_EQ(ReadAll(path).toHex(), expected.toHex());
}

TEST(GifWriter, ImageDataOfShortAndLongIndexStreams)
{
    EXPECT_EQ(Lzw(QByteArray()).toHex(), Hex("080300030200").toHex());
    EXPECT_EQ(Lzw(QByteArray(1, '\0')).toHex(), Hex("08040001040400").toHex());
    // Enough distinct pairs to fill the dictionary: every sub-block but the
    // last holds 255 bytes, and the data ends with the terminator.
    std::mt19937 random(7);
    QByteArray noise(60000, '\0');
    for (char &c : noise)
        c = static_cast<char>(random() & 0xFF);
    const QByteArray data = Lzw(noise);
    ASSERT_EQ(data[0], 8);
    qsizetype at = 1;
    while (static_cast<unsigned char>(data[at]) == 255)
        at += 256;
    ASSERT_LT(at, data.size());
    at += 1 + static_cast<unsigned char>(data[at]);
    EXPECT_EQ(at + 1, data.size());
    EXPECT_EQ(data.back(), '\0');
}

TEST(GifWriter, QtDecodesEveryFrameWithItsColoursAndTheFileLoopsForever)
{
    Folder folder;
    const QString path = folder.Path("anim.gif");
    // Frame 2 carries 600 colour keys: the table takes the 256 most
    // frequent, the LZW dictionary fills and starts over.
    QImage noise(160, 120, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(int(random() % 6) * 40, int(random() % 10) * 25, int(random() % 10) * 25));
    QImage red(80, 60, QImage::Format_RGB32);  // another size: stretched
    red.fill(QColor(255, 0, 0));
    QImage blue(160, 120, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    GifWriter gif;
    ASSERT_TRUE(gif.open(path, 160, 120));
    ASSERT_TRUE(gif.addFrame(red, 10));
    ASSERT_TRUE(gif.addFrame(noise, 20));
    ASSERT_TRUE(gif.addFrame(blue, 30));
    ASSERT_TRUE(gif.finish());

    QImageReader reader(path);
    ASSERT_TRUE(reader.supportsAnimation());
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
    std::vector<QImage> frames;
    for (QImage frame; reader.read(&frame);)
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].size(), QSize(160, 120));
    EXPECT_EQ(frames[0].pixel(159, 119), qRgb(255, 0, 0));
    EXPECT_EQ(frames[2].pixel(0, 0), qRgb(0, 0, 255));
    // Every noise pixel decodes to a colour near its own: the LZW stream
    // survived the dictionary restarts.
    int far = 0;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            const QRgb a = noise.pixel(x, y), b = frames[1].pixel(x, y);
            far += std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48
                   || std::abs(qBlue(a) - qBlue(b)) > 48;
        }
    }
    EXPECT_EQ(far, 0);
}

TEST(GifWriter, TheColourTableHoldsTheMostFrequentKeysThenBlack)
{
    // Key 1000 + k: red 0, green and blue from k, never black itself.
    auto colourOf = [](int k) {
        const int key = 1000 + k;
        return qRgb(((key >> 11) & 31) << 3, ((key >> 5) & 63) << 2, (key & 31) << 3);
    };
    auto expanded = [](QRgb c) {
        const char rgb[3] = {static_cast<char>(qRed(c) / 8 * 255 / 31), static_cast<char>(qGreen(c) / 4 * 255 / 63),
                             static_cast<char>(qBlue(c) / 8 * 255 / 31)};
        return QByteArray(rgb, 3);
    };
    Folder folder;
    for (int keys : {255, 256, 257}) {
        SCOPED_TRACE(keys);
        // Every key twice, the last one once: with 257 it is the one left out.
        QImage picture(2 * keys - 1, 1, QImage::Format_RGB32);
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, 0, colourOf(x / 2));
        const QString path = folder.Path("table.gif");
        GifWriter gif;
        ASSERT_TRUE(gif.open(path, picture.width(), 1));
        ASSERT_TRUE(gif.addFrame(picture, 1));
        ASSERT_TRUE(gif.finish());
        const QByteArray table = ReadAll(path).mid(32 + 18, 768);
        std::set<QByteArray> entries;
        for (int e = 0; e < 256; ++e)
            entries.insert(table.mid(3 * e, 3));
        for (int k = 0; k < std::min(keys, 256); ++k) {
            if (keys == 257 && k == 256)
                continue;
            EXPECT_TRUE(entries.count(expanded(colourOf(k)))) << "key " << k;
        }
        if (keys == 257) {
            EXPECT_FALSE(entries.count(expanded(colourOf(256)))) << "the least frequent key is left out";
        }
        EXPECT_EQ(table.mid(3 * 255, 3) == QByteArray(3, '\0'), keys == 255) << "black fills what is not used";
    }
}

TEST(GifWriter, RefusalsCarryAText)
{
    Folder folder;
    GifWriter wide;
    EXPECT_FALSE(wide.open(folder.Path("wide.gif"), 70000, 10));
    EXPECT_EQ(wide.errorText(), "GIF picture too large: 70000 × 10 pixels, at most 65535 × 65535");
    EXPECT_FALSE(QFile::exists(folder.Path("wide.gif")));

    GifWriter nowhere;
    EXPECT_FALSE(nowhere.open(folder.Path("no/such/a.gif"), 10, 10));
    EXPECT_FALSE(nowhere.errorText().isEmpty());
    EXPECT_FALSE(nowhere.addFrame(QImage(10, 10, QImage::Format_RGB32), 5));
    EXPECT_FALSE(nowhere.finish());
    EXPECT_FALSE(nowhere.errorText().isEmpty());

    GifWriter null;
    ASSERT_TRUE(null.open(folder.Path("null.gif"), 4, 4));
    EXPECT_FALSE(null.addFrame(QImage(), 5));
    EXPECT_EQ(null.errorText(), "Cannot prepare a GIF frame of 4 × 4 pixels");

    GifWriter full;
    if (QFile::exists("/dev/full")) {
        EXPECT_FALSE(full.open("/dev/full", 10, 10)) << "a short header write";
        EXPECT_FALSE(full.errorText().isEmpty());
    }
}
