/*
 * Writes an animated GIF one picture at a time. Opening writes the file header and the loop block,
 * each added frame is reduced to its own table of 256 colours and compressed with LZW, and
 * finishing writes the trailer and closes the file. The calls have to come in that order, because
 * frames are scaled to the size given at opening and go straight to the open file. A failing step
 * returns false and leaves its text in the shared error string.
 */
#include "gifwriter.h"

#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace umxflux {

namespace {

// Codes below 256 stand for single colour indices. The last code, 4095, is the largest that fits
// in the 12 bits GIF allows.
constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kLastCode = 4095;

void appendLittleEndian16(QByteArray &bytes, int value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// Signed, because addFrame subtracts components and the differences can be negative.
struct Rgb
{
    int r, g, b;
};

// Unpacks a key of 5 red, 6 green and 5 blue bits and stretches each part to 0..255: red 31 gives
// 255, red 16 gives 16 * 255 / 31 = 131.
Rgb expandKey(int key)
{
    return {((key >> 11) & 0x1F) * 255 / 31, ((key >> 5) & 0x3F) * 255 / 63, (key & 0x1F) * 255 / 31};
}

// Codes packed least-significant bit first into sub-blocks of 255 bytes.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray &out) : m_out(out) {}

    // At most 7 bits are pending on entry and a code has at most 12, so 32 bits suffice. Code 256
    // at width 9 emits the byte 0x00 and keeps one set bit; code 5 then goes above it, giving 5 *
    // 2 + 1 = 0x0B.
    void put(int code, int width)
    {
        m_bits |= static_cast<uint32_t>(code) << m_pending;
        m_pending += width;
        while (m_pending >= 8) {
            putByte(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_pending -= 8;
        }
    }
    // Pads the last byte with zero bits, writes the unfinished sub-block and then the zero length
    // that ends the image data. Nothing may be put after it.
    void finish()
    {
        if (m_pending > 0)
            putByte(static_cast<char>(m_bits & 0xFF));
        if (!m_block.isEmpty()) {
            m_out.append(static_cast<char>(m_block.size()));
            m_out.append(m_block);
        }
        m_out.append('\0');
    }

private:
    // Each sub-block is preceded by its length in one byte, hence the limit of 255.
    void putByte(char byte)
    {
        m_block.append(byte);
        if (m_block.size() == 255) {
            m_out.append(static_cast<char>(255));
            m_out.append(m_block);
            m_block.clear();
        }
    }

    QByteArray &m_out;
    QByteArray m_block;
    uint32_t m_bits = 0;
    int m_pending = 0;
};

}  // namespace

// The prefix is the code of the longest known string so far; a miss writes it and enters the
// string extended by one index. For indices 7, 7, 7 the codes are 256, 7, 258, 257: the second 7
// misses and creates 258, the third finds it.
void writeLzwImageData(QIODevice &device, const QByteArray &indices)
{
    QByteArray out;
    out.append(static_cast<char>(8));
    CodeWriter codes(out);
    std::unordered_map<int, int> dictionary;
    dictionary.reserve(kLastCode + 1);
    int width = 9;
    int next = kFirstFreeCode;
    int prefix = -1;
    codes.put(kClearCode, width);
    for (const char c : indices) {
        const int b = static_cast<unsigned char>(c);
        if (prefix < 0) {
            prefix = b;
            continue;
        }
        // Unique for each pair, since b is below 256.
        const int key = prefix * 256 + b;
        const auto hit = dictionary.find(key);
        if (hit != dictionary.end()) {
            prefix = hit->second;
            continue;
        }
        codes.put(prefix, width);
        // With all 4096 codes taken, the clear code goes out at the old width before the reset,
        // because the decoder still reads at that width.
        if (next > kLastCode) {
            codes.put(kClearCode, width);
            dictionary.clear();
            next = kFirstFreeCode;
            width = 9;
        } else {
            dictionary.emplace(key, next);
            // A decoder enters each string one code later than this loop, so the width grows when
            // code 512 is assigned, not 511.
            if (next == (1 << width) && width < 12)
                ++width;
            ++next;
        }
        prefix = b;
    }
    // No indices at all leave the prefix at -1, and only the clear and end codes are written.
    if (prefix >= 0)
        codes.put(prefix, width);
    codes.put(kEndCode, width);
    codes.finish();
    device.write(out);
}

bool GifWriter::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool GifWriter::open(const QString &path, int width, int height)
{
    // Only the low 16 bits would be written: a corrupt file.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return fail(QStringLiteral("GIF picture too large: %1 × %2 pixels, at most 65535 × 65535")
                        .arg(width)
                        .arg(height));
    m_width = width;
    m_height = height;
    m_file.setFileName(path);
    // Unbuffered, so a short write shows at the write that fell short and
    // not at a close that nobody checks.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    // The zero flags byte after the size announces no global colour table, since every frame
    // brings its own. Sizes are stored low byte first: 640 becomes 80 02.
    QByteArray header("GIF89a");
    appendLittleEndian16(header, width);
    appendLittleEndian16(header, height);
    header.append("\x00\x00\x00", 3);
    header.append("\x21\xFF\x0B", 3);
    header.append("NETSCAPE2.0");
    // The two zero bytes after 01 are the loop count, and zero means repeat without end. The
    // length is passed because the text contains zero bytes.
    header.append("\x03\x01\x00\x00\x00", 5);
    if (m_file.write(header) != header.size())
        return fail(m_file.errorString());
    return true;
}

