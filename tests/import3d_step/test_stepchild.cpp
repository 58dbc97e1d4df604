// The STEP reader program the designer starts: what it hands back for a
// good file is what the reader gives in this process, bit for bit; a file
// that crashes or hangs OpenCASCADE ends only the program.
#include "heldprogram.h"
#include "qstringprint.h"
#include "languageguard.h"
#include "modelhandoff.h"
#include "stepchild.h"
#include "stepfilesfixture.h"
#include "stepfixtures.h"
#include "stepreader.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace import3d;
using stepfixtures::Damage;

namespace {

using StepChildFiles = StepFiles;

const char *damagedText(bool english)
{
    return english ? "The STEP file could not be read: it is damaged" : "Файл STEP не удалось прочитать: он повреждён";
}

// A crash ends the reader at once however loaded the machine is; only a
// file that hangs it waits for the limit, shortened so that the test is.
constexpr int kHangLimitMs = 3000;
constexpr int kCrashLimitMs = 120000;

const char *hungText(bool english)
{
    return english ? "Reading of the STEP file took longer than 3 seconds and was stopped"
                   : "Чтение файла STEP шло дольше 3 секунд и было остановлено";
}

} // namespace

TEST_F(StepChildFiles, GoodFilesComeBackExactlyAsTheReaderInThisProcessReadsThem)
{
    const struct {
        const char *file;
        std::function<bool(const QString &)> write;
    } fixtures[] = {
        {"box.step", [](const QString &p) { return stepfixtures::redBox(p, "Red box", 10, 20, 30); }},
        {"metric.stp", [](const QString &p) { return stepfixtures::boxInMetres(p, 4, 5, 6); }},
        {"grey.step", stepfixtures::halfGreyBox},
        {"rack.step", stepfixtures::rackOfBolts},
        {"case.step", stepfixtures::colouredAssembly},
        {"unnamed.step", stepfixtures::unnamedParts},
        {"l.step", stepfixtures::lPrism},
        {"pin.step", [](const QString &p) { return stepfixtures::cylinder(p, 5, 10); }},
        {"wire.step", stepfixtures::wireOnly},
    };
    for (const auto &f : fixtures)
        ASSERT_TRUE(f.write(path(f.file))) << f.file;
    write("text.step", "solid cube\nfacet normal 0 0 1\nendsolid\n");
    write("empty.stp", "");
    std::vector<const char *> files = {"text.step", "empty.stp", "missing.step"};
    for (const auto &f : fixtures)
        files.push_back(f.file);

    for (bool english : {true, false}) {
        LanguageGuard language(english);
        for (const char *file : files) {
            SCOPED_TRACE(std::string(file) + (english ? " en" : " ru"));
            const LoadedModel here = readStepModel(path(file));
            const LoadedModel child = readStepInChild(path(file));
            EXPECT_EQ(child.error, here.error);
            EXPECT_EQ(child.mesh.bodies.size(), here.mesh.bodies.size());
            // Names, colours, materials, warnings and every coordinate's bits.
            EXPECT_TRUE(encodeModelHandoff(child) == encodeModelHandoff(here));
        }
    }
    // A good model is not empty: the comparison above compared something.
    const LoadedModel rack = readStepInChild(path("rack.step"));
    ASSERT_TRUE(rack.error.isEmpty()) << rack.error.toStdString();
    EXPECT_EQ(rack.mesh.bodies.size(), 3u);
    EXPECT_EQ(rack.unitScale, 1.0);
}

// Each of these crashes OpenCASCADE (a null handle in the transfer) or
// sends its shape healing into a loop for minutes; the reader program ends
// or is ended, and the caller gets the message: damaged for a crash, the
// time limit for a loop, which a large valid model may also reach.
TEST_F(StepChildFiles, DamagedFilesGiveTheMessageInsteadOfTakingTheCallerDown)
{
    for (const stepfixtures::DamagedFile &file : stepfixtures::damagedFiles()) {
        ASSERT_TRUE(stepfixtures::damagedBox(path(file.name), file.damage)) << file.name;
        const stepfixtures::TimeLimitGuard limit(file.hangs ? kHangLimitMs : kCrashLimitMs);
        // The message in both languages.
        for (bool english : {true, false}) {
            SCOPED_TRACE(std::string(file.name) + (english ? " en" : " ru"));
            LanguageGuard language(english);
            const LoadedModel m = readStepInChild(path(file.name));
            EXPECT_EQ(m.error, file.hangs ? hungText(english) : damagedText(english));
            EXPECT_TRUE(m.mesh.triangles.empty());
            EXPECT_TRUE(m.mesh.bodies.empty());
        }
    }
}

