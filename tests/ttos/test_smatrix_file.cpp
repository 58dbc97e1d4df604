// The .s file built up column by column: layout bytes, merge of columns and
// frequencies, limits, refused files, and that a failed or refused merge
// never costs the columns already in the file.
#include "ttostesthelpers.h"
#include "umxsmatrixfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ttostest::ReadBytes;
using ttostest::TempFolder;

namespace {

// Test values for column j, counted from 1, with n rows. Column(3, 2) has the real parts 12, 22,
// 32 and the imaginary parts -2, -3, -4. Row and column can be told from the value, so a misplaced
// element shows, and the numbers are exact in binary, so they can be compared with EXPECT_EQ.
std::vector<SmtComplex> Column(int n, int j)
{
    std::vector<SmtComplex> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = SmtComplex{10.0 * (i + 1) + j, -(i + 1) - 0.5 * j};
    return values;
}

// Merges the test column j into the file at frequency f and passes the result on: 0 for success,
// -1 or -2 for the refusals tested below. j counts from 1 here, while At counts from 0.
int Merge(const std::string &path, int j, int n, double f)
{
    const std::vector<SmtComplex> values = Column(n, j);
    return MergeSMatrixColumn(j, path.c_str(), values.data(), n, f);
}

// Element of frequency block k, row i and column j, all from 0, in a matrix stored row by row:
// with dimension 3, row 2 and column 1 is element 7. The reference is valid only as long as data
// is not read again.
const SmtComplex &At(const SmtFileData &data, int k, int i, int j)
{
    const int m = data.layouts[k].Dimension();
    return data.matrices[k][static_cast<size_t>(i) * m + j];
}

}  // namespace

TEST(SMatrixFile, ColumnsWrittenOneByOneCompleteTheMatrixAndAFreshFileHasTheFixedHeader)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    const double f = 30e9;
    ASSERT_EQ(Merge(path, 2, 3, f), 0);

    const std::string bytes = ReadBytes(path);
    // substr throws when it starts past the end, so a file that is too short must stop the test
    // here.
    ASSERT_GT(bytes.size(), 100u);
    // The length is given because the text contains zero bytes. The literal is split in two
    // because "\0102" in one piece would be read as the octal escape \010 followed by "2".
    EXPECT_EQ(bytes.substr(0, 8), std::string("SMT\0" "102\0", 8));
    EXPECT_EQ(bytes.substr(8, 2), "\r\n");
    EXPECT_EQ(bytes.substr(10, 4), std::string("\x07\x00\r\n", 4));  // 2c + 7 records, c = 0
    // The length comes first as two bytes, low byte first: 0x10 is 16, the number of characters in
    // the text that follows.
    EXPECT_EQ(bytes.substr(14, 2 + 16), std::string("\x10\x00", 2) + "ULMIX-QZH V 2.00");
    EXPECT_NE(bytes.find("ULMIX_calc guild. ULMIX Qz-H Planar Analyzer. 2000"), std::string::npos);

    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    EXPECT_TRUE(data.bComplete);
    EXPECT_EQ(data.HeaderCount(), 0);
    EXPECT_EQ(data.headers[0].sFirst, "Ulmix Output Signal Viewer");
    EXPECT_EQ(data.headers[0].sSecond, path);
    // The frequency may come back changed in its last digits; the allowance is 3e-5 for 30e9.
    EXPECT_NEAR(data.frequencies.dFreq[0], f, f * 1e-15);
    EXPECT_EQ(data.layouts[0].Ports(), 3);
    EXPECT_EQ(data.layouts[0].Dimension(), 3);
    for (int i = 0; i < 3; ++i) {
        // Only column 2 has been written, so the columns at index 0 and 2 must carry the mark for
        // missing values in both parts.
        for (int j : {0, 2}) {
            EXPECT_EQ(At(data, 0, i, j).re, kSmtNotComputed) << i << "," << j;
            EXPECT_EQ(At(data, 0, i, j).im, kSmtNotComputed) << i << "," << j;
        }
    }

    // The columns arrive in the order 2, 3, 1, and the finished matrix must not depend on it.
    ASSERT_EQ(Merge(path, 3, 3, f), 0);
    ASSERT_EQ(Merge(path, 1, 3, f), 0);
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const SmtComplex expected = Column(3, j + 1)[i];
            EXPECT_EQ(At(data, 0, i, j).re, expected.re) << i << "," << j;
            EXPECT_EQ(At(data, 0, i, j).im, expected.im) << i << "," << j;
        }
    }

    // Writing a column again replaces it and only it.
    const std::vector<SmtComplex> again(3, SmtComplex{0.25, 0.5});
    ASSERT_EQ(MergeSMatrixColumn(2, path.c_str(), again.data(), 3, f), 0);
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    // Index 1 is column 2, just replaced; the next check takes column 1 of the same row, which
    // must keep its old value.
    EXPECT_EQ(At(data, 0, 2, 1).re, 0.25);
    EXPECT_EQ(At(data, 0, 2, 0).re, Column(3, 1)[2].re);
    // The folder holds the result alone: a merge must leave no helper file behind.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dev.s"});
}

