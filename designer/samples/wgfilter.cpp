// Chebyshev bandpass filter of half-wave resonators coupled by symmetric
// inductive irises, dimensioned by the coupled-resonator method: low-pass
// prototype, impedance inverters, iris reactances, windows and lengths.
#include "language.h"
#include "rfformulas.h"
#include "waveguidekit.h"
#include "waveguidesamples.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

// Works from electrical quantities to geometry: the centre frequency is corrected first, the
// inverters, windows and lengths follow from it, and then the project is filled. Order n gives n
// resonators and n + 1 irises, so reactance and windows hold n + 1 items and lengths holds n.
Build buildWgFilter(const Values &values)
{
    const WaveguideSetup setup = waveguideSetup(wholeValue(values, "std"), 48);
    const double a = setup.a, step = setup.step;
    const double f1 = setup.standard.fLow, f2 = setup.standard.fHigh;
    const int n = wholeValue(values, "order");
    const double w = values.value("fbw") / 100;
    const double ripple = values.value("ripple");
    double f0 = values.value("f0");

    // The passband must fit the cross-section's band; the centre moved into
    // it is rounded to 0.01 GHz, and the note gives the value the design uses.
    QStringList notes;
    // The limits keep a full w on each side of f0 inside the band, twice what the passband takes.
    // For a band of 8-12 GHz and w = 0.15, lo is 9.41 and hi 10.43; f0 = 9 becomes 9.41, with its
    // lower passband edge at 8.70 GHz.
    const double lo = f1 / (1 - w), hi = f2 / (1 + w);
    if (f0 < lo || f0 > hi) {
        // If the band is so narrow that lo exceeds hi, both branches yield hi.
        const double used = std::round((f0 < lo ? std::min(hi, lo) : hi) * 100) / 100;
        notes.append(tr("Частота %1 ГГц вне полосы сечения — взята %2 ГГц.",
                        "Frequency %1 GHz is outside the band of the cross-section; %2 GHz is used.")
                         .arg(numberText(f0, 4), numberText(used, 4)));
        // The wavelengths, caption and sweep below read the corrected f0; the note is composed
        // first because it quotes both values.
        f0 = used;
    }

    const double fLo = (1 - w / 2) * f0, fHi = (1 + w / 2) * f0;
    const double lambda0 = guideWavelength(a, f0, 1);
    const double lambdaLo = guideWavelength(a, fLo, 1);
    const double lambdaHi = guideWavelength(a, fHi, 1);
    const QList<double> g = chebyshevG(n, ripple);
    // Bandwidth is measured in guide wavelength, which sets the resonator lengths. The wavelength
    // is longer at the lower edge, so the difference is positive.
    const double band = M_PI * (lambdaLo - lambdaHi) / lambda0;

    QList<double> reactance, windows;
    for (int i = 0; i <= n; ++i) {
        // End inverters couple a resonator to the guide and take a square root; inner ones couple
        // two resonators. With band = 0.32 and every g equal to 1, the ends get k = 0.4 and the
        // inner ones 0.16. For n = 1 the inner branch is not reached.
        double k;
        if (i == 0)
            k = std::sqrt(band / (2 * g[0] * g[1]));
        else if (i == n)
            k = std::sqrt(band / (2 * g[n] * g[n + 1]));
        else
            k = band / (2 * std::sqrt(g[i] * g[i + 1]));
        // Reactance of the shunt iris that realises the inverter; it needs k below 1. k = 0.4
        // gives 0.4 / 0.84 = 0.476, and k = 0.16 gives 0.164.
        const double x = k / (1 - k * k);
        reactance.append(x);
        windows.append(irisWindow(a, x, f0));
    }
    QList<double> lengths;
    for (int j = 1; j <= n; ++j) {
        // An iris acts as an inverter together with a short piece of guide on either side, so the
        // phases of both neighbours shorten the resonator. With reactances 0.476 and 0.164, theta
        // is 2.60 and the length 0.414 lambda0, less than half a wave.
        const double theta = M_PI - (std::atan(2 * reactance[j - 1]) + std::atan(2 * reactance[j])) / 2;
        lengths.append(theta * lambda0 / (2 * M_PI));
    }

    // Quoted in the note; the rectangles below get the same thickness from c - step to c + step,
    // so the two must change together.
    const double thickness = 2 * step;
    QList<double> centres = {snap(1.5 * lambda0, step)};
    for (double l : lengths)
        centres.append(centres.last() + l);  // off the grid: the design lengths are kept
    // Adding the first centre to the last leaves the same 1.5 lambda0 run after the last iris as
    // before the first, up to grid rounding.
    const double length = snap(centres.first() + centres.last(), step);

    BuildState state;
    startStraightGuide(state, setup, QStringLiteral("filter"), length, QString());
    state.project.description =
        tr("Фильтр Чебышёва %1-го порядка на индуктивных диафрагмах: f0 = %2 ГГц, полоса %3 %. Волновод %4.",
           "Chebyshev filter of order %1 on inductive irises: f0 = %2 GHz, bandwidth %3 %. Waveguide %4.")
            .arg(QString::number(n), numberText(f0, 4), numberText(100 * w, 3), setup.standard.name);
    for (int i = 0; i <= n; ++i) {
        const double jaw = (a - windows[i]) / 2;
        const double c = centres[i];
        addRect(state, tr("диафрагма %1, низ", "iris %1, bottom").arg(i + 1), 0, c - step, c + step, setup.y0,
                setup.y0 + jaw);
        addRect(state, tr("диафрагма %1, верх", "iris %1, top").arg(i + 1), 0, c - step, c + step, setup.y1 - jaw,
                setup.y1);
    }
    addThroughPorts(state, setup);
    // The sweep spans four passbands, cut at the edges of the standard band: 10 GHz and 5 % give
    // 9-11 GHz if the band allows it.
    const double sweepFrom = std::max(f0 - 2 * w * f0, f1);
    setFrequencySweep(state, wholeValue(values, "n"), sweepFrom, std::min(f0 + 2 * w * f0, f2));
    setOutputs(state, true, false);
    // The last argument reflects the ringing of the resonators: it grows with the order and with a
    // narrower band. n = 3, w = 0.05 and f0 = 10 give 15 / 1.571 = 9.55.
    setRunTime(state, estimateRunTime(length, sweepFrom, setup.cutoff, 5 * n / (M_PI * w * f0)));

    QList<InfoRow> rows = standardInfoRows(setup);
    rows.append({tr("Полоса пропускания", "Passband"),
                 tr("%1 - %2 ГГц, пульсации %3 дБ", "%1 - %2 GHz, ripple %3 dB")
                     .arg(numberText(fLo, 4), numberText(fHi, 4), numberText(ripple, 3))});
    QStringList prototype;
    for (int i = 1; i <= n; ++i)
        prototype.append(numberText(g[i], 4));
    rows.append({tr("Прототип g1...g%1", "Prototype g1...g%1").arg(n), prototype.join(QStringLiteral(", "))});
    for (int i = 0; i <= n; ++i) {
        rows.append({tr("Окно %1", "Window %1").arg(i + 1),
                     QStringLiteral("%1 (X/Z0 = %2)").arg(mmText(windows[i]), numberText(reactance[i], 3))});
    }
    for (int j = 1; j <= n; ++j)
        rows.append({tr("Резонатор %1", "Resonator %1").arg(j), mmText(lengths[j - 1])});
    notes.append(tr("Расчёт ведётся в приближении бесконечно тонких диафрагм. У диафрагм толщиной %1 на сетке "
                    "полоса ядра уходит ВВЕРХ примерно на 3 %, а согласование в полосе хуже расчётного (проверено "
                    "прогоном: для умолчаний полоса 10.05-10.55 ГГц вместо 9.75-10.25). Дальше фильтр настраивают — "
                    "удлиняют резонаторы и подбирают окна; это и есть учебная задача.",
                    "The design uses the approximation of infinitely thin irises. With irises %1 thick on the "
                    "grid, the kernel's passband shifts UP by about 3 %, and the in-band match is worse than "
                    "designed (checked by a run: for the defaults the band is 10.05-10.55 GHz instead of "
                    "9.75-10.25). Then the filter is tuned: the resonators are lengthened and the windows "
                    "adjusted; that is the training task.")
                     .arg(mmText(thickness)));
    return makeResult(state, std::move(rows), std::move(notes));
}