namespace {

// The core files a folder holds ("core", "core.1234", ...).
QStringList coresIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("core*")}, QDir::Files | QDir::Hidden);
}

bool coresGoToAPipe()
{
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    return pattern.open(QIODevice::ReadOnly) && pattern.readAll().startsWith('|');
}

// Started in the folder with cores on as far as the hard limit lets them
// (`ulimit -c unlimited` where it is unlimited).
int runWithCores(const QString &folder, const std::vector<std::string> &command)
{
    std::vector<std::string> words = {"/bin/sh", "-c", "cd \"$0\" && ulimit -c \"$(ulimit -H -c)\" && exec \"$@\"",
                                      folder.toStdString()};
    words.insert(words.end(), command.begin(), command.end());
    heldprogram::HeldProgram shell(words);
    return shell.wait(kCrashLimitMs);
}

// This process's core limit raised as far as it goes and its working folder
// changed, for one scope: what a reader it starts inherits.
class CoresOnIn
{
public:
    explicit CoresOnIn(const QString &folder) : m_folder(QDir::currentPath())
    {
        getrlimit(RLIMIT_CORE, &m_saved);
        struct rlimit raised = m_saved;
        raised.rlim_cur = raised.rlim_max;
        setrlimit(RLIMIT_CORE, &raised);
        QDir::setCurrent(folder);
    }
    ~CoresOnIn()
    {
        QDir::setCurrent(m_folder);
        setrlimit(RLIMIT_CORE, &m_saved);
    }
    CoresOnIn(const CoresOnIn &) = delete;
    CoresOnIn &operator=(const CoresOnIn &) = delete;

private:
    const QString m_folder;
    struct rlimit m_saved = {};
};

} // namespace

// A file that crashes the reader with cores on (its working folder is the
// designer's): the crash is reported as before and no core file is left.
// A crashing shell in the same place shows that cores would be written.
TEST_F(StepChildFiles, ACrashingReaderLeavesNoCoreFile)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const int control = runWithCores(work.path(), {"/bin/sh", "-c", "kill -SEGV $$"});
    ASSERT_TRUE(WIFSIGNALED(control) && WTERMSIG(control) == SIGSEGV) << control;
    const bool coresWritten = !coresIn(work.path()).isEmpty();
    if (!coresWritten)
        std::printf("no core file of the crashing shell here: the check below proves less\n");
    for (const QString &core : coresIn(work.path()))
        QFile::remove(QDir(work.path()).filePath(core));

    const stepfixtures::TimeLimitGuard limit(kCrashLimitMs);
    int crashes = 0;
    for (const stepfixtures::DamagedFile &file : stepfixtures::damagedFiles()) {
        if (file.hangs)
            continue;
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(stepfixtures::damagedBox(path(file.name), file.damage));
        const QString handoff = QDir(work.path()).filePath(QStringLiteral("model.umxmesh"));
        const int status = runWithCores(
            work.path(), {STEP_READER_PATH, path(file.name).toStdString(), handoff.toStdString(), "en"});
        ASSERT_TRUE(WIFSIGNALED(status)) << "the reader did not crash: " << status;
        ++crashes;
        if (!coresGoToAPipe()) {
            EXPECT_FALSE(WCOREDUMP(status));
        }
        EXPECT_FALSE(QFile::exists(handoff));
        EXPECT_EQ(coresIn(work.path()), QStringList());

        // Through the designer's own call, started from that folder.
        LanguageGuard english(true);
        LoadedModel m;
        {
            const CoresOnIn cores(work.path());
            m = readStepInChild(path(file.name));
        }
        EXPECT_EQ(m.error, damagedText(true));
        EXPECT_TRUE(m.mesh.bodies.empty());
        EXPECT_EQ(coresIn(work.path()), QStringList());
    }
    EXPECT_GT(crashes, 0);
}

