/*
 * Collects in one Issues object what would make the kernel stop, or give empty or misleading
 * results, for a given project. The grid of a computation step is worked out first, and its
 * outcome is passed on to the grid, port and shape checks and decides whether port cutoffs are
 * examined at all. The local helpers only append and do not stop one another, so the order of the
 * calls is the order of the messages. Port and rotation findings are held in separate objects
 * until the shape check has seen their errors. Where writing can change a number, several limits
 * are tested on the value the written task carries.
 */
#include "projectvalidator.h"

#include "checktext.h"
#include "cp1251.h"
#include "kernelgrid.h"
#include "kernelsetup.h"
#include "language.h"
#include "memoryestimate.h"
#include "physicswarnings.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "umxmemory.h"
#include "umxportgrid.h"
#include "validatorgroups.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

namespace tpl {

using check::fill;

namespace {

// Serves twice: for the whole list when the project makes one task, and for the number of
// frequencies per task when it is split.
constexpr int kMaxFrequenciesPerTask = 99;
// Going over it gives a warning, not an error. The warning spells out 20 in both languages, so a
// new value here needs new texts too.
constexpr int kMaxPorts = 20;
// Only the threshold of the run length warning; more steps are still accepted.
constexpr int kMaxSteps = 60;
constexpr double kPatternMemoryLimit = 2147483648.0; // what a 32-bit kernel can take
// As the kernel's #PARM check has it, m/s.
constexpr double kLightSpeed = 299792458.0;
// The most time steps, and steps along a side, the kernel's set-up takes.
constexpr double kMostKernelSteps = 2147483647.0;
// The fewest steps the kernel takes along a side, counting the node it adds
// beyond the written maximum.
constexpr int kFewestWrittenSteps = 9;

// Four significant digits, with an exponent for large values: 0.0123456 becomes 0.01235 and
// 1234567 becomes 1.235e+06.
QString g4(double value)
{
    return cFormat(value, 'g', 4);
}

// Six significant digits, never above the value (or never below it, `up`):
// a limit the user can copy, written out without an exponent.
QString limitText(double value, bool up = false)
{
    // The logarithm below needs a positive, finite number; zero, negative, NaN and infinite values
    // are printed as they are.
    if (!(value > 0) || !std::isfinite(value))
        return formatNumber(value);
    // Shifts the sixth significant digit to the units place, so that floor or ceil cuts right
    // after it. For 1.2345678 the scale is 100000 and the scaled value 123456.78, which gives
    // 1.23456 downwards and 1.23457 upwards.
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(value)));
    const double scaled = value * scale;
    return formatNumber((up ? std::ceil(scaled) : std::floor(scaled)) / scale);
}

// An unusable name does not stop the frequency check, so both kinds of error can appear together.
void checkNameAndFrequencies(const Project &p, Issues &issues)
{
    if (p.name.isEmpty())
        issues.errors.append(::tr("не задано имя задания", "the task name is not set"));
    if (p.name.contains(QLatin1Char('.'))) {
        issues.errors.append(fill(::tr("имя задания не должно содержать точку: %1",
                                       "the task name must not contain a dot: %1"),
                                  {p.name}));
    }
    checkTaskName(p, issues);

    if (p.frequencies.isEmpty())
        issues.errors.append(::tr("не задано ни одной частоты", "no frequency is set"));
    for (const double f : p.frequencies) {
        // Tested on the value as the task will carry it, so a positive frequency that turns into
        // zero when written is caught too. A NaN also fails the comparison and is reported.
        if (writtenFrequency(f) > 0)
            continue;
        issues.errors.append(fill(
            ::tr("частота %1 ГГц не больше нуля — шаг с FREQ <= 0 ядро отвергнет. Уберите её из "
                 "сетки частот",
                 "frequency %1 GHz is not greater than zero - the kernel rejects a step with "
                 "FREQ <= 0. Remove it from the frequency grid"),
            {formatTenths(f)}));
        // One bad frequency is enough to name; the rest of the list would only repeat the same
        // error.
        break;
    }
}

