// The view with a real OpenGL context (Mesa under Xvfb), and pictures of the
// dialog for a person to look at (with UMX_SCREENSHOT_DIR set).

#include "dialogfixture.h"

#include "designerstylesheet.h"
#include "guitestenvironment.h"

#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

namespace {

bool onXScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class MeshViewOnScreen : public DialogFixture {};

// The picture has the planes where the click finds them, and the click
// picks the plane while a 5-pixel drag does not.
TEST_F(MeshViewOnScreen, ClickOnTheXyRectanglePicksItAndADragDoesNot)
{
    if (!onXScreen())
        GTEST_SKIP() << "needs an X screen with OpenGL (run by the import3d_gui_xvfb entry)";
    open(boxFile());
    MeshView *meshView = view();
    meshView->setParent(nullptr);
    std::unique_ptr<MeshView> owner(meshView);
    meshView->resize(640, 480);
    meshView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meshView));
    const QImage frame = meshView->grabFramebuffer();
    if (!meshView->context() || !meshView->context()->isValid())
        GTEST_SKIP() << "no OpenGL context on this display";

    const QPoint xy = meshView->projectToScreen(QVector3D(-1.5, -1.5, 15)).toPoint();
    ASSERT_EQ(meshView->planeAt(xy), int(tpl::SlicePlane::XY));
    // Blue of the XY plane over the dark background, outside the box.
    const QPoint outside = meshView->projectToScreen(QVector3D(-1.5, -1.5, 15)).toPoint() * frame.devicePixelRatio();
    const QColor seen = frame.pixelColor(outside);
    EXPECT_GT(seen.blue(), seen.red() + 20) << seen.name().toStdString();
    const QColor corner = frame.pixelColor(2, 2);
    EXPECT_EQ(corner, QColor(10, 14, 22));

    QSignalSpy spy(meshView, &MeshView::planeClicked);
    QTest::mouseClick(meshView, Qt::LeftButton, Qt::NoModifier, xy);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().first().value<tpl::SlicePlane>(), tpl::SlicePlane::XY);

    spy.clear();
    QTest::mousePress(meshView, Qt::LeftButton, Qt::NoModifier, xy);
    QTest::mouseMove(meshView, xy + QPoint(5, 0));
    QTest::mouseRelease(meshView, Qt::LeftButton, Qt::NoModifier, xy + QPoint(5, 0));
    EXPECT_EQ(spy.count(), 0);
}

// A view moved into another window gets a new context from Qt and builds
// its shaders and buffers again there.
TEST_F(MeshViewOnScreen, MovedIntoAnotherWindowDrawsTheModelAgain)
{
    if (!onXScreen())
        GTEST_SKIP() << "needs an X screen with OpenGL (run by the import3d_gui_xvfb entry)";
    open(boxFile());
    clickPlane("planeXY");
    MeshView *meshView = view();
    if (!meshView->drawsWithOpenGL())
        GTEST_SKIP() << "no OpenGL on this display";
    QWidget first;
    QWidget second;
    for (QWidget *window : {&first, &second}) {
        meshView->setParent(window);
        meshView->setGeometry(0, 0, 640, 480);
        meshView->show();
        window->resize(640, 480);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QImage frame = meshView->grabFramebuffer();
        const QPoint box = (meshView->projectToScreen(QVector3D(5, 10, 15)) * frame.devicePixelRatio()).toPoint();
        ASSERT_TRUE(frame.rect().contains(box)) << frame.width() << " x " << frame.height();
        EXPECT_NE(frame.pixelColor(box), QColor(10, 14, 22)) << (window == &first ? "first" : "second");
    }
    meshView->setParent(nullptr);
    delete meshView;
}

// Runs on any platform: OpenGL under Xvfb, the painted picture where the
// platform cannot show OpenGL (offscreen, with or without a live DISPLAY),
// where showing the dialog once crashed.
class ModelPictureOnScreen : public DialogFixture {};

