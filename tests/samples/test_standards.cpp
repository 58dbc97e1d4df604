// The waveguide and substrate tables: their rows and choice texts in both
// languages, and the rule that picks a cross-section for a frequency.
#include "standards.h"

#include "samplestesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tpl::samples;

using samplestest::LanguageGuard;

TEST(WaveguideStandards, TablesHoldTheRowsAndCalculatedBandsInBothLanguages)
{
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        // The rows are fetched inside the guard, since names and families depend on the language
        // while sizes and bands do not.
        const QList<WaveguideStandard> &rows = waveguideStandards();
        ASSERT_EQ(rows.size(), 46);
        EXPECT_EQ(rows[0].name, "WR-650 / R14");
        EXPECT_EQ(rows[21].name, "WR-10 / R900");
        EXPECT_EQ(rows[21].family, "EIA / IEC");
        EXPECT_TRUE(rows[21].standardBand);
        EXPECT_EQ(rows[35].name, english ? "GOST 28.5x12.6" : QString::fromUtf8("ГОСТ 28.5x12.6"));
        EXPECT_EQ(rows[35].family, english ? "GOST 20900-75" : QString::fromUtf8("ГОСТ 20900-75"));
        // False marks a band that is calculated from the width instead of taken from the standard;
        // the choice texts show it as "(calc.)".
        EXPECT_FALSE(rows[35].standardBand);
        struct Band
        {
            int index;
            double fLow, fHigh;
        };
        // These bands run from 1.25 to 1.9 times the cutoff, rounded to two decimals. Row 22 is
        // 292 mm wide, so its cutoff is 299.79 / 584 = 0.5133 GHz and the band is 0.64 to 0.98.
        for (const Band &band : {Band{22, 0.64, 0.98}, Band{36, 8.15, 12.38}, Band{45, 78.07, 118.67},
                                 Band{30, 2.6, 3.96}}) {
            EXPECT_EQ(rows[band.index].fLow, band.fLow) << band.index;
            EXPECT_EQ(rows[band.index].fHigh, band.fHigh) << band.index;
        }
        // The default is an index into this table, so a row inserted before it would silently
        // change which guide the samples start with.
        EXPECT_EQ(defaultStandard(), 10);
        EXPECT_NEAR(rows[10].cutoffH10(), 6.557, 5e-4);
    }
}

TEST(WaveguideStandards, PickingPrefersTheNearestStandardBandThenTheSingleModeWindow)
{
    struct Case
    {
        double f;
        int row;
    };
    // Row 10 covers 8.2 to 12.4 GHz with its centre at 10.3, just 0.3 from 10. At 12.4 it still
    // holds the frequency, but its centre is 2.1 away and row 11 wins. At 0.7 the calculated band
    // of row 22 would fit, yet such bands are not considered and the default is returned.
    const Case cases[] = {
        {10, 10},    // three bands hold it; row 10's centre is nearest
        {1.0, 0},    // no band, but row 0's window above its cutoff
        {0.5, 10},   // nothing fits: the default
        {200, 10},
        {0.7, 10},   // only a calculated band holds it
        {12.4, 11},  // band edges count as inside
        {111, 21},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickStandard(c.f), c.row) << c.f;
}

