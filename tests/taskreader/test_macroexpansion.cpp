/*
 * Checks how a task's text is prepared before its sections are parsed: comments cut, continued
 * lines joined, included files inserted and macros replaced. The line helpers are called on their
 * own, while the other tests give expandMacros a whole task and a folder to search, then compare
 * the text, the inserted files, the call count and the reports. Messages name a line that was
 * skipped or doubtful, after which reading goes on; errors name a limit that stopped it. A
 * Language object has to exist before the call whose wording is compared.
 */
#include "readerfixtures.h"

#include "macroexpansion.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

using reader::Folder;
using reader::Language;

QString repeated(const QString &line, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += line;
    return out;
}

// A '!' and the rest of its line become one blank, so "X_MAX 5; ! width" ends in two: its own and
// the one put in. This holds inside a file name too. An LF is added if the last line lacks it, and
// an empty text gives an empty list, not one empty line.
TEST(TaskLines, CommentsCutAndLineEndsAdded)
{
    struct Case
    {
        const char *text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\nb", {"a\n", "b\n"}},
        {"a\n", {"a\n"}},
        {"X_MAX 5; ! width\n", {"X_MAX 5;  \n"}},
        {"! whole line\n", {" \n"}},
        {"#include a!b.h\n", {"#include a \n"}},
        {"\n\n", {"\n", "\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tpl::splitTaskLines(QString::fromUtf8(c.text)), c.lines);
    }
}

// The marker is two backslashes, written as four in the literals; a single one is plain text. The
// marker and the rest of its line become one blank, but the LF stays, so one joined entry can hold
// several lines. A marker on the last line is still removed, with nothing to join.
TEST(TaskLines, ContinuationsJoinUntilALineWithoutTheMarker)
{
    struct Case
    {
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {{"a \\\\ rest\n", "b\n", "c\n"}, {"a  \nb\n", "c\n"}},
        {{"a\\\\\n", "b\\\\\n", "c\n", "d\n"}, {"a \nb \nc\n", "d\n"}},
        {{"last\\\\\n"}, {"last \n"}},
        {{"one \\ backslash\n"}, {"one \\ backslash\n"}},
    };
    for (const Case &c : cases) {
        QStringList lines = c.in;
        tpl::joinContinuationLines(lines);
        EXPECT_EQ(lines, c.out);
    }
}

// A directive must be a whole word, so #include_x is ordinary text, and the bare #define at a
// line's end is left without a message. The only change is the LF after #EOF.
TEST(MacroExpansion, PlainTextComesBackWithItsLastLineEnded)
{
    const tpl::MacroExpansion e =
        tpl::expandMacros(QStringLiteral("#STEP\n#include_x\nFREQ 10; #define\n#EOF"), QString());
    EXPECT_EQ(e.text, QStringLiteral("#STEP\n#include_x\nFREQ 10; #define\n#EOF\n"));
    EXPECT_TRUE(e.messages.isEmpty());
    EXPECT_TRUE(e.errors.isEmpty());
    EXPECT_TRUE(e.includedFiles.isEmpty());
    EXPECT_EQ(e.expandedCalls, 0);
}

struct IncludeCase
{
    const char *what;
    const char *task;
    const char *expected;
    // Names as the task spells them, not as on disk, one entry for each insertion: steps.h is
    // listed though the file is Steps.H.
    QStringList included;
    // A value ending in .h is not the message itself but the file name to put into the not-found
    // text.
    const char *message;   // English, or empty
};

// The file's text takes the place of the #include line. A file that can't be found costs only that
// line and gives a message. An #EOF brought in by a file doesn't stop the expansion: the line
// after it remains.
TEST(MacroExpansion, IncludesAreFoundNextToTheTaskInAnyLetterCase)
{
    Folder folder;
    folder.write(QStringLiteral("Steps.H"), "A 1;\n");
    folder.write(QStringLiteral("eof.h"), "X 1;\n#EOF\n");
    const QString notFound = QStringLiteral(
        "include file 'none.h' was not found next to the task - its macros are not expanded, the "
        "task is read incompletely");
    // In the comment case two blanks follow the name, the one before '!' and the one that replaces
    // the comment, so the report quotes the name with both.
    const IncludeCase cases[] = {
        {"exact name", "#include Steps.H\nB\n", "A 1;\nB\n", {"Steps.H"}, ""},
        {"other letter case", "#include steps.h\n", "A 1;\n", {"steps.h"}, ""},
        {"twice", "#include Steps.H\n#include Steps.H\n", "A 1;\nA 1;\n", {"Steps.H", "Steps.H"}, ""},
        {"text before the directive stays on a line of its own", "pre #include\tSteps.H\n",
         "pre \nA 1;\n", {"Steps.H"}, ""},
        // The file is read, and the report says the kernel keeps the blanks.
        {"a comment after the name", "#include Steps.H ! c\n", "A 1;\n", {"Steps.H"},
         "include file 'Steps.H' has blanks after its name on the #include line (a comment after the name "
         "leaves them too): the kernel will look for a file 'Steps.H  ' and refuse the task. Write nothing "
         "after the name on that line"},
        {"#EOF of the file stands where the line was", "#include eof.h\nafter\n",
         "X 1;\n#EOF\nafter\n", {"eof.h"}, ""},
        {"missing file", "#include none.h\nB\n", "B\n", {}, "none.h"},
        {"no name", "#include \nB\n", "B\n", {}, "#include line without a file name - skipped"},
        {"folder part needs the exact path", "#include sub/steps.h\n", "", {}, "sub/steps.h"},
    };
    Language english(true);
    for (const IncludeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const tpl::MacroExpansion e = tpl::expandMacros(QString::fromUtf8(c.task), folder.path());
        EXPECT_EQ(e.text, QString::fromUtf8(c.expected));
        EXPECT_EQ(e.includedFiles, c.included);
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(e.messages.isEmpty()) << qPrintable(e.messages.join('\n'));
        } else if (message.endsWith(QLatin1String(".h"))) {
            EXPECT_EQ(e.messages, QStringList{QString(notFound).replace("none.h", message)});
        } else {
            EXPECT_EQ(e.messages, QStringList{message});
        }
        EXPECT_TRUE(e.errors.isEmpty());
    }

    // Without a folder nothing can be found.
    EXPECT_EQ(tpl::expandMacros(QStringLiteral("#include Steps.H\n"), QString()).messages,
              QStringList{QString(notFound).replace("none.h", "Steps.H")});

    Language russian(false);
    EXPECT_EQ(tpl::expandMacros(QStringLiteral("#include none.h\n"), folder.path()).messages,
              QStringList{QString::fromUtf8("включаемый файл «none.h» не найден рядом с заданием "
                                            "— макросы из него не раскрыты, задание прочитано "
                                            "неполно")});
    EXPECT_EQ(tpl::expandMacros(QStringLiteral("#include\t\n"), folder.path()).messages,
              QStringList{QString::fromUtf8("строка #include без имени файла — пропущена")});
    EXPECT_EQ(tpl::expandMacros(QStringLiteral("#include Steps.H \n"), folder.path()).messages,
              QStringList{QString::fromUtf8("у включаемого файла «Steps.H» в строке #include после имени стоят "
                                            "пробелы (их оставляет и комментарий после имени): ядро будет искать "
                                            "файл «Steps.H » и откажется от задания. Не пишите ничего после "
                                            "имени в этой строке")});
}

// Each insertion puts in one L line and a new #include of the same file, so only a count can end
// it. After 64 insertions the text holds 64 L lines, then the next directive untouched and the
// task's own last line.
TEST(MacroExpansion, SelfIncludingFileIsInserted64TimesThenStops)
{
    Folder folder;
    folder.write(QStringLiteral("loop.h"), "L\n#include loop.h\n");
    for (const bool english : {true, false}) {
        Language language(english);
        const tpl::MacroExpansion e =
            tpl::expandMacros(QStringLiteral("#include loop.h\nend\n"), folder.path());
        EXPECT_EQ(e.includedFiles.size(), 64);
        EXPECT_EQ(e.text, repeated(QStringLiteral("L\n"), 64)
                              + QStringLiteral("#include loop.h\nend\n"));
        EXPECT_EQ(e.errors, QStringList{english ? QStringLiteral("too many #include - looks like a circular inclusion")
                                                : QString::fromUtf8("слишком много #include — похоже на кольцевую вставку")});
    }
}

struct DefineCase
{
    const char *what;
    const char *task;
    const char *expected;
    // Counts calls of macros with parameters; replacing a parameterless name leaves it at 0.
    int calls;
    QStringList messages;
};

// A definition leaves an empty line behind, even when it is rejected. Replacement starts below the
// definition, and a call with too few parameters stays as written and is reported each time.
TEST(MacroExpansion, DefinitionsReplaceWholeWordsFromTheirLineOn)
{
    // In the step case the actuals replace the formals by position, and the ';' after pat only
    // ends the last actual; the one in the result comes from the body. Likewise "m 1; 2;" with the
    // body a+b gives 1+2. Brackets keep (x;y) together as one actual, and each bracket turns into
    // a blank.
    const DefineCase cases[] = {
        {"parameterless body for whole words only",
         "#define L_box   @ ( 200.0 )\nX_MAX L_box;\nY L_box*0.6 L_box2 xL_box;\n",
         "\nX_MAX ( 200.0 );\nY ( 200.0 )*0.6 L_box2 xL_box;\n", 0, {}},
        {"the writer's step macro with four formals and a trailing ';'",
         "#define step Freq__; Tfile__; Sfile__; Dfile__; @ \\\\\n F Freq__; \\\\\n O Tfile__; Sfile__; Dfile__;\n"
         "step 10.0; flt_f10; flt; pat;\n",
         "\nF 10.0;  \n O flt_f10; flt; pat;\n", 1, {}},
        {"formals in the head before any ';'", "#define m a b @ a+b\nm 1; 2;\n", "\n1+2\n", 1, {}},
        {"bracketed actual with a ';' inside", "#define m a @ <a>\nm (x;y);\n", "\n< x;y >\n", 1, {}},
        {"use above the definition stays", "m 1;\n#define m a @ a\nm 2;\n", "m 1;\n\n2\n", 1, {}},
        {"a body naming its own macro does not recurse", "#define m @ m m\nm\n", "\nm m\n", 0, {}},
        {"the later definition wins from its line on",
         "#define v @ 1\nv\n#define v @ 2\nv\n", "\n1\n\n2\n", 0, {}},
        {"too few actual parameters", "#define m a; b; @ a\nm 1;\nm\n", "\nm 1;\nm\n", 0,
         {"macro call 'm' not parsed: not enough actual parameters (2 expected)",
          "macro call 'm' not parsed: not enough actual parameters (2 expected)"}},
        {"no '@'", "#define m 1\nm\n", "\nm\n", 0, {"macro definition not parsed (#define m 1): no '@' separator"}},
        {"no name", "#define  @ 1\n", "\n", 0, {"macro definition not parsed (#define  @ 1): no macro name"}},
        {"bad name", "#define m-1 @ 1\n", "\n", 0,
         {"macro definition not parsed (#define m-1 @ 1): invalid character in the name"}},
    };
    Language english(true);
    for (const DefineCase &c : cases) {
        SCOPED_TRACE(c.what);
        const tpl::MacroExpansion e = tpl::expandMacros(QString::fromUtf8(c.task), QString());
        EXPECT_EQ(e.text, QString::fromUtf8(c.expected));
        EXPECT_EQ(e.expandedCalls, c.calls);
        EXPECT_EQ(e.messages, c.messages);
        EXPECT_TRUE(e.errors.isEmpty());
    }

    Language russian(false);
    EXPECT_EQ(tpl::expandMacros(QStringLiteral("#define m a; b; @ a\nm 1;\n"), QString()).messages,
              QStringList{QString::fromUtf8("вызов макроса «m» не разобран: не хватает фактических "
                                            "параметров (ожидалось 2)")});
    EXPECT_EQ(tpl::expandMacros(QStringLiteral("#define m 1\n"), QString()).messages,
              QStringList{QString::fromUtf8("макроопределение не разобрано (#define m 1): нет "
                                            "разделителя '@'")});
}

TEST(MacroExpansion, DefinitionBudgetStopsAfterThe1024th)
{
    for (const int count : {1023, 1024, 1030}) {
        SCOPED_TRACE(count);
        QString task;
        for (int i = 0; i < count; ++i)
            task += QStringLiteral("#define m%1 @ %1\n").arg(i);
        task += QStringLiteral("m0 m1029\n");
        Language english(true);
        const tpl::MacroExpansion e = tpl::expandMacros(task, QString());
        // 1023 is the largest count without an error. At exactly 1024 the error appears although
        // each definition has been applied.
        if (count < 1024) {
            EXPECT_TRUE(e.errors.isEmpty());
            EXPECT_TRUE(e.text.endsWith(QStringLiteral("0 m1029\n")));
            continue;
        }
        EXPECT_EQ(e.errors, QStringList{QStringLiteral("too many macro definitions - parsing stopped")});
        // Handled from the last: the first definitions stay in place.
        const int left = count - 1024;
        // With 1030 definitions, m1029 down to m6 use up the budget, so the 6 lines for m0 to m5
        // remain and the m0 below them is not replaced.
        EXPECT_EQ(e.text.count(QStringLiteral("#define")), left);
        EXPECT_TRUE(e.text.endsWith(count == 1030 ? QStringLiteral("m0 1029\n") : QStringLiteral("0 m1029\n")));
    }
    Language russian(false);
    QString task;
    for (int i = 0; i < 1024; ++i)
        task += QStringLiteral("#define m%1 @ 1\n").arg(i);
    EXPECT_EQ(tpl::expandMacros(task, QString()).errors,
              QStringList{QString::fromUtf8("слишком много макроопределений — разбор остановлен")});
}

// Each definition doubles the next: without a cap the text would outgrow
// any memory long before the budget of definitions runs out.
TEST(MacroExpansion, DoublingDefinitionsStopAtTheTextCap)
{
    // Handled from the last, a199 becomes two a198, then four a197. After 22 definitions the last
    // line has 2^22 names of four characters plus a separator each, about 21 million characters;
    // the next would make it about 42 million. The 200 definitions stay far below their own budget
    // of 1024.
    QString task = QStringLiteral("#define a0 @ xxxxxxxx\n");
    for (int i = 1; i < 200; ++i)
        task += QStringLiteral("#define a%1 @ a%2 a%2\n").arg(i).arg(i - 1);
    task += QStringLiteral("a199\n");
    for (const bool english : {true, false}) {
        Language language(english);
        const tpl::MacroExpansion e = tpl::expandMacros(task, QString());
        EXPECT_EQ(e.errors,
                  QStringList{english ? QStringLiteral("the task grows beyond 30000000 characters "
                                                       "after macro expansion - reading stopped")
                                      : QString::fromUtf8("после раскрытия макросов задание больше "
                                                          "30000000 символов — чтение остановлено")});
        EXPECT_LE(e.text.size(), tpl::kMaxExpandedText);
    }
}

TEST(MacroExpansion, IncludedFilesCountTowardsTheTextCap)
{
    Folder folder;
    // With its LF the file has 15000002 characters: one copy fits under 30000000, two exceed it by
    // 4.
    folder.write(QStringLiteral("big.h"), QByteArray(15000001, 'x') + "\n");
    Language english(true);
    const tpl::MacroExpansion e =
        tpl::expandMacros(QStringLiteral("#include big.h\n#include big.h\n"), folder.path());
    EXPECT_EQ(e.includedFiles, QStringList{"big.h"});
    EXPECT_EQ(e.errors.size(), 1);
    // The refused #include stays in the text as written, and its file is not listed a second time.
    EXPECT_TRUE(e.text.endsWith(QStringLiteral("\n#include big.h\n")));
}

TEST(MacroExpansion, FirstLineIsTrimmedUpToTheFirstLf)
{
    EXPECT_EQ(tpl::firstLine(QStringLiteral("  a b \nc")), QStringLiteral("a b"));
    EXPECT_EQ(tpl::firstLine(QStringLiteral(" only ")), QStringLiteral("only"));
    EXPECT_EQ(tpl::firstLine(QString()), QString());
}

} // namespace
