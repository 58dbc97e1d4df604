// The antenna samples: the feed in its open box, the horn, the lens horn,
// the reflector and the phased array, checked against the numbers worked
// out by hand at 10 GHz (WR-90 feed, lambda = 29.98 mm).
#include "antennakit.h"
#include "antennasamples.h"
#include "outputnames.h"
#include "registry.h"
#include "rfformulas.h"
#include "samplestesthelpers.h"
#include "taskfiles.h"
#include "taskreader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;
using samplestest::Built;
using samplestest::Cells;
using samplestest::RowValue;
using samplestest::ShapeNamed;

namespace {

constexpr double kMm = 1e-9;  // lengths are sums of grid steps
// Good only for tests that keep the default 10 GHz: expected sizes such as half = 2 * kLambda are
// worked out from it, so a case at another frequency needs its own wavelength(f0).
const double kLambda = wavelength(10);
// 22.86 / 16 = 1.42875 mm, about 21 cells to a wavelength at 10 GHz. Positions written as a count
// of kStep are tied to the WR-90 feed and fail if another standard or grid is picked.
const double kStep = 1.42875;  // WR-90's a / 16

// Keeps the order of the rows, so comparing the list with a literal catches a missing, extra or
// swapped row, which a lookup by label through RowValue would not.
QStringList RowLabels(const Build &b)
{
    QStringList labels;
    for (const InfoRow &row : b.rows)
        labels << row.label;
    return labels;
}

// Port phases are held in radians, while the expected tables below are in degrees.
double Degrees(double radians)
{
    return radians * 180 / M_PI;
}

// GoogleTest makes a new fixture for each test, so the English guard is in force before the body
// starts. Tests that look up rows by their English labels depend on it; those that need Russian
// put a second guard on top.
class AntennaSamples : public ::testing::Test
{
protected:
    samplestest::LanguageGuard english{true};
};

} // namespace

// --- Registration -----------------------------------------------------------

TEST_F(AntennaSamples, FiveEntriesFollowTheWaveguidesWithTheFrequencyFirstAndTheCommonTail)
{
    struct Row
    {
        const char *id;
        QStringList keys;
    };
    // In registration order: the loop pairs rows[i] with the i-th sample of the category. The keys
    // are in order too, which lets a parameter be reached by its index further down.
    const Row rows[] = {{"ant_open_wg", {"f0"}},
                        {"ant_horn", {"f0", "ap"}},
                        {"ant_lens_horn", {"f0", "ap", "eps"}},
                        {"ant_reflector", {"f0", "dia", "fd"}},
                        {"ant_array", {"f0", "count", "pitch", "scan"}}};
    // Indexed by the bool of the language loop: false picks the Russian text at 0, true the
    // English one at 1.
    const QString tails[] = {
        "\n\nЧто смотреть: |S11| питания — в UMXSMAT; диаграмму направленности (файлы .DAT/.AMP/.FAZ) — в "
        "UMX_PAT. Картинку поля для UmxFlux образец не пишет — она замедляет счёт в разы; включите её в мастере "
        "на странице «Вывод данных». Поглотитель по краям области изображает открытое пространство.",
        "\n\nWhat to look at: |S11| of the feed in UMXSMAT; the radiation pattern (.DAT/.AMP/.FAZ files) in "
        "UMX_PAT. The sample does not write the field picture for UmxFlux: it slows the run down several times; "
        "enable it in the wizard on the \"Output\" page. The absorber along the edges of the domain represents "
        "open space."};
    for (bool english : {false, true}) {
        samplestest::LanguageGuard language(english);
        const QList<const Sample *> antennas = inCategory("antenna");
        // Must stop the test on a mismatch, since the loop below indexes five entries without
        // another check.
        ASSERT_EQ(antennas.size(), 5);
        // Compares addresses, not contents: inCategory has to hand out pointers to the very
        // entries of all(), not to copies.
        EXPECT_EQ(antennas.first(), &all().at(9));  // right after the nine waveguides
        for (int i = 0; i < 5; ++i) {
            const Sample &s = *antennas[i];
            SCOPED_TRACE(rows[i].id);
            EXPECT_EQ(s.id, rows[i].id);
            EXPECT_EQ(s.kernel, 0);
            EXPECT_TRUE(s.description.endsWith(tails[english]));
            // Each tail opens with two line breaks, so a sample with no text of its own would
            // begin with one.
            EXPECT_FALSE(s.description.startsWith("\n"));
            QStringList keys;
            for (const Param &p : s.params)
                keys << p.key;
            EXPECT_EQ(keys, rows[i].keys);
            // An empty set of values stands for the defaults: the same call style gives six
            // radiators and 10 GHz in the tests below.
            EXPECT_EQ(build(s, {}).project.kernel, 0);
        }
    }
    const Param f0 = feedFrequencyParam();
    EXPECT_EQ(f0.label, "Frequency");
    EXPECT_EQ(f0.unit, "GHz");
    EXPECT_EQ(f0.kind, 0);
    EXPECT_EQ(f0.decimals, 2);
    EXPECT_EQ(f0.value, 10);
    EXPECT_EQ(f0.min, 1);
    EXPECT_EQ(f0.max, 100);
    EXPECT_EQ(f0.step, 0.5);
    // Index 1, because the frequency comes first in every antenna sample.
    const Param count = find("ant_array")->params.at(1);
    EXPECT_EQ(count.kind, 1);
    EXPECT_EQ(count.value, 6);
    EXPECT_EQ(count.min, 2);
    EXPECT_EQ(count.max, 16);
    // The text straddles the seam between the sample's own last sentence and the tail, so it
    // proves that exactly one blank line joins them.
    EXPECT_TRUE(find("ant_array")->description.contains(
        "The program computes the port phases itself and writes them as the seventh parameter of each port.\n\n"
        "What to look at"));
}

