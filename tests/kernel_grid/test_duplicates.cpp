// Duplicate grid nodes in a block's node list: the first occurrence stays,
// whole and in its place.
#include "umxqzh_blocklist.h"
#include "umxqzhnodediel.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Derives from the node class so that a test can fill the inherited list directly and call
// DeleteDublicatedData on it without loading a task. Indices and Positions then read the result
// through GetNumNode and GetNodes, so they see what the count covers and not leftover vector
// elements.
class NodeSetProbe : public CUmxQZHNodeDiel
{
public:
    // Each node's share records its position in the input list.
    void Fill(int type, const char *kind, const std::vector<int64_t> &indices, int *run)
    {
        // Block number 7 has no effect on which nodes stay, but the cancel test expects it in its
        // message.
        m_nBlock = 7;
        m_nType = type;
        m_sKind = kind;
        // Only the pointer is stored, so the caller's run variable must live until the removal has
        // finished. A value of 0 there stops the removal.
        m_pRun = run;
        m_Nodes.assign(indices.size(), sDielNode{});
        for (size_t i = 0; i < indices.size(); ++i) {
            m_Nodes[i].nIndex = indices[i];
            m_Nodes[i].dShare = static_cast<double>(i);
            // A second marker beside the share: input position 3 gets type 1003. A removal that
            // moved some fields and left others behind would make the two disagree.
            m_Nodes[i].nType = 1000 + static_cast<int>(i);
        }
        m_nNumNode = static_cast<int64_t>(indices.size());
    }

    std::vector<int64_t> Indices() const
    {
        std::vector<int64_t> out;
        for (int64_t i = 0; i < GetNumNode(); ++i)
            out.push_back(GetNodes()[i].nIndex);
        return out;
    }

    std::vector<double> Positions() const
    {
        std::vector<double> out;
        for (int64_t i = 0; i < GetNumNode(); ++i)
            out.push_back(GetNodes()[i].dShare);
        return out;
    }
};

struct DuplicateCase
{
    const char *name;
    int type;
    const char *kind;
    std::vector<int64_t> input;
    std::vector<int64_t> kept;
    // Input positions of the survivors. For {5, 3, 5, 7, 3, 9, 5} the first 5, 3, 7 and 9 stand at
    // 0, 1, 3 and 5.
    std::vector<double> keptPositions;
};

void PrintTo(const DuplicateCase &c, std::ostream *os)
{
    *os << c.name;
}

// The absorber ring also shows that index -1 is dropped altogether, its first occurrence included:
// {4, -1, 4, -1, 6} leaves {4, 6} from positions 0 and 4.
const DuplicateCase kCases[] = {
    {"metal_polygon", CUmxQZH_BlockList::TYPE_METAL, "POLYGON_STAT ", {5, 3, 5, 7, 3, 9, 5}, {5, 3, 7, 9}, {0, 1, 3, 5}},
    {"magnetic_wall_polygon", CUmxQZH_BlockList::TYPE_MAGNETIC, "POLYGON_STAT ", {8, 8, 2, 8}, {8, 2}, {0, 2}},
    {"absorber_ring", CUmxQZH_BlockList::TYPE_ABSORBER, "CIRCLE_STAT ", {4, -1, 4, -1, 6}, {4, 6}, {0, 4}},
    // A metal rectangle lists its lower corners twice on purpose.
    {"metal_rectangle_kept_whole", CUmxQZH_BlockList::TYPE_METAL, "RECT_STAT ", {1, 2, 1, 2}, {1, 2, 1, 2},
     {0, 1, 2, 3}},
    {"dielectric_kept_whole", CUmxQZH_BlockList::TYPE_DIELECTRIC, "RECT_MOVE ", {3, 3}, {3, 3}, {0, 1}},
};

class DuplicateRemoval : public ::testing::TestWithParam<DuplicateCase>
{
};

TEST_P(DuplicateRemoval, KeepsTheFirstOccurrenceInItsPlace)
{
    const DuplicateCase &c = GetParam();
    // Must be nonzero, or the call would end with the cancel error instead of a shortened list.
    int run = 1;
    NodeSetProbe nodes;
    nodes.Fill(c.type, c.kind, c.input, &run);
    nodes.DeleteDublicatedData();
    ASSERT_FALSE(nodes.GetError().IsError()) << nodes.GetError().GetError();
    EXPECT_EQ(nodes.Indices(), c.kept);
    EXPECT_EQ(nodes.Positions(), c.keptPositions);
    // Whole elements move, not just their indices.
    for (int64_t i = 0; i < nodes.GetNumNode(); ++i)
        EXPECT_EQ(nodes.GetNodes()[i].nType, 1000 + static_cast<int>(c.keptPositions[i]));
}

INSTANTIATE_TEST_SUITE_P(Blocks, DuplicateRemoval, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DuplicateCase> &info) { return std::string(info.param.name); });

TEST(DuplicateRemoval, LongContourMatchesTheFirstOccurrenceOrder)
{
    // 300000 nodes over 100000 grid nodes in scrambled order.
    std::vector<int64_t> input;
    // The fixed seed gives the same contour on every run.
    uint64_t seed = 12345;
    for (int i = 0; i < 300000; ++i) {
        // Unsigned 64-bit arithmetic wraps by definition, so the overflow here is well defined.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // Shifting by 33 leaves 31 bits, so the remainder is a nonnegative index from 0 to 99999.
        input.push_back(static_cast<int64_t>((seed >> 33) % 100000));
    }
    std::vector<int64_t> expected;
    std::vector<double> positions;
    std::set<int64_t> seen;
    for (size_t i = 0; i < input.size(); ++i) {
        // insert reports true only for a value not yet in the set, which makes this plain loop the
        // reference for both the order and the positions.
        if (seen.insert(input[i]).second) {
            expected.push_back(input[i]);
            positions.push_back(static_cast<double>(i));
        }
    }
    int run = 1;
    NodeSetProbe nodes;
    nodes.Fill(CUmxQZH_BlockList::TYPE_METAL, "POLYGON_STAT ", input, &run);
    nodes.DeleteDublicatedData();
    ASSERT_FALSE(nodes.GetError().IsError());
    EXPECT_EQ(nodes.Indices(), expected);
    EXPECT_EQ(nodes.Positions(), positions);
}

TEST(DuplicateRemoval, StopDuringRemovalIsTheBlocksCancelText)
{
    // The flag is already 0 before the call, so the stop does not depend on timing.
    int run = 0;
    NodeSetProbe nodes;
    nodes.Fill(CUmxQZH_BlockList::TYPE_METAL, "POLYGON_STAT ", {1, 1, 2}, &run);
    nodes.DeleteDublicatedData();
    EXPECT_STREQ(nodes.GetError().GetError(), "User cancel delete dublicated data thread in Block 7");
}

}  // namespace
