/*
 * Checks that a LoadedModel survives being encoded to bytes and decoded again, and that a damaged
 * byte array is refused as a whole. Both tests start from the same hand-made model. The first
 * compares the decoded copy with the sent one field by field. The second cuts the encoded bytes
 * short or overwrites them at computed offsets, so its arithmetic depends on the exact strings and
 * element counts of that model: change one and the offsets must follow.
 */
#include "modelhandoff.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace import3d;

namespace {

// Doubles are compared by their bits because == cannot judge this round trip: NaN is unequal even
// to itself, and -0.0 equals 0.0 although the sign bit differs.
uint64_t bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Two bodies over five triangles, texts a UTF-8 detour would change, and
// coordinates a text detour would round.
LoadedModel awkwardModel()
{
    LoadedModel m;
    m.unitScale = 1.0;
    m.error = QString();
    m.warnings << QStringLiteral("3 из 9 граней") << QString();
    const double values[] = {0.1,  -0.0, 1e-310, std::numeric_limits<double>::infinity(),
                             std::nan(""), 1.0 / 3.0, 1e300, -7.25, 42.0};
    // The steps of 3 spread the nine values over 18 coordinates, so each value occurs twice.
    // Vertex 0 is (0.1, infinity, 1e300) and vertex 5 is (1/3, 42, 1e-310).
    for (int i = 0; i < 6; ++i)
        m.mesh.vertices.push_back({values[i % 9], values[(i + 3) % 9], values[(i + 6) % 9]});
    m.mesh.triangles = {{0, 1, 2}, {2, 3, 4}, {4, 5, 0}, {1, 3, 5}, {5, 4, 3}};
    MeshBody first;
    first.name = QStringLiteral("Корпус ") + QChar(0xD800);   // a lone surrogate
    first.material = QStringLiteral("FR-4");
    first.hasColor = true;
    first.color = 0x00FF80;
    first.triangleCount = 2;
    MeshBody second;
    second.name = QString();
    second.material = QStringLiteral("тело");
    // The second body starts where the first ends: triangles 0 and 1 belong to the first, 2 to 4
    // to the second, and together they cover all five.
    second.firstTriangle = 2;
    second.triangleCount = 3;
    m.mesh.bodies = {first, second};
    return m;
}

} // namespace

TEST(ModelHandoff, RoundTripKeepsEveryBitOfNamesColoursAndCoordinates)
{
    const LoadedModel sent = awkwardModel();
    LoadedModel got;
    ASSERT_TRUE(decodeModelHandoff(encodeModelHandoff(sent), &got));
    EXPECT_EQ(got.unitScale, sent.unitScale);
    EXPECT_EQ(got.error, sent.error);
    EXPECT_EQ(got.warnings, sent.warnings);
    ASSERT_EQ(got.mesh.vertices.size(), sent.mesh.vertices.size());
    for (size_t i = 0; i < sent.mesh.vertices.size(); ++i) {
        EXPECT_EQ(bitsOf(got.mesh.vertices[i].x), bitsOf(sent.mesh.vertices[i].x)) << i;
        EXPECT_EQ(bitsOf(got.mesh.vertices[i].y), bitsOf(sent.mesh.vertices[i].y)) << i;
        EXPECT_EQ(bitsOf(got.mesh.vertices[i].z), bitsOf(sent.mesh.vertices[i].z)) << i;
    }
    ASSERT_EQ(got.mesh.triangles.size(), sent.mesh.triangles.size());
    for (size_t i = 0; i < sent.mesh.triangles.size(); ++i) {
        EXPECT_EQ(got.mesh.triangles[i].a, sent.mesh.triangles[i].a);
        EXPECT_EQ(got.mesh.triangles[i].b, sent.mesh.triangles[i].b);
        EXPECT_EQ(got.mesh.triangles[i].c, sent.mesh.triangles[i].c);
    }
    ASSERT_EQ(got.mesh.bodies.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const MeshBody &a = got.mesh.bodies[i];
        const MeshBody &b = sent.mesh.bodies[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.material, b.material);
        EXPECT_EQ(a.hasColor, b.hasColor);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.firstTriangle, b.firstTriangle);
        EXPECT_EQ(a.triangleCount, b.triangleCount);
    }

    // A reader's refusal travels with its text and no mesh.
    LoadedModel refused;
    refused.unitScale = 1.0;
    refused.error = QStringLiteral("the STEP file has no surfaces: only curves or points");
    // got still holds the full model decoded above, so the empty lists below also show that
    // decoding replaces earlier contents instead of adding to them.
    ASSERT_TRUE(decodeModelHandoff(encodeModelHandoff(refused), &got));
    EXPECT_EQ(got.error, refused.error);
    EXPECT_TRUE(got.mesh.vertices.empty());
    EXPECT_TRUE(got.mesh.bodies.empty());
}

