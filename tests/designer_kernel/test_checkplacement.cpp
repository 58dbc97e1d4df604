// Where the Check puts a port or a shape on the kernel's grid, against where
// the kernel puts it. The kernel's topology file records for every port the
// border it took and, through the bytes of its node set, how many nodes it
// got; its console names a refused link and a port set-up it stopped; and its
// port signals show whether a part of a shape or a port's drawn place
// entered the computation.
#include "checkkernelhelpers.h"
#include "kerneltopology.h"
#include "taskfiles.h"
#include "tplnumbers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace checkkernel;

namespace {

// What the Check says of one port.
struct PortClaims
{
    bool refused = false;
    bool moved = false;
    bool reversed = false;
    bool noNodes = false;
    QString stop;   // the kernel's message the no-node error names
    bool shrunk = false;
};

PortClaims portClaims(const tpl::Issues &issues, const QString &name)
{
    PortClaims c;
    const QString port = QStringLiteral("port '%1' ").arg(name);
    const QString aperture = QStringLiteral("the aperture of port '%1' ").arg(name);
    static const QRegularExpression stop(QStringLiteral(
        "\"((?:Ymax < Ymin|Xmax < Xmin) for block \\d+|Port block \\d+ has \\d+ nodes, need at least 3)\""));
    for (const QString &e : issues.errors) {
        const bool outside = e.startsWith(port + QLatin1String("lies outside the computational domain"));
        c.refused = c.refused || (outside && e.contains(QLatin1String("the kernel will refuse to place it")));
        c.moved = c.moved || (outside && e.contains(QLatin1String("on the grid line nearest to it")));
        c.reversed = c.reversed || e.startsWith(port + QLatin1String("lies in the other half"));
        if (e.startsWith(aperture)
            && (e.contains(QLatin1String("leaves no node on the kernel's grid"))
                || e.contains(QLatin1String("on the kernel's grid: the kernel needs at least 3")))) {
            c.noNodes = true;
            c.stop = stop.match(e).captured(1);
        }
    }
    for (const QString &w : issues.warnings)
        c.shrunk = c.shrunk || (w.startsWith(aperture) && w.contains(QLatin1String("silently shrink")));
    return c;
}

// What the kernel did with a task.
struct KernelOutcome
{
    KernelRun run;
    std::set<int> refused;                // links refused, by block
    std::set<QString> stops;              // port set-ups stopped for want of a node
    std::map<int, KernelTopologyPort> ports; // from the first step's topology file
    QByteArray portSignalText;            // the port signals, without the file's own path
};

QByteArray portSignalsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("!File name"))
            out += line + '\n';
    }
    return out;
}

KernelOutcome runKernel(const tpl::Project &project)
{
    KernelOutcome out;
    QTemporaryDir folder;
    if (!folder.isValid())
        return out;
    out.run = exportAndRun(folder, project);
    const QString console = QString::fromStdString(out.run.console);
    static const QRegularExpression refusal(
        QStringLiteral("BLOCK (\\d+) INPUT_[XY] +in #LINK_LIST section [xy]0 must be"));
    for (auto it = refusal.globalMatch(console); it.hasNext();)
        out.refused.insert(it.next().captured(1).toInt());
    static const QRegularExpression stop(
        QStringLiteral("(?:Ymax < Ymin|Xmax < Xmin) for block \\d+|Port block \\d+ has \\d+ nodes, need at least 3"));
    for (auto it = stop.globalMatch(console); it.hasNext();)
        out.stops.insert(it.next().captured(0));
    const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(project);
    if (!tasks.isEmpty() && !tasks.first().topologyFiles.isEmpty())
        out.ports = readTopologyPorts(folder.filePath(tasks.first().topologyFiles.first() + QStringLiteral(".tt")));
    const QStringList t = QDir(folder.path()).entryList({QStringLiteral("*.t")}, QDir::Files, QDir::Name);
    if (!t.isEmpty())
        out.portSignalText = portSignalsOf(folder.filePath(t.first()));
    return out;
}

// The bytes of a port's node set grow by one element a node: found once per
// mode from two ports well inside the domain, 11 and 21 nodes wide.
struct NodeBytes
{
    long long base = 0;
    long long perNode = 0;

    long long nodes(long long memory) const { return (memory - base) / perNode; }
};

