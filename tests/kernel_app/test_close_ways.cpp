// Every way out of the kernel window while two tasks calculate, at every
// moment of their steps, in the build this test is linked with, each from the
// main loop as the program runs it: the task windows' own close, File > Exit,
// the application's quit, the kernel's close at the end of an unattended run,
// closes that come again while the first one asks and waits, the window
// manager's close where one runs, and SIGTERM, SIGHUP and SIGINT (also while
// the question is up), which reach a process of their own that ends as the
// program does, without flushing anything at its exit. Each run is held at
// its moment (its signal file just opened, its first rows written, its
// S-matrix about to be written) until the close stops it, or is stopped
// while it fills the grid of a large task, which it must leave long before
// the fill would have ended; or the program itself, in a process of its own,
// is closed while it reads the task named on its command line, before its
// main loop runs, and must end. After each: one
// question per running task, the window gone, no run's thread left, every
// signal file whole from its header to its last row, a held S-matrix file
// whole, and the exit code of a stopped run of all steps.
#include "afxcommandids.h"
#include "documentwindowwalk.h"
#include "guidetask.h"
#include "kernelmain.h"
#include "kerneltext.h"
#include "kernelwindowapp.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "modalanswers.h"
#include "modalwatch.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "processsignals.h"
#include "quitonsignals.h"
#include "runmomenthold.h"
#include "setupprobes.h"
#include "signalrows.h"
#include "umxi18n.h"
#include "umxliberror.h"
#include "umxrunoptions.h"
#include "umxsmatrixfile.h"
#include "umxstatushost.h"
#include "umxstatustext.h"
#include "windowmanagerclose.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <condition_variable>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum class Moment
{
    Idle,
    SetUp,
    Calculating,
    WritingSMatrix,
    LargeSetUp,
    // The task named on the command line is still read as the program's
    // window opens it, before the program's main loop runs.
    ReadingTheFirstTask,
};

const char *MomentName(Moment moment)
{
    switch (moment) {
    case Moment::Idle: return "idle";
    case Moment::SetUp: return "setting up";
    case Moment::Calculating: return "calculating";
    case Moment::WritingSMatrix: return "writing the S-matrix";
    case Moment::LargeSetUp: return "in the set-up of a large grid";
    case Moment::ReadingTheFirstTask: return "while the program reads the task named on its command line";
    }
    return "";
}

enum class Way
{
    TaskWindows,
    FileExit,
    Quit,
    KernelClose,
    ClosesAgain,
    WindowManager,
};

const char *WayName(Way way)
{
    switch (way) {
    case Way::TaskWindows: return "each task window's close, then File > Exit";
    case Way::FileExit: return "File > Exit";
    case Way::Quit: return "the application's quit (its last window closed)";
    case Way::KernelClose: return "the kernel's close";
    case Way::ClosesAgain: return "closes again while the first one asks and waits";
    case Way::WindowManager: return "the window manager's close";
    }
    return "";
}

const QString kQuestion = QStringLiteral("Computation in progress. Stop and close?");

// Counts the close events that reach a window.
class CloseEvents : public QObject
{
public:
    explicit CloseEvents(QWidget *window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return false;
    }
};
// Takes one way out of the window from its event loop. A window manager
// busy with the window's start may drop the first request, as it may a
// click: asked again until the window has had its close event, which the
// program then follows to its end.
class WayOut
{
public:
    WayOut(Way way, MainWindow *target) : m_way(way), m_target(target), m_closes(target)
    {
        QObject::connect(&m_again, &QTimer::timeout, target, [target] { target->close(); });
        QObject::connect(&m_askAgain, &QTimer::timeout, target, [this] {
            if (m_closes.count == 0)
                windowmanagerclose::Display().close(static_cast<uint32_t>(m_target->winId()));
        });
    }
    ~WayOut() { stop(); }
    WayOut(const WayOut &) = delete;
    WayOut &operator=(const WayOut &) = delete;

    void take()
    {
        switch (m_way) {
        case Way::TaskWindows: {
            const QList<DocumentEntry *> entries = m_target->documentWindowsAs<DocumentEntry>();
            for (DocumentEntry *entry : entries)
                entry->subWindow->close();
            EXPECT_TRUE(m_target->documentWindows().isEmpty()) << "a task window stayed open";
            for (DocumentEntry *entry : entries)
                EXPECT_FALSE(entry->document->IsCalculating()) << "a closed task still calculates";
            m_target->commandAction(ID_APP_EXIT)->trigger();
            break;
        }
        case Way::FileExit:
            m_target->commandAction(ID_APP_EXIT)->trigger();
            break;
        case Way::Quit:
            QApplication::closeAllWindows();
            break;
        case Way::KernelClose:
            requestCloseFromKernel();
            break;
        case Way::ClosesAgain:
            m_again.start(5);
            m_target->commandAction(ID_APP_EXIT)->trigger();
            break;
        case Way::WindowManager:
            windowmanagerclose::Display().close(static_cast<uint32_t>(m_target->winId()));
            m_askAgain.start(2000);
            break;
        }
    }
    void stop()
    {
        m_again.stop();
        m_askAgain.stop();
    }

private:
    Way m_way;
    MainWindow *m_target;
    CloseEvents m_closes;
    QTimer m_again;
    QTimer m_askAgain;
};

// The environment of a row that this program runs again in a process of its
// own: the one test the row names runs there whatever share of the tests
// this process runs (a sharded run under memcheck).
QProcessEnvironment RowEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    return env;
}

// The row a process of its own runs: "signal question moment folder".
const char kRowVariable[] = "UMX_CLOSE_WAYS_ROW";
// The row of the close-ways table at the program's first read, which a
// process of its own runs as the kernel's main: the way's number.
const char kFirstReadVariable[] = "UMX_CLOSE_WAYS_FIRST_READ";

UmxRunMoment RunMomentOf(Moment moment)
{
    return moment == Moment::SetUp         ? UmxRunMoment::SetUp
           : moment == Moment::Calculating ? UmxRunMoment::Calculating
                                           : UmxRunMoment::WritingSMatrix;
}

// The nodes the permittivity fills of the runs count in their data panes
// ("n:..."), read on the texts' way to the window: how far a set-up got.
class FillCount
{
public:
    static void start()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_counts.clear();
        SetStatusPaneHook(&FillCount::post);
    }
    static void stop() { SetStatusPaneHook(&FillCount::forward); }
    // Runs whose fill has counted nodes.
    static int filling()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        return static_cast<int>(s_counts.size());
    }
    // The most nodes any fill counted.
    static double most()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        double most = 0;
        for (const auto &count : s_counts)
            most = std::max(most, count.second);
        return most;
    }

