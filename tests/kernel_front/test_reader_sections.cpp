/*
 * Reads whole steps through CUmxQZH_Indan, with parameters, topology, links and outputs, and
 * checks the blocks and outputs it builds or the error it stops with. One test compares a
 * committed task with a table of blocks. Another puts single faults into an otherwise good step
 * and reads it both from a file and from memory, expecting the same words. ReadStep holds the
 * order in which the sections are read, and the reader must keep the first error to the end of it.
 */
#include "tempfolder.h"
#include "umxqzh_indan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// One degree in radians, equal to pi / 180 only to about twelve digits. The angle of a circle is
// compared with EXPECT_DOUBLE_EQ, which allows only a few last bits, so an exact pi here would
// make that comparison fail.
const double kGradus = 0.01745329251993889;

// The committed task copied into a temporary folder: the reader writes its
// preprocessed copy beside the task.
std::string CopyFixture(const TempFolder &folder, const char *name)
{
    const std::string source = std::string(UMX_TEST_DATA_DIR) + "/kernel_front/" + name;
    std::filesystem::copy(source, folder.File(name), std::filesystem::copy_options::recursive);
    return folder.File(std::string(name) + "/task.tpl");
}

// Does not look for errors between the calls. After a failed section the later reads still run,
// and they must neither replace the message nor clear it.
void ReadStep(CUmxQZH_Indan &reader, int step)
{
    reader.SetStep(step);
    reader.ReadParm();
    reader.ReadTopology();
    reader.ReadLinkList();
    reader.ReadOutput();
}

// One block as the reader holds it, in metres, seconds and radians. The two ranges depend on the
// type: x and y for a rectangle, radius and angle for a circle, aperture and time for an input.
struct ExpectedBlock
{
    int number;
    int type;
    // The type name ends in a space, as the reader keeps it.
    const char *keyword;
    // Text, not a number: a material word, a permittivity such as 2.2, or the full path of the
    // file for a FILE block.
    const char *material;
    double min1, max1, min2, max2;
    double x0, y0;
};

}  // namespace

