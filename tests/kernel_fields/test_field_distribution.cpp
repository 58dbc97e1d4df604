// Field distributions: a steady cosine gives back its amplitude and phase in
// both modes, the file mode and the memory mode give the same .AMP, a run
// leaves .AMP/.FAZ made from its .SIN/.COS sums, the frequency list of a
// signal file needs the memory mode, the border store, and failed writes.
#include "fieldtesthelpers.h"

#include "fieldintegrated.h"
#include "umxqzh_indanparam.h"

#include <cmath>
#include <unistd.h>

using namespace fieldtest;

namespace {

// Cut after twelve decimals, an error below 1e-12. Over the four periods fed here the phase shifts
// by less than 1e-11, well inside the 1e-9 tolerance.
constexpr double kPi = 3.141592653589;

// Returns the values row by row, node (i, j) at j * nX + i. A malformed file is reported as a
// non-fatal failure, because gtest's fatal assertions need a void function, and the rows split so
// far are still returned. headerNt, if given, receives the nT and Time lines joined by '|'.
std::vector<double> RawValues(const std::string &path, int nX, int nY, std::string *headerNt = nullptr)
{
    const std::string bytes = ReadBytes(path);
    const FieldFile file = ParseRawFieldFile(bytes, nX, nY);
    EXPECT_TRUE(file.wellFormed) << path;
    std::vector<double> values;
    for (const auto &row : file.rows)
        values.insert(values.end(), row.begin(), row.end());
    if (headerNt && file.header.size() > 2)
        *headerNt = file.header[1] + "|" + file.header[2];
    return values;
}

// A request for the files fd.* in a folder of their own, the window from 0
// to tMax; the folder's path.
std::string RequestInFolder(TempFolder &folder, CFieldIntegrated &sums, double frequency, double tMax)
{
    // Write returns the path of the file it made, so the folder becomes a sibling called
    // "probedir".
    const std::string base = folder.Write("probe", "") + "dir";
    EXPECT_EQ(mkdir(base.c_str(), 0700), 0);
    // The name has no extension; the kernel appends .SIN, .AMP and so on. Name and window are set
    // here because the callers run InitField next, which already opens files.
    sums.SetFileName((base + "/fd").c_str());
    sums.SetFrequency(frequency);
    sums.SetTmin(0);
    sums.SetTmax(tMax);
    return base;
}

// Feeds v(n) = A(n)·cos(2π f t + φ(n)) over four periods, node values six
// doubles apart as in the node array.
void FeedSteadyCosine(CFieldIntegrated &sums, const std::vector<double> &amp, const std::vector<double> &phase,
                      double f, double dT)
{
    // Value n sits at index 6 * n + 2 and the pointer passed on starts at index 2, so a stride of
    // 6 lands on the values. The other slots stay zero, which makes a wrong stride show up as
    // wrong amplitudes.
    std::vector<double> nodes(6 * amp.size() + 6, 0.0);
    for (int k = 0;; ++k) {
        const double t = k * dT;
        for (size_t n = 0; n < amp.size(); ++n)
            nodes[6 * n + 2] = amp[n] * std::cos(2 * kPi * f * t + phase[n]);
        sums.Integrate(k, nodes.data() + 2, t);
        // The test comes after Integrate, so one sample beyond tMax is still delivered and the
        // kernel sees the window close. With dT = 1e-11 and tMax = 400 * 1e-11, sample 400 is not
        // yet greater and 401 is the last. dT must be positive, or the loop would not end.
        if (t > sums.GetTmax())
            return;
    }
}

struct ModeCase
{
    // Becomes part of the test name, where gtest accepts only letters, digits and underscores.
    const char *name;
    bool memory;
};

class SteadyCosine : public ::testing::TestWithParam<ModeCase>
{
};

}  // namespace

