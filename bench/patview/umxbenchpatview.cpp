// Time of the pattern of a large emitter array on one core: emitters along a
// square contour with the kernels' three element formulas ("1.", "cos(f)",
// "sin(f)"), each side radiating outwards, at k * Rmax of about 100. The
// table and the statistics are computed from the emitter file, as the
// viewer does; the aim is under 3 s.
//
//   umx_bench_patview [--emitters N] [--repeat R]
#include "c2darray.h"
#include "umxemitterfile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kLight = 299792458.0;

// Emitters in groups of three along the four sides of a square of half-side
// `half` mm centred on the origin.
std::string ContourFile(int emitters, double frequencyGHz, double half)
{
    const int groups = std::max(4, emitters / 3);
    const int perSide = groups / 4;
    std::string text = EmitterFrequencyText(frequencyGHz) + EmitterCountText(perSide * 4 * 3) + "1.\n";
    const char *formulas[] = {"1.", "cos(f)", "sin(f)"};
    int number = 0;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < perSide; ++k) {
            const double along = -half + (k + 0.5) * 2 * half / perSide;
            sEmitterLine line;
            const double outward = side * 90.0;  // right, top, left, bottom
            line.dXMm = side == 0 ? half : side == 2 ? -half : along;
            line.dYMm = side == 1 ? half : side == 3 ? -half : along;
            line.dFiMinDegree = outward - 89.999;
            line.dFiMaxDegree = outward + 89.999;
            for (int f = 0; f < 3; ++f) {
                line.dAmplitude = 1e-3 * (1 + 0.1 * f);
                line.dFazaDegree = std::fmod(7.0 * number, 360.0);
                line.sFormula = formulas[f];
                text += EmitterLineText(++number, line);
            }
        }
    }
    return text;
}

}  // namespace

int main(int argc, char **argv)
{
    int emitters = 4000;
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--emitters") == 0)
            emitters = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    const double frequencyGHz = 10;
    const double k = 2 * 3.141592653589 * frequencyGHz * 1e9 / kLight;
    // Corners at Rmax = half * sqrt(2).
    const double half = 100.0 / k / std::sqrt(2.0) * 1000;

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "umx_bench_patview";
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "contour.DAT").string();
    std::ofstream(input, std::ios::binary) << ContourFile(emitters, frequencyGHz, half);

    double best = 1e300;
    double knd = 0, power = 0;
    int count = 0, angles = 0;
    for (int r = 0; r < repeat; ++r) {
        // Each run computes: no cache of the run before.
        std::filesystem::remove(input + "_Temp1");
        std::filesystem::remove(input + "_Temp1.chk");
        const auto start = std::chrono::steady_clock::now();
        c2DArray array;
        array.CalcToFile(input.c_str(), (input + "~~tempDia").c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (array.IsError()) {
            std::fprintf(stderr, "error: %s\n", array.GetError());
            return 1;
        }
        best = std::min(best, seconds);
        knd = array.GetKNDdB();
        power = array.GetKip();
        count = array.GetEmitterCount();
        angles = array.GetAngleCount();
    }
    std::filesystem::remove_all(folder);
    std::printf("Pattern of %d emitters, k*Rmax = 100, %d table points, one core\n", count, angles);
    std::printf("  KND %.2f dB, emitted power %.4g\n", knd, power);
    std::printf("  best of %d: %.3f s (aim: under 3 s) %s\n", repeat, best, best < 3 ? "ok" : "SLOW");
    return 0;
}
