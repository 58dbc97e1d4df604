// The wizard's undo and redo walk one history of every change to the task,
// whatever section made it: a form field left or confirmed is one step as a
// canvas edit is, Undo takes back exactly the last one, and what changes
// nothing (a click on a shape, a selection, a section, a zoom, a language
// switch) records nothing and keeps Redo. The Output section's note on a
// window the fit to the run time changed goes with the step that made it.
#include "calculationpage.h"
#include "language.h"
#include "modalwatch.h"
#include "outputwindows.h"
#include "outputpage.h"
#include "panelreading.h"
#include "runplanpage.h"
#include "tplnumbers.h"
#include "wizardhands.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the Output section says under a window while a fit to the run time
// is the last change to it: the window the user had and that run time.
struct FitNote
{
    bool shown = false;
    double userFrom = 0, userTo = 0, runTime = 0;
};

// One of the two windows of a task.
struct WindowOf
{
    double tpl::Project::*from;
    double tpl::Project::*to;
    bool same(const tpl::Project &a, const tpl::Project &b) const { return a.*from == b.*from && a.*to == b.*to; }
};
constexpr WindowOf kRecording{&tpl::Project::sMatrixFrom, &tpl::Project::sMatrixTo};
constexpr WindowOf kAccumulation{&tpl::Project::patternFrom, &tpl::Project::patternTo};

// The history as the user's steps made it, followed beside the window.
struct History
{
    struct Step
    {
        QString text;
        tpl::Project task;
        FitNote recording, accumulation;
    };
    QList<Step> undo;
    QList<Step> redo;
    Step current;

    void start(const tpl::Project &task) { current = {projecttext::projectText(task), task, {}, {}}; }

    // The note of a window once `now` is on show. `edited` is `now` as the
    // user's own change left it, before the wizard fitted the windows.
    FitNote noteOf(const WindowOf &w, FitNote note, const tpl::Project &edited, const tpl::Project &now) const
    {
        const bool userSet = !w.same(edited, current.task);
        if (!w.same(now, edited)) {
            // Fitted: told against the window the user had before the first
            // fit that nothing of theirs followed.
            if (!note.shown || userSet) {
                note.userFrom = edited.*w.from;
                note.userTo = edited.*w.to;
            }
            note.runTime = now.runTime;
            note.shown = now.*w.from != note.userFrom || now.*w.to != note.userTo;
        } else if (userSet || now.runTime != current.task.runTime) {
            note.shown = false;
        }
        return note;
    }
    // Both notes of `now`; without `edited`, the user's change set no window.
    std::pair<FitNote, FitNote> notesOf(const tpl::Project &now, std::optional<tpl::Project> edited = {}) const
    {
        if (!edited) {
            edited = now;
            for (const WindowOf &w : {kRecording, kAccumulation}) {
                *edited.*w.from = current.task.*w.from;
                *edited.*w.to = current.task.*w.to;
            }
        }
        return {noteOf(kRecording, current.recording, *edited, now),
                noteOf(kAccumulation, current.accumulation, *edited, now)};
    }

    // The task after a user's action: a change is one new step.
    void after(const tpl::Project &now, std::optional<tpl::Project> edited = {})
    {
        const QString text = projecttext::projectText(now);
        if (text == current.text)
            return;
        const auto [recording, accumulation] = notesOf(now, edited);
        undo << current;
        if (undo.size() > MainWindow::kUndoLimit)
            undo.removeFirst();
        redo.clear();
        current = {text, now, recording, accumulation};
    }
    void step(bool isUndo)
    {
        QList<Step> &from = isUndo ? undo : redo;
        QList<Step> &to = isUndo ? redo : undo;
        if (from.isEmpty())
            return;
        to << current;
        current = from.takeLast();
    }
};

// The note under a window of `task`, in the language of the window.
QString noteText(bool recording, const FitNote &note, const tpl::Project &task)
{
    if (!note.shown)
        return QString();
    const WindowOf w = recording ? kRecording : kAccumulation;
    QString text;
    if (isEnglish())
        text = recording ? QStringLiteral("The recording window was fitted to the run time of %1 ns: it was %2…%3 "
                                          "ns, it is now %4…%5 ns.")
                         : QStringLiteral("The accumulation window was fitted to the run time of %1 ns: it was "
                                          "%2…%3 ns, it is now %4…%5 ns.");
    else
        text = recording ? QStringLiteral("Окно снятия подогнано под время счёта %1 нс: было %2…%3 нс, стало "
                                          "%4…%5 нс.")
                         : QStringLiteral("Окно накопления подогнано под время счёта %1 нс: было %2…%3 нс, стало "
                                          "%4…%5 нс.");
    return text.arg(tpl::formatNumber(note.runTime), tpl::formatNumber(note.userFrom),
                    tpl::formatNumber(note.userTo), tpl::formatNumber(task.*w.from), tpl::formatNumber(task.*w.to));
}