// --- The feed -----------------------------------------------------------------

// The left edge stays open from three cells below the feed to three cells
// above it; a left strip three cells tall or less is left out.
TEST_F(AntennaSamples, FeedFrameLeavesTheGapAndDropsSliversOfTheLeftStrip)
{
    struct Row
    {
        double height, centreY;
        bool leftBottom, leftTop;
    };
    // DELTA 1: yLow = round(centreY - 11.43), yHigh = yLow + 22.86.
    const Row rows[] = {
        {100, 50, true, true},   {100, 18.5, true, true},  // yLow 7: a strip of 4 cells
        {100, 17.5, false, true},                           // yLow 6: 3 cells are left out
        {100, 85, true, false},  {30, 15, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.centreY);
        BuildState state;
        resetProject(state, "feed");
        // With a step of 1 a cell equals a millimetre, so the expected numbers read as both. It
        // has to be set before the feed is added, because yLow is rounded to this step.
        state.project.delta = 1;
        // The arguments are checked one by one below: 10 GHz picks WR-90, 80 and the height become
        // the box, the centre sets yLow, 12 is where the walls end, and the name becomes the
        // prefix of both walls.
        const AntennaFeed feed = addAntennaFeed(state, "guide", 10, 80, row.height, row.centreY, 12);
        EXPECT_EQ(feed.standard.name, "WR-90 / R100");
        EXPECT_EQ(feed.a, 22.86);
        EXPECT_EQ(feed.yLow, std::round(row.centreY - 11.43));
        EXPECT_EQ(feed.yHigh, feed.yLow + 22.86);  // only the lower line is on the grid
        // Cutoff is c / 2a. With c = 299.792458 in mm GHz and a in mm it comes out directly in
        // GHz: 299.792458 / 45.72 = 6.557.
        EXPECT_DOUBLE_EQ(feed.cutoff, 299.792458 / 45.72);

        const tpl::Project &p = state.project;
        EXPECT_EQ(p.xMax, 80);
        EXPECT_EQ(p.yMax, row.height);
        QStringList names;
        for (const tpl::Shape &s : p.shapes)
            names << s.name;
        // The order matters as well as the names: the checks below reach the absorbers by index,
        // and the walls must follow them.
        QStringList expected = {"absorber right", "absorber top", "absorber bottom"};
        if (row.leftBottom)
            expected << "absorber left, bottom";
        if (row.leftTop)
            expected << "absorber left, top";
        expected << "guide: bottom wall" << "guide: top wall";
        EXPECT_EQ(names, expected);

        // The strips are 5 mm thick here. The right one takes the full height and the upper one
        // runs only from 5 to 75, so the two do not overlap in the corner.
        const tpl::Shape &right = p.shapes[0], &top = p.shapes[1], &bottom = p.shapes[2];
        EXPECT_EQ(right.x1, 75);
        EXPECT_EQ(right.y2, row.height);
        EXPECT_EQ(top.x1, 5);
        EXPECT_EQ(top.x2, 75);
        EXPECT_EQ(top.y1, row.height - 5);
        EXPECT_EQ(bottom.y2, 5);
        // The flags count as 0 or 1, so the loop covers exactly the absorbers present, three to
        // five, and stops before the walls.
        for (int i = 0; i < 3 + row.leftBottom + row.leftTop; ++i)
            EXPECT_EQ(p.shapes[i].material, 2);
        if (row.leftBottom) {
            EXPECT_EQ(p.shapes[3].x2, 5);
            EXPECT_EQ(p.shapes[3].y2, feed.yLow - 3);
        }
        if (row.leftTop) {
            // Without the lower strip the upper one moves down to index 3, as in the row with
            // centre 17.5.
            const tpl::Shape &leftTop = p.shapes[3 + row.leftBottom];
            EXPECT_EQ(leftTop.x1, 0);
            EXPECT_EQ(leftTop.y1, feed.yHigh + 3);
            EXPECT_EQ(leftTop.y2, row.height);
        }
        // ShapeNamed searches a Build, so the bare project is wrapped in one with its other
        // members empty.
        const Build built{p, {}, {}, {}};
        const tpl::Shape *lowerWall = ShapeNamed(built, "guide: bottom wall");
        ASSERT_NE(lowerWall, nullptr);
        EXPECT_EQ(lowerWall->y2, feed.yLow);
        EXPECT_EQ(lowerWall->x2, 12);

        ASSERT_EQ(p.ports.size(), 1);
        const tpl::Port &port = p.ports[0];
        // Shapes and ports share one numbering. With both left strips there are 5 absorbers and 2
        // walls, so the port gets 8.
        EXPECT_EQ(port.id, int(p.shapes.size()) + 1);  // after the walls
        EXPECT_EQ(port.name, "port");
        EXPECT_EQ(port.side, 0);
        EXPECT_TRUE(port.active);
        EXPECT_EQ(port.waveType, 0);
        // The port spans the true a of 22.86 mm: its upper end is the unrounded yHigh, not the
        // nearest grid line.
        EXPECT_EQ(port.apertureFrom, feed.yLow);
        EXPECT_EQ(port.apertureTo, feed.yHigh);
    }
}

