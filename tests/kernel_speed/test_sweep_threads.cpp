// The sweep shared out among worker threads gives the bits of the sweep on
// one thread: the whole port-signal file and every node value, on a guide
// holding every kind of block of the build's mode, also across a stop and a
// resumed run.
#include "runtesthelpers.h"

#include "umxkernelmode.h"
#include "umxsweepthreads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using gridtest::EnvGuard;
using runtest::ReadBytes;
using runtest::StatusRecorder;
using runtest::TempFolder;

// A 5 x 4 permittivity map of 1 mm cells, read by a FILE block.
std::string PermittivityMap()
{
    const int nX = 5;
    const int nY = 4;
    std::string bytes = "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n"
                        "#TopologyPrimitiv RECT_STAT \r\n#dDelta 0.001\r\n#Xmin 0\r\n#Ymin 0\r\n#nX 5\r\n#nY 4\r\n"
                        "#nPoint 20\r\n#nAccuracy 8\r\n#sNodeFormat NULL\r\n#sValueFormat NULL\r\n";
    for (int32_t k = 0; k < nX * nY; ++k) {
        const double value = 1.5 + 0.25 * k;
        char record[12];
        std::memcpy(record, &value, 8);
        std::memcpy(record + 8, &k, 4);
        bytes.append(record, 12);
    }
    return bytes;
}

// A guide 80 mm long between metal strips, a port at each end (the far one
// with a magnetic profile), and inside it a dielectric, an absorber, a
// magnetic wall, a permittivity map and the media only one mode has.
std::string EveryBlockTask()
{
    std::string text = "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n"
                       "X_MIN 0;\nX_MAX 80;\nY_MIN 0;\nY_MAX 24;\nDELTA 1;\nTIME 0; 0.8;\nFREQ 12;\n#END_PARM\n"
                       "#TOPOLOGY\n";
    // X adds its loss, plasma and magnetisation kinds, H (which has none)
    // a disc, a metal post and a second magnetic wall.
    const char *const xBodies[] = {
        "RECT_STAT METAL; 0; 81; 0; 2;",
        "RECT_STAT METAL; 0; 81; 22; 25;",
        "INPUT_X ; 0; 20; 0; 1000; exp(-((t-0.3)/0.1)^2); 0; ;",
        "INPUT_X MAGNETIC; 0; 20; 0; 1000; 0; 0; ;",
        "RECT_STAT 2.5; 8; 16; 4; 10;",
        "RECT_STAT_Y 0.2; 8; 16; 12; 18;",
        "RECT_STAT_N 1e18; 20; 30; 4; 12;",
        "RECT_STAT_B 0.5; 20; 30; 4; 12;",
        "RECT_STAT ABSORBER; 34; 44; 12; 20;",
        "POLYGON_STAT MAGNETIC;\nL 50; 4;\nL 50; 10;\nL 50; 10;",
        "FILE map;",
    };
    const char *const hBodies[] = {
        "RECT_STAT METAL; 0; 81; 0; 2;",
        "RECT_STAT METAL; 0; 81; 22; 25;",
        "INPUT_X ; 0; 20; 0; 1000; exp(-((t-0.3)/0.1)^2); 0; ;",
        "INPUT_X MAGNETIC; 0; 20; 0; 1000; 0; 0; ;",
        "RECT_STAT 2.5; 8; 16; 4; 10;",
        "CIRCLE_STAT 3; 0; 3; 0; 6.28;",
        "RECT_STAT METAL; 20; 24; 8; 12;",
        "RECT_STAT ABSORBER; 34; 44; 12; 20;",
        "RECT_STAT MAGNETIC; 60; 64; 14; 22;",
        "POLYGON_STAT MAGNETIC;\nL 50; 4;\nL 50; 10;\nL 50; 10;",
        "FILE map;",
    };
    const char *const *bodies = umxmode::kHMode ? hBodies : xBodies;
    const char *links[] = {"0; 0", "0; 0", "0; 2", "81; 2", "0; 0", umxmode::kHMode ? "12; 16" : "0; 0",
                           "0; 0", "0; 0", "0; 0", "0; 0", "56; 6"};
    static_assert(sizeof xBodies == sizeof hBodies && sizeof xBodies == sizeof links, "one link a block");
    const int count = static_cast<int>(sizeof links / sizeof links[0]);
    for (int i = 0; i < count; ++i)
        text += "BLOCK " + std::to_string(i + 1) + ";\n" + bodies[i] + "\nEND_B\n";
    text += "#END_TOPOLOGY\n#LINK_LIST\n";
    for (int i = 0; i < count; ++i)
        text += "T " + std::to_string(i + 1) + "; " + links[i] + ";\n";
    text += "#END_LINK\n#OUTPUT\nFILE wg;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
    return text;
}

