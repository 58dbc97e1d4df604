// umx_qzx run unattended as run scripts run it: the console lines, the exit
// codes of good, failing and missing tasks, and the timing report beside
// the task. Settings go to a temporary home.
#include "guidetask.h"
#include "processsignals.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <string>
#include <vector>

namespace {

struct RunResult
{
    int exitCode = -1;
    std::vector<std::string> lines;
};

class UnattendedRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Write(const QString &name, const std::string &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    // The program started in the test folder with a private home; `modifier`
    // runs in the child before the program.
    void Start(QProcess &process, const QStringList &arguments, std::function<void()> modifier = nullptr)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", m_dir.path());
        env.insert("XDG_CONFIG_HOME", m_dir.filePath(".config"));
        env.remove("UMX_GPU");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        if (modifier)
            process.setChildProcessModifier(modifier);
        process.start(UMX_QZX_PATH, arguments);
    }

    // Waits for the program's end; the console text read so far comes first.
    RunResult Finish(QProcess &process, std::string out = std::string())
    {
        EXPECT_TRUE(process.waitForFinished(60000)) << "the program did not end";
        RunResult result;
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        out += process.readAllStandardOutput().toStdString();
        size_t start = 0;
        for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.lines.push_back(out.substr(start, end - start));
        EXPECT_EQ(start, out.size()) << "a console line without CR LF";
        return result;
    }

    RunResult Run(const QStringList &arguments, std::function<void()> modifier = nullptr)
    {
        QProcess process;
        Start(process, arguments, modifier);
        return Finish(process);
    }

    QTemporaryDir m_dir;
};

std::vector<std::string> Prefixed(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        out.push_back("[Plavex_X] " + line);
    return out;
}

