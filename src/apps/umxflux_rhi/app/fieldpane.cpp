/*
 * Handles the commands, mouse gestures and document signals of one pane that draws field frames. A
 * command that alters the view typically changes the settings and ends in viewChanged, which
 * either rebuilds window, values, layers and scene or, for a camera move, only redraws the labels.
 * Stepping through frames takes a shorter path in setFrameIndex, which leaves the scene alone when
 * it can. Commands that affect the value limits clear limitsValid first, so that the rebuild does
 * not go on with the old ones.
 */
#include "fieldpane.h"

#include "fielddocument.h"
#include "fieldrhiview.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <utility>

namespace umxflux {

namespace {

constexpr double kRotateDegreesPerPixel = 0.4;
constexpr double kMinScale = 0.05;
constexpr double kMaxScale = 50.0;

// Half-width of a zoomed-in window below which one grid step is taken instead.
constexpr double kSmallestHalfSteps = 2.0;

}  // namespace

FieldPane::FieldPane(std::shared_ptr<FieldDocument> doc, const ViewSettings &s, QWidget *parent)
    : QWidget(parent), document(std::move(doc)), settings(s)
{
    // Closing the pane deletes it, so no owner may keep a plain pointer to it past that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rhiView = new FieldRhiView(this);
    layout->addWidget(rhiView);
    sprites.resize(kSpriteSlots);
    rhiView->setScene(&scene);
    rhiView->setSprites(&sprites);
    setTimerInterval(settings.speed);
    animationTimer.setTimerType(Qt::PreciseTimer);
    // A stored camera applies from the first picture on, not from the first
    // view change.
    pushCamera();

    connect(&animationTimer, &QTimer::timeout, this, [this] { stepFrame(1); });
    FieldDocument *d = document.get();
    // The document is shared and may outlive the pane; with the pane as receiver or context, these
    // connections end when it is destroyed.
    connect(d, &FieldDocument::framesChanged, this, &FieldPane::onFramesChanged);
    connect(d, &FieldDocument::frameArrived, this, &FieldPane::onFrameArrived);
    connect(d, &FieldDocument::topologyChanged, this, [this] {
        buildEpsLayer();
        buildScene();
        paintOverlay(false);
    });
    connect(d, &FieldDocument::errorChanged, this, [this] {
        paintOverlay(false);
        updateStatus();
    });
    connect(d, &FieldDocument::syncChanged, this, &FieldPane::stateChanged);
    connect(d, &FieldDocument::statsChanged, this, [this] {
        updateLimits();
        buildScene();
        paintOverlay(false);
    });
    connect(rhiView, &FieldRhiView::rotateRequested, this, &FieldPane::dragRotate);
    connect(rhiView, &FieldRhiView::panRequested, this, &FieldPane::pan);
    connect(rhiView, &FieldRhiView::zoomRequested, this, &FieldPane::wheelZoom);
    connect(rhiView, &FieldRhiView::doubleClicked, this, [this] {
        // The limits are reset first because reread ends in viewChanged, so one rebuild and one
        // save cover both.
        resetLimits();
        reread();
    });
    connect(rhiView, &FieldRhiView::rightClicked, this, &FieldPane::requestParameters);
    connect(rhiView, &FieldRhiView::probeRequested, this, &FieldPane::probeAt);
    connect(rhiView, &FieldRhiView::backendChanged, this, &FieldPane::statusChanged);

    // Frames the document already held before the connections were made sent no signal here, so
    // they are picked up by hand.
    onFramesChanged();
}

FieldPane::~FieldPane() = default;

QString FieldPane::fileName() const
{
    return QFileInfo(document->filePath()).fileName();
}

int FieldPane::frameCount() const
{
    return document->frameCount();
}

bool FieldPane::hasPlasmaMaps() const
{
    return document->topologyHasPlasmaMaps();
}

// The type in effect: 0 for a setting of zero or less or a topology without plasma maps, otherwise
// the setting capped at 3. The stored setting is not touched, so it takes effect again with a
// topology that has the maps.
int FieldPane::effectiveEpsType() const
{
    const int type = settings.epsType;
    if (type <= 0)
        return 0;
    if (!hasPlasmaMaps())
        return 0;
    return std::min(type, 3);
}

bool FieldPane::hasTopology() const
{
    return document->isTopologyLoaded() && document->topologyMismatch().isEmpty();
}

// Empty when the topology is loaded and fits; a load error is reported only while nothing is
// loaded.
QString FieldPane::topologyMessage() const
{
    return document->isTopologyLoaded() ? document->topologyMismatch() : document->topologyErrorText();
}

QImage FieldPane::grabImage()
{
    return rhiView->grabFramebuffer();
}

std::vector<ColorLevel> FieldPane::levelTable() const
{
    std::vector<ColorLevel> rows(20);
    for (int i = 0; i < 20; ++i) {
        // Dividing by 19 makes the 20 rows include both ends. A range of -2..17 gives -2, -1 and
        // so on up to 17; with the modulus drawn, the rows start at 0 instead.
        const double t = i / 19.0;
        rows[size_t(i)].color = scaleColor(fieldScaleKind, settings.field.levelColors, t);
        rows[size_t(i)].value = settings.drawModulus ? valueMax * t : valueMin + (valueMax - valueMin) * t;
    }
    return rows;
}

void FieldPane::setFrameIndex(int index)
{
    const int count = frameCount();
    if (count == 0)
        return;
    index = std::max(index, 0);
    // Decided before the upper clamp and before the early return, so asking for the last frame
    // again still turns following on. With 10 frames, 9 or 42 follows the newest and 8 stops
    // following.
    followNewest = index >= count - 1;
    index = std::min(index, count - 1);
    if (index == frameIndex && currentFrame)
        return;
    frameIndex = index;
    const double oldMin = valueMin;
    const double oldMax = valueMax;
    loadFrameValues();
    // NaN compares unequal, so a NaN range always counts as moved.
    const bool rangeUnchanged = valueMin == oldMin && valueMax == oldMax;
    // An unchanged value range lets the existing scene stand, except with the probe on, when it is
    // rebuilt for the new frame's values.
    if (!rangeUnchanged || settings.probe)
        buildScene();
    paintOverlay(rangeUnchanged);
    updateStatus();
    emit stateChanged();
}

void FieldPane::stepFrame(int delta)
{
    const int count = frameCount();
    if (count <= 1)
        return;
    // The remainder of a negative number is negative in C++, hence the added count: from frame 0
    // of 10, a step of -1 gives -1, then 9.
    setFrameIndex(((frameIndex + delta) % count + count) % count);
}

// A request to play fewer than two frames stops the animation instead; stateChanged is sent either
// way, so controls can show the real state.
void FieldPane::setPlaying(bool on)
{
    if (on && frameCount() > 1) {
        playing = true;
        animationTimer.start();
    } else {
        playing = false;
        animationTimer.stop();
    }
    emit stateChanged();
}

void FieldPane::setSpeed(int fps)
{
    fps = std::clamp(fps, 1, 60);
    settings.speed = fps;
    animationTimer.setInterval(1000 / fps);
    settings.save();
}

// Unlike setSpeed, this takes a speed that may not have been clamped. Values of 1 or less give one
// second, which also keeps zero out of the division, and high ones stop at 10 ms: 24 gives 41 ms,
// 200 gives 10.
void FieldPane::setTimerInterval(int speed)
{
    animationTimer.setInterval(speed <= 1 ? 1000 : std::max(1000 / speed, 10));
}

void FieldPane::setGain(double factor)
{
    // NaN falls to 1 like a factor below the range.
    factor = factor >= 1.0 ? std::min(factor, 100.0) : 1.0;
    if (factor == settings.gain)
        return;
    settings.gain = factor;
    viewChanged(true);
}

void FieldPane::setViewSettings(const ViewSettings &s)
{
    // This is a reference to the current settings, so the comparison has to be finished before
    // they are overwritten below.
    const ViewSettings &o = settings;
    const bool sameRange = s.wholeX == o.wholeX && s.wholeY == o.wholeY && s.xMin == o.xMin && s.xMax == o.xMax
                        && s.yMin == o.yMin && s.yMax == o.yMax && s.drawModulus == o.drawModulus
                        && s.field.autoLimits == o.field.autoLimits && s.field.scaleKind == o.field.scaleKind;
    if (!sameRange)
        limitsValid = false;
    settings = s;
    setTimerInterval(settings.speed);
    viewChanged(true);
}

// The flag must point into this pane's own settings: the modulus and the probe are recognised by
// address, and a pointer into a copy would change nothing here.
void FieldPane::toggleFlag(bool *flag)
{
    if (!flag)
        return;
    *flag = !*flag;
    if (flag == &settings.drawModulus)
        limitsValid = false;
    if (flag == &settings.probe && settings.probe) {
        // A probe outside the window, or within one grid step of its edge, goes to the centre in
        // both coordinates. In a window of 0..10 with a step of 0.5, a probe at 9.8 fails 9.8 <
        // 9.5 and moves to 5.
        const bool inside = windowXMin + delta < settings.probeX && settings.probeX < windowXMax - delta
                         && windowYMin + delta < settings.probeY && settings.probeY < windowYMax - delta;
        if (!inside) {
            settings.probeX = (windowXMin + windowXMax) / 2;
            settings.probeY = (windowYMin + windowYMax) / 2;
        }
    }
    viewChanged(true);
}

// Choosing a type also shows its surface with automatic limits, so limits set by hand for the
// previous type do not carry over.
void FieldPane::setEpsType(int type)
{
    settings.eps.surface = true;
    settings.eps.autoLimits = true;
    settings.epsType = std::clamp(type, 0, 3);
    viewChanged(true);
}

// Modes 0 to 2 zoom in on both axes, x or y, and modes 3 to 5 zoom out in the same order. Any
// other mode changes no range but still redraws and saves.
void FieldPane::zoomWindow(int mode)
{
    if (frameCount() == 0)
        return;
    const double d = delta;
    auto zoomIn = [d](bool &whole, double &a, double &b) {
        whole = false;
        const double c = (a + b) / 2;
        // A quarter of the width as the new half-width halves the window: with a step of 1, 0..8
        // becomes 2..6. The next zoom would give a half-width of 1, below two steps, so one step
        // is taken and 3..5 is the narrowest window.
        double h = (b - a) / 4;
        if (h < kSmallestHalfSteps * d)
            h = d;
        a = c - h;
        b = c + h;
    };
    auto zoomOut = [d](bool &whole, double &a, double &b, int nodes) {
        whole = false;
        const double c = (a + b) / 2;
        // The old width becomes the new half-width, so the window doubles about its centre: 3..5
        // becomes 1..7 only after two calls, through 2..6 and beyond.
        const double h = b - a;
        if (2 * h > nodes * d)
            whole = true;
        a = c - h;
        b = c + h;
    };
    ViewSettings &s = settings;
    switch (mode) {
    case 0:
        zoomIn(s.wholeX, s.xMin, s.xMax);
        zoomIn(s.wholeY, s.yMin, s.yMax);
        break;
    case 1:
        zoomIn(s.wholeX, s.xMin, s.xMax);
        break;
    case 2:
        zoomIn(s.wholeY, s.yMin, s.yMax);
        break;
    case 3:
        zoomOut(s.wholeX, s.xMin, s.xMax, gridNodesX);
        zoomOut(s.wholeY, s.yMin, s.yMax, gridNodesY);
        break;
    case 4:
        zoomOut(s.wholeX, s.xMin, s.xMax, gridNodesX);
        break;
    case 5:
        zoomOut(s.wholeY, s.yMin, s.yMax, gridNodesY);
        break;
    default:
        break;
    }
    viewChanged(true);
}

// Any axis other than 0 or 1 means the third. Only the camera changes, so no data is rebuilt.
void FieldPane::rotateBy(int axis, double degrees)
{
    settings.rotation[size_t(axis == 0 ? 0 : axis == 1 ? 1 : 2)] += degrees;
    viewChanged(false);
}

void FieldPane::translateBy(int axis, double amount)
{
    settings.translation[size_t(axis == 0 ? 0 : axis == 1 ? 1 : 2)] += amount;
    viewChanged(false);
}

// With the probe on, the arrows move the probe and leave the window where it is. For the window
// only the sign of dx and dy counts, and it moves one grid step.
void FieldPane::arrowStep(int dx, int dy)
{
    if (frameCount() == 0)
        return;
    const double d = delta;
    if (settings.probe) {
        settings.probeX += dx * d;
        settings.probeY += dy * d;
    } else {
        auto move = [d](int step, bool &whole, double &a, double &b, int nodes) {
            if (step < 0) {
                // Near an end of the grid only the nearer edge moves, onto that end, so the width
                // can change: with a step of 1, 0.5..4 becomes 0..4. At the upper end of 11 nodes,
                // 5..9.5 becomes 5..10.
                if (a - d < 0) {
                    a = 0;
                } else {
                    a -= d;
                    b -= d;
                }
            } else if (step > 0) {
                if (b > (nodes - 2) * d) {
                    b = (nodes - 1) * d;
                } else {
                    a += d;
                    b += d;
                }
            }
            if (step != 0)
                whole = false;
        };
        move(dx, settings.wholeX, settings.xMin, settings.xMax, gridNodesX);
        move(dy, settings.wholeY, settings.yMin, settings.yMax, gridNodesY);
    }
    viewChanged(true);
}

void FieldPane::resetView()
{
    // Everything returns to its default except what is copied over here: colours, the eps type,
    // the property page and the speed. The pan is kept by the view and not in the settings, so it
    // is reset separately.
    ViewSettings fresh;
    fresh.field.levelColors = settings.field.levelColors;
    fresh.eps.levelColors = settings.eps.levelColors;
    fresh.epsType = settings.epsType;
    fresh.topologyColors = settings.topologyColors;
    fresh.propertyPage = settings.propertyPage;
    fresh.speed = settings.speed;
    settings = fresh;
    limitsValid = false;
    rhiView->resetPan();
    viewChanged(true);
}

void FieldPane::resetCamera()
{
    const ViewSettings fresh;
    settings.rotation = fresh.rotation;
    settings.translation = fresh.translation;
    settings.scale = fresh.scale;
    rhiView->resetPan();
    viewChanged(false);
}

// Only layers on show go back to automatic limits, and the window becomes whole only if it had an
// error. Nothing is redrawn here; the caller must follow with a rebuild.
void FieldPane::resetLimits()
{
    if (settings.field.surface || settings.field.mesh)
        settings.field.autoLimits = true;
    if (settings.eps.surface || settings.eps.mesh)
        settings.eps.autoLimits = true;
    if (!windowError.isEmpty())
        settings.wholeX = settings.wholeY = true;
    limitsValid = false;
}

void FieldPane::reread()
{
    document->reload();
    viewChanged(true);
}

void FieldPane::pushCamera()
{
    rhiView->setCamera(settings.rotation, settings.translation, settings.scale);
}

// Pass true when the window, values or layers may differ and false for a pure camera move. Both
// ways save the settings, so a drag saves at each step.
void FieldPane::viewChanged(bool rebuild)
{
    pushCamera();
    if (rebuild) {
        updateWindow();
        loadFrameValues();
        buildEpsLayer();
        buildScene();
        paintOverlay(false);
    } else {
        drawLabels();
    }
    updateStatus();
    settings.save();
    emit stateChanged();
}

// The rebuilding steps of viewChanged in the same order, without pushing the camera or saving, for
// changes that come from the document and not from the settings.
void FieldPane::rebuildAll()
{
    updateWindow();
    loadFrameValues();
    buildEpsLayer();
    buildScene();
    paintOverlay(false);
    updateStatus();
}

void FieldPane::onFramesChanged()
{
    const int count = frameCount();
    if (count > 0) {
        // Growing from 5 to 8 frames moves a following pane to index 7 and leaves another at its
        // place; shrinking to 2 brings an index past the end back to 1. With no frames the index
        // is kept for when they return.
        if (followNewest || frameIndex >= count)
            frameIndex = count - 1;
        if (frameIndex < 0)
            frameIndex = 0;
    } else if (frameIndex < 0) {
        frameIndex = 0;
    }
    rebuildAll();
    emit stateChanged();
}

void FieldPane::onFrameArrived(int index)
{
    // During playback the timer picks the frames, so an arriving one does not make the picture
    // jump.
    if (followNewest && !playing)
        setFrameIndex(index);
}

void FieldPane::dragRotate(double dx, double dy)
{
    // The turn wraps while the tilt stops at its limits: from 170, a drag of 50 pixels adds 20,
    // and 190 becomes -170.
    settings.rotation[2] = std::remainder(settings.rotation[2] + kRotateDegreesPerPixel * dx, 360.0);
    settings.rotation[0] = std::clamp(settings.rotation[0] + kRotateDegreesPerPixel * dy, -180.0, 180.0);
    viewChanged(false);
}

void FieldPane::wheelZoom(double factor)
{
    settings.scale = std::clamp(settings.scale * factor, kMinScale, kMaxScale);
    viewChanged(false);
}

// The pan lives in the view, so there is nothing to save; the labels are redrawn to stay with the
// moved picture.
void FieldPane::pan(double dx, double dy)
{
    rhiView->panBy(dx, dy);
    drawLabels();
}

void FieldPane::probeAt(QPointF pixel)
{
    QVector3D point;
    // Written as a negated comparison so that a NaN aspect is refused as well as zero or a
    // negative one, before it is divided by.
    if (!rhiView->unprojectToPlane(pixel, &point) || !(aspectX > 0) || !(aspectY > 0))
        return;
    settings.probe = true;
    // The drawn plane is 2.5 times the aspect wide and centred on 0. With aspect 1 and a window of
    // 0..10, a hit at 0.625 gives 0.25 + 0.5 = 0.75 of the width, or 7.5.
    settings.probeX = (point.x() / (2.5 * aspectX) + 0.5) * (windowXMax - windowXMin) + windowXMin;
    settings.probeY = (point.y() / (2.5 * aspectY) + 0.5) * (windowYMax - windowYMin) + windowYMin;
    viewChanged(true);
}

void FieldPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    paintOverlay(false);
    drawLabels();
}

}  // namespace umxflux
