#pragma once

#include <QColor>
#include <QString>

#include <array>

// One colour stop of a palette: position 0..1 and an opaque colour.
struct PaletteStop
{
    double position;
    int red;
    int green;
    int blue;
};

using PaletteStops = std::array<PaletteStop, 5>;

// The eps palettes: 0 Viridis, 1 Heat, 2 Gray. Other indices give an empty
// name and black.
QString paletteName(int index);
QColor paletteColor(int index, double value);
// Value clamped to 0..1; a value on a stop takes the segment ending there.
QColor interpolateStops(const PaletteStops &stops, double value);
