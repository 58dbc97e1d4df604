/*
 * Checks how the canvas view picks, edits and labels shapes and ports, and how the free painting
 * helpers place text. The view tests share a fixture with one small project: a test changes that
 * project or the selection, then asks the view for hits, grips or labels. Positions are given in
 * millimetres and turned into whole pixels through the view's own transform, so pixel tolerances
 * hold at whatever scale the fit chose. The painting tests need no view; they pass sizes, cursor
 * points and obstacles straight to the functions and compare exact boxes.
 */
#include "canvasfixtures.h"
#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "geometryview.h"
#include "language.h"
#include "languageguard.h"

#include <QFontMetricsF>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Makes inherited members of the view public, so a test can set the drag state directly instead of
// sending mouse events.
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

    // Rounds to whole pixels. Two points compared through it must both be rounded this way, and
    // offsets in pixels are added after the call, where y grows downwards.
    QPoint device(QPointF mm) const { return viewportTransform().map(mm).toPoint(); }
};

// Side 0 of a port is the left domain edge, and the aperture runs along it in y. The port's centre
// is the middle of the aperture: 20 to 50 gives y = 35.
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
        // The rectangles overlap in x 60 to 100, y 20 to 50. The point (80, 35) used by the pick
        // tests lies in both, while (120, 35) lies in the second alone.
        project.shapes << rectShape(1, "A", 20, 10, 100, 60) << rectShape(2, "B", 60, 20, 140, 50);
        project.ports << leftPort(3, 20, 50);
        showWith(view, project, QSize(800, 400));
        view.fitToDomain();
    }

    // The view keeps working on this very object, so tests change it in place and query the view
    // again. Declared before the view, it is also destroyed after it.
    tpl::Project project;
    EditView view;
};

struct PickCase
{
    const char *what;
    QPointF at;          // mm
    int selectedBefore;  // shape id or -1
    // The part is the side index for a side hit and -1 for a whole shape or port.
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
        // The selection is set anew for each case, because a selected shape wins over one lying
        // above it and a leftover would change the next pick.
        view.setSelection(c.selectedBefore > 0 ? CanvasSelection{SelectionKind::Shape, c.selectedBefore, -1}
                                               : CanvasSelection{});
        const CanvasSelection hit = view.pickAt(view.device(c.at));
        EXPECT_EQ(hit.kind, c.expected.kind) << c.what;
        EXPECT_EQ(hit.id, c.expected.id) << c.what;
        EXPECT_EQ(hit.part, c.expected.part) << c.what;
    }
    // The port centre wins within 13 pixels even over a shape.
    project.ports[0].side = 1;
    // With its own plane position the port leaves the domain edge: its centre moves to x = 80 and
    // keeps y = 35, which is inside both rectangles. Offsets of 12 pixels then stay just within
    // the limit.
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
    // The codes in the order handles() returns them. 300 is the rotation grip, numbers from 0
    // belong to rectangles and circles, from 100 to vertices, and 200 and 201 to the two ends of a
    // port aperture.
    QList<int> codes;
};

// Side 2 of a rectangle is its top. The shape is taken by value, so the caller's one stays whole;
// with a side missing the rotation grip 300 is no longer offered.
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
        // Each shape carries the id 7, so the selection set next finds it whichever case is
        // running.
        project.shapes = {c.shape};
        view.setSelection({SelectionKind::Shape, 7, -1});
        QList<int> codes;
        for (const CanvasHandle &h : view.handles()) {
            codes << h.code;
            // The offset of 5 pixels both ways is about 7.1 pixels from the grip and must still
            // hit it, without a neighbouring grip taking over.
            EXPECT_EQ(view.handleAt(view.device(h.point) + QPoint(5, -5)), h.code) << c.what << " " << h.code;
        }
        EXPECT_EQ(codes, c.codes) << c.what;
    }
    // The rotation grip sits 34 pixels above the middle of the top edge.
    project.shapes = {rectShape(7, "r", 100, 20, 160, 60)};
    view.setSelection({SelectionKind::Shape, 7, -1});
    // Screen y grows downwards, so subtracting 34 lifts the grip above the edge. The middle of the
    // top edge is ((100 + 160) / 2, 60) = (130, 60).
    EXPECT_EQ(view.device(view.rotationHandlePoint()), view.device(QPointF(130, 60)) - QPoint(0, 34));

    view.setSelection({SelectionKind::Port, 3, -1});
    QList<int> codes;
    for (const CanvasHandle &h : view.handles())
        codes << h.code;
    EXPECT_EQ(codes, (QList<int>{300, 200, 201}));
    // Code 200 is the lower end of the aperture, at y = 20.
    EXPECT_EQ(view.handles()[1].point, QPointF(0, 20));
    // For a port on the left edge the rotation grip stands to the left of the centre, outside the
    // domain, instead of above it.
    EXPECT_EQ(view.device(view.rotationHandlePoint()), view.device(QPointF(0, 35)) - QPoint(34, 0));
    // A selection whose id matches no shape is allowed: it yields no grips, and a search for one
    // returns -1.
    view.setSelection({SelectionKind::Shape, 99, -1});
    EXPECT_TRUE(view.handles().isEmpty());
    EXPECT_EQ(view.handleAt(QPoint(10, 10)), -1);
}

