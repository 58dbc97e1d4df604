/*
 * Checks the pure geometry behind the canvas: naming, arcs, shape outlines, hit tests, port sides
 * and the steps of grid and rulers. No view is involved; the hit tests use a fixed transform to
 * pixels in place of one. Most tests run a table of cases chosen at the limits, such as exact
 * ties, the last pixel that still hits and input that is zero or not a number.
 */
#include "canvasfixtures.h"
#include "canvasgeometry.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(NextFreeName, TakesOneAboveTheLargestNumberOfThatBase)
{
    // Numbers are compared as numbers, so 10 beats 2. The base is matched literally, dots and
    // brackets included, and exactly one space and then digits alone must follow; other names are
    // ignored.
    const struct
    {
        QStringList names;
        const char *base;
        const char *expected;
    } cases[] = {
        {{"Rect 2", "Rect 10", "Rect x"}, "Rect", "Rect 11"},
        {{"Port 1", "Port 5"}, "Port", "Port 6"},
        {{}, "Port", "Port 1"},
        {{"Rect 99999999999"}, "Rect", "Rect 1"}, // beyond int counts as 0
        {{"A.(b) 3", "AX(b) 7"}, "A.(b)", "A.(b) 4"},
        {{"Rect 3x", " Rect 4", "Rect  5"}, "Rect", "Rect 1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextFreeName(c.names, QString::fromUtf8(c.base)), QString::fromUtf8(c.expected)) << c.base;
}

TEST(ArcPoints, SegmentCountStaysWithinThreeAndNinetySix)
{
    const struct
    {
        double radius, from, to, maxSegment;
        // One more than the number of segments, which is arc length over segment length kept
        // within 3 and 96. For radius 100 a full turn is 628 / 1.5 = 419 segments, cut to 96,
        // hence 97 points.
        int points;
    } cases[] = {
        {1.0, 0.0, M_PI / 2, 1.5, 4},
        {100.0, 0.0, 2 * M_PI, 1.5, 97},
        {0.0, 0.0, M_PI, 1.5, 4},
        {10.0, 0.0, M_PI, 0.0, 97},      // a limit below 0.1 counts as 0.1
        {10.0, 0.0, M_PI, 1.0, 32},      // 31.4 segments
        {10.0, 0.0, std::nan(""), 1.0, 97},
    };
    for (const auto &c : cases) {
        const QList<QPointF> p = arcPoints(QPointF(1, 2), c.radius, c.from, c.to, c.maxSegment);
        EXPECT_EQ(p.size(), c.points) << c.radius << " " << c.to;
    }
    // With the start angle above the end angle the arc runs clockwise, from (0, 2) to (2, 0), and
    // the points between stay on the circle.
    const QList<QPointF> cw = arcPoints(QPointF(0, 0), 2.0, M_PI / 2, 0.0, 1.0);
    EXPECT_NEAR(cw.first().y(), 2.0, 1e-12);
    EXPECT_NEAR(cw.last().x(), 2.0, 1e-12);
    EXPECT_NEAR(cw[1].x() * cw[1].x() + cw[1].y() * cw[1].y(), 4.0, 1e-12);
}

TEST(ShapePath, RingHasAHoleAndNearlyFullSectorsAreCircles)
{
    const tpl::Shape ring = circleShape(1, "r", QPointF(0, 0), 10, 5);
    EXPECT_FALSE(shapePath(ring).contains(QPointF(0, 0)));
    EXPECT_TRUE(shapePath(ring).contains(QPointF(7.5, 0)));

    // Curve elements tell a true circle from a sector, whose arc is made of straight pieces. The
    // switch lies between 1e-7 and 1e-5 short of a full turn.
    auto hasCurves = [](const QPainterPath &p) {
        for (int i = 0; i < p.elementCount(); ++i)
            if (p.elementAt(i).type == QPainterPath::CurveToElement)
                return true;
        return false;
    };
    EXPECT_TRUE(hasCurves(shapePath(circleShape(1, "s", QPointF(0, 0), 10, 0, 0, 2 * M_PI - 1e-7))));
    EXPECT_FALSE(hasCurves(shapePath(circleShape(1, "s", QPointF(0, 0), 10, 0, 0, 2 * M_PI - 1e-5))));

    const tpl::Shape quarter = circleShape(1, "q", QPointF(0, 0), 10, 0, 0, M_PI / 2);
    EXPECT_TRUE(shapePath(quarter).contains(QPointF(3, 3)));
    EXPECT_FALSE(shapePath(quarter).contains(QPointF(-3, 3)));
    // A polygon without vertices is accepted and gives an empty path.
    EXPECT_TRUE(shapePath(polyShape(1, "p", {}, true)).isEmpty());
}

// 2 pixels per mm, y up, origin at device (100, 300).
const QTransform kToDevice(2, 0, 0, -2, 100, 300);

// For example (40, 20) becomes (100 + 80, 300 - 40) = (180, 260). Offsets added to the result are
// in pixels.
QPointF device(double x, double y)
{
    return kToDevice.map(QPointF(x, y));
}

TEST(HitTest, SidesFirstThenInsideWithinSevenPixels)
{
    const tpl::Shape r = rectShape(4, "R", 0, 0, 40, 20);
    const struct
    {
        QPointF at;
        int kind;
        // Sides of a rectangle count 0 bottom, 1 right, 2 top, 3 left. This differs from the sides
        // of the domain used for ports.
        int part;
    } cases[] = {
        {device(0, 0), SelectionKind::Side, 0},          // a corner: bottom before left
        {device(40, 10) + QPointF(6.9, 0), SelectionKind::Side, 1},
        {device(20, 20) + QPointF(0, -7), SelectionKind::Side, 2},
        {device(0, 10), SelectionKind::Side, 3},
        {device(20, 10), SelectionKind::Shape, -1},
        {device(40, 10) + QPointF(7.5, 0), SelectionKind::None, -1},
    };
    for (const auto &c : cases) {
        const CanvasSelection s = hitTestShape(r, c.at, kToDevice);
        EXPECT_EQ(s.kind, c.kind) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(s.part, c.part);
        // A miss carries the id -1 and not that of the shape tested.
        EXPECT_EQ(s.id, c.kind == SelectionKind::None ? -1 : 4);
    }
}

TEST(HitTest, RingsAndSectors)
{
    tpl::Shape metalRing = circleShape(1, "m", QPointF(0, 0), 20, 10);
    tpl::Shape dielectricRing = metalRing;
    // The material decides about the hole: in the metal ring it is hit like the body, in this one
    // only within reach of the inner edge. The point (7, 0) is 3 mm from that edge, 6 pixels.
    dielectricRing.material = 3;
    const tpl::Shape pie = circleShape(2, "pie", QPointF(0, 0), 20, 0, 0, M_PI / 2);
    EXPECT_EQ(hitTestShape(metalRing, device(0, 0), kToDevice).kind, SelectionKind::Shape);
    EXPECT_EQ(hitTestShape(dielectricRing, device(0, 0), kToDevice).kind, SelectionKind::None);
    EXPECT_EQ(hitTestShape(dielectricRing, device(7, 0), kToDevice).kind, SelectionKind::Shape); // 6 px
    EXPECT_EQ(hitTestShape(dielectricRing, device(15, 0), kToDevice).kind, SelectionKind::Shape);
    // Outside the span but between the radii: a sector is hit like its circle.
    EXPECT_EQ(hitTestShape(pie, device(-10, -10), kToDevice).kind, SelectionKind::Shape);
}

TEST(HitTest, PolylineOnlyNearItsSegmentsPolygonAlsoInside)
{
    // (30, 10) is 10 mm, or 20 pixels, from both drawn segments but inside the triangle. (20, 22)
    // is outside it, yet only about 2.8 pixels from the closing side, which the open line lacks.
    const QList<QPointF> v{{0, 0}, {40, 0}, {40, 40}};
    const tpl::Shape open = polyShape(1, "l", v, false);
    const tpl::Shape closed = polyShape(1, "p", v, true);
    EXPECT_EQ(hitTestShape(open, device(30, 10), kToDevice).kind, SelectionKind::None);
    EXPECT_EQ(hitTestShape(closed, device(30, 10), kToDevice).kind, SelectionKind::Shape);
    EXPECT_EQ(hitTestShape(open, device(20, 21), kToDevice).kind, SelectionKind::None);
    EXPECT_EQ(hitTestShape(closed, device(20, 22), kToDevice).kind, SelectionKind::Shape); // on the closing side
    EXPECT_EQ(hitTestShape(open, device(40, 20) + QPointF(5, 0), kToDevice).kind, SelectionKind::Shape);
}

TEST(ArcThroughPoints, BendsThroughThePointerFromFirstToSecond)
{
    const QPointF p0(-10, 0), p1(10, 0);
    // A pointer on the chord defines no circle, so the result is the straight line of the two end
    // points.
    EXPECT_EQ(arcThroughPoints(p0, p1, QPointF(3, 0), 1.0), (QList<QPointF>{p0, p1}));
    // All three pointers are 10 from the origin, so each arc is half of the same circle, bent up
    // or down.
    for (const QPointF pointer : {QPointF(0, 10), QPointF(0, -10), QPointF(6, 8)}) {
        const QList<QPointF> arc = arcThroughPoints(p0, p1, pointer, 1.0);
        ASSERT_GE(arc.size(), 4);
        EXPECT_NEAR(arc.first().x(), -10, 1e-9);
        EXPECT_NEAR(arc.last().x(), 10, 1e-9);
        EXPECT_NEAR(arc.last().y(), 0, 1e-9);
        // The middle of the arc lies on the pointer's side of the chord.
        EXPECT_GT(arc[arc.size() / 2].y() * pointer.y(), 0);
    }
}

TEST(PortSides, NearestSideAndDragDirection)
{
    tpl::Project p; // 0..240 x 0..80
    double along = 0;
    // Domain sides count 0 left, 1 right, 2 top, 3 bottom. The last argument receives the
    // coordinate along the side found, y for left and right and x for top and bottom.
    EXPECT_EQ(nearestDomainSide(p, QPointF(5, 40), &along), 0);
    EXPECT_EQ(along, 40);
    EXPECT_EQ(nearestDomainSide(p, QPointF(200, 78), &along), 2);
    EXPECT_EQ(along, 200);
    EXPECT_EQ(nearestDomainSide(p, QPointF(120, 40), &along), 3); // bottom before top on a tie
    EXPECT_EQ(portSideForDrag(p, QPointF(30, 10), QPointF(40, 20)), 0); // as far in x as in y: along Y
    // The drag's longer direction gives the orientation and its position the side: mostly vertical
    // at x = 200 means the right side.
    EXPECT_EQ(portSideForDrag(p, QPointF(200, 10), QPointF(201, 30)), 1);
    EXPECT_EQ(portSideForDrag(p, QPointF(100, 10), QPointF(130, 12)), 3);
    EXPECT_EQ(portSideForDrag(p, QPointF(100, 70), QPointF(130, 72)), 2);
    // A drag without length falls back to the nearest side, here the right one, 1 mm away.
    EXPECT_EQ(portSideForDrag(p, QPointF(239, 40), QPointF(239, 40)), 1);
    // Near the middle the kernel's grid decides: it ends at 241, its middle
    // lies at 120.5.
    EXPECT_EQ(portSideForDrag(p, QPointF(120.25, 10), QPointF(120.25, 30)), 0);
    EXPECT_EQ(portSideForDrag(p, QPointF(120.75, 10), QPointF(120.75, 30)), 1);
    // The same holds in y: 40.25 is past the middle of the drawn domain, but still counts as the
    // lower half.
    EXPECT_EQ(portSideForDrag(p, QPointF(100, 40.25), QPointF(130, 40.25)), 3);
}

TEST(GridAndRulers, StepsKeepLinesApart)
{
    EXPECT_DOUBLE_EQ(canvasGridStep(1.0, 10.0), 1.0);
    // The step grows by factors of 5 until lines are at least 7 pixels apart: 1 and 5 give 0.5 and
    // 2.5 pixels, 25 gives 12.5.
    EXPECT_DOUBLE_EQ(canvasGridStep(1.0, 0.5), 25.0);   // 12.5 px
    EXPECT_DOUBLE_EQ(canvasGridStep(0.2, 7.0), 1.0);    // 0.2 * 5 at 7 px exactly
    // A step of zero or less is replaced by 1.
    EXPECT_DOUBLE_EQ(canvasGridStep(0.0, 7.0), 1.0);
    EXPECT_DOUBLE_EQ(canvasGridStep(-3.0, 100.0), 1.0);
    // The result is in ruler units, not millimetres: 1 cm is 100 pixels here, while half a
    // centimetre would give 50, below the 62 needed.
    EXPECT_DOUBLE_EQ(rulerTickStep(10.0, 10.0), 1.0);    // cm at 10 px/mm
    EXPECT_DOUBLE_EQ(rulerTickStep(10.0, 1.0), 10.0);
    EXPECT_DOUBLE_EQ(rulerTickStep(1.0, 0.25), 250.0);
    EXPECT_DOUBLE_EQ(rulerTickStep(1.0, 0.0063), 10000.0);
    // Beyond the ladder, decades keep ticks at least 62 pixels apart.
    for (double s : {1e-4, 3e-6, 1e-9}) {
        const double k = rulerTickStep(1.0, s);
        EXPECT_GE(k * s, 62.0) << s;
        // The upper bound keeps the ticks from becoming too sparse.
        EXPECT_LT(k * s, 62.0 * 5.0) << s;
    }
    // Both ends are included: -10, -5, 0, 5 and 10.
    EXPECT_EQ(stepPositions(-10, 10, 5).size(), 5);
    // Near 1e20 neighbouring doubles are 16384 apart, so adding 1 changes nothing; the cap of 4096
    // positions ends the list.
    EXPECT_EQ(stepPositions(1e20, 1e20 + 1e6, 1.0).size(), 4096); // a step below precision ends
}

} // namespace
