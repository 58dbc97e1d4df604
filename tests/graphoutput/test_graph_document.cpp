// The graph document over port-signal files: documents made for a data
// file, the curve samples, selectors, paths, saving and the editor.
#include "graphtesthelpers.h"
#include "profilestore.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

using graphtest::LoadedDocument;
using graphtest::NumberedSignal;
using graphtest::ReadBytes;
using graphtest::TempFolder;

// Gives each test a temporary folder and a profile of its own.
class GraphDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The count goes on across tests. Save stores the look in the profile and SetUserEditor
        // the editor, so a shared name would carry them into the next test.
        static int profile = 0;
        AfxSetProfileName(("graphdoctest" + std::to_string(++profile)).c_str());
    }
    TempFolder m_folder;
};

TEST_F(GraphDocumentTest, OpeningASignalFileWritesAGraphDocumentBesideIt)
{
    const std::string signal = m_folder.Write("run.t", NumberedSignal(3, 100));
    // Loading the signal file writes run.tos and makes it the document's path, so a later Save
    // goes there and not over the data.
    LoadedDocument first(signal);
    const std::string document = m_folder.Path("run.tos");
    EXPECT_EQ(first.doc.m_strPathName, document);
    EXPECT_EQ(ReadBytes(document), "#UMXGROTS\r\n!Graphics parameters\r\n!Graphics data\r\n!file name : " + document
                                       + "\r\n!Data file for draw graphics\r\n"
                                         "!TFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2\r\n"
                                         "run.t run.t 1 1 1 1 1\r\n");
    ASSERT_EQ(first.doc.GraphCount, 1);
    const GraphRecord &curve = first.doc.Graphs[0];
    EXPECT_TRUE(first.doc.ErrorText.empty()) << first.doc.ErrorText;
    ASSERT_EQ(curve.Count, 100);
    for (int k = 0; k < 100; ++k) {
        EXPECT_DOUBLE_EQ(curve.X[k], k * 1e-12);
        // This is Uo of the first port in NumberedSignal: row 7 gives -7.5.
        EXPECT_DOUBLE_EQ(curve.Values[k].re, -k - 0.5) << "port 1, scattered wave, row " << k;
        EXPECT_EQ(curve.Values[k].im, 0);
    }
    EXPECT_EQ(curve.Frequency, 2e10);
    EXPECT_EQ(first.doc.Frequency, 2e10);

    // run.tos exists by now, so the second opening takes the name run.$os.
    LoadedDocument second(signal);
    EXPECT_EQ(second.doc.m_strPathName, m_folder.Path("run.$os"));
    EXPECT_EQ(second.doc.Graphs[0].Count, 100);
}

// umxsig p1.t with p1.t a FIFO hung; a link to /dev/zero read without end.
// The document, a signal file opened as one, and a document's data file are
// refused at once with their name.
TEST_F(GraphDocumentTest, SpecialFilesAreRefusedAtOnceWithTheirName)
{
    struct Case
    {
        const char *what;
        const char *special;   // the file made special
        const char *opened;    // what the viewer opens
    };
    // In the last case the special file is reached through an ordinary document, y.tos, that names
    // it in a curve line.
    const Case cases[] = {
        {"the document", "x.tos", "x.tos"},
        {"a signal file opened as a document", "p1.t", "p1.t"},
        {"a data file of the document", "p1.t", "y.tos"},
    };
    for (const Case &c : cases) {
        for (const specialfiles::Special &special : specialfiles::kAll) {
            SCOPED_TRACE(std::string(c.what) + ", " + special.label);
            // A fresh folder for each round, so that no file from the round before stands at the
            // path to be made special.
            TempFolder folder;
            folder.Write("y.tos", "#UMXGROTS\r\np1.t p1 1 1 1 1 1\r\n");
            const std::string path = folder.Path(c.special);
            ASSERT_TRUE(specialfiles::make(special.kind, path));
            LoadedDocument loaded(folder.Path(c.opened));
            // The text names the special file, also where the document opened was another one.
            EXPECT_EQ(loaded.doc.ErrorText, specialfiles::refusal(path));
            // How many curves are left is not fixed here, only that none of them holds a sample.
            for (int i = 0; i < loaded.doc.GraphCount; ++i)
                EXPECT_EQ(loaded.doc.Graphs[static_cast<size_t>(i)].Count, 0);
        }
    }
}

