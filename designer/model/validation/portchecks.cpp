/*
 * Compares the ports of a project with what the kernel will do with them and appends errors and
 * warnings to the Issues the caller passes in. One group walks port by port: placement on the
 * kernel's grid, then permittivity, pulse and signal file. The other looks at the project as a
 * whole: cut-off frequencies, clashing signal files and the excitation list. Placement and cut-off
 * are computed by the kernel grid helpers, so a verdict follows the grid rather than the drawing.
 * The public checks take the project as const and share only the Issues, so they need no order
 * among themselves.
 */
#include "validatorgroups.h"

#include "checktext.h"
#include "kernelgrid.h"
#include "language.h"
#include "portcutoff.h"
#include "sigfile.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "umxportgrid.h"
#include "umxqzhnodediel_setup.h"
#include "waveform.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tpl {

using check::fill;

namespace {

// Russian needs three forms after a number (1 узел, 2 узла, 5 узлов), English two, so the last two
// English forms are equal. The caller passes a count below kMinPortNodes, which the narrowing to
// int leaves intact.
QString nodeCountText(int64_t n)
{
    return pluralText(static_cast<int>(n), ::tr("узел", "node"), ::tr("узла", "nodes"), ::tr("узлов", "nodes"));
}

// The kernel's results stay as they are: the remark says what it does.
void checkMergedNodes(const Project &project, const Port &port, int64_t nodes, const KernelPortNodes &left,
                      Issues &issues)
{
    // Here nodes is the count of aperture points before rounding and left.distinct the count of
    // grid nodes they land on. Equal counts mean that no two points share a node. With 10 points
    // on 9 nodes the check goes on and the remark reads "9 of 10".
    if (left.distinct >= nodes)
        return;
    // These are genitive forms, because the number follows "из" or "меньше": "из 21 узла", but "из
    // 22 узлов". The nominative forms of nodeCountText would be wrong here.
    const QString all =
        pluralText(static_cast<int>(nodes), ::tr("узла", "node"), ::tr("узлов", "nodes"), ::tr("узлов", "nodes"));
    // A line of billions of points is not counted past its first merge.
    const QString kept = left.counted ? fill(::tr("%1 из %2", "%1 of %2"), {QString::number(left.distinct), all})
                                      : fill(::tr("меньше %1", "fewer than %1"), {all});
    issues.warnings.append(fill(
        ::tr("апертура порта «%1» (%2...%3 мм) кончается посередине между линиями сетки: ядро сведёт "
             "часть её точек по две в один узел и оставит %4, профиль порта станет уже. Поставьте "
             "концы апертуры на линии сетки (шаг DELTA %5 мм) или сдвиньте их с середины",
             "the aperture of port '%1' (%2...%3 mm) ends half-way between grid lines: the kernel "
             "rounds some of its points two onto one node and keeps %4, narrowing the port's "
             "profile. Put the aperture ends on grid lines (DELTA %5 mm) or move them off the half-way "
             "point"),
        {port.name, formatReal(port.apertureFrom), formatReal(port.apertureTo), kept, formatReal(project.delta)}));
}

// What the set-up stops a port with when it keeps no node of the aperture.
QString noNodeStop(bool leftOrRight, const KernelPortPlacement &placed)
{
    // The axis is the one the aperture runs along, not the one the port's plane is placed on: a
    // left or right port stands at some X and spans Y.
    const QLatin1Char axis = leftOrRight ? QLatin1Char('Y') : QLatin1Char('X');
    // The lower end is named first, so when both ends are too big the text is "Very big Ymin" for
    // a left or right port, and the upper end goes unmentioned.
    if (placed.bigFirst || placed.bigLast)
        return QStringLiteral("Very big %1%2").arg(axis).arg(placed.bigFirst ? QLatin1String("min") : QLatin1String("max"));
    // Neither end is too big, so the limits have crossed. A single arg() call fills both places of
    // %1, which gives "Ymax < Ymin" or "Xmax < Xmin".
    return QStringLiteral("%1max < %1min").arg(axis);
}

// Goes from the port's plane to its aperture: is the plane inside, does the direction fit its half
// of the domain, how many grid nodes does the aperture keep. A finding that makes the later
// questions pointless returns at once, so one cause does not produce a chain of messages; a moved
// or reversed port still has its aperture checked.
void checkPlacement(const Project &project, const Port &port, const KernelStepGrid &step, Issues &issues)
{
    const bool leftOrRight = isLeftOrRight(port.side);
    const double p = port.planePosition(project.xMin, project.xMax, project.yMin, project.yMax);
    // The limits belong to the axis of the plane: X for a left or right port, Y otherwise. The
    // aperture is judged further down against the other axis.
    const double lo = leftOrRight ? project.xMin : project.yMin;
    const double hi = leftOrRight ? project.xMax : project.yMax;
    const bool outside = p < lo || p > hi;
    // Without a grid step the kernel places nothing.
    const bool hasGrid = project.delta > 0;
    const KernelPortPlacement placed = kernelPortPlacement(project, port);
    // With a grid the kernel's own placement decides, because its grid need not end where the
    // domain does: a port beyond the drawn edge may still be accepted. The plain comparison with
    // the domain serves only when DELTA is not positive and there is no grid to ask.
    if (hasGrid ? placed.refused : outside) {
        issues.errors.append(fill(
            ::tr("порт «%1» стоит за пределами счётной области (%2 вне %3...%4) — ядро откажется "
                 "его разместить",
                 "port '%1' lies outside the computational domain (%2 outside %3...%4) - the "
                 "kernel will refuse to place it"),
            {port.name, formatReal(p), formatReal(lo), formatReal(hi)}));
        return;
    }
    // Everything below counts in grid steps. Without a grid the comparison with the domain above
    // is all that can be said.
    if (!hasGrid)
        return;
    // The port is outside the drawn domain but was not refused, so it lands on a grid line away
    // from its drawing. There is no return here: the direction and the aperture are still worth
    // checking for the port as placed.
    if (outside && placed.moved) {
        // The flag picks the axis, true for X. Passing leftOrRight gives the side the plane lies
        // on; the aperture check below passes its negation. The grid is in metres, hence the
        // division before the limit is shown in mm.
        const KernelGridSide grid = kernelGridSide(project, leftOrRight);
        issues.errors.append(fill(
            ::tr("порт «%1» стоит за пределами счётной области (%2 вне %3...%4): сетка ядра занимает "
                 "%3...%5, и ядро поставит порт на ближайшую к нему линию сетки, а не туда, где он "
                 "нарисован. Перенесите порт на край области",
                 "port '%1' lies outside the computational domain (%2 outside %3...%4): the kernel's "
                 "grid spans %3...%5, and the kernel will place the port on the grid line nearest to "
                 "it, not where it is drawn. Move the port onto the domain edge"),
            {port.name, formatReal(p), formatReal(lo), formatReal(hi),
             formatReal(grid.end / kKernelMetresPerMm)}));
    }
    if (!placed.takenAsDrawn) {
        issues.errors.append(fill(
            ::tr("порт «%1» стоит в другой половине области, чем его направление: ядро развернёт "
                 "падающую волну. Сдвиньте порт или смените направление",
                 "port '%1' lies in the other half of the domain than its direction: the kernel "
                 "will reverse the incident wave. Move the port or change the direction"),
            {port.name}));
    }
    // A zero aperture has its own error; a step the set-up does not reach,
    // or whose grid it refuses, places no port.
    if (!(port.apertureFrom < port.apertureTo) || !step.placesBlocks())
        return;
    const KernelGridSide across = kernelGridSide(project, !leftOrRight);
    // This test comes before the distinct nodes are counted because an aperture without nodes
    // stops the kernel with another message, which noNodeStop rebuilds. For example, with DELTA
    // 0.5 mm the kernel keeps 1 mm free at each grid edge, and an aperture lying wholly within
    // that strip has nothing left.
    if (placed.nodes < 1) {
        issues.errors.append(fill(
            ::tr("апертура порта «%1» (%2...%3 мм) не оставляет на сетке ядра ни одного узла: ядро "
                 "держит вход в 2*DELTA (%4 мм) от краёв своей сетки %5...%6 и остановит шаг с "
                 "«%7 for block %8», S-матрица шага останется нулевой. Перенесите апертуру в область",
                 "the aperture of port '%1' (%2...%3 mm) leaves no node on the kernel's grid: the kernel "
                 "keeps a port 2*DELTA (%4 mm) inside the edges of its grid %5...%6 and stops the step "
                 "with \"%7 for block %8\", the step's S-matrix stays zero. Move the aperture into the "
                 "domain"),
            {port.name, formatReal(port.apertureFrom), formatReal(port.apertureTo),
             formatReal(2 * project.delta), formatReal(across.minimum / kKernelMetresPerMm),
             formatReal(across.end / kKernelMetresPerMm),
             noNodeStop(leftOrRight, placed), QString::number(port.id)}));
        return;
    }
    const KernelPortNodes left = kernelPortDistinctNodes(project, port);
    const int64_t distinct = left.distinct;
    // The limit applies to the nodes left after rounding, not to placed.nodes, so an aperture with
    // enough points can still fail once some of them merge. The first remedy uses the minimum less
    // one because n nodes in a row span n - 1 steps: three nodes at DELTA 0.5 mm cover 1 mm.
    if (distinct < umxsetup::kMinPortNodes) {
        // Near an edge the domain's reach takes the nodes; else the aperture is too narrow.
        const QString remedy = placed.shrunk
            ? fill(::tr("Пусть хотя бы %1 мм апертуры лежат в 2*DELTA (%2 мм) от краёв области, или уменьшите DELTA",
                        "Make at least %1 mm of the aperture lie 2*DELTA (%2 mm) inside the edges of the domain, "
                        "or make DELTA smaller"),
                   {formatReal((umxsetup::kMinPortNodes - 1) * project.delta), formatReal(2 * project.delta)})
            : fill(::tr("Сделайте апертуру шириной не меньше 2*DELTA (%1 мм) или уменьшите DELTA",
                        "Make the aperture at least 2*DELTA (%1 mm) wide, or make DELTA smaller"),
                   {formatReal(2 * project.delta)});
        issues.errors.append(fill(
            ::tr("апертура порта «%1» (%2...%3 мм) оставляет на сетке ядра %4: ядру нужно не меньше %5, и оно "
                 "остановит шаг на первом такте («Port block %6 has %7 nodes, need at least %5»), S-матрица "
                 "шага останется нулевой. %8",
                 "the aperture of port '%1' (%2...%3 mm) keeps %4 on the kernel's grid: the kernel needs at "
                 "least %5 and stops the step at its first time step (\"Port block %6 has %7 nodes, need at "
                 "least %5\"), the step's S-matrix stays zero. %8"),
            {port.name, formatReal(port.apertureFrom), formatReal(port.apertureTo), nodeCountText(distinct),
             QString::number(umxsetup::kMinPortNodes), QString::number(port.id), QString::number(distinct),
             remedy}));
        return;
    }
    // Reached only by a port with enough distinct nodes to run. Merged or cut-off points now
    // merely change its profile, so both findings are warnings, and one port can receive both.
    checkMergedNodes(project, port, placed.nodes, left, issues);
    if (placed.shrunk) {
        issues.warnings.append(fill(
            ::tr("апертура порта «%1» ближе 2*DELTA (%2 мм) к краю области — ядро молча её "
                 "подожмёт",
                 "the aperture of port '%1' is closer than 2*DELTA (%2 mm) to the domain edge "
                 "- the kernel will silently shrink it"),
            {port.name, formatReal(2 * project.delta)}));
    }
}

// Whether some step writes the port with its own excitation window.
bool radiatesInSomeStep(const Project &project, const Port &port)
{
    // An entry below 0 leaves every port its own switch.
    const bool ownSwitch = project.excitedPorts.isEmpty()
        || std::any_of(project.excitedPorts.cbegin(), project.excitedPorts.cend(),
                       [](int id) { return id < 0; });
    // The list wins over the port's own switch unless it is empty or holds a negative entry. With
    // the list {3}, port 3 radiates even when switched off and an active port 5 does not; with
    // {-1, 3} port 5 radiates as well.
    return (ownSwitch && port.active) || project.excitedPorts.contains(port.id);
}

// The kernel refuses an INPUT block whose window does not end after it
// starts; the window is compared as the block writes it.
void checkRectangularPulse(const Project &project, const Port &port, Issues &issues)
{
    if (port.signalSource != 0 || port.pulse != 2 || !radiatesInSomeStep(project, port))
        return;
    // A port that is switched off may still be excited through the list, and then its window is
    // that of an active port. The switch is set on a copy, so the project stays as it is.
    Port radiating = port;
    radiating.active = true;
    const auto [t1, t2] = radiating.signalStart(project.runTime);
    const QString from = formatNumber(t1);
    const QString to = formatNumber(t2);
    // Both times have gone through their text form and back, so two that differ only in digits the
    // text drops count as equal. If the text kept three decimals, 1.00001 and 1.00002 would both
    // become 1 and the pulse would be reported.
    if (from.toDouble() < to.toDouble())
        return;
    issues.errors.append(fill(
        ::tr("у порта «%1» прямоугольный импульс нулевой длительности (окно %2...%3 нс) — ядро "
             "отвергнет вход, у которого окно не кончается позже начала",
             "port '%1' has a rectangular pulse of zero duration (window %2...%3 ns) - the kernel "
             "will reject a port whose window does not end after its start"),
        {port.name, from, to}));
}

// Runs all checks of one port without stopping at the first error, so the user sees its problems
// together. checkPlacement copes with an empty aperture itself: it still judges the plane and
// leaves the node count out.
void checkPort(const Project &project, const Port &port, const KernelStepGrid &step, Issues &issues)
{
    checkCommentName(issues.errors, port.name, port.name);
    // Reversed limits, such as 5 to 3 mm, are caught here along with equal ones.
    if (port.apertureFrom >= port.apertureTo) {
        issues.errors.append(
            fill(::tr("у порта «%1» нулевая апертура", "port '%1' has a zero aperture"),
                 {port.name}));
    }
    const double eps = project.portEps(port);
    if (eps <= 0) {
        issues.errors.append(fill(
            ::tr("у порта «%1» диэлектрическая проницаемость входа %2 — ядро отвергнет файл. Она "
                 "должна быть больше нуля (вакуум — это 1)",
                 "port '%1' has the port permittivity %2 - the kernel will reject the file. It "
                 "must be greater than zero (vacuum is 1)"),
            {port.name, formatReal(eps)}));
    }
    checkPlacement(project, port, step, issues);
    if (port.active && port.signalSource == 0 && port.pulse == 1 && port.pulseDuration <= 0) {
        issues.errors.append(fill(::tr("у порта «%1» нулевая длительность импульса",
                                       "port '%1' has a zero pulse duration"),
                                  {port.name}));
    }
    checkRectangularPulse(project, port, issues);
    if (!port.active) {
        const double start = port.signalStart(project.runTime).first;
        // A passive port stays silent only because its window opens after the run is over. The
        // bound is inclusive: in a run of 10 ns a start at 10 ns is an error, and one at 10.1 ns
        // is not.
        if (start <= project.runTime) {
            issues.errors.append(fill(
                ::tr("пассивный порт «%1» возбудится: окно с %2 нс, а счёт до %3 нс",
                     "passive port '%1' will be excited: the window starts at %2 ns, and the run "
                     "lasts until %3 ns"),
                {port.name, formatReal(start), formatReal(project.runTime)}));
        }
    }
    if (project.portNeedsSigFile(port))
        checkPortSignal(project, port, issues);
}

} // namespace

