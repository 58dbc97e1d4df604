// Microstrip lines of changing impedance and lines seen in time: pulse
// reflectometry of a step and a meander delay line, both driven by a pulse
// from an incident-wave file, and an exponential taper.
#include "language.h"
#include "microstripkit.h"
#include "microstripsamples.h"
#include "rfformulas.h"
#include "sigfile.h"
#include "waveform.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

namespace {

const double kPi = 3.141592653589793;

// The template is picked by language first and filled afterwards, so both versions need their own
// %1.
QString ohmText(const char *russian, const char *english, double z)
{
    return tr(russian, english).arg(numberText(z, 3));
}

// Port 1 launches the pulse of `kind` from its .sig file; the task runs at
// the pulse's centre frequency and keeps only the port signals.
void driveByPulse(BuildState &state, int kind, double width)
{
    // Works on the port in place, so port 1 must have been added before the call; first() must not
    // be called on an empty list. Both pulse builders call this after their addStripPort lines.
    Port &port = state.project.ports.first();
    port.signalSource = 1;
    port.signal.kind = kind;
    port.signal.amp = 1;
    port.signal.start = 0;
    port.signal.width = width;
    // The centre frequency depends on the kind and width of the pulse, so it can be asked for only
    // once the signal fields are filled in.
    setFrequency(state, port.signal.centreFrequency());
    setOutputs(state, false, false);
}

// Two lines of different width on one axis yc, joined at x = length1.
struct TwoLines
{
    MicrostripLine first, second;
    // Grid step shared by both lines, in mm. It is filled in after the widths are known, as is yc.
    double step = 0.0;
    double yc = 0.0;
};

// The narrower line sets the grid (the second one on a tie).
TwoLines twoLinesOnOneAxis(const SubstrateSelection &sub, double z1, double z2, double f0)
{
    // Only the two lines are given here, and the remaining members start at zero until the lines
    // below set them.
    TwoLines t{designLine(sub, z1), designLine(sub, z2)};
    const MicrostripLine &narrow = t.second.wEff > t.first.wEff ? t.first : t.second;
    t.step = niceStep(narrow.wavelengthAt(f0), narrow.wEff, 20, 10);
    // About three grid steps of margin remain beside the wider line. Callers make the domain 2 *
    // yc high to keep it symmetric.
    t.yc = snap(3 * t.step + 0.5 * std::max(t.first.wEff, t.second.wEff), t.step);
    return t;
}

} // namespace

