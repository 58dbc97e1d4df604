// The data window of a pane, its field layer with the value range and colour
// scale in force, and the ε layer of the topology.
#include "fieldpane.h"

#include "fielddocument.h"

#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace umxflux {

namespace {

// Above this many nodes along an axis only every k-th node is drawn.
constexpr int kMaxDrawnNodes = 4096;
// The smallest normal float: ranges below it cannot be told apart on the GPU.
constexpr double kTiny = FLT_MIN;
// Lifts floor() over a bound that lies on a node but came out a hair below.
constexpr double kNodeSnap = 1e-9;

// A run of grid nodes along one axis: the index of its first node and how many follow, that first
// one included.
struct AxisWindow
{
    int first = 0;
    int count = 0;
};

// One axis of the window in grid nodes, after clipping the stored bounds.
AxisWindow clipAxis(bool &whole, double &w0, double &w1, int nodes, double delta)
{
    // Nodes sit at both ends of the axis, so n nodes span n - 1 cells: 101 nodes at a step of 0.1
    // give a length of 10.
    const double length = (nodes - 1) * delta;
    // The bounds and the flag are references into the pane's settings, so every correction made
    // here stays there. A NaN or infinite bound switches the axis to whole, reversed bounds are
    // swapped, and bounds off the grid are pulled back to its ends.
    if (!whole) {
        if (!std::isfinite(w0) || !std::isfinite(w1)) {
            whole = true;
        } else {
            if (w0 > w1)
                std::swap(w0, w1);
            if (w0 < 0)
                w0 = 0;
            if (w1 > length)
                w1 = length;
            // A window starting in the last half cell or beyond falls back to the whole axis. With
            // a length of 10 and a step of 0.1 that is any start above 9.95.
            if (w0 > length - 0.5 * delta)
                whole = true;
        }
    }
    if (whole) {
        w0 = 0;
        w1 = length;
        return {0, nodes};
    }
    // Rounds down to a node. For example 0.3 / 0.1 comes out just below 3 in doubles, and without
    // the snap it would give node 2. The clamp is done in double, before the cast, so the index
    // stays on the grid.
    auto node = [&](double w) {
        return int(std::clamp(std::floor(w / delta + kNodeSnap), 0.0, double(nodes - 1)));
    };
    const int first = node(w0);
    const int last = node(w1);
    return {first, last - first + 1};
}

// The smallest step that leaves at most kMaxDrawnNodes nodes, which is (count - 1) /
// (kMaxDrawnNodes - 1) rounded up. 4097 nodes give 8190 / 4095 = 2 and so 2049 drawn nodes; 8191
// nodes also give 2 and exactly 4096 drawn.
int strideFor(int count)
{
    return count > kMaxDrawnNodes ? (count - 1 + kMaxDrawnNodes - 2) / (kMaxDrawnNodes - 1) : 1;
}

struct Extremes
{
    double min = 0, max = 0, absMax = 0;
};

// Extremes over the values whose magnitude is at most `largest`; all 0 when
// there is none.
class ExtremeScan
{
public:
    explicit ExtremeScan(double largest) : m_largest(largest) {}

    void add(double v)
    {
        // Written as a negated comparison so that NaN, which fails every comparison, is skipped
        // too. With FLT_MAX or DBL_MAX as the limit, infinities are skipped as well.
        if (!(std::fabs(v) <= m_largest))
            return;
        if (!m_any) {
            m_e.min = m_e.max = v;
            m_any = true;
        } else {
            m_e.min = std::min(m_e.min, v);
            m_e.max = std::max(m_e.max, v);
        }
    }

