// Task texts folded into one project: refusals, the box and description,
// frequencies, ports excited in turn, variants, clashing block numbers,
// field export, port permittivity and the rotation header.
#include "exportfixtures.h"
#include "readerfixtures.h"

#include "projectexport.h"
#include "taskreader.h"
#include "textfiles.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using reader::Language;

// One BLOCK with its anchor.
struct Block
{
    // The number is written twice by stepText, in the BLOCK header and in the T line that anchors
    // the block. On reading it comes back as the id of the shape or port, so the tests below find
    // shapes by it, as in disabledShapes.
    int number;
    QString body;
    // Written as it stands into the T line. With the origin as anchor, the coordinates in the body
    // are already those of the domain.
    QString at = QStringLiteral("0; 0");
    // Comes back as the name of the shape or port. Left empty, the reader makes up a name from the
    // place in the list, such as "shape 1" or "port 2".
    QString comment = QString();
};

// Tests fill it by position, as in Step{{blocks}, file}, so blocks must stay first and file
// second. The defaults give one step at frequency 10 on a 240 x 80 mm domain, run from 0 to 100
// ns.
struct Step
{
    QList<Block> blocks;
    QString file = QStringLiteral("res");
    QString freq = QStringLiteral("10");
    // Whole lines, each with its own newline: the text is set right before #END_OUTPUT, which
    // would otherwise end up on the same line.
    QString extraOutput = QString();
    QString units = QStringLiteral(" LONG_UNIT mm;\n");
    // Holds the lines that tests drop or repeat. Y_MAX, both minima and DELTA are fixed in
    // stepText and so are the same in steps of the same unit.
    QString parm = QStringLiteral(" TIME_UNIT ns;\n TIME 0.; 100.;\n X_MAX 240;\n");
};

// Goes through the blocks once and builds two lists side by side, the BLOCK bodies for #TOPOLOGY
// and the T lines for #LINK_LIST, then sets both into the step's frame. Nothing checks the
// numbers, so a test can write clashing ones.
QString stepText(const Step &s)
{
    QString topology;
    QString links;
    for (const Block &b : s.blocks) {
        // The strings go in through one arg call, which fills the places in a single pass, so a
        // percent sign in a body or comment is not taken for a place. A block 5 with the comment
        // "lens" begins " BLOCK 5; ! lens".
        topology += QStringLiteral(" BLOCK %1;%2\n  %3\n END_B\n")
                        .arg(QString::number(b.number),
                             b.comment.isEmpty() ? QString() : QStringLiteral(" ! ") + b.comment,
                             b.body);
        links += QStringLiteral(" T %1; %2;\n").arg(QString::number(b.number), b.at);
    }
    // The arguments go by the number of the place, not by where it stands in the text: %7, the
    // units, is written first but is the last argument. A new place needs the next number and an
    // argument at the end.
    return QStringLiteral("#STEP\n#PARM\n%7 DELTA 1;\n%1 X_MIN 0;\n Y_MIN 0;\n"
                          " Y_MAX 80;\n FREQ %2;\n#END_PARM\n#TOPOLOGY\n%3#END_TOPOLOGY\n"
                          "#LINK_LIST\n%4#END_LINK\n#OUTPUT\n FILE %5;\n%6#END_OUTPUT\n"
                          "#END_STEP\n")
        .arg(s.parm, s.freq, topology, links, s.file, s.extraOutput, s.units);
}

QString taskText(const QList<Step> &steps, const QString &head = QString())
{
    QString text = QStringLiteral("#UMX_QZ_H\n") + head;
    for (const Step &s : steps)
        text += stepText(s);
    return text + QStringLiteral("#EOF\n");
}

// A metal strip along the bottom, 2 high over the full 240 width. Since it is the same in each
// step that holds it, it comes back as one shape, the first, and is not what makes steps differ.
const Block kWall{1, QStringLiteral("RECT_STAT METAL; 0; 240; 0; 2;")};

