/*
 * Exercises the task preprocessor, which cuts comments, pulls in #include files and expands
 * #define macros into a copy of the task. Preprocess runs it on files in a temporary folder,
 * PreprocessTexts on the same texts in memory; both return a PreprocessRun, so one table of cases
 * can demand the same result from each. The cell store that holds the text is tested alone and
 * then at its exact capacity. The later tests cover what surrounds an expansion: stale files,
 * special files, failed writes, stop requests and runs that wait for each other.
 */
#include "tempfolder.h"
#include "umxpreprocessor.h"
#include "umxpreprocessorbuffer.h"
#include "umxsetupstop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct PreprocessRun
{
    // Empty means success; the preprocessor's outcome is read from this text, as the tests use no
    // return code.
    std::string message;
    std::string output;  // CR dropped; empty when no file was written
    bool written = false;
};

PreprocessRun Preprocess(const TempFolder &folder, const std::string &task)
{
    const std::string taskPath = folder.Write("task.tpl", task);
    // Other tests rely on this exact name, to plant an old copy before the run or to read the raw
    // bytes after it.
    const std::string outputPath = folder.File("task.tpl~out");
    // Filled with non-zero bytes, so an empty message afterwards was written by the call and is
    // not left over from a zeroed buffer.
    std::vector<char> message(kPreprocessorMessageSize, 'x');
    TaskPreprocess(outputPath.c_str(), taskPath.c_str(), folder.Path().c_str(), message.data());
    PreprocessRun run;
    run.message = message.data();
    // Tells only that a file exists under the output name. An old copy the run failed to remove
    // would count as written, which is what the error cases make use of.
    run.written = FileExists(outputPath);
    for (char c : ReadWholeFile(outputPath))
        if (c != '\r')
            run.output += c;
    return run;
}

struct FileCase
{
    const char *name;
    const char *text;
};

// The same task from texts in memory, named as if it lay in the folder: the
// folder itself is never looked at.
PreprocessRun PreprocessTexts(const std::string &folder, const std::vector<FileCase> &files,
                              const std::string &task, std::string &copy)
{
    // Keyed by the name as it appears in the case, with subfolders, for instance "sub/one.tpl"; a
    // name given twice would keep the later text.
    std::map<std::string, std::string> texts;
    for (const FileCase &file : files)
        texts[file.name] = file.text;
    std::vector<char> message(kPreprocessorMessageSize, 'x');
    // A run that fails has to empty this itself: if "stale" stayed, `written` below would be true.
    copy = "stale";
    TaskPreprocessTexts(task, texts, folder.c_str(), copy, message.data());
    PreprocessRun run;
    run.message = message.data();
    // There is no file to look for, so a non-empty copy stands for a written one. A successful run
    // with empty output would look the same as a failure.
    run.written = !copy.empty();
    for (char c : copy)
        if (c != '\r')
            run.output += c;
    return run;
}

struct TextCase
{
    const char *what;
    std::vector<FileCase> files;  // beside the task
    const char *task;
    const char *expected;
};

class PreprocessorOutput : public ::testing::TestWithParam<TextCase>
{
};

// Each case runs twice, first on disk and then from memory. The disk result is compared with the
// table, the memory result with the disk file.
TEST_P(PreprocessorOutput, GivesTheExpandedText)
{
    const TextCase &c = GetParam();
    TempFolder folder;
    for (const FileCase &file : c.files)
        folder.Write(file.name, file.text);
    const PreprocessRun run = Preprocess(folder, c.task);
    EXPECT_EQ(run.message, "") << c.what;
    EXPECT_EQ(run.output, c.expected) << c.what;

    // From memory, byte for byte the copy the file run wrote, with a folder
    // that does not exist.
    std::string copy;
    // The folder handed over does not exist, so an include can be found only among the texts in
    // the map.
    const PreprocessRun fromTexts = PreprocessTexts(folder.File("absent"), c.files, c.task, copy);
    EXPECT_EQ(fromTexts.message, "") << c.what;
    // Compares the raw bytes, line ends included, and not run.output, from which the carriage
    // returns are gone.
    EXPECT_EQ(copy, ReadWholeFile(folder.File("task.tpl~out"))) << c.what;
}

