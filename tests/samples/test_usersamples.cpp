// The user's samples in a private samples folder: the folder names a title
// gives, what a save writes and that a failed save leaves nothing behind,
// the listing and which task file opens a sample, the build with its
// permittivity maps, and a delete that stays inside the samples folder.
#include "environmentguard.h"
#include "projectexport.h"
#include "samplestesthelpers.h"
#include "specialfiles.h"
#include "usersamples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace tpl::samples;

namespace {

// Gives a test its own samples folder inside a temporary directory and points the environment
// variable at it, so the user's real samples stay out of reach. Nothing here creates that folder;
// the scan test depends on it being absent at first. Tests save through the fixture or write raw
// files, then look at the result through scanUserSamples().
class UserSamples : public ::testing::Test
{
protected:
    samplestest::LanguageGuard english{true};
    // Declaration order matters: the directory must exist before root is derived from it, and root
    // before the guard publishes it. Destruction runs in reverse, so the guard goes before the
    // directory is deleted.
    QTemporaryDir home;
    QString root = home.filePath("samples");
    EnvironmentGuard userSamples{"UXDR_USER_SAMPLES", root.toUtf8()};

    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // Takes a ready-made sample as the task, so the tests need no geometry of their own. Kernel 0
    // is saved as "H" and 1 as "X".
    static tpl::Project smallTask(int kernel = 0)
    {
        tpl::Project p = samplestest::Built("med_luneburg").project;
        p.kernel = kernel;
        return p;
    }

    // Saves a sample that is expected to succeed and returns its folder. The check is EXPECT
    // because ASSERT returns without a value, which a function returning a QString does not allow.
    QString save(const QString &title, const QString &summary = QString(), int kernel = 0,
                 const QMap<QString, QByteArray> &companions = {})
    {
        QString folder;
        const tpl::ExportResult r = saveAsSample(title, summary, smallTask(kernel), companions, &folder);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return folder;
    }

