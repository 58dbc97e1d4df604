/*
 * Turns a section plane into its display name, into the axis numbers of its section coordinates
 * and into the letter of its normal.
 */
#include "sliceplane.h"

namespace import3d {

QString planeName(tpl::SlicePlane plane)
{
    switch (plane) {
    case tpl::SlicePlane::XY:
        return QStringLiteral("XY");
    case tpl::SlicePlane::YZ:
        return QStringLiteral("YZ");
    case tpl::SlicePlane::XZ:
        return QStringLiteral("XZ");
    }
    return QString();
}

PlaneAxes planeAxes(tpl::SlicePlane plane)
{
    switch (plane) {
    case tpl::SlicePlane::XY:
        break;
    case tpl::SlicePlane::YZ:
        return {1, 2, 0};
    case tpl::SlicePlane::XZ:
        return {0, 2, 1};
    }
    return {0, 1, 2};
}

QString normalAxisName(tpl::SlicePlane plane)
{
    static const char *const names[3] = {"X", "Y", "Z"};
    // YZ has n = 0 and gives "X"; a value outside the enumeration takes the XY axes and gives "Z".
    return QString::fromLatin1(names[planeAxes(plane).n]);
}

} // namespace import3d
