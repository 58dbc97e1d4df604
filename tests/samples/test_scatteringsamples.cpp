// The scattering samples: the open-space box lit from the left, the empty
// scene computed beside the body (a variant or the reference step of the
// rotation sweep), the angles of the sweep, the airfoil contour and the
// analytic echo widths in the datasheet.
#include "mediasamples.h"
#include "rfformulas.h"
#include "samplestesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;

namespace {

using samplestest::kMm;
using samplestest::Built;
using samplestest::RowValue;
using samplestest::ShapeNamed;

using ScatteringSamples = samplestest::InEnglish;

} // namespace

TEST_F(ScatteringSamples, PlaneWaveSourceIsAnAbsorberBoxOpenOnTheLeft)
{
    BuildState state;
    // The cell size has to be set before the source is added, because the strip thickness and the
    // aperture are worked out from it: five cells of 2 mm make strips of 10 mm.
    state.project.delta = 2;
    addPlaneWaveSource(state, 300, 200);
    const tpl::Project &p = state.project;
    EXPECT_EQ(p.xMin, 0);
    EXPECT_EQ(p.xMax, 300);
    EXPECT_EQ(p.yMin, 0);
    EXPECT_EQ(p.yMax, 200);
    QStringList names;
    for (const tpl::Shape &s : p.shapes) {
        names << s.name;
        EXPECT_EQ(s.material, 2);
    }
    // The order matters as well as the names, because the checks below and in the sample tests
    // address shapes by index. The left side has no strip, since the wave enters there.
    EXPECT_EQ(names, (QStringList{"absorber right", "absorber bottom", "absorber top"}));
    // The right strip begins at 300 - 10 = 290, and the bottom one ends at 10.
    EXPECT_EQ(p.shapes[0].x1, 290);
    EXPECT_EQ(p.shapes[1].y2, 10);
    ASSERT_EQ(p.ports.size(), 1);
    const tpl::Port &port = p.ports[0];
    // The port takes the number after the three strips, so the first object drawn later gets 5.
    EXPECT_EQ(port.id, 4);
    EXPECT_EQ(port.name, "plane wave");
    EXPECT_EQ(port.side, 0);
    EXPECT_TRUE(port.active);
    EXPECT_EQ(port.waveType, 1);
    // One cell clear of the five-cell strips.
    EXPECT_EQ(port.apertureFrom, 12);
    // Five cells of strip and one of clearance make 6 * 2 = 12 mm at either end, hence 200 - 12 =
    // 188.
    EXPECT_EQ(port.apertureTo, 188);
}

TEST_F(ScatteringSamples, RotationSweepRunsFromZeroToTheLastStepNotAbove180)
{
    // The count is the whole number of steps in 180 plus one for angle 0. A step of 7 fits 25
    // times, giving 26 angles up to 175. The step of 0.1 has no exact binary form, and the case
    // requires that 180 is still reached.
    const struct
    {
        double step;
        int count;
        double last;
    } cases[] = {{5, 37, 180}, {7, 26, 175}, {45, 5, 180}, {2, 91, 180}, {0.1, 1801, 180}};
    for (const auto &c : cases) {
        BuildState state;
        state.project.shapes.append(tpl::Shape());
        state.project.shapes[0].id = 9;
        setRotationSweep(state, {9}, {12, 34}, c.step);
        const tpl::Project &p = state.project;
        ASSERT_EQ(p.angles.size(), c.count) << c.step;
        EXPECT_EQ(p.angles.first(), 0);
        EXPECT_EQ(p.angles.last(), c.last) << c.step;
        EXPECT_TRUE(p.rotationOn);
        EXPECT_TRUE(p.referenceStep);
        EXPECT_TRUE(p.autoPivot);
        EXPECT_EQ(p.rotatedShapes, QList<int>{9});
        EXPECT_EQ(p.pivot, QPointF(12, 34));
        // The reference step without the object comes on top of the angles, so 37 angles make 38
        // steps.
        EXPECT_EQ(p.stepCount(), c.count + 1);
        // Each angle is rounded on its own to a thousandth.
        for (double a : p.angles)
            EXPECT_EQ(a, std::round(a * 1000) / 1000);
    }
    BuildState state;
    // The project has no shapes here. The angles depend on the step alone, so the sweep is filled
    // in all the same.
    setRotationSweep(state, {1}, {}, 45);
    EXPECT_EQ(state.project.angles, (QList<double>{0, 45, 90, 135, 180}));
    setRotationSweep(state, {1}, {}, 90);
    // The second sweep adds 0, 90 and 180 to the five angles already there. A caller that wants a
    // fresh sweep has to start with an empty list.
    EXPECT_EQ(state.project.angles.size(), 8) << "appended, not replaced";
}

