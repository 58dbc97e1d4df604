#pragma once

#include <QString>

namespace tpl {

struct Shape;

// Texts below are in the language of the moment (isEnglish).
double unitToMm(int unit, double length);
QString unitName(int unit);
bool isWallMaterial(int material);
QString materialName(int material);
QString rectSideName(int side);
QString shapeDisplayName(const Shape &shape);

// The text of a field that holds either a number or some other text.
QString valueOrFileText(const QString &text, double value);

// Parts of output file names: 30 -> a30, -12.5 -> am12p5; 2.45 -> f2p45.
QString angleTag(double degrees);
QString frequencyTag(double ghz);

} // namespace tpl