// Derives the step grid from the project itself and hands over to checkPortsOnStep, so both
// entries apply the same checks.
void checkPorts(const Project &project, Issues &issues)
{
    checkPortsOnStep(project, issues, kernelStepGrid(project));
}

// For a caller that already has the grid of a step. The grid matters in checkPlacement, where a
// step that places no blocks skips the aperture's node checks.
void checkPortsOnStep(const Project &project, Issues &issues, const KernelStepGrid &step)
{
    for (const Port &port : project.ports)
        checkPort(project, port, step, issues);
}

void checkPortCutoffs(const Project &project, Issues &issues)
{
    // There is one entry, and so one warning, for each port with a refused frequency. The search
    // covers the frequencies and variants the steps really use: a rotation sweep runs at the first
    // frequency alone and without variants. A frequency refused under several variants is listed
    // once.
    for (const PortCutoffRefusal &r : portCutoffRefusals(project)) {
        // The result is used below without comparing it with cend(). That holds because
        // portCutoffRefusals copies the id from a port of this same project; refusals from any
        // other source would need the comparison.
        const auto port = std::find_if(project.ports.cbegin(), project.ports.cend(),
                                       [&r](const Port &p) { return p.id == r.portId; });
        const QList<double> &f = r.frequencies;
        // The list is never empty, since ports without a refusal get no entry, so first() and
        // last() are valid. Refused frequencies 10, 11 and 12 read "3 frequencies, 10...12 GHz".
        // They keep the order in which the project lists them.
        const QString at = f.size() == 1
            ? ::tr("%1 ГГц", "%1 GHz").arg(formatNumber(f.first()))
            : ::tr("%1, %2...%3 ГГц", "%1, %2...%3 GHz")
                  .arg(pluralText(int(f.size()), ::tr("частоте", "frequency"), ::tr("частотах", "frequencies"),
                                  ::tr("частотах", "frequencies")),
                       formatNumber(f.first()), formatNumber(f.last()));
        const QString refused = fill(
            ::tr("порт «%1» на этой сетке ниже отсечки на %2: такой шаг ядро остановит с «below cutoff of "
                 "port», и его результаты останутся пустыми. ",
                 "port '%1' is below its cutoff on this grid at %2: the kernel stops such a step with "
                 "\"below cutoff of port\", and its results stay empty. "),
            {port->name, at});
        const QString grid = formatNumber(project.delta);
        // The width is already in mm and is measured on the grid, so it can differ from the drawn
        // aperture. When variants give the port different fillings, the width and the band come
        // from the first combination that refused a frequency.
        const QString width = formatNumber(r.width);
        // NaN marks a port for which the search found no frequency it accepts. It must be sorted
        // out before carriedBandText, which would round it and print it as a limit.
        if (std::isnan(r.bandFrom)) {
            issues.warnings.append(refused + fill(
                ::tr("При DELTA %1 мм порт (%2 мм поперёк сетки) не пропускает волну ни на какой частоте — "
                     "измените апертуру или шаг сетки",
                     "With DELTA %1 mm the port (%2 mm across the grid) carries no wave at any frequency - "
                     "change the aperture or the grid step"),
                {grid, width}));
            continue;
        }
        // The limits are found by halving between a refused and an accepted frequency, then
        // rounded inwards to three decimals: a band of 8.1234 to 12.3456 GHz is shown as 8.124 to
        // 12.345. A band without an upper limit reads "and above".
        issues.warnings.append(refused + fill(
            ::tr("При DELTA %1 мм порт (%2 мм поперёк сетки) пропускает волну %3 — измените "
                 "частоты, апертуру или шаг сетки",
                 "With DELTA %1 mm the port (%2 mm across the grid) carries the wave %3 - "
                 "change the frequencies, the aperture or the grid step"),
            {grid, width, carriedBandText(r)}));
    }
}