// A body starts right after '@', so its leading blank comes along. With "#define F a; b; @
// (a)*(b)" the call "F 2; x+1;" gives " (2)*( x+1)": the blank after F is dropped, the one before
// x+1 belongs to the second parameter, and the closing ';' is used up. Likewise B with the body "
// A+A" and A with the body " 1" give "  1+ 1". Lines with #define leave nothing in the copy.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreprocessorOutput,
    ::testing::Values(
        TextCase{"comment cut to two blanks, macro body keeps its blanks",
                 {}, "#define L_box @ ( 200.0 )\nX_MAX L_box; ! right edge\n#EOF\n",
                 "X_MAX  ( 200.0 );  \n#EOF\n"},
        TextCase{"parameters in order, the blank after the name dropped",
                 {}, "#define F a; b; @ (a)*(b)\nF 2; x+1;\n", " (2)*( x+1)\n"},
        TextCase{"a bracket after the name is dropped, the closing one stays",
                 {}, "#define F a; b; @ (a)*(b)\nF(2; 3;)\n", " (2)*( 3))\n"},
        TextCase{"a parameter in brackets keeps its ';' and loses its brackets",
                 {}, "#define F a; b; @ (a)*(b)\nF (1;2); 3;\n", " ( 1;2 )*( 3)\n"},
        TextCase{"a parameter name inside a longer word is not replaced",
                 {}, "#define F a; @ a+ab+a_\nF 1;\n", " 1+ab+a_\n"},
        TextCase{"a macro acts only after its definition",
                 {}, "A\n#define A @ 1\nA\n", "A\n 1\n"},
        TextCase{"a body uses the macros defined before it",
                 {}, "#define A @ 1\n#define B @ A+A\nB\n", "  1+ 1\n"},
        TextCase{"a body leaves a macro defined after it unexpanded",
                 {}, "#define B @ A\n#define A @ 1\nB\n", " A\n"},
        TextCase{"a double backslash continues a definition on the next line",
                 {}, "#define G @ 1 + \\\\ dropped\n2\nG;\n", " 1 +  \n2;\n"},
        TextCase{"an include stands where its line was, comments cut",
                 {{"inc.tpl", "Y_MAX 5; ! c\n"}}, "A\n#include inc.tpl\n#EOF\n", "A\nY_MAX 5;  \n#EOF\n"},
        TextCase{"include names are relative to the task folder, also when nested",
                 {{"sub/one.tpl", "one\n#include sub/two.tpl\n"}, {"sub/two.tpl", "two\n"}},
                 "#include\tsub/one.tpl\nend\n", "one\ntwo\nend\n"},
        TextCase{"an include name may differ in letter case",
                 {{"Inc.TPL", "I\n"}}, "#include inc.tpl\n", "I\n"},
        TextCase{"a last included line without line end runs into the next line",
                 {{"inc.tpl", "A 1"}}, "#include inc.tpl\nB\n", "A 1B\n"},
        TextCase{"a component with dots and other characters is allowed",
                 {{"sub/..a/x.tpl", "X\n"}}, "#include sub/..a/x.tpl\n", "X\n"},
        TextCase{"macros defined in an included file act on the task",
                 {{"defs.h", "#define W @ 7\n"}}, "#include defs.h\nW;\n", " 7;\n"},
        TextCase{"a backslash before an include meets one that starts the file; later includes still expand",
                 {{"inc.tpl", "\\dropped\nmore\n"}, {"two.tpl", "two\n"}},
                 "x \\#include inc.tpl\n#include two.tpl\nend\n", "x  \nmore\ntwo\nend\n"}));

// One failing task: the files beside it and the exact message expected from both the disk and the
// memory run.
struct ErrorCase
{
    const char *what;
    std::vector<FileCase> files;
    const char *task;
    const char *message;  // "%F" stands for the task folder
};

class PreprocessorErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(PreprocessorErrors, FailWithTheExactTextAndNoOutput)
{
    const ErrorCase &c = GetParam();
    TempFolder folder;
    for (const FileCase &file : c.files)
        folder.Write(file.name, file.text);
    // An old copy is planted, so "not written" proves that the failing run removed it and did not
    // merely refrain from creating one.
    folder.Write("task.tpl~out", "old output");
    std::string expected = c.message;
    // Only the first "%F" is replaced, so a message may name the folder once. The real path is
    // known only now, after TempFolder has made it.
    const size_t mark = expected.find("%F");
    if (mark != std::string::npos)
        expected.replace(mark, 2, folder.Path());
    const PreprocessRun run = Preprocess(folder, c.task);
    EXPECT_EQ(run.message, expected) << c.what;
    EXPECT_FALSE(run.written) << c.what;

