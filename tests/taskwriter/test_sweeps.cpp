/*
 * Checks the full text of a task written with one explicit step per run. A project goes through
 * writeSweepExplicit, splitSteps cuts the text into steps, and the helpers read single facts back
 * from the lines: saved maps, the active port, the presence of a block. One group of tests covers
 * the sweep over variants, excited ports and frequencies, the other the sweep over rotation angles
 * with its optional reference step. Much of the checking is about order, since a map is saved, and
 * some output switched on, only in certain steps. The language is shared state, so tests set it
 * before writing and return it to English.
 */
#include "taskfixtures.h"

#include "language.h"
#include "stepsweeps.h"
#include "taskwriter.h"

#include <gtest/gtest.h>

using fixture::formulaLens;
using fixture::port;
using fixture::rect;
using fixture::splitSteps;
using fixture::WrittenStep;

namespace {

// Eps maps a step computes from their formula and saves.
QStringList savedMaps(const WrittenStep &step)
{
    QStringList out;
    // Only these two map names are looked for, and the result follows this order, not the order in
    // the step. A map with another name in a test project would go unnoticed here.
    for (const char *name : {"lensmap", "bmap"}) {
        if (step.text().contains(QLatin1Char('[') + QLatin1String(name) + QLatin1String("](")))
            out.append(QString::fromLatin1(name));
    }
    return out;
}

// Block number of the port written as the radiating one.
int activePort(const WrittenStep &step)
{
    for (const QString &line : step.lines) {
        // The prefix " BLOCK " is 7 characters long, so the number runs from index 7 up to the
        // first semicolon: in " BLOCK 7;" the semicolon is at 8 and one character is taken. The
        // first active block wins, and -1 means there is none.
        if (line.startsWith(QLatin1String(" BLOCK ")) && line.contains(QLatin1String("ACTIVE")))
            return line.mid(7, line.indexOf(QLatin1Char(';')) - 7).toInt();
    }
    return -1;
}

// A block shows up in one of two line forms, and either one counts as present. The semicolon right
// after the number keeps id 3 from matching a block 30.
bool hasBlock(const WrittenStep &step, int id)
{
    return step.has(QStringLiteral(" T %1; 0.0; 0.0;").arg(id))
        || step.lineStarting(QStringLiteral(" BLOCK %1;").arg(id)).size() > 0;
}

QList<int> stepsWith(const QList<WrittenStep> &steps, const QString &line)
{
    QList<int> out;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Step numbers count from 1, so the expected lists read as first step, second step and so
        // on. The whole line has to match, including its leading space and semicolon.
        if (steps.at(i).has(line))
            out.append(static_cast<int>(i + 1));
    }
    return out;
}

// Two variants (A leaves out the iris and the second lens), ports in and out
// excited in the order out, in, and two frequencies.
tpl::Project variantProject()
{
    tpl::Project p;
    p.name = QStringLiteral("flt");
    p.signalFile = QStringLiteral("res");
    p.sMatrixFile = QStringLiteral("res");
    p.patternOn = true;
    p.patternFile = QStringLiteral("pat");
    p.frequencies = {2.45, 10};
    p.shapes = {rect(1, "wall", 0, 0, 0, 240, 2), rect(3, "iris", 0, 118, 2, 122, 30),
                formulaLens(4, "lens", "lensmap", 60, 80), formulaLens(6, "blens", "bmap", 150, 170)};
    // Port 7 is off by its own switch, so the steps that excite it show that the excitation entry
    // overrides that switch.
    p.ports = {port(5, "in", 0, true), port(7, "out", 1, false)};
    // Variant A leaves out shape 6, so the map bmap cannot be saved until the steps of variant B
    // begin. B leaves out nothing.
    p.variants = {{QStringLiteral("A"), QStringLiteral("a"), {3, 6}},
                  {QStringLiteral("B"), QStringLiteral("b"), {}}};
    p.excitedPorts = {7, 5};
    return p;
}

} // namespace

