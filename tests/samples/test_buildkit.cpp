// The kit of the sample builders: the fresh task, run times and windows,
// the step, snap and sweep rules, the adders and their block numbers, and
// the number texts of the datasheet rows.
#include "buildkit.h"

#include "samplestesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;

using samplestest::LanguageGuard;

// A working record reused for a second build starts from nothing of the
// first: the task's defaults and block number 1.
TEST(BuildKit, AResetTaskForgetsTheEarlierBuild)
{
    BuildState state;
    // The first build leaves marks in the texts, the times, a flag, the shapes and the
    // frequencies. Without them the checks for defaults further down could pass even if the second
    // reset cleared nothing.
    resetProject(state, "first");
    state.project.description = "old";
    state.project.delta = 0.5;
    state.project.runTime = 7;
    state.project.sMatrixTo = 9;
    state.project.topology = false;
    addRect(state, "r", 0, 0, 1, 0, 1);
    setFrequency(state, 3);
    resetProject(state, "guide");
    const tpl::Project &p = state.project;
    EXPECT_EQ(p.name, "guide");
    EXPECT_TRUE(p.description.isEmpty());
    EXPECT_EQ(p.xMax - p.xMin, 240.0);
    EXPECT_EQ(p.yMax - p.yMin, 80.0);
    EXPECT_EQ(p.delta, 1.0);
    EXPECT_EQ(p.runTime, 115.0);
    // The default S-matrix window closes 5 ns before the default run ends, unlike the windows of
    // setRunTime, which close with the run.
    EXPECT_EQ(p.sMatrixTo, 110.0);
    EXPECT_TRUE(p.topology && p.sMatrixOn);
    EXPECT_TRUE(p.shapes.isEmpty() && p.frequencies.isEmpty());
    // The rectangle of the first build already took number 1, so getting 1 again shows that the
    // reset restarts the block counter too.
    EXPECT_EQ(addPort(state, "p", 0, true, 0, 0, 10).id, 1);
}

TEST(BuildKit, RunTimesRoundUpToFiveNanosecondsWithWindowsOfAQuarterAtLeastThree)
{
    struct Case
    {
        double t;
        double runTime;
        double from;
    };
    // The window starts at the rounded run time minus the larger of 3 ns and a quarter of that
    // time. For t = 8 the run is 10, a quarter is 2.5, so 3 is taken and the start is 7; for t =
    // 100.2 the run is 105 and the start is 105 - 26.25 = 78.75.
    const Case cases[] = {{8, 10, 7}, {100, 100, 75}, {100.2, 105, 78.75}, {101, 105, 78.75}, {1, 5, 2}};
    for (const Case &c : cases) {
        BuildState state;
        resetProject(state, "t");
        // The rounded time is both returned and stored, and the two must agree. The S-matrix and
        // pattern windows get the same start and both end with the run.
        EXPECT_EQ(setRunTime(state, c.t), c.runTime) << c.t;
        EXPECT_EQ(state.project.runTime, c.runTime) << c.t;
        EXPECT_EQ(state.project.sMatrixFrom, c.from) << c.t;
        EXPECT_EQ(state.project.patternFrom, c.from) << c.t;
        EXPECT_EQ(state.project.sMatrixTo, c.runTime) << c.t;
        EXPECT_EQ(state.project.patternTo, c.runTime) << c.t;
    }
}

