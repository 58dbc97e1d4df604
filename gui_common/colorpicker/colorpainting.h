#pragma once

// Painting shared by the colour picker's widgets.

#include <QColor>
#include <QPixmap>
#include <QPointF>

class QByteArray;
class QPainter;

namespace umxcolor {

// Accent, text and muted colours of the suite look.
inline const QColor kAccent{0x34, 0xE3, 0xC4};
inline const QColor kText{0xE7, 0xEE, 0xF7};
inline const QColor kDimText{0x9F, 0xB0, 0xC8};
inline const QColor kMutedText{0x6C, 0x7D, 0x97};

// A round handle with a soft shadow and a white or accent ring.
void drawHandle(QPainter& painter, QPointF centre, const QColor& fill, bool accent, double radius);

// An 18 x 18 icon of the SVG in one colour, at the given device pixel ratio.
QPixmap tintedSvgPixmap(const QByteArray& svg, const QColor& tint, double ratio);

} // namespace umxcolor
