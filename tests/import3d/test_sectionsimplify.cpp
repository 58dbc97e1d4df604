/*
 * Checks how section outlines are thinned: a point close enough to the chord that replaces it
 * goes, while a loop that would collapse is kept. Outlines written by hand, or made by denseSquare
 * and regularPolygon, pass through simplifyContour and are compared point by point, or by area for
 * the large circle. The last test runs simplifySection, which changes the loops of a section in
 * place. Start point and order count in the comparisons, so an equal loop that begins elsewhere
 * fails.
 */
#include "sectionmeshes.h"
#include "sectionsimplify.h"
#include "shapegeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace import3d;

namespace {

// Square of side 10 from the origin, counter-clockwise, with a point every
// `step` along its sides.
QList<QPointF> denseSquare(double step)
{
    QList<QPointF> points;
    const QPointF corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const int perSide = int(std::lround(10 / step));
    for (int c = 0; c < 4; ++c) {
        const QPointF a = corners[c];
        const QPointF b = corners[(c + 1) % 4];
        // A side gives its start corner and leaves its end to the next side, so nothing repeats
        // and the loop does not return to its first point. Step 0.25 gives 40 points a side, 160
        // in all.
        for (int i = 0; i < perSide; ++i)
            points.append(a + (b - a) * (double(i) / perSide));
    }
    return points;
}

} // namespace

TEST(SimplifyTolerance, HalfAGridStepButNeverBelowOneNanometre)
{
    EXPECT_EQ(simplifyTolerance(1.0), 0.5);
    EXPECT_EQ(simplifyTolerance(0.5), 0.25);
    // Half of 1e-6 is 5e-7, below the floor, so the floor comes back.
    EXPECT_EQ(simplifyTolerance(1e-6), 1e-6);
    EXPECT_EQ(simplifyTolerance(0.0), 1e-6);
}

TEST(SimplifyContour, CaseTable)
{
    using Points = QList<QPointF>;
    struct Row {
        const char *name;
        Points in;
        bool closed;
        double tol;
        Points out;
    };
    // (14, 0) lies on the line through (0, 0) and (10, 0) but 4 past the segment's end, so it
    // stays. Where both ends coincide the chord has no length and (3, 0) counts as 3 away. In the
    // flat triangle (5, 0.3) is within 0.5 of the long side, but dropping it would leave two
    // points, so just its repeat goes.
    const Row rows[] = {
        {"square with collinear points becomes its corners", denseSquare(0.25), true, 0.5,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"repeats go even at tol 0, nothing else does", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}}, false, 0,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"closed loop repeating its first point loses the last", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, 0,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"flat triangle would collapse: deduplicated loop kept", {{0, 0}, {10, 0}, {5, 0.3}, {5, 0.3}}, true, 0.5,
         {{0, 0}, {10, 0}, {5, 0.3}}},
        {"collinear closed loop kept", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, 0.5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"closed loop of two points unchanged", {{0, 0}, {3, 1}}, true, 0.5, {{0, 0}, {3, 1}}},
        {"straight open polyline becomes its ends", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 7}}, false, 0.5,
         {{0, 0}, {7, 7}}},
        {"point exactly at the tolerance is dropped", {{0, 0}, {5, 0.5}, {10, 0}}, false, 0.5, {{0, 0}, {10, 0}}},
        {"point beyond the tolerance survives", {{0, 0}, {5, 0.5000001}, {10, 0}}, false, 0.5,
         {{0, 0}, {5, 0.5000001}, {10, 0}}},
        {"distance to the segment, not the line", {{0, 0}, {14, 0}, {10, 0}}, false, 0.5,
         {{0, 0}, {14, 0}, {10, 0}}},
        {"open chain back to its start measures from the point", {{0, 0}, {3, 0}, {0, 0}}, false, 0.5,
         {{0, 0}, {3, 0}, {0, 0}}},
        {"empty stays empty", {}, true, 0.5, {}},
        {"single point", {{1, 1}}, false, 0.5, {{1, 1}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(simplifyContour(r.in, r.closed, r.tol), r.out);
    }
}

TEST(SimplifyContour, TiesGoToTheFirstPointAndAClosedLoopKeepsItsStart)
{
    // (1, 1) and (3, 1) lie equally far from the chord; the first splits it
    // and then (3, 1) falls within the tolerance of the new chord.
    EXPECT_EQ(simplifyContour({{0, 0}, {1, 1}, {3, 1}, {4, 0}}, false, 0.9), (QList<QPointF>{{0, 0}, {1, 1}, {4, 0}}));
    // A closed loop given from a side's middle keeps that point: it is where
    // the loop is split.
    const QList<QPointF> fromMiddle = {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // (5, 0) lies on the straight side from (0, 0) to (10, 0) and would be dropped as an inner
    // point.
    EXPECT_EQ(simplifyContour(fromMiddle, true, 0.5), fromMiddle);
}

TEST(SimplifyContour, HundredThousandPointLoopNeedsNoDeepRecursion)
{
    const int n = 100000;
    const double r = 100;
    const QList<QPointF> circle = regularPolygon(n, r);
    const QList<QPointF> out = simplifyContour(circle, true, 0.5);
    ASSERT_GT(out.size(), 2);
    // A chord spanning about 0.2 rad strays 0.5 from a radius of 100, so some 32 points could do;
    // 200 leaves room for uneven splits.
    EXPECT_LT(out.size(), 200);
    // Every kept point is a point of the circle, and the outline moved by no
    // more than the tolerance.
    const double area = std::abs(tpl::polygonSignedArea(out));
    EXPECT_LE(area, M_PI * r * r);
    EXPECT_GE(area, M_PI * (r - 0.5) * (r - 0.5));

    // A zigzag in which every point survives: as many splits as points.
    QList<QPointF> zigzag;
    for (int i = 0; i < 3000; ++i)
        zigzag.append(QPointF(i, (i % 2) * 1.0));
    // Any point is 1 off the chord between its two neighbours, twice the tolerance.
    EXPECT_EQ(simplifyContour(zigzag, false, 0.5), zigzag);
}

TEST(SimplifySection, ChangesPointsOnlyNotFlagsBodiesOrCounts)
{
    MeshSection s;
    BodySection body;
    // 3 differs from the body's index 0, so a renumbering would show.
    body.body = 3;
    body.loops.append(SectionLoop{denseSquare(1), true});
    body.loops.append(SectionLoop{{{0, 0}, {1, 0}, {2, 0}}, false});
    s.bodies.append(body);
    s.openLoops = 1;
    simplifySection(s, 0.5);
    ASSERT_EQ(s.bodies.size(), 1);
    EXPECT_EQ(s.bodies[0].body, 3);
    EXPECT_EQ(s.openLoops, 1);
    ASSERT_EQ(s.bodies[0].loops.size(), 2);
    EXPECT_TRUE(s.bodies[0].loops[0].closed);
    EXPECT_EQ(s.bodies[0].loops[0].points.size(), 4);
    EXPECT_FALSE(s.bodies[0].loops[1].closed);
    EXPECT_EQ(s.bodies[0].loops[1].points, (QList<QPointF>{{0, 0}, {2, 0}}));
}
