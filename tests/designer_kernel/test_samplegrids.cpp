// The built-in samples exported as the samples page saves them and loaded
// by the computation object of their kernel mode: every step gets the
// grid the sample was built on.
#include "gridpreparehelpers.h"

#include "projectexport.h"
#include "epsfile.h"
#include "sigfile.h"
#include "tplnumbers.h"
#include "lessons.h"
#include "registry.h"
#include "standards.h"
#include "topologyblocks.h"
#include "tplproject.h"
#include "umxkernelmode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace gridprepare;

namespace {

// One parameterized run: a sample and the values that override its defaults. Id and label together
// make the test name, so two cases of one sample need different labels, as ms_delay has two_runs
// and eight_runs.
struct SampleCase
{
    std::string id;
    std::string label;  // test name part
    // Empty means the sample at its defaults. The test also reads emptiness as the sign to compare
    // the grid with the sample's verified run.
    tpl::samples::Values values;
};

// Puts a defaults case for each registered sample first, then the hand-picked ones. A new sample
// thus gets its test without an edit here, but in its kernel mode it needs a verified run or a
// place in kNeverRun to pass.
std::vector<SampleCase> sampleCases()
{
    std::vector<SampleCase> cases;
    for (const tpl::samples::Sample &s : tpl::samples::all())
        cases.push_back({s.id.toStdString(), "defaults", {}});
    // Values that change the geometry or the grid, each with a short sweep.
    const int gostRow = 30, wr10 = 21;
    cases.push_back({"wg_section", "filled_short", {{"eps", 2}, {"len", 1}, {"n", 3}}});
    cases.push_back({"wg_section", "gost_row", {{"std", gostRow}, {"n", 2}}});
    cases.push_back({"wg_iris", "asymmetric_thick", {{"sym", 0}, {"d", 0.3}, {"t", 0.2}, {"n", 2}}});
    cases.push_back({"wg_post", "offset_thick", {{"off", -0.3}, {"dia", 0.4}, {"n", 2}}});
    cases.push_back({"wg_window", "quarter_alumina", {{"eps", 9.8}, {"thick", 0.5}, {"n", 2}}});
    cases.push_back({"wg_filter", "order7_low_edge", {{"order", 7}, {"f0", 8.5}, {"fbw", 2}, {"n", 3}}});
    cases.push_back({"wg_filter", "order1_wide", {{"order", 1}, {"fbw", 15}, {"n", 2}}});
    cases.push_back({"wg_step", "wider", {{"ratio", 1.4}}});
    cases.push_back({"wg_bend", "square_wr10", {{"cut", 0}, {"std", wr10}, {"n", 2}}});
    cases.push_back({"wg_tee", "wr10", {{"std", wr10}, {"n", 2}}});
    cases.push_back({"wg_load", "short_wedge", {{"wedge", 0.3}, {"n", 2}}});
    cases.push_back({"ant_open_wg", "lowest_band", {{"f0", 1}}});
    cases.push_back({"ant_horn", "wide_ka_band", {{"f0", 35}, {"ap", 10}}});
    cases.push_back({"ant_lens_horn", "small_thin_lens", {{"ap", 2}, {"eps", 10}}});
    cases.push_back({"ant_reflector", "small_long_focus", {{"dia", 4}, {"fd", 1}}});
    cases.push_back({"ant_array", "sixteen_wide_scan", {{"count", 16}, {"pitch", 2}, {"scan", -60}}});
    cases.push_back({"ant_array", "pair_broadside", {{"count", 2}, {"scan", 0}}});
    const int alumina = 8, duroid = 3;
    cases.push_back({"ms_line", "alumina_thin_short", {{"sub", alumina}, {"h", 0.5}, {"len", 0.5}, {"z0", 120}}});
    cases.push_back({"ms_qwt", "step_down", {{"z1", 120}, {"z2", 30}, {"corr", -10}}});
    cases.push_back({"ms_lpf", "chebyshev_order9", {{"type", 1}, {"order", 9}, {"fc", 5}, {"sub", duroid}}});
    cases.push_back({"ms_branchline", "duroid_uncorrected", {{"sub", duroid}, {"corr", 0}, {"f0", 6}}});
    cases.push_back({"ms_bend", "square_corner", {{"miter", 0}, {"z0", 30}}});
    cases.push_back({"ms_tee", "capped_arms", {{"z0", 80}, {"sub", alumina}}});
    cases.push_back({"ms_load", "five_layers", {{"cells", 5}}});
    cases.push_back({"ms_openend", "quarter_wave", {{"len", 0.25}, {"h", 0.3}}});
    cases.push_back({"ms_tdr", "step_down", {{"z1", 100}, {"z2", 25}, {"len1", 1}, {"len2", 1}}});
    cases.push_back({"ms_delay", "two_runs", {{"runs", 2}, {"run", 1}}});
    cases.push_back({"ms_delay", "eight_runs", {{"runs", 8}, {"run", 0.5}}});
    cases.push_back({"ms_taper", "many_steps_short", {{"steps", 40}, {"len", 0.25}, {"z2", 20}}});
    cases.push_back({"ms_patch", "open_edges", {{"edges", 1}, {"frame", 1}, {"air", 0.1}}});
    cases.push_back({"ms_bsf", "tone_comb", {{"mode", 1}}});
    cases.push_back({"ms_bsf", "one_stub_comb", {{"mode", 1}, {"stubs", 1}, {"sub", duroid}}});
    cases.push_back({"med_slab", "thin_dense_narrow_band", {{"eps", 30}, {"t", 0.5}, {"flo", 8}, {"fhi", 9}}});
    cases.push_back({"med_grad", "long_transition", {{"eps", 20}, {"len", 5}, {"f0", 2}}});
    cases.push_back({"med_eps_file", "dense_fast", {{"eps", 10}, {"f0", 50}}});
    cases.push_back({"med_eps_file", "faint_slow", {{"eps", 1.2}, {"f0", 1}}});
    cases.push_back({"med_luneburg", "small_lens", {{"r", 1}, {"f0", 30}}});
    cases.push_back({"pl_slab", "thin_layer_wr90", {{"std", tpl::samples::defaultStandard()}, {"t", 1}}});
    cases.push_back({"pl_magnetized", "strong_field_wide_block", {{"fp", 1}, {"fce", 5}, {"t", 60}}});
    cases.push_back({"pl_column", "wide_dense_column", {{"r", 0.45}, {"fp", 10}}});
    cases.push_back({"rcs_cylinder", "small_high_band", {{"r", 5}, {"flo", 10}, {"fhi", 20}}});
    cases.push_back({"rcs_strip", "narrow_coarse_steps", {{"w", 0.5}, {"step", 45}}});
    cases.push_back({"rcs_airfoil", "thin_odd_steps", {{"c", 1}, {"t", 6}, {"step", 40}}});
    cases.push_back({"rcs_coated", "thick_dense_sheath", {{"t", 30}, {"fp", 8}, {"flo", 3}, {"fhi", 6}}});
    return cases;
}

// The blocks a step hands the kernel: every port, and each present shape
// as the writer lays it out (a plasma shape gives one block per quantity).
int writtenBlocks(const tpl::Project &p, const QList<int> &absent)
{
    // One counter serves the shapes in turn, starting from the project's next free id. The blocks
    // themselves are dropped; just their number is added up.
    int counter = p.nextFreeId();
    int blocks = int(p.ports.size());
    // A shape whose id is in absent adds nothing, while ports are counted whatever the step leaves
    // out.
    for (const tpl::Shape &shape : p.shapes) {
        if (!absent.contains(shape.id))
            blocks += int(tpl::shapeBlocks(p, shape, false, {}, counter).size());
    }
    return blocks;
}

// Built once, on the first call, and kept for the rest of the run. The suite's size, the test
// names and the test bodies index into this same list, so its order must not change between calls.
const std::vector<SampleCase> &cases()
{
    static const std::vector<SampleCase> list = sampleCases();
    return list;
}

// The parameter is a position in cases(), not the case itself.
class SampleTask : public ::testing::TestWithParam<size_t>
{
};

} // namespace

