// The kernel window's task windows through whole sequences of opening,
// closing and switching, in the build this test is linked with: each task
// loads to a state of its own, which the status bar shows while it is the
// active one; a run speaks only in its own task's panes, and nothing reaches
// a closed task.
#include "afxcommandids.h"
#include "app_info.h"
#include "documentwindowwalk.h"
#include "guidetask.h"
#include "guitestenvironment.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "plavo_hdoc.h"
#include "umxi18n.h"
#include "umxrunoptions.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace {

class KernelWalk : public KernelWindowTasks
{
protected:
    static void SetUpTestSuite() { StartThemed("umxkwalktest"); }

    documentwalk::Program Describe(MfcMdiFrameWindow *frame)
    {
        documentwalk::Program program;
        program.frame = frame;
        // Each loads to a state of its own: fine, or a grid step too coarse
        // for its frequency, which the state names.
        program.files << Write(QStringLiteral("good.tpl"), GuideTask({20}, 0.1, 1, "good"))
                      << Write(QStringLiteral("coarse.tpl"), GuideTask({20}, 0.1, 3, "coarse"))
                      << Write(QStringLiteral("fast.tpl"), GuideTask({60}, 0.1, 1, "fast"));
        program.statusOf = [](int file) {
            return file == 0 ? QStringLiteral("Step:1;Error:no")
                   : file == 1 ? QStringLiteral("Delta(0.003)")
                               : QStringLiteral("Delta(0.001)");
        };
        // Ctrl+F4 is the field output switch here.
        program.ctrlF4Closes = false;
        program.extraCheck = [frame](const std::string &) {
            for (MfcDocumentWindow *closed : frame->closedDocumentWindows()) {
                const auto *document = static_cast<DocumentEntry *>(closed)->document;
                EXPECT_TRUE(document->IsIdle() && !document->IsCalcThreadAlive()) << "a closed task calculates";
            }
        };
        return program;
    }
    static std::unique_ptr<MfcMdiFrameWindow> Fresh() { return std::make_unique<MainWindow>(); }
};

TEST_F(KernelWalk, TaskWindowsFollowEveryUserSequence)
{
    documentwalk::WalkEverySequence(&Fresh, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

TEST_F(KernelWalk, TaskWindowsFollowSeededRandomWalks)
{
    documentwalk::WalkRandomly(&Fresh, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

QString PanesOf(const QMainWindow &window)
{
    QStringList texts;
    for (const QLabel *pane : window.statusBar()->findChildren<QLabel *>())
        if (pane->isVisible() && !pane->text().isEmpty())
            texts << pane->text();
    return texts.join(QStringLiteral(" | "));
}

void PressKeys(QWidget *frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == frame ? target : frame, key, modifiers);
}

bool Finished(const CPlavo_HDoc *document)
{
    return document->IsIdle() && !document->IsCalcThreadAlive();
}

// One task runs while the other is shown: each shows only its own texts,
// and the finished run shows its end whenever its task is active again.
TEST_F(KernelWalk, EachTaskShowsOnlyItsOwnPanes)
{
    const std::unique_ptr<MfcMdiFrameWindow> frame = Fresh();
    if (!documentwalk::ActivateFrame(frame.get()))
        GTEST_SKIP() << "the platform activates no window (no window manager)";
    auto *window = static_cast<MainWindow *>(frame.get());
    window->openDocument(Write(QStringLiteral("long.tpl"), GuideTask({20}, 300, 1, "long")));
    DocumentEntry *running = window->activeDocument();
    window->openDocument(Write(QStringLiteral("idle.tpl"), GuideTask({20}, 0.1, 1, "idle")));
    DocumentEntry *idle = window->activeDocument();
    ASSERT_NE(running, idle);
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("umxProgress"));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PanesOf(*window).contains(QStringLiteral("Step:1;Error:no")); }));
    const QString idleLoaded = PanesOf(*window);

    PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(window->activeDocument(), running);
    PressKeys(window, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PanesOf(*window).contains(QStringLiteral("nT:")); }, 10000))
        << PanesOf(*window).toStdString();

    // While the other task runs, the idle one shows what it loaded, again
    // and again as the run's texts arrive.
    PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(window->activeDocument(), idle);
    for (int look = 0; look < 10 && !Finished(running->document); ++look) {
        QTest::qWait(50);
        EXPECT_EQ(PanesOf(*window), idleLoaded) << "look " << look;
        EXPECT_FALSE(progress->isVisible()) << "a progress bar under a task never run";
    }
    PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(window->activeDocument(), running);
    EXPECT_TRUE(Finished(running->document) || progress->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Finished(running->document); }, 600000)) << "the run did not end";
    ASSERT_TRUE(QTest::qWaitFor([&] { return PanesOf(*window).contains(QStringLiteral("Done")); }, 5000))
        << PanesOf(*window).toStdString();
    QTest::qWait(200);
    const QString runEnd = PanesOf(*window);
    EXPECT_FALSE(runEnd.contains(QStringLiteral("Step:1;Error:no"))) << runEnd.toStdString();

    for (int round = 0; round < 2; ++round) {
        PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(window->activeDocument(), idle);
        EXPECT_EQ(PanesOf(*window), idleLoaded);
        PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(window->activeDocument(), running);
        EXPECT_EQ(PanesOf(*window), runEnd) << "the run's end is not shown again";
    }
}

