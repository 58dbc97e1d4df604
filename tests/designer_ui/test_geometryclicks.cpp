// A click changes nothing by itself: not a click into a field of the
// property panel, not the focus passing on, not a plain click on a shape
// or one of its grips, whatever state the Check would call wrong (reversed,
// zero or negative extents). And a click picks the innermost shape under
// the pointer, while a drag started on the selected shape moves it, wherever
// smaller shapes lie on it.
#include "canvasfixtures.h"
#include "canvasgeometry.h"
#include "designerscreens.h"
#include "formtesting.h"
#include "geometryview.h"
#include "guitestenvironment.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "panelreading.h"
#include "pointerdrag.h"
#include "projecttext.h"
#include "propertypanel.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace {

tpl::Port port(int id, int side, double from, double to)
{
    tpl::Port p;
    p.id = id;
    p.name = QStringLiteral("Port %1").arg(id);
    p.side = side;
    p.apertureFrom = from;
    p.apertureTo = to;
    p.amp = 1;
    return p;
}

// Shapes and ports of every degenerate kind the panel shows, spread over
// the default 240 x 80 mm domain so that each can be clicked on its own.
tpl::Project degenerateTask()
{
    tpl::Project p;
    tpl::Shape reversedX = rectShape(2, QStringLiteral("reversed x"), 120, 10, 90, 30);
    tpl::Shape both = rectShape(5, QStringLiteral("both reversed"), 200, 70, 180, 50);
    both.sides[0].present = false; // sides that no longer match their places
    both.sides[1].ownMaterial = true;
    both.sides[1].material = 2;
    tpl::Shape ring = circleShape(8, QStringLiteral("backward sector"), {100, 60}, 10, 4, 2.0, 0.5);
    ring.material = 3;
    p.shapes = {rectShape(1, QStringLiteral("zero height"), 20, 41, 60, 41),
                reversedX,
                rectShape(3, QStringLiteral("reversed y"), 130, 30, 160, 10),
                rectShape(4, QStringLiteral("zero width"), 170, 10, 170, 30),
                both,
                circleShape(6, QStringLiteral("negative radius"), {40, 62}, -8),
                circleShape(7, QStringLiteral("zero radius"), {70, 62}, 0),
                ring,
                circleShape(9, QStringLiteral("hole wider than the ring"), {135, 62}, 5, 9),
                polyShape(10, QStringLiteral("doubled vertex"), {{150, 45}, {150, 45}, {160, 45}}, true),
                polyShape(11, QStringLiteral("one-point line"), {{215, 20}, {215, 20}}, false),
                // Finer than the fields show: a field left must not write
                // back what it shows.
                rectShape(15, QStringLiteral("finer than shown"), 3.0000004, 5.12345678, 10.1234567, 8)};
    tpl::Port reversed = port(12, 0, 60, 20);
    reversed.active = true;
    tpl::Port zero = port(13, 2, 100, 100);
    tpl::Port outside = port(14, 1, 30, 50);
    outside.ownPlanePos = true;
    outside.planePos = 250;
    p.ports = {reversed, zero, outside};
    return p;
}

// A plate with a stub and a rod lying on it, and a cover reaching over its
// corner, on the default 240 x 80 mm domain at DELTA 1. The points pressed
// lie far enough from every corner, side and centre that the press takes
// the grid node under it, not a point of a shape.
tpl::Project plateTask()
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("Plate"), 20, 10, 220, 70),
                rectShape(2, QStringLiteral("Stub"), 40, 18, 100, 62),
                circleShape(3, QStringLiteral("Rod"), {165, 40}, 22),
                rectShape(4, QStringLiteral("Cover"), 196, 50, 238, 78)};
    return p;
}

// The task after the shapes moved by d as the canvas moves them: one shape
// by what places its kind, a group by every coordinate it holds.
tpl::Project moved(tpl::Project p, const QList<int> &ids, QPointF d)
{
    for (tpl::Shape &s : p.shapes) {
        if (!ids.contains(s.id))
            continue;
        const bool group = ids.size() >= 2;
        if (group || s.kind == 0) {
            s.x1 += d.x();
            s.x2 += d.x();
            s.y1 += d.y();
            s.y2 += d.y();
        }
        if (group || s.kind == 1)
            s.centre += d;
        if (group || s.kind >= 2) {
            for (QPointF &v : s.vertices)
                v += d;
        }
    }
    return p;
}

