/*
 * Works the import dialog as a user would and checks the section it shows. Each test opens a
 * model, picks plane XY, and then compares the status line, the notes, the preview and
 * sectionResult(). Controls keep their state within a test, so a later step builds on the units,
 * offset or checkboxes set before it. The result is read straight after each change, without
 * pressing Apply.
 */
#include "dialogfixture.h"

#include "geometryview.h"

#include <QRectF>

#include <algorithm>

namespace {

using SectionPass = DialogFixture;

// The bounds start inverted, so the first vertex sets all four. A shape without vertices would
// give a rectangle of negative size, so callers pass real shapes.
QRectF box(const tpl::Shape &shape)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const QPointF &p : shape.vertices) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Two separate boxes one above the other: z 0..10 and z 20..30.
QByteArray twoBoxes(const QByteArray &lower, const QByteArray &upper)
{
    // The numbers are two opposite corners: the upper box runs from z = 20 to z = 30, leaving
    // 10..20 empty.
    return asciiSolid(lower, boxFacets(0, 0, 0, 10, 20, 10)) + asciiSolid(upper, boxFacets(0, 0, 20, 10, 20, 30));
}

TEST_F(SectionPass, XyPlaneOfTheBoxGivesOneMetalPolygonCentredInTheDomain)
{
    // The task already holds id 7, so the new shape has to get 8.
    tpl::Shape existing;
    existing.id = 7;
    task.shapes.append(existing);
    open(boxFile());
    clickPlane("planeXY");
    EXPECT_EQ(status(), QStringLiteral("Section XY at Z = 15 mm: 1 body hit, 1 contours -> 1 shape go into the task."));
    EXPECT_TRUE(applyEnabled());
    // Stops here on an empty result, since first() below needs an element.
    ASSERT_EQ(dialog->sectionResult().shapes.size(), 1);
    const tpl::Shape &shape = dialog->sectionResult().shapes.first();
    EXPECT_EQ(shape.kind, 2);
    EXPECT_EQ(shape.material, 0);
    EXPECT_EQ(shape.id, task.nextFreeId());
    EXPECT_EQ(shape.vertices.size(), 4);
    // The 10 x 20 section centred on the default domain 0..240 x 0..80.
    EXPECT_EQ(box(shape), QRectF(QPointF(115, 30), QPointF(125, 50)));
    EXPECT_FALSE(dialog->domainChanged());
    EXPECT_EQ(text("import3dNotes"), QString());
    EXPECT_EQ(dialog->geometryComment(), QStringLiteral("Geometry: slice of model box.stl by plane XY at Z = 15 mm"));

    // The 3-D view draws the exact cut at the chosen offset.
    EXPECT_TRUE(view()->hasPlane());
    EXPECT_EQ(view()->planeOffset(tpl::SlicePlane::XY), 15.0);
    ASSERT_EQ(view()->currentSection().bodies.size(), 1);

    // The preview holds the task's shapes and then the new one.
    const tpl::Project *preview = dialog->findChild<GeometryView *>()->currentProject();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->shapes.size(), 2);
    EXPECT_EQ(preview->shapes[0].id, 7);
    EXPECT_EQ(preview->shapes[1].id, 8);
}

TEST_F(SectionPass, RussianStatusLine)
{
    // Stands before open() so that the texts built from here on are Russian.
    LanguageGuard russian(false);
    open(boxFile());
    clickPlane("planeXY");
    EXPECT_EQ(status(), QStringLiteral("Срез XY при Z = 15 мм: задето 1 тело, контуров 1 → в задание пойдёт 1 фигура."));
}

TEST_F(SectionPass, PlaneBetweenBodiesTouchesNothingAndDisablesApply)
{
    open(write(QStringLiteral("two.stl"), twoBoxes("lower", "upper")));
    clickPlane("planeXY");
    // The starting offset is the middle of the whole model, (0 + 30) / 2 = 15, which falls in the
    // gap between the boxes.
    EXPECT_EQ(offsetBox()->value(), 15.0);
    EXPECT_EQ(status(), QStringLiteral("Plane XY at Z = 15 mm does not touch the model."));
    EXPECT_FALSE(applyEnabled());
    EXPECT_TRUE(dialog->sectionResult().shapes.isEmpty());
    // 5 lies inside the lower box, and the new value alone must cut again and enable Apply.
    offsetBox()->setValue(5.0);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Section XY at Z = 5 mm: 1 body hit")));
    EXPECT_TRUE(applyEnabled());
}