const NodeBytes &nodeBytes(int kernel)
{
    static NodeBytes found[2];
    NodeBytes &bytes = found[kernel == 1 ? 1 : 0];
    if (bytes.perNode > 0)
        return bytes;
    tpl::Project p = tinyTask(kernel, 60, 40);
    p.ports = {flatPort(1, "a", 0, 0, 10, 20), flatPort(2, "b", 1, 60, 5, 25)};
    const KernelOutcome run = runKernel(p);
    EXPECT_EQ(run.ports.size(), 2u) << run.run.console;
    if (run.ports.size() == 2) {
        bytes.perNode = (run.ports.at(2).memory - run.ports.at(1).memory) / 10;
        bytes.base = run.ports.at(1).memory - 11 * bytes.perNode;
        EXPECT_GT(bytes.perNode, 0);
        EXPECT_EQ(bytes.base + 21 * bytes.perNode, run.ports.at(2).memory);
    }
    return bytes;
}

double written(double mm)
{
    return tpl::formatReal(mm).toDouble();
}

// The nodes the aperture as drawn covers on the grid, with no domain to
// keep it inside: its ends rounded to the nearest grid lines.
long long drawnNodes(const tpl::Project &p, const tpl::Port &port)
{
    const bool acrossY = tpl::isLeftOrRight(port.side);
    const double origin = written(acrossY ? p.yMin : p.xMin) * 1e-3;
    const double delta = written(p.delta) * 1e-3;
    const auto line = [&](double mm) {
        return static_cast<long long>(std::trunc((written(mm) * 1e-3 - origin) / delta + 0.5));
    };
    return line(port.apertureTo) - line(port.apertureFrom) + 1;
}

// How often each claim was made and found true, and how often the Check
// kept silent where the kernel did nothing of the kind.
struct Tally
{
    int tasks = 0;
    int ports = 0;
    std::map<std::string, int> said;
    std::map<std::string, int> silent;

    void count(const char *claim, bool made) { (made ? said : silent)[claim] += 1; }

    std::string text() const
    {
        std::string out = std::to_string(tasks) + " tasks, " + std::to_string(ports) + " ports;";
        for (const char *claim : {"refused", "reversed", "no node", "shrunk", "moved"}) {
            const auto s = said.find(claim);
            const auto q = silent.find(claim);
            out += std::string(" ") + claim + ": " + std::to_string(s == said.end() ? 0 : s->second) + " said, "
                 + std::to_string(q == silent.end() ? 0 : q->second) + " silent;";
        }
        return out;
    }
};

// Every claim of the Check on the ports of a task against the kernel's run:
// a refusal and a stop exactly where the kernel refuses or stops; once the
// kernel has placed every port, the border it took and the nodes it gave.
void expectPortClaimsHold(const tpl::Project &project, Tally &tally)
{
    const tpl::Issues issues = tpl::checkProject(project);
    const KernelOutcome outcome = runKernel(project);
    ASSERT_TRUE(outcome.run.finished) << outcome.run.console;
    std::string context = "domain " + tpl::formatReal(project.xMax).toStdString() + " x "
                        + tpl::formatReal(project.yMax).toStdString() + "\n";
    for (const tpl::Port &port : project.ports) {
        context += port.name.toStdString() + ": side " + std::to_string(port.side) + " at "
                 + tpl::formatReal(port.planePos).toStdString() + ", aperture "
                 + tpl::formatReal(port.apertureFrom).toStdString() + "..."
                 + tpl::formatReal(port.apertureTo).toStdString() + "\n";
    }
    context += errorsOf(project) + "\n" + outcome.run.console;
    tally.tasks += 1;
    std::set<QString> claimedStops;
    bool anyRefused = false;
    for (const tpl::Port &port : project.ports) {
        const PortClaims c = portClaims(issues, port.name);
        EXPECT_EQ(c.refused, outcome.refused.count(port.id) == 1) << port.name.toStdString() << "\n" << context;
        tally.count("refused", c.refused);
        anyRefused = anyRefused || c.refused;
        if (c.noNodes)
            claimedStops.insert(c.stop);
    }
    if (anyRefused) {
        EXPECT_EQ(outcome.run.exitCode, 1) << context;
        return;
    }
    // The kernel stops at the first port it cannot set up.
    EXPECT_EQ(outcome.stops.empty(), claimedStops.empty()) << context;
    for (const QString &stop : outcome.stops)
        EXPECT_EQ(claimedStops.count(stop), 1u) << stop.toStdString() << "\n" << context;
    for (const tpl::Port &port : project.ports)
        tally.count("no node", portClaims(issues, port.name).noNodes);
    if (!outcome.stops.empty()) {
        EXPECT_EQ(outcome.run.exitCode, 2) << context;
        return;
    }
    ASSERT_EQ(outcome.ports.size(), size_t(project.ports.size())) << context;
    const NodeBytes &bytes = nodeBytes(project.kernel);
    for (const tpl::Port &port : project.ports) {
        SCOPED_TRACE(port.name.toStdString());
        const PortClaims c = portClaims(issues, port.name);
        const KernelTopologyPort &placed = outcome.ports.at(port.id);
        tally.ports += 1;
        EXPECT_EQ(c.reversed, placed.type != kernelBorderType(port.side)) << placed.type << "\n" << context;
        tally.count("reversed", c.reversed);
        const long long nodes = bytes.nodes(placed.memory);
        EXPECT_EQ(c.shrunk, nodes < drawnNodes(project, port))
            << nodes << " nodes, drawn " << drawnNodes(project, port) << "\n" << context;
        tally.count("shrunk", c.shrunk);
        tally.count("moved", c.moved);
    }
}

