/*
 * Drives the wizard window through its own widgets and slots, then compares four views of one
 * task: the project, the form fields, the preview of the task file and the summary. A test usually
 * loads a project or edits a field, lets the window's change handling carry the value across, and
 * reads the other views back. The check of a task finishes later than the edit that caused it, so
 * tests of its verdict wait for it before they look at the result. The last test builds a window
 * of its own per language and saves pictures instead of comparing values.
 */
#include "calculationpage.h"
#include "checkpage.h"
#include "designerstylesheet.h"
#include "guitestenvironment.h"
#include "formtesting.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "outputpage.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// The first project leaves its names blank and the second fills the same fields with values unlike
// the defaults, so a default written over a given value would show.
TEST_F(WizardTest, SetProjectFillsEmptyNamesAndFrequenciesAndKeepsGivenOnes)
{
    tpl::Project empty;
    // Cleared explicitly, whatever a new project starts with, so that the 4.0 expected below has
    // to come from setProject.
    empty.frequencies.clear();
    window->setProject(empty);
    EXPECT_EQ(project().name, QStringLiteral("task"));
    EXPECT_EQ(project().signalFile, QStringLiteral("signal"));
    EXPECT_EQ(project().sMatrixFile, QStringLiteral("smatrix"));
    EXPECT_EQ(project().patternFile, QStringLiteral("pattern"));
    EXPECT_EQ(project().frequencies, QList<double>{4.0});
    EXPECT_EQ(window->calculationPage()->taskNameEdit->text(), QStringLiteral("task"));

    tpl::Project given;
    given.name = QStringLiteral("horn");
    given.signalFile = QStringLiteral("sig");
    given.sMatrixFile = QStringLiteral("sm");
    given.patternFile = QStringLiteral("dn");
    given.frequencies = {2.5, 3.0};
    window->setProject(given);
    EXPECT_EQ(project().name, QStringLiteral("horn"));
    EXPECT_EQ(project().signalFile, QStringLiteral("sig"));
    EXPECT_EQ(project().sMatrixFile, QStringLiteral("sm"));
    EXPECT_EQ(project().patternFile, QStringLiteral("dn"));
    EXPECT_EQ(project().frequencies, (QList<double>{2.5, 3.0}));
    // A kernel or unit no item carries leaves its box without a current item.
    tpl::Project odd = given;
    odd.kernel = 7;
    odd.canvasUnit = 9;
    // Both boxes must drop to -1 rather than stay on the item of the task shown before, which
    // would present a wrong kernel or unit as the task's own.
    window->setProject(odd);
    EXPECT_EQ(window->calculationPage()->kernelCombo->currentIndex(), -1);
    EXPECT_EQ(window->calculationPage()->unitCombo->currentIndex(), -1);
    // Loading a task with a known kernel right after must select its item again, so the unmatched
    // value has no lasting effect on the box.
    window->setProject(given);
    EXPECT_EQ(window->calculationPage()->kernelCombo->currentIndex(), 0);

    // The form shows the range and reads it back unchanged.
    EXPECT_TRUE(window->calculationPage()->freqRangeRadio->isChecked());
    // Without this explicit read the next line would merely see the list setProject stored. Two
    // values are enough for a range: 2.5 to 3.0 in one step of 0.5.
    window->pullFromForm();
    EXPECT_EQ(project().frequencies, (QList<double>{2.5, 3.0}));
}

