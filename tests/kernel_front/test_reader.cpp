/*
 * Drives the task reader CUmxQZH_Indan through small task files and checks what it reads, the
 * exact text of its errors and which files it leaves on disk. A test puts a task into a
 * TempFolder, loads it by path or from memory, which also counts its steps, then picks a step and
 * reads its #PARM section. Results are compared with figures worked out by hand. The reader keeps
 * its error and its place in the task between calls, so the order of calls matters throughout. The
 * last test covers GetFullPathName, which works on path text alone.
 */
#include "tempfolder.h"
#include "umxexpression.h"
#include "umxfullpath.h"
#include "umxqzh_indan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string DataFolder()
{
    return std::string(UMX_TEST_DATA_DIR) + "/kernel_front";
}

// Name of the file the preprocessor writes beside the task. It ends in the process number, so this
// gives the right name only in the process that runs the reader.
std::string PreprocessedCopy(const std::string &task)
{
    return task + "~$Prepr$~" + std::to_string(getpid());
}

// The committed task tree copied into a temporary folder, so the copy the
// reader writes beside the task never lands in the source tree.
std::string CopyThreeStepTask(const TempFolder &folder)
{
    const std::string source = DataFolder() + "/three_steps";
    // The recursive option brings parts/units.h along; without it the task's include could not be
    // opened.
    std::filesystem::copy(source, folder.File("three_steps"), std::filesystem::copy_options::recursive);
    return folder.File("three_steps/task.tpl");
}

// What the reader must report for one step, in metres and seconds whatever units the task is
// written in. nTmax is the number of time steps.
struct StepGrid
{
    int nX, nY;
    double xMin, xMax, yMin, yMax;
    double delta, dt, tMin;
    int nTmax;
};

// By hand: k = int((X_MAX - X_MIN)/DELTA + 1e-7), nX = k + 2,
// Xmax = X_MIN + (k + 1) DELTA; dt = DELTA * 2.358654336633344e-9 s/m;
// nTmax = int((Tmax - Tmin)/dt).
const StepGrid kThreeSteps[] = {
    {202, 22, 0.0, 0.201, 0.0, 0.021, 0.001, 2.358654336633344e-12, 0.0, 1271},
    {403, 82, 0.0, 0.201, 0.0, 0.0405, 0.0005, 1.179327168316672e-12, 1e-9, 847},
    {24, 11, -0.01, 0.013, 0.0, 0.01, 0.001, 2.358654336633344e-12, 0.0, 211},
};

// Each step's #PARM read over the ones before it.
void ExpectEachStepsGrid(CUmxQZH_Indan &reader)
{
    // Steps are read in order on one reader, so a value left over from an earlier step would show
    // up as a wrong grid in the next one. Delta halves in step 2 and returns in step 3, and X
    // starts below zero only in step 3.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const StepGrid &g = kThreeSteps[step - 1];
        reader.SetStep(step);
        reader.ReadParm();
        // ASSERT leaves only this helper, not the test that called it, so the caller goes on after
        // a failure here.
        ASSERT_FALSE(reader.IsError()) << reader.GetErrorText();
        int nX = 0, nY = 0;
        reader.GetGridSize(nX, nY);
        EXPECT_EQ(nX, g.nX);
        EXPECT_EQ(nY, g.nY);
        double xMin, xMax, yMin, yMax;
        reader.GetBox(xMin, xMax, yMin, yMax);
        // The box edges use an absolute tolerance because they come from sums: the third step's
        // Xmax is -0.01 + 23 * 0.001 = 0.013, where rounding is large relative to the small
        // result.
        EXPECT_NEAR(xMin, g.xMin, 1e-15);
        EXPECT_NEAR(xMax, g.xMax, 1e-15);
        EXPECT_NEAR(yMin, g.yMin, 1e-15);
        EXPECT_NEAR(yMax, g.yMax, 1e-15);
        EXPECT_DOUBLE_EQ(reader.GetDelta(), g.delta);
        EXPECT_DOUBLE_EQ(reader.GetDeltaT(), g.dt);
        EXPECT_DOUBLE_EQ(reader.GetTmin(), g.tMin);
        EXPECT_EQ(reader.GetnTmax(), g.nTmax);
    }
    EXPECT_STREQ(reader.GetParam().GetLongUnitName(), "cm");
    EXPECT_STREQ(reader.GetParam().GetTimeUnitName(), "ns");
}

