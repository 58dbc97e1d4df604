// Straight microstrip samples: a line, a line with an open stub and a
// quarter-wave transformer with its exact transmission-line result.
#include "language.h"
#include "microstripkit.h"
#include "microstripsamples.h"
#include "rfformulas.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace tpl::samples {

namespace {

const double kPi = 3.141592653589793;

// Both texts must contain %1, since the number is filled in after the language has been chosen.
QString ohmLabel(const char *russian, const char *english, double z)
{
    return tr(russian, english).arg(numberText(z, 3));
}

// The strip's own magnetic walls and port: the standard two-port of a
// straight strip between y1 and y2.
void addThroughStripPorts(BuildState &state, double y1, double y2, double epsEff)
{
    // Both ends share one width and one eps_eff, so this suits a strip that leaves the domain as
    // it entered. The transformer has different ends and adds its ports itself.
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y1, y2, epsEff);
    addStripPort(state, tr("вход 2", "port 2"), 1, false, y1, y2, epsEff);
}

// Relative bandwidth (1 = 100 %) of a quarter-wave transformer over which
// |S11| stays below 0.1.
double transformerBand(double z1, double z2)
{
    // Equal impedances would divide by zero below. Nothing is reflected then, and 2 stands for the
    // full range from 0 to 2 f0.
    if (z1 == z2)
        return 2;
    // This is the cosine of the electrical length at which |S11| reaches 0.1. For 50 and 100 Ohm
    // it is 0.201 * 70.7 / 50 = 0.284, and the band becomes 2 - (4 / pi) * 1.283 = 0.367, or 36.7
    // %.
    const double x = (2 * 0.1 / std::sqrt(1 - 0.1 * 0.1)) * std::sqrt(z1 * z2) / std::fabs(z2 - z1);
    // With x at 1 or above the mismatch is too small to reach 0.1 at any frequency, and acos would
    // have no real value for x > 1. An example is 50 to 55 Ohm, where x is about 2.1.
    return x < 1 ? 2 - (4 / kPi) * std::acos(x) : 2;
}

// |S11| of a quarter-wave transformer zt between z1 and z2 at f / f0.
double transformerReflection(double z1, double z2, double zt, double ratio)
{
    using C = std::complex<double>;
    // The section is pi / 2 long at f0 and its length grows in proportion to frequency. At ratio 1
    // the rounded argument makes the tangent huge but finite, so zin tends to zt * zt / z2 without
    // a special case.
    const double t = std::tan(kPi / 2 * ratio);
    // Input impedance of the section loaded with z2. For 50 to 100 Ohm at half of f0 the tangent
    // is 1, zin is about 66.7 - 23.6j, and |S11| comes to 0.243, about -12.3 dB.
    const C zin = zt * (z2 + C(0, 1) * zt * t) / (zt + C(0, 1) * z2 * t);
    return std::abs((zin - z1) / (zin + z1));
}

} // namespace

