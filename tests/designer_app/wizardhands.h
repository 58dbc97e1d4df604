// The user's hands on the designer's wizard, for tests that drive it as a
// user does: sections, canvas tools, drags, the wheel, typed fields and the
// tool bar's buttons.
#pragma once

#include "calculationpage.h"
#include "designerwindowfixture.h"
#include "geometryview.h"
#include "outputpage.h"
#include "projecttext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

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

    // Clicks into a typed field, replaces its text and leaves it with Tab
    // or confirms it with Enter.
    void typeInto(QWidget *field, const QString &text, bool tab)
    {
        QWidget *edit = field;
        if (qobject_cast<QAbstractSpinBox *>(field))
            edit = field->template findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, tab ? Qt::Key_Tab : Qt::Key_Return);
    }

    // How a hand puts a field's value under the keys to type over it.
    enum class Selecting { CtrlA, TabIn, DoubleClick };

    static QLineEdit *lineEditOf(QWidget *field)
    {
        if (qobject_cast<QAbstractSpinBox *>(field))
            return field->template findChild<QLineEdit *>();
        return qobject_cast<QLineEdit *>(field);
    }

    static const char *selectingName(Selecting how)
    {
        switch (how) {
        case Selecting::CtrlA: return "click, Ctrl+A";
        case Selecting::TabIn: return "Tab from the field before";
        case Selecting::DoubleClick: return "double click on the number";
        }
        return "";
    }

    // Selects what a field shows: a click and Ctrl+A, Tab from the field
    // before it (a spin box then selects its number), or a double click on
    // the number's first digit.
    void selectInField(QWidget *field, Selecting how, QWidget *before = nullptr)
    {
        QLineEdit *edit = lineEditOf(field);
        ASSERT_NE(edit, nullptr);
        switch (how) {
        case Selecting::CtrlA:
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            break;
        case Selecting::TabIn:
            ASSERT_NE(before, nullptr);
            QTest::mouseClick(lineEditOf(before), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Selecting::DoubleClick:
            QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(edit->contentsRect().left() + 4, edit->height() / 2));
            break;
        }
        ASSERT_TRUE(QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget()))
            << selectingName(how);
        ASSERT_TRUE(edit->hasSelectedText()) << selectingName(how);
    }

    // Types key by key where the focus is, running a check after each key.
    template <class Check>
    void typeKeys(const QString &text, Check afterKey)
    {
        for (const QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            afterKey();
        }
    }

    // A key with modifiers where the focus is, as the keyboard sends it.
    static void pressKey(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }

    // Clicks a check box or radio button on its box, as a user does.
    void clickBox(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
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


// The wizard's typed number fields that tests type into, with what each
// sets in the task.
enum class TypedField { RunTime, GridStep, Frequency, FrequencyFrom, FrequencyTo, FrequencyStep,
                        RecordingFrom, RecordingTo, AccumulationFrom, AccumulationTo };

inline const char *typedFieldName(TypedField f)
{
    switch (f) {
    case TypedField::RunTime: return "run time";
    case TypedField::GridStep: return "grid step";
    case TypedField::Frequency: return "frequency";
    case TypedField::FrequencyFrom: return "frequency from";
    case TypedField::FrequencyTo: return "frequency to";
    case TypedField::FrequencyStep: return "frequency step";
    case TypedField::RecordingFrom: return "recording window from";
    case TypedField::RecordingTo: return "recording window to";
    case TypedField::AccumulationFrom: return "accumulation window from";
    case TypedField::AccumulationTo: return "accumulation window to";
    }
    return "";
}

inline int typedFieldSection(TypedField f)
{
    return f >= TypedField::RecordingFrom ? MainWindow::Output : MainWindow::Calculation;
}

inline QDoubleSpinBox *typedFieldSpin(MainWindow *wizard, TypedField f)
{
    CalculationPage *calc = wizard->calculationPage();
    OutputPage *out = wizard->outputPage();
    switch (f) {
    case TypedField::RunTime: return calc->timeSpin;
    case TypedField::GridStep: return calc->deltaSpin;
    case TypedField::Frequency: return calc->freqSpin;
    case TypedField::FrequencyFrom: return calc->freqStartSpin;
    case TypedField::FrequencyTo: return calc->freqEndSpin;
    case TypedField::FrequencyStep: return calc->freqStepSpin;
    case TypedField::RecordingFrom: return out->sFromSpin;
    case TypedField::RecordingTo: return out->sToSpin;
    case TypedField::AccumulationFrom: return out->patternFromSpin;
    case TypedField::AccumulationTo: return out->patternToSpin;
    }
    return nullptr;
}

// The field before it in the page's Tab order, for a hand that tabs in.
inline QDoubleSpinBox *typedFieldBefore(MainWindow *wizard, TypedField f)
{
    CalculationPage *calc = wizard->calculationPage();
    OutputPage *out = wizard->outputPage();
    switch (f) {
    case TypedField::RunTime: return calc->deltaSpin;
    case TypedField::GridStep: return calc->yMaxSpin;
    case TypedField::FrequencyTo: return calc->freqStartSpin;
    case TypedField::FrequencyStep: return calc->freqEndSpin;
    case TypedField::RecordingTo: return out->sFromSpin;
    case TypedField::AccumulationTo: return out->patternFromSpin;
    default: return nullptr;
    }
}

// The task `before` with what the field sets taken from `after`: the
// frequency fields set the whole list.
inline tpl::Project withTypedField(tpl::Project before, TypedField f, const tpl::Project &after)
{
    switch (f) {
    case TypedField::RunTime: before.runTime = after.runTime; break;
    case TypedField::GridStep: before.delta = after.delta; break;
    case TypedField::Frequency:
    case TypedField::FrequencyFrom:
    case TypedField::FrequencyTo:
    case TypedField::FrequencyStep: before.frequencies = after.frequencies; break;
    case TypedField::RecordingFrom: before.sMatrixFrom = after.sMatrixFrom; break;
    case TypedField::RecordingTo: before.sMatrixTo = after.sMatrixTo; break;
    case TypedField::AccumulationFrom: before.patternFrom = after.patternFrom; break;
    case TypedField::AccumulationTo: before.patternTo = after.patternTo; break;
    }
    return before;
}

// The note the Output section shows under a window ("sMatrixFitNote" or
// "patternFitNote"), or an empty text while it shows none.
inline QString fitNoteShown(MainWindow *wizard, const char *name)
{
    auto *label = wizard->outputPage()->findChild<QLabel *>(QLatin1String(name));
    if (!label || !label->isVisibleTo(wizard->outputPage()))
        return QString();
    return label->text();
}

// The window active: Undo and Redo are window shortcuts.
class ActiveWizardTest : public WizardHands<DesignerWindowTest>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};
