/*
 * Checks the operations on an indexed mesh: bounds, scaling, welding of coincident vertices and
 * packing of colours. A body is a range of the shared triangle list, and a triangle is three
 * indices into the shared vertex list. Welding therefore has to renumber indices, drop collapsed
 * triangles and shift the body ranges together. Several cases use coordinates near the limit of
 * double, where a plain square or cell number would overflow.
 */
#include "mesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace import3d;

namespace {

// Wraps the lists in one body that covers all the triangles. An empty triangle list is fine for
// tests that look only at vertices.
Mesh singleBody(std::vector<Vec3> vertices, std::vector<MeshTriangle> triangles)
{
    Mesh m;
    m.vertices = std::move(vertices);
    m.triangles = std::move(triangles);
    MeshBody body;
    body.name = "b";
    // Counts the member, because the argument has already been moved from.
    body.triangleCount = int32_t(m.triangles.size());
    m.bodies.push_back(body);
    return m;
}

// The 12 triangles of a unit box, each with three vertices of its own, as STL gives them.
Mesh unweldedBox()
{
    const Vec3 p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each triangle runs counter-clockwise seen from outside: 0, 2, 1 on the bottom has its normal
    // along -z. The welding test relies on this order surviving.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    Mesh m;
    for (const auto &f : faces) {
        // Taken before the three pushes, so it is the index of this triangle's first corner; the
        // box ends with 36 vertices.
        const int32_t v = int32_t(m.vertices.size());
        for (int c : f)
            m.vertices.push_back(p[c]);
        m.triangles.push_back({v, v + 1, v + 2});
    }
    MeshBody body;
    body.triangleCount = 12;
    m.bodies.push_back(body);
    return m;
}

} // namespace

TEST(MeshBounds, EmptyMeshIsInvalidWithZeroDiagonalAndWeldLeavesItAlone)
{
    Mesh m;
    m.bodies.push_back(MeshBody{});
    const MeshBounds b = meshBounds(m);
    EXPECT_FALSE(b.valid);
    EXPECT_EQ(b.minX, 0.0);
    EXPECT_EQ(b.maxZ, 0.0);
    EXPECT_EQ(b.diagonal(), 0.0);
    // With no vertices there is nothing to weld, and the body must still be there.
    weldVertices(m);
    EXPECT_EQ(m.bodies.size(), 1u);
}

TEST(MeshBounds, CoversUnusedVerticesAndScalesWithTheMesh)
{
    // Vertex 2 belongs to no triangle yet sets minX. The extents are 4, 2 and 2, hence the
    // diagonal of sqrt(16 + 4 + 4) times the scale.
    Mesh m = singleBody({{0, 0, 0}, {1, 2, 2}, {-3, 0, 0}}, {{0, 1, 0}});
    scaleMesh(m, 25.4);
    const MeshBounds b = meshBounds(m);
    EXPECT_TRUE(b.valid);
    EXPECT_DOUBLE_EQ(b.minX, -3 * 25.4);
    EXPECT_DOUBLE_EQ(b.maxY, 2 * 25.4);
    EXPECT_DOUBLE_EQ(b.diagonal(), std::sqrt(16.0 + 4 + 4) * 25.4);
}

TEST(MeshBounds, DiagonalOfHugeFiniteModelDoesNotOverflow)
{
    // The x extent is 2e300; its square would be 4e600, far beyond the double range of about
    // 1.8e308.
    const Mesh m = singleBody({{-1e300, 0, 0}, {1e300, 1e300, 1e300}}, {});
    EXPECT_TRUE(std::isfinite(meshBounds(m).diagonal()));
}

