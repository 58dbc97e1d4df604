// The calculation-time report: duration formats, the layout of a step
// section and of the summary, the ALL row against the rows above it, and the
// report file name beside the task.
#include "umxcalctimereport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
    return lines;
}

bool HasLine(const std::vector<std::string> &lines, const std::string &line)
{
    for (const std::string &l : lines)
        if (l == line)
            return true;
    return false;
}

const std::string *LineStarting(const std::vector<std::string> &lines, const std::string &prefix)
{
    for (const std::string &l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0)
            return &l;
    return nullptr;
}

int64_t Ns(double seconds)
{
    return static_cast<int64_t>(seconds * 1e9 + 0.5);
}

sStepTiming Step(int number, int state, double scale)
{
    sStepTiming s{};
    s.nStep = number;
    s.nX = 32;
    s.nY = 14;
    s.dNodes = 448;
    s.nBlock = 4;
    s.nTmax = 100;
    s.nTDone = 100;
    s.dT = 2.4e-12;
    s.dDelta = 0.001;
    s.nState = state;
    s.started.wHour = 9;
    s.started.wMinute = 5;
    s.started.wSecond = 7;
    s.nPhase[TIMING_A2_PREPROCESS] = Ns(0.010 * scale);
    s.nPhase[TIMING_A3_SECTIONS] = Ns(0.002 * scale);
    s.nPhase[TIMING_B1_OUTPUT_FILES] = Ns(0.003 * scale);
    s.nPhase[TIMING_B4_BLOCKS] = Ns(0.004 * scale);
    s.nPhase[TIMING_C1_EXCITATION] = Ns(0.100 * scale);
    s.nPhase[TIMING_C2_SWEEPS] = Ns(1.200 * scale);
    s.nPhase[TIMING_C3_SCATTER] = Ns(0.050 * scale);
    s.nPhase[TIMING_C4_SIGNALS] = Ns(0.020 * scale);
    s.nPhase[TIMING_LOOP_TOTAL] = Ns(1.400 * scale);
    s.nPhase[TIMING_D2_END_OF_RUN] = Ns(0.030 * scale);
    s.nPhase[TIMING_RUNSTEP_WALL] = Ns(1.440 * scale);
    return s;
}

TEST(CalcTimeReport, DurationsRoundToTheMillisecondWithUnlimitedHoursAndASign)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {3725.25, "1:02:05.250"}, {0.0004, "0:00:00.000"}, {0.0005, "0:00:00.001"},
        {0.0, "0:00:00.000"},     {59.9996, "0:01:00.000"}, {-1.5, "-0:00:01.500"},
        {360000.0, "100:00:00.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(FormatDurationSeconds(3725.25), "1:02:05.250  (3725.250000 s)");
}

TEST(CalcTimeReport, PhaseRowsShowTheShareOnlyForAPositiveStepTotal)
{
    char with[256], without[256];
    std::snprintf(with, sizeof with, "   %-50s %15s %14.6f  %6.2f %%\r\n", "C2 x", "0:00:01.000", 1.0, 25.0);
    std::snprintf(without, sizeof without, "   %-50s %15s %14.6f\r\n", "C2 x", "0:00:01.000", 1.0);
    EXPECT_EQ(FormatTimeRow("C2 x", 1.0, 4.0), with);
    EXPECT_EQ(FormatTimeRow("C2 x", 1.0, 0.0), without);
}

