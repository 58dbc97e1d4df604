#include "fieldscene.h"
#include "viewcamera.h"

#include <QPointF>
#include <QSizeF>
#include <QVector3D>

#include <gtest/gtest.h>

#include <cmath>

using namespace umxflux;

namespace {

// Worked out by hand for the default 2.5 x 2.5 x 1 box at aspect 1:
// u = g = 0.5 * 2.5 * (sin 20 + cos 20) = 1.60214, v = cos 55 u + sin 55 = 1.73810,
// D = 1.2 v / tan 15 + 0.3, R = 0.5 sqrt(16.5) + 0.6.
TEST(CameraFit, EmptySceneAtAspectOneMatchesTheHandFigures)
{
    const CameraFit fit = fitCamera(nullptr, ViewCamera(), 1.0);
    EXPECT_NEAR(fit.fitted, 8.0840, 1e-4);
    EXPECT_NEAR(fit.eye, 8.0840, 1e-4);
    EXPECT_NEAR(fit.radius, 2.6310, 1e-4);
    EXPECT_NEAR(fit.nearPlane, 2.7265, 1e-4);
    EXPECT_NEAR(fit.farPlane, 12.7150, 1e-4);
}

TEST(CameraFit, EdgeCasesOfAspectAndShift)
{
    const CameraFit narrow = fitCamera(nullptr, ViewCamera(), 0.01);
    const CameraFit floor = fitCamera(nullptr, ViewCamera(), 0.05);
    EXPECT_DOUBLE_EQ(narrow.aspect, 0.05);
    EXPECT_DOUBLE_EQ(narrow.fitted, floor.fitted);
    // A narrow view is fitted by the box's width: g / (a tan 15).
    EXPECT_NEAR(narrow.fitted, 1.2 * 1.60214 / (0.05 * std::tan(15.0 * M_PI / 180)) + 0.3, 1e-3);

    ViewCamera closer;
    closer.translation[2] = 100.0; // far past the fitted distance
    const CameraFit clamped = fitCamera(nullptr, closer, 1.0);
    EXPECT_DOUBLE_EQ(clamped.eye, 0.05);
    EXPECT_DOUBLE_EQ(clamped.nearPlane, 0.01);
    EXPECT_NEAR(clamped.farPlane, 0.05 + 2.6310 + 2.0, 1e-4);
}

TEST(CameraFit, SceneBoxAndScaleEnterTheFit)
{
    FieldScene scene;
    scene.extent = {{4.0f, 1.0f, 0.0f}};
    ViewCamera camera;
    camera.scale = 2.0;
    const CameraFit fit = fitCamera(&scene, camera, 1.0);
    const double d2r = M_PI / 180;
    const double u = 0.5 * (4 * std::sin(20 * d2r) + std::cos(20 * d2r));
    const double g = 0.5 * (4 * std::cos(20 * d2r) + std::sin(20 * d2r));
    EXPECT_NEAR(fit.fitted, 1.2 * std::max(u, g) / std::tan(15 * d2r) + 0.3, 1e-9);
    EXPECT_NEAR(fit.radius, 0.5 * std::sqrt(17.0) * 2.0 + 0.6, 1e-9);
}

void expectMatrixNear(const QMatrix4x4& a, const QMatrix4x4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), 1e-4 * (1.0 + std::abs(b(r, c)))) << r << "," << c;
}