TEST(CaseSweep, VariantsOutsidePortsInsideFrequenciesInnermost)
{
    setEnglish(true);
    struct Row
    {
        const char *comment;
        const char *file;
        const char *sMatrix;
        const char *pattern;
        bool topology;
        int active;
        bool iris;
        // The maps this step has to save. A map is saved once in the whole task, by the first step
        // that contains its shape: lensmap in step 1 and bmap in step 5, where variant B brings in
        // shape 6.
        QStringList saves;
    };
    // Two variants, two ports and two frequencies give eight steps, with the frequency changing
    // fastest. The S-matrix file changes with the variant only, so four steps in a row name the
    // same one, while the FILE and pattern names differ in each step.
    const QList<Row> rows = {
        {"! ===== variant: A, excited port 2, FREQ = 2.45 GHz =====", "res_a_p2_f2p45",
         " SMATRIX res_a; 2.45; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_a_p2_f2p45; 2.45; 100.0; 110.0;", true, 7, false, {"lensmap"}},
        {"! ===== variant: A, excited port 2, FREQ = 10.0 GHz =====", "res_a_p2_f10",
         " SMATRIX res_a; 10.0; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_a_p2_f10; 10.0; 100.0; 110.0;", false, 7, false, {}},
        {"! ===== variant: A, excited port 1, FREQ = 2.45 GHz =====", "res_a_p1_f2p45",
         " SMATRIX res_a; 2.45; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_a_p1_f2p45; 2.45; 100.0; 110.0;", true, 5, false, {}},
        {"! ===== variant: A, excited port 1, FREQ = 10.0 GHz =====", "res_a_p1_f10",
         " SMATRIX res_a; 10.0; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_a_p1_f10; 10.0; 100.0; 110.0;", false, 5, false, {}},
        {"! ===== variant: B, excited port 2, FREQ = 2.45 GHz =====", "res_b_p2_f2p45",
         " SMATRIX res_b; 2.45; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_b_p2_f2p45; 2.45; 100.0; 110.0;", true, 7, true, {"bmap"}},
        {"! ===== variant: B, excited port 2, FREQ = 10.0 GHz =====", "res_b_p2_f10",
         " SMATRIX res_b; 10.0; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_b_p2_f10; 10.0; 100.0; 110.0;", false, 7, true, {}},
        {"! ===== variant: B, excited port 1, FREQ = 2.45 GHz =====", "res_b_p1_f2p45",
         " SMATRIX res_b; 2.45; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_b_p1_f2p45; 2.45; 100.0; 110.0;", true, 5, true, {}},
        {"! ===== variant: B, excited port 1, FREQ = 10.0 GHz =====", "res_b_p1_f10",
         " SMATRIX res_b; 10.0; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_b_p1_f10; 10.0; 100.0; 110.0;", false, 5, true, {}},
    };

    const tpl::Project project = variantProject();
    const QString text = tpl::writeSweepExplicit(project);
    const QList<WrittenStep> steps = splitSteps(text);
    ASSERT_EQ(steps.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const WrittenStep &s = steps.at(i);
        SCOPED_TRACE(r.comment);
        EXPECT_EQ(s.comment, QString::fromUtf8(r.comment));
        EXPECT_EQ(s.lineStarting(QStringLiteral(" FILE ")), QStringLiteral(" FILE %1;").arg(r.file));
        EXPECT_EQ(s.lineStarting(QStringLiteral(" SMATRIX ")), QString::fromUtf8(r.sMatrix));
        EXPECT_EQ(s.lineStarting(QStringLiteral(" FIELD_DISTRIBUTION_M ")),
                  QString::fromUtf8(r.pattern));
        // The frequency is written in two places that have to agree. " FREQ   " is 8 characters
        // long, which leaves "2.45;", and splitting the SMATRIX line at "; " gives 2.45 as its
        // second part, to which the semicolon is added back.
        EXPECT_EQ(s.lineStarting(QStringLiteral(" FREQ   ")).mid(8),
                  s.lineStarting(QStringLiteral(" SMATRIX ")).split(QStringLiteral("; ")).at(1) + ";");
        EXPECT_EQ(s.has(QStringLiteral(" TOPOLOGY;")), r.topology);
        EXPECT_FALSE(s.has(QStringLiteral(" FIELDS;")));
        // The block lines use the port id while the names use the position, so the steps named p2
        // have block 7 active.
        EXPECT_EQ(activePort(s), r.active);
        EXPECT_EQ(hasBlock(s, 3), r.iris);
        EXPECT_EQ(savedMaps(s), r.saves);
    }
    // Header, an empty line, the steps each followed by an empty line, #EOF.
    EXPECT_TRUE(text.startsWith(tpl::writeTaskHeader(project) + QLatin1String("\n! =====")));
    EXPECT_TRUE(text.endsWith(QLatin1String("#END_STEP\n\n#EOF\n")));
}