// Keeps the 256 most frequent colours of this picture and maps the others to the nearest of them.
// The delay is in hundredths of a second.
bool GifWriter::addFrame(const QImage &picture, int delay)
{
    // RGB32 makes each pixel one QRgb, which the row pointer below relies on.
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.width() != m_width || image.height() != m_height)
        image = image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A null picture, or one too large for memory, has no pixels to read.
    if (image.width() != m_width || image.height() != m_height)
        return fail(QStringLiteral("Cannot prepare a GIF frame of %1 × %2 pixels").arg(m_width).arg(m_height));

    std::vector<uint32_t> counts(65536, 0);
    std::vector<uint16_t> keys(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const QRgb p = row[x];
            // Pure red (255, 0, 0) gives 31 << 11 = 63488. Dropping the low bits limits the keys
            // to 65536, so plain arrays can be indexed by them.
            const int key = ((qRed(p) >> 3) << 11) | ((qGreen(p) >> 2) << 5) | (qBlue(p) >> 3);
            keys[static_cast<size_t>(y) * m_width + x] = static_cast<uint16_t>(key);
            ++counts[static_cast<size_t>(key)];
        }
    }
    std::vector<int> used;
    for (int key = 0; key < 65536; ++key) {
        if (counts[static_cast<size_t>(key)] > 0)
            used.push_back(key);
    }
    // Most frequent first; colours with equal counts come in no fixed order, which matters only at
    // the cut after 256.
    std::sort(used.begin(), used.end(),
              [&counts](int a, int b) { return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)]; });
    const size_t entries = std::min<size_t>(used.size(), 256);
    // Unused entries stay black but are still written, as the frame announces a full table.
    std::vector<Rgb> table(256, Rgb{0, 0, 0});
    for (size_t k = 0; k < entries; ++k)
        table[k] = expandKey(used[k]);
    // Nearest entry once per colour key, not per pixel.
    std::vector<uint8_t> indexOfKey(65536, 0);
    for (const int key : used) {
        const Rgb c = expandKey(key);
        int best = 0;
        int bestDistance = -1;
        for (size_t p = 0; p < entries; ++p) {
            const int dr = c.r - table[p].r, dg = c.g - table[p].g, db = c.b - table[p].b;
            // Green differences weigh most and red least. On equal distance the earlier, more
            // frequent entry is kept.
            const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                best = static_cast<int>(p);
                bestDistance = distance;
                if (distance == 0)
                    break;
            }
        }
        indexOfKey[static_cast<size_t>(key)] = static_cast<uint8_t>(best);
    }
    QByteArray indices(static_cast<qsizetype>(keys.size()), Qt::Uninitialized);
    for (size_t i = 0; i < keys.size(); ++i)
        indices[static_cast<qsizetype>(i)] = static_cast<char>(indexOfKey[keys[i]]);

    // The flags byte 04 tells viewers to leave the frame in place and sets no transparent colour.
    QByteArray block("\x21\xF9\x04\x04", 4);
    appendLittleEndian16(block, std::clamp(delay, 1, kMaxSide));
    block.append("\x00\x00\x2C", 3);
    appendLittleEndian16(block, 0);
    appendLittleEndian16(block, 0);
    appendLittleEndian16(block, m_width);
    appendLittleEndian16(block, m_height);
    // Announces a local colour table of 2^(7+1) = 256 entries, which the loop below must match
    // exactly.
    block.append(static_cast<char>(0x87));
    for (const Rgb &c : table) {
        block.append(static_cast<char>(c.r));
        block.append(static_cast<char>(c.g));
        block.append(static_cast<char>(c.b));
    }
    if (m_file.write(block) != block.size())
        return fail(m_file.errorString());
    writeLzwImageData(m_file, indices);
    // The LZW writer returns nothing, so its outcome is taken from the file's error state.
    if (m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    return true;
}

bool GifWriter::finish()
{
    if (!m_file.isOpen())
        return fail(QStringLiteral("GIF file is not open"));
    m_file.write(";", 1);
    // Error state and text are taken before closing, because close resets the error string.
    const bool ok = m_file.error() == QFileDevice::NoError;
    const QString text = m_file.errorString();
    m_file.close();
    return ok ? true : fail(text);
}

}  // namespace umxflux
