/*
 * Puts a SquareView into an MfcViewWidget and checks the traffic both ways: paint, mouse and timer
 * events that reach the view, and the view's requests for repaints, scroll ranges and message
 * boxes that reach the widget. HostedView supplies a shown and initialised pair, while tests about
 * attaching and lifetime build their own. Timers, delayed texts and queued repaints arrive only
 * while the event loop runs, so tests spin it with qWait, qWaitFor or processEvents before they
 * look at the result.
 */
#include "cwnd.h"
#include "mfcviewwidget.h"
#include "testviews.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// These are screen colours. In print the same view's square is expected as plain 255, 0, 0 on
// white.
const QColor kBackground(10, 14, 22);
const QColor kRed(255, 107, 107);

// A shown host of fixed size; the view is attached and initialised.
struct HostedView
{
    // The map mode and total size must be set before initialUpdate, because the view's initial
    // update runs only once.
    explicit HostedView(int mapMode = MM_TEXT, SIZE total = {2000, 2000})
    {
        view.m_nMapMode = mapMode;
        view.total = total;
        widget.resize(320, 240);
        widget.setView(&view);
        widget.show();
        // EXPECT rather than ASSERT, since the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.initialUpdate();
    }

    // Grabs the viewport, not the whole widget, so pixel (0, 0) is the corner of the client area
    // and scroll bars are left out.
    QImage paint() { return widget.viewport()->grab().toImage(); }

    // Declared before the widget, so the widget is destroyed first, while the view it points to
    // still exists.
    SquareView view;
    MfcViewWidget widget;
};

struct ScrolledPixelCase
{
    const char *name;
    int mapMode;
    // In logical units: 50000 in MM_HIMETRIC is 500 mm.
    SIZE total;
    // In device pixels for both map modes, which is why it is subtracted directly from pixel
    // positions below.
    POINT scroll;
    // Logical corner of the red square, converted with the widget's DPI.
    double squareLeftMm;
};

TEST(ViewWidget, ScrollViewIsDrawnAtItsScrollPosition)
{
    const ScrolledPixelCase cases[] = {
        {"pixels", MM_TEXT, {2000, 2000}, {60, 80}, 0.0},
        {"hundredths of a millimetre", MM_HIMETRIC, {50000, 50000}, {10, 5}, 10.0},
    };
    for (const ScrolledPixelCase &c : cases) {
        SCOPED_TRACE(c.name);
        HostedView host(c.mapMode, c.total);
        host.widget.scrollTo(&c.scroll);
        const POINT position = host.view.GetScrollPosition();
        // The probes below assume exactly this offset, so a position that was clamped or converted
        // must end the test.
        ASSERT_EQ(position.x, c.scroll.x);
        ASSERT_EQ(position.y, c.scroll.y);

        int left = 100;
        int right = 150;
        if (c.mapMode == MM_HIMETRIC) {
            // At 96 dpi this is 3.78 pixels per millimetre, which puts the square's edges at 38
            // and 76.
            const double pixelsPerMm = host.widget.logicalDpiX() / 25.4;
            left = static_cast<int>(std::lround(c.squareLeftMm * pixelsPerMm));
            right = static_cast<int>(std::lround(2 * c.squareLeftMm * pixelsPerMm));
        }
        const QImage image = host.paint();
        // Three pixels inside the corner, to stay clear of the edge. The pixel case gives 100 - 60
        // + 3 = 43 and 100 - 80 + 3 = 23.
        const int x = left - static_cast<int>(c.scroll.x) + 3;
        const int y = left - static_cast<int>(c.scroll.y) + 3;
        EXPECT_EQ(image.pixelColor(x, y), kRed) << "inside the scrolled square at " << x << "," << y;
        // Three pixels past the far edge, 150 - 60 + 3 = 93 in the pixel case, so the square's
        // size is checked as well as its place.
        EXPECT_EQ(image.pixelColor(right - static_cast<int>(c.scroll.x) + 3, y), kBackground);
        EXPECT_EQ(image.pixelColor(x, right - static_cast<int>(c.scroll.y) + 3), kBackground);
        // In the pixel case (149, 149) is the last pixel of an unscrolled square, while the
        // scrolled one ends before 90 and 70.
        EXPECT_EQ(image.pixelColor(right - 1, right - 1), kBackground) << "the unscrolled place stays empty";
        EXPECT_FALSE(host.view.printing);
    }
}

