// The Check's count of a port's distinct nodes against the kernel's own
// placement walked node by node: the grid the kernel's reader fits, the
// port's line from the kernel's set-up, each point's node from the reader's
// NodeAt and the repeats dropped as the set-up drops them; a line of
// millions of points as well, and each line also searched only for its
// first repeat, as the longest lines are. Tables of grids,
// steps and apertures with ends on, off and half-way between grid lines,
// then seeded random ones.
#include "extremetasks.h"
#include "issues.h"
#include "kernelgrid.h"
#include "language.h"
#include "projectvalidator.h"
#include "tplnumbers.h"
#include "tplport.h"
#include "tplproject.h"
#include "umxliberror.h"
#include "umxportgrid.h"
#include "umxqzh_indanparam.h"
#include "umxsetupstop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

namespace {

struct Line
{
    bool leftOrRight = true; // along Y; else a top or bottom port along X
    double minimum = 0;      // of the side the aperture lies along, mm
    double maximum = 0;
    double delta = 1;
    double from = 0;
    double to = 0;
};

tpl::Project projectOf(const Line &l)
{
    tpl::Project p;
    p.delta = l.delta;
    p.frequencies = {0.001};
    double &low = l.leftOrRight ? p.yMin : p.xMin;
    double &high = l.leftOrRight ? p.yMax : p.xMax;
    low = l.minimum;
    high = l.maximum;
    double &otherLow = l.leftOrRight ? p.xMin : p.yMin;
    double &otherHigh = l.leftOrRight ? p.xMax : p.yMax;
    otherLow = 0;
    otherHigh = 40 * l.delta;
    return p;
}

tpl::Port portOf(const Line &l)
{
    tpl::Port port;
    port.id = 1;
    port.name = QStringLiteral("p");
    port.side = l.leftOrRight ? 0 : 3;
    port.apertureFrom = l.from;
    port.apertureTo = l.to;
    return port;
}

struct Walked
{
    int64_t nodes = 0;
    int64_t distinct = 0;
};

// The kernel's way, point by point.
Walked walk(const tpl::Project &p, const tpl::Port &port)
{
    CUmxQZH_IndanParam param;
    param.SetStepValues(tpl::kernelLength(p.delta), 1e6, 0, 1e-9, tpl::kernelLength(p.xMin), tpl::kernelLength(p.xMax),
                        tpl::kernelLength(p.yMin), tpl::kernelLength(p.yMax));
    CUmxLibError status;
    param.Check(status);
    EXPECT_FALSE(status.IsError()) << status.GetError();
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const bool vertical = tpl::isLeftOrRight(port.side);
    const double link =
        tpl::kernelLength(port.planePosition(p.xMin, p.xMax, p.yMin, p.yMax));
    const umxport::PortLine line = umxport::PortLineOnGrid(
        vertical ? yMin : xMin, vertical ? yMax : xMax, tpl::kernelLength(0.0), tpl::kernelLength(port.apertureFrom),
        tpl::kernelLength(port.apertureTo), param.GetDelta());
    Walked w;
    w.nodes = umxport::PortNodeCount(line);
    // The set-up keeps the first of each node; along the line the nodes
    // never go back, so a node seen is the one just before.
    long previous = -1;
    for (int64_t i = 0; i < w.nodes; ++i) {
        const double along = line.low + static_cast<double>(i) * param.GetDelta();
        const long node = vertical ? param.NodeAt(link, along) : param.NodeAt(along, link);
        EXPECT_GE(node, previous) << "point " << i;
        w.distinct += node != previous ? 1 : 0;
        previous = node;
    }
    return w;
}

std::string describe(const Line &l)
{
    std::ostringstream text;
    text.precision(17);
    text << (l.leftOrRight ? "along Y " : "along X ") << l.minimum << "..." << l.maximum << " DELTA " << l.delta
         << ", aperture " << l.from << "..." << l.to;
    return text.str();
}

// Returns whether the line merged nodes.
bool expectSameAsTheKernel(const Line &l)
{
    SCOPED_TRACE(describe(l));
    const tpl::Project p = projectOf(l);
    const tpl::Port port = portOf(l);
    const Walked kernel = walk(p, port);
    EXPECT_EQ(tpl::kernelPortPlacement(p, port).nodes, kernel.nodes);
    EXPECT_EQ(tpl::kernelPortDistinctNodes(p, port).distinct, kernel.distinct);
    // Searched only up to its first repeat, as a line of billions of points
    // is: a repeat is found exactly where the kernel has one.
    const tpl::KernelPortNodes searched = tpl::kernelPortDistinctNodes(p, port, 0);
    EXPECT_EQ(searched.distinct < kernel.nodes, kernel.distinct < kernel.nodes);
    if (searched.counted) {
        EXPECT_EQ(searched.distinct, kernel.distinct);
    }
    return kernel.distinct < kernel.nodes;
}

TEST(PortNodes, CountedAsTheKernelPlacesThem)
{
    const Line lines[] = {
        {true, 0, 80, 1, 14, 16},           // two steps on grid lines
        {true, 0, 80, 1, 14.5, 15.5},       // one step, half-way ends
        {true, 0, 80, 1, 2.5, 20.5},        // half-way ends, one merge
        {true, 0, 30, 1, 2.5, 27.5},        // merges inside the line
        {false, 0, 30, 1, 2.5, 27.5},       // the same along X: columns
        {true, 0, 80, 1, 2.6, 20.4},        // just off half-way
        {true, 0, 1000, 0.1, 2.55, 997.45}, // hundreds of merges
        {false, 0, 1000, 0.1, 2.55, 997.45},
        {true, 3.3, 1000, 0.1, 7.35, 997.45},  // the grid from an odd minimum
        {true, -20, 61, 2, -19, 61},          // a step that does not divide the side
        {true, 0, 26.289, 0.5715, 1.7145, 24.5745},
        {false, 0, 26.289, 0.5715, 1.7145, 24.5745},
        {true, 0, 100, 0.001, 2.5005, 97.4995}, // a hundred thousand nodes, half-way
        {true, 0, 100, 0.001, 0, 100},          // the whole side
        {false, -50, 50, 0.001, -50, 50},
        {true, 0, 0.03, 1e-5, 0.000025, 0.029975},
        {true, 0, 3e-28, 1e-30, 2.5e-30, 2.975e-28}, // far below any usual scale
        {true, 1e5, 1e5 + 80, 1, 1e5 + 2.5, 1e5 + 20.5}, // far from the origin
        {true, 0, 80, 1, 40, 40.5},                     // less than a step
        {true, 0, 80, 1, 79, 90},                       // beyond the upper edge
        {true, 0, 20000, 0.001, 2.5005, 19997.4995},    // twenty million nodes, half-way
    };
    int merging = 0;
    for (const Line &l : lines)
        merging += expectSameAsTheKernel(l) ? 1 : 0;
    // The table reaches the lines that lose nodes.
    EXPECT_GE(merging, 5);
}

// Grids of many sizes and steps, apertures with ends on grid lines, half-way
// between them and anywhere, up to a hundred thousand nodes.
TEST(PortNodes, SeededRandomLinesMatchTheKernel)
{
    const double steps[] = {1e-5, 0.001, 0.01, 0.1, 0.25, 0.5715, 1, 1.1, 3};
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        int merging = 0;
        for (int walkNumber = 0; walkNumber < 300; ++walkNumber) {
            Line l;
            l.leftOrRight = unit(random) < 0.5;
            l.delta = steps[static_cast<int>(unit(random) * std::size(steps)) % std::size(steps)];
            const double sideSteps = std::floor(20 + unit(random) * 100000);
            l.minimum = std::round((unit(random) * 200 - 100) * 4) / 4 * l.delta;
            l.maximum = l.minimum + sideSteps * l.delta + (unit(random) < 0.3 ? unit(random) * l.delta : 0);
            const auto end = [&]() {
                const double at = l.minimum + std::floor(unit(random) * (sideSteps + 4) - 2) * l.delta;
                const double kind = unit(random);
                if (kind < 0.4)
                    return at + 0.5 * l.delta;
                if (kind < 0.7)
                    return at;
                return at + unit(random) * l.delta;
            };
            l.from = end();
            l.to = end();
            if (l.to < l.from)
                std::swap(l.from, l.to);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " walk " << walkNumber);
            merging += expectSameAsTheKernel(l) ? 1 : 0;
            if (HasFailure())
                return;
        }
        EXPECT_GT(merging, 10) << "seed " << seed;
    }
}

