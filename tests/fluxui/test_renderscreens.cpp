// What the window's views draw: the topology's outlines after the user turns
// the camera with the mouse, asks for the top view and switches the relief
// flat (each picture must be the one a view made afresh at that camera
// draws, outlines on the walls), and a Vulkan choice on a machine without a
// Vulkan driver. Pictures with UMX_SCREENSHOT_DIR (run under Xvfb).
#include "mainwindowtesthelpers.h"

#include "fieldpane.h"
#include "fieldrhiview.h"
#include "guitestenvironment.h"
#include "imagecompare.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <array>

namespace {

using fluxui::InterfaceLanguage;
using fluxui::WindowTest;
using umxflux::FieldPane;

// The view's picture now, and the one it draws once every GPU object is
// made again at the same camera.
void ExpectSameAsAFreshView(FieldPane *pane, const QString &shot)
{
    umxflux::FieldRhiView *view = pane->rhiView;
    const QImage shown = view->grabFramebuffer();
    if (shown.isNull())
        return;  // no OpenGL on this display: only the picture is taken
    view->simulateDeviceLoss();
    const QImage fresh = view->grabFramebuffer();
    ASSERT_EQ(shown.size(), fresh.size());
    const int stale = imagetest::differingPixels(shown, fresh, 8);
    EXPECT_LT(stale, shown.width() * shown.height() / 500) << shot.toStdString() << ": " << stale << " pixels differ";
}

TEST_F(WindowTest, OutlinesStayOnTheWallsAfterTurnTopViewAndFlatOnScreen)
{
    const QString frame = fluxui::RunKernel(folder);
    ASSERT_FALSE(frame.isEmpty());
    window->resize(1100, 760);
    window->openFile(frame);
    FieldPane *pane = window->activePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->hasTopology()) << pane->topologyMessage().toStdString();
    ASSERT_TRUE(pane->settings.topoOutline && pane->settings.topoSurface && pane->settings.topo3d);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fluxtest::WaitFor([] { return false; }, 300);
    pane->rhiView->grabFramebuffer();  // the first camera, drawn

    // Turned with the left button, as a user drags.
    const double turnBefore = pane->settings.rotation[2];
    umxflux::FieldRhiView *view = pane->rhiView;
    const QPoint from = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(view, from + QPoint(step * 12, step * 4));
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(96, 32));
    EXPECT_NE(pane->settings.rotation[2], turnBefore);
    saveScreenshot(window.get(), QStringLiteral("umxflux_outlines_turned.png"));
    ExpectSameAsAFreshView(pane, QStringLiteral("turned"));

    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(pane->settings.rotation, (std::array<double, 3>{{0, 0, 0}}));
    saveScreenshot(window.get(), QStringLiteral("umxflux_outlines_top.png"));
    ExpectSameAsAFreshView(pane, QStringLiteral("top view"));

    // Back to a slanted camera, then the relief flat.
    QTest::keyClick(window.get(), Qt::Key_Home);
    pane->rhiView->grabFramebuffer();
    ASSERT_TRUE(pane->settings.field.relief3d);
    QTest::keyClick(window.get(), Qt::Key_D);
    EXPECT_FALSE(pane->settings.field.relief3d);
    saveScreenshot(window.get(), QStringLiteral("umxflux_outlines_flat.png"));
    ExpectSameAsAFreshView(pane, QStringLiteral("flat"));
}

TEST_F(WindowTest, VulkanWithoutADriverDrawsWithOpenGLAndSaysSoOnScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display with OpenGL (run by the fluxui_screens entry)";
    const umxflux::RhiWidget::Api previous = umxflux::startupRhiApi;
    umxflux::startupRhiApi = umxflux::RhiWidget::Api::Vulkan;
    window->resize(900, 600);
    window->openFile(Frame("a.ex", 7, 40, 24));
    umxflux::startupRhiApi = previous;
    FieldPane *pane = window->activePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->rhiView->api(), umxflux::RhiWidget::Api::Vulkan);
    ASSERT_FALSE(pane->rhiView->grabFramebuffer().isNull()) << "the view is drawn";
    if (pane->rhiView->backendName() == QLatin1String("Vulkan"))
        GTEST_SKIP() << "this machine has a Vulkan driver";
    const struct
    {
        int language;
        const char *note;
        const char *shot;
    } cases[] = {{1, "Vulkan недоступен: рисуется через OpenGL · OpenGL", "umxflux_vulkan_fallback_ru.png"},
                 {2, "Vulkan is not available: drawn with OpenGL · OpenGL", "umxflux_vulkan_fallback_en.png"}};
    for (const auto &c : cases) {
        InterfaceLanguage chosen(c.language);
        window->updateStatusBar();
        EXPECT_TRUE(window->rendererLabel->text().startsWith(QString::fromUtf8(c.note)))
            << window->rendererLabel->text().toStdString();
        fluxtest::WaitFor([] { return false; }, 300);
        saveScreenshot(window.get(), QLatin1String(c.shot));
    }
}

}  // namespace
