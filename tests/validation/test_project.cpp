// The whole validator: the order in which its steps report, that it keeps
// nothing between calls, the checks of the project as a whole, and the
// values the kernel refuses although they look harmless in the designer.

#include "projectvalidator.h"
#include "validationfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace fixture;
using tpl::Issues;
using tpl::Project;

// Turns a message list into text for a failure report. An empty list becomes "(empty)", so that a
// failure with nothing reported does not look like cut-off output. Later entries start on their
// own line with the two-space indent that callers print before the first.
QString joined(const QStringList &list)
{
    return list.isEmpty() ? QStringLiteral("(empty)") : list.join(QLatin1String("\n  "));
}

// Compares both lists whole and in order, so a message that is extra, missing, repeated or moved
// fails the test. Tests that care about one message among several use filter or contains instead.
void expectIssues(const Issues &got, const QStringList &errors, const QStringList &warnings)
{
    // EXPECT and not ASSERT: the warnings are still compared and printed when the errors already
    // differ.
    EXPECT_EQ(got.errors, errors) << "errors:\n  " << qPrintable(joined(got.errors));
    EXPECT_EQ(got.warnings, warnings) << "warnings:\n  " << qPrintable(joined(got.warnings));
}

// A project the validator has nothing to say about.
Project valid()
{
    // The baseline for most tests here: they change one or a few things in it, so that what is
    // then reported comes from the change. It must stay free of errors and warnings;
    // NothingToSayAboutASoundProject holds it to that.
    Project p = project();
    p.signalFile = QStringLiteral("res");
    p.sMatrixFile = QStringLiteral("res");
    p.ports = {port(1)};
    return p;
}

// Gives count ascending frequencies in GHz, 0.1 apart from 4.0, so 31 of them end at 4.0 + 0.1 *
// 30 = 7.0. They are above zero and differ from each other, which leaves the number of frequencies
// as the thing under test.
QList<double> frequencyGrid(int count)
{
    QList<double> fs;
    // Each value is worked out from its index and not added to the one before, so rounding does
    // not build up along a long grid.
    for (int i = 0; i < count; ++i)
        fs.append(4.0 + 0.1 * i);
    return fs;
}

// Breaks one rule in nearly every step of the validator.
Project faulty()
{
    // Starts from a default project and not from valid(), so the S-matrix name and the ports are
    // missing as well and give errors of their own.
    Project p;
    p.name = QStringLiteral("a.b");
    // Two faults in one list: 0.0 is not a frequency the kernel takes, and 40 GHz sets the limit
    // for DELTA below. The wavelength there is 299.792458 / 40 = 7.49481 mm, a fifth of it 1.49896
    // mm, and DELTA is 2.
    p.frequencies = {0.0, 40.0};
    p.delta = 2;
    p.signalFile = QStringLiteral("s.t");
    // The pattern is switched on but given no file name, which adds the missing-name error for the
    // radiation pattern.
    p.patternOn = true;
    // The inner radius is -1 and the outer 5 over a full turn, so the sign of the inner radius is
    // the one thing wrong with this ring.
    tpl::Shape ring = circle(1, -1, 5, 0, 6.283185307179586);
    p.shapes = {ring};
    p.splitTasks = true;
    p.freqsPerTask = 0;
    p.variants = {tpl::Variant{QStringLiteral("v"), QString(), {}}};
    // The project has no ports at all, so port 7 in the excitation list cannot exist.
    p.excitedPorts = {7};
    // Past the default run time of 115 ns, so the S-matrix window ends after the run does.
    p.sMatrixTo = 200;
    p.description = QStringLiteral("α");
    return p;
}

// Guards the baseline itself. If this test fails, look here first: the other tests that build on
// valid() then see messages that their own changes did not cause.
TEST(ProjectValidator, NothingToSayAboutASoundProject)
{
    Language english(true);
    expectIssues(tpl::checkProject(valid()), {}, {});
}

// Fixes what an untouched Project is told, in both languages and in order. The lack of ports shows
// twice, as an error that none is set and as a warning that none is active.
TEST(ProjectValidator, DefaultProjectLacksNameFrequencyFilesAndPorts)
{
    struct Case
    {
        bool english;
        QStringList errors;
        QStringList warnings;
    };
    const Case cases[] = {
        {true,
         {QStringLiteral("the task name is not set"), QStringLiteral("no frequency is set"),
          QStringLiteral("file name is not set: signals"),
          QStringLiteral("file name is not set: S-matrix"),
          QStringLiteral("no port is set - nothing to excite")},
         {QStringLiteral("no port is active - there will be no excitation")}},
        {false,
         {QStringLiteral("не задано имя задания"), QStringLiteral("не задано ни одной частоты"),
          QStringLiteral("не задано имя файла: сигналы"),
          QStringLiteral("не задано имя файла: S-матрица"),
          QStringLiteral("не задано ни одного порта — возбуждать нечем")},
         {QStringLiteral("ни один порт не активен — возбуждения не будет")}},
    };
    for (const Case &c : cases) {
        // Names the language in a failure, since both cases run through the same comparison.
        SCOPED_TRACE(c.english ? "English" : "Russian");
        Language language(c.english);
        expectIssues(tpl::checkProject(Project()), c.errors, c.warnings);
    }
}

