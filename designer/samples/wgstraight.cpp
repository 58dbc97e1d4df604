// Straight two-port waveguide samples: one object in a straight guide,
// compared with a closed formula in the datasheet.
#include "language.h"
#include "rfformulas.h"
#include "waveguidekit.h"
#include "waveguidesamples.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace tpl::samples {

namespace {

// Rows at the lower edge, the middle and the upper edge of the band.
QList<double> bandPoints(const WaveguideSetup &setup)
{
    // These are the frequencies of the theory rows for the iris, the post and the window;
    // buildWgSection picks its own three because a filling moves its band.
    return {setup.standard.fLow, setup.centre, setup.standard.fHigh};
}

} // namespace

// A filling lowers the cutoff, and the band, the wavelength, the length and the run time all
// depend on it, so they are derived here from the filled guide instead of being read from setup.
// With eps = 1 the limits of the standard band stay.
Build buildWgSection(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double eps = values.value("eps");
    const bool filled = eps > 1;
    const double cutoff = setup.cutoff / std::sqrt(eps);
    double fS = setup.standard.fLow, fE = setup.standard.fHigh;
    if (filled) {
        // The sweep runs from 1.25 to 1.9 times the lowered cutoff, below the factor 2 at which
        // H20 begins to propagate. An empty-guide cutoff of 6.56 GHz and eps = 4 give a cutoff of
        // 3.28 GHz and a sweep of 4.10-6.23 GHz, rounded to 10 MHz.
        fS = std::round(1.25 * cutoff * 100) / 100;
        fE = std::round(1.9 * cutoff * 100) / 100;
    }
    // The middle of the actual sweep, not setup.centre, which belongs to the empty guide; the
    // length in guide wavelengths refers to this frequency.
    const double fM = (fS + fE) / 2;
    const double lambda = guideWavelength(setup.a, fM, eps);
    const double length = snap(values.value("len") * lambda, setup.step);

    BuildState state;
    startStraightGuide(state, setup, QStringLiteral("wg"), length, tr("Отрезок волновода", "Waveguide section"));
    if (filled)
        addDielectricRect(state, tr("заполнение", "filling"), eps, 0, length, setup.y0, setup.y1);
    addThroughPorts(state, setup);
    // The loop has to follow addThroughPorts, which creates the ports. Each port gets the
    // permittivity of the filling explicitly: a port treated as empty would have another wave
    // impedance and would reflect.
    for (Port &port : state.project.ports) {
        port.eps = eps;
        port.epsFromMedium = false;
    }
    setFrequencySweep(state, wholeValue(values, "n"), fS, fE);
    setOutputs(state, true, false);
    // Takes the cutoff of the filled guide, because fS can lie below setup.cutoff: 4.10 against
    // 6.56 GHz for eps = 4.
    setRunTime(state, estimateRunTime(length, fS, cutoff, 0));

    QList<InfoRow> rows = standardInfoRows(setup);
    if (filled) {
        rows.append({tr("С заполнением eps = %1", "Filled with eps = %1").arg(numberText(eps, 3)),
                     tr("отсечка %1 ГГц, полоса %2 - %3 ГГц", "cutoff %1 GHz, band %2 - %3 GHz")
                         .arg(numberText(cutoff, 4), numberText(fS, 4), numberText(fE, 4))});
    }
    QStringList wavelengths;
    for (double f : {fS, fM, fE}) {
        const double lg = guideWavelength(setup.a, f, eps);
        // A wavelength of zero or less means that the wave does not propagate, and the row says so
        // in words instead of giving a length.
        wavelengths.append(lg > 0 ? mmText(lg) : tr("ниже отсечки", "below cutoff"));
    }
    rows.append({tr("λв на %1 / %2 / %3 ГГц", "lambda_g at %1 / %2 / %3 GHz")
                     .arg(numberText(fS, 4), numberText(fM, 4), numberText(fE, 4)),
                 wavelengths.join(QStringLiteral(" / "))});
    // The number of wavelengths is recomputed from the snapped length, so it may differ slightly
    // from the len that was entered.
    rows.append({tr("Длина отрезка", "Section length"),
                 tr("%1 (%2 λв на %3 ГГц)", "%1 (%2 lambda_g at %3 GHz)")
                     .arg(mmText(length), numberText(length / lambda, 3), numberText(fM, 4))});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("|S11| = 0, |S21| = 1 во всей полосе", "|S11| = 0, |S21| = 1 over the whole band")});
    // The a/40 in both texts repeats the 40 passed to waveguideSetup above; the two must change
    // together.
    QStringList notes = {
        tr("Стенки — металл толщиной в шаг сетки, как в авторских заданиях. Шаг сетки a/40 = %1 мм.",
           "The walls are metal one grid step thick, as in the author's tasks. Grid step a/40 = %1 mm.")
            .arg(numberText(setup.step, 4))};
    return makeResult(state, std::move(rows), std::move(notes));
}

