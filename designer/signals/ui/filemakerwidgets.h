#pragma once

// What the pages of the file-maker dialog build their fields and texts from.

#include <QList>
#include <QString>

class QDoubleSpinBox;
class QLabel;

namespace filemaker {

inline const char kAmber[] = "#e3b341";
inline const char kGreen[] = "#5ce08a";
inline const char kRed[] = "#ff6b6b";

QDoubleSpinBox *doubleField(const char *name, const QString &suffix, int decimals, double value,
                            double min, double max, double step);

// printf "%g" with the given significant digits.
QString g(double value, int digits);
// A length: six significant digits and the unit.
QString mmText(double value);
// The label's text colour, or none for an empty colour.
void setTextColour(QLabel *label, const char *colour);

// Up to ten numbers of a list, then how many there are in all.
QString numberList(const QList<int> &numbers);

} // namespace filemaker