// The kernel refuses a DELTA above a fifth of the wavelength of the step's
// FREQ; the highest frequency sets the limit for the whole task.
void checkGridStepAgainstWavelength(const Project &p, Issues &issues)
{
    // In metres, like the limit below, which comes from m/s and Hz. The message converts back to
    // mm.
    const double delta = kernelLength(p.delta);
    double fmax = 0.0;
    for (const double f : p.frequencies) {
        const double written = writtenFrequency(f);
        if (written > fmax)
            fmax = written;
    }
    // Without a positive step and a positive frequency there is nothing to compare; a zero DELTA
    // and an empty frequency list have errors of their own elsewhere.
    if (!(delta > 0) || !(fmax > 0))
        return;
    const double freq = fmax * kKernelHertzPerGhz;
    // At 10 GHz the wavelength is 29.9792 mm and the limit 5.995849 mm, so a DELTA of 6 mm is
    // refused. The advice is rounded down to 5.99584 mm, because rounding to nearest could suggest
    // a step just above the limit.
    const double limit = kLightSpeed / (5 * freq);
    if (!(delta > limit))
        return;
    issues.errors.append(fill(
        ::tr("шаг сетки DELTA = %1 мм больше пятой части длины волны на %2 ГГц (%3 мм) — ядро "
             "отвергнет задание. Возьмите DELTA не больше %4 мм или понизьте частоту",
             "the grid step DELTA = %1 mm is larger than a fifth of the wavelength at %2 GHz "
             "(%3 mm) - the kernel will reject the task. Take DELTA at most %4 mm or lower the "
             "frequency"),
        {formatReal(p.delta), formatTenths(fmax),
         cFormat(kLightSpeed / freq / kKernelMetresPerMm, 'g', 6), limitText(limit / kKernelMetresPerMm)}));
}

// The kernel stops every step whose grid is shorter than ten steps along a
// side, before it makes the grid.
void checkDomainAgainstGridStep(const Project &p, Issues &issues)
{
    // Both sides are judged separately, so a domain too small each way gets two errors.
    for (const bool alongX : {true, false}) {
        const KernelGridSide side = kernelGridSide(p, alongX);
        // The decision rests on the side as the kernel's grid has it. The lengths in the message
        // are computed from the project and serve for display only.
        if (!(side.delta > 0) || !umxport::IsSideTooShort(side.minimum, side.end, side.delta))
            continue;
        const QString axis = alongX ? QStringLiteral("X") : QStringLiteral("Y");
        const double length = alongX ? p.xMax - p.xMin : p.yMax - p.yMin;
        // With DELTA 2 mm the text asks for at least 18 mm: nine written steps, and the node the
        // kernel adds makes the tenth.
        issues.errors.append(fill(
            ::tr("счётная область по %4 — %1 мм, это меньше 9 шагов сетки (%2 мм при DELTA %3 мм): в сетке "
                 "ядра по %4 меньше десяти шагов, и каждый шаг расчёта ядро остановит с «space discret "
                 "dDelta(...) < 10*(%4_max-%4_min)». Сделайте область по %4 не короче %2 мм или уменьшите DELTA",
                 "the computational domain is %1 mm along %4, less than 9 grid steps (%2 mm with DELTA %3 mm): "
                 "the kernel's grid has fewer than ten steps along %4, and the kernel stops every computation "
                 "step with \"space discret dDelta(...) < 10*(%4_max-%4_min)\". Make the domain at least %2 mm "
                 "along %4 or reduce DELTA"),
            {formatReal(length), formatReal(kFewestWrittenSteps * p.delta), formatReal(p.delta), axis}));
    }
}

