// Topology files as the viewer reads them, and the outlines drawn from their
// blocks: refusals with their texts, dropped blocks, optional plasma grids,
// damaged sizes and steps, and the window queries.
#include "fluxtesthelpers.h"

#include "blockoutlines.h"
#include "topology.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fluxtest;
using namespace umxflux;

namespace {

// Builds topology files in memory, whole or damaged, and checks how the reader takes them; then
// builds blocks directly and checks the outlines made from them. For the reader tests,
// TopologyText joins BlockSpecs, header lines and binary grids, and Read writes the result to a
// folder and parses it. The outline tests skip the file: Block fills a TopologyBlock,
// buildOutlines turns it into quads, size lines and link lines, and the select functions filter
// those by window and switches.
struct BlockSpec
{
    std::string keyword;  // with its trailing blank
    std::string numbers;  // x0 max1 min1 y0 max2 min2 number memory kind vertexCount
    // One "x y" line per vertex. The count in numbers is written separately, so a test can
    // announce more vertices than it supplies.
    std::vector<std::string> vertices;
};

// Writes the values as raw 8-byte doubles, each row preceded by a line break. A value tells its
// place: with nX = 3 and base 100, row 1, column 2 holds 100 + 1 * 3 + 2 = 105. No break follows
// the last row, so cutting the final byte damages a value and not a separator.
std::string Grid(int nX, int nY, double base)
{
    std::string bytes;
    for (int r = 0; r < nY; ++r) {
        bytes += "\r\n";
        for (int c = 0; c < nX; ++c) {
            const double v = base + r * nX + c;
            bytes.append(reinterpret_cast<const char *>(&v), 8);
        }
    }
    return bytes;
}

// The first grid is the permittivity with base 0, the next ones are the plasma grids with bases
// 100, 200 and 300, so a mixed-up grid shows in its values. With grids = 0 the text stops right
// after the nY number, and a caller can append its own data.
std::string TopologyText(const std::vector<BlockSpec> &blocks, int nX = 3, int nY = 2, int grids = 1,
                         const std::string &delta = "0.001")
{
    std::string text = "#UMX_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\r\n";
    for (const BlockSpec &block : blocks) {
        // A block is five text lines, here the keyword, "text 2" and three empty ones, followed by
        // its line of ten numbers.
        text += block.keyword + "\r\ntext 2\r\n\r\n\r\n\r\n" + block.numbers + "\r\n";
        for (const std::string &vertex : block.vertices)
            text += vertex + "\r\n";
    }
    text += "#BlockListEnd\r\n#UMXGROFLD_nT 5\r\n#UMXGROFLD_Time 1e-10\r\n#UMXGROFLD_Delta " + delta
          + "\r\n#UMXGROFLD_Xmin -0.001\r\n#UMXGROFLD_Ymin 0.002\r\n#UMXGROFLD_nX " + std::to_string(nX)
          + "\r\n#UMXGROFLD_nY " + std::to_string(nY);
    for (int g = 0; g < grids; ++g)
        text += Grid(nX, nY, 100.0 * g);
    return text;
}

// The block number is 1 because the reader drops blocks numbered 0.
const BlockSpec kRect{"RECT_STAT ", "0.003 0.002 0 0.004 0.001 0 1 0 0 0", {}};

// A refused file is reported here but does not stop the test, which then goes on with whatever the
// reader left in the topology.
Topology Read(const Folder &folder, const std::string &text)
{
    Topology topology;
    QString error;
    EXPECT_TRUE(topology.readTopologyFile(folder.Write("t.tt", text), &error)) << qPrintable(error);
    return topology;
}

// Mind the order: each maximum comes before its minimum. For circles the first pair is the outer
// and inner radius and the second the end and start angle.
TopologyBlock Block(const char *keyword, int kind, double max1, double min1, double max2, double min2,
                    std::vector<double> vx = {}, std::vector<double> vy = {})
{
    TopologyBlock block;
    block.text[0] = keyword;
    block.number = 1;
    block.kind = kind;
    block.max1 = max1;
    block.min1 = min1;
    block.max2 = max2;
    block.min2 = min2;
    block.vx = vx;
    block.vy = vy;
    block.vertexCount = static_cast<int>(vx.size());
    return block;
}

}  // namespace