TEST(ViewWidget, BackgroundWhiteBlackAndSilverTakeTheDarkTheme)
{
    // Colour asked for, then colour shown. The last pair is none of the three special colours and
    // must come through unchanged.
    const std::pair<QColor, QColor> cases[] = {
        {QColor(255, 255, 255), QColor(10, 14, 22)},
        {QColor(0, 0, 0), QColor(10, 14, 22)},
        {QColor(192, 192, 192), QColor(19, 26, 40)},
        {QColor(40, 50, 60), QColor(40, 50, 60)},
    };
    MfcViewWidget widget;
    widget.resize(100, 80);
    for (const auto &c : cases) {
        widget.setBackgroundColor(c.first);
        // No view is attached, so the widget has to fill its background by itself.
        const QImage image = widget.viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(5, 5), c.second) << c.first.name().toStdString();
    }
}

struct MouseStep
{
    QEvent::Type type;
    // The button that changed, whereas buttons holds those down after the event; a release of the
    // last button therefore has NoButton there.
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPointF position;
};

TEST(ViewWidget, MouseReachesTheViewWithKeyStateAndScrolledPoint)
{
    HostedView host;
    const POINT scroll = {60, 80};
    host.widget.scrollTo(&scroll);
    // Six events but only four expected calls: the right release and the middle press must not
    // reach the view.
    const MouseStep steps[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
         QPointF(15.5, 25.4)},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, QPointF(16, 26)},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton | Qt::MiddleButton, Qt::NoModifier,
         QPointF(1, 2)},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier, QPointF(1, 2)},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, QPointF(1, 2)},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, QPointF(-2.5, 3)},
    };
    for (const MouseStep &step : steps) {
        QMouseEvent event(step.type, step.position, host.widget.viewport()->mapToGlobal(step.position), step.button,
                          step.buttons, step.modifiers);
        QApplication::sendEvent(host.widget.viewport(), &event);
    }
    // Points are rounded first and then shifted by the scroll position: 15.5 becomes 16 and then
    // 76, and -2.5 becomes -3 and then 57. The flags follow the buttons held, so the left release
    // carries 0 and the right press also reports the middle button.
    const std::vector<SquareView::MouseCall> expected = {
        {"LDown", MK_LBUTTON | MK_SHIFT | MK_CONTROL, 16 + 60, 25 + 80},
        {"LUp", 0, 16 + 60, 26 + 80},
        {"RDown", MK_RBUTTON | MK_MBUTTON, 1 + 60, 2 + 80},
        {"LDbl", MK_LBUTTON, -3 + 60, 3 + 80},
    };
    // The loop indexes both lists together, so differing sizes must stop the test here.
    ASSERT_EQ(host.view.mouse.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(host.view.mouse[i].what, expected[i].what);
        EXPECT_EQ(host.view.mouse[i].flags, expected[i].flags);
        EXPECT_EQ(host.view.mouse[i].x, expected[i].x);
        EXPECT_EQ(host.view.mouse[i].y, expected[i].y);
    }
}

TEST(ViewWidget, ReleaseWithNoButtonLeftFreesAStaleGrabOfAnyWidget)
{
    HostedView host;
    QWidget other;
    // Qt lets only visible widgets grab the mouse, so it has to be shown first.
    other.show();
    other.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &other);
    QMouseEvent stillHeld(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::RightButton,
                          Qt::NoModifier);
    // sendEvent delivers straight to the viewport, so the host sees the release even though
    // another widget holds the grab.
    QApplication::sendEvent(host.widget.viewport(), &stillHeld);
    EXPECT_EQ(QWidget::mouseGrabber(), &other) << "a button is still down: the grab is legitimate";
    QMouseEvent lastUp(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(host.widget.viewport(), &lastUp);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(ViewWidget, TimerIdUsedTwiceRunsTwiceAndNeedsTwoKills)
{
    HostedView host;
    EXPECT_EQ(host.view.SetTimer(7, 5), 7u);
    EXPECT_EQ(host.view.SetTimer(7, 5), 7u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.view.timers.empty(); }, 2000));
    EXPECT_EQ(host.view.timers.front(), 7u);

    EXPECT_TRUE(host.widget.killTimer(7));
    // Cleared after the kill, so whatever arrives next can come only from the timer that is left.
    host.view.timers.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.view.timers.empty(); }, 2000))
        << "one kill must leave the second timer running";

    EXPECT_TRUE(host.widget.killTimer(7));
    // Both timers are gone by now, so a third kill finds nothing and says so.
    EXPECT_FALSE(host.widget.killTimer(7));
    // Lets any late tick land before the list is cleared. The 60 ms after that would hold about
    // twelve periods of a timer still running.
    QTest::qWait(30);
    host.view.timers.clear();
    QTest::qWait(60);
    EXPECT_TRUE(host.view.timers.empty());
}

