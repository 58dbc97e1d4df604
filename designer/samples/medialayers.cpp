// A plane wave on a dielectric layer (exact Fresnel result) and a transition
// into a dense dielectric, sharp against a linear profile by formula.
#include "language.h"
#include "mediasamples.h"
#include "rfformulas.h"
#include "tplnumbers.h"

#include <cmath>
#include <complex>

namespace tpl::samples {

// Builds two tasks in which a plane wave runs along a channel with magnetic walls, and computes
// the exact reflection to compare them with. The sizes follow from the frequency values and are
// snapped to the step; later steps use the snapped sizes, so drawing, run time and datasheet
// describe the same geometry. The layer task has one dielectric, while the transition task draws
// two alternative shapes in the same place and lets its variants choose between them. The sample
// functions at the end supply texts and parameter keys for the builders.
Build buildMedSlab(const Values &values)
{
    const double eps = values.value("eps"), t = values.value("t");
    const double flo = values.value("flo"), fhi = values.value("fhi");

    BuildState state;
    resetProject(state, QStringLiteral("slab"));
    Project &p = state.project;
    // The shortest wave of the task decides the step: the highest frequency inside the dielectric.
    // With 12 GHz and eps 4 that is about 12.5 mm. The thickness goes in as well, since a thin
    // layer also has to be resolved.
    const double h = niceStep(wavelength(fhi) / std::sqrt(eps), t, 20, 6);
    // The channel is half a wave high at the top frequency, while the gaps on both sides of the
    // layer are a full wave at the bottom one. For 2 to 12 GHz that is about 12.5 mm and 150 mm.
    // From here on d stands for the thickness, not t.
    const double w = snap(wavelength(fhi) / 2, h), l = snap(wavelength(flo), h), d = snap(t, h);
    // The channel lies three cells above the lower edge of the domain, and the height w + 6h
    // leaves the same three cells above it.
    const double y1 = 3 * h, y2 = 3 * h + w;
    setMediaGrid(state, h, 2 * l + d, w + 6 * h);
    p.description = tr("Плоская волна на диэлектрическом слое: eps = %1, толщина %2 мм.",
                       "Plane wave on a dielectric layer: eps = %1, thickness %2 mm.")
                        .arg(numberText(eps, 3), numberText(d, 3));
    addChannelWalls(state, p.xMax, y1, y2);
    addDielectricRect(state, tr("слой", "layer"), eps, l, l + d, y1, y2);
    addPort(state, tr("вход 1", "port 1"), 0, true, 1, y1, y2);
    addPort(state, tr("вход 2", "port 2"), 1, false, 1, y1, y2);
    setFrequencySweep(state, 33, flo, fhi);
    setOutputs(state, true, false);
    // The layer counts with four times its optical thickness, enough for two round trips of the
    // wave between its faces: with eps 4 and 10 mm that adds 80 mm to the path.
    setRunTime(state, estimateRunTime(p.xMax + 4 * std::sqrt(eps) * d, flo, 0, 0));

    QList<InfoRow> rows;
    rows.append({tr("Слой", "Layer"), tr("eps = %1, толщина %2", "eps = %1, thickness %2")
                                          .arg(numberText(eps, 3), mmText(d))});
    // Half a wave fits into the layer at c / (2 d sqrt(eps)), with c written for mm and GHz. For
    // 10 mm and eps 4 this is 299.79 / 40, about 7.495 GHz, the only such frequency between 2 and
    // 12 GHz.
    rows.append({tr("Слой прозрачен на", "Layer is transparent at"),
                 tr("%1 ГГц и кратных (толщина = k λ/2 в слое)",
                    "%1 GHz and multiples (thickness = k lambda/2 in the layer)")
                     .arg(numberText(299.792458 / (2 * d * std::sqrt(eps)), 4))});
    // The two ends of the sweep and their mean: 2, 7 and 12 GHz with the default values.
    for (double f : {flo, (flo + fhi) / 2, fhi}) {
        // The leading 0 stands where buildPlSlab passes the width of its waveguide; here the wave
        // is a free-space one. The layer has no losses, so |S21| follows from |S11|: a
        // quarter-wave layer of eps 4 reflects 0.6 and passes sqrt(1 - 0.36) = 0.8.
        const double r = std::abs(slabReflection(0, eps, 0, d, f));
        rows.append({tr("Точно, %1 ГГц", "Exact, %1 GHz").arg(numberText(f, 4)),
                     QStringLiteral("|S11| = %1, |S21| = %2").arg(dbText(r), dbText(std::sqrt(1 - r * r)))});
    }
    // For comparison with the layer: one face alone reflects the same at every frequency. With eps
    // 4 this is (2 - 1) / (2 + 1) = 0.333.
    rows.append({tr("Одна граница (полупространство)", "Single boundary (half-space)"),
                 tr("|Г| = %1", "|Gamma| = %1")
                     .arg(numberText((std::sqrt(eps) - 1) / (std::sqrt(eps) + 1), 3))});
    return makeResult(state, std::move(rows), {});
}

// Puts a sharp step and a linear profile into one project, on the same rectangle, and separates
// them by variants. Grid, ports and sweep are shared, so a difference between the two curves comes
// from the transition alone.
Build buildMedGrad(const Values &values)
{
    const double eps = values.value("eps"), len = values.value("len"), f0 = values.value("f0");
    const double lambda = wavelength(f0);

    BuildState state;
    resetProject(state, QStringLiteral("grad"));
    Project &p = state.project;
    // The wave is shortest in the full dielectric, so its wavelength there sets the step: at 5 GHz
    // with eps 6 about 24.5 mm instead of 60 mm.
    const double h = niceStep(lambda / std::sqrt(eps), lambda, 20, 4);
    const double w = snap(lambda / 2, h), l1 = snap(lambda, h), lt = snap(len * lambda, h), l2 = snap(lambda, h);
    const double y1 = 3 * h, y2 = 3 * h + w;
    setMediaGrid(state, h, l1 + lt + l2, w + 6 * h);
    p.description = tr("Плавный переход из вакуума в диэлектрик eps = %1: профиль eps формулой против резкой границы.",
                       "Smooth transition from vacuum to dielectric eps = %1: an eps profile given by a formula "
                       "versus a sharp boundary.")
                        .arg(numberText(eps, 3));
    addChannelWalls(state, p.xMax, y1, y2);
    // Only the id is kept. The next calls add more shapes to the project, and the variants need
    // nothing but the id.
    const int sharp = addDielectricRect(state, tr("резкая граница", "sharp boundary"), eps, l1, l1 + lt, y1, y2).id;
    Shape &profile = addDielectricRect(state, tr("плавный профиль", "smooth profile"), eps, l1, l1 + lt, y1, y2);
    // x runs from the rectangle's centre, so the profile climbs from 1 at
    // its left edge to eps at its right edge.
    profile.epsProfile = true;
    // lt is the snapped width of the rectangle, and it has to be, or the profile would miss its
    // end values. With eps 6 and lt = 60 the text becomes 1+(5)*(x+30)/60: 1 at x = -30, 3.5 in
    // the middle, 6 at x = 30.
    profile.epsFormula = QStringLiteral("1+(%1)*(x+%2)/%3").arg(formatReal(eps - 1), formatReal(lt / 2), formatReal(lt));
    // Here the name is for output: the kernel stores the computed profile as grad.eps. epsFromFile
    // is not set, so the formula remains the source of the values, unlike in buildEpsFile.
    profile.epsFile = QStringLiteral("grad");
    const int smooth = profile.id;
    // This block belongs to both variants. Together with the sharp rectangle it forms one uniform
    // dielectric from l1 to the end, so the sharp case has a single boundary, at l1; behind the
    // smooth profile it continues without a jump.
    addDielectricRect(state, tr("диэлектрик за переходом", "dielectric beyond the transition"), eps, l1 + lt, p.xMax,
                      y1, y2);
    addPort(state, tr("вход 1 (вакуум)", "port 1 (vacuum)"), 0, true, 1, y1, y2);
    Port &p2 = addPort(state, tr("вход 2 (в диэлектрике)", "port 2 (in the dielectric)"), 1, false, 1, y1, y2);
    // Port 2 ends the channel inside the dielectric, so it gets that eps explicitly and
    // epsFromMedium is switched off.
    p2.eps = eps;
    p2.epsFromMedium = false;
    // The list in a variant names the shapes left out of it: "step" drops the smooth profile and
    // "taper" drops the sharp rectangle. Without these two lines both shapes would compete for the
    // same area.
    p.variants.append({tr("резкая граница", "sharp boundary"), QStringLiteral("step"), {smooth}});
    p.variants.append({tr("плавный профиль", "smooth profile"), QStringLiteral("taper"), {sharp}});
    // The sweep runs from half to twice f0, with both ends rounded to 0.01 GHz. An f0 of 5 gives
    // 2.5 to 10, and 1.25 gives 0.63 to 2.5.
    setFrequencySweep(state, 16, std::round(100 * f0 / 2) / 100, std::round(100 * 2 * f0) / 100);
    setOutputs(state, true, false);
    // The whole domain is counted as if it were filled with the dense dielectric, there and back,
    // at the lowest frequency. This overstates the vacuum part and so errs towards a longer run.
    setRunTime(state, estimateRunTime(2 * std::sqrt(eps) * p.xMax, f0 / 2, 0, 0));

    QList<InfoRow> rows;
    rows.append({tr("Переход", "Transition"),
                 tr("eps от 1 до %1 на длине %2 (%3 λ на %4 ГГц)",
                    "eps from 1 to %1 over a length of %2 (%3 lambda at %4 GHz)")
                     .arg(numberText(eps, 3), mmText(lt), numberText(lt / lambda, 3), numberText(f0, 3))});
    // The same single-boundary formula as in buildMedSlab: for eps 6 it gives 1.449 / 3.449 =
    // 0.42, about -7.5 dB.
    rows.append({tr("Резкая граница, точно", "Sharp boundary, exact"),
                 tr("|S11| = %1 на всех частотах", "|S11| = %1 at all frequencies")
                     .arg(dbText((std::sqrt(eps) - 1) / (std::sqrt(eps) + 1)))});
    rows.append({tr("Плавный профиль", "Smooth profile"),
                 tr("отражение падает с ростом частоты: переход длиннее волны",
                    "the reflection falls as the frequency grows: the transition is longer than the wavelength")});
    rows.append({tr("Файл профиля", "Profile file"),
                 tr("grad.eps пишется ядром на первом шаге; готовый файл подключают блоком FILE — см. образец "
                    "«Среда из файла .eps»",
                    "the kernel writes grad.eps at the first step; a ready file is connected by a FILE block, see "
                    "the sample \"Medium from an .eps file\"")});
    return makeResult(state, std::move(rows),
                      {tr("Один профиль задан формулой от x: так в ядро уходит любая неоднородная eps. Градиент "
                          "виден и на холсте.",
                          "One profile is given by a formula of x: this is how any inhomogeneous eps is passed to "
                          "the kernel. The gradient is also visible on the canvas.")});
}

// The four keys must match those that buildMedSlab reads. The lower limit of 1.1 for eps keeps the
// layer distinguishable from vacuum, so the exact reflection is not zero throughout.
Sample medSlabSample()
{
    return mediaSample(
        QStringLiteral("med_slab"), tr("Плоская волна на диэлектрическом слое", "Plane wave on a dielectric layer"),
        tr("Нормальное падение: точная формула Френеля для проверки",
           "Normal incidence: the exact Fresnel formula for checking"),
        tr("формулы Френеля, слой в однородной среде", "Fresnel formulas, layer in a homogeneous medium"),
        tr("Плоская волна падает по нормали на диэлектрический слой. Отражения от двух граней интерферируют: на "
           "частотах, где толщина кратна половине длины волны в слое, слой становится прозрачным. Формула точная; "
           "в паспорте |S11| и |S21| на трёх частотах.",
           "A plane wave is normally incident on a dielectric layer. Reflections from the two faces interfere: at "
           "frequencies where the thickness is a multiple of half the wavelength in the layer, the layer becomes "
           "transparent. The formula is exact; the datasheet gives |S11| and |S21| at three frequencies.")
            + channelRemark(),
        {numberParam(QStringLiteral("eps"), tr("Проницаемость eps", "Permittivity eps"), QString(), 2, QString(), 4,
                     1.1, 30, 0.1),
         numberParam(QStringLiteral("t"), tr("Толщина", "Thickness"), tr("мм", "mm"), 2, QString(), 10, 0.5, 200, 0.5),
         numberParam(QStringLiteral("flo"), tr("Частота от", "Frequency from"), tr("ГГц", "GHz"), 2, QString(), 2, 0.3,
                     50, 0.5),
         numberParam(QStringLiteral("fhi"), tr("Частота до", "Frequency to"), tr("ГГц", "GHz"), 2, QString(), 12, 0.5,
                     100, 0.5)},
        buildMedSlab);
}

// "len" is counted in wavelengths at f0, not in mm, so changing the frequency keeps the shape of
// the transition and rescales the whole task.
Sample medGradSample()
{
    return mediaSample(
        QStringLiteral("med_grad"), tr("Плавный переход: eps формулой", "Smooth transition: eps by formula"),
        tr("Профиль eps от координат против резкой границы",
           "An eps profile of the coordinates versus a sharp boundary"),
        tr("неоднородная среда, профиль формулой", "inhomogeneous medium, profile by formula"),
        tr("Переход из вакуума в плотный диэлектрик. Резкая граница отражает одинаково на всех частотах, а плавный "
           "профиль, линейный по длине, тем лучше, чем длиннее переход по сравнению с длиной волны. Профиль задан "
           "формулой от x: так в ядро передаётся любая неоднородная eps, а на холсте она видна как градиент.\n\n"
           "На первом шаге ядро сохраняет посчитанный профиль в файл grad.eps; тот же файл потом можно подключить "
           "блоком FILE.",
           "A transition from vacuum to a dense dielectric. A sharp boundary reflects equally at all frequencies, "
           "while a smooth profile, linear along the length, is the better the longer the transition is compared "
           "with the wavelength. The profile is given by a formula of x: this is how any inhomogeneous eps is "
           "passed to the kernel, and on the canvas it is shown as a gradient.\n\nAt the first step the kernel "
           "saves the computed profile to the file grad.eps; the same file can later be connected by a FILE block.")
            + channelRemark(),
        {numberParam(QStringLiteral("eps"), tr("eps за переходом", "eps beyond the transition"), QString(), 1,
                     QString(), 6, 1.5, 20, 0.5),
         numberParam(QStringLiteral("len"), tr("Длина перехода", "Transition length"), tr("λ", "lambda"), 1, QString(),
                     1, 0.2, 5, 0.1),
         numberParam(QStringLiteral("f0"), tr("Частота f0", "Frequency f0"), tr("ГГц", "GHz"), 2, QString(), 5, 0.5,
                     50, 0.5)},
        buildMedGrad);
}

} // namespace tpl::samples
