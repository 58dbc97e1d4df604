/*
 * Looks for set-ups that the kernel would run but compute wrongly or without result, and appends a
 * message for each to the issue lists. checkPhysics is the entry: it leaves empty grids alone,
 * derives the half step and the frequency band, and hands them to the checks, some of which run
 * only for kernel 1 or only with the pattern on. The checks read the project and append to the
 * lists without passing results to one another, so their order sets just the order of messages. A
 * pattern window that cannot close and a contour without emitters are errors, the other findings
 * made here are warnings.
 */
#include "physicswarnings.h"

#include "checktext.h"
#include "fieldintegrated.h"
#include "formula.h"
#include "kernelgrid.h"
#include "language.h"
#include "mediumformulas.h"
#include "modelnames.h"
#include "physicsqueries.h"
#include "portsignalcheck.h"
#include "shapegeometry.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

namespace tpl {

using check::fill;
using check::hasPlasma;
using check::isBlank;

namespace {

// Six significant digits keep rounding noise out of the messages: 0.1 + 0.2 shows as 0.3.
QString g(double value)
{
    return cFormat(value, 'g', 6);
}

// The band the steps compute, widened by 2 % each way.
struct Band
{
    double fmin = 0.0;
    double fmax = 0.0;

    // A band of 8...12 GHz takes in 7.84 to 12.24. An empty band is 0...0, so callers test fmax >
    // 0 first.
    bool contains(double f) const { return fmin * 0.98 <= f && f <= fmax * 1.02; }
};

Band computationBand(const Project &project)
{
    Band band;
    const QList<double> &fs = project.frequencies;
    if (fs.isEmpty())
        return band;
    band.fmin = fs.first();
    // A minimum that is not positive gives way to the next frequency: 0, 10, 8 leads through 10 to
    // 8.
    for (qsizetype i = 1; i < fs.size(); ++i)
        band.fmin = band.fmin > 0 ? std::min(band.fmin, fs.at(i)) : fs.at(i);
    for (const double f : fs)
        band.fmax = std::max(band.fmax, f);
    return band;
}

// Resonances of the plasma edge layer: with the full and with the halved B
// over the halved N. Both 0 unless N and B are plain numbers.
struct EdgeFrequencies
{
    double full = 0.0;
    double half = 0.0;
};

// The plasma frequency squared is proportional to N, so half of N halves fp * fp, while half of B
// quarters fc * fc. With fc = 10 and fp = 8 GHz the full figure is sqrt(132), about 11.49, and the
// half figure sqrt(57), about 7.55.
EdgeFrequencies edgeFrequencies(const Shape &s)
{
    EdgeFrequencies e;
    if (!s.nOn || !s.bOn || !isBlank(s.nFormula) || !isBlank(s.bFormula) || s.hasPlasmaFromFile()
        || !(s.nValue > 0))
        return e;
    const double fp = plasmaFrequencyGhz(s.nValue);
    const double fc = cyclotronFrequencyGhz(s.bValue);
    e.full = std::sqrt(fc * fc + fp * fp / 2);
    e.half = std::sqrt(fc * fc / 4 + fp * fp / 2);
    return e;
}

bool rotatesInSweep(const Project &project, const Shape &shape)
{
    return project.isRotationSweep()
        && project.rotatedShapes.contains(shape.id);
}

// True as soon as one sample lies in the shape; an empty list gives false, so a shape without
// samples raises no warning.
bool anyPointIn(const QList<QPointF> &points, const Shape &shape, double tolerance)
{
    return std::any_of(points.cbegin(), points.cend(),
                       [&](const QPointF &p) { return shape.contains(p, tolerance); });
}

void checkOutsideDomain(const Project &project, Issues &issues)
{
    for (const Shape &s : project.shapes) {
        const Box b = s.box();
        if (b.xTo < project.xMin || b.xFrom > project.xMax || b.yTo < project.yMin
            || b.yFrom > project.yMax)
            continue; // wholly outside has a message of its own
        // The box describes the shape as drawn, and a sweep turns it to other positions, so it
        // cannot tell what the steps will cut off.
        if (rotatesInSweep(project, s))
            continue;
        if (reachesBeyondKernelGrid(project, b)) {
            issues.warnings.append(fill(
                ::tr("часть «%1» выходит за счётную область — ядро отбросит её: точки дальше "
                     "полушага за границей в расчёт не попадают",
                     "part of '%1' lies outside the computational domain - the kernel will "
                     "discard it: points more than half a step beyond the boundary do not enter "
                     "the computation"),
                {shapeDisplayName(s)}));
        }
    }
}

void checkThinWalls(const Project &project, Issues &issues)
{
    // At DELTA = 0.5 mm the limit is 1 mm: a circle of radius 0.5 is reported, one of radius 0.51
    // is not. A polygon must be small along both axes, so a long thin one passes. The other kinds
    // are not measured.
    const double limit = 2 * project.delta;
    for (const Shape &s : project.shapes) {
        if (!s.isWallLike() || (s.material != 1 && s.material != 2))
            continue;
        bool small = false;
        if (s.kind == 1) {
            small = 2 * s.outerRadius <= limit;
        } else if (s.kind == 2) {
            const Box b = s.box();
            small = b.xTo - b.xFrom <= limit && b.yTo - b.yFrom <= limit;
        }
        if (!small)
            continue;
        issues.warnings.append(fill(
            ::tr("«%1» меньше ячейки сетки: у магнитной стенки и поглотителя размер должен быть "
                 "больше 2*DELTA (%2 мм), иначе ядро не соберёт из узлов сплошную стенку",
                 "'%1' is smaller than a grid cell: a magnetic wall or absorber must be larger "
                 "than 2*DELTA (%2 mm), otherwise the kernel cannot assemble a continuous wall "
                 "from the nodes"),
            {shapeDisplayName(s), g(limit)}));
    }
}

// Whether an edge of the B box lies inside the domain and within the plasma
// box's extent on its own axis.
bool bEdgeAlongPlasma(const Project &project, const Box &b, const Box &p, double h)
{
    // Tests one edge against the plasma's extent on the same axis; the caller has already made
    // sure that the boxes overlap. An edge on or beyond the domain boundary does not count, since
    // it leaves no block edge within the domain. With plasma at 10...20 mm and h = 0.25, a B edge
    // at 20.25 or at 15 counts, one at 20.3 does not.
    auto along = [h](double edge, double lo, double hi, double pFrom, double pTo) {
        return lo + 1e-9 < edge && edge < hi - 1e-9 && pFrom - h <= edge && edge <= pTo + h;
    };
    return along(b.xFrom, project.xMin, project.xMax, p.xFrom, p.xTo)
        || along(b.xTo, project.xMin, project.xMax, p.xFrom, p.xTo)
        || along(b.yFrom, project.yMin, project.yMax, p.yFrom, p.yTo)
        || along(b.yTo, project.yMin, project.yMax, p.yFrom, p.yTo);
}

void checkBBoundaries(const Project &project, const Band &band, double h, Issues &issues)
{
    const QList<Shape> &shapes = project.shapes;
    for (qsizetype ri = 0; ri < shapes.size(); ++ri) {
        const Shape &r = shapes.at(ri);
        // A field read from a file is left out, whatever the other B settings say.
        if (!r.bOn || !isBlank(r.bFile))
            continue;
        const Box bBox = magnetisationBox(project, r);
        for (qsizetype pi = 0; pi < shapes.size(); ++pi) {
            const Shape &p = shapes.at(pi);
            if (!p.hasDensity() || !boxesOverlap(p.box(), bBox)
                || !bEdgeAlongPlasma(project, bBox, p.box(), h))
                continue;
            const EdgeFrequencies e = edgeFrequencies(r);
            // The exact fit is the better choice only when the block magnetizes its own plasma,
            // full B would put the edge resonance into the band and halved B keeps it out. If both
            // figures lie in the band, or neither does, the general warning applies.
            if (pi == ri && r.bExact && e.full > 0 && band.fmax > 0 && band.contains(e.full)
                && !band.contains(e.half)) {
                issues.warnings.append(fill(
                    ::tr("блок B у «%1» задан ровно по плазме: на её краю ядро ополовинивает и N, "
                         "и B. Здесь это оправдано — при B шире плазмы краевой слой резонировал "
                         "бы на %2 ГГц, внутри полосы расчёта, а так он на %3 ГГц, вне её",
                         "the B block of '%1' is set exactly over the plasma: at its edge the "
                         "kernel halves both N and B. Here this is justified - with B wider than "
                         "the plasma the edge layer would resonate at %2 GHz, inside the "
                         "computation band, whereas now it is at %3 GHz, outside it"),
                    {shapeDisplayName(r), g(e.full), g(e.half)}));
            } else {
                issues.warnings.append(fill(
                    ::tr("граница подмагничивания B у «%1» совпадает с границей плазмы «%2» или "
                         "проходит по ней. На границе блока ядро ополовинивает B, и на краю "
                         "плазмы получится ложный резонансный слой. Задайте B шире плазмы — вне "
                         "плазмы оно ни на что не влияет",
                         "the boundary of the magnetization B of '%1' coincides with the "
                         "boundary of plasma '%2' or runs along it. At a block boundary the "
                         "kernel halves B, and a false resonant layer appears at the plasma edge. "
                         "Make B wider than the plasma - outside the plasma it has no effect"),
                    {shapeDisplayName(r), shapeDisplayName(p)}));
            }
            // One message per B block is enough: the first plasma in shape order that meets the
            // conditions is named, the rest are passed over.
            break;
        }
    }
}

void checkEdgeResonance(const Project &project, const Band &band, Issues &issues)
{
    for (const Shape &s : project.shapes) {
        const EdgeFrequencies e = edgeFrequencies(s);
        if (!(e.full > 0))
            continue;
        bool widened = false;
        // Called for the flag alone; the box it returns is not needed here.
        magnetisationBox(project, s, &widened);
        // A widened B block keeps full B over the halved N at the edge.
        const double fRes = widened ? e.full : e.half;
        // The frequency the layer would have with the "exactly over the plasma" option switched
        // the other way. If that one is in the band too, switching gains nothing, and the advice
        // is to shift the band or smooth the edge.
        const double fAlt = widened ? e.half : e.full;
        if (!(band.fmax > 0) || !band.contains(fRes))
            continue;
        const QString remedy = widened
            ? ::tr("отметьте «B ровно по плазме»", "check \"B exactly over the plasma\"")
            : ::tr("снимите «B ровно по плазме»", "uncheck \"B exactly over the plasma\"");
        const QString advice = band.contains(fAlt)
            ? ::tr("сдвиньте полосу или сгладьте край плазмы профилем N",
                   "shift the band or smooth the plasma edge with an N profile")
            : fill(::tr("%1 — краевой слой уйдёт на %2 ГГц, вне полосы",
                        "%1 - the edge layer will move to %2 GHz, outside the band"),
                   {remedy, g(fAlt)});
        issues.warnings.append(fill(
            ::tr("у «%1» краевые узлы плазмы (на границе блока ядро ополовинивает N) с %2 B "
                 "резонируют на %3 ГГц — это внутри полосы расчёта %4...%5 ГГц. На частотах около "
                 "резонанса счёт может дать |S| > 1. Что поможет: %6",
                 "the edge plasma nodes of '%1' (at a block boundary the kernel halves N) "
                 "resonate with %2 B at %3 GHz - this is inside the computation band %4...%5 GHz. "
                 "At frequencies near the resonance the computation may give |S| > 1. What "
                 "helps: %6"),
            {shapeDisplayName(s), widened ? ::tr("полным", "full") : ::tr("половинным", "half"),
             g(fRes), g(band.fmin), g(band.fmax), advice}));
    }
}

// A static dielectric whose permittivity is above 1 somewhere; a profile
// read from a file is not looked into.
bool raisesEps(const Shape &d)
{
    // Without a profile the constant decides; eps of exactly 1 is vacuum and raises nothing.
    if (!d.hasEpsProfile())
        return d.eps > 1;
    if (d.epsFromFile)
        return false;
    const Formula formula = parseFormula(d.epsFormula.trimmed(), 0);
    if (!formula.ok)
        return false;
    // The formula is tried at the outline points. A point where it cannot be evaluated is passed
    // over, and one value above 1 is enough.
    const QList<QPointF> outline = shapeOutline(d);
    return std::any_of(outline.cbegin(), outline.cend(), [&formula](const QPointF &p) {
        const std::pair<bool, double> r = formula.evaluateAt(p.x(), p.y());
        return r.first && r.second > 1;
    });
}

void checkPlasmaInDielectric(const Project &project, Issues &issues)
{
    for (const Shape &d : project.shapes) {
        // Plasma shapes are handled as the partner in the inner loop, and a moving dielectric is
        // not a static one.
        if (hasPlasma(d) || d.material != 3 || d.vx != 0 || d.vy != 0 || !raisesEps(d))
            continue;
        // Sampled once per dielectric and reused for every plasma. The spacing is one grid step
        // until the cap of 60 intervals per axis makes it coarser.
        const QList<QPointF> pts = shapeGridPoints(d, project.delta);
        for (const Shape &p : project.shapes) {
            if (p.id == d.id || !hasPlasma(p) || !anyPointIn(pts, p, 0))
                continue;
            // hasPlasma also lets through a shape with B alone, so density is asked for first: the
            // first message is about two media in one node, the second about a field that has no
            // effect there.
            if (p.hasDensity()) {
                issues.warnings.append(fill(
                    ::tr("плазма «%1» и диэлектрик «%2» (eps = %3) перекрываются. В одном узле "
                         "ядро X держит либо положительную eps, либо плазму: добавка eps там верна "
                         "только на частоте FREQ, а если она больше плазменной части, расчёт этих "
                         "узлов расходится. Разнесите их по разным областям",
                         "plasma '%1' and dielectric '%2' (eps = %3) overlap. In one node kernel "
                         "X holds either a positive eps or plasma: the eps increment there is "
                         "correct only at frequency FREQ, and if it exceeds the plasma part, the "
                         "computation of these nodes diverges. Separate them into different "
                         "regions"),
                    {shapeDisplayName(p), shapeDisplayName(d), g(d.eps)}));
            } else if (p.bOn) {
                issues.warnings.append(fill(
                    ::tr("подмагничивание «%1» заходит в диэлектрик «%2» без плазмы — в узлах с "
                         "положительной eps ядро поле B не использует",
                         "magnetization '%1' extends into dielectric '%2' without plasma - in "
                         "nodes with positive eps the kernel does not use the B field"),
                    {shapeDisplayName(p), shapeDisplayName(d)}));
            }
        }
    }
}

void checkPlasmaAtWalls(const Project &project, double h, Issues &issues)
{
    const QList<Shape> &shapes = project.shapes;
    // all_of is true for an empty list, so a project without ports has to be excluded by hand.
    const bool allPlaneWave = !project.ports.isEmpty()
        && std::all_of(project.ports.cbegin(), project.ports.cend(),
                       [](const Port &port) { return port.waveType == 1; });
    double f0 = 0.0;
    // The lowest frequency is the worst case, because the permittivity of plasma falls as the
    // frequency drops. If it is not positive, the absorber test below is skipped.
    if (!project.frequencies.isEmpty())
        f0 = *std::min_element(project.frequencies.cbegin(), project.frequencies.cend());

    for (const Shape &s : shapes) {
        if (!s.hasDensity())
            continue;
        // The field may come from the plasma shape itself or from another shape. Bounding boxes
        // decide, so two shapes whose boxes merely overlap count as magnetized.
        const bool magnetized = s.bOn || std::any_of(shapes.cbegin(), shapes.cend(), [&s](const Shape &o) {
            return o.id != s.id && o.bOn && boxesOverlap(o.box(), s.box());
        });
        for (const Shape &w : shapes) {
            if (w.id == s.id || !w.isWallLike())
                continue;
            // The wall is sampled every half step and a full step of tolerance is allowed, so
            // plasma in the neighbouring node counts as touching. When every port sends a plane
            // wave the wall is computed correctly and there is nothing to warn of.
            if (magnetized && !allPlaneWave && anyPointIn(wallPoints(w, 1, h), s, project.delta)) {
                issues.warnings.append(fill(
                    ::tr("подмагниченная плазма «%1» касается магнитной стенки «%2». В X-ядре "
                         "MAGNETIC для волн E — это металл; для плазмы в поле B на нём нужно "
                         "особое граничное условие (3.33 диссертации), которого в ядре нет: "
                         "плоская волна вдоль стенки считается верно, а поле, меняющееся поперёк "
                         "стенки, — неточно. Если это не плоская волна, отодвиньте плазму хотя бы "
                         "на шаг сетки",
                         "magnetized plasma '%1' touches magnetic wall '%2'. In the X kernel "
                         "MAGNETIC is metal for E waves; plasma in a B field needs a special "
                         "boundary condition there (3.33 of the dissertation) that the kernel "
                         "lacks: a plane wave along the wall is computed correctly, a field "
                         "varying across the wall is not. Unless it is a plane wave, move the "
                         "plasma at least one grid step away"),
                    {shapeDisplayName(s), shapeDisplayName(w)}));
            }
            // A frequency of 0 or below is an error of its own; it gives no
            // permittivity to report.
            if (!s.nOn || !(s.nValue > 0) || !isBlank(s.nFile) || !isBlank(s.nFormula)
                || !(f0 > 0) || !anyPointIn(wallPoints(w, 2, h), s, h))
                continue;
            // With fp = 12 GHz and a lowest frequency of 10 GHz the ratio is 1.2 and eps is 1 -
            // 1.44 = -0.44, which is reported. At 0 or above a wave can still exist and the
            // absorber is left alone.
            const double ratio = plasmaFrequencyGhz(s.nValue) / f0;
            const double eps = 1 - ratio * ratio;
            if (eps < 0) {
                issues.warnings.append(fill(
                    ::tr("поглотитель «%2» стоит в плотной плазме «%1» (eps = %3 на %4 ГГц): "
                         "волна в ней не распространяется, и согласовать поглотитель нечем — ядро "
                         "оставит в этих узлах нагрузку вакуума, и там он не поглощает. Вынесите "
                         "поглотитель из плотной плазмы",
                         "absorber '%2' lies in the dense plasma '%1' (eps = %3 at %4 GHz): no "
                         "wave propagates there, so the absorber cannot be matched - the kernel "
                         "keeps the vacuum load in these nodes and they do not absorb. Move the "
                         "absorber out of the dense plasma"),
                    {shapeDisplayName(s), shapeDisplayName(w), g(eps), g(f0)}));
            }
        }
    }
}

void checkEpsNearFive(const Project &project, Issues &issues)
{
    for (const Shape &s : project.shapes) {
        if (hasPlasma(s) || s.material != 3 || s.hasEpsProfile())
            continue;
        const double inc = s.eps - 1;
        const double off = std::fabs(inc - 4);
        // For eps = 5.002 the increment is 4.002 and is shown as going to 4.004; for 4.998 it is
        // 3.998 and goes to 3.996. The exact value 4 is kept out of this branch because it has no
        // nearer side, and gets the message below that names both.
        if (off > 0 && off < 0.004) {
            issues.warnings.append(fill(
                ::tr("«%1»: добавку eps-1 = %2 ядро X сдвинет до %3 — около 4 алгоритм иначе "
                     "расходится",
                     "'%1': kernel X will shift the eps-1 increment = %2 to %3 - near 4 the "
                     "algorithm otherwise diverges"),
                {shapeDisplayName(s), g(inc),
                 inc < 4 ? QStringLiteral("3.996") : QStringLiteral("4.004")}));
        } else if (inc == 4) {
            issues.warnings.append(fill(
                ::tr("«%1»: eps = 5 (добавка 4) ядро X считает как добавку 3.996 или 4.004 — "
                     "ровно 4 алгоритм не держит",
                     "'%1': kernel X treats eps = 5 (increment 4) as increment 3.996 or 4.004 - "
                     "the algorithm cannot handle exactly 4"),
                {shapeDisplayName(s)}));
        }
    }
}

void checkPatternWindow(const Project &project, double settle, Issues &issues)
{
    const double from = project.patternFrom;
    const double to = project.patternTo;
    // Where the set-up refuses the grid no step runs; that is said elsewhere.
    const KernelStepGrid step = kernelStepGrid(project);
    // A grid that was not read or was refused gives an empty list, so the loop below does nothing.
    const QList<KernelPatternWindow> windows = step.read && step.grid.refusal == umxsetup::GRID_OK
        ? kernelPatternWindows(project, step.grid)
        : QList<KernelPatternWindow>();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // The windows are matched to the frequencies by position: window i belongs to frequency i.
        const double f = project.frequencies.at(i);
        const KernelPatternWindow &window = windows.at(i);
        if (!(f > 0) || !window.read || window.closes)
            continue;
        // The extended end comes from the kernel's own window in seconds and is converted to
        // nanoseconds, while the suggested end is worked out by fitPatternWindow, which looks at
        // all frequencies and not just this one.
        issues.errors.append(fill(
            ::tr("окно диаграммы направленности %1...%2 нс ядро дотягивает до целого числа "
                 "периодов частоты %3 ГГц — до %4 нс, а счёт кончается на %5 нс. Такое окно "
                 "не закроется, и файлов ДН не будет. Кончите окно на %6 нс или раньше, либо "
                 "увеличьте время счёта",
                 "the kernel extends the radiation pattern window %1...%2 ns to a whole "
                 "number of periods of frequency %3 GHz - up to %4 ns, but the run ends at "
                 "%5 ns. Such a window will not close, and there will be no radiation "
                 "pattern files. End the window at %6 ns or earlier, or increase the run "
                 "time"),
            {g(from), g(to), g(f), g(window.end / kKernelSecondsPerNs), g(project.runTime),
             g(project.fitPatternWindow(from, to))}));
        // The suggestion already suits every frequency, so further messages would only repeat it.
        break;
    }
    // Independent of the error above: a window may both start too early and end too late. A settle
    // time of 0 means that no port has a steady state to wait for.
    if (settle > 0 && from < settle) {
        issues.warnings.append(fill(
            ::tr("окно диаграммы направленности начинается на %1 нс, а поле устанавливается не "
                 "раньше %2 нс: в накопление попадёт переходный процесс. ДН снимают в "
                 "установившемся режиме — начните окно позже",
                 "the radiation pattern window starts at %1 ns, but the field settles no earlier "
                 "than %2 ns: the transient will enter the accumulation. The radiation pattern is "
                 "taken in the steady state - start the window later"),
            {g(from), g(settle)}));
    }
}

// Whether the sums of a step's pattern stay in the border store: the
// kernel keeps them there when the first signal file of the step names
// several tones. Only a grid far wider than any empty contour goes there
// for want of memory.
bool patternInBorderStore(const Project &project, int step)
{
    // A step from 0 up is the id of the port excited in that step; a negative one stands for a run
    // without a port sweep, where the active flag decides. The first matching port fed from a
    // signal file settles the answer, later ones are not asked.
    for (const Port &port : project.ports) {
        if ((step >= 0 ? port.id == step : port.active) && port.signalSource == 1)
            return signalTones(port.signal).size() > 1;
    }
    return false;
}

// Emitter lines of the contour the kernel's export walks on the task's
// grid along X (alongX) or Y, with the domain `length` mm long that way.
int contourLines(const Project &project, bool alongX, double length, bool borderStore)
{
    // Works on a copy, keeping the lower edge and moving the upper one, so a trial length never
    // reaches the real project.
    Project p = project;
    (alongX ? p.xMax : p.yMax) = (alongX ? p.xMin : p.yMin) + length;
    const KernelStepGrid step = kernelStepGrid(p);
    // A trial domain whose grid is refused counts as having no emitters, so the search does not
    // propose it.
    if (!step.placesBlocks())
        return 0;
    const umxsetup::sStepGrid &g = step.grid;
    const CFieldIntegrated::sContourLines lines =
        CFieldIntegrated::DefaultContourLines(g.xMin, g.yMin, g.nX, g.nY, g.delta, borderStore);
    return alongX ? lines.alongX : lines.alongY;
}

// A pattern whose contour has no emitter along X or Y: the kernel computes
// the whole step, then its export stops before the first emitter.
void checkPatternEmitters(const Project &project, Issues &issues)
{
    const KernelStepGrid step = kernelStepGrid(project);
    if (!step.placesBlocks())
        return;
    // The two stores can give different contours, so it is first noted which of them the steps
    // use. In a port sweep both may be in use, one step having a signal of several tones and
    // another a single tone.
    bool border = false;
    bool full = false;
    // Without a sweep the single entry -1 makes the helper look at the active ports.
    for (const int entry : project.excitedPorts.isEmpty() ? QList<int>{-1} : project.excitedPorts)
        (patternInBorderStore(project, entry) ? border : full) = true;
    const umxsetup::sStepGrid &grid = step.grid;
    for (const bool alongX : {true, false}) {
        // Either store the steps use.
        bool empty = false;
        for (const bool store : {false, true}) {
            if (!(store ? border : full))
                continue;
            const CFieldIntegrated::sContourLines lines =
                CFieldIntegrated::DefaultContourLines(grid.xMin, grid.yMin, grid.nX, grid.nY, grid.delta, store);
            // One store without emitters is enough, since the steps that use it would end without
            // pattern files.
            empty = empty || (alongX ? lines.alongX : lines.alongY) <= 0;
        }
        if (!empty)
            continue;
        const double length = alongX ? project.xMax - project.xMin : project.yMax - project.yMin;
        // The shortest domain of whole grid steps that gives every step's
        // contour an emitter.
        double needed = length;
        // Tries whole numbers of grid steps in rising order, so the first that works is the
        // shortest. With DELTA = 0.5 mm and a length of 9.8 mm the first trial is 10 mm, or 20
        // steps, and the last is 32 mm. Each store in use must get an emitter. If no trial works,
        // the message shows the present length.
        for (int steps = 1; steps <= 64; ++steps) {
            const double candidate = steps * project.delta;
            if (candidate > length && (!full || contourLines(project, alongX, candidate, false) > 0)
                && (!border || contourLines(project, alongX, candidate, true) > 0)) {
                needed = candidate;
                break;
            }
        }
        const QString axis = alongX ? QStringLiteral("X") : QStringLiteral("Y");
        issues.errors.append(fill(
            ::tr("диаграмма направленности «%1» не получит излучателей по %2: контур ядро берёт в "
                 "10 шагах сетки от краёв области, а область (%3 мм по %2) не оставляет между ними "
                 "ни одного целого шага. Ядро посчитает весь шаг и остановится без файлов ДН. "
                 "Сделайте область по %2 не меньше %4 мм",
                 "the radiation pattern '%1' gets no emitters along %2: the kernel takes its "
                 "contour 10 grid steps inside the domain edges, and the domain (%3 mm along %2) "
                 "leaves no whole step between them. The kernel would compute the whole step and "
                 "then stop without pattern files. Make the domain at least %4 mm along %2"),
            {project.patternFile, axis, g(length), g(needed)}));
    }
}

// The rectangle on which the kernel accumulates the radiation pattern.
struct Contour
{
    // Edges of the rectangle in mm, and h, the tolerance to either side of each line.
    double x0, x1, y0, y1, h;