TEST(BuildKit, StepRulesRoundDownToTheLadderAndDivideLengthsEvenly)
{
    struct NiceCase
    {
        double a, b, c, d, step;
    };
    // The expected step is the smaller of a / c and b / d, lowered to the next value of the
    // ladder. For {300, 70, 20, 10} that is min(15, 7) = 7, which drops to 6. A quotient already
    // on the ladder, such as 1 or 100, stays as it is.
    const NiceCase nice[] = {
        {7.5, 100, 1, 1, 6}, {99, 1000, 1, 1, 80}, {24, 100, 20, 10, 1},
        {300, 70, 20, 10, 6}, {2000, 1000, 20, 10, 100}, {1.0, 100, 1, 1, 1},
    };
    for (const NiceCase &c : nice)
        EXPECT_DOUBLE_EQ(niceStep(c.a, c.b, c.c, c.d), c.step) << c.a << " " << c.b;
    // The second argument is an upper limit for the step: 10 / 3 needs 4 whole cells, so the step
    // shrinks to 2.5.
    EXPECT_EQ(evenStep(10, 3), 2.5);
    EXPECT_EQ(evenStep(9, 3), 3.0);
    // Three cells of 10 / 3 are kept to six decimals, which is why an exact comparison works here.
    EXPECT_EQ(evenStep(10, 4), 3.333333);
    EXPECT_EQ(snap(7.4, 0.5), 7.5);
    // -1.25 is exactly halfway, at -2.5 steps; halves go away from zero, giving -3 steps.
    EXPECT_EQ(snap(-1.25, 0.5), -1.5);
}

TEST(BuildKit, SweepsRoundToMegahertzAndDegenerateOnesGiveTheStart)
{
    EXPECT_EQ(frequencySweep(3, 1, 2), (QList<double>{1, 1.5, 2}));
    // The raw step is 0.0333..., so the inner points 1.0333 and 1.0667 become 1.033 and 1.067
    // while both ends stay exact.
    EXPECT_EQ(frequencySweep(4, 1, 1.1), (QList<double>{1, 1.033, 1.067, 1.1}));
    // A count of one, or an end below the start, must not divide by zero or run backwards; the
    // list then holds the start alone.
    EXPECT_EQ(frequencySweep(1, 5, 9), QList<double>{5});
    EXPECT_EQ(frequencySweep(5, 9, 5), QList<double>{9});
    BuildState state;
    resetProject(state, "s");
    setFrequencySweep(state, 3, 1, 2);
    EXPECT_EQ(state.project.frequencies, (QList<double>{1, 1.5, 2}));
    // The single frequency replaces the sweep set just before and is not appended to it.
    setFrequency(state, 7.5);
    EXPECT_EQ(state.project.frequencies, QList<double>{7.5});
}

TEST(BuildKit, RunTimeEstimateSlowsNearCutoffButStaysFinite)
{
    EXPECT_NEAR(estimateRunTime(100, 10, 0, 0), 6 * 100 / 299.792458 + 10, 1e-12);
    // The ratio of cutoff to frequency is held at 0.95. The slowing factor is then sqrt(1 - 0.95 *
    // 0.95) = 0.312, and 2.001 / 0.312 + 10 gives 16.41.
    EXPECT_NEAR(estimateRunTime(100, 10, 9.9, 0), 16.41, 0.005);
    // Ratios of 0.99 and 2 both meet that limit, so a frequency below cutoff gives the same finite
    // time instead of the root of a negative number.
    EXPECT_DOUBLE_EQ(estimateRunTime(100, 10, 9.9, 0), estimateRunTime(100, 10, 20, 0));
    // With the ratio 0.6 the factor is sqrt(1 - 0.36) = 0.8; the last argument, 2, is added on top
    // of the 10.
    EXPECT_NEAR(estimateRunTime(100, 10, 6, 2), 6 * 100 / (299.792458 * 0.8) + 12, 1e-12);
}