TEST_F(GraphDocumentTest, SelectorsPickPortAndWaveAndAreSavedNormalised)
{
    m_folder.Write("run.t", NumberedSignal(3, 10));
    // The numbers after the curve name are DrawFlag, Input1, Mod1, Input2 and Mod2. The file has
    // three ports, so Input1 = 4 and the huge one find no column.
    const std::string document = m_folder.Write("x.tos", "#UMXGROTS\r\nrun.t up3 1 3 0 1 0\r\nrun.t odd 1 0 5 3 -2\r\n"
                                                         "run.t missing 1 4 1 1 1\r\nrun.t huge 1 2000000000 1 1 1\r\n");
    LoadedDocument loaded(document);
    ASSERT_EQ(loaded.doc.GraphCount, 4);
    const GraphRecord &up3 = loaded.doc.Graphs[0];
    ASSERT_EQ(up3.Count, 10);
    // Input1 = 3 picks the third port and Mod1 = 0 the Up wave: 100 * 2 + 7 = 207.
    EXPECT_DOUBLE_EQ(up3.Values[7].re, 207);
    const GraphRecord &odd = loaded.doc.Graphs[1];
    // The line held 0 5 3 -2. Input1 0 becomes 1, Mod1 5 becomes 1, Input2 3 becomes 1 and Mod2 -2
    // becomes 0, so the curve is Uo of port 1, -7.5 at row 7.
    EXPECT_EQ(odd.Input1, 1);
    EXPECT_EQ(odd.Mod1, 1);
    EXPECT_EQ(odd.Input2, 1);
    EXPECT_EQ(odd.Mod2, 0);
    EXPECT_DOUBLE_EQ(odd.Values[7].re, -7.5);
    EXPECT_EQ(loaded.doc.Graphs[2].Count, 0);
    EXPECT_EQ(loaded.doc.Graphs[2].GraphicsName, "Error_when_read_run.t");
    EXPECT_EQ(loaded.doc.Graphs[3].Count, 0) << "a port number past every row is no endless column skip";

    ASSERT_EQ(loaded.doc.Save(), 0);
    const std::string saved = ReadBytes(document);
    // Saving writes the corrected selectors, not the ones that were read.
    EXPECT_NE(saved.find("\r\nrun.t odd 1 1 1 1 0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nrun.t run.t 1 4 1 1 1\r\n"), std::string::npos) << "error names are saved as the file";
}

TEST_F(GraphDocumentTest, OnlyLinesBeginningWithABlankAreSamples)
{
    // Two of the five lines count. The tab line, the line with only one wave value and the line
    // beginning with x are passed over, while the text after ! does no harm to its sample. The
    // second values, 2 and 9, become the curve.
    m_folder.Write("run.t", "#UMX_GROTS_Freq 3e9\r\n 0 0 3 1 2\r\n\t1 1e-12 3 5 6\r\n 2 2e-12 3 7\r\n"
                            " 3 3e-12 3 8 9 ! note\r\nx 4 4e-12 3 1 1\r\n");
    LoadedDocument loaded(m_folder.Path("run.t"));
    const GraphRecord &curve = loaded.doc.Graphs[0];
    ASSERT_EQ(curve.Count, 2);
    EXPECT_EQ(curve.Values[0].re, 2);
    EXPECT_EQ(curve.Values[1].re, 9);
    EXPECT_EQ(curve.Frequency, 3e9);

    // A header without samples counts as a failed read, and the curve's name says so.
    m_folder.Write("empty.t", "#UMX_GROTS_Freq 3e9\r\n!nT\r\n");
    LoadedDocument empty(m_folder.Path("empty.t"));
    EXPECT_EQ(empty.doc.Graphs[0].Count, 0);
    EXPECT_EQ(empty.doc.Graphs[0].GraphicsName, "Error_when_read_empty.t");
}

