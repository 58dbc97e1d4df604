// Pictures of the dialogs of opening, writing and saving a task, in both
// languages, for a person to look at.
#include "dialogscript.h"
#include "checkwait.h"
#include "environmentguard.h"
#include "exportfixtures.h"
#include "guitestenvironment.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "wizardfixture.h"

#include "designerstylesheet.h"
#include "projectexport.h"
#include "specialfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using TaskFileScreens = DesignerScreens;

TEST_F(TaskFileScreens, OpenGenerateAndSaveAsSampleDialogs)
{
    // Each pass has its own folder, window and language, so the English pictures do not depend on
    // what the Russian pass left behind.
    for (const bool english : {false, true}) {
        LanguageGuard language(english);
        const QString suffix = english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");
        QTemporaryDir dir;
        const QString samples = QDir(dir.path()).filePath("samples");
        EnvironmentGuard userSamples("UXDR_USER_SAMPLES", samples.toUtf8());
        // A clean task, and one whose eps file is named with a path.
        tpl::Project p = fixture::guide("wg", {9, 10, 11});
        p.description = QStringLiteral("Waveguide with an iris");
        p.shapes << fixture::wall(5, "iris", 118, 2, 122, 30);
        // This puts wg.tpl into the folder that is later picked for generating, which is what
        // brings up the overwrite question.
        ASSERT_TRUE(tpl::exportProject(dir.path(), p, {}).ok);
        tpl::Project bad = p;
        bad.name = QStringLiteral("bad");
        tpl::Shape map = fixture::formulaLens(3, "map", "../x", 60, 80);
        map.epsFromFile = true;
        bad.shapes << map;
        const QString badFolder = QDir(dir.path()).filePath("bad");
        // The export itself accepts the eps name with a path; the refusal is expected later, from
        // the window.
        ASSERT_TRUE(tpl::exportProject(badFolder, bad, {}).ok);

        MainWindow window;
        window.resize(1280, 900);
        window.show();
        QStringList names;
        // The watch has to exist before the first dialog opens, since it answers them while the
        // calls below are still running. Its index counts from 0 and numbers the pictures: the
        // first Russian one is taskfile_0_ru.png.
        ModalWatch watch([&](QDialog *dialog, int index) {
            const QString name = QStringLiteral("taskfile_%1").arg(index);
            names << name;
            // Lets the dialog lay itself out and paint before its picture is taken.
            QApplication::processEvents();
            saveScreenshot(dialog, name + suffix);
            // The branches go from the specific to the general. A message box with a Save button
            // is taken as the overwrite question; otherwise the button that stays in the task is
            // tried, and a dialog without it is simply accepted.
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                answerFileDialog(files, dir.path());
            } else if (dialog->objectName() == QStringLiteral("saveAsSampleDialog")) {
                clickButton(dialog, english ? QStringLiteral("Save") : QStringLiteral("Сохранить"));
            } else if (auto *box = qobject_cast<QMessageBox *>(dialog);
                       box && box->button(QMessageBox::Save)) {
                clickStandard(dialog, QMessageBox::Save);
            } else if (!clickButton(dialog, english ? QStringLiteral("Stay in the task")
                                                    : QStringLiteral("Остаться в задании"))) {
                dialog->accept();
            }
        });
        ASSERT_TRUE(openTaskFileChecked(window, QDir(badFolder).filePath("bad.tpl")));
        window.onGenerate(); // refused: errors
        // Each flow must be over before the next call, or its late dialogs would mix with those of
        // the next step.
        ASSERT_TRUE(waitForFlow());
        ASSERT_TRUE(openTaskFileChecked(window, QDir(dir.path()).filePath("wg.tpl")));
        window.onGenerate(); // the overwrite question over the opened file
        ASSERT_TRUE(waitForFlow());
        window.onSaveAsSample();
        ASSERT_TRUE(waitForFlow());
        // Counts the dialogs of the whole chain, so a question that appears or disappears fails
        // the test even though nobody compares the pictures.
        EXPECT_EQ(names.size(), 8);
    }
}

// The box of a task whose steps all sit in an include that is a FIFO.
TEST_F(TaskFileScreens, OpenFailureWithTheIncludesReason)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("split.tpl");
    QFile task(path);
    ASSERT_TRUE(task.open(QIODevice::WriteOnly));
    // The task has no #STEP of its own, so an unread include leaves it without any.
    task.write("#UMX_QZ_H\n#include steps.inc\n#EOF\n");
    task.close();
    ASSERT_TRUE(specialfiles::make(specialfiles::Kind::Fifo, QDir(dir.path()).filePath("steps.inc").toStdString()));
    for (const bool english : {false, true}) {
        // The language is set before the window is built, while the task and its FIFO are made
        // once and serve both passes.
        LanguageGuard language(english);
        MainWindow window;
        window.show();
        int shown = 0;
        ModalWatch watch([&](QDialog *dialog, int) {
            ++shown;
            QApplication::processEvents();
            saveScreenshot(dialog, english ? QStringLiteral("taskfile_include_en.png")
                                           : QStringLiteral("taskfile_include_ru.png"));
            dialog->accept();
        });
        EXPECT_FALSE(openTaskFileChecked(window, path));
        // The failure must come as one box that holds the reason, not as a chain of boxes.
        EXPECT_EQ(shown, 1);
    }
}

} // namespace
