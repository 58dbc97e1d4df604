// Speed of the graph-output library on a long port-signal file: a .t of
// 10^6 samples and 3 ports in the kernel's column layout is written to a
// temporary folder; one curve of it is read by a graph document, then three
// curves of it are recomputed and drawn by the graph view into a 1600 x 1000
// image (the best of a few runs each, on the calling thread only).
//
//   umx_bench_graphoutput [--samples N] [--repeat R]
#include "cdc.h"
#include "umxsmatdoc.h"
#include "umxsmatview.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
    // Images only; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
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
    // Three curves, ports 1 to 3, drawn as a 1600 x 1000 window would show
    // them: the plot fitted to 70 % x 90 % of it.
    const bool drawReady = [&] {
        FILE *file = std::fopen(document.c_str(), "wb");
        if (!file)
            return false;
        const bool written =
            std::fputs("#UMXGROTS\r\nlong.t p1 1 1 1 1 1\r\nlong.t p2 1 2 1 1 1\r\nlong.t p3 1 3 0 1 1\r\n", file) >= 0;
        return std::fclose(file) == 0 && written;
    }();
    CUMXSMATDoc doc;
    doc.m_strPathName = document;
    CUMXSMATView view;
    view.m_pDocument = &doc;
    std::fprintf(stderr, "reading three curves...\n");
    if (drawReady)
        view.ReloadGraphics();
    std::filesystem::remove_all(folder);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const double unitsPerPixel = 2540.0 / image.logicalDpiX();
    view.SetScrollSizes(MM_HIMETRIC, SIZE{24300, 18900});
    view.PlotRight = static_cast<int>(0.7 * 1600 * unitsPerPixel);
    view.PlotBottom = static_cast<int>(0.9 * 1000 * unitsPerPixel);
    view.FitOnFirstDraw = 0;
    view.PointDrawFlag = 1;
    double bestDraw = 1e30;
    double bestDrawCpu = 1e30;
    for (int r = 0; r < 2 * repeat; ++r) {
        image.fill(Qt::white);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        view.Recalculate();
        {
            QPainter painter(&image);
            CDC dc;
            dc.AttachPainter(&painter, &image);
            view.OnPrepareDC(&dc);
            view.OnDraw(&dc);
        }
        const double cpu = ThreadSeconds() - cpuStart;
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        bestDraw = seconds < bestDraw ? seconds : bestDraw;
        bestDrawCpu = cpu < bestDrawCpu ? cpu : bestDrawCpu;
        std::fprintf(stderr, "  draw %d: %.1f ms (processor %.1f ms)\n", r + 1, seconds * 1e3, cpu * 1e3);
    }
    int drawn = 0;
    size_t polyline = 0;
    for (const ScreenCurve &curve : view.ScreenCurves) {
        drawn += curve.Count > 0;
        polyline += curve.Points.size();
    }

    std::printf("Graph output, one thread\n");
    std::printf("  read one curve of a .t (%d samples, 3 ports, %.0f MB): %.3f s, processor %.3f s (%.0f MB/s)%s\n",
                count, megabytes, best, bestCpu, megabytes / bestCpu, count == samples ? "" : "  SAMPLES MISSING");
    std::printf("  recompute and draw 3 curves of %d samples into 1600 x 1000: %.1f ms, processor %.1f ms "
                "(%zu polyline points)%s\n",
                samples, bestDraw * 1e3, bestDrawCpu * 1e3, polyline, drawn == 3 ? "" : "  CURVES MISSING");
    return count == samples && drawn == 3 ? 0 : 1;
}