// Lays out one straight strip with three grid steps of margin on both sides, so every y follows
// from the step and the effective width. The step therefore has to be settled before any
// coordinate.
Build buildMsLine(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    const MicrostripLine line = designLine(sub, z0);
    const double lambdaG = line.wavelengthAt(f0);

    BuildState state;
    resetProject(state, QStringLiteral("msline"));
    // The samples built from a single strip width pass the step through evenStep together with
    // that width; those that mix widths use the result of niceStep directly.
    const double d = evenStep(line.wEff, niceStep(lambdaG, line.wEff, 20, 10));
    // The length is entered in guided wavelengths and rounded to the grid, which is why the
    // datasheet divides it by lambdaG again and does not repeat the entered value.
    const double length = snap(values.value("len") * lambdaG, d);
    const double y1 = 3 * d, y2 = y1 + line.wEff;
    setStripDomain(state, d, length, y2 + 3 * d);
    state.project.description =
        tr("Микрополосковая линия %1 Ом на %2 (планарная модель).", "Microstrip line %1 Ohm on %2 (planar model).")
            .arg(numberText(z0, 3), sub.row.name);
    addWall(state, tr("край полоски, низ", "strip edge, bottom"), {0, y1}, {length, y1});
    addWall(state, tr("край полоски, верх", "strip edge, top"), {0, y2}, {length, y2});
    addDielectricRect(state, tr("линия", "line"), line.epsEff, 0, length, y1, y2);
    addThroughStripPorts(state, y1, y2, line.epsEff);
    setRelativeSweep(state, 21, 0.6, 1.6, f0);
    setOutputs(state, true, false);
    // The travel time follows from the electrical length, sqrt(eps_eff) times the physical one. A
    // plain line stores no energy, so no ringing time is added.
    setRunTime(state, estimateRunTime(std::sqrt(line.epsEff) * length, f0, 0, 0));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmLabel("Линия %1 Ом", "Line %1 Ohm", z0), line, f0));
    // Feeds the synthesized width back into the analysis formula. It uses the physical width w
    // over the substrate height, not wEff, which belongs to the planar model; the result should
    // come out close to the requested z0.
    rows.append({tr("Проверка синтеза", "Synthesis check"),
                 tr("Z0(w) = %1 Ом", "Z0(w) = %1 Ohm").arg(numberText(microstripZ0(line.w / sub.h, sub.row.eps), 4))});
    rows.append({tr("Длина", "Length"),
                 tr("%1 (%2 λв)", "%1 (%2 lambda_g)").arg(mmText(length), numberText(length / lambdaG, 3))});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("|S21| около 0 дБ, |S11| на уровне остатка входа (около -25 дБ)",
                    "|S21| about 0 dB, |S11| at the level of the port residual (about -25 dB)")});
    return makeResult(state, std::move(rows), {});
}

