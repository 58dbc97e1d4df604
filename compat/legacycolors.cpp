#include "legacycolors.h"

#include "gditypes.h"

#include <cmath>

namespace {

struct LegacyColor
{
    COLORREF legacy;
    QRgb fill;
    QRgb line;
    QRgb text;
};

// Black and white swap roles on a dark background: a fill turns into the
// background, a line or text into the light foreground.
const LegacyColor kLegacyColors[] = {
    {RGB(0, 0, 0), qRgb(10, 14, 22), qRgb(159, 176, 200), qRgb(231, 238, 247)},
    {RGB(255, 255, 255), qRgb(10, 14, 22), qRgb(231, 238, 247), qRgb(231, 238, 247)},
    {RGB(192, 192, 192), qRgb(19, 26, 40), qRgb(108, 125, 151), qRgb(108, 125, 151)},
    {RGB(128, 128, 128), qRgb(26, 35, 53), qRgb(58, 74, 102), qRgb(58, 74, 102)},
    {RGB(255, 0, 0), qRgb(255, 107, 107), qRgb(255, 107, 107), qRgb(255, 107, 107)},
    {RGB(0, 255, 0), qRgb(92, 224, 138), qRgb(92, 224, 138), qRgb(92, 224, 138)},
    {RGB(0, 0, 255), qRgb(52, 227, 196), qRgb(52, 227, 196), qRgb(52, 227, 196)},
    {RGB(255, 255, 0), qRgb(255, 207, 92), qRgb(255, 207, 92), qRgb(255, 207, 92)},
    {RGB(255, 0, 255), qRgb(176, 124, 255), qRgb(176, 124, 255), qRgb(176, 124, 255)},
    {RGB(0, 255, 255), qRgb(127, 216, 255), qRgb(127, 216, 255), qRgb(127, 216, 255)},
    {RGB(128, 0, 0), qRgb(194, 72, 72), qRgb(194, 72, 72), qRgb(194, 72, 72)},
    {RGB(0, 128, 0), qRgb(63, 174, 104), qRgb(63, 174, 104), qRgb(63, 174, 104)},
    {RGB(0, 0, 128), qRgb(26, 154, 131), qRgb(26, 154, 131), qRgb(26, 154, 131)},
    {RGB(0, 128, 128), qRgb(26, 154, 131), qRgb(26, 154, 131), qRgb(26, 154, 131)},
    {RGB(128, 0, 128), qRgb(122, 85, 214), qRgb(122, 85, 214), qRgb(122, 85, 214)},
    {RGB(128, 128, 0), qRgb(201, 160, 62), qRgb(201, 160, 62), qRgb(201, 160, 62)},
};

// The lightest ink that still reads on white: relative luminance 0.3 gives a
// contrast of 3 : 1 against the paper.
constexpr double kPaperInkLuminance = 0.3;
constexpr double kGamma = 2.2;

double Luminance(const QColor &color)
{
    return 0.2126 * std::pow(color.redF(), kGamma) + 0.7152 * std::pow(color.greenF(), kGamma) +
           0.0722 * std::pow(color.blueF(), kGamma);
}

}  // namespace

QColor UmxPaperColor(COLORREF color, UmxColorUse use)
{
    const COLORREF rgb = color & 0xFFFFFFul;
    const QColor plain(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    if (use == UmxColorUse::Fill)
        return plain;
    if (rgb == RGB(255, 255, 255))
        return QColor(0, 0, 0);
    const double luminance = Luminance(plain);
    if (luminance <= kPaperInkLuminance)
        return plain;
    // Every channel scaled by one factor keeps the hue; the luminance then
    // scales by that factor to the power of the gamma.
    const double factor = std::pow(kPaperInkLuminance / luminance, 1.0 / kGamma);
    const auto scaled = [factor](int channel) { return static_cast<int>(std::floor(channel * factor)); };
    return QColor(scaled(plain.red()), scaled(plain.green()), scaled(plain.blue()));
}

QColor UmxThemeColor(COLORREF color, UmxColorUse use)
{
    // The high byte of a COLORREF is not part of the colour.
    const COLORREF rgb = color & 0xFFFFFFul;
    for (const LegacyColor &entry : kLegacyColors) {
        if (entry.legacy != rgb)
            continue;
        switch (use) {
        case UmxColorUse::Fill:
            return QColor(entry.fill);
        case UmxColorUse::Line:
            return QColor(entry.line);
        case UmxColorUse::Text:
            return QColor(entry.text);
        }
    }
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
