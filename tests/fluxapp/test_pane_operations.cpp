// A pane's frame stepping, animation, follow rule, camera input, resets and
// probe, driven on real panes over field files.
#include "panetesthelpers.h"

#include "fielddocument.h"
#include "fieldrhiview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace panetest;
using umxflux::FieldPane;
using umxflux::ViewSettings;

namespace {

// A 6 x 5 frame whose 30 values rise by scale from one node to the next. With scale 1 they run
// from -5 to 24, so the field has both signs and a zero.
FrameSpec Frame(int nT, double scale)
{
    FrameSpec spec;
    spec.nX = 6;
    spec.nY = 5;
    spec.nT = nT;
    for (int k = 0; k < spec.nX * spec.nY; ++k)
        spec.values.push_back(scale * (k - 5));
    return spec;
}

// Holds a folder for the series file and the means to drive a real pane. A test opens its pane
// with Open, then calls the pane's methods or sends mouse events to its view.
class PaneOnSeries : public ::testing::Test
{
protected:
    std::unique_ptr<FieldPane> Open(int frames, const ViewSettings &settings = ViewSettings())
    {
        std::vector<FrameSpec> specs;
        // Frames get nT 10, 20, 30 and so on but equal values, so header.nT tells which one is
        // shown.
        for (int k = 0; k < frames; ++k)
            specs.push_back(Frame(10 * (k + 1), 1.0));
        return OpenPane(folder.Write("run.frames", SeriesText(specs)), settings);
    }

    // Delivers one mouse event at a position in the view. sendEvent returns after the event is
    // handled, so a test can check the pane on its next line.
    void Send(QWidget *view, QEvent::Type type, Qt::MouseButton button, QPointF pos,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Qt's buttons() gives the state after the event: a release leaves nothing held, while a
        // press and a move report the button as down.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, view->mapToGlobal(pos), button, held, mods);
        QCoreApplication::sendEvent(view, &event);
    }

