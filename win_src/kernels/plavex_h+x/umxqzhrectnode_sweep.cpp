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

#if defined(__x86_64__)
// How far ahead of the group its coefficients and the row above are asked
// for: the processor's own prefetch alone leaves one thread well short of
// the memory bandwidth on grids beyond the caches. A hint only, never a
// fault, so it may run past the end of the arrays.
constexpr int kPrefetchNodes = 64;
// The same distance in bytes for the H nodes of two values.
constexpr int kPrefetchScalarNodes = 256;

// The lines of `bytes` bytes from p on, into the caches ahead of use.
template <int Bytes>
inline void PrefetchLines(const double *p)
{
    for (int offset = 0; offset < Bytes; offset += 64)
        _mm_prefetch(reinterpret_cast<const char *>(p) + offset, _MM_HINT_T0);
}

bool HasAvx()
{
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

// Lanes (0, 1, 2, 3) of the result hold value Slot of the four nodes that
// start at v, `values` doubles apart: the 16-byte pair holding the slot is
// loaded from each node and the pairs are interleaved.
template <int Slot, int Values>
__attribute__((target("avx"))) inline __m256d SlotOfFour(const double *v)
{
    constexpr int pairAt = Slot & ~1;
    const __m256d ac = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(v + pairAt)),
                                            _mm_loadu_pd(v + 2 * Values + pairAt), 1);
    const __m256d bd = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(v + Values + pairAt)),
                                            _mm_loadu_pd(v + 3 * Values + pairAt), 1);
    return Slot % 2 == 0 ? _mm256_unpacklo_pd(ac, bd) : _mm256_unpackhi_pd(ac, bd);
}

// As SlotOfFour, but reading the slot alone: the rows above and below may
// be another thread's, which writes the other value of the pair meanwhile.
template <int Slot, int Values>
__attribute__((target("avx"))) inline __m256d SlotAloneOfFour(const double *v)
{
    const __m128d ab = _mm_loadh_pd(_mm_load_sd(v + Slot), v + Values + Slot);
    const __m128d cd = _mm_loadh_pd(_mm_load_sd(v + 2 * Values + Slot), v + 3 * Values + Slot);
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(ab), cd, 1);
}

// Lane k of x to p + k * Values, one double at a time: a wide store would
// also write values that neighbours of other threads read.
template <int Values>
__attribute__((target("avx"))) inline void StoreFour(double *p, __m256d x)
{
    const __m128d low = _mm256_castpd256_pd128(x);
    const __m128d high = _mm256_extractf128_pd(x, 1);
    _mm_storel_pd(p, low);
    _mm_storeh_pd(p + Values, low);
    _mm_storel_pd(p + 2 * Values, high);
    _mm_storeh_pd(p + 3 * Values, high);
}

// Four nodes of a row at once, node k in lane k: every lane does the
// operations of UpdateNode in its order (no contraction), so each node
// gets the bits of the one-node update. Returns the column after the last
// node done; the rest of the row is left to the caller.
template <int Phase>
__attribute__((target("avx"))) int SweepFoursAvx(double *row, const double *coefficients, int nX)
{
    using S = sPhaseSlots<Phase>;
    constexpr int values = 6;
    const int64_t stride = static_cast<int64_t>(values) * nX;
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d two = _mm256_set1_pd(2.0);
    int column = 1;
    // Lane 3 carries the current value of the node west of the group. The
    // neighbours along the row come from the group's own values: a load
    // over the pair just written, one double at a time, would wait for the
    // stores to drain.
    __m256d before = _mm256_broadcast_sd(row + S::current);
    for (; column + 3 <= nX - 2; column += 4) {
        double *v = row + column * values;
        const double *c = coefficients + column * values;
        // The row below and the group's own values are still in cache from
        // the row before.
        PrefetchLines<4 * values * sizeof(double)>(c + kPrefetchNodes * values);
        PrefetchLines<4 * values * sizeof(double)>(v + stride + kPrefetchNodes * values);
        const __m256d current = SlotOfFour<S::current, values>(v);
        const __m256d previous = SlotOfFour<S::previous, values>(v);
        const __m256d pair = SlotOfFour<S::pair, values>(v);
        // (west 3, current 0, 1, 2) and (current 1, 2, 3, east of the group)
        const __m256d west = _mm256_shuffle_pd(_mm256_permute2f128_pd(before, current, 0x21), current, 0x5);
        const __m256d after = _mm256_broadcast_sd(v + 4 * values + S::current);
        const __m256d east = _mm256_shuffle_pd(current, _mm256_permute2f128_pd(current, after, 0x21), 0x5);
        __m256d r = _mm256_add_pd(west, east);
        r = _mm256_add_pd(r, SlotAloneOfFour<S::current, values>(v - stride));
        r = _mm256_add_pd(r, SlotAloneOfFour<S::current, values>(v + stride));
        r = _mm256_add_pd(r, _mm256_mul_pd(SlotOfFour<1, values>(c), current));
        r = _mm256_add_pd(r, _mm256_mul_pd(SlotOfFour<2, values>(c), previous));
        const __m256d c4 = SlotOfFour<4, values>(c);
        __m256d inner = _mm256_add_pd(r, SlotOfFour<S::written, values>(v));
        inner = _mm256_sub_pd(inner, _mm256_mul_pd(c4, SlotOfFour<S::other, values>(v)));
        inner = _mm256_add_pd(inner, _mm256_mul_pd(SlotOfFour<3, values>(c), previous));
        inner = _mm256_sub_pd(inner, _mm256_mul_pd(SlotOfFour<5, values>(c), _mm256_add_pd(current, pair)));
        __m256d tail = _mm256_sub_pd(_mm256_xor_pd(SlotOfFour<S::target, values>(v), sign),
                                     _mm256_mul_pd(two, previous));
        tail = _mm256_add_pd(tail, _mm256_mul_pd(c4, _mm256_add_pd(pair, current)));
        const __m256d updated = _mm256_add_pd(_mm256_mul_pd(SlotOfFour<0, values>(c), inner), tail);
        StoreFour<values>(v + S::target, updated);
        StoreFour<values>(v + S::written, r);
        before = current;
    }
    return column;
}
#endif

