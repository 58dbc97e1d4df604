// Microstrip discontinuities and terminations: bend, tee, absorber load
// and open end.
#include "language.h"
#include "microstripkit.h"
#include "microstripsamples.h"
#include "rfformulas.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

namespace {

// Takes both language templates as plain literals so a caller can pass them inline; each must
// contain one %1 for the impedance.
QString ohmText(const char *russian, const char *english, double z)
{
    return tr(russian, english).arg(numberText(z, 3));
}

QString layerCountText(int n)
{
    return pluralText(n, tr("слой", "layer"), tr("слоя", "layers"), tr("слоёв", "layers"));
}

// A whole percentage takes the noun form of its count; a fraction takes the
// form Russian gives every fraction.
QString percentText(double percent)
{
    // The printed text decides, not the double, so the noun agrees with what the reader sees. 57 /
    // 100 * 100 may miss 57 by a rounding error and still print as a whole number, while 12.5
    // fails toInt and takes the fraction form.
    const QString number = numberText(percent, 3);
    bool whole = false;
    const int n = number.toInt(&whole);
    return whole ? pluralText(n, tr("процент", "percent"), tr("процента", "percent"), tr("процентов", "percent"))
                 : number + tr(" процента", " percent");
}

// A line of `line` between y0 and y1 along 0..length with its two walls.
void addStraightStrip(BuildState &state, const MicrostripLine &line, double y0, double y1, double length)
{
    // Both ends of the channel stay open: the caller has to close them with a port, an absorber or
    // a wall. The filling uses the same y0 and y1 as the walls, so it covers exactly the space
    // between them.
    addWall(state, tr("край полоски, низ", "strip edge, bottom"), {0, y0}, {length, y0});
    addWall(state, tr("край полоски, верх", "strip edge, top"), {0, y1}, {length, y1});
    addDielectricRect(state, tr("линия", "line"), line.epsEff, 0, length, y0, y1);
}

} // namespace

double openEndPhase(double lengthInWavelengths)
{
    // The wave travels to the end and back, hence 2 * 360 = 720 degrees per guide wavelength. A
    // length of 0.25 gives -180; 1.1 gives -792, which fmod reduces to -72.
    return std::fmod(-720 * lengthInWavelengths, 360);
}

