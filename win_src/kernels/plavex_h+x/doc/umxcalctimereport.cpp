/*
 * Turns the phase counters of a run into a plain text report and writes it beside the task.
 * MakeCalcTimeReport works on a snapshot passed by the caller: it prints the header and computer
 * lines, one section per step through MakeStepTimeReport, then a summary table and the totals.
 * Step sections and summary both get their figures from Derive, so a change to its grouping shows
 * in both. The text is built in memory first, and WriteCalcTimeReport stores it in one call.
 */
#include "umxcalctimereport.h"

#include "umxfieldfile.h"
#include "umxliberror.h"
#include "umxmemory.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char kSeparator[] = "------------------------------------------------------------------------------\r\n";
const char kRule[] = "==============================================================================\r\n";

// A state without a case of its own reads as "not run".
const char *StateText(int state)
{
    switch (state) {
    case STEP_STATE_RUNNING:
        return "running";
    case STEP_STATE_FINISHED:
        return "finished";
    case STEP_STATE_STOPPED:
        return "stopped by user";
    case STEP_STATE_ERROR:
        return "error";
    default:
        return "not run";
    }
}

// The derived times of one step, in seconds.
struct StepSeconds
{
    // Seconds per phase, indexed by the same TIMING_ slots as the raw counts in the record.
    double phase[TIMING_SLOT_COUNT] = {};
    // The sums of the report sections A to E.
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    // The total is the sum of a to e. The other three cut across those sections and must not be
    // added to it.
    double total = 0, pure = 0, disk = 0, loopOverhead = 0;
};

// Converts the counts of one record to seconds and groups them. A frequency of zero or less makes
// every result zero instead of dividing by it.
StepSeconds Derive(const sStepTiming &record, int64_t frequency)
{
    StepSeconds s;
    const double perCount = frequency > 0 ? 1.0 / static_cast<double>(frequency) : 0.0;
    for (int i = 0; i < TIMING_SLOT_COUNT; ++i)
        s.phase[i] = static_cast<double>(record.nPhase[i]) * perCount;
    const double *p = s.phase;
    s.a = p[TIMING_A1_RELEASE] + p[TIMING_A2_PREPROCESS] + p[TIMING_A3_SECTIONS];
    // B5 and B5a are parts of B4.
    s.b = p[TIMING_B1_OUTPUT_FILES] + p[TIMING_B2_DISTRIBUTION_FILES] + p[TIMING_B3_GRID_MEMORY] + p[TIMING_B4_BLOCKS]
        + p[TIMING_B6_COEFFICIENTS] + p[TIMING_B7_TOPOLOGY];
    // The loop counts with its whole measured time, not as the sum of C1 to C7, so time between
    // the phases still reaches the total.
    s.c = p[TIMING_LOOP_TOTAL];
    s.d = p[TIMING_D1_DISTRIBUTION_FILES] + p[TIMING_D2_END_OF_RUN];
    s.e = p[TIMING_E1_SOUND];
    s.total = s.a + s.b + s.c + s.d + s.e;
    // C1 contains the signal-file writes, which are C4.
    s.pure = p[TIMING_C1_EXCITATION] + p[TIMING_C2_SWEEPS] + p[TIMING_C3_SCATTER] - p[TIMING_C4_SIGNALS];
    // B5 is named here although it lies inside B4, because only that part of B4 is writing. The
    // sum draws on sections B and C, so it overlaps both b and c.
    s.disk = p[TIMING_B1_OUTPUT_FILES] + p[TIMING_B2_DISTRIBUTION_FILES] + p[TIMING_B5_EPS_WRITE]
           + p[TIMING_B7_TOPOLOGY] + p[TIMING_C4_SIGNALS] + p[TIMING_C5_FIELD_FILES];
    // What remains of the loop after its measured phases. C4 is left out of the deduction because
    // C1 already holds it; deducting it again would make the overhead too small. A loop of 60 s
    // with 58 s in the listed phases leaves 2 s.
    s.loopOverhead = p[TIMING_LOOP_TOTAL]
                   - (p[TIMING_C1_EXCITATION] + p[TIMING_C2_SWEEPS] + p[TIMING_C3_SCATTER] + p[TIMING_C5_FIELD_FILES]
                      + p[TIMING_C6_DISTRIBUTION] + p[TIMING_C7_STATUS]);
    return s;
}

