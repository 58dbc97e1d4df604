// Ports placed near the middle of the domain, where the middle of the drawn
// domain and the middle of the kernel's grid part (the grid's last node lies
// one step beyond a maximum that is a whole number of steps): the Port tool
// and the property panel give them the side the kernel runs them on, so the
// Check has nothing to say against the side.
#include "canvasfixtures.h"
#include "checkwait.h"
#include "formtesting.h"
#include "geometryview.h"
#include "guitestenvironment.h"
#include "language.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "panelreading.h"
#include "pointerdrag.h"
#include "projectexport.h"
#include "projecttext.h"
#include "projectvalidator.h"
#include "propertypanel.h"
#include "qstringprint.h"
#include "tplproject.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool checkSaysOtherHalf(const tpl::Project &project)
{
    for (const QString &e : tpl::checkProject(project).errors) {
        if (e.contains(QLatin1String("lies in the other half")))
            return true;
    }
    return false;
}

// The canvas at 10 pixels a millimetre over the default domain 0...240 x
// 0...80 at DELTA 1: the kernel's middles are 120.5 and 40.5.
class PortTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setEnglish(true);
        showWith(view, project, QSize(800, 400));
        view.setSnapEnabled(false);
        view.setTransform(QTransform::fromScale(10, -10));
        view.centerOn(120, 40);
        view.setTool(GeometryView::Port);
    }
    void TearDown() override { setEnglish(false); }

    QPoint at(QPointF mm) const { return view.viewportTransform().map(mm).toPoint(); }
    QPointF mm(QPoint device) const { return view.viewportTransform().inverted().map(QPointF(device)); }
    void moveTo(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &e);
    }

    tpl::Project project;
    GeometryView view;
};

TEST_F(PortTool, PortNearTheMiddleGetsTheKernelsSide)
{
    const struct
    {
        const char *what;
        QPointF from;
        QPointF to;
        int side;
        const char *tip;
    } cases[] = {
        {"left of the drawn middle", {119.8, 20}, {119.8, 50}, 0, "wave goes right"},
        {"between the middles", {120.3, 20}, {120.3, 50}, 0, "wave goes right"},
        {"past the grid's middle", {120.7, 20}, {120.7, 50}, 1, "wave goes left"},
        {"across Y, between the middles", {60, 40.3}, {100, 40.3}, 3, "wave goes up"},
        {"across Y, past the grid's middle", {60, 40.7}, {100, 40.7}, 2, "wave goes down"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        project.ports.clear();
        const QPoint from = at(c.from);
        const QPoint to = at(c.to);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        moveTo((from + to) / 2);
        moveTo(to);
        // The drag already names the direction the port will get.
        EXPECT_TRUE(view.tipText().contains(QLatin1String(c.tip))) << view.tipText().toStdString();
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, to);
        ASSERT_EQ(project.ports.size(), 1);
        const tpl::Port &p = project.ports[0];
        const bool acrossX = c.from.x() == c.to.x();
        EXPECT_NEAR(p.planePos, acrossX ? mm(from).x() : mm(from).y(), 1e-9);
        EXPECT_NEAR(p.planePos, acrossX ? c.from.x() : c.from.y(), 0.05);
        EXPECT_EQ(p.side, c.side);
        EXPECT_FALSE(checkSaysOtherHalf(project));
    }
}

