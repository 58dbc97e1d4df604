// The number fields of the wizard and of the designer's dialogs under a
// hand's keys, in both languages, each on its locale: what is typed key by
// key reaches the written task file (5e-1 into the grid step is 0.5 mm), a
// frequency field pages within its scale, and seeded walks of keys through
// every field of a window change nothing but the field and what the window
// derives from it.
#include "calculationpage.h"
#include "calculatordialog.h"
#include "canvasfixtures.h"
#include "designerscreens.h"
#include "formtesting.h"
#include "guitestenvironment.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "numberfieldhands.h"
#include "outputpage.h"
#include "outputwindows.h"
#include "portdialog.h"
#include "projectexport.h"
#include "projecttext.h"
#include "propertypanel.h"
#include "runplanpage.h"
#include "shapedialog.h"
#include "taskfiles.h"
#include "taskreader.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace numberhands;

// A field by its row's label in the current language.
NumberSpin *fieldAt(QWidget *root, const char *russian, const char *english)
{
    return qobject_cast<NumberSpin *>(
        fieldByLabel<QDoubleSpinBox>(root, QString::fromUtf8(isEnglish() ? english : russian)));
}

// The task as its written file reads back, with its .sig files beside it.
tpl::Project writtenAndReadBack(const tpl::Project &project)
{
    QTemporaryDir dir;
    EXPECT_TRUE(tpl::exportProject(dir.path(), project, {}).ok);
    const tpl::ReadResult read = tpl::readTaskFile(QDir(dir.path()).filePath(project.name + QStringLiteral(".tpl")));
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join(QLatin1Char('\n')).toStdString();
    return read.project;
}

// A dielectric block and an active port fed from a comb .sig file.
tpl::Project dielectricTask()
{
    tpl::Project p;
    p.name = QStringLiteral("task");
    tpl::Shape slab = rectShape(1, QStringLiteral("slab"), 60, 20, 120, 60);
    slab.material = 3;
    slab.eps = 2;
    p.shapes = {slab};
    tpl::Port in = combPort(10, 70);
    in.id = 2;
    in.name = QStringLiteral("in");
    in.epsFromMedium = false;
    p.ports = {in};
    return p;
}

// The dielectric task over 30 frequencies, split ten to a task.
tpl::Project splitTask()
{
    tpl::Project p = dielectricTask();
    p.splitTasks = true;
    for (int f = 1; f <= 30; ++f)
        p.frequencies.append(f);
    return p;
}

class WizardFieldsOnScreen : public ::testing::Test
{
public:
    void open(const User &user, const tpl::Project &task)
    {
        if (window)
            window->close();
        window.reset();
        // A guard puts back what it found: the old one goes first.
        guard.reset();
        guard = std::make_unique<UserGuard>(user);
        window = std::make_unique<MainWindow>();
        window->setProject(task);
        window->resize(1280, 900);
        window->show();
        activate(window.get());
    }
    void TearDown() override
    {
        dropTip();
        if (window)
            window->close();
        window.reset();
        guard.reset();
    }
    const tpl::Project &task() const { return window->currentProject(); }
    CalculationPage *calc() const { return window->calculationPage(); }
    OutputPage *out() const { return window->outputPage(); }
    static NumberSpin *spin(QDoubleSpinBox *field) { return qobject_cast<NumberSpin *>(field); }
    NumberSpin *sweep(const char *name) const
    {
        return window->runPlan()->findChild<NumberSpin *>(QLatin1String(name));
    }
    void showGeometry()
    {
        window->showSection(MainWindow::Geometry);
        window->canvas()->setSelection({SelectionKind::Shape, 1, -1});
        QApplication::processEvents();
    }

    std::unique_ptr<UserGuard> guard;
    std::unique_ptr<MainWindow> window;
};

// Where a typed field puts its value in the task, and reads it back.
struct TaskValue
{
    std::function<void(tpl::Project &, double)> set;
    std::function<double(const tpl::Project &)> get;
};

TaskValue taskMember(double tpl::Project::*m)
{
    return {[m](tpl::Project &p, double v) { p.*m = v; }, [m](const tpl::Project &p) { return p.*m; }};
}

TaskValue blockMember(double tpl::Shape::*m)
{
    return {[m](tpl::Project &p, double v) { p.shapes[0].*m = v; },
            [m](const tpl::Project &p) { return p.shapes.value(0).*m; }};
}

TaskValue singleFrequency()
{
    return {[](tpl::Project &p, double v) { p.frequencies = {v}; },
            [](const tpl::Project &p) { return p.frequencies.value(0); }};
}