// A task opened from a file may hold values the form cannot show: more
// decimals, a frequency list no range describes, a kernel no item carries.
// Typing elsewhere must not rewrite them.
TEST_F(WizardTest, ValuesTheFormCannotShowSurviveAnEditElsewhere)
{
    tpl::Project p = portedTask();
    // The gaps are 1 and 3, so no single step describes this list and the form has to keep it as
    // it is.
    p.frequencies = {1.0, 2.0, 5.0};
    p.xMax = 240.0004;
    p.kernel = 7;
    p.patternOn = true;
    p.patternFrom = 100.00025;
    window->setProject(p);
    // The edit reaches the project without a call to pullFromForm, so the form's change signals
    // are part of what is tested here.
    window->calculationPage()->taskNameEdit->setText(QStringLiteral("renamed"));
    EXPECT_EQ(project().name, QStringLiteral("renamed"));
    EXPECT_EQ(project().frequencies, (QList<double>{1.0, 2.0, 5.0}));
    EXPECT_EQ(project().xMax, 240.0004);
    EXPECT_EQ(project().kernel, 7);
    EXPECT_EQ(project().patternFrom, 100.00025);

    // A range picked in the list's place and changed rebuilds the list from
    // the fields.
    window->calculationPage()->freqRangeRadio->setChecked(true);
    // The range fields already hold values taken from the list: from 1 to 5, with the average step
    // (5 - 1) / 2 = 2. That gives 1, 3 and 5, and the 2 of the old list is gone.
    EXPECT_EQ(project().frequencies, (QList<double>{1.0, 3.0, 5.0}));
    window->calculationPage()->freqStepSpin->setValue(1);
    EXPECT_EQ(project().frequencies, (QList<double>{1.0, 2.0, 3.0, 4.0, 5.0}));
    // An edited field gives its new value to the project, while patternFrom next to it keeps every
    // decimal although the form is read again.
    window->calculationPage()->xMaxSpin->setValue(250);
    EXPECT_EQ(project().xMax, 250);
    EXPECT_EQ(project().patternFrom, 100.00025);
}

// A recorded change stores the state before it. With a limit of 120, the 121 changes t0 to t120
// store the initial task and t0 to t119, and the oldest of these is dropped to keep 120.
TEST_F(WizardTest, HistoryKeepsTheLatest120SnapshotsAndTheFirstStateIsGone)
{
    QLineEdit *name = window->calculationPage()->taskNameEdit;
    for (int i = 0; i <= MainWindow::kUndoLimit; ++i) {
        name->setText(QStringLiteral("t%1").arg(i));
        window->recordChange();
    }
    EXPECT_EQ(window->undoCount(), MainWindow::kUndoLimit);
    // Typed but not recorded, so the first undo records it. That stores t120 and pushes t0 out,
    // which leaves t1 as the oldest state that can be reached.
    name->setText(QStringLiteral("last"));
    // The five calls beyond the limit check that undo with nothing left does nothing and adds
    // nothing to the redo count.
    for (int i = 0; i < MainWindow::kUndoLimit + 5; ++i)
        window->undo();
    EXPECT_EQ(project().name, QStringLiteral("t1"));
    EXPECT_EQ(name->text(), QStringLiteral("t1"));
    EXPECT_EQ(window->redoCount(), MainWindow::kUndoLimit);
    // Redo has to lead back to the state that was still being typed when the first undo came, not
    // just to the last one recorded by hand.
    for (int i = 0; i < MainWindow::kUndoLimit; ++i)
        window->redo();
    EXPECT_EQ(project().name, QStringLiteral("last"));
}

// A change records a step only when the task changed; Undo first records a
// change still being typed, then takes exactly that back.
TEST_F(WizardTest, UndoTakesBackFormEditsAndANewChangeEmptiesRedo)
{
    QDoubleSpinBox *time = window->calculationPage()->timeSpin;
    // A call without any edit must not add a step, or Undo would appear to do nothing when used.
    window->recordChange();
    EXPECT_EQ(window->undoCount(), 0) << "nothing changed";
    time->setValue(50);
    EXPECT_EQ(project().runTime, 50);
    // The change to 50 was not recorded by hand. Undo records it first and goes back to 115, so
    // one press is enough and 50 stays available to Redo.
    window->undo();
    EXPECT_EQ(project().runTime, 115);
    EXPECT_EQ(time->value(), 115);
    EXPECT_EQ(window->redoCount(), 1);
    // After an undo the shown task counts as the recorded one. If this call saw a difference, it
    // would store a step and throw the Redo list away.
    window->recordChange();
    EXPECT_EQ(window->redoCount(), 1) << "nothing changed: Redo stays";
    time->setValue(60);
    window->recordChange();
    EXPECT_EQ(window->redoCount(), 0);
    // With Redo emptied by the new change this call has no effect, and the run time stays at 60
    // instead of going back to 50.
    window->redo();
    EXPECT_EQ(project().runTime, 60);
    window->undo();
    EXPECT_EQ(project().runTime, 115);

    // A new task starts a new history.
    window->newTask();
    // An undo past this point would bring back the task the user has left, so newTask clears the
    // history and the following undo leaves the new task alone.
    EXPECT_EQ(window->undoCount(), 0);
    window->undo();
    EXPECT_EQ(project().name, QStringLiteral("task"));
}

