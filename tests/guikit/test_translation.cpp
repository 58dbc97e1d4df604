/*
 * Checks the translation between Russian and English with tables of input and expected text, in
 * both directions. The lookup cases go through the shared dictionary: its own entries plus a few
 * pairs added once before the first case runs. The current language is state kept between calls,
 * so a test whose result depends on it sets it just before the call. The template cases bypass the
 * dictionary: each builds a pattern from its own two texts, matches a finished message against it
 * and carries the values over. The remaining tests cover mnemonic markers, escapes, the choice
 * between two given texts and the noun forms after a count.
 */
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

enum class Lang { Ru, En };

void use(Lang lang)
{
    // The setting outlasts the test that made it, and the cases below mix both languages, so no
    // test may count on the language it finds.
    umxi18n::setLanguage(lang == Lang::Ru ? 1 : 2);
}

// Pairs that the shipped dictionary does not hold, so the mnemonic rules can
// be seen in isolation.
void addTestPairs()
{
    // The marker stands on the first letter in both texts. An input with its marker elsewhere or
    // with none therefore shows whether the answer takes the marker from the dictionary or drops
    // it.
    umxi18n::addPair(QStringLiteral("&Probe Grid..."), QStringLiteral("&Сетка зонда..."));
    // Here "&&" is a literal ampersand and the single "&" a marker. Looked up without its marker,
    // "R&&D Notes" must still be found and must keep both characters of the pair: "Заметки R&&D".
    umxi18n::addPair(QStringLiteral("R&&D &Notes"), QStringLiteral("&Заметки R&&D"));
    // first entry for a key wins, in both directions
    umxi18n::addPair(QStringLiteral("Zeta Probe"), QStringLiteral("Зета первая"));
    // Loses as a translation of "Zeta Probe", but its Russian text is a new key for the way back,
    // so "Зета вторая" still gives "Zeta Probe".
    umxi18n::addPair(QStringLiteral("Zeta Probe"), QStringLiteral("Зета вторая"));
    // The mirror case: the English key is new but the Russian one is taken, so "Зета первая" goes
    // on giving "Zeta Probe" and not "Zeta Other".
    umxi18n::addPair(QStringLiteral("Zeta Other"), QStringLiteral("Зета первая"));
    // equal texts are no pair at all
    umxi18n::addPair(QStringLiteral("Plavex"), QStringLiteral("Plavex"));
}

struct LookupCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    Lang lang;
    const char* input;
    const char* expected;
};

class Lookup : public ::testing::TestWithParam<LookupCase> {
protected:
    // GoogleTest calls this once before the first case of the suite, not before each one. The
    // pairs are not taken out again, so they stay in the dictionary for tests that run later in
    // the same process.
    static void SetUpTestSuite() { addTestPairs(); }
};

