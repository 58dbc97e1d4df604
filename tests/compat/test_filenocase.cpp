/*
 * Checks opening files by a name whose case may differ, and the text mode that turns line ends
 * into CR LF on disk and back. Each test works in its own temporary folder, writes or reads
 * through the stream under test, and compares with the raw bytes, which the fixture handles
 * without translation. Further tests cover streams in memory, a full device and the input open
 * that accepts regular files alone.
 */
#include "filenocase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OpenFileNoCaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/umx_nocase_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string &name) const { return dir + "/" + name; }
    void writeRaw(const std::string &name, const std::string &bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // when the caller goes on.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string readRaw(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads through the given stream, so the result is what its mode delivers, unlike readRaw. The
    // caller still has to close the stream.
    static std::string readAll(FILE *f)
    {
        std::string out;
        char buf[100];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        return out;
    }

    std::string dir;
};

TEST_F(OpenFileNoCaseTest, FindsOnlyCaseVariantOfLastComponent)
{
    writeRaw("signal.sig", "data");
    FILE *f = OpenFileNoCase(path("Signal.SIG").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "data");
    fclose(f);
}

TEST_F(OpenFileNoCaseTest, AmbiguousMatchFallsBackToGivenName)
{
    // Both files match Signal.sig apart from case and neither exactly. The open then tries the
    // given name, which does not exist, and fails. An exact name picks its own file even with a
    // variant beside it.
    writeRaw("signal.sig", "lower");
    writeRaw("SIGNAL.SIG", "upper");
    EXPECT_EQ(OpenFileNoCase(path("Signal.sig").c_str(), "rb"), nullptr);
    FILE *f = OpenFileNoCase(path("SIGNAL.SIG").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "upper");
    fclose(f);
}

