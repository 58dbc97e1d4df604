// Config > Language in the middle of the work, driven as a user drives the
// window: the pages are built anew in the other language, and the user's
// task, undo and redo history, drawing tool, canvas view, page scroll and
// open sample card are all still there.
#include "calculationpage.h"
#include "checkpage.h"
#include "checkwait.h"
#include "exportfixtures.h"
#include "modalwatch.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "screentexts.h"
#include "wizardhands.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

using LanguageSwitch = ActiveWizardTest;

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
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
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

// The language switched while a Check is held: the switch is answered at
// once, the rebuilt wizard says it is checking, and the verdict it shows at
// last is in the new language, never the one the held Check was writing.
TEST_F(LanguageSwitch, ASwitchDuringAHeldCheckShowsTheVerdictInTheNewLanguage)
{
    createTask();
    clickSection(MainWindow::Calculation);
    ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
    const struct
    {
        const char *language;
        const char *checking;
        const char *errorStart;
    } switches[] = {
        {"Русский", "Идёт проверка…", "Ошибка: "},
        {"English", "Checking…", "Error: "},
    };
    for (const auto &s : switches) {
        SCOPED_TRACE(s.language);
        CheckHold hold;
        QLineEdit *name = pages.wizard->calculationPage()->taskNameEdit;
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("."));
        ASSERT_TRUE(hold.waitHeld());
        chooseLanguage(s.language);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hold.stopped() >= 1; }, 10000));
        const auto rows = [&] {
            QStringList shown;
            const auto *issues = pages.wizard->findChild<QListWidget *>();
            for (int i = 0; issues && i < issues->count(); ++i)
                shown << issues->item(i)->text();
            return shown;
        };
        EXPECT_EQ(rows(), QStringList{QString::fromUtf8(s.checking)});
        hold.release();
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        const tpl::Issues issues = tpl::checkProject(pages.wizard->currentProject());
        ASSERT_FALSE(issues.errors.isEmpty());
        EXPECT_EQ(rows().value(0), QString::fromUtf8(s.errorStart) + issues.errors.first());
        QTest::keyClick(pages.wizard->calculationPage()->taskNameEdit, Qt::Key_Backspace);
    }
}

// A switch chosen while a page's dialog is up (a question, the file maker,
// the calculator) waits until the dialog has closed: no text on screen
// changes, the page whose handler runs the dialog is not deleted under it,
// and the switch is then made, every text in the new language.
TEST_F(LanguageSwitch, ASwitchWithAPagesDialogUpWaitsUntilItHasClosed)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    const struct
    {
        const char *dialog;
        int page;
        const char *button;
    } cases[] = {
        {"the question before a new task", StartPageIndex, "Create"},
        {"the file maker", StartPageIndex, "Make a file"},
        {"the medium calculator", WizardPageIndex, "Medium calculator"},
        {"the question before a sample replaces the task", SamplesPageIndex, "sampleOpen"},
    };
    const tpl::samples::Build build = tpl::samples::build(*sample, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        useLanguage("English");
        pages.wizard->openSample(build.project, build.companions);
        ASSERT_TRUE(pages.wizard->hasTask());
        stack->setCurrentIndex(c.page);
        QPushButton *button = pageButton(stack->currentWidget(), QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        const QPointer<QWidget> page = stack->currentWidget();
        bool held = false;
        QStringList changed;
        ModalWatch watch([&](QDialog *dialog, int) {
            const QMap<QString, QString> before = screenTexts();
            for (QAction *action : window.findChildren<QAction *>())
                if (action->text() == QStringLiteral("Русский"))
                    action->trigger();
            changed = changedTexts(before, screenTexts());
            QTest::qWait(350);
            held = isEnglish() && !page.isNull();
            changed += changedTexts(before, screenTexts());
            dialog->reject();
        });
        button->click();
        EXPECT_EQ(watch.count(), 1);
        EXPECT_TRUE(held) << "the pages were rebuilt under the dialog";
        EXPECT_EQ(changed, QStringList()) << "texts changed under the dialog";
        ASSERT_TRUE(QTest::qWaitFor([] { return !isEnglish(); }, 60000)) << "the switch was dropped";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull());
        EXPECT_EQ(textsNotIn(false, screenTexts()), QStringList()) << "left in English";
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
        ASSERT_TRUE(openTaskFileChecked(*pages.wizard, QDir(folder.path()).filePath(QStringLiteral("wg.tpl"))));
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
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        const QString summary = pages.wizard->checkPage()->summaryText->toPlainText();
        EXPECT_TRUE(summary.contains(isEnglish() ? QStringLiteral("the file gets the increment 1.2)")
                                                 : QStringLiteral("в файл уйдёт добавка 1.2)")))
            << summary.toStdString();
        picture(QStringLiteral("switch_list_check"));
    }
}

} // namespace
