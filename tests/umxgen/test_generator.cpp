// The generator program run as a user runs it: files, report, exit codes.
#include "umxgenrun.h"

#include "cp1251.h"
#include "macrosteps.h"
#include "projectvalidator.h"
#include "sampleset.h"
#include "smallfilesystem.h"
#include "stepsweeps.h"
#include "waveform.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

using umxgentest::fileBytes;
using umxgentest::folderFiles;
using umxgentest::RunResult;
using umxgentest::runUmxgen;

namespace {

// The files of the set in the order they are written.
const QStringList kWritingOrder = {
    "wg_p1.tpl", "wg_p2.tpl", "pl_p1.tpl",  "pl_p2.tpl", "sweep.tpl",  "sweep_step.h",
    "wide.tpl",  "wide_step.h", "pulse.tpl", "edges.tpl", "ultra.tpl", "plshapes.tpl",
};

// Folder listings come in name order, so the writing order has to be sorted before the two are
// compared. The list is taken by value, which leaves the constant as it is.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The text must have bare line feeds: a CR LF already in it would become CR CR LF. Line ends are
// replaced before the encoding, while the text is still a QString.
QByteArray cp1251CrLf(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return toCp1251(text);
}

// The report and the file contents the set must give, from the projects
// built in this process.
struct Expected
{
    QString report;         // without the last line
    QMap<QString, QByteArray> files;
};

// Uses the same builders and writers as the program, so the tests compare what the program adds:
// file names, order, encoding, line ends and report. A mistake in the task text itself would
// appear on both sides and go unnoticed here.
Expected expectedRun()
{
    Expected e;
    for (const SampleBuilder &build : referenceSet()) {
        const tpl::Project p = build();
        // Warnings of a project stand before the line of its files. The warning text is appended
        // after arg() has run, so a percent sign in it can't be taken for a place marker.
        for (const QString &w : tpl::checkProject(p).warnings)
            e.report += QStringLiteral("  предупреждение (%1): ").arg(p.name) + w + '\n';
        const QString task = p.name + QStringLiteral(".tpl");
        // A project with macro steps gives two files, the task and the step file it includes, but
        // a single report line naming both. Any other project gives one file with all its steps
        // written out.
        if (p.usesMacroSteps()) {
            const tpl::MacroTaskText macro = tpl::writeSweepMacros(p);
            e.files[task] = cp1251CrLf(macro.taskText);
            e.files[macro.stepFileName] = cp1251CrLf(macro.stepText);
            // Russian needs three forms of the word, as after 1, 2 and 5. All three arguments go
            // into one arg() call, which fills the markers in a single pass and leaves any marker
            // inside a name alone.
            e.report += QStringLiteral("  %1 + %2 (%3)\n")
                            .arg(task, macro.stepFileName,
                                 tpl::pluralText(int(p.frequencies.size()), QStringLiteral("шаг"),
                                                 QStringLiteral("шага"), QStringLiteral("шагов")));
        } else {
            e.files[task] = cp1251CrLf(tpl::writeSweepExplicit(p));
            e.report += QStringLiteral("  %1\n").arg(task);
        }
    }
    return e;
}

bool isWarning(const QString &line)
{
    return line.startsWith(QStringLiteral("  предупреждение ("));
}

// Lines of the report that name written files, in report order.
QStringList reportedFiles(const QString &report)
{
    QStringList names;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        // File lines are indented by two spaces, but so are warnings, which have to be left out by
        // their own prefix. The closing line has no indent and drops out here.
        if (!line.startsWith(QLatin1String("  ")) || isWarning(line))
            continue;
        // A line such as "  sweep.tpl + sweep_step.h (...)" gives the words sweep.tpl, + and
        // sweep_step.h, so the third word is a file only when the second is a plus. This relies on
        // file names without spaces.
        const QStringList words = line.trimmed().split(QLatin1Char(' '));
        names << words.at(0);
        if (words.size() > 2 && words.at(1) == QLatin1String("+"))
            names << words.at(2);
    }
    return names;
}

// Checks both directions: a line feed needs a carriage return before it, and a carriage return
// needs a line feed after it. CR CR LF, the mark of a text converted twice, therefore fails at its
// first byte. Empty input passes, so the caller checks the ending separately.
bool everyLineFeedAfterCarriageReturn(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
            return false;
        if (bytes.at(i) == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n'))
            return false;
    }
    return true;
}

} // namespace

