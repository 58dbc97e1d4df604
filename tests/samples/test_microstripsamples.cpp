// The microstrip samples built from their defaults and from chosen values:
// the planar model's sizing, the grids and sweeps worked out for FR-4 and
// the datasheet numbers of the transmission-line formulas.
#include "microstripkit.h"
#include "microstripsamples.h"
#include "registry.h"
#include "rfformulas.h"
#include "samplestesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;

namespace {

// Tolerance in mm for lengths that the test and the builder add up in a different order, so their
// last bits may differ. Where both sides evaluate the same expression, the tests below compare
// with EXPECT_EQ instead.
constexpr double kMm = 1e-9;  // lengths are sums of grid steps

using samplestest::Built;
using samplestest::Cells;
using samplestest::RowValue;
using samplestest::ShapeNamed;

// Measures how far length / step lies from the nearest whole number, in cells. A step rounded to
// 1e-6 is off by at most 5e-7, so for 11 cells of 0.56284 mm the error is about 1e-5 cells, well
// under the 1e-3 limit.
bool WholeCells(double length, double step)
{
    return std::fabs(length / step - std::round(length / step)) < 1e-3;  // steps are rounded to 1e-6
}

// An empty value set selects row 0 with its table thickness, so the formulas below can use eps =
// 4.4 and h = 1.5 mm as plain numbers.
SubstrateSelection Fr4()
{
    return selectedSubstrate({});
}

class MicrostripSamples : public ::testing::Test
{
protected:
    // Being a fixture member, this guard is built before each test body and outlives it. A Russian
    // guard declared inside a test is therefore destroyed first, and the checks above it in that
    // test still run in English.
    samplestest::LanguageGuard english{true};
};

} // namespace

// --- The planar model and its shared parameters ----------------------------

TEST_F(MicrostripSamples, SubstrateIndexIsTruncatedAndClampedAndThicknessOverridesTheTable)
{
    const QList<Substrate> &rows = substrates();
    struct Case
    {
        double sub, h;
        // Row -1 stands for the last row of the table, so the case stays valid when substrates are
        // appended.
        int row;
        double thickness;
    };
    // The index is cut towards zero (2.9 gives row 2) and then limited to the table (-1 gives row
    // 0, 99 the last row). An h of 0 or below keeps the table thickness, as in the case with h =
    // -2, which yields 0.787; a positive h replaces it.
    const Case cases[] = {{0, 0, 0, 1.5},    {2.9, 0, 2, 0.762},        {-1, 0, 0, 1.5},
                          {99, 0, -1, 1},    {1, 0.254, 1, 0.254},      {3, -2, 3, 0.787}};
    for (const Case &c : cases) {
        const SubstrateSelection s = selectedSubstrate({{"sub", c.sub}, {"h", c.h}});
        const Substrate &expected = c.row < 0 ? rows.last() : rows.at(c.row);
        EXPECT_EQ(s.row.name, expected.name) << c.sub;
        // The row keeps its table thickness even when h overrides it; the thickness to calculate
        // with is s.h, checked next.
        EXPECT_EQ(s.row.h, expected.h) << c.sub;
        EXPECT_EQ(s.h, c.thickness) << c.sub;
    }
    EXPECT_EQ(selectedSubstrate({}).row.name, "FR-4");
    // The override 0.254 differs from what the row text would show if it read the table, so this
    // pins the text to the effective thickness.
    const QList<InfoRow> row = substrateInfoRow(selectedSubstrate({{"sub", 1}, {"h", 0.254}}));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].label, "Substrate");
    EXPECT_EQ(row[0].value, "Rogers RO4003C: eps = 3.38, h = 0.254 mm");
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(substrateInfoRow(Fr4())[0].value, "FR-4: eps = 4.4, h = 1.5 мм");
}

TEST_F(MicrostripSamples, LineSizingScalesWithTheThicknessButKeepsTheRatioAndFilling)
{
    const MicrostripLine thick = designLine(Fr4(), 50);
    // Halving h from 1.5 to 0.75 leaves w/h unchanged for the same impedance and permittivity.
    // Widths must therefore halve, while eps_eff, which depends on w/h, stays the same.
    const MicrostripLine thin = designLine(selectedSubstrate({{"h", 0.75}}), 50);
    EXPECT_EQ(thick.z0, 50);
    EXPECT_NEAR(thick.w / 1.5, microstripWidth(50, 4.4), 1e-12);
    // Round trip: the synthesised w/h goes back through the analysis formula and must return the
    // requested 50 Ohm.
    EXPECT_NEAR(microstripZ0(thick.w / 1.5, 4.4), 50, 1e-6);
    EXPECT_NEAR(thin.w, thick.w / 2, 1e-12);
    EXPECT_DOUBLE_EQ(thin.epsEff, thick.epsEff);
    EXPECT_NEAR(thin.wEff, thick.wEff / 2, 1e-12);
    // The parallel-plate line of height h, filled with eps_eff, has the strip's impedance.
    EXPECT_NEAR(376.730313668 * 1.5 / (thick.wEff * std::sqrt(thick.epsEff)), 50, 1e-9);
    // The guide wavelength is the free-space one divided by sqrt(eps_eff): at 3 GHz about 99.93 /
    // 1.825, which gives the 54.74 mm printed in the row below.
    EXPECT_NEAR(thick.wavelengthAt(3), wavelength(3) / std::sqrt(thick.epsEff), 1e-12);

    const InfoRow row = lineInfoRow("Line", thick, 3);
    EXPECT_EQ(row.label, "Line");
    EXPECT_EQ(row.value, "w = 2.89 mm, eps_eff = 3.33, W_eff = 6.19 mm, lambda_g = 54.74 mm at 3 GHz");
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(lineInfoRow("Линия", thick, 3).value,
              "w = 2.89 мм, eps_eff = 3.33, W_eff = 6.19 мм, λв = 54.74 мм на 3 ГГц");
}

TEST_F(MicrostripSamples, SharedParametersInBothLanguages)
{
    struct Expected
    {
        Param param;
        const char *key, *label, *unit;
        double value, min, max, step;
        int decimals;
    };
    // The initialisers run while the English guard is in force, so these parameters carry English
    // texts. The fields after the unit are value, min, max, step and decimals.
    const Expected english[] = {
        {f0Param(3), "f0", "Frequency f0", "GHz", 3, 0.3, 30, 0.1, 2},
        {junctionCorrectionParam(17), "corr", "Junction correction", "%", 17, -40, 40, 1, 0},
        {impedanceParam("Line impedance", 50), "z0", "Line impedance", "Ohm", 50, 20, 120, 5, 1},
        {substrateParams().at(1), "h", "Thickness h (0 = from table)", "mm", 0, 0, 5, 0.1, 3},
    };
    for (const Expected &e : english) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.param.key, e.key);
        EXPECT_EQ(e.param.label, e.label);
        EXPECT_EQ(e.param.unit, e.unit);
        EXPECT_EQ(e.param.kind, 0);
        EXPECT_EQ(e.param.value, e.value);
        EXPECT_EQ(e.param.min, e.min);
        EXPECT_EQ(e.param.max, e.max);
        EXPECT_EQ(e.param.step, e.step);
        EXPECT_EQ(e.param.decimals, e.decimals);
    }
    EXPECT_TRUE(junctionCorrectionParam(0).hint.startsWith("Scale of segment lengths."));
    const Param sub = substrateParams().at(0);
    EXPECT_EQ(sub.key, "sub");
    // The substrate parameter has kind 2 and takes its choices from the table, while the four
    // numeric parameters above have kind 0. Its value is the row index, so 0 means FR-4.
    EXPECT_EQ(sub.kind, 2);
    EXPECT_EQ(sub.choices, substrateChoices());
    EXPECT_EQ(sub.value, 0);

    // The parameter functions are called again below, because the language in force at the call
    // decides their texts.
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(f0Param(3).unit, "ГГц");
    EXPECT_EQ(f0Param(3).label, "Частота f0");
    EXPECT_EQ(junctionCorrectionParam(3).unit, "%");
    EXPECT_EQ(junctionCorrectionParam(3).label, "Поправка на соединения");
    EXPECT_EQ(substrateParams().at(1).label, "Толщина h (0 — по таблице)");
}