TEST_F(ScatteringSamples, DefaultsGiveTheWorkedBoxesGridsAndSteps)
{
    // The step count follows from the others. Frequency sweeps multiply frequencies by variants:
    // 13 * 2 = 26 for the cylinder and 9 * 3 = 27 for the coated one. Rotation sweeps have 37
    // angles and a reference step, 38 in all.
    const struct
    {
        const char *id;
        const char *name;
        int kernel;
        double box;
        int frequencies;
        int steps;
        double runTime;
    } cases[] = {
        {"rcs_cylinder", "cyl", 0, 489, 13, 26, 30},
        {"rcs_strip", "strip", 0, 360, 1, 38, 25},
        {"rcs_airfoil", "airfoil", 0, 420, 1, 38, 30},
        {"rcs_coated", "coated", 1, 510, 9, 27, 35},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const Build b = Built(c.id);
        const tpl::Project &p = b.project;
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.kernel, c.kernel);
        EXPECT_EQ(p.delta, 1.5);
        EXPECT_NEAR(p.xMax, c.box, kMm);
        EXPECT_NEAR(p.yMax, c.box, kMm);
        EXPECT_EQ(p.frequencies.size(), c.frequencies);
        EXPECT_EQ(p.stepCount(), c.steps);
        EXPECT_EQ(p.runTime, c.runTime);
        // The S-matrix is gathered over the last quarter of the run, for example from 22.5 on in a
        // run of 30.
        EXPECT_EQ(p.sMatrixFrom, c.runTime * 0.75);
        EXPECT_TRUE(p.sMatrixOn);
        EXPECT_FALSE(p.patternOn);
        ASSERT_EQ(p.ports.size(), 1);
        EXPECT_EQ(p.ports[0].id, 4);
        // Six cells of 1.5 mm, the same clearance that the source test works out with cells of 2
        // mm.
        EXPECT_NEAR(p.ports[0].apertureFrom, 9, kMm);
        EXPECT_NEAR(p.ports[0].apertureTo, c.box - 9, kMm);
        // The object is drawn after the source, centred in the box.
        ASSERT_GE(p.shapes.size(), 4);
        // Indices 0 to 2 hold the absorber strips, so the object is the fourth shape and carries
        // id 5, after the port's 4.
        const tpl::Shape &body = p.shapes[3];
        EXPECT_EQ(body.id, 5);
        EXPECT_EQ(body.material, 0);
        double x1, x2, y1, y2;
        // The centre is taken from the bounding box so that one check serves the circle, the
        // segment and the polygon alike.
        body.bounds(&x1, &x2, &y1, &y2);
        EXPECT_NEAR((x1 + x2) / 2, c.box / 2, 1e-6);
        EXPECT_NEAR((y1 + y2) / 2, c.box / 2, 1e-6);
        EXPECT_EQ(b.notes.size(), 1);
    }
    const tpl::Project cyl = Built("rcs_cylinder").project;
    EXPECT_EQ(cyl.frequencies,
              (QList<double>{2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8}));
    // Half of the 489 mm box.
    EXPECT_EQ(cyl.shapes[3].centre, QPointF(244.5, 244.5));
    EXPECT_EQ(cyl.shapes[3].outerRadius, 20);
    EXPECT_EQ(Built("rcs_coated").project.frequencies,
              (QList<double>{2, 2.75, 3.5, 4.25, 5, 5.75, 6.5, 7.25, 8}));
}