TEST(SMatrixFile, ANewFrequencyAddsABlockInAscendingOrderAndANearlyEqualOneJoinsItsBlock)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    // Added as 30, 20 and 25 GHz, so one block has to go in front of the first and one between two
    // others.
    ASSERT_EQ(Merge(path, 1, 2, 30e9), 0);
    ASSERT_EQ(Merge(path, 1, 2, 20e9), 0);
    ASSERT_EQ(Merge(path, 2, 2, 25e9), 0);
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 3);
    EXPECT_NEAR(data.frequencies.dFreq[0], 20e9, 1e-3);
    EXPECT_NEAR(data.frequencies.dFreq[1], 25e9, 1e-3);
    EXPECT_NEAR(data.frequencies.dFreq[2], 30e9, 1e-3);
    EXPECT_EQ(At(data, 2, 1, 0).re, Column(2, 1)[1].re);  // 30 GHz kept its column
    // 25 GHz received only column 2, so its first column must be marked as not computed and not
    // filled from a neighbouring block.
    EXPECT_EQ(At(data, 1, 0, 0).re, kSmtNotComputed);

    const double stored = data.frequencies.dFreq[0];
    // The factor is a little above 1 in double arithmetic, so the frequency differs from the
    // stored one in its last bits. It must join that block: the count stays 3 and column 2 appears
    // there.
    ASSERT_EQ(Merge(path, 2, 2, stored * (1 + 4e-16)), 0);
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 3);
    EXPECT_EQ(At(data, 0, 0, 1).re, Column(2, 2)[0].re);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dev.s"});
}

TEST(SMatrixFile, ColumnsBeyondTheLimitsAreRefusedAndLeaveTheFileAlone)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    // 99 frequencies fit, which makes the 100th in the table below the first one too many.
    for (int k = 1; k <= 99; ++k)
        ASSERT_EQ(Merge(path, 1, 2, k * 1e9), 0) << k;
    const std::string before = ReadBytes(path);

    struct Case
    {
        const char *fault;
        int column;
        int ports;
        double frequency;
    };
    // The cases at 5e9 name a frequency the file already has, with 2 ports, so the limit on the
    // number of frequencies cannot be what refuses them.
    const Case cases[] = {
        {"a 100th frequency", 1, 2, 100e9},
        {"21 ports", 1, 21, 5e9},
        {"a port count other than the stored frequency's", 1, 3, 5e9},
        {"column 0", 0, 2, 5e9},
        {"a column past the ports", 3, 2, 5e9},
    };
    for (const Case &c : cases) {
        // The buffer is as long as the port count claims, so a call that did read it would stay
        // inside.
        std::vector<SmtComplex> values(std::max(c.ports, 1), SmtComplex{1, 1});
        EXPECT_EQ(MergeSMatrixColumn(c.column, path.c_str(), values.data(), c.ports, c.frequency), -1) << c.fault;
        EXPECT_TRUE(ReadBytes(path) == before) << c.fault;
    }
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    EXPECT_EQ(data.FrequencyCount(), 99);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dev.s"});
}

