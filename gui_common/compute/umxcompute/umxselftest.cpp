/*
 * Checks that a video card computes the same grid update as the processor, bit for bit, then times
 * both and writes the outcome as text. runGpuTest takes one card through context, queue, program
 * build, the comparison in bitExactStage and, only after a pass, the speed measurements. All
 * stages fill one SelfTestResult; a failure up to and including the comparison leaves its error
 * there and skips the speed part. selfTest does this for the devices of a new inventory, and
 * diagnosisReport prints the result, relying on test i belonging to device i.
 */
#include "umxselftest.h"

#include "cltestcontext.h"
#include "cpupass.h"
#include "umxi18n.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace umxcompute {

namespace {

// FP_CONTRACT OFF keeps the compiler from fusing a multiplication and an addition into one
// operation with a single rounding, which could change the last bits and break the bitwise
// comparison. hpass shifts its ids by 1 and returns beyond nX - 2 and nY - 2, so the outermost
// nodes keep their values and the neighbour reads stay inside the arrays: with nX = 301, x runs
// from 1 to 299. That guard also lets a launch cover more work items than there are inner nodes.
const char kProgram[] =
    "#pragma OPENCL EXTENSION cl_khr_fp64 : enable\n"
    "#pragma OPENCL FP_CONTRACT OFF\n"
    "__kernel void hpass(__global double* d, __global const double* s,\n"
    "                    __global const double* y0, __global const double* y1,\n"
    "                    int nX, int nY)\n"
    "{\n"
    "    const int x = (int)get_global_id(0) + 1;\n"
    "    const int y = (int)get_global_id(1) + 1;\n"
    "    if (x > nX - 2 || y > nY - 2)\n"
    "        return;\n"
    "    const long n = (long)y * nX + x;\n"
    "    d[n] = y1[n] * (s[n - 1] + s[n + 1] + s[n - nX] + s[n + nX] + s[n] * y0[n]) - d[n];\n"
    "}\n"
    "__kernel void copyk(__global double* d, __global const double* s)\n"
    "{\n"
    "    const size_t i = get_global_id(0);\n"
    "    d[i] = s[i];\n"
    "}\n";

constexpr size_t kTestBytes = sizeof(double) * kTestNx * kTestNy;
constexpr size_t kSpeedNodes = static_cast<size_t>(kSpeedGrid) * kSpeedGrid;
constexpr size_t kSpeedBytes = sizeof(double) * kSpeedNodes;

// True only for the exact, case-sensitive value FailTest. bitExactStage asks after the bits have
// matched, so a real mismatch keeps its own error text.
bool simulatedFailure()
{
    const char* v = std::getenv("UMX_COMPUTE_SIMULATE");
    return v && std::strcmp(v, "FailTest") == 0;
}

// Leaves gpuNsPerNode at 0.0 when a buffer, a fill or a launch fails, and runGpuTest then marks
// the speed as not measured. Both fields start at zero, so an update gives 0.25 * 0 - 0 = 0 and
// the values cannot grow during the run.
void measureGpuPass(ClTestContext& ctx, SelfTestResult& r)
{
    const ClApi& api = ctx.api;
    cl_mem b[4] = {};
    bool all = true;
    for (cl_mem& m : b) {
        m = ctx.createBuffer(CL_MEM_READ_WRITE, kSpeedBytes, nullptr, nullptr);
        all = all && m;
    }
    if (all) {
        const double zero = 0.0, quarter = 0.25;
        bool ok = api.clEnqueueFillBuffer(ctx.queue, b[0], &zero, sizeof zero, 0, kSpeedBytes, 0, nullptr, nullptr) == CL_SUCCESS
               && api.clEnqueueFillBuffer(ctx.queue, b[1], &zero, sizeof zero, 0, kSpeedBytes, 0, nullptr, nullptr) == CL_SUCCESS
               && api.clEnqueueFillBuffer(ctx.queue, b[2], &quarter, sizeof quarter, 0, kSpeedBytes, 0, nullptr, nullptr) == CL_SUCCESS
               && api.clEnqueueFillBuffer(ctx.queue, b[3], &quarter, sizeof quarter, 0, kSpeedBytes, 0, nullptr, nullptr) == CL_SUCCESS
               && ctx.launchPass(b[0], b[1], b[2], b[3], kSpeedGrid, kSpeedGrid) == CL_SUCCESS
               && api.clFinish(ctx.queue) == CL_SUCCESS;
        if (ok) {
            // The pass and clFinish above have already completed, so the fills and the first
            // launch stay out of the measured time.
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; ok && i < 20; ++i) {
                ok = ctx.launchPass(b[0], b[1], b[2], b[3], kSpeedGrid, kSpeedGrid) == CL_SUCCESS
                  && ctx.launchPass(b[1], b[0], b[2], b[3], kSpeedGrid, kSpeedGrid) == CL_SUCCESS;
                // Submits the queued passes after rounds 7 and 15, so the card can work while the
                // rest are still being queued.
                if (ok && i % 8 == 7)
                    api.clFlush(ctx.queue);
            }
            // Launches only queue work, so the clock is read after clFinish. The divisor is 20
            // rounds of 4194304 nodes, and a round is two passes, so the figure is the time per
            // node for a pair of passes: 0.1 s gives 1e8 / 83886080, about 1.19 ns.
            if (ok && api.clFinish(ctx.queue) == CL_SUCCESS)
                r.gpuNsPerNode = static_cast<double>(timer.nsecsElapsed()) / 83886080.0;
        }
    }
    for (cl_mem m : b)
        if (m)
            ctx.releaseBuffer(m);
}

