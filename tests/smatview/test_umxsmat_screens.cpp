// umxsmat over another tool's Touchstone file and a kernel run's S-matrix,
// and its graph-parameters and curve-list forms, in both languages: the texts
// they show come from the shared dictionary. With UMX_SCREENSHOT_DIR set,
// every window is also saved as a picture for a person to look at.
#include "formtexts.h"
#include "guitestenvironment.h"
#include "modalanswer.h"
#include "smatviewtesthelpers.h"
#include "umxi18n.h"
#include "umxtheme.h"
#include "viewerwindowfixture.h"

#include <QAction>
#include <QRegularExpression>
#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <filesystem>

namespace {

using SMatrixScreens = ViewerScreenWindow;

// A two-port filter: S21 passes near 2 GHz, S11 reflects elsewhere.
std::string FilterTouchstone()
{
    // MA makes each pair below a magnitude and an angle in degrees, and GHz makes the first number
    // of a row gigahertz.
    std::string text = "! band-pass\n# GHz S MA R 50\n";
    char line[200];
    // 81 rows from 1 to 3 GHz in steps of 0.025.
    for (int k = 0; k <= 80; ++k) {
        const double f = 1 + k * 0.025;
        // Is 1 at 2 GHz, about 0.707 at 1.8 and 2.2, and about 0.04 at 1 GHz, where the power term
        // is 5 to the fourth, 625.
        const double pass = 1 / std::sqrt(1 + std::pow((f - 2) / 0.2, 4));
        // The two squares add up to 1, as in a filter without loss. pass never exceeds 1, so the
        // root has no negative argument.
        const double reflect = std::sqrt(1 - pass * pass);
        // Pairs in two-port order S11 S21 S12 S22. Nine %g numbers with their separators fit well
        // within 200 characters.
        std::snprintf(line, sizeof line, "%g %g %g %g %g %g %g %g %g\n", f, reflect, -90 * f, pass, -180 * f, pass,
                      -180 * f, reflect, -90 * f);
        text += line;
    }
    return text;
}

TEST_F(SMatrixScreens, ATouchstoneFileAKernelMatrixAndTheFormsInBothLanguages)
{
    theme::setProgramId(QStringLiteral("umxsmat"));
    folder.Write("filter.s2p", FilterTouchstone());
    // A kernel run's matrix, with both of its computed elements as curves.
    {
        runtest::TempFolder run;
        // The matrix is copied next to run.soc because the curve lines name it as sm.s, without a
        // folder.
        const std::string matrix = smatviewtest::RunGuide(run);
        std::filesystem::copy_file(matrix, folder.Path("sm.s"));
    }
    // After the file and curve name come the draw flag and then Input1 Mod1 Input2 Mod2, so "1 2 1
    // 1 1" is a drawn S21.
    folder.Write("run.soc", "#UMXSMAT\n#nYType 2\n#nAFlagX 1\n#nAFlagY 1\n#PointDrawFlag 1; 1;\n!Graphics data\n"
                            "sm.s S11 1 1 1 1 1\nsm.s S21 1 2 1 1 1\n");
    folder.Write("filter.soc", "#UMXSMAT\n#nYType 1\n#nAFlagX 1\n#nAFlagY 1\n!Graphics data\n"
                               "filter.s2p S21 1 2 1 1 1\nfilter.s2p S11 1 1 1 1 1\n");
    // Labels handed to EnglishOnly as exceptions: they may stay in Latin letters in the Russian
    // forms too.
    const QStringList same = {"X max", "X min", "Y max", "Y min", "|S|", "Xmin", "Xmax"};
    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        // 1 is Russian and 2 is English. It is set before the window is built, so the window is
        // made in that language.
        umxi18n::setLanguage(russian ? 1 : 2);
        window = std::make_unique<MainWindow>();
        window->resize(1100, 780);
        window->show();
        window->openDocument(QString::fromStdString(folder.Path("run.soc")));
        // Runs the event loop for a moment, so that the window is laid out and painted before its
        // picture is taken.
        QTest::qWait(100);
        saveScreenshot(window.get(), QStringLiteral("umxsmat_kernel") + suffix);
        window->openDocument(QString::fromStdString(folder.Path("filter.soc")));
        QTest::qWait(100);
        saveScreenshot(window.get(), QStringLiteral("umxsmat_touchstone") + suffix);
        EXPECT_TRUE(window->windowTitle().startsWith(russian
                                                         ? QStringLiteral("Ulmix: просмотр выходных характеристик S-матриц")
                                                         : QStringLiteral("Ulmix S-matrix Output Characteristics Viewer")))
            << window->windowTitle().toStdString();
        // Every tool button shows its picture.
        for (auto *button : window->toolBar()->findChildren<QToolButton *>()) {
            // Buttons without an action of their own, and separators, have no picture to check.
            if (button->defaultAction() && !button->defaultAction()->isSeparator()) {
                EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonTextOnly)
                    << button->defaultAction()->toolTip().toStdString() << " has no picture";
            }
        }
        if (russian) {
            // Collects the tool tips without a single Cyrillic letter, so that one failure lists
            // them together instead of stopping at the first.
            QStringList english;
            for (QAction *action : window->toolBar()->actions())
                if (!action->isSeparator() && !action->toolTip().contains(QRegularExpression("[\\x{0400}-\\x{04FF}]")))
                    english << action->toolTip();
            EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
        }

        // Each row pairs a command with the object name of the form it opens. The title is the
        // Russian one and is compared in the Russian pass alone.
        const struct
        {
            int command;
            const char *form;
            const char *picture;
            const char *title;
        } forms[] = {{ID_EDIT_GRAPHICSPARAMETERS, "IDD_DIALOG1", "smat_viewport", "Параметры окна"},
                     {ID_EDIT_DOCUMENT, "IDD_DIALOG2", "smat_characteristics", "Характеристики"}};
        for (const auto &f : forms) {
            SCOPED_TRACE(f.form);
            QString title;
            QStringList untranslated;
            // Must exist before the command is triggered: a modal form holds up Trigger until it
            // is closed, and the closing is done in here.
            ModalAnswer answer([&](QWidget *modal) {
                QTest::qWait(50);
                title = modal->windowTitle();
                untranslated = EnglishOnly(modal, same);
                saveScreenshot(modal, QString::fromLatin1(f.picture) + suffix);
                // Closes the form by its cancel route, so the document goes into the next form
                // without edits.
                qobject_cast<QDialog *>(modal)->reject();
            }, QString::fromLatin1(f.form));
            Trigger(f.command);
            // If the form never came up, title and untranslated were not filled and comparing them
            // would mislead.
            ASSERT_TRUE(answer.answered);
            if (russian) {
                EXPECT_EQ(title, QString::fromUtf8(f.title));
                EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
            }
        }
        // The old window goes before the language changes for the next pass.
        window.reset();
    }
}

}  // namespace
