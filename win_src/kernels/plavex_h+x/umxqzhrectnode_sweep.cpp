// The node update of one phase over the interior grid nodes. The grouping
// of every operation is fixed: the video-card path repeats it and must give
// the same bits. X keeps six values a node, H one value in two levels.
#include "umxqzhrectnode.h"

#include "umxsweepthreads.h"

#include <algorithm>

namespace {

// Slot roles of phase P in the six values of a node: the newest level goes
// to slot P, the current one is the level the previous phase wrote, and the
// partial sums of consecutive levels alternate between slots 5 and 4.
template <int Phase>
struct sPhaseSlots
{
    static constexpr int target = Phase;
    static constexpr int current = (Phase + 3) % 4;
    static constexpr int previous = (Phase + 2) % 4;
    static constexpr int pair = (Phase + 1) % 4;
    static constexpr int written = Phase % 2 == 0 ? 5 : 4;
    static constexpr int other = Phase % 2 == 0 ? 4 : 5;
};

template <int Phase>
inline void UpdateNode(double *v, const double *c, int64_t stride)
{
    using S = sPhaseSlots<Phase>;
    constexpr int values = 6;
    const double current = v[S::current];
    const double previous = v[S::previous];
    const double pair = v[S::pair];
    double r = v[S::current - values] + v[S::current + values];
    r = r + v[S::current - stride];
    r = r + v[S::current + stride];
    r = r + c[1] * current;
    r = r + c[2] * previous;
    const double inner = (((r + v[S::written]) - c[4] * v[S::other]) + c[3] * previous) - c[5] * (current + pair);
    const double tail = (-v[S::target] - 2 * previous) + c[4] * (pair + current);
    v[S::target] = c[0] * inner + tail;
    v[S::written] = r;
}

// One grid row, columns 1 .. nX - 2, two nodes an iteration. A node reads
// its neighbours only in the current slot, which no node of the phase
// writes, so the order of the nodes does not matter.
template <int Phase>
void SweepKernel(double *row, const double *coefficients, int nX)
{
    constexpr int values = 6;
    const int64_t stride = static_cast<int64_t>(values) * nX;
    int column = 1;
    for (; column + 1 <= nX - 2; column += 2) {
        UpdateNode<Phase>(row + column * values, coefficients + column * values, stride);
        UpdateNode<Phase>(row + (column + 1) * values, coefficients + (column + 1) * values, stride);
    }
    if (column <= nX - 2)
        UpdateNode<Phase>(row + column * values, coefficients + column * values, stride);
}

template <int Phase>
void SweepRowsOf(double *nodes, const double *coefficients, int nX, int firstRow, int lastRow)
{
    const int64_t stride = static_cast<int64_t>(6) * nX;
    for (int row = firstRow; row <= lastRow; ++row)
        SweepKernel<Phase>(nodes + row * stride, coefficients + row * stride, nX);
}

// One field value a node in two time levels: the phase writes component
// Phase from the other one and its own previous content.
template <int Phase>
inline void UpdateScalarNode(double *v, const double *c, int64_t stride)
{
    constexpr int target = Phase;
    constexpr int other = 1 - Phase;
    double r = v[other - 2] + v[other + 2];
    r = r + v[other - stride];
    r = r + v[other + stride];
    r = r + c[0] * v[other];
    v[target] = r * c[1] - v[target];
}

// p and a at the first node of a run of m nodes of one row, s doubles
// between rows; two nodes an iteration, as the card does.
template <int Phase>
void ScalarSweepKernel(double *p, const double *a, int m, int64_t s)
{
    int i = 0;
    for (; i + 1 < m; i += 2) {
        UpdateScalarNode<Phase>(p + 2 * i, a + 2 * i, s);
        UpdateScalarNode<Phase>(p + 2 * (i + 1), a + 2 * (i + 1), s);
    }
    if (i < m)
        UpdateScalarNode<Phase>(p + 2 * i, a + 2 * i, s);
}

}  // namespace

void CUmxQZHRectNode::SweepKernel1(double *p, const double *a, int m, int64_t s)
{
    ScalarSweepKernel<0>(p, a, m, s);
}

void CUmxQZHRectNode::SweepKernel2(double *p, const double *a, int m, int64_t s)
{
    ScalarSweepKernel<1>(p, a, m, s);
}

void CUmxQZHRectNode::SweepRows(int phase, int firstRow, int rowCount)
{
    if constexpr (umxmode::kHMode) {
        if (m_nX < 3 || m_nY < 3 || !m_pNodes || !m_pCoefficients)
            return;
        const int first = std::max(firstRow, 1);
        const int last = std::min(firstRow + rowCount - 1, m_nY - 2);
        const int64_t stride = 2 * static_cast<int64_t>(m_nX);
        for (int row = first; row <= last; ++row) {
            const int64_t start = row * stride + 2;
            if (phase == 0)
                SweepKernel1(m_pNodes + start, m_pCoefficients + start, m_nX - 2, stride);
            else
                SweepKernel2(m_pNodes + start, m_pCoefficients + start, m_nX - 2, stride);
        }
    } else {
        if (m_nX < 3 || m_nY < 3 || !m_pNodes || !m_pCoefficients)
            return;
        // The outermost rows and columns are never updated here.
        const int first = std::max(firstRow, 1);
        const int last = std::min(firstRow + rowCount - 1, m_nY - 2);
        if (first > last)
            return;
        switch (phase) {
        case 0:
            SweepRowsOf<0>(m_pNodes, m_pCoefficients, m_nX, first, last);
            break;
        case 1:
            SweepRowsOf<1>(m_pNodes, m_pCoefficients, m_nX, first, last);
            break;
        case 2:
            SweepRowsOf<2>(m_pNodes, m_pCoefficients, m_nX, first, last);
            break;
        default:
            SweepRowsOf<3>(m_pNodes, m_pCoefficients, m_nX, first, last);
            break;
        }
    }
}

void CUmxQZHRectNode::SweepPhase(int phase)
{
    if (m_Error.IsError())
        return;
    CUmxSweepThreads *threads = CUmxSweepThreads::Current();
    if (!threads || threads->GetThreadCount() < 2) {
        SweepRows(phase, 1, m_nY - 2);
        return;
    }
    struct sJob
    {
        CUmxQZHRectNode *node;
        int phase;
    } job{this, phase};
    threads->Run(
        [](void *context, int firstRow, int rowCount) {
            const sJob *j = static_cast<const sJob *>(context);
            j->node->SweepRows(j->phase, firstRow, rowCount);
        },
        &job, 1, m_nY - 2);
}
