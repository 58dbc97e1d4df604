/*
 * Exercises editing commands of the canvas by calling them directly: joining line pieces into one
 * shape, duplicating and deleting the selection. The fixture's view edits the fixture's own
 * project in place, so a test fills the project, issues a command and reads the outcome back from
 * the same lists, the selection and the message text. Two signal spies count the announcements
 * before and after an edit, which shows whether a command counted as one edit or as none. The
 * stitching geometry under the join is also tested alone, without a view.
 */
#include "canvasfixtures.h"
#include "canvasmerge.h"
#include "geometryview.h"
#include "language.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Member order matters: the project is declared before the view that holds a pointer to it, and so
// outlives it, and the spies come last because they connect to the finished view.
class CanvasObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setEnglish(true);
        view.setProject(&project);
    }
    // The language outlives a single test, so it is put back here; a test may therefore switch it
    // midway and leave it so.
    void TearDown() override { setEnglish(false); }

    tpl::Project project;
    GeometryView view;
    QSignalSpy before{&view, &GeometryView::aboutToEdit};
    QSignalSpy after{&view, &GeometryView::projectEdited};
};

// An open chain of points. The merge tests show such a shape as kind 3 and a closed one as kind 2.
tpl::Shape line(int id, const QString &name, const QList<QPointF> &points)
{
    return polyShape(id, name, points, false);
}

TEST_F(CanvasObjects, MergeBridgesTheLargestGapAndSaysHowWide)
{
    project.shapes << line(1, "a", {{0, 0}, {10, 0}}) << line(2, "b", {{13, 0}, {20, 5}});
    QString message;
    ASSERT_TRUE(view.mergeShapes({1, 2}, &message));
    ASSERT_EQ(project.shapes.size(), 1);
    EXPECT_EQ(project.shapes[0].kind, 3);
    // The gap runs from (10, 0) to (13, 0). Both ends stay as vertices, and the segment between
    // them is the bridge, hence four points and not three.
    EXPECT_EQ(project.shapes[0].vertices, (QList<QPointF>{{0, 0}, {10, 0}, {13, 0}, {20, 5}}));
    EXPECT_EQ(message, QStringLiteral("Joined into one shape: 4 vertices. ⚠ The largest gap between the pieces is 3 "
                                      "mm, it is closed by a straight line."));
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
}