// Active and passive differ in the third field alone, 1 or 0, which is read back as the port's
// amplitude. W is appended as given, so it needs its own leading space and semicolon, such as "
// 3;"; an empty one leaves the field out altogether.
Block inputAt(int number, double x, bool active, const QString &w = QString())
{
    const QString fields = active ? QStringLiteral("0; 100; 1; 0;") : QStringLiteral("0; 100; 0; 0;");
    return {number, QStringLiteral("INPUT_X ; 20; 60; %1%2").arg(fields, w),
            QStringLiteral("%1; 0").arg(x)};
}

// Reads from memory, with an empty folder name: these texts have no files lying beside them.
tpl::ReadResult read(const QString &text)
{
    return tpl::parseTaskText(text, QString());
}

// Whether the reading gave the warning exactly when a case wants it; the
// warnings it gave are shown when not.
::testing::AssertionResult warnedAsWanted(const tpl::ReadResult &r, const QString &warning, bool wanted)
{
    // Compares with whole messages, not parts of them, so the warning must be given to its last
    // character. A shortened text would never be found, and a case that wants no warning would
    // then pass without testing anything.
    if (r.messages.contains(warning) == wanted)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (wanted ? "no" : "an unwanted") << " warning \""
                                         << warning.toStdString() << "\" among:\n"
                                         << r.messages.join('\n').toStdString();
}

// The numbers belong to a slab written as RECT_STAT 3.0: the file holds the increment over vacuum,
// so eps = 1 + 3 = 4 and the increment to save is 3. The port's block must carry the comment "in"
// for the name to match.
const QString kVacuumPortWarning = QStringLiteral(
    "port 'in' is in a medium with eps = 4, but the W parameter (eps-1 increment) in the file is "
    "empty - the port is matched to vacuum. When saving, the increment 3 will be written");