TEST(Generator, WritesTheSetIntoANewNestedFolderInOrderAsCp1251WithCrLf)
{
    QTemporaryDir root;
    // Neither out nor tasks exists yet, so the program has to create both levels.
    const QString folder = root.filePath(QStringLiteral("out/tasks"));
    const RunResult run = runUmxgen({folder}, root.path());
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QByteArray());

    const Expected expected = expectedRun();
    EXPECT_EQ(run.out, expected.report + QStringLiteral("готово: ") + folder + '\n');
    // The full comparison above takes its order from the set itself. This one ties the order to
    // the fixed list, so a changed set is noticed even when program and expectation agree.
    EXPECT_EQ(reportedFiles(run.out), kWritingOrder);
    EXPECT_EQ(folderFiles(folder), sorted(kWritingOrder));

    for (const QString &name : kWritingOrder) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = fileBytes(QDir(folder).filePath(name));
        EXPECT_TRUE(everyLineFeedAfterCarriageReturn(bytes));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes, expected.files.value(name));
    }
    // Names of blocks travel as CP1251, not UTF-8.
    const QByteArray wg = fileBytes(QDir(folder).filePath(QStringLiteral("wg_p1.tpl")));
    EXPECT_TRUE(wg.contains("\xED\xE8\xE6\xED\xFF\xFF \xF1\xF2\xE5\xED\xEA\xE0"));
    EXPECT_FALSE(wg.contains("\xD0\xBD"));
    // The include carries the bare file name, so the step file must lie in the same folder as the
    // task.
    EXPECT_TRUE(fileBytes(QDir(folder).filePath(QStringLiteral("sweep.tpl")))
                    .contains("#include sweep_step.h\r\n"));
    // The Gaussian of "pulse" ends long before its S-matrix window: the
    // kernel leaves that S-matrix zero, and the run says so before writing it.
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "  предупреждение (pulse): сигнал порта «вход 1» (гауссов, центр 20 нс, ширина 5 нс) не доходит до "
        "окна S-матрицы 100...110 нс: ядро не найдёт в окне падающей волны возбуждённого входа, и S-матрица "
        "шага останется нулевой. Сдвиньте окно на импульс или импульс в окно\n  pulse.tpl\n")))
        << run.out.toStdString();
}

TEST(Generator, WithoutAnArgumentWritesIntoTheCurrentFolderAndShowsItsAbsolutePath)
{
    QTemporaryDir cwd;
    const RunResult run = runUmxgen({}, cwd.path());
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    // The temporary folder may be reached through a symbolic link, while the program sees the
    // resolved path as its current folder. The canonical path makes both sides the same. The
    // leading line break makes sure that the closing line stands on its own.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\nготово: ") + QDir(cwd.path()).canonicalPath()
                                 + '\n'))
        << run.out.toStdString();
    EXPECT_EQ(folderFiles(cwd.path()), sorted(kWritingOrder));
}

TEST(Generator, ExistingFolderIsKeptAndEarlierTaskFilesAreReplacedWhole)
{
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("wg_p1.tpl"));
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Long filler makes a file that is overwritten but not shortened visible: any x left
        // behind the new text breaks the comparison below.
        file.write(QByteArray(100000, 'x'));
        QFile other(notes);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("mine");
    }
    const RunResult run = runUmxgen({folder.path()}, folder.path());
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    // The word occurs in the message about a folder that could not be created; a folder that
    // already exists must not be mentioned at all.
    EXPECT_FALSE(run.out.contains(QStringLiteral("папку")));
    EXPECT_EQ(fileBytes(old), expectedRun().files.value(QStringLiteral("wg_p1.tpl")));
    EXPECT_EQ(fileBytes(notes), QByteArray("mine"));
}

TEST(Generator, FolderThatCannotBeCreatedExitsWithCode2AndOnlyTheFolderMessage)
{
    QTemporaryDir root;
    // A regular file in the path stops the folder from being created whatever rights the user has,
    // so the test also works when run as root.
    const QString plain = root.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList arguments = {
        plain + QStringLiteral("/sub"),   // under a regular file
        plain + QStringLiteral("/a/b"),   // deeper under it
        plain,                            // the regular file itself
        QString(),                        // an empty name
    };
    for (const QString &argument : arguments) {
        SCOPED_TRACE(argument.toStdString());
        const RunResult run = runUmxgen({argument}, root.path());
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 2);
        // The argument is repeated as it was given, so for the empty name the line ends right
        // after the colon and space. Comparing the whole output also shows that no task was
        // started.
        EXPECT_EQ(run.out, QStringLiteral("не удалось создать папку: ") + argument + '\n');
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(folderFiles(root.path()), QStringList({"plain"}));
        EXPECT_EQ(fileBytes(plain), QByteArray());
    }
}

TEST(Generator, AnOptionPrintsTheUsageExitsWith2AndWritesNothing)
{
    // Anything that begins with a dash counts as an option, even a lone dash, and is not taken for
    // a folder name. Asking for help is no exception: it gives code 2, and the usage goes to
    // standard output.
    for (const char *option : {"--help", "-h", "-", "--out=x"}) {
        SCOPED_TRACE(option);
        QTemporaryDir cwd;
        const RunResult run = runUmxgen({QString::fromLatin1(option)}, cwd.path());
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QStringLiteral("использование: umxgen [папка]\n"));
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(folderFiles(cwd.path()), QStringList());
    }
}