TEST(TaskReader, ThreeStepTaskLoadsWithEachStepsGrid)
{
    TempFolder folder;
    const std::string task = CopyThreeStepTask(folder);
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3) << reader.GetErrorText();
    EXPECT_EQ(std::string(reader.GetTaskFolder()), folder.File("three_steps"));
    ExpectEachStepsGrid(reader);
}

// The designer reads its own tasks from memory: each step must read as the
// kernel reads the file, with the included file found by its name in the
// task's folder, and nothing written anywhere.
TEST(TaskReader, TaskFromItsTextReadsAsFromItsFile)
{
    TempFolder folder;
    const std::string task = CopyThreeStepTask(folder);
    const std::string text = ReadWholeFile(task);
    const std::string units = ReadWholeFile(folder.File("three_steps/parts/units.h"));
    // Named in a folder that cannot exist, for the superuser either: below
    // a regular file.
    const std::string nowhere = task + "/sub/task.tpl";
    CUmxQZH_Indan reader;
    // The map key is the include name just as the task spells it, relative to the task's folder.
    // The path itself is used only to name that folder and is never opened.
    reader.LoadTaskText(nowhere.c_str(), text, {{"parts/units.h", units}});
    ASSERT_EQ(reader.RecountSteps(), 3) << reader.GetErrorText();
    EXPECT_EQ(std::string(reader.GetTaskFolder()), task + "/sub");
    ExpectEachStepsGrid(reader);
    reader.UnLoad();
    // Counts the direct entries of the folder: task.tpl and parts make 2, and a preprocessed copy
    // left beside the task would make 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("three_steps")), {}), 2);

    CUmxQZH_Indan missing;
    // Here parts/units.h does exist on disk at the path in the message, yet the load must fail: a
    // task given as text takes its includes from the map only.
    missing.LoadTaskText(task.c_str(), text, {});
    EXPECT_EQ(missing.RecountSteps(), 0);
    EXPECT_EQ(std::string(missing.GetErrorText()),
              "can't open include file " + folder.File("three_steps") + "/parts/units.h");
}

TEST(TaskReader, TaskWithCrLfLinesReadsTheSame)
{
    TempFolder folder;
    std::string text;
    for (char c : ReadWholeFile(DataFolder() + "/three_steps/task.tpl")) {
        // Puts a carriage return before each line feed of the task. The included file keeps its
        // own line ends, so the reader also meets a task whose parts may end their lines
        // differently.
        if (c == '\n')
            text += '\r';
        text += c;
    }
    folder.Write("parts/units.h", ReadWholeFile(DataFolder() + "/three_steps/parts/units.h"));
    const std::string task = folder.Write("task.tpl", text);
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3) << reader.GetErrorText();
    // Step 2 is read on a fresh reader without step 1 before it and must still give the 403 by 82
    // grid, since a step does not build on the one before.
    reader.SetStep(2);
    reader.ReadParm();
    int nX = 0, nY = 0;
    reader.GetGridSize(nX, nY);
    EXPECT_EQ(nX, 403);
    EXPECT_EQ(nY, 82);
}

