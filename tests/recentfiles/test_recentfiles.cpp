/*
 * Exercises the list of recently opened files in its three forms: the paths the object holds, the
 * File1, File2... values in the profile, and the menu entries. The tests add paths through the
 * object and compare all three, or plant raw profile values and load them. The profile is shared
 * by every test in the process, so the fixture saves an empty list before each one. The named
 * files are never created; only their paths matter.
 */
#include "umxrecentfiles.h"

#include "cwinapp.h"
#include "guitestenvironment.h"
#include "profilestore.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const char* const kSection = "Recent File List";

// The profile of the compatibility layer gets a name of the test's own.
class RecentFilesEnvironment : public GuiTestEnvironment {
public:
    RecentFilesEnvironment() : GuiTestEnvironment("test_recentfiles") {}

protected:
    void beforeApplication() override { AfxSetProfileName("umx_recent_test"); }
};

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the object; the pointer exists only to make the call.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new RecentFilesEnvironment);

// The default text tells a key that was never written from one written with an empty value. The
// returned buffer belongs to the caller, so it is copied and then released with free.
QByteArray stored(int position, const char* absent = "(absent)")
{
    const QByteArray key = "File" + QByteArray::number(position);
    char* value = AfxGetApp()->GetProfileString(kSection, key.constData(), absent);
    const QByteArray result(value);
    std::free(value);
    return result;
}

// Writes past UmxRecentFiles, so a test can plant values the class itself would not produce.
void store(int position, const QByteArray& value)
{
    const QByteArray key = "File" + QByteArray::number(position);
    AfxGetApp()->WriteProfileString(kSection, key.constData(), value.constData());
}

QStringList entryTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    return texts;
}

class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        UmxRecentFiles().save(); // every test starts from an empty stored list
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

TEST_F(RecentFiles, KeepsNewestFourNewestFirstInProfileAndMenu)
{
    QMenu menu;
    QAction* anchor = menu.addAction(QStringLiteral("Exit"));
    UmxRecentFiles recent;
    // Attached before any file is added, so the entries must appear as the list changes, each time
    // above the anchor.
    recent.attachMenu(&menu, anchor);
    for (const char* name : {"a.tpl", "b.tpl", "c.tpl", "d.tpl", "e.tpl"})
        recent.add(path(name));

    const QStringList expected = {path("e.tpl"), path("d.tpl"), path("c.tpl"), path("b.tpl")};
    EXPECT_EQ(recent.files(), expected);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(stored(i), "utf8:" + expected.at(i - 1).toUtf8()) << "File" << i;
    // The fifth file pushes a.tpl out; it must not spill over into a fifth key.
    EXPECT_EQ(stored(5), "(absent)");
    EXPECT_EQ(entryTexts(menu), (QStringList{QStringLiteral("&1 e.tpl"), QStringLiteral("&2 d.tpl"),
                                            QStringLiteral("&3 c.tpl"), QStringLiteral("&4 b.tpl"),
                                            QStringLiteral("Exit")}));

    UmxRecentFiles reloaded;
    reloaded.load();
    EXPECT_EQ(reloaded.files(), expected);
}

TEST_F(RecentFiles, SameFileWrittenDifferentlyMovesToFrontWithoutDuplicate)
{
    UmxRecentFiles recent;
    recent.add(path("a.tpl"));
    recent.add(path("b.tpl"));
    // "sub" does not exist, so the path has to be simplified as text, without asking the file
    // system.
    recent.add(dir_.path() + QStringLiteral("/./sub/../a.tpl"));
    EXPECT_EQ(recent.files(), (QStringList{path("a.tpl"), path("b.tpl")}));

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    // A bare name counts from the current directory and must match the absolute path already
    // listed.
    recent.add(QStringLiteral("b.tpl"));
    QDir::setCurrent(previous);
    EXPECT_EQ(recent.files(), (QStringList{path("b.tpl"), path("a.tpl")}));
}

TEST_F(RecentFiles, TwoEntriesLeaveTheLaterKeysEmpty)
{
    UmxRecentFiles recent;
    recent.add(path("a.tpl"));
    recent.add(path("b.tpl"));
    // Empty, not "(absent)": unused positions are written too, which wipes entries left from a
    // longer list.
    EXPECT_EQ(stored(3), "");
    EXPECT_EQ(stored(4), "");
}

TEST_F(RecentFiles, LoadDecodesMarkedAndLocalValuesAndDropsRepeats)
{
    const QString task = QStringLiteral("/home/user/Задача.tpl");
    store(1, "utf8:" + task.toUtf8());
    store(2, ""); // a gap does not end the list
    store(3, "/home/user/plain.tpl");
    // The same path as the first value once "/./" is removed, so it is dropped. The unmarked third
    // value is read in the local encoding.
    store(4, "utf8:/home/user/./Задача.tpl");
    UmxRecentFiles recent;
    recent.load();
    EXPECT_EQ(recent.files(), (QStringList{task, QStringLiteral("/home/user/plain.tpl")}));
}

// A single ampersand in a menu text marks a mnemonic, so each one in a file name is doubled. The
// tool tip keeps the plain full path.
TEST_F(RecentFiles, EntryTextsShowFileNamesLiterally)
{
    const struct {
        const char* file;
        const char* entry;
    } cases[] = {
        {"R&D.tpl", "&1 R&&D.tpl"},
        {"a&&b.tpl", "&1 a&&&&b.tpl"},
        {"Задача.tpl", "&1 Задача.tpl"},
    };
    for (const auto& c : cases) {
        QMenu menu;
        UmxRecentFiles recent;
        recent.attachMenu(&menu, nullptr);
        recent.add(path(c.file));
        ASSERT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions().first()->text(), QString::fromUtf8(c.entry)) << c.file;
        EXPECT_EQ(menu.actions().first()->toolTip(), path(c.file));
        // Empties the stored list so that the next case starts without this one's file.
        UmxRecentFiles().save();
    }
}

TEST_F(RecentFiles, PickingAnEntryAsksForItsFullPath)
{
    QMenu menu;
    UmxRecentFiles recent;
    recent.attachMenu(&menu, nullptr);
    recent.add(path("a.tpl"));
    recent.add(path("b.tpl"));
    QStringList requested;
    QObject::connect(&recent, &UmxRecentFiles::fileRequested, [&requested](const QString& p) { requested << p; });
    // The newest file comes first, so index 1 is a.tpl, the one added earlier.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(requested, QStringList{path("a.tpl")});
}

TEST_F(RecentFiles, EmptyListShowsOneDisabledEntryThatTranslates)
{
    QMenu menu;
    QAction* anchor = menu.addAction(QStringLiteral("Exit"));
    UmxRecentFiles recent;
    recent.load();
    recent.attachMenu(&menu, anchor);
    ASSERT_EQ(entryTexts(menu), (QStringList{QStringLiteral("Recent File"), QStringLiteral("Exit")}));
    EXPECT_FALSE(menu.actions().first()->isEnabled());

    umxi18n::install();
    umxi18n::setLanguage(1);
    umxi18n::translateWidget(&menu);
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Недавние файлы"));
    // No second translateWidget call: once translated, the entry has to follow a language switch
    // by itself.
    umxi18n::setLanguage(2);
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Recent File"));

    recent.add(path("a.tpl")); // the placeholder gives way to the entry
    EXPECT_EQ(entryTexts(menu), (QStringList{QStringLiteral("&1 a.tpl"), QStringLiteral("Exit")}));
}

} // namespace
