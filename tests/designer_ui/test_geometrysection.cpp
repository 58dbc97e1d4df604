/*
 * Drives the Geometry section of the wizard as a user would and checks that the canvas, its tool
 * buttons, the object list, the property panel and the undo commands agree with the task. A
 * typical test builds a tpl::Project, passes it to showGeometry, acts on one widget, then compares
 * project(), the list and the undo count. Modal dialogs hold up the call that opens them, so the
 * handler that closes them has to be in place before that call. Several tests run a table of cases
 * in one window and rely on setProject to give every case a fresh task and an empty undo history.
 */
#include "appsettings.h"
#include "calculationpage.h"
#include "canvasfixtures.h"
#include "cp1251.h"
#include "designerstylesheet.h"
#include "formtesting.h"
#include "geometryview.h"
#include "guitestenvironment.h"
#include "hintline.h"
#include "import3ddialog.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "projectexport.h"
#include "projecttext.h"
#include "propertypanel.h"
#include "modelbytes.h"
#include "registry.h"
#include "taskreader.h"
#include "wizardfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The last argument leaves the shape open, where the polygons in these tests pass true. The name
// comes from the id, so polyline(3, ...) is called "line3".
tpl::Shape polyline(int id, const QList<QPointF> &points)
{
    return polyShape(id, QStringLiteral("line%1").arg(id), points, false);
}

// The id is what onEditRequested looks up, so a test can give a port the same number as a shape on
// purpose.
tpl::Port combPortNumbered(int id)
{
    tpl::Port p = combPort(20, 60);
    p.id = id;
    return p;
}

// Adds to the wizard fixture the steps these tests share. The window belongs to the base fixture,
// and one test replaces it to get a window in another language.
class GeometrySection : public WizardTest
{
protected:
    // The wizard shown on its Geometry section, active, with the task.
    void showGeometry(const tpl::Project &p)
    {
        // Table tests call this again for the next case and then expect an undo count of 0 or 1,
        // so loading a project must also clear the history.
        window->setProject(p);
        window->resize(1280, 860);
        window->show();
        // Keyboard focus needs an active window; the tests of tool keys and of Delete depend on
        // it.
        QApplication::setActiveWindow(window.get());
        auto *sections = window->findChild<QTreeWidget *>();
        // The enum value serves as the row of the section in the tree, so the two orders have to
        // match. The tree is found by type alone, which holds while the section tree is the first
        // one found.
        sections->setCurrentItem(sections->topLevelItem(MainWindow::Geometry));
        // Lets the pending show, layout and focus events run, so that visibility and sizes can be
        // checked straight after the return.
        QApplication::processEvents();
    }
    GeometryView *canvas() const { return window->canvas(); }
    // A binary STL box of 10 x 20 x 30 mm in `dir`; empty when not written.
    static QString boxModel(const QTemporaryDir &dir)
    {
        const QString path = dir.filePath(QStringLiteral("box.stl"));
        // The box starts at the origin and reaches 30 mm in Z, so its middle plane is Z = 15, the
        // value the slice line test expects. A helper that returns a value can't use ASSERT, so a
        // failed write becomes an empty path for the caller to check.
        return writeModelFile(path, binaryStl(boxFacets(0, 0, 0, 10, 20, 30))) ? path : QString();
    }
    QPushButton *mergeButton() const { return window->findChild<QPushButton *>(QStringLiteral("mergeShapes")); }
    // Titles of the modal boxes that came up while `action` ran; each is closed.
    QStringList boxesDuring(const std::function<void()> &action)
    {
        QStringList titles;
        // Has to exist before the action runs: a modal box does not give control back until it is
        // closed, and the reject here is what lets the action finish.
        ModalWatch watch([&titles](QDialog *d, int) {
            titles << d->windowTitle();
            d->reject();
        });
        action();
        // Runs while the watch is still alive, so a box that opens only from a queued event is
        // counted and closed too.
        QApplication::processEvents();
        return titles;
    }
};

