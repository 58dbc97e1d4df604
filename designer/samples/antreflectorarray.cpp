// The larger apertures: a parabolic cylinder fed from its focus and a line
// of waveguide radiators steered by their port phases; and the family's
// registration.
#include "antennakit.h"
#include "antennasamples.h"
#include "language.h"
#include "rfformulas.h"

#include <cmath>

namespace tpl::samples {

// Lays the parts out from the left edge: feed, focus at its open end, vertex, margin. With lambda
// = 30, D = 10 lambda and F/D = 0.4 the feed ends at 120, the vertex lies at 240 and the box is
// 300 by 420 mm, each then rounded to the grid.
Build buildAntReflector(const Values &values)
{
    const double f = values.value("f0");
    const double lambda = wavelength(f);
    const double dia = values.value("dia") * lambda;
    const double focal = values.value("fd") * dia;
    const double a = waveguideStandards().at(pickStandard(f)).a;

    BuildState state;
    resetProject(state, QStringLiteral("reflector"));
    const double step = setFeedGrid(state, a, f);
    // The feed's open end sits at the focus, up to the vertex's rounding.
    const double feedLength = snap(4 * lambda, step);
    const double xVertex = snap(focal + feedLength, step);
    // 2 lambda stay free behind the vertex and, in the height, beyond each rim.
    const double width = snap(2 * lambda + xVertex, step);
    const double height = snap(4 * lambda + dia, step);
    state.project.description = tr("Параболический цилиндрический отражатель: D = %1 мм, F = %2 мм, %3 ГГц.",
                                   "Parabolic cylindrical reflector: D = %1 mm, F = %2 mm, %3 GHz.")
                                    .arg(numberText(dia, 4), numberText(focal, 4), numberText(f, 4));
    const AntennaFeed feed =
        addAntennaFeed(state, tr("облучатель", "feed"), f, width, height, height / 2, feedLength);
    // The axis comes from the feed as built, so that mirror and feed stay aligned even if its
    // walls were moved to the grid.
    const double yc = (feed.yLow + feed.yHigh) / 2;
    QList<QPointF> mirror;
    // 41 points of the parabola x = xVertex - t^2 / (4 F), open toward the feed; i = 20 is the
    // vertex. For D = 300 and F = 120 the rims at t = 150 and -150 come forward by 22500 / 480 =
    // 46.9 mm.
    for (int i = 0; i <= 40; ++i) {
        const double t = -dia / 2 + i * dia / 40;
        mirror.append({xVertex - t * t / (4 * focal), yc + t});
    }
    addPolyline(state, tr("отражатель", "reflector"), 0, mirror);
    setFrequency(state, f);
    setOutputs(state, true, true);
    // The wave crosses the box, is reflected and crosses it again.
    setRunTime(state, estimateRunTime(2 * width, f, 0, 0));

    // The angle the rim subtends at the focus. At F/D = 1/4 the rim lies in
    // the focal plane and the distance below is zero give or take rounding:
    // the quadrant must come from its sign, not from a quotient.
    const double edgeAngle = 2 * std::atan2(dia / 2, focal - dia * dia / (16 * focal)) * 180 / M_PI;
    QList<InfoRow> rows = feedInfoRows(feed, f);
    rows.append(apertureRow(tr("Раскрыв D", "Aperture D"), dia, lambda));
    rows.append({tr("Фокус F (F/D)", "Focus F (F/D)"),
                 QStringLiteral("%1 (%2)").arg(mmText(focal), numberText(focal / dia, 3))});
    // For D = 300 and F = 120 the rim lies 73.1 mm beyond the focal plane, which gives 2
    // atan2(150, 73.1) = 128 degrees; at F/D = 1/4 the angle is 180.
    rows.append({tr("Угол облучения края", "Edge illumination angle"),
                 degreeText(edgeAngle)});
    rows.append({tr("Ширина ДН по уровню -3 дБ", "Pattern width at -3 dB"),
                 tr("≈ %1° (70 λ/D)", "approx. %1 deg (70 lambda/D)").arg(numberText(70 * lambda / dia, 3))});
    QStringList notes = {tr("Облучатель — открытый волновод в фокусе; его стенки затеняют часть раскрыва, как у "
                            "настоящей антенны с прямым облучением.",
                            "The feed is an open waveguide at the focus; its walls shadow part of the aperture, as "
                            "in a real front-fed antenna.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Sets grid and domain itself instead of going through addAntennaFeed, and gives every channel its
// own active port. Steering comes from the port phases alone: the scan angle changes no geometry.
Build buildAntArray(const Values &values)
{
    const double f = values.value("f0");
    const double lambda = wavelength(f);
    const int count = static_cast<int>(values.value("count"));
    const double scanDeg = values.value("scan");
    const double scan = scanDeg * M_PI / 180;
    double pitch = values.value("pitch");
    // Each radiator is a parallel-plate channel, not a standard guide.
    const double w = 0.6 * lambda;

    BuildState state;
    resetProject(state, QStringLiteral("array"));
    // w is 12 times lambda / 20, so a channel is 12 cells wide: at lambda = 30, 18 mm in cells of
    // 1.5.
    const double step = evenStep(w, lambda / 20);
    state.project.delta = step;
    QStringList notes;
    // Three cells must remain between the facing walls of neighbours, so the smallest spacing is
    // 0.6 + 3 * 0.05 = 0.75 lambda. A request of 0.7 is raised to that, and a note reports it.
    const double pitchMin = (w + 3 * step) / lambda;
    if (pitchMin > pitch) {
        notes.append(tr("Шаг %1 λ меньше ширины излучателя — взят %2 λ.",
                        "Spacing %1 lambda is smaller than the radiator width; %2 lambda is used.")
                         .arg(numberText(pitch, 3), numberText(pitchMin, 3)));
        pitch = pitchMin;
    }
    // From here on the snapped d counts, not the requested pitch: phases, beam width and the
    // grating-lobe test then describe the geometry that is built.
    const double d = snap(pitch * lambda, step);
    const double length = snap(0.75 * lambda, step);
    // From the lower wall of the first channel to the upper wall of the last: 18 + 5 * 22.5 =
    // 130.5 mm for six radiators at lambda = 30.
    const double span = w + (count - 1) * d;
    Project &p = state.project;
    p.xMin = 0;
    p.xMax = snap(6 * lambda + length, step);
    p.yMin = 0;
    p.yMax = snap(6 * lambda + span, step);
    const double width = p.xMax, height = p.yMax;
    // count goes in through its own arg() call, since QString's multi-argument form takes strings
    // only.
    p.description = tr("Решётка из %1 излучателей, шаг %2 мм, сканирование на %3 град., %4 ГГц.",
                       "Array of %1 radiators, spacing %2 mm, scan to %3 deg., %4 GHz.")
                        .arg(count)
                        .arg(numberText(d, 4), numberText(scanDeg, 3), numberText(f, 4));
    // The radiators start at the left edge: it stays open.
    addOpenSpaceFrame(state, width, height);

    // Offsets the path difference d sin(scan) between neighbours. For d = 0.75 lambda and 20
    // degrees: -360 * 0.75 * 0.342 = -92.3 degrees.
    const double phaseStep = -(2 * M_PI / lambda) * d * std::sin(scan);
    // y0 and d are both whole cells, so each channel meets the grid in the same way and the
    // radiators stay alike.
    const double y0 = snap((height - span) / 2, step);
    const double channel = snap(w, step);
    for (int i = 1; i <= count; ++i) {
        const double yLo = y0 + (i - 1) * d;
        const double yHi = yLo + channel;
        addPolyline(state, tr("излучатель %1, низ", "radiator %1, bottom").arg(i), 0,
                    {{0, yLo}, {length / 2, yLo}, {length, yLo}});
        addPolyline(state, tr("излучатель %1, верх", "radiator %1, top").arg(i), 0,
                    {{0, yHi}, {length / 2, yHi}, {length, yHi}});
        // The reference is into the port list, so the phase is written before the next addPort can
        // move it. With a step of -92.3 degrees the third port's -184.7 becomes 175.3 and the
        // fifth's -369.4 becomes -9.4.
        Port &port = addPort(state, tr("излучатель %1", "radiator %1").arg(i), 0, true, 0, yLo, yHi);
        // Reduced to the period nearest zero, so the first port has 0.
        port.phase = std::remainder((i - 1) * phaseStep, 2 * M_PI);
    }
    setFrequency(state, f);
    // Every port is active at once: an S-matrix would mean nothing.
    setOutputs(state, false, true);
    setRunTime(state, estimateRunTime(1.5 * width, f, 0, 0));

    // A second beam stays out while d / lambda is below 1 / (1 + |sin(scan)|). The limit is 1
    // straight ahead and 0.745 at 20 degrees, where even the smallest spacing of 0.75 exceeds it.
    const double single = 1 / (1 + std::fabs(std::sin(scan)));
    const QString ratio = numberText(d / lambda, 3), limit = numberText(single, 3);
    QList<InfoRow> rows;
    rows.append({tr("Длина волны λ", "Wavelength lambda"), mmText(lambda)});
    rows.append({tr("Излучатели", "Radiators"),
                 tr("%1 шт., ширина %2, шаг %3 (%4 λ)", "%1 pcs., width %2, spacing %3 (%4 lambda)")
                     .arg(count)
                     .arg(mmText(channel), mmText(d), ratio)});
    // The step before reduction to one period: at wide spacings it can exceed 180 degrees.
    rows.append({tr("Сдвиг фазы между соседями", "Phase shift between neighbours"),
                 degreeText(phaseStep * 180 / M_PI)});
    // For six radiators at 0.75 lambda and 20 degrees: 50.8 / (4.5 * 0.94) = 12 degrees. The
    // parameter stops at 60 degrees either way, so the cosine does not fall below 0.5.
    rows.append({tr("Ширина луча по уровню -3 дБ", "Beam width at -3 dB"),
                 tr("≈ %1° (50.8 λ / N d cos)", "approx. %1 deg (50.8 lambda / N d cos)")
                     .arg(numberText(50.8 * lambda / (count * d * std::cos(scan)), 3))});
    rows.append({tr("Без дифракционных лепестков", "No grating lobes"),
                 d / lambda < single ? tr("да: d/λ = %1 < %2", "yes: d/lambda = %1 < %2").arg(ratio, limit)
                                     : tr("НЕТ: d/λ = %1 >= %2 — появится второй луч",
                                          "NO: d/lambda = %1 >= %2, a second beam will appear")
                                           .arg(ratio, limit)});
    notes.append(tr("Все излучатели активны одновременно, каждый со своей фазой, — поэтому S-матрица не пишется: "
                    "результат смотрят в ДН и в поле.",
                    "All radiators are active at once, each with its own phase, so the S-matrix is not written: "
                    "the result is seen in the radiation pattern and in the field."));
    return makeResult(state, std::move(rows), std::move(notes));
}

// The largest setting, D = 20 lambda with F/D = 1, needs a box of 26 by 24 lambda: with cells of
// lambda / 20 or finer, some 520 by 480 cells or more.
Sample antReflectorSample()
{
    return antennaSample(
        QStringLiteral("ant_reflector"), tr("Параболический отражатель", "Parabolic reflector"),
        tr("Цилиндрическая парабола с облучателем в фокусе", "Cylindrical parabola with a feed at the focus"),
        tr("зеркальная антенна с прямым облучением", "front-fed reflector antenna"),
        tr("Параболический цилиндр с открытым волноводом в фокусе. Отражатель превращает расходящуюся волну "
           "облучателя в плоскую, поэтому луч узкий, около 70 λ/D. Облучатель стоит перед зеркалом и затеняет "
           "его середину — это видно по боковым лепесткам.",
           "A parabolic cylinder with an open waveguide at its focus. The reflector turns the diverging wave of "
           "the feed into a plane one, so the beam is narrow, about 70 lambda/D. The feed stands in front of the "
           "mirror and shadows its middle: this shows in the side lobes."),
        {numberParam(QStringLiteral("dia"), tr("Раскрыв D", "Aperture D"), tr("λ", "lambda"), 1, QString(), 10, 4,
                     20, 1),
         numberParam(QStringLiteral("fd"), tr("Отношение F/D", "Ratio F/D"), QString(), 2, QString(), 0.4, 0.25, 1,
                     0.05)},
        buildAntReflector);
}

Sample antArraySample()
{
    return antennaSample(
        QStringLiteral("ant_array"), tr("Фазированная решётка", "Phased array"),
        tr("Линейка волноводных излучателей со сканированием луча",
           "Linear array of waveguide radiators with beam scanning"),
        tr("линейная ФАР, равномерное возбуждение", "linear phased array, uniform excitation"),
        tr("Линейка открытых волноводов, возбуждаемых одновременно с линейным набегом фазы. Набег поворачивает "
           "луч на заданный угол. Если шаг решётки велик, появляется второй (дифракционный) луч — паспорт "
           "предупреждает об этом заранее.\n\n"
           "Фазы входов программа вычисляет сама и пишет седьмым параметром каждого входа.",
           "A line of open waveguides excited simultaneously with a linear phase progression. The progression "
           "steers the beam to the given angle. If the array spacing is large, a second (grating) beam appears: "
           "the datasheet warns about it in advance.\n\n"
           "The program computes the port phases itself and writes them as the seventh parameter of each port."),
        {intParam(QStringLiteral("count"), tr("Излучателей", "Radiators"), 6, 2, 16, QString()),
         numberParam(QStringLiteral("pitch"), tr("Шаг решётки", "Array spacing"), tr("λ", "lambda"), 2, QString(),
                     0.7, 0.5, 2, 0.05),
         numberParam(QStringLiteral("scan"), tr("Угол сканирования", "Scan angle"), tr("град.", "deg."), 1,
                     QString(), 20, -60, 60, 5)},
        buildAntArray);
}

// Only appends: a second call on the same list adds the five entries again.
void addAntennas(QList<Sample> &samples)
{
    samples.append(antOpenWgSample());
    samples.append(antHornSample());
    samples.append(antLensHornSample());
    samples.append(antReflectorSample());
    samples.append(antArraySample());
}

} // namespace tpl::samples