TEST_F(ScatteringSamples, FrequencySweepsComputeTheEmptySceneAsTheirFirstVariant)
{
    const tpl::Project cyl = Built("rcs_cylinder").project;
    ASSERT_EQ(cyl.variants.size(), 2);
    EXPECT_EQ(cyl.variants[0].name, "no object");
    EXPECT_EQ(cyl.variants[0].suffix, "ref");
    // The reference variant switches the body off by its shape id. If the drawing order changed
    // the id, this list would have to change with it, or the reference would still contain the
    // body.
    EXPECT_EQ(cyl.variants[0].disabledShapes, QList<int>{5});
    EXPECT_EQ(cyl.variants[1].name, "cylinder");
    EXPECT_EQ(cyl.variants[1].suffix, "body");
    EXPECT_TRUE(cyl.variants[1].disabledShapes.isEmpty());
    // The empty scene comes from a variant here, so no rotation with its own reference step is
    // used.
    EXPECT_FALSE(cyl.rotationOn);

    const Build coated = Built("rcs_coated");
    const tpl::Project &p = coated.project;
    const tpl::Shape *metal = ShapeNamed(coated, "cylinder");
    const tpl::Shape *sheath = ShapeNamed(coated, "plasma sheath");
    // Both pointers are tested first, because the checks that follow dereference them.
    ASSERT_TRUE(metal && sheath);
    EXPECT_EQ(metal->id, 5);
    EXPECT_EQ(sheath->id, 6);
    EXPECT_EQ(sheath->material, 3);
    EXPECT_EQ(sheath->eps, 1);
    // The sheath begins at the surface of the metal and is 10 mm thick, so its radii are 20 and 30
    // mm.
    EXPECT_EQ(sheath->innerRadius, 20);
    EXPECT_EQ(sheath->outerRadius, 30);
    EXPECT_EQ(sheath->centre, QPointF(255, 255));
    // Density is switched on and the magnetic field off, so the sheath is an unmagnetised plasma.
    EXPECT_TRUE(sheath->nOn);
    EXPECT_FALSE(sheath->bOn);
    // Neighbouring doubles near 2e17 lie 32 apart, so a tolerance of 1 in effect asks for the very
    // same number.
    EXPECT_NEAR(sheath->nValue, plasmaDensity(4), 1);
    // The lists name what is absent: both shapes for the reference, the sheath alone for the bare
    // metal, nothing for the full body.
    const struct
    {
        const char *name, *tag;
        QList<int> absent;
    } variants[] = {{"no object", "ref", {5, 6}}, {"metal", "metal", {6}}, {"metal + plasma", "plasma", {}}};
    ASSERT_EQ(p.variants.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.variants[i].name, variants[i].name);
        EXPECT_EQ(p.variants[i].suffix, variants[i].tag);
        EXPECT_EQ(p.variants[i].disabledShapes, variants[i].absent);
    }
    EXPECT_EQ(RowValue(coated, "Cylinder / sheath"), "radius 20 mm, sheath 10 mm");
    EXPECT_EQ(RowValue(coated, "Plasma"), "fp = 4 GHz, N = 198464752488286080 m^-3");
    // The row is for the cylinder without its sheath, and the false argument selects the electric
    // field across the axis.
    EXPECT_EQ(RowValue(coated, "Bare cylinder, Mie series (E perpendicular to the axis), 2 GHz"),
              QStringLiteral("sigma = %1 mm").arg(numberText(cylinderEchoWidth(false, 20, 2), 4)));
    EXPECT_EQ(p.description,
              "Metal cylinder in a plasma sheath: radius 20 mm, sheath 10 mm, fp = 4 GHz (X-mode).");
}

