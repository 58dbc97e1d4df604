// The physics warnings: the queries they stand on with their worked numbers,
// every message word for word, and the conditions that must keep a message
// away.

#include "physicsqueries.h"
#include "physicswarnings.h"
#include "tplnumbers.h"
#include "validationfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace fixture;
using tpl::Issues;
using tpl::Project;
using tpl::Shape;

// Written out as a literal because M_PI is not part of standard C++. The sector tests divide it
// for half and quarter turns, and the ring of H2 uses it as a full circle.
constexpr double kTwoPi = 6.283185307179586;

// Takes the shape by value, so the caller's object stays as it was and calls can be nested around
// rect() or circle(). The name matters because the expected messages quote it.
Shape named(Shape s, const char *name)
{
    s.name = QString::fromUtf8(name);
    return s;
}

// Builds a rectangle named 'pl' with density n switched on. The default b = 0 leaves magnetization
// off, so one helper serves both plain and magnetised plasma. For a block of B without plasma,
// switch nOn off afterwards, as H7 does.
Shape plasma(int id, double x1, double y1, double x2, double y2, double n, double b = 0)
{
    Shape s = named(rect(id, x1, y1, x2, y2), "pl");
    s.eps = 1;
    s.nOn = true;
    s.nValue = n;
    // A zero field also means the field is switched off, so plain plasma cannot set off the
    // messages about B.
    s.bOn = b != 0;
    s.bValue = b;
    return s;
}

// The magnetised plasma of the worked example, well inside the domain.
Shape magnetised(bool exact)
{
    // The density 1e18 and the field 0.1 fix both resonance numbers quoted in H4 and H5. The
    // plasma frequency at half density is about 6.349 GHz and the cyclotron frequency at 0.1 T is
    // about 2.799 GHz. The root of the sum of squares gives 6.93868 GHz with full B, and 6.50141
    // GHz with B halved to 0.05 T. Changing either input means recomputing every message that
    // quotes these numbers.
    Shape s = plasma(1, 100, 30, 140, 50, 1e18, 0.1);
    // True lays the B block exactly over the plasma, so the edge nodes get half B. False widens
    // the block, so they keep full B.
    s.bExact = exact;
    return s;
}

// The box spans x 100...140 and y 20...60, so a plasma starting at x = 130 overlaps it by 10 mm.
// The overlap rows and cases below rely on this.
Shape dielectric(int id, double eps, const char *name = "sub")
{
    Shape s = named(rect(id, 100, 20, 140, 60), name);
    s.eps = eps;
    return s;
}

// Selects kernel X. The fixture project starts on the other kernel, where the plasma and
// eps-increment checks stay silent, so a row about these must call this first.
void xMode(Project &p)
{
    p.kernel = 1;
}

// Starts from an empty Issues and runs the physics check alone. Messages of the shape checks
// therefore never mix in, and the whole-list tests can compare for equality.
Issues physics(const Project &p)
{
    Issues issues;
    tpl::checkPhysics(p, issues);
    return issues;
}

// Used in failure output only. An empty list prints as a visible word instead of a blank, and the
// indent matches the two spaces that callers put before the first entry.
QString joined(const QStringList &list)
{
    return list.isEmpty() ? QStringLiteral("(empty)") : list.join(QLatin1String("\n  "));
}

// ---- queries -------------------------------------------------------------

TEST(PhysicsQueries, PatternWindowStretchedToWholePeriods)
{
    // The numbers are the same as in message H13, so a change in the query shows here first and
    // then in the text.
    Project p = project();
    p.frequencies = {0.08};
    p.runTime = 112;
    // 60 ns at 0.08 GHz is 4.8 periods: the kernel closes at 5, at 112.5 ns.
    EXPECT_FALSE(p.patternWindowFits(50, 110));
    // The longest period is 12.5 ns, and 112 - 12.5 = 99.5. The expected end is one hundredth
    // below that. From 50 ns to 99.49 ns there are 3.96 periods, which stretch to 4 and close at
    // 100 ns, well before the run ends.
    EXPECT_NEAR(p.fitPatternWindow(50, 110), 99.49, 1e-9);
    // Feeds the proposed end back into the check: advice that fails its own test would send the
    // user in circles.
    EXPECT_TRUE(p.patternWindowFits(50, 99.49));

    struct Case
    {
        const char *what;
        QList<double> frequencies;
        double from;
        double to;
    };
    // Inputs for which there is nothing to shorten. In the first, 40 ns is 3.2 periods, stretched
    // to 4, and the window closes at 100 ns, before the run ends at 112. The others have no usable
    // period or no window length at all.
    const Case unchanged[] = {
        {"a window that already closes", {0.08}, 50, 90},
        {"no frequency above zero", {0.0, -1.0}, 50, 110},
        {"no frequency at all", {}, 50, 110},
        {"an empty window", {0.08}, 110, 50},
    };
    for (const Case &c : unchanged) {
        SCOPED_TRACE(c.what);
        p.frequencies = c.frequencies;
        // Exact equality is intended: the end must come back untouched, not recomputed to a nearby
        // value.
        EXPECT_EQ(p.fitPatternWindow(c.from, c.to), c.to);
    }
}

TEST(PhysicsQueries, RunShorterThanAPeriodGivesAnEndBeforeTheStart)
{
    Project p = project();
    p.frequencies = {0.01}; // a period of 100 ns: no window from 50 ns closes by 115 ns
    // The fixture run lasts 115 ns, and 115 - 100 = 15, less one hundredth gives 14.99. The query
    // does not clamp to the start, so a result below the start of the window tells the caller that
    // no end will do.
    EXPECT_NEAR(p.fitPatternWindow(50, 110), 14.99, 1e-9);
}

// The step is changed from the fixture's 1 mm to 0.5 mm to show that the margin scales with the
// grid and is not a fixed 10 mm.
TEST(PhysicsQueries, PatternMarginIsTenGridSteps)
{
    Project p = project();
    p.delta = 0.5;
    EXPECT_EQ(p.patternMargin(), 5.0);
}

