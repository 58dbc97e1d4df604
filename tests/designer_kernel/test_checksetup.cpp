// The Check against the kernel's block set-up: every way the set-up ends a
// step on a block's place, each on a small task where the Check errs and the
// kernel stops, beside its nearest neighbour that both take; then seeded
// random tasks of every block kind across and beyond every edge, where the
// Check errs exactly where the kernel does not calculate a step.
#include "checkkernelhelpers.h"
#include "tplnumbers.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <iostream>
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

// Seeded random tasks: one shape of any kind and material across or beyond
// any edge, strips and walls thinner than four steps, and a second port
// with a tiny aperture or half-way ends.
class RandomSetUp : public CheckAgainstKernel, public ::testing::WithParamInterface<int>
{
};

tpl::Project randomSetUpTask(std::mt19937 &rng)
{
    const auto pick = [&rng](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    // Tenths and quarters of a millimetre: on, between and half-way between
    // grid lines.
    const auto near = [&](double at, double spread) {
        return at + (pick(0, 1) ? pick(-int(spread * 10), int(spread * 10)) / 10.0
                                : pick(-int(spread * 4), int(spread * 4)) / 4.0);
    };
    const int kernel = pick(0, 1);
    const double length = 40 + pick(0, 2) * 0.5;
    const double width = 20;
    tpl::Project p = tinyTask(kernel, length, width);
    p.ports.append(flatPort(1, "a", 0, 0, 2, width - 2));
    double from = 2;
    double to = width - 2;
    if (pick(0, 2) == 0) {
        from = near(pick(3, 15), 1);
        to = from + pick(0, 1) * 0.5 + pick(0, 4) * 0.25 + pick(0, 3);
        if (to - from < 0.25)
            to = from + 0.25;
    }
    p.ports.append(flatPort(2, "b", 1, length, from, to));

    tpl::Shape s = piece(0, pick(0, 3));
    // An edge of the domain or a point inside, and a thickness below four
    // steps or a wide one.
    const double xEdge = pick(0, 2) == 0 ? 0 : (pick(0, 1) ? length : pick(5, int(length) - 5));
    const double yEdge = pick(0, 2) == 0 ? 0 : (pick(0, 1) ? width : pick(5, int(width) - 5));
    const double thin = pick(0, 15) / 4.0 + 0.25;
    switch (pick(0, 2)) {
    case 0: {
        s.kind = 0;
        const double x = near(xEdge, 4);
        const double y = near(yEdge, 4);
        const bool alongX = pick(0, 1) == 1;
        s.x1 = x;
        s.y1 = y;
        s.x2 = x + (alongX ? pick(2, 20) : thin);
        s.y2 = y + (alongX ? thin : pick(2, 12));
        break;
    }
    case 1: {
        s.kind = 1;
        s.centre = QPointF(near(xEdge, 5), near(yEdge, 5));
        s.innerRadius = pick(0, 1) ? 0 : pick(0, 8) / 4.0;
        s.outerRadius = s.innerRadius + thin;
        s.startAngle = 0;
        s.endAngle = pick(0, 1) ? 6.28 : 3.14;
        break;
    }
    default: {
        // A convex quadrilateral: filled polygons need four vertices.
        s.kind = 2;
        const double x = near(xEdge, 5);
        const double y = near(yEdge, 5);
        const double w = thin + pick(0, 1) * pick(1, 6);
        const double h = thin + pick(0, 1) * pick(1, 6);
        s.vertices = {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
        break;
    }
    }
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
};

const std::vector<std::pair<const char *, const char *>> kCheckErrors = {
    {"the kernel will refuse to place it", "port refused"},
    {"need at least 3", "port of 1-2 nodes"},
    {"leaves no node on the kernel's grid", "port without a node"},
    {"too thin along", "too thin"},
    {"does not reach the kernel's grid", "off the grid"},
    {"covers no node", "no node"},
};

TEST_P(RandomSetUp, CheckErrsExactlyWhereTheKernelDoesNotCalculate)
{
    const unsigned seed = 20261216u + unsigned(GetParam());
    std::mt19937 rng(seed);
    std::map<std::string, int> stops;
    std::map<std::string, int> said;
    std::map<int, int> exits;
    int warned = 0;
    for (int i = 0; i < 64; ++i) {
        const tpl::Project project = randomSetUpTask(rng);
        const tpl::Shape &s = project.shapes.first();
        const tpl::Box b = s.box();
        const std::string context = "seed " + std::to_string(seed) + ", task " + std::to_string(i) + ", "
                                  + (project.kernel == 1 ? "X" : "H") + " mode, domain "
                                  + tpl::formatReal(project.xMax).toStdString() + " x 20, kind "
                                  + std::to_string(s.kind) + " material " + std::to_string(s.material) + " box "
                                  + tpl::formatReal(b.xFrom).toStdString() + "..." + tpl::formatReal(b.xTo).toStdString()
                                  + " x " + tpl::formatReal(b.yFrom).toStdString() + "..."
                                  + tpl::formatReal(b.yTo).toStdString() + ", port b "
                                  + tpl::formatReal(project.ports[1].apertureFrom).toStdString() + "..."
                                  + tpl::formatReal(project.ports[1].apertureTo).toStdString();
        const tpl::Issues issues = tpl::checkProject(project);
        const std::string errors = issues.errors.join('\n').toStdString();
        QTemporaryDir folder;
        const KernelRun run = exportAndRun(folder, project);
        ASSERT_TRUE(run.finished) << context;
        EXPECT_EQ(errors.empty(), run.exitCode == 0)
            << context << "\nCheck errors:\n" << errors << "\nkernel " << run.exitCode << ":\n" << run.console;
        exits[run.exitCode] += 1;
        if (run.exitCode != 0)
            stops[kindOf(run.console, kKernelStops)] += 1;
        for (const QString &e : issues.errors)
            said[kindOf(e.toStdString(), kCheckErrors)] += 1;
        for (const QString &w : issues.warnings)
            warned += w.contains(QLatin1String("entirely outside")) || w.contains(QLatin1String("half-way")) ? 1 : 0;
    }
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
    std::cout << text << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomSetUp, ::testing::Range(0, 10));

} // namespace
