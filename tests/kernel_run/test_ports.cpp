// Ports: where their node line lies, the profile normalisation, the port
// permittivity factor, incident signals from expressions and from .sig
// files, and the run ending when a port is too short.
#include "runtesthelpers.h"

#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using gridtest::RectNodeProbe;
using runtest::ParseRows;
using runtest::ReadBytes;
using runtest::SignalRow;
using runtest::SplitCrLf;
using runtest::StatusRecorder;
using runtest::TempFolder;
using runtest::WaveguideTask;

constexpr double kPi = 3.141592653589;
constexpr double kLightSpeed = 299792458.0;

// Read-only lookup by the block number of the task. It returns null when there is no such block,
// so a caller that dereferences the result at once relies on the block being in its task.
const CUmxQZHNodeDiel *Port(const CUmxQZHRectNode &node, int number)
{
    for (int i = 0; i < node.GetBlockCount(); ++i) {
        const CUmxQZHNodeDiel *block = node.GetNodeDiel(i);
        if (block && block->GetBlockNumber() == number)
            return block;
    }
    return nullptr;
}

// x0 and y0 place the block and are given in mm, while the columns and rows are node indices
// counted from 0. With the 1 mm step of these tasks the two scales agree.
struct LineCase
{
    const char *name;
    const char *body;  // block 1
    double x0, y0;
    int type;
    int column0, row0, column1, row1;  // first and last node
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

// Domain 0 .. 20 mm: 22 x 22 nodes, Xmax = Ymax = 21 mm.
const LineCase kLines[] = {
    {"left_port_keeps_two_steps_from_the_corners", "INPUT_X ; -10; 100; 0; 1;", 0, 0, 102, 0, 2, 0, 19},
    {"right_port_on_the_last_column", "INPUT_X ; 3; 9; 0; 1;", 21, 0, 103, 21, 3, 21, 9},
    {"top_port_on_the_last_row", "INPUT_Y ; 4; 30; 0; 1;", 0, 21, 104, 4, 21, 19, 21},
    {"bottom_port_one_node_inside", "INPUT_Y ; 5; 15; 0; 1;", 0, 1, 105, 5, 1, 15, 1},
};

class PortLine : public ::testing::TestWithParam<LineCase>
{
};

// The left port asks for -10 to 100 on a border with rows 0 to 21 and is cut to rows 2 to 19. That
// makes 18 nodes and a width of 17 mm, since the width counts the steps between nodes.
TEST_P(PortLine, LiesOnItsBorderInRisingOrder)
{
    const LineCase &c = GetParam();
    TempFolder folder;
    const std::string task = folder.Write("port.tpl", gridtest::TaskText({{c.body, c.x0, c.y0}}, 20));
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const CUmxQZHNodeDiel *port = Port(node, 1);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetType(), c.type);
    ASSERT_GT(port->GetNumNode(), 1);
    const sDielNode *nodes = port->GetNodes();
    const int nX = node.GetnX();
    const int64_t last = port->GetNumNode() - 1;
    EXPECT_EQ(nodes[0].nIndex, gridtest::NodeIndex(c.column0, c.row0, nX));
    EXPECT_EQ(nodes[last].nIndex, gridtest::NodeIndex(c.column1, c.row1, nX));
    // Types 102 and 103 run up a column, so neighbours lie one row of nX nodes apart; 104 and 105
    // run along a row, where neighbours are adjacent.
    const int64_t step = c.type <= 103 ? nX : 1;
    for (int64_t i = 1; i <= last; ++i)
        EXPECT_EQ(nodes[i].nIndex - nodes[i - 1].nIndex, step);
    EXPECT_DOUBLE_EQ(port->GetPortWidth(), last * 1e-3);
    // A port's kind text is the name of the signal file, which is what lets a test open that file
    // knowing only the port.
    EXPECT_STREQ(port->GetKindText(), node.GetIndanOutput()->GetSignalName());
}

