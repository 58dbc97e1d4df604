// The patch antenna (closed cavity or radiating slots in an absorber
// frame) and the band-stop filter of open stubs, computed by a sweep or in
// one pass with a tone comb.
#include "language.h"
#include "microstripkit.h"
#include "microstripsamples.h"
#include "rfformulas.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

// Sizes the patch from textbook formulas, snaps it to the grid and draws it as an
// effective-permittivity rectangle fed from the left by a strip. The edges switch changes only the
// two end walls; sides, feed, absorber frame, sweep and run time are set up the same way in both
// modes. The info rows keep the formula sizes apart from the grid sizes, because the resonance
// quoted to the user comes from the latter.
Build buildMsPatch(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double epsR = sub.row.eps, h = sub.h;
    const double fr = values.value("fr"), z0 = values.value("z0");
    // The value is the index of the chosen option: 0 is magnetic walls, 1 is open. Comparing with
    // 0.5 turns the stored double into a flag without testing for exact equality.
    const bool walls = values.value("edges") < 0.5;
    const int frame = static_cast<int>(values.value("frame"));
    const MicrostripLine feedLine = designLine(sub, z0);
    // Light speed in mm/ns divided by GHz gives mm directly, so all lengths below are in mm. At 3
    // GHz lambda0 is about 100 mm.
    const double c = kLightMmPerNs, lambda0 = c / fr;
    const double wF = feedLine.wEff;

    // The cavity model, without the edge extension the 2D model lacks.
    const double wp = c / (2 * fr) * std::sqrt(2 / (epsR + 1));
    // The order matters: the width needs only the substrate permittivity, the effective
    // permittivity needs the width to height ratio, and the length needs that effective
    // permittivity.
    const double epsP = microstripEpsEff(wp / h, epsR);
    const double lp = c / (2 * fr * std::sqrt(epsP));

    BuildState state;
    resetProject(state, QStringLiteral("mspatch"));
    // The step is chosen from the wavelength inside the patch and the narrower of patch length and
    // feed width, so the finest detail takes part in the choice. Everything snapped below depends
    // on d, so it has to be fixed first.
    const double d = niceStep(lambda0 / std::sqrt(epsP), std::min(lp, wF), 24, 12);
    // Air is entered in free-space wavelengths: 0.3 at 3 GHz is about 30 mm before snapping. The
    // frame is a whole number of steps thick, so its layers need no snapping of their own.
    const double air = snap(values.value("air") * lambda0, d), f = frame * d;
    const double feed = snap(0.5 * feedLine.wavelengthAt(fr), d);
    // From left to right the domain holds feed, frame thickness, air, patch, air, frame. Each
    // position is built on the already snapped previous one, so the patch length is a difference
    // of grid positions and not the raw lp.
    const double xp0 = snap(feed + air + f, d), xp1 = snap(lp + xp0, d), xMax = snap(f + air + xp1, d);
    // The axis height keeps Wp/2 where a centred patch would take Wp: the
    // verified grid was run with it.
    const double yc = snap((2 * air + 2 * f + wp / 2) * 0.5, d), yMax = snap(2 * yc, d);
    // Since yc is about air + f + wp/4, the patch edges lie about air - wp/4 from the frame above
    // and below, while along x the gap is the full air. Keep this in mind when changing the air
    // range or the height formula.
    const double yp0 = snap(yc - wp / 2, d), yp1 = snap(yc + wp / 2, d);
    // The feed is centred on the same axis as the patch. yf0 and yf1 are reused for the slot in
    // the left wall, the feed walls, the gap in the left absorber and the port, so these four stay
    // aligned.
    const double yf0 = snap(yc - wF / 2, d), yf1 = snap(yc + wF / 2, d);
    const double lAct = xp1 - xp0, wAct = yp1 - yp0;
    // This is the half-wave formula run backwards on the snapped length, so fg = fr * lp / lAct.
    // At the defaults 3 GHz becomes 2.98 GHz, meaning that snapping made the patch about 0.7
    // percent longer than lp.
    const double fg = c / (2 * lAct * std::sqrt(epsP));
    setStripDomain(state, d, xMax, yMax);
    state.project.description = tr("Патч-антенна %1 x %2 на %3 ГГц, модель резонатора с излучающими щелями, %4.",
                                   "Patch antenna %1 x %2 at %3 GHz, cavity model with radiating slots, %4.")
                                    .arg(mmText(lAct), mmText(wAct), numberText(fr, 3), sub.row.name);

    addDielectricRect(state, tr("патч", "patch"), epsP, xp0, xp1, yp0, yp1);
    // The two long sides are walls in both modes. Only the ends at xp0 and xp1, where a half wave
    // along x has its boundaries, depend on the switch.
    addWall(state, tr("край патча, низ", "patch edge, bottom"), {xp0, yp0}, {xp1, yp0});
    addWall(state, tr("край патча, верх", "patch edge, top"), {xp0, yp1}, {xp1, yp1});
    if (walls) {
        // The left end is drawn in two pieces that leave yf0 to yf1 open. A single wall here would
        // cut the feed off from the patch.
        addWall(state, tr("край патча, слева снизу", "patch edge, left bottom"), {xp0, yp0}, {xp0, yf0});
        addWall(state, tr("край патча, слева сверху", "patch edge, left top"), {xp0, yf1}, {xp0, yp1});
        addWall(state, tr("край патча, справа", "patch edge, right"), {xp1, yp0}, {xp1, yp1});
    }
    // The strip runs from the domain edge x = 0 through the frame and the air up to the patch, so
    // it touches the patch at xp0 without overlapping it. Its side walls below keep the wave in
    // the strip along the way.
    addDielectricRect(state, tr("питающая линия", "feed line"), feedLine.epsEff, 0, xp0, yf0, yf1);
    addWall(state, tr("край линии, низ", "line edge, bottom"), {0, yf0}, {xp0, yf0});
    addWall(state, tr("край линии, верх", "line edge, top"), {0, yf1}, {xp0, yf1});
    // Layer 1 lies on the domain boundary and each further layer moves one step inwards. With
    // frame = 5 the offsets are 0, d, 2d, 3d and 4d, which fits the thickness f = 5d reserved in
    // the layout.
    for (int k = 1; k <= frame; ++k) {
        const double t = (k - 1) * d;
        // Both texts carry a %1 for the layer number, filled in after the language is chosen. A
        // new side needs the placeholder in both languages.
        auto absorber = [&](const char *russian, const char *english, QPointF a, QPointF b) {
            addPolyline(state, tr(russian, english).arg(k), 2, segmentPoints(a, b));
        };
        absorber("поглотитель справа, слой %1", "absorber right, layer %1", {xMax - t, 0}, {xMax - t, yMax});
        absorber("поглотитель снизу, слой %1", "absorber bottom, layer %1", {0, t}, {xMax, t});
        absorber("поглотитель сверху, слой %1", "absorber top, layer %1", {0, yMax - t}, {xMax, yMax - t});
        // The left side is split around the feed, unlike the other three. A full-height layer
        // would cross the strip right at the port and absorb the incident wave before it reached
        // the patch.
        absorber("поглотитель слева снизу, слой %1", "absorber left bottom, layer %1", {t, 0}, {t, yf0});
        absorber("поглотитель слева сверху, слой %1", "absorber left top, layer %1", {t, yf1}, {t, yMax});
    }
    // This is the only port, so the result is a reflection curve and |S11| is what the rows below
    // discuss. Its span and permittivity are those of the feed strip.
    addStripPort(state, tr("вход 1", "port 1"), 0, true, yf0, yf1, feedLine.epsEff);
    // At 3 GHz this is 25 points from 2.1 to 3.9 GHz, 0.075 GHz apart. The dips quoted in the
    // texts, 2.475, 3.30 and 3.825 GHz, are all points of that grid, so their positions are known
    // only to within the sweep step.
    setRelativeSweep(state, 25, 0.7, 1.3, fr);
    setOutputs(state, true, false);
    // The path is four domain lengths, that is two round trips, with the patch permittivity
    // applied to the whole length although part of it is air. The lowest swept frequency is passed
    // because its period is the longest.
    setRunTime(state, estimateRunTime(4 * xMax * std::sqrt(epsP), 0.7 * fr, 0, 5));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append({tr("Ширина патча", "Patch width"),
                 tr("%1 (по формуле c/(2*fr)*sqrt(2/(eps+1)))", "%1 (by the formula c/(2*fr)*sqrt(2/(eps+1)))")
                     .arg(mmText(wp))});
    rows.append({tr("Проницаемость патча", "Patch permittivity"),
                 tr("eps_eff = %1 при W/h = %2", "eps_eff = %1 at W/h = %2")
                     .arg(numberText(epsP, 3), numberText(wp / h, 3))});
    rows.append({tr("Длина патча", "Patch length"),
                 tr("%1 = c/(2*fr*sqrt(eps_eff)) — БЕЗ поправки на края",
                    "%1 = c/(2*fr*sqrt(eps_eff)), WITHOUT the edge correction")
                     .arg(mmText(lp))});
    // Shown next to the formula length so that the user can see how far snapping moved the patch;
    // the frequency in the next row follows from these numbers and not from the requested fr.
    rows.append({tr("Легло на сетку", "Snapped to the grid"),
                 tr("%1 x %2 при шаге %3 — резонанс считается по ЭТИМ размерам",
                    "%1 x %2 with step %3: the resonance is computed from THESE dimensions")
                     .arg(mmText(lAct), mmText(wAct), mmText(d))});
    rows.append({tr("Резонанс по размерам сетки", "Resonance from the grid dimensions"),
                 tr("%1 ГГц", "%1 GHz").arg(numberText(fg, 4))});
    rows.append(lineInfoRow(tr("Питающая линия %1 Ом", "Feed line %1 Ohm").arg(numberText(z0, 3)), feedLine, fr));
    rows.append({tr("Края патча", "Patch edges"),
                 walls ? tr("магнитные стенки — замкнутая полость, резонатор",
                            "magnetic walls: a closed cavity, a resonator")
                       : tr("открыты в воздух — излучающие щели", "open to the air: radiating slots")});
    // The arg call applies to whichever text was chosen, so each variant must keep exactly one %1
    // for fg. The measured dips are fixed text from runs at the defaults and do not follow the
    // parameters; 3.30 against 2.98 GHz is the quoted 11 percent.
    rows.append({tr("Ожидаемо", "Expected"),
                 (walls ? tr("узкий провал |S11|, полуволновый резонанс полости. Формула по размерам сетки даёт "
                             "%1 ГГц, а ядро на умолчаниях показало -12.7 дБ на 3.30 ГГц, то есть на 11 процентов "
                             "выше: щель питания в торцевой стенке закрывает полость не полностью",
                             "a narrow |S11| dip, the half-wave resonance of the cavity. The formula from the grid "
                             "dimensions gives %1 GHz, while the kernel at the defaults showed -12.7 dB at 3.30 GHz, "
                             "i.e. 11 percent higher: the feed slot in the end wall does not close the cavity "
                             "completely")
                        : tr("провалы |S11| задаёт питающая линия со щелью, а НЕ полость: при открытых краях "
                             "резонатора вдоль патча нет. Проверено прогоном: провалы вышли на 2.475 и 3.825 ГГц при "
                             "расчётном резонансе %1 ГГц",
                             "the |S11| dips are set by the feed line with the slot, NOT by the cavity: with open "
                             "edges there is no resonator along the patch. Checked by a run: the dips came out at "
                             "2.475 and 3.825 GHz with the calculated resonance at %1 GHz"))
                     .arg(numberText(fg, 4))});
    QStringList notes;
    if (walls) {
        notes << tr("Все четыре края патча — магнитные стенки, в левой оставлена щель для питающей линии. Так "
                    "частоту резонатора патча считают по Баланису: излучение добавляют потом как поправку, а саму "
                    "частоту даёт двумерная модель.",
                    "All four edges of the patch are magnetic walls, with a slot left in the left one for the feed "
                    "line. This is how Balanis computes the frequency of the patch resonator: radiation is added "
                    "later as a correction, and the 2D model gives the frequency itself.")
              << tr("Рамка поглотителя вокруг области здесь — страховка: из замкнутой полости ничего не уходит. "
                    "Переключите края в открытые, и рамка станет свободным пространством, в которое излучает патч.",
                    "The absorber frame around the domain is a safeguard here: nothing leaves the closed cavity. "
                    "Switch the edges to open, and the frame becomes the free space into which the patch radiates.");
    } else {
        notes << tr("Края патча открыты: это излучающие щели, а рамка поглотителя вокруг области играет роль "
                    "свободного пространства. ⚠ Играет неточно: в канале с магнитными стенками ABSORBER отражает "
                    "около -2.8...-13 дБ (измерено образцом «Поглотитель в канале»), поэтому часть излучённой мощности "
                    "возвращается эхом.",
                    "The patch edges are open: they are radiating slots, and the absorber frame around the domain "
                    "plays the role of free space. (!) It does so imprecisely: in a channel with magnetic walls "
                    "ABSORBER reflects about -2.8...-13 dB (measured by the sample \"Absorber in the channel\"), so "
                    "part of the radiated power returns as an echo.")
              << tr("Резонанса вдоль патча здесь НЕТ: полость открыта. Провалы |S11| — это согласование питающей "
                    "линии с излучающей щелью, и их положение зависит от длины линии. Чтобы увидеть сам резонанс, "
                    "переключите края в магнитные стенки.",
                    "There is NO resonance along the patch here: the cavity is open. The |S11| dips are the matching "
                    "of the feed line to the radiating slot, and their position depends on the line length. To see "
                    "the resonance itself, switch the edges to magnetic walls.");
    }
    // Added in both modes, after the notes for the chosen edges. The figures in it are fixed text
    // for the default parameters, so changing a default means running the sample again and
    // updating them.
    notes << tr("⚠ Есть два разных сдвига частоты, и их нельзя путать. У РЕАЛЬНОГО патча края «удлиняют» резонатор "
                "(примерно на 2 x 0.4 h), и его резонанс ниже формулы идеальной полости; двумерная модель об этом "
                "ничего не знает. В самой модели резонанс вышел ВЫШЕ формулы (3.30 против 2.98 ГГц на умолчаниях): "
                "это действие щели питания. Оба числа измерены, а не выведены.",
                "(!) There are two different frequency shifts, and they must not be confused. In a REAL patch the "
                "edges \"lengthen\" the resonator (by about 2 x 0.4 h), and its resonance is below the ideal-cavity "
                "formula; the 2D model knows nothing about this. In the model itself the resonance came out ABOVE "
                "the formula (3.30 versus 2.98 GHz at the defaults): this is the effect of the feed slot. Both "
                "numbers were measured, not derived.")
          << tr("Питание с торца, а не вставкой: согласование не идеальное, и глубина провала здесь не показатель.",
                "End feed rather than inset feed: the matching is not ideal, and the dip depth is not an indicator "
                "here.");
    return makeResult(state, std::move(rows), std::move(notes));
}

