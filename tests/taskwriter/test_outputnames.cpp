/*
 * Checks how a project's settings turn into output names, step cases, step specs, step comment
 * lines, the set of shapes whose formula maps are saved, and the report of frequencies that would
 * share a file name. The tests start from namedProject and mostly walk a table of rows, with a
 * short text that names the failing row. The expected case names are a base, a variant suffix, a
 * port position and a frequency tag joined by underscores. The language switch is shared state, so
 * a test that turns it to Russian sets English again before it ends.
 */
#include "taskfixtures.h"

#include "language.h"
#include "outputnames.h"
#include "stepspec.h"

#include <gtest/gtest.h>

using fixture::formulaLens;
using fixture::port;
using fixture::rect;

namespace {

// Ports at positions 1 and 2 with ids 5 and 7; names res and pat.
tpl::Project namedProject(const QList<double> &frequencies)
{
    tpl::Project p;
    p.signalFile = QStringLiteral("res");
    p.sMatrixFile = QStringLiteral("res");
    p.patternFile = QStringLiteral("pat");
    p.frequencies = frequencies;
    p.shapes = {rect(1, "wall", 0, 0, 0, 240, 2)};
    // The ids differ from the positions, which shows which of the two went into a name: port 7 has
    // to appear as p2, not as p7.
    p.ports = {port(5, "in", 0, true), port(7, "out", 1, true)};
    return p;
}

} // namespace

// File and pattern names take the parts that apply, in the order variant, port, frequency. The
// S-matrix name takes the variant suffix alone, so steps of one variant that differ in port or
// frequency name the same S-matrix file.
TEST(OutputNames, CaseNamesTakeVariantPortAndFrequencyParts)
{
    const tpl::Variant lens{QStringLiteral("Lens"), QStringLiteral("lens"), {}};
    const tpl::Variant bare{QStringLiteral("Bare"), QString(), {}};
    struct Case
    {
        const char *what;
        const tpl::Variant *variant;
        // A port id, or -1 for no port part. The name holds the position counted from 1, and an id
        // that no port has gives p0.
        int port;
        double f;
        QList<double> frequencies;
        bool rotation;
        const char *file;
        const char *pattern;
        const char *sMatrix;
    };
    // A frequency is rounded to six significant digits and its point becomes p: 1234.5678 rounds
    // to 1234.57 and gives f1234p57. No tag is expected when the project has a single frequency,
    // when the value is zero or negative, or when rotation runs.
    const QList<Case> cases = {
        {"all three parts", &lens, 7, 2.45, {2.45, 5, 10}, false, "res_lens_p2_f2p45",
         "pat_lens_p2_f2p45", "res_lens"},
        {"whole frequency", &lens, 7, 10, {2.45, 5, 10}, false, "res_lens_p2_f10", "pat_lens_p2_f10",
         "res_lens"},
        {"one frequency takes no tag", nullptr, -1, 10, {10}, false, "res", "pat", "res"},
        {"variant without suffix", &bare, -1, 3, {3, 4}, false, "res_f3", "pat_f3", "res"},
        {"unknown port id", nullptr, 99, 2, {2, 4}, false, "res_p0_f2", "pat_p0_f2", "res"},
        {"zero frequency", nullptr, 5, 0, {0, 4}, false, "res_p1", "pat_p1", "res"},
        {"negative frequency", nullptr, -1, -2, {-2, 4}, false, "res", "pat", "res"},
        {"rotation runs one frequency", nullptr, -1, 3, {3, 4}, true, "res", "pat", "res"},
        {"six digits", nullptr, -1, 1234.5678, {1, 1234.5678}, false, "res_f1234p57", "pat_f1234p57",
         "res"},
    };
    for (const Case &c : cases) {
        tpl::Project p = namedProject(c.frequencies);
        // The rotated shape and the angle are set for each row, so this switch alone decides
        // whether rotation runs. With it on, {3, 4} is run at one frequency and the names need no
        // tag to stay apart.
        p.rotationOn = c.rotation;
        p.rotatedShapes = {1};
        p.angles = {30};
        EXPECT_EQ(tpl::caseFileName(p, c.variant, c.port, c.f), QString::fromUtf8(c.file)) << c.what;
        EXPECT_EQ(tpl::casePatternName(p, c.variant, c.port, c.f), QString::fromUtf8(c.pattern))
            << c.what;
        EXPECT_EQ(tpl::variantSMatrixName(p, c.variant), QString::fromUtf8(c.sMatrix)) << c.what;
    }
}

