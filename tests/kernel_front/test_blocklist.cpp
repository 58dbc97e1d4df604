/*
 * Checks how the text of BLOCK records becomes a chain of parsed records, and which message each
 * refused text gives. Most tests build a parameter section for the units, hand block text to
 * AddBlock and read the records back through getters. The parsed chain ends at an empty record
 * with number 0. The error status is passed through the calls and keeps its message until it is
 * reset, so each table row starts with a fresh one. Later tests work on the whole chain: duplicate
 * numbers, completed file names and deep copies.
 */
#include "sectionhelpers.h"
#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indantopology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// This text is compared letter for letter inside the unknown keyword message. The blank before
// each comma belongs to the keyword, just as GetTypeName returns it.
const char kKeywordList[] =
    "RECT_STAT ,CIRCLE_STAT ,POLYGON_STAT ,RECT_STAT_N ,CIRCLE_STAT_N ,POLYGON_STAT_N ,RECT_STAT_B ,"
    "CIRCLE_STAT_B ,POLYGON_STAT_B ,RECT_STAT_Y ,CIRCLE_STAT_Y ,POLYGON_STAT_Y ,RECT_MOVE ,CIRCLE_MOVE ,"
    "POLYGON_MOVE ,INPUT_X ,INPUT_Y ,FILE ,FILE_N ,FILE_B ";
// One degree in radians. It is smaller than pi/180 by about 4e-15, which is more than
// EXPECT_DOUBLE_EQ tolerates, so a more exact quotient here would no longer match the angle rows.
// With it a full turn is 6.283185307178, just below 2*PI, and passes the upper limit.
const double kGradus = 0.01745329251993889;

// One block text with either its parsed numbers or its error. A null error stands for the unknown
// keyword message, which has to be built at run time. When an error is expected the test stops
// after the message, so the type and the fields after it count only in accepted rows.
struct BlockCase
{
    const char *fault;  // what a wrong reader would get wrong
    const char *parm;   // #PARM lines before the block
    const char *text;   // block text as the reader hands it over
    const char *error;  // "" when the block is accepted
    int type;
    const char *keyword;
    const char *material;
    double min1, max1, min2, max2;
};