// The panel over a port whose plane is typed or whose direction is picked
// from the keyboard, on a domain 0...80 x 0...60 at DELTA 1: the kernel's
// middles are 40.5 and 30.5.
class PortPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setEnglish(true);
        project.xMax = 80;
        project.yMax = 60;
        panel = std::make_unique<PropertyPanel>();
        panel->show();
        QApplication::setActiveWindow(panel.get());
    }
    void TearDown() override { setEnglish(false); }

    void showPort(int side, double plane)
    {
        tpl::Port p;
        p.id = 1;
        p.name = QStringLiteral("in");
        p.side = side;
        p.ownPlanePos = true;
        p.planePos = plane;
        p.apertureFrom = 10;
        p.apertureTo = 30;
        p.active = true;
        p.amp = 1;
        project.ports = {p};
        panel->setProject(&project);
        panel->setSelection({SelectionKind::Port, 1, -1});
    }
    QComboBox *direction() { return fieldByLabel<QComboBox>(panel.get(), QStringLiteral("Wave travels:")); }

    // One key press an entry between, as a hand moves through the list.
    void pick(const QString &entry)
    {
        QComboBox *combo = direction();
        const int target = combo->findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        combo->setFocus();
        const bool up = target < combo->currentIndex();
        for (int keys = std::abs(target - combo->currentIndex()); keys > 0; --keys)
            QTest::keyClick(combo, up ? Qt::Key_Up : Qt::Key_Down);
    }

    tpl::Project project;
    std::unique_ptr<PropertyPanel> panel;
};

TEST_F(PortPanel, PickedDirectionHoldsWhereTheKernelRunsThePortSo)
{
    const QString leftToRight = QStringLiteral("Left to right (along X)");
    const QString rightToLeft = QStringLiteral("Right to left (along X)");
    const QString upwards = QStringLiteral("Bottom to top (along Y)");
    const QString downwards = QStringLiteral("Top to bottom (along Y)");
    const struct
    {
        const char *what;
        int side;        // the port's side before the pick
        double plane;
        QString picked;
        int held;        // the side after it
    } cases[] = {
        // A port the designer used to turn the wrong way: the remedy works.
        {"between the middles, left picked", 1, 40.25, leftToRight, 0},
        {"on the grid's middle, left picked", 1, 40.5, leftToRight, 0},
        {"past the grid's middle, right picked", 0, 40.75, rightToLeft, 1},
        {"across Y between the middles, up picked", 2, 30.25, upwards, 3},
        {"across Y past the grid's middle, down picked", 3, 30.75, downwards, 2},
        // Where the kernel would run the port the other way, it stays so.
        {"between the middles, right picked", 0, 40.25, rightToLeft, 0},
        {"past the grid's middle, left picked", 1, 40.75, leftToRight, 1},
        {"across Y between the middles, down picked", 3, 30.25, downwards, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        showPort(c.side, c.plane);
        pick(c.picked);
        const tpl::Port &p = project.ports[0];
        EXPECT_EQ(p.side, c.held);
        EXPECT_EQ(p.planePos, c.plane);
        EXPECT_EQ(p.apertureFrom, 10);
        EXPECT_EQ(p.apertureTo, 30);
        EXPECT_FALSE(checkSaysOtherHalf(project));
        // The list shows the direction the port holds, not a refused pick.
        EXPECT_EQ(direction()->currentData().toInt(), c.held);
        EXPECT_EQ(staleInPanel(*panel, project, {SelectionKind::Port, 1, -1}), "");
    }
}

// Each plane typed key by key and left by Tab, or confirmed by Return: the
// port takes the kernel's side, and the whole panel shows it so at once,
// the direction included, while the field the typing went to keeps it.
TEST_F(PortPanel, TypedPlaneTakesTheKernelsSide)
{
    showPort(1, 60);
    const struct
    {
        const char *typed;
        bool tab; // else Return
        int side;
        const char *direction;
    } steps[] = {
        {"40.25", true, 0, "Left to right (along X)"}, {"40.75", true, 1, "Right to left (along X)"},
        {"40.5", false, 0, "Left to right (along X)"}, {"39", true, 0, "Left to right (along X)"},
        {"79.5", false, 1, "Right to left (along X)"}, {"40.6", true, 1, "Right to left (along X)"},
        {"40.25", true, 0, "Left to right (along X)"},
    };
    auto *plane = fieldByLabel<QDoubleSpinBox>(panel.get(), QStringLiteral("Port plane:"));
    ASSERT_NE(plane, nullptr);
    for (const auto &s : steps) {
        SCOPED_TRACE(s.typed);
        const double before = project.ports[0].planePos;
        typeByHand(plane, QString::fromLatin1(s.typed), s.tab ? Qt::Key_Tab : Qt::Key_Return, [&] {
            // Nothing is written while the value is typed.
            EXPECT_EQ(project.ports[0].planePos, before);
        });
        EXPECT_EQ(project.ports[0].planePos, QString::fromLatin1(s.typed).toDouble());
        EXPECT_EQ(project.ports[0].side, s.side);
        EXPECT_FALSE(checkSaysOtherHalf(project));
        EXPECT_EQ(direction()->currentText(), QString::fromLatin1(s.direction));
        EXPECT_EQ(plane->text(), QString::fromLatin1(s.typed) + QStringLiteral(" mm"));
        EXPECT_EQ(staleInPanel(*panel, project, {SelectionKind::Port, 1, -1}), "");
    }
}

// A port in the wizard on 0...80 x 0...40 at DELTA 1, its plane at 40.25
// between the drawn domain's middle and the kernel's: the plane typed key by
// key across the kernel's middle (40.5) and left by Tab or Return, the port
// dragged over the middle on the canvas, Undo and Redo from the tool bar.
// While a value is typed only its field changes; after every step the panel
// shows the port as the task holds it, "Wave travels" included, and the
// task and its history are what the steps made them.
class PortInTheWizard : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        tpl::Project task = portedTask();
        task.xMax = 80;
        task.yMax = 40;
        tpl::Port &in = task.ports[0];
        in.apertureFrom = 10;
        in.apertureTo = 30;
        in.ownPlanePos = true;
        in.planePos = 40.25;
        in.side = 0;
        window->setProject(task);
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->showSection(MainWindow::Geometry);
        QApplication::processEvents();
        canvas()->setSnapEnabled(false);
        canvas()->setTransform(QTransform::fromScale(10, -10));
        canvas()->centerOn(40, 20);
        QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, Qt::NoModifier, at(portCentre()));
        ASSERT_EQ(canvas()->currentSelection(), (CanvasSelection{SelectionKind::Port, 1, -1}));
    }

    GeometryView *canvas() const { return window->canvas(); }
    QPoint at(QPointF mm) const { return canvas()->viewportTransform().map(mm).toPoint(); }
    QPointF portCentre() const { return canvas()->portCentre(project().ports[0]); }
    QDoubleSpinBox *planeField() const
    {
        return fieldByLabel<QDoubleSpinBox>(window->geometryPanel(), QStringLiteral("Port plane:"));
    }
    QComboBox *directionField() const
    {
        return fieldByLabel<QComboBox>(window->geometryPanel(), QStringLiteral("Wave travels:"));
    }
    QToolButton *commandButton(QAction *action) const
    {
        for (QToolButton *button : window->findChildren<QToolButton *>()) {
            if (button->defaultAction() == action)
                return button;
        }
        return nullptr;
    }
    std::string panelAgainstTask()
    {
        return staleInPanel(*window->geometryPanel(), project(), {SelectionKind::Port, 1, -1});
    }
};

