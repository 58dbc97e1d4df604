// The designer's window driven as a user drives it: the ways between the
// pages, the questions before a task is replaced, the command line, and the
// language switch that builds the pages again.
#include "designerwindowfixture.h"
#include "checkwait.h"
#include "filemakerdialog.h"
#include "modalanswers.h"
#include "modalwatch.h"
#include "projectexport.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

// A built-in sample written out by the designer's own writer, as a task
// file a user would open.
struct WrittenSample
{
    // The export runs in the body because it needs folder, which is a member and so exists by
    // then. A failed export is only recorded in result, so a test has to look at result.ok before
    // it uses the path.
    explicit WrittenSample(const tpl::samples::Sample &sample) : build(tpl::samples::build(sample, {}))
    {
        result = tpl::exportProject(folder.path(), build.project, build.companions);
    }
    // Puts the path together from the project's name without looking at the disk; it names a real
    // file only after a successful export.
    QString taskPath() const { return QDir(folder.path()).filePath(build.project.name + QStringLiteral(".tpl")); }

    // QTemporaryDir deletes its directory when destroyed, so the task file and its companions can
    // be read only while this object lives.
    QTemporaryDir folder;
    tpl::samples::Build build;
    tpl::ExportResult result;
};

// Clicks the button with this text in the next message box and records the
// box's title, text and buttons.
struct BoxAnswer
{
    // The handler keeps this, so the object must stay where it was built for as long as the watch
    // runs. Everything is recorded before a button is clicked, since the click ends the box.
    explicit BoxAnswer(const QString &answer)
        : watch([this, answer](QDialog *dialog, int) {
              auto *box = qobject_cast<QMessageBox *>(dialog);
              // A dialog of another kind has no message buttons to pick from. Its title is noted
              // and it is turned down, so that the test goes on instead of waiting on it.
              if (!box) {
                  others << dialog->windowTitle();
                  dialog->reject();
                  return;
              }
              title = box->windowTitle();
              text = box->text();
              icon = box->icon();
              // Stays empty for a box without a default button.
              defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
              // The list grows with each box while title and text are overwritten, so a second box
              // would show as extra entries when a test compares the buttons.
              for (QAbstractButton *button : box->buttons())
                  buttons << button->text();
              // The match is on the whole text as shown, so an answer must be given in the
              // language the window is in. The return after the click keeps the reject below from
              // answering a second time.
              for (QAbstractButton *button : box->buttons())
                  if (button->text() == answer) {
                      button->click();
                      return;
                  }
              // No button carries the wanted text: the box is closed all the same, and the test's
              // own comparisons tell what was different.
              box->reject();
          })
    {
    }
    int count() const { return watch.count(); }

    QString title, text, defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons, others;
    // Declared last, so it starts once the fields its handler writes exist, and is destroyed
    // before them.
    ModalWatch watch;
};

using PageStack = DesignerWindowTest;

// Ties the three page indexes to the pointers in pages. The other tests go by both, so a page put
// in another place would fail here first.
TEST_F(PageStack, StartsOnTheStartPageAtLeast1280PixelsWideWithThePagesInTheirPlaces)
{
    EXPECT_EQ(stack->currentIndex(), StartPageIndex);
    EXPECT_GE(window.width(), 1280);
    EXPECT_GE(window.height(), 820);
    EXPECT_EQ(window.windowTitle(), "UMX Draft");
    EXPECT_EQ(stack->widget(StartPageIndex), pages.startWindow);
    EXPECT_EQ(stack->widget(WizardPageIndex), pages.wizard);
    EXPECT_EQ(stack->widget(SamplesPageIndex), pages.samplesPage);
    EXPECT_EQ(stack->count(), 3);
}

