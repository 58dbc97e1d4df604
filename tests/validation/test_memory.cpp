#include "validationfixtures.h"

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

TEST(MemoryEstimate, FiguresOfTheDefaultDomainAndThePatternCases)
{
    struct Case
    {
        const char *what;
        int kernel;
        bool pattern;
        int tones;          // of the .sig port; 0 = no such port
        double freeBytes;
        double kernelBytes;
        int patternTones;
        bool contour;
        double patternBytes;
    };
    const Case cases[] = {
        {"H-mode grid", 0, false, 0, 0, 1015092, 0, false, 0},
        {"X-mode grid", 1, false, 0, 0, 2479167, 0, false, 0},
        {"single tone, free memory unknown", 0, true, 0, 0, 1015092, 1, false, 624672},
        {"single tone, enough free memory", 0, true, 0, 2498688, 1015092, 1, false, 624672},
        {"single tone, little free memory", 0, true, 0, 2000000, 1015092, 1, true, 54144},
        {"ten tones", 0, true, 10, 0, 1015092, 10, true, 297792},
        {"tones above the package limit", 0, true, 150, 0, 1015092, 99, true,
         (6.0 * 224 + 6.0 * 58) * 8 * 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project p = c.pattern ? patternProject(c.tones) : project();
        p.kernel = c.kernel;
        const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, c.freeBytes);
        EXPECT_EQ(e.nodes, 19521.0);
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
    EXPECT_EQ(e.patternBytes, 624672.0);
}

TEST(MemoryEstimate, NarrowGridAddsNothingAlongTheShortAxis)
{
    tpl::Project p = patternProject(10);
    p.xMax = 10; // nx = 11, below the 17 nodes of the margin
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(p, 0);
    EXPECT_EQ(e.patternBytes, 6.0 * 58 * 8 * 22);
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
