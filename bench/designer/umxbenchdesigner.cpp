// Cost of the canvas on a project of 3000 shapes: per move, one snap plus one
// pick (the topmost shape under the pointer) and one lookup by block number
// at a random point, averaged over many points; then full paints of a
// 1920 x 1080 canvas into an offscreen image; then the wizard's refresh
// after a one-field edit of such a project; then the Check of every built-in
// sample, then the Check of extreme tasks, then the Check of a formula block
// of a million nodes and of one of 10^8 nodes. Prints figures only; with --paint, only the paints,
// with --refresh, only the refresh, with --check, only the samples' Check,
// with --extremes, only the extreme tasks, with --formula, only the formula
// blocks.

#include "canvasgeometry.h"
#include "canvassnap.h"
#include "extremesamples.h"
#include "extremetasks.h"
#include "calculationpage.h"
#include "checkpage.h"
#include "geometryview.h"
#include "kernelsetup.h"
#include "language.h"
#include "registry.h"
#include "mainwindow.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "taskpreview.h"
#include "tasksummary.h"
#include "tplproject.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTransform>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

tpl::Project bigProject(int count, std::mt19937 &rng)
{
    tpl::Project p;
    p.xMin = 0;
    p.xMax = 2000;
    p.yMin = 0;
    p.yMax = 1000;
    p.delta = 0.5;
    std::uniform_real_distribution<double> x(0, 2000), y(0, 1000), size(2, 30);
    for (int i = 0; i < count; ++i) {
        tpl::Shape s;
        s.id = i + 1;
        s.name = QStringLiteral("Shape %1").arg(i + 1);
        s.material = (i / 3) % 5; // every material and one unknown value
        const QPointF c(x(rng), y(rng));
        const double r = size(rng);
        switch (i % 3) {
        case 0:
            s.kind = 0;
            s.x1 = c.x() - r;
            s.x2 = c.x() + r;
            s.y1 = c.y() - r / 2;
            s.y2 = c.y() + r / 2;
            break;
        case 1:
            s.kind = 1;
            s.centre = c;
            s.outerRadius = r;
            s.innerRadius = i % 2 ? r / 2 : 0;
            s.endAngle = 2 * M_PI;
            break;
        default:
            s.kind = 2;
            for (int k = 0; k < 12; ++k) {
                const double a = k * 2 * M_PI / 12;
                s.vertices << c + r * (k % 2 ? 0.6 : 1.0) * QPointF(std::cos(a), std::sin(a));
            }
            break;
        }
        p.shapes << s;
    }
    return p;
}

// The whole validator on a project the first time, and again after a
// run-time edit, which it answers from what it keeps: the first issues and
// the milliseconds of each.
struct CheckTimes
{
    tpl::Issues issues;
    double first = 0;
    double again = 0;
};

CheckTimes checkTwice(tpl::Project project)
{
    CheckTimes times;
    QElapsedTimer timer;
    timer.start();
    times.issues = tpl::checkProject(project);
    times.first = timer.nsecsElapsed() / 1e6;
    project.runTime *= 1.01;
    timer.start();
    tpl::checkProject(project);
    times.again = timer.nsecsElapsed() / 1e6;
    return times;
}

} // namespace

// Milliseconds of full paints: right after the view changed (the grid
// picture drawn anew) and plain repaints (the grid picture kept, every shape drawn again),
// each the fastest and the median of several.
void benchPaint(tpl::Project project)
{
    GeometryView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1920, 1080);
    view.setProject(&project);
    view.show();
    QCoreApplication::processEvents();
    view.fitToDomain();
    view.setSelection({SelectionKind::Shape, project.shapes.first().id, -1});
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&image); // fonts and caches warm up once
    std::vector<double> zoomed, repaint;
    QElapsedTimer timer;
    for (int i = 0; i < 15; ++i) {
        // Two pixels taller or back: nearly the same picture, a new view.
        view.resize(1920, i % 2 ? 1080 : 1082);
        QCoreApplication::processEvents();
        image = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        timer.start();
        view.viewport()->render(&image);
        zoomed.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        view.viewport()->render(&image);
        repaint.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(zoomed.begin(), zoomed.end());
    std::sort(repaint.begin(), repaint.end());
    std::printf("  full paint at 1920x1080 (aim: under 40 ms)\n");
    std::printf("    view changed   fastest %5.1f ms, median %5.1f ms\n", zoomed.front(), zoomed[zoomed.size() / 2]);
    std::printf("    repaint        fastest %5.1f ms, median %5.1f ms\n", repaint.front(),
                repaint[repaint.size() / 2]);
}

