// Reference tasks of the generator computed unattended by the kernel
// program of their mode, as the demo runs it: the run ends with RESULT 0 and leaves the
// port signals and the S-matrix, which the readers of the viewers open.
#include "kernelprogram.h"
#include "outputnames.h"
#include "registry.h"
#include "projectexport.h"
#include "sampleset.h"
#include "sampletaskwriter.h"
#include "tplproject.h"
#include "umxsmatrix.h"
#include "umxsmatrixfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Measured with /CPU on 8 cores: each one-frequency X-mode task takes 2 to
// 3 s (3 to 5 s on the one sweep thread used here). Left out: "sweep" (21
// steps) and "wide" (41 steps), about 2.5 min each, since the program
// computes a task only whole; and "pulse", whose 5 ns pulse has long passed
// before the S-matrix window at 100 to 110 ns, so the kernel finds no
// incident wave there and ends with RESULT 2. The H-mode "edges" takes 2 s
// on one sweep thread; "ultra" (four steps) about 40 s, so it is left out.
struct RunCase
{
    const char *task;
    bool emptyGuide;    // a bare matched guide: all power reaches the other port
};

const char *ResultLine(const tpl::Project &project)
{
    return project.kernel == 0 ? "[Plavex_H] RESULT 0: OK - all steps are calculated"
                               : "[Plavex_X] RESULT 0: OK - all steps are calculated";
}

void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.task;
}

const RunCase kCases[] = {
    {"wg_p1", true},
    {"wg_p2", true},
    {"pl_p1", false},
    {"pl_p2", false},
    {"plshapes", false},
    {"edges", false},
};

tpl::Project referenceProject(const char *name)
{
    for (const SampleBuilder &build : referenceSet()) {
        tpl::Project project = build();
        if (project.name == QLatin1String(name))
            return project;
    }
    return tpl::Project();
}

// umx_qzx (umx_qzh for an H-mode task) on the task in its folder.
KernelRun runKernel(const QTemporaryDir &folder, const QString &task, bool hMode)
{
    return RunKernelProgram(hMode ? UMX_QZH_PATH : UMX_QZX_PATH, folder.path(), task);
}

int activePortIndex(const tpl::Project &project)
{
    for (int i = 0; i < project.ports.size(); ++i) {
        if (project.ports.at(i).active)
            return i;
    }
    return -1;
}

bool computed(const SmtComplex &s)
{
    return s.re != kSmtNotComputed && s.im != kSmtNotComputed;
}

// A built sample exported into the folder and computed by the kernel
// program of its mode; fails the test when either step does.
void exportAndCompute(const tpl::samples::Build &built, const QTemporaryDir &folder)
{
    ASSERT_TRUE(folder.isValid());
    const tpl::ExportResult exported = tpl::exportProject(folder.path(), built.project, built.companions);
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    const KernelRun run = runKernel(folder, built.project.name + QStringLiteral(".tpl"), built.project.kernel == 0);
    ASSERT_TRUE(run.finished) << "the program did not end or crashed";
    EXPECT_EQ(run.lastLine, ResultLine(built.project)) << run.console;
}

// The S-matrix file the task writes for `variant` (null for a task
// without variants), read whole; fails the test when it does not read.
void readSMatrix(const QTemporaryDir &folder, const tpl::Project &project, const tpl::Variant *variant,
                 SmtFileData &data)
{
    const QString smatrix = folder.filePath(tpl::variantSMatrixName(project, variant) + QStringLiteral(".s"));
    ASSERT_EQ(ReadSMatrixFile(QFile::encodeName(smatrix).constData(), data), 0);
}

} // namespace

