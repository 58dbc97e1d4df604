// The node update of the one-value-per-node grid: the rule for one node,
// the run lengths of a row, the frame the sweep never writes, and the
// independence of the result from the order of rows and nodes.
#include "hgridtesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace hgridtest;

namespace {

// Five nodes a row, three rows; the run starts at the middle row's second node.
struct SmallRows
{
    std::vector<double> field = std::vector<double>(30);
    std::vector<double> admittance = std::vector<double>(30);
    SmallRows()
    {
        for (size_t i = 0; i < field.size(); ++i)
            field[i] = 0.5 + 0.25 * static_cast<double>(i);
        for (size_t n = 0; n < 15; ++n) {
            admittance[2 * n] = 0;
            admittance[2 * n + 1] = 0.5;
        }
    }
    double *Run() { return field.data() + 2 * 6; }
    const double *RunAdmittance() const { return admittance.data() + 2 * 6; }
};

TEST(ScalarSweep, VacuumNodeIsHalfTheNeighbourSumMinusItsOwnOldValue)
{
    for (int phase = 0; phase < 2; ++phase) {
        SmallRows rows;
        const std::vector<double> before = rows.field;
        if (phase == 0)
            CUmxQZHRectNode::SweepKernel1(rows.Run(), rows.RunAdmittance(), 1, 10);
        else
            CUmxQZHRectNode::SweepKernel2(rows.Run(), rows.RunAdmittance(), 1, 10);
        const int o = 1 - phase;
        const int n = 6;
        const double sum = before[2 * (n - 1) + o] + before[2 * (n + 1) + o] + before[2 * (n - 5) + o]
                         + before[2 * (n + 5) + o];
        for (size_t i = 0; i < before.size(); ++i) {
            if (i == static_cast<size_t>(2 * n + phase))
                EXPECT_EQ(rows.field[i], sum * 0.5 - before[i]) << "phase " << phase;
            else
                EXPECT_EQ(rows.field[i], before[i]) << "phase " << phase << " value " << i;
        }
    }
}

TEST(ScalarSweep, RunLengthsZeroOneAndOdd)
{
    for (const int m : {0, 1, 2, 3}) {
        SmallRows rows;
        const std::vector<double> before = rows.field;
        CUmxQZHRectNode::SweepKernel1(rows.Run(), rows.RunAdmittance(), m, 10);
        for (int n = 0; n < 15; ++n) {
            const bool inRun = n >= 6 && n < 6 + m;
            EXPECT_EQ(rows.field[2 * n] != before[2 * n], inRun) << "m " << m << " node " << n;
        }
    }
}

// A grid with arbitrary values and media: the frame keeps its values, the
// interior follows the rule with the admittance pair of each node, and
// sweeping rows one by one from the top gives the same bits.
TEST(ScalarSweep, FrameKeptInteriorFollowsTheRuleRowOrderIrrelevant)
{
    TempFolder folder;
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("g.tpl", TaskText({{"RECT_STAT 2; 0; 4; 0; 4;", 8, 8}}, 20))));
    const int nX = grid.GetnX();
    const int nY = grid.GetnY();
    const int64_t nodes = grid.GetNumNode();
    double *field = const_cast<double *>(grid.GetNodeArray());
    double *c = grid.Admittances();
    for (int64_t n = 0; n < nodes; ++n) {
        field[2 * n] = std::sin(0.7 * static_cast<double>(n));
        field[2 * n + 1] = std::cos(0.3 * static_cast<double>(n));
        c[2 * n] = n % 7 == 0 ? 8.0 : (n % 11 == 0 ? -0.3 : 0.0);
        c[2 * n + 1] = 2 / (std::fabs(c[2 * n]) + 4);
    }
    const std::vector<double> before(field, field + 2 * nodes);
    for (int phase = 0; phase < 2; ++phase) {
        std::memcpy(field, before.data(), before.size() * sizeof(double));
        grid.SweepRows(phase, 1, nY - 2);
        const std::vector<double> whole(field, field + 2 * nodes);
        std::memcpy(field, before.data(), before.size() * sizeof(double));
        for (int row = nY - 2; row >= 1; --row)
            grid.SweepRows(phase, row, 1);
        EXPECT_EQ(0, std::memcmp(whole.data(), field, whole.size() * sizeof(double))) << "phase " << phase;

        const int o = 1 - phase;
        for (int row = 0; row < nY; ++row) {
            for (int column = 0; column < nX; ++column) {
                const int64_t n = static_cast<int64_t>(row) * nX + column;
                const bool frame = row == 0 || row == nY - 1 || column == 0 || column == nX - 1;
                double expected = before[2 * n + phase];
                if (!frame) {
                    double r = before[2 * (n - 1) + o] + before[2 * (n + 1) + o];
                    r = r + before[2 * (n - nX) + o];
                    r = r + before[2 * (n + nX) + o];
                    r = r + c[2 * n] * before[2 * n + o];
                    expected = r * c[2 * n + 1] - before[2 * n + phase];
                }
                ASSERT_EQ(whole[2 * n + phase], expected) << "phase " << phase << " node " << column << "," << row;
                ASSERT_EQ(whole[2 * n + o], before[2 * n + o]) << "phase " << phase << " wrote the other component";
            }
        }
    }
}

}  // namespace
