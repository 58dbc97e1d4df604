// A pane's data window, thinning, field value range with its colour scale,
// and the ε layer of the topology.
#include "panetesthelpers.h"

#include "colorscales.h"
#include "fielddocument.h"
#include "fieldrhiview.h"
#include "umxi18n.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace panetest;
using umxflux::FieldPane;
using umxflux::ViewSettings;

namespace {

// Values run row by row with X fastest: on a 3 x 2 grid {9, -1, 1, 9, 0.5, 0} puts both nines in
// column 0.
FrameSpec Grid(int nX, int nY, std::vector<double> values = {})
{
    FrameSpec spec;
    spec.nX = nX;
    spec.nY = nY;
    spec.accuracy = 4;
    spec.values = std::move(values);
    return spec;
}

// Limits are distances from the first node in the unit of the frame's step, not its printed
// coordinates. They count only with wholeX off; Y stays whole.
ViewSettings WindowX(double x0, double x1)
{
    ViewSettings s;
    s.wholeX = false;
    s.xMin = x0;
    s.xMax = x1;
    return s;
}

constexpr double kDelta = 0.001;  // of every FrameSpec frame

TEST(PaneWindow, ZoomHalvesTheWindowButKeepsAtLeastTwoSteps)
{
    struct Case
    {
        const char *name;
        double x0, x1;  // in steps
        // Modes 0 and 1 zoom in on X, mode 2 zooms in on Y alone, and modes 3 and 4 zoom out on X.
        int mode;
        double expect0, expect1;
        bool whole;
    };
    fluxtest::Folder folder;
    const QString path = folder.Write("grid.ex", fluxtest::FrameText(Grid(100, 3)));
    // The window keeps its centre. Zooming in takes a quarter of the width, in whole steps, to
    // each side: 8 steps give 4 ± 2, and 7 steps give 3.5 ± 1 because 1.75 is cut to 1. Zooming
    // out doubles the width: 40 to 60 becomes 30 to 70, whereas 20 to 80 would become -10 to 110
    // and so turns into the whole axis, 0 to 99.
    for (const Case c : {Case{"in on 8 steps", 0, 8, 1, 2, 6, false},
                         Case{"in on 7 steps takes one step each side", 0, 7, 0, 2.5, 4.5, false},
                         Case{"out past the grid shows the whole axis", 20, 80, 4, 0, 99, true},
                         Case{"out within the grid", 40, 60, 3, 30, 70, false},
                         Case{"in along Y leaves X", 10, 20, 2, 10, 20, false}}) {
        SCOPED_TRACE(c.name);
        // zoomWindow changes the pane's settings, so a case needs a pane of its own to start from
        // its own window.
        auto pane = OpenPane(path, WindowX(c.x0 * kDelta, c.x1 * kDelta));
        pane->zoomWindow(c.mode);
        EXPECT_EQ(pane->settings.wholeX, c.whole);
        // Dividing by the step makes the comparison one in steps, as the table gives them, so the
        // tolerance is a tiny part of a step.
        EXPECT_NEAR(pane->settings.xMin / kDelta, c.expect0, 1e-9);
        EXPECT_NEAR(pane->settings.xMax / kDelta, c.expect1, 1e-9);
    }
}

TEST(PaneWindow, WindowPicksNodesAndThinsAxesAbove4096)
{
    struct Case
    {
        const char *name;
        int nX;
        ViewSettings settings;
        // The stride is the smallest that leaves at most 4096 nodes: 10000 nodes need 3, which
        // leaves 3334, the last being node 3 * 3333 = 9999. With 4097 nodes the stride is already
        // 2 and 2049 remain.
        int first, stride, columns;
        double xMaxSteps;
    };
    // Bounds are cut down to nodes: 2.5 to 4.5 takes nodes 2, 3 and 4. Swapped bounds are put in
    // order, so 6 and 3 give nodes 3 to 6, and a start of 9.6, past the last node 9, falls back to
    // the whole axis.
    const Case cases[] = {
        {"10000 nodes", 10000, ViewSettings(), 0, 3, 3334, 9999},
        {"4096 nodes are not thinned", 4096, ViewSettings(), 0, 1, 4096, 4095},
        {"4097 nodes take every second", 4097, ViewSettings(), 0, 2, 2049, 4096},
        {"a window 2.5 .. 4.5 steps", 10, WindowX(2.5 * kDelta, 4.5 * kDelta), 2, 1, 3, 4},
        {"a start beyond the grid makes the axis whole", 10, WindowX(9.6 * kDelta, 20 * kDelta), 0, 1, 10, 9},
        {"bounds the wrong way round", 10, WindowX(6 * kDelta, 3 * kDelta), 3, 1, 4, 6},
    };
    fluxtest::Folder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pane = OpenPane(folder.Write("wide.ex", fluxtest::FrameText(Grid(c.nX, 2))), c.settings);
        ASSERT_TRUE(pane->windowError.isEmpty()) << qPrintable(pane->windowError);
        EXPECT_EQ(pane->windowFirstX, c.first);
        EXPECT_EQ(pane->strideX, c.stride);
        EXPECT_EQ(pane->scene.nx, c.columns);
        EXPECT_EQ(pane->scene.ny, 2);
        // The end of the window is the last node taken, not the limit that was asked for: 4.5
        // steps become 4.
        EXPECT_NEAR(pane->windowXMax / kDelta, c.xMaxSteps, 1e-9);
        // FrameSpec values are 0.5 x the node index; the drawn grid takes
        // every stride-th node of each row.
        const std::vector<float> &v = *pane->scene.field.values;
        ASSERT_EQ(v.size(), size_t(c.columns) * 2);
        const int last = c.columns - 1;
        EXPECT_EQ(v[size_t(last)], 0.5f * float(c.first + c.stride * last));
        // The second row starts nX nodes later in the file but c.columns values later in the drawn
        // grid. For 10000 nodes its last value is 0.5 * (10000 + 9999).
        EXPECT_EQ(v[size_t(c.columns + last)], 0.5f * float(c.nX + c.first + c.stride * last));
        EXPECT_FLOAT_EQ(pane->scene.rect[2], 2.5f * float(pane->aspectX));
    }
}