// Tells refusals from warnings: a text without the header or without steps gives an error, while a
// missing #EOF is just a message. The header is judged first, so the empty text is not also blamed
// for its missing #EOF.
TEST(Rebuild, TextsThatAreNoTaskOrComputeNothingAreRefused)
{
    struct Case
    {
        bool english;
        const char *text;
        QStringList messages;
        QStringList errors;
    };
    const Case cases[] = {
        {true, "! just a note\n#STEP\n#END_STEP\n#EOF\n", {},
         {"this is not a .tpl task file: no #UMX_QZ_H header"}},
        {false, "", {}, {"это не файл задания .tpl: нет заголовка #UMX_QZ_H"}},
        {true, "#UMX_QZ_H\n",
         {"the file has no #EOF - the kernel will not accept such a file"},
         {"the task has no #STEP - nothing to compute"}},
        {false, "#UMX_QZ_H\n",
         {"в файле нет #EOF — ядро такой файл не примет"},
         {"в задании нет ни одного #STEP — считать нечего"}},
        {true, "#UMX_QZ_H\r\n#EOF\r\n", {}, {"the task has no #STEP - nothing to compute"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Must stand before the reading, because the messages are worded in the language in force
        // while the task is read.
        Language language(c.english);
        reader::Folder folder;
        folder.write(QStringLiteral("note.tpl"), c.text);
        const tpl::ReadResult r = tpl::readTaskFile(QDir(folder.path()).filePath("note.tpl"));
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_TRUE(r.project.name.isEmpty());
        EXPECT_TRUE(r.project.shapes.isEmpty());
        // Measured against a fresh Project, so the case still holds if the default box changes: a
        // refused text must leave the project as it was made.
        EXPECT_EQ(r.project.xMax, tpl::Project().xMax);
    }

    Language english(true);
    const tpl::ReadResult missing = tpl::readTaskFile(QStringLiteral("/nonexistent/x.tpl"));
    EXPECT_EQ(missing.errors.size(), 1);
    EXPECT_TRUE(missing.project.name.isEmpty());
}

TEST(Rebuild, FirstStepGivesTheBoxAndTheHeaderTheDescription)
{
    Language english(true);
    Step first{{kWall, inputAt(3, 0, true)}};
    // Lengths come back in millimetres: X_MAX 24 becomes 240, and the Y_MAX 80 that stepText
    // writes becomes 800.
    first.units = QStringLiteral(" LONG_UNIT cm;\n");
    // Two warnings are provoked here: TIME_UNIT is left out, and the run starts at 5 instead of 0.
    first.parm = QStringLiteral(" TIME 5.; 100.;\n X_MAX 24;\n");
    Step second = first;
    // The second step now holds X_MAX 24 and after it X_MAX 30. The later line has to count, or
    // the step would have the first one's box and the warning about a different domain would not
    // come.
    second.parm += QStringLiteral(" X_MAX 30;\n");
    second.blocks[1].at = QStringLiteral("0; 0");
    second.freq = QStringLiteral("11");
    // The description runs from the line after the generator's to the kernel line. One space after
    // the exclamation mark is dropped and further ones are kept, so "!  indented" gives "
    // indented" and a bare "!" gives an empty line.
    const QString head = QStringLiteral(
        "! Task generated by UMX Draft.\n! Filter, second try\n!\n!  indented\n! Kernel: umx_qzh\n"
        "! not the description\n");
    const QString text = taskText({first, second}, head);
    const tpl::ReadResult r = read(text);
    ASSERT_EQ(r.errors, QStringList());
    const tpl::Project &p = r.project;
    EXPECT_EQ(p.description, QStringLiteral("Filter, second try\n\n indented"));
    EXPECT_EQ(p.xMax, 240.0);
    EXPECT_EQ(p.yMax, 800.0);
    EXPECT_EQ(p.runTime, 100.0);
    EXPECT_EQ(p.canvasUnit, 1);
    EXPECT_EQ(p.kernel, 0);
    EXPECT_EQ(p.frequencies, (QList<double>{10, 11}));
    EXPECT_EQ(p.name, QStringLiteral("res"));
    EXPECT_EQ(p.signalFile, QStringLiteral("res"));
    // Counts the line breaks before the last #STEP and adds one, as lines are numbered from 1.
    // Searching for "#STEP" does not hit "#END_STEP", which has no # right before STEP.
    const int secondStepLine = int(text.left(text.lastIndexOf("#STEP")).count('\n')) + 1;
    const QStringList expected{
        "TIME_UNIT is not set. By default the kernel assumes seconds, the editor assumed "
        "nanoseconds - check the run time",
        "the start of the run TIME = 5 ns is not zero - the model stores only the end of the run",
        QStringLiteral("the step at line %1 computes a different domain or a different grid step "
                       "- the model stores one box for the whole task, the parameters of the "
                       "first step are taken")
            .arg(secondStepLine),
    };
    for (const QString &message : expected)
        EXPECT_TRUE(r.messages.contains(message)) << qPrintable(r.messages.join('\n'));

    // The generator line further down than the sixth line starts no description.
    const tpl::ReadResult late = read(taskText({first}, QStringLiteral("!\n!\n!\n!\n!\n!\n") + head));
    EXPECT_EQ(late.project.description, QString());
}

// A task written for the X kernel without plasma must not come back as an
// H task: written again it would compute the other polarisation.
TEST(Rebuild, PlasmaForcesXElseTheWritersKernelLineDecidesElseH)
{
    Language english(true);
    // Names a density file that is not there to be read; the task must still be read without
    // errors, as the kernel is decided by the kind of block alone.
    const Block plasma{5, QStringLiteral("FILE_N dens; 0; 10; 0; 20;")};
    const struct
    {
        const char *what;
        const char *head;
        bool withPlasma;
        // 1 stands for the X kernel and 0 for the H kernel, which is also the answer when nothing
        // in the text decides.
        int kernel;
    } cases[] = {
        {"X line", "! Task generated by UMX Draft.\n! Kernel: umx_qzx (X-mode)\n", false, 1},
        {"H line", "! Task generated by UMX Draft.\n! Kernel: umx_qzh (H-mode)\n", false, 0},
        {"Russian X line", "! Задание сгенерировано UMX Draft.\n! Ядро: umx_qzx (X-мода)\n", false, 1},
        {"Russian H line", "! Задание сгенерировано UMX Draft.\n! Ядро: umx_qzh (H-мода)\n", false, 0},
        {"no line", "! a task written by hand\n", false, 0},
        {"a line naming no kernel", "! Kernel: the fast one\n", false, 0},
        {"plasma under an H line", "! Kernel: umx_qzh (H-mode)\n", true, 1},
        {"plasma without a line", "", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Step step{{kWall, inputAt(3, 0, true)}};
        if (c.withPlasma)
            step.blocks << plasma;
        const tpl::ReadResult r = read(taskText({step}, QString::fromUtf8(c.head)));
        ASSERT_EQ(r.errors, QStringList());
        EXPECT_EQ(r.project.kernel, c.kernel);
    }
    // A kernel line inside a step is no header line.
    Step step{{kWall, inputAt(3, 0, true)}};
    QString text = taskText({step});
    // Only the opening line matches, since "#END_PARM" has no # right before PARM. The kernel line
    // lands inside the step, and the task stays an H task.
    text.replace(QStringLiteral("#PARM\n"), QStringLiteral("#PARM\n! Kernel: umx_qzx (X-mode)\n"));
    EXPECT_EQ(read(text).project.kernel, 0);
}

TEST(Rebuild, PortsExcitedOneAtATimeBecomeTheExcitationQueue)
{
    Language english(true);
    // Makes one step for each set of active ports. Both ports are in each step, 3 on the left and
    // 4 on the right, so the steps differ in excitation and file name but not in what they hold.
    const auto steps = [](QList<QList<int>> activeSets) {
        QList<Step> out;
        for (const QList<int> &active : activeSets) {
            Step s{{kWall, inputAt(3, 0, active.contains(3)), inputAt(4, 240, active.contains(4))}};
            // Where port 4 is excited alone its amplitude becomes 2, so that it can be told from
            // the 0 it has in the other steps. The pattern fits the active fields "0; 100; 1; 0;"
            // and would leave a passive port as it is.
            if (active == QList<int>{4})
                s.blocks[2].body.replace("; 1; 0;", "; 2; 0;");
            // Gives res_p3, res_p4 and so on. The part they share, "res", is what must come back
            // as the signal file.
            s.file = QStringLiteral("res_p%1").arg(active.value(0));
            out << s;
        }
        return out;
    };
    // Port 3 is excited in two steps but must stand in the queue once, at the place where it was
    // first met.
    const tpl::ReadResult queue = read(taskText(steps({{3}, {4}, {3}})));
    ASSERT_EQ(queue.errors, QStringList());
    const tpl::Project &p = queue.project;
    EXPECT_EQ(p.excitedPorts, (QList<int>{3, 4}));
    ASSERT_EQ(p.ports.size(), 2);
    EXPECT_TRUE(p.ports[0].active);
    EXPECT_FALSE(p.ports[1].active);
    // Port 4 takes the excitation of the step that excites it, not the
    // passive one of the first step.
    EXPECT_EQ(p.ports[1].amp, 2.0);
    EXPECT_EQ(p.ports[1].name, QStringLiteral("port 2"));
    EXPECT_EQ(p.signalFile, QStringLiteral("res"));

    // The first step excites both ports, so there is no order of single ports to restore. The
    // ports keep the state of that step, both active.
    const tpl::ReadResult mixed = read(taskText(steps({{3, 4}, {3}})));
    EXPECT_TRUE(mixed.project.excitedPorts.isEmpty());
    EXPECT_TRUE(mixed.project.ports[0].active);
    EXPECT_TRUE(mixed.project.ports[1].active);
    EXPECT_TRUE(mixed.messages.contains(
        "the steps differ in the set of active ports, but not one port per step - the "
        "excitation queue is not restored, the first step is taken"))
        << qPrintable(mixed.messages.join('\n'));

    // Two ports of each step in one place are two ports, neither dropped.
    QList<Step> together = steps({{3}, {4}});
    // Moves port 4 onto port 3. Place no longer tells them apart, so the reader has to go by the
    // block number.
    for (Step &s : together)
        s.blocks[2].at = QStringLiteral("0; 0");
    const tpl::ReadResult twins = read(taskText(together));
    ASSERT_EQ(twins.project.ports.size(), 2);
    EXPECT_EQ(twins.project.excitedPorts, (QList<int>{3, 4}));
    EXPECT_EQ(twins.project.ports[1].amp, 2.0);
}

TEST(Rebuild, StepsWithDifferentShapesBecomeVariants)
{
    const QString kVariantWarning = QStringLiteral(
        "the steps compute different sets of shapes; the file names do not tell what the "
        "variants are called - they were given the labels v1, v2, ...");
    struct Case
    {
        const char *what;
        QString first;
        QString second;
        QString head;
        // What the file names share becomes the base name without the joining underscore:
        // horn_bare and horn_lens give "horn". With nothing shared, the first step's file name is
        // taken.
        QString base;
        QStringList names;
        // Suffixes come from the file names even when the step comments give the names: "With a
        // lens" still has the suffix "lens".
        QStringList suffixes;
        bool warned;
    };
    const Case cases[] = {
        {"names from the file names", "horn_bare", "horn_lens", {}, "horn", {"bare", "lens"},
         {"bare", "lens"}, false},
        {"names from the step comments", "horn_bare", "horn_lens",
         "! ===== Step 1, variant: Bare horn, excited port 1 =====\n"
         "! ===== Step 2, variant: With a lens =====\n",
         "horn", {"Bare horn", "With a lens"}, {"bare", "lens"}, false},
        {"file names without a common beginning", "abc", "xyz", {}, "abc", {"v1", "v2"},
         {"v1", "v2"}, true},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Step bare{{kWall, inputAt(3, 0, true)}, c.first};
        Step lens = bare;
        lens.file = c.second;
        // Set between the wall and the port, so the lens is the second shape of the project. Its
        // number 5 is what the first variant must list as disabled, since that step does not have
        // it.
        lens.blocks.insert(1, {5, QStringLiteral("RECT_STAT 1.5; 100; 140; 20; 60;"), "0; 0",
                               QStringLiteral("lens")});
        const tpl::ReadResult r = read(taskText({bare, lens}, c.head));
        const tpl::Project &p = r.project;
        EXPECT_EQ(p.name, c.base);
        EXPECT_EQ(p.signalFile, c.base);
        ASSERT_EQ(p.shapes.size(), 2);
        EXPECT_EQ(p.shapes[1].name, QStringLiteral("lens"));
        EXPECT_EQ(p.shapes[0].name, QStringLiteral("shape 1"));
        ASSERT_EQ(p.variants.size(), 2);
        EXPECT_EQ((QStringList{p.variants[0].name, p.variants[1].name}), c.names);
        EXPECT_EQ((QStringList{p.variants[0].suffix, p.variants[1].suffix}), c.suffixes);
        EXPECT_EQ(p.variants[0].disabledShapes, QList<int>{5});
        EXPECT_TRUE(p.variants[1].disabledShapes.isEmpty());
        EXPECT_TRUE(warnedAsWanted(r, kVariantWarning, c.warned));
        // One frequency times two variants gives the two steps of the file.
        EXPECT_EQ(p.stepCount(), 2);
    }
}

TEST(Rebuild, ClashingBlockNumbersAreGivenFreeOnes)
{
    Language english(true);
    // Numbers 1, 5 and 7 are taken in the whole task, so the free ones start at 8. The second
    // rectangle numbered 5 gets 8, and the port numbered 5 gets 9 after it.
    Step first{{kWall, {5, QStringLiteral("RECT_STAT 1.5; 100; 140; 20; 60;")},
                inputAt(7, 0, true)},
               QStringLiteral("horn_a")};
    // Block 5 is another rectangle here.
    Step second = first;
    second.file = QStringLiteral("horn_b");
    second.blocks[1].body = QStringLiteral("RECT_STAT 1.5; 150; 190; 20; 60;");
    // A port numbered like a shape of another step.
    Step third{{kWall, inputAt(7, 0, true), inputAt(5, 240, false)}, QStringLiteral("horn_c")};
    const tpl::ReadResult r = read(taskText({first, second, third}));
    const tpl::Project &p = r.project;
    ASSERT_EQ(p.shapes.size(), 3);
    // A shape first met in a later step follows the shape met before it there.
    EXPECT_EQ(p.shapes[1].id, 8);
    EXPECT_EQ(p.shapes[1].x1, 150.0);
    // The rectangle of the first step keeps its number 5. The one of the second step stands before
    // it, because there it was met right after the wall.
    EXPECT_EQ(p.shapes[2].id, 5);
    ASSERT_EQ(p.ports.size(), 2);
    EXPECT_EQ(p.ports[0].id, 7);
    EXPECT_EQ(p.ports[1].id, 9);
    ASSERT_EQ(p.variants.size(), 3);
    EXPECT_EQ(p.variants[0].disabledShapes, QList<int>{8});
    EXPECT_EQ(p.variants[1].disabledShapes, QList<int>{5});
    // The third step has neither rectangle, so both are disabled, listed in the order of the
    // shapes and not by number.
    EXPECT_EQ(p.variants[2].disabledShapes, (QList<int>{8, 5}));
    EXPECT_TRUE(r.messages.contains(
        "block number 5 is used by 2 different shapes - all but the first were given free "
        "numbers. This does not affect the computation: the block number is arbitrary, only "
        "uniqueness matters"))
        << qPrintable(r.messages.join('\n'));
    EXPECT_TRUE(r.messages.contains("block number 5 is used both by a shape and by a port (1 "
                                    "times) - the port was given a free number"));
}

TEST(Rebuild, FieldExportFromTheStepsThatWriteFields)
{
    struct Case
    {
        QList<bool> fields;
        // 0 is nowhere, 1 only at the first step, 2 at every step. A pattern that fits none of
        // these, such as steps 2 and 4 of 5, is rounded up to 2 with a warning, so that no field
        // is lost.
        int expected;
        bool warned;
    };
    const Case cases[] = {
        {{false, false}, 0, false},
        {{true, false, false}, 1, false},
        {{true, true, true}, 2, false},
        {{false, true, false, true, false}, 2, true},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields.size());
        QList<Step> steps;
        for (qsizetype i = 0; i < c.fields.size(); ++i) {
            Step s{{kWall, inputAt(3, 0, true)}};
            // Each step gets a frequency of its own, from 9 upwards. Equal ones would be merged
            // into one entry and the number of steps would no longer agree with the file.
            s.freq = QString::number(9 + i);
            s.file = QStringLiteral("res_f%1").arg(9 + i);
            if (c.fields[i])
                s.extraOutput = QStringLiteral(" FIELDS;\n");
            steps << s;
        }
        const tpl::ReadResult r = read(taskText(steps));
        EXPECT_EQ(r.project.fieldExport, c.expected);
        EXPECT_EQ(r.project.frequencies.size(), c.fields.size());
        EXPECT_TRUE(warnedAsWanted(r, QStringLiteral(
                      "fields are exported at 2 of 5 steps - the model knows only \"nowhere\", "
                      "\"only at the first step\" and \"at every step\"; \"at every step\" is "
                      "selected"), c.warned));
    }
}

TEST(Rebuild, PortEpsIsSettledAgainstTheMediumAtThePort)
{
    struct Case
    {
        const char *w;
        // The increment in the file plus one: " 2;" gives 3. " 3;" equals the medium's own
        // increment, so the port is taken to follow the medium. An empty field also counts as
        // following it but is read as 1, with the warning; a written 0 is a choice of vacuum and
        // gives none.
        double eps;
        bool fromMedium;
        bool warned;
    };
    const Case cases[] = {
        {"", 1, true, true},
        {" 3;", 4, true, false},
        {" 2;", 3, false, false},
        {" 0;", 1, false, false},
    };
    for (bool english : {true, false}) {
        Language language(english);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.w);
            Block port = inputAt(3, 0, true, QString::fromLatin1(c.w));
            port.comment = QStringLiteral("in");
            // Covers the whole domain, so the port at x = 0 stands in eps 1 + 3 = 4.
            const Block slab{5, QStringLiteral("RECT_STAT 3.0; 0; 240; 0; 80;")};
            const tpl::ReadResult r = read(taskText({Step{{slab, port}}}));
            ASSERT_EQ(r.project.ports.size(), 1);
            EXPECT_EQ(r.project.ports[0].eps, c.eps);
            EXPECT_EQ(r.project.ports[0].epsFromMedium, c.fromMedium);
            const QString warning = english
                ? kVacuumPortWarning
                : QStringLiteral("вход «in» стоит в среде eps = 4, а параметр W (добавка eps-1) "
                                 "в файле пуст — вход согласован с вакуумом. При сохранении "
                                 "будет записана добавка 3");
            EXPECT_TRUE(warnedAsWanted(r, warning, c.warned));
        }
    }
}

