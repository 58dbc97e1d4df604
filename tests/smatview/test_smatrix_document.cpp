// The S-matrix graph document: its file, the user axis keys, selector
// prefixes, documents made for data files, formulas over S-parameter files.
#include "graphtesthelpers.h"
#include "profilestore.h"
#include "smatrixdoc.h"
#include "smatviewtesthelpers.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using smatviewtest::Encoded;
using smatviewtest::ReadBytes;
using smatviewtest::TempFolder;
using smatviewtest::WriteSFile;

using LoadedDocument = graphtest::LoadedDocumentOf<CSMatrixDoc>;

// Matches at any position. Where a test needs the text at the very start of the file it uses
// rfind(head, 0) == 0 instead.
bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// An S-matrix file or another tool's S-parameter file that is a FIFO hung
// the viewer; a link to /dev/zero read without end. Each is refused at once.
TEST(SMatrixDocument, SpecialDataFilesAreRefusedAtOnceWithTheirName)
{
    // One name for each reading path: the suite's own S-matrix file and an S-parameter file of
    // another tool.
    for (const char *name : {"a.s", "b.s2p"}) {
        for (const specialfiles::Special &special : specialfiles::kAll) {
            SCOPED_TRACE(std::string(name) + ", " + special.label);
            TempFolder folder;
            const std::string document = folder.Write("dev.soc", std::string("#UMXSMAT\n") + name + " s 1 1 1 1 1\n");
            const std::string path = folder.Path(name);
            // The document names the file relative to its folder, so the special file has to stand
            // at that path before the document is loaded.
            ASSERT_TRUE(specialfiles::make(special.kind, path));
            LoadedDocument loaded(document);
            EXPECT_EQ(loaded.doc.ErrorText, specialfiles::refusal(path));
            // A refused file does not remove its curve: the line stays in the list with a count
            // below 1, and the reason goes to the document's ErrorText.
            ASSERT_EQ(loaded.doc.GraphCount, 1);
            EXPECT_LT(loaded.doc.Graphs[0].Count, 1);
        }
    }
}