// What the tester typed, and its kin, key by key into the wizard's fields,
// then Tab, read back from the task file the wizard writes; a decimal comma
// in every session, Russian or English, on a Russian or English locale or
// a bare session's C locale (0,5 into the grid step was 5 mm on the last
// two). The task differs from the one before only in the field's value and
// the windows fitted to it, and the typed value is one step of the history,
// which Undo takes back.
TEST_F(WizardFieldsOnScreen, TheTaskFileHoldsWhatWasTypedKeyByKey)
{
    const struct
    {
        const char *what;
        int section;
        std::function<NumberSpin *(WizardFieldsOnScreen *)> field;
        const char *keys;
        TaskValue where;
        double value;
        // Typed in every session of commaSessions, not in each language on
        // its own locale.
        bool comma;
    } rows[] = {
        {"5e-1 into the grid step", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->deltaSpin); },
         "5e-1", taskMember(&tpl::Project::delta), 0.5, false},
        {"0,5 into the grid step", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->deltaSpin); },
         "0,5", taskMember(&tpl::Project::delta), 0.5, true},
        {"1e2 into the run time", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->timeSpin); }, "1e2",
         taskMember(&tpl::Project::runTime), 100, false},
        {"1e300 into the run time", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->timeSpin); },
         "1e300", taskMember(&tpl::Project::runTime), 1000, false},
        {"2.45E0 into the frequency", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->freqSpin); },
         "2.45E0", singleFrequency(), 2.45, false},
        {"2,45 into the frequency", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->freqSpin); },
         "2,45", singleFrequency(), 2.45, true},
        {"1.5e2 into X to", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->xMaxSpin); }, "1.5e2",
         taskMember(&tpl::Project::xMax), 150, false},
        {"4e0 into the block's eps", MainWindow::Geometry,
         [](auto *t) {
             return fieldAt(t->window->geometryPanel(), "Проницаемость eps:", "Permittivity eps:");
         },
         "4e0", blockMember(&tpl::Shape::eps), 4, false},
        {"2,5 into the block's eps", MainWindow::Geometry,
         [](auto *t) {
             return fieldAt(t->window->geometryPanel(), "Проницаемость eps:", "Permittivity eps:");
         },
         "2,5", blockMember(&tpl::Shape::eps), 2.5, true},
        {"7E1 into the block's X to", MainWindow::Geometry,
         [](auto *t) { return fieldAt(t->window->geometryPanel(), "X до:", "X to:"); }, "7E1",
         blockMember(&tpl::Shape::x2), 70, false},
    };
    for (const auto &row : rows) {
        for (const User &user : row.comma ? commaSessions() : users()) {
            SCOPED_TRACE(std::string(row.what) + " (" + user.name + ")");
            open(user, dielectricTask());
            if (row.section == MainWindow::Geometry)
                showGeometry();
            else
                window->showSection(row.section);
            const tpl::Project before = task();
            tpl::Project expected = before;
            row.where.set(expected, row.value);
            // The recording and accumulation windows fitted to a form's value.
            if (row.section == MainWindow::Calculation)
                fitOutputWindows(expected);
            NumberSpin *field = row.field(this);
            ASSERT_NE(field, nullptr);
            typeOver(field, QString::fromLatin1(row.keys));
            EXPECT_EQ(field->text(), field->textFromValue(row.value) + field->suffix());
            EXPECT_EQ(projecttext::projectText(task()).toStdString(),
                      projecttext::projectText(expected).toStdString());
            EXPECT_EQ(row.where.get(writtenAndReadBack(task())), row.value);
            EXPECT_EQ(window->undoCount(), 1);
            ASSERT_TRUE(window->undoCommand()->isEnabled());
            window->undoCommand()->trigger();
            EXPECT_EQ(projecttext::projectText(task()).toStdString(),
                      projecttext::projectText(before).toStdString());
            window->redoCommand()->trigger();
            EXPECT_EQ(projecttext::projectText(task()).toStdString(),
                      projecttext::projectText(expected).toStdString());
        }
    }
    // The grid step's line as the task file writes it.
    for (const bool comma : {false, true}) {
        for (const User &user : comma ? commaSessions() : users()) {
            open(user, dielectricTask());
            typeOver(spin(calc()->deltaSpin), comma ? QStringLiteral("0,5") : QStringLiteral("5e-1"));
            bool found = false;
            for (const tpl::TaskFile &file : tpl::buildTaskFiles(task()))
                found = found || file.taskText.contains(QStringLiteral(" DELTA  0.5;"));
            EXPECT_TRUE(found) << user.name << (comma ? ", 0,5" : ", 5e-1");
        }
    }
    // A count: 25 frequencies per task split the 30 into two task files,
    // not the ten's three, in one step of the history.
    for (const User &user : commaSessions()) {
        SCOPED_TRACE(std::string("25 frequencies per task (") + user.name + ")");
        open(user, splitTask());
        ASSERT_EQ(tpl::buildTaskFiles(task()).size(), 3);
        tpl::Project expected = task();
        expected.freqsPerTask = 25;
        fitOutputWindows(expected);
        typeOver(spin(calc()->perTaskSpin), QStringLiteral("25"));
        EXPECT_EQ(editOf(calc()->perTaskSpin)->text().toStdString(),
                  user.english ? "25 frequencies per task" : "25 частот в задании");
        EXPECT_EQ(projecttext::projectText(task()).toStdString(), projecttext::projectText(expected).toStdString());
        const QList<tpl::TaskFile> files = tpl::buildTaskFiles(task());
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(files[0].frequencies.size(), 25);
        EXPECT_EQ(files[1].frequencies.size(), 5);
        EXPECT_EQ(window->undoCount(), 1);
    }
}

// How a hand finishes a field: Tab to the next one, Return, or a click into
// another field of the page.
enum class Finish { Tab, Return, Click };

const char *finishName(Finish finish)
{
    switch (finish) {
    case Finish::Tab:
        return "Tab";
    case Finish::Return:
        return "Return";
    case Finish::Click:
        return "a click elsewhere";
    }
    return "";
}

const char *const kNotANumberRu = "Сюда вводится число — например 12, -0.5 или 5e-1.";
const char *const kNotANumberEn = "This field takes a number, e.g. 12, -0.5 or 5e-1.";

