// A directional pattern beside the kernel programs. The kernel writes it
// when a time step at or past the end of its window follows one within it,
// and the run's last steps near that end fall as its grid step has them.
// On a thin domain the kernel takes the pattern's contour ten grid steps
// inside its grid, and where that leaves no whole step along a side it
// computes the whole step, then stops its export before the first emitter.
// The Check errs on exactly those tasks, naming the pattern and what it
// needs.
#include "checkkernelhelpers.h"

#include <string>

using namespace checkkernel;

namespace {

// A guide 40 mm long and `height` mm tall at DELTA 1 between flat ports over
// its height, its pattern accumulated over whole periods of 10 GHz early in
// a run of 1 ns; turned a quarter, the guide is `height` mm wide along X.
std::function<tpl::Project(int)> patternGuide(double height, bool alongX = false)
{
    return [height, alongX](int kernel) {
        tpl::Project p = tinyTask(kernel, 40, height);
        p.runTime = 1;
        p.ports.append(flatPort(1, "a", 0, 0, 2, height - 2));
        p.ports.append(flatPort(2, "b", 1, 40, 2, height - 2));
        p.patternOn = true;
        p.patternFrom = 0.5;
        p.patternTo = 0.8;
        return alongX ? alongY(p) : p;
    };
}

// The guide 19 steps of 0.56 mm tall: 21 grid rows, whose contour the export
// finds one step wide on the lengths its .AMP header gives back, and a
// little less than one on the step's own, which it takes where a signal
// file of several tones keeps the sums in its border store.
std::function<tpl::Project(int)> patternGuideOf056(bool twoTones)
{
    return [twoTones](int kernel) {
        tpl::Project p = patternGuide(19 * 0.56)(kernel);
        p.delta = 0.56;
        if (twoTones) {
            tpl::Port &port = p.ports[0];
            port.signalSource = 1;
            port.signal.kind = 0;
            port.signal.f1 = 9;
            port.signal.f2 = 11;
            port.signal.tones = 2;
            port.signal.dur = p.runTime;
        }
        return p;
    };
}

// The guide 30 mm tall, its pattern at 30 GHz over 0...0.5 ns; the grid
// step sets how the run's time steps fall around 0.5 ns.
std::function<tpl::Project(int)> windowToHalfNanosecond(double delta, double runTime)
{
    return [delta, runTime](int kernel) {
        tpl::Project p = patternGuide(30)(kernel);
        p.delta = delta;
        p.frequencies = {30};
        p.runTime = runTime;
        p.patternFrom = 0;
        p.patternTo = 0.5;
        return p;
    };
}

const char *const kAlongY = "N of emitters along Y axies < 1";
const char *const kAlongX = "N of emitters along X axies < 1";

const char *const kNotClosed = "Directional pattern window ends at 0.5 ns, after the calculation time";
const char *const kNoClose = "Such a window will not close";
const std::vector<std::string> kPatternFiles = {"guide.DAT", "guide.AMP", "guide.FAZ"};

const KernelVerdictRow kRows[] = {
    // A window that ends where the run does closes at a later time step
    // only where the run's last call of four (X) or two (H) steps reaches
    // past its end.
    {"a window ending at the run's end, the X kernel's steps reaching past it",
     windowToHalfNanosecond(1.05, 0.5), {1}, 0, {}, {}, {}, false, 0, kPatternFiles},
    {"a window ending at the run's end, the H kernel's steps stopping short of it",
     windowToHalfNanosecond(1.05, 0.5), {0}, 2, {kNotClosed}, {kNoClose}, {}, false, 0, {}, kPatternFiles},
    {"a window ending at the run's end, both kernels' steps stopping short of it",
     windowToHalfNanosecond(1, 0.5), {0, 1}, 2, {kNotClosed}, {kNoClose}, {}, false, 0, {}, kPatternFiles},
    {"a window ending 0.001 ns before the run's end, both kernels' steps stopping short of it",
     windowToHalfNanosecond(1, 0.501), {0, 1}, 2, {kNotClosed}, {kNoClose}, {}, false, 0, {}, kPatternFiles},
    {"a domain 15 mm tall", patternGuide(15), {0, 1}, 2, {kAlongY},
     {"the radiation pattern 'guide' gets no emitters along Y", "(15 mm along Y)", "at least 20 mm along Y"}},
    {"a domain 18 mm tall", patternGuide(18), {0, 1}, 2, {kAlongY}, {"at least 20 mm along Y"}},
    // 21 grid rows: one step between the contour's sides, which the export's
    // arithmetic takes for a little less.
    {"a domain 19 mm tall", patternGuide(19), {0, 1}, 2, {kAlongY}, {"(19 mm along Y)", "at least 20 mm along Y"}},
    {"a domain 20 mm tall", patternGuide(20), {0, 1}, 0, {}, {}},
    {"a domain 21 rows of 0.56 mm tall, one tone", patternGuideOf056(false), {0, 1}, 0, {}, {}},
    {"a domain 21 rows of 0.56 mm tall, a signal file of two tones", patternGuideOf056(true), {0, 1}, 2, {kAlongY},
     {"(10.64 mm along Y)", "at least 11.2 mm along Y"}},
    {"a domain 16 mm wide", patternGuide(16, true), {0, 1}, 2, {kAlongX},
     {"the radiation pattern 'guide' gets no emitters along X", "at least 20 mm along X"},
     {"along Y"}},
};

class CheckPatternContour : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckPatternContour, ErrsExactlyWhereTheKernelWritesNoPattern)
{
    expectCheckAgreesWithKernel(kRows[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckPatternContour, ::testing::Range(size_t(0), std::size(kRows)),
                         [](const ::testing::TestParamInfo<size_t> &info) { return rowTestName(kRows[info.param].what); });

} // namespace