TEST(PaneWindow, ProportionalWindowKeepsTheGridsShape)
{
    fluxtest::Folder folder;
    const QString path = folder.Write("g.ex", fluxtest::FrameText(Grid(11, 3)));
    // 11 x 3 nodes span 10 x 2 steps. The longer axis keeps aspect 1 and the shorter one gets 2 /
    // 10 = 0.2. The scene is 2.5 wide at aspect 1 and centred on 0, so x ends at 1.25 and y runs
    // from -0.25 to 0.25.
    auto pane = OpenPane(path);
    EXPECT_DOUBLE_EQ(pane->aspectX, 1);
    EXPECT_DOUBLE_EQ(pane->aspectY, 0.2);
    EXPECT_FLOAT_EQ(pane->scene.rect[1], -0.25f);
    EXPECT_FLOAT_EQ(pane->scene.extent[1], 0.5f);
    EXPECT_DOUBLE_EQ(pane->sceneX(pane->windowXMax), 1.25);
    EXPECT_DOUBLE_EQ(pane->sceneY(pane->windowYMin), -0.25);
    pane->toggleFlag(&pane->settings.proportional);
    // Without the proportional setting both axes fill the full scene size whatever the shape of
    // the grid.
    EXPECT_DOUBLE_EQ(pane->aspectY, 1);
}

TEST(PaneWindow, WindowOfOneNodeIsAnErrorUntilTheLimitsAreReset)
{
    fluxtest::Folder folder;
    // Both limits fall between nodes 0 and 1 and are cut down to node 0, which leaves a single
    // column.
    auto pane = OpenPane(folder.Write("g.ex", fluxtest::FrameText(Grid(10, 4))), WindowX(0.3 * kDelta, 0.31 * kDelta));
    EXPECT_EQ(pane->windowError, QStringLiteral("number of point along X axies < 2"));
    // An error along one axis empties the drawn grid along both and hides the field, so no stale
    // picture stays under the message.
    EXPECT_EQ(pane->scene.nx, 0);
    EXPECT_EQ(pane->scene.ny, 0);
    EXPECT_FALSE(pane->scene.field.shown);

    // Fresh settings have the whole X axis, which clears the first error, so the one reported next
    // comes from Y alone.
    ViewSettings s;
    s.wholeY = false;
    s.yMin = s.yMax = 2 * kDelta;
    pane->setViewSettings(s);
    EXPECT_EQ(pane->windowError, QStringLiteral("number of point along Y axies < 2"));

    // A double click on the view resets the limits and reads the file again.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(20, 20), pane->rhiView->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the click before it returns, so the results can be checked at once.
    QCoreApplication::sendEvent(pane->rhiView, &click);
    EXPECT_TRUE(pane->windowError.isEmpty());
    EXPECT_TRUE(pane->settings.wholeX && pane->settings.wholeY);
    EXPECT_EQ(pane->scene.nx, 10);
    EXPECT_TRUE(pane->scene.field.shown);
}

