// The port of the one-value-per-node grid, one phase at a time, checked
// node by node and bit for bit against the port rule, with its terms added
// in the written order, worked out on arbitrary values: the
// restore of both components, the component each phase writes, the end
// nodes of the flat profile, the clearing of the node outside a port that
// is not on the border, the incident and kept values, and the outgoing
// value on the port's row.
#include "hgridtesthelpers.h"

#include "runtesthelpers.h"
#include "umxoutputfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using runtest::ReadBytes;
using runtest::SplitCrLf;
using runtest::WaveguideTask;

// Takes a grid from task text to the point where its port blocks can be excited one by one, so a
// test can call a single port pass without running a time step.
class PortGrid : public CUmxQZHRectNode
{
public:
    // A failed load returns before InitStep and leaves its error in the grid, so callers have to
    // check IsError before they ask for a block.
    void Prepare(const std::string &task)
    {
        LoadStep(task.c_str(), 1);
        if (IsError())
            return;
        m_bRun = 1;
        InitStep();
    }
    // Matches the number a block carries, not its place in the array, and gives null when none has
    // it. The pointer leads into the grid's own array, so it must not outlive the grid.
    CUmxQZHNodeDiel *Block(int number)
    {
        for (int i = 0; i < m_nBlock; ++i) {
            if (m_pBlocks[i].GetBlockNumber() == number)
                return &m_pBlocks[i];
        }
        return nullptr;
    }
};

struct UpdateCase
{
    const char *name;
    // "MAGNETIC" selects the flat profile, whose end nodes are updated too; an empty text selects
    // the sine profile, whose end nodes are only restored.
    const char *profile;
    const char *portEps;
    // The component the pass writes, 0 or 1; the neighbours are read from the other one.
    int phase;
    bool shifted;  // port one node inside the left border
};

// GoogleTest finds this function by the type of its argument and shows the name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

const UpdateCase kUpdates[] = {
    {"sine_phase0", "", "", 0, false},
    {"sine_phase1_with_w", "", "2", 1, false},
    {"sine_phase0_inside_the_border", "", "-0.5", 0, true},
    {"flat_phase0_inside_the_border", "MAGNETIC", "", 0, true},
    {"flat_phase1_with_w", "MAGNETIC", "3", 1, false},
    {"flat_phase1_negative_w", "MAGNETIC", "-0.8", 1, false},
};

class PortUpdateH : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(PortUpdateH, WritesItsComponentFromTheRestoredNodesAndReportsTheProjection)
{
    const UpdateCase &c = GetParam();
    hgridtest::TempFolder folder;
    WaveguideTask guide;
    guide.profile = c.profile;
    guide.portEps = c.portEps;
    guide.signal = "1.5";
    std::string text = guide.Text();
    // The search text is exactly the 10 characters replaced. If the helper's wording changed, find
    // would return npos and replace would throw, so the case cannot quietly run unshifted.
    if (c.shifted)
        text.replace(text.find("T 3; 0; 2;"), 10, "T 3; 1; 2;");
    const std::string task = folder.Write("wg.tpl", text);
    PortGrid grid;
    grid.Prepare(task);
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    CUmxQZHNodeDiel *port = grid.Block(3);
    ASSERT_NE(port, nullptr);
    const CUmxQZH_IndanParam &param = grid.GetStepParam();
    const int nX = grid.GetnX();
    const int64_t count = port->GetNumNode();
    ASSERT_GE(count, 3);
    sDielNode *nodes = port->GetMutableNodes();

    std::vector<double> field(2 * static_cast<size_t>(grid.GetNumNode()));
    for (size_t i = 0; i < field.size(); ++i)
        field[i] = std::sin(0.37 * static_cast<double>(i) + 0.11);
    // prev0, keep0, keep1, prev1
    for (int64_t i = 0; i < count; ++i)
        for (int j = 0; j < 4; ++j)
            nodes[i].dWork[j] = 0.01 * static_cast<double>(i + 1) * (j + 1) + 0.3 * j;
    // The pass overwrites dWork, so the expected values have to come from a copy taken before the
    // call.
    const std::vector<sDielNode> saved(nodes, nodes + count);

    const int t = c.phase;
    const int o = 1 - c.phase;
    // Slots 0 and 3 hold the incident terms of phases 0 and 1, with the kept components in slots 1
    // and 2 between them. That is why 3 - prev names the other phase's slot below.
    const int prev = c.phase == 0 ? 0 : 3;
    const double w = port->GetPortEpsCoefficient();
    const double L = port->GetPortFactor();
    const double time = 0.3e-9;
    const double omegaT = 2 * 3.141592653589 * param.GetFreq() * time;
    const double A = 1.5 * std::sin(omegaT);
    const bool flat = std::string(c.profile) == "MAGNETIC";