TEST_F(WizardTest, NextAndBackWalkTheSectionsAndStopAtTheEnds)
{
    auto *next = window->findChild<QPushButton *>(QStringLiteral("btnNext"));
    auto *back = window->findChild<QPushButton *>(QStringLiteral("btnBack"));
    // findChild returns null when no child has the name, so the test stops here rather than use a
    // missing button.
    ASSERT_TRUE(next && back);
    EXPECT_EQ(window->currentSection(), MainWindow::Calculation);
    EXPECT_FALSE(back->isEnabled());
    // Three clicks lead from Calculation to Output, which leaves Check as the one section still
    // ahead.
    for (int i = 0; i < 3; ++i)
        next->click();
    EXPECT_EQ(window->currentSection(), MainWindow::Output);
    next->click();
    EXPECT_EQ(window->currentSection(), MainWindow::Check);
    EXPECT_FALSE(next->isEnabled());
    // A disabled button ignores click(), so the slot is called directly to show that it stops at
    // the last section by itself.
    window->onNext();
    EXPECT_EQ(window->currentSection(), MainWindow::Check);

    // The tree is a second way to change section. Item 1 comes right after Calculation, so one
    // Back must return there and both buttons must follow the jump.
    window->findChild<QTreeWidget *>()->setCurrentItem(window->findChild<QTreeWidget *>()->topLevelItem(1));
    back->click();
    EXPECT_EQ(window->currentSection(), MainWindow::Calculation);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // The heading is looked for by its text among all labels of the window, so the test does not
    // depend on where it sits or what it is called.
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
        return l->text() == QStringLiteral("1. Calculation");
    }));
}

// hasTask tells a task that was opened from the blank one the window starts with. It is false
// before openSample and false again after newTask.
TEST_F(WizardTest, OpeningASampleKeepsItsFilesAndANewTaskDropsThem)
{
    tpl::Project sample;
    sample.name = QStringLiteral("filter");
    tpl::Shape wall;
    wall.id = 1;
    sample.shapes = {wall};
    const QMap<QString, QByteArray> files = {{QStringLiteral("map.eps"), QByteArray("1 2 3")}};
    EXPECT_FALSE(window->hasTask());
    window->openSample(sample, files);
    EXPECT_TRUE(window->hasTask());
    EXPECT_EQ(project().name, QStringLiteral("filter"));
    // The companion files travel beside the project and must arrive unchanged in name and content.
    // newTask has to drop them, or they would stay attached to an unrelated task.
    EXPECT_EQ(window->companionFiles(), files);
    EXPECT_EQ(window->currentSection(), MainWindow::Calculation);
    window->newTask();
    EXPECT_FALSE(window->hasTask());
    EXPECT_TRUE(window->companionFiles().isEmpty());
}

TEST_F(WizardTest, TheFrameButtonsOpenTheirDialogsOverTheWizardAndChangeNothing)
{
    window->setProject(portedTask());
    const QString before = preview();
    QStringList opened;
    // The watch handles each dialog while the click that opened it is still running. Rejecting it
    // lets the click return and stands for a user who cancels.
    ModalWatch watch([&](QDialog *dialog, int) {
        // A dialog with another parent is closed too but not noted, so a wrong parent shows up
        // below as a missing class name.
        if (dialog->parentWidget() == window.get())
            opened << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    window->findChild<QPushButton *>(QStringLiteral("fileMaker"))->click();
    buttonByText<QPushButton>(window.get(), QStringLiteral("Medium calculator"))->click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("FileMakerDialog"), QStringLiteral("CalculatorDialog")}));
    // The preview is the text of the task, so comparing it whole catches a change in any value
    // that is written there. The undo count shows that no step was stored either.
    EXPECT_EQ(preview(), before);
    EXPECT_EQ(window->undoCount(), 0);

    // A signal spy notes signals from the moment it is created, so it has to exist before the
    // click.
    QSignalSpy home(window.get(), &MainWindow::backToStartRequested);
    buttonByText<QPushButton>(window.get(), QStringLiteral("Home"))->click();
    EXPECT_EQ(home.count(), 1);
}

