/*
 * Checks the conversion between text and the one-byte code page CP1251, and the file reading and
 * writing built on it. Reading guesses the encoding and brings line ends to LF; writing brings
 * them to CR LF, puts '?' for what the code page lacks, and either replaces the target whole or
 * leaves it as it was. The conversion tests work in memory, while the file tests get a new
 * temporary directory each. Error texts follow a language flag shared by the tests, so those that
 * switch it to English set it back to Russian before they end.
 */
#include "cp1251.h"
#include "language.h"
#include "textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes unsigned values so that codes above 0x7F can be listed without a narrowing error.
// Appending byte by byte also keeps a zero byte, which a C string would end at.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char b : list)
        out.append(static_cast<char>(b));
    return out;
}

// Returns a marker for a file that cannot be opened, so that a missing file is not mistaken for an
// empty one where empty contents are expected.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

struct ToCase
{
    const char *label;
    QString text;
    QByteArray cp1251;
    bool lossy;
};

TEST(Cp1251, EncodingReplacesOnlyWhatTheCodePageLacks)
{
    // Code 0x98 is unassigned and decodes to U+FFFD, so a reverse table made from the decoding one
    // could wrongly send U+FFFD back to 0x98; both U+FFFD and U+0098 must give 0x3F. A surrogate
    // pair is two units but gives one '?', while a lone high surrogate must not swallow its
    // neighbour: D83D then 'a' gives 3F 61.
    const ToCase cases[] = {
        {"ascii, Cyrillic and euro", QString::fromUtf8("Aя€"), bytes({0x41, 0xFF, 0x88}), false},
        {"character outside the basic plane is one ?",
         QString::fromUtf8("\xF0\x9F\x98\x80"), bytes({0x3F}), true},
        {"replacement character never becomes 0x98", QString(QChar(0xFFFD)), bytes({0x3F}), true},
        {"U+0098 has no code", QString(QChar(0x0098)), bytes({0x3F}), true},
        {"lone high surrogate", QString(QChar(0xD83D)) + QLatin1Char('a'), bytes({0x3F, 0x61}), true},
        {"lone low surrogate", QString(QChar(0xDE00)), bytes({0x3F}), true},
        {"numero, Yo and no-break space", QString::fromUtf8("№Ё\u00A0"), bytes({0xB9, 0xA8, 0xA0}), false},
        {"zero character kept", QString(QChar(0)), bytes({0x00}), false},
        {"empty text", QString(), QByteArray(), false},
    };
    for (const ToCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag unwritten.
        bool lossy = !c.lossy;
        EXPECT_EQ(toCp1251(c.text, &lossy), c.cp1251);
        EXPECT_EQ(lossy, c.lossy);
    }
}

TEST(Cp1251, LossyFlagIsClearedByACleanConversion)
{
    bool lossy = true;
    toCp1251(QStringLiteral("clean"), &lossy);
    EXPECT_FALSE(lossy);
}

TEST(Cp1251, DecodingUsesTheFullTable)
{
    EXPECT_EQ(fromCp1251(bytes({0x98})), QString(QChar(0xFFFD)));
    EXPECT_EQ(fromCp1251(bytes({0xC0})), QString(QChar(0x0410)));
    EXPECT_EQ(fromCp1251(bytes({0xB9})), QString(QChar(0x2116)));
    // The zero byte in the middle is a character like the others and does not end the text.
    EXPECT_EQ(fromCp1251(bytes({0x41, 0x00, 0x42})).size(), 3);
    EXPECT_TRUE(fromCp1251(QByteArray()).isEmpty());
}

TEST(Cp1251, EveryDefinedByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        // 0x98 is left out because it decodes to U+FFFD, which encodes as '?', so it cannot come
        // back.
        if (b != 0x98)
            all.append(static_cast<char>(b));
    }
    bool lossy = true;
    EXPECT_EQ(toCp1251(fromCp1251(all), &lossy), all);
    EXPECT_FALSE(lossy);
}

