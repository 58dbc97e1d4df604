#include "canvasfixtures.h"
#include "geometryview.h"
#include "language.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the real canvas with mouse events on its viewport; snapping off so
// that positions are the pixels given.
class CanvasMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.shapes << rectShape(1, "A", 20, 10, 100, 60) << rectShape(2, "B", 60, 20, 140, 50);
        tpl::Port port;
        port.id = 3;
        port.name = QStringLiteral("Port 1");
        port.side = 0;
        port.apertureFrom = 20;
        port.apertureTo = 50;
        port.active = true;
        project.ports << port;
        showWith(view, project, QSize(800, 400));
        view.fitToDomain();
        view.setSnapEnabled(false);
    }

    QPoint at(QPointF mm) const { return view.viewportTransform().map(mm).toPoint(); }
    QPointF mm(QPoint device) const { return view.viewportTransform().inverted().map(QPointF(device)); }
    QWidget *surface() { return view.viewport(); }

    void press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mousePress(surface(), Qt::LeftButton, m, p);
    }
    void moveTo(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), surface()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, m);
        QCoreApplication::sendEvent(surface(), &e);
    }
    // A move with no button held, as the pointer passes over the canvas.
    void hover(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), surface()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface(), &e);
    }
    void release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseRelease(surface(), Qt::LeftButton, m, p);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(from, m);
        moveTo((from + to) / 2, m);
        moveTo(to, m);
        release(to, m);
    }
    // Pairs of aboutToEdit and projectEdited since the last call.
    std::pair<int, int> edits()
    {
        const std::pair<int, int> n(int(before.count()), int(after.count()));
        before.clear();
        after.clear();
        return n;
    }

    tpl::Project project;
    GeometryView view;
    QSignalSpy before{&view, &GeometryView::aboutToEdit};
    QSignalSpy after{&view, &GeometryView::projectEdited};
};

const std::pair<int, int> onePair(1, 1);
const std::pair<int, int> noEdit(0, 0);

TEST_F(CanvasMouse, ClickSelectsTheTopShapeAndEmptySpaceClears)
{
    press(at({80, 35}));
    release(at({80, 35}));
    EXPECT_EQ(view.currentSelection(), (CanvasSelection{SelectionKind::Shape, 2, -1}));
    EXPECT_EQ(edits(), onePair);
    press(at({200, 70}));
    release(at({200, 70}));
    EXPECT_EQ(view.currentSelection().kind, int(SelectionKind::None));
    EXPECT_EQ(edits(), noEdit);
}

TEST_F(CanvasMouse, CtrlClicksGatherAGroupThatMovesAsOne)
{
    press(at({30, 30}));
    release(at({30, 30}));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ControlModifier, at({120, 35}));
    EXPECT_EQ(view.selectedIds(), (QList<int>{1, 2}));
    // Ports and empty space do nothing under Ctrl.
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ControlModifier, at({0, 35}));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ControlModifier, at({200, 70}));
    EXPECT_EQ(view.selectedIds(), (QList<int>{1, 2}));
    edits();

    const QPoint from = at({120, 35});
    drag(from, from + QPoint(40, 0));
    const double dx = mm(from + QPoint(40, 0)).x() - mm(from).x();
    EXPECT_EQ(view.selectedIds(), (QList<int>{1, 2}));
    EXPECT_NEAR(project.shapes[0].x1, 20 + dx, 1e-9);
    EXPECT_NEAR(project.shapes[1].x1, 60 + dx, 1e-9);
    EXPECT_EQ(edits(), onePair);

    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ControlModifier, at({150, 35}));
    EXPECT_EQ(view.selectedIds(), (QList<int>{1}));
}

TEST_F(CanvasMouse, CornerDragResizesAndAReversedBoxIsNormalisedWithItsSides)
{
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at({120, 35}));
    edits();
    const QPoint corner = at({140, 50});
    drag(corner, corner + QPoint(30, -20));
    const QPointF end = mm(corner + QPoint(30, -20));
    EXPECT_NEAR(project.shapes[1].x2, end.x(), 1e-9);
    EXPECT_NEAR(project.shapes[1].y2, end.y(), 1e-9);
    EXPECT_EQ(project.shapes[1].x1, 60);
    EXPECT_EQ(edits(), onePair);

    // Corner 0 dragged past corner 2: the box turns the right way again and
    // the removed left side becomes the right one.
    tpl::Shape &b = project.shapes[1];
    b.x2 = 140;
    b.y2 = 50;
    b.sides[3].present = false;
    drag(at({60, 20}), at({180, 70}));
    EXPECT_LT(b.x1, b.x2);
    EXPECT_LT(b.y1, b.y2);
    EXPECT_EQ(b.x1, 140);
    EXPECT_EQ(b.y1, 50);
    EXPECT_FALSE(b.sides[1].present);
    EXPECT_TRUE(b.sides[3].present);
    EXPECT_EQ(edits(), onePair);
}

