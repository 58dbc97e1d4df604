// The waveguide samples built from their defaults and from chosen values,
// checked against the dimensions, bands and datasheet numbers worked out
// by hand for WR-90.
#include "registry.h"
#include "rfformulas.h"
#include "samplestesthelpers.h"
#include "waveguidekit.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

using namespace tpl::samples;

namespace {

// The tolerance is in millimetres. It absorbs rounding in sums such as 3 x 0.5715 = 1.7145, while
// a position wrong by one cell misses by far more.
constexpr double kMm = 1e-9;  // lengths are sums of grid steps

using samplestest::Built;
using samplestest::Cells;
using samplestest::RowValue;
using samplestest::ShapeNamed;
using samplestest::HasRow;

// Fixes English, since the tests compare row labels and notes as text. A test that needs Russian
// opens a second guard in its own scope.
class WaveguideSamples : public ::testing::Test
{
protected:
    samplestest::LanguageGuard english{true};
};

} // namespace

// --- The kit --------------------------------------------------------------

TEST_F(WaveguideSamples, SetupTakesItsGridFromTheBroadWallAndClampsTheRow)
{
    const int wr90 = defaultStandard();
    const WaveguideSetup s = waveguideSetup(wr90, 40);
    EXPECT_EQ(s.standard.name, "WR-90 / R100");
    // The step is the broad wall divided by the row count: 22.86 / 40 = 0.5715 mm.
    EXPECT_DOUBLE_EQ(s.step, 0.5715);
    // Three steps of wall lie below the channel: 3 x 0.5715 = 1.7145. The upper edge is that plus
    // a, 1.7145 + 22.86 = 24.5745.
    EXPECT_NEAR(s.y0, 1.7145, kMm);
    EXPECT_NEAR(s.y1, 24.5745, kMm);
    // The H10 cutoff is c / 2a = 299.792458 / 45.72 = 6.557 GHz. The centre below it is the mean
    // of 8.2 and 12.4 GHz.
    EXPECT_EQ(numberText(s.cutoff, 4), "6.557");
    EXPECT_DOUBLE_EQ(s.centre, 10.3);
    EXPECT_DOUBLE_EQ(waveguideSetup(wr90, 48).step, 0.47625);
    EXPECT_DOUBLE_EQ(waveguideSetup(wr90, 60).step, 0.381);

    const QList<WaveguideStandard> &rows = waveguideStandards();
    // A row index out of range falls to the nearest end of the table: -1 to the first row, and the
    // row count itself, one past the end, to the last.
    EXPECT_EQ(waveguideSetup(-1, 40).standard.name, rows.first().name);
    EXPECT_EQ(waveguideSetup(int(rows.size()), 40).standard.name, rows.last().name);
    EXPECT_EQ(waveguideSetup(100000, 40).standard.name, rows.last().name);
}

TEST_F(WaveguideSamples, CaptionAndStandardRowsInBothLanguages)
{
    const WaveguideSetup wr90 = waveguideSetup(defaultStandard(), 40);
    EXPECT_EQ(waveguideCaption("Waveguide section", wr90),
              "Waveguide section. Waveguide WR-90 / R100, a = 22.86 mm, H10.");
    const QList<InfoRow> rows = standardInfoRows(wr90);
    // The rows are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 4);
    const InfoRow expected[] = {{"Standard", "WR-90 / R100 (EIA / IEC)"},
                                {"Cross-section a x b", "22.86 x 10.16 mm"},
                                {"Operating band", "8.2 - 12.4 GHz"},
                                {"Cutoff H10 / H20", "6.557 / 13.11 GHz"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].label, expected[i].label);
        EXPECT_EQ(rows[i].value, expected[i].value);
    }
    const int gost = 22;  // the first GOST row: its band is calculated
    EXPECT_TRUE(standardInfoRows(waveguideSetup(gost, 40))[2].value.endsWith(" GHz (calculated)"));

    // Switches the texts for the rest of the test. The setup is then built anew instead of reusing
    // the English one.
    samplestest::LanguageGuard russian(false);
    const WaveguideSetup ru = waveguideSetup(defaultStandard(), 40);
    EXPECT_EQ(waveguideCaption("Отрезок волновода", ru),
              "Отрезок волновода. Волновод WR-90 / R100, a = 22.86 мм, H10.");
    EXPECT_EQ(standardInfoRows(ru)[1].value, "22.86 x 10.16 мм");
    EXPECT_EQ(standardInfoRows(ru)[2].value, "8.2 - 12.4 ГГц");
    EXPECT_TRUE(standardInfoRows(waveguideSetup(gost, 40))[2].value.endsWith(" ГГц (расчётная)"));
}