TEST(BuildKit, AddersNumberBlocksInOrderAndPutCoordinatesInOrder)
{
    BuildState state;
    resetProject(state, "b");
    // Both pairs are given backwards, 10 before 2 and 8 before 3, and must come out sorted.
    const tpl::Shape &rect = addRect(state, "r", 0, 10, 2, 8, 3);
    EXPECT_EQ(rect.id, 1);
    EXPECT_EQ(rect.x1, 2.0);
    EXPECT_EQ(rect.x2, 10.0);
    EXPECT_EQ(rect.y1, 3.0);
    EXPECT_EQ(rect.y2, 8.0);
    const tpl::Port &port = addPort(state, "p", 1, true, 0, 30, 5);
    // Shapes and ports draw on one counter, so the port after the first rectangle is number 2.
    EXPECT_EQ(port.id, 2);
    EXPECT_EQ(port.apertureFrom, 5.0);
    EXPECT_EQ(port.apertureTo, 30.0);
    EXPECT_EQ(port.amp, 1.0);
    EXPECT_EQ(port.pulseDuration, 1.0);
    EXPECT_TRUE(port.epsFromMedium);
    EXPECT_FALSE(port.ownPlanePos);
    EXPECT_EQ(port.signal.dur, 40.0);
    const tpl::Shape &circle = addCircle(state, "c", 3, QPointF(5, 6), 2);
    EXPECT_EQ(circle.id, 3);
    EXPECT_EQ(circle.kind, 1);
    // The end angle is 2 pi, a full circle.
    EXPECT_EQ(circle.endAngle, 6.283185307179586);
    EXPECT_EQ(addDielectricRect(state, "d", 4.4, 0, 1, 0, 1).eps, 4.4);
    EXPECT_EQ(addPolygon(state, "g", 0, {{0, 0}, {1, 0}, {0, 1}}).kind, 2);
    EXPECT_EQ(addPolyline(state, "l", 1, {{0, 0}, {1, 0}}).kind, 3);
    // Six adders were called, each taking one number, so the next free one is 7.
    EXPECT_EQ(state.nextBlock, 7);
}

TEST(BuildKit, AbsorberFrameStripsNeverOverlapAndComeRightLeftBottomTop)
{
    LanguageGuard english(true);
    BuildState state;
    resetProject(state, "a");
    // The flags are left, right, bottom, top, and the last argument is the thickness in cells.
    // With the default step of 1 mm, 5 cells make 5 mm, so the right strip starts at 240 - 5 =
    // 235.
    addAbsorberFrame(state, false, true, true, true, 5);
    const QList<tpl::Shape> &s = state.project.shapes;
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].name, "absorber right");
    EXPECT_EQ(s[0].x1, 235.0);
    EXPECT_EQ(s[0].x2, 240.0);
    EXPECT_EQ(s[0].y2, 80.0);
    EXPECT_EQ(s[1].name, "absorber bottom");
    EXPECT_EQ(s[2].name, "absorber top");
    for (const tpl::Shape &strip : {s[1], s[2]}) {
        EXPECT_EQ(strip.material, 2);
        // With no left strip the horizontal ones start at the field edge, but they stop at 235,
        // where the right strip begins; that keeps the corners from being covered twice.
        EXPECT_EQ(strip.x1, 0.0);
        EXPECT_EQ(strip.x2, 235.0);
    }
    EXPECT_EQ(s[1].y2, 5.0);
    EXPECT_EQ(s[2].y1, 75.0);
    EXPECT_EQ(s[0].id, 1);

    resetProject(state, "all");
    // Four cells of 0.5 mm are 2 mm, so the bottom strip now runs from 2 to 238, between both side
    // strips.
    state.project.delta = 0.5;
    addAbsorberFrame(state, true, true, true, true, 4);
    ASSERT_EQ(state.project.shapes.size(), 4);
    EXPECT_EQ(state.project.shapes[1].name, "absorber left");
    EXPECT_EQ(state.project.shapes[1].x2, 2.0);
    EXPECT_EQ(state.project.shapes[2].x1, 2.0);
    EXPECT_EQ(state.project.shapes[2].x2, 238.0);
}