// The hint line keeps three lines' height whatever it is told; a text too
// long for them ends in an ellipsis and the tooltip holds it whole.
TEST(HintLineText, KeepsItsHeightAndCutsWhatDoesNotFit)
{
    HintLine line(3);
    line.resize(300, line.sizeHint().height());
    line.show();
    // Taken once, before any text is set, and used as the yardstick for all the cases below.
    const int height = line.sizeHint().height();
    EXPECT_EQ(height, line.fontMetrics().lineSpacing() * 3);
    const QString word = QStringLiteral("word ");
    // Here lines is the number of lines shown and cut tells whether text was left out. With
    // "a\nb\nc\nd" the remainder after the second break shares the third line, giving three lines
    // and no cut; once that remainder is too wide for the line, cut becomes true.
    const struct
    {
        const char *what;
        QString text;
        int lines;
        bool cut;
    } cases[] = {
        {"empty", QString(), 0, false},
        {"one line", QStringLiteral("Press and drag a rectangle."), 1, false},
        {"broken by hand", QStringLiteral("first\nsecond"), 2, false},
        {"wrapped into two", word.repeated(12), 2, false},
        {"far too long", word.repeated(200), 3, true},
        {"one long word", QString(400, QLatin1Char('x')), 3, true},
        {"more breaks than lines, the rest fits the last", QStringLiteral("a\nb\nc\nd"), 3, false},
        {"more breaks than lines, the rest does not fit", QStringLiteral("a\nb\nc\n") + word.repeated(80), 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        line.setText(c.text);
        EXPECT_EQ(line.sizeHint().height(), height);
        EXPECT_EQ(line.minimumSizeHint().height(), height);
        // An empty text gives no lines at all, although the height stays at three.
        const QStringList shown = line.shownLines();
        EXPECT_EQ(shown.size(), c.lines) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(line.isCut(), c.cut);
        // Measured in pixels against the room inside the margins. The word of 400 letters has no
        // place to break, so it fits only if the cut can fall inside a word.
        for (const QString &l : shown)
            EXPECT_LE(line.fontMetrics().horizontalAdvance(l), line.contentsRect().width()) << l.toStdString();
        // Shortening concerns only what is shown; text() has to return the full string, line
        // breaks included.
        EXPECT_EQ(line.text(), c.text);
    }
}

TEST_F(GeometrySection, ToolButtonsAndCanvasToolStayInStep)
{
    // The rows stand in the order of canvasTools(), since the loop pairs them by index. The key is
    // the letter the tooltip shows, as in "  (V)" for Select.
    const struct
    {
        const char *text;
        GeometryView::Tool tool;
        const char *key;
    } palette[] = {{"Select", GeometryView::Select, "V"},   {"Line", GeometryView::Line, "L"},
                   {"Rectangle", GeometryView::Rectangle, "R"}, {"Polygon", GeometryView::Polygon, "C"},
                   {"Circle", GeometryView::Circle, "O"},   {"Sector", GeometryView::Sector, "A"},
                   {"Arc", GeometryView::Arc, "G"},         {"Port", GeometryView::Port, "P"}};
    showGeometry(tpl::Project());
    const QList<QToolButton *> &buttons = window->canvasTools();
    ASSERT_EQ(buttons.size(), 8);
    // An empty task opens with the Select tool, before anything is clicked.
    EXPECT_TRUE(buttons.first()->isChecked());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(palette[i].text);
        QToolButton *button = buttons[i];
        EXPECT_EQ(button->text(), QString::fromLatin1(palette[i].text));
        EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral("  (%1)").arg(QLatin1String(palette[i].key))));
        EXPECT_FALSE(button->icon().isNull());
        button->click();
        EXPECT_EQ(canvas()->currentTool(), palette[i].tool);
        // The check is exclusive: after a click on button i the comparison is true for that button
        // and false for the other seven.
        for (QToolButton *other : buttons)
            EXPECT_EQ(other->isChecked(), other == button);
    }
    // The canvas changing its own tool (Esc, a finished shape) moves the check.
    canvas()->setTool(GeometryView::Circle);
    // Index 4 is Circle. Index 7 is Port, which the loop clicked last, so its check has to go when
    // the canvas changes the tool itself.
    EXPECT_TRUE(buttons[4]->isChecked());
    EXPECT_FALSE(buttons[7]->isChecked());
}

TEST_F(GeometrySection, ToolKeysActOnlyWhileTheCanvasHasFocus)
{
    // Select stands last so that the loop leaves the canvas on it; the check after the loop needs
    // a tool that R would visibly change.
    const struct
    {
        Qt::Key key;
        GeometryView::Tool tool;
    } keys[] = {{Qt::Key_L, GeometryView::Line},     {Qt::Key_R, GeometryView::Rectangle},
                {Qt::Key_C, GeometryView::Polygon},  {Qt::Key_O, GeometryView::Circle},
                {Qt::Key_A, GeometryView::Sector},   {Qt::Key_G, GeometryView::Arc},
                {Qt::Key_P, GeometryView::Port},     {Qt::Key_V, GeometryView::Select}};
    showGeometry(tpl::Project());
    // Opening the section has to put the focus on the canvas without a click, otherwise the keys
    // below would go elsewhere.
    ASSERT_TRUE(canvas()->hasFocus());
    for (const auto &k : keys) {
        QTest::keyClick(canvas(), k.key);
        EXPECT_EQ(canvas()->currentTool(), k.tool) << QTest::toString(k.key);
        // Button 0 is Select, so it is checked only for the V row; this shows that a key reaches
        // the buttons as well as the canvas.
        EXPECT_EQ(window->canvasTools()[0]->isChecked(), k.tool == GeometryView::Select);
    }
    window->taskObjects()->setFocus();
    // The same R that chose Rectangle on the canvas must leave the tool alone when typed into the
    // list.
    QTest::keyClick(window->taskObjects(), Qt::Key_R);
    EXPECT_EQ(canvas()->currentTool(), GeometryView::Select);
}

TEST_F(GeometrySection, DeleteInTheListRemovesTheSelectionOnlyWhileTheListHasFocus)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("a"), 0, 0, 10, 10), rectShape(2, QStringLiteral("b"), 20, 0, 30, 10)};
    showGeometry(p);
    // The selection is made on the canvas, while the key is later pressed in the list, so the test
    // also needs the two selections to be shared.
    canvas()->selectIds({2});
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("shapeName"));
    ASSERT_TRUE(name && name->isVisible());
    name->setFocus();
    // In a text field Delete belongs to the text being edited. Shape 2 is selected at this moment
    // and would be lost if the command listened to the whole window.
    QTest::keyClick(name, Qt::Key_Delete);
    ASSERT_EQ(project().shapes.size(), 2);
    window->taskObjects()->setFocus();
    QTest::keyClick(window->taskObjects(), Qt::Key_Delete);
    ASSERT_EQ(project().shapes.size(), 1);
    EXPECT_EQ(project().shapes.first().id, 1);
    EXPECT_EQ(window->taskObjects()->count(), 1);
    // Only the removal is a step; the key press in the name field and the move of the focus add
    // none.
    EXPECT_EQ(window->undoCount(), 1);
}