// One printed line of a phase table. The order of the rows in a table is the order in the report.
struct Row
{
    const char *label;
    int slot;  // -1: the loop overhead
};

const Row kRowsA[] = {
    {"A1 Release of data of the previous step", TIMING_A1_RELEASE},
    {"A2 Preprocessor: macro expansion of .tpl", TIMING_A2_PREPROCESS},
    {"A3 Reading #PARM/#TOPOLOGY/#LINK_LIST/#OUTPUT", TIMING_A3_SECTIONS},
};
// The indented B5 and B5a rows repeat time already shown in B4, so the percentages of this table
// add up to more than the share of section B when they are not zero.
const Row kRowsB[] = {
    {"B1 Output files: delete old, create signal file", TIMING_B1_OUTPUT_FILES},
    {"B2 FIELD_DISTRIBUTION: create files", TIMING_B2_DISTRIBUTION_FILES},
    {"B3 Grid memory: allocation and zeroing", TIMING_B3_GRID_MEMORY},
    {"B4 Blocks on the grid (eps, metal, ports), total", TIMING_B4_BLOCKS},
    {"B5   incl. writing eps-distribution file(s)", TIMING_B5_EPS_WRITE},
    {"B5a  incl. FILE blocks (distribution from file)", TIMING_B5A_EPS_READ},
    {"B6 eps -> node admittance", TIMING_B6_COEFFICIENTS},
    {"B7 Writing TOPOLOGY file", TIMING_B7_TOPOLOGY},
};
// C4 is likewise contained in C1, and the last row is the whole loop, so these rows are not meant
// to be summed. The slot -1 makes AppendRows take the derived overhead instead of indexing the
// phases.
const Row kRowsC[] = {
    {"C1 Port excitation (calculation)", TIMING_C1_EXCITATION},
    {"C2 Scattering in the grid nodes (calculation)", TIMING_C2_SWEEPS},
    {"C3 Block nodes: metal/absorber/ports (calc.)", TIMING_C3_SCATTER},
    {"C4 Writing nT and port signals to file (disk)", TIMING_C4_SIGNALS},
    {"C5 Writing FIELDS file (disk)", TIMING_C5_FIELD_FILES},
    {"C6 FIELD_DISTRIBUTION accumulation", TIMING_C6_DISTRIBUTION},
    {"C7 Status bar updates", TIMING_C7_STATUS},
    {"C8 Loop overhead (not attributed)", -1},
    {"   Time loop, total (wall)", TIMING_LOOP_TOTAL},
};
const Row kRowsD[] = {
    {"D1 FIELD_DISTRIBUTION: .AMP/.FAZ/.DAT, dir. pattern", TIMING_D1_DISTRIBUTION_FILES},
    {"D2 S-matrix (.s)", TIMING_D2_END_OF_RUN},
};
const Row kRowsE[] = {
    {"E1 Sound signal at the end of the step", TIMING_E1_SOUND},
};

// The row count is deduced from the array, so a table can gain a row without a count to update.
// Percentages refer to the total of the step, not to that of the section.
template <size_t N>
void AppendRows(std::string &text, const char *title, const Row (&rows)[N], const StepSeconds &s)
{
    text += title;
    for (const Row &row : rows)
        text += FormatTimeRow(row.label, row.slot < 0 ? s.loopOverhead : s.phase[row.slot], s.total);
}

}  // namespace

