// umxsig on a real kernel's signals and its forms, in both languages: the
// texts they show come from the shared dictionary. With UMX_SCREENSHOT_DIR
// set, every window is also saved as a picture for a person to look at.
#include "cdialog.h"
#include "dialoghook.h"
#include "formtexts.h"
#include "guitestenvironment.h"
#include "graphstylecontrols.h"
#include "modalanswer.h"
#include "umxabout.h"
#include "umxi18n.h"
#include "umxtheme.h"
#include "viewerwindowfixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace {

// Gives an empty string when the dialog has no button of that name, so a missing control shows as
// a failed text comparison instead of a null dereference.
QString Text(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    return button ? button->text() : QString();
}

// Names of values, the same in both languages.
QStringList EnglishOnly(QWidget *dialog)
{
    // The two-argument overload does the search; this list is what it lets through. A text that
    // still comes back fails the Russian round below.
    return EnglishOnly(dialog, {"X max", "X min", "Y max", "Y min", "nT", "Xmin", "d X", "Tmin", "Tmax"});
}

using ViewerScreens = ViewerScreenWindow;

TEST_F(ViewerScreens, KernelSignalsAndTheFormsInBothLanguages)
{
    // As the program starts: its tool bar pictures are found by its id.
    theme::setProgramId(QStringLiteral("umxsig"));
    // Both rounds open the guide.t of this one run, so a failed run ends the test here.
    ASSERT_TRUE(graphtest::RunKernelOnExample(folder));
    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        const auto pick = [russian](const char *ru, const char *en) {
            return russian ? QString::fromUtf8(ru) : QString::fromUtf8(en);
        };
        // The language is chosen before the window is built, so that its title, menus and tool bar
        // are made in it: 1 for the Russian round, 2 for the English one.
        umxi18n::setLanguage(russian ? 1 : 2);
        window = std::make_unique<MainWindow>();
        window->show();
        window->openDocument(QString::fromStdString(folder.Path("guide.t")));
        // Lets the event loop run, so that the window is laid out and painted before its title is
        // read and its picture taken.
        QTest::qWait(100);
        // A maximised document adds its name to the title.
        EXPECT_TRUE(window->windowTitle().startsWith(
            pick("Ulmix Qz: просмотр выходных сигналов", "Ulmix Qz Output Signal Viewer")))
            << window->windowTitle().toStdString();
        saveScreenshot(window.get(), QStringLiteral("umxsig") + suffix);
        for (auto *button : window->findChildren<QToolButton *>()) {
            // Buttons without a default action, or whose action has no tool tip, are passed over;
            // for the others a text-only style means that the picture was not found.
            if (button->defaultAction() && !button->defaultAction()->toolTip().isEmpty()) {
                EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonTextOnly)
                    << button->defaultAction()->toolTip().toStdString() << " has no picture";
            }
        }

        QString stylesTitle, change, solid, dashDotDot, width;
        // Set up before the outer dialog's answer, because the click on the first row's change
        // button opens this second dialog while the first is still on the screen. The strings are
        // captured by reference and so are declared ahead of both answers.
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
            // The inner dialog has been read and rejected by the time the outer one is rejected on
            // the next line.
            modal->findChild<QAbstractButton *>(QString::fromLatin1(kGraphStyleRows[0].changeName))->click();
            qobject_cast<QDialog *>(modal)->reject();
        }, QStringLiteral("IDD_DIALOGBARCOLORH"));
        // The dialogs are answered while this call runs, so the strings are filled when the checks
        // below read them.
        Trigger(ID_CONFIG_COLOR_GRAPHICS);
        EXPECT_EQ(stylesTitle, pick("Параметры графиков", "Graphics parameters"));
        EXPECT_EQ(change, pick("Изменить", "Change"));
        EXPECT_EQ(solid, pick("Сплошная", "Solid"));
        EXPECT_EQ(dashDotDot, pick("Штрихпунктир, 2 точки", "DashDotDot"));

        // The graph-parameters, curve-list and export dialogs over the
        // kernel's signals.
        const struct
        {
            int command;
            const char *form;
            const char *picture;
            // The Russian title only; the English round checks no more than that the form opened
            // and was answered.
            const char *title;
        } forms[] = {{ID_EDIT_GRAPHICSPARAMETERS, "IDD_DIALOG1", "viewport", "Параметры окна"},
                     {ID_EDIT_DOCUMENT, "IDD_DIALOG2", "characteristics", "Характеристики"},
                     {ID_EDIT_TOSMATRIX, "IDD_DIALOG3", "export_to_s", "Экспорт временного сигнала в S-матрицу"}};
        for (const auto &f : forms) {
            SCOPED_TRACE(f.form);
            QString title;
            QStringList untranslated;
            ModalAnswer answer([&](QWidget *modal) {
                QTest::qWait(50);
                title = modal->windowTitle();
                untranslated = EnglishOnly(modal);
                saveScreenshot(modal, QString::fromLatin1(f.picture) + suffix);
                qobject_cast<QDialog *>(modal)->reject();
            }, QString::fromLatin1(f.form));
            Trigger(f.command);
            // Without an answer the title and the list would still be empty, and an empty list
            // would pass for a full translation.
            ASSERT_TRUE(answer.answered);
            if (russian) {
                EXPECT_EQ(title, QString::fromUtf8(f.title));
                EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
            }
        }

        QString aboutTitle;
        ModalAnswer form([&](QWidget *modal) {
            QTest::qWait(50);
            aboutTitle = modal->windowTitle();
            saveScreenshot(modal, QStringLiteral("about_form") + suffix);
            qobject_cast<QDialog *>(modal)->reject();
        }, QStringLiteral("IDD_ABOUTBOX"));
        // Resource 100 is the about form. It is shown here before the kit's hook is installed, so
        // this picture is of the plain form and the next one of the kit's panel.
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
        // The hook is global: left in place, it would put the kit's panel into the plain form of
        // the next round.
        setDialogCreatedHook(nullptr);
        // Destroys this round's window before the next is made; the assignment at the top of the
        // loop would build the new one while the old still lived.
        window.reset();
    }
}

}  // namespace
