// Radiators fed by a standard waveguide from the left edge: the open end,
// the optimum H-plane horn and a short horn corrected by a lens.
#include "antennakit.h"
#include "antennasamples.h"
#include "language.h"
#include "outputnames.h"
#include "rfformulas.h"

#include <cmath>

namespace tpl::samples {

namespace {

WaveguideStandard standardFor(double f)
{
    return waveguideStandards().at(pickStandard(f));
}

QString feedWallPrefix()
{
    return tr("питающий волновод", "feed waveguide");
}

// Both horns read this value under the key "ap" in startHorn, which multiplies it by lambda: 4 at
// lambda = 30 mm is 120 mm. `min` has to keep the aperture wider than the guide, or the flare
// length there drops to zero or below.
Param apertureParam(double value, double min)
{
    return numberParam(QStringLiteral("ap"), tr("Раскрыв", "Aperture"), tr("λ", "lambda"), 1, QString(), value, min,
                       10, 0.5);
}

// An H-plane horn of the aperture "ap" wavelengths whose apex lies A^2 /
// (divisor lambda) behind the aperture, on a grid of the feed's standard.
struct HornPlan
{
    // f is in GHz, the lengths in mm. aperture, toApex and flare stay exact, while feedLength and
    // xAperture are snapped to step; the flare as built may thus differ from `flare` by up to half
    // a cell.
    double f = 0, lambda = 0, aperture = 0, a = 0;
    double toApex = 0;      // aperture to apex
    double flare = 0;       // the part of toApex that flares from a to A
    double step = 0, feedLength = 0, xAperture = 0;
};

// Works out the dimensions and leaves a fresh project with DELTA set, to which finishHorn adds the
// shapes. The whole project is replaced, so nothing put into it before this call survives; the
// builders write their description afterwards.
HornPlan startHorn(BuildState &state, const Values &values, const QString &task, double divisor)
{
    HornPlan h;
    h.f = values.value("f0");
    h.lambda = wavelength(h.f);
    h.aperture = values.value("ap") * h.lambda;
    h.a = standardFor(h.f).a;
    // Divisor 3 gives the optimum horn, 6 one half as long. With lambda = 30, A = 120 and divisor
    // 3: 14400 / 90 = 160 mm.
    h.toApex = h.aperture * h.aperture / (divisor * h.lambda);
    // Similar triangles: at a distance toApex * a / A from the apex the walls are already `a`
    // apart, so only the rest is built. For a = 22.86, A = 120 and toApex = 160 that is 97.14 *
    // 160 / 120 = 129.5 mm.
    h.flare = (h.aperture - h.a) * h.toApex / h.aperture;
    // Has to precede setFeedGrid: the reset would wipe DELTA.
    resetProject(state, task);
    h.step = setFeedGrid(state, h.a, h.f);
    h.feedLength = snap(guideWavelength(h.a, h.f, 1.0), h.step);
    h.xAperture = snap(h.feedLength + h.flare, h.step);
    return h;
}

// The box reaches 4 lambda beyond `xEnd` and 2 lambda beyond each aperture
// edge; the feed and the flare in it, and the run's settings.
AntennaFeed finishHorn(BuildState &state, const HornPlan &h, double xEnd)
{
    const double width = snap(4 * h.lambda + xEnd, h.step);
    const double height = snap(4 * h.lambda + h.aperture, h.step);
    // The feed comes first because the horn walls start from the wall lines it returns.
    const AntennaFeed feed = addAntennaFeed(state, feedWallPrefix(), h.f, width, height, height / 2, h.feedLength);
    addHornWalls(state, feed, h.feedLength, h.xAperture, h.aperture);
    setFrequency(state, h.f);
    setOutputs(state, true, true);
    // Half a box width is added to the path as a margin; a cut-off of 0 makes the estimate use the
    // free-space speed.
    setRunTime(state, estimateRunTime(1.5 * width, h.f, 0, 0));
    return feed;
}

// The hyperbolic face of a lens focused at the origin, r(0) = focus.
double lensRadius(double theta, double n, double focus)
{
    // Equal optical paths, r = focus + n (r cos(theta) - focus), solved for r. Needs n > 1 and
    // cos(theta) > 1 / n: at the limit the denominator is zero and the face runs to infinity.
    return (n - 1) * focus / (n * std::cos(theta) - 1);
}

// The angle at which the face reaches `halfHeight` from the axis, from
// below: the bisection keeps its last lower end.
double lensEdgeAngle(double n, double focus, double halfHeight)
{
    // The height r sin(theta) grows steadily with the angle, so there is one root to find. The
    // factor 0.999 keeps the upper end short of the angle where lensRadius would divide by zero.
    double lo = 0, hi = 0.999 * std::acos(1 / n);
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        if (lensRadius(mid, n, focus) * std::sin(mid) < halfHeight)
            lo = mid;
        else
            hi = mid;
    }
    // The lower end lies below halfHeight, so the face cannot stick out past the flat rim that
    // buildAntLensHorn adds at that height.
    return lo;
}

} // namespace

