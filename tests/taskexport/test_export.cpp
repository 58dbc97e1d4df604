#include "exportfixtures.h"

#include "cp1251.h"
#include "language.h"
#include "projectexport.h"
#include "runscripts.h"
#include "sigfile.h"
#include "taskfiles.h"
#include "textfiles.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using fixture::fileBytes;

namespace {

// Hidden entries are listed too, so a leftover temporary file with a leading dot would show up in
// the comparisons. A folder that does not exist gives an empty list, the same as an empty one.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

enum class LineEnds { CrLf, Lf };

// Text without a line feed fails for both kinds, so an empty or unwritten file cannot pass by
// having no wrong line ends. For CrLf each '\r' needs a '\n' after it and each '\n' a '\r' before
// it: "a\r\nb\n" fails at the last byte, because 'b' stands before it. For Lf a single '\r'
// anywhere is enough to fail.
bool hasOnly(const QByteArray &bytes, LineEnds ends)
{
    if (!bytes.contains('\n'))
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool cr = bytes.at(i) == '\r';
        const bool lf = bytes.at(i) == '\n';
        if (ends == LineEnds::Lf && cr)
            return false;
        if (ends == LineEnds::CrLf && cr && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n'))
            return false;
        if (ends == LineEnds::CrLf && lf && (i == 0 || bytes.at(i - 1) != '\r'))
            return false;
    }
    return true;
}

// Returns the exit code, or -1 when the program could not be started, crashed or ran longer than
// 30 seconds. On a failed start or a timeout the output is left untouched.
int run(const QString &program, const QStringList &arguments, const QString &folder,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        QByteArray *output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    // Error output is merged into the normal output, so the syntax complaints of sh reach the
    // failure message of the test.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A kernel stand-in that appends its arguments, each in brackets, as one line
// of a log in the tools folder.
QProcessEnvironment fakeKernel(const QTemporaryDir &tools)
{
    const QString kernel = tools.filePath(QStringLiteral("kernel"));
    QFile fake(kernel);
    if (fake.open(QIODevice::WriteOnly)) {
        // Each call appends, so several kernel runs give several lines in call order. A call with
        // the arguments "a b" and "/Arb" logs [a b][/Arb]; a name split by the shell would show as
        // [a][b][/Arb]. The quoted "$@" keeps the arguments exactly as they were received.
        fake.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"$UMX_FAKE_LOG\"\n"
                   "echo >> \"$UMX_FAKE_LOG\"\n");
        fake.close();
        fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KERNEL"), kernel);
    env.insert(QStringLiteral("UMX_FAKE_LOG"), tools.filePath(QStringLiteral("log")));
    return env;
}

// One entry per kernel call, oldest first. A call without arguments would leave an empty line,
// which is dropped here.
QStringList kernelCalls(const QTemporaryDir &tools)
{
    return QString::fromUtf8(fileBytes(tools.filePath(QStringLiteral("log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void createFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write("old");
    }
}

// The smallest project that still has a signal file: with one frequency and no splitting it
// exports as one .tpl and one .sig, without step file or scripts. That keeps the expected lists of
// the failure and companion tests short.
tpl::Project sigPortGuide(const char *name)
{
    tpl::Project p = fixture::pipeline();
    p.name = QString::fromUtf8(name);
    p.splitTasks = false;
    p.frequencies = {10};
    return p;
}

} // namespace

// Ties three views of one export together: the returned list, the list exportFileNames predicts
// without writing, and the folder itself. The order matters for the first two; the folder can only
// be compared sorted.
TEST(ProjectExport, PipelineWritesTheListedFilesInOrderWithTheirLineEnds)
{
    setEnglish(true);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // None of the three nested folders exists yet, so the export has to create the whole path.
    const QString folder = root.filePath(QStringLiteral("made/on/demand"));
    const tpl::Project p = fixture::pipeline();

    const tpl::ExportResult result = tpl::exportProject(folder, p, {});
    const QStringList expected = {"flt_1.tpl",    "flt_1_step.h", "flt_2.tpl",
                                  "flt_2_step.h", "flt_3.tpl",    "flt_3_step.h",
                                  "flt_run.bat",  "flt_run.sh",   "flt_in1.sig"};
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.files, expected);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_FALSE(result.lossy);
    EXPECT_EQ(tpl::exportFileNames(p, {}), expected);
    EXPECT_EQ(entries(folder), sorted(expected));

    struct Row
    {
        const char *file;
        LineEnds ends;
    };
    const QList<Row> rows = {
        {"flt_1.tpl", LineEnds::CrLf},   {"flt_1_step.h", LineEnds::CrLf},
        {"flt_3.tpl", LineEnds::CrLf},   {"flt_3_step.h", LineEnds::CrLf},
        {"flt_run.bat", LineEnds::CrLf}, {"flt_run.sh", LineEnds::Lf},
        {"flt_in1.sig", LineEnds::CrLf},
    };
    // The shell script is the one file that needs bare line feeds: sh would take a '\r' as part of
    // the last word of a line.
    for (const Row &r : rows)
        EXPECT_TRUE(hasOnly(fileBytes(QDir(folder).filePath(QString::fromLatin1(r.file))), r.ends))
            << r.file;

    // The files hold the writer's texts and the signal maker's bytes.
    const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(p);
    // The writer builds its text with '\n' and the file has "\r\n", so the line ends are folded
    // back before comparing. The shell script below is compared without this step, because its
    // line ends are written unchanged.
    QString task = fromCp1251(fileBytes(QDir(folder).filePath(QStringLiteral("flt_2.tpl"))));
    task.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(task, tasks.at(1).taskText);
    EXPECT_EQ(fileBytes(QDir(folder).filePath(QStringLiteral("flt_in1.sig"))),
              tpl::writeTaskSigFiles(p).value(QStringLiteral("flt_in1.sig")));
    EXPECT_EQ(fromCp1251(fileBytes(QDir(folder).filePath(QStringLiteral("flt_run.sh")))),
              tpl::writeShellScript(p, tasks));

    QByteArray output;
    // With -n the shell only parses the script, so no kernel is needed here; an unbalanced quote
    // would give a nonzero exit code.
    EXPECT_EQ(run(QStringLiteral("sh"), {QStringLiteral("-n"), QStringLiteral("flt_run.sh")}, folder,
                  QProcessEnvironment::systemEnvironment(), &output),
              0)
        << output.toStdString();
}

// A single task with one frequency has nothing to repeat and nothing to run in sequence, so
// neither a step file nor run scripts may appear.
TEST(ProjectExport, SingleTaskIsOneFileWithoutScripts)
{
    setEnglish(true);
    QTemporaryDir root;
    const tpl::Project p = fixture::guide("demo", {10});
    const tpl::ExportResult result = tpl::exportProject(root.path(), p, {});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.files, QStringList({"demo.tpl"}));
    EXPECT_EQ(entries(root.path()), QStringList({"demo.tpl"}));
}

// A signal file that cannot be encoded stops the export, unlike a task text, which is written with
// replacements. The check has to come before the first write: the folder is not even created, and
// the companion a.dat, harmless in itself, is not written either.
TEST(ProjectExport, SignalFileOutsideCp1251WritesNothing)
{
    setEnglish(true);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("out"));
    tpl::Project p = fixture::pipeline();
    // The Cyrillic letters fit into CP1251; only the check mark does not.
    p.ports[0].name = QStringLiteral("вход ✓");

    const tpl::ExportResult result = tpl::exportProject(folder, p, {{"a.dat", "A"}});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.lossy);
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_EQ(result.error,
              QStringLiteral("the signal file .sig has characters outside CP1251 - nothing is written"));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Characters that do not fit become '?' and the export still succeeds, so lossy is the caller's
// only sign of the change. Here "filter ✓" ends up as "! filter ?" in the task header.
TEST(ProjectExport, TaskTextOutsideCp1251IsWrittenAndReported)
{
    setEnglish(true);
    QTemporaryDir root;
    tpl::Project p = fixture::guide("demo", {10});
    p.description = QStringLiteral("filter ✓");
    const tpl::ExportResult result = tpl::exportProject(root.path(), p, {});
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.lossy);
    EXPECT_TRUE(fileBytes(root.filePath(QStringLiteral("demo.tpl"))).contains("! filter ?\r\n"));
}

