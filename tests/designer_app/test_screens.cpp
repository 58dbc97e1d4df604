// Pictures of the designer for a person to look at (UMX_SCREENSHOT_DIR), on
// a display of its own: the start page, the Geometry section with a sample
// and the Check section, in both languages.
#include "designerwindowfixture.h"
#include "guitestenvironment.h"
#include "modalwatch.h"

#include <QGuiApplication>

namespace {

class DesignerOnScreen : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void picture(const QString &name)
    {
        QTest::qWait(50);
        saveScreenshot(&window, QStringLiteral("umxdraft_%1_%2.png").arg(name, isEnglish() ? "en" : "ru"));
    }
};

TEST_F(DesignerOnScreen, StartPageGeometryWithASampleAndCheckInBothLanguages)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        if ((QString::fromUtf8(language) == QLatin1String("English")) != isEnglish())
            chooseLanguage(language);
        stack->setCurrentIndex(StartPageIndex);
        EXPECT_GE(window.width(), 1280);
        picture(QStringLiteral("start"));

        pages.wizard->newTask();
        openFromSamplesPage(*sample);
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        showSection(MainWindow::Geometry);
        picture(QStringLiteral("geometry"));

        showSection(MainWindow::Check);
        picture(QStringLiteral("check"));

        QAction *about = nullptr;
        for (QAction *action : window.findChildren<QAction *>())
            if (action->text().contains(QStringLiteral("UMX Draft...")))
                about = action;
        ASSERT_NE(about, nullptr);
        QString aboutTitle;
        {
            ModalWatch watch([&](QDialog *dialog, int) {
                aboutTitle = dialog->windowTitle();
                QTest::qWait(50);
                saveScreenScreenshot(QStringLiteral("umxdraft_about_%1.png").arg(isEnglish() ? "en" : "ru"));
                dialog->accept();
            });
            about->trigger();
        }
        EXPECT_TRUE(aboutTitle.contains(QStringLiteral("UMX Draft")));
    }
}

} // namespace