TEST_F(GeometrySection, MergeButtonFollowsWhatIsSelected)
{
    const QString restriction = QStringLiteral("Only lines, arcs and polygons can be merged. A rectangle and a "
                                               "circle are written differently in the language.");
    tpl::Project p;
    p.shapes = {polyShape(1, QStringLiteral("poly"), {{0, 0}, {10, 0}, {10, 10}}, true),
                rectShape(2, QStringLiteral("rect"), 20, 0, 30, 10),
                polyline(3, {{0, 20}, {10, 20}}),
                polyline(4, {{10, 20}, {10, 30}}),
                circleShape(5, QStringLiteral("disc"), {40, 40}, 5)};
    showGeometry(p);
    // A disabled button can have two reasons, and restricted tells them apart. One shape or none
    // is too few to merge, while {3, 4, 5} has enough shapes but includes a circle, which blocks
    // the whole selection.
    const struct
    {
        QList<int> ids;
        bool enabled;
        bool restricted;
    } cases[] = {{{1}, false, false},     {{1, 2}, false, true},  {{3, 4}, true, false},
                 {{1, 3, 4}, true, false}, {{3, 4, 5}, false, true}, {{}, false, false}};
    for (const auto &c : cases) {
        QStringList ids;
        for (int id : c.ids)
            ids << QString::number(id);
        SCOPED_TRACE(ids.join(QLatin1Char(',')).toStdString());
        canvas()->selectIds(c.ids);
        EXPECT_EQ(mergeButton()->isEnabled(), c.enabled);
        // Compares equality with the expected flag, so the restriction text must also be absent
        // when the selection is merely too small or can be merged.
        EXPECT_EQ(mergeButton()->toolTip() == restriction, c.restricted);
    }
    // The list's own selection reaches the button the same way.
    window->taskObjects()->clearSelection();
    // List rows follow the order of the project's shapes, so rows 2 and 3 are the shapes with ids
    // 3 and 4.
    window->taskObjects()->item(2)->setSelected(true);
    window->taskObjects()->item(3)->setSelected(true);
    EXPECT_EQ(canvas()->selectedIds(), (QList<int>{3, 4}));
    EXPECT_TRUE(mergeButton()->isEnabled());
}