TEST(PaneWindow, ErrorTextsHaveTheirRussianForm)
{
    // The texts must match the pane's error strings letter by letter, since the text itself is the
    // key of the translation.
    for (const char *text : {"number of point along X axies < 2", "number of point along Y axies < 2"}) {
        umxi18n::setLanguage(1);
        const QString russian = umxi18n::translate(QString::fromUtf8(text));
        EXPECT_NE(russian, QString::fromUtf8(text));
        // Here 1 selects Russian and 2 English, and translation must work in both directions. The
        // language is global state, so the loop leaves English in force for whatever runs next in
        // this process.
        umxi18n::setLanguage(2);
        EXPECT_EQ(umxi18n::translate(russian), QString::fromUtf8(text));
    }
}

TEST(PaneWindow, ArrowsShiftTheWindowByOneStepWithinTheGrid)
{
    struct Case
    {
        const char *name;
        double x0, x1;
        int dx;
        double expect0, expect1;
    };
    fluxtest::Folder folder;
    const QString path = folder.Write("g.ex", fluxtest::FrameText(Grid(20, 3)));
    // A bound that has less than a step left stops at the end of the axis while the opposite bound
    // stays, so the window grows instead of sliding: 0.5 to 5 becomes 0 to 5, and 10 to 18.5
    // becomes 10 to 19 on 20 nodes.
    for (const Case c : {Case{"left from half a step stops at 0", 0.5, 5, -1, 0, 5},
                         Case{"left", 3, 6, -1, 2, 5}, Case{"right", 3, 6, 1, 4, 7},
                         Case{"right at the end stops at the last node", 10, 18.5, 1, 10, 19}}) {
        SCOPED_TRACE(c.name);
        auto pane = OpenPane(path, WindowX(c.x0 * kDelta, c.x1 * kDelta));
        pane->arrowStep(c.dx, 0);
        EXPECT_NEAR(pane->settings.xMin / kDelta, c.expect0, 1e-9);
        EXPECT_NEAR(pane->settings.xMax / kDelta, c.expect1, 1e-9);
        // With no step along Y that axis must not be turned into an explicit window.
        EXPECT_TRUE(pane->settings.wholeY);
    }
}

