// The wizard in the designer's real window at its default size, driven by
// keys and clicks: the Calculation page stays where the user is while its
// remarks come and go, a port picked in the task objects list is the one
// the canvas and the panel show, and Ctrl+Y redoes as Ctrl+Shift+Z does.
#include "calculationpage.h"
#include "designerwindowfixture.h"
#include "geometryview.h"
#include "propertypanel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

namespace {

class WizardInput : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPushButton *create = startButton("Create");
        ASSERT_NE(create, nullptr);
        QTest::mouseClick(create, Qt::LeftButton);
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        // Undo and redo are window shortcuts.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Clicks into a field, selects what it shows and types over it.
    static void typeInto(QDoubleSpinBox *spin, const QString &text)
    {
        QTest::mouseClick(spin->findChild<QLineEdit *>(), Qt::LeftButton);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
    }

    // A form whose word-wrapped rows change height takes a second layout
    // pass, posted by the first.
    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
    }

    bool panelSays(const QString &text) const
    {
        for (const QLabel *label : pages.wizard->geometryPanel()->findChildren<QLabel *>())
            if (label->isVisibleTo(pages.wizard->geometryPanel()) && label->text() == text)
                return true;
        return false;
    }
};

// A range typed From, Tab, To, Tab, Step on a page scrolled to its end: the
// remarks under the fields grow and shrink with every key, and a page that
// got shorter pulled the fields away from under the pointer, so the next
// entries went into fields the user did not mean.
TEST_F(WizardInput, CalculationPageKeepsItsPlaceWhileTheRemarksChange)
{
    CalculationPage *page = pages.wizard->calculationPage();
    QScrollBar *bar = page->verticalScrollBar();
    QTest::mouseClick(page->freqRangeRadio, Qt::LeftButton, {}, QPoint(8, page->freqRangeRadio->height() / 2));
    ASSERT_TRUE(page->freqRangeRadio->isChecked());
    QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0) << "the page fits the default window: nothing to keep";
    bar->setValue(bar->maximum());
    const auto placeOf = [page](QWidget *field) { return field->mapTo(page->viewport(), QPoint(0, 0)); };

    const struct
    {
        QDoubleSpinBox *field;
        const char *text;
        QDoubleSpinBox *next;
    } steps[] = {
        {page->freqStartSpin, "8.2", page->freqEndSpin},
        {page->freqEndSpin, "12.2", page->freqStepSpin},
        {page->freqStepSpin, "0.2", nullptr},
    };
    QTest::mouseClick(page->freqStartSpin->findChild<QLineEdit *>(), Qt::LeftButton);
    QTest::keyClick(page->freqStartSpin, Qt::Key_A, Qt::ControlModifier);
    QStringList remarks;
    for (const auto &s : steps) {
        ASSERT_TRUE(s.field->hasFocus());
        const int place = bar->value();
        const QPoint onScreen = placeOf(s.field);
        for (const QChar key : QString::fromLatin1(s.text)) {
            SCOPED_TRACE(std::string(s.text) + " at " + QString(key).toStdString());
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
            settle();
            remarks << page->freqInfoLabel->text();
            EXPECT_EQ(bar->value(), place);
            EXPECT_EQ(placeOf(s.field), onScreen);
        }
        if (!s.next)
            break;
        // Tab goes to the next field, selecting its text, where it stands.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_TRUE(s.next->hasFocus());
        EXPECT_EQ(bar->value(), place);
        EXPECT_EQ(placeOf(s.next).y() - placeOf(s.field).y(), s.next->y() - s.field->y());
    }
    // The remarks did change on the way: one frequency, then a range.
    remarks.removeDuplicates();
    EXPECT_GE(remarks.size(), 3);
    const QList<double> &f = pages.wizard->currentProject().frequencies;
    ASSERT_EQ(f.size(), 21);
    EXPECT_NEAR(f.first(), 8.2, 1e-9);
    EXPECT_NEAR(f.last(), 12.2, 1e-9);

    // A view of another size lays the page out afresh.
    const int held = page->widget()->minimumHeight();
    window.resize(window.width(), window.height() + 200);
    QApplication::processEvents();
    EXPECT_LT(page->widget()->minimumHeight(), held);
}