// In the tag a minus sign becomes m and the point becomes p, so -12.5 gives am12p5. Unlike a zero
// frequency, a zero angle still gets its tag.
TEST(OutputNames, RotationSMatrixNameCarriesTheAngleTag)
{
    const tpl::Project p = namedProject({3});
    EXPECT_EQ(tpl::rotationSMatrixName(p, 30), QStringLiteral("res_a30"));
    EXPECT_EQ(tpl::rotationSMatrixName(p, -12.5), QStringLiteral("res_am12p5"));
    EXPECT_EQ(tpl::rotationSMatrixName(p, 0), QStringLiteral("res_a0"));
}

TEST(OutputNames, SMatrixFilesAreListedOnceEach)
{
    auto variant = [](const char *suffix) {
        return tpl::Variant{QStringLiteral("v"), QString::fromUtf8(suffix), {}};
    };
    struct Case
    {
        const char *what;
        bool on;
        const char *file;
        QList<tpl::Variant> variants;
        QList<double> angles;
        bool reference;
        QStringList names;
    };
    // An empty base name gives no files even with the output on. The reference name comes before
    // the angles, and angles replace the variant names instead of adding to them: variant a with
    // angle 10 gives only res_a10.
    const QList<Case> cases = {
        {"output off", false, "res", {}, {}, false, {}},
        {"empty base", true, "", {variant("a")}, {}, false, {}},
        {"plain", true, "res", {}, {}, false, {"res"}},
        {"equal suffixes share a file", true, "res", {variant("lens"), variant("lens"), variant("bare")},
         {}, false, {"res_lens", "res_bare"}},
        {"two variants without suffix", true, "res", {variant(""), variant("")}, {}, false, {"res"}},
        {"repeated angle", true, "res", {}, {30, 30, 45}, false, {"res_a30", "res_a45"}},
        {"reference first", true, "res", {}, {30, -12.5}, true, {"res_ref", "res_a30", "res_am12p5"}},
        {"rotation wins over variants", true, "res", {variant("a")}, {10}, false, {"res_a10"}},
    };
    for (const Case &c : cases) {
        tpl::Project p = namedProject({3});
        p.sMatrixOn = c.on;
        p.sMatrixFile = QString::fromUtf8(c.file);
        p.variants = c.variants;
        p.angles = c.angles;
        // Rotation is on with a shape to rotate in all rows, so an empty angle list is what makes
        // the plain and variant rows fall back to names without an angle tag.
        p.rotationOn = true;
        p.rotatedShapes = {1};
        p.referenceStep = c.reference;
        // The order is compared too, so a duplicate has to be dropped at its later place: suffixes
        // lens, lens, bare give res_lens and then res_bare.
        EXPECT_EQ(tpl::sMatrixFileNames(p), c.names) << c.what;
    }
}

