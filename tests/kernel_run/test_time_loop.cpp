// Whole runs of small tasks: the port-signal file they leave, the arrival
// of a pulse at the far port of a metal waveguide, the length of the loop,
// a stop followed by a resumed run, and signal files that cannot be written.
#include "runtesthelpers.h"

#include "umxqzh_indanparam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace runtest;

namespace {

constexpr double kLightSpeed = 299792458.0;
// Seconds of time step per metre of grid step.
constexpr double kTimeStepPerDelta = CUmxQZH_IndanParam::kTimeStepPerDelta;
constexpr double kTimeStepNs = kTimeStepPerDelta * 0.001 * 1e9;

std::string SignalPath(const std::string &task)
{
    return task.substr(0, task.rfind('/')) + "/wg.t";
}

int WholeGroups(int nTmax)
{
    return (nTmax + 3) / 4 * 4;
}

std::string Lines(const std::vector<std::string> &lines, size_t from, size_t count)
{
    std::string text;
    for (size_t i = from; i < from + count && i < lines.size(); ++i)
        text += lines[i] + "|";
    return text;
}

struct LayoutCase
{
    const char *name;
    WaveguideTask task;
    const char *sigFile;  // written as pulse.sig beside the task when set
    std::vector<std::string> wideband;  // header lines after the fifth
    size_t rowLength;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

WaveguideTask Guide(void (*edit)(WaveguideTask &))
{
    WaveguideTask task;
    edit(task);
    return task;
}

const char kPulseSig[] = "! pulse for the test\r\n#FREQ 12 13\r\n! t[ns] a\r\n 0 0\r\n 0.5 1\r\n 1 0\r\n";

const LayoutCase kLayouts[] = {
    {"two_ports_with_expressions", WaveguideTask{}, nullptr,
     {"#UMX_GROTS_Wideband 0", "#UMX_GROTS_Port 3 0.001 0.02 1.2e+10 0", "#UMX_GROTS_Port 4 0.001 0.02 1.2e+10 0"},
     9 + 15 + 2 * (4 + 15 + 15)},
    {"one_port_fed_from_a_signal_file", Guide([](WaveguideTask &t) { t.signal = "[pulse]"; }), kPulseSig,
     {"#UMX_GROTS_Wideband 1", "#UMX_GROTS_SigFreq  1.2e+10 1.3e+10", "#UMX_GROTS_Port 3 0.001 0.02 1.2e+10 1",
      "#UMX_GROTS_Port 4 0.001 0.02 1.2e+10 0"},
     9 + 15 + 2 * (4 + 15 + 15)},
    {"no_ports", Guide([](WaveguideTask &t) { t.withoutPorts = true; }), nullptr, {}, 9 + 15},
};

class SignalFileLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// Header lines, CR LF line ends, one row per phase with consecutive nT up
// to whole groups of four, and no line break after the last row.
TEST_P(SignalFileLayout, HeaderRowsAndLineEndsAreThoseTheReadersExpect)
{
    const LayoutCase &c = GetParam();
    TempFolder folder;
    WaveguideTask guide = c.task;
    guide.runTime = 0.1;
    const std::string task = folder.Write("wg.tpl", guide.Text());
    if (c.sigFile)
        folder.Write("pulse.sig", c.sigFile);
    StatusRecorder status;
    CUmxQZHRectNode node;
    LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const int nTmax = node.GetnTmax();
    ASSERT_EQ(nTmax, static_cast<int>(0.1 / kTimeStepNs));
    EXPECT_EQ(node.GetnT(), WholeGroups(nTmax));

    const std::string bytes = ReadBytes(SignalPath(task));
    ASSERT_FALSE(bytes.empty());
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare line feed at byte " << i;
    EXPECT_NE(bytes.back(), '\n') << "the file ends with a line break";

    const std::vector<std::string> lines = SplitCrLf(bytes);
    const std::vector<std::string> header = {"#UMX_GraphicsOutputSignalFile FormVer2.0 2000 ",
                                             "!File name " + SignalPath(task), "#UMX_GROTS_Freq 1.2e+10",
                                             "#UMX_GROTS_InpNum -2", "!nT\tnBlock\tUp\tUo"};
    std::vector<std::string> expected = header;
    expected.insert(expected.end(), c.wideband.begin(), c.wideband.end());
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines, 0, expected.size()), Lines(expected, 0, expected.size()));