// The flag wasUtf8 is expected to be false for plain ASCII and for no bytes, where nothing tells
// the encodings apart.
struct DecodeCase
{
    const char *label;
    QByteArray in;
    QString text;
    bool wasUtf8;
};

TEST(DecodeText, SniffsBomAsciiStrictUtf8AndFallsBackToCp1251)
{
    // A BOM settles the matter: after it a broken C0 becomes U+FFFD, while C0 alone is read as
    // CP1251. Without a BOM one bad sequence sends the whole input to CP1251. C0 AF, an overlong
    // form of '/', must therefore give two letters, and 41 D0, cut after a lead byte, gives 'A'
    // and a Cyrillic letter.
    const DecodeCase cases[] = {
        {"BOM", bytes({0xEF, 0xBB, 0xBF, 0x41}), QStringLiteral("A"), true},
        {"BOM with broken rest", bytes({0xEF, 0xBB, 0xBF, 0xC0}), QString(QChar(0xFFFD)), true},
        {"plain ASCII", bytes({0x41, 0x42}), QStringLiteral("AB"), false},
        {"no bytes", QByteArray(), QString(), false},
        {"valid UTF-8", bytes({0xD0, 0x90}), QString(QChar(0x0410)), true},
        {"lone C0 is CP1251", bytes({0xC0}), QString(QChar(0x0410)), false},
        {"CP1251 word that is not UTF-8", bytes({0xCF, 0xF0, 0xE8}), QString::fromUtf8("При"), false},
        {"overlong slash is not UTF-8", bytes({0xC0, 0xAF}), QString::fromUtf8("АЇ"), false},
        {"encoded surrogate is not UTF-8", bytes({0xED, 0xA0, 0x80}), QString::fromUtf8("н\u00A0Ђ"), false},
        {"truncated sequence at the end", bytes({0x41, 0xD0}), QString::fromUtf8("AР"), false},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.label);
        bool wasUtf8 = !c.wasUtf8;
        EXPECT_EQ(decodeText(c.in, &wasUtf8), c.text);
        EXPECT_EQ(wasUtf8, c.wasUtf8);
    }
}

// GoogleTest builds a new fixture object for each test, so every test starts in an empty directory
// that is removed with its contents afterwards. The path helper only joins names and creates
// nothing.
class TextFiles : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

