// Speed of the S-parameter readers: a 2-port Touchstone file of 10^6
// frequencies (real and imaginary parts, one frequency a line) is written to
// a temporary folder and one curve of it is read (the best of a few runs).
// The aim is under 2 s for the curve. Then a graph document of its four
// S-parameters is zoomed in and repainted into a 1600 x 1000 picture as the
// view repaints its window; the aim is under 1 s.
//
//   umx_bench_smatview [--frequencies N] [--repeat R]
#include "cdc.h"
#include "smatrixdoc.h"
#include "smatrixview.h"
#include "sparameterfile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool WriteTouchstone(const std::string &path, int frequencies)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "! Benchmark two-port\r\n# Hz S RI R 50\r\n");
    for (int k = 0; k < frequencies; ++k) {
        const double f = 1e9 + 10.0 * k;
        const double phi = 1e-9 * f;
        std::fprintf(file, "%.9e %.9e %.9e %.9e %.9e %.9e %.9e %.9e %.9e\r\n", f, 0.1 * std::cos(phi),
                     0.1 * std::sin(phi), 0.9 * std::cos(phi), -0.9 * std::sin(phi), 0.9 * std::cos(phi),
                     -0.9 * std::sin(phi), 0.1 * std::cos(2 * phi), 0.1 * std::sin(2 * phi));
    }
    return std::fclose(file) == 0;
}

// Four curves of the file, zoomed in and repainted: the best time of a few.
bool BenchZoomRepaint(const std::string &folder, int frequencies, int repeat)
{
    const std::string document = folder + "/long.soc";
    FILE *file = std::fopen(document.c_str(), "wb");
    if (!file)
        return false;
    std::fputs("#UMXSMAT\r\n#nYType 2\r\n#PointDrawFlag 1; 1;\r\n!Graphics data\r\n"
               "long.s2p S11 1 1 1 1 1\r\nlong.s2p S21 1 2 1 1 1\r\nlong.s2p S12 1 1 1 2 1\r\n"
               "long.s2p S22 1 2 1 2 1\r\n",
               file);
    if (std::fclose(file) != 0)
        return false;
    CSMatrixDoc doc;
    doc.m_strPathName = document;
    doc.ReadParameters();
    CSMatrixView view;
    view.m_pDocument = &doc;
    view.ReloadGraphics();
    view.TakeDocumentParameters();
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const double unitsPerPixel = 2540.0 / image.logicalDpiX();
    view.SetScrollSizes(MM_HIMETRIC, SIZE{24300, 18900});
    view.PlotRight = static_cast<int>(0.7 * 1600 * unitsPerPixel);
    view.PlotBottom = static_cast<int>(0.9 * 1000 * unitsPerPixel);
    view.FitOnFirstDraw = 0;
    view.Recalculate();
    double best = 1e30;
    for (int r = 0; r < repeat; ++r) {
        image.fill(Qt::white);
        const auto start = std::chrono::steady_clock::now();
        // Zoom in by the x axis alone, as "Zoom +X" does, then the paint.
        const double centre = (view.Xmin + view.Xmax) / 2;
        const double half = (view.Xmax - view.Xmin) / 4;
        view.Xmin = centre - half;
        view.Xmax = centre + half;
        view.nAFlagX = 0;
        view.Recalculate();
        {
            QPainter painter(&image);
            CDC dc;
            dc.AttachPainter(&painter, &image);
            view.OnPrepareDC(&dc);
            view.OnDraw(&dc);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
    }
    int curves = 0;
    for (const CurveData &curve : view.Curves)
        curves += curve.Count == frequencies;
    std::printf("  zoom and repaint 4 curves of %d frequencies into 1600 x 1000: %.1f ms (aim: under 1 s)%s\n",
                frequencies, best * 1e3, curves == 4 ? "" : "  CURVES MISSING");
    return curves == 4;
}

}  // namespace

int main(int argc, char **argv)
{
    // Fonts for the repaint, on any display or none.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    int frequencies = 1000000;
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frequencies"))
            frequencies = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::atoi(argv[i + 1]);
    }
    std::string folder = (std::filesystem::temp_directory_path() / "umxbenchsmat.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string path = folder + "/long.s2p";
    int status = 0;
    if (!WriteTouchstone(path, frequencies)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        status = 1;
    } else {
        const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
        double best = 1e30;
        int count = 0;
        for (int r = 0; r < repeat; ++r) {
            SParameterSelector selector{2, 1, 1, 1};
            std::vector<SmtComplex> values;
            std::vector<double> x;
            const auto start = std::chrono::steady_clock::now();
            ReadSParameterFile(selector, path.c_str(), values, x, count);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            best = std::min(best, seconds);
        }
        std::printf("S-parameter reader: 2-port Touchstone, %d frequencies (%.1f MB)\n", frequencies, megabytes);
        std::printf("  one curve (S21): %.3f s, %d samples (aim: under 2 s)\n", best, count);
        // What each format's attempt costs on this file.
        using Reader = void (*)(SParameterSelector &, const char *, std::vector<SmtComplex> &, std::vector<double> &,
                                int &, FileProblem *);
        const struct
        {
            const char *name;
            Reader reader;
        } readers[] = {{"S-matrix file", ReadSMatrixColumn},
                       {"port-map text", ReadPortMapTable},
                       {"WavePort table", ReadWavePortTable},
                       {"Touchstone", ReadTouchstoneFile}};
        for (const auto &entry : readers) {
            SParameterSelector selector{2, 1, 1, 1};
            std::vector<SmtComplex> values;
            std::vector<double> x;
            int n = 0;
            const auto start = std::chrono::steady_clock::now();
            entry.reader(selector, path.c_str(), values, x, n, nullptr);
            std::printf("    %-15s %.3f s\n", entry.name,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (count != frequencies) {
            std::fprintf(stderr, "read %d samples of %d\n", count, frequencies);
            status = 1;
        }
        if (!BenchZoomRepaint(folder, frequencies, repeat))
            status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