// Expected lengths are in metres and times in seconds, while angles are in radians. Without a unit
// line a length is read as millimetres: 0; 10; 2; 5 gives 0, 0.01, 0.002, 0.005. With LONG_UNIT cm
// the limits -1 and 2*3 give -0.01 and 0.06. Range messages go the other way and show the number
// as it was written, so 10 cm appears as Xmin(10). Where a row breaks two rules, its text fixes
// which check comes first: limits 8 and 7 fail on the order in a static circle, but on the full
// turn in a moving one.
const BlockCase kBlockCases[] = {
    // Accepted kinds and their SI numbers.
    {"rectangle in millimetres", "", "BLOCK 1;\nRECT_STAT METAL; 0; 10; 2; 5;\n", "", 101, "RECT_STAT ", "METAL",
     0, 0.01, 0.002, 0.005},
    {"rectangle in centimetres", "LONG_UNIT cm;", "BLOCK 1;\nRECT_STAT ABSORBER; -1; 2*3; 0; 1.5;\n", "", 100,
     "RECT_STAT ", "ABSORBER", -0.01, 0.06, 0, 0.015},
    {"dielectric expression kept unevaluated", "", "BLOCK 2;\nRECT_STAT 2.2 + x*0; 0; 10; 0; 5;\n", "", 0,
     "RECT_STAT ", "2.2+x*0", 0, 0.01, 0, 0.005},
    {"magnetic wall", "", "BLOCK 2;\nRECT_STAT MAGNETIC; 0; 10; 0; 5;\n", "", 107, "RECT_STAT ", "MAGNETIC", 0,
     0.01, 0, 0.005},
    {"header text after the number dropped", "", "BLOCK 7; lower wall\nRECT_STAT METAL; 0; 1; 0; 1;\n", "", 101,
     "RECT_STAT ", "METAL", 0, 0.001, 0, 0.001},
    {"full turn in degrees", "ANGLE_UNIT gradus;", "BLOCK 4;\nCIRCLE_STAT METAL; 0; 5; 0; 360;\n", "", 101,
     "CIRCLE_STAT ", "METAL", 0, 0.005, 0, 360 * kGradus},
    {"circle in radians", "", "BLOCK 4;\nCIRCLE_STAT 4; 1; 5; 0.5; 3;\n", "", 0, "CIRCLE_STAT ", "4", 0.001,
     0.005, 0.5, 3},
    {"moving rectangle", "", "BLOCK 4;\nRECT_MOVE 3; 0; 4; 0; 4;\n", "", 0, "RECT_MOVE ", "3", 0, 0.004, 0, 0.004},
    {"moving circle", "ANGLE_UNIT gradus;", "BLOCK 4;\nCIRCLE_MOVE 3; 0; 4; 90; 180;\n", "", 0, "CIRCLE_MOVE ",
     "3", 0, 0.004, 90 * kGradus, 180 * kGradus},
    {"density distribution", "", "BLOCK 5;\nRECT_STAT_N 1e17*x; 0; 4; 0; 4;\n", "", 0, "RECT_STAT_N ", "1e17*x",
     0, 0.004, 0, 0.004},
    {"magnetisation distribution of a circle", "", "BLOCK 5;\nCIRCLE_STAT_B 0.1; 0; 4; 0; 1;\n", "", 0,
     "CIRCLE_STAT_B ", "0.1", 0, 0.004, 0, 1},
    {"loss distribution keeps the S keyword", "", "BLOCK 5;\nRECT_STAT_S 0.5; 0; 4; 0; 4;\n", "", 0,
     "RECT_STAT_S ", "0.5", 0, 0.004, 0, 0.004},
    {"port on x with times in ns", "TIME_UNIT ns;", "BLOCK 9;\nINPUT_X ; 0; 10; 0; 5;\n", "", 102, "INPUT_X ", "",
     0, 0.01, 0, 5e-9},
    {"port on y with a magnetic profile", "", "BLOCK 9;\nINPUT_Y MAGNETIC; 5; 15; 1; 2; sin(t); 0; -0.5;\n", "",
     104, "INPUT_Y ", "MAGNETIC", 0.005, 0.015, 1, 2},
    {"port signal from a file is not evaluated", "", "BLOCK 9;\nINPUT_X METAL; 0; 10; 0; 5; [pulse.sig]; 0;\n", "",
     102, "INPUT_X ", "METAL", 0, 0.01, 0, 5},
    {"distribution file", "", "BLOCK 3;\nFILE lens ;\n", "", 0, "FILE ", "lens", 0, 0, 0, 0},
    {"density file", "", "BLOCK 3;\nFILE_N maps/n.eps; ignored;\n", "", 0, "FILE_N ", "maps/n.eps", 0, 0, 0, 0},
    {"polygon", "", "BLOCK 6;\nPOLYGON_STAT METAL;\nL 0; 0;\nL 10; 0;\nL 0; 5;\n", "", 101, "POLYGON_STAT ",
     "METAL", 0, 0, 0, 0},
    {"polygon material over two lines", "", "BLOCK 6;\nPOLYGON_STAT 2+\n1;\nL 0; 0;\nL 10; 0;\nL 0; 5;\n", "", 0,
     "POLYGON_STAT ", "2+1", 0, 0, 0, 0},

    // Header errors.
    {"block number 0", "", "BLOCK 0;\nRECT_STAT METAL; 0; 1; 0; 1;\n", "BLOCK  number at {BLOCK  0;}, must be >= 1",
     101, "", "", 0, 0, 0, 0},
    {"block without body", "", "BLOCK 5;\n", "Missing string at BLOCK  5 ", 101, "", "", 0, 0, 0, 0},
    {"header without separator", "", "BLOCK 5\nRECT_STAT METAL; 0; 1; 0; 1;\n",
     "Missing separator ';' at {BLOCK 5\nRECT_STAT METAL; 0; 1; 0; 1;\n}, must be BLOCK  n;", 101, "", "", 0, 0, 0,
     0},
    {"header only", "", "BLOCK ", "Missing separator ';' at {BLOCK }, must be BLOCK  n;", 101, "", "", 0, 0, 0, 0},

    // Unknown keyword: case counts.
    {"keyword in lower case", "", "BLOCK 10;\nrect_stat METAL; 0; 1; 0; 1;\n", nullptr, 101, "", "", 0, 0, 0, 0},

    // Coordinates.
    {"equal y limits", "", "BLOCK 3;\nRECT_STAT METAL; 0; 10; 5; 5;\n", "In{BLOCK 3;} Ymin(5) >= Ymax(5)", 0, "", "",
     0, 0, 0, 0},
    {"x limits reversed in cm shown in cm", "LONG_UNIT cm;", "BLOCK 3;\nRECT_MOVE METAL; 10; 0; 0; 5;\n",
     "In{BLOCK 3;} Xmin(10) >= Xmax(0)", 0, "", "", 0, 0, 0, 0},
    {"missing coordinate", "", "BLOCK 3;\nRECT_STAT METAL; 0; 10;\n", "Missing separator ';' in {RECT_STAT METAL;0;10;}",
     0, "", "", 0, 0, 0, 0},
    {"missing material", "", "BLOCK 3;\nRECT_STAT \n", "Missing separator ;", 0, "", "", 0, 0, 0, 0},
    {"coordinate that does not evaluate", "", "BLOCK 3;\nRECT_STAT METAL; 0; foo; 0; 5;\n",
     "In{RECT_STAT METAL;0;foo;0;5;}abnormal function{foo}", 0, "", "", 0, 0, 0, 0},
    {"radius limits reversed", "", "BLOCK 5;\nCIRCLE_STAT METAL; 5; 1; 0; 1;\n", "In{BLOCK 5;} Rmin(5) >= Rmax(1)",
     0, "", "", 0, 0, 0, 0},
    {"negative radius", "", "BLOCK 5;\nCIRCLE_STAT METAL; -1; 5; 0; 1;\n", "In{BLOCK 5;} Rmin(-1) < 0.0", 0, "", "",
     0, 0, 0, 0},

    // Angles in radians and in degrees.
    {"full turn in degrees refused in radians", "", "BLOCK 4;\nCIRCLE_STAT METAL; 0; 5; 0; 360;\n",
     "In{BLOCK 4;} FImax(360) > 2*PI", 0, "", "", 0, 0, 0, 0},
    {"more than a turn in degrees", "ANGLE_UNIT gradus;", "BLOCK 4;\nCIRCLE_STAT METAL; 0; 5; 0; 361;\n",
     "In{BLOCK 4;} FImax(361) > 2*PI", 0, "", "", 0, 0, 0, 0},
    {"negative start angle in degrees", "ANGLE_UNIT gradus;", "BLOCK 6;\nCIRCLE_STAT METAL; 0; 5; -10; 90;\n",
     "In{BLOCK 6;} FImin(-10) < 0", 0, "", "", 0, 0, 0, 0},
    {"start angle after end in radians", "", "BLOCK 7;\nCIRCLE_STAT METAL; 0; 5; 3; 1;\n",
     "In{BLOCK 7;} FImin(3) >= FImax(1)", 0, "", "", 0, 0, 0, 0},
    {"static circle tests the angle order before the turn", "", "BLOCK 7;\nCIRCLE_STAT 2; 0; 5; 8; 7;\n",
     "In{BLOCK 7;} FImin(8) >= FImax(7)", 0, "", "", 0, 0, 0, 0},
    {"moving circle tests the turn before the angle order", "", "BLOCK 7;\nCIRCLE_MOVE 2; 0; 5; 8; 7;\n",
     "In{BLOCK 7;} FImax(7) > 2*PI", 0, "", "", 0, 0, 0, 0},

    // Distribution kinds refuse material keywords, whatever else failed.
    {"density with a metal", "", "BLOCK 8;\nRECT_STAT_N METAL; 0; 10; 0; 5;\n",
     "In{BLOCK 8;} for type {RECT_STAT_N } must be only concentration of electron distribution ", 0, "", "", 0, 0,
     0, 0},
    {"density message replaces the coordinate message", "", "BLOCK 8;\nRECT_STAT_N METAL; 0; 10; 5; 5;\n",
     "In{BLOCK 8;} for type {RECT_STAT_N } must be only concentration of electron distribution ", 0, "", "", 0, 0,
     0, 0},
    {"magnetisation without any field", "", "BLOCK 8;\nRECT_STAT_B \n",
     "In{BLOCK 8;} for type {RECT_STAT_B } must be only B(Tl) distribution ", 0, "", "", 0, 0, 0, 0},
    {"loss S block named as Y", "", "BLOCK 9;\nRECT_STAT_S METAL; 0; 10; 0; 5;\n",
     "In{BLOCK 9;} for type {RECT_STAT_Y } must be only Y (loss) distribution ", 0, "", "", 0, 0, 0, 0},
    {"polygon loss with an absorber", "", "BLOCK 9;\nPOLYGON_STAT_Y ABSORBER;\nL 0; 0;\nL 1; 0;\nL 0; 1;\n",
     "In{BLOCK 9;} for type {POLYGON_STAT_Y } must be only Y (loss) distribution ", 0, "", "", 0, 0, 0, 0},

    // Ports.
    {"port signal without phase", "", "BLOCK 11;\nINPUT_X ; 0; 10; 0; 5; 1;\n",
     "Missing separator ';' in {INPUT_X ;0;10;0;5;1;}", 0, "", "", 0, 0, 0, 0},
    {"port profile that is no material", "", "BLOCK 11;\nINPUT_X abc; 0; 10; 0; 5;\n",
     "BLOCK 11; first parameters in abc must be METAL, MAGNETIC or NULL", 0, "", "", 0, 0, 0, 0},
    {"port window reversed in ns", "TIME_UNIT ns;", "BLOCK 14;\nINPUT_X ; 0; 10; 5; 5;\n",
     "In{BLOCK 14;} Tmin(5) >= Tmax(5)", 0, "", "", 0, 0, 0, 0},
    {"port on y with x limits reversed", "", "BLOCK 14;\nINPUT_Y ; 10; 0; 0; 5;\n",
     "In{BLOCK 14;} Xmin(10) >= Xmax(0)", 0, "", "", 0, 0, 0, 0},
    {"port on x with y limits reversed", "", "BLOCK 14;\nINPUT_X ; 10; 0; 0; 5;\n",
     "In{BLOCK 14;} Ymin(10) >= Ymax(0)", 0, "", "", 0, 0, 0, 0},
    {"port W depending on time", "", "BLOCK 12;\nINPUT_X ; 0; 10; 0; 5; 1; 0; 2*t;\n",
     "Error: the 8th parameter W {2*t} of the input (block 12) must not depend on t or f; use a number or your own "
     "variables",
     0, "", "", 0, 0, 0, 0},
    {"port W of -1", "", "BLOCK 13;\nINPUT_Y ; 0; 10; 0; 5; 1; 0; -1;\n",
     "Error: input epsilon must be > 0 (block 13)", 0, "", "", 0, 0, 0, 0},
    {"port signal that does not evaluate", "", "BLOCK 13;\nINPUT_Y ; 0; 10; 0; 5; 1/0; 0;\n",
     "In{INPUT_Y ;0;10;0;5;1/0;0;}division by zero in x/y{1/0}", 0, "", "", 0, 0, 0, 0},

    // Polygons.
    {"polygon of two vertices", "", "BLOCK 6;\nPOLYGON_STAT METAL;\nL 0; 0;\nL 10; 0;\n",
     "Number's of lines L  x; y; < 3 for POLYGON_STAT  in {POLYGON_STAT METAL;\nL 0; 0;\nL 10; 0;\n}", 0, "", "", 0,
     0, 0, 0},
    {"polygon without vertex lines", "", "BLOCK 6;\nPOLYGON_STAT METAL;",
     "Missing lines L  x; y; for POLYGON_STAT  in {POLYGON_STAT METAL;}", 0, "", "", 0, 0, 0, 0},
    {"vertex line with another letter", "", "BLOCK 6;\nPOLYGON_STAT METAL;\nL 0; 0;\nP 10; 0;\nL 0; 5;\n",
     "Unknow keyword {P 10; 0;\nL 0; 5;\n} for POLYGON_STAT , use L  x; y;", 0, "", "", 0, 0, 0, 0},
    {"vertex that does not evaluate", "", "BLOCK 6;\nPOLYGON_STAT METAL;\nL 0; 0;\nL 10; foo;\nL 0; 5;\n",
     "In{L 10; foo;\nL 0; 5;\n}abnormal function{foo}", 0, "", "", 0, 0, 0, 0},
    {"moving polygon without its port fields", "", "BLOCK 6;\nPOLYGON_MOVE METAL; a; b;",
     "Missing separator ';' in {POLYGON_MOVE METAL; a; b;}", 0, "", "", 0, 0, 0, 0},
    {"file block without separator", "", "BLOCK 3;\nFILE lens\n", "Missing separator ;", 0, "", "", 0, 0, 0, 0},
};