TEST(ReaderSections, FixtureTaskGivesEveryBlockLinkAndOutput)
{
    TempFolder folder;
    const std::string task = CopyFixture(folder, "blocks_output");
    const std::string taskFolder = folder.File("blocks_output");
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << reader.GetErrorText();
    ReadStep(reader, 1);
    ASSERT_FALSE(reader.IsError()) << reader.GetErrorText();

    // The table below keeps a pointer into this string, so it has to live as long as the table.
    const std::string lens = taskFolder + "/lens.eps";
    const ExpectedBlock expected[] = {
        {1, 101, "RECT_STAT ", "METAL", 0, 0.24, 0, 0.001, 0, 0},
        {2, 0, "CIRCLE_STAT ", "2.2", 0, 0.005, 0, 360 * kGradus, 0.12, 0.05},
        {3, 100, "POLYGON_STAT ", "ABSORBER", 0, 0, 0, 0, 0.06, 0.02},
        {4, 0, "FILE ", lens.c_str(), 0, 0, 0, 0, 0.1, 0.01},
        {5, 102, "INPUT_X ", "", 0.01, 0.09, 0, 3e-9, 0, 0},
        {6, 103, "INPUT_X ", "MAGNETIC", 0.01, 0.09, 0, 3e-9, 0.2395, 0},
        {7, 107, "RECT_MOVE ", "MAGNETIC", 0, 0.004, 0, 0.004, 0.03, 0.03},
        {8, 105, "INPUT_Y ", "METAL", 0.1, 0.14, 0, 3e-9, 0, 0.0005},
    };
    EXPECT_EQ(reader.GetBlockCount(), 8);
    EXPECT_TRUE(reader.HasBlockList());
    const CUmxQZH_BlockList *block = reader.GetTopology().GetBlockList();
    for (const ExpectedBlock &e : expected) {
        SCOPED_TRACE(e.number);
        // Stops before the chain is followed past its end if the reader has made fewer blocks than
        // the table lists.
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetNumber(), e.number);
        EXPECT_EQ(block->GetType(), e.type);
        EXPECT_STREQ(block->GetTypeName(), e.keyword);
        EXPECT_STREQ(block->GetMaterial(), e.material);
        EXPECT_DOUBLE_EQ(block->GetMin1(), e.min1);
        EXPECT_DOUBLE_EQ(block->GetMax1(), e.max1);
        EXPECT_DOUBLE_EQ(block->GetMin2(), e.min2);
        EXPECT_DOUBLE_EQ(block->GetMax2(), e.max2);
        EXPECT_DOUBLE_EQ(block->GetX0(), e.x0);
        EXPECT_DOUBLE_EQ(block->GetY0(), e.y0);
        block = block->GetNext();
    }
    const CUmxQZH_BlockList *blocks = reader.GetTopology().GetBlockList();
    ASSERT_NE(blocks->Find(3), nullptr);
    // A polygon leaves both ranges at zero and keeps its shape in separate point arrays, so those
    // are checked here.
    EXPECT_EQ(blocks->Find(3)->GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(blocks->Find(3)->GetPointsY()[2], 0.008);
    ASSERT_NE(blocks->Find(5), nullptr);
    EXPECT_STREQ(blocks->Find(5)->GetSignal(), "sin(360*f*t)");
    ASSERT_NE(blocks->Find(7), nullptr);
    EXPECT_STREQ(blocks->Find(7)->GetExtra(2), "a2");

    const CUmxQZH_IndanOutput &output = reader.GetOutput();
    const std::string base = taskFolder + "/res";
    // The signal, field and topology files share the base name res and differ in their extension,
    // while the S-matrix has a name of its own.
    EXPECT_EQ(output.GetSignalName(), base + ".t");
    EXPECT_EQ(output.GetFieldName(CUmxQZH_IndanOutput::FIELD_EX), base + ".ex");
    EXPECT_EQ(output.GetTopologyName(), base + ".tt");
    EXPECT_EQ(output.GetSMatrixName(), taskFolder + "/sm.s");
    EXPECT_TRUE(output.GetTopologyOutput());
    EXPECT_TRUE(output.GetFieldOutput());
    EXPECT_DOUBLE_EQ(output.GetSMatrixFrequency(), 30e9);
    EXPECT_DOUBLE_EQ(output.GetTmin(), 1e-9);
    EXPECT_DOUBLE_EQ(output.GetTmax(), 3e-9);
    // 2.49 ns holds 74.7 periods of 30 GHz: the window becomes 75 periods.
    const CFieldIntegrated &fd = output.GetFieldIntegrated();
    EXPECT_DOUBLE_EQ(fd.GetTmax(), 75 / 30e9);
    EXPECT_EQ(fd.GetAmpFileName(), taskFolder + "/fd.AMP");
}