TEST_F(TextFiles, ReadTurnsEveryLineEndIntoLf)
{
    const QString file = path("mixed.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds the three kinds of line end. CR LF has to become one LF, not two, and the lone CR
    // counts as a line end as well.
    f.write("a\r\nb\rc\n");
    f.close();
    QString text;
    bool wasUtf8 = true;
    ASSERT_TRUE(readTextFile(file, &text, nullptr, &wasUtf8));
    EXPECT_EQ(text, QStringLiteral("a\nb\nc\n"));
    EXPECT_FALSE(wasUtf8);
}

TEST_F(TextFiles, ReadOfMissingFileFailsInBothLanguagesAndKeepsOutText)
{
    for (const bool english : {true, false}) {
        setEnglish(english);
        QString text = QStringLiteral("untouched");
        QString error;
        EXPECT_FALSE(readTextFile(path("none.txt"), &text, &error));
        EXPECT_EQ(text, QStringLiteral("untouched"));
        // The expected reason comes from the same system error text, so the check does not depend
        // on how the system words it.
        EXPECT_EQ(error, QString::fromUtf8(english ? "could not open file: " : "не удалось открыть файл: ")
                             + qt_error_string(ENOENT));
    }
    // Later tests expect Russian messages without setting the language themselves. The loop uses
    // only EXPECT checks, which do not leave the test, so this line is reached even after a
    // failure.
    setEnglish(false);
}

TEST_F(TextFiles, WriteMakesCrLfCp1251AndReadsBack)
{
    struct Case
    {
        const char *label;
        QString text;
        QByteArray file;
    };
    // Only an LF with no CR right before it gains one, and other CRs stay. In "p\r\r\nq\n\n" the
    // first LF already has its CR, while the last two each get one, giving "p\r\r\nq\r\n\r\n".
    const Case cases[] = {
        {"mixed line ends", QStringLiteral("a\nb\r\nc"), QByteArray("a\r\nb\r\nc")},
        {"no line end added", QStringLiteral("x\n"), QByteArray("x\r\n")},
        {"lone CR kept", QStringLiteral("p\rq"), QByteArray("p\rq")},
        {"a CR before a CR LF kept", QStringLiteral("p\r\r\nq\n\n"), QByteArray("p\r\r\nq\r\n\r\n")},
        {"a line end first", QStringLiteral("\nq"), QByteArray("\r\nq")},
        {"empty text", QString(), QByteArray()},
        {"Cyrillic", QString::fromUtf8("Шаг 1\n"), bytes({0xD8, 0xE0, 0xE3, 0x20, 0x31, 0x0D, 0x0A})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The name is the same for each case, so from the second one on the write also replaces an
        // existing, often longer, file.
        const QString file = path("out.tpl");
        QString error;
        bool lossy = true;
        ASSERT_TRUE(writeCp1251File(file, c.text, &error, &lossy)) << error.toStdString();
        EXPECT_FALSE(lossy);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(readAll(file), c.file);
    }
    // Reads what the last case left behind, so a case added at the end of the table changes the
    // text expected here.
    QString back;
    ASSERT_TRUE(readTextFile(path("out.tpl"), &back));
    EXPECT_EQ(back, QString::fromUtf8("Шаг 1\n"));
}

// Characters the code page lacks become one '?' each, a surrogate pair too:
// a line end after them still gets exactly one CR.
TEST(TextFileBytes, LineEndAfterALostCharacterOrSurrogateGetsOneCr)
{
    const struct
    {
        const char *label;
        // Given as UTF-16 units because a lone surrogate cannot be written in well-formed UTF-8.
        std::vector<char16_t> units;
        QByteArray file;
    } cases[] = {
        {"pair before LF", {0xD83D, 0xDE00, '\n'}, QByteArray("?\r\n")},
        {"pair before CR LF", {0xD83D, 0xDE00, '\r', '\n'}, QByteArray("?\r\n")},
        {"lone high surrogate before LF", {'a', 0xD800, '\n', 'b'}, QByteArray("a?\r\nb")},
        {"lone high surrogate before CR LF", {0xD800, '\r', '\n'}, QByteArray("?\r\n")},
        {"lone low surrogate before LF", {0xDC00, '\n'}, QByteArray("?\r\n")},
        {"lost letter between line ends", {'\n', 0x03B1, '\n'}, QByteArray("\r\n?\r\n")},
    };
    for (const auto &c : cases) {
        bool lossy = false;
        // The length is passed along, so the units need no terminator. D83D DE00 0A turns three
        // units into the three bytes 3F 0D 0A: the pair shrinks to one byte and the line end grows
        // to two, so positions in the text and in the bytes do not match.
        EXPECT_EQ(cp1251FileBytes(QString(reinterpret_cast<const QChar *>(c.units.data()), qsizetype(c.units.size())),
                                  &lossy),
                  c.file)
            << c.label;
        EXPECT_TRUE(lossy) << c.label;
    }
}

TEST_F(TextFiles, WriteReportsLossButStillWrites)
{
    bool lossy = false;
    // Loss is reported through the flag alone and the call still succeeds. The error pointer may
    // be null.
    ASSERT_TRUE(writeCp1251File(path("lossy.tpl"), QString::fromUtf8("α"), nullptr, &lossy));
    EXPECT_TRUE(lossy);
    EXPECT_EQ(readAll(path("lossy.tpl")), QByteArray("?"));
}

// A split task writes several files: the error must say which one failed.
TEST_F(TextFiles, FailedWriteLeavesNoFileAndNamesItInBothLanguages)
{
    // The parent directory does not exist, which gives the same system reason as a missing file.
    const QString file = path("no-such-dir/x.tpl");
    for (const bool english : {true, false}) {
        setEnglish(english);
        QString error;
        EXPECT_FALSE(writeCp1251File(file, QStringLiteral("x"), &error));
        EXPECT_EQ(error, file + QString::fromUtf8(english ? ": could not open file: " : ": не удалось открыть файл: ")
                             + qt_error_string(ENOENT));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    setEnglish(false);
}

// The disk refuses the new bytes (a file-size limit in a child, the way a
// full disk does): the write must fail with the system's reason instead of
// putting an empty or cut file in place of the older one.
TEST_F(TextFiles, FullDiskFailsAndKeepsTheOlderFileWithoutATemporary)
{
    struct Case
    {
        const char *label;
        // Largest file size in bytes that the child may write.
        rlim_t limit;
    };
    // With 0 not a byte gets through. With 16 the system accepts the first 16 bytes and refuses
    // the rest, so a writer that ignores a short count would leave a cut file.
    const Case cases[] = {
        {"first write refused", 0},
        {"write cut short, the rest refused", 16},
    };
    const QByteArray older("older complete contents");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = path("task.tpl");
        {
            // The inner block closes the file, so the older contents are on disk before the fork.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(older);
        }
        // The limit is set in a child because a lowered hard limit cannot be raised again without
        // privileges, and it would hinder the tests that follow.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Passing the limit raises SIGXFSZ, which by default kills the process. With the
            // signal ignored the write fails with EFBIG instead, and the error path can run.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            QString error;
            // 4000 ASCII letters make 4000 bytes, well above both limits.
            const bool written = writeCp1251File(file, QString(4000, QLatin1Char('n')), &error);
            const bool reason = error.startsWith(file + QString::fromUtf8(": файл записан не полностью: "))
                && error.contains(qt_error_string(EFBIG));
            // Ends the child without running destructors or the rest of the test program, so its
            // copy of the fixture cannot delete the directory the parent still uses. The exit code
            // is the only thing the child passes back.
            _exit(written ? 1 : reason ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The exit code has a meaning only after a normal exit; a child killed by a signal stops
        // the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as written, 2: no system reason";
        EXPECT_EQ(readAll(file), older);
        // Hidden files are listed too, so a temporary left under a dotted name would also be
        // found.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("task.tpl")});
    }
}

// A rename would replace a file its owner made read-only (even as root);
// the file stays as it was and the failure reads like a refused open.
TEST_F(TextFiles, ReadOnlyTargetIsLeftAloneAndReportedAsNotOpened)
{
    const QString file = path("locked.sig");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QString error;
    EXPECT_FALSE(writeFileBytes(file, QByteArray("new"), &error));
    EXPECT_EQ(error, file + QString::fromUtf8(": не удалось открыть файл: ") + qt_error_string(EACCES));
    EXPECT_EQ(readAll(file), QByteArray("kept"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("locked.sig")});

    // With the owner's write permission back, the same call must succeed, which shows that the
    // permission alone caused the refusal.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(writeFileBytes(file, QByteArray("new"), &error)) << error.toStdString();
    EXPECT_EQ(readAll(file), QByteArray("new"));
}

TEST_F(TextFiles, ShellScriptKeepsLf)
{
    // A shell takes a CR before the line end as part of the command, so scripts have to keep bare
    // LFs.
    ASSERT_TRUE(writeCp1251FileKeepingLineEnds(path("run.sh"), QStringLiteral("a\nb\n")));
    EXPECT_EQ(readAll(path("run.sh")), QByteArray("a\nb\n"));
}

TEST(Language, TrFollowsTheFlagAtEveryCall)
{
    setEnglish(false);
    EXPECT_EQ(tr("металл", "metal"), QString::fromUtf8("металл"));
    setEnglish(true);
    EXPECT_TRUE(isEnglish());
    EXPECT_EQ(tr("металл", "metal"), QStringLiteral("metal"));
    // A null English text gives an empty string while English is on.
    EXPECT_TRUE(tr("x", nullptr).isEmpty());
    // Puts Russian back for the other tests, besides checking that the flag can be cleared.
    setEnglish(false);
    EXPECT_FALSE(isEnglish());
}

} // namespace