    std::string copy;
    // Unlike the cases that succeed, this passes the real folder, because some messages quote its
    // path and both runs must give the same text.
    const PreprocessRun fromTexts = PreprocessTexts(folder.Path(), c.files, c.task, copy);
    EXPECT_EQ(fromTexts.message, expected) << c.what;
    EXPECT_FALSE(fromTexts.written) << c.what;
}

// The loop writes the names p0 to p58, each with its ';', and the matching case expects them to be
// refused as too many. This and the strings below must stay above the suite and at namespace
// scope: its cases keep bare pointers from c_str(), which are valid only while these strings live.
const std::string kSixtyParameters = [] {
    std::string line = "#define F";
    for (int i = 0; i < 59; ++i)
        line += " p" + std::to_string(i) + ";";
    return line + " @ x\n";
}();
// The message quotes only the first 159 characters of the offending line, so the end of the list
// and the line end do not appear.
const std::string kSixtyParametersMessage =
    "Number of formal parameters > BUF_PAR_MAX in: " + kSixtyParameters.substr(0, 159);
// With 250 characters the name exceeds the 200 that a message shows before it is cut and "..." is
// added.
const std::string kLongName(250, 'N');
const std::string kLongRedefinition = "#define " + kLongName + " @ 1\n#define " + kLongName + " @ 2\n";
const std::string kLongRedefinitionMessage = "Redefined " + kLongName.substr(0, 200) + "...";

// The message names the macro that was defined first, not the one redefined first: the order B, A,
// A, B gives "Redefined B". A redefinition also wins over a bad head that follows it. The '..'
// rule holds in the middle of a path, with blanks around the dots and with backslashes as
// separators. Endless input is cut off by a limit: 64 nested files for includes, the size of the
// store for macros that call themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreprocessorErrors,
    ::testing::Values(
        ErrorCase{"redefinition", {}, "#define A @ 1\n#define B @ 2\n#define A @ 3\n#EOF\n", "Redefined A"},
        ErrorCase{"of several redefinitions the first defined is named",
                  {}, "#define B @1\n#define A @1\n#define A @2\n#define B @2\n", "Redefined B"},
        ErrorCase{"a long redefined name is cut", {}, kLongRedefinition.c_str(),
                  kLongRedefinitionMessage.c_str()},
        ErrorCase{"a redefinition before a bad head is still reported",
                  {}, "#define A @1\n#define A @2\n#define @ x\n", "Redefined A"},
        ErrorCase{"a definition without '@'", {}, "#define A @1\n#define X\n", "Missing separator in: #define X"},
        ErrorCase{"a definition without a name", {}, "#define   \n", "Missing separator or mac name in: #define   "},
        ErrorCase{"'@' in place of the name", {}, "#define @ 1\n", "Missing formal parameter's in: #define @ 1"},
        ErrorCase{"an empty formal parameter", {}, "#define F ; @ x\n", "Missing formal parameter's in: #define F ; @ x"},
        ErrorCase{"a formal parameter without ';'", {}, "#define F a b; @ x\n",
                  "Missing formal parameter's in: #define F a b; @ x"},
        ErrorCase{"a formal parameter running into '@'", {}, "#define F a@ x\n",
                  "Missing formal parameter's in: #define F a@ x"},
        ErrorCase{"too many formal parameters", {}, kSixtyParameters.c_str(), kSixtyParametersMessage.c_str()},
        ErrorCase{"a double backslash at the end of the file",
                  {}, "A\n#define A @ 1 \\\\\n",
                  "#define: the line is longer than 500000 characters or the text ends inside it "
                  "(a '\\\\' at the end of the file?)"},
        ErrorCase{"a call without its parameter", {}, "#define F a; @ a\nF\n", "Fact parameter's (macro F)"},
        ErrorCase{"a parameter without ';'", {}, "#define F a; @ a\nF 1\n", "Fact parameter's (macro F)"},
        ErrorCase{"a second parameter missing", {}, "#define F a; b; @ a\nF 1;\n",
                  "Fact parameters: a parameter or ';' is missing (macro F)"},
        ErrorCase{"a macro calling itself", {}, "#define A @ A A A A A A A A\nA\n", "Small buffer (macro A)"},
        ErrorCase{"a macro that is its own body", {}, "#define A @A\nA\n", "Small buffer (macro A)"},
        ErrorCase{"an include of the parent folder", {}, "#include ../x.tpl\n",
                  "#include: the file must be in the task folder or in its subfolder ('..' and drive names "
                  "are not allowed): ../x.tpl"},
        ErrorCase{"an include leaving through a subfolder", {{"sub/x.tpl", ""}}, "#include sub/../../x.tpl\n",
                  "#include: the file must be in the task folder or in its subfolder ('..' and drive names "
                  "are not allowed): sub/../../x.tpl"},
        ErrorCase{"dots with blanks around them", {}, "#include sub\\ .. \\x.tpl\n",
                  "#include: the file must be in the task folder or in its subfolder ('..' and drive names "
                  "are not allowed): sub\\ .. \\x.tpl"},
        ErrorCase{"a drive name", {}, "#include c:x.tpl\n",
                  "#include: the file must be in the task folder or in its subfolder ('..' and drive names "
                  "are not allowed): c:x.tpl"},
        ErrorCase{"a file including itself", {{"self.tpl", "#include self.tpl\n"}}, "#include self.tpl\n",
                  "#include: more than 64 nested files (does the file include itself?): self.tpl"},
        ErrorCase{"a missing include file", {}, "#include none.tpl\n", "can't open include file %F/none.tpl"},
        ErrorCase{"a comment after the include name stays in the name", {{"inc.tpl", "I\n"}},
                  "#include inc.tpl ! note\n", "can't open include file %F/inc.tpl  "},
        ErrorCase{"an include naming a folder", {{"sub/x.tpl", ""}}, "#include sub\n",
                  "can't open include file %F/sub"}));