TEST(WeldVertices, BoxOfTwelveSeparateTrianglesKeepsEightCornersAndOrientation)
{
    Mesh m = unweldedBox();
    // Welding works in place and renumbers, so the comparison needs a copy of the old state.
    const Mesh before = m;
    weldVertices(m);
    ASSERT_EQ(m.vertices.size(), 8u);
    ASSERT_EQ(m.triangles.size(), 12u);
    EXPECT_EQ(m.bodies[0].firstTriangle, 0);
    EXPECT_EQ(m.bodies[0].triangleCount, 12);
    // Same corners in the same order: the faces still point the same way.
    for (size_t t = 0; t < 12; ++t) {
        const MeshTriangle &o = before.triangles[t], &n = m.triangles[t];
        for (auto [oi, ni] : {std::pair{o.a, n.a}, {o.b, n.b}, {o.c, n.c}}) {
            // Exact equality, because a kept vertex is one of the originals and not an average.
            EXPECT_EQ(before.vertices[size_t(oi)].x, m.vertices[size_t(ni)].x);
            EXPECT_EQ(before.vertices[size_t(oi)].y, m.vertices[size_t(ni)].y);
            EXPECT_EQ(before.vertices[size_t(oi)].z, m.vertices[size_t(ni)].z);
        }
    }
    // Kept vertices in order of first occurrence: the first triangle's corners lead.
    EXPECT_EQ(m.triangles[0].a, 0);
    EXPECT_EQ(m.triangles[0].b, 1);
    EXPECT_EQ(m.triangles[0].c, 2);
}

TEST(WeldVertices, AllCoincidentVerticesLeaveOneVertexAndEmptyBodiesInPlace)
{
    Mesh m;
    m.vertices.assign(9, Vec3{2, 2, 2});
    // Every triangle collapses once its three corners become one vertex. The bodies remain with
    // zero triangles, so body indices and names held elsewhere stay valid.
    m.triangles = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
    MeshBody a, b;
    a.name = "a";
    a.triangleCount = 2;
    b.name = "b";
    b.firstTriangle = 2;
    b.triangleCount = 1;
    m.bodies = {a, b};
    weldVertices(m);
    EXPECT_EQ(m.vertices.size(), 1u);
    EXPECT_TRUE(m.triangles.empty());
    ASSERT_EQ(m.bodies.size(), 2u);
    EXPECT_EQ(m.bodies[1].name, "b");
    EXPECT_EQ(m.bodies[0].triangleCount, 0);
    EXPECT_EQ(m.bodies[1].triangleCount, 0);
}

TEST(WeldVertices, BodyRangesFollowTheDroppedTriangles)
{
    // Body a: one degenerate triangle, then a good one; body b: a good one.
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Vertex 1 merges into vertex 0, so the first triangle has two equal corners and is dropped.
    // Body a shrinks from 2 triangles to 1, and body b starts at 1 instead of 2.
    m.triangles = {{0, 1, 2}, {0, 2, 3}, {2, 3, 4}};
    MeshBody a, b;
    a.triangleCount = 2;
    b.firstTriangle = 2;
    b.triangleCount = 1;
    m.bodies = {a, b};
    weldVertices(m);
    ASSERT_EQ(m.triangles.size(), 2u);
    EXPECT_EQ(m.bodies[0].firstTriangle, 0);
    EXPECT_EQ(m.bodies[0].triangleCount, 1);
    EXPECT_EQ(m.bodies[1].firstTriangle, 1);
    EXPECT_EQ(m.bodies[1].triangleCount, 1);
}

TEST(WeldVertices, DistanceAgainstTolerance)
{
    struct Case {
        const char *what;
        Vec3 first, second;
        // Zero asks for the automatic tolerance.
        double tolerance;
        size_t kept;
    };
    const double t = 0.125;   // a power of two: the distances below are exact
    // The limit is inclusive. The pair at -0.4t and 0.4t is 0.8t apart, and the diagonal pair 0.5t
    // on each axis, about 0.87t in all. Both are within t but in different cells, so looking only
    // in a point's own cell would miss them.
    const Case cases[] = {
        {"exactly t apart merges", {0, 0, 0}, {t, 0, 0}, t, 1},
        {"just beyond t stays apart", {0, 0, 0}, {t * (1 + 1e-12), 0, 0}, t, 2},
        {"cells -1 and 0 merge through the neighbour search", {-0.4 * t, 0, 0}, {0.4 * t, 0, 0}, t, 1},
        {"diagonal neighbour cell merges", {-0.25 * t, -0.25 * t, -0.25 * t}, {0.25 * t, 0.25 * t, 0.25 * t}, t, 1},
        {"automatic tolerance keeps a pair apart", {0, 0, 0}, {1, 0, 0}, 0.0, 2},
    };
    for (const Case &c : cases) {
        Mesh m = singleBody({c.first, c.second}, {});
        weldVertices(m, c.tolerance);
        ASSERT_EQ(m.vertices.size(), c.kept) << c.what;
        // The first of a group survives unchanged; nothing is averaged.
        EXPECT_EQ(m.vertices[0].x, c.first.x) << c.what;
        EXPECT_EQ(m.vertices[0].z, c.first.z) << c.what;
    }
}