TEST_F(ScatteringSamples, CylinderRowsGiveKaAndTheMieEchoWidths)
{
    const Build b = Built("rcs_cylinder");
    // ka is 2 pi * 20 / wavelength: 125.66 / 149.9 = 0.838 at 2 GHz and 125.66 / 37.47 = 3.35 at 8
    // GHz.
    EXPECT_EQ(RowValue(b, "Cylinder"), "radius 20 mm, ka = 0.838 ... 3.35");
    const struct
    {
        const char *f;
        double ghz;
    } rows[] = {{"2", 2}, {"5", 5}, {"8", 8}};
    for (const auto &r : rows) {
        // The echo width is in millimetres. It is divided by 1000 before the logarithm because
        // dB*m refers to one metre, and the factor is 10 because it is a power quantity.
        const double sigma = cylinderEchoWidth(true, 20, r.ghz);
        EXPECT_EQ(RowValue(b, QStringLiteral("Mie series (E along the axis), %1 GHz").arg(r.f)),
                  QStringLiteral("sigma = %1 mm (%2 dB*m)")
                      .arg(numberText(sigma, 4), numberText(10 * std::log10(sigma / 1000), 3)));
    }
    // Large compared with the wavelength the echo width tends to pi r.
    const Build big = Built("rcs_cylinder", {{"r", 200}, {"flo", 40}, {"fhi", 50}});
    const QString high = RowValue(big, "Mie series (E along the axis), 50 GHz");
    // Split at spaces, the row reads "sigma", "=", number, so field 2 counted from zero is the
    // value.
    const double sigma = high.section(' ', 2, 2).toDouble();
    EXPECT_NEAR(sigma / (3.14159265 * 200), 1, 0.05) << high.toStdString();
    EXPECT_EQ(b.project.description, "Scattering of a plane wave by a metal cylinder of radius 20 mm.");
}

