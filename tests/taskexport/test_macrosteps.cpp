#include "exportfixtures.h"

#include "language.h"
#include "macrosteps.h"
#include "taskwriter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using fixture::formulaLens;
using fixture::port;

namespace {

// Names after "#define" in a step file, in order.
QStringList definedNames(const QString &stepText)
{
    QStringList names;
    static const QRegularExpression define(QStringLiteral("^#define (\\S+) "),
                                           QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : define.globalMatch(stepText))
        names.append(m.captured(1));
    return names;
}

// Lines of the task that call a macro: the first word of each line after the
// "#include" line that is neither a comment nor part of a written-out step.
QStringList callLines(const QString &taskText)
{
    QStringList calls;
    bool afterInclude = false;
    bool inStep = false;
    for (const QString &line : taskText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("#include ")))
            afterInclude = true;
        else if (line == QLatin1String("#STEP"))
            inStep = true;
        else if (line == QLatin1String("#END_STEP"))
            inStep = false;
        else if (afterInclude && !inStep && !line.isEmpty() && !line.startsWith(QLatin1Char('!'))
                 && !line.startsWith(QLatin1Char('#')))
            calls.append(line);
    }
    return calls;
}

// Each written-out step of a task, "#STEP" to "#END_STEP".
QStringList explicitSteps(const QString &taskText)
{
    QStringList steps;
    qsizetype at = 0;
    while ((at = taskText.indexOf(QLatin1String("#STEP\n"), at)) >= 0) {
        const qsizetype end = taskText.indexOf(QLatin1String("#END_STEP"), at);
        steps.append(taskText.mid(at, end - at));
        at = end;
    }
    return steps;
}

// A map is written by a step whose block names its file in brackets before
// the formula.
bool writesMap(const QString &text, const char *map)
{
    return text.contains(QLatin1Char('[') + QLatin1String(map) + QLatin1String("]("));
}

int stepsWritingMap(const QStringList &steps, const char *map)
{
    int n = 0;
    for (const QString &step : steps)
        n += writesMap(step, map) ? 1 : 0;
    return n;
}

} // namespace

