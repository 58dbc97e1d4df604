// Task files whose port planes lie near the middle of the domain, on grids
// where the middle of the drawn domain and the middle of the kernel's grid
// (its last node lies on or up to one step beyond the written maximum) part:
// the kernel runs each as written, the designer reads it back with every
// port on the side the kernel's topology file records, its Check finds
// nothing to stop, and the task it writes again is the same task, which the
// kernel runs the same way.
#include "checkkernelhelpers.h"
#include "kerneltopology.h"
#include "taskfiles.h"
#include "taskreadback.h"
#include "taskreader.h"
#include "tplport.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <string>

using namespace checkkernel;

namespace {

struct SideCase
{
    const char *what;
    bool acrossX;        // INPUT_X: the plane across X, a left or right port
    double minimum;      // of the domain along the plane's axis, mm
    double maximum;
    double delta;
    double plane;
    int kernelSide;      // the side the kernel runs the port on
};

// The designer's half and the kernel's differ between (min + max)/2 and
// (min + grid maximum)/2.
const SideCase kCases[] = {
    {"0...80 at 1, on the drawn middle", true, 0, 80, 1, 40, 0},
    {"0...80 at 1, between the middles", true, 0, 80, 1, 40.25, 0},
    {"0...80 at 1, on the grid's middle", true, 0, 80, 1, 40.5, 0},
    {"0...80 at 1, past the grid's middle", true, 0, 80, 1, 40.75, 1},
    {"-20...61 at 2 (grid to 62), between the middles", true, -20, 61, 2, 20.75, 0},
    {"-20...61 at 2, past the grid's middle", true, -20, 61, 2, 21.25, 1},
    {"0...60 at 1 across Y, between the middles", false, 0, 60, 1, 30.25, 3},
    {"0...60 at 1 across Y, on the grid's middle", false, 0, 60, 1, 30.5, 3},
    {"0...60 at 1 across Y, past the grid's middle", false, 0, 60, 1, 30.75, 2},
    {"0...79.5 at 1.5 (grid to 81), between the middles", true, 0, 79.5, 1.5, 40.25, 0},
};

// A guide 40 mm wide along the case's axis: a flat (MAGNETIC) in port at the
// case's plane and a passive one on the far border, both 10...30 across, so
// that any frequency passes. The in port holds the drawn half as its side,
// as the designer used to give it: the side does not enter the file.
tpl::Project sideTask(const SideCase &c, int kernel)
{
    tpl::Project p = guide({10}, kernel);
    p.name = QStringLiteral("sides");
    p.signalFile = p.sMatrixFile = p.patternFile = p.name;
    p.delta = c.delta;
    p.runTime = 0.01;
    p.topology = true;
    double &low = c.acrossX ? p.xMin : p.yMin;
    double &high = c.acrossX ? p.xMax : p.yMax;
    low = c.minimum;
    high = c.maximum;
    (c.acrossX ? p.yMin : p.xMin) = 0;
    (c.acrossX ? p.yMax : p.xMax) = 40;
    for (tpl::Port &port : p.ports) {
        port.waveType = 1;
        port.apertureFrom = 10;
        port.apertureTo = 30;
    }
    tpl::Port &in = p.ports[0];
    in.ownPlanePos = true;
    in.planePos = c.plane;
    in.side = tpl::nearestSide(c.acrossX, p.xMin, p.xMax, p.yMin, p.yMax, c.plane);
    tpl::Port &out = p.ports[1];
    out.side = c.acrossX ? 1 : 2;
    return p;
}

struct Written
{
    KernelRun run;
    std::map<int, KernelTopologyPort> ports;
};

Written writeAndRun(const QTemporaryDir &folder, const tpl::Project &project)
{
    Written w;
    w.run = exportAndRun(folder, project);
    const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(project);
    if (!tasks.isEmpty() && !tasks.first().topologyFiles.isEmpty())
        w.ports = readTopologyPorts(folder.filePath(tasks.first().topologyFiles.first() + QStringLiteral(".tt")));
    return w;
}

std::string sideErrors(const tpl::Issues &issues)
{
    std::string out;
    for (const QString &e : issues.errors)
        out += e.toStdString() + '\n';
    return out;
}

} // namespace

