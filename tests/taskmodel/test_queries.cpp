/*
 * Checks what is derived from a project's data: names and tags, shape predicates and geometry, how
 * plasma blocks merge into a shape and how far its magnetisation box widens, and what ports and
 * projects work out from their fields. The builders at the top make shapes that the tests then
 * alter field by field, and labelled tables print their label through a scoped trace on failure.
 * The plasma tests belong together: merging records whether a magnetisation had exact bounds, and
 * the box calculation reads that mark. The port tests end by holding two rules for choosing a side
 * against each other.
 */
#include "kernelgrid.h"
#include "language.h"
#include "modelnames.h"
#include "shapegeometry.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kPi = 3.141592653589793;

// Kind 0 is a rectangle given by two opposite corners. They are stored as passed, so a test can
// hand them over in reverse order.
tpl::Shape rect(int id, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.kind = 0;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// Kind 2 is a closed polygon and kind 3 an open polyline over the same vertex list.
tpl::Shape poly(int id, int kind, QList<QPointF> vertices)
{
    tpl::Shape s;
    s.id = id;
    s.kind = kind;
    s.vertices = vertices;
    return s;
}

// Kind 1, centred at (10, 10). Angles are in radians, unlike the degrees taken by rotatedShape; an
// inner radius of 0 gives a pie slice, a larger one a ring.
tpl::Shape sector(double inner, double outer, double from, double to)
{
    tpl::Shape s;
    s.kind = 1;
    s.centre = QPointF(10, 10);
    s.innerRadius = inner;
    s.outerRadius = outer;
    s.startAngle = from;
    s.endAngle = to;
    return s;
}

tpl::Shape dielectric(int id, double eps, double x1, double y1, double x2, double y2)
{
    tpl::Shape s = rect(id, x1, y1, x2, y2);
    s.material = 3;
    s.eps = eps;
    return s;
}

// ---- names --------------------------------------------------------------

TEST(ModelNames, UnitsMaterialsAndSidesInBothLanguages)
{
    struct Case
    {
        // A function pointer lets one table drive three lookups that share the signature from code
        // to name.
        QString (*name)(int);
        int code;
        const char *ru;
        const char *en;
    };
    const Case cases[] = {
        {tpl::unitName, 0, "мм", "mm"},
        {tpl::unitName, 2, "м", "m"},
        {tpl::unitName, 3, "", ""},
        {tpl::materialName, 1, "магнитная стенка", "magnetic wall"},
        {tpl::materialName, 3, "диэлектрик", "dielectric"},
        {tpl::materialName, -1, "", ""},
        {tpl::rectSideName, 0, "низ", "bottom"},
        {tpl::rectSideName, 3, "лево", "left"},
        {tpl::rectSideName, 4, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.en);
        setEnglish(false);
        EXPECT_EQ(c.name(c.code), QString::fromUtf8(c.ru));
        setEnglish(true);
        EXPECT_EQ(c.name(c.code), QString::fromUtf8(c.en));
    }
    setEnglish(false);
    // Unit 1 counts ten millimetres, so 2.5 becomes 25, and unit 2 counts a thousand. An unknown
    // code leaves the number as it is.
    EXPECT_EQ(tpl::unitToMm(1, 2.5), 25.0);
    EXPECT_EQ(tpl::unitToMm(2, 0.3), 300.0);
    EXPECT_EQ(tpl::unitToMm(7, 4.0), 4.0);
    EXPECT_TRUE(tpl::isWallMaterial(2));
    EXPECT_FALSE(tpl::isWallMaterial(3));
    EXPECT_FALSE(tpl::isWallMaterial(-1));
}

TEST(ModelNames, DisplayNameFallsBackToNumberedShape)
{
    tpl::Shape s;
    s.id = 7;
    setEnglish(true);
    EXPECT_EQ(tpl::shapeDisplayName(s), QStringLiteral("shape 7"));
    setEnglish(false);
    EXPECT_EQ(tpl::shapeDisplayName(s), QString::fromUtf8("фигура 7"));
    // The name holds a %1 on purpose: it must come back unchanged and not serve as a pattern for a
    // later arg() call.
    s.name = QStringLiteral("%1 horn");
    EXPECT_EQ(tpl::shapeDisplayName(s), QStringLiteral("%1 horn"));
}

TEST(ModelNames, TagsAndValueOrFileFields)
{
    EXPECT_EQ(tpl::angleTag(30), QStringLiteral("a30"));
    // Tags carry no sign or point: minus becomes m and the point p, so -12.5 gives am12p5.
    EXPECT_EQ(tpl::angleTag(-12.5), QStringLiteral("am12p5"));
    EXPECT_EQ(tpl::frequencyTag(2.45), QStringLiteral("f2p45"));
    EXPECT_EQ(tpl::frequencyTag(10), QStringLiteral("f10"));

    EXPECT_EQ(tpl::valueOrFileText(QStringLiteral("  dens.dat "), 5), QStringLiteral("dens.dat"));
    EXPECT_EQ(tpl::valueOrFileText(QString(), 1e18), QStringLiteral("1e+18"));
    EXPECT_EQ(tpl::valueOrFileText(QStringLiteral(" "), 0.25), QStringLiteral("0.25"));
}

// ---- shape predicates -----------------------------------------------------

TEST(ShapeQueries, WallLikeUniformSidesAndProfiles)
{
    tpl::Shape s = rect(1, 0, 0, 10, 5);
    EXPECT_TRUE(s.isWallLike());
    EXPECT_TRUE(s.hasUniformSides());
    // One side with a material of its own breaks uniformity. The other sides keep the shape's
    // material, and so does an index past the last side, here 9.
    s.sides[1].ownMaterial = true;
    s.sides[1].material = 2;
    EXPECT_FALSE(s.hasUniformSides());
    EXPECT_EQ(s.sideMaterial(1), 2);
    EXPECT_EQ(s.sideMaterial(0), 0);
    EXPECT_EQ(s.sideMaterial(9), 0);

    // A profile source of blanks is no profile at all.
    s.epsProfile = true;
    s.epsFormula = QStringLiteral("  ");
    EXPECT_FALSE(s.hasEpsProfile());
    EXPECT_TRUE(s.isWallLike());
    s.epsFormula = QStringLiteral("1+x");
    EXPECT_TRUE(s.hasEpsProfile());
    EXPECT_FALSE(s.isWallLike());
    EXPECT_TRUE(s.hasUniformSides()); // only walls have sides of their own
    EXPECT_FALSE(s.savesEpsProfile());
    // Saving needs a formula to compute from and a file name to write to. A profile that is itself
    // read from a file is not saved again.
    s.epsFile = QStringLiteral(" map ");
    EXPECT_TRUE(s.savesEpsProfile());
    EXPECT_EQ(s.epsFileName(), QStringLiteral("map"));
    s.epsFromFile = true;
    EXPECT_FALSE(s.savesEpsProfile());

    // Rectangle sides run counterclockwise from the bottom: side 1 is the right edge from (10, 0)
    // to (10, 5), and side 3 closes the loop at (0, 0).
    EXPECT_EQ(s.sideStart(1), QPointF(10, 0));
    EXPECT_EQ(s.sideEnd(1), QPointF(10, 5));
    EXPECT_EQ(s.sideEnd(3), QPointF(0, 0));
    EXPECT_EQ(s.sideStart(4), QPointF(0, 0));
}

TEST(ShapeQueries, DensityAndPlasmaFiles)
{
    tpl::Shape s;
    s.nOn = true;
    EXPECT_FALSE(s.hasDensity());
    // NaN counts as a density that is set. A check such as nValue > 0 would lose it, because that
    // comparison is false for NaN.
    s.nValue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(s.hasDensity());
    s.nValue = 0;
    s.nFormula = QStringLiteral(" 1e17*x ");
    EXPECT_TRUE(s.hasDensity());
    s.nOn = false;
    EXPECT_FALSE(s.hasDensity());

    EXPECT_FALSE(s.hasPlasmaFromFile());
    s.yFile = QStringLiteral("y");
    EXPECT_FALSE(s.hasPlasmaFromFile()); // file without its switch
    s.yOn = true;
    EXPECT_TRUE(s.hasPlasmaFromFile());
}

TEST(ShapeQueries, BoundsOrderCornersAndIgnoreSectorAngles)
{
    // Left uninitialised, so bounds must write all four results for each kind, including the
    // polygon without vertices, which gives zeros.
    double xf, xt, yf, yt;
    rect(1, 5, 8, 1, 2).bounds(&xf, &xt, &yf, &yt);
    EXPECT_EQ(QList<double>({xf, xt, yf, yt}), QList<double>({1, 5, 2, 8}));
    // The slice covers half a radian, yet the bounds take the full circle: 10 - 3 = 7 to 10 + 3 =
    // 13 on both axes.
    sector(0, 3, 0, 0.5).bounds(&xf, &xt, &yf, &yt);
    EXPECT_EQ(QList<double>({xf, xt, yf, yt}), QList<double>({7, 13, 7, 13}));
    poly(1, 3, {QPointF(4, -1), QPointF(-2, 6)}).bounds(&xf, &xt, &yf, &yt);
    EXPECT_EQ(QList<double>({xf, xt, yf, yt}), QList<double>({-2, 4, -1, 6}));
    poly(1, 2, {}).bounds(&xf, &xt, &yf, &yt);
    EXPECT_EQ(QList<double>({xf, xt, yf, yt}), QList<double>({0, 0, 0, 0}));

    tpl::Shape s = rect(1, 0, 0, 4, 2);
    EXPECT_EQ(s.formulaOrigin(), QPointF(2, 1));
    s.ownOrigin = true;
    s.origin = QPointF(9, 9);
    EXPECT_EQ(s.formulaOrigin(), QPointF(9, 9));
    tpl::Shape c = sector(0, 3, 0, 1);
    c.ownOrigin = true;
    c.origin = QPointF(9, 9);
    EXPECT_EQ(c.formulaOrigin(), QPointF(10, 10)); // a circle's origin is its centre
}

struct ContainsCase
{
    const char *label;
    tpl::Shape shape;
    QPointF point;
    // Distance by which a point may miss the shape and still count as inside; at 0 the edge itself
    // is still inside.
    double tolerance;
    bool inside;
};

TEST(ShapeQueries, ContainmentOfEdgesSectorsSegmentsAndPolylines)
{
    const tpl::Shape r = rect(1, 0, 0, 10, 5);
    const tpl::Shape quarter = sector(0, 5, 0, kPi / 2);
    const tpl::Shape ring = sector(2, 5, 0, 2 * kPi);
    const double d = 4;
    // The point one degree below the start edge is 4 * sin(1 degree), about 0.07, away from it.
    // Tolerances of 0.9 and 1.1 times that gap bracket the limit, which shows that an angular miss
    // is measured as a distance, not in degrees.
    const double gap = d * std::sin(kPi / 180); // -1 degree at distance 4
    const QPointF minusOne(10 + d * std::cos(-kPi / 180), 10 + d * std::sin(-kPi / 180));
    // The vertex (5, 2) cuts a notch from above. At height 5 the left arm reaches from x = 0 to
    // 3.125, so (1, 5) is inside, while (5, 8) lies in the notch.
    const tpl::Shape concave = poly(1, 2, {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10),
                                           QPointF(5, 2), QPointF(0, 10)});
    const tpl::Shape segment = poly(1, 2, {QPointF(0, 0), QPointF(10, 0)});
    // The point (5, 5) lies on the line that would join the two ends, so a polyline closed by
    // mistake would contain it.
    const tpl::Shape chain = poly(1, 3, {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
    const tpl::Shape single = poly(1, 3, {QPointF(3, 3)});
    const tpl::Shape empty = poly(1, 3, {});

    const ContainsCase cases[] = {
        {"rectangle edge, no tolerance", r, QPointF(10, 2), 0, true},
        {"rectangle corner, no tolerance", r, QPointF(0, 5), 0, true},
        {"1e-10 outside, no tolerance", r, QPointF(10 + 1e-10, 2), 0, false},
        {"1e-10 outside, tolerance 1e-9", r, QPointF(10 + 1e-10, 2), 1e-9, true},
        {"sector at 45 degrees", quarter, QPointF(12, 12), 0, true},
        {"sector at -1 degree, small tolerance", quarter, minusOne, gap * 0.9, false},
        {"sector at -1 degree, covering tolerance", quarter, minusOne, gap * 1.1, true},
        {"sector at 180 degrees", quarter, QPointF(7, 10), 0, false},
        {"ring hole", ring, QPointF(11, 10), 0, false},
        {"ring body", ring, QPointF(13.5, 10), 0, true},
        {"ring outside", ring, QPointF(15.5, 10), 0.4, false},
        {"concave notch is outside", concave, QPointF(5, 8), 0, false},
        {"concave arm is inside", concave, QPointF(1, 5), 0, true},
        {"near concave edge with tolerance", concave, QPointF(5, -0.5), 0.6, true},
        {"two-vertex polygon is a segment", segment, QPointF(5, 0.3), 0.5, true},
        {"two-vertex polygon has no area", segment, QPointF(5, 0.3), 0.1, false},
        {"polyline never closes", chain, QPointF(5, 5), 0.5, false},
        {"polyline near its segment", chain, QPointF(10.2, 5), 0.5, true},
        {"polyline past its end", chain, QPointF(10, 10.8), 0.5, false},
        {"single vertex", single, QPointF(3, 3.5), 0.5, true},
        {"no vertices", empty, QPointF(0, 0), 100, false},
    };
    for (const ContainsCase &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.shape.contains(c.point, c.tolerance), c.inside);
    }
}

TEST(ShapeGeometry, AreaAndConvexity)
{
    const QList<QPointF> ccw = {QPointF(0, 0), QPointF(4, 0), QPointF(4, 3), QPointF(0, 3)};
    QList<QPointF> cw = ccw;
    std::reverse(cw.begin(), cw.end());
    // The sign carries the direction: counterclockwise 4 * 3 gives +12, the reversed list -12. Two
    // vertices enclose nothing and give 0.
    EXPECT_EQ(tpl::polygonSignedArea(ccw), 12.0);
    EXPECT_EQ(tpl::polygonSignedArea(cw), -12.0);
    EXPECT_EQ(tpl::polygonSignedArea({QPointF(0, 0), QPointF(1, 1)}), 0.0);

    EXPECT_TRUE(tpl::isConvexPolygon(ccw));
    EXPECT_TRUE(tpl::isConvexPolygon(cw));
    EXPECT_FALSE(tpl::isConvexPolygon({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10),
                                       QPointF(5, 2), QPointF(0, 10)}));
    // A collinear vertex is neither turn.
    EXPECT_TRUE(tpl::isConvexPolygon({QPointF(0, 0), QPointF(2, 0), QPointF(4, 0), QPointF(4, 4)}));
    EXPECT_TRUE(tpl::isConvexPolygon({QPointF(0, 0), QPointF(5, 5), QPointF(9, 1)}));
}

