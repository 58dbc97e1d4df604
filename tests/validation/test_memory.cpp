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

// The default domain (0...240 x 0...80 mm at DELTA 1 mm) on the kernel's
// grid of 242 x 82 nodes, which reaches a node past each far side; what
// the step holds at its fullest, by what the task asks for.
TEST(MemoryEstimate, FiguresOfTheDefaultDomainAsTheKernelWeighsThem)
{
    constexpr double nodes = 242.0 * 82;
    constexpr double hArrays = 2 * (2 * nodes + 32) * 8;
    constexpr double xArrays = 2 * (6 * nodes + 32) * 8;
    // One CR LF and 242 doubles a row.
    constexpr double grid = 82 * (2 + 8 * 242);
    // The border contour ten steps inside: 225 columns by six rows, 60
    // rows by six columns.
    constexpr double border = (225 + 60) * 6;
    struct Case
    {
        const char *what;
        int kernel;
        bool topology;
        int fields;
        bool pattern;
        int tones;          // of the .sig port; 0 = no such port
        double freeBytes;
        double kernelBytes;
        int patternTones;
        bool contour;
        double patternBytes;
    };
    const Case cases[] = {
        {"H-mode grid", 0, false, 0, false, 0, 0, hArrays, 0, false, 0},
        {"X-mode grid", 1, false, 0, false, 0, 0, xArrays, 0, false, 0},
        {"H-mode topology: one grid of permittivity", 0, true, 0, false, 0, 0, hArrays + grid, 0, false, 0},
        {"X-mode topology: four grids of media", 1, true, 0, false, 0, 0, xArrays + 4 * grid, 0, false, 0},
        {"field frames, the topology smaller than a frame's four", 1, true, 2, false, 0, 0, xArrays + 4 * grid, 0,
         false, 0},
        {"field frames alone", 0, false, 1, false, 0, 0, hArrays + grid, 0, false, 0},
        // The amplitude and phase of the whole grid take more room than the
        // topology built before them: it adds nothing, a frame beside them does.
        {"single tone, free memory unknown", 0, true, 0, true, 0, 0, hArrays, 1, false, 4 * 8 * nodes},
        {"single tone with frames", 0, true, 1, true, 0, 0, hArrays + grid, 1, false, 4 * 8 * nodes},
        {"single tone, free memory four times the whole store", 0, true, 0, true, 0, 4 * 32 * nodes, hArrays, 1,
         false, 4 * 8 * nodes},
        {"single tone, a byte less free", 0, false, 0, true, 0, 4 * 32 * nodes - 4, hArrays, 1, true,
         2 * 8 * border * 2},
        {"ten tones", 0, false, 0, true, 10, 0, hArrays, 10, true, 2 * 8 * border * 11},
        {"ten tones beside a topology", 0, true, 0, true, 10, 0, hArrays + grid - 2 * 8 * border, 10, true,
         2 * 8 * border * 11},
        {"tones above the package limit", 0, false, 0, true, 150, 0, hArrays, 99, true, 2 * 8 * border * 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project p = c.pattern ? patternProject(c.tones) : project();
        p.kernel = c.kernel;
        p.topology = c.topology;
        p.fieldExport = c.fields;
        const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, c.freeBytes);
        EXPECT_EQ(e.nodes, nodes);
        EXPECT_EQ(e.kernelBytes, c.kernelBytes);
        EXPECT_EQ(e.patternOn, c.pattern);
        EXPECT_EQ(e.patternTones, c.patternTones);
        EXPECT_EQ(e.patternContour, c.contour);
        EXPECT_EQ(e.patternBytes, c.patternBytes);
    }
}

TEST(MemoryEstimate, PortsWithoutASigFileDoNotCountTones)
{
    tpl::Project p = patternProject(10);
    p.ports.first().active = false; // passive and not excited: no .sig file
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 0);
    EXPECT_EQ(e.maxTones, 0);
    EXPECT_EQ(e.patternTones, 1);
    EXPECT_EQ(e.patternBytes, 4 * 8 * 242.0 * 82);
}

// A contour ten steps inside a grid of 12 columns keeps only the rows of
// its sides, as the kernel's store does.
TEST(MemoryEstimate, NarrowGridKeepsWhatTheKernelsContourKeeps)
{
    tpl::Project p = patternProject(10);
    p.xMax = 10;
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 0);
    EXPECT_EQ(e.nodes, 12.0 * 82);
    EXPECT_EQ(e.patternBytes, 2 * 8 * ((3 - 9 + 1) + 60) * 6.0 * 11);
}

// A domain far larger than any machine still has its figure: an error of
// the Check is for what no machine can hold, a warning of the memory line
// for what this one cannot.
TEST(MemoryEstimate, AGridBeyondEveryMachineIsRefusedOnlyPastTheAddressSpace)
{
    tpl::Project p = project();
    p.delta = 0.001; // 240,002 x 80,002 nodes: about 0.6 TB in H mode
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 16e9);
    EXPECT_EQ(e.nodes, 240002.0 * 80002);
    const tpl::KernelStepGrid step = tpl::kernelStepGrid(p);
    EXPECT_EQ(step.memoryNeed, e.kernelBytes + e.patternBytes);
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
