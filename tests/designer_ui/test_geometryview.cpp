/*
 * Checks how the geometry canvas behaves by building small projects in memory, giving them to a
 * view and comparing scales, signals, names or the pixels of a grabbed picture. The view reads the
 * caller's project through a pointer, so an edit made later in a test shows at the next painting.
 * Language and stored settings are shared by the whole process, which is why tests that depend on
 * them set them first. One test needs no widget and checks the geometric rule that decides whether
 * a shape can be skipped.
 */
#include "appsettings.h"
#include "canvasfixtures.h"
#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "geometryview.h"
#include "language.h"
#include "palettes.h"

#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Reaches the drawing state the tools keep.
class ProbeView : public GeometryView
{
public:
    using GeometryView::points;
    using GeometryView::multiSelection;
};

TEST(GeometryView, ThumbnailShowsTheBackgroundAtItsCorner)
{
    const tpl::Project project;
    // At one scale for both axes, a 240 x 80 domain in a 200 x 120 picture fills at most 67 of the
    // 120 rows. The corner pixel is therefore canvas background and the centre pixel is domain.
    const QPixmap thumb = GeometryView::renderThumbnail(project, QSize(200, 120));
    ASSERT_EQ(thumb.size(), QSize(200, 120));
    const QImage image = thumb.toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 14, 22));
    // The domain fill lies in the middle.
    EXPECT_NE(image.pixelColor(100, 60), QColor(10, 14, 22));
}

TEST(GeometryView, SceneMarginsOfEditableAndReadOnlyViews)
{
    tpl::Project project; // 240 x 80
    GeometryView view;
    view.setProject(&project);
    // The margin counts on both sides: 38.6 before the origin and 2 x 38.6 = 77.2 added to each
    // dimension. Switching to read-only must shrink it at once, without setting the project again.
    EXPECT_EQ(view.sceneRect(), QRectF(-38.6, -38.6, 240 + 77.2, 80 + 77.2));
    view.setReadOnly(true);
    EXPECT_EQ(view.sceneRect(), QRectF(-7.2, -7.2, 240 + 14.4, 80 + 14.4));
}

TEST(GeometryView, ZoomIsBoundedAndZoomedOutRulersStayShort)
{
    tpl::Project project;
    GeometryView view;
    showWith(view, project, QSize(640, 400));
    view.fitToDomain();
    const double fit = view.fitScale();
    ASSERT_GT(fit, 0.0);
    EXPECT_NEAR(view.viewScale(), fit, fit * 0.02);
    view.zoomIn();
    // The starting scale may be 2% off the fit, which moves the expected 1.25 by up to 0.025,
    // hence the tolerance of 0.03.
    EXPECT_NEAR(view.viewScale() / fit, 1.25, 0.03);
    // Far more steps than needed, so the loop ends on the lower limit. The way back up spans a
    // factor of 1e7, about 73 steps of 1.25.
    for (int i = 0; i < 1000; ++i)
        view.zoomOut();
    EXPECT_NEAR(view.viewScale(), 1e-3 * fit, 1e-9 * fit);
    // However far out, ticks stand at least 62 pixels apart.
    const double step = rulerTickStep(1.0, view.viewScale());
    EXPECT_GE(step * view.viewScale(), 62.0);
    // Follows from the 62 pixel minimum: 640 / 62 is about 10.3, so the ruler never has to draw
    // thousands of ticks.
    EXPECT_LE(640 / (step * view.viewScale()), 11.0);
    EXPECT_FALSE(view.grab().isNull());
    for (int i = 0; i < 1000; ++i)
        view.zoomIn();
    EXPECT_NEAR(view.viewScale(), 1e4 * fit, 1e-6 * fit);
    EXPECT_FALSE(view.grab().isNull());
}