TEST_P(Lookup, GivesTheTwinInTheCurrentLanguage)
{
    const LookupCase& c = GetParam();
    use(c.lang);
    EXPECT_EQ(umxi18n::translate(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
}

// Some rows depend on how a text is split. In "Следующее окно (F6)  (F6)" only the key after two
// blanks is set aside; the first "(F6)" belongs to the looked-up name. In "Step:5;Error: very big
// step number" the part after the semicolon is an inserted value and stays English although the
// text around it is translated. 21 failed steps take the singular "шаге", as 1 does, while 3 take
// "шагах"; on the way back both forms must lead to "step(s)".
const LookupCase kLookupCases[] = {
    // exact pairs of the shipped dictionary and of the built-in table
    {"DictionaryRowToRussian", Lang::Ru, "Recent File", "Недавние файлы"},
    {"DictionaryRowBackToEnglish", Lang::En, "Недавние файлы", "Recent File"},
    {"BuiltInButtonToRussian", Lang::Ru, "Cancel", "Отмена"},
    {"BuiltInButtonBackToEnglish", Lang::En, "Отмена", "Cancel"},
    {"SharedRussianGivesFirstEnglish", Lang::En, "Не сохранять", "Discard"},
    {"EnglishTextLeftAloneInEnglish", Lang::En, "Recent File", "Recent File"},
    // edges
    {"EdgeBlanksKept", Lang::Ru, "  Open  ", "  Открыть  "},
    {"TabAndLineFeedEdgesKept", Lang::Ru, "\tRecent File\n", "\tНедавние файлы\n"},
    {"BlanksOnlyUnchanged", Lang::Ru, "   ", "   "},
    {"EmptyUnchanged", Lang::Ru, "", ""},
    {"UnknownTextUnchangedInRussian", Lang::Ru, "Quasi-optical horn 42", "Quasi-optical horn 42"},
    {"UnknownTextUnchangedInEnglish", Lang::En, "Квазиоптический рупор 42", "Квазиоптический рупор 42"},
    {"EqualTextsAreNoPair", Lang::Ru, "Plavex", "Plavex"},
    // first entry wins
    {"FirstRussianForEnglishKeyWins", Lang::Ru, "Zeta Probe", "Зета первая"},
    {"FirstEnglishForRussianKeyWins", Lang::En, "Зета первая", "Zeta Probe"},
    {"LaterRussianStillTranslatesBack", Lang::En, "Зета вторая", "Zeta Probe"},
    // accelerator markers
    {"NoMarkerGivesNoMarker", Lang::Ru, "Probe Grid...", "Сетка зонда..."},
    {"MarkerElsewhereGivesDictionaryMarker", Lang::Ru, "Probe &Grid...", "&Сетка зонда..."},
    {"NoMarkerBackToEnglish", Lang::En, "Сетка зонда...", "Probe Grid..."},
    {"MarkerElsewhereBackToEnglish", Lang::En, "Сетка &зонда...", "&Probe Grid..."},
    {"LiteralAmpersandSurvivesStripping", Lang::Ru, "R&&D Notes", "Заметки R&&D"},
    {"ShortcutAfterTabKept", Lang::Ru, "&Probe Grid...\tCtrl+G", "&Сетка зонда...\tCtrl+G"},
    {"ShortcutAfterTabKeptBackToEnglish", Lang::En, "&Сетка зонда...\tCtrl+G", "&Probe Grid...\tCtrl+G"},
    {"UnknownNameBeforeTabUnchanged", Lang::Ru, "Frobnicate\tCtrl+G", "Frobnicate\tCtrl+G"},
    {"ShortcutAfterTwoBlanksKept", Lang::Ru, "Probe Grid...  (Ctrl+G)", "Сетка зонда...  (Ctrl+G)"},
    {"ShortcutAfterTwoBlanksBackToEnglish", Lang::En, "Сетка зонда...  (Ctrl+G)", "Probe Grid...  (Ctrl+G)"},
    {"OnlyTheLastKeyIsKept", Lang::En, "Следующее окно (F6)  (F6)", "Next window (F6)  (F6)"},
    {"UnknownTipBeforeKeyUnchanged", Lang::Ru, "Frobnicate  (Ctrl+G)", "Frobnicate  (Ctrl+G)"},
    // templates of the shipped dictionary, printf and Qt placeholders
    {"PrintfTemplateToRussian", Lang::Ru, "Run Step 3  ElapsTime: 0:1:25", "Расчёт шага 3  Прошло: 0:1:25"},
    {"PrintfTemplateBackToEnglish", Lang::En, "Расчёт шага 3  Прошло: 0:1:25", "Run Step 3  ElapsTime: 0:1:25"},
    {"InsertedMessageNotTranslatedAgain", Lang::Ru, "Step:5;Error: very big step number", "Шаг:5;Error: very big step number"},
    {"QtMarkerTemplateToRussian", Lang::Ru, "Calculation 42%", "Расчёт 42%"},
    {"EmptyValueMatchesNoTemplate", Lang::Ru, "Calculation %", "Calculation %"},
    {"QtMarkerTemplateBackToEnglish", Lang::En, "Проверка видеокарт (3)…", "Testing 3 video cards…"},
    {"ThreeValuesCarriedOver", Lang::Ru, "clBuildProgram failed: CL_BUILD_PROGRAM_FAILURE (-11)",
     "clBuildProgram: ошибка CL_BUILD_PROGRAM_FAILURE (-11)"},
    {"TemplateEdgeBlanksKept", Lang::En, " Страница 2 ", " Page 2 "},
    {"RefusedSpecialFileToRussian", Lang::Ru, "/tmp/run/p1.t: not a regular file",
     "/tmp/run/p1.t: это не обычный файл"},
    {"LongerTemplateTriedFirst", Lang::Ru, "Error: clFinish failed: CL_OUT_OF_RESOURCES (-5)",
     "Error: clFinish: ошибка CL_OUT_OF_RESOURCES (-5)"},
    // kernel window texts with a value of their own or a count
    {"StepReadWithoutErrorToRussian", Lang::Ru, "Step:1;Error:no", "Шаг:1;ошибок нет"},
    {"StepReadWithoutErrorBackToEnglish", Lang::En, "Шаг:12;ошибок нет", "Step:12;Error:no"},
    {"VideoCardOfTheComputeLabelToRussian", Lang::Ru, "Compute: GPU — video card 2", "Расчёт: GPU — видеокарта 2"},
    {"VideoCardOfTheComputeLabelBackToEnglish", Lang::En, "Расчёт: GPU — видеокарта 2", "Compute: GPU — video card 2"},
    {"NamedCardKeptInTheComputeLabel", Lang::Ru, "Compute: GPU — Radeon", "Расчёт: GPU — Radeon"},
    {"OneFailedStepInTheSingular", Lang::Ru,
     "Calculated with errors at 1 step(s): 2 (10 GHz) - the S-matrix there is zeros. First: x",
     "Рассчитано с ошибками на 1 шаге: 2 (10 GHz) — S-матрица там нулевая. Первая: x"},
    {"TwentyOneFailedStepsInTheSingular", Lang::Ru,
     "Calculated with errors at 21 step(s): 1 (1 GHz), ... - the S-matrix there is zeros. First: x",
     "Рассчитано с ошибками на 21 шаге: 1 (1 GHz), ... — S-матрица там нулевая. Первая: x"},
    {"ThreeFailedStepsInThePlural", Lang::Ru,
     "Calculated with errors at 3 step(s): 1 (1 GHz) - the S-matrix there is zeros. First: x",
     "Рассчитано с ошибками на 3 шагах: 1 (1 GHz) — S-матрица там нулевая. Первая: x"},
    {"FailedStepsBackToEnglishFromEitherForm", Lang::En,
     "Рассчитано с ошибками на 3 шагах: 1 (1 GHz) — S-матрица там нулевая. Первая: x",
     "Calculated with errors at 3 step(s): 1 (1 GHz) - the S-matrix there is zeros. First: x"},
    {"RefusedRunNamesTheWindow", Lang::Ru, "Not started: this task is being calculated in the window a.tpl:2",
     "Расчёт не начат: это задание уже считается в окне a.tpl:2"},
};

// The lambda names each case after its row instead of its index, so a failure or a filter shows
// "Dictionary/Lookup.GivesTheTwinInTheCurrentLanguage/EdgeBlanksKept".
INSTANTIATE_TEST_SUITE_P(Dictionary, Lookup, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

struct TemplateCase {
    const char* name;
    // The text turned into the pattern; the values found at its placeholders go into the
    // replacement.
    const char* source;
    const char* replacement;
    const char* text;
    const char* expected; // nullptr: the pattern must not match
};

// No language is set for these cases, so they must pass under whichever one an earlier test left.
class TemplateFill : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateFill, CarriesValuesIntoTheOtherText)
{
    const TemplateCase& c = GetParam();
    const umxi18n::Template t = umxi18n::makeTemplate(QString::fromUtf8(c.source), QString::fromUtf8(c.replacement));
    // Must stop the case here: an invalid expression matches nothing, so a row that expects no
    // match would pass for the wrong reason.
    ASSERT_TRUE(t.pattern.isValid()) << t.pattern.errorString().toStdString();
    const QString filled = umxi18n::applyTemplate(t, QString::fromUtf8(c.text));
    if (c.expected) {
        EXPECT_EQ(filled, QString::fromUtf8(c.expected));
    } else {
        // Null, not merely empty, is the sign of no match.
        EXPECT_TRUE(filled.isNull()) << filled.toStdString();
    }
}

// Qt markers pair by number: "%1 of %2" into "%2: %1" turns "3 of 7" into "7: 3". Printf
// conversions pair by position whatever their letter: "%d of %s" into "%s: %d" turns "3 of abc"
// into "3: abc". "%2d" is read as one conversion and not as marker %2 followed by "d", so the %2
// in its replacement finds no value and stays as written. A plural group takes the number placed
// before it: in "2 of 5" the 2 selects "шага" and the 5 has no say.
const TemplateCase kTemplateCases[] = {
    {"RepeatedQtMarkerSameValue", "Grid %2×%2 in %1 ms", "Сетка %2×%2 за %1 мс", "Grid 64×64 in 12 ms", "Сетка 64×64 за 12 мс"},
    {"RepeatedQtMarkerDifferentValues", "Grid %2×%2 in %1 ms", "Сетка %2×%2 за %1 мс", "Grid 64×32 in 12 ms", nullptr},
    {"QtMarkersPairByNumber", "%1 of %2", "%2: %1", "3 of 7", "7: 3"},
    {"PrintfPairsByOrderNotLetter", "%d of %s", "%s: %d", "3 of abc", "3: abc"},
    {"ReplacementMarkerMissingInSourceKept", "Done %1", "Готово %1 из %2", "Done 5", "Готово 5 из %2"},
    {"DigitThenLetterIsOnePrintfConversion", "Width %2d", "Ширина %2", "Width 17", "Ширина %2"},
    {"PrintfWithFlagsAndLength", "Size %-8.3lf mm, %I64d nodes", "Размер %-8.3lf мм, %I64d узлов", "Size 1.500    mm, 9000 nodes",
     "Размер 1.500    мм, 9000 узлов"},
    {"RegexCharactersAreLiteral", "Value (%1) [mm] + x? ^$", "Значение (%1) [мм] + x? ^$", "Value (5) [mm] + x? ^$",
     "Значение (5) [мм] + x? ^$"},
    {"RegexCharactersDoNotMatchOthers", "Value (%1) [mm] + x?", "Значение (%1) [мм] + x?", "Value 5 mm", nullptr},
    {"ValueMaySpanLines", "Error: %s", "Ошибка: %s", "Error: line one\nline two", "Ошибка: line one\nline two"},
    {"WholeTextMustMatch", "Error: %s", "Ошибка: %s", "Fatal Error: x", nullptr},
    {"EachValueNeedsACharacter", "Calculation %1%", "Расчёт %1%", "Calculation %", nullptr},
    // a printf value has the shape its conversion writes; a string may be empty
    {"EmptyStringValue", "Set block %d; eps = {%s}", "Блок %d; eps = {%s}", "Set block 4; eps = {}", "Блок 4; eps = {}"},
    {"TwoEmptyStrings", "%s of %s", "%s из %s", " of ", " из "},
    {"NameWhereANumberStands", "Set block %d; eps = {%s}", "Блок %d; eps = {%s}", "Set block x; eps = {1}", nullptr},
    {"MoreThanANumberWhereANumberStands", "Run Step %d", "Шаг %d", "Run Step 3 of 5", nullptr},
    {"NumbersInFieldsOfTwo", "Time: %2d:%2d", "Время: %2d:%2d", "Time:  1: 5", "Время:  1: 5"},
    {"SignedExponent", "dT %lg s", "шаг %lg с", "dT -1.5e-09 s", "шаг -1.5e-09 с"},
    {"InfinityInAField", "Knd =%7.4lgdB", "КНД =%7.4lgдБ", "Knd =   -infdB", "КНД =   -infдБ"},
    {"NotANumber", "n = %.0f", "n = %.0f", "n = -nan", "n = -nan"},
    {"HexNumber", "code %#x", "код %#x", "code 0x1f", "код 0x1f"},
    {"WordWhereARealStands", "n = %.0f", "число = %.0f", "n = many", nullptr},
    // plural groups: the form of the number inserted before the group
    {"PluralOne", "at %d step(s)", "на %d {{шаге|шагах|шагах}}", "at 1 step(s)", "на 1 шаге"},
    {"PluralFew", "at %d step(s)", "на %d {{шаге|шагах|шагах}}", "at 4 step(s)", "на 4 шагах"},
    {"PluralElevenIsMany", "%d frame(s)", "%d {{кадр|кадра|кадров}}", "11 frame(s)", "11 кадров"},
    {"PluralTwentyTwoIsFew", "%d frame(s)", "%d {{кадр|кадра|кадров}}", "22 frame(s)", "22 кадра"},
    {"PluralEnglishTwoForms", "%d кадр(ов)", "%d {{frame|frames}}", "1 кадр(ов)", "1 frame"},
    {"PluralEnglishMany", "%d кадр(ов)", "%d {{frame|frames}}", "0 кадр(ов)", "0 frames"},
    {"PluralNotANumberTakesMany", "%s frame(s)", "%s {{кадр|кадра|кадров}}", "x frame(s)", "x кадров"},
    {"PluralGroupFollowsItsOwnNumber", "%d of %d", "%d {{шаг|шага|шагов}} из %d", "2 of 5", "2 шага из 5"},
    {"PluralGroupInTheSourceMatchesAnyForm", "на %d {{шаге|шагах|шагах}}", "at %d step(s)", "на 5 шагах",
     "at 5 step(s)"},
    {"PluralGroupInTheSourceMatchesNothingElse", "на %d {{шаге|шагах|шагах}}", "at %d step(s)", "на 5 шагов",
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Templates, TemplateFill, ::testing::ValuesIn(kTemplateCases),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

TEST(Mnemonics, StripKeepsLiteralAmpersandsAndDropsMarkers)
{
    // Pairs are taken from the left: in "a&&&b" the first two ampersands are a literal and stay,
    // the third is a marker and goes, leaving "a&&b". A lone "&" with nothing after it is dropped
    // too.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"&Open", "Open"},
        {"R&&D", "R&&D"},
        {"&R&&D &x", "R&&D x"},
        {"a&&&b", "a&&b"},
        {"&", ""},
        {"none", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(umxi18n::stripMnemonics(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Unescape, LineFeedAndTabOnlyOtherBackslashesStay)
{
    // The input holds backslashes followed by letters, not control characters. "\d" stays as it
    // is, and so does the doubled backslash: it is not folded into one.
    EXPECT_EQ(umxi18n::unescape(QStringLiteral("a\\nb\\tc\\d\\\\")), QStringLiteral("a\nb\tc\\d\\\\"));
}

TEST(BilingualTr, PicksTheCurrentLanguageAndToleratesNull)
{
    use(Lang::Ru);
    EXPECT_EQ(umxi18n::tr("Готово", "Done"), QStringLiteral("Готово"));
    // A null text gives an empty string even though the other language has one; there is no
    // fallback to "Done".
    EXPECT_TRUE(umxi18n::tr(nullptr, "Done").isEmpty());
    use(Lang::En);
    EXPECT_EQ(umxi18n::tr("Готово", "Done"), QStringLiteral("Done"));
    // Likewise an empty English text stays empty instead of showing the Russian one.
    EXPECT_TRUE(umxi18n::tr("Готово", "").isEmpty());
}

// Counts read as a person says them: "1 frame", "2 frames"; Russian has
// three forms and the teens take the form for many ("11 кадров", "21 кадр").
TEST(CountText, TakesTheNounFormOfTheNumberInEitherLanguage)
{
    // The rows sit at the borders of the Russian rule: the last digit decides, unless the last two
    // are 11 to 14. So 21 and 101 read like 1, 22 and 1004 like 2 and 4, but 111 and 112 take the
    // form for many. English uses the singular for 1 and -1 alone, so 21 is "кадр" but "frames".
    // The sign is ignored in choosing the form: -3 goes with "кадра".
    const struct {
        long long n;
        const char* ru;
        const char* en;
    } cases[] = {
        {1, "1 кадр", "1 frame"},        {2, "2 кадра", "2 frames"},      {4, "4 кадра", "4 frames"},
        {5, "5 кадров", "5 frames"},     {0, "0 кадров", "0 frames"},     {11, "11 кадров", "11 frames"},
        {12, "12 кадров", "12 frames"},  {14, "14 кадров", "14 frames"},  {21, "21 кадр", "21 frames"},
        {22, "22 кадра", "22 frames"},   {25, "25 кадров", "25 frames"},  {101, "101 кадр", "101 frames"},
        {111, "111 кадров", "111 frames"}, {112, "112 кадров", "112 frames"}, {1004, "1004 кадра", "1004 frames"},
        {-1, "-1 кадр", "-1 frame"},     {-3, "-3 кадра", "-3 frames"},
    };
    for (const auto& c : cases) {
        use(Lang::Ru);
        // The nouns go in as Russian for one, few and many, then English for one and many; both
        // languages get the same call, so only the setting decides.
        EXPECT_EQ(umxi18n::countText(c.n, "кадр", "кадра", "кадров", "frame", "frames"), QString::fromUtf8(c.ru));
        use(Lang::En);
        EXPECT_EQ(umxi18n::countText(c.n, "кадр", "кадра", "кадров", "frame", "frames"), QString::fromUtf8(c.en));
    }
}

} // namespace