TEST_F(CanvasObjects, FourSegmentsOfALoopCloseIntoAPolygon)
{
    tpl::Variant v;
    // Shape 3 is about to be absorbed into shape 4, so the variant's reference has to follow it to
    // the surviving id.
    v.disabledShapes = {3};
    project.variants << v;
    // Out of order and one running the wrong way; the first in the list keeps its record.
    project.shapes << line(4, "first", {{0, 0}, {10, 0}}) << line(2, "up", {{10, 10}, {10, 0}})
                   << line(3, "left", {{0, 10}, {0, 0}}) << line(1, "top", {{10, 10}, {0, 10}});
    project.shapes[0].material = 1;
    QString message;
    // The ids are passed in ascending order, yet shape 4 survives: the order in the project's list
    // decides, not the order of the argument.
    ASSERT_TRUE(view.mergeShapes({1, 2, 3, 4}, &message));
    EXPECT_EQ(message, QStringLiteral("Joined into one shape: 4 vertices, the polygon closed."));
    ASSERT_EQ(project.shapes.size(), 1);
    const tpl::Shape &s = project.shapes[0];
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.id, 4);
    EXPECT_EQ(s.name, QStringLiteral("first"));
    EXPECT_EQ(s.material, 1);
    // up is appended reversed, left prepended, top appended; the doubled end drops.
    EXPECT_EQ(s.vertices, (QList<QPointF>{{0, 10}, {0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(project.variants[0].disabledShapes, QList<int>{4});
    EXPECT_EQ(view.currentSelection(), (CanvasSelection{SelectionKind::Shape, 4, -1}));
}

TEST_F(CanvasObjects, MergeRefusesWithoutTouchingAnything)
{
    project.shapes << line(1, "a", {{0, 0}, {10, 0}}) << rectShape(2, "Box", 0, 0, 5, 5)
                   << line(3, "dot", {{1, 1}});
    const struct
    {
        QList<int> ids;
        QString message;
    } cases[] = {
        {{1, 2}, QStringLiteral("\"Box\" is neither a line nor a polygon: only lines, arcs and polygons can be joined")},
        {{1, 3}, QStringLiteral("\"dot\" has fewer than two points")},
        {{1}, QStringLiteral("select at least two lines in the object list, with Ctrl or Shift")},
    };
    for (const auto &c : cases) {
        QString message;
        EXPECT_FALSE(view.mergeShapes(c.ids, &message));
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(project.shapes.size(), 3);
    // A refusal has to come before the edit is announced, otherwise listeners would be told of a
    // change that does not follow.
    EXPECT_EQ(before.count(), 0);
    setEnglish(false);
    QString message;
    view.mergeShapes({2, 1}, &message);
    EXPECT_EQ(message, QStringLiteral("«Box» — не линия и не контур: соединять можно линии, дуги и контуры"));
}

TEST(StitchChains, JoinsAtTheNearestEndAndSharesMeetingPoints)
{
    // The second piece meets the chain's start, running towards it.
    const StitchedChain c = stitchChains({{{5, 0}, {10, 0}}, {{0, 0}, {5, 0.5}}}, 1.0);
    // The end (5, 0.5) lies 0.5 from the chain's start (5, 0), within the tolerance of 1.0, so the
    // two become one point and the chain's own is kept. The gap is still reported.
    EXPECT_EQ(c.points, (QList<QPointF>{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_FALSE(c.closed);
    EXPECT_NEAR(c.maxGap, 0.5, 1e-12);
    // Three points whose ends meet stay open.
    EXPECT_FALSE(stitchChains({{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}}, 0.1).closed);
}

TEST_F(CanvasObjects, DuplicateShiftsByFourGridSteps)
{
    for (double delta : {1.0, 0.5}) {
        project.delta = delta;
        project.shapes = {rectShape(1, "Wall", 10, 10, 20, 20)};
        view.setSelection({SelectionKind::Shape, 1, -1});
        view.duplicateSelected();
        ASSERT_EQ(project.shapes.size(), 2);
        const tpl::Shape &copy = project.shapes[1];
        EXPECT_EQ(copy.id, 2);
        EXPECT_EQ(copy.name, QStringLiteral("Wall (copy)"));
        // With a step of 1 mm the left edge goes from 10 to 14, with 0.5 mm to 12; both are exact
        // in binary, so plain equality holds.
        EXPECT_EQ(copy.x1, 10 + 4 * delta);
        EXPECT_EQ(copy.y2, 20 + 4 * delta);
        EXPECT_EQ(view.currentSelection().id, 2);
    }
    setEnglish(false);
    // The previous copy is still selected, so this copies the copy and the suffixes pile up, each
    // in the language of its moment.
    view.duplicateSelected();
    EXPECT_EQ(project.shapes.last().name, QStringLiteral("Wall (copy) (копия)"));
}

TEST_F(CanvasObjects, DuplicatedPortIsPassiveAndAGroupCopiesAsAGroup)
{
    tpl::Port port;
    port.id = 5;
    port.name = QStringLiteral("Port 1");
    port.active = true;
    port.apertureFrom = 10;
    port.apertureTo = 30;
    project.ports << port;
    view.setSelection({SelectionKind::Port, 5, -1});
    view.duplicateSelected();
    ASSERT_EQ(project.ports.size(), 2);
    EXPECT_FALSE(project.ports[1].active);
    EXPECT_EQ(project.ports[1].apertureFrom, 14);
    EXPECT_EQ(project.ports[1].side, 0);
    EXPECT_EQ(project.ports[1].name, QStringLiteral("Port 1 (copy)"));

    project.shapes << rectShape(1, "a", 0, 0, 1, 1) << rectShape(2, "b", 0, 0, 1, 1) << rectShape(3, "c", 0, 0, 1, 1);
    view.selectIds({1, 2, 3});
    before.clear();
    view.duplicateSelected();
    EXPECT_EQ(before.count(), 1);
    // Shapes and ports share one run of ids: port 5 was copied as 6, so the three new shapes start
    // at 7.
    EXPECT_EQ(view.selectedIds(), (QList<int>{7, 8, 9}));
    EXPECT_EQ(view.currentSelection().id, 9);
}

// One deletion and its expected outcome. The vertex count is compared only if a shape is left, and
// is 0 for a rectangle, which keeps no vertex list. With sideKept set, the side is expected to be
// marked absent while the selection stays on it; otherwise the selection falls back to the whole
// shape.
struct DeleteCase
{
    const char *what;
    tpl::Shape shape;
    CanvasSelection selection;
    int shapesLeft;
    int verticesLeft;
    bool sideKept;
};

tpl::Shape dielectric(tpl::Shape s)
{
    s.material = 3;
    return s;
}

// A vertex goes alone only if enough points remain: a quadrilateral becomes a triangle, but a
// triangle or a two-point line disappears whole. A metal rectangle can lose one side, whereas
// deleting a side of a dielectric removes the shape.
TEST_F(CanvasObjects, DeleteTakesAVertexASideOrTheWholeShape)
{
    const QList<QPointF> quad{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const DeleteCase cases[] = {
        {"vertex of a triangle", polyShape(1, "t", quad.mid(0, 3), true), {SelectionKind::Vertex, 1, 1}, 0, 0, false},
        {"vertex of a quadrilateral", polyShape(1, "q", quad, true), {SelectionKind::Vertex, 1, 1}, 1, 3, false},
        {"vertex of a two-point line", polyShape(1, "l", quad.mid(0, 2), false), {SelectionKind::Vertex, 1, 0}, 0, 0,
         false},
        {"side of a metal rectangle", rectShape(1, "m", 0, 0, 4, 4), {SelectionKind::Side, 1, 2}, 1, 0, true},
        {"side of a dielectric", dielectric(rectShape(1, "d", 0, 0, 4, 4)), {SelectionKind::Side, 1, 2}, 0, 0, false},
    };
    for (const DeleteCase &c : cases) {
        project.shapes = {c.shape};
        view.setSelection(c.selection);
        // Drops what earlier cases and the selection may have recorded, so the counts below belong
        // to this deletion.
        before.clear();
        after.clear();
        view.deleteSelected();
        EXPECT_EQ(before.count(), 1) << c.what;
        EXPECT_EQ(after.count(), 1) << c.what;
        ASSERT_EQ(project.shapes.size(), c.shapesLeft) << c.what;
        if (c.shapesLeft == 0)
            continue;
        EXPECT_EQ(project.shapes[0].vertices.size(), c.verticesLeft) << c.what;
        if (c.sideKept) {
            EXPECT_FALSE(project.shapes[0].sides[2].present) << c.what;
            EXPECT_EQ(view.currentSelection(), c.selection) << c.what;
        } else {
            EXPECT_EQ(view.currentSelection(), (CanvasSelection{SelectionKind::Shape, 1, -1})) << c.what;
        }
    }
}

} // namespace