private:
    static void forward(int pane, const char *text) { umxStatusHost()->setStatusText(pane, text); }
    static void post(int pane, const char *text)
    {
        double count = 0;
        if (pane == 1 && std::sscanf(text, "n:%lf", &count) == 1 && count > 0) {
            std::lock_guard<std::mutex> lock(s_lock);
            double &most = s_counts[std::this_thread::get_id()];
            most = std::max(most, count);
        }
        forward(pane, text);
    }
    static std::mutex s_lock;
    static std::map<std::thread::id, double> s_counts;
};
std::mutex FillCount::s_lock;
std::map<std::thread::id, double> FillCount::s_counts;

// Two tasks in folders of their own under `folder`, each writing guide.t and
// sm.s there. A step that ends soon reaches its S-matrix; the others
// calculate for as long as they are held, or set up their large grid.
QStringList WriteTasks(const QString &folder, Moment moment)
{
    const double time = moment == Moment::WritingSMatrix ? 0.1 : 1e6;
    QStringList tasks;
    for (const char *name : {"a", "b"}) {
        const QString dir = folder + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(QDir().mkpath(dir));
        // Named apart, so that each question names its own task.
        QFile file(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".tpl"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(moment == Moment::LargeSetUp ? LargeGridTask() : GuideTask({20}, time)));
        tasks << file.fileName();
    }
    return tasks;
}

// The window with both tasks open and, but at the idle moment, both runs
// started by Run and held at their moment; `exposed`: on the screen and in
// the window manager's hands.
std::unique_ptr<MainWindow> StartRuns(const QStringList &tasks, Moment moment, bool exposed)
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (exposed) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const auto id = static_cast<uint32_t>(window->winId());
        EXPECT_TRUE(QTest::qWaitFor([id] { return windowmanagerclose::Display().manages(id); }, 30000))
            << "the window manager did not take the window over";
    }
    for (const QString &task : tasks)
        window->openDocument(task);
    const QList<DocumentEntry *> entries = window->documentWindowsAs<DocumentEntry>();
    EXPECT_EQ(entries.size(), 2);
    if (moment == Moment::Idle)
        return window;
    if (moment == Moment::LargeSetUp)
        FillCount::start();
    else
        MomentHold::instance().hold(RunMomentOf(moment));
    for (DocumentEntry *entry : entries) {
        window->findChild<QMdiArea *>()->setActiveSubWindow(entry->subWindow);
        QCoreApplication::processEvents();
        window->dispatchCommand(ID_RUN_RUN);
        // A run is a run from the moment it is asked for.
        EXPECT_TRUE(window->commandAction(ID_RUN_STOP)->isEnabled()) << "Stop is not offered at once";
        EXPECT_FALSE(window->commandAction(ID_RUN_RUN)->isEnabled()) << "Run is offered again";
    }
    if (moment == Moment::LargeSetUp) {
        const bool filling = QTest::qWaitFor([] { return FillCount::filling() == 2; }, 120000);
        EXPECT_TRUE(filling) << "the runs did not reach the fill of their grid";
        if (!filling)
            for (DocumentEntry *entry : entries)
                ADD_FAILURE() << entry->document->GetStatusText() << " | "
                              << translateKernelText(entry->statusTexts.value(0)).toStdString();
    }
    else
        EXPECT_TRUE(QTest::qWaitFor([] { return MomentHold::instance().arrived() == 2; }, 60000))
            << "the runs did not reach their moment";
    return window;
}

// The files the held runs leave: each signal file whole, its rows as far as
// the moment lets them come, the S-matrix written only by a step that
// reached it.
void ExpectWholeFiles(const QStringList &tasks, Moment moment)
{
    for (const QString &task : tasks) {
        const QString folder = QFileInfo(task).absolutePath();
        const QString signal = folder + QStringLiteral("/guide.t");
        const QString matrix = folder + QStringLiteral("/sm.s");
        SCOPED_TRACE(folder.toStdString());
        if (moment == Moment::Idle) {
            EXPECT_FALSE(QFileInfo::exists(signal));
            continue;
        }
        const SignalRows rows = ReadSignalRows(signal);
        EXPECT_TRUE(rows.whole) << rows.problem;
        if (moment == Moment::SetUp || moment == Moment::LargeSetUp)
            EXPECT_EQ(rows.rows, 0) << "rows written before the grid was set up";
        else
            EXPECT_GT(rows.rows, 0);
        if (moment == Moment::WritingSMatrix) {
            ASSERT_TRUE(QFileInfo::exists(matrix)) << "the step's S-matrix was not written";
            SmtFileData data;
            ReadSMatrixFile(matrix.toLocal8Bit().constData(), data);
            EXPECT_TRUE(data.bComplete);
            EXPECT_EQ(data.FrequencyCount(), 1);
        } else {
            EXPECT_FALSE(QFileInfo::exists(matrix)) << "an S-matrix of a stopped step";
        }
    }
}

// The stop ended the fill long before its grid was filled: not waited out.
void ExpectSetUpCutShort(double filled)
{
    FillCount::stop();
    EXPECT_GT(filled, 0) << "no fill was seen";
    EXPECT_LT(filled, kLargeGridNodes / 2) << "the set-up went on after the stop";
}

// The questions asked: one per task whose run goes, each titled for its task.
void ExpectQuestions(const QList<ModalAnswers::Box> &boxes, int expected)
{
    EXPECT_EQ(boxes.size(), expected);
    QStringList titles;
    for (const ModalAnswers::Box &box : boxes) {
        EXPECT_EQ(box.text, kQuestion);
        titles << box.title;
    }
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), boxes.size()) << "a task was asked twice: " << titles.join(", ").toStdString();
}

class KernelCloseWays : public KernelWindowTasks
{
protected:
    // The large set-up's fill on two threads a run: the row still has the
    // fill's workers to stop, and the suite's other timed walks, run beside
    // it, keep their cores.
    static void SetUpTestSuite()
    {
        StartThemed("umxkclosetest");
        qputenv("UMX_EPS_THREADS", "2");
    }
    static void TearDownTestSuite() { qunsetenv("UMX_EPS_THREADS"); }
    void TearDown() override
    {
        MomentHold::instance().release();
        FillCount::stop();
        KernelWindowTasks::TearDown();
    }