// Each request of a page shows the page it names; none asks anything while
// the wizard holds no task.
TEST_F(PageStack, RequestsOfThePagesShowThePagesTheyName)
{
    const struct {
        int from;
        const char *button;
        int to;
    } cases[] = {
        {StartPageIndex, "Create", WizardPageIndex},
        {WizardPageIndex, "Home", StartPageIndex},
        {StartPageIndex, "Open library", SamplesPageIndex},
        {SamplesPageIndex, "samplesBack", StartPageIndex},
    };
    // Turns down whatever dialog comes up, so an unwanted question is counted below instead of
    // blocking the click.
    ModalWatch watch([](QDialog *dialog, int) { dialog->reject(); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Sets the page directly, so a row does not depend on where the row before it ended.
        stack->setCurrentIndex(c.from);
        QPushButton *button = pageButton(stack->currentWidget(), QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(stack->currentIndex(), c.to);
    }
    EXPECT_EQ(watch.count(), 0);
    // Create was pressed in the first row, yet showing an empty wizard does not count as having a
    // task.
    EXPECT_FALSE(pages.wizard->hasTask());
}

// Presses Create on the start page with and without a task in the wizard, and compares the task's
// written form and companion files from before and after. All three rows end on the wizard page,
// also when the user goes back to the current task.
TEST_F(PageStack, CreatingATaskAsksOnlyWhenOneIsInProgressAndOnlyStartNewClearsIt)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    // In the first row nothing is asked, so its answer goes unused, and kept is false because
    // there was no task to keep. The other two rows start from the same sample and differ only in
    // the button clicked.
    const struct {
        bool withTask;
        const char *answer;
        bool asked;
        bool kept;
    } cases[] = {
        {false, "Start new", false, false},
        {true, "Back to current task", true, true},
        {true, "Start new", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer + std::string(c.withTask ? " with a task" : " without a task"));
        // Clears what the row before left, as the second row ends with its task kept. Otherwise
        // opening the sample would bring up its own question before there is a BoxAnswer to take
        // it.
        pages.wizard->newTask();
        if (c.withTask)
            openFromSamplesPage(*sample);
        const QString before = writtenTask(pages.wizard->currentProject());
        const auto companions = pages.wizard->companionFiles();
        stack->setCurrentIndex(StartPageIndex);

        // Made only after the setup, so that the count covers the press of Create alone.
        BoxAnswer box{QString::fromLatin1(c.answer)};
        startButton("Create")->click();

        EXPECT_EQ(stack->currentIndex(), WizardPageIndex);
        EXPECT_EQ(box.count(), c.asked ? 1 : 0);
        EXPECT_EQ(pages.wizard->hasTask(), c.kept);
        if (c.kept) {
            EXPECT_EQ(writtenTask(pages.wizard->currentProject()), before);
            EXPECT_EQ(pages.wizard->companionFiles(), companions);
        }
        if (c.asked) {
            EXPECT_EQ(box.title, "Start a new task?");
            EXPECT_EQ(box.text, "A task is already in progress. Starting a new one clears the canvas and all "
                                "fields.\n\nUnsaved work will be lost.");
            EXPECT_EQ(box.icon, QMessageBox::Question);
            EXPECT_EQ(box.buttons, (QStringList{"Start new", "Back to current task"}));
            // The default is the button that loses nothing: Enter pressed without reading keeps
            // the task.
            EXPECT_EQ(box.defaultButton, "Back to current task");
        }
    }
}

// Opens a second sample over a first one that has companion files. The answer decides between two
// outcomes: the old task and files untouched with the samples page still shown, or the new task in
// the wizard without the old files.
TEST_F(PageStack, OpeningASampleOverATaskAsksAndCancelLeavesTheWizardAsItWas)
{
    const tpl::samples::Sample *withFiles = sampleWithCompanions();
    ASSERT_NE(withFiles, nullptr);
    const tpl::samples::Sample *other = nullptr;
    // Takes the first other sample that has a builder and no companions. Only with such a sample
    // does an empty companion list after the replacement show that the old task's files went with
    // it. The test of other comes first, so nothing more is built once one is found.
    for (const tpl::samples::Sample &sample : tpl::samples::all())
        if (!other && sample.builder && sample.id != withFiles->id
            && tpl::samples::build(sample, {}).companions.isEmpty())
            other = &sample;
    ASSERT_NE(other, nullptr);
    const tpl::samples::Build otherBuild = tpl::samples::build(*other, {});

    const struct {
        const char *answer;
        bool replaced;
    } cases[] = {{"Cancel", false}, {"Open sample", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        pages.wizard->newTask();
        openFromSamplesPage(*withFiles);
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        const QString before = writtenTask(pages.wizard->currentProject());
        const auto companions = pages.wizard->companionFiles();
        // With no files at the start, the check for an empty list after the replacement would pass
        // without proving anything.
        ASSERT_FALSE(companions.isEmpty());

        BoxAnswer box{QString::fromLatin1(c.answer)};
        openFromSamplesPage(*other);

        EXPECT_EQ(box.count(), 1);
        EXPECT_EQ(box.title, "Open sample?");
        EXPECT_EQ(box.text, "The wizard already holds a task. The sample will replace it.\n\nUnsaved work will be lost.");
        EXPECT_EQ(box.buttons, (QStringList{"Open sample", "Cancel"}));
        if (c.replaced) {
            EXPECT_EQ(stack->currentIndex(), WizardPageIndex);
            EXPECT_EQ(pages.wizard->currentProject().name, otherBuild.project.name);
            EXPECT_TRUE(pages.wizard->companionFiles().isEmpty());
        } else {
            EXPECT_EQ(stack->currentIndex(), SamplesPageIndex);
            EXPECT_EQ(writtenTask(pages.wizard->currentProject()), before);
            EXPECT_EQ(pages.wizard->companionFiles(), companions);
        }
    }
}

// The handler runs while the click is being handled, so the dialog's class and parent are noted
// while it is up, and the page and the wizard are checked after it has closed.
TEST_F(PageStack, AuxiliaryFilesRunOverTheStartPageAndChangeNothing)
{
    QStringList seen;
    ModalWatch watch([&](QDialog *dialog, int) {
        // The class name comes from Qt's meta-object, so it is the real class of the dialog behind
        // the QDialog pointer.
        seen << QString::fromLatin1(dialog->metaObject()->className());
        EXPECT_EQ(dialog->parentWidget(), pages.startWindow);
        dialog->reject();
    });
    startButton("Make a file")->click();
    EXPECT_EQ(seen, QStringList{"FileMakerDialog"});
    EXPECT_EQ(stack->currentIndex(), StartPageIndex);
    EXPECT_FALSE(pages.wizard->hasTask());
}

// The first argument after the program decides; a switch there means no
// task, whatever follows it.
TEST_F(PageStack, CommandLineOpensTheFirstArgumentUnlessItIsASwitch)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    WrittenSample written(*sample);
    ASSERT_TRUE(written.result.ok) << written.result.error.toStdString();
    const QString task = written.taskPath();
    const QString missing = QDir(written.folder.path()).filePath("missing.tpl");

    // With "--" in front, the valid path after it is not opened and nothing is reported. With the
    // task first and a file that does not exist second, there is one report, not two, because the
    // second argument is not tried.
    const struct {
        QStringList arguments;
        bool opened;
        int reports;
    } cases[] = {
        {{"umxdraft"}, false, 0},
        {{"umxdraft", "-x", task}, false, 0},
        {{"umxdraft", "--", task}, false, 0},
        {{"umxdraft", missing}, false, 1},
        {{"umxdraft", task, "-x"}, true, 1},
        {{"umxdraft", task, missing}, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        pages.wizard->newTask();
        stack->setCurrentIndex(StartPageIndex);
        int reports = 0;
        {
            ModalWatch watch([](QDialog *dialog, int) { dialog->accept(); });
            EXPECT_EQ(openCommandLineTask(c.arguments, stack, pages), c.opened);
            // The report of an opened file comes only after the Check, so it has to be waited for
            // before the count is read. For a file that cannot be read the count is taken right
            // after the call, so its report must be up by then.
            if (c.opened) {
                EXPECT_TRUE(waitForOpenReport(pages.wizard->taskCheck()));
            }
            // Copied out inside the block, because the watch ends with it.
            reports = watch.count();
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(stack->currentIndex(), c.opened ? WizardPageIndex : StartPageIndex);
        EXPECT_EQ(pages.wizard->hasTask(), c.opened);
        if (c.opened) {
            // Compares the files the two projects would be written as, so what was read back must
            // give the same task file as the sample that was exported.
            EXPECT_EQ(writtenTask(pages.wizard->currentProject()), writtenTask(written.build.project));
            EXPECT_EQ(pages.wizard->companionFiles(), written.build.companions);
        }
    }
}

// Goes through the Open button and its file chooser with a task already in the wizard. The only
// box allowed is the report of the file read, so a question about replacing the task would raise
// the count to two.
TEST_F(PageStack, OpeningATaskFromTheStartPageReplacesTheTaskWithoutAsking)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    WrittenSample written(*sample);
    ASSERT_TRUE(written.result.ok) << written.result.error.toStdString();
    pages.wizard->newTask();
    // Gives the wizard some other task first, so that there is something to replace.
    pages.wizard->setProject(tpl::samples::build(tpl::samples::all().front(), {}).project);
    ASSERT_TRUE(pages.wizard->hasTask());

    // The first row leaves the chooser without a file: the start page stays and no box comes. The
    // second picks the written sample.
    const struct {
        QString chosen;
        bool opened;
    } cases[] = {{QString(), false}, {written.taskPath(), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        stack->setCurrentIndex(StartPageIndex);
        // New for each row, so the counts of questions and boxes start from zero.
        ModalAnswers answers;
        answers.chooseFile(c.chosen);
        startButton("Open")->click();
        ASSERT_TRUE(waitForOpenReport(pages.wizard->taskCheck()));
        ASSERT_EQ(answers.fileQuestions().size(), 1);
        EXPECT_EQ(answers.fileQuestions().front().caption, "Open task");
        EXPECT_EQ(answers.fileQuestions().front().filters, (QStringList{"UMX tasks (*.tpl *.TPL)", "All files (*)"}));
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(", ").toStdString();
        EXPECT_EQ(answers.boxes().size(), c.opened ? 1 : 0) << "only the report of the file read";
        EXPECT_EQ(stack->currentIndex(), c.opened ? WizardPageIndex : StartPageIndex);
    }
    EXPECT_EQ(writtenTask(pages.wizard->currentProject()), writtenTask(written.build.project));
}

// The titles of the window's menus and of the about command, as shown.
QStringList menuTexts(QMainWindow &window)
{
    QStringList texts;
    // Entries that open a submenu are left out, and so is what they hold. That is why the list
    // expected in English has "&Config" with nothing of its own after it, though the languages are
    // chosen there.
    for (QAction *menu : window.menuBar()->actions()) {
        texts << menu->text();
        if (menu->menu())
            for (QAction *action : menu->menu()->actions())
                if (!action->menu())
                    texts << action->text();
    }
    return texts;
}

// Switches to Russian and back from each page, with the task taken from a file or from a sample.
// New page objects must stand at the old places in the stack and carry the same task, section,
// folder, base name and companions.
TEST_F(PageStack, LanguageSwitchRebuildsThePagesKeepingThePageTheTaskAndItsFiles)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    WrittenSample written(*sample);
    ASSERT_TRUE(written.result.ok) << written.result.error.toStdString();

    EXPECT_EQ(menuTexts(window), (QStringList{"&Config", "&Help", "&About UMX Draft..."}));
    const struct {
        int shown;
        bool fromFile;
    } cases[] = {
        {StartPageIndex, false},
        {WizardPageIndex, true},
        {SamplesPageIndex, false},
        {WizardPageIndex, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + (c.fromFile ? " task file" : " sample"));
        pages.wizard->newTask();
        if (c.fromFile) {
            // Accepts the report of the file read. The block ends the watch before the language is
            // switched.
            ModalWatch watch([](QDialog *dialog, int) { dialog->accept(); });
            ASSERT_TRUE(openTaskFileChecked(*pages.wizard, written.taskPath()));
        } else {
            openFromSamplesPage(*sample);
        }
        // The section is chosen before the page, so in the rows that show another page the wizard
        // must carry its section over while it is hidden.
        showSection(MainWindow::Check);
        stack->setCurrentIndex(c.shown);
        const tpl::Project project = pages.wizard->currentProject();
        const MainWindow::TaskFiles files = pages.wizard->taskFiles();
        ASSERT_FALSE(files.companions.isEmpty());
        // Only a task read from a file has a known folder and base name to compare with. For a
        // sample it is enough that the switch leaves them as they were.
        if (c.fromFile) {
            EXPECT_EQ(files.folder, QDir(written.folder.path()).absolutePath());
            EXPECT_EQ(files.baseName, written.build.project.name);
        }
        // Copies the pointers only. After the switch they serve for comparison and must not be
        // followed, as the old pages may be gone.
        const Pages before = pages;

        chooseLanguage("Русский");

        EXPECT_FALSE(isEnglish());
        EXPECT_NE(pages.startWindow, before.startWindow);
        EXPECT_NE(pages.wizard, before.wizard);
        EXPECT_NE(pages.samplesPage, before.samplesPage);
        // Still three, so the old pages have left the stack and not just been covered by the new
        // ones.
        EXPECT_EQ(stack->count(), 3);
        EXPECT_EQ(stack->currentIndex(), c.shown);
        EXPECT_EQ(stack->widget(WizardPageIndex), pages.wizard);
        EXPECT_EQ(pages.wizard->currentSection(), MainWindow::Check);
        // Written in the new language on both sides: the file's comments follow it.
        EXPECT_EQ(writtenTask(pages.wizard->currentProject()), writtenTask(project));
        const MainWindow::TaskFiles kept = pages.wizard->taskFiles();
        EXPECT_EQ(kept.folder, files.folder);
        EXPECT_EQ(kept.baseName, files.baseName);
        EXPECT_EQ(kept.companions, files.companions);
        EXPECT_EQ(menuTexts(window), (QStringList{"&Настройки", "&Справка", "&О программе UMX Draft..."}));
        EXPECT_NE(startButton("Создать"), nullptr);

        // Checks the way back and also leaves the window in English, which the menu texts and the
        // next row count on.
        chooseLanguage("English");
        EXPECT_EQ(stack->currentIndex(), c.shown);
        EXPECT_EQ(pages.wizard->companionFiles(), files.companions);
        EXPECT_EQ(menuTexts(window), (QStringList{"&Config", "&Help", "&About UMX Draft..."}));
    }
}

// What is handed from the old wizard to the new one must not make an empty project count as a
// task.
TEST_F(PageStack, LanguageSwitchWithoutATaskLeavesTheNewWizardEmpty)
{
    stack->setCurrentIndex(WizardPageIndex);
    chooseLanguage("Русский");
    EXPECT_EQ(stack->currentIndex(), WizardPageIndex);
    EXPECT_FALSE(pages.wizard->hasTask());
    EXPECT_TRUE(pages.wizard->taskFiles().companions.isEmpty());
}

// Triggers the menu entry of the current language and compares the page pointers, which stay equal
// only if no page was built anew.
TEST_F(PageStack, ChoosingTheLanguageInEffectRebuildsNothing)
{
    const Pages before = pages;
    QAction *english = nullptr;
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == QLatin1String("English"))
            english = action;
    ASSERT_NE(english, nullptr);
    english->trigger();
    // A rebuild put off to the event loop would run here, and the next line carries out deletions
    // asked for with deleteLater. Without these two steps the pointers could be compared too early
    // to show a rebuild.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pages.startWindow, before.startWindow);
    EXPECT_EQ(pages.wizard, before.wizard);
    EXPECT_EQ(pages.samplesPage, before.samplesPage);
    EXPECT_EQ(stack->count(), 3);
}

} // namespace
