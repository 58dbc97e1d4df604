/*
 * Cuts triangle meshes with axis-aligned planes and checks the loops that come out. sliceMesh
 * turns each crossed triangle into a segment between two mesh edges, names each end by its edge
 * key, and chainSegments joins segments that share a key. simplifySection then removes points the
 * outline does not need. Loops may start anywhere and run either way, so the tests compare
 * absolute areas, limits or sorted points unless the order itself is under test.
 */
#include "meshsection.h"
#include "sectionmeshes.h"
#include "sectionsimplify.h"
#include "shapegeometry.h"
#include "tplshape.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>

using namespace import3d;
using tpl::SlicePlane;

namespace {

// Lets Shape compute the limits, so the expected and the measured boxes are of the same type.
tpl::Box bounds(const QList<QPointF> &points)
{
    tpl::Shape outline;
    outline.kind = 2;
    outline.vertices = points;
    return outline.box();
}

// Box 10 x 20 x 10 from the origin.
Mesh box()
{
    Mesh m;
    addPrism(m, rectangle(0, 0, 10, 20), 0, 10, "box");
    return m;
}

// Segments a loop covers: its point-to-point steps, the closing one included.
int segmentsIn(const SectionLoop &loop)
{
    // A closed loop does not repeat its first point: 4 points make 4 segments when closed and 3
    // when open.
    return int(loop.points.size()) - (loop.closed ? 0 : 1);
}

} // namespace

TEST(SlicePlane, NamesAxesAndMetaType)
{
    struct Row {
        SlicePlane plane;
        const char *name;
        // Axis numbers, 0 for x, 1 for y and 2 for z: u and v span the section, n is the axis the
        // offset is measured along.
        int u, v, n;
        const char *normal;
    };
    const Row rows[] = {
        {SlicePlane::XY, "XY", 0, 1, 2, "Z"},
        {SlicePlane::YZ, "YZ", 1, 2, 0, "X"},
        {SlicePlane::XZ, "XZ", 0, 2, 1, "Y"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(planeName(r.plane), QString(r.name));
        const PlaneAxes a = planeAxes(r.plane);
        EXPECT_EQ(a.u, r.u);
        EXPECT_EQ(a.v, r.v);
        EXPECT_EQ(a.n, r.n);
        EXPECT_EQ(normalAxisName(r.plane), QString(r.normal));
        EXPECT_EQ(QVariant::fromValue(r.plane).value<SlicePlane>(), r.plane);
    }
    // A value outside the enumeration gets an empty name and the axes of XY, so callers always
    // receive usable indices.
    const SlicePlane outside = static_cast<SlicePlane>(7);
    EXPECT_TRUE(planeName(outside).isEmpty());
    EXPECT_EQ(planeAxes(outside).n, 2);
    EXPECT_EQ(planeAxes(outside).u, 0);
}

TEST(EdgeKey, SameKeyFromEitherEndWithSmallerIndexHigh)
{
    // Neighbouring triangles walk their common edge in opposite directions; without one key for
    // both, their segments would never join.
    EXPECT_EQ(edgeKey(5, 3), edgeKey(3, 5));
    EXPECT_EQ(edgeKey(3, 5), (EdgeKey(3) << 32) | 5u);
    // The largest 32-bit index fills the low half without disturbing the 1 in the high half.
    EXPECT_EQ(edgeKey(0x7fffffff, 1), (EdgeKey(1) << 32) | 0x7fffffffu);
}

// Box 10 x 20 x 10: which cuts give a loop, and where its four corners lie
// in the plane's own coordinates after simplification at a fine grid step.
TEST(SliceMesh, BoxSectionTable)
{
    struct Row {
        const char *name;
        SlicePlane plane;
        double offset;
        bool cut;
        double area;
        tpl::Box box;
    };
    // A vertex lying in the plane counts with the positive side. At z = 0 no vertex of the box is
    // negative, so nothing is cut; at z = 10 the bottom is negative and the top is not, so the
    // walls give the outline. This way a face shared by two stacked solids is not reported for
    // both.
    const Row rows[] = {
        {"XY mid-height", SlicePlane::XY, 5, true, 200, {0, 10, 0, 20}},
        {"XY bottom face, all distances >= 0", SlicePlane::XY, 0, false, 0, {}},
        {"XY top face gives its outline", SlicePlane::XY, 10, true, 200, {0, 10, 0, 20}},
        {"XY above", SlicePlane::XY, 10.5, false, 0, {}},
        {"XY below", SlicePlane::XY, -1, false, 0, {}},
        {"YZ maps (y, z)", SlicePlane::YZ, 5, true, 200, {0, 20, 0, 10}},
        {"YZ highest x face", SlicePlane::YZ, 10, true, 200, {0, 20, 0, 10}},
        {"YZ lowest x face", SlicePlane::YZ, 0, false, 0, {}},
        {"XZ maps (x, z)", SlicePlane::XZ, 12.5, true, 100, {0, 10, 0, 10}},
    };
    const Mesh mesh = box();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Not const, because simplification below works in place.
        MeshSection s = sliceMesh(mesh, r.plane, r.offset);
        EXPECT_EQ(s.openLoops, 0);
        if (!r.cut) {
            EXPECT_TRUE(s.bodies.isEmpty());
            continue;
        }
        ASSERT_EQ(s.bodies.size(), 1);
        EXPECT_EQ(s.bodies[0].body, 0);
        ASSERT_EQ(s.bodies[0].loops.size(), 1);
        EXPECT_TRUE(s.bodies[0].loops[0].closed);
        // The walls consist of two triangles each, so the raw loop also has points where the plane
        // crosses their diagonals. Simplification removes these and leaves the four corners.
        simplifySection(s, simplifyTolerance(0.01));
        const SectionLoop &loop = s.bodies[0].loops[0];
        EXPECT_TRUE(loop.closed);
        ASSERT_EQ(loop.points.size(), 4);
        // Absolute, since the direction of the walk is not fixed.
        EXPECT_DOUBLE_EQ(std::abs(tpl::polygonSignedArea(loop.points)), r.area);
        const tpl::Box b = bounds(loop.points);
        EXPECT_EQ(b.xFrom, r.box.xFrom);
        EXPECT_EQ(b.xTo, r.box.xTo);
        EXPECT_EQ(b.yFrom, r.box.yFrom);
        EXPECT_EQ(b.yTo, r.box.yTo);
    }
}