// Text left unfinished in a wizard field, which follows the typing number by
// number, key by key and then finished: the field, and the task with it, is
// back at the value from before the edit, not the last number on the way
// (5 of 5e, 2 of 2,5 frequencies per task, which was 25 in every session),
// its tip says so, and no step reaches the history.
TEST_F(WizardFieldsOnScreen, UnfinishedTextBringsBackTheValueFromBeforeTheEditNotTheLastNumberTyped)
{
    // The recording window open to typing beside the port fed from a file.
    tpl::Project start = dielectricTask();
    start.sMatrixLimitWideband = true;
    const tpl::Project split = splitTask();
    const struct
    {
        const char *what;
        int section;
        std::function<NumberSpin *(WizardFieldsOnScreen *)> field;
        const char *keys;
        const char *whyRu, *whyEn;
        const char *shownRu, *shownEn; // the value from before the edit
        bool russianOnly = false;
        // The keys go straight to the field's line edit, as a probe sends
        // them: the field itself gets none.
        bool straight = false;
        // Typed in every session of commaSessions, into this task.
        bool comma = false;
        const tpl::Project *task = nullptr;
    } rows[] = {
        {"5e over a grid step of 1 mm", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->deltaSpin); },
         "5e", kNotANumberRu, kNotANumberEn, "1 мм", "1 mm"},
        {"5e straight to the line edit over a grid step of 1 mm", MainWindow::Calculation,
         [](auto *t) { return spin(t->calc()->deltaSpin); }, "5e", kNotANumberRu, kNotANumberEn, "1 мм", "1 mm",
         false, true},
        {"0,5e over a grid step, with a decimal comma", MainWindow::Calculation,
         [](auto *t) { return spin(t->calc()->deltaSpin); }, "0,5e", kNotANumberRu, kNotANumberEn, "1 мм", "1 mm"},
        {"1e- over a run time of 115 ns", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->timeSpin); },
         "1e-", kNotANumberRu, kNotANumberEn, "115 нс", "115 ns"},
        {"5e+ over X to", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->xMaxSpin); }, "5e+",
         kNotANumberRu, kNotANumberEn, "240 мм", "240 mm"},
        {"a point over a grid step", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->deltaSpin); },
         ".", kNotANumberRu, kNotANumberEn, "1 мм", "1 mm"},
        {"a minus over X to", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->xMaxSpin); }, "-",
         kNotANumberRu, kNotANumberEn, "240 мм", "240 mm"},
        {"20e over the frequency", MainWindow::Calculation, [](auto *t) { return spin(t->calc()->freqSpin); },
         "20e", kNotANumberRu, kNotANumberEn, "4 ГГц", "4 GHz"},
        {"a grid step of 0.0 under its range", MainWindow::Calculation,
         [](auto *t) { return spin(t->calc()->deltaSpin); }, "0.0",
         "Поле принимает числа от 0.001 до 1000 мм.", "The field takes numbers from 0.001 to 1000 mm.", "1 мм",
         "1 mm"},
        {"5e over the recording window's end", MainWindow::Output, [](auto *t) { return spin(t->out()->sToSpin); },
         "5e", kNotANumberRu, kNotANumberEn, "110 нс", "110 ns"},
        // A count that follows the typing: 2 on the way, never 25.
        {"2,5 over ten frequencies per task", MainWindow::Calculation,
         [](auto *t) { return spin(t->calc()->perTaskSpin); }, "2,5", kWholeOnlyRu, kWholeOnlyEn,
         "10 частот в задании", "10 frequencies per task", false, false, true, &split},
        {"2.5 over ten frequencies per task", MainWindow::Calculation,
         [](auto *t) { return spin(t->calc()->perTaskSpin); }, "2.5", kWholeOnlyRu, kWholeOnlyEn,
         "10 частот в задании", "10 frequencies per task", false, false, true, &split},
    };
    for (const auto &row : rows) {
        for (const User &user : row.comma ? commaSessions() : users()) {
            if (row.russianOnly && user.english)
                continue;
            for (const Finish finish : {Finish::Tab, Finish::Return, Finish::Click}) {
                SCOPED_TRACE(std::string(row.what) + ", then " + finishName(finish) + " (" + user.name + ")");
                open(user, row.task ? *row.task : start);
                window->showSection(row.section);
                const QString before = projecttext::projectText(task());
                NumberSpin *field = row.field(this);
                ASSERT_NE(field, nullptr);
                const double held = field->value();
                QLineEdit *edit = editOf(field);
                if (row.straight) {
                    QTest::mouseClick(edit, Qt::LeftButton);
                    edit->setSelection(0, edit->text().size() - field->suffix().size());
                } else {
                    selectNumber(field);
                }
                for (const QChar c : QString::fromLatin1(row.keys))
                    QTest::keyClicks(row.straight ? edit : QApplication::focusWidget(), QString(c));
                dropTip();
                QString tip;
                switch (finish) {
                case Finish::Tab:
                    tabAway();
                    tip = tipAfterFocusMoved();
                    break;
                case Finish::Return:
                    pressEnter();
                    tip = shownTip();
                    break;
                case Finish::Click:
                    QTest::mouseClick(row.section == MainWindow::Output ? out()->signalFileEdit
                                                                        : calc()->taskNameEdit,
                                      Qt::LeftButton);
                    EXPECT_FALSE(field->hasFocus());
                    tip = tipAfterFocusMoved();
                    break;
                }
                EXPECT_EQ(field->value(), held);
                EXPECT_EQ(editOf(field)->text().toStdString(), user.english ? row.shownEn : row.shownRu);
                EXPECT_EQ(tip.toStdString(),
                          keptTip(row.whyRu, row.whyEn, QString::fromUtf8(user.english ? row.shownEn : row.shownRu))
                              .toStdString());
                EXPECT_EQ(projecttext::projectText(task()).toStdString(), before.toStdString());
                EXPECT_EQ(window->undoCount(), 0);
                EXPECT_FALSE(window->undoCommand()->isEnabled());
                dropTip();
            }
        }
    }
}

// Everything the Output section's fields show, one field a line.
QString outputFieldsText(const OutputPage *page)
{
    QString text;
    for (const QAbstractSpinBox *spin : page->findChildren<QAbstractSpinBox *>())
        text += spin->text() + QLatin1Char('\n');
    for (const QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            text += edit->text() + QLatin1Char('\n');
    }
    for (const QAbstractButton *box : page->findChildren<QAbstractButton *>())
        text += box->text() + (box->isChecked() ? QStringLiteral(": on\n") : QStringLiteral(": off\n"));
    for (const QLabel *note : {page->sMatrixFitNote, page->patternFitNote})
        text += note->text() + QLatin1Char('\n');
    return text;
}