// The body is quoted whole, including its final line feed, and two blanks stand before the block
// number.
std::string UnknownKeywordMessage(const char *body, int number)
{
    return FormatText("Unknown keyword {%s} in BLOCK  %d; use following keywords {%s}", body, number, kKeywordList);
}

}  // namespace

TEST(BlockList, EveryKindAndEveryErrorGivesItsNumbersOrItsText)
{
    // Port signals such as sin(t) are evaluated while the block is parsed, so t and f need a value
    // before the first row runs.
    SetVariable("t", 0);
    SetVariable("f", 0);
    for (const BlockCase &c : kBlockCases) {
        SCOPED_TRACE(c.fault);
        CUmxLibError status;
        auto param = MakeParam(c.parm, status);
        // A mistake in the unit lines has to stop the test here, otherwise it would look like an
        // error of the block.
        ASSERT_FALSE(status.IsError()) << status.GetError();
        CUmxQZH_BlockList blocks;
        // The parameter section is only lent to the parser. The unique pointer still owns it and
        // outlives the call.
        blocks.AddBlock(c.text, status, param.get());
        // The built message fits a single body and number, so another row with a null error would
        // need the same block text or its own message.
        const std::string expected =
            c.error ? c.error : UnknownKeywordMessage("rect_stat METAL; 0; 1; 0; 1;\n", 10);
        if (!expected.empty()) {
            EXPECT_TRUE(status.IsError());
            // The exact text matters as well as the flag, because a row may fail for a different
            // reason than the one it describes.
            EXPECT_EQ(status.GetError(), expected);
            continue;
        }
        ASSERT_FALSE(status.IsError()) << status.GetError();
        EXPECT_EQ(blocks.GetCount(), 1);
        // A block that was parsed but not yet linked has a negative number. After a link line the
        // number reads positive, as the copy test below shows for block 1.
        EXPECT_LT(blocks.GetNumber(), 0);
        EXPECT_EQ(blocks.GetType(), c.type);
        EXPECT_STREQ(blocks.GetTypeName(), c.keyword);
        // For an expression this is the source text without blanks: 2.2 + x*0 is kept as 2.2+x*0
        // and is not evaluated.
        EXPECT_STREQ(blocks.GetMaterial(), c.material);
        EXPECT_DOUBLE_EQ(blocks.GetMin1(), c.min1);
        EXPECT_DOUBLE_EQ(blocks.GetMax1(), c.max1);
        EXPECT_DOUBLE_EQ(blocks.GetMin2(), c.min2);
        EXPECT_DOUBLE_EQ(blocks.GetMax2(), c.max2);
        // The successor of the last block exists and has number 0. Code that walks the chain must
        // therefore stop at number 0 and not wait for a null pointer.
        ASSERT_NE(blocks.GetNext(), nullptr);
        EXPECT_EQ(blocks.GetNext()->GetNumber(), 0);
    }
}

