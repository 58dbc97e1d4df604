// An H-mode task run on the processor and on an OpenCL device gives the
// same bytes in every result file and the same final node array, also when
// another run holds the card and the task goes to the processor.
#include "gpuhtesthelpers.h"
#include "umxrunoptions.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

namespace {

// Holds the first run that reaches its first progress report, inside its
// time loop, until let go; later runs pass.
struct FirstRunHold
{
    static inline std::mutex lock;
    static inline std::condition_variable changed;
    static inline int arrived = 0;
    static inline bool holding = false;

    static void Reach(UmxRunMoment moment, const std::function<bool()> &running)
    {
        std::unique_lock<std::mutex> guard(lock);
        if (moment != UmxRunMoment::Calculating || arrived++ > 0)
            return;
        while (holding && running())
            changed.wait_for(guard, std::chrono::milliseconds(5));
    }
    static void LetGo()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            holding = false;
        }
        changed.notify_all();
    }
};

// The card's context is one for the process: a run that finds another
// window's run on the card calculates on the processor, says so, and writes
// the processor's bytes; the run on the card goes on undisturbed.
TEST(HCardHeldByAnotherRun, TheOtherRunCalculatesOnTheProcessorWithItsBytes)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    env.Set("UMX_GPU_MIN_NODES", "0");
    const std::string text = Fixture("guide.tpl");
    // One folder for both runs of the task: its signal file names itself.
    TempFolder other;
    const RunResult cpu = RunTask(other, text, "umx_qzh guide.tpl", false);
    ASSERT_EQ(cpu.error, "");

    TempFolder held;
    const std::string task = held.Write("guide.tpl", text);
    CUmxQZHRectNode onCard;
    FirstRunHold::arrived = 0;
    FirstRunHold::holding = true;
    SetRunMomentHook(&FirstRunHold::Reach);
    std::thread first;
    {
        DeviceScope scope("umx_qzh guide.tpl /GPU:0", CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU);
        onCard.LoadStep(task.c_str(), 1);
        ASSERT_FALSE(onCard.IsError()) << onCard.GetError();
        first = std::thread([&onCard] { onCard.RunStep(); });
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(600)) {
            {
                std::lock_guard<std::mutex> guard(FirstRunHold::lock);
                if (FirstRunHold::arrived > 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    const RunResult second = RunTask(other, text, "umx_qzh guide.tpl /GPU:0", false);
    FirstRunHold::LetGo();
    first.join();
    SetRunMomentHook(nullptr);

    EXPECT_EQ(second.device, "CPU (the card calculates the task of another window)");
    EXPECT_EQ(second.error, "");
    ASSERT_EQ(second.files.size(), cpu.files.size());
    for (const auto &file : cpu.files)
        EXPECT_TRUE(second.files.count(file.first) && second.files.at(file.first) == file.second) << file.first;
    EXPECT_FALSE(onCard.IsError()) << onCard.GetError();
    EXPECT_EQ(std::string(onCard.GetCurrentTiming().szDevice).rfind("GPU 0: ", 0), 0u)
        << onCard.GetCurrentTiming().szDevice;
    EXPECT_EQ(onCard.GetnT(), cpu.steps);
    // The card is free again for the next run.
    const RunResult after = RunTask(other, text, "umx_qzh guide.tpl /GPU:0", false);
    EXPECT_EQ(after.device.rfind("GPU 0: ", 0), 0u) << after.device;
}

}  // namespace
