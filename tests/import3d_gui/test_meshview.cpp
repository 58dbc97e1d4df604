#include "meshview.h"

#include "languageguard.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 10 x 20 x 30 box from the origin, one body, welded.
import3d::Mesh boxMesh()
{
    import3d::Mesh m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({(i & 1) ? 10.0 : 0.0, (i & 2) ? 20.0 : 0.0, (i & 4) ? 30.0 : 0.0});
    const int faces[12][3] = {{0, 3, 1}, {0, 2, 3}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                              {1, 3, 7}, {1, 7, 5}, {3, 2, 6}, {3, 6, 7}, {2, 0, 4}, {2, 4, 6}};
    for (const auto &f : faces)
        m.triangles.push_back({f[0], f[1], f[2]});
    import3d::MeshBody body;
    body.triangleCount = 12;
    m.bodies.push_back(body);
    return m;
}

class ModelView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(640, 480);
        view.setMesh(&mesh, {});
    }

    // A left click (press, optional move, release) as a user makes it.
    void click(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(&view, button, mods, from);
        if (to != from) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton, button, mods);
            QCoreApplication::sendEvent(&view, &move);
        }
        QTest::mouseRelease(&view, button, mods, to);
    }

    import3d::Mesh mesh = boxMesh();
    MeshView view;
};

TEST_F(ModelView, NewMeshResetsTheCameraAndDropsThePlane)
{
    EXPECT_EQ(view.objectName(), QStringLiteral("meshView"));
    EXPECT_EQ(view.cameraYaw(), -35.0);
    EXPECT_EQ(view.cameraPitch(), 25.0);
    EXPECT_NEAR(view.cameraDistance(), 1.9 * std::sqrt(100.0 + 400.0 + 900.0), 1e-9);
    EXPECT_EQ(view.cameraTarget(), QVector3D(5, 10, 15));
    // Before a plane is chosen each plane sits in the middle of the box.
    EXPECT_EQ(view.planeOffset(tpl::SlicePlane::XY), 15.0);
    EXPECT_EQ(view.planeOffset(tpl::SlicePlane::YZ), 5.0);

    view.setPlane(tpl::SlicePlane::YZ, 2.0);
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_TRUE(view.hasPlane());
    EXPECT_EQ(view.planeOffset(tpl::SlicePlane::YZ), 2.0);
    EXPECT_EQ(view.planeOffset(tpl::SlicePlane::XY), 15.0);
    view.setMesh(&mesh, {});
    EXPECT_FALSE(view.hasPlane());
    EXPECT_NEAR(view.cameraDistance(), 1.9 * std::sqrt(1400.0), 1e-9);
}

TEST_F(ModelView, PlaneRectanglesReachBeyondTheBox)
{
    const double m = 0.08 * std::sqrt(1400.0);
    const auto quad = view.planeQuad(tpl::SlicePlane::XZ, 7.0);
    // (uLo, vLo), (uHi, vLo), (uHi, vHi), (uLo, vHi) with u = X, v = Z.
    EXPECT_NEAR(quad[0].x(), -m, 1e-5);
    EXPECT_NEAR(quad[0].z(), -m, 1e-5);
    EXPECT_NEAR(quad[1].x(), 10 + m, 1e-5);
    EXPECT_NEAR(quad[2].z(), 30 + m, 1e-5);
    EXPECT_NEAR(quad[3].x(), -m, 1e-5);
    for (const QVector3D &c : quad)
        EXPECT_EQ(c.y(), 7.0f);
    EXPECT_EQ(import3d::planeColor(tpl::SlicePlane::XZ), QColor(92, 224, 138));
    EXPECT_EQ(import3d::planeColor(tpl::SlicePlane(9)), QColor(Qt::white));
}

// A click picks the plane under it; a drag of more than 4 pixels, Alt, the
// middle or the right button never pick.
TEST_F(ModelView, ClicksPickPlanesAndDragsDoNot)
{
    QSignalSpy spy(&view, &MeshView::planeClicked);
    // Off the box centre, where all three rectangles meet.
    const QPoint xy = view.projectToScreen(QVector3D(-1.5, -1.5, 15)).toPoint();
    ASSERT_EQ(view.planeAt(xy), int(tpl::SlicePlane::XY));
    const struct {
        QPoint to;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        bool picks;
    } cases[] = {
        {xy, Qt::LeftButton, Qt::NoModifier, true},
        {xy + QPoint(2, 2), Qt::LeftButton, Qt::NoModifier, true},
        {xy + QPoint(3, 2), Qt::LeftButton, Qt::NoModifier, false},
        {xy + QPoint(5, 0), Qt::LeftButton, Qt::NoModifier, false},
        {xy, Qt::LeftButton, Qt::AltModifier, false},
        {xy, Qt::MiddleButton, Qt::NoModifier, false},
        {xy, Qt::RightButton, Qt::NoModifier, false},
    };
    for (const auto &c : cases) {
        view.setMesh(&mesh, {});
        spy.clear();
        click(xy, c.to, c.button, c.mods);
        ASSERT_EQ(spy.count(), c.picks ? 1 : 0) << c.to.x() - xy.x() << "," << c.to.y() - xy.y() << " button "
                                               << int(c.button);
        if (c.picks) {
            EXPECT_EQ(spy.first().first().value<tpl::SlicePlane>(), tpl::SlicePlane::XY);
        }
    }
    // Far outside every rectangle nothing is picked.
    spy.clear();
    click(QPoint(2, 2), QPoint(2, 2));
    EXPECT_EQ(spy.count(), 0);
    // Without a mesh nothing is picked either.
    view.setMesh(nullptr, {});
    click(xy, xy);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ModelView, RayThroughTwoRectanglesPicksTheNearer)
{
    // At the centre of the XY rectangle all three meet; the first plane wins.
    QVector3D centre;
    for (const QVector3D &c : view.planeQuad(tpl::SlicePlane::XY, 15.0))
        centre += c / 4;
    EXPECT_EQ(view.planeAt(view.projectToScreen(centre)), int(tpl::SlicePlane::XY));
    const QPoint yz = view.projectToScreen(QVector3D(5, 2, 3)).toPoint();
    const QPoint xz = view.projectToScreen(QVector3D(8, 10, 3)).toPoint();
    EXPECT_EQ(view.planeAt(yz), int(tpl::SlicePlane::YZ));
    EXPECT_EQ(view.planeAt(xz), int(tpl::SlicePlane::XZ));
}