TEST_F(WaveguideSamples, SweepCountIsClampedToWhatOneSMatrixFileHolds)
{
    const Param n = sweepCountParam(21);
    EXPECT_EQ(n.key, "n");
    EXPECT_EQ(n.kind, 1);
    EXPECT_EQ(n.value, 21);
    EXPECT_EQ(n.min, 2);
    EXPECT_EQ(n.max, 99);
    // The limits hold in the build as well, not just in the parameter's description: 150 becomes
    // 99 and 1 becomes 2.
    EXPECT_EQ(Built("wg_section", {{"n", 150}}).project.frequencies.size(), 99);
    EXPECT_EQ(Built("wg_section", {{"n", 1}}).project.frequencies.size(), 2);
}

// Every entry: the standards line, the how-to paragraph, "std" first and
// the sweep count last where the sample has one.
TEST_F(WaveguideSamples, EntriesShareTheStandardParameterSourceAndHowToParagraph)
{
    for (const Sample *s : inCategory("waveguide")) {
        SCOPED_TRACE(s->id.toStdString());
        EXPECT_TRUE(s->source.endsWith("EIA RS-261, IEC 60153-2, GOST 20900-75"));
        EXPECT_TRUE(s->description.endsWith("\n\nHow to compute: save the task and run the umx_qzh kernel. Delete the "
                                            "old .s file before a repeated run: the kernel appends to it rather than "
                                            "overwriting it. Frequency responses open in UMXSMAT, signals in UMXSIG."));
        ASSERT_FALSE(s->params.isEmpty());
        EXPECT_EQ(s->params.first().key, "std");
        EXPECT_EQ(s->params.first().value, defaultStandard());
        // Compares two truths, so it fails both when a sample lacks the sweep count at the end and
        // when wg_step has one there.
        EXPECT_EQ(s->params.last().key == "n", s->id != "wg_step");
    }
    // The filter names a source of its own first and joins the shared standards line with a
    // semicolon.
    EXPECT_TRUE(find("wg_filter")->source.contains("; EIA RS-261"));
}

// --- Straight two-ports -----------------------------------------------------

TEST_F(WaveguideSamples, SectionDefaultsSpanThreeGuideWavelengthsOverTheBand)
{
    const Build b = Built("wg_section");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "wg");
    // Three guide wavelengths at 10.3 GHz are 3 x 37.74 = 113.2 mm, which on the grid gives 198
    // steps of 0.5715 mm.
    EXPECT_NEAR(p.xMax, 113.157, kMm);
    EXPECT_EQ(Cells(p.xMax, p.delta), 198);
    EXPECT_NEAR(p.yMax, 26.289, kMm);
    // 40 cells of channel plus three cells of wall on either side.
    EXPECT_EQ(Cells(p.yMax, p.delta), 46);
    EXPECT_EQ(p.frequencies.size(), 21);
    EXPECT_EQ(p.frequencies.first(), 8.2);
    EXPECT_EQ(p.frequencies.last(), 12.4);
    EXPECT_EQ(p.runTime, 15);
    // The S-matrix window covers the last quarter of the run: 0.75 x 15 = 11.25.
    EXPECT_EQ(p.sMatrixFrom, 11.25);
    EXPECT_EQ(p.sMatrixTo, 15);
    EXPECT_EQ(p.shapes.size(), 2);  // the walls, no filling
    // With eps = 1 the filling would be empty space, so neither a shape nor a row is made for it.
    EXPECT_FALSE(HasRow(b, "Filled with eps = 1"));
    EXPECT_EQ(RowValue(b, "lambda_g at 8.2 / 10.3 / 12.4 GHz"), "60.89 mm / 37.74 mm / 28.49 mm");
    EXPECT_EQ(RowValue(b, "Section length"), "113.2 mm (3 lambda_g at 10.3 GHz)");
    EXPECT_EQ(p.description, "Waveguide section. Waveguide WR-90 / R100, a = 22.86 mm, H10.");
    ASSERT_EQ(b.notes.size(), 1);
    EXPECT_TRUE(b.notes[0].endsWith("Grid step a/40 = 0.5715 mm."));
}

