#include "canvasfixtures.h"
#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "geometryview.h"
#include "language.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class EditView : public GeometryView
{
public:
    using GeometryView::activeHandle;
    using GeometryView::cursorInside;
    using GeometryView::cursorPoint;
    using GeometryView::dragAnchor;
    using GeometryView::dragging;
    using GeometryView::multiSelection;
    using GeometryView::notice;
    using GeometryView::shiftHeld;
    using GeometryView::tool;

    QPoint device(QPointF mm) const { return viewportTransform().map(mm).toPoint(); }
};

tpl::Port leftPort(int id, double from, double to, bool active = true)
{
    tpl::Port p;
    p.id = id;
    p.name = QStringLiteral("Port %1").arg(id);
    p.side = 0;
    p.apertureFrom = from;
    p.apertureTo = to;
    p.active = active;
    return p;
}

// A 240 x 80 domain: rectangle 1 under rectangle 2, a port on the left edge.
class CanvasEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.shapes << rectShape(1, "A", 20, 10, 100, 60) << rectShape(2, "B", 60, 20, 140, 50);
        project.ports << leftPort(3, 20, 50);
        showWith(view, project, QSize(800, 400));
        view.fitToDomain();
    }

    tpl::Project project;
    EditView view;
};

struct PickCase
{
    const char *what;
    QPointF at;          // mm
    int selectedBefore;  // shape id or -1
    CanvasSelection expected;
};

TEST_F(CanvasEditing, PickAtFollowsPortsThenTheSelectedShapeThenTheTopmost)
{
    const PickCase cases[] = {
        {"port centre over nothing", {0, 35}, -1, {SelectionKind::Port, 3, -1}},
        {"port aperture away from its centre", {0, 22}, -1, {SelectionKind::Port, 3, -1}},
        {"inside the upper shape only", {120, 35}, -1, {SelectionKind::Shape, 2, -1}},
        {"where both lie the top one wins", {80, 35}, -1, {SelectionKind::Shape, 2, -1}},
        {"where both lie the selected one wins", {80, 35}, 1, {SelectionKind::Shape, 1, -1}},
        {"on the left side of a rectangle", {20, 15}, -1, {SelectionKind::Side, 1, 3}},
        {"empty domain", {200, 70}, -1, {}},
    };
    for (const PickCase &c : cases) {
        view.setSelection(c.selectedBefore > 0 ? CanvasSelection{SelectionKind::Shape, c.selectedBefore, -1}
                                               : CanvasSelection{});
        const CanvasSelection hit = view.pickAt(view.device(c.at));
        EXPECT_EQ(hit.kind, c.expected.kind) << c.what;
        EXPECT_EQ(hit.id, c.expected.id) << c.what;
        EXPECT_EQ(hit.part, c.expected.part) << c.what;
    }
    // The port centre wins within 13 pixels even over a shape.
    project.ports[0].side = 1;
    project.ports[0].ownPlanePos = true;
    project.ports[0].planePos = 80;
    const QPoint centre = view.device(QPointF(80, 35));
    EXPECT_EQ(view.pickAt(centre + QPoint(12, 0)).kind, int(SelectionKind::Port));
    EXPECT_EQ(view.pickAt(centre + QPoint(0, -12)).kind, int(SelectionKind::Port));
}

struct HandleCase
{
    const char *what;
    tpl::Shape shape;
    QList<int> codes;
};

tpl::Shape withRemovedTop(tpl::Shape s)
{
    s.sides[2].present = false;
    return s;
}