// The chain from the head, end cells as '|'.
std::string Chain(const sPreprocessorBuffer &store)
{
    std::string text;
    // Cell 0 is the head and holds no text, so the walk starts at its successor; a negative link
    // ends the chain. Cells outside the chain, given back or never used, are not visited.
    for (int cell = store.next[0]; cell >= 0; cell = store.next[cell])
        text += store.text[cell] ? store.text[cell] : '|';
    return text;
}

TEST(PreprocessorStore, TextInsertedAcrossGivenBackAndUnusedCellsKeepsTheChainAndStopsAtTheStoreEnd)
{
    // A store of 12 cells: the head, "abc" and "de" with their end cells,
    // four never used. Each row: cells given back after the head, then a
    // text inserted there.
    const struct
    {
        const char *what;
        int deleted;
        const char *inserted;
        // 0 when the whole text was linked, -2 when the store ran out first.
        int rc;
        const char *chain;
        // Whether a cell remains for a later insertion, be it given back or never used.
        bool freeLeft;
    } cases[] = {
        {"into unused cells only", 0, "XY", 0, "XYabc|de|", true},
        {"into given-back cells only", 2, "XY", 0, "XYc|de|", true},
        {"given-back cells first, then unused ones", 2, "XYZ", 0, "XYZc|de|", true},
        {"filling the store exactly", 1, "VWXYZ", 0, "VWXYZbc|de|", false},
        {"more than the store holds: what fits is linked in order", 1, "UVWXYZ", -2, "UVWXYbc|de|", false},
        {"nothing", 0, "", 0, "abc|de|", true},
    };
    // The head, "abc" and "de" with their end cells take 1 + 4 + 3 = 8 of the 12 cells, so 4 are
    // unused. Giving back one more makes 5 available: "VWXYZ" fits exactly and leaves nothing
    // free, while of "UVWXYZ" the last character finds no cell and "UVWXY" stays linked before
    // "bc".
    for (const auto &c : cases) {
        sPreprocessorBuffer store;
        ASSERT_EQ(InitPreprocessorBuffer(store, 12), 0);
        ASSERT_EQ(AppendBufferText("abc", store), 0);
        ASSERT_EQ(AppendBufferText("de", store), 0);
        // Back to the head: both the deletion and the insertion act on what follows the cursor, so
        // the rows work at the start of "abc".
        store.cursor = 0;
        DeleteBufferText(store, c.deleted);
        EXPECT_EQ(InsertBufferText(c.inserted, std::strlen(c.inserted), store), c.rc) << c.what;
        EXPECT_EQ(Chain(store), c.chain) << c.what;
        EXPECT_EQ(HasFreeCell(store), c.freeLeft) << c.what;
        // The cursor ends on the last character linked.
        const size_t linked = std::strlen(c.inserted) - (c.rc != 0 ? 1 : 0);
        // The one failing row is exactly one character too long, hence the 1 subtracted above. A
        // row that inserts nothing has no last character to compare.
        if (linked > 0) {
            EXPECT_EQ(store.text[store.cursor], c.inserted[linked - 1]) << c.what;
        }
        FreePreprocessorBuffer(store);
    }
}