// A header is refused for a number below 1 or for a missing body. The record must then still look
// unused, or the count would include a block that was never read.
TEST(BlockList, RefusedHeaderLeavesTheRecordEmpty)
{
    CUmxLibError status;
    auto param = MakeParam("", status);
    for (const char *text : {"BLOCK 0;\nRECT_STAT METAL; 0; 1; 0; 1;\n", "BLOCK 5;\n", "BLOCK -3;\nRECT_STAT \n"}) {
        SCOPED_TRACE(text);
        // Each text gets its own status, so an error from the previous text can't satisfy the
        // check.
        CUmxLibError s;
        CUmxQZH_BlockList blocks;
        blocks.AddBlock(text, s, param.get());
        EXPECT_TRUE(s.IsError());
        EXPECT_EQ(blocks.GetCount(), 0);
        EXPECT_EQ(blocks.GetNumber(), 0);
    }
}

// Expected places of the optional fields behind the four limits. All nine extra texts must be
// written out, because a shorter list would leave null pointers, and EXPECT_STREQ does not treat
// null as equal to an empty string.
struct SlotCase
{
    const char *fault;
    const char *text;
    const char *extra[9];
    const char *signal, *phase, *portEps;
};

// In moving rectangles and circles the order of the fields differs from the order of the slots.
// Fields one to four go to slots 1 to 4, fields five to seven become signal, phase and W, the
// eighth goes to slot 9, and the ninth onwards continue at slot 5. A moving rectangle stops at
// slot 6, so its a7 is dropped, while a circle goes on to slot 8.
const SlotCase kSlotCases[] = {
    {"rectangle keeps six further fields and ignores the rest",
     "BLOCK 1;\nRECT_STAT 2; 0; 1; 0; 1; e1; e2; e3; e4; e5; e6; e7; e8;\n",
     {"e1", "e2", "e3", "e4", "e5", "e6", "", "", ""},
     "",
     "",
     ""},
    {"brackets hold a semicolon inside one field", "BLOCK 1;\nRECT_STAT 2; 0; 1; 0; 1; sin(a;b); [x;y]; {c;d};\n",
     {"sin(a;b)", "[x;y]", "{c;d}", "", "", "", "", "", ""},
     "",
     "",
     ""},
    {"circle keeps eight further fields", "BLOCK 1;\nCIRCLE_STAT 2; 0; 1; 0; 1; e1; e2; e3; e4; e5; e6; e7; e8; e9;\n",
     {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", ""},
     "",
     "",
     ""},
    {"moving rectangle puts fields five to seven into the port texts",
     "BLOCK 1;\nRECT_MOVE 2; 0; 1; 0; 1; a1; a2; a3; a4; s; p; w; a9; a5; a6; a7;\n",
     {"a1", "a2", "a3", "a4", "a5", "a6", "", "", "a9"},
     "s",
     "p",
     "w"},
    {"moving circle fills every slot", "BLOCK 1;\nCIRCLE_MOVE 2; 0; 1; 0; 1; a1; a2; a3; a4; s; p; w; a9; a5; a6; a7; a8;\n",
     {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"},
     "s",
     "p",
     "w"},
    {"moving polygon port texts without blanks", "BLOCK 1;\nPOLYGON_MOVE 2; s 1; p 2; w 3;\nL 0; 0;\nL 1; 0;\nL 0; 1;\n",
     {"", "", "", "", "", "", "", "", ""},
     "s1",
     "p2",
     "w3"},
    {"port signal, phase and W", "BLOCK 1;\nINPUT_X ; 0; 1; 0; 1; sin(2*t); 0.5; 2.25;\n",
     {"", "", "", "", "", "", "", "", ""},
     "sin(2*t)",
     "0.5",
     "2.25"},
};

// Slots that the text does not fill must read as empty strings.
TEST(BlockList, FurtherFieldsLandInTheirSlots)
{
    for (const SlotCase &c : kSlotCases) {
        SCOPED_TRACE(c.fault);
        CUmxLibError status;
        auto param = MakeParam("", status);
        CUmxQZH_BlockList blocks;
        blocks.AddBlock(c.text, status, param.get());
        ASSERT_FALSE(status.IsError()) << status.GetError();
        // The getter counts slots from 1 and the table from 0.
        for (int i = 0; i < 9; ++i)
            EXPECT_STREQ(blocks.GetExtra(i + 1), c.extra[i]) << "extra " << i + 1;
        EXPECT_STREQ(blocks.GetSignal(), c.signal);
        EXPECT_STREQ(blocks.GetPhase(), c.phase);
        EXPECT_STREQ(blocks.GetPortEps(), c.portEps);
    }
}

// Vertices are converted like other lengths: 2*2 is evaluated to 4 cm and stored as 0.04 m. Text
// behind the second separator of a vertex line is skipped, and negative coordinates are allowed.
TEST(BlockList, PolygonVerticesInOrderAndInMetres)
{
    CUmxLibError status;
    auto param = MakeParam("LONG_UNIT cm;", status);
    CUmxQZH_BlockList blocks;
    blocks.AddBlock("BLOCK 6;\nPOLYGON_STAT METAL;\nL 0; 0; ignored\nL 10; 0;\nL 2*2; 5;\nL -1; 2.5;\n", status,
                    param.get());
    ASSERT_FALSE(status.IsError()) << status.GetError();
    // The count is asserted first because the loop below indexes the vertex arrays without any
    // other limit.
    ASSERT_EQ(blocks.GetPointCount(), 4);
    const double x[] = {0, 0.1, 0.04, -0.01};
    const double y[] = {0, 0, 0.05, 0.025};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(blocks.GetPointsX()[i], x[i]) << i;
        EXPECT_DOUBLE_EQ(blocks.GetPointsY()[i], y[i]) << i;
    }
}

namespace {

// Each line has 8 characters, so the result is 8 * count characters long. The vertices all lie at
// the origin, which is enough for tests about length.
std::string VertexLines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "L 0; 0;\n";
    return lines;
}

// An expression of exactly `length` characters worth 0.
std::string LongZero(size_t length)
{
    // The text grows by "+0", so it has an odd length. For an even length a blank fills the last
    // place: length 4 gives "0+0" and a blank. The length must be at least 1.
    std::string text = "0";
    while (text.size() + 2 <= length)
        text += "+0";
    if (text.size() < length)
        text += " ";
    return text;
}

}  // namespace

