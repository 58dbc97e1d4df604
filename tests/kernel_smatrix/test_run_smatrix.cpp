// A run of a guide with SMATRIX leaves the column of the excited port in the
// S-matrix file: a matched straight guide passes the wave on, a shorted one
// sends it back.
#include "runtesthelpers.h"
#include "umxsmatrixfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using runtest::TempFolder;
using runtest::WaveguideTask;

struct Column
{
    double s11 = -1;
    double s21 = -1;
};

// Runs the guide with a steady sine at 12 GHz and reads |S11| and |S21|
// from the S-matrix file the run wrote.
Column RunGuide(WaveguideTask task)
{
    task.signal = "1";
    task.runTime = 3;
    task.extraOutput = "SMATRIX sm; 12; 2; 3;\n";
    TempFolder folder;
    const std::string path = folder.Write("guide.tpl", task.Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, path);
    EXPECT_FALSE(node.IsError()) << node.GetError();
    SmtFileData data;
    const std::string sMatrix = path.substr(0, path.rfind('/')) + "/sm.s";
    EXPECT_EQ(ReadSMatrixFile(sMatrix.c_str(), data), 0) << sMatrix;
    Column column;
    if (data.FrequencyCount() != 1 || data.layouts[0].Dimension() != 2)
        return column;
    EXPECT_NEAR(data.frequencies.dFreq[0], 12e9, 1e-3);
    const std::vector<SmtComplex> &m = data.matrices[0];
    // The excited port's column is filled, the other one not yet.
    EXPECT_EQ(m[1].re, kSmtNotComputed);
    column.s11 = std::hypot(m[0].re, m[0].im);
    column.s21 = std::hypot(m[2].re, m[2].im);
    std::printf("|S11| = %.4f  |S21| = %.4f\n", column.s11, column.s21);
    return column;
}

TEST(RunSMatrix, AMatchedStraightGuidePassesTheWaveToTheFarPort)
{
    // Measured: |S11| = 0.0001, |S21| = 0.9999.
    const Column column = RunGuide(WaveguideTask());
    EXPECT_LT(column.s11, 0.02);
    EXPECT_NEAR(column.s21, 1.0, 0.02);
}

TEST(RunSMatrix, AShortedGuideSendsTheWaveBack)
{
    // A metal wall across the guide halfway; the far port hears nothing.
    WaveguideTask task;
    task.extraBlocks = "BLOCK 5;\nRECT_STAT METAL; 60; 62; 0; 24;\nEND_B\n";
    task.extraBlockCount = 1;
    // Measured: |S11| = 0.9998, |S21| = 0.0000.
    const Column column = RunGuide(task);
    EXPECT_NEAR(column.s11, 1.0, 0.02);
    EXPECT_LT(column.s21, 0.01);
}

}  // namespace
