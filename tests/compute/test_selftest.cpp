/*
 * Compares a video card's result with the processor's, bit for bit, and checks how the self-test
 * reports each way this can go wrong. The fixture's tests run on the real OpenCL driver or on a
 * copy of its function table with an entry replaced. The fault is chosen after SetUp and before
 * the run, through process-wide switches that TearDown sets back. The other tests use no fixture
 * and cover skipped devices, a missing library, the input arrays, the processor pass and the text
 * report.
 */
#include "umxselftest.h"
#include "cpupass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace umxcompute;

// PoCL offers a processor device only; widening the device types lets the
// self-test run on it as on a card.
class PoclSelfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A value inherited from the shell would otherwise turn the real check into a simulated
        // one.
        unsetenv("UMX_COMPUTE_SIMULATE");
        setClApiForTest(nullptr);
        // Has to come before inventory(): with processor devices masked out the list could be
        // empty, and the Ok assertion would end the test.
        SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_ALL);
        ASSERT_EQ(loadOpenCl(), Loaded);
        real = clApi();
        const Inventory inv = inventory();
        ASSERT_EQ(inv.diagnosis, Diagnosis::Ok) << inv.diagnosisText.toStdString();
        cards = inv.doubleCount();
    }
    void TearDown() override
    {
        unsetenv("UMX_COMPUTE_SIMULATE");
        setClApiForTest(nullptr);
        // The mask is process-wide; left wide, it would make later tests count processors as video
        // cards.
        SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_GPU);
    }
    // A copy of the table, so a test can alter its own copy and still reach the driver's functions
    // through this one.
    ClApi real;
    // Card numbers start at 0, so this count is also the first number that names no card.
    int cards = 0;
};

TEST_F(PoclSelfTest, DeviceBuildsTheProgramAndMatchesTheProcessorBitForBit)
{
    const SelfTestResult r = runGpuTest(0, false);
    EXPECT_TRUE(r.ran);
    EXPECT_TRUE(r.contextOk);
    EXPECT_TRUE(r.programBuilt) << r.buildLog.toStdString();
    EXPECT_TRUE(r.bitExact) << r.error.toStdString();
    EXPECT_TRUE(r.passed);
    // Exactly zero, with no tolerance: passing means equal bits.
    EXPECT_EQ(r.maxDiff, 0.0);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.name.isEmpty());
    EXPECT_FALSE(r.speedMeasured);
    EXPECT_GT(r.totalMs, 0.0);
}

// Tries both sides of the valid range: with one card these are -1 and 1. The number asked for
// comes back in the result, and the time stays 0.
TEST_F(PoclSelfTest, CardNumbersOutsideTheListAreNotFound)
{
    for (int card : {-1, cards}) {
        const SelfTestResult r = runGpuTest(card, false);
        EXPECT_FALSE(r.ran);
        EXPECT_EQ(r.device, card);
        EXPECT_EQ(r.error.toStdString(), "Video card " + std::to_string(card) + " was not found.");
        EXPECT_EQ(r.totalMs, 0.0);
    }
}

// The device computes correctly, so the program builds and the difference is 0, yet the verdict
// must be a failure. Speed is asked for to show that a failed test leaves it unmeasured.
TEST_F(PoclSelfTest, SimulatedFailureFailsAGoodDeviceWithoutADifference)
{
    setenv("UMX_COMPUTE_SIMULATE", "FailTest", 1);
    const SelfTestResult r = runGpuTest(0, true);
    EXPECT_TRUE(r.programBuilt);
    EXPECT_FALSE(r.bitExact);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.maxDiff, 0.0);
    EXPECT_EQ(r.error.toStdString(), "Simulated failure (UMX_COMPUTE_SIMULATE=FailTest).");
    EXPECT_FALSE(r.speedMeasured);
}

