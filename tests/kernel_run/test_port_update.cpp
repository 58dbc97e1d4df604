// The per-phase port update checked node by node against the port rule
// worked out independently on a field of arbitrary values: the levels each
// phase reads and writes, the end nodes of a flat profile, the clearing of
// the nodes outside the port, the outgoing value of the row, and which of
// two failing expressions is reported.
#include "runtesthelpers.h"

#include "umxliberror.h"
#include "umxoutputfile.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using gridtest::RectNodeProbe;
using runtest::ReadBytes;
using runtest::SplitCrLf;
using runtest::StatusRecorder;
using runtest::TempFolder;
using runtest::WaveguideTask;

// Looks the block up by its number in the task, not by its index, skipping null entries, and
// returns null when no block has that number. The const is cast away because the tests seed the
// port's work slots and call its phase methods directly.
CUmxQZHNodeDiel *MutablePort(const CUmxQZHRectNode &node, int number)
{
    for (int i = 0; i < node.GetBlockCount(); ++i) {
        const CUmxQZHNodeDiel *block = node.GetNodeDiel(i);
        if (block && block->GetBlockNumber() == number)
            return const_cast<CUmxQZHNodeDiel *>(block);
    }
    return nullptr;
}

// profile and portEps go into the task as text. The test treats only MAGNETIC as flat, so an empty
// profile and METAL both expect the sine. phase runs from 0 to 3 and picks the method that is
// called.
struct UpdateCase
{
    const char *name;
    const char *profile;
    const char *portEps;
    int phase;
    bool shifted;  // port one node inside the left border
};

void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

// Both profiles pass through all four phases. The permittivity is absent, positive or negative, so
// that its absolute value in the divisor is told apart from the signed term in the sum. The names
// end up in the test names, so they must stay unique and hold only letters, digits and
// underscores.
const UpdateCase kUpdates[] = {
    {"sine_phase0", "", "", 0, false},
    {"sine_phase1_with_w", "", "2", 1, false},
    {"sine_phase2_negative_w", "", "-0.5", 2, false},
    {"sine_phase3_inside", "METAL", "", 3, true},
    {"flat_phase0_inside", "MAGNETIC", "", 0, true},
    {"flat_phase1_with_w", "MAGNETIC", "3", 1, false},
    {"flat_phase2", "MAGNETIC", "", 2, false},
    {"flat_phase3_negative_w", "MAGNETIC", "-0.8", 3, false},
};

class PortUpdate : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(PortUpdate, WritesItsLevelFromTheTwoBeforeAndReportsTheProjection)
{
    const UpdateCase &c = GetParam();
    TempFolder folder;
    WaveguideTask guide;
    guide.profile = c.profile;
    guide.portEps = c.portEps;
    guide.signal = "1.5";
    std::string text = guide.Text();
    // Moves block 3 from x = 0 to x = 1, which gives the port an outside column to clear. If the
    // guide's text no longer held the first string, find would return npos and replace would
    // throw.
    if (c.shifted)
        text.replace(text.find("T 3; 0; 2;"), 10, "T 3; 1; 2;");
    const std::string task = folder.Write("wg.tpl", text);
    StatusRecorder status;
    RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    CUmxQZHNodeDiel *port = MutablePort(node, 3);
    ASSERT_NE(port, nullptr);
    const CUmxQZH_IndanParam &param = node.GetStepParam();
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    const int64_t count = port->GetNumNode();
    // A sine port drives only its inner nodes, so with fewer than three there would be nothing to
    // compare.
    ASSERT_GE(count, 3);
    sDielNode *nodes = const_cast<sDielNode *>(port->GetNodes());

    // Arbitrary but reproducible values everywhere, and earlier incident
    // values in the port's work slots.
    std::vector<double> field(static_cast<size_t>(nX) * nY * 6);
    for (size_t i = 0; i < field.size(); ++i)
        field[i] = std::sin(0.37 * static_cast<double>(i) + 0.11);
    // Values differ between the slots of one node and between the nodes in one slot (node 2, slot
    // 3 holds 0.01 * 3 * 4 = 0.12), so a read from the wrong slot changes the result.
    for (int64_t i = 0; i < count; ++i)
        for (int j = 0; j < 4; ++j)
            nodes[i].dWork[j] = 0.01 * static_cast<double>(i + 1) * (j + 1);
    // The phase call overwrites the field and the work slots, so the expected values are worked
    // out from copies taken before it.
    const std::vector<double> before = field;
    std::vector<sDielNode> saved(nodes, nodes + count);