TEST(ShapeGeometry, NormalizeAngleKeepsZeroAsFullTurn)
{
    // Results start above 0 and reach 360, so 0 and -360 become a full turn. A value within
    // rounding distance of 0 is treated like 0 and gains 360, which puts 1e-10 slightly above a
    // full turn.
    const std::pair<double, double> cases[] = {
        {0, 360}, {360, 360}, {720, 360}, {-90, 270}, {450, 90}, {1e-10, 360 + 1e-10}, {-360, 360},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_DOUBLE_EQ(tpl::normalizeAngle(c.first), c.second);
    }
}

TEST(ShapeGeometry, RotatedThenUnrotatedRectangleIsARectangleAgain)
{
    tpl::Shape r = rect(3, 10.3, 20.1, 30.7, 25.9);
    r.sides[2].present = false;
    r.name = QStringLiteral("lid");
    const QPointF pivot(17.25, -3.5);

    // The turned rectangle becomes a polygon, since kind 0 stores just two corners and cannot hold
    // a slant.
    const tpl::Shape turned = tpl::rotatedShape(r, pivot, 30);
    ASSERT_EQ(turned.kind, 2);
    ASSERT_EQ(turned.vertices.size(), 4);
    EXPECT_NEAR(turned.vertices[0].x(), tpl::rotatePoint(QPointF(10.3, 20.1), pivot, 30).x(), 0);

    const tpl::Shape back = tpl::unrotateShape(turned, pivot, 30);
    EXPECT_EQ(back.kind, 0);
    EXPECT_TRUE(back.vertices.isEmpty());
    // These comparisons are exact: rounding noise has to be gone, and the polygon has to be
    // recognised as parallel to the axes. The missing side and the name must survive both turns.
    EXPECT_EQ(back.x1, 10.3);
    EXPECT_EQ(back.x2, 30.7);
    EXPECT_EQ(back.y1, 20.1);
    EXPECT_EQ(back.y2, 25.9);
    EXPECT_FALSE(back.sides[2].present);
    EXPECT_EQ(back.name, QStringLiteral("lid"));
}