    Extremes result() const
    {
        Extremes e = m_e;
        // The largest magnitude must lie at one of the two extremes, so it is worked out once here
        // and not for each value.
        e.absMax = std::max(std::fabs(e.min), std::fabs(e.max));
        return e;
    }

private:
    double m_largest;
    bool m_any = false;
    Extremes m_e;
};

// Node (c, r) of the drawn grid from a full grid of `nodesX` columns.
// With a scan, the taken values are also added to it as they are.
template <typename T>
std::vector<float> sampleWindow(const T *grid, int nodesX, int firstX, int firstY, int strideX, int strideY, int columns,
                                int rows, ExtremeScan *scan = nullptr)
{
    // The caller must make sure that the last node taken, first + stride * (count - 1), lies on
    // the grid along both axes, as nothing is checked here. Offsets are computed in size_t because
    // their product can exceed an int on a large grid.
    std::vector<float> values(size_t(columns) * size_t(rows));
    float *out = values.data();
    for (int r = 0; r < rows; ++r) {
        const T *row = grid + (size_t(firstY) + size_t(r) * size_t(strideY)) * size_t(nodesX) + size_t(firstX);
        for (int c = 0; c < columns; ++c) {
            const T v = row[size_t(c) * size_t(strideX)];
            if (scan)
                scan->add(double(v));
            *out++ = float(v);
        }
    }
    return values;
}

// Raises the stamp only when the kind or the pixels of the image differ, so an unchanged scale
// does not look like a new palette to whoever compares stamps. kindInForce belongs to the caller
// and remembers the kind of the last call.
void replacePalette(SceneLayer &layer, int &kindInForce, int kind, const LevelColors &colors)
{
    const QImage image = scaleImage(kind, colors, 256);
    if (kind != kindInForce || image != layer.palette) {
        layer.palette = image;
        ++layer.paletteStamp;
    }
    kindInForce = kind;
}

}  // namespace

// Turns the window settings into grid nodes, strides, physical bounds and the scene rectangle. It
// has to run before loadFrameValues and buildEpsLayer, which sample with the strides, first nodes
// and node counts set here.
void FieldPane::updateWindow()
{
    windowError.clear();
    // With no frames the scene keeps its old size, but loadFrameValues then finds no frame and
    // hides the field layer.
    if (document->frameCount() == 0) {
        gridNodesX = gridNodesY = 0;
        return;
    }
    const FrameHeader &header = document->entry(0).header;
    // The step is a divisor further down, so a zero, negative or NaN step is replaced.
    delta = header.Delta > 0 ? header.Delta : 0.001;
    gridNodesX = header.nX;
    gridNodesY = header.nY;

    const AxisWindow x = clipAxis(settings.wholeX, settings.xMin, settings.xMax, gridNodesX, delta);
    const AxisWindow y = clipAxis(settings.wholeY, settings.yMin, settings.yMax, gridNodesY, delta);
    windowFirstX = x.first;
    windowFirstY = y.first;
    int countX = x.count;
    int countY = y.count;
    if (countX <= 1)
        windowError = QStringLiteral("number of point along X axies < 2");
    else if (countY <= 1)
        windowError = QStringLiteral("number of point along Y axies < 2");

    // Thinning keeps the first node and every stride-th one after it, so the window may end a
    // little early. 4098 nodes with stride 2 leave 4097 / 2 + 1 = 2049 nodes, the last at offset
    // 4096, and node 4097 is not drawn.
    if (windowError.isEmpty()) {
        strideX = strideFor(countX);
        strideY = strideFor(countY);
        countX = (countX - 1) / strideX + 1;
        countY = (countY - 1) / strideY + 1;
    } else {
        strideX = strideY = 1;
    }
    const int lastX = windowFirstX + strideX * (std::max(countX, 1) - 1);
    const int lastY = windowFirstY + strideY * (std::max(countY, 1) - 1);
    windowXMin = windowFirstX * delta;
    // The window is kept at least one step wide, even when it holds a single node, because the
    // width and height are divisors below and in sceneX and sceneY.
    windowXMax = std::max(delta + windowXMin, lastX * delta);
    windowYMin = windowFirstY * delta;
    windowYMax = std::max(delta + windowYMin, lastY * delta);
    const double w = windowXMax - windowXMin;
    const double h = windowYMax - windowYMin;
    aspectX = aspectY = 1;
    // The longer side keeps the full 2.5 scene units and the other shrinks in proportion: a window
    // 2 wide and 4 high gets aspectX 0.5 and an extent of 1.25 by 2.5.
    if (settings.proportional) {
        if (h > w)
            aspectX = w / h;
        else
            aspectY = h / w;
    }

    const int columns = windowError.isEmpty() ? countX : 0;
    const int rows = windowError.isEmpty() ? countY : 0;
    // Taking at least 2 nodes gives a span of one cell, not a negative one, when an error has set
    // the counts to 0.
    const double spanX = std::max(columns, 2) - 1;
    const double spanY = std::max(rows, 2) - 1;
    scene.extent[0] = float(2.5 * aspectX);
    scene.extent[1] = float(2.5 * aspectY);
    scene.rect = {{float(-1.25 * aspectX), float(-1.25 * aspectY), float(spanX * 2.5 * aspectX * strideX * delta / w),
                   float(spanY * 2.5 * aspectY * strideY * delta / h)}};
    // A new node count also makes updateLimits start its running extremes afresh.
    if (columns != scene.nx || rows != scene.ny) {
        scene.nx = columns;
        scene.ny = rows;
        ++scene.gridStamp;
        limitsValid = false;
    }
}

