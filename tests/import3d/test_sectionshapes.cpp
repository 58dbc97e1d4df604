/*
 * Checks how the loops of a cut model become the shapes of a project. loopsToShapes takes the mesh
 * for its body names, the section for its loops, one BodyMaterial per mesh body, a placement and
 * the first free id, and returns the shapes with notes for the user. Metal and absorber loops pass
 * through as polygons or polylines, while dielectrics must come out as convex pieces. Names and
 * notes exist in two languages chosen by a LanguageGuard. The last test runs the whole path from
 * prisms through slicing and simplifying to shapes.
 */
#include "languageguard.h"
#include "meshsection.h"
#include "sectionmeshes.h"
#include "sectionplacement.h"
#include "sectionshapes.h"
#include "sectionsimplify.h"
#include "shapegeometry.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace import3d;

namespace {

// These numbers are written into the material field of a shape and compared with it, so their
// values matter and not just their order.
enum { Metal = 0, Wall = 1, Absorber = 2, Dielectric = 3 };

// Only the names of the bodies matter to the shapes.
Mesh namedBodies(const QStringList &names)
{
    Mesh m;
    for (const QString &name : names) {
        MeshBody b;
        b.name = name;
        m.bodies.push_back(b);
    }
    return m;
}

SectionLoop closedLoop(const QList<QPointF> &points)
{
    return SectionLoop{points, true};
}

SectionLoop openLoop(const QList<QPointF> &points)
{
    return SectionLoop{points, false};
}

// Keeps openLoops in step with the loops, because the general note about unclosed loops takes its
// number from that field. Sections built by hand must set it themselves.
MeshSection oneBody(int body, const QList<SectionLoop> &loops)
{
    MeshSection s;
    s.bodies.append(BodySection{body, loops});
    for (const SectionLoop &l : loops)
        s.openLoops += l.closed ? 0 : 1;
    return s;
}

// Names in output order, so one comparison checks the number of shapes, their order and their
// numbering.
QStringList names(const SectionShapes &r)
{
    QStringList out;
    for (const tpl::Shape &s : r.shapes)
        out.append(s.name);
    return out;
}

// Takes each area without its sign, so the sum does not depend on the direction of the loops. It
// equals the filled area only if the pieces do not overlap.
double totalArea(const SectionShapes &r)
{
    double sum = 0;
    for (const tpl::Shape &s : r.shapes)
        sum += std::abs(tpl::polygonSignedArea(s.vertices));
    return sum;
}

// What every shape made here carries besides its geometry: a static block
// with all four sides, no profile and nothing of plasma.
void expectPlainBlock(const tpl::Shape &s)
{
    for (const tpl::RectSide &side : s.sides) {
        EXPECT_TRUE(side.present);
        EXPECT_FALSE(side.ownMaterial);
    }
    EXPECT_FALSE(s.epsProfile);
    EXPECT_FALSE(s.nOn || s.bOn || s.yOn || s.sigmaOn);
    EXPECT_EQ(s.vx, 0.0);
    EXPECT_EQ(s.vy, 0.0);
}

// Inserted, metal, permittivity 1: the material for tests in which the dielectric rules should
// play no part.
const BodyMaterial kMetal{true, Metal, 1.0};

} // namespace

TEST(LoopsToShapes, MetalLoopsBecomePolygonsNumberedFromTheFirstFreeId)
{
    const Mesh mesh = namedBodies({"Plate", "Solo"});
    MeshSection section;
    // A second loop inside the first stays a polygon of its own for metal; no hole is cut.
    section.bodies.append(BodySection{0, {closedLoop(rectangle(0, 0, 4, 2)), closedLoop(rectangle(1, 0.5, 2, 1))}});
    section.bodies.append(BodySection{1, {closedLoop(rectangle(5, 5, 6, 6))}});
    const SectionPlacement placement{1, false, QPointF(100, 50)};
    // The absorber is given 7.0 on purpose: its shape must still come out with eps 1.
    const QList<BodyMaterial> materials{kMetal, {true, Absorber, 7.0}};

    LanguageGuard english(true);
    const SectionShapes r = loopsToShapes(mesh, section, materials, placement, 17);
    // The loop number appears only where a body gives more than one shape, so "Solo" keeps its
    // plain name. The ids run on across bodies: 17, 18, 19.
    EXPECT_EQ(names(r), QStringList({"Plate, loop 1", "Plate, loop 2", "Solo"}));
    ASSERT_EQ(r.shapes.size(), 3);
    const int materialOf[] = {Metal, Metal, Absorber};
    for (int i = 0; i < 3; ++i) {
        const tpl::Shape &s = r.shapes[i];
        EXPECT_EQ(s.id, 17 + i);
        EXPECT_EQ(s.kind, 2);
        EXPECT_EQ(s.material, materialOf[i]);
        // Only a dielectric carries the chosen permittivity.
        EXPECT_EQ(s.eps, 1.0);
        expectPlainBlock(s);
    }
    EXPECT_EQ(r.shapes[0].vertices, placeLoop(section.bodies[0].loops[0], placement));
    EXPECT_EQ(r.shapes[2].vertices, placeLoop(section.bodies[1].loops[0], placement));
    EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join('\n').toStdString();

    LanguageGuard russian(false);
    EXPECT_EQ(names(loopsToShapes(mesh, section, materials, placement, 1)),
              QStringList({"Plate — контур 1", "Plate — контур 2", "Solo"}));
}

