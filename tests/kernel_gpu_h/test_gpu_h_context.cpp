// The H build's choice between processor and card: the texts that say why
// a step stays on the processor (threshold 150000), the card the switches
// and UMX_GPU pick, and the four node buffers an empty grid gets.
#include "gpuhtesthelpers.h"

using namespace gpuhtest;

namespace {

constexpr cl_device_type kWide = CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU;

// The count goes into the expected NotFound texts. If the OpenCL library does not load, it stays 0
// and the assertion in the caller stops the test.
int DoubleCards(cl_device_type mask)
{
    SetClDeviceTypeMaskForTest(mask);
    ClApi api;
    int count = 0;
    if (api.Load())
        for (const ClDeviceInfo &device : EnumerateClDevices(api))
            count += device.doublePrecision ? 1 : 0;
    // The mask is left at cards only, not at the value it had before the call, so the tests ask
    // for kWide again through DeviceScope.
    SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_GPU);
    return count;
}

std::string NotFound(long card, int count)
{
    return FormatText("CPU (GPU card %ld not found: %d card(s) with double precision, numbered from 0)", card, count);
}

std::string BelowThreshold(long long nodes, long long threshold)
{
    return FormatText("CPU (grid of %lld nodes is below the GPU threshold %lld; UMX_GPU_MIN_NODES=0 forces the card)",
                      nodes, threshold);
}

// One request and the full text expected for it. A null variable is one that is not set, which
// differs from "0": a null minNodes means the default threshold of 150000, while "0" lets a grid
// of any size through.
struct ModeCase
{
    std::string name;
    const char *commandLine;
    const char *umxGpu;
    const char *minNodes;
    int nX, nY;
    std::string expected;
};

TEST(HComputeModeText, ThresholdOf150000AndEachReasonForTheProcessor)
{
    const int devices = DoubleCards(kWide);
    ASSERT_GT(devices, 0) << "the PoCL processor device is expected here";
    // Cards 7, 8 and 9 must not exist, so the table holds only with at most seven double-precision
    // devices. UMX_GPU counts from one and beats the number in the switch: "9" with /GPU:0 looks
    // for card 8. A grid equal to the threshold passes: 500 x 300 = 150000 goes on to the search
    // for a card, 500 x 299 = 149500 does not.
    const ModeCase cases[] = {
        {"no_request", "umx_qzh t.tpl", nullptr, "0", 500, 300, "CPU"},
        {"zero_variable_is_no_request", "umx_qzh t.tpl", "0", "0", 500, 300, "CPU"},
        {"longer_switch_is_not_gpu", "umx_qzh t.tpl /GPUX", nullptr, "0", 500, 300, "CPU"},
        {"key_cpu_beats_variable", "umx_qzh t.tpl /CPU", "1", "0", 500, 300, "CPU (key /CPU)"},
        {"key_cpu_beats_switch", "umx_qzh -cpu /GPU:0", nullptr, "0", 500, 300, "CPU (key /CPU)"},
        {"quoted_cpu_is_not_a_key", "umx_qzh \"/CPU\" /GPU:9", nullptr, "0", 500, 300, NotFound(9, devices)},
        {"one_row_below_default_threshold", "umx_qzh /GPU", nullptr, nullptr, 500, 299, BelowThreshold(149500, 150000)},
        {"default_threshold_itself_passes", "umx_qzh /GPU:9", nullptr, nullptr, 500, 300, NotFound(9, devices)},
        {"own_threshold", "umx_qzh /GPU", nullptr, "200000", 500, 300, BelowThreshold(150000, 200000)},
        {"zero_threshold_takes_a_small_grid", "umx_qzh /GPU:9", nullptr, "0", 11, 11, NotFound(9, devices)},
        {"switch_counts_from_zero", "umx_qzh -gpu=7", nullptr, "0", 500, 300, NotFound(7, devices)},
        {"variable_counts_from_one", "umx_qzh /GPU:0", "9", "0", 500, 300, NotFound(8, devices)},
    };
    std::vector<double> nodes(2 * 500 * 300);
    for (const ModeCase &c : cases) {
        EnvGuard env;
        env.Set("UMX_GPU", c.umxGpu);
        env.Set("UMX_GPU_MIN_NODES", c.minNodes);
        DeviceScope scope(c.commandLine, kWide);
        GpuContext &gpu = GpuContext::Instance();
        EXPECT_FALSE(gpu.Setup(nodes.data(), nodes.data(), c.nX, c.nY, nullptr, 0)) << c.name;
        EXPECT_EQ(gpu.GetModeText(), c.expected) << c.name;
        // Staying on the processor is a choice and not a failure, so the error text stays empty
        // although Setup returns false.
        EXPECT_EQ(gpu.GetErrorText(), "") << c.name;
    }
}

// The first card with double precision, however it is asked for; a grid
// without blocks gets the two components and the two coefficients only.
TEST(HComputeModeText, FirstCardTakesOnlyTheFourNodeBuffersOfAnEmptyGrid)
{
    struct CardCase
    {
        const char *commandLine;
        const char *umxGpu;
    };
    const CardCase cases[] = {{"umx_qzh t.tpl", "1"}, {"umx_qzh t.tpl /GPU", nullptr}, {"umx_qzh -Gpu:0", nullptr}};
    std::vector<double> nodes(2 * 20 * 20, 0.0);
    for (const CardCase &c : cases) {
        EnvGuard env;
        env.Set("UMX_GPU", c.umxGpu);
        env.Set("UMX_GPU_MIN_NODES", "0");
        DeviceScope scope(c.commandLine, kWide);
        GpuContext &gpu = GpuContext::Instance();
        ASSERT_TRUE(gpu.Setup(nodes.data(), nodes.data(), 20, 20, nullptr, 0)) << gpu.GetModeText();
        // A search with rfind from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the text open.
        EXPECT_EQ(gpu.GetModeText().rfind("GPU 0: ", 0), 0u) << gpu.GetModeText();
        EXPECT_TRUE(gpu.IsReady());
        for (int slot = 0; slot < GpuContext::SLOT_COUNT; ++slot) {
            // The check works both ways: these four slots must hold a buffer and every other slot
            // must be null.
            const bool used = slot == 0 || slot == 1 || slot == GpuContext::SLOT_COEFFICIENTS
                           || slot == GpuContext::SLOT_COEFFICIENTS + 1;
            EXPECT_EQ(gpu.m_Buffers[slot] != nullptr, used) << c.commandLine << " slot " << slot;
        }
        // The context is one shared object, so each case has to end its use here before the next
        // one calls Setup.
        gpu.Download(nodes.data(), nullptr);
        EXPECT_FALSE(gpu.IsReady());
        EXPECT_EQ(gpu.GetErrorText(), "");
    }
}

}  // namespace
