// umxdraft itself, started the way a kernel starts it: through its UmxDraft
// link, in its own folder, on a display of its own (Xvfb). What it opened is
// read from the windows it puts on the display.
#include "designerwindowfixture.h"
#include "displays.h"
#include "extremesamples.h"
#include "extremetasks.h"
#include "projectexport.h"
#include "xtestinput.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <csignal>

namespace {

using testdisplays::TopWindow;
using testdisplays::displayWindows;

const QStringList kReports = {"File read", "File read incompletely", "The task has errors",
                              "Could not read the file"};

class ProgramOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            GTEST_SKIP() << "xwininfo (x11-utils) is not installed";
        const tpl::samples::Sample *sample = sampleWithCompanions();
        ASSERT_NE(sample, nullptr);
        const tpl::samples::Build build = tpl::samples::build(*sample, {});
        ASSERT_TRUE(tpl::exportProject(folder.path(), build.project, build.companions).ok);
        task = QDir(folder.path()).filePath(build.project.name + QStringLiteral(".tpl"));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    // Starts the program through the link in its folder, in a private home
    // with English chosen, and waits for the first of its windows named one
    // of the titles to appear (or, with `stubWillDo`, for the early stand-in
    // of the main window too).
    QList<TopWindow> start(const QStringList &arguments, const QStringList &titles, bool stubWillDo = false)
    {
        QDir(home.path()).mkpath(QStringLiteral(".config/UMX_Suite_Qt"));
        QFile common(home.filePath(QStringLiteral(".config/UMX_Suite_Qt/Common.ini")));
        if (common.open(QIODevice::WriteOnly))
            common.write("[UI]\nLanguage=en\n");
        common.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("UXDR_USER_SAMPLES"), home.filePath(QStringLiteral("samples")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QFileInfo(QStringLiteral(UMXDRAFT_LINK)).absolutePath());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(UMXDRAFT_LINK), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        QList<TopWindow> shown;
        const bool appeared = QTest::qWaitFor(
            [&] {
                shown = displayWindows();
                for (const TopWindow &window : shown)
                    if (titles.contains(window.name) && (stubWillDo || !isOwnerStub(window)))
                        return true;
                return program.state() == QProcess::NotRunning;
            },
            60000);
        EXPECT_TRUE(appeared) << "no window of the program came up";
        return shown;
    }

    // Ends the program and waits until its windows have left the display.
    void stop()
    {
        program.kill();
        program.waitForFinished(10000);
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                for (const TopWindow &window : displayWindows())
                    if (window.name == QLatin1String("UMX Draft") || kReports.contains(window.name))
                        return false;
                return true;
            },
            30000));
    }

    // The main window's early stand-in that owns a report before the
    // window is shown.
    static bool isOwnerStub(const TopWindow &window)
    {
        return window.name == QLatin1String("UMX Draft") && window.width < 200;
    }

    static bool has(const QList<TopWindow> &windows, const QString &name)
    {
        for (const TopWindow &window : windows)
            if (window.name == name)
                return true;
        return false;
    }

    QTemporaryDir home;
    QTemporaryDir folder;
    QString task;
    QProcess program;
};

// The main window is shown after the command-line task is opened, so a
// report of the task file comes before it or never. (A report's owner gets
// a window of the display early, still small, so the report is waited for
// by its own title, and that stand-in is not taken for the main window.)
TEST_F(ProgramOnScreen, ASwitchFirstOpensNothingAndATaskFirstIsOpened)
{
    {
        SCOPED_TRACE("-x task.tpl");
        const QList<TopWindow> shown = start({"-x", task}, QStringList(kReports) << "UMX Draft");
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended";
        for (const QString &report : kReports) {
            EXPECT_FALSE(has(shown, report)) << report.toStdString();
        }
        ASSERT_TRUE(has(shown, QStringLiteral("UMX Draft")));
        for (const TopWindow &window : shown) {
            if (window.name == QLatin1String("UMX Draft") && !isOwnerStub(window)) {
                EXPECT_GE(window.width, 1280);
            }
        }
        stop();
    }
    {
        SCOPED_TRACE("task.tpl -x");
        const QList<TopWindow> shown = start({task, "-x"}, kReports);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended";
        EXPECT_TRUE(has(shown, QStringLiteral("File read")));
        for (const QString &report : kReports) {
            if (report != QLatin1String("File read")) {
                EXPECT_FALSE(has(shown, report)) << report.toStdString();
            }
        }
        stop();
    }
}

