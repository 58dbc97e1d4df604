#pragma once

// The H-scheme node update on the processor, in the card's order of
// operations so that both give the same bits (built without FMA contraction).

#include <cstdint>
#include <vector>

namespace umxcompute {

constexpr int kTestNx = 301;
constexpr int kTestNy = 203;
constexpr int kSpeedGrid = 2048;

struct TestArrays {
    std::vector<double> d, s, y0, y1;
};

// The seeded test grid; the same arrays on every run.
TestArrays makeTestArrays();

void cpuPassRows(double* d, const double* s, const double* y0, const double* y1, int nX, int firstRow, int endRow);
void cpuPassTestGrid(double* d, const double* s, const double* y0, const double* y1);
void cpuPassParallel(double* d, const double* s, const double* y0, const double* y1, int threads);

// Processor threads for the speed figure: about one in eight left free.
int cpuSpeedThreads(unsigned hardwareThreads);

} // namespace umxcompute