TEST_F(WaveguideSamples, FilledSectionMovesTheBandAndFillsThePorts)
{
    const Build b = Built("wg_section", {{"eps", 2}});
    const tpl::Project &p = b.project;
    // The cutoff falls by the root of eps: 6.557 / 1.414 = 4.637 GHz. The band ends match 1.25 and
    // 1.9 times that, 5.8 and 8.81 GHz, and are not the air band scaled down.
    EXPECT_EQ(RowValue(b, "Filled with eps = 2"), "cutoff 4.637 GHz, band 5.8 - 8.81 GHz");
    EXPECT_EQ(p.frequencies.first(), 5.8);
    EXPECT_EQ(p.frequencies.last(), 8.81);
    const tpl::Shape *filling = ShapeNamed(b, "filling");
    ASSERT_NE(filling, nullptr);
    EXPECT_EQ(filling->material, 3);
    EXPECT_EQ(filling->eps, 2);
    // The dielectric runs from end to end, so both ports lie in it.
    EXPECT_EQ(filling->x1, 0);
    EXPECT_EQ(filling->x2, p.xMax);
    EXPECT_NEAR(filling->y1, 1.7145, kMm);
    EXPECT_NEAR(filling->y2, 24.5745, kMm);
    ASSERT_EQ(p.ports.size(), 2);
    for (const tpl::Port &port : p.ports) {
        // The ports carry the filling's eps as an explicit value instead of taking it from the
        // medium. In the window sample, whose plate stays clear of the ports, it is the other way
        // round.
        EXPECT_EQ(port.eps, 2);
        EXPECT_FALSE(port.epsFromMedium);
    }
    // The length is three guide wavelengths of the filled guide at mid-band.
    EXPECT_EQ(p.xMax, snap(3 * guideWavelength(22.86, (5.8 + 8.81) / 2, 2), 0.5715));
}

TEST_F(WaveguideSamples, IrisDefaultsAndTheAsymmetricAndThinVariants)
{
    const Build b = Built("wg_iris");
    const tpl::Project &p = b.project;
    EXPECT_NEAR(p.xMax, 150.876, kMm);
    const tpl::Shape *lower = ShapeNamed(b, "iris, lower jaw");
    const tpl::Shape *upper = ShapeNamed(b, "iris, upper jaw");
    ASSERT_TRUE(lower && upper);
    // The iris sits at half of the 150.876 mm length, 132 steps from either port.
    EXPECT_NEAR((lower->x1 + lower->x2) / 2, 75.438, kMm);
    EXPECT_NEAR(lower->x2 - lower->x1, 1.143, kMm);
    // The window takes half of a, so each jaw gets (22.86 - 11.43) / 2 = 5.715 mm, ten steps.
    EXPECT_NEAR(lower->y2 - lower->y1, 5.715, kMm);
    EXPECT_NEAR(upper->y2 - upper->y1, 5.715, kMm);
    EXPECT_NEAR(upper->y2, 24.5745, kMm);
    EXPECT_EQ(RowValue(b, "Window d (on the grid)"), "11.43 mm (d/a = 0.5)");
    // At d/a = 0.5 the cotangent in the thin-iris formula is 1, which leaves B/Y0 = -37.74 / 22.86
    // = -1.65. Then |S11| = 1.65 / sqrt(4 + 1.65^2) = 0.64, or -3.9 dB.
    EXPECT_EQ(RowValue(b, "Thin iris, 10.3 GHz"), "B/Y0 = -1.65, |S11| = -3.9 dB");
    EXPECT_EQ(b.notes.size(), 1);
    EXPECT_TRUE(b.notes[0].startsWith("Theory: approximation of an infinitely thin iris"));

    const Build asym = Built("wg_iris", {{"sym", 0}, {"d", 0.5}});
    const tpl::Shape *jaw = ShapeNamed(asym, "iris, lower jaw");
    ASSERT_NE(jaw, nullptr);
    // A single jaw has to close what two shared before, so it is twice as high for the same
    // window.
    EXPECT_NEAR(jaw->y2 - jaw->y1, 11.43, kMm);
    EXPECT_EQ(ShapeNamed(asym, "iris, upper jaw"), nullptr);
    EXPECT_EQ(RowValue(asym, "Window d (on the grid)"), "11.43 mm (d/a = 0.5)");
    // The formula assumes a symmetric window, so the row goes and a second note says why.
    EXPECT_FALSE(HasRow(asym, "Thin iris, 10.3 GHz"));
    ASSERT_EQ(asym.notes.size(), 2);
    EXPECT_EQ(asym.notes[1], "There is no simple formula for an asymmetric iris; see the kernel result.");
    EXPECT_TRUE(asym.project.description.startsWith("Asymmetric inductive iris. "));

    // The three values end at the same thickness of two steps, 1.143 mm, which is the least an
    // iris gets on this grid.
    for (double t : {0.01, 0.05, 0.02}) {
        const Build thinIris = Built("wg_iris", {{"t", t}});
        const tpl::Shape *thin = ShapeNamed(thinIris, "iris, lower jaw");
        ASSERT_NE(thin, nullptr);
        EXPECT_NEAR(thin->x2 - thin->x1, 2 * 0.5715, kMm) << t;
    }
}

