// The text rules of graph documents: line cleaning, the curve-line forms,
// absolute names and the names of documents made for data files.
#include "graphdocumentformat.h"
#include "graphtesthelpers.h"

#include <gtest/gtest.h>

namespace {

// A raw line and the text CleanDataLine must leave in its place, compared byte for byte.
struct CleanCase
{
    const char *input;
    const char *expected;
};

TEST(GraphFormat, CleanDataLineKeepsBracketsAndCutsTrailingComments)
{
    // Runs of blanks and tabs shrink to one blank outside brackets and closed quotes. Inside
    // brackets a tab turns into a blank but the run keeps its length, so two blanks and a tab stay
    // three blanks. A '!' opens a comment only at the start of the line or after a blank, which is
    // why my!file.t survives. A quote without a partner protects nothing, nor do quotes on the
    // #EditorFileName line.
    const CleanCase cases[] = {
        {"  a.t   b.t\t1  1\n", "a.t b.t 1 1"},
        {"\t! a comment line", ""},
        {"!comment", ""},
        {"a.t b.t 1 1 1 1 1 ! trailing note", "a.t b.t 1 1 1 1 1"},
        {"a.t\t!note", "a.t"},
        {"my!file.t 1", "my!file.t 1"},
        {"{[a b.t]/[c.t]} x", "{[a b.t]/[c.t]} x"},
        {"{[a  \t.t] !x}", "{[a   .t]"},
        {"{[x !y.t]}", "{[x !y.t]}"},
        {"#Xmin   1e-3  ", "#Xmin 1e-3"},
        {"\"ring  slot !x.t\"   \"a b\" 1", "\"ring  slot !x.t\" \"a b\" 1"},
        {"\"no closing quote  x.t 1", "\"no closing quote x.t 1"},
        {"#EditorFileName  \"my  editor\"", "#EditorFileName \"my editor\""},
        {"", ""},
        {"   \t\n", ""},
    };
    for (const CleanCase &c : cases) {
        // CleanDataLine edits its argument in place, so the literal is copied into a string first.
        std::string line = c.input;
        CleanDataLine(line);
        EXPECT_EQ(line, c.expected) << "input: [" << c.input << "]";
    }
}

struct CurveCase
{
    const char *line;
    CurveLine expected;
};

TEST(GraphFormat, CurveLineTakesTheFirstFormThatMatches)
{
    // The forms shown are file, name and five numbers; file, name and four numbers, with the draw
    // flag set to 1; file and four numbers, the file name serving as graphics name; and the file
    // alone with all numbers 1. A line that fits none of the longer forms falls back to the last
    // one, so "a.t name" loses its name and "a.t 1 2 x" keeps none of its numbers.
    const CurveCase cases[] = {
        {"a.t name 0 2 0 3 1", {"a.t", "name", 0, 2, 0, 3, 1}},
        {"a.t name 2 0 1 0", {"a.t", "name", 1, 2, 0, 1, 0}},
        {"a.t 2 0 1 0", {"a.t", "a.t", 1, 2, 0, 1, 0}},
        {"a.t", {"a.t", "a.t", 1, 1, 1, 1, 1}},
        {"a.t name", {"a.t", "a.t", 1, 1, 1, 1, 1}},
        {"a.t 1 2 x", {"a.t", "a.t", 1, 1, 1, 1, 1}},
        {"{[a.t]/[b.t]} ratio 1 1 1 1 1", {"{[a.t]/[b.t]}", "ratio", 1, 1, 1, 1, 1}},
        {"\"ring slot.s1p\" \"S11 of the ring\" 0 2 1 1 1", {"ring slot.s1p", "S11 of the ring", 0, 2, 1, 1, 1}},
        {"\"ring slot.s1p\" 2 1 1 1", {"ring slot.s1p", "ring slot.s1p", 1, 2, 1, 1, 1}},
        {"\"say \"\"hi\"\" .t\"", {"say \"hi\" .t", "say \"hi\" .t", 1, 1, 1, 1, 1}},
        {"\"unclosed.t name 1 1 1 1 1", {"\"unclosed.t", "name", 1, 1, 1, 1, 1}},
        {"a\"b.t \"c d\"", {"a\"b.t", "a\"b.t", 1, 1, 1, 1, 1}},
    };
    for (const CurveCase &c : cases) {
        // A fresh object for each case, so a field the parser failed to set cannot pass with the
        // value of the case before.
        CurveLine curve;
        ASSERT_TRUE(ParseCurveLine(c.line, curve)) << c.line;
        EXPECT_EQ(curve.TFileName, c.expected.TFileName) << c.line;
        EXPECT_EQ(curve.GraphicsName, c.expected.GraphicsName) << c.line;
        EXPECT_EQ(curve.DrawFlag, c.expected.DrawFlag) << c.line;
        EXPECT_EQ(curve.Input1, c.expected.Input1) << c.line;
        EXPECT_EQ(curve.Mod1, c.expected.Mod1) << c.line;
        EXPECT_EQ(curve.Input2, c.expected.Input2) << c.line;
        EXPECT_EQ(curve.Mod2, c.expected.Mod2) << c.line;
    }
    CurveLine curve;
    // The last form takes a lone token as a file name, so empty lines and parameter lines starting
    // with '#' have to be refused explicitly.
    EXPECT_FALSE(ParseCurveLine("", curve));
    EXPECT_FALSE(ParseCurveLine("#Xmin 1", curve));
}

TEST(GraphFormat, NamesWithBlanksAreQuotedAndComeBackWholeOthersKeepTheirBytes)
{
    // A name is quoted when it holds a blank or tab, starts with '#', '!' or a quote, or has an
    // opening bracket outside the {[..]} form. Within quotes each inner quote is doubled; a quote
    // in the middle of an unquoted name stays single.
    const struct
    {
        const char *name;
        const char *token;
    } cases[] = {
        {"run.t", "run.t"},
        {"{[a.t]/[b.t]}", "{[a.t]/[b.t]}"},
        {"*1;1;2;1;*a.s", "*1;1;2;1;*a.s"},
        {"a\"b.t", "a\"b.t"},
        {"x#1.t", "x#1.t"},
        {"x!1.t", "x!1.t"},
        {"a]b.t", "a]b.t"},
        {"#1.s2p", "\"#1.s2p\""},
        {"!a.s2p", "\"!a.s2p\""},
        {"!ref", "\"!ref\""},
        {"a[", "\"a[\""},
        {"a[1].t", "\"a[1].t\""},
        {"ring slot measured.s1p", "\"ring slot measured.s1p\""},
        {"two  blanks !and a bang.t", "\"two  blanks !and a bang.t\""},
        {"tab\there.t", "\"tab\there.t\""},
        {"\"quoted\".t", "\"\"\"quoted\"\".t\""},
        {"say \"hi\" .t", "\"say \"\"hi\"\" .t\""},
        {"*1;1;2;1;*ring slot.s2p", "\"*1;1;2;1;*ring slot.s2p\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CurveLineToken(c.name), c.token);
        // Written as a document line, cleaned and parsed as a reader does.
        std::string line = CurveLineToken(c.name) + " " + CurveLineToken(c.name) + " 1 2 0 1 0\n";
        // Cleaning runs before parsing because it is the step that could damage a name: unquoted,
        // "two  blanks !and a bang.t" would lose a blank and everything from the '!' on.
        CleanDataLine(line);
        CurveLine curve;
        ASSERT_TRUE(ParseCurveLine(line.c_str(), curve));
        EXPECT_EQ(curve.TFileName, c.name);
        EXPECT_EQ(curve.GraphicsName, c.name);
        // Reading 2 here shows that both names ended where they should and the numbers after them
        // kept their places.
        EXPECT_EQ(curve.Input1, 2);
    }
}

TEST(GraphFormat, AbsoluteNamesAreRootedOrHoldADrive)
{
    // A single leading backslash is not enough for an absolute name, while two separators in
    // either style are, and so is a colon in second place even without a slash after it.
    const std::pair<const char *, bool> cases[] = {
        {"/data/s.t", true}, {"C:\\x\\s.t", true}, {"a:b.t", true}, {"\\\\server\\s.t", true},
        {"\\/x.t", true},    {"\\x.t", false},     {"sub/s.t", false}, {"s.t", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAbsoluteName(c.first), c.second) << c.first;
}

TEST(GraphFormat, DocumentNameSwitchesToTheSecondExtensionWhenTaken)
{
    graphtest::TempFolder folder;
    const GraphDocumentKind &kind = UmxsigDocumentKind();
    EXPECT_EQ(MakeGraphDocumentName(folder.Path("run.t"), kind), folder.Path("run.tos"));
    EXPECT_EQ(MakeGraphDocumentName(folder.Path("run"), kind), folder.Path("run.tos"));
    EXPECT_EQ(MakeGraphDocumentName(folder.Path(".t"), kind), folder.Path(".tos"));
    EXPECT_EQ(MakeGraphDocumentName(folder.Path("a.b.t"), kind), folder.Path("a.b.tos"));
    // The dot in dir.x belongs to the folder, so the extension is added to run instead of
    // replacing what follows that dot.
    EXPECT_EQ(MakeGraphDocumentName("dir.x/run", kind), "dir.x/run.tos");
    // Must come after the first check of run.t: once run.tos exists the same call has to move on
    // to run.$os.
    folder.Write("run.tos", "#UMXGROTS\r\n");
    EXPECT_EQ(MakeGraphDocumentName(folder.Path("run.t"), kind), folder.Path("run.$os"));
}

TEST(GraphFormat, GraphDocumentIsKnownByItsFirstNineCharacters)
{
    graphtest::TempFolder folder;
    const GraphDocumentKind &kind = UmxsigDocumentKind();
    EXPECT_TRUE(IsGraphDocument(folder.Write("a.tos", "#UMXGROTS\r\n").c_str(), kind));
    // Text directly after the nine characters of #UMXGROTS does not matter.
    EXPECT_TRUE(IsGraphDocument(folder.Write("b.tos", "#UMXGROTSextra\r\n").c_str(), kind));
    EXPECT_FALSE(IsGraphDocument(folder.Write("c.t", " 0 0 3 1 1\r\n").c_str(), kind));
    EXPECT_FALSE(IsGraphDocument(folder.Path("missing.tos").c_str(), kind));
}

}  // namespace