TEST(ShapeGeometry, DiamondTakenBackByZeroStaysAPolygon)
{
    const tpl::Shape square = rect(1, 0, 0, 2, 2);
    // Turned by 45 degrees, the corners lie about 1.41 from the centre along the axes. Taken back
    // by 0 they stay there, so having four vertices must not be enough to make a rectangle.
    const tpl::Shape diamond = tpl::rotatedShape(square, QPointF(1, 1), 45);
    const tpl::Shape back = tpl::unrotateShape(diamond, QPointF(1, 1), 0);
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.vertices.size(), 4);
}

TEST(ShapeGeometry, UnrotateSnapsAwayRoundingNoiseAndNegativeZero)
{
    const tpl::Shape tri = poly(1, 2, {QPointF(0, 0), QPointF(3, 0), QPointF(0, 4)});
    const tpl::Shape back = tpl::unrotateShape(tpl::rotatedShape(tri, QPointF(1, 1), 73), QPointF(1, 1), 73);
    ASSERT_EQ(back.kind, 2);
    for (qsizetype i = 0; i < 3; ++i) {
        // Qt compares QPointF values with a small tolerance and takes -0.0 as equal to 0.0, so the
        // sign bits need checks of their own. A negative zero would show up as -0 once formatted.
        EXPECT_EQ(back.vertices[i], tri.vertices[i]);
        EXPECT_FALSE(std::signbit(back.vertices[i].x()));
        EXPECT_FALSE(std::signbit(back.vertices[i].y()));
    }
}