    // Outlives the panes, which are local to the test bodies.
    fluxtest::Folder folder;
};

TEST_F(PaneOnSeries, StepFrameWrapsAroundBothWays)
{
    auto pane = Open(3);
    ASSERT_EQ(pane->frameCount(), 3);
    EXPECT_EQ(pane->frameIndex, 2) << "a new pane shows the newest frame";
    // Past the end: 2 + 1 = 3 wraps to 0.
    pane->stepFrame(+1);
    EXPECT_EQ(pane->frameIndex, 0);
    EXPECT_EQ(pane->currentFrame->header.nT, 10);
    // A step larger than the series still wraps: 0 - 4 = -4 comes to 2 modulo 3. The C++ remainder
    // of -4 by 3 is -1, so a bare % would give a bad index.
    pane->stepFrame(-4);
    EXPECT_EQ(pane->frameIndex, 2);
    pane->stepFrame(-1);
    EXPECT_EQ(pane->frameIndex, 1);
    EXPECT_EQ(pane->currentFrame->header.nT, 20);
}

TEST_F(PaneOnSeries, FrameIndexIsClampedAndDecidesFollowing)
{
    auto pane = Open(3);
    QSignalSpy changed(pane.get(), &FieldPane::stateChanged);
    // Clamping to 0 leaves the newest frame, which ends the following; 13 is clamped to 2, the
    // newest, which starts it again. Each of the two moves emits stateChanged once.
    pane->setFrameIndex(-5);
    EXPECT_EQ(pane->frameIndex, 0);
    EXPECT_FALSE(pane->followNewest);
    pane->setFrameIndex(13);
    EXPECT_EQ(pane->frameIndex, 2);
    EXPECT_TRUE(pane->followNewest);
    EXPECT_EQ(changed.count(), 2);
    pane->setFrameIndex(2);
    EXPECT_EQ(changed.count(), 2) << "the frame already shown changes nothing";
}

TEST_F(PaneOnSeries, ArrivingFrameMovesOnlyAnIdlePaneThatFollows)
{
    auto pane = Open(3);
    pane->setPlaying(true);
    // Going to 0 and back to 2 sets followNewest by a real move, as asking for the frame already
    // shown does nothing. No event loop runs in this test, so the animation timer cannot step the
    // pane meanwhile.
    pane->setFrameIndex(0);
    pane->setFrameIndex(2);
    ASSERT_TRUE(pane->followNewest);
    pane->onFrameArrived(1);
    EXPECT_EQ(pane->frameIndex, 2) << "a playing pane is not moved";
    pane->setPlaying(false);
    // The idle pane goes to the frame named, here 1 of 0 to 2. As that is not the newest, the move
    // also ends the following, and the next arrival is ignored.
    pane->onFrameArrived(1);
    EXPECT_EQ(pane->frameIndex, 1);
    EXPECT_FALSE(pane->followNewest);
    pane->onFrameArrived(2);
    EXPECT_EQ(pane->frameIndex, 1) << "a pane stepped back from the newest stays";
    pane->onFramesChanged();
    EXPECT_EQ(pane->frameIndex, 1);
}

TEST_F(PaneOnSeries, PlayingTicksForwardAndWraps)
{
    auto pane = Open(2);
    // 60 frames a second give a tick of 16 ms, which keeps the waits below short.
    pane->setSpeed(60);
    pane->setPlaying(true);
    ASSERT_TRUE(pane->playing);
    EXPECT_TRUE(pane->animationTimer.isActive());
    EXPECT_EQ(pane->animationTimer.timerType(), Qt::PreciseTimer);
    // The pane starts on frame 1, the newest of two. One tick takes it to 0 and the next back to
    // 1, so both waits end only if the index wraps.
    const int start = pane->frameIndex;
    ASSERT_TRUE(fluxtest::WaitFor([&] { return pane->frameIndex != start; }));
    ASSERT_TRUE(fluxtest::WaitFor([&] { return pane->frameIndex == start; })) << "wraps back";
    pane->setPlaying(false);
    EXPECT_FALSE(pane->animationTimer.isActive());
}

// There are two ways to set the speed, with different limits: setSpeed clamps to 1 to 60 and
// saves, while setViewSettings keeps the number given and limits just the timer interval.
TEST_F(PaneOnSeries, SpeedIsClampedSavedAndSetsTheInterval)
{
    struct Case
    {
        // The speed asked for, the speed then held in the settings, and the timer interval in
        // milliseconds.
        int fps, stored, interval;
    };
    auto pane = Open(2);
    // The interval is 1000 / speed in whole milliseconds: 1000 / 7 gives 142 and 1000 / 60 gives
    // 16. Zero and negative speeds become 1 before they can reach the division.
    for (const Case c : {Case{0, 1, 1000}, Case{61, 60, 16}, Case{7, 7, 142}, Case{-3, 1, 1000}}) {
        SCOPED_TRACE(c.fps);
        pane->setSpeed(c.fps);
        EXPECT_EQ(pane->settings.speed, c.stored);
        EXPECT_EQ(pane->animationTimer.interval(), c.interval);
        EXPECT_EQ(ViewSettings::load().speed, c.stored);
    }
    // A stored speed is taken as it is, but never faster than 10 ms.
    for (const Case c : {Case{200, 200, 10}, Case{1, 1, 1000}, Case{0, 0, 1000}, Case{30, 30, 33}}) {
        SCOPED_TRACE(c.fps);
        ViewSettings s = pane->settings;
        s.speed = c.fps;
        pane->setViewSettings(s);
        EXPECT_EQ(pane->settings.speed, c.stored);
        EXPECT_EQ(pane->animationTimer.interval(), c.interval);
    }
}

TEST_F(PaneOnSeries, GainIsClampedAndAnUnchangedGainDoesNothing)
{
    auto pane = Open(1);
    QSignalSpy changed(pane.get(), &FieldPane::stateChanged);
    // Gain lies in 1 to 100: 250 is stored as 100 and 0.5 as 1, and each change is saved and
    // signalled once.
    pane->setGain(250);
    EXPECT_EQ(pane->settings.gain, 100);
    EXPECT_EQ(ViewSettings::load().gain, 100);
    pane->setGain(0.5);
    EXPECT_EQ(pane->settings.gain, 1);
    EXPECT_EQ(changed.count(), 2);
    pane->setGain(1);
    // NaN compares unequal to every number, so a check for an unchanged gain does not stop it by
    // itself; it must leave the gain at 1 and emit nothing.
    pane->setGain(std::nan(""));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(pane->settings.gain, 1);
}

TEST(PaneWithoutFrames, OperationsChangeNothingAndPlayingStaysOff)
{
    fluxtest::Folder folder;
    // The folder is empty, so the document opens without frames and the pane has nothing to step,
    // zoom or draw.
    auto pane = OpenPane(folder.Path("not-yet.ex"));
    ASSERT_EQ(pane->frameCount(), 0);
    const ViewSettings before = pane->settings;
    QSignalSpy changed(pane.get(), &FieldPane::stateChanged);
    pane->setFrameIndex(3);
    pane->zoomWindow(0);
    pane->arrowStep(1, 1);
    pane->stepFrame(1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(pane->settings.xMin, before.xMin);
    EXPECT_FALSE(pane->currentFrame);
    EXPECT_FALSE(pane->scene.field.shown);
    // A refused start still emits stateChanged once, although playing stays false and the timer
    // stays stopped.
    pane->setPlaying(true);
    EXPECT_FALSE(pane->playing);
    EXPECT_FALSE(pane->animationTimer.isActive());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PaneOnSeries, DragRotationWrapsAboutZAndStopsAtTheXLimits)
{
    ViewSettings s;
    // Both angles start close to their limits, so short drags reach them.
    s.rotation = {170, 0, 179};
    auto pane = Open(1, s);
    QWidget *view = pane->rhiView;
    EXPECT_EQ(pane->rhiView->camera().rotation[2], 179) << "the stored camera is used from the start";
    Send(view, QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
    // Five pixels to the right add 2 degrees about z: 179 + 2 = 181, which is wrapped to -179.
    Send(view, QEvent::MouseMove, Qt::LeftButton, {105, 100});
    EXPECT_NEAR(pane->settings.rotation[2], -179, 1e-9);
    // Fifty pixels down would carry the x angle from 170 past 180, so it stops there instead of
    // wrapping.
    Send(view, QEvent::MouseMove, Qt::LeftButton, {105, 150});
    EXPECT_EQ(pane->settings.rotation[0], 180);
    Send(view, QEvent::MouseButtonRelease, Qt::LeftButton, {105, 150});
    EXPECT_NEAR(pane->rhiView->camera().rotation[2], -179, 1e-9);
    EXPECT_EQ(ViewSettings::load().rotation[0], 180) << "camera moves are saved";

    // The commands go on from the angles the drag left: 180 + 2 = 182 about x and -179 - 2 = -181
    // about z, the latter not wrapped either. An axis number of 7 acts on z.
    pane->rotateBy(0, 2);
    pane->rotateBy(7, -2);
    pane->translateBy(1, 0.04);
    EXPECT_EQ(pane->settings.rotation[0], 182) << "the rotate commands do not clamp";
    EXPECT_NEAR(pane->settings.rotation[2], -181, 1e-9);
    EXPECT_DOUBLE_EQ(pane->rhiView->camera().translation[1], 0.04);
}

TEST_F(PaneOnSeries, WheelScaleStaysWithinItsLimits)
{
    auto pane = Open(1);
    // Qt reports an ordinary wheel step as 120, so one event of 100000 is over 800 steps and
    // reaches the limit at once. The second pass starts from the upper limit, 50, and must come
    // down to 0.05.
    for (const int notches : {100000, -100000}) {
        QWheelEvent event(QPointF(50, 50), pane->rhiView->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane->rhiView, &event);
        EXPECT_EQ(pane->settings.scale, notches > 0 ? 50 : 0.05);
        EXPECT_EQ(pane->rhiView->camera().scale, pane->settings.scale);
    }
}

TEST_F(PaneOnSeries, RightDragPansWithoutSavingAndResetCameraClearsIt)
{
    auto pane = Open(1);
    QWidget *view = pane->rhiView;
    const double scale = ViewSettings::load().scale;
    Send(view, QEvent::MouseButtonPress, Qt::RightButton, {100, 100});
    // The 32 pixels of movement between press and release make this a pan; without movement the
    // same button asks for the parameters.
    Send(view, QEvent::MouseMove, Qt::RightButton, {132, 100});
    Send(view, QEvent::MouseButtonRelease, Qt::RightButton, {132, 100});
    EXPECT_GT(pane->rhiView->camera().pan[0], 0);
    pane->settings.scale = 3;  // would be saved by any view change
    EXPECT_EQ(ViewSettings::load().scale, scale);
    // Puts back the default angles and scale as well as the pan; the scale of 3 set above makes
    // its return to 1 visible.
    pane->resetCamera();
    EXPECT_EQ(pane->rhiView->camera().pan[0], 0);
    EXPECT_EQ(pane->settings.scale, 1);
    EXPECT_EQ(pane->settings.rotation, (std::array<double, 3>{-55, 0, -20}));
}

TEST_F(PaneOnSeries, RightClickAsksForTheParameters)
{
    auto pane = Open(1);
    QSignalSpy asked(pane.get(), &FieldPane::requestParameters);
    // Press and release at one point count as a click. The signal carries the position in global
    // coordinates, hence the mapping in the check.
    Send(pane->rhiView, QEvent::MouseButtonPress, Qt::RightButton, {40, 30});
    Send(pane->rhiView, QEvent::MouseButtonRelease, Qt::RightButton, {40, 30});
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().at(0).toPoint(), pane->rhiView->mapToGlobal(QPoint(40, 30)));
}

// Settings fall into two groups: colours, epsType, speed and propertyPage survive a reset, while
// gain, height scale, window and rotation return to their defaults.
TEST_F(PaneOnSeries, ResetViewKeepsColoursEpsTypeSpeedAndPage)
{
    ViewSettings s;
    s.field.levelColors[3] = Qt::red;
    s.eps.levelColors[5] = Qt::green;
    s.topologyColors[1] = Qt::blue;
    s.epsType = 2;
    s.speed = 25;
    s.propertyPage = 3;
    s.gain = 7;
    s.heightScale = 4;
    // With wholeX off, xMin and xMax bound the window. After the reset the scene must again have
    // all 6 nodes across.
    s.wholeX = false;
    s.xMin = 0;
    s.xMax = 0.002;
    s.rotation = {10, 20, 30};
    auto pane = Open(1, s);
    pane->resetView();
    const ViewSettings &r = pane->settings;
    EXPECT_EQ(r.field.levelColors[3], QColor(Qt::red));
    EXPECT_EQ(r.eps.levelColors[5], QColor(Qt::green));
    EXPECT_EQ(r.topologyColors[1], QColor(Qt::blue));
    EXPECT_EQ(r.epsType, 2);
    EXPECT_EQ(r.speed, 25);
    EXPECT_EQ(r.propertyPage, 3);
    EXPECT_EQ(r.gain, 1);
    EXPECT_EQ(r.heightScale, 1);
    EXPECT_TRUE(r.wholeX);
    EXPECT_EQ(r.rotation, ViewSettings().rotation);
    EXPECT_EQ(pane->scene.nx, 6);
    // The reset settings are saved too, not just applied to this pane.
    EXPECT_EQ(ViewSettings::load().gain, 1);
}

// Switching the probe on checks the stored point against a window shrunk at its borders, replaces
// it by the centre if it is not strictly inside, then snaps it to a drawn node.
TEST_F(PaneOnSeries, SwitchingTheProbeOnKeepsOnlyAPointWellInsideTheWindow)
{
    struct Case
    {
        const char *name;
        double x, y;  // in grid steps
        // Halves go up: x = 1.5 snaps to 2, and the centre's 2.5 to 3.
        int snappedX, snappedY;  // the drawn node the probe then sits on
    };
    auto pane = Open(1);  // 6 x 5 nodes: the window is 0..5 x 0..4 steps
    const double d = pane->delta;
    // A point that is not kept moves to the centre (2.5, 2) first.
    for (const Case c : {Case{"inside", 1.5, 2.9, 2, 3}, Case{"on the shrunk border", 1.0, 2.0, 3, 2},
                         Case{"outside", 7.0, 2.0, 3, 2}, Case{"below", 2.0, -1.0, 3, 2}}) {
        SCOPED_TRACE(c.name);
        // The case before left the probe on, so it is switched off here for the toggle to turn it
        // on again.
        pane->settings.probe = false;
        pane->settings.probeX = c.x * d;
        pane->settings.probeY = c.y * d;
        // toggleFlag takes the address of a field in the pane's own settings, so the flag must
        // belong to pane->settings and not to a copy.
        pane->toggleFlag(&pane->settings.probe);
        ASSERT_TRUE(pane->settings.probe);
        EXPECT_DOUBLE_EQ(pane->settings.probeX, c.snappedX * d);
        EXPECT_DOUBLE_EQ(pane->settings.probeY, c.snappedY * d);
    }
}

TEST_F(PaneOnSeries, ShiftClickProbesThePlanePointAndAMissDoesNothing)
{
    ViewSettings s;
    s.rotation = {0, 0, 0};  // looking straight down on the plane
    auto pane = Open(1, s);
    const QPointF centre(pane->rhiView->width() / 2.0, pane->rhiView->height() / 2.0);
    // With no rotation the ray through the middle of the view meets the plane at the middle of the
    // window. The result comes from a projection, so it is compared with a tolerance.
    Send(pane->rhiView, QEvent::MouseButtonPress, Qt::LeftButton, centre, Qt::ShiftModifier);
    ASSERT_TRUE(pane->settings.probe);
    // The centre (2.5, 2) steps, snapped to the drawn node nearest to it.
    EXPECT_NEAR(pane->settings.probeX, 3 * pane->delta, 1e-9);
    EXPECT_NEAR(pane->settings.probeY, 2 * pane->delta, 1e-9);

    s.rotation = {-90, 0, 0};  // edge-on: no ray meets the plane
    s.probe = false;
    pane->setViewSettings(s);
    // The spy is made after setViewSettings, so it counts only what the click causes.
    QSignalSpy changed(pane.get(), &FieldPane::stateChanged);
    Send(pane->rhiView, QEvent::MouseButtonPress, Qt::LeftButton, centre, Qt::ShiftModifier);
    EXPECT_FALSE(pane->settings.probe);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PaneOnSeries, ArrowsMoveTheProbeWhenItIsOn)
{
    auto pane = Open(1);
    pane->toggleFlag(&pane->settings.probe);
    // Read after the toggle, which may itself have moved the point to a node.
    const double x = pane->settings.probeX, y = pane->settings.probeY;
    // One arrow step moves the probe by one grid step on each axis, with the sign of its argument.
    // With the probe off, arrows are not covered here.
    pane->arrowStep(1, -1);
    EXPECT_DOUBLE_EQ(pane->settings.probeX, x + pane->delta);
    EXPECT_DOUBLE_EQ(pane->settings.probeY, y - pane->delta);
    EXPECT_TRUE(pane->settings.wholeX) << "the window stays";
}

TEST_F(PaneOnSeries, SteppingFramesUploadsValuesOnlyAndAWindowChangeTheMesh)
{
    auto pane = Open(3);
    const umxflux::FieldRhiView *view = pane->rhiView;
    // The first picture makes the initial uploads, so the counts read later from lastFrame belong
    // to the frame change alone.
    ASSERT_FALSE(pane->grabImage().isNull());
    EXPECT_EQ(pane->grabImage().size(), pane->rhiView->size() * pane->rhiView->devicePixelRatio());
    pane->setFrameIndex(0);
    pane->grabImage();
    EXPECT_EQ(view->lastFrame().bufferUploads, 1) << "the new frame's values";
    EXPECT_EQ(view->lastFrame().textureUploads, 1) << "only the information block with its frame counter";
    EXPECT_FALSE(view->lastFrame().meshRebuilt);
    EXPECT_EQ(pane->scene.field.values->data(), pane->currentFrame->values.data())
        << "the whole frame is shown without a copy";

    // Kept from before the zoom: a changed grid must raise the stamp, which goes with the rebuilt
    // mesh.
    const auto gridStamp = pane->scene.gridStamp;
    pane->zoomWindow(1);
    pane->grabImage();
    EXPECT_TRUE(view->lastFrame().meshRebuilt);
    EXPECT_GT(pane->scene.gridStamp, gridStamp);
    // A zoomed window shows only part of the frame, so its values lie in a buffer of their own.
    EXPECT_NE(pane->scene.field.values->data(), pane->currentFrame->values.data());
}

TEST(PaneHelpers, OverlayImageIsTransparentAndAtLeastOnePixel)
{
    // Sizes are in logical units and round up in device pixels: 10.2 * 2 = 20.4 gives 21, and a
    // height of 0 gives 1. Column 20 is therefore the last one.
    const QImage image = umxflux::makeOverlayImage(10.2, 0, 2);
    EXPECT_EQ(image.size(), QSize(21, 1));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(image.pixelColor(20, 0).alpha(), 0);

    std::vector<umxflux::ColorVertex> list;
    umxflux::appendVertex(list, QColor(255, 0, 51, 102), 1, 2, 3);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].x, 1);
    EXPECT_EQ(list[0].z, 3);
    // Channels are scaled by 1/255: 51 gives 0.2 and the alpha 102 gives 0.4. Blue is not
    // multiplied by alpha, which would give 0.08.
    EXPECT_FLOAT_EQ(list[0].b, 0.2f);
    EXPECT_FLOAT_EQ(list[0].a, 0.4f);
}

}  // namespace
