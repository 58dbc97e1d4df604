// Names the writer puts into step comments and output file names, read
// back.
#include "readerfixtures.h"
#include "taskfixtures.h"

#include "commentnames.h"
#include "macrosteps.h"
#include "outputnames.h"
#include "stepsweeps.h"

#include <gtest/gtest.h>

namespace {

using reader::Language;

// Three variants (one name with a line break, which the writer turns into
// a blank) and two excited ports over two frequencies.
tpl::Project variantProject()
{
    tpl::Project p = fixture::demoProject();
    p.frequencies = {2.45, 10};
    p.ports << fixture::port(7, "out", 1, false);
    p.excitedPorts = {2, 7};
    p.variants = {{QStringLiteral("Lens A"), QStringLiteral("a"), {}},
                  {QStringLiteral("wide\ngap"), QStringLiteral("b"), {}},
                  {QStringLiteral("Линза"), QStringLiteral("c"), {}}};
    return p;
}

TEST(CommentNames, VariantNamesComeBackFromWhatTheWriterWrites)
{
    const QStringList expected = {"Lens A", "wide gap", QString::fromUtf8("Линза")};
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        Language language(english);
        const tpl::Project p = variantProject();
        EXPECT_EQ(tpl::variantNamesFromComments(tpl::writeSweepExplicit(p)), expected);
        const tpl::MacroTaskText macro = tpl::writeSweepMacros(p);
        EXPECT_EQ(tpl::variantNamesFromComments(macro.taskText + macro.stepText), expected);
    }
}

TEST(CommentNames, VariantLabelEndsBeforeExcitationFrequencyOrRule)
{
    struct Case
    {
        const char *text;
        QStringList names;
    };
    const Case cases[] = {
        {"! ===== variant: A, excited port 2, FREQ = 10.0 GHz =====\n", {"A"}},
        {"  ! ===== вариант: Б, возбуждён вход 1, FREQ = 1 ГГц =====\n", {QString::fromUtf8("Б")}},
        {"! ===== variant: two words =====  \n! variant: two words\n", {"two words"}},
        {"! variant:    \n", {}},
        {"X 1; ! variant: after task text\n", {}},
        {"variant: no comment mark\n", {}},
        {"! variant: B\n! variant: A\n! variant: B\n", {"B", "A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tpl::variantNamesFromComments(QString::fromUtf8(c.text)), c.names);
    }
}

TEST(CommentNames, SuffixesTheWriterAppendsAreStripped)
{
    tpl::Project p = fixture::demoProject();
    p.signalFile = QStringLiteral("res");
    p.frequencies = {2.45, 10};
    p.ports << fixture::port(7, "out", 1, false);
    const tpl::Variant lens{QStringLiteral("Lens"), QStringLiteral("lens"), {}};
    const QString written = tpl::caseFileName(p, &lens, 7, 2.45);
    ASSERT_EQ(written, QStringLiteral("res_lens_p2_f2p45"));
    EXPECT_EQ(tpl::stripPortSuffix(tpl::stripFrequencySuffix(written, 2.45)),
              QStringLiteral("res_lens"));

    struct Case
    {
        const char *name;
        const char *port;
        const char *rotation;
    };
    const Case cases[] = {
        {"res_p12", "res", "res_p12"},
        {"res_p", "res_p", "res_p"},
        {"res_P12", "res_P12", "res_P12"},
        {"res_ref", "res_ref", "res"},
        {"res_a30", "res_a30", "res"},
        {"res_am12p5", "res_am12p5", "res"},
        {"res_amp", "res_amp", "res"},
        {"res_a", "res_a", "res_a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tpl::stripPortSuffix(QString::fromUtf8(c.name)), QString::fromUtf8(c.port));
        EXPECT_EQ(tpl::stripRotationSuffix(QString::fromUtf8(c.name)), QString::fromUtf8(c.rotation));
    }
    EXPECT_EQ(tpl::stripRotationSuffix(tpl::rotationSMatrixName(p, -12.5)), QStringLiteral("demo"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("res_f3p5"), 3.5), QStringLiteral("res"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("res_f3p5"), 3.6), QStringLiteral("res_f3p5"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("resf3p5"), 3.5), QStringLiteral("resf3p5"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("res_f0"), 0), QStringLiteral("res_f0"));
}

TEST(CommentNames, CommonPrefixOfTheTexts)
{
    EXPECT_EQ(tpl::commonPrefix({}), QString());
    EXPECT_EQ(tpl::commonPrefix({"single"}), QStringLiteral("single"));
    EXPECT_EQ(tpl::commonPrefix({"res_f1", "res_f2", "res"}), QStringLiteral("res"));
    EXPECT_EQ(tpl::commonPrefix({"abc", "xbc"}), QString());
}

} // namespace
