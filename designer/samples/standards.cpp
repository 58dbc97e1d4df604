/*
 * Keeps the tables of waveguide cross-sections and substrates and offers them as choice texts and
 * as a ready parameter. A cross-section is identified by its row index: standardChoices,
 * defaultStandard and pickStandard all count along waveguideStandards(), so their order must stay
 * the same. The rows stand in the same order in both languages, so an index keeps its meaning
 * after a switch.
 */
#include "standards.h"

#include "language.h"
#include "perlanguage.h"

#include <cmath>

namespace tpl::samples {

namespace {

// Sizes are in mm and band limits in GHz. The name is read as Latin-1 and is the same in both
// languages.
struct EiaRow
{
    const char *name;
    double a, b, fLow, fHigh;
};

// These rows come first in the table and take the indices 0 to 21, with WR-90 at 10. A row
// inserted here shifts every index after it, including those of the GOST rows.
const EiaRow kEiaRows[] = {
    {"WR-650 / R14", 165.1, 82.55, 1.12, 1.7},   {"WR-510 / R18", 129.54, 64.77, 1.45, 2.2},
    {"WR-430 / R22", 109.22, 54.61, 1.7, 2.6},   {"WR-340 / R26", 86.36, 43.18, 2.2, 3.3},
    {"WR-284 / R32", 72.14, 34.04, 2.6, 3.95},   {"WR-229 / R40", 58.17, 29.08, 3.3, 4.9},
    {"WR-187 / R48", 47.55, 22.15, 3.95, 5.85},  {"WR-159 / R58", 40.39, 20.19, 4.9, 7.05},
    {"WR-137 / R70", 34.85, 15.8, 5.85, 8.2},    {"WR-112 / R84", 28.5, 12.62, 7.05, 10},
    {"WR-90 / R100", 22.86, 10.16, 8.2, 12.4},   {"WR-75 / R120", 19.05, 9.525, 10, 15},
    {"WR-62 / R140", 15.8, 7.9, 12.4, 18},       {"WR-51 / R180", 12.95, 6.48, 15, 22},
    {"WR-42 / R220", 10.67, 4.32, 18, 26.5},     {"WR-34 / R260", 8.636, 4.318, 22, 33},
    {"WR-28 / R320", 7.112, 3.556, 26.5, 40},    {"WR-22 / R400", 5.69, 2.845, 33, 50},
    {"WR-19 / R500", 4.775, 2.388, 40, 60},      {"WR-15 / R620", 3.759, 1.88, 50, 75},
    {"WR-12 / R740", 3.099, 1.549, 60, 90},      {"WR-10 / R900", 2.54, 1.27, 75, 110},
};

// Only a and b in mm; the working band is calculated in makeStandards.
const double kGostSizes[][2] = {
    {292, 146}, {248, 124}, {220, 110}, {180, 90}, {160, 80}, {130, 65},   {110, 55},   {90, 45},
    {72, 34},   {58, 25},   {48, 24},   {40, 20},  {35, 15},  {28.5, 12.6}, {23, 10},   {19, 9.5},
    {16, 8},    {13, 6.5},  {11, 5.5},  {9, 4.5},  {7.2, 3.4}, {5.2, 2.6},  {3.6, 1.8}, {2.4, 1.2},
};

QList<WaveguideStandard> makeStandards()
{
    QList<WaveguideStandard> rows;
    for (const EiaRow &r : kEiaRows)
        rows.append({QString::fromLatin1(r.name), QStringLiteral("EIA / IEC"), r.a, r.b, r.fLow, r.fHigh, true});
    for (const auto &size : kGostSizes) {
        WaveguideStandard row;
        row.name = tr("ГОСТ %1x%2", "GOST %1x%2").arg(QString::number(size[0], 'g', 4), QString::number(size[1], 'g', 4));
        row.family = tr("ГОСТ 20900-75", "GOST 20900-75");
        row.a = size[0];
        row.b = size[1];
        // Reads row.a, so the size must be set first. For 23x10 the cutoff is 6.517 GHz, and the
        // band rounded to 0.01 GHz becomes 8.15 to 12.38.
        const double fc = row.cutoffH10();
        row.fLow = std::round(1.25 * fc * 100) / 100;
        row.fHigh = std::round(fc * 1.9 * 100) / 100;
        // Keeps the row out of pickStandard and marks its band as calculated in the choice text.
        row.standardBand = false;
        rows.append(row);
    }
    return rows;
}

QList<Substrate> makeSubstrates()
{
    const QString rogers = tr("данные Rogers Corp.", "Rogers Corp. data");
    const QString reinforced = tr("фольгированный армированный", "foil-clad reinforced");
    // Each row holds name, eps, thickness in mm and a note. substrateChoices lists them in this
    // order, so a choice index is also a row index here.
    return {
        {QStringLiteral("FR-4"), 4.4, 1.5, tr("стеклотекстолит, eps 4.3-4.7", "glass-epoxy laminate, eps 4.3-4.7")},
        {QStringLiteral("Rogers RO4003C"), 3.38, 0.508, rogers},
        {QStringLiteral("Rogers RO4350B"), 3.48, 0.762, rogers},
        {QStringLiteral("Rogers RT/duroid 5880"), 2.2, 0.787, rogers},
        {tr("ФАФ-4Д", "FAF-4D"), 2.5, 1, tr("фольгированный фторопласт", "foil-clad PTFE")},
        {tr("ФЛАН-2.8", "FLAN-2.8"), 2.8, 1, reinforced},
        {tr("ФЛАН-5", "FLAN-5"), 5, 1, reinforced},
        {tr("ФЛАН-10", "FLAN-10"), 10, 1, reinforced},
        {tr("Поликор (Al2O3)", "Polikor (Al2O3)"), 9.8, 1, tr("керамика ВК-100", "VK-100 ceramic")},
    };
}

} // namespace

double WaveguideStandard::cutoffH10() const
{
    // The speed of light in mm/ns over a length in mm gives GHz: a = 22.86 yields 6.557.
    return 299.792458 / (2 * a);
}

const QList<WaveguideStandard> &waveguideStandards()
{
    return perLanguage<makeStandards>();
}

int defaultStandard()
{
    const QList<WaveguideStandard> &rows = waveguideStandards();
    for (int i = 0; i < rows.size(); ++i) {
        // The space after the number keeps a longer one, such as WR-900, from matching. Without a
        // match the first row is the default.
        if (rows[i].name.startsWith(QLatin1String("WR-90 ")))
            return i;
    }
    return 0;
}

// Chooses among the rows with a standard band only. A row whose band contains f is preferred, then
// one whose single-mode range roughly fits, then the default.
int pickStandard(double f)
{
    const QList<WaveguideStandard> &rows = waveguideStandards();
    double inBandDistance = 1e300, nearCutoffDistance = 1e300;
    int inBand = -1, nearCutoff = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const WaveguideStandard &row = rows[i];
        if (!row.standardBand)
            continue;
        // Distance from the band centre as a ratio, so that it weighs the same at low and high
        // frequencies. At 10 GHz the bands of WR-112, WR-90 and WR-75 all fit, and WR-90 wins with
        // 0.03 against 0.16 and 0.22.
        const double d = std::fabs(std::log(f / ((row.fLow + row.fHigh) * 0.5)));
        if (row.fLow <= f && f <= row.fHigh && d < inBandDistance) {
            inBand = i;
            inBandDistance = d;
        }
        const double fc = row.cutoffH10();
        // Matters for frequencies outside every band: 1.05 GHz still finds WR-650 and 112 GHz
        // finds WR-10. Zero, negative or NaN input passes neither test and ends at the default.
        if (1.1 * fc < f && f < 1.95 * fc && d < nearCutoffDistance) {
            nearCutoff = i;
            nearCutoffDistance = d;
        }
    }
    if (inBand >= 0)
        return inBand;
    return nearCutoff >= 0 ? nearCutoff : defaultStandard();
}

