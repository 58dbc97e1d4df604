/*
 * Feeds short OBJ texts to readObj and MTL files to readMtl and checks the resulting triangles,
 * bodies, colours, warnings and errors. The OBJ text is passed in memory, while material libraries
 * are real files in a temporary directory that readObj is given to look in. Messages depend on a
 * program-wide language setting: each test starts in English and some switch to Russian part way,
 * after their English checks. Positions in OBJ text are numbered from 1, whereas vertices and
 * triangles in the mesh are numbered from 0.
 */
#include "modelbytes.h"
#include "language.h"
#include "objreader.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace import3d;

namespace {

// The corners of a unit square at z = 0, in order round it. Tests append their own lines, so these
// are positions 1 to 4 unless something is put in front.
const QByteArray kFourPositions = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

class ObjReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language outlives the fixture, so SetUp chooses it for each test and TearDown puts
        // Russian back for whatever runs next in the process.
        setEnglish(true);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { setEnglish(false); }

    // Creates or overwrites a file in the temporary directory. A failed ASSERT_TRUE leaves only
    // this helper, so the calling test goes on and fails at its own checks.
    void write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // "model" stands for the file's name, which readObj uses for bodies that have no group; the
    // directory is where mtllib names are looked up.
    LoadedModel read(const QByteArray &text) { return readObj(text, "model", dir.path()); }

