/*
 * Turns the project's numeric codes and values into words for the user and into pieces of output
 * file names. The name lookups answer with an empty string for a number they do not know, so a
 * caller can test for that. Both tag functions share one number formatter, so angles and
 * frequencies are rounded alike.
 */
#include "modelnames.h"

#include "language.h"
#include "tplnumbers.h"
#include "tplshape.h"

#include <cmath>

namespace tpl {

double unitToMm(int unit, double length)
{
    if (unit == 1)
        return length * 10.0;
    if (unit == 2)
        return length * 1000.0;
    // Unit 0 is already mm, and an unknown unit is taken as mm too.
    return length;
}

QString unitName(int unit)
{
    switch (unit) {
    case 0: return tr("мм", "mm");
    case 1: return tr("см", "cm");
    case 2: return tr("м", "m");
    default: return QString();
    }
}

bool isWallMaterial(int material)
{
    return material >= 0 && material <= 2;
}

QString materialName(int material)
{
    switch (material) {
    case 0: return tr("металл", "metal");
    case 1: return tr("магнитная стенка", "magnetic wall");
    case 2: return tr("поглотитель", "absorber");
    case 3: return tr("диэлектрик", "dielectric");
    default: return QString();
    }
}

QString rectSideName(int side)
{
    switch (side) {
    case 0: return tr("низ", "bottom");
    case 1: return tr("право", "right");
    case 2: return tr("верх", "top");
    case 3: return tr("лево", "left");
    default: return QString();
    }
}

QString shapeDisplayName(const Shape &shape)
{
    if (!shape.name.isEmpty())
        return shape.name;
    return tr("фигура %1", "shape %1").arg(shape.id);
}

QString valueOrFileText(const QString &text, double value)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return cFormat(value, 'g', 6);
}

namespace {

// Six significant digits, then the point becomes 'p': 2.45 gives 2p45. Values that differ only
// beyond the sixth digit share a tag, so 2.4500001 gives 2p45 as well.
QString tagNumber(double value)
{
    return cFormat(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char('p'));
}

} // namespace

QString angleTag(double degrees)
{
    return (degrees < 0 ? QLatin1String("am") : QLatin1String("a")) + tagNumber(std::fabs(degrees));
}

QString frequencyTag(double ghz)
{
    return QLatin1Char('f') + tagNumber(ghz);
}

} // namespace tpl
