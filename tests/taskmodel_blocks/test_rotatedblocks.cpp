/*
 * Checks how tpl::writeRotatedShape writes a shape turned about a pivot. The angle is a piece of
 * text, a number or a name such as Ang__, so coordinates come out as expressions in cos and sin
 * that the tests compare as strings and never evaluate. Further tests call the term, coordinate
 * and vertex-line functions directly. Blocks beyond the first take their numbers from a counter
 * passed in by the caller, which the call advances.
 */
#include "blocktext.h"

#include "language.h"
#include "rotatedblocks.h"
#include "tplproject.h"

#include <gtest/gtest.h>

namespace {

// A full turn in radians. A circle that runs from 0 to this value counts as a whole ring, whose
// angles need no rotation, and it is written as 6.283185307.
constexpr double kTwoPi = 6.283185307179586;

// autoPivot has to be off for the given point to count. The offsets in the expected expressions
// are measured from this point.
tpl::Project pivotAt(double x, double y)
{
    tpl::Project project;
    project.autoPivot = false;
    project.pivot = QPointF(x, y);
    return project;
}

// The sides keep their defaults, so a metal rectangle made here is written as one closed polygon
// until a case removes a side.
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

// Start and end angle are in radians, while the rotation angle is in degrees; that is why the
// expected text multiplies only the latter by 0.0174532925199433. The name stays empty, so
// comments fall back to the id, as in "shape 3".
tpl::Shape circle(int id, int material, QPointF centre, double inner, double outer, double from,
                  double to)
{
    tpl::Shape s;
    s.id = id;
    s.kind = 1;
    s.material = material;
    s.centre = centre;
    s.innerRadius = inner;
    s.outerRadius = outer;
    s.startAngle = from;
    s.endAngle = to;
    return s;
}

// The counter is a by-value parameter here, so each call starts afresh and extra blocks are
// numbered from 21. The language is set before the blocks are built, because their comments depend
// on it, and put back to Russian afterwards.
QString rotatedText(const tpl::Project &project, const tpl::Shape &shape, const char *angle,
                    bool english, bool comments = true, int counter = 20)
{
    setEnglish(english);
    const QString text = blockText(
        tpl::writeRotatedShape(project, shape, QString::fromLatin1(angle), counter, comments));
    setEnglish(false);
    return text;
}

// The angle is kept as text because it is copied unchanged, in parentheses, into each expression.
struct RotatedCase
{
    const char *fault;
    tpl::Shape shape;
    const char *angle;
    bool english;
    const char *expected;
};

// Pivot (100, 40) throughout.
TEST(RotatedBlocks, BodiesAndLinkExpressionsAreWrittenExactly)
{
    // A point at offset (dx, dy) from the pivot gets x = 100 + dx*cos - dy*sin and y = 40 + dx*sin
    // + dy*cos, with the minus sign carried inside the number. The first circle has offset (10,
    // 0), so its x keeps only the cos term and its y only the sin term.
    const RotatedCase cases[] = {
        {"metal sector: angles and centre follow the angle",
         circle(3, 0, QPointF(110, 40), 0, 5, 0, 1), "30", true,
         " BLOCK 3;   ! shape 3 -- rotates together with the object\n"
         "  CIRCLE_STAT METAL; 0.0; 5.0; 0.0+(30)*0.0174532925199433; 1.0+(30)*0.0174532925199433;\n"
         " END_B\n"
         " T 3; 100.0+(10.0)*cos((30)*0.0174532925199433); 40.0+(10.0)*sin((30)*0.0174532925199433);\n"},
        {"whole ring keeps plain angles, only its centre moves",
         circle(3, 3, QPointF(100, 50), 2, 5, 0, kTwoPi), "Ang__", false,
         " BLOCK 3;   ! фигура 3 — поворачивается вместе с объектом\n"
         "  CIRCLE_STAT 0.0; 2.0; 5.0; 0.0; 6.283185307;\n"
         " END_B\n"
         " T 3; 100.0+(-10.0)*sin((Ang__)*0.0174532925199433); 40.0+(10.0)*cos((Ang__)*0.0174532925199433);\n"},
        {"metal rectangle with uniform sides: one closed polygon",
         rect(4, "plate", 0, 100, 40, 110, 50), "Ang__", true,
         " BLOCK 4;   ! plate -- rotates together with the object\n"
         "  POLYGON_STAT METAL;\n"
         "   L 100.0; 40.0;\n"
         "   L 100.0+(10.0)*cos((Ang__)*0.0174532925199433); 40.0+(10.0)*sin((Ang__)*0.0174532925199433);\n"
         "   L 100.0+(10.0)*cos((Ang__)*0.0174532925199433)+(-10.0)*sin((Ang__)*0.0174532925199433); "
         "40.0+(10.0)*sin((Ang__)*0.0174532925199433)+(10.0)*cos((Ang__)*0.0174532925199433);\n"
         "   L 100.0+(-10.0)*sin((Ang__)*0.0174532925199433); 40.0+(10.0)*cos((Ang__)*0.0174532925199433);\n"
         "   L 100.0; 40.0;\n"
         " END_B\n"
         " T 4; 0.0; 0.0;\n"},
        {"dielectric rectangle: four vertices clockwise",
         [] {
             // The corners come out clockwise as offsets (0, 1), (2, 1), (2, 0), (0, 0), and the
             // outline is not closed by a repeated point as the metal one is. Even the angle 0
             // leaves the expressions in place, since the text is not evaluated.
             tpl::Shape s = rect(4, "", 3, 100, 40, 102, 41);
             s.eps = 2.2;
             return s;
         }(),
         "0", true,
         " BLOCK 4;   ! shape 4 -- rotates together with the object\n"
         "  POLYGON_STAT 1.2;\n"
         "   L 100.0+(-1.0)*sin((0)*0.0174532925199433); 40.0+(1.0)*cos((0)*0.0174532925199433);\n"
         "   L 100.0+(2.0)*cos((0)*0.0174532925199433)+(-1.0)*sin((0)*0.0174532925199433); "
         "40.0+(2.0)*sin((0)*0.0174532925199433)+(1.0)*cos((0)*0.0174532925199433);\n"
         "   L 100.0+(2.0)*cos((0)*0.0174532925199433); 40.0+(2.0)*sin((0)*0.0174532925199433);\n"
         "   L 100.0; 40.0;\n"
         " END_B\n"
         " T 4; 0.0; 0.0;\n"},
        {"metal rectangle without its top: three side blocks on the counter",
         [] {
             // Side 2 is the top. The sides that remain become polylines of start, midpoint and
             // end: the bottom has offsets 0, 2 and 4. The first keeps the shape's id 5, and the
             // others take 21 and 22.
             tpl::Shape s = rect(5, "box", 0, 100, 40, 104, 42);
             s.sides[2].present = false;
             return s;
         }(),
         "15", true,
         " BLOCK 5;   ! box -- bottom, metal; rotates together with the object\n"
         "  POLYGON_STAT METAL;\n"
         "   L 100.0; 40.0;\n"
         "   L 100.0+(2.0)*cos((15)*0.0174532925199433); 40.0+(2.0)*sin((15)*0.0174532925199433);\n"
         "   L 100.0+(4.0)*cos((15)*0.0174532925199433); 40.0+(4.0)*sin((15)*0.0174532925199433);\n"
         " END_B\n"
         " BLOCK 21;   ! box -- right, metal; rotates together with the object\n"
         "  POLYGON_STAT METAL;\n"
         "   L 100.0+(4.0)*cos((15)*0.0174532925199433); 40.0+(4.0)*sin((15)*0.0174532925199433);\n"
         "   L 100.0+(4.0)*cos((15)*0.0174532925199433)+(-1.0)*sin((15)*0.0174532925199433); "
         "40.0+(4.0)*sin((15)*0.0174532925199433)+(1.0)*cos((15)*0.0174532925199433);\n"
         "   L 100.0+(4.0)*cos((15)*0.0174532925199433)+(-2.0)*sin((15)*0.0174532925199433); "
         "40.0+(4.0)*sin((15)*0.0174532925199433)+(2.0)*cos((15)*0.0174532925199433);\n"
         " END_B\n"
         " BLOCK 22;   ! box -- left, metal; rotates together with the object\n"
         "  POLYGON_STAT METAL;\n"
         "   L 100.0+(-2.0)*sin((15)*0.0174532925199433); 40.0+(2.0)*cos((15)*0.0174532925199433);\n"
         "   L 100.0+(-1.0)*sin((15)*0.0174532925199433); 40.0+(1.0)*cos((15)*0.0174532925199433);\n"
         "   L 100.0; 40.0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"
         " T 21; 0.0; 0.0;\n"
         " T 22; 0.0; 0.0;\n"},
        {"plasma polygon keeps N only, clockwise, no motion",
         [] {
             // The field B and the velocity are switched on to show that they leave no trace: one
             // _STAT_N block is expected. The vertices are drawn counter-clockwise and come out
             // reversed, with the pivot point last.
             tpl::Shape s;
             s.id = 6;
             s.kind = 2;
             s.material = 3;
             s.nOn = true;
             s.nValue = 1e6;
             s.bOn = true;
             s.bValue = 0.2;
             s.vx = 3;
             s.vertices = {{100, 40}, {101, 40}, {100, 41}};
             return s;
         }(),
         "a", true,
         " BLOCK 6;   ! shape 6 -- rotates together with the object\n"
         "  POLYGON_STAT_N 1000000.0;\n"
         "   L 100.0+(-1.0)*sin((a)*0.0174532925199433); 40.0+(1.0)*cos((a)*0.0174532925199433);\n"
         "   L 100.0+(1.0)*cos((a)*0.0174532925199433); 40.0+(1.0)*sin((a)*0.0174532925199433);\n"
         "   L 100.0; 40.0;\n"
         " END_B\n"
         " T 6; 0.0; 0.0;\n"},
    };
    // The rectangles have a corner on the pivot, so many offsets are zero and the expected
    // expressions stay short.
    const tpl::Project project = pivotAt(100, 40);
    for (const RotatedCase &c : cases)
        EXPECT_EQ(rotatedText(project, c.shape, c.angle, c.english), QString::fromUtf8(c.expected))
            << c.fault;
}

// Both offsets are 10, so each coordinate keeps both of its terms. At 90 degrees the text gives x
// = 100 - 10 = 90 and y = 40 + 10 = 50, a counter-clockwise quarter turn. The two leading blanks
// are added by the function, not by the caller.
TEST(RotatedBlocks, VertexLineOfThePartExample)
{
    EXPECT_EQ(tpl::rotatedVertexLines({QPointF(110, 50)}, QStringLiteral("POLYGON_STAT METAL;"),
                                      QPointF(100, 40), QStringLiteral("Ang__")),
              QStringList({"  POLYGON_STAT METAL;",
                           "   L 100.0+(10.0)*cos((Ang__)*0.0174532925199433)+(-10.0)*sin((Ang__)*0.0174532925199433); "
                           "40.0+(10.0)*sin((Ang__)*0.0174532925199433)+(10.0)*cos((Ang__)*0.0174532925199433);"}));
}

// A term carries its own plus sign and puts the number in parentheses, so terms can be strung
// together whatever their sign. For an offset of 0 or -0 the term is empty, and a point on the
// pivot shrinks to a plain number such as 7.0.
TEST(RotatedBlocks, ZeroOffsetsDropTheirTerms)
{
    const QString c = tpl::cosDegreesText(QStringLiteral("A"));
    EXPECT_EQ(c, QStringLiteral("cos((A)*0.0174532925199433)"));
    EXPECT_EQ(tpl::sinDegreesText(QStringLiteral("A")), QStringLiteral("sin((A)*0.0174532925199433)"));
    EXPECT_TRUE(tpl::trigTermText(c, 0.0).isEmpty());
    EXPECT_TRUE(tpl::trigTermText(c, -0.0).isEmpty());
    EXPECT_EQ(tpl::trigTermText(c, -2.5), QStringLiteral("+(-2.5)*cos((A)*0.0174532925199433)"));
    EXPECT_EQ(tpl::rotatedXText(7, 8, 7, 8, QStringLiteral("A")), QStringLiteral("7.0"));
    EXPECT_EQ(tpl::rotatedYText(7, 8, 7, 8, QStringLiteral("A")), QStringLiteral("8.0"));
}

// Each vertex line is "L x; y;" with the texts of that point, offsets of
// zero (either sign) dropping their terms on one side only.
TEST(RotatedBlocks, EveryVertexLineHoldsTheXAndYTextsOfItsPoint)
{
    // The points are the pivot itself, one with only a y offset, one with only an x offset, one
    // with extreme magnitudes, and one a hair away from the pivot whose terms must not be mistaken
    // for zero.
    const QPointF pivot(7, 8);
    const QList<QPointF> points{QPointF(7, 8), QPointF(7, 10.5), QPointF(-3, 8), QPointF(1e40, -1e-300),
                                QPointF(7.0000001, 7.9999999)};
    const QStringList lines =
        tpl::rotatedVertexLines(points, QStringLiteral("POLYGON_STAT 2.0;"), pivot, QStringLiteral("12.5"));
    // The keyword line comes first, so point k stands at k + 1. The loop below relies on this
    // size, hence an ASSERT that stops the test.
    ASSERT_EQ(lines.size(), points.size() + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("  POLYGON_STAT 2.0;"));
    for (qsizetype k = 0; k < points.size(); ++k) {
        const QPointF p = points.at(k);
        EXPECT_EQ(lines.at(k + 1),
                  QStringLiteral("   L %1; %2;")
                      .arg(tpl::rotatedXText(p.x(), p.y(), pivot.x(), pivot.y(), QStringLiteral("12.5")),
                           tpl::rotatedYText(p.x(), p.y(), pivot.x(), pivot.y(), QStringLiteral("12.5"))))
            << "point " << k;
    }
}

// Without its bottom the box is written as three side blocks. The first takes the shape's id 5 and
// the other two take 10 and 11, which moves the counter from 9 to 11. With the comments gone, the
// rotates flag still has to mark each block.
TEST(RotatedBlocks, CommentsOffKeepTheRotationMark)
{
    tpl::Shape s = rect(5, "box", 0, 100, 40, 104, 42);
    s.sides[0].present = false;
    int counter = 9;
    const QList<tpl::TopologyBlock> blocks =
        tpl::writeRotatedShape(pivotAt(100, 40), s, QStringLiteral("30"), counter, false);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(counter, 11);
    for (const tpl::TopologyBlock &b : blocks) {
        EXPECT_TRUE(b.rotates);
        EXPECT_TRUE(b.comment.isEmpty());
    }
}

} // namespace