// Settling time is the start of the last qualifying excitation plus one crossing of the domain
// diagonal in the slowest dielectric that counts. Zero means that no excitation qualifies, which
// leaves the window warnings with nothing to compare against.
TEST(PhysicsQueries, SettleTimeFromTheLastExcitationAndTheDiagonal)
{
    struct Case
    {
        const char *what;
        std::function<void(Project &)> setUp;
        double settle;
    };
    // The domain is 240 by 80 mm, light covers 299.792458 mm per ns, and the factor 2 is the
    // square root of eps 4. The diagonal of about 252.98 mm thus takes 1.68772 ns.
    const double diagonal4 = std::hypot(240.0, 80.0) * 2 / 299.792458;
    const Case cases[] = {
        {"continuous port and eps 4", [](Project &) {}, diagonal4},
        {"no active port", [](Project &p) { p.ports[0].active = false; }, 0},
        {"a Gaussian pulse does not settle", [](Project &p) { p.ports[0].pulse = 1; }, 0},
        {"a file signal does not qualify", [](Project &p) { p.ports[0].signalSource = 1; }, 0},
        {"a rectangular pulse counts from its start",
         [](Project &p) {
             // Centre 20 and duration 10 make the pulse start at 20 - 5 = 15 ns, and the crossing
             // time is added to that start, not to the centre or the end.
             p.ports[0].pulse = 2;
             p.ports[0].pulseCentre = 20;
             p.ports[0].pulseDuration = 10;
         },
         15 + diagonal4},
        {"an excitation list makes a passive port qualify",
         [](Project &p) {
             // A list that is not empty decides in place of the active flag. Here port 1 is
             // inactive yet listed, so it counts; in the next case it is left out of the list, so
             // it does not.
             p.ports[0].active = false;
             p.excitedPorts = {1};
         },
         diagonal4},
        {"a port missing from the excitation list does not qualify",
         [](Project &p) { p.excitedPorts = {2}; }, 0},
        {"plasma, profiles and walls do not slow the wave",
         [](Project &p) {
             // Each of these has eps 9 but is disqualified in a different way: by its metal
             // material, by conductivity, or by a profile. If one were counted, the factor would
             // be 3 and the result about 2.53 ns instead of 1.69.
             Shape metal = rect(3, 10, 10, 20, 20, 0);
             metal.eps = 9;
             Shape lossy = dielectric(4, 9);
             lossy.sigmaOn = true;
             Shape profiled = dielectric(5, 9);
             profiled.epsProfile = true;
             profiled.epsFormula = QStringLiteral("9");
             p.shapes << metal << lossy << profiled;
         },
         diagonal4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh project for each case, with the port and the eps 4 block in place before setUp
        // runs, so that setUp can alter or extend them.
        Project p = project();
        p.ports = {port(1)};
        p.shapes = {dielectric(2, 4)};
        c.setUp(p);
        EXPECT_NEAR(p.settleTime(), c.settle, 1e-12);
    }
    Project p = project();
    p.ports = {port(1)};
    p.shapes = {dielectric(2, 4)};
    // Ties the number to its printed form: with six significant digits this is the very text found
    // in messages H12 and H14.
    EXPECT_EQ(tpl::cFormat(p.settleTime(), 'g', 6), QStringLiteral("1.68772"));
}

// The points are samples for overlap checks. Two properties matter: a huge shape must not produce
// an unbounded list, and a round shape must not return the corners of its bounding box.
TEST(PhysicsQueries, GridPointsStayInsideTheShapeAndBounded)
{
    const Shape big = rect(1, 0, 0, 1000, 1000);
    const QList<QPointF> all = tpl::shapeGridPoints(big, 1);
    // At a step of 1 the square would need 1001 points a side. The count is held to 61 per axis by
    // widening the spacing, and the checks on the first and last point show that both ends of the
    // shape are still sampled.
    EXPECT_EQ(all.size(), 61 * 61);
    EXPECT_EQ(all.first(), QPointF(0, 0));
    // The far corner lies outside the 240 by 80 mm domain, so the query samples the shape itself
    // and does not clip it to the domain.
    EXPECT_EQ(all.last(), QPointF(1000, 1000));

    // A half disc: the grid over its box keeps only the upper points.
    const Shape half = circle(1, 0, 10, 0, kTwoPi / 2);
    // The fixture circle is centred at (120, 40) and the angles run from 0 to half a turn, so
    // points below y = 40 belong to the missing half. The small tolerance lets points on the
    // diameter pass despite rounding.
    for (const QPointF &pt : tpl::shapeGridPoints(half, 1))
        EXPECT_GE(pt.y(), 40.0 - 1e-9) << pt.x() << ", " << pt.y();
    // The loop above would also pass on an empty list, so this makes sure that it had points to
    // test.
    EXPECT_FALSE(tpl::shapeGridPoints(half, 1).isEmpty());
}

// Sides of one wall may be absent or carry a material of their own, so the query has to pick
// segments by their effective material and not by that of the shape.
TEST(PhysicsQueries, WallPointsFollowTheSegmentsOfOneMaterial)
{
    // Sides are indexed so that 1 is the right one and 2 the top. After the changes below, the
    // bottom and left sides are still magnetic, the right one absorbs and the top is gone.
    Shape wall = rect(1, 0, 0, 10, 4, 1);
    wall.sides[2].present = false;         // no top
    wall.sides[1].ownMaterial = true;      // right side absorbs
    wall.sides[1].material = 2;
    const QList<QPointF> magnetic = tpl::wallPoints(wall, 1, 1);
    for (const QPointF &pt : magnetic) {
        // The corner (0, 4) is exempt because it is also the end of the left side, which is still
        // present. The next check exempts (10, 0) for the same reason: it ends the bottom side.
        EXPECT_FALSE(pt.y() == 4 && pt.x() > 0) << "top side was removed";
        EXPECT_FALSE(pt.x() == 10 && pt.y() > 0) << "right side is an absorber";
    }
    EXPECT_TRUE(magnetic.contains(QPointF(5, 0)));
    EXPECT_TRUE(magnetic.contains(QPointF(0, 2)));
    const QList<QPointF> absorber = tpl::wallPoints(wall, 2, 1);
    EXPECT_TRUE(absorber.contains(QPointF(10, 2)));
    EXPECT_FALSE(absorber.contains(QPointF(5, 0)));

    Shape filled = wall;
    // Changing the material of the whole shape to 3 makes it a filled body. Asking for that same
    // material must then give no points, although the rectangle still has sides.
    filled.material = 3;
    EXPECT_TRUE(tpl::wallPoints(filled, 3, 1).isEmpty()) << "a dielectric is no wall";

    // A sector wall adds its two radial edges.
    const Shape sector = circle(2, 5, 10, 0, kTwoPi / 4, 1);
    // A quarter ring about (120, 40) with radii 5 and 10. On the line y = 40 the two arcs start at
    // x = 125 and x = 130.
    const QList<QPointF> arc = tpl::wallPoints(sector, 1, 1);
    EXPECT_TRUE(arc.contains(QPointF(125, 40)));
    EXPECT_TRUE(arc.contains(QPointF(130, 40)));
    // The arcs touch y = 40 only at their ends, so a point strictly between x = 125.5 and 129.5 on
    // that line can come from a radial edge alone. The gap of half a step keeps the arc ends out.
    bool radialPoint = false;
    for (const QPointF &pt : arc)
        radialPoint = radialPoint || (std::fabs(pt.y() - 40) < 1e-12 && pt.x() > 125.5 && pt.x() < 129.5);
    EXPECT_TRUE(radialPoint);
}

// ---- every message --------------------------------------------------------

enum class List { Errors, Warnings };

// One message with the smallest project that brings it out. The text has to match to the letter,
// numbers included, but other messages may appear beside it; whole lists are the business of Case
// further down.
struct Row
{
    // Shown in failures and turned into the test name by rowName, so it must stay unique even
    // after punctuation and spaces become underscores.
    const char *id;
    std::function<void(Project &)> setUp;
    // The list the text must be in. A message that moves from warnings to errors, or back, fails
    // even if its wording is unchanged.
    List list;
    const char *english;
    const char *russian; // null when only English is checked
};

// The numbers rest on the fixture project: a 240 by 80 mm domain, a 1 mm step, an S-matrix window
// of 100...110 ns and a run of 115 ns. In H1 the left edge at -0.6 is just past the half step of
// 0.5. In H2 an outer radius of 1 gives a diameter of 2 mm, which equals 2*DELTA and does not
// exceed it.
const Row kRows[] = {
    {"H1", [](Project &p) { p.shapes = {named(rect(1, -0.6, 10, 20, 20), "lens")}; },
     List::Warnings,
     "part of 'lens' lies outside the computational domain - the kernel will discard it: points "
     "more than half a step beyond the boundary do not enter the computation",
     "часть «lens» выходит за счётную область — ядро отбросит её: точки дальше полушага за "
     "границей в расчёт не попадают"},
    {"H2", [](Project &p) { p.shapes = {named(circle(1, 0, 1, 0, kTwoPi, 2), "ring")}; },
     List::Warnings,
     "'ring' is smaller than a grid cell: a magnetic wall or absorber must be larger than 2*DELTA "
     "(2 mm), otherwise the kernel cannot assemble a continuous wall from the nodes",
     nullptr},
    {"H3",
     [](Project &p) {
         // The frequencies stay at the fixture's values, so neither edge resonance gives a reason
         // to keep B exactly over the plasma, and the plain advice to widen it is given.
         xMode(p);
         p.shapes = {magnetised(true)};
     },
     List::Warnings,
     "the boundary of the magnetization B of 'pl' coincides with the boundary of plasma 'pl' or "
     "runs along it. At a block boundary the kernel halves B, and a false resonant layer appears "
     "at the plasma edge. Make B wider than the plasma - outside the plasma it has no effect",
     nullptr},
    {"H4",
     [](Project &p) {
         xMode(p);
         // The band holds 6.93868 but not 6.50141. Widening B would therefore bring the resonance
         // into the band, so the advice of H3 would do harm and this text takes its place.
         p.frequencies = {6.8, 7.2};
         p.shapes = {magnetised(true)};
     },
     List::Warnings,
     "the B block of 'pl' is set exactly over the plasma: at its edge the kernel halves both N and "
     "B. Here this is justified - with B wider than the plasma the edge layer would resonate at "
     "6.93868 GHz, inside the computation band, whereas now it is at 6.50141 GHz, outside it",
     nullptr},
    {"H5 widened, other resonance out of band",
     [](Project &p) {
         xMode(p);
         p.frequencies = {6.8, 7.2};
         // The same band as in H4 with the other B setting: now the edge layer does resonate
         // inside it, and the cure is the setting that H4 justifies.
         p.shapes = {magnetised(false)};
     },
     List::Warnings,
     "the edge plasma nodes of 'pl' (at a block boundary the kernel halves N) resonate with full B "
     "at 6.93868 GHz - this is inside the computation band 6.8...7.2 GHz. At frequencies near the "
     "resonance the computation may give |S| > 1. What helps: check \"B exactly over the "
     "plasma\" - the edge layer will move to 6.50141 GHz, outside the band",
     "у «pl» краевые узлы плазмы (на границе блока ядро ополовинивает N) с полным B резонируют "
     "на 6.93868 ГГц — это внутри полосы расчёта 6.8...7.2 ГГц. На частотах около резонанса счёт "
     "может дать |S| > 1. Что поможет: отметьте «B ровно по плазме» — краевой слой уйдёт на "
     "6.50141 ГГц, вне полосы"},
    {"H5 exact, other resonance out of band",
     [](Project &p) {
         xMode(p);
         // The mirror image: this band holds 6.50141 but not 6.93868, so the advice turns round
         // and asks for the box to be unchecked.
         p.frequencies = {6.4, 6.6};
         p.shapes = {magnetised(true)};
     },
     List::Warnings,
     "the edge plasma nodes of 'pl' (at a block boundary the kernel halves N) resonate with half B "
     "at 6.50141 GHz - this is inside the computation band 6.4...6.6 GHz. At frequencies near the "
     "resonance the computation may give |S| > 1. What helps: uncheck \"B exactly over the "
     "plasma\" - the edge layer will move to 6.93868 GHz, outside the band",
     "у «pl» краевые узлы плазмы (на границе блока ядро ополовинивает N) с половинным B "
     "резонируют на 6.50141 ГГц — это внутри полосы расчёта 6.4...6.6 ГГц. На частотах около "
     "резонанса счёт может дать |S| > 1. Что поможет: снимите «B ровно по плазме» — краевой слой "
     "уйдёт на 6.93868 ГГц, вне полосы"},
    {"H5 both resonances in band",
     [](Project &p) {
         xMode(p);
         // Both 6.50141 and 6.93868 lie between 6.4 and 7, so switching the B setting would only
         // swap one resonance for the other. The advice must then offer a shifted band or a
         // smoother edge.
         p.frequencies = {6.4, 7.0};
         p.shapes = {magnetised(false)};
     },
     List::Warnings,
     "the edge plasma nodes of 'pl' (at a block boundary the kernel halves N) resonate with full B "
     "at 6.93868 GHz - this is inside the computation band 6.4...7 GHz. At frequencies near the "
     "resonance the computation may give |S| > 1. What helps: shift the band or smooth the plasma "
     "edge with an N profile",
     nullptr},
    {"H6",
     [](Project &p) {
         xMode(p);
         // The bodies share x 130...140 and y 30...50. Merely having both in the project is not
         // enough for the message.
         p.shapes = {dielectric(1, 2.5), plasma(2, 130, 30, 150, 50, 1e18)};
     },
     List::Warnings,
     "plasma 'pl' and dielectric 'sub' (eps = 2.5) overlap. In one node kernel X holds either a "
     "positive eps or plasma: the eps increment there is correct only at frequency FREQ, and if "
     "it exceeds the plasma part, the computation of these nodes diverges. Separate them into "
     "different regions",
     nullptr},
    {"H7",
     [](Project &p) {
         xMode(p);
         Shape b = plasma(2, 130, 30, 150, 50, 0, 0.1);
         // Switching density off leaves a block that carries B alone, which separates this message
         // from H6, where the dielectric meets plasma.
         b.nOn = false;
         p.shapes = {dielectric(1, 2.5), b};
     },
     List::Warnings,
     "magnetization 'pl' extends into dielectric 'sub' without plasma - in nodes with positive "
     "eps the kernel does not use the B field",
     nullptr},
    {"H8",
     [](Project &p) {
         xMode(p);
         // The wall begins at x = 140, exactly where the plasma ends, so a shared edge with no
         // common area already counts as touching.
         p.shapes = {magnetised(true), named(rect(2, 140, 30, 150, 50, 1), "wall")};
     },
     List::Warnings,
     "magnetized plasma 'pl' touches magnetic wall 'wall'. In the X kernel MAGNETIC is metal for "
     "E waves; plasma in a B field needs a special boundary condition there (3.33 of the "
     "dissertation) that the kernel lacks: a plane wave along the wall is computed correctly, a "
     "field varying across the wall is not. Unless it is a plane wave, move the plasma at least "
     "one grid step away",
     nullptr},
    {"H9",
     [](Project &p) {
         xMode(p);
         // The eps in the text is taken at 3 GHz, the lower of the two. The squared plasma
         // frequency at 1e18 is about 80.62, divided by 9 gives 8.95765, and 1 less that is
         // -7.95765. The lowest frequency is the worst case, since eps rises towards 1 as
         // frequency grows.
         p.frequencies = {3, 4};
         p.shapes = {plasma(1, 10, 10, 60, 60, 1e18), named(rect(2, 20, 20, 30, 30, 2), "abs")};
     },
     List::Warnings,
     "absorber 'abs' lies in the dense plasma 'pl' (eps = -7.95765 at 3 GHz): no wave propagates "
     "there, so the absorber cannot be matched - the kernel keeps the vacuum load in these nodes "
     "and they do not absorb. Move the absorber out of the dense plasma",
     "поглотитель «abs» стоит в плотной плазме «pl» (eps = -7.95765 на 3 ГГц): волна в ней не "
     "распространяется, и согласовать поглотитель нечем — ядро оставит в этих узлах нагрузку "
     "вакуума, и там он не поглощает. Вынесите поглотитель из плотной плазмы"},
    {"H10 above",
     [](Project &p) {
         xMode(p);
         // The increment is 5.002 - 1 = 4.002, just above 4, so it is moved up to 4.004. The next
         // row has 3.998 and moves down to 3.996: the shift goes away from 4 on the side where the
         // value already lies.
         p.shapes = {dielectric(1, 5.002)};
     },
     List::Warnings,
     "'sub': kernel X will shift the eps-1 increment = 4.002 to 4.004 - near 4 the algorithm "
     "otherwise diverges",
     nullptr},
    {"H10 below",
     [](Project &p) {
         xMode(p);
         p.shapes = {dielectric(1, 4.998)};
     },
     List::Warnings,
     "'sub': kernel X will shift the eps-1 increment = 3.998 to 3.996 - near 4 the algorithm "
     "otherwise diverges",
     "«sub»: добавку eps-1 = 3.998 ядро X сдвинет до 3.996 — около 4 алгоритм иначе расходится"},
    {"H11",
     [](Project &p) {
         xMode(p);
         // With the increment exactly 4 there is no nearer side, so the message names both
         // possible values instead of one.
         p.shapes = {dielectric(1, 5)};
     },
     List::Warnings,
     "'sub': kernel X treats eps = 5 (increment 4) as increment 3.996 or 4.004 - the algorithm "
     "cannot handle exactly 4",
     nullptr},
    {"H12",
     [](Project &p) {
         p.ports = {port(1)};
         p.shapes = {dielectric(2, 4)};
         // The window opens at 1 ns, before the 1.68772 ns worked out in the settle-time test with
         // the same port and dielectric.
         p.sMatrixFrom = 1;
     },
     List::Warnings,
     "the S-matrix window starts at 1 ns, but the field in the domain settles no earlier than "
     "1.68772 ns (the wave crosses the domain along the diagonal): the transient will fall into "
     "the window. Start the window later",
     nullptr},
    {"S-matrix window after a Gaussian",
     [](Project &p) {
         p.ports = {port(1)};
         p.ports[0].pulse = 1;
         // The centre is 80 ns before the window opens, which is 16 widths of the pulse, so
         // practically nothing is left of it by then.
         p.ports[0].pulseCentre = 20;
         p.ports[0].pulseDuration = 5;
     },
     List::Warnings,
     "the signal of port 'in' (Gaussian, centre 20 ns, width 5 ns) does not reach the S-matrix "
     "window 100...110 ns: the kernel finds no incident wave of the excited port in the window, "
     "and the S-matrix of the step stays zero. Move the window onto the pulse, or the pulse into "
     "the window",
     "сигнал порта «in» (гауссов, центр 20 нс, ширина 5 нс) не доходит до окна S-матрицы "
     "100...110 нс: ядро не найдёт в окне падающей волны возбуждённого входа, и S-матрица шага "
     "останется нулевой. Сдвиньте окно на импульс или импульс в окно"},
    {"S-matrix window before a rectangular pulse",
     [](Project &p) {
         p.ports = {port(1)};
         p.ports[0].pulse = 2;
         // Centre 200 and duration 20 give 190...210 ns. The message prints these edges for a
         // rectangular pulse, whereas a Gaussian is described by centre and width.
         p.ports[0].pulseCentre = 200;
         p.ports[0].pulseDuration = 20;
     },
     List::Warnings,
     "the signal of port 'in' (rectangular, 190...210 ns) does not reach the S-matrix window "
     "100...110 ns: the kernel finds no incident wave of the excited port in the window, and the "
     "S-matrix of the step stays zero. Move the window onto the pulse, or the pulse into the "
     "window",
     "сигнал порта «in» (прямоугольный, 190...210 нс) не доходит до окна S-матрицы 100...110 нс: "
     "ядро не найдёт в окне падающей волны возбуждённого входа, и S-матрица шага останется "
     "нулевой. Сдвиньте окно на импульс или импульс в окно"},
    // The kernel's time steps next to the window's start take the pulse's
    // last instant for one before the window.
    {"S-matrix window just after a rectangular pulse",
     [](Project &p) {
         p.ports = {port(1)};
         p.ports[0].pulse = 2;
         // Centre 99 and duration 2 end the pulse at 100 ns, exactly where the window starts. A
         // plain comparison of closed intervals would call this a touch and miss the message.
         p.ports[0].pulseCentre = 99;
         p.ports[0].pulseDuration = 2;
     },
     List::Warnings,
     "the signal of port 'in' (rectangular, 98...100 ns) does not reach the S-matrix window 100...110 ns: the "
     "kernel finds no incident wave of the excited port in the window, and the S-matrix of the step stays zero. "
     "Move the window onto the pulse, or the pulse into the window",
     nullptr},
    // Its tail in the window is above the kernel's zero, but its mean phasor
    // there is not.
    {"S-matrix window on a Gaussian's tail",
     [](Project &p) {
         p.ports = {port(1)};
         p.ports[0].pulse = 1;
         p.ports[0].pulseCentre = 80;
         // The window opens 20 ns after the centre, about 5.1 widths away. The width is picked to
         // sit near the limit, so a small change to it may silence the message.
         p.ports[0].pulseDuration = 3.9;
     },
     List::Warnings,
     "the signal of port 'in' (Gaussian, centre 80 ns, width 3.9 ns) does not reach the S-matrix window "
     "100...110 ns: the kernel finds no incident wave of the excited port in the window, and the S-matrix of the "
     "step stays zero. Move the window onto the pulse, or the pulse into the window",
     nullptr},
    {"H13",
     [](Project &p) {
         p.patternOn = true;
         // At 5 GHz the 60 ns are exactly 300 periods and the window closes at 110 ns. Only 0.08
         // GHz overshoots, so the message has to search past the first entry to name it.
         p.frequencies = {5, 0.08};
         p.runTime = 112;
         p.patternFrom = 50;
         p.patternTo = 110;
     },
     List::Errors,
     "the kernel extends the radiation pattern window 50...110 ns to a whole number of periods of "
     "frequency 0.08 GHz - up to 112.5 ns, but the run ends at 112 ns. Such a window will not "
     "close, and there will be no radiation pattern files. End the window at 99.49 ns or earlier, "
     "or increase the run time",
     "окно диаграммы направленности 50...110 нс ядро дотягивает до целого числа периодов частоты "
     "0.08 ГГц — до 112.5 нс, а счёт кончается на 112 нс. Такое окно не закроется, и файлов ДН не "
     "будет. Кончите окно на 99.49 нс или раньше, либо увеличьте время счёта"},
    {"H14",
     [](Project &p) {
         p.patternOn = true;
         p.ports = {port(1)};
         p.shapes = {dielectric(2, 4)};
         // Between the window's start at 1.5 ns and the settling at 1.68772 ns there is a small
         // gap, enough for the warning. The pattern has its own message, apart from that of the
         // S-matrix window in H12.
         p.patternFrom = 1.5;
     },
     List::Warnings,
     "the radiation pattern window starts at 1.5 ns, but the field settles no earlier than "
     "1.68772 ns: the transient will enter the accumulation. The radiation pattern is taken in "
     "the steady state - start the window later",
     nullptr},
    {"H15",
     [](Project &p) {
         p.patternOn = true;
         // The contour runs 10 mm inside the domain edge, and this absorber spans x 5...15, so it
         // lies on both sides of it.
         p.shapes = {named(rect(1, 5, 20, 15, 60, 2), "abs")};
     },
     List::Warnings,
     "absorber 'abs' crosses the radiation pattern contour (10 mm = 10 grid steps from the domain "
     "edge). Outside the contour there must be free space: make the absorber thinner than the "
     "margin",
     nullptr},
    {"H16",
     [](Project &p) {
         p.patternOn = true;
         // The plasma starts at x = 5, inside the 10 mm margin. Unlike an absorber, which may sit
         // wholly in the margin, plasma is reported for being closer than the margin at all.
         p.shapes = {plasma(1, 5, 20, 30, 60, 1e18)};
     },
     List::Warnings,
     "plasma 'pl' is closer than 10 mm (10 grid steps) to the domain edge - it extends beyond the "
     "radiation pattern contour, and the pattern will be computed incorrectly. Move the plasma "
     "away from the edge or enlarge the domain",
     nullptr},
    {"H17",
     [](Project &p) {
         p.patternOn = true;
         tpl::Port q = port(1);
         q.ownPlanePos = true;
         // The port plane is 0.3 mm from the contour at x = 10, less than half a grid step, and
         // this already counts as crossing. An exact comparison with 10 would miss it.
         q.planePos = 10.3;
         p.ports = {q};
     },
     List::Warnings,
     "port 'in' crosses the radiation pattern contour (10 mm from the domain edge): the port "
     "field will enter the pattern as radiation. Place the port entirely inside the contour or "
     "entirely outside",
     "вход «in» пересекает контур диаграммы направленности (10 мм от края области): поле входа "
     "попадёт в ДН как излучение. Поставьте вход целиком внутри контура или целиком снаружи"},
    {"H18",
     [](Project &p) {
         tpl::Port q = port(1);
         q.waveType = 1;
         q.apertureFrom = 0;
         q.apertureTo = 20;
         p.ports = {q};
         // The wall covers y 9...11, well inside the aperture 0...20, so it blocks part of the
         // port instead of bordering it.
         p.shapes = {named(rect(2, 0, 9, 5, 11, 1), "wall")};
     },
     List::Warnings,
     "magnetic wall 'wall' extends onto the aperture of plane-wave port 'in' (0...20 mm) and "
     "covers part of the port. Channel walls go at the aperture edges without entering it (sample "
     "TEST025: upper from a/2 to a/2+DELTA, lower from -a/2-2*DELTA to -a/2-DELTA) - then the "
     "port is matched",
     nullptr},
    {"H19",
     [](Project &p) {
         tpl::Port a = filePort(1, QStringLiteral("a"));
         a.apertureFrom = 20;
         a.apertureTo = 43;
         tpl::Port b = filePort(2, QStringLiteral("b"));
         b.apertureFrom = 20;
         // Apertures of 23 and 24 mm differ by a whole grid step. The later case with 23 and 23.4
         // mm shows that a difference below half a step is taken as equal.
         b.apertureTo = 44;
         p.ports = {a, b};
     },
     List::Warnings,
     "wideband computation: ports 'a' (23 mm) and 'b' (24 mm) differ. The port correction in "
     "this mode holds for identical ports and a symmetric device - here the answer is "
     "approximate; for an exact one use a frequency sweep",
     "многочастотный расчёт: входы «a» (23 мм) и «b» (24 мм) разные. Поправка порта в этом "
     "режиме верна для одинаковых входов и симметричного устройства — здесь ответ приближённый; "
     "для точного считайте свипом по частотам"},
};

// GoogleTest finds this overload through the namespace of Row. Without it a failing parameter
// would be printed as raw bytes, since Row has no stream operator.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.id;
}

