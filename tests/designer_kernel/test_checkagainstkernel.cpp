// What the designer's Check and read report predict of a task, against what
// the kernel program does with it: the same tasks, written by the designer,
// computed unattended. A port below its cut-off on the grid is warned of
// exactly at the frequencies whose steps the kernel stops with "below cutoff
// of port"; a domain shorter than the kernel's ten grid steps is an error
// exactly when the kernel stops the steps; a port off the domain is said to
// be refused exactly when the kernel refuses to place it; an include name the
// kernel cannot open is named in the read report exactly when the kernel
// refuses the task; and a step that asks for fields leaves the one field file
// the designer names.
#include "checkkernelhelpers.h"
#include "language.h"
#include "portcutoff.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace checkkernel;

namespace {

// The steps (from 1) the kernel stopped because a port was below cut-off.
std::set<int> refusedSteps(const KernelRun &run)
{
    static const QRegularExpression error(
        QStringLiteral("ERROR in calculation \\(step (\\d+) of \\d+[^)]*\\): Frequency \\S+ is below cutoff of port"));
    std::set<int> steps;
    auto it = error.globalMatch(QString::fromStdString(run.console));
    while (it.hasNext())
        steps.insert(it.next().captured(1).toInt());
    return steps;
}

// The steps (from 1) whose frequency the Check names for some port.
std::set<int> warnedSteps(const tpl::Project &project)
{
    QSet<double> refused;
    for (const tpl::PortCutoffRefusal &r : tpl::portCutoffRefusals(project)) {
        for (double f : r.frequencies)
            refused.insert(f);
    }
    std::set<int> steps;
    for (int i = 0; i < project.frequencies.size(); ++i) {
        if (refused.contains(project.frequencies.at(i)))
            steps.insert(i + 1);
    }
    return steps;
}

bool warnsOfCutoff(const tpl::Project &project)
{
    for (const QString &w : tpl::checkProject(project).warnings) {
        if (w.contains(QLatin1String("below cutoff of port")))
            return true;
    }
    return false;
}

// The band the port carries on this grid, as the Check finds it.
std::pair<double, double> band(const tpl::Project &project)
{
    tpl::Project probe = project;
    probe.frequencies = {0.5};
    const QList<tpl::PortCutoffRefusal> refusals = tpl::portCutoffRefusals(probe);
    if (refusals.isEmpty())
        return {std::nan(""), std::nan("")};
    return {refusals.first().bandFrom, refusals.first().bandTo};
}

// Frequencies 100 Hz past the edge of the band on either side, a step the
// task text keeps (ten significant digits) up to 1000 GHz.
double hertzBelow(double ghz)
{
    return (std::floor(ghz * 1e7) - 1) / 1e7;
}

double hertzAbove(double ghz)
{
    return (std::ceil(ghz * 1e7) + 1) / 1e7;
}

} // namespace

TEST_F(CheckAgainstKernel, CutoffWarningNamesExactlyTheStepsTheKernelStops)
{
    const tpl::Project h = guide({10}, 0);
    const tpl::Project x = guide({10}, 1);
    const tpl::Project filled = guide({10}, 0, 6);
    const auto [hFrom, hTo] = band(h);
    const auto [xFrom, xTo] = band(x);
    const auto [filledFrom, filledTo] = band(filled);
    ASSERT_NEAR(hFrom, 6.557, 0.05);
    ASSERT_NEAR(xFrom, hFrom, 1e-6);
    ASSERT_NEAR(filledFrom, hFrom / std::sqrt(6.0), 0.1);
    // High above its cut-off a filled port fails on the grid itself, still
    // below the frequency the grid step allows.
    ASSERT_GT(filledTo, 20);
    ASSERT_LT(filledTo, 75);

    struct Case
    {
        std::string what;
        tpl::Project project;
        QList<double> frequencies;
        int refusedSteps;   // how many steps the kernel stops
    };
    std::vector<Case> cases = {
        {"single frequency below", h, {4}, 1},
        {"single frequency inside", h, {10}, 0},
        {"list with one below", h, {5, 7.3, 9.1}, 1},
        {"sweep across the cut-off", h, {6, 6.25, 6.5, 6.75, 7}, 3},
        {"X mode list", x, {4, 10}, 1},
    };
    // Close to each edge on either side, one step each: in one task the two
    // would share their file names.
    const struct
    {
        const char *what;
        const tpl::Project &project;
        double edge;
        bool lower;
    } edges[] = {
        {"H mode cut-off", h, hFrom, true},
        {"X mode cut-off", x, xFrom, true},
        {"filled port's cut-off", filled, filledFrom, true},
        {"filled port's upper edge on the grid", filled, filledTo, false},
    };
    for (const auto &e : edges) {
        cases.push_back({std::string("below the ") + e.what, e.project, {hertzBelow(e.edge)}, e.lower ? 1 : 0});
        cases.push_back({std::string("above the ") + e.what, e.project, {hertzAbove(e.edge)}, e.lower ? 0 : 1});
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project project = c.project;
        project.frequencies = c.frequencies;
        ASSERT_TRUE(tpl::checkProject(project).errors.isEmpty())
            << tpl::checkProject(project).errors.join('\n').toStdString();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const KernelRun run = exportAndRun(folder, project);
        ASSERT_TRUE(run.finished) << run.console;
        const std::set<int> refused = refusedSteps(run);
        EXPECT_EQ(int(refused.size()), c.refusedSteps) << run.console;
        EXPECT_EQ(warnedSteps(project), refused) << run.console;
        EXPECT_EQ(warnsOfCutoff(project), !refused.empty());
        EXPECT_EQ(run.exitCode, refused.empty() ? 0 : 2) << run.console;
    }
}