TEST(WaveguideStandards, ChoiceTextsAndTheCrossSectionParameter)
{
    struct Case
    {
        bool english;
        const char *gost;
        const char *wr90;
        const char *substrate;
        const char *label;
    };
    // The languages differ in the dash too: a hyphen in English, a long dash in Russian. Sizes and
    // frequencies keep the decimal point in both.
    const Case cases[] = {
        {true, "GOST 292x146 - 292x146 mm, 0.64-0.98 GHz (calc.)", "WR-90 / R100 - 22.86x10.16 mm, 8.2-12.4 GHz",
         "Rogers RT/duroid 5880 - eps 2.2, h 0.787 mm", "Waveguide cross-section"},
        {false, "ГОСТ 292x146 — 292x146 мм, 0.64-0.98 ГГц (расч.)", "WR-90 / R100 — 22.86x10.16 мм, 8.2-12.4 ГГц",
         "Rogers RT/duroid 5880 — eps 2.2, h 0.787 мм", "Сечение волновода"},
    };
    for (const Case &c : cases) {
        LanguageGuard language(c.english);
        const QStringList choices = standardChoices();
        ASSERT_EQ(choices.size(), 46);
        EXPECT_EQ(choices[22], QString::fromUtf8(c.gost));
        EXPECT_EQ(choices[10], QString::fromUtf8(c.wr90));
        // Row 36 has a calculated band, so its text must carry the mark at the end, while row 10
        // with its standard band has none.
        EXPECT_EQ(choices[36].endsWith(c.english ? " (calc.)" : QString::fromUtf8(" (расч.)")), true);
        const QStringList substrateTexts = substrateChoices();
        ASSERT_EQ(substrateTexts.size(), 9);
        EXPECT_EQ(substrateTexts[3], QString::fromUtf8(c.substrate));

        // Without an argument the parameter starts at the default row and explains itself in a
        // hint. With an explicit index, as below, the hint stays empty.
        const Param withHint = standardParam();
        EXPECT_EQ(withHint.key, "std");
        EXPECT_EQ(withHint.label, QString::fromUtf8(c.label));
        EXPECT_EQ(withHint.kind, 2);
        EXPECT_EQ(withHint.value, 10.0);
        // The value is a row index, so the last of 46 rows is 45. The order of the choices
        // therefore has to match the table.
        EXPECT_EQ(withHint.max, 45.0);
        EXPECT_FALSE(withHint.hint.isEmpty());
        EXPECT_EQ(withHint.choices, choices);
        const Param atIndex = standardParam(4);
        EXPECT_EQ(atIndex.value, 4.0);
        EXPECT_TRUE(atIndex.hint.isEmpty());
    }
}

TEST(Substrates, EveryRowReadsAsListedInBothLanguages)
{
    // Both lists stand in table order, since the parameter stores a position and not a name.
    // Grades sold under Russian names change their spelling with the language, the others just the
    // dash and the unit.
    const char *english[] = {
        "FR-4 - eps 4.4, h 1.5 mm",           "Rogers RO4003C - eps 3.38, h 0.508 mm",
        "Rogers RO4350B - eps 3.48, h 0.762 mm", "Rogers RT/duroid 5880 - eps 2.2, h 0.787 mm",
        "FAF-4D - eps 2.5, h 1 mm",           "FLAN-2.8 - eps 2.8, h 1 mm",
        "FLAN-5 - eps 5, h 1 mm",             "FLAN-10 - eps 10, h 1 mm",
        "Polikor (Al2O3) - eps 9.8, h 1 mm",
    };
    const char *russian[] = {
        "FR-4 — eps 4.4, h 1.5 мм",           "Rogers RO4003C — eps 3.38, h 0.508 мм",
        "Rogers RO4350B — eps 3.48, h 0.762 мм", "Rogers RT/duroid 5880 — eps 2.2, h 0.787 мм",
        "ФАФ-4Д — eps 2.5, h 1 мм",           "ФЛАН-2.8 — eps 2.8, h 1 мм",
        "ФЛАН-5 — eps 5, h 1 мм",             "ФЛАН-10 — eps 10, h 1 мм",
        "Поликор (Al2O3) — eps 9.8, h 1 мм",
    };
    for (bool inEnglish : {true, false}) {
        LanguageGuard language(inEnglish);
        const QStringList texts = substrateChoices();
        ASSERT_EQ(texts.size(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(texts[i], QString::fromUtf8(inEnglish ? english[i] : russian[i])) << i;
        // The notes are not part of the choice texts, so their translation is checked separately
        // on the first and last rows.
        EXPECT_EQ(substrates()[0].note,
                  inEnglish ? "glass-epoxy laminate, eps 4.3-4.7" : QString::fromUtf8("стеклотекстолит, eps 4.3-4.7"));
        EXPECT_EQ(substrates()[8].note, inEnglish ? "VK-100 ceramic" : QString::fromUtf8("керамика ВК-100"));
    }
}
