// The registry's lists: categories and samples once per language, the
// look-ups by id and category, and the kernel runs the samples page shows
// at the defaults.
#include "registry.h"
#include "samplestesthelpers.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <cstdio>

using namespace tpl::samples;

namespace {

// The order matters: the registry test compares these ids with the first nine samples position by
// position. The run tests use the same list to require a kernel run for each of them.
const char *const kWaveguideOrder[] = {"wg_section", "wg_iris", "wg_post",   "wg_step", "wg_bend",
                                       "wg_tee",     "wg_filter", "wg_window", "wg_load"};

// The grid line of a kernel run as the built task gives it.
QString GridText(const tpl::Project &p)
{
    // Must match the recorded English text character for character, so callers need the English
    // language set. The cell counts are rounded because a quotient such as length / step can land
    // just beside a whole number. The 'g' format with ten digits prints a step as 1.42875 or 1,
    // without trailing zeros.
    return QStringLiteral("grid %1x%2, step %3 mm, TIME %4 ns, steps %5")
        .arg(std::lround((p.xMax - p.xMin) / p.delta))
        .arg(std::lround((p.yMax - p.yMin) / p.delta))
        .arg(p.delta, 0, 'g', 10)
        .arg(p.runTime)
        .arg(p.stepCount());
}

} // namespace

// Runs in both languages because each has its own list, and a sample added to just one of them
// would otherwise go unnoticed.
TEST(SampleRegistry, ListsTheWaveguidesFirstInTheLibraryOrderWithUniqueIds)
{
    for (bool english : {false, true}) {
        samplestest::LanguageGuard language(english);
        const QList<Sample> &samples = all();
        // Stops the test before the loop below indexes the first nine entries of a shorter list.
        ASSERT_GE(samples.size(), 9);
        QSet<QString> ids;
        for (const Sample &s : samples) {
            EXPECT_FALSE(ids.contains(s.id)) << s.id.toStdString();
            ids.insert(s.id);
            // A sample without a builder could be listed but not built.
            EXPECT_TRUE(bool(s.builder)) << s.id.toStdString();
        }
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(samples[i].id, kWaveguideOrder[i]);
            EXPECT_EQ(samples[i].category, "waveguide");
            EXPECT_EQ(samples[i].kernel, 0);
        }
        EXPECT_EQ(inCategory("waveguide").size(), 9);
    }
}