// The matrix order decides which way the scene turns; build the expected one
// from the hand figures with the order written out.
TEST(CameraMatrix, IsProjectionTimesShiftThenTurnsThenScale)
{
    ViewCamera camera;
    camera.rotation = {{-40.0, 10.0, 30.0}};
    camera.translation = {{0.5, -0.25, 1.0}};
    camera.scale = 1.5;
    camera.pan = {{0.2, -0.1}};
    const double aspect = 1.6;
    const CameraFit fit = fitCamera(nullptr, camera, aspect);
    const double t15 = std::tan(15.0 * M_PI / 180);

    QMatrix4x4 expected;
    expected.perspective(30.0f, 1.6f, float(fit.nearPlane), float(fit.farPlane));
    QMatrix4x4 view;
    view.translate(float(0.5 + 0.2 * fit.fitted * t15 * aspect),
                   float(-0.25 - 0.1 * fit.fitted * t15), float(-(fit.fitted - 1.0)));
    view.rotate(-40.0f, 1, 0, 0);
    view.rotate(10.0f, 0, 1, 0);
    view.rotate(30.0f, 0, 0, 1);
    view.scale(1.5f);
    expectMatrixNear(cameraMatrix(nullptr, camera, aspect), expected * view);
}

TEST(CameraMatrix, SceneCentreSitsAtTheEyeDistanceInTheMiddleOfTheView)
{
    const QMatrix4x4 m = cameraMatrix(nullptr, ViewCamera(), 1.0);
    const QVector4D clip = m.map(QVector4D(0, 0, 0, 1));
    EXPECT_NEAR(clip.w(), 8.0840, 1e-4);
    QPointF px;
    ASSERT_TRUE(projectToWidget(m, QSizeF(200, 100), QVector3D(0, 0, 0), &px));
    EXPECT_NEAR(px.x(), 100.0, 1e-3);
    EXPECT_NEAR(px.y(), 50.0, 1e-3);
}

TEST(CameraProjection, ProjectAndUnprojectAreInverseOnThePlane)
{
    const QSizeF size(300, 200);
    ViewCamera camera;
    camera.rotation = {{-30.0, 0.0, 15.0}};
    const QMatrix4x4 m = cameraMatrix(nullptr, camera, 1.5);
    for (const QVector3D p : {QVector3D(0.3f, -0.7f, 0), QVector3D(-1.0f, 1.0f, 0),
                              QVector3D(1.2f, 0.4f, 0)}) {
        QPointF px;
        ASSERT_TRUE(projectToWidget(m, size, p, &px));
        QVector3D back;
        ASSERT_TRUE(unprojectToPlane(m, size, px, &back));
        EXPECT_NEAR(back.x(), p.x(), 1e-3);
        EXPECT_NEAR(back.y(), p.y(), 1e-3);
        EXPECT_NEAR(back.z(), 0.0, 1e-4);
    }
    // Screen up is scene +Y when looking straight down.
    const QMatrix4x4 top = cameraMatrix(nullptr, [] { ViewCamera c; c.rotation = {{0, 0, 0}}; return c; }(), 1.0);
    QPointF upper;
    ASSERT_TRUE(projectToWidget(top, QSizeF(100, 100), QVector3D(0, 1, 0), &upper));
    EXPECT_LT(upper.y(), 50.0);
}

TEST(CameraProjection, RefusesPointsBehindTheEyeAndRaysAwayFromThePlane)
{
    const QSizeF size(100, 100);
    const QMatrix4x4 m = cameraMatrix(nullptr, ViewCamera(), 1.0);
    // The eye looks along -Z of its space; a point well behind it.
    QVector3D eyeAxis = m.inverted().map(QVector4D(0, 0, -1, 1)).toVector3DAffine();
    const QVector3D centre(0, 0, 0);
    const QVector3D behind = centre + (eyeAxis - centre) * 100.0f;
    QPointF px;
    EXPECT_FALSE(projectToWidget(m, size, behind, &px));

    // Tilted until the horizon is below the top edge: the top row looks
    // above the plane, the centre still finds it.
    ViewCamera grazing;
    grazing.rotation = {{-85.0, 0.0, 0.0}};
    const QMatrix4x4 g = cameraMatrix(nullptr, grazing, 1.0);
    QVector3D hit;
    EXPECT_FALSE(unprojectToPlane(g, size, QPointF(50, 0), &hit));
    EXPECT_TRUE(unprojectToPlane(g, size, QPointF(50, 50), &hit));
}

} // namespace