// Long lines with half-way ends far from the origin, searched only up to
// their first repeat, against the same lines counted point by point: the
// search finds a repeat exactly where the count has one.
TEST(PortNodes, SeededLongHalfWayLinesLoseANodeExactlyWhenTheirWholeCountSaysSo)
{
    const double steps[] = {1e-5, 0.001, 0.01, 0.5715};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    int merging = 0;
    for (int lineNumber = 0; lineNumber < 24; ++lineNumber) {
        Line l;
        l.leftOrRight = lineNumber % 2 == 0;
        l.delta = steps[lineNumber % std::size(steps)];
        const double sideSteps = std::floor(1e6 + unit(random) * 4e6);
        l.minimum = std::round((unit(random) * 2 - 1) * 1e6 / l.delta) * l.delta;
        l.maximum = l.minimum + sideSteps * l.delta;
        l.from = l.minimum + (std::floor(unit(random) * 1000) + 2.5) * l.delta;
        l.to = l.maximum - (std::floor(unit(random) * 1000) + 2.5) * l.delta;
        SCOPED_TRACE(describe(l));
        const tpl::Project p = projectOf(l);
        const tpl::Port port = portOf(l);
        const tpl::KernelPortNodes whole = tpl::kernelPortDistinctNodes(p, port, INT64_MAX);
        const tpl::KernelPortNodes searched = tpl::kernelPortDistinctNodes(p, port, 0);
        ASSERT_TRUE(whole.counted);
        EXPECT_EQ(searched.points, whole.points);
        EXPECT_EQ(searched.distinct < searched.points, whole.distinct < whole.points);
        if (searched.counted) {
            EXPECT_EQ(searched.distinct, whole.distinct);
        }
        merging += whole.distinct < whole.points ? 1 : 0;
    }
    // The set reaches lines that lose nodes and lines that keep them all.
    EXPECT_GT(merging, 3);
    EXPECT_LT(merging, 24);
}