TEST(SliceMesh, TopFaceOutlineCarriesRepeatedCornerPointsThatSimplificationRemoves)
{
    const MeshSection s = sliceMesh(box(), SlicePlane::XY, 10);
    ASSERT_EQ(s.bodies.size(), 1);
    const QList<QPointF> &raw = s.bodies[0].loops[0].points;
    // Several wall edges can end in the same top corner. Each has a key of its own, so the corner
    // occurs more than once at the same position.
    EXPECT_GT(raw.size(), 4);
    // Zero tolerance is enough, because exact repeats and points on a straight line deviate by
    // nothing.
    EXPECT_EQ(simplifyContour(raw, true, 0.0).size(), 4);
}

TEST(SliceMesh, TriangleInThePlaneAddsNothingAndAnEdgeInThePlaneOccursOnce)
{
    Mesh flat;
    flat.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    addBody(flat, {{0, 1, 2}});
    // All three distances are zero and so on the same side: no edge is crossed.
    EXPECT_TRUE(sliceMesh(flat, SlicePlane::XY, 0).bodies.isEmpty());

    // Two triangles hinged on the edge (0,0)-(1,0) in z = 0, one below, one above.
    Mesh hinge;
    hinge.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, -1}, {0, -1, 1}};
    // The first triangle has its third corner below the plane and gives the segment from (0,0) to
    // (1,0). The second has no negative corner and gives nothing, so the shared edge is not
    // doubled.
    addBody(hinge, {{0, 1, 2}, {1, 0, 3}});
    const MeshSection s = sliceMesh(hinge, SlicePlane::XY, 0);
    ASSERT_EQ(s.bodies.size(), 1);
    ASSERT_EQ(s.bodies[0].loops.size(), 1);
    const SectionLoop &loop = s.bodies[0].loops[0];
    EXPECT_FALSE(loop.closed);
    EXPECT_EQ(s.openLoops, 1);
    ASSERT_EQ(loop.points.size(), 2);
    EXPECT_EQ(bounds(loop.points).xFrom, 0.0);
    EXPECT_EQ(bounds(loop.points).xTo, 1.0);
}

TEST(SliceMesh, ApexTouchingThePlaneGivesAZeroSizeLoopThatSimplifiesToOnePoint)
{
    Mesh pyramid;
    pyramid.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 1}};
    // Only the apex is not below the plane z = 1, so each of the four sides gives a segment
    // between two sloping edges. The four edge keys differ although all the points are (5, 5), so
    // joining by key closes the loop where joining by position would not know the order.
    addBody(pyramid, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {0, 2, 1}, {0, 3, 2}});
    MeshSection s = sliceMesh(pyramid, SlicePlane::XY, 1);
    ASSERT_EQ(s.bodies.size(), 1);
    ASSERT_EQ(s.bodies[0].loops.size(), 1);
    const SectionLoop &loop = s.bodies[0].loops[0];
    EXPECT_TRUE(loop.closed);
    ASSERT_EQ(loop.points.size(), 4);
    for (const QPointF &p : loop.points)
        EXPECT_EQ(p, QPointF(5, 5));
    simplifySection(s, 0.5);
    EXPECT_EQ(s.bodies[0].loops[0].points.size(), 1);
}