std::string FormatDuration(double seconds)
{
    // Rounding to whole milliseconds happens before the split, so a carry runs through all fields:
    // 59.9996 s becomes 60000 ms and prints as 0:01:00.000, not as 60 seconds. The sign is put in
    // front separately.
    const long long ms = static_cast<long long>(std::fabs(seconds) * 1000.0 + 0.5);
    const long long hours = ms / 3600000;
    // Each field is the count in its unit less what the next larger unit holds. For 3725.5 s that
    // is 3725500 ms: 1 hour, 62 - 60 = 2 minutes, 3725 - 3720 = 5 seconds and 500 ms, printed as
    // 1:02:05.500.
    const int minutes = static_cast<int>(ms / 60000 - 60 * hours);
    const int secs = static_cast<int>(ms / 1000 - 60 * (ms / 60000));
    const int millis = static_cast<int>(ms % 1000);
    return FormatText("%s%lld:%02d:%02d.%03d", seconds < 0 ? "-" : "", hours, minutes, secs, millis);
}

std::string FormatDurationSeconds(double seconds)
{
    return FormatText("%s  (%.6f s)", FormatDuration(seconds).c_str(), seconds);
}

std::string FormatTimeRow(const char *label, double seconds, double stepTotal)
{
    const std::string duration = FormatDuration(seconds);
    // Without a positive total there is nothing to divide by, so the percentage column is dropped
    // and the other columns keep their widths.
    if (stepTotal > 0)
        return FormatText("   %-50s %15s %14.6f  %6.2f %%\r\n", label, duration.c_str(), seconds,
                          100.0 * seconds / stepTotal);
    return FormatText("   %-50s %15s %14.6f\r\n", label, duration.c_str(), seconds);
}

// Expects the phase counts in nanoseconds, as the fixed frequency below shows; a caller with
// another timer rate has to scale them first, as MakeCalcTimeReport does. The separator is printed
// above and below the title line.
std::string MakeStepTimeReport(const sStepTiming &record, const char *separator)
{
    const StepSeconds s = Derive(record, 1000000000);
    std::string text = separator;
    text += FormatText(" STEP %d  (%s), started %02d:%02d:%02d\r\n", record.nStep, StateText(record.nState),
                       record.started.wHour, record.started.wMinute, record.started.wSecond);
    text += separator;
    text += FormatText(" Grid: nX = %d, nY = %d, nodes = %.0f; blocks = %d\r\n", record.nX, record.nY, record.dNodes,
                       record.nBlock);
    text += FormatText(" Time steps: %d of %d done; dt = %.6g s; delta = %.6g m\r\n", record.nTDone, record.nTmax,
                       record.dT, record.dDelta);
    // An empty device name is reported as the CPU.
    text += FormatText(" Compute: %s\r\n", record.szDevice[0] ? record.szDevice : "CPU");
    if (record.nEpsFilesWritten || record.nEpsFilesRead)
        text += FormatText(" Distribution files (.eps): written by %d block(s), read by %d block(s)\r\n",
                           record.nEpsFilesWritten, record.nEpsFilesRead);
    else
        text += " Distribution files (.eps): not used\r\n";
    text += "\r\n";
    // The widths here match those in FormatTimeRow, so the two have to change together.
    text += FormatText("   %-50s %15s %14s  %8s\r\n", "Phase", "h:mm:ss.mmm", "seconds", "% of step");
    AppendRows(text, " A. PREPROCESSOR AND INPUT\r\n", kRowsA, s);
    AppendRows(text, " B. PREPARATION FOR THE CALCULATION\r\n", kRowsB, s);
    AppendRows(text, " C. TIME LOOP\r\n", kRowsC, s);
    AppendRows(text, " D. POSTPROCESSOR\r\n", kRowsD, s);
    AppendRows(text, " E. OTHER\r\n", kRowsE, s);
    text += "\r\n";
    // A separately measured time that serves as a cross-check and is not part of the total.
    // Section A is left out of the comparison; the difference printed is time that no phase
    // accounts for.
    const double runWall = s.phase[TIMING_RUNSTEP_WALL];
    text += FormatText(" PURE CALCULATION TIME (C1+C2+C3) ...... %s\r\n", FormatDurationSeconds(s.pure).c_str());
    text += FormatText(" Disk writes (B1+B2+B5+B7+C4+C5) ....... %s\r\n", FormatDurationSeconds(s.disk).c_str());
    text += FormatText(" TOTAL STEP TIME (A+B+C+D+E) ........... %s\r\n", FormatDurationSeconds(s.total).c_str());
    text += FormatText(" RunStep wall time (B+C+D+E, check) .... %s; not attributed %.6f s\r\n",
                       FormatDurationSeconds(runWall).c_str(), runWall - (s.b + s.c + s.d + s.e));
    // All three values are needed: steps and nodes form one divisor, the pure time the other. With
    // 1000 steps on 1000000 nodes in 2 s there are 1e9 updates, which gives 2 ns per update and
    // 500 million updates per second.
    if (record.nTDone > 0 && record.dNodes > 0 && s.pure > 0) {
        const double updates = static_cast<double>(record.nTDone) * record.dNodes;
        text += FormatText(" Speed: %.3f ns per node per time step; %.2f million node-updates per second\r\n",
                           s.pure * 1e9 / updates, updates / s.pure * 1e-6);
    }
    if (s.total > 0)
        text += FormatText(" Share of pure calculation in the step: %.2f %%\r\n", 100.0 * s.pure / s.total);
    text += "\r\n";
    return text;
}

