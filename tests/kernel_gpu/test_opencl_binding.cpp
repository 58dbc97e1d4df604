// The run-time OpenCL binding, the device list, error names and the compute
// switches of the command line.
#include "umxclapi.h"
#include "umxcomputeswitches.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the pieces the card choice is built from, without running a step. Switches scanned from
// the command line and the value of UMX_GPU meet in RequestedCard, which settles whether a card is
// wanted and which one. Other tests load the OpenCL entry points into a ClApi and list devices
// through it. Library names and device mask outlast the test that sets them, so two fixtures put
// them back.
struct SwitchCase
{
    const char *name;
    const char *text;
    bool cpu;
    bool gpu;
    long card;
};

class ComputeSwitchScan : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(ComputeSwitchScan, RecognisesOnlySeparateUnquotedSwitches)
{
    const SwitchCase &c = GetParam();
    const sComputeSwitches found = ScanComputeSwitches(c.text);
    EXPECT_EQ(found.bCpu, c.cpu) << c.text;
    EXPECT_EQ(found.bGpu, c.gpu) << c.text;
    if (c.gpu) {
        EXPECT_EQ(found.nCard, c.card) << c.text;
    }
}

// A switch must stand alone: /CPU before a tab counts, but x/CPU, /CPU: and quoted text do not.
// /GPU takes a number after a colon or equals sign, even a negative one, and means card 0 without
// digits. The first one counts, so /GPU:3 /GPU:1 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Switches, ComputeSwitchScan,
    ::testing::Values(SwitchCase{"cpu_slash", "/usr/bin/umx_qzx task.tpl /CPU", true, false, 0},
                      SwitchCase{"cpu_dash_lower_case", "umx_qzx -cpu task.tpl", true, false, 0},
                      SwitchCase{"cpu_in_quotes_is_a_file_name", "umx_qzx \"a /CPU b\"", false, false, 0},
                      SwitchCase{"cpu_glued_to_a_word", "umx_qzx x/CPU", false, false, 0},
                      SwitchCase{"cpu_followed_by_colon", "umx_qzx /CPU:", false, false, 0},
                      SwitchCase{"cpu_followed_by_tab", "umx_qzx /CPU\tt.tpl", true, false, 0},
                      SwitchCase{"gpu_alone_is_card_zero", "umx_qzx /GPU", false, true, 0},
                      SwitchCase{"gpu_colon_number", "umx_qzx /GPU:2 t.tpl", false, true, 2},
                      SwitchCase{"gpu_equals_negative", "umx_qzx -gpu=-1", false, true, -1},
                      SwitchCase{"gpu_colon_without_digits", "umx_qzx /GPU:", false, true, 0},
                      SwitchCase{"first_gpu_switch_counts", "umx_qzx /GPU:3 /GPU:1", false, true, 3},
                      SwitchCase{"gpu_glued_to_letters", "umx_qzx /GPUX", false, false, 0},
                      SwitchCase{"gpu_in_quotes", "umx_qzx \"/GPU:1\"", false, false, 0},
                      SwitchCase{"switch_as_first_character", "/GPU:4", false, true, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UmxGpuVariable, OnlyPlainDecimalNumbersOfAtLeastOneCount)
{
    const struct
    {
        const char *value;
        // Zero stands for no request. The text is read as decimal, so 010 gives 10, while 0x10, 2x
        // and a number too large for long give 0.
        long expected;
    } cases[] = {{nullptr, 0}, {"", 0}, {"1", 1}, {"12", 12}, {"0", 0},   {"-2", 0},
                 {"x", 0},     {"2x", 0}, {"0x10", 0}, {"010", 10}, {"99999999999999999999", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ParseUmxGpu(c.value), c.expected) << (c.value ? c.value : "(unset)");
}

TEST(RequestedCardChoice, VariableCountsFromOneAndWinsOverTheSwitch)
{
    // UMX_GPU of 2 means card 1 and beats /GPU:0, but an unusable value such as junk leaves the
    // switch in force, so /GPU:5 gives card 5.
    const struct
    {
        const char *line;
        const char *umxGpu;
        bool requested;
        long card;
    } cases[] = {{"p /GPU:0", "2", true, 1}, {"p /GPU:2", nullptr, true, 2}, {"p /GPU", nullptr, true, 0},
                 {"p", "1", true, 0},        {"p", "0", false, 0},         {"p /GPU:5", "junk", true, 5},
                 {"p", nullptr, false, 0}};
    for (const auto &c : cases) {
        long card = -99;
        EXPECT_EQ(RequestedCard(ScanComputeSwitches(c.line), c.umxGpu, card), c.requested) << c.line;
        if (c.requested) {
            EXPECT_EQ(card, c.card) << c.line;
        }
    }
}

TEST(CommandLineText, ArgumentsJoinedWithBlanksAndQuotedWhereTheyHoldBlanks)
{
    // The length is given because the text holds NUL separators. Both counts, 44 and 13, stop
    // before the closing NUL of the last argument, which must still come through. A quote inside
    // an argument stays as it is, and a tab calls for quotes as a blank does.
    const std::string arguments = std::string("/opt/umx_qzx\0task.tpl\0/GPU:1\0my task.tpl\0a\"b\0", 44);
    EXPECT_EQ(JoinCommandLine(arguments), "/opt/umx_qzx task.tpl /GPU:1 \"my task.tpl\" a\"b");
    EXPECT_EQ(JoinCommandLine(std::string("prog\0tab\there", 13)), "prog \"tab\there\"");
}

TEST(ErrorNames, UnknownCodesAreClError)
{
    EXPECT_STREQ(ClErrorName(0), "CL_SUCCESS");
    EXPECT_STREQ(ClErrorName(-5), "CL_OUT_OF_RESOURCES");
    EXPECT_STREQ(ClErrorName(-63), "CL_INVALID_GLOBAL_WORK_SIZE");
    EXPECT_STREQ(ClErrorName(-9999), "CL_ERROR");
    EXPECT_STREQ(ClErrorName(1), "CL_ERROR");
}

class LibraryNames : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves the test early, so later tests do not inherit these names.
    ~LibraryNames() override { SetClLibraryNamesForTest(nullptr, nullptr); }
};

TEST_F(LibraryNames, MissingLibraryOrMissingEntryPointLeavesTheTableUnloaded)
{
    SetClLibraryNamesForTest("libUmxNoSuchOpenCL.so.1", "libUmxNoSuchOpenCL.so");
    ClApi missing;
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.hLibrary, nullptr);

    // A library with none of the entry points is refused as a whole.
    SetClLibraryNamesForTest("libm.so.6", "libUmxNoSuchOpenCL.so");
    ClApi partial;
    EXPECT_FALSE(partial.Load());
    // The library itself can be opened, so a null handle shows that a failed Load does not keep
    // it.
    EXPECT_EQ(partial.hLibrary, nullptr);
}

