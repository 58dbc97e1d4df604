// Typing in the wizard's fields as a hand types: key by key over a
// selection, then Tab or Enter. The recording and accumulation windows
// follow the run time's finished value only, fitted from where they stood
// before the typing, and the Output section says when the fit narrowed one;
// the undo keys walk a field's own typing while it lasts and the task's
// history otherwise; Undo and Redo from the tool bar first make the typed
// value a step of its own; the grid and frequency steps' arrows, wheel and
// page keys keep their scale.
#include "languageguard.h"
#include "outputwindows.h"
#include "propertypanel.h"
#include "wheelguard.h"
#include "wizardhands.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <qpa/qwindowsysteminterface.h>

namespace {

using projecttext::projectText;

class TypedFields : public ActiveWizardTest
{
protected:
    QDoubleSpinBox *spin(TypedField f) const { return typedFieldSpin(wizard(), f); }

    // Selects the field's value as a hand does and types text over it key by
    // key; after every key the task differs from `before` only in what the
    // field itself sets.
    void typeOver(TypedField f, Selecting how, const QString &text)
    {
        if (wizard()->currentSection() != typedFieldSection(f))
            clickSection(typedFieldSection(f));
        const tpl::Project before = wizard()->currentProject();
        selectInField(spin(f), how, typedFieldBefore(wizard(), f));
        typeKeys(text, [&] {
            const tpl::Project &now = wizard()->currentProject();
            EXPECT_EQ(projectText(now), projectText(withTypedField(before, f, now)))
                << "a key typed into the " << typedFieldName(f) << " changed another field; now "
                << spin(f)->text().toStdString();
        });
    }

    // The Output section's note under a window, as shown.
    QString note(const char *name) const { return fitNoteShown(wizard(), name); }

    QLineEdit *panelField(const char *name) const
    {
        QWidget *field = wizard()->geometryPanel()->findChild<QWidget *>(QLatin1String(name));
        return field ? lineEditOf(field) : nullptr;
    }

    void drawRectangleAt(QPointF from, QPointF to)
    {
        if (wizard()->currentSection() != MainWindow::Geometry)
            clickSection(MainWindow::Geometry);
        clickTool(GeometryView::Rectangle);
        drag(from, to);
        ASSERT_FALSE(wizard()->currentProject().shapes.isEmpty());
    }