TEST_F(MicrostripSamples, WallsRunThroughTheirMidpoint)
{
    // A straight wall has three vertices, the middle one halfway: (0, 3) and (10, 7) give (5, 5).
    // Tests further down rely on this when they compare walls with segmentPoints or expect three
    // vertices.
    const QList<QPointF> points = segmentPoints({0, 3}, {10, 7});
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0], QPointF(0, 3));
    EXPECT_EQ(points[1], QPointF(5, 5));
    EXPECT_EQ(points[2], QPointF(10, 7));
}

// Every entry: category, H kernel, the common source line, the planar-model
// note, "sub" and "h" first; every port a plane wave carrying its strip's
// eps_eff instead of the medium's.
TEST_F(MicrostripSamples, EntriesShareSourceNoteSubstrateAndStripPorts)
{
    const QList<const Sample *> family = inCategory("microstrip");
    // A lower bound is enough here, since the loop checks what the family has in common; the exact
    // count and order are pinned in FamilyListsItsFourteenSamplesInTheLibraryOrder.
    ASSERT_GE(family.size(), 5);
    for (const Sample *s : family) {
        SCOPED_TRACE(s->id.toStdString());
        EXPECT_EQ(s->kernel, 0);
        EXPECT_TRUE(s->source.endsWith("Hammerstad-Jensen; Wessel-Kohlhoff planar model"));
        // Compares two truth values: the source equals the common line exactly for the samples
        // outside these three ids. The three put a source of their own in front, which the
        // endsWith check above still accepts.
        EXPECT_EQ(s->source == "Hammerstad-Jensen; Wessel-Kohlhoff planar model",
                  s->id != "ms_lpf" && s->id != "ms_taper" && s->id != "ms_patch");
        EXPECT_TRUE(s->description.contains("\n\nPlanar model: the strip is replaced by a parallel-plate waveguide "
                                            "of width W_eff with magnetic walls and eps_eff filling"));
        EXPECT_TRUE(s->description.endsWith("so lower levels cannot be resolved."));
        // Fatal on failure, because the next two lines index the parameters without a bounds
        // check.
        ASSERT_GE(s->params.size(), 2);
        EXPECT_EQ(s->params[0].key, "sub");
        EXPECT_EQ(s->params[1].key, "h");
        const Build b = build(*s, {});
        EXPECT_EQ(b.project.kernel, 0);
        EXPECT_FALSE(b.project.patternOn);
        ASSERT_FALSE(b.project.ports.isEmpty());
        for (const tpl::Port &port : b.project.ports) {
            EXPECT_EQ(port.waveType, 1);
            // With epsFromMedium off, the port's own eps counts. It has to be the strip's eps_eff,
            // which exceeds 1 on a dielectric substrate.
            EXPECT_FALSE(port.epsFromMedium);
            EXPECT_GT(port.eps, 1);
        }
        EXPECT_TRUE(b.project.ports.first().active);
    }
    EXPECT_TRUE(find("ms_lpf")->source.endsWith("ch. 8; Hammerstad-Jensen; Wessel-Kohlhoff planar model"));
    samplestest::LanguageGuard russian(false);
    EXPECT_TRUE(find("ms_line")->description.contains(
        "\n\nПланарная модель: полоска заменена плоским волноводом ширины W_eff"));
    EXPECT_EQ(find("ms_stub")->source, "Хаммерстад-Йенсен; планарная модель Весселя-Кольхоффа");
}

// --- Line, stub, transformer ------------------------------------------------

TEST_F(MicrostripSamples, LineDefaultsTwoGuideWavelengthsOnAWholeCellStrip)
{
    const Build b = Built("ms_line");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "msline");
    // The step is fitted so that the strip width is a whole number of cells: W_eff = 6.19 mm in 11
    // cells gives about 0.5628 mm.
    EXPECT_DOUBLE_EQ(p.delta, 0.56284);
    EXPECT_EQ(Cells(p.xMax, p.delta), 195);
    // 17 cells are the 11 of the channel plus a margin of three below and three above it.
    EXPECT_EQ(Cells(p.yMax, p.delta), 17);
    const MicrostripLine line = designLine(Fr4(), 50);
    EXPECT_TRUE(WholeCells(line.wEff, p.delta));
    // The length is rounded to the grid: 2 * 54.74 mm is about 194.5 cells and becomes 195. Both
    // sides use the same expression, so exact equality holds.
    EXPECT_EQ(p.xMax, snap(2 * line.wavelengthAt(3), p.delta));
    EXPECT_NEAR(p.yMax, line.wEff + 6 * p.delta, kMm);
    ASSERT_EQ(p.frequencies.size(), 21);
    // The sweep of 21 points runs from 0.6 to 1.6 times f0 = 3 GHz.
    EXPECT_EQ(p.frequencies.first(), 1.8);
    EXPECT_EQ(p.frequencies.last(), 4.8);
    EXPECT_EQ(p.runTime, 15);
    EXPECT_TRUE(p.sMatrixOn);
    // Order matters to the indexes below: the bottom edge comes first, and shape 2 is the one
    // carrying the line's eps_eff.
    ASSERT_EQ(p.shapes.size(), 3);
    EXPECT_EQ(p.shapes[0].name, "strip edge, bottom");
    EXPECT_EQ(p.shapes[0].material, 1);
    EXPECT_EQ(p.shapes[0].vertices, segmentPoints({0, 3 * p.delta}, {p.xMax, 3 * p.delta}));
    EXPECT_EQ(p.shapes[2].eps, line.epsEff);
    ASSERT_EQ(p.ports.size(), 2);
    // The port opening has to coincide with the channel between the walls: it starts at the bottom
    // edge, three cells up, and spans W_eff.
    EXPECT_NEAR(p.ports[1].apertureFrom, 3 * p.delta, kMm);
    EXPECT_NEAR(p.ports[1].apertureTo, 3 * p.delta + line.wEff, kMm);
    EXPECT_EQ(p.ports[1].eps, line.epsEff);
    EXPECT_FALSE(p.ports[1].active);
    EXPECT_EQ(p.description, "Microstrip line 50 Ohm on FR-4 (planar model).");
    EXPECT_EQ(RowValue(b, "Synthesis check"), "Z0(w) = 50 Ohm");
    // The row shows the gridded length, not the ideal one: 195 * 0.56284 = 109.75 mm, where two
    // exact guide wavelengths would be about 109.5 mm.
    EXPECT_EQ(RowValue(b, "Length"), "109.8 mm (2 lambda_g)");
    EXPECT_TRUE(b.notes.isEmpty());
}

// One build per substrate row: the grid and the rows follow designLine.
TEST_F(MicrostripSamples, EverySubstrateResizesTheLineAsThePlanarModelGivesIt)
{
    const QList<Substrate> &rows = substrates();
    // Collects the distinct grid steps, so that the final check can tell whether the substrates
    // really lead to different grids.
    QSet<double> steps;
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        const Build b = Built("ms_line", {{"sub", i}});
        const SubstrateSelection sub = selectedSubstrate({{"sub", i}});
        const MicrostripLine line = designLine(sub, 50);
        const double lambdaG = line.wavelengthAt(3);
        // niceStep proposes a step from the wavelength and the width, and evenStep then adjusts it
        // to fit W_eff. The order matters: the whole-cell check below holds for the adjusted step.
        const double d = evenStep(line.wEff, niceStep(lambdaG, line.wEff, 20, 10));
        EXPECT_EQ(b.project.delta, d);
        steps.insert(d);
        EXPECT_TRUE(WholeCells(line.wEff, d));
        EXPECT_EQ(b.project.xMax, snap(2 * lambdaG, d));
        EXPECT_EQ(b.project.ports[0].eps, line.epsEff);
        // Stops before the two row accesses below if the builder produced fewer rows.
        ASSERT_GE(b.rows.size(), 2);
        EXPECT_EQ(b.rows[0].value, substrateInfoRow(sub)[0].value);
        // The label passed in is empty because just the value text is compared.
        EXPECT_EQ(b.rows[1].value, lineInfoRow(QString(), line, 3).value);
        EXPECT_TRUE(b.project.description.endsWith(" on " + rows[i].name + " (planar model)."));
    }
    // If the table's rows were to collapse onto a few grids, the loop would exercise little; at
    // least four different steps keep it meaningful.
    EXPECT_GE(steps.size(), 4);
}

