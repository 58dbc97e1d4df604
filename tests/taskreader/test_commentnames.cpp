// Names the writer puts into step comments and output file names, read
// back.
#include "readerfixtures.h"
#include "taskfixtures.h"

#include "commentnames.h"
#include "macrosteps.h"
#include "outputnames.h"
#include "stepsweeps.h"
#include "sweepheader.h"

#include <gtest/gtest.h>

namespace {

using reader::Language;

// Three variants (one name with a line break, which the writer turns into
// a blank) and two excited ports over two frequencies.
tpl::Project variantProject()
{
    // Three variants, two excited ports and two frequencies make 12 combinations, so a variant's
    // label can occur many times while its name must be read back once.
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
        // The macro form splits its output in two, so both texts are joined before the names are
        // looked up.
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
    // A label ends at the comma before the excitation or at the closing rule, in either language.
    // The comment mark must come first on the line, apart from blanks; a blank name is dropped,
    // and repeats keep the order of first appearance, so B, A, B gives B, A.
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
    // Port id 7 gives "p2", so the number in the suffix is not the id. In "f2p45" the letter p
    // stands for the decimal point.
    const QString written = tpl::caseFileName(p, &lens, 7, 2.45);
    ASSERT_EQ(written, QStringLiteral("res_lens_p2_f2p45"));
    // Suffixes come off in the reverse of the order they were added: frequency first, then port.
    EXPECT_EQ(tpl::stripPortSuffix(tpl::stripFrequencySuffix(written, 2.45)),
              QStringLiteral("res_lens"));

    struct Case
    {
        const char *name;
        const char *port;
        const char *rotation;
    };
    // Each name goes through both functions separately, and each removes only its own kind of
    // suffix. A port suffix needs a small p followed by digits. For rotation, "_ref" and an angle
    // are removed, with m as minus and p as the decimal point, so "_am12p5" means -12.5; a bare
    // "_a" stays.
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
    // The base here is "demo" although signalFile is "res", so this name is not built from
    // signalFile.
    EXPECT_EQ(tpl::stripRotationSuffix(tpl::rotationSMatrixName(p, -12.5)), QStringLiteral("demo"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("res_f3p5"), 3.5), QStringLiteral("res"));
    // The suffix goes only if it matches the frequency given: "_f3p5" stays for 3.6. It also stays
    // without the underscore or for frequency 0.
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("res_f3p5"), 3.6), QStringLiteral("res_f3p5"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("resf3p5"), 3.5), QStringLiteral("resf3p5"));
    EXPECT_EQ(tpl::stripFrequencySuffix(QStringLiteral("res_f0"), 0), QStringLiteral("res_f0"));
}