TEST(CaseSweep, RussianStepCommentsKeepTheLabelForm)
{
    setEnglish(false);
    const QList<WrittenStep> steps = splitSteps(tpl::writeSweepExplicit(variantProject()));
    ASSERT_FALSE(steps.isEmpty());
    // Only the words and the unit change with the language; FREQ and the number format stay as
    // they are.
    EXPECT_EQ(steps.first().comment,
              QStringLiteral("! ===== вариант: A, возбуждён вход 2, FREQ = 2.45 ГГц ====="));

    // Without variants or excitation entries the label is empty, and the word for a step takes its
    // place.
    tpl::Project plain = fixture::demoProject();
    plain.frequencies = {1.5};
    EXPECT_EQ(splitSteps(tpl::writeSweepExplicit(plain)).first().comment,
              QStringLiteral("! ===== Шаг: FREQ = 1.5 ГГц ====="));
    setEnglish(true);
}

TEST(CaseSweep, WithoutFrequenciesOnlyTheFrameIsWritten)
{
    setEnglish(true);
    tpl::Project p = variantProject();
    p.frequencies.clear();
    // Variants and excited ports alone produce no steps. What remains is the header, an empty line
    // and the end mark.
    EXPECT_EQ(tpl::writeSweepExplicit(p), tpl::writeTaskHeader(p) + QLatin1String("\n#EOF\n"));
}

TEST(CaseSweep, TopologyOnlyInTheFirstFrequencyOfEachCaseAndFieldsByExportMode)
{
    setEnglish(true);
    tpl::Project p = fixture::demoProject();
    p.ports.append(port(3, "out", 1, false));
    p.excitedPorts = {2, 3};
    p.frequencies = {1, 2, 3};

    const QList<WrittenStep> steps = splitSteps(tpl::writeSweepExplicit(p));
    // Two excited ports at three frequencies give six steps, and the second case begins at step 4.
    // A topology line is therefore due in steps 1 and 4.
    EXPECT_EQ(stepsWith(steps, QStringLiteral(" TOPOLOGY;")), QList<int>({1, 4}));

    p.topology = false;
    EXPECT_TRUE(stepsWith(splitSteps(tpl::writeSweepExplicit(p)), QStringLiteral(" TOPOLOGY;")).isEmpty());

    struct Case
    {
        int fieldExport;
        QList<int> steps;
    };
    // Mode 0 exports no fields, 1 only in the first step of the whole task, not of each case, and
    // 2 in all six steps. Values outside this range act like 0.
    const QList<Case> cases = {
        {0, {}}, {1, {1}}, {2, {1, 2, 3, 4, 5, 6}}, {3, {}}, {-1, {}},
    };
    for (const Case &c : cases) {
        p.fieldExport = c.fieldExport;
        EXPECT_EQ(stepsWith(splitSteps(tpl::writeSweepExplicit(p)), QStringLiteral(" FIELDS;")),
                  c.steps)
            << "fieldExport " << c.fieldExport;
    }
}

TEST(CaseSweep, PlainProjectStepsCarryTheFrequencyCommentAndTag)
{
    setEnglish(true);
    tpl::Project p = fixture::demoProject();
    p.frequencies = {2.45, 10};
    const QList<WrittenStep> steps = splitSteps(tpl::writeSweepExplicit(p));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0).comment, QStringLiteral("! ===== Step: FREQ = 2.45 GHz ====="));
    EXPECT_EQ(steps.at(1).comment, QStringLiteral("! ===== Step: FREQ = 10.0 GHz ====="));
    EXPECT_TRUE(steps.at(0).has(QStringLiteral(" FILE demo_f2p45;")));
    // The name tag and the FREQ text are formatted differently: 10 gives f10 in the name but 10.0
    // in the line.
    EXPECT_TRUE(steps.at(1).has(QStringLiteral(" FILE demo_f10;")));
    EXPECT_TRUE(steps.at(1).has(QStringLiteral(" SMATRIX demo; 10.0; 100.0; 110.0;")));
}

