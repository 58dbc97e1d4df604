// umxsig on a real kernel's signals and its forms, in both languages: the
// texts they show come from the shared dictionary. With UMX_SCREENSHOT_DIR
// set, every window is also saved as a picture for a person to look at.
#include "cdialog.h"
#include "dialoghook.h"
#include "guitestenvironment.h"
#include "graphstylecontrols.h"
#include "modalanswer.h"
#include "umxabout.h"
#include "umxi18n.h"
#include "viewerwindowfixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

#include <filesystem>

namespace {

QString Text(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    return button ? button->text() : QString();
}

class ViewerScreens : public ViewerWindow
{
protected:
    void TearDown() override
    {
        ViewerWindow::TearDown();
        umxi18n::setLanguage(2);
    }
};

TEST_F(ViewerScreens, KernelSignalsAndTheFormsInBothLanguages)
{
    ASSERT_TRUE(graphtest::RunKernelOnExample(folder));
    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        const auto pick = [russian](const char *ru, const char *en) {
            return russian ? QString::fromUtf8(ru) : QString::fromUtf8(en);
        };
        umxi18n::setLanguage(russian ? 1 : 2);
        window = std::make_unique<MainWindow>();
        window->show();
        window->openDocument(QString::fromStdString(folder.Path("guide.t")));
        QTest::qWait(100);
        // A maximised document adds its name to the title.
        EXPECT_TRUE(window->windowTitle().startsWith(
            pick("Ulmix Qz: просмотр выходных сигналов", "Ulmix Qz Output Signal Viewer")))
            << window->windowTitle().toStdString();
        saveScreenshot(window.get(), QStringLiteral("umxsig") + suffix);

        QString stylesTitle, change, solid, dashDotDot, width;
        ModalAnswer inner([&](QWidget *modal) {
            QTest::qWait(50);
            solid = Text(modal, "IDC_GREDIT_INP2_20");
            dashDotDot = Text(modal, "IDC_GREDIT_SFILENAME9");
            saveScreenshot(modal, QStringLiteral("curve_style") + suffix);
            qobject_cast<QDialog *>(modal)->reject();
        }, QStringLiteral("IDD_DIALOGGRPARALL"));
        ModalAnswer styles([&](QWidget *modal) {
            QTest::qWait(50);
            stylesTitle = modal->windowTitle();
            change = Text(modal, kGraphStyleRows[0].changeName);
            saveScreenshot(modal, QStringLiteral("curve_styles") + suffix);
            modal->findChild<QAbstractButton *>(QString::fromLatin1(kGraphStyleRows[0].changeName))->click();
            qobject_cast<QDialog *>(modal)->reject();
        }, QStringLiteral("IDD_DIALOGBARCOLORH"));
        Trigger(ID_CONFIG_COLOR_GRAPHICS);
        EXPECT_EQ(stylesTitle, pick("Параметры графиков", "Graphics parameters"));
        EXPECT_EQ(change, pick("Изменить", "Change"));
        EXPECT_EQ(solid, pick("Сплошная", "Solid"));
        EXPECT_EQ(dashDotDot, pick("Штрихпунктир, 2 точки", "DashDotDot"));

        QString aboutTitle;
        ModalAnswer form([&](QWidget *modal) {
            QTest::qWait(50);
            aboutTitle = modal->windowTitle();
            saveScreenshot(modal, QStringLiteral("about_form") + suffix);
            qobject_cast<QDialog *>(modal)->reject();
        }, QStringLiteral("IDD_ABOUTBOX"));
        CDialog(100).DoModal();
        EXPECT_EQ(aboutTitle,
                  pick("О программе Ulmix Qz Output Signal Viewer", "About  Ulmix Qz Output Signal Viewer"));

        umxabout::installDialogHook();
        ModalAnswer kit([&](QWidget *modal) {
            QTest::qWait(50);
            saveScreenshot(modal, QStringLiteral("about_form_kit") + suffix);
            qobject_cast<QDialog *>(modal)->reject();
        }, QStringLiteral("IDD_ABOUTBOX"));
        CDialog(100).DoModal();
        setDialogCreatedHook(nullptr);
        window.reset();
    }
}

}  // namespace
