// Speed of the kernel's processor time step against the machine's memory
// bandwidth. Synthetic tasks (a vacuum guide between metal strips with a
// port at each end) run a fixed number of time steps on one thread and on
// all threads; the table gives million node updates a second and that speed
// as a share of the ceiling bandwidth / bytes moved per node update.
//
// Each figure is the best of a few runs: other programs on the machine only
// ever slow a run down. The table comes at the end; stderr tells progress.
// Around the table go the load averages before and after it and the
// processors other programs kept busy meanwhile; a table taken while they
// used a good part of one is marked as taken under load.
//
//   umx_bench_kernel_x|_h [--steps-scale F] [--threads N] [--repeat R] [--task K]
//
// --task K runs only the K-th task of the table (1 = the in-cache one).
#include "umxkernelmode.h"
#include "umxqzhrectnode.h"
#include "umxstatustext.h"
#include "umxsteptiming.h"
#include "umxsweepthreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A node update streams the node's coefficients in and its values in and,
// being written, back out: 3 x 6 doubles in X, 3 x 2 in H. Neighbours
// mostly come from cache.
constexpr double kBytesPerUpdate = umxmode::kHMode ? 48.0 : 144.0;

struct sGridCase
{
    const char *name;
    int width;   // mm, 1 mm grid step
    int height;  // mm
    int steps;   // a multiple of 100: the run stops at a progress report
};

const sGridCase kCases[] = {
    {"240x80 mm (in cache)", 240, 80, 4000},
    {"500x500", 499, 499, 400},
    {"2000x2000", 1999, 1999, 100},
    // Beyond the last-level cache even where the processors' caches add up
    // to a few hundred megabytes.
    {"4000x4000", 3999, 3999, 100},
};

CUmxQZHRectNode *g_pStopNode = nullptr;
std::string g_StopText;

void StopAtStep(int pane, const char *text)
{
    if (pane == 1 && g_pStopNode && text && std::strncmp(text, g_StopText.c_str(), g_StopText.size()) == 0)
        g_pStopNode->Stop();
}

std::string TaskText(const sGridCase &c)
{
    const int top = c.height - 3;
    char text[2048];
    std::snprintf(text, sizeof text,
                  "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n"
                  "X_MIN 0;\nX_MAX %d;\nY_MIN 0;\nY_MAX %d;\nDELTA 1;\nTIME 0; 100;\nFREQ 10;\n#END_PARM\n"
                  "#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT METAL; 0; %d; 0; 2;\nEND_B\n"
                  "BLOCK 2;\nRECT_STAT METAL; 0; %d; %d; %d;\nEND_B\n"
                  "BLOCK 3;\nINPUT_X ; 0; %d; 0; 1000; exp(-((t-0.5)/0.2)^2)*sin(6.283185307178*10*t); 0; ;\nEND_B\n"
                  "BLOCK 4;\nINPUT_X ; 0; %d; 0; 1000; 0; 0; ;\nEND_B\n"
                  "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; %d; 2;\n#END_LINK\n"
                  "#OUTPUT\nFILE bench;\n#END_OUTPUT\n#END_STEP\n#EOF\n",
                  c.width, c.height, c.width + 1, c.width + 1, top, c.height + 1, top - 2, top - 2, c.width + 1);
    return text;
}

struct sRunResult
{
    bool ok = false;
    std::string error;
    int nX = 0;
    int nY = 0;
    int threads = 0;
    double mups = 0;        // million node updates a second, time loop only
    double sweepUs = 0;     // per phase
    double exciteUs = 0;    // per phase: signal row, port excitation, saved port nodes
    double blocksUs = 0;    // per phase: restored nodes, metal and wall passes
    double otherUs = 0;     // per phase: the rest of the loop
};