INSTANTIATE_TEST_SUITE_P(Sides, PortLine, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

// Σ p² · K · DELTA² = 1: the profile carries unit power whatever its shape.
TEST(PortProfile, IsNormalisedToUnitPower)
{
    const struct
    {
        const char *profile;
        bool flat;
    } cases[] = {{"", false}, {"METAL", false}, {"MAGNETIC", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.profile);
        TempFolder folder;
        WaveguideTask guide;
        guide.profile = c.profile;
        const std::string task = folder.Write("wg.tpl", guide.Text());
        StatusRecorder status;
        RectNodeProbe node;
        gridtest::LoadAndPrepare(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        const CUmxQZHNodeDiel *port = Port(node, 3);
        ASSERT_NE(port, nullptr);
        const int64_t count = port->GetNumNode();
        // Both ends of the line carry a node: a guide 20 steps wide has a port of 21.
        ASSERT_EQ(count, guide.width + 1);
        const double k = port->GetPortFactor();
        // Checked before the power sum, because a K that is zero, negative or not a number would
        // make the comparison below meaningless.
        ASSERT_TRUE(std::isfinite(k) && k > 0) << k;
        double power = 0;
        for (int64_t i = 0; i < count; ++i)
            power += port->GetNodes()[i].dShare * port->GetNodes()[i].dShare;
        // 1e-6 is DELTA² for the 1 mm step, in square metres.
        EXPECT_NEAR(power * k * 1e-6, 1.0, 1e-12);
        const sDielNode *nodes = port->GetNodes();
        if (c.flat) {
            EXPECT_EQ(nodes[0].dShare, nodes[count / 2].dShare);
            EXPECT_EQ(nodes[count - 1].dShare, nodes[count / 2].dShare);
        } else {
            EXPECT_EQ(nodes[0].dShare, 0.0);
            // With 21 nodes count / 2 is node 10, the exact middle, where the sine is 1 and the
            // share equals the norm. Node 1 then holds sin(pi / 20), about 0.156 of it.
            EXPECT_NEAR(nodes[count / 2].dShare, port->GetProfileNorm(), 1e-12 * port->GetProfileNorm());
            EXPECT_NEAR(nodes[1].dShare, port->GetProfileNorm() * std::sin(kPi / (count - 1)),
                        1e-12 * port->GetProfileNorm());
        }
    }
}

// W = 4 would make the port update singular; negative W is a plasma-like
// term that scales with (2π f DELTA / c)².
TEST(PortEps, FactorOfThePortPermittivityText)
{
    // The phase over one 1 mm step at 12 GHz, about 0.2515 radians, which makes the expected value
    // for W = -0.5 about -0.0158.
    const double phase = 2 * kPi * 12e9 * 1e-3 / kLightSpeed;
    // A positive W is multiplied by 4, so 0.5 gives 2. Texts close to 4 are first moved off it: 4
    // becomes 4.004 and gives 16.016, 3.999 becomes 3.996 and gives 15.984. 4.01 is far enough
    // away to be used as it is, giving 16.04.
    const struct
    {
        const char *w;
        double expected;
    } cases[] = {{"", 0},          {"4", 16.016}, {"3.999", 15.984},
                 {"4.01", 16.04},  {"0.5", 2},    {"-0.5", -0.25 * phase * phase}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.w);
        TempFolder folder;
        WaveguideTask guide;
        guide.portEps = c.w;
        const std::string task = folder.Write("wg.tpl", guide.Text());
        StatusRecorder status;
        RectNodeProbe node;
        gridtest::LoadAndPrepare(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        EXPECT_NEAR(Port(node, 3)->GetPortEpsCoefficient(), c.expected, 1e-12 * (1 + std::fabs(c.expected)));
    }
}

// Loads and runs the task, then parses the signal file beside it. The name wg.t is fixed, so the
// task must be saved as wg.tpl. The caller owns the node and can read the error or history of the
// run from it afterwards; a failed run is not reported here. The load check is an EXPECT because a
// fatal assertion cannot be used in a function that returns a value.
std::vector<SignalRow> RunRows(const std::string &task, CUmxQZHRectNode &node)
{
    node.LoadStep(task.c_str(), 1);
    EXPECT_FALSE(node.IsError()) << node.GetError();
    node.RunStep();
    return ParseRows(SplitCrLf(ReadBytes(task.substr(0, task.rfind('/')) + "/wg.t")));
}

// Up is U(t,f) sin(2π FREQ t - phase) inside the port's time window and 0
// outside it.
TEST(IncidentSignal, ExpressionAndTimeWindowGiveTheRowValue)
{
    // signal and phase are the texts put into the task; amplitude and phaseRadians are what they
    // should evaluate to. A negative amplitude is a marker for the t*f case, whose value changes
    // from row to row.
    struct Case
    {
        const char *what;
        const char *signal;
        const char *phase;
        double tMin, tMax;  // ns
        double amplitude, phaseRadians;
    };
    const Case cases[] = {
        {"empty U and phase", "", "", 0, 1000, 1, 0},
        {"U 2 with phase 0.5", "2", "0.5", 0, 1000, 2, 0.5},
        {"U from t and f", "t*f", "0", 0, 1000, -1, 0},
        {"window 0.02 to 0.06 ns", "1", "0", 0.02, 0.06, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WaveguideTask guide;
        guide.runTime = 0.1;
        // The new port takes its time window, U and phase from the case, while the guide's own
        // ports stay as they were.
        guide.extraBlocks = std::string("BLOCK 5;\nINPUT_Y ; 30; 60; ") + std::to_string(c.tMin) + "; "
                          + std::to_string(c.tMax) + "; " + c.signal + "; " + c.phase + ";\nEND_B\n";
        guide.extraBlockCount = 1;
        std::string text = guide.Text();
        // Block 5 sits on the top border of the guide's domain.
        text.replace(text.find("T 5; 0; 0;"), 10, "T 5; 0; 25;");
        const std::string task = folder.Write("wg.tpl", text);
        StatusRecorder status;
        CUmxQZHRectNode node;
        const std::vector<SignalRow> rows = RunRows(task, node);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        ASSERT_FALSE(rows.empty());
        for (const SignalRow &row : rows) {
            // The added port is the third in each row, so its incident value is at index 2.
            ASSERT_EQ(row.blocks.size(), 3u);
            ASSERT_EQ(row.blocks[2], 5);
            const double tNs = row.t * 1e9;
            // Expressions see t in ns and f in GHz: at 0.05 ns the text t*f gives 0.05 * 12 = 0.6.
            const double u = c.amplitude < 0 ? tNs * 12 : c.amplitude;
            double expected = u * std::sin(2 * kPi * 12e9 * row.t - c.phaseRadians);
            // The margin of 1e-6 ns keeps a row that lies on an edge of the window inside it
            // despite rounding. In the last case a row at 0.06 ns still carries the sine and one
            // at 0.07 ns must be 0.
            if (tNs < c.tMin - 1e-6 || tNs > c.tMax + 1e-6)
                expected = 0;
            EXPECT_NEAR(row.up[2], expected, 2e-6 * (1 + std::fabs(u))) << "t = " << tNs << " ns";
        }
    }
}

// The U field [name] reads a table from the task folder; errors of the
// file stop the set-up.
TEST(IncidentSignal, TableFromASigFile)
{
    // A null error means the set-up must succeed and the table is then sampled; otherwise error is
    // the full text expected, with one %s for the path. special has a default so that the rows
    // using a regular file can leave it out.
    struct Case
    {
        const char *what;
        const char *signal;
        const char *phase;
        const char *fileName;
        const char *content;
        const char *error;  // with %s for the path, or null
        bool warning;
        const char *special = nullptr;  // "fifo", or the target of a link, in place of the file
    };
    // There are two #FREQ lines on purpose: the list expected below is " 12 13", so the later line
    // replaces the earlier one. The two points rise from 0 at 0 ns to 2 at 1 ns.
    const char *table = "! test\r\n#FREQ 11\r\n#FREQ 12 13\r\n 0 0\r\n 1 2\r\n";
    const Case cases[] = {
        {"name without extension", "[pulse]", "0", "pulse.sig", table, nullptr, false},
        {"name with its own extension", "[pulse.dat]", "", "pulse.dat", table, nullptr, false},
        {"name in another case", "[Pulse]", "0", "pulse.sig", table, nullptr, false},
        {"phase next to a file", "[pulse]", "1", "pulse.sig", table, nullptr, true},
        {"time not increasing", "[pulse]", "0", "pulse.sig", " 0 0\r\n 1 1\r\n 1 2\r\n",
         "time is not increasing in signal file {%s} at line 3", false},
        {"one row", "[pulse]", "0", "pulse.sig", "! only\r\n 0 1\r\n",
         "signal file {%s} for block 3 has less than 2 points", false},
        {"missing file", "[none]", "0", "pulse.sig", table, "can not open signal file {%s} for block 3", false},
        // A FIFO hung the set-up; an endless device read without end.
        {"a FIFO", "[pulse]", "0", "pulse.sig", "", "%s: not a regular file", false, "fifo"},
        {"a link to /dev/zero", "[pulse]", "0", "pulse.sig", "", "%s: not a regular file", false, "/dev/zero"},
        {"a link to /dev/urandom", "[pulse]", "0", "pulse.sig", "", "%s: not a regular file", false,
         "/dev/urandom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WaveguideTask guide;
        guide.signal = c.signal;
        guide.runTime = 0.05;
        std::string text = guide.Text();
        // Puts the phase text of the case into block 3, the block that ends just before BLOCK 4.
        text.replace(text.find("; 0; ;\nEND_B\nBLOCK 4"), 4, std::string("; ") + c.phase);
        const std::string task = folder.Write("wg.tpl", text);
        const std::string folderPath = task.substr(0, task.rfind('/'));
        // The FIFO or link is created under the very name the port looks for, so the refusal must
        // come from the kind of file and not from a missing one.
        if (!c.special)
            folder.Write(c.fileName, c.content);
        else if (std::string(c.special) == "fifo")
            ASSERT_EQ(mkfifo((folderPath + "/" + c.fileName).c_str(), 0600), 0);
        else
            ASSERT_EQ(symlink(c.special, (folderPath + "/" + c.fileName).c_str()), 0);
        // Strips the brackets and adds .sig only when the name has no dot: [pulse] becomes
        // pulse.sig, [pulse.dat] stays pulse.dat. For [Pulse] the path keeps the capital although
        // the file on disk is pulse.sig, so the port must find the file yet report the spelling of
        // the task.
        std::string inner = std::string(c.signal).substr(1, std::string(c.signal).size() - 2);
        const std::string path = folderPath + "/" + (inner.find('.') == std::string::npos ? inner + ".sig" : inner);

        StatusRecorder status;
        RectNodeProbe node;
        gridtest::LoadAndPrepare(node, task);
        if (c.error) {
            char expected[1024];
            std::snprintf(expected, sizeof expected, c.error, path.c_str());
            EXPECT_STREQ(node.GetError(), expected);
            continue;
        }
        ASSERT_FALSE(node.IsError()) << node.GetError();
        const CUmxQZHNodeDiel *port = Port(node, 3);
        ASSERT_NE(port, nullptr);
        EXPECT_TRUE(port->IsSignalFromFile());
        EXPECT_EQ(port->GetSignalFileName(), path);
        EXPECT_STREQ(port->GetSignalFrequencyList(), " 12 13");
        const CUmxQZH_IndanParam &param = node.GetStepParam();
        // Times are in ns, the task's time unit.
        const struct
        {
            double ns, value;
        } samples[] = {{-0.1, 0}, {0, 0}, {0.5, 1}, {1, 2}, {1.5, 0}};
        // Between points the table is linear, so 0.5 ns gives 1. The last point still counts, with
        // 2 at 1 ns, while times before the first or after the last point give 0.
        for (const auto &s : samples)
            EXPECT_DOUBLE_EQ(port->SignalAt(param, s.ns * 1e-9), s.value) << s.ns << " ns";
        const std::string warning = "WARNING: block 3: the phase {" + std::string(c.phase)
                                  + "} is not used, the signal comes from the file {" + path + "}";
        // Checked in both directions: phase 1 must produce the warning, and an empty phase or 0
        // must not.
        EXPECT_EQ(status.Saw(0, warning), c.warning);
    }
}

// A port of two nodes loads, but its first phase ends the run.
TEST(PortExcitation, PortOfTwoNodesStopsTheRun)
{
    TempFolder folder;
    WaveguideTask guide;
    guide.runTime = 0.1;
    guide.profile = "MAGNETIC";
    // The range 30 to 31 spans one step and so gives exactly two nodes, one fewer than the update
    // needs.
    guide.extraBlocks = "BLOCK 5;\nINPUT_Y MAGNETIC; 30; 31; 0; 1;\nEND_B\n";
    guide.extraBlockCount = 1;
    std::string text = guide.Text();
    text.replace(text.find("T 5; 0; 0;"), 10, "T 5; 0; 25;");
    const std::string task = folder.Write("wg.tpl", text);
    StatusRecorder status;
    RectNodeProbe node;
    // This node is only prepared, which shows that the set-up accepts the short port. A second
    // node then runs the same task from the start, so its error must come from the run itself.
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    ASSERT_EQ(Port(node, 5)->GetNumNode(), 2);

    CUmxQZHRectNode run;
    RunRows(task, run);
    EXPECT_STREQ(run.GetError(), "Port block 5 has 2 nodes, need at least 3");
    // The failure must also be recorded as the state of the last history entry, not only in the
    // error text.
    EXPECT_EQ(run.GetHistory().back().nState, STEP_STATE_ERROR);
}

}  // namespace