class ReferenceRun : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(ReferenceRun, KernelProgramEndsWithResultZeroAndReadableSignalsAndSMatrix)
{
    const RunCase &c = GetParam();
    const tpl::Project project = referenceProject(c.task);
    ASSERT_EQ(project.name.toStdString(), c.task);
    ASSERT_EQ(project.stepCount(), 1);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeSampleTask(project, folder.path()));

    const KernelRun run = runKernel(folder, project.name + QStringLiteral(".tpl"), project.kernel == 0);
    ASSERT_TRUE(run.finished) << "the program did not end or crashed";
    EXPECT_EQ(run.lastLine, ResultLine(project)) << run.console;
    EXPECT_EQ(run.exitCode, 0);

    const QString signalPath = folder.filePath(project.signalFile + QStringLiteral(".t"));
    const QString smatrix = folder.filePath(project.sMatrixFile + QStringLiteral(".s"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(project.signalFile + QStringLiteral(".tt"))));
    ASSERT_TRUE(QFileInfo::exists(signalPath));
    ASSERT_TRUE(QFileInfo::exists(smatrix));

    // The port signals cover the S-matrix window for every port.
    CUmxSMatrix window;
    window.LoadTFile(QFile::encodeName(signalPath).constData(), project.sMatrixFrom * 1e-9, project.sMatrixTo * 1e-9);
    ASSERT_FALSE(window.IsError()) << window.GetError();
    EXPECT_EQ(window.GetnInput(), project.ports.size());
    EXPECT_GE(window.GetnPoint(), 2);

    // One frequency, the column of the active port computed, the other not.
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(QFile::encodeName(smatrix).constData(), data), 0);
    EXPECT_TRUE(data.bComplete);
    ASSERT_EQ(data.FrequencyCount(), 1);
    ASSERT_EQ(data.matrices.size(), 1u);
    EXPECT_NEAR(data.frequencies.dFreq[0], project.frequencies.first() * 1e9, 1.0);
    const int m = data.layouts[0].Dimension();
    ASSERT_EQ(m, project.ports.size());
    const int active = activePortIndex(project);
    ASSERT_GE(active, 0);
    const std::vector<SmtComplex> &s = data.matrices[0];
    for (int row = 0; row < m; ++row) {
        for (int column = 0; column < m; ++column) {
            const SmtComplex &value = s[static_cast<size_t>(row * m + column)];
            SCOPED_TRACE("S" + std::to_string(row + 1) + std::to_string(column + 1));
            if (column != active) {
                EXPECT_FALSE(computed(value));
                continue;
            }
            ASSERT_TRUE(computed(value));
            EXPECT_TRUE(std::isfinite(value.re) && std::isfinite(value.im));
            const double magnitude = std::hypot(value.re, value.im);
            if (c.emptyGuide)
                EXPECT_NEAR(magnitude, row == active ? 0.0 : 1.0, 0.02);
            else
                EXPECT_LT(magnitude, 1.5) << "the field diverged";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Umxgen, ReferenceRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RunCase> &info) { return std::string(info.param.task); });

// Built-in samples built at their defaults and computed by the kernel
// program: the S-matrix magnitudes are those of the kernel run the samples
// page shows for them. A case names the rows it checks by their place in
// the table, each computed by the task cut down to that row's frequency and
// variant (a task's steps do not depend on each other), or none, for every
// row from the whole task. About 10 s each on one thread; wg_load, whose flat
// absorber and wedge keep the absorber honest, about 30 s; the one step of
// the coated cylinder about a minute.
struct VerifiedCase
{
    const char *sample;
    std::vector<int> rows;
};

void PrintTo(const VerifiedCase &c, std::ostream *os)
{
    *os << c.sample;
}

const VerifiedCase kVerifiedCases[] = {
    {"ms_openend", {}},
    {"ms_line", {}},
    {"wg_load", {}},
    {"ms_load", {}},
    // The cavity's dip at 3.3 GHz.
    {"ms_patch", {2}},
    // The sheathed cylinder at 5 and the bare one at 8 GHz.
    {"rcs_coated", {8, 6}},
};

// The variant a row of a task with variants names in brackets after its
// frequency; null for a task without variants.
const tpl::Variant *rowVariant(const tpl::Project &project, const tpl::samples::InfoRow &row)
{
    for (const tpl::Variant &each : project.variants) {
        if (row.label.contains(QLatin1Char('(') + each.name + QLatin1Char(')')))
            return &each;
    }
    return nullptr;
}

double rowFrequency(const tpl::samples::InfoRow &row)
{
    return row.label.section(QLatin1Char(' '), 0, 0).toDouble();
}