TEST_F(ModelPictureOnScreen, ShownDialogDrawsTheModelAndPlanesWithOrWithoutOpenGL)
{
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        open(boxFile());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        clickPlane("planeXY");
        dialog->repaint();
        MeshView *meshView = view();
        // The offscreen platform cannot show an OpenGL widget, even where
        // DISPLAY names a live X server that would give it a context.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            EXPECT_FALSE(meshView->drawsWithOpenGL()) << "DISPLAY=" << qgetenv("DISPLAY").constData();
        }
        const QImage frame = meshView->grabFramebuffer();
        if (meshView->drawsWithOpenGL() && (!meshView->context() || !meshView->context()->isValid()))
            GTEST_SKIP() << "no OpenGL context on this display";
        const qreal ratio = frame.devicePixelRatio();
        const auto pixel = [&](const QVector3D &point) {
            return frame.pixelColor((meshView->projectToScreen(point) * ratio).toPoint());
        };
        const QColor background(10, 14, 22);
        EXPECT_EQ(frame.pixelColor(2, 2), background);
        // The box behind the translucent XY plane, and the plane beside it.
        EXPECT_NE(pixel(QVector3D(5, 10, 15)), background);
        const QColor plane = pixel(QVector3D(-1.5, -1.5, 15));
        EXPECT_GT(plane.blue(), plane.red() + 20) << plane.name().toStdString();
        if (!meshView->drawsWithOpenGL())
            saveScreenshot(dialog.get(), english ? QStringLiteral("import3d_painted_en.png")
                                                 : QStringLiteral("import3d_painted_ru.png"));
        dialog.reset();
    }
}

// An OBJ whose material library cannot be read loads uncoloured and says
// why beside the model, in both languages; a picture of each.
class ObjNotesOnScreen : public DialogFixture {};

TEST_F(ObjNotesOnScreen, AMaterialLibraryNotReadIsNotedBesideTheModel)
{
    const QString path = write(QStringLiteral("part.obj"), "mtllib part.mtl\nv 0 0 0\nv 10 0 0\nv 0 10 0\n"
                                                           "v 0 0 10\nusemtl red\nf 1 2 3\nf 1 2 4\nf 1 3 4\nf 2 3 4\n");
    const QString reason = qt_error_string(ENOENT);
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        open(path);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(text("import3dNotes"),
                  english ? QStringLiteral("material library 'part.mtl' could not be read (%1) - the bodies have "
                                           "none of its colours")
                                .arg(reason)
                          : QStringLiteral("библиотека материалов «part.mtl» не прочитана (%1) — её цветов у тел нет")
                                .arg(reason));
        QTest::qWait(100);
        saveScreenshot(dialog.get(), english ? QStringLiteral("import3d_mtllib_en.png")
                                             : QStringLiteral("import3d_mtllib_ru.png"));
        dialog.reset();
    }
}

class Import3DDialogOnScreen : public DialogFixture {
protected:
    void SetUp() override
    {
        if (!onXScreen())
            GTEST_SKIP() << "needs an X screen";
        DialogFixture::SetUp();
        qApp->setStyleSheet(designerStyleSheet());
    }
    void TearDown() override
    {
        DialogFixture::TearDown();
        qApp->setStyleSheet(QString());
    }
};

TEST_F(Import3DDialogOnScreen, PlanesLabelsHintAndSectionInBothLanguages)
{
    const QString path = write(QStringLiteral("board.stl"),
                               asciiSolid("Copper", boxFacets(0, 0, 3, 40, 20, 4))
                                   + asciiSolid("FR-4 substrate", boxFacets(0, 0, 0, 40, 20, 3))
                                   + asciiSolid("housing", boxFacets(-5, -5, -5, 45, 25, 0)));
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        QSettings().remove(QStringLiteral("import3d"));   // both pictures start alike
        const QString suffix = english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");
        open(path);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QTest::qWait(100);
        saveScreenshot(dialog.get(), QStringLiteral("import3d_planes") + suffix);

        clickPlane("planeXZ");
        materialCombo(2)->setCurrentIndex(4);
        QTest::qWait(100);
        saveScreenshot(dialog.get(), QStringLiteral("import3d_section") + suffix);

        child<QPushButton>("modePreview")->click();
        QTest::qWait(100);
        saveScreenshot(dialog.get(), QStringLiteral("import3d_preview") + suffix);
        EXPECT_TRUE(applyEnabled());
        dialog.reset();
    }
}

} // namespace