TEST_F(GraphDocumentTest, DocumentFailuresGoToTheErrorText)
{
    LoadedDocument missing(m_folder.Path("nothing.tos"));
    EXPECT_EQ(missing.doc.ErrorText, "file not found " + m_folder.Path("nothing.tos"));
    // A document with parameters but no curve lines is reported as well, though it was read.
    LoadedDocument noCurves(m_folder.Write("empty.tos", "#UMXGROTS\r\n!Graphics parameters\r\n#Xmin 2\r\n"));
    EXPECT_EQ(noCurves.doc.ErrorText, "number of graphic = 0");
    EXPECT_EQ(noCurves.doc.GraphCount, 0);

    CUMXSMATDoc unwritable;
    // The folder does not exist, so the file cannot be opened; Save returns 1 and leaves the path
    // in ErrorText.
    unwritable.m_strPathName = m_folder.Path("no/such/folder/x.tos");
    EXPECT_EQ(unwritable.Save(), 1);
    EXPECT_EQ(unwritable.ErrorText, "when open file for write " + unwritable.m_strPathName);
}

TEST_F(GraphDocumentTest, RelativePathsFollowTheDocumentFolder)
{
    struct Case
    {
        const char *document;
        const char *path;
        const char *expected;
    };
    // From /h/u/d to /h/v/f.t the common part is /h, two levels up, hence ../../v/f.t. With only
    // the root in common the path still becomes relative, as for /data/s.t. A name that is already
    // relative, a file on another drive and a document without a folder leave the path as it was.
    const Case cases[] = {
        {"/h/u/d/x.tos", "/h/v/f.t", "../../v/f.t"},
        {"/h/u/d/x.tos", "/h/u/d/e/f.t", "e/f.t"},
        {"/h/u/d/x.tos", "/h/u/d/sub/b.t", "sub/b.t"},
        {"/h/w/y.tos", "/h/u/d/a.t", "../u/d/a.t"},
        {"/h/w/y.tos", "/data/s.t", "../../data/s.t"},
        {"/h/u/d/x.tos", "a.t", "a.t"},
        {"C:\\h\\x.tos", "D:\\h\\a.t", "D:\\h\\a.t"},
        {"x.tos", "/h/a.t", "/h/a.t"},
    };
    for (const Case &c : cases) {
        CUMXSMATDoc doc;
        doc.m_strPathName = c.document;
        // MakeRelativePath changes its argument in place, so it gets a copy.
        std::string path = c.path;
        doc.MakeRelativePath(path);
        EXPECT_EQ(path, c.expected) << c.document << " / " << c.path;
    }
}

TEST_F(GraphDocumentTest, SaveAsRebasesRelativeAndAbsoluteNames)
{
    CUMXSMATDoc doc;
    // Makes the records directly; no file is read, and the paths need not exist.
    doc.AllocGraphics(3);
    doc.Graphs[0].TFileName = "a.t";
    doc.Graphs[1].TFileName = "/data/s.t";
    doc.Graphs[2].TFileName = "{[a.t]/[b.t]}";
    doc.m_strPathName = "/h/w/y.tos";
    // The argument is the old document path, and m_strPathName must already hold the new one. a.t
    // meant /h/u/d/a.t, which seen from /h/w is ../u/d/a.t.
    doc.RebasePaths("/h/u/d/x.tos");
    EXPECT_EQ(doc.Graphs[0].TFileName, "../u/d/a.t");
    EXPECT_EQ(doc.Graphs[1].TFileName, "../../data/s.t");
    EXPECT_EQ(doc.Graphs[2].TFileName, "{[a.t]/[b.t]}");
}

TEST_F(GraphDocumentTest, AddingADataFileAppendsARelativeCurveLine)
{
    std::filesystem::create_directories(m_folder.Path("d/sub"));
    const std::string document = m_folder.Write("d/x.tos", "#UMXGROTS\r\n");
    m_folder.Write("d/sub/b.t", NumberedSignal(1, 5));
    CUMXSMATDoc doc;
    doc.m_strPathName = document;
    std::string path = m_folder.Path("d/sub/b.t");
    // Writes to the document on disk at once, without Save, and hands back the relative name in
    // path.
    doc.AddDataFile(path);
    EXPECT_EQ(path, "sub/b.t");
    // The added text starts with a line break of its own, so a document whose last line is
    // unfinished keeps that line apart; here it leaves an empty line.
    EXPECT_EQ(ReadBytes(document), "#UMXGROTS\r\n\r\n!New S_Matrix file was add.\r\nsub/b.t b.t 1 1 1 1 1\r\n");
    // ReadParameters is not called before; LoadGraphics alone brings in the added curve.
    doc.LoadGraphics();
    ASSERT_EQ(doc.GraphCount, 1);
    EXPECT_EQ(doc.Graphs[0].Count, 5);
}