// Puts an open stub in the middle of a straight line of the same impedance. The stub length s is
// counted from the edge of the line and not from its axis, and the walls, the filling, the run
// time and the datasheet all use it in that sense.
Build buildMsStub(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    const MicrostripLine line = designLine(sub, z0);
    const double lambdaG = line.wavelengthAt(f0), w = line.wEff;

    BuildState state;
    resetProject(state, QStringLiteral("msstub"));
    const double d = evenStep(w, niceStep(lambdaG, w, 20, 10));
    // Leaves one guided wavelength of line on each side of the stub. The two terms are rounded
    // separately, so their sum still lies on the grid, and the domain is 2 * xc long with the stub
    // at its centre.
    const double xc = snap(lambdaG, d) + snap(w / 2, d);
    const double y1 = 3 * d, y2 = w + 3 * d;
    const double corr = values.value("corr") / 100;
    // The quarter wave is measured from the axis of the line, but the stub begins at its edge, so
    // half the width is taken off. With 17 % the distance from the axis is 0.2925 of a wavelength.
    const double s = snap(lambdaG * 0.25 * (1 + corr) - w / 2, d);
    const double y3 = y2 + s;
    const double xa = xc - w / 2, xb = xc + w / 2;
    setStripDomain(state, d, 2 * xc, y3 + 3 * d);
    state.project.description = tr("Разомкнутый шлейф lambda/4 на %1 ГГц, линия %2 Ом, %3.",
                                   "Open-circuited stub lambda/4 at %1 GHz, line %2 Ohm, %3.")
                                    .arg(numberText(f0, 3), numberText(z0, 3), sub.row.name);
    addWall(state, tr("край полоски, низ", "strip edge, bottom"), {0, y1}, {2 * xc, y1});
    // The upper edge runs around the stub as one wall. It leaves the stretch from xa to xb open at
    // y2, where stub and line join, and closes the stub at y3.
    addPolyline(state, tr("край полоски и шлейфа", "strip and stub edge"), 1,
                {{0, y2}, {xa, y2}, {xa, y3}, {xb, y3}, {xb, y2}, {2 * xc, y2}});
    addDielectricRect(state, tr("линия", "line"), line.epsEff, 0, 2 * xc, y1, y2);
    // Starts at y2, where the filling of the line ends, so the two rectangles touch without
    // overlapping.
    addDielectricRect(state, tr("шлейф", "stub"), line.epsEff, xa, xb, y2, y3);
    addThroughStripPorts(state, y1, y2, line.epsEff);
    // A narrow dip needs closer points than the plain line: 41 points from 0.5 to 1.5 f0 are 0.025
    // f0 apart, and one of them falls on f0.
    setRelativeSweep(state, 41, 0.5, 1.5, f0);
    setOutputs(state, true, false);
    // The stub counts twice because the wave runs to its open end and back.
    setRunTime(state, estimateRunTime((2 * xc + 2 * s) * std::sqrt(line.epsEff), f0, 0, 0));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmLabel("Линия и шлейф %1 Ом", "Line and stub %1 Ohm", z0), line, f0));
    rows.append({tr("Шлейф", "Stub"),
                 tr("%1 от края линии (λв/4 от оси, поправка %2 %)",
                    "%1 from the line edge (lambda_g/4 from the axis, correction %2 %)")
                     .arg(mmText(s), numberText(values.value("corr"), 3))});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("провал |S21| на %1 ГГц: разомкнутый λ/4 даёт короткое замыкание",
                    "|S21| dip at %1 GHz: an open lambda/4 gives a short circuit")
                     .arg(numberText(f0, 3))});
    QStringList notes = {
        tr("Конец шлейфа — магнитная стенка: в планарной модели это и есть холостой ход.",
           "The end of the stub is a magnetic wall: in the planar model this is exactly an open circuit."),
        tr("Без поправки (0 %) провал у ядра около 1.2 f0: широкий тройник укорачивает шлейф. Поправка 17 % "
           "подобрана прогоном ядра для умолчаний.",
           "Without correction (0 %) the kernel's dip is at about 1.2 f0: the wide tee shortens the stub. The 17 % "
           "correction was tuned by a kernel run for the defaults.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

Build buildMsQwt(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double f0 = values.value("f0"), z1 = values.value("z1"), z2 = values.value("z2");
    // The geometric mean lies between z1 and z2, so the section's width lies between the two line
    // widths: 50 and 100 Ohm give 70.7 Ohm.
    const double zt = std::sqrt(z1 * z2);
    const MicrostripLine line1 = designLine(sub, z1), line2 = designLine(sub, z2), lineT = designLine(sub, zt);
    const double w1 = line1.wEff, w2 = line2.wEff, wT = lineT.wEff;

    BuildState state;
    resetProject(state, QStringLiteral("msqwt"));
    const MicrostripLine &narrow = w2 > w1 ? line1 : line2;
    const double d = niceStep(narrow.wavelengthAt(f0), narrow.wEff, 20, 10);
    const double yc = snap(3 * d + 0.5 * std::max({wT, w1, w2}), d);
    const double l1 = snap(line1.wavelengthAt(f0), d);
    const double l2 = snap(line2.wavelengthAt(f0), d);
    const double lT = snap(lineT.wavelengthAt(f0) * 0.25 * (1 + values.value("corr") / 100), d);
    // The joints are sums of lengths already rounded to the grid, so both width steps fall on grid
    // lines.
    const double x1 = l1, x2 = x1 + lT, x3 = x2 + l2;
    setStripDomain(state, d, x3, 2 * yc);
    state.project.description = tr("Четвертьволновый трансформатор %1 -> %2 Ом на %3 ГГц, %4.",
                                   "Quarter-wave transformer %1 -> %2 Ohm at %3 GHz, %4.")
                                    .arg(numberText(z1, 3), numberText(z2, 3), numberText(f0, 3), sub.row.name);
    for (int side : {-1, 1}) {
        // Both edges come from the same expressions with the sign reversed, which keeps them
        // mirror images about yc. The widths are floating point, so the division by 2 loses
        // nothing.
        const double h1 = side * w1 / 2, hT = side * wT / 2, h2 = side * w2 / 2;
        const QString name =
            side < 0 ? tr("край полоски, низ", "strip edge, bottom") : tr("край полоски, верх", "strip edge, top");
        addPolyline(state, name, 1,
                    {{0, yc + h1}, {x1, yc + h1}, {x1, yc + hT}, {x2, yc + hT}, {x2, yc + h2}, {x3, yc + h2}});
    }
    addDielectricRect(state, ohmLabel("линия %1 Ом", "line %1 Ohm", z1), line1.epsEff, 0, x1, yc - w1 / 2,
                      yc + w1 / 2);
    addDielectricRect(state, tr("трансформатор", "transformer"), lineT.epsEff, x1, x2, yc - wT / 2, yc + wT / 2);
    addDielectricRect(state, ohmLabel("линия %1 Ом", "line %1 Ohm", z2), line2.epsEff, x2, x3, yc - w2 / 2,
                      yc + w2 / 2);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, yc - w1 / 2, yc + w1 / 2, line1.epsEff);
    addStripPort(state, tr("вход 2", "port 2"), 1, false, yc - w2 / 2, yc + w2 / 2, line2.epsEff);
    setRelativeSweep(state, 25, 0.4, 1.6, f0);
    setOutputs(state, true, false);
    // One eps_eff stands for the whole path. The transformer's is used because it lies between
    // those of the two lines.
    setRunTime(state, estimateRunTime(std::sqrt(lineT.epsEff) * x3, f0, 0, 0));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmLabel("Линия %1 Ом", "Line %1 Ohm", z1), line1, f0));
    rows.append(lineInfoRow(ohmLabel("Трансформатор %1 Ом", "Transformer %1 Ohm", zt), lineT, f0));
    rows.append(lineInfoRow(ohmLabel("Линия %1 Ом", "Line %1 Ohm", z2), line2, f0));
    rows.append({tr("Длина трансформатора", "Transformer length"),
                 tr("%1 (поправка %2 %)", "%1 (correction %2 %)")
                     .arg(mmText(lT), numberText(values.value("corr"), 3))});
    // The values at 0.5 and 1.5 f0 agree, since the tangent is 1 at one and -1 at the other and
    // |S11| does not depend on that sign. Comparing the two kernel results therefore shows how far
    // its match is shifted from f0.
    for (double k : {0.5, 1.0, 1.5}) {
        rows.append({tr("Теория ЛП, %1 ГГц", "Transmission-line theory, %1 GHz").arg(numberText(k * f0, 3)),
                     QStringLiteral("|S11| = %1").arg(dbText(transformerReflection(z1, z2, zt, k)))});
    }
    rows.append({tr("Полоса по |S11| < -20 дБ", "Band for |S11| < -20 dB"),
                 tr("%1 % от f0", "%1 % of f0").arg(numberText(100 * transformerBand(z1, z2), 3))});
    // The direct joint is the reference for the rows above: 50 to 100 Ohm gives 50 / 150 = 0.333,
    // about -9.5 dB, at every frequency.
    rows.append({tr("Без трансформатора", "Without transformer"),
                 QStringLiteral("|S11| = %1").arg(dbText(std::fabs(z2 - z1) / (z2 + z1)))});
    return makeResult(state, std::move(rows), {});
}