// The guide of the report: 80 x 22.86 mm at DELTA 1 mm, both ports over
// its whole width; the kernel's grid ends at 81, its middle is 40.5.
tpl::Project reportGuide(int kernel)
{
    tpl::Project p = tinyTask(kernel, 80, 22.86);
    tpl::Port in = flatPort(1, "in", 0, 0, 0, 22.86);
    tpl::Port out = flatPort(2, "out", 1, 80, 0, 22.86);
    in.waveType = 0;
    out.waveType = 0;
    p.ports = {in, out};
    return p;
}

const char *modeName(int kernel)
{
    return kernel == 1 ? ", X mode" : ", H mode";
}

} // namespace

TEST_F(CheckAgainstKernel, PortTakenAsTheOtherSidesExactlyWhereTheCheckSaysSo)
{
    const struct
    {
        const char *what;
        int port;       // 0 the in port, 1 the out port
        double plane;
        bool reversed;
    } cases[] = {
        {"out port short of the kernel's middle", 1, 40.25, true},
        {"in port short of the kernel's middle", 0, 40.25, false},
        {"out port on the kernel's middle", 1, 40.5, true},
        {"in port on the kernel's middle", 0, 40.5, false},
        {"out port past the kernel's middle", 1, 40.75, false},
        {"in port past the kernel's middle", 0, 40.75, true},
        {"out port on the designer's middle", 1, 40, true},
    };
    Tally tally;
    for (int kernel : {0, 1}) {
        for (bool turned : {false, true}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.what) + (turned ? " along Y" : "") + modeName(kernel));
                tpl::Project project = reportGuide(kernel);
                project.ports[c.port].planePos = c.plane;
                if (turned)
                    project = alongY(project);
                EXPECT_EQ(portClaims(tpl::checkProject(project), project.ports[c.port].name).reversed, c.reversed)
                    << errorsOf(project);
                expectPortClaimsHold(project, tally);
            }
        }
    }
    std::cout << "half window: " << tally.text() << std::endl;
}

TEST_F(CheckAgainstKernel, ApertureRemarksStandExactlyWhereTheKernelTrimsOrStops)
{
    // Across the ports the domain is 22.86 mm: the kernel's grid ends at 23
    // and keeps port nodes from 2 to 21.
    const struct
    {
        const char *what;
        double from;
        double to;
        bool noNodes;   // none, or too few for a profile: the step stops
        bool shrunk;
    } cases[] = {
        {"wholly below the domain", -70, -10, true, false},
        {"wholly above the domain", 32.86, 92.86, true, false},
        {"below the kernel's reach, inside the domain", -10, 1.4, true, false},
        {"above the kernel's reach, inside the domain", 21.6, 40, true, false},
        {"one node left at the lower end", -10, 1.6, true, false},
        {"two nodes left at the lower end", -10, 2.6, true, false},
        {"three nodes left at the lower end", -10, 3.6, false, true},
        {"partly below", -5, 15, false, true},
        {"partly above", 8, 27.86, false, true},
        {"half a step short of both reaches", 1.6, 21.4, false, false},
        {"within two steps of both edges, all nodes kept", 1.8, 21.2, false, false},
        {"the whole width", 0, 22.86, false, true},
    };
    Tally tally;
    for (int kernel : {0, 1}) {
        for (int side : {0, 1, 2, 3}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.what) + ", side " + std::to_string(side) + modeName(kernel));
                const bool turned = side >= 2;
                tpl::Project project = tinyTask(kernel, 60, 22.86);
                const int low = turned ? 3 : 0;
                const int high = turned ? 2 : 1;
                const bool testedLow = side == low;
                tpl::Port in = flatPort(1, "in", testedLow ? high : low, testedLow ? 60 : 0, 4, 18);
                tpl::Port tested = flatPort(2, "out", side, testedLow ? 0 : 60, c.from, c.to);
                project.ports = {in, tested};
                if (turned) {
                    std::swap(project.xMax, project.yMax);
                }
                const PortClaims claims = portClaims(tpl::checkProject(project), QStringLiteral("out"));
                EXPECT_EQ(claims.noNodes, c.noNodes) << errorsOf(project);
                EXPECT_EQ(claims.shrunk, c.shrunk);
                expectPortClaimsHold(project, tally);
            }
        }
    }
    std::cout << "apertures: " << tally.text() << std::endl;
}

