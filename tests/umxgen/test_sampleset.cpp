// The reference projects as the generator builds them in memory.
#include "umxgenrun.h"

#include "projectvalidator.h"
#include "sampleset.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Compares the projects that referenceSet builds with tables of expected values, without writing
// any file. Each test gets its own fresh list from buildAll, so the tests share no state and can
// run in any order. The order of that list matters, because the first test matches projects to its
// rows by position, while the others look them up by name or loop over the whole list. find and
// shapeOf return pointers into the list, which therefore has to outlive them.
QList<tpl::Project> buildAll()
{
    QList<tpl::Project> out;
    for (const SampleBuilder &build : referenceSet())
        out.append(build());
    return out;
}

// Each value i * step + first, so that no error builds up along the sweep.
QList<double> range(double first, double step, int count)
{
    // The results are compared exactly with the project's frequencies, so the form of the
    // expression matters, not only its mathematical value. range(3.0, 0.1, 21) ends at 20 * 0.1 +
    // 3.0 = 5.0.
    QList<double> out;
    for (int i = 0; i < count; ++i)
        out.append(i * step + first);
    return out;
}

// The pointer refers to an element of set, so callers keep the list in a named variable; a
// temporary from buildAll() would be gone after the statement. An unknown name gives nullptr.
const tpl::Project *find(const QList<tpl::Project> &set, const char *name)
{
    for (const tpl::Project &p : set) {
        if (p.name == QLatin1String(name))
            return &p;
    }
    return nullptr;
}

// Looks up by block number, not by position: the blocks of plshapes are 1, 2, 30 and 31. The
// result points into the project and is nullptr if no shape has that id.
const tpl::Shape *shapeOf(const tpl::Project &project, int id)
{
    for (const tpl::Shape &s : project.shapes) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

} // namespace

TEST(ReferenceSet, ProjectsComeInWritingOrderWithTheirKernelFrequenciesShapesAndOutputs)
{
    // The two file names are separate columns because they need not agree: wg_p1 and wg_p2 each
    // have their own signal file but share the S-matrix name wg. macroSteps does not follow from
    // steps alone: ultra has four steps and still expects false, while the two sweeps expect true.
    struct Row
    {
        const char *name;
        int kernel;
        QList<double> frequencies;
        QList<int> shapeIds;
        int activePort;
        const char *signalFile;
        const char *sMatrixFile;
        int steps;
        bool macroSteps;
    };
    const QList<Row> rows = {
        {"wg_p1", 1, {4.0}, {1, 2}, 7, "wg_p1", "wg", 1, false},
        {"wg_p2", 1, {4.0}, {1, 2}, 12, "wg_p2", "wg", 1, false},
        {"pl_p1", 1, {4.0}, {1, 2, 20}, 7, "pl_p1", "pl", 1, false},
        {"pl_p2", 1, {4.0}, {1, 2, 20}, 12, "pl_p2", "pl", 1, false},
        {"sweep", 1, range(3.0, 0.1, 21), {1, 2}, 7, "wgm", "wgm", 21, true},
        {"wide", 1, range(1.0, 0.1, 41), {1, 2}, 7, "wd", "wd", 41, true},
        {"pulse", 1, {4.0}, {1, 2}, 7, "pulse", "pg", 1, false},
        {"edges", 0, {4.0}, {1, 2}, 7, "edges", "edg", 1, false},
        {"ultra", 0, {4.0}, {1, 2, 14}, 7, "u", "u", 4, false},
        {"plshapes", 1, {5.5}, {1, 2, 30, 31}, 7, "plshapes", "pls", 1, false},
    };
    const QList<tpl::Project> set = buildAll();
    // Stops the test on a different count, since the loop below uses the row index for both lists.
    ASSERT_EQ(set.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const tpl::Project &p = set.at(i);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(p.name, QLatin1String(r.name));
        EXPECT_EQ(p.kernel, r.kernel);
        EXPECT_EQ(p.frequencies, r.frequencies);
        QList<int> ids;
        for (const tpl::Shape &s : p.shapes)
            ids.append(s.id);
        EXPECT_EQ(ids, r.shapeIds);
        const QList<tpl::Port> active = tpl::activePorts(p);
        // Checked before at(0), which needs a non-empty list. ultra has one active port here too,
        // although its excitedPorts names both.
        ASSERT_EQ(active.size(), 1);
        EXPECT_EQ(active.at(0).id, r.activePort);
        EXPECT_EQ(p.signalFile, QLatin1String(r.signalFile));
        EXPECT_EQ(p.sMatrixFile, QLatin1String(r.sMatrixFile));
        EXPECT_EQ(p.stepCount(), r.steps);
        EXPECT_EQ(p.usesMacroSteps(), r.macroSteps);
    }
    // The sweeps end on their top frequency exactly.
    EXPECT_EQ(find(set, "sweep")->frequencies.last(), 5.0);
    // The last of 41 values is 40 * 0.1 + 1.0 = 5.0, compared without a tolerance.
    EXPECT_EQ(find(set, "wide")->frequencies.last(), 5.0);
}