TEST_F(MicrostripSamples, StubStandsInTheMiddleAndItsCorrectionLengthensItFromTheAxis)
{
    const Build b = Built("ms_stub");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "msstub");
    EXPECT_EQ(Cells(p.xMax, p.delta), 206);
    // The 40 cells add up as 3 of margin, 11 of line, 23 of stub and 3 of margin, with the default
    // correction of 17 %.
    EXPECT_EQ(Cells(p.yMax, p.delta), 40);
    EXPECT_EQ(p.runTime, 20);
    ASSERT_EQ(p.frequencies.size(), 41);
    EXPECT_EQ(p.frequencies.first(), 1.5);
    EXPECT_EQ(p.frequencies.last(), 4.5);
    const MicrostripLine line = designLine(Fr4(), 50);
    const double lambdaG = line.wavelengthAt(3), d = p.delta;
    // Covers no correction, the default and a shortening one, so the sign of the correction is
    // tested as well as its size.
    for (double corr : {0.0, 17.0, -30.0}) {
        SCOPED_TRACE(corr);
        const Build c = Built("ms_stub", {{"corr", corr}});
        const tpl::Shape *stub = ShapeNamed(c, "stub");
        // ShapeNamed gives null for a name that is not there, so this must be fatal before the
        // pointer is used. The same pattern recurs throughout.
        ASSERT_NE(stub, nullptr);
        EXPECT_NEAR(stub->x1 + stub->x2, c.project.xMax, kMm);  // in the middle
        EXPECT_NEAR(stub->x2 - stub->x1, line.wEff, kMm);
        // The electrical length counts from the line's axis, which lies three cells plus half the
        // strip width above the domain's bottom.
        const double fromAxis = stub->y2 - (3 * d + line.wEff / 2);
        // Just the part outside the line is rounded to the grid, and the half width is added back
        // unrounded. By default 54.74 / 4 * 1.17 - 3.10 is about 12.9 mm, or 22.95 cells, so the
        // stub gets 23.
        EXPECT_NEAR(fromAxis, snap(lambdaG / 4 * (1 + corr / 100) - line.wEff / 2, d) + line.wEff / 2, kMm);
        // Because only one rounding takes place, the corrected quarter wavelength is met to within
        // half a cell.
        EXPECT_NEAR(fromAxis, lambdaG / 4 * (1 + corr / 100), d / 2 + kMm);
        EXPECT_NEAR(c.project.yMax, stub->y2 + 3 * d, kMm);
        const tpl::Shape *edge = ShapeNamed(c, "strip and stub edge");
        ASSERT_NE(edge, nullptr);
        // The six points are the two ends of the line's edge, the two corners at the stub's foot
        // and the two at its top; indexes 2 and 3 are the top corners.
        ASSERT_EQ(edge->vertices.size(), 6);
        EXPECT_EQ(edge->vertices[2], QPointF(stub->x1, stub->y2));
        EXPECT_EQ(edge->vertices[3], QPointF(stub->x2, stub->y2));
    }
    // The text gives the drawn length from the line's edge: 23 * 0.56284 = 12.95 mm.
    EXPECT_EQ(RowValue(b, "Stub"), "12.95 mm from the line edge (lambda_g/4 from the axis, correction 17 %)");
    EXPECT_EQ(RowValue(b, "Expected"), "|S21| dip at 3 GHz: an open lambda/4 gives a short circuit");
    EXPECT_EQ(b.notes.size(), 2);
}

TEST_F(MicrostripSamples, TransformerDefaultsAndItsExactTransmissionLineRows)
{
    const Build b = Built("ms_qwt");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "msqwt");
    EXPECT_DOUBLE_EQ(p.delta, 0.3);
    EXPECT_EQ(Cells(p.xMax, p.delta), 420);
    EXPECT_EQ(Cells(p.yMax, p.delta), 26);
    EXPECT_EQ(p.runTime, 15);
    ASSERT_EQ(p.frequencies.size(), 25);
    EXPECT_EQ(p.frequencies.first(), 1.2);
    EXPECT_EQ(p.frequencies.last(), 4.8);
    // For 50 to 100 Ohm the quarter-wave section is 45 degrees long at 1.5 GHz, so |S11| = 1 /
    // sqrt(1 + 8 * 2) = 0.2425, or -12.3 dB; 4.5 GHz mirrors it. At 3 GHz the match is exact, and
    // the zero reflection is shown as -240.0 dB, which is 20 * lg(1e-12). Without the section, 50
    // / 150 gives -9.5 dB.
    const InfoRow rows[] = {{"Transformer length", "14.1 mm (correction 0 %)"},
                            {"Transmission-line theory, 1.5 GHz", "|S11| = -12.3 dB"},
                            {"Transmission-line theory, 3 GHz", "|S11| = -240.0 dB"},
                            {"Transmission-line theory, 4.5 GHz", "|S11| = -12.3 dB"},
                            {"Band for |S11| < -20 dB", "36.7 % of f0"},
                            {"Without transformer", "|S11| = -9.5 dB"}};
    // The six theory rows follow four rows that describe the substrate and the lines, hence the
    // offset of 4 in the loop.
    ASSERT_EQ(b.rows.size(), 10);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.rows[4 + i].label, rows[i].label);
        EXPECT_EQ(b.rows[4 + i].value, rows[i].value);
    }
    // The section's impedance is the geometric mean of its neighbours, sqrt(50 * 100) = 70.7 Ohm.
    EXPECT_EQ(b.rows[2].label, "Transformer 70.7 Ohm");
    const tpl::Shape *t = ShapeNamed(b, "transformer");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->eps, designLine(Fr4(), std::sqrt(5000.0)).epsEff);
    EXPECT_EQ(p.ports[0].eps, designLine(Fr4(), 50).epsEff);
    EXPECT_EQ(p.ports[1].eps, designLine(Fr4(), 100).epsEff);

    // With equal impedances nothing reflects at any frequency. The band then takes its largest
    // value, 200 % of f0, and the reflection rows show the -240.0 dB floor instead of minus
    // infinity.
    const Build equal = Built("ms_qwt", {{"z1", 60}, {"z2", 60}});
    EXPECT_EQ(RowValue(equal, "Band for |S11| < -20 dB"), "200 % of f0");
    EXPECT_EQ(RowValue(equal, "Without transformer"), "|S11| = -240.0 dB");
    EXPECT_EQ(RowValue(equal, "Transmission-line theory, 1.5 GHz"), "|S11| = -240.0 dB");

    // The narrower line sets the grid, whichever side it is on.
    const Build down = Built("ms_qwt", {{"z1", 120}, {"z2", 30}});
    const MicrostripLine narrow = designLine(Fr4(), 120);
    // Unlike the uniform line, the step here is what niceStep gives, without evenStep.
    EXPECT_EQ(down.project.delta, niceStep(narrow.wavelengthAt(3), narrow.wEff, 20, 10));
    // Swapping the two impedances must leave the grid alone, so the builder cannot simply take the
    // strip at one fixed end.
    EXPECT_EQ(Built("ms_qwt", {{"z1", 30}, {"z2", 120}}).project.delta, down.project.delta);
}

// --- Filter and coupler -------------------------------------------------------

