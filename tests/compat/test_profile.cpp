/*
 * Checks an INI-like settings store that keeps one file per profile name under the user's .config
 * folder. The fixture points HOME at a scratch folder and names the profile after the running
 * test; tests then plant raw bytes with writeFile, go through the application object, and compare
 * both the answers and the exact file contents. Reads are served from a process-wide cache, while
 * a write merges the file's current contents, rewrites it whole and refreshes that cache. The
 * order of planting, reading and writing therefore decides what a test sees.
 */
#include "cwinapp.h"
#include "profilestore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Every test gets its own HOME and its own profile name, so the process-wide
// cache of one test never answers for another.
class ProfileStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/umx_profile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        const char *old = std::getenv("HOME");
        hadHome = old != nullptr;
        if (old)
            oldHome = old;
        setenv("HOME", home.c_str(), 1);
        // The profile name equals the test name, which is what lets file() predict the path
        // without asking the code under test.
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Switching names empties the cache, also when a test runs again.
        AfxSetProfileName("ProfileStoreFixture");
        AfxSetProfileName(name.c_str());
    }
    void TearDown() override
    {
        if (hadHome)
            setenv("HOME", oldHome.c_str(), 1);
        else
            unsetenv("HOME");
        std::system(("rm -rf '" + home + "'").c_str());
    }

    std::string folder() const { return home + "/.config/UMX_Suite"; }
    std::string file() const { return folder() + "/" + name + ".conf"; }
    // Writes behind the store's back, so values it has already cached do not change. An existing
    // folder just makes mkdir fail, and the old contents of the file are replaced.
    void writeFile(const std::string &bytes) const
    {
        mkdir((home + "/.config").c_str(), 0755);
        mkdir(folder().c_str(), 0755);
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    std::string readFile() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Entries come in the order readdir gives them, which is not sorted, so compare directly only
    // when at most one is expected.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        if (DIR *dir = opendir(folder().c_str())) {
            while (dirent *e = readdir(dir))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    names.push_back(e->d_name);
            closedir(dir);
        }
        return names;
    }
    static std::string get(const char *section, const char *key, const char *def = nullptr)
    {
        // The returned text belongs to the caller and is released with free. Null is turned into
        // "<null>" so that it cannot pass for empty text.
        char *text = AfxGetApp()->GetProfileString(section, key, def);
        std::string value = text ? text : "<null>";
        std::free(text);
        return value;
    }

    std::string home;
    std::string oldHome;
    bool hadHome = false;
    std::string name;
};

