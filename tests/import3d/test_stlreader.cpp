/*
 * Checks how STL bytes become a LoadedModel, for both the binary and the ASCII form. Test data is
 * built in memory from facets of nine floats or from text, passed to readStl with a fallback body
 * name, and the bodies, triangles, vertices, warnings and error are compared. Length decides the
 * form: bytes that do not match the binary record count exactly are read as ASCII. Messages depend
 * on a global language switch, which the fixture sets to English before a test and turns back
 * afterwards.
 */
#include "language.h"
#include "modelbytes.h"
#include "stlreader.h"

#include <gtest/gtest.h>

#include <limits>

using namespace import3d;

namespace {

// Three corners of x, y, z in a row, so indices 2, 5 and 8 are the heights.
const StlFacet kFacet = {0, 0, 0, 1, 0, 0, 0, 1, 0};

std::vector<StlFacet> facets(int n)
{
    std::vector<StlFacet> out;
    for (int i = 0; i < n; ++i) {
        StlFacet f = kFacet;
        // Facet i lies flat at z = i, which lets a test tell from a vertex which facet it came
        // from.
        f[2] = f[5] = f[8] = float(i);
        out.push_back(f);
    }
    return out;
}

// Corners are passed as text so that a test can write malformed coordinates.
QByteArray asciiFacet(const char *a, const char *b, const char *c)
{
    return QByteArray("  facet normal 0 0 1\n    outer loop\n") + "      vertex " + a + "\n      vertex " + b
         + "\n      vertex " + c + "\n    endloop\n  endfacet\n";
}

const QByteArray kGoodFacet = asciiFacet("0 0 0", "1 0 0", "0 1 0");

class StlReader : public ::testing::Test {
protected:
    // Tests that switch to Russian halfway need no cleanup of their own, since this runs before
    // the next one.
    void SetUp() override { setEnglish(true); }
    void TearDown() override { setEnglish(false); }
};

} // namespace

TEST_F(StlReader, BinaryExactlyAtItsSizeEvenWithSolidHeader)
{
    const QByteArray data = binaryStl(facets(12));
    // 80 bytes of header, 4 of count and 50 for a triangle: 84 + 12 * 50 = 684.
    ASSERT_EQ(data.size(), 684);
    const LoadedModel m = readStl(data, "part");
    EXPECT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    EXPECT_TRUE(m.warnings.isEmpty());
    EXPECT_EQ(m.unitScale, 0.0);
    ASSERT_EQ(m.mesh.bodies.size(), 1u);
    EXPECT_EQ(m.mesh.bodies[0].name, "part");
    EXPECT_TRUE(m.mesh.bodies[0].material.isEmpty());
    EXPECT_FALSE(m.mesh.bodies[0].hasColor);
    EXPECT_EQ(m.mesh.bodies[0].color, 0xA0A8B8u);
    EXPECT_EQ(m.mesh.bodies[0].triangleCount, 12);
    ASSERT_EQ(m.mesh.vertices.size(), 36u);
    // Vertices are not shared: triangle i owns 3i to 3i + 2, so the last of 12 has 33 to 35 and
    // lies at z = 11.
    EXPECT_EQ(m.mesh.vertices[35].z, 11.0);
    EXPECT_EQ(m.mesh.triangles[11].a, 33);
    EXPECT_EQ(m.mesh.triangles[11].c, 35);
}

TEST_F(StlReader, SizesOtherThanTheRecordsReadAsAsciiAndFail)
{
    struct Case {
        const char *what;
        QByteArray data;
    };
    // Two facets make 184 bytes, while a count of 3 calls for 234. With 0xFFFFFFFF the sum 84 + 50
    // * count would wrap to 34 in 32 bits and seem to fit, so the size must be worked out in a
    // wider type. Read as ASCII, these bytes hold no facet, hence the common error.
    const Case cases[] = {
        {"one byte more", binaryStl(facets(12)) + 'x'},
        {"one byte less", binaryStl(facets(12)).chopped(1)},
        {"count larger than the file", binaryStl(facets(2), "solid x", 3)},
        {"count that would wrap 32 bits", binaryStl(facets(2), "solid x", 0xFFFFFFFFu)},
        {"shorter than a header", QByteArray("solid")},
    };
    for (const Case &c : cases) {
        const LoadedModel m = readStl(c.data, "part");
        EXPECT_EQ(m.error, "the file contains no triangles") << c.what;
        EXPECT_TRUE(m.mesh.triangles.empty()) << c.what;
    }
}

TEST_F(StlReader, BinaryWithNoTrianglesKeepsItsBodyAndFails)
{
    const LoadedModel m = readStl(binaryStl({}), "part");
    EXPECT_EQ(m.error, "the file contains no triangles");
    // The binary form adds its body before it is known to hold a triangle, unlike an ASCII solid
    // without facets, which adds none.
    ASSERT_EQ(m.mesh.bodies.size(), 1u);
    EXPECT_EQ(m.mesh.bodies[0].triangleCount, 0);
}

TEST_F(StlReader, NonFiniteBinaryTrianglesAreSkippedAndCounted)
{
    std::vector<StlFacet> f = facets(4);
    // One bad number, here the y of the second corner, drops the whole triangle. Its corners leave
    // no vertices behind, so facet 2 starts at vertex 3.
    f[1][4] = std::numeric_limits<float>::quiet_NaN();
    f[3][8] = -std::numeric_limits<float>::infinity();
    const LoadedModel m = readStl(binaryStl(f), "part");
    EXPECT_TRUE(m.error.isEmpty());
    ASSERT_EQ(m.mesh.triangles.size(), 2u);
    EXPECT_EQ(m.mesh.vertices[3].z, 2.0);   // the third facet follows the first
    EXPECT_EQ(m.mesh.bodies[0].triangleCount, 2);
    EXPECT_EQ(m.warnings, QStringList{"skipped 2 triangles with non-numeric coordinates"});

    setEnglish(false);
    // The warning text is made during reading, so the file has to be read again after the switch.
    EXPECT_EQ(readStl(binaryStl(f), "part").warnings,
              QStringList{"пропущено 2 треугольников с нечисловыми координатами"});
}