TEST(LoopsToShapes, OpenMetalLoopsArePolylinesAndPointsAreDroppedWithoutANumber)
{
    const Mesh mesh = namedBodies({"Wire"});
    // The single point gives no shape, but it is still an unclosed loop. openLoops is therefore 3:
    // the point and the two open lines, without the last loop, which claims to be closed.
    const MeshSection section = oneBody(0, {openLoop({{0, 0}}), openLoop({{0, 0}, {3, 1}}),
                                            openLoop({{0, 0}, {1, 0}, {1, 1}}), closedLoop({{0, 0}, {1, 0}})});
    LanguageGuard english(true);
    const SectionShapes r = loopsToShapes(mesh, section, {kMetal}, SectionPlacement{}, 5);
    ASSERT_EQ(r.shapes.size(), 3);
    EXPECT_EQ(names(r), QStringList({"Wire, loop 1", "Wire, loop 2", "Wire, loop 3"}));
    EXPECT_EQ(r.shapes[0].kind, 3);
    EXPECT_EQ(r.shapes[0].vertices, QList<QPointF>({{0, 0}, {3, 1}}));
    EXPECT_EQ(r.shapes[1].kind, 3);
    // Two points cannot close: a polyline, whatever the loop says.
    EXPECT_EQ(r.shapes[2].kind, 3);
    // Ids start at 5 and the dropped point uses none, so the third shape has id 7, just as its
    // name says loop 3.
    EXPECT_EQ(r.shapes[2].id, 7);
    EXPECT_EQ(r.notes, QStringList({"loops that did not close: 3. Metal and walls were inserted as polylines - "
                                    "check the gaps on the canvas"}));

    // A body whose only loop is a point adds nothing.
    EXPECT_TRUE(loopsToShapes(mesh, oneBody(0, {openLoop({{1, 1}})}), {kMetal}, SectionPlacement{}, 1).shapes.isEmpty());
}

TEST(LoopsToShapes, NonConvexDielectricIsSplitIntoConvexPiecesWithItsEps)
{
    Mesh mesh;
    addPrism(mesh, lShape(), 0, 1, "Sub");
    // Cutting at half the height stays clear of the prism's end faces at 0 and 1.
    const MeshSection section = sliceMesh(mesh, tpl::SlicePlane::XY, 0.5);
    const QList<BodyMaterial> materials{{true, Dielectric, 4.4}};

    LanguageGuard english(true);
    const SectionShapes r = loopsToShapes(mesh, section, materials, SectionPlacement{0, false, QPointF(10, 10)}, 3);
    EXPECT_EQ(names(r), QStringList({"Sub, part 1 of 2", "Sub, part 2 of 2"}));
    for (const tpl::Shape &s : r.shapes) {
        EXPECT_EQ(s.kind, 2);
        EXPECT_EQ(s.material, Dielectric);
        EXPECT_EQ(s.eps, 4.4);
        EXPECT_TRUE(tpl::isConvexPolygon(s.vertices));
        // A positive signed area means that the pieces run counter-clockwise.
        EXPECT_GT(tpl::polygonSignedArea(s.vertices), 0.0);
        expectPlainBlock(s);
        for (const QPointF &p : s.vertices) {
            EXPECT_GE(p.x(), 10.0);
            EXPECT_GE(p.y(), 10.0);
        }
    }
    EXPECT_EQ(r.shapes[1].id, 4);
    // The pieces together must have the area of the L, 3. With the check that each is convex, this
    // catches a lost piece or an overlap.
    EXPECT_NEAR(totalArea(r), 3.0, 1e-9);
    EXPECT_EQ(r.notes, QStringList({"'Sub' is not convex: the kernel fills only a convex polygon, "
                                    "so the section is split into 2 convex pieces with the same eps"}));

    LanguageGuard russian(false);
    const SectionShapes ru = loopsToShapes(mesh, section, materials, SectionPlacement{}, 3);
    EXPECT_EQ(names(ru), QStringList({"Sub — часть 1 из 2", "Sub — часть 2 из 2"}));
    EXPECT_EQ(ru.notes, QStringList({"«Sub» невыпуклое: ядро заливает только выпуклый многоугольник, "
                                     "поэтому сечение разбито на 2 выпуклых куска с той же eps"}));
}