// Milliseconds of the wizard's whole refresh (advice, validator, summary,
// task text and preview) after one typed change of the run time, on a
// project with one frequency and an active port.
void benchRefresh(tpl::Project project)
{
    for (tpl::Shape &shape : project.shapes)
        shape.material %= 4;
    tpl::Port in;
    in.id = project.nextFreeId();
    in.name = QStringLiteral("in");
    in.apertureFrom = 100;
    in.apertureTo = 900;
    in.active = true;
    in.amp = 1;
    project.ports = {in};
    project.frequencies = {4.0};
    MainWindow window;
    window.setProject(project);
    QDoubleSpinBox *time = window.calculationPage()->timeSpin;
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < 15; ++i) {
        timer.start();
        time->setValue(i % 2 ? 115.0 : 116.0);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const tpl::Issues issues = tpl::checkProject(window.currentProject());
    std::printf("Wizard refresh after a one-field edit, %lld shapes, one frequency\n",
                static_cast<long long>(project.shapes.size()));
    std::printf("  (%lld errors, %lld warnings; preview of %lld characters)\n",
                static_cast<long long>(issues.errors.size()), static_cast<long long>(issues.warnings.size()),
                static_cast<long long>(window.checkPage()->previewText->toPlainText().size()));
    std::printf("  refresh        fastest %5.1f ms, median %5.1f ms (aim: under 200 ms)\n", ms.front(),
                ms[ms.size() / 2]);

    // Where the time goes, each the fastest of five.
    const tpl::Project &p = window.currentProject();
    double check = 1e9, write = 1e9, summary = 1e9, show = 1e9;
    for (int i = 0; i < 5; ++i) {
        timer.start();
        const tpl::Issues found = tpl::checkProject(p);
        check = std::min(check, timer.nsecsElapsed() / 1e6);
        timer.start();
        const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(p);
        write = std::min(write, timer.nsecsElapsed() / 1e6);
        timer.start();
        const QString text = taskSummaryText(p, found, tasks);
        summary = std::min(summary, timer.nsecsElapsed() / 1e6);
        timer.start();
        window.checkPage()->summaryText->setPlainText(text);
        window.checkPage()->previewText->setPlainText(taskPreviewText(found, tasks));
        show = std::min(show, timer.nsecsElapsed() / 1e6);
    }
    std::printf("    validator %.1f ms, task text %.1f ms, summary %.1f ms, texts shown %.1f ms\n", check,
                write, summary, show);
    double setUp = 1e9;
    for (int i = 0; i < 5; ++i) {
        tpl::Issues found;
        timer.start();
        tpl::checkShapesOnKernelGrid(p, found);
        setUp = std::min(setUp, timer.nsecsElapsed() / 1e6);
    }
    std::printf("    of the validator, the kernel's block set-up over the written task %.1f ms\n", setUp);

    // The most frequencies the wizard still plans, split into tasks.
    tpl::Project wide = project;
    wide.shapes.clear();
    wide.frequencies.clear();
    wide.splitTasks = true;
    for (int i = 1; i <= 10000; ++i)
        wide.frequencies << i * 0.01;
    window.setProject(wide);
    ms.clear();
    for (int i = 0; i < 5; ++i) {
        timer.start();
        time->setValue(i % 2 ? 115.0 : 116.0);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("Wizard refresh after a one-field edit, 10000 frequencies in %d tasks\n",
                window.currentProject().partCount());
    std::printf("  refresh        fastest %5.1f ms, median %5.1f ms\n", ms.front(), ms[ms.size() / 2]);
}

// The Check section on every built-in sample at its defaults: the whole
// validator the first time a sample is checked, when its written task is
// read by the kernel's reader and every block placed by the kernel's rules,
// and again after an edit that leaves the geometry as it was.
void benchSampleChecks()
{
    double worst = 0, worstSetUp = 0, worstAgain = 0;
    QString worstId;
    QElapsedTimer timer;
    for (const tpl::samples::Sample &sample : tpl::samples::all()) {
        tpl::Project p = tpl::samples::build(sample, tpl::samples::defaults(sample)).project;
        timer.start();
        tpl::Issues part;
        tpl::checkShapesOnKernelGrid(p, part);
        const double setUp = timer.nsecsElapsed() / 1e6;
        p.runTime += 1;
        timer.start();
        const tpl::Issues found = tpl::checkProject(p);
        const double again = timer.nsecsElapsed() / 1e6;
        if (setUp > worstSetUp) {
            worstSetUp = setUp;
            worstAgain = again;
            worstId = sample.id;
        }
        worst = std::max(worst, again);
    }
    std::printf("Check of the built-in samples (%lld)\n", static_cast<long long>(tpl::samples::all().size()));
    std::printf("  kernel's block set-up over the written task, first time, the slowest (%s): %.1f ms\n",
                qPrintable(worstId), worstSetUp);
    std::printf("  whole validator after a run-time edit: %.1f ms there, %.1f ms the slowest (aim: under 100 ms)\n",
                worstAgain, worst);
}

// The whole validator, first time, on tasks whose lengths run to billions of
// grid steps and beyond, each with the count of its errors and the first.
void benchExtremeChecks()
{
    struct Task
    {
        QString what;
        tpl::Project project;
    };
    QList<Task> tasks;
    for (const double delta : {1e-30, 1e-20, 1e-9, 1e-8, 1e-7, 1e-5, 1e-3})
        tasks.append({QStringLiteral("absorber strip, DELTA %1 mm").arg(delta), extremetasks::absorberStrip(delta)});
    tasks.append({QStringLiteral("40 x 1e6 mm at DELTA 0.001 mm, full-height ports"), extremetasks::tallGuide()});
    // Each point of a line half-way between grid lines may round either way:
    // its nodes are taken one by one, a billion of them here.
    tasks.append({QStringLiteral("the same, aperture ends half-way between grid lines"),
                  extremetasks::tallGuide(0.0025, 999999.9975)});
    for (const double delta : {1e-5, 1e-7})
        tasks.append({QStringLiteral("dielectric ring and polygon, DELTA %1 mm").arg(delta),
                      extremetasks::withDielectrics(extremetasks::absorberStrip(delta))});
    tasks.append({QStringLiteral("absorber strip task, every coordinate near 1e35 mm"), extremetasks::farAway(1e35)});
    for (const double at : {1e35, -1e35}) {
        tpl::Project p = extremetasks::withDielectrics(extremetasks::absorberStrip(0.001));
        for (tpl::Shape &s : p.shapes) {
            s.x2 += at;
            s.y2 += at;
            s.outerRadius += std::fabs(at);
            for (QPointF &v : s.vertices)
                v += QPointF(at, at);
        }
        p.ports[1].apertureTo += at;
        tasks.append({QStringLiteral("shapes and an aperture reaching to %1 mm, DELTA 0.001 mm").arg(at), p});
    }
    // Values the kernel's #PARM check or its reader refuses, written as the
    // designer writes them.
    for (const double maximum : {3.4e38, 1e40, 1e-300}) {
        tasks.append({QStringLiteral("absorber strip task, Y_MAX %1 mm").arg(maximum),
                      extremetasks::stripReaching(false, maximum)});
    }
    tasks.append({QStringLiteral("absorber strip task, X_MAX 3.4e38 mm, bottom and top ports"),
                  extremetasks::stripReaching(true, 3.4e38)});
    // Lines of two billion points each, on a grid no kernel holds.
    tasks.append({QStringLiteral("ten ports, aperture ends half-way, Y -1e6...1e6 mm at DELTA 0.001 mm"),
                  extremetasks::tenHalfWayPorts()});
    // Every step refused by the reader.
    tasks.append({QStringLiteral("rotation sweep of 72 angles around a pivot at 1e40 mm"),
                  extremetasks::turnedAround(1e40, 72)});
    tasks.append({QStringLiteral("the rcs_airfoil sample, its pivot at 1e40 mm"), extremesamples::turnedAirfoil(1e40)});
    // As the designer opens it: written, then read back from its file.
    QTemporaryDir folder;
    for (const int angles : {37, 73}) {
        tpl::Project airfoil = extremesamples::turnedAirfoil(1e40);
        airfoil.angles.clear();
        for (int k = 0; k < angles; ++k)
            airfoil.angles << 180.0 * k / (angles - 1);
        airfoil.name = QStringLiteral("airfoil%1").arg(angles);
        tpl::exportProject(folder.path(), airfoil, {});
        tasks.append({QStringLiteral("the same with %1 angles, read back from its file").arg(angles),
                      tpl::readTaskFile(QDir(folder.path()).filePath(airfoil.name + QStringLiteral(".tpl"))).project});
    }
    // Lines of two billion points each on a grid a 64-bit kernel holds: the
    // set-up reaches the ports.
    for (const int ports : {10, 50}) {
        tasks.append({QStringLiteral("%1 ports, aperture ends half-way, 0.04 x 2e6 mm at DELTA 0.001 mm").arg(ports),
                      extremetasks::thinHalfWayGuide(ports)});
    }
    // The sample's file with its sweep comment's pivot moved by hand, its
    // step file turning about the pivot written.
    QTemporaryDir handEdited;
    QElapsedTimer timer;
    tasks.append({QStringLiteral("the airfoil file, its comment's pivot changed to 210,1e40"),
                  extremesamples::handTurnedAirfoil(handEdited.path(), QStringLiteral("1e40"))});
    const QStringList edited = QDir(handEdited.path()).entryList({QStringLiteral("*.tpl")});
    if (!edited.isEmpty()) {
        timer.start();
        tpl::readTaskFile(QDir(handEdited.path()).filePath(edited.first()));
        std::printf("Reader of the airfoil file whose comment's pivot was changed to 210,1e40: %.1f ms\n",
                    timer.nsecsElapsed() / 1e6);
        // The window's verdict holds the task files as written.
        timer.start();
        const qsizetype written = tpl::buildTaskFiles(tasks.last().project).value(0).taskText.size();
        std::printf("  its task file written (%lld characters): %.1f ms\n", static_cast<long long>(written),
                    timer.nsecsElapsed() / 1e6);
    }
    const bool english = isEnglish();
    setEnglish(true);
    std::printf("Check of extreme tasks, the first time and after a run-time edit (aim: well under 1000 ms)\n");
    for (const Task &task : tasks) {
        const CheckTimes times = checkTwice(task.project);
        const tpl::Issues &issues = times.issues;
        std::printf("  %-60s %8.1f ms, %6.1f ms, %lld errors, %lld warnings%s%s\n", qPrintable(task.what),
                    times.first, times.again, static_cast<long long>(issues.errors.size()),
                    static_cast<long long>(issues.warnings.size()), issues.errors.isEmpty() ? "" : ": ",
                    issues.errors.isEmpty() ? "" : qPrintable(issues.errors.first().left(60)));
    }
    setEnglish(english);
}

// An X-mode guide of side x side mm with ports on its left and right
// edges and a dielectric square set in by `margin` mm whose eps is `formula`.
tpl::Project formulaSquareTask(double side, double delta, double margin, const char *formula)
{
    tpl::Project p;
    p.name = QStringLiteral("block");
    p.kernel = 1;
    p.xMax = p.yMax = side;
    p.delta = delta;
    p.runTime = 1;
    p.frequencies = {10};
    p.signalFile = p.sMatrixFile = p.patternFile = p.name;
    p.sMatrixOn = false;
    p.ports = {extremetasks::flatPort(1, "a", 0, 0, 2, side - 2),
               extremetasks::flatPort(2, "b", 1, side, 2, side - 2)};
    tpl::Shape s;
    s.id = 5;
    s.name = QStringLiteral("block");
    s.kind = 0;
    s.material = 3;
    s.x1 = s.y1 = margin;
    s.x2 = s.y2 = side - margin;
    s.epsProfile = true;
    s.epsFormula = QString::fromLatin1(formula);
    p.shapes = {s};
    return p;
}

// The whole validator on a dielectric square of 1000 x 1000 mm at DELTA
// 0.1 mm (10^8 nodes) with a smooth eps formula, the first time, after a
// run-time edit and after an edit of the formula; then failing at its last
// node alone, where every other node must be shown to give a value; then
// with a root of x*x-x*x, which is 0 at every node but below 0 over any
// range of x: every node is evaluated.
void benchHugeFormulaBlock()
{
    struct Formula
    {
        const char *where;
        const char *text;
        const char *edited;
    } formulas[] = {
        {"smooth", "1+sin(x/50)*cos(y/70)", "1+sin(x/51)*cos(y/70)"},
        {"fails at the last node", "2+sqrt(999.95-x-y)", "2.5+sqrt(999.95-x-y)"},
        {"every node evaluated", "1+sqrt(x*x-x*x)+sin(x/50)*cos(y/70)", "1+sqrt(x*x-x*x)+sin(x/51)*cos(y/70)"},
    };
    const bool english = isEnglish();
    setEnglish(true);
    std::printf("Check of a dielectric square of 10^8 nodes with an eps formula, the first time, after a run-time "
                "edit and after a formula edit (aim: about 1000 ms)\n");
    QElapsedTimer timer;
    for (const Formula &formula : formulas) {
        tpl::Project p = formulaSquareTask(1010, 0.1, 5, formula.text);
        const CheckTimes times = checkTwice(p);
        const tpl::Issues &issues = times.issues;
        p.shapes[0].epsFormula = QString::fromLatin1(formula.edited);
        timer.start();
        const tpl::Issues edited = tpl::checkProject(p);
        const double afterEdit = timer.nsecsElapsed() / 1e6;
        std::printf("  %-24s %8.1f ms, %6.1f ms, %8.1f ms, %lld/%lld errors%s%s\n", formula.where, times.first,
                    times.again, afterEdit, static_cast<long long>(issues.errors.size()),
                    static_cast<long long>(edited.errors.size()), issues.errors.isEmpty() ? "" : ": ",
                    issues.errors.isEmpty() ? "" : qPrintable(issues.errors.first().left(110)));
    }
    setEnglish(english);
}

// The whole validator on a dielectric block of 1001 x 1001 nodes whose eps
// formula the kernel's set-up evaluates at every node: the first time,
// when the Check evaluates it at every node too, and after a run-time edit,
// when it evaluates nothing again; with a pole nowhere, at the block's
// centre (early in the kernel's order) and at its last node.
void benchFormulaBlock()
{
    struct Formula
    {
        const char *where;
        const char *text;
    } formulas[] = {
        {"no pole", "2+1/((x-37.3)^2+(y-52.1)^2)"},
        {"a pole at the centre node", "2+1/(x^2+y^2)"},
        {"a pole at the last node", "2+1/((x-250)^2+(y-250)^2)"},
    };
    const bool english = isEnglish();
    setEnglish(true);
    std::printf("Check of a dielectric rectangle of 1001 x 1001 nodes with an eps formula, the first time and after "
                "a run-time edit\n");
    for (const Formula &formula : formulas) {
        const CheckTimes times = checkTwice(formulaSquareTask(520, 0.5, 10, formula.text));
        const tpl::Issues &issues = times.issues;
        std::printf("  %-28s %8.1f ms, %6.1f ms, %lld errors%s%s\n", formula.where, times.first, times.again,
                    static_cast<long long>(issues.errors.size()), issues.errors.isEmpty() ? "" : ": ",
                    issues.errors.isEmpty() ? "" : qPrintable(issues.errors.first().left(110)));
    }
    setEnglish(english);
    benchHugeFormulaBlock();
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::mt19937 rng(12345);
    const int shapes = 3000;
    const tpl::Project project = bigProject(shapes, rng);
    // A 1200-pixel-wide view of the whole domain, y up.
    const double scale = 1200.0 / 2000.0;
    const QTransform toDevice(scale, 0, 0, -scale, 0, 1000 * scale);
    const SnapContext context{&project, scale, true, -1};
    if (app.arguments().contains(QStringLiteral("--paint"))) {
        benchPaint(project);
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--refresh"))) {
        benchRefresh(project);
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--check"))) {
        benchSampleChecks();
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--extremes"))) {
        benchExtremeChecks();
        return 0;
    }
    if (app.arguments().contains(QStringLiteral("--formula"))) {
        benchFormulaBlock();
        return 0;
    }

    std::uniform_real_distribution<double> x(0, 2000), y(0, 1000);
    std::uniform_int_distribution<int> id(1, shapes);
    const int rounds = 2000;
    double snapNs = 0, pickNs = 0, findNs = 0;
    long hits = 0, snapsTaken = 0;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        const QPointF p(x(rng), y(rng));
        timer.start();
        const SnapResult r = snapToTargets(context, p, true);
        snapNs += timer.nsecsElapsed();
        snapsTaken += r.snapped;

        const QPointF device = toDevice.map(p);
        timer.start();
        for (int k = project.shapes.size() - 1; k >= 0; --k) {
            if (hitTestShape(project.shapes[k], device, toDevice).kind != SelectionKind::None) {
                ++hits;
                break;
            }
        }
        pickNs += timer.nsecsElapsed();

        timer.start();
        const tpl::Shape *found = findShape(&project, id(rng));
        findNs += timer.nsecsElapsed();
        hits += found ? 0 : 1000000; // never: every id exists
    }
    std::printf("Canvas work on %d shapes (rectangles, circles, 12-vertex polygons), %d random points\n",
                shapes, rounds);
    std::printf("  snap           %8.1f us a point (%ld snapped to an object)\n", snapNs / rounds / 1e3,
                snapsTaken);
    std::printf("  pick           %8.1f us a point (%ld hits)\n", pickNs / rounds / 1e3, hits);
    std::printf("  find by id     %8.1f us\n", findNs / rounds / 1e3);
    std::printf("  snap + pick + find %6.1f us a point (aim: under 1000)\n",
                (snapNs + pickNs + findNs) / rounds / 1e3);
    benchPaint(project);
    benchRefresh(project);
    benchSampleChecks();
    benchExtremeChecks();
    benchFormulaBlock();
    return 0;
}