TEST(CalcTimeReport, ASmallRunHasHeaderStepSectionsSummaryTotalsAndSpeed)
{
    sCalcTimeData data;
    data.taskPath = "/data/filter.tpl";
    data.kernelIdent = "Plavex_X (plavex_x)";
    data.history = {Step(1, STEP_STATE_FINISHED, 1.0), Step(2, STEP_STATE_ERROR, 2.0)};
    data.current = data.history.back();
    data.run.bRunAll = 1;
    data.run.start.wYear = 2024;
    data.run.start.wMonth = 3;
    data.run.start.wDay = 4;
    data.run.start.wHour = 9;
    data.run.start.wMinute = 5;
    data.run.start.wSecond = 6;
    data.run.nLoadNs = Ns(0.5);
    data.run.nRunWallNs = Ns(5.0);
    data.run.dCpuUser = 3.0;
    data.run.dCpuSystem = 1.0;
    const std::vector<std::string> lines = Lines(MakeCalcTimeReport(data));
    const std::string rule(78, '='), separator(78, '-');

    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], " UMX Suite - calculation time report");
    EXPECT_EQ(lines[2], rule);
    EXPECT_EQ(lines.back(), rule);
    ASSERT_TRUE(LineStarting(lines, "Kernel             : Plavex_X (plavex_x), platform linux64, build "));
    EXPECT_TRUE(HasLine(lines, "Project (.tpl)     : /data/filter.tpl"));
    EXPECT_TRUE(HasLine(lines, "Run started        : 2024-03-04 09:05:06 (Run all)"));
    EXPECT_TRUE(LineStarting(lines, "Computer           : "));
    EXPECT_TRUE(LineStarting(lines, "CPU                : "));
    EXPECT_TRUE(LineStarting(lines, "RAM                : "));
    EXPECT_TRUE(HasLine(lines, "Timer              : QueryPerformanceCounter, 1000000000 Hz (resolution 0.001 us)"));

    // Step sections, in order, with their state.
    EXPECT_TRUE(HasLine(lines, " STEP 1  (finished), started 09:05:07"));
    EXPECT_TRUE(HasLine(lines, " STEP 2  (error), started 09:05:07"));
    EXPECT_TRUE(HasLine(lines, " Grid: nX = 32, nY = 14, nodes = 448; blocks = 4"));
    EXPECT_TRUE(HasLine(lines, " Time steps: 100 of 100 done; dt = 2.4e-12 s; delta = 0.001 m"));
    EXPECT_TRUE(HasLine(lines, " Compute: CPU"));
    EXPECT_TRUE(HasLine(lines, " Distribution files (.eps): not used"));
    // Step 1: total 1.449 s (A 0.012, B 0.007, C 1.4, D 0.03); pure 1.33 s.
    char overhead[256];
    std::snprintf(overhead, sizeof overhead, "   %-50s %15s %14.6f  %6.2f %%", "C8 Loop overhead (not attributed)",
                  "0:00:00.050", 0.05, 100 * 0.05 / 1.449);
    EXPECT_TRUE(HasLine(lines, overhead)) << overhead;
    EXPECT_TRUE(HasLine(lines, " PURE CALCULATION TIME (C1+C2+C3) ...... 0:00:01.330  (1.330000 s)"));
    EXPECT_TRUE(HasLine(lines, " TOTAL STEP TIME (A+B+C+D+E) ........... 0:00:01.449  (1.449000 s)"));
    EXPECT_TRUE(HasLine(lines, " Speed: 29687.500 ns per node per time step; 0.03 million node-updates per second"));
    EXPECT_TRUE(HasLine(lines, " Share of pure calculation in the step: 91.79 %"));

    // Summary: header, one row per step, ALL = column sums.
    EXPECT_TRUE(HasLine(lines, " SUMMARY FOR ALL STEPS (h:mm:ss.mmm)"));
    char row1[256], row2[256], all[256];
    std::snprintf(row1, sizeof row1, " %4d %12s %12s %12s %12s %12s %12s %12s %12s  %s", 1, "0:00:00.012",
                  "0:00:00.007", "0:00:01.400", "0:00:01.330", "0:00:00.023", "0:00:00.030", "0:00:00.000",
                  "0:00:01.449", "finished");
    std::snprintf(row2, sizeof row2, " %4d %12s %12s %12s %12s %12s %12s %12s %12s  %s", 2, "0:00:00.024",
                  "0:00:00.014", "0:00:02.800", "0:00:02.660", "0:00:00.046", "0:00:00.060", "0:00:00.000",
                  "0:00:02.898", "error");
    std::snprintf(all, sizeof all, " ALL  %12s %12s %12s %12s %12s %12s %12s %12s", "0:00:00.036", "0:00:00.021",
                  "0:00:04.200", "0:00:03.990", "0:00:00.069", "0:00:00.090", "0:00:00.000", "0:00:04.347");
    EXPECT_TRUE(HasLine(lines, row1)) << row1;
    EXPECT_TRUE(HasLine(lines, row2)) << row2;
    EXPECT_TRUE(HasLine(lines, all)) << all;

    EXPECT_TRUE(HasLine(lines, " Preprocessor before the steps (Run all, count of steps) : 0:00:00.500  (0.500000 s)"));
    EXPECT_TRUE(HasLine(lines, " PURE CALCULATION TIME, all steps                          : 0:00:03.990  (3.990000 s)"));
    EXPECT_TRUE(HasLine(lines, " Total of all phases, all steps                            : 0:00:04.847  (4.847000 s)"));
    EXPECT_TRUE(HasLine(lines, " TOTAL CALCULATION TIME (wall, from Run to the end)       : 0:00:05.000  (5.000000 s)"));
    EXPECT_TRUE(HasLine(lines, "   user 0:00:03.000  (3.000000 s), system 0:00:01.000  (1.000000 s)"));
    EXPECT_TRUE(HasLine(lines, "   CPU / wall = 80.0 % (the rest - waiting: disk, swap, sound signal, window messages)"));
    EXPECT_TRUE(HasLine(lines, " Notes:"));
}