    const size_t firstRow = expected.size();
    ASSERT_EQ(lines.size() - firstRow, static_cast<size_t>(WholeGroups(nTmax)));
    const std::vector<SignalRow> rows = ParseRows(lines);
    ASSERT_EQ(rows.size(), lines.size() - firstRow) << "a row that does not begin with a blank";
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(lines[firstRow + i]);
        EXPECT_EQ(lines[firstRow + i].size(), c.rowLength);
        EXPECT_EQ(rows[i].nT, static_cast<int>(i));
        EXPECT_NEAR(rows[i].t, i * kTimeStepNs * 1e-9, 1e-6 * kTimeStepNs * 1e-9 * (i + 1));
        const std::vector<int> ports = c.wideband.empty() ? std::vector<int>{} : std::vector<int>{3, 4};
        EXPECT_EQ(rows[i].blocks, ports);
        if (!ports.empty()) {
            EXPECT_EQ(rows[i].up[1], 0) << "the listening port sent a wave";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SignalFileLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

struct Centroid
{
    double time = 0;
    double energy = 0;
};

// The time centre of a wave's energy.
Centroid EnergyCentroid(const std::vector<SignalRow> &rows, bool outgoing, size_t port)
{
    Centroid c;
    double weighted = 0;
    for (const SignalRow &row : rows) {
        const double v = outgoing ? row.uo[port] : row.up[port];
        c.energy += v * v;
        weighted += row.t * v * v;
    }
    c.time = c.energy > 0 ? weighted / c.energy : 0;
    return c;
}

struct GuideCase
{
    const char *name;
    int length;
    int width;
    double frequency;  // GHz
    double epsilon;    // relative permittivity of the filling
};

void PrintTo(const GuideCase &c, std::ostream *os)
{
    *os << c.name;
}

const GuideCase kGuides[] = {
    {"empty_guide_20mm_at_12GHz", 120, 20, 12, 1},
    {"empty_guide_16mm_at_14GHz", 100, 16, 14, 1},
    {"guide_filled_with_eps_2_at_9GHz", 120, 20, 9, 2},
};

class WaveguidePulse : public ::testing::TestWithParam<GuideCase>
{
};

// A pulse launched at one port reaches the other after the port spacing
// over the group velocity of the guide's first mode, and arrives whole.
TEST_P(WaveguidePulse, ArrivesAtTheFarPortAfterTheGroupDelay)
{
    const GuideCase &c = GetParam();
    TempFolder folder;
    WaveguideTask guide;
    guide.length = c.length;
    guide.width = c.width;
    guide.frequency = c.frequency;
    if (c.epsilon != 1) {
        const std::string added = std::to_string(c.epsilon - 1);
        guide.portEps = added;
        guide.extraBlocks = "BLOCK 5;\nRECT_STAT " + added + "; -5; " + std::to_string(c.length + 5) + "; -5; "
                          + std::to_string(c.width + 10) + ";\nEND_B\n";
        guide.extraBlockCount = 1;
    }
    const std::string task = folder.Write("wg.tpl", guide.Text());
    StatusRecorder status;
    CUmxQZHRectNode node;
    LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();

    const std::vector<SignalRow> rows = ParseRows(SplitCrLf(ReadBytes(SignalPath(task))));
    ASSERT_FALSE(rows.empty());
    const Centroid sent = EnergyCentroid(rows, false, 0);
    const Centroid received = EnergyCentroid(rows, true, 1);
    const Centroid reflected = EnergyCentroid(rows, true, 0);

    const double width = c.width * 1e-3;
    const double spacing = (c.length + 1) * 1e-3;
    const double speed = kLightSpeed / std::sqrt(c.epsilon);
    const double cutoff = speed / (2 * width);
    const double f = c.frequency * 1e9;
    const double groupVelocity = speed * std::sqrt(1 - (cutoff / f) * (cutoff / f));
    const double expectedDelay = spacing / groupVelocity;
    const double delay = received.time - sent.time;
    EXPECT_NEAR(delay, expectedDelay, 0.02 * expectedDelay)
        << "phase velocity would give " << spacing / (speed / std::sqrt(1 - (cutoff / f) * (cutoff / f)));
    // The ports are matched to the mode: the pulse passes whole and hardly
    // anything comes back.
    EXPECT_NEAR(received.energy, sent.energy, 0.02 * sent.energy);
    EXPECT_LT(reflected.energy, 0.01 * sent.energy);
}

INSTANTIATE_TEST_SUITE_P(Guides, WaveguidePulse, ::testing::ValuesIn(kGuides),
                         [](const ::testing::TestParamInfo<GuideCase> &info) { return std::string(info.param.name); });

// The loop tests for its end only between groups of four phases; the step's
// record plans those whole groups, so it never shows more done than planned.
TEST(TimeLoop, EndsAfterWholeGroupsOfFourPhases)
{
    const struct
    {
        int nTmax;
        int nT;
    } cases[] = {{10, 12}, {8, 8}, {1, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nTmax);
        TempFolder folder;
        WaveguideTask guide;
        guide.runTime = (c.nTmax + 0.5) * kTimeStepNs;
        const std::string task = folder.Write("wg.tpl", guide.Text());
        StatusRecorder status;
        CUmxQZHRectNode node;
        LoadAndRun(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        EXPECT_EQ(node.GetnTmax(), c.nTmax);
        EXPECT_EQ(node.GetnT(), c.nT);
        const std::vector<SignalRow> rows = ParseRows(SplitCrLf(ReadBytes(SignalPath(task))));
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.nT));
        EXPECT_EQ(rows.back().nT, c.nT - 1);
        const std::vector<sStepTiming> history = node.GetHistory();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].nState, STEP_STATE_FINISHED);
        EXPECT_EQ(history[0].nTDone, c.nT);
        EXPECT_EQ(history[0].nTmax, c.nT);
        EXPECT_STREQ(history[0].szDevice, "CPU");
    }
}

