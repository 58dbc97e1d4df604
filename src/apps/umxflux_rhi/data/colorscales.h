// Colour scales: a position 0 ... 1 to a colour on the wave or glow palette
// (interpolated in OKLab) or on a layer's own 20 level colours (in sRGB).
#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <vector>

namespace umxflux {

enum ScaleKind { ScaleAuto = 0, ScaleWave = 1, ScaleGlow = 2, ScaleCustom = 3 };

using LevelColors = std::array<QColor, 20>;  // index 0 the lowest level

struct Oklab
{
    double L = 0, a = 0, b = 0;
};

QColor colorFromHex(const char *text);
Oklab toOklab(const QColor &color);
// Glow for kind 2, wave for every other kind.
std::vector<QColor> scaleStops(int kind);
// `levels` is read only for the custom kind; t must not be NaN.
QColor scaleColor(int kind, const LevelColors &levels, double t);
LevelColors sampledLevelColors(int kind);
// n x 1 pixels, RGBA8888; n >= 2.
QImage scaleImage(int kind, const LevelColors &levels, int n);
LevelColors legacyLevelColors();
LevelColors gradientLevelColors();
// The default colours of the six topology kinds by role.
QColor themeColor(int role);

}  // namespace umxflux