// Pins the order of thirteen errors, each caused by a fault planted or left in faulty(). A new
// check in the validator, or one moved to another place, has to be matched at the same place in
// this list. No warning is expected, not even the one about no active port that the default
// project gets; this project has an excitation list, the default one does not.
TEST(ProjectValidator, StepsReportInTheirFixedOrder)
{
    Language english(true);
    expectIssues(
        tpl::checkProject(faulty()),
        {QStringLiteral("the task name must not contain a dot: a.b"),
         QStringLiteral("frequency 0.0 GHz is not greater than zero - the kernel rejects a step "
                        "with FREQ <= 0. Remove it from the frequency grid"),
         QStringLiteral("the grid step DELTA = 2.0 mm is larger than a fifth of the wavelength at "
                        "40.0 GHz (7.49481 mm) - the kernel will reject the task. Take DELTA at "
                        "most 1.49896 mm or lower the frequency"),
         QStringLiteral("the file name (signals) must not contain a dot: s.t"),
         QStringLiteral("file name is not set: S-matrix"),
         QStringLiteral("file name is not set: radiation pattern"),
         QStringLiteral("no port is set - nothing to excite"),
         QStringLiteral("circle 'lens': the inner radius -1.0 is negative - the kernel will "
                        "reject such a block"),
         QStringLiteral("a task must have at least one frequency"),
         QStringLiteral("variant 'v' has no file name suffix - otherwise the results of the "
                        "variants will be mixed in the same files"),
         QStringLiteral("the excitation list contains non-existent port 7"),
         QStringLiteral("the S-matrix window (up to 200.0 ns) is beyond the end of the run (115.0 "
                        "ns) - the file will be empty"),
         QStringLiteral("the description contains characters that are not in CP1251 (Greek "
                        "letters, arrows): write 'eps', '->'")},
        {});
}

// Pins the order of the warnings with a project that gives no error, so the two lists are shown to
// be independent. One setting can serve two warnings: the 21 ports exceed the 20 the package is
// designed for and are also active together.
TEST(ProjectValidator, WarningsKeepTheOrderOfTheSteps)
{
    Language english(true);
    Project p = valid();
    p.ports.clear();
    for (int i = 1; i <= 21; ++i)
        p.ports.append(port(i));
    // 31 frequencies times the two variants below make 62 computation steps, just past the 60 up
    // to which the run-time warning stays silent. With 31 frequencies a task as well, the split
    // yields a single file.
    p.frequencies = frequencyGrid(31);
    p.splitTasks = true;
    p.freqsPerTask = 31;
    // The rectangle starts at X = -3 while the domain starts at 0. That is three steps of 1 mm
    // outside, well past the half step named in the warning.
    p.shapes = {rect(100, -3, 10, 20, 20)};
    // Two variants with different names and suffixes but equal shape lists, so what is reported
    // about them is the doubled computation and not a clash of names.
    p.variants = {tpl::Variant{QStringLiteral("v1"), QStringLiteral("a"), {}},
                  tpl::Variant{QStringLiteral("v2"), QStringLiteral("b"), {}}};
    expectIssues(
        tpl::checkProject(p), {},
        {QStringLiteral("21 ports, but the package is designed for at most 20 - the kernel may "
                        "fail to place the extra ones"),
         QStringLiteral("there are only 31 frequencies, and 31 go into a task - nothing to "
                        "split, there will be one file"),
         QStringLiteral("variants 'v1' and 'v2' consist of the same shapes - the computation "
                        "will be doubled for nothing"),
         QStringLiteral("part of 'lens' lies outside the computational domain - the kernel will "
                        "discard it: points more than half a step beyond the boundary do not "
                        "enter the computation"),
         QStringLiteral("21 active ports: .s will not be a scattering matrix - each port will "
                        "receive the sum of responses. Look at the fields and the radiation "
                        "pattern; for a full matrix enable exciting the ports in turn"),
         QStringLiteral("62 computation steps - with a 240x80 grid and a 1 mm step this is about "
                        "14 min of run time")});
}

// The kernel tests only sine-profile ports for cut-off, and a rotation
// sweep runs at the first frequency alone.
TEST(ProjectValidator, CutoffWarningsFollowTheStepsTheKernelRuns)
{
    Language english(true);
    // Keeps just the cut-off warnings, so that other messages caused by the changes below cannot
    // disturb the counts.
    const auto cutoffWarnings = [](const Project &p) {
        return tpl::checkProject(p).warnings.filter(QStringLiteral("below cutoff of port"));
    };
    Project p = valid();
    // Both the side and the aperture are whole numbers of steps: 26.289 = 46 * 0.5715, and the
    // aperture runs from 3 to 43 steps. The ends fall on grid lines, and the port is 40 steps or
    // 22.86 mm wide.
    p.delta = 0.5715;
    p.yMax = 26.289;
    p.ports = {port(1), port(2, QStringLiteral("flat"))};
    // Both ports get the same aperture, so the width cannot be why one is warned of and the other
    // is not.
    for (tpl::Port &port : p.ports) {
        port.apertureFrom = 1.7145;
        port.apertureTo = 24.5745;
    }
    // This port has another wave type than the first. Being just as wide, it would also be below
    // cut-off at 4 GHz if it were tested, yet the single warning expected below names port 'in'.
    p.ports[1].waveType = 1;
    p.ports[1].side = 1;
    // One frequency on each side of the cut-off. Half a wavelength fits into 22.86 mm from about
    // 299.792458 / (2 * 22.86) = 6.56 GHz, so 4 GHz lies below and 10 GHz above.
    p.frequencies = {4, 10};
    QStringList warned = cutoffWarnings(p);
    // ASSERT, because the next line calls first(), which must not be called on an empty list.
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned.first().startsWith(QStringLiteral("port 'in' is below its cutoff on this grid at 4 GHz:")));

    // The shape's number, 5, has to match the entry in rotatedShapes below, since the rotation
    // picks its shapes by number.
    p.shapes = {rect(5, 100, 5, 110, 20)};
    p.rotationOn = true;
    p.rotatedShapes = {5};
    p.angles = {0, 90};
    // The same two frequencies with 10 GHz first: the sweep runs at 10 GHz, above cut-off, and the
    // 4 GHz entry, which is not computed, must not be warned of. Swapping them back below brings
    // the warning back, so the order alone decides.
    p.frequencies = {10, 4};
    EXPECT_TRUE(cutoffWarnings(p).isEmpty());
    p.frequencies = {4, 10};
    warned = cutoffWarnings(p);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned.first().contains(QStringLiteral(" at 4 GHz:")));

    // A run longer than the kernel's set-up takes stops every step before
    // its ports are set up.
    p.runTime = 3e6;
    // 3e6 ns is too long on this grid: the kernel's time step is DELTA / (c * sqrt 2), here about
    // 0.001348 ns, which makes some 2.2e9 steps against the limit of 2147483647.
    EXPECT_TRUE(cutoffWarnings(p).isEmpty());
    // Shows that the run-time error replaced the cut-off warning, so the empty list above is not
    // the result of a check that failed to run.
    EXPECT_EQ(tpl::checkProject(p).errors.filter(QStringLiteral("very long time interval")).size(), 1);
}