// Text of `cells` store cells in lines of a thousand cells: the line end and
// end cell of each included.
std::string LinesOfCells(int cells)
{
    std::string text;
    // 998 letters, the line end and the end cell make 1000 cells. For 2500 cells this gives two
    // such lines, and a last one of 498 letters follows below.
    for (; cells >= 1000; cells -= 1000)
        text += std::string(998, 'a') + "\n";
    // The remainder must be 0 or at least 2, since even an empty line takes two cells, one for its
    // line end and one for its end cell.
    if (cells > 0)
        text += std::string(cells - 2, 'b') + "\n";
    return text;
}

// Gives the expected bytes of a copy: each '\n' gains a '\r' before it, and a text without a final
// line end gets none.
std::string WithCrLf(const std::string &text)
{
    std::string written;
    for (char c : text) {
        if (c == '\n')
            written += '\r';
        written += c;
    }
    return written;
}

// The head cell, the #define line's end cell (its text is given back) and a
// line "A" per call, each grown to ten characters, then filler lines: the
// grown text needs one cell more than the store holds.
std::string MacroGrowingPastTheStore()
{
    // Each "A" line grows to 10 digits, a line end and an end cell, 12 cells in all, so the calls
    // alone need 2,400,000 cells once expanded.
    const int calls = 200000;
    std::string task = "#define A@0123456789\n";
    for (int i = 0; i < calls; ++i)
        task += "A\n";
    // The 2 stands for the head and the end cell left by the #define line; the final 1 is the cell
    // too many. Before the expansion the text still fits, so the failure falls in the macro stage
    // and its message names A.
    return task + LinesOfCells(kPreprocessorStoreCells - 2 - calls * 12 + 1);
}

// Texts where the store's shortcuts (text copied into unused cells in one
// go, stages not walked while the text lies in order, the copy built from
// the cells) could part from the cell-by-cell way: the file run and the run
// from memory give the same bytes, or the same message and no copy.
TEST(Preprocessor, CopyFromFileAndFromMemoryKeepTheirBytesWhereTheStoreTakesShortcuts)
{
    // Longer than the 499,999 characters handled as one piece, so the call of A at its end lies in
    // a later piece.
    const std::string longLine(600000, 'x');
    // One cell less than the store has, because the head takes one; with this text the store is
    // full to the last cell.
    const std::string storeFull = LinesOfCells(kPreprocessorStoreCells - 1);
    const struct
    {
        const char *what;
        std::map<std::string, std::string> files;
        // A std::string and not a bare pointer, so that a case can contain a NUL byte; such a case
        // gives its length explicitly.
        std::string task;
        std::string expected;  // the copy, or the message when `failed`
        bool failed;
    } cases[] = {
        {"carriage returns dropped, line ends written CR LF, none added at the end",
         {}, "a\rb\r\r\nc\r\nd", "ab\r\nc\r\nd", false},
        {"a joint in an included file, its text in cells given back",
         {{"inc.h", "x \\\\ gone\ny\n"}}, "#include inc.h\nend\n", "x  \r\ny\r\nend\r\n", false},
        {"#define with tabs", {}, "#define\tA\t@\t1\nA;\n", "\t1;\r\n", false},
        {"a call past the 499,999 characters of a piece",
         {}, "#define A@1\n" + longLine + " A\n", longLine + " 1\r\n", false},
        {"a NUL byte", {}, std::string("A\n\0\n", 4), "line 2: NUL byte in the task text", true},
        {"a text that fills the store to its last cell", {}, storeFull, WithCrLf(storeFull), false},
        {"one cell more, inside the last line", {}, storeFull + "c", "Small buffer", true},
        {"an include whose next line finds the store full",
         {{"big.h", LinesOfCells(kPreprocessorStoreCells - 2) + "c\n"}}, "#include big.h\n", "Buffer is small", true},
        {"calls that grow the text one cell past the store", {}, MacroGrowingPastTheStore(), "Small buffer (macro A)",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const auto &file : c.files)
            folder.Write(file.first, file.second);
        const std::string taskPath = folder.Write("task.tpl", c.task);
        const std::string outputPath = folder.File("task.tpl~out");
        std::vector<char> message(kPreprocessorMessageSize, 'x');
        TaskPreprocess(outputPath.c_str(), taskPath.c_str(), folder.Path().c_str(), message.data());
        EXPECT_EQ(std::string(message.data()), c.failed ? c.expected : "");
        EXPECT_EQ(FileExists(outputPath), !c.failed);
        if (!c.failed) {
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a mismatch,
            // and some of them are as large as the store.
            EXPECT_TRUE(ReadWholeFile(outputPath) == c.expected) << "the file differs";
        }

        // Neither the copy nor the message buffer is clean here: the buffer still holds the text
        // of the disk run, so the memory run has to write its own.
        std::string copy = "stale";
        TaskPreprocessTexts(c.task, c.files, folder.Path().c_str(), copy, message.data());
        EXPECT_EQ(std::string(message.data()), c.failed ? c.expected : "");
        EXPECT_TRUE(copy == (c.failed ? std::string() : c.expected)) << "the copy differs";
    }
}

