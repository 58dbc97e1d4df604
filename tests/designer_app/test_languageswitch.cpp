// Config > Language in the middle of the work, driven as a user drives the
// window: the pages are built anew in the other language, and the user's
// task, undo and redo history, drawing tool, canvas view, page scroll and
// open sample card are all still there.
#include "calculationpage.h"
#include "checkpage.h"
#include "designerwindowfixture.h"
#include "exportfixtures.h"
#include "geometryview.h"
#include "modalwatch.h"
#include "projectexport.h"
#include "projecttext.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// The user's hands on the designer's window: clicks, drags, the wheel.
template <class Window>
class WizardHands : public Window
{
protected:
    void createTask()
    {
        QPushButton *create = this->startButton("Create");
        ASSERT_NE(create, nullptr);
        QTest::mouseClick(create, Qt::LeftButton);
        ASSERT_EQ(this->stack->currentIndex(), WizardPageIndex);
    }

    MainWindow *wizard() const { return this->pages.wizard; }
    GeometryView *canvas() const { return wizard()->canvas(); }
    QString project() const { return projecttext::projectText(wizard()->currentProject()); }

    // Clicks a row of the section list.
    void clickSection(int section)
    {
        auto *list = wizard()->template findChild<QTreeWidget *>();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(section)).center());
        ASSERT_EQ(wizard()->currentSection(), section);
    }

    // Clicks the palette button of a tool.
    void clickTool(GeometryView::Tool tool)
    {
        for (QToolButton *button : wizard()->canvasTools())
            if (button->property("toolId").toInt() == tool) {
                QTest::mouseClick(button, Qt::LeftButton);
                ASSERT_EQ(canvas()->currentTool(), tool);
                return;
            }
        FAIL() << "no tool " << tool;
    }

    QPoint onScreen(QPointF mm) const { return canvas()->viewportTransform().map(mm).toPoint(); }

    // Presses at one point of the domain, drags to another and lets go.
    void drag(QPointF from, QPointF to)
    {
        QWidget *viewport = canvas()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, onScreen(from));
        QTest::mouseMove(viewport, onScreen((from + to) / 2));
        QTest::mouseMove(viewport, onScreen(to));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onScreen(to));
    }

    // One notch of the mouse wheel over a point of the view.
    void wheel(QPoint at, int notches)
    {
        QWidget *viewport = canvas()->viewport();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // Drags the view with the middle button.
    void pan(QPoint from, QPoint to)
    {
        QWidget *viewport = canvas()->viewport();
        QTest::mousePress(viewport, Qt::MiddleButton, {}, from);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::MiddleButton, {}, to);
    }

    // The part of the domain the canvas shows, in mm.
    QRectF shownDomain() const
    {
        const tpl::Project &p = wizard()->currentProject();
        const QRectF shown = canvas()->mapToScene(canvas()->viewport()->rect()).boundingRect();
        return shown.intersected(QRectF(QPointF(p.xMin, p.yMin), QPointF(p.xMax, p.yMax)).normalized());
    }

    void expectSamePlace(const GeometryView::Place &before)
    {
        const GeometryView::Place now = canvas()->place();
        EXPECT_DOUBLE_EQ(now.scale, before.scale);
        // Scroll positions are whole pixels.
        const double pixel = 1.0 / before.scale;
        EXPECT_NEAR(now.centre.x(), before.centre.x(), pixel);
        EXPECT_NEAR(now.centre.y(), before.centre.y(), pixel);
    }

    void expectToolShown(GeometryView::Tool tool)
    {
        EXPECT_EQ(canvas()->currentTool(), tool);
        for (QToolButton *button : wizard()->canvasTools())
            EXPECT_EQ(button->isChecked(), button->property("toolId").toInt() == tool) << button->text().toStdString();
    }

    // The undo and redo buttons of the canvas tool bar.
    QToolButton *commandButton(QAction *action) const
    {
        for (QToolButton *button : wizard()->template findChildren<QToolButton *>())
            if (button->defaultAction() == action)
                return button;
        return nullptr;
    }
};

