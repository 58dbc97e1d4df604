// The plasma samples: the feed guide laid out for a standard, the density
// and field carried in SI, the magnetisation kept exactly over the layer
// when a wider block would resonate in the band, and the density profile
// of the column as the kernel will evaluate it.
#include "formula.h"
#include "mediasamples.h"
#include "projectexport.h"
#include "samplestesthelpers.h"
#include "standards.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace tpl::samples;

namespace {

using samplestest::kMm;
using samplestest::Built;
using samplestest::RowValue;
using samplestest::ShapeNamed;

using PlasmaSamples = samplestest::InEnglish;

// Gives the position of the first standard whose name begins with the prefix, so "WR-284" finds
// the row named "WR-284 / R32". The result is an index into waveguideStandards(), the form that
// addWaveguideFeed and the "std" parameter take; with no match it is -1.
int standardNamed(const char *prefix)
{
    const QList<WaveguideStandard> &rows = waveguideStandards();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].name.startsWith(QLatin1String(prefix)))
            return i;
    }
    return -1;
}

} // namespace

// The lengths are whole grid steps. For WR-284, a = 72.14 mm and the step is a / 40 = 1.8035 mm.
// Each feed takes 213 steps (384.1455 mm) and a 20 mm section rounds to 11, so the guide has 2 *
// 213 + 11 = 437 steps, or 788.1295 mm. For WR-90 the step is 0.5715 mm and the same 20 mm becomes
// 35 steps, 461 in all.
TEST_F(PlasmaSamples, FeedGuideOfAStandardHasItsWorkedLengthsAndNoPort)
{
    const struct
    {
        const char *standard;
        double sample, delta, feed, length, height;
    } cases[] = {
        {"WR-284", 20, 1.8035, 384.1455, 788.1295, 82.961},
        {"WR-284", 1, 1.8035, 384.1455, 771.898, 82.961},   // shorter than 2 steps: exactly 2 steps
        {"WR-284", 0, 1.8035, 384.1455, 771.898, 82.961},
        {"WR-90", 20, 0.5715, 121.7295, 263.4615, 26.289},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.standard) + " section " + std::to_string(c.sample));
        BuildState state;
        resetProject(state, QStringLiteral("feed"));
        const WaveguideFeed feed = addWaveguideFeed(state, standardNamed(c.standard), c.sample);
        const tpl::Project &p = state.project;
        EXPECT_TRUE(feed.standard.name.startsWith(QLatin1String(c.standard)));
        EXPECT_EQ(p.kernel, 1);
        EXPECT_NEAR(p.delta, c.delta, kMm);
        EXPECT_EQ(feed.step, p.delta);
        EXPECT_NEAR(feed.sampleStart, c.feed, kMm);
        EXPECT_NEAR(feed.length, c.length, kMm);
        // The guide is symmetric: the feed behind the section is as long as the one before it.
        EXPECT_NEAR(feed.length - feed.sampleEnd, c.feed, kMm);
        EXPECT_NEAR(feed.sampleEnd - feed.sampleStart, c.length - 2 * c.feed, kMm);
        EXPECT_EQ(p.xMin, 0);
        EXPECT_EQ(p.xMax, feed.length);
        // The height is 46 steps, 40 for the channel and 6 more around it: 46 * 1.8035 = 82.961
        // mm.
        EXPECT_NEAR(p.yMax, c.height, kMm);
        EXPECT_NEAR(feed.channelBottom, 3 * c.delta, kMm);
        EXPECT_NEAR(feed.channelTop, feed.standard.a + 3 * c.delta, kMm);
        EXPECT_TRUE(p.ports.isEmpty());
        ASSERT_EQ(p.shapes.size(), 2);
        EXPECT_EQ(p.shapes[0].name, "waveguide: bottom wall");
        EXPECT_EQ(p.shapes[1].name, "waveguide: top wall");
        // The bottom wall starts one step below the channel, and the top wall ends one step above
        // it. Two steps then remain up to yMax, which lies at a + 6 steps.
        EXPECT_NEAR(p.shapes[0].y1, 2 * c.delta, kMm);
        EXPECT_NEAR(p.shapes[1].y2, feed.standard.a + 4 * c.delta, kMm);
        EXPECT_EQ(p.shapes[1].x2, feed.length);
    }
    BuildState state;
    // The size is the first index past the table. Such an index gives a feed with an empty
    // standard name, and a caller can tell the failure by that.
    const WaveguideFeed none = addWaveguideFeed(state, int(waveguideStandards().size()), 20);
    EXPECT_TRUE(none.standard.name.isEmpty());
}