TEST_F(GraphDocumentTest, NamesWithBlanksSurviveMakingAddingSavingAndReading)
{
    // The row counts 7 and 3 tell later which file a curve was read from.
    m_folder.Write("ring slot.t", NumberedSignal(1, 7));
    m_folder.Write("second run.t", NumberedSignal(1, 3));
    LoadedDocument made(m_folder.Path("ring slot.t"));
    const std::string document = m_folder.Path("ring slot.tos");
    ASSERT_EQ(made.doc.m_strPathName, document);
    std::string added = m_folder.Path("second run.t");
    made.doc.AddDataFile(added);
    const std::string written = ReadBytes(document);
    // Blanks separate the fields of a curve line, so names that contain them are written in
    // quotes.
    EXPECT_NE(written.find("\r\n\"ring slot.t\" \"ring slot.t\" 1 1 1 1 1\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n\"second run.t\" \"second run.t\" 1 1 1 1 1\r\n"), std::string::npos) << written;

    LoadedDocument reopened(document);
    ASSERT_EQ(reopened.doc.GraphCount, 2);
    // A name unlike the file's, with blanks, to see that Save quotes it and the next reading takes
    // the quotes off again.
    reopened.doc.Graphs[1].GraphicsName = "port 1 of the second run";
    ASSERT_EQ(reopened.doc.Save(), 0);
    LoadedDocument saved(document);
    ASSERT_EQ(saved.doc.GraphCount, 2);
    EXPECT_EQ(saved.doc.Graphs[0].TFileName, "ring slot.t");
    EXPECT_EQ(saved.doc.Graphs[0].Count, 7);
    EXPECT_EQ(saved.doc.Graphs[1].TFileName, "second run.t");
    EXPECT_EQ(saved.doc.Graphs[1].GraphicsName, "port 1 of the second run");
    EXPECT_EQ(saved.doc.Graphs[1].Count, 3);
    EXPECT_TRUE(saved.doc.ReadProblems().empty());
}

