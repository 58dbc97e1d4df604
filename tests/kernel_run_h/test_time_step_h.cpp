// The processor time step of the one-value-per-node build: two whole time
// steps a call, each with its own row of the port-signal file.
#include "runhtesthelpers.h"

using namespace runhtest;

namespace {

std::string GuideStartingLate()
{
    WaveguideTask guide;
    guide.length = 30;
    guide.width = 20;
    guide.runTime = 0.2;
    guide.signal = "sin(t)";
    std::string text = guide.Text();
    const std::string from = "TIME 0; ";
    text.replace(text.find(from), from.size(), "TIME 0.05; ");
    return text;
}

}  // namespace

// Each call advances nT by 2 and the time by 2·dT from the step's start,
// and every time step of it starts a signal row with its own nT and time.
TEST(CpuTimeStepH, EachCallMakesTwoTimeStepsWithOneSignalRowEach)
{
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", GuideStartingLate());
    StepProbe node;
    ASSERT_TRUE(node.Prepare(task)) << node.GetError();
    const double start = node.GetTime();
    const double dT = node.GetDeltaT();
    ASSERT_DOUBLE_EQ(start, 0.05e-9);
    ASSERT_GT(dT, 0);
    ASSERT_EQ(node.GetnT(), 0);

    double expected = start;
    for (int call = 1; call <= 3; ++call) {
        node.TimeStep();
        ASSERT_FALSE(node.IsError()) << node.GetError();
        expected = expected + dT;
        expected = expected + dT;
        EXPECT_EQ(node.GetnT(), 2 * call) << "after call " << call;
        EXPECT_EQ(node.GetTime(), expected) << "after call " << call;
    }
    // A cleared run flag makes the next call do nothing at all.
    node.Stop();
    node.TimeStep();
    EXPECT_EQ(node.GetnT(), 6);
    EXPECT_EQ(node.GetTime(), expected);

    node.CloseSignalFile();
    const std::vector<runtest::SignalRow> rows =
        runtest::ParseRows(runtest::SplitCrLf(ReadBytes(Folder(task) + "/wg.t")));
    ASSERT_EQ(rows.size(), 6u);
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(rows[k].nT, static_cast<int>(k));
        EXPECT_NEAR(rows[k].t, start + static_cast<double>(k) * dT, 1e-6 * start);
        EXPECT_EQ(rows[k].blocks, (std::vector<int>{3, 4}));
    }
}