// Builds the sample's project, exports it to a temporary folder, lets the kernel's computation
// object load the written .tpl, and compares each step's outcome with what the project in memory
// predicts.
TEST_P(SampleTask, ExportsAndEveryStepGetsTheGridItWasBuiltOn)
{
    const SampleCase &c = cases().at(GetParam());
    // The id is plain text in the case list, so a renamed sample has to be renamed there too or
    // its cases stop at the next assertion.
    const tpl::samples::Sample *sample = tpl::samples::find(QString::fromStdString(c.id));
    ASSERT_NE(sample, nullptr);
    // A sample's kernel is 0 for H mode and 1 for the other mode, while kHMode tells which one
    // this program has. Skipping comes before the build, so nothing is exported for the other
    // mode.
    if (sample->kernel != (umxmode::kHMode ? 0 : 1))
        GTEST_SKIP() << c.id << " is a task of the other kernel mode";
    const tpl::samples::Build built = tpl::samples::build(*sample, c.values);
    const tpl::Project &p = built.project;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The companions are the extra files a sample brings beside its task, such as the permittivity
    // map of med_eps_file. They go into the same folder, where the loaded task looks for them.
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), p, built.companions);
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    EXPECT_EQ(exported.files, tpl::exportFileNames(p, built.companions));

    const Prepared prepared = prepareEveryStep(folder.filePath(p.name + QStringLiteral(".tpl")));
    // Fatal, because the checks below read the outcomes step by step and would say little about a
    // task that failed to load.
    ASSERT_EQ(prepared.failures(), std::string());
    EXPECT_EQ(prepared.steps, p.stepCount());
    // Rounded to the nearest cell, unlike the per-step check below, which truncates. A domain 10.6
    // wide with delta 1 counts 11 cells here and 10 there.
    const long cellsX = std::lround((p.xMax - p.xMin) / p.delta);
    const long cellsY = std::lround((p.yMax - p.yMin) / p.delta);
    // At its defaults the sample is the one whose kernel run the samples
    // page shows: same grid. Only these few were never run.
    static const QStringList kNeverRun = {"ant_array", "ms_tdr", "ms_delay", "les_demo_h", "les_demo_x"};
    if (c.values.isEmpty() && kNeverRun.contains(sample->id)) {
        // Listed samples must have no verified entry, so recording a run for one of them also
        // means taking it off the list.
        EXPECT_EQ(tpl::samples::verifiedEntry(*sample), nullptr);
    } else if (c.values.isEmpty()) {
        const tpl::samples::VerifiedRun *run = tpl::samples::verifiedEntry(*sample);
        ASSERT_NE(run, nullptr);
        // Takes the first pair of numbers joined by an x, wherever it stands in the text:
        // "400x300" gives 400 cells in x and 300 in y.
        const QRegularExpressionMatch grid = QRegularExpression("(\\d+)x(\\d+)").match(run->grid);
        ASSERT_TRUE(grid.hasMatch()) << run->grid.toStdString();
        EXPECT_EQ(grid.captured(1).toLong(), cellsX);
        EXPECT_EQ(grid.captured(2).toLong(), cellsY);
    }
    // Steps run variant by variant; a variant leaves its excluded shapes out,
    // and the reference step of a rotation sweep the turning object.
    const int perVariant = p.stepCount() / std::max(1, int(p.variants.size()));
    // With 6 steps and 2 variants perVariant is 3, so i = 0..2 belong to variant 0 and i = 3..5 to
    // variant 1. The std::max above keeps the division valid for a project without variants.
    for (size_t i = 0; i < prepared.outcomes.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Stays empty for a plain project and for the steps of a rotation sweep after its
        // reference step. A rotation sweep does not consult the variants here.
        QList<int> absent;
        if (p.isRotationSweep() && p.referenceStep && i == 0)
            absent = p.rotatedShapes;
        else if (!p.variants.isEmpty() && !p.isRotationSweep())
            absent = p.variants.at(int(i) / perVariant).disabledShapes;
        const int blocks = writtenBlocks(p, absent);
        const StepOutcome &step = prepared.outcomes[i];
        // The kernel drops a part cell at the far edge of a domain that is
        // not whole cells, and adds a row of nodes beyond each edge.
        EXPECT_EQ(step.nX, long(std::trunc((p.xMax - p.xMin) / p.delta + 1e-7)) + 2);
        // The 1e-7 makes up for rounding in the division. In doubles 0.3 / 0.1 is
        // 2.9999999999999996, which would truncate to 2; with the addition it gives 3 cells and nX
        // or nY of 5.
        EXPECT_EQ(step.nY, long(std::trunc((p.yMax - p.yMin) / p.delta + 1e-7)) + 2);
        EXPECT_EQ(step.blocks, blocks);
        // Frequencies are the innermost loop of the steps: with 3 of them, i = 3 starts again at
        // the first. The project holds GHz and the kernel Hz, hence the 1e9; the tolerance is 1
        // Hz.
        EXPECT_NEAR(step.frequency, 1e9 * p.frequencies.at(int(i) % p.frequencies.size()), 1);
        // A port fed from a file has the samples the export wrote into it.
        std::vector<std::pair<int, int>> expected;
        for (const tpl::Port &port : p.ports) {
            if (p.portNeedsSigFile(port)) {
                QFile sig(folder.filePath(tpl::sigFileBaseName(p, port) + QStringLiteral(".sig")));
                ASSERT_TRUE(sig.open(QIODevice::ReadOnly)) << sig.fileName().toStdString();
                // Pairs the port id with the number of samples read back from the written file.
                // The pairs follow the order of p.ports, and the comparison below is sensitive to
                // that order.
                expected.emplace_back(port.id, int(tpl::readSigTable(QString::fromLatin1(sig.readAll())).size()));
            }
        }
        // Holds the per-port question and the project-wide one to the same answer:
        // hasSignalFiles() must be true exactly when some port needs a file.
        EXPECT_EQ(expected.empty(), !p.hasSignalFiles());
        EXPECT_EQ(step.fileSignals, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTask, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             const SampleCase &c = cases().at(info.param);
                             return testName(c.id + "_" + c.label);
                         });