// A stop signal while the first report waits for a person (before the main
// loop runs) ends the program as one during the main loop does: the report
// closes, the program cleans up and quits with status 0. One signal only: a
// second one would end it without clean-up.
TEST_F(ProgramOnScreen, AStopSignalWhileTheFirstReportShowsQuitsTheProgram)
{
    const QString notATask = QDir(folder.path()).filePath(QStringLiteral("notes.tpl"));
    QFile notes(notATask);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Shopping list: bread, milk\n");
    notes.close();
    const struct
    {
        const char *name;
        QString file;
    } cases[] = {{"a file that is not a task", notATask}, {"the report of a task read", task}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start({c.file}, kReports);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before its report";
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000)) << "the report still waits for a person";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

// Tasks at the far end of what the kernel takes, each refused at once: the
// absorber strip at DELTA 1e-9 and 1e-30 mm, with its domain's maximum at
// 3.4e38, 1e40 or 1e-300 mm, ten ports with aperture ends half-way between
// the lines of a grid two billion steps tall, rotation sweeps whose every
// step the kernel's reader refuses (a quadrilateral through 72 angles, the
// airfoil sample through its 37). The Check of the opened file takes no
// longer than the kernel's answer, its report comes up, and a stop signal
// then, or as soon as the program has put anything on the display, ends the
// program cleanly. (A Check that walked the grid step by step, or read the
// task again for each refused step, kept such a program for minutes, deaf
// to the signal.)
TEST_F(ProgramOnScreen, AnExtremeTaskIsReportedAndAStopSignalEndsTheProgram)
{
    // Far above a clean end's time even under memcheck, far below what the
    // stuck Check took.
    constexpr int kStopLimitMs = 15000;
    const struct
    {
        const char *file;
        tpl::Project project;
    } tasks[] = {
        {"strip9", extremetasks::absorberStrip(1e-9)},
        {"strip30", extremetasks::absorberStrip(1e-30)},
        {"ymax38", extremetasks::stripReaching(false, 3.4e38)},
        {"ymax40", extremetasks::stripReaching(false, 1e40)},
        {"ymaxtiny", extremetasks::stripReaching(false, 1e-300)},
        {"xmax38", extremetasks::stripReaching(true, 3.4e38)},
        {"halfway", extremetasks::tenHalfWayPorts()},
        {"pivot40", extremetasks::turnedAround(1e40, 72)},
        {"airfoil40", extremesamples::turnedAirfoil(1e40)},
    };
    for (const auto &task : tasks) {
        const QString file = QDir(folder.path()).filePath(QString::fromLatin1(task.file) + QStringLiteral(".tpl"));
        tpl::Project project = task.project;
        project.name = QFileInfo(file).completeBaseName();
        ASSERT_TRUE(tpl::exportProject(folder.path(), project, {}).ok);
        for (const bool early : {false, true}) {
            SCOPED_TRACE(testing::Message() << task.file << (early ? ", signal at the first window"
                                                                   : ", signal on the report"));
            const QList<TopWindow> shown =
                start({file}, early ? QStringList(kReports) << QStringLiteral("UMX Draft") : kReports, early);
            ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before any window";
            if (!early) {
                EXPECT_TRUE(has(shown, QStringLiteral("The task has errors")));
            }
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
            ASSERT_TRUE(program.waitForFinished(kStopLimitMs)) << "the stop signal went unanswered";
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0);
        }
    }
}

