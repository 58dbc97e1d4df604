// Every message of the validator groups, in English word for word, with the
// Russian text checked for at least one message of every group: a typo, a
// wrong placeholder or a message sent to the wrong list shows up here.

#include "kernelsetup.h"
#include "physicswarnings.h"
#include "projectvalidator.h"
#include "validationfixtures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace {

using namespace fixture;
using tpl::Issues;
using tpl::Project;

// Says which of the two lists in Issues must hold the expected text. Errors and warnings are kept
// apart, so a message that has the right words but lands in the other list fails its row.
enum class List { Errors, Warnings };

// One expected message: a group of checks, a change to the fixture project that provokes the
// message, and the exact text. A row makes no claim about other messages the same project raises,
// so it can stay small and needn't silence its neighbours. S12 and S13, for example, share one
// set-up and look for different warnings from it.
struct Row
{
    // Shown in failure output and turned into the test name by rowName, which replaces every
    // character other than a letter or digit with '_'. Two ids that differ only in such characters
    // would become the same test name, which gtest rejects.
    const char *id;
    // The checks that run for this row, called on the project and an Issues to fill. It needn't be
    // one of the constants below: the "leading dash" row passes a lambda of its own.
    Group group;
    // Edits a fresh fixture project in place. It runs once in Messages and again in the
    // MessagesInRussian test, so it must give the same project each time and depend on nothing
    // left by another row.
    std::function<void(Project &)> setUp;
    // The list searched for the text. The other list isn't looked at, so a message that appears in
    // both would still pass.
    List list;
    // The whole message, compared character for character after decoding from UTF-8. It can hold
    // Cyrillic or the sign π where the message quotes a user's name or an angle limit.
    const char *english;
    const char *russian; // null when this row checks English only
};

// These constants stand above kRows on purpose: namespace-scope objects in one source file are
// initialised from top to bottom, and the rows copy the groups while the table is being built.
const Group kShapes = tpl::checkShapes;
const Group kBlocks = tpl::checkBlockNumbers;
const Group kPorts = tpl::checkPorts;
const Group kCutoffs = tpl::checkPortCutoffs;
const Group kSignalFiles = tpl::checkSignalFiles;
const Group kVariants = tpl::checkVariants;
const Group kEpsFiles = tpl::checkSharedEpsFiles;
const Group kExcitation = tpl::checkExcitationList;
const Group kRotation = tpl::checkRotation;
const Group kSummary = tpl::checkExcitationSummary;
const Group kFrequencies = tpl::checkFrequencyTags;
const Group kTaskName = tpl::checkTaskName;
const Group kPhysics = tpl::checkPhysics;
// The lambda gives this check the same two-argument form as the groups above, so it can sit in a
// Row like them.
const Group kKernelGrid = [](const tpl::Project &p, tpl::Issues &issues) { tpl::checkShapesOnKernelGrid(p, issues); };

// A rectangle with an eps profile computed from `formula`.
tpl::Shape profile(const QString &formula, const QString &file = QString())
{
    // The rectangle spans x 10...30 and y 10...20, so its centre is (20, 15). Formula coordinates
    // count from that centre, and the node named in row W2 (x = 20, y = 10) depends on these
    // numbers. Change the rectangle and that expected text changes too.
    tpl::Shape s = rect(1, 10, 10, 30, 20);
    s.epsProfile = true;
    s.epsFormula = formula;
    // An empty name is the default, so rows about the formula bring in no file name to complain
    // about.
    s.epsFile = file;
    return s;
}

// The counterpart of profile(): the eps values come from a file, so no formula is set and the file
// name is the one thing a row varies.
tpl::Shape fileProfile(const QString &file)
{
    tpl::Shape s = rect(1, 10, 10, 30, 20);
    s.epsProfile = true;
    // Distinguishes reading from writing. With this flag the file is an input, and a blank name is
    // an error (E1); without it, the same epsFile field names the file the computed profile is
    // written to.
    s.epsFromFile = true;
    s.epsFile = file;
    return s;
}

// A plain rectangle with no plasma quantity switched on yet. Each row turns on just the density,
// magnetization or conductivity it's about, and usually calls xMode() as well.
tpl::Shape plasma(int kernelShapeId = 1)
{
    return rect(kernelShapeId, 10, 10, 30, 20);
}

// Kernel 1 is the X-mode that plasma needs. Rows about plasma details call this because under the
// fixture's default kernel H any plasma already draws the error of row P1.
void xMode(Project &p)
{
    p.kernel = 1;
}

// Builds a file-driven port numbered 100 and lets the caller change a few fields before it goes
// into the project. The edit works on a local copy that is then returned, so nothing is shared
// between rows.
tpl::Port signalPort(std::function<void(tpl::Port &)> edit)
{
    tpl::Port port = filePort(100);
    edit(port);
    return port;
}

// Puts the project into a state where rotation has a shape, a selection and angles. It replaces
// the shape list and selects that shape, so a row that wants one part broken must change it after
// this call, as T8 does with rotatedShapes.
void rotation(Project &p, const tpl::Shape &shape, QList<double> angles)
{
    p.shapes = {shape};
    p.rotationOn = true;
    // Taken from the shape itself, so the selection refers to an existing shape whatever number
    // the caller used.
    p.rotatedShapes = {shape.id};
    p.angles = angles;
}

// A WR-90 port (22.86 mm, a/40 grid) at these frequencies.
void wr90(Project &p, const QList<double> &frequencies)
{
    // All lengths are whole steps of 0.5715 mm: the domain is 46 steps high, and the aperture runs
    // from step 3 to step 43. That makes 40 steps, or 22.86 mm, with three steps left to the edge
    // on both sides, so neither rounding nor the two-step margin disturbs the width.
    p.delta = 0.5715;
    p.yMax = 26.289;
    p.ports = {port(1)};
    p.ports[0].apertureFrom = 1.7145;
    p.ports[0].apertureTo = 24.5745;
    // The frequencies are what the cut-off rows vary. The lower limit quoted in their texts is
    // 6.557 GHz, so 4, 5 and 6.5 fall below it while 7 passes. That is why C2 reports three
    // frequencies out of four.
    p.frequencies = frequencies;
}

// Formats the messages actually produced for a failed expectation. An empty list is spelled out,
// since a blank after "got:" could be taken for an empty message.
QString listText(const QStringList &list)
{
    // The separator repeats the two-space indent that the failure text puts before the first
    // message, so all messages line up.
    return list.isEmpty() ? QStringLiteral("(empty)") : list.join(QLatin1String("\n  "));
}