TEST(WeldVertices, SinglePointUsesTheSmallestTolerance)
{
    // The extent is only 1e-9, so a tolerance proportional to it would be tiny. The smallest
    // tolerance still merges the pair 0.5e-12 apart and keeps the point 1e-9 away.
    Mesh m = singleBody({{5, 5, 5}, {5, 5, 5 + 0.5e-12}, {5, 5, 5 + 1e-9}}, {});
    weldVertices(m);
    EXPECT_EQ(m.vertices.size(), 2u);
}

TEST(WeldVertices, ChainsAreNotMergedTransitively)
{
    // Each point within t of the next, but the third is 2t from the first.
    Mesh m = singleBody({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {});
    // Points are compared with kept vertices only: the second joins the first at distance 1, and
    // the third then finds just the first, at distance 2.
    weldVertices(m, 1.0);
    ASSERT_EQ(m.vertices.size(), 2u);
    EXPECT_EQ(m.vertices[1].x, 2.0);
}

TEST(WeldVertices, CoordinatesNearTheDoubleRangeDoNotOverflowTheCellKey)
{
    // 1e300 divided by 1e-3 gives a cell number of 1e303, which no integer type holds, so it has
    // to be limited first. Only the two identical points merge; the fourth differs by 1.0 in z,
    // well over the tolerance.
    Mesh m = singleBody({{1e300, -1e300, 0}, {1e300, -1e300, 0}, {-1e300, 1e300, 1e300},
                         {1e300, -1e300, 1.0}, {1.7e308, -1.7e308, 0}},
                        {{0, 2, 3}, {1, 2, 4}});
    weldVertices(m, 1e-3);
    // Far points share the outermost cells but are still told apart by distance.
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.triangles.size(), 2u);
}

TEST(WeldVertices, AutomaticToleranceStaysFiniteForModelsSpanningTheDoubleRange)
{
    // The x extent of 3.4e308 exceeds the largest double. An infinite tolerance derived from it
    // would merge all three points and lose the triangle.
    Mesh m = singleBody({{1.7e308, 0, 0}, {-1.7e308, 1.7e308, 0}, {0, -1.7e308, 1}}, {{0, 1, 2}});
    weldVertices(m);
    EXPECT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.triangles.size(), 1u);
}

TEST(PackColor, RoundsClampsAndPacksRedGreenBlue)
{
    const double nan = std::nan("");
    struct Row {
        double r, g, b;
        uint32_t packed;
    };
    // Each channel is clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5 and so 0x80,
    // 0.499 gives 127.2 and so 0x7F. NaN counts as 0; it fails ordinary range comparisons, and
    // converting it to an integer is undefined.
    const Row rows[] = {
        {0.5, 0.0, 1.0, 0x8000FF},  {0.499, 0.002, 0.998, 0x7F01FE}, {-0.1, 1.2, 0.25, 0x00FF40},
        {nan, 1.0, nan, 0x00FF00},  {1.0, 1.0, 1.0, 0xFFFFFF},
    };
    for (const Row &r : rows)
        EXPECT_EQ(packColor(r.r, r.g, r.b), r.packed) << r.r << ' ' << r.g << ' ' << r.b;
}