TEST_F(CanvasEditing, PortDragTipNamesTheWaveAndTheSingleModeBand)
{
    setEnglish(true);
    project.ports.clear();
    view.setTool(GeometryView::Port);
    // tipText() works from these members alone here, so they stand for a drag in progress without
    // a mouse press.
    view.cursorInside = true;
    view.dragging = true;
    view.dragAnchor = QPointF(30, 10);
    view.cursorPoint = QPointF(30, 32.86);
    // The aperture is 32.86 - 10 = 22.86 mm. The band runs from c / 2a = 299.79 / 45.72 = 6.56 GHz
    // to twice that, 13.11 GHz. The drag is vertical at x = 30, in the left half, so the wave
    // enters to the right.
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes right, aperture 22.86 mm\nsingle-mode range 6.56...13.11 GHz"));
    // Without length the nearest domain side decides.
    view.dragAnchor = view.cursorPoint = QPointF(8, 40);
    // The left side is 8 mm away and the bottom 40 mm, so the port would sit on the left. Without
    // an aperture the line with the band is dropped.
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes right, aperture 0 mm"));
    view.dragAnchor = view.cursorPoint = QPointF(30, 10);
    // Here the bottom is nearer, 10 mm against 30 mm to the left side, and the wave goes up.
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes up, aperture 0 mm"));
    view.dragAnchor = view.cursorPoint = QPointF(232, 40);
    EXPECT_EQ(view.tipText(), QStringLiteral("wave goes left, aperture 0 mm"));
    setEnglish(false);
    // The drag state is the same as in the check before; the text follows the language at the time
    // of the call.
    EXPECT_EQ(view.tipText(), QStringLiteral("волна пойдёт влево, апертура 0 мм"));
}

// The painted grips of the selection, in pixels.
QList<QRectF> paintedGrips(const EditView &view)
{
    QList<QRectF> grips;
    for (const CanvasHandle &h : view.handles()) {
        // Half the width of the grip's box: the rotation grip takes 18 x 18 pixels, the others 9 x
        // 9.
        const double r = h.code == 300 ? 9 : 4.5;
        grips << QRectF(QPointF(view.device(h.point)) - QPointF(r, r), QSizeF(2 * r, 2 * r));
    }
    return grips;
}

