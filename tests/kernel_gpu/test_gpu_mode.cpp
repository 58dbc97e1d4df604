// The texts that say why a step runs on the processor, and where the switch
// and UMX_GPU send it.
#include "gputesthelpers.h"

#include "umxgpuh.h"

using namespace gputest;

namespace {

// Checks the text GpuContext gives when a step stays on the processor. DoubleCards counts the
// double-precision devices under a mask first, so the expected texts can name the number present
// on this machine. Each table row then sets two environment variables, the command line and the
// device mask before asking Setup for the card; a row that is not skipped must be refused with its
// exact text and no error.
int DoubleCards(cl_device_type mask)
{
    SetClDeviceTypeMaskForTest(mask);
    ClApi api;
    int count = 0;
    if (api.Load())
        for (const ClDeviceInfo &device : EnumerateClDevices(api))
            count += device.doublePrecision ? 1 : 0;
    // The same mask DeviceScope puts back, so counting leaves no wider mask behind.
    SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_GPU);
    return count;
}

std::string NotFound(long card, int count)
{
    return FormatText("CPU (GPU card %ld not found: %d card(s) with double precision, numbered from 0)", card, count);
}

struct ModeCase
{
    std::string name;
    const char *commandLine;
    const char *umxGpu;
    const char *minNodes;
    int nX, nY;
    bool testMask;
    // An empty text marks a row to skip, used when a real card could accept the step.
    std::string expected;
};

TEST(ComputeModeText, EachReasonForTheProcessorIsNamed)
{
    const cl_device_type wide = CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU;
    const int devices = DoubleCards(wide);
    ASSERT_GT(devices, 0) << "the PoCL processor device is expected here";
    const int realCards = DoubleCards(CL_DEVICE_TYPE_GPU);
    // 333 x 180 = 59940 nodes fall short of the default 60000, while 300 x 200 = 60000 falls short
    // only of the raised 70000. UMX_GPU counts from one and wins over the switch, so 9 asks for
    // card 8.
    const ModeCase cases[] = {
        {"no_request", "umx_qzx t.tpl", nullptr, "0", 300, 200, true, "CPU"},
        {"zero_variable_is_no_request", "umx_qzx t.tpl", "0", "0", 300, 200, true, "CPU"},
        {"key_cpu_beats_variable", "umx_qzx t.tpl /CPU", "1", "0", 300, 200, true, "CPU (key /CPU)"},
        {"key_cpu_beats_switch", "umx_qzx -cpu /GPU:0", nullptr, "0", 300, 200, true, "CPU (key /CPU)"},
        {"quoted_cpu_is_not_a_key", "umx_qzx \"/CPU\" /GPU:9", nullptr, "0", 300, 200, true, NotFound(9, devices)},
        {"grid_below_default_threshold", "umx_qzx /GPU", nullptr, nullptr, 333, 180, true,
         "CPU (grid of 59940 nodes is below the GPU threshold 60000; UMX_GPU_MIN_NODES=0 forces the card)"},
        {"grid_below_own_threshold", "umx_qzx /GPU", nullptr, "70000", 300, 200, true,
         "CPU (grid of 60000 nodes is below the GPU threshold 70000; UMX_GPU_MIN_NODES=0 forces the card)"},
        {"switch_card_not_found", "umx_qzx /GPU:7", nullptr, "0", 300, 200, true, NotFound(7, devices)},
        {"negative_card_not_found", "umx_qzx /GPU=-1", nullptr, "0", 300, 200, true, NotFound(-1, devices)},
        {"variable_counts_from_one", "umx_qzx /GPU:0", "9", "0", 300, 200, true, NotFound(8, devices)},
        {"no_card_with_double_precision", "umx_qzx /GPU", nullptr, "0", 300, 200, false,
         realCards ? std::string() : std::string("CPU (GPU requested, but no card with double precision)")},
    };
    // Six doubles per node; the sum of both grid sizes is more than enough for either.
    std::vector<double> nodes(6 * 300 * 200 + 6 * 333 * 180);
    for (const ModeCase &c : cases) {
        if (c.expected.empty())
            continue;  // a real video card answers for itself
        EnvGuard env;
        env.Set("UMX_GPU", c.umxGpu);
        env.Set("UMX_GPU_MIN_NODES", c.minNodes);
        DeviceScope scope(c.commandLine, c.testMask ? wide : CL_DEVICE_TYPE_GPU);
        GpuContext &gpu = GpuContext::Instance();
        EXPECT_FALSE(gpu.Setup(nodes.data(), nodes.data(), c.nX, c.nY, nullptr, 0)) << c.name;
        EXPECT_EQ(gpu.GetModeText(), c.expected) << c.name;
        EXPECT_EQ(gpu.GetErrorText(), "") << c.name;
    }
}

}  // namespace