class GeometryClicks : public WizardTest
{
protected:
    void showGeometry(const tpl::Project &p)
    {
        window->setProject(p);
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window.get());
        auto *sections = window->findChild<QTreeWidget *>();
        sections->setCurrentItem(sections->topLevelItem(MainWindow::Geometry));
        QApplication::processEvents();
        canvas()->setSnapEnabled(true);
        baseline = projecttext::projectText(project());
        steps = window->undoCount();
    }
    GeometryView *canvas() const { return window->canvas(); }
    PropertyPanel *panel() const { return window->geometryPanel(); }
    QPoint at(QPointF mm) const { return canvas()->viewportTransform().map(mm).toPoint(); }

    // The task and the history exactly as they were shown.
    void expectUnchanged(const std::string &step)
    {
        EXPECT_EQ(projecttext::projectText(project()), baseline) << step;
        EXPECT_EQ(window->undoCount(), steps) << step;
    }

    // The fields of the panel a click goes into: line edits (those of the
    // number fields included) and lists; a check box would be ticked.
    QList<QWidget *> panelFields() const
    {
        QList<QWidget *> fields;
        for (QLineEdit *edit : panel()->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && edit->isEnabled())
                fields << edit;
        }
        for (QComboBox *combo : panel()->findChildren<QComboBox *>()) {
            if (combo->isVisible() && combo->isEnabled())
                fields << combo;
        }
        return fields;
    }
    static QString fieldName(QWidget *field)
    {
        QWidget *owner = qobject_cast<QAbstractSpinBox *>(field->parentWidget()) ? field->parentWidget() : field;
        const QString name = owner->objectName();
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(owner->metaObject()->className()), name);
    }
    // A click into the field as a hand does it; a list opened by it is
    // closed again with Escape.
    void clickInto(QWidget *field)
    {
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() / 3, field->height() / 2));
        QApplication::processEvents();
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            combo->hidePopup();
            QApplication::processEvents();
        }
    }
    // Where on the canvas a hand clicks the selected object: each grip but
    // the rotation one, and points along its outline.
    QList<QPointF> clickPoints(const CanvasSelection &s) const
    {
        QList<QPointF> points;
        for (const CanvasHandle &h : canvas()->handles()) {
            if (h.code != 300)
                points << h.point;
        }
        if (s.kind == SelectionKind::Port) {
            if (const tpl::Port *p = canvas()->findPort(s.id))
                points << canvas()->portCentre(*p);
            return points;
        }
        const tpl::Shape *shape = canvas()->findShape(s.id);
        if (!shape)
            return points;
        for (const QPolygonF &outline : shapePath(*shape).toSubpathPolygons()) {
            for (qsizetype i = 1; i < outline.size(); ++i)
                points << (outline[i - 1] + outline[i]) / 2 << outline[i - 1] * 0.75 + outline[i] * 0.25;
        }
        return points;
    }
    // A plain click; with wobble the pointer moves a pixel between press
    // and release, as a hand's does.
    void clickCanvas(QPointF mm, bool wobble)
    {
        QWidget *surface = canvas()->viewport();
        const QPoint q = at(mm);
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, q);
        QPoint release = q;
        if (wobble) {
            release = q + QPoint(1, 1);
            QMouseEvent move(QEvent::MouseMove, QPointF(release), surface->mapToGlobal(QPointF(release)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &move);
        }
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, release);
        QApplication::processEvents();
    }
    // Picks shapes in the Task objects list as a hand does: a click on the
    // first row, Ctrl+clicks on the others; none is Esc on the canvas.
    void pickInList(const QList<int> &ids)
    {
        if (ids.isEmpty()) {
            canvas()->setFocus();
            QTest::keyClick(canvas(), Qt::Key_Escape);
            return;
        }
        QListWidget *list = window->taskObjects();
        for (qsizetype i = 0; i < ids.size(); ++i) {
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->data(Qt::UserRole).toInt() != ids[i])
                    continue;
                QTest::mouseClick(list->viewport(), Qt::LeftButton,
                                  i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                                  list->visualItemRect(list->item(row)).center());
            }
        }
        QApplication::processEvents();
    }
    void dragCanvas(QPointF from, QPointF to)
    {
        dragPointer(canvas()->viewport(), at(from), at(to));
        QApplication::processEvents();
    }
    std::string panelAgainstTask() const
    {
        return staleInPanel(*panel(), project(), canvas()->currentSelection());
    }

    QList<CanvasSelection> objects() const
    {
        QList<CanvasSelection> all;
        for (const tpl::Shape &s : project().shapes) {
            all << CanvasSelection{SelectionKind::Shape, s.id, -1};
            // The panel shows other rows for a side and for a vertex.
            if (s.kind == 0)
                all << CanvasSelection{SelectionKind::Side, s.id, s.id % 4};
            else if (s.kind >= 2)
                all << CanvasSelection{SelectionKind::Vertex, s.id, 1};
        }
        for (const tpl::Port &p : project().ports)
            all << CanvasSelection{SelectionKind::Port, p.id, -1};
        return all;
    }

    QString baseline;
    int steps = 0;
};