TEST(SMatrixFile, FilesThatAreNotSMatrixFilesAreNeverOverwritten)
{
    TempFolder folder;
    const std::string text = folder.Write("text.s", "not an S-matrix\r\n");
    // -2 stands for a file that cannot be taken as an S-matrix file, while -1 above was a column
    // refused for a proper one.
    EXPECT_EQ(Merge(text, 1, 2, 1e9), -2);
    EXPECT_EQ(ReadBytes(text), "not an S-matrix\r\n");

    // An empty file counts as absent.
    const std::string empty = folder.Write("empty.s", "");
    EXPECT_EQ(Merge(empty, 1, 2, 1e9), 0);
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(empty.c_str(), data), 0);
    EXPECT_EQ(data.FrequencyCount(), 1);

    const std::string good = ReadBytes(empty);
    struct Case
    {
        const char *version;
        int result;
    };
    for (const Case &c : {Case{"101", -2}, Case{"102", 0}, Case{"103", 0}}) {
        std::string bytes = good;
        // The three version digits start at byte 4, after "SMT" and a zero byte. 101 is refused,
        // 102 and 103 are read.
        bytes.replace(4, 3, c.version);
        const std::string path = folder.Write("v.s", bytes);
        EXPECT_EQ(ReadSMatrixFile(path.c_str(), data), c.result) << c.version;
    }
    // Reading a missing file is an error, whereas merging into one creates it.
    EXPECT_EQ(ReadSMatrixFile(folder.Path("missing.s").c_str(), data), -2);
}

TEST(SMatrixFile, AFileReadOnlyInPartIsShownButNeverRewritten)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    ASSERT_EQ(Merge(path, 1, 2, 1e9), 0);
    ASSERT_EQ(Merge(path, 1, 2, 2e9), 0);
    // The last block loses its tail, as when a disk fills during a write.
    const std::string whole = ReadBytes(path);
    // Written under the same name, so the whole file is replaced by one that is 20 bytes shorter.
    const std::string cut = folder.Write("dev.s", whole.substr(0, whole.size() - 20));

    SmtFileData data;
    // Reading still succeeds with the one block that is whole; bComplete is the only sign that
    // something is missing, so a caller that means to rewrite must look at it.
    ASSERT_EQ(ReadSMatrixFile(cut.c_str(), data), 0);
    EXPECT_EQ(data.FrequencyCount(), 1);
    EXPECT_FALSE(data.bComplete);

    // One frequency is that of the undamaged block, the other is new. Both are refused, since a
    // rewrite from what was read would drop the rest of the file for good.
    for (double f : {1e9, 3e9}) {
        EXPECT_EQ(Merge(cut, 2, 2, f), -1) << f;
        EXPECT_EQ(ReadBytes(cut), whole.substr(0, whole.size() - 20)) << f;
    }
    const std::string other = folder.Path("other.s");
    ASSERT_EQ(Merge(other, 1, 2, 5e9), 0);
    // The first file is the one written to, so the damaged one is refused as a target here as
    // well.
    EXPECT_EQ(MergeSMatrixFiles(cut.c_str(), other.c_str()), -1);
    EXPECT_EQ(ReadBytes(cut), whole.substr(0, whole.size() - 20));
}

TEST(SMatrixFile, AWriteThatFailsHalfWayKeepsTheColumnsMergedEarlier)
{
    TempFolder folder;
    const std::string path = folder.Path("dev.s");
    ASSERT_EQ(Merge(path, 1, 20, 1e9), 0);
    const std::string before = ReadBytes(path);

    // A file-size limit a little above the old file makes the rewrite fail
    // part way through.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ would by default end the process at the limit; when it is ignored, the write fails
    // with EFBIG instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = before.size() + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int newFrequency = Merge(path, 1, 20, 2e9);
    // The limit and the signal handler are put back before the checks, because they hold for the
    // whole process and would affect later tests and any log written to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(newFrequency, -1);
    EXPECT_EQ(GetSmtWriteError(), EFBIG) << "the reason of the refused write is lost";
    EXPECT_TRUE(ReadBytes(path) == before);
    // A half-written helper file must be cleaned up after the failure too.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dev.s"});
}

TEST(SMatrixFile, AFirstMergeThatFailsLeavesNoFileBehind)
{
    TempFolder folder;
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The header with its fixed texts is already longer than 100 bytes, so even the first file
    // cannot be finished.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = Merge(folder.Path("dev.s"), 1, 2, 1e9);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(GetSmtWriteError(), EFBIG);
    EXPECT_TRUE(folder.Entries().empty());
}