    const int k = c.phase;
    // The four levels are used in rotation: phase 0 writes level 0 from levels 3 and 2, phase 1
    // writes level 1 from levels 0 and 3.
    const int cur = (k + 3) % 4;
    const int old = (k + 2) % 4;
    // Both factors come from the port itself, so this test covers the update alone; the PortFactor
    // test works K out separately.
    const double w = port->GetPortEpsCoefficient();
    const double kf = port->GetPortFactor();
    const double t = 0.3e-9;
    const double omegaT = 2 * 3.141592653589 * param.GetFreq() * t;
    // 1.5 is the U given to the guide. At 12 GHz, 0.3 ns is 3.6 periods, so the amplitude is about
    // -0.88, far enough from zero for a missing drive to show.
    const double amplitude = 1.5 * std::sin(omegaT);
    const bool flat = std::string(c.profile) == "MAGNETIC";

    // Left port: inner n + 1, outer n - 1, along the line ± nX.
    std::vector<double> expected = before;
    std::vector<double> injected(count, 0.0);
    auto F = [&](int64_t n, int level) { return before[n * 6 + level]; };
    for (int64_t i = flat ? 0 : 1; i <= (flat ? count - 1 : count - 2); ++i) {
        const int64_t n = saved[i].nIndex;
        const double p = saved[i].dShare;
        // The new incident value plus the outgoing part two levels back, which is the total field
        // of that level less the incident value stored for it.
        const double drive = p * amplitude + F(n, old) - saved[i].dWork[old];
        double value;
        // An end node has one neighbour along the line. This is the inner rule with that neighbour
        // mirrored to the missing side, and with sum and divisor both halved.
        if (flat && (i == 0 || i == count - 1)) {
            const int64_t along = i == 0 ? n + nX : n - nX;
            value = (0.5 * F(along, cur) + 0.5 * F(n + 1, cur) + 0.25 * w * F(n, cur) + 0.5 * kf * drive) * 2
                  / (0.25 * std::fabs(w) + 0.5 * kf + 1)
                  - F(n, old);
        } else {
            // With all field values and the drive at 1 and w not negative, this gives (2 + 0.5w +
            // kf) * 2 / (0.5w + kf + 2) - 1 = 1, so a uniform field stays uniform.
            value = (0.5 * F(n - nX, cur) + F(n + 1, cur) + 0.5 * F(n + nX, cur) + 0.5 * w * F(n, cur) + kf * drive)
                  * 2 / (0.5 * std::fabs(w) + kf + 2)
                  - F(n, old);
        }
        expected[n * 6 + k] = value;
        injected[i] = p * amplitude;
        // Only levels 0 to 3 of the outer neighbour are cleared. For a port at x = 0 the index n -
        // 1 would fall on the end of the row before, so nothing is expected to change there.
        if (c.shifted) {
            for (int j = 0; j < 4; ++j)
                expected[(n - 1) * 6 + j] = 0;
        }
    }
    double projection = 0;
    double norm = 0;
    for (int64_t i = 0; i < count; ++i) {
        // The end nodes of a sine port keep their earlier work value, so that one is subtracted.
        // Dividing the projection by the sum of squared shares gives the outgoing amplitude in
        // units of the profile.
        const double work = (flat || (i > 0 && i < count - 1)) ? injected[i] : saved[i].dWork[k];
        projection += (expected[saved[i].nIndex * 6 + k] - work) * saved[i].dShare;
        norm += saved[i].dShare * saved[i].dShare;
    }

    CUmxLibError runStatus;
    switch (k) {
    case 0:
        port->ExcitePortPhase0(runStatus, field.data(), nX, param, omegaT, t, t);
        break;
    case 1:
        port->ExcitePortPhase1(runStatus, field.data(), nX, param, omegaT, t, t);
        break;
    case 2:
        port->ExcitePortPhase2(runStatus, field.data(), nX, param, omegaT, t, t);
        break;
    default:
        port->ExcitePortPhase3(runStatus, field.data(), nX, param, omegaT, t, t);
        break;
    }
    ASSERT_FALSE(runStatus.IsError()) << runStatus.GetError();

    // The whole field is compared, so a write to another level or to a node away from the port
    // fails too.
    for (size_t i = 0; i < field.size(); ++i)
        ASSERT_NEAR(field[i], expected[i], 1e-12 * (1 + std::fabs(expected[i])))
            << "node " << i / 6 << " level " << i % 6;
    for (int64_t i = 0; i < count; ++i) {
        const bool written = flat || (i > 0 && i < count - 1);
        EXPECT_DOUBLE_EQ(nodes[i].dWork[k], written ? injected[i] : saved[i].dWork[k]) << "port node " << i;
        for (int j = 0; j < 4; ++j) {
            if (j != k) {
                EXPECT_EQ(nodes[i].dWork[j], saved[i].dWork[j]) << "port node " << i << " work " << j;
            }
        }
    }