// Variants put the port into another medium from step to step: each W is
// judged against the medium of its own step, so a vacuum step says nothing
// of the port's choice and a "W 0" beside a dielectric is the port's own
// vacuum.
TEST(Rebuild, PortEpsIsSettledAgainstTheMediumOfEveryStep)
{
    struct Case
    {
        const char *bare;   // W of the step without the dielectric
        const char *slab;   // and of the step with it
        double eps;
        bool fromMedium;
        bool warned;
    };
    // With the dielectric, "" then " 3;" fits both media, so the port follows them and eps is that
    // of the first step, 1. " 3;" in the vacuum step fits no medium there, which makes 4 the
    // port's own and silences the empty W of the other step.
    const Case cases[] = {
        {"", " 0;", 1, false, false},
        {"", " 3;", 1, true, false},
        {" 0;", " 0;", 1, false, false},
        {" 3;", " 3;", 4, false, false},
        {" 3;", "", 4, false, false},
        {"", "", 1, true, true},
    };
    Language english(true);
    const Block slab{5, QStringLiteral("RECT_STAT 3.0; 0; 240; 0; 80;")};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("bare '") + c.bare + "', slab '" + c.slab + "'");
        Block bare = inputAt(3, 0, true, QString::fromLatin1(c.bare));
        bare.comment = QStringLiteral("in");
        Block filled = inputAt(3, 0, true, QString::fromLatin1(c.slab));
        filled.comment = QStringLiteral("in");
        Step first{{kWall, bare}, QStringLiteral("res_bare")};
        // Both steps use port number 3 at the same place, so despite different W fields they must
        // come back as one port, while the slab makes two variants.
        Step second{{kWall, slab, filled}, QStringLiteral("res_slab")};
        const tpl::ReadResult r = read(taskText({first, second}));
        ASSERT_EQ(r.project.variants.size(), 2);
        ASSERT_EQ(r.project.ports.size(), 1);
        EXPECT_EQ(r.project.ports[0].eps, c.eps);
        EXPECT_EQ(r.project.ports[0].epsFromMedium, c.fromMedium);
        EXPECT_TRUE(warnedAsWanted(r, kVacuumPortWarning, c.warned));
    }
}