TEST(LoopsToShapes, DielectricTriangleGetsAFourthPointAndAHoleIsLeftOut)
{
    const Mesh mesh = namedBodies({"Prism", "Washer"});
    MeshSection section;
    // This triangle is already convex, so it is not split and earns no note. It only gains a
    // vertex, and its area must stay 4 * 3 / 2 = 6.
    section.bodies.append(BodySection{0, {closedLoop({{0, 0}, {4, 0}, {0, 3}})}});
    section.bodies.append(
        BodySection{1, {closedLoop(rectangle(10, 0, 14, 4)), closedLoop(rectangle(11, 1, 13, 3))}});
    LanguageGuard english(true);
    const SectionShapes r =
        loopsToShapes(mesh, section, {{true, Dielectric, 2.2}, {true, Dielectric, 9.8}}, SectionPlacement{}, 1);
    ASSERT_GE(r.shapes.size(), 3);
    EXPECT_EQ(r.shapes[0].name, "Prism");
    EXPECT_EQ(r.shapes[0].vertices.size(), 4);
    EXPECT_NEAR(tpl::polygonSignedArea(r.shapes[0].vertices), 6.0, 1e-12);
    SectionShapes washer;
    // Whatever follows the prism belongs to the washer. The number of pieces is left open; only
    // their total counts: 16 for the outer square less 4 for the hole.
    washer.shapes = r.shapes.mid(1);
    EXPECT_NEAR(totalArea(washer), 16.0 - 4.0, 1e-9);
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_TRUE(r.notes[0].startsWith("'Washer' is not convex")) << r.notes[0].toStdString();
}

TEST(LoopsToShapes, OpenDielectricLoopsAreReportedNotFilled)
{
    const Mesh mesh = namedBodies({"Leaky"});
    LanguageGuard english(true);
    // One unclosed loop leads to two notes: the first names the body and says that its loops were
    // left out, the second gives the total for the section.
    const SectionShapes r = loopsToShapes(mesh, oneBody(0, {openLoop({{0, 0}, {1, 0}, {1, 1}})}),
                                          {{true, Dielectric, 3.0}}, SectionPlacement{}, 1);
    EXPECT_TRUE(r.shapes.isEmpty());
    EXPECT_EQ(r.notes,
              QStringList({"'Leaky': 1 loop not closed - such loops cannot be filled and were not inserted. "
                           "The model is apparently not watertight: check in CAD that the body is solid",
                           "loops that did not close: 1. Metal and walls were inserted as polylines - "
                           "check the gaps on the canvas"}));

    LanguageGuard russian(false);
    const SectionShapes ru = loopsToShapes(mesh, oneBody(0, {openLoop({{0, 0}, {1, 0}, {1, 1}})}),
                                           {{true, Dielectric, 3.0}}, SectionPlacement{}, 1);
    ASSERT_EQ(ru.notes.size(), 2);
    EXPECT_EQ(ru.notes[0], "«Leaky»: 1 контур не замкнулось — залить такое нельзя, они не вставлены. "
                           "Модель, видимо, «не герметична»: в CAD проверьте, что тело твёрдое");
    EXPECT_EQ(ru.notes[1], "контуров, которые не замкнулись: 1. Металл и стенки вставлены ломаными — "
                           "проверьте разрывы на холсте");
}