TEST_F(WaveguideSamples, PostOnTheFinerGridAndOffTheAxis)
{
    const Build b = Built("wg_post");
    const tpl::Project &p = b.project;
    // This sample uses 60 cells across: 22.86 / 60 = 0.381 mm, so the post's diameter of 2.286 mm
    // spans six steps.
    EXPECT_DOUBLE_EQ(p.delta, 0.381);
    EXPECT_NEAR(p.xMax, 150.876, kMm);
    const tpl::Shape *post = ShapeNamed(b, "post");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->kind, 1);
    EXPECT_EQ(post->material, 0);
    EXPECT_NEAR(2 * post->outerRadius, 2.286, kMm);
    EXPECT_NEAR(post->centre.x(), 75.438, kMm);
    // The axis of the channel: three wall steps, 1.143 mm, plus half of a, 11.43 mm.
    EXPECT_NEAR(post->centre.y(), 12.573, kMm);
    EXPECT_TRUE(HasRow(b, "Thin post, 8.2 GHz"));
    EXPECT_TRUE(HasRow(b, "Thin post, 10.3 GHz"));
    EXPECT_TRUE(HasRow(b, "Thin post, 12.4 GHz"));
    // The expected text is worked out from the same formula. A reactance x across the line
    // reflects 1 / |1 + 2jx|, which is the root in the next check.
    const double x = postReactance(22.86, 2.286, 10.3);
    EXPECT_EQ(RowValue(b, "Thin post, 10.3 GHz"),
              QStringLiteral("X/Z0 = %1, |S11| = %2").arg(numberText(x, 3), dbText(1 / std::sqrt(1 + 4 * x * x))));

    const Build off = Built("wg_post", {{"off", 0.1}});
    // The offset is a fraction of a: 0.1 x 22.86 = 2.286 mm, towards larger y.
    EXPECT_NEAR(ShapeNamed(off, "post")->centre.y(), 12.573 + 2.286, kMm);
    EXPECT_EQ(RowValue(off, "Offset from the axis"), "2.286 mm");
    // The thin-post formula used here is for a post on the axis, so an offset drops its rows.
    EXPECT_FALSE(HasRow(off, "Thin post, 10.3 GHz"));
}