TEST_F(CanvasEditing, DimensionLabelsStayClearOfTheirGripsAndTheRulers)
{
    setEnglish(true);
    const struct
    {
        const char *what;
        tpl::Shape shape;
        // A rectangle has two labels, its width and its height; circles, sectors and polygons have
        // one.
        int labels;
        bool atTheCentre;  // the circle's label stands on its centre
    } cases[] = {
        {"small circle: its grip is where the label would stand", circleShape(5, "c", {120, 40}, 4), 1, false},
        {"large circle", circleShape(5, "c", {120, 40}, 25), 1, true},
        {"sector", circleShape(5, "c", {120, 40}, 6, 2, 0.3, 2.5), 1, false},
        {"rectangle at the left ruler", rectShape(5, "r", 0, 5, 20, 75), 2, false},
        {"flat rectangle at the top ruler", rectShape(5, "r", 100, 79, 140, 80), 2, false},
        {"rectangle at the right edge", rectShape(5, "r", 225, 30, 240, 50), 2, false},
        {"polygon in the top left corner", polyShape(5, "p", {{0, 80}, {10, 80}, {0, 70}}, true), 1, false},
    };
    // The area the labels may use: the viewport without the rulers and a small margin.
    const QRectF clear = clearOfRulers(view.viewport()->size());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        project.shapes = {c.shape};
        view.setSelection({SelectionKind::Shape, 5, -1});
        const QList<CanvasLabel> labels = view.dimensionLabels(project.shapes.first());
        // Stops the test on a wrong count, since first() below must not be called on an empty
        // list.
        ASSERT_EQ(labels.size(), c.labels);
        for (const CanvasLabel &label : labels) {
            SCOPED_TRACE(label.text.toStdString());
            EXPECT_TRUE(clear.contains(label.box));
            for (const QRectF &grip : paintedGrips(view))
                EXPECT_FALSE(grip.intersects(label.box));
        }
        if (c.atTheCentre) {
            EXPECT_EQ(labels.first().box.center(), QPointF(view.device(c.shape.centre)));
        }
    }
    // The project still holds the last case, the polygon. Its length includes the closing side: 10
    // + 14.1421 + 10 = 34.1421.
    EXPECT_EQ(view.dimensionLabels(project.shapes.first()).first().text, QStringLiteral("34.1421 mm, 3 vertices"));
    project.shapes = {rectShape(5, "r", 100, 20, 160, 50)};
    // The width comes first in the list and the height second.
    const QList<CanvasLabel> box = view.dimensionLabels(project.shapes.first());
    // With room around it the width stands under the lower edge and the
    // height left of the left edge.
    EXPECT_EQ(box[0].text, QStringLiteral("60 mm"));
    // Measured from the middle of the lower edge, (130, 20), and 16 pixels further down the
    // screen.
    EXPECT_EQ(box[0].box.center(), QPointF(view.device({130, 20}) + QPoint(0, 16)));
    EXPECT_EQ(box[1].text, QStringLiteral("30 mm"));
    EXPECT_EQ(box[1].box.center(), QPointF(view.device({100, 35}) + QPoint(-78, 0)));
}

// Wherever the view is panned and zoomed, no number of either ruler runs
// into the corner where the unit is named, and each stands on its ruler.
TEST_F(CanvasEditing, RulerNumbersStayOutOfTheCornerAtAnyPanAndZoom)
{
    const QRectF corner(0, 0, kRulerWidth, kRulerWidth);
    int numbers = 0;
    for (const double zoom : {0.5, 1.0, 1.7, 3.0, 11.0}) {
        for (int shift = 0; shift < 60; shift += 3) {
            // The negative y scale keeps y pointing up. The scale is set before centring, because
            // where the view scrolls to depends on it.
            view.setTransform(QTransform::fromScale(zoom, -zoom));
            // Dividing by the zoom turns the shift into millimetres, so each step pans by 3 pixels
            // at any zoom and the numbers pass the corner in small steps.
            view.centerOn(QPointF(120 + shift / zoom, 40 - shift / zoom));
            for (const GeometryView::RulerLabel &label : view.rulerLabels()) {
                ++numbers;
                EXPECT_FALSE(label.box.intersects(corner))
                    << label.text.toStdString() << " at zoom " << zoom << " shift " << shift;
                // A vertical label belongs to the left ruler and is limited by its right edge; a
                // horizontal one belongs to the top ruler and is limited by its bottom.
                EXPECT_TRUE(label.vertical ? label.box.right() <= kRulerWidth : label.box.bottom() <= kRulerWidth)
                    << label.text.toStdString();
            }
        }
    }
    // Guards against a loop that passes because hardly any labels came back: 5 zooms with 20
    // shifts are 100 views, so this asks for more than five numbers a view on average.
    EXPECT_GT(numbers, 500);
}