// Builds a width step between two matched-length sections and chooses the pulse from the travel
// time of the first one, so that the echo returns well after the incident pulse has passed port 1.
// Geometry and ports come first, then the pulse, and the datasheet last, because it reads the
// finished signal back from the project.
Build buildMsTdr(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double f0 = values.value("f0"), z1 = values.value("z1"), z2 = values.value("z2");
    const TwoLines lines = twoLinesOnOneAxis(sub, z1, z2, f0);
    const MicrostripLine &line1 = lines.first, &line2 = lines.second;
    const double d = lines.step, yc = lines.yc, h1 = line1.wEff / 2, h2 = line2.wEff / 2;

    BuildState state;
    resetProject(state, QStringLiteral("mstdr"));
    // Each section is measured in its own guided wavelength, so equal entries give equal
    // electrical lengths but different millimetres.
    const double l1 = snap(values.value("len1") * line1.wavelengthAt(f0), d);
    const double l2 = snap(values.value("len2") * line2.wavelengthAt(f0), d);
    setStripDomain(state, d, l1 + l2, 2 * yc);
    state.project.description =
        tr("Импульсная рефлектометрия ступеньки импеданса %1 -> %2 Ом: падающая волна из файла, %3.",
           "Pulse reflectometry of an impedance step %1 -> %2 Ohm: incident wave from a file, %3.")
            .arg(numberText(z1, 3), numberText(z2, 3), sub.row.name);
    // The two points at x = l1 form the wall of the width step. The upper edge mirrors this one
    // about yc.
    addPolyline(state, tr("край полоски, низ", "strip edge, bottom"), 1,
                {{0, yc - h1}, {l1, yc - h1}, {l1, yc - h2}, {l1 + l2, yc - h2}});
    addPolyline(state, tr("край полоски, верх", "strip edge, top"), 1,
                {{0, yc + h1}, {l1, yc + h1}, {l1, yc + h2}, {l1 + l2, yc + h2}});
    addDielectricRect(state, ohmText("линия %1 Ом", "line %1 Ohm", z1), line1.epsEff, 0, l1, yc - h1, yc + h1);
    addDielectricRect(state, ohmText("линия %1 Ом", "line %1 Ohm", z2), line2.epsEff, l1, l1 + l2, yc - h2, yc + h2);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, yc - h1, yc + h1, line1.epsEff);
    addStripPort(state, tr("вход 2", "port 2"), 1, false, yc - h2, yc + h2, line2.epsEff);

    // One-way travel time to the step in ns. With eps_eff = 4 and 30 mm it is 2 * 30 / 299.8,
    // about 0.2 ns.
    const double t1 = std::sqrt(line1.epsEff) * l1 / kLightMmPerNs;
    // A quarter of the one-way time puts the echo, which returns after 2 * t1, eight pulse widths
    // behind the incident pulse. The second term keeps the pulse from becoming shorter than light
    // needs for two grid steps; when it wins, that separation shrinks.
    const double tau = std::max(t1 / 4, 2 * d / kLightMmPerNs);
    // Kind 5 is the waveform this sample describes as a monocycle; the delay line uses kind 4.
    driveByPulse(state, 5, tau);
    // Covers two round trips through section 2 and three through section 1, plus 1 ns in reserve.
    setRunTime(state, 4 * l2 * std::sqrt(line2.epsEff) / kLightMmPerNs + 6 * t1 + 1);

    const Project &p = state.project;
    // Positive when the second line has the higher impedance: 50 to 100 Ohm gives 50 / 150 =
    // 0.333. The row below shows the signed value, while the level in dB needs the magnitude.
    const double gamma = (z2 - z1) / (z1 + z2);
    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Участок 1, %1 Ом", "Section 1, %1 Ohm", z1), line1, f0));
    rows.append(lineInfoRow(ohmText("Участок 2, %1 Ом", "Section 2, %1 Ohm", z2), line2, f0));
    rows.append({tr("Отражение от ступеньки", "Reflection from the step"),
                 tr("Г = %1 (%2)", "Gamma = %1 (%2)").arg(numberText(gamma, 4), dbText(std::fabs(gamma)))});
    rows.append({tr("Время до ступеньки и обратно", "Round-trip time to the step"),
                 tr("%1 нс (участок %2, eps_eff = %3)", "%1 ns (section %2, eps_eff = %3)")
                     .arg(numberText(2 * t1, 4), mmText(l1), numberText(line1.epsEff, 3))});
    // The band is read from the signal stored in port 1, so this row depends on driveByPulse
    // having run.
    rows.append({tr("Длительность импульса", "Pulse duration"),
                 tr("tau = %1 нс, полоса примерно до %2 ГГц", "tau = %1 ns, band up to about %2 GHz")
                     .arg(numberText(tau, 4), numberText(signalBand(p.ports.first().signal).high, 4))});
    rows.append({tr("Что смотреть", "What to look at"),
                 tr("в файле %1.t: падающий импульс, затем отражённый через %2 нс",
                    "in the file %1.t: the incident pulse, then the reflected one after %2 ns")
                     .arg(p.name, numberText(2 * t1, 4))});
    // The file name in the first note is derived from the project and its port, the same objects
    // that describe the signal, so it is not spelled out here.
    QStringList notes = {
        tr("Падающую волну пишет сам генератор в файл %1.sig рядом с заданием — править его руками не нужно.",
           "The generator itself writes the incident wave to the file %1.sig next to the task; there is no need "
           "to edit it by hand.")
            .arg(sigFileBaseName(p, p.ports.first())),
        tr("S-матрица здесь не берётся: встроенное преобразование SMATRIX рассчитано на одну частоту, а импульс "
           "широкополосный. Полосу строит постобработка по тому же файлу .t.",
           "The scattering matrix is not taken here: the built-in SMATRIX conversion is designed for a single "
           "frequency, while the pulse is broadband. Post-processing builds the band from the same .t file."),
        tr("Знак отражения виден прямо на графике: от ступеньки к БОЛЬШЕМУ сопротивлению отражённый импульс той "
           "же полярности, к меньшему — обратной.",
           "The sign of the reflection is seen directly on the plot: for a step to a HIGHER impedance the "
           "reflected pulse has the same polarity, to a lower one the opposite polarity.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Stacks n horizontal runs joined alternately at the right and left ends, with fillings drawn
// piece by piece but walls drawn as two unbroken lines. The pulse width and the run time both
// follow from the theoretical delay of the unfolded line, so they adapt to the number and length
// of the runs.
Build buildMsDelay(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double z0 = values.value("z0"), f0 = values.value("f0");
    const MicrostripLine line = designLine(sub, z0);
    const double eps = line.epsEff, w = line.wEff, lambdaG = line.wavelengthAt(f0);
    const int n = static_cast<int>(values.value("runs"));

    BuildState state;
    resetProject(state, QStringLiteral("msdelay"));
    const double d = evenStep(w, niceStep(lambdaG, w, 20, 10));
    // A run spans the full width of the domain, including the corner areas where the bends attach.
    const double y0 = 3 * d, lr = snap(values.value("run") * lambdaG, d);
    // xR is where the right-hand bends begin and xL where the left-hand ones end. Both are rounded
    // to the grid, so a bend may differ slightly from w in width.
    const double xR = snap(lr - w, d), xL = snap(w, d);
    // Lower edge of run i, counted from 1. The pitch is 2 * w, a strip and an equally wide gap:
    // run 1 starts at y0, run 2 at y0 + 2 * w.
    auto yb = [&](int i) { return y0 + (i - 1) * 2 * w; };
    auto yt = [&](int i) { return yb(i) + w; };
    // The height is n strips and n - 1 gaps, each w high, with three grid steps on both sides;
    // three runs take 5 * w + 6 * d.
    setStripDomain(state, d, lr, (2 * n - 1) * w + 6 * d);
    state.project.description =
        tr("Линия задержки «змейкой»: %1 по %2, линия %3 Ом, %4. Падающая волна — видеоимпульс из файла.",
           "Meander delay line: %1 of %2, line %3 Ohm, %4. The incident wave is a video pulse from a file.")
            .arg(pluralText(n, tr("прогон", "run"), tr("прогона", "runs"), tr("прогонов", "runs")), mmText(lr),
                 numberText(z0, 3), sub.row.name);

    for (int i = 1; i <= n; ++i)
        addDielectricRect(state, tr("прогон %1", "run %1").arg(i), eps, 0, lr, yb(i), yt(i));
    // Bend j fills just the gap between runs j and j + 1, since the corners already belong to the
    // runs. Odd bends lie on the right and even ones on the left.
    for (int j = 1; j < n; ++j) {
        const bool right = j % 2 == 1;
        addDielectricRect(state, tr("колено %1", "bend %1").arg(j), eps, right ? xR : 0, right ? lr : xL, yt(j),
                          yb(j + 1));
    }
    // Each side of the channel is one wall from port to port: the kernel
    // sorts out a wall's corners only within one block, and walls drawn in
    // pieces leave corners that reflect most of the pulse and let the field grow.
    QList<QPointF> bottom = {{0, yb(1)}}, top = {{0, yt(1)}};
    // The walls are named after the side of port 1 they start from, not after their height later
    // on. At an odd bend the first wall takes the outer corner at x = lr and the second the inner
    // one at xR, after which the first wall is the upper edge of the run. An even bend on the left
    // swaps the roles back.
    for (int j = 1; j < n; ++j) {
        if (j % 2 == 1) {
            bottom << QPointF(lr, yb(j)) << QPointF(lr, yt(j + 1));
            top << QPointF(xR, yt(j)) << QPointF(xR, yb(j + 1));
        } else {
            bottom << QPointF(xL, yt(j)) << QPointF(xL, yb(j + 1));
            top << QPointF(0, yb(j)) << QPointF(0, yt(j + 1));
        }
    }
    // The line ends on the right for odd n and on the left for even n. After an odd number of
    // bends the two walls have changed places, so for n = 2 the first wall ends at yt(2) and the
    // second at yb(2).
    bottom << (n % 2 == 1 ? QPointF(lr, yb(n)) : QPointF(0, yt(n)));
    top << (n % 2 == 1 ? QPointF(lr, yt(n)) : QPointF(0, yb(n)));
    addPolyline(state, tr("край полоски от низа входа 1", "strip edge from the bottom of port 1"), 1, bottom);
    addPolyline(state, tr("край полоски от верха входа 1", "strip edge from the top of port 1"), 1, top);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, y0, y0 + w, eps);
    // The exit port has to sit on the side where the walls end, so it uses the same parity test.
    addStripPort(state, tr("вход 2", "port 2"), n % 2 == 1 ? 1 : 0, false, yb(n), yt(n), eps);

    // Adds the height of the gaps crossed in the bends to the length of the runs. Detours around
    // the corners are not counted, so this is a nominal length.
    const double unfolded = n * lr + (n - 1) * w;
    const double delay = std::sqrt(eps) * unfolded / kLightMmPerNs;
    // The pulse is an eighth of the delay, which keeps it clearly apart from its copy at port 2,
    // but no shorter than light needs for three grid steps.
    const double tau = std::max(delay / 8, 3 * d / kLightMmPerNs);
    driveByPulse(state, 4, tau);
    // The pulse arrives after one delay. Two more delays leave time for reflections from the bends
    // to cross the line again, and 1 ns is held in reserve.
    setRunTime(state, 3 * delay + 1);

    const Project &p = state.project;
    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Линия %1 Ом", "Line %1 Ohm", z0), line, f0));
    // The second dimension is the height of the whole domain, so it includes the margins above and
    // below the strips.
    rows.append({tr("Развёрнутая длина", "Unfolded length"),
                 tr("%1 при габарите %2 x %3", "%1 with overall size %2 x %3")
                     .arg(mmText(unfolded), mmText(lr), mmText(p.yMax - p.yMin))});
    rows.append({tr("Задержка по теории", "Theoretical delay"),
                 tr("%1 нс (eps_eff = %2)", "%1 ns (eps_eff = %2)").arg(numberText(delay, 4), numberText(eps, 3))});
    rows.append({tr("Длительность импульса", "Pulse duration"),
                 tr("tau = %1 нс", "tau = %1 ns").arg(numberText(tau, 4))});
    rows.append({tr("Что смотреть", "What to look at"),
                 tr("в файле %1.t импульс на входе 2 приходит на %2 нс позже, чем на входе 1",
                    "in the file %1.t the pulse at port 2 arrives %2 ns later than at port 1")
                     .arg(p.name, numberText(delay, 4))});
    QStringList notes = {
        tr("Смысл задачи — картина во ВРЕМЕНИ, поэтому матрица рассеяния не берётся. Результат читается из файла "
           "сигналов .t.",
           "The point of the task is the TIME picture, so the scattering matrix is not taken. The result is read "
           "from the signal file .t."),
        tr("Колена добавляют задержку и немного искажают форму импульса: сравните приход с задержкой по теории из "
           "паспорта.",
           "The bends add delay and slightly distort the pulse shape: compare the arrival with the theoretical "
           "delay from the datasheet."),
        tr("Соседние прогоны НЕ связаны друг с другом: стенки канала магнитные, и поле из них не выходит. У "
           "реального меандра есть связь между витками, и двумерная модель её не воспроизводит.",
           "Adjacent runs are NOT coupled to each other: the channel walls are magnetic, and the field does not "
           "leave them. A real meander has coupling between turns, and the 2D model does not reproduce it.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// Approximates the exponential profile by n uniform lines, each designed for the impedance at the
// middle of its step, between two half-wave feeds. The walls are collected along the way and drawn
// once as continuous edges from port to port.
Build buildMsTaper(const Values &values)
{
    const SubstrateSelection sub = selectedSubstrate(values);
    const double f0 = values.value("f0"), z1 = values.value("z1"), z2 = values.value("z2");
    const int n = static_cast<int>(values.value("steps"));
    // A tie picks line 2 here too: line 1 only when strictly narrower.
    const TwoLines lines = twoLinesOnOneAxis(sub, z1, z2, f0);
    const MicrostripLine &line1 = lines.first, &line2 = lines.second;
    const double d = lines.step, yc = lines.yc, h1 = line1.wEff / 2, h2 = line2.wEff / 2;
    const double lambda1 = line1.wavelengthAt(f0);

    BuildState state;
    resetProject(state, QStringLiteral("mstaper"));
    const double feed = snap(0.5 * lambda1, d), lt = snap(values.value("len") * lambda1, d);
    const double xe = feed + lt, xMax = 2 * feed + lt;
    setStripDomain(state, d, xMax, 2 * yc);
    state.project.description = tr("Экспоненциальный переход %1 -> %2 Ом длиной %3, %4.",
                                   "Exponential taper %1 -> %2 Ohm, length %3, %4.")
                                    .arg(numberText(z1, 3), numberText(z2, 3), mmText(lt), sub.row.name);
    // Logarithm of the impedance ratio, negative when the taper goes down. The profile is z1 *
    // exp(k * t) with t from 0 to 1.
    const double k = std::log(z2 / z1);
    QList<QPointF> bottom = {{0, yc - h1}, {feed, yc - h1}}, top = {{0, yc + h1}, {feed, yc + h1}};
    addDielectricRect(state, ohmText("питание %1 Ом", "feed %1 Ohm", z1), line1.epsEff, 0, feed, yc - h1, yc + h1);
    for (int i = 1; i <= n; ++i) {
        // The two fractions averaged give the middle of step i, (i - 0.5) / n. From 50 to 100 Ohm
        // in 12 steps the first step gets 51.5 Ohm and the last 97.2 Ohm, so small jumps remain at
        // both feeds too. The casts to double prevent integer division.
        const double zi = z1 * std::exp((double(i - 1) / n + double(i) / n) * 0.5 * k);
        const MicrostripLine step = designLine(sub, zi);
        // Both ends are rounded from their absolute positions instead of adding up rounded
        // lengths. The end of one step is therefore exactly the start of the next, and the error
        // does not build up.
        const double xa = snap(double(i - 1) / n * lt + feed, d), xb = snap(double(i) / n * lt + feed, d);
        // When the steps are finer than the grid, both ends can round to the same point. Such a
        // step is dropped, and no gap appears because the next one starts at that very point.
        if (xa >= xb)
            continue;
        const double hi = step.wEff / 2;
        addDielectricRect(state, tr("шаг %1 (%2 Ом)", "step %1 (%2 Ohm)").arg(i).arg(numberText(zi, 3)), step.epsEff,
                          xa, xb, yc - hi, yc + hi);
        bottom << QPointF(xa, yc - hi) << QPointF(xb, yc - hi);
        top << QPointF(xa, yc + hi) << QPointF(xb, yc + hi);
    }
    // The last step ends at xe, so these points add the final width jump and the edge of the
    // second feed.
    bottom << QPointF(xe, yc - h2) << QPointF(xMax, yc - h2);
    top << QPointF(xe, yc + h2) << QPointF(xMax, yc + h2);
    addDielectricRect(state, ohmText("питание %1 Ом", "feed %1 Ohm", z2), line2.epsEff, xe, xMax, yc - h2, yc + h2);
    addPolyline(state, tr("край полоски, низ", "strip edge, bottom"), 1, bottom);
    addPolyline(state, tr("край полоски, верх", "strip edge, top"), 1, top);
    addStripPort(state, tr("вход 1", "port 1"), 0, true, yc - h1, yc + h1, line1.epsEff);
    addStripPort(state, tr("вход 2", "port 2"), 1, false, yc - h2, yc + h2, line2.epsEff);
    setRelativeSweep(state, 35, 0.3, 2, f0);
    setOutputs(state, true, false);
    // The time is estimated at 0.3 f0, the lowest frequency of the sweep, where a period lasts
    // longest.
    setRunTime(state, estimateRunTime(std::sqrt(line1.epsEff) * xMax, 0.3 * f0, 0, 0));

    QList<InfoRow> rows = substrateInfoRow(sub);
    rows.append(lineInfoRow(ohmText("Линия %1 Ом", "Line %1 Ohm", z1), line1, f0));
    rows.append(lineInfoRow(ohmText("Линия %1 Ом", "Line %1 Ohm", z2), line2, f0));
    rows.append({tr("Длина перехода", "Taper length"),
                 tr("%1 (%2 длины волны), шагов %3", "%1 (%2 wavelengths), %3 steps")
                     .arg(mmText(lt), numberText(lt / lambda1, 3))
                     .arg(n)});
    for (double q : {0.5, 1.0, 2.0}) {
        const double bl = 2 * kPi * lt * std::sqrt(line1.epsEff) / wavelength(q * f0);
        // sin(x) / x tends to 1 at zero, and the test avoids dividing by zero there. From 50 to
        // 100 Ohm with bl = pi / 2 the factor is 0.637, so |S11| is 0.5 * 0.693 * 0.637 = 0.22,
        // about -13 dB.
        const double s = bl > 1e-9 ? std::sin(bl) / bl : 1.0;
        rows.append({tr("Теория тейпера, %1 ГГц", "Taper theory, %1 GHz").arg(numberText(q * f0, 3)),
                     QStringLiteral("|S11| = %1").arg(dbText(std::fabs(0.5 * k * s)))});
    }
    rows.append({tr("Без перехода", "Without taper"),
                 QStringLiteral("|S11| = %1").arg(dbText(std::fabs(z2 - z1) / (z1 + z2)))});
    QStringList notes = {
        tr("Экспоненциальный переход шире по полосе, чем четвертьволновый трансформатор: отражение спадает как "
           "sin(bL)/(bL), то есть монотонно с длиной.",
           "An exponential taper is more broadband than a quarter-wave transformer: the reflection falls as "
           "sin(bL)/(bL), i.e. monotonically with length."),
        tr("Переход собран из ступенек: в планарной модели с ростом Z0 меняются и ширина канала, и eps_eff, поэтому "
           "каждая ступенька — отдельная линия со своим заполнением.",
           "The taper is built of steps: in the planar model both the channel width and eps_eff change as Z0 "
           "grows, so each step is a separate line with its own filling.")};
    return makeResult(state, std::move(rows), std::move(notes));
}

// The section lengths start at 3 wavelengths and cannot go below 1. The first of them fixes the
// echo time and, through it, the pulse width chosen in buildMsTdr.
Sample msTdrSample()
{
    const QString wavelengths = tr("длин волны", "wavelengths");
    return microstripSample(
        QStringLiteral("ms_tdr"), tr("Импульсная рефлектометрия ступеньки", "Pulse reflectometry of a step"),
        tr("Моноцикл из файла: отражение видно во времени", "Monocycle from a file: the reflection is seen in time"),
        microstripSource(),
        tr("Две линии разного сопротивления, соединённые встык. На вход подаётся короткий импульс-моноцикл, и в "
           "файле сигналов видно сначала падающий импульс, затем отражённый от ступеньки через время пробега туда "
           "и обратно. Так работает импульсная рефлектометрия: задержка говорит, ГДЕ неоднородность, амплитуда — "
           "какая она.\n\n"
           "Форму такой волны нельзя задать выражением: ядро знает только несущую под огибающей, а у моноцикла "
           "несущей нет. Поэтому генератор пишет падающую волну в файл .sig рядом с заданием.",
           "Two lines of different impedance joined end to end. A short monocycle pulse is applied to the input, "
           "and the signal file first shows the incident pulse, then the one reflected from the step after the "
           "round-trip time. This is how pulse reflectometry works: the delay tells WHERE the discontinuity is, "
           "the amplitude tells what it is.\n\n"
           "The shape of such a wave cannot be given by an expression: the kernel only knows a carrier under an "
           "envelope, and a monocycle has no carrier. Therefore the generator writes the incident wave to a .sig "
           "file next to the task."),
        {f0Param(3),
         numberParam(QStringLiteral("z1"), QStringLiteral("Z1"), tr("Ом", "Ohm"), 1, QString(), 50, 20, 120, 5),
         numberParam(QStringLiteral("z2"), QStringLiteral("Z2"), tr("Ом", "Ohm"), 1, QString(), 100, 20, 120, 5),
         numberParam(QStringLiteral("len1"), tr("Длина участка 1", "Length of section 1"), wavelengths, 1, QString(),
                     3, 1, 10, 0.5),
         numberParam(QStringLiteral("len2"), tr("Длина участка 2", "Length of section 2"), wavelengths, 1, QString(),
                     3, 1, 10, 0.5)},
        buildMsTdr);
}

// At least 2 runs are required, so the line contains one bend or more. An even number brings port
// 2 to the same side as port 1, an odd one to the opposite side.
Sample msDelaySample()
{
    return microstripSample(
        QStringLiteral("ms_delay"), tr("Линия задержки «змейкой»", "Meander delay line"),
        tr("Видеоимпульс приходит позже: задержка во времени", "The video pulse arrives later: a delay in time"),
        microstripSource(),
        tr("Линия, сложенная змейкой, чтобы уложить большую длину в малый габарит. На вход подаётся видеоимпульс, и "
           "на второй вход он приходит позже ровно на время распространения. Задача показывает и саму задержку, и "
           "то, как колена искажают форму импульса.\n\n"
           "Видеоимпульс (гауссов горб без несущей) тоже нельзя задать выражением: в формуле ядра всегда есть "
           "множитель sin(2*pi*FREQ*t). Файл пишет генератор.",
           "A line folded into a meander to fit a long length into a small size. A video pulse is applied to the "
           "input, and it arrives at the second port later by exactly the propagation time. The task shows both "
           "the delay itself and how the bends distort the pulse shape.\n\n"
           "A video pulse (a Gaussian bump without a carrier) cannot be given by an expression either: the kernel "
           "formula always contains the factor sin(2*pi*FREQ*t). The generator writes the file."),
        {impedanceParam(tr("Сопротивление линии", "Line impedance"), 50), f0Param(3),
         intParam(QStringLiteral("runs"), tr("Прогонов", "Runs"), 3, 2, 8, QString()),
         numberParam(QStringLiteral("run"), tr("Длина прогона", "Run length"), tr("длин волны", "wavelengths"), 1,
                     QString(), 2, 0.5, 8, 0.5)},
        buildMsDelay);
}

// The impedance defaults match those of the quarter-wave transformer sample, 50 and 100 Ohm, so
// the two can be compared directly. More steps follow the exponential more closely until they
// become shorter than the grid step, where buildMsTaper starts to drop some.
Sample msTaperSample()
{
    return microstripSample(
        QStringLiteral("ms_taper"), tr("Плавный переход (тейпер)", "Smooth transition (taper)"),
        tr("Экспоненциальный переход шире по полосе, чем λ/4", "An exponential taper is more broadband than lambda/4"),
        tr("Д. Позар, «Техника СВЧ» (Microwave Engineering), гл. 5; ",
           "D. M. Pozar, \"Microwave Engineering\", ch. 5; ")
            + microstripSource(),
        tr("Согласование двух сопротивлений плавным переходом: Z(x) растёт по длине экспоненциально. Отражение "
           "такого перехода спадает как sin(beta L)/(beta L), монотонно с длиной и без резонансов, в отличие от "
           "четвертьволнового трансформатора. Сравните с ним при тех же Z1 и Z2.",
           "Matching two impedances with a smooth transition: Z(x) grows exponentially along the length. The "
           "reflection of such a taper falls as sin(beta L)/(beta L), monotonically with length and without "
           "resonances, unlike a quarter-wave transformer. Compare it with one at the same Z1 and Z2."),
        {f0Param(3),
         numberParam(QStringLiteral("z1"), QStringLiteral("Z1"), tr("Ом", "Ohm"), 1, QString(), 50, 20, 120, 5),
         numberParam(QStringLiteral("z2"), QStringLiteral("Z2"), tr("Ом", "Ohm"), 1, QString(), 100, 20, 120, 5),
         numberParam(QStringLiteral("len"), tr("Длина перехода", "Taper length"), tr("длин волны", "wavelengths"), 2,
                     QString(), 1, 0.25, 4, 0.25),
         intParam(QStringLiteral("steps"), tr("Ступеней", "Steps"), 12, 4, 40, QString())},
        buildMsTaper);
}

} // namespace tpl::samples