    // Left port: inner n + 1, outer n - 1, along the line -nX / +nX.
    std::vector<double> expected = field;
    // Both components are restored on the whole port before any node is updated, because a node's
    // update reads its neighbours along the port and they must already hold the kept values.
    for (int64_t i = 0; i < count; ++i) {
        expected[2 * saved[i].nIndex] = saved[i].dWork[1];
        expected[2 * saved[i].nIndex + 1] = saved[i].dWork[2];
    }
    std::vector<double> q(count);
    for (int64_t i = 0; i < count; ++i)
        q[i] = saved[i].dWork[prev];
    for (int64_t i = flat ? 0 : 1; i <= (flat ? count - 1 : count - 2); ++i) {
        const int64_t n = saved[i].nIndex;
        // Only a shifted port has a node of its own row at n - 1. On the left border that index
        // would be the last node of the row before.
        if (c.shifted)
            expected[2 * (n - 1)] = expected[2 * (n - 1) + 1] = 0;
        const double p = saved[i].dShare;
        const double own = expected[2 * n + t];
        // The old total less the incident term of the step before is the outgoing part; the new
        // incident term is added to it. The sum keeps this order because the results are compared
        // for exact equality.
        const double drive = p * A + own - q[i];
        const double B1 = i == 0 ? 0 : expected[2 * (n - nX) + o];
        const double B2 = i == count - 1 ? 0 : expected[2 * (n + nX) + o];
        const double I = expected[2 * (n + 1) + o];
        const double O = expected[2 * n + o];
        // An end node counts as half a cell, so the inner neighbour, medium and drive terms are
        // halved along with the divisor. With w = 0, L = 1, no drive and neighbours at 1, an inner
        // node gets (0.5 + 1 + 0.5) * 2/3 and an end node (0.5 + 0.5) * 2/1.5, both 4/3 before own
        // is subtracted, so a flat field stays flat.
        if (flat && (i == 0 || i == count - 1))
            expected[2 * n + t] =
                (B1 / 2 + I / 2 + B2 / 2 + O * w / 4 + drive * L / 2) * 2 / (std::fabs(w) / 4 + 1 + L / 2) - own;
        else
            expected[2 * n + t] = (B1 / 2 + I + B2 / 2 + O * w / 2 + drive * L) * 2 / (std::fabs(w) / 2 + L + 2) - own;
        // Stored only after drive has used the old term. The end nodes of a sine port never get
        // here and keep their earlier term.
        q[i] = p * A;
    }
    double projection = 0;
    double norm = 0;
    for (int64_t i = 0; i < count; ++i) {
        // Total less incident, weighted with the port's shape. If the outgoing part is r times
        // dShare at each node, projection / norm gives r.
        projection += (expected[2 * saved[i].nIndex + t] - q[i]) * saved[i].dShare;
        norm += saved[i].dShare * saved[i].dShare;
    }

    CUmxLibError status;
    if (t == 0)
        port->ExcitePortPhase0(status, field.data(), nX, param, omegaT, time, time);
    else
        port->ExcitePortPhase1(status, field.data(), nX, param, omegaT, time, time);
    ASSERT_FALSE(status.IsError()) << status.GetError();

    // The whole field is compared, not just the port, so a stray write to any other node fails as
    // well.
    for (size_t i = 0; i < field.size(); ++i)
        ASSERT_EQ(field[i], expected[i]) << "node " << i / 2 << " value " << i % 2;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t n = saved[i].nIndex;
        EXPECT_EQ(nodes[i].dWork[prev], q[i]) << "incident term of port node " << i;
        EXPECT_EQ(nodes[i].dWork[3 - prev], saved[i].dWork[3 - prev]) << "the other phase's incident term changed";
        EXPECT_EQ(nodes[i].dWork[1], field[2 * n]) << "kept component 0 of port node " << i;
        EXPECT_EQ(nodes[i].dWork[2], field[2 * n + 1]) << "kept component 1 of port node " << i;
        if (!flat && (i == 0 || i == count - 1)) {
            EXPECT_EQ(field[2 * n + t], saved[i].dWork[1 + t]) << "an end node of a sine port changed";
        }
    }

    // The row has to be flushed to the file before the file is read back. Its last three words are
    // then taken from the end, so the number of columns before them does not matter.
    FlushOutputFile(port->GetKindText());
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(port->GetKindText()));
    std::istringstream words(lines.back());
    std::vector<std::string> tail;
    for (std::string word; words >> word;)
        tail.push_back(word);
    ASSERT_GE(tail.size(), 3u) << lines.back();
    EXPECT_EQ(tail[tail.size() - 3], "3");
    EXPECT_NEAR(std::stod(tail[tail.size() - 2]), A, 1e-6 * std::fabs(A));
    const double outgoing = projection / norm;
    // The small constant keeps the tolerance above zero when the outgoing value is itself close to
    // zero.
    EXPECT_NEAR(std::stod(tail.back()), outgoing, 1e-6 * (1e-9 + std::fabs(outgoing)));
}