TEST(StepCases, VariantsOutsideExcitationEntriesInside)
{
    setEnglish(true);
    tpl::Project p = namedProject({3});
    p.variants = {{QStringLiteral("A"), QStringLiteral("a"), {}},
                  {QStringLiteral("B"), QStringLiteral("b"), {}}};
    // The entries run against the port order. The expected labels therefore name port 2 before
    // port 1, and a result sorted by position would fail.
    p.excitedPorts = {7, 5};
    const QList<tpl::StepCase> cases = tpl::stepCases(p);
    struct Row
    {
        const tpl::Variant *variant;
        int port;
        const char *label;
    };
    const QList<Row> rows = {
        {&p.variants.at(0), 7, "variant: A, excited port 2"},
        {&p.variants.at(0), 5, "variant: A, excited port 1"},
        {&p.variants.at(1), 7, "variant: B, excited port 2"},
        {&p.variants.at(1), 5, "variant: B, excited port 1"},
    };
    ASSERT_EQ(cases.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Compares addresses, not contents: a case points into the project's own variant list, so
        // the project has to outlive the cases and its list must stay unchanged while they are in
        // use.
        EXPECT_EQ(cases.at(i).variant, rows.at(i).variant) << i;
        EXPECT_EQ(cases.at(i).excitedPort, rows.at(i).port) << i;
        EXPECT_EQ(cases.at(i).label, QString::fromUtf8(rows.at(i).label)) << i;
    }

    setEnglish(false);
    // The label text is made when stepCases runs, so a new call is needed after the language
    // changes; the cases built above keep their English labels.
    EXPECT_EQ(tpl::stepCases(p).first().label, QStringLiteral("вариант: A, возбуждён вход 2"));
    setEnglish(true);
}

TEST(StepCases, MissingListsGiveOnePassEach)
{
    setEnglish(true);
    struct Case
    {
        const char *what;
        QList<tpl::Variant> variants;
        QList<int> excited;
        QStringList labels;
    };
    // With both lists empty there is still one case, with an empty label. A line break in a
    // variant name becomes a space, because the label goes into a one-line comment: otherwise
    // "#EOF" from the name would start a line of the task.
    const QList<Case> cases = {
        {"neither", {}, {}, {""}},
        {"variants only", {{QStringLiteral("A"), QStringLiteral("a"), {}}, {QStringLiteral("B"), QStringLiteral("b"), {}}},
         {}, {"variant: A", "variant: B"}},
        {"ports only", {}, {5, 99}, {"excited port 1", "excited port 0"}},
        {"name with a line break", {{QStringLiteral("x\n#EOF"), QStringLiteral("x"), {}}}, {},
         {"variant: x #EOF"}},
    };
    for (const Case &c : cases) {
        tpl::Project p = namedProject({3});
        p.variants = c.variants;
        p.excitedPorts = c.excited;
        QStringList labels;
        for (const tpl::StepCase &s : tpl::stepCases(p)) {
            labels.append(s.label);
            // -1 and the null variant below are the same values that caseFileName takes to mean no
            // port part and no variant part.
            if (c.excited.isEmpty()) {
                EXPECT_EQ(s.excitedPort, -1) << c.what;
            }
            if (c.variants.isEmpty()) {
                EXPECT_EQ(s.variant, nullptr) << c.what;
            }
        }
        EXPECT_EQ(labels, c.labels) << c.what;
    }
}

