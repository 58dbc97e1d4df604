/*
 * Shared building blocks for antenna samples: a waveguide feed on the left edge of the domain, an
 * absorber frame around it, straight horn walls, and the text rows that describe the result. The
 * builders pass everything through BuildState, chiefly project.delta, which setFeedGrid sets and
 * the frame and feed functions read, so the grid must be chosen before addAntennaFeed runs. That
 * call sets the domain bounds, draws the frame and returns an AntennaFeed, whose wall positions
 * addHornWalls continues and whose standard feedInfoRows prints.
 */
#include "antennakit.h"

#include "language.h"
#include "rfformulas.h"

#include <algorithm>

namespace tpl::samples {

namespace {

// Counted in cells, so the absorber's thickness follows the grid: at a delta of 1.5 it is 7.5.
constexpr int kFrameCells = 5;
// Free cells between each feed wall and the absorber of the left edge.
constexpr int kGapCells = 3;

} // namespace

Param feedFrequencyParam()
{
    return numberParam(QStringLiteral("f0"), tr("Частота", "Frequency"), tr("ГГц", "GHz"), 2,
                       tr("Питающий волновод программа подбирает по стандарту сама — тот, в рабочей полосе "
                          "которого лежит частота",
                          "The program picks the standard feed waveguide itself: the one whose operating band "
                          "contains the frequency"),
                       10, 1, 100, 0.5);
}

QString standardShortName(const WaveguideStandard &standard)
{
    // A name without the separator comes back whole.
    return standard.name.section(QStringLiteral(" / "), 0, 0);
}

double setFeedGrid(BuildState &state, double a, double f)
{
    // The limit is the finer of two: with a = 20 and a wavelength of 30 it is min(1.25, 1.5) =
    // 1.25. The wavelength term takes over once a exceeds 0.8 of a wavelength.
    state.project.delta = evenStep(a, std::min(a / 16, wavelength(f) / 20));
    return state.project.delta;
}

void addOpenSpaceFrame(BuildState &state, double width, double height)
{
    // The right strip takes both right corners, so the top and bottom strips stop short of it.
    // They also start at t, because addAntennaFeed fills the left column itself, around the feed.
    const double t = kFrameCells * state.project.delta;
    addRect(state, tr("поглотитель справа", "absorber right"), 2, width - t, width, 0, height);
    addRect(state, tr("поглотитель сверху", "absorber top"), 2, t, width - t, height - t, height);
    addRect(state, tr("поглотитель снизу", "absorber bottom"), 2, t, width - t, 0, t);
}

AntennaFeed addAntennaFeed(BuildState &state, const QString &wallPrefix, double f, double width, double height,
                           double centreY, double feedLength)
{
    AntennaFeed feed;
    feed.standard = waveguideStandards().at(pickStandard(f));
    feed.a = feed.standard.a;
    feed.cutoff = feed.standard.cutoffH10();
    Project &p = state.project;
    const double delta = p.delta;
    // Only the lower wall is snapped; the upper is measured from it, so the opening stays exactly
    // a wide.
    feed.yLow = snap(centreY - feed.a / 2, delta);
    feed.yHigh = feed.yLow + feed.a;

    p.xMin = 0;
    p.xMax = width;
    p.yMin = 0;
    p.yMax = height;
    addOpenSpaceFrame(state, width, height);
    const double t = kFrameCells * delta;
    // At a delta of 1 the gap is 3: a yLow of 6 would leave a strip 3 tall, which is dropped,
    // while 7 gives one from 0 to 4.
    const double gap = kGapCells * delta;
    // A strip no taller than the gap is left out rather than drawn as a sliver.
    if (feed.yLow - gap > gap)
        addRect(state, tr("поглотитель слева, низ", "absorber left, bottom"), 2, 0, t, 0, feed.yLow - gap);
    if (height - (feed.yHigh + gap) > gap)
        addRect(state, tr("поглотитель слева, верх", "absorber left, top"), 2, 0, t, feed.yHigh + gap, height);

    addWalls(state, wallPrefix, 0, feedLength, feed.yLow, feed.yHigh);
    addPort(state, tr("вход", "port"), 0, true, 0, feed.yLow, feed.yHigh);
    return feed;
}

QList<InfoRow> feedInfoRows(const AntennaFeed &feed, double f)
{
    return {
        {tr("Питание", "Feed"),
         tr("%1, a = %2 мм, отсечка %3 ГГц", "%1, a = %2 mm, cutoff %3 GHz")
             .arg(standardShortName(feed.standard), numberText(feed.a, 5), numberText(feed.cutoff, 4))},
        {tr("Длина волны λ", "Wavelength lambda"), mmText(wavelength(f))},
    };
}

InfoRow apertureRow(const QString &label, double aperture, double lambda)
{
    // Both lengths must be in the same unit, and lambda must not be zero.
    return {label, tr("%1 (%2 λ)", "%1 (%2 lambda)").arg(mmText(aperture), numberText(aperture / lambda, 3))};
}

QString degreeText(double degrees)
{
    return tr("%1°", "%1 deg").arg(numberText(degrees, 3));
}

void addHornWalls(BuildState &state, const AntennaFeed &feed, double x0, double x1, double aperture)
{
    const double yc = (feed.yLow + feed.yHigh) / 2;
    // The middle point is the mean of the two ends, so each wall is straight. A feed from 40 to 60
    // with an aperture of 100 opens to 0 and 100, passing 20 and 80 halfway.
    const double xm = (x0 + x1) / 2;
    const double low = yc - aperture / 2, high = yc + aperture / 2;
    addPolyline(state, tr("рупор, нижняя стенка", "horn, bottom wall"), 0,
                {{x0, feed.yLow}, {xm, (feed.yLow + low) / 2}, {x1, low}});
    addPolyline(state, tr("рупор, верхняя стенка", "horn, top wall"), 0,
                {{x0, feed.yHigh}, {xm, (feed.yHigh + high) / 2}, {x1, high}});
}

Sample antennaSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                     const QString &description, const QList<Param> &params, Builder builder)
{
    const QString tail =
        tr("Что смотреть: |S11| питания — в UMXSMAT; диаграмму направленности (файлы .DAT/.AMP/.FAZ) — в "
           "UMX_PAT. Картинку поля для UmxFlux образец не пишет — она замедляет счёт в разы; включите её в "
           "мастере на странице «Вывод данных». Поглотитель по краям области изображает открытое пространство.",
           "What to look at: |S11| of the feed in UMXSMAT; the radiation pattern (.DAT/.AMP/.FAZ files) in "
           "UMX_PAT. The sample does not write the field picture for UmxFlux: it slows the run down several "
           "times; enable it in the wizard on the \"Output\" page. The absorber along the edges of the domain "
           "represents open space.");
    // The feed frequency goes ahead of the sample's own parameters, so callers leave it out of
    // params.
    return Sample{id, QStringLiteral("antenna"), title, subtitle, source,
                  description + QStringLiteral("\n\n") + tail, 0, QList<Param>{feedFrequencyParam()} + params,
                  std::move(builder)};
}

} // namespace tpl::samples
