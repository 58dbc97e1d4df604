/*
 * Checks the task window's object list and the canvas cursor readout. Each test fills a
 * tpl::Project, hands it to window->setProject() and then reads the resulting widgets, so the row
 * text, order, stored id and colour are judged as the user would see them. The selection tests run
 * both ways: canvas to list through selectIds(), setSelection() and refresh(), and list to canvas
 * through the row items. Texts that depend on the language are produced under a LanguageGuard set
 * up beforehand.
 */
#include "canvasfixtures.h"
#include "geometryview.h"
#include "languageguard.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>

namespace {

// The shape comes in by value, so one box can serve several cases without their flags mixing. The
// flags follow the order in which the row prints them, N, B, σ, Y: false, true, false, true gives
// "B+Y".
tpl::Shape plasma(tpl::Shape s, bool n, bool b, bool sigma, bool y)
{
    s.nOn = n;
    s.bOn = b;
    s.sigmaOn = sigma;
    s.yOn = y;
    return s;
}

tpl::Port port(int id, const QString &name, bool active)
{
    tpl::Port p = combPort();
    p.id = id;
    p.name = name;
    p.active = active;
    return p;
}

using ObjectList = WizardTest;

TEST_F(ObjectList, RowsDescribeWhatEachObjectIsMadeOf)
{
    const tpl::Shape box = rectShape(1, QStringLiteral("box"), 0, 0, 10, 10);
    tpl::Shape dielectric = box;
    dielectric.material = 3;
    dielectric.eps = 4.5;
    // The formula is empty and the file name has spaces around it and no extension. The row must
    // still read "map.eps", so the name is trimmed and the suffix added for display.
    tpl::Shape fromFile = formulaShape(box, QString());
    fromFile.epsFromFile = true;
    fromFile.epsFile = QStringLiteral("  map ");
    tpl::Shape noSide = box;
    noSide.sides[2].present = false;
    tpl::Shape ownSide = box;
    ownSide.sides[0].ownMaterial = true;
    // Named "box" like the others, so the expected rows differ only after the dash.
    tpl::Shape absorber = circleShape(1, QStringLiteral("box"), {5, 5}, 3);
    absorber.material = 2;
    tpl::Shape dielectricNoSide = dielectric;
    dielectricNoSide.sides[1].present = false;

    const struct
    {
        const char *name;
        tpl::Shape shape;
        bool english;
        const char *row;
    } cases[] = {
        {"plasma of B and Y", plasma(box, false, true, false, true), true, "box — plasma: B+Y"},
        {"all four in their order", plasma(box, true, true, true, true), true, "box — plasma: N+B+σ+Y"},
        {"plasma in Russian", plasma(box, true, false, true, false), false, "box — плазма: N+σ"},
        {"dielectric", dielectric, true, "box — eps = 4.5"},
        {"formula", formulaShape(box, QStringLiteral("2+x")), true, "box — eps by formula"},
        {"eps file", fromFile, true, "box — eps from file map.eps"},
        {"metal with a side removed", noSide, true, "box — metal, sides differ"},
        {"metal with a side of its own", ownSide, false, "box — металл, стороны разные"},
        {"plain metal", box, true, "box — metal"},
        {"absorber circle", absorber, true, "box — absorber"},
        {"dielectric ignores its sides", dielectricNoSide, true, "box — eps = 4.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Must precede setProject(), which is where the row text for this case is produced.
        LanguageGuard language(c.english);
        tpl::Project p;
        p.shapes = {c.shape};
        window->setProject(p);
        // Fatal on purpose: item(0) of an empty list is null, and the next line dereferences it.
        ASSERT_EQ(window->taskObjects()->count(), 1);
        EXPECT_EQ(window->taskObjects()->item(0)->text(), QString::fromUtf8(c.row));
    }
}

TEST_F(ObjectList, ShapesComeFirstThenPortsInTheirColours)
{
    tpl::Project p;
    // Ids fall within both groups (9, 4 and 7, 2) and the ports are assigned before the shapes. A
    // list sorted by id, or one with ports on top, would therefore not give the expected 7, 2, 9,
    // 4.
    p.ports = {port(9, QStringLiteral("in"), true), port(4, QStringLiteral("out"), false)};
    p.shapes = {rectShape(7, QStringLiteral("wall"), 0, 0, 10, 10), rectShape(2, QStringLiteral("post"), 20, 0, 25, 5)};
    window->setProject(p);
    const struct
    {
        const char *text;
        int id;
        QColor colour; // invalid: the list's own
    } rows[] = {{"wall — metal", 7, QColor()},
                {"post — metal", 2, QColor()},
                {"in — active", 9, QColor(0x5c, 0xe0, 0x8a)},
                {"out — passive", 4, QColor(0xff, 0x6b, 0x6b)}};
    QListWidget *list = window->taskObjects();
    ASSERT_EQ(list->count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(list->item(i)->text(), QString::fromUtf8(rows[i].text));
        EXPECT_EQ(list->item(i)->data(Qt::UserRole).toInt(), rows[i].id);
        // A shape row must carry no brush at all, which leaves its colour to the list. Checking
        // the role's variant tells that apart from a brush that merely looks like the default.
        const QVariant brush = list->item(i)->data(Qt::ForegroundRole);
        if (rows[i].colour.isValid())
            EXPECT_EQ(brush.value<QBrush>().color(), rows[i].colour);
        else
            EXPECT_FALSE(brush.isValid());
    }
}

TEST_F(ObjectList, RebuildingKeepsTheCanvasSelectionWithoutListSignals)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("a"), 0, 0, 10, 10), rectShape(2, QStringLiteral("b"), 20, 0, 30, 10),
                rectShape(3, QStringLiteral("c"), 40, 0, 50, 10)};
    p.ports = {port(4, QStringLiteral("in"), true)};
    window->setProject(p);
    QListWidget *list = window->taskObjects();
    window->canvas()->selectIds({1, 3});
    // The spies start after selectIds(), so they count only what refresh() emits.
    QSignalSpy selectionSignals(list, &QListWidget::itemSelectionChanged);
    QSignalSpy currentSignals(list, &QListWidget::currentItemChanged);
    window->refresh();
    EXPECT_EQ(selectionSignals.count(), 0);
    EXPECT_EQ(currentSignals.count(), 0);
    const QList<bool> expected = {true, false, true, false};
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->isSelected(), expected[i]) << "row " << i;
    // Rows 0 and 2 are selected, and the last of them is the current one.
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(window->canvas()->selectedIds(), (QList<int>{1, 3}));

    // A port selected on the canvas is its row, made current.
    window->canvas()->setSelection({SelectionKind::Port, 4, -1});
    EXPECT_EQ(list->selectedItems().size(), 1);
    EXPECT_TRUE(list->item(3)->isSelected());
    EXPECT_EQ(list->currentRow(), 3);
}

