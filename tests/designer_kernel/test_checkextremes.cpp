// The Check against both kernels on tasks at the far ends of the grid: the
// absorber strip task scaled to grid steps from 1e-30 to 1e-3 mm, the same
// task at full size where the kernel's step set-up refuses its time window,
// and the limits of that set-up (time steps, steps along a side, nodes of
// the grid) on either side. Each row states the kernel's exit code and text
// and what the Check must say.
#include "checkkernelhelpers.h"
#include "extremetasks.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

using namespace checkkernel;

namespace {

constexpr const char *kLongTime = "Error : very long time interval ( Tmax-Tmin ) in #PARM section";
constexpr const char *kStripStop = "Ymax - Ymin for block 5 must be >= 2*delta";

struct ExtremeRow
{
    std::string what;
    std::function<tpl::Project(int kernel)> task;
    int exitCode;
    std::string kernelText;     // in the kernel's console
    std::string checkText;      // in some error of the Check; empty: no error at all
    std::string notInCheck;     // in no error of the Check
};

// The guide along X at DELTA 1 nm (1e-6 mm would do as well): X and Y in mm,
// a run of 42 time steps.
tpl::Project nanoGrid(int kernel, double xMax, double yMax)
{
    return extremetasks::guide(kernel, xMax, yMax, 1e-9, 1e-10, 0, yMax);
}

std::vector<ExtremeRow> rows()
{
    std::vector<ExtremeRow> r;
    for (const double delta : {1e-30, 1e-20, 1e-9, 1e-7, 1e-5, 1e-3}) {
        const std::string at = " at DELTA " + QString::number(delta).toStdString() + " mm";
        r.push_back({"a strip 2 steps thick, ports over the whole height" + at,
                     [delta](int kernel) { return extremetasks::scaledStrip(delta, 28, kernel); }, 2, kStripStop,
                     "'strip'", kLongTime});
        r.push_back({"a strip 4 steps thick, ports over the whole height" + at,
                     [delta](int kernel) { return extremetasks::scaledStrip(delta, 26, kernel); }, 0, "", "", ""});
        // 115 ns is past 2^31 time steps down to DELTA 1e-5 mm.
        r.push_back({"the 60 x 30 mm strip task over a long run" + at,
                     [delta](int kernel) {
                         tpl::Project p = extremetasks::absorberStrip(delta, kernel);
                         p.runTime = delta < 1e-4 ? 115 : 10000;
                         return p;
                     },
                     2, kLongTime, kLongTime, "'strip'"});
    }
    r.push_back({"a run shorter than one time step",
                 [](int kernel) {
                     tpl::Project p = extremetasks::scaledStrip(1, 26, kernel);
                     p.runTime = 0.001;
                     return p;
                 },
                 2, kLongTime, "shorter than one time step", ""});
    // 5065171.61 ns are 2147483644 time steps of DELTA 1 mm, 5065171.62 ns
    // 2147483648; the domain is too short as well, which the set-up looks
    // at next.
    r.push_back({"a run one time step past the most the kernel takes",
                 [](int kernel) { return extremetasks::guide(kernel, 8, 30, 1, 5065171.62, 0, 30); }, 2, kLongTime,
                 kLongTime, ""});
    r.push_back({"a run three time steps short of the most the kernel takes",
                 [](int kernel) { return extremetasks::guide(kernel, 8, 30, 1, 5065171.61, 0, 30); }, 2,
                 "Error : space discret dDelta(0.001) < 10*(X_max-X_min)", "space discret dDelta(...) < 10*(X_max-X_min)",
                 kLongTime});
    // 2147483650 and 2147483640 steps along X; Y is long in both.
    r.push_back({"a domain past the most steps along X the kernel takes",
                 [](int kernel) { return nanoGrid(kernel, 2.14748365, 30); }, 2,
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section",
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section", ""});
    r.push_back({"a domain short of the most steps along X the kernel takes",
                 [](int kernel) { return nanoGrid(kernel, 2.14748364, 30); }, 2,
                 "Error : very long Y-size ( Ymax-Ymin ) in #PARM section",
                 "Error : very long Y-size ( Ymax-Ymin ) in #PARM section",
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section"});
    r.push_back({"a grid of more than 2^60 nodes", [](int kernel) { return nanoGrid(kernel, 2, 1); }, 2,
                 "Error : very dimension XY-size ( X*Y ) in #PARM section",
                 "Error : very dimension XY-size ( X*Y ) in #PARM section", ""});
    return r;
}

const std::vector<ExtremeRow> kRows = rows();

class CheckExtremes : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckExtremes, CheckSaysWhatTheKernelDoes)
{
    const ExtremeRow &row = kRows[GetParam()];
    SCOPED_TRACE(row.what);
    for (int kernel : {0, 1}) {
        SCOPED_TRACE(kernel == 1 ? "X mode" : "H mode");
        const tpl::Project project = row.task(kernel);
        QTemporaryDir folder;
        const KernelRun run = exportAndRun(folder, project);
        const std::string errors = errorsOf(project);
        if (row.checkText.empty()) {
            EXPECT_EQ(errors, "") << run.console;
        } else {
            EXPECT_NE(errors.find(row.checkText), std::string::npos) << errors;
        }
        if (!row.notInCheck.empty()) {
            EXPECT_EQ(errors.find(row.notInCheck), std::string::npos) << errors;
        }
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.console;
        if (!row.kernelText.empty()) {
            EXPECT_TRUE(consoleHas(run, row.kernelText.c_str())) << run.console;
        }
    }
}

std::string rowName(const ::testing::TestParamInfo<size_t> &info)
{
    std::string name;
    for (const char c : kRows[info.param].what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Extremes, CheckExtremes, ::testing::Range(size_t(0), kRows.size()), rowName);

} // namespace
