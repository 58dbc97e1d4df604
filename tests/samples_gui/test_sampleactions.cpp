// Saving a sample's task, handing it to the wizard and deleting own
// samples; a saved task is loaded by the computation object of its mode.
#include "samplespagefixture.h"

#include "cp1251.h"
#include "gridpreparehelpers.h"
#include "modalanswers.h"
#include "projectexport.h"
#include "registry.h"
#include "umxkernelmode.h"
#include "usersamples.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Compared with the kernel field of each sample and used to choose the program name in the
// expected run line: 0 goes with plavex_h, 1 with plavex_x.
constexpr int kMode = umxmode::kHMode ? 0 : 1;

// A sample the kernel of this program computes, with the kernel's numbers.
const tpl::samples::Sample *sampleOfThisMode()
{
    // The first match in registry order is taken. A sample of the other mode is passed over, and
    // so is one without a verified run.
    for (const tpl::samples::Sample &s : tpl::samples::all())
        if (s.kernel == kMode && tpl::samples::verifiedEntry(s))
            return &s;
    // SetUp turns this null into a fatal failure, so no test body runs without a sample.
    return nullptr;
}

QStringList sortedFiles(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The tests sort the expected names with the same call, so the two lists compare equal
    // whatever order QDir puts them in.
    files.sort();
    return files;
}

} // namespace

class SampleActions : public SamplesPageTest
{
protected:
    void SetUp() override
    {
        sample = sampleOfThisMode();
        ASSERT_NE(sample, nullptr);
        // Forgets the folder of an earlier save, so a value a test later finds here was stored by
        // that test.
        QSettings().remove("samples/lastDir");
    }
    // Clicks Save; the folder dialog gets the folder (empty: cancelled).
    void save(const QString &folder)
    {
        // The answer is set before the click, since the click may reach the folder dialog before
        // it returns.
        answers.chooseFile(folder);
        child<QPushButton>("sampleSave")->click();
        // The click may return with the save still under way, so the answers and the folder are
        // looked at only after this wait.
        EXPECT_TRUE(waitForFlow());
        EXPECT_TRUE(answers.filesAnswered());
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(", ").toStdString();
    }

    // Points into the registry's list and is not owned; set by SetUp.
    const tpl::samples::Sample *sample = nullptr;
    // New for each test, as gtest builds a fixture object per test, so titles and boxes never
    // carry over.
    ModalAnswers answers;
};

// Save clicked while the Check of the card's task is held waits for its
// verdict with the page answering, then writes the task.
TEST_F(SampleActions, SaveDuringAHeldCheckWaitsForTheVerdictWithThePageAnswering)
{
    // Taken before the sample is shown, so that the Check the card starts is caught and cannot
    // finish early.
    CheckHold hold;
    showSample("b:" + sample->id);
    ASSERT_TRUE(hold.waitHeld());
    QTemporaryDir folder;
    bool answeredWhileHeld = false;
    // Runs only once save() below lets events through. A save that blocked the page would never
    // reach this lambda, and the Check would stay held.
    QTimer::singleShot(0, [&] {
        // Read before the release; afterwards it could no longer tell that the Check was still
        // held.
        answeredWhileHeld = hold.holding() > 0;
        hold.release();
    });
    save(folder.path());
    EXPECT_TRUE(answeredWhileHeld);
    const tpl::samples::Build &built = page().currentBuild();
    QStringList expected = tpl::exportFileNames(built.project, built.companions);
    expected.sort();
    // The whole folder is compared, so a surplus file fails the test as a missing one does.
    EXPECT_EQ(sortedFiles(folder.path()), expected);
    EXPECT_EQ(answers.titles(), QStringList{"Task created"});
}