// Empty values keep the sample's defaults. With t = 1 the layer grows to the minimum of two steps,
// 2 * 1.8035 = 3.607 mm, and the guide shrinks to 428 steps.
TEST_F(PlasmaSamples, DefaultsGiveTheWorkedGridRunTimeAndBand)
{
    const struct
    {
        const char *id;
        Values values;
        double length, layer;
        double runTime;
    } cases[] = {
        {"pl_slab", {}, 788.1295, 19.8385, 40},
        {"pl_slab", {{"t", 1}}, 771.898, 3.607, 40},
        {"pl_magnetized", {}, 788.1295, 19.8385, 45},
        {"pl_column", {}, 771.898, 3.607, 45},
        {"pl_slab", {{"std", standardNamed("WR-90")}}, 263.4615, 20.0025, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const Build b = Built(c.id, c.values);
        const tpl::Project &p = b.project;
        EXPECT_EQ(p.kernel, 1);
        EXPECT_NEAR(p.xMax, c.length, kMm);
        EXPECT_EQ(p.runTime, c.runTime);
        EXPECT_EQ(p.sMatrixTo, c.runTime);
        // The S-matrix is taken over the last quarter of the run: 30 to 40 ns for a 40 ns run,
        // 33.75 to 45 ns for a 45 ns one.
        EXPECT_EQ(p.sMatrixFrom, c.runTime - c.runTime / 4);
        EXPECT_TRUE(p.sMatrixOn);
        EXPECT_FALSE(p.patternOn);
        ASSERT_EQ(p.frequencies.size(), 21);
        // The "std" value is an index into the table; cases that don't set it fall back to the
        // default standard, as the sample does.
        const WaveguideStandard &s = waveguideStandards().at(int(c.values.value("std", defaultMediaStandard())));
        EXPECT_EQ(p.frequencies.first(), s.fLow);
        EXPECT_NEAR(p.frequencies.last(), s.fHigh, 1e-9);
        // The two guide walls come first, so the plasma is at index 2 with id 3, and the port ids
        // go on from 4. The assertion also keeps the indexing below in range.
        ASSERT_EQ(p.shapes.size(), 3);
        const tpl::Shape &plasma = p.shapes[2];
        EXPECT_EQ(plasma.id, 3);
        EXPECT_EQ(plasma.material, 3);
        EXPECT_EQ(plasma.eps, 1);
        EXPECT_TRUE(plasma.nOn);
        EXPECT_FALSE(plasma.yOn || plasma.sigmaOn);
        // Kind 0 is the rectangular layer, which must fill the channel from wall to wall. The
        // column is a circle of kind 1, so its extent is checked in its own test.
        if (plasma.kind == 0) {
            EXPECT_NEAR(plasma.x2 - plasma.x1, c.layer, kMm);
            EXPECT_NEAR(plasma.y1, 3 * p.delta, kMm);
            EXPECT_NEAR(plasma.y2, s.a + 3 * p.delta, kMm);
        }
        ASSERT_EQ(p.ports.size(), 2);
        for (const tpl::Port &port : p.ports) {
            EXPECT_EQ(port.waveType, 0);
            EXPECT_NEAR(port.apertureFrom, 3 * p.delta, kMm);
            EXPECT_NEAR(port.apertureTo, s.a + 3 * p.delta, kMm);
        }
        EXPECT_EQ(p.ports[0].id, 4);
        EXPECT_TRUE(p.ports[0].active);
        EXPECT_EQ(p.ports[0].side, 0);
        EXPECT_FALSE(p.ports[1].active);
        EXPECT_EQ(p.ports[1].side, 1);
    }
    const Build slab = Built("pl_slab");
    EXPECT_EQ(slab.project.name, "plslab");
    EXPECT_NEAR(slab.project.yMax, 82.961, kMm);
    EXPECT_EQ(RowValue(slab, "Waveguide"), "WR-284 / R32, a = 72.14 mm, H10 cutoff 2.078 GHz");
    EXPECT_EQ(RowValue(slab, "Plasma"), "fp = 3 GHz, N = 111636423274660928 m^-3, layer 19.84 mm");
    // With fp = 3 and fc = 2.078 this is sqrt(9 + 4.318) = 3.649 GHz. At 3.275 GHz eps is already
    // positive, yet the wave in the filled section is still below cutoff; 3.95 GHz is above it.
    EXPECT_EQ(RowValue(slab, "Cutoff of the waveguide with plasma"), "sqrt(fp^2 + fc^2) = 3.649 GHz");
    // Below fp the layer is opaque (eps < 0); above, it still reflects.
    EXPECT_EQ(RowValue(slab, "Theory, 2.6 GHz"), "eps = -0.331, |S11| = -1.7 dB");
    // The permittivity is 1 - (fp/f)^2, here 1 - 9 / 10.7256 = 0.161. At 2.6 GHz it is 1 - 9 /
    // 6.76 = -0.331.
    EXPECT_EQ(RowValue(slab, "Theory, 3.275 GHz"), "eps = 0.161, |S11| = -4.1 dB");
    EXPECT_EQ(RowValue(slab, "Theory, 3.95 GHz"), "eps = 0.423, |S11| = -6.7 dB");
    EXPECT_EQ(slab.project.description, "Plasma layer in waveguide WR-284 / R32: fp = 3 GHz (X-mode, umx_qzx kernel).");
}

TEST_F(PlasmaSamples, DensityAndFieldAreSiValuesOfTheGivenFrequencies)
{
    // Density goes with the square of the plasma frequency, so 4 GHz gives 16/9 of this value,
    // about 1.985e17. The tolerance of 1e4 is roughly one part in 1e13.
    EXPECT_NEAR(plasmaDensity(3), 1.1163642327466e17, 1e4);
    EXPECT_EQ(plasmaDensity(0), 0);
    // A negative frequency must give no plasma; squaring it alone would lose the sign and yield a
    // positive density.
    EXPECT_EQ(plasmaDensity(-1), 0);
    EXPECT_NEAR(cyclotronField(1.5), 0.0535857819, 1e-9);
    for (double f : {0.1, 3.0, 47.5}) {
        EXPECT_NEAR(plasmaFrequency(plasmaDensity(f)), f, 1e-12 * f);
        EXPECT_NEAR(cyclotronFrequency(cyclotronField(f)), f, 1e-12 * f);
        // The direction of the field doesn't matter to the frequency: a negative B gives the same
        // positive result.
        EXPECT_NEAR(cyclotronFrequency(-cyclotronField(f)), f, 1e-12 * f);
    }
    EXPECT_EQ(plasmaFrequency(0), 0);
    const Build magnetized = Built("pl_magnetized");
    const tpl::Shape *layer = ShapeNamed(magnetized, "plasma");
    ASSERT_NE(layer, nullptr);
    // Neighbouring doubles near 1.1e17 are 16 apart, so a tolerance of 1 demands the very same
    // double.
    EXPECT_NEAR(layer->nValue, plasmaDensity(3), 1);
    EXPECT_TRUE(layer->bOn);
    EXPECT_NEAR(layer->bValue, cyclotronField(1.5), 1e-15);
}

TEST_F(PlasmaSamples, MagnetizedRowsAndTheExactBlockFollowTheEdgeResonance)
{
    const Build b = Built("pl_magnetized");
    EXPECT_EQ(RowValue(b, "Waveguide"), "WR-284 / R32, a = 72.14 mm");
    EXPECT_EQ(RowValue(b, "Plasma"), "N = 111636423274660928 m^-3, B = 0.05359 T, layer 19.84 mm");
    EXPECT_EQ(RowValue(b, "fp / fce"), "3 / 1.5 GHz");
    // The cutoffs are (sqrt(fce^2 + 4 fp^2) -/+ fce) / 2. With fp = 3 and fce = 1.5 the root is
    // 6.185, which gives 2.342 and 3.842 GHz. The upper hybrid below is sqrt(9 + 2.25) = 3.354
    // GHz, the lower edge of the second opaque range.
    EXPECT_EQ(RowValue(b, "X-mode cutoffs fL / fR"), "2.342 / 3.842 GHz");
    EXPECT_EQ(RowValue(b, "Upper hybrid fUH"), "3.354 GHz");
    EXPECT_EQ(RowValue(b, "Opaque for the X-mode"), "f < 2.342 GHz and 3.354 < f < 3.842 GHz");
    ASSERT_EQ(b.notes.size(), 2);
    // The figure is sqrt(4.5 + 2.25) = 2.598 GHz. It lies just under the 2.6 GHz start of the
    // WR-284 band, so it counts as inside only through the widening.
    EXPECT_EQ(b.notes[1], "The B block here matches the plasma exactly rather than being wider: an edge layer N/2 "
                          "with full B would resonate at 2.598 GHz, inside the band.");

    // Exact when the edge layer sqrt(fp^2/2 + fce^2) falls in the widened
    // band and the plain one sqrt(fp^2/2 + fce^2/4) does not.
    const struct
    {
        double fp, fce;
        bool exact;
    } cases[] = {{3, 1.5, true}, {3, 2, true}, {4, 1, false}, {1, 5, false}, {0.5, 0.5, false}};
    // Edge and plain resonances by case: 3/1.5 gives 2.598 and 2.25 GHz, 3/2 gives 2.915 and
    // 2.345, so both need the exact block. For 4/1 they are 3 and 2.872, both in the band, and
    // exactness would gain nothing. For 1/5 the edge one is 5.05, above the band, and for 0.5/0.5
    // it is 0.612, far below.
    for (const auto &c : cases) {
        const Build m = Built("pl_magnetized", {{"fp", c.fp}, {"fce", c.fce}});
        const tpl::Shape *layer = ShapeNamed(m, "plasma");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->bExact, c.exact) << c.fp << " / " << c.fce;
        // The second note explains the exact block, so it must appear together with the flag and
        // be absent without it.
        EXPECT_EQ(m.notes.size(), c.exact ? 2 : 1) << c.fp << " / " << c.fce;
    }

    // The task writer marks the block and keeps B a block of its own.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), b.project, b.companions);
    ASSERT_TRUE(exported.ok);
    // The exported files are joined into one text, so the checks don't depend on which of them
    // holds the block.
    QByteArray text;
    for (const QString &name : exported.files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        text += file.readAll();
    }
    EXPECT_TRUE(text.contains("RECT_STAT_B")) << text.constData();
    EXPECT_TRUE(text.contains(", block exactly over the plasma")) << text.constData();
}