// Runs the validator twice on one project and compares the results, which would differ if messages
// or flags stayed behind from the first call. The project is rich in faults, so that many checks
// have something they could carry over.
TEST(ProjectValidator, TwoCallsGiveEqualLists)
{
    Project rich = faulty();
    rich.ports = {port(1), filePort(2)};
    // Signal settings and a port listed twice for excitation are added so that the port checks
    // have something to work on; faulty() alone has no ports.
    rich.ports[1].signal.tones = 150;
    rich.excitedPorts = {1, 1};
    rich.kernel = 1;
    rich.shapes.append(rect(3, -5, 10, 20, 20));
    // The second language runs after the first in the same process, so texts kept from the English
    // pass would show up here too.
    for (const bool english : {true, false}) {
        Language language(english);
        const Issues first = tpl::checkProject(rich);
        const Issues second = tpl::checkProject(rich);
        // Two empty lists would be equal as well, so both lists must hold something before their
        // equality proves anything.
        EXPECT_FALSE(first.errors.isEmpty());
        EXPECT_FALSE(first.warnings.isEmpty());
        EXPECT_EQ(first.errors, second.errors);
        EXPECT_EQ(first.warnings, second.warnings);
    }
}

// A negative inner radius is caught by the validator's own shape check, and the kernel's reader
// refuses the block too. Comparing the whole lists shows that one message remains for the shape
// and that no second one is added for the reader's refusal.
TEST(ProjectValidator, NegativeInnerRadiusReportedOnce)
{
    Language english(true);
    Project p = valid();
    p.shapes = {circle(2, -1, 5, 0, 6.283185307179586)};
    expectIssues(tpl::checkProject(p),
                 {QStringLiteral("circle 'lens': the inner radius -1.0 is negative - the kernel "
                                 "will reject such a block")},
                 {});
}

// A block the kernel's reader refuses is an error once, in the reader's
// words, unless another check names the same shape or port for it (before
// or after the kernel's pass): then that check alone speaks.
TEST(ProjectValidator, ReaderRefusalIsSaidOnceAndNotBesideTheCheckThatNamesIt)
{
    // Each row spoils a valid project in one way and names the start of the one error that must
    // remain. The first four are worded by a check of their own, the last by the reader's refusal.
    const struct
    {
        const char *what;
        std::function<void(Project &)> setUp;
        const char *error;   // the one error expected
    } cases[] = {
        {"a rectangle of no width", [](Project &p) { p.shapes = {rect(2, 10, 10, 10, 20)}; },
         "rectangle 'lens' has zero or negative size"},
        {"a ring whose radii cross", [](Project &p) { p.shapes = {circle(2, 5, 3, 0, 6)}; },
         "circle 'lens': the outer radius is not greater than the inner one"},
        {"a rectangular pulse of no length",
         [](Project &p) {
             // Pulse kind 2 is the rectangular one; a duration of 0 makes its window start and end
             // at the same time, so the port's block is refused.
             p.ports[0].pulse = 2;
             p.ports[0].pulseCentre = 1;
             p.ports[0].pulseDuration = 0;
         },
         "port 'in' has a rectangular pulse of zero duration"},
        {"a sector the rotation turns past 2*pi",
         [](Project &p) {
             // The sector is sound as drawn and goes wrong only when turned: 300 degrees are 5.236
             // rad, so its end at 1.5 rad moves to 6.736, past 2*pi = 6.283.
             tpl::Shape s = circle(2, 0, 5, 0, 1.5, 3);
             p.shapes = {s};
             p.rotationOn = true;
             p.rotatedShapes = {2};
             p.angles = {300};
         },
         "'lens' at a rotation by 300 deg. gets the sector angles"},
        {"a rectangle reaching 1e40 mm in each of three variants",
         [](Project &p) {
             // The refused shape stands in all three variants, so a message for each variant would
             // make three. One is expected, and it names the first variant, 'a'.
             p.shapes = {rect(2, 10, 10, 1e40, 20)};
             for (const char *name : {"a", "b", "c"})
                 p.variants.append(tpl::Variant{QString::fromUtf8(name), QString::fromUtf8(name), {}});
         },
         "'lens': the kernel cannot read the block of this shape in variant 'a'"},
    };
    Language english(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh project for each row, so that no row inherits the changes of the one before.
        Project p = valid();
        c.setUp(p);
        const QStringList errors = tpl::checkProject(p).errors;
        // The count catches both ways to go wrong: two messages for one fault, and none at all.
        // The whole list is printed, since the text of the surplus message tells which check
        // spoke.
        EXPECT_EQ(errors.size(), 1) << qPrintable(joined(errors));
        // value(0) gives an empty string when the list is empty, so a missing error fails the
        // comparison and does not read past the end. Only the start is compared, which leaves the
        // rest of the wording free.
        EXPECT_TRUE(errors.value(0).startsWith(QString::fromUtf8(c.error))) << qPrintable(joined(errors));
    }
}

// ---- single findings -------------------------------------------------------

enum class List { Errors, Warnings };

// One row of the table below: a change to valid(), the list to look in, and a message that must or
// must not be there. Rows come largely in pairs on both sides of a limit, so that a limit moved by
// one breaks one of them.
struct Finding
{
    // Also becomes the test's name through findingName, so it must differ from the other rows'
    // even after its spaces and punctuation are turned into underscores.
    const char *what;
    std::function<void(Project &)> setUp;
    List list;
    // The complete message and not a part of it, because the test looks for an equal entry. When
    // the validator's wording changes, rows that expect absence need the new text too: an outdated
    // one matches nothing and the row passes without testing anything.
    const char *text;   // English
    bool expected;      // present or absent
    // Left null where the Russian wording is not tested; the test then skips that language for the
    // row.
    const char *russian = nullptr;
};