TEST(CanvasPainting, RotationPreviewDrawsEveryKthAngleButZero)
{
    QList<double> forty;
    for (int i = 0; i < 40; ++i)
        forty << i;
    // Of 40 angles each fifth is kept, counted from the first. The first is 0, where the copy
    // would cover the shape itself, so it drops out and seven remain.
    EXPECT_EQ(rotationPreviewAngles(forty), (QList<double>{5, 10, 15, 20, 25, 30, 35}));
    // A short list is not thinned. An angle of -1e-12 counts as zero and is dropped like 0 itself.
    EXPECT_EQ(rotationPreviewAngles({0, 30, -1e-12, 90}), (QList<double>{30, 90}));
    EXPECT_TRUE(rotationPreviewAngles({}).isEmpty());
}

TEST(CanvasPainting, TipBoxFlipsLeftNearTheRightEdgeAndDownNearTheTopNeverUnderARuler)
{
    const QSizeF text(100, 30);
    const QSize view(800, 600);
    // The box adds 16 to the text's width and 10 to its height. It starts 16 pixels right of the
    // cursor and ends 6 above it: 200 - 6 - 40 = 154.
    EXPECT_EQ(tipBox(QPoint(200, 200), text, view), QRectF(216, 154, 116, 40));
    // 116 + (664 + 16) = 796 still fits a view 800 wide; one pixel more flips.
    EXPECT_EQ(tipBox(QPoint(664, 200), text, view).x(), 680);
    // 665 + 16 + 116 = 797 passes the limit of 796, so the box goes to the left and ends 12 pixels
    // before the cursor.
    EXPECT_EQ(tipBox(QPoint(665, 200), text, view), QRectF(665 - 12 - 116, 154, 116, 40));
    // Above the cursor while it clears the top ruler, else below the cursor.
    EXPECT_EQ(tipBox(QPoint(200, 72), text, view).y(), 26);
    // At 72 the top is 72 - 46 = 26, the lowest value allowed. At 71 it would be 25, so the box
    // moves to 18 pixels below the cursor.
    EXPECT_EQ(tipBox(QPoint(200, 71), text, view).y(), 71 + 18);
    // Below the cursor at the bottom edge it stays in the view.
    EXPECT_EQ(tipBox(QPoint(200, 40), text, QSize(800, 80)).bottom(), 80 - 3);
    // Too long for either side of the cursor: it ends at the right edge, and
    // a line longer than the view starts beside the ruler, not under it.
    EXPECT_EQ(tipBox(QPoint(300, 200), QSizeF(560, 30), view), QRectF(796 - 576, 154, 576, 40));
    // Ending at 796 would put the start of this 916 wide box at -120; the left limit wins over the
    // right one.
    EXPECT_EQ(tipBox(QPoint(300, 200), QSizeF(900, 30), view).x(), kRulerWidth + 3);
    // A tip flipped left of a cursor near the left ruler keeps its first letter.
    for (int x = 0; x < 800; x += 7) {
        for (const double width : {40.0, 200.0, 500.0, 700.0}) {
            const QRectF box = tipBox(QPoint(x, 100), QSizeF(width, 30), view);
            EXPECT_GT(box.left(), kRulerWidth) << x << " " << width;
        }
    }
}

TEST(CanvasPainting, LabelTakesTheFirstPlaceClearOfGripsAndRulers)
{
    const QSize view(600, 400);
    const QRectF clear = clearOfRulers(view);
    // The left and top margins leave out the rulers; the right edge stays 4 pixels and the bottom
    // 3 pixels inside the view.
    EXPECT_EQ(clear, QRectF(QPointF(25, 26), QPointF(596, 397)));
    const QSizeF size(60, 18);
    // The obstacles are three lists: boxes of marks, outlines as lines, and filled areas. This one
    // holds a single grip centred on (200, 100).
    const CanvasObstacles grip{{QRectF(QPointF(194, 94), QSizeF(12, 12))}, {}, {}};
    // The centres are candidates in order of preference. Each is the middle of the label, so (300,
    // 300) with a size of 60 x 18 gives a box starting at (270, 291).
    const auto box = [&](const QList<QPointF> &centres, const CanvasObstacles &obstacles) {
        return placeLabel(size, centres, obstacles, clear);
    };
    // The first place is taken while nothing is in its way.
    EXPECT_EQ(box({{300, 300}, {400, 300}}, grip), QRectF(270, 291, 60, 18));
    // A grip under the first place sends the label to the next.
    EXPECT_EQ(box({{200, 100}, {200, 130}}, grip), QRectF(170, 121, 60, 18));
    // A place under the left ruler gives way to one beside it.
    EXPECT_EQ(box({{10, 200}, {100, 200}}, {}), QRectF(70, 191, 60, 18));
    // No place clear as given: the first one moved out from under the ruler
    // that then misses the grips.
    EXPECT_EQ(box({{10, 10}}, {}), QRectF(25, 26, 60, 18));
    // Moved right to x = 25, the first place covers y 91 to 109 and still hits the grip at y 90 to
    // 110. The second, moved the same way, is free.
    EXPECT_EQ(box({{10, 100}, {10, 300}}, CanvasObstacles{{QRectF(20, 90, 40, 20)}, {}, {}}), QRectF(25, 291, 60, 18));
    // Without candidates there is no place, and the result is a null rectangle.
    EXPECT_TRUE(placeLabel(size, {}, {}, clear).isNull());
}