    // One way out at one moment, from the main loop; a row of the table.
    void CloseAt(Way way, Moment moment, int row)
    {
        SCOPED_TRACE(std::string(WayName(way)) + ", " + MomentName(moment));
        if (moment == Moment::ReadingTheFirstTask) {
            CloseInTheFirstRead(way, row);
            return;
        }
        ResetRunOptions();
        const QStringList tasks = WriteTasks(m_dir.filePath(QStringLiteral("row%1").arg(row)), moment);
        const std::unique_ptr<MainWindow> window = StartRuns(tasks, moment, way == Way::WindowManager);
        const QList<DocumentEntry *> entries = window->documentWindowsAs<DocumentEntry>();
        const bool running = moment != Moment::Idle;

        ModalAnswers answers;
        QList<ModalAnswers::Box> boxes;
        MainWindow *target = window.get();
        WayOut out(way, target);
        // The loop ends as the program's does, when its last window closes.
        QTimer::singleShot(0, target, [&out] { out.take(); });
        QTimer::singleShot(120000, target, [] {
            ADD_FAILURE() << "the window did not close";
            QCoreApplication::exit(1);
        });
        ExecUnlessQuit();
        out.stop();
        EXPECT_FALSE(window->isVisible()) << "the window stayed";
        window->stopEveryRun();
        MomentHold::instance().release();
        boxes = answers.boxes();

        ExpectQuestions(boxes, running ? 2 : 0);
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(", ").toStdString();
        for (DocumentEntry *entry : entries) {
            const CPlavo_HDoc *document = entry->document;
            EXPECT_FALSE(document->HasRun()) << document->GetWindowName() << " still calculates after the close";
        }
        EXPECT_EQ(GetExitCode(), running ? UMX_EXIT_STOPPED : UMX_EXIT_CALCULATED);
        ExpectWholeFiles(tasks, moment);
        if (moment == Moment::LargeSetUp)
            ExpectSetUpCutShort(FillCount::most());
    }

    // The way out while the program reads the task named on its command
    // line, before its main loop runs: in a process of its own that runs the
    // kernel's main as the program does. One question, for the task being
    // read; the program ends with the code of one whose run never began,
    // soon, with no copy of the task left, and no preprocessing goes on to
    // its end after the close.
    void CloseInTheFirstRead(Way way, int row)
    {
        const QString folder = m_dir.filePath(QStringLiteral("row%1").arg(row));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/.config/UMX_Suite_Qt")));
        {
            QFile language(folder + QStringLiteral("/.config/UMX_Suite_Qt/Common.ini"));
            ASSERT_TRUE(language.open(QIODevice::WriteOnly));
            language.write("[UI]\nLanguage=en\n");
            QFile task(folder + QStringLiteral("/pp.tpl"));
            ASSERT_TRUE(task.open(QIODevice::WriteOnly));
            task.write(QByteArray::fromStdString(ChainedDefinesTask(40000, 0.1)));
        }
        QProcess program;
        QProcessEnvironment env = RowEnvironment();
        env.insert(kFirstReadVariable, QString::number(static_cast<int>(way)));
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/.config"));
        // The window manager's close needs this test's display.
        if (way != Way::WindowManager)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=KernelCloseWaysAtStart.*")});
        ASSERT_TRUE(program.waitForStarted(60000));
        const QStringList copies{QStringLiteral("*~$Prepr$~*")};
        // The copy is made when the preprocessing has gone to its end.
        bool copyMade = false;
        QDeadlineTimer deadline(60000);
        while (!program.waitForFinished(5) && !deadline.hasExpired())
            copyMade = copyMade || !QDir(folder).entryList(copies, QDir::Files).isEmpty();
        std::string out = program.readAllStandardOutput().toStdString();
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
            FAIL() << "the program stayed after its window had closed\n" << out;
        }
        out += program.readAllStandardOutput().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << out;
        EXPECT_EQ(program.exitCode(), UMX_EXIT_CALCULATED) << out << program.readAllStandardError().toStdString();
        EXPECT_NE(out.find("[reading]"), std::string::npos) << "the program never read its task\n" << out;
        EXPECT_EQ(out.find("[unexpected]"), std::string::npos) << out;
        int asked = 0;
        for (size_t at = out.find("[asked] "); at != std::string::npos; at = out.find("[asked] ", at + 1)) {
            ++asked;
            EXPECT_EQ(out.substr(at + 8, out.find('\n', at) - at - 8), kQuestion.toStdString());
        }
        EXPECT_EQ(asked, 1) << out;
        EXPECT_FALSE(copyMade) << "the preprocessing went on to its end after the close";
        EXPECT_TRUE(QDir(folder).entryList(copies, QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/guide.t")));
    }
};

constexpr Moment kMoments[] = {Moment::Idle, Moment::SetUp, Moment::Calculating, Moment::WritingSMatrix,
                               Moment::LargeSetUp};
// The ways out are taken also before the program's main loop runs.
constexpr Moment kWayMoments[] = {Moment::Idle,           Moment::SetUp,      Moment::Calculating,
                                  Moment::WritingSMatrix, Moment::LargeSetUp, Moment::ReadingTheFirstTask};

}  // namespace

TEST_F(KernelCloseWays, EveryWayOutStopsTheRunsAndLeavesWholeFilesAtEachMoment)
{
    int row = 0;
    for (Way way : {Way::TaskWindows, Way::FileExit, Way::Quit, Way::KernelClose, Way::ClosesAgain})
        for (Moment moment : kWayMoments)
            CloseAt(way, moment, ++row);
}

// The close button of a window manager reaches the window as a close event
// of its own; on Xvfb with a window manager (run_under_xvfb.sh --wm).
TEST_F(KernelCloseWays, TheWindowManagersCloseStopsTheRunsAndLeavesWholeFilesAtEachMoment)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        !windowmanagerclose::Display().windowManagerRuns())
        GTEST_SKIP() << "no window manager on this display";
    int row = 100;
    for (Moment moment : kWayMoments)
        CloseAt(Way::WindowManager, moment, ++row);
}

