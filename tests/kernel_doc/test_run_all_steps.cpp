// Runs of all steps of small guide tasks through the document, headless:
// every console line of an unattended run, the exit code, the zero S-matrix
// columns of a failed step, a stop, and the calculation-time report file.
#include "cwinthread.h"
#include "guidetask.h"
#include "plavo_hdoc.h"
#include "profilestore.h"
#include "umxcalctimereport.h"
#include "umxrunclaims.h"
#include "umxrunoptions.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes small guide tasks into a temporary folder, runs them through the document and compares
// console lines, status messages, exit codes and result files with what is expected. A status hook
// collects the texts of pane 0 and can turn a chosen text into a stop at a known point of the run.
// Tests with a thread create it suspended, hand it to the document and only then resume it, so the
// document knows its thread before any work begins. The later tests are about claims: BeginRun
// takes the result files of the steps to be run, and AbandonRun or the end of the run's thread
// gives them back.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "umxkdoc.XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern holds the real folder name afterwards. On
        // failure m_path stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, which matters in a
        // destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::string &Path() const { return m_path; }
    std::string Write(const std::string &name, const std::string &text) const
    {
        const std::string path = m_path + "/" + name;
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string m_path;
};

std::vector<std::string> ConsoleLines(const std::string &out)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Each round moves start past the CR LF just found. Text left behind the last CR LF makes
    // start differ from out.size(), which the check below reports.
    for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(out.substr(start, end - start));
    EXPECT_EQ(start, out.size()) << "a console line without CR LF";
    return lines;
}

std::string Prefixed(const std::string &line)
{
    // The name in brackets is the profile name that SetUp gives the program.
    return "[umxdoctest] " + line;
}

// Globals, because the status hook is a plain function and has no test object to reach them
// through.
CPlavo_HDoc *g_stopDoc = nullptr;
std::string g_stopText;
std::vector<std::string> g_messages;

// Collects the texts of pane 0 and ignores other panes. When a text equals g_stopText it calls
// Stop from inside the run that sent it, so the stop falls at the same point each time and does
// not depend on timing. g_messages has no lock: tests that run a thread read it only after waiting
// for that thread.
void RecordStatus(int pane, const char *text)
{
    if (pane != 0)
        return;
    g_messages.push_back(text);
    if (g_stopDoc && g_stopText == text)
        g_stopDoc->Stop();
}

class RunAllStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The options and the exit code outlive a document, so they are reset before and after
        // each test.
        ResetRunOptions();
        AfxSetProfileName("umxdoctest");
        g_messages.clear();
        g_stopDoc = nullptr;
        g_stopText.clear();
        SetStatusPaneHook(&RecordStatus);
    }
    void TearDown() override
    {
        SetStatusPaneHook(nullptr);
        g_stopDoc = nullptr;
        ResetRunOptions();
    }

    // Unattended run of all steps from `firstStep`; the console lines.
    std::vector<std::string> Run(CPlavo_HDoc &doc, const std::string &task, const char *switches = " /Ar",
                                 int firstStep = 1)
    {
        // The switches follow the task path directly, so they must begin with a blank. An empty
        // string gives a run without switches.
        ParseCommandLine((task + switches).c_str());
        doc.m_strPathName = task;
        // A new document stands at step 1, so firstStep 2 takes one NextStep. The check below
        // catches a task with too few steps.
        for (int i = 1; i < firstStep; ++i)
            doc.NextStep();
        EXPECT_EQ(doc.GetStep(), firstStep);
        // Capturing starts after the steps are chosen, so the lines returned come from RunAllSteps
        // alone.
        testing::internal::CaptureStdout();
        doc.RunAllSteps();
        return ConsoleLines(testing::internal::GetCapturedStdout());
    }

    TempFolder m_folder;
};