TEST(ReferenceSet, EveryProjectSharesTheDomainRunAndOutputSettings)
{
    // The temporary list from buildAll lives until the loop ends, so the reference p stays valid
    // in the body.
    for (const tpl::Project &p : buildAll()) {
        SCOPED_TRACE(p.name.toStdString());
        EXPECT_EQ(p.canvasUnit, 0);
        EXPECT_EQ(p.xMin, 0.0);
        EXPECT_EQ(p.xMax, 240.0);
        EXPECT_EQ(p.yMin, 0.0);
        EXPECT_EQ(p.yMax, 80.0);
        EXPECT_EQ(p.delta, 1.0);
        EXPECT_EQ(p.runTime, 115.0);
        EXPECT_TRUE(p.topology);
        EXPECT_EQ(p.fieldExport, 0);
        EXPECT_TRUE(p.sMatrixOn);
        EXPECT_EQ(p.sMatrixFrom, 100.0);
        EXPECT_EQ(p.sMatrixTo, 110.0);
        EXPECT_FALSE(p.sMatrixLimitWideband);
        EXPECT_FALSE(p.patternOn);
        EXPECT_TRUE(p.patternFile.isEmpty());
        // The limits are checked although the pattern output is off, and they equal the S-matrix
        // limits. freqsPerTask below is likewise checked with splitTasks off.
        EXPECT_EQ(p.patternFrom, 100.0);
        EXPECT_EQ(p.patternTo, 110.0);
        EXPECT_FALSE(p.timeKey);
        EXPECT_FALSE(p.rotationOn);
        EXPECT_TRUE(p.autoPivot);
        EXPECT_TRUE(p.referenceStep);
        EXPECT_FALSE(p.splitTasks);
        EXPECT_EQ(p.freqsPerTask, 10);
        EXPECT_TRUE(p.description.isEmpty());
    }
}