// A recording or accumulation window typed past the run and fitted back to
// the value its field had (100 into the end of 15...20 ns with a run of
// 20 ns), key by key and then Return, Tab or a click into another field: the
// task has not changed, so no other window is fitted (not even one the run
// never held, the pattern's 100...110 ns left while it is off), no field of
// the section changes, no step reaches the history and Undo stays off; the
// field's tip says why it is back.
TEST_F(WizardFieldsOnScreen, AWindowFittedBackToItsValueIsNoStepAndItsTipSaysWhy)
{
    const char *recordingRu = "Окно снятия кончается позже своего начала и не позже конца счёта, 20 нс.";
    const char *recordingEn = "The recording window ends after its start and no later than the end of the run, 20 ns.";
    const char *accumulationRu = "Окно накопления кончается позже своего начала и не позже конца счёта, 20 нс, "
                                 "на целом числе периодов.";
    const char *accumulationEn = "The accumulation window ends after its start and no later than the end of the "
                                 "run, 20 ns, on a whole number of periods.";
    // Both windows fitted to the run, the pattern on.
    tpl::Project fitted = dielectricTask();
    fitted.sMatrixLimitWideband = true;
    fitted.runTime = 20;
    fitted.patternOn = true;
    fitted.frequencies = {4};
    fitOutputWindows(fitted);
    ASSERT_EQ(fitted.sMatrixFrom, 15);
    ASSERT_EQ(fitted.sMatrixTo, 20);
    // The recording window fitted, the pattern off with its window at
    // 100...110 ns, as a task file may hold it.
    tpl::Project patternOff = dielectricTask();
    patternOff.sMatrixLimitWideband = true;
    patternOff.runTime = 20;
    patternOff.sMatrixFrom = 15;
    patternOff.sMatrixTo = 20;
    ASSERT_FALSE(patternOff.patternOn);
    ASSERT_EQ(patternOff.patternFrom, 100);
    ASSERT_EQ(patternOff.patternTo, 110);
    const struct
    {
        const char *what;
        const tpl::Project *start;
        std::function<NumberSpin *(WizardFieldsOnScreen *)> field;
        const char *keys;
        const char *whyRu, *whyEn;
        const char *shownRu, *shownEn;
    } rows[] = {
        {"100 into the recording window's end", &fitted, [](auto *t) { return spin(t->out()->sToSpin); }, "100",
         recordingRu, recordingEn, "20 нс", "20 ns"},
        {"30 into the recording window's start", &fitted, [](auto *t) { return spin(t->out()->sFromSpin); }, "30",
         recordingRu, recordingEn, "15 нс", "15 ns"},
        {"100 into the accumulation window's end", &fitted, [](auto *t) { return spin(t->out()->patternToSpin); },
         "100", accumulationRu, accumulationEn, "19.74 нс", "19.74 ns"},
        {"19.9 into the accumulation window's end", &fitted, [](auto *t) { return spin(t->out()->patternToSpin); },
         "19.9", accumulationRu, accumulationEn, "19.74 нс", "19.74 ns"},
        {"100 into the recording window's end, the pattern off at 100...110 ns", &patternOff,
         [](auto *t) { return spin(t->out()->sToSpin); }, "100", recordingRu, recordingEn, "20 нс", "20 ns"},
        {"30 into the recording window's start, the pattern off at 100...110 ns", &patternOff,
         [](auto *t) { return spin(t->out()->sFromSpin); }, "30", recordingRu, recordingEn, "15 нс", "15 ns"},
    };
    for (const User &user : users()) {
        for (const auto &row : rows) {
            for (const Finish finish : {Finish::Return, Finish::Tab, Finish::Click}) {
                SCOPED_TRACE(std::string(row.what) + ", then " + finishName(finish) + " (" + user.name + ")");
                open(user, *row.start);
                window->showSection(MainWindow::Output);
                const QString before = projecttext::projectText(task());
                const QString fieldsBefore = outputFieldsText(out());
                NumberSpin *field = row.field(this);
                const double held = field->value();
                selectNumber(field);
                for (const QChar c : QString::fromLatin1(row.keys))
                    typeKey(c);
                dropTip();
                QString tip;
                switch (finish) {
                case Finish::Return:
                    pressEnter();
                    tip = shownTip();
                    break;
                case Finish::Tab:
                    tabAway();
                    tip = tipAfterFocusMoved();
                    break;
                case Finish::Click:
                    QTest::mouseClick(out()->signalFileEdit, Qt::LeftButton);
                    EXPECT_FALSE(field->hasFocus());
                    tip = tipAfterFocusMoved();
                    break;
                }
                EXPECT_EQ(field->value(), held);
                const QString shown = QString::fromUtf8(user.english ? row.shownEn : row.shownRu);
                EXPECT_EQ(editOf(field)->text().toStdString(), shown.toStdString());
                EXPECT_EQ(tip.toStdString(), keptTip(row.whyRu, row.whyEn, shown).toStdString());
                EXPECT_EQ(projecttext::projectText(task()).toStdString(), before.toStdString());
                EXPECT_EQ(outputFieldsText(out()).toStdString(), fieldsBefore.toStdString());
                EXPECT_EQ(window->undoCount(), 0);
                EXPECT_FALSE(window->undoCommand()->isEnabled());
                dropTip();
            }
        }
    }
}