// A sweep writes SMATRIX without a window in a step fed from a signal file
// that records over its whole signal, with the window in the others: the
// window comes from a step that has one, and any step without one keeps
// the whole-signal recording.
TEST(Rebuild, SMatrixWindowComesFromTheStepsThatHaveOne)
{
    const QString windowed = QStringLiteral(" SMATRIX res; 10; 50; 60;\n");
    const QString whole = QStringLiteral(" SMATRIX res; 10;\n");
    struct Case
    {
        const char *what;
        QString first;
        QString second;
        // True only when both steps have the window. A single step without it turns the limit off,
        // yet 50 and 60 are still taken from the other step.
        bool limited;
        double from;
        double to;
        bool warned;
    };
    const Case cases[] = {
        {"every step with the window", windowed, windowed, true, 50, 60, false},
        {"the first step without", whole, windowed, false, 50, 60, true},
        {"the second step without", windowed, whole, false, 50, 60, true},
        {"no step with a window", whole, whole, false, 100, 110, true},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Step first{{kWall, inputAt(3, 0, true)}};
        first.extraOutput = c.first;
        Step second = first;
        // A different frequency keeps the second step from being a repeat of the first, which
        // would bring a warning about the step count.
        second.freq = QStringLiteral("11");
        second.extraOutput = c.second;
        const tpl::ReadResult r = read(taskText({first, second}));
        const tpl::Project &p = r.project;
        EXPECT_TRUE(p.sMatrixOn);
        EXPECT_EQ(p.sMatrixLimitWideband, c.limited);
        EXPECT_EQ(p.sMatrixFrom, c.from);
        EXPECT_EQ(p.sMatrixTo, c.to);
        // No port here takes its signal from a file.
        EXPECT_TRUE(warnedAsWanted(r, QStringLiteral(
                      "SMATRIX without a T_min; T_max window is valid only for a port with a signal "
                      "file - in single-frequency mode the kernel will reject such a step. When "
                      "saving, the window from the \"Output\" page will be written"), c.warned));
    }
}