TEST(SliceMesh, OpenSheetGivesOneOpenLoopWalkedEndToEnd)
{
    // A wall y = 0, x 0..10, z 0..10, in two quads.
    Mesh sheet;
    sheet.vertices = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {0, 0, 10}, {5, 0, 10}, {10, 0, 10}};
    // The cut at z = 5 meets three upright edges and two diagonals, giving points at x = 0, 2.5,
    // 5, 7.5 and 10.
    addBody(sheet, {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}}, "sheet");
    MeshSection s = sliceMesh(sheet, SlicePlane::XY, 5);
    ASSERT_EQ(s.bodies.size(), 1);
    ASSERT_EQ(s.bodies[0].loops.size(), 1);
    EXPECT_EQ(s.openLoops, 1);
    const SectionLoop &loop = s.bodies[0].loops[0];
    EXPECT_FALSE(loop.closed);
    ASSERT_EQ(loop.points.size(), 5);
    const double firstX = loop.points.first().x();
    const double lastX = loop.points.last().x();
    // Either end may come first, so only the pair of ends is checked.
    EXPECT_EQ(std::min(firstX, lastX), 0.0);
    EXPECT_EQ(std::max(firstX, lastX), 10.0);
    simplifySection(s, 0.5);
    EXPECT_EQ(s.bodies[0].loops[0].points.size(), 2);
    EXPECT_FALSE(s.bodies[0].loops[0].closed);
    // Simplification reduces the points but leaves the count of open loops alone.
    EXPECT_EQ(s.openLoops, 1);
}

TEST(SliceMesh, BodiesAreCutIndependentlyAndUncutBodiesLeaveNoEntry)
{
    Mesh m = box();
    const std::vector<MeshTriangle> boxTriangles = m.triangles;
    // The second body has the same indices and so the same edge keys as the first. If segments of
    // both were joined together, four ends would meet at every key.
    addBody(m, boxTriangles, "same vertices");
    addPrism(m, rectangle(0, 0, 1, 1), 20, 30, "above");
    // Two islands in one body.
    addPrism(m, rectangle(20, 0, 21, 1), 0, 10);
    addPrism(m, rectangle(30, 0, 32, 1), 0, 10);
    // The ranges of bodies 3 and 4 are adjacent in the triangle list, so enlarging the count
    // merges them. This must happen before the last body is removed.
    m.bodies[3].triangleCount += m.bodies[4].triangleCount;
    m.bodies.pop_back();

    const MeshSection s = sliceMesh(m, SlicePlane::XY, 5);
    ASSERT_EQ(s.bodies.size(), 3);
    EXPECT_EQ(s.bodies[0].body, 0);
    EXPECT_EQ(s.bodies[1].body, 1);
    // The entry carries the index of the body in the mesh, not its position in the result: body 2
    // lies above the plane and is left out, yet body 3 is still called 3.
    EXPECT_EQ(s.bodies[2].body, 3);
    EXPECT_EQ(s.bodies[0].loops.size(), 1);
    EXPECT_EQ(s.bodies[1].loops.size(), 1);
    EXPECT_EQ(s.bodies[0].loops[0].points, s.bodies[1].loops[0].points);
    ASSERT_EQ(s.bodies[2].loops.size(), 2);
    EXPECT_TRUE(s.bodies[2].loops[0].closed);
    EXPECT_TRUE(s.bodies[2].loops[1].closed);
    const double areas = std::abs(tpl::polygonSignedArea(s.bodies[2].loops[0].points))
                       + std::abs(tpl::polygonSignedArea(s.bodies[2].loops[1].points));
    // The islands measure 1 x 1 and 2 x 1.
    EXPECT_DOUBLE_EQ(areas, 3.0);
}

