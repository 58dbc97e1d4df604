// Which messages a group gives, in which order, and where it stops: each row
// states both whole lists (English).

#include "validationfixtures.h"

#include "projectvalidator.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;
using tpl::Project;

// One row of a table: setUp changes a fresh project, group is run on it, and both resulting lists
// must equal errors and warnings in content, order and length. A message too many therefore fails
// a row just as a missing one does.
struct Case
{
    // Printed when a list differs. The rows of a table share one pair of EXPECT lines, so this
    // text is what tells a reader which row failed.
    const char *what;
    Group group;
    // A std::function and not a plain pointer, because some rows capture: sigPort in
    // SignalFileGroup, and the table row in PlacementByTheKernelsGrid.
    std::function<void(Project &)> setUp;
    QStringList errors;
    QStringList warnings;
};

// Runs one row. Both checks are EXPECT and not ASSERT, so a wrong error list does not hide the
// warnings, and the caller's loop goes on to the next row.
void expectLists(const Case &c)
{
    // Has to stand before run(): the expected texts are the English ones, so the messages must be
    // built while English is chosen.
    Language english(true);
    // Built anew for every row, so nothing that one setUp changes can reach the next row. What
    // setUp leaves alone keeps the fixture's value, and several rows rest on that, such as the run
    // of 115 ns.
    Project p = project();
    c.setUp(p);
    const tpl::Issues issues = run(c.group, p);
    EXPECT_EQ(issues.errors, c.errors) << c.what << "\nerrors:\n  "
                                       << qPrintable(issues.errors.join(QLatin1String("\n  ")));
    EXPECT_EQ(issues.warnings, c.warnings)
        << c.what << "\nwarnings:\n  " << qPrintable(issues.warnings.join(QLatin1String("\n  ")));
}

// A rectangle of block number 1 over 10...30 by 10...20 mm that carries an eps profile. Giving a
// file name does not by itself make the profile come from a file: a row has to set epsFromFile as
// well.
tpl::Shape profiled(const QString &formula, const QString &file = QString())
{
    tpl::Shape s = rect(1, 10, 10, 30, 20);
    s.epsProfile = true;
    s.epsFormula = formula;
    s.epsFile = file;
    return s;
}

// The text quotes the formula '2+', so it fits only rows that build their shape with exactly that
// formula.
const QString kE8 = QStringLiteral(
    "the eps formula of 'lens' could not be parsed: '2+'. The kernel will reject such an "
    "expression when loading the file");
// Names 'lens', the magnetized shape, and not the density source that fails to reach it.
const QString kP6 = QStringLiteral(
    "'lens': the magnetization will have no effect - there is no overlapping region with N != 0, "
    "and the kernel will silently discard it. Give this same shape a density");