TEST(LoopsToShapes, NotClosedCountTakesTheNounOfItsNumber)
{
    struct Row {
        int count;
        const char *russian;
        const char *english;
    };
    // Russian takes "контур" after a final 1, "контура" after 2 to 4 and "контуров" otherwise,
    // except that 11 to 14 always take "контуров". So 21 goes with 1, but 111 goes with 11, which
    // is why the last two digits have to be looked at. English has one singular, for 1.
    const Row rows[] = {
        {1, "1 контур", "1 loop"},       {2, "2 контура", "2 loops"},    {4, "4 контура", "4 loops"},
        {5, "5 контуров", "5 loops"},    {11, "11 контуров", "11 loops"}, {12, "12 контуров", "12 loops"},
        {14, "14 контуров", "14 loops"}, {20, "20 контуров", "20 loops"}, {21, "21 контур", "21 loops"},
        {22, "22 контура", "22 loops"},  {24, "24 контура", "24 loops"}, {111, "111 контуров", "111 loops"},
    };
    const Mesh mesh = namedBodies({"B"});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.count);
        QList<SectionLoop> loops;
        // Each loop is a separate horizontal segment at its own height, so no two of them touch.
        for (int i = 0; i < row.count; ++i)
            loops.append(openLoop({{0, double(i)}, {1, double(i)}}));
        const MeshSection section = oneBody(0, loops);
        for (bool english : {false, true}) {
            LanguageGuard language(english);
            const SectionShapes r = loopsToShapes(mesh, section, {{true, Dielectric, 2.0}}, SectionPlacement{}, 1);
            ASSERT_EQ(r.notes.size(), 2);
            const QString expected = QString::fromUtf8(english ? "'B': " : "«B»: ") +
                                     QString::fromUtf8(english ? row.english : row.russian) +
                                     QString::fromUtf8(english ? " not closed" : " не замкнулось");
            EXPECT_TRUE(r.notes[0].startsWith(expected)) << r.notes[0].toStdString();
            // The general note carries the same number, since oneBody counted these loops into
            // openLoops.
            EXPECT_TRUE(r.notes[1].contains(QString::number(row.count)));
        }
    }
}

TEST(LoopsToShapes, UnnamedBodiesAreNumberedAndNamesAreCleanedForCp1251)
{
    // The first two bodies are not cut. They are there to show that an unnamed body is numbered by
    // its place in the mesh: index 2 gives "body 3" although it comes first in the section.
    const Mesh mesh = namedBodies({"a", "b", "   ", "", QString::fromUtf8("  Деталь 中 №1 "), "Plate %2"});
    MeshSection section;
    for (int g = 2; g < 6; ++g)
        section.bodies.append(BodySection{g, {closedLoop(rectangle(g, 0, g + 1, 1))}});
    // Materials are looked up by the body's index in the mesh, so the list needs six entries even
    // though only four bodies are cut.
    const QList<BodyMaterial> materials(6, kMetal);
    for (bool english : {true, false}) {
        LanguageGuard language(english);
        const SectionShapes r = loopsToShapes(mesh, section, materials, SectionPlacement{}, 1);
        EXPECT_EQ(names(r), QStringList({english ? "body 3" : "тело 3", english ? "body 4" : "тело 4",
                                         QString::fromUtf8("Деталь ? №1"), "Plate %2"}));
    }
    // A name with a placeholder stays as it is in the numbered forms too.
    LanguageGuard english(true);
    // Two loops force the numbered form. If the name were put into a pattern by one arg() call and
    // the number by the next, the %2 inside the name would be replaced as well, giving "Plate 1,
    // loop 1".
    const SectionShapes r = loopsToShapes(mesh, oneBody(5, {closedLoop(rectangle(0, 0, 1, 1)),
                                                            closedLoop(rectangle(2, 0, 3, 1))}),
                                          materials, SectionPlacement{}, 1);
    EXPECT_EQ(names(r), QStringList({"Plate %2, loop 1", "Plate %2, loop 2"}));
}

TEST(LoopsToShapes, BodiesNotInsertedGiveNothingButTheirOpenLoopsCount)
{
    const Mesh mesh = namedBodies({"Kept", "Skipped", "Unlisted"});
    MeshSection section;
    section.bodies.append(BodySection{0, {closedLoop(rectangle(0, 0, 1, 1))}});
    section.bodies.append(BodySection{1, {openLoop({{0, 0}, {1, 1}}), closedLoop(rectangle(0, 0, 1, 1))}});
    section.bodies.append(BodySection{2, {openLoop({{0, 0}, {2, 2}})}});
    // Set by hand: one open loop is in the body switched off and one in the body without a
    // material. Both count in the note although neither gives a shape.
    section.openLoops = 2;
    // The list ends before "Unlisted", and a body without an entry is treated as not inserted.
    const QList<BodyMaterial> materials{kMetal, {false, Metal, 1.0}};
    LanguageGuard english(true);
    const SectionShapes r = loopsToShapes(mesh, section, materials, SectionPlacement{}, 9);
    EXPECT_EQ(names(r), QStringList({"Kept"}));
    // Bodies that are left out use up no ids, so the kept one has the first.
    EXPECT_EQ(r.shapes[0].id, 9);
    EXPECT_EQ(r.notes, QStringList({"loops that did not close: 2. Metal and walls were inserted as polylines - "
                                    "check the gaps on the canvas"}));
}