TEST_F(PortInTheWizard, PanelShowsThePortAfterTypingDragsUndoAndRedo)
{
    enum class Act { Type, TypeThenTab, Drag, Undo, Redo };
    const struct
    {
        const char *what;
        Act act;
        const char *typed; // the plane, for the typing rows
        double dx;         // mm, for the drags
        int side;          // the port's side after the step
    } steps[] = {
        {"40.6 typed, Tab", Act::TypeThenTab, "40.6", 0, 1},
        {"Undo", Act::Undo, nullptr, 0, 0},
        {"Redo", Act::Redo, nullptr, 0, 1},
        {"40.25 typed, Return", Act::Type, "40.25", 0, 0},
        {"dragged half a millimetre right", Act::Drag, nullptr, 0.5, 1},
        {"Undo", Act::Undo, nullptr, 0, 0},
        {"Undo", Act::Undo, nullptr, 0, 1},
        {"Redo", Act::Redo, nullptr, 0, 0},
        {"Redo", Act::Redo, nullptr, 0, 1},
        {"dragged a millimetre left", Act::Drag, nullptr, -1, 0},
        {"40.5 typed, Tab", Act::TypeThenTab, "40.5", 0, 0},
        {"40.51 typed, Tab", Act::TypeThenTab, "40.51", 0, 1},
        {"Undo", Act::Undo, nullptr, 0, 0},
    };
    // The history as the steps make it: every task the window went through
    // and where it stands.
    QStringList tasks{projecttext::projectText(project())};
    int now = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        const QString before = projecttext::projectText(project());
        const QString shownDirection = directionField()->currentText();
        switch (step.act) {
        case Act::Type:
        case Act::TypeThenTab:
            typeByHand(planeField(), QString::fromLatin1(step.typed),
                       step.act == Act::Type ? Qt::Key_Return : Qt::Key_Tab, [&] {
                           // Only the field being typed in changes meanwhile.
                           EXPECT_EQ(projecttext::projectText(project()), before);
                           EXPECT_EQ(directionField()->currentText(), shownDirection);
                       });
            EXPECT_EQ(project().ports[0].planePos, QString::fromLatin1(step.typed).toDouble());
            break;
        case Act::Drag: {
            const double plane = project().ports[0].planePos;
            const QPoint from = at(portCentre());
            dragPointer(canvas()->viewport(), from, from + QPoint(qRound(step.dx * 10), 0));
            EXPECT_NEAR(project().ports[0].planePos, plane + step.dx, 1e-9);
            break;
        }
        case Act::Undo:
        case Act::Redo:
            QTest::mouseClick(commandButton(step.act == Act::Undo ? window->undoCommand() : window->redoCommand()),
                              Qt::LeftButton);
            break;
        }
        QApplication::processEvents();
        if (step.act == Act::Undo) {
            --now;
        } else if (step.act == Act::Redo) {
            ++now;
        } else {
            tasks.erase(tasks.begin() + now + 1, tasks.end());
            tasks << projecttext::projectText(project());
            ++now;
        }
        ASSERT_GE(now, 0);
        ASSERT_LT(now, tasks.size());
        EXPECT_EQ(projecttext::projectText(project()), tasks[now]);
        EXPECT_EQ(window->undoCount(), now);
        EXPECT_EQ(window->redoCount(), tasks.size() - 1 - now);
        const tpl::Port &port = project().ports[0];
        EXPECT_EQ(port.side, step.side);
        EXPECT_FALSE(checkSaysOtherHalf(project()));
        EXPECT_EQ(directionField()->currentData().toInt(), port.side);
        EXPECT_NEAR(planeField()->value(), port.planePos, 1e-6); // the field shows six decimals
        EXPECT_EQ(panelAgainstTask(), "");
        EXPECT_EQ(canvas()->currentSelection(), (CanvasSelection{SelectionKind::Port, 1, -1}));
    }
}