// Expected texts are written out in full and not assembled from the validator's own helpers;
// otherwise a typo there would appear on both sides of the comparison and pass. Numbers in them
// follow from the fixture: a 1 mm step, a 240 x 80 mm domain whose kernel grid reaches 241 x 81
// mm, and a run of 115 ns. A change to the fixture therefore shows up in many rows.
const Row kRows[] = {
    // ---- the directional pattern's contour on the kernel's grid -----------
    {"pattern contour along Y", kPhysics,
     [](Project &p) {
         // The pattern has to be on and named, since the text quotes the file name.
         p.patternOn = true;
         p.patternFile = QStringLiteral("dn");
         // With a 1 mm step the contour would run from 10 mm to 15 - 10 = 5 mm, so its ends cross
         // and no whole step is left. The text's minimum of 20 mm is the two margins of ten steps
         // added up.
         p.yMax = 15;
     },
     List::Errors,
     "the radiation pattern 'dn' gets no emitters along Y: the kernel takes its contour 10 grid steps inside the "
     "domain edges, and the domain (15 mm along Y) leaves no whole step between them. The kernel would compute the "
     "whole step and then stop without pattern files. Make the domain at least 20 mm along Y",
     "диаграмма направленности «dn» не получит излучателей по Y: контур ядро берёт в 10 шагах сетки от краёв "
     "области, а область (15 мм по Y) не оставляет между ними ни одного целого шага. Ядро посчитает весь шаг и "
     "остановится без файлов ДН. Сделайте область по Y не меньше 20 мм"},
    {"pattern contour along X", kPhysics,
     [](Project &p) {
         p.patternOn = true;
         p.patternFile = QStringLiteral("dn");
         // A fractional size checks both the other axis and the number format. The contour would
         // run from 10 mm to 2.5 mm, and the text must say 12.5 and not a rounded 13.
         p.xMax = 12.5;
     },
     List::Errors,
     "the radiation pattern 'dn' gets no emitters along X: the kernel takes its contour 10 grid steps inside the "
     "domain edges, and the domain (12.5 mm along X) leaves no whole step between them. The kernel would compute "
     "the whole step and then stop without pattern files. Make the domain at least 20 mm along X",
     nullptr},
    // ---- port cut-off on the grid -----------------------------------------
    {"C1", kCutoffs, [](Project &p) { wr90(p, {4}); }, List::Warnings,
     "port 'in' is below its cutoff on this grid at 4 GHz: the kernel stops such a step with \"below cutoff "
     "of port\", and its results stay empty. With DELTA 0.5715 mm the port (22.86 mm across the grid) carries "
     "the wave from 6.557 to 185.645 GHz - change the frequencies, the aperture or the grid step",
     "порт «in» на этой сетке ниже отсечки на 4 ГГц: такой шаг ядро остановит с «below cutoff of port», и его "
     "результаты останутся пустыми. При DELTA 0.5715 мм порт (22.86 мм поперёк сетки) пропускает волну от 6.557 "
     "до 185.645 ГГц — измените частоты, апертуру или шаг сетки"},
    {"C2", kCutoffs, [](Project &p) { wr90(p, {4, 5, 7, 6.5}); }, List::Warnings,
     "port 'in' is below its cutoff on this grid at 3 frequencies, 4...6.5 GHz: the kernel stops such a step "
     "with \"below cutoff of port\", and its results stay empty. With DELTA 0.5715 mm the port (22.86 mm "
     "across the grid) carries the wave from 6.557 to 185.645 GHz - change the frequencies, the aperture or the grid step",
     "порт «in» на этой сетке ниже отсечки на 3 частотах, 4...6.5 ГГц: такой шаг ядро остановит с «below "
     "cutoff of port», и его результаты останутся пустыми. При DELTA 0.5715 мм порт (22.86 мм поперёк сетки) "
     "пропускает волну от 6.557 до 185.645 ГГц — измените частоты, апертуру или шаг сетки"},
    // A port one step wide carries the wave up to the top of the grid.
    {"C3", kCutoffs,
     [](Project &p) {
         // The aperture 20...21 is a single 1 mm step. The free-space estimate c/2a would be
         // 149.896 GHz for it, while the expected limit is 105.993 GHz, so this row shows that the
         // limit comes from the grid. The text also has to switch from a range to "and above".
         p.ports = {port(1)};
         p.ports[0].apertureFrom = 20;
         p.ports[0].apertureTo = 21;
         p.frequencies = {10};
     },
     List::Warnings,
     "port 'in' is below its cutoff on this grid at 10 GHz: the kernel stops such a step with \"below cutoff "
     "of port\", and its results stay empty. With DELTA 1 mm the port (1 mm across the grid) carries the wave "
     "from 105.993 GHz and above - change the frequencies, the aperture or the grid step",
     "порт «in» на этой сетке ниже отсечки на 10 ГГц: такой шаг ядро остановит с «below cutoff of port», и его "
     "результаты останутся пустыми. При DELTA 1 мм порт (1 мм поперёк сетки) пропускает волну от 105.993 ГГц "
     "и выше — измените частоты, апертуру или шаг сетки"},
    // ---- eps profile ----------------------------------------------------
    {"E1", kShapes, [](Project &p) { p.shapes = {fileProfile(QStringLiteral("  "))}; },
     List::Errors,
     "the eps profile of 'lens' is read from a file, but the file name is not set",
     "у «lens» профиль eps читается из файла, но имя файла не задано"},
    {"E2", kShapes, [](Project &p) { p.shapes = {fileProfile(QStringLiteral("a.b"))}; },
     List::Errors,
     "the profile file name 'a.b' must not contain a dot: the kernel appends the .eps extension "
     "itself",
     nullptr},
    {"E3", kShapes, [](Project &p) { p.shapes = {profile(QStringLiteral(" "))}; }, List::Errors,
     "the eps profile of 'lens' is enabled, but the formula is empty", nullptr},
    {"W1", kShapes,
     [](Project &p) {
         // A sector, chosen because it isn't a rectangle: its formula is still used, but there is
         // no way to save the profile. Hence a warning and not an error.
         tpl::Shape s = circle(1, 0, 5, 0, 1, 3);
         s.epsProfile = true;
         s.epsFormula = QStringLiteral("2");
         // The name matters here: the message is about a requested file that won't be written.
         s.epsFile = QStringLiteral("map");
         p.shapes = {s};
     },
     List::Warnings,
     "the eps profile of 'lens' will be computed but not written to a file: only a rectangle can "
     "save it (in the kernel this is done by RECT_STAT alone). The formula itself works - the "
     "file is needed only to look at the profile",
     nullptr},
    {"E4", kShapes,
     [](Project &p) {
         // The profile itself is valid, so the velocity set next is what makes the combination an
         // error.
         tpl::Shape s = profile(QStringLiteral("2"));
         s.vx = 1;
         p.shapes = {s};
     },
     List::Errors,
     "the eps profile of moving shape 'lens' is not computed: the file is written once at the "
     "step initialization and will not follow the block",
     nullptr},
    {"E5", kShapes,
     [](Project &p) {
         // An eps formula and a conductivity in one shape. Either is allowed alone, and together
         // they have to be split into two shapes.
         tpl::Shape s = profile(QStringLiteral("2"));
         s.sigmaOn = true;
         p.shapes = {s};
         // Selects the kernel that accepts plasma, so the clash inside the shape is reported
         // without the kernel choice being at fault as well.
         xMode(p);
     },
     List::Errors,
     "'lens': an eps profile and plasma cannot coexist in one shape - split them into two "
     "shapes, the kernel adds them up in one node anyway",
     nullptr},
    {"E6", kShapes, [](Project &p) { p.shapes = {profile(QStringLiteral("2"), QStringLiteral("a.b"))}; },
     List::Errors,
     "the profile file name 'a.b' contains a dot: the kernel will take it for an extension. "
     "Write the name without a dot",
     nullptr},
    {"E7", kShapes,
     [](Project &p) { p.shapes = {profile(QStringLiteral("2"), QStringLiteral("карта"))}; },
     List::Errors,
     "the profile file name 'карта' must be in Latin letters: the path goes to the kernel as a "
     "file name on disk",
     "имя файла профиля «карта» должно быть латиницей: путь уходит в ядро как имя файла на диске"},
    {"E8", kShapes, [](Project &p) { p.shapes = {profile(QStringLiteral("2+"))}; }, List::Errors,
     "the eps formula of 'lens' could not be parsed: '2+'. The kernel will reject such an "
     "expression when loading the file",
     nullptr},
    {"E9", kShapes, [](Project &p) { p.shapes = {profile(QStringLiteral("2+q*z"))}; },
     List::Errors,
     "the eps formula of 'lens' has unknown names: q, z. Only x, y (mm from the shape centre), r "
     "and f (polar angle), numbers and the functions exp, sqrt, sin, cos, abs, log are available",
     nullptr},
    // The kernel's set-up evaluates the formula at the block's nodes, x and
    // y from its centre (20, 15): the first node of x = 0 stops the step.
    {"W2", kKernelGrid, [](Project &p) { p.shapes = {profile(QStringLiteral("2+1/x"))}; },
     List::Errors,
     "'lens': the kernel's set-up cannot compute the eps increment at the node x = 20, y = 10 mm: "
     "\"In{(2+1/x)-1}division by zero in x/y\". It stops the step at that node and the step's "
     "S-matrix stays zero. Give a value or formula that is a finite number at every node of the "
     "shape",
     "«lens»: ядро при подготовке шага не вычислит добавку eps в узле x = 20, y = 10 мм: "
     "«In{(2+1/x)-1}division by zero in x/y». На этом узле ядро остановит шаг, и его S-матрица "
     "останется нулевой. Задайте значение или формулу, которые дают конечное число в каждом узле "
     "фигуры"},
    {"W2 of a density", kKernelGrid,
     [](Project &p) {
         // Density belongs to the X-mode kernel, so it is selected here directly.
         p.kernel = 1;
         tpl::Shape s = rect(1, 10, 10, 30, 20);
         s.nOn = true;
         // A constant fails at every node, so the kernel stops at the first one visited, the
         // corner (10, 10). Row W2 above differs: its formula fails only where x counted from the
         // centre is zero, which makes (20, 10) the first bad node.
         s.nValue = std::numeric_limits<double>::infinity();
         p.shapes = {s};
     },
     List::Errors,
     "'lens': the kernel's set-up cannot compute the density N at the node x = 10, y = 10 mm: "
     "\"In{inf.0}abnormal function\". It stops the step at that node and the step's S-matrix "
     "stays zero. Give a value or formula that is a finite number at every node of the shape",
     "«lens»: ядро при подготовке шага не вычислит концентрацию N в узле x = 10, y = 10 мм: "
     "«In{inf.0}abnormal function». На этом узле ядро остановит шаг, и его S-матрица останется "
     "нулевой. Задайте значение или формулу, которые дают конечное число в каждом узле фигуры"},
    {"W3", kShapes,
     [](Project &p) {
         // The size in the text agrees with 4001 x 1000 nodes, both ends included, at 8 bytes
         // each: 32,008,000 bytes, or about 30.5 units of 1048576 bytes, shown as 31 MB. The shape
         // is far larger than the 240 x 80 mm domain and is still counted whole.
         tpl::Shape s = profile(QStringLiteral("2"), QStringLiteral("big"));
         s.x1 = 0;
         s.x2 = 4000;
         s.y1 = 0;
         s.y2 = 999;
         p.shapes = {s};
     },
     List::Warnings,
     "the eps profile of 'lens' is about 4.0 million nodes (31 MB on disk). It is computed once, "
     "but the file will be large",
     "профиль eps у «lens» — это примерно 4.0 млн узлов (31 МБ на диске). Считается он один раз, "
     "но файл выйдет большим"},

    // ---- plasma ---------------------------------------------------------
    {"P1", kShapes,
     [](Project &p) {
         // xMode() is left out on purpose: the fixture's kernel H is the very thing this message
         // objects to.
         tpl::Shape s = plasma();
         s.sigmaOn = true;
         p.shapes = {s};
     },
     List::Errors,
     "plasma ('lens') is computed only by the X-mode (kernel umx_qzx), but kernel H is selected",
     nullptr},
    {"P2", kShapes,
     [](Project &p) {
         // Density is on and non-zero, so the block really is a plasma one, and the velocity then
         // makes it impossible to write down: there is no moving tag for these quantities.
         tpl::Shape s = plasma();
         s.nOn = true;
         s.nValue = 1e18;
         s.vx = 1;
         p.shapes = {s};
         xMode(p);
     },
     List::Errors,
     "moving block 'lens' cannot be a plasma one - the language has no RECT_MOVE_N, _B, _Y tags",
     nullptr},
    {"P3", kShapes,
     [](Project &p) {
         // A sector with its density read from a file. The file holds a rectangular grid, so the
         // values cover the bounding box; the task can still run, and the result is a warning.
         tpl::Shape s = circle(1, 0, 5, 0, 1, 3);
         s.nOn = true;
         s.nFile = QStringLiteral("dens");
         p.shapes = {s};
         xMode(p);
     },
     List::Warnings,
     "'lens': a quantity from a file is read as a rectangle - the file stores a regular grid, and "
     "it will be laid over the bounding box of the shape, not over its outline",
     nullptr},
    {"P4", kShapes,
     [](Project &p) {
         tpl::Shape s = plasma();
         s.sigmaOn = true;
         // A negative conductivity is accepted with a warning, because the run is possible even
         // though the field would grow instead of being damped.
         s.sigmaValue = -2;
         p.shapes = {s};
         xMode(p);
     },
     List::Warnings,
     "'lens': conductivity sigma = -2 S/m - negative losses do not damp the field but pump it up",
     nullptr},
    {"P5", kShapes,
     [](Project &p) {
         // Density is switched on but its value is left as it was, which the expected text shows
         // to be 0. The quantity is then present in the task and has no effect.
         tpl::Shape s = plasma();
         s.nOn = true;
         p.shapes = {s};
         xMode(p);
     },
     List::Warnings,
     "'lens': density N = 0 - there will be no plasma, the plasma branch of the kernel is "
     "switched on only when N != 0",
     "«lens»: концентрация N = 0 — плазмы не будет, плазменная ветка ядра включается только при "
     "N != 0"},
    {"P6", kShapes,
     [](Project &p) {
         // Magnetization without any density. The kernel drops it silently, so the warning is the
         // user's one sign that the setting does nothing.
         tpl::Shape s = plasma();
         s.bOn = true;
         p.shapes = {s};
         xMode(p);
     },
     List::Warnings,
     "'lens': the magnetization will have no effect - there is no overlapping region with N != "
     "0, and the kernel will silently discard it. Give this same shape a density",
     nullptr},
    {"Q1", kShapes,
     [](Project &p) {
         // The dot rule for a quantity file: since ".eps" is appended to the name, the name itself
         // may not contain a dot. The text names the quantity, so it differs from the profile file
         // message in E2.
         tpl::Shape s = plasma();
         s.nOn = true;
         s.nFile = QStringLiteral("a.b");
         p.shapes = {s};
         xMode(p);
     },
     List::Errors,
     "'lens': the density N file name 'a.b' must not contain a dot - the kernel appends the .eps "
     "extension itself",
     nullptr},
    {"Q2", kShapes,
     [](Project &p) {
         // A Cyrillic name for the B file. Both language texts are checked here because the
         // quantity's name is itself translated inside the sentence.
         tpl::Shape s = plasma();
         s.bOn = true;
         s.bFile = QStringLiteral("поле");
         p.shapes = {s};
         xMode(p);
     },
     List::Errors,
     "'lens': the magnetization B file name 'поле' must be in Latin letters without spaces: it "
     "goes to the kernel as a file name on disk",
     "«lens»: имя файла подмагничивания B «поле» должно быть латиницей без пробелов: оно уходит в "
     "ядро как имя файла на диске"},

    // ---- port signal ----------------------------------------------------
    {"S1", kPorts,
     [](Project &p) { p.ports = {signalPort([](tpl::Port &q) { q.sigName = QStringLiteral("in.1"); })}; },
     List::Errors,
     "the signal file name 'in.1' (port 'in') must not contain a dot: the kernel appends the .sig "
     "extension itself",
     "имя файла сигнала «in.1» (порт «in») не должно содержать точку: расширение .sig ядро "
     "дописывает само"},
    {"S2", kPorts, [](Project &p) { p.ports = {signalPort([](tpl::Port &q) { q.signal.tones = 100; })}; },
     List::Warnings,
     "the signal of port 'in' has 100 tones, but the package processes at most 99: the first 99 "
     "will go into the #FREQ line of the .sig file, the remaining 1 will stay in the signal but "
     "will enter neither the radiation pattern nor post-processing",
     "у порта «in» в сигнале 100 тонов, а пакет обрабатывает не больше 99: в строку #FREQ файла "
     ".sig уйдут первые 99, остальные 1 останутся в сигнале, но ни в диаграмму, ни в "
     "постобработку не попадут"},
    {"S3", kPorts,
     [](Project &p) {
         // Signal kind 11 takes its samples from a table, so the table below is what gets checked.
         p.ports = {signalPort([](tpl::Port &q) {
             q.signal.kind = 11;
             // One point gives no interval to interpolate over; two is the minimum.
             q.signal.table = {QPointF(0, 1)};
         })};
     },
     List::Errors, "the signal table of port 'in' has 1 points - the kernel needs at least two",
     nullptr},
    {"S4", kPorts,
     [](Project &p) {
         // The second and third points are both at 1 ns. Equal times count as "does not increase",
         // and the text numbers points from one, so the fault is reported at point 3.
         p.ports = {signalPort([](tpl::Port &q) {
             q.signal.kind = 11;
             q.signal.table = {QPointF(0, 0), QPointF(1, 1), QPointF(1, 0), QPointF(2, 1)};
         })};
     },
     List::Errors,
     "in the signal table of port 'in' the time does not increase (point 3: 1.0 ns after 1.0 ns) "
     "- the kernel will reject the file",
     nullptr},
    {"S5", kPorts,
     [](Project &p) {
         // Signal kind 10 takes a formula. The open bracket makes it impossible to parse, so the
         // message quotes the formula as typed and says nothing about names.
         p.ports = {signalPort([](tpl::Port &q) {
             q.signal.kind = 10;
             q.signal.expr = QStringLiteral("sin(");
         })};
     },
     List::Errors, "the signal formula 'sin(' of port 'in' could not be parsed", nullptr},
    {"S6", kPorts,
     [](Project &p) {
         // This formula parses, and the fault is the name w, since t is the single variable
         // available. S5 and S6 together keep the syntax message and the unknown-name message
         // apart.
         p.ports = {signalPort([](tpl::Port &q) {
             q.signal.kind = 10;
             q.signal.expr = QStringLiteral("sin(w*t)");
         })};
     },
     List::Errors,
     "the signal formula of port 'in' contains an unknown name 'w': there is only one variable "
     "here, t (ns)",
     nullptr},
    // Over 0...40 ns the 201 points lie 0.2 ns apart; the first 100 are below 20.
    {"S7", kPorts,
     [](Project &p) {
         // Point 100 falls exactly on t = 20, where the root is 0 and therefore a number. It isn't
         // counted, which leaves points 0 to 99 and the figure of 100 in the text.
         p.ports = {signalPort([](tpl::Port &q) {
             q.signal.kind = 10;
             q.signal.expr = QStringLiteral("sqrt(t-20)");
         })};
     },
     List::Errors,
     "the signal formula of port 'in' gives no number at 100 of 201 points - nothing to write to "
     "the file",
     nullptr},
    {"S8", kPorts, [](Project &p) { p.ports = {signalPort([](tpl::Port &q) { q.signal.dur = 0; })}; },
     List::Errors,
     "the signal of port 'in' is empty: the file got 0 points. Check the duration and the start",
     nullptr},
    {"S9", kPorts, [](Project &p) { p.ports = {signalPort([](tpl::Port &q) { q.signal.dur = 200; })}; },
     List::Warnings,
     "the signal of port 'in' ends at 200.0 ns, but the run lasts only until 115.0 ns - the tail "
     "will be CUT OFF. Increase the run time or shorten the burst",
     nullptr},
    {"S10", kPorts, [](Project &p) { p.ports = {filePort(100)}; }, List::Warnings,
     "the signal of port 'in' ends at 40.0 ns, but the run lasts until 115.0 ns - after that the "
     "port is silent and the window gives ZERO. For a continuous waveform the burst is usually "
     "extended over the whole run",
     nullptr},
    {"S11", kPorts,
     [](Project &p) {
         // A tenfold finer grid shortens the kernel's time step to 0.0002358654337 ns, at which
         // 115 ns would need about 487,600 points. The expected sample step is 115 / 399999 =
         // 0.0002875007188 ns, so the signal is held to 400,000 points.
         p.delta = 0.1;
         // The burst lasts as long as the run, 115 ns, so its end matches the run's end and the
         // tail and silence warnings of S9 and S10 don't describe it.
         p.ports = {signalPort([](tpl::Port &q) { q.signal.dur = 115; })};
     },
     List::Warnings,
     "the sample step of the signal of port 'in' is coarsened to 0.0002875007188 ns (kernel step "
     "0.0002358654337 ns): otherwise there would be too many points, and the interpolation will "
     "coarsen the signal. Shorten the burst or take a coarser grid step",
     nullptr},
    {"S12", kPorts,
     [](Project &p) {
         // The aperture 20...43 is 23 mm wide, which puts the H20 cutoff at c/a = 299.792/23 =
         // 13.034 GHz. The upper band edge of 14 GHz lies above it.
         p.ports = {signalPort([](tpl::Port &q) {
             q.apertureTo = 43;
             q.signal.f1 = 5;
             q.signal.f2 = 14;
         })};
     },
     List::Warnings,
     "the signal band of port 'in' (up to 14.000 GHz) is above the H20 cutoff (13.034 GHz for a "
     "23.000 mm aperture): above it more than one mode lives in the aperture, and the scattering "
     "matrix reconstructed from one mode will be wrong. Narrow the band or the aperture",
     nullptr},
    {"S13", kPorts,
     [](Project &p) {
         // Same port as in S12, looked at from the lower end: the H10 cutoff is c/2a = 6.517 GHz
         // and the band starts at 5 GHz. One band crosses both limits, so the two warnings must
         // appear side by side.
         p.ports = {signalPort([](tpl::Port &q) {
             q.apertureTo = 43;
             q.signal.f1 = 5;
             q.signal.f2 = 14;
         })};
     },
     List::Warnings,
     "the lower part of the signal band of port 'in' (from 5.000 GHz) is below the H10 cutoff "
     "(6.517 GHz for a 23.000 mm aperture): at these frequencies the wave will not enter such a "
     "port, and those band points will be empty",
     nullptr},
    {"S14", kPorts, [](Project &p) { p.ports = {signalPort([](tpl::Port &q) { q.signal.tones = 1; })}; },
     List::Warnings,
     "the comb of port 'in' has 1 tone - there cannot be fewer than two, two are taken",
     "у порта «in» в гребёнке задан 1 тон — меньше двух не бывает, взято два"},

    // ---- block numbers --------------------------------------------------
    {"N1", kBlocks,
     [](Project &p) {
         // Number 0 is the first one not allowed.
         tpl::Shape s = rect(0, 10, 10, 20, 20);
         // With the name cleared the message has nothing to quote and falls back to the general
         // word, "shape" or "фигура". That fallback is translated too, so both languages are
         // checked.
         s.name.clear();
         p.shapes = {s};
     },
     List::Errors, "the block number must be at least 1 (shape)",
     "номер блока должен быть не меньше 1 (фигура)"},
    {"N2", kBlocks,
     [](Project &p) {
         // Shapes and ports share one set of block numbers, so a shape 5 and a port 5 collide. The
         // text names the port, the second holder of the number.
         p.shapes = {rect(5, 10, 10, 20, 20)};
         p.ports = {port(5)};
     },
     List::Errors, "block number 5 is used twice (in)", "номер блока 5 занят дважды (in)"},

    // ---- shapes ---------------------------------------------------------
    {"G1", kShapes, [](Project &p) { p.shapes = {polygon(1, 3, 0, {QPointF(1, 1)})}; },
     List::Errors, "line 'lens' has fewer than two points", nullptr},
    {"G2", kShapes,
     [](Project &p) { p.shapes = {polygon(1, 3, 3, {QPointF(1, 1), QPointF(5, 5)})}; },
     List::Errors, "line 'lens' cannot be a fill: make it a closed polygon", nullptr},
    {"G3", kShapes,
     [](Project &p) { p.shapes = {polygon(1, 2, 3, {QPointF(1, 1), QPointF(9, 1), QPointF(5, 9)})}; },
     List::Errors,
     "filled polygon 'lens' must have more than three vertices - otherwise the kernel will "
     "compute something else",
     nullptr},
    {"G4", kShapes,
     [](Project &p) {
         // The corner at (2, 2) is pushed inwards. Going round, the turn at (10, 0) has a cross
         // product of +20 and the one at (2, 2) has -60, so the sign changes and the outline isn't
         // convex. Four vertices keep it clear of the vertex-count error in G3.
         p.shapes = {polygon(1, 2, 3, {QPointF(0, 0), QPointF(10, 0), QPointF(2, 2), QPointF(0, 10)})};
     },
     List::Warnings,
     "polygon 'lens' is not convex: the kernel does not check convexity, but the fill will be "
     "wrong - split it into convex parts",
     nullptr},
    {"G5", kShapes, [](Project &p) { p.shapes = {polygon(1, 2, 0, {QPointF(1, 1), QPointF(5, 5)})}; },
     List::Errors, "polygon 'lens' has fewer than three points", nullptr},
    {"G6", kShapes, [](Project &p) { p.shapes = {circle(1, 5, 5, 0, 1)}; }, List::Errors,
     "circle 'lens': the outer radius is not greater than the inner one", nullptr},
    {"G7", kShapes, [](Project &p) { p.shapes = {circle(1, 0, 5, 1, 1)}; }, List::Errors,
     "sector 'lens': the end angle is not greater than the start angle",
     "у сектора «lens» конечный угол не больше начального"},
    {"G8", kShapes, [](Project &p) { p.shapes = {rect(1, 10, 10, 10, 20)}; }, List::Errors,
     "rectangle 'lens' has zero or negative size", nullptr},
    {"G9", kShapes,
     [](Project &p) {
         tpl::Shape s = rect(1, 10, 10, 20, 20, 0);
         // The loop takes each side by reference; a copy would leave the rectangle's own sides in
         // place and the message would not appear.
         for (tpl::RectSide &side : s.sides)
             side.present = false;
         p.shapes = {s};
     },
     List::Errors, "rectangle 'lens' has all four sides removed - nothing to draw", nullptr},
    {"G10", kKernelGrid,
     [](Project &p) {
         // An angle of 6.28 stays just under 2π, so the full circle is drawn without breaking the
         // sector angle limits.
         tpl::Shape s = circle(1, 0, 5, 0, 6.28);
         // With radius 5 the circle reaches left to x = 295, well past the grid's end at 241. A
         // circle out there is merely skipped, hence a warning, while a rectangle outside the grid
         // (G12) stops the step and is an error.
         s.centre = QPointF(300, 40);
         p.shapes = {s};
     },
     List::Warnings,
     "'lens' lies entirely outside the computational domain - it will not enter the computation",
     "«lens» целиком вне счётной области — в расчёт не попадёт"},
    {"G11", kKernelGrid, [](Project &p) { p.shapes = {rect(1, 10, 10, 12, 15, 2)}; }, List::Warnings,
     "'lens': both sides of a magnetic wall or absorber must be greater than 2*DELTA (2.0 mm)",
     nullptr},
    {"G12", kKernelGrid, [](Project &p) { p.shapes = {rect(1, 300, 10, 310, 20)}; }, List::Errors,
     "'lens' does not reach the kernel's grid (0.0...241.0 x 0.0...81.0 mm): the kernel will stop the "
     "step and its S-matrix stays zero. Move the shape into the computational domain or delete it",
     "«lens» не попадает на сетку ядра (0.0...241.0 × 0.0...81.0 мм): ядро остановит шаг, S-матрица "
     "шага останется нулевой. Перенесите фигуру в счётную область или удалите её"},
    {"G13", kKernelGrid, [](Project &p) { p.shapes = {rect(1, 10, 77.5, 70, 80, 2)}; }, List::Errors,
     "'lens' is too thin along Y for the kernel: it keeps a magnetic wall and an absorber one step off "
     "the lower edges of its grid (an absorber two steps off the upper ones) and needs at least two "
     "steps (2*DELTA = 2.0 mm) between their edges; otherwise it stops the step. Make the shape "
     "thicker inside the domain or make DELTA smaller",
     "«lens»: толщина по Y мала для ядра: ядро держит магнитную стенку и поглотитель на шаг от нижних "
     "краёв своей сетки (поглотитель — на два шага от верхних) и требует, чтобы между их краями "
     "оставалось не меньше двух шагов (2*DELTA = 2.0 мм); иначе оно остановит шаг. Сделайте фигуру "
     "толще внутри области или уменьшите DELTA"},
    {"G14", kKernelGrid, [](Project &p) { p.shapes = {circle(1, 0.1, 0.3, 0, 6.28, 3)}; }, List::Errors,
     "'lens' covers no node of the kernel's grid (DELTA 1.0 mm): the kernel will stop the step. Make "
     "the shape larger than a grid step, move it into the domain or make DELTA smaller",
     "«lens» не накрывает ни одного узла сетки ядра (DELTA 1.0 мм): ядро остановит шаг. Увеличьте "
     "фигуру больше шага сетки, перенесите её в область или уменьшите DELTA"},

    {"G15", kKernelGrid, [](Project &p) { p.shapes = {rect(1, 10, 10, 1e40, 20)}; }, List::Errors,
     "'lens': the kernel cannot read the block of this shape and stops the run at that step: "
     "\"In{RECT_STAT 1.0;10.0;10000000000000000000000000000000000000000"
     ".0;10.0;20.0;}abnormal function{10000000000000000000000000000000000000000"
     ".0}\". "
     "Check the shape's coordinates and sizes",
     "«lens»: ядро не прочтёт блок этой фигуры и на этом шаге остановит расчёт: "
     "«In{RECT_STAT 1.0;10.0;10000000000000000000000000000000000000000"
     ".0;10.0;20.0;}abnormal function{10000000000000000000000000000000000000000"
     ".0}». "
     "Проверьте координаты и размеры фигуры"},
    {"G15 in a variant", kKernelGrid,
     [](Project &p) {
         // The value 1e40 is an ordinary finite double but lies above the largest 32-bit float,
         // about 3.4e38. The text shows it written out with all its zeros, as it stands in the
         // task block.
         p.shapes = {rect(1, 10, 10, 1e40, 20)};
         // The variant disables no shape, so the bad rectangle is still part of it. The message
         // then has to name the variant whose step stops, which is the one difference from G15.
         p.variants = {tpl::Variant{QStringLiteral("wide"), QStringLiteral("w"), {}}};
     },
     List::Errors,
     "'lens': the kernel cannot read the block of this shape in variant 'wide' and stops the run at that step: "
     "\"In{RECT_STAT 1.0;10.0;10000000000000000000000000000000000000000"
     ".0;10.0;20.0;}abnormal function{10000000000000000000000000000000000000000"
     ".0}\". "
     "Check the shape's coordinates and sizes",
     "«lens»: ядро не прочтёт блок этой фигуры в варианте «wide» и на этом шаге остановит расчёт: "
     "«In{RECT_STAT 1.0;10.0;10000000000000000000000000000000000000000"
     ".0;10.0;20.0;}abnormal function{10000000000000000000000000000000000000000"
     ".0}». "
     "Проверьте координаты и размеры фигуры"},
    {"G16", kKernelGrid,
     [](Project &p) {
         // Port 2 rather than 1; the number isn't in the quoted kernel text, and the message
         // identifies the port by its name.
         p.ports = {port(2)};
         // The amplitude is the unreadable value here, so the quoted block is INPUT_X with the
         // aperture 20...60 intact and the long number in the amplitude's place.
         p.ports[0].amp = 1e40;
     },
     List::Errors,
     "port 'in': the kernel cannot read the block of this port and stops the run at that step: "
     "\"In{INPUT_X ;20.0;60.0;0;1;10000000000000000000000000000000000000000"
     ";0;}abnormal function{10000000000000000000000000000000000000000"
     "}\". Check the port's "
     "position, aperture and signal",
     "порт «in»: ядро не прочтёт блок этого порта и на этом шаге остановит расчёт: "
     "«In{INPUT_X ;20.0;60.0;0;1;10000000000000000000000000000000000000000"
     ";0;}abnormal function{10000000000000000000000000000000000000000"
     "}». Проверьте положение, "
     "апертуру и сигнал порта"},
    {"G17", kKernelGrid, [](Project &p) { p.xMax = 1e40; }, List::Errors,
     "the kernel cannot read the task and stops the run at that step: "
     "\"In{X_MAX 10000000000000000000000000000000000000000"
     ".0;}{10000000000000000000000000000000000000000"
     ".0}abnormal function\"",
     "ядро не прочтёт задание и на этом шаге остановит расчёт: "
     "«In{X_MAX 10000000000000000000000000000000000000000"
     ".0;}{10000000000000000000000000000000000000000"
     ".0}abnormal function»"},
    // ---- ports ----------------------------------------------------------
    {"H1", kPorts,
     [](Project &p) {
         // The ends are swapped, 60 down to 20. A reversed aperture is treated like an empty one
         // and gets the "zero aperture" message.
         tpl::Port q = port(1);
         q.apertureFrom = 60;
         q.apertureTo = 20;
         p.ports = {q};
     },
     List::Errors, "port 'in' has a zero aperture", nullptr},
    {"H2", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         // Zero is the boundary and is already refused: the permittivity must be strictly
         // positive.
         q.eps = 0;
         p.ports = {q};
     },
     List::Errors,
     "port 'in' has the port permittivity 0.0 - the kernel will reject the file. It must be "
     "greater than zero (vacuum is 1)",
     nullptr},
    {"H3", kPorts,
     [](Project &p) {
         // The plane position counts only together with ownPlanePos, so rows that move a port set
         // both fields.
         tpl::Port q = port(1);
         q.ownPlanePos = true;
         // Five steps before the domain, far enough for the kernel to refuse the port outright.
         // The next rows cover positions close to the edge, where it places the port somewhere
         // else instead.
         q.planePos = -5;
         p.ports = {q};
     },
     List::Errors,
     "port 'in' lies outside the computational domain (-5.0 outside 0.0...240.0) - the kernel "
     "will refuse to place it",
     nullptr},
    {"H3 placed between the domain and the kernel's last grid line", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         // Side 1 faces the far end of X, so a position near 240 is in the proper half of the
         // domain and the message about direction (H4) stays out of the picture.
         q.side = 1;
         q.ownPlanePos = true;
         // The domain ends at 240 but the grid has one more line at 241. A port at 240.6 is thus
         // outside the domain and still gets placed, on the nearest grid line, which needs a
         // different text from the refusal.
         q.planePos = 240.6;
         p.ports = {q};
     },
     List::Errors,
     "port 'in' lies outside the computational domain (240.6 outside 0.0...240.0): the kernel's "
     "grid spans 0.0...241.0, and the kernel will place the port on the grid line nearest to it, "
     "not where it is drawn. Move the port onto the domain edge",
     "порт «in» стоит за пределами счётной области (240.6 вне 0.0...240.0): сетка ядра занимает "
     "0.0...241.0, и ядро поставит порт на ближайшую к нему линию сетки, а не туда, где он "
     "нарисован. Перенесите порт на край области"},
    {"H3 placed one step before the domain", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         q.ownPlanePos = true;
         // One step before the domain the kernel still moves the port onto the grid, whereas the
         // -5 in H3 is refused. The two rows hold the two wordings apart at the lower edge.
         q.planePos = -1;
         p.ports = {q};
     },
     List::Errors,
     "port 'in' lies outside the computational domain (-1.0 outside 0.0...240.0): the kernel's "
     "grid spans 0.0...241.0, and the kernel will place the port on the grid line nearest to it, "
     "not where it is drawn. Move the port onto the domain edge",
     nullptr},
    {"H3 beyond the kernel's grid", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         // Side 3 puts the port across Y, so the limits in the text are the 80 mm of that axis and
         // not the 240 mm of X.
         q.side = 3;
         q.apertureFrom = 20;
         q.apertureTo = 60;
         q.ownPlanePos = true;
         // The grid along Y ends at 81, so 83 is two steps past its last line, and the kernel
         // refuses the port instead of moving it.
         q.planePos = 83;
         p.ports = {q};
     },
     List::Errors,
     "port 'in' lies outside the computational domain (83.0 outside 0.0...80.0) - the kernel "
     "will refuse to place it",
     "порт «in» стоит за пределами счётной области (83.0 вне 0.0...80.0) — ядро откажется его "
     "разместить"},
    {"H4", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         q.side = 1;
         q.ownPlanePos = true;
         // Exactly the middle of the 240 mm domain. For a port on side 1 the midpoint already
         // counts as the wrong half, so this row fixes which way the boundary case goes.
         q.planePos = 120;
         p.ports = {q};
     },
     List::Errors,
     "port 'in' lies in the other half of the domain than its direction: the kernel will reverse "
     "the incident wave. Move the port or change the direction",
     nullptr},
    {"H5", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         // One step from the edge, inside the two-step margin. The kernel trims the aperture but
         // most of 1...60 survives, so this is a warning; the rows that follow cover what happens
         // when too little is left.
         q.apertureFrom = 1;
         p.ports = {q};
     },
     List::Warnings,
     "the aperture of port 'in' is closer than 2*DELTA (2.0 mm) to the domain edge - the kernel "
     "will silently shrink it",
     nullptr},
    {"H5 with nothing left on the kernel's grid", kPorts,
     [](Project &p) {
         // The port is numbered 7 so that the kernel's quoted "block 7" can be told apart from any
         // default number.
         tpl::Port q = port(7);
         // Both ends lie below the grid. Clipping to the range allowed for ports, 2...79 on this
         // axis, leaves an empty interval, and the kernel stops the step.
         q.apertureFrom = -70;
         q.apertureTo = -10;
         p.ports = {q};
     },
     List::Errors,
     "the aperture of port 'in' (-70.0...-10.0 mm) leaves no node on the kernel's grid: the kernel "
     "keeps a port 2*DELTA (2.0 mm) inside the edges of its grid 0.0...81.0 and stops the step with "
     "\"Ymax < Ymin for block 7\", the step's S-matrix stays zero. Move the aperture into the domain",
     "апертура порта «in» (-70.0...-10.0 мм) не оставляет на сетке ядра ни одного узла: ядро держит "
     "вход в 2*DELTA (2.0 мм) от краёв своей сетки 0.0...81.0 и остановит шаг с «Ymax < Ymin for "
     "block 7», S-матрица шага останется нулевой. Перенесите апертуру в область"},
    {"H5 with nothing left across X", kPorts,
     [](Project &p) {
         tpl::Port q = port(3);
         // Side 2 has its aperture along X, so the text must use the X limits and the kernel's
         // "Xmax < Xmin" wording.
         q.side = 2;
         // The last line allowed for a port along X is 241 - 2 = 239, and 239.6 lies past it. The
         // start is still inside the 240 mm domain, so testing against the domain alone would miss
         // this case.
         q.apertureFrom = 239.6;
         q.apertureTo = 260;
         p.ports = {q};
     },
     List::Errors,
     "the aperture of port 'in' (239.6...260.0 mm) leaves no node on the kernel's grid: the kernel "
     "keeps a port 2*DELTA (2.0 mm) inside the edges of its grid 0.0...241.0 and stops the step with "
     "\"Xmax < Xmin for block 3\", the step's S-matrix stays zero. Move the aperture into the domain",
     nullptr},
    {"H5 with an aperture far beyond the grid", kPorts,
     [](Project &p) {
         tpl::Port q = port(7);
         // Finite but enormous. The kernel gives up earlier with a different text, "Very big
         // Ymin", and the message must quote that one rather than "Ymax < Ymin".
         q.apertureFrom = 1e35;
         q.apertureTo = 2e35;
         p.ports = {q};
     },
     List::Errors,
     "the aperture of port 'in' (100000000000000000000000000000000000.0...200000000000000000000000000000000000.0 mm) "
     "leaves no node on the kernel's grid: the kernel keeps a port 2*DELTA (2.0 mm) inside the edges of its grid "
     "0.0...81.0 and stops the step with \"Very big Ymin for block 7\", the step's S-matrix stays zero. Move the "
     "aperture into the domain",
     nullptr},
    {"H5 with two nodes of a narrow aperture", kPorts,
     [](Project &p) {
         // The aperture is one step wide and both ends are half-way between grid lines. It lands
         // on two nodes, one short of the three the kernel needs, and the advice is to widen it.
         tpl::Port q = port(1);
         q.apertureFrom = 14.5;
         q.apertureTo = 15.5;
         p.ports = {q};
     },
     List::Errors,
     "the aperture of port 'in' (14.5...15.5 mm) keeps 2 nodes on the kernel's grid: the kernel needs at least 3 and "
     "stops the step at its first time step (\"Port block 1 has 2 nodes, need at least 3\"), the step's S-matrix stays "
     "zero. Make the aperture at least 2*DELTA (2.0 mm) wide, or make DELTA smaller",
     "апертура порта «in» (14.5...15.5 мм) оставляет на сетке ядра 2 узла: ядру нужно не меньше 3, и оно остановит шаг "
     "на первом такте («Port block 1 has 2 nodes, need at least 3»), S-матрица шага останется нулевой. Сделайте "
     "апертуру шириной не меньше 2*DELTA (2.0 мм) или уменьшите DELTA"},
    {"H5 with one node near the edge", kPorts,
     [](Project &p) {
         tpl::Port q = port(1);
         // The aperture is 11.6 mm wide, but the kernel keeps ports at 2 mm or more from the edge,
         // and 1.6 rounds to that very line. One node remains. Since the width isn't the problem,
         // the advice asks for a part inside the margin, unlike the previous row.
         q.apertureFrom = -10;
         q.apertureTo = 1.6;
         p.ports = {q};
     },
     List::Errors,
     "the aperture of port 'in' (-10.0...1.6 mm) keeps 1 node on the kernel's grid: the kernel needs at least 3 and "
     "stops the step at its first time step (\"Port block 1 has 1 nodes, need at least 3\"), the step's S-matrix stays "
     "zero. Make at least 2.0 mm of the aperture lie 2*DELTA (2.0 mm) inside the edges of the domain, or make DELTA "
     "smaller",
     "апертура порта «in» (-10.0...1.6 мм) оставляет на сетке ядра 1 узел: ядру нужно не меньше 3, и оно остановит шаг "
     "на первом такте («Port block 1 has 1 nodes, need at least 3»), S-матрица шага останется нулевой. Пусть хотя бы "
     "2.0 мм апертуры лежат в 2*DELTA (2.0 мм) от краёв области, или уменьшите DELTA"},
    {"H5 with merged nodes", kPorts,
     [](Project &p) {
         // From 2.5 to 20.5 there are 18 steps and so 19 points, all half-way between lines.
         // Rounding sends two of them to one node and 18 distinct nodes are left. That is enough
         // for the kernel, so it's a warning.
         tpl::Port q = port(1);
         q.apertureFrom = 2.5;
         q.apertureTo = 20.5;
         p.ports = {q};
     },
     List::Warnings,
     "the aperture of port 'in' (2.5...20.5 mm) ends half-way between grid lines: the kernel rounds some of its points "
     "two onto one node and keeps 18 of 19 nodes, narrowing the port's profile. Put the aperture ends on grid lines "
     "(DELTA 1.0 mm) or move them off the half-way point",
     "апертура порта «in» (2.5...20.5 мм) кончается посередине между линиями сетки: ядро сведёт часть её точек по две "
     "в один узел и оставит 18 из 19 узлов, профиль порта станет уже. Поставьте концы апертуры на линии сетки (шаг "
     "DELTA 1.0 мм) или сдвиньте их с середины"},
    {"H6", kPorts,
     [](Project &p) {
         // Only the pulse kind is switched on. The duration keeps the fixture's value, which the
         // expected text reports as zero.
         tpl::Port q = port(1);
         q.pulse = 1;
         p.ports = {q};
     },
     List::Errors, "port 'in' has a zero pulse duration", nullptr},
    {"H7", kPorts,
     [](Project &p) {
         // A passive port is meant to stay silent, which the kernel gets by starting its window
         // after the run has ended.
         tpl::Port q = port(1);
         q.active = false;
         p.ports = {q};
         // With a run of 0 ns the window start and the end of the run are equal. Equality already
         // counts as excited, so this row pins the boundary.
         p.runTime = 0;
     },
     List::Errors,
     "passive port 'in' will be excited: the window starts at 0.0 ns, and the run lasts until "
     "0.0 ns",
     "пассивный порт «in» возбудится: окно с 0.0 нс, а счёт до 0.0 нс"},

    // ---- signal files ---------------------------------------------------
    {"I1", kSignalFiles,
     [](Project &p) {
         // The names Wave and wave differ in case alone and are still reported as one file, with
         // the lower-case form in the text. On file systems that ignore case the second would
         // overwrite the first.
         tpl::Port a = filePort(1, QStringLiteral("a"));
         a.sigName = QStringLiteral("Wave");
         tpl::Port b = filePort(2, QStringLiteral("b"));
         b.sigName = QStringLiteral("wave");
         p.ports = {a, b};
     },
     List::Errors,
     "ports 'a' and 'b' write the incident wave to the same file wave.sig - the second will "
     "overwrite the first. Give them different names",
     "порты «a» и «b» пишут падающую волну в один файл wave.sig — второй затрёт первый. Дайте им "
     "разные имена"},
    {"I2", kSignalFiles,
     [](Project &p) {
         // The fixture's signal is matched at 3.9 GHz, so 3.5 is 0.4 GHz off. One frequency is
         // given, which keeps the sweep message of I3 out of this row.
         p.frequencies = {3.5};
         p.ports = {filePort(1)};
     },
     List::Warnings,
     "frequency 3.5000 GHz is far from the matching frequency of the signal (3.9000 GHz). With a "
     "signal from a file, FREQ is the frequency at which the kernel matches the port: moving away "
     "from it spoils the matching, and hence the matrix",
     nullptr},
    {"I3", kSignalFiles,
     [](Project &p) {
         // Two frequencies need the Russian forms "2 частоты" and "2 раза". The next row has five,
         // which take "5 частот" and "5 раз", so the pair covers both plural forms.
         p.frequencies = {3, 4};
         p.ports = {filePort(1)};
     },
     List::Warnings,
     "a signal from a file covers the whole band in ONE run, but the task has 2 frequencies: a "
     "sweep is not needed with it and will simply repeat the same computation 2 times",
     "сигнал из файла покрывает всю полосу за ОДИН проход, а в задании 2 частоты: свип с ним не "
     "нужен и просто повторит один и тот же расчёт 2 раза"},
    {"I3 with many", kSignalFiles,
     [](Project &p) {
         p.frequencies = {3, 3.5, 4, 4.5, 5};
         p.ports = {filePort(1)};
     },
     List::Warnings,
     "a signal from a file covers the whole band in ONE run, but the task has 5 frequencies: a "
     "sweep is not needed with it and will simply repeat the same computation 5 times",
     "сигнал из файла покрывает всю полосу за ОДИН проход, а в задании 5 частот: свип с ним не "
     "нужен и просто повторит один и тот же расчёт 5 раз"},
    {"I4", kSignalFiles,
     [](Project &p) {
         // Conductivity alone is enough to count as plasma here; no density is set.
         tpl::Shape s = plasma();
         s.sigmaOn = true;
         p.shapes = {s};
         // A port fed from a file is what makes the signal wideband, and the warning needs both
         // this and the plasma.
         p.ports = {filePort(100)};
     },
     List::Warnings,
     "the task contains plasma, and the signal is wideband: the X kernel computes the plasma "
     "increment once, from FREQ, i.e. the medium is \"frozen\" at the matching frequency. Over a "
     "wide band such a computation is wrong - compute in sub-bands (task pipeline) or in a narrow "
     "band around FREQ",
     nullptr},

    // ---- variants -------------------------------------------------------
    {"V1", kVariants, [](Project &p) { p.variants = {tpl::Variant{QStringLiteral("A"), {}, {}}}; },
     List::Errors,
     "variant 'A' has no file name suffix - otherwise the results of the variants will be mixed "
     "in the same files",
     nullptr},
    {"V2", kVariants,
     [](Project &p) { p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a.b"), {}}}; },
     List::Errors, "suffix 'a.b' must not contain a dot", nullptr},
    {"V3", kVariants,
     [](Project &p) {
         p.shapes = {rect(1, 10, 10, 20, 20)};
         // The third field lists the shapes a variant disables. A disables none and B disables
         // shape 1, so the two differ in content and the shared suffix is their one conflict.
         p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("x"), {}},
                       tpl::Variant{QStringLiteral("B"), QStringLiteral("x"), {1}}};
     },
     List::Errors, "suffix 'x' is repeated in two variants",
     "добавка «x» повторяется у двух вариантов"},
    {"V4", kVariants,
     [](Project &p) { p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a"), {9}}}; },
     List::Errors, "variant 'A' disables non-existent shape 9", nullptr},
    {"V5", kVariants,
     [](Project &p) {
         // The project's one shape is disabled by its one variant, so that variant is an empty
         // box. It can still be computed, for example as a reference, hence a warning.
         p.shapes = {rect(1, 10, 10, 20, 20)};
         p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a"), {1}}};
     },
     List::Warnings, "variant 'A' has no shapes left - an empty box will be computed", nullptr},
    {"V6", kVariants,
     [](Project &p) {
         // The suffixes differ, so the results would not collide; both variants disable nothing
         // and so describe the same scene twice.
         p.shapes = {rect(1, 10, 10, 20, 20)};
         p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a"), {}},
                       tpl::Variant{QStringLiteral("B"), QStringLiteral("b"), {}}};
     },
     List::Warnings,
     "variants 'A' and 'B' consist of the same shapes - the computation will be doubled for "
     "nothing",
     nullptr},

    // ---- shared eps files -----------------------------------------------
    {"J1", kEpsFiles,
     [](Project &p) {
         // As with signal files, names that differ only in case are treated as one file and shown
         // in lower case.
         tpl::Shape a = profile(QStringLiteral("2"), QStringLiteral("Lens"));
         a.name = QStringLiteral("a");
         tpl::Shape b = profile(QStringLiteral("3"), QStringLiteral("lens"));
         // profile() gives its shape number 1, so the second one needs its own number to keep the
         // project's block numbers distinct.
         b.id = 2;
         b.name = QStringLiteral("b");
         p.shapes = {a, b};
     },
     List::Errors,
     "'a' and 'b' write the eps profile to the same file lens.eps - the second will overwrite "
     "the first. Give them different names",
     "«a» и «b» пишут профиль eps в один файл lens.eps — второй затрёт первый. Дайте им разные "
     "имена"},

    // ---- excitation list ------------------------------------------------
    {"X1", kExcitation, [](Project &p) { p.excitedPorts = {7}; }, List::Errors,
     "the excitation list contains non-existent port 7", nullptr},
    {"X2", kExcitation,
     [](Project &p) {
         // All the listed ports exist, which leaves the repeated number as the fault.
         p.ports = {port(1), port(2), port(3)};
         p.excitedPorts = {2, 2};
     },
     List::Errors, "port 2 is listed twice in the excitation list",
     "порт 2 указан в списке возбуждений дважды"},

    // ---- rotation -------------------------------------------------------
    {"T1", kRotation,
     [](Project &p) {
         // An angle is given and the selection is left empty, so the message can only be about the
         // missing shape. T2 is the mirror case.
         p.rotationOn = true;
         p.angles = {30};
     },
     List::Errors, "object rotation is enabled, but no shape to rotate is selected", nullptr},
    {"T2", kRotation,
     [](Project &p) {
         // The shape exists and is selected, and the list of angles stays empty.
         p.shapes = {rect(1, 100, 30, 120, 50)};
         p.rotationOn = true;
         p.rotatedShapes = {1};
     },
     List::Errors, "object rotation is enabled, but no angle is set", nullptr},
    {"T3", kRotation,
     [](Project &p) {
         rotation(p, rect(1, 100, 30, 120, 50), {30});
         // Set after rotation(), which doesn't touch frequencies. Points in the .s file carry the
         // angle as their label, so the points of 5 and 6 GHz would share labels.
         p.frequencies = {5, 6};
     },
     List::Errors,
     "object rotation is computed at a single frequency: the .s point is labelled with the "
     "angle, and points of different frequencies would get mixed. Leave one frequency",
     nullptr},
    {"T4", kRotation,
     [](Project &p) {
         rotation(p, rect(1, 100, 30, 120, 50), {30});
         // A single variant is enough for the conflict, even one that disables nothing.
         p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a"), {}}};
     },
     List::Errors,
     "object rotation and geometry variants cannot be combined in one task: the results of the "
     "variants would go into one .s under the same labels. Disable the variants - the sweep "
     "makes the reference step without the object itself",
     nullptr},
    {"T5", kRotation,
     [](Project &p) {
         rotation(p, rect(1, 100, 30, 120, 50), {30});
         // Numbers 7 and 8 are real ports of this project, so the excitation list is valid in
         // itself and the objection is to combining it with rotation.
         p.ports = {port(7), port(8)};
         p.excitedPorts = {7, 8};
     },
     List::Errors,
     "object rotation and exciting several ports in turn cannot be combined in one task: the .s "
     "point is labelled with the angle, and the matrix columns would get mixed. On the \"What to "
     "compute\" page leave one port in the queue",
     "поворот объекта и возбуждение нескольких входов по очереди в одном задании не сочетаются: "
     "точка .s подписана углом, и столбцы матрицы смешались бы. На странице «Что считать» "
     "оставьте в очереди один вход"},
    {"T6", kRotation, [](Project &p) { rotation(p, rect(1, 100, 30, 120, 50), {30, 30.0000001}); },
     List::Errors,
     "rotation angle 30.0000001 deg. is set twice - both steps write to the same files",
     "угол поворота 30.0000001 град. задан дважды — оба шага пишут в одни и те же файлы"},
    {"T7", kRotation, [](Project &p) { rotation(p, rect(1, 100, 30, 120, 50), {-30, 330}); },
     List::Warnings,
     "rotation angles coincide modulo 360 (330 deg.) - the same scene will be computed twice",
     nullptr},
    {"T8", kRotation,
     [](Project &p) {
         rotation(p, rect(1, 100, 30, 120, 50), {30});
         // Overrides the selection made by rotation() with a number that no shape has.
         p.rotatedShapes = {9};
     },
     List::Errors, "non-existent shape 9 is rotated", nullptr},
    {"T9", kRotation, [](Project &p) { rotation(p, profile(QStringLiteral("2")), {30}); },
     List::Errors,
     "'lens' with an eps profile cannot be rotated: the formula coordinates would have to be "
     "rotated inside the formula itself. Give the object a constant eps",
     nullptr},
    {"T10", kRotation,
     [](Project &p) {
         tpl::Shape s = plasma();
         // The formula is set without switching the density on, and the error is expected all the
         // same.
         s.nFormula = QStringLiteral("x");
         rotation(p, s, {30});
     },
     List::Errors,
     "'lens': plasma given by a formula cannot be rotated - set the density as a number", nullptr},
    {"T11", kRotation,
     [](Project &p) {
         tpl::Shape s = plasma();
         // Magnetization stands for the whole group of quantities that can't be turned; the text
         // lists them all, so other members of the group would give the same sentence.
         s.bOn = true;
         rotation(p, s, {30});
     },
     List::Errors,
     "'lens': for a rotated shape plasma is set only by the density N as a number - "
     "magnetization B, losses Y and sigma and quantities from files cannot be rotated. Remove "
     "them from this shape",
     nullptr},
    {"T12", kRotation,
     [](Project &p) {
         tpl::Shape s = plasma();
         // A negative speed along Y: motion in either direction and along either axis must be
         // noticed, not just a positive vx.
         s.vy = -2;
         rotation(p, s, {30});
     },
     List::Errors, "'lens' is moving - a moving block cannot be rotated", nullptr},
    // Turned by 90 degrees about its centre the strip reaches from y = -10 to 90.
    {"T13", kRotation, [](Project &p) { rotation(p, rect(1, 100, 35, 200, 45), {10, 90, 100}); },
     List::Warnings,
     "'lens' at a rotation by 90 deg. goes beyond the computational domain - the kernel will "
     "cut off the protruding part",
     nullptr},

    // ---- excitation summary ---------------------------------------------
    {"X3", kSummary, [](Project &) {}, List::Warnings,
     "no port is active - there will be no excitation", nullptr},
    {"X4", kSummary, [](Project &p) { p.ports = {port(1), port(2)}; }, List::Warnings,
     "2 active ports: .s will not be a scattering matrix - each port will receive the sum of "
     "responses. Look at the fields and the radiation pattern; for a full matrix enable exciting "
     "the ports in turn",
     nullptr},
    {"X5", kSummary,
     [](Project &p) {
         // Three ports with only number 2 excited leaves the S columns of ports 1 and 3 empty. Two
         // missing ports also check how the text joins a list.
         p.ports = {port(1), port(2), port(3)};
         p.excitedPorts = {2};
     },
     List::Warnings,
     "the matrix will be incomplete: ports 1, 3 are not excited - their S columns will stay "
     "empty",
     "матрица будет неполной: не возбуждаются порты 1, 3 — их столбцы S останутся пустыми"},

    // ---- what the kernel or the run scripts would refuse ------------------
    {"moving wall", kShapes,
     [](Project &p) {
         // The last argument, 0, makes the block one of the materials the kernel can't move; the
         // speed on the next line does the rest.
         tpl::Shape s = rect(1, 10, 10, 20, 20, 0);
         s.vx = 5;
         p.shapes = {s};
     },
     List::Errors,
     "moving block 'lens' cannot be a metal, a magnetic wall or an absorber - the kernel moves "
     "only dielectric blocks and will reject such a block. Stop it or make it a dielectric",
     "движущийся блок «lens» не может быть металлом, магнитной стенкой или поглотителем — ядро "
     "двигает только диэлектрические блоки и такой блок отвергнет. Остановите его или сделайте "
     "диэлектриком"},
    {"sector angles", kShapes, [](Project &p) { p.shapes = {circle(1, 0, 5, -0.5, 1)}; },
     List::Errors,
     "sector 'lens': the angles -0.5...1.0 rad go beyond 0...2π - the kernel rejects a start "
     "angle below 0 and an end angle above 2π (6.283185307). Bring both angles into 0...2π",
     "у сектора «lens» углы -0.5...1.0 рад выходят за 0...2π — ядро отвергает начальный угол "
     "меньше 0 и конечный больше 2π (6.283185307). Приведите оба угла в 0...2π"},
    {"inner radius", kShapes, [](Project &p) { p.shapes = {circle(1, -1, 5, 0, 1)}; },
     List::Errors,
     "circle 'lens': the inner radius -1.0 is negative - the kernel will reject such a block",
     "у окружности «lens» внутренний радиус -1.0 отрицательный — ядро отвергнет такой блок"},
    {"rotated sector angles", kRotation,
     [](Project &p) { rotation(p, circle(1, 0, 5, 0, 1), {30, -30, -60}); }, List::Errors,
     "'lens' at a rotation by -30 deg. gets the sector angles -0.5235987756...0.4764012244 rad "
     "beyond 0...2π - the kernel will reject such a block. Turn the drawn sector so that it stays "
     "within 0...2π at every angle",
     "«lens» при повороте на -30 град. получает углы сектора -0.5235987756...0.4764012244 рад за "
     "пределами 0...2π — ядро отвергнет такой блок. Поверните нарисованный сектор так, чтобы при "
     "каждом угле он оставался в 0...2π"},
    {"frequency tags", kFrequencies, [](Project &p) { p.frequencies = {2.45, 3, 2.4500001}; },
     List::Errors,
     "frequencies 2.45 and 2.4500001 GHz get the same file name tag f2p45 - their steps write to "
     "the same files, and the second overwrites the first. Remove the repeat or make the "
     "frequencies differ within six significant digits",
     "частоты 2.45 и 2.4500001 ГГц получают одну метку в именах файлов f2p45 — их шаги пишут в "
     "одни и те же файлы, и второй затрёт первый. Уберите повтор или разведите частоты в "
     "пределах шести значащих цифр"},
    {"signal file name", kPorts,
     [](Project &p) { p.ports = {signalPort([](tpl::Port &q) { q.sigName = QStringLiteral("my wave"); })}; },
     List::Errors,
     "the name 'my wave' (signal file of port 'in') contains the character ' ', which the kernel "
     "or the run scripts cannot carry: a file name may hold only Latin letters, digits and the "
     "signs _ - +",
     "имя «my wave» (файл сигнала порта «in») содержит знак « », который ядро или сценарии "
     "запуска не пронесут: в имени файла допустимы только латинские буквы, цифры и знаки _ - +"},
    {"suffix name", kVariants,
     [](Project &p) { p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a/b"), {}}}; },
     List::Errors,
     "the name 'a/b' (suffix of variant 'A') contains the character '/', which the kernel or the "
     "run scripts cannot carry: a file name may hold only Latin letters, digits and the signs _ - "
     "+",
     "имя «a/b» (добавка варианта «A») содержит знак «/», который ядро или сценарии запуска не "
     "пронесут: в имени файла допустимы только латинские буквы, цифры и знаки _ - +"},
    {"profile file name", kShapes,
     [](Project &p) { p.shapes = {fileProfile(QStringLiteral("lens]1"))}; }, List::Errors,
     "the name 'lens]1' (eps profile file of 'lens') contains the character ']', which the kernel "
     "or the run scripts cannot carry: a file name may hold only Latin letters, digits and the "
     "signs _ - +",
     nullptr},
    {"quantity file name", kShapes,
     [](Project &p) {
         // Brackets pass the Latin-letters and dot rules, so this name reaches the narrower rule
         // on permitted characters. The text names the first bad character, '(' rather than ')'.
         tpl::Shape s = plasma();
         s.nOn = true;
         s.nFile = QStringLiteral("n(1)");
         p.shapes = {s};
         xMode(p);
     },
     List::Errors,
     "the name 'n(1)' (density N file of 'lens') contains the character '(', which the kernel or "
     "the run scripts cannot carry: a file name may hold only Latin letters, digits and the signs "
     "_ - +",
     "имя «n(1)» (файл концентрации N у «lens») содержит знак «(», который ядро или сценарии "
     "запуска не пронесут: в имени файла допустимы только латинские буквы, цифры и знаки _ - +"},
    {"task name", kTaskName, [](Project &p) { p.name = QStringLiteral("my\"task"); }, List::Errors,
     "the name 'my\"task' (task name) contains the character '\"', which the kernel or the run "
     "scripts cannot carry: a file name may hold only Latin letters, digits and the signs _ - +",
     nullptr},
    {"macro name", kTaskName,
     [](Project &p) {
         // A dash is allowed in file names, as the texts above say, but not in a macro name. This
         // row checks the stricter rule that applies because the task name serves as both.
         p.name = QStringLiteral("flt-2");
         p.frequencies = {5, 6};
     },
     List::Errors,
     "the task name 'flt-2' contains the character '-': the name also becomes the name of the "
     "step macro, and a macro name holds only Latin letters, digits and '_'",
     "имя задания «flt-2» содержит знак «-»: из имени получается и имя макроса шага, а в имени "
     "макроса допустимы только латинские буквы, цифры и «_»"},
    {"leading dash",
     [](const Project &, Issues &issues) {
         // Calls the name check directly, since this row is about the helper's own wording and not
         // about a project. The project passed in is ignored, and the set-up does nothing.
         tpl::checkFileNameCharacters(issues.errors, QStringLiteral("-res"),
                                      QStringLiteral("S-matrix"), tpl::NameNoLeadingDash);
     },
     [](Project &) {}, List::Errors,
     "the name '-res' (S-matrix) begins with '-': the run scripts would take it for an option",
     nullptr},
    {"line break in a name", kShapes,
     [](Project &p) {
         tpl::Shape s = rect(1, 10, 10, 20, 20);
         // The part after the line break looks like a task line. Written into a comment of the
         // task file it would end the comment and be read as a block, which is why a name is
         // refused here at all. The expected text repeats the break unchanged.
         s.name = QStringLiteral("a\nBLOCK 9;");
         p.shapes = {s};
     },
     List::Errors,
     "the name of 'a\nBLOCK 9;' contains a line break: the name is written into a comment of the "
     "task file, and the rest of it would become a line of the task. Remove the line break",
     "в имени «a\nBLOCK 9;» есть перевод строки: имя пишется в комментарий файла задания, и "
     "остаток имени станет строкой задания. Уберите перевод строки"},
};

