/*
 * Feeds malformed STL and OBJ bytes to the readers and checks the resulting mesh three times:
 * after reading, after exact welding and after welding with a tolerance. expectConsistent() holds
 * the invariants that each of these steps must leave intact.
 */
#include "modelbytes.h"
#include "objreader.h"
#include "stlreader.h"

#include <gtest/gtest.h>

#include <limits>

using namespace import3d;

// Damaged and hostile files: every reader must come back with a model that
// keeps the mesh invariants (or an error), never a crash. Run under the
// address and undefined-behaviour sanitizers too.
namespace {

// Set `read` only straight after a reader: a model without triangles must then carry an error.
// Welding may empty a mesh without reporting one.
void expectConsistent(const LoadedModel &m, const char *what, bool read = false)
{
    const Mesh &mesh = m.mesh;
    // Bodies must cover the triangle list in order, without gaps or overlaps: with counts 2 and 3
    // they start at 0 and 2, and the list holds 5.
    int32_t next = 0;
    for (const MeshBody &b : mesh.bodies) {
        EXPECT_EQ(b.firstTriangle, next) << what;
        EXPECT_GE(b.triangleCount, 0) << what;
        next += b.triangleCount;
    }
    EXPECT_EQ(size_t(next), mesh.triangles.size()) << what;
    const auto n = int32_t(mesh.vertices.size());
    for (const MeshTriangle &t : mesh.triangles) {
        for (int32_t i : {t.a, t.b, t.c}) {
            EXPECT_GE(i, 0) << what;
            EXPECT_LT(i, n) << what;
        }
    }
    if (read && mesh.triangles.empty()) {
        EXPECT_FALSE(m.error.isEmpty()) << what;
    }
}

} // namespace

TEST(DamagedInput, ReadersAndWeldingSurviveEveryCase)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Holds a NUL byte, so the length is passed along with it below; otherwise QByteArray would
    // stop at the first NUL.
    static const char kNulAndSlashes[] = "v 0 0 0\0\nf / // ///\nf 1/ /2 3\n";
    // 80 + 4 + 2 * 50 = 184 bytes. Cutting to 83 leaves three of the four count bytes, and
    // dropping 7 cuts into the second record.
    const QByteArray good = binaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1}});
    struct Case {
        const char *what;
        bool obj;
        QByteArray data;
    };
    // The limits are chosen to overflow: 0xFFFFFFFF records of 50 bytes do not fit in 32 bits, and
    // 2147483648 is one above the largest int32_t.
    const Case cases[] = {
        {"empty file", false, QByteArray()},
        {"header cut short", false, good.left(40)},
        {"header without count", false, good.left(83)},
        {"last record cut", false, good.chopped(7)},
        {"count larger than the file", false, binaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, "x", 1000)},
        {"count at the 32-bit limit", false, binaryStl({}, "x", 0xFFFFFFFFu)},
        {"float extremes", false, binaryStl({{3.4e38f, -3.4e38f, 0, inf, 0, 0, 0, 1e-45f, 0},
                                             {3.4e38f, -3.4e38f, 3.4e38f, -3.4e38f, 0, 0, 0, 1e-45f, 0}})},
        {"ascii with binary junk", false, "solid x\n" + good + "\nendloop\nvertex 1 2\n"},
        {"ascii endless vertex lines", false, "solid\n" + QByteArray("vertex 1 2 3\n").repeated(1000) + "endloop\n"},
        {"ascii huge coordinates", false, "solid a\nvertex 1e308 -1e308 0\nvertex 1e308 1e308 1\nvertex 0 0 1e-320\nendloop\n"},
        {"obj only keywords", true, "v\nf\ng\no\nusemtl\nmtllib\n"},
        {"obj huge indices", true, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 2147483648 1 2\nf -2147483649 1 2\n"
                                   "f 9223372036854775807 1 2\nf -9223372036854775807 1 2\nf 1 2 3\n"},
        {"obj huge coordinates", true, "v 1e300 0 0\nv -1e300 1e300 0\nv 1.7e308 -1.7e308 1\nf 1 2 3\n"},
        {"obj binary junk", true, good + "\nf 1 2 3\n"},
        {"obj nul bytes and lone slashes", true, QByteArray(kNulAndSlashes, sizeof kNulAndSlashes - 1)},
    };
    for (const Case &c : cases) {
        LoadedModel m = c.obj ? readObj(c.data, "m", QString()) : readStl(c.data, "m");
        expectConsistent(m, c.what, true);
        weldVertices(m.mesh);
        expectConsistent(m, c.what);
        // Runs on the mesh already welded, so welding twice is covered as well.
        weldVertices(m.mesh, 1e-9);
        expectConsistent(m, c.what);
    }
}
