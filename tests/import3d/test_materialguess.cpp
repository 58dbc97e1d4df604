/*
 * Checks recognizeMaterial, which turns a free-form body name into a material class, a
 * permittivity, a skip flag and a label. The cases are tables of Row values, and expectGuess runs
 * each one in English and in Russian: the label follows the language, while the other results must
 * stay the same. Between them the tables fix the order in which competing words win and the word
 * boundaries that keep short names from matching inside longer ones.
 */
#include "languageguard.h"
#include "materialguess.h"

#include <gtest/gtest.h>

using namespace import3d;

namespace {

// The numeric codes expected in MaterialGuess::material. Metal is 0, the same value an
// unrecognised name leaves there, so the number means something only when found is true.
enum { Metal = 0, Wall = 1, Absorber = 2, Dielectric = 3 };

struct Row {
    // UTF-8 text, since many names are Cyrillic; expectGuess converts it with fromUtf8.
    const char *name;
    int material;   // -1: nothing recognised
    // Stays 1.0 for metals, walls, absorbers and air; only real dielectrics carry another value.
    double eps;
    const char *english;
    const char *russian;
    // Defaulted so that only the air rows have to spell it out.
    bool skip = false;
};

// Checks one name in both languages. The name's own language is independent of the interface
// language, so "МЕДЬ" has to give "copper" in the English pass and "медь" in the Russian one.
void expectGuess(const Row &r)
{
    for (bool english : {true, false}) {
        // Lives for one pass of the loop, so each recognition runs under its own language.
        LanguageGuard language(english);
        SCOPED_TRACE(testing::Message() << '"' << r.name << "\" in " << (english ? "English" : "Russian"));
        const MaterialGuess g = recognizeMaterial(QString::fromUtf8(r.name));
        // A miss must leave every field at its default. The label columns of such a row are not
        // read, which is why the tables leave them blank.
        if (r.material < 0) {
            EXPECT_FALSE(g.found) << g.label.toStdString();
            EXPECT_FALSE(g.skip);
            EXPECT_EQ(g.material, 0);
            EXPECT_EQ(g.eps, 1.0);
            EXPECT_TRUE(g.label.isEmpty());
            // Goes on to the other language; returning here would leave the Russian pass
            // unchecked.
            continue;
        }
        EXPECT_TRUE(g.found);
        EXPECT_EQ(g.skip, r.skip);
        EXPECT_EQ(g.material, r.material);
        // Compares within a few units in the last place, whereas a miss has to give exactly 1.0.
        EXPECT_DOUBLE_EQ(g.eps, r.eps);
        EXPECT_EQ(g.label, QString::fromUtf8(english ? r.english : r.russian));
    }
}

} // namespace