sRunResult RunCase(const std::string &folder, const sGridCase &c, const char *threads)
{
    sRunResult out;
    if (threads)
        setenv("UMX_SWEEP_THREADS", threads, 1);
    else
        unsetenv("UMX_SWEEP_THREADS");
    const std::string task = folder + "/bench.tpl";
    {
        std::ofstream file(task, std::ios::binary);
        file << TaskText(c);
    }
    auto node = std::make_unique<CUmxQZHRectNode>();
    node->LoadStep(task.c_str(), 1);
    if (node->IsError()) {
        out.error = node->GetError();
        return out;
    }
    g_pStopNode = node.get();
    g_StopText = "nT:" + std::to_string(c.steps) + ";";
    node->RunStep();
    g_pStopNode = nullptr;
    if (node->IsError()) {
        out.error = node->GetError();
        return out;
    }
    const std::vector<sStepTiming> history = node->GetHistory();
    if (history.empty() || node->GetnT() <= 0) {
        out.error = "no time step ran";
        return out;
    }
    const sStepTiming &timing = history.back();
    out.nX = node->GetnX();
    out.nY = node->GetnY();
    out.threads = CUmxSweepThreads::LastThreadCount();
    const double updates = static_cast<double>(out.nX - 2) * (out.nY - 2) * node->GetnT();
    const double loopNs = static_cast<double>(timing.nPhase[TIMING_LOOP_TOTAL]);
    const double sweepNs = static_cast<double>(timing.nPhase[TIMING_C2_SWEEPS]);
    out.mups = loopNs > 0 ? updates / loopNs * 1e3 : 0;
    out.sweepUs = sweepNs / node->GetnT() * 1e-3;
    const double exciteNs = static_cast<double>(timing.nPhase[TIMING_C1_EXCITATION]);
    const double blocksNs = static_cast<double>(timing.nPhase[TIMING_C3_SCATTER]);
    out.exciteUs = exciteNs / node->GetnT() * 1e-3;
    out.blocksUs = blocksNs / node->GetnT() * 1e-3;
    out.otherUs = (loopNs - sweepNs - exciteNs - blocksNs) / node->GetnT() * 1e-3;
    out.ok = true;
    return out;
}

// Processor seconds the whole machine and this process have used so far.
struct sCpuUse
{
    double machine = 0;
    double self = 0;
    double wall = 0;
};

sCpuUse CpuUseNow()
{
    sCpuUse use;
    use.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (FILE *file = std::fopen("/proc/stat", "r")) {
        // user nice system idle iowait irq softirq steal: all but idle and
        // iowait were taken by someone.
        unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
        if (std::fscanf(file, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle, &iowait,
                        &irq, &softirq, &steal)
            == 8)
            use.machine = static_cast<double>(user + nice + system + irq + softirq + steal)
                          / static_cast<double>(sysconf(_SC_CLK_TCK));
        std::fclose(file);
    }
    rusage self{};
    if (getrusage(RUSAGE_SELF, &self) == 0)
        use.self = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec)
                   + 1e-6 * static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec);
    return use;
}

std::string LoadAverage()
{
    double load[3] = {0, 0, 0};
    char text[64];
    if (getloadavg(load, 3) != 3)
        return "unknown";
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Other programs using this many processors on average make a table one
// that cannot confirm a target.
constexpr double kUnderLoadProcessors = 0.5;

// Best of several triads a = b + s·c over arrays far larger than the cache,
// each thread on the slice it touched first; bytes a second, counted as 32
// bytes an element (the stored line is read first), as the sweep's bytes
// count the write-back of its node values.
double TriadBandwidth(int threads, size_t elements)
{
    std::unique_ptr<double[]> a(new double[elements]);
    std::unique_ptr<double[]> b(new double[elements]);
    std::unique_ptr<double[]> c(new double[elements]);
    auto slice = [&](int t, size_t &begin, size_t &end) {
        begin = elements * t / threads;
        end = elements * (t + 1) / threads;
    };
    auto parallel = [&](auto &&work) {
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t)
            pool.emplace_back([&, t] {
                size_t begin, end;
                slice(t, begin, end);
                work(begin, end);
            });
        size_t begin, end;
        slice(0, begin, end);
        work(begin, end);
        for (std::thread &each : pool)
            each.join();
    };
    parallel([&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            a[i] = 0;
            b[i] = 1.0 + static_cast<double>(i % 7);
            c[i] = 2.0 - static_cast<double>(i % 5);
        }
    });
    const double s = 1.000001;
    double best = 1e300;
    for (int repeat = 0; repeat < 5; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        parallel([&](size_t begin, size_t end) {
            double *pa = a.get();
            const double *pb = b.get();
            const double *pc = c.get();
            for (size_t i = begin; i < end; ++i)
                pa[i] = pb[i] + s * pc[i];
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
    }
    // Keeps the stores observable.
    volatile double sink = a[elements / 2];
    (void)sink;
    return 32.0 * static_cast<double>(elements) / best;
}

}  // namespace

