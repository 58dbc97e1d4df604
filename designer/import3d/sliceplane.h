#pragma once

#include <QMetaType>
#include <QString>

namespace tpl {

// Axis-parallel section plane; the numbers are what the 3-D view's signal
// and the dialog's buttons carry.
enum class SlicePlane : int { XY = 0, YZ = 1, XZ = 2 };

} // namespace tpl

Q_DECLARE_METATYPE(tpl::SlicePlane)

namespace import3d {

// Axis numbers 0 = X, 1 = Y, 2 = Z: a section point is (u, v) of the model
// point, n is the plane's normal.
struct PlaneAxes {
    int u = 0;
    int v = 1;
    int n = 2;
};

// Empty for a value outside the enumeration.
QString planeName(tpl::SlicePlane plane);
// A value outside the enumeration gets the axes of XY.
PlaneAxes planeAxes(tpl::SlicePlane plane);
QString normalAxisName(tpl::SlicePlane plane);

} // namespace import3d