// The kernel's step set-up refuses the grid or the time window before it
// places any block; a side shorter than ten steps has its own error above.
void checkKernelStepGrid(const KernelStepGrid &step, const Project &p, Issues &issues)
{
    if (!step.refused())
        return;
    const umxsetup::sStepGrid &g = step.grid;
    // A refused step whose grid is in order was stopped by its memory need, so the text comes from
    // memoryRefusal and not from the grid's refusal code. This has to be settled before the
    // switch, which has no case of its own for GRID_OK.
    if (g.refusal == umxsetup::GRID_OK) {
        const QString stop = QString::fromStdString(step.memoryRefusal);
        issues.errors.append(fill(
            ::tr("сетке ядра %1 × %2 узлов нужно %3 памяти — больше, чем 64-разрядная программа может занять "
                 "вообще (%4): каждый шаг расчёта ядро остановит на любой машине с «%5». Уменьшите область "
                 "или увеличьте DELTA",
                 "the kernel's grid of %1 x %2 nodes needs %3 of memory, more than a 64-bit program can take "
                 "at all (%4): the kernel stops every computation step on any machine with \"%5\". Make the "
                 "domain smaller or DELTA larger"),
            {QString::number(g.nX), QString::number(g.nY), formatByteSize(step.memoryNeed),
             formatByteSize(kAddressSpaceBytes), stop}));
        return;
    }
    const QString stop = QString::fromStdString(umxsetup::GridRefusalText(g));
    const QString delta = formatReal(p.delta);
    switch (g.refusal) {
    case umxsetup::GRID_X_SHORT:
    case umxsetup::GRID_Y_SHORT:
        return;
    // One code covers both ends of the range: a run shorter than a single time step and a run with
    // too many of them. Comparing the window with dT tells which text applies.
    case umxsetup::GRID_LONG_TIME: {
        // Read back from the text that goes into the task and turned into seconds, the unit of
        // g.dT; the messages divide by the same factor to show ns.
        const double window = writtenValue(formatReal(p.runTime)) * kKernelSecondsPerNs;
        const QString tick = g4(g.dT / kKernelSecondsPerNs);
        if (window < g.dT) {
            // The shortest run is rounded up here, so that the advised time is not below one time
            // step. With a step of 0.0012345678 ns the text says 0.00123457.
            issues.errors.append(fill(
                ::tr("время счёта %1 нс короче одного такта ядра (%2 нс при DELTA %3 мм): ядро не сделает ни "
                     "одного такта и остановит каждый шаг расчёта с «%4». Возьмите время счёта не меньше %5 нс "
                     "или уменьшите DELTA",
                     "the run time %1 ns is shorter than one time step of the kernel (%2 ns with DELTA %3 mm): "
                     "the kernel makes no time step and stops every computation step with \"%4\". Take a run "
                     "time of at least %5 ns or make DELTA smaller"),
                {formatReal(p.runTime), tick, delta, stop, limitText(g.dT / kKernelSecondsPerNs, true)}));
            return;
        }
        // The longest run is rounded down instead. With a time step of 0.002 ns the limit is
        // 2147483647 * 0.002 = 4294967.294 ns, shown as 4294960.
        issues.errors.append(fill(
            ::tr("число тактов ядра за время счёта %1 нс — %2 (такт %3 нс при DELTA %4 мм), а ядро берёт не "
                 "больше 2147483647 тактов и остановит каждый шаг расчёта с «%5». Сократите время счёта до %6 нс "
                 "или увеличьте DELTA",
                 "the run time %1 ns makes %2 time steps of the kernel (%3 ns each with DELTA %4 mm), but the "
                 "kernel takes at most 2147483647 and stops every computation step with \"%5\". Shorten the "
                 "run time to %6 ns or make DELTA larger"),
            {formatReal(p.runTime), g4(window / g.dT), tick, delta, stop,
             limitText(kMostKernelSteps * g.dT / kKernelSecondsPerNs)}));
        return;
    }
    // The four codes share one text and differ in the axis and in the kernel's own stop message,
    // which is quoted through stop.
    case umxsetup::GRID_X_LONG:
    case umxsetup::GRID_Y_LONG:
    case umxsetup::GRID_X_NODES:
    case umxsetup::GRID_Y_NODES: {
        const bool alongX = g.refusal == umxsetup::GRID_X_LONG || g.refusal == umxsetup::GRID_X_NODES;
        const QString axis = alongX ? QStringLiteral("X") : QStringLiteral("Y");
        issues.errors.append(fill(
            ::tr("счётная область по %1 — %2 мм, это больше 2147483647 шагов сетки при DELTA %3 мм: каждый шаг "
                 "расчёта ядро остановит с «%4». Сделайте область по %1 короче %5 мм или увеличьте DELTA",
                 "the computational domain is %2 mm along %1, more than 2147483647 grid steps with DELTA %3 mm: "
                 "the kernel stops every computation step with \"%4\". Make the domain shorter than %5 mm "
                 "along %1 or make DELTA larger"),
            {axis, formatReal(alongX ? p.xMax - p.xMin : p.yMax - p.yMin), delta, stop,
             limitText(kMostKernelSteps * p.delta)}));
        return;
    }
    // Each side can be within its own limit while the product is not: 2000000000 by 1000000000
    // nodes make 2e18, above 2^60, which is about 1.15e18.
    case umxsetup::GRID_XY_SIZE:
        issues.errors.append(fill(
            ::tr("число узлов сетки ядра %1 × %2 больше 2^60: каждый шаг расчёта ядро остановит с «%3». "
                 "Уменьшите область или увеличьте DELTA",
                 "the kernel's grid would have %1 x %2 nodes, more than 2^60: the kernel stops every computation "
                 "step with \"%3\". Make the domain smaller or DELTA larger"),
            {QString::number(g.nX), QString::number(g.nY), stop}));
        return;
    // Catches refusal codes without a text of their own, including ones added later, so that a
    // refused grid does not go unreported; the kernel's message then carries the detail.
    default:
        issues.errors.append(fill(
            ::tr("ядро не примет сетку задания (DELTA %1 мм, время счёта %2 нс) и остановит каждый шаг "
                 "расчёта с «%3». Измените DELTA, размеры области или время счёта",
                 "the kernel does not take the task's grid (DELTA %1 mm, run time %2 ns) and stops every "
                 "computation step with \"%3\". Change DELTA, the size of the domain or the run time"),
            {delta, formatReal(p.runTime), stop}));
        return;
    }
}

