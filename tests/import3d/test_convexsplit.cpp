/*
 * Tests the splitting of rings, filled by the even-odd rule, into convex pieces, and the turning
 * of triangles into quads. Hand-worked tables fix the exact pieces, while expectSoundPieces()
 * checks properties that hold for any input, which also covers sections whose piece count is not
 * fixed. Those sections come from small meshes that are cut, simplified, placed and split in that
 * order, each step feeding the next.
 */
#include "convexsplit.h"
#include "meshsection.h"
#include "sectionmeshes.h"
#include "sectionplacement.h"
#include "sectionsimplify.h"
#include "shapegeometry.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace import3d;

namespace {

// Takes the list by value, so the caller's rings stay as they are. It turns the direction of each
// ring but keeps the order of the rings.
QList<Ring> reversed(QList<Ring> rings)
{
    for (Ring &r : rings)
        std::reverse(r.begin(), r.end());
    return rings;
}

// Checks what every split must give whatever the input: convex pieces as
// the validator sees them, counter-clockwise, not overlapping, and together
// exactly the even-odd area of the rings (`area`).
void expectSoundPieces(const QList<Ring> &pieces, double area)
{
    // A lost piece makes the sum too small and an overlap makes it too large, so the total stands
    // in for comparing pieces pair by pair.
    double sum = 0;
    for (const Ring &piece : pieces) {
        EXPECT_GE(piece.size(), 3);
        EXPECT_TRUE(tpl::isConvexPolygon(piece)) << testing::PrintToString(piece);
        const double a = tpl::polygonSignedArea(piece);
        // A positive signed area means counter-clockwise.
        EXPECT_GT(a, 0.0) << testing::PrintToString(piece);
        sum += a;
    }
    // The tolerance is relative above an area of 1 and absolute below it: about 3e-7 for an area
    // of 313, but 1e-9 when nothing is to be filled.
    EXPECT_NEAR(sum, area, 1e-9 * std::max(1.0, area));
}

// Compares point by point, so the starting corner and the direction count too; the same ring begun
// at another corner fails. The size is asserted first because the loop indexes both rings.
void expectSameRing(const Ring &actual, const Ring &expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-12) << "point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-12) << "point " << i;
    }
}

} // namespace

TEST(SplitConvex, KnownPieces)
{
    struct Row {
        const char *name;
        QList<Ring> rings;
        QList<Ring> pieces;
    };
    // Pieces are listed from left to right and, within one column, from bottom to top. The square
    // with a hole is cut at x = 1 and x = 2 into areas 3, 1, 1 and 3, which make 8, or 9 less the
    // hole. The sliver has an area of 5e-26 and yields no piece.
    const Row rows[] = {
        {"convex with collinear points: one piece of its corners from the bottom left",
         {{{2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 0}, {1, 0}}},
         {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}},
        {"slanted convex hexagon", {{{1, 0}, {3, 0}, {4, 2}, {2, 4}, {0, 3}, {0, 1}}},
         {{{0, 1}, {1, 0}, {3, 0}, {4, 2}, {2, 4}, {0, 3}}}},
        {"square with a centred hole: left, bottom middle, top middle, right",
         {rectangle(0, 0, 3, 3), rectangle(1, 1, 2, 2)},
         {rectangle(0, 0, 1, 3), rectangle(1, 0, 2, 1), rectangle(1, 2, 2, 3), rectangle(2, 0, 3, 3)}},
        {"L: left column and the square to its right", {lShape()},
         {rectangle(0, 0, 1, 2), rectangle(1, 0, 2, 1)}},
        {"triangle with distinct abscissas stays a triangle", {{{0, 0}, {3, 1}, {1, 2}}},
         {{{0, 0}, {3, 1}, {1, 2}}}},
        {"reflex corner on the lower chain ends the piece", {{{0, 0}, {1, 1}, {2, 0}, {2, 3}, {0, 3}}},
         {{{0, 0}, {1, 1}, {1, 3}, {0, 3}}, {{1, 1}, {2, 0}, {2, 3}, {1, 3}}}},
        {"two separate islands", {rectangle(0, 0, 1, 1), rectangle(5, 0, 6, 2)},
         {rectangle(0, 0, 1, 1), rectangle(5, 0, 6, 2)}},
        {"abscissas closer than the tolerance: the thin slab is bridged",
         {{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1 + 1e-13, 2}, {0, 2}}}, {rectangle(0, 0, 2, 2)}},
        {"self-touching ring: two squares meeting at a corner",
         {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}},
         {rectangle(0, 0, 1, 1), rectangle(1, 1, 2, 2)}},
        {"no rings", {}, {}},
        {"one abscissa only", {{{1, 0}, {1, 5}, {1, 2}}}, {}},
        {"sliver below the least area", {{{0, 0}, {1, 0}, {2, 1e-25}}}, {}},
        {"a side back and forth fills nothing", {{{0, 0}, {4, 1}}}, {}},
        {"a ring with a point at infinity fills nothing, the others still split",
         {{{0, 0}, {HUGE_VAL, 0}, {1, 1}}, rectangle(0, 0, 1, 1), {{0, 0}, {NAN, 0}, {1, 1}}}, {rectangle(0, 0, 1, 1)}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QList<Ring> pieces = splitConvex(r.rings);
        // The loop below indexes both lists, so a wrong count has to end the test here.
        ASSERT_EQ(pieces.size(), r.pieces.size()) << testing::PrintToString(pieces);
        for (qsizetype i = 0; i < pieces.size(); ++i)
            expectSameRing(pieces[i], r.pieces[i]);
        // Summed from the expected pieces, so it is right also for rows whose rings fill nothing,
        // where it is 0.
        double area = 0;
        for (const Ring &piece : r.pieces)
            area += tpl::polygonSignedArea(piece);
        expectSoundPieces(pieces, area);
        // Direction and order of the rings do not matter.
        QList<Ring> backwards = reversed(r.rings);
        std::reverse(backwards.begin(), backwards.end());
        // Only the number of pieces is compared for the reversed input, not their points.
        EXPECT_EQ(splitConvex(backwards).size(), r.pieces.size());
    }
}

