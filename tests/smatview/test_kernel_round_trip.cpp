// The S-matrix file of a real kernel run read as curves: every computed
// element equals what the S-matrix file reader gives, and the column the run
// did not compute gives no samples.
#include "runtesthelpers.h"
#include "smatviewtesthelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(KernelRoundTrip, TheExcitedColumnReadsAsWrittenAndTheOtherGivesNoSamples)
{
    runtest::WaveguideTask task;
    task.signal = "1";
    task.runTime = 3;
    task.extraOutput = "SMATRIX sm; 12; 2; 3;\n";
    runtest::TempFolder folder;
    const std::string taskPath = folder.Write("guide.tpl", task.Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, taskPath);
    ASSERT_FALSE(node.IsError()) << node.GetError();

    const std::string path = taskPath.substr(0, taskPath.rfind('/')) + "/sm.s";
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    ASSERT_EQ(data.layouts[0].Dimension(), 2);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            SCOPED_TRACE(std::to_string(i) + std::to_string(j));
            const smatviewtest::Reading r = smatviewtest::Read(path, {i, 1, j, 1});
            const SmtComplex &written = data.matrices[0][static_cast<size_t>((i - 1) * 2 + j - 1)];
            if (written.re == kSmtNotComputed) {
                EXPECT_LT(r.count, 1);
                EXPECT_TRUE(r.values.empty());
                continue;
            }
            ASSERT_EQ(r.count, 1);
            EXPECT_EQ(r.x[0], data.frequencies.dFreq[0]);
            EXPECT_EQ(r.values[0].re, written.re);
            EXPECT_EQ(r.values[0].im, written.im);
        }
    }
    // The run excites port 1: column 1 is there, column 2 is not.
    EXPECT_EQ(smatviewtest::Read(path, {2, 1, 1, 1}).count, 1);
    EXPECT_LT(smatviewtest::Read(path, {1, 1, 2, 1}).count, 1);
}

}  // namespace