TEST_F(GeometrySection, MergeReportsUnderTheCanvasAndBoxesOnlyAGapOrAFailure)
{
    // A merge with a gap still succeeds: the lines end at (10, 0) and start at (30, 0), 20 mm
    // apart, and the result is one shape and one undo step, but a box tells the user. The line and
    // the rectangle stay two shapes with no step.
    const struct
    {
        const char *name;
        QList<tpl::Shape> shapes;
        QStringList boxes;
        int shapesAfter;
        int undoAfter;
    } cases[] = {
        {"touching lines", {polyline(1, {{0, 0}, {10, 0}}), polyline(2, {{10, 0}, {10, 10}})}, {}, 1, 1},
        {"lines with a gap", {polyline(1, {{0, 0}, {10, 0}}), polyline(2, {{30, 0}, {30, 10}})},
         {QStringLiteral("Shapes merged")}, 1, 1},
        {"line and rectangle", {polyline(1, {{0, 0}, {10, 0}}), rectShape(2, QStringLiteral("r"), 20, 0, 30, 10)},
         {QStringLiteral("Could not merge")}, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tpl::Project p;
        p.shapes = c.shapes;
        showGeometry(p);
        canvas()->selectIds({1, 2});
        // A marker text: if it is still there afterwards, the merge did not touch the hint line.
        window->canvasHint()->setText(QStringLiteral("before"));
        // mergeSelection is called directly and not through the button, which is disabled for a
        // line with a rectangle, so the failure box can be reached.
        const QStringList boxes = boxesDuring([this] { window->mergeSelection(); });
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(project().shapes.size(), c.shapesAfter);
        EXPECT_EQ(window->undoCount(), c.undoAfter);
        EXPECT_EQ(window->taskObjects()->count(), c.shapesAfter);
        // The undo count doubles as the sign of success, since a refused merge records nothing.
        if (c.undoAfter)
            EXPECT_TRUE(window->canvasHint()->text().startsWith(QStringLiteral("Joined into one shape")));
        else
            EXPECT_EQ(window->canvasHint()->text(), QStringLiteral("before"));
    }
}

TEST_F(GeometrySection, AcceptedPortDialogSetsTheTaskFrequencyOnlyWhenItDiffers)
{
    // Taken from combPort() with its default arguments, so the test relies on the signal being the
    // same for the port built with (20, 60).
    const double centre = combPort().signal.centreFrequency();
    ASSERT_GT(centre, 0);
    const QString setHint = QStringLiteral("The task frequency is set to %1 GHz — the kernel matches this port at it.")
                                .arg(centre, 0, 'f', 4);
    // The frequency is replaced only if the task has exactly one and it differs from the centre.
    // The list of three is kept although it may not hold the centre, and a difference of 1e-10
    // counts as equal.
    const struct
    {
        const char *name;
        QList<double> frequencies;
        bool accept;
        QList<double> after;
        bool noted;
        int undo; // an accepted dialog that changed nothing is no step
    } cases[] = {
        {"one other frequency", {4.0}, true, {centre}, true, 1},
        {"three frequencies", {3.0, 4.0, 5.0}, true, {3.0, 4.0, 5.0}, false, 0},
        {"already the centre", {centre + 1e-10}, true, {centre + 1e-10}, false, 0},
        {"cancelled", {4.0}, false, {4.0}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tpl::Project p;
        p.frequencies = c.frequencies;
        p.ports = {combPortNumbered(7)};
        showGeometry(p);
        window->canvasHint()->setText(QStringLiteral("before"));
        QString dialogClass;
        // Registered before onEditRequested, which returns only after this handler has closed the
        // dialog.
        whenModalShown([&](QDialog *d) {
            dialogClass = QString::fromLatin1(d->metaObject()->className());
            if (c.accept)
                d->accept();
            else
                d->reject();
        });
        window->onEditRequested(7);
        EXPECT_EQ(dialogClass, QStringLiteral("PortDialog"));
        // An exact comparison, so in the 1e-10 case the frequency has to stay as it was and not be
        // rewritten with the centre.
        EXPECT_EQ(project().frequencies, c.after);
        EXPECT_EQ(window->canvasHint()->text() == setHint, c.noted);
        EXPECT_EQ(window->undoCount(), c.undo);
        if (c.noted) {
            EXPECT_TRUE(window->calculationPage()->singleFreqRadio->isChecked());
            // The tolerance leaves room for the spin box, which rounds to its number of decimals,
            // while the project keeps the full value.
            EXPECT_NEAR(window->calculationPage()->freqSpin->value(), centre, 1e-3);
            // The form now agrees with the task: another form edit keeps it.
            window->calculationPage()->timeSpin->setValue(window->calculationPage()->timeSpin->value() + 1);
            // Changing the time sends the form's values to the task again. If the form still held
            // 4 GHz, that would overwrite the frequency just set.
            EXPECT_EQ(project().frequencies, c.after);
        }
    }
}

TEST_F(GeometrySection, ShapesAreSearchedBeforePortsAndUnknownIdsOpenNothing)
{
    // Id 3 belongs to both a shape and a port, so the class of the dialog that opens shows which
    // list is searched first.
    tpl::Project p;
    p.shapes = {rectShape(3, QStringLiteral("wall"), 0, 0, 10, 10)};
    p.ports = {combPortNumbered(3), combPortNumbered(4)};
    showGeometry(p);
    QStringList classes;
    // The watch outlives all three calls and collects class names, so a dialog opened for 99 or -1
    // would show up as an extra entry.
    ModalWatch watch([&classes](QDialog *d, int) {
        classes << QString::fromLatin1(d->metaObject()->className());
        d->accept();
    });
    window->onEditRequested(3);
    window->onEditRequested(99);
    window->onEditRequested(-1);
    QApplication::processEvents();
    EXPECT_EQ(classes, QStringList{QStringLiteral("ShapeDialog")});
    EXPECT_EQ(window->undoCount(), 0) << "accepted as it was: nothing to undo";
    EXPECT_EQ(project().shapes.first().name, QStringLiteral("wall"));
}

TEST_F(GeometrySection, InsertedSectionIsOneUndoStepWithItsDomainAndComment)
{
    tpl::Project p;
    p.description = QStringLiteral("filter");
    p.shapes = {rectShape(1, QStringLiteral("wall"), 0, 0, 10, 10)};
    showGeometry(p);
    const QString comment = QStringLiteral("section of horn.stl, XY plane at 0 mm");

    // An empty section must be a complete no-op: the comment and the domain passed with it are
    // dropped as well.
    window->insertSection({}, comment, MainWindow::SectionDomain{-5, 5, -5, 5});
    EXPECT_EQ(window->undoCount(), 0);
    EXPECT_EQ(project().description, QStringLiteral("filter"));
    EXPECT_EQ(project().xMin, p.xMin);

    const QList<tpl::Shape> cut = {polyShape(5, QStringLiteral("cut1"), {{0, 0}, {5, 0}, {5, 5}}, true),
                                   polyShape(6, QStringLiteral("cut2"), {{6, 0}, {9, 0}, {9, 5}}, true)};
    // The domain is given as xMin, xMax, yMin, yMax, which the comparison with {-20, 40, -10, 30}
    // below confirms.
    window->insertSection(cut, comment, MainWindow::SectionDomain{-20, 40, -10, 30});
    EXPECT_EQ(window->undoCount(), 1);
    ASSERT_EQ(project().shapes.size(), 3);
    // The ids passed in are free in this task and are kept as they are.
    EXPECT_EQ(project().shapes[2].id, 6);
    // The comment is added after what is there, joined by a full stop and a space: "filter"
    // becomes "filter. section of horn.stl, ...".
    EXPECT_EQ(project().description, QStringLiteral("filter. ") + comment);
    EXPECT_EQ((QList<double>{project().xMin, project().xMax, project().yMin, project().yMax}),
              (QList<double>{-20, 40, -10, 30}));
    EXPECT_DOUBLE_EQ(window->calculationPage()->xMinSpin->value(), -20);
    // The new shapes replace the selection on the canvas and in the list, so they can be moved or
    // edited at once.
    EXPECT_EQ(canvas()->selectedIds(), (QList<int>{5, 6}));
    EXPECT_EQ(window->taskObjects()->selectedItems().size(), 2);

    // A second cut with the same comment and no new domain.
    window->insertSection({polyShape(7, QStringLiteral("cut3"), {{0, 0}, {1, 0}, {1, 1}}, true)}, comment);
    // A comment the description already holds is not added twice, and without a domain argument
    // the limits from the first cut stay.
    EXPECT_EQ(project().description, QStringLiteral("filter. ") + comment);
    EXPECT_EQ(project().xMax, 40);
    EXPECT_EQ(window->undoCount(), 2);
    // The first undo takes back cut3 alone. The second takes back cut1 and cut2 together with the
    // comment and the domain, as these were one step.
    window->undoCommand()->trigger();
    window->undoCommand()->trigger();
    EXPECT_EQ(project().shapes.size(), 1);
    EXPECT_EQ(project().description, QStringLiteral("filter"));
    EXPECT_EQ(project().xMax, p.xMax);
}

TEST_F(GeometrySection, UnreadableModelIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.stl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside the first facet, before any vertex, so there is no geometry to
    // read.
    file.write("solid nothing\nfacet normal 0 0 1\n");
    file.close();
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("wall"), 0, 0, 10, 10)};
    showGeometry(p);
    QStringList boxes;
    QString text;
    {
        ModalWatch watch([&](QDialog *d, int) {
            boxes << d->windowTitle();
            // This is the object name QMessageBox gives its text label; the title alone would not
            // show whether the reason is told.
            if (auto *label = d->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                text = label->text();
            d->reject();
        });
        window->onImport3D(path);
    }
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Model not read")});
    EXPECT_FALSE(text.isEmpty());
    // The failure comes before anything is inserted, so neither the shapes nor the undo history
    // may change.
    EXPECT_EQ(project().shapes.size(), 1);
    EXPECT_EQ(window->undoCount(), 0);
}

// The import dialog shown and painted: with OpenGL under the
// designer_ui_xvfb entry, painted without it under the offscreen platform,
// where a window holding an OpenGL widget crashed on its first flush.
using GeometryOnScreen = GeometrySection;

// Takes the whole path from the model file through the dialog to the task, for both ways of
// closing the dialog.
TEST_F(GeometryOnScreen, AcceptedModelSectionLandsInTheTaskAsOneUndoStep)
{
    QTemporaryDir dir;
    const QString path = boxModel(dir);
    ASSERT_FALSE(path.isEmpty());
    tpl::Project p;
    p.description = QStringLiteral("horn");
    p.shapes = {rectShape(1, QStringLiteral("wall"), 0, 0, 5, 5)};
    showGeometry(p);
    // The order matters, as both cases work on the same task without loading it again: the
    // cancelled import must leave one shape and no step, which is where the applied one starts.
    const struct
    {
        const char *name;
        bool apply;
        int shapesAfter;
        int undoAfter;
    } cases[] = {{"cancelled", false, 1, 0}, {"applied", true, 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString comment;
        ModalWatch watch([&](QDialog *d, int) {
            auto *dialog = qobject_cast<Import3DDialog *>(d);
            // A box of another kind, such as a read error, is reported and closed; left open, it
            // would hold up the test.
            if (!dialog) {
                ADD_FAILURE() << "unexpected " << d->windowTitle().toStdString();
                d->reject();
                return;
            }
            // Waits until the window is really on screen, since the point here is that the dialog
            // paints without trouble.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            d->findChild<QPushButton *>(QStringLiteral("planeXY"))->click();
            // repaint() draws at once instead of queuing, so the painting happens before the
            // dialog is closed.
            d->repaint();
            // Read while the dialog is open, to be compared later with what was added to the
            // description.
            comment = dialog->geometryComment();
            if (c.apply)
                d->findChild<QPushButton *>(QStringLiteral("import3dApply"))->click();
            else
                d->reject();
        });
        window->onImport3D(path);
        ASSERT_EQ(watch.count(), 1);
        EXPECT_EQ(project().shapes.size(), c.shapesAfter);
        EXPECT_EQ(window->undoCount(), c.undoAfter);
        if (!c.apply) {
            EXPECT_EQ(project().description, QStringLiteral("horn"));
            continue;
        }
        EXPECT_FALSE(comment.isEmpty());
        EXPECT_EQ(project().description, QStringLiteral("horn. ") + comment);
        // The new shape must not take id 1, which the wall already has; a shared id would make
        // selecting and editing by id ambiguous.
        EXPECT_NE(project().shapes[1].id, 1);
        EXPECT_EQ(canvas()->selectedIds(), QList<int>{project().shapes[1].id});
        EXPECT_EQ(window->taskObjects()->count(), 2);
        // One undo takes back the shape and the comment together.
        window->undo();
        EXPECT_EQ(project().shapes.size(), 1);
        EXPECT_EQ(project().description, QStringLiteral("horn"));
    }
}

// A section imported with the interface in one language and the task
// written in either: the task's comment line is in the task's language,
// and so it is again when that task is read and written in the other.
TEST_F(GeometryOnScreen, ModelSectionLineIsWrittenInTheLanguageOfTheTask)
{
    QTemporaryDir dir;
    const QString model = boxModel(dir);
    ASSERT_FALSE(model.isEmpty());
    tpl::Project p;
    p.name = QStringLiteral("sliced");
    showGeometry(p);
    // Z = 15 mm is half of the box's 30 mm height, the position the dialog offers once XY is
    // chosen, as the test sets none itself.
    const QString russian = QStringLiteral("! Геометрия: срез модели box.stl плоскостью XY при Z = 15 мм");
    const QString english = QStringLiteral("! Geometry: slice of model box.stl by plane XY at Z = 15 mm");
    // Exports a task in the given language to a folder of its own and returns the file's lines.
    // The file is named after the project, "sliced", and its bytes are in code page 1251 with CRLF
    // line ends, so they are decoded before the split. A lambda that returns a value can't use
    // ASSERT, hence EXPECT.
    const auto writtenLines = [&dir](const tpl::Project &task, bool inEnglish, const QString &folder) {
        LanguageGuard language(inEnglish);
        const QString path = dir.filePath(folder);
        EXPECT_TRUE(QDir().mkpath(path));
        const tpl::ExportResult written = tpl::exportProject(path, task, {});
        EXPECT_TRUE(written.ok) << written.error.toStdString();
        QFile file(path + QStringLiteral("/sliced.tpl"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return fromCp1251(file.readAll()).split(QStringLiteral("\r\n"));
    };
    for (const bool importedInEnglish : {true, false}) {
        SCOPED_TRACE(importedInEnglish ? "imported in English" : "imported in Russian");
        {
            // The guard sits in its own block, so the import language no longer applies when the
            // task is written below.
            LanguageGuard language(importedInEnglish);
            ModalWatch watch([](QDialog *d, int) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
                d->findChild<QPushButton *>(QStringLiteral("planeXY"))->click();
                d->findChild<QPushButton *>(QStringLiteral("import3dApply"))->click();
            });
            window->onImport3D(model);
            ASSERT_EQ(watch.count(), 1);
        }
        ASSERT_EQ(project().shapes.size(), 1);
        for (const bool writtenInEnglish : {false, true}) {
            SCOPED_TRACE(writtenInEnglish ? "written in English" : "written in Russian");
            // A bool is formatted as 1 or 0, so a task imported in English and written in Russian
            // goes to folder "10". The copy written after reading goes to "10r", which keeps the
            // eight exports apart.
            const QString folder = QStringLiteral("%1%2").arg(importedInEnglish).arg(writtenInEnglish);
            const QStringList lines = writtenLines(project(), writtenInEnglish, folder);
            EXPECT_TRUE(lines.contains(writtenInEnglish ? english : russian));
            // Looking for the other language as well makes sure the line was replaced, not written
            // twice.
            EXPECT_FALSE(lines.contains(writtenInEnglish ? russian : english));
            // The task read back and written in the other language.
            const tpl::ReadResult read = tpl::readTaskFile(dir.filePath(folder + QStringLiteral("/sliced.tpl")));
            // Here the line comes from a file, not from the dialog, so the reader has to recognise
            // it well enough for the export to translate it.
            const QStringList again = writtenLines(read.project, !writtenInEnglish, folder + QStringLiteral("r"));
            EXPECT_TRUE(again.contains(writtenInEnglish ? russian : english));
            EXPECT_FALSE(again.contains(writtenInEnglish ? english : russian));
        }
        // Returns to an empty task, so the second import also starts from nothing and yields
        // exactly one shape.
        window->undo();
        ASSERT_TRUE(project().shapes.isEmpty());
    }
}

TEST_F(GeometrySection, ToolBarUndoAndRedoFollowTheCanvasEdits)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("wall"), 0, 0, 10, 10)};
    showGeometry(p);
    QAction *undo = window->undoCommand();
    QAction *redo = window->redoCommand();
    ASSERT_TRUE(undo && redo);
    // Loading a task is not an edit, so there is nothing to undo yet.
    EXPECT_FALSE(undo->isEnabled());
    canvas()->selectIds({1});
    canvas()->duplicateSelected();
    EXPECT_EQ(project().shapes.size(), 2);
    EXPECT_EQ(window->taskObjects()->count(), 2);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Sent to the window as keys, so the shortcut is tested here, while the redo below goes
    // through the action itself.
    QTest::keySequence(window.get(), QKeySequence::Undo);
    EXPECT_EQ(project().shapes.size(), 1);
    EXPECT_EQ(window->taskObjects()->count(), 1);
    // The only step has been taken back, so undo switches off just as redo becomes available.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(project().shapes.size(), 2);
}