// The geometric relation behind picking and the ground of a label.
TEST(ShapeWithinShape, IsWhollyInsideTheRegionTheOtherClosesOff)
{
    const tpl::Shape ring = circleShape(1, QStringLiteral("ring"), {0, 0}, 30, 20);
    tpl::Shape reversed = rectShape(2, QStringLiteral("reversed"), 50, 50, -50, -50);
    tpl::Shape negative = circleShape(3, QStringLiteral("negative"), {0, 0}, -40);
    const struct
    {
        const char *what;
        tpl::Shape inner;
        tpl::Shape outer;
        bool within;
    } cases[] = {
        {"conductor in a ring's hole", rectShape(9, {}, -10, -10, 10, 10), ring, true},
        {"ring around a conductor", ring, rectShape(9, {}, -10, -10, 10, 10), false},
        {"conductor wider than the hole", rectShape(9, {}, -25, -5, 25, 5), ring, true},
        {"shape reaching out of the ring", rectShape(9, {}, -35, -5, 25, 5), ring, false},
        {"overlapping rectangles", rectShape(9, {}, 0, 0, 10, 10), rectShape(8, {}, 5, 5, 15, 15), false},
        {"a shape and its double", rectShape(9, {}, 0, 0, 10, 10), rectShape(8, {}, 0, 0, 10, 10), false},
        {"touching the edge from inside", rectShape(9, {}, 0, 0, 10, 10), rectShape(8, {}, 0, 0, 20, 20), true},
        {"in a rectangle typed reversed", ring, reversed, true},
        {"in a circle of negative radius", rectShape(9, {}, -10, -10, 10, 10), negative, true},
        {"a line in a rectangle", polyShape(9, {}, {{1, 1}, {9, 9}}, false), rectShape(8, {}, 0, 0, 10, 10), true},
        {"an upright line in a rectangle", polyShape(9, {}, {{5, 1}, {5, 9}}, false), rectShape(8, {}, 0, 0, 10, 10),
         true},
        {"a flat rectangle in a ring's hole", rectShape(9, {}, -5, 3, 5, 3), ring, true},
        {"a rectangle in a line's bend", rectShape(9, {}, 1, 1, 2, 2),
         polyShape(8, {}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false), false},
        {"in a sector's span", rectShape(9, {}, 10, 1, 12, 3), circleShape(8, {}, {0, 0}, 20, 5, 0, M_PI / 2),
         true},
        {"beside a sector's span", rectShape(9, {}, 10, -3, 12, -1),
         circleShape(8, {}, {0, 0}, 20, 5, 0, M_PI / 2), false},
        {"in the notch of an L", rectShape(9, {}, 6, 6, 8, 8),
         polyShape(8, {}, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, true), false},
        {"a polygon without vertices", polyShape(9, {}, {}, true), rectShape(8, {}, 0, 0, 10, 10), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(liesWithin(c.inner, c.outer), c.within);
    }
}

TEST(ShapeWithinShape, AClickPicksTheInnermostHitThenTheSelectedThenTheTopmost)
{
    const tpl::Shape ring = circleShape(1, QStringLiteral("ring"), {0, 0}, 30, 20);
    const tpl::Shape conductor = rectShape(2, QStringLiteral("conductor"), -10, -10, 10, 10);
    const tpl::Shape pin = rectShape(3, QStringLiteral("pin"), -1, -1, 1, 1);
    const tpl::Shape beside = rectShape(4, QStringLiteral("beside"), 5, -15, 15, 15);
    const auto hit = [](const tpl::Shape &s) { return ShapeHit{&s, {SelectionKind::Shape, s.id, -1}}; };
    const struct
    {
        const char *what;
        QList<ShapeHit> hits; // topmost first
        int selected;
        int picked;
    } cases[] = {
        {"nothing under the pointer", {}, -1, -1},
        {"the ring selected, the conductor in its hole", {hit(ring), hit(conductor)}, 1, 2},
        {"the ring drawn on top", {hit(ring), hit(conductor)}, -1, 2},
        {"three nested", {hit(conductor), hit(ring), hit(pin)}, 1, 3},
        {"overlapping, the lower one selected", {hit(beside), hit(conductor)}, 2, 2},
        {"overlapping, none selected", {hit(beside), hit(conductor)}, -1, 4},
        {"overlapping in the ring, the ring selected", {hit(beside), hit(ring), hit(conductor)}, 1, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CanvasSelection s = innermostHit(c.hits, c.selected);
        EXPECT_EQ(s.id, c.picked);
        EXPECT_EQ(s.kind, c.picked < 0 ? SelectionKind::None : SelectionKind::Shape);
    }
}

// With a ring selected, a click on the conductor in its hole selects the
// conductor; a click on the ring itself keeps the ring; a shape merely
// drawn above the selected one still does not take the click from it.
TEST_F(GeometryClicks, AClickOnTheConductorInARingsHoleSelectsTheConductor)
{
    tpl::Project p;
    p.shapes = {circleShape(1, QStringLiteral("Ring"), {120, 40}, 30, 20),
                rectShape(2, QStringLiteral("Conductor"), 110, 30, 130, 50),
                rectShape(3, QStringLiteral("Cover"), 140, 20, 170, 60)};
    showGeometry(p);
    const struct
    {
        const char *what;
        int selected;
        QPointF click;
        int picked;
    } cases[] = {
        {"conductor in the hole", 1, {125, 35}, 2},
        {"the ring's body", 1, {120, 65}, 1},
        {"the hole beside the conductor", 1, {120, 56}, 1},
        {"ring under the cover", 1, {145, 40}, 1},
        {"cover over the ring", 3, {145, 40}, 3},
        {"conductor, nothing selected", 0, {125, 35}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        canvas()->setSelection(c.selected ? CanvasSelection{SelectionKind::Shape, c.selected, -1}
                                          : CanvasSelection{});
        clickCanvas(c.click, false);
        EXPECT_EQ(canvas()->currentSelection().id, c.picked);
        expectUnchanged(c.what);
    }
}

// The plate picked in the Task objects list, covered by smaller shapes: a
// press anywhere on it and a drag move the plate, also where the stub or
// the rod lies on it; a click there without a drag (still, or wobbling a
// pixel) picks the stub or the rod. A press off the selection decides at
// once, as before. After every row the whole task, the history and the
// panel are what the row made them.
TEST_F(GeometryClicks, ADragFromTheSelectedShapeMovesItAClickOnASmallerOnePicksThatOne)
{
    showGeometry(plateTask());
    const QPointF onStub(55, 30), onRod(155, 48), onPlate(120, 25), underCover(208, 60), empty(232, 25);
    const struct
    {
        const char *what;
        QList<int> picked; // in the list, in this order
        QPointF from;
        QPointF by;        // mm; none for a click
        bool wobble;       // a click moving a pixel
        QList<int> moves;  // the shapes the row moves
        QList<int> after;  // the selection after it
    } rows[] = {
        {"plate picked, drag from the stub", {1}, onStub, {6, 3}, false, {1}, {1}},
        {"plate picked, click on the stub", {1}, onStub, {}, false, {}, {2}},
        {"plate picked, wobbling click on the stub", {1}, onStub, {}, true, {}, {2}},
        {"plate picked, drag from the rod", {1}, onRod, {-6, 0}, false, {1}, {1}},
        {"plate picked, click on the rod", {1}, onRod, {}, false, {}, {3}},
        {"plate picked, drag from its bare part", {1}, onPlate, {4, 2}, false, {1}, {1}},
        {"plate picked, click on its bare part", {1}, onPlate, {}, false, {}, {1}},
        {"plate picked, drag from under the cover", {1}, underCover, {-5, 0}, false, {1}, {1}},
        {"plate picked, click under the cover", {1}, underCover, {}, true, {}, {1}},
        {"stub picked, drag from the stub", {2}, onStub, {4, 0}, false, {2}, {2}},
        {"stub picked, drag from the bare plate", {2}, onPlate, {4, 0}, false, {1}, {1}},
        {"rod picked, click on the stub", {3}, onStub, {}, false, {}, {2}},
        {"nothing picked, drag from the stub", {}, onStub, {0, 5}, false, {2}, {2}},
        {"nothing picked, click on the plate", {}, onPlate, {}, false, {}, {1}},
        {"plate and rod picked, drag from the stub", {1, 3}, onStub, {3, 3}, false, {1, 3}, {1, 3}},
        {"plate and rod picked, click on the stub", {1, 3}, onStub, {}, false, {}, {2}},
        {"plate and rod picked, drag from the rod", {1, 3}, onRod, {-3, 0}, false, {1, 3}, {1, 3}},
        {"cover picked, click on empty space", {4}, empty, {}, false, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from the task as it was shown.
        window->setProject(plateTask());
        QApplication::processEvents();
        const tpl::Project shown = project();
        baseline = projecttext::projectText(shown);
        steps = window->undoCount();
        pickInList(row.picked);
        ASSERT_EQ(canvas()->selectedIds(), row.picked);
        const bool drag = !row.by.isNull();
        if (drag) {
            dragCanvas(row.from, row.from + row.by);
        } else {
            clickCanvas(row.from, row.wobble);
        }
        EXPECT_EQ(projecttext::projectText(project()).toStdString(),
                  projecttext::projectText(moved(shown, row.moves, row.by)).toStdString());
        EXPECT_EQ(window->undoCount(), steps + (row.moves.isEmpty() ? 0 : 1));
        EXPECT_EQ(canvas()->selectedIds(), row.after);
        EXPECT_EQ(panelAgainstTask(), "");
        if (!row.moves.isEmpty()) {
            // The drag is one step: Undo takes back exactly it.
            QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
            expectUnchanged("undone");
            EXPECT_EQ(panelAgainstTask(), "");
        }
    }
}

// A rectangle typed reversed keeps what was typed when the focus goes on
// to any other field, and the typing is one step.
TEST_F(GeometryClicks, TypedReversalStaysWhenTheFocusMovesOn)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("box"), 40, 20, 80, 40)};
    showGeometry(p);
    canvas()->setSelection({SelectionKind::Shape, 1, -1});
    QApplication::processEvents();
    auto *xTo = fieldByLabel<QDoubleSpinBox>(panel(), QStringLiteral("X to:"));
    ASSERT_NE(xTo, nullptr);
    QLineEdit *edit = xTo->findChild<QLineEdit *>();
    clickInto(edit);
    edit->selectAll();
    for (const QChar key : QStringLiteral("30"))
        QTest::keyClick(edit, key.toLatin1());
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(project().shapes[0].x1, 40);
    ASSERT_EQ(project().shapes[0].x2, 30);
    ASSERT_EQ(window->undoCount(), steps + 1);
    baseline = projecttext::projectText(project());
    steps = window->undoCount();
    for (QWidget *field : panelFields()) {
        clickInto(field);
        expectUnchanged(fieldName(field).toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        expectUnchanged(fieldName(field).toStdString() + " then Tab");
    }
}

// Each degenerate object selected in turn: a click into each of its panel
// fields, and Tab on from it, changes nothing in the task or the history.
TEST_F(GeometryClicks, AClickIntoAnyPanelFieldOfADegenerateObjectChangesNothing)
{
    showGeometry(degenerateTask());
    ModalWatch watch([](QDialog *d, int) {
        ADD_FAILURE() << "a dialog came up: " << d->windowTitle().toStdString();
        d->reject();
    });
    for (const CanvasSelection &object : objects()) {
        canvas()->setSelection(object);
        QApplication::processEvents();
        const QList<QWidget *> fields = panelFields();
        EXPECT_GE(fields.size(), 2) << object.id;
        for (QWidget *field : fields) {
            const std::string what = std::to_string(object.id) + " " + fieldName(field).toStdString();
            clickInto(field);
            expectUnchanged(what);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            expectUnchanged(what + " then Tab");
        }
    }
}

// Each degenerate object selected in turn: a plain click on each of its
// grips and along its outline, still or wobbling a pixel, changes nothing.
TEST_F(GeometryClicks, APlainClickOnADegenerateObjectChangesNothing)
{
    showGeometry(degenerateTask());
    ModalWatch watch([](QDialog *d, int) {
        ADD_FAILURE() << "a dialog came up: " << d->windowTitle().toStdString();
        d->reject();
    });
    for (const CanvasSelection &object : objects()) {
        for (const bool wobble : {false, true}) {
            canvas()->setSelection(object);
            for (const QPointF &point : clickPoints(object)) {
                // The object stays selected: the next click finds its grips.
                canvas()->setSelection(object);
                clickCanvas(point, wobble);
                expectUnchanged(std::to_string(object.id) + (wobble ? " wobbling at " : " at ")
                                + std::to_string(point.x()) + "," + std::to_string(point.y()));
            }
        }
    }
}

// The zero-height rectangle of the report: a click on its lower edge at
// y 41 leaves it at 41...41; a drag of that edge still moves it.
TEST_F(GeometryClicks, AClickOnTheEdgeOfAFlatRectangleLeavesItFlat)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("flat"), 20, 41, 60, 41)};
    showGeometry(p);
    canvas()->setSelection({SelectionKind::Shape, 1, -1});
    clickCanvas({40, 41}, false);
    expectUnchanged("click on the edge");
    clickCanvas({30, 41}, true);
    expectUnchanged("wobbling click on the edge");
    QWidget *surface = canvas()->viewport();
    const QPoint from = at({40, 41});
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint to = at({40, 30});
    QMouseEvent move(QEvent::MouseMove, QPointF(to), surface->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(project().shapes[0].y1, 30);
    EXPECT_EQ(project().shapes[0].y2, 41);
    EXPECT_EQ(window->undoCount(), steps + 1);
}