// Opening a FIFO for reading would wait for a writer for ever.
TEST(SMatrixFile, NamesThatAreNotRegularFilesAreRefusedAtOnce)
{
    TempFolder folder;
    const std::string fifo = folder.Path("fifo.s");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.Path("zero.s");
    // Following this link would read zeros without end, so the kind of file must be checked on the
    // link's target.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string &path : {fifo, zero}) {
        EXPECT_EQ(Merge(path, 1, 2, 1e9), -2) << path;
        // An EFBIG kept from an earlier failed write must not show up here.
        EXPECT_EQ(GetSmtWriteError(), 0) << "a refusal told as a failed write";
        EXPECT_EQ(MergeSMatrixFiles(path.c_str(), path.c_str()), -2) << path;
    }
}

TEST(SMatrixFile, FilesMergeOnlyWithMatchingHeaders)
{
    TempFolder folder;
    const std::string a = folder.Path("a.s"), b = folder.Path("b.s");
    // A holds column 1 at 1 and 3 GHz, B holds column 2 at 3 and 2 GHz, so the result has three
    // frequencies and they meet only at 3 GHz. There the whole block is replaced, unlike
    // MergeSMatrixColumn, which keeps the other columns.
    ASSERT_EQ(Merge(a, 1, 2, 1e9), 0);
    ASSERT_EQ(Merge(a, 1, 2, 3e9), 0);
    ASSERT_EQ(Merge(b, 2, 2, 3e9), 0);
    ASSERT_EQ(Merge(b, 2, 2, 2e9), 0);
    ASSERT_EQ(MergeSMatrixFiles(a.c_str(), b.c_str()), 0);
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(a.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 3);
    // B's block wins at 3 GHz: column 1 of A is gone there.
    EXPECT_EQ(At(data, 2, 0, 0).re, kSmtNotComputed);
    EXPECT_EQ(At(data, 2, 0, 1).re, Column(2, 2)[0].re);

    SmtFileData other;
    ASSERT_EQ(ReadSMatrixFile(b.c_str(), other), 0);
    // One differing number in a header is enough for a mismatch; with it set back the headers
    // match, although the files were created under different paths. An extra header record is a
    // mismatch too.
    other.headers[0].d[1] = 1;
    EXPECT_EQ(HeadersMatch(data.headers, other.headers), -1);
    other.headers[0].d[1] = 0;
    EXPECT_EQ(HeadersMatch(data.headers, other.headers), 0);
    other.headers.push_back(other.headers[0]);
    EXPECT_EQ(HeadersMatch(data.headers, other.headers), -1);
}

// Two kernels filling the two columns of one file at the same moment: each
// read-merge-write holds the file, so neither drops the other's column,
// whether the file is new or grows by a frequency.
TEST(SMatrixFile, TwoProcessesMergingAtOnceKeepEveryColumn)
{
    // The first frequency creates the file, 12 adds one at the end, 11 goes between two, and the
    // second 10 rewrites a block that exists. That makes three different frequencies.
    const double frequencies[] = {10e9, 12e9, 11e9, 10e9};
    // A lost column depends on timing and need not show in one round, hence the repetition in a
    // fresh folder.
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string path = folder.Path("shared.s");
        int start[2];
        // The pipe is a starting gate: nothing is ever written to it, and the children wait in
        // read until the last write end is closed.
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int j = 1; j <= 2; ++j) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The child inherited a write end as well; with that one open its own read would
                // never see the end of the pipe.
                close(start[1]);
                char go;
                // read returns 0 when the pipe is closed, which is the signal to start; another
                // result counts as a failure.
                int failed = read(start[0], &go, 1) != 0;
                for (double f : frequencies)
                    failed |= Merge(path, j, 2, f) != 0;
                // Leaves at once, without exit handlers and without flushing output buffers copied
                // from the parent. Returning would let the child carry on with the test run.
                _exit(failed);
            }
            children[j - 1] = pid;
        }
        close(start[0]);
        close(start[1]);  // both children start together
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // The child's failures reach the parent only through the exit status; a child killed
            // by a signal counts as failed too.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        SmtFileData data;
        ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
        ASSERT_EQ(data.FrequencyCount(), 3);
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 2; ++j) {
                // Both columns must be present at all three frequencies; a merge that worked from
                // an outdated copy would leave one marked as not computed.
                const std::vector<SmtComplex> expected = Column(2, j + 1);
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ(At(data, k, i, j).re, expected[i].re) << "frequency " << k << ", column " << j + 1;
            }
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"shared.s"});
    }
}