// Builds a channel that enters from the left edge, turns the corner and leaves through the top
// edge. The outer wall carries the mitre and the inner wall keeps its square corner at (la, y1).
// Every coordinate is derived from the step d, so d has to be settled before any geometry.
Build buildMsBend(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    const MicrostripLine line = designLine(sub, z0);
    const double eps = line.epsEff, w = line.wEff, lambdaG = line.wavelengthAt(f0);
    const double m = values.value("miter") / 100;

    BuildState state;
    resetProject(state, QStringLiteral("msbend"));
    const double d = evenStep(w, niceStep(lambdaG, w, 20, 10));
    // Each arm is about one guide wavelength long, adjusted to the grid. xo is the outer side of
    // the vertical arm, so that arm has the same width w as the horizontal one.
    const double la = snap(lambdaG, d), xo = la + w;
    // Three steps of margin stay below the channel, and setStripDomain gets the same margin to the
    // right of xo. There is none at the top: the domain ends at `top`, so that port 2 lies on the
    // boundary.
    const double y0 = 3 * d, y1 = y0 + w, top = y1 + la;
    // c is the leg of the cut, equal along X and Y, which makes the cut run at 45 degrees. The
    // distance from the inner corner to the cut is (2w - c) / sqrt(2): 1.41w with no mitre, about
    // 1.01w at 57 %, and still 0.78w at the 90 % limit, so the outer wall cannot reach the inner
    // one.
    const double c = snap(w * m, d);
    setStripDomain(state, d, 3 * d + xo, top);
    state.project.description = tr("Изгиб микрополосковой линии %1 Ом на 90 градусов, скос %2 ширины, %3.",
                                   "Microstrip line bend %1 Ohm by 90 degrees, mitre %2 of width, %3.")
                                    .arg(numberText(z0, 3), percentText(100 * m), sub.row.name);
    // With c = 0 the two middle points would both be (xo, y0), so the square corner gets its own
    // list without the duplicate vertex. The test is on the snapped c, so a mitre too small for
    // the grid is drawn square as well.
    const QList<QPointF> outer = c > 0 ? QList<QPointF>{{0, y0}, {xo - c, y0}, {xo, y0 + c}, {xo, top}}
                                       : QList<QPointF>{{0, y0}, {xo, y0}, {xo, top}};
    addPolyline(state, tr("внешняя стенка со скосом", "outer wall with mitre"), 1, outer);
    addPolyline(state, tr("внутренняя стенка", "inner wall"), 1, {{0, y1}, {la, y1}, {la, top}});
    // The X arm takes the whole corner square up to xo and the Y arm starts at y1, so the two
    // rectangles share an edge without overlapping.
    addDielectricRect(state, tr("плечо по X", "arm along X"), eps, 0, xo, y0, y1);
    addDielectricRect(state, tr("плечо по Y", "arm along Y"), eps, la, xo, y1, top);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y0, y1, eps);
    addStripPort(state, tr("вход 2", "port 2"), 2, false, la, xo, eps);
    // For f0 = 3 GHz the band is 1.8 to 4.8 GHz.
    setRelativeSweep(state, 21, 0.6, 1.6, f0);
    setOutputs(state, true, false);
    // The run time is estimated from the path multiplied by sqrt(eps), because the wave is slower
    // in the filling by that factor. xo + top exceeds the centre line of the two arms, 2 * la + w,
    // by w + 3 * d, so the estimate errs on the long side.
    setRunTime(state, estimateRunTime((xo + top) * std::sqrt(eps), f0, 0, 0));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Линия %1 Ом", "Line %1 Ohm", z0), line, f0));
    // Gives the requested percentage next to c, the cut actually drawn after snapping, so the two
    // can differ slightly.
    rows.append({tr("Скос", "Mitre"),
                 c > 0 ? tr("%1 % ширины канала, то есть %2", "%1 % of the channel width, i.e. %2")
                             .arg(numberText(100 * m, 3), mmText(c))
                       : tr("нет — прямой угол", "none, square corner")});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("|S21| около 0 дБ; без скоса |S11| заметно хуже — лишняя медь в углу добавляет ёмкость",
                    "|S21| about 0 dB; without the mitre |S11| is noticeably worse: the extra copper in the corner "
                    "adds capacitance")});
    QStringList notes = {
        tr("Выход стоит на ВЕРХНЕЙ границе области: в языке это INPUT_Y, и апертура у него задаётся по X, а не по Y.",
           "The output is on the TOP boundary of the domain: in the language this is INPUT_Y, and its aperture is "
           "given along X, not Y."),
        tr("Диэлектрик залит двумя прямоугольниками, поэтому за скосом остаётся треугольник заполнения. Полю он не "
           "достаётся: магнитная стенка проходит по скосу.",
           "The dielectric is filled with two rectangles, so a triangle of filling remains behind the mitre. The "
           "field does not reach it: the magnetic wall runs along the mitre.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Builds an input channel from the left that splits into one arm going on to the right edge and
// one going up to the top edge. The arms share one design, lineA, while the input has its own
// width and eps_eff, so each port and each filling has to take the values of its own line.
Build buildMsTee(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    // The cap equals the upper limit of impedanceParam. At z0 = 50 the arms are 100 Ohm and give
    // 50 in parallel; at z0 = 75 they stop at 120 and give 60, a mismatch that the DC matching row
    // shows.
    const double za = std::min(2 * z0, 120.0);
    const MicrostripLine lineM = designLine(sub, z0), lineA = designLine(sub, za);
    const double wM = lineM.wEff, wA = lineA.wEff;

    BuildState state;
    resetProject(state, QStringLiteral("mstee"));
    // The step is chosen for the arms: with an impedance at least that of the input they are the
    // narrower channels, and they set the finest detail the grid has to resolve.
    const double d = evenStep(wA, niceStep(lineA.wavelengthAt(f0), wA, 20, 10));
    const double y0 = 3 * d, y1 = y0 + wM;
    const double lin = snap(lineM.wavelengthAt(f0), d), la = snap(lineA.wavelengthAt(f0), d);
    // The upward arm is flush with the right end of the input, from xa to lin, and the right arm
    // is flush with its bottom, from y0 to yr. With lin = 60, wA = 6, y0 = 1.5 and wM = 10, the
    // upward arm spans x 54 to 60 and starts at y = 11.5, while the right arm spans y 1.5 to 7.5.
    const double xe = lin + la, ytop = y1 + la, xa = lin - wA, yr = y0 + wA;
    // No margin is added on the right or at the top, so that both output ports lie on the domain
    // boundary.
    setStripDomain(state, d, xe, ytop);
    state.project.description = tr("Т-образный делитель мощности: %1 Ом -> два плеча по %2 Ом, %3 ГГц, %4.",
                                   "T-junction power divider: %1 Ohm -> two arms of %2 Ohm, %3 GHz, %4.")
                                    .arg(numberText(z0, 3), numberText(za, 3), numberText(f0, 3), sub.row.name);
    // One straight wall serves as the lower edge of both the input and the right arm, which is why
    // both start at y0.
    addWall(state, tr("стенка снизу", "bottom wall"), {0, y0}, {xe, y0});
    addPolyline(state, tr("стенка сверху и слева от плеча", "wall top and left of the arm"), 1,
                {{0, y1}, {xa, y1}, {xa, ytop}});
    // Runs down the right side of the upward arm, past the height y1 of the input's upper edge to
    // yr, and then along the top of the right arm. The stretch from y1 to yr closes the part of
    // the input's end that the narrower right arm leaves uncovered.
    addPolyline(state, tr("стенка справа от плеча и сверху", "wall right of the arm and top"), 1,
                {{lin, ytop}, {lin, yr}, {xe, yr}});
    // The input filling extends over the junction itself, up to lin; the arms begin at y1 and at
    // lin. The three rectangles meet at their edges, so no point inside the channels is filled
    // twice.
    addDielectricRect(state, ohmText("вход %1 Ом", "input %1 Ohm", z0), lineM.epsEff, 0, lin, y0, y1);
    addDielectricRect(state, tr("плечо вверх", "arm up"), lineA.epsEff, xa, lin, y1, ytop);
    addDielectricRect(state, tr("плечо вправо", "arm right"), lineA.epsEff, lin, xe, y0, yr);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y0, y1, lineM.epsEff);
    addStripPort(state, tr("вход 2 (вправо)", "port 2 (right)"), 1, false, y0, yr, lineA.epsEff);
    addStripPort(state, tr("вход 3 (вверх)", "port 3 (up)"), 2, false, xa, lin, lineA.epsEff);
    setRelativeSweep(state, 21, 0.6, 1.4, f0);
    setOutputs(state, true, false);
    // xe + ytop is longer than the route from the input to either output, so one estimate covers
    // both.
    setRunTime(state, estimateRunTime((xe + ytop) * std::sqrt(lineA.epsEff), f0, 0, 5));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Вход %1 Ом", "Input %1 Ohm", z0), lineM, f0));
    rows.append(lineInfoRow(ohmText("Плечи %1 Ом", "Arms %1 Ohm", za), lineA, f0));
    rows.append({tr("Согласование на постоянном токе", "DC matching"),
                 tr("два плеча по %1 Ом в параллель = %2 Ом (вход %3 Ом)",
                    "two arms of %1 Ohm in parallel = %2 Ohm (input %3 Ohm)")
                     .arg(numberText(za, 3), numberText(za / 2, 3), numberText(z0, 3))});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("|S21| = |S31| = -3 дБ, |S11| мал на f0", "|S21| = |S31| = -3 dB, |S11| small at f0")});
    QStringList notes = {
        tr("Развязки между плечами у такого делителя НЕТ — это не Вилкинсон: поглощающий резистор между плечами в "
           "планарной модели выразить нечем.",
           "This divider has NO isolation between the arms; it is not a Wilkinson: the absorbing resistor between "
           "the arms cannot be expressed in the planar model."),
        tr("Реактивность самого соединения учебниковой формулой не описывается — на неё и смотрят по |S11| ядра.",
           "The reactance of the junction itself is not described by a textbook formula; it is what the kernel's "
           "|S11| shows.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Builds a straight channel with one port and closes its far end with absorber contours at the
// domain edge. With no second port, whatever comes back to port 1 is the reflection of the
// absorber plus the residual of the port itself.
Build buildMsLoad(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    const MicrostripLine line = designLine(sub, z0);
    const double w = line.wEff, lambdaG = line.wavelengthAt(f0);
    const int n = static_cast<int>(values.value("cells"));

    BuildState state;
    resetProject(state, QStringLiteral("msload"));
    const double d = evenStep(w, niceStep(lambdaG, w, 20, 10));
    const double y0 = 3 * d, y1 = y0 + w, length = snap(2 * lambdaG, d);
    // The domain ends exactly at `length`, which places the first absorber contour on its right
    // edge; above and below the channel three steps are left free.
    setStripDomain(state, d, length, w + 6 * d);
    state.project.description =
        tr("Нагрузка линии %1 Ом на поглотителе: %2 поперёк канала у края области, %3.",
           "Load of a %1 Ohm line on an absorber: %2 across the channel at the domain edge, %3.")
            .arg(numberText(z0, 3), layerCountText(n), sub.row.name);
    addStraightStrip(state, line, y0, y1, length);
    for (int i = 1; i <= n; ++i) {
        // Layer 1 sits on the domain edge and each further layer lies one step inward. With length
        // = 100, d = 0.5 and n = 5 the contours are at x = 100, 99.5, 99, 98.5 and 98.
        const double x = length - (i - 1) * d;
        // Kind 2 makes the contour an absorber. It spans the channel from wall to wall through the
        // midpoint, the same three-point layout that segmentPoints gives a wall.
        addPolyline(state, tr("поглотитель, слой %1", "absorber, layer %1").arg(i), 2,
                    {{x, y0}, {x, (y0 + y1) / 2}, {x, y1}});
    }
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y0, y1, line.epsEff);
    setRelativeSweep(state, 21, 0.5, 1.5, f0);
    setOutputs(state, true, false);
    // The length counts twice because S11 needs the wave to reach the absorber and return.
    setRunTime(state, estimateRunTime(2 * length * std::sqrt(line.epsEff), f0, 0, 0));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Линия %1 Ом", "Line %1 Ohm", z0), line, f0));
    // The range follows the loop above: the innermost layer is at length - (n - 1) * d, so for a
    // single layer both ends of the range are the same.
    rows.append({tr("Поглотитель", "Absorber"),
                 tr("%1 по %2 у края области (x от %3 до %4)", "%1 of %2 at the domain edge (x from %3 to %4)")
                     .arg(layerCountText(n), mmText(d), mmText(length - (n - 1) * d), mmText(length))});
    // This is fixed text recorded for the defaults and does not follow the values. Changing the
    // defaults in msLoadSample, the channel length or the choice of step makes a new kernel run
    // necessary before these figures can be kept.
    rows.append({tr("Измерено ядром (умолчания)", "Measured by the kernel (defaults)"),
                 tr("|S11| от -2.8 до -13 дБ по полосе — столько отражает ABSORBER в планарном канале",
                    "|S11| from -2.8 to -13 dB over the band: this is how much ABSORBER reflects in a planar channel")});
    rows.append({tr("Для сравнения", "For comparison"),
                 tr("тот же плоский поглотитель в МЕТАЛЛИЧЕСКОМ волноводе (образец «Нагрузка волновода») даёт "
                    "-12...-22 дБ",
                    "the same flat absorber in a METAL waveguide (sample \"Waveguide termination\") gives "
                    "-12...-22 dB")});
    rows.append({tr("Разомкнутый конец", "Open end"),
                 tr("около 0 дБ — отражается всё (образец «Разомкнутый конец линии»)",
                    "about 0 dB, everything is reflected (sample \"Open end of a line\")")});
    QStringList notes = {
        tr("Вход ОДИН: матрица вырождается в одно число S11, его здесь и измеряют.",
           "ONE port: the matrix degenerates into a single number S11, and that is what is measured here."),
        tr("Задание не рекламирует поглотитель, а ИЗМЕРЯЕТ его. Вывод из прогонов: в канале с магнитными стенками "
           "ABSORBER отражает заметно сильнее, чем в металлическом волноводе. Это свойство граничного условия ядра, "
           "и его должен знать каждый, кто ставит рамку поглотителя вокруг планарной структуры.",
           "The task does not advertise the absorber, it MEASURES it. Conclusion from the runs: in a channel with "
           "magnetic walls ABSORBER reflects noticeably more than in a metal waveguide. This is a property of the "
           "kernel's boundary condition, and anyone who puts an absorber frame around a planar structure should "
           "know it."),
        tr("Число слоёв проверено: один и пять дают один и тот же результат. ABSORBER — условие на контуре, а не "
           "толщина поглощающей среды, и стопка контуров не становится толстым поглотителем.",
           "The number of layers has been checked: one and five give the same result. ABSORBER is a condition on a "
           "contour, not the thickness of an absorbing medium, and a stack of contours does not become a thick "
           "absorber.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Builds the same kind of channel as buildMsLoad but ends it with a magnetic wall, and adds the
// theoretical phase to compare with the kernel's S11.
Build buildMsOpenEnd(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    const MicrostripLine line = designLine(sub, z0);
    const double eps = line.epsEff, w = line.wEff, lambdaG = line.wavelengthAt(f0), h = sub.h;

    BuildState state;
    resetProject(state, QStringLiteral("msopen"));
    const double d = evenStep(w, niceStep(lambdaG, w, 20, 10));
    // The grid adjusts the requested length, so the rows below divide `length` by lambdaG again
    // instead of quoting "len"; the printed phase then belongs to the line as drawn.
    const double y0 = 3 * d, y1 = y0 + w, length = snap(values.value("len") * lambdaG, d);
    // Three steps are left beyond the end, so the closing wall lies inside the domain, unlike the
    // absorber of buildMsLoad, which sits on the edge.
    setStripDomain(state, d, 3 * d + length, w + 6 * d);
    state.project.description = tr("Разомкнутый конец линии %1 Ом: магнитная стенка поперёк канала, %2.",
                                   "Open end of a %1 Ohm line: a magnetic wall across the channel, %2.")
                                    .arg(numberText(z0, 3), sub.row.name);
    addWall(state, tr("край полоски, низ", "strip edge, bottom"), {0, y0}, {length, y0});
    addWall(state, tr("край полоски, верх", "strip edge, top"), {0, y1}, {length, y1});
    // Joins the ends of the two side walls and closes the channel. Without it the line would have
    // no defined termination and the phase row would not apply.
    addWall(state, tr("разомкнутый конец", "open end"), {length, y0}, {length, y1});
    addDielectricRect(state, tr("линия", "line"), eps, 0, length, y0, y1);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y0, y1, eps);
    setRelativeSweep(state, 21, 0.5, 1.5, f0);
    setOutputs(state, true, false);
    setRunTime(state, estimateRunTime(2 * length * std::sqrt(eps), f0, 0, 0));

    // Hammerstad's open-end extension, with the published constants.
    const double u = line.w / h;
    // u uses the physical strip width line.w, not the planar width w, because the formula
    // describes the real strip. For eps = 3, u = 2 and h = 1 mm the result is about 0.40 mm. It
    // goes only to the datasheet; the wall stays at `length`.
    const double extension = h * 0.412 * (eps + 0.3) / (eps - 0.258) * (u + 0.262) / (u + 0.813);

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Линия %1 Ом", "Line %1 Ohm", z0), line, f0));
    rows.append({tr("Длина до конца", "Length to the end"),
                 tr("%1 (%2 длины волны в линии)", "%1 (%2 wavelengths in the line)")
                     .arg(mmText(length), numberText(length / lambdaG, 3))});
    // Near a whole number of half wavelengths the value jumps between the ends of its range: 1.01
    // wavelengths give -7.2 degrees and 0.99 give -352.8. These are 14.4 degrees apart on the
    // circle, so compare with the kernel modulo 360.
    rows.append({tr("Фаза S11 по теории линий", "S11 phase by transmission-line theory"),
                 tr("%1 град. на f0 (идеальный холостой ход)", "%1 deg. at f0 (ideal open circuit)")
                     .arg(numberText(openEndPhase(length / lambdaG), 4))});
    // The extension adds to the length in the phase formula. For 0.40 mm at a guide wavelength of
    // 57.7 mm that is 720 * 0.40 / 57.7, about 5 degrees of further lag.
    rows.append({tr("Удлинение края (Хаммерстад)", "Edge extension (Hammerstad)"),
                 tr("%1 — столько НЕ учитывает планарная модель", "%1: this is what the planar model does NOT take "
                                                                   "into account")
                     .arg(mmText(extension))});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("|S11| около 0 дБ на всех частотах: магнитная стенка отражает полностью, излучения с края в "
                    "двумерной модели нет",
                    "|S11| about 0 dB at all frequencies: the magnetic wall reflects completely, there is no "
                    "radiation from the edge in the 2D model")});
    QStringList notes = {
        tr("Это ЭТАЛОННЫЙ образец. Отражение здесь должно быть ровно единичным, поэтому всё, чего |S11| не добирает "
           "до нуля дБ, — остаток самого входа-плоской волны.",
           "This is a REFERENCE sample. The reflection here must be exactly unity, so whatever |S11| falls short of "
           "zero dB is the residual of the plane-wave port itself."),
        tr("Реальный разомкнутый конец излучает и «удлиняется» на величину из паспорта. При сравнении фазы с "
           "теорией линий эту поправку нужно добавить вручную.",
           "A real open end radiates and \"lengthens\" by the amount given in the datasheet. When comparing the "
           "phase with transmission-line theory, this correction has to be added by hand.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

Sample msBendSample()
{
    // The key "miter" has to match the one buildMsBend reads, and the value is in percent, which
    // the builder divides by 100. The limit of 90 keeps the cut shorter than the channel width.
    return microstripSample(
        QStringLiteral("ms_bend"), tr("Изгиб 90° со скосом", "90 deg bend with mitre"),
        tr("Поворот линии: прямой угол против скошенного", "Line bend: square corner versus mitred"),
        microstripSource(),
        tr("Прямоугольный изгиб микрополосковой линии. В углу скапливается лишняя медь и работает как ёмкость, "
           "поэтому отражение растёт. Лекарство — скос: внешний угол срезается под 45°. Поставьте скос 0 и "
           "сравните |S11|.",
           "A right-angle bend of a microstrip line. Extra copper gathers in the corner and acts as a capacitance, "
           "so the reflection grows. The cure is a mitre: the outer corner is cut at 45 deg. Set the mitre to 0 "
           "and compare |S11|."),
        {impedanceParam(tr("Сопротивление линии", "Line impedance"), 50), f0Param(3),
         numberParam(QStringLiteral("miter"), tr("Скос", "Mitre"), tr("% ширины", "% of width"), 0,
                     tr("Доля ширины канала, срезаемая у внешнего угла. 0 — прямой угол; около 57 % считается "
                        "оптимумом",
                        "Fraction of the channel width cut off at the outer corner. 0 = square corner; about 57 % "
                        "is considered optimal"),
                     57, 0, 90, 1)},
        buildMsBend);
}

Sample msTeeSample()
{
    // Only the input impedance and f0 are offered, since the builder derives the arm impedance
    // from the input.
    return microstripSample(
        QStringLiteral("ms_tee"), tr("Т-образный делитель мощности", "T-junction power divider"),
        tr("Деление пополам на два плеча двойного импеданса", "Equal split into two arms of double impedance"),
        microstripSource(),
        tr("Простейший делитель: линия Z0 разветвляется на два плеча по 2*Z0, которые в параллель снова дают Z0. "
           "Мощность делится поровну, но развязки между плечами нет; это не Вилкинсон. Хорошая задача, чтобы "
           "увидеть, насколько портит дело само соединение.",
           "The simplest divider: a Z0 line branches into two arms of 2*Z0 each, which in parallel again give Z0. "
           "The power is split equally, but there is no isolation between the arms; it is not a Wilkinson. A good "
           "task to see how much the junction itself spoils."),
        {impedanceParam(tr("Сопротивление входа", "Input impedance"), 50), f0Param(3)}, buildMsTee);
}

Sample msLoadSample()
{
    // "cells" starts at 1 because the absorber loop in buildMsLoad draws nothing for 0, which
    // would leave the channel without a load.
    return microstripSample(
        QStringLiteral("ms_load"),
        tr("Поглотитель в канале: сколько отражает", "Absorber in the channel: how much it reflects"),
        tr("Измерение ABSORBER вместо веры в него", "Measuring ABSORBER instead of trusting it"), microstripSource(),
        tr("Планарная линия, закрытая поглотителем у края области. ABSORBER ставит неотражающее условие на узлы "
           "контура: так в двумерной модели делают согласованную нагрузку и рамку вокруг излучающей структуры.\n\n"
           "Задание его ИЗМЕРЯЕТ. Прогон на умолчаниях дал |S11| от -2.8 до -13 дБ: в канале с магнитными стенками "
           "поглотитель отражает заметно сильнее, чем в металлическом волноводе, где тот же контур даёт "
           "-12...-22 дБ. Это стоит знать каждому, кто ставит рамку поглотителя вокруг планарной структуры.\n\n"
           "(!) ABSORBER — это КОНТУР, а не заливка: поглощающего объёма не существует. Число слоёв проверено "
           "прогоном и почти не влияет на отражение: стопка контуров не становится толстым поглотителем.",
           "A planar line closed by an absorber at the domain edge. ABSORBER imposes a non-reflecting condition on "
           "the contour nodes: this is how a matched load and a frame around a radiating structure are made in a "
           "2D model.\n\n"
           "The task MEASURES it. A run at the defaults gave |S11| from -2.8 to -13 dB: in a channel with magnetic "
           "walls the absorber reflects noticeably more than in a metal waveguide, where the same contour gives "
           "-12...-22 dB. Anyone who puts an absorber frame around a planar structure should know this.\n\n"
           "(!) ABSORBER is a CONTOUR, not a fill: an absorbing volume does not exist. The number of layers has "
           "been checked by a run and has almost no effect on the reflection: a stack of contours does not become "
           "a thick absorber."),
        {impedanceParam(tr("Сопротивление линии", "Line impedance"), 50), f0Param(3),
         intParam(QStringLiteral("cells"), tr("Слоёв поглотителя", "Absorber layers"), 1, 1, 20,
                  tr("Проверено прогоном: на отражение почти не влияет. ABSORBER — одно граничное условие на "
                     "контуре, а не слой поглощающей среды",
                     "Checked by a run: it has almost no effect on the reflection. ABSORBER is one boundary "
                     "condition on a contour, not a layer of absorbing medium"))},
        buildMsLoad);
}

Sample msOpenEndSample()
{
    // The minimum of 0.25 keeps the line from collapsing to zero length. In steps of a quarter
    // wavelength the ideal phase alternates between -180 degrees and 0, apart from the shift
    // caused by snapping to the grid.
    return microstripSample(
        QStringLiteral("ms_openend"), tr("Разомкнутый конец линии", "Open end of a line"),
        tr("Магнитная стенка как холостой ход; эталон для входа",
           "A magnetic wall as an open circuit; a reference for the port"),
        microstripSource(),
        tr("Линия, закрытая магнитной стенкой. В планарной модели это в точности холостой ход: отражается всё, а "
           "фазу задаёт длина линии. Задача полезна дважды: как эталон (|S11| должен быть 0 дБ, и отклонение "
           "показывает остаток самого входа) и как напоминание, что реальный разомкнутый конец излучает и "
           "«удлиняет» линию.",
           "A line terminated by a magnetic wall. In the planar model this is exactly an open circuit: everything "
           "is reflected, and the phase is set by the line length. The task is useful twice: as a reference "
           "(|S11| must be 0 dB, and the deviation shows the residual of the port itself) and as a reminder that a "
           "real open end radiates and \"lengthens\" the line."),
        {impedanceParam(tr("Сопротивление линии", "Line impedance"), 50), f0Param(3),
         numberParam(QStringLiteral("len"), tr("Длина", "Length"), tr("длин волны", "wavelengths"), 2, QString(), 1,
                     0.25, 5, 0.25)},
        buildMsOpenEnd);
}

void addMicrostripMore(QList<Sample> &samples)
{
    // The order of these calls is the order of the entries in the library. A new sample also needs
    // its declarations in microstripsamples.h, where the comment on this function lists the same
    // sequence.
    samples.append(msBendSample());
    samples.append(msTeeSample());
    samples.append(msLoadSample());
    samples.append(msOpenEndSample());
    samples.append(msTdrSample());
    samples.append(msDelaySample());
    samples.append(msTaperSample());
    samples.append(msPatchSample());
    samples.append(msBsfSample());
}

} // namespace tpl::samples
