#include "validationfixtures.h"

#include "kernelgrid.h"
#include "memoryestimate.h"
#include "umxmemory.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

tpl::Project patternProject(int tones)
{
    tpl::Project p = project();
    p.patternOn = true;
    if (tones > 0) {
        tpl::Port q = filePort(1);
        q.signal.tones = tones;
        p.ports = {q};
    }
    return p;
}

// The default domain (0...240 x 0...80 mm at DELTA 1 mm: 241 x 81 nodes)
// and its neighbours: the grid's bytes per node, the pattern's tones, and
// where the free memory moves a one-tone pattern onto the contour.
TEST(MemoryEstimate, WorkedFiguresOfTheGridAndThePatternCases)
{
    struct Case
    {
        const char *what;
        int kernel;
        double xMax;
        double yMax;
        bool pattern;
        int tones;          // of the .sig port; 0 = no such port
        double freeBytes;
        double nodes;
        double kernelBytes;
        int patternTones;
        bool contour;
        double patternBytes;
    };
    const Case cases[] = {
        {"H-mode grid", 0, 240, 80, false, 0, 0, 19521, 1015092, 0, false, 0},
        {"X-mode grid", 1, 240, 80, false, 0, 0, 19521, 2479167, 0, false, 0},
        {"half a step rounds up to a further node", 0, 240.5, 80.49, false, 0, 0, 242.0 * 81, 242.0 * 81 * 52, 0,
         false, 0},
        {"single tone, free memory unknown", 0, 240, 80, true, 0, 0, 19521, 1015092, 1, false, 624672},
        {"single tone, the whole store a quarter of the free memory", 0, 240, 80, true, 0, 2498688, 19521, 1015092,
         1, false, 624672},
        {"single tone, a byte less free", 0, 240, 80, true, 0, 2498687, 19521, 1015092, 1, true, 54144},
        {"single tone, little free memory", 0, 240, 80, true, 0, 2000000, 19521, 1015092, 1, true, 54144},
        {"single tone on 31 rows keeps the whole grid", 0, 240, 30, true, 0, 1, 241.0 * 31, 241.0 * 31 * 52, 1,
         false, 241.0 * 31 * 32},
        {"single tone on 32 rows goes on the contour", 0, 240, 31, true, 0, 1, 241.0 * 32, 241.0 * 32 * 52, 1,
         true, (6.0 * 224 + 6.0 * 9) * 32},
        {"ten tones", 0, 240, 80, true, 10, 0, 19521, 1015092, 10, true, 297792},
        {"ten tones, whatever is free", 0, 240, 80, true, 10, 1e15, 19521, 1015092, 10, true, 297792},
        {"tones above the package limit", 0, 240, 80, true, 150, 0, 19521, 1015092, 99, true,
         (6.0 * 224 + 6.0 * 58) * 8 * 200},
        {"ten tones on 11 columns: nothing along X", 0, 10, 80, true, 10, 0, 11.0 * 81, 11.0 * 81 * 52, 10, true,
         6.0 * 58 * 8 * 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project p = c.pattern ? patternProject(c.tones) : project();
        p.kernel = c.kernel;
        p.xMax = c.xMax;
        p.yMax = c.yMax;
        const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, c.freeBytes);
        EXPECT_EQ(e.nodes, c.nodes);
        EXPECT_EQ(e.kernelBytes, c.kernelBytes);
        EXPECT_EQ(e.patternOn, c.pattern);
        EXPECT_EQ(e.patternTones, c.patternTones);
        EXPECT_EQ(e.maxTones, c.tones);
        EXPECT_EQ(e.patternContour, c.contour);
        EXPECT_EQ(e.patternBytes, c.patternBytes);
    }
}

// The topology, the field frames and the kernel's own grid, one node wider
// each way, change nothing of the estimate.
TEST(MemoryEstimate, TheKernelsOwnWeighingDoesNotLeakIntoTheEstimate)
{
    tpl::Project p = patternProject(0);
    p.topology = true;
    p.fieldExport = 2;
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 0);
    EXPECT_EQ(e.nodes, 19521.0);
    EXPECT_EQ(e.kernelBytes, 1015092.0);
    EXPECT_EQ(e.patternBytes, 624672.0);
}