// The magnitudes of one row against the S-matrix file the computed task
// wrote in the folder.
void checkRow(const QTemporaryDir &folder, const tpl::Project &project, const tpl::samples::InfoRow &row)
{
    SCOPED_TRACE(row.label.toStdString() + ": " + row.value.toStdString());
    const int active = activePortIndex(project);
    ASSERT_GE(active, 0);
    const tpl::Variant *variant = rowVariant(project, row);
    ASSERT_EQ(variant == nullptr, project.variants.isEmpty()) << "no variant of the task in the row";
    SmtFileData data;
    ASSERT_NO_FATAL_FAILURE(readSMatrix(folder, project, variant, data));
    ASSERT_EQ(data.FrequencyCount(), project.frequencies.size());
    const double f = rowFrequency(row) * 1e9;
    int k = 0;
    while (k < data.FrequencyCount() && std::fabs(data.frequencies.dFreq[k] - f) > 1)
        ++k;
    ASSERT_LT(k, data.FrequencyCount()) << "no such frequency in the .s file";
    const int m = data.layouts[static_cast<size_t>(k)].Dimension();
    const std::vector<SmtComplex> &s = data.matrices[static_cast<size_t>(k)];
    const QRegularExpression magnitude(QStringLiteral("\\|S(\\d)1\\| (-?\\d+\\.\\d)"));
    int compared = 0;
    for (auto it = magnitude.globalMatch(row.value); it.hasNext(); ++compared) {
        const QRegularExpressionMatch match = it.next();
        const int port = match.captured(1).toInt() - 1;
        ASSERT_LT(port, m);
        const SmtComplex &value = s[static_cast<size_t>(port * m + active)];
        ASSERT_TRUE(computed(value));
        EXPECT_NEAR(20 * std::log10(std::hypot(value.re, value.im)), match.captured(2).toDouble(), 0.1)
            << "S" << port + 1 << "1";
    }
    EXPECT_GT(compared, 0);
}

class VerifiedSampleRun : public ::testing::TestWithParam<VerifiedCase>
{
};