    // Points within h of a line are neither inside nor outside. With x0 = 5 and h = 0.25, a point
    // at x = 5.2 is undecided and one at 5.3 can be inside, so a shape that ends on the line is
    // not taken for one that crosses it.
    bool inside(const QPointF &p) const
    {
        return p.x() > x0 + h && p.x() < x1 - h && p.y() > y0 + h && p.y() < y1 - h;
    }
    bool outside(const QPointF &p) const
    {
        return p.x() < x0 - h || p.x() > x1 + h || p.y() < y0 - h || p.y() > y1 + h;
    }
    // Needs a sample clearly on each side, which may belong to different parts of the shape; an
    // empty list crosses nothing.
    bool crossedBy(const QList<QPointF> &points) const
    {
        bool in = false;
        bool out = false;
        for (const QPointF &p : points) {
            in = in || inside(p);
            out = out || outside(p);
        }
        return in && out;
    }
};

bool portCrossesContour(const Project &project, const Port &port, const Contour &c)
{
    const bool leftOrRight = isLeftOrRight(port.side);
    const double pos = port.planePosition(project.xMin, project.xMax, project.yMin, project.yMax);
    const double line0 = leftOrRight ? c.x0 : c.y0;
    const double line1 = leftOrRight ? c.x1 : c.y1;
    const double along0 = leftOrRight ? c.y0 : c.x0;
    const double along1 = leftOrRight ? c.y1 : c.x1;
    // A port lying along a contour line has its points in the undecided band, so crossedBy would
    // miss it. It is therefore caught here, provided that its aperture shares some length with
    // that side.
    if ((std::fabs(pos - line0) <= c.h || std::fabs(pos - line1) <= c.h)
        && port.apertureTo > along0 && port.apertureFrom < along1)
        return true;
    // Samples the aperture at 41 points, both ends included, for a port that runs across a line.
    QList<QPointF> points;
    for (int i = 0; i <= 40; ++i) {
        const double a = port.apertureFrom + i * (port.apertureTo - port.apertureFrom) / 40;
        points.append(leftOrRight ? QPointF(pos, a) : QPointF(a, pos));
    }
    return c.crossedBy(points);
}

void checkPatternContour(const Project &project, double h, Issues &issues)
{
    const double m = project.patternMargin();
    const Contour c{project.xMin + m, project.xMax - m, project.yMin + m, project.yMax - m, h};
    // A domain of 20 steps or fewer leaves no rectangle: 10 mm at 0.5 mm gives a margin of 5 and
    // both lines at the same place. There is then nothing to cross.
    if (!(c.x0 < c.x1) || !(c.y0 < c.y1))
        return;
    for (const Shape &s : project.shapes) {
        if (s.isWallLike() && s.material == 2) {
            if (c.crossedBy(wallPoints(s, 2, h))) {
                issues.warnings.append(fill(
                    ::tr("поглотитель «%1» пересекает контур диаграммы направленности (%2 мм = "
                         "10 шагов сетки от края области). Снаружи контура должно быть свободное "
                         "пространство: поглотитель делают тоньше отступа",
                         "absorber '%1' crosses the radiation pattern contour (%2 mm = 10 grid "
                         "steps from the domain edge). Outside the contour there must be free "
                         "space: make the absorber thinner than the margin"),
                    {shapeDisplayName(s), g(m)}));
            }
        } else if (s.hasDensity()) {
            const Box b = s.box();
            // Unlike the absorber, plasma is judged by its box and without tolerance. It also
            // counts when it lies wholly outside the contour, because plasma has no place in the
            // space beyond it.
            if (b.xFrom < c.x0 || b.xTo > c.x1 || b.yFrom < c.y0 || b.yTo > c.y1) {
                issues.warnings.append(fill(
                    ::tr("плазма «%1» ближе %2 мм (10 шагов сетки) к краю области — заходит за "
                         "контур диаграммы направленности, и ДН посчитается неверно. Отодвиньте "
                         "плазму от края или увеличьте область",
                         "plasma '%1' is closer than %2 mm (10 grid steps) to the domain edge - "
                         "it extends beyond the radiation pattern contour, and the pattern will "
                         "be computed incorrectly. Move the plasma away from the edge or enlarge "
                         "the domain"),
                    {shapeDisplayName(s), g(m)}));
            }
        }
    }
    for (const Port &port : project.ports) {
        if (!portCrossesContour(project, port, c))
            continue;
        issues.warnings.append(fill(
            ::tr("вход «%1» пересекает контур диаграммы направленности (%2 мм от края области): "
                 "поле входа попадёт в ДН как излучение. Поставьте вход целиком внутри контура "
                 "или целиком снаружи",
                 "port '%1' crosses the radiation pattern contour (%2 mm from the domain edge): "
                 "the port field will enter the pattern as radiation. Place the port entirely "
                 "inside the contour or entirely outside"),
            {port.name, g(m)}));
    }
}

void checkWallsOverPlaneWaves(const Project &project, double h, Issues &issues)
{
    for (const Port &port : project.ports) {
        if (port.waveType != 1)
            continue;
        const bool leftOrRight = isLeftOrRight(port.side);
        const double pos =
            port.planePosition(project.xMin, project.xMax, project.yMin, project.yMax);
        // The aperture ends may be given in either order, and the comparison below needs the
        // smaller one first.
        const double lo = std::min(port.apertureFrom, port.apertureTo);
        const double hi = std::max(port.apertureFrom, port.apertureTo);
        for (const Shape &w : project.shapes) {
            const QList<QPointF> pts = wallPoints(w, 1, h);
            const bool covers = std::any_of(pts.cbegin(), pts.cend(), [&](const QPointF &p) {
                // For a port on the left or right side the plane is a fixed x and the aperture
                // runs along y; for the other sides the axes change places.
                const double across = leftOrRight ? p.x() : p.y();
                const double along = leftOrRight ? p.y() : p.x();
                // The half step cut from each end lets channel walls stand at the aperture edges.
                // For an aperture of -5...5 mm and h = 0.25, a wall point at 4.7 covers the port
                // and one at 4.8 does not, provided that it is within one grid step of the port
                // plane.
                return std::fabs(across - pos) <= project.delta && lo + h < along
                    && along < hi - h;
            });
            if (!covers)
                continue;
            issues.warnings.append(fill(
                ::tr("магнитная стенка «%2» заходит на апертуру входа плоской волны «%1» (%3...%4 "
                     "мм) и закрывает часть входа. Стенки канала ставят у краёв апертуры, не "
                     "заходя на неё (образец TEST025: верхняя от a/2 до a/2+DELTA, нижняя от "
                     "-a/2-2*DELTA до -a/2-DELTA) — тогда вход согласован",
                     "magnetic wall '%2' extends onto the aperture of plane-wave port '%1' "
                     "(%3...%4 mm) and covers part of the port. Channel walls go at the aperture "
                     "edges without entering it (sample TEST025: upper from a/2 to a/2+DELTA, "
                     "lower from -a/2-2*DELTA to -a/2-DELTA) - then the port is matched"),
                {port.name, shapeDisplayName(w), g(lo), g(hi)}));
        }
    }
}

void checkUnequalWidebandPorts(const Project &project, double h, Issues &issues)
{
    const QList<Port> &ports = project.ports;
    // The port correction concerns runs with signal files, and a single port has nothing to be
    // compared with.
    if (ports.size() < 2 || !project.hasSignalFiles())
        return;
    const Port &first = ports.first();
    const double a0 = std::fabs(first.apertureTo - first.apertureFrom);
    for (qsizetype i = 1; i < ports.size(); ++i) {
        const Port &port = ports.at(i);
        const double width = std::fabs(port.apertureTo - port.apertureFrom);
        // Widths within half a grid step count as equal: at h = 0.25, 10 and 10.2 mm are the same
        // port size. A different wave type makes the ports unequal even at the same width.
        if (std::fabs(width - a0) <= h && port.waveType == first.waveType)
            continue;
        issues.warnings.append(fill(
            ::tr("многочастотный расчёт: входы «%1» (%2 мм) и «%3» (%4 мм) разные. Поправка "
                 "порта в этом режиме верна для одинаковых входов и симметричного устройства — "
                 "здесь ответ приближённый; для точного считайте свипом по частотам",
                 "wideband computation: ports '%1' (%2 mm) and '%3' (%4 mm) differ. The port "
                 "correction in this mode holds for identical ports and a symmetric device - "
                 "here the answer is approximate; for an exact one use a frequency sweep"),
            {first.name, g(a0), port.name, g(width)}));
        // The message names the first port and the first one that differs from it; one pair is
        // enough to show that the result is approximate.
        return;
    }
}

} // namespace