TEST_F(RunAllStepsTest, ConsoleLinesAndExitCodesOfGoodFailingAndEmptyTasks)
{
    // The reason given for a step at 10 GHz, printed as 1e+10. The steps at 20 GHz and above
    // calculate, so a 10 in the frequency list is how these tests make a step fail.
    const std::string cutoff = "Frequency 1e+10 is below cutoff of port (width 0.01)";
    const struct
    {
        const char *name;
        std::string text;
        // Starting at step 2 of 3 leaves the total at 3: the lines then count "Step 2 of 3" and
        // "Step 3 of 3", with none for step 1.
        int firstStep;
        // 0 is for all steps calculated, 1 for a task that cannot be calculated, and 2 for a run
        // in which a step failed. A failed step has a start line but no done line, and the run
        // goes on to the next step.
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"good", GuideTask({20, 22}), 1, 0,
         {"Steps: 2", "Step 1 of 2: start", "Step 1 of 2: done", "Step 2 of 2: start", "Step 2 of 2: done",
          "RESULT 0: OK - all steps are calculated"}},
        {"from_step_2", GuideTask({20, 22, 24}), 2, 0,
         {"Steps: 3", "Step 2 of 3: start", "Step 2 of 3: done", "Step 3 of 3: start", "Step 3 of 3: done",
          "RESULT 0: OK - all steps are calculated"}},
        {"one_failing", GuideTask({20, 10, 22}), 1, 2,
         {"Steps: 3", "Step 1 of 3: start", "Step 1 of 3: done", "Step 2 of 3: start",
          "ERROR in calculation (step 2 of 3, 10 GHz): " + cutoff + " - the S-matrix of this step is zeros in the .s",
          "Step 3 of 3: start", "Step 3 of 3: done",
          "Calculated with errors at 1 step(s): 2 (10 GHz) - the S-matrix there is zeros. First: Error at step 2 "
          "(10 GHz): "
              + cutoff,
          "RESULT 2: ERROR during calculation"}},
        {"no_step", "! nothing to calculate\n#EOF\n", 1, 1,
         {"ERROR in .tpl: no #STEP to calculate (steps found: 0)",
          "RESULT 1: ERROR in .tpl file - calculation is not done"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string task = m_folder.Write(std::string(c.name) + ".tpl", c.text);
        CPlavo_HDoc doc;
        const std::vector<std::string> lines = Run(doc, task, " /Ar", c.firstStep);
        std::vector<std::string> expected;
        for (const std::string &line : c.lines)
            expected.push_back(Prefixed(line));
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(GetExitCode(), c.exitCode);
        EXPECT_TRUE(doc.IsIdle());
    }
}

TEST_F(RunAllStepsTest, MoreThanTenFailedStepsAreListedAsTenAndAnEllipsis)
{
    // Twelve steps at 10 GHz behind one good step at 20 make 13 steps, of which 2 to 13 fail.
    std::vector<double> frequencies(12, 10.0);
    frequencies.insert(frequencies.begin(), 20.0);
    const std::string task = m_folder.Write("many.tpl", GuideTask(frequencies));
    CPlavo_HDoc doc;
    const std::vector<std::string> lines = Run(doc, task);
    ASSERT_GE(lines.size(), 2u);
    std::string list;
    // Steps 2 to 11 are the ten that are named; 12 and 13 are covered by the ellipsis, while the
    // count in front still says 12.
    for (int s = 2; s <= 11; ++s)
        list += (list.empty() ? "" : ", ") + std::to_string(s) + " (10 GHz)";
    // The last line is the RESULT line, so the summary of the failed steps is the one before it.
    EXPECT_EQ(lines[lines.size() - 2],
              Prefixed("Calculated with errors at 12 step(s): " + list
                       + ", ... - the S-matrix there is zeros. First: Error at step 2 (10 GHz): Frequency 1e+10 is "
                         "below cutoff of port (width 0.01)"));
    EXPECT_EQ(GetExitCode(), 2);
}

TEST_F(RunAllStepsTest, AStopAtTheStartOfTheSecondStepEndsAsStopped)
{
    const std::string task = m_folder.Write("stop.tpl", GuideTask({20, 22, 24}));
    CPlavo_HDoc doc;
    g_stopDoc = &doc;
    // The hook calls Stop when this text arrives. Step 2 therefore has its start line on the
    // console but no done line, and step 3 does not appear.
    g_stopText = "Start step 2";
    const std::vector<std::string> lines = Run(doc, task, " /Arb");
    const std::vector<std::string> expected = {
        Prefixed("Steps: 3"),           Prefixed("Step 1 of 3: start"), Prefixed("Step 1 of 3: done"),
        Prefixed("Step 2 of 3: start"), Prefixed("STOPPED at step 2 of 3"),
        Prefixed("RESULT 3: STOPPED - calculation is not finished")};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(GetExitCode(), 3);
    EXPECT_EQ(g_messages.back(), "User cancel run step 2 thread");
}

TEST_F(RunAllStepsTest, WithoutAutoRunNothingIsPrintedButTheExitCodeIsSet)
{
    const std::string task = m_folder.Write("quiet.tpl", GuideTask({20}));
    CPlavo_HDoc doc;
    // Without /Ar the console stays silent, yet the exit code and the status messages are still
    // set.
    const std::vector<std::string> lines = Run(doc, task, "");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(GetExitCode(), 0);
    EXPECT_EQ(g_messages.back(), "Finish step 1");
}

TEST_F(RunAllStepsTest, AOneStepRunAfterAFailedStepReadDoesNothing)
{
    const std::string task = m_folder.Write("one.tpl", GuideTask({20}));
    CPlavo_HDoc doc;
    doc.m_strPathName = task;
    doc.NextStep();  // one step only: stays at 1
    EXPECT_EQ(doc.GetStep(), 1);
    // A path without a file makes the load fail, which shows as a status other than "Error:no",
    // the text of a good load.
    doc.m_strPathName = m_folder.Path() + "/missing.tpl";
    doc.LoadCurrentStep();
    ASSERT_NE(std::string(doc.GetStatusText()), "Error:no");
    g_messages.clear();
    // After the failed load CalcOneStep must return before it sends even a start message.
    doc.CalcOneStep();
    EXPECT_TRUE(g_messages.empty());

    doc.m_strPathName = task;
    // Loading the good task again clears the failure, and the same call now calculates.
    doc.LoadCurrentStep();
    ASSERT_EQ(std::string(doc.GetStatusText()), "Error:no");
    g_messages.clear();
    doc.CalcOneStep();
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.front(), "Start step 1");
    EXPECT_EQ(g_messages.back(), "Finish step 1");
}

