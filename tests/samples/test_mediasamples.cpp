// The media samples built from their defaults and from chosen values: the
// channel and open-space layouts, the grids worked out for the defaults,
// the exact datasheet numbers and the permittivity map written beside the
// task.
#include "epsfile.h"
#include "formula.h"
#include "mediasamples.h"
#include "registry.h"
#include "samplestesthelpers.h"
#include "standards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using namespace tpl::samples;

namespace {

using samplestest::kMm;
using samplestest::Built;
using samplestest::RowValue;
using samplestest::ShapeNamed;

using MediaSamples = samplestest::InEnglish;

// The samples whose tasks are compared between the two languages further down.
const char *const kMediaIds[] = {"med_slab", "med_grad", "med_eps_file", "med_luneburg"};

} // namespace

// --- Registration ------------------------------------------------------------

TEST_F(MediaSamples, AddMediaAppendsTheFamilyInOrderAfterWhatTheListHolds)
{
    // The list already holds one sample, which shows that addMedia appends its eleven and neither
    // clears nor reorders what was there.
    QList<Sample> list;
    Sample kept;
    kept.id = QStringLiteral("keep");
    list.append(kept);
    addMedia(list);
    ASSERT_EQ(list.size(), 12);
    EXPECT_EQ(list[0].id, "keep");
    // These strings must outlive the table below, whose rows hold references to them.
    const QString channel = channelRemark(), open = openSpaceRemark(), none;
    const struct
    {
        const char *id;
        int kernel;
        const QString &remark;
    } rows[] = {{"med_slab", 0, channel},     {"med_grad", 0, channel},     {"med_eps_file", 0, open},
                {"med_luneburg", 0, open},    {"pl_slab", 1, none},         {"pl_magnetized", 1, none},
                {"pl_column", 1, none},       {"rcs_cylinder", 0, open},    {"rcs_strip", 0, open},
                {"rcs_airfoil", 0, open},     {"rcs_coated", 1, open}};
    for (int i = 0; i < 11; ++i) {
        const Sample &s = list[i + 1];
        EXPECT_EQ(s.id, rows[i].id);
        EXPECT_EQ(s.category, "media");
        EXPECT_EQ(s.kernel, rows[i].kernel) << rows[i].id;
        EXPECT_TRUE(s.description.endsWith(rows[i].remark)) << rows[i].id;
        // Beyond the remark there must be more than 50 characters of the sample's own text.
        EXPECT_GT(s.description.size(), rows[i].remark.size() + 50) << rows[i].id;
        // The plasma samples end with their own text, not a remark.
        if (rows[i].remark.isEmpty()) {
            // Every string ends with an empty one, so the check above says nothing for the plasma
            // rows; they need this separate proof that no remark was added.
            EXPECT_FALSE(s.description.endsWith(channel) || s.description.endsWith(open)) << rows[i].id;
            EXPECT_FALSE(s.description.endsWith("\n")) << rows[i].id;
        }
    }
    EXPECT_TRUE(channel.startsWith("\n\nA plane wave at normal incidence"));
    EXPECT_TRUE(open.startsWith("\n\nOpen space is a box"));
    samplestest::LanguageGuard russian(false);
    // The remarks are asked for again, since the strings taken earlier stay in English.
    EXPECT_TRUE(channelRemark().startsWith("\n\nПлоская волна"));
    EXPECT_TRUE(openSpaceRemark().startsWith("\n\nОткрытое пространство"));
}