// The checks here do not depend on each other's result, so a single bad value such as DELTA can
// show up in more than one error. The step passed in must have been computed from the same
// project.
void checkGrid(const Project &p, const KernelStepGrid &step, Issues &issues)
{
    if (p.delta <= 0) {
        issues.errors.append(::tr("шаг сетки должен быть больше нуля",
                                  "the grid step must be greater than zero"));
    }
    checkGridStepAgainstWavelength(p, issues);
    if (p.runTime <= 0) {
        issues.errors.append(::tr("время счёта должно быть больше нуля",
                                  "the run time must be greater than zero"));
    }
    // An empty or reversed domain gets only this error; the test for fewer than ten steps would
    // report the same side again.
    if (p.xMax - p.xMin <= 0 || p.yMax - p.yMin <= 0)
        issues.errors.append(::tr("счётная область пуста", "the computational domain is empty"));
    else
        checkDomainAgainstGridStep(p, issues);
    checkKernelStepGrid(step, p, issues);
    // The Check's reading of the task leaves the run time out: a run time
    // written longer than the kernel's evaluator reads ends the run there.
    if (p.runTime > 0 && std::isnan(writtenValue(formatReal(p.runTime)))) {
        issues.errors.append(fill(
            ::tr("время счёта %1 нс записано в задание длиннее, чем ядро читает число, и ядро остановит расчёт. "
                 "Возьмите время счёта короче или круглее",
                 "the run time %1 ns is written into the task longer than the kernel reads a number, and the "
                 "kernel stops the run. Take a shorter or rounder run time"),
            {formatReal(p.runTime)}));
    }
    // Applies only when everything goes into one task; a split project is held to the same limit
    // per task in checkPipeline. A list of 99 passes and 100 is refused.
    if (p.frequencies.size() > kMaxFrequenciesPerTask && p.partCount() == 1) {
        issues.errors.append(fill(
            ::tr("частот %1, а в одно задание пакет берёт не больше %2. Увеличьте шаг по частоте "
                 "или включите «Разложить по нескольким заданиям» — сетка разойдётся по файлам, у "
                 "каждого будет свой .s",
                 "%1 frequencies, but the package takes at most %2 per task. Increase the "
                 "frequency step or enable \"Split into several tasks\" - the grid will be spread "
                 "over files, each with its own .s"),
            {QString::number(p.frequencies.size()), QString::number(kMaxFrequenciesPerTask)}));
    }
    checkFrequencyTags(p, issues);
    if (p.ports.size() > kMaxPorts) {
        issues.warnings.append(fill(
            ::tr("входов %1, а пакет рассчитан не более чем на 20 — лишние ядро может не "
                 "разместить",
                 "%1 ports, but the package is designed for at most 20 - the kernel may fail to "
                 "place the extra ones"),
            {QString::number(p.ports.size())}));
    }
}

