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

// The views where check boxes and texts had to fit the default window: the
// What-to-compute section with a task that has ports and variants, the
// samples page with a card that has a cross-section choice, the Geometry
// section right after a rectangle was turned, and the Calculation section.
TEST_F(DesignerOnScreen, ViewsAtTheDefaultSizeInBothLanguages)
{
    const tpl::samples::Sample *sample = tpl::samples::find(QStringLiteral("wg_section"));
    for (const tpl::samples::Sample &s : tpl::samples::all()) {
        for (const tpl::samples::Param &p : s.params)
            if (!sample && p.kind == 2)
                sample = &s;
    }
    ASSERT_NE(sample, nullptr);
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        if ((QString::fromUtf8(language) == QLatin1String("English")) != isEnglish())
            chooseLanguage(language);
        EXPECT_EQ(window.size(), QSize(1280, 846));
        stack->setCurrentIndex(SamplesPageIndex);
        const QList<SamplesPage::Entry> &entries = pages.samplesPage->entryList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == QStringLiteral("b:") + sample->id)
                pages.samplesPage->selectEntry(i);
        picture(QStringLiteral("samples"));
        pages.wizard->newTask();
        openFromSamplesPage(*sample);
        tpl::Project p = pages.wizard->currentProject();
        tpl::Port out = p.ports.value(0);
        out.id = p.nextFreeId();
        out.side = 1;
        out.active = false;
        out.name = QStringLiteral("out");
        p.ports << out;
        tpl::Variant bare;
        bare.name = QStringLiteral("bare");
        bare.suffix = QStringLiteral("bare");
        p.variants = {bare, tpl::Variant{QStringLiteral("full"), QStringLiteral("full"), {}}};
        pages.wizard->setProject(p);
        showSection(MainWindow::WhatToCompute);
        picture(QStringLiteral("whattocompute"));
        showSection(MainWindow::Calculation);
        picture(QStringLiteral("calculation"));
        showSection(MainWindow::Geometry);
        picture(QStringLiteral("geometry_default"));
    }
}

} // namespace