TEST_F(UnattendedRunTest, ConsoleLinesAndExitCodesFollowTheTaskOutcome)
{
    const std::string cutoff = "Frequency 1e+10 is below cutoff of port (width 0.01)";
    const QString good = Write("good.tpl", GuideTask({20, 22}));
    const QString failing = Write("failing.tpl", GuideTask({10, 22}));
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"good task, switch after it", {"good.tpl", "/Arb"}, 0,
         {"File: good.tpl", "Steps: 2", "Step 1 of 2: start", "Step 1 of 2: done", "Step 2 of 2: start",
          "Step 2 of 2: done", "RESULT 0: OK - all steps are calculated"}},
        {"switch before the task", {"/arb", good}, 0,
         {"File: " + good.toStdString(), "Steps: 2", "Step 1 of 2: start", "Step 1 of 2: done",
          "Step 2 of 2: start", "Step 2 of 2: done", "RESULT 0: OK - all steps are calculated"}},
        {"failing step", {"failing.tpl", "/Arb"}, 2,
         {"File: failing.tpl", "Steps: 2", "Step 1 of 2: start",
          "ERROR in calculation (step 1 of 2, 10 GHz): " + cutoff + " - the S-matrix of this step is zeros in the .s",
          "Step 2 of 2: start", "Step 2 of 2: done",
          "Calculated with errors at 1 step(s): 1 (10 GHz) - the S-matrix there is zeros. First: Error at step 1 "
          "(10 GHz): " + cutoff,
          "RESULT 2: ERROR during calculation"}},
        {"no task", {"/Arb"}, 1,
         {"ERROR: no .tpl file in the command line", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
        {"only switches and a dash option", {"/Arb", "/Time", "/CPU", "-x"}, 1,
         {"ERROR: no .tpl file in the command line", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
        {"missing task file", {"missing.tpl", "/Arb"}, 1,
         {"ERROR: can't open file missing.tpl", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
        {"a folder is no task", {".", "/Arb"}, 1,
         {"ERROR: .: not a regular file", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
        {"a FIFO is no task", {"pipe.tpl", "/Arb"}, 1,
         {"ERROR: pipe.tpl: not a regular file", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
        {"a device is no task", {"zero.tpl", "/Arb"}, 1,
         {"ERROR: zero.tpl: not a regular file", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
    };
    ASSERT_TRUE(specialfiles::make(specialfiles::Kind::Fifo, m_dir.filePath("pipe.tpl").toStdString()));
    ASSERT_TRUE(specialfiles::make(specialfiles::Kind::ZeroLink, m_dir.filePath("zero.tpl").toStdString()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.lines, Prefixed(c.lines));
    }
}

TEST_F(UnattendedRunTest, TimeSwitchWritesTheReportBesideTheTaskAndOnlyThen)
{
    const QString task = Write("guide.tpl", GuideTask({20}));
    const QString report = m_dir.filePath("guide.timing_X_linux64.txt");

    RunResult result = Run({task, "/Arb"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(report)) << "a report without /Time";

    result = Run({task, "/Arb", "-Time"});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_TRUE(QFileInfo::exists(report));
    EXPECT_GT(QFileInfo(report).size(), 0);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.back(), "[Plavex_X] RESULT 0: OK - all steps are calculated");
}

// A topology or field frame cut short by a file-size limit (a full disk
// answers the same way) ends the step with its error, and no cut-short file
// stays under the result's name for the field viewer to read. The limit lies
// above the signal file, which is whole.
TEST_F(UnattendedRunTest, TopologyOrFieldFrameCutShortIsAnErrorAndLeavesNoCutFile)
{
    const struct
    {
        const char *name;
        const char *output;
        const char *file;
    } cases[] = {{"topology", "TOPOLOGY;\n", "guide.tt"}, {"field frame", "FIELDS;\n", "guide.ex"}};
    // A frame is 2 KB, the topology 7.7 KB; the signal file has 0.3 KB when
    // the first of them is written.
    constexpr rlim_t kLimit = 1024;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = GuideTask({20});
        const std::string file = "FILE guide;\n";
        text.insert(text.find(file) + file.size(), c.output);
        const QString task = Write("guide.tpl", text);
        // SIGXFSZ stays at its default: the program itself must not die of it.
        const RunResult result = Run({task, "/Arb"}, [] {
            rlimit size{};
            getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = kLimit;
            setrlimit(RLIMIT_FSIZE, &size);
        });
        EXPECT_EQ(result.exitCode, 2);
        ASSERT_FALSE(result.lines.empty());
        EXPECT_EQ(result.lines.back(), "[Plavex_X] RESULT 2: ERROR during calculation");
        const std::string failure = "Can't write file " + m_dir.filePath(c.file).toStdString() + ": ";
        EXPECT_TRUE(std::any_of(result.lines.begin(), result.lines.end(), [&](const std::string &line) {
            return line.find("ERROR in calculation (step 1 of 1, 20 GHz): " + failure) != std::string::npos;
        })) << "no line names the file that was cut short";
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(c.file))) << "a cut-short file under the result's name";
        const QStringList left = QDir(m_dir.path()).entryList({QStringLiteral("guide.*.~*")}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        const QFileInfo signal(m_dir.filePath("guide.t"));
        EXPECT_TRUE(signal.exists());
        EXPECT_LT(signal.size(), static_cast<qint64>(kLimit)) << "the signal file, not the " << c.name << ", met the limit";
    }
}

TEST_F(UnattendedRunTest, ExampleTaskRunsToTheEndWithItsSMatrix)
{
    const QString task = m_dir.filePath("waveguide.tpl");
    ASSERT_TRUE(QFile::copy(UMX_EXAMPLES_DIR "/waveguide/waveguide.tpl", task));
    const RunResult result = Run({task, "/Arb", "/Time"});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.back(), "[Plavex_X] RESULT 0: OK - all steps are calculated");
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("sm.s")));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("waveguide.timing_X_linux64.txt")));
}


// Reads the console until the line appears; false when the program ended
// first or said nothing for a minute.
bool ReadUntil(QProcess &process, std::string &out, const std::string &line)
{
    while (out.find(line) == std::string::npos) {
        if (!process.waitForReadyRead(60000))
            return false;
        out += process.readAllStandardOutput().toStdString();
    }
    return true;
}

std::string ReadFileBytes(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using processsignals::HasSignal;
using processsignals::SignalMask;

// The rows of a signal file: each starts with its line end, so a row
// followed by another line end is whole. Header lines start with '!' or '#'.
int WholeRows(const std::string &text)
{
    int rows = 0;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \r\t") != std::string::npos && line.front() != '!' && line.front() != '#')
            ++rows;
    }
    return rows;
}

// Waits, however long the machine takes, until the run has written a whole
// row; false when the program ended first or wrote none within a minute.
bool WaitForAWholeRow(QProcess &process, const QString &signalFile)
{
    QDeadlineTimer deadline(60000);
    while (WholeRows(ReadFileBytes(signalFile)) < 1) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        process.waitForFinished(10);
    }
    return true;
}

// Killed by a signal, a run left no RESULT line, no timing report and its
// preprocessed copy beside the task. A signal in the set-up of a large grid
// ends the run there: not one time step is made.
TEST_F(UnattendedRunTest, StopSignalsEndTheRunAsTheUsersStop)
{
    const QString longTask = Write("long.tpl", GuideTask({20}, 1e6));
    const QString largeTask = Write("large.tpl", LargeGridTask());
    const struct
    {
        const char *name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT (Ctrl-C)", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const bool setUp : {false, true})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (setUp ? ", in the set-up of a large grid" : ", calculating"));
            const QString timing = m_dir.filePath(setUp ? "large.timing_X_linux64.txt" : "long.timing_X_linux64.txt");
            const QString signalFile = m_dir.filePath("guide.t");
            QFile::remove(timing);
            QFile::remove(signalFile);
            QProcess process;
            Start(process, {setUp ? largeTask : longTask, "/Arb", "/Time"});
            std::string out;
            ASSERT_TRUE(ReadUntil(process, out, "Step 1 of 1: start\r\n")) << out;
            if (setUp) {
                // The signal file is opened as the set-up begins.
                QDeadlineTimer deadline(60000);
                while (!QFileInfo::exists(signalFile) && process.state() != QProcess::NotRunning
                       && !deadline.hasExpired())
                    process.waitForFinished(10);
                ASSERT_TRUE(QFileInfo::exists(signalFile));
            } else {
                // The stop must end the file on a whole row after the first one.
                ASSERT_TRUE(WaitForAWholeRow(process, signalFile));
            }
            EXPECT_TRUE(HasSignal(SignalMask(process.processId(), "SigCgt:"), c.signal));
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
            const RunResult result = Finish(process, out);

            EXPECT_EQ(result.exitCode, 3);
            ASSERT_GE(result.lines.size(), 2u);
            EXPECT_EQ(result.lines[result.lines.size() - 2], "[Plavex_X] STOPPED at step 1 of 1");
            EXPECT_EQ(result.lines.back(), "[Plavex_X] RESULT 3: STOPPED - calculation is not finished");
            EXPECT_TRUE(QFileInfo::exists(timing));
            EXPECT_TRUE(QDir(m_dir.path()).entryList({"*~$Prepr$~*"}, QDir::Files).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("sm.s"))) << "an S-matrix of a stopped step";
            const std::string rows = ReadFileBytes(signalFile);
            if (setUp) {
                EXPECT_EQ(WholeRows(rows), 0) << "the set-up went on to the time loop after the signal";
                continue;
            }
            // A row starts with its line end; whole rows of two ports hold eight values.
            const size_t last = rows.rfind('\n');
            ASSERT_NE(last, std::string::npos);
            std::istringstream row(rows.substr(last + 1));
            std::vector<std::string> values;
            for (std::string value; row >> value;)
                values.push_back(value);
            EXPECT_EQ(values.size(), 8u) << "the signal file ends inside a row: " << rows.substr(last + 1);
        }
}

TEST_F(UnattendedRunTest, SecondSignalEndsTheProgramAtOnceAndRemovesTheCopy)
{
    const QString task = Write("long.tpl", GuideTask({20}, 1e6));
    QProcess process;
    Start(process, {task, "/Arb"});
    std::string out;
    ASSERT_TRUE(ReadUntil(process, out, "Step 1 of 1: start\r\n")) << out;
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*~$Prepr$~*"}, QDir::Files).size(), 1);
    // Both arrive before the event loop sees the first: the program stands
    // still while they are sent, however long the sending takes.
    const pid_t pid = static_cast<pid_t>(process.processId());
    ::kill(pid, SIGSTOP);
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*~$Prepr$~*"}, QDir::Files).isEmpty());
}

// A background job starts with SIGINT ignored and must keep ignoring it;
// SIGTERM and SIGHUP are caught even when they came ignored.
TEST_F(UnattendedRunTest, InheritedIgnoredSigintStaysIgnored)
{
    const QString task = Write("long.tpl", GuideTask({20}, 1e6));
    QProcess process;
    Start(process, {task, "/Arb"}, [] {
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGHUP, SIG_IGN);
    });
    std::string out;
    ASSERT_TRUE(ReadUntil(process, out, "Step 1 of 1: start\r\n")) << out;
    const qint64 pid = process.processId();
    EXPECT_TRUE(HasSignal(SignalMask(pid, "SigIgn:"), SIGINT));
    EXPECT_FALSE(HasSignal(SignalMask(pid, "SigCgt:"), SIGINT));
    EXPECT_TRUE(HasSignal(SignalMask(pid, "SigCgt:"), SIGTERM));
    EXPECT_TRUE(HasSignal(SignalMask(pid, "SigCgt:"), SIGHUP));
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    const RunResult result = Finish(process, out);
    EXPECT_EQ(result.exitCode, 3);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.back(), "[Plavex_X] RESULT 3: STOPPED - calculation is not finished");
}