double FieldPane::sceneX(double x) const
{
    // Maps the window's left edge to -1.25 * aspectX and its right edge to +1.25 * aspectX, the
    // same placement as scene.rect. sceneY does this for the other axis.
    return ((x - windowXMin) / (windowXMax - windowXMin) - 0.5) * 2.5 * aspectX;
}

double FieldPane::sceneY(double y) const
{
    return ((y - windowYMin) / (windowYMax - windowYMin) - 0.5) * 2.5 * aspectY;
}

double FieldPane::sceneZ(double v) const
{
    // valueMin goes to -1 and valueMax to 1, so with a range of 0 to 4 the value 3 lands at 0.5.
    // updateLimits keeps the two limits apart for this division.
    const double z = 2 * (v - valueMin) / (valueMax - valueMin) - 1;
    return settings.field.relief3d ? z * settings.heightScale : z;
}

void FieldPane::loadFrameValues()
{
    // Released first, so that an empty document leaves no frame behind from the last call.
    currentFrame.reset();
    const int count = document->frameCount();
    if (count > 0)
        currentFrame = document->frame(std::clamp(frameIndex, 0, count - 1));

    SceneLayer &layer = scene.field;
    // A frame off the document's grid would be read past its end.
    const bool onGrid = currentFrame && currentFrame->header.nX == gridNodesX && currentFrame->header.nY == gridNodesY
                     && currentFrame->values.size() == size_t(gridNodesX) * size_t(gridNodesY);
    if (!onGrid || scene.nx < 2 || scene.ny < 2) {
        layer.shown = false;
        layer.values.reset();
    } else {
        layer.shown = settings.field.surface || settings.field.mesh;
        // The pointer below is an aliasing one: it points at the values but owns the frame, which
        // therefore lives as long as the layer holds it. Writing through layer.values would change
        // the frame itself. A partial or thinned window gets its own copy.
        if (strideX == 1 && strideY == 1 && scene.nx == gridNodesX && scene.ny == gridNodesY) {
            // The whole frame: the layer shares the frame's own values.
            layer.values = std::shared_ptr<std::vector<float>>(currentFrame, &currentFrame->values);
        } else {
            layer.values = std::make_shared<std::vector<float>>(sampleWindow(currentFrame->values.data(), gridNodesX,
                                                                             windowFirstX, windowFirstY, strideX,
                                                                             strideY, scene.nx, scene.ny));
        }
        ++layer.valuesStamp;
    }
    updateLimits();
}