TEST_F(LibraryNames, SecondNameIsTriedAndALoadedTableIsNotOpenedAgain)
{
    SetClLibraryNamesForTest("libUmxNoSuchOpenCL.so.1", "libOpenCL.so.1");
    ClApi api;
    ASSERT_TRUE(api.Load());
    void *handle = api.hLibrary;
    // Neither name can be opened now, so the next Load can succeed only by keeping its table.
    SetClLibraryNamesForTest("libUmxNoSuchOpenCL.so.1", "libUmxNoSuchOpenCL.so");
    EXPECT_TRUE(api.Load());
    EXPECT_EQ(api.hLibrary, handle);
    EXPECT_NE(api.clGetEventProfilingInfo, nullptr);
}

class DeviceList : public ::testing::Test
{
protected:
    ~DeviceList() override { SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_GPU); }
};

TEST_F(DeviceList, ProcessorDevicesAreListedOnlyUnderTheTestMask)
{
    ClApi api;
    ASSERT_TRUE(api.Load());
    for (const ClDeviceInfo &device : EnumerateClDevices(api)) {
        // Preset to 0 so that a failed query fails the check below. With no video card the list is
        // empty and the loop checks nothing.
        cl_device_type type = 0;
        api.clGetDeviceInfo(device.device, CL_DEVICE_TYPE, sizeof type, &type, nullptr);
        EXPECT_TRUE(type & CL_DEVICE_TYPE_GPU) << device.name;
    }
    SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_CPU);
    const std::vector<ClDeviceInfo> processors = EnumerateClDevices(api);
    ASSERT_FALSE(processors.empty()) << "the PoCL processor device is expected here";
    for (const ClDeviceInfo &device : processors) {
        EXPECT_FALSE(device.name.empty());
        // Names must come trimmed and without the terminating NUL that OpenCL counts in a string's
        // length.
        EXPECT_NE(device.name.front(), ' ');
        EXPECT_NE(device.name.back(), ' ');
        EXPECT_EQ(device.name.find('\0'), std::string::npos);
        EXPECT_FALSE(device.platformName.empty());
        EXPECT_GT(device.globalMemory, 0u);
        EXPECT_TRUE(device.doublePrecision) << device.name;
    }
}

TEST(DeviceListWithoutTable, UnboundTableGivesAnEmptyList)
{
    // Load is not called, so the listing must notice the unbound table before calling through it.
    ClApi api;
    EXPECT_TRUE(EnumerateClDevices(api).empty());
}

TEST(ProcessCommandLine, StartsWithTheProgramPathAndIsBuiltOnce)
{
    const std::string text = GetCommandLine();
    EXPECT_NE(text.find("test_opencl_binding"), std::string::npos) << text;
    EXPECT_EQ(GetCommandLine(), GetCommandLine());
}

}  // namespace