TEST(ViewWidget, ScrollSizesFollowTheViewportAndSurviveAResize)
{
    HostedView host;
    RECT client;
    host.view.GetClientRect(&client);
    const int width = static_cast<int>(client.right);
    const int height = static_cast<int>(client.bottom);
    ASSERT_GT(width, 0);

    const SIZE small = {10, 10};
    const SIZE zero = {0, 0};
    // The total fits into the viewport, so there is nothing to scroll. A zero page size falls back
    // to the client size and a zero line size to 20 pixels.
    host.widget.setScrollSizes(&small, &zero, &zero);
    EXPECT_EQ(host.widget.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(host.widget.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(host.widget.horizontalScrollBar()->pageStep(), width);
    EXPECT_EQ(host.widget.verticalScrollBar()->pageStep(), height);
    EXPECT_EQ(host.widget.horizontalScrollBar()->singleStep(), 20);

    // Only the magnitude counts: -3000 scrolls like 3000, a page of -100 steps by 100 and a line
    // of -8 by 8.
    const SIZE total = {-3000, 2500};
    const SIZE page = {-100, 90};
    const SIZE line = {7, -8};
    host.widget.setScrollSizes(&total, &page, &line);
    // Read again, because the expected ranges depend on the client area as it is after the new
    // sizes were set.
    host.view.GetClientRect(&client);
    const int rangeX = 3000 - static_cast<int>(client.right);
    const int rangeY = 2500 - static_cast<int>(client.bottom);
    EXPECT_EQ(host.widget.horizontalScrollBar()->maximum(), rangeX);
    EXPECT_EQ(host.widget.verticalScrollBar()->maximum(), rangeY);
    EXPECT_EQ(host.widget.horizontalScrollBar()->pageStep(), 100);
    EXPECT_EQ(host.widget.verticalScrollBar()->singleStep(), 8);

    host.widget.resize(500, 400);
    QApplication::processEvents();
    // The ranges stay as setScrollSizes left them: the larger viewport does not shorten them.
    EXPECT_EQ(host.widget.horizontalScrollBar()->maximum(), rangeX);
    EXPECT_EQ(host.widget.verticalScrollBar()->maximum(), rangeY);
}

TEST(ViewWidget, HimetricScrollSizesReachTheHostInPixels)
{
    // 254000 units of 0.01 mm are 2540 mm, or 100 inches, hence 100 * dpi pixels: 9600 at 96 dpi,
    // less the client width.
    HostedView host(MM_HIMETRIC, {254000, 2540});
    RECT client;
    host.view.GetClientRect(&client);
    const int dpi = host.widget.logicalDpiX();
    EXPECT_EQ(host.widget.horizontalScrollBar()->maximum(), 100 * dpi - static_cast<int>(client.right));
}

TEST(ViewWidget, InitialUpdateRunsOnceAndOnlyWithAView)
{
    MfcViewWidget empty;
    // Without a view the call has to return quietly; there is nothing further to check.
    empty.initialUpdate();
    HostedView host;
    // The HostedView constructor has already made the first call, so this one must not raise the
    // count.
    host.widget.initialUpdate();
    EXPECT_EQ(host.view.initialUpdates, 1);
}

TEST(ViewWidget, UpdateNowFromInsideOnDrawSchedulesInsteadOfRecursing)
{
    HostedView host;
    // Works off paints still pending from showing the widget, so they are not mistaken for the
    // ones requested below.
    QApplication::processEvents();
    int depth = 0;
    int deepest = 0;
    bool asked = false;
    host.view.onDraw = [&](CDC *) {
        ++depth;
        deepest = std::max(deepest, depth);
        // Asks once only; a request from every draw would schedule repaints without end.
        if (!asked) {
            asked = true;
            host.view.UpdateWindow();
        }
        --depth;
    };
    const int before = host.view.draws;
    host.view.UpdateWindow();
    EXPECT_GT(host.view.draws, before) << "outside a paint the repaint is immediate";
    const int afterImmediate = host.view.draws;
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.view.draws > afterImmediate; }, 2000))
        << "the request made while drawing must come as a later paint";
    // A nested draw would have raised the depth to 2.
    EXPECT_EQ(deepest, 1);
}

