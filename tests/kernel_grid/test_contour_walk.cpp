// A contour's digital edge and a ring sector's arcs walk only their part on
// the grid: the nodes a metal contour or a wall band keeps, and their order,
// are those of the whole walk with the points beyond the grid's half-step
// margin dropped, whatever the edge's length or the arc's radius.
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel.h"
#include "umxqzhnodediel_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

// The grid 0...50 x 0...30 mm at DELTA 1 mm, lengths in metres.
constexpr double kStep = 0.001;

CUmxQZH_IndanParam gridParam()
{
    CUmxQZH_IndanParam param;
    param.SetStepValues(kStep, 1e9, 0, 1e-9, 0, 0.05, 0, 0.03);
    CUmxLibError status;
    param.Check(status);
    EXPECT_FALSE(status.IsError()) << status.GetError();
    return param;
}

int64_t ceilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

// The whole walk, point by point, as the set-up walked every edge before.
std::vector<std::pair<double, double>> wholePoints(int64_t c0, int64_t r0, int64_t c1, int64_t r1)
{
    const int64_t a = std::llabs(c1 - c0);
    const int64_t b = std::llabs(r1 - r0);
    const int64_t hx = c1 > c0 ? 1 : -1;
    const int64_t hy = r1 > r0 ? 1 : -1;
    std::vector<std::pair<double, double>> points;
    const auto emit = [&](int64_t j, int64_t m) {
        points.emplace_back(static_cast<double>(c0) * kStep + static_cast<double>(j * hx) * kStep,
                            static_cast<double>(r0) * kStep + static_cast<double>(m * hy) * kStep);
    };
    if (b == 0) {
        for (int64_t j = 0; j < a; ++j)
            emit(j, 0);
    } else if (a == 0) {
        for (int64_t m = 0; m < b; ++m)
            emit(0, m);
    } else if (b < a) {
        for (int64_t m = 0; m < b; ++m) {
            for (int64_t j = ceilDiv(a * m, b); j <= ceilDiv(a * (m + 1), b); ++j)
                emit(j, m);
        }
    } else {
        for (int64_t c = 0; c < a; ++c) {
            for (int64_t m = ceilDiv(b * c, a); m <= ceilDiv(b * (c + 1), a); ++m)
                emit(c, m);
        }
    }
    return points;
}

class ContourProbe : public CUmxQZHNodeDiel
{
public:
    std::vector<int64_t> Walk(const CUmxQZH_IndanParam &param, int64_t c0, int64_t r0, int64_t c1, int64_t r1)
    {
        m_Nodes.clear();
        AppendDigitalEdge(param, static_cast<double>(c0) * kStep, static_cast<double>(r0) * kStep, c0, r0, c1, r1,
                          CUmxQZH_BlockList::TYPE_METAL);
        DropOutsideNodes();
        return Indices();
    }

    // A wall band's squares along the edge, repeats and points beyond the
    // grid dropped; `whole` walks every point of the edge.
    std::vector<int64_t> Band(const CUmxQZH_IndanParam &param, int64_t c0, int64_t r0, int64_t c1, int64_t r1,
                              bool whole)
    {
        m_Nodes.clear();
        if (whole) {
            for (const auto &[x, y] : wholePoints(c0, r0, c1, r1))
                AppendBandSquare(param, x, y, 0.5);
        } else {
            AppendBandEdge(param, static_cast<double>(c0) * kStep, static_cast<double>(r0) * kStep, c0, r0, c1, r1,
                           0.5);
        }
        m_nNumNode = static_cast<int64_t>(m_Nodes.size());
        DeleteDublicatedData();
        DropOutsideNodes();
        return Indices();
    }

private:
    std::vector<int64_t> Indices() const
    {
        std::vector<int64_t> nodes;
        for (int64_t i = 0; i < GetNumNode(); ++i)
            nodes.push_back(GetNodes()[i].nIndex);
        return nodes;
    }
};

// The metal contour's nodes of the whole walk.
std::vector<int64_t> wholeWalk(const CUmxQZH_IndanParam &param, int64_t c0, int64_t r0, int64_t c1, int64_t r1)
{
    std::vector<int64_t> nodes;
    for (const auto &[x, y] : wholePoints(c0, r0, c1, r1)) {
        const int64_t node = CUmxQZHNodeDiel::ContourPointNode(param, x, y);
        if (node != -1)
            nodes.push_back(node);
    }
    return nodes;
}