// The user's steps that once brought a closed task back as an empty window
// that F5 calculated: two tasks, the second closed and opened again, the
// window switched twice; then each window the area shows is clicked and
// run with F5. Only open tasks calculate.
TEST_F(KernelWalk, RunReachesNoClosedTask)
{
    const std::unique_ptr<MfcMdiFrameWindow> frame = Fresh();
    if (!documentwalk::ActivateFrame(frame.get()))
        GTEST_SKIP() << "the platform activates no window (no window manager)";
    auto *window = static_cast<MainWindow *>(frame.get());
    const QString a = Write(QStringLiteral("a.tpl"), GuideTask({20}, 100, 1, "a"));
    const QString b = Write(QStringLiteral("b.tpl"), GuideTask({20}, 100, 1, "b"));
    window->openDocument(a);
    window->openDocument(b);
    window->commandAction(ID_FILE_CLOSE)->trigger();
    window->openDocument(b);
    PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
    PressKeys(window, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(window->closedDocumentWindows().size(), 1);
    const auto closedIdle = [window] {
        for (MfcDocumentWindow *closed : window->closedDocumentWindows())
            if (!Finished(static_cast<DocumentEntry *>(closed)->document))
                return false;
        return true;
    };
    int runs = 0;
    for (QMdiSubWindow *sub : window->findChild<QMdiArea *>()->subWindowList()) {
        if (!sub->isVisible())
            continue;
        QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, sub->rect().center());
        DocumentEntry *clicked = window->activeDocument();
        ASSERT_NE(clicked, nullptr) << sub->windowTitle().toStdString() << " shows no task";
        PressKeys(window, Qt::Key_F5);
        QElapsedTimer clock;
        clock.start();
        bool ran = false;
        while (clock.elapsed() < 60000) {
            ASSERT_TRUE(closedIdle()) << "a closed task calculates";
            ran = ran || !Finished(clicked->document);
            if (ran && Finished(clicked->document))
                break;
            QTest::qWait(10);
        }
        EXPECT_TRUE(ran && Finished(clicked->document)) << "F5 ran nothing, or its run never ended";
        ++runs;
    }
    EXPECT_EQ(runs, 2);
}

// Closing the active one of two tasks leaves the other maximised, named in
// the window's title, with its own loaded state on the status bar, in both
// languages; pictures for a person with UMX_SCREENSHOT_DIR.
TEST_F(KernelWalk, ClosingOneOfTwoLeavesTheOtherMaximisedWithItsOwnStatus)
{
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "Russian" : "English");
        umxi18n::setLanguage(language);
        const std::unique_ptr<MfcMdiFrameWindow> frame = Fresh();
        frame->resize(1130, 700);
        if (!documentwalk::ActivateFrame(frame.get()))
            GTEST_SKIP() << "the platform activates no window (no window manager)";
        documentwalk::Walk walk(Describe(frame.get()));
        ASSERT_TRUE(walk.Run({documentwalk::Step::Open, documentwalk::Step::Open, documentwalk::Step::FileClose},
                             "open two, close the active"));
        EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("[good.tpl]"))) << frame->windowTitle().toStdString();
        saveScreenshot(frame.get(), QStringLiteral("%1_closed_one_of_two_%2.png")
                                        .arg(theme::programId(), language == 1 ? QStringLiteral("ru") : QStringLiteral("en")));
    }
    umxi18n::setLanguage(2);
}

// A task window closed while its task calculates asks first, as the main
// window does: No keeps it open and running, Yes stops the run and closes.
TEST_F(KernelWalk, ClosingACalculatingTaskAsksAndStopsIt)
{
    const std::unique_ptr<MfcMdiFrameWindow> frame = Fresh();
    if (!documentwalk::ActivateFrame(frame.get()))
        GTEST_SKIP() << "the platform activates no window (no window manager)";
    auto *window = static_cast<MainWindow *>(frame.get());
    window->openDocument(Write(QStringLiteral("long.tpl"), GuideTask({20}, 1e6, 1, "long")));
    DocumentEntry *entry = window->activeDocument();
    PressKeys(window, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([entry] { return !entry->document->IsIdle(); }, 10000));
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::No ? "No" : "Yes");
        QString asked;
        ModalAnswer box([&asked, answer](QWidget *modal) {
            auto *message = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(message, nullptr);
            asked = message->text();
            message->button(answer)->click();
        });
        entry->subWindow->close();
        EXPECT_EQ(asked, QStringLiteral("Computation in progress. Stop and close?"));
        if (answer == QMessageBox::No) {
            QTest::qWait(100);
            EXPECT_EQ(window->activeDocument(), entry);
            EXPECT_TRUE(entry->subWindow->isVisible());
            EXPECT_FALSE(entry->document->IsIdle()) << "No stopped the run";
        } else {
            EXPECT_TRUE(QTest::qWaitFor([entry] { return Finished(entry->document); }, 30000));
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->documentWindows().isEmpty(); }));
            EXPECT_FALSE(entry->subWindow->isVisible());
        }
    }
}

}  // namespace
