/*
 * Checks how a point on the canvas is pulled to nearby geometry and how a drawn line is turned to
 * multiples of 45 degrees. snapToTargets() receives the project, the scale, an on/off switch and
 * the id of the edited shape, and returns a point, a flag and a label. Most of its rules are
 * covered by a table run against one small project; the switch, ties and open lines have tests of
 * their own. Labels depend on the global language, so it is set before they are compared.
 */
#include "canvasfixtures.h"
#include "canvassnap.h"
#include "language.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shapes of the table: rectangle R1 0..20 x 0..20, a vertical line L from
// (30, 0) to (30, 40), a circle C about (100, 40) of radius 40, a line V from
// (245, 0) down, right of the domain.
tpl::Project snapProject()
{
    tpl::Project p; // domain 0..240 x 0..80, DELTA 1
    p.shapes << rectShape(1, "R1", 0, 0, 20, 20) << polyShape(2, "L", {{30, 0}, {30, 40}}, false)
             << circleShape(3, "C", QPointF(100, 40), 40)
             << polyShape(4, "V", {{245, 0}, {245, -30}}, false);
    return p;
}

// scale turns millimetres into pixels, and reach is judged in pixels. editedId names a shape to
// leave out, with -1 matching none; withObjects false leaves only the grid. A point that was
// merely rounded to the grid expects snapped false and an empty label.
struct SnapCase
{
    const char *what;
    QPointF at;
    double scale;
    double delta;
    int editedId;
    bool withObjects;
    QPointF expected;
    bool snapped;
    const char *label;
};

const SnapCase kCases[] = {
    {"a vertex 10 px away beats a line 2 px away", {28, 26}, 1, 1, -1, true, {20, 20}, true, "vertex \"R1\""},
    {"the edited shape is no target", {28, 26}, 1, 1, 1, true, {30, 26}, true, "on line \"L\""},
    {"zoomed in, the same 10 mm is too far", {28, 26}, 1.25, 1, -1, true, {30, 26}, true, "on line \"L\""},
    {"a domain corner loses a tie to a vertex", {242.5, 0}, 1, 1, -1, true, {245, 0}, true, "vertex \"V\""},
    {"a domain corner alone", {237, 79}, 1, 1, -1, true, {240, 80}, true, "domain corner"},
    {"a circle's centre", {101, 41}, 1, 1, -1, true, {100, 40}, true, "center"},
    {"a rectangle's centre is a vertex", {11, 9}, 1, 1, -1, true, {10, 10}, true, "vertex \"R1\""},
    {"on the circle, away from its quarter points", {100 + 42 / M_SQRT2, 40 + 42 / M_SQRT2}, 1, 1, -1, true,
     {100 + 40 / M_SQRT2, 40 + 40 / M_SQRT2}, true, "on circle \"C\""},
    {"nothing near: the grid", {150.4, 60.6}, 1, 1, -1, true, {150, 61}, false, ""},
    {"DELTA 0 snaps to whole millimetres", {150.4, 60.6}, 1, 0, -1, true, {150, 61}, false, ""},
    {"DELTA negative too", {150.6, 60.4}, 1, -2, -1, true, {151, 60}, false, ""},
    {"DELTA 2.5", {153.3, 48.7}, 1, 2.5, -1, true, {152.5, 47.5}, false, ""},
    {"halves away from zero", {-150.5, 60.5}, 1, 1, -1, true, {-151, 61}, false, ""},
    {"moving: the grid only", {28, 26}, 1, 1, -1, false, {28, 26}, false, ""},
    {"no scale: the grid only", {28.4, 26}, 0, 1, -1, true, {28, 26}, false, ""},
};

class Snapping : public ::testing::TestWithParam<SnapCase>
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override { setEnglish(false); }
};

TEST_P(Snapping, TakesTheRightTarget)
{
    const SnapCase &c = GetParam();
    tpl::Project p = snapProject();
    p.delta = c.delta;
    const SnapResult r = snapToTargets({&p, c.scale, true, c.editedId}, c.at, c.withObjects);
    // The tolerance is for the circle case, whose coordinates go through a square root.
    EXPECT_NEAR(r.point.x(), c.expected.x(), 1e-9) << c.what;
    EXPECT_NEAR(r.point.y(), c.expected.y(), 1e-9) << c.what;
    EXPECT_EQ(r.snapped, c.snapped) << c.what;
    EXPECT_EQ(r.label, QString::fromUtf8(c.label)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Snapping, ::testing::ValuesIn(kCases));

TEST(SnappingSwitch, OffLeavesThePointUnroundedAndNoProjectToo)
{
    const tpl::Project p = snapProject();
    // The point is 0.8 mm from the vertex (20, 20), and the grid would give (19, 20), so either
    // kind of snapping would show.
    const SnapResult off = snapToTargets({&p, 1, false, -1}, QPointF(19.3, 19.6), true);
    EXPECT_EQ(off.point, QPointF(19.3, 19.6));
    EXPECT_FALSE(off.snapped);
    EXPECT_EQ(snapToTargets({nullptr, 1, true, -1}, QPointF(1.3, 2.6), true).point, QPointF(1.3, 2.6));
}

TEST(SnappingTies, EarlierShapeWinsAndOpenLinesAreNotClosed)
{
    setEnglish(true);
    tpl::Project p;
    p.shapes << polyShape(1, "A", {{50, 50}, {50, 55}}, false) << polyShape(2, "B", {{60, 50}, {70, 40}}, false);
    // (55, 50) is 5 mm from a vertex of A and from one of B.
    EXPECT_EQ(snapToTargets({&p, 1, true, -1}, QPointF(55, 50), true).label, QStringLiteral("vertex \"A\""));
    // A polyline's ends are not joined: no target on the missing side.
    tpl::Project q;
    q.shapes << polyShape(1, "U", {{100, 40}, {130, 40}, {130, 70}}, false);
    // The missing side from (130, 70) to (100, 40) passes about 4.2 mm from the point, while the
    // two real sides are 12 mm away and out of reach. Kind 2 closes the outline, and the same
    // point then snaps.
    EXPECT_FALSE(snapToTargets({&q, 1, true, -1}, QPointF(118, 52), true).snapped);
    q.shapes[0].kind = 2;
    EXPECT_EQ(snapToTargets({&q, 1, true, -1}, QPointF(118, 52), true).label, QStringLiteral("on line \"U\""));
    setEnglish(false);
    EXPECT_EQ(snapToTargets({&q, 1, true, -1}, QPointF(118, 52), true).label, QStringLiteral("на линии «U»"));
}

TEST(ShiftConstraint, TurnsToTheNearestFortyFiveDegrees)
{
    const QPointF a(10, 10);
    // The offset (10, 2) lies at about 11 degrees and turns to 0. Its length is kept, so x becomes
    // 10 + 10.198 rather than the projected 20.
    const QPointF p = constrainTo45(a, QPointF(20, 12));
    EXPECT_NEAR(p.x(), 10 + std::hypot(10.0, 2.0), 1e-12);
    EXPECT_NEAR(p.y(), 10, 1e-12);
    // The offset (4, 7) lies at about 60 degrees, nearer to 45 than to 90, so both offsets must
    // come out equal.
    const QPointF d = constrainTo45(a, QPointF(14, 17));
    EXPECT_NEAR(d.x() - 10, d.y() - 10, 1e-12);
}

} // namespace