TEST(RecognizeMaterial, SubstratesAndPlasticsWithTheirPermittivity)
{
    // Several names contain words of more than one material, so the more specific one has to win:
    // "Alumina substrate" gives 9.8, not the 2.0 of a plain "Substrate". That last row is the
    // fallback, whose label asks the user to check the value. Labels print the number without
    // trailing zeros: 6.0 appears as "eps 6", 80.0 as "eps 80".
    const Row rows[] = {
        {"FR4", Dielectric, 4.4, "FR-4 (eps 4.4)", "FR-4 (eps 4.4)"},
        {"FR-4 board", Dielectric, 4.4, "FR-4 (eps 4.4)", "FR-4 (eps 4.4)"},
        // A fibre-glass laminate is FR-4, not glass.
        {"Fiberglass", Dielectric, 4.4, "FR-4 (eps 4.4)", "FR-4 (eps 4.4)"},
        {"Плата стеклотекстолит", Dielectric, 4.4, "FR-4 (eps 4.4)", "FR-4 (eps 4.4)"},
        {"G10 spacer", Dielectric, 4.4, "FR-4 (eps 4.4)", "FR-4 (eps 4.4)"},
        {"rogers 4003", Dielectric, 3.55, "Rogers RO4003C (eps 3.55)", "Rogers RO4003C (eps 3.55)"},
        {"Rogers RO4350B", Dielectric, 3.66, "Rogers RO4350B (eps 3.66)", "Rogers RO4350B (eps 3.66)"},
        {"RT/duroid 5880", Dielectric, 2.2, "RT/duroid 5880 (eps 2.2)", "RT/duroid 5880 (eps 2.2)"},
        {"Teflon insert", Dielectric, 2.1, "PTFE / Teflon (eps 2.1)", "фторопласт / PTFE (eps 2.1)"},
        {"ФТОРОПЛАСТ-4", Dielectric, 2.1, "PTFE / Teflon (eps 2.1)", "фторопласт / PTFE (eps 2.1)"},
        // The ceramic row comes before the generic substrate and the metal.
        {"Alumina substrate", Dielectric, 9.8, "alumina ceramic (eps 9.8)", "алюмооксидная керамика (eps 9.8)"},
        {"Поликор", Dielectric, 9.8, "alumina ceramic (eps 9.8)", "алюмооксидная керамика (eps 9.8)"},
        {"fused silica", Dielectric, 3.8, "quartz (eps 3.8)", "кварц (eps 3.8)"},
        // Acrylic glass is not glass.
        {"Acrylic glass", Dielectric, 2.6, "acrylic glass (eps 2.6)", "оргстекло (eps 2.6)"},
        {"Glass window", Dielectric, 6.0, "glass (eps 6)", "стекло (eps 6)"},
        {"PE", Dielectric, 2.25, "polyethylene (eps 2.25)", "полиэтилен (eps 2.25)"},
        {"Rexolite lens", Dielectric, 2.55, "polystyrene (eps 2.55)", "полистирол (eps 2.55)"},
        {"polypropylene", Dielectric, 2.2, "polypropylene (eps 2.2)", "полипропилен (eps 2.2)"},
        {"ABS housing", Dielectric, 2.8, "ABS plastic (eps 2.8)", "ABS-пластик (eps 2.8)"},
        {"pla", Dielectric, 2.7, "PLA plastic (eps 2.7)", "PLA-пластик (eps 2.7)"},
        {"Капрон", Dielectric, 3.5, "polyamide (eps 3.5)", "полиамид (eps 3.5)"},
        {"Silicon wafer", Dielectric, 11.7, "silicon (eps 11.7)", "кремний (eps 11.7)"},
        {"вода", Dielectric, 80.0, "water (eps 80)", "вода (eps 80)"},
        {"Резина", Dielectric, 3.0, "rubber (eps 3)", "резина (eps 3)"},
        {"Substrate", Dielectric, 2.0, "dielectric (check eps)", "диэлектрик (eps уточните)"},
    };
    for (const Row &r : rows)
        expectGuess(r);
}

TEST(RecognizeMaterial, MetalsInEnglishAndRussianAnyLetterCase)
{
    // A grade alone is enough: "6061 bracket" is aluminium and "ВТ6" titanium. In "лист М1" the
    // letter М counts as copper because a digit follows it. "perfect electric conductor" must be
    // tested before the bare "conductor", which gives only the general "metal", as "tin" does too.
    const Row rows[] = {
        {"Copper plate", Metal, 1.0, "copper", "медь"},
        {"МЕДЬ", Metal, 1.0, "copper", "медь"},
        {"лист М1", Metal, 1.0, "copper", "медь"},
        {"Aluminium housing", Metal, 1.0, "aluminium", "алюминий"},
        {"корпус АМг6", Metal, 1.0, "aluminium", "алюминий"},
        {"6061 bracket", Metal, 1.0, "aluminium", "алюминий"},
        // A steel grade written in Cyrillic capitals.
        {"12Х18Н10Т", Metal, 1.0, "steel", "сталь"},
        {"Ст3 flange", Metal, 1.0, "steel", "сталь"},
        {"Stainless screw", Metal, 1.0, "steel", "сталь"},
        {"Латунь Л63", Metal, 1.0, "brass", "латунь"},
        {"bronze", Metal, 1.0, "bronze", "бронза"},
        {"Ag coating", Metal, 1.0, "silver", "серебро"},
        {"Au", Metal, 1.0, "gold", "золото"},
        {"ВТ6", Metal, 1.0, "titanium", "титан"},
        {"Tungsten", Metal, 1.0, "tungsten", "вольфрам"},
        {"Inconel", Metal, 1.0, "nickel", "никель"},
        {"чугун", Metal, 1.0, "iron", "железо"},
        {"tin", Metal, 1.0, "metal", "металл"},
        {"PEC", Metal, 1.0, "perfect conductor", "идеальный проводник"},
        {"perfect electric conductor", Metal, 1.0, "perfect conductor", "идеальный проводник"},
        {"Идеальный проводник", Metal, 1.0, "perfect conductor", "идеальный проводник"},
        {"conductor", Metal, 1.0, "metal", "металл"},
        {"Металл", Metal, 1.0, "metal", "металл"},
    };
    for (const Row &r : rows)
        expectGuess(r);
}

