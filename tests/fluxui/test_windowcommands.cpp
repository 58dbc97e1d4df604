// The window's copy, series, parameters and page commands reach the active
// pane's operations, with their messages in the interface language.
#include "mainwindowtesthelpers.h"

#include "fielddocument.h"
#include "fieldpane.h"
#include "modalanswers.h"
#include "modalwatch.h"
#include "parametersdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

using fluxui::InterfaceLanguage;
using fluxui::WindowTest;

// ASSERT_TRUE needs a void function and returns only from Trigger, so after an unknown id the
// calling test still runs on to its next check.
void Trigger(umxflux::MainWindow &window, const char *id)
{
    QAction *action = window.commandAction(id);
    ASSERT_TRUE(action) << id;
    action->trigger();
}

TEST_F(WindowTest, CopyAndSeriesCommandsReportInTheInterfaceLanguage)
{
    window->openFile(Frame(QStringLiteral("run.ex")));
    ASSERT_TRUE(window->activePane());
    // Emptied first, so an image found afterwards can only come from the command.
    QApplication::clipboard()->clear();
    Trigger(*window, "ID_EDIT_COPY");
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Image copied to the clipboard"));

    for (const int language : {1, 2}) {
        InterfaceLanguage chosen(language);
        ModalAnswers answers;
        // The answer is set before the trigger, since the command asks for its file while it runs.
        // Each language gets its own target, saved1.frames and saved2.frames.
        answers.chooseFile(folder.Path(QStringLiteral("saved%1.frames").arg(language)));
        Trigger(*window, "ID_FILE_SAVE_AS");
        ASSERT_EQ(answers.fileQuestions().size(), 1);
        EXPECT_EQ(answers.fileQuestions()[0].caption,
                  language == 1 ? QStringLiteral("Сохранить такты серией") : QStringLiteral("Save Frames as Series"));
        // The suffix is added to the whole file name, so run.ex proposes run.ex.frames. The second
        // round proposes the same name although the first one saved under another.
        EXPECT_EQ(answers.fileQuestions()[0].proposed, folder.Path(QStringLiteral("run.ex.frames")));
        EXPECT_EQ(window->statusBar()->currentMessage(),
                  language == 1 ? QStringLiteral("Записано тактов: 1") : QStringLiteral("Frames written: 1"));
    }
}

TEST_F(WindowTest, ParametersCommandAppliesToTheActivePaneAndOkKeepsTheResult)
{
    window->openFile(Frame(QStringLiteral("run.ex")));
    umxflux::FieldPane *pane = window->activePane();
    ASSERT_TRUE(pane);
    // Must start false, or the later checks would pass without the dialog doing anything.
    ASSERT_FALSE(pane->settings.drawModulus);
    QString title;
    bool appliedWhileOpen = false;
    // Runs while the command is still inside the dialog. It writes to the test's locals by
    // reference, so these are declared before the watch and checked only after Trigger returns.
    ModalWatch watch([&](QDialog *dialog, int) {
        title = dialog->windowTitle();
        dialog->findChild<QCheckBox *>(QStringLiteral("modulus"))->setChecked(true);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();
        // Read before OK is clicked, which separates the effect of Apply from that of OK.
        appliedWhileOpen = pane->settings.drawModulus;
        dialog->findChild<QCheckBox *>(QStringLiteral("proportional"))->setChecked(false);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    Trigger(*window, "ID_VIEW_PARAMETERS");
    EXPECT_EQ(title, QStringLiteral("View Parameters"));
    EXPECT_TRUE(appliedWhileOpen);
    EXPECT_TRUE(pane->settings.drawModulus);
    EXPECT_FALSE(pane->settings.proportional) << "OK hands over what was changed after the Apply";
}

TEST_F(WindowTest, PageSetupNeedsNoPaneAndPaneCommandsWithoutOneDoNothing)
{
    int shown = 0;
    ModalWatch watch([&](QDialog *dialog, int) {
        ++shown;
        // Closes the dialog, so that the triggering command can return.
        dialog->reject();
    });
    Trigger(*window, "ID_FILE_PRINT_SETUP");
    EXPECT_EQ(shown, 1);
    // Pane commands are disabled without a pane; called directly they return.
    window->printView(true);
    window->exportAnimationDialog();
    window->saveImage();
    window->showParameters();
    // Still 1, so none of the four calls above opened a dialog.
    EXPECT_EQ(shown, 1);
}

}  // namespace