TEST(TopologyReader, BlocksHeaderAndGridsInFileOrder)
{
    Folder folder;
    // It has two vertex lines although it is dropped. The reader must still consume them, or the
    // next block would start in the wrong place.
    const BlockSpec dropped{"POLYGON_STAT ", "0 0 0 0 0 0 0 0 0 2", {"1 2", "3 4"}};
    const BlockSpec polygon{"POLYGON_STAT ", "0.001 0 0 0.002 0 0 7 3 101 3", {"0 0", "0.001 0", "0 -1.5e-3"}};
    const Topology t = Read(folder, TopologyText({dropped, kRect, polygon}, 3, 2, 4));
    ASSERT_EQ(t.blocks.size(), 2u) << "the block numbered 0 is read and dropped";
    EXPECT_TRUE(t.blocks[0].typeIs("RECT_STAT "));
    // The type is compared as a whole keyword, trailing blank included, so a plain rectangle is
    // not taken for a plasma one that starts with the same letters.
    EXPECT_FALSE(t.blocks[0].typeIs("RECT_STAT_N "));
    EXPECT_EQ(t.blocks[0].text[1], "text 2");
    EXPECT_DOUBLE_EQ(t.blocks[0].x0, 0.003);
    EXPECT_DOUBLE_EQ(t.blocks[0].y0, 0.004);
    EXPECT_DOUBLE_EQ(t.blocks[0].max1, 0.002);
    EXPECT_DOUBLE_EQ(t.blocks[0].max2, 0.001);
    const TopologyBlock &p = t.blocks[1];
    EXPECT_EQ(p.number, 7);
    EXPECT_EQ(p.memory, 3);
    EXPECT_EQ(p.kind, 101);
    EXPECT_EQ(p.vertexCount, 3);
    EXPECT_EQ(p.vx, (std::vector<double>{0, 0.001, 0}));
    EXPECT_EQ(p.vy, (std::vector<double>{0, 0, -1.5e-3}));
    EXPECT_EQ(t.nT, 5);
    EXPECT_DOUBLE_EQ(t.time, 1e-10);
    EXPECT_DOUBLE_EQ(t.Delta, 0.001);
    EXPECT_DOUBLE_EQ(t.Xmin, -0.001);
    EXPECT_DOUBLE_EQ(t.Ymin, 0.002);
    EXPECT_EQ(t.nX, 3);
    EXPECT_EQ(t.nY, 2);
    EXPECT_EQ(t.epsMap, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(t.hasPlasmaMaps);
    // Types 1 to 3 pick the plasma grids: index 5 of the second is 200 + 5 = 205. An unknown type
    // falls back to the permittivity map itself, which the address comparison shows.
    EXPECT_EQ(t.mapForType(1)[0], 100);
    EXPECT_EQ(t.mapForType(2)[5], 205);
    EXPECT_EQ(t.mapForType(3)[1], 301);
    EXPECT_EQ(&t.mapForType(9), &t.epsMap);
}

TEST(TopologyReader, PlasmaGridsAreOptionalAndAllOrNothing)
{
    Folder folder;
    // The count includes the permittivity grid, so these files hold none, one or two of the three
    // plasma grids. An incomplete set leaves the file readable, with all three maps empty.
    for (int grids : {1, 2, 3}) {
        SCOPED_TRACE(grids);
        std::string text = TopologyText({kRect}, 3, 2, grids);
        const Topology t = Read(folder, text);
        EXPECT_FALSE(t.hasPlasmaMaps);
        EXPECT_TRUE(t.nMap.empty() && t.yMap.empty() && t.bMap.empty());
        EXPECT_EQ(&t.mapForType(1), &t.epsMap);
    }
    // The last grid one byte short: still no plasma maps.
    std::string text = TopologyText({kRect}, 3, 2, 4);
    text.pop_back();
    EXPECT_FALSE(Read(folder, text).hasPlasmaMaps);
}

TEST(TopologyReader, AbsentHeaderValueKeepsTheDefault)
{
    Folder folder;
    std::string text = TopologyText({kRect});
    // 22 is the length of the key, its blank and "0.001". The key stays in place without a value,
    // so the reader still finds its line and keeps 1.0.
    text.replace(text.find("#UMXGROFLD_Delta 0.001"), 22, "#UMXGROFLD_Delta ");
    EXPECT_EQ(Read(folder, text).Delta, 1.0);
}

TEST(TopologyReader, DamagedFilesAreRefusedWithTheirTexts)
{
    Folder folder;
    const std::string good = TopologyText({kRect});
    // Changes the first occurrence in a copy of the good file. The check on the position matters:
    // without a match the case would not test the damage its name promises.
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const QString path = folder.Path("t.tt");
    const QString bad = "Bad topology file " + path;
    const QString small = bad + " - allocation memory error nX or nY < 2, or nX*nY < 4";
    // Each case is refused with the plain text or with the longer one about grid size. For the
    // largest grid, 2147483647 squared is about 4.6e18 and still fits a signed 64-bit number, but
    // eight bytes per value make about 3.7e19, which fits no 64-bit size. The reader must
    // therefore compare the claim with the file's length without overflowing.
    struct Case
    {
        const char *name;
        std::string bytes;
        QString error;
    } cases[] = {
        {"empty file", "", bad},
        {"one line", "#UMX_TopologyOutputFile FormVer2.0 2000\r\n", bad},
        {"wrong first line", replaced("FormVer2.0", "FormVer1.0"), bad},
        {"no block list", replaced("#BlockListBegin", "#Blocks"), bad},
        {"block cut short", "#UMX_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\r\nRECT_STAT \r\n1\r\n", bad},
        {"no end of the block list", good.substr(0, good.find("#BlockListEnd")), bad},
        {"nine fields", replaced("0.003 0.002 0 0.004 0.001 0 1 0 0 0", "0.003 0.002 0 0.004 0.001 0 1 0 0"), bad},
        {"x0 not a number", replaced("0.003 0.002 0 0.004 0.001 0 1 0 0 0", "x 0.002 0 0.004 0.001 0 1 0 0 0"), bad},
        {"vertex line missing",
         TopologyText({{"POLYGON_STAT ", "0 0 0 0 0 0 1 0 0 2", {"1 2"}}}), bad},
        {"vertex line with one number",
         TopologyText({{"POLYGON_STAT ", "0 0 0 0 0 0 1 0 0 2", {"1 2", "3"}}}), bad},
        {"header key out of order", replaced("#UMXGROFLD_Xmin -0.001\r\n#UMXGROFLD_Ymin 0.002",
                                             "#UMXGROFLD_Ymin 0.002\r\n#UMXGROFLD_Xmin -0.001"), bad},
        {"permittivity grid short", good.substr(0, good.size() - 1), bad},
        {"one column", TopologyText({kRect}, 1, 5), small},
        {"one row", TopologyText({kRect}, 5, 1), small},
        // 80 GB claimed by a file of a few hundred bytes.
        {"huge grid claimed", TopologyText({kRect}, 100000, 100000, 0) + "\r\n" + std::string(64, '\0'), bad},
        {"largest grid claimed", TopologyText({kRect}, 2147483647, 2147483647, 0) + "\r\n" + std::string(64, '\0'), bad},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Topology topology;
        QString error;
        EXPECT_FALSE(topology.readTopologyFile(folder.Write("t.tt", c.bytes), &error));
        EXPECT_EQ(error, c.error);
        // A refusal must not leave a partly filled grid behind.
        EXPECT_TRUE(topology.epsMap.empty());
    }
    Topology topology;
    QString error;
    const QString missing = folder.Path("missing.tt");
    EXPECT_FALSE(topology.readTopologyFile(missing, &error));
    EXPECT_EQ(error, "Can't open topology file " + missing);
    // The error pointer is optional; a refusal without one must not write through it.
    EXPECT_FALSE(topology.readTopologyFile(missing, nullptr));
}

TEST(BlockOutlines, RectangleEdgesSizesAndLinkLines)
{
    // Relative to its origin the rectangle spans 1 to 4 and 2 to 3, so shifted by (10, 20) it
    // spans x 11 to 14 and y 22 to 23. With a line width of 0.2, an edge becomes a box reaching
    // 0.1 to either side and 0.1 past its ends: the left one covers x 10.9 to 11.1 and y 21.9 to
    // 23.1.
    TopologyBlock rect = Block("RECT_STAT ", 101, 4, 1, 3, 2);
    rect.x0 = 10;
    rect.y0 = 20;
    const std::vector<BlockOutline> outlines = buildOutlines({rect}, true, 0.2);
    ASSERT_EQ(outlines.size(), 1u);
    const BlockOutline &o = outlines[0];
    EXPECT_EQ(o.kind, 101);
    EXPECT_EQ(o.inputNumber, 0);
    ASSERT_EQ(o.quads.size(), 4u);
    // Left edge: lower-left, upper-left, upper-right, lower-right, shifted.
    const OutlineQuad &left = o.quads[0];
    EXPECT_DOUBLE_EQ(left.x1, 10.9);
    EXPECT_DOUBLE_EQ(left.y1, 21.9);
    EXPECT_DOUBLE_EQ(left.x2, 10.9);
    EXPECT_DOUBLE_EQ(left.y2, 23.1);
    EXPECT_DOUBLE_EQ(left.x3, 11.1);
    EXPECT_DOUBLE_EQ(left.y3, 23.1);
    EXPECT_DOUBLE_EQ(left.x4, 11.1);
    EXPECT_DOUBLE_EQ(left.y4, 21.9);
    const OutlineQuad &bottom = o.quads[3];
    EXPECT_DOUBLE_EQ(bottom.x3, 14.1);
    EXPECT_DOUBLE_EQ(bottom.y3, 22.1);
    ASSERT_EQ(o.sizeLines.size(), 2u);
    // Size lines lie on the true edge, not on the widened box. The first is the left side with
    // length 3 - 2 = 1, the second has the width 4 - 1 = 3.
    EXPECT_DOUBLE_EQ(o.sizeLines[0].x1, 11);
    EXPECT_DOUBLE_EQ(o.sizeLines[0].y2, 23);
    EXPECT_DOUBLE_EQ(o.sizeLines[0].length, 1);
    EXPECT_DOUBLE_EQ(o.sizeLines[1].length, 3);
    // Link lines measure from the origin and are not shifted.
    EXPECT_EQ(o.linkX.x1, 0);
    EXPECT_EQ(o.linkX.x2, 10);
    EXPECT_EQ(o.linkX.y1, 20);
    EXPECT_EQ(o.linkX.length, 10);
    EXPECT_EQ(o.linkY.y2, 20);
    EXPECT_EQ(o.linkY.length, 20);
}

TEST(BlockOutlines, ShapesByKeywordAndKind)
{
    // A dielectric or plasma polygon is closed, so n vertices give n edges: 3 for the triangle. A
    // metal one stays open and gives 2, yet its triangle still has 3 size lines. Plasma shapes get
    // kind 1000 whatever kind the block carries.
    struct Case
    {
        const char *name;
        TopologyBlock block;
        bool withPlasma;
        int kind;
        size_t quads, sizeLines;
    } cases[] = {
        {"two-vertex metal polygon", Block("POLYGON_STAT ", 101, 0, 0, 0, 0, {0, 1}, {0, 0}), true, 101, 0, 0},
        {"two-vertex dielectric polygon", Block("POLYGON_STAT ", 0, 0, 0, 0, 0, {0, 1}, {0, 0}), true, 0, 2, 2},
        {"open triangle", Block("POLYGON_MOVE ", 101, 0, 0, 0, 0, {0, 1, 0}, {0, 0, 1}), true, 101, 2, 3},
        {"closed triangle", Block("POLYGON_STAT ", 0, 0, 0, 0, 0, {0, 1, 0}, {0, 0, 1}), true, 0, 3, 3},
        {"file block is dielectric", Block("FILE ", 101, 1, 0, 1, 0), true, 0, 4, 2},
        {"plasma rectangle has no sizes", Block("RECT_STAT_N ", 0, 1, 0, 1, 0), true, 1000, 4, 0},
        {"plasma polygon is closed", Block("POLYGON_STAT_Y ", 101, 0, 0, 0, 0, {0, 1}, {0, 0}), true, 1000, 2, 0},
        {"plasma without plasma outlines", Block("RECT_STAT_B ", 0, 1, 0, 1, 0), false, 0, 0, 0},
        {"unknown keyword", Block("WIRE ", 0, 1, 0, 1, 0), true, 0, 0, 0},
        {"input along Y", Block("INPUT_X ", 102, 3, 1, 0, 0), true, 102, 1, 1},
        {"input along X", Block("INPUT_Y ", 104, 3, 1, 0, 0), true, 104, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BlockOutline> outlines = buildOutlines({c.block}, c.withPlasma, 0.1);
        // A block that draws nothing still yields an outline, so outlines and blocks share the
        // same indices.
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].kind, c.kind);
        EXPECT_EQ(outlines[0].quads.size(), c.quads);
        EXPECT_EQ(outlines[0].sizeLines.size(), c.sizeLines);
        for (const OutlineQuad &q : outlines[0].quads)
            EXPECT_EQ(q.kind, c.kind);
    }
}