// A stop signal ends a process once: each row is this program again, which
// runs the row below as the kernel's main does and ends with _exit, so a file
// that its run did not close would show cut at the last buffer written.
TEST_F(KernelCloseWays, StopSignalsStopTheRunsAndLeaveWholeFilesAtEachMomentAndDuringTheQuestion)
{
    if (qEnvironmentVariableIsSet(kRowVariable))
        GTEST_SKIP() << "a row of its own";
    const struct
    {
        const char *name;
        int signal;
    } stops[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    int row = 200;
    for (const auto &stop : stops)
        for (bool question : {false, true})
            for (Moment moment : kMoments) {
                // The question comes only for a run that goes.
                if (question && moment == Moment::Idle)
                    continue;
                SCOPED_TRACE(std::string(stop.name) + (question ? " during the question, " : ", ") +
                             MomentName(moment));
                const QString folder = m_dir.filePath(QStringLiteral("row%1").arg(++row));
                QProcess child;
                QProcessEnvironment env = RowEnvironment();
                env.insert(kRowVariable, QStringLiteral("%1 %2 %3").arg(question ? 1 : 0).arg(int(moment)).arg(folder));
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
                child.setProcessEnvironment(env);
                // The task folder a test before opened may be gone.
                child.setWorkingDirectory(m_dir.path());
                child.setProcessChannelMode(QProcess::SeparateChannels);
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--gtest_filter=KernelCloseWays.OneRowOfTheSignalTableAsTheProgramRunsIt")});
                std::string out;
                const std::string ready = question ? "[asked]" : "[held]";
                QDeadlineTimer deadline(120000);
                while (out.find(ready) == std::string::npos && child.state() != QProcess::NotRunning &&
                       !deadline.hasExpired()) {
                    child.waitForReadyRead(50);
                    out += child.readAllStandardOutput().toStdString();
                }
                ASSERT_NE(out.find(ready), std::string::npos)
                    << child.errorString().toStdString() << "\n"
                    << out << child.readAllStandardError().toStdString();
                ::kill(static_cast<pid_t>(child.processId()), stop.signal);
                ASSERT_TRUE(child.waitForFinished(120000)) << "the program did not end";
                out += child.readAllStandardOutput().toStdString();
                EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out;
                EXPECT_EQ(child.exitCode(), moment == Moment::Idle ? UMX_EXIT_CALCULATED : UMX_EXIT_STOPPED) << out;
                // The row's own checks, as it told them.
                EXPECT_EQ(out.find("Failure"), std::string::npos) << out;
                size_t asked = 0;
                for (size_t at = out.find("[asked]"); at != std::string::npos; at = out.find("[asked]", at + 1))
                    ++asked;
                EXPECT_EQ(asked, question ? 1u : 0u) << "questions after the stop signal:\n" << out;
                ExpectWholeFiles(QStringList{folder + QStringLiteral("/a/a.tpl"), folder + QStringLiteral("/b/b.tpl")},
                                 moment);
                if (moment == Moment::LargeSetUp) {
                    const size_t at = out.find("[filled] ");
                    ASSERT_NE(at, std::string::npos) << out;
                    ExpectSetUpCutShort(std::strtod(out.c_str() + at + 9, nullptr));
                }
            }
}

// One row of the signal table, in the process the row above started: the
// window and its runs as the kernel's main runs them, which says when its
// runs are held, or when its close asks, and then waits for the signal.
TEST_F(KernelCloseWays, OneRowOfTheSignalTableAsTheProgramRunsIt)
{
    const QStringList row = QString::fromLocal8Bit(qgetenv(kRowVariable)).split(QLatin1Char(' '));
    if (row.size() != 3)
        GTEST_SKIP() << "run by the signal table in a process of its own";
    const bool question = row[0] == QLatin1String("1");
    const auto moment = static_cast<Moment>(row[1].toInt());
    CatchStopSignals();
    std::unique_ptr<MainWindow> window;
    QuitOnStopSignals(*qApp, [&window] {
        if (window)
            window->stopForSignal();
        else
            QuitForStopSignal();
    });
    window = StartRuns(WriteTasks(row[2], moment), moment, false);
    // Every question is told and left for the signal to answer.
    QPointer<QWidget> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        QWidget *modal = shownModal();
        if (!modal || modal == seen)
            return;
        seen = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            std::printf("[asked] %s\n", box->text().toLocal8Bit().constData());
        std::fflush(stdout);
    });
    watch.start(5);
    if (question)
        QTimer::singleShot(0, window.get(), [&window] { window->commandAction(ID_APP_EXIT)->trigger(); });
    else
        std::printf("[held]\n");
    std::fflush(stdout);
    ExecUnlessQuit();
    window->stopEveryRun();
    MomentHold::instance().release();
    std::printf("[filled] %.0f\n", FillCount::most());
    EXPECT_FALSE(window->isVisible());
    const int code = ::testing::Test::HasFailure() ? 100 : GetExitCode();
    window.reset();
    std::fflush(stdout);
    _exit(code);
}

namespace {

Way g_firstReadWay = Way::FileExit;
ModalAnswers *g_firstReadAnswers = nullptr;

// Called as the kernel's main makes its application: once the window reads
// the task named on the command line, the way out is taken, and every
// question answered Yes.
void TakeTheWayOutInTheFirstRead()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            g_firstReadAnswers = new ModalAnswers;
            auto *watch = new QTimer(QCoreApplication::instance());
            QObject::connect(watch, &QTimer::timeout, [watch] {
                MainWindow *window = MainWindow::instance();
                DocumentEntry *entry = window ? window->activeDocument() : nullptr;
                if (!entry || !entry->document->IsWorkingBeside() ||
                    entry->statusTexts.value(0) != QStringLiteral("Load prepr."))
                    return;
                if (g_firstReadWay == Way::WindowManager &&
                    !windowmanagerclose::Display().manages(static_cast<uint32_t>(window->winId())))
                    return;
                watch->stop();
                std::printf("[reading]\n");
                // Lives to the process's end, as the close it asks for.
                (new WayOut(g_firstReadWay, window))->take();
            });
            watch->start(10);
        },
        Qt::QueuedConnection);
}

}  // namespace

// A row of the close-ways table at the program's first read, in the process
// the row started: the kernel's main with the task on its command line, and
// the way out taken while it reads that task. Tells the questions and ends
// with the program's code.
TEST(KernelCloseWaysAtStart, OneRowOfTheFirstReadAsTheKernelsMainRunsIt)
{
    const QByteArray way = qgetenv(kFirstReadVariable);
    if (way.isEmpty())
        GTEST_SKIP() << "run by the close-ways table in a process of its own";
    g_firstReadWay = static_cast<Way>(way.toInt());
    qAddPreRoutine(&TakeTheWayOutInTheFirstRead);
    char program[] = "umx_kernel";
    char task[] = "pp.tpl";
    char *argv[] = {program, task, nullptr};
    int argc = 2;
    const int code = runKernelProgram(argc, argv);
    if (g_firstReadAnswers) {
        for (const ModalAnswers::Box &box : g_firstReadAnswers->boxes())
            std::printf("[asked] %s\n", box.text.toLocal8Bit().constData());
        for (const QString &other : g_firstReadAnswers->unexpected())
            std::printf("[unexpected] %s\n", other.toLocal8Bit().constData());
    }
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 100 : code);
}

