/*
 * Maps a position from 0 to 1 to a colour. The wave and glow palettes are hex stops that pass
 * through toOklab, are mixed linearly there and return through fromOklab, while a layer's own
 * levels are mixed directly in sRGB. scaleColor makes that choice, and sampledLevelColors and
 * scaleImage call it at evenly spaced positions to fill 20 levels or a row of pixels. The legacy,
 * gradient and theme colours come from fixed tables or steps and need no set-up.
 */
#include "colorscales.h"

#include <QLatin1String>

#include <algorithm>
#include <cmath>

namespace umxflux {

namespace {

// The stops are evenly spaced along the scale, so with nine of them the darkest, stop 4, sits
// exactly at position 0.5.
const char *const kWaveStops[] = {"#f1e8ff", "#d7bdff", "#9b6cf0", "#4a3590", "#131a28",
                                  "#0f4f45", "#1a9a83", "#34e3c4", "#c4f7ee"};
const char *const kGlowStops[] = {"#0a0e16", "#1b2550", "#3a3384", "#7a55d6",
                                  "#b07cff", "#34e3c4", "#ffcf5c", "#fff3d6"};
const char *const kThemeColors[] = {"#b07cff", "#9fb0c8", "#6c7d97", "#34e3c4", "#3a4a6b", "#ffcf5c"};

// Undoes the sRGB transfer curve, because the OKLab matrices work on linear light. Near black the
// curve is a straight line instead of a power.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toSrgb(double c)
{
    // A colour mixed in OKLab can fall slightly outside the sRGB range; the clamp keeps each
    // channel within 0 to 1 for fromRgbF.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

QColor fromOklab(const Oklab &lab)
{
    const double l_ = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double m_ = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double s_ = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    // Cubing undoes the cube roots taken in toOklab, so the two functions must change together.
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    const double b = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
    return QColor::fromRgbF(float(toSrgb(r)), float(toSrgb(g)), float(toSrgb(b)), 1.0f);
}

}  // namespace

QColor colorFromHex(const char *text)
{
    return QColor::fromString(QLatin1String(text));
}

Oklab toOklab(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    // Each row of weights sums to 1, so a grey gives equal l, m and s; a and b then come out at
    // about zero and only L varies.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    Oklab lab;
    lab.L = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    lab.a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    lab.b = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    return lab;
}

std::vector<QColor> scaleStops(int kind)
{
    std::vector<QColor> stops;
    if (kind == ScaleGlow) {
        for (const char *stop : kGlowStops)
            stops.push_back(colorFromHex(stop));
    } else {
        for (const char *stop : kWaveStops)
            stops.push_back(colorFromHex(stop));
    }
    return stops;
}

QColor scaleColor(int kind, const LevelColors &levels, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (kind == ScaleCustom) {
        const double s = 19 * t;
        // At t = 1, s is 19 and the cap at 18 keeps i + 1 inside the array; f is then 1, which
        // yields level 19 itself. At t = 0.5, s is 9.5, halfway between levels 9 and 10.
        const int i = std::min(static_cast<int>(s), 18);
        const double f = s - i;
        const QColor &c0 = levels[static_cast<size_t>(i)], &c1 = levels[static_cast<size_t>(i) + 1];
        auto mix = [f](double a, double b) { return float(a + (b - a) * f); };
        return QColor::fromRgbF(mix(c0.redF(), c1.redF()), mix(c0.greenF(), c1.greenF()),
                                mix(c0.blueF(), c1.blueF()), 1.0f);
    }
    // Kept static: the stops are fixed and every pixel of a colour bar asks.
    static const std::vector<QColor> wave = scaleStops(ScaleWave);
    static const std::vector<QColor> glow = scaleStops(ScaleGlow);
    // ScaleAuto ends up on wave here, like any other kind that is neither glow nor custom.
    const std::vector<QColor> &stops = kind == ScaleGlow ? glow : wave;
    const int n = static_cast<int>(stops.size());
    const double s = (n - 1) * t;
    // Capped like the custom levels. Glow has eight stops, so t = 0.5 gives s = 3.5 and an even
    // mix of stops 3 and 4.
    const int i = std::min(static_cast<int>(s), n - 2);
    const double f = s - i;
    const Oklab a = toOklab(stops[static_cast<size_t>(i)]), b = toOklab(stops[static_cast<size_t>(i) + 1]);
    Oklab mixed;
    mixed.L = a.L + (b.L - a.L) * f;
    mixed.a = a.a + (b.a - a.a) * f;
    mixed.b = a.b + (b.b - a.b) * f;
    return fromOklab(mixed);
}

LevelColors sampledLevelColors(int kind)
{
    // scaleColor takes a level array for every kind but reads it only for ScaleCustom, where the
    // samples fall on the legacy levels themselves.
    const LevelColors legacy = legacyLevelColors();
    LevelColors levels;
    for (int i = 0; i < 20; ++i)
        levels[static_cast<size_t>(i)] = scaleColor(kind, legacy, i / 19.0);
    return levels;
}

QImage scaleImage(int kind, const LevelColors &levels, int n)
{
    QImage image(n, 1, QImage::Format_RGBA8888);
    // Both ends of the scale are hit: n = 5 samples 0, 0.25, 0.5, 0.75 and 1. A single pixel takes
    // position 0, which avoids a division by zero.
    for (int i = 0; i < n; ++i)
        image.setPixelColor(i, 0, scaleColor(kind, levels, n > 1 ? double(i) / (n - 1) : 0.0));
    return image;
}

LevelColors legacyLevelColors()
{
    // Three ramps with a jump between them: levels 0 to 6 hold red at 100, 7 to 13 hold blue at
    // 150, and 14 to 17 hold red at 255 and blue at 100. Yellow and white close the table.
    static const int rgb[20][3] = {
        {100, 0, 255},   {100, 35, 220},  {100, 70, 185},  {100, 105, 150}, {100, 140, 115},
        {100, 175, 80},  {100, 210, 45},  {0, 255, 150},   {35, 220, 150},  {70, 185, 150},
        {105, 150, 150}, {140, 115, 150}, {175, 80, 150},  {210, 45, 150},  {255, 0, 100},
        {255, 83, 100},  {255, 166, 100}, {255, 249, 100}, {255, 255, 0},   {255, 255, 255},
    };
    LevelColors levels;
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = QColor(rgb[i][0], rgb[i][1], rgb[i][2]);
    return levels;
}

LevelColors gradientLevelColors()
{
    LevelColors levels;
    int red = 255;
    // Filled from the top down: level 19 is (255, 255, 0), and nineteen steps of 10 bring level 0
    // to (65, 255, 190).
    for (int i = 19; i >= 0; --i, red -= 10)
        levels[static_cast<size_t>(i)] = QColor(red, 255, 255 - red);
    return levels;
}

QColor themeColor(int role)
{
    // A role outside 1 to 5 falls back to entry 0, so the index stays inside the table.
    return colorFromHex(kThemeColors[role >= 1 && role <= 5 ? role : 0]);
}

}  // namespace umxflux
