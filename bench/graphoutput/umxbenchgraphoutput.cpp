// Speed of the graph-output library on a long port-signal file: a .t of
// 10^6 samples and 3 ports in the kernel's column layout is written to a
// temporary folder, then one curve of it is read by a graph document (the
// best of a few runs, on the calling thread only).
//
//   umx_bench_graphoutput [--samples N] [--repeat R]
#include "umxsmatdoc.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Processor time of the calling thread: what the work costs on one core
// whatever else the machine runs.
double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// The kernel's layout: nT, time, then block number, Up and Uo per port.
bool WriteSignal(const std::string &path, int samples, int ports)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "#UMX_GraphicsOutputSignalFile FormVer2.0 2000 \r\n#UMX_GROTS_Freq 1e+10\r\n"
                       "#UMX_GROTS_InpNum -2\r\n!nT\tnBlock\tUp\tUo");
    const double dt = 2.358654e-12;
    for (int n = 0; n < samples; ++n) {
        const double t = n * dt;
        std::fprintf(file, "\r\n%9d%15.7lg", n, t);
        for (int p = 0; p < ports; ++p)
            std::fprintf(file, "%4d%15.7lg%15.7lg", p + 3, std::sin(6.283185307179586e10 * t + p),
                         0.5 * std::cos(6.283185307179586e10 * t + p));
    }
    const bool ok = std::fclose(file) == 0;
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    int samples = 1000000;
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--samples"))
            samples = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::atoi(argv[i + 1]);
    }
    std::string folder = (std::filesystem::temp_directory_path() / "umxbenchgraph.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string signal = folder + "/long.t";
    const std::string document = folder + "/long.tos";
    std::fprintf(stderr, "writing %d samples of 3 ports...\n", samples);
    bool ready = WriteSignal(signal, samples, 3);
    if (FILE *file = std::fopen(document.c_str(), "wb")) {
        ready = std::fputs("#UMXGROTS\r\nlong.t long.t 1 2 1 1 1\r\n", file) >= 0 && ready;
        ready = std::fclose(file) == 0 && ready;
    } else {
        ready = false;
    }
    if (!ready) {
        std::fprintf(stderr, "cannot write the files in %s\n", folder.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }
    const double megabytes = std::filesystem::file_size(signal) / 1e6;

    double best = 1e30;
    double bestCpu = 1e30;
    int count = 0;
    for (int r = 0; r < repeat; ++r) {
        CUMXSMATDoc doc;
        doc.m_strPathName = document;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        doc.LoadGraphics();
        const double cpu = ThreadSeconds() - cpuStart;
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        best = seconds < best ? seconds : best;
        bestCpu = cpu < bestCpu ? cpu : bestCpu;
        count = doc.GraphCount > 0 ? doc.Graphs[0].Count : 0;
        std::fprintf(stderr, "  read %d: %.3f s (processor %.3f s)\n", r + 1, seconds, cpu);
    }
    std::filesystem::remove_all(folder);

    std::printf("Graph output, one thread\n");
    std::printf("  read one curve of a .t (%d samples, 3 ports, %.0f MB): %.3f s, processor %.3f s (%.0f MB/s)%s\n",
                count, megabytes, best, bestCpu, megabytes / bestCpu, count == samples ? "" : "  SAMPLES MISSING");
    return count == samples ? 0 : 1;
}