// The handoff is read from a file, so it is outside input: a file cut short
// anywhere, or one whose counts or indices do not fit, is refused whole.
TEST(ModelHandoff, DamagedHandoffIsRefusedWithoutAllocatingItsCounts)
{
    const QByteArray good = encodeModelHandoff(awkwardModel());
    // Each shorter prefix must fail. The null output pointer asks for the verdict alone.
    for (int size = 0; size < good.size(); ++size)
        EXPECT_FALSE(decodeModelHandoff(good.left(size), nullptr)) << "cut at " << size;

    // Offsets into the layout: magic 8, version 4, scale 8, error text 4,
    // warning count 4, two warnings, then the three counts.
    const int warningsEnd = 8 + 4 + 8 + 4 + 4 + (4 + 2 * QStringLiteral("3 из 9 граней").size()) + 4;
    // A string is stored as a 4-byte length and two bytes per UTF-16 unit. The first warning has
    // 13 units and takes 30 bytes, the empty one takes 4, so the counts start at 28 + 30 + 4 = 62.
    const int counts = warningsEnd;
    const int vertices = counts + 24;
    const int triangles = vertices + 6 * 24;
    // Three 8-byte counts put the vertices at 86, six vertices of 24 bytes put the triangles at
    // 230, and five triangles of 12 bytes put the bodies at 290.
    const int bodies = triangles + 5 * 12;
    // The type of value decides how many bytes are overwritten, hence the explicit casts in the
    // table below.
    const auto patched = [&good](int at, auto value) {
        QByteArray bytes = good;
        const auto little = qToLittleEndian(value);
        std::memcpy(bytes.data() + at, &little, sizeof little);
        return bytes;
    };
    // Within the first body the name takes 4 + 16 bytes and the material 4 + 8, so the colour flag
    // is at 290 + 32 = 322. One flag byte and four colour bytes later come the first triangle at
    // 327 and the triangle count at 331.
    const struct {
        const char *fault;
        QByteArray bytes;
    } cases[] = {
        {"other magic", patched(0, quint8('X'))},
        {"a later version", patched(8, quint32(2))},
        {"error text longer than the file", patched(20, quint32(0x7FFFFFFF))},
        {"warning count beyond the file", patched(24, quint32(0xFFFFFFFF))},
        {"vertex count of 2^60", patched(counts, quint64(1) << 60)},
        {"triangle count one too many", patched(counts + 8, quint64(6))},
        {"body count of 2^40", patched(counts + 16, quint64(1) << 40)},
        {"corner past the vertices", patched(triangles + 4, qint32(6))},
        {"negative corner", patched(triangles, qint32(-1))},
        {"body starting before the triangles", patched(bodies + 4 + 2 * 8 + 4 + 8 + 1 + 4, qint32(-1))},
        {"body running past the triangles", patched(bodies + 4 + 2 * 8 + 4 + 8 + 1 + 4 + 4, qint32(6))},
        {"colour flag neither 0 nor 1", patched(bodies + 4 + 2 * 8 + 4 + 8, quint8(2))},
        {"one byte more", good + QByteArray(1, '\0')},
    };
    for (const auto &c : cases) {
        // The model starts out filled, so the empty lists prove that a refusal clears the output.
        LoadedModel model = awkwardModel();
        EXPECT_FALSE(decodeModelHandoff(c.bytes, &model)) << c.fault;
        EXPECT_TRUE(model.mesh.vertices.empty() && model.mesh.bodies.empty() && model.warnings.isEmpty())
            << c.fault;
    }
    // The undamaged bytes decode with a null output too, so the refusals of the cut prefixes come
    // from the cuts and not from the null pointer.
    EXPECT_TRUE(decodeModelHandoff(good, nullptr));
}