TEST(SliceMesh, SolidTouchingItselfAlongAnEdgeGivesClosedLoopsThatLoseNothing)
{
    // Two unit boxes meeting along the vertical edge x = y = 1, welded into
    // one body: four segments meet at that edge's key. Whether the walk
    // passes it twice or closes at it depends on where it starts.
    Mesh m;
    addPrism(m, rectangle(0, 0, 1, 1), 0, 1);
    addPrism(m, rectangle(1, 1, 2, 2), 0, 1);
    m.bodies[0].triangleCount += m.bodies[1].triangleCount;
    m.bodies.pop_back();
    weldVertices(m);
    // Of the 16 corners, the two ends of the common edge coincide in pairs. Without welding the
    // boxes would share no key and the case would not arise.
    ASSERT_EQ(m.vertices.size(), 14u);

    MeshSection s = sliceMesh(m, SlicePlane::XY, 0.5);
    ASSERT_EQ(s.bodies.size(), 1);
    EXPECT_EQ(s.openLoops, 0);
    simplifySection(s, simplifyTolerance(0.01));
    int corners = 0;
    int touches = 0;
    double area = 0;
    for (const SectionLoop &loop : s.bodies[0].loops) {
        EXPECT_TRUE(loop.closed);
        corners += int(loop.points.size());
        touches += int(std::count(loop.points.begin(), loop.points.end(), QPointF(1, 1)));
        area += std::abs(tpl::polygonSignedArea(loop.points));
    }
    // One loop of eight points or two loops of four are both right, so the totals are checked:
    // eight corners, with (1, 1) passed twice.
    EXPECT_EQ(corners, 8);
    EXPECT_EQ(touches, 2);
    // In a single loop the two squares must turn the same way, or their signed areas would cancel
    // instead of adding up to 2.
    EXPECT_DOUBLE_EQ(area, 2.0);
}

TEST(SliceMesh, DegenerateTrianglesBadIndicesAndOverlongRangesAreSkipped)
{
    Mesh m = box();
    const Mesh clean = m;
    // The two extra vertices lie on opposite sides of the plane in the middle of the box, so any
    // bad triangle let through could add a segment there and change the outline.
    m.vertices.push_back({5, 5, 0});
    m.vertices.push_back({5, 5, 10});
    const int32_t low = int32_t(m.vertices.size()) - 2;
    m.triangles.push_back({low, low, low + 1});
    m.triangles.push_back({low, low + 1, low + 1});
    // Index 1000 is past the vertex list and -1 in the next triangle is before it; both must be
    // noticed before a vertex is read.
    m.triangles.push_back({0, low + 1, 1000});
    m.triangles.push_back({-1, 0, low + 1});
    m.bodies[0].triangleCount += 4 + 100;   // the range also runs past the list

    MeshSection s = sliceMesh(m, SlicePlane::XY, 5);
    MeshSection expected = sliceMesh(clean, SlicePlane::XY, 5);
    ASSERT_EQ(s.bodies.size(), 1);
    ASSERT_EQ(s.bodies[0].loops.size(), 1);
    // Exact equality of the lists: the bad triangles may not even change the starting point.
    EXPECT_EQ(s.bodies[0].loops[0].points, expected.bodies[0].loops[0].points);
}

// Simplification keeps every corner of a regular polygon; a point in the
// middle of a side may stay too where it was the farthest from a chord.
void expectRegularPolygon(const SectionLoop &loop, int sides, double radius)
{
    EXPECT_TRUE(loop.closed);
    EXPECT_GE(loop.points.size(), sides);
    // A wall of two triangles adds at most one point inside its side, hence no more than twice the
    // number of sides.
    EXPECT_LE(loop.points.size(), 2 * sides);
    for (const QPointF &corner : regularPolygon(sides, radius)) {
        EXPECT_TRUE(std::any_of(loop.points.begin(), loop.points.end(), [&](const QPointF &p) {
            return std::hypot(p.x() - corner.x(), p.y() - corner.y()) < 1e-12;
        })) << "corner " << corner.x() << ", " << corner.y();
    }
    // Extra points lie on the sides and do not change the area.
    EXPECT_NEAR(std::abs(tpl::polygonSignedArea(loop.points)), regularPolygonArea(sides, radius), 1e-9);
}

TEST(SliceMesh, CylinderAndRingGiveTheirPolygons)
{
    Mesh cylinder;
    addPrism(cylinder, regularPolygon(32, 10), -5, 5);
    MeshSection c = sliceMesh(cylinder, SlicePlane::XY, 0);
    simplifySection(c, simplifyTolerance(0.01));
    ASSERT_EQ(c.bodies.size(), 1);
    ASSERT_EQ(c.bodies[0].loops.size(), 1);
    expectRegularPolygon(c.bodies[0].loops[0], 32, 10);

    Mesh ring;
    addRing(ring, 24, 10, 6, 0, 4);
    MeshSection r = sliceMesh(ring, SlicePlane::XY, 1);
    simplifySection(r, simplifyTolerance(0.01));
    ASSERT_EQ(r.bodies.size(), 1);
    ASSERT_EQ(r.bodies[0].loops.size(), 2);
    EXPECT_EQ(r.openLoops, 0);
    const QPointF start = r.bodies[0].loops[0].points[0];
    // The order of the loops is not promised. The outer polygon never comes nearer to the centre
    // than about 9.9 and the inner one never exceeds 6, so 8 separates them.
    const bool outerFirst = std::hypot(start.x(), start.y()) > 8;
    expectRegularPolygon(r.bodies[0].loops[outerFirst ? 0 : 1], 24, 10);
    expectRegularPolygon(r.bodies[0].loops[outerFirst ? 1 : 0], 24, 6);
}