class LanguageSwitch : public WizardHands<DesignerWindowTest>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Undo and redo are window shortcuts.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// A rectangle drawn with the mouse, the language switched through the menu:
// Undo takes the rectangle back to the very task before the drag, and Redo
// brings it again; tool, zoom and position of the canvas stay as they were.
TEST_F(LanguageSwitch, UndoAfterTheSwitchRestoresTheTaskBeforeTheLastEdit)
{
    createTask();
    clickSection(MainWindow::Geometry);
    clickTool(GeometryView::Rectangle);
    wheel(onScreen({60, 40}), 2);
    pan(onScreen({60, 40}), onScreen({60, 40}) + QPoint(-40, 25));
    drag({100, 20}, {140, 50});
    ASSERT_EQ(pages.wizard->currentProject().shapes.size(), 1);
    const QString beforeDrag = [&] {
        tpl::Project p = pages.wizard->currentProject();
        p.shapes.clear();
        return projecttext::projectText(p);
    }();
    const QString drawn = project();
    const GeometryView::Place place = canvas()->place();
    ASSERT_NE(place.scale, canvas()->fitScale()) << "the wheel zoomed nothing: nothing to keep";

    const struct
    {
        const char *language;
        const char *undo;
        const char *redo;
        const char *summaryStart;
    } switches[] = {
        {"Русский", "Отменить", "Вернуть", "ЗАДАНИЕ: task.tpl"},
        {"English", "Undo", "Redo", "TASK: task.tpl"},
    };
    for (const auto &s : switches) {
        SCOPED_TRACE(s.language);
        chooseLanguage(s.language);
        EXPECT_EQ(pages.wizard->currentSection(), MainWindow::Geometry);
        EXPECT_EQ(project(), drawn);
        EXPECT_EQ(pages.wizard->undoCount(), 1);
        EXPECT_EQ(pages.wizard->redoCount(), 0);
        expectToolShown(GeometryView::Rectangle);
        expectSamePlace(place);
        QAction *undo = pages.wizard->undoCommand();
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text(), QString::fromUtf8(s.undo));
        EXPECT_EQ(pages.wizard->redoCommand()->text(), QString::fromUtf8(s.redo));

        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(project(), beforeDrag);
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_TRUE(pages.wizard->redoCommand()->isEnabled());
        EXPECT_TRUE(pages.wizard->checkPage()->summaryText->toPlainText().startsWith(QString::fromUtf8(s.summaryStart)));
        // The same by the tool bar's button.
        QToolButton *redo = commandButton(pages.wizard->redoCommand());
        ASSERT_NE(redo, nullptr);
        QTest::mouseClick(redo, Qt::LeftButton);
        EXPECT_EQ(project(), drawn);
        EXPECT_EQ(pages.wizard->undoCount(), 1);
        expectToolShown(GeometryView::Rectangle);
        expectSamePlace(place);
    }
}

// The section on show stays where the user had scrolled it, as far as the
// page in the other language reaches.
TEST_F(LanguageSwitch, TheSectionOnShowKeepsItsScroll)
{
    createTask();
    CalculationPage *page = pages.wizard->calculationPage();
    QTest::mouseClick(page->freqRangeRadio, Qt::LeftButton, {}, QPoint(8, page->freqRangeRadio->height() / 2));
    QApplication::processEvents();
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page fits the default window: nothing to keep";
    const int place = page->verticalScrollBar()->maximum();
    page->verticalScrollBar()->setValue(place);
    for (const char *language : {"Русский", "English"}) {
        SCOPED_TRACE(language);
        chooseLanguage(language);
        QScrollBar *bar = pages.wizard->calculationPage()->verticalScrollBar();
        EXPECT_EQ(bar->value(), std::min(place, bar->maximum()));
        EXPECT_GT(bar->value(), 0);
        EXPECT_TRUE(pages.wizard->calculationPage()->freqRangeRadio->isChecked());
    }
}

