// The window programs of the suite started as a user starts them: on a
// machine without a usable display, and with a first box that a stop signal
// reaches before the main loop runs.
#include "displays.h"
#include "programhome.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <string>

namespace {

struct Program
{
    const char *path;
    // The title of its main window, which its first box shares (viewers).
    const char *title;
};

const Program kPrograms[] = {
    {UMXDRAFT_PATH, nullptr},
    {UMXSIG_PATH, "Ulmix Qz Output Signal Viewer"},
    {UMXSMAT_PATH, "Ulmix S-matrix Output Characteristics Viewer"},
    {UMX_PAT_PATH, "Ulmix Directional Pattern Viewer"},
    {UMXFLUX_PATH, nullptr},
};

TEST(ProgramsWithoutDisplay, EachSaysInOneLineWhatItNeedsAndEndsWithOne)
{
    const QString nowhere = testdisplays::unusedXDisplay();
    const struct
    {
        const char *name;
        QString display;  // empty: unset
        std::string english;
        std::string russian;
    } displays[] = {
        {"no display set", QString(), "No display: DISPLAY and WAYLAND_DISPLAY are unset",
         "Нет экрана: DISPLAY и WAYLAND_DISPLAY не заданы"},
        {"a display no server answers on", nowhere,
         "No display: DISPLAY=" + nowhere.toStdString() + " cannot be opened",
         "Нет экрана: DISPLAY=" + nowhere.toStdString() + " не открывается"},
    };
    for (const char *language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const ProgramHome home(language);
        for (const auto &display : displays) {
            SCOPED_TRACE(display.name);
            for (const Program &program : kPrograms) {
                const std::string name = QFileInfo(QString::fromLocal8Bit(program.path)).fileName().toStdString();
                SCOPED_TRACE(name);
                QProcessEnvironment env = home.environment();
                env.remove(QStringLiteral("QT_QPA_PLATFORM"));
                env.remove(QStringLiteral("WAYLAND_DISPLAY"));
                if (display.display.isEmpty())
                    env.remove(QStringLiteral("DISPLAY"));
                else
                    env.insert(QStringLiteral("DISPLAY"), display.display);
                QProcess process;
                process.setProcessEnvironment(env);
                process.setWorkingDirectory(home.path());
                process.start(QString::fromLocal8Bit(program.path), {});
                ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not end";
                const std::string errors = process.readAllStandardError().toStdString();
                EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << errors;
                EXPECT_EQ(process.exitCode(), 1) << errors;
                EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
                EXPECT_EQ(errors.rfind(name + ": ", 0), 0u) << errors;
                EXPECT_NE(errors.find(std::string(language) == "en" ? display.english : display.russian),
                          std::string::npos)
                    << errors;
                ASSERT_FALSE(errors.empty());
                EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line: " << errors;
            }
        }
    }
}

// A viewer given a FIFO says so in a box before its main loop runs; a stop
// signal then closes the box and quits, as it does during the main loop.
TEST(FirstBoxOnScreen, AStopSignalWhileAViewersBoxShowsQuitsWithZero)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xwininfo (x11-utils) is not installed";
    const ProgramHome home("en");
    const std::string fifo = QDir(home.path()).filePath(QStringLiteral("pipe.t")).toStdString();
    ASSERT_TRUE(specialfiles::make(specialfiles::Kind::Fifo, fifo));
    for (const Program &program : kPrograms) {
        if (!program.title)
            continue;
        SCOPED_TRACE(program.path);
        const QString title = QString::fromLatin1(program.title);
        QProcess process;
        process.setProcessEnvironment(home.environment());
        process.setWorkingDirectory(home.path());
        process.start(QString::fromLocal8Bit(program.path), {QString::fromStdString(fifo)});
        ASSERT_TRUE(process.waitForStarted(10000));
        // The main window and its box carry the same title. Without an event
        // loop only a wait notices that the viewer has ended.
        QElapsedTimer clock;
        clock.start();
        while (testdisplays::windowsNamed(title) < 2 && !process.waitForFinished(50)
               && clock.elapsed() < 60000) {
        }
        ASSERT_EQ(process.state(), QProcess::Running)
            << "the viewer ended before its box: " << process.readAllStandardError().toStdString();
        ASSERT_GE(testdisplays::windowsNamed(title), 2) << "no box came up";
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished(10000);
        }
        ASSERT_TRUE(ended) << "the box still waits for a person";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
}

}  // namespace