// Faults injected into the real driver's table.
cl_int CL_API_CALL failingBuild(cl_program, cl_uint, const cl_device_id*, const char*,
                                void(CL_CALLBACK*)(cl_program, void*), void*)
{
    // Just the return code is faked; the log comes through another table entry, longBuildLog.
    return CL_BUILD_PROGRAM_FAILURE;
}

// 3 blanks, 5000 letters and 3 blanks make 5006 characters. The blanks show that trimming comes
// before the cut: cutting first would leave 3997 letters, not 4000.
const std::string kLongLog = "\n  " + std::string(5000, 'e') + "  \n";

// Serves the usual OpenCL pair of calls, one for the size and one for the text. The size includes
// the closing zero, 5007 here, and a smaller buffer is left untouched.
cl_int CL_API_CALL longBuildLog(cl_program, cl_device_id, cl_program_build_info, size_t size, void* out,
                                size_t* sizeRet)
{
    if (sizeRet)
        *sizeRet = kLongLog.size() + 1;
    if (out && size >= kLongLog.size() + 1)
        std::memcpy(out, kLongLog.c_str(), kLongLog.size() + 1);
    return CL_SUCCESS;
}

// A plain function pointer carries no state, so the replacement finds the driver's function here.
// Set it before the altered table is put in use.
decltype(&::clEnqueueReadBuffer) g_realRead = nullptr;

// Lets the driver fill the buffer, then spoils one value. This counts on the data being there on
// return and on the buffer starting at node 0.
cl_int CL_API_CALL readWithOneFlippedBit(cl_command_queue q, cl_mem b, cl_bool blocking, size_t offset, size_t size,
                                         void* out, cl_uint n, const cl_event* wait, cl_event* event)
{
    const cl_int rc = g_realRead(q, b, blocking, offset, size, out, n, wait, event);
    uint64_t bits;
    double* values = static_cast<double*>(out);
    // Row 5, column 7, away from the border: 5 * 301 + 7 = 1512 on the 301x203 grid.
    const size_t node = 5 * kTestNx + 7;
    std::memcpy(&bits, &values[node], sizeof bits);
    // The lowest bit of the mantissa is the smallest change a double can have, so a comparison
    // with any tolerance could miss it.
    bits ^= 1;
    std::memcpy(&values[node], &bits, sizeof bits);
    return rc;
}

TEST_F(PoclSelfTest, RejectedProgramKeepsItsLogCutTo4000Characters)
{
    ClApi api = real;
    api.clBuildProgram = failingBuild;
    api.clGetProgramBuildInfo = longBuildLog;
    setClApiForTest(&api);
    const SelfTestResult r = runGpuTest(0, false);
    EXPECT_TRUE(r.contextOk);
    EXPECT_FALSE(r.programBuilt);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.error.toStdString(), "clBuildProgram failed: CL_BUILD_PROGRAM_FAILURE (-11)");
    EXPECT_EQ(r.buildLog, QString(4000, QLatin1Char('e')));
}

TEST_F(PoclSelfTest, OneDifferingBitFailsTheDeviceWithItsDifference)
{
    ClApi api = real;
    g_realRead = real.clEnqueueReadBuffer;
    api.clEnqueueReadBuffer = readWithOneFlippedBit;
    setClApiForTest(&api);
    const SelfTestResult r = runGpuTest(0, true);
    EXPECT_TRUE(r.programBuilt);
    EXPECT_FALSE(r.bitExact);
    EXPECT_FALSE(r.passed);
    EXPECT_GT(r.maxDiff, 0.0);
    // The size of one flipped bit depends on the value it hits, so the expected text is built from
    // the reported difference.
    EXPECT_EQ(r.error, QStringLiteral("The video card result differs from the processor (max |diff| = %1).")
                           .arg(QString::number(r.maxDiff, 'g', 3)));
    EXPECT_FALSE(r.speedMeasured);
}