// Looks at what signal files mean for the task as a whole: whether two ports write the same file,
// whether the frequency list suits a wideband run, and whether plasma is present. The signal of a
// single port is checked in checkPort.
void checkSignalFiles(const Project &project, Issues &issues)
{
    if (!project.hasSignalFiles())
        return;

    // Names are compared as the kernel opens them, so that two names it
    // would read as one file are caught as well.
    QHash<QString, QString> owners;
    double centre = 0.0;
    for (const Port &port : project.ports) {
        if (!project.portNeedsSigFile(port))
            continue;
        // Only the highest centre frequency survives: with signals centred at 9 and 10 GHz the
        // task's frequency is compared with 10. The zero it starts from means that no centre is
        // known and switches the comparison off.
        centre = std::max(centre, port.signal.centreFrequency());
        const QString base = sigFileBaseName(project, port);
        const QString key = kernelFileKey(base);
        const auto it = owners.constFind(key);
        // The first port to claim a name stays its owner. If A, B and C share a file, the errors
        // name A with B and then A with C.
        if (it != owners.constEnd()) {
            issues.errors.append(fill(
                ::tr("порты «%1» и «%2» пишут падающую волну в один файл %3.sig — второй затрёт "
                     "первый. Дайте им разные имена",
                     "ports '%1' and '%2' write the incident wave to the same file %3.sig - the "
                     "second will overwrite the first. Give them different names"),
                {it.value(), port.name, base}));
        } else {
            owners.insert(key, port.name);
        }
    }

    if (project.frequencies.size() == 1) {
        const double f = project.frequencies.first();
        // The tolerance is 5 % of the centre frequency. For a signal centred at 10 GHz, 9.6 GHz
        // passes and 9.4 GHz draws the warning.
        if (centre > 0 && std::fabs(f - centre) > 0.05 * centre) {
            issues.warnings.append(fill(
                ::tr("частота %1 ГГц далеко от частоты согласования сигнала (%2 ГГц). При сигнале "
                     "из файла FREQ — это частота, на которой ядро согласует порт: уехав от неё, "
                     "она портит согласование, а значит и матрицу",
                     "frequency %1 GHz is far from the matching frequency of the signal (%2 GHz). "
                     "With a signal from a file, FREQ is the frequency at which the kernel matches "
                     "the port: moving away from it spoils the matching, and hence the matrix"),
                {cFormat(f, 'f', 4), cFormat(centre, 'f', 4)}));
        }
    } else if (project.frequencies.size() > 1) {
        // With several frequencies the distance from the centre is not examined; the remark is
        // about the sweep itself. Three frequencies would mean the same computation three times.
        const qsizetype count = project.frequencies.size();
        issues.warnings.append(fill(
            ::tr("сигнал из файла покрывает всю полосу за ОДИН проход, а в задании %1: свип с ним не "
                 "нужен и просто повторит один и тот же расчёт %2",
                 "a signal from a file covers the whole band in ONE run, but the task has %1: a sweep is "
                 "not needed with it and will simply repeat the same computation %2"),
            {pluralText(int(count), ::tr("частота", "frequency"), ::tr("частоты", "frequencies"),
                        ::tr("частот", "frequencies")),
             pluralText(int(count), ::tr("раз", "time"), ::tr("раза", "times"), ::tr("раз", "times"))}));
    }

    const bool plasma = std::any_of(project.shapes.cbegin(), project.shapes.cend(),
                                    [](const Shape &s) { return check::hasPlasma(s); });
    if (plasma) {
        issues.warnings.append(::tr(
            "в задании есть плазма, а сигнал широкополосный: X-ядро считает плазменную добавку "
            "один раз, из FREQ, то есть среда «заморожена» на частоте согласования. В широкой "
            "полосе такой расчёт неверен — считайте поддиапазонами (конвейер заданий) или узкой "
            "полосой вокруг FREQ",
            "the task contains plasma, and the signal is wideband: the X kernel computes the "
            "plasma increment once, from FREQ, i.e. the medium is \"frozen\" at the matching "
            "frequency. Over a wide band such a computation is wrong - compute in sub-bands (task "
            "pipeline) or in a narrow band around FREQ"));
    }
}

