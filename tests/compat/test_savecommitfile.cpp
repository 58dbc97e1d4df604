/*
 * Checks a save that goes to a temporary file first and replaces the target only on commit. A test
 * creates the temporary, writes it through the descriptor, by name or with the class's own Write,
 * then commits, discards or destroys the object. Afterwards it looks at the target's contents and
 * mode and at the folder listing, where a leftover temporary would show. The cases cover new,
 * existing and linked targets, and failures at the create, the write and the rename.
 */
#include "savecommitfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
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

class SaveCommitFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // made.
        char tmpl[] = "/tmp/umx_savecommit_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string Path(const std::string &name) const { return folder + "/" + name; }
    static void Write(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Writes past the object's own Write, straight to the temporary's descriptor. A short write
    // fails the check instead of leaving a partial file unnoticed.
    static void WriteTemp(const CSaveCommitFile &save, const std::string &bytes)
    {
        ASSERT_EQ(::write(save.Descriptor(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Lists a folder without the two dot entries. Sorted, since readdir promises no order; a
    // folder that can't be opened gives an empty list.
    std::vector<std::string> Entries(const std::string &sub = "") const
    {
        std::vector<std::string> names;
        if (DIR *dir = opendir((folder + sub).c_str())) {
            while (dirent *entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Permission bits with the set-id and sticky bits, without the file type. A failed stat gives
    // 0, which none of the expected modes equals.
    static mode_t ModeOf(const std::string &path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    std::string folder;
};

TEST_F(SaveCommitFile, CommitReplacesTheFileAndKeepsItsMode)
{
    for (const mode_t mode : {0600, 0640, 0755}) {
        const std::string target = Path("data.txt");
        // Longer than the new text on purpose: had the save written over the old file without
        // truncating it, the old tail would remain after "new".
        Write(target, "old contents, longer than the new ones");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        {
            // The inner block ends the object's life before the checks, so the listing also covers
            // what the destructor does after a commit.
            CSaveCommitFile save(target);
            ASSERT_TRUE(save.Create());
            WriteTemp(save, "new");
            ASSERT_TRUE(save.Commit());
        }
        EXPECT_EQ(Read(target), "new") << std::oct << mode;
        EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
        EXPECT_EQ(Entries(), std::vector<std::string>{"data.txt"});
    }
}

// A caller that writes the temporary by name, through a stream of its own.
TEST_F(SaveCommitFile, NewFileGetsTheUsualModeAndTakesWritesByName)
{
    // A new file usually asks for 0666; with the mask 027 that leaves 0640, the mode expected
    // below.
    const mode_t old = umask(027);
    const std::string target = Path("fresh.bin");
    // Results are kept in variables because a failed ASSERT returns from the test at once, and the
    // process would then go on with the changed umask.
    bool created = false, committed = false;
    {
        CSaveCommitFile save(target);
        created = save.Create();
        if (created) {
            // Opens the temporary a second time by its path, next to the descriptor the object
            // holds. The stream is closed before the commit so that its buffered bytes are in the
            // file.
            FILE *file = std::fopen(save.TempPath().c_str(), "wb");
            if (file) {
                std::fputs("by name", file);
                std::fclose(file);
            }
            committed = save.Commit();
        }
    }
    umask(old);
    ASSERT_TRUE(created);
    ASSERT_TRUE(committed);
    EXPECT_EQ(Read(target), "by name");
    EXPECT_EQ(ModeOf(target), 0640u);
}

// Every way a save can end without replacing the target: the old file stays
// whole and no temporary is left behind.
TEST_F(SaveCommitFile, UncommittedSaveLeavesTheOldFileAndNoTemporary)
{
    enum class End { Discard, Destroyed, RenameRefused };
    struct Case
    {
        const char *name;
        End end;
    };
    const Case cases[] = {
        {"discarded", End::Discard},
        {"destroyed before commit", End::Destroyed},
        {"rename over a folder refused", End::RenameRefused},
    };
    for (const Case &c : cases) {
        const std::string target = Path("keep.txt");
        Write(target, "old");
        // Made on the heap so that the delete below picks the moment of destruction, ahead of the
        // checks on the folder.
        CSaveCommitFile *save = new CSaveCommitFile(target);
        ASSERT_TRUE(save->Create()) << c.name;
        WriteTemp(*save, "new contents");
        if (c.end == End::Discard) {
            save->Discard();
            // A commit after a discard has nothing left to rename and must report failure.
            EXPECT_FALSE(save->Commit()) << c.name;
        } else if (c.end == End::RenameRefused) {
            // The target turns into a non-empty folder before the rename.
            ASSERT_EQ(unlink(target.c_str()), 0);
            // A file can't be renamed over a folder, so this makes the last step of the save fail
            // after the create and the write have succeeded.
            ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
            Write(target + "/inside", "x");
            EXPECT_FALSE(save->Commit()) << c.name;
            EXPECT_NE(errno, 0) << c.name;
        }
        delete save;
        EXPECT_EQ(Entries(), std::vector<std::string>{"keep.txt"}) << c.name;
        if (c.end == End::RenameRefused) {
            // The refused rename must leave the folder that took the target's place untouched.
            EXPECT_EQ(Entries("/keep.txt"), std::vector<std::string>{"inside"}) << c.name;
            ASSERT_EQ(std::system(("rm -rf '" + target + "'").c_str()), 0);
        } else {
            EXPECT_EQ(Read(target), "old") << c.name;
        }
    }
}

// The disk refuses the new contents half way (file-size limit in a child):
// the caller abandons the save, the old file survives whole.
TEST_F(SaveCommitFile, FailedWriteKeepsTheOldFile)
{
    const std::string target = Path("keep.txt");
    Write(target, "old contents");
    // The limit is set in a child process, since a lowered hard limit would stay with the test
    // program for all later tests.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Passing the file-size limit raises SIGXFSZ, which ends the process by default. Ignored,
        // it lets write return an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exit codes of the child: 2 when the create failed, 1 when the writes were not refused, 0
        // when the limit stopped them.
        int code = 2;
        {
            CSaveCommitFile save(target);
            if (save.Create()) {
                // The first write stops at the limit, the next is refused.
                const std::string text(100, 'n');
                // With the limit of 16 bytes the first call takes 16 of the 100; the second offers
                // the other 84 from offset 16 and gets -1, which gives code 0.
                ssize_t n = ::write(save.Descriptor(), text.data(), text.size());
                if (n > 0 && n < static_cast<ssize_t>(text.size()))
                    n = ::write(save.Descriptor(), text.data() + n, text.size() - n);
                code = n < 0 ? 0 : 1;
            }
        }
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent.
        // It skips destructors too, so the save object sits in the block above and is already gone
        // here.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the limit did not stop the write";
    EXPECT_EQ(Read(target), "old contents");
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.txt"});
}

TEST_F(SaveCommitFile, CreateInAMissingFolderFailsWithItsError)
{
    CSaveCommitFile save(Path("missing/file.txt"));
    // Cleared first, so the ENOENT below can't be a leftover from an earlier call.
    errno = 0;
    EXPECT_FALSE(save.Create());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(save.TempPath().empty());
}

// A linked target stays a link; the file it points at gets the contents,
// and the temporary is made beside that file.
TEST_F(SaveCommitFile, LinkedTargetStaysALink)
{
    struct Case
    {
        const char *name;
        bool relative;
        bool targetExists;
    };
    const Case cases[] = {
        {"absolute link", false, true},
        {"relative link", true, true},
        {"link to a file not there yet", true, false},
    };
    ASSERT_EQ(mkdir(Path("real").c_str(), 0755), 0);
    for (const Case &c : cases) {
        const std::string real = Path("real/data.txt");
        const std::string link = Path("link.txt");
        // Both names are cleared for the next case; unlink on a link removes the link, not the
        // file behind it. The results are ignored because nothing is there on the first pass.
        unlink(real.c_str());
        unlink(link.c_str());
        if (c.targetExists) {
            Write(real, "old");
            // Under the common umask 022 a new file would get 0644, so 0604 after the commit shows
            // that the old file's mode was carried over.
            ASSERT_EQ(chmod(real.c_str(), 0604), 0);
        }
        // A relative link is resolved from the folder that holds the link, not from the working
        // directory, so the save has to join the two itself.
        ASSERT_EQ(symlink(c.relative ? "real/data.txt" : real.c_str(), link.c_str()), 0);
        {
            CSaveCommitFile save(link);
            ASSERT_TRUE(save.Create()) << c.name;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the path begins with the real folder. The place matters because rename works
            // only within one file system.
            EXPECT_EQ(save.TempPath().rfind(Path("real/"), 0), 0u) << c.name;
            WriteTemp(save, "new");
            ASSERT_TRUE(save.Commit()) << c.name;
        }
        struct stat info;
        // lstat looks at the link itself; stat would follow it and report a regular file even if
        // the link were intact.
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.name;
        EXPECT_EQ(Read(real), "new") << c.name;
        if (c.targetExists) {
            EXPECT_EQ(ModeOf(real), 0604u) << c.name;
        }
        EXPECT_EQ(Entries("/real"), std::vector<std::string>{"data.txt"}) << c.name;
    }
}

}  // namespace

TEST_F(SaveCommitFile, WriteSendsEveryByteAndRefusesBeforeCreate)
{
    const std::string target = Path("big.bin");
    // 3145735 bytes, an odd count, so the two halves differ: 1572867 bytes first, then 1572868.
    // The size is far above a usual pipe or stream buffer.
    std::string bytes(3 * 1024 * 1024 + 7, '\0');
    // Since 31 is odd, the pattern runs through all 256 byte values before it repeats, zero
    // included. Text handling, or a piece lost or moved by less than 256 bytes, would show in the
    // comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31);
    CSaveCommitFile save(target);
    // Before the create there is no descriptor to write to, and the refusal has to set EBADF
    // itself.
    errno = 0;
    EXPECT_FALSE(save.Write("x", 1));
    EXPECT_EQ(errno, EBADF);
    ASSERT_TRUE(save.Create());
    ASSERT_TRUE(save.Write(bytes.data(), bytes.size() / 2));
    ASSERT_TRUE(save.Write(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(Read(target), bytes);
    EXPECT_FALSE(save.Write("x", 1)) << "the temporary is gone after the commit";
}