TEST_F(PoclSelfTest, WholeCheckReportsEveryDeviceAndItsTest)
{
    const CheckReport report = selfTest(false);
    // One result per device, in step with the device list.
    ASSERT_EQ(report.tests.size(), report.devices.size());
    ASSERT_NE(report.testFor(0), nullptr);
    EXPECT_TRUE(report.testFor(0)->passed);
    EXPECT_EQ(report.testFor(cards), nullptr);
    EXPECT_TRUE(report.finishedAt.isValid());
    const QString text = diagnosisReport(report);
    EXPECT_TRUE(text.contains("  self-test: PASSED (")) << text.toStdString();
    EXPECT_TRUE(text.contains("    bit-exact vs CPU (301x203, 200 steps): yes (max |diff| = 0)"));
    // The variable counts cards from 1, the /GPU option and the kernel from 0.
    EXPECT_TRUE(text.contains(" -> kernel number 0 (UMX_GPU=1, /GPU:0)\n"));
}

// The skipped device still gets a result with its name and driver, but with -1 as its card number.
TEST(ComputeSelfTest, DevicesWithoutDoublePrecisionAreSkipped)
{
    Device d;
    d.name = QStringLiteral("Iris Xe");
    d.driver = QStringLiteral("23.1");
    d.fp64 = false;
    const QVector<SelfTestResult> results = runSelfTests({d});
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].ran);
    EXPECT_EQ(results[0].device, -1);
    EXPECT_EQ(results[0].name, d.name);
    EXPECT_EQ(results[0].driver, d.driver);
    EXPECT_EQ(results[0].error, QString("No double precision."));
}

TEST(ComputeSelfTest, WithoutOpenClTheTestDoesNotRun)
{
    setClApiForTest(nullptr);
    setLibraryNamesForTest("libumx-absent-opencl.so.1", "libumx-absent-opencl.so");
    const SelfTestResult r = runGpuTest(0, false);
    // Set back before the checks, so later tests look for the usual library names again.
    setLibraryNamesForTest(nullptr, nullptr);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.error, QString("OpenCL is not available."));
    EXPECT_EQ(r.totalMs, 0.0);
}

