/*
 * Checks that input files are opened and read only when they are regular files, and that reading
 * stops at the size seen at the open. The fixture gives each test a temporary folder and two
 * helpers, one appending bytes to a file and one draining a stream. The tests drive three ways in,
 * a whole read into a byte array, an open on a QFile and an open as a C stream, and compare the
 * failure record and its text.
 */
#include "filenocase.h"
#include "regularfile.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

class RegularFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::string path(const char *name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    void write(const char *name, const char *bytes) const
    {
        // Append mode creates the file on the first call and extends it on the next, so a test can
        // grow a file that another stream holds open.
        FILE *f = std::fopen(path(name).c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fputs(bytes, f);
        std::fclose(f);
    }
    static std::string readAll(FILE *f)
    {
        std::string out;
        char buffer[7];  // small, so the end is met inside one read
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, got);
        return out;
    }
};

// Every way in refuses each special file at once with its flag set; the
// text names the file.
TEST_F(RegularFileTest, EveryOpenRefusesSpecialFilesAtOnce)
{
    for (const specialfiles::Special &special : specialfiles::kAll) {
        SCOPED_TRACE(special.label);
        const std::string name = path("data.t");
        ASSERT_TRUE(specialfiles::make(special.kind, name));
        const QString qname = QString::fromStdString(name);

        RegularFileFailure failure;
        // Filled beforehand, so a refused read that cleared or replaced the output would show.
        QByteArray bytes("kept");
        EXPECT_FALSE(ReadRegularFile(qname, &bytes, &failure));
        EXPECT_TRUE(failure.notRegular);
        EXPECT_EQ(bytes, QByteArray("kept"));
        EXPECT_EQ(RegularFileFailureText(qname, failure).toStdString(), specialfiles::refusal(name));

        QFile file;
        int64_t size = -1;
        // Reset, or the flag left by the read above would let the next check pass by itself.
        failure = RegularFileFailure();
        EXPECT_FALSE(OpenRegularFile(file, qname, &size, &failure));
        EXPECT_TRUE(failure.notRegular);
        EXPECT_FALSE(file.isOpen());

        for (const char *mode : {"r", "rb"}) {
            bool notRegular = false;
            EXPECT_EQ(OpenInputFileNoCase(name.c_str(), mode, &notRegular), nullptr) << mode;
            EXPECT_TRUE(notRegular) << mode;
        }
        EXPECT_EQ(NotRegularFileText(name.c_str()), specialfiles::refusal(name));
    }
}

TEST_F(RegularFileTest, MissingFileIsNoSpecialFileAndGivesTheSystemText)
{
    RegularFileFailure failure;
    EXPECT_FALSE(ReadRegularFile(QString::fromStdString(path("none.t")), nullptr, &failure));
    EXPECT_FALSE(failure.notRegular);
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_EQ(RegularFileFailureText(QStringLiteral("none.t"), failure), qt_error_string(ENOENT));
}

// A file that grows while it is read (a kernel appending) ends where it
// was at the open, in every way a reader takes it.
TEST_F(RegularFileTest, NothingPastTheSizeAtTheOpenIsRead)
{
    struct Case
    {
        const char *mode;
        const char *expected;
    };
    for (const Case &c : {Case{"r", "one\ntwo\n"}, Case{"rb", "one\r\ntwo\r\n"}}) {
        SCOPED_TRACE(c.mode);
        const std::string file = std::string("grow_") + c.mode + ".t";
        write(file.c_str(), "one\r\ntwo\r\n");
        // Text mode is expected to turn CR LF into LF, so the 10 bytes on disk read as 8
        // characters in "r" and as 10 in "rb".
        FILE *f = OpenInputFileNoCase(path(file.c_str()).c_str(), c.mode, nullptr);
        ASSERT_NE(f, nullptr);
        write(file.c_str(), "three\r\n");
        EXPECT_EQ(readAll(f), c.expected);
        // A seek back reads again up to the same end.
        ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
        EXPECT_EQ(readAll(f), c.expected);
        std::fclose(f);
    }

    // Takes the file the "r" case left behind. A fresh open sees the grown size: 10 bytes from the
    // first write plus 7 from the second give 17.
    const std::string name = path("grow_r.t");
    QFile file;
    int64_t size = -1;
    ASSERT_TRUE(OpenRegularFile(file, QString::fromStdString(name), &size));
    EXPECT_EQ(size, 17);
    QByteArray bytes;
    ASSERT_TRUE(ReadRegularFile(QString::fromStdString(name), &bytes));
    EXPECT_EQ(bytes, QByteArray("one\r\ntwo\r\nthree\r\n"));
}

}  // namespace