    // The handler appends its three fields to the end of the current line.
    FlushOutputFile(port->GetKindText());
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(port->GetKindText()));
    std::istringstream words(lines.back());
    std::vector<std::string> tail;
    for (std::string word; words >> word;)
        tail.push_back(word);
    ASSERT_GE(tail.size(), 3u) << lines.back();
    EXPECT_EQ(tail[tail.size() - 3], "3");
    EXPECT_NEAR(std::stod(tail[tail.size() - 2]), amplitude, 1e-6 * std::fabs(amplitude));
    const double outgoing = projection / norm;
    EXPECT_NEAR(std::stod(tail.back()), outgoing, 1e-6 * (1e-9 + std::fabs(outgoing)));
}

INSTANTIATE_TEST_SUITE_P(Phases, PortUpdate, ::testing::ValuesIn(kUpdates),
                         [](const ::testing::TestParamInfo<UpdateCase> &info) { return std::string(info.param.name); });

// U is evaluated before the phase, so when both fail the row's error names U.
TEST(PortExpressions, FailingUAndPhaseReportTheUError)
{
    TempFolder folder;
    WaveguideTask guide;
    guide.runTime = 0.05;
    // Both are well formed at load (t = 0) and fail once t passes 0.01 ns.
    guide.signal = "sqrt(0.01-t)";
    std::string text = guide.Text();
    // Searching up to BLOCK 4 finds the end of block 3. Only the four characters "; 0;" are
    // replaced; the " ;" after them closes the new phase text.
    text.replace(text.find("; 0; ;\nEND_B\nBLOCK 4"), 4, "; log(0.01-t)");
    const std::string task = folder.Write("wg.tpl", text);
    StatusRecorder status;
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.RunStep();
    ASSERT_TRUE(node.IsError());
    EXPECT_EQ(std::string(node.GetError()).rfind("In{sqrt(0.01-t)}argument SQRT < 0 (bad);", 0), 0u) << node.GetError();
}

// K from the grid's dispersion: the sine profile sees the cut-off of the
// port's width, the flat profile does not.
TEST(PortFactor, FollowsTheProfileAndThePortPermittivity)
{
    constexpr double kPi = 3.141592653589;
    constexpr double kLightSpeed = 299792458.0;
    const struct
    {
        const char *profile;
        const char *portEps;
        double w;  // W' of the text
        bool cutoff;
    } cases[] = {{"", "", 0, true}, {"METAL", "2", 8, true}, {"MAGNETIC", "", 0, false}, {"MAGNETIC", "2", 8, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.profile) + "/" + c.portEps);
        TempFolder folder;
        WaveguideTask guide;
        guide.profile = c.profile;
        guide.portEps = c.portEps;
        const std::string task = folder.Write("wg.tpl", guide.Text());
        StatusRecorder status;
        RectNodeProbe node;
        gridtest::LoadAndPrepare(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        const CUmxQZHNodeDiel *port = MutablePort(node, 3);
        ASSERT_NE(port, nullptr);
        const double delta = 1e-3;
        const double theta = 4.442882938157244 * 12e9 * delta / kLightSpeed;
        // For MAGNETIC without permittivity theta is about 0.178, x about 0.968 and K about 1.41.
        // The sine on a 20 mm port subtracts cos(pi / 20) instead of 1, which raises x to about
        // 0.981 and lowers K to about 1.10.
        const double x = (0.5 * std::fabs(c.w) + 2) * std::cos(theta) - 0.5 * c.w
                       - (c.cutoff ? std::cos(kPi * delta / port->GetPortWidth()) : 1.0);
        EXPECT_DOUBLE_EQ(port->GetPortFactor(), std::sin(std::acos(x)) / std::sin(theta));
    }
}

// At 1 GHz the x of the previous test would be about 1.012, which has no real arc cosine. The task
// still loads; the error comes from the set-up calls after it.
TEST(PortFactor, FrequencyBelowTheCutoffStopsTheSetUp)
{
    TempFolder folder;
    WaveguideTask guide;
    guide.frequency = 1;
    const std::string task = folder.Write("wg.tpl", guide.Text());
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
    EXPECT_STREQ(node.GetError(), "Frequency 1e+09 is below cutoff of port (width 0.02)");
}

}  // namespace