TEST(ComputeSelfTest, GeneratorStartsWithTheKnownFirstNode)
{
    const TestArrays a = makeTestArrays();
    // 301 * 203 nodes. The first values are pinned below, so a change in how the arrays are
    // generated shows up.
    ASSERT_EQ(a.d.size(), static_cast<size_t>(61103));
    EXPECT_NEAR(a.d[0], 0.7830167, 1e-7);
    EXPECT_NEAR(a.s[0], -0.2285344, 1e-7);
    EXPECT_NEAR(a.y0[0], 2.5923857, 1e-7);
    EXPECT_NEAR(a.y1[0], 0.2337194, 1e-7);
    // A second call must repeat the same bytes, which fails if the generator carries state from
    // call to call.
    const TestArrays b = makeTestArrays();
    EXPECT_EQ(std::memcmp(a.d.data(), b.d.data(), a.d.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(a.y1.data(), b.y1.data(), a.y1.size() * sizeof(double)), 0);
}

TEST(ComputeSelfTest, PassTouchesOnlyInteriorNodesAndNarrowGridsNotAtAll)
{
    TestArrays a = makeTestArrays();
    // The pass overwrites d, and the formula below needs the old value.
    const std::vector<double> before = a.d;
    cpuPassTestGrid(a.d.data(), a.s.data(), a.y0.data(), a.y1.data());
    for (int y = 0; y < kTestNy; ++y)
        for (int x = 0; x < kTestNx; ++x) {
            const size_t n = static_cast<size_t>(y) * kTestNx + x;
            const bool border = x == 0 || y == 0 || x == kTestNx - 1 || y == kTestNy - 1;
            if (border) {
                ASSERT_EQ(a.d[n], before[n]) << x << "," << y;
            }
        }
    // The first inner node, 301 + 1 = 302, has neighbours 301, 303, 1 and 603. The comparison is
    // exact, so keep the order of the additions: regrouping them could change the last bit.
    const size_t n = static_cast<size_t>(1) * kTestNx + 1;
    const double expected = a.y1[n] * (a.s[n - 1] + a.s[n + 1] + a.s[n - kTestNx] + a.s[n + kTestNx] + a.s[n] * a.y0[n]) - before[n];
    EXPECT_EQ(a.d[n], expected);

    // Two columns leave no inner node. A node updated by mistake would show, as ones give 1 * (4 +
    // 1) - 1 = 4.
    std::vector<double> narrow(6, 1.0);
    cpuPassRows(narrow.data(), narrow.data(), narrow.data(), narrow.data(), 2, 1, 2);
    EXPECT_EQ(narrow, std::vector<double>(6, 1.0));
}

// A node's new value depends on s, y0, y1 and its own old d, never on a neighbour's d, so the
// split into bands must not change a bit.
TEST(ComputeSelfTest, ParallelPassEqualsTheSingleThreadPassForAnyBandSplit)
{
    const size_t nodes = static_cast<size_t>(kSpeedGrid) * kSpeedGrid;
    std::vector<double> s(nodes), y0(nodes), y1(nodes), reference(nodes);
    for (size_t i = 0; i < nodes; ++i) {
        s[i] = std::sin(0.001 * static_cast<double>(i));
        y0[i] = 0.25 + 1e-7 * static_cast<double>(i % 977);
        y1[i] = 0.3;
        reference[i] = std::cos(0.002 * static_cast<double>(i));
    }
    // Saved before the reference run overwrites its input, because each run has to start from the
    // same values.
    const std::vector<double> start = reference;
    cpuPassParallel(reference.data(), s.data(), y0.data(), y1.data(), 1);
    for (int threads : {2, 3, 7, 16}) {
        SCOPED_TRACE(threads);
        std::vector<double> d = start;
        cpuPassParallel(d.data(), s.data(), y0.data(), y1.data(), threads);
        EXPECT_EQ(std::memcmp(d.data(), reference.data(), nodes * sizeof(double)), 0);
    }
}

TEST(ComputeSelfTest, SpeedFigureLeavesAboutOneThreadInEightFree)
{
    // An eighth stays free, 64 - 8 = 56, but at least one thread does, 2 - 1 = 1, and at least one
    // works, even for 0, the answer when the thread count is unknown.
    const std::pair<unsigned, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {8, 7}, {16, 14}, {64, 56}};
    for (const auto& c : cases)
        EXPECT_EQ(cpuSpeedThreads(c.first), c.second) << c.first;
}

TEST(ComputeSelfTest, ReportSpellsOutLinksAndDropsTags)
{
    CheckReport report;
    report.diagnosis = Diagnosis::NoDoubleGpu;
    report.platforms = 1;
    // In the plain text the tags vanish and the link becomes its label with the address in
    // brackets.
    report.diagnosisText = QStringLiteral("Update it: <b>now</b> ") + linkHtml("https://x.example/d", "Drivers") + ".";
    Device d;
    d.name = "Card";
    d.platform = "P";
    d.vendor = "V";
    d.driver = "1.2";
    d.version = "OpenCL 3.0";
    // Sizes are printed in powers of two: 2^31 bytes as 2.0 GB, 512 * 2^20 as 512 MB.
    d.globalMemory = 1ull << 31;
    d.maxBuffer = 512ull << 20;
    d.computeUnits = 24;
    d.clockMhz = 2100;
    report.devices.append(d);
    report.finishedAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    const QString text = diagnosisReport(report);
    EXPECT_EQ(text.toStdString(),
              "UMX Suite compute check, 2024-01-02T03:04:05\n"
              "OpenCL platforms: 1, video cards: 1, with double precision: 0\n"
              "DIAGNOSIS: Update it: now Drivers (https://x.example/d).\n"
              "\n"
              "Card 0: Card\n"
              "  platform: P | vendor: V\n"
              "  driver: 1.2 | OpenCL 3.0\n"
              "  memory: 2.0 GB, one buffer max 512 MB, 24 compute units, 2100 MHz\n"
              "  double precision: NO\n");
}

} // namespace