TEST_F(MicrostripSamples, LowPassDefaultsAlternateCapacitancesAndInductancesBetweenFeeds)
{
    const Build b = Built("ms_lpf");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "mslpf");
    EXPECT_DOUBLE_EQ(p.delta, 0.4);
    EXPECT_EQ(Cells(p.xMax, p.delta), 281);
    EXPECT_EQ(Cells(p.yMax, p.delta), 42);
    EXPECT_EQ(p.runTime, 20);
    ASSERT_EQ(p.frequencies.size(), 37);
    // From 0.2 to 2 times the cutoff of 2 GHz.
    EXPECT_EQ(p.frequencies.first(), 0.4);
    EXPECT_EQ(p.frequencies.last(), 4);
    const char *names[] = {"feed 1",        "capacitance 1", "inductance 2", "capacitance 3",
                           "inductance 4",  "capacitance 5", "feed 2"};
    // Two feeds and five elements fill the first seven places in order along x; the two edge
    // outlines come last.
    ASSERT_EQ(p.shapes.size(), 9);
    // Runs along the chain of segments: each must start where the previous one ended and the last
    // must end at the domain's edge, so no gap or overlap can break the line.
    double x = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.shapes[i].name, names[i]);
        EXPECT_NEAR(p.shapes[i].x1, x, kMm);
        x = p.shapes[i].x2;
    }
    EXPECT_NEAR(x, p.xMax, kMm);
    // Two points per segment: the outline steps at each change of width.
    EXPECT_EQ(p.shapes[7].name, "strip edge, bottom");
    EXPECT_EQ(p.shapes[7].vertices.size(), 14);
    EXPECT_EQ(p.description, "Stepped-impedance LPF: Butterworth, n = 5, fc = 2 GHz, FR-4.");
    // g1 = 2 * sin(18 deg) = 0.618. A low-impedance section needs g * 20 / 50 = 0.247 rad at the
    // cutoff, about 3.05 mm; the -22 % correction leaves 2.38 mm, which the 0.4 mm grid turns into
    // 6 cells.
    EXPECT_EQ(RowValue(b, "Element 1 (20 Ohm)"), "g = 0.618, length 2.4 mm, W_eff 14.63 mm");
    // A high-impedance section needs g * 50 / 100 = 0.809 rad, about 11.1 mm; after the correction
    // 8.6 mm remain, which become 22 cells of 0.4 mm.
    EXPECT_EQ(RowValue(b, "Element 2 (100 Ohm)"), "g = 1.618, length 8.8 mm, W_eff 3.24 mm");
    EXPECT_EQ(RowValue(b, "Expected"), "|S21| = -3 dB at 2 GHz");
    EXPECT_EQ(RowValue(b, "Length correction"), "-22 %");
    EXPECT_EQ(p.ports[0].eps, designLine(Fr4(), 50).epsEff);
}

TEST_F(MicrostripSamples, LowPassOrderPrototypeAndOneCellMinimum)
{
    // Builds the default Butterworth filter, against which the Chebyshev variant is compared.
    auto b5 = [] { return Built("ms_lpf"); };
    const Build one = Built("ms_lpf", {{"order", 1}});
    // Two feeds, one element and two edges; an odd number of elements starts and ends with a
    // capacitance.
    ASSERT_EQ(one.project.shapes.size(), 5);
    EXPECT_EQ(one.project.shapes[1].name, "capacitance 1");
    EXPECT_EQ(one.project.shapes[1].eps, designLine(Fr4(), 20).epsEff);

    const Build nine = Built("ms_lpf", {{"order", 9}});
    ASSERT_EQ(nine.project.shapes.size(), 13);
    // Feed 1 takes index 0, so an element's index equals its number.
    EXPECT_EQ(nine.project.shapes[9].name, "capacitance 9");

    const Build cheb = Built("ms_lpf", {{"type", 1}});
    EXPECT_EQ(cheb.project.description, "Stepped-impedance LPF: Chebyshev 0.1 dB, n = 5, fc = 2 GHz, FR-4.");
    EXPECT_EQ(RowValue(cheb, "Prototype"), "Chebyshev, ripple 0.1 dB, n = 5");
    EXPECT_EQ(RowValue(cheb, "Expected"), "|S21| >= -0.1 dB up to 2 GHz, then a fast roll-off");
    // Element 1 is at index 1 of the prototype table. The comma closes the comparison, so a longer
    // number that merely starts with the same digits does not pass.
    EXPECT_TRUE(RowValue(cheb, "Element 1 (20 Ohm)").startsWith("g = " + numberText(chebyshevG(5, 0.1)[1], 4) + ","));
    EXPECT_NE(RowValue(cheb, "Element 1 (20 Ohm)"), RowValue(b5(), "Element 1 (20 Ohm)"));

    // A small g on the widest line with the most negative correction: an
    // element shorter than half a cell still keeps one cell.
    const Build shortest = Built("ms_lpf", {{"corr", -40}, {"zl", 10}, {"order", 9}, {"fc", 20}});
    const tpl::Shape &c1 = shortest.project.shapes[1];
    EXPECT_NEAR(c1.x2 - c1.x1, shortest.project.delta, kMm);
    ASSERT_EQ(Built("ms_lpf", {{"fc", 0.3}}).project.frequencies.size(), 37);
    // The sweep follows the cutoff: 0.2 * 0.3 = 0.06 GHz, still with 37 points, so low cutoffs
    // neither lose points nor have their start rounded away.
    EXPECT_EQ(Built("ms_lpf", {{"fc", 0.3}}).project.frequencies.first(), 0.06);
}

TEST_F(MicrostripSamples, BranchLineRingOfQuarterWaveArmsWithFourFeeds)
{
    const Build b = Built("ms_branchline");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "branch");
    EXPECT_DOUBLE_EQ(p.delta, 0.6);
    EXPECT_EQ(Cells(p.xMax, p.delta), 128);
    EXPECT_EQ(Cells(p.yMax, p.delta), 47);
    EXPECT_EQ(p.runTime, 20);
    ASSERT_EQ(p.frequencies.size(), 21);
    EXPECT_EQ(p.frequencies.first(), 1.8);
    EXPECT_EQ(p.frequencies.last(), 4.2);
    struct PortCase
    {
        const char *name;
        int side;
        bool active;
        // True for ports at the height of feed 1, false for those at the height of feed 4.
        bool lower;
    };
    // Numbering runs round the ring: input lower left, through port lower right, coupled port
    // upper right, isolated port upper left. Side 0 is the left edge and side 1 the right.
    const PortCase ports[] = {{"port 1", 0, true, true},
                              {"port 2 (through)", 1, false, true},
                              {"port 3 (coupled)", 1, false, false},
                              {"port 4 (isolated)", 0, false, false}};
    ASSERT_EQ(p.ports.size(), 4);
    const tpl::Shape *feed1 = ShapeNamed(b, "feed 1");
    const tpl::Shape *feed4 = ShapeNamed(b, "feed 4");
    ASSERT_TRUE(feed1 && feed4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.ports[i].name, ports[i].name);
        EXPECT_EQ(p.ports[i].side, ports[i].side);
        EXPECT_EQ(p.ports[i].active, ports[i].active);
        // The right-hand ports are checked against the left-hand feeds too, which shows that both
        // sides of the coupler lie at the same heights.
        const tpl::Shape *feed = ports[i].lower ? feed1 : feed4;
        EXPECT_EQ(p.ports[i].apertureFrom, feed->y1);
        EXPECT_EQ(p.ports[i].apertureTo, feed->y2);
    }
    const tpl::Shape *window = ShapeNamed(b, "window in the middle");
    ASSERT_NE(window, nullptr);
    // The window has the material of the walls, so it cuts the middle out of the ring.
    EXPECT_EQ(window->material, 1);
    EXPECT_EQ(window->kind, 0);
    ASSERT_EQ(b.notes.size(), 2);
    EXPECT_EQ(RowValue(b, "Length correction"), "18 %");

    // Without correction both arms are a quarter guide wavelength of their line.
    const Build plain = Built("ms_branchline", {{"corr", 0}});
    const double d = plain.project.delta;
    // Each arm uses its own line's wavelength: the 35.4 Ohm arms lie along x and the 50 Ohm arms
    // along y, so the ring is not exactly square.
    const double l35 = snap(designLine(Fr4(), 50 / std::sqrt(2.0)).wavelengthAt(3) / 4, d);
    const double l50 = snap(designLine(Fr4(), 50).wavelengthAt(3) / 4, d);
    EXPECT_EQ(RowValue(plain, "Ring between axes"), mmText(l35) + " x " + mmText(l50));
    const tpl::Shape *left = ShapeNamed(plain, "arm 50 Ohm, left");
    const tpl::Shape *right = ShapeNamed(plain, "arm 50 Ohm, right");
    ASSERT_TRUE(left && right);
    // Ring sizes are measured between arm axes, so the centres of the left and right arms are
    // compared, not their edges.
    EXPECT_NEAR((right->x1 + right->x2) / 2 - (left->x1 + left->x2) / 2, l35, kMm);
    // Ports 1 and 4 open onto feeds of equal width, so the distance between their lower edges
    // equals the distance between the axes.
    EXPECT_NEAR(plain.project.ports[3].apertureFrom - plain.project.ports[0].apertureFrom, l50, kMm);
}