// A stop keeps the grid; the next run goes on from the same nT and time, so
// the file is the one an uninterrupted run writes.
TEST(TimeLoop, StopThenResumeContinuesFromTheSameStep)
{
    TempFolder folder;
    WaveguideTask guide;
    guide.runTime = 1;
    const std::string task = folder.Write("wg.tpl", guide.Text());
    std::string uninterrupted;
    {
        StatusRecorder status;
        CUmxQZHRectNode node;
        LoadAndRun(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        uninterrupted = ReadBytes(SignalPath(task));
    }
    StatusRecorder status;
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    status.StopOn(&node, 1, "nT:200;");
    node.RunStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_TRUE(status.Saw(0, "User cancel run step 1 thread"));
    // The stop is seen before the next group of four phases.
    EXPECT_EQ(node.GetnT(), 200);
    double t = 0;
    for (int i = 0; i < 200; ++i)
        t = t + node.GetDeltaT();
    EXPECT_EQ(node.GetTime(), t);
    std::vector<sStepTiming> history = node.GetHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].nState, STEP_STATE_STOPPED);
    const std::vector<SignalRow> stopped = ParseRows(SplitCrLf(ReadBytes(SignalPath(task))));
    ASSERT_EQ(stopped.size(), 200u);
    EXPECT_EQ(stopped.back().nT, 199);

    node.RunStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.GetnT(), WholeGroups(node.GetnTmax()));
    history = node.GetHistory();
    ASSERT_EQ(history.size(), 1u) << "the resumed run must replace the stopped record";
    EXPECT_EQ(history[0].nState, STEP_STATE_FINISHED);
    EXPECT_TRUE(ReadBytes(SignalPath(task)) == uninterrupted) << "the resumed file differs from an uninterrupted one";
}

// A stop before the first time step reports no time per step, not a
// division by zero.
TEST(TimeLoop, StopBeforeTheFirstStepReportsZeroSecondsPerStep)
{
    TempFolder folder;
    WaveguideTask guide;
    guide.runTime = 1;
    const std::string task = folder.Write("wg.tpl", guide.Text());
    StatusRecorder status;
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    status.StopOn(&node, 0, "Run Step 1");
    node.RunStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.GetnT(), 0);
    EXPECT_FALSE(status.SawContaining(1, "nan"));
    EXPECT_TRUE(status.SawContaining(1, "nT:0(")) << "the stop's progress line is missing";
}

// Rows that never reach the disk end the run with an error, before an
// S-matrix could be computed from a short file.
TEST(TimeLoop, SignalFileWriteFailureEndsTheRunWithAnError)
{
    struct Case
    {
        const char *what;
        bool deviceFull;   // the signal file is a link to /dev/full
        long sizeLimit;    // bytes the process may write into a file, 0 = none
    };
    const Case cases[] = {{"full disk at the header", true, 0}, {"file size limit reached by the rows", false, 20000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WaveguideTask guide;
        guide.runTime = 1;
        guide.extraOutput = "SMATRIX wg; 12; 0.5; 1;\n";
        const std::string task = folder.Write("wg.tpl", guide.Text());
        if (c.deviceFull) {
            ASSERT_EQ(symlink("/dev/full", SignalPath(task).c_str()), 0);
        }
        StatusRecorder status;
        CUmxQZHRectNode node;
        node.LoadStep(task.c_str(), 1);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit) {
            rlimit limited = saved;
            limited.rlim_cur = static_cast<rlim_t>(c.sizeLimit);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        node.RunStep();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);

        ASSERT_TRUE(node.IsError());
        EXPECT_EQ(std::string(node.GetError()).rfind("Can't write file " + SignalPath(task) + ": ", 0), 0u)
            << node.GetError();
        const std::vector<sStepTiming> history = node.GetHistory();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].nState, STEP_STATE_ERROR);
        if (c.sizeLimit) {
            EXPECT_GT(node.GetnT(), 0) << "the limit should be met by the rows";
            EXPECT_LT(node.GetnT(), node.GetnTmax());
        }
    }
}

}  // namespace