// Picks the extremes, then the colour scale, then the limits, and ends with the factors for the
// layer. The scale comes before the limits because a wave scale needs a range symmetric about
// zero.
void FieldPane::updateLimits()
{
    SceneLayer &layer = scene.field;
    LayerSettings &field = settings.field;
    const bool wholeGrid = strideX == 1 && strideY == 1 && scene.nx == gridNodesX && scene.ny == gridNodesY;
    const bool hasValues = layer.values && !layer.values->empty();

    Extremes basis;
    if (hasValues) {
        Extremes frame;
        // The stored statistics cover the whole frame, so they fit only when every node is drawn.
        // Otherwise the drawn values are scanned.
        if (wholeGrid && currentFrame)
            frame = {currentFrame->stats.min, currentFrame->stats.max, currentFrame->stats.absMax};
        else {
            ExtremeScan scan(FLT_MAX);
            for (const float v : *layer.values)
                scan.add(double(v));
            frame = scan.result();
        }
        // The running extremes grow with every frame loaded, also while zPerFrame is on, so
        // switching it off uses what has been seen so far.
        if (limitsValid) {
            runningMin = std::min(runningMin, frame.min);
            runningMax = std::max(runningMax, frame.max);
            runningAbsMax = std::max(runningAbsMax, frame.absMax);
        } else {
            limitsValid = true;
            runningMin = frame.min;
            runningMax = frame.max;
            runningAbsMax = frame.absMax;
        }
        if (settings.zPerFrame) {
            basis = frame;
        } else {
            basis = {runningMin, runningMax, runningAbsMax};
            FrameStats series;
            if (wholeGrid && document->overallStats(series)) {
                basis.min = std::min(basis.min, series.min);
                basis.max = std::max(basis.max, series.max);
                basis.absMax = std::max(basis.absMax, series.absMax);
            }
        }
    }

    int kind = field.scaleKind;
    bool modulus = false;
    if (settings.drawModulus) {
        kind = kind == ScaleCustom ? ScaleCustom : ScaleGlow;
        modulus = true;
    } else if (kind == ScaleAuto) {
        // Data without negative values gets the glow scale; signed data, or no data at all, gets
        // the wave scale.
        kind = hasValues && basis.min >= 0 ? ScaleGlow : ScaleWave;
    }

    double lo = -1, hi = 1;
    bool settled = false;  // no widening of a degenerate range
    if (field.autoLimits) {
        settled = true;
        if (hasValues && basis.absMax >= kTiny) {
            // The gain narrows the range so that weak values show up. It never widens it, since
            // gains below 1 count as 1: a peak of 8 with gain 4 gives -2 to 2.
            const double gain = std::max(settings.gain, 1.0);
            if (modulus || kind == ScaleWave) {
                const double top = basis.absMax / gain;
                if (top < kTiny) {
                    lo = -kTiny;
                    hi = kTiny;
                } else {
                    lo = -top;
                    hi = top;
                    settled = false;
                }
            } else {
                // A glow scale over non-negative data starts at zero and not at the smallest
                // value: data from 3 to 10 with gain 2 gives 0 to 5.
                lo = kind == ScaleGlow && basis.min >= 0 ? 0.0 : basis.min / gain;
                hi = basis.max / gain;
                settled = false;
            }
        } else if (hasValues && kind != ScaleWave && !modulus) {
            lo = 0;
            hi = 1;
        }
    } else {
        // Limits set by hand may come in either order. For the modulus they are made symmetric, so
        // -3 and 5 become -5 and 5.
        lo = std::min(field.zMin, field.zMax);
        hi = std::max(field.zMin, field.zMax);
        if (modulus) {
            const double m = std::max(std::fabs(lo), std::fabs(hi));
            lo = -m;
            hi = m;
        }
    }
    if (!settled) {
        const double m = modulus ? std::max(std::fabs(lo), std::fabs(hi)) : std::fabs(hi);
        // Equal or nearly equal limits are spread around hi, as the range is a divisor below. Two
        // limits of 5 become 5 minus and plus 0.000005.
        if (!(hi - lo > std::max(1e-12 * m, 1e-300))) {
            const double d = std::max(1e-6 * m, kTiny);
            lo = hi - d;
            hi = hi + d;
        }
    }

    valueMin = lo;
    valueMax = hi;
    // Scale and offset give the mapping of sceneZ, without the height, as value * scale + offset.
    // For limits 0 and 4 they are 0.5 and -1.
    layer.valueScale = float(2 / (hi - lo));
    layer.valueOffset = float(-2 * lo / (hi - lo) - 1);
    layer.modulus = modulus ? 1 : 0;
    // Automatic limits are written back to the settings, so the manual branch above starts from
    // them once autoLimits is switched off.
    if (field.autoLimits) {
        field.zMin = lo;
        field.zMax = hi;
    }
    layer.opacity = float(field.opacity / 100.0);
    layer.levels = field.smooth ? 0 : 20;
    layer.surface = field.surface;
    layer.mesh = field.mesh;
    layer.relief3d = field.relief3d;
    layer.heightScale = float(settings.heightScale);
    layer.flatZ = 0;
    QColor mesh = QColor(36, 48, 73).lighter(field.relief3d ? 125 : 150);
    mesh.setAlphaF(field.relief3d ? 0.9f : 0.45f);
    layer.meshColor = mesh;
    replacePalette(layer, fieldScaleKind, kind, field.levelColors);
}