// A section of a hand-made mesh through the whole chain the dialog runs:
// cut, simplify, place, split.
TEST(SplitConvex, SectionsOfPrismsAndRingsSplitIntoSoundPieces)
{
    struct Row {
        const char *name;
        Mesh mesh;
        SectionPlacement placement;
        int pieces;   // -1: only checked for soundness
        double area;
    };
    Mesh l;
    addPrism(l, lShape(), 0, 1);
    Mesh cylinder;
    addPrism(cylinder, regularPolygon(40, 10), 0, 2);
    Mesh ring;
    addRing(ring, 24, 10, 6, 0, 2);
    Mesh touching;   // two boxes meeting along one vertical edge, welded
    // Each box brings its own copy of the two corners at (1, 1), 16 vertices in all, until the
    // welding below.
    addPrism(touching, rectangle(0, 0, 1, 1), 0, 1);
    addPrism(touching, rectangle(1, 1, 2, 2), 0, 1);
    // The triangles of body 1 follow those of body 0 directly, so a longer count takes them over.
    // The count must be read before pop_back() removes body 1.
    touching.bodies[0].triangleCount += touching.bodies[1].triangleCount;
    touching.bodies.pop_back();
    weldVertices(touching);
    // Turning, mirroring and moving keep areas, so a placed row expects the same area as the plain
    // one: 3 for the L, and about 198.8 for the ring, the outer polygon less the inner.
    const Row rows[] = {
        {"L prism", l, {}, 2, 3},
        {"L prism mirrored and turned", l, {1, true, QPointF(50, 40)}, 2, 3},
        {"cylinder: one convex piece", cylinder, {}, 1, regularPolygonArea(40, 10)},
        {"cylinder turned three times", cylinder, {3, false, QPointF(120, 40)}, 1, regularPolygonArea(40, 10)},
        {"ring: outer and inner loop", ring, {}, -1, regularPolygonArea(24, 10) - regularPolygonArea(24, 6)},
        {"ring mirrored", ring, {2, true, QPointF(100, 30)}, -1,
         regularPolygonArea(24, 10) - regularPolygonArea(24, 6)},
        {"boxes touching along an edge", touching, {}, 2, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The height 0.5 lies strictly between the bottom and top of every mesh here, so the cut
        // passes through no vertex.
        MeshSection s = sliceMesh(r.mesh, tpl::SlicePlane::XY, 0.5);
        // Each wall is two triangles, so the cut also meets its diagonal, at a point in line with
        // the wall; dropping such points does not change the area.
        simplifySection(s, simplifyTolerance(0.01));
        ASSERT_EQ(s.bodies.size(), 1);
        QList<Ring> rings;
        for (const SectionLoop &loop : s.bodies[0].loops) {
            ASSERT_TRUE(loop.closed);
            rings.append(placeLoop(loop, r.placement));
        }
        // All loops go in together: the even-odd rule needs the inner loop beside the outer one to
        // leave the hole empty.
        const QList<Ring> pieces = splitConvex(rings);
        if (r.pieces >= 0)
            EXPECT_EQ(pieces.size(), r.pieces);
        else
            EXPECT_GT(pieces.size(), 1);
        expectSoundPieces(pieces, r.area);
    }
}

TEST(TriangleToQuad, MidpointOfTheLongestSideTiesToTheLowerIndex)
{
    struct Row {
        const char *name;
        Ring in;
        Ring out;
    };
    // Side i runs from point i to the next, and side 2 back to point 0. In the tie, sides 1 and 2
    // both have squared length 5, and side 1 gets the midpoint (1.5, 1).
    const Row rows[] = {
        {"side 0 longest", {{0, 0}, {4, 0}, {2, 1}}, {{0, 0}, {2, 0}, {4, 0}, {2, 1}}},
        {"side 1 longest", {{0, 0}, {1, 0}, {0, 3}}, {{0, 0}, {1, 0}, {0.5, 1.5}, {0, 3}}},
        {"side 2 longest: the midpoint goes last", {{0, 0}, {1, 1}, {0, 4}}, {{0, 0}, {1, 1}, {0, 4}, {0, 2}}},
        {"sides 1 and 2 tie: side 1", {{0, 0}, {2, 0}, {1, 2}}, {{0, 0}, {2, 0}, {1.5, 1}, {1, 2}}},
        {"four points unchanged", rectangle(0, 0, 1, 1), rectangle(0, 0, 1, 1)},
        {"two points unchanged", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const Ring out = triangleToQuad(r.in);
        EXPECT_EQ(out, r.out);
        // Only a triangle gains a point. It lies on a side, so the area must stay the same and the
        // convexity check must accept a straight corner.
        if (r.in.size() == 3) {
            EXPECT_DOUBLE_EQ(tpl::polygonSignedArea(out), tpl::polygonSignedArea(r.in));
            EXPECT_TRUE(tpl::isConvexPolygon(out));
        }
    }
}