// Appends to the lists and never clears them, so messages from earlier checks stay in front.
void checkPhysics(const Project &project, Issues &issues)
{
    // A grid without a step or a domain has no physics to judge; a NaN
    // counts as missing.
    if (!(project.delta > 0) || !(project.xMax - project.xMin > 0)
        || !(project.yMax - project.yMin > 0))
        return;
    // Half a grid step serves as the sampling distance along walls and as the tolerance of most
    // comparisons.
    const double h = project.delta / 2;
    const Band band = computationBand(project);

    checkOutsideDomain(project, issues);
    checkThinWalls(project, issues);
    // These five rest on how the X kernel treats plasma, B and permittivity in a node, so they
    // would mislead for the other kernel.
    if (project.kernel == 1) {
        checkBBoundaries(project, band, h, issues);
        checkEdgeResonance(project, band, issues);
        checkPlasmaInDielectric(project, issues);
        checkPlasmaAtWalls(project, h, issues);
        checkEpsNearFive(project, issues);
    }

    // Worked out once, as both the S-matrix and the pattern window are held against it.
    const double settle = project.settleTime();
    // A run with signal files is not held to a steady state here, and a settle time of 0 leaves
    // nothing to compare.
    if (project.sMatrixOn && !project.hasSignalFiles() && settle > 0
        && project.sMatrixFrom < settle) {
        issues.warnings.append(fill(
            ::tr("окно S-матрицы начинается на %1 нс, а поле в области устанавливается не раньше "
                 "%2 нс (волна проходит область по диагонали): в окно попадёт переходный процесс. "
                 "Начните окно позже",
                 "the S-matrix window starts at %1 ns, but the field in the domain settles no "
                 "earlier than %2 ns (the wave crosses the domain along the diagonal): the "
                 "transient will fall into the window. Start the window later"),
            {g(project.sMatrixFrom), g(settle)}));
    }

    checkSMatrixWindowSignals(project, issues);

    // With the pattern off its window and contour settings have no effect, so messages about them
    // would be noise.
    if (project.patternOn) {
        checkPatternWindow(project, settle, issues);
        checkPatternEmitters(project, issues);
        checkPatternContour(project, h, issues);
    }
    // Both concern the ports and not the medium, so they run for either kernel and with or without
    // a pattern.
    checkWallsOverPlaneWaves(project, h, issues);
    checkUnequalWidebandPorts(project, h, issues);
}

} // namespace tpl