TEST_F(SampleActions, SavingIntoAnEmptyFolderWritesTheTaskTheKernelLoads)
{
    showSample("b:" + sample->id);
    QTemporaryDir folder;
    save(folder.path());

    const tpl::samples::Build &built = page().currentBuild();
    QStringList expected = tpl::exportFileNames(built.project, built.companions);
    expected.sort();
    EXPECT_EQ(sortedFiles(folder.path()), expected);
    EXPECT_EQ(QSettings().value("samples/lastDir").toString(), folder.path());

    // Exactly one box: an empty folder must not bring up the overwrite question.
    ASSERT_EQ(answers.titles(), QStringList{"Task created"});
    const QString report = answers.boxes().first().text;
    EXPECT_TRUE(report.startsWith("Written to " + QDir::toNativeSeparators(folder.path()) + ":\n\n  "));
    EXPECT_FALSE(report.contains("CP1251"));
    // With kMode 1 and a project named demo this gives "Run: plavex_x demo.tpl /Arb".
    const QString run = QStringLiteral("Run: %1 %2.tpl /Arb")
                            .arg(kMode == 1 ? "plavex_x" : "plavex_h", built.project.name);
    EXPECT_EQ(report.split('\n').last(), run);

    // Works from the written file, not from the project in memory, so an error in the export shows
    // up here.
    const gridprepare::Prepared prepared =
        gridprepare::prepareEveryStep(QDir(folder.path()).filePath(built.project.name + ".tpl"));
    EXPECT_EQ(prepared.failures(), "");
    // Catches a preparation that ended early without reporting a failure.
    EXPECT_EQ(prepared.steps, built.project.stepCount());
}

