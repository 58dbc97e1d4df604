// A waveguide through-line built the way every sample builder works, with
// the kit, the formulas and the tables together; its summary is printed
// for the developer.
#include "buildkit.h"
#include "rfformulas.h"
#include "samplestesthelpers.h"
#include "standards.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tpl::samples;

namespace {

// The grid step is settled first, since the field size, the walls and the port apertures are all
// expressed in it. Walls come before ports, so they take block numbers 1 and 2.
Build ThroughLine(const Values &values)
{
    // The parameter value is a row index of the standards table stored as a double, hence the
    // cast.
    const WaveguideStandard &guide = waveguideStandards().at(static_cast<int>(values.value("std")));
    const double f1 = guide.fLow, f2 = guide.fHigh;
    const double length = values.value("len");
    BuildState state;
    resetProject(state, "wg_line");
    tpl::Project &p = state.project;
    // The shortest wave, at the top of the band, sets the limit: 24.18 / 20 = 1.21 against 22.86 /
    // 10 = 2.29 gives a ladder step of 1, which evenStep then trims to fit the guide width.
    p.delta = evenStep(guide.a, niceStep(wavelength(f2), guide.a, 20, 10));
    p.xMax = snap(length, p.delta);
    // The extra two cells hold the walls, one below and one above the opening.
    p.yMax = guide.a + 2 * p.delta;
    addWalls(state, "WG", p.xMin, p.xMax, p.delta, p.delta + guide.a);
    addPort(state, "in", 0, true, 0, p.delta, p.delta + guide.a);
    addPort(state, "out", 1, false, 0, p.delta, p.delta + guide.a);
    setFrequencySweep(state, static_cast<int>(values.value("n")), f1, f2);
    setOutputs(state, true, false);
    // The low end of the band is nearest to cutoff, where the wave travels slowest, so it gives
    // the longest run.
    setRunTime(state, estimateRunTime(length, f1, guide.cutoffH10(), 0));
    QList<InfoRow> rows = {{"a", mmText(guide.a)}, {"fc", ghzText(guide.cutoffH10())},
                           {"lambda_g", mmText(guideWavelength(guide.a, f1, 1))}};
    return makeResult(state, std::move(rows), {QStringLiteral("a kit sample")});
}

} // namespace

TEST(KitSample, AThroughLineBuildsFromTheKitFormulasAndTables)
{
    samplestest::LanguageGuard english(true);
    Sample sample;
    sample.id = "wg_line";
    sample.title = "Through line";
    sample.params = {standardParam(), numberParam("len", "Length", "mm", 1, "", 100, 20, 500, 1),
                     intParam("n", "Frequencies", 5, 1, 50, "")};
    sample.builder = ThroughLine;
    // No values are passed, so the parameter defaults apply: length 100 and 5 frequencies. The
    // builder sets no description; the one checked below comes from the sample's title.
    const Build b = build(sample, {});
    std::printf("%s", qPrintable(samplestest::SampleSummary(b)));

    const tpl::Project &p = b.project;
    EXPECT_EQ(p.description, "Through line");
    EXPECT_DOUBLE_EQ(p.delta, 0.993913);  // 22.86 mm in 23 cells of at most 1 mm
    EXPECT_EQ(p.frequencies.size(), 5);
    EXPECT_EQ(p.frequencies.first(), 8.2);
    EXPECT_EQ(p.frequencies.last(), 12.4);
    EXPECT_EQ(p.stepCount(), 5);
    EXPECT_EQ(p.shapes.size(), 2);
    EXPECT_EQ(p.ports.size(), 2);
    EXPECT_EQ(p.ports[1].id, 4);
    EXPECT_EQ(std::fmod(p.runTime, 5.0), 0.0);
    EXPECT_EQ(p.sMatrixTo, p.runTime);
    // The length snaps to 101 cells (100 / 0.993913 = 100.6), and the height is 23 cells of
    // opening plus 2 of wall.
    EXPECT_TRUE(samplestest::SampleSummary(b).startsWith("task wg_line: 101 x 25 cells of DELTA 0.993913 mm"));
}
