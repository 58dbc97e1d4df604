/*
 * Judges the waveforms that excite the ports and appends bilingual errors and warnings to the
 * Issues object of the caller. For one port the path runs from the file name and the tone count
 * through the table or formula to the sampling plan and the cutoff, and a plan with fewer than two
 * points ends it early. For the whole project the steps are walked one by one, and ports whose
 * step brings no incident wave into the S-matrix window are gathered first and warned about
 * afterwards. Nothing is kept between calls, and the project is only read.
 */
#include "portsignalcheck.h"

#include "checktext.h"
#include "formula.h"
#include "language.h"
#include "namechecks.h"
#include "portblocks.h"
#include "sigfile.h"
#include "smatrixwindow.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "waveform.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tpl {

using check::fill;

namespace {

// Always three decimals, so the frequencies and the aperture in the cutoff texts line up: 7.5 is
// shown as 7.500.
QString fixed3(double value)
{
    return cFormat(value, 'f', 3);
}

// Returns at the first fault, so one table gives at most one error. Only the times are looked at
// here, not the signal values.
void checkTable(const Signal &signal, const QString &port, Issues &issues)
{
    const QList<QPointF> &table = signal.table;
    if (table.size() < 2) {
        issues.errors.append(fill(
            ::tr("у %1 в таблице сигнала %2 точек — ядру нужно не меньше двух",
                 "the signal table of %1 has %2 points - the kernel needs at least two"),
            {port, QString::number(table.size())}));
        return;
    }
    // Starts at 1 because each row is compared with the one before it, and equal times are refused
    // as well. With times 0, 2, 2 the loop stops at i = 2 and the message names point 3, counted
    // from one.
    for (qsizetype i = 1; i < table.size(); ++i) {
        // Written so that a NaN time passes as increasing.
        if (table.at(i).x() <= table.at(i - 1).x()) {
            issues.errors.append(fill(
                ::tr("у %1 в таблице сигнала время не возрастает (точка %2: %3 нс после %4 нс) — "
                     "ядро отвергнет файл",
                     "in the signal table of %1 the time does not increase (point %2: %3 ns after "
                     "%4 ns) - the kernel will reject the file"),
                {port, QString::number(i + 1), formatReal(table.at(i).x()),
                 formatReal(table.at(i - 1).x())}));
            return;
        }
    }
}

// Three tests in a fixed order, each relying on the one before: the text parses, it names no
// variable but t, and it gives numbers over the span of the signal. The first failure returns, so
// one formula gives at most one error.
void checkFormula(const Signal &signal, const QString &port, Issues &issues)
{
    const Formula formula = signalFormula(signal);
    if (!formula.ok) {
        issues.errors.append(fill(::tr("у %1 формулу сигнала «%2» разобрать не удалось",
                                       "the signal formula '%2' of %1 could not be parsed"),
                                  {port, signal.expr}));
        return;
    }
    QHash<QString, double> variables;
    // The zero is only a starting value; the sampling loop below overwrites it at each point. The
    // entry has to exist before the unknown names are asked for, since t is the one name allowed.
    variables.insert(QStringLiteral("t"), 0.0);
    const QStringList unknown = formula.unknownNames(variables);
    if (!unknown.isEmpty()) {
        issues.errors.append(fill(
            ::tr("в формуле сигнала %1 есть неизвестное имя «%2»: переменная здесь только одна — "
                 "t (нс)",
                 "the signal formula of %1 contains an unknown name '%2': there is only one "
                 "variable here, t (ns)"),
            {port, unknown.join(QLatin1String(", "))}));
        return;
    }
    const auto [start, end] = signal.timeSpan();
    int failed = 0;
    // 201 points with both ends included: k = 0 gives start and k = 200 gives end, so a span of 0
    // to 4 ns is tried every 0.02 ns. Failures are counted rather than reported one by one, and
    // the total goes into a single error.
    for (int k = 0; k <= 200; ++k) {
        variables[QStringLiteral("t")] = start + k * (end - start) / 200;
        if (!formula.evaluate(variables).first)
            ++failed;
    }
    if (failed > 0) {
        issues.errors.append(fill(
            ::tr("формула сигнала %1 не даёт числа в %2 точках из 201 — в файл писать нечего",
                 "the signal formula of %1 gives no number at %2 of 201 points - nothing to "
                 "write to the file"),
            {port, QString::number(failed)}));
    }
}

// Compares the signal band with the range in which the aperture carries a single mode. Both
// findings are warnings and do not exclude each other: a band wider than that range raises the two
// together.
void checkCutoff(const Project &project, const Port &port, const QString &name, Issues &issues)
{
    const SignalBand band = signalBand(port.signal);
    const double a = port.apertureTo - port.apertureFrom;
    // Written as !(a > 0) so that a NaN aperture is dropped along with a zero or reversed one.
    if (!band.valid || !(a > 0) || port.waveType != 0)
        return;
    // By the standard waveguide formula an air-filled aperture of 20 mm has its H10 cutoff near
    // 7.495 GHz and H20 at twice that, near 14.990 GHz. A signal from 7 to 16 GHz then crosses
    // both limits.
    const ModeBand modes = singleModeBand(a, project.portEps(port));
    const double fc10 = modes.low;
    const double fc20 = modes.high;
    if (band.high > fc20) {
        issues.warnings.append(fill(
            ::tr("полоса сигнала %1 (до %2 ГГц) выше отсечки H20 (%3 ГГц при апертуре %4 мм): "
                 "выше неё в апертуре живёт не одна мода, и матрица рассеяния, восстановленная "
                 "по одной, будет неверной. Сузьте полосу или апертуру",
                 "the signal band of %1 (up to %2 GHz) is above the H20 cutoff (%3 GHz for a %4 "
                 "mm aperture): above it more than one mode lives in the aperture, and the "
                 "scattering matrix reconstructed from one mode will be wrong. Narrow the band "
                 "or the aperture"),
            {name, fixed3(band.high), fixed3(fc20), fixed3(a)}));
    }
    if (fc10 > band.low) {
        issues.warnings.append(fill(
            ::tr("нижняя часть полосы сигнала %1 (с %2 ГГц) ниже отсечки H10 (%3 ГГц при апертуре "
                 "%4 мм): на этих частотах волна в такой вход не пойдёт, и точки полосы окажутся "
                 "пустыми",
                 "the lower part of the signal band of %1 (from %2 GHz) is below the H10 cutoff "
                 "(%3 GHz for a %4 mm aperture): at these frequencies the wave will not enter "
                 "such a port, and those band points will be empty"),
            {name, fixed3(band.low), fixed3(fc10), fixed3(a)}));
    }
}

} // namespace

