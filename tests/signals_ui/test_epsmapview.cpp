/*
 * Checks the colour scale by itself, then the painted view through RecordingDevice, which gives
 * exact texts, fills and rectangles instead of pixels. The view is sized and filled before render,
 * since the outline follows from both.
 */
#include "epsmapview.h"
#include "language.h"
#include "paintrecorder.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(EpsMapView, ColoursRunFromDarkBlueToOrange)
{
    struct Case
    {
        double value, min, max;
        QRgb colour;
    };
    // The last case is share -1 of the scale. Its result is not the bottom colour: the channels
    // run on past it and stop at 0 and 255.
    const Case cases[] = {
        {0.2, 0.2, 0.8, qRgb(40, 60, 150)},
        {0.8, 0.2, 0.8, qRgb(255, 144, 30)},
        {0.4, 0.2, 0.8, qRgb(111, 100, 110)}, // a third of the scale
        {5, 5, 5, qRgb(40, 60, 150)},         // no range: everything at the bottom
        {-1, 0, 1, qRgb(0, 0, 255)},          // clamped
    };
    for (const Case &c : cases)
        EXPECT_EQ(EpsMapView::colourAt(c.value, c.min, c.max), c.colour) << c.value;
}

TEST(EpsMapView, WithoutAMapItAsksForAFormula)
{
    for (bool english : {false, true}) {
        setEnglish(english);
        EpsMapView view;
        view.resize(300, 240);
        view.setData({1, 0, 0, 2, 2}, {1, 2, 3, 4});
        EXPECT_EQ(view.minimum(), 1);
        EXPECT_EQ(view.maximum(), 4);
        // A map was set first, so the prompt and the zero minimum below show that clear really
        // drops it.
        view.clear();
        EXPECT_EQ(view.minimum(), 0);
        RecordingDevice device(300, 240);
        view.render(&device);
        EXPECT_EQ(device.texts().join(QString()),
                  english ? "Enter a formula — the medium map will appear here"
                          : "Введите формулу — здесь появится карта среды");
        EXPECT_EQ(device.fills(QColor(0x0d, 0x11, 0x1a)).size(), 1);
    }
    setEnglish(false);
}

TEST(EpsMapView, MapIsCentredAndOutlined)
{
    EpsMapView view;
    view.resize(300, 240);
    // Step 1, origin (0, 0), 3 columns by 2 rows, hence six values.
    view.setData({1, 0, 0, 3, 2}, {0, 1, 2, 3, 4, 5});
    RecordingDevice device(300, 240);
    view.render(&device);
    EXPECT_TRUE(device.texts().isEmpty());
    // s = min(238 / 2, 298 / 3) = 99.33: 298 x 198 at (1, 21).
    const QList<DrawnItem> frames = device.withPen(DrawnItem::Rect, QColor(0x28, 0x34, 0x48));
    ASSERT_EQ(frames.size(), 1);
    // Centring leaves (300 - 298) / 2 = 1 and (240 - 198) / 2 = 21.
    EXPECT_EQ(frames[0].rect, QRectF(1, 21, 298, 198));
}

} // namespace