// Uses no horn plan: the feed itself is the radiator and stops at feedLength, with 5 lambda of box
// beyond it and 8 lambda of height centred on its axis.
Build buildAntOpenWg(const Values &values)
{
    const double f = values.value("f0");
    const double lambda = wavelength(f);
    const WaveguideStandard standard = standardFor(f);
    const double a = standard.a;

    BuildState state;
    resetProject(state, QStringLiteral("openwg"));
    const double step = setFeedGrid(state, a, f);
    const double feedLength = snap(1.5 * guideWavelength(a, f, 1.0), step);
    const double width = snap(5 * lambda + feedLength, step);
    const double height = snap(8 * lambda, step);
    state.project.description = tr("Излучение из открытого конца волновода %1 на %2 ГГц.",
                                   "Radiation from the open end of waveguide %1 at %2 GHz.")
                                    .arg(standardShortName(standard), numberText(f, 4));
    const AntennaFeed feed = addAntennaFeed(state, feedWallPrefix(), f, width, height, height / 2, feedLength);
    setFrequency(state, f);
    setOutputs(state, true, true);
    setRunTime(state, estimateRunTime(1.5 * width, f, 0, 0));

    QList<InfoRow> rows = feedInfoRows(feed, f);
    rows.append({tr("Раскрыв a/λ", "Aperture a/lambda"), numberText(a / lambda, 3)});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("широкая ДН без выраженного лепестка: раскрыв меньше длины волны",
                    "a broad pattern without a pronounced lobe: the aperture is smaller than the wavelength")});
    return makeResult(state, std::move(rows), {});
}