TEST(MacroSweep, ThreeFrequenciesGiveOneUnnumberedMacroAndThreeCalls)
{
    setEnglish(true);
    const tpl::Project p = fixture::guide("flt", {9.5, 10, 10.5});
    const tpl::MacroTaskText m = tpl::writeSweepMacros(p);

    EXPECT_EQ(m.stepFileName, QStringLiteral("flt_step.h"));
    EXPECT_EQ(m.taskText, tpl::writeTaskHeader(p) + QStringLiteral(R"(
#include flt_step.h

fltstep 9.5; res_f9p5; res;
fltstep 10.0; res_f10; res;
fltstep 10.5; res_f10p5; res;


#EOF
)"));
    EXPECT_EQ(m.stepText, QStringLiteral(R"(! ==========================================================================
! flt_step.h -- macro definitions of the computation steps.
! Included with the line  #include flt_step.h  and must lie NEXT TO the .tpl
!
! TWO backslashes at the end of a line = "the macro text continues below".
! The LAST line of the macro has NO continuation -- that marks the end.
! ==========================================================================
#define fltstep Freq__; Tfile__; Sfile__; @\\
#STEP\\
#PARM\\
 ANGLE_UNIT radian;\\
 FREQ_UNIT  GHz;\\
 LONG_UNIT  mm;\\
 TIME_UNIT  ns;\\
 DELTA  1.0;\\
 TIME   0.; 115.0;\\
 X_MIN  0.0;\\
 X_MAX  240.0;\\
 Y_MIN  0.0;\\
 Y_MAX  80.0;\\
 FREQ   Freq__;\\
#END_PARM\\
#TOPOLOGY\\
 BLOCK 1;\\   ! wall
  RECT_STAT METAL; 0.0; 240.0; 0.0; 2.0;\\
 END_B\\
 BLOCK 2;\\   ! in -- ACTIVE
  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;\\
 END_B\\
#END_TOPOLOGY\\
#LINK_LIST\\
 T 1; 0.0; 0.0;\\
 T 2; 0.0; 0.0;\\
#END_LINK\\
#OUTPUT\\
 FILE Tfile__;\\
 TOPOLOGY;\\
 SMATRIX Sfile__; Freq__; 100.0; 110.0;\\
#END_OUTPUT\\
#END_STEP
)"));
}

TEST(MacroSweep, RussianBannerAndCallsKeepTheirForm)
{
    setEnglish(false);
    const tpl::MacroTaskText m = tpl::writeSweepMacros(fixture::guide("flt", {9.5, 10}));
    setEnglish(true);
    const QStringList lines = m.stepText.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 7);
    EXPECT_EQ(lines.at(1), QStringLiteral("! flt_step.h — макроопределения шагов расчёта."));
    EXPECT_EQ(lines.at(2),
              QStringLiteral("! Подключается строкой  #include flt_step.h  и должен лежать РЯДОМ с .tpl"));
    EXPECT_EQ(lines.at(5),
              QStringLiteral("! У ПОСЛЕДНЕЙ строки макроса переноса НЕТ — это признак конца."));
    EXPECT_EQ(callLines(m.taskText),
              QStringList({"fltstep 9.5; res_f9p5; res;", "fltstep 10.0; res_f10; res;"}));
}

TEST(MacroSweep, MacroLinesContinueWithCommentsAfterTheBackslashes)
{
    struct Row
    {
        QStringList lines;
        QString joined;
    };
    const QList<Row> rows = {
        {{}, QString()},
        {{"#END_STEP"}, "#END_STEP\n"},
        {{" BLOCK 1;   ! wall", "#END_STEP"}, " BLOCK 1;\\\\   ! wall\n#END_STEP\n"},
        {{"! note", "x"}, "\\\\   ! note\nx\n"},
        {{"", "a ! b ! c", "x ! kept"}, "\\\\\na\\\\   ! b ! c\nx ! kept\n"},
        {{"tab\t! t", "x"}, "tab\\\\   ! t\nx\n"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(tpl::joinMacroLines(r.lines), r.joined) << r.lines.join(QLatin1Char('|')).toStdString();
}

TEST(MacroSweep, CasesGetNumberedMacrosAndEachEpsMapIsWrittenByOneStep)
{
    struct Row
    {
        int fieldExport;
        QStringList explicitComments;   // one per written-out step, in order
        int calls;
        bool fieldsInMacros;
    };
    const QList<Row> rows = {
        {0,
         {"! ===== Step written explicitly: the eps profile is computed here, later it is taken "
          "from the file =====",
          "! ===== Step written explicitly: the eps profile is computed here, later it is taken "
          "from the file ====="},
         10, false},
        {1,
         {"! ===== Step written explicitly: fields are exported only here; the eps profile is "
          "computed here, later it is taken from the file =====",
          "! ===== Step written explicitly: the eps profile is computed here, later it is taken "
          "from the file ====="},
         10, false},
        {2,
         {"! ===== Step written explicitly: the eps profile is computed here, later it is taken "
          "from the file =====",
          "! ===== Step written explicitly: the eps profile is computed here, later it is taken "
          "from the file ====="},
         10, true},
    };
    setEnglish(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.fieldExport);
        tpl::Project p = fixture::variants({2.45, 10, 12});
        p.fieldExport = r.fieldExport;
        const tpl::MacroTaskText m = tpl::writeSweepMacros(p);

        EXPECT_EQ(definedNames(m.stepText),
                  QStringList({"fltstep1", "fltstep2", "fltstep3", "fltstep4"}));
        QStringList written;
        for (const QString &line : m.taskText.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("! ===== Step written explicitly")))
                written.append(line);
        }
        EXPECT_EQ(written, r.explicitComments);
        EXPECT_EQ(callLines(m.taskText).size(), r.calls);

        // Variant A (cases 1, 2) keeps only the lens; variant B (cases 3, 4)
        // adds the second lens: the first step of cases 1 and 3 writes them.
        const QStringList steps = explicitSteps(m.taskText);
        ASSERT_EQ(steps.size(), 2);
        EXPECT_TRUE(writesMap(steps.at(0), "lensmap"));
        EXPECT_TRUE(writesMap(steps.at(1), "bmap"));
        EXPECT_EQ(stepsWritingMap(steps, "lensmap"), 1);
        EXPECT_EQ(stepsWritingMap(steps, "bmap"), 1);
        EXPECT_FALSE(writesMap(m.stepText, "lensmap"));
        EXPECT_FALSE(writesMap(m.stepText, "bmap"));

        EXPECT_EQ(m.stepText.contains(QLatin1String(" FIELDS;")), r.fieldsInMacros);
        EXPECT_EQ(steps.at(0).contains(QLatin1String(" FIELDS;")), r.fieldExport != 0);
        EXPECT_EQ(steps.at(1).contains(QLatin1String(" FIELDS;")), r.fieldExport == 2);
    }
}