// Dragging one grip of a rectangle typed reversed in both axes puts only
// the dragged axis in order; the other is left for the Check to report.
TEST_F(GeometryClicks, AGripDragOrdersOnlyTheAxisItMoves)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("reversed"), 120, 60, 80, 20)};
    showGeometry(p);
    canvas()->setSnapEnabled(false);
    canvas()->setSelection({SelectionKind::Shape, 1, -1});
    QPointF grip;
    for (const CanvasHandle &h : canvas()->handles()) {
        if (h.code == 5) // the middle of x-to's side
            grip = h.point;
    }
    ASSERT_EQ(grip, QPointF(80, 40));
    QWidget *surface = canvas()->viewport();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at(grip));
    const QPoint to = at({70, 40});
    QMouseEvent move(QEvent::MouseMove, QPointF(to), surface->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    const tpl::Shape &s = project().shapes[0];
    EXPECT_LT(s.x1, s.x2); // the dragged axis in order
    EXPECT_NEAR(s.x2, 120, 1e-9);
    EXPECT_EQ(s.y1, 60); // the other as typed
    EXPECT_EQ(s.y2, 20);
}

// Seeded walks of what a hand does between edits: picking objects, clicks
// into panel fields, Tab, plain clicks on grips and outlines. After every
// step the task and the history are as they were.
TEST_F(GeometryClicks, RandomClicksAndFocusChangesLeaveTheTaskAndTheHistory)
{
    showGeometry(degenerateTask());
    ModalWatch watch([](QDialog *d, int) {
        ADD_FAILURE() << "a dialog came up: " << d->windowTitle().toStdString();
        d->reject();
    });
    const QList<CanvasSelection> all = objects();
    for (const unsigned seed : {11u, 2024u, 90210u}) {
        std::mt19937 random(seed);
        const auto pick = [&random](qsizetype n) {
            return static_cast<qsizetype>(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
        };
        for (int step = 0; step < 120; ++step) {
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
            switch (pick(5)) {
            case 0: {
                const CanvasSelection s = all[pick(all.size())];
                canvas()->setSelection(s);
                what += "select " + std::to_string(s.id);
                break;
            }
            case 1:
            case 2: {
                const QList<QWidget *> fields = panelFields();
                if (fields.isEmpty())
                    continue;
                QWidget *field = fields[pick(fields.size())];
                what += "click into " + fieldName(field).toStdString();
                clickInto(field);
                break;
            }
            case 3:
                if (QWidget *focus = QApplication::focusWidget()) {
                    const bool back = pick(2) == 1;
                    what += back ? "Shift+Tab" : "Tab";
                    QTest::keyClick(focus, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
                }
                break;
            default: {
                const CanvasSelection s = canvas()->currentSelection();
                const QList<QPointF> points = clickPoints(s);
                if (points.isEmpty())
                    continue;
                const QPointF point = points[pick(points.size())];
                const bool wobble = pick(2) == 1;
                what += std::string(wobble ? "wobbling click" : "click") + " on " + std::to_string(s.id);
                clickCanvas(point, wobble);
                break;
            }
            }
            expectUnchanged(what);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Seeded walks over the plate and the shapes on it: picks in the Task
// objects list (a shape, or a second one by Ctrl+click), drags and clicks
// from points all over the domain and inside each shape, Undo and Redo by
// the keys. A press on a selected shape where another shape lies drags the
// selection, and as a click picks the shape the pointer is on; a press off
// the selection picks at once. After every step the whole task, the undo
// and redo counts, the selection and the panel are what the steps made
// them.
TEST_F(GeometryClicks, RandomDragsAndClicksOverCoveredShapesKeepTheTaskAndTheHistory)
{
    int selectionDrags = 0, smallerPicks = 0;
    for (const unsigned seed : {7u, 4242u, 31337u}) {
        showGeometry(plateTask());
        std::mt19937 random(seed);
        const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        // Every task the window went through, and where the history stands.
        QStringList tasks{projecttext::projectText(project())};
        int now = 0;
        // A grid node a press takes as it is: clear of the shapes' snap
        // points and lines, of the grips, inside the domain; half of them
        // within a shape that is not selected, which may lie on one that is.
        const auto pressPoint = [&]() -> std::optional<QPointF> {
            QList<const tpl::Shape *> others;
            for (const tpl::Shape &shape : project().shapes) {
                if (!canvas()->selectedIds().contains(shape.id))
                    others << &shape;
            }
            for (int attempt = 0; attempt < 200; ++attempt) {
                QRectF area(2, 2, 236, 76);
                if (pick(0, 1) == 1 && !others.isEmpty()) {
                    const tpl::Box b = others[pick(0, int(others.size()) - 1)]->box();
                    area = area.intersected(QRectF(QPointF(b.xFrom, b.yFrom), QPointF(b.xTo, b.yTo)));
                }
                if (area.width() < 1 || area.height() < 1)
                    continue;
                const QPointF p(pick(int(std::ceil(area.left())), int(std::floor(area.right()))),
                                pick(int(std::ceil(area.top())), int(std::floor(area.bottom()))));
                bool clear = canvas()->handleAt(at(p)) < 0;
                for (const QPointF d : {QPointF(0, 0), QPointF(0.5, 0.5), QPointF(-0.5, 0.5), QPointF(0.5, -0.5),
                                        QPointF(-0.5, -0.5)})
                    clear = clear && !canvas()->snap(p + d, true).snapped;
                if (clear)
                    return p;
            }
            return std::nullopt;
        };
        for (int step = 0; step < 120; ++step) {
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
            const QList<int> selected = canvas()->selectedIds();
            QList<int> expectedSelection = selected;
            bool checkSelection = false;
            switch (pick(0, 6)) {
            case 0: {
                // The plate, which the others lie on, as often as the rest.
                const int id = pick(0, 1) == 1 ? 1 : project().shapes[pick(0, int(project().shapes.size()) - 1)].id;
                what += "pick " + std::to_string(id) + " in the list";
                pickInList({id});
                expectedSelection = {id};
                checkSelection = true;
                break;
            }
            case 1: {
                if (selected.size() != 1)
                    continue;
                const int id = project().shapes[pick(0, int(project().shapes.size()) - 1)].id;
                if (id == selected[0])
                    continue;
                what += "Ctrl+click " + std::to_string(id) + " in the list";
                pickInList({selected[0], id});
                expectedSelection = {selected[0], id};
                checkSelection = true;
                break;
            }
            case 2:
            case 3:
            case 4: {
                const std::optional<QPointF> from = pressPoint();
                if (!from)
                    continue;
                const QPoint q = at(*from);
                const CanvasSelection hit = canvas()->pickAt(q);
                const bool shapeHit = hit.kind == SelectionKind::Shape || hit.kind == SelectionKind::Side;
                const bool onSelection = std::any_of(selected.cbegin(), selected.cend(), [&](int id) {
                    const tpl::Shape *s = canvas()->findShape(id);
                    return s && canvas()->hitTestShape(*s, q).kind != SelectionKind::None;
                });
                const bool covered = shapeHit && !selected.contains(hit.id) && onSelection;
                const bool inGroup = selected.size() >= 2 && selected.contains(hit.id);
                checkSelection = true;
                if (pick(0, 1) == 1) {
                    QPointF by(pick(-6, 6), pick(-6, 6));
                    if (std::abs(by.x()) + std::abs(by.y()) < 3)
                        by.setX(by.x() < 0 ? -4 : 4);
                    what += "drag from " + projecttext::point(*from).toStdString() + " by "
                            + projecttext::point(by).toStdString();
                    QList<int> moves;
                    if (covered || inGroup) {
                        moves = selected;
                        selectionDrags += covered;
                    } else if (shapeHit) {
                        moves = {hit.id};
                    }
                    expectedSelection = moves;
                    const tpl::Project before = project();
                    dragCanvas(*from, *from + by);
                    if (!moves.isEmpty()) {
                        tasks.erase(tasks.begin() + now + 1, tasks.end());
                        tasks << projecttext::projectText(moved(before, moves, by));
                        ++now;
                    }
                } else {
                    const bool wobble = pick(0, 1) == 1;
                    what += std::string(wobble ? "wobbling click" : "click") + " at "
                            + projecttext::point(*from).toStdString();
                    expectedSelection = !shapeHit ? QList<int>{} : inGroup ? selected : QList<int>{hit.id};
                    smallerPicks += covered;
                    clickCanvas(*from, wobble);
                }
                break;
            }
            case 5:
                if (now == 0)
                    continue;
                what += "Ctrl+Z";
                QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
                --now;
                break;
            default:
                if (now + 1 >= tasks.size())
                    continue;
                what += "Ctrl+Y";
                QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier);
                ++now;
                break;
            }
            QApplication::processEvents();
            EXPECT_EQ(projecttext::projectText(project()).toStdString(), tasks[now].toStdString()) << what;
            EXPECT_EQ(window->undoCount(), now) << what;
            EXPECT_EQ(window->redoCount(), tasks.size() - 1 - now) << what;
            if (checkSelection) {
                // A group lists its shapes in the list's order.
                QList<int> ids = canvas()->selectedIds();
                std::sort(ids.begin(), ids.end());
                std::sort(expectedSelection.begin(), expectedSelection.end());
                EXPECT_EQ(ids, expectedSelection) << what;
            }
            EXPECT_EQ(panelAgainstTask(), "") << what;
            if (::testing::Test::HasFailure())
                return;
        }
    }
    // The walks came upon both meanings of a press on a covered selection.
    EXPECT_GT(selectionDrags, 5);
    EXPECT_GT(smallerPicks, 5);
}

// The ring of the report on screen, zoomed in, in both languages: its
// radius stands beside it, not in the conductor.
using GeometryClickScreens = DesignerScreens;

TEST_F(GeometryClickScreens, RingAroundAConductorZoomedIn)
{
    tpl::Project p;
    p.shapes = {circleShape(1, QStringLiteral("Ring"), {120, 40}, 30, 20),
                rectShape(2, QStringLiteral("Conductor"), 110, 30, 130, 50)};
    for (const bool english : {false, true}) {
        LanguageGuard language(english);
        MainWindow window;
        window.setProject(p);
        window.resize(1280, 860);
        window.show();
        auto *sections = window.findChild<QTreeWidget *>();
        sections->setCurrentItem(sections->topLevelItem(MainWindow::Geometry));
        QApplication::processEvents();
        GeometryView *view = window.canvas();
        view->setTransform(QTransform::fromScale(8, -8));
        view->centerOn(QPointF(120, 40));
        view->setSelection({SelectionKind::Shape, 1, -1});
        QApplication::processEvents();
        const QList<CanvasLabel> labels = view->dimensionLabels(p.shapes[0]);
        ASSERT_EQ(labels.size(), 1);
        const QPainterPath conductor = view->viewportTransform().map(shapePath(p.shapes[1]));
        EXPECT_FALSE(conductor.intersects(labels[0].box));
        saveScreenshot(&window, english ? QStringLiteral("geometry_ring_label_en.png")
                                        : QStringLiteral("geometry_ring_label_ru.png"));
    }
}

// The plate picked in the Task objects list and dragged from the stub on
// it, in both languages: the plate has moved, the stub not, and the panel
// shows the plate where it now is.
TEST_F(GeometryClickScreens, PlateDraggedFromTheStubLyingOnIt)
{
    for (const bool english : {false, true}) {
        LanguageGuard language(english);
        MainWindow window;
        window.setProject(plateTask());
        window.resize(1280, 860);
        window.show();
        QApplication::setActiveWindow(&window);
        window.showSection(MainWindow::Geometry);
        QApplication::processEvents();
        QListWidget *list = window.taskObjects();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(0)).center());
        GeometryView *view = window.canvas();
        ASSERT_EQ(view->selectedIds(), QList<int>{1});
        dragPointer(view->viewport(), view->viewportTransform().map(QPointF(55, 30)).toPoint(),
                    view->viewportTransform().map(QPointF(65, 34)).toPoint());
        QApplication::processEvents();
        const tpl::Shape &plate = window.currentProject().shapes[0];
        EXPECT_EQ(QRectF(QPointF(plate.x1, plate.y1), QPointF(plate.x2, plate.y2)), QRectF(30, 14, 200, 60));
        EXPECT_EQ(window.currentProject().shapes[1].x1, 40);
        EXPECT_EQ(fieldByLabel<QDoubleSpinBox>(window.geometryPanel(), english ? QStringLiteral("X from:")
                                                                                : QString::fromUtf8("X от:"))
                      ->value(),
                  30);
        saveScreenshot(&window, english ? QStringLiteral("geometry_plate_dragged_en.png")
                                        : QStringLiteral("geometry_plate_dragged_ru.png"));
    }
}

} // namespace