TEST(StepSpecMakers, ReferenceAndRotationStepsShareFrequencyAndExcitation)
{
    struct Case
    {
        QList<double> frequencies;
        QList<int> excited;
        const char *freq;
        int excitedPort;
    };
    // Both makers take the first frequency as text, so {3.5, 7} gives 3.5 and an empty list gives
    // 0.0. A port is singled out when the excitation list has exactly one entry; two entries or
    // none give -1.
    const QList<Case> cases = {
        {{3.5, 7}, {7}, "3.5", 7},
        {{3.5, 7}, {5, 7}, "3.5", -1},
        {{}, {}, "0.0", -1},
    };
    for (const Case &c : cases) {
        tpl::Project p = namedProject(c.frequencies);
        p.excitedPorts = c.excited;
        p.topology = false;
        const tpl::StepSpec ref = tpl::referenceStepSpec(p);
        const tpl::StepSpec rot = tpl::rotationStepSpec(p, -12.5);
        for (const tpl::StepSpec &s : {ref, rot}) {
            EXPECT_EQ(s.freq, QString::fromUtf8(c.freq));
            EXPECT_EQ(s.excitedPort, c.excitedPort);
            EXPECT_FALSE(s.topology);
            EXPECT_TRUE(s.blockComments);
            EXPECT_FALSE(s.fields);
            // The makers leave the set of maps to save empty and field output off, so which step
            // of a sweep gets them has to be settled outside the makers.
            EXPECT_TRUE(s.epsWriteIds.isEmpty());
            EXPECT_EQ(s.variant, nullptr);
        }
        EXPECT_EQ(ref.fileName, QStringLiteral("res_ref"));
        EXPECT_EQ(ref.sMatrixName, QStringLiteral("res_ref"));
        EXPECT_EQ(ref.patternName, QStringLiteral("pat_ref"));
        EXPECT_TRUE(ref.angle.isEmpty());
        // The reference step leaves out the rotated shapes and so has no angle text, while a
        // rotation step keeps them and carries the angle.
        EXPECT_TRUE(ref.omitRotated);
        EXPECT_EQ(rot.fileName, QStringLiteral("res_am12p5"));
        EXPECT_EQ(rot.sMatrixName, QStringLiteral("res_am12p5"));
        EXPECT_EQ(rot.patternName, QStringLiteral("pat_am12p5"));
        EXPECT_EQ(rot.angle, QStringLiteral("-12.5"));
        EXPECT_FALSE(rot.omitRotated);
    }

    tpl::Project unnamed = namedProject({1});
    // An empty base is accepted here and the suffix stands alone, whereas sMatrixFileNames returns
    // no names at all for an empty base.
    unnamed.signalFile.clear();
    EXPECT_EQ(tpl::referenceStepSpec(unnamed).fileName, QStringLiteral("_ref"));
    EXPECT_TRUE(tpl::referenceStepSpec(unnamed).topology);
}

TEST(StepSpecMakers, CaseStepLeavesTheFrequencyTextToTheCaller)
{
    tpl::Project p = namedProject({2.45, 10});
    p.variants = {{QStringLiteral("Lens"), QStringLiteral("lens"), {}}};
    const tpl::StepCase c{&p.variants.first(), 7, QStringLiteral("label")};
    // The frequency passed in goes into the names only. The frequency text stays empty and
    // topology stays off, so the caller has to set both for the step it writes.
    const tpl::StepSpec s = tpl::caseStepSpec(p, c, 2.45);
    EXPECT_TRUE(s.freq.isEmpty());
    EXPECT_EQ(s.fileName, QStringLiteral("res_lens_p2_f2p45"));
    EXPECT_EQ(s.sMatrixName, QStringLiteral("res_lens"));
    EXPECT_EQ(s.patternName, QStringLiteral("pat_lens_p2_f2p45"));
    EXPECT_EQ(s.variant, &p.variants.first());
    EXPECT_EQ(s.excitedPort, 7);
    EXPECT_FALSE(s.topology);
    EXPECT_FALSE(s.omitRotated);
    EXPECT_TRUE(s.angle.isEmpty());
    // Macro bodies are made at -1: no frequency tag.
    EXPECT_EQ(tpl::caseStepSpec(p, c, -1).fileName, QStringLiteral("res_lens_p2"));
}