TEST_F(GraphDocumentTest, ASignalFileThatGivesNoCurveNamesItsLineAndReason)
{
    const struct
    {
        const char *name;
        const char *text;  // null: no such file
        int line;
        const char *what;
    } cases[] = {
        {"empty", "", 0, "the file is empty"},
        {"removed", nullptr, 0, "No such file or directory"},
        {"garbage", "\x7f\x01ELF garbage\n\x02\x03\n", 0,
         "no line holds a signal sample (sample lines begin with a blank)"},
        {"damaged", "#UMX_GROTS_Freq 1e10\n 1 abc\n 2 0.5 1\n", 2, "no sample of port 1 can be read here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".t";
        // With null nothing is written, so the opening fails and the system's own message is
        // expected.
        if (c.text)
            m_folder.Write(file, c.text);
        // The second curve line names a good file, to show that one failing file does not stop the
        // next from loading. It gives only the file name, and the other fields take their
        // defaults.
        const std::string document =
            m_folder.Write(std::string(c.name) + ".tos", "#UMXGROTS\r\n" + file + " curve 1 1 1 1 1\r\nrun.t\r\n");
        m_folder.Write("run.t", NumberedSignal(1, 4));
        LoadedDocument loaded(document);
        ASSERT_EQ(loaded.doc.GraphCount, 2);
        EXPECT_EQ(loaded.doc.Graphs[0].GraphicsName, "Error_when_read_" + file);
        EXPECT_EQ(loaded.doc.Graphs[1].Count, 4);
        const std::vector<FileProblem> problems = loaded.doc.ReadProblems();
        // Just one entry: the good curve adds none.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].File, file);
        EXPECT_EQ(problems[0].Line, c.line);
        EXPECT_EQ(problems[0].What, c.what);
    }
    // A document without curves is no failure to read; a missing one is.
    LoadedDocument noCurves(m_folder.Write("none.tos", "#UMXGROTS\r\n"));
    EXPECT_TRUE(noCurves.doc.ReadProblems().empty());
    LoadedDocument missing(m_folder.Path("gone.tos"));
    ASSERT_EQ(missing.doc.ReadProblems().size(), 1u);
    EXPECT_EQ(missing.doc.ReadProblems()[0].What, "file not found " + m_folder.Path("gone.tos"));
}

TEST_F(GraphDocumentTest, SavingTwiceGivesTheSameBytesWithSixDigitRanges)
{
    m_folder.Write("run.t", NumberedSignal(2, 4));
    LoadedDocument loaded(m_folder.Path("run.t"));
    // More digits than are saved: six significant ones leave 1.23457 in the file.
    loaded.doc.Xmin = 1.2345678;
    ASSERT_EQ(loaded.doc.Save(), 0);
    const std::string once = ReadBytes(loaded.doc.m_strPathName);
    // Saved again from the same document, so header, order and number format must come out alike.
    ASSERT_EQ(loaded.doc.Save(), 0);
    EXPECT_EQ(ReadBytes(loaded.doc.m_strPathName), once);
    EXPECT_NE(once.find("\r\n#Xmin 1.23457\r\n"), std::string::npos) << once;
    // rfind with position 0 tests only the start of the text.
    EXPECT_EQ(once.rfind("#UMXGROTS\r\n!Graphics parameters\r\n#PointDrawFlag 0; 1;\r\n#nXType 0\r\n", 0), 0u) << once;
}

TEST_F(GraphDocumentTest, DefaultDocumentWritesTheDefaultLook)
{
    CUMXSMATDoc doc;
    // The caller chooses the line end: a newline here, \x01 in the profile copy. The block is
    // compared as one string, so a change in the order, spacing or value of a single default shows
    // up.
    const std::string block = doc.ParameterBlock("\n");
    EXPECT_EQ(block,
              "#PointDrawFlag 0; 1;\n#nXType 0\n#nYType 0\n#Xmin 1\n#Xmax 10\n#Ymin 1\n#Ymax 1.2\n#nAFlagX 1\n"
              "#nAFlagY 1\n#EditorFileName winword.exe\n#sDrawTextFont Times New Roman;0;0;0;0;400;0;0;0;2;\n"
              "#sDrawTextColor 0;\n#sDrawBckgrdColor 16777215;\n#sDrawAxiesColor 0;\n#sDrawGridColor 0;\n"
              "#sDrawPointColor 255; 16711680; 0; 50; 65280; 0; 50; 16776960; 0; 50; 16711935; 0; 50; 65535; 0; "
              "50; 8388608; 0; 50; 32768; 0; 50; 8421376; 0; 50; 5248; 0; 50; 8388736; 0; 50; 32896; 0; 50; "
              "8421504; 0; 50; 12582912; 0; 50; 49152; 0; 50; 12632064; 0; 50; 49344; 0; 50;\n");
}

TEST_F(GraphDocumentTest, ParameterLinesReadTheirValuesRightAfterTheKey)
{
    CUMXSMATDoc doc;
    // The value follows the key directly, so #Xmax1e-3 reads like #Xmin 1e-3 with its blank.
    // #PointDrawFlag has one of its two values, and #nYType x holds no number and ends as 0.
    const char *lines[] = {"#Xmin 1e-3", "#Xmax1e-3", "#PointDrawFlag 1;", "#sDrawPointColor 77;",
                           "#sDrawTextFont  Arial;-13;0;0;0;700;0;0;0;2;", "#nYType x", "#sDrawGridColor 12;"};
    for (const char *text : lines) {
        // ParseParameterLine takes a writable buffer, so each literal is copied first.
        std::string line = text;
        doc.ParseParameterLine(line.data());
    }
    EXPECT_EQ(doc.Xmin, 0.001);
    EXPECT_EQ(doc.Xmax, 0.001);
    EXPECT_EQ(doc.PointDrawFlag, 1);
    EXPECT_EQ(doc.PointReduceFlag, 1) << "a missing second value keeps the old one";
    EXPECT_EQ(doc.sDrawPointColor, 77);
    // A single point colour is spread over all styles.
    for (const GraphStyle &style : doc.Styles)
        EXPECT_EQ(style.PointColor, 77);
    EXPECT_EQ(doc.Styles[1].Color, 0x00FF00) << "one point colour keeps the line colours";
    // Blanks before the face name are dropped. Of the numbers after it the first is the height,
    // the fifth the weight and the ninth the quality.
    EXPECT_STREQ(doc.sDrawTextFont.lfFaceName, "Arial");
    EXPECT_EQ(doc.sDrawTextFont.lfHeight, -13);
    EXPECT_EQ(doc.sDrawTextFont.lfWeight, 700);
    EXPECT_EQ(doc.sDrawTextFont.lfQuality, 2);
    EXPECT_EQ(doc.nYType, 0);
    EXPECT_EQ(doc.sDrawGridColor, 12);
}

TEST_F(GraphDocumentTest, SavedLookBecomesTheDefaultOfTheNextDocument)
{
    m_folder.Write("run.t", NumberedSignal(1, 4));
    LoadedDocument loaded(m_folder.Path("run.t"));
    // Both values differ from the defaults (Ymax is 1.2 there), so finding them in the next
    // document proves that they were carried over.
    loaded.doc.Ymax = 42;
    loaded.doc.Styles[3].Color = 0x123456;
    ASSERT_EQ(loaded.doc.Save(), 0);
    std::string copy;
    // Save also puts the parameter block into the profile as one value, with \x01 in place of the
    // line ends.
    ASSERT_TRUE(ProfileLookup("#UMXGROTS", "#UMXGROTS", copy));
    EXPECT_EQ(copy.rfind("#PointDrawFlag 0; 1;\x01#nXType 0\x01", 0), 0u);
    EXPECT_EQ(copy.back(), '\x01');

    // Has neither path nor file, so its look can only come from the profile.
    CUMXSMATDoc next;
    next.LoadDefaultParameters();
    EXPECT_EQ(next.Ymax, 42);
    EXPECT_EQ(next.Styles[3].Color, 0x123456);
}

// Makes a shell script that writes its first argument to marker. The marker is a relative name, so
// where it appears also tells in which folder the script was started.
void WriteScript(const std::string &path, const std::string &marker)
{
    std::ofstream out(path);
    out << "#!/bin/sh\necho \"$1\" > " << marker << "\n";
    // Closed before the script can be started: the text must be flushed, and Linux refuses to
    // execute a file that is still open for writing.
    out.close();
    ::chmod(path.c_str(), 0755);
}

// Polls up to 100 times at 50 ms, about 5 s, and returns false after that. The size is tested too
// because the shell creates the file before echo has written to it.
bool WaitForFile(const std::string &path)
{
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(GraphDocumentTest, EditStartsTheProfileEditorNeverTheDocumentOne)
{
    const std::string planted = m_folder.Path("planted.sh");
    const std::string chosen = m_folder.Path("chosen.sh");
    // Each script leaves a different file, which tells the two editors apart.
    WriteScript(planted, "planted.txt");
    WriteScript(chosen, "chosen.txt");
    const std::string document =
        m_folder.Write("x.tos", "#UMXGROTS\r\n#EditorFileName " + planted + "\r\nrun.t\r\n");
    // Goes to the profile set in SetUp, and has to be there before EditDocument looks for the
    // editor.
    ASSERT_TRUE(CUMXSMATDoc::SetUserEditor(chosen.c_str()));

    CUMXSMATDoc doc;
    doc.m_strPathName = document;
    doc.ReadParameters();
    // The text is taken right after the key, so the blank between them stays in the value.
    EXPECT_EQ(doc.EditorFileName, " " + planted) << "the key is still read";
    // The editor is a separate process, so its result is waited for rather than read at once.
    doc.EditDocument();
    ASSERT_TRUE(WaitForFile(m_folder.Path("chosen.txt"))) << "the profile's editor runs in the document folder";
    // The editor's first argument is the full document path; echo adds the newline.
    EXPECT_EQ(ReadBytes(m_folder.Path("chosen.txt")), document + "\n");
    // That a file is missing proves little right after the start, so a wrongly started planted
    // script gets time to write its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("planted.txt")));
}

}  // namespace