// Two limits are tested. For most kinds the body after the header line may have 19999 characters.
// A static polygon has no limit on its whole body, but each of its fields has to fit the same
// number. The message names the block and the length that was found.
TEST(BlockList, LongBodiesAndFieldsAreRefusedNamingTheBlock)
{
    struct LongCase
    {
        const char *fault;
        std::string text;
        std::string error;
    };
    // 3200 lines of 8 characters make 25600, well above the limit of 19999.
    const std::string polygonLines = VertexLines(3200);
    // The first line adds 25 characters, so the expected message reports 25625.
    const std::string moveBody = "POLYGON_MOVE 1; a; b; c;\n" + polygonLines;
    // "RECT_STAT 1", blanks, "; 0; 1; 0; 1;" and the line feed: 19999 characters.
    const std::string rectBody = "RECT_STAT 1" + std::string(19999 - 25, ' ') + "; 0; 1; 0; 1;\n";
    // Accepted and refused rows sit close to the limit. The same rectangle body passes with 19999
    // characters and fails when one blank is added. The header line is not counted, since the body
    // alone already uses up the limit.
    const LongCase cases[] = {
        {"a static polygon may hold any number of vertex lines", "BLOCK 20;\nPOLYGON_STAT METAL;\n" + polygonLines, ""},
        {"a moving polygon is limited like the other kinds", "BLOCK 20;\n" + moveBody,
         FormatText("Block 20 is too long: %d characters (max 19999)", static_cast<int>(moveBody.size()))},
        {"a rectangle body of 20000 characters", "BLOCK 15;\n" + rectBody + " ",
         "Block 15 is too long: 20000 characters (max 19999)"},
        {"a rectangle body of 19999 characters", "BLOCK 15;\n" + rectBody, ""},
        {"a vertex field longer than the working buffer",
         "BLOCK 21;\nPOLYGON_STAT METAL;\nL " + LongZero(20001) + "; 0;\nL 1; 0;\nL 0; 1;\n",
         "Block 21 is too long: 20001 characters (max 19999)"},
        {"a vertex field that just fits", "BLOCK 21;\nPOLYGON_STAT METAL;\nL " + LongZero(19999) + "; 0;\nL 1; 0;\nL 0; 1;\n",
         ""},
        {"a polygon material longer than the working buffer",
         "BLOCK 22;\nPOLYGON_STAT " + LongZero(25001) + ";\nL 0; 0;\nL 1; 0;\nL 0; 1;\n",
         "Block 22 is too long: 25001 characters (max 19999)"},
    };
    // The text of an untouched status is taken from the class, so the test does not depend on what
    // that text is.
    const std::string noError = CUmxLibError().GetError();
    for (const LongCase &c : cases) {
        SCOPED_TRACE(c.fault);
        CUmxLibError status;
        auto param = MakeParam("", status);
        CUmxQZH_BlockList blocks;
        blocks.AddBlock(c.text.c_str(), status, param.get());
        // An empty expected error means the block must be accepted, so the text is compared with
        // that of a fresh status. The flag is checked separately.
        EXPECT_EQ(status.GetError(), c.error.empty() ? noError : c.error);
        EXPECT_EQ(status.IsError() != 0, !c.error.empty());
    }
}

