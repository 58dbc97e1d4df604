// A click changes nothing by itself: not a click into a field of the
// property panel, not the focus passing on, not a plain click on a shape
// or one of its grips, whatever state the Check would call wrong (reversed,
// zero or negative extents). And a click picks the innermost shape under
// the pointer.
#include "canvasfixtures.h"
#include "canvasgeometry.h"
#include "designerscreens.h"
#include "formtesting.h"
#include "geometryview.h"
#include "guitestenvironment.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "projecttext.h"
#include "propertypanel.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace
