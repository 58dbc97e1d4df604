/*
 * Checks the blocks that tpl::shapeBlocks writes for shapes that are not rotated, then the
 * functions for keywords, body lines and formula text on their own. Builders take a shape by value
 * and change one aspect of it, so rows nest them; those that set the material overwrite what the
 * inner builder chose. shapeText puts the shape into a fresh project and lays out the blocks with
 * blockText. A shape may give no block, one or several: the first bears the shape's id, and the
 * rest take numbers from a counter that the call advances.
 */
#include "blocktext.h"

#include "language.h"
#include "topologyblocks.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Materials 0, 1 and 2 are the walls METAL, MAGNETIC and ABSORBER; 3 is used for dielectrics and
// plasma. The arguments go corner by corner, but the body lists both x before both y: 0, 0, 240, 2
// is written as 0.0; 240.0; 0.0; 2.0.
tpl::Shape rect(int id, const char *name, int material, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.kind = 0;
    s.material = material;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// Kind 2 is a closed outline and kind 3 an open polyline. Both write the same POLYGON keyword, so
// the kind shows only in the points: a wall outline is closed and a dielectric one put in
// clockwise order, while a polyline keeps its points as drawn.
tpl::Shape polygon(int id, const char *name, int kind, int material, QList<QPointF> vertices)
{
    tpl::Shape s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.kind = kind;
    s.material = material;
    s.vertices = vertices;
    return s;
}

// The centre does not appear in the body of a CIRCLE block: it goes to the link line, and the body
// holds radii and angles in radians.
tpl::Shape circle(int id, const char *name, int material, QPointF centre, double inner,
                  double outer, double from, double to)
{
    tpl::Shape s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.kind = 1;
    s.material = material;
    s.centre = centre;
    s.innerRadius = inner;
    s.outerRadius = outer;
    s.startAngle = from;
    s.endAngle = to;
    return s;
}

// Replaces whatever material the inner builder gave. The body holds eps less 1, so 4 is written as
// 3.0 and vacuum as 0.0.
tpl::Shape dielectric(tpl::Shape s, double eps)
{
    s.material = 3;
    s.eps = eps;
    return s;
}

// One component other than zero is enough to turn _STAT into _MOVE and to add a velocity line. For
// a wall it means that no block is written at all.
tpl::Shape moving(tpl::Shape s, double vx, double vy)
{
    s.vx = vx;
    s.vy = vy;
    return s;
}

// The file name alone does not save anything: the [name] prefix appears only when the shape's id
// is among the epsWriteIds of the step. Blanks around formula and name are trimmed by the writer.
tpl::Shape formulaProfile(tpl::Shape s, const char *formula, const char *file)
{
    s.material = 3;
    s.epsProfile = true;
    s.epsFormula = QString::fromUtf8(formula);
    s.epsFile = QString::fromUtf8(file);
    return s;
}

// Here the file is the source of the profile, so the body is a FILE line over the shape's bounding
// box, whatever its kind. Having the id in epsWriteIds makes no difference to it.
tpl::Shape fileProfile(tpl::Shape s, const char *file)
{
    s.material = 3;
    s.epsProfile = true;
    s.epsFromFile = true;
    s.epsFile = QString::fromUtf8(file);
    return s;
}

// Sides 0 and 1 are the bottom and the right, 2 is the top and 3 the left. Removing one splits a
// wall rectangle into a block per remaining side; a dielectric rectangle is still written whole.
tpl::Shape withoutSide(tpl::Shape s, int side)
{
    s.sides[static_cast<size_t>(side)].present = false;
    return s;
}

// The flag and the material go together: without ownMaterial the side would be written with the
// material of the rectangle.
tpl::Shape sideMaterial(tpl::Shape s, int side, int material)
{
    s.sides[static_cast<size_t>(side)].ownMaterial = true;
    s.sides[static_cast<size_t>(side)].material = material;
    return s;
}

// Spans 10 to 30 by 5 to 15 with no quantity switched on. Each plasma quantity that a test turns
// on afterwards adds one block over this area.
tpl::Shape plasmaRect()
{
    return rect(6, "plasma", 3, 10, 5, 30, 15);
}

// The number is written only when both texts are empty. A file name gives a FILE_N line over the
// box, and a formula takes the place of the number in the _N line.
tpl::Shape densityN(tpl::Shape s, double n, const char *file = "", const char *formula = "")
{
    s.nOn = true;
    s.nValue = n;
    s.nFile = QString::fromUtf8(file);
    s.nFormula = QString::fromUtf8(formula);
    return s;
}

// With exact off, the block reaches two grid steps beyond the plasma; with exact on it covers just
// the plasma. A formula set afterwards in bFormula replaces the number.
tpl::Shape fieldB(tpl::Shape s, double b, bool exact = false)
{
    s.bOn = true;
    s.bValue = b;
    s.bExact = exact;
    return s;
}

// Each call has its own project and its own copy of the counter, so rows cannot affect one
// another, and the first extra block is numbered 21. The language must be set before the comments
// are built, and it is reset to Russian for whatever runs next.
QString shapeText(const tpl::Shape &shape, bool english, bool comments = true,
                  const QSet<int> &epsWriteIds = {}, int counter = 20)
{
    setEnglish(english);
    tpl::Project project;
    project.shapes.append(shape);
    const QString text = blockText(tpl::shapeBlocks(project, shape, comments, epsWriteIds, counter));
    setEnglish(false);
    return text;
}

// One row of the table. epsWriteIds holds the ids of the shapes whose eps map is saved in this
// step, and expected is UTF-8 because some comments are Russian.
struct BodyCase
{
    const char *fault;
    tpl::Shape shape;
    bool english;
    QSet<int> epsWriteIds;
    const char *expected;
};

// Every body the block writer makes, byte for byte, with comment and link.
TEST(ShapeBlocks, BodiesCommentsAndLinksAreWrittenExactly)
{
    // Shapes with a formula or file profile are written relative to a local origin: the rectangle
    // 80 to 120 by 30 to 50 has its middle at (100, 40), so its body runs from -20 to 20 and -10
    // to 10 and its link holds 100.0; 40.0. The widened field B grows by two steps of 1: x 10 to
    // 30 becomes 8 to 32, and y 5 to 15 becomes 3 to 17.
    const BodyCase cases[] = {
        {"metal strip", rect(1, "strip", 0, 0, 0, 240, 2), true, {},
         " BLOCK 1;   ! strip\n"
         "  RECT_STAT METAL; 0.0; 240.0; 0.0; 2.0;\n"
         " END_B\n"
         " T 1; 0.0; 0.0;\n"},
        {"unnamed magnetic wall has no comment", rect(2, "", 1, 0, 78, 240, 80), true, {},
         " BLOCK 2;\n"
         "  RECT_STAT MAGNETIC; 0.0; 240.0; 78.0; 80.0;\n"
         " END_B\n"
         " T 2; 0.0; 0.0;\n"},
        {"dielectric sector linked at its centre",
         dielectric(circle(3, "sector", 0, QPointF(50, 40), 0, 5, 0, 1), 4), true, {},
         " BLOCK 3;   ! sector\n"
         "  CIRCLE_STAT 3.0; 0.0; 5.0; 0.0; 1.0;\n"
         " END_B\n"
         " T 3; 50.0; 40.0;\n"},
        {"vacuum dielectric writes 0.0", dielectric(rect(4, "air", 3, 1, 2, 3, 4), 1), false, {},
         " BLOCK 4;   ! air\n"
         "  RECT_STAT 0.0; 1.0; 3.0; 2.0; 4.0;\n"
         " END_B\n"
         " T 4; 0.0; 0.0;\n"},
        {"corners as stored, not sorted", dielectric(rect(4, "", 3, 30, 20, 10, 5), 2.2), true, {},
         " BLOCK 4;\n"
         "  RECT_STAT 1.2; 30.0; 10.0; 20.0; 5.0;\n"
         " END_B\n"
         " T 4; 0.0; 0.0;\n"},
        {"moving dielectric rectangle: velocity after the corners",
         moving(dielectric(rect(5, "", 3, 90, 45, 95, 55), 4), 5, 0), true, {},
         " BLOCK 5;\n"
         "  RECT_MOVE 3.0; 90.0; 95.0; 45.0; 55.0;\n"
         "   5.0; 0.0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"},
        {"moving circle: velocity after the angles",
         moving(dielectric(circle(5, "", 3, QPointF(10, 10), 1, 2, 0, 3), 2), 0, -1.5), true, {},
         " BLOCK 5;\n"
         "  CIRCLE_MOVE 1.0; 1.0; 2.0; 0.0; 3.0;\n"
         "   0.0; -1.5;\n"
         " END_B\n"
         " T 5; 10.0; 10.0;\n"},
        {"moving polygon: velocity and rotation rate before the vertices",
         moving(dielectric(polygon(7, "", 2, 3, {{0, 0}, {0, 4}, {6, 0}}), 2.2), 5, -2.5), true, {},
         " BLOCK 7;\n"
         "  POLYGON_MOVE 1.2;\n"
         "   5.0; -2.5; 0.0;\n"
         "   L 0.0; 0.0;\n"
         "   L 0.0; 4.0;\n"
         "   L 6.0; 0.0;\n"
         " END_B\n"
         " T 7; 0.0; 0.0;\n"},
        {"metal rectangle without its top: three side polylines, counter numbers",
         withoutSide(rect(8, "box", 0, 0, 0, 10, 4), 2), true, {},
         " BLOCK 8;   ! box -- bottom, metal\n"
         "  POLYGON_STAT METAL;\n"
         "   L 0.0; 0.0;\n"
         "   L 5.0; 0.0;\n"
         "   L 10.0; 0.0;\n"
         " END_B\n"
         " BLOCK 21;   ! box -- right, metal\n"
         "  POLYGON_STAT METAL;\n"
         "   L 10.0; 0.0;\n"
         "   L 10.0; 2.0;\n"
         "   L 10.0; 4.0;\n"
         " END_B\n"
         " BLOCK 22;   ! box -- left, metal\n"
         "  POLYGON_STAT METAL;\n"
         "   L 0.0; 4.0;\n"
         "   L 0.0; 2.0;\n"
         "   L 0.0; 0.0;\n"
         " END_B\n"
         " T 8; 0.0; 0.0;\n"
         " T 21; 0.0; 0.0;\n"
         " T 22; 0.0; 0.0;\n"},
        {"side of its own material, Russian comment, replacement name",
         withoutSide(withoutSide(withoutSide(sideMaterial(rect(9, "", 0, 0, 0, 10, 4), 3, 2), 0), 1), 2),
         false, {},
         " BLOCK 9;   ! фигура 9 — лево, поглотитель\n"
         "  POLYGON_STAT ABSORBER;\n"
         "   L 0.0; 4.0;\n"
         "   L 0.0; 2.0;\n"
         "   L 0.0; 0.0;\n"
         " END_B\n"
         " T 9; 0.0; 0.0;\n"},
        {"dielectric rectangle with a removed side is written whole",
         withoutSide(dielectric(rect(10, "", 3, 0, 0, 10, 4), 3), 2), true, {},
         " BLOCK 10;\n"
         "  RECT_STAT 2.0; 0.0; 10.0; 0.0; 4.0;\n"
         " END_B\n"
         " T 10; 0.0; 0.0;\n"},
        {"formula profile, English comment starts with !",
         formulaProfile(rect(4, "Lens", 3, 80, 30, 120, 50), "2+x/10", ""), true, {},
         " BLOCK 4;! Lens -- eps profile by formula\n"
         "  RECT_STAT (2+x/10)-1; -20.0; 20.0; -10.0; 10.0;\n"
         " END_B\n"
         " T 4; 100.0; 40.0;\n"},
        {"formula profile, Russian comment starts with blanks",
         formulaProfile(rect(4, "Lens", 3, 80, 30, 120, 50), " 2+x/10 ", ""), false, {},
         " BLOCK 4;   ! Lens — профиль eps по формуле\n"
         "  RECT_STAT (2+x/10)-1; -20.0; 20.0; -10.0; 10.0;\n"
         " END_B\n"
         " T 4; 100.0; 40.0;\n"},
        {"profile saved to its file in this step",
         formulaProfile(rect(4, "Lens", 3, 80, 30, 120, 50), "2+x/10", " lens "), true, {4},
         " BLOCK 4;! Lens -- eps profile by formula; the result is saved to lens.eps\n"
         "  RECT_STAT [lens](2+x/10)-1; -20.0; 20.0; -10.0; 10.0;\n"
         " END_B\n"
         " T 4; 100.0; 40.0;\n"},
        {"same profile in a later step: no map saved again",
         formulaProfile(rect(4, "Lens", 3, 80, 30, 120, 50), "2+x/10", "lens"), false, {7},
         " BLOCK 4;   ! Lens — тот же профиль eps; файл уже записан на первом шаге\n"
         "  RECT_STAT (2+x/10)-1; -20.0; 20.0; -10.0; 10.0;\n"
         " END_B\n"
         " T 4; 100.0; 40.0;\n"},
        {"formula exponents written out",
         formulaProfile(rect(4, "", 3, 0, 0, 2, 2), "1e-3*x+2E2", ""), true, {},
         " BLOCK 4;! shape 4 -- eps profile by formula\n"
         "  RECT_STAT (0.001*x+200.0)-1; -1.0; 1.0; -1.0; 1.0;\n"
         " END_B\n"
         " T 4; 1.0; 1.0;\n"},
        {"formula profile relative to its own origin, moving polygon",
         [] {
             // The own origin (10, 10) takes the place of the middle of the shape. It is
             // subtracted from each vertex, giving (0, 0), (10, 0), (0, 10), and the order is then
             // reversed to run clockwise. The velocity line comes before the vertices and has a
             // third number, the rotation rate.
             tpl::Shape s = moving(formulaProfile(polygon(4, "p", 2, 3, {{10, 10}, {20, 10}, {10, 20}}),
                                                  "r", ""), 1, 0);
             s.ownOrigin = true;
             s.origin = QPointF(10, 10);
             return s;
         }(),
         true, {},
         " BLOCK 4;! p -- eps profile by formula\n"
         "  POLYGON_MOVE (r)-1;\n"
         "   1.0; 0.0; 0.0;\n"
         "   L 0.0; 10.0;\n"
         "   L 10.0; 0.0;\n"
         "   L 0.0; 0.0;\n"
         " END_B\n"
         " T 4; 10.0; 10.0;\n"},
        {"formula profile of a circle is not shifted",
         formulaProfile(circle(4, "c", 3, QPointF(30, 40), 0, 5, 0, 6.283185307179586), "r/2", ""),
         true, {},
         " BLOCK 4;! c -- eps profile by formula\n"
         "  CIRCLE_STAT (r/2)-1; 0.0; 5.0; 0.0; 6.283185307;\n"
         " END_B\n"
         " T 4; 30.0; 40.0;\n"},
        {"profile read from file over a polygon's box",
         fileProfile(polygon(4, "Lens", 2, 3, {{80, 30}, {120, 30}, {100, 50}}), "lens"), true, {4},
         " BLOCK 4;! Lens -- eps distribution is read from lens.eps\n"
         "  FILE lens; -20.0; 20.0; -10.0; 10.0;\n"
         " END_B\n"
         " T 4; 100.0; 40.0;\n"},
        {"profile read from file, Russian",
         fileProfile(rect(4, "", 3, 80, 30, 120, 50), "lens"), false, {},
         " BLOCK 4;   ! фигура 4 — распределение eps читается из lens.eps\n"
         "  FILE lens; -20.0; 20.0; -10.0; 10.0;\n"
         " END_B\n"
         " T 4; 100.0; 40.0;\n"},
        {"profile wins over plasma quantities",
         densityN(formulaProfile(rect(4, "", 3, 0, 0, 2, 2), "2", ""), 1e6), true, {},
         " BLOCK 4;! shape 4 -- eps profile by formula\n"
         "  RECT_STAT (2)-1; -1.0; 1.0; -1.0; 1.0;\n"
         " END_B\n"
         " T 4; 1.0; 1.0;\n"},
        {"plasma density by number and widened magnetisation",
         fieldB(densityN(plasmaRect(), 1e6), 0.1), true, {},
         " BLOCK 6;   ! plasma -- density N = 1000000 m^-3\n"
         "  RECT_STAT_N 1000000.0; 10.0; 30.0; 5.0; 15.0;\n"
         " END_B\n"
         " BLOCK 21;   ! plasma -- magnetization B = 0.1 T, block wider than the plasma by 2 steps\n"
         "  RECT_STAT_B 0.1; 8.0; 32.0; 3.0; 17.0;\n"
         " END_B\n"
         " T 6; 0.0; 0.0;\n"
         " T 21; 0.0; 0.0;\n"},
        // Above a domain 80 mm high: the top side stays where the plasma ends.
        {"magnetised plasma wholly above the domain",
         fieldB(densityN(rect(6, "plasma", 3, 10, 83, 30, 85), 1e6), 0.1), true, {},
         " BLOCK 6;   ! plasma -- density N = 1000000 m^-3\n"
         "  RECT_STAT_N 1000000.0; 10.0; 30.0; 83.0; 85.0;\n"
         " END_B\n"
         " BLOCK 21;   ! plasma -- magnetization B = 0.1 T, block wider than the plasma by 2 steps\n"
         "  RECT_STAT_B 0.1; 8.0; 32.0; 81.0; 85.0;\n"
         " END_B\n"
         " T 6; 0.0; 0.0;\n"
         " T 21; 0.0; 0.0;\n"},
        {"plasma from file, exact magnetisation, Russian",
         fieldB(densityN(plasmaRect(), 0, " plasma "), 0.25, true), false, {},
         " BLOCK 6;   ! plasma — концентрация N читается из файла plasma.eps\n"
         "  FILE_N plasma; 10.0; 30.0; 5.0; 15.0;\n"
         " END_B\n"
         " BLOCK 21;   ! plasma — подмагничивание B = 0.25 Тл, блок ровно по плазме\n"
         "  RECT_STAT_B 0.25; 10.0; 30.0; 5.0; 15.0;\n"
         " END_B\n"
         " T 6; 0.0; 0.0;\n"
         " T 21; 0.0; 0.0;\n"},
        {"every quantity in the order N, B, Y, sigma, relative to the plasma origin",
         [] {
             // Takes N and B from formulas, Y from a file and sigma from a number, so each source
             // is met in one shape. The own origin (20, 10) moves the box to -10 to 10 by -5 to 5,
             // and all four blocks carry that same origin in their links.
             tpl::Shape s = fieldB(densityN(plasmaRect(), 0, "", "1e18*x"), 0, true);
             s.bFormula = QStringLiteral("0.1+y");
             s.yOn = true;
             s.yFile = QStringLiteral("loss");
             s.sigmaOn = true;
             s.sigmaValue = 2.5;
             s.plasmaOwnOrigin = true;
             s.plasmaOrigin = QPointF(20, 10);
             return s;
         }(),
         true, {},
         " BLOCK 6;   ! plasma -- density N is given by a formula of the coordinates\n"
         "  RECT_STAT_N 1000000000000000000.0*x; -10.0; 10.0; -5.0; 5.0;\n"
         " END_B\n"
         " BLOCK 21;   ! plasma -- magnetization B is given by a formula of the coordinates, block exactly over the plasma\n"
         "  RECT_STAT_B 0.1+y; -10.0; 10.0; -5.0; 5.0;\n"
         " END_B\n"
         " BLOCK 22;   ! plasma -- parameter Y is read from file loss.eps\n"
         "  FILE_Y loss; -10.0; 10.0; -5.0; 5.0;\n"
         " END_B\n"
         " BLOCK 23;   ! plasma -- conductivity sigma = 2.5 S/m\n"
         "  RECT_STAT_S 2.5; -10.0; 10.0; -5.0; 5.0;\n"
         " END_B\n"
         " T 6; 20.0; 10.0;\n"
         " T 21; 20.0; 10.0;\n"
         " T 22; 20.0; 10.0;\n"
         " T 23; 20.0; 10.0;\n"},
        {"plasma circle by number linked at its centre",
         densityN(circle(11, "disc", 0, QPointF(50, 40), 0, 5, 0, 6.283185307179586), 2e5), true, {},
         " BLOCK 11;   ! disc -- density N = 200000 m^-3\n"
         "  CIRCLE_STAT_N 200000.0; 0.0; 5.0; 0.0; 6.283185307;\n"
         " END_B\n"
         " T 11; 50.0; 40.0;\n"},
        {"plasma circle from file over its box, linked at the origin",
         densityN(circle(11, "disc", 0, QPointF(50, 40), 0, 5, 0, 6.283185307179586), 0, "ne"), true, {},
         " BLOCK 11;   ! disc -- density N is read from file ne.eps\n"
         "  FILE_N ne; 45.0; 55.0; 35.0; 45.0;\n"
         " END_B\n"
         " T 11; 0.0; 0.0;\n"},
        {"plasma polygon with Y by number, drawn counter-clockwise",
         [] {
             // The material is metal, yet no METAL is written: a plasma quantity that is switched
             // on decides the body. The outline is also treated like a dielectric one, reversed to
             // clockwise and not closed.
             tpl::Shape s = polygon(12, "", 2, 0, {{0, 0}, {4, 0}, {0, 3}});
             s.yOn = true;
             s.yValue = 0.5;
             return s;
         }(),
         false, {},
         " BLOCK 12;   ! фигура 12 — параметр Y = 0.5 (сеточные потери)\n"
         "  POLYGON_STAT_Y 0.5;\n"
         "   L 0.0; 3.0;\n"
         "   L 4.0; 0.0;\n"
         "   L 0.0; 0.0;\n"
         " END_B\n"
         " T 12; 0.0; 0.0;\n"},
        {"dielectric polygon drawn counter-clockwise is reversed",
         dielectric(polygon(13, "", 2, 3, {{0, 0}, {4, 0}, {4, 3}}), 3), true, {},
         " BLOCK 13;\n"
         "  POLYGON_STAT 2.0;\n"
         "   L 4.0; 3.0;\n"
         "   L 4.0; 0.0;\n"
         "   L 0.0; 0.0;\n"
         " END_B\n"
         " T 13; 0.0; 0.0;\n"},
        {"wall polygon is closed",
         polygon(14, "", 2, 2, {{0, 0}, {4, 0}, {4, 3}}), true, {},
         " BLOCK 14;\n"
         "  POLYGON_STAT ABSORBER;\n"
         "   L 0.0; 0.0;\n"
         "   L 4.0; 0.0;\n"
         "   L 4.0; 3.0;\n"
         "   L 0.0; 0.0;\n"
         " END_B\n"
         " T 14; 0.0; 0.0;\n"},
        {"wall polygon drawn closed is not closed twice",
         polygon(14, "", 2, 0, {{0, 0}, {4, 0}, {4, 3}, {1e-13, -1e-13}}), true, {},
         " BLOCK 14;\n"
         "  POLYGON_STAT METAL;\n"
         "   L 0.0; 0.0;\n"
         "   L 4.0; 0.0;\n"
         "   L 4.0; 3.0;\n"
         "   L 0.0000000000001; -0.0000000000001;\n"
         " END_B\n"
         " T 14; 0.0; 0.0;\n"},
        {"two-point polyline gets its midpoint",
         polygon(15, "wire", 3, 0, {{0, 0}, {10, 4}}), true, {},
         " BLOCK 15;   ! wire\n"
         "  POLYGON_STAT METAL;\n"
         "   L 0.0; 0.0;\n"
         "   L 5.0; 2.0;\n"
         "   L 10.0; 4.0;\n"
         " END_B\n"
         " T 15; 0.0; 0.0;\n"},
        {"two-point wall polygon gets its midpoint",
         polygon(15, "", 2, 1, {{0, 0}, {10, 4}}), true, {},
         " BLOCK 15;\n"
         "  POLYGON_STAT MAGNETIC;\n"
         "   L 0.0; 0.0;\n"
         "   L 5.0; 2.0;\n"
         "   L 10.0; 4.0;\n"
         " END_B\n"
         " T 15; 0.0; 0.0;\n"},
        {"open dielectric polyline stays open and unreversed",
         dielectric(polygon(16, "", 3, 3, {{0, 0}, {4, 0}, {4, 3}}), 2), true, {},
         " BLOCK 16;\n"
         "  POLYGON_STAT 1.0;\n"
         "   L 0.0; 0.0;\n"
         "   L 4.0; 0.0;\n"
         "   L 4.0; 3.0;\n"
         " END_B\n"
         " T 16; 0.0; 0.0;\n"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the fault text tells which row
    // failed.
    for (const BodyCase &c : cases)
        EXPECT_EQ(shapeText(c.shape, c.english, true, c.epsWriteIds), QString::fromUtf8(c.expected))
            << c.fault;
}

// Writes each shape twice, with and without comments, and demands that blocks, numbers and bodies
// agree. A reader can then switch comments off without changing the task itself.
TEST(ShapeBlocks, CommentsOffChangeNothingButTheComments)
{
    // The shapes cover side blocks, plasma blocks, a saved profile and a plain named shape. Each
    // must be one that gets a comment, as the loop expects non-empty ones; an unnamed plain
    // rectangle would fail there.
    const tpl::Shape shapes[] = {
        withoutSide(rect(8, "box", 0, 0, 0, 10, 4), 2),
        fieldB(densityN(plasmaRect(), 1e6), 0.1),
        formulaProfile(rect(4, "Lens", 3, 80, 30, 120, 50), "2+x/10", "lens"),
        rect(1, "strip", 0, 0, 0, 240, 2),
    };
    for (const tpl::Shape &shape : shapes) {
        tpl::Project project;
        project.shapes.append(shape);
        // Two counters with the same start, because shapeBlocks advances the one it is given. With
        // a shared counter the second call would number its extra blocks differently and the texts
        // could not match.
        int withCounter = 20;
        int withoutCounter = 20;
        const QList<tpl::TopologyBlock> with =
            tpl::shapeBlocks(project, shape, true, {4}, withCounter);
        const QList<tpl::TopologyBlock> without =
            tpl::shapeBlocks(project, shape, false, {4}, withoutCounter);
        // Stops the test when the sizes differ, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(with.size(), without.size()) << shape.name.toStdString();
        EXPECT_EQ(withCounter, withoutCounter);
        for (qsizetype i = 0; i < with.size(); ++i) {
            EXPECT_FALSE(with.at(i).comment.isEmpty());
            EXPECT_TRUE(without.at(i).comment.isEmpty());
            // Clears the comment on a copy, so that comparing the laid-out texts covers number,
            // body and link in one step.
            tpl::TopologyBlock stripped = with.at(i);
            stripped.comment.clear();
            EXPECT_EQ(blockText(stripped), blockText(without.at(i)));
        }
    }
}

// The kernels refuse METAL, MAGNETIC and ABSORBER under a _MOVE keyword; such
// a shape must not reach the task in any form.
TEST(ShapeBlocks, MovingWallsGiveNoBlockAndTakeNoNumber)
{
    // Holds each wall material and each kind of shape. The last two rows are rectangles that would
    // be split into side blocks if they stood still, so the refusal has to cover the sides as
    // well.
    const tpl::Shape shapes[] = {
        moving(rect(1, "", 2, 90, 45, 95, 55), 5, 0),
        moving(rect(1, "", 0, 0, 0, 1, 1), 0, -1),
        moving(circle(1, "", 1, QPointF(5, 5), 0, 2, 0, 1), 1, 1),
        moving(polygon(1, "", 2, 0, {{0, 0}, {1, 0}, {0, 1}}), 1, 0),
        moving(polygon(1, "", 3, 2, {{0, 0}, {1, 0}}), 1, 0),
        moving(withoutSide(rect(1, "", 0, 0, 0, 10, 4), 2), 1, 0),
        moving(sideMaterial(rect(1, "", 0, 0, 0, 10, 4), 0, 2), 0, 3),
    };
    for (const tpl::Shape &shape : shapes) {
        tpl::Project project;
        int counter = 20;
        // The counter has to stay at 20 too: a number used up without a block would leave a gap in
        // the numbering of the blocks that follow.
        EXPECT_TRUE(tpl::shapeBlocks(project, shape, true, {}, counter).isEmpty())
            << shape.kind << " material " << shape.material;
        EXPECT_EQ(counter, 20);
    }
}

// shapeBlockLines does not refuse a moving wall; that decision belongs to shapeBlocks. Called
// directly, it joins the keyword and the wall name it is given, then writes the corners and puts
// the velocity on a second line.
TEST(ShapeBlocks, BodyLinesOfAMovingAbsorberKeepTheirLayout)
{
    const tpl::Shape shape = moving(rect(1, "", 2, 90, 45, 95, 55), 5, 0);
    EXPECT_EQ(tpl::shapeBlockLines(shape, tpl::blockKeyword(shape), tpl::wallKeyword(2)),
              QStringList({"  RECT_MOVE ABSORBER; 90.0; 95.0; 45.0; 55.0;", "   5.0; 0.0;"}));
}

TEST(ShapeBlocks, KeywordsOfKindsAndMaterials)
{
    // The first half of the keyword comes from the kind and the second from the velocity. An
    // unknown kind such as 7 leaves the first half empty. A velocity of -0.0 equals zero and
    // counts as standing still, whereas NaN differs from zero and counts as moving.
    struct Case
    {
        int kind;
        double vx, vy;
        const char *keyword;
    } const cases[] = {
        {0, 0, 0, "RECT_STAT"},   {1, 0, 0, "CIRCLE_STAT"}, {2, 0, 0, "POLYGON_STAT"},
        {3, 0, 0, "POLYGON_STAT"}, {0, 0, 1, "RECT_MOVE"},  {1, -1, 0, "CIRCLE_MOVE"},
        {3, 2, 2, "POLYGON_MOVE"}, {7, 0, 0, "_STAT"},       {0, -0.0, 0, "RECT_STAT"},
        {0, 0, std::numeric_limits<double>::quiet_NaN(), "RECT_MOVE"},
    };
    for (const Case &c : cases) {
        tpl::Shape s;
        s.kind = c.kind;
        s.vx = c.vx;
        s.vy = c.vy;
        EXPECT_EQ(tpl::blockKeyword(s), QString::fromLatin1(c.keyword)) << c.kind;
    }
    // Only 0, 1 and 2 name walls. An empty result means that the material is not a wall, on either
    // side of that range.
    EXPECT_EQ(tpl::wallKeyword(0), QStringLiteral("METAL"));
    EXPECT_EQ(tpl::wallKeyword(1), QStringLiteral("MAGNETIC"));
    EXPECT_EQ(tpl::wallKeyword(2), QStringLiteral("ABSORBER"));
    EXPECT_TRUE(tpl::wallKeyword(3).isEmpty());
    EXPECT_TRUE(tpl::wallKeyword(-1).isEmpty());
}

// An unknown kind together with an unknown material leaves the frame of the block and its link,
// with nothing in between. The body function returns an empty list, without even a keyword line.
TEST(ShapeBlocks, UnknownKindAndMaterialAreWrittenWithoutGeometry)
{
    tpl::Shape s = rect(3, "", 9, 0, 0, 1, 1);
    // Set after rect, which always makes kind 0.
    s.kind = 5;
    EXPECT_EQ(shapeText(s, true), QStringLiteral(" BLOCK 3;\n END_B\n T 3; 0.0; 0.0;\n"));
    EXPECT_EQ(tpl::shapeBlockLines(s, QStringLiteral("X"), QString()), QStringList());
}

TEST(FormulaExponents, NumbersWithExponentsAreWrittenOut)
{
    // Only complete numbers are rewritten. In x1e3 and a.1e3 the digits belong to a name, and
    // 1e3.5 is not a well-formed number, so all three stay as they are. In 2.5e-3+y the minus
    // belongs to the exponent and the plus to the sum, which gives 0.0025+y. Text without an
    // exponent, like 2.5, passes through unchanged.
    struct Case
    {
        const char *in;
        const char *out;
    } const cases[] = {
        {"1e3*x", "1000.0*x"},
        {"2.5e-3+y", "0.0025+y"},
        {".5e2", "50.0"},
        {"x1e3", "x1e3"},
        {"a.1e3", "a.1e3"},
        {"1e-3*x+2E2", "0.001*x+200.0"},
        {"1.5E+2*r-3e0", "150.0*r-3.0"},
        {"exp(1e1)", "exp(10.0)"},
        {"1e3.5", "1e3.5"},
        {"2.5", "2.5"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tpl::expandFormulaExponents(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

// A formula of blanks alone counts as unset, so the number is written. Otherwise the formula wins
// over the number, trimmed and with its exponents written out: " 1e2*x " becomes 100.0*x.
TEST(FormulaExponents, QuantityTextPrefersATrimmedFormula)
{
    EXPECT_EQ(tpl::quantityText(1e6, QString()), QStringLiteral("1000000.0"));
    EXPECT_EQ(tpl::quantityText(1e6, QStringLiteral("   ")), QStringLiteral("1000000.0"));
    EXPECT_EQ(tpl::quantityText(5, QStringLiteral(" 1e2*x ")), QStringLiteral("100.0*x"));
}

// The kernels read a block body line by line; a formula that runs onto a
// line of its own breaks the block, and in a step macro the definition.
TEST(FormulaExponents, FormulasWithLineBreaksStayOnTheirBodyLine)
{
    // The three kinds of line break are spread over the formulas. Each break character turns into
    // one blank, so \r\n leaves two: the Y formula becomes 0.001*x, two blanks and +y.
    tpl::Shape yLoss = plasmaRect();
    yLoss.yOn = true;
    yLoss.yFormula = QStringLiteral("1e-3*x\r\n+y");
    tpl::Shape sigma = plasmaRect();
    sigma.sigmaOn = true;
    sigma.sigmaFormula = QStringLiteral("2\r*x");
    // Exact, so that the box stays at 10 to 30 by 5 to 15 like that of the other plasma rows.
    tpl::Shape field = fieldB(plasmaRect(), 0, true);
    field.bFormula = QStringLiteral("0.1\n*y");
    // One row per formula field, because a break left in just one of them would still split a
    // body. The lens is centred on (0, 0), so its local coordinates equal the stored ones.
    const struct
    {
        const char *what;
        tpl::Shape shape;
        QSet<int> epsWriteIds;
        const char *body;
    } rows[] = {
        {"eps profile", formulaProfile(rect(4, "lens", 3, -20, -10, 20, 10), "2+\nx/10", ""), {},
         "  RECT_STAT (2+ x/10)-1; -20.0; 20.0; -10.0; 10.0;"},
        {"saved eps profile", formulaProfile(rect(4, "lens", 3, -20, -10, 20, 10), "2+\nx/10", "lens"),
         {4}, "  RECT_STAT [lens](2+ x/10)-1; -20.0; 20.0; -10.0; 10.0;"},
        {"density N", densityN(plasmaRect(), 0, "", "1e6\n*x"), {},
         "  RECT_STAT_N 1000000.0 *x; 10.0; 30.0; 5.0; 15.0;"},
        {"loss Y", yLoss, {}, "  RECT_STAT_Y 0.001*x  +y; 10.0; 30.0; 5.0; 15.0;"},
        {"conductivity", sigma, {}, "  RECT_STAT_S 2 *x; 10.0; 30.0; 5.0; 15.0;"},
        {"magnetisation", field, {}, "  RECT_STAT_B 0.1 *y; 10.0; 30.0; 5.0; 15.0;"},
    };
    for (const auto &r : rows) {
        tpl::Project project;
        project.shapes.append(r.shape);
        int counter = 20;
        const QList<tpl::TopologyBlock> blocks =
            tpl::shapeBlocks(project, r.shape, false, r.epsWriteIds, counter);
        // Each shape has a single profile or quantity, hence one block. The ASSERT also guards
        // first() below, which needs a list that is not empty.
        ASSERT_EQ(blocks.size(), 1) << r.what;
        // Compares the whole list of lines, so a formula that spilled onto a second line would
        // fail even if the first one looked right.
        EXPECT_EQ(blocks.first().lines, QStringList(QString::fromUtf8(r.body))) << r.what;
    }
}

} // namespace
