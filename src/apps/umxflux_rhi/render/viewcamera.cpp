/*
 * Builds the view's projection and camera matrix, and converts between widget positions and scene
 * points with it. fitCamera() derives distances from the scene box, cameraMatrix() turns them into
 * a matrix, and the two projection functions take that matrix from the caller, so it must match
 * the picture on screen.
 */
#include "viewcamera.h"

#include "fieldscene.h"

#include <QPointF>
#include <QSizeF>
#include <QVector3D>
#include <QVector4D>

#include <algorithm>
#include <cmath>

namespace umxflux {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kFieldOfView = 30.0;

double halfFieldTangent() { return std::tan(0.5 * kFieldOfView * kDegree); }

} // namespace

CameraFit fitCamera(const FieldScene* scene, const ViewCamera& camera, double aspect)
{
    double bx = 2.5, by = 2.5, bz = 1.0;
    if (scene) {
        bx = scene->extent[0];
        by = scene->extent[1];
        bz = scene->extent[2];
    }
    // Sizes of the box as the default direction (-55 about X, -20 about Z) sees it.
    const double s20 = std::sin(20.0 * kDegree), c20 = std::cos(20.0 * kDegree);
    const double s55 = std::sin(55.0 * kDegree), c55 = std::cos(55.0 * kDegree);
    // Half-sizes on screen: u is the vertical one seen from straight above, v the vertical one
    // after the tilt, g the horizontal one. bx and by are full widths, but bz is a half-height.
    const double u = 0.5 * (bx * s20 + by * c20);
    const double v = c55 * u + s55 * bz;
    const double g = 0.5 * (bx * c20 + by * s20);
    const double t15 = halfFieldTangent();

    CameraFit fit;
    fit.aspect = aspect > 0.05 ? aspect : 0.05;
    // For the default box at aspect 1, u and g are about 1.60 and v 1.74, so the distance is 1.2 *
    // 1.74 / 0.268 + 0.3, about 8.08. In a narrow view the g term grows and takes over.
    fit.fitted = 1.2 * std::max(std::max(u, v) / t15, g / (fit.aspect * t15)) + 0.3;
    fit.radius = 0.5 * std::sqrt(bx * bx + by * by + 4.0 * bz * bz) * camera.scale + 0.6;
    fit.eye = std::max(fit.fitted - camera.translation[2], 0.05);
    const double nearPlane = 0.5 * (fit.eye - fit.radius);
    // The floor keeps the near plane positive, as a perspective needs, once the eye enters the
    // sphere around the box.
    fit.nearPlane = nearPlane > 0.01 ? nearPlane : 0.01;
    fit.farPlane = fit.eye + fit.radius + 2.0;
    return fit;
}

QMatrix4x4 cameraMatrix(const FieldScene* scene, const ViewCamera& camera, double aspect)
{
    const CameraFit fit = fitCamera(scene, camera, aspect);
    const double t15 = halfFieldTangent();

    QMatrix4x4 projection;
    projection.perspective(float(kFieldOfView), float(fit.aspect), float(fit.nearPlane),
                           float(fit.farPlane));

    QMatrix4x4 view;
    // Each call multiplies on the right, so a point is scaled first, then turned about Z, Y and X,
    // and shifted last. The pan therefore follows the screen axes whatever the rotation.
    view.translate(float(camera.translation[0] + camera.pan[0] * fit.fitted * t15 * fit.aspect),
                   float(camera.translation[1] + camera.pan[1] * fit.fitted * t15),
                   float(-fit.eye));
    view.rotate(float(camera.rotation[0]), 1.0f, 0.0f, 0.0f);
    view.rotate(float(camera.rotation[1]), 0.0f, 1.0f, 0.0f);
    view.rotate(float(camera.rotation[2]), 0.0f, 0.0f, 1.0f);
    view.scale(float(camera.scale));
    return projection * view;
}

bool projectToWidget(const QMatrix4x4& viewProjection, const QSizeF& size,
                     const QVector3D& point, QPointF* out)
{
    const QVector4D clip = viewProjection.map(QVector4D(point, 1.0f));
    if (clip.w() <= 1e-6f)
        return false;
    const double ndcX = clip.x() / clip.w();
    const double ndcY = clip.y() / clip.w();
    // Widget Y runs down, so it is flipped: in an 800 x 600 widget, (0.5, 0.5) lands at (600,
    // 150).
    if (out)
        *out = QPointF((ndcX + 1.0) * 0.5 * size.width(), (1.0 - ndcY) * 0.5 * size.height());
    return true;
}

bool unprojectToPlane(const QMatrix4x4& viewProjection, const QSizeF& size, const QPointF& px,
                      QVector3D* out)
{
    bool invertible = false;
    const QMatrix4x4 inverse = viewProjection.inverted(&invertible);
    if (!invertible)
        return false;
    const float x = float(2.0 * px.x() / std::max(size.width(), 1.0) - 1.0);
    const float y = float(1.0 - 2.0 * px.y() / std::max(size.height(), 1.0));
    // The same pixel on the near and far clip planes gives two points of the viewing ray.
    QVector4D nearPoint = inverse.map(QVector4D(x, y, -1.0f, 1.0f));
    QVector4D farPoint = inverse.map(QVector4D(x, y, 1.0f, 1.0f));
    if (std::abs(nearPoint.w()) < 1e-9f || std::abs(farPoint.w()) < 1e-9f)
        return false;
    nearPoint /= nearPoint.w();
    farPoint /= farPoint.w();
    const float dz = farPoint.z() - nearPoint.z();
    if (std::abs(dz) < 1e-9f)
        return false;
    // With near Z = 2 and far Z = -6, t is 0.25. A negative t means the plane lies before the near
    // point; values above 1, past the far plane, are accepted.
    const float t = -nearPoint.z() / dz;
    if (t < 0.0f)
        return false;
    if (out)
        *out = (nearPoint + t * (farPoint - nearPoint)).toVector3D();
    return true;
}

} // namespace umxflux