TEST_F(CheckAgainstKernel, PortNearTheMiddleReadsBackOnTheKernelsSideAndWritesAgain)
{
    for (const int kernel : {1, 0}) {
        for (const SideCase &c : kCases) {
            SCOPED_TRACE(std::string(c.what) + (kernel == 1 ? ", X mode" : ", H mode"));
            const tpl::Project drawn = sideTask(c, kernel);
            QTemporaryDir first;
            ASSERT_TRUE(first.isValid());
            const Written original = writeAndRun(first, drawn);
            ASSERT_TRUE(original.run.finished);
            ASSERT_EQ(original.run.exitCode, 0) << original.run.console;
            ASSERT_EQ(original.ports.size(), 2u) << original.run.console;
            EXPECT_EQ(original.ports.at(1).type, kernelBorderType(c.kernelSide));

            const tpl::ReadResult read =
                tpl::readTaskFile(QDir(first.path()).filePath(drawn.name + QStringLiteral(".tpl")));
            ASSERT_TRUE(read.errors.isEmpty()) << read.errors.join('\n').toStdString();
            ASSERT_EQ(read.project.ports.size(), 2);
            for (const tpl::Port &port : read.project.ports) {
                SCOPED_TRACE(port.name.toStdString());
                EXPECT_EQ(kernelBorderType(port.side), original.ports.at(port.id).type);
            }
            EXPECT_EQ(read.project.ports[0].side, c.kernelSide);
            // Opened, the task has nothing the Check would stop, so it can be
            // written again, and what is written is the task read.
            const tpl::Issues issues = tpl::checkProject(read.project);
            EXPECT_TRUE(issues.errors.isEmpty()) << sideErrors(issues);
            EXPECT_EQ(readBackDifferences(drawn, first.path()), QStringList());

            QTemporaryDir second;
            ASSERT_TRUE(second.isValid());
            const Written again = writeAndRun(second, read.project);
            ASSERT_TRUE(again.run.finished);
            EXPECT_EQ(again.run.exitCode, 0) << again.run.console;
            ASSERT_EQ(again.ports.size(), 2u) << again.run.console;
            for (const auto &[number, port] : original.ports)
                EXPECT_EQ(again.ports.at(number).type, port.type) << "block " << number;
        }
    }
}

// The designer's own placing: a port whose side comes from the kernel's rule
// is taken by the Check as drawn and run by the kernel on that side, at
// planes stepped across the middle in quarter steps.
TEST_F(CheckAgainstKernel, PortSideByTheKernelsRuleIsTheSideTheKernelTakes)
{
    const SideCase grids[] = {
        {"0...80 at 1", true, 0, 80, 1, 0, 0},
        {"0...60 at 1 across Y", false, 0, 60, 1, 0, 0},
        {"-20...61 at 2", true, -20, 61, 2, 0, 0},
    };
    for (const SideCase &grid : grids) {
        const double drawnMiddle = (grid.minimum + grid.maximum) / 2;
        for (int quarter = -2; quarter <= 5; ++quarter) {
            SideCase c = grid;
            c.plane = drawnMiddle + quarter * grid.delta / 4;
            SCOPED_TRACE(std::string(grid.what) + " at " + std::to_string(c.plane));
            tpl::Project p = sideTask(c, quarter % 2 == 0 ? 1 : 0);
            tpl::Port &in = p.ports[0];
            in.side = tpl::kernelPortSide(p, c.acrossX, c.plane);
            const tpl::Issues issues = tpl::checkProject(p);
            EXPECT_TRUE(issues.errors.isEmpty()) << sideErrors(issues);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const Written w = writeAndRun(folder, p);
            ASSERT_EQ(w.run.exitCode, 0) << w.run.console;
            ASSERT_EQ(w.ports.count(1), 1u) << w.run.console;
            EXPECT_EQ(w.ports.at(1).type, kernelBorderType(in.side));
        }
    }
}