QStringList standardChoices()
{
    QStringList choices;
    for (const WaveguideStandard &row : waveguideStandards()) {
        // One text per row, without skipping any, because the position in this list is the value
        // of the "std" parameter.
        choices.append(tr("%1 — %2x%3 мм, %4-%5 ГГц%6", "%1 - %2x%3 mm, %4-%5 GHz%6")
                           .arg(row.name, QString::number(row.a, 'g', 5), QString::number(row.b, 'g', 5),
                                QString::number(row.fLow, 'g', 4), QString::number(row.fHigh, 'g', 4),
                                row.standardBand ? QString() : tr(" (расч.)", " (calc.)")));
    }
    return choices;
}

const QList<Substrate> &substrates()
{
    return perLanguage<makeSubstrates>();
}

QStringList substrateChoices()
{
    QStringList choices;
    for (const Substrate &s : substrates()) {
        choices.append(tr("%1 — eps %2, h %3 мм", "%1 - eps %2, h %3 mm")
                           .arg(s.name, QString::number(s.eps, 'g', 6), QString::number(s.h, 'g', 6)));
    }
    return choices;
}

Param standardParam()
{
    // The value stored under "std" is a row index into waveguideStandards(). The texts are those
    // of the language current at this call.
    return choiceParam(
        QStringLiteral("std"), tr("Сечение волновода", "Waveguide cross-section"), standardChoices(),
        defaultStandard(),
        tr("EIA/IEC — размеры и полоса по стандарту; ГОСТ 20900-75 — сечение по стандарту, полоса расчётная "
           "1.25-1.9 fc. Ядро двумерное: в расчёт идёт только широкая стенка a.",
           "EIA/IEC: dimensions and band from the standard; GOST 20900-75: cross-section from the standard, band "
           "calculated as 1.25-1.9 fc. The kernel is two-dimensional: only the broad wall a enters the "
           "calculation."));
}

Param standardParam(int index)
{
    // For a sample that starts from another cross-section. The index is not checked here and must
    // be a row of the table, as pickStandard returns it; it also becomes the default that
    // isDefault compares with.
    return choiceParam(QStringLiteral("std"), tr("Сечение волновода", "Waveguide cross-section"), standardChoices(),
                       index, QString());
}

} // namespace tpl::samples
