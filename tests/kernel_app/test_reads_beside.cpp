// What the user does while a kernel window reads a task on a thread beside
// it, in the build this test is linked with: Stop, a task's or the program's
// close, Run again, File > Open of another task, each done at once and
// safely while a task of many chained macros is read for Run, Run Step or
// File > Open; a read waiting for its turn behind another window's read
// stops at once; the program's close asks only about the tasks whose run or
// read goes, and takes the boxes still up with it.
#include "afxcommandids.h"
#include "guidetask.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "modalanswers.h"
#include "modalwatch.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "quitonsignals.h"
#include "runmomenthold.h"
#include "signalrows.h"
#include "umxrunoptions.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

const QString kQuestion = QStringLiteral("Computation in progress. Stop and close?");

class KernelReadsBeside : public KernelWindowTasks
{
protected:
    static void SetUpTestSuite() { StartThemed("umxkreadsbeside"); }
    void TearDown() override
    {
        MomentHold::instance().release();
        KernelWindowTasks::TearDown();
    }
};

}  // namespace

namespace {

// What reads the task beside the window, and what the user does meanwhile.
enum class ReadFor
{
    Run,
    RunStepOfTheNextStep,
    Opening,
};

enum class Meanwhile
{
    Stop,
    CloseTheTask,
    RunAgain,
    OpenAnotherTask,
    CloseTheProgram,
};

}  // namespace

