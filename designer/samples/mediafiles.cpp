// Inhomogeneous dielectrics in open space: a Gaussian bump of eps handed
// to the kernel as a ready map beside the task, and a Luneburg lens whose
// eps is a formula of the distance to its centre.
#include "epsfile.h"
#include "language.h"
#include "mediasamples.h"
#include "rfformulas.h"
#include "tplnumbers.h"

#include <cmath>

namespace tpl::samples {

// Derives its dimensions from the vacuum wavelength and the chosen values and fills a project held
// in a BuildState, which the helper calls extend one after another. Each sample function only
// describes a sample: texts, parameter limits and a builder, which later reads the user's values
// under the same keys. Both builders reset the project, set the grid, and only then place the
// absorber, the shape and the port, because those coordinates depend on the step. makeResult turns
// the finished state into the returned Build, to which the file-based sample adds a companion file
// that must match the project in name and step.
Build buildEpsFile(const Values &values)
{
    const double eps = values.value("eps"), f0 = values.value("f0");
    const double lambda = wavelength(f0);

    BuildState state;
    resetProject(state, QStringLiteral("epsfile"));
    Project &p = state.project;
    // The step starts from the wavelength at the densest point, lambda / sqrt(eps), because the
    // wave is shortest there: at 10 GHz with eps 3 that is about 17.3 mm against 30 mm in vacuum.
    const double h = niceStep(lambda / std::sqrt(eps), lambda, 20, 4);
    // Half the side of the square that carries the map. At 10 GHz it is about 45 mm, so the square
    // is about 90 mm wide.
    const double a = snap(1.5 * lambda, h);
    const double lx = snap(5 * lambda + 2 * a, h), ly = snap(4 * lambda + 2 * a, h);
    setMediaGrid(state, h, lx, ly);
    p.description = tr("Среда из готового файла lens.eps: гауссов бугор eps до %1.",
                       "Medium from the ready file lens.eps: a Gaussian bump of eps up to %1.")
                        .arg(numberText(eps, 3));
    addAbsorberFrame(state, false, true, true, true, 5);
    // The map sits in the middle of the box: the sizes above leave about 2.5 lambda on its left
    // and right and 2 lambda above and below. Snapping the centre as well as a keeps the edges of
    // the square on the grid.
    const double cy = snap(ly / 2, h), cx = snap(lx / 2, h);
    Shape &map = addRect(state, tr("распределение из файла", "distribution from file"), 3, cx - a, cx + a, cy - a,
                         cy + a);
    // epsFromFile makes the task read the map instead of evaluating a formula. The name is given
    // without its extension and must stay equal to the key of the companion "lens.eps" below, or
    // the task would refer to a file nobody writes.
    map.epsProfile = true;
    map.epsFromFile = true;
    map.epsFile = QStringLiteral("lens");
    // The port spans y from 6h to ly - 6h, so it stops six cells short of the lower and upper
    // edges of the box.
    addPort(state, tr("плоская волна", "plane wave"), 0, true, 1, 6 * h, ly - 6 * h);
    setFrequency(state, f0);
    setOutputs(state, true, false);
    // The path is twice the length of the box, which allows for one crossing and the way back.
    setRunTime(state, estimateRunTime(2 * lx, f0, 0, 0));
    // r0 is about one lambda. At the middle of a side the exponent is -1.5^2 = -2.25, so about a
    // tenth of the bump is left there: with eps 3 the map ends near eps 1.21, not exactly at 1.
    const double r0 = a / 1.5;

    QList<InfoRow> rows;
    rows.append({tr("Файл", "File"), tr("lens.eps рядом с заданием, сетка %1 мм", "lens.eps next to the task, grid %1 mm")
                                          .arg(numberText(h, 3))});
    rows.append({tr("Распределение", "Distribution"),
                 tr("eps = 1 + %1 exp(-(x²+y²)/%2²), квадрат %3", "eps = 1 + %1 exp(-(x^2+y^2)/%2^2), square %3")
                     .arg(numberText(eps - 1, 3), mmText(r0), mmText(2 * a))});
    Build result = makeResult(
        state, std::move(rows),
        {tr("Файл программа пишет сама в формате ядра; координаты блока ядро не читает — распределение ставится на "
            "место анкером.",
            "The program writes the file itself in the kernel format; the kernel does not read the block "
            "coordinates: the distribution is put in place by the anchor."),
         tr("Блок FILE читается только ядром, собранным после 6 сентября 2026 (исправление бага #19). Старые сборки "
            "останавливаются на «Missing separator ;».",
            "The FILE block is read only by a kernel built after 6 September 2026 (fix of bug #19). Older builds "
            "stop at \"Missing separator ;\".")});
    // The function returns the excess over vacuum, eps - 1, and not eps itself: with eps 3 it
    // gives 2 at the centre. Its x and y count from the middle of the square.
    const auto bump = [eps, r0](double x, double y) { return (eps - 1) * std::exp(-(x * x + y * y) / (r0 * r0)); };
    // The map is written with the project's own step h and the full side 2a, the same numbers that
    // shaped the rectangle. Changing the grid or the square in one place only would make file and
    // task disagree.
    result.companions.insert(QStringLiteral("lens.eps"), writeCentredEpsFile(bump, h, 2 * a, 2 * a));
    return result;
}

// Builds the lens task from a radius given in wavelengths. The permittivity goes into the project
// as a formula string on a circle, so unlike buildEpsFile no companion file is attached.
Build buildMedLuneburg(const Values &values)
{
    const double f0 = values.value("f0");
    // The parameter r is a multiple of lambda: 2.5 at 10 GHz gives a radius of about 75 mm.
    // Changing f0 therefore rescales the lens and the box together.
    const double lambda = wavelength(f0), radius = values.value("r") * lambda;

    BuildState state;
    resetProject(state, QStringLiteral("luneburg"));
    Project &p = state.project;
    // lambda / sqrt(2) is the wavelength at the centre, where eps is 2.
    const double h = niceStep(lambda / std::sqrt(2.0), lambda, 20, 4);
    // The box is 5 lambda longer than the lens and 4 lambda higher. The lens starts 2 lambda from
    // the left edge, which leaves about 3 lambda behind it, where the focus on the far rim and the
    // outgoing wave need room.
    const double lx = snap(5 * lambda + 2 * radius, h), ly = snap(4 * lambda + 2 * radius, h);
    setMediaGrid(state, h, lx, ly);
    p.description = tr("Линза Люнеберга радиусом %1 мм: eps = 2 - (r/R)^2.",
                       "Luneburg lens of radius %1 mm: eps = 2 - (r/R)^2.")
                        .arg(numberText(radius, 4));
    addAbsorberFrame(state, false, true, true, true, 5);
    const double cy = snap(ly / 2, h), cx = snap(2 * lambda + radius, h);
    Shape &lens = addCircle(state, tr("линза", "lens"), 3, {cx, cy}, radius);
    lens.epsProfile = true;
    // One arg() call replaces both %1 markers. With R = 75 the formula gives 2 at r = 0, 1.75 at r
    // = 37.5 and 1 on the rim, so the lens meets the vacuum without a jump. The divisor must be
    // the circle's own radius.
    lens.epsFormula = QStringLiteral("2-(r/%1)*(r/%1)").arg(formatReal(radius));
    addPort(state, tr("плоская волна", "plane wave"), 0, true, 1, 6 * h, ly - 6 * h);
    setFrequency(state, f0);
    setOutputs(state, true, true);
    setRunTime(state, estimateRunTime(2 * lx, f0, 0, 0));

    QList<InfoRow> rows;
    rows.append({tr("Радиус", "Radius"),
                 tr("%1 (%2 λ)", "%1 (%2 lambda)").arg(mmText(radius), numberText(radius / lambda, 3))});
    rows.append({tr("Профиль", "Profile"), tr("eps = 2 в центре, 1 на краю", "eps = 2 at the center, 1 at the edge")});
    // For a plane wave coming from the left the focus lies on the axis at the far rim, hence cx +
    // radius and cy. With the defaults that is x near 210 mm.
    rows.append({tr("Фокус", "Focus"), tr("на противоположном краю: x = %1 мм, y = %2 мм",
                                          "on the opposite edge: x = %1 mm, y = %2 mm")
                                           .arg(numberText(cx + radius, 4), numberText(cy, 4))});
    return makeResult(state, std::move(rows),
                      {tr("Чтобы увидеть фокусировку, включите выгрузку поля на первом шаге (мастер, «Вывод данных») "
                          "и откройте его в UmxFlux: плоская волна собирается в точку на тыльной стороне линзы.",
                          "To see the focusing, enable the field export at the first step (wizard, \"Output\") and "
                          "open it in UmxFlux: the plane wave converges to a point on the back side of the lens.")});
}

// The keys "eps" and "f0" must stay those that buildEpsFile reads. The lower limit of 1.2 keeps
// eps above 1, so the bump is always a positive excess over vacuum.
Sample medEpsFileSample()
{
    return mediaSample(
        QStringLiteral("med_eps_file"), tr("Среда из готового файла .eps", "Medium from an .eps file"),
        tr("Распределение eps, посчитанное заранее, подключается блоком FILE",
           "A precomputed eps distribution is connected by a FILE block"),
        tr("формат распределения eps ядра UMX (V2.00)", "eps distribution format of the UMX kernel (V2.00)"),
        tr("Распределение eps не обязательно задавать формулой: его можно посчитать заранее, своей программой или "
           "самим ядром, и подключить готовым файлом. Здесь программа сама пишет рядом с заданием файл lens.eps "
           "(гауссов бугор проницаемости), а задание читает его блоком FILE.\n\n"
           "Координаты блока ядро не читает: сетка хранится в самом файле, а на место распределение ставит анкер. "
           "Шаг сетки в файле должен совпадать с DELTA задания.\n\n"
           "Внимание: блок FILE читается только ядром, собранным после 6 сентября 2026 (исправление бага #19).",
           "An eps distribution does not have to be given by a formula: it can be computed in advance, by your own "
           "program or by the kernel itself, and connected as a ready file. Here the program itself writes the "
           "file lens.eps (a Gaussian bump of permittivity) next to the task, and the task reads it with a FILE "
           "block.\n\nThe kernel does not read the block coordinates: the grid is stored in the file itself, and "
           "the anchor puts the distribution in place. The grid step in the file must match the DELTA of the "
           "task.\n\nNote: the FILE block is read only by a kernel built after 6 September 2026 (fix of bug #19).")
            + openSpaceRemark(),
        {numberParam(QStringLiteral("eps"), tr("eps в центре", "eps at the center"), QString(), 2, QString(), 3, 1.2,
                     10, 0.1),
         numberParam(QStringLiteral("f0"), tr("Частота", "Frequency"), tr("ГГц", "GHz"), 2, QString(), 10, 1, 50,
                     0.5)},
        buildEpsFile);
}

// Offers the radius in wavelengths, from 1 to 6, under the key "r" that buildMedLuneburg
// multiplies by lambda. The r in the texts and in the profile formula is something else: the
// distance to the centre.
Sample medLuneburgSample()
{
    return mediaSample(
        QStringLiteral("med_luneburg"), tr("Линза Люнеберга", "Luneburg lens"),
        tr("Градиентная линза: eps = 2 - (r/R)² фокусирует плоскую волну",
           "Gradient lens: eps = 2 - (r/R)^2 focuses a plane wave"),
        tr("линза Люнеберга", "Luneburg lens"),
        tr("Круглая линза, проницаемость которой плавно спадает от 2 в центре до 1 на краю. Плоская волна с любого "
           "направления собирается в точку на противоположном краю линзы. Профиль задан формулой от расстояния r "
           "до центра: на холсте он виден как градиент, а поле первого шага в UmxFlux (включите выгрузку поля на "
           "странице «Вывод данных») показывает фокусировку.",
           "A round lens with permittivity smoothly falling from 2 at the center to 1 at the edge. A plane wave "
           "from any direction converges to a point on the opposite edge of the lens. The profile is given by a "
           "formula of the distance r to the center: on the canvas it is shown as a gradient, and the first-step "
           "field in UmxFlux (enable the field export on the \"Output\" page) shows the focusing.")
            + openSpaceRemark(),
        {numberParam(QStringLiteral("r"), tr("Радиус", "Radius"), tr("λ", "lambda"), 1, QString(), 2.5, 1, 6, 0.5),
         numberParam(QStringLiteral("f0"), tr("Частота", "Frequency"), tr("ГГц", "GHz"), 2, QString(), 10, 1, 50,
                     0.5)},
        buildMedLuneburg);
}

} // namespace tpl::samples