TEST(MicrostripSampleTexts, BothLanguagesBuildTheSameTaskWithEveryPlaceholderFilled)
{
    // These values leave the defaults on purpose: type 1 selects the Chebyshev texts, and another
    // substrate and correction put different numbers into the placeholders.
    const Values values = {{"type", 1}, {"sub", 3}, {"corr", 5}};
    for (const char *id : {"ms_line", "ms_stub", "ms_lpf", "ms_branchline", "ms_qwt"}) {
        SCOPED_TRACE(id);
        samplestest::ExpectSameTaskInBothLanguages(id, values);
    }
}

// --- Discontinuities and terminations -----------------------------------------

TEST_F(MicrostripSamples, FamilyListsItsFourteenSamplesInTheLibraryOrder)
{
    const char *const order[] = {"ms_line", "ms_stub",    "ms_lpf",   "ms_branchline", "ms_qwt",
                                 "ms_bend", "ms_tee",     "ms_load",  "ms_openend",    "ms_tdr",
                                 "ms_delay", "ms_taper",  "ms_patch", "ms_bsf"};
    // Ids and order must not depend on the language. The pointers into the library are also
    // subtracted: a difference of 13 between the last and first of 14 samples means that they are
    // neighbours with nothing in between.
    for (bool english : {false, true}) {
        samplestest::LanguageGuard language(english);
        const QList<const Sample *> family = inCategory("microstrip");
        ASSERT_EQ(family.size(), 14);
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(family[i]->id, order[i]);
        // The family is one block of the list.
        EXPECT_EQ(family.last() - family.first(), 13);
    }
}

TEST_F(MicrostripSamples, BendMitreCutsTheOuterCornerAndTheOutputIsOnTop)
{
    const Build b = Built("ms_bend");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "msbend");
    EXPECT_EQ(Cells(p.xMax, p.delta), 111);
    EXPECT_EQ(Cells(p.yMax, p.delta), 111);
    EXPECT_EQ(p.runTime, 15);
    const tpl::Shape *outer = ShapeNamed(b, "outer wall with mitre");
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->vertices.size(), 4);
    // The cut is rounded to whole cells, so its real size can differ from 57 % of the width by up
    // to half a cell. The row below gives the requested percentage together with the rounded
    // length.
    const double w = designLine(Fr4(), 50).wEff, d = p.delta, c = snap(0.57 * w, d);
    EXPECT_NEAR(outer->vertices[2].y() - outer->vertices[1].y(), c, kMm);  // 45 degrees
    EXPECT_NEAR(outer->vertices[2].x() - outer->vertices[1].x(), c, kMm);
    EXPECT_EQ(RowValue(b, "Mitre"), "57 % of the channel width, i.e. " + mmText(c));
    ASSERT_EQ(p.ports.size(), 2);
    // Side 2 is the top edge, where the vertical arm ends; its opening is therefore given in x
    // instead of y.
    EXPECT_EQ(p.ports[1].side, 2);
    const tpl::Shape *arm = ShapeNamed(b, "arm along Y");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(p.ports[1].apertureFrom, arm->x1);
    EXPECT_EQ(p.ports[1].apertureTo, arm->x2);
    EXPECT_EQ(arm->y2, p.yMax);

    const Build square = Built("ms_bend", {{"miter", 0}});
    // Without a mitre the two points of the cut merge into one corner, leaving three vertices.
    EXPECT_EQ(ShapeNamed(square, "outer wall with mitre")->vertices.size(), 3);
    EXPECT_EQ(RowValue(square, "Mitre"), "none, square corner");
    // A mitre that snaps to nothing is a square corner too.
    const Build tiny = Built("ms_bend", {{"miter", 1}});
    EXPECT_EQ(ShapeNamed(tiny, "outer wall with mitre")->vertices.size(), 3);
}

TEST_F(MicrostripSamples, TeeSplitsIntoArmsOfDoubleImpedanceCappedAt120)
{
    const Build b = Built("ms_tee");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "mstee");
    // The 100 Ohm arms are the narrowest strips and set the grid: W_eff of 3.24 mm in 11 cells
    // gives about 0.2946 mm.
    EXPECT_DOUBLE_EQ(p.delta, 0.29459);
    EXPECT_EQ(Cells(p.xMax, p.delta), 381);
    EXPECT_EQ(Cells(p.yMax, p.delta), 219);
    EXPECT_EQ(p.runTime, 25);
    ASSERT_EQ(p.ports.size(), 3);
    const int sides[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.ports[i].side, sides[i]);
        EXPECT_EQ(p.ports[i].active, i == 0);
    }
    EXPECT_EQ(p.ports[1].eps, designLine(Fr4(), 100).epsEff);
    // Arms of twice the input impedance in parallel equal the input, so the junction is matched at
    // DC.
    EXPECT_EQ(RowValue(b, "DC matching"), "two arms of 100 Ohm in parallel = 50 Ohm (input 50 Ohm)");

    // Twice 80 Ohm would be 160, above the limit of 120. The arms stay at 120, giving 60 Ohm in
    // parallel, and the row reports the remaining mismatch.
    const Build capped = Built("ms_tee", {{"z0", 80}});
    EXPECT_EQ(RowValue(capped, "DC matching"), "two arms of 120 Ohm in parallel = 60 Ohm (input 80 Ohm)");
    EXPECT_EQ(capped.project.ports[2].eps, designLine(Fr4(), 120).epsEff);
    EXPECT_TRUE(capped.project.description.startsWith("T-junction power divider: 80 Ohm -> two arms of 120 Ohm"));
}

TEST_F(MicrostripSamples, LoadStacksAbsorberContoursOneStepApartFromTheEdge)
{
    const Build b = Built("ms_load");
    EXPECT_EQ(b.project.name, "msload");
    EXPECT_EQ(Cells(b.project.xMax, b.project.delta), 195);
    EXPECT_EQ(Cells(b.project.yMax, b.project.delta), 17);
    EXPECT_EQ(b.project.runTime, 20);
    EXPECT_EQ(b.project.ports.size(), 1);
    EXPECT_EQ(b.project.shapes.size(), 4);
    EXPECT_EQ(b.notes.size(), 3);

    const Build five = Built("ms_load", {{"cells", 5}});
    const tpl::Project &p = five.project;
    const double d = p.delta, length = p.xMax;
    for (int i = 1; i <= 5; ++i) {
        const tpl::Shape *layer = ShapeNamed(five, QStringLiteral("absorber, layer %1").arg(i));
        ASSERT_NE(layer, nullptr) << i;
        EXPECT_EQ(layer->material, 2);
        ASSERT_EQ(layer->vertices.size(), 3);
        // Layer 1 lies on the domain's edge and each further one a cell inward, so five layers
        // take up four steps; the absorber row below therefore starts at length - 4 * d.
        EXPECT_NEAR(layer->vertices[0].x(), length - (i - 1) * d, kMm);
        // Equal x at the first and last vertex means that the layer is a vertical line across the
        // channel.
        EXPECT_EQ(layer->vertices[0].x(), layer->vertices[2].x());
    }
    EXPECT_EQ(RowValue(five, "Absorber"), QStringLiteral("5 layers of %1 at the domain edge (x from %2 to %3)")
                                             .arg(mmText(d), mmText(length - 4 * d), mmText(length)));
    EXPECT_TRUE(p.description.startsWith("Load of a 50 Ohm line on an absorber: 5 layers"));
}