TEST(BlockOutlines, CircleArcsFollowTheStepAndStayBounded)
{
    const double pi = std::acos(-1.0);
    // A box count is the arc length over the step, rounded to nearest. The inner arc gets one box
    // fewer but at least one: 0.5 * 0.12 / 0.1 + 0.5 = 1.1 gives 1, and the expected count stays 1
    // instead of 0. An inner radius below the step drops the inner arc and both radial edges. A
    // step of 0 or less leaves just the radial edges, and a tiny step is capped at kMaxArcSegments
    // so that the list cannot grow without limit.
    struct Case
    {
        const char *name;
        double R, r, start, end, step;
        size_t quads, sizeLines;
    } cases[] = {
        // Outer: trunc(π·1/0.1 + 0.5) = 31 boxes; inner: 2 radial edges and
        // trunc(π·0.5/0.1 + 0.5) − 1 = 15 boxes.
        {"half ring", 1, 0.5, 0, pi, 0.1, 31 + 2 + 15, 2},
        {"inner radius within the line", 1, 0.05, 0, pi, 0.1, 31, 1},
        {"inner arc of one box", 1, 0.12, 0, 0.5, 0.1, 5 + 2 + 1, 2},
        {"step 0", 1, 0.5, 0, pi, 0.0, 2, 2},
        {"negative step", 1, 0, 0, pi, -0.1, 2, 2},
        {"tiny step", 1, 0.5, 0, 2 * pi, 1e-12, kMaxArcSegments + 2 + kMaxArcSegments - 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BlockOutline> outlines =
            buildOutlines({Block("CIRCLE_STAT ", 101, c.R, c.r, c.end, c.start)}, true, c.step);
        EXPECT_EQ(outlines[0].quads.size(), c.quads);
        EXPECT_EQ(outlines[0].sizeLines.size(), c.sizeLines);
    }
    // The first box of the outer arc spans the first angle step.
    const BlockOutline o = buildOutlines({Block("CIRCLE_STAT ", 101, 2, 0, pi / 2, 0)}, true, 1)[0];
    ASSERT_EQ(o.quads.size(), 3u);  // trunc(π/2·2 + 0.5) = 3
    EXPECT_DOUBLE_EQ(o.quads[0].x1, 2);
    // The comparison by relative precision that EXPECT_DOUBLE_EQ makes is useless around 0, hence
    // an absolute tolerance.
    EXPECT_NEAR(o.quads[0].y1, 0, 1e-15);
    // Three boxes share a quarter circle, so the first one ends at pi/6. Corners 1 and 3 lie on
    // the circle of radius 2: (2, 0) and about (1.732, 1).
    EXPECT_DOUBLE_EQ(o.quads[0].x3, 2 * std::cos(pi / 6));
    EXPECT_DOUBLE_EQ(o.quads[0].y3, 2 * std::sin(pi / 6));
}

TEST(BlockOutlines, WindowQueriesKeepLabelsAndDropShortOrOutsideLines)
{
    // An INPUT_X block stands upright at x0 and spans max1 and min1 along Y, so these two run from
    // y = 0 to 2 and have their labels halfway, at y = 1.
    TopologyBlock inside = Block("INPUT_X ", 102, 2, 0, 0, 0);
    inside.x0 = 1;
    TopologyBlock outside = Block("INPUT_X ", 103, 2, 0, 0, 0);
    outside.x0 = 50;
    TopologyBlock metal = Block("RECT_STAT ", 101, 1, 0, 1, 0);
    metal.x0 = 0;  // link lines of zero length
    metal.y0 = 3;
    const std::vector<BlockOutline> outlines = buildOutlines({inside, metal, outside}, true, 0.1);
    // The metal block between them takes no input number.
    EXPECT_EQ(outlines[0].inputNumber, 1);
    EXPECT_EQ(outlines[2].inputNumber, 2);

    std::vector<OutlineQuad> quads;
    std::vector<InputLabel> labels;
    selectOutlineQuads(outlines, OutlineSwitches(), quads, labels, 0, 5, 0, 5, 0.1);
    ASSERT_EQ(labels.size(), 2u) << "an input outside the window keeps its label";
    EXPECT_EQ(labels[1].inputNumber, 2);
    EXPECT_DOUBLE_EQ(labels[1].x, 50);
    EXPECT_DOUBLE_EQ(labels[1].y, 1);
    // One box for the input inside the window and four edges for the metal rectangle.
    EXPECT_EQ(quads.size(), 1u + 4u);
    OutlineSwitches noMetal;
    noMetal.metal = false;
    noMetal.input = false;
    // Both vectors still hold the previous result, so finding them empty shows that the query
    // clears its output first. Switching inputs off removes the labels too, even though the window
    // alone does not.
    selectOutlineQuads(outlines, noMetal, quads, labels, 0, 5, 0, 5, 0.1);
    EXPECT_TRUE(quads.empty());
    EXPECT_TRUE(labels.empty());

    // The outside input's X link runs from 0 to 50 along y = 0 and so crosses the window, yet it
    // is not among the results: reaching into the window is not enough.
    const std::vector<SizeLine> links = selectSizeLines(outlines, false, true, 0, 5, 0, 5, 0.1);
    // inside: linkX of length 1 (shown), linkY of 0; metal: linkX 0, linkY 3.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].length, 1);
    EXPECT_EQ(links[1].length, 3);
    const std::vector<SizeLine> sizes = selectSizeLines(outlines, true, false, 0, 5, 0, 5, 0.1);
    EXPECT_EQ(sizes.size(), 1u + 2u) << "the outside input's size line is left out";
    // With 2 as the last argument even the link line of length 3 disappears, so the shortest
    // length shown is more than that argument itself.
    EXPECT_TRUE(selectSizeLines(outlines, true, true, 0, 5, 0, 5, 2).empty());
}