// The length is given in guided wavelengths, so the default of 2 keeps the same electrical size
// when the frequency or the substrate changes.
Sample msLineSample()
{
    return microstripSample(
        QStringLiteral("ms_line"), tr("Микрополосковая линия", "Microstrip line"),
        tr("Синтез ширины по волновому сопротивлению", "Width synthesis from the characteristic impedance"),
        microstripSource(),
        tr("Отрезок микрополосковой линии с заданным волновым сопротивлением. Ширина полоски считается по формулам "
           "Хаммерстада, затем полоска заменяется планарной моделью. Образец показывает и саму модель, и то, "
           "насколько точно ядро считает вход-плоскую волну.",
           "A section of microstrip line with a given impedance. The strip width is computed by the Hammerstad "
           "formulas, then the strip is replaced by the planar model. The sample shows both the model itself and "
           "how accurately the kernel computes the plane-wave port."),
        {numberParam(QStringLiteral("z0"), tr("Волновое сопротивление", "Characteristic impedance"), tr("Ом", "Ohm"),
                     1, QString(), 50, 20, 120, 5),
         f0Param(3),
         numberParam(QStringLiteral("len"), tr("Длина", "Length"), tr("λв", "lambda_g"), 1, QString(), 2, 0.5, 10,
                     0.5)},
        buildMsLine);
}