TEST(MacroSweep, LabelsStandBeforeDefinitionsAndCallGroups)
{
    setEnglish(true);
    tpl::Project p = fixture::variants({2.45, 10});
    p.shapes.removeLast();
    p.shapes.removeLast();
    const tpl::MacroTaskText m = tpl::writeSweepMacros(p);

    EXPECT_TRUE(m.stepText.contains(
        QLatin1String("=\n! variant: A, excited port 2\n#define fltstep1 Freq__; Tfile__; Sfile__; Dfile__; @")));
    EXPECT_TRUE(m.stepText.contains(
        QLatin1String("#END_STEP\n\n! variant: B, excited port 1\n#define fltstep4 ")));
    EXPECT_TRUE(m.taskText.contains(QLatin1String(
        "! variant: A, excited port 2\nfltstep1 2.45; res_a_p2_f2p45; res_a; pat_a_p2_f2p45;\n"
        "fltstep1 10.0; res_a_p2_f10; res_a; pat_a_p2_f10;\n\n! variant: A, excited port 1\n")));
    EXPECT_TRUE(m.taskText.endsWith(QLatin1String("res_b; pat_b_p1_f10;\n\n\n#EOF\n")));
}

TEST(MacroSweep, MacroNamesAreWordsThatStayDistinctWhenCut)
{
    struct Row
    {
        QString projectName;
        int cases;
        QStringList expectedFirstAndLast;   // empty: only the rules are checked
    };
    const QString long27(27, QLatin1Char('a'));
    const QString long40 = QStringLiteral("Resonator_") + QString(30, QLatin1Char('R'));
    const QString digitAtCut = QString(30, QLatin1Char('b')) + QStringLiteral("1xyz");
    const QList<Row> rows = {
        {QStringLiteral("Flt"), 1, {"fltstep", "fltstep"}},
        {QStringLiteral("Flt"), 4, {"fltstep1", "fltstep4"}},
        {QStringLiteral("my-filter №1 (old)"), 2, {"myfilter1oldstep1", "myfilter1oldstep2"}},
        {QStringLiteral("Фильтр"), 2, {"step1", "step2"}},
        {long27, 10, {long27 + QStringLiteral("ste1"), long27 + QStringLiteral("ste10")}},
        {long40, 12, {}},
        {digitAtCut, 12, {}},
        {QString(40, QLatin1Char('z')), 1, {QString(32, QLatin1Char('z')), QString(32, QLatin1Char('z'))}},
    };
    setEnglish(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.projectName.toStdString());
        tpl::Project p = fixture::guide("x", {1, 2});
        p.name = r.projectName;
        p.ports.clear();
        for (int i = 0; i < r.cases && r.cases > 1; ++i) {
            p.ports.append(port(10 + i, "p", 0, i == 0));
            p.excitedPorts.append(10 + i);
        }
        if (p.ports.isEmpty())
            p.ports.append(port(10, "p", 0, true));
        const tpl::MacroTaskText m = tpl::writeSweepMacros(p);
        const QStringList names = definedNames(m.stepText);
        ASSERT_EQ(names.size(), r.cases);

        static const QRegularExpression word(QStringLiteral("^[a-z0-9_]+$"));
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_TRUE(word.match(names.at(i)).hasMatch()) << names.at(i).toStdString();
            EXPECT_LE(names.at(i).size(), tpl::kMacroNameLength);
            if (r.cases > 1) {
                EXPECT_TRUE(names.at(i).endsWith(QString::number(i + 1)));
            }
        }
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
        if (!r.expectedFirstAndLast.isEmpty()) {
            EXPECT_EQ(names.first(), r.expectedFirstAndLast.first());
            EXPECT_EQ(names.last(), r.expectedFirstAndLast.last());
        }

        // Every call names a macro of the step file.
        for (const QString &call : callLines(m.taskText))
            EXPECT_TRUE(names.contains(call.section(QLatin1Char(' '), 0, 0))) << call.toStdString();
    }
}

