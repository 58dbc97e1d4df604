// Checking, reporting and writing one project, called in process.
#include "umxgenrun.h"

#include "console.h"
#include "language.h"
#include "projectvalidator.h"
#include "sampleset.h"
#include "sampletaskwriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// What the call printed on standard output.
template <typename F>
QString printedBy(F &&call)
{
    // Flushed first so that text still waiting in consoleOut does not count as output of the call.
    // The flush after the call brings its own text out before the capture ends.
    consoleOut.flush();
    testing::internal::CaptureStdout();
    call();
    consoleOut.flush();
    return QString::fromStdString(testing::internal::GetCapturedStdout());
}

// Builds a valid project and replaces only its frequencies, so the number of steps is the one
// thing that varies between callers.
tpl::Project guideAt(QList<double> frequencies)
{
    tpl::Project p = makeSampleProject(false, 0, QStringLiteral("g"), QStringLiteral("g"));
    p.frequencies = std::move(frequencies);
    return p;
}

} // namespace

TEST(SampleTaskWriter, ProjectWithErrorsReportsWarningsThenErrorsAndWritesNothing)
{
    // The expected prefixes below are in Russian, so the test needs the program to be in that
    // language.
    ASSERT_FALSE(isEnglish());
    // A zero frequency and two ports with one block number are errors; the
    // plasma block still brings its warnings along.
    tpl::Project p = makeSampleProject(true, 0, QStringLiteral("bad"), QStringLiteral("bad"));
    p.frequencies = {4.0, 0.0};
    // The first port already has block number 7, which makes the two ports collide.
    p.ports[1].id = 7;
    const tpl::Issues issues = tpl::checkProject(p);
    ASSERT_FALSE(issues.errors.isEmpty());

    // The messages come from the validator itself, so a change of wording there does not break
    // this test. Fixed here are the prefixes, the order and, through the exact comparison, that
    // nothing else is printed.
    QString expected;
    for (const QString &w : issues.warnings)
        expected += QStringLiteral("  предупреждение (bad): ") + w + QLatin1Char('\n');
    for (const QString &e : issues.errors)
        expected += QStringLiteral("  ОШИБКА (bad): ") + e + QLatin1Char('\n');

    QTemporaryDir dir;
    // Starts as the opposite of the expected result, so the check passes only if the call really
    // returned false.
    bool ok = true;
    const QString printed = printedBy([&] { ok = writeSampleTask(p, dir.path()); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(umxgentest::folderFiles(dir.path()), QStringList());
}

TEST(SampleTaskWriter, ReportLineNamesTheStepFileAndTheFrequencyCountOnlyForSweeps)
{
    // n frequencies from 4 GHz, 0.05 GHz apart.
    const auto spread = [](int n) {
        QList<double> f;
        for (int i = 0; i < n; ++i)
            f << 4.0 + 0.05 * i;
        return f;
    };
    struct Row
    {
        const char *what;
        QList<double> frequencies;
        const char *line;
        QStringList files;
    };
    // The counts cover the Russian plural forms: 2 takes шага, 5 takes шагов, and 21 and 41 take
    // шаг. 11 also ends in 1 but takes шагов, so the last digit alone does not decide.
    const QList<Row> rows = {
        {"one frequency", {4.0}, "  g.tpl\n", {"g.tpl"}},
        {"two frequencies", {4.0, 4.5}, "  g.tpl + g_step.h (2 шага)\n", {"g.tpl", "g_step.h"}},
        {"five frequencies", spread(5), "  g.tpl + g_step.h (5 шагов)\n", {"g.tpl", "g_step.h"}},
        {"eleven frequencies", spread(11), "  g.tpl + g_step.h (11 шагов)\n", {"g.tpl", "g_step.h"}},
        {"21 frequencies", spread(21), "  g.tpl + g_step.h (21 шаг)\n", {"g.tpl", "g_step.h"}},
        {"41 frequencies", spread(41), "  g.tpl + g_step.h (41 шаг)\n", {"g.tpl", "g_step.h"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const tpl::Project p = guideAt(r.frequencies);
        // Errors would keep the task from being written, so they are ruled out before the report
        // line is checked.
        ASSERT_TRUE(tpl::checkProject(p).errors.isEmpty());
        QTemporaryDir dir;
        bool ok = false;
        const QString printed = printedBy([&] { ok = writeSampleTask(p, dir.path()); });
        EXPECT_TRUE(ok);
        // Only the end is compared, which leaves room for warnings printed before the report line.
        EXPECT_TRUE(printed.endsWith(QString::fromUtf8(r.line))) << printed.toStdString();
        EXPECT_EQ(umxgentest::folderFiles(dir.path()), r.files);
    }
}

TEST(SampleTaskWriter, OutputFileReportsLossyConversionButOnlyThat)
{
    struct Row
    {
        const char *what;
        const char *text;
        const char *printed;
        QByteArray bytes;
    };
    // The expected bytes are Windows-1251 with each \n written as \r\n. The arrow takes three
    // bytes in UTF-8 but is one character, so a single '?' replaces it, and the write still counts
    // as a success.
    const QList<Row> rows = {
        {"every character has a code", "ток\nвход\n", "", "\xF2\xEE\xEA\r\n\xE2\xF5\xEE\xE4\r\n"},
        {"a character without a code", "a\xE2\x86\x92z\n", "ВНИМАНИЕ: %1: часть символов заменена на '?'\n",
         "a?z\r\n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.tpl"));
        bool ok = false;
        const QString printed =
            printedBy([&] { ok = writeOutputFile(path, QString::fromUtf8(r.text)); });
        EXPECT_TRUE(ok);
        const QString expected = QString::fromUtf8(r.printed);
        // arg is called only on a text with a %1 to fill, because QString complains when the
        // marker is missing.
        EXPECT_EQ(printed, expected.isEmpty() ? expected : expected.arg(path));
        EXPECT_EQ(umxgentest::fileBytes(path), r.bytes);
    }
}

TEST(SampleTaskWriter, OutputFileThatCannotBeWrittenReportsThePathAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // A folder where the file should go cannot be replaced by it.
    const QString path = dir.filePath(QStringLiteral("t.tpl"));
    ASSERT_TRUE(QDir().mkdir(path));
    bool ok = true;
    const QString printed = printedBy([&] { ok = writeOutputFile(path, QStringLiteral("x\n")); });
    EXPECT_FALSE(ok);
    // The reason after these words is left open. The two checks below require the report to be
    // exactly one line that ends with a newline.
    EXPECT_TRUE(printed.startsWith(QStringLiteral("ОШИБКА: ") + path + QStringLiteral(": не удалось ")))
        << printed.toStdString();
    EXPECT_TRUE(printed.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(printed.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(QFileInfo(path).isDir());
}