// Metres make the box 10 m x 20 m: far beyond the 240 x 80 mm domain.
TEST_F(SectionPass, SectionBeyondTheDomainEnlargesItOrSaysSo)
{
    open(boxFile());
    clickPlane("planeXY");
    child<QComboBox>("import3dUnits")->setCurrentIndex(2);
    ASSERT_TRUE(dialog->domainChanged());
    const QRectF shape = box(dialog->sectionResult().shapes.first());
    // The domain grows to 10 mm past the section on each side. The expected values come from the
    // shape itself, so they hold wherever centring puts it.
    EXPECT_DOUBLE_EQ(dialog->newDomain().xMin, shape.left() - 10);
    EXPECT_DOUBLE_EQ(dialog->newDomain().xMax, shape.right() + 10);
    EXPECT_TRUE(text("import3dNotes").startsWith(
        QStringLiteral("The section does not fit into the computational domain; it will be enlarged to")))
        << text("import3dNotes").toStdString();
    EXPECT_EQ(child<QLabel>("import3dNotes")->styleSheet(), QStringLiteral("color:#e3b341;"));
    const tpl::Project *preview = dialog->findChild<GeometryView *>()->currentProject();
    EXPECT_EQ(preview->xMin, dialog->newDomain().xMin);
    EXPECT_TRUE(dialog->sectionResult().notes.isEmpty()) << "the domain note stays on the label";

    // Without enlargement the domain stays and the note turns into a warning, which does not block
    // Apply.
    checkBox(2)->setChecked(false);
    EXPECT_FALSE(dialog->domainChanged());
    EXPECT_EQ(text("import3dNotes"),
              QStringLiteral("The section goes beyond the computational domain: some shapes will end up outside "
                             "it. Turn on domain enlargement or move the section."));
    EXPECT_TRUE(applyEnabled());

    // Back in millimetres the 10 x 20 section fits, so both the text and its colour must be
    // cleared.
    child<QComboBox>("import3dUnits")->setCurrentIndex(0);
    EXPECT_EQ(text("import3dNotes"), QString());
    EXPECT_EQ(child<QLabel>("import3dNotes")->styleSheet(), QString());
}

// Rotation and mirror act before the centring shift; four quarter turns
// give the first orientation back.
TEST_F(SectionPass, RotationAndMirrorKeepTheSectionCentred)
{
    open(boxFile());
    clickPlane("planeXY");
    // A copy, because each click below replaces the result.
    const QList<QPointF> first = dialog->sectionResult().shapes.first().vertices;
    QPushButton *rotate = child<QPushButton>("import3dRotate");
    rotate->click();
    // A quarter turn swaps the sides to 20 x 10 about the same centre (120, 40).
    EXPECT_EQ(box(dialog->sectionResult().shapes.first()), QRectF(QPointF(110, 35), QPointF(130, 45)));
    rotate->click();
    rotate->click();
    rotate->click();
    EXPECT_EQ(dialog->sectionResult().shapes.first().vertices, first);

    checkBox(1)->setChecked(true);
    // The bounds match the unmirrored ones, as a centred rectangle is symmetric; the mirror itself
    // shows only in the next check, where x 0..10 becomes -10..0.
    EXPECT_EQ(box(dialog->sectionResult().shapes.first()), QRectF(QPointF(115, 30), QPointF(125, 50)));
    checkBox(0)->setChecked(false);
    // Without centring the mirrored section keeps its model coordinates.
    EXPECT_EQ(box(dialog->sectionResult().shapes.first()), QRectF(QPointF(-10, 0), QPointF(0, 20)));
}

} // namespace