TEST(ViewWidget, StatusTextsOfOnePaneAreCoalescedToTheLatest)
{
    MfcViewWidget widget;
    std::vector<std::pair<int, QString>> received;
    QObject::connect(&widget, &MfcViewWidget::statusTextChanged,
                     [&](int pane, const QString &text) { received.emplace_back(pane, text); });
    // Starts from a known state: this text goes out, the wait outlasts the 50 ms window, and the
    // list is then emptied.
    widget.setStatusText(0, "warm-up");
    QTest::qWait(120);
    received.clear();

    widget.setStatusText(1, "first");
    ASSERT_EQ(received.size(), 1u) << "after a quiet spell a text goes out at once";
    for (const char *text : {"1", "2", "3", "4", "5"})
        widget.setStatusText(1, text);
    // A null text must arrive as an empty string. Being for another pane, it must not displace the
    // "5" waiting for pane 1.
    widget.setStatusText(2, nullptr);
    EXPECT_EQ(received.size(), 1u) << "texts within 50 ms wait for the delayed flush";
    QTest::qWait(150);
    // "1" to "4" never appear, since each was replaced by the next before the flush.
    const std::vector<std::pair<int, QString>> expected = {{1, "first"}, {1, "5"}, {2, ""}};
    EXPECT_EQ(received, expected);
}

TEST(ViewWidget, WorkerThreadRequestsAreCarriedToTheWidgetThread)
{
    HostedView host;
    QApplication::processEvents();
    QObject receiver;
    std::vector<QString> texts;
    QThread *textThread = nullptr;
    QObject::connect(&host.widget, &MfcViewWidget::statusTextChanged, &receiver, [&](int, const QString &text) {
        texts.push_back(text);
        textThread = QThread::currentThread();
    });
    QThread *drawThread = nullptr;
    host.view.onDraw = [&](CDC *) { drawThread = QThread::currentThread(); };

    int boxResult = 0;
    // All three calls are made off the widget's thread, while painting, the signal and the box
    // belong to the main one.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        host.view.Invalidate();
        host.widget.setStatusText(0, "Run Step 1");
        boxResult = host.view.MessageBox("Done", nullptr, 0);
    }));
    host.widget.setWindowTitle(QStringLiteral("Task A"));
    QString boxTitle;
    QString boxText;
    QTimer closer;
    // The box runs a modal loop on the main thread, and this timer fires inside that loop to read
    // and close it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxTitle = box->windowTitle();
            boxText = box->text();
            box->accept();
        }
    });
    closer.start(20);
    worker->start();
    // The main thread handles no events while it waits here, so a worker that waited for the box
    // to be answered would run into the 5 second limit.
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(boxResult, IDOK) << "the worker does not wait for the box";
    // Only now does the event loop run and carry out what the worker queued.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !texts.empty() && drawThread && !boxText.isEmpty(); }, 3000));
    EXPECT_EQ(textThread, QApplication::instance()->thread());
    EXPECT_EQ(drawThread, QApplication::instance()->thread());
    EXPECT_EQ(texts.back(), QStringLiteral("Run Step 1"));
    EXPECT_EQ(boxText, QStringLiteral("Done"));
    EXPECT_EQ(boxTitle, QStringLiteral("Task A")) << "a missing caption takes the window title";
}

TEST(ViewWidget, ViewDestroyedFirstDetachesItselfFromItsWidget)
{
    // Held by pointer so that the view can be destroyed while the widget lives on.
    auto view = std::make_unique<SquareView>();
    MfcViewWidget widget;
    widget.resize(200, 200);
    widget.setView(view.get());
    // Cast to the host base, because the address of a base part can differ from that of the whole
    // widget.
    ASSERT_EQ(view->m_pHost, static_cast<MfcQtHost *>(&widget));
    view.reset();
    EXPECT_EQ(widget.view(), nullptr);

    const QImage image = widget.viewport()->grab().toImage();
    // (110, 110) lies within the square that an attached, unscrolled view would draw, so
    // background there shows that no view is painted.
    EXPECT_EQ(image.pixelColor(110, 110), kBackground);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Nothing is left to receive the press; getting past this line is the check.
    QApplication::sendEvent(widget.viewport(), &press);
}

TEST(ViewWidget, WidgetGoneOrViewReplacedLeavesNoHostBehind)
{
    SquareView first;
    SquareView second;
    {
        MfcViewWidget widget;
        widget.setView(&first);
        widget.setView(&second);
        EXPECT_EQ(first.m_pHost, nullptr) << "a replaced view must not keep this widget as its host";
        EXPECT_EQ(second.m_pHost, static_cast<MfcQtHost *>(&widget));
        widget.setView(nullptr);
        EXPECT_EQ(second.m_pHost, nullptr);
        // Attached again so that the closing brace destroys the widget while it still has a view.
        widget.setView(&first);
    }
    EXPECT_EQ(first.m_pHost, nullptr);
    // Filled with ones, so a zero afterwards proves that GetClientRect wrote the rectangle even
    // without a host.
    RECT client = {1, 1, 1, 1};
    first.GetClientRect(&client);
    EXPECT_EQ(client.right, 0);
}

}  // namespace