void FieldPane::buildEpsLayer()
{
    SceneLayer &layer = scene.eps;
    LayerSettings &eps = settings.eps;
    // The layer is hidden and emptied before any early return, so a failed build cannot leave the
    // old map on show.
    layer.shown = false;
    layer.values.reset();
    epsMessage.clear();
    if (!(eps.surface || eps.mesh) || scene.nx < 2 || scene.ny < 2)
        return;
    if (!hasTopology()) {
        epsMessage = topologyMessage();
        return;
    }
    const std::vector<double> &map = document->topologyData().mapForType(effectiveEpsType());
    // sampleWindow does not check bounds, so a map of another size than the grid is left undrawn,
    // without a message.
    if (map.size() != size_t(gridNodesX) * size_t(gridNodesY))
        return;

    // The extremes are those of the map's own doubles, not of their floats.
    ExtremeScan scan(DBL_MAX);
    auto values = std::make_shared<std::vector<float>>(
        sampleWindow(map.data(), gridNodesX, windowFirstX, windowFirstY, strideX, strideY, scene.nx, scene.ny, &scan));
    const Extremes data = scan.result();

    double lo = data.min, hi = data.max;
    if (!eps.autoLimits) {
        lo = std::min(eps.zMin, eps.zMax);
        hi = std::max(eps.zMin, eps.zMax);
    }
    const double a = std::fabs(hi);
    const double d = a > 1 ? 1e-6 * a : 1e-6;
    // The range counts as flat below a billionth of the upper limit, or below kTiny when that
    // limit is itself close to zero. A uniform map of 1 is spread to 0.999999 and 1.000001.
    if (1e-9 * a > kTiny ? hi - lo < 1e-9 * a : std::fabs(hi - lo) < kTiny) {
        lo = hi - d;
        hi = hi + d;
    }
    if (eps.autoLimits) {
        // The settings receive the measured extremes, while epsMin and epsMax hold the range after
        // any widening.
        eps.zMin = data.min;
        eps.zMax = data.max;
    }
    epsMin = lo;
    epsMax = hi;

    layer.values = std::move(values);
    ++layer.valuesStamp;
    layer.shown = true;
    layer.surface = eps.surface;
    layer.mesh = eps.mesh;
    layer.relief3d = eps.relief3d;
    layer.opacity = float(eps.opacity / 100.0);
    layer.levels = eps.smooth ? 0 : 20;
    layer.valueScale = float(2 / (hi - lo));
    layer.valueOffset = float(-2 * lo / (hi - lo) - 1);
    layer.modulus = 0;
    layer.heightScale = 1.0f;
    QColor mesh(159, 176, 200);
    mesh.setAlphaF(0.55f);
    layer.meshColor = mesh;
    layer.flatZ = 0.002f;
    replacePalette(layer, epsScaleKind, eps.scaleKind == ScaleAuto ? ScaleGlow : eps.scaleKind, eps.levelColors);
}

}  // namespace umxflux