// Stop pressed right after Run or Run Step stops the run, whether it comes in
// the same turn of events as the key, while the step sets up or calculates; the run ends as stopped,
// with whole files, and Run and Run Step are offered again as soon as it has
// ended, without waiting for the window's refresh.
TEST_F(KernelCloseWays, StopRightAfterRunStopsItAtEachMomentAndTheRunIsOfferedAgainAtOnce)
{
    int row = 300;
    for (int command : {ID_RUN_RUN, ID_RUN_STARTSTEP})
        for (Moment moment : {Moment::Idle, Moment::SetUp, Moment::Calculating, Moment::LargeSetUp}) {
            // Idle here: Stop in the same turn of events as the key.
            SCOPED_TRACE(std::string(command == ID_RUN_RUN ? "Run" : "Run Step") + ", " +
                         (moment == Moment::Idle ? "at once" : MomentName(moment)));
            ResetRunOptions();
            const QString folder = m_dir.filePath(QStringLiteral("row%1").arg(++row));
            QDir().mkpath(folder);
            const bool large = moment == Moment::LargeSetUp;
            const QString task = Write(QStringLiteral("row%1/long.tpl").arg(row),
                                       large ? LargeGridTask() : GuideTask({20}, 1e6));
            const std::unique_ptr<MainWindow> quiet = QuietWindowWith(task);
            MainWindow &window = *quiet;
            DocumentEntry *entry = window.activeDocument();
            ASSERT_NE(entry, nullptr);
            if (large)
                FillCount::start();
            else if (moment != Moment::Idle)
                MomentHold::instance().hold(RunMomentOf(moment));
            window.dispatchCommand(command);
            ASSERT_TRUE(window.commandAction(ID_RUN_STOP)->isEnabled()) << "Stop is not offered right after the key";
            if (large) {
                ASSERT_TRUE(QTest::qWaitFor([] { return FillCount::filling() == 1; }, 120000));
            } else if (moment != Moment::Idle) {
                ASSERT_TRUE(QTest::qWaitFor([] { return MomentHold::instance().arrived() == 1; }, 60000));
            }
            window.dispatchCommand(ID_RUN_STOP);
            EXPECT_TRUE(QTest::qWaitFor([&window] { return window.commandAction(ID_RUN_RUN)->isEnabled(); }, 60000))
                << "Run is not offered again after the stopped run";
            MomentHold::instance().release();
            EXPECT_FALSE(entry->document->HasRun());
            EXPECT_TRUE(window.commandAction(ID_RUN_STARTSTEP)->isEnabled());
            EXPECT_FALSE(window.commandAction(ID_RUN_STOP)->isEnabled());
            // A run of all steps that stopped says so in the exit code; a
            // run of one step leaves it alone.
            EXPECT_EQ(GetExitCode(), command == ID_RUN_RUN ? UMX_EXIT_STOPPED : UMX_EXIT_CALCULATED);
            // The thread may have begun its step by the time Stop comes.
            const QString signal = folder + QStringLiteral("/guide.t");
            if (moment != Moment::Idle || QFileInfo::exists(signal)) {
                const SignalRows rows = ReadSignalRows(signal);
                EXPECT_TRUE(rows.whole) << rows.problem;
            }
            if (large)
                ExpectSetUpCutShort(FillCount::most());
        }
}

// Run Step is offered again as soon as its step has ended, and Run as soon
// as its run has: from the run's end, not from the window's next refresh.
TEST_F(KernelCloseWays, RunStepAndRunAreOfferedAgainAsSoonAsTheirRunEnds)
{
    ResetRunOptions();
    const QString task = Write(QStringLiteral("short.tpl"), GuideTask({20, 21, 22}, 0.1));
    const std::unique_ptr<MainWindow> quiet = QuietWindowWith(task);
    MainWindow &window = *quiet;
    DocumentEntry *entry = window.activeDocument();
    ASSERT_NE(entry, nullptr);
    for (int command : {ID_RUN_STARTSTEP, ID_RUN_STARTSTEP, ID_RUN_RUN}) {
        SCOPED_TRACE(command == ID_RUN_RUN ? "Run" : "Run Step");
        QAction *action = window.commandAction(command);
        ASSERT_TRUE(action->isEnabled());
        window.dispatchCommand(command);
        EXPECT_FALSE(action->isEnabled()) << "offered while its run goes";
        EXPECT_TRUE(QTest::qWaitFor([action] { return action->isEnabled(); }, 60000))
            << "not offered again after the run ended";
        EXPECT_FALSE(entry->document->HasRun());
        EXPECT_FALSE(window.commandAction(ID_RUN_STOP)->isEnabled());
    }
    EXPECT_EQ(GetExitCode(), UMX_EXIT_CALCULATED);
}