int main(int argc, char **argv)
{
    double scale = 1;
    int forcedThreads = 0;
    int repeat = 3;
    int onlyTask = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps-scale") == 0 && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            forcedThreads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--task") == 0 && i + 1 < argc)
            onlyTask = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--steps-scale F] [--threads N] [--repeat R] [--task K]\n", argv[0]);
            return 2;
        }
    }
    if (scale <= 0)
        scale = 1;

    std::string folder = (std::filesystem::temp_directory_path() / "umxbench.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    SetStatusPaneHook(&StopAtStep);

    const std::string loadBefore = LoadAverage();
    const sCpuUse useBefore = CpuUseNow();
    const int processors = CUmxSweepThreads::UsableProcessors();
    const int allThreads = forcedThreads > 0 ? forcedThreads : processors;
    // 3 x 256 MB: far beyond any last-level cache. Measured before and
    // after the tasks, the better kept: a busy machine only lowers it.
    const size_t triadElements = size_t(32) << 20;
    double bandwidthOne = TriadBandwidth(1, triadElements);
    double bandwidthAll = TriadBandwidth(allThreads, triadElements);

    struct sRow
    {
        const sGridCase *task;
        int steps;
        bool allThreads;
        sRunResult result;
    };
    std::vector<sRow> rows;
    int failures = 0;
    int taskNumber = 0;
    for (const sGridCase &base : kCases) {
        if (onlyTask > 0 && ++taskNumber != onlyTask)
            continue;
        const int steps = std::max(100, static_cast<int>(base.steps * scale) / 100 * 100);
        sGridCase c = base;
        c.steps = steps;
        const std::string all = std::to_string(allThreads);
        const char *modes[] = {"1", forcedThreads > 0 ? all.c_str() : nullptr};
        for (const char *threads : modes) {
            sRunResult r = RunCase(folder, c, threads);
            for (int again = 1; again < repeat && r.ok; ++again) {
                const sRunResult next = RunCase(folder, c, threads);
                if (!next.ok || next.mups > r.mups)
                    r = next;
            }
            std::fprintf(stderr, "%s, %s thread(s): %s\n", c.name, threads ? threads : "all",
                         r.ok ? "done" : r.error.c_str());
            rows.push_back({&base, steps, threads != modes[0], r});
            if (!r.ok) {
                ++failures;
                break;
            }
        }
    }
    bandwidthOne = std::max(bandwidthOne, TriadBandwidth(1, triadElements));
    bandwidthAll = std::max(bandwidthAll, TriadBandwidth(allThreads, triadElements));

    const sCpuUse useAfter = CpuUseNow();
    const std::string loadAfter = LoadAverage();
    const double wall = useAfter.wall - useBefore.wall;
    double others = wall > 0 ? ((useAfter.machine - useBefore.machine) - (useAfter.self - useBefore.self)) / wall : 0;
    if (others < 0)
        others = 0;
    const bool underLoad = others >= kUnderLoadProcessors;

    std::printf("Kernel %s, %d usable processors\n", umxmode::kKernelIdentity, processors);
    std::printf("Load average before: %s, after: %s (the after figure counts this program's threads)\n",
                loadBefore.c_str(), loadAfter.c_str());
    std::printf("Other programs kept %.1f processors busy on average during the measurements: %s\n", others,
                underLoad ? "TAKEN UNDER LOAD, the figures cannot confirm a target" : "quiet machine");
    std::printf("Memory bandwidth (triad, 3 x 256 MB): 1 thread %.1f GB/s, %d threads %.1f GB/s\n",
                bandwidthOne * 1e-9, allThreads, bandwidthAll * 1e-9);
    std::printf("Times are per time step (phase), in microseconds.\n");
    std::printf("Ceiling = bandwidth / %.0f bytes a node update: 1 thread %.0f, %d threads %.0f Mupd/s\n\n",
                kBytesPerUpdate, bandwidthOne / kBytesPerUpdate * 1e-6, allThreads,
                bandwidthAll / kBytesPerUpdate * 1e-6);
    std::printf("Threads: those that shared the sweeps at the end of the run; \"2 of %d\" where the run measured\n"
                "fewer to be faster than all of them. The ceiling of such a row is still that of all threads.\n\n",
                allThreads);
    std::printf("%-22s %11s %6s %8s %9s %10s %10s %10s %10s %10s\n", "task", "grid", "steps", "threads", "Mupd/s",
                "of ceiling", "sweep us", "excite us", "blocks us", "other us");
    for (const sRow &row : rows) {
        const sRunResult &r = row.result;
        if (!r.ok) {
            std::printf("%-22s %s\n", row.task->name, r.error.c_str());
            continue;
        }
        const double ceiling = (row.allThreads ? bandwidthAll : bandwidthOne) / kBytesPerUpdate * 1e-6;
        char grid[32];
        std::snprintf(grid, sizeof grid, "%dx%d", r.nX, r.nY);
        char threads[32];
        if (row.allThreads && r.threads < allThreads)
            std::snprintf(threads, sizeof threads, "%d of %d", r.threads, allThreads);
        else
            std::snprintf(threads, sizeof threads, "%d", r.threads);
        std::printf("%-22s %11s %6d %8s %9.0f %9.0f%% %10.1f %10.1f %10.1f %10.1f\n", row.task->name, grid, row.steps,
                    threads, r.mups, 100 * r.mups / ceiling, r.sweepUs, r.exciteUs, r.blocksUs, r.otherUs);
    }
    if (underLoad)
        std::printf("(taken under load: %.1f processors busy with other programs)\n", others);
    SetStatusPaneHook(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failures ? 1 : 0;
}