TEST_F(CheckAgainstKernel, ShortDomainErrorStandsExactlyWhereTheKernelStopsTheSteps)
{
    // DELTA 0.5715 mm: the kernel's grid has one node beyond the written
    // maximum, so nine written steps make the ten it needs.
    const struct
    {
        const char *what;
        bool alongY;
        double length;   // mm from the minimum
        bool refused;
    } cases[] = {
        {"eight steps", false, 8 * 0.5715, true},
        {"just short of nine steps", false, 5.14, true},
        {"nine steps", false, 5.1435, false},
        {"ten steps", false, 5.715, false},
        {"just short of nine steps along Y", true, 5.14, true},
        {"nine steps along Y", true, 5.1435, false},
    };
    for (int kernel : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kernel == 1 ? ", X mode" : ", H mode"));
            tpl::Project project = guide({10}, kernel);
            project.xMax = c.length;
            if (c.alongY)
                project = alongY(project);
            const bool checked = checkHasError(project, c.alongY ? QStringLiteral("< 10*(Y_max-Y_min)")
                                                                 : QStringLiteral("< 10*(X_max-X_min)"));
            EXPECT_EQ(checked, c.refused) << errorsOf(project);
            // Nothing else in the task is wrong.
            EXPECT_EQ(tpl::checkProject(project).errors.size(), checked ? 1 : 0) << errorsOf(project);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const KernelRun run = exportAndRun(folder, project);
            ASSERT_TRUE(run.finished) << run.console;
            const bool stopped = consoleHas(run, c.alongY ? "< 10*(Y_max-Y_min)" : "< 10*(X_max-X_min)");
            EXPECT_EQ(stopped, c.refused) << run.console;
            EXPECT_EQ(checked, stopped) << run.console;
            EXPECT_EQ(run.exitCode, stopped ? 2 : 0) << run.console;
        }
    }
}

TEST_F(CheckAgainstKernel, PortOffTheDomainIsCalledRefusedExactlyWhenTheKernelRefusesIt)
{
    // The kernel's grid ends at X_MAX + DELTA (X_MAX on the grid), and it
    // takes a port up to one step beyond either end of it; two steps beyond
    // X_MAX lie on that limit, where its own arithmetic decides: the WR-90
    // grid keeps the port, the 1 mm grid of 40 mm refuses it. A port it
    // keeps off the domain is named unless it stands on the kernel's last
    // grid line, where the kernel computes it as drawn.
    const struct
    {
        const char *what;
        double xMax;
        double delta;
        int port;          // 0 the left port at X_MIN, 1 the right one at X_MAX
        int steps;         // how many steps beyond its end (outwards)
        bool refused;
        bool named;        // the Check names the port as off the domain
    } cases[] = {
        {"left port at X_MIN", 5.715, 0.5715, 0, 0, false, false},
        {"left port at X_MIN - DELTA", 5.715, 0.5715, 0, 1, false, true},
        {"left port at X_MIN - 2 DELTA", 5.715, 0.5715, 0, 2, true, true},
        {"right port at X_MAX", 5.715, 0.5715, 1, 0, false, false},
        {"right port at X_MAX + DELTA", 5.715, 0.5715, 1, 1, false, false},
        {"right port at X_MAX + 2 DELTA", 5.715, 0.5715, 1, 2, false, true},
        {"right port at X_MAX + 3 DELTA", 5.715, 0.5715, 1, 3, true, true},
        {"1 mm grid, right port at X_MAX + DELTA", 40, 1, 1, 1, false, false},
        {"1 mm grid, right port at X_MAX + 2 DELTA", 40, 1, 1, 2, true, true},
    };
    const QString refusal = QStringLiteral("the kernel will refuse to place it");
    const QString outside = QStringLiteral("lies outside the computational domain");
    for (int kernel : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kernel == 1 ? ", X mode" : ", H mode"));
            tpl::Project project = guide({10}, kernel);
            project.xMax = c.xMax;
            project.delta = c.delta;
            tpl::Port &port = project.ports[c.port];
            port.ownPlanePos = true;
            port.planePos = c.port == 0 ? -c.steps * c.delta : c.xMax + c.steps * c.delta;
            const bool called = checkHasError(project, refusal);
            EXPECT_EQ(checkHasError(project, outside), c.named) << errorsOf(project);
            EXPECT_EQ(tpl::checkProject(project).errors.size(), c.named ? 1 : 0) << errorsOf(project);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const KernelRun run = exportAndRun(folder, project);
            ASSERT_TRUE(run.finished) << run.console;
            const bool refused = consoleHas(run, "in #LINK_LIST section x0 must be");
            EXPECT_EQ(refused, c.refused) << run.console;
            EXPECT_EQ(called, refused) << errorsOf(project) << "\n" << run.console;
            EXPECT_EQ(run.exitCode, refused ? 1 : 0) << run.console;
        }
    }
}

