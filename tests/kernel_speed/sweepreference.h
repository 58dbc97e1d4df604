// The plain node update the sweep kernels are checked against, and a grid
// laid out as a run lays it out, filled with random values.
#pragma once

#include "umxkernelmode.h"
#include "umxqzhrectnode.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace speedtest {

constexpr int kValues = umxmode::kValuesPerNode;
constexpr int kPhases = umxmode::kHMode ? 2 : 4;

// A grid of nX x nY nodes laid out as a run lays it out, without a task.
class GridProbe : public CUmxQZHRectNode
{
public:
    GridProbe(int nX, int nY)
    {
        m_nX = nX;
        m_nY = nY;
        m_nNumNode = static_cast<int64_t>(nX) * nY;
        SetRun(1);
        InitNodeArray();
    }
    double *Nodes() { return m_pNodes; }
    // The phase's sweep as the time loop runs it, on the calling thread's
    // pool when it has one.
    void SweepOnPool(int phase) { SweepPhase(phase); }
    double *Coefficients() { return m_pCoefficients; }
    size_t Size() const { return static_cast<size_t>(kValues * m_nNumNode); }
};

// Values of both signs over a few decades, some exact zeros.
inline void FillRandom(double *values, size_t count, std::mt19937_64 &random, double low, double high)
{
    std::uniform_real_distribution<double> value(low, high);
    std::uniform_int_distribution<int> decade(-3, 3);
    std::uniform_int_distribution<int> zero(0, 15);
    for (size_t i = 0; i < count; ++i)
        values[i] = zero(random) == 0 ? 0.0 : value(random) * std::pow(10.0, decade(random));
}

// One node, one phase, in the kernel's grouping; neighbours are read in
// the slot no node of the phase writes, so the old array serves for them.
inline void ReferenceNode(const double *before, double *after, const double *coefficients, int64_t n, int64_t nX,
                   int phase)
{
    const double *v = before + kValues * n;
    const double *c = coefficients + kValues * n;
    double *out = after + kValues * n;
    if constexpr (umxmode::kHMode) {
        const int target = phase;
        const int other = 1 - phase;
        double r = before[kValues * (n - 1) + other] + before[kValues * (n + 1) + other];
        r = r + before[kValues * (n - nX) + other];
        r = r + before[kValues * (n + nX) + other];
        r = r + c[0] * v[other];
        out[target] = r * c[1] - v[target];
    } else {
        const int target = phase;
        const int current = (phase + 3) % 4;
        const int previous = (phase + 2) % 4;
        const int pair = (phase + 1) % 4;
        const int written = phase % 2 == 0 ? 5 : 4;
        const int other = phase % 2 == 0 ? 4 : 5;
        double r = before[kValues * (n - 1) + current] + before[kValues * (n + 1) + current];
        r = r + before[kValues * (n - nX) + current];
        r = r + before[kValues * (n + nX) + current];
        r = r + c[1] * v[current];
        r = r + c[2] * v[previous];
        const double inner =
            (((r + v[written]) - c[4] * v[other]) + c[3] * v[previous]) - c[5] * (v[current] + v[pair]);
        const double tail = (-v[target] - 2 * v[previous]) + c[4] * (v[pair] + v[current]);
        out[target] = c[0] * inner + tail;
        out[written] = r;
    }
}

}  // namespace speedtest
