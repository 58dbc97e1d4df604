/*
 * Compares the QString to CP1251 conversion with a slow reference that handles one character at a
 * time. Difference runs both under the two policies for U+0098 and compares the bytes and the
 * lossy flag. The test feeds it single UTF-16 units, one long text of them and chosen surrogate
 * sequences.
 */
#include "cp1251table.h"
#include "mfccp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The conversion as first written, one character and one table search at a
// time: the fast one must give its bytes for every text.
QByteArray SlowCp1251(const QString &text, bool &lossy, Cp1251Undefined undefined)
{
    lossy = false;
    QByteArray out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        // A valid pair is one character, so its second unit is skipped and the pair gives one '?'
        // instead of two. A lone surrogate gives one '?' too.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        // Stays -1 while no byte is found. The letters from U+0410 to U+044F lie in one run, so
        // U+0416 becomes 0xC6; U+FFFD skips the table search and counts as lost.
        int byte = -1;
        if (u >= 0x0410 && u <= 0x044F)
            byte = u - 0x0410 + 0xC0;
        else if (u == 0x0098)
            byte = undefined == Cp1251Undefined::AsByte98 ? 0x98 : -1;
        else if (u != 0xFFFD)
            for (int k = 0; k < 128 && byte < 0; ++k)
                if (kCp1251UpperHalf[k] == u)
                    byte = 0x80 + k;
        if (byte < 0)
            lossy = true;
        out.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

// Empty when both conversions agree on the text, else what differs.
std::string Difference(const QString &text)
{
    for (const Cp1251Undefined undefined : {Cp1251Undefined::AsByte98, Cp1251Undefined::Lost}) {
        bool slowLossy = false;
        const QByteArray slow = SlowCp1251(text, slowLossy, undefined);
        // Starts as the opposite of the expected flag, so a conversion that forgets to set it is
        // caught.
        bool lossy = !slowLossy;
        const QByteArray fast = QStringToCp1251(text, &lossy, undefined);
        if (fast != slow || lossy != slowLossy)
            return "bytes " + fast.toHex().toStdString() + " instead of " + slow.toHex().toStdString()
                   + (lossy != slowLossy ? ", lossy wrong" : "");
    }
    return std::string();
}

TEST(Cp1251Fast, EveryUtf16UnitAndSurrogatePairGivesTheBytesOfTheCharacterByCharacterConversion)
{
    // Each unit alone, and all of them in one text between ASCII runs.
    QString all;
    // The counter is an int because a char16_t would wrap after 0xFFFF and the loop would not end.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString one{QChar(char16_t(u))};
        ASSERT_EQ(Difference(one), "") << "U+" << std::hex << u;
        // In the joined text 0xDBFF and 0xDC00 become neighbours and form a valid pair, which the
        // single units cannot show.
        all += one;
        if (u % 97 == 0)
            all += QStringLiteral("plain ASCII run ");
    }
    EXPECT_EQ(Difference(all), "") << "every unit in one text";

    const struct
    {
        const char *what;
        std::vector<char16_t> units;
    } cases[] = {
        {"pair", {0xD83D, 0xDE00}},
        {"pair between letters", {'x', 0xD800, 0xDC00, 0x0416, 'y'}},
        {"last pair", {'a', 0xDBFF, 0xDFFF}},
        {"high surrogate at the end", {'a', 0xD800}},
        {"two high surrogates then a low", {0xD800, 0xD801, 0xDC00}},
        {"low before high", {0xDC00, 0xD800, 'z'}},
        {"high then U+0098", {0xD800, 0x0098, 0x0401}},
        {"empty", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Difference(QString(reinterpret_cast<const QChar *>(c.units.data()), qsizetype(c.units.size()))), "")
            << c.what;
}

}  // namespace