// A port the Check says the kernel moves computes as one drawn where the
// kernel puts it; one drawn on the kernel's last grid line stands there.
TEST_F(CheckAgainstKernel, NearestGridLineOnlyForAPortTheKernelMoves)
{
    const struct
    {
        const char *what;
        int port;
        double plane;
        bool moved;
        double kernelLine;   // where the kernel puts it
    } cases[] = {
        {"out port on the kernel's last grid line", 1, 41, false, 41},
        {"out port between the domain and that line", 1, 40.6, true, 41},
        {"out port just past the domain", 1, 40.3, true, 40},
        {"in port one step before the domain", 0, -1, true, 0},
        {"in port half a step before the domain", 0, -0.6, true, 0},
    };
    Tally tally;
    for (int kernel : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + modeName(kernel));
            tpl::Project drawn = reportGuide(kernel);
            drawn.xMax = 40;
            drawn.ports[1].planePos = 40;
            drawn.ports[c.port].planePos = c.plane;
            drawn.runTime = 0.2;
            const PortClaims claims = portClaims(tpl::checkProject(drawn), drawn.ports[c.port].name);
            EXPECT_EQ(claims.moved, c.moved) << errorsOf(drawn);
            EXPECT_FALSE(claims.refused);
            tpl::Project placed = drawn;
            placed.ports[c.port].planePos = c.kernelLine;
            const KernelOutcome a = runKernel(drawn);
            const KernelOutcome b = runKernel(placed);
            ASSERT_EQ(a.run.exitCode, 0) << a.run.console;
            ASSERT_FALSE(a.portSignalText.isEmpty());
            EXPECT_EQ(a.portSignalText, b.portSignalText);
            expectPortClaimsHold(drawn, tally);
        }
    }
    std::cout << "grid lines: " << tally.text() << std::endl;
}

// A wall or a dielectric the Check says is cut computes as one cut half a
// step past the kernel's grid; one it keeps whole differs from one cut at
// the domain's edge.
TEST_F(CheckAgainstKernel, ShapePartCalledDiscardedExactlyWhereTheKernelDropsIt)
{
    // 40 x 22.86 mm at DELTA 1: the grid ends at 41 and 23, half a step past
    // them lie 41.5 and 23.5.
    const struct
    {
        const char *what;
        bool alongX;   // the shape reaches past X_MAX, else past Y_MAX
        double reach;  // where it ends
        bool discarded;
        double same;   // a cut that computes the same
        double other;  // a cut that computes otherwise, for a dielectric (0: none)
    } cases[] = {
        {"to the kernel's last grid line", true, 41, false, 41, 40.4},
        {"to half a step past it", true, 41.5, false, 41, 40.4},
        {"beyond half a step past it", true, 42, true, 41.5, 40.4},
        {"far beyond it", true, 45, true, 41.5, 0},
        {"to half a step past the top grid line", false, 23.4, false, 23, 22.4},
        {"beyond half a step past the top grid line", false, 24, true, 23.5, 0},
    };
    int said = 0;
    int silent = 0;
    for (int kernel : {0, 1}) {
        for (int material : {0, 3}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.what) + (material == 0 ? ", metal" : ", dielectric") + modeName(kernel));
                tpl::Project base = reportGuide(kernel);
                base.xMax = 40;
                base.ports[1].planePos = 40;
                base.runTime = 0.2;
                const auto withShape = [&](double reach) {
                    tpl::Project p = base;
                    tpl::Shape s;
                    s.id = 5;
                    s.name = QStringLiteral("step");
                    s.kind = 0;
                    s.material = material;
                    s.eps = 4;
                    s.x1 = c.alongX ? 30 : 10;
                    s.x2 = c.alongX ? reach : 30;
                    s.y1 = c.alongX ? 0 : 17;
                    s.y2 = c.alongX ? 6 : reach;
                    p.shapes = {s};
                    return p;
                };
                const tpl::Project drawn = withShape(c.reach);
                bool warned = false;
                for (const QString &w : tpl::checkProject(drawn).warnings)
                    warned = warned || w.startsWith(QLatin1String("part of 'step' lies outside"));
                EXPECT_EQ(warned, c.discarded);
                (warned ? said : silent) += 1;
                const KernelOutcome a = runKernel(drawn);
                ASSERT_EQ(a.run.exitCode, 0) << a.run.console;
                ASSERT_FALSE(a.portSignalText.isEmpty());
                EXPECT_EQ(a.portSignalText, runKernel(withShape(c.same)).portSignalText);
                // Metal on the grid's last line may change nothing where the
                // border holds the field at zero anyway: a dielectric there
                // always shows in the signals.
                if (c.other > 0 && material == 3) {
                    EXPECT_NE(a.portSignalText, runKernel(withShape(c.other)).portSignalText);
                }
            }
        }
    }
    std::cout << "shape parts: " << said << " said discarded, " << silent << " kept" << std::endl;
}

