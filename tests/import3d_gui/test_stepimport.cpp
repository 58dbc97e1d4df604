// STEP models reach the import dialog through the reader program, with the
// progress window the designer shows: a good file loads as before, a file
// that crashes or hangs OpenCASCADE leaves the dialog as it was with the
// message, and Cancel ends a read that hangs.
#include "dialogfixture.h"

#include "modalanswer.h"
#include "modelloader.h"
#include "stepfixtures.h"
#include "stepprogress.h"

#include <QProgressDialog>
#include <QTest>

namespace {

using stepfixtures::Damage;

class StepImport : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        import3d::registerStepReader(&readStepWithProgress);
    }
    void TearDown() override
    {
        import3d::registerStepReader(nullptr);
        DialogFixture::TearDown();
    }
};

TEST_F(StepImport, GoodFileLoadsThroughTheReaderProgramInMillimetres)
{
    ASSERT_TRUE(stepfixtures::redBox(dir.filePath(QStringLiteral("box.step")), "Housing", 10, 20, 30));
    open(dir.filePath(QStringLiteral("box.step")));
    EXPECT_EQ(text("import3dFile"), QStringLiteral("<b>box.step</b> — 1 body, 12 triangles; size 10 × 20 × 30 mm"));
    EXPECT_FALSE(child<QComboBox>("import3dUnits")->isEnabled());
    ASSERT_EQ(bodies()->rowCount(), 1);
    EXPECT_EQ(bodies()->item(0, 0)->text(), QStringLiteral("Housing"));
}

// The dialog already holds a model: each damaged file is refused with the
// message, and the model, its bodies and the unit stay as they were.
TEST_F(StepImport, DamagedFilesLeaveTheDialogAsItWasWithTheMessage)
{
    open(boxFile());
    child<QComboBox>("import3dUnits")->setCurrentIndex(1);
    const QString modelLine = text("import3dFile");
    bool english = true;
    for (const stepfixtures::DamagedFile &file : stepfixtures::damagedFiles()) {
        SCOPED_TRACE(file.name);
        const QString path = dir.filePath(QString::fromLatin1(file.name));
        ASSERT_TRUE(stepfixtures::damagedBox(path, file.damage));
        // A short limit only where the reader hangs: a crash ends it sooner
        // however loaded the machine is.
        const stepfixtures::TimeLimitGuard limit(file.hangs ? 3000 : 120000);
        // Every other one in Russian.
        english = !english;
        LanguageGuard language(english);
        QString error;
        EXPECT_FALSE(dialog->loadModel(path, &error));
        if (file.hangs)
            EXPECT_EQ(error, english ? QStringLiteral("Reading of the STEP file took longer than 3 seconds and was stopped")
                                     : QStringLiteral("Чтение файла STEP шло дольше 3 секунд и было остановлено"));
        else
            EXPECT_EQ(error, english ? QStringLiteral("The STEP file could not be read: it is damaged")
                                     : QStringLiteral("Файл STEP не удалось прочитать: он повреждён"));
        EXPECT_EQ(text("import3dFile"), modelLine);
        EXPECT_EQ(bodies()->rowCount(), 1);
        EXPECT_TRUE(child<QComboBox>("import3dUnits")->isEnabled());
        EXPECT_EQ(child<QComboBox>("import3dUnits")->currentIndex(), 1);
    }
}

// The progress window names the file and counts towards the limit; its
// Cancel, clicked as a user does, ends the read at once.
TEST_F(StepImport, ProgressWindowNamesTheFileAndItsCancelEndsAReadThatHangs)
{
    const QString huge = dir.filePath(QStringLiteral("huge.step"));
    ASSERT_TRUE(stepfixtures::damagedBox(huge, Damage::HugeCoordinate));
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "en" : "ru");
        LanguageGuard language(english);
        QString title;
        QString label;
        int maximum = 0;
        bool advanced = false;
        ModalAnswer answer(
            [&](QWidget *modal) {
                auto *progress = qobject_cast<QProgressDialog *>(modal);
                ASSERT_NE(progress, nullptr);
                title = progress->windowTitle();
                label = progress->labelText();
                maximum = progress->maximum();
                advanced = QTest::qWaitFor([progress] { return progress->value() > 0; });
                auto *cancel = progress->findChild<QPushButton *>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), english ? QStringLiteral("Cancel") : QStringLiteral("Отмена"));
                QTest::mouseClick(cancel, Qt::LeftButton);
            },
            QStringLiteral("stepProgress"));
        dialog = std::make_unique<Import3DDialog>(task);
        QString error;
        EXPECT_FALSE(dialog->loadModel(huge, &error));
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(title, english ? QStringLiteral("Reading STEP") : QStringLiteral("Чтение STEP"));
        EXPECT_EQ(label, english ? QStringLiteral("Reading and meshing the STEP file huge.step…\n"
                                                  "Reading longer than 300 s is stopped.")
                                 : QStringLiteral("Файл STEP huge.step читается и разбивается на треугольники…\n"
                                                  "Чтение дольше 300 с будет прервано."));
        EXPECT_EQ(maximum, 300000);
        EXPECT_TRUE(advanced);
        EXPECT_EQ(error, english ? QStringLiteral("Reading of the STEP file was cancelled")
                                 : QStringLiteral("Чтение файла STEP прервано"));
        EXPECT_TRUE(text("import3dFile").isEmpty());
    }
}

} // namespace