// Turns h:m:s.ms into milliseconds, for example "0:01:02.500" into (1 * 60 + 2) * 1000 + 500 =
// 62500. The part behind the point is read as a whole number, so it must be written with three
// digits: ".5" would count as 5 ms.
int ToMs(const std::string &duration)
{
    int h = 0, m = 0, s = 0, ms = 0;
    EXPECT_EQ(std::sscanf(duration.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms), 4) << duration;
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

TEST_F(RunAllStepsTest, TheTimeSwitchWritesTheReportBesideTheTaskWithColumnSums)
{
    const std::string task = m_folder.Write("report.tpl", GuideTask({20, 22}));
    CPlavo_HDoc doc;
    Run(doc, task, " /Ar /Time");
    // The report's name is the task's name without .tpl plus a part that depends on the mode the
    // program was built for.
    const std::string name = m_folder.Path() + (umxmode::kHMode ? "/report.timing_H_linux64.txt"
                                                                : "/report.timing_X_linux64.txt");
    std::ifstream in(name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // The first 80 characters are 78 equal signs, CR and LF.
    EXPECT_EQ(text.compare(0, 80, std::string(78, '=') + "\r\n"), 0);
    EXPECT_NE(text.find("Project (.tpl)     : " + task + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("(Run all)\r\n"), std::string::npos);
    EXPECT_NE(text.find(" STEP 1  (finished)"), std::string::npos);
    EXPECT_NE(text.find(" STEP 2  (finished)"), std::string::npos);
    EXPECT_NE(text.find(" Speed: "), std::string::npos);
    EXPECT_NE(text.find(" million node-updates per second\r\n"), std::string::npos);
    EXPECT_NE(text.find(" TOTAL CALCULATION TIME (wall, from Run to the end)       : "), std::string::npos);

    // Summary rows 1 and 2 and the ALL row: eight duration columns each.
    int sums[8] = {}, all[8] = {}, rows = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        const bool isAll = first == "ALL";
        // Steps 1 and 2 may also be named elsewhere in the report. A summary row is told apart by
        // its first field, a length above 60, a colon from its durations and the absence of the
        // word STEP.
        if (!isAll && !(line.size() > 60 && (first == "1" || first == "2") && line.find(':') != std::string::npos
                        && line.find("STEP") == std::string::npos))
            continue;
        // The first field is already read, so the next eight are the durations. Rows 1 and 2 add
        // up in sums, while the ALL row goes into all.
        for (int i = 0; i < 8; ++i) {
            std::string duration;
            fields >> duration;
            (isAll ? all[i] : sums[i]) += ToMs(duration);
        }
        rows += isAll ? 0 : 1;
    }
    // Guards the comparison below: if no row were recognised, both arrays would hold zeros and
    // agree.
    EXPECT_EQ(rows, 2);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(all[i], sums[i], 1) << "column " << i;
}

TEST_F(RunAllStepsTest, StopCalcEndsARunningThreadAndADocumentThatNeverRanReturnsAtOnce)
{
    CPlavo_HDoc idle;
    // With no thread set there is nothing to wait for, so the call has to return at once.
    idle.StopCalc();
    EXPECT_TRUE(idle.IsIdle());

    const std::string task = m_folder.Write("thread.tpl", GuideTask({20, 22, 24}));
    CPlavo_HDoc doc;
    doc.m_strPathName = task;
    // Created suspended so that SetThread comes before any work of the thread; StopCalc needs to
    // know the thread in order to wait for it.
    CWinThread *thread = AfxBeginThread(&CPlavo_HDoc::CalcAllStepsThreadProc, &doc, 0, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    doc.SetThread(thread);
    thread->ResumeThread();
    doc.StopCalc();
    EXPECT_TRUE(doc.IsIdle());
    // The stop races with the run. It may come after the last step, giving 0, or before it, giving
    // 3, and both are correct.
    EXPECT_TRUE(GetExitCode() == 0 || GetExitCode() == 3) << GetExitCode();
}

// Closing one task's window stops and waits for its run only: a stop that
// came before a run's thread began its work holds for that run, and every
// run started afterwards, of this task or another, calculates.
TEST_F(RunAllStepsTest, AStopWaitedForEndsThatRunOnlyAndLaterRunsCalculate)
{
    const std::string first = m_folder.Write("first.tpl", GuideTask({20, 22, 24}));
    const std::string second = m_folder.Write("second.tpl", GuideTask({20}, 0.1, 1, "second"));
    CPlavo_HDoc closing;
    closing.m_strPathName = first;
    // Begins the run before the thread exists, so the Stop below belongs to a run that has already
    // begun. The null pointer means that no refusal text is wanted.
    ASSERT_TRUE(closing.BeginRun(nullptr));
    CWinThread *thread = AfxBeginThread(&CPlavo_HDoc::CalcAllStepsThreadProc, &closing, 0, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    closing.SetThread(thread);
    // Stopped before the thread ran at all: it must not calculate.
    closing.Stop();
    thread->ResumeThread();
    // Waits for the thread to end, so the result and the messages can be read afterwards.
    closing.StopCalc();
    EXPECT_EQ(closing.GetRunResult(), UMX_EXIT_STOPPED);
    EXPECT_EQ(g_messages.back(), "User cancel run step 1 thread");

    CPlavo_HDoc other;
    // The earlier stop belongs to the closing document, so this one must calculate to the end.
    Run(other, second);
    EXPECT_EQ(other.GetRunResult(), UMX_EXIT_CALCULATED);
    EXPECT_EQ(g_messages.back(), "Finish step 1");

    // The stopped task itself runs again once a run of it begins.
    ASSERT_TRUE(closing.BeginRun(nullptr));
    // The stopped run did not get beyond step 1, so the document still stands there and all three
    // steps are calculated.
    Run(closing, first);
    EXPECT_EQ(closing.GetRunResult(), UMX_EXIT_CALCULATED);
    EXPECT_EQ(g_messages.back(), "Finish step 3");
    // Run calls RunAllSteps directly, with no thread whose end would give back the claim BeginRun
    // took, so the test releases it.
    ReleaseRunFiles(&closing);
}

// Two windows of one task, or two tasks naming one result file: the second
// run is refused before it writes anything, naming the window that writes;
// once the first run's thread has ended the second may start.
TEST_F(RunAllStepsTest, ARunIsRefusedWhileAnotherWindowWritesItsFiles)
{
    // This task and the copy below differ in name only. Both write twice.*, so the copy has to be
    // refused for its result files and not for its task.
    const std::string task = m_folder.Write("twice.tpl", GuideTask({20}, 0.1, 1, "twice"));
    const std::string copy = m_folder.Write("copy.tpl", GuideTask({20}, 0.1, 1, "twice"));
    // Its own folder: every guide names the S-matrix file sm.s beside it.
    std::filesystem::create_directories(m_folder.Path() + "/apart");
    const std::string own = m_folder.Write("apart/own.tpl", GuideTask({20}, 0.1, 1, "own"));
    CPlavo_HDoc writing, again, sameFiles, apart;
    writing.m_strPathName = task;
    writing.SetWindowName("twice.tpl");
    // The same file by another spelling of its path.
    again.m_strPathName = m_folder.Path() + "/./sub/../TWICE.tpl";
    sameFiles.m_strPathName = copy;
    apart.m_strPathName = own;
    // The names of the result files come from the loaded step, so each document loads its step
    // before claims are compared.
    for (CPlavo_HDoc *doc : {&writing, &again, &sameFiles, &apart})
        doc->LoadCurrentStep();
    ASSERT_TRUE(writing.BeginRun(nullptr));

    const struct
    {
        const char *name;
        CPlavo_HDoc *doc;
        const char *refusal;  // null: it may run
    } cases[] = {
        {"the same task", &again, "Not started: this task is being calculated in the window twice.tpl"},
        {"another task with the same result files", &sameFiles,
         "Not started: the window twice.tpl is writing the same result file "},
        {"a task of its own", &apart, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        const bool began = c.doc->BeginRun(&refusal);
        EXPECT_EQ(began, c.refusal == nullptr) << refusal;
        if (c.refusal) {
            // Only the beginning is compared, because the text about a shared file goes on with
            // the name of that file.
            EXPECT_EQ(refusal.compare(0, std::string(c.refusal).size(), c.refusal), 0) << refusal;
            // RunRefusal gives the same answer as BeginRun without starting a run.
            EXPECT_EQ(c.doc->RunRefusal(), refusal);
        } else {
            // A run that was allowed has taken its files. They are given back here, as no thread
            // is started for it.
            c.doc->AbandonRun();
        }
    }
    // The run's thread ends: its claim goes with it.
    CWinThread *thread = AfxBeginThread(&CPlavo_HDoc::CalcAllStepsThreadProc, &writing, 0, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    writing.SetThread(thread);
    thread->ResumeThread();
    writing.StopCalc();
    // StopCalc has waited for the thread, so the claim is gone and the same task may start in the
    // other window.
    EXPECT_EQ(again.RunRefusal(), "");
    ASSERT_TRUE(again.BeginRun(nullptr));
    again.AbandonRun();
}


// A guide step writing base.* and an S-matrix file of the task's own.
std::string NamedStep(double frequency, const std::string &base, const std::string &smatrix)
{
    std::string step = GuideStep(frequency, 0.1, 1, base);
    // "SMATRIX sm;" is 11 characters long. The guide text must contain it: if find came back
    // empty-handed, replace would throw.
    step.replace(step.find("SMATRIX sm;"), 11, "SMATRIX " + smatrix + ";");
    return step;
}

// Steps writing bases[i].*, all with the S-matrix file smatrix.s.
std::string NamedSteps(const std::vector<std::string> &bases, const std::string &smatrix, bool withEnd = true)
{
    std::string text = "! guide\n";
    // Rises by 1 GHz for each step, so four bases get 20, 21, 22 and 23, clear of the 10 GHz that
    // fails.
    double frequency = 20;
    for (const std::string &base : bases)
        text += NamedStep(frequency++, base, smatrix);
    return withEnd ? text + "#EOF\n" : text;
}

// Rows of a port-signal file after its header; -1 without the file.
int SignalRowCount(const std::string &path)
{
    std::ifstream in(path);
    // Keeps a missing file, -1, apart from a file that holds only its header, 0.
    if (!in)
        return -1;
    std::string line;
    int rows = 0;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '!' && line[0] != '#')
            ++rows;
    return rows;
}

// Multi-step tasks whose later steps write a file another task writes: a run
// claims the files of every step it will calculate, so the second run of the
// pair is refused before it writes, naming the window and the file as its
// own task names it; a run that will not reach the shared step is not.
TEST_F(RunAllStepsTest, ARunIsRefusedWhenALaterStepWritesAFileOfAnotherWindowsRun)
{
    // Each of these tasks has an S-matrix name of its own, so a refusal can come only from a base
    // that two tasks share, such as long3 here and in other.tpl.
    m_folder.Write("long.tpl", NamedSteps({"long0", "long1", "long2", "long3"}, "sm_long"));
    m_folder.Write("other.tpl", NamedSteps({"long3"}, "sm_other"));
    m_folder.Write("second.tpl", NamedSteps({"own0", "long1"}, "sm_second"));
    m_folder.Write("apart.tpl", NamedSteps({"apart0", "apart1"}, "sm_apart"));
    std::filesystem::create_directories(m_folder.Path() + "/sub");
    // Seen from the folder sub, "../long3" is the same file as long3 of the tasks above, although
    // the two names differ as text.
    m_folder.Write("sub/below.tpl", NamedSteps({"own", "../long3"}, "sm_below"));
    const struct
    {
        const char *name;
        const char *first;  // runs first, from firstStep, all steps or the loaded one
        int firstStep;
        // False stands for a run of the loaded step alone, which claims that step's files and no
        // others.
        bool firstAll;
        const char *second;  // then asks to run all its steps
        const char *refusal;  // null: it may run
    } cases[] = {
        {"the four-step task runs, the one-step task writes its last file", "long.tpl", 1, true, "other.tpl",
         "Not started: the window long.tpl is writing the same result file long3.t"},
        {"the one-step task runs, the four-step task would write its file in step 4", "other.tpl", 1, true,
         "long.tpl", "Not started: the window other.tpl is writing the same result file long3.t"},
        {"the second step of one task, the second of another", "long.tpl", 1, true, "second.tpl",
         "Not started: the window long.tpl is writing the same result file long1.t"},
        {"a run from step 3 leaves the files of step 2 free", "long.tpl", 3, true, "second.tpl", nullptr},
        {"Run Step of step 1 holds step 1 only", "long.tpl", 1, false, "other.tpl", nullptr},
        {"the file named from another folder, as that task names it", "long.tpl", 1, true, "sub/below.tpl",
         "Not started: the window long.tpl is writing the same result file ../long3.t"},
        {"the task of a running window, named from another folder", "sub/below.tpl", 1, true, "long.tpl",
         "Not started: the window below.tpl is writing the same result file long3.t"},
        {"no shared file", "long.tpl", 1, true, "apart.tpl", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CPlavo_HDoc first, second;
        first.m_strPathName = m_folder.Path() + "/" + c.first;
        // The title is what a refusal names as the window, so sub/below.tpl shows up as
        // "below.tpl".
        first.m_strTitle = std::filesystem::path(c.first).filename().string();
        second.m_strPathName = m_folder.Path() + "/" + c.second;
        second.m_strTitle = std::filesystem::path(c.second).filename().string();
        for (int i = 1; i < c.firstStep; ++i)
            first.NextStep();
        first.LoadCurrentStep();
        second.LoadCurrentStep();
        // Claims the files from firstStep to the last step, or of one step only. Started at step
        // 3, long.tpl holds long2 and long3, which leaves long1 free for second.tpl.
        ASSERT_TRUE(first.BeginRun(nullptr, c.firstAll));
        EXPECT_EQ(first.GetRunFirstStep(), c.firstStep);
        // long.tpl has four steps and other.tpl has one; the remaining first task, sub/below.tpl,
        // has two.
        const int steps = std::string(c.first) == "long.tpl" ? 4 : std::string(c.first) == "other.tpl" ? 1 : 2;
        EXPECT_EQ(first.GetRunLastStep(), c.firstAll ? steps : c.firstStep);
        std::string refusal;
        // Asks for all steps. In the second case the clash lies in step 4 of long.tpl, although
        // only its step 1 is loaded.
        const bool began = second.BeginRun(&refusal);
        EXPECT_EQ(began, c.refusal == nullptr) << refusal;
        if (c.refusal) {
            EXPECT_EQ(refusal, c.refusal);
            EXPECT_EQ(second.RunRefusal(), refusal);
        } else {
            second.AbandonRun();
        }
        first.AbandonRun();
        // Given back, every run may start.
        EXPECT_EQ(second.RunRefusal(), "");
    }
}

// A step whose files another window's run holds when the step is read (the
// task was changed after its run began) is not calculated: the run says so
// and goes on; the other window's file is not touched; the end names the
// steps calculated and not.
TEST_F(RunAllStepsTest, AStepWhoseFileAnotherWindowWritesIsNotCalculatedAndTheEndSaysWhich)
{
    const std::string task = m_folder.Write("long.tpl", NamedSteps({"long0", "long1", "long2", "long3"}, "sm_long"));
    m_folder.Write("other.tpl", NamedSteps({"long3"}, "sm_other"));
    const std::string held = m_folder.Path() + "/long3.t";
    // Known content that this test's run must leave alone; it is compared again at the end.
    std::ofstream(held) << "another window's rows\n";
    CPlavo_HDoc holding;
    holding.m_strPathName = m_folder.Path() + "/other.tpl";
    holding.m_strTitle = "other.tpl";
    holding.LoadCurrentStep();
    // Holds the long3 files throughout the run below without calculating anything.
    ASSERT_TRUE(holding.BeginRun(nullptr));

    CPlavo_HDoc doc;
    // Run goes straight to RunAllSteps without BeginRun, so the run is not refused at its start
    // and meets the held file only on reaching step 4.
    const std::vector<std::string> lines = Run(doc, task);
    // Given back before the checks, so a failed ASSERT cannot leave the files held.
    holding.AbandonRun();
    const std::string refused = "Step 4 is not calculated: the window other.tpl is writing the same result file long3.t";
    std::vector<std::string> expected;
    for (const std::string &line :
         {std::string("Steps: 4"), std::string("Step 1 of 4: start"), std::string("Step 1 of 4: done"),
          std::string("Step 2 of 4: start"), std::string("Step 2 of 4: done"), std::string("Step 3 of 4: start"),
          std::string("Step 3 of 4: done"), "ERROR in calculation (step 4 of 4): " + refused,
          std::string("Steps calculated: 1-3; not calculated: 4"), std::string("RESULT 2: ERROR during calculation")})
        expected.push_back(Prefixed(line));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(doc.GetRunResult(), UMX_EXIT_CALCULATED_WITH_ERRORS);
    EXPECT_EQ(doc.GetRunSummary(), "Steps calculated: 1-3; not calculated: 4");
    EXPECT_EQ(doc.GetRunFailure(), refused);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back(), "Steps calculated: 1-3; not calculated: 4");
    EXPECT_NE(std::find(g_messages.begin(), g_messages.end(), refused), g_messages.end());
    // The step is refused before its start message, so only the reason appears among the messages.
    EXPECT_EQ(std::find(g_messages.begin(), g_messages.end(), "Start step 4"), g_messages.end());
    // Steps 1 to 3 have written their signal files in full, although the run as a whole ends with
    // errors.
    for (const char *base : {"long0", "long1", "long2"})
        EXPECT_GT(SignalRowCount(m_folder.Path() + "/" + base + ".t"), 10) << base;
    std::ifstream in(held);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "another window's rows\n");
}

// The end of a run that stops short names the steps calculated and those
// not, whatever stopped it; a task whose first step does not read says only
// why.
TEST_F(RunAllStepsTest, TheEndOfARunNamesTheStepsCalculatedAndNot)
{
    // A step without its #OUTPUT section does not read.
    std::string noOutput = NamedStep(21, "broken", "sm_b");
    // Cuts the text from #OUTPUT up to, but not including, #END_STEP, so the step is still closed
    // and only the section is missing.
    noOutput.erase(noOutput.find("#OUTPUT"), noOutput.find("#END_STEP") - noOutput.find("#OUTPUT"));
    const struct
    {
        const char *name;
        std::string text;
        // A step that does not read ends the run with 1, even if an earlier step failed in
        // calculation, which alone would give 2. The steps behind it are not calculated either.
        int exitCode;
        // A step that failed in calculation counts as not calculated: with step 2 failing and step
        // 3 unreadable the text is "not calculated: 2, 3".
        const char *summary;  // empty: every step calculated, or none read
        bool failure;         // a reason is kept
        std::vector<int> whole;  // steps (1-based) whose signal file is whole
    } cases[] = {
        {"the second of two steps does not read", NamedStep(20, "s1", "sm_a") + noOutput + "#EOF\n", 1,
         "Steps calculated: 1; not calculated: 2", true, {1}},
        {"the second of three does not read", NamedStep(20, "s1", "sm_a") + noOutput + NamedStep(22, "s3", "sm_a") + "#EOF\n",
         1, "Steps calculated: 1; not calculated: 2, 3", true, {1}},
        {"the first step does not read", noOutput + NamedStep(20, "s2", "sm_a") + "#EOF\n", 1, "", true, {}},
        {"a step fails, one does not read",
         NamedStep(20, "s1", "sm_a") + NamedStep(10, "s2", "sm_a") + noOutput + "#EOF\n", 1,
         "Steps calculated: 1; not calculated: 2, 3", true, {1}},
        {"every step calculated", NamedStep(20, "s1", "sm_a") + NamedStep(22, "s2", "sm_a") + "#EOF\n", 0, "", false,
         {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, because the cases reuse s1.t and s2.t and a file left by
        // an earlier case would pass the row count.
        TempFolder folder;
        const std::string task = folder.Write("task.tpl", c.text);
        CPlavo_HDoc doc;
        g_messages.clear();
        Run(doc, task);
        EXPECT_EQ(doc.GetRunResult(), c.exitCode);
        EXPECT_EQ(doc.GetRunSummary(), c.summary);
        EXPECT_EQ(!doc.GetRunFailure().empty(), c.failure) << doc.GetRunFailure();
        // True when the summary has at least one character; only then must it be the last status
        // message.
        if (*c.summary) {
            ASSERT_FALSE(g_messages.empty());
            EXPECT_EQ(g_messages.back(), c.summary);
        }
        for (int step : c.whole)
            EXPECT_GT(SignalRowCount(folder.Path() + "/s" + std::to_string(step) + ".t"), 10) << "step " << step;
    }
}

// The warning a run ends with is its own: another window's run warning on
// its thread meanwhile is not this window's.
TEST_F(RunAllStepsTest, ARunEndsWithItsOwnWarningNotAnotherWindows)
{
    const std::string task = m_folder.Write("warned.tpl", NamedSteps({"w0", "w1"}, "sm_w"));
    const struct
    {
        const char *name;
        bool ownWarning;  // the run's own thread warns in step 1
        bool otherWarning;  // another thread warns while the run calculates
    } cases[] = {
        {"another window warns", false, true},
        {"this window warns", true, false},
        {"both warn", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CPlavo_HDoc doc;
        g_messages.clear();
        // Static, so that the lambda below can use them without a capture and still be passed as a
        // plain function.
        static bool s_own, s_other;
        s_own = c.ownWarning;
        s_other = c.otherWarning;
        // Replaces the fixture's hook, so it has to call RecordStatus itself to keep the messages
        // coming.
        SetStatusPaneHook([](int pane, const char *text) {
            RecordStatus(pane, text);
            if (pane != 0 || std::string(text) != "Start step 1")
                return;
            // The hook is called on the run's own thread, so this warning belongs to the run.
            if (s_own)
                SetLastWarning("WARNING: this window");
            // The join makes the other warning complete before step 1 goes on. When both warn, the
            // other one is therefore the later, and the run must still end with its own.
            if (s_other)
                std::thread([] { SetLastWarning("WARNING: another window"); }).join();
        });
        CWinThread *thread = AfxBeginThread(&CPlavo_HDoc::CalcAllStepsThreadProc, &doc, 0, 0, CREATE_SUSPENDED);
        ASSERT_NE(thread, nullptr);
        // Set while the thread is still suspended, so the run finds its task when it is resumed.
        doc.m_strPathName = task;
        doc.SetThread(thread);
        thread->ResumeThread();
        // Polls for the end instead of calling StopCalc, which would stop the run that has to
        // finish here.
        while (doc.IsCalcThreadAlive())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SetStatusPaneHook(&RecordStatus);
        EXPECT_EQ(doc.GetRunResult(), UMX_EXIT_CALCULATED);
        EXPECT_EQ(doc.GetRunWarning(), c.ownWarning ? "WARNING: this window" : "");
        ASSERT_FALSE(g_messages.empty());
        // The run's own warning takes the place of the finish message as the last text; another
        // thread's warning leaves "Finish step 2" there.
        if (c.ownWarning)
            EXPECT_EQ(g_messages.back(), "WARNING: this window");
        else
            EXPECT_EQ(g_messages.back(), "Finish step 2");
    }
}

}  // namespace
