// A STEP import in the designer's own window, as a user makes it: the
// Geometry section's import button, the file dialog, the progress window of
// the reader program and the report. A damaged file leaves the task as it
// was and the designer running; a good one still lands in the task.
#include "designerwindowfixture.h"
#include "guitestenvironment.h"
#include "import3ddialog.h"
#include "modalwatch.h"
#include "stepfixtures.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

using stepfixtures::Damage;

class StepImportOnScreen : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        QApplication::setActiveWindow(&window);
        startButton(QStringLiteral("Create"))->click();
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        showGeometry();
    }

    void showGeometry()
    {
        showSection(MainWindow::Geometry);
        QApplication::processEvents();
    }

    struct Run
    {
        QStringList progress;   // titles of the progress windows
        QStringList reports;    // title: text of each message box
        int importDialogs = 0;
    };

    // Clicks the import button and answers what comes up: the file dialog
    // with the path, the import dialog with the XY section applied, and
    // every report with OK. The progress window is left to end by itself;
    // with a picture name it is photographed first.
    Run importThroughTheButton(const QString &path, const QString &picture = QString())
    {
        Run run;
        ModalWatch watch([&](QDialog *dialog, int) {
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                if (QWidget *focused = files->focusWidget())
                    focused->clearFocus();
                files->selectFile(path);
                static_cast<QDialog *>(files)->accept();
            } else if (auto *progress = qobject_cast<QProgressDialog *>(dialog)) {
                run.progress << progress->windowTitle();
                if (!picture.isEmpty()) {
                    QTest::qWait(100);
                    saveScreenScreenshot(picture);
                }
            } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                run.reports << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (qobject_cast<Import3DDialog *>(dialog)) {
                ++run.importDialogs;
                dialog->findChild<QPushButton *>(QStringLiteral("planeXY"))->click();
                dialog->findChild<QPushButton *>(QStringLiteral("import3dApply"))->click();
            } else {
                ADD_FAILURE() << "unexpected " << dialog->windowTitle().toStdString();
                dialog->reject();
            }
        });
        auto *button = pages.wizard->findChild<QPushButton *>(QStringLiteral("import3d"));
        EXPECT_NE(button, nullptr);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return run;
    }

    MainWindow *wizard() const { return pages.wizard; }
    QTemporaryDir models;
};

TEST_F(StepImportOnScreen, DamagedFilesAreReportedAndLeaveTheTaskAsItWas)
{
    const QString task = writtenTask(wizard()->currentProject());
    for (const stepfixtures::DamagedFile &file : stepfixtures::damagedFiles()) {
        SCOPED_TRACE(file.name);
        const QString path = models.filePath(QString::fromLatin1(file.name));
        ASSERT_TRUE(stepfixtures::damagedBox(path, file.damage));
        // The short limit only for the file that hangs the reader: a crash
        // or a good file under load may take longer and must not be taken
        // for a hang.
        const stepfixtures::TimeLimitGuard limit(file.hangs ? 3000 : 120000);
        const Run run = importThroughTheButton(path);
        EXPECT_EQ(run.progress, QStringList{QStringLiteral("Reading STEP")});
        EXPECT_EQ(run.reports,
                  QStringList{file.hangs ? QStringLiteral("Model not read: Reading of the STEP file took longer than "
                                                          "3 seconds and was stopped")
                                         : QStringLiteral("Model not read: The STEP file could not be read: it is "
                                                          "damaged")});
        EXPECT_EQ(run.importDialogs, 0);
        EXPECT_EQ(writtenTask(wizard()->currentProject()), task);
        EXPECT_EQ(wizard()->undoCount(), 0);
        EXPECT_TRUE(window.isVisible());
    }

    // Still a working designer: a good model goes in as one undo step.
    const QString good = models.filePath(QStringLiteral("box.step"));
    ASSERT_TRUE(stepfixtures::redBox(good, "Housing", 10, 20, 30));
    const Run run = importThroughTheButton(good);
    EXPECT_TRUE(run.reports.isEmpty()) << run.reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.importDialogs, 1);
    ASSERT_EQ(wizard()->currentProject().shapes.size(), 1);
    EXPECT_EQ(wizard()->currentProject().shapes[0].name, QStringLiteral("Housing"));
    EXPECT_EQ(wizard()->undoCount(), 1);
}

// The progress window and the report in Russian, and pictures of the
// progress window in both languages (UMX_SCREENSHOT_DIR).
TEST_F(StepImportOnScreen, ProgressWindowAndReportInBothLanguages)
{
    const stepfixtures::TimeLimitGuard limit(3000);
    const QString path = models.filePath(QStringLiteral("huge.step"));
    ASSERT_TRUE(stepfixtures::damagedBox(path, Damage::HugeCoordinate));
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        if ((QString::fromUtf8(language) == QLatin1String("English")) != isEnglish()) {
            chooseLanguage(language);
            showGeometry();
        }
        const Run run = importThroughTheButton(
            path, QStringLiteral("umxdraft_step_progress_%1.png").arg(isEnglish() ? "en" : "ru"));
        if (isEnglish()) {
            EXPECT_EQ(run.progress, QStringList{QStringLiteral("Reading STEP")});
            EXPECT_EQ(run.reports, QStringList{QStringLiteral("Model not read: Reading of the STEP file took "
                                                              "longer than 3 seconds and was stopped")});
        } else {
            EXPECT_EQ(run.progress, QStringList{QStringLiteral("Чтение STEP")});
            EXPECT_EQ(run.reports, QStringList{QStringLiteral("Модель не прочитана: Чтение файла STEP шло дольше "
                                                              "3 секунд и было остановлено")});
        }
        EXPECT_TRUE(window.isVisible());
    }
}

} // namespace