TEST_F(ProfileStore, PathLiesUnderHomeConfigAndFoldersAreCreated)
{
    // Asking for the path is also what has to create the folders, so this call comes before the
    // stat.
    EXPECT_EQ(ProfilePath(), file());
    struct stat st;
    ASSERT_EQ(stat(folder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_STREQ(AfxGetApp()->m_pszProfileName, name.c_str());
}

TEST_F(ProfileStore, NullOrEmptyNameKeepsTheCurrentOne)
{
    AfxSetProfileName(nullptr);
    AfxSetProfileName("");
    EXPECT_STREQ(AfxGetApp()->m_pszProfileName, name.c_str());
    EXPECT_EQ(ProfilePath(), file());
}

TEST_F(ProfileStore, ReadingFollowsTheLineRules)
{
    // Lines before any header belong to the section with the empty name, and "[]" switches back to
    // it. A carriage return at the line end is dropped, but blanks around key and value are part
    // of them.
    writeFile("top=before any section\r\n"
              "; comment=not a key\n"
              "\n"
              "[Options]\r\n"
              " spaced key = spaced value \n"
              "formula=a=b\n"
              "no equals sign\n"
              "dup=first\n"
              "dup=second\n"
              "[]\n"
              "empty=section\n"
              "[Unused]\n"
              "[Last]\n"
              "tail=no line end");
    struct Case
    {
        const char *section;
        const char *key;
        const char *expected;
    };
    // A null section means the same as an empty one. Lines split at the first '=', so
    // "formula=a=b" gives the value "a=b"; a repeated key keeps its last value, and section names
    // are case-sensitive.
    const Case cases[] = {
        {"", "top", "before any section"},
        {nullptr, "empty", "section"},
        {"Options", " spaced key ", " spaced value "},
        {"Options", "formula", "a=b"},
        {"Options", "dup", "second"},
        {"Options", "; comment", "<default>"},
        {"Options", "no equals sign", "<default>"},
        {"options", "dup", "<default>"},
        {"Last", "tail", "no line end"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(get(c.section, c.key, "<default>"), c.expected) << c.key;
    EXPECT_EQ(get("Options", "absent"), "") << "a null default reads as empty text";
}

TEST_F(ProfileStore, IntegersReadLikeStrtolAndEmptyGivesTheDefault)
{
    writeFile("[N]\nplain=42\nneg=-17\nblank= 8\ntrailing=12abc\nletters=abc\nempty=\n");
    struct Case
    {
        const char *key;
        int expected;
    };
    // The default answers only for an absent key or an empty value. Text without leading digits
    // counts as a number and gives 0, not -5.
    const Case cases[] = {
        {"plain", 42}, {"neg", -17}, {"blank", 8}, {"trailing", 12}, {"letters", 0}, {"empty", -5}, {"absent", -5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AfxGetApp()->GetProfileInt("N", c.key, -5), c.expected) << c.key;
}

TEST_F(ProfileStore, WriteRewritesTheWholeFileSortedWithLfAndNoComments)
{
    writeFile("; settings\r\n"
              "[Zeta]\r\n"
              "b=2\r\n"
              "a=1\r\n"
              "\r\n"
              "[Alpha]\r\n"
              "key=value\r\n"
              "[]\r\n"
              "x=y\r\n");
    // One write normalises everything: comments and carriage returns go, sections and keys are
    // sorted, and each section ends with a blank line. The empty section name sorts first. The
    // value "v=w" is allowed because reading splits only at the first '='.
    EXPECT_EQ(AfxGetApp()->WriteProfileString("Beta", "k", "v=w"), TRUE);
    EXPECT_EQ(readFile(), "[]\n"
                          "x=y\n"
                          "\n"
                          "[Alpha]\n"
                          "key=value\n"
                          "\n"
                          "[Beta]\n"
                          "k=v=w\n"
                          "\n"
                          "[Zeta]\n"
                          "a=1\n"
                          "b=2\n"
                          "\n");
}

TEST_F(ProfileStore, WrittenValuesReadBackAndRewriteInPlace)
{
    CWinApp *app = AfxGetApp();
    EXPECT_EQ(app->WriteProfileString("Window", "Main", "10 20 300 400"), TRUE);
    EXPECT_EQ(app->WriteProfileInt("Window", "Max", -1), TRUE);
    // A null value is stored as empty text and does not delete the key, so the file gets the line
    // "root=".
    EXPECT_EQ(app->WriteProfileString(nullptr, "root", nullptr), TRUE);
    EXPECT_EQ(app->WriteProfileString("Window", "Main", "1 2 3 4"), TRUE);
    EXPECT_EQ(get("Window", "Main"), "1 2 3 4");
    EXPECT_EQ(app->GetProfileInt("Window", "Max", 0), -1);
    EXPECT_EQ(readFile(), "[]\nroot=\n\n[Window]\nMain=1 2 3 4\nMax=-1\n\n");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{name + ".conf"}) << "a temporary file was left behind";
}

TEST_F(ProfileStore, BytesAreKeptAndOrderedBytewise)
{
    CWinApp *app = AfxGetApp();
    const char cyrillic[] = "\xcf\xf0\xe8\xe2\xe5\xf2";  // CP1251
    app->WriteProfileString("S", "b", cyrillic);
    app->WriteProfileString("S", "B", "upper");
    app->WriteProfileString("S", "\xe0", "high byte");
    EXPECT_EQ(get("S", "b"), cyrillic);
    // The order is that of unsigned bytes: B (0x42), b (0x62), then 0xe0. Compared as signed
    // characters, 0xe0 would be negative and come first.
    EXPECT_EQ(readFile(), std::string("[S]\nB=upper\nb=") + cyrillic + "\n\xe0=high byte\n\n");
}

TEST_F(ProfileStore, ReadsComeFromTheCacheUntilThisProcessWrites)
{
    writeFile("[S]\nk=old\n");
    EXPECT_EQ(get("S", "k"), "old");
    // The cache was filled by the read above, so this change stays invisible until the store next
    // writes.
    writeFile("[S]\nk=changed elsewhere\nother=1\n");
    EXPECT_EQ(get("S", "k"), "old");
    AfxGetApp()->WriteProfileString("S", "mine", "2");
    EXPECT_EQ(get("S", "k"), "changed elsewhere") << "a write merges what the file holds at that moment";
    EXPECT_EQ(get("S", "other"), "1");
}

TEST_F(ProfileStore, EntriesThatWouldNotReadBackAreRefusedAndChangeNothing)
{
    writeFile("[Recent File List]\nFile1=a.tpl\n");
    struct Case
    {
        const char *section;
        const char *key;
        const char *value;
    };
    // Each entry would come back as something else. The first value would add a [Window] section,
    // a final carriage return would be dropped, "a=b" would read as key a, ";File2" as a comment,
    // and "[File2=v]" as a section header.
    const Case cases[] = {
        {"Recent File List", "File2", "x.tpl\n[Window]\nMain=0 0 1 1"},
        {"Recent File List", "File2", "ends with cr\r"},
        {"Recent File List", "a=b", "v"},
        {"Recent File List", ";File2", "v"},
        {"Recent File List", "[File2", "v]"},
        {"Recent\nFile List", "File2", "v"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AfxGetApp()->WriteProfileString(c.section, c.key, c.value), FALSE) << c.key;
        EXPECT_EQ(readFile(), "[Recent File List]\nFile1=a.tpl\n") << c.key;
        // The refused entry must not linger in the cache either, so the default comes back.
        EXPECT_EQ(get("Recent File List", "File2", "-"), "-");
    }
}

// The disk refuses the new file half way: the old file must survive whole,
// the write must say it failed, and the value stays for this run.
TEST_F(ProfileStore, FailedWriteKeepsTheOldFile)
{
    const std::string old = "[Keep]\nfirst=1\nsecond=2\n";
    writeFile(old);
    // The size limit and the ignored signal last for the rest of a process, so they are applied in
    // a child. It starts with a copy of this process's HOME and profile name and reports through
    // its exit code.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Exceeding the limit raises SIGXFSZ, which would end the child by default. Once ignored,
        // the write fails with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old text alone is 24 bytes, so no complete rewrite fits into 16.
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        CWinApp *app = AfxGetApp();
        const BOOL written = app->WriteProfileString("Keep", "third", "a value that does not fit in sixteen bytes");
        char *cached = app->GetProfileString("Keep", "third", "");
        const bool kept = std::strcmp(cached, "a value that does not fit in sixteen bytes") == 0;
        std::free(cached);
        // _exit skips the exit handlers and static destructors copied from the test process, so
        // the child does not run the test framework's cleanup.
        _exit(written == FALSE && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write reported success or lost the cached value";
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{name + ".conf"});
}

TEST_F(ProfileStore, LinkedProfileFileStaysALink)
{
    writeFile("");
    const std::string target = home + "/elsewhere.conf";
    // The real file moves elsewhere and a link takes its place. Renaming a new file over the link
    // would replace it with a regular file, which the lstat below would reveal because it does not
    // follow links.
    ASSERT_EQ(std::rename(file().c_str(), target.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), file().c_str()), 0);
    AfxGetApp()->WriteProfileString("S", "k", "v");
    struct stat st;
    ASSERT_EQ(lstat(file().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(), "[S]\nk=v\n\n");
}

TEST_F(ProfileStore, WithoutHomeTheFolderIsRelativeToTheWorkingFolder)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(home.c_str()), 0);
    unsetenv("HOME");
    // Results are kept in locals and checked only after the working folder is restored, so a
    // failed check cannot leave later tests in a folder that TearDown deletes.
    const std::string path = ProfilePath();
    struct stat st;
    const bool created = stat(".config/UMX_Suite", &st) == 0 && S_ISDIR(st.st_mode);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(path, "./.config/UMX_Suite/" + name + ".conf");
    EXPECT_TRUE(created);
}

TEST(Win32ProfileString, CopiesOnlyTheDefaultCutToTheBuffer)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 4 leaves room for three characters and the terminator. The result counts
    // characters without the terminator, and bytes past the given size stay untouched.
    EXPECT_EQ(GetProfileString("any", "key", "seventy", buffer, 4), 3ul);
    EXPECT_STREQ(buffer, "sev");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(GetProfileString("any", "key", nullptr, buffer, 8), 0ul);
    EXPECT_STREQ(buffer, "");
    // With no buffer or a size of 0 nothing can be stored, and the count is 0.
    EXPECT_EQ(GetProfileString("any", "key", "text", nullptr, 8), 0ul);
    EXPECT_EQ(GetProfileString("any", "key", "text", buffer, 0), 0ul);
}

}  // namespace
