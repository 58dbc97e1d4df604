/*
 * Updates d from the five-point neighbourhood in s on a grid stored row by row, and makes the
 * arrays to test this with. cpuPassRows does the arithmetic; the test-grid and parallel forms only
 * choose its rows. Border nodes are left as they are.
 */
#include "cpupass.h"

#include <thread>

namespace umxcompute {

TestArrays makeTestArrays()
{
    const size_t nodes = static_cast<size_t>(kTestNx) * kTestNy;
    TestArrays a;
    a.d.resize(nodes);
    a.s.resize(nodes);
    a.y0.resize(nodes);
    a.y1.resize(nodes);
    // Unsigned wrap-around keeps the sequence repeatable. Each draw lies in 0 to 1 inclusive, so d
    // and s span -1 to 1, y0 0 to 4 and y1 0.2 to 0.5.
    uint32_t state = 777;
    auto draw = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0;
    };
    for (size_t n = 0; n < nodes; ++n) {
        a.d[n] = 2.0 * draw() - 1.0;
        a.s[n] = 2.0 * draw() - 1.0;
        a.y0[n] = 4.0 * draw();
        a.y1[n] = 0.3 * draw() + 0.2;
    }
    return a;
}

// The range excludes endRow and must leave out the first and last grid rows, because the rows
// above and below are read. d is read only at the node being written and s is never written, so
// disjoint ranges can run at the same time.
void cpuPassRows(double* d, const double* s, const double* y0, const double* y1, int nX, int firstRow, int endRow)
{
    if (nX < 3)
        return;
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 1; x <= nX - 2; ++x) {
            const int64_t n = static_cast<int64_t>(y) * nX + x;
            d[n] = y1[n] * (s[n - 1] + s[n + 1] + s[n - nX] + s[n + nX] + s[n] * y0[n]) - d[n];
        }
    }
}

void cpuPassTestGrid(double* d, const double* s, const double* y0, const double* y1)
{
    cpuPassRows(d, s, y0, y1, kTestNx, 1, kTestNy - 1);
}

void cpuPassParallel(double* d, const double* s, const double* y0, const double* y1, int threads)
{
    const int rows = kSpeedGrid - 2;
    if (threads < 2) {
        cpuPassRows(d, s, y0, y1, kSpeedGrid, 1, rows + 1);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(threads);
    // Each range ends where the next begins: 2046 rows on 4 threads give 1-511, 512-1023,
    // 1024-1534 and 1535-2046. The product is 64-bit so that it cannot overflow.
    for (int t = 0; t < threads; ++t) {
        const int first = static_cast<int>(static_cast<int64_t>(rows) * t / threads) + 1;
        const int end = static_cast<int>(static_cast<int64_t>(rows) * (t + 1) / threads) + 1;
        workers.emplace_back(cpuPassRows, d, s, y0, y1, kSpeedGrid, first, end);
    }
    for (std::thread& w : workers)
        w.join();
}

int cpuSpeedThreads(unsigned hardwareThreads)
{
    // Rounds the free share up: 8 threads give 7, 9 also give 7, 16 give 14. An unknown count of 0
    // gives 1.
    const int n = static_cast<int>(hardwareThreads);
    return n > 1 ? n - (n + 7) / 8 : 1;
}

} // namespace umxcompute