TEST(SectionDescription, NamesThePlaneTheNormalAxisAndTheOffset)
{
    struct Row {
        tpl::SlicePlane plane;
        const char *file;
        double offset;
        const char *english;
        const char *russian;
    };
    // The axis named is the one missing from the plane. The rows also show that a path is reduced
    // to its file name, that -1e-7 is written out without an exponent, that 40 gets no decimals,
    // and that a character outside cp1251 becomes "?" while Cyrillic stays.
    const Row rows[] = {
        {tpl::SlicePlane::XZ, "horn.stl", 2.5, "Geometry: slice of model horn.stl by plane XZ at Y = 2.5 mm",
         "Геометрия: срез модели horn.stl плоскостью XZ при Y = 2.5 мм"},
        {tpl::SlicePlane::XY, "/home/u/models/board.step", -1e-7,
         "Geometry: slice of model board.step by plane XY at Z = -0.0000001 mm",
         "Геометрия: срез модели board.step плоскостью XY при Z = -0.0000001 мм"},
        {tpl::SlicePlane::YZ, "корпус 中.obj", 40, "Geometry: slice of model корпус ?.obj by plane YZ at X = 40 mm",
         "Геометрия: срез модели корпус ?.obj плоскостью YZ при X = 40 мм"},
    };
    for (const Row &r : rows) {
        for (bool english : {true, false}) {
            LanguageGuard language(english);
            EXPECT_EQ(sectionDescription(QString::fromUtf8(r.file), r.plane, r.offset),
                      QString::fromUtf8(english ? r.english : r.russian));
        }
    }
}

TEST(Cp1251Clean, ReplacesWhatCp1251CannotHoldAndTrims)
{
    // Dashes, guillemets and the trademark sign exist in cp1251 and stay; tabs and line ends at
    // the edges go the way of blanks.
    EXPECT_EQ(cp1251Clean(QString::fromUtf8("\t Медь — «М1» ™ \n")), QString::fromUtf8("Медь — «М1» ™"));
    // Each character that does not fit gives its own "?", and the blank between them is kept.
    EXPECT_EQ(cp1251Clean(QString::fromUtf8(" αβ 中 ")), "?? ?");
    // The emoji is two UTF-16 units but one character, so it must give one question mark and not
    // two.
    EXPECT_EQ(cp1251Clean(QString::fromUtf8("😀x")), "?x");
    EXPECT_EQ(cp1251Clean("   "), "");
}

TEST(LoopsToShapes, CutPrismsGiveShapesOfTheirSectionAreas)
{
    // Round trip through the cut: a metal box, a dielectric ring (a washer
    // of 16 sides) and a dielectric L in its hole, all cut half way up.
    Mesh mesh;
    // The order of the three calls fixes the body indices, which the materials list below follows:
    // housing, ring, L.
    addPrism(mesh, rectangle(30, 0, 50, 10), 0, 10, "Housing");
    addRing(mesh, 16, 6, 3, 0, 10);
    addPrism(mesh, lShape(), 0, 10, "Teflon");
    weldVertices(mesh);
    MeshSection section = sliceMesh(mesh, tpl::SlicePlane::XY, 5);
    simplifySection(section, simplifyTolerance(0.1));
    const QList<BodyMaterial> materials{kMetal, {true, Dielectric, 9.8}, {true, Dielectric, 2.1}};
    LanguageGuard english(true);
    const SectionShapes r = loopsToShapes(mesh, section, materials, SectionPlacement{}, 1);

    double housing = 0, ring = 0, teflon = 0;
    for (const tpl::Shape &s : r.shapes) {
        const double a = std::abs(tpl::polygonSignedArea(s.vertices));
        // The ring was added without a name. It is the second body of the mesh, so its pieces
        // start with "body 2". A shape that fits none of the names fails the test, so no area can
        // go uncounted.
        if (s.name == "Housing")
            housing += a;
        else if (s.name.startsWith("body 2"))
            ring += a;
        else if (s.name.startsWith("Teflon"))
            teflon += a;
        else
            ADD_FAILURE() << s.name.toStdString();
    }
    // The housing is 20 by 10. The tolerance of 1e-9 on the areas means that simplifying may drop
    // needless points but must not shift an outline.
    EXPECT_NEAR(housing, 200.0, 1e-9);
    EXPECT_NEAR(ring, regularPolygonArea(16, 6) - regularPolygonArea(16, 3), 1e-9);
    EXPECT_NEAR(teflon, 3.0, 1e-9);
    // With the vertices welded before the cut, each loop closes, so no note about gaps is due.
    EXPECT_EQ(section.openLoops, 0);
    // One note for each dielectric that had to be split, the ring and the L; the metal box gives
    // none.
    EXPECT_EQ(r.notes.size(), 2);
}
