// Permittivity maps read by FILE blocks on the one-value-per-node grid: only
// plain maps of the task's step are taken, the clip box refuses maps
// outside the domain, the block record takes the map's box line by line,
// and the plasma, field and loss map kinds are refused at set-up.
#include "hgridtesthelpers.h"
#include "umxqzh_blocklist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace hgridtest;

namespace {

// The defaults describe a map that is accepted, so a case changes just what it tests. The step and
// Xmin are text, so the header gets exactly the digits given.
struct MapSpec
{
    const char *kind = "RECT_STAT ";
    const char *delta = "0.001";
    const char *xmin = "0";
    int nPoint = 6;
    int width = 8;
    int headerLines = 11;  // fewer: the file ends after that many lines
};

// A map of 3 x 2 nodes holding 1.5 in every record.
std::string Map(const MapSpec &m)
{
    const std::string lines[] = {
        "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000",
        std::string("#TopologyPrimitiv ") + m.kind,
        std::string("#dDelta ") + m.delta,
        std::string("#Xmin ") + m.xmin,
        "#Ymin 0",
        "#nX 3",
        "#nY 2",
        "#nPoint " + std::to_string(m.nPoint),
        "#nAccuracy " + std::to_string(m.width),
        "#sNodeFormat NULL",
        "#sValueFormat NULL",
    };
    std::string bytes;
    for (int i = 0; i < m.headerLines; ++i)
        bytes += lines[i] + "\r\n";
    // A cut header has no records after it. With headerLines 4 the map ends right after the #Xmin
    // line, so the reader must refuse that value before it asks for #Ymin.
    if (m.headerLines < 11)
        return bytes;
    for (int32_t k = 0; k < m.nPoint; ++k) {
        // Room for the widest record, an 8-byte double and a 4-byte node index; with width 4 a
        // record takes 8 bytes. The index follows the value without padding, so the parts are
        // copied one by one.
        char record[12];
        const double wide = 1.5;
        const float narrow = 1.5f;
        if (m.width == 4)
            std::memcpy(record, &narrow, 4);
        else
            std::memcpy(record, &wide, 8);
        std::memcpy(record + m.width, &k, 4);
        bytes.append(record, m.width + 4);
    }
    return bytes;
}

// A lambda without captures converts to this function pointer, so the case tables can be filled in
// place, each entry from fresh defaults.
MapSpec With(void (*change)(MapSpec &))
{
    MapSpec m;
    change(m);
    return m;
}

struct ReadCase
{
    const char *name;
    MapSpec map;
    double x0;          // link point in mm; y0 is 5
    const char *error;  // "@" stands for the map's path; null: accepted
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Against the task's step of 0.001, 0.001000005 is off by 5e-6 of its size and is taken, while
// 0.00100002 is off by 2e-5 and is refused. Xmin is in metres from the link point: 0.1 puts the
// map 100 mm to the right, past a domain of about 20 mm, while a link at -50 mm leaves it at -50
// to -48 mm, left of 0.
const ReadCase kReads[] = {
    {"plain_map_taken", MapSpec(), 5, nullptr},
    {"float_values_taken", With([](MapSpec &m) { m.width = 4; }), 5, nullptr},
    {"step_off_by_5e6_taken", With([](MapSpec &m) { m.delta = "0.001000005"; }), 5, nullptr},
    {"step_off_by_2e5_refused", With([](MapSpec &m) { m.delta = "0.00100002"; }), 5,
     "bad {#PARAM delta = 0.001} != {delta = 0.00100002} in diel.data file {@} for block 1"},
    {"density_map_refused_naming_the_plain_kind", With([](MapSpec &m) { m.kind = "RECT_STAT_N "; }), 5,
     "bad type {RECT_STAT } in diel.data file {@} for block 1"},
    {"loss_map_refused_naming_the_plain_kind", With([](MapSpec &m) { m.kind = "RECT_STAT_Y "; }), 5,
     "bad type {RECT_STAT } in diel.data file {@} for block 1"},
    {"map_right_of_the_domain_refused", With([](MapSpec &m) { m.xmin = "0.1"; }), 5, "Xmax < Xmin for block 1"},
    {"map_left_of_the_domain_refused", MapSpec(), -50, "nNumNode < 1 for block 1"},
    {"huge_xmin_refused_before_the_next_line",
     With([](MapSpec &m) {
         m.xmin = "1e300";
         m.headerLines = 4;
     }),
     5, "Very big Xmin for block 1"},
};

class ScalarEpsMap : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ScalarEpsMap, MapTakenOrRefusedWithItsText)
{
    const ReadCase &c = GetParam();
    TempFolder folder;
    // The task names the map without folder and extension; the refusal texts quote the full path
    // returned here.
    const std::string map = folder.Write("map.eps", Map(c.map));
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("read.tpl", TaskText({{"FILE map;", c.x0, 5}})))) << grid.GetError();
    int run = 1;
    const std::string error = grid.InitFirstBlock(&run);
    if (c.error) {
        std::string expected = c.error;
        const size_t at = expected.find('@');
        if (at != std::string::npos)
            expected.replace(at, 1, map);
        EXPECT_EQ(error, expected);
        return;
    }
    ASSERT_EQ(error, "");
    // The map's first node sits on the link point; the last one 2 and 1 mm on.
    EXPECT_DOUBLE_EQ(grid.Admittances()[2 * (5 * grid.GetnX() + 5)], 1.5);
    // Record 5 of the 3 x 2 map is column 2 of row 1, so it lands at column 5 + 2 = 7 and row 5 +
    // 1 = 6; column 8 is already outside. The slots hold the addition 1.5 itself, because
    // InitFirstBlock calls only InitBlock and no later stage of the set-up.
    EXPECT_DOUBLE_EQ(grid.Admittances()[2 * (6 * grid.GetnX() + 7)], 1.5);
    EXPECT_EQ(grid.Admittances()[2 * (6 * grid.GetnX() + 8)], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Maps, ScalarEpsMap, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(ScalarEpsMap, BlockRecordHoldsTheMapBoxAlthoughTheCountIsRefused)
{
    TempFolder folder;
    folder.Write("map.eps", Map(With([](MapSpec &m) {
                     m.xmin = "0.002";
                     m.nPoint = 0;
                 })));
    ScalarGridProbe grid;
    ASSERT_TRUE(grid.LoadGrid(folder.Write("read.tpl", TaskText({{"FILE map;", 5, 5}})))) << grid.GetError();
    int run = 1;
    // The header is complete here, so the box lines have been read by the time the count is
    // refused.
    EXPECT_EQ(grid.InitFirstBlock(&run), "nPoint = 0 < 1 for block 1");
    const CUmxQZH_BlockList *record = grid.FirstBlockRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->GetMin1(), 0.002);
    // Three nodes span two steps, so Xmax = 0.002 + 2 * 0.001 = 0.004; the two nodes along Y span
    // one step, 0.001. The link point at 5 mm is not added in.
    EXPECT_DOUBLE_EQ(record->GetMax1(), 0.004);
    EXPECT_DOUBLE_EQ(record->GetMin2(), 0.0);
    EXPECT_DOUBLE_EQ(record->GetMax2(), 0.001);
}

struct KindCase
{
    const char *name;
    const char *kind;
};

const KindCase kMapKinds[] = {
    {"density", "FILE_N "},
    {"field", "FILE_B "},
    {"loss", "FILE_Y "},
};

class ScalarEpsMapKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ScalarEpsMapKinds, SuffixedFileBlockRefusedAtSetUpThoughTheMapIsSound)
{
    const KindCase &c = GetParam();
    TempFolder folder;
    const std::string map = folder.Write("map.eps", Map(MapSpec()));
    ScalarGridProbe grid;
    const std::string task = folder.Write("kind.tpl", TaskText({{std::string(c.kind) + "map;", 5, 5}}));
    grid.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(grid.IsError()) << grid.GetError();
    grid.StartRun();
    grid.InitStep();
    // The trailing space of the kind and the leading one of the literal give two spaces here, and
    // the link is quoted as the map's full path although the task says only "map".
    EXPECT_EQ(std::string(grid.GetError()),
              std::string("Unknow type block 1 or for Block type ") + c.kind + " the non-authorized link " + map);
    EXPECT_FALSE(grid.HasNodes());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScalarEpsMapKinds, ::testing::ValuesIn(kMapKinds),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

}  // namespace