TEST_F(AntennaSamples, FeedRowsNameTheStandardPickedForTheFrequency)
{
    const Build b = Built("ant_open_wg");
    EXPECT_EQ(RowLabels(b), (QStringList{"Feed", "Wavelength lambda", "Aperture a/lambda", "Expected"}));
    // Only the part of "WR-90 / R100" before the slash is shown, and the cutoff is given to four
    // significant digits.
    EXPECT_EQ(RowValue(b, "Feed"), "WR-90, a = 22.86 mm, cutoff 6.557 GHz");
    EXPECT_EQ(RowValue(b, "Wavelength lambda"), "29.98 mm");
    // 22.86 / 29.98 = 0.763.
    EXPECT_EQ(RowValue(b, "Aperture a/lambda"), "0.763");
    EXPECT_TRUE(b.notes.isEmpty());
    EXPECT_EQ(b.project.description, "Radiation from the open end of waveguide WR-90 at 10 GHz.");
    // The standard follows the frequency, and the cutoff follows its a: 299.79 / (2 * 7.112) =
    // 21.08 GHz here, 299.79 / (2 * 86.36) = 1.736 GHz in the next check.
    EXPECT_EQ(RowValue(Built("ant_open_wg", {{"f0", 35}}), "Feed"), "WR-28, a = 7.112 mm, cutoff 21.08 GHz");
    EXPECT_EQ(RowValue(Built("ant_horn", {{"f0", 3}}), "Feed"), "WR-340, a = 86.36 mm, cutoff 1.736 GHz");
    // A row without a second designation is named whole.
    WaveguideStandard gost;
    gost.name = "GOST 23x10";
    EXPECT_EQ(standardShortName(gost), "GOST 23x10");
}

// --- Open end and horn ----------------------------------------------------------

TEST_F(AntennaSamples, DefaultGridsAndRunTimesOfTheFeedTasks)
{
    struct Row
    {
        const char *id, *task;
        long cellsX, cellsY;
        double runTime, pathFactor;  // the run time is estimated over pathFactor x the width
    };
    // The grid sizes are whole cells of kStep, so 147 cells are a width of 210.03 mm. A change of
    // margins, of the step or of the rounding in a sample shows up here first.
    const Row rows[] = {{"ant_open_wg", "openwg", 147, 168, 20, 1.5},
                        {"ant_horn", "horn", 203, 168, 20, 1.5},
                        {"ant_lens_horn", "lenshorn", 209, 189, 20, 1.5},
                        {"ant_reflector", "reflector", 210, 294, 25, 2}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        const tpl::Project p = Built(row.id).project;
        EXPECT_EQ(p.name, row.task);
        EXPECT_EQ(p.delta, kStep);
        EXPECT_EQ(p.xMin, 0);
        EXPECT_EQ(p.yMin, 0);
        EXPECT_EQ(Cells(p.xMax, p.delta), row.cellsX);
        EXPECT_EQ(Cells(p.yMax, p.delta), row.cellsY);
        EXPECT_EQ(p.runTime, row.runTime);
        // Checks the rule behind the literal above: the estimate for the path is rounded up to a
        // multiple of 5, so 20 stands for an estimate above 15 and up to 20. For the open guide
        // the path is 1.5 * 210.03 = 315 mm.
        EXPECT_EQ(p.runTime, 5 * std::ceil(estimateRunTime(row.pathFactor * p.xMax, 10, 0, 0) / 5));
        EXPECT_EQ(p.frequencies, QList<double>{10});
        EXPECT_TRUE(p.sMatrixOn);
        EXPECT_TRUE(p.patternOn);
        EXPECT_EQ(p.fieldExport, 0);
        EXPECT_FALSE(p.topology);
        EXPECT_EQ(p.ports.size(), 1);
    }
}

// A = sqrt(3 lambda R) makes the full flare angle 2 atan(3 lambda / 2A),
// whatever the feed's a: 41.1 degrees for an aperture of 4 lambda.
TEST_F(AntennaSamples, HornFlareAngleAndPatternWidthFollowTheAperture)
{
    struct Row
    {
        double f0, ap;
        const char *angle, *width;
    };
    // The first three rows change only the frequency, and with it the feed, yet expect the same
    // angle: 2 atan(3 / 8) = 41.1 degrees. An aperture of 10 gives 2 atan(0.15) = 17.1, and 1.5
    // gives 2 atan(1) = 90. The widths are 68 / 4, 68 / 10 and 68 / 1.5.
    const Row rows[] = {{10, 4, "41.1 deg", "approx. 17 deg (cosine aperture, 68 lambda/A)"},
                        {3, 4, "41.1 deg", "approx. 17 deg (cosine aperture, 68 lambda/A)"},
                        {60, 4, "41.1 deg", "approx. 17 deg (cosine aperture, 68 lambda/A)"},
                        {10, 10, "17.1 deg", "approx. 6.8 deg (cosine aperture, 68 lambda/A)"},
                        {10, 1.5, "90 deg", "approx. 45.3 deg (cosine aperture, 68 lambda/A)"}};
    for (const Row &row : rows) {
        // Packs both parameters into one number for the failure message: 10 GHz with an aperture
        // of 1.5 shows as 1001.5.
        SCOPED_TRACE(row.f0 * 100 + row.ap);
        const Build b = Built("ant_horn", {{"f0", row.f0}, {"ap", row.ap}});
        EXPECT_EQ(RowValue(b, "Flare angle"), row.angle);
        EXPECT_EQ(RowValue(b, "Pattern width at -3 dB"), row.width);
        EXPECT_EQ(b.notes.size(), 1);
    }
    const Build b = Built("ant_horn");
    EXPECT_EQ(RowLabels(b), (QStringList{"Feed", "Wavelength lambda", "Aperture A", "Optimum length R = A^2/3lambda",
                                          "Flare length", "Flare angle", "Pattern width at -3 dB"}));
    EXPECT_EQ(RowValue(b, "Aperture A"), "119.9 mm (4 lambda)");
    EXPECT_EQ(RowValue(b, "Optimum length R = A^2/3lambda"), "159.9 mm");  // 16 lambda / 3
    // Shorter than R, which is counted from the apex: the flare starts where the horn is already
    // as wide as the feed. 159.9 * (1 - 22.86 / 119.9) = 129.4 mm, or 90.6 cells, which the grid
    // rounds to 91.
    EXPECT_EQ(RowValue(b, "Flare length"), "130 mm");                      // 91 cells
    EXPECT_EQ(b.project.description, "Optimum H-plane sectoral horn: aperture 119.9 mm at 10 GHz.");
    // The 3/8 follows from R: the error at the edge is A^2 / 8R, and R = A^2 / 3 lambda turns this
    // into 3 lambda / 8.
    EXPECT_EQ(b.notes[0], "\"Optimum\" means the highest directivity for a given aperture: the phase error at "
                          "the aperture edge is about 3/8 lambda.");
}

