// An H-mode task run on the processor and on an OpenCL device gives the
// same bytes in every result file and the same final node array.
#include "gpuhtesthelpers.h"

using namespace gpuhtest;

namespace {

struct RunCase
{
    const char *name;
    bool pause;
    bool fieldFrames;
    bool magneticPorts;
};

void PrintTo(const RunCase &c, std::ostream *out)
{
    *out << c.name;
}

class HCardAgainstProcessor : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(HCardAgainstProcessor, ResultFilesAndNodeArrayAreBitIdentical)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    env.Set("UMX_GPU_MIN_NODES", "0");
    std::string text = Fixture("guide.tpl");
    if (!GetParam().fieldFrames)
        text = Edit(text, "FIELDS;\n", "");
    if (GetParam().magneticPorts) {
        text = Edit(text, "INPUT_X ; 0; 20; 0; 1000; exp", "INPUT_X MAGNETIC; 0; 20; 0; 1000; exp");
        text = Edit(text, "INPUT_X ; 0; 20; 0; 1000; 0;", "INPUT_X MAGNETIC; 0; 20; 0; 1000; 0;");
    }
    TempFolder dir;
    const RunResult cpu = RunTask(dir, text, "umx_qzh guide.tpl", GetParam().pause);
    const RunResult card = RunTask(dir, text, "umx_qzh guide.tpl /GPU:0", GetParam().pause);
    ASSERT_EQ(cpu.error, "");
    ASSERT_EQ(card.error, "");
    EXPECT_EQ(cpu.device, "CPU");
    ASSERT_EQ(card.device.rfind("GPU 0: ", 0), 0u) << card.device;
    EXPECT_EQ(card.steps, cpu.steps);
    if (GetParam().pause) {
        EXPECT_GT(card.pausedAt, 0);
        EXPECT_EQ(card.pausedAt, cpu.pausedAt);
    }
    ASSERT_TRUE(cpu.files.count("guide.t")) << "no port-signal file written";
    EXPECT_TRUE(cpu.files.count("fd.AMP")) << "no field distribution written";
    EXPECT_EQ(cpu.files.count("guide.ex"), GetParam().fieldFrames ? 1u : 0u);
    ASSERT_EQ(cpu.files.size(), card.files.size());
    for (const auto &file : cpu.files) {
        const auto other = card.files.find(file.first);
        ASSERT_NE(other, card.files.end()) << file.first;
        EXPECT_TRUE(file.second == other->second) << file.first << " differs between processor and card";
    }
    ASSERT_EQ(cpu.nodes.size(), card.nodes.size());
    size_t firstDifference = cpu.nodes.size();
    for (size_t i = 0; i < cpu.nodes.size() && firstDifference == cpu.nodes.size(); ++i)
        if (std::memcmp(&cpu.nodes[i], &card.nodes[i], sizeof(double)) != 0)
            firstDifference = i;
    EXPECT_EQ(firstDifference, cpu.nodes.size()) << "node " << firstDifference / 2 << " component "
                                                  << firstDifference % 2;
}

INSTANTIATE_TEST_SUITE_P(Guide, HCardAgainstProcessor,
                         ::testing::Values(RunCase{"field_frames", false, true, false},
                                           // The end nodes of the line are excited too.
                                           RunCase{"magnetic_port_profile", false, true, true},
                                           // The absorber states leave the card at the stop and go up again.
                                           RunCase{"stopped_and_resumed", true, true, false},
                                           // The field leaves the card only inside the window.
                                           RunCase{"distribution_window_only", false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
