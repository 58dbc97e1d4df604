// Extreme tasks beside the kernel programs: eps formulas as deep and as long
// as the kernel's reader lets them be, coordinates far beyond what the
// kernel can hold, a Check that has no writable temporary folder, a
// magnetised plasma drawn past each edge, and sweeps whose steps the
// kernel's reader refuses or its set-up stops. Each row gives what the Check
// must say and what the kernel does with the same task: its exit code and
// its words.
#include "checkkernelhelpers.h"
#include "extremesamples.h"
#include "taskreader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

using namespace checkkernel;

namespace {

using Task = std::function<tpl::Project(int kernel)>;


Task guideWithShapes(const QList<tpl::Shape> &shapes)
{
    return [shapes](int kernel) { return guideWith(kernel, [&shapes](tpl::Project &p) { p.shapes = shapes; }); };
}

Task guideWithShape(const tpl::Shape &shape)
{
    return guideWithShapes({shape});
}

// A guide 40 x 20 mm at DELTA 1 between flat ports over its width.
Task smallGuideWith(const tpl::Shape &shape)
{
    return [shape](int kernel) {
        tpl::Project p = tinyTask(kernel, 40, 20);
        p.ports.append(flatPort(1, "a", 0, 0, 2, 18));
        p.ports.append(flatPort(2, "b", 1, 40, 2, 18));
        p.shapes = {shape};
        return p;
    };
}

// A magnetised plasma on the 40 x 20 guide.
Task magnetisedPlasma(double x1, double y1, double x2, double y2)
{
    tpl::Shape s = rectShape(3, x1, y1, x2, y2);
    s.nOn = true;
    s.nValue = 1e17;
    s.bOn = true;
    s.bValue = 0.1;
    return smallGuideWith(s);
}

// Three shapes, each present in one variant only, in this order of steps.
Task sweepOf(const QList<tpl::Shape> &shapes, const QStringList &names)
{
    return [shapes, names](int kernel) {
        tpl::Project p = guideWith(kernel, [&shapes](tpl::Project &q) { q.shapes = shapes; });
        for (int i = 0; i < shapes.size(); ++i) {
            tpl::Variant v;
            v.name = names.at(i);
            v.suffix = names.at(i);
            for (int j = 0; j < shapes.size(); ++j) {
                if (j != i)
                    v.disabledShapes.append(shapes.at(j).id);
            }
            p.variants.append(v);
        }
        return p;
    };
}

tpl::Shape withId(tpl::Shape s, int id, const char *name)
{
    s.id = id;
    s.name = QString::fromUtf8(name);
    return s;
}

const tpl::Shape kTopStrip = withId(rectShape(2, 10, 27.5, 50, 30), 5, "top");
const tpl::Shape kRightStrip = withId(rectShape(2, 57.5, 5, 60, 25), 6, "right");
const tpl::Shape kFar = withId(rectShape(0, 10, 5, 1e40, 10), 7, "far");

// Blocks the writer derives from what is drawn: a sector turned past 2*pi by
// the rotation sweep, and the window of a rectangular pulse of no length.
Task turnedSector()
{
    return [](int kernel) {
        tpl::Project p = guideWith(kernel, [](tpl::Project &q) {
            tpl::Shape s = piece(1, 3);
            s.centre = QPointF(30, 15);
            s.innerRadius = 0;
            s.outerRadius = 5;
            s.startAngle = 0;
            s.endAngle = 1.5;
            q.shapes = {s};
        });
        p.rotationOn = true;
        p.rotatedShapes = {5};
        p.angles = {0, 300};
        p.referenceStep = false;
        return p;
    };
}

// A full ring `width` mm wide whose inner circle of `radius` mm passes
// through the middle of the 60 x 30 guide, its centre far to the left.
tpl::Shape hugeSector(int material, double radius, double width)
{
    tpl::Shape s = piece(1, material);
    s.centre = QPointF(20 - radius, 15);
    s.innerRadius = radius;
    s.outerRadius = radius + width;
    s.startAngle = 0;
    s.endAngle = 6.283;
    return s;
}

Task pulseOfNoLength()
{
    return [](int kernel) {
        return guideWith(kernel, [](tpl::Project &p) {
            p.ports[0].pulse = 2;
            p.ports[0].pulseCentre = 0.005;
            p.ports[0].pulseDuration = 0;
        });
    };
}

// The airfoil sample with its pivot at 1e40 mm and its run cut to a few
// time steps: the reader takes the reference step and refuses the airfoil
// at every angle. Read back from its written file too, as the designer
// opens it.
tpl::Project farPivotAirfoil(int kernel)
{
    tpl::Project p = extremesamples::turnedAirfoil(1e40);
    p.kernel = kernel;
    p.runTime = 0.05;
    p.sMatrixOn = false;
    p.patternOn = false;
    return p;
}

tpl::Project farPivotAirfoilReadBack(int kernel)
{
    QTemporaryDir folder;
    const tpl::Project written = farPivotAirfoil(kernel);
    EXPECT_TRUE(tpl::exportProject(folder.path(), written, {}).ok);
    tpl::Project p = tpl::readTaskFile(QDir(folder.path()).filePath(written.name + QStringLiteral(".tpl"))).project;
    p.kernel = kernel;
    return p;
}

// A dielectric on the 40 x 20 guide whose eps is the formula given.
Task epsFormulaOf(const QString &formula)
{
    tpl::Shape s = rectShape(3, 10, 5, 20, 15);
    s.epsProfile = true;
    s.epsFormula = formula;
    return smallGuideWith(s);
}

// 2 inside `depth` pairs of brackets.
QString nested(int depth)
{
    return QString(depth, QLatin1Char('(')) + QLatin1Char('2') + QString(depth, QLatin1Char(')'));
}

// 2+0+0... of `length` characters.
QString sumOf(int length)
{
    QString sum = length % 2 ? QStringLiteral("2") : QStringLiteral("2.");
    while (sum.size() < length)
        sum += QStringLiteral("+0");
    return sum;
}

const char *const kLongLine = "A line of the task is longer than 19998 characters";

const KernelVerdictRow kRows[] = {
    // The kernel's evaluator takes any depth and length its reader hands
    // it; the Check's own parser stops short of both.
    {"an eps formula in 999 brackets", epsFormulaOf(nested(999)), {0, 1}, 0, {}, {}},
    {"an eps formula in 1,000 brackets", epsFormulaOf(nested(1000)), {0, 1}, 0, {}, {}},
    {"an eps formula 2+ in 1,000 brackets", epsFormulaOf(nested(1000).replace("2", "2+")), {0, 1}, 2,
     {"abnormal expression"}, {"the eps formula of 'piece' could not be parsed", "abnormal expression"}},
    {"an eps sum of 7,001 characters", epsFormulaOf(sumOf(7001)), {0, 1}, 0, {}, {}},
    {"an eps sum of 8,001 characters", epsFormulaOf(sumOf(8001)), {0, 1}, 0, {}, {}},
    {"an eps sum of 19,001 characters", epsFormulaOf(sumOf(19001)), {0, 1}, 0, {}, {}},
    // Written into a line of 19,998 characters, the longest the kernel's
    // reader takes, and of one more.
    {"an eps sum of 19,959 characters", epsFormulaOf(sumOf(19959)), {0, 1}, 0, {}, {}},
    {"an eps sum of 19,960 characters", epsFormulaOf(sumOf(19960)), {0, 1}, 1, {kLongLine},
     {"the kernel cannot read the task", kLongLine}, {"could not be parsed"}},
    {"an eps formula in 100,000 brackets", epsFormulaOf(nested(100000)), {0, 1}, 1, {kLongLine},
     {"the kernel cannot read the task", kLongLine}, {"could not be parsed"}},
    // The kernel holds 1e35 mm and computes the part on its grid.
    {"a metal rectangle reaching 1e35 mm", guideWithShape(rectShape(0, 10, 5, 1e35, 10)), {0, 1}, 0, {}, {}},
    {"a dielectric reaching 1e35 mm", guideWithShape(rectShape(3, 10, 5, 1e35, 10)), {0, 1}, 0, {}, {}},
    {"a metal rectangle from 1e35 to 2e35 mm", guideWithShape(rectShape(0, 1e35, 5, 2e35, 10)), {0, 1}, 2,
     {"Very big Xmin for block 5"}, {"'piece' lies so far from the kernel's grid"}},
    {"a metal rectangle reaching 1e40 mm", guideWithShape(rectShape(0, 10, 5, 1e40, 10)), {0, 1}, 1,
     {"abnormal function"}, {"'piece': the kernel cannot read the block of this shape", "abnormal function"}},
    {"a dielectric from 1e40 mm on", guideWithShape(rectShape(3, 1e40, 5, 2e40, 10)), {0, 1}, 1,
     {"abnormal function"}, {"'piece': the kernel cannot read the block of this shape"}},
    {"the thin absorber strip on the top edge, no temporary folder", guideWithShape(rectShape(2, 10, 27.5, 50, 30)),
     {0, 1}, 2, {"Ymax - Ymin for block 5 must be >= 2*delta"}, {"'piece' is too thin along Y"}, {}, true},
    {"the metal rectangle at 41.6...45 on X_MAX 40, no temporary folder", smallGuideWith(rectShape(0, 41.6, 0, 45, 6)),
     {0, 1}, 2, {"Xmax < Xmin for block 5"}, {"'piece' does not reach the kernel's grid"}, {}, true},
    {"a magnetised plasma wholly above the top edge", magnetisedPlasma(10, 23, 20, 25), {1}, 2, {"Ymax < Ymin for block 5"},
     {"'piece' does not reach the kernel's grid"}},
    {"a magnetised plasma wholly below the bottom edge", magnetisedPlasma(10, -5, 20, -3), {1}, 2, {"Ymax < Ymin for block 5"},
     {"'piece' does not reach the kernel's grid"}},
    {"a magnetised plasma wholly left of the left edge", magnetisedPlasma(-5, 5, -3, 15), {1}, 2, {"Xmax < Xmin for block 5"},
     {"'piece' does not reach the kernel's grid"}},
    {"a magnetised plasma wholly right of the right edge", magnetisedPlasma(43, 5, 45, 15), {1}, 2, {"Xmax < Xmin for block 5"},
     {"'piece' does not reach the kernel's grid"}},
    {"a magnetised plasma across the top edge", magnetisedPlasma(10, 15, 20, 25), {1}, 0, {}, {}},
    {"a magnetised plasma across the bottom edge", magnetisedPlasma(10, -5, 20, 5), {1}, 0, {}, {}},
    {"a magnetised plasma across the left edge", magnetisedPlasma(-5, 5, 5, 15), {1}, 0, {}, {}},
    {"a magnetised plasma across the right edge", magnetisedPlasma(35, 5, 45, 15), {1}, 0, {}, {}},
    // The reader stops at the far block; the strip's fault in the same step
    // is found all the same.
    {"a rectangle reaching 1e40 mm beside the thin strip on the top edge", guideWithShapes({kFar, kTopStrip}), {0, 1},
     1, {"ERROR in .tpl (step 1 of 1)", "abnormal function"},
     {"'far': the kernel cannot read the block of this shape", "'top' is too thin along Y"}},
    {"a sector the rotation turns past 2*pi", turnedSector(), {0, 1}, 1, {"ERROR in .tpl (step 2 of 2)", "> 2*PI"},
     {"'piece' at a rotation by 300 deg. gets the sector angles"}},
    {"a rectangular pulse of no length", pulseOfNoLength(), {0, 1}, 1, {"Tmin(0.005) >= Tmax(0.005)"},
     {"port 'a' has a rectangular pulse of zero duration"}},
    {"a sweep: two steps the set-up stops, then one the reader refuses",
     sweepOf({kTopStrip, kRightStrip, kFar}, {"top", "right", "far"}), {0, 1}, 1,
     {"ERROR in calculation (step 1 of 3", "ERROR in calculation (step 2 of 3", "ERROR in .tpl (step 3 of 3)"},
     {"'top' is too thin along Y", "'right' is too thin along X", "'far': the kernel cannot read the block of "
                                                                         "this shape in variant 'far'"}},
    {"a sweep: the reader refuses the first step, the set-up stops the next",
     sweepOf({kFar, kTopStrip}, {"far", "top"}), {0, 1}, 1, {"ERROR in .tpl (step 1 of 2)"},
     {"'far': the kernel cannot read the block of this shape in variant 'far'", "'top' is too thin along Y"}},
    // Domain maxima the designer's fields hold but the kernel does not.
    {"the strip task with Y_MAX 3.4e38 mm", [](int kernel) { return extremetasks::stripReaching(false, 3.4e38, kernel); },
     {0, 1}, 1, {"abnormal function"}, {"the kernel cannot read the task", "abnormal function"}},
    {"the strip task with Y_MAX 1e40 mm", [](int kernel) { return extremetasks::stripReaching(false, 1e40, kernel); },
     {0, 1}, 1, {"abnormal function"}, {"the kernel cannot read the task", "abnormal function"}},
    {"the strip task with Y_MAX 1e-300 mm", [](int kernel) { return extremetasks::stripReaching(false, 1e-300, kernel); },
     {0, 1}, 1, {"abnormal function"}, {"the kernel cannot read the task", "abnormal function"}},
    {"the strip task with X_MAX 3.4e38 mm and bottom and top ports",
     [](int kernel) { return extremetasks::stripReaching(true, 3.4e38, kernel); }, {0, 1}, 1, {"abnormal function"},
     {"the kernel cannot read the task", "abnormal function"}},
    // Ten lines of two billion points each: the grid, past what any 64-bit
    // kernel can take, is refused for its memory before any port is set up.
    {"ten ports with aperture ends half-way on a 2,000,000 mm guide at DELTA 0.001 mm",
     [](int kernel) { return extremetasks::tenHalfWayPorts(kernel); }, {0, 1}, 2,
     {"Not enough memory: the grid and its files need"}, {"Not enough memory: the grid and its files need"}, {"p1"}},
    // Arcs of billions of points of which a few dozen cross the guide: the
    // set-up walks and keeps only those, in the room of a small address
    // space.
    {"a metal ring sector of radius 2e8 mm across the guide", guideWithShape(hugeSector(0, 2e8, 10)), {0, 1}, 0, {},
     {}, {}, false, rlim_t(3) << 30},
    {"an absorber ring of radius 2e9 mm across the guide", guideWithShape(hugeSector(2, 2e9, 3)), {0, 1}, 0, {}, {},
     {}, false, rlim_t(3) << 30},
    // Every angle's step is refused by the reader: named once, at each.
    {"a rotation sweep around a pivot at 1e40 mm", [](int kernel) {
         tpl::Project p = extremetasks::turnedAround(1e40, 3, kernel);
         p.shapes.removeFirst();
         return p;
     },
     {0, 1}, 1, {"abnormal function"}, {"'quad': the kernel cannot read the block of this shape at a rotation by 0 deg.,"
                                         " at a rotation by 120 deg., at a rotation by 240 deg."}},
    // Every angle refused by the reader (it quotes the block, too long for
    // its words to follow on the console): the Check reads each step once
    // and the refused ones once more without the airfoil.
    {"the airfoil sample, its pivot at 1e40 mm", farPivotAirfoil, {0, 1}, 1,
     {"ERROR in .tpl (step 2 of 38)", "In{L 10000000000000000000000000000000000000000.0+"},
     {"'airfoil': the kernel cannot read the block of this shape at a rotation by 0 deg., at a rotation by 5 deg.,",
      " at a rotation by 180 deg. and stops the run at that step"}},
    // Read back, the airfoil's vertices are lines of one point, which the
    // Check names as such and the kernel refuses.
    {"the airfoil sample read back from its file, its pivot at 1e40 mm", farPivotAirfoilReadBack, {0, 1}, 1,
     {"ERROR in .tpl (step 2 of 38)", "Number's of lines L  x; y; < 3 for POLYGON_STAT"},
     {"line 'airfoil' has fewer than two points"}},
    // Inside the domain but thinner than the band: the same fault as the
    // thicker strip's, the same remedy.
    {"an absorber strip 10...70 x 38.5...40 in a 0...40 guide", [](int kernel) {
         tpl::Project p = extremetasks::guide(kernel, 80, 40, 1, 0.01, 2, 38);
         p.shapes = {extremetasks::absorber(5, 10, 38.5, 70, 40)};
         return p;
     },
     {0, 1}, 2, {"for block 5"}, {"'strip' is too thin along Y", "Make the shape thicker"}, {"does not reach"}},
    {"an absorber strip 10...70 x 38...40 in a 0...40 guide", [](int kernel) {
         tpl::Project p = extremetasks::guide(kernel, 80, 40, 1, 0.01, 2, 38);
         p.shapes = {extremetasks::absorber(5, 10, 38, 70, 40)};
         return p;
     },
     {0, 1}, 2, {"Ymax - Ymin for block 5 must be >= 2*delta"}, {"'strip' is too thin along Y", "Make the shape thicker"},
     {"does not reach"}},
    // One shape stopped in two steps of a sweep is named at both.
    {"a sweep: the strip too thin in two of three variants",
     [](int kernel) {
         tpl::Project p = sweepOf({kTopStrip, kRightStrip, withId(kTopStrip, 8, "other")}, {"a", "b", "c"})(kernel);
         p.variants[2].disabledShapes = {6, 8};
         return p;
     },
     {0, 1}, 2, {"ERROR in calculation (step 1 of 3", "ERROR in calculation (step 2 of 3", "ERROR in calculation (step 3 of 3"},
     {"'top' is too thin along Y for the kernel: it keeps a magnetic wall and an absorber one step off the lower "
      "edges of its grid (an absorber two steps off the upper ones) and needs at least two steps (2*DELTA = 2.0 mm) "
      "between their edges; otherwise it stops the step in variant 'a', in variant 'c'.",
      "'right' is too thin along X"}},
};

class CheckExtremes : public CheckAgainstKernel, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CheckExtremes, CheckErrsExactlyWhereTheKernelDoesNotCalculate)
{
    ASSERT_TRUE(QFileInfo(QString::fromLatin1(kUnwritableFolder)).isDir());
    expectCheckAgreesWithKernel(kRows[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckExtremes, ::testing::Range(size_t(0), std::size(kRows)),
                         [](const ::testing::TestParamInfo<size_t> &info) { return rowTestName(kRows[info.param].what); });

} // namespace