TEST_F(CanvasMouse, PortMovedAcrossTheMiddleFlipsItsSide)
{
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at({0, 35}));
    EXPECT_EQ(view.currentSelection(), (CanvasSelection{SelectionKind::Port, 3, -1}));
    edits();
    drag(at({0, 35}), at({200, 35}));
    const tpl::Port &p = project.ports[0];
    EXPECT_EQ(p.side, 1);
    EXPECT_TRUE(p.ownPlanePos);
    EXPECT_NEAR(p.planePos, mm(at({200, 35})).x() - mm(at({0, 35})).x(), 1e-9);
    EXPECT_NEAR(p.apertureTo - p.apertureFrom, 30, 1e-9);
    EXPECT_EQ(edits(), onePair);
    // Beyond the domain the plane stays on its edge.
    drag(at({200, 35}), at({300, 35}));
    EXPECT_EQ(p.planePos, 240);
}

TEST_F(CanvasMouse, RotatingARectangleMakesAPolygonWithTheNotice)
{
    setEnglish(true);
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at({120, 35}));
    edits();
    const QPoint grip = at(view.rotationHandlePoint());
    const tpl::Shape &b = project.shapes[1];
    // A click on the grip turns nothing: the rectangle stays one.
    press(grip);
    release(grip);
    ASSERT_EQ(b.kind, 0);
    EXPECT_TRUE(b.vertices.isEmpty());
    edits();
    press(grip);
    EXPECT_EQ(b.kind, 0) << "a press alone turns nothing";
    // A quarter turn counter-clockwise, rounded to 15 degrees under Shift.
    const QPointF pivot(100, 35);
    moveTo(at(pivot + QPointF(-30, 2)), Qt::ShiftModifier);
    ASSERT_EQ(b.kind, 2);
    ASSERT_EQ(b.vertices.size(), 4);
    EXPECT_TRUE(view.tipText().contains(
        QStringLiteral("the rectangle became a polygon: the task language keeps it axis-aligned")));
    release(at(pivot + QPointF(-30, 2)), Qt::ShiftModifier);
    // (60, 20) lies at (-40, -15) from the pivot, and goes to (15, -40).
    EXPECT_NEAR(b.vertices[0].x(), 115, 1e-9);
    EXPECT_NEAR(b.vertices[0].y(), -5, 1e-9);
    EXPECT_EQ(edits(), onePair);
    setEnglish(false);
}

// An empty domain at exactly 10 pixels a millimetre, DELTA 1 mm.
class DrawingMouse : public CanvasMouse
{
protected:
    void SetUp() override
    {
        CanvasMouse::SetUp();
        project.shapes.clear();
        project.ports.clear();
        view.setTransform(QTransform::fromScale(10, -10));
        view.centerOn(120, 40);
        setEnglish(true);
    }
    void TearDown() override { setEnglish(false); }
};

TEST_F(DrawingMouse, RectangleBelowOneGridStepIsNotDrawn)
{
    view.setTool(GeometryView::Rectangle);
    const QPoint from = at({100, 40});
    ASSERT_EQ(mm(from), QPointF(100, 40));
    drag(from, from + QPoint(9, -9));
    EXPECT_TRUE(project.shapes.isEmpty());
    EXPECT_EQ(edits(), noEdit);
    drag(from, from + QPoint(10, -10));
    ASSERT_EQ(project.shapes.size(), 1);
    EXPECT_EQ(project.shapes[0].name, QStringLiteral("Rectangle 1"));
    EXPECT_EQ(project.shapes[0].x1, 100);
    EXPECT_EQ(project.shapes[0].x2, 101);
    EXPECT_EQ(edits(), onePair);
    // Dragged from the top right corner it is stored the right way round.
    drag(at({140, 60}), at({130, 50}));
    ASSERT_EQ(project.shapes.size(), 2);
    EXPECT_EQ(project.shapes[1].name, QStringLiteral("Rectangle 2"));
    EXPECT_LT(project.shapes[1].x1, project.shapes[1].x2);
    EXPECT_LT(project.shapes[1].y1, project.shapes[1].y2);
}

