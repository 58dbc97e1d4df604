/*
 * Maps a value from 0 to 1 to a palette colour, and a palette index to its name. Two palettes are
 * interpolated between fixed stops, the gray one is a direct formula.
 */
#include "palettes.h"

#include "language.h"

namespace {

constexpr PaletteStops kViridis = {{
    {0.00, 68, 1, 84},
    {0.25, 59, 81, 139},
    {0.50, 33, 145, 140},
    {0.75, 94, 201, 98},
    {1.00, 253, 231, 37},
}};

constexpr PaletteStops kHeat = {{
    {0.00, 10, 14, 22},
    {0.30, 139, 26, 26},
    {0.60, 232, 106, 23},
    {0.85, 245, 208, 66},
    {1.00, 255, 255, 240},
}};

// The cast truncates, so this rounds correctly only for non-negative input, which colour channels
// are.
int roundHalfUp(double v)
{
    return static_cast<int>(v + 0.5);
}

} // namespace

QString paletteName(int index)
{
    switch (index) {
    case 0: return tr("Viridis (равномерная)", "Viridis (uniform)");
    case 1: return tr("Тепловая", "Heat");
    case 2: return tr("Серая", "Gray");
    default: return QString();
    }
}

QColor interpolateStops(const PaletteStops &stops, double value)
{
    if (!(value >= 0.0)) // NaN too
        value = 0.0;
    if (value > 1.0)
        value = 1.0;
    // Finds the first stop at or above the value; positions must ascend. Viridis at 0.125 takes
    // the first segment with t 0.5, giving 64, 41, 112.
    std::size_t k = 1;
    while (k < stops.size() - 1 && stops[k].position < value)
        ++k;
    const PaletteStop &a = stops[k - 1];
    const PaletteStop &b = stops[k];
    const double span = b.position - a.position;
    const double t = span > 0.0 ? (value - a.position) / span : 0.0;
    return QColor(roundHalfUp(a.red + (b.red - a.red) * t),
                  roundHalfUp(a.green + (b.green - a.green) * t),
                  roundHalfUp(a.blue + (b.blue - a.blue) * t));
}

QColor paletteColor(int index, double value)
{
    // The indices must stay in step with paletteName.
    switch (index) {
    case 0: return interpolateStops(kViridis, value);
    case 1: return interpolateStops(kHeat, value);
    case 2:
        // Both out-of-range colours equal the formula's ends at 0 and 1, so the ramp has no jump;
        // NaN takes the dark end.
        if (!(value >= 0.0))
            return QColor(24, 29, 38);
        if (value > 1.0)
            return QColor(240, 244, 250);
        return QColor(roundHalfUp(216 * value + 24), roundHalfUp(215 * value + 29),
                      roundHalfUp(212 * value + 38));
    default: return QColor(Qt::black);
    }
}
