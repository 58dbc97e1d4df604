/*
 * Drives three colour picker widgets with synthetic mouse, key and wheel events and checks what
 * they report. The tests set the widgets' public state and callbacks directly, send an event, then
 * read what the callback stored or counted. The widgets are not shown, so no window has to appear.
 */
#include "comparepreview.h"
#include "gradientslider.h"
#include "svarea.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>

#include <optional>
#include <utility>

namespace {

// A move of the mouse without buttons, delivered whether or not the widget
// is on a screen.
void moveMouse(QWidget* widget, QPointF position)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST(PickerWidgets, FieldClampsItsMarginAndIgnoresOtherButtons)
{
    umxcolor::SvArea field;
    // Position maps to saturation from the left and value from the bottom. The press at (3, 3)
    // lies in the margin and is clamped to the top left corner, (0, 1). At (109, 59) the result is
    // (109 - 9) / 200 = 0.5 and 1 - (59 - 9) / 100 = 0.5.
    field.resize(218, 118);  // a 200 x 100 field inside the 9-pixel margin
    std::optional<std::pair<double, double>> got;
    field.changed = [&got](double s, double v) { got = std::make_pair(s, v); };

    QTest::mousePress(&field, Qt::RightButton, {}, QPoint(100, 50));
    EXPECT_FALSE(got.has_value());
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::make_pair(0.0, 1.0));
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(109, 59));
    EXPECT_DOUBLE_EQ(got->first, 0.5);
    EXPECT_DOUBLE_EQ(got->second, 0.5);

    field.saturation = 0.5;
    field.value = 1.0;
    // Shift makes the arrow key move by 0.1, from 0.5 to 0.6.
    QTest::keyClick(&field, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(got->first, 0.6);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(got->second, 1.0) << "value 1 stays 1";
}

TEST(PickerWidgets, StripStepsByKeyAndWheel)
{
    umxcolor::GradientSlider strip(12);
    strip.resize(118, 26);
    // With Shift an arrow key moves ten of these steps, hence 0.5 + 10 / 360 below.
    strip.step = 1.0 / 360;
    std::optional<double> got;
    strip.changed = [&got](double v) { got = v; };

    strip.value = 0.5;
    QTest::keyClick(&strip, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(*got, 0.5 + 10.0 / 360);

    // Starting at the upper end shows the clamp: a turn up still reports, but the value stays 1.
    strip.value = 1.0;
    QWheelEvent up(QPointF(50, 13), QPointF(50, 13), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &up);
    EXPECT_DOUBLE_EQ(*got, 1.0);
    QWheelEvent sideways(QPointF(50, 13), QPointF(50, 13), QPoint(), QPoint(120, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &sideways);
    EXPECT_DOUBLE_EQ(*got, 1.0 - 1.0 / 360) << "no vertical turn steps down";

    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(113, 13));
    EXPECT_DOUBLE_EQ(*got, 1.0);
}

TEST(PickerWidgets, PreviewOffersRestoreOnlyOverTheBeforeHalf)
{
    umxcolor::ComparePreview preview;
    preview.resize(221, 100);
    // QApplication drops moves without a pressed button for a widget that does not track the
    // mouse, so hover would stay unset.
    preview.setMouseTracking(true);
    preview.before = Qt::red;
    preview.after = Qt::blue;
    int restores = 0;
    preview.restoreClicked = [&restores] { ++restores; };
    moveMouse(&preview, QPointF(50, 40));
    EXPECT_TRUE(preview.hover);
    EXPECT_FALSE(preview.toolTip().isEmpty());
    // Of the two presses, at x = 50 and x = 170 in a width of 221, the left one alone counts as a
    // restore.
    QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(170, 40));
    EXPECT_EQ(restores, 1);
    moveMouse(&preview, QPointF(170, 40));
    EXPECT_FALSE(preview.hover);
    EXPECT_TRUE(preview.toolTip().isEmpty());
}

} // namespace
