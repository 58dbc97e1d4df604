// Values and formulas the kernel's set-up evaluates at the nodes of a block,
// and pulses that miss the S-matrix window, beside the kernel programs. Each
// row gives what the Check must say of the task and what the kernel does
// with it: its exit code and its words.
#include "checkkernelhelpers.h"
#include "sampleset.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace checkkernel;

namespace {

using Task = std::function<tpl::Project(int kernel)>;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// A guide 40 x 20 mm at DELTA 1 between flat ports over its width.
tpl::Project smallGuide(int kernel)
{
    tpl::Project p = tinyTask(kernel, 40, 20);
    p.ports.append(flatPort(1, "a", 0, 0, 2, 18));
    p.ports.append(flatPort(2, "b", 1, 40, 2, 18));
    return p;
}

Task guideWithShape(const std::function<tpl::Shape()> &shape)
{
    return [shape](int kernel) {
        tpl::Project p = smallGuide(kernel);
        p.shapes = {shape()};
        return p;
    };
}

// A dielectric rectangle 10...20 x 5...15 mm: its formula's x and y run
// from -5 to 5 mm over its nodes.
Task dielectric(double eps)
{
    return guideWithShape([eps] {
        tpl::Shape s = rectShape(3, 10, 5, 20, 15);
        s.eps = eps;
        return s;
    });
}

Task epsFormula(const char *formula)
{
    return guideWithShape([formula] {
        tpl::Shape s = rectShape(3, 10, 5, 20, 15);
        s.epsProfile = true;
        s.epsFormula = QString::fromLatin1(formula);
        return s;
    });
}

Task plasma(double density)
{
    return guideWithShape([density] {
        tpl::Shape s = rectShape(3, 10, 5, 20, 15);
        s.nOn = true;
        s.nValue = density;
        return s;
    });
}

Task magnetisedPlasma(double density, double field)
{
    return guideWithShape([density, field] {
        tpl::Shape s = rectShape(3, 10, 5, 20, 15);
        s.nOn = true;
        s.nValue = density;
        s.bOn = true;
        s.bValue = field;
        return s;
    });
}

// A guide 400 x 200 mm with a dielectric over most of it: more nodes than
// the Check evaluates one by one; it probes coarse lattices of the block
// first, its middle lines among the first.
Task bigBlockFormula(const char *formula)
{
    return [formula](int kernel) {
        tpl::Project p = tinyTask(kernel, 400, 200);
        p.ports.append(flatPort(1, "a", 0, 0, 2, 198));
        p.ports.append(flatPort(2, "b", 1, 400, 2, 198));
        tpl::Shape s = rectShape(3, 10, 10, 390, 190);
        s.epsProfile = true;
        s.epsFormula = QString::fromLatin1(formula);
        p.shapes = {s};
        return p;
    };
}

// A guide 168 x 168 mm at DELTA 0.5 with a shape over 148 x 148 mm of it
// (88,209 nodes of its box, centred at 84, 84): every node is evaluated,
// as the kernel's set-up does, so that a pole at a single node is found.
Task poleBlock(const std::function<void(tpl::Shape &)> &give)
{
    return [give](int kernel) {
        tpl::Project p = tinyTask(kernel, 168, 168);
        p.delta = 0.5;
        p.ports.append(flatPort(1, "a", 0, 0, 2, 166));
        p.ports.append(flatPort(2, "b", 1, 168, 2, 166));
        tpl::Shape s = rectShape(3, 10, 10, 158, 158);
        give(s);
        p.shapes = {s};
        return p;
    };
}

// An eps formula of the domain's own coordinates over the rectangle (its
// origin at the domain's corner), or of a disc of radius 70 mm around its
// centre, (84, 84).
Task poleEps(const char *formula)
{
    return poleBlock([formula](tpl::Shape &s) {
        s.ownOrigin = true;
        s.origin = QPointF(0, 0);
        s.epsProfile = true;
        s.epsFormula = QString::fromLatin1(formula);
    });
}

Task poleDisc(const char *formula)
{
    return poleBlock([formula](tpl::Shape &s) {
        s.kind = 1;
        s.centre = QPointF(84, 84);
        s.outerRadius = 70;
        s.endAngle = 2 * M_PI;
        s.epsProfile = true;
        s.epsFormula = QString::fromLatin1(formula);
    });
}

// A plasma whose density, or whose magnetization, is a formula of the
// domain's own coordinates.
Task poleDensity(const char *formula)
{
    return poleBlock([formula](tpl::Shape &s) {
        s.nOn = true;
        s.nFormula = QString::fromLatin1(formula);
    });
}

Task poleField(const char *formula)
{
    return poleBlock([formula](tpl::Shape &s) {
        s.nOn = true;
        s.nValue = 1e17;
        s.bOn = true;
        s.bFormula = QString::fromLatin1(formula);
    });
}

// A contour polygon with one vertex far beyond the domain: its contour runs
// 2e9 steps, of which a few dozen lie on the grid.
Task farPolygon(int material, double far)
{
    return guideWithShape([material, far] {
        tpl::Shape s = piece(2, material);
        s.vertices = {QPointF(10, 5), QPointF(far, 5), QPointF(20, 15), QPointF(10, 15)};
        return s;
    });
}

const char *const kEps = "'piece': the kernel's set-up cannot compute the eps increment at the node";
const char *const kDensity = "'piece': the kernel's set-up cannot compute the density N at the node";
const char *const kField = "'piece': the kernel's set-up cannot compute the magnetization B at the node";

const KernelVerdictRow kRows[] = {
    {"a dielectric of eps inf", dielectric(kInf), {0, 1}, 2, {"abnormal function"}, {kEps, "In{inf.0}abnormal function"}},
    {"a dielectric of eps nan", dielectric(kNaN), {0, 1}, 2, {"ERROR in calculation"}, {kEps, "In{nan"}},
    {"a dielectric of eps 1e300", dielectric(1e300), {0, 1}, 2, {"ERROR in calculation"},
     {kEps, "(303 characters)}abnormal function"}},
    {"a dielectric of eps 1e30", dielectric(1e30), {0, 1}, 0, {}, {}},
    {"a plasma of density inf", plasma(kInf), {1}, 2, {"abnormal function"}, {kDensity, "In{inf.0}abnormal function"}},
    {"a plasma of density nan", plasma(kNaN), {1}, 2, {"ERROR in calculation"}, {kDensity, "In{nan"}},
    {"a plasma of density 1e300", plasma(1e300), {1}, 2, {"ERROR in calculation"}, {kDensity}},
    {"a magnetised plasma of field inf", magnetisedPlasma(1e17, kInf), {1}, 2, {"abnormal function"}, {kField, "In{inf.0}abnormal function"}},
    {"a magnetised plasma of field 1e300", magnetisedPlasma(1e17, 1e300), {1}, 2, {"ERROR in calculation"},
     {kField}},
    {"a magnetised plasma of field -inf", magnetisedPlasma(1e17, -kInf), {1}, 2, {"ERROR in calculation"},
     {kField}},
    {"a magnetised plasma of density 1e17 and field 0.1", magnetisedPlasma(1e17, 0.1), {1}, 0, {}, {}},
    // The kernel stops at the first node of x = 0.
    {"the eps formula (2+1/x)-1", epsFormula("(2+1/x)-1"), {0, 1}, 2, {"division by zero"},
     {kEps, "x = 15, y = 5 mm", "In{((2+1/x)-1)-1}division by zero in x/y"}},
    {"the eps formula 2+x/10", epsFormula("2+x/10"), {0, 1}, 0, {}, {}},
    {"the eps formula 2+1/(x+0.5)", epsFormula("2+1/(x+0.5)"), {0, 1}, 0, {}, {}},
    {"the eps formula 2+1/(y-4)", epsFormula("2+1/(y-4)"), {0, 1}, 2, {"division by zero"},
     {kEps, "x = 10, y = 14 mm"}},
    {"the eps formula 2+1/x over 68,000 nodes", bigBlockFormula("2+1/x"), {0, 1}, 2, {"division by zero"},
     {kEps, "x = 200, y = 10 mm"}},
    {"the eps formula 2+x/100 over 68,000 nodes", bigBlockFormula("2+x/100"), {0, 1}, 0, {}, {}},
    // A pole at one node of 88,209: the kernel stops at it.
    {"the eps formula 2+1/((x-37.5)^2+(y-52)^2) over 148 x 148 mm at DELTA 0.5",
     poleEps("2+1/((x-37.5)^2+(y-52)^2)"), {0, 1}, 2, {"division by zero", "x=37.5; y=52"},
     {kEps, "x = 37.5, y = 52 mm", "In{(2+1/((x-37.5)^2+(y-52)^2))-1}division by zero in x/y"}},
    {"the eps formula with its pole at the block's last node", poleEps("2+1/((x-158)^2+(y-158)^2)"), {0, 1}, 2,
     {"division by zero", "x=158; y=158"}, {kEps, "x = 158, y = 158 mm"}},
    {"the eps formula with its pole between the nodes", poleEps("2+1/((x-37.25)^2+(y-52)^2)"), {0, 1}, 0, {}, {}},
    // The disc's formula is of the position from its centre: its root fails
    // within 0.1 mm of one node only.
    {"the eps formula of a disc with a root failing at one node", poleDisc("2+sqrt((x-37.5)^2+(y-52)^2-0.01)"),
     {0, 1}, 2, {"argument SQRT < 0", "x=37.5; y=52"}, {kEps, "x = 121.5, y = 136 mm"}},
    {"the density formula 1e17/((x-121.5)^2+(y-136)^2) over 148 x 148 mm",
     poleDensity("1e17/((x-121.5)^2+(y-136)^2)"), {1}, 2, {"division by zero", "x=121.5; y=136"},
     {kDensity, "x = 121.5, y = 136 mm"}},
    {"the field formula 0.1+1/((x-121.5)^2+(y-136)^2) over 148 x 148 mm",
     poleField("0.1+1/((x-121.5)^2+(y-136)^2)"), {1}, 2, {"division by zero", "x=121.5; y=136"},
     {kField, "x = 121.5, y = 136 mm"}},
    // The set-up walks only the part of the contour on its grid.
    {"a metal polygon with a vertex at 2e9 mm", farPolygon(0, 2e9), {0, 1}, 0, {}, {}},
    {"a metal polygon with a vertex at -2e9 mm", farPolygon(0, -2e9), {0, 1}, 0, {}, {}},
    {"an absorber polygon with a vertex at 2e9 mm", farPolygon(2, 2e9), {0, 1}, 0, {}, {}},
    {"a magnetic wall polygon with a vertex at -2e9 mm", farPolygon(1, -2e9), {0, 1}, 0, {}, {}},
};

class CheckValues : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckValues, CheckErrsExactlyWhereTheKernelDoesNotCalculate)
{
    expectCheckAgreesWithKernel(kRows[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckValues, ::testing::Range(size_t(0), std::size(kRows)),
                         [](const ::testing::TestParamInfo<size_t> &info) { return rowTestName(kRows[info.param].what); });

// A port's pulse against the S-matrix window: a warning where the kernel
// finds no incident wave in the window (its S-matrix stays zero, exit 2),
// none where it computes one.
struct PulseRow
{
    std::string what;
    std::function<tpl::Project(int kernel)> task;
    std::vector<int> kernels;
    int exitCode;
    std::vector<std::string> kernelSays;
    std::vector<std::string> warns;  // none: no such warning
};

constexpr const char *kMisses = "does not reach the S-matrix window";

// The small guide over the default run and window, its left port sending
// the given pulse.
Task pulsed(int pulse, double centre, double duration)
{
    return [pulse, centre, duration](int kernel) {
        tpl::Project p = smallGuide(kernel);
        p.runTime = 115;
        p.sMatrixOn = true;
        p.sMatrixFrom = 100;
        p.sMatrixTo = 110;
        p.ports[0].pulse = pulse;
        p.ports[0].pulseCentre = centre;
        p.ports[0].pulseDuration = duration;
        return p;
    };
}

// Both ports excited in turn; only the right one's pulse misses the window.
Task excitedInTurn()
{
    return [](int kernel) {
        tpl::Project p = pulsed(1, 104, 5)(kernel);
        p.ports[1].active = true;
        p.ports[1].amp = 1;
        p.ports[1].pulse = 2;
        p.ports[1].pulseCentre = 5;
        p.ports[1].pulseDuration = 4;
        p.excitedPorts = {1, 2};
        return p;
    };
}

Task referencePulse()
{
    return [](int) {
        for (const SampleBuilder &build : referenceSet()) {
            const tpl::Project p = build();
            if (p.name == QLatin1String("pulse"))
                return p;
        }
        return tpl::Project();
    };
}

const PulseRow kPulseRows[] = {
    {"a Gaussian at 20 ns of width 5", pulsed(1, 20, 5), {0, 1}, 2, {"No incident wave (Up) of the excited input 1"},
     {"the signal of port 'a' (Gaussian, centre 20 ns, width 5 ns) does not reach the S-matrix window 100...110 ns",
      "Move the window onto the pulse, or the pulse into the window"}},
    {"a rectangular pulse at 3...7 ns", pulsed(2, 5, 4), {0, 1}, 2, {"There are no exited inputs"},
     {"the signal of port 'a' (rectangular, 3...7 ns) does not reach the S-matrix window 100...110 ns"}},
    {"a rectangular pulse at 190...210 ns", pulsed(2, 200, 20), {0, 1}, 2, {"There are no exited inputs"},
     {"(rectangular, 190...210 ns) does not reach the S-matrix window 100...110 ns"}},
    {"a Gaussian at 104 ns of width 5", pulsed(1, 104, 5), {0, 1}, 0, {}, {}},
    {"a rectangular pulse at 95...105 ns", pulsed(2, 100, 10), {0, 1}, 0, {}, {}},
    {"a continuous signal", pulsed(0, 0, 1), {0, 1}, 0, {}, {}},
    {"ports excited in turn, the second one's pulse before the window", excitedInTurn(), {0, 1}, 2,
     {"There are no exited inputs"}, {"the signal of port 'b' (rectangular, 3...7 ns)"}},
    // The pulse ends where the window begins, or begins where it ends: the
    // kernel's time steps put its last instant before the window's first
    // row, or its first after the window's last.
    {"a rectangular pulse at 98...100 ns", pulsed(2, 99, 2), {0, 1}, 2, {"There are no exited inputs"},
     {"the signal of port 'a' (rectangular, 98...100 ns) does not reach the S-matrix window 100...110 ns"}},
    {"a rectangular pulse at 110...112 ns", pulsed(2, 111, 2), {0, 1}, 2, {"There are no exited inputs"},
     {"(rectangular, 110...112 ns) does not reach the S-matrix window 100...110 ns"}},
    // Only the tail reaches the window: its samples there lie above the
    // kernel's zero, its mean phasor below the kernel's threshold.
    {"a Gaussian at 80 ns of width 3.9", pulsed(1, 80, 3.9), {0, 1}, 2, {"No incident wave (Up) of the excited input 1"},
     {"(Gaussian, centre 80 ns, width 3.9 ns) does not reach the S-matrix window 100...110 ns"}},
    {"a Gaussian at 80 ns of width 4.2", pulsed(1, 80, 4.2), {0, 1}, 0, {}, {}},
    {"a rectangular pulse at 98...100.01 ns", pulsed(2, 99.005, 2.01), {0, 1}, 0, {}, {}},
    {"the generator's reference task pulse", referencePulse(), {1}, 2,
     {"No incident wave (Up) of the excited input 1"},
     {"(Gaussian, centre 20 ns, width 5 ns) does not reach the S-matrix window 100...110 ns"}},
};

class CheckPulseWindow : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckPulseWindow, WarnsExactlyWhereTheKernelFindsNoIncidentWaveInTheWindow)
{
    const PulseRow &row = kPulseRows[GetParam()];
    for (const int kernel : row.kernels) {
        SCOPED_TRACE(kernel == 1 ? "X mode" : "H mode");
        tpl::Project project = row.task(kernel);
        project.kernel = kernel;
        const tpl::Issues issues = tpl::checkProject(project);
        EXPECT_EQ(issues.errors.join('\n').toStdString(), "");
        const std::string warnings = issues.warnings.join('\n').toStdString();
        if (row.warns.empty()) {
            EXPECT_EQ(warnings.find(kMisses), std::string::npos) << warnings;
        }
        for (const std::string &part : row.warns)
            EXPECT_NE(warnings.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << warnings;

        expectKernelEnds(project, row.exitCode, row.kernelSays);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckPulseWindow, ::testing::Range(size_t(0), std::size(kPulseRows)),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return rowTestName(kPulseRows[info.param].what);
                         });

// Seeded random pulses against the S-matrix window in runs of 3 ns: pulses
// that end or begin within a few time steps of either edge of the window,
// Gaussians whose tail alone reaches it, continuous signals of amplitudes
// about the kernel's threshold, on three grid steps, one to three
// frequencies, with ports excited together or in turn. The Check warns
// exactly where the kernel finds no incident wave in a step's window.
class RandomPulseWindow : public CheckAgainstKernel, public ::testing::WithParamInterface<int>
{
};

struct RandomDraw
{
    std::mt19937 &rng;
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); }
    double real(double from, double to) { return std::uniform_real_distribution<double>(from, to)(rng); }
};