TEST(SMatrixDocument, SelectorPrefixesSplitOffTheirFourNumbers)
{
    struct Case
    {
        const char *text;
        SParameterSelector selector;
        const char *bare;
    };
    // Four -1 mean that the prefix gave no usable selector. An empty or too short number list
    // between two stars is still cut off the name, while a single star without a closing one stays
    // part of it.
    const Case cases[] = {
        {"*1;1;2;1;*a.s", {1, 1, 2, 1}, "a.s"},
        {"*2;1;1;1;*/abs/dev.s2p", {2, 1, 1, 1}, "/abs/dev.s2p"},
        {"**a.s", {-1, -1, -1, -1}, "a.s"},
        {"*1;2*a.s", {-1, -1, -1, -1}, "a.s"},
        {"*a.s", {-1, -1, -1, -1}, "*a.s"},
        {"a.s", {-1, -1, -1, -1}, "a.s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SParameterSelector selector;
        std::string bare;
        ParseSParameterSelector(c.text, selector, bare);
        EXPECT_EQ(bare, c.bare);
        EXPECT_EQ(selector.Input1, c.selector.Input1);
        EXPECT_EQ(selector.Mod1, c.selector.Mod1);
        EXPECT_EQ(selector.Input2, c.selector.Input2);
        EXPECT_EQ(selector.Mod2, c.selector.Mod2);
    }
}

TEST(SMatrixDocument, APrefixOverridesTheLineAndSaveWritesItsNumbersIntoTheLine)
{
    TempFolder folder;
    ASSERT_TRUE(WriteSFile(folder.Path("a.s"), {{1e9, {1, 1, 1}}, {2e9, {1, 1, 1}}}));
    // Each line tries another source for the selector. The first has prefix 1;1;2;1 against 3 3 3
    // 3 in its line, the second and third have prefixes without four numbers and fall back on
    // their line, the fourth names a file that does not exist, the fifth has an absolute path, and
    // the last has only line numbers, 9 0 -1 1, that need clamping.
    const std::string document = folder.Write("dev.soc", "#UMXSMAT\n*1;1;2;1;*a.s s12 1 3 3 3 3\n"
                                                         "**a.s empty 1 3 1 1 1\n*1;2*a.s short 1 2 1 3 1\n"
                                                         "*1;1;2;1;*missing.s gone 1 1 1 1 1\n*3;1;1;1;*"
                                                             + folder.Path("a.s")
                                                             + " absolute 1 1 1 1 1\na.s clamped 1 9 0 -1 1\n");
    {
        LoadedDocument loaded(document);
        ASSERT_EQ(loaded.doc.GraphCount, 6);
        // Zero-based row and column of each curve's element. Prefix 1;1;2;1 is row 0, column 1;
        // the line numbers 2 1 3 1 are row 1, column 2; input 9 is clamped to port 3, row 2. The
        // fourth entry is empty because that curve has no samples, and the loop skips it.
        const std::vector<std::vector<int>> expected = {{0, 1}, {2, 0}, {1, 2}, {}, {2, 0}, {2, 0}};
        for (int n : {0, 1, 2, 4, 5}) {
            const GraphRecord &curve = loaded.doc.Graphs[n];
            ASSERT_EQ(curve.Count, 2) << curve.GraphicsName;
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(curve.X[k], (k + 1) * 1e9);
                EXPECT_EQ(curve.Values[k].re, Encoded(k, expected[n][0], expected[n][1]).re) << n;
                EXPECT_EQ(curve.Values[k].im, Encoded(k, expected[n][0], expected[n][1]).im) << n;
            }
        }
        // The error text takes the place of the curve's legend, so the legend "gone" is lost; a
        // save then writes the file name in its place.
        EXPECT_EQ(loaded.doc.Graphs[3].GraphicsName, "Error_when_read_*1;1;2;1;*missing.s");
        EXPECT_LT(loaded.doc.Graphs[3].Count, 1);
        ASSERT_EQ(loaded.doc.Save(), 0) << loaded.doc.ErrorText;
    }
    const std::string saved = ReadBytes(document);
    EXPECT_TRUE(Contains(saved, "*1;1;2;1;*a.s s12 1 1 1 2 1\r\n")) << saved;
    EXPECT_TRUE(Contains(saved, "**a.s empty 1 3 1 1 1\r\n")) << saved;
    EXPECT_TRUE(Contains(saved, "*1;2*a.s short 1 2 1 3 1\r\n")) << saved;
    // The reader's clamped selector is what the line keeps.
    EXPECT_TRUE(Contains(saved, "a.s clamped 1 3 1 1 1\r\n")) << saved;
    // A failed curve keeps its line's own numbers and its file name.
    EXPECT_TRUE(Contains(saved, "*1;1;2;1;*missing.s *1;1;2;1;*missing.s 1 1 1 1 1\r\n")) << saved;
}

