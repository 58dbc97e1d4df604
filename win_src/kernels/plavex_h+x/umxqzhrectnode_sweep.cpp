// The node update of one phase over the interior grid nodes. The grouping
// of every operation is fixed: the video-card path repeats it and must give
// the same bits. X keeps six values a node, H one value in two levels.
#include "umxqzhrectnode.h"

#include "umxsweepthreads.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Two nodes a 256-bit vector, each node's pair of values in lanes (0, 1)
// and (2, 3). The other component is loaded one double off where needed,
// so that it lines up in lanes 0 and 2; lanes 1 and 3 carry values that
// are computed and dropped. Each kept lane does the scalar operations in
// the scalar order, so it gives the scalar bits. Only the written values
// are stored, one by one: a wide store over the other component would
// stall the loads of the next pair and write what other threads read.
// The east neighbours of a pair are the west ones of the next. A pair
// reads up to the neighbours and coefficients of the node after it, so the
// last one or two nodes of the run are left to the caller.
template <int Phase>
__attribute__((target("avx"))) int ScalarPairsAvx(double *p, const double *a, int m, int64_t s)
{
    // Offset of the other component from the first value of a node.
    constexpr int other = 1 - Phase;
    int i = 0;
    if (m < 3)
        return i;
    __m256d west = _mm256_loadu_pd(p + other - 2);
    for (; i + 2 < m; i += 2) {
        double *q = p + 2 * i;
        const double *c = a + 2 * i;
        const __m256d east = _mm256_loadu_pd(q + other + 2);
        __m256d r = _mm256_add_pd(west, east);
        r = _mm256_add_pd(r, _mm256_loadu_pd(q + other - s));
        r = _mm256_add_pd(r, _mm256_loadu_pd(q + other + s));
        r = _mm256_add_pd(r, _mm256_mul_pd(_mm256_loadu_pd(c), _mm256_loadu_pd(q + other)));
        const __m256d updated = _mm256_sub_pd(_mm256_mul_pd(r, _mm256_loadu_pd(c + 1)), _mm256_loadu_pd(q + Phase));
        _mm_storel_pd(q + Phase, _mm256_castpd256_pd128(updated));
        _mm_storel_pd(q + Phase + 2, _mm256_extractf128_pd(updated, 1));
        west = east;
    }
    return i;
}

bool HasAvx()
{
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}
#endif

// p and a at the first node of a run of m nodes of one row, s doubles
// between rows; two nodes an iteration, as the card does.
template <int Phase>
void ScalarSweepKernel(double *p, const double *a, int m, int64_t s)
{
    int i = 0;
#if defined(__x86_64__)
    if (HasAvx())
        i = ScalarPairsAvx<Phase>(p, a, m, s);
#endif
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
