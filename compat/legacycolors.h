// Legacy Windows colours drawn by MFC-style code, moved onto the suite's dark
// look. Which replacement a colour gets depends on what it paints.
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