TEST(SMatrixDocument, SavedFileHasItsOwnHeadAxisKeysAndProfileCopy)
{
    TempFolder folder;
    const std::string document = folder.Write("dev.soc", "#UMXSMAT\n");
    {
        LoadedDocument loaded(document);
        // Set on the document alone, the colour must have reached every style by the time Save
        // returns.
        loaded.doc.sDrawPointColor = 4242;
        ASSERT_EQ(loaded.doc.Save(), 0);
        for (const GraphStyle &style : loaded.doc.Styles)
            EXPECT_EQ(style.PointColor, 4242);
    }
    const std::string saved = ReadBytes(document);
    // rfind from position 0 can only match at the start, so this pins the order of the first
    // lines: the user axis keys come before the point settings.
    EXPECT_EQ(saved.rfind("#UMXSMAT\r\n!Graphics parameters\r\n#dXAxiesUnit 0\r\n#dXAxiesName \r\n#PointDrawFlag ", 0),
              0u)
        << saved;
    EXPECT_TRUE(Contains(saved, "!Data file for draw S-matrix graphics\r\n"
                                "!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2\r\n"));
    std::string copy;
    // Save also leaves the parameters in the profile store, as one string with the character 1
    // where the file has line ends.
    ASSERT_TRUE(ProfileLookup("#UMXGROTS", "#UMXGROTS", copy));
    EXPECT_EQ(copy.rfind("#dXAxiesUnit 0\x01#dXAxiesName \x01#PointDrawFlag", 0), 0u) << copy;

    // The name comes back with one leading blank; a factor line without a
    // number leaves the factor.
    folder.Write("axis.soc", "#UMXSMAT\n#dXAxiesUnit 2.5e-9\n#dXAxiesName    Frequency   \n#dXAxiesUnit x\n");
    CSMatrixDoc doc;
    doc.m_strPathName = folder.Path("axis.soc");
    doc.ReadParameters();
    EXPECT_EQ(doc.dXAxiesName, " Frequency");
    EXPECT_EQ(doc.dXAxiesUnit, 2.5e-9);
    ASSERT_EQ(doc.Save(), 0);
    // A second document reads what the first one saved. The name already has its leading blank by
    // then, and a save and reading must not add another one.
    CSMatrixDoc reloaded;
    reloaded.m_strPathName = folder.Path("axis.soc");
    reloaded.ReadParameters();
    EXPECT_EQ(reloaded.dXAxiesName, " Frequency");
    EXPECT_EQ(reloaded.dXAxiesUnit, 2.5e-9);
}

TEST(SMatrixDocument, OpeningADataFileMakesADocumentBesideIt)
{
    TempFolder folder;
    // Magnitude and angle in degrees: S11 is 0.5 at -90 degrees, which is -0.5i, at 1000 MHz.
    const std::string data = folder.Write("line.s2p", "# MHz S MA R 50\n1000 0.5 -90 0.8 45 0.1 0 0.5 90\n");
    std::string first, second;
    // The same data file is opened twice. The first time makes line.soc; the second time that name
    // is taken, so the new document gets the extension $OC and the first is left as it is.
    for (std::string *made : {&first, &second}) {
        LoadedDocument loaded(data);
        *made = loaded.doc.m_strPathName;
        ASSERT_EQ(loaded.doc.GraphCount, 1);
        const GraphRecord &curve = loaded.doc.Graphs[0];
        EXPECT_EQ(curve.TFileName, "line.s2p");
        EXPECT_EQ(curve.GraphicsName, "line.s2p");
        ASSERT_EQ(curve.Count, 1);
        EXPECT_NEAR(curve.Values[0].im, -0.5, 1e-9);
    }
    EXPECT_EQ(first, folder.Path("line.soc"));
    EXPECT_EQ(second, folder.Path("line.$OC"));
    const std::string made = ReadBytes(first);
    // A document made for a data file has no #dXAxiesUnit and #dXAxiesName lines; unlike the head
    // that Save writes, it goes straight on to the point flag.
    EXPECT_EQ(made.rfind("#UMXSMAT\r\n!Graphics parameters\r\n#PointDrawFlag 0\r\n#nXType 0\r\n#nYType 0\r\n"
                         "#Xmin 1\r\n#Xmax 10\r\n#Ymin 1\r\n#Ymax 1.2\r\n#nAFlagX 1\r\n#nAFlagY 1\r\n!Graphics data\r\n",
                         0),
              0u)
        << made;
    EXPECT_TRUE(Contains(made, "!Data file for draw S-matrix graphics\r\n"
                               "!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2\r\n"
                               "line.s2p line.s2p 1 1 1 1 1\r\n"))
        << made;
}