// Much of this table combines several faults in one shape. The expected lists then show which
// message ends the check and which ones are still added after it.
TEST(ShapeChecks, EndEarlyAndKeepTheirOrder)
{
    const Case cases[] = {
        {"a profile read from a.b stops after the dot, whatever else the shape holds",
         tpl::checkShapes,
         [](Project &p) {
             // The formula '2+' would give kE8 if it were looked at. Together with the movement
             // and the material below it shows that the dot in the name ends the check: one
             // message is expected, not several.
             tpl::Shape s = profiled(QStringLiteral("2+"), QStringLiteral("a.b"));
             // Makes the file the source of the profile. The row with the file name 'big' leaves
             // this unset, and there the formula is parsed and refused.
             s.epsFromFile = true;
             s.vx = 1;
             s.material = 3;
             p.shapes = {s};
         },
         {QStringLiteral("the profile file name 'a.b' must not contain a dot: the kernel appends "
                         "the .eps extension itself")},
         {}},
        {"a moving plasma rectangle with a formula profile: plasma first, then the profile",
         tpl::checkShapes,
         [](Project &p) {
             // The formula '2' parses, so kE8 stays out and the list holds just the three
             // conflicts between movement, plasma and profile.
             tpl::Shape s = profiled(QStringLiteral("2"));
             s.vx = 1;
             s.nOn = true;
             s.nValue = 1e18;
             p.shapes = {s};
             // Moves the project off kernel H. With the fixture's own choice the plasma check
             // would end at the message about the X-mode, as the H-mode row below expects.
             p.kernel = 1;
         },
         {QStringLiteral("moving block 'lens' cannot be a plasma one - the language has no "
                         "RECT_MOVE_N, _B, _Y tags"),
          QStringLiteral("the eps profile of moving shape 'lens' is not computed: the file is "
                         "written once at the step initialization and will not follow the block"),
          QStringLiteral("'lens': an eps profile and plasma cannot coexist in one shape - split "
                         "them into two shapes, the kernel adds them up in one node anyway")},
         {}},
        {"the size warning comes even after a formula that does not parse", tpl::checkShapes,
         [](Project &p) {
             tpl::Shape s = profiled(QStringLiteral("2+"), QStringLiteral("big"));
             s.x1 = 0;
             // With DELTA 1 and nodes on both edges the box has 4001 * 1000 = 4,001,000 nodes, the
             // 4.0 million of the warning. At eight bytes a node that is 32,008,000 bytes, about
             // 30.5 MB of 1024 * 1024 bytes, which rounds to the 31 shown.
             s.x2 = 4000;
             s.y1 = 0;
             s.y2 = 999;
             p.shapes = {s};
         },
         {kE8},
         {QStringLiteral("the eps profile of 'lens' is about 4.0 million nodes (31 MB on disk). "
                         "It is computed once, but the file will be large")}},
        {"H-mode stops the plasma check at its first message", tpl::checkShapes,
         [](Project &p) {
             // The kernel is left as the fixture sets it, which is H. The negative value and the
             // movement are further things to object to, but the mode message comes first and
             // nothing may follow it.
             tpl::Shape s = rect(1, 10, 10, 30, 20);
             s.sigmaOn = true;
             s.sigmaValue = -1;
             s.vx = 1;
             p.shapes = {s};
         },
         {QStringLiteral("plasma ('lens') is computed only by the X-mode (kernel umx_qzx), but "
                         "kernel H is selected")},
         {}},
        {"a density source whose box only touches the magnetized shape counts",
         tpl::checkShapes,
         [](Project &p) {
             tpl::Shape a = rect(1, 10, 10, 20, 20);
             a.bOn = true;
             // This box starts at x = 20, just where the magnetized one ends. The shared edge is
             // enough to count as an overlap, so kP6 must not come.
             tpl::Shape c = rect(2, 20, 10, 30, 20);
             // A second name, because rect() calls its shape 'lens' and the message has to show
             // which of the two it means.
             c.name = QStringLiteral("c");
             c.nOn = true;
             c.nValue = 1e18;
             p.shapes = {a, c};
             p.kernel = 1;
         },
         {},
         {}},
        {"one millimetre away it does not", tpl::checkShapes,
         [](Project &p) {
             tpl::Shape a = rect(1, 10, 10, 20, 20);
             a.bOn = true;
             // Starts at 21 while the magnetized box ends at 20. The gap of 1 mm is all that
             // differs from the row above, and it brings kP6.
             tpl::Shape c = rect(2, 21, 10, 30, 20);
             c.name = QStringLiteral("c");
             c.nOn = true;
             c.nValue = 1e18;
             p.shapes = {a, c};
             p.kernel = 1;
         },
         {},
         {kP6}},
        {"a blank and a dot in a quantity file name give both messages and nothing more",
         tpl::checkShapes,
         [](Project &p) {
             tpl::Shape s = rect(1, 10, 10, 30, 20);
             s.nOn = true;
             s.nValue = 1;
             // The outer blanks are cut off before the name is judged and shown, so the messages
             // say 'a b.c'. The inner blank and the dot remain, and each gives its own message,
             // the dot first.
             s.nFile = QStringLiteral(" a b.c ");
             p.shapes = {s};
             p.kernel = 1;
         },
         {QStringLiteral("'lens': the density N file name 'a b.c' must not contain a dot - the "
                         "kernel appends the .eps extension itself"),
          QStringLiteral("'lens': the density N file name 'a b.c' must be in Latin letters "
                         "without spaces: it goes to the kernel as a file name on disk")},
         {}},
        {"a name of blanks only gives nothing", tpl::checkShapes,
         [](Project &p) {
             tpl::Shape s = rect(1, 10, 10, 30, 20);
             s.nOn = true;
             s.nValue = 1;
             // Trimming leaves an empty string, which counts as no file name at all, so neither
             // the dot nor the blank rule has anything to refuse.
             s.nFile = QStringLiteral("   ");
             p.shapes = {s};
             p.kernel = 1;
         },
         {},
         {}},
        {"a placeholder in a name is not filled a second time", tpl::checkShapes,
         [](Project &p) {
             // A sector of radius 0 to 5 with both angles equal to 1 rad: equal angles already
             // count as 'not greater', which makes this the smallest way to get a message that
             // shows the name.
             tpl::Shape s = circle(1, 0, 5, 1, 1);
             // QString::arg called in a chain searches the result of the call before it, so
             // markers inside an inserted name would be replaced by a later value. The name has to
             // come out unchanged, with its %2 and %1.
             s.name = QStringLiteral("%2 and %1");
             p.shapes = {s};
         },
         {QStringLiteral("sector '%2 and %1': the end angle is not greater than the start angle")},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

// Pairs each geometry limit with a shape right beside it that passes, so a limit moved by a hair
// in either direction fails a row.
TEST(ShapeGroup, GeometryMessages)
{
    // The count has to be above three, so a filled triangle with exactly three vertices is already
    // refused.
    const QString g3 = QStringLiteral("filled polygon 'lens' must have more than three vertices "
                                      "- otherwise the kernel will compute something else");
    const Case cases[] = {
        {"a filled triangle is refused but not called concave", tpl::checkShapes,
         [](Project &p) {
             p.shapes = {polygon(1, 2, 3, {QPointF(1, 1), QPointF(9, 1), QPointF(5, 9)})};
         },
         {g3},
         {}},
        {"a wall triangle is fine", tpl::checkShapes,
         [](Project &p) {
             // The same three vertices as in the row above. Only the third argument differs, 0 for
             // a wall in place of 3, and with it the rule on more than three vertices no longer
             // applies.
             p.shapes = {polygon(1, 2, 0, {QPointF(1, 1), QPointF(9, 1), QPointF(5, 9)})};
         },
         {},
         {}},
        {"a dielectric polyline of one vertex is short and a fill", tpl::checkShapes,
         [](Project &p) { p.shapes = {polygon(1, 3, 3, {QPointF(1, 1)})}; },
         {QStringLiteral("line 'lens' has fewer than two points"),
          QStringLiteral("line 'lens' cannot be a fill: make it a closed polygon")},
         {}},
        {"a wall rectangle of zero width with no sides", tpl::checkShapes,
         [](Project &p) {
             // Both x are 10, so the width is 0. The size message does not end the check: the one
             // about the removed sides has to follow it.
             tpl::Shape s = rect(1, 10, 10, 10, 20, 0);
             // Must loop by reference. A copy would leave the sides of s in place, and the second
             // message would not come.
             for (tpl::RectSide &side : s.sides)
                 side.present = false;
             p.shapes = {s};
         },
         {QStringLiteral("rectangle 'lens' has zero or negative size"),
          QStringLiteral("rectangle 'lens' has all four sides removed - nothing to draw")},
         {}},
        {"a box touching the domain edge is inside", tpl::checkShapes,
         [](Project &p) { p.shapes = {rect(1, 240, 10, 250, 20)}; },
         {},
         {}},
        {"an absorber 2.1 mm wide is wide enough", tpl::checkShapes,
         [](Project &p) { p.shapes = {rect(1, 10, 10, 12.1, 15, 2)}; },
         {},
         {}},
        {"a moving dielectric is fine", tpl::checkShapes,
         [](Project &p) {
             // Movement alone is no fault. It becomes one with plasma or with an eps profile, as
             // the moving plasma row in ShapeChecks shows.
             tpl::Shape s = rect(1, 10, 10, 20, 20);
             s.vx = 3;
             p.shapes = {s};
         },
         {},
         {}},
        {"a whole circle from 0 to 2π is accepted", tpl::checkShapes,
         [](Project &p) { p.shapes = {circle(1, 0, 5, 0, 6.283185307179586)}; },
         {},
         {}},
        {"an end angle a hair above 2π is written as 2π and accepted", tpl::checkShapes,
         [](Project &p) { p.shapes = {circle(1, 0, 5, 1, 6.283185307179586 + 1e-12)}; },
         {},
         {}},
        {"a whole circle written from -π to π is refused", tpl::checkShapes,
         [](Project &p) { p.shapes = {circle(1, 0, 5, -3.141592653589793, 3.141592653589793)}; },
         {QStringLiteral("sector 'lens': the angles -3.141592654...3.141592654 rad go beyond "
                         "0...2π - the kernel rejects a start angle below 0 and an end angle "
                         "above 2π (6.283185307). Bring both angles into 0...2π")},
         {}},
        {"a rotating sector is checked at its angles, not as drawn", tpl::checkShapes,
         [](Project &p) {
             // As stored the sector starts at -0.1 rad, below 0, and would be refused like the one
             // from -π to π. The only rotation angle is 30 degrees, or 0.5236 rad, so it is
             // computed from 0.4236 to 1.5236 rad, within 0...2π, and passes.
             p.shapes = {circle(1, 0, 5, -0.1, 1)};
             p.rotationOn = true;
             // Holds block numbers, not positions: the 1 is the number given to circle() above.
             // Without it the sector would not turn and its stored angles would count.
             p.rotatedShapes = {1};
             p.angles = {30};
         },
         {},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

// Shapes and ports draw their block numbers from one range, so a repeat has to be found across the
// two lists and not just within each.
TEST(BlockNumbers, SharedBetweenShapesAndPorts)
{
    const Case cases[] = {
        {"a port reusing a shape's number is named by its own label", tpl::checkBlockNumbers,
         [](Project &p) {
             p.shapes = {rect(4, 10, 10, 20, 20)};
             // The port has no name, so the message falls back to the word 'port'. It is reported
             // under its own label, although the number was first taken by the shape.
             p.ports = {port(4, QString())};
         },
         {QStringLiteral("block number 4 is used twice (port)")},
         {}},
        {"two shapes numbered 0 are both below 1, neither is a repeat", tpl::checkBlockNumbers,
         [](Project &p) {
             tpl::Shape a = rect(0, 10, 10, 20, 20);
             tpl::Shape b = rect(0, 30, 10, 40, 20);
             // Clearing the name makes the second message fall back to 'shape', while the first
             // keeps 'lens'. Both numbers are 0, yet no message on a repeat is expected: a number
             // below 1 is refused before it is compared.
             b.name.clear();
             p.shapes = {a, b};
         },
         {QStringLiteral("the block number must be at least 1 (lens)"),
          QStringLiteral("the block number must be at least 1 (shape)")},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

TEST(PortGroup, PlacementAndSignal)
{
    // Its two times tie it to the rows: the signal ends at 50 ns, and the fixture's run lasts
    // until 115 ns. A row that changes either needs another text.
    const QString s10 = QStringLiteral(
        "the signal of port 'in' ends at 50.0 ns, but the run lasts until 115.0 ns - after that "
        "the port is silent and the window gives ZERO. For a continuous waveform the burst is "
        "usually extended over the whole run");
    const Case cases[] = {
        {"a top port on the horizontal middle line belongs to the bottom half", tpl::checkPorts,
         [](Project &p) {
             tpl::Port q = port(1);
             // A top port lies across y, so planePos is a y coordinate and the aperture runs along
             // x.
             q.side = 2;
             q.apertureFrom = 100;
             q.apertureTo = 140;
             q.ownPlanePos = true;
             // The middle of the drawn domain of 80 mm, but the kernel's grid ends at 81 and has
             // its middle at 40.5. So 40 falls into the bottom half, and a port directed from the
             // top is reported as reversed.
             q.planePos = 40;
             p.ports = {q};
         },
         {QStringLiteral("port 'in' lies in the other half of the domain than its direction: the "
                         "kernel will reverse the incident wave. Move the port or change the "
                         "direction")},
         {}},
        {"an empty signal stops the signal check", tpl::checkPorts,
         [](Project &p) {
             tpl::Port q = filePort(1);
             // No duration gives a file of 0 points, and the signal check ends there. The single
             // tone and the narrow aperture below would otherwise be judged as well, and the list
             // has to stay at one message.
             q.signal.dur = 0;
             q.signal.tones = 1;
             q.apertureTo = 23; // would be below cut-off
             p.ports = {q};
         },
         {QStringLiteral("the signal of port 'in' is empty: the file got 0 points. Check the "
                         "duration and the start")},
         {}},
        {"a comb ending at 50 ns is silent after it", tpl::checkPorts,
         [](Project &p) {
             tpl::Port q = filePort(1);
             // Ends 65 ns before the run does. The cut-off is switched off in the next line, so
             // the warning on silence stands alone.
             q.signal.dur = 50;
             q.waveType = 1; // no cut-off
             p.ports = {q};
         },
         {},
         {s10}},
        {"a video pulse ending at 50 ns is not meant to last", tpl::checkPorts,
         [](Project &p) {
             tpl::Port q = filePort(1);
             q.signal.kind = 4;
             // Gives 48.8 ns. The pulse lasts 6 * 0.2 = 1.2 ns and so ends at 50 ns, just like the
             // comb above. The kind of signal alone decides that no warning comes.
             q.signal.start = 50 - 6 * 0.2;
             q.waveType = 1;
             p.ports = {q};
         },
         {},
         {}},
        {"99 tones are within the limit; a plane wave has no cut-off", tpl::checkPorts,
         [](Project &p) {
             tpl::Port q = filePort(1);
             q.signal.tones = 99;
             q.signal.f1 = 0.5;
             q.signal.f2 = 40;
             // Lasts as long as the run, 115 ns, so the warning on silence stays out and the row
             // tests only the number of tones and the cut-off.
             q.signal.dur = 115;
             q.waveType = 1;
             p.ports = {q};
         },
         {},
         {}},
        {"a port that gets no .sig file has its waveform left alone", tpl::checkPorts,
         [](Project &p) {
             tpl::Port q = filePort(1);
             // An inactive port writes no .sig file, so the empty duration and the name with a
             // blank below do no harm and must not be reported.
             q.active = false;
             q.signal.dur = 0;
             q.sigName = QStringLiteral("bad name");
             p.ports = {q};
         },
         {},
         {}},
        {"every passive port is excited in a run of no length", tpl::checkPorts,
         [](Project &p) {
             tpl::Port a = port(1, QStringLiteral("a"));
             a.active = false;
             tpl::Port b = port(2, QStringLiteral("b"));
             b.active = false;
             p.ports = {a, b};
             // The windows start at 0.0 and the run ends at 0.0, so the row sits on the boundary:
             // a start equal to the end of the run already counts as excited. Both ports are
             // reported, so the check does not stop at the first.
             p.runTime = 0;
         },
         {QStringLiteral("passive port 'a' will be excited: the window starts at 0.0 ns, and the "
                         "run lasts until 0.0 ns"),
          QStringLiteral("passive port 'b' will be excited: the window starts at 0.0 ns, and the "
                         "run lasts until 0.0 ns")},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

// Which border, grid line and aperture the Check names, by the kernel's grid:
// on 0...80 mm with DELTA 1 it ends at 81, so its middle is 40.5, and it
// keeps a port's nodes from 2 to 79.
TEST(PortGroup, PlacementByTheKernelsGrid)
{
    // Decided by the side of 40.5 on which the plane lies, with 40.5 itself in the left or bottom
    // half. A right port at 40.25 or 40.5 is reversed, and one at 40.75 is not; for a left port
    // 40.25 is fine and 40.75 is reversed.
    const QString reversed = QStringLiteral(
        "port 'p' lies in the other half of the domain than its direction: the kernel will reverse the "
        "incident wave. Move the port or change the direction");
    // Comes when an end rounds to a node outside 2...79, not as soon as it is nearer than 2 mm.
    // The end 1.6 rounds to 2 and 79.4 to 79, so both are kept; 1.4 rounds to 1 and 79.6 to 80, so
    // each loses a node.
    const QString shrunk = QStringLiteral(
        "the aperture of port 'p' is closer than 2*DELTA (2.0 mm) to the domain edge - the kernel will "
        "silently shrink it");
    // The plane is passed as text because the message prints one decimal: the row with -1 needs
    // '-1.0'. The last grid line, 81, is accepted although it lies past 80, while 80.6 is on no
    // line and is moved.
    const auto moved = [](const char *at) {
        return QStringLiteral("port 'p' lies outside the computational domain (%1 outside 0.0...80.0): the "
                              "kernel's grid spans 0.0...81.0, and the kernel will place the port on the grid "
                              "line nearest to it, not where it is drawn. Move the port onto the domain edge")
            .arg(QLatin1String(at));
    };
    // Near an edge the remedy is to bring the aperture inside; away from
    // the edges, to widen it.
    const QString nearEdge = QStringLiteral(
        "Make at least 2.0 mm of the aperture lie 2*DELTA (2.0 mm) inside the edges of the domain, or make DELTA "
        "smaller");
    // For apertures away from the edges, such as 14.5...15.5, where widening helps. At 78.2...80
    // nodes 78 and 79 remain and 80 is cut off, so there the advice is nearEdge.
    const QString narrow = QStringLiteral("Make the aperture at least 2*DELTA (2.0 mm) wide, or make DELTA smaller");
    // Builds the error for fewer than three nodes: -10...1.6 keeps just node 2, while 14...16
    // keeps 14, 15 and 16 and passes. Rows that expect this error expect no warning beside it,
    // even where the aperture also reaches the edge or ends half-way between grid lines.
    const auto few = [](const char *aperture, int nodes, const QString &remedy) {
        // One arg(nodes) fills both places marked %2, since QString::arg replaces each occurrence
        // of the lowest marker. The 'Port block 1' inside the text is the number given to port()
        // in the loop below.
        return QStringLiteral("the aperture of port 'p' (%1 mm) keeps %2 %3 on the kernel's grid: the kernel needs "
                              "at least 3 and stops the step at its first time step (\"Port block 1 has %2 nodes, "
                              "need at least 3\"), the step's S-matrix stays zero. %4")
            .arg(QLatin1String(aperture))
            .arg(nodes)
            .arg(QLatin1String(nodes == 1 ? "node" : "nodes"), remedy);
    };
    // In 2.5...20.5 the ends are 18 steps apart, which makes 19 points, and two of them round onto
    // one node, so 18 of 19 are kept. Moving the ends to 2.6 and 20.4 takes every point off the
    // half-way mark, and the warning goes away.
    const auto merged = [](const char *aperture, int kept, int nodes) {
        return QStringLiteral("the aperture of port 'p' (%1 mm) ends half-way between grid lines: the kernel "
                              "rounds some of its points two onto one node and keeps %2 of %3 nodes, narrowing the "
                              "port's profile. Put the aperture ends on grid lines (DELTA 1.0 mm) or move them "
                              "off the half-way point")
            .arg(QLatin1String(aperture))
            .arg(kept)
            .arg(nodes);
    };
    // Holds just what differs between the placement rows. The loop below turns each into a Case,
    // so the domain and the port are set up in one place.
    struct Row
    {
        const char *what;
        int side;
        // Where the port's plane lies: an x for the sides 0 and 1 (left and right), a y for 2 and
        // 3 (top and bottom). The two aperture ends below run along the other axis.
        double plane;
        double from;
        double to;
        QStringList errors;
        QStringList warnings;
    };
    const Row rows[] = {
        {"a right port short of the kernel's middle is taken as a left one", 1, 40.25, 20, 60, {reversed}, {}},
        {"a left port short of the kernel's middle stands as drawn", 0, 40.25, 20, 60, {}, {}},
        {"a left port past the kernel's middle is taken as a right one", 0, 40.75, 20, 60, {reversed}, {}},
        {"a right port past the kernel's middle stands as drawn", 1, 40.75, 20, 60, {}, {}},
        {"the kernel's middle belongs to the left half", 1, 40.5, 20, 60, {reversed}, {}},
        {"a top port short of the kernel's middle is taken as a bottom one", 2, 40.25, 20, 60, {reversed}, {}},
        {"a bottom port past the kernel's middle is taken as a top one", 3, 40.75, 20, 60, {reversed}, {}},
        {"a port on the kernel's last grid line stands where drawn", 1, 81, 20, 60, {}, {}},
        {"a port before the kernel's last grid line is moved onto it", 1, 80.6, 20, 60, {moved("80.6")}, {}},
        {"a port one step before the domain is moved onto its edge", 0, -1, 20, 60, {moved("-1.0")}, {}},
        {"an aperture to half a step short of the domain's edge keeps its nodes", 0, 0, 1.6, 79.4, {}, {}},
        {"an aperture past half a step short of the lower edge loses a node", 0, 0, 1.4, 60, {}, {shrunk}},
        {"an aperture past half a step short of the upper edge loses a node", 0, 0, 20, 79.6, {}, {shrunk}},
        {"a bottom port's aperture past the upper edge", 3, 0, 20, 85, {}, {shrunk}},
        {"an aperture that ends half a step into the kernel's reach keeps one node", 0, 0, -10, 1.6,
         {few("-10.0...1.6", 1, nearEdge)}, {}},
        {"an aperture of one step across half-way ends keeps two nodes", 0, 0, 14.5, 15.5,
         {few("14.5...15.5", 2, narrow)}, {}},
        {"an aperture of one step near the upper edge keeps two nodes", 0, 0, 78.2, 80, {few("78.2...80.0", 2, nearEdge)},
         {}},
        {"an aperture of one step on a bottom port keeps two nodes", 3, 0, 30.5, 31.5, {few("30.5...31.5", 2, narrow)},
         {}},
        {"an aperture of two steps keeps three nodes", 0, 0, 14, 16, {}, {}},
        {"an aperture ending half-way between grid lines loses a merged node", 0, 0, 2.5, 20.5, {},
         {merged("2.5...20.5", 18, 19)}},
        {"an aperture just off the half-way points keeps every node", 0, 0, 2.6, 20.4, {}, {}},
    };
    for (const Row &r : rows) {
        // The lambda keeps a reference to r. That holds because the Case is built, used and
        // dropped within one turn of the loop.
        const Case c{r.what, tpl::checkPorts,
                     [&r](Project &p) {
                         // Both axes get 80 mm, so the same limits, 2...79 for nodes and 40.5 for
                         // the middle, serve the side ports and the top and bottom ones.
                         p.xMax = 80;
                         p.yMax = 80;
                         tpl::Port q = port(1, QStringLiteral("p"));
                         q.side = r.side;
                         // Makes planePos count. Without it the row's plane would not be what
                         // places the port.
                         q.ownPlanePos = true;
                         q.planePos = r.plane;
                         q.apertureFrom = r.from;
                         q.apertureTo = r.to;
                         // Takes the cut-off out of play, so that apertures of one or two steps
                         // are judged by their nodes alone.
                         q.waveType = 1;
                         p.ports = {q};
                     },
                     r.errors, r.warnings};
        expectLists(c);
    }
}

TEST(SignalFileGroup, SharedNamesAndMatchingFrequency)
{
    // Builds a port with a signal over the whole 115 ns. An empty sig means that the port gets a
    // derived file name, which the row on derived and stored names uses.
    const auto sigPort = [](int id, const char *name, const char *sig) {
        tpl::Port q = filePort(id, QString::fromUtf8(name));
        q.sigName = QString::fromUtf8(sig);
        q.signal.dur = 115;
        return q;
    };
    const Case cases[] = {
        {"a third port with the same name is paired with the first again", tpl::checkSignalFiles,
         [sigPort](Project &p) {
             // The centre frequency of the fixture's signal, so the check on matching frequencies
             // stays silent and the list holds only the shared names.
             p.frequencies = {3.9};
             // Names are compared without regard to case, and each later port is paired with the
             // first holder of the name. That gives a-b and a-c but no b-c, and each text spells
             // the file as the later port does: W.sig, then w.sig.
             p.ports = {sigPort(1, "a", "w"), sigPort(2, "b", "W"), sigPort(3, "c", "w")};
         },
         {QStringLiteral("ports 'a' and 'b' write the incident wave to the same file W.sig - the "
                         "second will overwrite the first. Give them different names"),
          QStringLiteral("ports 'a' and 'c' write the incident wave to the same file w.sig - the "
                         "second will overwrite the first. Give them different names")},
         {}},
        {"names that the kernel reads as one file are one file", tpl::checkSignalFiles,
         [sigPort](Project &p) {
             p.frequencies = {3.9};
             // The blank drops out of the name, so 'w 1' and 'w1' both end up as w1.sig.
             p.ports = {sigPort(1, "a", "w 1"), sigPort(2, "b", "w1")};
         },
         {QStringLiteral("ports 'a' and 'b' write the incident wave to the same file w1.sig - the "
                         "second will overwrite the first. Give them different names")},
         {}},
        {"a derived name and a stored one meet", tpl::checkSignalFiles,
         [sigPort](Project &p) {
             p.frequencies = {3.9};
             // Port 1 stores no name and gets the derived flt_in1, the very name that port 2
             // stores. The comparison therefore has to use the final names, not the stored ones.
             p.ports = {sigPort(1, "a", ""), sigPort(2, "b", "flt_in1")};
         },
         {QStringLiteral("ports 'a' and 'b' write the incident wave to the same file flt_in1.sig "
                         "- the second will overwrite the first. Give them different names")},
         {}},
        {"4.0 GHz is within 5 % of a signal centred at 3.9 GHz", tpl::checkSignalFiles,
         [](Project &p) {
             // Off by 0.1 / 3.9, about 2.6 %, and so inside the 5 % that are let through.
             p.frequencies = {4.0};
             p.ports = {filePort(1)};
         },
         {},
         {}},
        {"no port with a .sig file: nothing at all", tpl::checkSignalFiles,
         [](Project &p) {
             tpl::Shape s = rect(1, 10, 10, 20, 20);
             s.nOn = true;
             p.shapes = {s};
             // Both lie far from 3.9 GHz and would not match a file signal. The port here writes
             // no .sig file, so there is nothing to compare them with.
             p.frequencies = {1, 2};
             p.ports = {port(1)};
         },
         {},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

TEST(PlanGroups, VariantsExcitationAndRotation)
{
    // Keeps its %1 open, since each row fills in the name of the variant.
    const QString v1 = QStringLiteral("variant '%1' has no file name suffix - otherwise the "
                                      "results of the variants will be mixed in the same files");
    const QString v6 = QStringLiteral("variants 'A' and 'B' consist of the same shapes - the "
                                      "computation will be doubled for nothing");
    const Case cases[] = {
        {"two empty suffixes are missing, not repeated", tpl::checkVariants,
         [](Project &p) {
             p.shapes = {rect(1, 10, 10, 20, 20)};
             // The fields are the name, the suffix and the numbers of the disabled shapes. B
             // disables shape 1, the only one there is, which brings the warning. Two empty
             // suffixes are equal, but each is reported as missing and not as a repeat.
             p.variants = {tpl::Variant{QStringLiteral("A"), {}, {}},
                           tpl::Variant{QStringLiteral("B"), {}, {1}}};
         },
         {v1.arg(QLatin1String("A")), v1.arg(QLatin1String("B"))},
         {QStringLiteral("variant 'B' has no shapes left - an empty box will be computed")}},
        {"ids of no shape are reported and play no part in the pair", tpl::checkVariants,
         [](Project &p) {
             p.shapes = {rect(1, 10, 10, 20, 20)};
             // Neither 8 nor 9 exists, so once they are reported they drop out and both variants
             // still hold shape 1. That makes them equal and brings v6, although their lists of
             // disabled numbers differ.
             p.variants = {tpl::Variant{QStringLiteral("A"), QStringLiteral("a"), {8}},
                           tpl::Variant{QStringLiteral("B"), QStringLiteral("b"), {9}}};
         },
         {QStringLiteral("variant 'A' disables non-existent shape 8"),
          QStringLiteral("variant 'B' disables non-existent shape 9")},
         {v6}},
        {"a repeated entry is named by its position; the others are missing from the matrix",
         [](const Project &p, tpl::Issues &i) {
             // Two groups write into one Issues, so a single row covers the list of excited ports
             // and the summary drawn from it.
             tpl::checkExcitationList(p, i);
             tpl::checkExcitationSummary(p, i);
         },
         [](Project &p) {
             p.ports = {port(1), port(2), port(3)};
             // The repeat adds no second excited port: of the three ports 1 and 3 are still
             // without excitation, and the summary names both.
             p.excitedPorts = {2, 2};
         },
         {QStringLiteral("port 2 is listed twice in the excitation list")},
         {QStringLiteral("the matrix will be incomplete: ports 1, 3 are not excited - their S "
                         "columns will stay empty")}},
        {"only the first repeated angle tag is reported; 0 and 360 are one scene",
         tpl::checkRotation,
         [](Project &p) {
             // A square of 20 mm around (110, 40). Its half diagonal is 14.1 mm, so at any angle
             // it stays between y = 25.9 and 54.1, and no warning on a cut part can mix in.
             p.shapes = {rect(1, 100, 30, 120, 50)};
             p.rotationOn = true;
             p.rotatedShapes = {1};
             // 30 and 30.0000001 get the same tag in the file names, so their steps overwrite each
             // other: an error. 0 and 360 name different files but give the same scene, which
             // costs time and no results: a warning.
             p.angles = {0, 30, 30.0000001, 360};
         },
         {QStringLiteral("rotation angle 30.0000001 deg. is set twice - both steps write to the "
                         "same files")},
         {QStringLiteral("rotation angles coincide modulo 360 (360 deg.) - the same scene will "
                         "be computed twice")}},
        {"a whole ring keeps its angles whatever the rotation", tpl::checkRotation,
         [](Project &p) {
             p.shapes = {circle(1, 2, 5, 0, 6.283185307179586)};
             p.rotationOn = true;
             p.rotatedShapes = {1};
             // Turning 0...2π by -90 degrees would give a start of -π/2, which is refused for a
             // sector. A full ring looks the same at any angle, so its angles are not shifted.
             p.angles = {-90, 45};
         },
         {},
         {}},
        {"a turn past the domain but within half a step past the kernel's grid is not cut",
         tpl::checkRotation,
         [](Project &p) {
             // Turned by 90 degrees about its centre the strip reaches from
             // y = 18.6 to 81.4; the grid ends at 81.
             p.shapes = {rect(1, 100, 45, 162.8, 55)};
             p.rotationOn = true;
             p.rotatedShapes = {1};
             p.angles = {90};
         },
         {},
         {}},
        {"a turn past half a step beyond the kernel's grid is cut", tpl::checkRotation,
         [](Project &p) {
             // The strip is 63.2 mm long with its centre at y = 50, so after the turn it reaches
             // from 18.4 to 81.6. The grid ends at 81 and half a step is allowed, which puts the
             // limit at 81.5: 81.6 is cut, the 81.4 of the row above is not.
             p.shapes = {rect(1, 100, 45, 163.2, 55)};
             p.rotationOn = true;
             p.rotatedShapes = {1};
             p.angles = {90};
         },
         {},
         {QStringLiteral("'lens' at a rotation by 90 deg. goes beyond the computational domain - the kernel "
                         "will cut off the protruding part")}},
        {"rotation off: nothing is looked at", tpl::checkRotation,
         [](Project &p) {
             p.frequencies = {1, 2};
             // No shape has the number 9, and there are two frequencies. Both are ignored because
             // this row leaves rotationOn unset.
             p.rotatedShapes = {9};
         },
         {},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

TEST(FrequencyTags, OnlyWhereTheyNameFiles)
{
    // The tag keeps six significant digits, so frequencies that differ only beyond the sixth count
    // as the same one.
    const QString same = QStringLiteral(
        "frequencies 2 and 2 GHz get the same file name tag f2 - their steps write to the same "
        "files, and the second overwrites the first. Remove the repeat or make the frequencies "
        "differ within six significant digits");
    const Case cases[] = {
        {"one repeated frequency", tpl::checkFrequencyTags,
         [](Project &p) { p.frequencies = {1, 2, 3, 2}; },
         {same},
         {}},
        {"repeats in different pipeline parts go to different files", tpl::checkFrequencyTags,
         [](Project &p) {
             // Two frequencies per part give the parts {1, 2} and {2, 3}. The two equal values are
             // neighbours in the list but land in different parts, whose files have different
             // names.
             p.frequencies = {1, 2, 2, 3};
             p.splitTasks = true;
             p.freqsPerTask = 2;
         },
         {},
         {}},
        {"a repeat inside one pipeline part", tpl::checkFrequencyTags,
         [](Project &p) {
             // Cut as above this gives {1, 3} and {2, 2}, so both equal values fall into the
             // second part and collide there.
             p.frequencies = {1, 3, 2, 2};
             p.splitTasks = true;
             p.freqsPerTask = 2;
         },
         {same},
         {}},
        {"a rotation sweep names its files by angle", tpl::checkFrequencyTags,
         [](Project &p) {
             p.frequencies = {2, 2};
             // With the sweep on, the file names carry the angle and not the frequency, so the
             // repeated 2 GHz makes no clash of frequency tags.
             p.rotationOn = true;
             p.rotatedShapes = {1};
             p.angles = {30};
         },
         {},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

// The Cyrillic name is harmless as long as it names only the task file, and refused once it
// becomes part of a .sig name or of the run scripts. A blank is stricter: 'my filter' is refused
// even in a task of one step.
TEST(TaskName, RefusedWhereItLandsInsideFiles)
{
    // Quotes only the first character that is refused, 'ф', although every letter of the name is
    // Cyrillic.
    const QString cyrillic = QStringLiteral(
        "the name 'фильтр' (task name) contains the character 'ф', which the kernel or the run "
        "scripts cannot carry: a file name may hold only Latin letters, digits and the signs _ - +");
    const Case cases[] = {
        {"a Cyrillic name of a one-step task names only the task file", tpl::checkTaskName,
         [](Project &p) {
             p.name = QStringLiteral("фильтр");
             p.ports = {port(1)};
         },
         {},
         {}},
        {"it also names a derived .sig file", tpl::checkTaskName,
         [](Project &p) {
             p.name = QStringLiteral("фильтр");
             // This port stores no file name of its own, so its .sig name is derived from the task
             // name and takes the Cyrillic letters with it.
             p.ports = {filePort(1)};
         },
         {cyrillic},
         {}},
        {"it also names the pipeline parts in the run scripts", tpl::checkTaskName,
         [](Project &p) {
             p.name = QStringLiteral("фильтр");
             p.frequencies = {1, 2, 3};
             p.splitTasks = true;
             // One frequency per part turns the three into three parts, each named after the task,
             // which is how the name gets into the scripts.
             p.freqsPerTask = 1;
         },
         {cyrillic},
         {}},
        {"a name of letters, digits and _ suits every use", tpl::checkTaskName,
         [](Project &p) {
             // Given several frequencies and a port with a .sig file at once, so the name passes
             // in the uses that refuse the Cyrillic one.
             p.name = QStringLiteral("Flt_2");
             p.frequencies = {1, 2, 3};
             p.ports = {filePort(1)};
         },
         {},
         {}},
        {"a blank is refused even in a one-step task", tpl::checkTaskName,
         [](Project &p) { p.name = QStringLiteral("my filter"); },
         {QStringLiteral("the name 'my filter' (task name) contains the character ' ', which the "
                         "kernel or the run scripts cannot carry: a file name may hold only Latin "
                         "letters, digits and the signs _ - +")},
         {}},
    };
    for (const Case &c : cases)
        expectLists(c);
}

// Names that reach the kernel through the task text: a letter outside ASCII
// would name a file the kernel never finds (Cyrillic as CP1251 bytes, an
// emoji as '?'), so it is refused as the message says.
TEST(OutputFileNames, LettersOutsideAsciiAreRefusedWhereverTheNameGoesToTheKernel)
{
    // One place in the project that holds a file name. The test tries each of these places with
    // each entry of names below.
    struct NameCase
    {
        const char *what;
        std::function<void(Project &, const QString &)> set;
        const char *shown;   // whose name the message says it is
    };
    const NameCase cases[] = {
        {"signals", [](Project &p, const QString &n) { p.signalFile = n; }, "signals"},
        {"S-matrix",
         [](Project &p, const QString &n) {
             // The switch has to be on, since the row is about a name that is really handed to the
             // kernel. The pattern row does the same.
             p.sMatrixOn = true;
             p.sMatrixFile = n;
         },
         "S-matrix"},
        {"pattern",
         [](Project &p, const QString &n) {
             p.patternOn = true;
             p.patternFile = n;
         },
         "radiation pattern"},
        {"signal file of a port",
         [](Project &p, const QString &n) {
             tpl::Port q = filePort(1);
             q.sigName = n;
             p.ports = {q};
         },
         "signal file of port 'in'"},
        {"variant suffix",
         [](Project &p, const QString &n) { p.variants = {{QStringLiteral("v"), n, {}}}; },
         "suffix of variant 'v'"},
    };
    const struct
    {
        QString name;
        // The character that the message must quote; empty means the name has to pass. An emoji
        // takes two UTF-16 units in a QString, and the message carries the first unit alone, hence
        // the left(1).
        QString refused;
    } names[] = {
        {QStringLiteral("res_\u0444"), QStringLiteral("\u0444")},
        {QString::fromUtf8("r\xF0\x9F\x98\x80s"), QString::fromUtf8("\xF0\x9F\x98\x80").left(1)},
        {QStringLiteral("caf\u00E9"), QStringLiteral("\u00E9")},
        {QStringLiteral("Res_2-a+b"), QString()},
    };
    Language english(true);
    for (const NameCase &c : cases) {
        for (const auto &n : names) {
            // The nested loops share the checks below, so this adds the place and the name to the
            // output of a failure.
            SCOPED_TRACE(std::string(c.what) + ": " + n.name.toStdString());
            Project p = project();
            c.set(p, n.name);
            // The three values go in with one call, so a marker in the name would not be filled
            // again. The text is built for the good name as well, where it is not used.
            const QString message = QStringLiteral(
                "the name '%1' (%2) contains the character '%3', which the kernel or the run "
                "scripts cannot carry: a file name may hold only Latin letters, digits and the "
                "signs _ - +").arg(n.name, QLatin1String(c.shown), n.refused);
            // Runs the whole check and not one group, so other errors may stand in the list. That
            // is why the test searches for one message and does not compare lists as expectLists
            // does.
            const QStringList errors = tpl::checkProject(p).errors;
            if (n.refused.isEmpty()) {
                // Looks for the common part of the text, so a refusal of any name in the project
                // fails here, not just one of the name that was set.
                for (const QString &e : errors)
                    EXPECT_FALSE(e.contains(QStringLiteral("cannot carry"))) << qPrintable(e);
            } else {
                EXPECT_TRUE(errors.contains(message)) << qPrintable(errors.join('\n'));
            }
        }
    }
}

} // namespace
