// Ports placed near the middle of the domain, where the middle of the drawn
// domain and the middle of the kernel's grid part (the grid's last node lies
// one step beyond a maximum that is a whole number of steps): the Port tool
// and the property panel give them the side the kernel runs them on, so the
// Check has nothing to say against the side.
#include "canvasfixtures.h"
#include "formtesting.h"
#include "geometryview.h"
#include "language.h"
#include "projectvalidator.h"
#include "propertypanel.h"
#include "tplproject.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTest>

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

} // namespace