// One port's pulse about the window [from, to], `step` ns the kernel's time
// step; the kind drawn is counted.
void drawPulse(RandomDraw &d, tpl::Port &port, double from, double to, double step, std::map<std::string, int> &kinds)
{
    port.active = true;
    port.amp = 1;
    port.phase = d.pick(0, 1) ? d.real(0, 6.28) : 0;
    switch (d.pick(0, 3)) {
    case 0: {
        // A rectangular pulse whose end or start lies within three steps of
        // an edge of the window.
        const double edge = (d.pick(0, 1) ? from : to) + d.pick(-12, 12) * step / 4;
        const double width = d.real(0.2, 1);
        const bool ends = d.pick(0, 1) == 1;
        port.pulse = 2;
        port.pulseDuration = width;
        port.pulseCentre = ends ? edge - width / 2 : edge + width / 2;
        ++kinds["rectangular at an edge"];
        break;
    }
    case 1: {
        // A Gaussian about five widths off the window: its tail there near
        // the kernel's threshold.
        const double width = d.real(0.03, 0.3);
        const double off = width * d.real(4.8, 6);
        port.pulse = 1;
        port.pulseDuration = width;
        port.pulseCentre = d.pick(0, 1) ? from - off : to + off;
        ++kinds["Gaussian tail"];
        break;
    }
    case 2: {
        const double amplitudes[] = {1e-13, 0.9999e-12, 1e-12, 1.0001e-12, 3e-12};
        port.pulse = 0;
        port.amp = amplitudes[d.pick(0, 4)];
        ++kinds["faint continuous"];
        break;
    }
    default:
        port.pulse = d.pick(0, 1) ? 0 : 1;
        port.pulseCentre = (from + to) / 2;
        port.pulseDuration = d.real(0.1, 1);
        ++kinds["in the window"];
        break;
    }
}

