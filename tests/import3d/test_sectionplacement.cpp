/*
 * Checks how a flat section is moved into a project's computational domain. A SectionPlacement
 * mirrors, turns and then shifts points; centringShift computes the shift that brings the middle
 * of a section to the middle of the domain; fitDomain reports whether placed shapes stick out and
 * how far the domain would have to grow. The expected values are worked out from the default
 * domain, 0..240 by 0..80 with a step of 1, so a change to those defaults changes them too.
 */
#include "languageguard.h"
#include "meshsection.h"
#include "sectionmeshes.h"
#include "sectionplacement.h"
#include "sectionsimplify.h"
#include "shapegeometry.h"
#include "tplproject.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace import3d;

namespace {

// kind 2 is the closed polygon. One vertex is enough here, since fitDomain is checked only for the
// extent of the points.
tpl::Shape polygon(const QList<QPointF> &vertices)
{
    tpl::Shape s;
    s.kind = 2;
    s.vertices = vertices;
    return s;
}

} // namespace

TEST(PlacePoint, MirrorThenQuarterTurnsModuloFourThenShift)
{
    struct Row {
        int turns;
        bool mirror;
        QPointF out;
    };
    // The mirror negates x before a counter-clockwise turn: (1, 0) becomes (-1, 0) and one turn
    // makes it (0, -1). Turning first would give (0, 1). Counts outside 0..3 wrap, negative ones
    // too: -6 acts as 2 and 5 as 1.
    const Row rows[] = {
        {0, false, {1, 0}}, {1, false, {0, 1}}, {2, false, {-1, 0}}, {3, false, {0, -1}},
        {0, true, {-1, 0}}, {1, true, {0, -1}}, {-1, false, {0, -1}}, {5, false, {0, 1}},
        {-6, false, {-1, 0}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "turns " << r.turns << " mirror " << r.mirror);
        SectionPlacement p{r.turns, r.mirror, QPointF()};
        EXPECT_EQ(placePoint({1, 0}, p), r.out);
        p.shift = QPointF(10, -3);
        EXPECT_EQ(placePoint({1, 0}, p), r.out + QPointF(10, -3));
    }
    // A turn about the origin, not about the shifted point.
    EXPECT_EQ(placePoint({2, 3}, SectionPlacement{1, false, QPointF(100, 0)}), QPointF(97, 2));
}

TEST(PlaceLoop, KeepsTheOrderAndAMirrorReversesTheDirection)
{
    const SectionLoop square{rectangle(0, 0, 2, 1), true};
    // Only the sign and size relative to this area matter. Turns and shifts keep it; a mirror
    // negates it, because the points stay in their order and are not reversed to restore the
    // direction.
    const double area = tpl::polygonSignedArea(square.points);
    for (int turns = 0; turns < 4; ++turns) {
        const QList<QPointF> turned = placeLoop(square, SectionPlacement{turns, false, QPointF(5, 5)});
        ASSERT_EQ(turned.size(), 4);
        EXPECT_DOUBLE_EQ(tpl::polygonSignedArea(turned), area);
        EXPECT_EQ(turned[1], placePoint(square.points[1], SectionPlacement{turns, false, QPointF(5, 5)}));
        EXPECT_DOUBLE_EQ(tpl::polygonSignedArea(placeLoop(square, SectionPlacement{turns, true, QPointF()})), -area);
    }
}

TEST(CentringShift, BoxSectionLandsOnTheCentreOfTheDefaultDomain)
{
    Mesh m;
    addPrism(m, rectangle(0, 0, 20, 10), 0, 10);
    MeshSection s = sliceMesh(m, tpl::SlicePlane::XY, 5);
    simplifySection(s, simplifyTolerance(1.0));
    const tpl::Project domain;   // 0..240 x 0..80
    // The box's centre is (10, 5) and the domain's is (120, 40), so the shift is (110, 35). After
    // the quarter turn the centre is (-5, 10), which gives (125, 30).
    EXPECT_EQ(centringShift(s, domain, SectionPlacement{}), QPointF(110, 35));
    // The placement's own shift is ignored; a quarter turn puts the box at
    // x -10..0, y 0..20.
    EXPECT_EQ(centringShift(s, domain, SectionPlacement{1, false, QPointF(7, 7)}), QPointF(125, 30));
    // Open loops count too.
    s.bodies[0].loops.append(SectionLoop{{{0, 0}, {-20, 50}}, false});
    // The added point (-20, 50) stretches the box to x -20..20, y 0..50. Its centre (0, 25) then
    // gives (120, 15).
    EXPECT_EQ(centringShift(s, domain, SectionPlacement{}), QPointF(120, 15));

    SectionPlacement centred;
    centred.shift = centringShift(s, domain, centred);
    for (const SectionLoop &loop : s.bodies[0].loops) {
        for (const QPointF &p : placeLoop(loop, centred)) {
            EXPECT_GE(p.x(), domain.xMin);
            EXPECT_LE(p.x(), domain.xMax);
        }
    }
    // A section with no points has no centre, so the shift is zero.
    EXPECT_EQ(centringShift(MeshSection{}, domain, SectionPlacement{}), QPointF(0, 0));
}