// A single frame, so no series statistics widen the range.
TEST(PaneLimits, RangeAndScaleInForceFollowTheSettings)
{
    struct Case
    {
        const char *name;
        std::vector<double> values;  // 2 x 3
        // The scale asked for: 0 is automatic, 1 wave, 2 glow and 3 custom. kindInForce is what
        // the pane really uses; an automatic choice gives wave for signed values and glow for
        // positive ones.
        int kind;
        double gain;
        bool modulus;
        bool autoLimits;
        // Manual limits, which count only with autoLimits off.
        double zMin, zMax;
        double lo, hi;
        int kindInForce;
    };
    const std::vector<double> skewed{-2, 8, 0, 1, 2, 3};
    const std::vector<double> positive{1, 2, 3, 4, 5, 6};
    const std::vector<double> zeros(6, 0.0);
    const std::vector<double> fives(6, 5.0);
    // The skewed values run from -2 to 8. Wave is symmetric, so a gain of 4 gives ±8 / 4 = ±2;
    // glow divides both ends and gets -0.5 and 2. An empty range is widened: all zeros end at 1,
    // and equal limits of 5 move apart by a millionth of their value, 5e-6, each way. The modulus
    // takes the larger magnitude on both sides, so -1 and 3 become ±3.
    const Case cases[] = {
        {"wave divides the largest magnitude by the gain", skewed, 1, 4, false, true, 0, 0, -2, 2, 1},
        {"glow with a negative minimum keeps it", skewed, 2, 4, false, true, 0, 0, -0.5, 2, 2},
        {"glow of positive values starts at 0", positive, 2, 2, false, true, 0, 0, 0, 3, 2},
        {"automatic scale of positive values is glow", positive, 0, 1, false, true, 0, 0, 0, 6, 2},
        {"automatic scale of signed values is wave", skewed, 0, 1, false, true, 0, 0, -8, 8, 1},
        {"all zero under wave", zeros, 1, 1, false, true, 0, 0, -1, 1, 1},
        {"all zero under glow", zeros, 2, 1, false, true, 0, 0, 0, 1, 2},
        {"constant with equal manual limits", fives, 1, 1, false, false, 5, 5, 5 - 5e-6, 5 + 5e-6, 1},
        {"manual limits are sorted", skewed, 1, 1, false, false, 3, -1, -1, 3, 1},
        {"modulus keeps the custom scale", skewed, 3, 1, true, true, 0, 0, -8, 8, 3},
        {"modulus with another scale uses glow", skewed, 1, 1, true, true, 0, 0, -8, 8, 2},
        {"modulus of manual limits is symmetric", skewed, 1, 1, true, false, -1, 3, -3, 3, 2},
    };
    fluxtest::Folder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewSettings s;
        s.field.scaleKind = c.kind;
        s.gain = c.gain;
        s.drawModulus = c.modulus;
        s.field.autoLimits = c.autoLimits;
        s.field.zMin = c.zMin;
        s.field.zMax = c.zMax;
        auto pane = OpenPane(folder.Write("f.ex", fluxtest::FrameText(Grid(2, 3, c.values))), s);
        EXPECT_NEAR(pane->valueMin, c.lo, 1e-12);
        EXPECT_NEAR(pane->valueMax, c.hi, 1e-12);
        EXPECT_EQ(pane->fieldScaleKind, c.kindInForce);
        const umxflux::SceneLayer &layer = pane->scene.field;
        EXPECT_EQ(layer.modulus, c.modulus ? 1 : 0);
        // The range maps onto -1 .. +1 on the GPU.
        EXPECT_NEAR(pane->valueMin * layer.valueScale + layer.valueOffset, -1, 1e-5);
        // For a range of -0.5 to 2 the factor is 2 / 2.5 = 0.8 and the offset -0.6, so 2 * 0.8 -
        // 0.6 = 1. For the range 5 ± 5e-6 the factor is 200000, which magnifies rounding, and the
        // tolerance is wider than for the limits themselves.
        EXPECT_NEAR(pane->valueMax * layer.valueScale + layer.valueOffset, 1, 1e-5);
        // The colours follow the scale in force and not the one asked for, which matters for the
        // automatic scale and the modulus.
        EXPECT_EQ(layer.palette, umxflux::scaleImage(c.kindInForce, s.field.levelColors, 256));
        if (c.autoLimits) {
            EXPECT_EQ(pane->settings.field.zMin, pane->valueMin) << "the limits in use are written back";
            EXPECT_EQ(pane->settings.field.zMax, pane->valueMax);
        }
    }
}

TEST(PaneLimits, AutomaticLimitsGrowOverFramesUnlessTakenPerFrame)
{
    // Column 0 lies outside the window: its 9 must never count, neither
    // through the frames nor through the series statistics.
    fluxtest::Folder folder;
    const QString path = folder.Write("run.frames", SeriesText({Grid(3, 2, {9, -1, 1, 9, 0.5, 0}),
                                                                Grid(3, 2, {9, 0, 4, 9, 0, 0}),
                                                                Grid(3, 2, {9, 0, 0, 9, 0, 0.5})}));
    ViewSettings s = WindowX(1 * kDelta, 2 * kDelta);
    // Wave makes the range symmetric, so valueMax is the largest magnitude met so far and valueMin
    // its negative.
    s.field.scaleKind = umxflux::ScaleWave;
    auto pane = OpenPane(path, s);
    // The pane opens on the last frame, whose largest value within the window is 0.5. Frames 0 and
    // 1 then widen this to 1 and 4, and going back to frame 2 does not narrow it.
    EXPECT_EQ(pane->valueMax, 0.5);
    pane->setFrameIndex(0);
    EXPECT_EQ(pane->valueMax, 1);
    pane->setFrameIndex(1);
    EXPECT_EQ(pane->valueMax, 4);
    pane->setFrameIndex(2);
    EXPECT_EQ(pane->valueMin, -4);
    EXPECT_EQ(pane->valueMax, 4);

    // Copied from the pane and not from s, because the pane writes the limits in use back into its
    // settings. The height scale is then the one difference.
    ViewSettings same = pane->settings;
    same.heightScale = 3;
    pane->setViewSettings(same);
    EXPECT_EQ(pane->valueMax, 4) << "a change outside the range settings keeps the extremes";
    // Changes the scale and restores it. The final settings ask for wave as before, yet the
    // extremes are collected anew, from frame 2 on display.
    ViewSettings other = pane->settings;
    other.field.scaleKind = umxflux::ScaleGlow;
    pane->setViewSettings(other);
    other.field.scaleKind = umxflux::ScaleWave;
    pane->setViewSettings(other);
    EXPECT_EQ(pane->valueMax, 0.5) << "a new scale starts the extremes afresh";

    // Raises the collected maximum to 4 first; otherwise the 0.5 expected after the switch would
    // prove nothing.
    pane->setFrameIndex(1);
    pane->toggleFlag(&pane->settings.zPerFrame);
    pane->setFrameIndex(2);
    EXPECT_EQ(pane->valueMax, 0.5);
    pane->setFrameIndex(0);
    EXPECT_EQ(pane->valueMax, 1);
}