// Ten lines of two billion points each on a grid a 64-bit kernel holds,
// nine with an end half-way between grid lines: each of those ports is
// warned of, as keeping fewer nodes than its points, without the lines
// being counted; the first, its ends held two steps inside the grid's,
// keeps every node.
TEST(PortNodes, TenHalfWayLinesOfTwoBillionPointsAreEachWarnedOf)
{
    const bool english = isEnglish();
    setEnglish(true);
    const tpl::Project p = extremetasks::thinHalfWayGuide(10);
    ASSERT_TRUE(tpl::kernelStepGrid(p).placesBlocks());
    const tpl::Issues issues = tpl::checkProject(p);
    setEnglish(english);
    EXPECT_TRUE(issues.errors.isEmpty()) << issues.errors.join(QLatin1Char('\n')).toStdString();
    for (const tpl::Port &port : p.ports) {
        const tpl::KernelPortNodes left = tpl::kernelPortDistinctNodes(p, port);
        EXPECT_GT(left.points, 1999999000) << port.name.toStdString();
        EXPECT_EQ(left.counted, port.id == 1) << port.name.toStdString();
        if (left.counted)
            continue;
        const QString said = QStringLiteral("the aperture of port '%1' (%2...%3 mm) ends half-way between grid lines: "
                                            "the kernel rounds some of its points two onto one node and keeps fewer "
                                            "than %4 nodes,")
                                 .arg(port.name, tpl::formatReal(port.apertureFrom), tpl::formatReal(port.apertureTo))
                                 .arg(left.points);
        EXPECT_EQ(issues.warnings.filter(said).size(), 1) << said.toStdString();
    }
    EXPECT_EQ(issues.warnings.filter(QLatin1String("keeps fewer than")).size(), 9);
    EXPECT_EQ(issues.warnings.filter(QLatin1String("port 'p1'")).size(), 1) << "only that it is shrunk";
}