// The memory warning of both grids of about 2 GB below.
constexpr const char *kPatternNearTwoGb =
    "radiation pattern at 10 frequencies: the kernel will need about 2.0 GB of RAM (grid 2.0 GB, pattern "
    "accumulation 13 MB). If the machine does not have that much free memory, the kernel will stop with a "
    "memory allocation error, and a 32-bit kernel will not take more than 2 GB at all. Reduce the number of "
    "tones, coarsen the grid step or run on a machine with spare memory";

// A port whose signal is a comb of tones spread evenly from f1 to f2 in GHz. The spacing is df =
// (f2 - f1) / (tones - 1): 11 tones from 1 to 2 are 0.1 GHz apart and repeat their beat every 1/df
// = 10 ns.
tpl::Port comb(int id, double f1, double f2, int tones)
{
    tpl::Port q = filePort(id);
    q.signal.kind = 0;
    q.signal.f1 = f1;
    q.signal.f2 = f2;
    q.signal.tones = tones;
    return q;
}

// Switches the pattern on with a window in ns and gives it a file name as well, since a pattern
// without one is an error of its own.
void patternWindow(Project &p, double from, double to)
{
    p.patternOn = true;
    p.patternFile = QStringLiteral("dn");
    p.patternFrom = from;
    p.patternTo = to;
}

// The window is written as centre minus and plus half the duration. A centre of 20 with a duration
// of -1 therefore gives 20.5...19.5, the reversed window one of the rows expects.
tpl::Port rectangularPulse(double centre, double duration)
{
    tpl::Port q = port(1);
    q.pulse = 2;
    q.pulseCentre = centre;
    q.pulseDuration = duration;
    return q;
}

// Shared by a row that expects the message and one that expects it to vanish once the grid is
// split, so both test the same wording.
const char *const kF7 =
    "100 frequencies, but the package takes at most 99 per task. Increase the frequency step or "
    "enable \"Split into several tasks\" - the grid will be spread over files, each with its own "
    ".s";
const char *const kF4 = "the grid step must be greater than zero";
// A window of 105 ns holds ten and a half beat periods of 10 ns, so the advice names the whole
// multiples on either side, 100 and 110.
const char *const kP2 =
    "the radiation pattern window 105 ns is not a multiple of 1/df = 10 ns (df = 0.1 GHz between "
    "the tones of 'in'): the tones will leak into each other and the pattern will shift by "
    "percents. Take a window of 100 or 110 ns";
// What would be said if zero frequencies per task were taken for too many. A row uses it to show
// that this does not happen, as zero has a message of its own.
const char *const kL2 = "0 frequencies per task, but the package takes at most 99. Take at most 99";
// Printed as 0.0 for an exact zero and also for 1e-12 GHz, which the task file writes as zero.
const char *const kZeroFrequency =
    "frequency 0.0 GHz is not greater than zero - the kernel rejects a step with FREQ <= 0. "
    "Remove it from the frequency grid";
// The limit at 30 GHz: 299.792458 / 30 = 9.99308 mm, a fifth of which is 1.99861 mm. A DELTA of
// 1.9987 is just above it, 1.9986 just below.
const char *const kDelta30 =
    "the grid step DELTA = 1.9987 mm is larger than a fifth of the wavelength at 30.0 GHz "
    "(9.99308 mm) - the kernel will reject the task. Take DELTA at most 1.99861 mm or lower the "
    "frequency";
const char *const kShortX =
    "the computational domain is 8.99 mm along X, less than 9 grid steps (9.0 mm with DELTA 1.0 "
    "mm): the kernel's grid has fewer than ten steps along X, and the kernel stops every "
    "computation step with \"space discret dDelta(...) < 10*(X_max-X_min)\". Make the domain at "
    "least 9.0 mm along X or reduce DELTA";
// The message as it would read for a domain of exactly nine steps. Its row expects it to be
// absent, which fixes the comparison as "less than" and not "at most".
const char *const kNineX =
    "the computational domain is 9.0 mm along X, less than 9 grid steps (9.0 mm with DELTA 1.0 "
    "mm): the kernel's grid has fewer than ten steps along X, and the kernel stops every "
    "computation step with \"space discret dDelta(...) < 10*(X_max-X_min)\". Make the domain at "
    "least 9.0 mm along X or reduce DELTA";
// The window ends appear here as they are written for the task, so a duration of 1e-12 ns, lost in
// that writing, gives the same 20...20 as a duration of zero.
const char *const kZeroPulse =
    "port 'in' has a rectangular pulse of zero duration (window 20...20 ns) - the kernel will "
    "reject a port whose window does not end after its start";