// Every undo and redo reloads the property panel, whose form shows other rows
// for each kind of shape. Going back and forth between kinds many times must
// leave the panel's rows right and the heap whole.
TEST_F(GeometrySection, UndoAndRedoBetweenShapeKindsKeepThePanelRows)
{
    tpl::Project p;
    p.kernel = 1;
    tpl::Shape plasma = rectShape(1, QStringLiteral("wall"), 0, 0, 10, 10);
    plasma.nOn = true;
    p.shapes = {plasma, circleShape(2, QStringLiteral("ring"), QPointF(40, 40), 6),
                polyline(3, {QPointF(60, 10), QPointF(70, 20), QPointF(80, 10)})};
    showGeometry(p);
    // Tells whether a labelled row is visible. A row that can't be found is reported as a failure
    // of its own, while the null check in the return keeps the test running.
    const auto row = [this](const char *label) {
        auto *field = fieldByLabel<QWidget>(window->geometryPanel(), QString::fromUtf8(label));
        EXPECT_NE(field, nullptr) << label;
        return field && field->isVisible();
    };
    // Names the one row that marks each kind of shape; the other two must be hidden while that
    // kind is selected.
    const struct
    {
        int id;
        bool rect;
        bool circle;
        bool vertices;
    } kinds[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}};
    // Thirty rounds of three kinds, with two undos and one redo each, make 270 reloads of the
    // panel.
    for (int round = 0; round < 30; ++round) {
        for (const auto &kind : kinds) {
            canvas()->selectIds({kind.id});
            canvas()->duplicateSelected();
            window->undoCommand()->trigger();
            window->redoCommand()->trigger();
            // The redo has brought the copy back, making 3 + 1 shapes, and the panel must show the
            // rows for the kind just copied.
            ASSERT_EQ(project().shapes.size(), 4);
            EXPECT_EQ(row("X from:"), kind.rect) << round << " " << kind.id;
            EXPECT_EQ(row("Center X:"), kind.circle) << round << " " << kind.id;
            EXPECT_EQ(row("Vertices:"), kind.vertices) << round << " " << kind.id;
            EXPECT_TRUE(row("Name:"));
            // Removes the copy again, so that the next kind starts from the same three shapes and
            // the count does not grow.
            window->undoCommand()->trigger();
            ASSERT_EQ(project().shapes.size(), 3);
        }
    }
}