// The default correction of 17 % is quoted in the notes of buildMsStub, and the two have to be
// changed together.
Sample msStubSample()
{
    return microstripSample(
        QStringLiteral("ms_stub"), tr("Режекторный шлейф λ/4", "Band-stop stub lambda/4"),
        tr("Разомкнутый шлейф вырезает частоту из полосы", "An open stub cuts a frequency out of the band"),
        microstripSource(),
        tr("Четвертьволновый шлейф, разомкнутый на конце. На своей частоте он превращает холостой ход в короткое "
           "замыкание в точке подключения, и линия перестаёт пропускать. Простейший режекторный фильтр.",
           "A quarter-wave stub open at its end. At its frequency it turns the open circuit into a short circuit "
           "at the junction, and the line stops transmitting. The simplest band-stop filter."),
        {numberParam(QStringLiteral("z0"), tr("Сопротивление линии", "Line impedance"), tr("Ом", "Ohm"), 1,
                     QString(), 50, 20, 120, 5),
         f0Param(3), junctionCorrectionParam(17)},
        buildMsStub);
}

// The correction starts at 0 here, unlike the stub, so the section is drawn at its theoretical
// quarter wave. Both impedances share the range 20 to 150 Ohm and either may be the larger; the
// builder works out which line is narrower.
Sample msQwtSample()
{
    return microstripSample(
        QStringLiteral("ms_qwt"), tr("Четвертьволновый трансформатор", "Quarter-wave transformer"),
        tr("Согласование двух сопротивлений отрезком λ/4", "Matching two impedances with a lambda/4 segment"),
        microstripSource(),
        tr("Четвертьволновый отрезок линии с сопротивлением sqrt(Z1*Z2) согласует на центральной частоте две линии "
           "разного сопротивления. Для этой схемы есть точная формула теории линий: в паспорте |S11| на трёх "
           "частотах и полоса согласования.",
           "A quarter-wave line segment with impedance sqrt(Z1*Z2) matches two lines of different impedance at "
           "the center frequency. There is an exact transmission-line formula for this circuit: the datasheet "
           "gives |S11| at three frequencies and the matching bandwidth."),
        {f0Param(3),
         numberParam(QStringLiteral("z1"), QStringLiteral("Z1"), tr("Ом", "Ohm"), 1, QString(), 50, 20, 150, 5),
         numberParam(QStringLiteral("z2"), QStringLiteral("Z2"), tr("Ом", "Ohm"), 1, QString(), 100, 20, 150, 5),
         junctionCorrectionParam(0)},
        buildMsQwt);
}

// The samples enter the list in the order of these calls, and addMicrostripMore appends after
// them.
void addMicrostrip(QList<Sample> &samples)
{
    samples.append(msLineSample());
    samples.append(msStubSample());
    samples.append(msLpfSample());
    samples.append(msBranchlineSample());
    samples.append(msQwtSample());
    addMicrostripMore(samples);
}

} // namespace tpl::samples