TEST(BuildKit, WallsAndTextsSpeakTheLanguageInForce)
{
    struct Case
    {
        bool english;
        const char *bottom;
        const char *top;
        const char *db;
        const char *ghz;
        const char *mm;
    };
    const Case cases[] = {
        {false, "P: нижняя стенка", "P: верхняя стенка", "-6.0 дБ", "10.5 ГГц", "22.86 мм"},
        {true, "P: bottom wall", "P: top wall", "-6.0 dB", "10.5 GHz", "22.86 mm"},
    };
    for (const Case &c : cases) {
        LanguageGuard language(c.english);
        BuildState state;
        resetProject(state, "w");
        state.project.delta = 0.5;
        // The last two numbers are the inner faces of the channel. Each wall is one cell thick and
        // grows outwards, to 9.5 and 20.5 at this step, leaving the opening of 10 untouched.
        addWalls(state, "P", 0, 50, 10, 20);
        const QList<tpl::Shape> &s = state.project.shapes;
        ASSERT_EQ(s.size(), 2);
        EXPECT_EQ(s[0].name, QString::fromUtf8(c.bottom));
        EXPECT_EQ(s[0].y1, 9.5);
        EXPECT_EQ(s[0].y2, 10.0);
        EXPECT_EQ(s[1].name, QString::fromUtf8(c.top));
        EXPECT_EQ(s[1].y1, 20.0);
        EXPECT_EQ(s[1].y2, 20.5);
        // The argument is an amplitude: 20 * log10(0.5012) is about -6.0.
        EXPECT_EQ(dbText(0.5012), QString::fromUtf8(c.db));
        EXPECT_EQ(ghzText(10.5), QString::fromUtf8(c.ghz));
        EXPECT_EQ(mmText(22.86), QString::fromUtf8(c.mm));
    }
}

TEST(BuildKit, NumberTextsNeverUseAnExponent)
{
    struct Case
    {
        double x;
        int digits;
        const char *text;
    };
    // The digits are significant ones and limit only the fraction: 123456 with 3 digits keeps its
    // whole part, while -0.000012345 with 2 ends at -0.000012.
    const Case cases[] = {
        {123456, 3, "123456"}, {0.0000153, 3, "0.0000153"}, {2.5, 4, "2.5"}, {0, 4, "0"},
        {-0.000012345, 2, "-0.000012"}, {1e7, 4, "10000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numberText(c.x, c.digits), c.text) << c.x;
    LanguageGuard english(true);
    // Zero and negative amplitudes have no logarithm; the text falls back to a floor of -240 dB,
    // which equals an amplitude of 1e-12.
    EXPECT_EQ(dbText(0), "-240.0 dB");
    EXPECT_EQ(dbText(-1), "-240.0 dB");
}

TEST(BuildKit, ResultCopiesTheTaskTakesTheListsAndFitsThePatternWindow)
{
    BuildState state;
    resetProject(state, "r");
    setFrequency(state, 10);
    setOutputs(state, true, false);
    EXPECT_EQ(state.project.signalFile, "r");
    EXPECT_EQ(state.project.sMatrixFile, "r");
    EXPECT_EQ(state.project.patternFile, "r");
    EXPECT_FALSE(state.project.topology);
    setRunTime(state, 20);
    QList<InfoRow> rows = {{"a", "1"}};
    QStringList notes = {"n"};
    Build b = makeResult(state, std::move(rows), std::move(notes));
    EXPECT_EQ(b.rows.size(), 1);
    EXPECT_EQ(b.notes, QStringList{"n"});
    // The lists are handed over by move, so the caller's copies are left empty and must not be
    // read for content afterwards.
    EXPECT_TRUE(rows.isEmpty() && notes.isEmpty());
    EXPECT_TRUE(b.companions.isEmpty());
    EXPECT_EQ(b.project.patternTo, 20.0);  // pattern off: the window stays

    setOutputs(state, true, true);
    state.project.patternFrom = 15;
    state.project.patternTo = 20;
    b = makeResult(state, {}, {});
    // The window set above ends exactly with the run of 20 ns. With the pattern on, makeResult
    // replaces that end by the fitted one, which may come earlier but not later than the run.
    EXPECT_EQ(b.project.patternTo, state.project.fitPatternWindow(15, 20));
    EXPECT_LE(b.project.patternTo, 20.0);
}