namespace {

// X_MAX 239 with DELTA 1 gives a box that ends at 240, so the RECT_STAT from 0 to 240 below spans
// its whole width.
const char kParm[] = "#PARM\nTIME_UNIT ns;\nX_MIN 0;\nX_MAX 239;\nY_MIN 0;\nY_MAX 99;\nDELTA 1;\nTIME 0; 3;\n"
                     "FREQ 30;\n#END_PARM\n";
const char kTopology[] = "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 240; 0; 1;\nEND_B\nBLOCK 2;\n"
                         "INPUT_X ; 10; 90; 0; 3; 1; 0;\nEND_B\n#END_TOPOLOGY\n";
// One line for each block of kTopology; a block without a line, or a line without its block, is an
// error.
const char kLinks[] = "#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\n#END_LINK\n";
// The S-matrix frequency equals the FREQ 30 of kParm, as a step with a single frequency and a
// plain signal requires.
const char kOutput[] = "#OUTPUT\nFILE res;\nSMATRIX sm; 30; 1; 3;\n#END_OUTPUT\n";

// A step made of three replaceable sections. An empty section text leaves the section out, and an
// empty error means that the step must read without one.
struct TaskCase
{
    const char *fault;
    const char *topology, *links, *output;
    const char *error;
    int refusedBlock = 0;  // the block whose text or link line it stopped on
};

// Each faulty row changes the section at fault and leaves the others good. Equal limits already
// count as a fault: Y from 5 to 5 is refused. The last two rows belong together: 30.001 against
// FREQ 30 is refused with the signal 1, but accepted when the signal comes from the file in
// [pulse], which needs a change in the topology as well.
const TaskCase kTaskCases[] = {
    {"all sections well formed", kTopology, kLinks, kOutput, ""},
    {"step without topology", "", kLinks, kOutput, "Missing section #TOPOLOGY in 1 step"},
    {"step without links", kTopology, "", kOutput, "Missing section #LINK_LIST in 1 step"},
    {"step without outputs", kTopology, kLinks, "", "Missing section #OUTPUT in 1 step"},
    {"block line outside a block",
     "#TOPOLOGY\nRECT_STAT METAL; 0; 1; 0; 1;\n#END_TOPOLOGY\n", kLinks, kOutput,
     "{RECT_STAT METAL; 0; 1; 0; 1;\n} must {BLOCK } in #TOPOLOGY section"},
    {"block without its end", "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 1; 0; 1;\n#END_TOPOLOGY\n", kLinks, kOutput,
     "Missing  END_B"},
    {"block error reaches the reader",
     "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 10; 5; 5;\nEND_B\n#END_TOPOLOGY\n", kLinks, kOutput,
     "In{BLOCK 1;} Ymin(5) >= Ymax(5)", 1},
    {"block field that does not evaluate, after a good block",
     "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 240; 0; 1;\nEND_B\nBLOCK 2;\nRECT_STAT METAL; 0; foo; 0; 1;\nEND_B\n"
     "#END_TOPOLOGY\n",
     kLinks, kOutput, "In{RECT_STAT METAL;0;foo;0;1;}abnormal function{foo}", 2},
    {"link point that does not evaluate", kTopology, "#LINK_LIST\nT 1; 0; 0;\nT 2; foo; 0;\n#END_LINK\n", kOutput,
     "In{T 2; foo; 0;\n}{foo}abnormal function", 2},
    {"duplicated block",
     "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 1; 0; 1;\nEND_B\nBLOCK 1;\nRECT_STAT 2; 0; 1; 0; 1;\nEND_B\n"
     "#END_TOPOLOGY\n",
     kLinks, kOutput, "Dublicated BLOCK  1 in #TOPOLOGY section"},
    {"block without link", kTopology, "#LINK_LIST\nT 1; 0; 0;\n#END_LINK\n", kOutput,
     "BLOCK  2 is absent in #LINK_LIST section"},
    {"link of a block that does not exist", kTopology, "#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 0;\n#END_LINK\n",
     kOutput, "BLOCK  3 is absent in #TOPOLOGY section", 3},
    {"outputs without a base name", kTopology, kLinks, "#OUTPUT\nTOPOLOGY\n#END_OUTPUT\n",
     "Section #OUTPUT output file name is absent"},
    {"one-frequency S-matrix without window", kTopology, kLinks, "#OUTPUT\nFILE res;\nSMATRIX sm; 30;\n#END_OUTPUT\n",
     "SMATRIX: with one frequency the window is required - SMATRIX name; 30; Tmin; Tmax; with Tmin in the steady "
     "state"},
    {"S-matrix frequency off FREQ", kTopology, kLinks, "#OUTPUT\nFILE res;\nSMATRIX sm; 30.001; 1; 3;\n#END_OUTPUT\n",
     "SMATRIX: the frequency 30.001 GHz differs from FREQ 30 GHz of step 1. With one frequency the S-matrix is "
     "calculated at FREQ - set the frequency in SMATRIX equal to FREQ (SMATRIX name; 30; Tmin; Tmax;)"},
    {"S-matrix frequency off FREQ with a signal file",
     "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 240; 0; 1;\nEND_B\nBLOCK 2;\nINPUT_X ; 10; 90; 0; 3; [pulse]; 0;\n"
     "END_B\n#END_TOPOLOGY\n",
     kLinks, "#OUTPUT\nFILE res;\nSMATRIX sm; 30.001; 1; 3;\n#END_OUTPUT\n", ""},
};

std::string TaskText(const TaskCase &c)
{
    return std::string("#STEP\n") + kParm + c.topology + c.links + c.output + "#END_STEP\n#EOF\n";
}

}  // namespace

