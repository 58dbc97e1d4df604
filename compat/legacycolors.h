// Legacy Windows colours drawn by MFC-style code, moved onto the suite's dark
// look on screen and onto white paper in print. Which replacement a colour
// gets depends on what it paints.
#pragma once

#include "mfctypes.h"

#include <QColor>

enum class UmxColorUse {
    Fill,
    Line,
    Text,
};

// Always opaque; colours outside the legacy set pass unchanged.
QColor UmxThemeColor(COLORREF color, UmxColorUse use);

// On paper a fill keeps its colour (white stays the paper); a line or text
// that would be too pale on white is darkened, keeping its hue, and white
// ink becomes black. Always opaque.
QColor UmxPaperColor(COLORREF color, UmxColorUse use);