// Follows the preprocessed copy through its life: it appears on loading, goes with UnLoad, and
// goes with the destructor when UnLoad was not called, which is why the readers sit in inner
// scopes.
TEST(TaskReader, PreprocessedCopyLivesOnlyWhileTheTaskIsLoaded)
{
    TempFolder folder;
    const std::string task = CopyThreeStepTask(folder);
    const std::string copy = PreprocessedCopy(task);
    {
        CUmxQZH_Indan reader;
        ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3);
        EXPECT_TRUE(FileExists(copy));
        reader.UnLoad();
        EXPECT_FALSE(FileExists(copy));

        // Loading again after UnLoad must create the copy anew. This time nothing unloads the
        // task, so the check after the scope tests the destructor.
        ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3);
        reader.SetStep(1);
        reader.ReadParm();
        EXPECT_TRUE(FileExists(copy));
    }
    EXPECT_FALSE(FileExists(copy));

    // A failed preprocessor run leaves no copy; a failure of the reader
    // after it leaves the copy only until the reader lets the task go.
    const std::string bad = folder.Write("bad.tpl", "#define A @ 1\n#define A @ 2\n#EOF\n");
    // This text passes the preprocessor, and fails only when the reader looks for #EOF, so a copy
    // has been written by then.
    const std::string late = folder.Write("late.tpl", "#STEP\n#END_STEP\n");
    {
        CUmxQZH_Indan reader;
        EXPECT_EQ(reader.LoadTaskAndCountSteps(bad.c_str()), 0);
        EXPECT_STREQ(reader.GetErrorText(), "Redefined A");
        EXPECT_FALSE(FileExists(PreprocessedCopy(bad)));

        // The same reader goes on to a second task straight after a failed load. The new message
        // must replace "Redefined A".
        EXPECT_EQ(reader.LoadTaskAndCountSteps(late.c_str()), 0);
        EXPECT_STREQ(reader.GetErrorText(), "Missing #EOF");
        EXPECT_TRUE(FileExists(PreprocessedCopy(late)));
    }
    EXPECT_FALSE(FileExists(PreprocessedCopy(late)));
}

// One faulty task and the whole message it must give. The message is compared in full, so a change
// of wording in the reader has to be repeated here.
struct ReaderErrorCase
{
    const char *what;
    std::string task;
    int step;  // 0: only count the steps
    std::string message;
};

class TaskReaderErrors : public ::testing::TestWithParam<ReaderErrorCase>
{
};

TEST_P(TaskReaderErrors, ReportTheExactText)
{
    const ReaderErrorCase &c = GetParam();
    TempFolder folder;
    const std::string task = folder.Write("task.tpl", c.task);
    CUmxQZH_Indan reader;
    const int steps = reader.LoadTaskAndCountSteps(task.c_str());
    // Reading on is skipped once loading has failed, so the message compared below is the one from
    // the load.
    if (c.step > 0 && !reader.IsError()) {
        reader.SetStep(c.step);
        reader.ReadParm();
    }
    EXPECT_TRUE(reader.IsError()) << c.what;
    EXPECT_EQ(std::string(reader.GetErrorText()), c.message) << c.what;
    // A task that fails while its steps are counted returns 0, not the number of steps found so
    // far.
    if (c.step == 0) {
        EXPECT_EQ(steps, 0) << c.what;
    }
}

// A #PARM section that reads without error. DELTA 1 stays under the limit of a fifth of the
// wavelength, which is 1.99862 mm at FREQ 30.
const char kGoodParm[] = "#PARM\nX_MIN 0;\nX_MAX 200;\nY_MIN 0;\nY_MAX 20;\nDELTA 1;\nTIME 0; 3;\nFREQ 30;\n#END_PARM\n";

// Leaves out #EOF so that several steps can be joined into one task; the caller adds it once at
// the end.
std::string Step(const std::string &parm)
{
    return "#STEP\n" + parm + "#END_STEP\n";
}

std::string OneStepWith(const std::string &parmLines)
{
    return Step("#PARM\n" + parmLines + "#END_PARM\n") + "#EOF\n";
}

// All lines name the same file sm, so their frequencies add up in one S-matrix. There is no #PARM,
// because the frequencies are checked while the steps are counted and no step is read.
std::string SMatrixTask(const std::vector<std::string> &frequencies)
{
    std::string text = "#STEP\n#OUTPUT\n";
    for (const std::string &f : frequencies)
        text += "SMATRIX sm; " + f + "; 0; 1;\n";
    return text + "#END_OUTPUT\n#END_STEP\n#EOF\n";
}

std::vector<std::string> Frequencies(int count)
{
    std::vector<std::string> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(std::to_string(i));
    return list;
}

// One character over the limit of 19998. The message quotes only the first 60 characters of the
// line.
const std::string kLongLine(19999, 'L');