TEST(ShapeGeometry, RotatingSectorsTurnsAnglesButNotWholeRings)
{
    // The centre is also the pivot, so the turn shows in the angles and the plasma origin: (12,
    // 10) lies 2 to the right of the pivot and ends 2 above it, at (10, 12).
    tpl::Shape part = sector(1, 2, 0.25, 1.0);
    part.plasmaOwnOrigin = true;
    part.plasmaOrigin = QPointF(12, 10);
    part.ownOrigin = true;
    part.origin = QPointF(12, 10);
    const tpl::Shape t = tpl::rotatedShape(part, QPointF(10, 10), 90);
    EXPECT_NEAR(t.startAngle, 0.25 + kPi / 2, 1e-15);
    EXPECT_NEAR(t.endAngle, 1.0 + kPi / 2, 1e-15);
    EXPECT_NEAR(t.plasmaOrigin.x(), 10, 1e-12);
    EXPECT_NEAR(t.plasmaOrigin.y(), 12, 1e-12);
    EXPECT_EQ(t.origin, QPointF(12, 10)); // permittivity origin stays

    // A full ring looks the same at any angle, so 0 and 2 * pi are kept exactly and the centre
    // moves from (10, 10) to (-10, 10).
    const tpl::Shape whole = tpl::rotatedShape(sector(1, 2, 0, 2 * kPi), QPointF(0, 0), 90);
    EXPECT_EQ(whole.startAngle, 0.0);
    EXPECT_EQ(whole.endAngle, 2 * kPi);
    EXPECT_NEAR(whole.centre.x(), -10, 1e-12);
    EXPECT_NEAR(whole.centre.y(), 10, 1e-12);
}

TEST(ShapeGeometry, OutlineSamplesRelativeToTheFormulaOrigin)
{
    const QList<QPointF> r = tpl::shapeOutline(rect(1, 0, 0, 24, 48));
    // The box is sampled on 25 x 25 points. Here that means steps of 1 in x and 2 in y about the
    // centre (12, 24), hence (-12, -24) first and y rising by 2 to the second point.
    ASSERT_EQ(r.size(), 625);
    EXPECT_EQ(r.first(), QPointF(-12, -24));
    EXPECT_EQ(r[1], QPointF(-12, -22)); // x-major
    EXPECT_EQ(r.last(), QPointF(12, 24));

    const QList<QPointF> s = tpl::shapeOutline(sector(0, 2, 0, kPi));
    ASSERT_EQ(s.size(), 625);
    EXPECT_NEAR(s.last().x(), -2, 1e-12); // relative to the centre, not absolute
    EXPECT_NEAR(s.last().y(), 0, 1e-12);

    // A diagonal sliver thinner than the grid spacing keeps no grid point.
    const QList<QPointF> t =
        tpl::shapeOutline(poly(1, 2, {QPointF(0, 0), QPointF(24, 24), QPointF(23.9, 24)}));
    EXPECT_EQ(t, QList<QPointF>({QPointF(-12, -12), QPointF(12, 12), QPointF(11.9, 12)}));

    const QList<QPointF> l = tpl::shapeOutline(poly(1, 3, {QPointF(0, 0), QPointF(24, 24)}));
    EXPECT_EQ(l.size(), 625); // two vertices: no inside test
}

TEST(ShapeGeometry, GeometryKeyIgnoresNamesButNotMotion)
{
    tpl::Shape a = rect(1, 0, 0, 10, 5);
    tpl::Shape b = a;
    b.id = 2;
    b.name = QStringLiteral("other");
    b.material = 3;
    b.sides[0].present = false;
    EXPECT_EQ(tpl::shapeGeometryKey(a), tpl::shapeGeometryKey(b));
    b.x2 = 10 + 1e-14; // below 12 significant digits
    EXPECT_EQ(tpl::shapeGeometryKey(a), tpl::shapeGeometryKey(b));
    b.vx = 0.5;
    EXPECT_NE(tpl::shapeGeometryKey(a), tpl::shapeGeometryKey(b));
    // The key ends with the coordinates, the x pair 0 and 10 before the y pair 0 and 5, not corner
    // by corner.
    EXPECT_EQ(tpl::shapeGeometryKey(a), QStringLiteral("0|0|0|0|10|0|5"));
    tpl::Shape p = poly(1, 2, {QPointF(1, 2)});
    tpl::Shape l = p;
    l.kind = 3;
    EXPECT_NE(tpl::shapeGeometryKey(p), tpl::shapeGeometryKey(l));
}

// ---- plasma blocks ----------------------------------------------------------

