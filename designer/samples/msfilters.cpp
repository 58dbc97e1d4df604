// Microstrip circuits of several impedances: the stepped-impedance
// low-pass filter and the branch-line coupler.
#include "language.h"
#include "microstripkit.h"
#include "microstripsamples.h"
#include "rfformulas.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

// One piece of the low-pass filter's chain, built before any shape.
struct LpfSegment
{
    MicrostripLine line;
    // Holds the length as drawn, already corrected and rounded to the grid, so the datasheet can
    // print it without computing it again.
    double length = 0.0;  // mm
    QString name;
};

namespace {

const double kPi = 3.141592653589793;

// Takes the correction in percent as entered, while the builders work with the fraction: -22 here
// is -0.22 there.
QString lengthCorrectionText(double corr)
{
    return QStringLiteral("%1 %").arg(numberText(corr, 3));
}

} // namespace

// Turns the prototype's g values into line lengths, lists the chain as feed 1, elements 1 to n,
// feed 2, and then walks that list once from left to right to lay out the fillings and both edges.
// The total length comes out of that walk, so the domain can be set only after it.
Build buildMsLpf(const Values &values)
{
    const double fc = values.value("fc"), zh = values.value("zh"), zl = values.value("zl");
    const int n = static_cast<int>(values.value("order"));
    // The choice arrives as a number, 0 for Butterworth and 1 for Chebyshev, and is split halfway
    // instead of being tested for equality.
    const bool chebyshev = values.value("type") > 0.5;
    const double corr = values.value("corr") / 100;
    const SubstrateSelection sub = selectedSubstrate(values);
    const MicrostripLine line50 = designLine(sub, 50), lineH = designLine(sub, zh), lineL = designLine(sub, zl);
    // The code below reads g[1] to g[n], so the list must hold at least n + 1 entries; index 0 is
    // not used here.
    const QList<double> g = chebyshev ? chebyshevG(n, 0.1) : butterworthG(n);

    BuildState state;
    resetProject(state, QStringLiteral("mslpf"));
    // The grid has to resolve the shortest wave and the narrowest strip. The low-impedance line
    // has the highest eps_eff and so the shortest wave, taken at 2 fc, the top of the sweep; the
    // high-impedance line is the narrowest.
    const double d = niceStep(lineL.wavelengthAt(2 * fc), lineH.wEff, 20, 8);
    // The common axis leaves about three grid steps of margin beside the widest strip. The domain
    // is made 2 * yc high, so the circuit stays symmetric about it.
    const double yc = snap(3 * d + 0.5 * std::max({lineL.wEff, lineH.wEff, line50.wEff}), d);
    const double feed = snap(0.5 * line50.wavelengthAt(fc), d);

    // Feed 1 takes index 0, which puts element k at index k. The datasheet loop relies on this.
    QList<LpfSegment> segments = {{line50, feed, tr("питание 1", "feed 1")}};
    for (int k = 1; k <= n; ++k) {
        // The chain starts with a shunt capacitance: for n = 5, elements 1, 3 and 5 are wide and
        // elements 2 and 4 are narrow.
        const bool capacitance = k % 2 == 1;
        const MicrostripLine &line = capacitance ? lineL : lineH;
        // Electrical length in radians at fc, with g scaled from 50 Ohm to the segment's own
        // impedance. For g = 2, a 20 Ohm segment gets 2 * 20 / 50 = 0.8 rad and a 100 Ohm one gets
        // 50 * 2 / 100 = 1 rad.
        const double betaL = capacitance ? g[k] * zl / 50 : 50 * g[k] / zh;
        // Radians become millimetres through length = betaL * wavelength / (2 pi). For 0.8 rad
        // that is 0.127 of a wavelength, and a correction of -22 % leaves 0.099. A very short
        // element could round to zero length, so it is kept at one grid step or more.
        const double length = std::max(d, snap(betaL * line.wavelengthAt(fc) / (2 * kPi) * (1 + corr), d));
        const QString kind = capacitance ? tr("ёмкость", "capacitance") : tr("индуктивность", "inductance");
        segments.append({line, length, QStringLiteral("%1 %2").arg(kind).arg(k)});
    }
    segments.append({line50, feed, tr("питание 2", "feed 2")});

    QList<QPointF> bottom, top;
    double x = 0;
    // Each segment adds its two end points to both edges. Neighbours share x but differ in
    // half-width, so the pair of points at a joint forms the vertical wall of the width step.
    for (const LpfSegment &segment : segments) {
        const double half = segment.line.wEff / 2;
        addDielectricRect(state, segment.name, segment.line.epsEff, x, x + segment.length, yc - half, yc + half);
        bottom << QPointF(x, yc - half) << QPointF(x + segment.length, yc - half);
        top << QPointF(x, yc + half) << QPointF(x + segment.length, yc + half);
        x += segment.length;
    }
    // After the loop x is the right end of feed 2, which is also the length of the domain.
    setStripDomain(state, d, x, 2 * yc);
    const QString prototype = chebyshev ? tr("Чебышёв 0.1 дБ", "Chebyshev 0.1 dB") : tr("Баттерворт", "Butterworth");
    state.project.description = tr("ФНЧ на ступенях импеданса: %1, n = %2, fc = %3 ГГц, %4.",
                                   "Stepped-impedance LPF: %1, n = %2, fc = %3 GHz, %4.")
                                    .arg(prototype)
                                    .arg(n)
                                    .arg(numberText(fc, 3), sub.row.name);
    addPolyline(state, tr("край полоски, низ", "strip edge, bottom"), 1, bottom);
    addPolyline(state, tr("край полоски, верх", "strip edge, top"), 1, top);
    const double half50 = line50.wEff / 2;
    // The ports sit on the outer ends of the feeds, so they take the width and eps_eff of the 50
    // Ohm line and not those of an element. The true flag marks port 1 as the excited one.
    addStripPort(state, tr("вход 1", "port 1"), 0, true, yc - half50, yc + half50, line50.epsEff);
    addStripPort(state, tr("вход 2", "port 2"), 1, false, yc - half50, yc + half50, line50.epsEff);
    setRelativeSweep(state, 37, 0.2, 2, fc);
    setOutputs(state, true, false);
    // The whole length is counted with the eps_eff of the widest strip, the slowest line, so the
    // travel time is not underestimated. The last term allows for ringing, which grows with the
    // order and falls with the cutoff: n = 5 at 2 GHz gives 15 / (2 pi), about 2.4 ns.
    setRunTime(state, estimateRunTime(std::sqrt(lineL.epsEff) * x, fc, 0, 3 * n / (kPi * fc)));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(tr("Питание 50 Ом", "Feed 50 Ohm"), line50, fc));
    rows.append({tr("Прототип", "Prototype"),
                 (chebyshev ? tr("Чебышёв, пульсации 0.1 дБ, n = %1", "Chebyshev, ripple 0.1 dB, n = %1")
                            : tr("Баттерворт (максимально плоский), n = %1", "Butterworth (maximally flat), n = %1"))
                     .arg(n)});
    for (int k = 1; k <= n; ++k) {
        const LpfSegment &segment = segments.at(k);
        rows.append({tr("Элемент %1 (%2 Ом)", "Element %1 (%2 Ohm)").arg(k).arg(numberText(segment.line.z0, 3)),
                     tr("g = %1, длина %2, W_eff %3", "g = %1, length %2, W_eff %3")
                         .arg(numberText(g[k], 4), mmText(segment.length), mmText(segment.line.wEff))});
    }
    // The two prototypes define fc differently: for Chebyshev it is the edge of the 0.1 dB ripple
    // band, for Butterworth the 3 dB point.
    rows.append({tr("Ожидаемо", "Expected"),
                 (chebyshev ? tr("|S21| >= -0.1 дБ до %1 ГГц, дальше быстрый спад",
                                 "|S21| >= -0.1 dB up to %1 GHz, then a fast roll-off")
                            : tr("|S21| = -3 дБ на %1 ГГц", "|S21| = -3 dB at %1 GHz"))
                     .arg(numberText(fc, 3))});
    rows.append({tr("Поправка длин", "Length correction"), lengthCorrectionText(values.value("corr"))});
    // The percentages quoted here belong to the default correction set in msLpfSample, so changing
    // that default means changing this text as well.
    QStringList notes = {
        tr("В приближении коротких отрезков (по Позару) высокоомные отрезки работают как последовательные "
           "индуктивности, а низкоомные — как ёмкости на землю.",
           "In the short-segment approximation (after Pozar) the high-impedance segments act as series "
           "inductances and the low-impedance ones as shunt capacitances to ground."),
        tr("Ступеньки ширины добавляют ёмкость, а широкие отрезки не «короткие»: без поправки (0 %) срез у ядра "
           "примерно на 22 % ниже расчётного. Поправка -22 % подобрана прогоном ядра.",
           "Width steps add capacitance, and the wide segments are not \"short\": without correction (0 %) the "
           "kernel's cutoff is about 22 % below the design. The -22 % correction was tuned by a kernel run.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Places the ring by the axes of its four arms, xa and xb for the vertical 50 Ohm arms, ya and yb
// for the horizontal 35 Ohm ones, and derives edges, fillings and ports from these axes and two
// half-widths. The outline relies on h35 being larger than h50, which holds because a lower
// impedance needs a wider strip.
Build buildMsBranchline(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double f0 = values.value("f0");
    const MicrostripLine line50 = designLine(sub, 50), line35 = designLine(sub, 50 / std::sqrt(2.0));
    const double h50 = line50.wEff / 2, h35 = line35.wEff / 2;
    const double corr = values.value("corr") / 100;

    BuildState state;
    resetProject(state, QStringLiteral("branch"));
    const double d = niceStep(line50.wavelengthAt(f0), line50.wEff, 20, 10);
    // A quarter wave stretched by the correction: 18 % gives 0.295 of a wavelength. The two arm
    // types have different eps_eff, so the ring is not exactly square.
    const double l35 = snap(0.25 * (1 + corr) * line35.wavelengthAt(f0), d);
    const double l50 = snap(0.25 * (1 + corr) * line50.wavelengthAt(f0), d);
    const double feed = snap(0.5 * line50.wavelengthAt(f0), d);
    // The feed is counted from the port to the outer edge of the left arm, hence the extra h50 up
    // to its axis. The right side mirrors this in xr.
    const double xa = snap(h50 + feed, d), xb = xa + l35;
    // The margin is counted from the edge of the wide 35 Ohm arm, the lowest part of the circuit.
    const double ya = snap(3 * d + h35, d), yb = ya + l50;
    const double xr = xb + h50 + feed;
    setStripDomain(state, d, xr, yb + h35 + 3 * d);
    state.project.description = tr("Шлейфовый направленный ответвитель 3 дБ на %1 ГГц, %2.",
                                   "Branch-line 3 dB directional coupler at %1 GHz, %2.")
                                    .arg(numberText(f0, 3), sub.row.name);

    // The outer outline is drawn as four open walls, interrupted where the ports are. This one
    // follows the lower edge of feed 1, steps down to the wider arm, and steps back up to feed 2.
    addPolyline(state, tr("край, низ", "edge, bottom"), 1,
                {{0, ya - h50}, {xa - h50, ya - h50}, {xa - h50, ya - h35}, {xb + h50, ya - h35},
                 {xb + h50, ya - h50}, {xr, ya - h50}});
    addPolyline(state, tr("край, справа", "edge, right"), 1,
                {{xr, ya + h50}, {xb + h50, ya + h50}, {xb + h50, yb - h50}, {xr, yb - h50}});
    addPolyline(state, tr("край, верх", "edge, top"), 1,
                {{xr, yb + h50}, {xb + h50, yb + h50}, {xb + h50, yb + h35}, {xa - h50, yb + h35},
                 {xa - h50, yb + h50}, {0, yb + h50}});
    addPolyline(state, tr("край, слева", "edge, left"), 1,
                {{0, yb - h50}, {xa - h50, yb - h50}, {xa - h50, ya + h50}, {0, ya + h50}});
    // The hole of the ring is a closed wall along the inner arm edges. It needs l35 > 2 * h50 and
    // l50 > 2 * h35 to have a positive size.
    addRect(state, tr("окно в середине", "window in the middle"), 1, xa + h50, xb - h50, ya + h35, yb - h35);

    const double e50 = line50.epsEff, e35 = line35.epsEff;
    addDielectricRect(state, tr("питание 1", "feed 1"), e50, 0, xa - h50, ya - h50, ya + h50);
    addDielectricRect(state, tr("питание 4", "feed 4"), e50, 0, xa - h50, yb - h50, yb + h50);
    addDielectricRect(state, tr("питание 2", "feed 2"), e50, xb + h50, xr, ya - h50, ya + h50);
    addDielectricRect(state, tr("питание 3", "feed 3"), e50, xb + h50, xr, yb - h50, yb + h50);
    // The 35 Ohm arms cover the full outer width, corners included, so the junctions take e35. The
    // feeds stop at their ends and the vertical arms fit between them, which keeps the fillings
    // from overlapping.
    addDielectricRect(state, tr("плечо 35 Ом, низ", "arm 35 Ohm, bottom"), e35, xa - h50, xb + h50, ya - h35,
                      ya + h35);
    addDielectricRect(state, tr("плечо 35 Ом, верх", "arm 35 Ohm, top"), e35, xa - h50, xb + h50, yb - h35,
                      yb + h35);
    addDielectricRect(state, tr("плечо 50 Ом, лево", "arm 50 Ohm, left"), e50, xa - h50, xa + h50, ya + h35,
                      yb - h35);
    addDielectricRect(state, tr("плечо 50 Ом, право", "arm 50 Ohm, right"), e50, xb - h50, xb + h50, ya + h35,
                      yb - h35);

    // Ports 1 and 2 lie on the lower arm and ports 4 and 3 on the upper one, so the numbers run
    // counter-clockwise from the lower left.
    addStripPort(state, tr("вход 1", "port 1"), 0, true, ya - h50, ya + h50, e50);
    addStripPort(state, tr("вход 2 (прямой)", "port 2 (through)"), 1, false, ya - h50, ya + h50, e50);
    addStripPort(state, tr("вход 3 (связанный)", "port 3 (coupled)"), 1, false, yb - h50, yb + h50, e50);
    addStripPort(state, tr("вход 4 (развязанный)", "port 4 (isolated)"), 0, false, yb - h50, yb + h50, e50);
    setRelativeSweep(state, 21, 0.6, 1.4, f0);
    setOutputs(state, true, false);
    // The path counted is the full width plus both vertical arms, at the eps_eff of the slower 35
    // Ohm line.
    setRunTime(state, estimateRunTime((xr + 2 * l50) * std::sqrt(e35), f0, 0, 5));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(tr("Плечи 50 Ом", "Arms 50 Ohm"), line50, f0));
    rows.append(lineInfoRow(tr("Плечи 35.4 Ом (Z0/√2)", "Arms 35.4 Ohm (Z0/sqrt(2))"), line35, f0));
    rows.append(
        {tr("Кольцо между осями", "Ring between axes"), QStringLiteral("%1 x %2").arg(mmText(l35), mmText(l50))});
    rows.append({tr("Ожидаемо на f0", "Expected at f0"),
                 tr("|S21| = |S31| = -3 дБ, сдвиг фаз 90°, |S11| и |S41| — минимум",
                    "|S21| = |S31| = -3 dB, phase shift 90 deg, |S11| and |S41| at minimum")});
    rows.append({tr("Поправка длин", "Length correction"), lengthCorrectionText(values.value("corr"))});
    QStringList notes = {
        tr("Возбуждается вход 1 — в .s столбец S11, S21, S31, S41: для ответвителя этого достаточно, остальное "
           "даёт симметрия.",
           "Port 1 is excited, so the .s file holds the column S11, S21, S31, S41: this is enough for a coupler, "
           "symmetry gives the rest."),
        tr("Без поправки (0 %) центр рабочей полосы ядра примерно на 18 % выше f0: стыки широких плеч электрически "
           "короче. Поправка 18 % подобрана прогоном ядра.",
           "Without correction (0 %) the center of the kernel's operating band is about 18 % above f0: the "
           "junctions of the wide arms are electrically shorter. The 18 % correction was tuned by a kernel run.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// The parameter keys are plain strings that buildMsLpf looks up again, so renaming one here
// without the other is not caught by the compiler. The limits keep zh at 70 Ohm or more and zl at
// 35 Ohm or less; the builder counts on them lying on opposite sides of 50 Ohm when it treats one
// line as the narrowest and the other as the widest.
Sample msLpfSample()
{
    return microstripSample(
        QStringLiteral("ms_lpf"), tr("ФНЧ на ступенях импеданса", "Stepped-impedance LPF"),
        tr("Фильтр нижних частот из чередующихся широких и узких отрезков",
           "Low-pass filter of alternating wide and narrow segments"),
        tr("Д. Позар, «Техника СВЧ» (Microwave Engineering), гл. 8; ",
           "D. M. Pozar, \"Microwave Engineering\", ch. 8; ")
            + microstripSource(),
        tr("Фильтр нижних частот из коротких отрезков линии: узкие (высокоомные) работают как последовательные "
           "индуктивности, широкие (низкоомные) — как ёмкости на землю. Длины рассчитаны по прототипу Баттерворта "
           "или Чебышёва.",
           "A low-pass filter of short line segments: the narrow (high-impedance) ones act as series inductances, "
           "the wide (low-impedance) ones as shunt capacitances to ground. The lengths are computed from a "
           "Butterworth or Chebyshev prototype."),
        {numberParam(QStringLiteral("fc"), tr("Частота среза", "Cutoff frequency"), tr("ГГц", "GHz"), 2, QString(), 2,
                     0.3, 20, 0.1),
         intParam(QStringLiteral("order"), tr("Порядок", "Order"), 5, 1, 9, QString()),
         choiceParam(QStringLiteral("type"), tr("Прототип", "Prototype"),
                     {tr("Баттерворт", "Butterworth"), tr("Чебышёв 0.1 дБ", "Chebyshev 0.1 dB")}, 0, QString()),
         numberParam(QStringLiteral("zh"), tr("Высокоомный отрезок", "High-impedance segment"), tr("Ом", "Ohm"), 1,
                     QString(), 100, 70, 150, 5),
         numberParam(QStringLiteral("zl"), tr("Низкоомный отрезок", "Low-impedance segment"), tr("Ом", "Ohm"), 1,
                     QString(), 20, 10, 35, 1),
         junctionCorrectionParam(-22)},
        buildMsLpf);
}

// The user sets the frequency and the correction, while the impedances are fixed in the builder:
// 50 Ohm and 50 / sqrt(2), about 35.4 Ohm. The default of 18 % is also quoted in the builder's
// notes.
Sample msBranchlineSample()
{
    return microstripSample(
        QStringLiteral("ms_branchline"), tr("Шлейфовый ответвитель 3 дБ", "Branch-line 3 dB coupler"),
        tr("Квадратурный мост: деление пополам со сдвигом 90°", "Quadrature hybrid: equal split with a 90 deg shift"),
        microstripSource(),
        tr("Кольцо из четырёх четвертьволновых отрезков: два по Z0/sqrt(2) и два по Z0. Мощность со входа 1 делится "
           "поровну между входами 2 и 3 со сдвигом фаз 90°, вход 4 развязан. Рабочая полоса около 10-15%.",
           "A ring of four quarter-wave segments: two of Z0/sqrt(2) and two of Z0. The power from port 1 is split "
           "equally between ports 2 and 3 with a 90 deg phase shift, port 4 is isolated. The operating bandwidth "
           "is about 10-15%."),
        {f0Param(3), junctionCorrectionParam(18)}, buildMsBranchline);
}

} // namespace tpl::samples