// While a task of 40,000 chained macros is preprocessed for Run, for Run
// Step of the next step or for File > Open, the window's events go on (a
// timer ticks inside the command), and what the user does meanwhile is done
// at once and safely: Stop ends the read and the run begun ends as stopped, a
// close answered Yes closes with no run begun, a second Run starts nothing,
// another task opens and shows its step. No preprocessed copy is left.
TEST_F(KernelReadsBeside, WhatIsDoneWhileTheWindowReadsATaskBesideItIsDoneAtOnceAndSafely)
{
    struct Row
    {
        const char *name;
        ReadFor read;
        Meanwhile meanwhile;
    };
    const Row rows[] = {
        {"Run, Stop", ReadFor::Run, Meanwhile::Stop},
        {"Run, the task's close answered Yes", ReadFor::Run, Meanwhile::CloseTheTask},
        {"Run, Run again", ReadFor::Run, Meanwhile::RunAgain},
        {"Run, File > Open of another task", ReadFor::Run, Meanwhile::OpenAnotherTask},
        {"Run, the program's close answered Yes", ReadFor::Run, Meanwhile::CloseTheProgram},
        {"Run Step of the next step, Stop", ReadFor::RunStepOfTheNextStep, Meanwhile::Stop},
        {"File > Open, Stop", ReadFor::Opening, Meanwhile::Stop},
        {"File > Open, the task's close answered Yes", ReadFor::Opening, Meanwhile::CloseTheTask},
    };
    int number = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ResetRunOptions();
        const QString folder = QStringLiteral("beside%1").arg(++number);
        QDir().mkpath(m_dir.filePath(folder + QStringLiteral("/other")));
        const QString task = Write(folder + QStringLiteral("/macros.tpl"), GuideTask({20, 20}, 0.1));
        const QString other = Write(folder + QStringLiteral("/other/other.tpl"), GuideTask({20}, 0.1));
        std::unique_ptr<MainWindow> quiet;
        if (row.read == ReadFor::Opening) {
            quiet = std::make_unique<MainWindow>();
            quiet->show();
            for (QTimer *timer : quiet->findChildren<QTimer *>())
                if (timer->interval() == 200)
                    timer->stop();
        } else {
            quiet = QuietWindowWith(task);
        }
        MainWindow &window = *quiet;
        DocumentEntry *entry = window.activeDocument();
        if (row.read == ReadFor::RunStepOfTheNextStep) {
            // Step 1 calculated: Run Step goes on with step 2, which only the
            // task can tell.
            window.dispatchCommand(ID_RUN_STARTSTEP);
            ASSERT_TRUE(QTest::qWaitFor([entry] { return !entry->document->HasRun(); }, 120000));
            ASSERT_TRUE(entry->document->GetStepCompleted()) << entry->document->GetStatusText();
        }
        Write(folder + QStringLiteral("/macros.tpl"), ChainedDefinesTask(40000, 0.1));
        const int serial = entry ? entry->document->GetRunSerial() : 0;

        ModalAnswers answers;
        bool inside = false;
        bool acted = false;
        int ticks = 0;
        int serialMeanwhile = -1;
        bool otherShown = false;
        QElapsedTimer sinceAct;
        QTimer ticker;
        ticker.setInterval(20);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (!inside)
                return;
            ++ticks;
            if (ticks < 5 || acted)
                return;
            acted = true;
            sinceAct.start();
            if (!entry)
                entry = window.activeDocument();
            switch (row.meanwhile) {
            case Meanwhile::Stop:
                window.dispatchCommand(ID_RUN_STOP);
                break;
            case Meanwhile::CloseTheTask:
                entry->subWindow->close();
                break;
            case Meanwhile::RunAgain:
                window.dispatchCommand(ID_RUN_RUN);
                serialMeanwhile = entry->document->GetRunSerial();
                window.dispatchCommand(ID_RUN_STOP);
                break;
            case Meanwhile::OpenAnotherTask: {
                window.openDocument(other);
                DocumentEntry *opened = window.activeDocument();
                otherShown = opened && opened != entry && opened->document->GetStep() == 1 &&
                             !opened->document->GetComputation()->IsError() && entry->document->IsWorkingBeside();
                window.findChild<QMdiArea *>()->setActiveSubWindow(entry->subWindow);
                window.dispatchCommand(ID_RUN_STOP);
                break;
            }
            case Meanwhile::CloseTheProgram:
                window.close();
                break;
            }
        });
        ticker.start();
        inside = true;
        switch (row.read) {
        case ReadFor::Run:
            window.dispatchCommand(ID_RUN_RUN);
            break;
        case ReadFor::RunStepOfTheNextStep:
            window.dispatchCommand(ID_RUN_STARTSTEP);
            break;
        case ReadFor::Opening:
            window.openDocument(task);
            break;
        }
        inside = false;
        EXPECT_TRUE(acted) << "the window did not answer while the task was read (" << ticks << " ticks)";
        if (row.meanwhile == Meanwhile::Stop && acted)
            std::printf("[timing] %s: the read beside the window ended %lld ms after Stop\n", row.name,
                        static_cast<long long>(sinceAct.elapsed()));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([entry] { return !entry->document->HasRun(); }, 120000));
        EXPECT_TRUE(QDir(m_dir.filePath(folder)).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(", ").toStdString();
        const bool closes = row.meanwhile == Meanwhile::CloseTheTask || row.meanwhile == Meanwhile::CloseTheProgram;
        // One question for the close; a run refused or begun tells nothing.
        EXPECT_EQ(answers.boxes().size(), closes ? 1 : 0) << answers.titles().join(", ").toStdString();
        if (closes) {
            EXPECT_EQ(entry->document->GetRunSerial(), serial) << "a run began in a closed window";
            if (row.meanwhile == Meanwhile::CloseTheTask) {
                EXPECT_FALSE(window.documentWindowsAs<DocumentEntry>().contains(entry));
            }
            EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(folder + QStringLiteral("/guide.t"))));
            if (row.meanwhile == Meanwhile::CloseTheProgram) {
                EXPECT_FALSE(window.isVisible());
            }
            continue;
        }
        if (row.read != ReadFor::Opening) {
            // The run begun ends as stopped, having read part of the task.
            EXPECT_EQ(entry->document->GetRunSerial(), serial + 1);
            if (row.read == ReadFor::Run) {
                EXPECT_EQ(GetExitCode(), UMX_EXIT_STOPPED);
            }
        }
        if (row.meanwhile == Meanwhile::RunAgain) {
            EXPECT_EQ(serialMeanwhile, serial) << "Run during the read started a run";
        }
        if (row.meanwhile == Meanwhile::OpenAnotherTask) {
            EXPECT_TRUE(otherShown) << "the other task did not open with its step while the first was read";
            EXPECT_EQ(window.documentWindowsAs<DocumentEntry>().size(), 2);
        }
        // Run Step after the stop reads the task as it now is and calculates
        // the window's step.
        Write(folder + QStringLiteral("/macros.tpl"), GuideTask({20, 20}, 0.1));
        window.findChild<QMdiArea *>()->setActiveSubWindow(entry->subWindow);
        window.dispatchCommand(ID_RUN_STARTSTEP);
        ASSERT_TRUE(QTest::qWaitFor([entry] { return !entry->document->HasRun(); }, 120000));
        EXPECT_TRUE(entry->document->GetStepCompleted()) << entry->document->GetStatusText();
        EXPECT_FALSE(entry->document->GetComputation()->IsError()) << entry->document->GetStatusText();
    }
}