// The shape and port dialogs the wizard opens: a value typed key by key,
// with a decimal point or comma in every session, and applied is what the
// written task file holds; the task differs from the one before the dialog
// only in those values, and each dialog applied is one step of the history.
// The port's count of tones takes no decimal mark (2,5 and 2.5 were 25
// tones): the field is back at its ten and says why.
TEST_F(WizardFieldsOnScreen, DialogsOfTheGeometryWriteWhatWasTyped)
{
    for (const User &user : commaSessions()) {
        SCOPED_TRACE(user.name);
        open(user, dielectricTask());
        showGeometry();
        const tpl::Project start = task();
        tpl::Project expected = start;
        expected.shapes[0].eps = 4;
        expected.shapes[0].y2 = 65;
        expected.shapes[0].x1 = 62.5;
        whenModalShown([](QDialog *dialog) {
            activate(dialog);
            typeOver(fieldAt(dialog, "Проницаемость eps:", "Permittivity eps:"), QStringLiteral("4E0"));
            typeOver(fieldAt(dialog, "Y до:", "Y to:"), QStringLiteral("6.5e1"));
            typeOver(fieldAt(dialog, "X от:", "X from:"), QStringLiteral("62,5"));
            dialog->accept();
        });
        window->onEditRequested(1);
        EXPECT_EQ(projecttext::projectText(task()).toStdString(), projecttext::projectText(expected).toStdString());
        EXPECT_EQ(window->undoCount(), 1);
        const tpl::Project shapeRead = writtenAndReadBack(task());
        EXPECT_EQ(shapeRead.shapes.value(0).eps, 4);
        EXPECT_EQ(shapeRead.shapes.value(0).y2, 65);
        EXPECT_EQ(shapeRead.shapes.value(0).x1, 62.5);

        const tpl::Project shaped = task();
        expected.ports[0].apertureFrom = 12.5;
        expected.ports[0].apertureTo = 60;
        expected.ports[0].signal.f1 = 2.5;
        expected.ports[0].signal.f2 = 5.5;
        expected.ports[0].signal.tones = 25;
        whenModalShown([](QDialog *dialog) {
            activate(dialog);
            typeOver(fieldAt(dialog, "Апертура от:", "Aperture from:"), QStringLiteral("12,5"));
            typeOver(fieldAt(dialog, "Апертура до:", "Aperture to:"), QStringLiteral("6e1"));
            QWidget *page = dialog->findChild<QStackedWidget *>()->currentWidget();
            typeOver(fieldAt(page, "Нижняя частота:", "Lower frequency:"), QStringLiteral("25e-1"));
            typeOver(fieldAt(page, "Верхняя частота:", "Upper frequency:"), QStringLiteral("5,5E0"));
            auto *ports = qobject_cast<PortDialog *>(dialog);
            NumberSpin *tones = fieldAt(page, "Тонов в гребёнке:", "Tones in the comb:");
            for (const char *keys : {"2,5", "2.5"}) {
                SCOPED_TRACE(keys);
                const QString before = projecttext::portText(ports->port(), QString());
                EXPECT_EQ(typeOverForKeptTip(tones, QString::fromLatin1(keys)),
                          keptTip(kWholeOnlyRu, kWholeOnlyEn, QStringLiteral("10")));
                EXPECT_EQ(tones->text(), QStringLiteral("10"));
                EXPECT_EQ(projecttext::portText(ports->port(), QString()), before);
                dropTip();
            }
            typeOver(tones, QStringLiteral("25"));
            dialog->accept();
        });
        window->onEditRequested(2);
        EXPECT_EQ(projecttext::projectText(task()).toStdString(), projecttext::projectText(expected).toStdString());
        EXPECT_EQ(window->undoCount(), 2);
        const tpl::Port read = writtenAndReadBack(task()).ports.value(0);
        EXPECT_EQ(read.apertureFrom, 12.5);
        EXPECT_EQ(read.apertureTo, 60);
        EXPECT_EQ(read.signal.f1, 2.5);
        EXPECT_EQ(read.signal.f2, 5.5);
        EXPECT_EQ(read.signal.tones, 25);
        window->undoCommand()->trigger();
        EXPECT_EQ(projecttext::projectText(task()).toStdString(), projecttext::projectText(shaped).toStdString());
        window->undoCommand()->trigger();
        EXPECT_EQ(projecttext::projectText(task()).toStdString(), projecttext::projectText(start).toStdString());
    }
}