TEST_F(ScatteringSamples, StripRowsFollowPhysicalOpticsWithTheNullShownAsFloor)
{
    const Build b = Built("rcs_strip");
    const tpl::Project &p = b.project;
    const tpl::Shape *strip = ShapeNamed(b, "strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->kind, 3);
    // Across the wave at angle 0: a vertical segment through the centre.
    ASSERT_EQ(strip->vertices.size(), 2);
    EXPECT_NEAR(strip->vertices[0].x(), 180, kMm);
    EXPECT_NEAR(strip->vertices[1].x(), 180, kMm);
    // Two wavelengths at 5 GHz: 2 * 59.958 = 119.917 mm.
    EXPECT_NEAR(strip->vertices[1].y() - strip->vertices[0].y(), 119.9169832, 1e-6);
    EXPECT_EQ(p.rotatedShapes, QList<int>{strip->id});
    EXPECT_EQ(p.pivot, QPointF(180, 180));
    EXPECT_EQ(p.angles.size(), 37);
    EXPECT_EQ(p.frequencies, QList<double>{5});
    // With a rotation sweep the empty scene is the reference step, so there are no variants.
    EXPECT_TRUE(p.variants.isEmpty());
    EXPECT_EQ(RowValue(b, "Strip"), "width 119.9 mm (2 lambda)");
    EXPECT_EQ(RowValue(b, "Angles"), "0...180 deg in steps of 5 deg, 38 steps");
    // Broadside gives k * w * w = 0.10479 * 119.917 * 119.917 = 1507 mm, or 10 * log10(1.507) =
    // 1.78 dB*m.
    EXPECT_EQ(RowValue(b, "Phys. optics, rotation 0 deg"), "sigma = 1507 mm (1.78 dB*m)");
    // Away from broadside that value is multiplied by (cos(t) * sin(x) / x) squared, with x = k *
    // w * sin(t). At 10 degrees x = 2.182, and the factor 0.1366 gives 205.8 mm.
    EXPECT_TRUE(RowValue(b, "Phys. optics, rotation 10 deg").startsWith("sigma = 205.8 mm ("));
    // At 30 degrees x is 2 pi and the sine is zero but for rounding. The decibel figure is held at
    // -120, so the row does not depend on that residue.
    EXPECT_TRUE(RowValue(b, "Phys. optics, rotation 30 deg").endsWith(" mm (-120 dB*m)"))
        << RowValue(b, "Phys. optics, rotation 30 deg").toStdString();
    EXPECT_TRUE(RowValue(b, "Phys. optics, rotation 60 deg").startsWith("sigma = 3.141 mm ("));
    EXPECT_EQ(p.description, "RCS of a metal strip of width 119.9 mm at 5 GHz: rotation by steps.");

    const Build odd = Built("rcs_strip", {{"step", 7}});
    // The last angle is 25 * 7 = 175, yet the row still names the range 0...180. Its 27 steps are
    // 26 angles and the reference.
    EXPECT_EQ(odd.project.angles.last(), 175);
    EXPECT_EQ(RowValue(odd, "Angles"), "0...180 deg in steps of 7 deg, 27 steps");
}

TEST_F(ScatteringSamples, AirfoilIsTheNacaContourOf48VerticesAboutItsCentre)
{
    const Build b = Built("rcs_airfoil");
    const tpl::Project &p = b.project;
    const tpl::Shape *airfoil = ShapeNamed(b, "airfoil");
    ASSERT_NE(airfoil, nullptr);
    EXPECT_EQ(airfoil->kind, 2);
    const QList<QPointF> &v = airfoil->vertices;
    // The nose and the tail are shared by both sides: 2 + 23 upper + 23 lower = 48. Index 0 is the
    // nose, 24 the tail, and 48 - i lies opposite i.
    ASSERT_EQ(v.size(), 48);
    // Three wavelengths at 5 GHz, 3 * 59.958 mm.
    const double chord = 179.8754748;
    // Nose and trailing edge once each, on the axis.
    EXPECT_NEAR(v[0].x(), 210 - chord / 2, 1e-6);
    EXPECT_NEAR(v[0].y(), 210, 1e-9);
    EXPECT_NEAR(v[24].x(), 210 + chord / 2, 1e-6);
    EXPECT_NEAR(v[24].y(), 210, 1e-4);  // the closed edge leaves a trace of 1e-5 c
    // Upper side nose to tail, lower side back: a mirror image.
    for (int i = 1; i < 24; ++i) {
        EXPECT_NEAR(v[48 - i].x(), v[i].x(), 1e-9) << i;
        EXPECT_NEAR(v[48 - i].y() - 210, 210 - v[i].y(), 1e-9) << i;
        // Strictly growing x rules out repeated points and a contour that turns back on itself
        // along this side.
        EXPECT_GT(v[i].x(), v[i - 1].x()) << i;
    }
    // The profile is symmetric, so twice the greatest height above the axis is the thickness. It
    // is sampled at the vertices alone, which may miss the true peak slightly, hence the tolerance
    // of 0.002.
    double thickest = 0;
    for (const QPointF &pt : v)
        thickest = std::max(thickest, 2 * (pt.y() - 210));
    EXPECT_NEAR(thickest / chord, 0.12, 0.002);
    EXPECT_EQ(p.rotatedShapes, QList<int>{airfoil->id});
    EXPECT_EQ(p.pivot, QPointF(210, 210));
    EXPECT_EQ(RowValue(b, "Airfoil"), "NACA 0012, chord 179.9 mm (3 lambda)");
    EXPECT_EQ(RowValue(b, "Angles"), "0...180 deg in steps of 5 deg, 38 steps");
    EXPECT_EQ(p.description, "RCS of airfoil NACA 0012 with chord 179.9 mm at 5 GHz: rotation by steps.");

    // The designation has two digits for the thickness, so 6 percent must be padded to 06.
    const struct
    {
        double t;
        const char *designation;
    } thicknesses[] = {{6, "NACA 0006"}, {12, "NACA 0012"}, {24, "NACA 0024"}};
    for (const auto &c : thicknesses) {
        const Build t = Built("rcs_airfoil", {{"t", c.t}});
        EXPECT_TRUE(RowValue(t, "Airfoil").startsWith(QLatin1String(c.designation))) << c.t;
        EXPECT_TRUE(t.project.description.contains(QLatin1String(c.designation))) << c.t;
    }
}

TEST_F(ScatteringSamples, EverySampleGivesTheSameTaskInBothLanguages)
{
    for (const char *id : {"rcs_cylinder", "rcs_strip", "rcs_airfoil", "rcs_coated"})
        samplestest::ExpectSameTaskInBothLanguages(id, {});
    // The fixture runs in English; this guard switches to Russian for the rest of the test, so the
    // samples have to be built after it.
    samplestest::LanguageGuard russian(false);
    const Build strip = Built("rcs_strip");
    EXPECT_EQ(RowValue(strip, "Углы"), "0...180° с шагом 5°, шагов 38");
    EXPECT_EQ(RowValue(strip, "Физ. оптика, поворот 0°"), "σ = 1507 мм (1.78 дБ·м)");
    const tpl::Project coated = Built("rcs_coated").project;
    EXPECT_EQ(coated.variants[2].name, "металл + плазма");
    // The suffix is the same in both languages while the name is translated.
    EXPECT_EQ(coated.variants[2].suffix, "plasma");
}

TEST_F(ScatteringSamples, KernelRunsListTheEmptySceneAndTheAnglesInBothLanguages)
{
    const VerifiedRun *strip = verifiedEntry(*find("rcs_strip"));
    ASSERT_NE(strip, nullptr);
    // The reference without the object comes first, and angle 0 stands last, after the other
    // angles.
    ASSERT_EQ(strip->rows.size(), 5);
    EXPECT_EQ(strip->rows[0].label, "5 GHz (no object)");
    EXPECT_EQ(strip->rows[1].label, "angle 5 deg");
    EXPECT_EQ(strip->rows[4].label, "angle 0 deg");
    EXPECT_EQ(strip->rows[4].value, "|S11| -10.0 dB");
    const VerifiedRun *coated = verifiedEntry(*find("rcs_coated"));
    ASSERT_NE(coated, nullptr);
    // The coated cylinder's last row belongs to its last variant at the highest frequency, 8 GHz.
    ASSERT_EQ(coated->rows.size(), 10);
    EXPECT_EQ(coated->rows[9].label, "8 GHz (metal + plasma)");
    EXPECT_EQ(verifiedEntry(*find("rcs_cylinder"))->rows[3].label, "2 GHz (cylinder)");
    // This sample reports transmission as well; the strip row above has S11 alone.
    EXPECT_EQ(verifiedEntry(*find("pl_magnetized"))->rows[1].value, "|S11| -26.9 dB, |S21| -0.0 dB");
    samplestest::LanguageGuard russian(false);
    // The entry is fetched again after the switch, because its labels are read in the language now
    // in force.
    const VerifiedRun *airfoil = verifiedEntry(*find("rcs_airfoil"));
    ASSERT_NE(airfoil, nullptr);
    EXPECT_EQ(airfoil->rows[0].label, "5 ГГц (без объекта)");
    EXPECT_EQ(airfoil->rows[2].label, "угол 95°");
    EXPECT_EQ(verifiedEntry(*find("rcs_coated"))->rows[9].label, "8 ГГц (металл + плазма)");
    // The grid agrees with the default box of this sample: 280 cells of 1.5 mm make 420 mm.
    EXPECT_EQ(airfoil->grid, "сетка 280x280, шаг 1.5 мм, TIME 30 нс, шагов 38");
}