TEST_F(MicrostripSamples, OpenEndPhaseIsTheRemainderWithTheSignOfTheDividend)
{
    // The phase is the remainder of -720 * ratio by 360: the wave covers the length twice, so one
    // wavelength counts 720 degrees. Thus 0.6 gives -432 and then -72, and 1.3 gives -936 and then
    // -216. For 0.5 and 1 the remainder is a negative zero, which must still print as "0".
    const struct
    {
        double ratio;
        const char *text;
    } phases[] = {{0.25, "-180"}, {0.6, "-72"}, {1, "0"}, {0.5, "0"}, {0.1, "-72"}, {1.3, "-216"}};
    for (const auto &c : phases)
        EXPECT_EQ(numberText(openEndPhase(c.ratio), 4), c.text) << c.ratio;

    const Build b = Built("ms_openend");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "msopen");
    EXPECT_EQ(Cells(p.xMax, p.delta), 100);
    EXPECT_EQ(Cells(p.yMax, p.delta), 17);
    EXPECT_EQ(p.runTime, 15);
    const tpl::Shape *end = ShapeNamed(b, "open end");
    ASSERT_NE(end, nullptr);
    // The wall that ends the strip stands three cells before the domain's edge, so the line stops
    // inside the domain.
    EXPECT_NEAR(p.xMax - end->vertices[0].x(), 3 * p.delta, kMm);
    const MicrostripLine line = designLine(Fr4(), 50);
    const double u = line.w / 1.5, eps = line.epsEff;
    // Hammerstad's formula with u = w/h: for u = 1.93 and eps_eff = 3.33 it gives about 0.58 mm.
    // The value is reported and not added to the drawn line.
    const double extension = 1.5 * 0.412 * (eps + 0.3) / (eps - 0.258) * (u + 0.262) / (u + 0.813);
    EXPECT_EQ(RowValue(b, "Edge extension (Hammerstad)"),
              mmText(extension) + ": this is what the planar model does NOT take into account");
    for (double len : {0.25, 0.6, 1.0, 2.75}) {
        SCOPED_TRACE(len);
        const Build c = Built("ms_openend", {{"len", len}});
        // The length is read back from the wall, because the phase row has to follow the gridded
        // line and not the requested number of wavelengths.
        const double l = ShapeNamed(c, "open end")->vertices[0].x();
        EXPECT_EQ(RowValue(c, "S11 phase by transmission-line theory"),
                  numberText(std::fmod(-720 * l / line.wavelengthAt(3), 360), 4) + " deg. at f0 (ideal open circuit)");
    }
}

// --- Pulses, meander and taper -----------------------------------------------

TEST_F(MicrostripSamples, ReflectometryDrivesAMonocycleFromAFileWithoutSMatrix)
{
    const Build b = Built("ms_tdr");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "mstdr");
    const tpl::Port &in = p.ports.first();
    // Source 1 feeds the port from a signal file, and the passive port keeps source 0. With such a
    // source the S-matrix is off and one frequency, the centre of the signal, replaces the sweep.
    EXPECT_EQ(in.signalSource, 1);
    EXPECT_EQ(in.signal.kind, 5);
    EXPECT_EQ(in.signal.amp, 1);
    EXPECT_EQ(in.signal.start, 0);
    EXPECT_EQ(in.signal.dur, tpl::Signal().dur);  // the other fields as a new port has them
    EXPECT_EQ(in.signal.f1, tpl::Signal().f1);
    EXPECT_FALSE(p.sMatrixOn);
    EXPECT_FALSE(p.patternOn);
    ASSERT_EQ(p.frequencies.size(), 1);
    EXPECT_EQ(p.frequencies.first(), in.signal.centreFrequency());
    EXPECT_EQ(p.stepCount(), 1);
    EXPECT_FALSE(p.ports[1].active);
    EXPECT_EQ(p.ports[1].signalSource, 0);
    // The narrower line (100 Ohm) sets the grid.
    const MicrostripLine line2 = designLine(Fr4(), 100), line1 = designLine(Fr4(), 50);
    EXPECT_EQ(p.delta, niceStep(line2.wavelengthAt(3), line2.wEff, 20, 10));
    const double l1 = snap(3 * line1.wavelengthAt(3), p.delta);
    // Travel time in ns, with lengths in mm and c = 299.792458 mm/ns. Three guide wavelengths at 3
    // GHz are three periods, so t1 is about 1 ns.
    const double t1 = std::sqrt(line1.epsEff) * l1 / 299.792458;
    // The pulse lasts a quarter of the first line's delay, so that it is over before its echo
    // returns. The second term keeps it at least as long as light needs for two cells; by default
    // 0.25 ns is far larger than that 0.002 ns.
    EXPECT_DOUBLE_EQ(in.signal.width, std::max(t1 / 4, 2 * p.delta / 299.792458));
    // Rounded up to a multiple of 5: with both delays near 1 ns the sum is 4 + 6 + 1 = 11, which
    // gives 15.
    EXPECT_EQ(p.runTime, 5 * std::ceil((4 * snap(3 * line2.wavelengthAt(3), p.delta) * std::sqrt(line2.epsEff)
                                            / 299.792458 + 6 * t1 + 1) / 5));
    // (100 - 50) / (100 + 50) = 1/3, or -9.5 dB.
    EXPECT_EQ(RowValue(b, "Reflection from the step"), "Gamma = 0.3333 (-9.5 dB)");
    // The echo needs the first line's delay twice, there and back, hence about 2 ns after the
    // incident pulse.
    EXPECT_EQ(RowValue(b, "What to look at"),
              "in the file mstdr.t: the incident pulse, then the reflected one after " + numberText(2 * t1, 4) + " ns");
    ASSERT_EQ(b.notes.size(), 3);
    EXPECT_TRUE(b.notes[0].contains("the file mstdr_in1.sig next to the task"));
    // The input signal file is mentioned in a note but is not delivered with the build.
    EXPECT_TRUE(b.companions.isEmpty());

    const Build flat = Built("ms_tdr", {{"z2", 50}});
    EXPECT_EQ(RowValue(flat, "Reflection from the step"), "Gamma = 0 (-240.0 dB)");
}