void measureCpuPass(SelfTestResult& r)
{
    const int threads = cpuSpeedThreads(std::thread::hardware_concurrency());
    r.cpuThreads = threads;
    try {
        std::vector<double> d(kSpeedNodes, 0.0), s(kSpeedNodes, 0.0), y0(kSpeedNodes, 0.25), y1(kSpeedNodes, 0.25);
        // An untimed pass first, as on the card, so that first-use costs do not count.
        cpuPassParallel(d.data(), s.data(), y0.data(), y1.data(), threads);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i) {
            cpuPassParallel(d.data(), s.data(), y0.data(), y1.data(), threads);
            cpuPassParallel(s.data(), d.data(), y0.data(), y1.data(), threads);
        }
        // 3 rounds of the same 4194304 nodes, again two passes to a round, which makes this figure
        // directly comparable with gpuNsPerNode.
        r.cpuNsPerNode = static_cast<double>(timer.nsecsElapsed()) / 12582912.0;
    } catch (const std::bad_alloc&) {
        r.cpuNsPerNode = 0.0; // no processor figure without its arrays
    }
}

// Times copies between two buffers of equal size and keeps the best of three repetitions in GB/s.
// The result stays 0.0 if the buffers or their set-up fail; runGpuTest does not look at it when it
// sets speedMeasured.
void measureBandwidth(ClTestContext& ctx, quint64 maxBuffer, SelfTestResult& r)
{
    const ClApi& api = ctx.api;
    // Half the largest allocation, capped at 67108864 bytes; the cap applies from a limit of
    // 134217728 bytes upwards.
    const size_t bytes = maxBuffer >= 134217728ull ? 67108864u : static_cast<size_t>(maxBuffer / 2);
    cl_mem from = ctx.createBuffer(CL_MEM_READ_WRITE, bytes, nullptr, nullptr);
    cl_mem to = ctx.createBuffer(CL_MEM_READ_WRITE, bytes, nullptr, nullptr);
    r.bandwidth = 0.0;
    // Counts doubles, rounded down to a multiple of the work-group size, since the local size has
    // to divide the global size evenly. For 50000000 bytes this is 6250000 doubles, cut to 24414 *
    // 256 = 6249984.
    const size_t global = bytes / 8 / 256 * 256;
    const size_t local = 256;
    if (from && to && global > 0) {
        const double zero = 0.0;
        bool ok = api.clEnqueueFillBuffer(ctx.queue, from, &zero, sizeof zero, 0, bytes, 0, nullptr, nullptr) == CL_SUCCESS
               && api.clEnqueueFillBuffer(ctx.queue, to, &zero, sizeof zero, 0, bytes, 0, nullptr, nullptr) == CL_SUCCESS
               && api.clSetKernelArg(ctx.copyk, 0, sizeof(cl_mem), &to) == CL_SUCCESS
               && api.clSetKernelArg(ctx.copyk, 1, sizeof(cl_mem), &from) == CL_SUCCESS;
        auto launch = [&] {
            return api.clEnqueueNDRangeKernel(ctx.queue, ctx.copyk, 1, nullptr, &global, &local, 0, nullptr, nullptr);
        };
        if (ok) {
            // One copy outside the timing, finished before the first repetition starts its clock.
            launch();
            if (api.clFinish(ctx.queue) != CL_SUCCESS)
                ok = false;
        }
        for (int rep = 0; ok && rep < 3; ++rep) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 5; ++i)
                launch();
            if (api.clFinish(ctx.queue) != CL_SUCCESS) {
                // A failed repetition also discards the best value of the earlier ones.
                r.bandwidth = 0.0;
                break;
            }
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            // Five copies, each reading and writing 8 bytes per item, make global * 5 * 16 bytes,
            // written here as 10 * 8. With 8388608 items in 0.01 s that is 671088640 bytes, or
            // about 67.1 GB/s.
            if (seconds > 0.0)
                r.bandwidth = std::max(r.bandwidth, static_cast<double>(global) * 10.0 * 8.0 / seconds / 1e9);
        }
    }
    if (from)
        ctx.releaseBuffer(from);
    if (to)
        ctx.releaseBuffer(to);
}

