#include "cwinapp.h"
#include "windowplacement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace {

// The offscreen platform pushes a framed window by its pretend frame, which
// a real window manager does in its own way; frameless windows show the
// geometry that was asked for.
class TopLevel : public QWidget
{
public:
    TopLevel() { setWindowFlag(Qt::FramelessWindowHint); }
};

std::string stored(const char *key)
{
    char *value = AfxGetApp()->GetProfileString("Window", key, "");
    std::string text = value;
    std::free(value);
    return text;
}

struct PlacementCase
{
    const char *name;
    // Stored value, with the available area's size for W and H.
    int x;
    int y;
    int extraWidth;
    int height;
    // Expected geometry relative to the available area; -1 means centred.
    int expectedX;
    int expectedY;
    int expectedWidthShort;
};

TEST(WindowPlacement, StoredGeometryIsRestoredInsideTheAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const PlacementCase cases[] = {
        // Wider than the screen: the area's width, starting at its left edge.
        {"wider than the screen", 10, 20, 1000, 150, 0, 20, 0},
        // Off to the right and below: pushed back in.
        {"beyond the right edge", 100000, 100000, -300, 150, 300, -1, 300},
        // Inside: unchanged.
        {"inside", 30, 40, -400, 150, 30, 40, 400},
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("Placement ") + c.name;
        const int width = area.width() + c.extraWidth;
        const std::string value = std::to_string(area.left() + c.x) + " " + std::to_string(area.top() + c.y) + " " +
                                  std::to_string(width) + " " + std::to_string(c.height);
        AfxGetApp()->WriteProfileString("Window", key.c_str(), value.c_str());

        TopLevel window;
        window.resize(200, 120);
        installPlacementKeeper(&window, QString::fromStdString(key));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect placed = window.geometry();
        EXPECT_EQ(placed.width(), area.width() - c.expectedWidthShort);
        EXPECT_EQ(placed.height(), c.height);
        EXPECT_EQ(placed.x(), area.left() + c.expectedX);
        if (c.expectedY >= 0) {
            EXPECT_EQ(placed.y(), area.top() + c.expectedY);
        }
        EXPECT_TRUE(area.contains(placed)) << "the window must lie inside the available area";
    }
}

TEST(WindowPlacement, UnusableEntriesCentreTheWindow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const char *values[] = {"40 50 100 300", "40 50 300 100", "40 50 300", "rubbish", ""};
    for (const char *value : values) {
        SCOPED_TRACE(value);
        AfxGetApp()->WriteProfileString("Window", "Centred", value);
        TopLevel window;
        window.resize(220, 140);
        installPlacementKeeper(&window, QStringLiteral("Centred"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.size(), QSize(220, 140));
        EXPECT_EQ(window.geometry().topLeft(),
                  area.topLeft() + QPoint((area.width() - 220) / 2, (area.height() - 140) / 2));
    }
}

// Only a real screen's geometry is the user's: on Xvfb a close stores it.
TEST(WindowPlacementOnScreen, CloseStoresTheGeometryEvenWhenRestoringIsSwitchedOff)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
    AfxGetApp()->WriteProfileString("Window", "NoPlacement", "5 6 400 300");
    qputenv("UMX_NO_PLACEMENT", "");
    {
        TopLevel window;
        installPlacementKeeper(&window, QStringLiteral("NoPlacement"));
        window.setGeometry(40, 50, 333, 222);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.geometry(), QRect(40, 50, 333, 222)) << "the stored place must not be applied";
        window.close();
    }
    qunsetenv("UMX_NO_PLACEMENT");
    EXPECT_EQ(stored("NoPlacement"), "40 50 333 222");
}

// An unattended run's pretend screen: what an on-screen session stored stays,
// and a fresh profile gets no place at all.
TEST(WindowPlacement, AnOffscreenSessionStoresNoPlace)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    AfxGetApp()->WriteProfileString("Window", "Kept", "5 6 400 300");
    for (const char *key : {"Kept", "Fresh"}) {
        SCOPED_TRACE(key);
        const std::string before = stored(key);
        for (int run = 0; run < 2; ++run) {
            TopLevel window;
            installPlacementKeeper(&window, QString::fromLatin1(key));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.setGeometry(2, 52, 800, 700);
            window.close();
        }
        EXPECT_EQ(stored(key), before);
    }
    EXPECT_EQ(stored("Fresh"), "");
}

TEST(WindowPlacement, OnlyTheFirstShowRestores)
{
    AfxGetApp()->WriteProfileString("Window", "Once", "10 10 300 200");
    TopLevel window;
    installPlacementKeeper(&window, QStringLiteral("Once"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.hide();
    window.setGeometry(60, 70, 250, 180);
    window.show();
    EXPECT_EQ(window.geometry(), QRect(60, 70, 250, 180));
    installPlacementKeeper(nullptr, QStringLiteral("Once"));
}

TEST(MouseGrabWatchdog, GrabOutlivingItsButtonIsReleased)
{
    TopLevel window;
    installMouseGrabWatchdog(&window);
    installMouseGrabWatchdog(nullptr);
    QWidget grabber;
    grabber.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grabber));
    grabber.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &grabber);
    EXPECT_TRUE(QTest::qWaitFor([] { return QWidget::mouseGrabber() == nullptr; }, 1500));
}

}  // namespace