// A drag changes the task from the first mouse move on, after the snapshot
// was taken at the press: undo must bring back the task as it was before
// the press, whole, and redo the task as it was after the release.
TEST_F(GeometrySection, UndoAfterADragRestoresTheTaskFromBeforeThePress)
{
    // Handle presses a grip of the selection, Inside presses a point in the body of the object,
    // and RoundOff clicks the panel's button, an edit without a drag.
    enum Start { Handle, Inside, RoundOff };
    // Code 300 is the rotation grip for shapes and ports alike. The inside points are chosen to
    // hit their object: (60, 30) is the centre of the 40 to 80 by 20 to 40 box, (200, 20) lies
    // under the wedge's slanted side, which is at y = 30 there, and (0, 40) is halfway between the
    // port's 20 and 60.
    const struct
    {
        const char *what;
        CanvasSelection select;
        Start start;
        int code;       // the grip pressed, or the point pressed inside
        QPointF inside; // mm, for Inside
    } drags[] = {
        {"move a rectangle", {SelectionKind::Shape, 1, -1}, Inside, -1, {60, 30}},
        {"rectangle corner", {SelectionKind::Shape, 1, -1}, Handle, 2, {}},
        {"rectangle side", {SelectionKind::Shape, 1, -1}, Handle, 5, {}},
        {"rectangle rotation grip", {SelectionKind::Shape, 1, -1}, Handle, 300, {}},
        {"ring outer radius", {SelectionKind::Shape, 2, -1}, Handle, 0, {}},
        {"ring inner radius", {SelectionKind::Shape, 2, -1}, Handle, 1, {}},
        {"sector start angle", {SelectionKind::Shape, 2, -1}, Handle, 2, {}},
        {"sector end angle", {SelectionKind::Shape, 2, -1}, Handle, 3, {}},
        {"sector rotation grip", {SelectionKind::Shape, 2, -1}, Handle, 300, {}},
        {"polygon vertex", {SelectionKind::Shape, 3, -1}, Handle, 101, {}},
        {"move a polygon", {SelectionKind::Shape, 3, -1}, Inside, -1, {200, 20}},
        {"polygon rotation grip", {SelectionKind::Shape, 3, -1}, Handle, 300, {}},
        {"port aperture end", {SelectionKind::Port, 4, -1}, Handle, 201, {}},
        {"port aperture start", {SelectionKind::Port, 4, -1}, Handle, 200, {}},
        {"move a port", {SelectionKind::Port, 4, -1}, Inside, -1, {0, 40}},
        {"port rotation grip", {SelectionKind::Port, 4, -1}, Handle, 300, {}},
        {"round off a rectangle", {SelectionKind::Shape, 1, -1}, RoundOff, -1, {}},
        {"round off a polygon corner", {SelectionKind::Vertex, 3, 1}, RoundOff, -1, {}},
    };
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("box"), 40, 20, 80, 40),
                circleShape(2, QStringLiteral("ring"), QPointF(130, 40), 20, 8, 0.3, 2.5),
                polyShape(3, QStringLiteral("wedge"), {QPointF(180, 10), QPointF(220, 10), QPointF(220, 50)}, true)};
    tpl::Port in = combPort(20, 60);
    in.id = 4;
    p.ports = {in};
    for (const auto &d : drags) {
        SCOPED_TRACE(d.what);
        showGeometry(p);
        // With snapping on, a short drag could be pulled back to where it began and change
        // nothing.
        canvas()->setSnapEnabled(false);
        canvas()->setSelection(d.select);
        QWidget *surface = canvas()->viewport();
        // Turns millimetres of the scene into viewport pixels with the current zoom, so it must be
        // used after the window has its size and its project.
        const auto at = [this](QPointF mm) { return canvas()->viewportTransform().map(mm).toPoint(); };
        // The whole project as text: comparing it finds any written field that undo fails to
        // restore, not only the one dragged.
        const QString before = projecttext::projectText(project());
        const int undoBefore = window->undoCount();
        if (d.start == RoundOff) {
            auto *roundOff = buttonByText<QPushButton>(window->geometryPanel(), QStringLiteral("Round off"));
            ASSERT_TRUE(roundOff && roundOff->isVisible());
            QTest::mouseClick(roundOff, Qt::LeftButton);
        } else {
            QPoint from = at(d.inside);
            if (d.start == Handle) {
                bool found = false;
                // The grips belong to the current selection, so the object has to be selected
                // before they are searched by code.
                for (const CanvasHandle &h : canvas()->handles()) {
                    if (h.code == d.code) {
                        from = at(h.point);
                        found = true;
                    }
                }
                ASSERT_TRUE(found) << d.code;
            }
            QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
            // Offsets from the pressed point, not from the previous move, so the pointer ends 31
            // pixels right and 23 down.
            for (const QPoint step : {QPoint(7, 5), QPoint(19, 11), QPoint(31, 23)}) {
                // In a move event the button field is empty and the held button goes into the set
                // of buttons; without it the canvas would see plain hovering, not a drag.
                QMouseEvent move(QEvent::MouseMove, QPointF(from + step), surface->mapToGlobal(QPointF(from + step)),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &move);
            }
            // Released where the last move ended, so the release adds no movement of its own.
            QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, from + QPoint(31, 23));
        }
        const QString after = projecttext::projectText(project());
        // Without a real change the two undo checks below would pass while proving nothing.
        ASSERT_NE(after, before);
        // Three moves and a release must count as a single step.
        ASSERT_EQ(window->undoCount(), undoBefore + 1);
        window->undoCommand()->trigger();
        EXPECT_EQ(projecttext::projectText(project()), before);
        window->redoCommand()->trigger();
        EXPECT_EQ(projecttext::projectText(project()), after);
    }
}