TEST_F(OpenFileNoCaseTest, WritingOverwritesTheOnlyCaseVariant)
{
    writeRaw("Result.T", "old");
    FILE *f = OpenFileNoCase(path("result.t").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("new", f);
    fclose(f);
    EXPECT_EQ(readRaw("Result.T"), "new");
    // Writing must go into Result.T; a file named result.t would mean that the case search was
    // passed over. This check relies on a file system that tells case apart.
    struct stat st;
    EXPECT_NE(stat(path("result.t").c_str(), &st), 0) << "a second file was created";
}

TEST_F(OpenFileNoCaseTest, FolderCaseMustMatchExactly)
{
    ASSERT_EQ(mkdir(path("Sub").c_str(), 0755), 0);
    writeRaw("Sub/a.txt", "x");
    // The search covers the last component alone: sub does not find Sub, while A.TXT inside the
    // right folder finds a.txt.
    EXPECT_EQ(OpenFileNoCase(path("sub/a.txt").c_str(), "rb"), nullptr);
    FILE *f = OpenFileNoCase(path("Sub/A.TXT").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
}

TEST_F(OpenFileNoCaseTest, TextModeWritesCrLfAndReadsBackWithoutCr)
{
    const std::string text = "line one\nline two\n\nlast";
    FILE *f = OpenFileNoCase(path("t.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    // Closing flushes what the stream still holds, so the raw bytes can be compared only after it.
    ASSERT_EQ(fclose(f), 0);
    EXPECT_EQ(readRaw("t.txt"), "line one\r\nline two\r\n\r\nlast");

    f = OpenFileNoCase(path("t.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), text);
    fclose(f);
}

TEST_F(OpenFileNoCaseTest, ExistingCrLfIsWrittenAsCrCrLfAndReadWithoutAnyCr)
{
    FILE *f = OpenFileNoCase(path("c.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Writing puts a CR before the LF without looking at the one already there, and reading drops
    // both. The text does not come back as it was: "a\r\nb" returns as "a\nb".
    fputs("a\r\nb", f);
    fclose(f);
    EXPECT_EQ(readRaw("c.txt"), "a\r\r\nb");
    f = OpenFileNoCase(path("c.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "a\nb");
    fclose(f);
}

// A text held in memory goes through the same text mode as a file: the
// bytes written and the text read back are those of the file above.
TEST_F(OpenFileNoCaseTest, TextModeOverAStreamInMemoryActsAsOnAFile)
{
    char *bytes = nullptr;
    size_t size = 0;
    // open_memstream brings the pointer and size up to date on a flush or close, so both are read
    // after fclose. The memory belongs to the caller, who frees it.
    FILE *f = OpenTextModeStream(open_memstream(&bytes, &size), "w");
    ASSERT_NE(f, nullptr);
    fputs("a\r\nb\n\nlast", f);
    ASSERT_EQ(fclose(f), 0);
    const std::string written(bytes, size);
    std::free(bytes);
    EXPECT_EQ(written, "a\r\r\nb\r\n\r\nlast");

    f = OpenTextModeStream(fmemopen(const_cast<char *>(written.data()), written.size(), "rb"), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "a\nb\n\nlast");
    fclose(f);

    errno = 0;
    // A null stream gives null back, so the result of a failed open can be passed straight in.
    EXPECT_EQ(OpenTextModeStream(nullptr, "r"), nullptr);
    // The mode r+ is refused with EINVAL; reading and writing on one text stream is not offered.
    EXPECT_EQ(OpenTextModeStream(fmemopen(const_cast<char *>(written.data()), written.size(), "rb"), "r+"), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(OpenFileNoCaseTest, LargeTextCrossesTheBufferBoundary)
{
    // The rows add up to 188890 bytes, and 208890 with the added CRs, so both directions pass the
    // 65536-byte buffer several times.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "row " + std::to_string(i) + "\n";
    FILE *f = OpenFileNoCase(path("big.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    f = OpenFileNoCase(path("big.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), text);
    fclose(f);
}

// A text stream on a full device: every write size, buffered or past the
// buffer, and text whose line ends double it, must come out as a failure at
// the write or its flush and again at fclose. The C library once counted the
// failed write of a buffer or more as written and closed the file as whole.
TEST_F(OpenFileNoCaseTest, WriteToAFullDeviceFailsAtTheWriteAndAtClose)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/full on this machine";
    // Sizes are counted before translation: 65536 line ends become 131072 bytes, so that case
    // overflows the buffer although its text just fills it.
    const struct
    {
        const char *what;
        size_t size;
        char byte;
    } cases[] = {
        {"a short text", 10, 'x'},
        {"one buffer", 65536, 'x'},
        {"one buffer of line ends", 65536, '\n'},
        {"three buffers and more", 3 * 65536 + 5, 'x'},
        {"three buffers of line ends", 3 * 65536 + 5, '\n'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text(c.size, c.byte);
        FILE *f = OpenFileNoCase("/dev/full", "w");
        ASSERT_NE(f, nullptr);
        const size_t written = fwrite(text.data(), 1, text.size(), f);
        const bool flushed = fflush(f) == 0;
        // A short text fits in the buffer and fails at the flush, while a longer one may already
        // fail in fwrite; either is accepted, but one of them must show it.
        EXPECT_TRUE(written < text.size() || !flushed) << "the write passed for whole";
        EXPECT_NE(ferror(f), 0);
        // Cleared so that ENOSPC below is known to come from fclose and not from the earlier
        // failure.
        errno = 0;
        EXPECT_NE(fclose(f), 0) << "a full device closed as a whole file";
        EXPECT_EQ(errno, ENOSPC);
    }
}

TEST_F(OpenFileNoCaseTest, BinaryModeBypassesTranslation)
{
    FILE *f = OpenFileNoCase(path("b.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("x\ny\r\n", f);
    fclose(f);
    EXPECT_EQ(readRaw("b.bin"), "x\ny\r\n");
}

TEST_F(OpenFileNoCaseTest, AppendModeTranslatesToo)
{
    // The line end already in the file stays as it is; only the appended text is translated.
    writeRaw("a.txt", "first\r\n");
    FILE *f = OpenFileNoCase(path("a.txt").c_str(), "a");
    ASSERT_NE(f, nullptr);
    fputs("second\n", f);
    fclose(f);
    EXPECT_EQ(readRaw("a.txt"), "first\r\nsecond\r\n");
}

TEST_F(OpenFileNoCaseTest, NullModeOrMissingFileFailsCleanly)
{
    errno = 0;
    EXPECT_EQ(OpenFileNoCase(path("x").c_str(), nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(OpenFileNoCase(path("missing.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(OpenFileNoCase("", "r"), nullptr);
}


// A FIFO without writer, an endless device or a folder, also behind a link,
// would stall or flood a reader that wants a task, signal or map file.
TEST_F(OpenFileNoCaseTest, InputOpenTakesOnlyRegularFilesAndNeverWaits)
{
    writeRaw("Task.TPL", "a\r\nb\r\n");
    // Opening a FIFO for reading normally waits for a writer. There is none here, so an open that
    // waits would hang the test.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink(path("pipe").c_str(), path("pipe.link").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", path("zero.eps").c_str()), 0);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);
    // The notRegular flag separates the reasons for a null result: it is set for a pipe, device or
    // folder, and clear for a missing file or a mode that writes. The first two rows open Task.TPL
    // by a name in other case, with and without translation.
    const struct
    {
        const char *name;
        const char *mode;
        bool opens;
        bool notRegular;
        const char *text;  // read back when it opens
    } cases[] = {
        {"task.tpl", "r", true, false, "a\nb\n"},
        {"task.tpl", "rb", true, false, "a\r\nb\r\n"},
        {"pipe", "r", false, true, ""},
        {"pipe.link", "rb", false, true, ""},
        {"zero.eps", "rb", false, true, ""},
        {"/dev/urandom", "r", false, true, ""},
        {"folder", "r", false, true, ""},
        {"missing.sig", "r", false, false, ""},
        {"task.tpl", "w", false, false, ""},
        {"task.tpl", "r+", false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        const std::string name = c.name[0] == '/' ? c.name : path(c.name);
        // Starts as the opposite of the expected value, so an open that leaves it unset fails the
        // check, also when the file opens.
        bool notRegular = !c.notRegular;
        FILE *f = OpenInputFileNoCase(name.c_str(), c.mode, &notRegular);
        EXPECT_EQ(notRegular, c.notRegular);
        ASSERT_EQ(f != nullptr, c.opens);
        if (f) {
            EXPECT_EQ(readAll(f), c.text);
            fclose(f);
        }
    }
    // Mode w would have emptied the file if it had been opened before the mode was refused.
    EXPECT_EQ(readRaw("Task.TPL"), "a\r\nb\r\n") << "a refused write mode touched the file";
    EXPECT_EQ(NotRegularFileText("/tmp/x.sig"), "/tmp/x.sig: not a regular file");
}

}  // namespace
