// A 3-D import in the designer's own window, as a user makes it: the
// Geometry section's import button, the file dialog, the progress window of
// the reader program and the report. A damaged file leaves the task as it
// was and the designer running; a good one still lands in the task, and the
// window goes on working with it.
#include "designerwindowfixture.h"
#include "guitestenvironment.h"
#include "filedialoganswer.h"
#include "geometryview.h"
#include "import3ddialog.h"
#include "modalwatch.h"
#include "modelbytes.h"
#include "pointerdrag.h"
#include "propertypanel.h"
#include "stepfixtures.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QToolButton>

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
            if (qobject_cast<QFileDialog *>(dialog)) {
                answerFileDialog(dialog, path);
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
                // The model is on show before the user chooses: the 3-D view
                // has painted into a window the platform has shown.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                QTest::qWait(50);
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

using ModelImportOnScreen = StepImportOnScreen;

// Lets every posted event run: layout requests, deferred deletes, repaints.
void settle()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
    }
}

// The panel's title, which names what it shows.
QString panelTitle(PropertyPanel *panel)
{
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->property("h2").toBool())
            return label->text();
    return QString();
}

// Clicks a row of the task-object list as a user does.
void clickObjectRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

// An STL model applied into a new task leaves a window that goes on: the
// posted layout passes after Apply, selecting the new shape, a port and
// nothing, then closing the window.
TEST_F(ModelImportOnScreen, AnStlSectionAppliedLeavesAWorkingWindowWithTheShapeInTheTask)
{
    const QString path = models.filePath(QStringLiteral("box.stl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binaryStl(boxFacets(0, 0, 0, 10, 20, 30)));
    file.close();

    const Run run = importThroughTheButton(path);
    EXPECT_TRUE(run.reports.isEmpty()) << run.reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.importDialogs, 1);
    settle();
    ASSERT_EQ(wizard()->currentProject().shapes.size(), 1);
    const tpl::Shape shape = wizard()->currentProject().shapes[0];

    // A port drawn along the left edge of the domain with the Port tool.
    const auto tool = [this](const char *text) {
        for (QToolButton *button : wizard()->findChildren<QToolButton *>())
            if (button->property("tool").toBool() && button->text() == QLatin1String(text))
                return button;
        return static_cast<QToolButton *>(nullptr);
    };
    ASSERT_NE(tool("Port"), nullptr);
    ASSERT_NE(tool("Select"), nullptr);
    QTest::mouseClick(tool("Port"), Qt::LeftButton);
    GeometryView *canvas = wizard()->canvas();
    const tpl::Project &task = wizard()->currentProject();
    const auto at = [canvas](QPointF mm) { return canvas->viewportTransform().map(mm).toPoint(); };
    const double middle = (task.yMin + task.yMax) / 2, reach = (task.yMax - task.yMin) / 4;
    QWidget *surface = canvas->viewport();
    dragPointer(surface, at({task.xMin, middle - reach}), at({task.xMin, middle + reach}));
    settle();
    ASSERT_EQ(wizard()->currentProject().ports.size(), 1);

    // The shape from the object list, the port and then nothing on the canvas.
    QTest::mouseClick(tool("Select"), Qt::LeftButton);
    PropertyPanel *panel = wizard()->geometryPanel();
    QListWidget *objects = wizard()->taskObjects();
    ASSERT_EQ(objects->count(), 2);
    clickObjectRow(objects, 0);
    settle();
    EXPECT_TRUE(panelTitle(panel).startsWith(shape.name)) << panelTitle(panel).toStdString();
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at({task.xMin, middle}));
    settle();
    EXPECT_TRUE(panelTitle(panel).endsWith(QStringLiteral("— port"))) << panelTitle(panel).toStdString();
    auto *note = panel->findChild<QLabel *>(QStringLiteral("apertureNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    // Half way between the shape's right side and the domain's.
    double right = task.xMin;
    for (const QPointF &v : shape.vertices)
        right = std::max(right, v.x());
    const QPointF empty((right + task.xMax) / 2, middle);
    ASSERT_LT(right, task.xMax);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at(empty));
    settle();
    EXPECT_EQ(panelTitle(panel), QStringLiteral("Nothing selected"));

    window.close();
    settle();
    ASSERT_EQ(wizard()->currentProject().shapes.size(), 1);
    EXPECT_EQ(wizard()->currentProject().shapes[0].vertices, shape.vertices);
    EXPECT_EQ(wizard()->currentProject().shapes[0].vertices.size(), 4);
    EXPECT_EQ(wizard()->currentProject().ports.size(), 1);
}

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