INSTANTIATE_TEST_SUITE_P(Phases, PortUpdateH, ::testing::ValuesIn(kUpdates),
                         [](const ::testing::TestParamInfo<UpdateCase> &info) { return std::string(info.param.name); });

// Outside its time window a port launches nothing and only absorbs.
TEST(PortWindowH, IncidentTermIsZeroOutsideTminTmax)
{
    hgridtest::TempFolder folder;
    WaveguideTask guide;
    guide.signal = "1";
    std::string text = guide.Text();
    // The window is given in nanoseconds and the pass takes seconds, so of the three times below
    // only 0.55e-9 lies between 0.5 and 0.6.
    text.replace(text.find("; 0; 1000; 1;"), 13, "; 0.5; 0.6; 1;");
    PortGrid grid;
    grid.Prepare(folder.Write("wg.tpl", text));
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    CUmxQZHNodeDiel *port = grid.Block(3);
    ASSERT_NE(port, nullptr);
    std::vector<double> field(2 * static_cast<size_t>(grid.GetNumNode()), 0.0);
    const double f = grid.GetStepParam().GetFreq();
    // All three calls use the same port, in this order. The zero expected at 0.7e-9 therefore
    // shows that the term left by 0.55e-9 was overwritten, not merely never set.
    for (const double time : {0.4e-9, 0.55e-9, 0.7e-9}) {
        CUmxLibError status;
        const double omegaT = 2 * 3.141592653589 * f * time;
        port->ExcitePortPhase0(status, field.data(), grid.GetnX(), grid.GetStepParam(), omegaT, time, time);
        ASSERT_FALSE(status.IsError());
        const double middle = port->GetNodes()[port->GetNumNode() / 2].dWork[0];
        if (time == 0.55e-9)
            EXPECT_NE(middle, 0.0);
        else
            EXPECT_EQ(middle, 0.0) << "at " << time;
    }
}

// A flat port two nodes wide passes the set-up and stops at its first
// excitation; a sine port that narrow is already below its cutoff.
TEST(PortWidthH, TwoNodeFlatPortStopsAtTheFirstExcitation)
{
    hgridtest::TempFolder folder;
    WaveguideTask guide;
    guide.profile = "MAGNETIC";
    std::string text = guide.Text();
    // The trailing blank keeps the new text at 24 characters, and the second replacement further
    // down searches for it with that blank.
    text.replace(text.find("INPUT_X MAGNETIC; 0; 20;"), 24, "INPUT_X MAGNETIC; 0; 1; ");
    PortGrid grid;
    grid.Prepare(folder.Write("wg.tpl", text));
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    CUmxQZHNodeDiel *port = grid.Block(3);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->GetNumNode(), 2);
    std::vector<double> field(2 * static_cast<size_t>(grid.GetNumNode()), 0.0);
    CUmxLibError status;
    port->ExcitePortPhase0(status, field.data(), grid.GetnX(), grid.GetStepParam(), 0, 0, 0);
    // The refusal arrives in the status passed to the call; the set-up before it left no error in
    // the grid.
    ASSERT_TRUE(status.IsError());
    EXPECT_STREQ(status.GetError(), "Port block 3 has 2 nodes, need at least 3");

    text.replace(text.find("INPUT_X MAGNETIC; 0; 1; "), 24, "INPUT_X ; 0; 1; ");
    PortGrid sine;
    sine.Prepare(folder.Write("sine.tpl", text));
    ASSERT_TRUE(sine.IsError());
    EXPECT_NE(std::string(sine.GetError()).find("is below cutoff of port (width 0.001)"), std::string::npos)
        << sine.GetError();
}

}  // namespace