tpl::Project randomPulseTask(std::mt19937 &rng, std::map<std::string, int> &kinds)
{
    RandomDraw d{rng};
    tpl::Project p = smallGuide(d.pick(0, 1));
    const double deltas[] = {1, 0.5, 0.5715};
    p.delta = deltas[d.pick(0, 2)];
    p.runTime = 3;
    p.sMatrixOn = true;
    p.sMatrixFrom = 1 + d.pick(0, 16) * 0.05;
    p.sMatrixTo = p.sMatrixFrom + 0.3 + d.pick(0, 4) * 0.1;
    const QList<double> frequencies[] = {{10}, {7.3, 12.5}, {5, 10, 15}};
    p.frequencies = frequencies[d.pick(0, 2)];
    const double step = p.delta / 423.9705600007665;
    drawPulse(d, p.ports[0], p.sMatrixFrom, p.sMatrixTo, step, kinds);
    if (d.pick(0, 3) == 0) {
        drawPulse(d, p.ports[1], p.sMatrixFrom, p.sMatrixTo, step, kinds);
        p.excitedPorts = {1, 2};
    }
    return p;
}

TEST_P(RandomPulseWindow, WarnsExactlyWhereTheKernelFindsNoIncidentWaveInTheWindow)
{
    const unsigned seed = 20270501u + unsigned(GetParam());
    std::mt19937 rng(seed);
    std::map<std::string, int> kinds;
    int warned = 0;
    for (int i = 0; i < 30; ++i) {
        const tpl::Project project = randomPulseTask(rng, kinds);
        const tpl::Issues issues = tpl::checkProject(project);
        ASSERT_EQ(issues.errors.join('\n').toStdString(), "") << "seed " << seed << ", task " << i;
        const bool warns = issues.warnings.join('\n').contains(QLatin1String(kMisses));
        QTemporaryDir folder;
        const KernelRun run = exportAndRun(folder, project);
        ASSERT_TRUE(run.finished) << "seed " << seed << ", task " << i;
        const bool missing = consoleHas(run, "No incident wave (Up)") || consoleHas(run, "There are no exited inputs");
        EXPECT_EQ(warns, missing) << "seed " << seed << ", task " << i << "\n"
                                  << issues.warnings.join('\n').toStdString() << "\n" << run.console;
        EXPECT_EQ(run.exitCode, missing ? 2 : 0) << run.console;
        warned += warns ? 1 : 0;
    }
    std::cout << "seed " << seed << ": " << warned << " of 30 tasks warned; pulses";
    for (const auto &[kind, count] : kinds)
        std::cout << " [" << kind << "] " << count;
    std::cout << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPulseWindow, ::testing::Range(0, 4));

} // namespace