TEST(ReferenceSet, PortsAreKernelFedH10PortsOverTheGuideAndOnlyPulseHasAGaussian)
{
    // The expected signal settings for both ports of every project. They also hold for the
    // Gaussian port of pulse, whose difference lies in the port's pulse fields and not in its
    // signal.
    tpl::Signal preset;
    preset.kind = 0;
    preset.amp = 1;
    preset.start = 0;
    preset.dur = 40;
    preset.f1 = 3;
    preset.f2 = 4.8;
    preset.tones = 10;
    preset.periods = 1;
    preset.width = 0.2;
    preset.rise = 0.05;
    preset.fall = 0.05;
    for (const tpl::Project &p : buildAll()) {
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_EQ(p.ports.size(), 2);
        // The index k selects the name, the id and the side together, so port 7 is on side 0 and
        // port 12 on side 1. The names are UTF-8 literals and need fromUtf8 for their Cyrillic
        // letters.
        const std::array<const char *, 2> names = {"вход 1", "вход 2"};
        const std::array<int, 2> ids = {7, 12};
        for (int k = 0; k < 2; ++k) {
            const tpl::Port &port = p.ports.at(k);
            SCOPED_TRACE(k);
            EXPECT_EQ(port.id, ids[k]);
            EXPECT_EQ(port.name, QString::fromUtf8(names[k]));
            EXPECT_EQ(port.side, k);
            // The aperture runs between the inner faces of the guide walls: the lower wall covers
            // y = 9 to 10 and the upper one 70 to 71.
            EXPECT_EQ(port.apertureFrom, 10.0);
            EXPECT_EQ(port.apertureTo, 70.0);
            EXPECT_FALSE(port.ownPlanePos);
            EXPECT_EQ(port.waveType, 0);
            EXPECT_EQ(port.signalSource, 0);
            EXPECT_EQ(port.amp, 1.0);
            EXPECT_EQ(port.phase, 0.0);
            EXPECT_EQ(port.eps, 1.0);
            EXPECT_TRUE(port.epsFromMedium);
            EXPECT_TRUE(port.sigName.isEmpty());
            // True only for the first port of pulse. Every other port expects a centre of 0 but a
            // duration of 1, not 0.
            const bool gaussian = p.name == QLatin1String("pulse") && k == 0;
            EXPECT_EQ(port.pulse, gaussian ? 1 : 0);
            EXPECT_EQ(port.pulseCentre, gaussian ? 20.0 : 0.0);
            EXPECT_EQ(port.pulseDuration, gaussian ? 5.0 : 1.0);
            const tpl::Signal &s = port.signal;
            EXPECT_EQ(s.kind, preset.kind);
            EXPECT_EQ(s.amp, preset.amp);
            EXPECT_EQ(s.start, preset.start);
            EXPECT_EQ(s.dur, preset.dur);
            EXPECT_EQ(s.f1, preset.f1);
            EXPECT_EQ(s.f2, preset.f2);
            EXPECT_EQ(s.tones, preset.tones);
            EXPECT_EQ(s.periods, preset.periods);
            EXPECT_EQ(s.width, preset.width);
            EXPECT_EQ(s.rise, preset.rise);
            EXPECT_EQ(s.fall, preset.fall);
            EXPECT_TRUE(s.expr.isEmpty());
            EXPECT_TRUE(s.table.isEmpty());
            EXPECT_TRUE(s.freqTones.isEmpty());
        }
    }
}

TEST(ReferenceSet, ShapesHaveTheirGeometryMaterialsSidesAndPlasma)
{
    // A zero in n, b or y stands for both the switch and the value. Block 20 of pl_p2 has n =
    // 3.1e17, b = 0.071 and y = 0, so nOn and bOn must be true, yOn false and yValue 0. The box is
    // compared for every kind, so shapes that are not rectangles must keep their four coordinates
    // at 0.
    struct Row
    {
        const char *project;
        int id;
        const char *name;
        int kind;
        int material;
        double eps;
        std::array<bool, 4> sides; // bottom, right, top, left
        std::array<double, 4> box; // x1, x2, y1, y2 (rectangles)
        double n;                  // 0: density off
        double b;                  // 0: magnetization off
        double y;                  // 0: grid losses off
    };
    const std::array<bool, 4> all = {true, true, true, true};
    // A selection of blocks, not every shape of every project. The outline in edges has only its
    // bottom and top sides; its box spans x = 0 to 240, so the two missing sides lie on the
    // domain's edges.
    const QList<Row> rows = {
        {"wg_p1", 1, "нижняя стенка", 0, 0, 1, all, {0, 240, 9, 10}, 0, 0, 0},
        {"wg_p2", 2, "верхняя стенка", 0, 0, 1, all, {0, 240, 70, 71}, 0, 0, 0},
        {"pl_p2", 20, "замагниченная плазма", 0, 0, 1, all, {100, 140, 20, 60}, 3.1e17, 0.071, 0},
        {"edges", 1, "волновод контуром", 0, 0, 1, {true, false, true, false}, {0, 240, 10, 70},
         0, 0, 0},
        {"edges", 2, "диафрагма", 3, 0, 1, all, {0, 0, 0, 0}, 0, 0, 0},
        {"ultra", 14, "диэлектрическая вставка", 0, 3, 4, all, {60, 100, 10, 70}, 0, 0, 0},
        {"plshapes", 30, "плазменный столб", 1, 0, 1, all, {0, 0, 0, 0}, 1e17, 0.05, 0},
        {"plshapes", 31, "область потерь", 0, 0, 1, all, {150, 170, 20, 60}, 5e16, 0, 0.02},
    };
    const QList<tpl::Project> set = buildAll();
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.project) + " block " + std::to_string(r.id));
        const tpl::Project *p = find(set, r.project);
        // Both lookups are asserted because the pointers are dereferenced below. A failure ends
        // the whole test, so later rows are not compared.
        ASSERT_NE(p, nullptr);
        const tpl::Shape *s = shapeOf(*p, r.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, QString::fromUtf8(r.name));
        EXPECT_EQ(s->kind, r.kind);
        EXPECT_EQ(s->material, r.material);
        EXPECT_EQ(s->eps, r.eps);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(s->sides[k].present, r.sides[k]) << "side " << k;
            EXPECT_FALSE(s->sides[k].ownMaterial) << "side " << k;
        }
        EXPECT_EQ(s->x1, r.box[0]);
        EXPECT_EQ(s->x2, r.box[1]);
        EXPECT_EQ(s->y1, r.box[2]);
        EXPECT_EQ(s->y2, r.box[3]);
        EXPECT_EQ(s->nOn, r.n != 0);
        EXPECT_EQ(s->nValue, r.n);
        EXPECT_EQ(s->bOn, r.b != 0);
        EXPECT_EQ(s->bValue, r.b);
        EXPECT_EQ(s->yOn, r.y != 0);
        EXPECT_EQ(s->yValue, r.y);
        EXPECT_FALSE(s->sigmaOn);
        EXPECT_FALSE(s->epsProfile);
    }

    // Geometry that the box columns cannot hold. The diaphragm is a line from (120, 10) to (120,
    // 25), rising 15 from the lower edge of the outline. The column is centred in the 240 x 80
    // domain, and its outer radius of 20 makes it reach from y = 20 to 60.
    const tpl::Shape *diaphragm = shapeOf(*find(set, "edges"), 2);
    EXPECT_EQ(diaphragm->vertices, QList<QPointF>({QPointF(120, 10), QPointF(120, 25)}));
    const tpl::Shape *column = shapeOf(*find(set, "plshapes"), 30);
    EXPECT_EQ(column->centre, QPointF(120, 40));
    EXPECT_EQ(column->innerRadius, 0.0);
    EXPECT_EQ(column->outerRadius, 20.0);
    EXPECT_EQ(column->startAngle, 0.0);
    EXPECT_EQ(column->endAngle, 6.28);
}