// Returns false when the test ended; the error is in the result.
bool bitExactStage(ClTestContext& ctx, SelfTestResult& r)
{
    const ClApi& api = ctx.api;
    TestArrays host;
    try {
        host = makeTestArrays();
    } catch (const std::bad_alloc&) {
        r.error = QStringLiteral("Not enough memory for the test arrays.");
        return false;
    }
    double* arrays[4] = {host.d.data(), host.s.data(), host.y0.data(), host.y1.data()};
    // The first two arrays swap the roles of source and destination from pass to pass, so both
    // must be writable; the coefficients are only read.
    const cl_mem_flags flags[4] = {CL_MEM_READ_WRITE, CL_MEM_READ_WRITE, CL_MEM_READ_ONLY, CL_MEM_READ_ONLY};
    cl_mem b[4] = {};
    cl_int firstError = CL_SUCCESS;
    for (int i = 0; i < 4; ++i) {
        cl_int rc = CL_SUCCESS;
        // CL_MEM_COPY_HOST_PTR copies the array when the buffer is created, so the processor can
        // later advance the same host arrays without touching the card's data.
        b[i] = ctx.createBuffer(flags[i] | CL_MEM_COPY_HOST_PTR, kTestBytes, arrays[i], &rc);
        if (!b[i] && firstError == CL_SUCCESS)
            firstError = rc;
    }
    if (firstError != CL_SUCCESS) {
        r.error = clErrorText("clCreateBuffer", firstError);
        return false;
    }
    // Each round updates d from s and then s from d, on the card and on the processor in the same
    // order. After 200 rounds, 400 passes, both sides hold the same two time levels, which can be
    // compared directly.
    for (int i = 0; i < 200; ++i) {
        cl_int rc = ctx.launchPass(b[0], b[1], b[2], b[3], kTestNx, kTestNy);
        if (rc == CL_SUCCESS)
            rc = ctx.launchPass(b[1], b[0], b[2], b[3], kTestNx, kTestNy);
        if (rc != CL_SUCCESS) {
            r.error = clErrorText("clEnqueueNDRangeKernel", rc);
            return false;
        }
        // Starts the card on its queued passes while the processor does its share; it happens
        // after rounds 31, 63 and so on up to 191.
        if (i % 32 == 31)
            api.clFlush(ctx.queue);
        cpuPassTestGrid(host.d.data(), host.s.data(), host.y0.data(), host.y1.data());
        cpuPassTestGrid(host.s.data(), host.d.data(), host.y0.data(), host.y1.data());
    }
    std::vector<double> cardD(host.d.size()), cardS(host.s.size());
    // The queue runs in order and the read is blocking, so this waits for all the passes before it
    // copies the data.
    cl_int rc = api.clEnqueueReadBuffer(ctx.queue, b[0], CL_TRUE, 0, kTestBytes, cardD.data(), 0, nullptr, nullptr);
    if (rc == CL_SUCCESS)
        rc = api.clEnqueueReadBuffer(ctx.queue, b[1], CL_TRUE, 0, kTestBytes, cardS.data(), 0, nullptr, nullptr);
    // Comes before the check of rc, so the buffers are released whether or not the reads worked.
    for (cl_mem m : b)
        ctx.releaseBuffer(m);
    if (rc != CL_SUCCESS) {
        r.error = clErrorText("clEnqueueReadBuffer", rc);
        return false;
    }
    double maxDiff = 0.0;
    for (size_t n = 0; n < cardD.size(); ++n) {
        maxDiff = std::max(maxDiff, std::fabs(cardD[n] - host.d[n]));
        maxDiff = std::max(maxDiff, std::fabs(cardS[n] - host.s[n]));
    }
    r.maxDiff = maxDiff;
    // The bytes decide, not maxDiff: 0.0 and -0.0 differ here although their difference is 0.
    r.bitExact = std::memcmp(cardD.data(), host.d.data(), kTestBytes) == 0
              && std::memcmp(cardS.data(), host.s.data(), kTestBytes) == 0;
    if (!r.bitExact) {
        // A NaN on either side compares unequal but leaves maxDiff untouched.
        r.error = QStringLiteral("The video card result differs from the processor (max |diff| = %1).")
                      .arg(QString::number(r.maxDiff, 'g', 3));
    } else if (simulatedFailure()) {
        r.bitExact = false;
        r.error = QStringLiteral("Simulated failure (UMX_COMPUTE_SIMULATE=FailTest).");
    }
    r.passed = r.bitExact;
    // A mismatch also returns true, because the comparison was completed; the caller has to look
    // at passed as well.
    return true;
}

} // namespace