// Googletest finds this overload through the type's namespace and uses it to print a parameter.
// Without it a failed row would be shown as the raw bytes of the structure.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.id;
}

// Has no state of its own; it only binds the Row parameter to the test, and the instantiation at
// the end supplies the rows.
class Messages : public ::testing::TestWithParam<Row>
{
};

// Runs one row: a fresh project, the row's change, then its group in English and, if a Russian
// text is given, once more in Russian. The message must be present whole in the chosen list, and
// further messages there are ignored.
TEST_P(Messages, TextIsExactInItsList)
{
    const Row &row = GetParam();
    Project p = project();
    row.setUp(p);
    {
        // The object lives to the end of the inner block, so it is destroyed before the Russian
        // one below is created and the two settings don't overlap.
        Language english(true);
        const Issues issues = run(row.group, p);
        const QStringList &list = row.list == List::Errors ? issues.errors : issues.warnings;
        // QStringList::contains compares whole strings, so a missing full stop or an extra space
        // is a failure. On failure the full list is printed, which shows at once whether the text
        // changed or the message is absent.
        EXPECT_TRUE(list.contains(QString::fromUtf8(row.english)))
            << row.id << " expected:\n  " << row.english << "\ngot:\n  " << qPrintable(listText(list));
    }
    // A null pointer means the row covers English only. Such rows still have their Russian text
    // read by the MessagesInRussian test, though just for stray Latin words.
    if (row.russian) {
        Language russian(false);
        // The check has to run again, since its messages are finished strings in the language that
        // was set while it ran. The project is the same one, which the checks take as const.
        const Issues issues = run(row.group, p);
        const QStringList &list = row.list == List::Errors ? issues.errors : issues.warnings;
        EXPECT_TRUE(list.contains(QString::fromUtf8(row.russian)))
            << row.id << " expected:\n  " << row.russian << "\ngot:\n  " << qPrintable(listText(list));
    }
}