TEST(RecognizeMaterial, AirIsSkippedAbsorbersAndWallsComeFirst)
{
    // Air keeps the Dielectric code with permittivity 1 and is told apart by the skip flag in the
    // last column. "absorbing metal" and "Magnetic Wall" show that absorber and wall words are
    // settled before the general metal and dielectric ones; there the flag stays false, so the
    // body is kept.
    const Row rows[] = {
        {"Air box", Dielectric, 1.0, "air / vacuum", "воздух / вакуум", true},
        {"VACUUM", Dielectric, 1.0, "air / vacuum", "воздух / вакуум", true},
        {"Воздух в корпусе", Dielectric, 1.0, "air / vacuum", "воздух / вакуум", true},
        // Row order: air before the metal a name also mentions.
        {"void in copper", Dielectric, 1.0, "air / vacuum", "воздух / вакуум", true},
        {"Eccosorb", Absorber, 1.0, "absorber", "поглотитель"},
        {"RAM", Absorber, 1.0, "absorber", "поглотитель"},
        {"Радиопоглощающий материал", Absorber, 1.0, "absorber", "поглотитель"},
        {"absorbing metal", Absorber, 1.0, "absorber", "поглотитель"},
        {"PMC", Wall, 1.0, "magnetic wall", "магнитная стенка"},
        {"Magnetic Wall", Wall, 1.0, "magnetic wall", "магнитная стенка"},
        {"Магнитная стенка", Wall, 1.0, "magnetic wall", "магнитная стенка"},
    };
    for (const Row &r : rows)
        expectGuess(r);
}

TEST(RecognizeMaterial, ShortNamesMatchOnlyAsWholeWords)
{
    // The misses hold a short name inside a longer word, as "Chair" holds "air" and "Tram" holds
    // "ram". The hits at the end show what does count as a boundary: the ends of the string,
    // spaces and a hyphen, so "cu-plate" is copper. "водаэ" fails because the extra letter
    // continues the word.
    const Row rows[] = {
        {"Chair", -1, 1.0, "", ""},      // air inside a word
        {"Airbag", -1, 1.0, "", ""},
        {"Pipe", -1, 1.0, "", ""},       // pe
        {"Silicone", -1, 1.0, "", ""},   // silicon
        {"Tram", -1, 1.0, "", ""},       // ram
        {"Cubes", -1, 1.0, "", ""},      // cu
        {"Bag", -1, 1.0, "", ""},        // ag
        {"Tables", -1, 1.0, "", ""},     // abs
        {"Лемма", -1, 1.0, "", ""},      // м with no digit
        {"", -1, 1.0, "", ""},
        {"   ", -1, 1.0, "", ""},
        {"Part1", -1, 1.0, "", ""},
        {"Корпус", -1, 1.0, "", ""},
        // A Cyrillic letter counts as a word character for the boundaries.
        {"Вода", Dielectric, 80.0, "water (eps 80)", "вода (eps 80)"},
        {"водаэ", -1, 1.0, "", ""},
        {" cu ", Metal, 1.0, "copper", "медь"},
        {"cu-plate", Metal, 1.0, "copper", "медь"},
    };
    for (const Row &r : rows)
        expectGuess(r);
}