TEST(MacroSweep, CutNamesKeepTheirCaseNumbers)
{
    struct Row
    {
        QString front;
        QString kind;
        int caseNumber;
        int caseCount;
        QString name;
    };
    const QString step = QStringLiteral("step");
    const QString a27 = QStringLiteral("abcdefghijklmnopqrstuvwxyza");
    const QString b30 = QString(30, QLatin1Char('b'));
    const QList<Row> rows = {
        {"flt", step, 0, 1, "fltstep"},
        {"flt", step, 3, 12, "fltstep3"},
        // 27 letters: the names of cases 1 and 10 would meet at 32 characters.
        {a27, step, 1, 10, a27 + "ste1"},
        {a27, step, 10, 10, a27 + "ste10"},
        // The front ends in a digit where it is cut: 1 and 11 must not meet.
        {b30 + "1", step, 1, 11, b30 + "1"},
        {b30 + "1", step, 11, 11, b30 + "11"},
        {b30 + "1", step, 0, 1, b30 + "1s"},
        {"a b;c@d", QStringLiteral("rot"), 0, 1, "abcdrot"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(tpl::stepMacroName(r.front, r.kind, r.caseNumber, r.caseCount), r.name)
            << r.front.toStdString() << " case " << r.caseNumber << " of " << r.caseCount;
    }
}

TEST(RotationMacro, ReferenceStepOrFirstAngleWritesTheMapsAndFieldsOnce)
{
    struct Row
    {
        bool referenceStep;
        int fieldExport;
        QString explicitComment;    // empty: no angle written out
        QStringList calls;
        int mapStep;                // written-out step that saves slabmap: 0 ref, 1 first angle
    };
    const QList<Row> rows = {
        {true, 0, QString(),
         {"rotrot 0; res_a0; res_a0;", "rotrot 30; res_a30; res_a30;", "rotrot 60; res_a60; res_a60;",
          "rotrot 90; res_a90; res_a90;"},
         0},
        {false, 1, "! ===== Step written explicitly: fields are exported only here =====",
         {"rotrot 30; res_a30; res_a30;", "rotrot 60; res_a60; res_a60;",
          "rotrot 90; res_a90; res_a90;"},
         0},
        {false, 0, "! ===== Step written explicitly: the eps profile is computed here =====",
         {"rotrot 30; res_a30; res_a30;", "rotrot 60; res_a60; res_a60;",
          "rotrot 90; res_a90; res_a90;"},
         0},
        {true, 1, "! ===== Step written explicitly: fields are exported only here =====",
         {"rotrot 30; res_a30; res_a30;", "rotrot 60; res_a60; res_a60;",
          "rotrot 90; res_a90; res_a90;"},
         0},
    };
    setEnglish(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(::testing::Message() << "ref " << r.referenceStep << " fields " << r.fieldExport);
        tpl::Project p = fixture::rotation({0, 30, 60, 90});
        p.shapes << formulaLens(5, "slab", "slabmap", 20, 40);
        p.referenceStep = r.referenceStep;
        p.fieldExport = r.fieldExport;
        const tpl::MacroTaskText m = tpl::writeSweepMacros(p);

        EXPECT_EQ(definedNames(m.stepText), QStringList({"rotrot"}));
        EXPECT_TRUE(m.stepText.contains(
            QLatin1String("! rot_step.h -- step with the rotated object. The angle is a macro parameter.\n")));
        EXPECT_TRUE(m.stepText.contains(QLatin1String("#define rotrot Ang__; Tfile__; Sfile__; @\\\\\n")));
        EXPECT_TRUE(m.stepText.contains(QLatin1String("Ang__")));
        EXPECT_FALSE(m.stepText.contains(QLatin1String("#EOF")));
        EXPECT_EQ(callLines(m.taskText), r.calls);

        const QStringList steps = explicitSteps(m.taskText);
        const int written = (r.referenceStep ? 1 : 0) + (r.explicitComment.isEmpty() ? 0 : 1);
        ASSERT_EQ(steps.size(), written);
        EXPECT_EQ(stepsWritingMap(steps, "slabmap"), 1);
        EXPECT_TRUE(writesMap(steps.at(r.mapStep), "slabmap"));
        EXPECT_FALSE(writesMap(m.stepText, "slabmap"));
        EXPECT_EQ(m.taskText.contains(r.explicitComment + QLatin1Char('\n')
                                      + QLatin1String("! ===== Object rotation: 0 deg. =====\n#STEP")),
                  !r.explicitComment.isEmpty());
        EXPECT_EQ(m.taskText.contains(QLatin1String(" FIELDS;")), r.fieldExport == 1);
        // The written-out steps stand before the include, the calls after it.
        EXPECT_LT(m.taskText.lastIndexOf(QLatin1String("#END_STEP")),
                  m.taskText.indexOf(QLatin1String("#include rot_step.h\n\n")));
    }
}