// Draws a through line with n open stubs on its upper side and two ports, then sets up one of two
// calculations over the same band: a sweep or a single run with a tone comb. Geometry is common to
// both; only the input signal, the frequency setting and the outputs differ.
Build buildMsBsf(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0"), zs = values.value("zs");
    const int n = std::max(1, static_cast<int>(values.value("stubs")));  // the line ends are measured from the stubs
    // The correction is entered in percent: 17 gives q = 0.17 and stretches the quarter wave by a
    // factor of 1.17.
    const double q = values.value("corr") / 100;
    const bool onePass = values.value("mode") > 0.5;
    const MicrostripLine line = designLine(sub, z0), stub = designLine(sub, zs);
    const double w0 = line.wEff, wS = stub.wEff;

    BuildState state;
    resetProject(state, QStringLiteral("msbsf"));
    // The stub edges are later placed at axis - wS/2 and axis + wS/2 without snapping. With the
    // axes on the grid, they land on it only if wS is an even number of steps, which is why the
    // step is fitted to the stub width.
    const double d = evenStep(wS, niceStep(stub.wavelengthAt(f0), wS, 20, 10));
    // The stretched quarter sets both the stub spacing and the stub length. For example, a 60 mm
    // guided wave with q = 0.17 gives 15 * 1.17 = 17.55 mm.
    const double lambdaG = line.wavelengthAt(f0), quarter = lambdaG / 4 * (1 + q);
    // Three steps are left free below the line, and the same margin is added above the stub tips
    // when the domain is set.
    const double y0 = 3 * d, y1 = y0 + w0;
    // The distance from the port to the first stub is three quarters of a guided wave and takes no
    // length correction, so changing corr moves the stubs relative to each other but not the first
    // one.
    const double spacing = snap(quarter, d), x1 = snap(0.75 * lambdaG, d);
    // The stub is measured from the middle of the line, while the drawing starts at the line edge,
    // hence the half width taken off. With a quarter of 17.55 mm and a 6 mm line, 14.55 mm remains
    // before snapping.
    const double ls = snap(quarter - w0 / 2, d), ytop = y1 + ls;
    QList<double> axes;
    for (int i = 0; i < n; ++i)
        axes << snap(i * spacing + x1, d);
    // Adding x1 once more gives the output the same run of line as the input. For three stubs the
    // axes are x1, x1 + s and x1 + 2s, and the domain ends at 2 * x1 + 2s. The call to last()
    // needs a non-empty list, which the lower limit on n guarantees.
    const double xe = snap(x1 + axes.last(), d);
    setStripDomain(state, d, xe, ytop + 3 * d);
    state.project.description =
        tr("Полосно-заграждающий фильтр на %1 lambda/4, %2 ГГц, линия %3 Ом, шлейфы %4 Ом, %5.",
           "Band-stop filter on %1 lambda/4, %2 GHz, line %3 Ohm, stubs %4 Ohm, %5.")
            .arg(pluralText(n, tr("разомкнутом шлейфе", "open stub"), tr("разомкнутых шлейфах", "open stubs"),
                            tr("разомкнутых шлейфах", "open stubs")),
                 numberText(f0, 3), numberText(z0, 3), numberText(zs, 3), sub.row.name);

    addWall(state, tr("край полоски, низ", "strip edge, bottom"), {0, y0}, {xe, y0});
    // One polyline follows the upper edge from left to right, going up, across the tip and down at
    // each stub. It never crosses a stub's mouth, so the stubs stay joined to the line. Three
    // stubs give 14 points. The spacing must exceed wS, otherwise the path would turn back on
    // itself.
    QList<QPointF> edge = {{0, y1}};
    for (double x : axes)
        edge << QPointF(x - wS / 2, y1) << QPointF(x - wS / 2, ytop) << QPointF(x + wS / 2, ytop)
             << QPointF(x + wS / 2, y1);
    edge << QPointF(xe, y1);
    addPolyline(state, tr("край полоски и шлейфов", "strip and stub edge"), 1, edge);
    addDielectricRect(state, tr("линия", "line"), line.epsEff, 0, xe, y0, y1);
    // Each stub has its own effective permittivity because its width differs from the line's. The
    // rectangles start at y1, where the line's ends, so the two fillings meet without overlapping.
    for (int i = 0; i < n; ++i)
        addDielectricRect(state, tr("шлейф %1", "stub %1").arg(i + 1), stub.epsEff, axes[i] - wS / 2,
                          axes[i] + wS / 2, y1, ytop);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y0, y1, line.epsEff);
    addStripPort(state, tr("вход 2", "port 2"), 1, false, y0, y1, line.epsEff);
    // Relies on port 1 having been added first: the comb must drive the input and not the output.
    Port &input = state.project.ports.first();  // taken after the last port: appending moves them

    // The band is half to one and a half times f0, rounded to 0.01 GHz. For f0 = 3.333 the raw
    // 1.6665 and 4.9995 become 1.67 and 5. Both calculation methods use these limits, so their
    // curves can be compared.
    const double fa = std::round(100 * 0.5 * f0) / 100, fb = std::round(100 * 1.5 * f0) / 100;
    if (onePass) {
        input.signalSource = 1;
        input.signal.kind = 0;
        input.signal.f1 = fa;
        input.signal.f2 = fb;
        // The same count as in the sweep branch; it is also written out in the rows below and in
        // the sample's texts, so change them all together. Being odd, it puts an evenly spaced
        // point at the middle of the band: 1.5 to 4.5 GHz in steps of 0.075 includes 3 GHz.
        input.signal.tones = 41;
        input.signal.amp = 1;
        input.signal.start = 0;
        input.signal.dur = 0;
        // Taken from the signal after its band limits are set, so the run's single frequency
        // follows the comb: 1.5 and 4.5 GHz give 3 GHz.
        setFrequency(state, input.signal.centreFrequency());
        // The built-in scattering matrix holds for one frequency, so it is left off for the comb
        // and requested only in the sweep branch.
        setOutputs(state, false, false);
    } else {
        setFrequencySweep(state, 41, fa, fb);
        setOutputs(state, true, false);
    }
    // The path is the whole line plus one stub up and back, converted to electrical length with
    // the line's permittivity. The lowest frequency of the band is passed, as it has the longest
    // period.
    const double runTime = setRunTime(state, estimateRunTime(std::sqrt(line.epsEff) * (2 * ls + xe), 0.5 * f0, 0, 5));
    // The comb has to last for the entire run, whose length is known only now, so the zero
    // duration set earlier is replaced here. The value returned by setRunTime is used, not the raw
    // estimate.
    if (onePass)
        state.project.ports.first().signal.dur = runTime;

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(tr("Линия %1 Ом", "Line %1 Ohm").arg(numberText(z0, 3)), line, f0));
    rows.append(lineInfoRow(tr("Шлейфы %1 Ом", "Stubs %1 Ohm").arg(numberText(zs, 3)), stub, f0));
    // The number goes in by its own arg call because the form of arg with several arguments takes
    // only strings. The two lengths then fill the remaining %2 and %3.
    rows.append({tr("Шлейфов", "Stubs"),
                 tr("%1, между осями %2, длина от края линии %3", "%1, spacing between axes %2, length from the line "
                                                                  "edge %3")
                     .arg(n)
                     .arg(mmText(spacing), mmText(ls))});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("провал |S21| на %1 ГГц тем глубже и шире, чем больше шлейфов; у %2 полоса "
                    "заграждения заметно шире, чем у одного",
                    "the |S21| dip at %1 GHz is deeper and wider the more stubs there are; with %2 the "
                    "stopband is noticeably wider than with one")
                     .arg(numberText(f0, 3),
                          pluralText(n, tr("шлейфа", "stub"), tr("шлейфов", "stubs"), tr("шлейфов", "stubs")))});
    // Here arg belongs to the one-pass text alone, since the sweep text has no placeholders.
    rows.append({tr("Способ расчёта", "Calculation method"),
                 onePass ? tr("ОДИН проход: гребёнка из %1 %2...%3 ГГц в файле падающей волны",
                              "ONE pass: a comb of %1 %2...%3 GHz in the incident-wave file")
                               .arg(pluralText(41, tr("тона", "tone"), tr("тонов", "tones"), tr("тонов", "tones")),
                                    numberText(fa, 3), numberText(fb, 3))
                         : tr("свип: 41 шаг, на каждом своя FREQ", "sweep: 41 steps, each with its own FREQ")});
    // Fixed results of two runs, 393 / 13.6 being about 29. They do not change with the stub
    // count, the substrate or the band, so they show the ratio of the two methods and do not
    // predict the current task.
    rows.append({tr("Время счёта (замерено)", "Run time (measured)"),
                 onePass ? tr("13.6 с — один проход; свип по тем же 41 точкам шёл 393 с, то есть в 29 раз дольше",
                              "13.6 s for one pass; a sweep over the same 41 points took 393 s, i.e. 29 times longer")
                         : tr("393 с на 41 шаг; тем же заданием через гребёнку тонов вышло 13.6 с — в 29 раз быстрее",
                              "393 s for 41 steps; the same task with a tone comb took 13.6 s, i.e. 29 times faster")});
    rows.append({tr("Поправка длин", "Length correction"), QStringLiteral("%1 %").arg(numberText(100 * q, 3))});
    QStringList notes = {
        tr("Шлейфы действуют через сам канал, а не через поле рассеяния, поэтому планарная модель их выражает. "
           "Фильтр на СВЯЗАННЫХ резонаторах в ней не построить: магнитные стенки не пропускают поле между полосками.",
           "The stubs act through the channel itself, not through the fringing field, so the planar model can "
           "express them. A filter on COUPLED resonators cannot be built in it: the magnetic walls do not let the "
           "field pass between the strips.")};
    if (onePass) {
        notes << tr("Широкополосный проход идёт столько же, сколько один шаг свипа, поэтому выигрыш равен числу "
                    "точек свипа. Матрица рассеяния не берётся: встроенная SMATRIX одночастотная; полосу строит "
                    "постобработка по файлу .t.",
                    "A broadband pass takes as long as one sweep step, so the gain equals the number of points in "
                    "the sweep. The scattering matrix is not taken: the built-in SMATRIX is single-frequency; "
                    "post-processing builds the band from the .t file.")
              << tr("FREQ стоит в ЦЕНТРЕ полосы: на этой частоте ядро согласует вход.",
                    "FREQ is at the CENTER of the band: the kernel matches the port at this frequency.");
    } else {
        notes << tr("Тот же диапазон можно посчитать ОДНИМ проходом: переключите способ расчёта на гребёнку тонов.",
                    "The same range can be computed in ONE pass: switch the calculation method to the tone comb.");
    }
    return makeResult(state, std::move(rows), std::move(notes));
}