struct Edge
{
    int64_t c0, r0, c1, r1;
};

// Inside, across one or two sides, past a corner, along a side, wholly
// outside, a point, and steep and flat ones in every direction.
const Edge kEdges[] = {
    {3, 3, 40, 20},     {40, 20, 3, 3},       {-30, 10, 80, 12},   {80, 12, -30, 10},  {10, -40, 12, 70},
    {12, 70, 10, -40},  {-20, -20, 70, 50},   {70, -20, -20, 50},  {0, 0, 50, 0},      {50, 30, 50, 0},
    {-5, 0, -5, 30},    {60, 5, 90, 25},      {10, 10, 10, 10},    {-1, -1, 51, 31},   {25, 15, 2000, 16},
    {25, 15, 26, -3000}, {-4000, 31, 4000, 30}, {51, -1, -1, 31},   {0, 31, 50, 31},    {0, -1, 50, -1},
};

TEST(ContourWalk, KeepsTheNodesOfTheWholeWalkInTheirOrder)
{
    const CUmxQZH_IndanParam param = gridParam();
    ContourProbe probe;
    for (const Edge &e : kEdges) {
        SCOPED_TRACE(testing::Message() << e.c0 << "," << e.r0 << " -> " << e.c1 << "," << e.r1);
        EXPECT_EQ(probe.Walk(param, e.c0, e.r0, e.c1, e.r1), wholeWalk(param, e.c0, e.r0, e.c1, e.r1));
        EXPECT_EQ(probe.Band(param, e.c0, e.r0, e.c1, e.r1, false), probe.Band(param, e.c0, e.r0, e.c1, e.r1, true));
    }
}

TEST(ContourWalk, RandomEdgesKeepTheNodesOfTheWholeWalk)
{
    const CUmxQZH_IndanParam param = gridParam();
    ContourProbe probe;
    for (const unsigned seed : {11u, 12u, 13u}) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> scale(0, 3);
        for (int i = 0; i < 400; ++i) {
            const int reach[] = {10, 60, 400, 3000};
            std::uniform_int_distribution<int> coordinate(-reach[scale(rng)], reach[scale(rng)] + 50);
            const Edge e{coordinate(rng), coordinate(rng), coordinate(rng), coordinate(rng)};
            SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << e.c0 << "," << e.r0 << " -> " << e.c1
                                            << "," << e.r1);
            ASSERT_EQ(probe.Walk(param, e.c0, e.r0, e.c1, e.r1), wholeWalk(param, e.c0, e.r0, e.c1, e.r1));
            ASSERT_EQ(probe.Band(param, e.c0, e.r0, e.c1, e.r1, false),
                      probe.Band(param, e.c0, e.r0, e.c1, e.r1, true));
        }
    }
}

// An edge two thousand million steps long, of which a few dozen points lie
// on the grid: the walk keeps those, as a short edge on the same line does.
TEST(ContourWalk, AnEdgeFarBeyondTheGridKeepsOnlyItsPointsOnTheGrid)
{
    const CUmxQZH_IndanParam param = gridParam();
    ContourProbe probe;
    EXPECT_EQ(probe.Walk(param, 10, 5, 2000000000, 5), wholeWalk(param, 10, 5, 60, 5));
    EXPECT_EQ(probe.Walk(param, -2000000000, 7, 10, 7), probe.Walk(param, -20, 7, 10, 7));
    const std::vector<int64_t> steep = probe.Walk(param, 10, 5, 11, 2000000000);
    EXPECT_LE(steep.size(), 30u);
    EXPECT_FALSE(steep.empty());
    EXPECT_EQ(probe.Band(param, 10, 5, 2000000000, 5, false), probe.Band(param, 10, 5, 60, 5, true));
}

// An arc of `count` points from fiMin, the last one angular step beyond
// fiMin + sweep, as a metal contour walks it: two points both at fiMin.
struct Arc
{
    double cx, cy, radius, fiMin, sweep;
    int64_t count;
    double angle(int64_t i) const
    {
        return count > 2 ? fiMin + static_cast<double>(i) * (sweep / static_cast<double>(count - 2)) : fiMin;
    }
};

using Points = std::vector<std::pair<double, double>>;