    // Picks the first task object in the list, as a click does.
    void pickFirstObject()
    {
        clickSection(MainWindow::Geometry);
        QListWidget *list = wizard()->taskObjects();
        ASSERT_GT(list->count(), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    }
};

// The run time typed over, as a user meets it and around it: the
// windows keep what fits the finished value, whatever the digits on the way
// were; a value they must shrink for narrows them once and the Output
// section says from what to what, for as long as that fit is the window's
// last change: a longer run after it leaves the windows narrowed and takes
// the note away, a shorter one fits them again and the note still names
// the window the user had. Undo and Redo walk the notes with the steps.
TEST_F(TypedFields, RunTimeTypedOverFitsTheWindowsToItsFinishedValueOnly)
{
    const QString narrowed50 = QStringLiteral(
        "The recording window was fitted to the run time of 50 ns: it was 100…110 ns, it is now 37.5…50 ns.");
    const struct
    {
        const char *what;
        Selecting how;
        QStringList typed; // each finished before the next
        bool tab;
        bool pattern;
        double sFrom, sTo, pFrom, pTo;
        QString sNote;
        bool pNote;
        // Typed in an English session, whose locale writes commas between
        // thousands: a decimal comma is a decimal mark all the same.
        bool englishLocale = false;
    } cases[] = {
        {"150 tabbed in, Tab", Selecting::TabIn, {"150"}, true, false, 100, 110, 100, 110, {}, false},
        {"150 over Ctrl+A, Enter", Selecting::CtrlA, {"150"}, false, false, 100, 110, 100, 110, {}, false},
        {"120 over a double click, Tab", Selecting::DoubleClick, {"120"}, true, false, 100, 110, 100, 110, {}, false},
        {"1000 with the pattern", Selecting::TabIn, {"1000"}, true, true, 100, 110, 100, 110, {}, false},
        {"115 again", Selecting::CtrlA, {"115"}, true, true, 100, 110, 100, 110, {}, false},
        {"50 narrows both", Selecting::TabIn, {"50"}, true, false, 37.5, 50, 37.5, 50, narrowed50, true},
        {"50 with the pattern: whole periods", Selecting::CtrlA, {"50"}, false, true, 37.5, 50, 37.5, 49.74,
         narrowed50, true},
        {"50, then 150 keeps them narrowed without the note", Selecting::TabIn, {"50", "150"}, true, false, 37.5,
         50, 37.5, 50, {}, false},
        {"50, then 115 back: no note of 50 ns", Selecting::CtrlA, {"50", "115"}, false, true, 37.5, 50, 37.5,
         49.74, {}, false},
        {"2 starts them at 0", Selecting::CtrlA, {"2"}, true, false, 0, 2, 0, 2,
         QStringLiteral("The recording window was fitted to the run time of 2 ns: it was 100…110 ns, it is now "
                        "0…2 ns."),
         true},
        {"2, then 20 leaves them without the note", Selecting::DoubleClick, {"2", "20"}, true, false, 0, 2, 0, 2,
         {}, false},
        {"50, then 20: fitted again, the note keeps the user's window", Selecting::TabIn, {"50", "20"}, false,
         false, 15, 20, 15, 20,
         QStringLiteral("The recording window was fitted to the run time of 20 ns: it was 100…110 ns, it is now "
                        "15…20 ns."),
         true},
        {"110 keeps a window that ends with the run", Selecting::DoubleClick, {"110"}, false, false, 100, 110,
         100, 110, {}, false},
        {"40,5 with a decimal comma on an English locale, Tab", Selecting::CtrlA, {"40,5"}, true, false, 30.375,
         40.5, 30.375, 40.5,
         QStringLiteral("The recording window was fitted to the run time of 40.5 ns: it was 100…110 ns, it is now "
                        "30.375…40.5 ns."),
         true, true},
    };
    createTask();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const LocaleGuard locale(c.englishLocale ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale());
        wizard()->newTask();
        if (c.pattern) {
            clickSection(MainWindow::Output);
            clickBox(wizard()->outputPage()->patternCheck);
            ASSERT_TRUE(wizard()->currentProject().patternOn);
        }
        // The notes each step of the history shows, from the first.
        QList<QStringList> stepNotes{{note("sMatrixFitNote"), note("patternFitNote")}};
        for (const QString &value : c.typed) {
            const tpl::Project before = wizard()->currentProject();
            const int steps = wizard()->undoCount();
            typeOver(TypedField::RunTime, c.how, value);
            pressKey(c.tab ? QKeyCombination(Qt::Key_Tab) : QKeyCombination(Qt::Key_Return));
            // The finished value, and the windows fitted to it from before.
            tpl::Project expected = before;
            expected.runTime = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            fitOutputWindows(expected);
            EXPECT_EQ(projectText(wizard()->currentProject()), projectText(expected)) << value.toStdString();
            const bool changed = projectText(expected) != projectText(before);
            EXPECT_EQ(wizard()->undoCount(), steps + (changed ? 1 : 0)) << "one step per finished change";
            if (changed)
                stepNotes << QStringList{note("sMatrixFitNote"), note("patternFitNote")};
        }
        const tpl::Project &p = wizard()->currentProject();
        EXPECT_DOUBLE_EQ(p.sMatrixFrom, c.sFrom);
        EXPECT_DOUBLE_EQ(p.sMatrixTo, c.sTo);
        EXPECT_DOUBLE_EQ(p.patternFrom, c.pFrom);
        EXPECT_NEAR(p.patternTo, c.pTo, 1e-9);
        OutputPage *out = wizard()->outputPage();
        EXPECT_DOUBLE_EQ(out->sFromSpin->value(), p.sMatrixFrom);
        EXPECT_DOUBLE_EQ(out->sToSpin->value(), p.sMatrixTo);
        EXPECT_DOUBLE_EQ(out->patternFromSpin->value(), p.patternFrom);
        EXPECT_NEAR(out->patternToSpin->value(), p.patternTo, 1e-9);
        EXPECT_EQ(note("sMatrixFitNote"), c.sNote);
        EXPECT_EQ(!note("patternFitNote").isEmpty(), c.pNote);

        // Undo takes each fit back with its value and its note, down to the
        // first step; Redo brings them back, the note with the narrowing.
        clickSection(MainWindow::Geometry);
        for (qsizetype i = stepNotes.size() - 2; i >= 0; --i) {
            QTest::mouseClick(commandButton(wizard()->undoCommand()), Qt::LeftButton);
            EXPECT_EQ((QStringList{note("sMatrixFitNote"), note("patternFitNote")}), stepNotes.at(i))
                << "undone to step " << i;
        }
        for (qsizetype i = 1; i < stepNotes.size(); ++i) {
            QTest::mouseClick(commandButton(wizard()->redoCommand()), Qt::LeftButton);
            EXPECT_EQ((QStringList{note("sMatrixFitNote"), note("patternFitNote")}), stepNotes.at(i))
                << "redone to step " << i;
        }
        if (HasFailure())
            return;
    }
}

// A window the user sets anew after a fit is theirs: the note goes.
TEST_F(TypedFields, AWindowTypedAfterAFitDropsItsNote)
{
    createTask();
    typeOver(TypedField::RunTime, Selecting::TabIn, QStringLiteral("50"));
    pressKey(Qt::Key_Tab);
    ASSERT_FALSE(note("sMatrixFitNote").isEmpty());
    typeOver(TypedField::RecordingFrom, Selecting::CtrlA, QStringLiteral("40"));
    pressKey(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(wizard()->currentProject().sMatrixFrom, 40);
    EXPECT_DOUBLE_EQ(wizard()->currentProject().sMatrixTo, 50);
    EXPECT_TRUE(note("sMatrixFitNote").isEmpty());
    EXPECT_FALSE(note("patternFitNote").isEmpty()) << "the other window's note stays";
}

// The notes through language switches, as a user meets them: a run time
// of 50 ns finished by the switch itself, or by Tab before it, narrows both
// windows and the section built in the other language says so; Undo takes
// the notes away with the narrowing and Redo brings both back, whatever the
// language; the run time typed back to 115 takes them away and Undo brings
// them back; a window typed over loses its own; a start typed past the end
// that the fit takes back whole, finished by the switch, is no step.
TEST_F(TypedFields, TheNotesGoWithTheStepOfTheirFitThroughLanguageSwitches)
{
    const QStringList english{
        "The recording window was fitted to the run time of 50 ns: it was 100…110 ns, it is now 37.5…50 ns.",
        "The accumulation window was fitted to the run time of 50 ns: it was 100…110 ns, it is now 37.5…49.74 ns."};
    const QStringList russian{"Окно снятия подогнано под время счёта 50 нс: было 100…110 нс, стало 37.5…50 нс.",
                              "Окно накопления подогнано под время счёта 50 нс: было 100…110 нс, стало 37.5…49.74 нс."};
    const auto notes = [this] { return QStringList{note("sMatrixFitNote"), note("patternFitNote")}; };
    const QStringList none{QString(), QString()};
    const auto undoNow = [this](bool isUndo) {
        clickSection(MainWindow::Geometry);
        QTest::mouseClick(commandButton(isUndo ? wizard()->undoCommand() : wizard()->redoCommand()), Qt::LeftButton);
    };
    createTask();
    for (const bool finishedFirst : {false, true}) {
        SCOPED_TRACE(finishedFirst ? "50 and Tab, then the switch" : "50 finished by the switch");
        useLanguage("English");
        wizard()->newTask();
        clickSection(MainWindow::Output);
        clickBox(wizard()->outputPage()->patternCheck);
        typeOver(TypedField::RunTime, Selecting::CtrlA, QStringLiteral("50"));
        if (finishedFirst) {
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(notes(), english);
        }
        chooseLanguage("Русский");
        EXPECT_EQ(wizard()->currentProject().runTime, 50);
        EXPECT_DOUBLE_EQ(wizard()->currentProject().sMatrixFrom, 37.5);
        EXPECT_DOUBLE_EQ(wizard()->outputPage()->sFromSpin->value(), 37.5);
        EXPECT_EQ(wizard()->undoCount(), 2);
        EXPECT_EQ(notes(), russian);

        undoNow(true);
        EXPECT_EQ(wizard()->currentProject().runTime, 115);
        EXPECT_EQ(notes(), none);
        undoNow(false);
        EXPECT_EQ(wizard()->currentProject().runTime, 50);
        EXPECT_EQ(notes(), russian);
        chooseLanguage("English");
        EXPECT_EQ(notes(), english);

        // The start typed past the end comes back as it was: nothing changed.
        typeOver(TypedField::RecordingFrom, Selecting::CtrlA, QStringLiteral("90"));
        EXPECT_EQ(note("sMatrixFitNote"), QString()) << "a window being typed over still shows its note";
        chooseLanguage("Русский");
        EXPECT_DOUBLE_EQ(wizard()->currentProject().sMatrixFrom, 37.5);
        EXPECT_EQ(wizard()->undoCount(), 2);
        EXPECT_EQ(notes(), russian);
        chooseLanguage("English");

        typeOver(TypedField::RunTime, Selecting::TabIn, QStringLiteral("115"));
        pressKey(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(wizard()->currentProject().sMatrixTo, 50);
        EXPECT_EQ(notes(), none) << "a note of 50 ns on a run of 115 ns";
        undoNow(true);
        EXPECT_EQ(notes(), english);
        typeOver(TypedField::RecordingFrom, Selecting::CtrlA, QStringLiteral("40"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(notes(), (QStringList{QString(), english.at(1)}));
        if (HasFailure())
            return;
    }
}

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in every kind of field, in every state a
// field is in: clicked into, reached by Tab, a change typed and not yet
// finished, its typing undone, a value confirmed by Enter. Whose history the
// key walks: the field's own while it holds a change, the task's otherwise.
TEST_F(TypedFields, UndoKeysInAFieldWalkItsTypingWhileItLastsThenTheTasksHistory)
{
    enum class State { Clicked, TabbedIn, Typed, TypingUndone, Entered };
    enum class Effect { TaskUndo, TaskRedo, FieldUndo, FieldRedo, Nothing };
    // The effect of Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, in that order.
    const struct
    {
        State state;
        const char *name;
        Effect effects[3];
    } states[] = {
        {State::Clicked, "clicked into", {Effect::TaskUndo, Effect::TaskRedo, Effect::TaskRedo}},
        {State::TabbedIn, "reached by Tab", {Effect::TaskUndo, Effect::TaskRedo, Effect::TaskRedo}},
        {State::Typed, "typed in", {Effect::FieldUndo, Effect::Nothing, Effect::Nothing}},
        {State::TypingUndone, "typing undone", {Effect::TaskUndo, Effect::FieldRedo, Effect::FieldRedo}},
        {State::Entered, "confirmed by Enter", {Effect::TaskUndo, Effect::TaskRedo, Effect::TaskRedo}},
    };
    const struct
    {
        const char *what;
        int section; // Geometry: the property panel of the rectangle
        std::function<QWidget *()> field;
    } fields[] = {
        {"run time", MainWindow::Calculation, [this] { return wizard()->calculationPage()->timeSpin; }},
        {"task name", MainWindow::Calculation, [this] { return wizard()->calculationPage()->taskNameEdit; }},
        {"recording window from", MainWindow::Output, [this] { return wizard()->outputPage()->sFromSpin; }},
        {"signal file", MainWindow::Output, [this] { return wizard()->outputPage()->signalFileEdit; }},
        {"panel X from", MainWindow::Geometry,
         [this] { return wizard()->geometryPanel()->findChild<QWidget *>(QStringLiteral("shapeXMin")); }},
        {"panel name", MainWindow::Geometry,
         [this] { return wizard()->geometryPanel()->findChild<QWidget *>(QStringLiteral("shapeName")); }},
    };
    const struct
    {
        const char *name;
        QKeyCombination key;
    } keys[] = {
        {"Ctrl+Z", Qt::CTRL | Qt::Key_Z},
        {"Ctrl+Shift+Z", Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        {"Ctrl+Y", Qt::CTRL | Qt::Key_Y},
    };
    createTask();
    int rows = 0;
    for (const auto &f : fields) {
        for (const auto &s : states) {
            for (int key = 0; key < 3; ++key) {
                const auto &k = keys[key];
                SCOPED_TRACE(std::string(f.what) + ", " + s.name + ", " + k.name);
                // A rectangle; the run-time measurement ticked on and off;
                // Undo: one step to undo and one to redo, neither in the field.
                wizard()->newTask();
                drawRectangleAt({40, 20}, {90, 50});
                const QString drawn = project();
                clickSection(MainWindow::Output);
                clickBox(wizard()->outputPage()->timingCheck);
                const QString ticked = project();
                clickBox(wizard()->outputPage()->timingCheck);
                const QString unticked = project();
                clickSection(MainWindow::Geometry);
                QTest::mouseClick(commandButton(wizard()->undoCommand()), Qt::LeftButton);
                ASSERT_EQ(project(), ticked);
                ASSERT_EQ(wizard()->undoCount(), 2);
                ASSERT_EQ(wizard()->redoCount(), 1);

                if (f.section == MainWindow::Geometry)
                    pickFirstObject();
                else
                    clickSection(f.section);
                QWidget *field = f.field();
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(field->isVisible());
                QLineEdit *edit = lineEditOf(field);
                const QString shown = edit->text();
                QString typed;
                switch (s.state) {
                case State::Clicked:
                    QTest::mouseClick(edit, Qt::LeftButton);
                    break;
                case State::TabbedIn:
                    QTest::mouseClick(edit, Qt::LeftButton);
                    pressKey(Qt::SHIFT | Qt::Key_Backtab);
                    pressKey(Qt::Key_Tab);
                    break;
                case State::Typed:
                case State::TypingUndone:
                    selectInField(field, Selecting::CtrlA);
                    typeKeys(QStringLiteral("7"), [] {});
                    typed = edit->text();
                    ASSERT_NE(typed, shown);
                    if (s.state == State::TypingUndone) {
                        pressKey(Qt::CTRL | Qt::Key_Z);
                        ASSERT_EQ(edit->text(), shown);
                    }
                    break;
                case State::Entered: {
                    // The value it shows, typed and confirmed: no change, so
                    // Redo stays.
                    auto *box = qobject_cast<QDoubleSpinBox *>(field);
                    const QString same = box ? box->cleanText() : edit->text();
                    selectInField(field, Selecting::CtrlA);
                    typeKeys(same, [] {});
                    pressKey(Qt::Key_Return);
                    break;
                }
                }
                ASSERT_TRUE(QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget()));
                if (s.state != State::Typed) {
                    ASSERT_EQ(project(), ticked) << "nothing changed the task";
                }
                ASSERT_EQ(wizard()->redoCount(), 1);

                pressKey(k.key);
                switch (s.effects[key]) {
                case Effect::TaskUndo:
                    EXPECT_EQ(project(), drawn);
                    EXPECT_EQ(wizard()->undoCount(), 1);
                    EXPECT_EQ(wizard()->redoCount(), 2);
                    break;
                case Effect::TaskRedo:
                    EXPECT_EQ(project(), unticked);
                    EXPECT_EQ(wizard()->undoCount(), 3);
                    EXPECT_EQ(wizard()->redoCount(), 0);
                    break;
                case Effect::FieldUndo:
                    EXPECT_EQ(edit->text(), shown);
                    EXPECT_EQ(project(), ticked);
                    EXPECT_EQ(wizard()->undoCount(), 2);
                    EXPECT_EQ(wizard()->redoCount(), 1);
                    break;
                case Effect::FieldRedo:
                case Effect::Nothing:
                    EXPECT_EQ(edit->text(), typed);
                    EXPECT_EQ(wizard()->undoCount(), 2);
                    EXPECT_EQ(wizard()->redoCount(), 1);
                    break;
                }
                ++rows;
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_EQ(rows, 90);
}

// Undo and Redo from the tool bar's buttons, or run as a menu runs them,
// while a value is being typed: the value is first a step of its own, so
// Undo takes exactly it away and Redo brings it back.
TEST_F(TypedFields, UndoAndRedoWhileTypingFirstMakeTheTypedValueAStep)
{
    createTask();
    const struct
    {
        const char *what;
        bool button; // else the command run as a menu runs it
        std::function<QWidget *()> field;
        int section;
        QString typed;
        std::function<bool(const tpl::Project &)> holds;
    } cases[] = {
        {"panel X from, Undo button", true,
         [this] { return wizard()->geometryPanel()->findChild<QWidget *>(QStringLiteral("shapeXMin")); },
         MainWindow::Geometry, QStringLiteral("45"),
         [](const tpl::Project &p) { return p.shapes.value(0).x1 == 45; }},
        {"panel name, Undo button", true,
         [this] { return wizard()->geometryPanel()->findChild<QWidget *>(QStringLiteral("shapeName")); },
         MainWindow::Geometry, QStringLiteral("iris"),
         [](const tpl::Project &p) { return p.shapes.value(0).name == QLatin1String("iris"); }},
        {"run time, the command", false, [this] { return wizard()->calculationPage()->timeSpin; },
         MainWindow::Calculation, QStringLiteral("150"),
         [](const tpl::Project &p) { return p.runTime == 150 && p.sMatrixFrom == 100 && p.sMatrixTo == 110; }},
        {"signal file, the command", false, [this] { return wizard()->outputPage()->signalFileEdit; },
         MainWindow::Output, QStringLiteral("probe"),
         [](const tpl::Project &p) { return p.signalFile == QLatin1String("probe"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A rectangle and, before it, a run time change: the setting where the fault showed.
        wizard()->newTask();
        typeOver(TypedField::RunTime, Selecting::TabIn, QStringLiteral("120"));
        pressKey(Qt::Key_Tab);
        drawRectangleAt({40, 20}, {90, 50});
        const QString before = project();
        ASSERT_EQ(wizard()->undoCount(), 2);
        const auto undoNow = [&](bool isUndo) {
            QAction *command = isUndo ? wizard()->undoCommand() : wizard()->redoCommand();
            if (c.button)
                QTest::mouseClick(commandButton(command), Qt::LeftButton);
            else
                command->trigger();
        };

        for (const bool isUndo : {true, false}) {
            SCOPED_TRACE(isUndo ? "Undo" : "Redo");
            if (c.section == MainWindow::Geometry)
                pickFirstObject();
            else
                clickSection(c.section);
            QWidget *field = c.field();
            ASSERT_NE(field, nullptr);
            selectInField(field, Selecting::CtrlA);
            typeKeys(c.typed, [] {});
            undoNow(isUndo);
            if (isUndo) {
                // Exactly the typed value is gone; the run time stays.
                EXPECT_EQ(project(), before);
                EXPECT_EQ(wizard()->currentProject().runTime, 120);
                EXPECT_EQ(wizard()->undoCount(), 2);
                EXPECT_EQ(wizard()->redoCount(), 1);
                EXPECT_NE(lineEditOf(field)->text(), c.typed);
                undoNow(false);
                EXPECT_TRUE(c.holds(wizard()->currentProject())) << project().toStdString();
                EXPECT_EQ(wizard()->undoCount(), 3);
                EXPECT_EQ(wizard()->redoCount(), 0);
                // Back to where the Redo row starts: an undone step to redo.
                undoNow(true);
                ASSERT_EQ(project(), before);
            } else {
                // The typed value is a new step: nothing is left to redo.
                EXPECT_TRUE(c.holds(wizard()->currentProject())) << project().toStdString();
                EXPECT_EQ(wizard()->undoCount(), 3);
                EXPECT_EQ(wizard()->redoCount(), 0);
            }
        }
    }
}

// An Undo that brings back a form in which the focused field is disabled:
// the field loses the focus and finishes its edit then, which must record
// nothing, or the step just undone could never be redone.
TEST_F(TypedFields, UndoThatDisablesTheFocusedFieldKeepsRedo)
{
    createTask();
    clickSection(MainWindow::Calculation);
    CalculationPage *calc = wizard()->calculationPage();
    const QString single = project();
    clickBox(calc->freqRangeRadio);
    const QString ranged = project();
    ASSERT_NE(ranged, single);
    for (const bool viaKey : {true, false}) {
        SCOPED_TRACE(viaKey ? "Ctrl+Z in the field" : "the Undo command");
        QTest::mouseClick(lineEditOf(calc->freqStepSpin), Qt::LeftButton);
        ASSERT_TRUE(calc->freqStepSpin->hasFocus());
        if (viaKey)
            pressKey(Qt::CTRL | Qt::Key_Z);
        else
            wizard()->undoCommand()->trigger();
        EXPECT_EQ(project(), single);
        EXPECT_FALSE(calc->freqStepSpin->isEnabled());
        EXPECT_EQ(wizard()->undoCount(), 0);
        EXPECT_EQ(wizard()->redoCount(), 1);
        wizard()->redoCommand()->trigger();
        EXPECT_EQ(project(), ranged);
    }
}

// The grid step's and the frequency step's arrows, arrow keys and wheel on a
// clicked field keep the value's scale: a step down never takes it below a
// tenth of what it was, a step up never above ten times. Page Up, Page Down
// and a notch with Ctrl held are ten such steps, each sized where it starts
// (1.1 mm down a page is 0.91 mm, not 0.1 mm). Every step is the task's.
TEST_F(TypedFields, StepFieldsKeepTheirScaleByArrowsWheelAndPages)
{
    installWheelGuard();
    createTask();
    // A starting value and where a page takes it down and up.
    struct Page
    {
        double start, down, up;
    };
    const struct
    {
        const char *name;
        TypedField field;
        QList<Page> pages;
    } fields[] = {
        {"grid step", TypedField::GridStep,
         {{1.0, 0.9, 2},
          {0.1, 0.09, 0.2},
          {2.5, 1.5, 3.5},
          {0.5, 0.4, 0.6},
          {10, 9, 20},
          {0.001, 0.001, 0.002},
          {1000, 900, 1000},
          {0.25, 0.15, 0.35},
          {1.1, 0.91, 2.1},
          {9.95, 8.95, 19.05},
          {1.05, 0.86, 2.05}}},
        {"frequency step", TypedField::FrequencyStep,
         {{0.1, 0.09, 0.2},
          {1.1, 0.91, 2.1},
          {0.0001, 0.0001, 0.0002},
          {0.25, 0.15, 0.35},
          {5, 4, 6},
          {0.095, 0.085, 0.15},
          {1000, 900, 2000}}},
    };
    // The task's value of the field: the step between its first two
    // frequencies, from 3 GHz to ten steps of the row's value above it.
    const auto taskValue = [this](TypedField f) {
        const tpl::Project &p = wizard()->currentProject();
        if (f == TypedField::GridStep)
            return p.delta;
        return p.frequencies.size() > 1 ? p.frequencies.at(1) - p.frequencies.at(0) : 0.0;
    };
    CalculationPage *calc = wizard()->calculationPage();
    int steps = 0, pages = 0;
    for (const auto &field : fields) {
        QDoubleSpinBox *box = spin(field.field);
        QLineEdit *edit = lineEditOf(box);
        const auto arrowButton = [box](bool up) {
            QStyleOptionSpinBox option;
            option.initFrom(box);
            option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
            option.frame = true;
            return box->style()
                ->subControlRect(QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box)
                .center();
        };
        // A notch as the window system delivers it, to whatever is under the pointer.
        const auto notch = [this, edit](bool up, Qt::KeyboardModifiers held) {
            static ulong time = 1000000;
            time += 10000;
            const QPoint at = edit->rect().center();
            QWindowSystemInterface::handleWheelEvent(window.windowHandle(), time, QPointF(edit->mapTo(&window, at)),
                                                     QPointF(edit->mapToGlobal(at)), QPoint(),
                                                     QPoint(0, up ? 120 : -120), held);
            QWindowSystemInterface::flushWindowSystemEvents();
            QCoreApplication::processEvents();
        };
        const struct
        {
            const char *name;
            bool page;
            std::function<void(bool up)> step;
        } ways[] = {
            {"wheel notch", false, [notch](bool up) { notch(up, Qt::NoModifier); }},
            {"arrow key", false, [](bool up) { pressKey(QKeyCombination(up ? Qt::Key_Up : Qt::Key_Down)); }},
            {"arrow button", false,
             [box, arrowButton](bool up) { QTest::mouseClick(box, Qt::LeftButton, {}, arrowButton(up)); }},
            {"page key", true, [](bool up) { pressKey(QKeyCombination(up ? Qt::Key_PageUp : Qt::Key_PageDown)); }},
            {"wheel notch with Ctrl", true, [notch](bool up) { notch(up, Qt::ControlModifier); }},
        };
        clickSection(MainWindow::Calculation);
        if (field.field == TypedField::FrequencyStep)
            clickBox(calc->freqRangeRadio);
        ASSERT_TRUE(box->isEnabled());
        for (const Page &page : field.pages) {
            if (field.field == TypedField::FrequencyStep) {
                typeInto(calc->freqStartSpin, QStringLiteral("3"), true);
                typeInto(calc->freqEndSpin, QString::number(3 + 10 * page.start), true);
            }
            for (const auto &way : ways) {
                for (const bool up : {false, true}) {
                    const double start = page.start;
                    SCOPED_TRACE(std::string(field.name) + " " + std::to_string(start) + ", " + way.name
                                 + (up ? " up" : " down"));
                    selectInField(box, Selecting::CtrlA);
                    typeKeys(QString::number(start), [] {});
                    pressKey(Qt::Key_Return);
                    ASSERT_NEAR(taskValue(field.field), start, 1e-9);
                    way.step(up);
                    const double now = box->value();
                    if (up) {
                        EXPECT_LE(now, start * 10);
                        EXPECT_TRUE(now > start || start == box->maximum()) << now;
                    } else {
                        EXPECT_GE(now, start / 10);
                        EXPECT_TRUE(now < start || start == box->minimum()) << now;
                    }
                    if (way.page) {
                        EXPECT_DOUBLE_EQ(now, up ? page.up : page.down);
                        ++pages;
                    }
                    EXPECT_NEAR(taskValue(field.field), now, 1e-9);
                    ++steps;
                }
            }
        }
    }
    EXPECT_EQ(steps, 180);
    EXPECT_EQ(pages, 72);
}

} // namespace

namespace {

// On a display of its own, with pictures for a person to look at
// (UMX_SCREENSHOT_DIR): the Output section after the run time was typed
// down to 50 ns with the pattern on, in both languages, and the Calculation
// section with the grid step one step below 1 mm. No window manager
// makes the window active there: keys go to the field clicked into.
using TypedFieldsOnScreen = WizardHands<DesignerOnScreenTest>;

TEST_F(TypedFieldsOnScreen, TheOutputSectionSaysWhichWindowsTheRunTimeNarrowed)
{
    installWheelGuard();
    createTask();
    const struct
    {
        const char *language;
        const char *recording;
        const char *accumulation;
    } languages[] = {
        {"English", "The recording window was fitted to the run time of 50 ns: it was 100…110 ns, it is now 37.5…50 ns.",
         "The accumulation window was fitted to the run time of 50 ns: it was 100…110 ns, it is now 37.5…49.74 ns."},
        {"Русский", "Окно снятия подогнано под время счёта 50 нс: было 100…110 нс, стало 37.5…50 нс.",
         "Окно накопления подогнано под время счёта 50 нс: было 100…110 нс, стало 37.5…49.74 нс."},
    };
    for (const auto &l : languages) {
        SCOPED_TRACE(l.language);
        useLanguage(l.language);
        wizard()->newTask();
        clickSection(MainWindow::Output);
        clickBox(wizard()->outputPage()->patternCheck);
        clickSection(MainWindow::Calculation);
        QLineEdit *time = lineEditOf(wizard()->calculationPage()->timeSpin);
        QTest::mouseClick(time, Qt::LeftButton);
        QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(time, Qt::Key_5);
        EXPECT_EQ(wizard()->currentProject().sMatrixTo, 110) << "a digit on the way fitted the windows";
        QTest::keyClick(time, Qt::Key_0);
        QTest::keyClick(time, Qt::Key_Return);
        ASSERT_EQ(wizard()->currentProject().runTime, 50);

        // The grid step, one step down from 1 mm by its arrow key (the wheel
        // goes to a field of the active window only).
        QDoubleSpinBox *delta = wizard()->calculationPage()->deltaSpin;
        QTest::mouseClick(lineEditOf(delta), Qt::LeftButton);
        QTest::keyClick(delta, Qt::Key_Down);
        EXPECT_GE(wizard()->currentProject().delta, 0.1);
        EXPECT_LT(wizard()->currentProject().delta, 1);
        picture(QStringLiteral("grid_step_notch"));

        clickSection(MainWindow::Output);
        OutputPage *out = wizard()->outputPage();
        auto *recording = out->findChild<QLabel *>(QStringLiteral("sMatrixFitNote"));
        auto *accumulation = out->findChild<QLabel *>(QStringLiteral("patternFitNote"));
        ASSERT_TRUE(recording && accumulation);
        EXPECT_EQ(recording->text(), QString::fromUtf8(l.recording));
        EXPECT_EQ(accumulation->text(), QString::fromUtf8(l.accumulation));
        EXPECT_TRUE(recording->isVisible());
        EXPECT_TRUE(accumulation->isVisible());
        // The recording window's note in view, as the user scrolls to it.
        out->ensureWidgetVisible(recording);
        picture(QStringLiteral("output_windows_fitted"));
        out->ensureWidgetVisible(accumulation);
        picture(QStringLiteral("output_pattern_fitted"));
    }
}

// The run time typed down to 50 ns with the pattern on and left unfinished,
// then the language switched through the menu: the rebuilt Output section
// shows both notes, in the new language, each under its window.
TEST_F(TypedFieldsOnScreen, TheOutputSectionBuiltByALanguageSwitchSaysWhatTheRunTimeNarrowed)
{
    createTask();
    const struct
    {
        const char *from;
        const char *to;
        const char *recording;
    } switches[] = {
        {"English", "Русский", "Окно снятия подогнано под время счёта 50 нс: было 100…110 нс, стало 37.5…50 нс."},
        {"Русский", "English",
         "The recording window was fitted to the run time of 50 ns: it was 100…110 ns, it is now 37.5…50 ns."},
    };
    for (const auto &s : switches) {
        SCOPED_TRACE(std::string(s.from) + " to " + s.to);
        useLanguage(s.from);
        wizard()->newTask();
        clickSection(MainWindow::Output);
        clickBox(wizard()->outputPage()->patternCheck);
        clickSection(MainWindow::Calculation);
        QLineEdit *time = lineEditOf(wizard()->calculationPage()->timeSpin);
        QTest::mouseClick(time, Qt::LeftButton);
        QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(time, QStringLiteral("50"));
        chooseLanguage(s.to);
        ASSERT_EQ(wizard()->currentProject().runTime, 50);

        clickSection(MainWindow::Output);
        OutputPage *out = wizard()->outputPage();
        auto *recording = out->findChild<QLabel *>(QStringLiteral("sMatrixFitNote"));
        auto *accumulation = out->findChild<QLabel *>(QStringLiteral("patternFitNote"));
        ASSERT_TRUE(recording && accumulation);
        EXPECT_EQ(recording->text(), QString::fromUtf8(s.recording));
        EXPECT_TRUE(recording->isVisible());
        EXPECT_TRUE(accumulation->isVisible());
        EXPECT_FALSE(accumulation->text().isEmpty());
        out->ensureWidgetVisible(recording);
        picture(QStringLiteral("output_fitted_by_language_switch"));
        out->ensureWidgetVisible(accumulation);
        picture(QStringLiteral("output_pattern_fitted_by_language_switch"));
    }
}

} // namespace