TEST(MemoryEstimate, PortsWithoutASigFileDoNotCountTones)
{
    tpl::Project p = patternProject(10);
    p.ports.first().active = false; // passive and not excited: no .sig file
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 0);
    EXPECT_EQ(e.maxTones, 0);
    EXPECT_EQ(e.patternTones, 1);
    EXPECT_EQ(e.patternBytes, 624672.0);
}

// A domain far larger than any machine still has its estimate, and no
// refusal of the kernel's set-up: an error of the Check is for what no
// 64-bit kernel can address, a warning of the memory line for what this
// machine cannot hold.
TEST(MemoryEstimate, AGridBeyondEveryMachineIsRefusedOnlyPastTheAddressSpace)
{
    tpl::Project p = project();
    p.delta = 0.001; // 240,001 x 80,001 nodes: about 1 TB in H mode
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 16e9);
    EXPECT_EQ(e.nodes, 240001.0 * 80001);
    EXPECT_EQ(e.kernelBytes, 240001.0 * 80001 * 52);
    const tpl::KernelStepGrid step = tpl::kernelStepGrid(p);
    EXPECT_LT(step.memoryNeed, kAddressSpaceBytes);
    EXPECT_EQ(step.memoryRefusal, "");
    EXPECT_TRUE(step.placesBlocks());
    p.delta = 0.00001; // 2.4e7 x 8e6 nodes: 6 PB
    p.runTime = 0.01;
    const tpl::KernelStepGrid beyond = tpl::kernelStepGrid(p);
    EXPECT_GT(beyond.memoryNeed, kAddressSpaceBytes);
    EXPECT_EQ(beyond.memoryRefusal.rfind("Not enough memory: the grid and its files need ", 0), 0u)
        << beyond.memoryRefusal;
    EXPECT_EQ(beyond.memoryRefusal.find("available"), std::string::npos) << beyond.memoryRefusal;
    EXPECT_FALSE(beyond.placesBlocks());
}

TEST(MemoryEstimate, EmptyGridOrDomainGivesNoEstimate)
{
    const std::function<void(tpl::Project &)> breaks[] = {
        [](tpl::Project &p) { p.delta = 0; },
        [](tpl::Project &p) { p.delta = std::nan(""); },
        [](tpl::Project &p) { p.xMax = p.xMin; },
        [](tpl::Project &p) { p.yMax = p.yMin - 1; },
    };
    for (const auto &breakIt : breaks) {
        tpl::Project p = patternProject(10);
        breakIt(p);
        const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 0);
        EXPECT_EQ(e.nodes, 0.0);
        EXPECT_EQ(e.kernelBytes, 0.0);
        EXPECT_FALSE(e.patternOn);
        EXPECT_EQ(e.patternBytes, 0.0);
    }
}

TEST(MemoryEstimate, ByteSizeTextsAtEachUnitBoundary)
{
    const double gb = 1024.0 * 1024 * 1024;
    struct Case
    {
        double bytes;
        const char *english;
        const char *russian;
    };
    const Case cases[] = {
        {0, "0 B", "0 Б"},
        {1023, "1023 B", "1023 Б"},
        {1024, "1 KB", "1 КБ"},
        {1600, "2 KB", "2 КБ"},
        {1024.0 * 1024 - 1, "1024 KB", "1024 КБ"},
        {1024.0 * 1024, "1 MB", "1 МБ"},
        {1.5 * gb, "1.5 GB", "1.5 ГБ"},
        {10 * gb - 1, "10.0 GB", "10.0 ГБ"},
        {12 * gb, "12 GB", "12 ГБ"},
    };
    for (const Case &c : cases) {
        {
            Language english(true);
            EXPECT_EQ(tpl::formatByteSize(c.bytes), QString::fromUtf8(c.english));
        }
        Language russian(false);
        EXPECT_EQ(tpl::formatByteSize(c.bytes), QString::fromUtf8(c.russian));
    }
}

} // namespace