TEST_F(MicrostripSamples, MeanderPutsPortTwoOnTheSideItsLastRunEnds)
{
    struct Case
    {
        int runs;
        int side2;
    };
    // Runs alternate in direction, starting from the left: an even number ends on the left (side
    // 0), an odd one on the right (side 1).
    for (const Case c : {Case{2, 0}, Case{3, 1}, Case{8, 0}}) {
        SCOPED_TRACE(c.runs);
        const Build b = Built("ms_delay", {{"runs", c.runs}});
        const tpl::Project &p = b.project;
        EXPECT_EQ(p.name, "msdelay");
        ASSERT_EQ(p.ports.size(), 2);
        EXPECT_EQ(p.ports[1].side, c.side2);
        const tpl::Shape *last = ShapeNamed(b, QStringLiteral("run %1").arg(c.runs));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(p.ports[1].apertureFrom, last->y1);
        EXPECT_EQ(p.ports[1].apertureTo, last->y2);
        // Each side of the channel is one wall from the edge of port 1 to the
        // edge of port 2, turning at every bend.
        const tpl::Shape *bottom = ShapeNamed(b, "strip edge from the bottom of port 1");
        const tpl::Shape *top = ShapeNamed(b, "strip edge from the top of port 1");
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(bottom->material, 1);
        EXPECT_EQ(top->material, 1);
        // Two end points and two corners for each of the runs - 1 bends make 2 * runs; three runs
        // give six.
        EXPECT_EQ(bottom->vertices.size(), 2 * c.runs);
        EXPECT_EQ(top->vertices.size(), 2 * c.runs);
        EXPECT_EQ(bottom->vertices.first(), QPointF(0, p.ports[0].apertureFrom));
        EXPECT_EQ(top->vertices.first(), QPointF(0, p.ports[0].apertureTo));
        const double x2 = c.side2 == 1 ? p.xMax : 0;
        const QPointF edge2a(x2, p.ports[1].apertureFrom), edge2b(x2, p.ports[1].apertureTo);
        // Each bend turns the strip round, so the wall that starts at the bottom of port 1 is the
        // upper edge of run 2 and the lower edge again of run 3. With an odd number of runs it
        // ends at port 2's lower edge, with an even one at the upper.
        EXPECT_TRUE(bottom->vertices.last() == (c.runs % 2 == 1 ? edge2a : edge2b));
        EXPECT_TRUE(top->vertices.last() == (c.runs % 2 == 1 ? edge2b : edge2a));
        // Exactly two walls may exist. An additional one, for instance across a bend, would block
        // the channel.
        int walls = 0;
        for (const tpl::Shape &s : p.shapes)
            walls += s.material == 1;
        EXPECT_EQ(walls, 2);
        EXPECT_EQ(ShapeNamed(b, QStringLiteral("bend %1").arg(c.runs - 1)) != nullptr, true);
        EXPECT_EQ(ShapeNamed(b, QStringLiteral("bend %1").arg(c.runs)), nullptr);
        const tpl::Port &in = p.ports.first();
        EXPECT_EQ(in.signalSource, 1);
        EXPECT_EQ(in.signal.kind, 4);
        EXPECT_FALSE(p.sMatrixOn);
        EXPECT_EQ(p.frequencies, QList<double>{in.signal.centreFrequency()});
        // Each bend counts as one line width.
        const MicrostripLine line = designLine(Fr4(), 50);
        // The runs span the whole domain width; for three runs this is 3 * xMax + 2 * W_eff.
        const double unfolded = c.runs * p.xMax + (c.runs - 1) * line.wEff;
        EXPECT_TRUE(RowValue(b, "Unfolded length").startsWith(mmText(unfolded) + " with overall size "));
        // Runs and the gaps between them are both one W_eff wide: three runs and two gaps make
        // five widths, plus three cells of margin on each side.
        EXPECT_NEAR(p.yMax, (2 * c.runs - 1) * line.wEff + 6 * p.delta, kMm);
    }
    // The first bend joins runs 1 and 2 at the right, the second at the left.
    const Build three = Built("ms_delay");
    EXPECT_EQ(ShapeNamed(three, "bend 1")->x2, three.project.xMax);
    EXPECT_EQ(ShapeNamed(three, "bend 2")->x1, 0);
    // The inner corner of bend 1 stands where the bend's filling begins.
    const tpl::Shape *top3 = ShapeNamed(three, "strip edge from the top of port 1");
    ASSERT_NE(top3, nullptr);
    EXPECT_NEAR(top3->vertices[1].x(), ShapeNamed(three, "bend 1")->x1, kMm);
    // After the inner corner the wall climbs to run 2 and follows its lower edge back to the left
    // side of the domain, where the second bend begins.
    EXPECT_EQ(top3->vertices[3], QPointF(0, ShapeNamed(three, "run 2")->y1));
}

TEST_F(MicrostripSamples, TaperStepsFollowTheExponentialAndItsTheoryRows)
{
    const Build b = Built("ms_taper");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "mstaper");
    EXPECT_DOUBLE_EQ(p.delta, 0.3);
    EXPECT_EQ(Cells(p.xMax, p.delta), 364);
    EXPECT_EQ(Cells(p.yMax, p.delta), 26);
    EXPECT_EQ(p.runTime, 15);
    ASSERT_EQ(p.frequencies.size(), 35);
    EXPECT_EQ(p.frequencies.first(), 0.9);
    EXPECT_EQ(p.frequencies.last(), 6);
    ASSERT_EQ(p.shapes.size(), 16);  // two feeds, twelve steps, two edges
    // A step takes the impedance at its middle, not at its start: 50 * 2^(0.5 / 12) is about 51.5
    // Ohm for the first of twelve.
    const double zMid1 = 50 * std::exp(0.5 / 12 * std::log(2.0));
    EXPECT_EQ(p.shapes[1].name, "step 1 (" + numberText(zMid1, 3) + " Ohm)");
    EXPECT_EQ(p.shapes[1].eps, designLine(Fr4(), zMid1).epsEff);
    // Two points for each of the 14 segments, feeds included.
    EXPECT_EQ(p.shapes[14].vertices.size(), 2 * 14);
    const char *labels[] = {"Taper theory, 1.5 GHz", "Taper theory, 3 GHz", "Taper theory, 6 GHz",
                            "Without taper"};
    // Four description rows come first, so the theory rows begin at index 4.
    ASSERT_EQ(b.rows.size(), 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.rows[4 + i].label, labels[i]);
    EXPECT_EQ(b.rows[7].value, "|S11| = -9.5 dB");

    // Equal end impedances make the taper a uniform line, so its theory rows must all fall to the
    // floor value, not just the one without a taper.
    const Build flat = Built("ms_taper", {{"z2", 50}});
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(flat.rows[i].value, "|S11| = -240.0 dB");

    // More steps than cells: steps without length are skipped, names keep their numbers.
    const Build crowded = Built("ms_taper", {{"steps", 40}, {"len", 0.25}, {"z1", 20}, {"z2", 25}});
    // Counts the steps that kept at least one cell. The number depends on the grid, so the test
    // bounds it and then uses it to derive the outline's vertex count.
    int steps = 0;
    for (const tpl::Shape &s : crowded.project.shapes)
        steps += s.name.startsWith("step ");
    EXPECT_LT(steps, 40);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(crowded.project.shapes.last().name, "strip edge, top");
    // Skipped steps must leave no points in the outline: two for each remaining step and two for
    // each feed.
    EXPECT_EQ(crowded.project.shapes.last().vertices.size(), 2 * (steps + 2));
}

// --- Patch and band-stop filter ----------------------------------------------

TEST_F(MicrostripSamples, PatchCavityClosesItsEdgesInsideAnAbsorberFrame)
{
    const Build b = Built("ms_patch");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "mspatch");
    EXPECT_DOUBLE_EQ(p.delta, 0.5);
    EXPECT_EQ(Cells(p.xMax, p.delta), 235);
    EXPECT_EQ(Cells(p.yMax, p.delta), 160);
    EXPECT_EQ(p.runTime, 35);
    ASSERT_EQ(p.frequencies.size(), 25);
    EXPECT_EQ(p.frequencies.first(), 2.1);
    EXPECT_EQ(p.frequencies.last(), 3.9);
    const char *first[] = {"patch",           "patch edge, bottom", "patch edge, top", "patch edge, left bottom",
                           "patch edge, left top", "patch edge, right", "feed line", "line edge, bottom",
                           "line edge, top"};
    // Nine shapes form the patch and its line. The frame adds five layers on each of five
    // stretches, since the feed line splits the left side into two.
    ASSERT_EQ(p.shapes.size(), 9 + 5 * 5);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p.shapes[i].name, first[i]);
    EXPECT_EQ(p.shapes[9].name, "absorber right, layer 1");
    EXPECT_EQ(p.shapes.last().name, "absorber left top, layer 5");
    EXPECT_EQ(p.shapes.last().material, 2);
    // The fifth layer lies four steps inside each edge.
    EXPECT_NEAR(ShapeNamed(b, "absorber right, layer 5")->vertices[0].x(), p.xMax - 4 * p.delta, kMm);
    EXPECT_NEAR(ShapeNamed(b, "absorber bottom, layer 5")->vertices[0].y(), 4 * p.delta, kMm);
    EXPECT_NEAR(ShapeNamed(b, "absorber top, layer 5")->vertices[0].y(), p.yMax - 4 * p.delta, kMm);
    EXPECT_NEAR(ShapeNamed(b, "absorber left top, layer 5")->vertices[0].x(), 4 * p.delta, kMm);
    // The frame leaves the feed line's opening free.
    const tpl::Port &in = p.ports.first();
    // The lower left stretch ends at the bottom of the port's opening and the upper one starts at
    // its top, so the wave enters without crossing the absorber.
    EXPECT_EQ(ShapeNamed(b, "absorber left bottom, layer 1")->vertices.last().y(), in.apertureFrom);
    EXPECT_EQ(ShapeNamed(b, "absorber left top, layer 1")->vertices.first().y(), in.apertureTo);
    EXPECT_EQ(in.eps, designLine(Fr4(), 50).epsEff);
    EXPECT_EQ(RowValue(b, "Patch edges"), "magnetic walls: a closed cavity, a resonator");
    EXPECT_EQ(b.notes.size(), 4);
    EXPECT_TRUE(RowValue(b, "Expected").startsWith("a narrow |S11| dip"));

    // Opening the edges removes the right wall and the two left ones but keeps the bottom and top
    // walls, leaving six shapes. Two frame layers on five stretches add ten, and the feed line
    // moves up to index 3.
    const Build open = Built("ms_patch", {{"edges", 1}, {"frame", 2}});
    EXPECT_EQ(open.project.shapes.size(), 6 + 2 * 5);
    EXPECT_EQ(ShapeNamed(open, "patch edge, right"), nullptr);
    EXPECT_EQ(ShapeNamed(open, "patch edge, left top"), nullptr);
    EXPECT_EQ(open.project.shapes[3].name, "feed line");
    EXPECT_EQ(RowValue(open, "Patch edges"), "open to the air: radiating slots");
    EXPECT_TRUE(RowValue(open, "Expected").startsWith("the |S11| dips are set by the feed line"));
    EXPECT_TRUE(open.notes[0].startsWith("The patch edges are open"));
}