TEST_F(AntennaSamples, HornWallsRunFromTheFeedWallsToTheApertureEdges)
{
    const Build b = Built("ant_horn");
    const tpl::Project &p = b.project;
    const tpl::Port &port = p.ports[0];
    // The axis is taken from the port and not from the middle of the box, because rounding the
    // lower feed wall to the grid shifts the whole feed.
    const double yc = (port.apertureFrom + port.apertureTo) / 2;
    const double half = 2 * kLambda;
    // 119 = 28 + 91: the aperture lies one flare length beyond the end of the feed.
    const double xFeed = 28 * kStep, xAperture = 119 * kStep;
    const tpl::Shape *bottom = ShapeNamed(b, "horn, bottom wall");
    const tpl::Shape *top = ShapeNamed(b, "horn, top wall");
    // Both pointers are dereferenced from here on, so a missing wall has to end the test.
    ASSERT_TRUE(bottom && top);
    EXPECT_EQ(p.shapes.last().id, top->id);  // the last blocks, after the port
    // The numbering goes on after the port: bottom wall first, then the top wall.
    EXPECT_EQ(bottom->id, port.id + 1);
    // Each wall starts on its feed wall and ends at half the aperture from the axis. The outer
    // ends are not rounded in y, so the aperture keeps its exact width.
    const struct
    {
        const tpl::Shape *wall;
        double feedLine, edge;
    } walls[] = {{bottom, port.apertureFrom, yc - half}, {top, port.apertureTo, yc + half}};
    for (const auto &w : walls) {
        SCOPED_TRACE(w.wall->name.toStdString());
        EXPECT_EQ(w.wall->kind, 3);
        EXPECT_EQ(w.wall->material, 0);
        ASSERT_EQ(w.wall->vertices.size(), 3);
        EXPECT_NEAR(w.wall->vertices[0].x(), xFeed, kMm);
        EXPECT_NEAR(w.wall->vertices[0].y(), w.feedLine, kMm);
        EXPECT_NEAR(w.wall->vertices[2].x(), xAperture, kMm);
        EXPECT_NEAR(w.wall->vertices[2].y(), w.edge, kMm);
        // The middle vertex lies halfway between the ends, so the wall stays straight although it
        // has three points.
        EXPECT_NEAR(w.wall->vertices[1].x(), (xFeed + xAperture) / 2, kMm);
        EXPECT_NEAR(w.wall->vertices[1].y(), (w.feedLine + w.edge) / 2, kMm);
    }
    // The feed walls end where the horn begins.
    EXPECT_NEAR(ShapeNamed(b, "feed waveguide: top wall")->x2, xFeed, kMm);
}

// --- Lens horn ------------------------------------------------------------------

// R = A^2 / 6 lambda puts lambda A^2 / (8 lambda R) = 3/4 lambda of phase
// error at the aperture edge, whatever the parameters.
TEST_F(AntennaSamples, LensHornPhaseErrorIsAlwaysThreeQuartersOfAWavelength)
{
    // The defaults and two sets far from them. Aperture and wavelength cancel out and eps does not
    // enter, so the same text is expected: 0.75 * 360 = 270 degrees.
    const Values cases[] = {{}, {{"f0", 3}, {"ap", 2}, {"eps", 1.5}}, {{"f0", 40}, {"ap", 10}, {"eps", 10}}};
    for (const Values &values : cases) {
        const Build b = Built("ant_lens_horn", values);
        EXPECT_EQ(RowValue(b, "Phase error without the lens"), "0.75 lambda at the edge (270 deg)");
    }
    const Build b = Built("ant_lens_horn");
    EXPECT_EQ(RowLabels(b), (QStringList{"Feed", "Wavelength lambda", "Aperture A", "Length to the apex R",
                                          "Phase error without the lens", "Lens"}));
    EXPECT_EQ(RowValue(b, "Length to the apex R"), "124.9 mm (half the optimum)");  // 25 lambda / 6
    // Only the beginning is compared; the thickness depends on the rounded back face and is
    // checked in the next test. n is sqrt(2.5) = 1.58, and the focus equals R, so it falls on the
    // apex of the horn.
    EXPECT_TRUE(RowValue(b, "Lens").startsWith("eps = 2.5 (n = 1.58), focus 124.9 mm, center thickness "));
    EXPECT_EQ(b.project.description,
              "Shortened H-horn with a hyperbolic lens eps = 2.5 at 10 GHz; variants without and with the lens.");
}