// Tones of a comb leak into each other unless the window holds a whole
// number of their beat periods.
void checkPatternToneWindow(const Project &p, Issues &issues)
{
    // In ns, so its product with a tone spacing in GHz is a plain number of beat periods.
    const double window = p.patternTo - p.patternFrom;
    if (!(window > 0))
        return;
    for (const Port &port : p.ports) {
        const Signal &s = port.signal;
        // Only combs played from a signal file matter. At least two tones are required, which also
        // keeps the division below away from zero.
        if (port.signalSource != 1 || s.kind != 0 || s.tones <= 1)
            continue;
        // N tones leave N - 1 gaps. Five tones from 9 to 11 GHz are 0.5 GHz apart, so the beat
        // period is 2 ns; a window of 5 ns holds 2.5 periods and the advice is 4 or 6 ns.
        const double df = (s.f2 - s.f1) / (s.tones - 1);
        // Skips tones that coincide or run backwards, for which the period would be huge or
        // negative.
        if (!(df > 1e-9))
            continue;
        const double period = 1 / df;
        const double r = window / period;
        // The distance to the nearest whole number, with a tolerance of a hundredth of a period:
        // with a period of 2 ns a window of 4.01 ns passes and 4.1 ns does not.
        if (std::fabs(r - std::floor(r + 0.5)) <= 0.01)
            return;
        // Below one period rounding down would suggest a window of zero, so only the full period
        // is offered.
        if (r < 1) {
            issues.warnings.append(fill(
                ::tr("окно диаграммы %1 нс короче 1/df = %2 нс (df = %3 ГГц между тонами у «%4»): "
                     "тоны подмешаются друг в друга и диаграмма сдвинется на проценты. Возьмите "
                     "окно %2 нс",
                     "the radiation pattern window %1 ns is shorter than 1/df = %2 ns (df = %3 "
                     "GHz between the tones of '%4'): the tones will leak into each other and the "
                     "pattern will shift by percents. Take a window of %2 ns"),
                {g4(window), g4(period), g4(df), port.name}));
        } else {
            issues.warnings.append(fill(
                ::tr("окно диаграммы %1 нс не кратно 1/df = %2 нс (df = %3 ГГц между тонами у "
                     "«%4»): тоны подмешаются друг в друга и диаграмма сдвинется на проценты. "
                     "Возьмите окно %5 или %6 нс",
                     "the radiation pattern window %1 ns is not a multiple of 1/df = %2 ns (df = "
                     "%3 GHz between the tones of '%4'): the tones will leak into each other and "
                     "the pattern will shift by percents. Take a window of %5 or %6 ns"),
                {g4(window), g4(period), g4(df), port.name, g4(std::floor(r) * period),
                 g4(std::ceil(r) * period)}));
        }
        // The first comb with a usable spacing settles the result, so at most one warning comes
        // from here.
        return;
    }
}

void checkPatternMemory(const Project &p, Issues &issues)
{
    const MemoryEstimate e = estimateKernelMemory(p, 0);
    const double total = e.kernelBytes + e.patternBytes;
    // A pattern at a single tone is not warned about whatever its size. A total of exactly 2^31
    // bytes already counts as too much for a 32-bit kernel.
    if (e.patternTones <= 1 || total < kPatternMemoryLimit)
        return;
    issues.warnings.append(fill(
        ::tr("диаграмма направленности на %1: ядру понадобится около %2 оперативной памяти "
             "(сетка %3, накопление ДН %4). Если на машине столько свободной нет, ядро "
             "остановится с ошибкой выделения памяти, а 32-разрядное ядро больше 2 ГБ не возьмёт "
             "вовсе. Уменьшите число тонов, укрупните шаг сетки или считайте на машине с запасом "
             "памяти",
             "radiation pattern at %1: the kernel will need about %2 of RAM (grid %3, pattern "
             "accumulation %4). If the machine does not have that much free memory, the kernel "
             "will stop with a memory allocation error, and a 32-bit kernel will not take more "
             "than 2 GB at all. Reduce the number of tones, coarsen the grid step or run on a "
             "machine with spare memory"),
        {pluralText(e.patternTones, ::tr("частоте", "frequency"), ::tr("частотах", "frequencies"),
                    ::tr("частотах", "frequencies")),
         formatByteSize(total), formatByteSize(e.kernelBytes), formatByteSize(e.patternBytes)}));
}

// The signals file always needs a name, the other two only while their output is switched on. A
// name left over from a disabled output is still checked for its characters.
void checkOutputFileNames(const Project &p, Issues &issues)
{
    checkOutputFileName(issues.errors, p.signalFile, ::tr("сигналы", "signals"), true);
    checkOutputFileName(issues.errors, p.sMatrixFile, ::tr("S-матрица", "S-matrix"),
                        p.sMatrixOn);
    checkOutputFileName(issues.errors, p.patternFile,
                        ::tr("диаграмма направленности", "radiation pattern"), p.patternOn);
}