// A refused Run stays in its window's message pane while the run in its way
// goes, and gives way to the window's own step once that run has ended,
// whichever window is active; in either language.
TEST_F(KernelCloseWays, ARefusalGivesWayToItsWindowsStateWhenItsCauseHasEnded)
{
    for (int language : {2, 1}) {
        SCOPED_TRACE(language == 1 ? "Russian" : "English");
        umxi18n::setLanguage(language);
        ResetRunOptions();
        const QString task = Write(QStringLiteral("same%1.tpl").arg(language), GuideTask({20}, 1e6));
        MainWindow window;
        window.show();
        window.openDocument(task);
        window.openDocument(task);
        const QList<DocumentEntry *> entries = window.documentWindowsAs<DocumentEntry>();
        ASSERT_EQ(entries.size(), 2);
        MomentHold::instance().hold(UmxRunMoment::Calculating);
        window.findChild<QMdiArea *>()->setActiveSubWindow(entries[0]->subWindow);
        window.dispatchCommand(ID_RUN_RUN);
        ASSERT_TRUE(QTest::qWaitFor([] { return MomentHold::instance().arrived() == 1; }, 60000));
        window.findChild<QMdiArea *>()->setActiveSubWindow(entries[1]->subWindow);
        QString refusal;
        {
            ModalAnswer box([&refusal](QWidget *modal) {
                if (auto *message = qobject_cast<QMessageBox *>(modal))
                    refusal = message->text();
                modal->close();
            });
            window.dispatchCommand(ID_RUN_RUN);
            ASSERT_TRUE(QTest::qWaitFor([&box] { return box.answered; }, 10000));
        }
        const QString pane = [&window] {
            return window.statusBar()->findChild<QLabel *>(QStringLiteral("umxStatusMessage"))->text();
        }();
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_EQ(pane, refusal) << "the refusal is not in its window's pane";
        QCoreApplication::processEvents();
        EXPECT_EQ(window.statusBar()->findChild<QLabel *>(QStringLiteral("umxStatusMessage"))->text(), refusal)
            << "the refusal went while its cause lasts";
        // The run in the way ends, seen from the window that ran it.
        window.findChild<QMdiArea *>()->setActiveSubWindow(entries[0]->subWindow);
        window.dispatchCommand(ID_RUN_STOP);
        MomentHold::instance().release();
        ASSERT_TRUE(QTest::qWaitFor([&entries] { return !entries[0]->document->HasRun(); }, 60000));
        const QString state = translateKernelText(QString::fromLocal8Bit(
            FormatText("Step:%d;%s", entries[1]->document->GetStep(), entries[1]->document->GetStatusText()).c_str()));
        EXPECT_TRUE(QTest::qWaitFor([&entries, &state] { return translateKernelText(entries[1]->statusTexts.value(0)) == state; },
                                    10000))
            << "the refusal stays after its cause has ended: "
            << translateKernelText(entries[1]->statusTexts.value(0)).toStdString();
        window.findChild<QMdiArea *>()->setActiveSubWindow(entries[1]->subWindow);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.statusBar()->findChild<QLabel *>(QStringLiteral("umxStatusMessage"))->text(), state);
    }
    umxi18n::setLanguage(2);
}

// An unattended run that calculated every step closes the program itself,
// without asking: its run has ended its steps and only finishes, and the
// program waits for that before it ends, with the run's code.
TEST_F(KernelCloseWays, AnUnattendedRunClosesTheProgramAtItsEndWithoutAsking)
{
    ResetRunOptions();
    ParseCommandLine("task.tpl /Ar");
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("unattended")));
    const QString task = Write(QStringLiteral("unattended/task.tpl"), GuideTask({20, 21}, 0.1));
    MainWindow window;
    window.show();
    SetMainWindowHandle(&window);
    ModalAnswers answers;
    QTimer::singleShot(0, &window, [&window, &task] { window.openDocument(task); });
    QTimer::singleShot(120000, &window, [] {
        ADD_FAILURE() << "the run did not close the program";
        QCoreApplication::exit(1);
    });
    ExecUnlessQuit();
    window.stopEveryRun();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(answers.boxes().isEmpty()) << answers.titles().join(", ").toStdString();
    EXPECT_EQ(GetExitCode(), UMX_EXIT_CALCULATED);
    const SignalRows rows = ReadSignalRows(QFileInfo(task).absolutePath() + QStringLiteral("/guide.t"));
    EXPECT_TRUE(rows.whole) << rows.problem;
    EXPECT_GT(rows.rows, 0);
}

namespace {

// A stop that a loop looks at ends it within this; the loops of the tasks
// below, left to run, take several times as long on any machine.
constexpr qint64 kStopCeilingMs = 5000;

// The X-mode program's own console runs.
#ifdef UMX_QZX_PATH

// The program as a run script starts it, on a task in `folder`.
void StartKernel(QProcess &process, const QString &folder, const QString &task)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    env.remove(QStringLiteral("UMX_GPU"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(UMX_QZX_PATH), {task, QStringLiteral("/Arb"), QStringLiteral("/CPU")});
}

#endif

}  // namespace