TEST_F(ObjectList, SelectingRowsSelectsTheirShapesOnTheCanvas)
{
    tpl::Project p;
    p.shapes = {rectShape(1, QStringLiteral("a"), 0, 0, 10, 10), rectShape(2, QStringLiteral("b"), 20, 0, 30, 10)};
    window->setProject(p);
    QListWidget *list = window->taskObjects();
    list->item(1)->setSelected(true);
    EXPECT_EQ(window->canvas()->selectedIds(), QList<int>{2});
    // Row 1 was picked first, yet the ids come back as 1, 2: they follow the rows, not the order
    // of picking.
    list->item(0)->setSelected(true);
    EXPECT_EQ(window->canvas()->selectedIds(), (QList<int>{1, 2}));
    list->clearSelection();
    EXPECT_TRUE(window->canvas()->selectedIds().isEmpty());
}

TEST_F(ObjectList, CursorTextIsInMillimetresWithTwoDecimals)
{
    const struct
    {
        bool english;
        QPointF mm;
        const char *text;
    } cases[] = {{true, {12.3, -0.5}, "X 12.30   Y -0.50 mm"},
                 {false, {12.3, -0.5}, "X 12.30   Y -0.50 мм"},
                 {true, {-1000.004, 0.0}, "X -1000.00   Y 0.00 mm"}};
    tpl::Project p;
    p.canvasUnit = 1; // the ruler in cm changes nothing here
    window->setProject(p);
    for (const auto &c : cases) {
        LanguageGuard language(c.english);
        // Emitting the signal by hand feeds an exact position without mouse events or view
        // scaling. For example, -1000.004 has to round to "-1000.00".
        emit window->canvas()->cursorMoved(c.mm);
        EXPECT_EQ(window->canvasCursor()->text(), QString::fromUtf8(c.text));
    }
}

} // namespace
