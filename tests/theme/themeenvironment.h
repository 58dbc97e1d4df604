#pragma once

class QImage;
class QString;

// Same picture, whatever pixel format each side came in.
bool sameImage(const QImage& a, const QImage& b);

// The SVG file rendered square at a size, as the icons should show it.
QImage renderSvg(const QString& file, int size);