// Rows with step 0 must fail already while counting; the others give the number passed to SetStep
// before ReadParm. For the wavelength row, FREQ 30 means 299792458 / 30e9 = 0.00999308 m, a fifth
// of which is 1.99862 mm, so DELTA 2 is refused. Step 2 of the row with missing keys leaves out
// TIME and FREQ although step 1 has them, which shows that nothing is carried over between steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskReaderErrors,
    ::testing::Values(
        ReaderErrorCase{"no #EOF", "#STEP\n#END_STEP\n", 0, "Missing #EOF"},
        ReaderErrorCase{"#STEP twice", "#STEP\n#STEP\n#END_STEP\n#EOF\n", 0, "Missing #END_STEP"},
        ReaderErrorCase{"step not ended", "#STEP\n#EOF\n", 0, "Missing #END_STEP"},
        ReaderErrorCase{"#END_STEP without #STEP", "#END_STEP\n#EOF\n", 0, "Missing #STEP"},
        ReaderErrorCase{"a line too long", "#STEP\n" + kLongLine + "\n#END_STEP\n#EOF\n", 0,
                        "A line of the task is longer than 19998 characters: {" + kLongLine.substr(0, 60) + "...}"},
        ReaderErrorCase{"100 S-matrix frequencies", SMatrixTask(Frequencies(100)), 0,
                        "SMATRIX sm.s: 100 different frequencies in the task, at most 99 fit in one S-matrix "
                        "file - split the sweep into several SMATRIX files"},
        ReaderErrorCase{"preprocessor message", "#define A @ 1\n#define A @ 2\n#EOF\n", 0, "Redefined A"},
        ReaderErrorCase{"no #PARM in step 1", "#STEP\n#END_STEP\n#EOF\n", 1, "Missing section #PARM in 1 step"},
        ReaderErrorCase{"no #PARM in step 2", Step(kGoodParm) + Step("") + "#EOF\n", 2,
                        "Missing section #PARM in 2 step. Every step is an independent task: write X_MIN, X_MAX, "
                        "Y_MIN, Y_MAX, DELTA, TIME, FREQ in the section #PARM of every step"},
        ReaderErrorCase{"no #END_PARM", "#STEP\n#PARM\nX_MIN 0;\n#END_STEP\n#EOF\n", 1, "Missing  #END_PARM"},
        ReaderErrorCase{"step beyond the task", Step(kGoodParm) + "#EOF\n", 4, "very big step number 2"},
        ReaderErrorCase{"keys not repeated in step 2",
                        Step(kGoodParm) +
                            Step("#PARM\nX_MIN 0;\nX_MAX 200;\nY_MIN 0;\nY_MAX 20;\nDELTA 1;\n#END_PARM\n") +
                            "#EOF\n",
                        2,
                        "Section #PARM: missing TIME, FREQ. Every step is an independent task: write X_MIN, X_MAX, "
                        "Y_MIN, Y_MAX, DELTA, TIME, FREQ in the section #PARM of every step (they are not taken "
                        "from the previous step)"},
        ReaderErrorCase{"grid step above a fifth of the wavelength",
                        OneStepWith("X_MIN 0;\nX_MAX 200;\nY_MIN 0;\nY_MAX 20;\nDELTA 2;\nTIME 0; 3;\nFREQ 30;\n"),
                        1,
                        "Section #PARM Delta(0.002) > WaveLenght(0.00999308)/5; make please parameter DELTA  less "
                        "than 1.99862 mm"},
        ReaderErrorCase{"an unknown keyword", OneStepWith("FOO 1;\n"), 1, "Unknown keyword {FOO 1;\n}"}));

TEST(TaskReader, StepNumberBeyondTheTaskIsReported)
{
    TempFolder folder;
    const std::string task = CopyThreeStepTask(folder);
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3);
    // FindStep alone sets the error, with no section read. The text names the number asked for, 5,
    // in a task of three steps.
    reader.FindStep(5);
    EXPECT_STREQ(reader.GetErrorText(), "very big step number 5");
}