// Latin words a Russian text of the Check keeps besides names, file names,
// formulas and the kernel's own words (all quoted «so»): keywords and
// extensions of the task files, the kernels' names and modes, the waveguide
// modes, the quantities and the formula language.
const QSet<QString> kKeptLatin = {
    QStringLiteral("DELTA"), QStringLiteral("FREQ"), QStringLiteral("RECT_STAT"), QStringLiteral("RECT_MOVE_N"),
    QStringLiteral("eps"), QStringLiteral("s"), QStringLiteral("sig"), QStringLiteral("S"),
    QStringLiteral("umx_qzx"), QStringLiteral("X"), QStringLiteral("H"), QStringLiteral("H10"), QStringLiteral("H20"),
    QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("sigma"), QStringLiteral("NaN"),
    QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("r"), QStringLiteral("f"), QStringLiteral("t"),
    QStringLiteral("exp"), QStringLiteral("sqrt"), QStringLiteral("sin"), QStringLiteral("cos"),
    QStringLiteral("abs"), QStringLiteral("log"),
};

// What the user named and wrote: shapes, ports, variants, files, formulas and
// the task, each name as a whole word.
QStringList namesOf(const Project &p)
{
    // The result is compared with single words, so a name of several words such as "my wave" never
    // matches here. It relies on being quoted in the message.
    QStringList names = {p.name, p.signalFile, p.sMatrixFile, p.patternFile};
    // Static, so the expression is compiled once and not for every row.
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (const tpl::Shape &s : p.shapes) {
        names << s.name << s.epsFile << s.nFile << s.bFile << s.yFile;
        for (const QString &formula : {s.epsFormula, s.nFormula, s.bFormula, s.yFormula, s.sigmaFormula}) {
            // A formula is split into its identifiers, because a message can repeat one of them
            // alone: "2+q*z" adds q and z, which row E9 lists outside quotes.
            for (auto it = identifier.globalMatch(formula); it.hasNext();)
                names << it.next().captured();
        }
    }
    for (const tpl::Port &port : p.ports)
        names << port.name;
    for (const tpl::Variant &v : p.variants)
        names << v.name << v.suffix;
    // Most fields are empty in most rows; dropping the empty strings leaves a list of real names.
    names.removeAll(QString());
    return names;
}

