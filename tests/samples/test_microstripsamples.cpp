// The microstrip samples built from their defaults and from chosen values:
// the planar model's sizing, the grids and sweeps worked out for FR-4 and
// the datasheet numbers of the transmission-line formulas.
#include "microstripkit.h"
#include "registry.h"
#include "rfformulas.h"
#include "samplestesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;

namespace {

constexpr double kMm = 1e-9;  // lengths are sums of grid steps

Build Built(const char *id, const Values &values = {})
{
    const Sample *sample = find(QString::fromLatin1(id));
    EXPECT_NE(sample, nullptr) << id;
    return sample ? build(*sample, values) : Build();
}

QString RowValue(const Build &b, const QString &label)
{
    for (const InfoRow &row : b.rows) {
        if (row.label == label)
            return row.value;
    }
    return QStringLiteral("<no row %1>").arg(label);
}

const tpl::Shape *ShapeNamed(const Build &b, const QString &name)
{
    for (const tpl::Shape &s : b.project.shapes) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

long Cells(double length, double step)
{
    return std::lround(length / step);
}

bool WholeCells(double length, double step)
{
    return std::fabs(length / step - std::round(length / step)) < 1e-3;  // steps are rounded to 1e-6
}

SubstrateSelection Fr4()
{
    return selectedSubstrate({});
}

class MicrostripSamples : public ::testing::Test
{
protected:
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
        int row;
        double thickness;
    };
    const Case cases[] = {{0, 0, 0, 1.5},    {2.9, 0, 2, 0.762},        {-1, 0, 0, 1.5},
                          {99, 0, -1, 1},    {1, 0.254, 1, 0.254},      {3, -2, 3, 0.787}};
    for (const Case &c : cases) {
        const SubstrateSelection s = selectedSubstrate({{"sub", c.sub}, {"h", c.h}});
        const Substrate &expected = c.row < 0 ? rows.last() : rows.at(c.row);
        EXPECT_EQ(s.row.name, expected.name) << c.sub;
        EXPECT_EQ(s.row.h, expected.h) << c.sub;
        EXPECT_EQ(s.h, c.thickness) << c.sub;
    }
    EXPECT_EQ(selectedSubstrate({}).row.name, "FR-4");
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
    const MicrostripLine thin = designLine(selectedSubstrate({{"h", 0.75}}), 50);
    EXPECT_EQ(thick.z0, 50);
    EXPECT_NEAR(thick.w / 1.5, microstripWidth(50, 4.4), 1e-12);
    EXPECT_NEAR(microstripZ0(thick.w / 1.5, 4.4), 50, 1e-6);
    EXPECT_NEAR(thin.w, thick.w / 2, 1e-12);
    EXPECT_DOUBLE_EQ(thin.epsEff, thick.epsEff);
    EXPECT_NEAR(thin.wEff, thick.wEff / 2, 1e-12);
    // The parallel-plate line of height h, filled with eps_eff, has the strip's impedance.
    EXPECT_NEAR(376.730313668 * 1.5 / (thick.wEff * std::sqrt(thick.epsEff)), 50, 1e-9);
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
    EXPECT_EQ(sub.kind, 2);
    EXPECT_EQ(sub.choices, substrateChoices());
    EXPECT_EQ(sub.value, 0);

    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(f0Param(3).unit, "ГГц");
    EXPECT_EQ(f0Param(3).label, "Частота f0");
    EXPECT_EQ(junctionCorrectionParam(3).unit, "%");
    EXPECT_EQ(junctionCorrectionParam(3).label, "Поправка на соединения");
    EXPECT_EQ(substrateParams().at(1).label, "Толщина h (0 — по таблице)");
}

TEST_F(MicrostripSamples, WallsRunThroughTheirMidpoint)
{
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
    ASSERT_GE(family.size(), 5);
    for (const Sample *s : family) {
        SCOPED_TRACE(s->id.toStdString());
        EXPECT_EQ(s->kernel, 0);
        EXPECT_TRUE(s->source.endsWith("Hammerstad-Jensen; Wessel-Kohlhoff planar model"));
        EXPECT_EQ(s->source == "Hammerstad-Jensen; Wessel-Kohlhoff planar model",
                  s->id != "ms_lpf" && s->id != "ms_taper" && s->id != "ms_patch");
        EXPECT_TRUE(s->description.contains("\n\nPlanar model: the strip is replaced by a parallel-plate waveguide "
                                            "of width W_eff with magnetic walls and eps_eff filling"));
        EXPECT_TRUE(s->description.endsWith("so lower levels cannot be resolved."));
        ASSERT_GE(s->params.size(), 2);
        EXPECT_EQ(s->params[0].key, "sub");
        EXPECT_EQ(s->params[1].key, "h");
        const Build b = build(*s, {});
        EXPECT_EQ(b.project.kernel, 0);
        EXPECT_FALSE(b.project.patternOn);
        ASSERT_FALSE(b.project.ports.isEmpty());
        for (const tpl::Port &port : b.project.ports) {
            EXPECT_EQ(port.waveType, 1);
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
    EXPECT_DOUBLE_EQ(p.delta, 0.56284);
    EXPECT_EQ(Cells(p.xMax, p.delta), 195);
    EXPECT_EQ(Cells(p.yMax, p.delta), 17);
    const MicrostripLine line = designLine(Fr4(), 50);
    EXPECT_TRUE(WholeCells(line.wEff, p.delta));
    EXPECT_EQ(p.xMax, snap(2 * line.wavelengthAt(3), p.delta));
    EXPECT_NEAR(p.yMax, line.wEff + 6 * p.delta, kMm);
    ASSERT_EQ(p.frequencies.size(), 21);
    EXPECT_EQ(p.frequencies.first(), 1.8);
    EXPECT_EQ(p.frequencies.last(), 4.8);
    EXPECT_EQ(p.runTime, 15);
    EXPECT_TRUE(p.sMatrixOn);
    ASSERT_EQ(p.shapes.size(), 3);
    EXPECT_EQ(p.shapes[0].name, "strip edge, bottom");
    EXPECT_EQ(p.shapes[0].material, 1);
    EXPECT_EQ(p.shapes[0].vertices, segmentPoints({0, 3 * p.delta}, {p.xMax, 3 * p.delta}));
    EXPECT_EQ(p.shapes[2].eps, line.epsEff);
    ASSERT_EQ(p.ports.size(), 2);
    EXPECT_NEAR(p.ports[1].apertureFrom, 3 * p.delta, kMm);
    EXPECT_NEAR(p.ports[1].apertureTo, 3 * p.delta + line.wEff, kMm);
    EXPECT_EQ(p.ports[1].eps, line.epsEff);
    EXPECT_FALSE(p.ports[1].active);
    EXPECT_EQ(p.description, "Microstrip line 50 Ohm on FR-4 (planar model).");
    EXPECT_EQ(RowValue(b, "Synthesis check"), "Z0(w) = 50 Ohm");
    EXPECT_EQ(RowValue(b, "Length"), "109.8 mm (2 lambda_g)");
    EXPECT_TRUE(b.notes.isEmpty());
}

// One build per substrate row: the grid and the rows follow designLine.
TEST_F(MicrostripSamples, EverySubstrateResizesTheLineAsThePlanarModelGivesIt)
{
    const QList<Substrate> &rows = substrates();
    QSet<double> steps;
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        const Build b = Built("ms_line", {{"sub", i}});
        const SubstrateSelection sub = selectedSubstrate({{"sub", i}});
        const MicrostripLine line = designLine(sub, 50);
        const double lambdaG = line.wavelengthAt(3);
        const double d = evenStep(line.wEff, niceStep(lambdaG, line.wEff, 20, 10));
        EXPECT_EQ(b.project.delta, d);
        steps.insert(d);
        EXPECT_TRUE(WholeCells(line.wEff, d));
        EXPECT_EQ(b.project.xMax, snap(2 * lambdaG, d));
        EXPECT_EQ(b.project.ports[0].eps, line.epsEff);
        ASSERT_GE(b.rows.size(), 2);
        EXPECT_EQ(b.rows[0].value, substrateInfoRow(sub)[0].value);
        EXPECT_EQ(b.rows[1].value, lineInfoRow(QString(), line, 3).value);
        EXPECT_TRUE(b.project.description.endsWith(" on " + rows[i].name + " (planar model)."));
    }
    EXPECT_GE(steps.size(), 4);
}

TEST_F(MicrostripSamples, StubStandsInTheMiddleAndItsCorrectionLengthensItFromTheAxis)
{
    const Build b = Built("ms_stub");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "msstub");
    EXPECT_EQ(Cells(p.xMax, p.delta), 206);
    EXPECT_EQ(Cells(p.yMax, p.delta), 40);
    EXPECT_EQ(p.runTime, 20);
    ASSERT_EQ(p.frequencies.size(), 41);
    EXPECT_EQ(p.frequencies.first(), 1.5);
    EXPECT_EQ(p.frequencies.last(), 4.5);
    const MicrostripLine line = designLine(Fr4(), 50);
    const double lambdaG = line.wavelengthAt(3), d = p.delta;
    for (double corr : {0.0, 17.0, -30.0}) {
        SCOPED_TRACE(corr);
        const Build c = Built("ms_stub", {{"corr", corr}});
        const tpl::Shape *stub = ShapeNamed(c, "stub");
        ASSERT_NE(stub, nullptr);
        EXPECT_NEAR(stub->x1 + stub->x2, c.project.xMax, kMm);  // in the middle
        EXPECT_NEAR(stub->x2 - stub->x1, line.wEff, kMm);
        const double fromAxis = stub->y2 - (3 * d + line.wEff / 2);
        EXPECT_NEAR(fromAxis, snap(lambdaG / 4 * (1 + corr / 100) - line.wEff / 2, d) + line.wEff / 2, kMm);
        EXPECT_NEAR(fromAxis, lambdaG / 4 * (1 + corr / 100), d / 2 + kMm);
        EXPECT_NEAR(c.project.yMax, stub->y2 + 3 * d, kMm);
        const tpl::Shape *edge = ShapeNamed(c, "strip and stub edge");
        ASSERT_NE(edge, nullptr);
        ASSERT_EQ(edge->vertices.size(), 6);
        EXPECT_EQ(edge->vertices[2], QPointF(stub->x1, stub->y2));
        EXPECT_EQ(edge->vertices[3], QPointF(stub->x2, stub->y2));
    }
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
    const InfoRow rows[] = {{"Transformer length", "14.1 mm (correction 0 %)"},
                            {"Transmission-line theory, 1.5 GHz", "|S11| = -12.3 dB"},
                            {"Transmission-line theory, 3 GHz", "|S11| = -240.0 dB"},
                            {"Transmission-line theory, 4.5 GHz", "|S11| = -12.3 dB"},
                            {"Band for |S11| < -20 dB", "36.7 % of f0"},
                            {"Without transformer", "|S11| = -9.5 dB"}};
    ASSERT_EQ(b.rows.size(), 10);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.rows[4 + i].label, rows[i].label);
        EXPECT_EQ(b.rows[4 + i].value, rows[i].value);
    }
    EXPECT_EQ(b.rows[2].label, "Transformer 70.7 Ohm");
    const tpl::Shape *t = ShapeNamed(b, "transformer");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->eps, designLine(Fr4(), std::sqrt(5000.0)).epsEff);
    EXPECT_EQ(p.ports[0].eps, designLine(Fr4(), 50).epsEff);
    EXPECT_EQ(p.ports[1].eps, designLine(Fr4(), 100).epsEff);

    const Build equal = Built("ms_qwt", {{"z1", 60}, {"z2", 60}});
    EXPECT_EQ(RowValue(equal, "Band for |S11| < -20 dB"), "200 % of f0");
    EXPECT_EQ(RowValue(equal, "Without transformer"), "|S11| = -240.0 dB");
    EXPECT_EQ(RowValue(equal, "Transmission-line theory, 1.5 GHz"), "|S11| = -240.0 dB");

    // The narrower line sets the grid, whichever side it is on.
    const Build down = Built("ms_qwt", {{"z1", 120}, {"z2", 30}});
    const MicrostripLine narrow = designLine(Fr4(), 120);
    EXPECT_EQ(down.project.delta, niceStep(narrow.wavelengthAt(3), narrow.wEff, 20, 10));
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
    EXPECT_EQ(p.frequencies.first(), 0.4);
    EXPECT_EQ(p.frequencies.last(), 4);
    const char *names[] = {"feed 1",        "capacitance 1", "inductance 2", "capacitance 3",
                           "inductance 4",  "capacitance 5", "feed 2"};
    ASSERT_EQ(p.shapes.size(), 9);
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
    EXPECT_EQ(RowValue(b, "Element 1 (20 Ohm)"), "g = 0.618, length 2.4 mm, W_eff 14.63 mm");
    EXPECT_EQ(RowValue(b, "Element 2 (100 Ohm)"), "g = 1.618, length 8.8 mm, W_eff 3.24 mm");
    EXPECT_EQ(RowValue(b, "Expected"), "|S21| = -3 dB at 2 GHz");
    EXPECT_EQ(RowValue(b, "Length correction"), "-22 %");
    EXPECT_EQ(p.ports[0].eps, designLine(Fr4(), 50).epsEff);
}

