// Waveguide samples off the straight two-port pattern: a step in width and
// a mitred bend with polyline walls, an H-plane tee excited from all three
// ports, and a termination computed as three geometry variants.
#include "language.h"
#include "rfformulas.h"
#include "waveform.h"
#include "waveguidekit.h"
#include "waveguidesamples.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

namespace {

// f is in GHz, so two decimals make 10 MHz: 8.2443 becomes 8.24. buildWgStep applies it to the
// limits it derives from a cutoff, while the limits of the standard band are used as they are.
double roundTo10MHz(double f)
{
    return std::round(f * 100) / 100;
}

// Twice the guide wavelength at the middle of the band, on the grid.
double armLength(const WaveguideSetup &setup)
{
    return snap(2 * guideWavelength(setup.a, setup.centre, 1), setup.step);
}

} // namespace

// The order of the calculation matters: the snapped width a2 sets its cutoff, the cutoff sets the
// sweep limits, and the middle of the sweep sets the length b of each half. The walls are placed
// about a common axis yc, so either half may be the wider one.
Build buildWgStep(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double step = setup.step;
    const double a1 = setup.a;
    // Each wall moves by a whole number of grid steps, so a2 changes by two steps at a time. With
    // a1 = 40 steps, ratio 0.85 gives s = 3 and a2 = 34; ratio 1.4 gives s = -8 and a2 = 56, a
    // negative s widening the guide.
    const double s = snap((a1 - values.value("ratio") * a1) / 2, step);
    const double a2 = a1 - 2 * s;
    // H10 cutoff c / (2 a2), with the speed of light in mm x GHz and a2 in mm: a width of 20 mm
    // gives 7.49 GHz.
    const double fc2 = 299.792458 / (2 * a2);
    const double k = 3 * 0.95;
    // Starts about 10 % above the second guide's cutoff, near which the guide wavelength grows
    // without limit, but not below the standard band. For fc2 = 7.49 GHz the start is 8.24 GHz
    // unless fLow is higher.
    const double fS = std::max(roundTo10MHz(1.1 * fc2), setup.standard.fLow);
    const double fE = std::min(roundTo10MHz(k * fc2), setup.standard.fHigh);
    const double b = snap(2 * guideWavelength(a1, (fS + fE) / 2, 1), step);
    // The wider half sets the height, leaving three steps beyond its walls on both sides. With
    // widths of 40 and 56 steps, yc is 31; the walls stand at 11 and 51 in the first half, at 3
    // and 59 in the second, and the domain is 62 steps high.
    const double wide = std::max(a1, a2);
    const double yc = 3 * step + wide / 2;

    BuildState state;
    resetProject(state, QStringLiteral("step"));
    setGuideDomain(state, setup, 2 * b, wide + 6 * step);
    state.project.description =
        waveguideCaption(tr("Ступенька по ширине волновода", "Step in waveguide width"), setup);
    addPolyline(state, tr("нижняя стенка", "bottom wall"), 0,
                {{0, yc - a1 / 2}, {b, yc - a1 / 2}, {b, yc - a2 / 2}, {2 * b, yc - a2 / 2}});
    addPolyline(state, tr("верхняя стенка", "top wall"), 0,
                {{0, yc + a1 / 2}, {b, yc + a1 / 2}, {b, yc + a2 / 2}, {2 * b, yc + a2 / 2}});
    const int port1 = addPort(state, tr("вход 1 (a1)", "port 1 (a1)"), 0, true, 0, yc - a1 / 2, yc + a1 / 2).id;
    const int port2 = addPort(state, tr("вход 2 (a2)", "port 2 (a2)"), 1, false, 0, yc - a2 / 2, yc + a2 / 2).id;
    // Both ids are listed, so S11 and S21 come from the first excitation and S12 and S22 from the
    // second. The halves differ, so S22 cannot be taken over from S11.
    state.project.excitedPorts = {port1, port2};
    // The number of frequencies is fixed, since wg_step offers no parameter for it.
    setFrequencySweep(state, 21, fS, fE);
    setOutputs(state, true, false);
    // The larger cutoff is passed because the wave travels slowest in the guide that is closest to
    // its cutoff, here the narrower one.
    setRunTime(state, estimateRunTime(2 * b, fS, std::max(fc2, setup.cutoff), 0));

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Ширины a1 -> a2", "Widths a1 -> a2"),
                 tr("%1 -> %2 мм", "%1 -> %2 mm").arg(numberText(a1, 5), numberText(a2, 5))});
    rows.append({tr("Отсечки H10", "Cutoffs H10"),
                 tr("%1 / %2 ГГц", "%1 / %2 GHz").arg(numberText(setup.cutoff, 4), numberText(fc2, 4))});
    rows.append({tr("Полоса расчёта", "Calculation band"),
                 tr("%1 - %2 ГГц (обе половины одномодовые)", "%1 - %2 GHz (both halves single-mode)")
                     .arg(numberText(fS, 4), numberText(fE, 4))});
    QStringList notes = {tr("Возбуждаются оба входа по очереди — в .s полная матрица 2x2. Входы разной ширины, "
                            "поэтому S11 и S22 разные.",
                            "Both ports are excited in turn, so the .s file holds the full 2x2 matrix. The ports "
                            "have different widths, so S11 and S22 differ.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// The guide enters at the left boundary, turns and leaves through the top one. The arms are equal
// and the mitre takes the same length off both outer walls, so the shape is symmetric about its
// diagonal and S22 equals S11; unlike the step and the tee, excitedPorts is not assigned here.
Build buildWgBend(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double a = setup.a, step = setup.step, y0 = setup.y0, y1 = setup.y1;
    const double arm = armLength(setup);
    const double cut = snap(values.value("cut") * a, step);
    const double corner = arm + a;

    BuildState state;
    resetProject(state, QStringLiteral("bend"));
    // The height ends at y1 + arm with no margin because port 2 lies on the top boundary; on the
    // right three steps are left behind the outer wall.
    setGuideDomain(state, setup, corner + 3 * step, y1 + arm);
    state.project.description =
        waveguideCaption(tr("H-изгиб 90 град. со срезанным углом", "H-bend 90 deg. with a mitred corner"), setup);
    QList<QPointF> outer = {{0, y0}};
    // At zero the two mitre points would coincide, so the square corner gets a single point. With
    // a = 40 steps, cut = 0.6 removes 24 steps along each wall.
    if (cut > 0)
        outer << QPointF(corner - cut, y0) << QPointF(corner, y0 + cut);
    else
        outer << QPointF(corner, y0);
    outer << QPointF(corner, y1 + arm);
    addPolyline(state, tr("наружная стенка", "outer wall"), 0, outer);
    addPolyline(state, tr("внутренняя стенка", "inner wall"), 0, {{0, y1}, {arm, y1}, {arm, y1 + arm}});
    addPort(state, tr("вход 1", "port 1"), 0, true, 0, y0, y1);
    addPort(state, tr("вход 2", "port 2"), 2, false, 0, arm, corner);
    finishBandSweep(state, setup, wholeValue(values, "n"), 2 * arm + a);

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Срез угла", "Corner mitre"),
                 cut > 0 ? tr("%1 по каждой стенке (%2 a)", "%1 along each wall (%2 a)")
                               .arg(mmText(cut), numberText(cut / a, 3))
                         : tr("нет — прямой угол", "none, square corner")});
    rows.append({tr("Плечи", "Arms"), tr("по %1 (2 λв)", "%1 each (2 lambda_g)").arg(mmText(arm))});
    QStringList notes = {tr("Формулы для срезанного изгиба нет — его подбирают. Поменяйте долю среза и сравните "
                            "|S11|: прямой угол отражает заметно сильнее.",
                            "There is no formula for a mitred bend; it is tuned. Change the mitre fraction and "
                            "compare |S11|: a square corner reflects noticeably more.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// The main guide runs from left to right between y0 and y1, and the branch opens upwards in its
// middle, from arm to arm + a. All three arms have the same length, so the tee is symmetric about
// the axis of the branch.
Build buildWgTee(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double a = setup.a, y0 = setup.y0, y1 = setup.y1;
    const double arm = armLength(setup);
    const double width = 2 * arm + a;

    BuildState state;
    resetProject(state, QStringLiteral("tee"));
    setGuideDomain(state, setup, width, y1 + arm);
    state.project.description = waveguideCaption(tr("H-плоскостной тройник", "H-plane tee"), setup);
    addPolyline(state, tr("нижняя стенка", "bottom wall"), 0, {{0, y0}, {width / 2, y0}, {width, y0}});
    addPolyline(state, tr("стенка слева от ответвления", "wall left of the branch"), 0,
                {{0, y1}, {arm, y1}, {arm, y1 + arm}});
    addPolyline(state, tr("стенка справа от ответвления", "wall right of the branch"), 0,
                {{arm + a, y1 + arm}, {arm + a, y1}, {width, y1}});
    Project &p = state.project;
    // Elements of a braced list are evaluated from left to right, so the ports are created in the
    // order 1, 2, 3, in line with their names.
    p.excitedPorts = {addPort(state, tr("вход 1", "port 1"), 0, true, 0, y0, y1).id,
                      addPort(state, tr("вход 2", "port 2"), 1, false, 0, y0, y1).id,
                      addPort(state, tr("вход 3 (ответвление)", "port 3 (branch)"), 2, false, 0, arm, arm + a).id};
    finishBandSweep(state, setup, wholeValue(values, "n"), width + arm);

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Плечи", "Arms"), tr("по %1", "%1 each").arg(mmText(arm))});
    // Read after excitedPorts and the sweep are set, since both enter the count: 11 frequencies
    // give 33 steps.
    rows.append({tr("Шагов расчёта", "Calculation steps"),
                 tr("%1 = 3 возбуждения x %2", "%1 = 3 excitations x %2")
                     .arg(QString::number(p.stepCount()),
                          pluralText(int(p.frequencies.size()), tr("частота", "frequency"),
                                     tr("частоты", "frequencies"), tr("частот", "frequencies")))});
    QStringList notes = {tr("Все три входа возбуждаются по очереди — в .s полная матрица 3x3. Идеально согласовать "
                            "все три плеча тройника без потерь нельзя — это видно по S11, S22, S33.",
                            "All three ports are excited in turn, so the .s file holds the full 3x3 matrix. All "
                            "three arms of a lossless tee cannot be matched at once; this shows in S11, S22, S33.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// One geometry holds all three terminations, and the variants choose between them. The guide, the
// port and the sweep are shared, so the results differ by the termination alone.
Build buildWgLoad(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double a = setup.a, step = setup.step, y0 = setup.y0, y1 = setup.y1;
    const double lambda = guideWavelength(a, setup.centre, 1);
    const double wedgeStart = snap(2 * lambda, step);
    // The length is tied to the guide wavelength at mid-band: wedge = 3 puts the end plane about
    // five wavelengths from the port, two of them in front of the tip. At other frequencies the
    // same wedge is electrically shorter or longer.
    const double wedge = snap(values.value("wedge") * lambda, step);
    const double end = wedgeStart + wedge;
    const double ym = (y0 + y1) / 2;

    BuildState state;
    resetProject(state, QStringLiteral("load"));
    setGuideDomain(state, setup, end + 3 * step, a + 6 * step);
    state.project.description =
        waveguideCaption(tr("Нагрузка волновода: короткое замыкание, плоский поглотитель и клин",
                            "Waveguide termination: short circuit, flat absorber and wedge"),
                         setup);
    addWalls(state, tr("волновод", "waveguide"), 0, end, y0, y1);
    // The short and the end absorber are drawn on the same points, so they must not act together;
    // each variant below keeps exactly one of them.
    const QList<QPointF> endPlane = {{end, y0}, {end, ym}, {end, y1}};
    const int shortId = addPolyline(state, tr("короткозамыкатель", "short"), 0, endPlane).id;
    const int absorberId = addPolyline(state, tr("поглотитель в торце", "end absorber"), 2, endPlane).id;
    const int wedgeId =
        addPolygon(state, tr("клин поглотителя", "absorber wedge"), 2, {{end, y0}, {end, y1}, {wedgeStart, ym}}).id;
    addPort(state, tr("вход", "port"), 0, true, 0, y0, y1);
    // The last field of each entry lists the shapes left out. The wedge variant drops just the
    // flat absorber, so the short stays behind the wedge and returns what gets through it. The
    // second field goes into the file name, as in load_short.s. A shape added to this builder must
    // also be listed in each variant that should not contain it.
    state.project.variants = {
        {tr("короткое замыкание", "short circuit"), QStringLiteral("short"), {absorberId, wedgeId}},
        {tr("плоский поглотитель", "flat absorber"), QStringLiteral("flat"), {shortId, wedgeId}},
        {tr("клин", "wedge"), QStringLiteral("wedge"), {absorberId}},
    };
    finishBandSweep(state, setup, wholeValue(values, "n"), end + 3 * step);

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Клин", "Wedge"), tr("длина %1 (%2 λв)", "length %1 (%2 lambda_g)")
                                           .arg(mmText(wedge), numberText(wedge / lambda, 3))});
    for (double f : {setup.standard.fLow, setup.centre, setup.standard.fHigh}) {
        // The ratio is the cosine of the angle at which the plane waves of H10 meet the end. At
        // 1.25 times cutoff q = 0.6 and |S11| = 0.4 / 1.6 = 0.25, about -12 dB; towards cutoff q
        // tends to 0 and the reflection to 1. The frequencies must lie above cutoff for the guide
        // wavelength to exist.
        const double q = wavelength(f) / guideWavelength(a, f, 1);
        rows.append({tr("Плоский поглотитель, %1 ГГц", "Flat absorber, %1 GHz").arg(numberText(f, 4)),
                     tr("|S11| = (1 - λ/λв)/(1 + λ/λв) = %1",
                        "|S11| = (1 - lambda/lambda_g)/(1 + lambda/lambda_g) = %1")
                         .arg(dbText((1 - q) / (1 + q)))});
    }
    rows.append({tr("Короткое замыкание", "Short circuit"), tr("|S11| = 1 (0 дБ)", "|S11| = 1 (0 dB)")});
    QStringList notes = {tr("Варианты считаются одним заданием: load_short.s, load_flat.s и load_wedge.s. Поглотитель "
                            "ядра согласован для нормального падения, а волна H10 бежит к торцу наклонными плоскими "
                            "волнами — отсюда формула для плоского поглотителя. Для клина формулы нет.",
                            "The variants are computed as one task: load_short.s, load_flat.s and load_wedge.s. The "
                            "kernel's absorber is matched for normal incidence, while the H10 wave travels to the "
                            "end as oblique plane waves; hence the formula for the flat absorber. There is no "
                            "formula for the wedge.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Ratios above 1 are possible because the builder centres the geometry on the wider half. At the
// smallest ratio, 0.7, the second cutoff is 1.43 times the first, so the sweep starts no lower
// than about 1.57 times the first cutoff.
Sample wgStepSample()
{
    return waveguideSample(
        QStringLiteral("wg_step"), tr("Ступенька по ширине", "Step in width"),
        tr("Стык двух волноводов разной ширины", "Junction of two waveguides of different width"),
        tr("Симметричный стык двух волноводов разной ширины. У половин разные отсечки, поэтому свип идёт только "
           "по полосе, где обе половины одномодовые; эту полосу программа вычисляет сама. Оба входа возбуждаются "
           "по очереди — получается полная матрица 2x2.",
           "A symmetric junction of two waveguides of different width. The halves have different cutoffs, so the "
           "sweep covers only the band where both halves are single-mode; the program computes this band itself. "
           "Both ports are excited in turn, giving the full 2x2 matrix."),
        {numberParam(QStringLiteral("ratio"), tr("Отношение a2/a1", "Ratio a2/a1"), QString(), 2, QString(), 0.85,
                     0.7, 1.4, 0.05)},
        buildWgStep);
}

// The mitre stops at 0.95 a, so its ends stay short of the points opposite the inner corner; 0
// selects the square corner in the builder.
Sample wgBendSample()
{
    return waveguideSample(
        QStringLiteral("wg_bend"), tr("H-изгиб 90°", "H-bend 90 deg."),
        tr("Поворот волновода со срезанным наружным углом", "Waveguide bend with a mitred outer corner"),
        tr("Поворот волновода на 90 градусов в H-плоскости. Прямой угол заметно отражает; срез наружного угла "
           "уменьшает отражение. Оптимальный срез находят подбором: меняйте долю среза и сравнивайте |S11|.\n\n"
           "Второй вход — на верхней границе области: программа сама выбирает вход вдоль оси X (INPUT_Y).",
           "A 90-degree bend of the waveguide in the H-plane. A square corner reflects noticeably; mitring the "
           "outer corner reduces the reflection. The optimal mitre is found by tuning: change the mitre fraction "
           "and compare |S11|.\n\n"
           "The second port is on the top boundary of the domain: the program chooses the port along the X axis "
           "(INPUT_Y) itself."),
        {numberParam(QStringLiteral("cut"), tr("Срез угла, доля a", "Corner mitre, fraction of a"), QString(), 2,
                     QString(), 0.6, 0, 0.95, 0.05),
         sweepCountParam(21)},
        buildWgBend);
}

Sample wgTeeSample()
{
    return waveguideSample(
        QStringLiteral("wg_tee"), tr("H-плоскостной тройник", "H-plane tee"),
        tr("Разветвление на три плеча, матрица 3x3", "Three-arm junction, 3x3 matrix"),
        tr("Разветвление в H-плоскости. Все три входа возбуждаются по очереди в ОДНОМ задании, и ядро заполняет "
           "полную матрицу рассеяния 3x3. Без согласующих элементов тройник отражает: три плеча без потерь нельзя "
           "согласовать одновременно.",
           "A branch in the H-plane. All three ports are excited in turn in ONE task, and the kernel fills the full "
           "3x3 scattering matrix. Without matching elements the tee reflects: three lossless arms cannot be "
           "matched simultaneously."),
        {sweepCountParam(11)}, buildWgTee);
}

// The wedge length also sets the length of the guide, so a long wedge enlarges the domain for all
// three variants, including the two that leave the wedge out.
Sample wgLoadSample()
{
    return waveguideSample(
        QStringLiteral("wg_load"), tr("Нагрузка волновода", "Waveguide termination"),
        tr("Короткое замыкание, плоский поглотитель и клин — три варианта",
           "Short circuit, flat absorber and wedge: three variants"),
        tr("Как нагрузить волновод. Задание считает сразу три варианта: короткое замыкание (полное отражение, "
           "|S11| = 1, проверка постановки), плоский поглотитель в торце и клин поглотителя перед "
           "короткозамыкателем.\n\n"
           "Поглотитель ядра согласован для нормального падения. Волна H10 — это две плоские волны, бегущие под "
           "углом к оси, поэтому плоский поглотитель частично отражает: |S11| = (1 - lambda/lambda_g)/(1 + "
           "lambda/lambda_g), тем сильнее, чем ближе частота к отсечке. Эту формулу ядро и проверяет.",
           "How to terminate a waveguide. The task computes three variants at once: a short circuit (total "
           "reflection, |S11| = 1, a check of the setup), a flat absorber at the end and an absorber wedge in "
           "front of the short.\n\n"
           "The kernel's absorber is matched for normal incidence. The H10 wave is two plane waves travelling at "
           "an angle to the axis, so a flat absorber partially reflects: |S11| = (1 - lambda/lambda_g)/(1 + "
           "lambda/lambda_g), the more strongly the closer the frequency is to cutoff. This is the formula the "
           "kernel checks."),
        {numberParam(QStringLiteral("wedge"), tr("Длина клина", "Wedge length"), tr("λв", "lambda_g"), 1, QString(), 3,
                     0.3, 8, 0.1),
         sweepCountParam(11)},
        buildWgLoad);
}

// Builds the entries anew, with texts in the language current at the call, and appends without
// clearing, so a second call on the same list repeats all nine. The sequence follows the library,
// not the order of the declarations in the header.
void addWaveguides(QList<Sample> &samples)
{
    samples << wgSectionSample() << wgIrisSample() << wgPostSample() << wgStepSample() << wgBendSample()
            << wgTeeSample() << wgFilterSample() << wgWindowSample() << wgLoadSample();
}

} // namespace tpl::samples
