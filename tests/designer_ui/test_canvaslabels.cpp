// Where the dimension texts of a selected shape go: beside the shape when
// there is room, else out of the domain in line with it, else nowhere;
// never over another shape, a port or the other text.
#include "canvasfixtures.h"
#include "canvastexts.h"
#include "geometryview.h"
#include "language.h"

#include <gtest/gtest.h>

namespace {

enum class Where { Beside, OutsideTheDomain, LeftOut };

// The farthest a text's usual place stands from its shape, pixels.
constexpr double kBeside = 60;

// A 20 x 10 mm rectangle boxed in by four blocks 2 mm from it: no text of
// it fits beside it.
tpl::Project hemmedIn()
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("Left"), 40, 2, 108, 78),
                rectShape(2, QStringLiteral("Right"), 132, 2, 200, 78),
                rectShape(3, QStringLiteral("Below"), 110, 2, 130, 33),
                rectShape(4, QStringLiteral("Above"), 110, 47, 130, 78),
                rectShape(5, QStringLiteral("Middle"), 110, 35, 130, 45)};
    return p;
}

TEST(CanvasLabels, TextsLieBesideTheirShapeOrOutOfTheDomainNeverOverTheDrawing)
{
    setEnglish(true);
    tpl::Project iris = wr90Task();
    iris.shapes << lowerIris();
    tpl::Project irises = iris;
    irises.shapes << upperIrises();
    tpl::Project substrate;
    tpl::Shape board = rectShape(1, QStringLiteral("Substrate"), 20, 10, 220, 40);
    board.material = 3;
    board.eps = 4.4;
    substrate.shapes = {board, rectShape(2, QStringLiteral("Strip"), 100, 30, 140, 32)};
    // A conductor in the hole of a dielectric ring: the hole is free ground.
    tpl::Project coax;
    tpl::Shape ring = circleShape(1, QStringLiteral("Ring"), {120, 40}, 35, 25);
    ring.material = 3;
    coax.shapes = {ring, circleShape(2, QStringLiteral("Conductor"), {120, 40}, 6)};
    // The same with a metal ring and a square conductor, seen close up: the
    // ring's radius must not stand inside the conductor, where it reads as
    // the conductor's.
    tpl::Project metalCoax;
    metalCoax.shapes = {circleShape(1, QStringLiteral("Ring"), {120, 40}, 30, 20),
                        rectShape(2, QStringLiteral("Conductor"), 110, 30, 130, 50)};
    tpl::Project dielectricCoax = metalCoax;
    dielectricCoax.shapes[0].material = 3;
    const struct
    {
        const char *what;
        tpl::Project project;
        QSize view;
        int selected;
        double zoom;  // 0: fitted to the domain, else pixels per mm about the shape
        Where where;
    } cases[] = {
        {"iris beside Port 1", iris, {900, 420}, 5, 0, Where::Beside},
        {"iris beside Port 1, small view", iris, {560, 300}, 5, 0, Where::Beside},
        {"lower iris under an upper one", irises, {900, 420}, 5, 0, Where::Beside},
        {"upper iris beside another", irises, {900, 420}, 6, 0, Where::Beside},
        {"upper iris beside another, small view", irises, {560, 300}, 6, 0, Where::Beside},
        {"the other upper iris", irises, {900, 420}, 7, 0, Where::Beside},
        {"rectangle beside a larger one", twoRectanglesTask(), {900, 400}, 2, 0, Where::Beside},
        {"rectangle beside a larger one, narrow view", twoRectanglesTask(), {620, 400}, 2, 0, Where::Beside},
        {"the larger rectangle", twoRectanglesTask(), {620, 400}, 1, 0, Where::Beside},
        {"strip on a substrate", substrate, {900, 400}, 2, 0, Where::Beside},
        {"conductor in the hole of a ring", coax, {900, 400}, 2, 0, Where::Beside},
        {"metal ring around a conductor, zoomed in", metalCoax, {900, 700}, 1, 8, Where::Beside},
        {"dielectric ring around a conductor, zoomed in", dielectricCoax, {900, 700}, 1, 8, Where::Beside},
        {"metal ring around a conductor, fitted", metalCoax, {900, 400}, 1, 0, Where::Beside},
        {"conductor in a metal ring, zoomed in", metalCoax, {900, 700}, 2, 8, Where::Beside},
        {"hemmed in", hemmedIn(), {900, 500}, 5, 0, Where::OutsideTheDomain},
        {"hemmed in, the domain past the view", hemmedIn(), {400, 180}, 5, 2.5, Where::LeftOut},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project project = c.project;
        GeometryView view;
        showWith(view, project, c.view);
        view.fitToDomain();
        const tpl::Shape *shape = view.findShape(c.selected);
        ASSERT_NE(shape, nullptr);
        if (c.zoom > 0) {
            view.setTransform(QTransform::fromScale(c.zoom, -c.zoom));
            const tpl::Box b = shape->box();
            view.centerOn(QPointF((b.xFrom + b.xTo) / 2, (b.yFrom + b.yTo) / 2));
        }
        view.setSelection({SelectionKind::Shape, c.selected, -1});
        const QList<CanvasLabel> labels = view.dimensionLabels(*shape);
        expectDimensionTextsClear(&view, *shape, labels);
        const QRectF domain = view.viewportTransform().mapRect(
            QRectF(QPointF(project.xMin, project.yMin), QPointF(project.xMax, project.yMax)));
        switch (c.where) {
        case Where::Beside:
            EXPECT_EQ(labels.size(), shape->kind == 0 ? 2 : 1);
            for (const CanvasLabel &label : labels)
                EXPECT_LE(gapToShape(&view, *shape, label.box), kBeside) << label.text.toStdString();
            break;
        case Where::OutsideTheDomain:
            EXPECT_EQ(labels.size(), 2);
            for (const CanvasLabel &label : labels)
                EXPECT_FALSE(label.box.intersects(domain)) << label.text.toStdString();
            break;
        case Where::LeftOut:
            EXPECT_TRUE(labels.isEmpty());

            break;
        }
    }
}

