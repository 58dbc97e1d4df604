// The process-wide table of open output files: its sixteen slots, the
// texts of failed opens, the advisory lock that keeps two calculations
// from writing one file, and write errors that must not pass unnoticed.
#include "runtesthelpers.h"
#include "umxoutputfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using runtest::ReadBytes;
using runtest::TempFolder;

// Shortens the busy-file retry window for one test.
class RetryWindowGuard
{
public:
    explicit RetryWindowGuard(int ms) : m_saved(GetOpenRetryWindowMs()) { SetOpenRetryWindowMs(ms); }
    ~RetryWindowGuard() { SetOpenRetryWindowMs(m_saved); }
    RetryWindowGuard(const RetryWindowGuard &) = delete;
    RetryWindowGuard &operator=(const RetryWindowGuard &) = delete;

private:
    int m_saved;
};

std::string FolderOf(const std::string &path)
{
    return path.substr(0, path.rfind('/'));
}

std::string BusyText(const std::string &name)
{
    return "Can't open file " + name
         + ": the file is used by another program (another calculation with the same FILE?) or is read-only";
}

TEST(OutputFiles, SeventeenthFileIsRefusedAndTheSixteenStayOpen)
{
    TempFolder folder;
    const std::string dir = FolderOf(folder.Write("probe", ""));
    std::vector<std::string> names;
    for (int i = 0; i < 17; ++i)
        names.push_back(dir + "/out" + std::to_string(i) + ".t");
    std::string error;
    for (int i = 0; i < 16; ++i)
        ASSERT_NE(OpenOutputFile(names[i].c_str(), "w", &error), nullptr) << error;
    // A name already in the table replaces its own slot.
    ASSERT_NE(OpenOutputFile(names[3].c_str(), "w", &error), nullptr) << error;

    EXPECT_EQ(OpenOutputFile(names[16].c_str(), "w", &error), nullptr);
    EXPECT_EQ(error, "Can't open file " + names[16] + ": too many calculations at once");
    EXPECT_EQ(FindOutputFile(names[16].c_str()), nullptr);
    for (int i = 0; i < 16; ++i) {
        FILE *file = FindOutputFile(names[i].c_str());
        ASSERT_NE(file, nullptr) << names[i];
        std::fprintf(file, "row %d", i);
    }
    for (const std::string &name : names)
        EXPECT_EQ(CloseOutputFile(name.c_str()), 0) << name;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ReadBytes(names[i]), "row " + std::to_string(i));
}

TEST(OutputFiles, ClosingANameNotOpenChangesNothing)
{
    TempFolder folder;
    const std::string path = folder.Write("kept.t", "");
    std::string error;
    FILE *file = OpenOutputFile(path.c_str(), "w", &error);
    ASSERT_NE(file, nullptr) << error;
    const std::string other = path + "x";
    EXPECT_EQ(CloseOutputFile(other.c_str()), 0);
    EXPECT_EQ(FindOutputFile(other.c_str()), nullptr);
    EXPECT_EQ(FindOutputFile(path.c_str()), file);
    EXPECT_EQ(CloseOutputFile(path.c_str()), 0);
    EXPECT_EQ(FindOutputFile(path.c_str()), nullptr);
}

TEST(OutputFiles, MissingFolderFailsAtOnce)
{
    TempFolder folder;
    const std::string missing = FolderOf(folder.Write("probe", "")) + "/no/such/folder/out.t";
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenOutputFile(missing.c_str(), "w", &error), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a missing folder is not busy";
    EXPECT_EQ(error, "Can't open file " + missing + ": no such folder");
}

// A second calculation writing the same file, under another spelling of
// its name, is told the file is busy and leaves the first one's rows alone.
TEST(OutputFiles, SecondWriterOfOneFileIsRefusedWhileTheFirstHoldsIt)
{
    TempFolder folder;
    const std::string path = folder.Write("same.t", "");
    const std::string alias = FolderOf(path) + "/./same.t";
    RetryWindowGuard window(200);
    std::string error;
    FILE *first = OpenOutputFile(path.c_str(), "w", &error);
    ASSERT_NE(first, nullptr) << error;
    std::fprintf(first, "first run");
    ASSERT_EQ(FlushOutputFile(path.c_str()), 0);

    EXPECT_EQ(OpenOutputFile(alias.c_str(), "w", &error), nullptr);
    EXPECT_EQ(error, BusyText(alias));
    EXPECT_EQ(OpenOutputFile(alias.c_str(), "a", &error), nullptr);
    EXPECT_EQ(ReadBytes(path), "first run") << "the refused open truncated the file";

    // Another process is refused the same way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string childError;
        FILE *second = OpenOutputFile(path.c_str(), "w", &childError);
        _exit(second == nullptr && childError == BusyText(path) ? 0 : 1);
    }
    int childStatus = 0;
    ASSERT_EQ(waitpid(child, &childStatus, 0), child);
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << "the other process was not refused";

    EXPECT_EQ(CloseOutputFile(path.c_str()), 0);
    FILE *second = OpenOutputFile(alias.c_str(), "w", &error);
    EXPECT_NE(second, nullptr) << "the lock outlived the close: " << error;
    EXPECT_EQ(CloseOutputFile(alias.c_str()), 0);
}