const char* selfTestProgramSource()
{
    return kProgram;
}

// card counts only the devices with double precision, in enumeration order: if the first of three
// devices lacks it, card 0 is the second device. An early return leaves totalMs at 0.
SelfTestResult runGpuTest(int card, bool measureSpeed)
{
    SelfTestResult r;
    r.device = card;
    QElapsedTimer total;
    total.start();

    if (loadOpenCl() != Loaded) {
        r.error = QStringLiteral("OpenCL is not available.");
        return r;
    }
    const ClApi& api = clApi();
    std::vector<ClDeviceInfo> cards;
    for (const ClDeviceInfo& c : EnumerateClDevices(api))
        if (c.doublePrecision)
            cards.push_back(c);
    if (card < 0 || card >= static_cast<int>(cards.size())) {
        r.error = QStringLiteral("Video card %1 was not found.").arg(card);
        return r;
    }
    const ClDeviceInfo& info = cards[static_cast<size_t>(card)];
    // Set once the card is known to exist. The report leaves out the whole test section, including
    // the error, for results where this is still false.
    r.ran = true;
    r.name = QString::fromLocal8Bit(info.name.c_str());
    r.driver = QString::fromLocal8Bit(info.driverVersion.c_str());

    ClTestContext ctx(api);
    cl_int rc = CL_SUCCESS;
    const cl_context_properties props[] = {CL_CONTEXT_PLATFORM,
                                           reinterpret_cast<cl_context_properties>(info.platform), 0};
    cl_device_id device = info.device;
    ctx.context = api.clCreateContext(props, 1, &device, nullptr, nullptr, &rc);
    if (!ctx.context || rc != CL_SUCCESS) {
        r.error = clErrorText("clCreateContext", rc);
        return r;
    }
    ctx.queue = api.clCreateCommandQueue(ctx.context, device, 0, &rc);
    if (!ctx.queue || rc != CL_SUCCESS) {
        r.error = clErrorText("clCreateCommandQueue", rc);
        return r;
    }
    r.contextOk = true;

    const char* source = kProgram;
    // The length leaves out the terminating NUL that sizeof counts.
    const size_t length = sizeof kProgram - 1;
    ctx.program = api.clCreateProgramWithSource(ctx.context, 1, &source, &length, &rc);
    if (ctx.program && rc == CL_SUCCESS)
        rc = api.clBuildProgram(ctx.program, 1, &device, "", nullptr, nullptr);
    if (!ctx.program || rc != CL_SUCCESS) {
        r.error = clErrorText("clBuildProgram", rc);
        // The log is asked for twice, first for its size and then for its text. A size of 1 is
        // just the terminating NUL, and the text kept is cut to 4000 characters.
        size_t logSize = 0;
        if (ctx.program
            && api.clGetProgramBuildInfo(ctx.program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &logSize) == CL_SUCCESS
            && logSize > 1) {
            std::string log(logSize, '\0');
            if (api.clGetProgramBuildInfo(ctx.program, device, CL_PROGRAM_BUILD_LOG, logSize, &log[0], nullptr) == CL_SUCCESS)
                r.buildLog = QString::fromLocal8Bit(log.c_str()).trimmed().left(4000);
        }
        return r;
    }
    ctx.hpass = api.clCreateKernel(ctx.program, "hpass", &rc);
    if (ctx.hpass && rc == CL_SUCCESS)
        ctx.copyk = api.clCreateKernel(ctx.program, "copyk", &rc);
    if (!ctx.hpass || !ctx.copyk || rc != CL_SUCCESS) {
        r.error = clErrorText("clCreateKernel", rc);
        return r;
    }
    r.programBuilt = true;

    // Speed is measured only for a card that passed, as figures for wrong results would mean
    // nothing. The allocation limit requires at least 33554432 bytes, which is 4194304 doubles,
    // the node count behind both time divisors.
    if (bitExactStage(ctx, r) && r.passed && measureSpeed && info.globalMemory > 268435457ull
        && info.largestAllocation > 33554431ull) {
        r.speedGrid = kSpeedGrid;
        measureGpuPass(ctx, r);
        measureCpuPass(r);
        measureBandwidth(ctx, info.largestAllocation, r);
        r.speedMeasured = r.gpuNsPerNode > 0.0 && r.cpuNsPerNode > 0.0;
    }
    r.totalMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
    return r;
}