// The old copy must go even when the task cannot be opened, or a caller could take it for the
// result of this run.
TEST(Preprocessor, MissingTaskFileIsReportedAndOldOutputRemoved)
{
    TempFolder folder;
    const std::string output = folder.Write("out", "old");
    const std::string task = folder.File("none.tpl");
    std::vector<char> message(kPreprocessorMessageSize);
    TaskPreprocess(output.c_str(), task.c_str(), folder.Path().c_str(), message.data());
    EXPECT_EQ(std::string(message.data()), "file " + task + " isn't open");
    EXPECT_FALSE(FileExists(output));
}

// The opposite of a missing task file: the name is rejected so early that the old output stays in
// place. 600 letters alone exceed the limit of 511, whatever the folder's path, and the message
// quotes the first 200 characters of the name.
TEST(Preprocessor, TooLongTaskPathIsRefusedBeforeAnyFileIsTouched)
{
    TempFolder folder;
    const std::string output = folder.Write("out", "old");
    const std::string task = folder.Path() + "/" + std::string(600, 'a');
    std::vector<char> message(kPreprocessorMessageSize);
    TaskPreprocess(output.c_str(), task.c_str(), folder.Path().c_str(), message.data());
    EXPECT_EQ(std::string(message.data()),
              "the task file name is too long (more than 511 characters): " + task.substr(0, 200) + "...");
    EXPECT_TRUE(FileExists(output));
}

TEST(Preprocessor, OutputHasCrLfLinesAndDefineListFileIsRemoved)
{
    TempFolder folder;
    // A leftover list under the name the preprocessor uses; a successful run on disk has to clear
    // it away.
    const std::string defineList = folder.Write(DefineFileName(), "stale");
    const PreprocessRun run = Preprocess(folder, "#define A @ 1\nA;\n#EOF\n");
    EXPECT_EQ(run.message, "");
    // Read from the file and not from run.output, which has lost the carriage returns this test is
    // about.
    EXPECT_EQ(ReadWholeFile(folder.File("task.tpl~out")), " 1;\r\n#EOF\r\n");
    EXPECT_FALSE(FileExists(defineList));
}

// 1,200,000 letters span more than two pieces of 499,999, so the pieces must join without a line
// end or a lost character between them.
TEST(Preprocessor, LongLineIsWrittenWhole)
{
    TempFolder folder;
    const std::string line = "X " + std::string(1200000, 'v') + ";\n";
    const PreprocessRun run = Preprocess(folder, line + "#EOF\n");
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.output, line + "#EOF\n");
}


// A run from memory touches nothing in the folder it names: no copy, no
// define list removed, even where the folder cannot be written.
TEST(Preprocessor, TextsInMemoryLeaveTheFolderAlone)
{
    TempFolder folder;
    const std::string defineList = folder.Write(DefineFileName(), "kept");
    const std::string before = ReadWholeFile(defineList);
    std::string copy;
    const PreprocessRun run =
        PreprocessTexts(folder.Path(), {{"Steps.h", "#define A @ 1\n"}}, "#include steps.h\nA;\n#EOF\n", copy);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(copy, " 1;\r\n#EOF\r\n");
    EXPECT_EQ(ReadWholeFile(defineList), before);
    // The define list planted above is the only entry, so neither a task file nor a copy has
    // appeared in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // A folder below a regular file cannot exist, for the superuser either.
    const PreprocessRun nowhere = PreprocessTexts(defineList + "/sub", {}, "X;\n#EOF\n", copy);
    EXPECT_EQ(nowhere.message, "");
    EXPECT_EQ(copy, "X;\r\n#EOF\r\n");
}