// Says nothing unless splitting is on. The findings are independent, so a rotation sweep can be
// refused and a bad count per task reported in the same pass.
void checkPipeline(const Project &p, Issues &issues)
{
    if (!p.splitTasks)
        return;
    const int perTask = p.freqsPerTask;
    if (perTask < 1) {
        issues.errors.append(::tr("в одном задании должна быть хотя бы одна частота",
                                  "a task must have at least one frequency"));
    } else if (perTask > kMaxFrequenciesPerTask) {
        issues.errors.append(fill(
            ::tr("частот в одном задании %1, а пакет берёт не больше %2. Возьмите не больше %2",
                 "%1 frequencies per task, but the package takes at most %2. Take at most %2"),
            {QString::number(perTask), QString::number(kMaxFrequenciesPerTask)}));
    }
    if (p.isRotationSweep()) {
        issues.errors.append(::tr(
            "конвейер делит сетку частот, а при повороте объекта частота одна: делить нечего. "
            "Выключите одно из двух",
            "the pipeline splits the frequency grid, but with object rotation there is a single "
            "frequency: nothing to split. Turn off one of the two"));
    }
    // Forty frequencies at fifty per task fit into one file, so the split has no effect; that is
    // harmless and stays a warning.
    if (p.frequencies.size() <= perTask) {
        issues.warnings.append(fill(
            ::tr("частот всего %1, а в задание кладётся %2 — делить не на что, выйдет один файл",
                 "there are only %1 frequencies, and %2 go into a task - nothing to split, there "
                 "will be one file"),
            {QString::number(p.frequencies.size()), QString::number(perTask)}));
    }
}

// Whether every step is excited from a .sig file; such a step records the
// S-matrix over the whole run unless the window is asked for.
bool onlyFileExcitation(const Project &p)
{
    // Stands for a step that excites the active ports together: one active port with a signal file
    // is enough to make it a file step.
    auto fileActive = [&p]() {
        return std::any_of(p.ports.cbegin(), p.ports.cend(), [](const Port &port) {
            return port.active && port.signalSource == 1;
        });
    };
    // Without a list there is just one step, the one with the active ports.
    if (p.excitedPorts.isEmpty())
        return fileActive();
    for (const int id : p.excitedPorts) {
        // A numbered entry looks only at its own port, whether active or not; a negative one falls
        // back to the active ports. The list {1, -1} therefore needs a signal file both on port 1
        // and on some active port.
        const bool met = id >= 0
            ? std::any_of(p.ports.cbegin(), p.ports.cend(),
                          [id](const Port &port) {
                              return port.id == id && port.signalSource == 1;
                          })
            : fileActive();
        // A single step with a kernel-made signal is enough for the window to matter again.
        if (!met)
            return false;
    }
    return true;
}

void checkSMatrixWindow(const Project &p, Issues &issues)
{
    // The window plays no part when the S-matrix is off, or when each step is excited from a file
    // and the limit was not asked for; an old value beyond the run is then left alone.
    if (!p.sMatrixOn || (!p.sMatrixLimitWideband && onlyFileExcitation(p)))
        return;
    // A window that ends exactly with the run is accepted.
    if (p.sMatrixTo > p.runTime) {
        issues.errors.append(fill(
            ::tr("окно S-матрицы (до %1 нс) за концом счёта (%2 нс) — файл будет пуст",
                 "the S-matrix window (up to %1 ns) is beyond the end of the run (%2 ns) - the "
                 "file will be empty"),
            {formatReal(p.sMatrixTo), formatReal(p.runTime)}));
    }
}

void checkDescription(const Project &p, Issues &issues)
{
    bool lossy = false;
    // Only the flag is of interest; the converted bytes are dropped.
    toCp1251(p.description, &lossy);
    if (lossy) {
        issues.errors.append(::tr(
            "в описании есть символы, которых нет в CP1251 (греческие буквы, стрелки): пишите "
            "'eps', '->'",
            "the description contains characters that are not in CP1251 (Greek letters, "
            "arrows): write 'eps', '->'"));
    }
}