TEST(Generator, FileThatCannotBeWrittenStopsTheRunWithCode1AtItsProject)
{
    struct Row
    {
        const char *blocked;        // a folder already holds this name
        const char *lastGoodLine;   // the last file line before the error
        QStringList written;        // what the folder holds afterwards, besides the block
    };
    // A folder under the name of a task file can't be replaced by a file, so the write fails there
    // for any user. The rows block the first file, one in the middle, the second file of a pair
    // and the last one. Files written before the block stay in place.
    const QList<Row> rows = {
        {"wg_p1.tpl", nullptr, {}},
        {"pl_p1.tpl", "  wg_p2.tpl", {"wg_p1.tpl", "wg_p2.tpl"}},
        // The task file of the sweep stays, but its line is not printed.
        {"sweep_step.h", "  pl_p2.tpl",
         {"wg_p1.tpl", "wg_p2.tpl", "pl_p1.tpl", "pl_p2.tpl", "sweep.tpl"}},
        {"plshapes.tpl", "  ultra.tpl", kWritingOrder.mid(0, kWritingOrder.size() - 1)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.blocked);
        QTemporaryDir folder;
        const QString blocked = folder.filePath(QString::fromUtf8(r.blocked));
        ASSERT_TRUE(QDir().mkdir(blocked));
        const RunResult run = runUmxgen({folder.path()}, folder.path());
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QByteArray());

        QStringList lines = run.out.split(QLatin1Char('\n'));
        // The output ends with a line break, so splitting it leaves an empty string at the end.
        // Taking it off also proves that the error line was finished.
        ASSERT_EQ(lines.takeLast(), QString());
        ASSERT_FALSE(lines.isEmpty());
        const QString last = lines.takeLast();
        // This must be the last line: neither a later project nor the closing line may follow.
        // Only the start is compared, because the rest depends on which step of the write failed
        // and on the system's text.
        EXPECT_TRUE(last.startsWith(QStringLiteral("ОШИБКА: ") + blocked + QStringLiteral(": не удалось ")))
            << last.toStdString();
        // The blocked project's own warnings may come between.
        while (!lines.isEmpty() && isWarning(lines.last()))
            lines.removeLast();
        if (r.lastGoodLine) {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.last(), QString::fromUtf8(r.lastGoodLine));
        } else {
            EXPECT_EQ(lines, QStringList());
        }
        QStringList expected = r.written;
        // The blocking folder is still there after the run and appears in the listing, so it joins
        // the expected names.
        expected << QString::fromUtf8(r.blocked);
        EXPECT_EQ(folderFiles(folder.path()), sorted(expected));
    }
}

// A disk that fills up while the first task is written, through a
// file-size limit or a file system with no page left: the run stops with
// code 1 and the system's reason, and the older task file keeps its bytes.
TEST(Generator, FullDiskStopsWithCode1AndKeepsTheOlderTaskFile)
{
    const struct
    {
        const char *what;
        bool smallFileSystem;
        // The two cases stop a write by different means and must give different system reasons, so
        // the program has to pass on the actual error and not a fixed text.
        int reason;
    } cases[] = {{"file-size limit", false, EFBIG}, {"full file system", true, ENOSPC}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temporary;
        std::optional<SmallFileSystem> disk;
        if (c.smallFileSystem) {
            // The file system has 16 pages of 4096 bytes, 64 KiB in all. Skipping ends the whole
            // test, not just this round; the file-size case stands first and has run by then.
            disk.emplace(16 * 4096);
            if (!disk->mounted())
                GTEST_SKIP() << disk->skipReason();
        }
        const QString folder = disk ? disk->path() : temporary.path();
        const QString older = QDir(folder).filePath(QStringLiteral("wg_p1.tpl"));
        {
            QFile file(older);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("older task");
        }
        if (disk) {
            // The space is used up only after the older file is written, since that file needs
            // room itself.
            ASSERT_TRUE(disk->leaveFree(0));
        }
        // The last argument is the file-size limit for the program in bytes, with 0 for none. The
        // limit of 64 bytes lets the write begin and then cuts it off.
        const RunResult run = runUmxgen({folder}, folder, disk ? 0 : 64);
        ASSERT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1);
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), QStringLiteral("ОШИБКА: ") + older
                                    + QStringLiteral(": файл записан не полностью: ")
                                    + qt_error_string(c.reason));
        // The older bytes survive only if the new text does not go straight into the old file,
        // which would be emptied before the failure shows.
        EXPECT_EQ(fileBytes(older), QByteArray("older task"));
        // The unfinished text must not stay behind under another name either.
        EXPECT_EQ(folderFiles(folder), QStringList({"wg_p1.tpl"}));
    }
}