TEST(SMatrixDocument, ADataFileWithBlanksInItsNameReopensAndKeepsItsNameThroughSave)
{
    TempFolder folder;
    const std::string data = folder.Path("ring slot measured.s1p");
    std::filesystem::copy_file(smatviewtest::Fixture("ring slot measured.s1p"), data);
    const std::string document = folder.Path("ring slot measured.soc");
    // Blanks separate the fields of a curve line, so a name that contains them is written in
    // double quotes, both as file name and as legend.
    const char kLine[] = "\r\n\"ring slot measured.s1p\" \"ring slot measured.s1p\" 1 1 1 1 1\r\n";
    {
        LoadedDocument opened(data);
        EXPECT_EQ(opened.doc.m_strPathName, document);
    }
    EXPECT_TRUE(Contains(ReadBytes(document), kLine));
    // The first pass reads the document as it was made and saves it at its end; the second reads
    // that save. Both must give the same curve.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as made" : "after a save");
        LoadedDocument reopened(document);
        ASSERT_EQ(reopened.doc.GraphCount, 1);
        const GraphRecord &curve = reopened.doc.Graphs[0];
        EXPECT_EQ(curve.TFileName, "ring slot measured.s1p");
        EXPECT_EQ(curve.GraphicsName, "ring slot measured.s1p");
        ASSERT_EQ(curve.Count, 2);
        EXPECT_EQ(curve.X[1], 2e8);
        EXPECT_NEAR(curve.Values[1].im, 0.25, 1e-9);
        EXPECT_EQ(reopened.doc.Save(), 0);
    }
    EXPECT_TRUE(Contains(ReadBytes(document), kLine));
}

// A name that begins with '#' made a parameter line, one that begins with
// '!' a comment, a legend "!ref" cut the line before its selectors, and a
// '[' held the rest of the line in brackets. Each comes back whole through
// the document made for the file, a save and a new reading.
TEST(SMatrixDocument, NamesThatLookLikeTheFormatsOwnMarksComeBackWholeThroughSave)
{
    // The legend is tried apart from the file name, because both stand in the same line and each
    // could spoil the fields after it.
    const struct
    {
        const char *file;
        const char *legend;
    } cases[] = {
        {"#1.s2p", "#1.s2p"}, {"!a.s2p", "!a.s2p"},   {"a b.s2p", "a b.s2p"}, {"\"q.s2p", "\"q.s2p"},
        {"a[.s2p", "a[.s2p"}, {"line.s2p", "!ref"},   {"x.s2p", "S21 [dB"},  {"y.s2p", "#ref"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        // S11 = 0.1, S21 = 0.9 + 0.05i at 1 GHz.
        const std::string data = folder.Write(c.file, "# GHz S RI R 50\n1 0.1 0 0.9 0.05 0.9 0 0.1 0\n");
        std::string document;
        {
            // Opening the data file makes the document; its path is kept because the later
            // readings open the document and not the data file.
            LoadedDocument made(data);
            document = made.doc.m_strPathName;
            ASSERT_EQ(made.doc.GraphCount, 1) << made.doc.ErrorText;
            GraphRecord &curve = made.doc.Graphs[0];
            EXPECT_EQ(curve.TFileName, c.file);
            EXPECT_EQ(curve.GraphicsName, c.file);
            ASSERT_EQ(curve.Count, 1);
            // As the curve list changes it: the legend, and S21 in place of S11.
            curve.GraphicsName = c.legend;
            // This changes only the number that Save writes. The samples in memory are still those
            // of S11, so S21 can be checked only after the document is read again.
            curve.Input1 = 2;
            ASSERT_EQ(made.doc.Save(), 0) << made.doc.ErrorText;
        }
        std::string saved[2];
        // Each pass reads the document, checks the curve, saves and keeps the bytes, so the second
        // pass works on the output of the first.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "saved" : "saved again");
            LoadedDocument read(document);
            ASSERT_EQ(read.doc.GraphCount, 1) << read.doc.ErrorText << "\n" << ReadBytes(document);
            const GraphRecord &curve = read.doc.Graphs[0];
            EXPECT_EQ(curve.TFileName, c.file);
            EXPECT_EQ(curve.GraphicsName, c.legend);
            EXPECT_EQ(curve.DrawFlag, 1);
            EXPECT_EQ(curve.Input1, 2);
            EXPECT_EQ(curve.Mod1, 1);
            EXPECT_EQ(curve.Input2, 1);
            EXPECT_EQ(curve.Mod2, 1);
            ASSERT_EQ(curve.Count, 1);
            EXPECT_NEAR(curve.Values[0].re, 0.9, 1e-12);
            // The imaginary part tells S21 from S12: both have the real part 0.9, but S12 has no
            // imaginary part.
            EXPECT_NEAR(curve.Values[0].im, 0.05, 1e-12);
            ASSERT_EQ(read.doc.Save(), 0);
            saved[pass] = ReadBytes(document);
        }
        EXPECT_EQ(saved[1], saved[0]) << "a save of what was read back changes nothing";
    }
}

