// The H-mode run kernels take any run of a row: it may start on any node,
// so on either half of a 16-byte pair, and stop anywhere; they give the
// bits of the plain node update and touch nothing outside the run.
#include "sweepreference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace speedtest;

TEST(ScalarRunKernels, AnyStartAndLengthGiveThePlainUpdateOfTheRunOnly)
{
    constexpr int nX = 40;
    constexpr int nY = 3;
    std::mt19937_64 random(7);
    GridProbe grid(nX, nY);
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    const size_t size = grid.Size();
    FillRandom(grid.Nodes(), size, random, -2.0, 2.0);
    FillRandom(grid.Coefficients(), size, random, -1.5, 1.5);
    const std::vector<double> start(grid.Nodes(), grid.Nodes() + size);
    for (int phase = 0; phase < 2; ++phase) {
        for (int first = 1; first <= 4; ++first) {
            for (int m = 0; first + m <= nX - 1; ++m) {
                std::memcpy(grid.Nodes(), start.data(), size * sizeof(double));
                std::vector<double> expected = start;
                for (int column = first; column < first + m; ++column)
                    ReferenceNode(start.data(), expected.data(), grid.Coefficients(), nX + column, nX, phase);
                double *p = grid.Nodes() + 2 * (nX + first);
                const double *a = grid.Coefficients() + 2 * (nX + first);
                if (phase == 0)
                    CUmxQZHRectNode::SweepKernel1(p, a, m, 2 * nX);
                else
                    CUmxQZHRectNode::SweepKernel2(p, a, m, 2 * nX);
                ASSERT_EQ(std::memcmp(grid.Nodes(), expected.data(), size * sizeof(double)), 0)
                    << "phase " << phase << ", run of " << m << " from column " << first;
            }
        }
    }
}

}  // namespace