std::string DescribeComputer()
{
    // The buffer is zeroed and one byte longer than the length passed on, so the name stays
    // terminated even when it is truncated.
    char host[256] = {};
    std::string hostName = "?";
    if (gethostname(host, 255) == 0 && host[0])
        hostName = host;

    std::string model = "?";
    // On Linux this file has a block for each logical processor. The loop ends at the first "model
    // name" line, and the model stays "?" if the file, the line or its colon is missing.
    if (FILE *cpu = std::fopen("/proc/cpuinfo", "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, cpu)) {
            if (std::strncmp(line, "model name", 10) != 0)
                continue;
            const char *colon = std::strchr(line, ':');
            if (colon) {
                const char *start = colon + 1;
                while (*start == ' ' || *start == '\t')
                    ++start;
                std::string value = start;
                // The line read by fgets still carries its line end, which would break the report
                // line in two.
                while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
                    value.pop_back();
                // An empty or overlong value leaves the "?" in place.
                if (!value.empty() && value.size() < 255)
                    model = value;
            }
            break;
        }
        std::fclose(cpu);
    }
    // sysconf answers -1 on failure; the report then states one processor.
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    const unsigned processors = online > 0 ? static_cast<unsigned>(online) : 1u;

    unsigned long long total = 0, available = 0;
    ReadMachineMemory(total, available);
    // The divisor is 2 to the power of 30, so 17179869184 bytes print as 16.0.
    const double gib = 1024.0 * 1024.0 * 1024.0;
    std::string text = FormatText("Computer           : %s\r\n", hostName.c_str());
    text += FormatText("CPU                : %s; logical processors: %u\r\n", model.c_str(), processors);
    text += FormatText("RAM                : %.1f GB installed, %.1f GB free at report time\r\n",
                       static_cast<double>(total) / gib, static_cast<double>(available) / gib);
    return text;
}

