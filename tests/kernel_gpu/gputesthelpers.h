// Helpers of the card tests: the command line and device mask the card
// path sees, and a guide with ports, metal, an absorber band, field frames
// and a field-distribution window.
#pragma once

#include "runtesthelpers.h"
#include "umxclapi.h"
#include "umxcomputeswitches.h"

namespace gputest {

using gridtest::EnvGuard;
using runtest::WaveguideTask;

// Lets the card path take the processor-type OpenCL device and puts the
// product's defaults back afterwards.
class DeviceScope
{
public:
    DeviceScope(const char *commandLine, cl_device_type mask)
    {
        SetCommandLineForTest(commandLine);
        SetClDeviceTypeMaskForTest(mask);
    }
    ~DeviceScope()
    {
        SetCommandLineForTest("");
        SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_GPU);
    }
    DeviceScope(const DeviceScope &) = delete;
    DeviceScope &operator=(const DeviceScope &) = delete;
};

inline WaveguideTask BusyGuide(const std::string &profile, bool fieldFrames)
{
    WaveguideTask task;
    task.length = 60;
    task.width = 20;
    task.runTime = 0.4;
    task.profile = profile;
    task.extraBlocks = "BLOCK 5;\nRECT_STAT ABSORBER; 44; 56; 2; 22;\nEND_B\n"
                       "BLOCK 6;\nRECT_STAT METAL; 20; 24; 8; 12;\nEND_B\n"
                       "BLOCK 7;\nRECT_STAT MAGNETIC; 30; 34; 14; 22;\nEND_B\n";
    task.extraBlockCount = 3;
    task.extraOutput = std::string(fieldFrames ? "FIELDS;\n" : "") + "FIELD_DISTRIBUTION fd; 12; 0.05; 0.15;\n";
    return task;
}

}  // namespace gputest