    // Creates the parent folders first, since QFile opens files but does not make directories. The
    // file is closed when f goes out of scope, so the bytes are on disk for the next scan. A
    // failed ASSERT leaves this helper, not the calling test.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    // Hidden entries are included so that a leftover staging folder with a dotted name would show
    // up. Sorting by name lets two listings be compared directly.
    QStringList everythingInRoot() const
    {
        return QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// A file that cannot be opened reads as empty, so the JSON checks that use this fail on their
// values.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(UserSamples, FolderComesFromTheEnvironmentElseTheDocuments)
{
    EXPECT_EQ(userSamplesDir(), root);
    // The variable is taken literally: the dots, the blanks and the trailing slash come back
    // unchanged, with no clean-up of the path.
    qputenv("UXDR_USER_SAMPLES", "relative/../as it is/");
    EXPECT_EQ(userSamplesDir(), "relative/../as it is/");
    // An empty value counts as no setting and leads to the documents folder.
    qputenv("UXDR_USER_SAMPLES", "");
    // Test mode holds for the whole process. It is on while both the expected and the actual path
    // are worked out, so they resolve the same way, and it is switched off again for the tests
    // that follow.
    QStandardPaths::setTestModeEnabled(true);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(userSamplesDir(), QDir(documents).filePath("UMX Draft/Мои образцы"));
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(UserSamples, TitlesGiveSafeFolderNamesOfAtMostSixtyCharacters)
{
    // Exactly 60 characters with a distinct last one: adding "z" makes 61, and the result must
    // still end in "y".
    const QString sixty = QString(59, 'x') + 'y';
    // Forbidden characters become one underscore each while inner blanks stay, so "A/B: C?" gives
    // "A_B_ C_". Outer blanks go first, and a title with nothing left gets the fallback name. With
    // 59 x and " tail" the cut at 60 ends on the blank, which leaves 59.
    const struct
    {
        QString title, folder;
    } cases[] = {
        {"A/B: C?", "A_B_ C_"},
        {"  \\*\"<>|  ", "______"},
        {"   ", "образец"},
        {"", "образец"},
        {sixty + "z", sixty},
        {QString(59, 'x') + " tail", QString(59, 'x')},  // cut after a blank: trimmed again
        {"  Фильтр 3 ГГц  ", "Фильтр 3 ГГц"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sampleFolderName(c.title), c.folder) << c.title.toStdString();
}

TEST_F(UserSamples, SavesNeverOverwriteAndWriteTheFourKeys)
{
    // The blanks around the summary must be gone in sample.json. Kernel 1 here and the default 0
    // in the second save cover both kernel letters.
    const QString first = save("T", " a summary ", 1);
    const QString second = save("T");
    // The title is trimmed before the name is looked up, so this collides with the two folders
    // above and takes the next number.
    const QString third = save("  T  ");
    EXPECT_EQ(first, QDir(root).filePath("T"));
    EXPECT_EQ(second, QDir(root).filePath("T (2)"));
    EXPECT_EQ(third, QDir(root).filePath("T (3)"));
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3)
        << "no staging folder left behind";

    QString folder;
    const tpl::Project task = smallTask(1);
    const tpl::ExportResult r = saveAsSample("A/B: C?", "s", task, {}, &folder);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(folder, QDir(root).filePath("A_B_ C_"));
    // The lists are compared in order: the exported task files come first and sample.json is the
    // last one written.
    QStringList expected = tpl::exportFileNames(task, {});
    expected << "sample.json";
    EXPECT_EQ(r.files, expected);

    const QByteArray json = bytesOf(QDir(first).filePath("sample.json"));
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    // QJsonObject returns its keys sorted, hence the alphabetical list.
    EXPECT_EQ(o.keys(), (QStringList{"created", "kernel", "summary", "title"}));
    EXPECT_EQ(o.value("title").toString(), "T");
    EXPECT_EQ(o.value("summary").toString(), "a summary");
    EXPECT_EQ(o.value("kernel").toString(), "X");
    EXPECT_EQ(QJsonDocument::fromJson(bytesOf(QDir(second).filePath("sample.json"))).object().value("kernel"), "H");
    const QDateTime created = QDateTime::fromString(o.value("created").toString(), Qt::ISODate);
    ASSERT_TRUE(created.isValid());
    // Allows a minute in either direction between the save and this check.
    EXPECT_LE(std::abs(created.secsTo(QDateTime::currentDateTime())), 60);
    // The raw bytes are checked as well, because users may open the file: four-space indentation,
    // with "created" first and "title" last.
    EXPECT_TRUE(json.startsWith("{\n    \"created\": \"")) << json.constData();
    EXPECT_TRUE(json.contains("\n    \"title\": \"T\"\n}")) << json.constData();
}

TEST_F(UserSamples, AFailedSaveLeavesNoFolderForTheScan)
{
    // One good sample gives the listing something to preserve, so an unchanged folder is told
    // apart from an emptied one.
    save("kept");
    const QStringList before = everythingInRoot();
    // A marker value: a failed save must leave the caller's variable as it was.
    QString folder = "untouched";
    // A companion name that would leave the folder stops the export.
    const tpl::ExportResult r = saveAsSample("lost", "", smallTask(), {{"../escape.eps", "x"}}, &folder);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(folder, "untouched");
    EXPECT_EQ(everythingInRoot(), before);
    // Seen from a sample folder, the name would land in the samples folder, which the listing
    // above covers. This covers the name being resolved one level higher.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("escape.eps")));
    EXPECT_EQ(scanUserSamples().size(), 1);

    // A samples folder that cannot be written (root may write anyway).
    if (geteuid() != 0) {
        // Without write permission no folder can be created here. The superuser ignores permission
        // bits, hence the condition around this block.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner);
        const tpl::ExportResult locked = saveAsSample("locked", "", smallTask(), {}, &folder);
        // Write permission returns at once, so the temporary directory can be removed at the end.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(locked.ok);
        EXPECT_EQ(everythingInRoot(), before);
        EXPECT_EQ(folder, "untouched");
    }
}

TEST_F(UserSamples, ScanListsFoldersWithATaskNewestFirstAndReadsTheirDescription)
{
    EXPECT_TRUE(scanUserSamples().isEmpty()) << "a missing samples folder lists as empty";
    EXPECT_FALSE(QFileInfo::exists(root)) << "listing creates nothing";
    // Writes a sample folder by hand, which allows states that a save would not produce. A null
    // json leaves sample.json out; an empty task list leaves a folder with just the description.
    const auto sample = [&](const QString &name, const QByteArray &json, const QStringList &tasks) {
        for (const QString &task : tasks)
            writeFile(QDir(root).filePath(name + "/" + task), "#UMX_QZ_H\r\n#EOF\r\n");
        if (!json.isNull())
            writeFile(QDir(root).filePath(name + "/sample.json"), json);
    };
    sample("older", R"({"title": "Older one", "created": "2026-01-01T10:00:00", "kernel": "X"})", {"a.tpl"});
    sample("newer", R"({"title": "Newer one", "summary": "s", "created": "2026-01-01T10:01:00"})", {"b.tpl"});
    // Two fallbacks in one: a lower-case kernel letter does not count as X, and a title that is
    // not a string gives way to the folder name.
    sample("lower x", R"({"created": "2025-06-01T00:00:00", "kernel": "x", "title": 5})", {"c.tpl"});
    sample("capital", QByteArray(), {"D.TPL"});
    sample("no task", R"({"title": "nothing"})", {});
    // The parts are written in reverse, so picking t_01.tpl cannot come from the order of
    // creation.
    sample("parts", R"({"created": "2020-01-01T00:00:00"})", {"t_02.tpl", "t_01.tpl"});
    sample("whole and parts", R"({"created": "2019-01-01T00:00:00"})", {"t_1.tpl", "t.tpl", "t_2.tpl"});
    sample("broken json", "{not json", {"e.tpl"});

    const QList<UserSample> list = scanUserSamples();
    QStringList titles;
    for (const UserSample &s : list)
        titles << s.title;
    // Eight folders were written and the one without a task drops out. ASSERT protects the access
    // to the first two entries below.
    ASSERT_EQ(list.size(), 7) << titles.join(", ").toStdString();
    // The two without a date of their own carry the task file's, which is now.
    QStringList dated = titles.mid(2);
    EXPECT_EQ(dated, (QStringList{"Newer one", "Older one", "lower x", "parts", "whole and parts"}));
    // Both files were written moments apart, so their order is not fixed and they are compared as
    // a set.
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.begin() + 2), (QSet<QString>{"capital", "broken json"}));
    for (const UserSample &s : list) {
        SCOPED_TRACE(s.title.toStdString());
        EXPECT_TRUE(QFileInfo(s.dir).isAbsolute());
        EXPECT_TRUE(s.created.isValid());
        EXPECT_EQ(s.xKernel, s.title == "Older one");
        EXPECT_EQ(s.summary, s.title == "Newer one" ? "s" : "");
        const QString task = QFileInfo(s.tplPath).fileName();
        if (s.title == "capital") {
            EXPECT_EQ(task, "D.TPL");
        } else if (s.title == "parts") {
            EXPECT_EQ(task, "t_01.tpl");
        } else if (s.title == "whole and parts") {
            // A task file without a part number wins over its numbered parts.
            EXPECT_EQ(task, "t.tpl");
        }
    }
}

TEST_F(UserSamples, BuildReadsTheTaskBackWithItsMapsAndSaysWhatFailed)
{
    // The upper-case extension checks that maps are recognised whatever the case, and that their
    // names keep it.
    const QMap<QString, QByteArray> maps = {{"lens.eps", "lower"}, {"MAP.EPS", "upper"}};
    const QString folder = save("with maps", "", 1, maps);
    writeFile(QDir(folder).filePath("other.sig"), "not a companion");
    const QList<UserSample> list = scanUserSamples();
    ASSERT_EQ(list.size(), 1);
    const Build b = buildUserSample(list.first());
    const tpl::Project original = smallTask();
    EXPECT_EQ(b.project.name, original.name);
    EXPECT_EQ(b.project.kernel, 1) << "sample.json says X";
    EXPECT_EQ(b.project.shapes.size(), original.shapes.size());
    EXPECT_EQ(b.project.ports.size(), original.ports.size());
    // Comparing whole maps also proves that other.sig and the task file were not taken along.
    EXPECT_EQ(b.companions, maps);
    EXPECT_EQ(samplestest::RowValue(b, "Folder"), folder);
    EXPECT_EQ(samplestest::RowValue(b, "Calculation steps"), "1");
    EXPECT_EQ(samplestest::RowValue(b, "Shapes / ports"),
              QStringLiteral("%1 / %2").arg(original.shapes.size()).arg(original.ports.size()));
    EXPECT_EQ(samplestest::RowValue(b, "Saved"), list.first().created.toString("dd.MM.yyyy hh:mm"));
    // Other notes are allowed; just a read error would mean that the task did not come back.
    for (const QString &note : b.notes)
        EXPECT_FALSE(note.startsWith("Read error: ")) << note.toStdString();

    UserSample broken = list.first();
    // Redirects a copy of the listed entry to a file that does not exist, as if the task had
    // vanished after the scan.
    broken.tplPath = home.filePath("missing.tpl");
    broken.xKernel = false;
    const Build none = buildUserSample(broken);
    ASSERT_FALSE(none.notes.isEmpty());
    EXPECT_TRUE(none.notes.last().startsWith("Read error: ")) << none.notes.join('\n').toStdString();
    samplestest::LanguageGuard russian(false);
    EXPECT_TRUE(buildUserSample(broken).notes.last().startsWith("Ошибка чтения: "));
}

TEST_F(UserSamples, RemoveDeletesOnlyInsideTheSamplesFolder)
{
    const QString a = save("a"), b = save("b"), c = save("c");
    // Shares the beginning of its path with the samples folder, so a comparison of text without a
    // separator would accept it.
    const QString sibling = root + "-x";
    writeFile(QDir(sibling).filePath("keep.txt"), "keep");
    writeFile(home.filePath("outside/keep.txt"), "keep");
    // Three spellings of the samples folder itself, the sibling, two climbs, an empty path and a
    // relative one. From samples/a, "../../outside" goes up to samples, then to the temporary
    // directory, and ends in its outside folder.
    const QString refused[] = {root, root + "/", root + "/.", sibling, a + "/../../outside", root + "/../outside",
                               QString(), "relative"};
    for (const QString &path : refused)
        EXPECT_FALSE(removeUserSample(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(sibling).filePath("keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("outside/keep.txt")));
    EXPECT_EQ(scanUserSamples().size(), 3);

    EXPECT_TRUE(removeUserSample(a + "/"));
    // Dots that stay inside are accepted: the path resolves to samples/b.
    EXPECT_TRUE(removeUserSample(root + "/./b/."));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(removeUserSample(a)) << "gone already counts as deleted";
    EXPECT_TRUE(QFileInfo::exists(c));

    // A sample folder that is a link: the link goes, what it points to stays.
    ASSERT_TRUE(QFile::link(home.filePath("outside"), QDir(root).filePath("linked")));
    // The link's target needs a task to be listed; with c that makes two samples.
    writeFile(home.filePath("outside/task.tpl"), "#UMX_QZ_H\r\n#EOF\r\n");
    ASSERT_EQ(scanUserSamples().size(), 2);
    EXPECT_TRUE(removeUserSample(QDir(root).filePath("linked")));
    // isSymLink() looks at the link itself, whereas exists() would follow it.
    EXPECT_FALSE(QFileInfo(QDir(root).filePath("linked")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(home.filePath("outside/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("outside/task.tpl")));
    // A path through a link inside a sample that leads out is refused.
    writeFile(home.filePath("outside/sub/keep.txt"), "keep");
    // As text, out/sub lies inside sample c, but it resolves to outside/sub. The refusal therefore
    // has to rest on the resolved path.
    ASSERT_TRUE(QFile::link(home.filePath("outside"), QDir(c).filePath("out")));
    EXPECT_FALSE(removeUserSample(QDir(c).filePath("out/sub")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("outside/sub/keep.txt")));
}

// A FIFO, a link to /dev/zero or a folder in place of a sample's description,
// task or map is refused at once: the list still opens and the sample says
// what it could not read.
TEST_F(UserSamples, SpecialFilesInASampleAreRefusedAtOnce)
{
    for (const char *file : {"sample.json", "a.tpl", "map.eps"}) {
        for (const specialfiles::Special &special : specialfiles::kAll) {
            SCOPED_TRACE(std::string(file) + ", " + special.label);
            // Starts each round from an empty folder, so that just one of the three files is
            // special at a time.
            QDir(root).removeRecursively();
            const QString folder = QDir(root).filePath("s");
            writeFile(folder + "/a.tpl", "#UMX_QZ_H\r\n#EOF\r\n");
            writeFile(folder + "/sample.json", R"({"title": "Titled"})");
            writeFile(folder + "/map.eps", "map");
            const QString path = folder + "/" + file;
            ASSERT_TRUE(specialfiles::make(special.kind, path.toStdString()));

            const QList<UserSample> list = scanUserSamples();
            // Whether such a folder is listed is left open: an empty list passes, and a listed one
            // must name the refusal in its notes.
            if (QLatin1String(file) == QLatin1String("a.tpl")) {
                // A task that is no file is not a sample; if listed, reading it says why.
                for (const UserSample &sample : list)
                    EXPECT_TRUE(buildUserSample(sample).notes.join('\n').contains(
                        QString::fromStdString(specialfiles::refusal(path.toStdString()))));
                continue;
            }
            ASSERT_EQ(list.size(), 1);
            // An unreadable description costs the sample its title, not its place in the list: the
            // folder name "s" stands in.
            EXPECT_EQ(list.first().title, QLatin1String(file) == QLatin1String("sample.json") ? "s" : "Titled");
            const Build build = buildUserSample(list.first());
            EXPECT_EQ(build.companions.contains("map.eps"), QLatin1String(file) != QLatin1String("map.eps"));
        }
    }
}