// The samples page keeps the search typed and the card opened, with the
// values typed into it and its scroll.
TEST_F(LanguageSwitch, TheSamplesPageKeepsTheSearchAndTheOpenCard)
{
    QPushButton *library = startButton("Open library");
    ASSERT_NE(library, nullptr);
    QTest::mouseClick(library, Qt::LeftButton);
    ASSERT_EQ(stack->currentIndex(), SamplesPageIndex);
    auto *search = pages.samplesPage->findChild<QLineEdit *>(QStringLiteral("samplesSearch"));
    auto *gallery = pages.samplesPage->findChild<QListWidget *>(QStringLiteral("samplesGallery"));
    ASSERT_TRUE(search && gallery);
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("rcs_coated"));
    ASSERT_EQ(gallery->count(), 1);
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, gallery->visualItemRect(gallery->item(0)).center());
    const QString key = QStringLiteral("b:rcs_coated");
    ASSERT_EQ(pages.samplesPage->entryList().at(pages.samplesPage->currentEntry()).key, key);

    // A value typed into the card's first number field.
    QDoubleSpinBox *field = nullptr;
    for (QDoubleSpinBox *spin : pages.samplesPage->findChildren<QDoubleSpinBox *>())
        if (!field && spin->objectName().startsWith(QLatin1String("param_")) && spin->isVisible())
            field = spin;
    ASSERT_NE(field, nullptr);
    const QString param = field->objectName().mid(6);
    const double typed = field->minimum() + (field->maximum() - field->minimum()) / 3;
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(field->valueFromText(field->textFromValue(typed))));
    QTest::keyClick(field, Qt::Key_Return);
    const double value = pages.samplesPage->currentValues().value(param);
    ASSERT_NE(value, tpl::samples::defaults(*tpl::samples::find("rcs_coated")).value(param));

    auto *card = pages.samplesPage->findChild<QScrollArea *>();
    ASSERT_NE(card, nullptr);
    QApplication::processEvents();
    ASSERT_GT(card->verticalScrollBar()->maximum(), 0);
    const int place = card->verticalScrollBar()->maximum() / 2;
    card->verticalScrollBar()->setValue(place);

    for (const char *language : {"Русский", "English"}) {
        SCOPED_TRACE(language);
        chooseLanguage(language);
        ASSERT_EQ(stack->currentIndex(), SamplesPageIndex);
        SamplesPage *page = pages.samplesPage;
        EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("samplesSearch"))->text(), QStringLiteral("rcs_coated"));
        auto *shownGallery = page->findChild<QListWidget *>(QStringLiteral("samplesGallery"));
        ASSERT_EQ(shownGallery->count(), 1);
        EXPECT_EQ(shownGallery->currentRow(), 0);
        ASSERT_GE(page->currentEntry(), 0);
        EXPECT_EQ(page->entryList().at(page->currentEntry()).key, key);
        EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("sampleTitle"))->text(),
                  tpl::samples::find("rcs_coated")->title);
        EXPECT_EQ(page->currentValues().value(param), value);
        EXPECT_EQ(page->findChild<QDoubleSpinBox *>(QStringLiteral("param_") + param)->value(), value);
        QScrollBar *bar = page->findChild<QScrollArea *>()->verticalScrollBar();
        EXPECT_EQ(bar->value(), std::min(place, bar->maximum()));
    }
}