// An include that is a FIFO or an endless device would hang the kernel or
// read without end.
TEST(Preprocessor, SpecialIncludeFilesAreRefusedWithoutWaiting)
{
    TempFolder folder;
    // Nobody ever writes to this pipe, so a plain open for reading would block for good.
    ASSERT_EQ(mkfifo(folder.File("pipe.tpl").c_str(), 0600), 0);
    // The kind of file has to be judged behind the link, as the link itself is no pipe or device.
    // The message still names the include as written, not its target.
    ASSERT_EQ(symlink(folder.File("pipe.tpl").c_str(), folder.File("link.tpl").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", folder.File("zero.tpl").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", folder.File("random.tpl").c_str()), 0);
    for (const char *name : {"pipe.tpl", "link.tpl", "zero.tpl", "random.tpl"}) {
        SCOPED_TRACE(name);
        const PreprocessRun run = Preprocess(folder, std::string("A\n#include ") + name + "\n#EOF\n");
        EXPECT_EQ(run.message, folder.File(name) + ": not a regular file");
        EXPECT_FALSE(run.written);
    }
}

// fgets stopped at a NUL and the rest of the line, with its line end, ran
// into the next line, which was then lost without a word.
TEST(Preprocessor, NulByteIsRefusedWithItsLine)
{
    TempFolder folder;
    // The length is given because the text would otherwise end at the NUL: 8 letters, the NUL and
    // the 3 characters after it make 12.
    const std::string withNul("TOPOLOGY\0 x\n", 12);
    folder.Write("inc.tpl", withNul);
    const struct
    {
        const char *what;
        std::string task;
        std::string message;
    } cases[] = {
        {"in the task", "#STEP\n" + withNul + "#EOF\n", "line 2: NUL byte in the task text"},
        {"on the last line without line end", "A\nB\n" + std::string("C\0", 2), "line 3: NUL byte in the task text"},
        {"in an included file", "A\n#include inc.tpl\n#EOF\n",
         folder.File("inc.tpl") + ": line 1: NUL byte in the task text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PreprocessRun run = Preprocess(folder, c.task);
        EXPECT_EQ(run.message, c.message);
        EXPECT_FALSE(run.written);
    }
}

// A call that expands to itself with a long parameter went on for tens of
// millions of expansions of a kilobyte each before the store filled.
TEST(Preprocessor, SelfCallingMacroStopsAtTheStoreSize)
{
    TempFolder folder;
    // The call expands to a blank and the same call again, so the text gains one character per
    // round while more than a thousand are copied. Growth of the text alone would take very long
    // to fill the store.
    const std::string task = "#define F a; @ F a;\nF " + std::string(1000, 'p') + ";\n#EOF\n";
    const PreprocessRun run = Preprocess(folder, task);
    EXPECT_EQ(run.message, "Small buffer (macro F)");
    EXPECT_FALSE(run.written);
}

// A copy cut short by a full disk was read as a task without "#EOF".
TEST(Preprocessor, FailedWriteOfTheCopyIsReportedAndTheCopyRemoved)
{
    TempFolder folder;
    // Written before the limit is set, since its 20,000 characters exceed the 4096 bytes allowed
    // afterwards.
    const std::string task = folder.Write("task.tpl", std::string(20000, 'x') + "\n#EOF\n");
    const std::string output = folder.File("task.tpl~out");
    std::vector<char> message(kPreprocessorMessageSize);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Once it is
    // ignored the write fails with an error instead, and that error gives "File too large".
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without privileges.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    TaskPreprocess(output.c_str(), task.c_str(), folder.Path().c_str(), message.data());
    // The limit and the handler apply to the whole process, so both are put back before the checks
    // and before another test writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(std::string(message.data()), "can't write file " + output + ": File too large");
    EXPECT_FALSE(FileExists(output));
}

TEST(Preprocessor, ReadOnlyTaskFolderNamesTheReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    TempFolder folder;
    const std::string task = folder.Write("task.tpl", "A\n#EOF\n");
    const std::string output = folder.File("task.tpl~out");
    // The folder can still be read and entered but not written: the task opens, and creating the
    // copy is the step that fails.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
    std::vector<char> message(kPreprocessorMessageSize);
    TaskPreprocess(output.c_str(), task.c_str(), folder.Path().c_str(), message.data());
    // Write permission returns before the checks, as the folder's contents could not be deleted
    // without it.
    chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(std::string(message.data()),
              "file " + output + " isn't open: Permission denied; the task's folder must be writable");
}

}  // namespace