Points arcOnGrid(const CUmxQZH_IndanParam &param, const Arc &arc)
{
    Points points;
    umxsetup::ArcOnGrid(param, arc.cx, arc.cy, arc.radius, arc.count, [&arc](int64_t i) { return arc.angle(i); },
                        [&points](double x, double y) { points.emplace_back(x, y); });
    return points;
}

// The points from..to-1 of the whole arc, as the set-up walked it before,
// those beyond the grid's half-step margin left out.
Points wholeArc(const CUmxQZH_IndanParam &param, const Arc &arc, int64_t from, int64_t to)
{
    Points points;
    for (int64_t i = from; i < to; ++i) {
        const double x = arc.cx + arc.radius * std::cos(arc.angle(i));
        const double y = arc.cy + arc.radius * std::sin(arc.angle(i));
        if (CUmxQZHNodeDiel::ContourPointNode(param, x, y) != -1)
            points.emplace_back(x, y);
    }
    return points;
}

// Inside, across one side or a corner, around the whole grid, wholly
// outside, a pie's centre, sweeps of a hair and of more than a turn.
TEST(ArcWalk, KeepsThePointsOfTheWholeArcInTheirOrder)
{
    const CUmxQZH_IndanParam param = gridParam();
    const Arc arcs[] = {
        {0.025, 0.015, 0.01, 0, 6.283, 130},      {0.025, -0.01, 0.02, 0.3, 2.5, 120},
        {0.05, 0.03, 0.015, 0, 6.283, 200},       {0.025, 0.015, 0.04, 0, 6.283, 520},
        {0.2, 0.2, 0.01, 0, 6.283, 130},          {0.01, 0.01, 0, 1, 2, 2},
        {0.025, 0.015, 0.03, 1.5, 0.001, 64},     {-0.03, 0.015, 0.0555, 0, 12.566, 2800},
        {0.025, 0.0305, 0.0005, 3.1, 3.5, 100},   {0.025, 0.015, 0.02, 6.283, -6.283, 260},
    };
    for (const Arc &arc : arcs) {
        SCOPED_TRACE(testing::Message() << "arc of " << arc.radius << " m around " << arc.cx << ", " << arc.cy);
        EXPECT_EQ(arcOnGrid(param, arc), wholeArc(param, arc, 0, arc.count));
    }
}

TEST(ArcWalk, RandomArcsKeepThePointsOfTheWholeArc)
{
    const CUmxQZH_IndanParam param = gridParam();
    for (const unsigned seed : {21u, 22u, 23u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < 300; ++i) {
            const double reach[] = {0.01, 0.05, 0.3, 2};
            const double radius = reach[rng() % 4] * unit(rng);
            const Arc arc{-0.05 + 0.15 * unit(rng), -0.05 + 0.13 * unit(rng), radius, 6.283 * unit(rng),
                          6.283 * unit(rng), 2 * static_cast<int64_t>(radius * 6.283 / kStep + 1) + 2};
            SCOPED_TRACE(testing::Message() << "seed " << seed << ": radius " << arc.radius << " around " << arc.cx
                                            << ", " << arc.cy << " from " << arc.fiMin << " over " << arc.sweep);
            ASSERT_EQ(arcOnGrid(param, arc), wholeArc(param, arc, 0, arc.count));
        }
    }
}

// Arcs of 2e9 mm: ten thousand million points, of which the few dozen
// by the start and the end of the turn cross the grid. The walk keeps
// exactly those, without walking the rest.
TEST(ArcWalk, AnArcFarLargerThanTheGridKeepsOnlyItsPointsOnTheGrid)
{
    const CUmxQZH_IndanParam param = gridParam();
    for (const double radius : {2e5, 2e6}) {
        SCOPED_TRACE(radius);
        const Arc arc{0.02 - radius, 0.015, radius, 0, 6.283, 2 * static_cast<int64_t>(radius * 6.283 / kStep + 1)};
        const Points kept = arcOnGrid(param, arc);
        constexpr int64_t kEnds = 200000;
        Points ends = wholeArc(param, arc, 0, kEnds);
        const Points last = wholeArc(param, arc, arc.count - kEnds, arc.count);
        ends.insert(ends.end(), last.begin(), last.end());
        EXPECT_EQ(kept, ends);
        EXPECT_GE(kept.size(), 30u);
        EXPECT_LE(kept.size(), 200u);
    }
}

} // namespace
