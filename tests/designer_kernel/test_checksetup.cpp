// The Check against the kernel's block set-up: every way the set-up ends a
// step on a block's place, each on a small task where the Check errs and the
// kernel stops, beside its nearest neighbour that both take; then seeded
// random tasks of every block kind across and beyond every edge, and random
// sweeps of several shapes, plasma and ports on all four sides, where the
// Check errs exactly where the kernel does not calculate a step.
#include "checkkernelhelpers.h"
#include "tplnumbers.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace checkkernel;

namespace {

tpl::Shape ringShape(int material, double cx, double cy, double inner, double outer)
{
    tpl::Shape s = piece(1, material);
    s.centre = QPointF(cx, cy);
    s.innerRadius = inner;
    s.outerRadius = outer;
    s.startAngle = 0;
    s.endAngle = 6.28;
    return s;
}

tpl::Shape triangleShape(int material, double x, double y, double size)
{
    tpl::Shape s = piece(2, material);
    s.vertices = {QPointF(x, y), QPointF(x + size, y), QPointF(x + size, y + size)};
    return s;
}

using Change = std::function<void(tpl::Project &)>;

Change withShape(const tpl::Shape &shape)
{
    return [shape](tpl::Project &p) { p.shapes = {shape}; };
}

Change withAperture(double from, double to)
{
    return [from, to](tpl::Project &p) {
        p.ports[1].apertureFrom = from;
        p.ports[1].apertureTo = to;
    };
}

struct SetUpRow
{
    const char *what;
    const char *stop;   // the kernel's text, as its set-up writes it
    Change stopped;     // the kernel stops the step here
    Change taken;       // and calculates it here
};

const SetUpRow kRows[] = {
    {"metal beyond the grid's last column", "Xmax < Xmin for block 5",
     withShape(rectShape(0, 62.6, 0, 65, 6)), withShape(rectShape(0, 60.4, 0, 65, 6))},
    {"metal above the grid's last row", "Ymax < Ymin for block 5",
     withShape(rectShape(0, 10, 32.6, 20, 35)), withShape(rectShape(0, 10, 30.4, 20, 35))},
    {"an absorber beyond the grid's last column", "Xmax <= Xmin for block 5",
     withShape(rectShape(2, 62.6, 5, 65, 25)), withShape(rectShape(2, 50, 5, 60, 25))},
    {"an absorber strip 2.5 mm thick along the top edge", "Ymax - Ymin for block 5 must be >= 2*delta",
     withShape(rectShape(2, 10, 27.5, 50, 30)), withShape(rectShape(2, 10, 26, 50, 30))},
    {"an absorber strip 2.5 mm thick along the right edge", "Xmax - Xmin for block 5 must be >= 2*delta",
     withShape(rectShape(2, 57.5, 5, 60, 25)), withShape(rectShape(2, 56, 5, 60, 25))},
    {"a magnetic wall half a step thick", "Xmax - Xmin for block 5 must be >= delta",
     withShape(rectShape(1, 10, 5, 10.5, 25)), withShape(rectShape(1, 10, 5, 12, 25))},
    {"a dielectric beyond the grid's last column", "Xmax < Xmin for block 5, or the rectangular is behind",
     withShape(rectShape(3, 62.6, 0, 65, 6)), withShape(rectShape(3, 60.4, 0, 65, 6))},
    {"a dielectric ring between two nodes", "nNumNode <= 0 for block 5",
     withShape(ringShape(3, 30, 15, 0.1, 0.3)), withShape(ringShape(3, 30, 15, 0.1, 1.5))},
    {"a metal triangle inside one cell", "nNumNode <= 0 for block 5",
     withShape(triangleShape(0, 30.1, 15.1, 0.2)), withShape(triangleShape(0, 30.1, 15.1, 2))},
    {"a flat port aperture of one step", "Port block 2 has 2 nodes, need at least 3",
     withAperture(14.5, 15.5), withAperture(14, 16)},
    {"a flat port aperture keeping one node", "Port block 2 has 1 nodes, need at least 3",
     withAperture(14.6, 15.4), withAperture(14, 16)},
};

class CheckSetUp : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckSetUp, CheckErrsExactlyWhereTheSetUpStops)
{
    const SetUpRow &row = kRows[GetParam()];
    SCOPED_TRACE(row.what);
    for (int kernel : {0, 1}) {
        SCOPED_TRACE(kernel == 1 ? "X mode" : "H mode");
        QTemporaryDir stoppedFolder;
        const tpl::Project stopped = guideWith(kernel, row.stopped);
        const std::string errors = errorsOf(stopped);
        EXPECT_FALSE(errors.empty());
        const KernelRun a = exportAndRun(stoppedFolder, stopped);
        EXPECT_EQ(a.exitCode, 2) << a.console;
        EXPECT_TRUE(consoleHas(a, row.stop)) << a.console;

        QTemporaryDir takenFolder;
        const tpl::Project taken = guideWith(kernel, row.taken);
        EXPECT_EQ(errorsOf(taken), "");
        const KernelRun b = exportAndRun(takenFolder, taken);
        EXPECT_EQ(b.exitCode, 0) << b.console;
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, CheckSetUp, ::testing::Range(size_t(0), std::size(kRows)));

// Dice of the random tasks: whole numbers, and tenths and quarters of a
// millimetre about a point (on, between and half-way between grid lines).
struct Dice
{
    std::mt19937 &rng;
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); }
    double near(double at, double spread)
    {
        return at + (pick(0, 1) ? pick(-int(spread * 10), int(spread * 10)) / 10.0
                                : pick(-int(spread * 4), int(spread * 4)) / 4.0);
    }
};

