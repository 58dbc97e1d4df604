// Field frames of a run: the exact layout of the .ex file, the values of the
// phase that wrote it, the read stamp equal to the modification time, and
// the synchronisation wait against a viewer that takes frames or never does.
#include "fieldtesthelpers.h"

#include "umxoutputformat.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

using namespace fieldtest;

namespace {

// Small and short, because the tests below have a frame written at every time step and some of
// them wait on it. An empty output string gives a run without frames.
WaveguideTask SmallGuide(const char *output)
{
    WaveguideTask task;
    task.length = 16;
    task.width = 14;
    task.runTime = 0.04;
    task.extraOutput = output;
    return task;
}

// The frame file takes its name from the task file, so this holds for tasks written as wg.tpl.
std::string FramePath(const std::string &task)
{
    return Folder(task) + "/wg.ex";
}

// Steps over eleven line ends and goes back by one, which gives the offset of the CR LF that opens
// row 0. The bytes must contain all eleven; the raw rows are not searched.
size_t HeaderLength(const std::string &bytes)
{
    size_t at = 0;
    for (int line = 0; line < 11; ++line)
        at = bytes.find("\r\n", at) + 2;
    return at - 2;
}

}  // namespace

TEST(FieldFrame, RawFrameHasExactSizeHeaderAndTheValuesOfTheLastPhase)
{
    HandshakeReset reset;
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", SmallGuide("FIELDS;\n").Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    const std::string bytes = ReadBytes(FramePath(task));
    const size_t header = HeaderLength(bytes);
    // A row is a CR LF and nX doubles, with nothing after the last one. A 17 x 15 grid would add
    // 15 * (2 + 136) = 2070 bytes to the header.
    EXPECT_EQ(bytes.size(), header + static_cast<size_t>(nY) * (2 + 8 * static_cast<size_t>(nX)));

    const FieldFile file = ParseRawFieldFile(bytes, nX, nY);
    ASSERT_TRUE(file.wellFormed);
    // After the run the node's step count and time are already one step past the last frame, hence
    // nT - 1 and the time less DeltaT.
    const std::vector<std::string> expected = {
        "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 ",
        "#UMXGROFLD_nT " + std::to_string(node.GetnT() - 1),
        FormatText("#UMXGROFLD_Time %lg", node.GetTime() - node.GetDeltaT()),
        "#UMXGROFLD_Delta 0.001",
        "#UMXGROFLD_Xmin 0",
        "#UMXGROFLD_Ymin 0",
        "#UMXGROFLD_Accuracy 8",
        "#UMXGROFLD_LongUnit mm 0.001",
        "#UMXGROFLD_TimeUnit ns 1e-09",
        "#UMXGROFLD_nX " + std::to_string(nX),
        "#UMXGROFLD_nY " + std::to_string(nY),
    };
    EXPECT_EQ(file.header, expected);
    // The last phase of a time step writes slot 3 of every node, row 0 at Ymin.
    const double *nodes = node.GetNodeArray();
    bool anyNonZero = false;
    for (int j = 0; j < nY; ++j) {
        for (int i = 0; i < nX; ++i) {
            // Six doubles per node, rows one after another: with nX = 17, node (2, 1) is number 19
            // and its slot 3 is at index 3 + 114 = 117.
            const double stored = nodes[3 + 6 * (j * nX + i)];
            // Compares bits, so a zero with the wrong sign counts as a difference, which == would
            // let pass.
            ASSERT_EQ(std::memcmp(&file.rows[j][i], &stored, 8), 0) << "node " << i << "," << j;
            anyNonZero = anyNonZero || stored != 0;
        }
    }
    EXPECT_TRUE(anyNonZero) << "the pulse never reached the grid, the test shows nothing";
}