namespace {

// Adds one result per device, in order, so that entry i stays matched to device i. A device
// without double precision gets a placeholder with ran still false and device -1, instead of being
// skipped.
QVector<SelfTestResult> testDevices(const QVector<Device>& devices, bool measureSpeed, const QString& noDouble)
{
    QVector<SelfTestResult> results;
    for (const Device& d : devices) {
        if (d.fp64) {
            // runGpuTest expects the number among double-precision cards, so kernelCard is passed
            // and not the position in the list.
            results.append(runGpuTest(d.kernelCard, measureSpeed));
            continue;
        }
        SelfTestResult r;
        r.device = -1;
        r.name = d.name;
        r.driver = d.driver;
        r.error = noDouble;
        results.append(r);
    }
    return results;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("NO");
}

} // namespace

// Tests a list the caller already has, with speed, and gives the missing-precision message in the
// interface language; selfTest uses fixed English because its result goes with the English report.
QVector<SelfTestResult> runSelfTests(const QVector<Device>& devices)
{
    return testDevices(devices, true, umxi18n::tr("Нет двойной точности.", "No double precision."));
}

CheckReport selfTest(bool measureSpeed)
{
    CheckReport report;
    // Assigns only the base part of the report; tests and finishedAt are filled afterwards.
    static_cast<Inventory&>(report) = inventory();
    report.tests = testDevices(report.devices, measureSpeed, QStringLiteral("No double precision."));
    report.finishedAt = QDateTime::currentDateTime();
    return report;
}

