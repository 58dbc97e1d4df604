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
        char tmpl[] = "/tmp/umx_nocase_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string &name) const { return dir + "/" + name; }
    void writeRaw(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string readRaw(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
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
    struct stat st;
    EXPECT_NE(stat(path("result.t").c_str(), &st), 0) << "a second file was created";
}

TEST_F(OpenFileNoCaseTest, FolderCaseMustMatchExactly)
{
    ASSERT_EQ(mkdir(path("Sub").c_str(), 0755), 0);
    writeRaw("Sub/a.txt", "x");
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
    fputs("a\r\nb", f);
    fclose(f);
    EXPECT_EQ(readRaw("c.txt"), "a\r\r\nb");
    f = OpenFileNoCase(path("c.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "a\nb");
    fclose(f);
}

TEST_F(OpenFileNoCaseTest, LargeTextCrossesTheBufferBoundary)
{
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

}  // namespace