// The parameter keys must match the names buildMsPatch reads, and the order of the edges options
// matters because the builder sees only the index. The dips quoted in the description belong to
// the defaults given here, 3 GHz among them.
Sample msPatchSample()
{
    // The unit of the air parameter: the builder multiplies it by the free-space wavelength, not
    // by the one in the substrate.
    const QString wavelengths = tr("длин волны", "wavelengths");
    return microstripSample(
        QStringLiteral("ms_patch"), tr("Патч-антенна: полость и излучение", "Patch antenna: cavity and radiation"),
        tr("Магнитные стенки или открытые щели; рамка поглотителя", "Magnetic walls or open slots; absorber frame"),
        tr("К. Баланис, модель резонатора патча; ", "C. A. Balanis, patch cavity model; ") + microstripSource(),
        tr("Прямоугольная патч-антенна в двумерной модели с питанием с торца. Переключатель краёв даёт ДВЕ разные "
           "задачи, и обе честные.\n\n"
           "«Магнитные стенки» — замкнутая полость с полуволновым резонансом вдоль патча; его частоту даёт формула "
           "модели резонатора патча, а излучение добавляют потом как поправку.\n\n"
           "«Открытые края» выпускают излучение щелей в воздух, и рамка поглотителя играет свободное пространство. "
           "Тогда резонатора вдоль патча нет: провалы |S11| задаёт питающая линия со щелью (прогон дал их на 2.475 "
           "и 3.825 ГГц при расчётном резонансе 2.98 ГГц).\n\n"
           "В замкнутой полости прогон на умолчаниях дал узкий провал -12.7 дБ на 3.30 ГГц против расчётных 2.98 — "
           "на 11 % выше формулы: щель питания в торцевой стенке закрывает полость не полностью.\n\n"
           "Длина патча взята по формуле без поправки на удлинение краёв, которой в двумерной модели нет, поэтому "
           "её числа нельзя прямо сравнивать с реальной антенной.",
           "A rectangular patch antenna in a 2D model, end-fed. The edge switch gives TWO different tasks, and both "
           "are honest.\n\n"
           "\"Magnetic walls\" is a closed cavity with a half-wave resonance along the patch; its frequency is "
           "given by the formula of the patch cavity model, and radiation is added later as a correction.\n\n"
           "\"Open edges\" lets the slots radiate into the air, with the absorber frame as free space. Then there "
           "is no resonator along the patch: the |S11| dips are set by the feed line with the slot (a run put them "
           "at 2.475 and 3.825 GHz with the calculated resonance at 2.98 GHz).\n\n"
           "In the closed cavity a run at the defaults gave a narrow dip of -12.7 dB at 3.30 GHz against the "
           "calculated 2.98, 11 % above the formula: the feed slot in the end wall leaves the cavity not "
           "completely closed.\n\n"
           "The patch length is taken from the formula without the edge-extension correction, which the 2D model "
           "does not contain, so its numbers cannot be compared directly with a real antenna."),
        {numberParam(QStringLiteral("fr"), tr("Резонансная частота", "Resonant frequency"), tr("ГГц", "GHz"), 2,
                     QString(), 3, 0.5, 15, 0.1),
         choiceParam(QStringLiteral("edges"), tr("Края патча", "Patch edges"),
                     {tr("Магнитные стенки (резонатор)", "Magnetic walls (resonator)"),
                      tr("Открытые (излучение)", "Open (radiation)")},
                     0, QString()),
         impedanceParam(tr("Сопротивление питающей линии", "Feed line impedance"), 50),
         numberParam(QStringLiteral("air"), tr("Воздух вокруг", "Air around"), wavelengths, 2, QString(), 0.3, 0.1, 1,
                     0.05),
         intParam(QStringLiteral("frame"), tr("Слоёв поглотителя в рамке", "Absorber layers in the frame"), 5, 1, 20,
                  QString())},
        buildMsPatch);
}