TEST_F(CanvasEditing, HandlesOfEveryKindAndTheirCodesUnderThePointer)
{
    const HandleCase cases[] = {
        {"rectangle", rectShape(7, "r", 100, 20, 160, 60), {300, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"wall with a removed side", withRemovedTop(rectShape(7, "r", 100, 20, 160, 60)), {0, 1, 2, 3, 4, 5, 6, 7}},
        {"full circle", circleShape(7, "c", {120, 40}, 30), {300, 0}},
        {"ring sector", circleShape(7, "s", {120, 40}, 30, 10, 0, M_PI / 2), {300, 0, 1, 2, 3}},
        {"polyline", polyShape(7, "p", {{100, 10}, {150, 60}, {200, 10}}, false), {300, 100, 101, 102}},
    };
    for (const HandleCase &c : cases) {
        project.shapes = {c.shape};
        view.setSelection({SelectionKind::Shape, 7, -1});
        QList<int> codes;
        for (const CanvasHandle &h : view.handles()) {
            codes << h.code;
            EXPECT_EQ(view.handleAt(view.device(h.point) + QPoint(5, -5)), h.code) << c.what << " " << h.code;
        }
        EXPECT_EQ(codes, c.codes) << c.what;
    }
    // The rotation grip sits 34 pixels above the middle of the top edge.
    project.shapes = {rectShape(7, "r", 100, 20, 160, 60)};
    view.setSelection({SelectionKind::Shape, 7, -1});
    EXPECT_EQ(view.device(view.rotationHandlePoint()), view.device(QPointF(130, 60)) - QPoint(0, 34));

    view.setSelection({SelectionKind::Port, 3, -1});
    QList<int> codes;
    for (const CanvasHandle &h : view.handles())
        codes << h.code;
    EXPECT_EQ(codes, (QList<int>{300, 200, 201}));
    EXPECT_EQ(view.handles()[1].point, QPointF(0, 20));
    EXPECT_EQ(view.device(view.rotationHandlePoint()), view.device(QPointF(0, 35)) - QPoint(34, 0));
    view.setSelection({SelectionKind::Shape, 99, -1});
    EXPECT_TRUE(view.handles().isEmpty());
    EXPECT_EQ(view.handleAt(QPoint(10, 10)), -1);
}

TEST_F(CanvasEditing, PortDragTipNamesTheWaveAndTheSingleModeBand)
{
    setEnglish(true);
    project.ports.clear();
    view.setTool(GeometryView::Port);
    view.cursorInside = true;
    view.dragging = true;
    view.dragAnchor = QPointF(30, 10);
    view.cursorPoint = QPointF(30, 32.86);
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes right, aperture 22.86 mm\nsingle-mode range 6.56...13.11 GHz"));
    // Without length the nearest domain side decides.
    view.dragAnchor = view.cursorPoint = QPointF(8, 40);
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes right, aperture 0 mm"));
    view.dragAnchor = view.cursorPoint = QPointF(30, 10);
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes up, aperture 0 mm"));
    view.dragAnchor = view.cursorPoint = QPointF(232, 40);
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes left, aperture 0 mm"));
    setEnglish(false);
    EXPECT_EQ(view.tipText(), QStringLiteral("волна пойдёт влево, апертура 0 мм"));
}

TEST(CanvasPainting, RotationPreviewDrawsEveryKthAngleButZero)
{
    QList<double> forty;
    for (int i = 0; i < 40; ++i)
        forty << i;
    EXPECT_EQ(rotationPreviewAngles(forty), (QList<double>{5, 10, 15, 20, 25, 30, 35}));
    EXPECT_EQ(rotationPreviewAngles({0, 30, -1e-12, 90}), (QList<double>{30, 90}));
    EXPECT_TRUE(rotationPreviewAngles({}).isEmpty());
}

TEST(CanvasPainting, TipBoxFlipsLeftNearTheRightEdgeAndDownNearTheTop)
{
    const QSizeF text(100, 30);
    EXPECT_EQ(tipBox(QPoint(200, 200), text, 800), QRectF(216, 154, 116, 40));
    // 116 + (664 + 16) = 796 still fits a view 800 wide; one pixel more flips.
    EXPECT_EQ(tipBox(QPoint(664, 200), text, 800).x(), 680);
    EXPECT_EQ(tipBox(QPoint(665, 200), text, 800), QRectF(665 - 12 - 116, 154, 116, 40));
    EXPECT_EQ(tipBox(QPoint(200, 49), text, 800).y(), 49 + 18);
    EXPECT_EQ(tipBox(QPoint(200, 50), text, 800).y(), 4);
    // A line too long for either side of the cursor starts at the left edge.
    const QSizeF wide(560, 30);
    EXPECT_EQ(tipBox(QPoint(300, 200), wide, 800), QRectF(3, 154, 576, 40));
}

TEST(CanvasPainting, BaseColourOfAShapeTakesPlasmaBeforeMaterial)
{
    tpl::Shape s;
    s.material = 2;
    EXPECT_EQ(shapeBaseColor(s), QColor(255, 157, 92));
    s.sigmaOn = true;
    EXPECT_EQ(shapeBaseColor(s), QColor(192, 92, 255));
    s.bOn = true;
    s.yOn = true;
    EXPECT_EQ(shapeBaseColor(s), QColor(92, 168, 255));
    s.nOn = true;
    EXPECT_EQ(shapeBaseColor(s), QColor(255, 92, 208));
    EXPECT_EQ(materialColor(7), QColor(231, 238, 247));
}

TEST_F(CanvasEditing, FilletOfARectangleIsLimitedByItsShorterSide)
{
    project.shapes = {rectShape(7, "r", 10, 10, 20, 14)};
    view.setSelection({SelectionKind::Shape, 7, -1});
    QSignalSpy before(&view, &GeometryView::aboutToEdit);
    QSignalSpy after(&view, &GeometryView::projectEdited);
    QSignalSpy selection(&view, &GeometryView::selectionChanged);
    view.filletSelected(0);
    EXPECT_EQ(before.count(), 0);
    view.filletSelected(5);
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(selection.count(), 0);
    const tpl::Shape &s = project.shapes[0];
    ASSERT_EQ(s.kind, 2);
    // Radius 2: the arcs of the right end meet in the middle of that side.
    EXPECT_TRUE(s.vertices.contains(QPointF(18, 10)));
    EXPECT_NEAR(s.vertices[0].x(), 18, 1e-12);
    EXPECT_NEAR(s.vertices[0].y(), 10, 1e-12);
    const tpl::Box b = s.box();
    EXPECT_NEAR(b.xFrom, 10, 1e-12);
    EXPECT_NEAR(b.yTo, 14, 1e-12);
    for (const QPointF &v : s.vertices)
        EXPECT_NEAR(QLineF(v, QPointF(v.x() < 15 ? 12 : 18, 12)).length(), 2, 1e-9);
}

TEST_F(CanvasEditing, FilletOfAPolygonCornerAndOfAPolylineEnd)
{
    project.shapes = {polyShape(7, "p", {{0, 0}, {10, 0}, {10, 10}}, false)};
    view.setSelection({SelectionKind::Vertex, 7, 1});
    view.filletSelected(3);
    const tpl::Shape &s = project.shapes[0];
    ASSERT_GT(s.vertices.size(), 4);
    EXPECT_NEAR(s.vertices[1].x(), 7, 1e-9);
    EXPECT_NEAR(s.vertices[1].y(), 0, 1e-9);
    EXPECT_NEAR(s.vertices[s.vertices.size() - 2].x(), 10, 1e-9);
    EXPECT_NEAR(s.vertices[s.vertices.size() - 2].y(), 3, 1e-9);
    EXPECT_EQ(view.currentSelection(), (CanvasSelection{SelectionKind::Shape, 7, -1}));

    const QList<QPointF> before = s.vertices;
    QSignalSpy edits(&view, &GeometryView::aboutToEdit);
    view.setSelection({SelectionKind::Vertex, 7, 0});
    view.filletSelected(3);
    EXPECT_EQ(project.shapes[0].vertices, before);
    EXPECT_EQ(edits.count(), 0);
}

} // namespace