// Each row runs as its own test on its own copy of valid(). Other messages that a change brings
// along are ignored, so a row may upset further checks without harm.
const Finding kFindings[] = {
    // ---- frequencies and the grid ----------------------------------------
    {"100 frequencies in one task", [](Project &p) { p.frequencies = frequencyGrid(100); },
     List::Errors, kF7, true},
    {"100 frequencies split 10 a task",
     [](Project &p) {
         // The same 100 frequencies as above, but at 10 a task no single file comes near the limit
         // of 99.
         p.frequencies = frequencyGrid(100);
         p.splitTasks = true;
     },
     List::Errors, kF7, false},
    {"100 frequencies split 10 a task leave something to split",
     [](Project &p) {
         p.frequencies = frequencyGrid(100);
         p.splitTasks = true;
     },
     List::Warnings,
     "there are only 100 frequencies, and 10 go into a task - nothing to split, there will be one "
     "file",
     false},
    {"5 frequencies split 10 a task",
     [](Project &p) {
         // Five frequencies fit into the first task of ten, so the split would still write one
         // file.
         p.frequencies = frequencyGrid(5);
         p.splitTasks = true;
     },
     List::Warnings,
     "there are only 5 frequencies, and 10 go into a task - nothing to split, there will be one "
     "file",
     true,
     "частот всего 5, а в задание кладётся 10 — делить не на что, выйдет один файл"},
    {"no frequency per task",
     [](Project &p) {
         p.splitTasks = true;
         p.freqsPerTask = 0;
     },
     List::Errors, "a task must have at least one frequency", true},
    {"no frequency per task is not too many",
     [](Project &p) {
         // The other half of the pair: zero is reported as too few and must not also be reported
         // as too many.
         p.splitTasks = true;
         p.freqsPerTask = 0;
     },
     List::Errors, kL2, false},
    {"150 frequencies per task",
     [](Project &p) {
         p.splitTasks = true;
         p.freqsPerTask = 150;
     },
     List::Errors, "150 frequencies per task, but the package takes at most 99. Take at most 99",
     true},
    {"pipeline and rotation",
     [](Project &p) {
         p.splitTasks = true;
         p.shapes = {rect(5, 100, 30, 110, 40)};
         p.rotationOn = true;
         p.rotatedShapes = {5};
         p.angles = {0, 30};
     },
     List::Errors,
     "the pipeline splits the frequency grid, but with object rotation there is a single "
     "frequency: nothing to split. Turn off one of the two",
     true},
    {"a NaN grid step is not below zero",
     [](Project &p) { p.delta = std::numeric_limits<double>::quiet_NaN(); }, List::Errors, kF4,
     false},
    {"a zero grid step", [](Project &p) { p.delta = 0; }, List::Errors, kF4, true},
    {"a NaN run time is not below zero",
     [](Project &p) { p.runTime = std::numeric_limits<double>::quiet_NaN(); }, List::Errors,
     "the run time must be greater than zero", false},
    {"an empty domain",
     [](Project &p) { p.yMax = p.yMin; }, List::Errors, "the computational domain is empty", true,
     "счётная область пуста"},
    {"20 ports",
     [](Project &p) {
         // Exactly at the limit. The text carries the number 20, so it would match if the check
         // fired one port too early.
         p.ports.clear();
         for (int i = 1; i <= 20; ++i)
             p.ports.append(port(i));
     },
     List::Warnings,
     "20 ports, but the package is designed for at most 20 - the kernel may fail to place the "
     "extra ones",
     false},
    {"21 ports",
     [](Project &p) {
         p.ports.clear();
         for (int i = 1; i <= 21; ++i)
             p.ports.append(port(i));
     },
     List::Warnings,
     "21 ports, but the package is designed for at most 20 - the kernel may fail to place the "
     "extra ones",
     true},

    // ---- values the kernel refuses --------------------------------------
    {"a zero frequency", [](Project &p) { p.frequencies = {5, 0}; }, List::Errors, kZeroFrequency,
     true,
     "частота 0.0 ГГц не больше нуля — шаг с FREQ <= 0 ядро отвергнет. Уберите её из сетки "
     "частот"},
    {"a frequency the task writes as zero", [](Project &p) { p.frequencies = {1e-12}; },
     List::Errors, kZeroFrequency, true},
    {"a negative frequency", [](Project &p) { p.frequencies = {-2}; }, List::Errors,
     "frequency -2.0 GHz is not greater than zero - the kernel rejects a step with FREQ <= 0. "
     "Remove it from the frequency grid",
     true},
    {"DELTA just within a fifth of the wavelength",
     [](Project &p) {
         // DELTA is judged at the highest frequency, here the last in the list. The next row puts
         // it first, so a check that looked just at the first or the last entry would fail one of
         // the two.
         p.frequencies = {5, 30};
         p.delta = 1.9986;
     },
     List::Errors,
     "the grid step DELTA = 1.9986 mm is larger than a fifth of the wavelength at 30.0 GHz "
     "(9.99308 mm) - the kernel will reject the task. Take DELTA at most 1.99861 mm or lower the "
     "frequency",
     false},
    {"DELTA above a fifth of the wavelength of the highest frequency",
     [](Project &p) {
         p.frequencies = {30, 5};
         p.delta = 1.9987;
     },
     List::Errors, kDelta30, true,
     "шаг сетки DELTA = 1.9987 мм больше пятой части длины волны на 30.0 ГГц (9.99308 мм) — ядро "
     "отвергнет задание. Возьмите DELTA не больше 1.99861 мм или понизьте частоту"},
    {"DELTA above the limit in the H-mode kernel too",
     [](Project &p) {
         p.kernel = 0;
         p.frequencies = {30};
         p.delta = 1.9987;
     },
     List::Errors, kDelta30, true},
    {"a domain shorter than nine grid steps along X",
     [](Project &p) { p.xMax = 8.99; }, List::Errors, kShortX, true,
     "счётная область по X — 8.99 мм, это меньше 9 шагов сетки (9.0 мм при DELTA 1.0 мм): в сетке "
     "ядра по X меньше десяти шагов, и каждый шаг расчёта ядро остановит с «space discret "
     "dDelta(...) < 10*(X_max-X_min)». Сделайте область по X не короче 9.0 мм или уменьшите DELTA"},
    {"a domain shorter than nine grid steps along Y",
     [](Project &p) {
         p.yMin = 2;
         p.yMax = 10.5;
         // The aperture is moved to 4...8 mm so that the port lies inside the shortened side of
         // 2...10.5 mm, leaving the length of the domain as the fault.
         p.ports.first().apertureFrom = 4;
         p.ports.first().apertureTo = 8;
     },
     List::Errors,
     "the computational domain is 8.5 mm along Y, less than 9 grid steps (9.0 mm with DELTA 1.0 "
     "mm): the kernel's grid has fewer than ten steps along Y, and the kernel stops every "
     "computation step with \"space discret dDelta(...) < 10*(Y_max-Y_min)\". Make the domain at "
     "least 9.0 mm along Y or reduce DELTA",
     true},
    {"a domain of nine grid steps along X",
     [](Project &p) { p.xMax = 9; }, List::Errors, kNineX, false},
    {"a run of more time steps than the kernel takes", [](Project &p) { p.delta = 1e-6; }, List::Errors,
     "the run time 115.0 ns makes 4.876e+10 time steps of the kernel (2.359e-09 ns each with DELTA 0.000001 mm), but "
     "the kernel takes at most 2147483647 and stops every computation step with \"Error : very long time interval ( "
     "Tmax-Tmin ) in #PARM section\". Shorten the run time to 5.06517 ns or make DELTA larger",
     true, "число тактов ядра за время счёта 115.0 нс — 4.876e+10 (такт 2.359e-09 нс при DELTA 0.000001 мм), а ядро берёт не "
     "больше 2147483647 тактов и остановит каждый шаг расчёта с «Error : very long time interval ( Tmax-Tmin ) in #PARM "
     "section». Сократите время счёта до 5.06517 нс или увеличьте DELTA"},
    {"a run shorter than one time step", [](Project &p) { p.runTime = 0.001; }, List::Errors,
     "the run time 0.001 ns is shorter than one time step of the kernel (0.002359 ns with DELTA 1.0 mm): the kernel "
     "makes no time step and stops every computation step with \"Error : very long time interval ( Tmax-Tmin ) in "
     "#PARM section\". Take a run time of at least 0.00235866 ns or make DELTA smaller",
     true, "время счёта 0.001 нс короче одного такта ядра (0.002359 нс при DELTA 1.0 мм): ядро не сделает ни одного такта и "
     "остановит каждый шаг расчёта с «Error : very long time interval ( Tmax-Tmin ) in #PARM section». Возьмите время "
     "счёта не меньше 0.00235866 нс или уменьшите DELTA"},
    {"a domain of more grid steps along X than the kernel takes",
     [](Project &p) {
         // 240 mm / 1e-8 mm is 2.4e10 steps, above 2147483647; the longest side that fits is
         // 21.4748 mm.
         p.delta = 1e-8;
         // The time step shrinks along with DELTA, to about 2.36e-11 ns. A run of 1e-6 ns keeps
         // the count near 42 thousand, so the number of time steps stays within its own limit.
         p.runTime = 1e-6;
     },
     List::Errors,
     "the computational domain is 240.0 mm along X, more than 2147483647 grid steps with DELTA 0.00000001 mm: the "
     "kernel stops every computation step with \"Error : very long X-size ( Xmax-Xmin ) in #PARM section\". Make the "
     "domain shorter than 21.4748 mm along X or make DELTA larger",
     true, "счётная область по X — 240.0 мм, это больше 2147483647 шагов сетки при DELTA 0.00000001 мм: каждый шаг расчёта "
     "ядро остановит с «Error : very long X-size ( Xmax-Xmin ) in #PARM section». Сделайте область по X короче 21.4748 "
     "мм или увеличьте DELTA"},
    {"a domain of more grid steps along Y than the kernel takes",
     [](Project &p) {
         p.delta = 1e-8;
         p.runTime = 1e-6;
         // 20 mm make 2e9 steps along X, which still fits, so the message has to come from the 80
         // mm along Y.
         p.xMax = 20;
     },
     List::Errors,
     "the computational domain is 80.0 mm along Y, more than 2147483647 grid steps with DELTA 0.00000001 mm: the "
     "kernel stops every computation step with \"Error : very long Y-size ( Ymax-Ymin ) in #PARM section\". Make the "
     "domain shorter than 21.4748 mm along Y or make DELTA larger",
     true, nullptr},
    {"a grid of more nodes than the kernel takes",
     [](Project &p) {
         p.delta = 1e-8;
         p.runTime = 1e-6;
         // Each side now fits by itself, with 2e9 and 1e9 steps, but their product of about 2e18
         // nodes exceeds 2^60, about 1.15e18. This reaches the check on the product, which the
         // checks of the single sides do not cover.
         p.xMax = 20;
         p.yMax = 10;
     },
     List::Errors,
     "the kernel's grid would have 2000000001 x 1000000002 nodes, more than 2^60: the kernel stops every computation "
     "step with \"Error : very dimension XY-size ( X*Y ) in #PARM section\". Make the domain smaller or DELTA larger",
     true, "число узлов сетки ядра 2000000001 × 1000000002 больше 2^60: каждый шаг расчёта ядро остановит с «Error : very "
     "dimension XY-size ( X*Y ) in #PARM section». Уменьшите область или увеличьте DELTA"},
    {"a rectangular pulse of zero duration",
     [](Project &p) { p.ports = {rectangularPulse(20, 0)}; }, List::Errors, kZeroPulse, true,
     "у порта «in» прямоугольный импульс нулевой длительности (окно 20...20 нс) — ядро "
     "отвергнет вход, у которого окно не кончается позже начала"},
    {"a rectangular pulse too short for the written window",
     [](Project &p) { p.ports = {rectangularPulse(20, 1e-12)}; }, List::Errors, kZeroPulse, true},
    {"a rectangular pulse of negative duration",
     [](Project &p) { p.ports = {rectangularPulse(20, -1)}; }, List::Errors,
     "port 'in' has a rectangular pulse of zero duration (window 20.5...19.5 ns) - the kernel "
     "will reject a port whose window does not end after its start",
     true},
    {"a passive port never writes its pulse window",
     [](Project &p) {
         // The faulty pulse sits on a port that is switched off while the second port stays on, so
         // the window of zero length never gets into the task.
         p.ports = {rectangularPulse(20, 0), port(2, QStringLiteral("out"))};
         p.ports[0].active = false;
     },
     List::Errors, kZeroPulse, false},
    {"a passive port excited in turn writes its pulse window",
     [](Project &p) {
         p.ports = {rectangularPulse(20, 0), port(2, QStringLiteral("out"))};
         p.ports[0].active = false;
         // Listing port 1 for excitation makes it transmit in its turn although it is inactive, so
         // its pulse window is written after all and the fault counts.
         p.excitedPorts = {2, 1};
     },
     List::Errors, kZeroPulse, true},

    // ---- output names ---------------------------------------------------
    {"no signal file name", [](Project &p) { p.signalFile.clear(); }, List::Errors,
     "file name is not set: signals", true},
    {"no S-matrix name while the S-matrix is off",
     [](Project &p) {
         // An S-matrix that is switched off needs no name. A name with a dot is another matter:
         // the next row expects it to be reported even while its output is off.
         p.sMatrixFile.clear();
         p.sMatrixOn = false;
     },
     List::Errors, "file name is not set: S-matrix", false},
    {"a dotted pattern name while the pattern is off",
     [](Project &p) { p.patternFile = QStringLiteral("a.b"); }, List::Errors,
     "the file name (radiation pattern) must not contain a dot: a.b", true,
     "имя файла (диаграмма направленности) не должно содержать точку: a.b"},
    {"an output name the run scripts would take for an option",
     [](Project &p) { p.sMatrixFile = QStringLiteral("-rf"); }, List::Errors,
     "the name '-rf' (S-matrix) begins with '-': the run scripts would take it for an option",
     true},

    // ---- pattern tones and memory ---------------------------------------
    {"a window of whole beat periods",
     [](Project &p) {
         // 110 - 10 = 100 ns is exactly ten beat periods of 10 ns, so the tones separate and
         // nothing is said.
         patternWindow(p, 10, 110);
         p.ports = {comb(1, 1, 2, 11)};
     },
     List::Warnings, kP2, false},
    {"a window between two beat periods",
     [](Project &p) {
         // Starting 5 ns earlier makes the window 105 ns, halfway between two whole multiples.
         patternWindow(p, 5, 110);
         p.ports = {comb(1, 1, 2, 11)};
     },
     List::Warnings, kP2, true},
    {"a window shorter than a beat period",
     [](Project &p) {
         // At 5 ns the window holds less than one beat period. There is no shorter multiple to
         // offer, so the advice names a single length.
         patternWindow(p, 105, 110);
         p.ports = {comb(1, 1, 2, 11)};
     },
     List::Warnings,
     "the radiation pattern window 5 ns is shorter than 1/df = 10 ns (df = 0.1 GHz between the "
     "tones of 'in'): the tones will leak into each other and the pattern will shift by "
     "percents. Take a window of 10 ns",
     true,
     "окно диаграммы 5 нс короче 1/df = 10 нс (df = 0.1 ГГц между тонами у «in»): тоны "
     "подмешаются друг в друга и диаграмма сдвинется на проценты. Возьмите окно 10 нс"},
    {"a window below a hundredth of the beat period",
     [](Project &p) {
         // 0.05 ns is below a hundredth of the 10 ns beat period, that is below 0.1 ns, and the
         // hint about too short a window is no longer given.
         patternWindow(p, 100, 100.05);
         p.ports = {comb(1, 1, 2, 11)};
     },
     List::Warnings,
     "the radiation pattern window 0.05 ns is shorter than 1/df = 10 ns (df = 0.1 GHz between "
     "the tones of 'in'): the tones will leak into each other and the pattern will shift by "
     "percents. Take a window of 10 ns",
     false},
    {"only the first comb port is looked at",
     [](Project &p) {
         patternWindow(p, 10, 110);
         tpl::Port other = comb(2, 1, 3, 11);
         // Both ports bear the name 'in', so the text below is exactly what would appear if the
         // second comb were looked at; a differing name would let the row pass for the wrong
         // reason.
         other.name = QStringLiteral("in");
         p.ports = {comb(1, 1, 2, 11), other};
         // Changes the spacing to 1.05 / 10 = 0.105 GHz and the beat period to 9.524 ns. The 100
         // ns window is then 10.5 periods for the second port, though a whole ten for the first.
         p.ports[1].signal.f2 = 2.05;
         p.ports[1].sigName = QStringLiteral("second");
     },
     List::Warnings,
     "the radiation pattern window 100 ns is not a multiple of 1/df = 9.524 ns (df = 0.105 GHz "
     "between the tones of 'in'): the tones will leak into each other and the pattern will shift "
     "by percents. Take a window of 95.24 or 104.8 ns",
     false},
    {"the pattern of many tones over a large grid",
     [](Project &p) {
         // 5000 x 4000 mm at the 1 mm step make about 20 million nodes. The grid alone takes the
         // 2.4 GB; the ten tones add just 9 MB.
         p.kernel = 1;
         p.xMax = 5000;
         p.yMax = 4000;
         patternWindow(p, 100, 110);
         p.ports = {comb(1, 1, 2, 10)};
     },
     List::Warnings,
     "radiation pattern at 10 frequencies: the kernel will need about 2.4 GB of RAM (grid 2.4 "
     "GB, pattern accumulation 9 MB). If the machine does not have that much free memory, the "
     "kernel will stop with a memory allocation error, and a 32-bit kernel will not take more "
     "than 2 GB at all. Reduce the number of tones, coarsen the grid step or run on a machine "
     "with spare memory",
     true,
     "диаграмма направленности на 10 частотах: ядру понадобится около 2.4 ГБ оперативной памяти "
     "(сетка 2.4 ГБ, накопление ДН 9 МБ). Если на машине столько свободной нет, ядро остановится "
     "с ошибкой выделения памяти, а 32-разрядное ядро больше 2 ГБ не возьмёт вовсе. Уменьшите "
     "число тонов, укрупните шаг сетки или считайте на машине с запасом памяти"},
    // 52 bytes a node of the H-mode grid make 2 GB here, although the
    // kernel itself would weigh far less; a little less grid, shown with
    // the same rounded figures, stays below.
    {"an H-mode grid whose estimate just passes 2 GB",
     [](Project &p) {
         p.kernel = 0;
         // 8300 x 5000 nodes at 52 bytes are about 2.158e9 bytes, just above 2^31 = 2.147e9.
         p.xMax = 8300;
         p.yMax = 5000;
         patternWindow(p, 100, 110);
         p.ports = {comb(1, 1, 2, 10)};
     },
     List::Warnings, kPatternNearTwoGb, true},
    {"an H-mode grid whose estimate stays below 2 GB",
     [](Project &p) {
         p.kernel = 0;
         // 8200 x 5000 nodes at 52 bytes are about 2.132e9 bytes, and with the 13 MB of the
         // pattern the sum stays just below 2^31. It would still be shown as 2.0 GB, so both rows
         // can share one text.
         p.xMax = 8200;
         p.yMax = 5000;
         patternWindow(p, 100, 110);
         p.ports = {comb(1, 1, 2, 10)};
     },
     List::Warnings, kPatternNearTwoGb, false},

    // ---- S-matrix window, description, run length -----------------------
    {"an S-matrix window past the run", [](Project &p) { p.sMatrixTo = 120; }, List::Errors,
     "the S-matrix window (up to 120.0 ns) is beyond the end of the run (115.0 ns) - the file "
     "will be empty",
     true},
    {"a file signal records the S-matrix over the whole run",
     [](Project &p) {
         // The window ends at 120 ns, after the run of 115 ns, but with a file signal the
         // recording follows the run and the window is not used, so it cannot be wrong.
         p.sMatrixTo = 120;
         p.ports = {filePort(1)};
     },
     List::Errors,
     "the S-matrix window (up to 120.0 ns) is beyond the end of the run (115.0 ns) - the file "
     "will be empty",
     false},
    {"the window asked for with a file signal",
     [](Project &p) {
         p.sMatrixTo = 120;
         // Asks for the window to apply to a file signal as well, which makes its end past the run
         // an error again.
         p.sMatrixLimitWideband = true;
         p.ports = {filePort(1)};
     },
     List::Errors,
     "the S-matrix window (up to 120.0 ns) is beyond the end of the run (115.0 ns) - the file "
     "will be empty",
     true},
    {"an excited port without a file signal uses the window",
     [](Project &p) {
         p.sMatrixTo = 120;
         p.ports = {filePort(1), port(2, QStringLiteral("out"))};
         // Port 2 has no file signal and is excited in its turn, so the window is used for at
         // least one port and its end matters again.
         p.excitedPorts = {1, 2};
     },
     List::Errors,
     "the S-matrix window (up to 120.0 ns) is beyond the end of the run (115.0 ns) - the file "
     "will be empty",
     true},
    {"a Greek letter in the description", [](Project &p) { p.description = QStringLiteral("ε→"); },
     List::Errors,
     "the description contains characters that are not in CP1251 (Greek letters, arrows): write "
     "'eps', '->'",
     true},
    {"Cyrillic in the description is fine", [](Project &p) { p.description = QStringLiteral("фильтр"); },
     List::Errors,
     "the description contains characters that are not in CP1251 (Greek letters, arrows): write "
     "'eps', '->'",
     false},
    {"61 steps", [](Project &p) { p.frequencies = frequencyGrid(61); }, List::Warnings,
     "61 computation steps - with a 240x80 grid and a 1 mm step this is about 14 min of run time",
     true, "шагов расчёта 61 — при сетке 240x80 и шаге 1 мм это примерно 14 мин счёта"},
    {"60 steps", [](Project &p) { p.frequencies = frequencyGrid(60); }, List::Warnings,
     "60 computation steps - with a 240x80 grid and a 1 mm step this is about 14 min of run time",
     false},
    {"field export at every macro step",
     [](Project &p) {
         // Two frequencies make two computation steps, the smallest number that draws this
         // warning; the next row shows that a single step with the same export does not.
         p.frequencies = {5, 6};
         p.fieldExport = 2;
     },
     List::Warnings,
     "field export at each of 2 steps - the run will be very long: the kernel rewrites the whole "
     "grid at every time step",
     true},
    {"field export at every step of a single-step task",
     [](Project &p) { p.fieldExport = 2; }, List::Warnings,
     "field export at each of 1 steps - the run will be very long: the kernel rewrites the whole "
     "grid at every time step",
     false},
};

