#pragma once

// Drawing helpers of the about panel's buttons.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

namespace umxabout {

// Blend by t clamped to 0..1 (NaN counts as 0), all four channels.
QColor mixColor(const QColor& from, const QColor& to, double t);

// The UI family at a point size and weight (400, 600, 700...).
QFont aboutFont(int weight, double pointSize);

// An SVG rendered square and painted over in one colour, keeping its coverage;
// a null pixmap when the file is missing or not a valid SVG.
QPixmap tintedIcon(const QString& path, int size, const QColor& colour, qreal devicePixelRatio);

} // namespace umxabout