// Seeded random tasks across X or Y: a flat port with its plane within a
// step and a half of the middle and one at an edge, either facing either
// way, their apertures crossing the edges or lying past them; each computed
// by the kernel of its mode.
class RandomPlacement : public CheckAgainstKernel, public ::testing::WithParamInterface<int>
{
};

tpl::Project randomTask(std::mt19937 &rng)
{
    const auto pick = [&rng](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    // Tenths of a millimetre: ends and planes fall on, between and half-way
    // between grid lines.
    const auto tenths = [&](double from, double to) {
        return pick(int(std::lround(from * 10)), int(std::lround(to * 10))) / 10.0;
    };
    const int kernel = pick(0, 1);
    const bool turned = pick(0, 1) == 1;
    const double length = pick(30, 60) + 0.3 * pick(0, 2);
    const double width = pick(20, 32) + 0.4 * pick(0, 1);
    tpl::Project p = tinyTask(kernel, length, width);
    const double gridEnd = std::floor(length) + 1;
    const auto anyEnd = [&]() {
        switch (pick(0, 5)) {
        case 0: return tenths(-30, -4);
        case 1: return tenths(width + 4, width + 30);
        case 2: return tenths(4, width - 4);
        case 3:
        case 4: return tenths(-4, 4);
        default: return tenths(width - 4, width + 4);
        }
    };
    // No aperture end half-way between grid lines: the port's nodes would
    // stand on half steps, where the kernel rounds some of them onto one
    // node and drops the repeats; the Check warns of that, and the set-up
    // set runs such ends against the kernel.
    const auto end = [&]() {
        const double at = anyEnd();
        return std::fabs(at - std::floor(at) - 0.5) < 1e-9 ? at + 0.1 : at;
    };
    // The second port stands at an edge, off the first one's grid line:
    // ports that share nodes share the bytes of their node sets.
    for (int id : {1, 2}) {
        const int side = turned ? pick(2, 3) : pick(0, 1);
        const double middle = pick(0, 1) == 0 ? length / 2 : gridEnd / 2;
        const double plane = id == 1 ? middle + 0.25 * pick(-6, 6) : (pick(0, 1) == 0 ? 0.0 : length);
        double from = end();
        double to = end();
        if (from > to)
            std::swap(from, to);
        if (to - from < 0.5)
            to = from + 1;
        p.ports.append(flatPort(id, id == 1 ? "a" : "b", side, plane, from, to));
    }
    if (turned)
        std::swap(p.xMax, p.yMax);
    return p;
}

TEST_P(RandomPlacement, EveryPortRemarkHoldsInTheKernelsRun)
{
    const unsigned seed = 20261215u + unsigned(GetParam());
    std::mt19937 rng(seed);
    Tally tally;
    for (int i = 0; i < 60; ++i) {
        const tpl::Project project = randomTask(rng);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", task " + std::to_string(i) + modeName(project.kernel));
        expectPortClaimsHold(project, tally);
        if (HasFatalFailure())
            return;
    }
    std::cout << "seed " << seed << ": " << tally.text() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPlacement, ::testing::Range(0, 4));