QWheelEvent wheelAt(GeometryView &view, int delta)
{
    const QPointF at(view.width() / 2.0, view.height() / 2.0);
    return QWheelEvent(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

TEST(GeometryView, WheelZoomsUnlessReadOnly)
{
    tpl::Project project;
    GeometryView view;
    showWith(view, project, QSize(640, 400));
    const double s = view.viewScale();
    QWheelEvent up = wheelAt(view, 120);
    // Sent to the viewport because a scroll area gets its wheel events there. sendEvent is
    // synchronous and leaves ownership here, so the event can live on the stack.
    QCoreApplication::sendEvent(view.viewport(), &up);
    EXPECT_NEAR(view.viewScale(), s * 1.15, s * 1e-9);
    QWheelEvent down = wheelAt(view, -120);
    QCoreApplication::sendEvent(view.viewport(), &down);
    EXPECT_NEAR(view.viewScale(), s, s * 1e-9);

    view.setReadOnly(true);
    // Read after the switch, so that a rescaling caused by read-only mode itself is not mistaken
    // for wheel zoom.
    const double fitted = view.viewScale();
    QWheelEvent again = wheelAt(view, 120);
    QCoreApplication::sendEvent(view.viewport(), &again);
    // An ignored wheel event passes on to the parent widget, so a page holding a read-only view
    // can still scroll.
    EXPECT_FALSE(again.isAccepted());
    EXPECT_EQ(view.viewScale(), fitted);
}

TEST(GeometryView, ToolsHintsAndSelection)
{
    setEnglish(true);
    ProbeView view;
    QSignalSpy tools(&view, &GeometryView::toolChanged);
    QSignalSpy hints(&view, &GeometryView::hintChanged);
    // Select is already the current tool, and choosing it again must stay silent.
    view.setTool(GeometryView::Select);
    EXPECT_EQ(tools.count(), 0);
    EXPECT_EQ(hints.count(), 0);
    view.setTool(GeometryView::Line);
    ASSERT_EQ(hints.count(), 2); // the cancelled drawing, then the new tool
    EXPECT_EQ(hints.last().at(0).toString(), QStringLiteral("Click: first point of the line."));
    // Stands for a half-finished drawing, which a change of tool has to discard.
    view.points << QPointF(1, 1) << QPointF(2, 2);
    view.setTool(GeometryView::Arc);
    EXPECT_TRUE(view.points.isEmpty());
    EXPECT_EQ(tools.count(), 2);
    EXPECT_EQ(hints.last().at(0).toString(), QStringLiteral("Click: start of the arc."));

    QSignalSpy selection(&view, &GeometryView::selectionChanged);
    view.setSelection({});
    EXPECT_EQ(selection.count(), 0);
    // Written directly, so no signal is sent. The next empty selection must still report a change,
    // because it clears these two entries.
    view.multiSelection = {3, 4};
    view.setSelection({});
    EXPECT_EQ(selection.count(), 1);
    EXPECT_TRUE(view.multiSelection.isEmpty());
    view.setSelection({SelectionKind::Shape, 3, -1});
    EXPECT_EQ(selection.count(), 2);
    setEnglish(false);
}

TEST(GeometryView, NamesAndIdsComeFromTheProject)
{
    setEnglish(true);
    GeometryView view;
    EXPECT_EQ(view.nextPortName(), QStringLiteral("Port 1"));
    EXPECT_EQ(view.nextFreeId(), 1);
    EXPECT_EQ(view.gridStep(), 1.0);
    tpl::Project project;
    project.delta = 0.5;
    tpl::Port a, b;
    a.id = 1;
    a.name = QStringLiteral("Port 1");
    b.id = 5;
    b.name = QStringLiteral("Port 5");
    project.ports << a << b;
    project.shapes << rectShape(2, "Rect 2", 0, 0, 1, 1) << rectShape(3, "Rect 10", 0, 0, 1, 1);
    view.setProject(&project);
    // The number is the highest in use plus one, not the first gap: ports 1 and 5 give 6, not 2.
    EXPECT_EQ(view.nextPortName(), QStringLiteral("Port 6"));
    // Numbers compare as values and come from the name, not the id. Compared as text, "Rect 2"
    // would beat "Rect 10" and give 3.
    EXPECT_EQ(view.nextShapeName(QStringLiteral("Rect")), QStringLiteral("Rect 11"));
    EXPECT_EQ(view.gridStep(), 0.5);
    EXPECT_EQ(view.findShape(3)->name, QStringLiteral("Rect 10"));
    EXPECT_EQ(view.findShape(4), nullptr);
    setEnglish(false);
}

// The colour bar's top cell in a view of the given height.
QColor colourBarTop(int height)
{
    tpl::Project project;
    project.shapes << formulaShape(rectShape(1, "f", 20, 10, 120, 60), QStringLiteral("2 + x/10"));
    GeometryView view;
    // Lifts any minimum size, so that the low heights asked for are really reached.
    view.setMinimumSize(0, 0);
    showWith(view, project, QSize(300, height));
    view.fitToDomain();
    const QImage image = view.grab().toImage();
    // Just inside the bar's right edge, below its top.
    QFont font = view.font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1.5));
    // Must match the label width used in the drawing code, or the probe misses the bar. With the
    // minimum of 44, the probed column is 299 - 12 - 44 - 3 = 240.
    const double lw = std::max(44.0, QFontMetricsF(font).horizontalAdvance(QStringLiteral("00.000")));
    return image.pixelColor(int(299 - 12 - lw) - 3, 48 + 2);
}