// The iris is first fitted to the grid, and the theory rows are then computed for the window that
// results, not for the one requested, so the formula and the kernel describe the same opening. The
// iris stands in the middle of a guide four guide wavelengths long.
Build buildWgIris(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double a = setup.a, step = setup.step;
    const double lambda = guideWavelength(a, setup.centre, 1);
    const double length = snap(4 * lambda, step);
    const double xc = snap(length / 2, step);
    // The wall is kept at least two grid steps thick. On the a/40 grid the smallest t offered,
    // 0.05, is already two steps.
    const double thickness = std::max(snap(values.value("t") * a, step), 2 * step);
    const double metal = (1 - values.value("d")) * a;
    const bool symmetric = wholeValue(values, "sym") != 0;
    // The metal left beside the window is split between two jaws or given whole to the lower one.
    // With a = 40 steps and d = 0.6 it is 16 steps: two jaws of 8 or one of 16, with a window of
    // 24 either way. With d = 0.53 a symmetric jaw of 9.4 steps becomes 9, and the window 22 steps
    // or 0.55 a.
    const double jaw = symmetric ? snap(metal / 2, step) : snap(metal, step);
    const double window = symmetric ? a - 2 * jaw : a - jaw;

    BuildState state;
    startStraightGuide(state, setup, QStringLiteral("iris"), length,
                       symmetric ? tr("Симметричная индуктивная диафрагма", "Symmetric inductive iris")
                                 : tr("Несимметричная индуктивная диафрагма", "Asymmetric inductive iris"));
    const double x1 = xc - thickness / 2, x2 = xc + thickness / 2;
    addRect(state, tr("диафрагма, нижняя щека", "iris, lower jaw"), 0, x1, x2, setup.y0, setup.y0 + jaw);
    if (symmetric)
        addRect(state, tr("диафрагма, верхняя щека", "iris, upper jaw"), 0, x1, x2, setup.y1 - jaw, setup.y1);
    addThroughPorts(state, setup);
    finishBandSweep(state, setup, wholeValue(values, "n"), length);

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Окно d (по сетке)", "Window d (on the grid)"),
                 QStringLiteral("%1 (d/a = %2)").arg(mmText(window), numberText(window / a, 3))});
    rows.append({tr("Толщина", "Thickness"), mmText(thickness)});
    // irisSusceptance receives the width of the window but not its position, so its rows are given
    // for the centred window alone.
    if (symmetric) {
        for (double f : bandPoints(setup)) {
            const double b = irisSusceptance(a, window, f);
            rows.append({tr("Тонкая диафрагма, %1 ГГц", "Thin iris, %1 GHz").arg(numberText(f, 4)),
                         QStringLiteral("B/Y0 = %1, |S11| = %2").arg(numberText(b, 3), dbText(shuntReflection(b)))});
        }
    }
    QStringList notes = {
        tr("Теория — приближение бесконечно тонкой диафрагмы: она шунтирует волновод индуктивностью B/Y0. "
           "Толщина усиливает диафрагму, поэтому |S11| ядра будет выше расчётного.",
           "Theory: approximation of an infinitely thin iris, a shunt inductance B/Y0 across the guide. "
           "Thickness makes the iris stronger, so the kernel's |S11| will be higher than calculated.")};
    if (!symmetric) {
        notes.append(tr("Для несимметричной диафрагмы простой формулы нет — смотрите результат ядра.",
                        "There is no simple formula for an asymmetric iris; see the kernel result."));
    }
    return makeResult(state, std::move(rows), std::move(notes));
}

