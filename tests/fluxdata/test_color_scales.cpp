// Colour scales: the palette stops at their positions, interpolation in
// OKLab between them and in sRGB between custom levels, the level tables
// and the accent colours.
#include "colorscales.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace umxflux;

namespace {

// Channels are kept in 16 bits; a round trip through OKLab stays within one
// step of 8 bits.
void ExpectColor(const QColor &actual, const char *hex)
{
    const QColor expected = QColor::fromString(QLatin1String(hex));
    // The tolerance is half an 8-bit step, about 0.002. It is applied to the fractional channels,
    // so a difference too small to show in name() can still be measured.
    EXPECT_NEAR(actual.redF(), expected.redF(), 0.5 / 255) << hex << " vs " << qPrintable(actual.name());
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 0.5 / 255) << hex << " vs " << qPrintable(actual.name());
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 0.5 / 255) << hex << " vs " << qPrintable(actual.name());
    EXPECT_EQ(actual.alpha(), 255);
}

}  // namespace

TEST(ColorScales, PaletteEndsCentreAndAccentColours)
{
    const LevelColors levels = legacyLevelColors();
    struct Case
    {
        // A plain int, so that the table can also pass kinds outside the known ones: 7 and -1 must
        // give the same colours as ScaleWave at the same t.
        int kind;
        // Positions outside 0 to 1 take the colour of the nearer end: -3 gives the colour of 0,
        // and 7 that of 1.
        double t;
        const char *hex;
    } cases[] = {
        {ScaleWave, 0, "#f1e8ff"},   {ScaleWave, 0.5, "#131a28"}, {ScaleWave, 1, "#c4f7ee"},
        {ScaleWave, 0.125, "#d7bdff"}, {ScaleWave, -3, "#f1e8ff"}, {ScaleWave, 7, "#c4f7ee"},
        {ScaleGlow, 0, "#0a0e16"},   {ScaleGlow, 1, "#fff3d6"},   {ScaleGlow, 4 / 7.0, "#b07cff"},
        {ScaleAuto, 0, "#f1e8ff"},   {ScaleAuto, 0.5, "#131a28"}, {7, 1, "#c4f7ee"},
        {-1, 0.5, "#131a28"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " t " << c.t);
        ExpectColor(scaleColor(c.kind, levels, c.t), c.hex);
    }
    struct Role
    {
        // Roles 7 and -1 have no colour of their own and fall back to that of role 0.
        int role;
        const char *hex;
    } roles[] = {{0, "#b07cff"}, {1, "#9fb0c8"}, {2, "#6c7d97"}, {3, "#34e3c4"},
                 {4, "#3a4a6b"}, {5, "#ffcf5c"}, {7, "#b07cff"}, {-1, "#b07cff"}};
    for (const Role &r : roles) {
        SCOPED_TRACE(r.role);
        EXPECT_EQ(themeColor(r.role).name(), QString::fromLatin1(r.hex));
    }
}