TEST(ReferenceSet, UltraLeavesTheInsertOutOfItsFirstVariantAndExcitesBothPorts)
{
    const QList<tpl::Project> set = buildAll();
    const tpl::Project *ultra = find(set, "ultra");
    ASSERT_NE(ultra, nullptr);
    // Two excited ports times two variants at one frequency give the four steps expected in the
    // first test.
    EXPECT_EQ(ultra->excitedPorts, QList<int>({7, 12}));
    ASSERT_EQ(ultra->variants.size(), 2);
    EXPECT_EQ(ultra->variants.at(0).name, QStringLiteral("пустой волновод"));
    EXPECT_EQ(ultra->variants.at(0).suffix, QStringLiteral("wg"));
    // disabledShapes holds block numbers; 14 is the dielectric insert from the shapes table.
    EXPECT_EQ(ultra->variants.at(0).disabledShapes, QList<int>({14}));
    EXPECT_EQ(ultra->variants.at(1).name, QStringLiteral("с диэлектриком eps=4"));
    EXPECT_EQ(ultra->variants.at(1).suffix, QStringLiteral("di"));
    EXPECT_TRUE(ultra->variants.at(1).disabledShapes.isEmpty());
    for (const tpl::Project &p : set) {
        // Compares addresses, which works because p runs over the same list that find searched. A
        // second buildAll() here would never match ultra.
        if (&p == ultra)
            continue;
        EXPECT_TRUE(p.variants.isEmpty()) << p.name.toStdString();
        EXPECT_TRUE(p.excitedPorts.isEmpty()) << p.name.toStdString();
    }
}

TEST(ReferenceSet, TheValidatorFindsNoErrorInAnyProject)
{
    // Comparing with an empty list, instead of calling isEmpty, makes a failure print the messages
    // themselves. Warnings are not looked at.
    for (const tpl::Project &p : buildAll())
        EXPECT_EQ(tpl::checkProject(p).errors, QStringList()) << p.name.toStdString();
}
