/*
 * Checks the curve drawn for a signal by its geometry. curveOf lets drawSignalCurve paint on a
 * recording device, checks that a single unfilled path with the expected pen came out, and returns
 * that path; the tests then measure its element count and bounds. The thumbnail is the exception:
 * it is rendered to an image and judged by its pixels.
 */
#include "paintrecorder.h"
#include "signalcurve.h"
#include "waveform.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

QPainterPath curveOf(const tpl::Signal &signal, const QRectF &rect)
{
    RecordingDevice device(400, 200);
    {
        // The block ends the painter before the recorded items are read.
        QPainter painter(&device);
        tpl::drawSignalCurve(painter, rect, signal);
    }
    EXPECT_EQ(device.items().size(), 1);
    // value(0) gives a default item when nothing was drawn, so the checks fail without an index
    // out of range.
    const DrawnItem item = device.items().value(0);
    EXPECT_EQ(item.kind, DrawnItem::Path);
    EXPECT_EQ(item.pen.color().rgba(), QColor(0x34, 0xe3, 0xc4).rgba());
    EXPECT_EQ(item.pen.widthF(), 1.4);
    EXPECT_EQ(item.brush.style(), Qt::NoBrush);
    return item.path;
}

// The count is 4 * floor(width) + 1, but at least 401: 100.9 gives 401, 101 gives 405, and 50 is
// raised from 201.
TEST(SignalCurve, SamplesFourPerPixelButNeverFewerThan401)
{
    struct WidthCase
    {
        double width;
        int points;
    };
    for (const WidthCase c : {WidthCase{50, 401}, WidthCase{94, 401}, WidthCase{100, 401},
                              WidthCase{100.9, 401}, WidthCase{101, 405}, WidthCase{300, 1201}}) {
        const QPainterPath path = curveOf(tpl::defaultSignal(3), QRectF(5, 5, c.width, 36));
        EXPECT_EQ(path.elementCount(), c.points) << c.width;
    }
}

// Every preset reaches the card's edges: its span fills the width and its
// peak one of the two edges less a pixel.
TEST(SignalCurve, EveryPresetFillsItsRectangle)
{
    const QRectF rect(5, 5, 94, 36);
    for (int kind = 0; kind < 12; ++kind) {
        const QPainterPath path = curveOf(tpl::defaultSignal(kind), rect);
        const QRectF box = path.boundingRect();
        EXPECT_DOUBLE_EQ(box.left(), rect.left()) << kind;
        EXPECT_DOUBLE_EQ(box.right(), rect.right()) << kind;
        // Half the height of 36 less a pixel makes the reach 17.
        const double mid = rect.center().y();
        const double reach = std::max(mid - box.top(), box.bottom() - mid);
        EXPECT_NEAR(reach, rect.height() / 2 - 1, 1e-9) << kind;
    }
}

// Without a peak to scale by, the line lies at 10 + 20 / 2 = 20.
TEST(SignalCurve, ZeroWaveIsAFlatLineThroughTheMiddle)
{
    tpl::Signal silent = tpl::defaultSignal(3);
    silent.amp = 0;
    const QPainterPath path = curveOf(silent, QRectF(0, 10, 80, 20));
    EXPECT_EQ(path.boundingRect().height(), 0);
    EXPECT_EQ(path.boundingRect().top(), 20);
}

TEST(SignalCurve, ThumbnailIsACardWithTheCurveOnATransparentGround)
{
    const QImage image = tpl::signalThumbnail(tpl::defaultSignal(2), QSize(104, 46)).toImage();
    ASSERT_EQ(image.size(), QSize(104, 46));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixelColor(52, 2).rgb(), QColor(0x0a, 0x0e, 0x16).rgb());
    int curve = 0;
    // The scanned area is the image less a margin of 5, 94 by 36 pixels.
    for (int y = 5; y < 41; ++y) {
        for (int x = 5; x < 99; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Bright green with little red matches the pen, not the dark card.
            curve += c.green() > 150 && c.red() < 120;
        }
    }
    // More than one curve pixel per column on average.
    EXPECT_GT(curve, 94);
}

} // namespace
