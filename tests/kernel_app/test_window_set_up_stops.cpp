// Stop in the kernel window during each kind of long set-up of a run: the
// run ends as stopped soon, leaves whole files or none and no error, and
// Run Step then starts cleanly: after a read cut short it reads the task as
// it now is and calculates the window's step; after a set-up cut short it
// sets the held step up again into the same loop.
#include "afxcommandids.h"
#include "guidetask.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "setupprobes.h"
#include "signalrows.h"
#include "umxliberror.h"
#include "umxoutputformat.h"
#include "umxrunoptions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

class KernelWindowSetUpStops : public KernelWindowTasks
{
protected:
    static void SetUpTestSuite()
    {
        StartThemed("umxksetupstoptest");
        qputenv("UMX_EPS_THREADS", "2");
    }
    static void TearDownTestSuite() { qunsetenv("UMX_EPS_THREADS"); }
    void TearDown() override
    {
        ResetOutputFormats();
        KernelWindowTasks::TearDown();
    }
};

}  // namespace

TEST_F(KernelWindowSetUpStops, StopInEachKindOfLongSetUpEndsTheRunAndRunStepThenStartsCleanly)
{
#ifndef UMX_QZX_PATH
    GTEST_SKIP() << "the X-mode program's own test";
#else
    const qint64 pid = ::getpid();
    int number = 0;
    for (const LongSetUp &kind : LongSetUps()) {
        // The loops the window's own process is seen inside of.
        if (kind.loop == SetUpLoop::WhenCopyIsRead || kind.loop == SetUpLoop::WhenSignalFileIsHeld ||
            kind.loop == SetUpLoop::WhenTableIsReadAgain)
            continue;
        SCOPED_TRACE(kind.name);
        ResetRunOptions();
        const QString folder = QStringLiteral("kind%1").arg(++number);
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(folder));
        const QString small = QString::fromStdString(GuideTask({20}, 0.1));
        const QString task = Write(folder + QStringLiteral("/task.tpl"), small.toStdString());
        const QString table = m_dir.filePath(folder + QStringLiteral("/pulse.sig"));
        if (kind.loop == SetUpLoop::WhenTableIsOpen)
            Write(folder + QStringLiteral("/pulse.sig"), SignalTable(12000000));
        const std::unique_ptr<MainWindow> quiet = QuietWindowWith(task);
        MainWindow &window = *quiet;
        DocumentEntry *entry = window.activeDocument();
        ASSERT_NE(entry, nullptr);
        // The topology's values as text, which takes its time a value.
        ResetOutputFormats();
        if (kind.loop == SetUpLoop::WhenTopologyGrows)
            SetFormatdOutField("%24.17e");
        Write(folder + QStringLiteral("/task.tpl"), kind.task());
        const QString signal = m_dir.filePath(folder + QStringLiteral("/guide.t"));
        const QString sin = m_dir.filePath(folder + QStringLiteral("/fdd.SIN"));
        const QString cos = m_dir.filePath(folder + QStringLiteral("/fdd.COS"));

        QElapsedTimer asked;
        qint64 beginning = 0;
        qint64 begun = 0;
        qint64 settingUp = -1;
        QElapsedTimer opened;
        // Runs the command and waits, from a fresh look, until the run stands
        // inside the loop.
        const auto runIntoTheLoop = [&](int command) {
            asked.start();
            window.dispatchCommand(command);
            if (command == ID_RUN_RUN)
                beginning = asked.elapsed();
            begun = ProcessMemory(pid, "VmRSS:");
            settingUp = -1;
            opened.invalidate();
        };
        const auto landed = [&] {
            if (settingUp < 0 && QFileInfo::exists(signal))
                settingUp = ProcessMemory(pid, "VmRSS:");
            const qint64 resident = ProcessMemory(pid, "VmRSS:");
            switch (kind.loop) {
            case SetUpLoop::AfterOpening:
                // The run's own read of the task, a quarter of the way in.
                if (!opened.isValid() && entry->statusTexts.value(0) == QStringLiteral("Load prepr."))
                    opened.start();
                return opened.isValid() && opened.elapsed() > beginning / 4;
            case SetUpLoop::WhenSinStarts: return QFileInfo::exists(sin);
            case SetUpLoop::WhenTableIsOpen: return ReadPosition(pid, table) >= 0;
            case SetUpLoop::WhenArraysGrow: return resident > begun + (qint64(256) << 20);
            case SetUpLoop::WhenContourGrows:
                return settingUp > 0 && resident > settingUp + NodeArrayBytes(3001, 15) + (qint64(128) << 20);
            case SetUpLoop::WhenShapeIsCounted:
                // The arrays come at once, between two looks on a busy
                // machine: measured from the command, not from the set-up's
                // first file, which a late look finds with them already in.
                if (!opened.isValid() && settingUp > 0 && resident > begun + NodeArrayBytes(2001, 2001) * 9 / 10)
                    opened.start();
                return opened.isValid() && opened.elapsed() > 500;
            case SetUpLoop::WhenTopologyGrows:
                return settingUp > 0 && resident > settingUp + NodeArrayBytes(1201, 1201) + (qint64(16) << 20);
            case SetUpLoop::WhenCopyIsRead:
            case SetUpLoop::WhenSignalFileIsHeld:
            case SetUpLoop::WhenTableIsReadAgain:
                break;
            }
            return false;
        };
        runIntoTheLoop(ID_RUN_RUN);
        ASSERT_TRUE(QTest::qWaitFor([&] { return landed() || !entry->document->HasRun(); }, 180000));
        ASSERT_TRUE(entry->document->HasRun()) << "the set-up ended before the stop: "
                                               << entry->document->GetStatusText();
        QElapsedTimer sinceStop;
        sinceStop.start();
        window.dispatchCommand(ID_RUN_STOP);
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.commandAction(ID_RUN_RUN)->isEnabled(); }, 180000));
        const qint64 took = sinceStop.elapsed();
        std::printf("[timing] Stop in the window, %s: ended %lld ms after Stop\n", kind.name,
                    static_cast<long long>(took));
        EXPECT_FALSE(entry->document->HasRun());
        EXPECT_EQ(GetExitCode(), UMX_EXIT_STOPPED) << entry->document->GetStatusText();
        EXPECT_FALSE(entry->document->GetComputation()->IsError()) << entry->document->GetStatusText();
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(folder + QStringLiteral("/sm.s"))));
        ExpectWholeOrAbsent(sin);
        ExpectWholeOrAbsent(cos);
        if (QFileInfo::exists(signal)) {
            const SignalRows rows = ReadSignalRows(signal);
            EXPECT_TRUE(rows.whole) << rows.problem;
            EXPECT_EQ(rows.rows, 0) << "rows written before the grid was set up";
        }

        if (kind.loop == SetUpLoop::AfterOpening) {
            // No copy of a read cut short; Run Step reads the task as it
            // now is and calculates the window's step.
            EXPECT_TRUE(
                QDir(m_dir.filePath(folder)).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
            Write(folder + QStringLiteral("/task.tpl"), small.toStdString());
            window.dispatchCommand(ID_RUN_STARTSTEP);
            ASSERT_TRUE(QTest::qWaitFor([entry] { return !entry->document->HasRun(); }, 180000));
            EXPECT_TRUE(entry->document->GetStepCompleted()) << entry->document->GetStatusText();
            EXPECT_FALSE(entry->document->GetComputation()->IsError()) << entry->document->GetStatusText();
            const SignalRows rows = ReadSignalRows(signal);
            EXPECT_TRUE(rows.whole) << rows.problem;
            EXPECT_GT(rows.rows, 0);
        } else {
            // The window holds the step that stopped: Run Step sets it up
            // again from its start, into the same loop, without an error.
            const int serial = entry->document->GetRunSerial();
            runIntoTheLoop(ID_RUN_STARTSTEP);
            EXPECT_EQ(entry->document->GetRunSerial(), serial + 1) << entry->document->GetStatusText();
            EXPECT_TRUE(QTest::qWaitFor([&] { return landed() || !entry->document->HasRun(); }, 180000));
            EXPECT_TRUE(entry->document->HasRun()) << entry->document->GetStatusText();
            EXPECT_FALSE(entry->document->GetComputation()->IsError()) << entry->document->GetStatusText();
            window.dispatchCommand(ID_RUN_STOP);
            ASSERT_TRUE(QTest::qWaitFor([entry] { return !entry->document->HasRun(); }, 180000));
            EXPECT_FALSE(entry->document->GetComputation()->IsError()) << entry->document->GetStatusText();
        }
        // A row's large files go before the next one's.
        QDir(m_dir.filePath(folder)).removeRecursively();
    }
#endif
}