TEST(SMatrixDocument, AnotherViewersDocumentIsTakenAsADataFile)
{
    TempFolder folder;
    // The head is that of another viewer, so the file is not read as an S-matrix document. It
    // becomes the data file of a new sig.soc, whose one curve then fails because the content is no
    // S-parameter data.
    const std::string other = folder.Write("sig.tos", "#UMXGROTS\n!Graphics parameters\nguide.t up 1 1 0 1 1\n");
    LoadedDocument loaded(other);
    EXPECT_EQ(loaded.doc.m_strPathName, folder.Path("sig.soc"));
    ASSERT_EQ(loaded.doc.GraphCount, 1);
    EXPECT_EQ(loaded.doc.Graphs[0].GraphicsName, "Error_when_read_sig.tos");
}

TEST(SMatrixDocument, FormulasKeepOnlyTheirFrequenciesAndRefuseDoubleBraces)
{
    TempFolder folder;
    // The samples are i, -1 and -i. The second file stops at 2 GHz, so a sum of the two has no
    // common frequency list and is refused.
    folder.Write("a.s1p", "# GHz S RI\n1 0 1\n2 -1 0\n3 0 -1\n");
    folder.Write("b.s1p", "# GHz S RI\n1 1 0\n2 1 0\n");
    const std::string document = folder.Write(
        "f.soc", "#UMXSMAT\n{[a.s1p]} sum 1 1 1 1 1\n{{[a.s1p]}} dbl 1 1 1 1 1\n{[a.s1p]+[b.s1p]} mix 1 1 1 1 1\n");
    LoadedDocument loaded(document);
    ASSERT_EQ(loaded.doc.GraphCount, 3);
    const GraphRecord &sum = loaded.doc.Graphs[0];
    // A formula curve has its count and frequencies like a file curve, but leaves Values empty;
    // its numbers have to be asked from Expression.
    ASSERT_EQ(sum.Count, 3) << sum.GraphicsName;
    EXPECT_EQ(sum.X[2], 3e9);
    EXPECT_TRUE(sum.Values.empty());
    EXPECT_EQ(loaded.doc.Graphs[1].GraphicsName,
              "Error_expression_double_braces_write_one_pair_{...}_{{[a.s1p]}}");
    EXPECT_EQ(loaded.doc.Graphs[2].GraphicsName, "Error_expression_different_freq_array_{[a.s1p]+[b.s1p]}");

    // Phase of each sample by itself: i, -1, -i are -270, -180, -90 degrees;
    // unwrapped, the rise from -270 to -180 counts as a wrap.
    ASSERT_TRUE(sum.Expression);
    // Phases lie above -360 and up to 0 degrees, so i, at +90 degrees, reads as 90 - 360 = -270.
    const double expected[3] = {-270, -180, -90};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sum.Expression->WrappedPhaseDeg(k), expected[k], 1e-9) << k;
        EXPECT_NEAR(sum.Expression->WrappedPhaseRad(k), expected[k] * 3.141592653589793 / 180, 1e-12) << k;
    }
    // PhaseDeg depends on the samples before the one asked for and WrappedPhaseDeg does not, so
    // the two differ from the first wrap on.
    EXPECT_NE(sum.Expression->PhaseDeg(1), sum.Expression->WrappedPhaseDeg(1));
    // Index 3 is one past the last sample; it gives 0 instead of reading beyond the data.
    EXPECT_EQ(sum.Expression->WrappedPhaseDeg(3), 0);
}

}  // namespace