TEST_F(WaveguideSamples, WindowIsHalfAGuideWavelengthOfDielectricInTheMiddle)
{
    const Build b = Built("wg_window");
    const tpl::Project &p = b.project;
    // Two arms of 75.438 mm with the 11.43 mm plate between them.
    EXPECT_NEAR(p.xMax, 162.306, kMm);
    const tpl::Shape *plate = ShapeNamed(b, "plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->material, 3);
    EXPECT_EQ(plate->eps, 2.1);
    EXPECT_NEAR(plate->x1, 75.438, kMm);
    EXPECT_NEAR(plate->x2, 86.868, kMm);
    // Half a guide wavelength in the dielectric is 11.18 mm, or 19.56 steps. The plate becomes 20
    // whole steps, which explains the factor 1.02 in the row below.
    EXPECT_EQ(Cells(plate->x2 - plate->x1, p.delta), 20);
    EXPECT_EQ(RowValue(b, "Plate"), "eps = 2.1, thickness 11.43 mm (1.02 lambda_g/2 in the dielectric at 10.3 GHz)");
    // The reference uses the thickness on the grid, 11.43 mm, not the ideal half wavelength, so
    // the row describes the plate that is really computed.
    const double gamma = std::abs(slabReflection(22.86, 2.1, 0, 11.43, 10.3));
    EXPECT_EQ(RowValue(b, "Exact, 10.3 GHz"),
              QStringLiteral("|S11| = %1 (%2)").arg(dbText(gamma), numberText(gamma, 3)));
    for (const tpl::Port &port : p.ports) {
        EXPECT_EQ(port.eps, 1);
        EXPECT_TRUE(port.epsFromMedium);
    }
}

// --- The filter -------------------------------------------------------------

TEST_F(WaveguideSamples, FilterDefaultsFourIrisesThreeResonatorsAndTheSweepAroundThePassband)
{
    const Build b = Built("wg_filter");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "filter");
    EXPECT_DOUBLE_EQ(p.delta, 0.47625);
    // Two walls, then a top and a bottom piece for each iris. Order 3 needs four irises, one more
    // than it has resonators.
    EXPECT_EQ(p.shapes.size(), 2 + 2 * 4);
    EXPECT_NE(ShapeNamed(b, "iris 4, top"), nullptr);
    EXPECT_EQ(ShapeNamed(b, "iris 5, top"), nullptr);
    EXPECT_TRUE(HasRow(b, "Resonator 3"));
    EXPECT_FALSE(HasRow(b, "Resonator 4"));
    // A bandwidth of 5 % is split evenly around the centre: 10 x (1 -/+ 0.025).
    EXPECT_EQ(RowValue(b, "Passband"), "9.75 - 10.25 GHz, ripple 0.1 dB");
    EXPECT_EQ(RowValue(b, "Prototype g1...g3"), "1.032, 1.147, 1.032");
    EXPECT_EQ(p.frequencies.size(), 31);
    // The sweep reaches two bandwidths to either side: 10 -/+ 2 x 0.5 GHz.
    EXPECT_EQ(p.frequencies.first(), 9);
    EXPECT_EQ(p.frequencies.last(), 11);
    EXPECT_EQ(p.runTime, 25);
    EXPECT_EQ(Cells(p.xMax, p.delta), 359);
    // 48 cells of channel plus two walls of three cells.
    EXPECT_EQ(Cells(p.yMax, p.delta), 54);
    ASSERT_EQ(b.notes.size(), 1);  // no frequency note
    EXPECT_TRUE(b.notes[0].contains("irises 0.9525 mm thick"));
    EXPECT_EQ(p.description, "Chebyshev filter of order 3 on inductive irises: f0 = 10 GHz, bandwidth 5 %. "
                             "Waveguide WR-90 / R100.");

    // Each iris is centred on its design position, two steps thick, and
    // leaves the window of its row open in the middle of the channel.
    const tpl::Shape *bottom = ShapeNamed(b, "iris 2, bottom");
    const tpl::Shape *top = ShapeNamed(b, "iris 2, top");
    ASSERT_TRUE(bottom && top);
    EXPECT_NEAR(bottom->x2 - bottom->x1, 2 * 0.47625, kMm);
    // The window is not a whole number of steps: 6.437 / 0.47625 is about 13.5. The wider
    // tolerance is there because the expected value is given to three decimals.
    EXPECT_NEAR(top->y1 - bottom->y2, 6.437, 5e-4);
    // Measured from the channel floor, the lower piece takes half of what the window leaves:
    // (22.86 - 6.437) / 2 = 8.21 mm.
    EXPECT_NEAR(bottom->y2 - (3 * 0.47625), (22.86 - (top->y1 - bottom->y2)) / 2, kMm);
    EXPECT_TRUE(RowValue(b, "Window 2").startsWith("6.437 mm (X/Z0 = "));
}

// The requested centre moves into the band the cross-section allows; the
// note names the requested value and the one the design uses.
TEST_F(WaveguideSamples, FilterCentreOutsideTheBandIsMovedAndTheNoteShowsTheValueUsed)
{
    struct Case
    {
        double f0;
        const char *used;
        const char *note;
    };
    // One full bandwidth must fit on either side of the centre: 8.2 / 0.95 = 8.63 and 12.4 / 1.05
    // = 11.81 GHz.
    const Case cases[] = {
        {8.5, "8.63", "Frequency 8.5 GHz is outside the band of the cross-section; 8.63 GHz is used."},
        {12, "11.81", "Frequency 12 GHz is outside the band of the cross-section; 11.81 GHz is used."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f0);
        const Build b = Built("wg_filter", {{"f0", c.f0}});
        // The frequency note comes before the usual one, so it is read at index 0.
        ASSERT_EQ(b.notes.size(), 2);
        EXPECT_EQ(b.notes[0], c.note);
        EXPECT_TRUE(b.project.description.contains(QStringLiteral("f0 = %1 GHz").arg(c.used)));
        // Taking the printed value shows that the design itself uses the rounded centre: 1.025 x
        // 8.63 gives 8.846, while an unrounded 8.6316 would give 8.847.
        const double f0 = QString::fromLatin1(c.used).toDouble();
        EXPECT_EQ(RowValue(b, "Passband"), QStringLiteral("%1 - %2 GHz, ripple 0.1 dB")
                                               .arg(numberText(0.975 * f0, 4), numberText(1.025 * f0, 4)));
    }
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(Built("wg_filter", {{"f0", 8.5}}).notes[0], "Частота 8.5 ГГц вне полосы сечения — взята 8.63 ГГц.");
}