// A full disk: the rows never reach the file, and flush and close say so.
TEST(OutputFiles, WriteErrorsSurfaceAtFlushAndClose)
{
    for (const char *mode : {"w", "wb"}) {
        SCOPED_TRACE(mode);
        std::string error;
        FILE *file = OpenOutputFile("/dev/full", mode, &error);
        ASSERT_NE(file, nullptr) << error;
        std::fprintf(file, "\n%9d%15.7g", 1, 2.5);
        EXPECT_EQ(FlushOutputFile("/dev/full"), ENOSPC);
        EXPECT_NE(CloseOutputFile("/dev/full"), 0);
        EXPECT_EQ(FindOutputFile("/dev/full"), nullptr);
        EXPECT_EQ(OutputWriteErrorText("/dev/full", ENOSPC), "Can't write file /dev/full: No space left on device");
    }
}

}  // namespace

namespace {

// A FILE name that meets a file not written by the kernel ("../" in the
// name, a name reused) must fail the step and leave that file as it was;
// the kernel's own files from an earlier run, and empty ones, are replaced.
TEST(OutputFiles, SignalAndTopologyFilesReplaceOnlyTheirOwnKind)
{
    const char *const foreign = "results of last week\r\n1 2 3\r\n";
    struct Case
    {
        const char *what;
        const char *signalBytes;    // null: no file
        const char *topologyBytes;  // null: no file
        bool topology;              // TOPOLOGY output on
        const char *refused;        // ".t" or ".tt": the file named in the error; null: the step runs
    };
    const Case cases[] = {
        {"a foreign signal file", foreign, nullptr, false, ".t"},
        {"an empty signal file", "", nullptr, false, nullptr},
        {"a signal file of an earlier run", "#UMX_GraphicsOutputSignalFile FormVer2.0 2000 \r\n!nT", nullptr, false,
         nullptr},
        {"a foreign topology file with the topology on", nullptr, foreign, true, ".tt"},
        {"a foreign topology file with the topology off", nullptr, foreign, false, nullptr},
        {"a topology file of an earlier run", nullptr, "#UMX_TopologyOutputFile FormVer2.0 2000\r\n", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        runtest::WaveguideTask guide;
        guide.runTime = 0.05;
        if (c.topology)
            guide.extraOutput = "TOPOLOGY;\n";
        const std::string task = folder.Write("wg.tpl", guide.Text());
        const std::string base = FolderOf(task) + "/wg";
        if (c.signalBytes)
            folder.Write("wg.t", c.signalBytes);
        if (c.topologyBytes)
            folder.Write("wg.tt", c.topologyBytes);
        const std::string topologyBefore = c.topologyBytes ? ReadBytes(base + ".tt") : "";

        CUmxQZHRectNode node;
        runtest::LoadAndRun(node, task);
        if (!c.refused) {
            EXPECT_FALSE(node.IsError()) << node.GetError();
            EXPECT_EQ(ReadBytes(base + ".t").rfind("#UMX_GraphicsOutputSignalFile", 0), 0u);
            if (c.topologyBytes && !c.topology) {
                EXPECT_EQ(ReadBytes(base + ".tt"), topologyBefore);
            }
            continue;
        }
        const std::string refused = base + c.refused;
        const std::string kind = std::string(c.refused) == ".t" ? "port-signal" : "topology";
        const std::string mark =
            std::string(c.refused) == ".t" ? "#UMX_GraphicsOutputSignalFile" : "#UMX_TopologyOutputFile";
        ASSERT_TRUE(node.IsError());
        EXPECT_EQ(std::string(node.GetError()),
                  "Can't open output file for write data. Can't open file " + refused + ": it is not a " + kind
                      + " file of this program (it does not begin with \"" + mark
                      + "\") and is left as it is - choose another FILE name");
        EXPECT_EQ(ReadBytes(refused), foreign);
    }
}

}  // namespace
