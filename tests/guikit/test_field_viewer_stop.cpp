// umxflux with a field frame open, stopped by each stop signal as a session
// ends or `timeout` ends it: the program closes as quitting closes it and
// exits with 0; on a screen its layout is stored for the next start, and a
// box open at the signal is closed with it; offscreen nothing is stored.
#include "displays.h"
#include "fluxtesthelpers.h"
#include "programhome.h"
#include "xtestinput.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <string>

namespace {

const struct
{
    int number;
    const char *name;
} kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

const char *const kLayoutKeys[] = {"UMX_GraphicsOutputFieldFile/INIWND", "UMX_GraphicsOutputFieldFile/WindowState"};

class FieldViewerSession
{
public:
    FieldViewerSession()
    {
        QFile frame(m_home.filePath(QStringLiteral("field.ex")));
        if (frame.open(QIODevice::WriteOnly))
            frame.write(fluxtest::Bytes(fluxtest::FrameText(fluxtest::FrameSpec{})));
    }

    bool start(QProcess &process) const
    {
        process.setProcessEnvironment(m_home.environment());
        process.setWorkingDirectory(m_home.path());
        process.start(QStringLiteral(UMXFLUX_PATH), {QStringLiteral("field.ex")});
        return process.waitForStarted(10000);
    }

    // What the program stored under a key of its settings.
    bool stored(const char *key) const
    {
        const QSettings settings(m_home.filePath(QStringLiteral(".config/UMX Suite/UmxFlux.conf")),
                                 QSettings::IniFormat);
        return settings.contains(QString::fromLatin1(key));
    }

private:
    ProgramHome m_home{"en"};
};

// The signal goes; the program must end by itself.
void StopAndExpectAQuit(QProcess &process, int signal)
{
    ::kill(static_cast<pid_t>(process.processId()), signal);
    const bool ended = process.waitForFinished(30000);
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "it waits still";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal";
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(FieldViewerStop, EachSignalEndsAnOffscreenSessionWithZeroAndStoresNoLayout)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        GTEST_SKIP() << "the offscreen session";
    for (const auto &signal : kSignals) {
        SCOPED_TRACE(signal.name);
        const FieldViewerSession session;
        QProcess process;
        ASSERT_TRUE(session.start(process));
        // The frame is read and drawn while the program waits in its loop.
        QThread::msleep(1500);
        ASSERT_EQ(process.state(), QProcess::Running);
        StopAndExpectAQuit(process, signal.number);
        for (const char *key : kLayoutKeys)
            EXPECT_FALSE(session.stored(key)) << key;
    }
}

TEST(FieldViewerStopOnScreen, EachSignalClosesTheOpenBoxAndStoresTheLayout)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xwininfo (x11-utils) is not installed";
    xtestinput::Display display;
    if (!display.usable())
        GTEST_SKIP() << "no XTEST on the display (libxtst6)";
    for (const auto &signal : kSignals) {
        SCOPED_TRACE(signal.name);
        const FieldViewerSession session;
        QProcess process;
        ASSERT_TRUE(session.start(process));
        QElapsedTimer clock;
        clock.start();
        while (testdisplays::displayWindows().isEmpty() && process.state() == QProcess::Running
               && clock.elapsed() < 60000)
            QThread::msleep(50);
        const qsizetype windows = testdisplays::displayWindows().size();
        ASSERT_GE(windows, 1) << "no window came up";
        // A click on the bare menu bar gives the window the focus where no
        // window manager does; Ctrl+O then opens the open box. A window just
        // shown may not take them yet.
        clock.restart();
        while (testdisplays::displayWindows().size() <= windows && process.state() == QProcess::Running
               && clock.elapsed() < 30000) {
            display.movePointer(1000, 10);
            display.click();
            display.type('o', {xtestinput::Display::ControlL});
            QThread::msleep(500);
        }
        ASSERT_GT(testdisplays::displayWindows().size(), windows) << "no box came up";
        StopAndExpectAQuit(process, signal.number);
        for (const char *key : kLayoutKeys)
            EXPECT_TRUE(session.stored(key)) << key;
    }
}

}  // namespace