TEST_F(WaveguideSamples, FilterOrderSetsIrisAndResonatorCountsAndTheSweepStaysInTheBand)
{
    const Build first = Built("wg_filter", {{"order", 1}});
    // The lowest order still needs two irises to enclose its one resonator.
    EXPECT_EQ(first.project.shapes.size(), 2 + 2 * 2);
    EXPECT_TRUE(HasRow(first, "Resonator 1"));
    EXPECT_FALSE(HasRow(first, "Resonator 2"));
    EXPECT_TRUE(HasRow(first, "Window 2"));
    const Build seventh = Built("wg_filter", {{"order", 7}});
    EXPECT_EQ(seventh.project.shapes.size(), 2 + 2 * 8);
    EXPECT_TRUE(HasRow(seventh, "Resonator 7"));
    EXPECT_TRUE(HasRow(seventh, "Window 8"));

    // Near the top of the band the sweep is cut at 12.4 GHz on one side only.
    const Build edge = Built("wg_filter", {{"f0", 11.5}, {"fbw", 5}});
    // fbw is given in percent. The lower end is 11.5 - 1.15 = 10.35 GHz; the upper would be 12.65
    // GHz and is cut.
    EXPECT_EQ(edge.project.frequencies.first(), 11.5 - 2 * 0.05 * 11.5);
    EXPECT_EQ(edge.project.frequencies.last(), 12.4);
    // One bandwidth above the centre is 12.075 GHz, still inside the band, so the centre stays and
    // no frequency note appears.
    EXPECT_EQ(edge.notes.size(), 1);
}

// --- Junctions and the termination ------------------------------------------

TEST_F(WaveguideSamples, StepNarrowsByWholeStepsAndSweepsWhereBothHalvesAreSingleMode)
{
    const Build b = Built("wg_step");
    const tpl::Project &p = b.project;
    ASSERT_EQ(p.ports.size(), 2);
    // The width of the second guide is read from its port: 34 steps, or 0.85 of a. Taking the same
    // number of steps off both sides keeps the two guides on one axis.
    const double a2 = p.ports[1].apertureTo - p.ports[1].apertureFrom;
    EXPECT_NEAR(a2, 19.431, kMm);
    EXPECT_NEAR((22.86 - a2) / 2, 1.7145, kMm);  // three steps each side
    EXPECT_NEAR(p.ports[0].apertureTo - p.ports[0].apertureFrom, 22.86, kMm);
    EXPECT_EQ(p.frequencies.size(), 21);
    // The narrower guide sets the lower end: 1.1 x 7.714 = 8.49 GHz, above the 8.2 GHz at which
    // the standard band starts.
    EXPECT_EQ(p.frequencies.first(), 8.49);
    EXPECT_EQ(p.frequencies.last(), 12.4);
    EXPECT_NEAR(p.xMax, 147.447, kMm);
    EXPECT_NEAR((p.ports[1].apertureFrom + p.ports[1].apertureTo) / 2, 13.1445, kMm);
    EXPECT_EQ(p.excitedPorts, (QList<int>{p.ports[0].id, p.ports[1].id}));
    // Two excited ports times 21 frequencies.
    EXPECT_EQ(p.stepCount(), 42);
    const tpl::Shape *bottom = ShapeNamed(b, "bottom wall");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->kind, 3);
    ASSERT_EQ(bottom->vertices.size(), 4);
    // The wall changes height at half the length: 147.447 / 2 = 73.7235 mm.
    EXPECT_NEAR(bottom->vertices[1].x(), 73.7235, kMm);
    EXPECT_EQ(RowValue(b, "Cutoffs H10"), "6.557 / 7.714 GHz");
    EXPECT_EQ(RowValue(b, "Calculation band"), "8.49 - 12.4 GHz (both halves single-mode)");

    // Wider second half: its cutoff is below the band, which starts at f1;
    // the run time follows the narrower guide's cutoff.
    const Build wide = Built("wg_step", {{"ratio", 1.2}});
    const tpl::Project &w = wide.project;
    EXPECT_NEAR(w.ports[1].apertureTo - w.ports[1].apertureFrom, 27.432, kMm);
    // The domain grows with the wider half: 48 + 6 cells of 0.5715 mm.
    EXPECT_NEAR(w.yMax, 30.861, kMm);
    EXPECT_EQ(w.frequencies.first(), 8.2);
    EXPECT_EQ(w.frequencies.last(), 12.4);
    // The estimate is rounded up to a multiple of 5. The cutoff passed in is that of the 22.86 mm
    // guide, since the second half is now the wider one.
    EXPECT_EQ(w.runTime, 5 * std::ceil(estimateRunTime(w.xMax, 8.2, 299.792458 / (2 * 22.86), 0) / 5));
}

