/*
 * Checks how lines of the #LINK_LIST section place blocks that already exist: which border a port
 * lands on, how the link point is stored and which text a bad line gives. Linked hands parameters
 * to a topology and adds three blocks; a test then feeds "T number; x; y;" lines to ReadLinkLine
 * and looks the block up in the block list. Construction and reading report through one shared
 * status, so a test that expects success asserts on it before using a block. CheckLinked runs
 * after the last line, since only then can a block without a link be known.
 */
#include "sectionhelpers.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indantopology.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three blocks in a 240 x 100 mm domain, 1 mm steps.
struct Linked
{
    CUmxLibError status;
    // Declared before topology, which receives the bare pointer: members are destroyed in reverse
    // order, so the parameters outlive the object that points to them.
    std::unique_ptr<CUmxQZH_IndanParam> param;
    CUmxQZH_IndanTopology topology;

    explicit Linked(const std::string &parm = DomainLines())
    {
        param = MakeParam(parm, status);
        // Has to precede the first link line; a topology without parameters refuses ReadLinkLine.
        topology.SetParam(param.get());
        topology.AddBlock("BLOCK 1;\nINPUT_X ; 10; 90; 0; 1;\n", status);
        topology.AddBlock("BLOCK 2;\nINPUT_Y METAL; 10; 90; 0; 1;\n", status);
        topology.AddBlock("BLOCK 3;\nRECT_STAT METAL; 0; 1; 0; 1;\n", status);
    }
};

}  // namespace

TEST(LinkList, PortLinkPositionDecidesTheBorder)
{
    // For x from 0 to 240 the middle, 120, still gives the left border and 150 the right; for y
    // from 0 to 100 the same holds for 50 and 70. Points less than a step outside (-0.5, 100.9)
    // pass, while -5 and 300 do not. Block 3 is no port, so its point may lie outside the domain.
    const struct
    {
        const char *line;
        int block;
        int type;
        const char *error;
    } cases[] = {
        {"T 1; 0.8; 50;\n", 1, CUmxQZH_BlockList::TYPE_INPUT_X_LEFT, ""},
        {"T 1; 239.5; 50;\n", 1, CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT, ""},
        {"T 1; 120; 50;\n", 1, CUmxQZH_BlockList::TYPE_INPUT_X_LEFT, ""},
        {"T 1; 150; 50;\n", 1, CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT, ""},
        {"T 1; -0.5; 50;\n", 1, CUmxQZH_BlockList::TYPE_INPUT_X_LEFT, ""},
        {"T 1; 300; 50;\n", 1, 0,
         "BLOCK  1 INPUT_X  in #LINK_LIST section x0 must be 0 - for left input or 240 - for right input"},
        {"T 1; -5; 50;\n", 1, 0,
         "BLOCK  1 INPUT_X  in #LINK_LIST section x0 must be 0 - for left input or 240 - for right input"},
        {"T 2; 50; 0;\n", 2, CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM, ""},
        {"T 2; 50; 100;\n", 2, CUmxQZH_BlockList::TYPE_INPUT_Y_TOP, ""},
        {"T 2; 50; 50;\n", 2, CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM, ""},
        {"T 2; 50; 70;\n", 2, CUmxQZH_BlockList::TYPE_INPUT_Y_TOP, ""},
        {"T 2; 50; 100.9;\n", 2, CUmxQZH_BlockList::TYPE_INPUT_Y_TOP, ""},
        {"T 2; 50; -5;\n", 2, 0,
         "BLOCK  2 INPUT_Y  in #LINK_LIST section y0 must be 0 - for bottom input or 100 - for top input"},
        {"T 3; 300; -5;\n", 3, CUmxQZH_BlockList::TYPE_METAL, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh set for each row: a block can be linked only once, and an error left in status
        // would spoil the rows after it.
        Linked linked;
        ASSERT_FALSE(linked.status.IsError()) << linked.status.GetError();
        linked.topology.ReadLinkLine(c.line, linked.status);
        if (*c.error) {
            EXPECT_STREQ(linked.status.GetError(), c.error);
            continue;
        }
        ASSERT_FALSE(linked.status.IsError()) << linked.status.GetError();
        const CUmxQZH_BlockList *block = linked.topology.GetBlockList()->Find(c.block);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetType(), c.type);
    }
}

TEST(LinkList, NarrowDomainPutsPortsOnTheLowBorder)
{
    Linked linked("X_MIN 0;\nX_MAX 0.5;\nY_MIN 0;\nY_MAX 0.5;\nDELTA 1;\nTIME 0; 3;\nFREQ 30;\n");
    // The grid is two nodes wide: a link point on the high edge is also
    // within a step of the low one, and the low border wins.
    linked.topology.ReadLinkLine("T 1; 1; 0;\n", linked.status);
    linked.topology.ReadLinkLine("T 2; 0; 1;\n", linked.status);
    ASSERT_FALSE(linked.status.IsError()) << linked.status.GetError();
    EXPECT_EQ(linked.topology.GetBlockList()->Find(1)->GetType(), CUmxQZH_BlockList::TYPE_INPUT_X_LEFT);
    EXPECT_EQ(linked.topology.GetBlockList()->Find(2)->GetType(), CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM);
}