TEST(SampleRegistry, FindIsExactInCaseAndUnknownIdsGiveNothing)
{
    const Sample *filter = find("wg_filter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->id, "wg_filter");
    EXPECT_EQ(find("wg_filter"), filter);  // points into the one list
    EXPECT_EQ(find("WG_FILTER"), nullptr);
    EXPECT_EQ(find("wg_filte"), nullptr);
    // An empty id is an ordinary miss and gives a null pointer, like a wrong case or a shortened
    // name.
    EXPECT_EQ(find(QString()), nullptr);
    EXPECT_TRUE(inCategory("no such category").isEmpty());
    EXPECT_TRUE(inCategory("Waveguide").isEmpty());
    const QList<const Sample *> guides = inCategory("waveguide");
    ASSERT_FALSE(guides.isEmpty());
    // Compares addresses, not contents: inCategory hands out pointers into the list that all()
    // returns, so a sample has one identity however it is looked up.
    EXPECT_EQ(guides.first(), &all().first());
}

// Samples are passed around as pointers into these lists, so switching the language must neither
// rebuild nor move them. The test takes the Russian addresses, switches to English and back, and
// expects the same addresses again.
TEST(SampleRegistry, EachLanguageKeepsTheListItWasFirstBuiltWith)
{
    // Declared outside the block so that the addresses outlive the first guard and can be compared
    // under the later ones.
    const QList<Sample> *russianList;
    const QList<Category> *russianCategories;
    {
        samplestest::LanguageGuard russian(false);
        russianList = &all();
        russianCategories = &categories();
        EXPECT_EQ(&all(), russianList);
    }
    {
        samplestest::LanguageGuard english(true);
        // English must get a list of its own; translating the shared one in place would change the
        // titles under pointers already handed out.
        EXPECT_NE(&all(), russianList);
        EXPECT_EQ(all().first().title, "Rectangular waveguide section");
        EXPECT_EQ(categories().at(3).title, "Media, plasma, RCS");
    }
    samplestest::LanguageGuard russian(false);
    EXPECT_EQ(&all(), russianList);
    EXPECT_EQ(&categories(), russianCategories);
    EXPECT_EQ(all().first().title, "Отрезок прямоугольного волновода");
    EXPECT_EQ(categories().at(3).title, "Среды, плазма, ЭПР");
}

// The position is part of the contract, because other tests reach a category by its index, such as
// 3 for media. The ids are the same in both languages and only the titles switch.
TEST(SampleRegistry, FiveCategoriesInOrder)
{
    struct Row
    {
        const char *id, *titleRu, *titleEn, *subtitleEn;
    };
    const Row rows[] = {
        {"waveguide", "Волноводы и узлы", "Waveguides and components",
         "Standard cross-sections, discontinuities, filters"},
        {"antenna", "Антенны", "Antennas", "Radiators, horns, lenses, reflectors, arrays"},
        {"microstrip", "Микрополосковые", "Microstrip", "Planar model: lines, stubs, filters, couplers"},
        {"media", "Среды, плазма, ЭПР", "Media, plasma, RCS", "Inhomogeneous eps, plasma, scattering by bodies"},
        {"lesson", "Учебные задания", "Training tasks", "Author's laboratory work tasks"},
    };
    for (bool english : {false, true}) {
        samplestest::LanguageGuard language(english);
        ASSERT_EQ(categories().size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(categories()[i].id, rows[i].id);
            EXPECT_EQ(categories()[i].title, english ? rows[i].titleEn : rows[i].titleRu);
        }
        if (english) {
            EXPECT_EQ(categories()[4].subtitle, rows[4].subtitleEn);
        }
    }
}

// The samples page shows a kernel run only for the sample it was computed
// for: the run's grid must be the grid the sample builds at its defaults.
TEST(VerifiedRuns, EveryRunMatchesTheGridItsSampleBuildsAtTheDefaults)
{
    // The recorded grid is compared with GridText, which writes English, so the run table has to
    // be read in English too.
    samplestest::LanguageGuard english(true);
    int matched = 0;
    for (const Sample &sample : all()) {
        // A null result means that the sample has no recorded run. It is skipped here, and the
        // loop over the waveguides below makes sure that those nine do have one.
        const VerifiedRun *run = verifiedEntry(sample);
        if (!run)
            continue;
        ++matched;
        // The empty values build the sample at its defaults. If a default changes the grid, the
        // step or the run time, this comparison fails until the run is recorded anew.
        const Build b = build(sample, {});
        std::printf("%s%s\n", qPrintable(samplestest::SampleSummary(b)), qPrintable(run->grid));
        EXPECT_EQ(run->grid, GridText(b.project)) << sample.id.toStdString();
        EXPECT_EQ(run->date.size(), 10);
    }
    for (const char *id : kWaveguideOrder)
        EXPECT_NE(verifiedEntry(*find(id)), nullptr) << id;
    // Catches runs left without a sample: a run whose id is no longer in the library is never
    // matched, so the count falls short of the table's size.
    EXPECT_EQ(matched, verifiedResults().size());
}

TEST(VerifiedRuns, LookUpIsExactInCaseAndRowsReadInBothLanguages)
{
    // Setting the id alone is enough, since the look-up goes by id. The first id differs from a
    // recorded one only in case; the second belongs to a real sample that has no run.
    Sample shouting;
    shouting.id = "WG_SECTION";
    EXPECT_EQ(verifiedEntry(shouting), nullptr);
    shouting.id = "ant_array";
    EXPECT_EQ(verifiedEntry(shouting), nullptr);

    {
        samplestest::LanguageGuard english(true);
        const VerifiedRun *tee = verifiedEntry(*find("wg_tee"));
        ASSERT_NE(tee, nullptr);
        EXPECT_EQ(tee->grid, "grid 304x175, step 0.5715 mm, TIME 20 ns, steps 33");
        ASSERT_EQ(tee->rows.size(), 3);
        EXPECT_EQ(tee->rows[0].label, "8.2 GHz");
        EXPECT_EQ(tee->rows[0].value, "|S11| -9.1 dB, |S21| -2.6 dB, |S31| -4.8 dB");
        const VerifiedRun *load = verifiedEntry(*find("wg_load"));
        ASSERT_NE(load, nullptr);
        ASSERT_EQ(load->rows.size(), 9);
        // Where a sample was run in several variants, the label carries the variant in brackets
        // after the frequency. Row 3 is the flat absorber at 8.2 GHz and row 8, read in Russian
        // below, is the wedge at 12.4 GHz.
        EXPECT_EQ(load->rows[3].label, "8.2 GHz (flat absorber)");
        EXPECT_EQ(load->rows[0].value, "|S11| -0.0 dB");
    }
    samplestest::LanguageGuard russian(false);
    const VerifiedRun *tee = verifiedEntry(*find("wg_tee"));
    ASSERT_NE(tee, nullptr);
    // The words and units are translated, while the numbers, the decimal point and TIME stay as
    // they are.
    EXPECT_EQ(tee->grid, "сетка 304x175, шаг 0.5715 мм, TIME 20 нс, шагов 33");
    EXPECT_EQ(tee->rows[0].label, "8.2 ГГц");
    EXPECT_EQ(tee->rows[0].value, "|S11| -9.1 дБ, |S21| -2.6 дБ, |S31| -4.8 дБ");
    EXPECT_EQ(verifiedEntry(*find("wg_load"))->rows[8].label, "12.4 ГГц (клин)");
}

// Four of the five antennas have a kernel run; the lens horn's two rows are
// its two variants.
TEST(VerifiedRuns, AntennaRunsNameTheirGridAndTheLensVariants)
{
    {
        samplestest::LanguageGuard english(true);
        const VerifiedRun *horn = verifiedEntry(*find("ant_horn"));
        ASSERT_NE(horn, nullptr);
        EXPECT_EQ(horn->grid, "grid 203x168, step 1.42875 mm, TIME 20 ns, steps 1");
        ASSERT_EQ(horn->rows.size(), 1);
        EXPECT_EQ(horn->rows[0].label, "10 GHz");
        EXPECT_EQ(horn->rows[0].value, "|S11| -31.5 dB");
        const VerifiedRun *lens = verifiedEntry(*find("ant_lens_horn"));
        ASSERT_NE(lens, nullptr);
        // Both variants must be present before the rows are indexed. They share one run entry and
        // one grid line and differ by label: row 0 is without the lens, row 1 with it.
        ASSERT_EQ(lens->rows.size(), 2);
        EXPECT_EQ(lens->rows[0].label, "10 GHz (without lens)");
        EXPECT_EQ(lens->rows[1].label, "10 GHz (with lens)");
        EXPECT_EQ(lens->rows[1].value, "|S11| -14.7 dB");
        EXPECT_EQ(verifiedEntry(*find("ant_reflector"))->grid, "grid 210x294, step 1.42875 mm, TIME 25 ns, steps 1");
        EXPECT_EQ(verifiedEntry(*find("ant_array")), nullptr);
        // Ordered by id: the antennas come first.
        EXPECT_EQ(verifiedResults().first().id, "ant_horn");
    }
    samplestest::LanguageGuard russian(false);
    const VerifiedRun *lens = verifiedEntry(*find("ant_lens_horn"));
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->grid, "сетка 209x189, шаг 1.42875 мм, TIME 20 нс, шагов 2");
    EXPECT_EQ(lens->rows[0].label, "10 ГГц (без линзы)");
    EXPECT_EQ(lens->rows[1].label, "10 ГГц (с линзой)");
    EXPECT_EQ(lens->rows[0].value, "|S11| -28.9 дБ");
}