std::string MakeCalcTimeReport(const sCalcTimeData &data)
{
    // The list and the run record are copied because both may be changed below, while the caller's
    // snapshot stays as it was.
    std::vector<sStepTiming> records = data.history;
    sRunTiming run = data.run;
    // A run in progress has no final wall time yet, so it is measured up to now. The start value
    // must come from the same monotonic clock.
    if (run.bRunning)
        run.nRunWallNs = UmxMonotonicNs() - run.nRunStartNs;
    // The current step is added while it is running. It is also added when there is no history, so
    // the report has at least one step section.
    if (data.current.nState == STEP_STATE_RUNNING || records.empty())
        records.push_back(data.current);
    const double perCount = data.nFrequency > 0 ? 1.0 / static_cast<double>(data.nFrequency) : 0.0;

    std::string text = kRule;
    text += " UMX Suite - calculation time report\r\n";
    text += kRule;
    text += FormatText("Kernel             : %s, platform %s, build %s\r\n", data.kernelIdent.c_str(), "linux64",
                       __DATE__);
    text += FormatText("Project (.tpl)     : %s\r\n", data.taskPath.c_str());
    const sUmxDateTime now = UmxLocalDateTime();
    text += FormatText("Report created     : %04d-%02d-%02d %02d:%02d:%02d\r\n", now.wYear, now.wMonth, now.wDay,
                       now.wHour, now.wMinute, now.wSecond);
    // Year 0 stands for a run that has no start date, and the line is left out.
    if (run.start.wYear != 0)
        text += FormatText("Run started        : %04d-%02d-%02d %02d:%02d:%02d (%s)%s\r\n", run.start.wYear,
                           run.start.wMonth, run.start.wDay, run.start.wHour, run.start.wMinute, run.start.wSecond,
                           run.bRunAll ? "Run all" : "Run step", run.bRunning ? "  - STILL RUNNING" : "");
    text += DescribeComputer();
    text += FormatText("Timer              : QueryPerformanceCounter, %lld Hz (resolution %.3f us)\r\n",
                       static_cast<long long>(data.nFrequency),
                       data.nFrequency > 0 ? 1e6 / static_cast<double>(data.nFrequency) : 0.0);
    rusage usage{};
    // Linux gives ru_maxrss in kilobytes, hence the factor of 1024 before the conversion to
    // megabytes.
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        text += FormatText("Peak memory        : %.1f MB (peak working set of the process)\r\n",
                           static_cast<double>(usage.ru_maxrss) * 1024.0 / (1024.0 * 1024.0));
    text += "\r\n";

    for (const sStepTiming &record : records) {
        // Only this copy is scaled, since the summary below derives its figures from the unscaled
        // records with the real frequency. At 10 MHz a count of 25000000 is 2.5 s and becomes
        // 2500000000 ns.
        sStepTiming scaled = record;
        // The step section reads nanoseconds; other timer rates are scaled.
        if (data.nFrequency != 1000000000 && data.nFrequency > 0)
            for (int64_t &count : scaled.nPhase)
                count = static_cast<int64_t>(static_cast<double>(count) * perCount * 1e9);
        text += MakeStepTimeReport(scaled, kSeparator);
    }

    text += kSeparator;
    text += " SUMMARY FOR ALL STEPS (h:mm:ss.mmm)\r\n";
    text += kSeparator;
    text += " Step  Prepr+input  Preparation    Time loop   Pure calc.   Disk write    Postproc.        Sound   Step total"
            "  State\r\n";
    // Holds the totals in the order of the columns below. The closing lines pick index 3 for pure
    // calculation and index 7 for the step total, so reordering the columns means changing those
    // as well.
    double sums[8] = {};
    for (const sStepTiming &record : records) {
        const StepSeconds s = Derive(record, data.nFrequency);
        // The pure and disk columns are parts of the other phases, so a row adds up to its step
        // total only without them.
        const double columns[8] = {s.a, s.b, s.c, s.pure, s.disk, s.d, s.e, s.total};
        for (int i = 0; i < 8; ++i)
            sums[i] += columns[i];
        text += FormatText(" %4d %12s %12s %12s %12s %12s %12s %12s %12s  %s\r\n", record.nStep,
                           FormatDuration(columns[0]).c_str(), FormatDuration(columns[1]).c_str(),
                           FormatDuration(columns[2]).c_str(), FormatDuration(columns[3]).c_str(),
                           FormatDuration(columns[4]).c_str(), FormatDuration(columns[5]).c_str(),
                           FormatDuration(columns[6]).c_str(), FormatDuration(columns[7]).c_str(),
                           StateText(record.nState));
    }
    text += FormatText(" ALL  %12s %12s %12s %12s %12s %12s %12s %12s\r\n", FormatDuration(sums[0]).c_str(),
                       FormatDuration(sums[1]).c_str(), FormatDuration(sums[2]).c_str(),
                       FormatDuration(sums[3]).c_str(), FormatDuration(sums[4]).c_str(),
                       FormatDuration(sums[5]).c_str(), FormatDuration(sums[6]).c_str(),
                       FormatDuration(sums[7]).c_str());
    text += "\r\n";

    const double load = static_cast<double>(run.nLoadNs) * perCount;
    const double wall = static_cast<double>(run.nRunWallNs) * perCount;
    text += FormatText(" Preprocessor before the steps (Run all, count of steps) : %s\r\n",
                       FormatDurationSeconds(load).c_str());
    text += FormatText(" PURE CALCULATION TIME, all steps                          : %s\r\n",
                       FormatDurationSeconds(sums[3]).c_str());
    // The load time belongs to no step, so it is added once to the sum of the step totals.
    text += FormatText(" Total of all phases, all steps                            : %s\r\n",
                       FormatDurationSeconds(load + sums[7]).c_str());
    if (wall > 0)
        text += FormatText(" TOTAL CALCULATION TIME (wall, from Run to the end)       : %s%s\r\n",
                           FormatDurationSeconds(wall).c_str(), run.bRunning ? " (running)" : "");
    // A negative value marks CPU time that was not measured; BeginRunAll of the run node sets it
    // to -1.
    if (run.dCpuUser >= 0) {
        text += FormatText(" CPU time of the calculation thread (reference, ~16 ms accuracy):\r\n   user %s, system %s\r\n",
                           FormatDurationSeconds(run.dCpuUser).c_str(), FormatDurationSeconds(run.dCpuSystem).c_str());
        // With 90 s user, 6 s system and 100 s wall time this prints 96.0 %.
        if (wall > 0)
            text += FormatText(
                "   CPU / wall = %.1f %% (the rest - waiting: disk, swap, sound signal, window messages)\r\n",
                100.0 * (run.dCpuUser + run.dCpuSystem) / wall);
    }
    text += "\r\n";
    // These notes spell out the sums made in Derive and have to follow any change there.
    text += " Notes:\r\n";
    text += "  Pure calculation = C1 + C2 + C3 (port excitation, scattering in the grid,\r\n";
    text += "  block nodes) without disk writes, preprocessor, preparation, FIELDS,\r\n";
    text += "  FIELD_DISTRIBUTION and postprocessor.\r\n";
    text += "  Disk write = B1 + B2 + B5 + B7 + C4 + C5 (FIELD_DISTRIBUTION is shown in C6).\r\n";
    text += "  B5 and B5a are parts of B4; both are zero when the project does not use\r\n";
    text += "  distribution files (.eps: eps or plasma N/B/Y).\r\n";
    text += "  The old 'ElapsTime' in the status bar is measured as before (whole seconds).\r\n";
    text += kRule;
    return text;
}

std::string CalcTimeReportFileName(const std::string &taskPath, const std::string &kernelIdent)
{
    std::string name = taskPath;
    // "/home/u/task.tpl" with an ident containing "_X" gives "/home/u/task.timing_X_linux64.txt".
    // A dot at the very start of the path is not taken as an extension either.
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    // A '.' in a folder name ("v1.2/task") is no extension.
    if (dot != std::string::npos && dot != 0 && (slash == std::string::npos || dot > slash))
        name.erase(dot);
    name += ".timing_";
    // Any ident without "_X" counts as H.
    name += kernelIdent.find("_X") != std::string::npos ? "X_" : "H_";
    name += "linux64.txt";
    return name;
}

// Replaces the file layer's code for a file that did not open with the report's own constant, so
// callers need not know that layer. Other results pass through unchanged.
int WriteCalcTimeReport(const std::string &fileName, const std::string &text)
{
    const int result = PutWholeFieldFile(fileName.c_str(), text);
    return result == kFieldFileNotOpened ? kCalcTimeReportNotOpened : result;
}