TEST_F(SampleActions, OverwriteQuestionNamesTheFilesPresentAndCancelWritesNothing)
{
    showSample("b:" + sample->id);
    QTemporaryDir folder;
    const QString task = page().currentBuild().project.name + ".tpl";
    {
        // The block closes the file, so its content is on disk before the save looks at the
        // folder.
        QFile old(QDir(folder.path()).filePath(task));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    save(folder.path());  // the question's default, Cancel, is taken
    ASSERT_EQ(answers.titles(), QStringList{"Overwrite files?"});
    EXPECT_EQ(answers.boxes().first().text,
              "The folder already contains:\n\n  " + task + "\n\nThey will be overwritten.");
    // None of the task's other files may appear either: declining stops the whole export, not just
    // the file in question.
    EXPECT_EQ(sortedFiles(folder.path()), QStringList{task});
    QFile old(QDir(folder.path()).filePath(task));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // The chosen folder is remembered even though the overwrite was declined.
    EXPECT_EQ(QSettings().value("samples/lastDir").toString(), folder.path());
}

TEST_F(SampleActions, CancellingTheFolderDialogWritesNothing)
{
    showSample("b:" + sample->id);
    // A known value, so that a cancelled dialog storing its empty path would be noticed.
    QSettings().setValue("samples/lastDir", userDir.path());
    save(QString());
    EXPECT_TRUE(answers.boxes().isEmpty());
    EXPECT_EQ(answers.fileQuestions().size(), 1);
    EXPECT_EQ(QSettings().value("samples/lastDir").toString(), userDir.path());
}

// A save right after an edit writes the edited value, not the shown build.
TEST_F(SampleActions, SaveRightAfterAnEditWritesTheNewValues)
{
    showSample("b:" + sample->id);
    const tpl::samples::Param *real = nullptr;
    for (const tpl::samples::Param &p : sample->params)
        if (p.kind == 0 && !real)
            real = &p;
    ASSERT_NE(real, nullptr);
    auto *spin = page().findChild<QDoubleSpinBox *>("param_" + real->key);
    ASSERT_NE(spin, nullptr);
    // Steps down only at the maximum, where a step up would leave the value unchanged and the test
    // would prove nothing.
    spin->stepBy(spin->value() < spin->maximum() ? 1 : -1);
    tpl::samples::Values values = tpl::samples::defaults(*sample);
    // Read back from the field, so the expected task gets the value as the spin box rounds and
    // limits it.
    values[real->key] = spin->value();

    QTemporaryDir saved, fresh;
    // There is deliberately no wait for the card's rebuild pause here: the save itself has to take
    // in the pending edit.
    save(saved.path());
    // Built straight from the registry, independently of the page, then exported to a second
    // folder for a byte by byte comparison.
    const tpl::samples::Build expected = tpl::samples::build(*sample, values);
    ASSERT_TRUE(tpl::exportProject(fresh.path(), expected.project, expected.companions).ok);
    const QString task = expected.project.name + ".tpl";
    QFile a(QDir(saved.path()).filePath(task)), b(QDir(fresh.path()).filePath(task));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(SampleActions, OpenHandsTheShownTaskToTheWizard)
{
    showSample("b:" + sample->id);
    QSignalSpy spy(&page(), &SamplesPage::openRequested);
    child<QPushButton>("sampleOpen")->click();
    ASSERT_EQ(spy.size(), 1);
    const auto project = spy.at(0).at(0).value<tpl::Project>();
    EXPECT_EQ(project.name, page().currentBuild().project.name);
    EXPECT_EQ(project.shapes.size(), page().currentBuild().project.shapes.size());
    // The extra parentheses keep the comma in the QMap type from splitting the macro's arguments.
    EXPECT_EQ((spy.at(0).at(1).value<QMap<QString, QByteArray>>()), page().currentBuild().companions);

    // A double click on a tile opens the sample it makes current.
    QListWidgetItem *item = gallery()->item(gallery()->count() - 1);
    // The signal below is emitted by hand and does not move the selection as a real double click
    // would, so the item is made current first.
    gallery()->setCurrentItem(item);
    emit gallery()->itemDoubleClicked(item);
    // The spy counts from the start of the test: one request from the button, one from the double
    // click.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<tpl::Project>().name, page().currentBuild().project.name);
    EXPECT_EQ(page().entryList().at(item->data(Qt::UserRole).toInt()).key,
              page().entryList().at(page().currentEntry()).key);
}

// An own task file written in UTF-8 may name a block with characters the
// kernel's code page lacks: the report says they became '?'.
TEST_F(SampleActions, CharactersLostToTheCodePageAreReported)
{
    tpl::Project project = tpl::samples::build(*sample, {}).project;
    ASSERT_FALSE(project.shapes.isEmpty());
    // A plain ASCII marker, because the sample is saved in CP1251, which has no ε. The loop below
    // swaps it in the files and stores them as UTF-8.
    project.shapes.first().name = "MARKERNAME";
    QString folder;
    ASSERT_TRUE(tpl::samples::saveAsSample("Greek", "", project, {}, &folder).ok);
    int rewritten = 0;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = fromCp1251(file.readAll());
        // Closed here because an open QFile cannot be opened again for writing.
        file.close();
        if (!text.contains("MARKERNAME"))
            continue;
        text.replace("MARKERNAME", QStringLiteral("ε layer"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        ++rewritten;
    }
    // Without a rewritten file the rest would run on an ordinary sample.
    ASSERT_GT(rewritten, 0);

    page().reload();
    sections()->setCurrentRow(sectionRow("user"));
    ASSERT_EQ(galleryKeys(), QStringList{"u:" + folder});
    // Shows that the ε survived loading, so the loss reported below happens on saving.
    ASSERT_EQ(page().currentBuild().project.shapes.first().name, QStringLiteral("ε layer"));
    QTemporaryDir out;
    save(out.path());
    ASSERT_EQ(answers.titles(), QStringList{"Task created"});
    const QString report = answers.boxes().first().text;
    EXPECT_TRUE(report.contains("Some characters could not be written in CP1251 and were replaced by '?'"));
    // The note on lost characters must not displace the run command from the last line.
    EXPECT_TRUE(report.split('\n').last().startsWith("Run: "));
}

TEST_F(SampleActions, OwnSampleIsFoundAfterARescanAndDeletedWithItsFolder)
{
    QString folder;
    ASSERT_TRUE(tpl::samples::saveAsSample("To delete", "gone soon", tpl::samples::build(*sample, {}).project, {},
                                           &folder)
                    .ok);
    page().reload();
    sections()->setCurrentRow(sectionRow("user"));
    // The fixture points the user samples at an empty temporary folder, so this entry is the only
    // one.
    ASSERT_EQ(galleryKeys(), QStringList{"u:" + folder});
    EXPECT_EQ(sections()->currentItem()->text(), "My samples  (1)");

    child<QPushButton>("sampleDelete")->click();  // the question is answered Yes
    ASSERT_EQ(answers.titles(), QStringList{"Delete sample?"});
    EXPECT_EQ(answers.boxes().first().text, "Sample “To delete” will be deleted together with its folder:\n\n"
                                                + QDir::toNativeSeparators(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(galleryKeys().isEmpty());
    EXPECT_EQ(sections()->currentItem()->text(), "My samples  (0)");
    // With the gallery empty there is no current entry, and -1 stands for that.
    EXPECT_EQ(page().currentEntry(), -1);
    // Scans the disk again, apart from the list the page holds.
    EXPECT_TRUE(tpl::samples::scanUserSamples().isEmpty());
}