// Seeded walks of keys through every number field of the wizard's
// sections, each after the other. After every key the task is the one the
// history last recorded with the field's value, and nothing else: numbers on
// the way fit no window and record nothing. A finished value (the fields of
// the Calculation and Output sections finish at Enter or on leaving the
// field; the panel's and the run plan's at every value they take) is one
// step of the history, with the windows fitted to it in the first two; one
// the fit takes back to the value the field had is none and changes
// nothing. Undo after a field's walk brings back exactly the step before.
TEST_F(WizardFieldsOnScreen, WalksOfKeysChangeOnlyTheFieldsValue)
{
    struct Field
    {
        const char *name;
        NumberSpin *field;
        std::function<void(tpl::Project &, double)> set;
        std::function<double(const tpl::Project &)> get;
    };
    Met met;
    for (const User &user : users()) {
        SCOPED_TRACE(user.name);
        tpl::Project start = dielectricTask();
        start.patternOn = true;
        start.sMatrixLimitWideband = true;
        start.runTime = 1000;
        start.sMatrixTo = 1000;
        // Whole periods of this window reach the run's end: the first change
        // the wizard fits its windows to shortens it, a change taken back
        // leaves it.
        start.patternTo = 1000;
        start.frequencies = {4};
        start.rotationOn = true;
        start.rotatedShapes = {1};
        start.autoPivot = false;
        start.pivot = QPointF(90, 40);
        start.angles = {0, 10, 20};
        {
            tpl::Project fitted = start;
            ASSERT_TRUE(fitOutputWindows(fitted).pattern);
        }
        open(user, start);
        const unsigned seed = user.english ? 11 : 7;
        QWidget *panel = window->geometryPanel();
        const auto member = [](double tpl::Project::*m) {
            return std::make_pair(std::function<void(tpl::Project &, double)>([m](tpl::Project &e, double v) { e.*m = v; }),
                                  std::function<double(const tpl::Project &)>([m](const tpl::Project &e) { return e.*m; }));
        };
        const auto field = [&](const char *name, NumberSpin *spin, double tpl::Project::*m) {
            const auto access = member(m);
            return Field{name, spin, access.first, access.second};
        };
        const auto shapeField = [](const char *name, NumberSpin *spin, double tpl::Shape::*m) {
            return Field{name, spin, [m](tpl::Project &e, double v) { e.shapes[0].*m = v; },
                         [m](const tpl::Project &e) { return e.shapes.value(0).*m; }};
        };
        const struct
        {
            int section;
            // The form's fields follow the typing and finish at Enter or on
            // leaving them, and the windows are fitted then.
            bool form;
            std::vector<Field> fields;
        } sections[] = {
            {MainWindow::Calculation, true,
             {field("X from", spin(calc()->xMinSpin), &tpl::Project::xMin),
              field("X to", spin(calc()->xMaxSpin), &tpl::Project::xMax),
              field("Y from", spin(calc()->yMinSpin), &tpl::Project::yMin),
              field("Y to", spin(calc()->yMaxSpin), &tpl::Project::yMax),
              field("grid step", spin(calc()->deltaSpin), &tpl::Project::delta),
              field("run time", spin(calc()->timeSpin), &tpl::Project::runTime),
              {"frequency", spin(calc()->freqSpin), [](tpl::Project &e, double v) { e.frequencies = {v}; },
               [](const tpl::Project &e) { return e.frequencies.value(0); }}}},
            {MainWindow::Output, true,
             {field("recording from", spin(out()->sFromSpin), &tpl::Project::sMatrixFrom),
              field("recording to", spin(out()->sToSpin), &tpl::Project::sMatrixTo),
              field("accumulation from", spin(out()->patternFromSpin), &tpl::Project::patternFrom),
              field("accumulation to", spin(out()->patternToSpin), &tpl::Project::patternTo)}},
            {MainWindow::WhatToCompute, false,
             {{"rotation axis X", sweep("sweepPivotX"), [](tpl::Project &e, double v) { e.pivot.setX(v); },
               [](const tpl::Project &e) { return e.pivot.x(); }},
              {"rotation axis Y", sweep("sweepPivotY"), [](tpl::Project &e, double v) { e.pivot.setY(v); },
               [](const tpl::Project &e) { return e.pivot.y(); }}}},
            {MainWindow::Geometry, false,
             {shapeField("eps", fieldAt(panel, "Проницаемость eps:", "Permittivity eps:"), &tpl::Shape::eps),
              shapeField("block X from", fieldAt(panel, "X от:", "X from:"), &tpl::Shape::x1),
              shapeField("block X to", fieldAt(panel, "X до:", "X to:"), &tpl::Shape::x2),
              shapeField("block Y from", fieldAt(panel, "Y от:", "Y from:"), &tpl::Shape::y1),
              shapeField("block Y to", fieldAt(panel, "Y до:", "Y to:"), &tpl::Shape::y2)}},
        };
        unsigned fieldSeed = seed;
        for (const auto &section : sections) {
            if (section.section == MainWindow::Geometry)
                showGeometry();
            else
                window->showSection(section.section);
            for (const Field &f : section.fields) {
                SCOPED_TRACE(f.name);
                ASSERT_TRUE(f.field && f.field->isVisible() && f.field->isEnabled());
                // The task as the history last recorded it, and the one before.
                tpl::Project step = task();
                std::optional<tpl::Project> before;
                int steps = window->undoCount();
                // What a finish found typed, before the wizard fitted it.
                std::optional<double> typed;
                bool finished = false;
                const auto finish = [&] {
                    const numberfield::TypedNumber number = f.field->read(editOf(f.field)->text());
                    typed.reset();
                    if (number.reading == numberfield::Reading::Number)
                        typed = number.value;
                    tabAway();
                    finished = true;
                };
                const auto unchanged = [&] {
                    const double value = f.field->value();
                    tpl::Project expected = step;
                    f.set(expected, value);
                    if (finished || !section.form) {
                        finished = false;
                        tpl::Project edited = step;
                        f.set(edited, section.form && typed ? *typed : value);
                        typed.reset();
                        tpl::Project recorded = edited;
                        if (section.form)
                            fitOutputWindows(recorded);
                        if (f.get(recorded) == f.get(step)) {
                            // Taken back, or never changed: no step.
                            expected = step;
                        } else {
                            before = step;
                            step = expected = recorded;
                            steps = std::min(steps + 1, int(MainWindow::kUndoLimit));
                        }
                    }
                    EXPECT_EQ(projecttext::projectText(task()).toStdString(),
                              projecttext::projectText(expected).toStdString());
                    EXPECT_EQ(window->undoCount(), steps);
                };
                // The value a finished number leaves in the field: fitted to
                // the run in the form, unless the fit takes it back.
                const auto fitted = [&](double value) {
                    tpl::Project e = step;
                    f.set(e, value);
                    if (section.form)
                        fitOutputWindows(e);
                    return f.get(e);
                };
                met += walk({f.field, finish, unchanged, 60, fitted}, ++fieldSeed);
                if (HasFailure())
                    return;
                if (before) {
                    window->undoCommand()->trigger();
                    EXPECT_EQ(projecttext::projectText(task()).toStdString(),
                              projecttext::projectText(*before).toStdString());
                    window->redoCommand()->trigger();
                    EXPECT_EQ(projecttext::projectText(task()).toStdString(),
                              projecttext::projectText(step).toStdString());
                }
                if (HasFailure())
                    return;
            }
        }
    }
    expectEveryCaseMet(met);
    // The wizard's fields follow the typing: texts left unfinished after a
    // number on the way were met.
    EXPECT_GT(met.followed, 0);
}

// The dialogs on their own, as the wizard opens them.
class DialogFieldsOnScreen : public ::testing::Test
{
protected:
    void use(const User &user)
    {
        dialog.reset();
        guard.reset();
        guard = std::make_unique<UserGuard>(user);
    }
    void show(QDialog *d)
    {
        dialog.reset(d);
        d->show();
        activate(d);
    }
    void TearDown() override
    {
        dropTip();
        dialog.reset();
        guard.reset();
    }
    NumberSpin *named(const char *name) const { return dialog->findChild<NumberSpin *>(QLatin1String(name)); }

    std::unique_ptr<UserGuard> guard;
    std::unique_ptr<QDialog> dialog;
    tpl::Project task = dielectricTask();
};

// Every frequency field of the dialogs pages within its scale: a page from
// 4 GHz is 1 GHz, from 0.5 GHz a tenth of it, as in the Calculation
// section (one Page Down took 0.5 and 4 GHz to 0.0001 GHz).
TEST_F(DialogFieldsOnScreen, FrequencyFieldsPageWithinTheirScale)
{
    const struct
    {
        double start, down, up;
    } pages[] = {{4, 3, 5}, {0.5, 0.4, 0.6}, {12.2, 8.5, 22.2}};
    use(users()[1]);
    const auto check = [&](NumberSpin *field, const char *name) {
        ASSERT_NE(field, nullptr) << name;
        for (const auto &p : pages) {
            for (const bool up : {false, true}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(p.start) + (up ? " up" : " down"));
                typeOver(field, QString::number(p.start));
                QTest::mouseClick(editOf(field), Qt::LeftButton);
                QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_PageUp : Qt::Key_PageDown);
                EXPECT_NEAR(field->value(), up ? p.up : p.down, 1e-9);
            }
        }
    };
    show(new PortDialog(task.ports.first(), &task));
    QWidget *page = dialog->findChild<QStackedWidget *>()->currentWidget();
    check(fieldAt(page, "Нижняя частота:", "Lower frequency:"), "port lower frequency");
    check(fieldAt(page, "Верхняя частота:", "Upper frequency:"), "port upper frequency");
    show(new CalculatorDialog);
    for (const char *name : {"frequency", "h10", "plasmaFrequency", "cyclotronFrequency"})
        check(named(name), name);
}