TEST(PlasmaMerge, BlocksFoldIntoTheirShape)
{
    tpl::Shape host = rect(1, 10, 10, 20, 20);
    host.nOn = true;
    host.nValue = 1e18;

    struct Case
    {
        const char *label;
        tpl::Shape block;
        bool merged;
        // True just for a magnetisation with the host's own box. A widened block leaves it false,
        // so that magnetisationBox can work out the margin again from the host.
        bool bExact;
    };
    tpl::Shape sameB = rect(9, 10, 10, 20, 20);
    sameB.bOn = true;
    sameB.bValue = 0.1;
    tpl::Shape widenedB = rect(9, 8, 8, 22, 22); // two steps out of delta 1
    widenedB.bOn = true;
    widenedB.bValue = 0.1;
    // The left side is at 7, three steps out from 10, while the other sides stay within two. One
    // side too far is enough to refuse the block.
    tpl::Shape tooWide = rect(9, 7, 8, 22, 22);
    tooWide.bOn = true;
    tpl::Shape fileB = rect(9, 8, 8, 22, 22);
    fileB.bOn = true;
    fileB.bFile = QStringLiteral("b.dat");
    tpl::Shape secondN = rect(9, 10, 10, 20, 20);
    secondN.nOn = true;
    tpl::Shape sigma = rect(9, 10, 10, 20, 20);
    sigma.sigmaOn = true;
    sigma.sigmaValue = 5;
    sigma.sigmaFormula = QStringLiteral("x");
    // A formula is read relative to its origin, so the origin has to move to the host with it;
    // otherwise x would be counted from another point.
    sigma.plasmaOwnOrigin = true;
    sigma.plasmaOrigin = QPointF(1, 2);

    const Case cases[] = {
        {"same geometry B is exact", sameB, true, true},
        {"B widened by two steps", widenedB, true, false},
        {"margin beyond two steps", tooWide, false, false},
        {"B from a file has no widening", fileB, false, false},
        {"a second N stays its own shape", secondN, false, false},
        {"sigma brings its origin", sigma, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a fresh list, since a merge edits the host in place. The length stays 1
        // either way: after a refusal the block is not in the list, and the caller still has to
        // place it.
        QList<tpl::Shape> shapes = {host};
        EXPECT_EQ(tpl::mergePlasmaShape(shapes, c.block, 1.0), c.merged);
        ASSERT_EQ(shapes.size(), 1);
        if (!c.merged)
            continue;
        EXPECT_EQ(shapes[0].bExact, c.bExact);
        EXPECT_TRUE(shapes[0].nOn);
        EXPECT_EQ(shapes[0].bOn, c.block.bOn);
        EXPECT_EQ(shapes[0].sigmaOn, c.block.sigmaOn);
        EXPECT_EQ(shapes[0].plasmaOwnOrigin, c.block.plasmaOwnOrigin);
        if (c.block.sigmaOn) {
            EXPECT_EQ(shapes[0].sigmaValue, 5.0);
            EXPECT_EQ(shapes[0].plasmaOrigin, QPointF(1, 2));
        }
    }
}

TEST(PlasmaMerge, LaterShapeWinsAndPlainShapesAreIgnored)
{
    // Same box as the other two but without a density, so it is passed over although it comes last
    // in the list. Of the two that qualify, the later one takes the block and the first stays
    // untouched.
    tpl::Shape plain = rect(1, 0, 0, 5, 5);
    tpl::Shape first = rect(2, 0, 0, 5, 5);
    first.nOn = true;
    tpl::Shape second = first;
    second.id = 3;
    tpl::Shape block = rect(9, 0, 0, 5, 5);
    block.yOn = true;
    block.yValue = 0.3;
    QList<tpl::Shape> shapes = {first, second, plain};
    ASSERT_TRUE(tpl::mergePlasmaShape(shapes, block, 1.0));
    EXPECT_FALSE(shapes[0].yOn);
    EXPECT_TRUE(shapes[1].yOn);
    EXPECT_EQ(shapes[1].yValue, 0.3);
    EXPECT_FALSE(shapes[2].yOn);
}

TEST(MagnetisationBox, WidensByTwoStepsWhereNothingStopsIt)
{
    tpl::Project p;
    p.delta = 0.5;
    tpl::Shape s = rect(1, 0.5, 10, 20, 20);
    s.bOn = true;
    // A magnetisation without a plasma of its own has no edge to cover: it
    // stays where it is, read back or written.
    EXPECT_EQ(tpl::magnetisationBox(p, s).xFrom, 0.5);
    EXPECT_EQ(tpl::magnetisationBox(p, s).yTo, 20.0);
    s.nOn = true;
    s.nValue = 1e17;
    // The project holds a copy of s. Later edits to s do not reach it, and it must not count as a
    // neighbour that blocks the widening of the same shape.
    p.shapes.append(s);
    tpl::Shape neighbour = rect(2, 20.5, 0, 30, 40);
    neighbour.nOn = true;
    neighbour.nValue = 1e17;
    p.shapes.append(neighbour);

    bool widened = false;
    // Two steps are 1.0 here, and each side is judged by itself: left, 0.5 - 1 is cut to 0; right,
    // 20 + 1 would pass the neighbour's edge at 20.5 and stays at 20; bottom and top move to 9 and
    // 21.
    tpl::Box b = tpl::magnetisationBox(p, s, &widened);
    EXPECT_TRUE(widened);
    EXPECT_EQ(b.xFrom, 0.0);  // clipped at the domain
    EXPECT_EQ(b.xTo, 20.0);   // would run into the neighbour's plasma
    EXPECT_EQ(b.yFrom, 9.0);
    EXPECT_EQ(b.yTo, 21.0);

    s.bExact = true;
    b = tpl::magnetisationBox(p, s, &widened);
    EXPECT_FALSE(widened);
    EXPECT_EQ(b.xFrom, 0.5);

    s.bExact = false;
    // The margin needs values of the formula out there. Division by zero or a formula that does
    // not parse gives none, so the box stays and widened is false.
    s.bFormula = QStringLiteral("1/(x+y-x-y)"); // never finite
    b = tpl::magnetisationBox(p, s, &widened);
    EXPECT_FALSE(widened);
    EXPECT_EQ(b.yTo, 20.0);
    s.bFormula = QStringLiteral("(");
    tpl::magnetisationBox(p, s, &widened);
    EXPECT_FALSE(widened);
    // At y = 9 the root of -0.5 fails, so the bottom stays at 10, while the top still moves to 21
    // and widened is true.
    s.bFormula = QStringLiteral("sqrt(y-9.5)");
    b = tpl::magnetisationBox(p, s, &widened);
    EXPECT_TRUE(widened);
    EXPECT_EQ(b.yFrom, 10.0); // the formula fails below y = 9.5
    EXPECT_EQ(b.yTo, 21.0);
}

// A plasma drawn wholly or partly past an edge of a 0...40 x 0...20 domain at
// DELTA 1: a side inside the domain moves out by two steps, no further than
// the edge; a side on or past the edge stays where the plasma ends. The box
// never crosses.
TEST(MagnetisationBox, StaysOrderedForAPlasmaPastAnyEdge)
{
    const struct
    {
        const char *where;
        // Boxes are written as xFrom, xTo, yFrom, yTo. In the first row the bottom 23 drops by 2
        // to 21, still above the edge at 20, while the top at 25 is past the edge and stays. In
        // the last row 1 - 2 = -1 is cut to 0.
        tpl::Box plasma;
        tpl::Box expected;
    } rows[] = {
        {"wholly above the top edge", {10, 20, 23, 25}, {8, 22, 21, 25}},
        {"wholly below the bottom edge", {10, 20, -5, -3}, {8, 22, -5, -1}},
        {"wholly left of the left edge", {-5, -3, 5, 10}, {-5, -1, 3, 12}},
        {"wholly right of the right edge", {43, 45, 5, 10}, {41, 45, 3, 12}},
        {"far above the top edge", {10, 20, 100, 101}, {8, 22, 98, 101}},
        {"across the top edge", {10, 20, 19, 25}, {8, 22, 17, 25}},
        {"across the left edge", {-5, 3, 5, 10}, {-5, 5, 3, 12}},
        {"touching the right edge from inside", {30, 40, 5, 10}, {28, 40, 3, 12}},
        {"one step short of the bottom edge", {10, 20, 1, 5}, {8, 22, 0, 7}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.where);
        tpl::Project p;
        p.xMax = 40;
        p.yMax = 20;
        p.delta = 1;
        // The builder takes two corners, so the fields go in as x, y, x, y and not in the order of
        // Box.
        tpl::Shape s = rect(1, row.plasma.xFrom, row.plasma.yFrom, row.plasma.xTo, row.plasma.yTo);
        s.nOn = true;
        s.nValue = 1e17;
        s.bOn = true;
        p.shapes = {s};
        bool widened = false;
        const tpl::Box b = tpl::magnetisationBox(p, s, &widened);
        EXPECT_TRUE(widened);
        EXPECT_EQ(b.xFrom, row.expected.xFrom);
        EXPECT_EQ(b.xTo, row.expected.xTo);
        EXPECT_EQ(b.yFrom, row.expected.yFrom);
        EXPECT_EQ(b.yTo, row.expected.yTo);
        EXPECT_LT(b.xFrom, b.xTo);
        EXPECT_LT(b.yFrom, b.yTo);
    }
}

// ---- ports --------------------------------------------------------------------

TEST(PortQueries, PlanesSidesAndExcitationWindows)
{
    tpl::Port port;
    // The order is xMin, xMax, yMin, yMax. Port sides count left, right, top, bottom, which
    // differs from rectangle sides, where 0 is the bottom and 3 the left. The unknown side 9 falls
    // back to the left plane.
    const double d[4] = {-5, 240, 0, 80};
    const int sides[] = {0, 1, 2, 3, 9};
    const double planes[] = {-5, 240, 80, 0, -5};
    for (int i = 0; i < 5; ++i) {
        port.side = sides[i];
        EXPECT_EQ(port.planePosition(d[0], d[1], d[2], d[3]), planes[i]) << sides[i];
    }
    port.ownPlanePos = true;
    port.planePos = 3;
    EXPECT_EQ(port.planePosition(d[0], d[1], d[2], d[3]), 3.0);

    EXPECT_TRUE(tpl::isLeftOrRight(1));
    EXPECT_FALSE(tpl::isLeftOrRight(2));
    EXPECT_FALSE(tpl::isLeftOrRight(-1));
    // The middle itself goes to the lower side: 120 of 0...240 gives left and 121 right; 40 of
    // 0...80 gives bottom and 41 top.
    EXPECT_EQ(tpl::nearestSide(true, 0, 240, 0, 80, 121), 1);
    EXPECT_EQ(tpl::nearestSide(true, 0, 240, 0, 80, 120), 0);
    EXPECT_EQ(tpl::nearestSide(false, 0, 240, 0, 80, 40), 3);
    EXPECT_EQ(tpl::nearestSide(false, 0, 240, 0, 80, 41), 2);

    // With 100 passed in, a passive port gets 200 to 300, wholly beyond the 0 to 100 of an active
    // one.
    tpl::Port p;
    EXPECT_EQ(p.signalStart(100), std::make_pair(200.0, 300.0)); // passive
    p.active = true;
    EXPECT_EQ(p.signalStart(100), std::make_pair(0.0, 100.0));
    // Pulse 2 spans half its duration on either side of the centre: 10 - 2 to 10 + 2.
    p.pulse = 2;
    p.pulseCentre = 10;
    p.pulseDuration = 4;
    EXPECT_EQ(p.signalStart(100), std::make_pair(8.0, 12.0));
    // A signal source of 1 takes over from the pulse fields, which are still set. Its window is
    // cut to 0...100: -3 to 497 becomes the whole span, while 5 to 25 fits and stays.
    p.signalSource = 1;
    p.signal.start = -3;
    p.signal.dur = 500;
    EXPECT_EQ(p.signalStart(100), std::make_pair(0.0, 100.0));
    p.signal.start = 5;
    p.signal.dur = 20;
    EXPECT_EQ(p.signalStart(100), std::make_pair(5.0, 25.0));
}

TEST(PortQueries, MediumAtThePortProbe)
{
    tpl::Project base;
    tpl::Port port;
    port.id = 50;
    port.side = 0;
    port.apertureFrom = 30;
    port.apertureTo = 50; // probe (0, 40)

    auto with = [&](QList<tpl::Shape> shapes) {
        tpl::Project p = base;
        p.shapes = shapes;
        return p;
    };
    tpl::Shape low = dielectric(1, 2.2, 0, 0, 10, 80);
    // Apart from away, the shapes below cover the probe, so a case with low first gives 2.2 when
    // the second shape is passed over.
    tpl::Shape high = dielectric(2, 9.8, 0, 35, 5, 45);
    tpl::Shape moving = high;
    moving.vx = 1;
    tpl::Shape plasma = high;
    plasma.sigmaOn = true;
    tpl::Shape metal = high;
    metal.material = 0;
    tpl::Shape line = poly(2, 3, {QPointF(0, 0), QPointF(0, 80)});
    line.material = 3;
    line.eps = 5;
    tpl::Shape profile = dielectric(2, 7, 0, 30, 10, 50); // origin (5, 40)
    profile.epsProfile = true;
    // The probe is 5 left of the origin, so x is -5 and the value is 3 + 5 = 8. The declared eps
    // of 7 plays no part.
    profile.epsFormula = QStringLiteral("3-x");
    tpl::Shape fileProfile = profile;
    fileProfile.epsFromFile = true;
    fileProfile.epsFile = QStringLiteral("map");
    tpl::Shape failing = profile;
    // At the probe this asks for the root of -5, which has no value.
    failing.epsFormula = QStringLiteral("sqrt(x)");
    tpl::Shape away = dielectric(2, 4, 100, 0, 110, 80);

    tpl::Variant withoutHigh;
    withoutHigh.disabledShapes = {2};

    struct Case
    {
        const char *label;
        tpl::Project project;
        // Null means that no shape is disabled; otherwise the shapes named by the variant are left
        // out by id.
        const tpl::Variant *variant;
        double eps;
    };
    const Case cases[] = {
        {"vacuum", with({}), nullptr, 1},
        {"dielectric elsewhere", with({away}), nullptr, 1},
        {"later of two overlapping wins", with({low, high}), nullptr, 9.8},
        {"order decides, not size", with({high, low}), nullptr, 2.2},
        {"disabled by the variant", with({low, high}), &withoutHigh, 2.2},
        {"moving dielectric ignored", with({low, moving}), nullptr, 2.2},
        {"plasma ignored", with({low, plasma}), nullptr, 2.2},
        {"metal ignored", with({low, metal}), nullptr, 2.2},
        {"polyline ignored", with({low, line}), nullptr, 2.2},
        {"formula at the origin-relative probe", with({low, profile}), nullptr, 8},
        {"file profile keeps the previous value", with({low, fileProfile}), nullptr, 2.2},
        {"failing formula keeps the previous value", with({low, failing}), nullptr, 2.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(c.project.mediumEpsAtPort(port, c.variant), c.eps);
    }

    tpl::Project p = with({low});
    port.eps = 4;
    EXPECT_EQ(p.portEps(port), 4.0);
    port.epsFromMedium = true;
    EXPECT_EQ(p.portEps(port), 2.2);
    port.side = 2; // top: probe (40, 80)
    // On the top side the aperture runs along x. Its middle, 40, lies beyond low, which ends at x
    // = 10, so the medium is vacuum.
    port.apertureFrom = 35;
    port.apertureTo = 45;
    EXPECT_EQ(p.portEps(port), 1.0);
}

// ---- project ------------------------------------------------------------------

TEST(ProjectQueries, StepAndPartCounts)
{
    struct Case
    {
        const char *label;
        int variants;
        int excited;
        int freqs;
        int angles;
        bool rotation;
        bool reference;
        int steps;
        bool macro;
    };
    // Empty lists count as one, so three variants by four frequencies give 12 steps. An active
    // rotation replaces that product: five angles plus the reference step give 6, although the row
    // also has variants, excitations and frequencies. Macros come with several frequencies or with
    // rotation; six steps from two variants and three excitations use none.
    const Case cases[] = {
        {"default project", 0, 0, 0, 0, false, true, 1, false},
        {"variants by frequencies", 3, 0, 4, 0, false, true, 12, true},
        {"excitation multiplies", 2, 3, 1, 0, false, true, 6, false},
        {"rotation with reference", 3, 2, 4, 5, true, true, 6, true},
        {"rotation without reference", 0, 0, 1, 5, true, false, 5, true},
        {"rotation off ignores angles", 0, 0, 1, 5, false, true, 1, false},
        {"rotation without angles", 2, 0, 1, 0, true, true, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        tpl::Project p;
        for (int i = 0; i < c.variants; ++i)
            p.variants.append(tpl::Variant());
        for (int i = 0; i < c.excited; ++i)
            p.excitedPorts.append(i + 1);
        for (int i = 0; i < c.freqs; ++i)
            p.frequencies.append(1 + i);
        for (int i = 0; i < c.angles; ++i)
            p.angles.append(10 * i);
        p.rotationOn = c.rotation;
        p.rotatedShapes = {1};
        p.referenceStep = c.reference;
        EXPECT_EQ(p.stepCount(), c.steps);
        EXPECT_EQ(p.usesMacroSteps(), c.macro);
    }

    struct Parts
    {
        bool split;
        int perTask;
        int freqs;
        int parts;
    };
    // The count is rounded up: 25 by 10 gives 3 and 11 by 10 gives 2. A limit of 0 or below means
    // no splitting, so it must not reach a division.
    const Parts parts[] = {
        {true, 10, 25, 3}, {true, 10, 10, 1}, {true, 10, 11, 2}, {false, 10, 25, 1},
        {true, 0, 25, 1},  {true, -4, 25, 1}, {true, 1, 3, 3},
    };
    for (const Parts &c : parts) {
        tpl::Project p;
        p.splitTasks = c.split;
        p.freqsPerTask = c.perTask;
        for (int i = 0; i < c.freqs; ++i)
            p.frequencies.append(i);
        EXPECT_EQ(p.partCount(), c.parts) << c.perTask << " per task of " << c.freqs;
    }
}

TEST(ProjectQueries, IdsNumbersPivotAndActivePorts)
{
    tpl::Project p;
    EXPECT_EQ(p.nextFreeId(), 1);
    p.shapes.append(rect(4, 0, 0, 10, 10));
    p.shapes.append(rect(2, 20, 30, 40, 50));
    tpl::Port a;
    a.id = 7;
    tpl::Port b;
    b.id = 5;
    b.active = true;
    b.name = QStringLiteral("in");
    // Port b is listed twice with id 5. portNumber returns the one-based position of the first
    // match, 2, and 0 for an id it does not find; activePorts keeps both copies.
    p.ports = {a, b, b};
    // Shapes and ports share one range of ids: the largest is port 7, so 8 is free.
    EXPECT_EQ(p.nextFreeId(), 8);
    EXPECT_EQ(p.portNumber(5), 2);
    EXPECT_EQ(p.portNumber(4), 0);

    const QList<tpl::Port> active = tpl::activePorts(p);
    ASSERT_EQ(active.size(), 2);
    EXPECT_EQ(active[0].name, QStringLiteral("in"));

    p.pivot = QPointF(-1, -1);
    EXPECT_EQ(p.rotationPivot(), QPointF(-1, -1)); // nothing rotates
    p.rotatedShapes = {99};
    EXPECT_EQ(p.rotationPivot(), QPointF(-1, -1)); // names no shape
    // The boxes 0...10 by 0...10 and 20...40 by 30...50 unite to 0...40 by 0...50, whose centre is
    // (20, 25).
    p.rotatedShapes = {4, 2};
    EXPECT_EQ(p.rotationPivot(), QPointF(20, 25)); // centre of the united boxes
    p.autoPivot = false;
    EXPECT_EQ(p.rotationPivot(), QPointF(-1, -1));

    tpl::Project negative;
    // Ids start at 1 even when the largest one in use is negative, so -2 is not handed out.
    negative.shapes.append(rect(-3, 0, 0, 1, 1));
    EXPECT_EQ(negative.nextFreeId(), 1);
}

TEST(PortQueries, KernelPortSideFollowsTheKernelsGrid)
{
    const struct
    {
        const char *what;
        bool leftOrRight;
        double minimum, maximum, delta, plane;
        // In the last row, -20...61 at 2, the 40 whole steps end at 60 and the grid one step later
        // at 62. Its middle is 21, so 20.75 is still left although it is past the drawn middle of
        // 20.5.
        int side;
    } cases[] = {
        // 0...80 at 1: the grid ends at 81, its middle is 40.5.
        {"on the drawn middle", true, 0, 80, 1, 40, 0},
        {"between the middles", true, 0, 80, 1, 40.25, 0},
        {"on the grid's middle", true, 0, 80, 1, 40.5, 0},
        {"past the grid's middle", true, 0, 80, 1, 40.51, 1},
        {"within a step of the low end", true, 0, 80, 1, 0.9, 0},
        {"within a step of the grid's end", true, 0, 80, 1, 80.9, 1},
        {"beyond the grid: the drawn half", true, 0, 80, 1, 82.5, 1},
        {"below the domain: the drawn half", true, 0, 80, 1, -2, 0},
        {"no grid step: the drawn half", true, 0, 80, 0, 40.25, 1},
        // 26 whole steps of 3 end the grid at 81 as well.
        {"a step that does not divide the side", true, 0, 80, 3, 40.25, 0},
        {"a domain two steps wide takes the low end first", true, 0, 1, 1, 1, 0},
        {"across Y between the middles", false, 0, 60, 1, 30.25, 3},
        {"across Y past the grid's middle", false, 0, 60, 1, 30.75, 2},
        {"from a negative minimum", true, -20, 61, 2, 20.75, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project p;
        (c.leftOrRight ? p.xMin : p.yMin) = c.minimum;
        (c.leftOrRight ? p.xMax : p.yMax) = c.maximum;
        p.delta = c.delta;
        EXPECT_EQ(tpl::kernelPortSide(p, c.leftOrRight, c.plane), c.side);
    }
}

// Seeded domains, steps and planes: a port given its side by the rule is one
// the Check takes as drawn; away from the two middles the rule and the half
// of the drawn domain agree.
TEST(PortQueries, KernelPortSideIsTheSideTheCheckTakesAsDrawn)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        // The generator yields the same numbers everywhere, but the standard leaves the
        // distribution's method open, so a walk can differ between standard libraries. The trace
        // therefore has to print the actual values.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int walk = 0; walk < 400; ++walk) {
            tpl::Project p;
            const bool leftOrRight = unit(random) < 0.5;
            const double steps[] = {0.1, 0.25, 0.5715, 1, 1.5, 2, 3};
            p.delta = steps[int(unit(random) * 7) % 7];
            // These are references into p: writing low and high below sets the domain of the
            // chosen axis.
            double &low = leftOrRight ? p.xMin : p.yMin;
            double &high = leftOrRight ? p.xMax : p.yMax;
            low = std::round((unit(random) * 100 - 50) * 4) / 4;
            high = low + std::round((10 + unit(random) * 190) * 4) / 4;
            // The near planes reach from half a step below this middle to one and a half above it.
            // They straddle the grid's middle too, which lies at most half a step higher.
            const double drawnMiddle = (low + high) / 2;
            // Mostly close to the middles, some anywhere on the domain.
            const double plane = unit(random) < 0.7
                ? drawnMiddle + std::round((unit(random) * 2 - 0.5) * p.delta * 8) / 8
                : low + std::round(unit(random) * (high - low) * 8) / 8;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " walk " << walk << ": " << low << "..."
                                            << high << " at " << p.delta << ", plane " << plane);
            tpl::Port port;
            port.side = leftOrRight ? 0 : 3;
            port.ownPlanePos = true;
            port.planePos = plane;
            port.apertureFrom = 0;
            port.apertureTo = 5;
            port.side = tpl::kernelPortSide(p, leftOrRight, plane);
            ASSERT_EQ(tpl::isLeftOrRight(port.side), leftOrRight);
            // Placement reads the port's side, so the side from the rule has to be assigned first.
            const tpl::KernelPortPlacement placed = tpl::kernelPortPlacement(p, port);
            EXPECT_FALSE(placed.refused);
            EXPECT_TRUE(placed.takenAsDrawn);
            const tpl::KernelGridSide grid = tpl::kernelGridSide(p, leftOrRight);
            const double gridMiddle = (grid.minimum + grid.end) / 2 / tpl::kKernelMetresPerMm;
            // Between the two middles the rules may disagree, as with 40.25 on 0...80 at 1, so
            // such planes are left out, with a margin of 1e-6 against rounding. Domains shorter
            // than four steps are left out as well.
            if (high - low >= 4 * p.delta && (plane < drawnMiddle - 1e-6 || plane > gridMiddle + 1e-6)) {
                EXPECT_EQ(port.side, tpl::nearestSide(leftOrRight, p.xMin, p.xMax, p.yMin, p.yMax, plane));
            }
        }
    }
}

} // namespace