// A flat port on a side of the domain: over its width, or a tiny aperture or
// one with half-way ends.
tpl::Port randomPort(Dice &d, int id, const char *name, int side, double length, double width)
{
    const double span = tpl::isLeftOrRight(side) ? width : length;
    double from = 2;
    double to = span - 2;
    if (d.pick(0, 2) == 0) {
        from = d.near(d.pick(3, int(span) - 5), 1);
        to = from + d.pick(0, 1) * 0.5 + d.pick(0, 4) * 0.25 + d.pick(0, 3);
        if (to - from < 0.25)
            to = from + 0.25;
    }
    const double plane = side == 1 ? length : side == 2 ? width : 0;
    return flatPort(id, name, side, plane, from, to);
}

// A shape of any kind at an edge of the domain or a point inside, across or
// beyond it, with a thickness below four steps or a wide one.
void placeNearAnEdge(Dice &d, tpl::Shape &s, double length, double width)
{
    const double xEdge = d.pick(0, 2) == 0 ? 0 : (d.pick(0, 1) ? length : d.pick(5, int(length) - 5));
    const double yEdge = d.pick(0, 2) == 0 ? 0 : (d.pick(0, 1) ? width : d.pick(5, int(width) - 5));
    const double thin = d.pick(0, 15) / 4.0 + 0.25;
    switch (d.pick(0, 2)) {
    case 0: {
        s.kind = 0;
        const double x = d.near(xEdge, 4);
        const double y = d.near(yEdge, 4);
        const bool alongX = d.pick(0, 1) == 1;
        s.x1 = x;
        s.y1 = y;
        s.x2 = x + (alongX ? d.pick(2, 20) : thin);
        s.y2 = y + (alongX ? thin : d.pick(2, 12));
        break;
    }
    case 1: {
        s.kind = 1;
        s.centre = QPointF(d.near(xEdge, 5), d.near(yEdge, 5));
        s.innerRadius = d.pick(0, 1) ? 0 : d.pick(0, 8) / 4.0;
        s.outerRadius = s.innerRadius + thin;
        s.startAngle = 0;
        s.endAngle = d.pick(0, 1) ? 6.28 : 3.14;
        break;
    }
    default: {
        // A convex quadrilateral: filled polygons need four vertices.
        s.kind = 2;
        const double x = d.near(xEdge, 5);
        const double y = d.near(yEdge, 5);
        const double w = thin + d.pick(0, 1) * d.pick(1, 6);
        const double h = thin + d.pick(0, 1) * d.pick(1, 6);
        s.vertices = {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
        break;
    }
    }
}

// Seeded random tasks: one shape of any kind and material across or beyond
// any edge, strips and walls thinner than four steps, and a second port
// with a tiny aperture or half-way ends.
class RandomSetUp : public CheckAgainstKernel, public ::testing::WithParamInterface<int>
{
};

tpl::Project randomSetUpTask(std::mt19937 &rng)
{
    Dice d{rng};
    const int kernel = d.pick(0, 1);
    const double length = 40 + d.pick(0, 2) * 0.5;
    const double width = 20;
    tpl::Project p = tinyTask(kernel, length, width);
    p.ports.append(flatPort(1, "a", 0, 0, 2, width - 2));
    p.ports.append(randomPort(d, 2, "b", 1, length, width));
    tpl::Shape s = piece(0, d.pick(0, 3));
    placeNearAnEdge(d, s, length, width);
    p.shapes = {s};
    return p;
}

// The kind of stop the kernel's console names, or of error the Check
// gives: counted per shard, so the set shows it reaches each of them.
std::string kindOf(const std::string &text, const std::vector<std::pair<const char *, const char *>> &kinds)
{
    for (const auto &[part, kind] : kinds) {
        if (text.find(part) != std::string::npos)
            return kind;
    }
    return "other";
}

const std::vector<std::pair<const char *, const char *>> kKernelStops = {
    {"ERROR in .tpl", "reader refused"},
    {"in #LINK_LIST section", "port refused"},
    {"need at least 3", "port of 1-2 nodes"},
    {"must be >= 2*delta", "absorber too thin"},
    {"must be >= delta", "wall too thin"},
    {"or the rectangular is behind", "dielectric off the grid"},
    {"<= Xmin for block", "absorber off the grid"},
    {"<= Ymin for block", "absorber off the grid"},
    {"< Xmin for block", "limits crossed"},
    {"< Ymin for block", "limits crossed"},
    {"nNumNode", "no node"},
    {"Very big", "too far to place"},
    {"In{", "value or formula refused"},
};

const std::vector<std::pair<const char *, const char *>> kCheckErrors = {
    {"the kernel cannot read", "reader refuses"},
    {"the kernel will refuse to place it", "port refused"},
    {"need at least 3", "port of 1-2 nodes"},
    {"leaves no node on the kernel's grid", "port without a node"},
    {"too thin along", "too thin"},
    {"does not reach the kernel's grid", "off the grid"},
    {"covers no node", "no node"},
    {"lies so far from the kernel's grid", "too far to place"},
    {"gets the sector angles", "rotated sector past 2*pi"},
    {"set-up cannot compute", "value or formula refused"},
};

// Exit codes, kernel stops and Check errors by kind over a shard: printed, so
// that the set shows it reaches each of them.
struct Tally
{
    std::map<std::string, int> stops;
    std::map<std::string, int> said;
    std::map<int, int> exits;
    std::map<std::string, int> features;  // of the tasks drawn
    int warned = 0;

    void add(const KernelRun &run, const tpl::Issues &issues)
    {
        exits[run.exitCode] += 1;
        if (run.exitCode != 0)
            stops[kindOf(run.console, kKernelStops)] += 1;
        for (const QString &e : issues.errors)
            said[kindOf(e.toStdString(), kCheckErrors)] += 1;
        for (const QString &w : issues.warnings)
            warned += w.contains(QLatin1String("entirely outside")) || w.contains(QLatin1String("half-way")) ? 1 : 0;
    }

    std::string text(unsigned seed) const
    {
        std::string text = "seed " + std::to_string(seed) + ": exit codes";
        for (const auto &[code, count] : exits)
            text += " " + std::to_string(code) + ":" + std::to_string(count);
        text += "; kernel stops";
        for (const auto &[kind, count] : stops)
            text += " [" + kind + "] " + std::to_string(count);
        text += "; Check errors";
        for (const auto &[kind, count] : said)
            text += " [" + kind + "] " + std::to_string(count);
        text += "; left-out or merged-node warnings " + std::to_string(warned);
        if (!features.empty()) {
            text += "; tasks with";
            for (const auto &[feature, count] : features)
                text += " [" + feature + "] " + std::to_string(count);
        }
        return text;
    }
};

// What a task of the sweep set holds, for the tally.
QStringList featuresOf(const tpl::Project &p);

// A shard of seeded random tasks, each written, checked and run: the kernel
// ends with exit code 0 exactly when the Check finds no error. The shard's
// tally is printed.
void runShard(unsigned seed, int count, tpl::Project (*generate)(std::mt19937 &), bool withFeatures)
{
    std::mt19937 rng(seed);
    Tally tally;
    for (int i = 0; i < count; ++i) {
        const tpl::Project project = generate(rng);
        const tpl::Issues issues = tpl::checkProject(project);
        const std::string errors = issues.errors.join('\n').toStdString();
        QTemporaryDir folder;
        const KernelRun run = exportAndRun(folder, project);
        ASSERT_TRUE(run.finished) << "seed " << seed << ", task " << i;
        QFile task(folder.filePath(project.name + QStringLiteral(".tpl")));
        const std::string text = task.open(QIODevice::ReadOnly) ? task.readAll().toStdString() : std::string();
        EXPECT_EQ(errors.empty(), run.exitCode == 0)
            << "seed " << seed << ", task " << i << "\nCheck errors:\n" << errors << "\nkernel " << run.exitCode
            << ":\n" << run.console << "\ntask:\n" << text;
        if (withFeatures) {
            for (const QString &feature : featuresOf(project))
                tally.features[feature.toStdString()] += 1;
        }
        tally.add(run, issues);
    }
    std::cout << tally.text(seed) << std::endl;
}

TEST_P(RandomSetUp, CheckErrsExactlyWhereTheKernelDoesNotCalculate)
{
    runShard(20261216u + unsigned(GetParam()), 64, randomSetUpTask, false);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomSetUp, ::testing::Range(0, 10));

// Seeded random tasks as users draw them: one to three shapes of every kind
// and material, plasma and magnetised plasma in X mode (some drawn wholly or
// partly past an edge), flat ports on all four sides, and sweeps over
// frequencies, variants, excited ports or a rotation. Every task, whatever
// its steps, ends with exit code 0 exactly when the Check finds no error.
class RandomSweepSetUp : public CheckAgainstKernel, public ::testing::WithParamInterface<int>
{
};

// A magnetised plasma rectangle wholly past an edge (by up to five steps) or
// across it.
void placePastAnEdge(Dice &d, tpl::Shape &s, double length, double width)
{
    const double gap = d.pick(0, 1) ? d.pick(0, 5) + d.pick(0, 3) * 0.25 : -d.pick(1, 4);
    const double size = d.pick(1, 4) + d.pick(0, 3) * 0.25;
    const double x = d.pick(3, int(length) - 10);
    const double y = d.pick(3, int(width) - 8);
    s.kind = 0;
    s.x1 = x;
    s.x2 = x + size + 4;
    s.y1 = y;
    s.y2 = y + size + 2;
    switch (d.pick(0, 3)) {
    case 0: s.x1 = -gap - size, s.x2 = -gap; break;
    case 1: s.x1 = length + gap, s.x2 = length + gap + size; break;
    case 2: s.y1 = -gap - size, s.y2 = -gap; break;
    default: s.y1 = width + gap, s.y2 = width + gap + size; break;
    }
}

tpl::Project randomSweepTask(std::mt19937 &rng)
{
    Dice d{rng};
    const int kernel = d.pick(0, 1);
    const double length = 40 + d.pick(0, 2) * 0.5;
    const double width = 20 + d.pick(0, 1) * 0.5;
    tpl::Project p = tinyTask(kernel, length, width);
    p.ports.append(flatPort(1, "a", 0, 0, 2, width - 2));
    const char *const names[] = {"b", "c", "d"};
    for (const int side : {1, 2, 3}) {
        if (d.pick(0, 2) != 0)
            p.ports.append(randomPort(d, int(p.ports.size()) + 1, names[side - 1], side, length, width));
    }
    const int count = d.pick(1, 3);
    for (int i = 0; i < count; ++i) {
        tpl::Shape s = piece(0, d.pick(0, 3));
        s.id = 10 + i;
        s.name = QStringLiteral("s%1").arg(i);
        if (kernel == 1 && d.pick(0, 2) == 0) {
            s.material = 3;
            s.nOn = true;
            s.nValue = 1e17;
            s.bOn = d.pick(0, 1) == 1;
            s.bValue = 0.1;
        }
        if (s.bOn && d.pick(0, 1) == 1)
            placePastAnEdge(d, s, length, width);
        else
            placeNearAnEdge(d, s, length, width);
        // Now and then a rectangle reaching further than the kernel can hold
        // (1e40 mm) or than its grid can index (1e35 mm).
        if (d.pick(0, 11) == 0) {
            s.kind = 0;
            s.x1 = d.pick(2, 30);
            s.x2 = d.pick(0, 1) ? 1e40 : 1e35;
            s.y1 = d.pick(2, 10);
            s.y2 = s.y1 + d.pick(2, 5);
        }
        p.shapes.append(s);
    }
    switch (d.pick(0, 4)) {
    case 1:
        p.frequencies = {10, 11};
        break;
    case 2:
        for (const char *name : {"u", "v"}) {
            tpl::Variant v;
            v.name = v.suffix = QString::fromUtf8(name);
            for (const tpl::Shape &s : p.shapes) {
                if (d.pick(0, 1) == 1)
                    v.disabledShapes.append(s.id);
            }
            p.variants.append(v);
        }
        break;
    case 3:
        if (p.ports.size() > 1)
            p.excitedPorts = {1, 2};
        break;
    case 4:
        if (!p.shapes.first().nOn) {
            p.rotationOn = true;
            p.rotatedShapes = {p.shapes.first().id};
            p.angles = {0, double(d.pick(1, 3) * 30)};
            p.referenceStep = d.pick(0, 1) == 1;
        }
        break;
    default:
        break;
    }
    return p;
}

QStringList featuresOf(const tpl::Project &p)
{
    QStringList features;
    QSet<int> sides;
    for (const tpl::Port &port : p.ports)
        sides.insert(port.side);
    features << QStringLiteral("ports on %1 sides").arg(sides.size());
    features << QStringLiteral("%1 shapes").arg(p.shapes.size());
    for (const tpl::Shape &s : p.shapes) {
        const tpl::Box b = s.box();
        if (s.bOn) {
            features << QStringLiteral("magnetised plasma");
            if (b.xTo < p.xMin || b.xFrom > p.xMax || b.yTo < p.yMin || b.yFrom > p.yMax)
                features << QStringLiteral("magnetised plasma wholly past an edge");
        } else if (s.nOn) {
            features << QStringLiteral("plasma");
        }
        if (b.xTo >= 1e35)
            features << QStringLiteral("a shape reaching 1e35 mm or more");
        if (s.epsProfile)
            features << QStringLiteral("eps formula");
        if ((s.material == 3 && !s.nOn && !s.epsProfile && !(std::fabs(s.eps) < 1e100))
            || (s.nOn && !(std::fabs(s.nValue) < 1e100)) || (s.bOn && !(std::fabs(s.bValue) < 1e100)))
            features << QStringLiteral("inf, nan or 1e300 value");
    }
    if (p.frequencies.size() > 1)
        features << QStringLiteral("frequency sweep");
    if (!p.variants.isEmpty())
        features << QStringLiteral("variants");
    if (!p.excitedPorts.isEmpty())
        features << QStringLiteral("ports excited in turn");
    if (p.isRotationSweep())
        features << QStringLiteral("rotation");
    features.removeDuplicates();
    return features;
}

TEST_P(RandomSweepSetUp, CheckErrsExactlyWhereTheKernelDoesNotCalculate)
{
    runShard(20270301u + unsigned(GetParam()), 60, randomSweepTask, true);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomSweepSetUp, ::testing::Range(0, 8));

// Seeded random tasks of the sweep set whose shapes take material values and
// eps formulas: permittivities, densities and fields the kernel's evaluator
// refuses (inf, -inf, nan, 1e300) beside ordinary and large ones, and
// formulas that give no number at some nodes of their shape or at none.
class RandomMaterialSetUp : public CheckAgainstKernel, public ::testing::WithParamInterface<int>
{
};

template <size_t N>
double pickValue(Dice &d, const double (&values)[N])
{
    return values[d.pick(0, int(N) - 1)];
}

tpl::Project randomMaterialTask(std::mt19937 &rng)
{
    tpl::Project p = randomSweepTask(rng);
    Dice d{rng};
    const double inf = std::numeric_limits<double>::infinity();
    const double eps[] = {4, 2.5, 1e30, inf, -inf, std::nan(""), 1e300, 0.5};
    const double densities[] = {1e17, 3e16, inf, std::nan(""), 1e300, 1e40};
    const double fields[] = {0.1, -0.05, inf, 1e300, std::nan("")};
    const char *const formulas[] = {"2+x/10", "(2+1/x)-1", "2+1/(y+0.5)", "sqrt(x+3)", "2+sin(f)", "1+1/(r-2)",
                                    "3",      "exp(x)",    "2+0*log(y)"};
    for (tpl::Shape &s : p.shapes) {
        if (s.nOn) {
            if (d.pick(0, 1) == 1)
                s.nValue = pickValue(d, densities);
            if (s.bOn && d.pick(0, 1) == 1)
                s.bValue = pickValue(d, fields);
        } else if (s.material == 3) {
            if (d.pick(0, 2) == 0 && !(p.isRotationSweep() && p.rotatedShapes.contains(s.id))) {
                s.epsProfile = true;
                s.epsFormula = QString::fromLatin1(formulas[d.pick(0, int(std::size(formulas)) - 1)]);
            } else {
                s.eps = pickValue(d, eps);
            }
        }
    }
    return p;
}

TEST_P(RandomMaterialSetUp, CheckErrsExactlyWhereTheKernelDoesNotCalculate)
{
    runShard(20270401u + unsigned(GetParam()), 50, randomMaterialTask, true);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomMaterialSetUp, ::testing::Range(0, 6));

} // namespace
