// The empty guide of the X mode's long-run test, computed with one value
// per node: after a run past 100 ns it must not look active either.
#include "runhtesthelpers.h"

#include <gtest/gtest.h>

namespace {

using runhtest::Folder;
using runhtest::TempFolder;

TEST(LongRunSMatrixH, AnEmptyGuideAtHalfAMillimetreStaysLossless)
{
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", runtest::LongSteadyGuide(0.5, "").Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const runtest::ThroughWave wave = runtest::ReadThroughWave(Folder(task) + "/wg.s");
    EXPECT_LE(wave.power, 1 + 2e-5);
    EXPECT_NEAR(wave.s21, 1, 1e-5);
}

}  // namespace
