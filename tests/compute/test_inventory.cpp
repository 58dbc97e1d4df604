/*
 * Tests how the answers of an OpenCL driver become a device list, a diagnosis and a message for
 * the user. Most tests install a scripted table with setClApiForTest and then call inventory();
 * the loader test changes the library names instead and goes through real loading.
 * UMX_COMPUTE_SIMULATE can override what the driver reports. The table, the library names, that
 * variable and the language flag outlive a single test, so the tests reset what they change.
 */
#include "umxinventory.h"
#include "umxi18n.h"
#include "umxi18nstate.h"
#include "fakeclapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using umxcompute::Diagnosis;

namespace {

// Sets or clears the simulation variable for one scope. The destructor removes it and does not
// bring back an earlier value.
class SimulateGuard {
public:
    explicit SimulateGuard(const char* value)
    {
        if (value)
            setenv("UMX_COMPUTE_SIMULATE", value, 1);
        else
            unsetenv("UMX_COMPUTE_SIMULATE");
    }
    ~SimulateGuard() { unsetenv("UMX_COMPUTE_SIMULATE"); }
};

// Double precision is recognised from either of two signs: the cl_khr_fp64 extension or a non-zero
// double configuration. The second and third cards each carry only one of them.
const FakeCard kPlain{"Iris Xe", "cl_khr_icd", 0};
const FakeCard kDouble{"Radeon W7800", "cl_khr_icd cl_khr_fp64", 0};
const FakeCard kDoubleByConfig{"Quadro", "cl_khr_icd", CL_FP_FMA | CL_FP_ROUND_TO_NEAREST};

// kernelCards has one entry per expected device: its number among the cards with double precision,
// or -1 for a card without it.
struct InventoryCase {
    const char* what;
    FakeDriver driver;
    const char* simulate;
    Diagnosis diagnosis;
    int platforms;
    std::vector<int> kernelCards;
    const char* textFragment; // null: the text must be empty
};

// Devices are numbered across all platforms, but kernel cards count only those with double
// precision. The platforms {kDouble}, {} and {kPlain, kDoubleByConfig} give devices 0, 1, 2 with
// kernel cards 0, -1, 1. Simulated rows use a working driver, so the diagnosis can come only from
// the variable. Simulated NoGpu still counts the platform, and simulated NoDoubleGpu keeps the
// cards but marks them -1.
TEST(ComputeInventory, EveryDiagnosisFromAScriptedDriver)
{
    const InventoryCase cases[] = {
        {"platform query fails", {true, {{kDouble}}}, nullptr, Diagnosis::NoPlatforms, 0, {},
         "no OpenCL driver is registered"},
        {"no platform", {false, {}}, nullptr, Diagnosis::NoPlatforms, 0, {}, "Remote Desktop"},
        {"platforms without cards", {false, {{}, {}}}, nullptr, Diagnosis::NoGpu, 2, {},
         "no video card was found"},
        {"cards without double precision", {false, {{kPlain}, {kPlain}}}, nullptr, Diagnosis::NoDoubleGpu, 2,
         {-1, -1}, "none of them supports double precision"},
        {"first card without double precision", {false, {{kPlain, kDouble}}}, nullptr, Diagnosis::Ok, 1,
         {-1, 0}, nullptr},
        {"numbers run across platforms", {false, {{kDouble}, {}, {kPlain, kDoubleByConfig}}}, nullptr,
         Diagnosis::Ok, 3, {0, -1, 1}, nullptr},
        {"simulated missing library on a working driver", {false, {{kDouble}}}, "NoLibrary",
         Diagnosis::NoLibrary, 0, {}, "OpenCL is not installed on this computer"},
        {"simulated missing platforms", {false, {{kDouble}}}, "NoPlatforms", Diagnosis::NoPlatforms, 0, {},
         "no OpenCL driver is registered"},
        {"simulated missing cards", {false, {{kDouble}}}, "NoGpu", Diagnosis::NoGpu, 1, {},
         "no video card was found"},
        {"simulated cards without double precision", {false, {{kDouble, kDoubleByConfig}}}, "NoDoubleGpu",
         Diagnosis::NoDoubleGpu, 1, {-1, -1}, "NVIDIA drivers</a>, <a href="},
        {"a failing self-test changes no inventory", {false, {{kDouble}}}, "FailTest", Diagnosis::Ok, 1, {0},
         nullptr},
        {"simulation values are case sensitive", {false, {{kDouble}}}, "nogpu", Diagnosis::Ok, 1, {0}, nullptr},
    };
    for (const InventoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ClApi api = fakeClApi(c.driver);
        umxcompute::setClApiForTest(&api);
        SimulateGuard simulate(c.simulate);
        const umxcompute::Inventory inv = umxcompute::inventory();
        EXPECT_EQ(inv.diagnosis, c.diagnosis);
        EXPECT_EQ(inv.platforms, c.platforms);
        // This must stop the test on a mismatch, because the loop below indexes kernelCards by
        // device.
        ASSERT_EQ(static_cast<size_t>(inv.devices.size()), c.kernelCards.size());
        for (int i = 0; i < inv.devices.size(); ++i) {
            EXPECT_EQ(inv.devices[i].index, i);
            EXPECT_EQ(inv.devices[i].kernelCard, c.kernelCards[i]);
            EXPECT_EQ(inv.devices[i].fp64, c.kernelCards[i] >= 0);
        }
        if (c.textFragment)
            EXPECT_TRUE(inv.diagnosisText.contains(QString::fromUtf8(c.textFragment)))
                << inv.diagnosisText.toStdString();
        else
            EXPECT_TRUE(inv.diagnosisText.isEmpty()) << inv.diagnosisText.toStdString();
    }
    umxcompute::setClApiForTest(nullptr);
}

TEST(ComputeInventory, DeviceRecordCarriesTheEnumeratedFacts)
{
    // The card under test sits on the second platform, so device 1 must carry the name "Fake
    // platform 1". The other expected values repeat the constants in fakeclapi.cpp.
    const ClApi api = fakeClApi({false, {{kPlain}, {kDouble}}});
    umxcompute::setClApiForTest(&api);
    SimulateGuard simulate(nullptr);
    const umxcompute::Inventory inv = umxcompute::inventory();
    // Reset before the first ASSERT, which would otherwise leave the test on failure with the
    // address of the local table still installed.
    umxcompute::setClApiForTest(nullptr);
    ASSERT_EQ(inv.devices.size(), 2);
    const umxcompute::Device& d = inv.devices[1];
    EXPECT_EQ(d.platform, QString("Fake platform 1"));
    EXPECT_EQ(d.name, QString("Radeon W7800"));
    EXPECT_EQ(d.vendor, QString("Fake vendor"));
    EXPECT_EQ(d.driver, QString("1.0"));
    EXPECT_EQ(d.version, QString("OpenCL 1.2"));
    EXPECT_EQ(d.globalMemory, 1ull << 32);
    EXPECT_EQ(d.maxBuffer, 1ull << 30);
    EXPECT_EQ(d.computeUnits, 36u);
    EXPECT_EQ(d.clockMhz, 1800u);
    EXPECT_EQ(inv.doubleCount(), 1);
}

// The steps run in order within one process: no library, an unusable one, then a working one. A
// failed attempt must not be remembered, or the later steps would repeat the first result.
TEST(ComputeInventory, LoaderTellsMissingFromUnusableAndRetriesAfterFailure)
{
    SimulateGuard simulate(nullptr);
    umxcompute::setClApiForTest(nullptr);
    umxcompute::setLibraryNamesForTest("libumx-absent-opencl.so.1", "libumx-absent-opencl.so");
    EXPECT_EQ(umxcompute::loadOpenCl(), umxcompute::LibraryMissing);
    umxcompute::Inventory inv = umxcompute::inventory();
    EXPECT_EQ(inv.diagnosis, Diagnosis::NoLibrary);
    // The message names libOpenCL.so.1 even though other names were tried.
    EXPECT_TRUE(inv.diagnosisText.startsWith("OpenCL is not installed on this computer (libOpenCL.so.1 was not found). "));

    // A library without the OpenCL entry points stands for a loader older than 1.2.
    umxcompute::setLibraryNamesForTest("libm.so.6", "libm.so.6");
    inv = umxcompute::inventory();
    EXPECT_EQ(inv.diagnosis, Diagnosis::OldLibrary);
    EXPECT_TRUE(inv.diagnosisText.startsWith("libOpenCL.so.1 is too old: OpenCL 1.2 is required. "));
    EXPECT_FALSE(umxcompute::clApi().IsLoaded());

    // "Installing" the loader: the next call finds it (PoCL here has no video card).
    umxcompute::setLibraryNamesForTest(nullptr, nullptr);
    // This step depends on the machine: it needs an OpenCL loader with at least one platform and
    // no video card visible to it.
    EXPECT_EQ(umxcompute::loadOpenCl(), umxcompute::Loaded);
    inv = umxcompute::inventory();
    EXPECT_EQ(inv.diagnosis, Diagnosis::NoGpu) << inv.diagnosisText.toStdString();
    EXPECT_GE(inv.platforms, 1);
    EXPECT_TRUE(inv.devices.isEmpty());
    umxcompute::setClApiForTest(nullptr);
}

// The English message itself is the dictionary key, so a change to its wording needs the same
// change in the dictionary. An empty lookup means there is no entry, and a result equal to the key
// would be no translation.
TEST(ComputeInventory, DiagnosisTextsHaveRussianTwins)
{
    umxi18n::loadDictionary();
    auto& state = umxi18n::detail::state();
    const bool wasRussian = state.russian;
    state.russian = true;
    struct Case {
        FakeDriver driver;
        const char* simulate;
    };
    const Case cases[] = {
        {{false, {{kDouble}}}, "NoLibrary"},
        {{false, {{kDouble}}}, "NoPlatforms"},
        {{false, {{kDouble}}}, "NoGpu"},
        {{false, {{kDouble}}}, "NoDoubleGpu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulate);
        const ClApi api = fakeClApi(c.driver);
        umxcompute::setClApiForTest(&api);
        SimulateGuard simulate(c.simulate);
        const QString text = umxcompute::inventory().diagnosisText;
        const QString russian = umxi18n::lookup(text);
        EXPECT_FALSE(russian.isEmpty());
        EXPECT_NE(russian, text);
    }
    umxcompute::setClApiForTest(nullptr);
    // The table above has no row for the message about an old library, so it is produced by real
    // loading, with the scripted table already removed.
    umxcompute::setLibraryNamesForTest("libm.so.6", "libm.so.6");
    const QString old = umxcompute::inventory().diagnosisText;
    umxcompute::setLibraryNamesForTest(nullptr, nullptr);
    EXPECT_FALSE(umxi18n::lookup(old).isEmpty()) << old.toStdString();
    umxcompute::setClApiForTest(nullptr);
    state.russian = wasRussian;
}

// An unknown code falls back to the name CL_ERROR but keeps its number, as -9999 shows.
TEST(ComputeInventory, ErrorTextNamesTheFunctionTheCodeAndItsName)
{
    struct Case {
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {0, "clFinish failed: CL_SUCCESS (0)"},
        {-5, "clFinish failed: CL_OUT_OF_RESOURCES (-5)"},
        {-11, "clFinish failed: CL_BUILD_PROGRAM_FAILURE (-11)"},
        {-63, "clFinish failed: CL_INVALID_GLOBAL_WORK_SIZE (-63)"},
        {-9999, "clFinish failed: CL_ERROR (-9999)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(umxcompute::clErrorText("clFinish", c.code).toStdString(), c.expected);
}

// The unit is chosen from the exact byte count, before rounding. One byte below 1 GiB therefore
// still shows in megabytes and rounds up to "1024 MB", while 1536 MiB is 1536 / 1024 = "1.5 GB".
TEST(ComputeInventory, ByteCountsSwitchToGigabytesAtOneGiB)
{
    struct Case {
        quint64 bytes;
        const char* expected;
    };
    const Case cases[] = {
        {1536ull << 20, "1.5 GB"},
        {512ull << 20, "512 MB"},
        {1ull << 30, "1.0 GB"},
        {(1ull << 30) - 1, "1024 MB"},
        {0, "0 MB"},
        {24ull << 30, "24.0 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(umxcompute::formatBytes(c.bytes).toStdString(), c.expected);
}

TEST(ComputeInventory, InfoStringIsTrimmedAndEmptyOnError)
{
    // The name ends at the zero in the literal, so the card is called "Card  with blanks" with
    // blanks on both sides. Only the outer ones may go; the double blank inside stays.
    const ClApi api = fakeClApi({false, {{FakeCard{"  Card  with blanks \0", "", 0}}}});
    cl_platform_id platform = nullptr;
    api.clGetPlatformIDs(1, &platform, nullptr);
    cl_device_id device = nullptr;
    api.clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr);
    EXPECT_EQ(umxcompute::clInfoString(api.clGetDeviceInfo, device, CL_DEVICE_NAME), QString("Card  with blanks"));
    // The fake driver has no answer for CL_DEVICE_PROFILE and returns CL_INVALID_VALUE, which must
    // become an empty string.
    EXPECT_EQ(umxcompute::clInfoString(api.clGetDeviceInfo, device, CL_DEVICE_PROFILE), QString());
    EXPECT_EQ(umxcompute::clInfoString(api.clGetPlatformInfo, platform, CL_PLATFORM_NAME), QString("Fake platform 0"));
}

} // namespace
