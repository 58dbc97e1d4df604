/*
 * Turns a row of the standards table and a cell count into the geometry, texts and project
 * settings that waveguide samples share. waveguideSetup comes first, since the other helpers read
 * its step, wall positions, cutoff and band. A straight guide is then started with its domain and
 * walls, given its ports and finished with the band sweep, all on the same BuildState.
 * waveguideSample works apart from this and only assembles the registry entry.
 */
#include "waveguidekit.h"

#include "language.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

WaveguideSetup waveguideSetup(int standardIndex, int cells)
{
    const QList<WaveguideStandard> &rows = waveguideStandards();
    // An index of -1 gives the first row and one past the end gives the last. The table must not
    // be empty, or the upper limit would fall below the lower.
    const int index = std::clamp(standardIndex, 0, static_cast<int>(rows.size()) - 1);
    WaveguideSetup setup;
    setup.standard = rows.at(index);
    setup.a = setup.standard.a;
    // Rounded to six decimals: 22.86 mm over 35 cells gives 0.653143. The cell count must not be
    // zero.
    setup.step = std::round(setup.a / cells * 1000000) / 1000000;
    setup.y0 = 3 * setup.step;
    // Uses the exact width, not cells times the rounded step, so rounding never changes the
    // guide's a.
    setup.y1 = setup.y0 + setup.a;
    setup.cutoff = setup.standard.cutoffH10();
    // A band of 8.2 to 12.4 GHz gives 10.3.
    setup.centre = std::round((setup.standard.fLow + setup.standard.fHigh) / 2 * 100) / 100;
    return setup;
}

Param sweepCountParam(int value)
{
    return intParam(QStringLiteral("n"), tr("Частот в свипе", "Frequencies in the sweep"), value, 2, 99,
                    tr("Больше 99 точек в один .s не помещается — предел пакета",
                       "More than 99 points do not fit into one .s file: a package limit"));
}

QString waveguideCaption(const QString &start, const WaveguideSetup &setup)
{
    return tr("%1. Волновод %2, a = %3 мм, H10.", "%1. Waveguide %2, a = %3 mm, H10.")
        .arg(start, setup.standard.name, numberText(setup.a, 5));
}

// Only the H10 cutoff is stored; that of H20 is exactly twice as high in a rectangular guide, so
// it is derived here.
QList<InfoRow> standardInfoRows(const WaveguideSetup &setup)
{
    const WaveguideStandard &s = setup.standard;
    return {
        {tr("Стандарт", "Standard"), QStringLiteral("%1 (%2)").arg(s.name, s.family)},
        {tr("Сечение a x b", "Cross-section a x b"),
         tr("%1 x %2 мм", "%1 x %2 mm").arg(numberText(s.a, 5), numberText(s.b, 5))},
        {tr("Рабочая полоса", "Operating band"),
         tr("%1 - %2 ГГц%3", "%1 - %2 GHz%3")
             .arg(numberText(s.fLow, 4), numberText(s.fHigh, 4),
                  s.standardBand ? QString() : tr(" (расчётная)", " (calculated)"))},
        {tr("Отсечка H10 / H20", "Cutoff H10 / H20"),
         tr("%1 / %2 ГГц", "%1 / %2 GHz").arg(numberText(setup.cutoff, 4), numberText(2 * setup.cutoff, 4))},
    };
}

int wholeValue(const Values &values, const QString &key)
{
    return static_cast<int>(values.value(key));
}

void setGuideDomain(BuildState &state, const WaveguideSetup &setup, double width, double height)
{
    Project &p = state.project;
    p.delta = setup.step;
    p.xMin = 0;
    p.xMax = width;
    p.yMin = 0;
    p.yMax = height;
}

void startStraightGuide(BuildState &state, const WaveguideSetup &setup, const QString &name, double length,
                        const QString &captionStart)
{
    resetProject(state, name);
    // The channel starts three steps up, so six extra steps leave three above the upper wall face
    // as well.
    setGuideDomain(state, setup, length, setup.a + 6 * setup.step);
    state.project.description = waveguideCaption(captionStart, setup);
    addWalls(state, tr("волновод", "waveguide"), 0, length, setup.y0, setup.y1);
}

void addThroughPorts(BuildState &state, const WaveguideSetup &setup)
{
    addPort(state, tr("вход 1", "port 1"), 0, true, 0, setup.y0, setup.y1);
    addPort(state, tr("вход 2", "port 2"), 1, false, 0, setup.y0, setup.y1);
}

void finishBandSweep(BuildState &state, const WaveguideSetup &setup, int n, double length)
{
    const WaveguideStandard &s = setup.standard;
    setFrequencySweep(state, n, s.fLow, s.fHigh);
    setOutputs(state, true, false);
    // The band's lower edge is passed together with the cutoff because waves travel slowest there,
    // close to cutoff.
    setRunTime(state, estimateRunTime(length, s.fLow, setup.cutoff, 0));
}

Sample waveguideSample(const QString &id, const QString &title, const QString &subtitle,
                       const QString &description, const QList<Param> &params, Builder builder)
{
    Sample sample;
    sample.id = id;
    sample.category = QStringLiteral("waveguide");
    sample.title = title;
    sample.subtitle = subtitle;
    sample.source = tr("EIA RS-261, IEC 60153-2, ГОСТ 20900-75", "EIA RS-261, IEC 60153-2, GOST 20900-75");
    sample.description = description + QStringLiteral("\n\n")
                       + tr("Как считать: сохраните задание и запустите ядро umx_qzh. Перед повторным прогоном "
                            "удалите старый .s — ядро дописывает его, а не перезаписывает. Частотные "
                            "характеристики открываются в UMXSMAT, сигналы — в UMXSIG.",
                            "How to compute: save the task and run the umx_qzh kernel. Delete the old .s file "
                            "before a repeated run: the kernel appends to it rather than overwriting it. "
                            "Frequency responses open in UMXSMAT, signals in UMXSIG.");
    sample.kernel = 0;
    // The standard comes first in the list, ahead of the sample's own parameters.
    sample.params = QList<Param>{standardParam()} + params;
    sample.builder = std::move(builder);
    return sample;
}

} // namespace tpl::samples