TEST_F(AntennaSamples, LensIsAFiftyOneVertexHyperbolaWithAFlatBackAtTheAperture)
{
    const Build b = Built("ant_lens_horn");
    const tpl::Project &p = b.project;
    const tpl::Shape &lens = p.shapes.last();  // after the walls and the port
    EXPECT_EQ(lens.name, "lens");
    EXPECT_EQ(lens.kind, 2);
    EXPECT_EQ(lens.material, 3);
    EXPECT_EQ(lens.eps, 2.5);
    EXPECT_EQ(ShapeNamed(b, "horn, top wall")->id, lens.id - 1);
    // Vertices 0 to 48 are the curved face from the lower edge to the upper, with the hyperbola's
    // vertex at 24. 49 and 50 close the outline along the flat back, from top to bottom. The
    // indices below rely on this order.
    ASSERT_EQ(lens.vertices.size(), 51);

    const tpl::Port &port = p.ports[0];
    const double yc = (port.apertureFrom + port.apertureTo) / 2;
    // Half of the default aperture of 5 lambda.
    const double half = 2.5 * kLambda;
    const double xAperture = ShapeNamed(b, "horn, top wall")->vertices[2].x();
    // The vertex lies in the aperture plane on the axis.
    EXPECT_NEAR(lens.vertices[24].x(), xAperture, 1e-9);
    EXPECT_NEAR(lens.vertices[24].y(), yc, 1e-9);
    for (int i = 0; i < 24; ++i) {
        // Points i and 48 - i must mirror each other about the axis, and the rising y rules out a
        // folded or reversed curve.
        EXPECT_NEAR(lens.vertices[i].x(), lens.vertices[48 - i].x(), 1e-9);
        EXPECT_NEAR(lens.vertices[i].y() - yc, yc - lens.vertices[48 - i].y(), 1e-9);
        EXPECT_LT(lens.vertices[i].y(), lens.vertices[i + 1].y());  // from the lower edge up
    }
    // The edges reach A/2 from the axis from below.
    EXPECT_LE(lens.vertices[48].y() - yc, half);
    EXPECT_NEAR(lens.vertices[48].y() - yc, half, 1e-6);
    const QPointF backTop = lens.vertices[49], backBottom = lens.vertices[50];
    EXPECT_EQ(backTop.x(), backBottom.x());
    // The back corners sit at the full half aperture, while the curve's ends may fall short of it
    // by a rounding error.
    EXPECT_NEAR(backTop.y(), yc + half, 1e-9);
    EXPECT_NEAR(backBottom.y(), yc - half, 1e-9);
    // The back stands two cells behind the lens edge, then goes to the grid, so the rim keeps some
    // thickness. The edge is about 29.6 mm beyond the vertex; with 2.86 mm added that makes about
    // 32.5 mm at the centre before rounding.
    EXPECT_EQ(backTop.x(), snap(lens.vertices[0].x() + 2 * kStep, kStep));
    EXPECT_TRUE(RowValue(b, "Lens").endsWith("center thickness " + mmText(backTop.x() - xAperture)));
}

// A denser lens bends more with less glass: the edge lies nearer the vertex.
TEST_F(AntennaSamples, DenserLensIsThinner)
{
    const struct
    {
        double eps, edgeBeyondVertex;  // wavelengths, for an aperture of 5 lambda
    } rows[] = {{1.5, 2.13}, {2.5, 0.99}, {10, 0.30}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.eps);
        // Held as a copy, so it does not depend on how long the Build it is taken from lives.
        const tpl::Shape lens = Built("ant_lens_horn", {{"eps", row.eps}}).project.shapes.last();
        // Equal optical paths from the focus give (eps - 1) x^2 + 2 (n - 1) F x = y^2. In
        // wavelengths F = 25 / 6 and y = 2.5 at the edge; with eps = 2.5 this is 1.5 x^2 + 4.84 x
        // = 6.25, so x = 0.99.
        EXPECT_NEAR((lens.vertices[0].x() - lens.vertices[24].x()) / kLambda, row.edgeBeyondVertex, 0.01);
    }
}