TEST(ColorScales, BetweenStopsTheColourIsTheOklabMidpoint)
{
    // White is L = 1, a = b = 0 in OKLab.
    const Oklab white = toOklab(QColor(255, 255, 255));
    EXPECT_NEAR(white.L, 1, 1e-6);
    EXPECT_NEAR(white.a, 0, 1e-6);
    EXPECT_NEAR(white.b, 0, 1e-6);

    struct Case
    {
        int kind;
        // Each t lies halfway between two neighbouring stops. 9/14 is 4.5/7, between the stops at
        // 4/7 and 5/7; 7/16 is 3.5/8, between 3/8 and 4/8.
        double t;
        const char *from, *to;
    } cases[] = {
        {ScaleGlow, 9 / 14.0, "#b07cff", "#34e3c4"},
        {ScaleWave, 7 / 16.0, "#4a3590", "#131a28"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        const Oklab a = toOklab(colorFromHex(c.from)), b = toOklab(colorFromHex(c.to));
        // The colour has been through sRGB and is converted back here, so the comparison below
        // allows more error than the one for white.
        const Oklab mid = toOklab(scaleColor(c.kind, legacyLevelColors(), c.t));
        EXPECT_NEAR(mid.L, (a.L + b.L) / 2, 2e-3);
        EXPECT_NEAR(mid.a, (a.a + b.a) / 2, 2e-3);
        EXPECT_NEAR(mid.b, (a.b + b.b) / 2, 2e-3);
    }
    // Not the average of the channels.
    const QColor glow = scaleColor(ScaleGlow, legacyLevelColors(), 9 / 14.0);
    const QColor from = colorFromHex("#b07cff"), to = colorFromHex("#34e3c4");
    // For red the plain average is (176 + 52) / 2 = 114. The OKLab result must be more than 5 of
    // 255 steps away from it, which rounding could not explain.
    EXPECT_GT(std::fabs(glow.redF() - (from.redF() + to.redF()) / 2), 5 / 255.0);
}

TEST(ColorScales, CustomLevelsInterpolateInRgbAndIgnoreAlpha)
{
    LevelColors levels = legacyLevelColors();
    // Level 9 is one of the two levels mixed at t = 0.5, so its alpha would show in the result if
    // it were interpolated too.
    levels[9].setAlpha(10);
    ExpectColor(scaleColor(ScaleCustom, levels, 0), "#6400ff");
    ExpectColor(scaleColor(ScaleCustom, levels, 1), "#ffffff");
    ExpectColor(scaleColor(ScaleCustom, levels, 2), "#ffffff");
    // Halfway between level 9 (70, 185, 150) and 10 (105, 150, 150).
    const QColor half = scaleColor(ScaleCustom, levels, 0.5);
    // 1e-4 is far less than half an 8-bit step, so a channel rounded to 87 or 88 on the way would
    // fail.
    EXPECT_NEAR(half.redF(), 87.5 / 255, 1e-4);
    EXPECT_NEAR(half.greenF(), 167.5 / 255, 1e-4);
    EXPECT_NEAR(half.blueF(), 150 / 255.0, 1e-4);
    EXPECT_EQ(half.alpha(), 255);
    // The table is read only by the custom kind.
    levels.fill(QColor(Qt::red));
    ExpectColor(scaleColor(ScaleWave, levels, 0), "#f1e8ff");
}

TEST(ColorScales, LevelTablesSamplesAndColourBar)
{
    const LevelColors gradient = gradientLevelColors();
    // Red climbs by 10 a level from 65 and blue falls by 10 from 190: level 10 has 65 + 100 = 165
    // and 190 - 100 = 90, level 19 has 255 and 0.
    EXPECT_EQ(gradient[19], QColor(255, 255, 0));
    EXPECT_EQ(gradient[0], QColor(65, 255, 190));
    EXPECT_EQ(gradient[10], QColor(165, 255, 90));
    const LevelColors legacy = legacyLevelColors();
    EXPECT_EQ(legacy[0], QColor(100, 0, 255));
    EXPECT_EQ(legacy[7], QColor(0, 255, 150));
    EXPECT_EQ(legacy[17], QColor(255, 249, 100));
    EXPECT_EQ(legacy[19], QColor(255, 255, 255));

    const LevelColors glow = sampledLevelColors(ScaleGlow);
    // The samples include both ends of the scale: level 0 is t = 0 and level 19 is t = 1.
    ExpectColor(glow[0], "#0a0e16");
    ExpectColor(glow[19], "#fff3d6");
    ExpectColor(sampledLevelColors(ScaleWave)[0], "#f1e8ff");

    const QImage bar = scaleImage(ScaleGlow, legacy, 256);
    ASSERT_EQ(bar.size(), QSize(256, 1));
    EXPECT_EQ(bar.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(bar.pixelColor(0, 0).name(), "#0a0e16");
    EXPECT_EQ(bar.pixelColor(255, 0).name(), "#fff3d6");
    // Pixel i stands for t = i / 255, so that the last of the 256 pixels lands on 1. The expected
    // colour goes through name() and is rounded to 8 bits, as the pixel is. The temporary byte
    // array lives until the call returns.
    ExpectColor(bar.pixelColor(128, 0), scaleColor(ScaleGlow, legacy, 128 / 255.0).name().toLatin1().constData());
}