// A gesture that the grid shrinks below one step draws nothing, but says why
// in the cursor tip and the hint line instead of vanishing without a word.
TEST_F(DrawingMouse, ShapeSnappingCollapsesIsRefusedWithARemark)
{
    view.setSnapEnabled(true);
    QSignalSpy hints(&view, &GeometryView::hintChanged);
    const struct
    {
        const char *what;
        GeometryView::Tool tool;
        QPoint by;  // pixels from the press, 10 a millimetre
    } cases[] = {
        {"thin rectangle", GeometryView::Rectangle, {300, -3}},
        {"narrow rectangle", GeometryView::Rectangle, {4, -200}},
        {"tiny circle", GeometryView::Circle, {3, 2}},
        {"tiny sector", GeometryView::Sector, {-2, 4}},
        {"short port", GeometryView::Port, {0, 4}},
    };
    const QString remark = QStringLiteral("Not drawn: smaller than one grid step (1 mm) once snapped.");
    const QString tip = QStringLiteral("not drawn: below one grid step (1 mm)");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        view.setTool(c.tool);
        hints.clear();
        const QPoint from = at({100, 40});
        drag(from, from + c.by);
        EXPECT_TRUE(project.shapes.isEmpty());
        EXPECT_TRUE(project.ports.isEmpty());
        EXPECT_EQ(edits(), noEdit);
        ASSERT_FALSE(hints.isEmpty());
        EXPECT_TRUE(hints.last().first().toString().startsWith(remark));
        EXPECT_TRUE(view.tipText().contains(tip)) << view.tipText().toStdString();
        // The pointer moving on takes the remark out of the tip; the hint
        // line keeps the sentence.
        const qsizetype hintsBefore = hints.size();
        hover(from + QPoint(5, 5));
        EXPECT_FALSE(view.tipText().contains(tip)) << view.tipText().toStdString();
        EXPECT_EQ(hints.size(), hintsBefore);
        // The next press starts afresh.
        press(from);
        EXPECT_FALSE(view.tipText().contains(tip));
        release(from);
    }
    // Moved onto a vertex right after a refusal, the tip says the snap
    // alone, not the remark above it.
    project.shapes << rectShape(1, "A", 150, 30, 160, 40);
    view.setTool(GeometryView::Rectangle);
    drag(at({100, 40}), at({100, 40}) + QPoint(300, -3));
    ASSERT_TRUE(view.tipText().contains(tip));
    hover(at({150, 30}) + QPoint(2, -1));
    EXPECT_EQ(view.tipText(), QStringLiteral("vertex \"A\""));
    project.shapes.clear();
    setEnglish(false);
    view.setTool(GeometryView::Rectangle);
    drag(at({100, 40}), at({100, 40}) + QPoint(300, -3));
    EXPECT_TRUE(view.tipText().contains(QStringLiteral("не нарисовано: меньше шага сетки (1 мм)")));
    EXPECT_TRUE(hints.last().first().toString().startsWith(
        QStringLiteral("Не нарисовано: после привязки меньше одного шага сетки (1 мм).")));
}

// A grip dragged onto the opposite edge leaves the rectangle one grid step
// thick, with a word, rather than a box of no height that nobody sees.
TEST_F(DrawingMouse, GripThatWouldFlattenARectangleKeepsOneGridStep)
{
    project.shapes << rectShape(1, "A", 100, 40, 110, 50);
    view.setSnapEnabled(true);
    view.setSelection({SelectionKind::Shape, 1, -1});
    edits();
    // Top middle grip down onto the bottom edge, then left grip onto the right.
    drag(at({105, 50}), at({105, 40}) + QPoint(0, 2));
    const tpl::Shape &a = project.shapes[0];
    EXPECT_EQ(a.y1, 40);
    EXPECT_EQ(a.y2, 41);
    EXPECT_TRUE(view.tipText().contains(QStringLiteral("kept at one grid step (1 mm)")));
    project.shapes << rectShape(2, "B", 200, 20, 210, 30);
    view.setSelection({SelectionKind::Shape, 2, -1});
    drag(at({200, 25}), at({210, 25}) + QPoint(3, 0));
    const tpl::Shape &b = project.shapes[1];
    EXPECT_EQ(b.x1, 209);
    EXPECT_EQ(b.x2, 210);
    EXPECT_EQ(edits(), std::make_pair(2, 2));
    // A grip that keeps a step or more says nothing.
    drag(at({210, 25}), at({215, 25}));
    EXPECT_EQ(b.x2, 215);
    EXPECT_FALSE(view.tipText().contains(QStringLiteral("kept at one grid step")));
}