// The table and formula checks return only from themselves, so the sampling plan is still examined
// after their errors, and one call can report several independent faults of the same port.
void checkPortSignal(const Project &project, const Port &port, Issues &issues)
{
    const Signal &signal = port.signal;
    // The Russian texts put the port after words that need the genitive case; the file name error
    // below has it in brackets and takes the nominative instead.
    const QString name = check::portGenitive(port);

    if (port.sigName.contains(QLatin1Char('.'))) {
        issues.errors.append(fill(
            ::tr("имя файла сигнала «%1» (%2) не должно содержать точку: расширение .sig ядро "
                 "дописывает само",
                 "the signal file name '%1' (%2) must not contain a dot: the kernel appends the "
                 ".sig extension itself"),
            {port.sigName, check::portNominative(port)}));
    }
    // The designer names the file in UTF-8 and the kernel looks for the
    // CP1251 bytes of the task text, so only ASCII names meet.
    checkFileNameCharacters(issues.errors, port.sigName,
                            fill(::tr("файл сигнала порта «%1»", "signal file of port '%1'"),
                                 {port.name}),
                            NameDefault);

    const int tones = static_cast<int>(signalTones(signal).size());
    if (tones > kMaxTones) {
        issues.warnings.append(fill(
            ::tr("у %1 в сигнале %2, а пакет обрабатывает не больше %3: в строку #FREQ файла .sig "
                 "уйдут первые %3, остальные %4 останутся в сигнале, но ни в диаграмму, ни в "
                 "постобработку не попадут",
                 "the signal of %1 has %2, but the package processes at most %3: the first %3 "
                 "will go into the #FREQ line of the .sig file, the remaining %4 will stay in the "
                 "signal but will enter neither the radiation pattern nor post-processing"),
            {name,
             toneCountText(tones),
             QString::number(kMaxTones), QString::number(tones - kMaxTones)}));
    }
    // Only these two kinds carry data entered point by point or as an expression, in signal.table
    // and signal.expr. A signal has one kind, so at most one of the two checks runs.
    if (signal.kind == 11)
        checkTable(signal, name, issues);
    if (signal.kind == 10)
        checkFormula(signal, name, issues);

    const SamplingPlan plan = samplingPlan(project, port);
    // With fewer than two points there is no span or step worth judging, so the remaining checks,
    // cutoff included, are skipped.
    if (plan.pointCount < 2) {
        issues.errors.append(fill(
            ::tr("сигнал %1 пуст: точек в файле получилось %2. Проверьте длительность и начало",
                 "the signal of %1 is empty: the file got %2 points. Check the duration and the "
                 "start"),
            {name, QString::number(plan.pointCount)}));
        return;
    }
    // A cut tail and an early end are opposite faults, hence the else: a port gets one of the two
    // warnings at most. This text shows the end of the signal itself, the other one the end taken
    // from the plan.
    if (plan.clipped) {
        issues.warnings.append(fill(
            ::tr("сигнал %1 кончается на %2 нс, а счёт идёт до %3 нс — хвост будет ОБРЕЗАН. "
                 "Увеличьте время счёта или укоротите посылку",
                 "the signal of %1 ends at %2 ns, but the run lasts only until %3 ns - the tail "
                 "will be CUT OFF. Increase the run time or shorten the burst"),
            {name, formatReal(signal.timeSpan().second), formatReal(project.runTime)}));
    } else if (plan.end < 0.9 * project.runTime
               && (signal.kind == 0 || signal.kind == 1 || signal.kind == 7 || signal.kind == 8
                   || signal.kind == 9)) {
        // Reached only for the kinds listed in the condition, when the plan ends before nine
        // tenths of the run. For a run of 10 ns an end at 8.9 ns warns and an end at 9 ns does
        // not.
        issues.warnings.append(fill(
            ::tr("сигнал %1 кончается на %2 нс, а счёт идёт до %3 нс — дальше порт молчит и окно "
                 "даёт НОЛЬ. Для непрерывной формы посылку обычно тянут на весь счёт",
                 "the signal of %1 ends at %2 ns, but the run lasts until %3 ns - after that the "
                 "port is silent and the window gives ZERO. For a continuous waveform the burst is "
                 "usually extended over the whole run"),
            {name, formatReal(plan.end), formatReal(project.runTime)}));
    }
    if (plan.coarsened) {
        issues.warnings.append(fill(
            ::tr("шаг записи сигнала %1 укрупнён до %2 нс (шаг ядра %3 нс): точек иначе выходит "
                 "слишком много, и интерполяция огрубит сигнал. Укоротите посылку или возьмите шаг "
                 "сетки крупнее",
                 "the sample step of the signal of %1 is coarsened to %2 ns (kernel step %3 ns): "
                 "otherwise there would be too many points, and the interpolation will coarsen the "
                 "signal. Shorten the burst or take a coarser grid step"),
            {name, formatReal(plan.sampleStep), formatReal(plan.kernelStep)}));
    }
    checkCutoff(project, port, name, issues);
    // The number shown is the one entered, not the two that are used in its place.
    if (signal.kind == 0 && signal.tones < 2) {
        issues.warnings.append(fill(
            ::tr("у %1 в гребёнке задан %2 тон — меньше двух не бывает, взято два",
                 "the comb of %1 has %2 tone - there cannot be fewer than two, two are taken"),
            {name, QString::number(signal.tones)}));
    }
}

