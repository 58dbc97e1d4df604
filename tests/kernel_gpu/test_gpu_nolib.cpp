// Without a reachable OpenCL library a step asked onto the card says so and
// runs on the processor.
#include "gputesthelpers.h"

using namespace gputest;

// Points the binding at library names that do not exist, asks for a card through UMX_GPU and runs
// a short guide. The step must finish without an error and give the reason in its timing and
// status text.
TEST(NoOpenClLibrary, StepRunsOnTheProcessorAndSaysWhy)
{
    EnvGuard env;
    env.Set("UMX_GPU", "1");
    env.Set("UMX_GPU_MIN_NODES", "0");
    // Must come before the step loads the library, since a loaded table is not opened again.
    SetClLibraryNamesForTest("libUmxNoSuchOpenCL.so.1", "libUmxNoSuchOpenCL.so");
    DeviceScope scope("umx_qzx wg.tpl", CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU);
    gridtest::StatusRecorder status;
    gridtest::TempFolder dir;
    WaveguideTask guide;
    guide.runTime = 0.2;
    const std::string task = dir.Write("wg.tpl", guide.Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    SetClLibraryNamesForTest(nullptr, nullptr);
    const char *text = "CPU (GPU requested, but libOpenCL.so.1 was not found)";
    EXPECT_FALSE(node.IsError()) << node.GetError();
    EXPECT_STREQ(node.GetCurrentTiming().szDevice, text);
    EXPECT_TRUE(status.Saw(0, text));
    EXPECT_GE(node.GetCurrentTiming().nTDone, 4);
}