// Lines count as well as marks: an outline through the first place, or
// passing within two pixels of it, sends the label on; with every place
// crossed the label is left out rather than laid over the drawing.
TEST(CanvasPainting, LabelKeepsClearOfLinesOrIsLeftOut)
{
    const QRectF clear = clearOfRulers(QSize(600, 400));
    const QSizeF size(60, 18);
    // A wall 4 pixels thick with its upper line at y = 200. A label 18 high centred on 189 ends at
    // 198, two pixels off, and is refused; centred on 188 it ends at 197 and is accepted.
    const QPolygonF wall({QPointF(100, 200), QPointF(500, 200), QPointF(500, 204), QPointF(100, 204),
                          QPointF(100, 200)});
    // The frame is passed as a line and not as an area, so a label may stand inside it as long as
    // it keeps off the outline.
    const QPolygonF frame({QPointF(50, 50), QPointF(550, 50), QPointF(550, 350), QPointF(50, 350), QPointF(50, 50)});
    const struct
    {
        const char *what;
        QList<QPointF> centres;
        CanvasObstacles obstacles;
        // A null rectangle means that the label is left out.
        QRectF box;
    } cases[] = {
        {"across a thin wall, then above it", {{300, 202}, {300, 185}}, {{}, {wall}, {}}, QRectF(270, 176, 60, 18)},
        {"two pixels above the wall is too near", {{300, 189}, {300, 180}}, {{}, {wall}, {}}, QRectF(270, 171, 60, 18)},
        {"three pixels above it is free", {{300, 188}}, {{}, {wall}, {}}, QRectF(270, 179, 60, 18)},
        {"on the domain frame, then inside it", {{300, 50}, {300, 70}}, {{}, {frame}, {}}, QRectF(270, 61, 60, 18)},
        {"a box that holds a whole short line",
         {{300, 100}, {300, 300}},
         {{}, {QPolygonF({QPointF(295, 100), QPointF(305, 100)})}, {}},
         QRectF(270, 291, 60, 18)},
        {"inside another shape, then beside it",
         {{300, 100}, {300, 240}},
         {{}, {}, {[] {
              // The area covers x 200 to 400 and y 60 to 160. A label centred on (300, 100) lies
              // wholly within it and touches no outline, so only the list of areas can turn it
              // away.
              QPainterPath area;
              area.addRect(200, 60, 200, 100);
              return area;
          }()}},
         QRectF(270, 231, 60, 18)},
        {"every place crossed: left out", {{300, 202}, {120, 202}}, {{}, {wall}, {}}, QRectF()},
        {"every place hides a grip: left out", {{300, 190}}, {{QRectF(290, 185, 12, 12)}, {}, {}}, QRectF()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeLabel(size, c.centres, c.obstacles, clear), c.box);
    }
}

