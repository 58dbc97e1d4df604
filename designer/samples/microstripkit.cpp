/*
 * Turns the chosen substrate and impedance into the dimensions of a planar channel and puts such
 * channels into a BuildState. selectedSubstrate settles the permittivity and thickness, designLine
 * sizes a line from them, and the resulting MicrostripLine supplies widths, filling and guide
 * wavelength to the builders and the datasheet rows. The geometry, port, domain and sweep helpers
 * write only to the state they are given. microstripSample puts the substrate parameters first,
 * under the same "sub" and "h" keys that selectedSubstrate later reads.
 */
#include "microstripkit.h"

#include "language.h"
#include "rfformulas.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

double MicrostripLine::wavelengthAt(double f) const
{
    return wavelength(f) / std::sqrt(epsEff);
}

Param f0Param(double value)
{
    // The lower limit of 0.3 GHz keeps f0 above zero, which the wavelength-based sizing relies on.
    return numberParam(QStringLiteral("f0"), tr("Частота f0", "Frequency f0"), tr("ГГц", "GHz"), 2, QString(), value,
                       0.3, 30, 0.1);
}

Param junctionCorrectionParam(double value)
{
    return numberParam(QStringLiteral("corr"), tr("Поправка на соединения", "Junction correction"),
                       QStringLiteral("%"), 0,
                       tr("Масштаб длин отрезков. Подобран прогоном ядра для умолчаний; 0 — расчёт по осям, как в "
                          "учебнике",
                          "Scale of segment lengths. Tuned by a kernel run for the defaults; 0 = textbook calculation "
                          "along the axes"),
                       value, -40, 40, 1);
}

Param impedanceParam(const QString &label, double value)
{
    return numberParam(QStringLiteral("z0"), label, tr("Ом", "Ohm"), 1, QString(), value, 20, 120, 5);
}

QList<Param> substrateParams()
{
    return {choiceParam(QStringLiteral("sub"), tr("Подложка", "Substrate"), substrateChoices(), 0, QString()),
            numberParam(QStringLiteral("h"), tr("Толщина h (0 — по таблице)", "Thickness h (0 = from table)"),
                        tr("мм", "mm"), 3, QString(), 0, 0, 5, 0.1)};
}

SubstrateSelection selectedSubstrate(const Values &values)
{
    const QList<Substrate> &rows = substrates();
    SubstrateSelection selection;
    // The empty table is handled first because std::clamp needs its upper bound not below the
    // lower one, and rows.size() - 1 would be -1. The unit values keep the later formulas in
    // designLine away from a zero thickness.
    if (rows.isEmpty()) {
        selection.row.eps = 1;
        selection.row.h = 1;
    } else {
        // The cast truncates before the clamp, so 2.9 picks row 2 and an index past the end picks
        // the last row.
        const int index = std::clamp(static_cast<int>(values.value(QStringLiteral("sub"))), 0,
                                     static_cast<int>(rows.size()) - 1);
        selection.row = rows.at(index);
    }
    const double h = values.value(QStringLiteral("h"));
    selection.h = h > 0 ? h : selection.row.h;
    return selection;
}

MicrostripLine designLine(const SubstrateSelection &substrate, double z0)
{
    const double epsR = substrate.row.eps;
    // u is the strip width as a ratio to the thickness, not in mm; it becomes a length only when
    // multiplied by substrate.h. The permittivity must be found from this same u before wEff can
    // be computed.
    const double u = microstripWidth(z0, epsR);
    MicrostripLine line;
    line.z0 = z0;
    line.w = u * substrate.h;
    line.epsEff = microstripEpsEff(u, epsR);
    line.wEff = planarWidth(z0, line.epsEff, substrate.h);
    return line;
}

QList<InfoRow> substrateInfoRow(const SubstrateSelection &substrate)
{
    // Prints the thickness in force, so an "h" override shows here instead of the table value.
    return {{tr("Подложка", "Substrate"),
             tr("%1: eps = %2, h = %3 мм", "%1: eps = %2, h = %3 mm")
                 .arg(substrate.row.name, numberText(substrate.row.eps, 3), numberText(substrate.h, 3))}};
}

InfoRow lineInfoRow(const QString &label, const MicrostripLine &line, double f)
{
    return {label, tr("w = %1 мм, eps_eff = %2, W_eff = %3 мм, λв = %4 мм на %5 ГГц",
                      "w = %1 mm, eps_eff = %2, W_eff = %3 mm, lambda_g = %4 mm at %5 GHz")
                       .arg(numberText(line.w, 3), numberText(line.epsEff, 3), numberText(line.wEff, 3),
                            numberText(line.wavelengthAt(f), 4), numberText(f, 3))};
}

QList<QPointF> segmentPoints(const QPointF &a, const QPointF &b)
{
    return {a, QPointF((a.x() + b.x()) * 0.5, (a.y() + b.y()) * 0.5), b};
}

Shape &addWall(BuildState &state, const QString &name, const QPointF &a, const QPointF &b)
{
    // Kind 1 marks a magnetic wall; buildMsLoad passes 2 for its absorber contours.
    return addPolyline(state, name, 1, segmentPoints(a, b));
}

Port &addStripPort(BuildState &state, const QString &name, int side, bool active, double from, double to,
                   double epsEff)
{
    // Sides 0 and 1 are the left and right edges, where from and to are y values; side 2 is the
    // top edge, where they are x values.
    Port &port = addPort(state, name, side, active, 1, from, to);
    port.eps = epsEff;
    port.epsFromMedium = false;
    return port;
}

void setStripDomain(BuildState &state, double step, double xMax, double yMax)
{
    Project &p = state.project;
    p.delta = step;
    p.xMin = 0;
    p.xMax = xMax;
    p.yMin = 0;
    p.yMax = yMax;
}

void setRelativeSweep(BuildState &state, int n, double a, double b, double f0)
{
    // With f0 = 3.33, a = 0.6 and b = 1.6, the ends 1.998 and 5.328 become 2.00 and 5.33 GHz.
    setFrequencySweep(state, n, std::round(100 * a * f0) / 100, std::round(100 * b * f0) / 100);
}

QString microstripSource()
{
    return tr("Хаммерстад-Йенсен; планарная модель Весселя-Кольхоффа",
              "Hammerstad-Jensen; Wessel-Kohlhoff planar model");
}

Sample microstripSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                        const QString &description, const QList<Param> &params, Builder builder)
{
    const QString note =
        tr("\n\nПланарная модель: полоска заменена плоским волноводом ширины W_eff с магнитными стенками и "
           "заполнением eps_eff (квазистатика Хаммерстада). Так микрополоска считается в двумерной постановке; "
           "дисперсию eps_eff модель не учитывает. Вход-плоская волна ядра имеет остаточное отражение около "
           "-25 дБ, поэтому более низкие уровни не различить.",
           "\n\nPlanar model: the strip is replaced by a parallel-plate waveguide of width W_eff with magnetic "
           "walls and eps_eff filling (Hammerstad quasi-statics). This is how a microstrip is computed in a 2D "
           "formulation; the model ignores the dispersion of eps_eff. The plane-wave port of the kernel has a "
           "residual reflection of about -25 dB, so lower levels cannot be resolved.");
    // The note starts with a blank line of its own, so descriptions need no trailing break.
    return {id, QStringLiteral("microstrip"), title, subtitle, source, description + note, 0,
            substrateParams() + params, std::move(builder)};
}

} // namespace tpl::samples
