/*
 * Checks how a task text is cut into steps and sections, and how the #PARM, #TOPOLOGY, #LINK_LIST
 * and #OUTPUT bodies turn into parsed values and messages. The section tests feed a short text
 * through parse(), which gathers steps, messages and flags in one Parsed for the comparisons.
 * Where messages are compared, a Language object has to be in scope first, because the expected
 * texts are English or Russian accordingly. Line numbers in the expectations count from 1 within
 * the text given to the parser, so a line added to a text shifts them. The last two tests call the
 * field helpers directly.
 */
#include "readerfixtures.h"

#include "sectionparser.h"

#include <gtest/gtest.h>

namespace {

using reader::Language;

struct Parsed
{
    QList<tpl::ParsedStep> steps;
    QStringList messages;
    // Line numbers of unit lines that stand below a value they affect, recorded whether or not the
    // units are applied to the whole section.
    QList<int> unitLines;
    bool header = false;
    bool end = false;
};

// The context reports into out.messages, out.unitLines and the local errors. Even the malformed
// texts in these tests must yield messages only, so a single entry in errors fails the calling
// test.
Parsed parse(const QString &text, bool applyUnits = false)
{
    Parsed out;
    QStringList errors;
    tpl::ReaderContext context(out.messages, errors);
    context.applyUnitsToSection = applyUnits;
    context.unitLines = &out.unitLines;
    out.steps = tpl::parseSections(context, text, &out.header, &out.end);
    EXPECT_TRUE(errors.isEmpty());
    return out;
}

// One step around a #PARM body.
QString parmStep(const char *body)
{
    return QStringLiteral("#STEP\n#PARM\n") + QString::fromUtf8(body)
        + QStringLiteral("#END_PARM\n#END_STEP\n");
}

TEST(Sections, StepsEndAtEndStepEofOrTheEndOfTheText)
{
    struct Case
    {
        const char *what;
        const char *text;
        int steps;
        bool header;
        bool end;
        QStringList messages;
    };
    // A step counts once #STEP has opened it, whether #END_STEP, #EOF or the end of the text
    // closes it. A #STEP inside an open step opens nothing and is reported as an unknown section,
    // so that text gives one step, not two. Section lines outside a step are skipped one by one,
    // each with its own message, even a closing line such as #END_TOPOLOGY.
    const Case cases[] = {
        {"empty text", "", 0, false, false, {}},
        {"two steps", "#UMX_QZ_H\n#STEP\n#END_STEP\n#STEP\n#END_STEP\n#EOF\n", 2, true, true, {}},
        {"nothing after #EOF is read", "#STEP\n#END_STEP\n#EOF\n#STEP\n#END_STEP\n", 1, false, true, {}},
        {"a step ends at #EOF", "#STEP\n#PARM\nFREQ 1;\n#END_PARM\n#EOF\n", 1, false, true, {}},
        {"a step ends with the text", "#STEP\n", 1, false, false, {}},
        {"sections outside a step", "#PARM\n#STEP\n#END_STEP\n#END_TOPOLOGY\n", 1, false, false,
         {"line 1: section outside a step skipped: '#PARM'",
          "line 4: section outside a step skipped: '#END_TOPOLOGY'"}},
        {"a second #STEP inside a step", "#STEP\n#STEP\n#END_STEP\n", 1, false, false,
         {"line 2: unknown section '#STEP' skipped"}},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = parse(QString::fromUtf8(c.text));
        EXPECT_EQ(p.steps.size(), c.steps);
        EXPECT_EQ(p.header, c.header);
        EXPECT_EQ(p.end, c.end);
        EXPECT_EQ(p.messages, c.messages);
    }
    Language russian(false);
    EXPECT_EQ(parse(QStringLiteral("#OUTPUT\n")).messages,
              QStringList{QString::fromUtf8("строка 1: секция вне шага пропущена: «#OUTPUT»")});
    EXPECT_EQ(parse(QStringLiteral("#STEP\n#X\n")).messages,
              QStringList{QString::fromUtf8("строка 2: неизвестная секция «#X» пропущена")});
}

struct ParmCase
{
    const char *what;
    const char *body;
    // False reads each value in the unit in force at its line; true applies a unit line to the
    // values above it in the section as well.
    bool applyUnits;
    std::function<void(const tpl::ParsedParm &)> check;
    QStringList messages;
    QList<int> unitLines;
};

TEST(Sections, ParmReadsValuesInTheUnitInForce)
{
    const ParmCase cases[] = {
        {"writer's own section",
         " ANGLE_UNIT radian;\n FREQ_UNIT  GHz;\n LONG_UNIT  mm;\n TIME_UNIT  ns;\n DELTA  0.5;\n"
         " TIME   0.; 30.;\n X_MIN  -10.;\n X_MAX  2*5+1;\n Y_MIN  0.;\n Y_MAX  20.;\n FREQ   10.5;\n",
         false,
         [](const tpl::ParsedParm &p) {
             EXPECT_EQ(p.delta, 0.5);
             EXPECT_EQ(p.timeEnd, 30);
             EXPECT_EQ(p.xMin, -10);
             EXPECT_EQ(p.xMax, 11);
             EXPECT_EQ(p.yMax, 20);
             EXPECT_EQ(p.freq, 10.5);
             EXPECT_TRUE(p.timeUnitSet);
             EXPECT_TRUE(p.anyParm);
         },
         {}, {}},
        {"time without a unit line is in ns", "TIME 0.; 3.;\n", false,
         [](const tpl::ParsedParm &p) {
             EXPECT_EQ(p.timeEnd, 3);
             // The flag records that a unit line was written, not that ns is in force, which is
             // also the default.
             EXPECT_FALSE(p.timeUnitSet);
         },
         {}, {}},
        {"seconds, metres, MHz and degrees",
         "TIME_UNIT s;\nTIME 0.; 3.;\nLONG_UNIT m;\nX_MAX 0.5;\nFREQ_UNIT MHz;\nFREQ 2500;\n"
         "ANGLE_UNIT gradus;\nY_MAX sin(90);\n",
         false,
         [](const tpl::ParsedParm &p) {
             // Values are kept in ns, mm and GHz whatever units the text uses: 3 s becomes 3e9 ns,
             // 0.5 m becomes 500 mm and 2500 MHz becomes 2.5 GHz.
             EXPECT_EQ(p.timeEnd, 3e9);
             EXPECT_EQ(p.lengthUnit, 2);
             EXPECT_EQ(p.xMax, 500);
             EXPECT_DOUBLE_EQ(p.freq, 2.5);
             EXPECT_EQ(p.angleDegrees, 1);
             // Needs both units at once: sin(90) is 1 only in degrees, and the metre then makes it
             // 1000 mm. In radians it would come to about 894.
             EXPECT_DOUBLE_EQ(p.yMax, 1000);
         },
         {}, {}},
        {"unknown units mean mm, ns and GHz", "LONG_UNIT inch;\nTIME_UNIT year;\nFREQ_UNIT THz;\nX_MAX 4;\nFREQ 2;\n",
         false,
         [](const tpl::ParsedParm &p) {
             // An unknown unit falls back without a message, so inch leaves 4 as 4 mm.
             EXPECT_EQ(p.lengthScale, 1);
             EXPECT_EQ(p.timeScale, 1);
             EXPECT_EQ(p.xMax, 4);
             EXPECT_EQ(p.freq, 2);
         },
         {}, {}},
        {"unit below its value, read in order", "X_MAX 100;\nLONG_UNIT cm;\nX_MIN 1;\n", false,
         [](const tpl::ParsedParm &p) {
             EXPECT_EQ(p.xMax, 100);
             EXPECT_EQ(p.xMin, 10);
         },
         {"line 4: unit 'LONG_UNIT cm;' is written below its value. The value above was read in "
          "the previous unit; kernels since 29.10.2026 reject such a task. On saving the units "
          "will go first"},
         {4}},
        {"unit below its value, applied to the section", "X_MAX 100;\nLONG_UNIT cm;\n", true,
         [](const tpl::ParsedParm &p) { EXPECT_EQ(p.xMax, 1000); }, {}, {4}},
        {"angle unit is never below its value", "X_MAX 1;\nANGLE_UNIT gradus;\n", false,
         [](const tpl::ParsedParm &p) { EXPECT_EQ(p.angleDegrees, 1); }, {}, {}},
        {"a program assigns a variable the lines below read, HEIGHT's too",
         "HEIGHT {h=2;return(h)};\nDELTA {g=0.5;return(g)};\nX_MAX {return(400*g)};\nTIME 0; {return(g*h*10)};\n",
         false,
         [](const tpl::ParsedParm &p) {
             // Variables outlive the field that sets them: g from DELTA makes X_MAX 400*0.5 = 200,
             // and TIME ends at 0.5*2*10 = 10. HEIGHT does not reach the model but has to be
             // evaluated all the same, since h would otherwise read as 0.
             EXPECT_EQ(p.delta, 0.5);
             EXPECT_EQ(p.xMax, 200);
             EXPECT_EQ(p.timeEnd, 10);
         },
         {"line 3: parameter 'HEIGHT {h=2;return(h)};' does not affect the computation and is not carried "
          "into the model"},
         {}},
        {"a DELTA that does not evaluate keeps the previous one", "LONG_UNIT cm;\nDELTA 2+;\n", false,
         [](const tpl::ParsedParm &p) { EXPECT_EQ(p.delta, 1.0); },
         {"line 4: could not evaluate DELTA: '2+' - 0.1 taken"}, {}},
        {"a missing TIME field", "TIME 5;\n", false,
         [](const tpl::ParsedParm &p) {
             EXPECT_EQ(p.timeStart, 5);
             EXPECT_EQ(p.timeEnd, 0);
         },
         {"line 3: could not evaluate the end of TIME: '' - 0 taken"}, {}},
        {"lines the model does not carry", "HEIGHT 3;\nDELTA_T_MECHANICAL 1;\nN_UNIT x;\nWHAT 1;\n", false,
         [](const tpl::ParsedParm &) {},
         {"line 3: parameter 'HEIGHT 3;' does not affect the computation and is not carried into "
          "the model",
          "line 4: parameter 'DELTA_T_MECHANICAL 1;' does not affect the computation and is not "
          "carried into the model",
          "line 6: unclear line in #PARM: 'WHAT 1;'"},
         {}},
    };
    Language english(true);
    for (const ParmCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = parse(parmStep(c.body), c.applyUnits);
        ASSERT_EQ(p.steps.size(), 1);
        c.check(p.steps.first().parm);
        // The list is compared as a whole, so a line accepted in silence, such as N_UNIT, is
        // checked too. In the row with the broken DELTA the message gives the fallback in the
        // section's unit: the 1 mm kept is 0.1 in cm.
        EXPECT_EQ(p.messages, c.messages);
        EXPECT_EQ(p.unitLines, c.unitLines);
    }
    Language russian(false);
    EXPECT_EQ(parse(parmStep("TIME 1; x;\nZ 1;\n")).messages,
              QStringList({QString::fromUtf8("строка 3: конец TIME: «x» читает переменную, которую не задало ни одно "
                                             "поле до него; ядро берёт её равной 0 — взято 0"),
                           QString::fromUtf8("строка 4: непонятная строка в #PARM: «Z 1;»")}));
}

TEST(Sections, ParmStateCarriesFromStepToStep)
{
    const Parsed p = parse(QStringLiteral(
        "#STEP\n#PARM\nLONG_UNIT cm;\nX_MAX 2;\nFREQ 1;\n#END_PARM\n#END_STEP\n"
        "#STEP\n#END_STEP\n"
        "#STEP\n#PARM\nFREQ 3;\n#END_PARM\n#END_STEP\n"));
    ASSERT_EQ(p.steps.size(), 3);
    // The second step has no #PARM and still holds the 2 cm of the first as 20 mm, along with its
    // FREQ 1; the third replaces FREQ alone.
    EXPECT_EQ(p.steps[1].parm.xMax, 20);
    EXPECT_EQ(p.steps[1].parm.freq, 1);
    EXPECT_EQ(p.steps[2].parm.xMax, 20);
    EXPECT_EQ(p.steps[2].parm.freq, 3);
    EXPECT_EQ(p.steps[2].line, 10);
}

TEST(Sections, ParmWithoutItsEndTakesTheRestOfTheStep)
{
    Language english(true);
    // Without #END_PARM the line #TOPOLOGY does not start a new section: it is read as one more
    // parameter line, and its block never comes into being. #END_STEP still ends the step.
    const Parsed p = parse(QStringLiteral(
        "#STEP\n#PARM\nFREQ 1;\n#TOPOLOGY\n BLOCK 1; RECT_STAT METAL; 0; 1; 0; 1;\n END_B\n#END_STEP\n"));
    ASSERT_EQ(p.steps.size(), 1);
    EXPECT_TRUE(p.steps[0].blocks.isEmpty());
    EXPECT_EQ(p.messages,
              QStringList({"line 4: unclear line in #PARM: '#TOPOLOGY'",
                           "line 5: unclear line in #PARM: 'BLOCK 1; RECT_STAT METAL; 0; 1; 0; 1;'",
                           "line 6: unclear line in #PARM: 'END_B'"}));
}

TEST(Sections, BlocksKeepTheirFieldsAsTexts)
{
    Language english(true);
    const Parsed p = parse(QStringLiteral(
        "#STEP\n#TOPOLOGY\n"
        " BLOCK 1;   \n RECT_MOVE METAL; 0; 1; 0; 1;\n 2; 3;\n END_B\n"          // 3-6
        " BLOCK 2; POLYGON_STAT_N METAL;\n L 0; 0;\n L2; 5;\n L 10; 0;\n L 5;\n L (1+1); 4;\n END_B\n" // 7-13
        " BLOCK 0; RECT_STAT METAL;\n END_B\n"                                           // 14-15
        " BLOCK x; RECT_STAT METAL;\n END_B\n"                                           // 16-17
        " BLOCK 3\n INPUT_X 1; 2;\n END_B\n"                                             // 18-20
        " BLOCK 4; BOX 1;\n END_B\n"                                                     // 21-22
        " BLOCK 5; POLYGON_STAT METAL\n END_B\n"                                         // 23-24
        " stray\n"                                                                       // 25
        " BLOCK 6; FILE_N [map]; 1;\n#END_TOPOLOGY\n#END_STEP\n"));
    ASSERT_EQ(p.steps.size(), 1);
    const QList<tpl::ParsedBlock> &b = p.steps[0].blocks;
    // Eight BLOCK lines give six blocks, because those numbered 0 and x are dropped. Block 4 with
    // its unknown primitive stays in the list as BlockKind::Unknown without fields, so whoever
    // walks the list has to expect that kind.
    ASSERT_EQ(b.size(), 6);

    EXPECT_EQ(b[0].number, 1);
    EXPECT_EQ(b[0].line, 3);
    EXPECT_EQ(b[0].kind, tpl::BlockKind::Rect);
    EXPECT_TRUE(b[0].moving);
    EXPECT_EQ(b[0].fields, QStringList({"METAL", "0", "1", "0", "1", "2", "3"}));

    EXPECT_EQ(b[1].kind, tpl::BlockKind::Polygon);
    EXPECT_EQ(b[1].suffix, QStringLiteral("_N"));
    EXPECT_EQ(b[1].keyword, QStringLiteral("POLYGON_STAT_N"));
    EXPECT_EQ(b[1].fields, QStringList{"METAL"});
    const QList<QPair<QString, QString>> vertices = {{"0", "0"}, {"10", "0"}, {"(1+1)", "4"}};
    EXPECT_EQ(b[1].vertices, vertices);
    // Without a blank after L the line is no vertex, so L2 and 5 land here. The line L 5; has only
    // one coordinate and is reported under the line of its BLOCK, 7, not under its own, 11.
    EXPECT_EQ(b[1].extraFields, QStringList({"L2", "5"}));

    EXPECT_EQ(b[2].number, 3);
    EXPECT_EQ(b[2].kind, tpl::BlockKind::InputX);
    EXPECT_EQ(b[2].fields, QStringList({"1", "2"}));
    EXPECT_EQ(b[3].kind, tpl::BlockKind::Unknown);
    EXPECT_TRUE(b[3].fields.isEmpty());
    EXPECT_EQ(b[4].kind, tpl::BlockKind::Polygon);
    // This block is closed by #END_TOPOLOGY, with no END_B of its own.
    EXPECT_EQ(b[5].kind, tpl::BlockKind::File);
    EXPECT_EQ(b[5].fields, QStringList({"[map]", "1"}));

    EXPECT_EQ(p.messages,
              QStringList({"line 7: BLOCK 2: line 'L 5;' does not look like a vertex L x; y;",
                           "line 14: the block number must be >= 1 - block skipped",
                           "line 16: the block number must be >= 1 - block skipped",
                           "line 21: BLOCK 4: unknown primitive - block skipped: BOX 1;",
                           "line 23: BLOCK 5: the polygon has no material",
                           "line 25: line in #TOPOLOGY outside a block: 'stray'"}));

    Language russian(false);
    EXPECT_EQ(parse(QStringLiteral("#STEP\n#TOPOLOGY\nBLOCK 4; BOX;\nEND_B\nx\n")).messages,
              QStringList({QString::fromUtf8("строка 3: BLOCK 4: неизвестный примитив — блок пропущен: BOX;"),
                           QString::fromUtf8("строка 5: строка в #TOPOLOGY вне блока: «x»")}));
}

TEST(Sections, LinksAreEvaluatedInTheLengthUnit)
{
    Language english(true);
    const Parsed p = parse(QStringLiteral(
        "#STEP\n#PARM\nLONG_UNIT cm;\n#END_PARM\n#LINK_LIST\n"
        " T 3; ; 10; 20;\n T 4; 2*3; 1+1;\n T 5; 1;\n X 1;\n\n T 3; 1; 1;\n T z; 0; q;\n#END_LINK\n#END_STEP\n"));
    ASSERT_EQ(p.steps.size(), 1);
    const tpl::ParsedStep &s = p.steps[0];
    // Anchor 3 is given twice and the later line wins: 1 cm and 1 cm make (10, 10) in mm, whereas
    // y in the first line is 10 cm, or 100.
    EXPECT_EQ(s.anchors.value(3), QPointF(10, 10));
    EXPECT_EQ(s.anchors.value(4), QPointF(60, 20));
    // The z in T z reads as number 0. Since value() returns (0, 0) for a missing anchor as well,
    // it takes the linked set below to show that anchor 0 was really read.
    EXPECT_EQ(s.anchors.value(0), QPointF(0, 0));
    EXPECT_EQ(s.linked, QSet<int>({0, 3, 4}));
    EXPECT_EQ(p.messages, QStringList({"line 8: #LINK_LIST line not parsed: 'T 5; 1;'",
                                       "line 9: line in #LINK_LIST does not look like T n; x; y;: 'X 1;'",
                                       "line 12: anchor Y0: 'q' reads a variable that no field before it sets; "
                                       "the kernel takes it as 0 - 0 taken"}));

    Language russian(false);
    EXPECT_EQ(parse(QStringLiteral("#STEP\n#LINK_LIST\nT 1; 2;\nX;\nT 1; q; 0;\n")).messages,
              QStringList({QString::fromUtf8("строка 3: строка #LINK_LIST не разобрана: «T 1; 2;»"),
                           QString::fromUtf8("строка 4: строка в #LINK_LIST не похожа на T n; x; y;: «X;»"),
                           QString::fromUtf8("строка 5: X0 анкера: «q» читает переменную, которую не задало ни "
                                             "одно поле до него; ядро берёт её равной 0 — взято 0")}));
}

TEST(Sections, OutputReadsNamesSwitchesAndWindows)
{
    Language english(true);
    const Parsed p = parse(QStringLiteral(
        "#STEP\n#PARM\nTIME_UNIT ps;\n#END_PARM\n#OUTPUT\n"
        " FILE res_f10; \n TOPOLOGY;\n FIELDS;\n SMATRIX s1; 10; 100; 2000;\n"
        " FIELD_DISTRIBUTION pat; 10; 1000; 3000;\n ODD;\n#END_OUTPUT\n#END_STEP\n"
        "#STEP\n#OUTPUT\n SMATRIX s2; 10;\n#END_STEP\n"));
    ASSERT_EQ(p.steps.size(), 2);
    const tpl::ParsedOutput &o = p.steps[0].output;
    EXPECT_EQ(o.fileName, QStringLiteral("res_f10"));
    EXPECT_TRUE(o.topology);
    EXPECT_TRUE(o.fields);
    EXPECT_TRUE(o.sMatrix);
    EXPECT_EQ(o.sMatrixName, QStringLiteral("s1"));
    // The window is written in ps and kept in ns: 100 gives 0.1 and 2000 gives 2.
    EXPECT_DOUBLE_EQ(o.sMatrixTMin, 0.1);
    EXPECT_DOUBLE_EQ(o.sMatrixTMax, 2);
    EXPECT_FALSE(o.sMatrixNoWindow);
    EXPECT_TRUE(o.fieldDistribution);
    EXPECT_FALSE(o.fieldDistributionM);
    EXPECT_EQ(o.fieldDistributionName, QStringLiteral("pat"));
    EXPECT_DOUBLE_EQ(o.patternTMax, 3);

    // Unlike the #PARM values, the output starts afresh in each step, so neither the file name nor
    // the field distribution carries over.
    const tpl::ParsedOutput &second = p.steps[1].output;
    EXPECT_TRUE(second.fileName.isEmpty());
    // No times follow the 10 here, so the window is marked as absent; a T_max of 0 alone could not
    // be told from a window that ends at 0.
    EXPECT_TRUE(second.sMatrixNoWindow);
    EXPECT_EQ(second.sMatrixTMax, 0);
    EXPECT_FALSE(second.fieldDistribution);
    EXPECT_EQ(p.messages,
              QStringList({"line 10: FIELD_DISTRIBUTION without _M hits the disk at every time "
                           "step; the _M variant will be used when saving",
                           "line 11: unclear line in #OUTPUT: 'ODD;'"}));

    Language russian(false);
    EXPECT_EQ(parse(QStringLiteral("#STEP\n#OUTPUT\nFIELD_DISTRIBUTION p; 1; 2; x;\nODD;\nSMATRIX s; 1; y; 3;\n")).messages,
              QStringList({QString::fromUtf8("строка 3: T_max диаграммы: «x» читает переменную, которую не задало "
                                             "ни одно поле до него; ядро берёт её равной 0 — взято 0"),
                           QString::fromUtf8("строка 3: FIELD_DISTRIBUTION без _M дёргает диск на каждом такте; "
                                             "при записи будет использован вариант _M"),
                           QString::fromUtf8("строка 4: непонятная строка в #OUTPUT: «ODD;»"),
                           QString::fromUtf8("строка 5: T_min S-матрицы: «y» читает переменную, которую не задало "
                                             "ни одно поле до него; ядро берёт её равной 0 — взято 0")}));
}

TEST(Sections, FieldsSplitAtSemicolonsWithTrailingEmptiesDropped)
{
    EXPECT_EQ(tpl::splitFields(QStringLiteral(" a; b ;c;")), QStringList({"a", "b", "c"}));
    // An empty field in the middle is kept so that later fields hold their positions; only the
    // empties at the end go.
    EXPECT_EQ(tpl::splitFields(QStringLiteral("a;;b;;")), QStringList({"a", "", "b"}));
    EXPECT_TRUE(tpl::splitFields(QStringLiteral(" ; ")).isEmpty());
    QString rest;
    EXPECT_TRUE(tpl::takeKeyword(QStringLiteral("FILE x;"), QLatin1String("FILE"), &rest));
    EXPECT_EQ(rest, QStringLiteral(" x;"));
    // A keyword has to match as a whole and in the same case: FILE must not take the start of
    // FILE_N, which is a keyword of its own.
    EXPECT_FALSE(tpl::takeKeyword(QStringLiteral("FILE_N x;"), QLatin1String("FILE")));
    EXPECT_TRUE(tpl::takeKeyword(QStringLiteral("FILE"), QLatin1String("FILE")));
    EXPECT_FALSE(tpl::takeKeyword(QStringLiteral("file"), QLatin1String("FILE")));
}

// A ';' inside (), [] or {} ends no field, as for the kernels, so a
// statement program is one field; a field that no ';' can end (a bracket
// left open, 30,000 characters without one) is told apart; where the
// kernels remove a block's blanks first, blanks do not count.
TEST(Sections, FieldsEndOnlyAtASemicolonOutsideBracketsWithinTheKernelsReach)
{
    // With its ';' this makes 30,000 characters, the longest field that still ends; over is one
    // character longer.
    const QString under(29999, QLatin1Char('1'));
    const QString over(30000, QLatin1Char('1'));
    const struct
    {
        const char *what;
        QString text;
        // Decides what the limit counts: two blanks on either side of 29,999 characters change
        // nothing when removed, while "x " in front brings a counted field to 30,001.
        tpl::FieldBlanks blanks;
        QStringList fields;
        // The text that no ';' ends, empty if there is none. In the row that begins with ')' the
        // depth is -1 until '(' brings it back to 0, so the first field ends after (2; the
        // remaining 3) drops to -1 again and is the unclosed one.
        QString unclosed;
    } rows[] = {
        {"a statement program", QStringLiteral(" {a=2;return(a)}; 0.0; 200; 0.0; 200;"), tpl::FieldBlanks::Counted,
         {"{a=2;return(a)}", "0.0", "200", "0.0", "200"}, QString()},
        {"a function of two arguments", QStringLiteral("sin(a;b); 1;"), tpl::FieldBlanks::Counted,
         {"sin(a;b)", "1"}, QString()},
        {"a file name with a ';'", QStringLiteral("[lens;2](x)-1; 3;"), tpl::FieldBlanks::Counted,
         {"[lens;2](x)-1", "3"}, QString()},
        {"a closing bracket first holds the ';' until it is balanced", QStringLiteral(") ; 1; (2;3)"),
         tpl::FieldBlanks::Counted, {") ; 1; (2", "3)"}, QStringLiteral("3)")},
        {"a brace left open", QStringLiteral("{a=2;return(a); 0.0; 200;"), tpl::FieldBlanks::Counted,
         {"{a=2;return(a); 0.0; 200;"}, QStringLiteral("{a=2;return(a); 0.0; 200;")},
        {"a last text without ';' that one could end", QStringLiteral("a; b"), tpl::FieldBlanks::Counted,
         {"a", "b"}, QString()},
        {"29,999 characters and a ';'", under + QStringLiteral(";2;"), tpl::FieldBlanks::Counted, {under, "2"},
         QString()},
        {"30,000 characters and a ';'", over + QStringLiteral(";2;"), tpl::FieldBlanks::Counted,
         {over + QStringLiteral(";2;")}, over + QStringLiteral(";2;")},
        {"29,999 characters with blanks the kernels remove", QStringLiteral("  ") + under + QStringLiteral("  ;2;"),
         tpl::FieldBlanks::Removed, {under, "2"}, QString()},
        {"29,999 characters with blanks they count", QStringLiteral("x ") + under + QStringLiteral(";2;"),
         tpl::FieldBlanks::Counted, {QStringLiteral("x ") + under + QStringLiteral(";2;")},
         QStringLiteral("x ") + under + QStringLiteral(";2;")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The starting text shows that splitFields empties the output when no field is left
        // unclosed, rather than leaving it untouched.
        QString unclosed = QStringLiteral("not set");
        EXPECT_EQ(tpl::splitFields(row.text, row.blanks, &unclosed), row.fields);
        EXPECT_EQ(unclosed, row.unclosed);
    }
}

} // namespace