// The note under a port's rows must take the room its text needs, also when
// a shape was shown before and the panel's rows changed.
TEST_F(GeometrySection, ThePortsApertureNoteIsLaidOutWhateverWasSelectedBefore)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("box"), 40, 20, 80, 40),
                circleShape(2, QStringLiteral("ring"), QPointF(130, 40), 20)};
    tpl::Port in = combPort(20, 60);
    in.id = 4;
    p.ports = {in};
    // Lists what is selected before the port, in order, so the note is laid out after different
    // sets of rows have been on the panel.
    const struct
    {
        const char *what;
        QList<CanvasSelection> before;
    } orders[] = {
        {"the port first", {}},
        {"after a rectangle", {{SelectionKind::Shape, 1, -1}}},
        {"after a side", {{SelectionKind::Side, 1, 2}}},
        {"after a circle and a rectangle", {{SelectionKind::Shape, 2, -1}, {SelectionKind::Shape, 1, -1}}},
    };
    for (const auto &o : orders) {
        SCOPED_TRACE(o.what);
        showGeometry(p);
        for (const CanvasSelection &s : o.before) {
            canvas()->setSelection(s);
            // Lets the panel really lay out the earlier rows; otherwise the selections would
            // follow one another with no layout between them.
            QApplication::processEvents();
        }
        canvas()->setSelection({SelectionKind::Port, 4, -1});
        QApplication::processEvents();
        auto *note = window->geometryPanel()->findChild<QLabel *>(QStringLiteral("apertureNote"));
        ASSERT_NE(note, nullptr);
        // The 40 mm is the port's length, 60 - 20.
        EXPECT_TRUE(note->text().startsWith(QStringLiteral("Aperture 40 mm: single-mode band")));
        ASSERT_TRUE(note->isVisible());
        EXPECT_GT(note->height(), 0);
        // A label with wrapped text needs more height the narrower it is; heightForWidth gives the
        // need at the present width, and anything less would cut off the last lines.
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        // The label's position is converted to the panel's coordinates, as its own is relative to
        // its direct parent.
        EXPECT_TRUE(window->geometryPanel()->rect().contains(
            QRect(note->mapTo(window->geometryPanel(), QPoint(0, 0)), note->size())));
    }
}

