// Lossless guides after a run past 100 ns, where the printed time column is
// a few per cent of a step off: the S-matrix must not show them active.
#include "runtesthelpers.h"

#include <gtest/gtest.h>

namespace {

using runtest::LoadAndRun;
using runtest::LongSteadyGuide;
using runtest::ReadThroughWave;
using runtest::TempFolder;
using runtest::ThroughWave;

TEST(LongRunSMatrix, LosslessGuidesNeverLookActive)
{
    struct Case
    {
        const char *what;
        double delta;
        std::string slab;
        bool matched;  // nothing in the guide: all of the wave goes through
    };
    const Case cases[] = {
        {"an empty guide at 0.5 mm", 0.5, "", true},
        {"a slab of eps 4 at 1 mm", 1, "RECT_STAT 4; 10; 20; 2; 22;", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string task = folder.Write("wg.tpl", LongSteadyGuide(c.delta, c.slab).Text());
        CUmxQZHRectNode node;
        LoadAndRun(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        const ThroughWave wave = ReadThroughWave(task.substr(0, task.rfind('/')) + "/wg.s");
        EXPECT_LE(wave.power, 1 + 2e-5);
        EXPECT_GE(wave.power, 0.999);
        if (c.matched)
            EXPECT_NEAR(wave.s21, 1, 1e-5);
        else
            EXPECT_LT(wave.s21, 0.99);
    }
}

}  // namespace