// The kernels' own reference guide: its far port stands at X_MAX + DELTA, on
// the kernel's last grid line, where the kernel computes it as drawn. The
// Check read from the file says nothing of its place, and the kernel
// computes the file as it is.
TEST_F(CheckAgainstKernel, ReferenceGuidesFarPortStandsWhereDrawn)
{
    QFile source(QStringLiteral(UMX_TEST_DATA_DIR "/kernel_run_h/guide.tpl"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("guide.tpl"));
    QFile task(path);
    ASSERT_TRUE(task.open(QIODevice::WriteOnly));
    task.write("#UMX_QZ_H\r\n" + source.readAll());
    task.close();

    const tpl::ReadResult read = tpl::readTaskFile(path, false);
    ASSERT_TRUE(read.errors.isEmpty()) << read.errors.join('\n').toStdString();
    ASSERT_EQ(read.project.ports.size(), 2);
    EXPECT_EQ(read.project.ports.at(1).planePosition(read.project.xMin, read.project.xMax, read.project.yMin,
                                                     read.project.yMax),
              41.0);
    EXPECT_FALSE(checkHasError(read.project, QStringLiteral("port"))) << errorsOf(read.project);

    const KernelRun run = RunKernelProgram(UMX_QZH_PATH, folder.path(), QStringLiteral("guide.tpl"));
    ASSERT_TRUE(run.finished) << run.console;
    EXPECT_EQ(run.exitCode, 0) << run.console;
}

TEST_F(CheckAgainstKernel, ReadReportNamesTheIncludeLinesTheKernelRefuses)
{
    // Two frequencies: the task includes its step macro file.
    const tpl::Project project = guide({8, 10}, 0);
    const struct
    {
        const char *what;
        const char *tail;   // put after the include name
    } cases[] = {
        {"as written", ""},
        {"a comment after the name", " ! the steps"},
        {"a trailing blank", " "},
        {"a trailing tab", "\t"},
        {"blanks before the name", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(tpl::exportProject(folder.path(), project, {}).ok);
        const QString path = folder.filePath(QStringLiteral("guide.tpl"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const QByteArray line = "#include guide_step.h\r\n";
        ASSERT_TRUE(text.contains(line));
        text.replace(line, c.tail ? "#include guide_step.h" + QByteArray(c.tail) + "\r\n"
                                  : QByteArray("#include  \tguide_step.h\r\n"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();

        const tpl::ReadResult read = tpl::readTaskFile(path, false);
        ASSERT_TRUE(read.errors.isEmpty());
        EXPECT_EQ(read.project.frequencies, project.frequencies);
        const KernelRun run = RunKernelProgram(program(project), folder.path(), QStringLiteral("guide.tpl"));
        ASSERT_TRUE(run.finished) << run.console;
        const bool refused = run.console.find("can't open include file") != std::string::npos;
        EXPECT_EQ(refused, run.exitCode == 1) << run.console;
        EXPECT_EQ(!read.messages.isEmpty(), refused) << read.messages.join('\n').toStdString() << "\n" << run.console;
    }
}

// Each step that asks for fields writes one .ex file, in both modes, and
// nothing else of the field files: the names the summary counts.
TEST_F(CheckAgainstKernel, FieldStepsWriteOneExFileEach)
{
    for (int kernel : {0, 1}) {
        SCOPED_TRACE(kernel == 1 ? "X mode" : "H mode");
        tpl::Project project = guide({8, 9, 10}, kernel);
        project.fieldExport = 2;
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const KernelRun run = exportAndRun(folder, project);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(project);
        ASSERT_EQ(tasks.size(), 1);
        QStringList named;
        for (const QString &name : tasks.first().fieldFiles)
            named << name + QStringLiteral(".ex");
        named.sort();
        const QStringList written =
            QDir(folder.path()).entryList({"*.ex", "*.ey", "*.hz", "*.em", "*.ef"}, QDir::Files, QDir::Name);
        EXPECT_EQ(written, named);
        EXPECT_EQ(named.size(), 3);
    }
}