TEST_F(GeometrySection, OnlyTheEpsScaleSwitchIsSaved)
{
    showGeometry(tpl::Project());
    // Finds a toolbar command by its English text. A missing one is recorded as a failure here,
    // and the caller's ASSERT then stops the test before the null is used.
    const auto action = [this](const char *text) {
        for (QAction *a : window->findChild<QToolBar *>()->actions()) {
            if (a->text() == QLatin1String(text))
                return a;
        }
        ADD_FAILURE() << text;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QAction *>(nullptr);
    };
    const AppSettings saved = loadAppSettings();
    QAction *grid = action("Grid");
    QAction *snap = action("Snap");
    QAction *scale = action("eps scale");
    ASSERT_TRUE(grid && snap && scale);
    // All three switches start from the stored settings, although only one of them is written
    // back.
    EXPECT_EQ(grid->isChecked(), saved.grid);
    EXPECT_EQ(snap->isChecked(), saved.snap);
    EXPECT_EQ(scale->isChecked(), saved.epsColorBar);
    grid->toggle();
    snap->toggle();
    scale->toggle();
    // Loaded afresh after the toggles, so the comparison is with what was stored and not with the
    // state of the buttons.
    const AppSettings after = loadAppSettings();
    EXPECT_EQ(after.grid, saved.grid);
    EXPECT_EQ(after.snap, saved.snap);
    EXPECT_EQ(after.epsColorBar, !saved.epsColorBar);
    // The settings held in the running program must change together with the stored ones.
    EXPECT_EQ(appSettings().epsColorBar, !saved.epsColorBar);
    // Switches back, which checks saving in the other direction and leaves the stored setting as
    // the test found it.
    scale->toggle();
    EXPECT_EQ(loadAppSettings().epsColorBar, saved.epsColorBar);
}

// With the designer's look at the default width, a command that does not fit
// on the canvas toolbar waits behind its overflow button, which must show a
// mark; the Russian texts are the longer ones.
TEST_F(GeometrySection, EveryToolBarCommandIsReachableAtTheDefaultWidth)
{
    // Applies to the whole application, so it is cleared again at the end of the test for the ones
    // that follow.
    qApp->setStyleSheet(designerStyleSheet());
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        LanguageGuard language(english);
        // A new window is built once the language is set, so that its texts are created in that
        // language; the guard lasts until the end of the round.
        window = std::make_unique<MainWindow>();
        tpl::Project p;
        p.shapes = {rectShape(1, QStringLiteral("wall"), 0, 0, 10, 10)};
        showGeometry(p);
        auto *bar = window->findChild<QToolBar *>();
        ASSERT_NE(bar, nullptr);
        const auto inWindow = [this](const QWidget *w) {
            return window->rect().contains(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()));
        };
        // Collects the commands whose button is missing or hidden, which is how the toolbar treats
        // those that do not fit.
        QList<QAction *> overflow;
        for (QAction *action : bar->actions()) {
            const QWidget *button = bar->widgetForAction(action);
            if (action->isSeparator())
                continue;
            if (button && button->isVisible())
                EXPECT_TRUE(inWindow(button)) << action->text().toStdString();
            else
                overflow << action;
        }
        // With everything on the bar there is no overflow button to check, so this language is
        // done.
        if (overflow.isEmpty())
            continue;
        // The object name Qt itself gives to a toolbar's extension button.
        auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_TRUE(more && more->isVisible());
        EXPECT_TRUE(inWindow(more));
        // Draws the button into an image and counts pixels with a lightness above 150 out of 255.
        // More than 6 of them are taken as a visible mark, which assumes a light mark on a darker
        // button.
        const QImage mark = more->grab().toImage();
        int light = 0;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x)
                light += mark.pixelColor(x, y).lightness() > 150 ? 1 : 0;
        }
        EXPECT_GT(light, 6) << "the overflow button shows nothing";
        ASSERT_NE(more->menu(), nullptr);
        for (QAction *action : overflow)
            EXPECT_TRUE(more->menu()->actions().contains(action)) << action->text().toStdString();
        // The last command, reached through the overflow menu, still acts.
        QAction *remove = bar->actions().last();
        // Commands drop off from the end of the bar, so if any overflow, the last one has to be
        // among them.
        ASSERT_TRUE(overflow.contains(remove));
        canvas()->selectIds({1});
        remove->trigger();
        EXPECT_TRUE(project().shapes.isEmpty());
    }
    qApp->setStyleSheet(QString());
}

// Pictures of the Geometry section with a sample open, in both languages,
// for a person to look at (UMX_SCREENSHOT_DIR).
using GeometryScreens = DesignerScreens;

TEST_F(GeometryScreens, SectionWithASample)
{
    for (const bool english : {false, true}) {
        LanguageGuard language(english);
        // A separate window for each language, created under the guard and destroyed at the end of
        // the round.
        MainWindow window;
        const tpl::samples::Sample *sample = tpl::samples::find(QStringLiteral("wg_filter"));
        ASSERT_NE(sample, nullptr);
        const tpl::samples::Build built = tpl::samples::build(*sample, tpl::samples::defaults(*sample));
        window.openSample(built.project, built.companions);
        window.resize(1280, 860);
        window.show();
        window.findChild<QTreeWidget *>()->setCurrentItem(
            window.findChild<QTreeWidget *>()->topLevelItem(MainWindow::Geometry));
        QList<int> ids;
        // mid() copes with a shorter list, so a sample with fewer than two shapes simply gives a
        // smaller selection.
        for (const tpl::Shape &shape : built.project.shapes.mid(0, 2))
            ids << shape.id;
        window.canvas()->selectIds(ids);
        // Sent by hand, as no real mouse is over the canvas, so the picture shows the window as it
        // reacts to a cursor position.
        emit window.canvas()->cursorMoved(QPointF(12.3, -0.5));
        QApplication::processEvents();
        saveScreenshot(&window, english ? QStringLiteral("wizard_geometry_en.png")
                                        : QStringLiteral("wizard_geometry_ru.png"));
        // The toolbar's overflow menu, where the commands that do not fit wait.
        auto *more = window.findChild<QToolBar *>()->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        // The second picture depends on the texts and the style: if all commands fit, there is no
        // menu to show and it is skipped.
        if (more && more->isVisible() && more->menu()) {
            // popup() returns at once, unlike exec(), so the picture can be taken while the menu
            // is open.
            more->menu()->popup(more->mapToGlobal(QPoint(0, more->height())));
            QApplication::processEvents();
            // The menu is a window of its own and would be missing from a picture of the main
            // window, so the screen is captured instead.
            saveScreenScreenshot(english ? QStringLiteral("wizard_geometry_more_en.png")
                                         : QStringLiteral("wizard_geometry_more_ru.png"));
            more->menu()->hide();
        }
    }
}

} // namespace
