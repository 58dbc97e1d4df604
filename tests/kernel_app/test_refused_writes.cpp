// A kernel whose write is refused, past a file-size limit (ulimit -f) or on
// a full disk, ends its run with its own message naming the file and its
// result code, and leaves no temporary behind: it is never killed by
// SIGXFSZ, which the test leaves at its default for the program.
#include "guidetask.h"
#include "kernelprogram.h"
#include "smallfilesystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace {

std::function<void()> FileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &size);
    };
}

// A guide long enough for the default contour of a directional pattern
// (ten steps inside the grid), with the distribution of its field: the
// distribution files (20 KB each) outgrow the signal file (10 KB) and the
// emitter file (54 KB) all of them.
std::string DistributionTask(const char *keyword)
{
    char text[1600];
    std::snprintf(text, sizeof text,
                  "! distribution\n#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 80;\n"
                  "Y_MIN 0;\nY_MAX 28;\nDELTA 1;\nTIME 0; 0.25;\nFREQ 12;\n#END_PARM\n#TOPOLOGY\n"
                  "BLOCK 1;\nRECT_STAT METAL; 0; 81; 0; 2;\nEND_B\nBLOCK 2;\nRECT_STAT METAL; 0; 81; 26; 29;\nEND_B\n"
                  "BLOCK 3;\nINPUT_X ; 0; 24; 0; 1000; exp(-((t-0.8)/0.25)^2); 0; ;\nEND_B\n"
                  "BLOCK 4;\nINPUT_X ; 0; 24; 0; 1000; 0; 0; ;\nEND_B\n#END_TOPOLOGY\n"
                  "#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 81; 2;\n#END_LINK\n"
                  "#OUTPUT\nFILE wg;\n%s fd; 12; 0.05; 0.15;\n#END_OUTPUT\n#END_STEP\n#EOF\n",
                  keyword);
    return text;
}

bool WriteText(const QString &path, const std::string &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), static_cast<qint64>(text.size()))
                                                  == static_cast<qint64>(text.size());
}

// Whether a console line tells the refused write (`naming`, a printf format
// of the path; the path may stop short of a part the test cannot know,
// such as a process id) with the system's reason.
bool NamesRefusedWrite(const std::string &console, const char *naming, const std::string &path, const char *reason)
{
    char told[1024];
    std::snprintf(told, sizeof told, naming, path.c_str());
    size_t start = 0;
    for (size_t end; (end = console.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = console.substr(start, end - start);
        if (line.find(told) != std::string::npos && line.find(std::string(": ") + reason) != std::string::npos)
            return true;
    }
    return false;
}

// What a refused write may leave: save-then-commit temporaries
// ("name.~XXXXXX") and the preprocessed copy of the task.
QStringList Temporaries(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.~*"), QStringLiteral("*~$Prepr$~*")}, QDir::Files);
}

struct Refusal
{
    const char *what;
    const char *program;
    std::string task;
    // The refused file in the task's folder, as far as its name is known.
    const char *file;
    const char *naming;
    int exitCode;
    const char *resultLine;
    // A file written whole that must not stay cut short under its name.
    bool wholeFile;
};

const char kCalculatedWithErrors[] = "RESULT 2: ERROR during calculation";
const char kWriteFailure[] = "t write file %s";

void ExpectRefused(const Refusal &c, const KernelRun &run, const QString &folder, const char *reason)
{
    ASSERT_TRUE(run.finished) << "killed, or did not end: " << run.console;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.console;
    EXPECT_NE(run.lastLine.find(c.resultLine), std::string::npos) << run.lastLine;
    const std::string path = QDir(folder).filePath(QString::fromLatin1(c.file)).toStdString();
    EXPECT_TRUE(NamesRefusedWrite(run.console, c.naming, path, reason))
        << "no line names " << path << ":\n"
        << run.console;
    EXPECT_EQ(Temporaries(folder), QStringList());
    if (c.wholeFile) {
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << "a cut-short " << c.file;
    }
}

// Each file at the limit while those written before it stay below: the
// limit sits between their sizes.
TEST(KernelRefusedWrites, AWritePastTheFileSizeLimitEndsTheRunWithItsMessageAndCode)
{
    const struct
    {
        Refusal refusal;
        rlim_t limit;
    } cases[] = {
        {{"preprocessed copy", UMX_QZX_PATH, GuideTask({20, 21, 22, 23, 24, 25}), "guide.tpl~$Prepr$~",
          kWriteFailure, 1, "RESULT 1: ERROR in .tpl file - calculation is not done", false},
         2048},
        {{"signal file", UMX_QZX_PATH, GuideTask({20}), "guide.t", kWriteFailure, 2, kCalculatedWithErrors, false},
         1024},
        {{"signal file, H kernel", UMX_QZH_PATH, GuideTask({20}), "guide.t", kWriteFailure, 2, kCalculatedWithErrors,
          false},
         1024},
        {{"distribution sum file", UMX_QZX_PATH, DistributionTask("FIELD_DISTRIBUTION"), "fd.SIN", kWriteFailure, 2,
          kCalculatedWithErrors, false},
         8192},
        {{"distribution phase file", UMX_QZX_PATH, DistributionTask("FIELD_DISTRIBUTION_M"), "fd.FAZ", kWriteFailure,
          2, kCalculatedWithErrors, false},
         16384},
        {{"emitter file", UMX_QZX_PATH, DistributionTask("FIELD_DISTRIBUTION_M"), "fd.DAT", kWriteFailure, 2,
          kCalculatedWithErrors, false},
         32768},
        {{"calculation-time report", UMX_QZX_PATH, GuideTask({20}), "guide.timing_X_linux64.txt", kWriteFailure, 2,
          kCalculatedWithErrors, true},
         5120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString task = folder.filePath(QStringLiteral("guide.tpl"));
        ASSERT_TRUE(WriteText(task, c.refusal.task));
        const KernelRun run = RunKernelProgram(QString::fromLatin1(c.refusal.program), folder.path(), task, 180000,
                                               FileSizeLimit(c.limit));
        ExpectRefused(c.refusal, run, folder.path(), std::strerror(EFBIG));
    }
}

// The disk fills up: it has pages left for what is written before the
// refused file only, one for the preprocessed copy and two for the signal
// file.
TEST(KernelRefusedWrites, AWriteOntoAFullDiskEndsTheRunWithItsMessageAndCode)
{
    const struct
    {
        Refusal refusal;
        unsigned long long freePages;
    } cases[] = {
        {{"signal file", UMX_QZX_PATH, GuideTask({20}), "guide.t", kWriteFailure, 2, kCalculatedWithErrors, false}, 1},
        {{"S-matrix file", UMX_QZX_PATH, GuideTask({20}), "sm.s", "error when save to %s from file", 2,
          kCalculatedWithErrors, true},
         3},
    };
    constexpr unsigned long long kPage = 4096;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal.what);
        SmallFileSystem disk(64 * kPage);
        if (!disk.mounted())
            GTEST_SKIP() << disk.skipReason();
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString task = disk.filePath(QStringLiteral("guide.tpl"));
        ASSERT_TRUE(WriteText(task, c.refusal.task));
        ASSERT_TRUE(disk.leaveFree(c.freePages * kPage)) << disk.freeBytes() << " bytes free";
        const KernelRun run = RunKernelProgram(QString::fromLatin1(c.refusal.program), home.path(), task);
        ExpectRefused(c.refusal, run, disk.path(), std::strerror(ENOSPC));
    }
}

}  // namespace