TEST_F(MediaSamples, TheRegistryListsTheFamilyAfterMicrostripAndTheParametersInOrder)
{
    const QList<Sample> &samples = all();
    int first = -1;
    for (int i = 0; i < samples.size(); ++i) {
        if (samples[i].id == "med_slab") {
            first = i;
            break;
        }
    }
    // This covers two failures at once: -1 when the sample isn't found, and 0 when nothing stands
    // before it. Either would make first - 1 an invalid index.
    ASSERT_GT(first, 0);
    EXPECT_TRUE(samples[first - 1].id.startsWith("ms_"));
    const struct
    {
        const char *id;
        QStringList keys;
    } rows[] = {{"med_slab", {"eps", "t", "flo", "fhi"}},
                {"med_grad", {"eps", "len", "f0"}},
                {"med_eps_file", {"eps", "f0"}},
                {"med_luneburg", {"r", "f0"}},
                {"pl_slab", {"std", "fp", "t"}},
                {"pl_magnetized", {"std", "fp", "fce", "t"}},
                {"pl_column", {"std", "fp", "r"}},
                {"rcs_cylinder", {"r", "flo", "fhi"}},
                {"rcs_strip", {"w", "f0", "step"}},
                {"rcs_airfoil", {"c", "t", "f0", "step"}},
                {"rcs_coated", {"r", "t", "fp", "flo", "fhi"}}};
    // The whole family must fit in the list before the loop indexes it.
    ASSERT_LE(first + int(std::size(rows)), samples.size());
    for (int i = 0; i < int(std::size(rows)); ++i) {
        ASSERT_EQ(samples[first + i].id, rows[i].id);
        QStringList keys;
        for (const Param &p : samples[first + i].params)
            keys << p.key;
        // Comparing lists checks the order of the parameters as well as their presence.
        EXPECT_EQ(keys, rows[i].keys) << rows[i].id;
        // Each sample of the family needs an entry of verified results. The assertion keeps the
        // lookups after the loop from following a null pointer.
        ASSERT_NE(verifiedEntry(samples[first + i]), nullptr) << rows[i].id;
    }
    EXPECT_EQ(verifiedEntry(*find("med_grad"))->rows[4].label, "2.5 GHz (smooth profile)");
    EXPECT_EQ(verifiedEntry(*find("med_eps_file"))->rows[0].value, "|S11| -32.5 dB");
}

TEST_F(MediaSamples, DefaultMediaStandardIsTheWr284Row)
{
    const int index = defaultMediaStandard();
    ASSERT_GE(index, 0);
    EXPECT_TRUE(waveguideStandards().at(index).name.startsWith("WR-284"));
    // No earlier row may match, so the index is that of the first WR-284 row.
    for (int i = 0; i < index; ++i)
        EXPECT_FALSE(waveguideStandards().at(i).name.startsWith("WR-284"));
    const Param p = standardParam(index);
    EXPECT_EQ(p.key, "std");
    EXPECT_EQ(p.value, index);
    // The parameter's value is a row index, so its upper limit is the last row of the table.
    EXPECT_EQ(p.max, waveguideStandards().size() - 1);
    EXPECT_EQ(p.label, "Waveguide cross-section");
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(standardParam(index).label, "Сечение волновода");
}

TEST_F(MediaSamples, ChannelWallsAreTwoMagneticPolylines)
{
    // A BuildState numbers its blocks from 1 even without resetProject, so two walls leave 3 as
    // the next number.
    BuildState state;
    addChannelWalls(state, 100, 10, 40);
    const QList<tpl::Shape> &shapes = state.project.shapes;
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[0].name, "channel, bottom");
    EXPECT_EQ(shapes[1].name, "channel, top");
    // Each wall is a line of three points, with the middle one halfway along the length: 50 for
    // 100.
    EXPECT_EQ(shapes[0].vertices, (QList<QPointF>{{0, 10}, {50, 10}, {100, 10}}));
    EXPECT_EQ(shapes[1].vertices, (QList<QPointF>{{0, 40}, {50, 40}, {100, 40}}));
    for (const tpl::Shape &s : shapes) {
        EXPECT_EQ(s.kind, 3);
        EXPECT_EQ(s.material, 1);
    }
    EXPECT_EQ(state.nextBlock, 3);
}

// --- The channel samples -------------------------------------------------------

