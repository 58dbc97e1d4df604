// Every program of the suite started as a user starts it and sent a stop
// signal at moments from its first instant on: while the toolkit starts,
// while its window is built, with the window up and, for a kernel run
// unattended, during its run. It ends as quitting ends it: status 0, and an
// unattended run with its result line and status 3; never killed by the
// signal. The first instant is the one it catches the signals at, which
// comes before it reads its settings, that is before the toolkit starts.
#include "guidetask.h"
#include "processsignals.h"
#include "programhome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

struct Program
{
    const char *path;
    const char *name;
    // Started on a task; the prefix of its console lines (kernels).
    const char *console;
};

const Program kWindowPrograms[] = {
    {UMXDRAFT_PATH, "umxdraft", nullptr}, {UMXSIG_PATH, "umxsig", nullptr},   {UMXSMAT_PATH, "umxsmat", nullptr},
    {UMX_PAT_PATH, "umx_pat", nullptr},   {UMXFLUX_PATH, "umxflux", nullptr}, {UMX_QZX_PATH, "umx_qzx", "[Plavex_X] "},
    {UMX_QZH_PATH, "umx_qzh", "[Plavex_H] "},
};

const struct
{
    int number;
    const char *name;
} kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// When the signal goes: a time after the program caught the signals (0: at
// once), or once the console has said a line.
struct Moment
{
    const char *name;
    int afterCaughtMs;
    const char *afterLine;
};

const Moment kStartMoments[] = {
    {"as soon as it catches them", 0, nullptr},
    {"while the toolkit starts", 30, nullptr},
    {"while its window is built", 200, nullptr},
    {"with its window up", 2500, nullptr},
};

bool CatchesStopSignals(qint64 pid)
{
    const unsigned long long caught = processsignals::SignalMask(pid, "SigCgt:");
    for (const auto &s : kSignals)
        if (!processsignals::HasSignal(caught, s.number))
            return false;
    return true;
}

// Whether the program has opened its settings since the watch began.
class SettingsWatch
{
public:
    explicit SettingsWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.toLocal8Bit().constData(), IN_OPEN);
    }
    ~SettingsWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    SettingsWatch(const SettingsWatch &) = delete;
    SettingsWatch &operator=(const SettingsWatch &) = delete;

    bool opened()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0 && std::strcmp(event->name, "Common.ini") == 0)
                    m_opened = true;
                at += sizeof(inotify_event) + event->len;
            }
        return m_opened;
    }

private:
    int m_fd;
    bool m_opened = false;
};

class StopMoments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Long enough that no run ends by itself.
        QFile task(m_home.filePath(QStringLiteral("long.tpl")));
        ASSERT_TRUE(task.open(QIODevice::WriteOnly));
        task.write(QByteArray::fromStdString(GuideTask({20}, 1e6)));
    }

    struct Ending
    {
        bool ended = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        std::string console;
    };

    // Starts the program, sends the signal at the moment and waits for its end.
    Ending Stop(const Program &program, const QStringList &arguments, const Moment &moment, int signal)
    {
        QProcessEnvironment env = m_home.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("UMX_GPU"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_home.path());
        SettingsWatch settings(m_home.filePath(QStringLiteral(".config/UMX_Suite_Qt")));
        process.start(QString::fromLocal8Bit(program.path), arguments);
        Ending ending;
        if (!process.waitForStarted(10000)) {
            ADD_FAILURE() << "did not start";
            return ending;
        }
        const qint64 pid = process.processId();
        QElapsedTimer clock;
        clock.start();
        while (!CatchesStopSignals(pid) && process.state() == QProcess::Running && clock.elapsed() < 30000)
            QThread::usleep(200);
        EXPECT_TRUE(CatchesStopSignals(pid)) << "the signals were never caught";
        EXPECT_FALSE(settings.opened()) << "it caught the signals only after it read its settings";
        if (moment.afterLine) {
            while (ending.console.find(moment.afterLine) == std::string::npos && process.state() == QProcess::Running
                   && clock.elapsed() < 60000) {
                process.waitForReadyRead(100);
                ending.console += process.readAllStandardOutput().toStdString();
            }
            EXPECT_NE(ending.console.find(moment.afterLine), std::string::npos) << ending.console;
        } else if (moment.afterCaughtMs > 0) {
            QThread::msleep(static_cast<unsigned long>(moment.afterCaughtMs));
        }
        EXPECT_EQ(process.state(), QProcess::Running) << "it ended before the signal";
        ::kill(static_cast<pid_t>(pid), signal);
        ending.ended = process.waitForFinished(60000);
        if (!ending.ended) {
            process.kill();
            process.waitForFinished(10000);
        }
        ending.status = process.exitStatus();
        ending.code = process.exitCode();
        ending.console += process.readAllStandardOutput().toStdString();
        return ending;
    }

    ProgramHome m_home{"en"};
};

// The window of every program, the kernels' too, opened on a task.
TEST_F(StopMoments, EveryWindowProgramQuitsWithZeroWhenEverTheSignalComes)
{
    int k = 0;
    for (const Program &program : kWindowPrograms) {
        SCOPED_TRACE(program.name);
        for (const Moment &moment : kStartMoments) {
            const auto &signal = kSignals[k++ % std::size(kSignals)];
            SCOPED_TRACE(std::string(signal.name) + " " + moment.name);
            const QStringList arguments =
                program.console ? QStringList{QStringLiteral("long.tpl"), QStringLiteral("/CPU")} : QStringList{};
            const Ending ending = Stop(program, arguments, moment, signal.number);
            ASSERT_TRUE(ending.ended) << "it did not end";
            EXPECT_EQ(ending.status, QProcess::NormalExit) << "ended by the signal";
            EXPECT_EQ(ending.code, 0);
        }
    }
}

// An unattended run says how it ended whenever the stop comes, from its
// first instant to the middle of its run, and leaves no preprocessed copy.
TEST_F(StopMoments, AnUnattendedKernelRunEndsWithItsResultLineWhenEverTheSignalComes)
{
    std::vector<Moment> moments(std::begin(kStartMoments), std::end(kStartMoments));
    moments.push_back({"during its run", 0, "Step 1 of 1: start"});
    int k = 0;
    for (const Program &program : kWindowPrograms) {
        if (!program.console)
            continue;
        SCOPED_TRACE(program.name);
        for (const Moment &moment : moments) {
            const auto &signal = kSignals[k++ % std::size(kSignals)];
            SCOPED_TRACE(std::string(signal.name) + " " + moment.name);
            const Ending ending = Stop(program, {QStringLiteral("long.tpl"), QStringLiteral("/Arb"), QStringLiteral("/CPU")},
                                       moment, signal.number);
            ASSERT_TRUE(ending.ended) << "it did not end";
            EXPECT_EQ(ending.status, QProcess::NormalExit) << "ended by the signal: " << ending.console;
            EXPECT_EQ(ending.code, 3) << ending.console;
            const std::string last = std::string(program.console) + "RESULT 3: STOPPED - calculation is not finished\r\n";
            EXPECT_TRUE(ending.console.size() >= last.size()
                        && ending.console.compare(ending.console.size() - last.size(), last.size(), last) == 0)
                << ending.console;
            EXPECT_TRUE(QDir(m_home.path()).entryList({QStringLiteral("*~$Prepr$~*")}, QDir::Files).isEmpty());
        }
    }
}

}  // namespace