// Grid rounding is applied to the guide length and to the x of the post, while the diameter and
// the offset keep their exact values. The datasheet therefore shows the circle as it is defined,
// and the staircase appears when it is laid on the grid.
Build buildWgPost(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 60);
    const double a = setup.a, step = setup.step;
    const double length = snap(4 * guideWavelength(a, setup.centre, 1), step);
    // The smallest diameter offered, 0.04 a, is 2.4 steps on the a/60 grid, so the floor of two
    // steps comes into play only if the grid is made coarser or the range wider.
    const double diameter = std::max(values.value("dia") * a, 2 * step);
    const double offset = values.value("off") * a;
    // The offset is measured from the axis of the guide, towards y1 when positive.
    const QPointF centre(snap(length / 2, step), (setup.y0 + setup.y1) / 2 + offset);

    BuildState state;
    startStraightGuide(state, setup, QStringLiteral("post"), length, tr("Индуктивный штырь", "Inductive post"));
    addCircle(state, tr("штырь", "post"), 0, centre, diameter / 2);
    addThroughPorts(state, setup);
    finishBandSweep(state, setup, wholeValue(values, "n"), length);

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Диаметр штыря", "Post diameter"),
                 QStringLiteral("%1 (d/a = %2)").arg(mmText(diameter), numberText(diameter / a, 3))});
    rows.append({tr("Смещение от оси", "Offset from the axis"), mmText(offset)});
    // The formula holds for a post on the axis, so the rows are given for that case. The
    // comparison has a tolerance because an offset reached in steps of 0.05 may miss zero by a
    // rounding error.
    if (std::fabs(values.value("off")) < 1e-9) {
        for (double f : bandPoints(setup)) {
            // |S11| of a shunt reactance x in a matched guide is 1 / sqrt(1 + 4x²): x = 0.5 gives
            // 0.707, about -3 dB, and x = 1 gives 0.447, about -7 dB. A smaller reactance reflects
            // more.
            const double x = postReactance(a, diameter, f);
            rows.append({tr("Тонкий штырь, %1 ГГц", "Thin post, %1 GHz").arg(numberText(f, 4)),
                         QStringLiteral("X/Z0 = %1, |S11| = %2")
                             .arg(numberText(x, 3), dbText(1 / std::sqrt(1 + 4 * x * x)))});
        }
    }
    QStringList notes = {
        tr("Теория — тонкий штырь в центре: шунтирующая индуктивность X/Z0; у толстого штыря и при смещении "
           "отражение другое — его и показывает ядро.",
           "Theory: a thin post on the axis, a shunt inductance X/Z0; a thick or offset post reflects "
           "differently, and that is what the kernel shows."),
        tr("Шаг сетки мельче обычного, a/60: круг на сетке — «лесенка».",
           "The grid step is finer than usual, a/60: a circle on the grid is a \"staircase\".")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Two wavelengths are used: the one inside the dielectric sets the thickness of the plate, the one
// in the empty guide sets the length around it. The theory rows take the thickness after snapping,
// so they describe the plate that is drawn.
Build buildWgWindow(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 40);
    const double a = setup.a, step = setup.step;
    const double eps = values.value("eps");
    const double lambdaD = guideWavelength(a, setup.centre, eps);
    // The floor of one step keeps a thin plate from vanishing. With a = 40 steps, eps = 20 and the
    // centre at 1.5 times cutoff, half a wavelength is about 6 steps, and thick = 0.1 asks for 0.6
    // of a step.
    const double thickness = std::max(snap(values.value("thick") * lambdaD / 2, step), step);
    // Adding the thickness leaves about two empty-guide wavelengths on each side of the plate,
    // however thick it is.
    const double length = snap(4 * guideWavelength(a, setup.centre, 1) + thickness, step);
    const double x1 = snap((length - thickness) / 2, step);

    BuildState state;
    startStraightGuide(state, setup, QStringLiteral("window"), length,
                       tr("Диэлектрическое окно (полуволновая пластина)", "Dielectric window (half-wave plate)"));
    addDielectricRect(state, tr("пластина", "plate"), eps, x1, x1 + thickness, setup.y0, setup.y1);
    addThroughPorts(state, setup);
    finishBandSweep(state, setup, wholeValue(values, "n"), length);

    QList<InfoRow> rows = standardInfoRows(setup);
    // The third number is 1 for an exact half wave. Grid rounding shifts it a little, and then the
    // calculated |S11| at the centre is not quite zero.
    rows.append({tr("Пластина", "Plate"),
                 tr("eps = %1, толщина %2 (%3 λв/2 в диэлектрике на %4 ГГц)",
                    "eps = %1, thickness %2 (%3 lambda_g/2 in the dielectric at %4 GHz)")
                     .arg(numberText(eps, 3), mmText(thickness), numberText(2 * thickness / lambdaD, 3),
                          numberText(setup.centre, 4))});
    for (double f : bandPoints(setup)) {
        // The reflection is complex, and the datasheet needs its magnitude. The formula covers a
        // plate of any thickness, so these rows need no condition, unlike those of the iris and
        // the post.
        const double gamma = std::abs(slabReflection(a, eps, 0, thickness, f));
        rows.append({tr("Точно, %1 ГГц", "Exact, %1 GHz").arg(numberText(f, 4)),
                     QStringLiteral("|S11| = %1 (%2)").arg(dbText(gamma), numberText(gamma, 3))});
    }
    QStringList notes = {tr("Слой толщиной в полволны прозрачен: отражения от двух его граней гасят друг друга. "
                            "Формула точная — хорошая проверка ядра.",
                            "A layer half a wavelength thick is transparent: reflections from its two faces "
                            "cancel each other. The formula is exact, a good check of the kernel.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// The lower limit of eps, 1, is the value buildWgSection treats as an empty guide; anything above
// it draws the filling and moves the sweep.
Sample wgSectionSample()
{
    return waveguideSample(
        QStringLiteral("wg_section"), tr("Отрезок прямоугольного волновода", "Rectangular waveguide section"),
        tr("Стандартное сечение, свип по рабочей полосе", "Standard cross-section, sweep over the operating band"),
        tr("Отрезок регулярного волновода с волной H10 на входе и выходе. Это нулевой образец, проверка постановки: "
           "|S11| близок к нулю, |S21| — к единице во всей полосе; фаза S21 показывает длину волны в волноводе, "
           "которая растёт к отсечке.\n\n"
           "Диэлектрическое заполнение понижает отсечку в sqrt(eps) раз, и программа сама сдвигает полосу свипа. "
           "Проницаемость в сечении входов ставится той же — иначе вход был бы рассогласован.",
           "A section of a regular waveguide with the H10 wave at the input and output. It is the zero sample "
           "that checks the set-up: |S11| is near zero and |S21| near one over the band; the phase of S21 shows "
           "the guide wavelength, which grows towards cutoff.\n\n"
           "A dielectric filling lowers the cutoff by a factor of sqrt(eps), and the program shifts the sweep "
           "band itself. The permittivity in the port cross-section is set to the same value; otherwise the "
           "port would be mismatched."),
        {numberParam(QStringLiteral("len"), tr("Длина", "Length"), tr("λв", "lambda_g"), 1,
                     tr("В длинах волны в волноводе на середине полосы",
                        "In guide wavelengths at the middle of the band"),
                     3, 0.5, 20, 0.5),
         numberParam(QStringLiteral("eps"), tr("Заполнение, eps", "Filling, eps"), QString(), 2,
                     tr("1 — пустой волновод", "1 = empty waveguide"), 1, 1, 12, 0.1),
         sweepCountParam(21)},
        buildWgSection);
}

// d is the open share of the width, so a larger d means less metal: at 0.95 two steps of a/40
// remain, one for each jaw when symmetric. The builder reads sym as a number and takes anything
// but zero as true.
Sample wgIrisSample()
{
    return waveguideSample(
        QStringLiteral("wg_iris"), tr("Индуктивная диафрагма", "Inductive iris"),
        tr("Окно в поперечной стенке — шунтирующая индуктивность", "A window in a transverse wall: a shunt inductance"),
        tr("Тонкая металлическая стенка поперёк волновода с окном по ширине. Для волны H10 это шунтирующая "
           "индуктивность: чем уже окно, тем сильнее отражение. Диафрагмы — основной элемент волноводных фильтров "
           "и согласующих устройств.\n\n"
           "В паспорте — нормированная проводимость B/Y0 бесконечно тонкой диафрагмы по классической формуле "
           "тонкой диафрагмы. Ядро считает диафрагму реальной толщины, поэтому отражение будет несколько сильнее.",
           "A thin metal wall across the waveguide with a window along the width. For the H10 wave it is a shunt "
           "inductance: the narrower the window, the stronger the reflection. Irises are the main element of "
           "waveguide filters and matching devices.\n\n"
           "The datasheet gives the normalised susceptance B/Y0 of an infinitely thin iris by the classical "
           "thin-iris formula. The kernel computes an iris of real thickness, so the reflection will be somewhat "
           "stronger."),
        {numberParam(QStringLiteral("d"), tr("Окно, доля a", "Window, fraction of a"), QString(), 2, QString(), 0.5,
                     0.2, 0.95, 0.05),
         boolParam(QStringLiteral("sym"), tr("Симметричная", "Symmetric"), true, QString()),
         numberParam(QStringLiteral("t"), tr("Толщина, доля a", "Thickness, fraction of a"), QString(), 2, QString(),
                     0.05, 0.05, 0.5, 0.01),
         sweepCountParam(21)},
        buildWgIris);
}

// The ranges of dia and off belong together: the largest radius, 0.2 a, plus the largest offset,
// 0.3 a, makes 0.5 a, which just reaches the side wall. Widening either range would let the post
// run into the wall.
Sample wgPostSample()
{
    return waveguideSample(
        QStringLiteral("wg_post"), tr("Индуктивный штырь", "Inductive post"),
        tr("Металлический стержень поперёк волновода", "A metal rod across the waveguide"),
        tr("Металлический штырь во всю высоту волновода. В H-плоскости это круг. Он действует как шунтирующая "
           "индуктивность; смещение от оси ослабляет связь с волной H10. Штыри применяют в фильтрах и для "
           "подстройки.\n\n"
           "Теория — классическая формула тонкого штыря на оси волновода.",
           "A metal post spanning the full height of the waveguide. In the H-plane it is a circle. It acts as a "
           "shunt inductance; an offset from the axis weakens the coupling to the H10 wave. Posts are used in "
           "filters and for tuning.\n\n"
           "The theory is the classical formula for a thin post on the axis of the waveguide."),
        {numberParam(QStringLiteral("dia"), tr("Диаметр, доля a", "Diameter, fraction of a"), QString(), 2,
                     QString(), 0.1, 0.04, 0.4, 0.01),
         numberParam(QStringLiteral("off"), tr("Смещение от оси, доля a", "Offset from the axis, fraction of a"),
                     QString(), 2, QString(), 0, -0.3, 0.3, 0.05),
         sweepCountParam(21)},
        buildWgPost);
}

// thick counts half waves, so 1, 2 and 3 all make the plate transparent at the centre frequency,
// up to grid rounding, while 0.5 is a quarter wave, where the reflection is strongest. The lower
// limit of eps, 1.1, keeps the plate distinct from the empty guide.
Sample wgWindowSample()
{
    return waveguideSample(
        QStringLiteral("wg_window"), tr("Диэлектрическое окно λ/2", "Dielectric window lambda/2"),
        tr("Полуволновая пластина: точная формула для проверки ядра",
           "Half-wave plate: an exact formula to check the kernel"),
        tr("Диэлектрическая пластина поперёк волновода — так делают герметичные окна. При толщине в половину "
           "длины волны в диэлектрике (с учётом волновода) отражения от двух граней гасят друг друга, и на "
           "центральной частоте окно прозрачно.\n\n"
           "Формула для однородного слоя точная, поэтому в паспорте |S11| на трёх частотах: сравните их с тем, "
           "что посчитает ядро.",
           "A dielectric plate across the waveguide: this is how hermetic windows are made. At half a wavelength "
           "in the dielectric (guide included) the reflections from the two faces cancel, and the window is "
           "transparent at the centre frequency.\n\n"
           "The formula for a homogeneous layer is exact, so the datasheet gives |S11| at three frequencies: "
           "compare them with what the kernel computes."),
        {numberParam(QStringLiteral("eps"), tr("Проницаемость eps", "Permittivity eps"), QString(), 2,
                     tr("2.1 — фторопласт, 4 — кварц, 9.8 — поликор", "2.1 = PTFE, 4 = quartz, 9.8 = polycor"), 2.1,
                     1.1, 20, 0.1),
         numberParam(QStringLiteral("thick"), tr("Толщина, доля λв/2", "Thickness, fraction of lambda_g/2"), QString(),
                     2, QString(), 1, 0.1, 3, 0.1),
         sweepCountParam(21)},
        buildWgWindow);
}

} // namespace tpl::samples