// The variants' result files get the task's name and each tag: the note
// names the files the kernel will write.
TEST_F(AntennaSamples, LensHornComputesBareAndLensVariantsAndTheNoteNamesTheirFiles)
{
    const Build b = Built("ant_lens_horn");
    const tpl::Project &p = b.project;
    ASSERT_EQ(p.variants.size(), 2);
    EXPECT_EQ(p.variants[0].name, "without lens");
    EXPECT_EQ(p.variants[0].suffix, "bare");
    // The bare variant differs from the other only by switching off the lens, found here as the
    // last shape. A shape added after the lens would make this check look at the wrong id.
    EXPECT_EQ(p.variants[0].disabledShapes, QList<int>{p.shapes.last().id});
    EXPECT_EQ(p.variants[1].name, "with lens");
    EXPECT_EQ(p.variants[1].suffix, "lens");
    EXPECT_TRUE(p.variants[1].disabledShapes.isEmpty());
    // One frequency and two variants make two steps.
    EXPECT_EQ(p.stepCount(), 2);

    // The task's name and the suffix are joined by an underscore. The same two names are then
    // looked for in the task text and in the note, so all three must change together.
    EXPECT_EQ(tpl::sMatrixFileNames(p), (QStringList{"lenshorn_bare", "lenshorn_lens"}));
    const QString task = tpl::buildTaskFiles(p).at(0).taskText;
    for (const char *name : {"lenshorn_bare", "lenshorn_lens"})
        EXPECT_TRUE(task.contains(name)) << name;
    ASSERT_EQ(b.notes.size(), 1);
    EXPECT_EQ(b.notes[0], "One task, two variants: lenshorn_bare and lenshorn_lens. Compare the patterns in "
                          "UMX_PAT: the lens equalizes the phase in the aperture, so the lobe narrows and grows.");
    // The texts are fixed when the sample is built, so b stays English and the sample has to be
    // built again under this guard.
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(Built("ant_lens_horn").notes[0],
              "Одно задание — два варианта: lenshorn_bare и lenshorn_lens. Сравните ДН в UMX_PAT: линза "
              "выравнивает фазу в раскрыве, лепесток сужается и растёт.");
}

// --- Reflector ------------------------------------------------------------------

TEST_F(AntennaSamples, ReflectorIsAFortyOnePointParabolaFacingTheFeedAtItsFocus)
{
    const Build b = Built("ant_reflector");
    EXPECT_EQ(RowLabels(b), (QStringList{"Feed", "Wavelength lambda", "Aperture D", "Focus F (F/D)",
                                          "Edge illumination angle", "Pattern width at -3 dB"}));
    EXPECT_EQ(RowValue(b, "Aperture D"), "299.8 mm (10 lambda)");
    EXPECT_EQ(RowValue(b, "Focus F (F/D)"), "119.9 mm (0.4)");
    // The rim is D^2 / 16F = 100 / 64 = 1.56 lambda in front of the vertex, hence 4 - 1.56 = 2.44
    // lambda from the focus along the axis. 2 atan(5 / 2.44) = 128 degrees.
    EXPECT_EQ(RowValue(b, "Edge illumination angle"), "128 deg");
    EXPECT_EQ(RowValue(b, "Pattern width at -3 dB"), "approx. 7 deg (70 lambda/D)");
    EXPECT_EQ(b.notes.size(), 1);
    EXPECT_EQ(b.project.description, "Parabolic cylindrical reflector: D = 299.8 mm, F = 119.9 mm, 10 GHz.");

    const tpl::Project &p = b.project;
    const tpl::Shape &mirror = p.shapes.last();
    EXPECT_EQ(mirror.name, "reflector");
    EXPECT_EQ(mirror.kind, 3);
    EXPECT_EQ(mirror.material, 0);
    ASSERT_EQ(mirror.vertices.size(), 41);
    const double dia = 10 * kLambda, focal = 4 * kLambda;
    // The focal length of 119.9 mm is 83.9 cells and rounds to 84, so the vertex lies at 84 + 84 =
    // 168.
    const double xVertex = 168 * kStep, xFeed = 84 * kStep;
    const double yc = (p.ports[0].apertureFrom + p.ports[0].apertureTo) / 2;
    EXPECT_NEAR(mirror.vertices[20].x(), xVertex, kMm);
    EXPECT_NEAR(mirror.vertices[20].y(), yc, kMm);
    // Points 0 and 40 are the two rims, the lower one first. They share one x and lie on opposite
    // sides of the axis, hence the absolute value.
    for (int i : {0, 40}) {
        EXPECT_NEAR(mirror.vertices[i].x(), xVertex - dia * dia / (16 * focal), kMm);
        EXPECT_NEAR(std::fabs(mirror.vertices[i].y() - yc), dia / 2, kMm);
    }
    EXPECT_LT(mirror.vertices[0].y(), mirror.vertices[40].y());
    // The focus is the feed's open end, up to the vertex's rounding.
    EXPECT_NEAR(xVertex - focal, xFeed, kStep / 2);
    const tpl::Shape *wall = ShapeNamed(b, "feed: bottom wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(wall->x2, xFeed, kMm);
    EXPECT_NE(ShapeNamed(b, "feed: top wall"), nullptr);
}

// With F/D at its least, 1/4, the rim lies in the focal plane: the rim
// subtends a straight angle at the focus, never a negative one from a
// rounding below zero.
TEST_F(AntennaSamples, ReflectorRimInTheFocalPlaneSubtendsAStraightAngle)
{
    // The distance from the rim plane to the focus is F - D^2 / 16F, which is zero at F = D / 4:
    // for D = 10 lambda it is 2.5 - 100 / 40. The sizes and frequencies vary so that the rounding
    // around zero varies too.
    const Values cases[] = {{{"f0", 1}, {"dia", 5}, {"fd", 0.25}},
                            {{"f0", 1}, {"dia", 20}, {"fd", 0.25}},
                            {{"f0", 100}, {"dia", 17}, {"fd", 0.25}},
                            {{"fd", 0.25}}};
    for (const Values &values : cases)
        EXPECT_EQ(RowValue(Built("ant_reflector", values), "Edge illumination angle"), "180 deg");
    // At F = D = 10 lambda the rim is 10 - 0.625 = 9.375 lambda from the focus: 2 atan(5 / 9.375)
    // = 56.1 degrees.
    EXPECT_EQ(RowValue(Built("ant_reflector", {{"fd", 1}}), "Edge illumination angle"), "56.1 deg");
}

// --- Phased array ---------------------------------------------------------------

TEST_F(AntennaSamples, ArrayDefaultsRaiseTheSpacingAndWrapThePortPhases)
{
    const Build b = Built("ant_array");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.name, "array");
    ASSERT_EQ(b.notes.size(), 2);
    EXPECT_EQ(b.notes[0], "Spacing 0.7 lambda is smaller than the radiator width; 0.75 lambda is used.");
    EXPECT_EQ(b.notes[1], "All radiators are active at once, each with its own phase, so the S-matrix is not "
                          "written: the result is seen in the radiation pattern and in the field.");
    EXPECT_EQ(RowLabels(b), (QStringList{"Wavelength lambda", "Radiators", "Phase shift between neighbours",
                                          "Beam width at -3 dB", "No grating lobes"}));
    // Width and spacing are whole cells of lambda / 20: 0.6 lambda is 12 cells and 0.75 lambda is
    // 15.
    EXPECT_EQ(RowValue(b, "Radiators"), "6 pcs., width 17.99 mm, spacing 22.48 mm (0.75 lambda)");
    // -360 * 0.75 * sin(20) = -92.3 degrees. The raised spacing enters here, not the 0.7 that was
    // asked for.
    EXPECT_EQ(RowValue(b, "Phase shift between neighbours"), "-92.3 deg");
    // 50.8 / (6 * 0.75 * cos 20) = 12.0 degrees.
    EXPECT_EQ(RowValue(b, "Beam width at -3 dB"), "approx. 12 deg (50.8 lambda / N d cos)");
    // The limit is 1 / (1 + sin 20) = 0.745, so the raised default spacing just exceeds it.
    EXPECT_EQ(RowValue(b, "No grating lobes"), "NO: d/lambda = 0.75 >= 0.745, a second beam will appear");
    EXPECT_EQ(p.description, "Array of 6 radiators, spacing 22.48 mm, scan to 20 deg., 10 GHz.");

    // Multiples of -92.35 brought into the range from -180 to 180: the third port has -184.7 + 360
    // = 175.3, the fifth -369.4 + 360 = -9.4.
    const double expected[] = {0, -92.3, 175.3, 83.0, -9.4, -101.7};
    ASSERT_EQ(p.ports.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const tpl::Port &port = p.ports[i];
        EXPECT_EQ(port.name, QStringLiteral("radiator %1").arg(i + 1));
        EXPECT_TRUE(port.active);
        EXPECT_EQ(port.side, 0);
        EXPECT_NEAR(Degrees(port.phase), expected[i], 0.05);
    }
    // The first port is the reference, so its phase is exactly zero and not merely close to it.
    EXPECT_EQ(p.ports[0].phase, 0.0);
}

