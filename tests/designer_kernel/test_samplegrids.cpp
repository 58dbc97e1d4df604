// The built-in samples exported as the samples page saves them and loaded
// by the computation object of their kernel mode: every step gets the
// grid the sample was built on.
#include "gridpreparehelpers.h"

#include "projectexport.h"
#include "sigfile.h"
#include "registry.h"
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

struct SampleCase
{
    std::string id;
    std::string label;  // test name part
    tpl::samples::Values values;
};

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
    return cases;
}

const std::vector<SampleCase> &cases()
{
    static const std::vector<SampleCase> list = sampleCases();
    return list;
}

class SampleTask : public ::testing::TestWithParam<size_t>
{
};

} // namespace

TEST_P(SampleTask, ExportsAndEveryStepGetsTheGridItWasBuiltOn)
{
    const SampleCase &c = cases().at(GetParam());
    const tpl::samples::Sample *sample = tpl::samples::find(QString::fromStdString(c.id));
    ASSERT_NE(sample, nullptr);
    if (sample->kernel != (umxmode::kHMode ? 0 : 1))
        GTEST_SKIP() << c.id << " is a task of the other kernel mode";
    const tpl::samples::Build built = tpl::samples::build(*sample, c.values);
    const tpl::Project &p = built.project;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), p, built.companions);
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    EXPECT_EQ(exported.files, tpl::exportFileNames(p, built.companions));

    const Prepared prepared = prepareEveryStep(folder.filePath(p.name + QStringLiteral(".tpl")));
    ASSERT_EQ(prepared.failures(), std::string());
    EXPECT_EQ(prepared.steps, p.stepCount());
    const long cellsX = std::lround((p.xMax - p.xMin) / p.delta);
    const long cellsY = std::lround((p.yMax - p.yMin) / p.delta);
    // At its defaults the sample is the one whose kernel run the samples
    // page shows: same grid. Only these few were never run.
    static const QStringList kNeverRun = {"ant_array", "ms_tdr", "ms_delay", "les_demo_h", "les_demo_x"};
    if (c.values.isEmpty() && kNeverRun.contains(sample->id)) {
        EXPECT_EQ(tpl::samples::verifiedEntry(*sample), nullptr);
    } else if (c.values.isEmpty()) {
        const tpl::samples::VerifiedRun *run = tpl::samples::verifiedEntry(*sample);
        ASSERT_NE(run, nullptr);
        const QRegularExpressionMatch grid = QRegularExpression("(\\d+)x(\\d+)").match(run->grid);
        ASSERT_TRUE(grid.hasMatch()) << run->grid.toStdString();
        EXPECT_EQ(grid.captured(1).toLong(), cellsX);
        EXPECT_EQ(grid.captured(2).toLong(), cellsY);
    }
    // Steps run variant by variant; a variant leaves its excluded shapes out.
    const int perVariant = p.stepCount() / std::max(1, int(p.variants.size()));
    for (size_t i = 0; i < prepared.outcomes.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        int blocks = int(p.shapes.size() + p.ports.size());
        if (!p.variants.isEmpty())
            blocks -= int(p.variants.at(int(i) / perVariant).disabledShapes.size());
        const StepOutcome &step = prepared.outcomes[i];
        // The kernel drops a part cell at the far edge of a domain that is
        // not whole cells, and adds a row of nodes beyond each edge.
        EXPECT_EQ(step.nX, long(std::trunc((p.xMax - p.xMin) / p.delta + 1e-7)) + 2);
        EXPECT_EQ(step.nY, long(std::trunc((p.yMax - p.yMin) / p.delta + 1e-7)) + 2);
        EXPECT_EQ(step.blocks, blocks);
        EXPECT_NEAR(step.frequency, 1e9 * p.frequencies.at(int(i) % p.frequencies.size()), 1);
        // A port fed from a file has the samples the export wrote into it.
        std::vector<std::pair<int, int>> expected;
        for (const tpl::Port &port : p.ports) {
            if (p.portNeedsSigFile(port)) {
                QFile sig(folder.filePath(tpl::sigFileBaseName(p, port) + QStringLiteral(".sig")));
                ASSERT_TRUE(sig.open(QIODevice::ReadOnly)) << sig.fileName().toStdString();
                expected.emplace_back(port.id, int(tpl::readSigTable(QString::fromLatin1(sig.readAll())).size()));
            }
        }
        EXPECT_EQ(expected.empty(), !p.hasSignalFiles());
        EXPECT_EQ(step.fileSignals, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTask, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             const SampleCase &c = cases().at(info.param);
                             return testName(c.id + "_" + c.label);
                         });