class PhysicsMessages : public ::testing::TestWithParam<Row>
{
};

// Looks for the expected text among all messages of the chosen list, so extra messages do not fail
// a row. The Russian text is compared where a row has one.
TEST_P(PhysicsMessages, TextIsExactInItsList)
{
    const Row &row = GetParam();
    Project p = project();
    row.setUp(p);
    for (const bool english : {true, false}) {
        const char *expected = english ? row.english : row.russian;
        if (!expected)
            continue;
        // Must be set before physics() runs: Issues holds finished strings, so the language counts
        // at the moment a message is built. This is also why the check is run anew for each
        // language.
        Language language(english);
        const Issues issues = physics(p);
        const QStringList &list = row.list == List::Errors ? issues.errors : issues.warnings;
        EXPECT_TRUE(list.contains(QString::fromUtf8(expected)))
            << row.id << " expected:\n  " << expected << "\ngot:\n  " << qPrintable(joined(list));
    }
}

// GoogleTest accepts letters, digits and underscores in parameter names, so each other character
// becomes an underscore: "H10 above" turns into H10_above.
std::string rowName(const ::testing::TestParamInfo<Row> &info)
{
    std::string name;
    // The cast is needed because std::isalnum has undefined behaviour for negative values, which a
    // plain char can hold for bytes outside ASCII.
    for (const char *c = info.param.id; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Each row becomes a test of its own, such as Physics/PhysicsMessages.TextIsExactInItsList/H1, so
// one message can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsMessages, ::testing::ValuesIn(kRows), rowName);

// ---- whole lists: where a message must not come, and the order -----------

struct Case
{
    const char *what;
    std::function<void(Project &)> setUp;
    QStringList errors;
    QStringList warnings;
};

// Compares both lists whole, in English. An unexpected message, a missing one, a repeated one or a
// change of order fails here, which the row tests above would let through.
void expectLists(const Case &c)
{
    Language english(true);
    Project p = project();
    c.setUp(p);
    const Issues issues = physics(p);
    EXPECT_EQ(issues.errors, c.errors) << c.what << "\nerrors:\n  " << qPrintable(joined(issues.errors));
    EXPECT_EQ(issues.warnings, c.warnings)
        << c.what << "\nwarnings:\n  " << qPrintable(joined(issues.warnings));
}

// Only the shape name varies in this text, so it is the one thing passed in.
QString h1(const char *name)
{
    return QStringLiteral("part of '%1' lies outside the computational domain - the kernel will "
                          "discard it: points more than half a step beyond the boundary do not "
                          "enter the computation")
        .arg(QString::fromUtf8(name));
}

// The same wording as row H4. It is kept whole here because the case needs it as a complete list
// entry; a change to the message has to be made in both places.
const QString kH4 = QStringLiteral(
    "the B block of 'pl' is set exactly over the plasma: at its edge the kernel halves both N and "
    "B. Here this is justified - with B wider than the plasma the edge layer would resonate at "
    "6.93868 GHz, inside the computation band, whereas now it is at 6.50141 GHz, outside it");
// The variant for full B. The band 6.8...7.2 is part of the text, so it fits only projects with
// those two frequencies.
const QString kH5Full = QStringLiteral(
    "the edge plasma nodes of 'pl' (at a block boundary the kernel halves N) resonate with full B "
    "at 6.93868 GHz - this is inside the computation band 6.8...7.2 GHz. At frequencies near the "
    "resonance the computation may give |S| > 1. What helps: check \"B exactly over the "
    "plasma\" - the edge layer will move to 6.50141 GHz, outside the band");

// Most cases sit just on the quiet side of a limit whose loud side is a row above. The first has
// an edge at -0.4, where H1 has -0.6. At the far side the grid ends at 241 mm, one step past 240,
// so 241.5 still enters and 241.6 is cut.
TEST(PhysicsChecks, MessagesOnlyWhereTheKernelGoesWrong)
{
    const Case cases[] = {
        {"half a step beyond the edge still enters the grid",
         [](Project &p) { p.shapes = {named(rect(1, -0.4, 10, 20, 20), "lens")}; }, {}, {}},
        {"the kernel's grid ends one step beyond X_MAX; half a step past it still enters",
         [](Project &p) { p.shapes = {named(rect(1, 200, 10, 241.5, 20), "lens")}; }, {}, {}},
        {"half a step past the kernel's grid end along Y still enters",
         [](Project &p) { p.shapes = {named(rect(1, 100, 70, 120, 81.5, 0), "lens")}; }, {}, {}},
        {"a wall past half a step beyond the kernel's grid end is cut",
         [](Project &p) { p.shapes = {named(rect(1, 200, 10, 241.6, 20, 0), "lens")}; }, {},
         {QStringLiteral("part of 'lens' lies outside the computational domain - the kernel will discard it: "
                         "points more than half a step beyond the boundary do not enter the computation")}},
        {"a shape wholly outside is left to the shape checks",
         [](Project &p) { p.shapes = {named(rect(1, -30, 10, -20, 20), "lens")}; }, {}, {}},
        {"a rotated shape is never judged by its drawn place",
         [](Project &p) {
             // The drawn edge at x = -5 would bring H1 on its own. Once the shape is in the
             // rotated list, its drawn position no longer says where it will be, so the check has
             // to hold back.
             p.shapes = {named(rect(1, -5, 10, 20, 20), "lens")};
             p.rotationOn = true;
             p.rotatedShapes = {1};
             p.angles = {30};
         },
         {}, {}},
        {"a small absorber rectangle is for the shape checks, not here",
         [](Project &p) { p.shapes = {named(rect(1, 10, 10, 10.5, 10.5, 2), "abs")}; }, {}, {}},
        {"the widened B block leaves no boundary on the plasma; its edge resonates in band",
         [](Project &p) {
             xMode(p);
             // In kernel X with this band the widened block gives the resonance message alone. The
             // list would also show H3 or H4 if the boundary of B were still thought to lie on the
             // plasma.
             p.frequencies = {6.8, 7.2};
             p.shapes = {magnetised(false)};
         },
         {}, {kH5Full}},
        {"B exactly over the plasma moves the edge resonance out of the band",
         [](Project &p) {
             xMode(p);
             p.frequencies = {6.8, 7.2};
             // With B exact the resonance at 6.50141 GHz is out of the band, so H4 must stand
             // alone: neither H3, which would contradict it, nor H5 may come with it.
             p.shapes = {magnetised(true)};
         },
         {}, {kH4}},
        {"the H-mode kernel has no plasma or eps-increment warnings",
         [](Project &p) {
             // The band 3...7 GHz, the dense plasma, the absorber within it, the eps of 5 and the
             // touching wall are each a trigger in kernel X. All are put together here so that one
             // case shows the kernel choice silencing them.
             p.frequencies = {3, 7};
             Shape dense = magnetised(true);
             p.shapes = {dense, dielectric(2, 5), named(rect(3, 110, 35, 120, 45, 2), "abs"),
                         named(rect(4, 140, 30, 150, 50, 1), "wall")};
         },
         {}, {}},
        {"an absorber in plasma thin enough to pass waves is matched",
         [](Project &p) {
             xMode(p);
             // At 10 GHz the plasma's eps is 1 - 80.62/100, about 0.19. It is positive, so waves
             // pass, unlike the -7.96 at 3 GHz in H9.
             p.frequencies = {10};
             p.shapes = {plasma(1, 10, 10, 60, 60, 1e18), named(rect(2, 20, 20, 30, 30, 2), "abs")};
         },
         {}, {}},
        {"plane-wave ports only: a magnetic wall along magnetised plasma is fine",
         [](Project &p) {
             xMode(p);
             tpl::Port q = port(9);
             q.waveType = 1;
             // Replaces the port list, so a plane wave is the only excitation. The layout is that
             // of H8, yet its message must not come; H3 stays because it does not depend on the
             // ports.
             p.ports = {q};
             p.shapes = {magnetised(true), named(rect(2, 140, 30, 150, 50, 1), "wall")};
             p.frequencies = {5};
         },
         {},
         {QStringLiteral(
             "the boundary of the magnetization B of 'pl' coincides with the boundary of plasma "
             "'pl' or runs along it. At a block boundary the kernel halves B, and a false "
             "resonant layer appears at the plasma edge. Make B wider than the plasma - outside "
             "the plasma it has no effect")}},
        {"a moving dielectric and a profile from a file do not meet plasma",
         [](Project &p) {
             xMode(p);
             Shape moving = dielectric(1, 3);
             // Both dielectrics have eps 3 and overlap the plasma at x 130...140, as in H6. Motion
             // exempts the first and a profile read from a file exempts the second.
             moving.vx = 1;
             Shape fromFile = dielectric(2, 3);
             fromFile.epsProfile = true;
             fromFile.epsFromFile = true;
             fromFile.epsFile = QStringLiteral("map");
             p.shapes = {moving, fromFile, plasma(3, 130, 30, 150, 50, 1e18)};
         },
         {}, {}},
        {"a profile formula above 1 somewhere counts as dielectric",
         [](Project &p) {
             xMode(p);
             Shape graded = dielectric(1, 1);
             graded.epsProfile = true;
             // The constant eps is 1 and would not count as a dielectric; the formula exceeds 1
             // inside the shape, and this decides. The message still prints the constant, hence
             // "eps = 1" in the expected text.
             graded.epsFormula = QStringLiteral("1+x/10");
             p.shapes = {graded, plasma(2, 130, 30, 150, 50, 1e18)};
         },
         {},
         {QStringLiteral(
             "plasma 'pl' and dielectric 'sub' (eps = 1) overlap. In one node kernel X holds "
             "either a positive eps or plasma: the eps increment there is correct only at "
             "frequency FREQ, and if it exceeds the plasma part, the computation of these nodes "
             "diverges. Separate them into different regions")}},
        {"a magnetic wall beside the plane-wave aperture leaves the port matched",
         [](Project &p) {
             tpl::Port q = port(1);
             q.waveType = 1;
             q.apertureFrom = 0;
             q.apertureTo = 20;
             p.ports = {q};
             // The wall starts at 20.2, past the aperture's end at 20, where the messages want
             // channel walls to be. Compare H18, where the wall lies inside the aperture.
             p.shapes = {named(rect(2, 0, 20.2, 5, 25, 1), "wall")};
         },
         {}, {}},
        {"ports within half a step of each other are equal",
         [](Project &p) {
             tpl::Port a = filePort(1, QStringLiteral("a"));
             a.apertureTo = a.apertureFrom + 23;
             tpl::Port b = filePort(2, QStringLiteral("b"));
             // The 0.4 mm difference is under half of the 1 mm step, so both apertures count as
             // equal on the grid.
             b.apertureTo = b.apertureFrom + 23.4;
             p.ports = {a, b};
         },
         {}, {}},
        {"unequal ports need a wideband run",
         [](Project &p) {
             tpl::Port a = port(1, QStringLiteral("a"));
             tpl::Port b = port(2, QStringLiteral("b"));
             // Widths of 40 and 30 mm would bring H19 with file signals. These ports use ordinary
             // ones, so the run is not wideband and the difference does not matter.
             b.apertureTo = 50;
             p.ports = {a, b};
             p.sMatrixFrom = 110; // after the field settles
         },
         {}, {}},
        {"only the first unequal port is named",
         [](Project &p) {
             tpl::Port a = filePort(1, QStringLiteral("a"));
             tpl::Port b = filePort(2, QStringLiteral("b"));
             b.apertureTo = 50;
             tpl::Port c = filePort(3, QStringLiteral("c"));
             // Port c differs from a in its wave type, yet the expected list has one message, for
             // the pair a and b. The comparison stops at the first mismatch.
             c.waveType = 1;
             p.ports = {a, b, c};
         },
         {},
         {QStringLiteral("wideband computation: ports 'a' (40 mm) and 'b' (30 mm) differ. The "
                         "port correction in this mode holds for identical ports and a "
                         "symmetric device - here the answer is approximate; for an exact one "
                         "use a frequency sweep")}},
        {"without a grid step nothing is judged",
         [](Project &p) {
             // Every limit here is measured in grid steps, so a zero step leaves nothing to
             // compare with. The lens at x = -5 would otherwise bring H1.
             p.delta = 0;
             p.shapes = {named(rect(1, -5, 10, 20, 20), "lens")};
         },
         {}, {}},
        {"a pattern window that closes and starts after the settling is quiet",
         [](Project &p) {
             p.patternOn = true;
             p.ports = {port(1)};
             p.shapes = {dielectric(2, 4)};
         },
         {}, {}},
        {"a pattern window that cannot close is an error; the settling warning follows",
         [](Project &p) {
             p.patternOn = true;
             // From 1 to 110 ns both frequencies overshoot: 0.08 GHz closes at 113.5 ns and 0.07
             // GHz at about 115.3 ns. The message names the first one in the list, but the advised
             // end comes from the longest period: 112 - 14.286 = 97.714, hence 97.71. That end
             // suits both.
             p.frequencies = {0.08, 0.07};
             p.runTime = 112;
             p.patternFrom = 1;
             p.patternTo = 110;
             p.ports = {port(1)};
             p.shapes = {dielectric(2, 4)};
             p.sMatrixFrom = 100;
         },
         {QStringLiteral(
             "the kernel extends the radiation pattern window 1...110 ns to a whole number of "
             "periods of frequency 0.08 GHz - up to 113.5 ns, but the run ends at 112 ns. Such a "
             "window will not close, and there will be no radiation pattern files. End the "
             "window at 97.71 ns or earlier, or increase the run time")},
         {QStringLiteral(
             "the radiation pattern window starts at 1 ns, but the field settles no earlier than "
             "1.68772 ns: the transient will enter the accumulation. The radiation pattern is "
             "taken in the steady state - start the window later")}},
        {"shapes and ports wholly on one side of the contour do not cross it",
         [](Project &p) {
             p.patternOn = true;
             p.ports = {port(1)};
             // The absorber ends at x = 9, wholly in the margin, and the plasma lies far inside
             // the contour. Neither straddles the line at 10 mm, in contrast to H15 and H16.
             p.shapes = {named(rect(1, 0, 20, 9, 60, 2), "abs"),
                         plasma(2, 100, 30, 140, 50, 1e18)};
         },
         {}, {}},
        {"checks run in order: domain, media, windows, contour, walls",
         [](Project &p) {
             // One project that sets off a message in each group, so the list pins the order of
             // the checks. The eps of 5 does double duty: it brings H11 and sets the settling
             // time, 252.98 * 2.236 / 299.79 = 1.88692 ns.
             xMode(p);
             p.patternOn = true;
             p.sMatrixFrom = 1;
             p.patternFrom = 1;
             tpl::Port a = port(1, QStringLiteral("a"));
             tpl::Port b = port(2, QStringLiteral("b"));
             b.waveType = 1;
             b.ownPlanePos = true;
             // Port b lies right on the contour and is a plane wave, so it brings both the contour
             // message and the aperture message. Port a keeps its usual place and must not be
             // named.
             b.planePos = 10;
             p.ports = {a, b};
             p.shapes = {named(rect(1, -3, 20, 20, 30, 3), "lens"), dielectric(3, 5),
                         named(rect(4, 8, 30, 12, 40, 1), "wall")};
             // Moves the lens off id 1, so that the ids within the list do not follow its order.
             // The expected messages come in the order of the checks.
             p.shapes[0].id = 5;
         },
         {},
         {h1("lens"),
          QStringLiteral("'sub': kernel X treats eps = 5 (increment 4) as increment 3.996 or "
                         "4.004 - the algorithm cannot handle exactly 4"),
          QStringLiteral("the S-matrix window starts at 1 ns, but the field in the domain settles "
                         "no earlier than 1.88692 ns (the wave crosses the domain along the "
                         "diagonal): the transient will fall into the window. Start the window "
                         "later"),
          QStringLiteral("the radiation pattern window starts at 1 ns, but the field settles no "
                         "earlier than 1.88692 ns: the transient will enter the accumulation. The "
                         "radiation pattern is taken in the steady state - start the window "
                         "later"),
          QStringLiteral("port 'b' crosses the radiation pattern contour (10 mm from the domain "
                         "edge): the port field will enter the pattern as radiation. Place the "
                         "port entirely inside the contour or entirely outside"),
          QStringLiteral("magnetic wall 'wall' extends onto the aperture of plane-wave port 'b' "
                         "(20...60 mm) and covers part of the port. Channel walls go at the "
                         "aperture edges without entering it (sample TEST025: upper from a/2 to "
                         "a/2+DELTA, lower from -a/2-2*DELTA to -a/2-DELTA) - then the port is "
                         "matched")}},
    };
    // Each case starts from its own fixture project inside expectLists. The expectations there do
    // not abort, so one failing case does not hide the rest, and its title is printed with the
    // lists.
    for (const Case &c : cases)
        expectLists(c);
}

} // namespace