// A node reads its neighbours only in the current slot, which no node of
// the phase writes, so the order of the nodes does not matter.
template <int Phase>
void SweepRowsOf(double *nodes, const double *coefficients, int nX, int firstRow, int lastRow)
{
    constexpr int values = 6;
    const int64_t stride = static_cast<int64_t>(values) * nX;
    for (int row = firstRow; row <= lastRow; ++row) {
        double *v = nodes + row * stride;
        const double *c = coefficients + row * stride;
        int column = 1;
#if defined(__x86_64__)
        if (HasAvx())
            column = SweepFoursAvx<Phase>(v, c, nX);
#endif
        for (; column <= nX - 2; ++column)
            UpdateNode<Phase>(v + column * values, c + column * values, stride);
    }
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
// Component K of the four nodes whose values start at q, in lanes
// (0, 2, 1, 3): two wide loads and one interleave. Every operand of a
// group comes in this lane order, so each lane stays one node.
template <int K>
__attribute__((target("avx"))) inline __m256d Component(__m256d first, __m256d second)
{
    return K == 0 ? _mm256_unpacklo_pd(first, second) : _mm256_unpackhi_pd(first, second);
}

template <int K>
__attribute__((target("avx"))) inline __m256d ComponentOfFour(const double *q)
{
    return Component<K>(_mm256_loadu_pd(q), _mm256_loadu_pd(q + 4));
}

// Four nodes a 256-bit vector, each lane doing the scalar operations in
// the scalar order, so it gives the scalar bits. Only the written values
// are stored, one by one: a wide store over the other component would
// stall the loads of the next group and write what other threads read.
// Returns the nodes done; the last (m mod 4) are left to the caller.
template <int Phase>
__attribute__((target("avx"))) int ScalarFoursAvx(double *p, const double *a, int m, int64_t s)
{
    constexpr int other = 1 - Phase;
    int i = 0;
    if (m < 4)
        return i;
    // The west neighbours of a group are loaded with the east ones of the
    // group before: a wide load over a value just stored one double at a
    // time would wait for the store to drain.
    __m256d westFirst = _mm256_loadu_pd(p - 2);
    for (; i + 4 <= m; i += 4) {
        double *q = p + 2 * i;
        const double *c = a + 2 * i;
        PrefetchLines<8 * sizeof(double)>(c + 2 * kPrefetchScalarNodes);
        PrefetchLines<8 * sizeof(double)>(q + s + 2 * kPrefetchScalarNodes);
        const __m256d eastFirst = _mm256_loadu_pd(q + 2);
        const __m256d eastSecond = _mm256_loadu_pd(q + 6);
        const __m256d nodeFirst = _mm256_loadu_pd(q);
        const __m256d nodeSecond = _mm256_loadu_pd(q + 4);
        __m256d r = _mm256_add_pd(Component<other>(westFirst, eastFirst), Component<other>(eastFirst, eastSecond));
        r = _mm256_add_pd(r, ComponentOfFour<other>(q - s));
        r = _mm256_add_pd(r, ComponentOfFour<other>(q + s));
        r = _mm256_add_pd(r, _mm256_mul_pd(ComponentOfFour<0>(c), Component<other>(nodeFirst, nodeSecond)));
        westFirst = eastSecond;
        const __m256d updated =
            _mm256_sub_pd(_mm256_mul_pd(r, ComponentOfFour<1>(c)), Component<Phase>(nodeFirst, nodeSecond));
        // Lanes 0..3 are the nodes 0, 2, 1, 3 of the group.
        const __m128d low = _mm256_castpd256_pd128(updated);
        const __m128d high = _mm256_extractf128_pd(updated, 1);
        _mm_storel_pd(q + Phase, low);
        _mm_storeh_pd(q + 4 + Phase, low);
        _mm_storel_pd(q + 2 + Phase, high);
        _mm_storeh_pd(q + 6 + Phase, high);
    }
    return i;
}
#endif

// p and a at the first node of a run of m nodes of one row, s doubles
// between rows.
template <int Phase>
void ScalarSweepKernel(double *p, const double *a, int m, int64_t s)
{
    int i = 0;
#if defined(__x86_64__)
    if (HasAvx())
        i = ScalarFoursAvx<Phase>(p, a, m, s);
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
