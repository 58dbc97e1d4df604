/*
 * Guesses a body's material from its name by trying an ordered list of regular expressions and
 * taking the first that matches. The rows are plain constants and their compiled forms sit in a
 * parallel array built once, so an index means the same row in both. A hit copies the row's code,
 * eps, skip flag and label into the result; a miss leaves the result at its defaults.
 */
#include "materialguess.h"

#include "language.h"

#include <QRegularExpression>

#include <array>
#include <iterator>

namespace import3d {

namespace {

// These numbers leave through MaterialGuess::material and agree with the codes in
// parseMaterialSpec and materialSpec, where 3 is the one stored with an eps. Renumbering here
// alone would turn one material into another.
enum Material { Metal = 0, MagneticWall = 1, Absorber = 2, Dielectric = 3 };

// One recognition rule. Rows that are not dielectric hold eps 1.0 as a filler, and skip is set for
// the air and vacuum row alone.
struct Row {
    // Literal letters must be lower case: the name is lower-cased first and the match itself is
    // case-sensitive.
    const char *pattern;
    int material;
    double eps;
    bool skip;
    const char *russian;
    const char *english;
};

// Order matters: air, absorbers and walls first; named substrates before the
// generic glass and ceramic; "alumina" (ceramic) before "alumin" (metal); the
// generic dielectric after every named one. Every Russian letter, also next
// to digits, is Cyrillic.
const Row kRows[] = {
    {R"(\b(air|vacuum|void)\b|воздух|вакуум)", Dielectric, 1.0, true, "воздух / вакуум", "air / vacuum"},
    {R"(absorb|поглот|eccosorb|\bram\b|радиопоглощ)", Absorber, 1.0, false, "поглотитель", "absorber"},
    {R"(\bpmc\b|magnetic\s*wall|магнитн\w*\s*стен)", MagneticWall, 1.0, false, "магнитная стенка", "magnetic wall"},
    {R"(\bfr-?4\b|стеклотекстолит|fib(er|re)\s*glass|\bg-?10\b)", Dielectric, 4.4, false, "FR-4 (eps 4.4)",
     "FR-4 (eps 4.4)"},
    {R"(ro-?4003|rogers\s*4003)", Dielectric, 3.55, false, "Rogers RO4003C (eps 3.55)", "Rogers RO4003C (eps 3.55)"},
    {R"(ro-?4350|rogers\s*4350)", Dielectric, 3.66, false, "Rogers RO4350B (eps 3.66)", "Rogers RO4350B (eps 3.66)"},
    {R"(5880|duroid)", Dielectric, 2.2, false, "RT/duroid 5880 (eps 2.2)", "RT/duroid 5880 (eps 2.2)"},
    {R"(ptfe|teflon|тефлон|фторопласт|polytetrafluoroethylene)", Dielectric, 2.1, false,
     "фторопласт / PTFE (eps 2.1)", "PTFE / Teflon (eps 2.1)"},
    {R"(alumina|al2o3|поликор|корунд|керамик|ceramic)", Dielectric, 9.8, false,
     "алюмооксидная керамика (eps 9.8)", "alumina ceramic (eps 9.8)"},
    {R"(quartz|fused\s*silica|кварц)", Dielectric, 3.8, false, "кварц (eps 3.8)", "quartz (eps 3.8)"},
    {R"(pmma|plexi|acryl|оргстекл|perspex|lucite)", Dielectric, 2.6, false, "оргстекло (eps 2.6)",
     "acrylic glass (eps 2.6)"},
    {R"(glass|стекл)", Dielectric, 6.0, false, "стекло (eps 6)", "glass (eps 6)"},
    {R"(polyethylene|\bhdpe\b|\bldpe\b|\bpe\b|полиэтилен)", Dielectric, 2.25, false, "полиэтилен (eps 2.25)",
     "polyethylene (eps 2.25)"},
    {R"(polystyrene|полистирол|rexolite|рексолит)", Dielectric, 2.55, false, "полистирол (eps 2.55)",
     "polystyrene (eps 2.55)"},
    {R"(polypropylene|полипропилен)", Dielectric, 2.2, false, "полипропилен (eps 2.2)", "polypropylene (eps 2.2)"},
    {R"(\babs\b)", Dielectric, 2.8, false, "ABS-пластик (eps 2.8)", "ABS plastic (eps 2.8)"},
    {R"(\bpla\b)", Dielectric, 2.7, false, "PLA-пластик (eps 2.7)", "PLA plastic (eps 2.7)"},
    {R"(nylon|polyamide|капрон|полиамид)", Dielectric, 3.5, false, "полиамид (eps 3.5)", "polyamide (eps 3.5)"},
    {R"(silicon\b|кремний)", Dielectric, 11.7, false, "кремний (eps 11.7)", "silicon (eps 11.7)"},
    {R"(\bwater\b|\bвода\b)", Dielectric, 80.0, false, "вода (eps 80)", "water (eps 80)"},
    {R"(rubber|резин)", Dielectric, 3.0, false, "резина (eps 3)", "rubber (eps 3)"},
    {R"(dielectric|диэлектрик|substrate|подложк)", Dielectric, 2.0, false, "диэлектрик (eps уточните)",
     "dielectric (check eps)"},
    {R"(\bpec\b|perfect\s*(electric\w*\s*)?conductor|идеальн\w*\s*проводн)", Metal, 1.0, false,
     "идеальный проводник", "perfect conductor"},
    {R"(copper|\bcu\b|медь|медн|\bм[0-3]\b)", Metal, 1.0, false, "медь", "copper"},
    {R"(alumin|алюмин|\bамг|\bд16|\b6061\b|\b7075\b)", Metal, 1.0, false, "алюминий", "aluminium"},
    {R"(steel|stainless|\baisi\b|\b12х18н10т\b|стал|нерж|\bст\s?[0-9])", Metal, 1.0, false, "сталь", "steel"},
    {R"(brass|латун|\bл6[0-9]\b)", Metal, 1.0, false, "латунь", "brass"},
    {R"(bronze|бронз)", Metal, 1.0, false, "бронза", "bronze"},
    {R"(silver|серебр|\bag\b)", Metal, 1.0, false, "серебро", "silver"},
    {R"(gold|золот|\bau\b)", Metal, 1.0, false, "золото", "gold"},
    {R"(titan|титан|\bвт[0-9])", Metal, 1.0, false, "титан", "titanium"},
    {R"(tungsten|вольфрам)", Metal, 1.0, false, "вольфрам", "tungsten"},
    {R"(nickel|никел|inconel|инконел)", Metal, 1.0, false, "никель", "nickel"},
    {R"(iron|желез|чугун)", Metal, 1.0, false, "железо", "iron"},
    {R"(zinc|цинк|\btin\b|олов|\blead\b|свин)", Metal, 1.0, false, "металл", "metal"},
    {R"(metal|металл|conductor|проводник)", Metal, 1.0, false, "металл", "metal"},
};

constexpr size_t kRowCount = std::size(kRows);
// Adding or removing a row stops the build until this number is changed as well.
static_assert(kRowCount == 36, "the recognition table has 36 rows");

// Compiled on first use and kept for the process: a model may have many
// bodies, each tried against every row twice.
const std::array<QRegularExpression, kRowCount> &compiledPatterns()
{
    // The first call builds the array; C++ makes other threads wait for it, and the returned
    // reference stays valid afterwards.
    static const std::array<QRegularExpression, kRowCount> patterns = [] {
        std::array<QRegularExpression, kRowCount> compiled;
        // Unicode properties make \b and \w accept Cyrillic letters as word characters. Without
        // the option the pattern \bвода\b would miss the plain name "вода".
        for (size_t i = 0; i < kRowCount; ++i)
            compiled[i] = QRegularExpression(QString::fromUtf8(kRows[i].pattern),
                                             QRegularExpression::UseUnicodePropertiesOption);
        return compiled;
    }();
    return patterns;
}

} // namespace

// "FR4 substrate" becomes "fr4 substrate" and stops at the FR-4 row with eps 4.4, before the
// generic substrate row with eps 2.0. "Aluminium" does not contain "alumina", so it passes the
// ceramic row and lands on the aluminium one.
MaterialGuess recognizeMaterial(const QString &name)
{
    // A miss still reads as material 0, the code for metal, so a caller has to look at found
    // first.
    MaterialGuess guess;
    // Untrimmed: surrounding spaces are part of what the patterns see.
    const QString lower = name.toLower();
    if (lower.trimmed().isEmpty())
        return guess;
    const auto &patterns = compiledPatterns();
    for (size_t i = 0; i < kRowCount; ++i) {
        // The search hits anywhere in the name unless the pattern has \b: "silicon\b" refuses
        // "silicone".
        if (!patterns[i].match(lower).hasMatch())
            continue;
        const Row &row = kRows[i];
        guess.found = true;
        guess.skip = row.skip;
        guess.material = row.material;
        guess.eps = row.eps;
        guess.label = tr(row.russian, row.english);
        return guess;
    }
    return guess;
}

} // namespace import3d