TEST(CaseSweep, RotationSwitchWithoutAnglesWritesTheCaseSweep)
{
    setEnglish(true);
    tpl::Project p = fixture::demoProject();
    p.rotationOn = true;
    p.rotatedShapes = {1};
    const QList<WrittenStep> steps = splitSteps(tpl::writeSweepExplicit(p));
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps.first().comment, QStringLiteral("! ===== Step: FREQ = 10.0 GHz ====="));
    // The wall is listed as rotated but is written in its usual place, as no angle is given. The
    // line orders the sides as x1, x2, y1, y2, so the rectangle from (0, 0) to (240, 2) reads 0,
    // 240, 0, 2.
    EXPECT_TRUE(steps.first().has(QStringLiteral("  RECT_STAT METAL; 0.0; 240.0; 0.0; 2.0;")));
}

namespace {

// A lens that stays and one that rotates with the target; two frequencies,
// of which the rotation uses the first.
tpl::Project rotationProject()
{
    tpl::Project p = fixture::demoProject();
    p.signalFile = QStringLiteral("res");
    p.sMatrixFile = QStringLiteral("res");
    p.patternOn = true;
    p.patternFile = QStringLiteral("pat");
    p.frequencies = {3.5, 7};
    p.shapes.append(rect(5, "target", 0, 100, 30, 140, 50));
    p.shapes.append(formulaLens(4, "lens", "lensmap", 20, 40));
    p.shapes.append(formulaLens(6, "blens", "bmap", 150, 170));
    p.ports.append(port(3, "out", 1, true)); // silenced by the single excitation entry
    p.excitedPorts = {2};
    p.rotationOn = true;
    // Shape 6 is a formula lens that rotates, which is why its map bmap must not be saved by any
    // step of this sweep; lens 4 stays in place and is saved once.
    p.rotatedShapes = {5, 6};
    p.angles = {30, -12.5};
    p.fieldExport = 1;
    return p;
}

} // namespace

TEST(RotationSweep, ReferenceFirstThenEveryAngleAtTheFirstFrequency)
{
    setEnglish(true);
    struct Row
    {
        const char *comment;
        const char *file;
        const char *sMatrix;
        const char *pattern;
        bool fields;
        bool target;
        QStringList saves;
    };
    // Fields are exported by the first angle step and not by the reference step before it, as the
    // mode is 1. The map of the fixed lens is saved by the reference step because that one runs
    // first.
    const QList<Row> rows = {
        {"! ===== Reference step: the same scene without the object =====", "res_ref",
         " SMATRIX res_ref; 3.5; 100.0; 110.0;", " FIELD_DISTRIBUTION_M pat_ref; 3.5; 100.0; 110.0;",
         false, false, {"lensmap"}},
        {"! ===== Object rotation: 30 deg. =====", "res_a30", " SMATRIX res_a30; 3.5; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_a30; 3.5; 100.0; 110.0;", true, true, {}},
        {"! ===== Object rotation: -12.5 deg. =====", "res_am12p5",
         " SMATRIX res_am12p5; 3.5; 100.0; 110.0;",
         " FIELD_DISTRIBUTION_M pat_am12p5; 3.5; 100.0; 110.0;", false, true, {}},
    };
    const tpl::Project project = rotationProject();
    const QString text = tpl::writeSweepExplicit(project);
    // For a rotation project both entry points have to give the same text.
    EXPECT_EQ(text, tpl::assembleTask(project));
    const QList<WrittenStep> steps = splitSteps(text);
    ASSERT_EQ(steps.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const WrittenStep &s = steps.at(i);
        SCOPED_TRACE(r.comment);
        EXPECT_EQ(s.comment, QString::fromUtf8(r.comment));
        EXPECT_EQ(s.lineStarting(QStringLiteral(" FILE ")), QStringLiteral(" FILE %1;").arg(r.file));
        EXPECT_EQ(s.lineStarting(QStringLiteral(" SMATRIX ")), QString::fromUtf8(r.sMatrix));
        EXPECT_EQ(s.lineStarting(QStringLiteral(" FIELD_DISTRIBUTION_M ")),
                  QString::fromUtf8(r.pattern));
        // All steps use the first frequency, 3.5, and the second one, 7, does not appear. Unlike
        // in the case sweep, topology is written in each step.
        EXPECT_TRUE(s.has(QStringLiteral(" FREQ   3.5;")));
        EXPECT_TRUE(s.has(QStringLiteral(" TOPOLOGY;")));
        EXPECT_EQ(s.has(QStringLiteral(" FIELDS;")), r.fields);
        // The target's block is missing from the reference step and present in the angle steps.
        EXPECT_EQ(s.lineStarting(QStringLiteral(" BLOCK 5;")).isEmpty(), !r.target);
        EXPECT_EQ(savedMaps(s), r.saves);
        EXPECT_EQ(activePort(s), 2);
        // Port 3 is on by its own switch, but the single excitation entry picks port 2 and so
        // turns port 3 off.
        EXPECT_FALSE(s.lineStarting(QStringLiteral(" BLOCK 3;")).contains(QLatin1String("ACTIVE")));
    }
    EXPECT_TRUE(text.endsWith(QLatin1String("#END_STEP\n\n#EOF\n")));
}