// NextField returns how many characters it consumed, including the separator, and stores the field
// without it. On failure it returns -1 and sets the status.
TEST(BlockList, FieldSplitterLooksAtThirtyThousandCharacters)
{
    CUmxLibError status;
    std::string field;
    // The separator is character number 30000, the last one that is looked at.
    const std::string found = std::string(29999, 'a') + ";";
    EXPECT_EQ(CUmxQZH_BlockList::NextField(field, found.c_str(), status), 30000);
    EXPECT_EQ(field.size(), 29999u);
    EXPECT_FALSE(status.IsError());
    // One more letter moves the separator to place 30001, where it is no longer found.
    const std::string missed = std::string(30000, 'a') + ";";
    EXPECT_EQ(CUmxQZH_BlockList::NextField(field, missed.c_str(), status), -1);
    EXPECT_STREQ(status.GetError(), "Missing separator ;");
    // The missing separator error would otherwise still be set when the next call gets the same
    // status.
    status.Reset();
    // A stray closing bracket keeps the separators inside until an opening
    // one brings the count back.
    EXPECT_EQ(CUmxQZH_BlockList::NextField(field, "a);b;(c;d;", status), 8);
    // The closing bracket takes the count to -1, so the separators at offsets 2 and 4 are passed
    // over. The opening one at offset 5 brings it back to 0, and the separator at offset 7 ends
    // the field, hence 8 characters consumed.
    EXPECT_EQ(field, "a);b;(c");
}