TEST(SliceMesh, EdgePointIsTheSameBitsWhicheverTriangleReachesItFirst)
{
    Mesh forward;
    addPrism(forward, regularPolygon(17, 7.3), -1.1, 2.9);
    Mesh backward = forward;
    // Every edge now first met from the triangle that walks it the other way.
    std::reverse(backward.triangles.begin(), backward.triangles.end());
    // Reversing the triangles can change where the loop starts and which way it runs. Sorting
    // removes that and leaves only the coordinates to compare.
    auto sortedPoints = [](const Mesh &m) {
        const MeshSection s = sliceMesh(m, SlicePlane::XZ, 0.37);
        std::vector<std::pair<double, double>> points;
        for (const QPointF &p : s.bodies.at(0).loops.at(0).points)
            points.emplace_back(p.x(), p.y());
        std::sort(points.begin(), points.end());
        return points;
    };
    // Interpolating an edge from its other end may round differently in the last bit, so the ends
    // have to be taken in a fixed order for the lists to match exactly.
    const auto a = sortedPoints(forward);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == sortedPoints(backward));   // exact, not within a tolerance
}

// Joining by keys alone, on hand-made segment lists: keys 1..6 stand for
// section points of the same number.
TEST(ChainSegments, ShortReturnsSelfTouchingLoopsAndBranchesLoseNoSegment)
{
    SectionPointMap points;
    // The key is stored in x, which lets the loop points be read back as numbers below.
    for (EdgeKey k = 1; k <= 6; ++k)
        points.insert(k, QPointF(double(k), 0));
    struct Row {
        const char *name;
        std::vector<SectionSegment> segments;
        int loops;
        int closed;
        QList<int> firstLoop;   // point numbers of the first loop
    };
    // A closed loop needs at least three segments. An open chain starts from a key with a single
    // segment, not from the first one listed, or {2, 3} would leave {1, 2} as a second piece.
    // Segments have no direction: the last row goes 3 to 4 and then takes {1, 4} backwards. In the
    // figure of eight the walk continues through 1 while unused segments remain there.
    const Row rows[] = {
        {"back after two segments: open, three points", {{1, 2}, {2, 1}}, 1, 0, {1, 2, 1}},
        {"triangle", {{1, 2}, {2, 3}, {3, 1}}, 1, 1, {1, 2, 3}},
        {"figure of eight through 1: one loop passing 1 twice",
         {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 1}}, 1, 1, {1, 2, 3, 1, 4, 5}},
        {"open chain listed from the middle", {{2, 3}, {1, 2}, {3, 4}}, 1, 0, {1, 2, 3, 4}},
        {"branch at 2: two open chains", {{1, 2}, {2, 3}, {2, 4}}, 2, 0, {1, 2, 3}},
        {"closed loop walked from its lowest segment", {{3, 4}, {1, 4}, {1, 2}, {2, 3}}, 1, 1, {3, 4, 1, 2}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QList<SectionLoop> loops = chainSegments(r.segments, points);
        ASSERT_EQ(loops.size(), r.loops);
        int closed = 0;
        int covered = 0;
        for (const SectionLoop &loop : loops) {
            closed += loop.closed ? 1 : 0;
            covered += segmentsIn(loop);
        }
        EXPECT_EQ(closed, r.closed);
        // Each segment is used exactly once: fewer would mean a lost one, more a repeated one.
        EXPECT_EQ(covered, int(r.segments.size()));
        QList<int> numbers;
        for (const QPointF &p : loops[0].points)
            numbers.append(int(p.x()));
        // Closed loops are not turned round, because their starting point and direction are part
        // of the expectation.
        if (!loops[0].closed && numbers.first() > numbers.last())
            std::reverse(numbers.begin(), numbers.end());   // either end may start
        EXPECT_EQ(numbers, r.firstLoop);
    }
    EXPECT_TRUE(chainSegments({}, points).isEmpty());
}