// A task whose Check takes seconds (an eps formula over 10^8 nodes that no
// range of x and y shows finite, so every node is evaluated): the main
// window comes up while it checks, and a stop signal then ends the program
// cleanly before the Check has spoken: its report never comes. (A Check on
// the window's thread kept the program deaf to the signal until it had
// walked every node.)
TEST_F(ProgramOnScreen, AStopSignalDuringALongCheckEndsTheProgramBeforeItsReport)
{
    constexpr int kStopLimitMs = 15000;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("formula.tpl"));
    tpl::Project project = extremetasks::formulaOverBlock();
    project.name = QStringLiteral("formula");
    project.shapes[0].epsFormula = QStringLiteral("1+sqrt(x*x-x*x)+sin(x/50)*cos(y/70)");
    ASSERT_TRUE(tpl::exportProject(folder.path(), project, {}).ok);
    start({file}, {QStringLiteral("UMX Draft")});
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before its window";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    bool reported = false;
    const bool ended = QTest::qWaitFor(
        [&] {
            for (const TopWindow &window : displayWindows())
                reported = reported || kReports.contains(window.name);
            return program.state() == QProcess::NotRunning;
        },
        kStopLimitMs);
    ASSERT_TRUE(ended) << "the stop signal went unanswered";
    EXPECT_FALSE(reported) << "the Check had spoken before the signal was answered";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Where the accent-coloured "Create task file" stands inside `window` on
// the screen: the rows where the colour runs wider than any other button of
// that colour (Next, the only other one, is far narrower); empty while none
// is on show.
QPoint createTaskFileButton(const TopWindow &window)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRgb accent = qRgb(0x34, 0xe3, 0xc4);
    QRect found;
    for (int y = std::max(0, window.y); y < std::min(shot.height(), window.y + window.height); ++y) {
        int from = -1;
        int count = 0;
        for (int x = std::max(0, window.x); x < std::min(shot.width(), window.x + window.width); ++x)
            if ((shot.pixel(x, y) & 0xffffff) == (accent & 0xffffff)) {
                from = from < 0 ? x : from;
                ++count;
            }
        if (count >= 300)
            found |= QRect(from, y, count, 1);
    }
    return found.isEmpty() ? QPoint() : found.center();
}

// "Create task file" pressed by a hand while the Check of a heavy task runs
// waits behind its wait window; a stop signal then ends the program as
// quitting does, cleanly and before anything is asked or written. (A wait
// inside the button's handler lived on under the quitting loop.)
TEST_F(ProgramOnScreen, AStopSignalWhileCreateTaskFileWaitsEndsTheProgramWritingNothing)
{
    constexpr int kStopLimitMs = 15000;
    xtestinput::Display hands;
    if (!hands.usable())
        GTEST_SKIP() << "no XTEST on the display";
    const QString file = QDir(folder.path()).filePath(QStringLiteral("formula.tpl"));
    tpl::Project project = extremetasks::formulaOverBlock();
    project.name = QStringLiteral("formula");
    project.shapes[0].epsFormula = QStringLiteral("1+sqrt(x*x-x*x)+sin(x/50)*cos(y/70)");
    // 4*10^8 nodes: the Check outlasts the hand by far.
    project.delta = 0.05;
    ASSERT_TRUE(tpl::exportProject(folder.path(), project, {}).ok);
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    TopWindow main;
    for (const TopWindow &window : start({file}, {QStringLiteral("UMX Draft")}))
        if (window.name == QLatin1String("UMX Draft") && !isOwnerStub(window))
            main = window;
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before its window";
    ASSERT_GE(main.width, 1280);

    // A click into the section list on the left, End: the Check section.
    // A window just mapped may miss the first click; a second one is
    // harmless.
    QPoint button;
    for (int attempt = 0; attempt < 10; ++attempt) {
        hands.movePointer(main.x + 100, main.y + 150);
        hands.click();
        hands.type(0xff57 /* End */);
        if (QTest::qWaitFor([&] { return !(button = createTaskFileButton(main)).isNull(); }, 2000))
            break;
    }
    ASSERT_FALSE(button.isNull()) << "the Check section never showed its button";
    hands.movePointer(button.x(), button.y());
    hands.click();
    ASSERT_TRUE(QTest::qWaitFor([] { return testdisplays::windowsNamed(QStringLiteral("Create task file")) > 0; },
                                20000))
        << "no wait for the Check came up";

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    bool asked = false;
    const bool ended = QTest::qWaitFor(
        [&] {
            asked = asked || testdisplays::windowsNamed(QStringLiteral("Where to put the task")) > 0;
            return program.state() == QProcess::NotRunning;
        },
        kStopLimitMs);
    ASSERT_TRUE(ended) << "the stop signal went unanswered";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(asked) << "the flow went on after the signal";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
}

} // namespace
