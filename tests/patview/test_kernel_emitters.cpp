// The emitter file a kernel run leaves with a field distribution is the
// input of the pattern viewer: it loads and gives a finite, non-zero pattern.
#include "c2darray.h"
#include "runtesthelpers.h"
#include "umxqzhrectnode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(KernelEmitters, RunWithAFieldDistributionGivesAPattern)
{
    gridtest::TempFolder folder;
    runtest::WaveguideTask guide;
    guide.length = 40;
    guide.width = 24;
    guide.runTime = 0.25;
    guide.extraOutput = "FIELD_DISTRIBUTION fd; 12; 0.05; 0.15;\n";
    const std::string task = folder.Write("wg.tpl", guide.Text());
    {
        CUmxQZHRectNode node;
        runtest::LoadAndRun(node, task);
        ASSERT_FALSE(node.IsError()) << node.GetError();
    }
    const std::string emitters = task.substr(0, task.rfind('/')) + "/fd.DAT";
    c2DArray array;
    array.CalcToFile(emitters.c_str(), (emitters + "~~tempDia").c_str());
    ASSERT_FALSE(array.IsError()) << array.GetError();
    EXPECT_GT(array.GetEmitterCount(), 3);
    EXPECT_DOUBLE_EQ(array.GetFrequencyGHz(), 12);
    EXPECT_TRUE(std::isfinite(array.GetKND()));
    EXPECT_GT(array.GetKND(), 0);
    double highest = 0;
    for (int i = 0; i < array.GetAngleCount(); ++i) {
        ASSERT_TRUE(std::isfinite(array.GetAmplitude(i))) << i;
        highest = std::max(highest, array.GetAmplitude(i));
    }
    EXPECT_GT(highest, 0.5);
    EXPECT_LE(highest, 1.0);
}