TEST_F(MicrostripSamples, PatchResonanceComesFromTheGriddedSize)
{
    const Build b = Built("ms_patch");
    const tpl::Shape *patch = ShapeNamed(b, "patch");
    ASSERT_NE(patch, nullptr);
    // The width formula c / (2 * fr) * sqrt(2 / (eps + 1)) for 3 GHz and eps = 4.4: 49.97 * 0.609
    // = 30.4 mm. The patch's eps_eff is taken from this exact width, not from the gridded one.
    const double wp = 299.792458 / 6 * std::sqrt(2 / 5.4);
    const double epsP = microstripEpsEff(wp / 1.5, 4.4);
    EXPECT_DOUBLE_EQ(patch->eps, epsP);
    // A half-wave resonance in the drawn length. Rounding to the grid shifts it from the requested
    // 3 GHz, so the row has to use the size read from the shape.
    const double fg = 299.792458 / (2 * (patch->x2 - patch->x1) * std::sqrt(epsP));
    EXPECT_EQ(RowValue(b, "Resonance from the grid dimensions"), numberText(fg, 4) + " GHz");
    EXPECT_EQ(RowValue(b, "Patch width"), mmText(wp) + " (by the formula c/(2*fr)*sqrt(2/(eps+1)))");
    // The description quotes the gridded sizes as well, whereas the patch width row above shows
    // the exact width.
    EXPECT_TRUE(b.project.description.startsWith("Patch antenna " + mmText(patch->x2 - patch->x1) + " x "
                                                 + mmText(patch->y2 - patch->y1) + " at 3 GHz"));
    EXPECT_TRUE(find("ms_patch")->source.endsWith(", patch cavity model; Hammerstad-Jensen; Wessel-Kohlhoff planar "
                                                  "model"));
    EXPECT_TRUE(find("ms_taper")->source.endsWith("ch. 5; Hammerstad-Jensen; Wessel-Kohlhoff planar model"));
}

TEST_F(MicrostripSamples, BandStopSweepsOrPassesOnceWithAToneComb)
{
    const Build sweep = Built("ms_bsf");
    const tpl::Project &p = sweep.project;
    EXPECT_EQ(p.name, "msbsf");
    EXPECT_DOUBLE_EQ(p.delta, 0.377427);
    EXPECT_EQ(Cells(p.xMax, p.delta), 302);
    EXPECT_EQ(Cells(p.yMax, p.delta), 56);
    EXPECT_EQ(p.runTime, 25);
    ASSERT_EQ(p.frequencies.size(), 41);
    EXPECT_EQ(p.frequencies.first(), 1.5);
    EXPECT_EQ(p.frequencies.last(), 4.5);
    EXPECT_TRUE(p.sMatrixOn);
    EXPECT_EQ(p.ports.first().signalSource, 0);
    EXPECT_EQ(RowValue(sweep, "Length correction"), "17 %");
    // Each of the 41 frequencies needs a calculation of its own in this mode; the comb below
    // covers the same band in one.
    EXPECT_EQ(RowValue(sweep, "Calculation method"), "sweep: 41 steps, each with its own FREQ");
    EXPECT_EQ(sweep.notes.size(), 2);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(ShapeNamed(sweep, QStringLiteral("stub %1").arg(i)), nullptr);

    const Build comb = Built("ms_bsf", {{"mode", 1}});
    const tpl::Project &q = comb.project;
    // The mode changes the excitation, not the layout or the run time, so results of both modes
    // refer to the same filter.
    EXPECT_EQ(q.xMax, p.xMax);
    EXPECT_EQ(q.runTime, p.runTime);
    EXPECT_FALSE(q.sMatrixOn);
    const tpl::Port &in = q.ports.first();
    EXPECT_EQ(in.signalSource, 1);
    EXPECT_EQ(in.signal.kind, 0);
    EXPECT_EQ(in.signal.f1, 1.5);
    EXPECT_EQ(in.signal.f2, 4.5);
    // As many tones as the sweep has points, over the same 1.5 to 4.5 GHz, so both modes sample
    // the same band equally densely.
    EXPECT_EQ(in.signal.tones, 41);
    // The tones last for the whole run.
    EXPECT_EQ(in.signal.dur, q.runTime);
    EXPECT_EQ(q.frequencies, QList<double>{in.signal.centreFrequency()});
    // The single frequency of the task is the middle of the comb, (1.5 + 4.5) / 2 = 3 GHz.
    EXPECT_EQ(q.frequencies.first(), 3);
    EXPECT_EQ(q.stepCount(), 1);
    EXPECT_EQ(RowValue(comb, "Calculation method"),
              "ONE pass: a comb of 41 tones 1.5...4.5 GHz in the incident-wave file");
    EXPECT_EQ(comb.notes.size(), 3);

    // One stub stands in the middle of a line twice as long as its axis position.
    const Build one = Built("ms_bsf", {{"stubs", 1}});
    const tpl::Shape *stub = ShapeNamed(one, "stub 1");
    ASSERT_NE(stub, nullptr);
    EXPECT_NEAR(stub->x1 + stub->x2, one.project.xMax, kMm);
    EXPECT_EQ(ShapeNamed(one, "stub 2"), nullptr);
    // With one stub the outline has the same six points as in ms_stub.
    EXPECT_EQ(ShapeNamed(one, "strip and stub edge")->vertices.size(), 6);
}

TEST(MicrostripSampleTexts, EveryBranchBuildsTheSameTaskInBothLanguages)
{
    // The first set takes the square bend, an even number of runs, open patch edges, the tone comb
    // and a second line below 50 Ohm. The second takes the tee's impedance cap, a single stub, a
    // one-layer frame and another substrate, so texts written just for these cases are compared
    // too.
    const Values branches[] = {{{"miter", 0}, {"cells", 3}, {"runs", 4}, {"edges", 1}, {"mode", 1}, {"z2", 30}},
                               {{"z0", 80}, {"stubs", 1}, {"frame", 1}, {"sub", 8}}};
    for (const char *id : {"ms_bend", "ms_tee", "ms_load", "ms_openend", "ms_tdr", "ms_delay", "ms_taper", "ms_patch",
                           "ms_bsf"}) {
        SCOPED_TRACE(id);
        for (const Values &values : branches)
            samplestest::ExpectSameTaskInBothLanguages(id, values);
    }
}