// Every row's project through the whole Check in Russian: the words left in
// Latin letters outside what the user named and what is quoted.
TEST(MessagesInRussian, KeepNoEnglishWordOutsideNamesKeywordsAndKernelTexts)
{
    // Set once for the whole loop, so every row's project is checked in Russian.
    Language russian(false);
    // Matches up to the first closing mark and doesn't handle quotes inside quotes: with a nested
    // pair, the words after the inner closing mark would stay and be examined.
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    // File names the Check makes of the user's names: base.sig, f2p45 tags.
    static const QRegularExpression fileName(QStringLiteral("\\b[\\w-]+\\.(sig|eps)\\b|\\bf\\d+(p\\d+)?\\b"));
    // Only Latin letters can start a word here, so Russian text and plain numbers pass by, and
    // "2*DELTA" yields just DELTA.
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_]*"));
    // Collects the findings of all rows, so that one run reports every stray word instead of
    // stopping at the first.
    QStringList found;
    for (const Row &row : kRows) {
        Project p = project();
        row.setUp(p);
        const QStringList names = namesOf(p);
        // Runs the whole Check and not just the row's group. Each project thus also brings up
        // messages of other groups, including those whose own rows give no Russian text.
        const Issues issues = tpl::checkProject(p);
        for (const QString &text : issues.errors + issues.warnings) {
            QString rest = text;
            // Quotes go first, because they may hold kernel output, formulas and names full of
            // Latin words that are meant to stay as they are.
            rest.remove(quoted);
            rest.remove(fileName);
            for (auto it = word.globalMatch(rest); it.hasNext();) {
                const QString w = it.next().captured();
                // Both lookups are case-sensitive and need the whole word: "eps" is kept, but
                // "Eps" would be reported.
                if (!kKeptLatin.contains(w) && !names.contains(w))
                    found << QStringLiteral("%1: %2 in: %3").arg(QString::fromUtf8(row.id), w, text);
            }
        }
    }
    // A word that occurs twice in one message gives two identical lines; one is enough in the
    // report.
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

// Builds the test-name suffix from the row's id. Googletest accepts letters, digits and '_' there,
// so "G15 in a variant" becomes "G15_in_a_variant".
std::string rowName(const ::testing::TestParamInfo<Row> &info)
{
    std::string name;
    // The cast to unsigned char is needed because isalnum has undefined behaviour for negative
    // values, which a plain char may hold for bytes outside ASCII.
    for (const char *c = info.param.id; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Makes one test per row of kRows, named by rowName, so a single message can be run through a
// filter on its id. A new row in the table needs no registration of its own.
INSTANTIATE_TEST_SUITE_P(Validator, Messages, ::testing::ValuesIn(kRows), rowName);

} // namespace