QString diagnosisReport(const CheckReport& report)
{
    static const QRegularExpression link(QStringLiteral("<a\\s+href=\"([^\"]*)\"\\s*>([^<]*)</a>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString out;
    out += QStringLiteral("UMX Suite compute check, %1\n").arg(report.finishedAt.toString(Qt::ISODate));
    out += QStringLiteral("OpenCL platforms: %1, video cards: %2, with double precision: %3\n")
               .arg(report.platforms)
               .arg(report.devices.size())
               .arg(report.doubleCount());
    if (report.diagnosis != Diagnosis::Ok) {
        QString text = report.diagnosisText;
        // Links are rewritten before the other tags are removed, otherwise their addresses would
        // vanish with the tags. A link with the text Driver becomes Driver followed by its address
        // in parentheses.
        text.replace(link, QStringLiteral("\\2 (\\1)"));
        text.remove(tag);
        out += QStringLiteral("DIAGNOSIS: %1\n").arg(text);
    }
    for (int i = 0; i < report.devices.size(); ++i) {
        const Device& d = report.devices[i];
        out += QStringLiteral("\nCard %1: %2\n").arg(i).arg(d.name);
        out += QStringLiteral("  platform: %1 | vendor: %2\n").arg(d.platform, d.vendor);
        out += QStringLiteral("  driver: %1 | %2\n").arg(d.driver, d.version);
        out += QStringLiteral("  memory: %1, one buffer max %2, %3 compute units, %4 MHz\n")
                   .arg(formatBytes(d.globalMemory), formatBytes(d.maxBuffer))
                   .arg(d.computeUnits)
                   .arg(d.clockMhz);
        out += QStringLiteral("  double precision: %1").arg(d.fp64 ? QStringLiteral("yes") : QStringLiteral("NO"));
        // The two settings count differently: kernel card 0 is printed as UMX_GPU=1 and /GPU:0.
        if (d.fp64)
            out += QStringLiteral(" -> kernel number %1 (UMX_GPU=%2, /GPU:%1)").arg(d.kernelCard).arg(d.kernelCard + 1);
        out += QLatin1Char('\n');
        if (i >= report.tests.size() || !report.tests[i].ran)
            continue;
        const SelfTestResult& t = report.tests[i];
        out += QStringLiteral("  self-test: %1 (%2 ms)\n")
                   .arg(t.passed ? QStringLiteral("PASSED") : QStringLiteral("FAILED"))
                   .arg(t.totalMs, 0, 'f', 0);
        out += QStringLiteral("    context and queue: %1\n").arg(yesNo(t.contextOk));
        out += QStringLiteral("    kernel compiled:   %1\n").arg(yesNo(t.programBuilt));
        out += QStringLiteral("    bit-exact vs CPU (301x203, 200 steps): %1 (max |diff| = %2)\n")
                   .arg(yesNo(t.bitExact), QString::number(t.maxDiff, 'g', 3));
        if (!t.error.isEmpty())
            out += QStringLiteral("    error: %1\n").arg(t.error);
        if (!t.buildLog.isEmpty())
            out += QStringLiteral("    build log:\n%1\n").arg(t.buildLog);
        // speedMeasured implies that gpuNsPerNode is above zero, which the ratio below divides by.
        // With 2.0 ns on the processor and 0.1 ns on the card it prints x20.0.
        if (t.speedMeasured) {
            out += QStringLiteral("    speed, H scheme %1x%1: GPU %2 ns/node/step, CPU (%3 threads) %4 ns/node/step, x%5\n")
                       .arg(t.speedGrid)
                       .arg(t.gpuNsPerNode, 0, 'f', 3)
                       .arg(t.cpuThreads)
                       .arg(t.cpuNsPerNode, 0, 'f', 3)
                       .arg(t.cpuNsPerNode / t.gpuNsPerNode, 0, 'f', 1);
            out += QStringLiteral("    memory bandwidth (copy): %1 GB/s\n").arg(t.bandwidth, 0, 'f', 0);
        }
    }
    return out;
}

} // namespace umxcompute