// Single beam while d / lambda < 1 / (1 + |sin scan|).
TEST_F(AntennaSamples, ArrayGratingLobeRowForSpacingsWithAndWithoutASecondBeam)
{
    struct Row
    {
        double pitch, scan;
        const char *verdict, *phaseStep;
    };
    // The limit uses the size of the scan angle, the phase step its sign: a scan of -30 gives 1 /
    // 1.5 = 0.667 and -360 * 1.2 * (-0.5) = +216 degrees.
    const Row rows[] = {
        {0.9, 0, "yes: d/lambda = 0.9 < 1", "0 deg"},
        {0.8, 10, "yes: d/lambda = 0.8 < 0.852", "-50 deg"},
        {1.2, -30, "NO: d/lambda = 1.2 >= 0.667, a second beam will appear", "216 deg"},
        {2, 60, "NO: d/lambda = 2 >= 0.536, a second beam will appear", "-624 deg"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.verdict);
        const Build b = Built("ant_array", {{"pitch", row.pitch}, {"scan", row.scan}});
        EXPECT_EQ(RowValue(b, "No grating lobes"), row.verdict);
        // The row shows the full step, while the ports below carry it reduced to one turn: 216
        // degrees becomes -144 at the second port.
        EXPECT_EQ(RowValue(b, "Phase shift between neighbours"), row.phaseStep);  // not reduced
        EXPECT_EQ(b.notes.size(), 1);  // no spacing note
        for (const tpl::Port &port : b.project.ports) {
            EXPECT_GE(port.phase, -M_PI);
            EXPECT_LE(port.phase, M_PI);
        }
        // Without a scan no port may pick up a phase, not even a rounding error.
        if (row.scan == 0) {
            for (const tpl::Port &port : b.project.ports)
                EXPECT_EQ(port.phase, 0.0);
        }
    }
    // A negative scan angle steps the phase up: the second port leads.
    EXPECT_GT(Built("ant_array", {{"scan", -20}}).project.ports[1].phase, 0);
    EXPECT_LT(Built("ant_array", {{"scan", 20}}).project.ports[1].phase, 0);
}