// The units come from the parameter section, so a null pointer must give an error text before any
// number is converted.
TEST(BlockList, ParsingWithoutParamSectionIsRefused)
{
    CUmxLibError status;
    CUmxQZH_BlockList blocks;
    blocks.AddBlock("BLOCK 1;\nRECT_STAT METAL; 0; 1; 0; 1;\n", status, nullptr);
    EXPECT_STREQ(status.GetError(), "pointer for parametrs is NULL");
}

// A t or f counts only when it is a complete name and not a function call. In tf, x1t and _t the
// letter is part of a longer name, and t(1) is a call. The e of a number such as 1e5 is no name
// either, yet in 1e+t the t is found. The search also goes on behind a semicolon, as a=2;f shows.
TEST(BlockList, TimeOrFrequencyIsSeenOnlyAsAVariable)
{
    const struct
    {
        const char *expression;
        bool uses;
    } cases[] = {
        {"2*t", true},   {"f", true},       {"exp(-f)+1", true}, {"sin(x)*t", true}, {"t(1)", false},
        {"tf", false},   {"x1t", false},    {"_t", false},       {"1e5", false},     {"2.5e-3*x", false},
        {"3", false},    {"", false},       {"a=2;f", true},     {"1e+t", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UsesTimeOrFrequency(c.expression), c.uses) << c.expression;
}

// AddBlock accepts a number that is already in use. Duplicates are found only by CheckDublicated,
// which therefore has to run after the last block was added.
TEST(BlockList, DuplicatedNumbersFoundOnlyOnceAllAreParsed)
{
    CUmxLibError status;
    auto param = MakeParam("", status);
    CUmxQZH_IndanTopology topology;
    topology.SetParam(param.get());
    topology.CheckDublicated(status);
    EXPECT_FALSE(status.IsError());
    EXPECT_EQ(topology.GetBlockCount(), 0);
    // An empty topology still has a list, so HasBlockList does not tell whether it contains
    // blocks. The count does.
    EXPECT_TRUE(topology.HasBlockList());

    topology.AddBlock("BLOCK 5;\nRECT_STAT METAL; 0; 1; 0; 1;\n", status);
    topology.AddBlock("BLOCK 2;\nRECT_STAT METAL; 0; 1; 0; 1;\n", status);
    // Block 2 stands between the two blocks numbered 5, so comparing only neighbours would miss
    // the pair.
    topology.AddBlock("BLOCK 5;\nRECT_STAT 2; 0; 1; 0; 1;\n", status);
    ASSERT_FALSE(status.IsError()) << status.GetError();
    EXPECT_EQ(topology.GetBlockCount(), 3);
    topology.CheckDublicated(status);
    EXPECT_STREQ(status.GetError(), "Dublicated BLOCK  5 in #TOPOLOGY section");
}

// A name is treated in two independent steps. It gets .eps when its last part has no dot, so the
// dot in maps.old/lens does not count. It gets the task folder in front unless it begins with a
// slash, a backslash or a drive letter with a colon.
TEST(BlockList, FileNamesAreCompletedAgainstTheTaskFolder)
{
    const struct
    {
        const char *written;
        const char *resolved;
    } cases[] = {
        {"lens", "/work/task/lens.eps"},
        {"maps.old/lens", "/work/task/maps.old/lens.eps"},
        {"maps/lens.bin", "/work/task/maps/lens.bin"},
        {"sub\\lens.dat", "/work/task/sub\\lens.dat"},
        {"/data/lens.bin", "/data/lens.bin"},
        {"/data/lens", "/data/lens.eps"},
        {"\\share\\lens.eps", "\\share\\lens.eps"},
        {"C:lens", "C:lens.eps"},
    };
    CUmxLibError status;
    auto param = MakeParam("", status);
    CUmxQZH_BlockList blocks;
    // Numbers rise with the rows, so every block is distinct and the chain has the same order as
    // the table.
    int number = 1;
    for (const auto &c : cases)
        blocks.AddBlock(FormatText("BLOCK %d;\nFILE %s;\n", number++, c.written).c_str(), status, param.get());
    // Only FILE blocks are completed.
    blocks.AddBlock("BLOCK 99;\nRECT_STAT [lens]2; 0; 1; 0; 1;\n", status, param.get());
    ASSERT_FALSE(status.IsError()) << status.GetError();
    // One call on the head resolves the whole chain.
    blocks.ResolveFilePaths("/work/task");
    const CUmxQZH_BlockList *r = &blocks;
    for (const auto &c : cases) {
        EXPECT_STREQ(r->GetMaterial(), c.resolved) << c.written;
        r = r->GetNext();
    }
    // After the eight FILE records r has reached block 99. Its bracketed name is part of an
    // expression and stays as written.
    EXPECT_STREQ(r->GetMaterial(), "[lens]2");
}

// The source gets a polygon with allocated vertices, a port with texts, link positions and memory
// counts, so that each kind of content has to survive the copy.
TEST(BlockList, CopiedChainSharesNothingWithItsSource)
{
    CUmxLibError status;
    auto param = MakeParam(DomainLines(), status);
    CUmxQZH_IndanTopology source;
    source.SetParam(param.get());
    source.AddBlock("BLOCK 1;\nPOLYGON_STAT METAL;\nL 0; 0;\nL 10; 0;\nL 0; 5;\n", status);
    source.AddBlock("BLOCK 2;\nINPUT_X ; 10; 90; 0; 1; 1; 0;\n", status);
    source.ReadLinkLine("T 1; 3; 4;\n", status);
    // The port is linked at x = 239, the X_MAX written in the domain lines. Its copy must report
    // the right-hand type, while the type name stays INPUT_X.
    source.ReadLinkLine("T 2; 239; 0;\n", status);
    ASSERT_FALSE(status.IsError()) << status.GetError();
    // The two amounts, 100 and 28, are later summed over the copied chain and must give 128.
    source.GetBlockList()->SetMemory(100);
    source.GetBlockList()->GetNext()->SetMemory(28);

    CUmxQZH_IndanTopology copy;
    copy = source;
    // The source is cleared before the copy is read. Vertices or texts that were still shared
    // would be gone by then.
    source.Clear();
    EXPECT_EQ(source.GetBlockCount(), 0);

    ASSERT_EQ(copy.GetBlockCount(), 2);
    EXPECT_EQ(copy.GetBlockList()->GetTotalMemory(), 128);
    const CUmxQZH_BlockList *polygon = copy.GetBlockList();
    EXPECT_EQ(polygon->GetNumber(), 1);
    // The link position is stored in metres beside the vertices and is not added to them: the
    // second vertex still has x = 0.01.
    EXPECT_DOUBLE_EQ(polygon->GetX0(), 0.003);
    EXPECT_DOUBLE_EQ(polygon->GetY0(), 0.004);
    ASSERT_EQ(polygon->GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(polygon->GetPointsX()[1], 0.01);
    EXPECT_DOUBLE_EQ(polygon->GetPointsY()[2], 0.005);
    const CUmxQZH_BlockList *port = polygon->GetNext();
    EXPECT_EQ(port->GetType(), CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT);
    EXPECT_STREQ(port->GetTypeName(), "INPUT_X ");
    EXPECT_STREQ(port->GetSignal(), "1");
    EXPECT_EQ(port->GetNext()->GetNumber(), 0);
    // The copied chain also ends in one empty record, and only behind that one is the pointer
    // null.
    EXPECT_EQ(port->GetNext()->GetNext(), nullptr);

    // A copy appends after the records already there, even from itself.
    CUmxQZH_BlockList doubled(*copy.GetBlockList());
    // The source grows while it is being read. The copy must take just the two records present at
    // the start, otherwise it would follow its own additions without end.
    doubled.CopyFrom(doubled);
    ASSERT_EQ(doubled.GetCount(), 4);
    EXPECT_EQ(doubled.GetNext()->GetNext()->GetNumber(), 1);
    EXPECT_EQ(doubled.GetNext()->GetNext()->GetPointCount(), 3);
}