TEST(TaskReader, MissingTaskFileIsReported)
{
    TempFolder folder;
    const std::string task = folder.File("none.tpl");
    CUmxQZH_Indan reader;
    EXPECT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 0);
    EXPECT_EQ(std::string(reader.GetErrorText()), "can't open file " + task);
}

// The task's own path has 505 characters, below the 511 of the message. The name of the
// preprocessed copy adds 9 characters and at least one digit of the process number, which makes
// 515 or more. The load must stop with a message and leave no copy.
TEST(TaskReader, TaskPathTooLongForThePreprocessorIsReported)
{
    TempFolder folder;
    std::string relative;
    // Each turn adds a folder name of 60 characters and a slash, so the path ends up 420 to 480
    // long when the temporary folder itself is shorter than 420. The file name then takes the
    // remaining 25 to 85 characters, which keeps every added name well under the usual limit of
    // 255.
    while (folder.Path().size() + 1 + relative.size() < 420)
        relative += std::string(60, 'd') + "/";
    relative += std::string(505 - folder.Path().size() - 1 - relative.size(), 't');
    const std::string task = folder.Write(relative, "#STEP\n#END_STEP\n#EOF\n");
    // Checks the padding sum itself, since a wrong length would test a different case.
    ASSERT_EQ(task.size(), 505u);
    CUmxQZH_Indan reader;
    EXPECT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 0);
    EXPECT_STREQ(reader.GetErrorText(), "The path of the task is too long for the preprocessor (more than 511 "
                                        "characters): move the task to a shorter folder");
    EXPECT_FALSE(FileExists(PreprocessedCopy(task)));
}

struct FrequencyCountCase
{
    const char *what;
    std::vector<std::string> frequencies;
};

TEST(TaskReader, SMatrixFrequenciesCountOncePerValueAndNeedTheirSeparator)
{
    // Builds 101 entries with 99 different values: 1 to 98, then 3 twice more in other spellings,
    // then 99. Comparing the frequencies as text would count 101 and refuse the task.
    std::vector<std::string> sameValue = Frequencies(98);
    sameValue.push_back("3.0");
    sameValue.push_back("3e0");
    sameValue.push_back("99");
    const FrequencyCountCase cases[] = {
        {"99 frequencies fit", Frequencies(99)},
        {"3, 3.0 and 3e0 are one frequency", sameValue},
    };
    for (const FrequencyCountCase &c : cases) {
        TempFolder folder;
        const std::string task = folder.Write("task.tpl", SMatrixTask(c.frequencies));
        CUmxQZH_Indan reader;
        EXPECT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << c.what << ": " << reader.GetErrorText();
    }
    TempFolder folder;
    std::string text = SMatrixTask(Frequencies(99));
    // With 99 frequencies in sm already, counting 1000 would make 100 and fail, so a number
    // without its semicolon must be passed over. The 5 of the other file is already among the 99
    // and adds no new value.
    text.insert(text.find("#END_OUTPUT"), "SMATRIX sm; 1000\nSMATRIX other; 5; 0; 1;\n");
    const std::string task = folder.Write("task.tpl", text);
    CUmxQZH_Indan reader;
    EXPECT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << "a frequency without ';': " << reader.GetErrorText();
}

