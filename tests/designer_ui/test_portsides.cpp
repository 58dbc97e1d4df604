// Ports placed near the middle of the domain, where the middle of the drawn
// domain and the middle of the kernel's grid part (the grid's last node lies
// one step beyond a maximum that is a whole number of steps): the Port tool
// and the property panel give them the side the kernel runs them on, so the
// Check has nothing to say against the side.
#include "canvasfixtures.h"
#include "formtesting.h"
#include "geometryview.h"
#include "guitestenvironment.h"
#include "language.h"
#include "languageguard.h"
#include "modalwatch.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "propertypanel.h"
#include "tplproject.h"
#include "wizardfixture.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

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

    // One key press at a time, as a hand moves through the list.
    void pick(const QString &entry)
    {
        QComboBox *combo = direction();
        const int target = combo->findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        combo->setFocus();
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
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
    }
}

TEST_F(PortPanel, TypedPlaneTakesTheKernelsSide)
{
    showPort(1, 60);
    const struct
    {
        const char *typed;
        int side;
    } steps[] = {{"40.25", 0}, {"40.75", 1}, {"40.5", 0}, {"39", 0}, {"79.5", 1}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.typed);
        typeInto(fieldByLabel<QDoubleSpinBox>(panel.get(), QStringLiteral("Port plane:")),
                 QString::fromLatin1(s.typed));
        EXPECT_EQ(project.ports[0].planePos, QString::fromLatin1(s.typed).toDouble());
        EXPECT_EQ(project.ports[0].side, s.side);
        EXPECT_FALSE(checkSaysOtherHalf(project));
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
            ASSERT_TRUE(window.openTaskFile(QDir(folder.path()).filePath(QStringLiteral("middle.tpl"))));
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
        QApplication::processEvents();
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