TEST_F(PlasmaSamples, ColumnDensityFallsParabolicallyToASixthAtTheRim)
{
    const Build b = Built("pl_column");
    const tpl::Project &p = b.project;
    const tpl::Shape *column = ShapeNamed(b, "plasma column");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->kind, 1);
    EXPECT_EQ(column->innerRadius, 0);
    // R = 0.2 a = 14.428 mm, much wider than the two-step section of 3.607 mm, so the column
    // reaches into both feeds. Its centre is one step past the first feed, the middle of the
    // section and of the guide.
    EXPECT_NEAR(column->outerRadius, 0.2 * 72.14, kMm);
    EXPECT_NEAR(column->centre.x(), 384.1455 + p.delta, kMm);
    EXPECT_NEAR(column->centre.y(), 3 * p.delta + 72.14 / 2, kMm);
    // The task's number form: ten significant digits, no exponent.
    EXPECT_EQ(column->nFormula, "198464752500000000.0*(1-(r/15.8708)*(r/15.8708))");
    EXPECT_NEAR(column->nValue, plasmaDensity(4), 1);
    // r runs from the circle's centre, where the kernel evaluates it.
    EXPECT_EQ(column->formulaOrigin(), column->centre);
    const tpl::Formula formula = tpl::parseFormula(column->nFormula, 0);
    ASSERT_TRUE(formula.ok);
    const double n0 = plasmaDensity(4), rim = column->outerRadius;
    EXPECT_NEAR(formula.evaluateAt(0, 0).second / n0, 1, 1e-9);
    // At the rim r / 1.1R = 1 / 1.1, so the density is 1 - 1 / 1.21 = 0.174 of N0. At half the
    // radius it is 1 - 0.25 / 1.21 = 0.793, taken at a negative y to show that the profile depends
    // on distance alone.
    EXPECT_NEAR(formula.evaluateAt(rim, 0).second / n0, 1 - 1 / 1.21, 1e-9);
    EXPECT_NEAR(formula.evaluateAt(0, -rim / 2).second / n0, 1 - 0.25 / 1.21, 1e-9);
    EXPECT_EQ(RowValue(b, "Column"), "radius 14.43 mm (0.2 a)");
    EXPECT_TRUE(RowValue(b, "Profile").startsWith("N = N0 (1 - (r/1.1R)^2), N0 = 198464752488286080 m^-3;"));
    EXPECT_EQ(RowValue(b, "fp at the center"), "4 GHz");

    // The radius follows the fraction of a; the section stays two steps.
    const Build wide = Built("pl_column", {{"r", 0.45}});
    EXPECT_NEAR(ShapeNamed(wide, "plasma column")->outerRadius, 0.45 * 72.14, kMm);
    // Even at a radius of 32.463 mm the guide keeps its 428 steps, since the column's size doesn't
    // enter the section length.
    EXPECT_NEAR(wide.project.xMax, p.xMax, kMm);
}

TEST_F(PlasmaSamples, EverySampleGivesTheSameTaskInBothLanguages)
{
    for (const char *id : {"pl_slab", "pl_magnetized", "pl_column"})
        samplestest::ExpectSameTaskInBothLanguages(id, {});
    // Overrides the fixture's English for the rest of the test. The units and labels change with
    // the language, while the numbers must stay as in the English rows.
    samplestest::LanguageGuard russian(false);
    const Build b = Built("pl_magnetized");
    EXPECT_EQ(RowValue(b, "Отсечки X-моды fL / fR"), "2.342 / 3.842 ГГц");
    EXPECT_EQ(RowValue(b, "Плазма"), "N = 111636423274660928 м⁻³, B = 0.05359 Тл, слой 19.84 мм");
    EXPECT_EQ(find("pl_slab")->params.first().label, "Сечение волновода");
    EXPECT_EQ(find("pl_slab")->params.first().value, defaultMediaStandard());
}
