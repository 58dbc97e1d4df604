// Counts in the samples' texts (description, datasheet rows, notes) take the
// noun form their number asks for, in both languages: "1 слой", "2 слоя",
// "5 слоёв", "21 частота", "1 layer".
#include "samplestesthelpers.h"

#include <gtest/gtest.h>

namespace {

// Joins the description with the summary, so a wanted phrase may stand in either of them. The line
// break keeps a match from running across the join.
QString everyText(const tpl::samples::Build &b)
{
    return b.project.description + QLatin1Char('\n') + samplestest::SampleSummary(b);
}

// Russian has three forms after a whole number: 1 and 21 take the first, 2 to 4 and 22 the second,
// 5, 11 and 20 the third. A fraction such as 57.5 takes the second. English uses the singular for
// 1 alone, so 21 stays plural.
TEST(SampleCounts, TakeTheNounFormOfTheirNumberInBothLanguages)
{
    // The value sets one parameter and the others keep their defaults. The number in the text need
    // not be that value: mode 1 of ms_bsf yields a comb of 41 tones. The "x " before a frequency
    // count keeps "2" from matching the end of "22".
    const struct
    {
        const char *sample;
        const char *key;
        double value;
        const char *russian;
        const char *english;
    } cases[] = {
        {"ms_load", "cells", 1, "1 слой поперёк канала", "1 layer across the channel"},
        {"ms_load", "cells", 1, "1 слой по ", "1 layer of "},
        {"ms_load", "cells", 2, "2 слоя поперёк канала", "2 layers across the channel"},
        {"ms_load", "cells", 4, "4 слоя по ", "4 layers of "},
        {"ms_load", "cells", 5, "5 слоёв поперёк канала", "5 layers across the channel"},
        {"ms_load", "cells", 11, "11 слоёв по ", "11 layers of "},
        {"ms_load", "cells", 20, "20 слоёв поперёк канала", "20 layers across the channel"},
        {"ms_bsf", "stubs", 1, "на 1 разомкнутом шлейфе lambda/4", "on 1 open stub lambda/4"},
        {"ms_bsf", "stubs", 1, "у 1 шлейфа полоса", "with 1 stub the"},
        {"ms_bsf", "stubs", 2, "на 2 разомкнутых шлейфах", "on 2 open stubs"},
        {"ms_bsf", "stubs", 5, "у 5 шлейфов полоса", "with 5 stubs the"},
        {"ms_bsf", "mode", 1, "гребёнка из 41 тона", "a comb of 41 tones"},
        {"ms_delay", "runs", 2, "2 прогона по", "2 runs of"},
        {"ms_delay", "runs", 5, "5 прогонов по", "5 runs of"},
        {"wg_tee", "n", 2, "x 2 частоты", "x 2 frequencies"},
        {"wg_tee", "n", 5, "x 5 частот", "x 5 frequencies"},
        {"wg_tee", "n", 11, "x 11 частот", "x 11 frequencies"},
        {"wg_tee", "n", 21, "x 21 частота", "x 21 frequencies"},
        {"wg_tee", "n", 22, "x 22 частоты", "x 22 frequencies"},
        {"ms_bend", "miter", 1, "скос 1 процент ширины", "mitre 1 percent of width"},
        {"ms_bend", "miter", 2, "скос 2 процента ширины", "mitre 2 percent of width"},
        {"ms_bend", "miter", 11, "скос 11 процентов ширины", "mitre 11 percent of width"},
        {"ms_bend", "miter", 21, "скос 21 процент ширины", "mitre 21 percent of width"},
        {"ms_bend", "miter", 57.5, "скос 57.5 процента ширины", "mitre 57.5 percent of width"},
    };
    for (const auto &c : cases) {
        for (const bool english : {false, true}) {
            // The guard has to stand before Built and everyText, since the texts are composed in
            // the language in force at that moment.
            samplestest::LanguageGuard language(english);
            const QString wanted = QString::fromUtf8(english ? c.english : c.russian);
            SCOPED_TRACE(wanted.toStdString());
            const tpl::samples::Build b = samplestest::Built(c.sample, {{QString::fromLatin1(c.key), c.value}});
            EXPECT_TRUE(everyText(b).contains(wanted)) << everyText(b).toStdString();
        }
    }
}

} // namespace