TEST_F(DrawingMouse, FirstPortIsActiveAndTheNextPassive)
{
    view.setTool(GeometryView::Port);
    drag(at({10, 20}), at({10, 50}));
    drag(at({230, 20}), at({230, 50}));
    // A press without a drag makes nothing.
    drag(at({120, 2}), at({120, 2}));
    ASSERT_EQ(project.ports.size(), 2);
    EXPECT_TRUE(project.ports[0].active);
    EXPECT_EQ(project.ports[0].side, 0);
    EXPECT_EQ(project.ports[0].name, QStringLiteral("Port 1"));
    EXPECT_FALSE(project.ports[1].active);
    EXPECT_EQ(project.ports[1].side, 1);
    EXPECT_EQ(project.ports[1].planePos, 230);
    EXPECT_NEAR(project.ports[1].apertureTo - project.ports[1].apertureFrom, 30, 1e-9);
    EXPECT_TRUE(project.ports[1].epsFromMedium);
    EXPECT_EQ(project.ports[1].signal.f1, 3.0);
    EXPECT_EQ(project.ports[1].signal.f2, 4.8);
    EXPECT_EQ(project.ports[1].signal.dur, 40.0);
    EXPECT_EQ(edits(), std::make_pair(2, 2));
}

TEST_F(DrawingMouse, DoubleClickFinishesAPolygonWithoutRepeatedPoints)
{
    view.setTool(GeometryView::Polygon);
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at({100, 20}));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at({140, 20}));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at({120, 50}));
    // A double click is a second press at the same spot, then the double click.
    press(at({120, 50}));
    release(at({120, 50}));
    QTest::mouseDClick(surface(), Qt::LeftButton, Qt::NoModifier, at({120, 50}));
    ASSERT_EQ(project.shapes.size(), 1);
    EXPECT_EQ(project.shapes[0].kind, 2);
    EXPECT_EQ(project.shapes[0].vertices, (QList<QPointF>{{100, 20}, {140, 20}, {120, 50}}));
    EXPECT_EQ(project.shapes[0].name, QStringLiteral("Polygon 1"));
    EXPECT_EQ(edits(), onePair);
}

TEST_F(DrawingMouse, DeletedIdsLeaveVariantsRotationAndExcitation)
{
    project.shapes << rectShape(1, "A", 10, 10, 20, 20) << rectShape(2, "B", 30, 10, 40, 20);
    tpl::Variant variant;
    variant.disabledShapes = {2};
    project.variants = {variant, variant};
    project.rotatedShapes = {2};
    view.setSelection({SelectionKind::Shape, 2, -1});
    QTest::keyClick(&view, Qt::Key_Delete);
    view.setTool(GeometryView::Rectangle);
    drag(at({50, 10}), at({60, 20}));
    ASSERT_EQ(project.shapes.last().id, 2);
    for (const tpl::Variant &v : project.variants)
        EXPECT_FALSE(v.disabledShapes.contains(2));
    EXPECT_FALSE(project.rotatedShapes.contains(2));

    view.setTool(GeometryView::Port);
    drag(at({10, 30}), at({10, 60}));
    const int portId = project.ports.last().id;
    project.excitedPorts = {portId};
    view.setTool(GeometryView::Select);
    view.setSelection({SelectionKind::Port, portId, -1});
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_TRUE(project.ports.isEmpty());
    view.setTool(GeometryView::Port);
    drag(at({10, 30}), at({10, 60}));
    EXPECT_EQ(project.ports.last().id, portId);
    EXPECT_FALSE(project.excitedPorts.contains(portId));

    // A group delete clears its ids too.
    project.shapes << rectShape(7, "C", 70, 10, 80, 20);
    project.variants[0].disabledShapes = {1, 7};
    view.selectIds({1, 7});
    view.deleteSelected();
    EXPECT_TRUE(project.variants[0].disabledShapes.isEmpty());
    EXPECT_EQ(project.shapes.size(), 1);
}

} // namespace