struct RunResult
{
    std::string signalFile;
    std::vector<double> nodes;
    int nT = 0;
};

// Runs the task with the sweep on `threads` threads ("" for the automatic
// count), stopping once at the progress text `stopAt` when it is given.
RunResult RunWith(const char *threads, const char *stopAt)
{
    RunResult out;
    EnvGuard env;
    env.Set("UMX_SWEEP_THREADS", threads);
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    folder.Write("map.eps", PermittivityMap());
    const std::string task = folder.Write("wg.tpl", EveryBlockTask());
    StatusRecorder status;
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    EXPECT_FALSE(node.IsError()) << node.GetError();
    if (stopAt)
        status.StopOn(&node, 1, stopAt);
    node.RunStep();
    EXPECT_FALSE(node.IsError()) << node.GetError();
    if (stopAt) {
        EXPECT_LT(node.GetnT(), node.GetnTmax()) << "the run was not stopped";
        node.RunStep();
        EXPECT_FALSE(node.IsError()) << node.GetError();
    }
    out.nT = node.GetnT();
    // The file names its own path, which differs from run to run.
    const std::string where = task.substr(0, task.rfind('/'));
    out.signalFile = ReadBytes(where + "/wg.t");
    for (size_t at; (at = out.signalFile.find(where)) != std::string::npos;)
        out.signalFile.replace(at, where.size(), "<folder>");
    if (node.GetNodeArray())
        out.nodes.assign(node.GetNodeArray(), node.GetNodeArray() + umxmode::kValuesPerNode * node.GetNumNode());
    return out;
}

struct ThreadCase
{
    const char *name;
    const char *threads;
    const char *stopAt;
};

void PrintTo(const ThreadCase &c, std::ostream *os)
{
    *os << c.name;
}

const ThreadCase kThreadCases[] = {
    {"two_threads", "2", nullptr},
    {"three_threads_uneven_bands", "3", nullptr},
    {"eight_threads", "8", nullptr},
    {"more_threads_than_rows", "40", nullptr},
    {"automatic_count", nullptr, nullptr},
    {"four_threads_stopped_and_resumed", "4", "nT:200;"},
};

class SweepThreads : public ::testing::TestWithParam<ThreadCase>
{
protected:
    static void SetUpTestSuite() { s_reference = new RunResult(RunWith("1", nullptr)); }
    static void TearDownTestSuite()
    {
        delete s_reference;
        s_reference = nullptr;
    }
    static inline RunResult *s_reference = nullptr;
};

TEST_P(SweepThreads, GiveTheSignalFileAndNodeValuesOfOneThread)
{
    const ThreadCase &c = GetParam();
    const RunResult &one = *s_reference;
    ASSERT_FALSE(one.signalFile.empty());
    ASSERT_FALSE(one.nodes.empty());
    const RunResult many = RunWith(c.threads, c.stopAt);
    EXPECT_EQ(many.nT, one.nT);
    EXPECT_TRUE(many.signalFile == one.signalFile) << "the port-signal files differ";
    ASSERT_EQ(many.nodes.size(), one.nodes.size());
    EXPECT_EQ(std::memcmp(many.nodes.data(), one.nodes.data(), one.nodes.size() * sizeof(double)), 0)
        << "the node arrays differ";
}

INSTANTIATE_TEST_SUITE_P(Counts, SweepThreads, ::testing::ValuesIn(kThreadCases),
                         [](const ::testing::TestParamInfo<ThreadCase> &info) { return std::string(info.param.name); });

}  // namespace