TEST_F(MediaSamples, SlabDefaultsGiveTheWorkedGridLayerAndExactRows)
{
    const Build b = Built("med_slab");
    const tpl::Project &p = b.project;
    // With a step of 0.6 every edge checked below falls on a grid line: the field is 517 by 27
    // cells, the channel 21 cells high with 3 cells left on each side, and the layer 17 cells
    // thick, in the middle of the length.
    EXPECT_NEAR(p.delta, 0.6, kMm);
    EXPECT_NEAR(p.xMax, 310.2, kMm);
    EXPECT_NEAR(p.yMax, 16.2, kMm);
    const tpl::Shape *bottom = ShapeNamed(b, "channel, bottom"), *top = ShapeNamed(b, "channel, top");
    const tpl::Shape *layer = ShapeNamed(b, "layer");
    // ShapeNamed results are used as pointers below, so all three must be found first.
    ASSERT_TRUE(bottom && top && layer);
    EXPECT_NEAR(bottom->vertices[0].y(), 1.8, kMm);
    EXPECT_NEAR(top->vertices[0].y(), 14.4, kMm);
    EXPECT_NEAR(layer->x1, 150, kMm);
    EXPECT_NEAR(layer->x2, 160.2, kMm);
    // The two channel walls take blocks 1 and 2, which leaves 3 for the layer.
    EXPECT_EQ(layer->id, 3);
    EXPECT_EQ(layer->eps, 4);
    ASSERT_EQ(p.frequencies.size(), 33);
    EXPECT_EQ(p.frequencies.first(), 2);
    EXPECT_NEAR(p.frequencies.last(), 12, 1e-9);
    EXPECT_EQ(p.runTime, 20);
    EXPECT_EQ(p.description, "Plane wave on a dielectric layer: eps = 4, thickness 10.2 mm.");
    ASSERT_EQ(p.ports.size(), 2);
    EXPECT_FALSE(p.ports[1].active);
    // A port made by the kit in a scratch state serves as the reference, so the test follows the
    // kit's defaults instead of repeating them. It confirms that the sample leaves the second
    // port's permittivity settings alone.
    BuildState kit;
    const tpl::Port kitPort = addPort(kit, "p", 1, false, 1, 0, 1);
    EXPECT_EQ(p.ports[1].eps, kitPort.eps);
    EXPECT_EQ(p.ports[1].epsFromMedium, kitPort.epsFromMedium);
    // Half a wave fits inside the layer when f = 299.792458 / (2 * 10.2 * sqrt(4)) = 7.348 GHz.
    EXPECT_TRUE(RowValue(b, "Layer is transparent at").startsWith("7.348 GHz"));
    // The refractive index is sqrt(4) = 2, so the reflection of one boundary is (2 - 1) / (2 + 1)
    // = 0.333.
    EXPECT_EQ(RowValue(b, "Single boundary (half-space)"), "|Gamma| = 0.333");
    // The rows cover the two ends of the band and its middle, (2 + 12) / 2 = 7.
    for (const char *f : {"2", "7", "12"})
        EXPECT_TRUE(RowValue(b, QStringLiteral("Exact, %1 GHz").arg(f)).startsWith("|S11| = ")) << f;
    // At the transparency frequency the layer is half a wavelength thick
    // inside: the exact row there must show no reflection.
    const Build tuned = Built("med_slab", {{"flo", 7.348}, {"fhi", 7.348}});
    // Rounding may leave the transmission a hair below or above one, so zero is accepted with
    // either sign.
    EXPECT_TRUE(RowValue(tuned, "Exact, 7.348 GHz").endsWith("|S21| = -0.0 dB") ||
                RowValue(tuned, "Exact, 7.348 GHz").endsWith("|S21| = 0.0 dB"))
        << RowValue(tuned, "Exact, 7.348 GHz").toStdString();
}