TEST(LinkList, LinkPointIsStoredInMetresAndTheNumberTurnsPositive)
{
    Linked linked(std::string("LONG_UNIT cm;\n") + "X_MIN 0;\nX_MAX 23.9;\nY_MIN 0;\nY_MAX 9.9;\nDELTA 0.1;\nTIME 0; 3;\n"
                  "FREQ 30;\n");
    // Coordinates may be expressions in the chosen length unit: 2*5 is 10 cm, stored as 0.1 m, and
    // 1.5 cm becomes 0.015 m.
    linked.topology.ReadLinkLine("T 3; 2*5; 1.5;\n", linked.status);
    ASSERT_FALSE(linked.status.IsError()) << linked.status.GetError();
    const CUmxQZH_BlockList *block = linked.topology.GetBlockList()->Find(3);
    ASSERT_NE(block, nullptr);
    EXPECT_DOUBLE_EQ(block->GetX0(), 0.1);
    EXPECT_DOUBLE_EQ(block->GetY0(), 0.015);
    EXPECT_EQ(linked.topology.GetBlockList()->Find(-3), nullptr);
}

TEST(LinkList, EveryLinkErrorGivesItsText)
{
    const struct
    {
        const char *fault;
        // Slots a row leaves out are null and skipped below. Only the duplicate row fills two: its
        // first line links block 3, its second must fail.
        const char *lines[3];
        // 1e20 is a whole number but does not fit an int, so it shares the text of 3.5.
        const char *error;
    } cases[] = {
        {"number that is not whole", {"T 3.5; 0; 0;\n"}, "In{T 3.5; 0; 0;\n} the block number {3.5} must be an integer"},
        {"number far beyond an int", {"T 1e20; 0; 0;\n"}, "In{T 1e20; 0; 0;\n} the block number {1e20} must be an integer"},
        {"block that does not exist", {"T 9; 0; 0;\n"}, "BLOCK  9 is absent in #TOPOLOGY section"},
        {"block linked twice", {"T 3; 0; 0;\n", "T 3; 1; 1;\n"}, "dublicated BLOCK  3 i in #LINK_LIST section"},
        {"number below one", {"T 0; 0; 0;\n"}, "BLOCK  0 i in #LINK_LIST section must >= 1"},
        {"line without T", {"X 1; 0; 0;\n"}, "Unknown keyword {X 1; 0; 0;\n} in #LINK_LIST section use {T }"},
        {"missing coordinate", {"T 1; 0;\n"}, "Missing separator ';' in {T 1; 0;\n}"},
        {"coordinate that does not evaluate", {"T 1; foo; 0;\n"}, "In{T 1; foo; 0;\n}{foo}abnormal function"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        Linked linked;
        for (const char *line : c.lines)
            if (line)
                linked.topology.ReadLinkLine(line, linked.status);
        EXPECT_STREQ(linked.status.GetError(), c.error);
    }
}

TEST(LinkList, UnlinkedBlockIsNamedAfterTheSection)
{
    Linked linked;
    linked.topology.ReadLinkLine("T 1; 0; 50;\n", linked.status);
    linked.topology.ReadLinkLine("T 3; 0; 0;\n", linked.status);
    ASSERT_FALSE(linked.status.IsError()) << linked.status.GetError();
    // Blocks 1 and 3 were accepted without complaint; that block 2 has no line shows only in this
    // closing check.
    linked.topology.CheckLinked(linked.status);
    EXPECT_STREQ(linked.status.GetError(), "BLOCK  2 is absent in #LINK_LIST section");

    // A second set is needed, as the first one's status already holds the error.
    Linked all;
    for (const char *line : {"T 1; 0; 50;\n", "T 2; 50; 0;\n", "T 3; 0; 0;\n"})
        all.topology.ReadLinkLine(line, all.status);
    all.topology.CheckLinked(all.status);
    EXPECT_FALSE(all.status.IsError()) << all.status.GetError();
}

TEST(LinkList, LinkLineWithoutParamSectionIsRefused)
{
    CUmxLibError status;
    // No SetParam here. Block 1 does not exist either, yet the text speaks of #PARM, so the
    // parameters are checked first.
    CUmxQZH_IndanTopology topology;
    topology.ReadLinkLine("T 1; 0; 0;\n", status);
    EXPECT_STREQ(status.GetError(), "section #PARM isn't init in #LINK_LIST");
}