TEST(StepComments, BothLanguages)
{
    setEnglish(true);
    EXPECT_EQ(tpl::caseStepComment(QStringLiteral("variant: A"), 2.45),
              QStringLiteral("! ===== variant: A, FREQ = 2.45 GHz =====\n"));
    // An empty label is replaced by the word Step, and a whole frequency gets a decimal: 10 is
    // written as 10.0. The returned text ends with its own line break.
    EXPECT_EQ(tpl::caseStepComment(QString(), 10), QStringLiteral("! ===== Step: FREQ = 10.0 GHz =====\n"));
    EXPECT_EQ(tpl::referenceStepComment(),
              QStringLiteral("! ===== Reference step: the same scene without the object =====\n"));
    EXPECT_EQ(tpl::rotationStepComment(-12.5),
              QStringLiteral("! ===== Object rotation: -12.5 deg. =====\n"));

    setEnglish(false);
    EXPECT_EQ(tpl::caseStepComment(QStringLiteral("вариант: A"), 2.45),
              QStringLiteral("! ===== вариант: A, FREQ = 2.45 ГГц =====\n"));
    EXPECT_EQ(tpl::caseStepComment(QString(), 10), QStringLiteral("! ===== Шаг: FREQ = 10.0 ГГц =====\n"));
    EXPECT_EQ(tpl::referenceStepComment(),
              QStringLiteral("! ===== Опорный шаг: та же сцена без объекта =====\n"));
    // An angle gets no forced decimal, unlike a frequency, so 30 stays 30.
    EXPECT_EQ(tpl::rotationStepComment(30), QStringLiteral("! ===== Поворот объекта: 30 град. =====\n"));
    // A label that holds a placeholder is written as it is.
    EXPECT_EQ(tpl::caseStepComment(QStringLiteral("variant: %2"), 3),
              QStringLiteral("! ===== variant: %2, FREQ = 3.0 ГГц =====\n"));
    setEnglish(true);
}

TEST(FormulaMaps, OnlyRectanglesWithFormulaAndFileSaveTheirMap)
{
    // Gives a shape that meets the conditions for saving its map. Each block below changes one of
    // them, so a failing row points at the condition that was not honoured.
    auto lens = [](int id) { return formulaLens(id, "lens", "map", 10, 20); };
    struct Case
    {
        const char *what;
        tpl::Shape shape;
        bool qualifies;
    };
    QList<Case> cases;
    cases.append({"formula and file", lens(1), true});
    {
        tpl::Shape s = lens(2);
        s.epsProfile = false;
        cases.append({"profile off", s, false});
    }
    {
        tpl::Shape s = lens(3);
        // The map is then read instead of computed, so there is nothing to save although the
        // formula and the file name are still set.
        s.epsFromFile = true;
        cases.append({"read from the file", s, false});
    }
    {
        tpl::Shape s = lens(4);
        // A text of spaces alone counts as no formula; the file name is tried the same way with a
        // space and a tab.
        s.epsFormula = QStringLiteral("   ");
        cases.append({"blank formula", s, false});
    }
    {
        tpl::Shape s = lens(5);
        s.epsFile = QStringLiteral(" \t");
        cases.append({"blank file name", s, false});
    }
    {
        tpl::Shape s = lens(6);
        // The formula and the file name stay set, so the kind alone has to rule this shape out.
        s.kind = 2;
        s.vertices = {{10, 20}, {20, 20}, {20, 60}};
        cases.append({"polygon", s, false});
    }
    for (const Case &c : cases) {
        tpl::Project p = namedProject({3});
        p.shapes = {c.shape};
        EXPECT_EQ(tpl::formulaEpsIds(p).contains(c.shape.id), c.qualifies) << c.what;
        EXPECT_EQ(tpl::variantFormulaEpsIds(p, nullptr).contains(c.shape.id), c.qualifies) << c.what;
    }
}

TEST(FormulaMaps, RotatedShapesAreLeftOutOnlyOfTheProjectSet)
{
    tpl::Project p = namedProject({3});
    p.shapes = {formulaLens(1, "a", "ma", 10, 20), formulaLens(2, "b", "mb", 30, 40),
                formulaLens(3, "c", "mc", 50, 60)};
    p.rotatedShapes = {2}; // removed even with the rotation switched off
    p.rotationOn = false;
    EXPECT_EQ(tpl::formulaEpsIds(p), QSet<int>({1, 3}));

    // The last field lists the ids a variant leaves out: without 3, the shapes 1, 2, 3 give 1, 2.
    // Shape 2 stays in although it is listed as rotated, because the variant set takes no account
    // of rotation.
    const tpl::Variant without3{QStringLiteral("V"), QStringLiteral("v"), {3}};
    const tpl::Variant empty{QStringLiteral("W"), QStringLiteral("w"), {}};
    EXPECT_EQ(tpl::variantFormulaEpsIds(p, &without3), QSet<int>({1, 2}));
    EXPECT_EQ(tpl::variantFormulaEpsIds(p, &empty), QSet<int>({1, 2, 3}));
    EXPECT_EQ(tpl::variantFormulaEpsIds(p, nullptr), QSet<int>({1, 2, 3}));
}

