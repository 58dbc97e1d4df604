// umx_qzx run unattended as run scripts run it: the console lines, the exit
// codes of good, failing and missing tasks, and the timing report beside
// the task. Settings go to a temporary home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A guide 10 mm wide between two metal walls with a port at each end; below
// 15 GHz the ports are under cutoff and the step fails.
std::string GuideStep(double frequency)
{
    char text[1400];
    std::snprintf(text, sizeof text,
                  "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 12;\nY_MIN 0;\n"
                  "Y_MAX 14;\nDELTA 1;\nTIME 0; 0.1;\nFREQ %g;\n#END_PARM\n#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT METAL; 0; 13; 0; 2;\nEND_B\n"
                  "BLOCK 2;\nRECT_STAT METAL; 0; 13; 12; 15;\nEND_B\n"
                  "BLOCK 3;\nINPUT_X ; 0; 10; 0; 1000; 1; 0; ;\nEND_B\n"
                  "BLOCK 4;\nINPUT_X ; 0; 10; 0; 1000; 0; 0; ;\nEND_B\n"
                  "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 13; 2;\n#END_LINK\n"
                  "#OUTPUT\nFILE guide;\nSMATRIX sm; %g; 0.06; 0.1;\n#END_OUTPUT\n#END_STEP\n",
                  frequency, frequency);
    return text;
}

std::string Task(const std::vector<double> &frequencies)
{
    std::string text = "! guide\n";
    for (double f : frequencies)
        text += GuideStep(f);
    return text + "#EOF\n";
}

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

    RunResult Run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", m_dir.path());
        env.insert("XDG_CONFIG_HOME", m_dir.filePath(".config"));
        env.remove("UMX_GPU");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(UMX_QZX_PATH, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "the program did not end";
        RunResult result;
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        const std::string out = process.readAllStandardOutput().toStdString();
        size_t start = 0;
        for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.lines.push_back(out.substr(start, end - start));
        EXPECT_EQ(start, out.size()) << "a console line without CR LF";
        return result;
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
    const QString good = Write("good.tpl", Task({20, 22}));
    const QString failing = Write("failing.tpl", Task({10, 22}));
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
         {"ERROR: can't open file .", "RESULT 1: ERROR in .tpl file - calculation is not done"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.lines, Prefixed(c.lines));
    }
}

TEST_F(UnattendedRunTest, TimeSwitchWritesTheReportBesideTheTaskAndOnlyThen)
{
    const QString task = Write("guide.tpl", Task({20}));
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

} // namespace