TEST_F(WaveguideSamples, BendMitresTheOuterCornerOfASquareDomain)
{
    const Build b = Built("wg_bend");
    const tpl::Project &p = b.project;
    // One arm, the channel and one wall: 75.438 + 22.86 + 1.7145. Both directions use the same
    // sum, so the domain is square.
    EXPECT_NEAR(p.xMax, 100.0125, kMm);
    EXPECT_NEAR(p.yMax, 100.0125, kMm);
    const tpl::Shape *outer = ShapeNamed(b, "outer wall");
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->vertices.size(), 4);
    // Equal distances in x and y make the mitre a 45 degree cut; 0.6 x 22.86 = 13.716 mm, 24 whole
    // steps.
    EXPECT_NEAR(outer->vertices[2].x() - outer->vertices[1].x(), 13.716, kMm);
    EXPECT_NEAR(outer->vertices[2].y() - outer->vertices[1].y(), 13.716, kMm);
    EXPECT_EQ(Cells(13.716, p.delta), 24);
    ASSERT_EQ(p.ports.size(), 2);
    EXPECT_EQ(p.ports[1].side, 2);
    // The second port's aperture begins where the arm ends and is exactly a wide.
    EXPECT_NEAR(p.ports[1].apertureFrom, 75.438, kMm);
    EXPECT_NEAR(p.ports[1].apertureTo, 98.298, kMm);
    EXPECT_EQ(RowValue(b, "Corner mitre"), "13.72 mm along each wall (0.6 a)");
    EXPECT_EQ(RowValue(b, "Arms"), "75.44 mm each (2 lambda_g)");

    const Build square = Built("wg_bend", {{"cut", 0}});
    // Without a mitre the two corner points fall together, so the wall has one vertex less.
    ASSERT_EQ(ShapeNamed(square, "outer wall")->vertices.size(), 3);
    EXPECT_EQ(RowValue(square, "Corner mitre"), "none, square corner");
}

TEST_F(WaveguideSamples, TeeExcitesItsThreePortsInOneTask)
{
    const Build b = Built("wg_tee");
    const tpl::Project &p = b.project;
    // Two arms with the side channel between them: 2 x 75.438 + 22.86.
    EXPECT_NEAR(p.xMax, 173.736, kMm);
    EXPECT_NEAR(p.yMax, 100.0125, kMm);
    ASSERT_EQ(p.ports.size(), 3);
    EXPECT_EQ(p.ports[2].side, 2);
    EXPECT_NEAR(p.ports[2].apertureFrom, 75.438, kMm);
    EXPECT_NEAR(p.ports[2].apertureTo, 98.298, kMm);
    // Exciting the three ports in turn gives the full S-matrix from one task; it multiplies the
    // steps to 3 x 11 = 33.
    EXPECT_EQ(p.excitedPorts, (QList<int>{p.ports[0].id, p.ports[1].id, p.ports[2].id}));
    EXPECT_EQ(p.frequencies.size(), 11);
    EXPECT_EQ(RowValue(b, "Calculation steps"), "33 = 3 excitations x 11 frequencies");
    EXPECT_EQ(RowValue(Built("wg_tee", {{"n", 5}}), "Calculation steps"), "15 = 3 excitations x 5 frequencies");
    samplestest::LanguageGuard russian(false);
    // Russian nouns change form with the number, so this checks the endings after 3 and after 11.
    EXPECT_EQ(RowValue(Built("wg_tee"), "Шагов расчёта"), "33 = 3 возбуждения x 11 частот");
}