// As with the patch, the keys and the order of the mode options are a contract with the builder:
// index 0 is the sweep, index 1 the comb. The stub count is limited to 1 to 7 here, and the
// builder enforces the lower limit again for itself.
Sample msBsfSample()
{
    return microstripSample(
        QStringLiteral("ms_bsf"), tr("ПЗФ на разомкнутых шлейфах", "Band-stop filter on open stubs"),
        tr("Полоса заграждения; считается свипом или одним проходом", "Stopband; computed by a sweep or in one pass"),
        microstripSource(),
        tr("Несколько разомкнутых шлейфов λ/4, поставленных вдоль линии через λ/4. Каждый в одиночку даёт узкий "
           "провал (см. «Режекторный шлейф»), а вместе они образуют полосу заграждения: чем больше шлейфов, тем "
           "она шире и глубже.\n\n"
           "Та же задача удобна для сравнения двух способов расчёта. Свип считает 41 шаг, по одному на частоту. "
           "Гребёнка тонов кладёт все 41 частоту в один файл падающей волны и считается ОДИН раз — ровно столько, "
           "сколько один шаг свипа.",
           "Several open lambda/4 stubs placed lambda/4 apart along the line. Each one alone gives a narrow dip "
           "(see \"Band-stop stub\"), and together they form a stopband: the more stubs, the wider and deeper it "
           "is.\n\n"
           "The same task is convenient for comparing two calculation methods. The sweep computes 41 steps, one "
           "per frequency. The tone comb puts all 41 frequencies into one incident-wave file and is computed ONCE, "
           "taking exactly as long as one sweep step."),
        {impedanceParam(tr("Сопротивление линии", "Line impedance"), 50), f0Param(3),
         intParam(QStringLiteral("stubs"), tr("Шлейфов", "Stubs"), 3, 1, 7, QString()),
         numberParam(QStringLiteral("zs"), tr("Сопротивление шлейфов", "Stub impedance"), tr("Ом", "Ohm"), 1,
                     QString(), 70, 20, 120, 5),
         choiceParam(QStringLiteral("mode"), tr("Способ расчёта", "Calculation method"),
                     {tr("Свип по частотам (41 шаг)", "Frequency sweep (41 steps)"),
                      tr("Один проход: гребёнка тонов", "One pass: tone comb")},
                     0, QString()),
         junctionCorrectionParam(17)},
        buildMsBsf);
}

} // namespace tpl::samples