TEST(TaskReader, BlockTextsOfTopologyAndTheirErrors)
{
    TempFolder folder;
    const std::string task = folder.Write(
        "task.tpl", "#STEP\n#TOPOLOGY\nBLOCK 1;\n  RECT_STAT\t0; 1;\nEND_B\nBLOCK 2;\nMETAL;\nEND_B\n#END_TOPOLOGY\n"
                    "#END_STEP\n#STEP\n#TOPOLOGY\nBLOCK 1;\nX;\nBLOCK 2;\nEND_B\n#END_TOPOLOGY\n#END_STEP\n"
                    "#STEP\n#TOPOLOGY\nX;\n#END_TOPOLOGY\n#END_STEP\n#EOF\n");
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3) << reader.GetErrorText();

    std::string text;
    // FindStep and FindSectionNamed set the place to read from, and each ReadBlockText call
    // carries on where the last one stopped. The text it gives has its blanks squeezed and the
    // END_B line left out.
    reader.FindStep(1);
    ASSERT_EQ(reader.FindSectionNamed("#TOPOLOGY", "#END_TOPOLOGY"), 0);
    ASSERT_EQ(reader.ReadBlockText(text), 0);
    EXPECT_EQ(text, "BLOCK 1;\nRECT_STAT 0; 1;\n");
    ASSERT_EQ(reader.ReadBlockText(text), 0);
    EXPECT_EQ(text, "BLOCK 2;\nMETAL;\n");
    // The value -1 stands both for the end of the section and for a faulty block; only IsError
    // tells them apart.
    EXPECT_EQ(reader.ReadBlockText(text), -1);
    EXPECT_FALSE(reader.IsError());

    reader.FindStep(2);
    ASSERT_EQ(reader.FindSectionNamed("#TOPOLOGY", "#END_TOPOLOGY"), 0);
    // A new BLOCK line before END_B ends the read with an error; the second block's END_B does not
    // close the first.
    EXPECT_EQ(reader.ReadBlockText(text), -1);
    EXPECT_STREQ(reader.GetErrorText(), "Missing  END_B");

    // The error of step 2 is still set in the reader, so the task is unloaded and loaded again
    // before step 3 is tried.
    reader.UnLoad();
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 3);
    reader.FindStep(3);
    ASSERT_EQ(reader.FindSectionNamed("#TOPOLOGY", "#END_TOPOLOGY"), 0);
    EXPECT_EQ(reader.ReadBlockText(text), -1);
    EXPECT_STREQ(reader.GetErrorText(), "{X;\n} must {BLOCK } in #TOPOLOGY section");
}

// Leading blanks are dropped, the first run inside the line becomes one space even if it was tabs,
// and a later run shrinks to one blank of its own kind. So two tabs after KEY give a space, and
// two tabs after value give one tab. The line feed stays.
TEST(TaskReader, CompressBlanksKeepsTheKindOfLaterRuns)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"  KEY\t\tvalue  ;\n", "KEY value ;\n"},
        {"  KEY\t\tvalue\t\t;\n", "KEY value\t;\n"},
        {"\t \n", "\n"},
        {"A", "A"},
    };
    for (const auto &c : cases) {
        std::string text = c.in;
        CUmxQZH_Indan::CompressBlanks(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// The folders named here need not exist. Dot parts and doubled slashes go, a parent step at the
// root stays at the root, a trailing slash is kept, and a relative name is put behind the current
// folder.
TEST(GetFullPathName, NormalisesComponentsWithoutTheFileSystem)
{
    char folder[4097];
    ASSERT_TRUE(getcwd(folder, sizeof folder));
    const struct
    {
        const char *name;
        std::string full;
    } cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b//c/", "/a/b/c/"},
        {"/a/..", "/"},
        {"/..", "/"},
        {"x/y.tpl", std::string(folder) + "/x/y.tpl"},
    };
    for (const auto &c : cases) {
        char buffer[8192];
        char *file = nullptr;
        const unsigned long length = GetFullPathName(c.name, sizeof buffer, buffer, &file);
        EXPECT_EQ(std::string(buffer), c.full) << c.name;
        EXPECT_EQ(length, c.full.size()) << c.name;
    }
    char small[4];
    // When the buffer is too small the result is the size needed with the closing zero, 8 + 1 = 9,
    // while a call that fits returns the length without it. An empty name gives 0.
    EXPECT_EQ(GetFullPathName("/abc/def", sizeof small, small, nullptr), 9u);
    EXPECT_EQ(GetFullPathName("", sizeof small, small, nullptr), 0u);
    char buffer[64];
    char *file = nullptr;
    GetFullPathName("/a/b.tpl", sizeof buffer, buffer, &file);
    EXPECT_STREQ(file, "b.tpl");
    // The pointer still holds the file part from the call before, so the function has to set it to
    // null itself when the path ends in a slash.
    GetFullPathName("/a/", sizeof buffer, buffer, &file);
    EXPECT_EQ(file, nullptr);
}

}  // namespace