TEST_P(VerifiedSampleRun, KernelGivesTheListedMagnitudes)
{
    const VerifiedCase &c = GetParam();
    const tpl::samples::Sample *sample = tpl::samples::find(QLatin1String(c.sample));
    ASSERT_NE(sample, nullptr);
    const tpl::samples::VerifiedRun *verified = tpl::samples::verifiedEntry(*sample);
    ASSERT_NE(verified, nullptr);
    const tpl::samples::Build built = tpl::samples::build(*sample, {});
    if (c.rows.empty()) {
        QTemporaryDir folder;
        ASSERT_NO_FATAL_FAILURE(exportAndCompute(built, folder));
        for (const tpl::samples::InfoRow &row : verified->rows)
            checkRow(folder, built.project, row);
        return;
    }
    for (const int index : c.rows) {
        ASSERT_LT(index, verified->rows.size());
        const tpl::samples::InfoRow &row = verified->rows.at(index);
        // The task's own value: the table writes it rounded.
        const QList<double> &all = built.project.frequencies;
        const auto f = std::find_if(all.cbegin(), all.cend(),
                                    [&](double each) { return std::fabs(each - rowFrequency(row)) < 1e-6; });
        ASSERT_NE(f, all.cend()) << row.label.toStdString();
        tpl::samples::Build one = built;
        one.project.frequencies = {*f};
        if (const tpl::Variant *variant = rowVariant(built.project, row))
            one.project.variants = {*variant};
        QTemporaryDir folder;
        ASSERT_NO_FATAL_FAILURE(exportAndCompute(one, folder));
        checkRow(folder, one.project, row);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, VerifiedSampleRun, ::testing::ValuesIn(kVerifiedCases),
                         [](const ::testing::TestParamInfo<VerifiedCase> &info) {
                             return std::string(info.param.sample);
                         });

// The meander delay line at its defaults, driven by its video pulse: the
// pulse reaches port 2 after the unfolded length's propagation time and
// keeps most of its height, the bends send no echo back to port 1, and the
// field stays bounded to the end of the run. Walls drawn in pieces once
// reflected most of the pulse at the first bend and let the field grow.
TEST(DelayLineRun, PulseArrivesAfterTheDelayOfTheUnfoldedLineWithoutBendEchoes)
{
    const tpl::samples::Sample *sample = tpl::samples::find(QStringLiteral("ms_delay"));
    ASSERT_NE(sample, nullptr);
    const tpl::samples::Build built = tpl::samples::build(*sample, {});
    const tpl::Project &project = built.project;
    ASSERT_EQ(project.ports.size(), 2);
    const tpl::Port &in = project.ports.first();
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(exportAndCompute(built, folder));

    CUmxSMatrix recorded;
    const QString signalPath = folder.filePath(project.signalFile + QStringLiteral(".t"));
    recorded.LoadTFile(QFile::encodeName(signalPath).constData(), 0, project.runTime * 1e-9);
    ASSERT_FALSE(recorded.IsError()) << recorded.GetError();
    ASSERT_EQ(recorded.GetnInput(), 2);
    const int points = recorded.GetnPoint();
    ASSERT_GT(points, 100);
    const double *t = recorded.GetTime();
    const double *u = recorded.GetSignals();
    auto incident = [&](int i) { return u[2 * (i * 2 + 0)]; };
    auto outgoing = [&](int i, int port) { return u[2 * (i * 2 + port) + 1]; };

    int launch = 0, arrival = 0;
    double largest = 0;
    for (int i = 0; i < points; ++i) {
        if (incident(i) > incident(launch))
            launch = i;
        if (outgoing(i, 1) > outgoing(arrival, 1))
            arrival = i;
        largest = std::max({largest, std::fabs(outgoing(i, 0)), std::fabs(outgoing(i, 1))});
    }
    const double runs = 3, c = 299.792458;
    const double unfolded = runs * project.xMax + (runs - 1) * (in.apertureTo - in.apertureFrom);
    const double delay = std::sqrt(in.eps) * unfolded / c;
    const double tau = in.signal.width;
    EXPECT_NEAR((t[arrival] - t[launch]) * 1e9, delay, tau);
    EXPECT_GT(outgoing(arrival, 1), 0.4 * incident(launch)) << "the pulse is lost on its way";
    EXPECT_LT(largest, 1.0) << "the field grows";

    // An echo from the first bend would come back after two thirds of the delay.
    double echo = 0;
    for (int i = 0; i < points; ++i) {
        const double since = (t[i] - t[launch]) * 1e9;
        if (since > 0.5 * delay && since < 1.5 * delay)
            echo = std::max(echo, std::fabs(outgoing(i, 0)));
    }
    EXPECT_LT(echo, 0.25);
}

// The empty open-space box of the coated-cylinder sample (absorber frame on
// three sides, plane wave from the left) at its top frequency, computed by
// both kernels. In vacuum the X kernel's update reduces to the H kernel's,
// its wall nodes included, so both give the same reflection. An X wall
// update taking the node's own term from the update factor instead of the
// admittance makes this box reflect about 3 dB more.
TEST(EmptyOpenSpaceRun, BothKernelsGiveTheSameReflection)
{
    const tpl::samples::Sample *sample = tpl::samples::find(QStringLiteral("rcs_coated"));
    ASSERT_NE(sample, nullptr);
    tpl::samples::Build built = tpl::samples::build(*sample, {});
    tpl::Project &project = built.project;
    ASSERT_FALSE(project.variants.isEmpty());
    const tpl::Variant empty = project.variants.first();
    ASSERT_EQ(empty.suffix, QStringLiteral("ref"));
    project.variants = {empty};
    project.frequencies = {project.frequencies.last()};

    SmtComplex s11[2];
    for (const int kernel : {0, 1}) {
        SCOPED_TRACE(kernel == 1 ? "X kernel" : "H kernel");
        project.kernel = kernel;
        QTemporaryDir folder;
        ASSERT_NO_FATAL_FAILURE(exportAndCompute(built, folder));
        SmtFileData data;
        ASSERT_NO_FATAL_FAILURE(readSMatrix(folder, project, &project.variants.first(), data));
        ASSERT_EQ(data.FrequencyCount(), 1);
        ASSERT_EQ(data.layouts[0].Dimension(), 1);
        s11[kernel] = data.matrices[0][0];
        ASSERT_TRUE(computed(s11[kernel]));
    }
    // A box that reflects, if weakly: the comparison is not one of zeros.
    const double level = 20 * std::log10(std::hypot(s11[0].re, s11[0].im));
    EXPECT_GT(level, -50.0);
    EXPECT_LT(level, -35.0);
    EXPECT_NEAR(s11[1].re, s11[0].re, 1e-5);
    EXPECT_NEAR(s11[1].im, s11[0].im, 1e-5);
}