// A language switch is one of the user's steps among edits, undos, redos,
// tools, zooms and sections, taken in a seeded random order. The history is
// followed beside the window: after every step the task, the undo and redo
// counts and the commands' states are what the steps made them, and a
// switch changes none of them nor the tool, the section and the canvas view.
TEST_F(LanguageSwitch, RandomWalksOfEditsAndSwitchesKeepTheHistory)
{
    createTask();
    for (const quint32 seed : {7u, 1234u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QRandomGenerator random(seed);
        pages.wizard->newTask();
        clickSection(MainWindow::Geometry);
        QStringList undo, redo;
        QString current = project();
        for (int step = 0; step < 28; ++step) {
            const int action = random.bounded(7);
            SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
            switch (action) {
            case 0: { // a rectangle drawn where the canvas shows the domain
                if (pages.wizard->currentSection() != MainWindow::Geometry)
                    clickSection(MainWindow::Geometry);
                clickTool(GeometryView::Rectangle);
                const QRectF shown = shownDomain().adjusted(4, 4, -4, -4);
                if (shown.width() < 12 || shown.height() < 12)
                    break;
                const QPointF from(shown.left() + random.bounded(shown.width() - 10),
                                   shown.top() + random.bounded(shown.height() - 10));
                const QPointF to(from.x() + 5 + random.bounded(shown.right() - from.x() - 5),
                                 from.y() + 5 + random.bounded(shown.bottom() - from.y() - 5));
                const int shapes = int(pages.wizard->currentProject().shapes.size());
                drag(from, to);
                if (pages.wizard->currentProject().shapes.size() == shapes + 1) {
                    undo << current;
                    redo.clear();
                    current = project();
                }
                break;
            }
            case 1: // Ctrl+Z, or the Undo button
            case 2: { // Ctrl+Y, or the Redo button
                const bool isUndo = action == 1;
                if (pages.wizard->currentSection() != MainWindow::Geometry)
                    clickSection(MainWindow::Geometry);
                if (random.bounded(2) == 0)
                    QTest::keyClick(canvas(), isUndo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
                else
                    QTest::mouseClick(commandButton(isUndo ? pages.wizard->undoCommand() : pages.wizard->redoCommand()),
                                      Qt::LeftButton);
                QStringList &from = isUndo ? undo : redo;
                QStringList &to = isUndo ? redo : undo;
                if (!from.isEmpty()) {
                    to << current;
                    current = from.takeLast();
                }
                break;
            }
            case 3: { // the language the other way
                const int section = pages.wizard->currentSection();
                const GeometryView::Tool tool = canvas()->currentTool();
                const GeometryView::Place place = canvas()->place();
                chooseLanguage(isEnglish() ? "Русский" : "English");
                EXPECT_EQ(pages.wizard->currentSection(), section);
                expectToolShown(tool);
                if (section == MainWindow::Geometry)
                    expectSamePlace(place);
                break;
            }
            case 4: { // another tool
                const GeometryView::Tool tools[] = {GeometryView::Select, GeometryView::Rectangle,
                                                    GeometryView::Circle, GeometryView::Line};
                if (pages.wizard->currentSection() != MainWindow::Geometry)
                    clickSection(MainWindow::Geometry);
                clickTool(tools[random.bounded(4)]);
                break;
            }
            case 5: // the wheel over the canvas
                if (pages.wizard->currentSection() == MainWindow::Geometry) {
                    const QRect r = canvas()->viewport()->rect();
                    wheel(QPoint(random.bounded(r.width()), random.bounded(r.height())),
                          random.bounded(2) == 0 ? 1 : -1);
                }
                break;
            default: // another section
                clickSection(random.bounded(int(MainWindow::SectionCount)));
                break;
            }
            EXPECT_EQ(project(), current);
            EXPECT_EQ(pages.wizard->undoCount(), undo.size());
            EXPECT_EQ(pages.wizard->redoCount(), redo.size());
            EXPECT_EQ(pages.wizard->undoCommand()->isEnabled(), !undo.isEmpty());
            EXPECT_EQ(pages.wizard->redoCommand()->isEnabled(), !redo.isEmpty());
            if (HasFailure())
                return;
        }
        EXPECT_FALSE(undo.isEmpty()) << "the walk drew nothing";
    }
}

// The same on a display of its own, with pictures of each view before and
// after the switch for a person to look at (UMX_SCREENSHOT_DIR): the drawn
// and zoomed canvas, the samples page with its search and card, and a task
// read with a frequency list and a dielectric on the Calculation and Check
// sections.
// No window manager makes the window active there: nothing below needs a
// shortcut.
using LanguageSwitchOnScreen = WizardHands<DesignerOnScreenTest>;

TEST_F(LanguageSwitchOnScreen, TheWorkStaysThroughTheSwitchInBothLanguages)
{
    createTask();
    clickSection(MainWindow::Geometry);
    clickTool(GeometryView::Rectangle);
    wheel(onScreen({60, 40}), 2);
    drag({40, 20}, {90, 50});
    ASSERT_EQ(pages.wizard->currentProject().shapes.size(), 1);
    const GeometryView::Place place = canvas()->place();
    picture(QStringLiteral("switch_geometry"));
    chooseLanguage("Русский");
    EXPECT_EQ(pages.wizard->undoCount(), 1);
    expectToolShown(GeometryView::Rectangle);
    expectSamePlace(place);
    picture(QStringLiteral("switch_geometry"));
    chooseLanguage("English");

    QPushButton *home = nullptr;
    for (QPushButton *button : pages.wizard->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Home"))
            home = button;
    ASSERT_NE(home, nullptr);
    QTest::mouseClick(home, Qt::LeftButton);
    QTest::mouseClick(startButton("Open library"), Qt::LeftButton);
    auto *search = pages.samplesPage->findChild<QLineEdit *>(QStringLiteral("samplesSearch"));
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("rcs_coated"));
    picture(QStringLiteral("switch_samples"));
    chooseLanguage("Русский");
    EXPECT_EQ(pages.samplesPage->findChild<QLineEdit *>(QStringLiteral("samplesSearch"))->text(),
              QStringLiteral("rcs_coated"));
    EXPECT_EQ(pages.samplesPage->entryList().at(pages.samplesPage->currentEntry()).key, QStringLiteral("b:rcs_coated"));
    picture(QStringLiteral("switch_samples"));
    chooseLanguage("English");

    // A task written with a frequency list and a dielectric, opened.
    QTemporaryDir folder;
    tpl::Project written = fixture::guide("wg", {8, 6.3, 10});
    tpl::Shape slab = fixture::wall(5, "slab", 100, 20, 120, 60);
    slab.material = 3;
    slab.eps = 2.2;
    written.shapes << slab;
    ASSERT_TRUE(tpl::exportProject(folder.path(), written, {}).ok);
    {
        ModalWatch watch([](QDialog *dialog, int) { dialog->accept(); });
        ASSERT_TRUE(pages.wizard->openTaskFile(QDir(folder.path()).filePath(QStringLiteral("wg.tpl"))));
    }
    stack->setCurrentIndex(WizardPageIndex);
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        if ((QString::fromUtf8(language) == QLatin1String("English")) != isEnglish())
            chooseLanguage(language);
        clickSection(MainWindow::Calculation);
        CalculationPage *page = pages.wizard->calculationPage();
        EXPECT_TRUE(page->freqListRadio->isChecked());
        EXPECT_EQ(pages.wizard->currentProject().frequencies, (QList<double>{8, 6.3, 10}));
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        picture(QStringLiteral("switch_list_calculation"));
        clickSection(MainWindow::Check);
        const QString summary = pages.wizard->checkPage()->summaryText->toPlainText();
        EXPECT_TRUE(summary.contains(isEnglish() ? QStringLiteral("the file gets the increment 1.2)")
                                                 : QStringLiteral("в файл уйдёт добавка 1.2)")))
            << summary.toStdString();
        picture(QStringLiteral("switch_list_check"));
    }
}

} // namespace