TEST(PaneLimits, LevelTableRunsOverTheRangeAndFromZeroWithTheModulus)
{
    fluxtest::Folder folder;
    ViewSettings s;
    s.field.scaleKind = umxflux::ScaleGlow;
    s.field.autoLimits = false;
    s.field.zMin = 2;
    s.field.zMax = 21;
    auto pane = OpenPane(folder.Write("f.ex", fluxtest::FrameText(Grid(2, 2))), s);
    std::vector<umxflux::ColorLevel> rows = pane->levelTable();
    // Twenty rows make 19 intervals over 2 to 21, so the step is exactly 1 and row 1 holds 3. Both
    // ends of the range belong to the table.
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].value, 2);
    EXPECT_EQ(rows[1].value, 3);
    EXPECT_EQ(rows[19].value, 21);
    EXPECT_EQ(rows[19].color, umxflux::scaleColor(umxflux::ScaleGlow, s.field.levelColors, 1.0));

    pane->toggleFlag(&pane->settings.drawModulus);
    rows = pane->levelTable();
    // The range itself becomes symmetric, but a modulus has no negative values, so the table
    // covers the upper half from 0 to 21.
    EXPECT_EQ(pane->valueMin, -21);
    EXPECT_EQ(rows[0].value, 0);
    EXPECT_EQ(rows[19].value, 21);
}

class PaneEps : public ::testing::Test
{
protected:
    // An empty topology writes no run.tt, but it does not remove one left by an earlier call in
    // the same test. A given one is written before the pane opens and looks for it.
    std::unique_ptr<FieldPane> Open(const std::string &topology, int epsType = 0)
    {
        const QString path = folder.Write("run.ex", fluxtest::FrameText(Grid(3, 2)));
        if (!topology.empty())
            folder.Write("run.tt", topology);
        auto pane = OpenPane(path);
        pane->setEpsType(epsType);
        return pane;
    }

    fluxtest::Folder folder;
};

TEST_F(PaneEps, ConstantMapIsWidenedAndItsValueWrittenBack)
{
    auto pane = Open(TopologyText(3, 2, std::vector<double>(6, 1.0)));
    ASSERT_TRUE(pane->hasTopology()) << qPrintable(pane->topologyMessage());
    const umxflux::SceneLayer &layer = pane->scene.eps;
    ASSERT_TRUE(layer.shown);
    EXPECT_TRUE(pane->epsMessage.isEmpty());
    // A range of zero width cannot be scaled, so it is opened by a millionth each way. The
    // settings receive the true value 1 and not the widened limits.
    EXPECT_DOUBLE_EQ(pane->epsMin, 1 - 1e-6);
    EXPECT_DOUBLE_EQ(pane->epsMax, 1 + 1e-6);
    EXPECT_EQ(pane->settings.eps.zMin, 1.0);
    EXPECT_EQ(pane->settings.eps.zMax, 1.0);
    EXPECT_EQ(pane->epsScaleKind, umxflux::ScaleGlow);
    EXPECT_EQ(layer.flatZ, 0.002f);
    EXPECT_EQ(*layer.values, std::vector<float>(6, 1.0f));
}