// The builder reads these parameters by key, so a key renamed here must be renamed in
// buildWgFilter too. fbw is in percent and is divided by 100 there.
Sample wgFilterSample()
{
    Sample sample = waveguideSample(
        QStringLiteral("wg_filter"), tr("Фильтр на индуктивных диафрагмах", "Inductive iris filter"),
        tr("Полосовой фильтр Чебышёва, метод связанных резонаторов",
           "Chebyshev bandpass filter, coupled-resonator method"),
        tr("Полосовой фильтр из цепочки полуволновых резонаторов, связанных индуктивными диафрагмами. Размеры "
           "рассчитаны классическим методом связанных резонаторов: прототип Чебышёва -> инверторы сопротивления "
           "-> реактивности диафрагм -> ширины окон и длины резонаторов. Весь расчёт — в паспорте.\n\n"
           "Методика предполагает бесконечно тонкие диафрагмы; ядро считает реальные, поэтому полоса немного "
           "сдвинется — ровно так выглядит настройка реального фильтра.",
           "A bandpass filter made of a chain of half-wave resonators coupled by inductive irises. The dimensions "
           "follow the classical coupled-resonator method: Chebyshev prototype -> impedance inverters -> iris "
           "reactances -> window widths and resonator lengths. The whole calculation is in the datasheet.\n\n"
           "The method assumes infinitely thin irises; the kernel computes real ones, so the band will shift "
           "slightly. This is exactly what tuning a real filter looks like."),
        {numberParam(QStringLiteral("f0"), tr("Центральная частота", "Center frequency"), tr("ГГц", "GHz"), 3,
                     QString(), 10, 0.5, 110, 0.1),
         numberParam(QStringLiteral("fbw"), tr("Полоса пропускания", "Passband"), QStringLiteral("%"), 1, QString(),
                     5, 1, 15, 0.5),
         intParam(QStringLiteral("order"), tr("Порядок", "Order"), 3, 1, 7, QString()),
         numberParam(QStringLiteral("ripple"), tr("Пульсации", "Ripple"), tr("дБ", "dB"), 2, QString(), 0.1, 0.01,
                     1, 0.05),
         sweepCountParam(31)},
        buildWgFilter);
    // The right side reads sample.source, so this has to follow waveguideSample; the book goes in
    // front of the text already there.
    sample.source = tr("Маттей Д. Л., Янг Л., Джонс Е. М. Т. Фильтры СВЧ, согласующие цепи и цепи связи",
                       "G. L. Matthaei, L. Young, E. M. T. Jones. Microwave Filters, Impedance-Matching Networks, "
                       "and Coupling Structures")
                  + QStringLiteral("; ") + sample.source;
    return sample;
}

} // namespace tpl::samples