// Key by key into the medium calculator: its results follow the typed
// number, with a decimal point or comma, in every session, the plasma
// density's text field included (3,1e17 was no density, and no plasma).
TEST_F(DialogFieldsOnScreen, TheCalculatorTakesWhatWasTyped)
{
    for (const User &user : commaSessions()) {
        SCOPED_TRACE(user.name);
        use(user);
        show(new CalculatorDialog);
        auto *density = dialog->findChild<QLineEdit *>(QStringLiteral("density"));
        const QString plasmaOf3p1e17 = named("plasmaFrequency")->text();
        ASSERT_EQ(density->text(), QStringLiteral("3.1e+17"));
        const auto typeDensity = [density](const QString &keys) {
            QTest::mouseClick(density, Qt::LeftButton);
            QTest::keyClick(density, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : keys)
                typeKey(c);
            tabAway();
        };
        typeDensity(QStringLiteral("1e18"));
        EXPECT_NE(named("plasmaFrequency")->text(), plasmaOf3p1e17);
        typeDensity(QStringLiteral("3,1e17"));
        EXPECT_EQ(named("plasmaFrequency")->text(), plasmaOf3p1e17);
        typeOver(named("frequency"), QStringLiteral("1e1"));
        EXPECT_EQ(named("frequency")->value(), 10);
        EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("mediumText"))
                        ->text()
                        .contains(isEnglish() ? QStringLiteral("Free-space wavelength 29.979 mm.")
                                              : QStringLiteral("Длина волны в вакууме 29.979 мм.")));
        typeOver(named("width"), QStringLiteral("2.286E1"));
        EXPECT_EQ(named("width")->value(), 22.86);
        EXPECT_EQ(named("h10")->text(), isEnglish() ? QStringLiteral("6.5571 GHz") : QStringLiteral("6.5571 ГГц"));
        typeOver(named("eps"), QStringLiteral("2.25"));
        EXPECT_EQ(named("eps")->value(), 2.25);
        typeOver(named("eps"), QStringLiteral("2,5"));
        EXPECT_EQ(named("eps")->value(), 2.5);
        typeOver(named("fillingEps"), QStringLiteral("1,5"));
        EXPECT_EQ(named("fillingEps")->value(), 1.5);
        EXPECT_EQ(named("h10")->text(), isEnglish() ? QStringLiteral("5.3539 GHz") : QStringLiteral("5.3539 ГГц"));
    }
}

// Seeded walks through the number fields of the shape and port dialogs and
// the calculator: the dialog's shape or port is the one it had with the
// field's value, the calculator's other groups keep theirs.
TEST_F(DialogFieldsOnScreen, WalksOfKeysChangeOnlyTheFieldsValue)
{
    Met met;
    for (const User &user : users()) {
        SCOPED_TRACE(user.name);
        const unsigned seed = user.english ? 5 : 3;
        use(user);
        auto *shapes = new ShapeDialog(task.shapes.first(), 1);
        show(shapes);
        const auto label = [&](const char *ru, const char *en) { return fieldAt(shapes, ru, en); };
        met += walkTargets<tpl::Shape>(
            {{"eps", label("Проницаемость eps:", "Permittivity eps:"), [](auto &e, double v, auto &) { e.eps = v; }},
             {"X from", label("X от:", "X from:"), [](auto &e, double v, auto &) { e.x1 = v; }},
             {"X to", label("X до:", "X to:"), [](auto &e, double v, auto &) { e.x2 = v; }},
             {"Y from", label("Y от:", "Y from:"), [](auto &e, double v, auto &) { e.y1 = v; }},
             {"Y to", label("Y до:", "Y to:"), [](auto &e, double v, auto &) { e.y2 = v; }},
             {"Vx", label("Скорость Vx:", "Velocity Vx:"), [](auto &e, double v, auto &) { e.vx = v; }},
             {"Vy", label("Скорость Vy:", "Velocity Vy:"), [](auto &e, double v, auto &) { e.vy = v; }}},
            [shapes] { return shapes->shape(); },
            [](const tpl::Shape &s) { return projecttext::shapeText(s, QString()); }, tabAway, seed, 50);
        if (HasFailure())
            return;

        auto *ports = new PortDialog(task.ports.first(), &task);
        show(ports);
        QWidget *page = ports->findChild<QStackedWidget *>()->currentWidget();
        met += walkTargets<tpl::Port>(
            {{"aperture from", fieldAt(ports, "Апертура от:", "Aperture from:"),
              [](auto &e, double v, auto &) { e.apertureFrom = v; }},
             {"aperture to", fieldAt(ports, "Апертура до:", "Aperture to:"),
              [](auto &e, double v, auto &) { e.apertureTo = v; }},
             {"eps", fieldAt(ports, "Проницаемость на входе:", "Permittivity at the port:"),
              [](auto &e, double v, auto &) { e.eps = v; }},
             {"amplitude", fieldAt(page, "Амплитуда (отн. ед.):", "Amplitude (rel. units):"),
              [](auto &e, double v, auto &) { e.signal.amp = v; }},
             {"signal start", fieldAt(page, "Начало сигнала:", "Signal start:"),
              [](auto &e, double v, auto &) { e.signal.start = v; }},
             {"lower frequency", fieldAt(page, "Нижняя частота:", "Lower frequency:"),
              [](auto &e, double v, auto &) { e.signal.f1 = v; }},
             {"upper frequency", fieldAt(page, "Верхняя частота:", "Upper frequency:"),
              [](auto &e, double v, auto &) { e.signal.f2 = v; }},
             {"tones", fieldAt(page, "Тонов в гребёнке:", "Tones in the comb:"),
              [](auto &e, double v, auto &) { e.signal.tones = qRound(v); }}},
            [ports] { return ports->port(); },
            [](const tpl::Port &p) { return projecttext::portText(p, QString()); }, tabAway, seed, 50);
        if (HasFailure())
            return;

        // The calculator: each field with the ones it sets, the rest as they were.
        using State = QMap<QString, QString>;
        show(new CalculatorDialog);
        const QStringList names = {"width", "fillingEps", "h10", "h20", "eps", "frequency", "plasmaFrequency",
                                   "field", "cyclotronFrequency"};
        const std::function<State()> state = [this, names] {
            State s;
            for (const QString &n : names)
                s[n] = named(n.toLatin1().constData())->text();
            s[QStringLiteral("density")] = dialog->findChild<QLineEdit *>(QStringLiteral("density"))->text();
            return s;
        };
        const auto sets = [](QStringList derived) {
            return [derived](State &e, double, const State &now) {
                for (const QString &n : derived)
                    e[n] = now[n];
            };
        };
        met += walkTargets<State>(
            {{"width", named("width"), sets({"width", "h10", "h20"})},
             {"filling eps", named("fillingEps"), sets({"fillingEps", "h10", "h20"})},
             {"eps", named("eps"), sets({"eps"})},
             {"frequency", named("frequency"), sets({"frequency"})},
             {"field B", named("field"), sets({"field", "plasmaFrequency", "cyclotronFrequency"})}},
            state, namedValuesText<State>, tabAway, seed, 50);
        if (HasFailure())
            return;
    }
    expectEveryCaseMet(met);
}

} // namespace