namespace {

// An act queued to the window's events: a watch goes on inside the loop the
// act opens (a read beside the window, a box).
void Later(MainWindow &window, std::function<void()> act)
{
    QMetaObject::invokeMethod(&window, std::move(act), Qt::QueuedConnection);
}

// The first act, then the watch every `interval` ms, in the program's main
// loop until its last window has closed; every run stopped after it. The
// guard allows for memcheck on a busy machine: a read of many macros there
// is slower by a hundred times.
void WatchInTheMainLoop(MainWindow &window, QTimer &watch, int interval, std::function<void()> first)
{
    watch.start(interval);
    Later(window, std::move(first));
    QTimer::singleShot(600000, &window, [] {
        ADD_FAILURE() << "the program did not end";
        QCoreApplication::exit(1);
    });
    ExecUnlessQuit();
    watch.stop();
    window.stopEveryRun();
}

}  // namespace

// The program's close asks about each task whose run or read goes, and about
// no other: a task that calculates and one whose task is read beside the
// window for its run are asked about; a task whose run ended, and whose step
// read since has ended as well while the command that read it still waits
// under later ones, is not; nor is a window whose Run was refused. The
// refusal's box, still up from before, closes with the window, and the
// program ends.
TEST_F(KernelReadsBeside, TheProgramsCloseAsksOnlyAboutRunsAndReadsThatGoAndTakesOlderBoxesWithIt)
{
    ResetRunOptions();
    for (const char *name : {"k", "e", "r"})
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QLatin1String(name)));
    const QString calculating = Write(QStringLiteral("k/k.tpl"), GuideTask({20}, 1e6));
    const QString ended = Write(QStringLiteral("e/e.tpl"), GuideTask({20}, 0.1));
    const QString reading = Write(QStringLiteral("r/r.tpl"), GuideTask({20}, 0.1));
    MainWindow window;
    window.show();
    for (const QString &task : {calculating, ended, reading, calculating})
        window.openDocument(task);
    const QList<DocumentEntry *> entries = window.documentWindowsAs<DocumentEntry>();
    ASSERT_EQ(entries.size(), 4);
    DocumentEntry *k = entries[0], *e = entries[1], *r = entries[2], *again = entries[3];
    QMdiArea *area = window.findChild<QMdiArea *>();
    const auto command = [&window, area](DocumentEntry *entry, int id) {
        area->setActiveSubWindow(entry->subWindow);
        window.dispatchCommand(id);
    };
    command(e, ID_RUN_STARTSTEP);
    ASSERT_TRUE(QTest::qWaitFor([e] { return !e->document->HasRun(); }, 120000));
    ASSERT_TRUE(e->document->GetStepCompleted()) << e->document->GetStatusText();
    MomentHold::instance().hold(UmxRunMoment::Calculating);
    command(k, ID_RUN_RUN);
    ASSERT_TRUE(QTest::qWaitFor([] { return MomentHold::instance().arrived() == 1; }, 60000));
    // The step read of the window whose run ended now takes a while, the
    // other task's read far longer.
    Write(QStringLiteral("e/e.tpl"), ChainedDefinesTask(10000, 0.1));
    Write(QStringLiteral("r/r.tpl"), ChainedDefinesTask(40000, 0.1));
    const int serial = r->document->GetRunSerial();

    // Each act is queued, so that the watch goes on inside the loop it
    // opens: the step read, inside it the refused Run's box, inside that
    // the other task's read for its run, inside that the program's close.
    QStringList asked;
    QString refusal;
    QPointer<QMessageBox> refusalBox;
    bool refusalLeftUp = false;
    QPointer<QMessageBox> question;
    int stage = 0;
    QTimer watch;
    const auto later = [&window](std::function<void()> act) { Later(window, std::move(act)); };
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(shownModal());
        if (box && box->text() == kQuestion) {
            if (box != question) {
                question = box;
                asked << box->windowTitle();
                later([box] { box->button(QMessageBox::Yes)->click(); });
            }
            return;
        }
        switch (stage) {
        case 0:
            if (!e->document->IsWorkingBeside())
                return;
            stage = 1;
            later([&] { command(again, ID_RUN_RUN); });
            return;
        case 1:
            // The refusal is up, and under it the step read has ended.
            if (!box || !e->statusTexts.value(0).startsWith(QStringLiteral("Step:1;")))
                return;
            refusal = box->text();
            refusalBox = box;
            stage = 2;
            later([&] { command(r, ID_RUN_RUN); });
            return;
        case 2:
            if (!r->document->IsWorkingBeside())
                return;
            stage = 3;
            later([&] {
                window.close();
                refusalLeftUp = refusalBox && refusalBox->isVisible();
            });
            return;
        }
    });
    WatchInTheMainLoop(window, watch, 10, [&] { command(e, ID_RUN_RESTARTSTEP); });
    MomentHold::instance().release();

    EXPECT_EQ(stage, 3) << e->statusTexts.value(0).toStdString();
    EXPECT_FALSE(refusal.isEmpty()) << "no Run was refused";
    EXPECT_FALSE(refusalLeftUp) << "the refusal's box stayed up after the program's close";
    QStringList expected;
    for (const DocumentEntry *entry : {k, r})
        expected << QStringLiteral("%1 - [%2]").arg(window.windowTitle(),
                                                  QString::fromLocal8Bit(entry->document->GetWindowName().c_str()));
    EXPECT_EQ(asked.join(QStringLiteral(" | ")).toStdString(), expected.join(QStringLiteral(" | ")).toStdString());
    EXPECT_FALSE(window.isVisible());
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << "left up: " << widget->windowTitle().toStdString();
    for (const DocumentEntry *entry : entries)
        EXPECT_FALSE(entry->document->HasRun()) << entry->document->GetWindowName();
    EXPECT_EQ(r->document->GetRunSerial(), serial) << "a run began as the program closed";
    EXPECT_EQ(GetExitCode(), UMX_EXIT_STOPPED);
    // The cut read leaves no copy; the step read whole keeps its copy while
    // its window's task lives.
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("r"))).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
}