void checkExcitationList(const Project &project, Issues &issues)
{
    QSet<int> seen;
    for (const int id : project.excitedPorts) {
        // portNumber gives 0 for an id that no port has. The message therefore shows the raw id,
        // while the one about repeats shows the port's number.
        if (project.portNumber(id) == 0) {
            issues.errors.append(fill(::tr("в списке возбуждений есть несуществующий порт %1",
                                           "the excitation list contains non-existent port %1"),
                                      {QString::number(id)}));
        }
        if (seen.contains(id)) {
            issues.errors.append(fill(::tr("порт %1 указан в списке возбуждений дважды",
                                           "port %1 is listed twice in the excitation list"),
                                      {QString::number(project.portNumber(id))}));
        }
        // Inserted after the test, so the first mention passes and each later one is reported: an
        // id listed three times gives two errors.
        seen.insert(id);
    }
}

// Judges what the S-matrix will be worth. An empty list means that the active ports radiate
// together; otherwise the list says which ports are excited, and each one left out costs a column.
void checkExcitationSummary(const Project &project, Issues &issues)
{
    if (project.excitedPorts.isEmpty()) {
        const qsizetype n = activePorts(project).size();
        if (n == 0) {
            issues.warnings.append(::tr("ни один порт не активен — возбуждения не будет",
                                        "no port is active - there will be no excitation"));
        } else if (n > 1 && project.sMatrixOn) {
            issues.warnings.append(fill(
                ::tr("активных портов %1: .s не будет матрицей рассеяния — на каждом порту придёт "
                     "сумма откликов. Смотрите поля и ДН; для полной матрицы включите возбуждение "
                     "портов по очереди",
                     "%1 active ports: .s will not be a scattering matrix - each port will receive "
                     "the sum of responses. Look at the fields and the radiation pattern; for a "
                     "full matrix enable exciting the ports in turn"),
                {QString::number(n)}));
        }
        return;
    }
    // Only the sizes are compared, so a list as long as the set of ports counts as complete. This
    // relies on a list without repeated or unknown ids, which checkExcitationList reports as
    // errors.
    if (project.excitedPorts.size() >= project.ports.size() || !project.sMatrixOn)
        return;
    QStringList missing;
    for (const Port &port : project.ports) {
        // Ports are collected in project order and shown by number rather than by id. With three
        // ports and only the first and third listed, the warning names port 2.
        if (!project.excitedPorts.contains(port.id))
            missing.append(QString::number(project.portNumber(port.id)));
    }
    if (!missing.isEmpty()) {
        issues.warnings.append(fill(
            ::tr("матрица будет неполной: не возбуждаются порты %1 — их столбцы S останутся "
                 "пустыми",
                 "the matrix will be incomplete: ports %1 are not excited - their S columns will "
                 "stay empty"),
            {missing.join(QLatin1String(", "))}));
    }
}

} // namespace tpl