TEST(FrequencyNameClash, FrequenciesThatShareAFileNameAreReported)
{
    struct Group
    {
        const char *tag;
        QList<double> frequencies;
    };
    struct Case
    {
        const char *what;
        QList<double> frequencies;
        int perTask; // 0: no pipeline
        bool rotation;
        QList<Group> clashes;
    };
    // 2.45 and 2.4500001 agree to six digits, so both give f2p45. Zero and negative values have no
    // tag and would share the bare name, which is reported as a group with an empty tag. A project
    // that runs one frequency cannot clash.
    const QList<Case> cases = {
        {"distinct", {2.45, 10}, 0, false, {}},
        {"equal to six digits", {2.45, 2.4500001}, 0, false, {{"f2p45", {2.45, 2.4500001}}}},
        {"repeated", {3, 5, 3}, 0, false, {{"f3", {3, 3}}}},
        {"two groups in order of first member", {2, 1, 2, 1, 5}, 0, false,
         {{"f2", {2, 2}}, {"f1", {1, 1}}}},
        {"large values round alike", {123456.7, 123457.2}, 0, false, {{"f123457", {123456.7, 123457.2}}}},
        {"no tag for non-positive values", {0, -1, 4}, 0, false, {{"", {0, -1}}}},
        {"single frequency", {3}, 0, false, {}},
        {"empty list", {}, 0, false, {}},
        {"rotation runs the first only", {3, 3}, 0, true, {}},
        {"pipeline parts are separate tasks", {1, 2, 1, 2}, 2, false, {}},
        {"clash inside one part", {1, 1, 2}, 2, false, {{"f1", {1, 1}}}},
        {"each part reports its own", {1, 1, 1, 1}, 2, false, {{"f1", {1, 1}}, {"f1", {1, 1}}}},
    };
    for (const Case &c : cases) {
        tpl::Project p = namedProject(c.frequencies);
        // Names have to differ only within one task. With 2 per task, {1, 2, 1, 2} becomes {1, 2}
        // and {1, 2} with no repeat inside a part, while {1, 1, 1, 1} becomes two parts that each
        // report f1.
        p.splitTasks = c.perTask > 0;
        p.freqsPerTask = c.perTask;
        p.rotationOn = c.rotation;
        p.rotatedShapes = {1};
        p.angles = {30};
        const QList<tpl::FrequencyNameClash> found = tpl::frequencyNameClashes(p);
        // Stops the test on a size mismatch, since the loop uses the position in the found list to
        // index the expected one.
        ASSERT_EQ(found.size(), c.clashes.size()) << c.what;
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found.at(i).tag, QString::fromUtf8(c.clashes.at(i).tag)) << c.what;
            // A group keeps the original values with their repeats, so {3, 5, 3} reports {3, 3}.
            EXPECT_EQ(found.at(i).frequencies, c.clashes.at(i).frequencies) << c.what;
        }
    }
}

// Ties the report to the code that builds the names: the two reported values are fed back into
// caseFileName and have to give the same name, while 7 causes no second group.
TEST(FrequencyNameClash, ClashingFrequenciesReallyGiveOneFileName)
{
    tpl::Project p = namedProject({2.45, 2.4500001, 7});
    const QList<tpl::FrequencyNameClash> found = tpl::frequencyNameClashes(p);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(tpl::caseFileName(p, nullptr, -1, found.first().frequencies.at(0)),
              tpl::caseFileName(p, nullptr, -1, found.first().frequencies.at(1)));
    EXPECT_EQ(tpl::caseFileName(p, nullptr, -1, 2.45), QStringLiteral("res_") + found.first().tag);
}
