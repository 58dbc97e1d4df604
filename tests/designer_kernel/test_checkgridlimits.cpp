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

// A row where the Check names at most one thing and keeps quiet on another;
// an empty text names nothing.
KernelVerdictRow gridRow(std::string what, std::function<tpl::Project(int kernel)> task, int exitCode,
                         const std::string &kernelText, const std::string &checkText, const std::string &notInCheck)
{
    auto listOf = [](const std::string &text) {
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    };
    return {std::move(what), std::move(task), {0, 1}, exitCode, listOf(kernelText), listOf(checkText),
            listOf(notInCheck)};
}


// The guide along X at DELTA 1 nm (1e-6 mm would do as well): X and Y in mm,
// a run of 42 time steps.
tpl::Project nanoGrid(int kernel, double xMax, double yMax)
{
    return extremetasks::guide(kernel, xMax, yMax, 1e-9, 1e-10, 0, yMax);
}

std::vector<KernelVerdictRow> rows()
{
    std::vector<KernelVerdictRow> r;
    for (const double delta : {1e-30, 1e-20, 1e-9, 1e-7, 1e-5, 1e-3}) {
        const std::string at = " at DELTA " + QString::number(delta).toStdString() + " mm";
        r.push_back(gridRow("a strip 2 steps thick, ports over the whole height" + at,
                     [delta](int kernel) { return extremetasks::scaledStrip(delta, 28, kernel); }, 2, kStripStop,
                     "'strip'", kLongTime));
        r.push_back(gridRow("a strip 4 steps thick, ports over the whole height" + at,
                     [delta](int kernel) { return extremetasks::scaledStrip(delta, 26, kernel); }, 0, "", "", ""));
        // 115 ns is past 2^31 time steps down to DELTA 1e-5 mm.
        r.push_back(gridRow("the 60 x 30 mm strip task over a long run" + at,
                     [delta](int kernel) {
                         tpl::Project p = extremetasks::absorberStrip(delta, kernel);
                         p.runTime = delta < 1e-4 ? 115 : 10000;
                         return p;
                     },
                     2, kLongTime, kLongTime, "'strip'"));
    }
    r.push_back(gridRow("a run shorter than one time step",
                 [](int kernel) {
                     tpl::Project p = extremetasks::scaledStrip(1, 26, kernel);
                     p.runTime = 0.001;
                     return p;
                 },
                 2, kLongTime, "shorter than one time step", ""));
    // 5065171.61 ns are 2147483644 time steps of DELTA 1 mm, 5065171.62 ns
    // 2147483648; the domain is too short as well, which the set-up looks
    // at next.
    r.push_back(gridRow("a run one time step past the most the kernel takes",
                 [](int kernel) { return extremetasks::guide(kernel, 8, 30, 1, 5065171.62, 0, 30); }, 2, kLongTime,
                 kLongTime, ""));
    r.push_back(gridRow("a run three time steps short of the most the kernel takes",
                 [](int kernel) { return extremetasks::guide(kernel, 8, 30, 1, 5065171.61, 0, 30); }, 2,
                 "Error : space discret dDelta(0.001) < 10*(X_max-X_min)", "space discret dDelta(...) < 10*(X_max-X_min)",
                 kLongTime));
    // 2147483650 and 2147483640 steps along X; Y is long in both.
    r.push_back(gridRow("a domain past the most steps along X the kernel takes",
                 [](int kernel) { return nanoGrid(kernel, 2.14748365, 30); }, 2,
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section",
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section", ""));
    r.push_back(gridRow("a domain short of the most steps along X the kernel takes",
                 [](int kernel) { return nanoGrid(kernel, 2.14748364, 30); }, 2,
                 "Error : very long Y-size ( Ymax-Ymin ) in #PARM section",
                 "Error : very long Y-size ( Ymax-Ymin ) in #PARM section",
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section"));
    // Maxima the kernel reads but whose grid it refuses at once: no port
    // line on it is counted.
    r.push_back(gridRow("the strip task with Y_MAX 1e30 mm",
                 [](int kernel) { return extremetasks::stripReaching(false, 1e30, kernel); }, 2,
                 "Error : very long Y-size ( Ymax-Ymin ) in #PARM section",
                 "Error : very long Y-size ( Ymax-Ymin ) in #PARM section", "port"));
    r.push_back(gridRow("the strip task with X_MAX 1e30 mm and bottom and top ports",
                 [](int kernel) { return extremetasks::stripReaching(true, 1e30, kernel); }, 2,
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section",
                 "Error : very long X-size ( Xmax-Xmin ) in #PARM section", "port"));
    // Node arrays beyond what any 64-bit kernel can take: the set-up's next
    // refusal, on every machine.
    r.push_back(gridRow("the 60 x 30 mm strip task at DELTA 1e-5 mm over a short run",
                 [](int kernel) { return extremetasks::absorberStrip(1e-5, kernel); }, 2,
                 "Not enough memory: the grid and its files need", "Not enough memory: the grid and its files need",
                 "'strip'"));
    // Beyond the memory a machine gives the kernel (here the limit of its
    // address space) the set-up stops the step as well; the task may run
    // on another machine, and the Check finds no fault in it.
    for (const auto &[what, task] :
         std::vector<std::pair<std::string, std::function<tpl::Project(int)>>>{
             {"the 60 x 30 mm strip task at DELTA 0.001 mm under a 3 GB address space",
              [](int kernel) { return extremetasks::absorberStrip(1e-3, kernel); }},
             {"a guide of 15456 x 15456 nodes under a 3 GB address space",
              [](int kernel) { return extremetasks::guide(kernel, 15454, 15454, 1, 0.01, 0, 15454); }}}) {
        r.push_back(gridRow(what, task, 2, "Not enough memory: the grid and its files need", "", ""));
        r.back().addressSpace = rlim_t(3) << 30;
    }
    r.push_back(gridRow("a grid of more than 2^60 nodes", [](int kernel) { return nanoGrid(kernel, 2, 1); }, 2,
                 "Error : very dimension XY-size ( X*Y ) in #PARM section",
                 "Error : very dimension XY-size ( X*Y ) in #PARM section", ""));
    // The kernel reads the whole task before it sets up a step's grid: a
    // block its reader refuses ends the run first.
    r.push_back(gridRow("a long run at DELTA 1e-5 mm with a rectangle reaching 1e40 mm",
                 [](int kernel) {
                     tpl::Project p = extremetasks::absorberStrip(1e-5, kernel);
                     p.runTime = 115;
                     p.shapes.append(extremetasks::absorber(6, 10, 5, 1e40, 10));
                     p.shapes.last().name = QStringLiteral("far");
                     return p;
                 },
                 1, "abnormal function", "'far': the kernel cannot read the block of this shape", ""));
    // The writer writes the run time out in full: longer than the kernel's
    // evaluator reads, and the reader refuses the section.
    r.push_back(gridRow("a run time written longer than the kernel reads",
                 [](int kernel) {
                     tpl::Project p = extremetasks::scaledStrip(1, 26, kernel);
                     p.runTime = 4.717308673e-32;
                     return p;
                 },
                 1, "abnormal function", "is written into the task longer than the kernel reads a number", ""));
    return r;
}

const std::vector<KernelVerdictRow> kRows = rows();

class CheckGridLimits : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckGridLimits, CheckSaysWhatTheKernelDoes)
{
    expectCheckAgreesWithKernel(kRows[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Extremes, CheckGridLimits, ::testing::Range(size_t(0), kRows.size()),
                         [](const ::testing::TestParamInfo<size_t> &info) { return rowTestName(kRows[info.param].what); });

} // namespace