// A count stopped half-way (a newer edit makes the Check's answer useless)
// is never remembered for the line: the next Check counts it whole.
TEST(PortNodes, AStoppedCountIsNeverRememberedForTheNextCheck)
{
    const Line l{true, 0, 20000, 0.001, 2.5015, 19997.4985}; // twenty million nodes, half-way
    const tpl::Project p = projectOf(l);
    const tpl::Port port = portOf(l);
    const Walked kernel = walk(p, port);
    ASSERT_LT(kernel.distinct, kernel.nodes);
    {
        const std::atomic<bool> stop{true};
        const umxsetup::CStopScope named(&stop);
        tpl::kernelPortDistinctNodes(p, port);
    }
    EXPECT_EQ(tpl::kernelPortDistinctNodes(p, port).distinct, kernel.distinct);
}

} // namespace

namespace {

// Ends beyond the grid's index range, not a number or infinite: the
// set-up stops before it counts, and the count makes no arithmetic on them.
TEST(PortNodes, EndsBeyondTheIndexRangeCountNoNode)
{
    const double far[] = {std::nan(""), INFINITY, -INFINITY, 3.4e38, -3.4e38, 2147483647.0, 9.3e18};
    for (const double end : far) {
        for (const bool first : {true, false}) {
            SCOPED_TRACE(testing::Message() << end << (first ? " first" : " last"));
            umxport::PortLine line;
            line.first = first ? end : 10.5;
            line.last = first ? 10.5 : end;
            EXPECT_EQ(umxport::PortNodeCount(line), 0);
        }
    }
    umxport::PortLine inside;
    inside.first = 2.5;
    inside.last = 2147483646.9;
    EXPECT_EQ(umxport::PortNodeCount(inside), 2147483645);
}

// The step's verdict: a maximum written longer than the kernel's evaluator
// reads leaves the step unread, a grid the set-up refuses or whose node
// arrays exceed the memory left places no block; each check reads that.
TEST(PortNodes, TheStepVerdictPlacesBlocksOnlyOnAGridTheKernelTakesAndHolds)
{
    const struct
    {
        const char *what;
        double yMax;
        double delta;
        bool read;
        bool places;
    } rows[] = {
        {"a small guide", 30, 1, true, true},
        {"Y_MAX 3.4e38 mm, written longer than the kernel reads", 3.4e38, 1, false, false},
        {"Y_MAX 1e-300 mm, written longer than the kernel reads", 1e-300, 1, false, false},
        {"Y_MAX 1e30 mm, more than 2^31 steps", 1e30, 1, true, false},
        {"two billion rows at 0.001 mm, far beyond any memory", 2e6, 0.001, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        tpl::Project p;
        p.delta = row.delta;
        p.frequencies = {0.001};
        p.runTime = 0.01;
        p.xMax = 40;
        p.yMax = row.yMax;
        const tpl::KernelStepGrid step = tpl::kernelStepGrid(p);
        EXPECT_EQ(step.read, row.read);
        EXPECT_EQ(step.placesBlocks(), row.places);
    }
}

// The node arrays as the set-up sizes them, and its refusal text.
TEST(PortNodes, TheNodeArraysAreSizedAndRefusedAsTheSetUpDoes)
{
    umxsetup::sStepGrid grid;
    grid.nX = 40002;
    grid.nY = 2000000002;
    const double x = umxsetup::NodeArrayBytes(grid, umxsetup::kValuesPerNodeX);
    EXPECT_DOUBLE_EQ(x, 2.0 * (6.0 * 40002 * 2000000002.0 + 32) * 8);
    EXPECT_DOUBLE_EQ(umxsetup::NodeArrayBytes(grid, umxsetup::kValuesPerNodeH), 2.0 * (2.0 * 40002 * 2000000002.0 + 32) * 8);
    EXPECT_EQ(umxsetup::MemoryRefusalText(x, 1LL << 34), "Not enough memory: the grid needs 7152915.0 GB, 16.0 GB available");
    EXPECT_EQ(umxsetup::MemoryRefusalText(1024, 1024), "");
    EXPECT_EQ(umxsetup::MemoryRefusalText(x, -1), "");
}

} // namespace