TEST(Rebuild, RepeatedFrequencyIsListedOnceAndTheStepCountWarns)
{
    Language english(true);
    const Step s{{kWall, inputAt(3, 0, true)}};
    const tpl::ReadResult r = read(taskText({s, s}));
    EXPECT_EQ(r.project.frequencies, QList<double>{10});
    // The whole list is compared, so the repeated step may bring no other message. Two equal steps
    // fold into one frequency and thus one step.
    EXPECT_EQ(r.messages,
              QStringList{"the file has 2 steps, but the parsed model will give 1 - the model "
                          "cannot express some of the differences between the steps"});
}

TEST(Rebuild, RotationHeaderComesBackOnlyWhenItFitsTheSteps)
{
    Language english(true);
    QTemporaryDir folder;
    tpl::Project rotation = fixture::rotation({0, 30, 60});
    ASSERT_TRUE(tpl::exportProject(folder.path(), rotation, {}).ok);
    const QString path = QDir(folder.path()).filePath("rot.tpl");
    const tpl::ReadResult r = tpl::readTaskFile(path);
    // No message at all may come, the one about the step count included: three angles and the
    // reference step must account for all the steps.
    ASSERT_EQ(r.messages, QStringList());
    const tpl::Project &p = r.project;
    EXPECT_TRUE(p.rotationOn);
    EXPECT_EQ(p.rotatedShapes, QList<int>{4});
    EXPECT_EQ(p.angles, (QList<double>{0, 30, 60}));
    EXPECT_TRUE(p.referenceStep);
    EXPECT_TRUE(p.autoPivot);
    // The reference step has other shapes than the angle steps, which without the header would be
    // read as variants.
    EXPECT_TRUE(p.variants.isEmpty());
    ASSERT_EQ(p.shapes.size(), 2);
    // The lens stands at angle 0 again, a rectangle as drawn.
    EXPECT_EQ(p.shapes[1].kind, 0);
    EXPECT_NEAR(p.shapes[1].x1, 100, 1e-9);
    EXPECT_NEAR(p.shapes[1].x2, 140, 1e-9);

    // The same task with its last angle step cut off.
    QString text;
    ASSERT_TRUE(readTextFile(path, &text));
    const qsizetype last = text.indexOf(QStringLiteral("rotrot 60;"));
    // indexOf gives -1 for a text not found, and left would then return the whole task uncut.
    // Stopping here keeps the next check from working on the wrong text.
    ASSERT_GT(last, 0);
    // The end mark is put back so that the lost step is what the reader has to judge. Three angles
    // and the reference step need four steps, and three are left.
    text = text.left(last) + QStringLiteral("#EOF\n");
    const tpl::ReadResult cut = tpl::parseTaskText(text, folder.path());
    EXPECT_FALSE(cut.project.rotationOn);
    EXPECT_TRUE(cut.messages.contains(
        "the header records an object rotation by 3 angles, but the file has 3 steps - the "
        "rotation is not restored, the steps are read as they are"))
        << qPrintable(cut.messages.join('\n'));
}

} // namespace