// The whole library: every family in its order, and a kernel run for every
// built-in sample but the five never run, the same in both languages.
TEST(VerifiedRuns, EveryBuiltInSampleButFiveHasItsRunInBothLanguages)
{
    const QStringList neverRun = {"ant_array", "ms_tdr", "ms_delay", "les_demo_h", "les_demo_x"};
    // Index 0 holds the Russian table and index 1 the English one, as the bool loop variable is
    // used as the index. The tables are kept by value, so they can be compared after the guards
    // have gone.
    QList<VerifiedRun> tables[2];
    for (bool english : {false, true}) {
        samplestest::LanguageGuard language(english);
        const QList<Sample> &samples = all();
        // The family sizes below add up to this total, 9 + 5 + 14 + 11 + 7 = 46, and taking off
        // the five samples never run leaves 41 runs. A new sample needs its family count and the
        // total raised, and either a run or a place in neverRun.
        ASSERT_EQ(samples.size(), 46);
        const char *const categoryOrder[] = {"waveguide", "antenna", "microstrip", "media", "lesson"};
        const int counts[] = {9, 5, 14, 11, 7};
        // Runs on across the families instead of starting again at 0, so each family must begin
        // right where the one before it ends.
        int at = 0;
        for (int c = 0; c < 5; ++c) {
            for (int i = 0; i < counts[c]; ++i, ++at)
                EXPECT_EQ(samples[at].category, categoryOrder[c]) << samples[at].id.toStdString();
        }
        tables[english] = verifiedResults();
        ASSERT_EQ(tables[english].size(), 41);
        // Strictly less, not less or equal, so the same check proves the order and rules out a
        // repeated id.
        for (int i = 1; i < tables[english].size(); ++i)
            EXPECT_LT(tables[english][i - 1].id, tables[english][i].id) << "ordered by id, each once";
        int withRun = 0;
        for (const Sample &s : samples) {
            const bool has = verifiedEntry(s) != nullptr;
            // Works both ways: a sample outside the list must have a run, and one in the list must
            // have none, so a newly recorded run also means removing its id there.
            EXPECT_EQ(has, !neverRun.contains(s.id)) << s.id.toStdString();
            withRun += has;
        }
        EXPECT_EQ(withRun, 41);
    }
    const QList<VerifiedRun> &ru = tables[0], &en = tables[1];
    for (int i = 0; i < 41; ++i) {
        SCOPED_TRACE(en[i].id.toStdString());
        EXPECT_EQ(ru[i].id, en[i].id);
        EXPECT_EQ(ru[i].date, en[i].date);
        // The first runs, and the rerun of the rows the table had wrong.
        EXPECT_TRUE(en[i].date == "2026-10-26" || en[i].date == "2026-10-27" || en[i].date == "2026-12-15");
        // Fatal, because the loop below indexes both row lists with one counter.
        ASSERT_EQ(ru[i].rows.size(), en[i].rows.size());
        // The second word of the grid line is the cell count, such as "304x175,", which has no
        // words to translate and must agree exactly.
        EXPECT_EQ(ru[i].grid.section(' ', 1, 1), en[i].grid.section(' ', 1, 1));
        for (int r = 0; r < en[i].rows.size(); ++r) {
            // A copy, because replace() changes the string in place and the table is const. After
            // the unit is swapped the two texts must be equal, so a figure corrected in one
            // language only is caught here.
            QString english = en[i].rows[r].value;
            EXPECT_EQ(ru[i].rows[r].value, english.replace(" dB", " дБ"));
        }
    }
    samplestest::LanguageGuard english(true);
    const VerifiedRun *wg = verifiedEntry(*find("les_lr1_wg"));
    ASSERT_NE(wg, nullptr);
    EXPECT_EQ(wg->grid, "grid 155x78, step 1 mm, TIME 115 ns, steps 17");
    EXPECT_EQ(wg->rows[0].value, "|S11| -32.4 dB, |S21| -0.0 dB");
    EXPECT_EQ(verifiedEntry(*find("les_horn_demo"))->grid, "grid 240x200, step 1 mm, TIME 3 ns, steps 1");
    // The table is ordered by id, not in library order: there wg_load closes the waveguides and
    // the lessons come last.
    EXPECT_EQ(verifiedResults().last().id, "wg_window");
}