TEST(FieldFrame, TextFormatWritesTextValuesAndKeepsAccuracyEight)
{
    HandshakeReset reset;
    TempFolder folder;
    // The format belongs to no node, so it has to be set before the run and taken back afterwards.
    SetFormatdOutField("%.3e;");
    const std::string task = folder.Write("wg.tpl", SmallGuide("FIELDS;\n").Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    const std::string bytes = ReadBytes(FramePath(task));
    // Reset before the first fatal assertion, since a failing one leaves the test and would pass
    // the text format on to the tests that follow.
    ResetOutputFormats();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_NE(bytes.find("\r\n#UMXGROFLD_Accuracy 8\r\n"), std::string::npos);
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    // Rebuilds the expected rows from the node array, each opened by a CR LF and the last without
    // a line end, and compares them with the tail of the file.
    std::string rows;
    for (int j = 0; j < nY; ++j) {
        rows += "\r\n";
        for (int i = 0; i < nX; ++i)
            rows += FormatText("%.3e;", node.GetNodeArray()[3 + 6 * (j * nX + i)]);
    }
    // Keeps the unsigned subtraction below from wrapping around.
    ASSERT_GT(bytes.size(), rows.size());
    EXPECT_EQ(bytes.substr(bytes.size() - rows.size()), rows);
}

TEST(FieldFrame, NoFrameFileWithoutFields)
{
    HandshakeReset reset;
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", SmallGuide("").Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_FALSE(std::filesystem::exists(FramePath(task)));
}

// Follows one frame through its states: a stamp equal to the modification time means unread, while
// a removed stamp or one with another time means read.
TEST(FieldFrame, StampEqualsModificationTimeAndRemovalMakesTheFrameRead)
{
    UMX_SKIP_WITHOUT_XATTR();
    HandshakeReset reset;
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", SmallGuide("FIELDS;\n").Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const std::string path = FramePath(task);
    const std::string stamp = ReadStampOf(path);
    // Both helpers return an empty string on failure, so equality alone could hold without any
    // stamp.
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp, ModificationStamp(path));
    // The attribute is stored without a terminating zero, as its length marks the end.
    EXPECT_EQ(stamp.find('\0'), std::string::npos);
    EXPECT_EQ(node.IsFieldUnread(), 1);
    SetReadStamp(path.c_str(), true);
    EXPECT_EQ(node.IsFieldUnread(), 0);
    // A stamp that no longer matches the file counts as read.
    SetReadStamp(path.c_str(), false);
    // Writing an extended attribute leaves the modification time alone, so the stamp still matches
    // after it is set again.
    EXPECT_EQ(node.IsFieldUnread(), 1);
    // Well formed, but not the time of this file: a frame changed by someone else must not hold up
    // the run.
    const std::string stale = "1.000000001";
    ASSERT_EQ(setxattr(path.c_str(), "user.umx_read_stamp", stale.data(), stale.size(), 0), 0);
    EXPECT_EQ(node.IsFieldUnread(), 0);
}

TEST(FieldSynchronisation, ViewerTakingEveryFrameSeesEachStepWholeAndInOrder)
{
    UMX_SKIP_WITHOUT_XATTR();
    HandshakeReset reset;
    // Long enough that a frame is never given up while the viewer is slow.
    SetFieldWaitTimingForTest(1, 20000);
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", SmallGuide("FIELDS;\n").Text());
    const std::string path = FramePath(task);
    CUmxQZHRectNode node;
    // Load and run are separate calls so that synchronisation can be switched on between them.
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.GetIndanOutput()->SetSynchronization(1);

    std::atomic<bool> done{false};
    // seen and allWhole need no lock: the viewer thread alone changes them, and the test reads
    // them after join.
    std::vector<int> seen;
    bool allWhole = true;
    std::thread viewer([&] {
        while (!done) {
            // While no frame exists both strings are empty and equal, so the second condition is
            // needed as well.
            if (ReadStampOf(path) == ModificationStamp(path) && !ReadStampOf(path).empty()) {
                const std::string bytes = ReadBytes(path);
                const size_t at = bytes.find("#UMXGROFLD_nT ");
                // "#UMXGROFLD_nT " has 14 characters, so the step number starts right behind it;
                // -1 records a frame without that line.
                seen.push_back(at == std::string::npos ? -1 : std::atoi(bytes.c_str() + at + 14));
                const size_t header = HeaderLength(bytes);
                const size_t rows = (bytes.size() - header);
                allWhole = allWhole && rows > 0 && bytes.compare(header, 2, "\r\n") == 0;
                // Removing the stamp lets the kernel replace the frame, so it comes after the last
                // use of the file.
                SetReadStamp(path.c_str(), true);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    node.RunStep();
    done = true;
    // Joined before any fatal assertion, because leaving the test with a running thread would end
    // the program.
    viewer.join();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_TRUE(allWhole);
    EXPECT_EQ(node.IsFieldWaitAbandoned(), 0);
    // Every frame but the last was taken before the next one replaced it.
    std::vector<int> expected;
    for (int nT = 0; nT < node.GetnT(); ++nT)
        expected.push_back(nT);
    // The viewer may see done before it takes the last frame, so one missing entry is allowed. If
    // a different frame is the missing one, the lists still differ.
    if (!seen.empty() && seen.size() + 1 == expected.size())
        expected.pop_back();
    EXPECT_EQ(seen, expected);
}

// No viewer takes a frame here. The first unread frame costs 5 pauses of 20 ms, then the wait is
// given up for the rest of the run.
TEST(FieldSynchronisation, UnreadFrameIsWaitedForOnceThenTheRunGoesOnWithoutWaiting)
{
    UMX_SKIP_WITHOUT_XATTR();
    // Also clears the given-up state at the end, so that a later test waits again.
    HandshakeReset reset;
    constexpr int kPauseMs = 20;
    constexpr int kPauses = 5;
    SetFieldWaitTimingForTest(kPauseMs, kPauses);
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", SmallGuide("FIELDS;\n").Text());
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.GetIndanOutput()->SetSynchronization(1);
    const auto start = std::chrono::steady_clock::now();
    node.RunStep();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.IsFieldWaitAbandoned(), 1);
    // One full wait happened; waiting on every one of the frames would take
    // far longer than a few waits.
    EXPECT_GE(elapsed.count(), kPauseMs * kPauses);
    // With several steps, more than one frame meets an unread predecessor. At 100 ms a wait, fifty
    // of them would already use up the 5000 ms.
    ASSERT_GT(node.GetnT(), 8);
    EXPECT_LT(elapsed.count(), 5000);
}
