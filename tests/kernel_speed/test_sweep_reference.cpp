// The row kernels of the sweep, however they are written for speed, give
// the bits of a plain one-node-at-a-time update with the same grouping of
// operations: random values and coefficients, every phase of the mode, run
// lengths odd and even, and nothing written outside the target and
// partial-sum slots of the interior nodes.
#include "gridtesthelpers.h"
#include "sweepreference.h"
#include "umxsweepthreads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace speedtest;

struct GridCase
{
    int nX;
    int nY;
};

// Run lengths nX - 2 from 1 to 9, then longer odd and even ones that leave
// every remainder after groups of four nodes.
const GridCase kGrids[] = {{3, 3},  {4, 4},  {5, 3},  {6, 5},  {7, 4},  {8, 3},   {9, 6},   {10, 3},
                           {11, 5}, {19, 4}, {34, 7}, {37, 4}, {40, 3}, {67, 5}, {130, 4}, {255, 6}};

TEST(SweepKernels, EveryPhaseGivesTheBitsOfThePlainNodeUpdate)
{
    std::mt19937_64 random(20240611);
    for (const GridCase &g : kGrids) {
        GridProbe grid(g.nX, g.nY);
        ASSERT_FALSE(grid.IsError()) << grid.GetError();
        const size_t size = grid.Size();
        FillRandom(grid.Nodes(), size, random, -2.0, 2.0);
        FillRandom(grid.Coefficients(), size, random, -1.5, 1.5);
        const std::vector<double> start(grid.Nodes(), grid.Nodes() + size);
        for (int phase = 0; phase < kPhases; ++phase) {
            std::memcpy(grid.Nodes(), start.data(), size * sizeof(double));
            std::vector<double> expected = start;
            for (int64_t row = 1; row < g.nY - 1; ++row)
                for (int64_t column = 1; column < g.nX - 1; ++column)
                    ReferenceNode(start.data(), expected.data(), grid.Coefficients(), row * g.nX + column, g.nX,
                                  phase);
            grid.SweepRows(phase, 1, g.nY - 2);
            for (size_t i = 0; i < size; ++i)
                ASSERT_EQ(std::memcmp(&grid.Nodes()[i], &expected[i], sizeof(double)), 0)
                    << g.nX << " x " << g.nY << " phase " << phase << ": node " << i / kValues << " value "
                    << i % kValues << " is " << grid.Nodes()[i] << ", the plain update gives " << expected[i];
        }
    }
}

// A pool that measures its thread count moves rows between threads while
// the count is tried and settled: every sweep still gives the bits of the
// sweep on one thread.
TEST(SweepKernels, MeasuredThreadCountGivesTheBitsOfOneThread)
{
    gridtest::EnvGuard env;
    env.Set("UMX_SWEEP_THREADS", nullptr);
    constexpr int nX = 301;
    constexpr int nY = 42;
    if (CUmxSweepThreads::ThreadCountFor(nY - 2, nX - 2) < 2)
        GTEST_SKIP() << "one usable processor";
    std::mt19937_64 random(99);
    GridProbe pooled(nX, nY);
    GridProbe single(nX, nY);
    ASSERT_FALSE(pooled.IsError()) << pooled.GetError();
    const size_t size = pooled.Size();
    // Small values and coefficients below one keep 400 phases finite.
    FillRandom(pooled.Nodes(), size, random, -1e-3, 1e-3);
    FillRandom(pooled.Coefficients(), size, random, -0.1, 0.1);
    std::memcpy(single.Nodes(), pooled.Nodes(), size * sizeof(double));
    std::memcpy(single.Coefficients(), pooled.Coefficients(), size * sizeof(double));
    {
        CUmxSweepThreads pool(nY - 2, nX - 2);
        for (int sweep = 0; sweep < 400; ++sweep) {
            pooled.SweepOnPool(sweep % kPhases);
            single.SweepRows(sweep % kPhases, 1, nY - 2);
        }
    }
    EXPECT_EQ(std::memcmp(pooled.Nodes(), single.Nodes(), size * sizeof(double)), 0);
}

// Forced thread counts from one to more threads than rows, on row lengths
// odd and even, and a grid with more nodes a thread than the pool measures
// its count for: every sweep of a long sequence gives the bits of the plain
// update repeated.
struct PooledCase
{
    const char *threads;
    int nX;
    int nY;
    int sweeps;
};

const PooledCase kPooledCases[] = {
    {"1", 38, 9, 12}, {"2", 300, 41, 40}, {"3", 301, 42, 40}, {"8", 67, 50, 24}, {"40", 36, 45, 24},
    {"2", 1027, 270, 8},
};

TEST(SweepKernels, PooledSweepsOfEveryCountGiveThePlainUpdateRepeated)
{
    std::mt19937_64 random(7331);
    for (const PooledCase &c : kPooledCases) {
        gridtest::EnvGuard env;
        env.Set("UMX_SWEEP_THREADS", c.threads);
        GridProbe grid(c.nX, c.nY);
        ASSERT_FALSE(grid.IsError()) << grid.GetError();
        const size_t size = grid.Size();
        FillRandom(grid.Nodes(), size, random, -1e-3, 1e-3);
        FillRandom(grid.Coefficients(), size, random, -0.1, 0.1);
        std::vector<double> expected(grid.Nodes(), grid.Nodes() + size);
        CUmxSweepThreads pool(c.nY - 2, c.nX - 2);
        for (int sweep = 0; sweep < c.sweeps; ++sweep) {
            const int phase = sweep % kPhases;
            const std::vector<double> before = expected;
            for (int64_t row = 1; row < c.nY - 1; ++row)
                for (int64_t column = 1; column < c.nX - 1; ++column)
                    ReferenceNode(before.data(), expected.data(), grid.Coefficients(), row * c.nX + column, c.nX,
                                  phase);
            grid.SweepOnPool(phase);
            ASSERT_EQ(std::memcmp(grid.Nodes(), expected.data(), size * sizeof(double)), 0)
                << c.threads << " thread(s), " << c.nX << " x " << c.nY << ": sweep " << sweep << " differs";
        }
    }
}

}  // namespace