// A companion with the name of a generated signal file wins. The result lists flt_in1.sig once, at
// the companion's place, while exportFileNames keeps both mentions; code that counts or shows the
// predicted names has to expect the repeat.
TEST(ProjectExport, CompanionsFollowTheSigFilesInNameOrderAndReplaceThem)
{
    setEnglish(true);
    QTemporaryDir root;
    const tpl::Project p = sigPortGuide("flt");
    // The length 3 is given explicitly because the leading zero byte would otherwise end the
    // literal. A zero byte, 0x98, which CP1251 leaves unassigned, and a lone '\r' would not
    // survive a text conversion or line end translation, so equal bytes prove that companions are
    // written raw.
    const QMap<QString, QByteArray> companions = {
        {"flt_in1.sig", "own bytes\n"}, {"b.sig", "B"}, {"a.dat", QByteArray("\0\x98\r", 3)}};

    const tpl::ExportResult result = tpl::exportProject(root.path(), p, companions);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.files, QStringList({"flt.tpl", "a.dat", "b.sig", "flt_in1.sig"}));
    EXPECT_EQ(tpl::exportFileNames(p, companions),
              QStringList({"flt.tpl", "flt_in1.sig", "a.dat", "b.sig", "flt_in1.sig"}));
    EXPECT_EQ(fileBytes(root.filePath(QStringLiteral("flt_in1.sig"))), QByteArray("own bytes\n"));
    EXPECT_EQ(fileBytes(root.filePath(QStringLiteral("a.dat"))), QByteArray("\0\x98\r", 3));
    // Save-then-commit leaves no temporary file behind.
    EXPECT_EQ(entries(root.path()), QStringList({"a.dat", "b.sig", "flt.tpl", "flt_in1.sig"}));
}