TEST(RotationSweep, WithoutReferenceTheFirstAngleSavesTheMaps)
{
    setEnglish(true);
    tpl::Project p = rotationProject();
    p.referenceStep = false;
    p.fieldExport = 2;
    p.topology = false;
    const QList<WrittenStep> steps = splitSteps(tpl::writeSweepExplicit(p));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0).comment, QStringLiteral("! ===== Object rotation: 30 deg. ====="));
    // With no reference step the 30 degree step comes first and takes over saving lensmap. The
    // rotating lens is still not saved, although it is present in this step.
    EXPECT_EQ(savedMaps(steps.at(0)), QStringList({"lensmap"}));
    EXPECT_TRUE(savedMaps(steps.at(1)).isEmpty());
    EXPECT_EQ(stepsWith(steps, QStringLiteral(" FIELDS;")), QList<int>({1, 2}));
    EXPECT_TRUE(stepsWith(steps, QStringLiteral(" TOPOLOGY;")).isEmpty());

    // Two excited ports: no step singles one out, each port keeps its switch.
    p.excitedPorts = {2, 3};
    // With two entries nothing is overridden, and both ports are active because both of their own
    // switches are on.
    for (const WrittenStep &s : splitSteps(tpl::writeSweepExplicit(p))) {
        EXPECT_TRUE(s.lineStarting(QStringLiteral(" BLOCK 2;")).contains(QLatin1String("ACTIVE")));
        EXPECT_TRUE(s.lineStarting(QStringLiteral(" BLOCK 3;")).contains(QLatin1String("ACTIVE")));
    }
}

TEST(RotationSweep, ReferenceStepNeverExportsFields)
{
    setEnglish(true);
    tpl::Project p = rotationProject();
    // Mode 2 asks for fields everywhere, yet step 1 is the reference step and stays without them,
    // which leaves steps 2 and 3.
    p.fieldExport = 2;
    EXPECT_EQ(stepsWith(splitSteps(tpl::writeSweepExplicit(p)), QStringLiteral(" FIELDS;")),
              QList<int>({2, 3}));

    setEnglish(false);
    const QList<WrittenStep> steps = splitSteps(tpl::writeSweepExplicit(p));
    EXPECT_EQ(steps.at(0).comment,
              QStringLiteral("! ===== Опорный шаг: та же сцена без объекта ====="));
    // The angles keep the order of the project's list, 30 and then -12.5, so the negative one is
    // the third step after the reference.
    EXPECT_EQ(steps.at(2).comment, QStringLiteral("! ===== Поворот объекта: -12.5 град. ====="));
    setEnglish(true);
}