TEST_F(WizardTest, GenerateIsEnabledExactlyWhenThereIsNoError)
{
    window->setProject(portedTask());
    QPushButton *generate = window->checkPage()->generateButton;
    // The check runs apart from the edit. Without the wait the button and the list could still
    // show the verdict on the task before.
    ASSERT_TRUE(waitForCheck(window->taskCheck()));
    auto *issues = window->findChild<QListWidget *>();
    ASSERT_TRUE(issues);
    EXPECT_TRUE(generate->isEnabled());

    // An empty signal file name is used as the error because it can be taken back with a single
    // edit.
    window->outputPage()->signalFileEdit->setText(QString());
    ASSERT_TRUE(waitForCheck(window->taskCheck()));
    EXPECT_FALSE(generate->isEnabled());
    // The first row is read next, and item(0) of an empty list is null. The error is expected at
    // the top of the list.
    ASSERT_GT(issues->count(), 0);
    EXPECT_TRUE(issues->item(0)->text().startsWith(QStringLiteral("Error:")));
    EXPECT_EQ(issues->item(0)->foreground().color(), QColor(0xff, 0x6b, 0x6b));
    // With an error the preview gives way to this message, while the summary goes on describing
    // the task.
    EXPECT_EQ(preview(), QStringLiteral("Fix the errors — then the file will be shown."));
    EXPECT_TRUE(summary().startsWith(QStringLiteral("TASK: task.tpl\n")));

    window->outputPage()->signalFileEdit->setText(QStringLiteral("signal"));
    ASSERT_TRUE(waitForCheck(window->taskCheck()));
    EXPECT_TRUE(generate->isEnabled());
    // Rows that are not errors may remain, since they do not block Generate. The row "No issues."
    // makes sense only alone, so it must not stand next to another one.
    for (int i = 0; i < issues->count(); ++i) {
        const QString row = issues->item(i)->text();
        EXPECT_FALSE(row.startsWith(QStringLiteral("Error:"))) << row.toStdString();
        if (row == QStringLiteral("No issues.")) {
            EXPECT_EQ(issues->count(), 1);
        }
    }
}

TEST_F(WizardTest, OutputWindowsFollowTheRunTimeTypedIn)
{
    OutputPage *out = window->outputPage();
    out->patternCheck->setChecked(true);
    // Ending the run at 50 ns leaves the window of 100 to 110 ns outside it. The window moves to
    // the last quarter of the run: 50 - 12.5 = 37.5 up to 50.
    window->calculationPage()->timeSpin->setValue(50);
    EXPECT_DOUBLE_EQ(project().sMatrixFrom, 37.5);
    EXPECT_DOUBLE_EQ(project().sMatrixTo, 50);
    EXPECT_DOUBLE_EQ(out->sFromSpin->value(), 37.5);
    EXPECT_DOUBLE_EQ(out->sToSpin->value(), 50);
    // The pattern window starts at 37.5 as well but ends a little before 50, because the project
    // shortens it to an end that suits the frequency.
    EXPECT_NEAR(project().patternTo, 49.74, 1e-9);
    EXPECT_NEAR(out->patternToSpin->value(), 49.74, 1e-9);
    // 241 x 81 nodes of 52 bytes and 32 bytes of accumulation each.
    EXPECT_EQ(out->patternInfoLabel->text(),
              QStringLiteral("About 2 MB of memory will be needed: grid 991 KB, pattern accumulation 610 KB."));
    // 241 x 81 is 19,521 nodes, which gives 991 KB and 610 KB. Together that is about 1.6 MB, and
    // the label rounds it to 2 MB.
    EXPECT_EQ(out->patternInfoLabel->styleSheet(), QStringLiteral("color:#6c7d97;"));
    out->patternCheck->setChecked(false);
    EXPECT_TRUE(out->patternInfoLabel->text().isEmpty());
}