// The map the permittivity-file sample writes beside its task is what the
// kernel reads through the FILE block: the same map the kernel makes from
// the bump's formula, and the same grid.
TEST(EpsFileSample, KernelReadsTheWrittenMapAsTheSameBumpByFormula)
{
    if (!umxmode::kHMode)
        GTEST_SKIP() << "an H-mode sample";
    const tpl::samples::Sample *sample = tpl::samples::find(QStringLiteral("med_eps_file"));
    ASSERT_NE(sample, nullptr);
    const tpl::samples::Build built = tpl::samples::build(*sample, {{"eps", 4}, {"f0", 12}});
    const tpl::Project &fromFile = built.project;
    // The map is taken by its position among the sample's shapes. The assertion below stops the
    // test if another shape has moved into that place.
    const tpl::Shape &map = fromFile.shapes.at(3);
    ASSERT_TRUE(map.epsFromFile);
    // The map reaches 1.5 r0 to each side of its centre, so a map from -15 to 15 gives r0 = 10.
    // The 3.0 in the formula below is eps - 1 for the eps of 4 passed to build().
    const double r0 = (map.x2 - map.x1) / 2 / 1.5;

    // A copy that differs in the one shape alone, so a difference between the two grids can come
    // from nothing but the way the map is supplied.
    tpl::Project byFormula = fromFile;
    tpl::Shape &formulaShape = byFormula.shapes[3];
    formulaShape.epsFromFile = false;
    formulaShape.epsFormula =
        QStringLiteral("1+3.0*exp(-(x*x+y*y)/(%1*%1))").arg(tpl::formatReal(r0));
    // Names the map the kernel makes from the formula. It is read back below as kernelmade.eps,
    // which has to wait until maker has loaded its task.
    formulaShape.epsFile = QStringLiteral("kernelmade");

    QTemporaryDir fileFolder, formulaFolder;
    ASSERT_TRUE(fileFolder.isValid() && formulaFolder.isValid());
    ASSERT_TRUE(tpl::exportProject(fileFolder.path(), fromFile, built.companions).ok);
    ASSERT_TRUE(tpl::exportProject(formulaFolder.path(), byFormula, {}).ok);
    const QByteArray ours = fileBytes(fileFolder.filePath(QStringLiteral("lens.eps")).toStdString());
    // The exported map must be the companion byte for byte, so the comparison further down speaks
    // for what the sample built.
    ASSERT_EQ(ours, built.companions.value(QStringLiteral("lens.eps")));

    StatusRecorder status;
    RectNodeProbe reader, maker;
    gridtest::LoadAndPrepare(reader, fileFolder.filePath(fromFile.name + QStringLiteral(".tpl")).toStdString());
    ASSERT_FALSE(reader.IsError()) << reader.GetError();
    gridtest::LoadAndPrepare(maker, formulaFolder.filePath(byFormula.name + QStringLiteral(".tpl")).toStdString());
    ASSERT_FALSE(maker.IsError()) << maker.GetError();

    const QByteArray theirs = fileBytes(formulaFolder.filePath(QStringLiteral("kernelmade.eps")).toStdString());
    tpl::EpsGrid ourGrid, theirGrid;
    ASSERT_TRUE(tpl::readEpsHeader(ours, &ourGrid));
    ASSERT_TRUE(tpl::readEpsHeader(theirs, &theirGrid));
    EXPECT_EQ(ourGrid.nX, theirGrid.nX);
    EXPECT_EQ(ourGrid.nY, theirGrid.nY);
    EXPECT_NEAR(ourGrid.step, theirGrid.step, 1e-12);
    EXPECT_NEAR(ourGrid.xmin, theirGrid.xmin, 1e-9);
    const QList<double> a = tpl::readEpsValues(ours, ourGrid), b = tpl::readEpsValues(theirs, theirGrid);
    ASSERT_EQ(a.size(), b.size());
    // Sizes are asserted equal before this loop, since both lists are read with one index.
    for (qsizetype i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-8) << "map node " << i;

    const std::vector<double> readGrid = nodeValues(reader), madeGrid = nodeValues(maker);
    ASSERT_FALSE(readGrid.empty());
    ASSERT_EQ(readGrid.size(), madeGrid.size());
    bool bumpSeen = false;
    // The same task without the map, as a baseline. The lambda returns a value, so it has to use
    // EXPECT_TRUE: GoogleTest's fatal assertions work only in functions returning void.
    const std::vector<double> empty = [&] {
        tpl::Project bare = fromFile;
        bare.shapes.removeAt(3);
        QTemporaryDir bareFolder;
        EXPECT_TRUE(tpl::exportProject(bareFolder.path(), bare, {}).ok);
        RectNodeProbe node;
        gridtest::LoadAndPrepare(node, bareFolder.filePath(bare.name + QStringLiteral(".tpl")).toStdString());
        return nodeValues(node);
    }();
    ASSERT_EQ(empty.size(), readGrid.size());
    for (size_t i = 0; i < readGrid.size(); ++i) {
        // Relative for values above 1 in size and absolute below: a value of 500 may differ by
        // 5e-5, one of 0.02 by 1e-7.
        ASSERT_NEAR(readGrid[i], madeGrid[i], 1e-7 * std::max(1.0, std::fabs(madeGrid[i]))) << "value " << i;
        // Without this check two grids that both ignored the map would agree and pass. One value
        // that differs from the baseline by more than 1e-6 is enough.
        bumpSeen = bumpSeen || std::fabs(readGrid[i] - empty[i]) > 1e-6;
    }
    EXPECT_TRUE(bumpSeen) << "the map left the grid as it is without it";
}

