/*
 * Shows the preview, the gallery and the file maker dialog as real windows and hands them to the
 * screenshot helper in Russian and then English. A shared fixture skips everything off X and puts
 * on the designer's style sheet. Within each pass the language is chosen before the widgets are
 * built, each window is waited for until exposed, and only then is it captured. The expectations
 * are few, because the pictures are meant to be judged by eye.
 */
#include "designerstylesheet.h"
#include "filemakerdialog.h"
#include "guitestenvironment.h"
#include "language.h"
#include "signalgallery.h"
#include "signalpreview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pictures for a person to look at, with UMX_SCREENSHOT_DIR set.
class SignalWidgetsOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, so it must
        // be harmless when no style sheet was set.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen";
        qApp->setStyleSheet(designerStyleSheet());
    }
    // Restoring here and not at the end of each test also covers a body left early by a failed
    // assertion.
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        setEnglish(false);
    }
};

TEST_F(SignalWidgetsOnScreen, PreviewOfTheDefaultCombAndTheGalleryInBothLanguages)
{
    for (bool english : {false, true}) {
        setEnglish(english);
        const QString suffix = english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");

        tpl::Project project; // 115 ns
        project.frequencies = {4.0};
        tpl::Port port;
        port.active = true;
        port.signalSource = 1;
        port.apertureTo = 58;
        SignalPreview preview;
        preview.setPort(port, project);
        preview.resize(560, 300);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        saveScreenshot(&preview, QStringLiteral("signal_preview") + suffix);

        tpl::Port passive;
        SignalPreview idle;
        idle.setPort(passive, project);
        idle.resize(360, 160);
        idle.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&idle));
        saveScreenshot(&idle, QStringLiteral("signal_preview_passive") + suffix);

        SignalGallery gallery;
        gallery.resize(530, 340);
        // Any kind but the default 0 shows in the picture that the highlight and the description
        // follow the choice.
        gallery.setCurrentKind(2);
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        // Exposure only means the window has appeared; the short wait runs the event loop so that
        // pending layout and painting finish before the capture.
        QTest::qWait(50);
        saveScreenshot(&gallery, QStringLiteral("signal_gallery") + suffix);
        EXPECT_EQ(gallery.currentKind(), 2);
    }
}

// Both tabs of the file maker, the signal page at its top, at its result
// and with the points table, in each language.
TEST_F(SignalWidgetsOnScreen, FileMakerTabsInBothLanguages)
{
    for (bool english : {false, true}) {
        setEnglish(english);
        const QString suffix = english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");
        tpl::Project project;
        FileMakerDialog dialog(project);
        dialog.resize(940, 760);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        saveScreenshot(&dialog, QStringLiteral("filemaker_signal") + suffix);
        // Found without a name, so this is the first scroll area in the dialog; the widgets
        // scrolled to below must lie inside it.
        auto *scroll = dialog.findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        scroll->ensureWidgetVisible(dialog.findChild<QWidget *>(QStringLiteral("saveSig")));
        QTest::qWait(50);
        saveScreenshot(&dialog, QStringLiteral("filemaker_signal_result") + suffix);
        dialog.takeFromWaveform(); // the comb into the points table
        scroll->ensureWidgetVisible(dialog.findChild<QWidget *>(QStringLiteral("tableInfo")));
        QTest::qWait(50);
        saveScreenshot(&dialog, QStringLiteral("filemaker_points") + suffix);
        // Switching tabs comes last, since the earlier pictures need the signal page in front.
        dialog.findChild<QTabWidget *>()->setCurrentIndex(1);
        QTest::qWait(50);
        saveScreenshot(&dialog, QStringLiteral("filemaker_eps") + suffix);
        EXPECT_TRUE(dialog.isVisible());
    }
}

} // namespace
