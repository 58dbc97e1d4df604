// The topology file of the one-value-per-node build: the block list, the
// grid keys with the step's start time, and one grid of relative
// permittivity read back from the node admittances.
#include "runhtesthelpers.h"

#include "umxoutputformat.h"
#include "umxqzh_blocklist.h"

#include <algorithm>

using namespace runhtest;

namespace {

struct Medium
{
    const char *name;
    const char *addition;  // material field: relative permittivity minus 1
    int x0;                // link point of a 3 x 3 mm square, mm
    int y0;
    double written;        // what the file holds inside the square
};

// Every square of additions around the near-4 band, eps 0 and a plain value.
const Medium kMedia[] = {
    {"eps_3", "2", 0, 2, 3.0},
    {"eps_0_from_addition_minus_1", "-1", 6, 2, 0.0},
    {"eps_5_lands_above_the_band", "4", 12, 2, 5.004},
    {"eps_5_002_lands_above_the_band", "4.002", 12, 9, 5.004},
    {"eps_4_999_lands_below_the_band", "3.999", 0, 9, 4.996},
    {"eps_5_01_is_outside_the_band", "4.01", 6, 9, 5.01},
};

constexpr int kXmin = -2;
constexpr int kSquare = 3;

std::string TopologyTask()
{
    std::string text = "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN " + std::to_string(kXmin)
                     + ";\nX_MAX 20;\nY_MIN 0;\nY_MAX 16;\nDELTA 1;\nTIME 0.5; 1;\nFREQ 30;\n#END_PARM\n#TOPOLOGY\n";
    int block = 0;
    for (const Medium &m : kMedia)
        text += "BLOCK " + std::to_string(++block) + ";\nRECT_STAT " + m.addition + "; 0; " + std::to_string(kSquare)
              + "; 0; " + std::to_string(kSquare) + ";\nEND_B\n";
    text += "#END_TOPOLOGY\n#LINK_LIST\n";
    block = 0;
    for (const Medium &m : kMedia)
        text += "T " + std::to_string(++block) + "; " + std::to_string(m.x0) + "; " + std::to_string(m.y0) + ";\n";
    return text + "#END_LINK\n#OUTPUT\nFILE res;\nTOPOLOGY;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
}

// The square a node lies in strictly (its border nodes may be shared with
// the vacuum around it), or null.
const Medium *InsideOf(int column, int row)
{
    const int x = kXmin + column;
    for (const Medium &m : kMedia) {
        if (x > m.x0 && x < m.x0 + kSquare && row > m.y0 && row < m.y0 + kSquare)
            return &m;
    }
    return nullptr;
}

bool IsOnSquareBorder(int column, int row)
{
    const int x = kXmin + column;
    for (const Medium &m : kMedia) {
        if (x >= m.x0 && x <= m.x0 + kSquare && row >= m.y0 && row <= m.y0 + kSquare)
            return !InsideOf(column, row);
    }
    return false;
}

}  // namespace

// Header lines as the readers expect them, exactly nY rows of nX raw doubles
// with nothing after the last value, vacuum 1, and the permittivity of every
// square with the near-4 band moved to 4.996 / 5.004.
TEST(TopologyFileH, OneRawGridOfRelativePermittivityAfterTheHeader)
{
    ResetOutputFormats();
    TempFolder folder;
    const std::string task = folder.Write("res.tpl", TopologyTask());
    StepProbe node;
    ASSERT_TRUE(node.Prepare(task)) << node.GetError();
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    ASSERT_EQ(node.GetnT(), 0);

    const std::string bytes = ReadBytes(Folder(task) + "/res.tt");
    ASSERT_FALSE(bytes.empty()) << "no topology file";
    const TopologyFile file = ParseTopology(bytes, nX, nY);
    ASSERT_TRUE(file.wellFormed) << "rows of CR LF and " << nX << " raw values expected, file of " << bytes.size()
                                 << " bytes";

    std::string blocks;
    node.GetIndanTopology()->GetBlockList()->GetBlockListText(blocks);
    ASSERT_EQ(blocks.rfind("#BlockListBegin\n", 0), 0u);
    const std::string header = "#UMX_TopologyOutputFile FormVer2.0 2000\r\n" + blocks
                             + "\r\n#UMXGROFLD_nT 0\r\n#UMXGROFLD_Time 5e-10\r\n#UMXGROFLD_Delta 0.001\r\n"
                               "#UMXGROFLD_Xmin -0.002\r\n#UMXGROFLD_Ymin 0\r\n#UMXGROFLD_nX "
                             + std::to_string(nX) + "\r\n#UMXGROFLD_nY " + std::to_string(nY);
    EXPECT_EQ(file.header, header);

    std::vector<const Medium *> seen;
    for (int row = 0; row < nY; ++row) {
        for (int column = 0; column < nX; ++column) {
            SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
            const double value = file.rows[row][column];
            EXPECT_FALSE(value > 4.996 && value < 5.004) << value << " lies in the band";
            if (const Medium *m = InsideOf(column, row)) {
                SCOPED_TRACE(m->name);
                seen.push_back(m);
                if (m->written == 0)
                    EXPECT_NEAR(value, 0.0, 1e-12);
                else
                    EXPECT_DOUBLE_EQ(value, m->written);
            } else if (!IsOnSquareBorder(column, row)) {
                EXPECT_EQ(value, 1.0);
            }
        }
    }
    for (const Medium &m : kMedia)
        EXPECT_NE(std::find(seen.begin(), seen.end(), &m), seen.end()) << m.name << " covers no node";
}