TEST(CanvasPainting, LineCrossesABoxWhereAnyStretchOfItLiesInside)
{
    // The box spans x 10 to 30 and y 10 to 20. The line x + y = 21 cuts off its corner at (10,
    // 10), where the sum is 20, while x + y = 19 passes outside. Touching an edge counts as
    // crossing, and a single point counts if it is inside.
    const QRectF box(10, 10, 20, 10);
    const struct
    {
        const char *what;
        QPolygonF line;
        bool crosses;
    } cases[] = {
        {"through", QPolygonF({QPointF(0, 15), QPointF(40, 15)}), true},
        {"inside", QPolygonF({QPointF(12, 12), QPointF(14, 14)}), true},
        {"ends inside", QPolygonF({QPointF(0, 0), QPointF(15, 15)}), true},
        {"passes the corner", QPolygonF({QPointF(0, 21), QPointF(21, 0)}), true},
        {"misses the corner", QPolygonF({QPointF(0, 19), QPointF(19, 0)}), false},
        {"above", QPolygonF({QPointF(0, 5), QPointF(40, 5)}), false},
        {"along an edge", QPolygonF({QPointF(0, 10), QPointF(40, 10)}), true},
        {"second stretch", QPolygonF({QPointF(0, 0), QPointF(40, 0), QPointF(40, 40), QPointF(20, 40), QPointF(20, 0)}),
         true},
        {"a point inside", QPolygonF({QPointF(20, 15)}), true},
        {"a point outside", QPolygonF({QPointF(5, 15)}), false},
        {"nothing", QPolygonF(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lineCrossesBox(c.line, box), c.crosses) << c.what;
}

// The empty canvas's hint inside the dashed domain where it fits there,
// else beside it, else on a plate; never crossed by the frame, always inside
// the view beside the rulers, in both languages.
TEST(CanvasPainting, EmptyCanvasHintStandsClearOfTheDomainFrameInBothLanguages)
{
    QFont font;
    font.setPointSizeF(font.pointSizeF() + 1);
    const QFontMetricsF fm(font);
    const struct
    {
        const char *what;
        QSize view;
        QRectF domain;
        // Expected place: inside the domain, beside it, or on a plate that may cover the frame.
        const char *where;
    } cases[] = {
        {"wide canvas, tall domain", QSize(900, 700), QRectF(100, 60, 700, 580), "inside"},
        {"narrow canvas, flat domain", QSize(360, 500), QRectF(50, 200, 280, 70), "beside"},
        {"wide canvas, flat domain", QSize(900, 500), QRectF(80, 200, 760, 50), "beside"},
        {"tall domain filling a narrow canvas", QSize(360, 400), QRectF(30, 28, 326, 370), "inside"},
        {"no room anywhere", QSize(300, 200), QRectF(60, 60, 200, 80), "plate"},
    };
    for (const bool english : {true, false}) {
        // The language must be set before the hint is fetched, and the named guard lives until the
        // end of this pass.
        LanguageGuard language(english);
        const QString text = emptyCanvasHint();
        // Gives the size of the text wrapped at a width the placement wants to try. The huge
        // height leaves the number of lines unlimited.
        const auto measure = [&](double width) {
            return fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignCenter | Qt::TextWordWrap, text).size();
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (english ? " en" : " ru"));
            const LabelPlace place = emptyHintPlace(c.view, c.domain, measure);
            EXPECT_TRUE(clearOfRulers(c.view).contains(place.box));
            // A polygon made from a rectangle is closed, so all four sides of the frame are
            // tested.
            const QPolygonF frame(c.domain);
            // Compared as strings, since comparing the bare pointers would compare addresses. A
            // plate may lie across the frame, so the checks below do not apply to it.
            if (QLatin1String(c.where) == QLatin1String("plate")) {
                EXPECT_TRUE(place.plate);
                continue;
            }
            EXPECT_FALSE(place.plate);
            EXPECT_FALSE(lineCrossesBox(frame, place.box));
            // As the frame does not cross the box, a box that is not contained lies completely
            // outside the domain.
            EXPECT_EQ(c.domain.contains(place.box), QLatin1String(c.where) == QLatin1String("inside"));
            // Written in its box, the text keeps the lines it was measured with.
            const QRectF drawn = fm.boundingRect(place.box, Qt::AlignCenter | Qt::TextWordWrap, text);
            // A box narrower than the measured text would wrap it again and make it taller. Half a
            // pixel is allowed for rounding.
            EXPECT_TRUE(place.box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
                << drawn.width() << " x " << drawn.height() << " in " << place.box.width() << " x "
                << place.box.height();
        }
    }
}

TEST(CanvasPainting, RulerNumberStaysOutOfTheCorner)
{
    // The arguments are the middle of the number and its length. 20 long around kRulerWidth + 11
    // starts one pixel past the corner, which is enough; starting right at its edge is not.
    EXPECT_TRUE(rulerLabelClearsCorner(kRulerWidth + 1 + 10, 20));
    EXPECT_FALSE(rulerLabelClearsCorner(kRulerWidth + 10, 20));
    EXPECT_FALSE(rulerLabelClearsCorner(30, 40));
    EXPECT_TRUE(rulerLabelClearsCorner(300, 40));
}

TEST(CanvasPainting, BaseColourOfAShapeTakesPlasmaBeforeMaterial)
{
    tpl::Shape s;
    s.material = 2;
    EXPECT_EQ(shapeBaseColor(s), QColor(255, 157, 92));
    // The flags add up and none is cleared, so each step shows that the newly set ones outrank
    // those before: sigma over material, then b with y, then n.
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
    // The spies are created after the selection is made, so they count only what the fillet emits.
    QSignalSpy before(&view, &GeometryView::aboutToEdit);
    QSignalSpy after(&view, &GeometryView::projectEdited);
    QSignalSpy selection(&view, &GeometryView::selectionChanged);
    // A radius of 0 changes nothing and must not announce an edit.
    view.filletSelected(0);
    EXPECT_EQ(before.count(), 0);
    // The sides are 10 and 4 long, so the radius 5 is cut to half the shorter one, 2.
    view.filletSelected(5);
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(selection.count(), 0);
    const tpl::Shape &s = project.shapes[0];
    // The rectangle turns into a shape of kind 2, described by its vertices, and keeps its place
    // in the list.
    ASSERT_EQ(s.kind, 2);
    // Radius 2: the arcs of the right end meet in the middle of that side.
    EXPECT_TRUE(s.vertices.contains(QPointF(18, 10)));
    EXPECT_NEAR(s.vertices[0].x(), 18, 1e-12);
    EXPECT_NEAR(s.vertices[0].y(), 10, 1e-12);
    const tpl::Box b = s.box();
    EXPECT_NEAR(b.xFrom, 10, 1e-12);
    EXPECT_NEAR(b.yTo, 14, 1e-12);
    // With radius 2 the arc centres are at x = 10 + 2 = 12 and 20 - 2 = 18, both at y = 12. Each
    // vertex must lie on the arc of its own end; x = 15 separates the two.
    for (const QPointF &v : s.vertices)
        EXPECT_NEAR(QLineF(v, QPointF(v.x() < 15 ? 12 : 18, 12)).length(), 2, 1e-9);
}

TEST_F(CanvasEditing, FilletOfAPolygonCornerAndOfAPolylineEnd)
{
    project.shapes = {polyShape(7, "p", {{0, 0}, {10, 0}, {10, 10}}, false)};
    // The part of a vertex selection is the vertex index; 1 is the right angle at (10, 0).
    view.setSelection({SelectionKind::Vertex, 7, 1});
    view.filletSelected(3);
    const tpl::Shape &s = project.shapes[0];
    // Both ends of the line stay and the arc replaces the corner, so the arc runs from index 1 to
    // the last but one. At a right angle it starts and ends one radius from the corner, at (7, 0)
    // and (10, 3).
    ASSERT_GT(s.vertices.size(), 4);
    EXPECT_NEAR(s.vertices[1].x(), 7, 1e-9);
    EXPECT_NEAR(s.vertices[1].y(), 0, 1e-9);
    EXPECT_NEAR(s.vertices[s.vertices.size() - 2].x(), 10, 1e-9);
    EXPECT_NEAR(s.vertices[s.vertices.size() - 2].y(), 3, 1e-9);
    // The chosen corner no longer exists after the edit, so the selection passes to the whole
    // shape.
    EXPECT_EQ(view.currentSelection(), (CanvasSelection{SelectionKind::Shape, 7, -1}));

    // A copy, because s refers to the shape in the project and would follow a change.
    const QList<QPointF> before = s.vertices;
    QSignalSpy edits(&view, &GeometryView::aboutToEdit);
    view.setSelection({SelectionKind::Vertex, 7, 0});
    // The first point of an open polyline has only one neighbour and thus no corner to round: the
    // vertices stay and no edit is announced.
    view.filletSelected(3);
    EXPECT_EQ(project.shapes[0].vertices, before);
    EXPECT_EQ(edits.count(), 0);
}

} // namespace
