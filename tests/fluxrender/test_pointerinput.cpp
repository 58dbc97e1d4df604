/*
 * Feeds synthetic mouse and wheel events to a field view and checks which request signals come out
 * and with what arguments. The fixture sends an event straight to the view, and signal spies
 * record the answers. Delivery is synchronous, so a test can read the counts right after sending.
 * Most gestures depend on an earlier press, so the order press, move, release matters. The view's
 * size of 200 x 100 enters the expected pan values.
 */
#include "fieldrhiview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using umxflux::FieldRhiView;

namespace {

// Drives the view with real events; it is never shown, so nothing renders.
class PointerInput : public ::testing::Test {
protected:
    PointerInput() { view.resize(200, 100); }

    void send(QEvent::Type type, Qt::MouseButton button, QPointF pos,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A release reports no button as still held, as Qt does when the last button goes up.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::MouseButtons(button);
        // The global position is the local one plus a fractional offset, which lets a test tell
        // rounding from truncation.
        QMouseEvent event(type, pos, pos + QPointF(1000.4, 500.6), button, held, mods);
        QCoreApplication::sendEvent(&view, &event);
    }
    void press(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, b, p, m);
    }
    void move(Qt::MouseButton b, QPointF p) { send(QEvent::MouseMove, b, p); }
    void release(Qt::MouseButton b, QPointF p) { send(QEvent::MouseButtonRelease, b, p); }

    // The view must stay above the spies: members are built in this order, and the spies connect
    // to it in their initialisers.
    FieldRhiView view;
    QSignalSpy rotate{&view, &FieldRhiView::rotateRequested};
    QSignalSpy pan{&view, &FieldRhiView::panRequested};
    QSignalSpy zoom{&view, &FieldRhiView::zoomRequested};
    QSignalSpy probe{&view, &FieldRhiView::probeRequested};
    QSignalSpy rightClick{&view, &FieldRhiView::rightClicked};
    QSignalSpy doubleClick{&view, &FieldRhiView::doubleClicked};
};

TEST_F(PointerInput, ShiftLeftPressProbesOnceAndStartsNoRotation)
{
    press(Qt::LeftButton, {40, 30}, Qt::ShiftModifier);
    // This move carries no Shift, so the gesture must be settled at the press; going by the
    // current modifiers would start a rotation here.
    move(Qt::LeftButton, {60, 30});
    release(Qt::LeftButton, {60, 30});
    ASSERT_EQ(probe.count(), 1);
    EXPECT_EQ(probe.front().at(0).toPointF(), QPointF(40, 30));
    EXPECT_EQ(rotate.count(), 0);
}

TEST_F(PointerInput, LeftDragAsksForRotationByThePixelDelta)
{
    press(Qt::LeftButton, {10, 10});
    move(Qt::LeftButton, {13, 8});
    move(Qt::LeftButton, {20, 8});
    ASSERT_EQ(rotate.count(), 2);
    EXPECT_DOUBLE_EQ(rotate.at(0).at(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(rotate.at(0).at(1).toDouble(), -2.0);
    // Deltas run from the previous move, not from the press: 20 - 13 = 7, where the press point
    // would give 10.
    EXPECT_DOUBLE_EQ(rotate.at(1).at(0).toDouble(), 7.0);
}

// The click slop is measured from the press point and is strict: 4 pixels
// still click, 5 do not, although both moves pan.
TEST_F(PointerInput, RightClickOnlyWithinTheSlop)
{
    struct Case {
        QPointF to;
        int clicks;
    };
    // The distance is the sum of both axes: 3 + 1 = 4 and 3 + 2 = 5.
    for (const Case& c : {Case{{103, 51}, 1}, Case{{103, 52}, 0}}) {
        rightClick.clear();
        pan.clear();
        press(Qt::RightButton, {100, 50});
        move(Qt::RightButton, c.to);
        release(Qt::RightButton, c.to);
        EXPECT_EQ(rightClick.count(), c.clicks) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(pan.count(), 1);
    }
    // The global position is rounded to whole pixels.
    rightClick.clear();
    press(Qt::RightButton, {10, 10});
    release(Qt::RightButton, {10, 10});
    ASSERT_EQ(rightClick.count(), 1);
    // 10 + 1000.4 rounds down to 1010, 10 + 500.6 rounds up to 511; truncation would give 510.
    EXPECT_EQ(rightClick.front().at(0).toPoint(), QPoint(1010, 511));
}

TEST_F(PointerInput, PanAcrossTheWholeWidthIsTwoAndUpwardIsPositive)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        pan.clear();
        press(button, {0, 80});
        move(button, {50, 70});
        move(button, {200, 30});
        release(button, {200, 30});
        // Each step is 2 * delta / view size, with y flipped. The moves give 0.5 and 1.5 across,
        // 0.2 and 0.8 up, so the sums are 2 and 1 however the drag is split.
        double dx = 0, dy = 0;
        for (const QList<QVariant>& args : pan) {
            dx += args.at(0).toDouble();
            dy += args.at(1).toDouble();
        }
        EXPECT_NEAR(dx, 2.0, 1e-12);
        EXPECT_NEAR(dy, 2.0 * 50 / 100, 1e-12);
    }
    EXPECT_EQ(rotate.count(), 0);
}

TEST_F(PointerInput, MovesWithoutAPressedButtonAskForNothing)
{
    press(Qt::LeftButton, {10, 10});
    release(Qt::LeftButton, {10, 10});
    // The event still claims a held left button, so the view has to go by the press and release it
    // has seen itself.
    move(Qt::LeftButton, {50, 50});
    EXPECT_EQ(rotate.count(), 0);
    EXPECT_EQ(pan.count(), 0);
}

TEST_F(PointerInput, DoubleClickOnlyWithTheLeftButton)
{
    send(QEvent::MouseButtonDblClick, Qt::RightButton, {5, 5});
    EXPECT_EQ(doubleClick.count(), 0);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
    EXPECT_EQ(doubleClick.count(), 1);
}

TEST_F(PointerInput, WheelNotchAsksForThePowerOfTheBase)
{
    // Qt reports 120 for a usual wheel notch; 15 stands for a finer device. The exponent is the
    // raw delta, so opposite notches cancel out: about 1.197 and 0.835.
    for (int delta : {120, -120, 15}) {
        zoom.clear();
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
        EXPECT_TRUE(event.isAccepted());
        ASSERT_EQ(zoom.count(), 1);
        EXPECT_DOUBLE_EQ(zoom.front().at(0).toDouble(), std::pow(1.0015, delta));
    }
    EXPECT_NEAR(std::pow(1.0015, 120), 1.197, 1e-3);
}

} // namespace