namespace {

// A guide-sized task whose step comes through `count` chained macros: the
// expansion walks the text after each one.
std::string ChainedMacros(int count)
{
    std::string text = "#define D0@1\n";
    // Each macro names the one before it. With a count of 3 the step says D2, which leads to D1,
    // then D0 and finally 1.
    for (int i = 1; i < count; ++i)
        text += "#define D" + std::to_string(i) + "@D" + std::to_string(i - 1) + "\n";
    return text + "#STEP\nDELTA D" + std::to_string(count - 1) + ";\n#END_STEP\n#EOF\n";
}

}  // namespace

// A stop request ends a run with its own text and no copy, on disk and in
// memory, wherever the text is long (many lines, many macros); the next run
// of the same thread, not stopped, gives the whole copy.
TEST(Preprocessor, AStopRequestEndsTheRunWithItsTextAndNoCopy)
{
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "X_MIN 0;\n";
    const struct
    {
        const char *name;
        std::string text;
    } cases[] = {{"many lines", "#STEP\n" + lines + "#END_STEP\n#EOF\n"}, {"many macros", ChainedMacros(5000)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Set before the run begins, so the outcome does not depend on timing: the run must notice
        // the request at one of its own checks.
        std::atomic<bool> stop{true};
        {
            // Ties the flag to runs of this thread for as long as the scope lives.
            const umxsetup::CStopScope named(&stop);
            const PreprocessRun run = Preprocess(folder, c.text);
            EXPECT_EQ(run.message, kPreprocessorStoppedText);
            EXPECT_FALSE(run.written);
            // Old content shows that a stopped run clears the copy, as a failed one does.
            std::string copy = "old";
            std::vector<char> message(kPreprocessorMessageSize, 'x');
            TaskPreprocessTexts(c.text, {}, folder.Path().c_str(), copy, message.data());
            EXPECT_STREQ(message.data(), kPreprocessorStoppedText);
            EXPECT_TRUE(copy.empty());
        }
        // The flag is still true here; the run completes only because the scope that named it has
        // ended.
        const PreprocessRun run = Preprocess(folder, c.text);
        EXPECT_EQ(run.message, "");
        EXPECT_TRUE(run.written);
    }
}

// Runs on disk take turns; one that waits for its turn still stops on
// request, long before the run ahead of it ends, which goes on to its copy.
TEST(Preprocessor, ARunWaitingForItsTurnStopsWhileTheRunAheadGoesOn)
{
    // Two folders, so the runs share no files; the second still has to wait, because turns are
    // taken across all folders.
    TempFolder ahead;
    TempFolder waiting;
    std::atomic<bool> started{false};
    PreprocessRun first;
    std::thread longRun([&] {
        started = true;
        // 15,000 macros have to keep this run busy beyond the two pauses below, 300 ms together.
        // If it ended sooner, the second run would get its turn and not be stopped while waiting.
        first = Preprocess(ahead, ChainedMacros(15000));
    });
    while (!started)
        std::this_thread::yield();
    // `started` is set before Preprocess is entered, so this pause gives the long run time to take
    // its turn first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::atomic<bool> stop{false};
    // The request has to come from a third thread, since this one is held inside Preprocess while
    // it waits.
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    PreprocessRun second;
    {
        // Names the flag for this thread only, so the request leaves the run ahead untouched.
        const umxsetup::CStopScope named(&stop);
        second = Preprocess(waiting, "#STEP\n#END_STEP\n#EOF\n");
    }
    stopper.join();
    const bool aheadStillRuns = !first.written && first.message.empty();
    longRun.join();
    EXPECT_EQ(second.message, kPreprocessorStoppedText);
    EXPECT_FALSE(second.written);
    EXPECT_TRUE(aheadStillRuns) << "the stopped run waited for the run ahead to end";
    EXPECT_EQ(first.message, "");
    EXPECT_TRUE(first.written);
}
