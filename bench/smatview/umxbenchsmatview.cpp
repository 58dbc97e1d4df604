// Speed of the S-parameter readers: a 2-port Touchstone file of 10^6
// frequencies (real and imaginary parts, one frequency a line) is written to
// a temporary folder and one curve of it is read (the best of a few runs).
// The aim is under 2 s for the curve.
//
//   umx_bench_smatview [--frequencies N] [--repeat R]
#include "sparameterfile.h"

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

}  // namespace

int main(int argc, char **argv)
{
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
                                int &);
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
            entry.reader(selector, path.c_str(), values, x, n);
            std::printf("    %-15s %.3f s\n", entry.name,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (count != frequencies) {
            std::fprintf(stderr, "read %d samples of %d\n", count, frequencies);
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