// The lesson files themselves, as a student opens them in the kernel of
// their lesson: every step gets its grid.
TEST(LessonFiles, EachLoadsInTheComputationObjectOfItsKernel)
{
    tpl::samples::all();  // registers the embedded files
    int checked = 0;
    for (const tpl::samples::Lesson &lesson : tpl::samples::lessonTable()) {
        if (lesson.kernel != (umxmode::kHMode ? 0 : 1))
            continue;
        SCOPED_TRACE(lesson.file);
        QFile resource(QStringLiteral(":/lessons/") + QLatin1String(lesson.file));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QLatin1String(lesson.file));
        // The kernel is given a path on disk, so the embedded lesson is first copied out of the Qt
        // resources.
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        ASSERT_EQ(copy.write(resource.readAll()), resource.size());
        // Closing flushes what QFile still buffers; loading before that could meet a file cut
        // short.
        copy.close();
        const Prepared prepared = prepareEveryStep(path);
        EXPECT_EQ(prepared.failures(), std::string());
        EXPECT_EQ(prepared.steps, tpl::samples::buildLesson(lesson).project.stepCount());
        ++checked;
    }
    // Guards against a loop that skipped its lessons and so checked nothing. Adding a lesson to
    // the table means raising the number for its kernel.
    EXPECT_EQ(checked, umxmode::kHMode ? 4 : 3);
}