TEST_F(WizardTest, OutputSwitchesEnableTheirFieldsAndTheFieldAdviceFollows)
{
    OutputPage *out = window->outputPage();
    EXPECT_FALSE(out->fieldsFirstRadio->isEnabled());
    EXPECT_FALSE(out->patternFileEdit->isEnabled());
    // The window is not shown in this test, so isVisible would be false for any widget. isHidden
    // tells whether the box itself was hidden.
    EXPECT_TRUE(out->limitWindowCheck->isHidden());
    EXPECT_TRUE(out->sFromSpin->isEnabled());
    EXPECT_EQ(out->fieldsInfoLabel->text(), QStringLiteral("Fast. There will be nothing to view in UmxFlux."));

    // Switching the export on selects the first mode, stored as 1. The "all" button turns that
    // into 2 and brings the advice in a warning colour.
    out->fieldsCheck->setChecked(true);
    EXPECT_TRUE(out->fieldsAllRadio->isEnabled());
    EXPECT_EQ(project().fieldExport, 1);
    out->fieldsAllRadio->setChecked(true);
    EXPECT_EQ(project().fieldExport, 2);
    EXPECT_EQ(out->fieldsInfoLabel->styleSheet(), QStringLiteral("color:#e3b341;"));
    out->sMatrixCheck->setChecked(false);
    EXPECT_FALSE(out->sMatrixFileEdit->isEnabled());
    EXPECT_FALSE(out->sToSpin->isEnabled());

    // A port fed from a .sig file records over the whole run unless limited.
    tpl::Project p = project();
    p.sMatrixOn = true;
    tpl::Port in;
    in.id = 1;
    in.active = true;
    in.signalSource = 1;
    in.apertureTo = 20;
    p.ports = {in};
    // The recording window is now the whole run, so its fields are locked and the box that limits
    // it appears. Ticking that box unlocks the fields and stores the choice in the project.
    window->setProject(p);
    EXPECT_FALSE(out->limitWindowCheck->isHidden());
    EXPECT_FALSE(out->sFromSpin->isEnabled());
    out->limitWindowCheck->setChecked(true);
    EXPECT_TRUE(out->sFromSpin->isEnabled());
    EXPECT_TRUE(project().sMatrixLimitWideband);
}

TEST_F(WizardTest, TheMemoryFitIsShownOnTheCheckSection)
{
    window->onSectionChanged(MainWindow::Check);
    // The verdict depends on the memory of the computer that runs the test, so any of the three
    // openings is accepted.
    const QString text = window->checkPage()->memoryStatus->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fits:")) || text.startsWith(QStringLiteral("Tight:"))
                || text.startsWith(QStringLiteral("The task may not fit")))
        << text.toStdString();
    EXPECT_TRUE(window->checkPage()->memoryStatus->styleSheet().startsWith(QStringLiteral("color:#")));

    // The timer does the work only while the gauge is on screen.
    window->checkPage()->memoryStatus->setText(QStringLiteral("stale"));
    // The window has not been shown yet, so the marker text must survive. The slot is called
    // directly to avoid waiting for the timer to fire.
    window->onMemoryTimer();
    EXPECT_EQ(window->checkPage()->memoryStatus->text(), QStringLiteral("stale"));
    window->show();
    window->onMemoryTimer();
    EXPECT_NE(window->checkPage()->memoryStatus->text(), QStringLiteral("stale"));
}

// The pattern advice and the summary leave this computer out; the memory
// line weighs a one-tone pattern against its free memory, and for a grid of
// 240,001 x 80,001 nodes, whose whole-domain sums need more than any
// machine's quarter, keeps it on the contour: the two figures differ. Ten
// tones go on the contour everywhere.
TEST_F(WizardTest, OnlyTheMemoryLineWeighsThePatternAgainstThisComputersFreeMemory)
{
    tpl::Project oneTone = portedTask();
    oneTone.patternOn = true;
    oneTone.patternFile = QStringLiteral("dn");
    // 240 mm and 80 mm in steps of 0.001 mm give about 19.2 billion nodes. At 52 bytes each the
    // grid takes 930 GB, and 32 bytes more each for the pattern make 572 GB.
    oneTone.delta = 0.001;
    tpl::Project tenTones = oneTone;
    // 1000 mm in steps of 1 mm gives 1001 nodes a side, about one million in all, so the grid
    // takes 50 MB.
    tenTones.delta = 1;
    tenTones.xMax = 1000;
    tenTones.yMax = 1000;
    // The reference changes the port inside tenTones itself. This has to happen before the table
    // below, which stores copies of both projects.
    tpl::Port &comb = tenTones.ports.first();
    comb.signalSource = 1;
    comb.signal.kind = 0;
    comb.signal.f1 = 1;
    comb.signal.f2 = 2;
    comb.signal.tones = 10;
    const struct
    {
        // The advice is compared whole and the summary line as a complete line. The memory line is
        // matched by a fragment, as its remaining text depends on the computer.
        const char *what;
        tpl::Project project;
        const char *advice;
        const char *summaryLine;
        const char *memoryLine;
    } cases[] = {
        {"one tone", oneTone,
         "About 1502 GB of memory will be needed: grid 930 GB, pattern accumulation 572 GB. This is more than 2 GB: "
         "a 32-bit kernel cannot take that much, and the machine must have at least as much free.",
         "  dn.AMP / .FAZ / .DAT — radiation pattern (UMX_PAT)",
         "The task may not fit into the RAM of this computer: the run needs about 930 GB, while "},
        {"ten tones", tenTones,
         "The signal from the file carries 10 frequencies — the pattern is accumulated on all of them at once, along "
         "the domain edge, and comes out as a file dn_<MHz>MHz.DAT per frequency. About 52 MB of memory will be "
         "needed: grid 50 MB, pattern accumulation 2 MB.",
         "  dn_<MHz>MHz.DAT — radiation pattern at each of the 10 frequencies (UMX_PAT), about 52 MB of memory",
         "the run needs about 52 MB, "},
    };
    window->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window->setProject(c.project);
        // Entering the section fills the memory line, so this comes after setProject and before
        // the line is read.
        window->onSectionChanged(MainWindow::Check);
        EXPECT_EQ(window->outputPage()->patternInfoLabel->text(), QString::fromUtf8(c.advice));
        EXPECT_TRUE(summary().split(QLatin1Char('\n')).contains(QString::fromUtf8(c.summaryLine)))
            << summary().toStdString();
        const QString memoryLine = window->checkPage()->memoryStatus->text();
        EXPECT_TRUE(memoryLine.contains(QString::fromUtf8(c.memoryLine))) << memoryLine.toStdString();
    }
}