TEST(ReaderSections, EverySectionErrorStopsTheStepWithItsText)
{
    for (const TaskCase &c : kTaskCases) {
        SCOPED_TRACE(c.fault);
        TempFolder folder;
        const std::string task = folder.Write("task.tpl", TaskText(c));
        CUmxQZH_Indan reader;
        // Counting the steps succeeds for every row, so the faults come to light only when the
        // sections are read.
        ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << reader.GetErrorText();
        ReadStep(reader, 1);
        if (*c.error)
            EXPECT_STREQ(reader.GetErrorText(), c.error);
        else
            EXPECT_FALSE(reader.IsError()) << reader.GetErrorText();
        // Zero when the fault belongs to the section as a whole, such as a duplicated block or a
        // missing link, and not to one block's text or link line.
        EXPECT_EQ(reader.GetRefusedBlock(), c.refusedBlock);

        // The same text read from memory stops with the same words.
        CUmxQZH_Indan fromText;
        // The include map is empty because these tasks include nothing.
        fromText.LoadTaskText(task.c_str(), TaskText(c), {});
        ASSERT_EQ(fromText.RecountSteps(), 1) << fromText.GetErrorText();
        ReadStep(fromText, 1);
        EXPECT_STREQ(fromText.GetErrorText(), reader.GetErrorText());
        EXPECT_EQ(fromText.GetRefusedBlock(), c.refusedBlock);
    }
}

TEST(ReaderSections, SignalFileFillsAMissingSMatrixWindowWithTheRun)
{
    // The SMATRIX line has no window, and its frequency 17 differs from FREQ 30. With a fixed
    // signal either would be an error; here the signal comes from a file, so the frequency stands
    // and the window becomes 0 to 3 ns, the same as TIME 0; 3.
    TaskCase c = {"", "#TOPOLOGY\nBLOCK 1;\nRECT_STAT METAL; 0; 240; 0; 1;\nEND_B\nBLOCK 2;\n"
                      "INPUT_X ; 10; 90; 0; 3; [pulse]; 0;\nEND_B\n#END_TOPOLOGY\n",
                  kLinks, "#OUTPUT\nFILE res;\nSMATRIX sm; 17;\n#END_OUTPUT\n", ""};
    TempFolder folder;
    const std::string task = folder.Write("task.tpl", TaskText(c));
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << reader.GetErrorText();
    ReadStep(reader, 1);
    ASSERT_FALSE(reader.IsError()) << reader.GetErrorText();
    EXPECT_DOUBLE_EQ(reader.GetOutput().GetTmin(), 0);
    EXPECT_DOUBLE_EQ(reader.GetOutput().GetTmax(), 3e-9);
    EXPECT_DOUBLE_EQ(reader.GetOutput().GetSMatrixFrequency(), 17e9);
}

TEST(ReaderSections, UnloadClearsTheOutputsButKeepsTheUsersSwitches)
{
    TempFolder folder;
    const std::string task = CopyFixture(folder, "blocks_output");
    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << reader.GetErrorText();
    ReadStep(reader, 1);
    ASSERT_FALSE(reader.IsError()) << reader.GetErrorText();
    // One toggle leaves synchronization at 1 and sound at 0. The two end on opposite values, so
    // UnLoad setting both to the same value would be noticed.
    reader.ToggleSynchronization();
    reader.ToggleSound();
    reader.UnLoad();
    // After UnLoad the name is an empty string and not a null pointer, so it can still be compared
    // and printed.
    EXPECT_STREQ(reader.GetOutput().GetSignalName(), "");
    EXPECT_FALSE(reader.GetOutput().IsSMatrix());
    EXPECT_EQ(reader.GetOutput().GetSynchronization(), 1);
    EXPECT_EQ(reader.GetOutput().GetSound(), 0);
}
