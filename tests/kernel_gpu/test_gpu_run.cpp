// A task run on the processor and on an OpenCL device gives the same bytes
// in every result file and the same final node array.
#include "gputesthelpers.h"

#include <cstring>
#include <filesystem>
#include <map>

using namespace gputest;

namespace {

// Runs the same guide on the processor and on OpenCL card 0 and demands identical bits. RunIn sets
// command line and device mask, clears the folder, runs the task, with a stop and resume if asked,
// and copies device text, error, node values and files into a RunResult that outlives the node.
// The test then compares both results, after making sure that the card really was used and the
// expected kinds of file exist.
struct RunResult
{
    std::string device;
    int pausedAt = -1;
    std::string error;
    std::vector<double> nodes;
    std::map<std::string, std::string> files;
};

// Runs in a folder that holds only the task, so both runs write the same
// folder name into their files.
RunResult RunIn(const gridtest::TempFolder &dir, const std::string &taskText, const char *commandLine, bool pause)
{
    RunResult result;
    // Must outlive both RunStep calls, because its destructor puts back an empty command line and
    // the GPU-only mask.
    DeviceScope scope(commandLine, CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU);
    const std::string task = dir.Write("wg.tpl", taskText);
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(task).parent_path()))
        if (entry.path().filename() != "wg.tpl")
            std::filesystem::remove_all(entry.path());
    CUmxQZHRectNode node;
    {
        // The recorder lives only in this block, so it is gone before the step resumes.
        gridtest::StatusRecorder status;
        if (pause)
            status.StopOn(&node, 1, "nT:");
        runtest::LoadAndRun(node, task);
    }
    if (pause) {
        // The field and the absorber states come back from the card at the
        // stop and go up again when the step goes on.
        result.pausedAt = node.GetCurrentTiming().nTDone;
        node.RunStep();
        EXPECT_GT(node.GetCurrentTiming().nTDone, result.pausedAt);
    }
    result.error = node.IsError() ? node.GetError() : "";
    result.device = node.GetCurrentTiming().szDevice;
    // Copied out while the node is alive, six doubles per node; a null array leaves the result
    // empty.
    const double *nodes = node.GetNodeArray();
    if (nodes)
        result.nodes.assign(nodes, nodes + 6 * node.GetNumNode());
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(task).parent_path())) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".t" || ext == ".ex" || ext == ".AMP" || ext == ".SIN" || ext == ".COS")
            result.files[entry.path().filename().string()] = runtest::ReadBytes(entry.path().string());
    }
    return result;
}

struct RunCase
{
    const char *name;
    const char *profile;
    bool pause;
    bool fieldFrames;
};

// GoogleTest calls this to show a parameter; without it the struct would be printed as raw bytes.
void PrintTo(const RunCase &c, std::ostream *out)
{
    *out << c.name;
}

class CardAgainstProcessor : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(CardAgainstProcessor, ResultFilesAndNodeArrayAreBitIdentical)
{
    EnvGuard env;
    // The variable would win over /GPU:0, so it is cleared and the command line alone picks the
    // device.
    env.Set("UMX_GPU", nullptr);
    env.Set("UMX_GPU_MIN_NODES", "0");
    const std::string text = BusyGuide(GetParam().profile, GetParam().fieldFrames).Text();
    gridtest::TempFolder dir;
    const RunResult cpu = RunIn(dir, text, "umx_qzx wg.tpl", GetParam().pause);
    const RunResult card = RunIn(dir, text, "umx_qzx wg.tpl /GPU:0", GetParam().pause);
    ASSERT_EQ(cpu.error, "");
    ASSERT_EQ(card.error, "");
    EXPECT_EQ(cpu.device, "CPU");
    ASSERT_EQ(card.device.rfind("GPU 0: ", 0), 0u) << card.device;
    if (GetParam().pause) {
        EXPECT_GT(card.pausedAt, 0);
        EXPECT_EQ(card.pausedAt, cpu.pausedAt);
    }
    // Without this check two runs that wrote nothing would compare as equal.
    std::vector<const char *> expected = {".t", ".AMP"};
    if (GetParam().fieldFrames)
        expected.push_back(".ex");
    for (const char *ext : expected) {
        bool seen = false;
        for (const auto &file : cpu.files)
            seen = seen || (file.first.size() > std::strlen(ext)
                            && file.first.compare(file.first.size() - std::strlen(ext), std::string::npos, ext) == 0);
        EXPECT_TRUE(seen) << "no " << ext << " file written";
    }
    // Equal counts plus a match for each processor file mean neither run has a file the other
    // lacks.
    ASSERT_EQ(cpu.files.size(), card.files.size());
    for (const auto &file : cpu.files) {
        const auto other = card.files.find(file.first);
        ASSERT_NE(other, card.files.end()) << file.first;
        EXPECT_TRUE(file.second == other->second) << file.first << " differs between processor and card";
    }
    ASSERT_EQ(cpu.nodes.size(), card.nodes.size());
    // The array size stands for "no difference" and lets the loop stop at the first mismatch.
    // memcmp compares bits, so 0.0 and -0.0 differ. Index 15 would be reported as node 2, value 3.
    size_t firstDifference = cpu.nodes.size();
    for (size_t i = 0; i < cpu.nodes.size() && firstDifference == cpu.nodes.size(); ++i)
        if (std::memcmp(&cpu.nodes[i], &card.nodes[i], sizeof(double)) != 0)
            firstDifference = i;
    EXPECT_EQ(firstDifference, cpu.nodes.size()) << "node " << firstDifference / 6 << " value " << firstDifference % 6;
}

INSTANTIATE_TEST_SUITE_P(Ports, CardAgainstProcessor,
                         ::testing::Values(RunCase{"sine_ports", "", false, true},
                                           RunCase{"magnetic_ports", "MAGNETIC", false, true},
                                           RunCase{"stopped_and_resumed", "", true, true},
                                           // The field leaves the card only inside the window.
                                           RunCase{"distribution_window_only", "", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