    // Positions of one triangle's corners as indices into kFourPositions' points.
    static std::vector<int> cornersAsPositions(const LoadedModel &m, size_t t)
    {
        std::vector<int> out;
        const MeshTriangle &tri = m.mesh.triangles.at(t);
        for (int32_t v : {tri.a, tri.b, tri.c}) {
            const Vec3 &p = m.mesh.vertices.at(size_t(v));
            // Recovers the 1-based OBJ number from the coordinates, because mesh indices follow
            // the order of first use. The point (1, 1) has neither x nor y zero and gives 3; (0,
            // 1) gives 4. This works only for the points of kFourPositions.
            out.push_back(p.x == 0 ? (p.y == 0 ? 1 : 4) : (p.y == 0 ? 2 : 3));
        }
        return out;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ObjReader, FacesBecomeTriangleFansOverTheirPositions)
{
    struct Case {
        const char *what;
        QByteArray faces;
        std::vector<std::vector<int>> triangles;
    };
    const Case cases[] = {
        {"quad is a fan of two", "f 1 2 3 4\n", {{1, 2, 3}, {1, 3, 4}}},
        {"texture and normal references ignored", "f 1/7/2 2//5 3/1\n", {{1, 2, 3}}},
        {"negative indices count back from the last position", "f -3 -2 -1\n", {{2, 3, 4}}},
        {"CR LF and runs of blanks", "f   4\t 3  2\r\n", {{4, 3, 2}}},
    };
    for (const Case &c : cases) {
        const LoadedModel m = read(kFourPositions + c.faces);
        EXPECT_TRUE(m.error.isEmpty()) << c.what;
        ASSERT_EQ(m.mesh.triangles.size(), c.triangles.size()) << c.what;
        for (size_t t = 0; t < c.triangles.size(); ++t)
            EXPECT_EQ(cornersAsPositions(m, t), c.triangles[t]) << c.what;
    }
}

TEST_F(ObjReader, FacesWithBadCornersAreSkippedAndCounted)
{
    // References are judged against the positions read so far, so a face cannot use a later v
    // line. By the line with -6 five positions exist, so -5 would be the first and -6 falls before
    // it. The two extreme numbers check that parsing and negating an index do not overflow into a
    // valid one.
    const QByteArray text = kFourPositions
                          + "f 1 2 3\n"
                            "f 0 1 2\n"                        // corner 0
                            "f 1 2 9\n"                        // beyond the positions read
                            "f 1 2 5\nv 9 9 9\n"               // a position read only later
                            "f -6 1 2\n"                       // back past the first position
                            "f 1 x 2\n"                        // not a number
                            "f 1 2 -9223372036854775808\n"     // the most negative 64-bit index
                            "f 1 2 99999999999999999999\n"     // beyond 64 bits
                            "f 1 2\n";                         // two corners: ignored, not counted
    const LoadedModel m = read(text);
    EXPECT_TRUE(m.error.isEmpty());
    EXPECT_EQ(m.mesh.triangles.size(), 1u);
    EXPECT_EQ(m.warnings, QStringList{"skipped 7 faces referring to missing vertices"});

    setEnglish(false);
    EXPECT_EQ(read(text).warnings, QStringList{"пропущено 7 граней со ссылками мимо вершин"});
}

TEST_F(ObjReader, NonFinitePositionsAreSkippedAndLaterIndicesStayRight)
{
    // Positions 1, 3 and 6 are not finite. They still take their numbers, so "f 2 4 5" keeps its
    // meaning, while the faces naming 1 or 3 are dropped like faces with missing vertices.
    const QByteArray text = "v nan 0 0\nv 0 0 0\nv inf 1 1\nv 1 0 0\nv 0 1 0\nv 0 0 -inf\n"
                            "f 2 4 5\nf 1 4 5\nf 2 3 4\n";
    const LoadedModel m = read(text);
    EXPECT_TRUE(m.error.isEmpty());
    ASSERT_EQ(m.mesh.triangles.size(), 1u);
    for (const Vec3 &v : m.mesh.vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // Corner b was written as position 4, which is (1, 0, 0). Had the skipped positions lost their
    // numbers, 4 would no longer point there.
    EXPECT_EQ(m.mesh.vertices.at(size_t(m.mesh.triangles[0].b)).x, 1.0);
    EXPECT_EQ(m.warnings, (QStringList{"skipped 3 vertices with non-numeric coordinates",
                                       "skipped 2 faces referring to missing vertices"}));

    setEnglish(false);
    EXPECT_EQ(read(text).warnings.first(), "пропущено 3 вершин с нечисловыми координатами");
}

TEST_F(ObjReader, WithoutFacesTheFileFails)
{
    // Positions alone, empty text and a lone comment all end in the same error, so an empty file
    // has no message of its own.
    for (const QByteArray &text : {kFourPositions, QByteArray(), QByteArray("# only a comment\n")}) {
        EXPECT_EQ(read(text).error, "the file contains no faces (f lines)");
    }
    setEnglish(false);
    EXPECT_EQ(read(kFourPositions).error, "в файле нет ни одной грани (строк f)");
}

TEST_F(ObjReader, BodiesFromGroupsAndMaterialRuns)
{
    // The colours come from this library only in the cases that name it with mtllib; the other
    // cases show the default 0xA0A8B8 with hasColor false.
    write("lib.mtl", "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\n");
    struct Body {
        QString name, material;
        bool hasColor;
        uint32_t color;
        int first, count;
    };
    struct Case {
        const char *what;
        QByteArray text;
        std::vector<Body> bodies;
    };
    // A body's name joins the group, or the file's name, with the material by " / ", unless the
    // two are equal. The colour is settled by the libraries read before usemtl. Bodies own
    // consecutive triangles: in the case with two groups the first has triangle 0 and the second
    // has triangles 1 and 2. A usemtl or g line with no faces after it leaves no body behind.
    const Case cases[] = {
        {"no group or material: the file's name", "f 1 2 3\n", {{"model", "model", false, 0xA0A8B8, 0, 1}}},
        {"group and coloured material joined", "mtllib lib.mtl\ng body\nusemtl red\nf 1 2 3\n",
         {{"body / red", "red", true, 0xFF0000, 0, 1}}},
        {"material without a group joins the file's name", "mtllib lib.mtl\nusemtl red\nf 1 2 3\n",
         {{"model / red", "red", true, 0xFF0000, 0, 1}}},
        {"material named like the group", "g red\nusemtl red\nf 1 2 3\n", {{"red", "red", false, 0xA0A8B8, 0, 1}}},
        {"usemtl before mtllib stays uncoloured", "usemtl red\nmtllib lib.mtl\nf 1 2 3\n",
         {{"model / red", "red", false, 0xA0A8B8, 0, 1}}},
        {"group after faces opens a new body; inner blanks kept",
         "g first\nf 1 2 3\ng second  part\nf 1 3 4\nf 2 3 4\n",
         {{"first", "first", false, 0xA0A8B8, 0, 1}, {"second  part", "second  part", false, 0xA0A8B8, 1, 2}}},
        {"two usemtl without faces leave no empty body", "mtllib lib.mtl\nusemtl red\nusemtl green\nf 1 2 3\n",
         {{"model / green", "green", true, 0x00FF00, 0, 1}}},
        {"unknown library leaves bodies uncoloured", "mtllib missing.mtl\nusemtl red\nf 1 2 3\n",
         {{"model / red", "red", false, 0xA0A8B8, 0, 1}}},
    };
    for (const Case &c : cases) {
        const LoadedModel m = read(kFourPositions + c.text);
        EXPECT_TRUE(m.error.isEmpty()) << c.what;
        ASSERT_EQ(m.mesh.bodies.size(), c.bodies.size()) << c.what;
        for (size_t i = 0; i < c.bodies.size(); ++i) {
            const MeshBody &b = m.mesh.bodies[i];
            EXPECT_EQ(b.name, c.bodies[i].name) << c.what;
            EXPECT_EQ(b.material, c.bodies[i].material) << c.what;
            EXPECT_EQ(b.hasColor, c.bodies[i].hasColor) << c.what;
            EXPECT_EQ(b.color, c.bodies[i].color) << c.what;
            EXPECT_EQ(b.firstTriangle, c.bodies[i].first) << c.what;
            EXPECT_EQ(b.triangleCount, c.bodies[i].count) << c.what;
        }
    }
}

// The model loads uncoloured; the import's report says which library was
// not read and why, where before it said nothing.
TEST_F(ObjReader, AnUnreadableMaterialLibraryIsAWarning)
{
    const QByteArray text = kFourPositions + "mtllib lib.mtl\nusemtl red\nf 1 2 3\n";
    const QString library = dir.filePath("lib.mtl");
    struct Case
    {
        const char *what;
        QString reason;
    };
    // The expected reason is the system's own text for ENOENT, so the test does not depend on how
    // the platform words it.
    std::vector<Case> cases = {{"missing", qt_error_string(ENOENT)}};
    for (const specialfiles::Special &special : specialfiles::kAll)
        cases.push_back({special.label, library + QStringLiteral(": not a regular file")});
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (i > 0) {
            // cases has the missing file in front, so case i belongs to kAll[i - 1]. For i = 0
            // nothing is created and the library is really absent.
            ASSERT_TRUE(specialfiles::make(specialfiles::kAll[i - 1].kind, library.toStdString()));
        }
        const LoadedModel m = read(text);
        EXPECT_TRUE(m.error.isEmpty());
        ASSERT_EQ(m.mesh.bodies.size(), 1u);
        EXPECT_FALSE(m.mesh.bodies[0].hasColor);
        EXPECT_EQ(m.warnings, QStringList{"material library 'lib.mtl' could not be read (" + cases[i].reason
                                          + ") - the bodies have none of its colours"});
    }
    // The last special file is still in place here, so the Russian text must give the reason for a
    // file that is not regular.
    setEnglish(false);
    EXPECT_EQ(read(text).warnings,
              QStringList{QStringLiteral("библиотека материалов «lib.mtl» не прочитана (") + library
                          + QStringLiteral(": это не обычный файл) — её цветов у тел нет")});

    // A library that reads gives no warning.
    QFile::remove(library);
    // QFile::remove does not delete directories and rmdir deletes nothing else, so both are called
    // and their results ignored. The path must be free before a regular library can be written
    // there.
    QDir(dir.path()).rmdir("lib.mtl");
    write("lib.mtl", "newmtl red\nKd 1 0 0\n");
    EXPECT_TRUE(read(text).warnings.isEmpty());
}

TEST_F(ObjReader, PositionsEnterTheMeshOnceWhenFirstUsed)
{
    // The extra position in front moves the square's corners to numbers 2 to 5. The two faces
    // share positions 2 and 4 across different bodies, and both must refer to the same mesh
    // vertices.
    const LoadedModel m = read("v 5 5 5\n" + kFourPositions + "g a\nf 2 3 4\ng b\nf 2 4 5\n");
    ASSERT_EQ(m.mesh.bodies.size(), 2u);
    EXPECT_EQ(m.mesh.vertices.size(), 4u);   // the unused first position never enters
    EXPECT_EQ(m.mesh.triangles[1].a, m.mesh.triangles[0].a);
    EXPECT_EQ(m.mesh.triangles[1].b, m.mesh.triangles[0].c);
}

TEST_F(ObjReader, DiffuseComponentsRoundToBytes)
{
    struct Case {
        const char *kd;
        uint32_t color;
    };
    // Components are clamped to 0..1, multiplied by 255 and rounded, then packed as RRGGBB: 0.5
    // gives 127.5 and 0x80, 0.25 gives 63.75 and 0x40, 0.1 gives 25.5 and 0x1A. NaN and text that
    // is not a number count as 0, while infinity clamps to 0xFF.
    const Case cases[] = {
        {"0 0 0", 0x000000}, {"0.5 0.25 0.1", 0x80401A}, {"1 1 1", 0xFFFFFF}, {"1.2 -0.1 0.5", 0xFF0080},
        {"nan inf -inf", 0x00FF00}, {"x 1 1", 0x00FFFF},
    };
    for (const Case &c : cases) {
        write("kd.mtl", QByteArray("newmtl m\nKd ") + c.kd + "\n");
        const QMap<QString, uint32_t> colours = readMtl(dir.filePath("kd.mtl"));
        ASSERT_TRUE(colours.contains("m")) << c.kd;
        EXPECT_EQ(colours["m"], c.color) << c.kd;
    }
    EXPECT_TRUE(readMtl(dir.filePath("absent.mtl")).isEmpty());
}

TEST_F(ObjReader, MaterialLibraryKeepsTheLastColourPerName)
{
    // The first Kd has no material to belong to and is ignored, as is Ka. The name loses its outer
    // blanks but keeps the double one inside, and the later Kd replaces the earlier. Material x
    // has no Kd and gets no entry, so one colour remains.
    write("lib.mtl", "Kd 1 1 1\nnewmtl  copper  plate \nKa 1 1 1\nKd 1 0.5 0\nKd 0 0 1\nnewmtl x\n");
    const QMap<QString, uint32_t> colours = readMtl(dir.filePath("lib.mtl"));
    EXPECT_EQ(colours.size(), 1);
    EXPECT_EQ(colours.value("copper  plate"), 0x0000FFu);
}