// Files are written one after another without rollback. The result therefore lists what was
// finished before the failure, and the error names the file that stopped it.
TEST(ProjectExport, FailuresStopTheExportAndKeepWhatWasWritten)
{
    setEnglish(true);
    QTemporaryDir root;
    const tpl::Project p = sigPortGuide("flt");

    // The folder cannot be made: the first task file fails.
    QFile blocker(root.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const tpl::ExportResult first =
        tpl::exportProject(root.filePath(QStringLiteral("plain/sub")), p, {});
    EXPECT_FALSE(first.ok);
    EXPECT_TRUE(first.files.isEmpty());
    // The message names the file that failed.
    EXPECT_TRUE(first.error.startsWith(root.filePath(QStringLiteral("plain/sub/flt.tpl: could not open file: "))))
        << first.error.toStdString();

    // A companion whose place is taken by a folder: the files before it stay.
    const QString folder = root.filePath(QStringLiteral("out"));
    // The name zz.dat puts the blocked companion last, after the task and signal files, so the
    // test can see that both were finished. The folder keeps its place in the final listing.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/zz.dat")));
    QFile old(folder + QStringLiteral("/flt_in1.sig"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content differs from the generated bytes, so the comparison below shows that an
    // existing file is replaced even when a later one fails.
    old.write("old");
    old.close();
    const tpl::ExportResult second = tpl::exportProject(folder, p, {{"zz.dat", "Z"}});
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.files, QStringList({"flt.tpl", "flt_in1.sig"}));
    // The file and the system's reason, as for the task files.
    EXPECT_EQ(second.error, QStringLiteral("%1/zz.dat: could not save file: %2").arg(folder, qt_error_string(EISDIR)));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/flt_in1.sig")),
              tpl::writeTaskSigFiles(p).value(QStringLiteral("flt_in1.sig")));
    EXPECT_EQ(entries(folder), QStringList({"flt.tpl", "flt_in1.sig", "zz.dat"}));

    // Only the export call runs in Russian. The switch goes back before the check, so a failing
    // comparison cannot leave later tests in the wrong language.
    setEnglish(false);
    const tpl::ExportResult russian = tpl::exportProject(folder, p, {{"zz.dat", "Z"}});
    setEnglish(true);
    EXPECT_EQ(russian.error,
              QStringLiteral("%1/zz.dat: не удалось сохранить файл: %2").arg(folder, qt_error_string(EISDIR)));
}

// Names come from three places, the project, the port's signal name and the companions, and each
// is tried on its own. Refusal must happen before any write, so even the task file with a good
// name may not appear.
TEST(ProjectExport, NamesThatWouldLeaveTheFolderAreRefusedBeforeWriting)
{
    struct Row
    {
        const char *what;
        QString projectName;
        QString sigName;
        // A null string means that the row has no companion, while "" is a companion with an empty
        // name. The loop tells them apart with isNull; isEmpty would silently skip the empty name
        // row.
        QString companion;
        bool refused;
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QList<Row> rows = {
        {"project name going up", "../up", {}, {}, true},
        {"project name with a folder", "a/b", {}, {}, true},
        {"project name with a backslash", "a\\b", {}, {}, true},
        {"signal name going up", "flt", "../../sig", {}, true},
        {"companion naming the parent", "flt", {}, "..", true},
        {"companion going up", "flt", {}, "../c.dat", true},
        {"companion with an absolute path", "flt", {}, root.filePath("abs.dat"), true},
        {"empty companion name", "flt", {}, "", true},
        {"dots inside a name", "a..b", "x..y", "c..d", false},
    };
    setEnglish(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir scratch;
        // Two levels below the scratch folder, so that "../up" and "../../sig" would still land
        // inside it, where the listing finds them. An empty scratch folder also shows that "deep"
        // was never created.
        const QString folder = scratch.filePath(QStringLiteral("deep/out"));
        tpl::Project p = sigPortGuide("flt");
        p.name = r.projectName;
        p.ports[0].sigName = r.sigName;
        QMap<QString, QByteArray> companions;
        if (!r.companion.isNull())
            companions.insert(r.companion, "C");

        const tpl::ExportResult result = tpl::exportProject(folder, p, companions);
        if (r.refused) {
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.files.isEmpty());
            EXPECT_TRUE(result.error.startsWith(QStringLiteral("the file name \""))) << result.error.toStdString();
            EXPECT_TRUE(entries(scratch.path()).isEmpty()) << entries(scratch.path()).join(' ').toStdString();
        } else {
            EXPECT_TRUE(result.ok) << result.error.toStdString();
            EXPECT_EQ(sorted(entries(folder)), sorted(result.files));
        }
    }
    // The absolute companion path points into this folder, outside the scratch folders, so it
    // needs its own check.
    EXPECT_TRUE(entries(root.path()).isEmpty());
}

TEST(ProjectExport, ShellScriptPassesHostileNamesAsOneArgumentAndRunsNothingElse)
{
    struct Row
    {
        QString name;
        QString argumentFront;  // what the kernel is given before "_<part>.tpl"
    };
    // Holds both quote kinds, two forms of command substitution, separators, a pipe and variables.
    // If one of the touch commands ran, a file named "injected" or "ticked" would appear in the
    // export folder, which is the working directory, and break the listing at the end.
    const QString hostile = QStringLiteral(
        "it's \"q\" $(touch injected); `touch ticked` & | $HOME ${PATH} -end");
    const QList<Row> rows = {
        {hostile, hostile},
        // A leading '-' would be an option of rm and of the kernel.
        {QStringLiteral("-rf x"), QStringLiteral("./-rf x")},
    };
    setEnglish(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        QTemporaryDir root;
        QTemporaryDir tools;
        ASSERT_TRUE(root.isValid() && tools.isValid());
        const QString folder = root.path();

        tpl::Project p = fixture::pipeline();
        p.name = r.name;
        // The S-matrix files get the hostile name as well, because the script deletes them with rm
        // and has to quote them there too.
        p.sMatrixFile = r.name;
        const tpl::ExportResult result = tpl::exportProject(folder, p, {});
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_TRUE(result.files.contains(r.name + QStringLiteral("_run.sh")));
        const QString script = QDir(folder).filePath(r.name + QStringLiteral("_run.sh"));

        // Old S-matrix files of the parts, and one the script must leave alone.
        QStringList stale;
        for (int k = 1; k <= 3; ++k)
            stale.append(r.name + QStringLiteral("_%1.s").arg(k));
        createFiles(folder, stale + QStringList{QStringLiteral("keep.s")});

        const QProcessEnvironment env = fakeKernel(tools);
        QByteArray output;
        ASSERT_EQ(run(QStringLiteral("sh"), {QStringLiteral("-n"), script}, folder, env, &output), 0)
            << output.toStdString();
        ASSERT_EQ(run(QStringLiteral("sh"), {script}, folder, env, &output), 0) << output.toStdString();

        QStringList calls;
        for (int k = 1; k <= 3; ++k)
            calls.append(QStringLiteral("[%1_%2.tpl][/Arb]").arg(r.argumentFront).arg(k));
        // One call per part in ascending order, each with exactly two arguments. For the second
        // row the first call is [./-rf x_1.tpl][/Arb].
        EXPECT_EQ(kernelCalls(tools), calls);
        // The echo lines show the name as it is.
        EXPECT_TRUE(QString::fromUtf8(output).contains(
            QStringLiteral("=== %1_2 (9...9.9 GHz) ===").arg(r.name)))
            << output.toStdString();
        // Only the parts' S-matrix files are gone; nothing else appeared.
        EXPECT_EQ(entries(folder), sorted(result.files + QStringList{QStringLiteral("keep.s")}));
        EXPECT_EQ(entries(tools.path()), QStringList({"kernel", "log"}));
    }
}

TEST(ProjectExport, ShellScriptKeepsBackslashesAndExpansionsLiteral)
{
    // The export refuses '\\' in names, but the script writer is also used on
    // its own.
    setEnglish(true);
    QTemporaryDir root;
    QTemporaryDir tools;
    // In the script's eyes the name is a\b \" $(touch x) `touch y` \$HOME. A backslash before a
    // quote, dollar sign or backtick is the hard case: escaping only the special character would
    // leave the name's own backslash to cancel that escape.
    const QString name = QStringLiteral("a\\b \\\" $(touch x) `touch y` \\$HOME");
    tpl::TaskFile task;
    task.name = name;
    task.frequencies = {1, 2};
    task.sMatrixFiles = {name};
    const QString script = tpl::writeShellScript(fixture::guide("p", {1, 2}), {task, task});
    // The line ends must stay as written, since this file goes straight to sh.
    ASSERT_TRUE(writeCp1251FileKeepingLineEnds(root.filePath(QStringLiteral("run.sh")), script));
    createFiles(root.path(), {name + QStringLiteral(".s")});

    QByteArray output;
    ASSERT_EQ(run(QStringLiteral("sh"), {QStringLiteral("run.sh")}, root.path(), fakeKernel(tools),
                  &output),
              0)
        << output.toStdString();
    const QString call = QStringLiteral("[%1.tpl][/Arb]").arg(name);
    EXPECT_EQ(kernelCalls(tools), QStringList({call, call}));
    // The old S-matrix file is gone although its name has backslashes, and neither x nor y was
    // created.
    EXPECT_EQ(entries(root.path()), QStringList({"run.sh"}));
}