TEST(StepTimeLimit, TheMessageNamesTheLimitInBothLanguages)
{
    const struct
    {
        int ms;
        const char *english;
        const char *russian;
    } cases[] = {
        {5 * 60 * 1000, "Reading of the STEP file took longer than 5 minutes and was stopped",
         "Чтение файла STEP шло дольше 5 минут и было остановлено"},
        {60 * 1000, "Reading of the STEP file took longer than 1 minute and was stopped",
         "Чтение файла STEP шло дольше 1 минуты и было остановлено"},
        {3000, "Reading of the STEP file took longer than 3 seconds and was stopped",
         "Чтение файла STEP шло дольше 3 секунд и было остановлено"},
        {90 * 1000, "Reading of the STEP file took longer than 90 seconds and was stopped",
         "Чтение файла STEP шло дольше 90 секунд и было остановлено"},
    };
    for (const auto &c : cases) {
        for (bool english : {true, false}) {
            LanguageGuard language(english);
            EXPECT_EQ(stepTimeLimitText(c.ms), QString::fromUtf8(english ? c.english : c.russian)) << c.ms;
        }
    }
    // The designer's own limit is the five minutes.
    EXPECT_EQ(stepTimeLimitMs(), 5 * 60 * 1000);
}

TEST_F(StepChildFiles, CancelEndsAReaderThatHangs)
{
    ASSERT_TRUE(stepfixtures::damagedBox(path("huge.step"), Damage::HugeCoordinate));
    LanguageGuard english(true);
    StepChild child(10 * 60 * 1000);
    ASSERT_TRUE(child.start(path("huge.step")));
    EXPECT_FALSE(child.finished());
    child.cancel();
    EXPECT_TRUE(child.finished());
    EXPECT_EQ(child.result().error, "Reading of the STEP file was cancelled");
    // Cancelled is final: a later look does not turn it into another ending.
    child.cancel();
    EXPECT_EQ(child.result().error, "Reading of the STEP file was cancelled");
}

// A designer killed while its reader loops (kill -9, a crash, a lost
// session): the reader dies with it, and the folder the killed designer
// could not remove goes at the next start.
TEST_F(StepChildFiles, AReaderDiesWithItsDesignerAndItsFolderGoesAtTheNextStart)
{
    ASSERT_TRUE(stepfixtures::damagedBox(path("huge.step"), Damage::HugeCoordinate));
    ASSERT_TRUE(stepfixtures::redBox(path("box.step"), "Box", 10, 20, 30));
    QTemporaryDir temp;
    const std::vector<std::string> environment = {"TMPDIR=" + temp.path().toStdString()};
    const QDir folder(temp.path());
    const auto left = [&folder] { return folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };

    heldprogram::HeldProgram designer({STEP_CHILD_HOLDER_PATH, "hold", path("huge.step").toStdString()},
                                      environment);
    ASSERT_EQ(designer.readLine(60000), "started");
    const std::vector<pid_t> readers = designer.children();
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(left().size(), 1);
    designer.kill();
    EXPECT_TRUE(heldprogram::waitUntilGone(readers[0], 1000));
    EXPECT_EQ(left().size(), 1) << "a killed designer removes nothing itself";

    heldprogram::HeldProgram next({STEP_CHILD_HOLDER_PATH, "read", path("box.step").toStdString()}, environment);
    EXPECT_EQ(next.readLine(120000), "bodies 1");
    const int status = next.wait(60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(left(), QStringList());
}

// Left alone, a reader that loops ends itself once it has used the
// processor time a read may take within the designer's limit.
TEST_F(StepChildFiles, AReaderThatLoopsEndsAtItsProcessorTime)
{
    ASSERT_TRUE(stepfixtures::damagedBox(path("huge.step"), Damage::HugeCoordinate));
    heldprogram::HeldProgram reader(
        {STEP_READER_PATH, path("huge.step").toStdString(), path("model.umxmesh").toStdString(), "en", "1000"});
    ASSERT_GT(reader.pid(), 0);
    // Processor time, so on a loaded machine it takes longer: the deadline
    // only keeps a reader that never ends from holding up the run.
    const int status = reader.wait(240000);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_FALSE(QFile::exists(path("model.umxmesh")));
}

// A handoff file that a file-size limit refuses ends the reader with its
// code for an unwritten handoff, not by SIGXFSZ, and leaves nothing behind.
TEST(StepReaderProgram, AHandoffPastTheFileSizeLimitEndsItWithCode3)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString handoff = QDir(work.path()).filePath(QStringLiteral("model.umxmesh"));
    heldprogram::HeldProgram reader({"/bin/sh", "-c", "ulimit -f 0 && exec \"$@\"", "sh", STEP_READER_PATH,
                                     QDir(work.path()).filePath(QStringLiteral("missing.step")).toStdString(),
                                     handoff.toStdString(), "en"});
    const int status = reader.wait(60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