TEST_F(MediaSamples, GradDefaultsGiveTheFormulaProfileAndTwoVariants)
{
    const Build b = Built("med_grad");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.delta, 1);
    EXPECT_NEAR(p.xMax, 180, kMm);
    EXPECT_NEAR(p.yMax, 36, kMm);
    ASSERT_EQ(p.shapes.size(), 5);
    // Both layers are in the task at once, and the variants decide which one is calculated.
    const tpl::Shape &sharp = p.shapes[2], &smooth = p.shapes[3];
    EXPECT_EQ(sharp.id, 3);
    EXPECT_EQ(smooth.id, 4);
    EXPECT_FALSE(sharp.epsProfile);
    EXPECT_TRUE(smooth.epsProfile);
    EXPECT_FALSE(smooth.epsFromFile);
    // At the left edge x = -30 gives 1 + 5 * 0 / 60 = 1, and at the right edge x = 30 gives 1 + 5
    // * 60 / 60 = 6.
    EXPECT_EQ(smooth.epsFormula, "1+(5.0)*(x+30.0)/60.0");
    EXPECT_EQ(smooth.epsFile, "grad");
    EXPECT_NEAR(smooth.x1, 60, kMm);
    EXPECT_NEAR(smooth.x2, 120, kMm);
    // x runs from the rectangle's centre: 1 at its left edge, eps at its right.
    const tpl::Formula formula = tpl::parseFormula(smooth.epsFormula, 0);
    ASSERT_TRUE(formula.ok);
    // Every name in the formula must be a variable known at a point, otherwise it couldn't be
    // evaluated.
    EXPECT_TRUE(formula.unknownNames(tpl::pointVariables(0, 0.0, 0.0)).isEmpty());
    EXPECT_NEAR(formula.evaluateAt(-30, 5).second, 1, 1e-12);
    EXPECT_NEAR(formula.evaluateAt(30, 5).second, 6, 1e-12);
    ASSERT_EQ(p.variants.size(), 2);
    EXPECT_EQ(p.variants[0].name, "sharp boundary");
    EXPECT_EQ(p.variants[0].suffix, "step");
    // Each variant switches off the layer of the other by block number: the sharp one disables 4
    // and the smooth one 3. A block added before the layers would shift these numbers, so the
    // lists must be kept in step with the order of the adders.
    EXPECT_EQ(p.variants[0].disabledShapes, QList<int>{4});
    EXPECT_EQ(p.variants[1].name, "smooth profile");
    EXPECT_EQ(p.variants[1].suffix, "taper");
    EXPECT_EQ(p.variants[1].disabledShapes, QList<int>{3});
    ASSERT_EQ(p.frequencies.size(), 16);
    EXPECT_EQ(p.frequencies.first(), 2.5);
    EXPECT_NEAR(p.frequencies.last(), 10, 1e-9);
    EXPECT_EQ(p.runTime, 30);
    ASSERT_EQ(p.ports.size(), 2);
    // The second port is given eps = 6 outright, the value the profile reaches at its right edge,
    // and doesn't take it from the medium.
    EXPECT_EQ(p.ports[1].eps, 6);
    EXPECT_FALSE(p.ports[1].epsFromMedium);
    // One boundary between 1 and 6 reflects (sqrt(6) - 1) / (sqrt(6) + 1) = 0.420, or -7.5 dB, and
    // this ratio doesn't contain the frequency.
    EXPECT_EQ(RowValue(b, "Sharp boundary, exact"), "|S11| = -7.5 dB at all frequencies");
}

TEST_F(MediaSamples, EverySampleGivesTheSameTaskInBothLanguages)
{
    for (const char *id : kMediaIds)
        samplestest::ExpectSameTaskInBothLanguages(id, {});
    samplestest::LanguageGuard russian(false);
    // The shape, port and row names are worded during the build, so the sample is built after the
    // switch to Russian.
    const Build b = Built("med_slab");
    QStringList names;
    for (const tpl::Shape &s : b.project.shapes)
        names << s.name;
    for (const tpl::Port &port : b.project.ports)
        names << port.name;
    EXPECT_EQ(names, (QStringList{"канал, низ", "канал, верх", "слой", "вход 1", "вход 2"}));
    EXPECT_TRUE(RowValue(b, "Точно, 2 ГГц").startsWith("|S11| = "));
    EXPECT_EQ(RowValue(b, "Одна граница (полупространство)"), "|Г| = 0.333");
}