// A task whose read waits for its turn behind another task's long read
// (File > Open of two tasks of 40,000 chained macros) stops waiting at once
// on Stop or on its window's close answered Yes, while the read ahead goes
// on; neither leaves a copy of its task.
TEST_F(KernelReadsBeside, AReadWaitingForItsTurnEndsAtOnceOnStopOrCloseWhileTheReadAheadGoesOn)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "its window's close, Yes" : "Stop");
        ResetRunOptions();
        const QString folder = QStringLiteral("turn%1").arg(close ? 2 : 1);
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(folder));
        const QString ahead = Write(folder + QStringLiteral("/ahead.tpl"), ChainedDefinesTask(40000, 0.1));
        const QString behind = Write(folder + QStringLiteral("/behind.tpl"), ChainedDefinesTask(40000, 0.1));
        MainWindow window;
        window.show();
        ModalAnswers answers;
        DocumentEntry *first = nullptr;
        DocumentEntry *second = nullptr;
        bool aheadStillReads = false;
        int stage = 0;
        QTimer watch;
        const auto later = [&window](std::function<void()> act) { Later(window, std::move(act)); };
        const auto stop = [&window](DocumentEntry *entry) {
            window.findChild<QMdiArea *>()->setActiveSubWindow(entry->subWindow);
            window.dispatchCommand(ID_RUN_STOP);
        };
        // Each act queued: the watch goes on inside the read it begins.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QList<DocumentEntry *> entries = window.documentWindowsAs<DocumentEntry>();
            switch (stage) {
            case 0:
                if (entries.size() != 1 || !entries[0]->document->IsWorkingBeside())
                    return;
                first = entries[0];
                stage = 1;
                later([&] { window.openDocument(behind); });
                return;
            case 1:
                if (entries.size() != 2 || !entries[1]->document->IsWorkingBeside())
                    return;
                second = entries[1];
                stage = 2;
                later([&] {
                    if (close)
                        second->subWindow->close();
                    else
                        stop(second);
                });
                return;
            case 2:
                if (second->document->IsCalculating())
                    return;
                aheadStillReads = first->document->IsCalculating();
                stage = 3;
                later([&] { stop(first); });
                return;
            case 3:
                if (first->document->IsCalculating())
                    return;
                stage = 4;
                later([&window] { window.close(); });
                return;
            }
        });
        WatchInTheMainLoop(window, watch, 5, [&] { window.openDocument(ahead); });
        EXPECT_EQ(stage, 4);
        EXPECT_TRUE(aheadStillReads) << "the read behind ended only with the read ahead";
        EXPECT_EQ(answers.boxes().size(), close ? 1 : 0) << answers.titles().join(", ").toStdString();
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(", ").toStdString();
        EXPECT_TRUE(QDir(m_dir.filePath(folder)).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
    }
}