namespace {

using namespace numberhands;

// Pictures for a person to look at (UMX_SCREENSHOT_DIR), on an X screen
// where the tip is a window of its own: the tips of refused keys and of a
// text left unfinished, in the wizard and the dialogs, in both languages.
class NumberFieldScreens : public DesignerScreens
{
protected:
    void SetUp() override
    {
        DesignerScreens::SetUp();
        if (!IsSkipped() && QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the tip is a window of its own on an X screen";
    }
    // Types the keys over the field's number and takes the screen with the tip.
    static void picture(NumberSpin *field, const QString &keys, const QString &name)
    {
        dropTip();
        selectNumber(field);
        for (const QChar c : keys)
            typeKey(c);
        QTest::qWait(50);
        EXPECT_FALSE(shownTip().isEmpty()) << name.toStdString();
        saveScreenScreenshot(name);
        dropTip();
    }
};

TEST_F(NumberFieldScreens, TipsOfRefusedKeysInTheWizardAndTheDialogs)
{
    for (const User &user : users()) {
        UserGuard guard(user);
        const QString suffix = user.english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");
        MainWindow window;
        window.setProject(dielectricTask());
        window.resize(1280, 900);
        window.show();
        activate(&window);
        picture(qobject_cast<NumberSpin *>(window.calculationPage()->deltaSpin), QStringLiteral("5e-1x"),
                QStringLiteral("numberfield_grid_step") + suffix);
        picture(qobject_cast<NumberSpin *>(window.calculationPage()->timeSpin), QStringLiteral("1e30"),
                QStringLiteral("numberfield_run_time") + suffix);
        window.close();

        tpl::Project task = dielectricTask();
        PortDialog port(task.ports.first(), &task);
        port.show();
        activate(&port);
        QWidget *page = port.findChild<QStackedWidget *>()->currentWidget();
        NumberSpin *f1 = fieldAt(page, "Нижняя частота:", "Lower frequency:");
        port.findChild<QScrollArea *>()->ensureWidgetVisible(f1);
        picture(f1, QStringLiteral("1 5000"), QStringLiteral("numberfield_port_frequency") + suffix);
        NumberSpin *tones = fieldAt(page, "Тонов в гребёнке:", "Tones in the comb:");
        port.findChild<QScrollArea *>()->ensureWidgetVisible(tones);
        picture(tones, QStringLiteral("2,5"), QStringLiteral("numberfield_port_tones") + suffix);
        port.close();

        CalculatorDialog calculator;
        calculator.show();
        activate(&calculator);
        NumberSpin *frequency = calculator.findChild<NumberSpin *>(QStringLiteral("frequency"));
        selectNumber(frequency);
        typeKey(QLatin1Char('5'));
        typeKey(QLatin1Char('e'));
        dropTip();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(tipAfterFocusMoved().isEmpty());
        saveScreenScreenshot(QStringLiteral("numberfield_calculator_unfinished") + suffix);
        dropTip();
    }
}

// The tips of a wizard field back at its value from before the edit: 5e
// left unfinished in the grid step, and 100 into the end of a recording
// window that the run of 20 ns fits back.
TEST_F(NumberFieldScreens, TipsOfFieldsBackAtTheirValueBeforeTheEdit)
{
    tpl::Project task = dielectricTask();
    task.sMatrixLimitWideband = true;
    task.runTime = 20;
    fitOutputWindows(task);
    for (const User &user : users()) {
        UserGuard guard(user);
        const QString suffix = user.english ? QStringLiteral("_en.png") : QStringLiteral("_ru.png");
        MainWindow window;
        window.setProject(task);
        window.resize(1280, 900);
        window.show();
        activate(&window);
        selectNumber(window.calculationPage()->deltaSpin);
        typeKey(QLatin1Char('5'));
        typeKey(QLatin1Char('e'));
        dropTip();
        tabAway();
        EXPECT_FALSE(tipAfterFocusMoved().isEmpty());
        saveScreenScreenshot(QStringLiteral("numberfield_grid_step_unfinished") + suffix);
        dropTip();

        window.showSection(MainWindow::Output);
        selectNumber(window.outputPage()->sToSpin);
        for (const QChar c : QStringLiteral("100"))
            typeKey(c);
        pressEnter();
        QTest::qWait(50);
        EXPECT_FALSE(shownTip().isEmpty());
        saveScreenScreenshot(QStringLiteral("numberfield_recording_window_fitted_back") + suffix);
        dropTip();
        window.close();
    }
}

} // namespace
