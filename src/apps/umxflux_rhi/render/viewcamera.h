#pragma once

// The field view's camera: the pane's rotation, shift and scale plus a pan
// offset, fitted so that at scale 1 the whole scene box fills the view.

#include <QMatrix4x4>

#include <array>

class QPointF;
class QSizeF;
class QVector3D;

namespace umxflux {

struct FieldScene;

struct ViewCamera {
    // Degrees about the scene's X, Y and Z axes.
    std::array<double, 3> rotation{{-55.0, 0.0, -20.0}};
    // Eye-space shift: screen horizontal, screen vertical, towards the scene.
    std::array<double, 3> translation{{0.0, 0.0, 0.0}};
    double scale = 1.0;
    // Normalised screen units at the fitted distance: 1 is half the view.
    std::array<double, 2> pan{{0.0, 0.0}};
};

// The figures the matrix is built from.
struct CameraFit {
    double aspect = 1;   // clamped to at least 0.05
    double fitted = 0;   // distance at which the box fills the view
    double radius = 0;   // of the scaled scene box, with a margin
    double eye = 0;      // eye distance after the shift along the viewing axis
    double nearPlane = 0;
    double farPlane = 0;
};

// The box fit uses the default viewing direction whatever the rotation, so
// turning the scene does not make it jump in size. A null scene stands for a
// 2.5 x 2.5 x 1 box.
CameraFit fitCamera(const FieldScene* scene, const ViewCamera& camera, double aspect);

// Projection x view.
QMatrix4x4 cameraMatrix(const FieldScene* scene, const ViewCamera& camera, double aspect);

// Widget position (logical pixels, widget of the given size) of a scene point;
// false for a point at or behind the eye.
bool projectToWidget(const QMatrix4x4& viewProjection, const QSizeF& size,
                     const QVector3D& point, QPointF* out);

// The point of the plane Z = 0 under a widget position; false when the
// matrix is singular or the ray misses the plane.
bool unprojectToPlane(const QMatrix4x4& viewProjection, const QSizeF& size, const QPointF& px,
                      QVector3D* out);

} // namespace umxflux