// The lines of two task texts that differ, for a failure to name the field.
std::string difference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString x = a.value(i), y = e.value(i);
        if (x != y)
            lines << QStringLiteral("  %1   (expected %2)").arg(x, y);
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

class UndoHistory : public ActiveWizardTest
{
protected:
    void showSectionByClick(int section)
    {
        if (wizard()->currentSection() != section)
            clickSection(section);
    }

    // A rectangle drawn with the mouse; the task it was drawn on.
    QString drawRectangle(QPointF from, QPointF to)
    {
        showSectionByClick(MainWindow::Geometry);
        clickTool(GeometryView::Rectangle);
        const QString before = project();
        drag(from, to);
        return before;
    }

    // Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z where the user is: in the section list
    // just clicked, or on the canvas.
    void undoKey(bool isUndo, bool onCanvas, bool shiftZ = false)
    {
        QWidget *target = canvas();
        if (!onCanvas || wizard()->currentSection() != MainWindow::Geometry) {
            clickSection(wizard()->currentSection());
            target = wizard()->findChild<QTreeWidget *>();
        }
        if (isUndo)
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        else if (shiftZ)
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    }

    // The Undo or Redo button of the Geometry tool bar.
    void undoButton(bool isUndo)
    {
        showSectionByClick(MainWindow::Geometry);
        QToolButton *button = commandButton(isUndo ? wizard()->undoCommand() : wizard()->redoCommand());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A click with the Select tool that moves nothing: on a rectangle's
    // middle or on one of its sides.
    void clickRectangle(const tpl::Shape &s, int where)
    {
        showSectionByClick(MainWindow::Geometry);
        clickTool(GeometryView::Select);
        const QPointF c((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
        const QPointF points[] = {c, {c.x(), s.y1}, {s.x2, c.y()}, {c.x(), s.y2}, {s.x1, c.y()}};
        QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, onScreen(points[where % 5]));
    }

    // The notes under the two windows are these.
    void expectNotes(const std::pair<FitNote, FitNote> &notes)
    {
        const tpl::Project &p = wizard()->currentProject();
        EXPECT_EQ(fitNoteShown(wizard(), "sMatrixFitNote"), noteText(true, notes.first, p));
        EXPECT_EQ(fitNoteShown(wizard(), "patternFitNote"), noteText(false, notes.second, p));
    }

    void expectHistory(const History &h)
    {
        EXPECT_TRUE(project() == h.current.text) << difference(project(), h.current.text);
        expectNotes({h.current.recording, h.current.accumulation});
        EXPECT_EQ(wizard()->undoCount(), h.undo.size());
        EXPECT_EQ(wizard()->redoCount(), h.redo.size());
        EXPECT_EQ(wizard()->undoCommand()->isEnabled(), !h.undo.isEmpty());
        EXPECT_EQ(wizard()->redoCommand()->isEnabled(), !h.redo.isEmpty());
        // The form shows the task the history stands at.
        const tpl::Project &p = wizard()->currentProject();
        const CalculationPage *calc = wizard()->calculationPage();
        EXPECT_EQ(calc->taskNameEdit->text(), p.name);
        EXPECT_DOUBLE_EQ(calc->xMaxSpin->value(), p.xMax);
        EXPECT_DOUBLE_EQ(calc->yMaxSpin->value(), p.yMax);
        EXPECT_DOUBLE_EQ(calc->timeSpin->value(), p.runTime);
        EXPECT_EQ(wizard()->outputPage()->signalFileEdit->text(), p.signalFile);
        EXPECT_EQ(wizard()->outputPage()->topologyCheck->isChecked(), p.topology);
        // So does the property panel, for what the canvas has selected.
        EXPECT_EQ(staleInPanel(*wizard()->geometryPanel(), p, canvas()->currentSelection()), "");
    }

    template <class W>
    W *named(const char *name) const
    {
        return wizard()->template findChild<W *>(QLatin1String(name));
    }
};

// The issue's own sequence, one row an edit of another section: a rectangle,
// then the edit; the first Undo takes back the edit and keeps the rectangle,
// the second takes the rectangle, two Redos bring both; after an Undo a
// click on the rectangle or its side leaves Redo as it was.
TEST_F(UndoHistory, AFormEditIsOneStepAfterTheRectangle)
{
    const struct
    {
        const char *name;
        int section;
        std::function<void()> edit;
    } cases[] = {
        {"X to 245 and Tab", MainWindow::Calculation,
         [this] { typeInto(wizard()->calculationPage()->xMaxSpin, QStringLiteral("245"), true); }},
        {"frequency 5 GHz and Enter", MainWindow::Calculation,
         [this] { typeInto(wizard()->calculationPage()->freqSpin, QStringLiteral("5"), false); }},
        {"task name and Tab", MainWindow::Calculation,
         [this] { typeInto(wizard()->calculationPage()->taskNameEdit, QStringLiteral("iris"), true); }},
        {"frequency range picked", MainWindow::Calculation,
         [this] { clickBox(wizard()->calculationPage()->freqRangeRadio); }},
        {"S-matrix window from and Enter", MainWindow::Output,
         [this] { typeInto(wizard()->outputPage()->sFromSpin, QStringLiteral("95"), false); }},
        {"signal file and Tab", MainWindow::Output,
         [this] { typeInto(wizard()->outputPage()->signalFileEdit, QStringLiteral("probe"), true); }},
        {"topology unticked", MainWindow::Output,
         [this] { clickBox(wizard()->outputPage()->topologyCheck); }},
        {"a variant added", MainWindow::WhatToCompute,
         [this] { QTest::mouseClick(named<QPushButton>("addVariant"), Qt::LeftButton); }},
    };
    createTask();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wizard()->newTask();
        const QString empty = drawRectangle({40, 20}, {90, 50});
        const QString drawn = project();
        ASSERT_EQ(wizard()->currentProject().shapes.size(), 1);
        clickSection(c.section);
        c.edit();
        const QString edited = project();
        ASSERT_NE(edited, drawn);
        EXPECT_EQ(wizard()->undoCount(), 2);
        // Back on the canvas, where the rectangle is.
        clickSection(MainWindow::Geometry);
        EXPECT_EQ(project(), edited) << "showing the canvas changed the task";

        undoButton(true);
        EXPECT_EQ(project(), drawn);
        undoKey(true, true);
        EXPECT_EQ(project(), empty);
        EXPECT_FALSE(wizard()->undoCommand()->isEnabled());
        undoButton(false);
        EXPECT_EQ(project(), drawn);
        undoKey(false, true);
        EXPECT_EQ(project(), edited);
        EXPECT_FALSE(wizard()->redoCommand()->isEnabled());

        undoButton(true);
        ASSERT_EQ(project(), drawn);
        const tpl::Shape rectangle = wizard()->currentProject().shapes.first();
        for (int where = 0; where < 5; ++where) {
            clickRectangle(rectangle, where);
            EXPECT_TRUE(wizard()->redoCommand()->isEnabled()) << "click " << where;
            EXPECT_EQ(wizard()->redoCount(), 1);
            EXPECT_EQ(wizard()->undoCount(), 1);
        }
        EXPECT_EQ(project(), drawn);
        undoButton(false);
        EXPECT_EQ(project(), edited);
        if (HasFailure())
            return;
    }
}

// A task read with a frequency list that no range describes: picking the
// range replaces the list, and Undo, pressed on the Calculation section after
// a language switch, brings the list back as the list.
TEST_F(UndoHistory, AFrequencyListReplacedByTheRangeComesBackAfterASwitch)
{
    createTask();
    tpl::Project listed;
    listed.frequencies = {8, 6.3, 10};
    wizard()->setProject(listed);
    clickSection(MainWindow::Calculation);
    const QString before = project();
    ASSERT_TRUE(wizard()->calculationPage()->freqListRadio->isChecked());
    clickBox(wizard()->calculationPage()->freqRangeRadio);
    const QString ranged = project();
    ASSERT_NE(wizard()->currentProject().frequencies, listed.frequencies);
    for (const char *language : {"Русский", "English"}) {
        SCOPED_TRACE(language);
        chooseLanguage(language);
        ASSERT_EQ(wizard()->currentSection(), MainWindow::Calculation);
        EXPECT_EQ(project(), ranged);
        undoKey(true, false);
        EXPECT_EQ(wizard()->currentProject().frequencies, listed.frequencies);
        EXPECT_EQ(project(), before);
        EXPECT_TRUE(wizard()->calculationPage()->freqListRadio->isChecked());
        EXPECT_TRUE(wizard()->calculationPage()->freqListRadio->isVisible());
        undoKey(false, false, true);
        EXPECT_EQ(project(), ranged);
        EXPECT_TRUE(wizard()->calculationPage()->freqRangeRadio->isChecked());
    }
}

// Seeded random walks of a user's steps: canvas draws, moves, clicks that
// change nothing, selections and the property panel; form edits in Calculation, Output and What
// to compute, left by Tab or confirmed by Enter; section changes, language
// switches, tools, zooms; Undo and Redo by keys and by the buttons. After
// every step the task, the undo and redo counts, the commands' states and
// the form are what the steps made them.
TEST_F(UndoHistory, RandomWalksKeepOneHistoryOfEveryChange)
{
    createTask();
    QStringList dialogs;
    ModalWatch watch([&dialogs](QDialog *dialog, int) {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    int undone = 0, redone = 0, keptRedo = 0, panelEdits = 0, notedSwitches = 0;
    for (const quint32 seed : {7u, 1234u, 20261215u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QRandomGenerator random(seed);
        wizard()->newTask();
        clickSection(MainWindow::Geometry);
        History h;
        h.start(wizard()->currentProject());
        for (int step = 0; step < 200; ++step) {
            const int action = random.bounded(18);
            SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
            const bool hadRedo = !h.redo.isEmpty();
            const QList<tpl::Shape> shapes = wizard()->currentProject().shapes;
            switch (action) {
            case 0:
            case 1: { // a rectangle drawn where the canvas shows the domain
                showSectionByClick(MainWindow::Geometry);
                const QRectF shown = shownDomain().adjusted(4, 4, -4, -4);
                if (shown.width() < 12 || shown.height() < 12)
                    break;
                const QPointF from(shown.left() + random.bounded(shown.width() - 10),
                                   shown.top() + random.bounded(shown.height() - 10));
                const QPointF to(from.x() + 5 + random.bounded(shown.right() - from.x() - 5),
                                 from.y() + 5 + random.bounded(shown.bottom() - from.y() - 5));
                drawRectangle(from, to);
                h.after(wizard()->currentProject());
                break;
            }
            case 2: { // a shape moved with the Select tool
                if (shapes.isEmpty())
                    break;
                const tpl::Shape &s = shapes.at(random.bounded(int(shapes.size())));
                showSectionByClick(MainWindow::Geometry);
                clickTool(GeometryView::Select);
                const QPointF c((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
                drag(c, c + QPointF(random.bounded(21) - 10, random.bounded(21) - 10));
                h.after(wizard()->currentProject());
                break;
            }
            case 3:
            case 4: // a click on a shape or a side of it that moves nothing
                if (shapes.isEmpty())
                    break;
                clickRectangle(shapes.at(random.bounded(int(shapes.size()))), random.bounded(5));
                if (hadRedo)
                    ++keptRedo;
                break;
            case 5: { // a selection: a row of the task objects, or the empty canvas
                showSectionByClick(MainWindow::Geometry);
                QListWidget *list = wizard()->taskObjects();
                if (list->count() > 0 && random.bounded(2) == 0) {
                    const int row = random.bounded(list->count());
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(row)).center());
                } else {
                    clickTool(GeometryView::Select);
                    QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
                }
                break;
            }
            case 6:
            case 7: { // a Calculation field typed and left, or a choice picked
                showSectionByClick(MainWindow::Calculation);
                CalculationPage *calc = wizard()->calculationPage();
                const bool tab = random.bounded(2) == 0;
                switch (random.bounded(7)) {
                case 0: {
                    const double v = QList<double>{230, 240, 245, 250}.at(random.bounded(4));
                    typeInto(calc->xMaxSpin, QString::number(v), tab);
                    EXPECT_EQ(wizard()->currentProject().xMax, v);
                    break;
                }
                case 1: {
                    const double v = QList<double>{70, 80, 90}.at(random.bounded(3));
                    typeInto(calc->yMaxSpin, QString::number(v), tab);
                    EXPECT_EQ(wizard()->currentProject().yMax, v);
                    break;
                }
                case 2: {
                    const double v = QList<double>{4, 4.5, 5}.at(random.bounded(3));
                    const bool single = calc->freqSpin->isEnabled();
                    typeInto(calc->freqSpin, QString::number(v), tab);
                    if (single) {
                        EXPECT_EQ(wizard()->currentProject().frequencies, QList<double>{v});
                    }
                    break;
                }
                case 3: {
                    const QString name = QStringList{"task", "filter", "guide"}.at(random.bounded(3));
                    typeInto(calc->taskNameEdit, name, tab);
                    EXPECT_EQ(wizard()->currentProject().name, name);
                    break;
                }
                case 4:
                    clickBox(random.bounded(2) == 0 ? calc->singleFreqRadio : calc->freqRangeRadio);
                    break;
                case 5: { // the run time: the windows fitted to it, with a note where they narrowed
                    const double v = QList<double>{115, 50, 150, 20}.at(random.bounded(4));
                    typeInto(calc->timeSpin, QString::number(v), tab);
                    EXPECT_EQ(wizard()->currentProject().runTime, v);
                    break;
                }
                default:
                    calc->kernelCombo->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(calc->kernelCombo, random.bounded(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
                    break;
                }
                h.after(wizard()->currentProject());
                break;
            }
            case 8: { // an Output field typed and left, or a box ticked
                showSectionByClick(MainWindow::Output);
                OutputPage *out = wizard()->outputPage();
                const bool tab = random.bounded(2) == 0;
                std::optional<tpl::Project> edited;
                switch (random.bounded(4)) {
                case 0: {
                    // A start after the window's end is fitted at once.
                    const double v = QList<double>{90, 100, 105}.at(random.bounded(3));
                    edited = h.current.task;
                    edited->sMatrixFrom = v;
                    typeInto(out->sFromSpin, QString::number(v), tab);
                    break;
                }
                case 1: {
                    const QString name = QStringList{"signal", "probe"}.at(random.bounded(2));
                    typeInto(out->signalFileEdit, name, tab);
                    EXPECT_EQ(wizard()->currentProject().signalFile, name);
                    break;
                }
                case 2:
                    clickBox(out->topologyCheck);
                    break;
                default:
                    clickBox(out->timingCheck);
                    break;
                }
                h.after(wizard()->currentProject(), edited);
                break;
            }
            case 9: { // What to compute: variants and the rotation sweep
                showSectionByClick(MainWindow::WhatToCompute);
                switch (random.bounded(4)) {
                case 0:
                    QTest::mouseClick(named<QPushButton>("addVariant"), Qt::LeftButton);
                    break;
                case 1:
                    QTest::mouseClick(named<QPushButton>("variantPreset"), Qt::LeftButton);
                    break;
                case 2: {
                    auto *name = named<QLineEdit>("variantName");
                    if (name && name->isEnabled() && name->isVisible())
                        typeInto(name, QStringList{"empty", "full"}.at(random.bounded(2)), false);
                    break;
                }
                default:
                    clickBox(named<QCheckBox>("sweepOn"));
                    break;
                }
                h.after(wizard()->currentProject());
                break;
            }
            case 10: // another section
                clickSection(random.bounded(int(MainWindow::SectionCount)));
                break;
            case 11: { // the language the other way
                const int section = wizard()->currentSection();
                const GeometryView::Tool tool = canvas()->currentTool();
                const GeometryView::Place place = canvas()->place();
                chooseLanguage(isEnglish() ? "Русский" : "English");
                if (h.current.recording.shown || h.current.accumulation.shown)
                    ++notedSwitches;
                EXPECT_EQ(wizard()->currentSection(), section);
                expectToolShown(tool);
                if (section == MainWindow::Geometry)
                    expectSamePlace(place);
                break;
            }
            case 12:
            case 13: // Undo, by a key where the user is or by the button
            case 14:
            case 15: { // Redo the same ways
                const bool isUndo = action < 14;
                if (random.bounded(2) == 0)
                    undoKey(isUndo, random.bounded(2) == 0, random.bounded(2) == 0);
                else
                    undoButton(isUndo);
                if (!(isUndo ? h.undo : h.redo).isEmpty())
                    ++(isUndo ? undone : redone);
                h.step(isUndo);
                break;
            }
            case 16: { // a shape picked in the task objects, its name or X from typed in the panel
                showSectionByClick(MainWindow::Geometry);
                QListWidget *list = wizard()->taskObjects();
                if (list->count() == 0)
                    break;
                const int row = random.bounded(list->count());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                const bool name = random.bounded(2) == 0;
                QWidget *field = name ? static_cast<QWidget *>(named<QLineEdit>("shapeName"))
                                      : static_cast<QWidget *>(named<QDoubleSpinBox>("shapeXMin"));
                if (!field || !field->isVisible())
                    break;
                typeInto(field,
                         name ? QStringList{"wall", "iris"}.at(random.bounded(2))
                              : QString::number(10 + random.bounded(5)),
                         random.bounded(2) == 0);
                if (project() != h.current.text)
                    ++panelEdits;
                h.after(wizard()->currentProject());
                break;
            }
            default: // another tool, or the wheel over the canvas
                showSectionByClick(MainWindow::Geometry);
                if (random.bounded(2) == 0) {
                    const GeometryView::Tool tools[] = {GeometryView::Select, GeometryView::Rectangle,
                                                        GeometryView::Circle, GeometryView::Line};
                    clickTool(tools[random.bounded(4)]);
                } else {
                    const QRect r = canvas()->viewport()->rect();
                    wheel(QPoint(random.bounded(r.width()), random.bounded(r.height())),
                          random.bounded(2) == 0 ? 1 : -1);
                }
                break;
            }
            expectHistory(h);
            EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char(' ')).toStdString();
            if (HasFailure())
                return;
        }
    }
    // The walks reached what they are for.
    EXPECT_GT(undone, 20);
    EXPECT_GT(redone, 10);
    EXPECT_GT(keptRedo, 3) << "no click on a shape while something could be redone";
    EXPECT_GT(panelEdits, 3);
    EXPECT_GT(notedSwitches, 2) << "no language switch while a note was on show";
}

// Seeded random walks of a hand typing numbers into the form: the run time,
// the grid step, the frequencies and the output windows, each selected by a
// click and Ctrl+A, by Tab from the field before or by a double click, typed
// key by key and then left by Tab, confirmed by Enter, or met by an undo key
// or the Undo or Redo command while the value is still being typed; between
// them canvas drawings, the pattern switched, the frequency mode, Undo and
// Redo, other sections and the language switched, also while a value is
// being typed. After every key only the field being typed differs from the
// task before it, and a note on a window goes while its run time or the
// window is typed over; a finished value changes its field and the windows
// fitted to it from where they stood, nothing else, and one the fit takes
// back to the value the field had changes nothing; an undo key while
// typing takes back the typing alone; the commands and the language switch
// make the typed value a step of its own first. The history after every
// step is the one the steps made, each step with the notes of its fits.
TEST_F(UndoHistory, TypingWalksChangeOnlyTheFieldAndWhatDerivesFromIt)
{
    enum Finish { Tab, Enter, UndoKey, RedoKeyY, RedoKeyShiftZ, UndoCommand, RedoCommand, Language, FinishCount };
    const TypedField typedFields[] = {TypedField::RunTime,       TypedField::GridStep,      TypedField::Frequency,
                                      TypedField::FrequencyFrom, TypedField::FrequencyTo,   TypedField::FrequencyStep,
                                      TypedField::RecordingFrom, TypedField::RecordingTo,   TypedField::AccumulationTo};
    const auto valuesFor = [](TypedField f) -> QStringList {
        switch (f) {
        case TypedField::RunTime: return {"150", "115", "50", "200", "12", "1000", "110", "75"};
        case TypedField::GridStep: return {"1", "0.5", "2", "0.25", "1.5"};
        case TypedField::Frequency: return {"4", "4.5", "12", "0.8", "6"};
        case TypedField::FrequencyFrom: return {"3", "2", "3.5"};
        case TypedField::FrequencyTo: return {"5", "6", "4.5"};
        case TypedField::FrequencyStep: return {"0.1", "0.5", "0.25"};
        case TypedField::RecordingFrom: return {"90", "100", "20"};
        case TypedField::RecordingTo: return {"110", "60", "120"};
        default: return {"110", "60", "105"};
        }
    };
    createTask();
    int commits = 0, fieldUndos = 0, commandsWhileTyping = 0, fits = 0, steps = 0;
    int switchesWhileTyping = 0, notesSwitched = 0, notesRedone = 0, notesUndone = 0;
    for (const quint32 seed : {11u, 2024u, 90210u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QRandomGenerator random(seed);
        wizard()->newTask();
        History h;
        h.start(wizard()->currentProject());
        for (int step = 0; step < 150; ++step, ++steps) {
            const int action = random.bounded(13);
            const bool noted = h.current.recording.shown || h.current.accumulation.shown;
            SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
            std::string typing;
            switch (action) {
            case 8: { // a rectangle drawn on the canvas
                showSectionByClick(MainWindow::Geometry);
                const QRectF shown = shownDomain().adjusted(4, 4, -4, -4);
                if (shown.width() < 12 || shown.height() < 12)
                    break;
                const QPointF from(shown.left() + random.bounded(shown.width() - 10),
                                   shown.top() + random.bounded(shown.height() - 10));
                drawRectangle(from, from + QPointF(6 + random.bounded(4), 6 + random.bounded(4)));
                h.after(wizard()->currentProject());
                break;
            }
            case 9: // the pattern switched, or the other frequency mode picked
                if (random.bounded(2) == 0) {
                    showSectionByClick(MainWindow::Output);
                    clickBox(wizard()->outputPage()->patternCheck);
                } else {
                    showSectionByClick(MainWindow::Calculation);
                    CalculationPage *calc = wizard()->calculationPage();
                    clickBox(calc->singleFreqRadio->isChecked() ? calc->freqRangeRadio : calc->singleFreqRadio);
                }
                h.after(wizard()->currentProject());
                break;
            case 10: { // Undo or Redo, by a key where the user is or by the button
                const bool isUndo = random.bounded(3) != 0;
                if (random.bounded(2) == 0)
                    undoKey(isUndo, random.bounded(2) == 0, random.bounded(2) == 0);
                else
                    undoButton(isUndo);
                h.step(isUndo);
                if (isUndo && noted)
                    ++notesUndone;
                if (!isUndo && (h.current.recording.shown || h.current.accumulation.shown))
                    ++notesRedone;
                break;
            }
            case 11: // another section
                clickSection(random.bounded(int(MainWindow::SectionCount)));
                break;
            case 12: // the language the other way
                chooseLanguage(isEnglish() ? "Русский" : "English");
                if (noted)
                    ++notesSwitched;
                break;
            default: { // a number typed into a field of the form
                QList<TypedField> open;
                for (const TypedField f : typedFields)
                    if (typedFieldSpin(wizard(), f)->isEnabled())
                        open << f;
                ASSERT_FALSE(open.isEmpty());
                const TypedField f = open.at(random.bounded(int(open.size())));
                const QStringList values = valuesFor(f);
                const QString value = values.at(random.bounded(int(values.size())));
                QDoubleSpinBox *spin = typedFieldSpin(wizard(), f);
                QDoubleSpinBox *before = typedFieldBefore(wizard(), f);
                Selecting how = Selecting(random.bounded(3));
                if (how == Selecting::TabIn && !(before && before->isEnabled()))
                    how = Selecting::CtrlA;
                const Finish finish = Finish(random.bounded(int(FinishCount)));
                typing = std::string(typedFieldName(f)) + " " + value.toStdString() + ", " + selectingName(how)
                         + ", finish " + std::to_string(finish);
                SCOPED_TRACE(typing);
                showSectionByClick(typedFieldSection(f));
                selectInField(spin, how, before);
                const tpl::Project start = wizard()->currentProject();
                const QString shown = spin->text();
                typeKeys(value, [&] {
                    const tpl::Project &now = wizard()->currentProject();
                    EXPECT_EQ(project(), projecttext::projectText(withTypedField(start, f, now)))
                        << "a key changed another field; the field shows " << spin->text().toStdString();
                    expectNotes(h.notesOf(now, now));
                });
                // The value as it would be finished: the field's, with the
                // windows fitted to it from where they stood; a value the fit
                // takes back to the one the field had changes nothing.
                const tpl::Project edited = withTypedField(start, f, wizard()->currentProject());
                tpl::Project finished = edited;
                if (fitOutputWindows(finished).sMatrix || finished.patternTo != start.patternTo)
                    ++fits;
                if (projecttext::projectText(withTypedField(start, f, finished)) == projecttext::projectText(start))
                    finished = start;
                const QString finishedText = projecttext::projectText(finished);
                switch (finish) {
                case Tab:
                case Enter:
                    pressKey(finish == Tab ? QKeyCombination(Qt::Key_Tab) : QKeyCombination(Qt::Key_Return));
                    EXPECT_EQ(project(), finishedText);
                    h.after(finished, edited);
                    ++commits;
                    break;
                case UndoKey:
                    // The typing goes, and the task is as it was.
                    pressKey(Qt::CTRL | Qt::Key_Z);
                    EXPECT_EQ(spin->text(), shown);
                    EXPECT_EQ(project(), projecttext::projectText(start));
                    ++fieldUndos;
                    if (random.bounded(2) == 0) {
                        // Nothing typed is left: the next is the task's.
                        pressKey(Qt::CTRL | Qt::Key_Z);
                        h.step(true);
                    }
                    break;
                case RedoKeyY:
                case RedoKeyShiftZ:
                    // The field has nothing to redo; the typing stays, to be finished.
                    pressKey(finish == RedoKeyY ? (Qt::CTRL | Qt::Key_Y) : (Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
                    EXPECT_EQ(wizard()->redoCount(), h.redo.size());
                    pressKey(Qt::Key_Tab);
                    EXPECT_EQ(project(), finishedText);
                    h.after(finished, edited);
                    ++commits;
                    break;
                case UndoCommand:
                case RedoCommand: {
                    // As a menu runs it: only when enabled. Undo is while a
                    // typed value changed the task.
                    QAction *command = finish == UndoCommand ? wizard()->undoCommand() : wizard()->redoCommand();
                    const bool typedChange = project() != projecttext::projectText(start);
                    EXPECT_EQ(command->isEnabled(),
                              finish == UndoCommand ? !h.undo.isEmpty() || typedChange : !h.redo.isEmpty());
                    if (command->isEnabled()) {
                        command->trigger();
                        h.after(finished, edited);
                        h.step(finish == UndoCommand);
                        ++commandsWhileTyping;
                    } else {
                        pressKey(Qt::Key_Return);
                        h.after(finished, edited);
                    }
                    break;
                }
                case Language:
                    // The window built anew takes the typed value finished,
                    // as leaving the field would.
                    chooseLanguage(isEnglish() ? "Русский" : "English");
                    EXPECT_EQ(project(), finishedText);
                    h.after(finished, edited);
                    ++switchesWhileTyping;
                    if (h.current.recording.shown || h.current.accumulation.shown)
                        ++notesSwitched;
                    break;
                default:
                    break;
                }
                // The form shows the finished value of every window.
                const tpl::Project &p = wizard()->currentProject();
                EXPECT_DOUBLE_EQ(wizard()->outputPage()->sFromSpin->value(), p.sMatrixFrom);
                EXPECT_DOUBLE_EQ(wizard()->outputPage()->sToSpin->value(), p.sMatrixTo);
                EXPECT_DOUBLE_EQ(wizard()->outputPage()->patternToSpin->value(), p.patternTo);
                break;
            }
            }
            SCOPED_TRACE(typing);
            expectHistory(h);
            if (HasFailure())
                return;
        }
    }
    // The walks reached what they are for.
    EXPECT_EQ(steps, 450);
    EXPECT_GT(commits, 60);
    EXPECT_GT(fieldUndos, 10);
    EXPECT_GT(commandsWhileTyping, 10);
    EXPECT_GT(fits, 5);
    EXPECT_GT(switchesWhileTyping, 5);
    EXPECT_GT(notesSwitched, 3) << "no language switch while a note was on show";
    EXPECT_GT(notesRedone, 3) << "no Redo that brought a note back";
    EXPECT_GT(notesUndone, 3) << "no Undo of a step with a note";
}

// The sequence on a display of its own, with pictures for a person
// to look at (UMX_SCREENSHOT_DIR): the canvas after the Undo and a click on
// the rectangle, Redo still enabled, and the Calculation section with X to
// back at 240. No window manager makes the window active there: the tool
// bar's buttons, not the keys.
using UndoHistoryOnScreen = WizardHands<DesignerOnScreenTest>;

TEST_F(UndoHistoryOnScreen, AClickAfterAnUndoKeepsRedoInBothLanguages)
{
    createTask();
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        wizard()->newTask();
        clickSection(MainWindow::Geometry);
        clickTool(GeometryView::Rectangle);
        drag({40, 20}, {90, 50});
        clickSection(MainWindow::Calculation);
        typeInto(wizard()->calculationPage()->xMaxSpin, QStringLiteral("245"), true);
        ASSERT_EQ(wizard()->currentProject().xMax, 245);
        clickSection(MainWindow::Geometry);
        QTest::mouseClick(commandButton(wizard()->undoCommand()), Qt::LeftButton);
        EXPECT_EQ(wizard()->currentProject().xMax, 240);
        ASSERT_EQ(wizard()->currentProject().shapes.size(), 1);
        clickTool(GeometryView::Select);
        QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, onScreen({65, 35}));
        EXPECT_EQ(canvas()->currentSelection().id, wizard()->currentProject().shapes.first().id);
        EXPECT_TRUE(wizard()->redoCommand()->isEnabled());
        EXPECT_TRUE(commandButton(wizard()->redoCommand())->isEnabled());
        picture(QStringLiteral("undo_click_keeps_redo"));
        clickSection(MainWindow::Calculation);
        EXPECT_DOUBLE_EQ(wizard()->calculationPage()->xMaxSpin->value(), 240);
        picture(QStringLiteral("undo_calculation"));
    }
}

} // namespace