// GoogleTest finds this overload by the type's namespace and prints the row's short description.
// Without it, it would fall back to a dump of the object's bytes.
void PrintTo(const Finding &f, std::ostream *os)
{
    *os << f.what;
}

// Needs no state of its own: GetParam() supplies the row, and the test builds its project from it.
class ProjectFindings : public ::testing::TestWithParam<Finding>
{
};

// Builds the project of one row, then checks it in English and, where the row has a Russian text,
// in Russian. The message must be in the named list exactly when the row says so.
TEST_P(ProjectFindings, ReportedExactlyWhereTheRuleSays)
{
    const Finding &f = GetParam();
    Project p = valid();
    // Applied once, before the loop, so both languages judge the very same project.
    f.setUp(p);
    for (const bool english : {true, false}) {
        const char *text = english ? f.text : f.russian;
        if (!text)
            continue;
        // Set before the check runs, because the messages are put into words while checkProject
        // works; changing the language later would not alter the lists.
        Language language(english);
        const Issues issues = tpl::checkProject(p);
        // Only the list named by the row is searched, so an expected message that turns from an
        // error into a warning, or the other way round, fails its row.
        const QStringList &list = f.list == List::Errors ? issues.errors : issues.warnings;
        // contains looks for an entry equal to the whole text. The row's texts are UTF-8, which
        // matters for the Cyrillic ones, hence the explicit conversion.
        EXPECT_EQ(list.contains(QString::fromUtf8(text)), f.expected)
            << f.what << (f.expected ? "\nexpected:\n  " : "\nnot expected:\n  ") << text
            << "\ngot:\n  " << qPrintable(joined(list));
    }
}

// GoogleTest wants parameter names of letters, digits and underscores, so other characters become
// '_': "61 steps" turns into "61_steps". The names must also be unique within the suite, and
// descriptions that differ just in punctuation would collide here.
std::string findingName(const ::testing::TestParamInfo<Finding> &info)
{
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (const char *c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Makes a separate test of each row, named by its description, so one row can be run alone with a
// filter and a failing row does not hide the ones after it.
INSTANTIATE_TEST_SUITE_P(Validator, ProjectFindings, ::testing::ValuesIn(kFindings),
                         findingName);

} // namespace