// A guide 0...80 x 0...40 at DELTA 1 whose in port stands at 40.25, in the
// kernel's left half and the drawn domain's right one, written by the
// designer (the kernel runs such a task as written) and opened in the wizard
// as a user opens it: the Check finds nothing to stop and the panel shows the
// direction the kernel runs the port in. Pictures of the geometry and Check
// sections are taken when UMX_SCREENSHOT_DIR names a folder.
TEST(PortSideWindows, TaskWithItsInPortBetweenTheMiddlesOpensWithNoError)
{
    tpl::Project task = portedTask();
    task.name = QStringLiteral("middle");
    task.xMax = 80;
    task.yMax = 40;
    task.frequencies = {10};
    task.ports[0].apertureFrom = 10;
    task.ports[0].apertureTo = 30;
    task.ports[0].waveType = 1;
    task.ports[0].ownPlanePos = true;
    task.ports[0].planePos = 40.25;
    task.ports[0].side = 1;   // as the designer used to turn it
    tpl::Port out = task.ports[0];
    out.id = 2;
    out.name = QStringLiteral("out");
    out.ownPlanePos = false;
    out.active = false;
    task.ports << out;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(tpl::exportProject(folder.path(), task, {}).ok);

    qApp->setStyleSheet(designerStyleSheet());
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "ru");
        LanguageGuard language(english);
        MainWindow window;
        window.resize(1280, 846);
        window.show();
        {
            ModalWatch report([](QDialog *dialog, int) { dialog->accept(); });
            ASSERT_TRUE(openTaskFileChecked(window, QDir(folder.path()).filePath(QStringLiteral("middle.tpl"))));
        }
        ASSERT_EQ(window.currentProject().ports.size(), 2);
        EXPECT_EQ(window.currentProject().ports[0].side, 0);

        window.showSection(MainWindow::Check);
        QApplication::processEvents();
        QStringList rows;
        const auto *issues = window.findChild<QListWidget *>();
        for (int i = 0; issues && i < issues->count(); ++i)
            rows << issues->item(i)->text();
        const QString error = english ? QStringLiteral("Error: ") : QString::fromUtf8("Ошибка: ");
        EXPECT_TRUE(rows.filter(error).isEmpty()) << rows.join('\n').toStdString();
        EXPECT_TRUE(window.checkPage()->generateButton->isEnabled());
        saveScreenshot(&window, english ? QStringLiteral("port_middle_check_en.png")
                                        : QStringLiteral("port_middle_check_ru.png"));

        window.showSection(MainWindow::Geometry);
        QApplication::processEvents();
        GeometryView *canvas = window.canvas();
        const QPoint port = canvas->viewportTransform().map(QPointF(40.25, 20)).toPoint();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, port);
        ASSERT_EQ(canvas->currentSelection(), (CanvasSelection{SelectionKind::Port, 1, -1}));
        auto *direction = fieldByLabel<QComboBox>(
            window.geometryPanel(), english ? QStringLiteral("Wave travels:") : QString::fromUtf8("Волна идёт:"));
        ASSERT_NE(direction, nullptr);
        EXPECT_EQ(direction->currentData().toInt(), 0);
        saveScreenshot(&window, english ? QStringLiteral("port_middle_geometry_en.png")
                                        : QStringLiteral("port_middle_geometry_ru.png"));

        // The plane typed past the kernel's middle: the port turns, and the
        // panel says so at once.
        QApplication::setActiveWindow(&window);
        auto *plane = fieldByLabel<QDoubleSpinBox>(
            window.geometryPanel(), english ? QStringLiteral("Port plane:") : QString::fromUtf8("Плоскость входа:"));
        ASSERT_NE(plane, nullptr);
        typeByHand(plane, QStringLiteral("40.6"), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(window.currentProject().ports[0].side, 1);
        EXPECT_EQ(direction->currentData().toInt(), 1);
        saveScreenshot(&window, english ? QStringLiteral("port_plane_typed_geometry_en.png")
                                        : QStringLiteral("port_plane_typed_geometry_ru.png"));
    }
    qApp->setStyleSheet(QString());
}

// A port one step wide at 10 GHz: the Check section names the band it
// carries as a frequency and "and above".
TEST(PortSideWindows, CheckSectionNamesTheBandOfAPortOneStepWide)
{
    tpl::Project task = portedTask();
    task.ports[0].apertureFrom = 20;
    task.ports[0].apertureTo = 21;
    task.frequencies = {10};
    qApp->setStyleSheet(designerStyleSheet());
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "ru");
        LanguageGuard language(english);
        MainWindow window;
        window.setProject(task);
        window.resize(1280, 846);
        window.show();
        window.showSection(MainWindow::Check);
        ASSERT_TRUE(waitForCheck(window.taskCheck()));
        const QString band = english ? QStringLiteral("carries the wave from 105.993 GHz and above - change")
                                     : QString::fromUtf8("пропускает волну от 105.993 ГГц и выше — измените");
        EXPECT_TRUE(window.checkPage()->summaryText->toPlainText().contains(band))
            << window.checkPage()->summaryText->toPlainText().toStdString();
        saveScreenshot(&window, english ? QStringLiteral("port_one_step_cutoff_en.png")
                                        : QStringLiteral("port_one_step_cutoff_ru.png"));
    }
    qApp->setStyleSheet(QString());
}

} // namespace