// Integrates six cosines of known amplitude and phase on a 3 x 2 grid and compares the files with
// the input. The window spans four whole periods of 100 samples, so the double-frequency part of
// the products cancels and tolerances of 1e-9 are enough.
TEST_P(SteadyCosine, AmplitudeAndPhaseComeBackPerNode)
{
    TempFolder folder;
    CFieldIntegrated sums;
    // Exactly the time of sample 400, so the window holds samples 0 .. 399.
    const std::string base = RequestInFolder(folder, sums, 1e9, 400 * 1e-11);
    // Selects the memory mode, before InitField sets up the store.
    if (GetParam().memory)
        sums.SetMultiFrequency();
    CUmxQZH_IndanParam param;
    sums.InitField(3, 2, param, 0.001, 0, 0, 1e-11);
    sums.SetStride(6);
    const std::vector<double> amp = {1, 2, 0.5, 3, 0.25, 1.5};
    const std::vector<double> phase = {0, 0.3, -1.2, 2.0, 1.0, -0.5};
    FeedSteadyCosine(sums, amp, phase, 1e9, 1e-11);
    // A grid this small has no room for the pattern contour; only the export
    // may fail, never the distribution files.
    EXPECT_EQ(std::string(sums.GetLibError().GetError()).find("FIELD_DISTRIBUTION"), std::string::npos);
    std::string ampHeader;
    const std::vector<double> a = RawValues(base + "/fd.AMP", 3, 2, &ampHeader);
    const std::vector<double> p = RawValues(base + "/fd.FAZ", 3, 2);
    ASSERT_EQ(a.size(), amp.size());
    ASSERT_EQ(p.size(), amp.size());
    for (size_t n = 0; n < amp.size(); ++n) {
        EXPECT_NEAR(a[n], amp[n], 1e-9 * amp[n]) << "node " << n;
        // The sign flips because the phase is atan2(sin sum, cos sum): for A cos(wt + p) the sine
        // sum is proportional to -sin p and the cosine sum to cos p. Node 1, fed with 0.3,
        // therefore reads -0.3.
        EXPECT_NEAR(p[n], -phase[n], 1e-9) << "node " << n;
    }
    // 400 samples of 1e-11 s give the 4e-09 in the Time line.
    EXPECT_EQ(ampHeader, "#UMXGROFLD_nT 400|#UMXGROFLD_Time 4e-09");
    if (!GetParam().memory) {
        std::string sinHeader;
        RawValues(base + "/fd.SIN", 3, 2, &sinHeader);
        EXPECT_EQ(sinHeader, "#UMXGROFLD_nT 0|#UMXGROFLD_Time 0");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SteadyCosine,
                         ::testing::Values(ModeCase{"sums_in_files", false}, ModeCase{"sums_in_memory", true}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// Both modes get the same guide, frequency and window and differ in the keyword alone, which is
// what makes their .AMP files comparable byte for byte.
WaveguideTask DistributionGuide(const char *keyword)
{
    WaveguideTask task;
    task.length = 40;
    task.width = 24;
    task.runTime = 0.25;
    task.extraOutput = std::string(keyword) + " fd; 12; 0.05; 0.15;\n";
    return task;
}

}  // namespace

// Recomputes .AMP and .FAZ of a file-mode run from its own .SIN and .COS, then repeats the run in
// memory mode and compares the two .AMP files.
TEST(DistributionRun, AmpAndFazAreMadeFromTheSinAndCosSumsAndMemoryModeGivesTheSameAmp)
{
    TempFolder fileFolder;
    const std::string fileTask = fileFolder.Write("wg.tpl", DistributionGuide("FIELD_DISTRIBUTION").Text());
    CUmxQZHRectNode fileNode;
    runtest::LoadAndRun(fileNode, fileTask);
    ASSERT_FALSE(fileNode.IsError()) << fileNode.GetError();
    const int nX = fileNode.GetnX();
    const int nY = fileNode.GetnY();
    const std::string dir = Folder(fileTask);
    const std::vector<double> s = RawValues(dir + "/fd.SIN", nX, nY);
    const std::vector<double> c = RawValues(dir + "/fd.COS", nX, nY);
    const std::vector<double> amp = RawValues(dir + "/fd.AMP", nX, nY);
    const std::vector<double> faz = RawValues(dir + "/fd.FAZ", nX, nY);
    ASSERT_EQ(amp.size(), static_cast<size_t>(nX) * nY);
    const CFieldIntegrated &sums = fileNode.GetIndanOutput()->GetFieldIntegrated();
    const double window = sums.GetTmax() - sums.GetTmin();
    double largest = 0;
    for (size_t n = 0; n < amp.size(); ++n) {
        // Raw rows keep all bits of a double, so the comparison is exact. Rearranging the kernel's
        // formula in a way that rounds differently would fail here.
        EXPECT_EQ(amp[n], 2 * std::sqrt(s[n] * s[n] + c[n] * c[n]) / window) << "node " << n;
        EXPECT_EQ(faz[n], std::atan2(s[n], c[n])) << "node " << n;
        largest = std::max(largest, amp[n]);
    }
    // All-zero sums would satisfy both equations above, so the wave must really have arrived.
    EXPECT_GT(largest, 0.01) << "the wave never reached the window";

    TempFolder memoryFolder;
    const std::string memoryTask = memoryFolder.Write("wg.tpl", DistributionGuide("FIELD_DISTRIBUTION_M").Text());
    CUmxQZHRectNode memoryNode;
    runtest::LoadAndRun(memoryNode, memoryTask);
    ASSERT_FALSE(memoryNode.IsError()) << memoryNode.GetError();
    // Compares whole files, so the header lines have to agree as well as the values.
    EXPECT_EQ(ReadBytes(Folder(memoryTask) + "/fd.AMP"), ReadBytes(dir + "/fd.AMP"));
    EXPECT_FALSE(std::filesystem::exists(Folder(memoryTask) + "/fd.SIN"));
}

TEST(DistributionRun, SignalFileWithSeveralTonesNeedsTheMemoryMode)
{
    // The #FREQ line carries the two tones; the rows below it are the time and value pairs of the
    // pulse.
    const char sig[] = "#FREQ 10 12\r\n 0 0\r\n 0.5 1\r\n 1 0\r\n";
    struct Case
    {
        const char *keyword;
        // An empty string means the run must succeed.
        const char *error;
    };
    const Case cases[] = {
        {"FIELD_DISTRIBUTION", "Multi-frequency directional pattern needs FIELD_DISTRIBUTION_M (not FIELD_DISTRIBUTION)"},
        {"FIELD_DISTRIBUTION_M", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyword);
        TempFolder folder;
        WaveguideTask guide = DistributionGuide(c.keyword);
        guide.signal = "[pulse]";
        // The signal file is written next to the task before the run, since the guide refers to it
        // as [pulse].
        folder.Write("pulse.sig", sig);
        const std::string task = folder.Write("wg.tpl", guide.Text());
        CUmxQZHRectNode node;
        runtest::LoadAndRun(node, task);
        if (*c.error)
            EXPECT_STREQ(node.GetError(), c.error);
        else
            EXPECT_FALSE(node.IsError()) << node.GetError();
        const CFieldIntegrated &sums = node.GetIndanOutput()->GetFieldIntegrated();
        // The tones are counted in both modes, so the file-mode run fails over the mode and not
        // over an unread list.
        EXPECT_EQ(sums.GetFrequencyCount(), 2);
        if (!*c.error) {
            // Two tones in memory mode switch to the border store without the test setting
            // UMX_FORCE_BORDER.
            EXPECT_EQ(sums.IsBorder(), 1);
            EXPECT_EQ(sums.GetSumLength(), static_cast<size_t>(2 * sums.GetBorderSize()));
        }
    }
}

TEST(FrequencyList, NumbersAreScaledAndCutAtNinetyNine)
{
    std::string many;
    for (int i = 1; i <= 120; ++i)
        many += std::to_string(i) + " ";
    struct Case
    {
        std::string text;
        int count;
        double last;
    };
    // The 120 numbers stop at 99 entries, the empty text gives none, and reading ends at the first
    // word that is no number, so the 7 after x is dropped.
    const Case cases[] = {{"1 2 3", 3, 3e9}, {many, 99, 99e9}, {"", 0, 0}, {"1.5 x 7", 1, 1.5e9}};
    for (const Case &c : cases) {
        CFieldIntegrated sums;
        sums.SetFrequencyList(c.text.c_str(), 1e9);
        EXPECT_EQ(sums.GetFrequencyCount(), c.count) << c.text;
        // For the empty list the index is -1, which has to give 0 instead of reading outside the
        // list.
        EXPECT_EQ(sums.GetFrequencyAt(c.count - 1), c.last) << c.text;
    }
}

TEST(BorderStore, ForcedBorderOnALargeGridKeepsBandsAroundTheDefaultContourAndWritesNoAmp)
{
    gridtest::EnvGuard env;
    // The memory runs with a single tone above write an .AMP for the whole grid, so the border
    // store has to be forced here.
    env.Set("UMX_FORCE_BORDER", "1");
    TempFolder folder;
    CFieldIntegrated sums;
    const std::string base = RequestInFolder(folder, sums, 1e9, 2e-9);
    sums.SetMultiFrequency();
    CUmxQZH_IndanParam param;
    sums.InitField(200, 100, param, 0.001, 0, 0, 1e-10);
    int x0, x1, y0, y1;
    sums.GetBorder(x0, x1, y0, y1);
    EXPECT_EQ(sums.IsBorder(), 1);
    // The default contour runs from 10 to 190 and from 10 to 90; the limits lie one step outside
    // it.
    EXPECT_EQ(std::vector<int>({x0, x1, y0, y1}), std::vector<int>({9, 191, 9, 91}));
    // 191 - 9 + 1 = 183 nodes across. The size below equals 6 * 183 + 6 * 78 = 1098 + 468 = 1566,
    // against 20000 nodes of the full grid.
    EXPECT_EQ(sums.GetBorderWidth(), 183);
    EXPECT_EQ(sums.GetBorderMiddleRows(), 78);
    EXPECT_EQ(sums.GetBorderSize(), 1566);
    std::vector<double> nodes(6 * 200 * 100, 1.0);
    // Sample 21 lies at 2.1e-9, past the window end of 2e-9. Without it the missing .AMP below
    // would prove nothing.
    for (int k = 0; k <= 21; ++k)
        sums.Integrate(k, nodes.data(), k * 1e-10);
    EXPECT_FALSE(std::filesystem::exists(base + "/fd.AMP"));
}

// Several tones on a grid too small for the contour ten steps inside it:
// the store keeps no node instead of being sized by a negative count, and
// the export at the end of the window says why the step has no pattern.
TEST(BorderStore, AContourTooLargeForTheGridKeepsNoSumsAndTheExportSaysWhy)
{
    TempFolder folder;
    CFieldIntegrated sums;
    RequestInFolder(folder, sums, 1e10, 2e-11);
    sums.SetMultiFrequency();
    sums.SetFrequencyList("10 11 12", 1e9);
    CUmxQZH_IndanParam param;
    // The contour needs more than 20 steps per axis and the grid has 14. A negative count
    // converted to an unsigned size would make the allocation throw.
    ASSERT_NO_THROW(sums.InitField(14, 14, param, 0.001, 0, 0, 1e-12));
    EXPECT_EQ(sums.IsBorder(), 1);
    EXPECT_LT(sums.GetBorderSize(), 0);
    EXPECT_EQ(sums.GetSumLength(), 0u);
    // Setting up the store is not yet an error; the message appears once the window has closed.
    EXPECT_FALSE(sums.GetLibError().IsError()) << sums.GetLibError().GetError();
    std::vector<double> nodes(6 * 14 * 14, 1.0);
    // The window ends at 2e-11, that is at step 20, so 30 steps are sure to reach the export.
    for (int k = 0; k <= 30; ++k)
        sums.Integrate(k, nodes.data(), k * 1e-12);
    EXPECT_STREQ(sums.GetLibError().GetError(),
                 "Error when write output data file for directional pattern N of emitters along X axies < 1");
}

// Covers two failures: a folder that does not exist makes the open fail, and a link to /dev/full
// opens normally but refuses the data. In both cases InitField alone must set the status, without
// any Integrate call.
TEST(DistributionFiles, FailedOpenOrWriteSetsTheStatus)
{
    TempFolder folder;
    const std::string base = folder.Write("probe", "") + "dir";
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    // The link carries the name the kernel builds from "full", so its open follows the link to the
    // device.
    ASSERT_EQ(symlink("/dev/full", (base + "/full.SIN").c_str()), 0);
    struct Case
    {
        std::string name;
        std::string errorStart;
    };
    const Case cases[] = {
        {base + "/missing/fd", "Can't open file " + base + "/missing/fd.SIN of FIELD_DISTRIBUTION"},
        {base + "/full", "Can't write file " + base + "/full.SIN"},
    };
    for (const Case &c : cases) {
        CFieldIntegrated sums;
        sums.SetFileName(c.name.c_str());
        sums.SetFrequency(1e9);
        sums.SetTmin(0);
        sums.SetTmax(1e-9);
        CUmxQZH_IndanParam param;
        sums.InitField(30, 30, param, 0.001, 0, 0, 1e-11);
        ASSERT_TRUE(sums.GetLibError().IsError()) << c.name;
        // rfind with position 0 can match at the start only, so this is a prefix test and text
        // after the path is left open.
        EXPECT_EQ(std::string(sums.GetLibError().GetError()).rfind(c.errorStart, 0), 0u) << sums.GetLibError().GetError();
    }
}