// --- The open-space samples -----------------------------------------------------

TEST_F(MediaSamples, EpsFileDefaultsPlaceTheMapAndWriteItOnTheTaskGrid)
{
    const Build b = Built("med_eps_file");
    const tpl::Project &p = b.project;
    // At a step of 0.8 the field is 299 by 262 cells. The map is 112 cells wide and its centre
    // lies on a grid node, 150 cells along and 131 up.
    EXPECT_NEAR(p.delta, 0.8, kMm);
    EXPECT_NEAR(p.xMax, 239.2, kMm);
    EXPECT_NEAR(p.yMax, 209.6, kMm);
    ASSERT_EQ(p.shapes.size(), 4);
    const tpl::Shape &map = p.shapes[3];
    EXPECT_EQ(map.id, 4);
    EXPECT_NEAR((map.x1 + map.x2) / 2, 120, kMm);
    EXPECT_NEAR((map.y1 + map.y2) / 2, 104.8, kMm);
    EXPECT_NEAR(map.x2 - map.x1, 89.6, kMm);
    EXPECT_TRUE(map.epsProfile);
    EXPECT_TRUE(map.epsFromFile);
    EXPECT_EQ(map.epsFile, "lens");
    ASSERT_EQ(p.ports.size(), 1);
    // Four shapes come first, so the port is block 5.
    EXPECT_EQ(p.ports[0].id, 5);
    // The aperture stays 6 cells, 4.8 mm, away from the lower and upper edges of the field.
    EXPECT_NEAR(p.ports[0].apertureFrom, 4.8, kMm);
    EXPECT_NEAR(p.ports[0].apertureTo, 204.8, kMm);
    EXPECT_EQ(p.frequencies, QList<double>{10});
    EXPECT_EQ(p.runTime, 20);
    EXPECT_EQ(RowValue(b, "File"), "lens.eps next to the task, grid 0.8 mm");
    EXPECT_TRUE(RowValue(b, "Distribution").contains("/29.87 mm^2)")) << RowValue(b, "Distribution").toStdString();

    // The file's key is the shape's epsFile with .eps added; the two must match for the task to
    // find its map.
    ASSERT_EQ(b.companions.keys(), QStringList{"lens.eps"});
    const QByteArray bytes = b.companions.value("lens.eps");
    tpl::EpsGrid grid;
    ASSERT_TRUE(tpl::readEpsHeader(bytes, &grid));
    // Values sit on the nodes, so 112 cells need 113 of them in each direction.
    EXPECT_EQ(grid.nX, 113);
    EXPECT_EQ(grid.nY, 113);
    EXPECT_NEAR(grid.step, p.delta, 1e-12);
    // Coordinates in the map count from the centre of the rectangle, hence minus half of 89.6.
    EXPECT_NEAR(grid.xmin, -44.8, 1e-9);
    EXPECT_NEAR(grid.ymin, -44.8, 1e-9);
    const QList<double> values = tpl::readEpsValues(bytes, grid);
    ASSERT_EQ(values.size(), 113 * 113);
    // Rows follow one another, so a node is found at row * 113 + column, and the centre is row 56,
    // column 56.
    EXPECT_NEAR(values[56 * 113 + 56], 2, 1e-9);  // eps - 1 at the centre
    // The bump falls as exp(-r * r / (r0 * r0)), with r0 set so that the half-width is 1.5 r0.
    // Border nodes carry only the part of their cell inside the map, a quarter at a corner and a
    // half on an edge; the edge node thus holds 0.5 * 2 * exp(-2.25) = 0.105.
    const double r0 = 44.8 / 1.5;
    EXPECT_NEAR(values[0], 0.25 * 2 * std::exp(-2 * 44.8 * 44.8 / (r0 * r0)), 1e-9);  // corner share
    EXPECT_NEAR(values[56], 0.5 * 2 * std::exp(-44.8 * 44.8 / (r0 * r0)), 1e-9);      // edge share
}