TEST_F(WaveguideSamples, LoadComputesShortFlatAbsorberAndWedgeAsThreeVariants)
{
    const Build b = Built("wg_load");
    const tpl::Project &p = b.project;
    EXPECT_NEAR(p.xMax, 190.3095, kMm);
    const tpl::Shape *shortPlane = ShapeNamed(b, "short");
    const tpl::Shape *absorber = ShapeNamed(b, "end absorber");
    const tpl::Shape *wedge = ShapeNamed(b, "absorber wedge");
    ASSERT_TRUE(shortPlane && absorber && wedge);
    EXPECT_EQ(shortPlane->material, 0);
    EXPECT_EQ(absorber->material, 2);
    EXPECT_EQ(wedge->material, 2);
    EXPECT_EQ(wedge->kind, 2);
    // The face of the short: a 75.438 mm arm plus the 113.157 mm wedge. Three more steps behind it
    // complete the 190.3095 mm domain.
    EXPECT_NEAR(shortPlane->vertices[0].x(), 188.595, kMm);
    // Vertex 2 is the tip, facing the port, and vertex 0 lies at the base, in the plane of the
    // short.
    EXPECT_NEAR(wedge->vertices[2].x(), 75.438, kMm);
    EXPECT_NEAR(wedge->vertices[0].x() - wedge->vertices[2].x(), 113.157, kMm);
    ASSERT_EQ(p.variants.size(), 3);
    EXPECT_EQ(p.variants[0].suffix, "short");
    // A variant lists what it switches off, so the shapes not named stay in. The wedge variant
    // names just the flat absorber, which means that the short remains behind the wedge.
    EXPECT_EQ(p.variants[0].disabledShapes, (QList<int>{absorber->id, wedge->id}));
    EXPECT_EQ(p.variants[1].suffix, "flat");
    EXPECT_EQ(p.variants[1].disabledShapes, (QList<int>{shortPlane->id, wedge->id}));
    EXPECT_EQ(p.variants[2].suffix, "wedge");
    EXPECT_EQ(p.variants[2].disabledShapes, (QList<int>{absorber->id}));
    EXPECT_EQ(p.variants[1].name, "flat absorber");
    EXPECT_EQ(p.ports.size(), 1);
    // One port and three variants, so 11 steps for each variant.
    EXPECT_EQ(p.stepCount(), 33);
    // The ratio lambda/lambda_g is sqrt(1 - (fc/f)^2). At 10.3 GHz it is 0.771, so |S11| = 0.229 /
    // 1.771 = 0.129, or -17.8 dB; the match improves as the frequency moves away from cutoff.
    const char *const flat[][2] = {{"Flat absorber, 8.2 GHz", "-12.1 dB"},
                                   {"Flat absorber, 10.3 GHz", "-17.8 dB"},
                                   {"Flat absorber, 12.4 GHz", "-21.7 dB"}};
    for (const auto &row : flat) {
        EXPECT_EQ(RowValue(b, row[0]), QStringLiteral("|S11| = (1 - lambda/lambda_g)/(1 + lambda/lambda_g) = %1")
                                           .arg(row[1]));
    }
    EXPECT_EQ(RowValue(b, "Wedge"), "length 113.2 mm (3 lambda_g)");
    EXPECT_EQ(RowValue(b, "Short circuit"), "|S11| = 1 (0 dB)");
}

// The two languages differ only in texts: the same task geometry and
// sweep, as many rows and notes, and no placeholder left unfilled.
TEST(WaveguideSampleTexts, BothLanguagesBuildTheSameTaskWithEveryPlaceholderFilled)
{
    // The same three values go to every sample, and each opens a branch the defaults skip: f0 =
    // 8.5 the filter's moved centre, eps = 2 the filled section, sym = 0 the asymmetric iris. No
    // language is fixed beforehand, which is why this is a plain TEST without the fixture.
    for (const char *id : {"wg_section", "wg_iris", "wg_post", "wg_step", "wg_bend", "wg_tee", "wg_filter",
                           "wg_window", "wg_load"}) {
        SCOPED_TRACE(id);
        // the notes and rows of the other branches
        samplestest::ExpectSameTaskInBothLanguages(id, {{"f0", 8.5}, {"eps", 2}, {"sym", 0}});
    }
}
