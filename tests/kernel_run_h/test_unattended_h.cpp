// umx_qzh run unattended on a guide with metal walls, two ports, a
// dielectric insert and an absorber: console lines, exit codes, the timing
// report of the H build, the refusal of plasma media and the warning of a
// failed automatic pattern export.
#include "programrun.h"

#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

using programrun::RunResult;

namespace {

// The tests compare the whole line vector, so a missing, extra or reordered console line fails
// them, as does one without this tag.
std::vector<std::string> Prefixed(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        out.push_back("[Plavex_H] " + line);
    return out;
}

// Only the first occurrence is replaced. If the guide no longer holds the pattern, the test is
// marked failed but the text comes back unchanged, so the caller still runs with the plain guide.
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// GoogleTest builds a new fixture for every test, so each one starts in its own empty temporary
// folder, which is deleted with the fixture.
class UnattendedHRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(m_dir.isValid());
        m_guide = programrun::ReadText(UMX_TEST_DATA_DIR "/kernel_run_h/guide.tpl");
        ASSERT_FALSE(m_guide.empty());
    }

    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    QString Write(const QString &name, const std::string &text)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(programrun::WriteText(path, text));
        return path;
    }

    // A null value in the environment list leaves that variable unset for the run.
    RunResult Run(const QStringList &arguments, const std::vector<std::pair<QString, const char *>> &environment = {})
    {
        return programrun::Run(UMX_QZH_PATH, m_dir.path(), m_dir.path(), arguments, environment);
    }

    QTemporaryDir m_dir;
    std::string m_guide;
};

TEST_F(UnattendedHRun, GuideIsCalculatedAndTheTimeSwitchWritesTheHReport)
{
    Write("guide.tpl", m_guide);
    const RunResult result = Run({"guide.tpl", "/Arb", "/Time", "/CPU"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.lines, Prefixed({"File: guide.tpl", "Steps: 1", "Step 1 of 1: start", "Step 1 of 1: done",
                                      "RESULT 0: OK - all steps are calculated"}));

    // The report name carries the build's letter, so the X name must not appear.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("guide.timing_X_linux64.txt")));
    const std::string report = programrun::ReadText(m_dir.filePath("guide.timing_H_linux64.txt"));
    ASSERT_FALSE(report.empty()) << "no guide.timing_H_linux64.txt beside the task";
    const std::string ruler(78, '=');
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the report begins with the heading.
    EXPECT_EQ(report.rfind(ruler + "\r\n UMX Suite - calculation time report\r\n" + ruler + "\r\n", 0), 0u);
    EXPECT_NE(report.find(" STEP 1  (finished), started "), std::string::npos);
    // 42 * 26 = 1092 nodes.
    EXPECT_NE(report.find(" Grid: nX = 42, nY = 26, nodes = 1092; blocks = 6\r\n"), std::string::npos);
    EXPECT_NE(report.find(" Compute: CPU (key /CPU)\r\n"), std::string::npos);
    const size_t steps = report.find(" Time steps: ");
    // Has to stop the test here: the offset is added to a pointer below.
    ASSERT_NE(steps, std::string::npos);
    int done = -1, total = -2;
    ASSERT_EQ(std::sscanf(report.c_str() + steps, " Time steps: %d of %d done", &done, &total), 2);
    // Rules out a report of "0 of 0", which the equality alone would accept.
    EXPECT_GT(total, 0);
    EXPECT_EQ(done, total);
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("guide.t")));
}

// The late window is run with and without UMX_AUTO_DN, which ties the warning to the variable and
// shows that it leaves the exit code at 0.
TEST_F(UnattendedHRun, OutcomesOfPlasmaMediaAndOfTheAutomaticPatternExport)
{
    const std::string refusal = "Unknow type block 5 or for Block type RECT_STAT_N  the non-authorized link 1e18";
    // The refusal quotes this 1e18 back, so the two texts must change together.
    const std::string plasma = Replaced(m_guide, "RECT_STAT 2.2;", "RECT_STAT_N 1e18;");
    // A distribution window that opens only after the run: nothing to export.
    const std::string late = Replaced(m_guide, "FILE guide;\n", "FILE guide;\nFIELD_DISTRIBUTION fd; 12; 0.5; 0.6;\n");
    const std::string amp = m_dir.filePath("fd.AMP").toStdString();
    const struct
    {
        const char *name;
        std::string task;
        const char *autoDn;
        // Also the index into results below.
        int exitCode;
        std::vector<std::string> middle;  // between "Step 1 of 1: start" and the result line
    } cases[] = {
        {"plasma block", plasma, nullptr, 2,
         {"ERROR in calculation (step 1 of 1, 12 GHz): " + refusal,
          "Calculated with errors at 1 step(s): 1 (12 GHz) - the S-matrix there is zeros. First: Error at step 1 "
          "(12 GHz): " + refusal}},
        {"failed export only warns", late, "1", 0,
         {"WARNING: UMX_AUTO_DN: can't open data file {" + amp + "}", "Step 1 of 1: done"}},
        {"no export without the variable", late, nullptr, 0, {"Step 1 of 1: done"}},
    };
    // Indexed by exit code; slot 1 is a filler, as no case expects that code.
    const char *results[] = {"RESULT 0: OK - all steps are calculated", "", "RESULT 2: ERROR during calculation"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Write("task.tpl", c.task);
        const RunResult result = Run({"task.tpl", "/Arb", "/CPU"}, {{"UMX_AUTO_DN", c.autoDn}});
        EXPECT_EQ(result.exitCode, c.exitCode);
        // The plasma case gives 3 + 2 + 1 = 6 lines, with no "done" line for the failed step.
        std::vector<std::string> expected = {"File: task.tpl", "Steps: 1", "Step 1 of 1: start"};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.push_back(results[c.exitCode]);
        EXPECT_EQ(result.lines, Prefixed(expected));
    }
}

}  // namespace