TEST_F(MediaSamples, EpsFileRebuiltWithOtherValuesRewritesTheMapOnTheNewGrid)
{
    const struct
    {
        // The pairs range from a weak map at a low frequency to a strong one at a high frequency,
        // so the grid step changes widely.
        double eps, f0;
    } cases[] = {{1.2, 1}, {6, 20}, {10, 50}};
    for (const auto &c : cases) {
        const Build b = Built("med_eps_file", {{"eps", c.eps}, {"f0", c.f0}});
        ASSERT_EQ(b.companions.size(), 1);
        tpl::EpsGrid grid;
        const QByteArray bytes = b.companions.value("lens.eps");
        ASSERT_TRUE(tpl::readEpsHeader(bytes, &grid)) << c.eps << " " << c.f0;
        EXPECT_NEAR(grid.step, b.project.delta, 1e-12);
        const tpl::Shape &map = b.project.shapes[3];
        // Rounded to the nearest whole number, since the division may come out just under the true
        // cell count.
        EXPECT_EQ(grid.nX, std::lround((map.x2 - map.x1) / b.project.delta) + 1);
        // The map may have at most 226 nodes across, which bounds the size of the file however
        // fine the step gets.
        EXPECT_LE(grid.nX, 226);
        const QList<double> values = tpl::readEpsValues(bytes, grid);
        // Halving the counts finds the central node only if they are odd, so this also checks that
        // the map keeps a node at its centre.
        EXPECT_NEAR(values[(grid.nY / 2) * grid.nX + grid.nX / 2], c.eps - 1, 1e-9);
    }
}

TEST_F(MediaSamples, LuneburgDefaultsGiveTheLensFormulaAndFocus)
{
    const Build b = Built("med_luneburg");
    const tpl::Project &p = b.project;
    EXPECT_EQ(p.delta, 1);
    EXPECT_NEAR(p.xMax, 300, kMm);
    EXPECT_NEAR(p.yMax, 270, kMm);
    ASSERT_EQ(p.shapes.size(), 4);
    const tpl::Shape &lens = p.shapes[3];
    EXPECT_EQ(lens.id, 4);
    EXPECT_EQ(lens.kind, 1);
    EXPECT_TRUE(lens.epsProfile);
    EXPECT_FALSE(lens.epsFromFile);
    // The radius is 2.5 wavelengths at 10 GHz, 2.5 * 29.9792458 = 74.9481145. It isn't snapped to
    // the 1 mm grid.
    EXPECT_EQ(lens.epsFormula, "2-(r/74.9481145)*(r/74.9481145)");
    const tpl::Formula formula = tpl::parseFormula(lens.epsFormula, 0);
    ASSERT_TRUE(formula.ok);
    EXPECT_TRUE(formula.unknownNames(tpl::pointVariables(0, 0.0, 0.0)).isEmpty());
    EXPECT_NEAR(formula.evaluateAt(0, 0).second, 2, 1e-12);
    // The point (0, 74.9481145) lies on the rim, where r equals the radius and the value falls to
    // 2 - 1 = 1, so the lens meets the surrounding space without a jump.
    EXPECT_NEAR(formula.evaluateAt(0, 74.9481145).second, 1, 1e-9);
    // The lens centre is at x = 135, so the far edge lies at 135 + 74.95 = 209.9, and y = 135 is
    // half the field height.
    EXPECT_EQ(RowValue(b, "Focus"), "on the opposite edge: x = 209.9 mm, y = 135 mm");
    EXPECT_EQ(RowValue(b, "Radius"), "74.95 mm (2.5 lambda)");
    EXPECT_EQ(p.runTime, 25);
    EXPECT_TRUE(p.sMatrixOn);
    EXPECT_TRUE(p.patternOn);
    EXPECT_LE(p.patternTo, p.runTime);
    // The profile is a formula inside the task, so no map file goes with it, unlike med_eps_file.
    EXPECT_TRUE(b.companions.isEmpty());
}
