// The topology file: block-list text, grid keys and the four media grids
// derived back from the update coefficients of the prepared grid.
#include "fieldtesthelpers.h"

#include "umxqzh_blocklist.h"

#include <cstring>

using namespace fieldtest;

namespace {

// A 12 x 12 mm box, a dielectric square with Δε = 2 linked at (3, 4) mm and
// a lossy square (Y = 0.5) at (7, 7) mm.
std::string TopologyTask()
{
    // Limits of 0 to 2 mm on both axes, moved by the link at (3, 4), cover x from 3 to 5 mm and y
    // from 4 to 6 mm.
    std::vector<gridtest::Block> blocks = {
        {"RECT_STAT 2; 0; 2; 0; 2;", 3, 4},
    };
    std::string text = gridtest::TaskText(blocks, 12);
    const std::string from = "#OUTPUT\nFILE res;\n";
    // If the task text lacked the FILE line, find would give npos and replace would throw, so the
    // output can't stay off unnoticed.
    text.replace(text.find(from), from.size(), from + "TOPOLOGY;\n");
    return text;
}

// Reads grid number index from the block of grids that begins at start. A row takes 2 + 8 * nX
// bytes: for nX = 3 and nY = 2 a grid is 52 bytes, so grid 1 begins at start + 52. There is no
// bounds check, so the caller must have compared the file size first.
std::vector<double> Grid(const std::string &bytes, size_t start, int index, int nX, int nY)
{
    std::vector<double> values;
    size_t at = start + static_cast<size_t>(index) * nY * (2 + 8 * static_cast<size_t>(nX));
    for (int j = 0; j < nY; ++j) {
        at += 2;
        for (int i = 0; i < nX; ++i, at += 8) {
            double v = 0;
            // The two bytes before each row leave the numbers unaligned, so they are copied out
            // instead of being read through a double pointer.
            std::memcpy(&v, bytes.data() + at, 8);
            values.push_back(v);
        }
    }
    return values;
}

}  // namespace

TEST(TopologyFile, CarriesBlockTextGridKeysAndPermittivityDerivedFromCoefficients)
{
    TempFolder folder;
    const std::string task = folder.Write("res.tpl", TopologyTask());
    gridtest::RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    const std::string bytes = ReadBytes(Folder(task) + "/res.tt");
    ASSERT_FALSE(bytes.empty());

    // Lengths are in metres. Each axis gives its link offset, then the upper limit before the
    // lower one.
    const std::string head = "#UMX_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\nRECT_STAT \n2\n\n\n\n"
                             "0.003 0.002 0 0.004 0.002 0 1 ";
    ASSERT_EQ(bytes.compare(0, head.size(), head), 0) << bytes.substr(0, 200);
    const std::string keys = "#BlockListEnd\r\n#UMXGROFLD_nT 0\r\n#UMXGROFLD_Time 0\r\n#UMXGROFLD_Delta 0.001\r\n"
                             "#UMXGROFLD_Xmin 0\r\n#UMXGROFLD_Ymin 0\r\n#UMXGROFLD_nX "
                             + std::to_string(nX) + "\r\n#UMXGROFLD_nY " + std::to_string(nY);
    const size_t keysAt = bytes.find(keys);
    ASSERT_NE(keysAt, std::string::npos);
    const size_t grids = keysAt + keys.size();
    // An exact size proves that four grids follow the nY digits directly and that nothing comes
    // after them.
    ASSERT_EQ(bytes.size(), grids + 4 * static_cast<size_t>(nY) * (2 + 8 * static_cast<size_t>(nX)));

    const std::vector<double> eps = Grid(bytes, grids, 0, nX, nY);
    const std::vector<double> density = Grid(bytes, grids, 1, nX, nY);
    const std::vector<double> loss = Grid(bytes, grids, 2, nX, nY);
    const std::vector<double> induction = Grid(bytes, grids, 3, nX, nY);
    const double *c = node.GetCoefficientArray();
    for (int n = 0; n < nX * nY; ++n) {
        // A node has six coefficients. Where the permittivity is 3, the second one must be 8, as 1
        // + 8 / 4 = 3.
        EXPECT_DOUBLE_EQ(eps[n], 1 + c[6 * n + 1] / 4) << "node " << n;
        EXPECT_EQ(density[n], 0) << "node " << n;
        EXPECT_EQ(loss[n], c[6 * n + 2]) << "node " << n;
        EXPECT_EQ(induction[n], 0) << "node " << n;
    }
    // Inside the square the medium is back to ε = 1 + Δε; far from it vacuum.
    EXPECT_DOUBLE_EQ(eps[gridtest::NodeIndex(4, 5, nX)], 3.0);
    EXPECT_DOUBLE_EQ(eps[gridtest::NodeIndex(10, 10, nX)], 1.0);
}

// The task is the same but without the TOPOLOGY line. Preparation must succeed, or the missing
// file would prove nothing.
TEST(TopologyFile, NoFileWhileTheOutputIsOff)
{
    TempFolder folder;
    const std::string task = folder.Write("res.tpl", gridtest::TaskText({{"RECT_STAT 2; 0; 2; 0; 2;", 3, 4}}, 12));
    gridtest::RectNodeProbe node;
    gridtest::LoadAndPrepare(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_FALSE(std::filesystem::exists(Folder(task) + "/res.tt"));
}

TEST(BlockListText, ChainEndingAtAnEmptyRecordGivesOnlyTheFrameLines)
{
    CUmxQZH_BlockList empty;
    std::string text = "old";
    EXPECT_EQ(empty.GetBlockListText(text), 1);
    EXPECT_EQ(text, "#BlockListBegin\n#BlockListEnd");
}