TEST(FitDomain, StrictBordersTenStepMarginAndTheTwoNotes)
{
    const LanguageGuard english(true);
    tpl::Project domain;   // 0..240 x 0..80, DELTA 1
    struct Row {
        const char *name;
        QList<QPointF> vertices;
        bool enlarge;
        bool beyond;
        double xMin, xMax, yMin, yMax;
        const char *note;
    };
    const char *const outside = "The section goes beyond the computational domain: some shapes will end up outside it. "
                                "Turn on domain enlargement or move the section.";
    // Once anything lies strictly outside and enlargement is on, each side moves to the extent
    // plus ten steps, but never inwards. With x 5..250 the right side goes to 260 and the left to
    // 5 - 10 = -5, though 5 itself was inside. With x 100..250 the left side stays at 0, since 90
    // lies inside. Without enlargement beyond is still true but the limits do not change.
    const Row rows[] = {
        {"touching the border is inside", {{0, 0}, {240, 80}}, true, false, 0, 240, 0, 80, ""},
        {"past the right side only", {{100, 20}, {250, 60}}, true, true, 0, 260, 0, 80,
         "The section does not fit into the computational domain; it will be enlarged to 0…260 × 0…80 mm."},
        {"a near side moves out too", {{5, 10}, {250, 70}}, true, true, -5, 260, 0, 80,
         "The section does not fit into the computational domain; it will be enlarged to -5…260 × 0…80 mm."},
        {"without enlargement the domain stays", {{5, 10}, {250, 70}}, false, true, 0, 240, 0, 80, outside},
        {"below by a fraction", {{10, -0.25}, {20, 10}}, true, true, 0, 240, -10.25, 80,
         "The section does not fit into the computational domain; it will be enlarged to 0…240 × -10.25…80 mm."},
        {"no vertices fit", {}, true, false, 0, 240, 0, 80, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QList<tpl::Shape> shapes;
        // Each point goes into its own shape, so the extent has to be taken over all shapes
        // together. The row without vertices passes an empty list.
        if (!r.vertices.isEmpty()) {
            shapes.append(polygon({r.vertices[0]}));
            shapes.append(polygon({r.vertices[1]}));
        }
        const DomainFit fit = fitDomain(shapes, domain, r.enlarge);
        EXPECT_EQ(fit.beyond, r.beyond);
        EXPECT_EQ(fit.xMin, r.xMin);
        EXPECT_EQ(fit.xMax, r.xMax);
        EXPECT_EQ(fit.yMin, r.yMin);
        EXPECT_EQ(fit.yMax, r.yMax);
        EXPECT_EQ(fit.note, QString::fromUtf8(r.note));
    }

    domain.delta = 0.5;
    const DomainFit fine = fitDomain({polygon({{-1, 1}, {2, 3}})}, domain, true);
    // The margin follows the step: ten steps of 0.5 below -1 give -6.
    EXPECT_EQ(fine.xMin, -6);

    // The English guard is still alive; the one made later decides the language from here on.
    const LanguageGuard russian(false);
    EXPECT_EQ(fitDomain({polygon({{5, 10}, {250, 70}})}, tpl::Project{}, true).note,
              QString::fromUtf8("Срез не помещается в счётную область — она будет расширена до -5…260 × 0…80 мм."));
    EXPECT_EQ(fitDomain({polygon({{5, 10}, {250, 70}})}, tpl::Project{}, false).note,
              QString::fromUtf8("Срез выходит за счётную область: часть фигур окажется вне её. "
                                "Включите расширение области или сдвиньте срез."));
}