TEST(GeometryView, ColourBarNeedsRoom)
{
    AppSettings().save();
    const QColor top = paletteColor(0, 1.0);
    const QColor tall = colourBarTop(200);
    EXPECT_LE(std::abs(tall.red() - top.red()) + std::abs(tall.green() - top.green()), 40);
    // The same pixel is probed at a height of 133, where the bar must be gone and the palette's
    // top colour with it.
    const QColor low = colourBarTop(133);
    EXPECT_GT(std::abs(low.red() - top.red()) + std::abs(low.green() - top.green()), 40);
}

TEST(ShapeOutsideView, SkipsOnlyWhatCannotReachTheView)
{
    const QRectF view(0, 0, 100, 50);
    tpl::Shape arrow = rectShape(5, "a", 120, 10, 130, 20);
    arrow.vx = -30; // the velocity arrow reaches back into the view
    // Its size of 15 around x = -10 reaches x = 5, inside the view.
    tpl::Shape negative = circleShape(6, "n", QPointF(-10, 25), -15);
    // Comparisons with NaN are false, so a shape with an unknown extent has to count as visible.
    tpl::Shape broken = rectShape(7, "b", qQNaN(), 0, 1000, 1000);
    // Edges are inclusive: x = 100 still touches, -0.01 is out. For circles, 110 - 10.5 = 99.5
    // reaches in, while 111 - 10 = 101 does not.
    const struct
    {
        const char *what;
        tpl::Shape shape;
        bool outside;
    } cases[] = {
        {"inside", rectShape(1, "r", 10, 10, 20, 20), false},
        {"across the left edge", rectShape(2, "r", -10, 10, 1, 20), false},
        {"touching the right edge", rectShape(3, "r", 100, 10, 110, 20), false},
        {"left of the view", rectShape(4, "r", -30, 10, -0.01, 20), true},
        {"above the view", polyShape(8, "p", {{10, 51}, {20, 60}, {30, 55}}, true), true},
        {"circle reaching in", circleShape(9, "c", QPointF(110, 25), 10.5), false},
        {"circle beside the view", circleShape(10, "c", QPointF(111, 25), 10), true},
        {"velocity arrow reaching in", arrow, false},
        {"negative radius drawn by its size", negative, false},
        {"undefined coordinates", broken, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shapeOutsideView(c.shape, view), c.outside) << c.what;
}

TEST(GeometryView, BackgroundFollowsTheDomainAndTheGrid)
{
    tpl::Project project;
    project.delta = 1;
    GeometryView view;
    showWith(view, project, QSize(400, 240));
    view.fitToDomain();
    // A pixel in the domain's right part, clear of the grid lines' columns
    // and above the empty canvas's hint.
    const QImage before = view.grab().toImage();
    // Mapped once and reused: the view is not fitted again, so the pixel still stands for x = 230
    // after the domain ends at 120.
    const QPointF farRight = view.mapFromScene(QPointF(230, 78));
    const QPoint probe(int(farRight.x()), int(farRight.y()));
    EXPECT_NE(before.pixelColor(probe), QColor(10, 14, 22));

    // The domain shrinks behind the canvas's back, as a settings page does.
    project.xMax = 120;
    // Only a repaint is requested, so the view itself must notice the new domain while painting.
    view.viewport()->update();
    const QImage shrunk = view.grab().toImage();
    EXPECT_NE(shrunk.pixelColor(probe), before.pixelColor(probe));

    // Grid lines disappear when the grid is switched off.
    const QImage withGrid = view.grab().toImage();
    view.setGridVisible(false);
    const QImage noGrid = view.grab().toImage();
    EXPECT_NE(withGrid, noGrid);
    view.setGridVisible(true);
    // Whole pictures are compared, so turning the grid back on must restore every pixel.
    EXPECT_EQ(view.grab().toImage(), withGrid);
}

} // namespace