TEST_F(StlReader, AsciiSolidsBecomeBodies)
{
    struct Case {
        const char *what;
        QByteArray text;
        std::vector<std::pair<QString, QString>> bodies;   // name, material
        std::vector<int> counts;
    };
    // An unnamed solid takes the fallback name as its material too, while an implicit body gets
    // the name but an empty material. Facets after an endsolid open a new implicit body instead of
    // joining an earlier one, which gives the counts 1, 1, 2.
    const Case cases[] = {
        {"two solids, consecutive ranges",
         "solid a\n" + kGoodFacet + kGoodFacet + "endsolid a\nsolid b\n" + kGoodFacet + "endsolid b\n",
         {{"a", "a"}, {"b", "b"}}, {2, 1}},
        {"unnamed solid takes the file's name", "solid\n" + kGoodFacet + "endsolid\n", {{"part", "part"}}, {1}},
        {"name trimmed of blanks", "solid    my body   \n" + kGoodFacet + "endsolid\n",
         {{"my body", "my body"}}, {1}},
        {"solid without facets adds no body", "solid e\nendsolid e\nsolid f\n" + kGoodFacet + "endsolid f\n",
         {{"f", "f"}}, {1}},
        {"second endsolid adds nothing", "solid a\n" + kGoodFacet + "endsolid a\nendsolid a\n", {{"a", "a"}}, {1}},
        {"facets outside a solid form an implicit body",
         kGoodFacet + "solid a\n" + kGoodFacet + "endsolid a\n" + kGoodFacet + kGoodFacet,
         {{"part", ""}, {"a", "a"}, {"part", ""}}, {1, 1, 2}},
        {"solid not closed at the end", "solid a\n" + kGoodFacet, {{"a", "a"}}, {1}},
        {"CR LF line ends", QByteArray("solid a\r\n" + kGoodFacet + "endsolid a\r\n").replace("\n", "\r\n"),
         {{"a", "a"}}, {1}},
        {"UTF-8 name", "solid плата\n" + kGoodFacet + "endsolid\n", {{"плата", "плата"}}, {1}},
    };
    for (const Case &c : cases) {
        const LoadedModel m = readStl(c.text, "part");
        EXPECT_TRUE(m.error.isEmpty()) << c.what;
        EXPECT_TRUE(m.warnings.isEmpty()) << c.what;
        ASSERT_EQ(m.mesh.bodies.size(), c.bodies.size()) << c.what;
        // Bodies cover the triangle list in order and without gaps: a body starts where the counts
        // before it add up to, so counts 2 and 1 give starts 0 and 2.
        int first = 0;
        for (size_t i = 0; i < c.bodies.size(); ++i) {
            EXPECT_EQ(m.mesh.bodies[i].name, c.bodies[i].first) << c.what;
            EXPECT_EQ(m.mesh.bodies[i].material, c.bodies[i].second) << c.what;
            EXPECT_EQ(m.mesh.bodies[i].firstTriangle, first) << c.what;
            EXPECT_EQ(m.mesh.bodies[i].triangleCount, c.counts[i]) << c.what;
            first += c.counts[i];
        }
        EXPECT_EQ(int(m.mesh.triangles.size()), first) << c.what;
        EXPECT_EQ(m.mesh.vertices.size(), size_t(3 * first)) << c.what;
    }
}

TEST_F(StlReader, AsciiLoopsWithoutThreeUsableCornersAreSkipped)
{
    const QByteArray fourCorners = QByteArray("outer loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\n"
                                              "vertex 0 1 0\nendloop\n");
    // The four bad loops have a fourth corner, a decimal comma, a nan and a corner with two
    // numbers. A nan counts here as a missing corner, not as the non-numeric triangle of the
    // binary form. The good facets on either side show that reading goes on after a bad loop.
    const QByteArray text = "solid a\n" + kGoodFacet + fourCorners + asciiFacet("0 0 0", "1,5 0 0", "0 1 0")
                          + asciiFacet("0 0 0", "nan 0 0", "0 1 0") + asciiFacet("0 0 0", "1 0", "0 1 0")
                          + kGoodFacet + "endsolid a\n";
    const LoadedModel m = readStl(text, "part");
    EXPECT_TRUE(m.error.isEmpty());
    EXPECT_EQ(m.mesh.triangles.size(), 2u);
    EXPECT_EQ(m.mesh.vertices.size(), 6u);
    EXPECT_EQ(m.warnings, QStringList{"skipped 4 faces that do not have three vertices"});

    setEnglish(false);
    EXPECT_EQ(readStl(text, "part").warnings, QStringList{"пропущено 4 граней не из трёх вершин"});
}

TEST_F(StlReader, KeywordsAreCaseSensitive)
{
    const QByteArray text = QByteArray("SOLID A\n  FACET NORMAL 0 0 1\n    OUTER LOOP\n      VERTEX 0 0 0\n"
                                       "      VERTEX 1 0 0\n      VERTEX 0 1 0\n    ENDLOOP\n  ENDFACET\nENDSOLID A\n");
    const LoadedModel m = readStl(text, "part");
    EXPECT_EQ(m.error, "the file contains no triangles");
    // Not even an implicit body appears, since no facet was recognised.
    EXPECT_TRUE(m.mesh.bodies.empty());

    setEnglish(false);
    EXPECT_EQ(readStl(text, "part").error, "в файле нет ни одного треугольника");
}
