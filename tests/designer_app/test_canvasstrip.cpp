// The canvas in the designer's real window at its default size, with the
// texts under it: picking a tool, or a tool's next step, changes what the
// hint line says but never where the canvas stands, so a drag started at
// once lands where the user aimed.
#include "designerwindowfixture.h"
#include "geometryview.h"
#include "hintline.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QString boxText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class CanvasStrip : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.size(), QSize(1280, 846));
    }

    // A new task on its Geometry section in the language named.
    void newTaskIn(const char *language)
    {
        useLanguage(language);
        stack->setCurrentIndex(WizardPageIndex);
        pages.wizard->newTask();
        showSection(MainWindow::Geometry);
        settle();
    }

    // Layout requests posted by a new text run before the user's next move.
    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
    }

    GeometryView *canvas() const { return pages.wizard->canvas(); }
    // Where the canvas's drawing surface stands in the window.
    QString surfaceInWindow() const
    {
        QWidget *surface = canvas()->viewport();
        return boxText(QRect(surface->mapTo(&window, QPoint(0, 0)), surface->size()));
    }
    // The point of the window under which the canvas now shows `mm`.
    QPoint windowPointOf(QPointF mm) const
    {
        return canvas()->viewport()->mapTo(&window, canvas()->viewportTransform().map(mm).toPoint());
    }
    QToolButton *toolButton(GeometryView::Tool tool) const
    {
        for (QToolButton *button : pages.wizard->canvasTools())
            if (button->property("toolId").toInt() == static_cast<int>(tool))
                return button;
        ADD_FAILURE() << "no button for tool " << tool;
        return nullptr;
    }
    // Press, two moves and a release at points of the window, as a hand
    // does where it sees the canvas.
    void dragInWindow(QPoint from, QPoint to)
    {
        QWidget *surface = canvas()->viewport();
        const QPoint a = surface->mapFrom(&window, from);
        const QPoint b = surface->mapFrom(&window, to);
        QTest::mousePress(surface, Qt::LeftButton, {}, a);
        for (const QPoint p : {(a + b) / 2, b}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), surface->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &move);
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, b);
    }
};

TEST_F(CanvasStrip, PickingAnyToolOrItsNextStepLeavesTheCanvasWhereItIs)
{
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        newTaskIn(language);
        const QString home = surfaceInWindow();
        QLabel *hint = pages.wizard->canvasHint();
        const int hintHeight = hint->height();
        QStringList said;
        const auto stays = [&](const char *step) {
            settle();
            said << hint->text();
            EXPECT_EQ(surfaceInWindow(), home) << step << ": " << hint->text().toStdString();
            EXPECT_EQ(hint->height(), hintHeight) << step;
        };
        for (QToolButton *button : pages.wizard->canvasTools()) {
            QTest::mouseClick(button, Qt::LeftButton);
            stays(button->text().toUtf8().constData());
        }
        // A polygon's first vertex changes the hint to the next step's.
        QTest::mouseClick(toolButton(GeometryView::Polygon), Qt::LeftButton);
        QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {},
                          canvas()->viewport()->mapFrom(&window, windowPointOf({60, 40})));
        stays("first vertex");
        QTest::keyClick(canvas(), Qt::Key_Escape);
        // A refusal writes its whole sentence there.
        QTest::mouseClick(toolButton(GeometryView::Rectangle), Qt::LeftButton);
        dragInWindow(windowPointOf({50, 40}), windowPointOf({150, 40.2}));
        stays("refusal");
        said.removeDuplicates();
        EXPECT_GE(said.size(), 8) << "the hints did not change";
        // Every text the line is given reads whole or ends in an ellipsis
        // with the whole text in its tooltip.
        auto *line = qobject_cast<HintLine *>(hint);
        ASSERT_NE(line, nullptr);
        EXPECT_LE(line->shownLines().size(), 3);
    }
}

TEST_F(CanvasStrip, DragStartedRightAfterPickingAToolLandsWhereAimed)
{
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        newTaskIn(language);
        const struct
        {
            GeometryView::Tool tool;
            QPointF from;
            QPointF to;
        } cases[] = {
            {GeometryView::Rectangle, {40, 20}, {100, 60}},
            {GeometryView::Port, {238, 10}, {238, 70}},
            {GeometryView::Rectangle, {120, 30}, {200, 50}},
        };
        for (const auto &c : cases) {
            // Aimed at what the canvas showed before the tool was picked.
            const QPoint from = windowPointOf(c.from);
            const QPoint to = windowPointOf(c.to);
            QTest::mouseClick(toolButton(c.tool), Qt::LeftButton);
            settle();
            dragInWindow(from, to);
        }
        const tpl::Project &p = pages.wizard->currentProject();
        ASSERT_EQ(p.shapes.size(), 2);
        ASSERT_EQ(p.ports.size(), 1);
        const auto box = [](const tpl::Shape &s) { return boxText(QRectF(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2))); };
        EXPECT_EQ(box(p.shapes[0]), boxText(QRectF(QPointF(40, 20), QPointF(100, 60))));
        EXPECT_EQ(box(p.shapes[1]), boxText(QRectF(QPointF(120, 30), QPointF(200, 50))));
        EXPECT_EQ(p.ports[0].apertureFrom, 10);
        EXPECT_EQ(p.ports[0].apertureTo, 70);
    }
}

} // namespace
