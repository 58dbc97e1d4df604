// A stop while the grid of a step is prepared must leave no half-built grid:
// the next run prepares the step again and ends with the same arrays as a
// run that was never stopped.
#include "gridtesthelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

using namespace gridtest;

namespace {

const std::vector<Block> kBlocks = {
    {"RECT_STAT 1+0.01*x+0.002*y*y; 0; 10; 0; 8;", 2, 3},
    {"CIRCLE_STAT_N 1e17*(1+0.1*r); 1; 6; 0.3; 5.5;", 12, 10},
    {"POLYGON_STAT 1.5+0.02*x*y;\nL 0; 0;\nL 8; 1;\nL 6; 7;\nL -1; 5;", 10, 2},
    {"RECT_STAT_Y 0.05; 0; 30; 0; 4;", 3, 30},
};

struct StopCase
{
    const char *name;
    bool threaded;
    int pane;
    const char *text;        // the stop comes when this text is posted
    bool blockCancelled;     // a block saw the stop and said so
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

const StopCase kStops[] = {
    {"before_the_blocks", true, 1, "nBlock:(", false},
    {"while_workers_fill_a_block", true, 0, "Set block 2; eps = {", true},
    {"while_a_serial_block_adds_its_values", false, 0, "Set block 2; points:", true},
    {"while_media_become_coefficients", true, 0, "Set node admitance", false},
    {"while_media_become_coefficients_serial", false, 0, "Set node admitance", false},
};

std::vector<double> UninterruptedCoefficients(const std::string &task)
{
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    node.StartRun();
    node.InitStep();
    EXPECT_FALSE(node.IsError()) << node.GetError();
    return CoefficientCopy(node);
}

class PrepareStop : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(PrepareStop, NextRunPreparesTheStepAgainFromTheStart)
{
    const StopCase &c = GetParam();
    EnvGuard env;
    if (c.threaded)
        UseThreadedFill(env);
    else
        UseSerialFill(env);
    TempFolder folder;
    const std::string task = folder.Write("stop.tpl", TaskText(kBlocks, 40));
    const std::vector<double> reference = UninterruptedCoefficients(task);
    ASSERT_FALSE(reference.empty());

    RectNodeProbe node;
    StatusRecorder status;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    status.StopOn(&node, c.pane, c.text);
    node.StartRun();
    node.InitStep();

    EXPECT_FALSE(node.IsRun()) << "the stop never came";
    EXPECT_FALSE(node.IsError()) << "a stop is not an error: " << node.GetError();
    EXPECT_FALSE(node.HasNodes());
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
    EXPECT_EQ(node.GetNodeArray(), nullptr);
    EXPECT_EQ(node.GetBlockCount(), 0);
    EXPECT_EQ(status.Saw(0, "User cancel calculated eps array thread in Block 2"), c.blockCancelled);

    node.StartRun();
    node.InitStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    ASSERT_TRUE(node.HasNodes());
    const std::vector<double> rerun = CoefficientCopy(node);
    ASSERT_EQ(rerun.size(), reference.size());
    EXPECT_EQ(std::memcmp(rerun.data(), reference.data(), rerun.size() * sizeof(double)), 0);

    // A prepared grid is kept: a further run does not touch it.
    const double *arrays = node.GetCoefficientArray();
    node.InitStep();
    EXPECT_EQ(node.GetCoefficientArray(), arrays);
}

INSTANTIATE_TEST_SUITE_P(Stops, PrepareStop, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<StopCase> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A stop that comes while a block is failing must not turn the failure into
// a plain stop: the step ends with the block's own text, and no grid stays.
struct FailingStopCase
{
    const char *name;
    const char *failingBody;
    const char *stopText;  // pane 0
    const char *error;     // start of the error the step must keep
};

void PrintTo(const FailingStopCase &c, std::ostream *os)
{
    *os << c.name;
}

const FailingStopCase kFailingStops[] = {
    {"permittivity_map_missing", "FILE nosuchmap;", "Set block 2; points:", "Can't open diel.data file {"},
    {"absorber_too_narrow", "RECT_STAT ABSORBER; 0; 1; 0; 6;", "Set block 2; points:",
     "Xmax - Xmin for block 2 must be >= 2*delta"},
};

class PrepareStopWithError : public ::testing::TestWithParam<FailingStopCase>
{
};

TEST_P(PrepareStopWithError, StopDuringAFailingBlockKeepsTheErrorAndFreesTheGrid)
{
    const FailingStopCase &c = GetParam();
    EnvGuard env;
    UseSerialFill(env);
    TempFolder folder;
    const std::vector<Block> blocks = {{"RECT_STAT 2; 0; 4; 0; 4;", 2, 2}, {c.failingBody, 10, 10}};
    const std::string task = folder.Write("fail.tpl", TaskText(blocks, 30));

    RectNodeProbe node;
    StatusRecorder status;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    status.StopOn(&node, 0, c.stopText);
    node.StartRun();
    node.InitStep();

    EXPECT_FALSE(node.IsRun()) << "the stop never came";
    ASSERT_TRUE(node.IsError()) << "the failure was dropped by the stop";
    EXPECT_EQ(std::string(node.GetError()).rfind(c.error, 0), 0u) << node.GetError();
    EXPECT_FALSE(node.HasNodes());
    EXPECT_EQ(node.GetCoefficientArray(), nullptr);
    EXPECT_EQ(node.GetNodeArray(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Failures, PrepareStopWithError, ::testing::ValuesIn(kFailingStops),
                         [](const ::testing::TestParamInfo<FailingStopCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