TEST_F(MicrostripSamples, LowPassOrderPrototypeAndOneCellMinimum)
{
    auto b5 = [] { return Built("ms_lpf"); };
    const Build one = Built("ms_lpf", {{"order", 1}});
    ASSERT_EQ(one.project.shapes.size(), 5);
    EXPECT_EQ(one.project.shapes[1].name, "capacitance 1");
    EXPECT_EQ(one.project.shapes[1].eps, designLine(Fr4(), 20).epsEff);

    const Build nine = Built("ms_lpf", {{"order", 9}});
    ASSERT_EQ(nine.project.shapes.size(), 13);
    EXPECT_EQ(nine.project.shapes[9].name, "capacitance 9");

    const Build cheb = Built("ms_lpf", {{"type", 1}});
    EXPECT_EQ(cheb.project.description, "Stepped-impedance LPF: Chebyshev 0.1 dB, n = 5, fc = 2 GHz, FR-4.");
    EXPECT_EQ(RowValue(cheb, "Prototype"), "Chebyshev, ripple 0.1 dB, n = 5");
    EXPECT_EQ(RowValue(cheb, "Expected"), "|S21| >= -0.1 dB up to 2 GHz, then a fast roll-off");
    EXPECT_TRUE(RowValue(cheb, "Element 1 (20 Ohm)").startsWith("g = " + numberText(chebyshevG(5, 0.1)[1], 4) + ","));
    EXPECT_NE(RowValue(cheb, "Element 1 (20 Ohm)"), RowValue(b5(), "Element 1 (20 Ohm)"));

    // A small g on the widest line with the most negative correction: an
    // element shorter than half a cell still keeps one cell.
    const Build shortest = Built("ms_lpf", {{"corr", -40}, {"zl", 10}, {"order", 9}, {"fc", 20}});
    const tpl::Shape &c1 = shortest.project.shapes[1];
    EXPECT_NEAR(c1.x2 - c1.x1, shortest.project.delta, kMm);
    ASSERT_EQ(Built("ms_lpf", {{"fc", 0.3}}).project.frequencies.size(), 37);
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
        bool lower;
    };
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
        const tpl::Shape *feed = ports[i].lower ? feed1 : feed4;
        EXPECT_EQ(p.ports[i].apertureFrom, feed->y1);
        EXPECT_EQ(p.ports[i].apertureTo, feed->y2);
    }
    const tpl::Shape *window = ShapeNamed(b, "window in the middle");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->material, 1);
    EXPECT_EQ(window->kind, 0);
    ASSERT_EQ(b.notes.size(), 2);
    EXPECT_EQ(RowValue(b, "Length correction"), "18 %");

    // Without correction both arms are a quarter guide wavelength of their line.
    const Build plain = Built("ms_branchline", {{"corr", 0}});
    const double d = plain.project.delta;
    const double l35 = snap(designLine(Fr4(), 50 / std::sqrt(2.0)).wavelengthAt(3) / 4, d);
    const double l50 = snap(designLine(Fr4(), 50).wavelengthAt(3) / 4, d);
    EXPECT_EQ(RowValue(plain, "Ring between axes"), mmText(l35) + " x " + mmText(l50));
    const tpl::Shape *left = ShapeNamed(plain, "arm 50 Ohm, left");
    const tpl::Shape *right = ShapeNamed(plain, "arm 50 Ohm, right");
    ASSERT_TRUE(left && right);
    EXPECT_NEAR((right->x1 + right->x2) / 2 - (left->x1 + left->x2) / 2, l35, kMm);
    EXPECT_NEAR(plain.project.ports[3].apertureFrom - plain.project.ports[0].apertureFrom, l50, kMm);
}

TEST(MicrostripSampleTexts, BothLanguagesBuildTheSameTaskWithEveryPlaceholderFilled)
{
    const Values values = {{"type", 1}, {"sub", 3}, {"corr", 5}};
    for (const char *id : {"ms_line", "ms_stub", "ms_lpf", "ms_branchline", "ms_qwt"}) {
        SCOPED_TRACE(id);
        samplestest::ExpectSameTaskInBothLanguages(id, values);
    }
}