// Pictures of the three sections this window adds, in both languages, for a
// person to look at (UMX_SCREENSHOT_DIR).
using WizardScreens = DesignerScreens;

TEST_F(WizardScreens, CalculationOutputAndCheckSections)
{
    for (const bool english : {false, true}) {
        // Declared before the window, the guard is destroyed after it, so the window lives wholly
        // in the chosen language.
        LanguageGuard language(english);
        MainWindow window;
        tpl::Project p;
        p.name = QStringLiteral("filter");
        p.frequencies = {3.0, 3.5, 4.0, 4.5, 5.0};
        p.patternOn = true;
        p.fieldExport = 1;
        tpl::Port in;
        in.id = 1;
        in.name = QStringLiteral("In");
        in.active = true;
        in.amp = 1;
        in.pulse = 1;
        in.pulseDuration = 2;
        in.pulseCentre = 3;
        in.apertureTo = 80;
        p.ports = {in};
        window.setProject(p);
        window.resize(1280, 900);
        window.show();
        const QString suffix = english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");
        const struct
        {
            // The section number also serves as the index of its item in the tree, which is how
            // the loop below opens the section.
            int section;
            const char *name;
        } shots[] = {{MainWindow::Calculation, "wizard_calculation"},
                     {MainWindow::Output, "wizard_output"},
                     {MainWindow::Check, "wizard_check"}};
        for (const auto &shot : shots) {
            window.findChild<QTreeWidget *>()->setCurrentItem(
                window.findChild<QTreeWidget *>()->topLevelItem(shot.section));
            // Pending layout and paint events have to be handled first, or the picture could show
            // the section before.
            QApplication::processEvents();
            saveScreenshot(&window, QString::fromLatin1(shot.name) + suffix);
        }
        // The lower halves: the red frequency advice and the pattern advice.
        window.calculationPage()->freqStepSpin->setValue(0.01);
        // From 3 to 5 GHz the step of 0.01 asks for 201 frequencies, more than one task takes,
        // which turns the advice red. Check has no lower picture.
        for (const auto &shot : {shots[0], shots[1]}) {
            window.findChild<QTreeWidget *>()->setCurrentItem(
                window.findChild<QTreeWidget *>()->topLevelItem(shot.section));
            auto *area = qobject_cast<QScrollArea *>(
                window.findChild<QStackedWidget *>()->currentWidget());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QApplication::processEvents();
            saveScreenshot(&window, QString::fromLatin1(shot.name) + QStringLiteral("_lower") + suffix);
        }
        // A grid far beyond this computer's memory: the red memory line, no
        // error, the file shown.
        p.delta = 0.001;
        // p still holds its five frequencies, so loading it also takes back the step of 0.01 set
        // above, and the too long list does not appear in this picture.
        window.setProject(p);
        window.findChild<QTreeWidget *>()->setCurrentItem(
            window.findChild<QTreeWidget *>()->topLevelItem(MainWindow::Check));
        QApplication::processEvents();
        saveScreenshot(&window, QStringLiteral("wizard_check_beyond_memory") + suffix);
    }
}

} // namespace