// A grid larger than the memory was allocated and the system ended the
// program with no word; with an address space limit the allocation failed
// with no figure.
TEST_F(UnattendedRunTest, GridLargerThanTheMemoryIsRefusedWithTheFigures)
{
#ifdef UMX_SANITIZE
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in an address-space limit";
#endif
    // The far port stands on the last node of the finer grid.
    std::string text = GuideTask({20}, 0.1, 0.001);
    text.replace(text.find("T 4; 13; 2;"), 11, "T 4; 12.001; 2;");
    const QString task = Write("big.tpl", text);
    const rlim_t limit = rlim_t(3) << 30;
    const RunResult result = Run({task, "/Arb"}, [limit] {
        rlimit space{limit, limit};
        setrlimit(RLIMIT_AS, &space);
    });
    EXPECT_EQ(result.exitCode, 2);
    std::string refusal;
    for (const std::string &line : result.lines)
        if (line.find("Not enough memory: the grid needs ") != std::string::npos)
            refusal = line;
    ASSERT_FALSE(refusal.empty()) << "no refusal among the console lines";
    double need = 0, available = 0;
    char needUnit[8] = {}, availableUnit[8] = {};
    const size_t at = refusal.find("the grid needs ");
    ASSERT_EQ(std::sscanf(refusal.c_str() + at, "the grid needs %lf %7s %lf %7s", &need, needUnit, &available,
                          availableUnit),
              4)
        << refusal;
    EXPECT_EQ(std::string(needUnit), "GB,");
    EXPECT_NEAR(need, 12001.0 * 14001 * 6 * 8 * 2 / (1 << 30), 0.1);
    const std::string unit = availableUnit;
    const double availableGb = unit == "GB" ? available : unit == "MB" ? available / 1024 : 0;
    EXPECT_LT(availableGb, 3.0) << "the address space limit is not counted: " << refusal;
}

} // namespace