TEST(CalcTimeReport, BeforeAnyRunTheCurrentRecordIsOneNotRunStepWithoutShares)
{
    sCalcTimeData data;
    data.current.nStep = 1;
    const std::vector<std::string> lines = Lines(MakeCalcTimeReport(data));
    EXPECT_TRUE(HasLine(lines, " STEP 1  (not run), started 00:00:00"));
    EXPECT_FALSE(LineStarting(lines, "Run started"));
    EXPECT_FALSE(LineStarting(lines, " Share of pure calculation"));
    EXPECT_FALSE(LineStarting(lines, " Speed:"));
    EXPECT_FALSE(LineStarting(lines, " TOTAL CALCULATION TIME"));
    EXPECT_FALSE(LineStarting(lines, " CPU time of the calculation thread"));
    char noShare[256];
    std::snprintf(noShare, sizeof noShare, "   %-50s %15s %14.6f", "C2 Scattering in the grid nodes (calculation)",
                  "0:00:00.000", 0.0);
    EXPECT_TRUE(HasLine(lines, noShare));
    char row[256];
    std::snprintf(row, sizeof row, " %4d %12s %12s %12s %12s %12s %12s %12s %12s  %s", 1, "0:00:00.000",
                  "0:00:00.000", "0:00:00.000", "0:00:00.000", "0:00:00.000", "0:00:00.000", "0:00:00.000",
                  "0:00:00.000", "not run");
    EXPECT_TRUE(HasLine(lines, row));
}

TEST(CalcTimeReport, AReportDuringARunMarksItStillRunningAndListsTheRunningStep)
{
    sCalcTimeData data;
    data.history = {Step(1, STEP_STATE_FINISHED, 1.0)};
    data.current = Step(2, STEP_STATE_RUNNING, 0.5);
    data.run.bRunning = 1;
    data.run.bRunAll = 1;
    data.run.start.wYear = 2024;
    data.run.nRunStartNs = UmxMonotonicNs() - Ns(2.0);
    const std::vector<std::string> lines = Lines(MakeCalcTimeReport(data));
    const std::string *started = LineStarting(lines, "Run started        : ");
    ASSERT_TRUE(started);
    EXPECT_NE(started->find("(Run all)  - STILL RUNNING"), std::string::npos) << *started;
    EXPECT_TRUE(LineStarting(lines, " STEP 2  (running)"));
    const std::string *wall = LineStarting(lines, " TOTAL CALCULATION TIME (wall, from Run to the end)       : 0:00:02.");
    ASSERT_TRUE(wall);
    EXPECT_NE(wall->find(" (running)"), std::string::npos);
}

TEST(CalcTimeReport, ANegativeLoopOverheadShowsWithAMinusSign)
{
    sCalcTimeData data;
    sStepTiming s = Step(1, STEP_STATE_FINISHED, 1.0);
    s.nPhase[TIMING_LOOP_TOTAL] = Ns(1.0);  // less than C1 + C2 + C3
    data.history = {s};
    const std::string text = MakeCalcTimeReport(data);
    EXPECT_NE(text.find(FormatTimeRow("C8 Loop overhead (not attributed)", -0.35, 1.049)), std::string::npos);
    EXPECT_NE(text.find("-0:00:00.350"), std::string::npos);
}

TEST(CalcTimeReport, TheFileNameCutsOnlyAnExtensionOfTheLastPathComponent)
{
    const struct
    {
        const char *task;
        const char *ident;
        const char *name;
    } cases[] = {
        {"/data/filter.tpl", "Plavex_X (plavex_x)", "/data/filter.timing_X_linux64.txt"},
        {"/data/filter.tpl", "Plavex_H (plavex_h)", "/data/filter.timing_H_linux64.txt"},
        {"/home/u/a.b/task.tpl", "Plavex_X (plavex_x)", "/home/u/a.b/task.timing_X_linux64.txt"},
        {"/home/u/task", "Plavex_X (plavex_x)", "/home/u/task.timing_X_linux64.txt"},
        {"/home/u/v1.2/task", "Plavex_X (plavex_x)", "/home/u/v1.2/task.timing_X_linux64.txt"},
        {"C:\\v1.2\\task", "Plavex_X (plavex_x)", "C:\\v1.2\\task.timing_X_linux64.txt"},
        {".tpl", "Plavex_H (plavex_h)", ".tpl.timing_H_linux64.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalcTimeReportFileName(c.task, c.ident), c.name) << c.task;
}

}  // namespace