TEST(CommentNames, BlockNamesComeBackFromTheWritersBlockComments)
{
    tpl::Project p = fixture::demoProject();
    p.frequencies = {9, 10};
    // The line break in the second name must come back as a blank, since a block comment has to
    // fit on one line.
    p.shapes << fixture::formulaLens(4, "lens", "lensmap", 60, 80)
             << fixture::rect(5, "stub\nline", 0, 100, 0, 110, 20);
    p.ports << fixture::port(7, "out", 1, false);
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        Language language(english);
        const tpl::MacroTaskText macro = tpl::writeSweepMacros(p);
        // The writer names blocks in the step macro file's continued lines.
        const QMap<int, QString> names = tpl::blockNamesFromComments(macro.stepText);
        // QMap::value returns an empty string for a missing block, so an unread comment fails here
        // as a wrong name.
        EXPECT_EQ(names.value(1), QStringLiteral("wall"));
        EXPECT_EQ(names.value(4), QStringLiteral("lens"));
        EXPECT_EQ(names.value(5), QStringLiteral("stub line"));
        EXPECT_EQ(names.value(2), QStringLiteral("in"));
        EXPECT_EQ(names.value(7), QStringLiteral("out"));
    }
    struct Case
    {
        const char *text;
        QMap<int, QString> names;
    };
    // The name ends at a spaced double hyphen or long dash, and trailing continuation backslashes
    // are dropped. A double hyphen right at the start is kept as part of the name. The semicolon
    // after the number is required, the last comment for a block wins, and a number too large for
    // int is stored under 0.
    const Case cases[] = {
        {" BLOCK 3;   ! wall -- metal\n", {{3, "wall"}}},
        {" BLOCK 3; \\\\ ! wall \u2014 metal\\\\\n", {{3, "wall"}}},
        {"BLOCK 3; ! -- x\n", {{3, "-- x"}}},
        {"BLOCK 3; !   \n", {}},
        {"BLOCK 3 ! no semicolon\n", {}},
        {"BLOCK 3; ! a\nBLOCK 3; ! b\n", {{3, "b"}}},
        {"BLOCK 99999999999; ! big\n", {{0, "big"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tpl::blockNamesFromComments(QString::fromUtf8(c.text)), c.names);
    }
}

TEST(SweepHeader, RotationLineOfTheWriterReadsBack)
{
    tpl::Project p = fixture::demoProject();
    p.shapes << fixture::formulaLens(4, "lens", "lensmap", 60, 80);
    p.rotationOn = true;
    p.rotatedShapes = {4};
    p.angles = {0, 30, -12.5};
    p.referenceStep = true;
    const tpl::SweepHeader h = tpl::parseSweepHeader(tpl::writeSweepExplicit(p));
    // The checks below mean something only for a header that was recognised, so the test stops
    // here otherwise.
    ASSERT_TRUE(h.valid);
    EXPECT_EQ(h.angles, QList<double>({0, 30, -12.5}));
    EXPECT_TRUE(h.referenceStep);
    // The pivot is not set in this test, so the value the project works out must survive being
    // written as text and parsed again.
    EXPECT_EQ(h.pivot, p.rotationPivot());
    EXPECT_FALSE(h.blocks.isEmpty());

    struct Case
    {
        const char *line;
        bool valid;
        int blocks;
        int angles;
    };
    // A valid header needs at least one block and one angle. With one list empty the other is
    // still read, so the counts are 0 and 1 or 1 and 0; a line that does not begin with the
    // comment mark yields nothing.
    const Case cases[] = {
        {"! @UXDR-SWEEP blocks=3,4; pivot=1.5,-2e1; angles=10,20; ref=0", true, 2, 2},
        {"! @UXDR-SWEEP blocks=; pivot=1,2; angles=10; ref=0", false, 0, 1},
        {"! @UXDR-SWEEP blocks=3; pivot=1,2; angles=; ref=1", false, 1, 0},
        {"X @UXDR-SWEEP blocks=3; pivot=1,2; angles=1; ref=1", false, 0, 0},
        {"no header at all", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const tpl::SweepHeader r = tpl::parseSweepHeader(QString::fromUtf8(c.line));
        EXPECT_EQ(r.valid, c.valid);
        EXPECT_EQ(r.blocks.size(), c.blocks);
        EXPECT_EQ(r.angles.size(), c.angles);
    }
    // The blank after the comment mark is optional, and exponent form is accepted: -2e1 reads as
    // -20.
    EXPECT_EQ(tpl::parseSweepHeader(QStringLiteral("!@UXDR-SWEEP blocks=3; pivot=1.5,-2e1; angles=1; ref=1")).pivot,
              QPointF(1.5, -20));
}

TEST(CommentNames, CommonPrefixOfTheTexts)
{
    EXPECT_EQ(tpl::commonPrefix({}), QString());
    EXPECT_EQ(tpl::commonPrefix({"single"}), QStringLiteral("single"));
    // The shortest text limits the prefix: "res_f" is shared by the first two, but "res" ends
    // earlier.
    EXPECT_EQ(tpl::commonPrefix({"res_f1", "res_f2", "res"}), QStringLiteral("res"));
    EXPECT_EQ(tpl::commonPrefix({"abc", "xbc"}), QString());
}

} // namespace