void checkRunLength(const Project &p, Issues &issues)
{
    const int steps = p.stepCount();
    if (steps > kMaxSteps) {
        // The estimate takes 14 seconds per step and divides as integers: 61 steps give 854 / 60,
        // shown as 14 minutes. The wider type keeps the product from overflowing for a very large
        // step count.
        issues.warnings.append(fill(
            ::tr("шагов расчёта %1 — при сетке 240x80 и шаге 1 мм это примерно %2 мин счёта",
                 "%1 computation steps - with a 240x80 grid and a 1 mm step this is about %2 min "
                 "of run time"),
            {QString::number(steps), QString::number(static_cast<long long>(steps) * 14 / 60)}));
    }
    // Does not depend on the step limit above, so a run with few steps can get this warning alone.
    if (p.fieldExport == 2 && p.usesMacroSteps()) {
        issues.warnings.append(fill(
            ::tr("выгрузка полей на каждом из %1 шагов — счёт будет очень долгим: ядро "
                 "переписывает всю сетку на каждом такте",
                 "field export at each of %1 steps - the run will be very long: the kernel "
                 "rewrites the whole grid at every time step"),
            {QString::number(steps)}));
    }
}

} // namespace

// An empty name is an error only when required, while a given name is checked in either case. The
// label goes into the text as it is, so the caller passes it already translated.
void checkOutputFileName(QStringList &errors, const QString &name, const QString &label,
                         bool required)
{
    if (!name.isEmpty() && name.contains(QLatin1Char('.'))) {
        errors.append(fill(::tr("имя файла (%1) не должно содержать точку: %2",
                                "the file name (%1) must not contain a dot: %2"),
                           {label, name}));
    } else if (name.isEmpty() && required) {
        errors.append(fill(::tr("не задано имя файла: %1", "file name is not set: %1"), {label}));
    }
    // A name with a dot goes through this check too, so that its other faults show up in the same
    // pass.
    if (!name.isEmpty())
        checkFileNameCharacters(errors, name, label, NameNoLeadingDash);
}

// Runs to the end whatever it finds, so the user gets the errors and warnings of one pass
// together. Later checks therefore have to cope with values that earlier ones have already
// refused, such as an empty port list or a zero DELTA.
Issues checkProject(const Project &p)
{
    Issues issues;
    // Decided first: a grid the kernel refuses leaves no block to place.
    const KernelStepGrid step = kernelStepGrid(p);
    checkNameAndFrequencies(p, issues);
    checkGrid(p, step, issues);
    if (p.patternOn) {
        checkPatternToneWindow(p, issues);
        checkPatternMemory(p, issues);
    }
    checkOutputFileNames(p, issues);
    if (p.ports.isEmpty()) {
        issues.errors.append(::tr("не задано ни одного порта — возбуждать нечем",
                                  "no port is set - nothing to excite"));
    }
    checkBlockNumbers(p, issues);
    checkShapes(p, issues);
    // The port and rotation checks run once; a refusal of the kernel's
    // reader that they name is left to them.
    Issues ports;
    checkPortsOnStep(p, ports, step);
    Issues rotation;
    checkRotation(p, rotation);
    // Errors only, since a warning is not a refusal. The list has to be complete before the shape
    // check below, which receives it by pointer.
    const QStringList later = ports.errors + rotation.errors;
    // The kernel reads the whole task before it sets up a step's grid: its
    // reader's refusals stand whatever the grid.
    checkShapesOnKernelGrid(p, issues, step.placesBlocks(), &later);
    // Added after the shape check, so the shape findings stand before those of the ports.
    issues.errors += ports.errors;
    issues.warnings += ports.warnings;
    // A step the set-up does not reach, or stops at its grid, sets up no port.
    if (step.placesBlocks())
        checkPortCutoffs(p, issues);
    checkSignalFiles(p, issues);
    checkPipeline(p, issues);
    checkVariants(p, issues);
    checkSharedEpsFiles(p, issues);
    checkExcitationList(p, issues);
    checkSMatrixWindow(p, issues);
    // The rotation findings join here, behind those on excitation and the S-matrix window,
    // although they were computed earlier for the sake of the shape check.
    issues.errors += rotation.errors;
    issues.warnings += rotation.warnings;
    checkPhysics(p, issues);
    checkDescription(p, issues);
    checkExcitationSummary(p, issues);
    checkRunLength(p, issues);
    return issues;
}

} // namespace tpl