TEST_F(ModelView, DraggingTurnsPansAndTheWheelZoomsWithinLimits)
{
    const QPoint at(300, 200);
    click(at, at + QPoint(10, 5));
    EXPECT_NEAR(view.cameraYaw(), -35.0 + 4.0, 1e-9);
    EXPECT_NEAR(view.cameraPitch(), 25.0 + 2.0, 1e-9);
    click(at, at + QPoint(0, 1000));
    EXPECT_EQ(view.cameraPitch(), 89.0);
    click(at, at - QPoint(0, 5000));
    EXPECT_EQ(view.cameraPitch(), -89.0);

    // Panning moves the target and leaves the angles alone.
    const double yaw = view.cameraYaw();
    const QVector3D before = view.cameraTarget();
    click(at, at + QPoint(20, 0), Qt::MiddleButton);
    EXPECT_EQ(view.cameraYaw(), yaw);
    EXPECT_GT((view.cameraTarget() - before).length(), 0.1f);
    // The right button does nothing.
    const QVector3D panned = view.cameraTarget();
    click(at, at + QPoint(20, 20), Qt::RightButton);
    EXPECT_EQ(view.cameraTarget(), panned);
    EXPECT_EQ(view.cameraYaw(), yaw);

    const double d = std::sqrt(1400.0);
    const double start = view.cameraDistance();
    auto wheel = [this](int delta) {
        QWheelEvent e(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &e);
    };
    wheel(120);
    EXPECT_NEAR(view.cameraDistance(), start * 0.87, 1e-9);
    for (int i = 0; i < 100; ++i)
        wheel(120);
    EXPECT_NEAR(view.cameraDistance(), 0.05 * d, 1e-9);
    for (int i = 0; i < 100; ++i)
        wheel(-120);
    EXPECT_NEAR(view.cameraDistance(), 20 * d, 1e-9);
}

// Buffer contents: flat normals, the body colours, bodies beyond the list
// in grey, translucent bodies (alpha below 255) after all opaque ones.
TEST_F(ModelView, VertexDataGroupsOpaqueBeforeTranslucentBodies)
{
    import3d::Mesh three = mesh;
    for (int b = 0; b < 2; ++b) {
        import3d::MeshBody body;
        body.firstTriangle = int32_t(three.triangles.size());
        body.triangleCount = 1;
        three.triangles.push_back({0, 1, 2});
        three.bodies.push_back(body);
    }
    int opaque = -1;
    const std::vector<float> data = MeshView::vertexData(&three, {QColor(255, 0, 0, 254), QColor(0, 255, 0)}, &opaque);
    ASSERT_EQ(data.size(), size_t(14 * 3 * 10));
    EXPECT_EQ(opaque, 2 * 3);
    auto vertex = [&](int i) { return &data[size_t(10 * i)]; };
    // Body 1 (green) first, then body 2 without a colour, then the red box.
    EXPECT_EQ(vertex(0)[7], 1.0f);
    EXPECT_NEAR(vertex(3)[6], 160 / 255.0, 1e-6);
    EXPECT_NEAR(vertex(6)[9], 254 / 255.0, 1e-6);
    // Triangle (0, 1, 2) lies in z = 0 and turns counter-clockwise: +Z.
    EXPECT_EQ(vertex(0)[5], 1.0f);
}

TEST_F(ModelView, OverlayDrawsOnlyWithAModel)
{
    LanguageGuard english(true);
    QWidget *overlay = view.overlayWidget();
    overlay->resize(view.size());
    auto render = [overlay] {
        QImage image(overlay->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        overlay->render(&image);
        return image;
    };
    const QImage withModel = render();
    view.setMesh(nullptr, {});
    const QImage empty = render();
    auto painted = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(painted(withModel), 100);
    EXPECT_EQ(painted(empty), 0);
}

} // namespace