// A text keeps its usual place under the lower edge while nothing is in
// its way there, whatever stands elsewhere; a shape that holds the
// selected one is ground, not an obstacle, but its outline still is.
TEST(CanvasLabels, UsualPlaceStaysWhileFreeAndAHoldingShapeIsGround)
{
    setEnglish(true);
    tpl::Project project;
    tpl::Shape board = rectShape(1, QStringLiteral("Substrate"), 20, 5, 220, 75);
    board.material = 3;
    project.shapes = {board, rectShape(2, QStringLiteral("Strip"), 100, 40, 160, 50),
                      rectShape(3, QStringLiteral("Far"), 180, 60, 200, 70)};
    GeometryView view;
    showWith(view, project, QSize(900, 400));
    view.fitToDomain();
    view.setSelection({SelectionKind::Shape, 2, -1});
    const QList<CanvasLabel> labels = view.dimensionLabels(project.shapes[1]);
    ASSERT_EQ(labels.size(), 2);
    const QPoint bottom = view.viewportTransform().map(QPointF(130, 40)).toPoint();
    EXPECT_EQ(labels[0].box.center(), QPointF(bottom + QPoint(0, 16)));
    const QPoint left = view.viewportTransform().map(QPointF(100, 45)).toPoint();
    EXPECT_EQ(labels[1].box.center(), QPointF(left + QPoint(-78, 0)));
    // Moved over to the far shape, the text under the strip finds that shape
    // in its usual place and goes on to the next.
    project.shapes[2] = rectShape(3, QStringLiteral("Near"), 120, 20, 140, 37);
    const QList<CanvasLabel> moved = view.dimensionLabels(project.shapes[1]);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_NE(moved[0].box.center(), QPointF(bottom + QPoint(0, 16)));
    expectDimensionTextsClear(&view, project.shapes[1], moved);
}

} // namespace