TEST_F(AntennaSamples, ArrayHasTwoWallsPerRadiatorAnOpenLeftEdgeAndNoSMatrix)
{
    const Build b = Built("ant_array", {{"count", 3}, {"pitch", 1}});
    const tpl::Project &p = b.project;
    EXPECT_FALSE(p.sMatrixOn);
    EXPECT_TRUE(p.patternOn);
    ASSERT_EQ(p.ports.size(), 3);
    // Three absorbers, then two walls for each of the three radiators; the indices 3 + 2i and 4 +
    // 2i below rest on this layout.
    ASSERT_EQ(p.shapes.size(), 3 + 6);
    const QStringList absorbers = {"absorber right", "absorber top", "absorber bottom"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.shapes[i].name, absorbers[i]);
        EXPECT_EQ(p.shapes[i].material, 2);
        EXPECT_GT(p.shapes[i].x1, 0);  // nothing on the left edge
    }
    const double step = p.delta, d = snap(kLambda, step), length = snap(0.75 * kLambda, step);
    // A twentieth of the wavelength, 29.9792458 / 20, rounded to six decimals. The array has no
    // standard waveguide to take its step from.
    EXPECT_EQ(step, 1.498962);
    // 6 lambda is 120 cells and the radiator length 15, so the box is 135 cells wide.
    EXPECT_EQ(Cells(p.xMax, step), std::lround((6 * kLambda + length) / step));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const tpl::Shape &low = p.shapes[3 + 2 * i], &high = p.shapes[4 + 2 * i];
        EXPECT_EQ(low.name, QStringLiteral("radiator %1, bottom").arg(i + 1));
        EXPECT_EQ(high.name, QStringLiteral("radiator %1, top").arg(i + 1));
        EXPECT_EQ(low.kind, 3);
        // The walls begin at x = 0, on the same edge as the ports, and stay level. The middle
        // point again divides a straight line in half.
        EXPECT_EQ(low.vertices, (QList<QPointF>{{0, low.vertices[0].y()}, {length / 2, low.vertices[0].y()},
                                                {length, low.vertices[0].y()}}));
        EXPECT_NEAR(high.vertices[0].y() - low.vertices[0].y(), 12 * step, kMm);
        // Measured from the first lower wall, so an error in the spacing cannot hide in the
        // position of the whole array.
        EXPECT_NEAR(low.vertices[0].y() - p.shapes[3].vertices[0].y(), i * d, kMm);
        const tpl::Port &port = p.ports[i];
        EXPECT_EQ(port.apertureFrom, low.vertices[0].y());
        EXPECT_EQ(port.apertureTo, high.vertices[0].y());
    }
    // The array sits in the middle of the box, on the grid.
    const double y0 = p.shapes[3].vertices[0].y();
    // The array takes one radiator width and two spacings, 12 + 2 * 20 = 52 cells. Half of the
    // remaining height lies below it, rounded to the grid.
    EXPECT_NEAR(y0, snap((p.yMax - (0.6 * kLambda + 2 * d)) / 2, step), kMm);
}

// The phases travel in the task file as each port's seventh parameter.
TEST_F(AntennaSamples, ArrayPhasesSurviveTheTaskFile)
{
    // A step of 360 * 0.75 * sin(45) = 190.9 degrees exceeds half a turn, so reduced phases of
    // both signs go through the file.
    const tpl::Project p = Built("ant_array", {{"count", 8}, {"scan", -45}}).project;
    const tpl::ReadResult read = tpl::parseTaskText(tpl::buildTaskFiles(p).at(0).taskText, QString());
    // The parser's messages are printed and the test ends here, before ports that may not have
    // been read are indexed.
    ASSERT_TRUE(read.errors.isEmpty()) << read.errors.join("; ").toStdString();
    ASSERT_EQ(read.project.ports.size(), 8);
    // The phases pass through decimal text, so they are compared within a tolerance and not bit
    // for bit.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(read.project.ports[i].phase, p.ports[i].phase, 1e-8) << i + 1;
}

// --- Both languages -------------------------------------------------------------

TEST(AntennaSampleTexts, BothLanguagesBuildTheSameTaskWithEveryPlaceholderFilled)
{
    for (const char *id : {"ant_open_wg", "ant_horn", "ant_lens_horn", "ant_reflector", "ant_array"})
        samplestest::ExpectSameTaskInBothLanguages(id, {});

    samplestest::LanguageGuard russian(false);
    // The numbers repeat those of the English tests above; only words, units and signs differ. A
    // change to a formula therefore has to be carried over to both places.
    EXPECT_EQ(RowValue(Built("ant_horn"), "Угол раскрыва"), "41.1°");
    EXPECT_EQ(RowValue(Built("ant_horn"), "Ширина ДН по уровню -3 дБ"), "≈ 17° (косинусный раскрыв, 68 λ/A)");
    EXPECT_EQ(RowValue(Built("ant_open_wg"), "Питание"), "WR-90, a = 22.86 мм, отсечка 6.557 ГГц");
    EXPECT_EQ(RowValue(Built("ant_lens_horn"), "Фазовая ошибка без линзы"), "0.75 λ на краю (270°)");
    EXPECT_EQ(RowValue(Built("ant_reflector"), "Угол облучения края"), "128°");
    const Build array = Built("ant_array");
    EXPECT_EQ(RowValue(array, "Без дифракционных лепестков"), "НЕТ: d/λ = 0.75 >= 0.745 — появится второй луч");
    EXPECT_EQ(array.notes[0], "Шаг 0.7 λ меньше ширины излучателя — взят 0.75 λ.");
    // Names inside the project are translated too, not just the rows and notes.
    EXPECT_EQ(array.project.ports[2].name, "излучатель 3");
    EXPECT_EQ(Built("ant_lens_horn").project.variants[0].name, "без линзы");
}