// A stop signal ends each kind of long set-up loop soon after it came, with
// the stopped code and with every result file whole or absent: the
// preprocessing of a task of chained macros, the reader's walks over a long
// preprocessed copy, the wait for a signal file another program holds, the
// zeroed field-distribution files of a large grid, the reading of a large
// signal table, the zeroing of large node arrays, the walk of a long metal
// contour, the count of a polygon's nodes and the topology text of a large
// grid. Each loop, left to run, takes several times the ceiling or leaves
// what is looked for. A read of the task cut short says so on the console
// before the result line.
TEST_F(KernelCloseWays, AStopSignalEndsEachKindOfLongSetUpSoonWithWholeOrNoFiles)
{
#ifndef UMX_QZX_PATH
    GTEST_SKIP() << "the X-mode program's own test";
#else
    int row = 400;
    for (const LongSetUp &kind : LongSetUps()) {
        SCOPED_TRACE(kind.name);
        const QString folder = m_dir.filePath(QStringLiteral("row%1").arg(++row));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString task = folder + QStringLiteral("/task.tpl");
        {
            QFile file(task);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(kind.task()));
        }
        const QString table = folder + QStringLiteral("/pulse.sig");
        if (kind.loop == SetUpLoop::WhenTableIsOpen || kind.loop == SetUpLoop::WhenTableIsReadAgain) {
            QFile file(table);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(SignalTable(12000000)));
        }
        // The topology's values as text, which takes its time a value.
        if (kind.loop == SetUpLoop::WhenTopologyGrows) {
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/.config/UMX_Suite")));
            QFile profile(folder + QStringLiteral("/.config/UMX_Suite/Plavex_X.conf"));
            ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
            profile.write("[Plavo_H Config]\nOutputFormatdOutField=%24.17e\n");
        }
        // Another calculation's signal file, which it holds locked.
        const QString signal = folder + QStringLiteral("/guide.t");
        const QByteArray others = "#UMX_GraphicsOutputSignalFile FormVer2.0 2000 \r\n!another calculation's rows\r\n";
        QFile held(signal);
        if (kind.loop == SetUpLoop::WhenSignalFileIsHeld) {
            ASSERT_TRUE(held.open(QIODevice::WriteOnly));
            held.write(others);
            held.flush();
            ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
        }
        const QString sin = folder + QStringLiteral("/fdd.SIN");
        const QString cos = folder + QStringLiteral("/fdd.COS");
        QProcess process;
        StartKernel(process, folder, task);
        ASSERT_TRUE(process.waitForStarted(60000));
        std::string out;
        // Lands the signal inside the loop: the loop has begun and, left to
        // run, goes on for seconds more.
        QDeadlineTimer deadline(180000);
        QElapsedTimer opened;
        qint64 farthest = 0;
        // The memory of the program as its step's set-up began.
        qint64 settingUp = -1;
        const qint64 pid = process.processId();
        const auto copyFile = [&folder, pid] {
            return folder + QStringLiteral("/task.tpl~$Prepr$~%1").arg(pid);
        };
        const auto landed = [&] {
            out += process.readAllStandardOutput().toStdString();
            if (settingUp < 0 && kind.loop != SetUpLoop::WhenSignalFileIsHeld && QFileInfo::exists(signal))
                settingUp = ProcessMemory(pid, "VmRSS:");
            switch (kind.loop) {
            case SetUpLoop::AfterOpening:
                // Into the expansion of the macros, past the quick walks
                // before it.
                if (!opened.isValid() && out.find("File: ") != std::string::npos)
                    opened.start();
                return opened.isValid() && opened.elapsed() > 1500;
            case SetUpLoop::WhenCopyIsRead: {
                // The copy is written whole before it is read: a read that
                // stands in its first quarter.
                const qint64 size = QFileInfo(copyFile()).size();
                const qint64 at = ReadPosition(pid, copyFile());
                return size > (qint64(1) << 24) && at > 0 && at < size / 4;
            }
            case SetUpLoop::WhenSignalFileIsHeld:
                // Well into the wait for the file.
                if (!opened.isValid() && out.find("Step 1 of 1: start") != std::string::npos)
                    opened.start();
                return opened.isValid() && opened.elapsed() > 1000;
            case SetUpLoop::WhenArraysGrow: {
                // Well into the arrays, far from their end.
                const qint64 resident = ProcessMemory(pid, "VmRSS:");
                if (!opened.isValid() && out.find("Step 1 of 1: start") != std::string::npos) {
                    opened.start();
                    farthest = resident;
                }
                return opened.isValid() && resident > farthest + (qint64(256) << 20);
            }
            case SetUpLoop::WhenContourGrows:
                // A few passes along the strip, far from the last one.
                return settingUp > 0 &&
                       ProcessMemory(pid, "VmRSS:") > settingUp + NodeArrayBytes(3001, 15) + (qint64(128) << 20);
            case SetUpLoop::WhenShapeIsCounted:
                // The arrays are zeroed, the polygon's test of its square's
                // nodes has begun.
                if (!opened.isValid() && settingUp > 0 &&
                    ProcessMemory(pid, "VmRSS:") > settingUp + NodeArrayBytes(2001, 2001) * 9 / 10)
                    opened.start();
                return opened.isValid() && opened.elapsed() > 500;
            case SetUpLoop::WhenTopologyGrows:
                // The text has begun to grow beside the arrays.
                return settingUp > 0 &&
                       ProcessMemory(pid, "VmRSS:") > settingUp + NodeArrayBytes(1201, 1201) + (qint64(16) << 20);
            case SetUpLoop::WhenTableIsReadAgain: {
                // Read again from its start, after the look for its tones.
                const qint64 at = ReadPosition(pid, table);
                farthest = std::max(farthest, at);
                return at >= 0 && farthest > (qint64(1) << 24) && at < farthest / 2;
            }
            case SetUpLoop::WhenSinStarts: return QFileInfo::exists(sin);
            case SetUpLoop::WhenTableIsOpen: return ReadPosition(pid, table) >= 0;
            }
            return false;
        };
        while (!landed() && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            process.waitForFinished(5);
        ASSERT_TRUE(landed()) << out;
        const bool sinWhole = QFileInfo(sin).size() == WholeDistributionBytes(sin);
        const bool cosWhole = QFileInfo::exists(cos) && QFileInfo(cos).size() == WholeDistributionBytes(cos);
        const qint64 copySize = QFileInfo(copyFile()).size();
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // What the loop did after the signal: how far the table or the copy
        // was read, whether the preprocessed copy of the task was ever made,
        // the most memory its walks took.
        qint64 lastRead = 0;
        qint64 copyRead = 0;
        qint64 peak = 0;
        bool copyMade = false;
        while (!process.waitForFinished(1)) {
            lastRead = std::max(lastRead, ReadPosition(pid, table));
            copyRead = std::max(copyRead, ReadPosition(pid, copyFile()));
            peak = std::max(peak, ProcessMemory(pid, "VmHWM:"));
            copyMade = copyMade || !QDir(folder).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty();
            ASSERT_LT(sinceSignal.elapsed(), 180000) << "the program did not end";
        }
        const qint64 took = sinceSignal.elapsed();
        std::printf("[timing] %s: ended %lld ms after the signal\n", kind.name, static_cast<long long>(took));
        out += process.readAllStandardOutput().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), UMX_EXIT_STOPPED) << out;
        EXPECT_LT(took, kStopCeilingMs) << "the loop went on after the stop signal";
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/sm.s")));
        ExpectWholeOrAbsent(sin);
        ExpectWholeOrAbsent(cos);
        switch (kind.loop) {
        case SetUpLoop::AfterOpening:
            EXPECT_FALSE(copyMade) << "the preprocessing went on to its end after the signal";
            // The run's read of its task was cut short, and the console says
            // so before the result, as for a Stop.
            EXPECT_NE(out.find("] STOPPED before step 1: the task was not read to its end\r\n"
                               "[Plavex_X] RESULT 3: STOPPED"),
                      std::string::npos)
                << out;
            break;
        case SetUpLoop::WhenCopyIsRead:
            EXPECT_LT(copyRead, copySize / 2) << "the copy was read on after the signal";
            break;
        case SetUpLoop::WhenSignalFileIsHeld: {
            // Nothing of the other calculation's file was touched.
            QFile file(signal);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), others);
            break;
        }
        case SetUpLoop::WhenSinStarts:
            // The file the signal came in is taken away, the next one never
            // begun.
            if (!sinWhole) {
                EXPECT_FALSE(QFileInfo::exists(sin)) << "the file was written to its end after the signal";
            }
            if (!cosWhole) {
                EXPECT_FALSE(QFileInfo::exists(cos)) << "the second file was written after the signal";
            }
            break;
        case SetUpLoop::WhenArraysGrow:
            EXPECT_LT(peak, qint64(1200) << 20) << "the arrays were zeroed to their end after the signal";
            break;
        case SetUpLoop::WhenContourGrows:
            // The whole walk holds some 2.2 GB of nodes.
            EXPECT_LT(peak, settingUp + (qint64(1) << 30)) << "the contour was walked on after the signal";
            break;
        case SetUpLoop::WhenTopologyGrows:
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/guide.tt")))
                << "the topology was written to its end after the signal";
            break;
        case SetUpLoop::WhenShapeIsCounted:
            break;
        case SetUpLoop::WhenTableIsOpen:
        case SetUpLoop::WhenTableIsReadAgain:
            EXPECT_LT(lastRead, QFileInfo(table).size() / 2) << "the table was read on after the signal";
            break;
        }
        held.close();
        for (const QString &rowsFile : {QStringLiteral("/guide.t"), QStringLiteral("/fdt.t")})
            if (kind.loop != SetUpLoop::WhenSignalFileIsHeld && QFileInfo::exists(folder + rowsFile)) {
                const SignalRows rows = ReadSignalRows(folder + rowsFile);
                EXPECT_TRUE(rows.whole) << rows.problem;
                EXPECT_EQ(rows.rows, 0) << "rows written before the grid was set up";
            }
        // A row's large files go before the next one's.
        QDir(folder).removeRecursively();
    }