namespace {

// Words for the brackets of the window warning. The Gaussian pulse is described by its own centre
// and width; from and to matter only for the other shapes.
QString pulseText(const Port &port, double from, double to)
{
    switch (port.pulse) {
    case 1:
        return fill(::tr("гауссов, центр %1 нс, ширина %2 нс", "Gaussian, centre %1 ns, width %2 ns"),
                    {formatNumber(port.pulseCentre), formatNumber(port.pulseDuration)});
    case 2:
        return fill(::tr("прямоугольный, %1...%2 нс", "rectangular, %1...%2 ns"),
                    {formatNumber(from), formatNumber(to)});
    default:
        return fill(::tr("непрерывный, %1...%2 нс", "continuous, %1...%2 ns"),
                    {formatNumber(from), formatNumber(to)});
    }
}

} // namespace

void checkSMatrixWindowSignals(const Project &project, Issues &issues)
{
    if (!project.sMatrixOn)
        return;
    // Each entry of the list is a step exciting that port; an entry below 0,
    // or no list, a step exciting the active ports together; each of them at
    // every frequency.
    const QList<int> steps = project.excitedPorts.isEmpty() ? QList<int>{-1} : project.excitedPorts;
    // Points into project.ports, which stays unchanged during the call. Since addresses are
    // compared, a port that misses the window on several steps is warned about once.
    QList<const Port *> missing;
    for (const int step : steps) {
        QList<const Port *> excited;
        for (const Port &port : project.ports) {
            // A step with a number excites its port even when that port is not active. With the
            // list {2, -1} and only port 1 active, the first step gathers port 2 and the second
            // port 1.
            if (step >= 0 ? port.id == step : port.active)
                excited.append(&port);
        }
        // A step with a signal file goes to the wideband analysis, which
        // judges its incident wave by a rule of its own.
        const bool fromFile = std::any_of(excited.cbegin(), excited.cend(),
                                          [](const Port *port) { return port->signalSource == 1; });
        // The order matters: the window is examined only for a step that excites something and has
        // no signal file. The ports of a step are judged together, so a miss puts all of them on
        // the list.
        if (excited.isEmpty() || fromFile || windowIncidentWave(project, excited) != WindowWave::Missing)
            continue;
        for (const Port *port : excited) {
            if (!missing.contains(port))
                missing.append(port);
        }
    }
    for (const Port *port : missing) {
        // A port excited by its number may have active switched off, so the span is asked of a
        // copy marked active, and the project keeps its own value.
        Port shown = *port;
        shown.active = true;
        const std::pair<double, double> span = shown.signalStart(project.runTime);
        issues.warnings.append(fill(
            ::tr("сигнал %1 (%2) не доходит до окна S-матрицы %3...%4 нс: ядро не найдёт в окне "
                 "падающей волны возбуждённого входа, и S-матрица шага останется нулевой. Сдвиньте "
                 "окно на импульс или импульс в окно",
                 "the signal of %1 (%2) does not reach the S-matrix window %3...%4 ns: the kernel "
                 "finds no incident wave of the excited port in the window, and the S-matrix of "
                 "the step stays zero. Move the window onto the pulse, or the pulse into the "
                 "window"),
            {check::portGenitive(*port), pulseText(*port, span.first, span.second),
             formatNumber(project.sMatrixFrom), formatNumber(project.sMatrixTo)}));
    }
}

} // namespace tpl
