// The user's hands on the designer's wizard, for tests that drive it as a
// user does: sections, canvas tools, drags, the wheel, typed fields and the
// tool bar's buttons.
#pragma once

#include "designerwindowfixture.h"
#include "geometryview.h"
#include "projecttext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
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