Build buildAntHorn(const Values &values)
{
    BuildState state;
    // The optimum length for the aperture: A = sqrt(3 lambda R).
    const HornPlan h = startHorn(state, values, QStringLiteral("horn"), 3);
    state.project.description = tr("Оптимальный H-секторальный рупор: раскрыв %1 мм на %2 ГГц.",
                                   "Optimum H-plane sectoral horn: aperture %1 mm at %2 GHz.")
                                    .arg(numberText(h.aperture, 4), numberText(h.f, 4));
    const AntennaFeed feed = finishHorn(state, h, h.xAperture);

    QList<InfoRow> rows = feedInfoRows(feed, h.f);
    rows.append(apertureRow(tr("Раскрыв A", "Aperture A"), h.aperture, h.lambda));
    rows.append({tr("Оптимальная длина R = A²/3λ", "Optimum length R = A^2/3lambda"), mmText(h.toApex)});
    rows.append({tr("Длина раструба", "Flare length"), mmText(h.xAperture - h.feedLength)});
    // Half the widening over the flare's length is the tangent of the half angle: 97.14 / (2 *
    // 129.5) = 0.375, or 20.6 degrees, so the row shows 41.1.
    rows.append({tr("Угол раскрыва", "Flare angle"),
                 degreeText(2 * std::atan((h.aperture - h.a) / (2 * h.flare)) * 180 / M_PI)});
    rows.append({tr("Ширина ДН по уровню -3 дБ", "Pattern width at -3 dB"),
                 tr("≈ %1° (косинусный раскрыв, 68 λ/A)", "approx. %1 deg (cosine aperture, 68 lambda/A)")
                     .arg(numberText(68 * h.lambda / h.aperture, 3))});
    QStringList notes = {tr("«Оптимальный» — при заданном раскрыве даёт наибольший КНД: фазовая ошибка на краю "
                            "раскрыва около 3/8 λ.",
                            "\"Optimum\" means the highest directivity for a given aperture: the phase error at "
                            "the aperture edge is about 3/8 lambda.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Horn and lens are built once in one project, and the variants decide whether the lens takes
// part. The profile is computed before finishHorn because the lens's back sets the box width; it
// is moved to the axis afterwards, when the feed's position is known.
Build buildAntLensHorn(const Values &values)
{
    BuildState state;
    // Half the optimum length: a large phase error for the lens to correct.
    const HornPlan h = startHorn(state, values, QStringLiteral("lenshorn"), 6);
    const double eps = values.value("eps");
    const double n = std::sqrt(eps);
    // The lens is focused on the horn's apex, its vertex in the aperture.
    const double xApex = h.xAperture - h.toApex;
    const double focus = h.xAperture - xApex;
    // With eps = 2.5, lambda = 30 and A = 150 the focus is 125 mm and the edge angle about 25.9
    // degrees, where the face lies 29.7 mm beyond its vertex.
    const double edge = lensEdgeAngle(n, focus, h.aperture / 2);
    QList<QPointF> profile;
    // 49 points from the lower edge to the upper one; i = 0 is the vertex, at r = focus. Here y is
    // still relative to the axis.
    for (int i = -24; i <= 24; ++i) {
        const double theta = i * edge / 24;
        const double r = lensRadius(theta, n, focus);
        profile.append({xApex + r * std::cos(theta), r * std::sin(theta)});
    }
    // The edge points lie farthest from the horn, so the flat back is placed from one of them. The
    // two extra cells keep the rim from thinning to nothing: at least 1.5 remain after snapping.
    const double xBack = snap(profile.first().x() + 2 * h.step, h.step);
    state.project.description =
        tr("Укороченный H-рупор с гиперболической линзой eps = %1 на %2 ГГц; варианты без линзы и с линзой.",
           "Shortened H-horn with a hyperbolic lens eps = %1 at %2 GHz; variants without and with the lens.")
            .arg(numberText(eps, 3), numberText(h.f, 4));
    const AntennaFeed feed = finishHorn(state, h, xBack);

    const double yc = (feed.yLow + feed.yHigh) / 2;
    QList<QPointF> outline;
    for (const QPointF &point : profile)
        outline.append({point.x(), yc + point.y()});
    // The face runs upward, so the back goes top first, then bottom; the other order would make
    // the outline cross itself.
    outline.append({xBack, yc + h.aperture / 2});
    outline.append({xBack, yc - h.aperture / 2});
    // The reference points into the project's shape list: use eps and id before another shape is
    // appended.
    Shape &lens = addPolygon(state, tr("линза", "lens"), 3, outline);
    lens.eps = eps;
    // The ids name what a variant leaves out: the bare one lists the lens, the other nothing.
    state.project.variants = {{tr("без линзы", "without lens"), QStringLiteral("bare"), {lens.id}},
                              {tr("с линзой", "with lens"), QStringLiteral("lens"), {}}};

    // The extra path to the aperture edge in wavelengths, A^2 / (8 lambda R). As R = A^2 / (6
    // lambda), it is 6 / 8 = 0.75 for every aperture, and the row shows 270 degrees.
    const double phaseError = h.aperture * h.aperture / (8 * h.lambda * h.toApex);
    QList<InfoRow> rows = feedInfoRows(feed, h.f);
    rows.append(apertureRow(tr("Раскрыв A", "Aperture A"), h.aperture, h.lambda));
    rows.append({tr("Длина до вершины R", "Length to the apex R"),
                 tr("%1 (вдвое короче оптимальной)", "%1 (half the optimum)").arg(mmText(h.toApex))});
    rows.append({tr("Фазовая ошибка без линзы", "Phase error without the lens"),
                 tr("%1 λ на краю (%2°)", "%1 lambda at the edge (%2 deg)")
                     .arg(numberText(phaseError, 3), numberText(360 * phaseError, 3))});
    rows.append({tr("Линза", "Lens"),
                 tr("eps = %1 (n = %2), фокус %3, толщина в центре %4",
                    "eps = %1 (n = %2), focus %3, center thickness %4")
                     .arg(numberText(eps, 3), numberText(n, 3), mmText(focus), mmText(xBack - h.xAperture))});
    // The variants' result files, as the kernel will name them.
    const Project &p = state.project;
    const QString bare = casePatternName(p, &p.variants.at(0), -1, h.f);
    const QString lensed = casePatternName(p, &p.variants.at(1), -1, h.f);
    QStringList notes = {tr("Одно задание — два варианта: %1 и %2. Сравните ДН в UMX_PAT: линза выравнивает фазу "
                            "в раскрыве, лепесток сужается и растёт.",
                            "One task, two variants: %1 and %2. Compare the patterns in UMX_PAT: the lens "
                            "equalizes the phase in the aperture, so the lobe narrows and grows.")
                             .arg(bare, lensed)};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Has no parameters of its own: the frequency that antennaSample puts first is the only input.
Sample antOpenWgSample()
{
    return antennaSample(
        QStringLiteral("ant_open_wg"), tr("Открытый конец волновода", "Open-ended waveguide"),
        tr("Простейший излучатель: волновод, обрывающийся в пространство",
           "The simplest radiator: a waveguide ending in open space"),
        tr("питание по EIA RS-261 / IEC 60153-2", "feed per EIA RS-261 / IEC 60153-2"),
        tr("Волновод, открытый в свободное пространство. Раскрыв меньше длины волны, поэтому излучение широкое, "
           "а часть мощности отражается обратно — это видно по |S11|. Образец — удобная отправная точка для "
           "антенн: дальше раскрыв расширяют рупором.",
           "A waveguide open to free space. The aperture is smaller than the wavelength, so the radiation is "
           "broad and part of the power is reflected back, as |S11| shows. This sample is a convenient start for "
           "antennas: next the aperture is widened by a horn."),
        {}, buildAntOpenWg);
}

// At the default 4 lambda the optimum length is 16 / 3 = 5.33 lambda. It grows with the square of
// the aperture, to 33.3 lambda at 10.
Sample antHornSample()
{
    return antennaSample(
        QStringLiteral("ant_horn"), tr("H-секторальный рупор", "H-plane sectoral horn"),
        tr("Оптимальный рупор: длина по заданному раскрыву", "Optimum horn: length for a given aperture"),
        tr("оптимальный рупор, A = sqrt(3 λ R)", "optimum horn, A = sqrt(3 lambda R)"),
        tr("Рупор, расширяющий волновод в H-плоскости. Длина выбрана так, чтобы при заданном раскрыве получить "
           "наибольший КНД: длиннее — лучше фаза, но больше размер; короче — фаза на краю раскрыва «разбегается», "
           "и лепесток расплывается. В паспорте — оптимальная длина и оценка ширины ДН.",
           "A horn flaring the waveguide in the H-plane. The length is chosen to give the highest directivity for "
           "the given aperture: longer means better phase but a larger size; shorter means the phase at the "
           "aperture edge \"drifts apart\" and the lobe spreads. The datasheet gives the optimum length and an "
           "estimate of the pattern width."),
        {apertureParam(4, 1.5)}, buildAntHorn);
}

// eps starts at 1.5 rather than 1 because the face formula needs n > 1; at n = 1 its numerator
// vanishes and there is no lens to draw.
Sample antLensHornSample()
{
    return antennaSample(
        QStringLiteral("ant_lens_horn"), tr("Рупор с диэлектрической линзой", "Horn with a dielectric lens"),
        tr("Короткий рупор и гиперболическая линза — два варианта", "Short horn and a hyperbolic lens: two variants"),
        tr("гиперболическая линза, фокус в вершине рупора", "hyperbolic lens, focus at the horn apex"),
        tr("Короткий рупор с большой фазовой ошибкой в раскрыве и гиперболическая диэлектрическая линза, которая "
           "эту ошибку исправляет. Задание считает сразу оба варианта — без линзы и с линзой — в отдельные файлы. "
           "Сравнение диаграмм показывает, зачем нужна линза.",
           "A short horn with a large phase error in the aperture and a hyperbolic dielectric lens that corrects "
           "this error. The task computes both variants at once, without and with the lens, into separate files. "
           "Comparing the patterns shows why the lens is needed."),
        {apertureParam(5, 2),
         numberParam(QStringLiteral("eps"), tr("eps линзы", "Lens eps"), QString(), 2,
                     tr("2.1 — фторопласт, 2.5 — полистирол", "2.1 = PTFE, 2.5 = polystyrene"), 2.5, 1.5, 10, 0.1)},
        buildAntLensHorn);
}

} // namespace tpl::samples