TEST_F(PaneEps, MapFollowsTheWindowAndItsExtremesSetTheRange)
{
    auto pane = Open(TopologyText(3, 2, {1, 2, 3, 4, 5, 9.5}));
    ViewSettings s = pane->settings;
    s.wholeX = false;
    s.xMin = 1 * kDelta;
    s.xMax = 2 * kDelta;
    pane->setViewSettings(s);
    ASSERT_TRUE(pane->scene.eps.shown);
    // The window keeps columns 1 and 2 of both rows, so the 1 and the 4 in column 0 drop out and
    // the range starts at 2.
    EXPECT_EQ(*pane->scene.eps.values, (std::vector<float>{2, 3, 5, 9.5}));
    EXPECT_EQ(pane->epsMin, 2);
    EXPECT_EQ(pane->epsMax, 9.5);
}

TEST_F(PaneEps, MissingOrForeignTopologyGivesTheMessageAndNoLayer)
{
    struct Case
    {
        const char *name;
        std::string topology;
        QString message;
    };
    // The order matters: the cases share one folder, and the run.tt of the second would still be
    // there for a missing case placed after it.
    const Case cases[] = {
        {"missing", "", QStringLiteral("нет файла топологии run.tt")},
        {"another grid", TopologyText(2, 2, std::vector<double>(4, 1.0)),
         QStringLiteral("файл топологии run.tt от другого расчёта: сетка 2×2 вместо 3×2 — не используется")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pane = Open(c.topology);
        EXPECT_FALSE(pane->hasTopology());
        EXPECT_FALSE(pane->scene.eps.shown);
        EXPECT_EQ(pane->epsMessage, c.message);
        EXPECT_EQ(pane->topologyMessage(), c.message);
    }
}

TEST_F(PaneEps, TopologyWrittenAfterOpeningIsDrawnAfterRereading)
{
    auto pane = Open("");
    ASSERT_FALSE(pane->scene.eps.shown);
    folder.Write("run.tt", TopologyText(3, 2, {1, 1, 1, 2, 2, 2}));
    // The topology is looked for again on rereading, so a file that appears later needs no new
    // pane.
    pane->reread();
    EXPECT_TRUE(pane->hasTopology());
    EXPECT_TRUE(pane->scene.eps.shown);
    EXPECT_TRUE(pane->epsMessage.isEmpty());
    EXPECT_EQ(pane->epsMax, 2);
}

TEST_F(PaneEps, PlasmaTypesNeedPlasmaMaps)
{
    auto pane = Open(TopologyText(3, 2, std::vector<double>(6, 2.0)), 2);
    EXPECT_FALSE(pane->hasPlasmaMaps());
    EXPECT_EQ(pane->settings.epsType, 2);
    // The setting keeps the type asked for, while drawing falls back to type 0 because this
    // topology has no plasma maps.
    EXPECT_EQ(pane->effectiveEpsType(), 0);
    EXPECT_TRUE(pane->scene.eps.shown) << "ε is drawn instead";
    EXPECT_TRUE(pane->settings.eps.surface);
    // A type above the range is limited to the last one, 3.
    pane->setEpsType(9);
    EXPECT_EQ(pane->settings.epsType, 3);
}

}  // namespace

namespace {

TEST(PaneLimits, SeriesStatisticsWidenTheAutomaticRange)
{
    fluxtest::Folder folder;
    // The 4 is in the middle frame, which is never displayed, so it can reach the range only
    // through the statistics of the whole series.
    const QString path = folder.Write(
        "run.frames", SeriesText({Grid(2, 2, {-1, 0, 0.5, 1}), Grid(2, 2, {0, 4, 0, 0}), Grid(2, 2, {0, 0, 0, 0.5})}));
    ViewSettings s;
    s.field.scaleKind = umxflux::ScaleWave;
    auto pane = OpenPane(path, s);
    // Checked before the first wait: so far the range knows just the last frame, whose maximum is
    // 0.5.
    EXPECT_EQ(pane->valueMax, 0.5);
    umxflux::FrameStats stats;
    // overallStats fills stats and tells whether it could, so absMax is read only after it has
    // succeeded.
    ASSERT_TRUE(fluxtest::WaitFor([&] { return pane->document->overallStats(stats) && stats.absMax == 4; }));
    // The condition never holds, so this is a plain pause that gives the pane time to take up the
    // statistics. Its result is ignored on purpose.
    fluxtest::WaitFor([] { return false; }, 50);
    EXPECT_EQ(pane->frameIndex, 2);
    EXPECT_EQ(pane->valueMax, 4) << "the largest value of the series, though frame 1 was never shown";
}

}  // namespace