#endif
}

// A stop signal at any moment from the program's start (its first
// instruction), as it loads, opens its task, sets the step up or calculates,
// ends the run with the stopped code and whole files. The moments and
// signals come from a seed, told.
TEST_F(KernelCloseWays, StopSignalsAtSeededMomentsFromTheStartEndWithTheStoppedCode)
{
#ifndef UMX_QZX_PATH
    GTEST_SKIP() << "the X-mode program's own test";
#else
    const unsigned seed = 20261217;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moments(0, 1500);
    const int stops[] = {SIGTERM, SIGINT, SIGHUP};
    // The first moments come while the program loads its libraries.
    for (int run = 0; run < 10; ++run) {
        const int moment = run < 3 ? run * 3 : moments(random);
        const int stop = stops[random() % 3];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ": signal " +
                     std::to_string(stop) + " " + std::to_string(moment) + " ms from the start");
        const QString folder = m_dir.filePath(QStringLiteral("moment%1").arg(run));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString task = folder + QStringLiteral("/task.tpl");
        {
            QFile file(task);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(GuideTask({20}, 1e6)));
        }
        QProcess process;
        StartKernel(process, folder, task);
        ASSERT_TRUE(process.waitForStarted(60000));
        // The program's start is its first instruction, which a busy machine
        // may run milliseconds after the start was asked for; until then a
        // signal ends any process: it holds the stop signals back, or
        // catches them, from there on.
        const qint64 pid = process.processId();
        QDeadlineTimer begun(60000);
        while (!processsignals::HasSignal(processsignals::SignalMask(pid, "SigBlk:"), SIGTERM)
               && !processsignals::HasSignal(processsignals::SignalMask(pid, "SigCgt:"), SIGTERM)
               && process.state() == QProcess::Running && !begun.hasExpired())
            QThread::usleep(50);
        if (moment > 0)
            QThread::msleep(static_cast<unsigned long>(moment));
        ::kill(static_cast<pid_t>(pid), stop);
        ASSERT_TRUE(process.waitForFinished(120000));
        const std::string out = process.readAllStandardOutput().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        EXPECT_EQ(process.exitCode(), UMX_EXIT_STOPPED) << out;
        EXPECT_NE(out.find("RESULT 3: STOPPED"), std::string::npos) << out;
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
        if (QFileInfo::exists(folder + QStringLiteral("/guide.t"))) {
            const SignalRows rows = ReadSignalRows(folder + QStringLiteral("/guide.t"));
            EXPECT_TRUE(rows.whole) << rows.problem;
        }
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/sm.s")));
    }
#endif
}

// Stop while a run of all steps preprocesses its task ends the run soon,
// long before the preprocessing would have; Run Step then reads the
// window's step anew and calculates it, rather than a step the run's count
// released.
TEST_F(KernelCloseWays, StopInTheTaskReadOfARunEndsItSoonAndRunStepThenCalculatesTheStep)
{
    ResetRunOptions();
    const QString task = Write(QStringLiteral("macros.tpl"), GuideTask({20}, 0.1));
    const std::unique_ptr<MainWindow> quiet = QuietWindowWith(task);
    MainWindow &window = *quiet;
    DocumentEntry *entry = window.activeDocument();
    ASSERT_NE(entry, nullptr);
    Write(QStringLiteral("macros.tpl"), ChainedDefinesTask(40000, 0.1));
    // The run reads the task on its thread: the window answers meanwhile.
    QElapsedTimer asked;
    asked.start();
    window.dispatchCommand(ID_RUN_RUN);
    const qint64 beginning = asked.elapsed();
    ASSERT_TRUE(window.commandAction(ID_RUN_STOP)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor(
        [entry] { return entry->statusTexts.value(0) == QStringLiteral("Load prepr."); }, 60000))
        << entry->statusTexts.value(0).toStdString();
    // Into the expansion of the macros, which takes most of the time the
    // beginning took to read the task.
    QTest::qWait(static_cast<int>(beginning / 4));
    QElapsedTimer sinceStop;
    sinceStop.start();
    window.dispatchCommand(ID_RUN_STOP);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.commandAction(ID_RUN_RUN)->isEnabled(); }, 120000));
    const qint64 took = sinceStop.elapsed();
    // A quarter of a preprocessing at most, as fast or slow as the machine.
    EXPECT_LT(took, std::max<qint64>(500, beginning / 4)) << "the preprocessing went on after Stop";
    EXPECT_EQ(GetExitCode(), UMX_EXIT_STOPPED);
    EXPECT_FALSE(entry->document->HasRun());
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
    std::printf("[timing] run's beginning %lld ms, stop in the preprocessing %lld ms\n",
                static_cast<long long>(beginning), static_cast<long long>(took));

    // The task as it was: Run Step calculates step 1 of it.
    Write(QStringLiteral("macros.tpl"), GuideTask({20}, 0.1));
    window.dispatchCommand(ID_RUN_STARTSTEP);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.commandAction(ID_RUN_STARTSTEP)->isEnabled(); }, 120000));
    EXPECT_TRUE(entry->document->GetStepCompleted()) << entry->document->GetStatusText();
    EXPECT_FALSE(entry->document->GetComputation()->IsError()) << entry->document->GetStatusText();
    const SignalRows rows = ReadSignalRows(m_dir.filePath(QStringLiteral("guide.t")));
    EXPECT_TRUE(rows.whole) << rows.problem;
    EXPECT_GT(rows.rows, 0);
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("sm.s"))));
}