// Config > Language builds the pages again; the section on show and what was
// typed stay, also before anything is drawn.
TEST_F(WizardInput, LanguageSwitchKeepsTheSectionOnShowAndTheTask)
{
    CalculationPage *page = pages.wizard->calculationPage();
    QTest::mouseClick(page->taskNameEdit, Qt::LeftButton);
    QTest::keyClick(page->taskNameEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page->taskNameEdit, QStringLiteral("wr90"));
    typeInto(page->xMaxSpin, QStringLiteral("22.86"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(pages.wizard->currentProject().name, QStringLiteral("wr90"));
    const tpl::Project typed = pages.wizard->currentProject();

    for (const int section : {int(MainWindow::Output), int(MainWindow::Geometry)}) {
        auto *sections = pages.wizard->findChild<QTreeWidget *>();
        QTreeWidgetItem *item = sections->topLevelItem(section);
        QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, sections->visualItemRect(item).center());
        ASSERT_EQ(pages.wizard->currentSection(), section);
        for (const char *language : {"Русский", "English"}) {
            SCOPED_TRACE(std::string(language) + " on section " + std::to_string(section));
            chooseLanguage(language);
            EXPECT_EQ(stack->currentIndex(), WizardPageIndex);
            EXPECT_EQ(pages.wizard->currentSection(), section);
            auto *rebuilt = pages.wizard->findChild<QTreeWidget *>();
            EXPECT_EQ(rebuilt->currentItem(), rebuilt->topLevelItem(section));
            EXPECT_EQ(writtenTask(pages.wizard->currentProject()), writtenTask(typed));
            EXPECT_EQ(pages.wizard->calculationPage()->taskNameEdit->text(), QStringLiteral("wr90"));
            EXPECT_FALSE(pages.wizard->hasTask());
        }
    }
}

TEST_F(WizardInput, PortPickedInTheObjectListIsSelectedOnTheCanvasAndInThePanel)
{
    tpl::Project project;
    tpl::Shape wall;
    wall.id = 1;
    wall.name = QStringLiteral("wall");
    wall.x1 = 100;
    wall.x2 = 120;
    wall.y1 = 10;
    wall.y2 = 70;
    project.shapes = {wall};
    for (int id : {2, 3}) {
        tpl::Port port;
        port.id = id;
        port.name = id == 2 ? QStringLiteral("in") : QStringLiteral("out");
        port.side = id == 2 ? 0 : 1;
        port.apertureFrom = 10;
        port.apertureTo = 70;
        port.active = id == 2;
        project.ports << port;
    }
    pages.wizard->setProject(project);
    showSection(MainWindow::Geometry);
    QListWidget *list = pages.wizard->taskObjects();
    ASSERT_EQ(list->count(), 3);
    const auto clickRow = [list](int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    };

    clickRow(2);
    EXPECT_EQ(pages.wizard->canvas()->currentSelection(), (CanvasSelection{SelectionKind::Port, 3, -1}));
    EXPECT_TRUE(panelSays(QStringLiteral("out — port")));
    EXPECT_FALSE(panelSays(QStringLiteral("Nothing selected")));
    EXPECT_TRUE(list->item(2)->isSelected());
    clickRow(1);
    EXPECT_EQ(pages.wizard->canvas()->currentSelection(), (CanvasSelection{SelectionKind::Port, 2, -1}));
    EXPECT_TRUE(panelSays(QStringLiteral("in — port")));
    // A shape picked beside a port: only the shape is selected, and the list says so.
    clickRow(0, Qt::ControlModifier);
    EXPECT_EQ(pages.wizard->canvas()->currentSelection(), (CanvasSelection{SelectionKind::Shape, 1, -1}));
    EXPECT_TRUE(panelSays(QStringLiteral("wall — rectangle")));
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    clickRow(0);
    EXPECT_EQ(pages.wizard->canvas()->currentSelection(), (CanvasSelection{SelectionKind::Shape, 1, -1}));
}

TEST_F(WizardInput, CtrlYRedoesAsCtrlShiftZDoes)
{
    showSection(MainWindow::Geometry);
    GeometryView *canvas = pages.wizard->canvas();
    canvas->setFocus();
    const auto drawRectangle = [canvas](QPointF from, QPointF to) {
        canvas->setTool(GeometryView::Rectangle);
        const QTransform toDevice = canvas->viewportTransform();
        QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, toDevice.map(from).toPoint());
        QTest::mouseMove(canvas->viewport(), toDevice.map(to).toPoint());
        QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, toDevice.map(to).toPoint());
    };
    drawRectangle({20, 20}, {60, 50});
    drawRectangle({100, 20}, {140, 50});
    ASSERT_EQ(pages.wizard->currentProject().shapes.size(), 2);

    const struct
    {
        const char *what;
        QKeyCombination redo;
    } keys[] = {{"Ctrl+Y", Qt::CTRL | Qt::Key_Y}, {"Ctrl+Shift+Z", Qt::CTRL | Qt::SHIFT | Qt::Key_Z}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.what);
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(pages.wizard->currentProject().shapes.isEmpty());
        QTest::keyClick(canvas, k.redo.key(), k.redo.keyboardModifiers());
        EXPECT_EQ(pages.wizard->currentProject().shapes.size(), 1);
        QTest::keyClick(canvas, k.redo.key(), k.redo.keyboardModifiers());
        EXPECT_EQ(pages.wizard->currentProject().shapes.size(), 2);
        EXPECT_EQ(pages.wizard->redoCount(), 0);
    }
}

} // namespace
