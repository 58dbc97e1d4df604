/*
 * Checks the output section of a task: which lines are refused and with what text, how file names,
 * frequencies and time windows are stored, and how the S-matrix file is filled when a step fails.
 * Lines go through ParseOutput in the order given. CheckFileName then tests the section as a
 * whole, and MakeAbsolute puts the task folder in front of relative names. The last tests use
 * topologies with two ports and real files in a temporary folder.
 */
#include "sectionhelpers.h"
#include "tempfolder.h"
#include "umxqzh_indanoutput.h"
#include "umxqzh_indantopology.h"
#include "umxsmatrixfile.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Factors from the units in the task text to SI: a written 30 becomes 3e10 Hz, and a time of 5
// becomes 5e-9 s.
const double kGHz = 1e9;
const double kNs = 1e-9;

// Lines in order through one section with GHz and ns; the first error text.
std::string ParseOutput(CUmxQZH_IndanOutput &output, const std::vector<const char *> &lines)
{
    CUmxLibError status;
    // Clear has to come before SetUnits because it resets the frequency factor to 0. It also lets
    // a test use the same object for several sections.
    output.Clear();
    output.SetUnits(kGHz, kNs);
    for (const char *line : lines)
        output.ParseLine(line, status);
    // An empty string means that every line was accepted.
    return status.IsError() ? status.GetError() : "";
}

}  // namespace

// Each message quotes the offending line in braces. When an expression fails, its text and the
// reason follow. FILE is judged by its last dot-free part: a dot in res.out is refused, and so is
// out.d/res.t.
TEST(OutputSection, EveryLineErrorGivesItsText)
{
    const struct
    {
        const char *line;
        const char *error;
    } cases[] = {
        {"FILE res.out;", "Unresolved simbol '.' in filename {FILE res.out;}"},
        {"FILE out.d/res.t;", "Unresolved simbol '.' in filename {FILE out.d/res.t;}"},
        {"FILE ;", "Missing file name in {FILE ;}"},
        {"FILE res", "Missing separator ';' in {FILE res}"},
        {"OUTFILE res;", "Unknown keyword {OUTFILE res;}, use {FILE } {TOPOLOGY} {FIELDS} {SMATRIX} {FIELD_DISTRIBUTION }"},
        {"SMATRIX;30;", "Missing S matrix file name in {SMATRIX;30;}"},
        {"SMATRIX ; 30;", "Missing S matrix file name in {SMATRIX ; 30;}"},
        {"SMATRIX sm; 0;", "In{SMATRIX sm; 0;} the frequency must be > 0"},
        {"SMATRIX sm; 30; 10; 5;", "In{SMATRIX sm; 30; 10; 5;} Tmin must be less than Tmax"},
        {"SMATRIX sm; foo;", "In{SMATRIX sm; foo;}{foo}abnormal function"},
        {"SMATRIX sm; 30; 5;", "Missing separator ';' in {SMATRIX sm; 30; 5;}"},
        {"SMATRIX sm; 30", "Missing separator ';' in {SMATRIX sm; 30}"},
        {"FIELD_DISTRIBUTION ; 1; 0; 2;", "Missing fiels distribution file name in {FIELD_DISTRIBUTION ; 1; 0; 2;}"},
        {"FIELD_DISTRIBUTION fd; -1; 0; 2;", "In{FIELD_DISTRIBUTION fd; -1; 0; 2;} the frequency must be > 0"},
        {"FIELD_DISTRIBUTION fd; 1; 3; 2;", "In{FIELD_DISTRIBUTION fd; 1; 3; 2;} Tmin must be less than Tmax"},
        {"FIELD_DISTRIBUTION_M fd; 1; 0;", "Missing separator ';' in {FIELD_DISTRIBUTION_M fd; 1; 0;}"},
        {"FIELD_DISTRIBUTION_M fd; 1; 0; 1/0;", "In{FIELD_DISTRIBUTION_M fd; 1; 0; 1/0;}{1/0}division by zero in x/y"},
    };
    for (const auto &c : cases) {
        CUmxQZH_IndanOutput output;
        // A valid FILE line goes first, so the error can come only from the line under test.
        EXPECT_EQ(ParseOutput(output, {"FILE res;", c.line}), c.error) << c.line;
    }
}

// The suffix .s is added only when the written name has no dot at all. For out.d/sm the dot in the
// folder is enough to keep the name unchanged. A request without times stores the window 0 to -1
// and sets the missing flag.
TEST(OutputSection, SMatrixRequestKeepsNameFrequencyAndWindow)
{
    const struct
    {
        const char *line;
        const char *name;
        double frequency, tMin, tMax;
        bool windowMissing;
    } cases[] = {
        {"SMATRIX sm; 30;", "sm.s", 30 * kGHz, 0, -1, true},
        {"SMATRIX sm.dat; 30; 5; 10;", "sm.dat", 30 * kGHz, 5 * kNs, 10 * kNs, false},
        {"SMATRIX out.d/sm; 3e1; \t\r\n", "out.d/sm", 30 * kGHz, 0, -1, true},
        {"SMATRIX sm; 10+20; 0; 2*3;", "sm.s", 30 * kGHz, 0, 6 * kNs, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        CUmxQZH_IndanOutput output;
        ASSERT_EQ(ParseOutput(output, {c.line}), "");
        EXPECT_TRUE(output.IsSMatrix());
        EXPECT_STREQ(output.GetSMatrixName(), c.name);
        EXPECT_DOUBLE_EQ(output.GetSMatrixFrequency(), c.frequency);
        EXPECT_DOUBLE_EQ(output.GetTmin(), c.tMin);
        EXPECT_DOUBLE_EQ(output.GetTmax(), c.tMax);
        EXPECT_EQ(output.IsSMatrixWindowMissing(), c.windowMissing);
    }
}

// Tmin stays where it is and Tmax moves up until the window holds a whole number of periods. At 1
// GHz a period is 1 ns: the window from 0.5 to 2 ns has 1.5 periods, becomes 2 periods and ends at
// 2.5 ns. At 2 GHz the period is 0.5 ns, so 1.5 ns is already three periods and must not grow
// through rounding.
TEST(OutputSection, DistributionWindowIsRoundedUpToWholePeriods)
{
    const struct
    {
        const char *line;
        double frequency, tMin, tMax;
        bool multi;
    } cases[] = {
        // 2.5 periods become 3.
        {"FIELD_DISTRIBUTION fd; 1; 0; 2.5;", 1 * kGHz, 0, 3 * kNs, false},
        {"FIELD_DISTRIBUTION fd; 1; 0.5; 2;", 1 * kGHz, 0.5 * kNs, 2.5 * kNs, false},
        // A window of whole periods stays as it is.
        {"FIELD_DISTRIBUTION fd; 2; 0; 1.5;", 2 * kGHz, 0, 1.5 * kNs, false},
        // A sliver of a period becomes one period.
        {"FIELD_DISTRIBUTION_M fd; 0.3; 1; 1.01;", 0.3 * kGHz, 1 * kNs, 1 * kNs + 1 / (0.3 * kGHz), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        CUmxQZH_IndanOutput output;
        ASSERT_EQ(ParseOutput(output, {c.line}), "");
        const CFieldIntegrated &fd = output.GetFieldIntegrated();
        EXPECT_TRUE(fd.IsActive());
        EXPECT_DOUBLE_EQ(fd.GetFrequency(), c.frequency);
        EXPECT_DOUBLE_EQ(fd.GetTmin(), c.tMin);
        EXPECT_DOUBLE_EQ(fd.GetTmax(), c.tMax);
        EXPECT_EQ(fd.IsMultiFrequency() != 0, c.multi);
        EXPECT_STREQ(fd.GetAmpFileName(), "fd.AMP");
    }
}

// All result names come from the FILE name plus a suffix, except those of the field distribution,
// which use their own name and suffixes in capitals.
TEST(OutputSection, EveryDerivedNameLandsInTheTaskFolder)
{
    CUmxQZH_IndanOutput output;
    ASSERT_EQ(ParseOutput(output, {"FILE out.d/res;", "FIELD_DISTRIBUTION fd; 1; 0; 1;"}), "");
    CUmxLibError status;
    output.CheckFileName(status);
    ASSERT_FALSE(status.IsError());
    // Names are completed only now, after all lines were read.
    output.MakeAbsolute("/work/task");
    const std::string base = "/work/task/out.d/res";
    EXPECT_EQ(output.GetSignalName(), base + ".t");
    EXPECT_EQ(output.GetFieldName(CUmxQZH_IndanOutput::FIELD_EX), base + ".ex");
    EXPECT_EQ(output.GetFieldName(CUmxQZH_IndanOutput::FIELD_EY), base + ".ey");
    EXPECT_EQ(output.GetFieldName(CUmxQZH_IndanOutput::FIELD_HZ), base + ".hz");
    EXPECT_EQ(output.GetFieldName(CUmxQZH_IndanOutput::FIELD_EM), base + ".em");
    EXPECT_EQ(output.GetFieldName(CUmxQZH_IndanOutput::FIELD_EF), base + ".ef");
    EXPECT_EQ(output.GetTopologyName(), base + ".tt");
    // Without an SMATRIX line this name is derived from FILE as well.
    EXPECT_EQ(output.GetSMatrixName(), base + ".s");
    EXPECT_EQ(output.GetQName(), base + ".q");
    EXPECT_EQ(output.GetIxName(), base + ".ix");
    EXPECT_EQ(output.GetIyName(), base + ".iy");
    const CFieldIntegrated &fd = output.GetFieldIntegrated();
    EXPECT_STREQ(fd.GetSinFileName(), "/work/task/fd.SIN");
    EXPECT_STREQ(fd.GetCosFileName(), "/work/task/fd.COS");
    EXPECT_STREQ(fd.GetAmpFileName(), "/work/task/fd.AMP");
    EXPECT_STREQ(fd.GetFazFileName(), "/work/task/fd.FAZ");
    EXPECT_STREQ(fd.GetDatFileName(), "/work/task/fd.DAT");

    // A task directly in the root folder has an empty folder.
    ASSERT_EQ(ParseOutput(output, {"FILE res;"}), "");
    // The slash is added even to an empty folder, which gives a path in the root.
    output.MakeAbsolute("");
    EXPECT_STREQ(output.GetSignalName(), "/res.t");
}

// Each name is judged on its own, so an absolute one does not affect the others. An SMATRIX line
// wins over the name derived from FILE, whichever of the two comes first. Without a distribution
// line the amplitude name stays empty.
TEST(OutputSection, AbsoluteAndRelativeNamesEachLandWhereWritten)
{
    const struct
    {
        const char *fault;
        std::vector<const char *> lines;
        const char *signal, *sMatrix, *amp;
    } cases[] = {
        {"relative FILE, absolute SMATRIX", {"FILE res;", "SMATRIX /abs/sm.s; 30; 1; 2;"}, "/work/task/res.t",
         "/abs/sm.s", ""},
        {"absolute FILE, relative SMATRIX", {"FILE /data/res;", "SMATRIX sm; 30; 1; 2;"}, "/data/res.t",
         "/work/task/sm.s", ""},
        {"absolute FILE, relative distribution", {"FILE /data/res;", "FIELD_DISTRIBUTION fd; 1; 0; 1;"},
         "/data/res.t", "/data/res.s", "/work/task/fd.AMP"},
        {"relative FILE, absolute distribution", {"FILE res;", "FIELD_DISTRIBUTION /data/fd; 1; 0; 1;"},
         "/work/task/res.t", "/work/task/res.s", "/data/fd.AMP"},
        {"SMATRIX above FILE keeps its name", {"SMATRIX sm; 30; 1; 2;", "FILE res;"}, "/work/task/res.t",
         "/work/task/sm.s", ""},
        {"drive-style names count as absolute", {"FILE D:res;", "SMATRIX \\\\srv\\sm.s; 30; 1; 2;"}, "D:res.t",
         "\\\\srv\\sm.s", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        CUmxQZH_IndanOutput output;
        ASSERT_EQ(ParseOutput(output, c.lines), "");
        output.MakeAbsolute("/work/task");
        EXPECT_STREQ(output.GetSignalName(), c.signal);
        EXPECT_STREQ(output.GetSMatrixName(), c.sMatrix);
        EXPECT_STREQ(output.GetFieldIntegrated().GetAmpFileName(), c.amp);
    }
}

// Lines may come in any order, so a missing FILE can't be noticed while single lines are parsed.
// It is found only by the check at the end.
TEST(OutputSection, MissingFileLineIsReportedAtTheSectionEnd)
{
    CUmxQZH_IndanOutput output;
    ASSERT_EQ(ParseOutput(output, {"TOPOLOGY", "SMATRIX sm; 30; 1; 2;"}), "");
    CUmxLibError status;
    output.CheckFileName(status);
    EXPECT_STREQ(status.GetError(), "Section #OUTPUT output file name is absent");
}

// Clear drops what the section text had set, but keeps synchronization and sound. The test first
// proves that assignment carries every setting over, then clears the source.
TEST(OutputSection, ClearKeepsWhatTheUserSwitched)
{
    CUmxQZH_IndanOutput output;
    ASSERT_EQ(ParseOutput(output, {"FILE res;", "TOPOLOGY", "FIELDS anything", "SMATRIX sm; 30; 1; 2;",
                                   "FIELD_DISTRIBUTION_M fd; 1; 0; 1;"}),
              "");
    output.SetSynchronization(1);
    output.SetSound(0);
    EXPECT_TRUE(output.GetTopologyOutput());
    EXPECT_TRUE(output.GetFieldOutput());

    CUmxQZH_IndanOutput copy;
    // Running a calculation first makes sure that assignment also works on an object that has
    // already been used.
    copy.CalculateSMatrix();
    copy = output;
    EXPECT_STREQ(copy.GetSMatrixName(), "sm.s");
    EXPECT_STREQ(copy.GetTopologyName(), "res.tt");
    EXPECT_TRUE(copy.IsSMatrix());
    EXPECT_TRUE(copy.GetFieldOutput());
    EXPECT_EQ(copy.GetSynchronization(), 1);
    EXPECT_EQ(copy.GetSound(), 0);
    EXPECT_DOUBLE_EQ(copy.GetFieldIntegrated().GetTmax(), 1 * kNs);
    EXPECT_TRUE(copy.GetFieldIntegrated().IsMultiFrequency());

    output.Clear();
    EXPECT_STREQ(output.GetSignalName(), "");
    EXPECT_STREQ(output.GetSMatrixName(), "");
    // The topology name survives Clear, unlike the signal and S-matrix names. Only its output
    // switch goes off.
    EXPECT_STREQ(output.GetTopologyName(), "res.tt");
    EXPECT_FALSE(output.IsSMatrix());
    EXPECT_FALSE(output.GetTopologyOutput());
    EXPECT_FALSE(output.GetFieldOutput());
    EXPECT_FALSE(output.GetFieldIntegrated().IsActive());
    // The units must be set again before further lines are parsed.
    EXPECT_DOUBLE_EQ(output.GetFrequencyFactor(), 0);
    EXPECT_EQ(output.GetSynchronization(), 1);
    EXPECT_EQ(output.GetSound(), 0);
}

namespace {

// The hook has no captures, so it can store the texts only in a variable outside the fixture.
std::vector<std::pair<int, std::string>> g_panes;

// Records every status text as a pair of pane and text. The hook is removed after each test, so
// later tests do not write into the list.
class OutputToggles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_panes.clear();
        SetStatusPaneHook([](int pane, const char *text) { g_panes.emplace_back(pane, text); });
    }
    void TearDown() override { SetStatusPaneHook(nullptr); }
};

}  // namespace

// Five toggle calls give five texts, while SetTopologyOutput shows nothing. ToggleField first
// joins the field to the topology that is already on; the second call switches both off.
// Synchronization is still 1 at the end, although the last text no longer mentions it.
TEST_F(OutputToggles, TogglesFlipAndShowTheirState)
{
    CUmxQZH_IndanOutput output;
    output.ToggleSound();
    output.ToggleSound();
    output.SetTopologyOutput(1);
    output.ToggleField();
    output.ToggleSynchronization();
    output.ToggleField();
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Sound off"},
        {1, "Sound on"},
        {2, "Output: Signal + Topology + Field"},
        {2, "Output: Signal + Topology + Field + Sinchronization"},
        {2, "Output: Signal"},
    };
    EXPECT_EQ(g_panes, expected);
    EXPECT_EQ(output.GetSound(), 1);
    EXPECT_EQ(output.GetSynchronization(), 1);
    EXPECT_EQ(output.GetFieldOutput(), 0);
}

// The return values tell three results apart: 0 when nothing was done, 1 when zeros were written
// and -1 when the calculation failed.
TEST(OutputSection, SMatrixCallsNeverClaimAResultTheyDidNotMake)
{
    CUmxLibError status;
    auto param = MakeParam(DomainLines(), status);
    CUmxQZH_IndanTopology ports, filePorts;
    for (CUmxQZH_IndanTopology *topology : {&ports, &filePorts}) {
        topology->SetParam(param.get());
        topology->AddBlock("BLOCK 1;\nINPUT_X ; 10; 90; 0; 1;\n", status);
    }
    ports.AddBlock("BLOCK 2;\nINPUT_X ; 10; 90; 0; 1; 1; 0;\n", status);
    // This set differs only in its signal, which comes from a file instead of an expression.
    filePorts.AddBlock("BLOCK 2;\nINPUT_X ; 10; 90; 0; 1; [pulse]; 0;\n", status);
    ASSERT_FALSE(status.IsError()) << status.GetError();

    CUmxQZH_IndanOutput output;
    ASSERT_EQ(ParseOutput(output, {"FILE res;"}), "");
    // Without an SMATRIX line there is nothing to calculate, and that is not an error.
    EXPECT_EQ(output.CalculateSMatrix(), 0);
    EXPECT_STREQ(output.GetSMatrixErrorText(), "");
    EXPECT_EQ(output.WriteZeroSMatrix(ports.GetBlockList()), 0);

    TempFolder folder;
    const std::string fileLine = "FILE " + folder.File("res") + ";";
    const std::string sMatrix = folder.File("sm.s");
    const std::string sMatrixLine = "SMATRIX " + sMatrix + "; 30; 1; 2;";
    ASSERT_EQ(ParseOutput(output, {fileLine.c_str(), sMatrixLine.c_str()}), "");
    // Neither a port with a file signal nor an empty block list may create the file, which is
    // checked below.
    EXPECT_EQ(output.WriteZeroSMatrix(filePorts.GetBlockList()), 0);
    CUmxQZH_IndanTopology empty;
    EXPECT_EQ(output.WriteZeroSMatrix(empty.GetBlockList()), 0);
    EXPECT_FALSE(FileExists(sMatrix));
    // A failed step still leaves its frequency in the file, as zeros in the
    // column of the port it excites (the second; the first only listens).
    EXPECT_EQ(output.WriteZeroSMatrix(ports.GetBlockList()), 1);
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(sMatrix.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    EXPECT_NEAR(data.frequencies.dFreq[0], 30 * kGHz, 1e-3);
    ASSERT_EQ(data.matrices[0].size(), 4u);
    for (int e = 0; e < 4; ++e) {
        const SmtComplex &element = data.matrices[0][e];
        // Two ports give four elements in row order, so the odd ones, S12 and S22, form the column
        // of port 2. They are zero, and the rest keeps the mark for not computed.
        const double expected = e % 2 == 1 ? 0 : kSmtNotComputed;
        EXPECT_TRUE(element.re == expected && element.im == expected) << "element " << e;
    }
    // Without a signal file there is no column to claim.
    EXPECT_EQ(output.CalculateSMatrix(), -1);
    EXPECT_EQ(std::string(output.GetSMatrixErrorText()), "S-matrix: Can't open file {" + folder.File("res.t") + "}");
}

// A failed step of a multi-step task must not wipe the columns its sibling
// steps computed at the same frequency.
TEST(OutputSection, AFailedStepZeroesOnlyItsOwnColumn)
{
    CUmxLibError status;
    auto param = MakeParam(DomainLines(), status);
    const double kNot = kSmtNotComputed;
    struct Case
    {
        const char *what;
        const char *firstSignal;
        const char *secondSignal;
        double after[4];  // row-major: S11, S12, S21, S22
    };
    // Before the failed step the file holds S11 = 0.1, S21 = 0.2 and S22 =
    // 0.3; S12 is not computed.
    const Case cases[] = {
        {"the first port excites", "1", "0", {0, kNot, 0, 0.3}},
        {"the second port excites", "0", "sin(t)", {0.1, 0, 0.2, 0}},
        {"no port excites: zeros only where no step computed", "0", "", {0.1, 0, 0.2, 0.3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CUmxQZH_IndanTopology topology;
        topology.SetParam(param.get());
        topology.AddBlock((std::string("BLOCK 1;\nINPUT_X ; 10; 90; 0; 1; ") + c.firstSignal + "; 0;\n").c_str(), status);
        topology.AddBlock((std::string("BLOCK 2;\nINPUT_X ; 10; 90; 0; 1; ") + c.secondSignal + "; 0;\n").c_str(), status);
        ASSERT_FALSE(status.IsError()) << status.GetError();

        TempFolder folder;
        const std::string sMatrix = folder.File("sm.s");
        // A column lists the response at each port in turn: S11 and S21 here, S12 and S22 in the
        // next array.
        const SmtComplex first[2] = {{0.1, 0}, {0.2, 0}};
        const SmtComplex second[2] = {{kNot, kNot}, {0.3, 0}};
        // Columns are counted from 1. Both calls use the frequency of the SMATRIX line below, so
        // all values meet in one matrix.
        ASSERT_EQ(MergeSMatrixColumn(1, sMatrix.c_str(), first, 2, 30 * kGHz), 0);
        ASSERT_EQ(MergeSMatrixColumn(2, sMatrix.c_str(), second, 2, 30 * kGHz), 0);

        CUmxQZH_IndanOutput output;
        const std::string fileLine = "FILE " + folder.File("res") + ";";
        const std::string sMatrixLine = "SMATRIX " + sMatrix + "; 30; 1; 2;";
        ASSERT_EQ(ParseOutput(output, {fileLine.c_str(), sMatrixLine.c_str()}), "");
        // The call reports a written file in all three cases, even when no port excites.
        EXPECT_EQ(output.WriteZeroSMatrix(topology.GetBlockList()), 1);

        SmtFileData data;
        ASSERT_EQ(ReadSMatrixFile(sMatrix.c_str(), data), 0);
        ASSERT_EQ(data.FrequencyCount(), 1);
        ASSERT_EQ(data.matrices[0].size(), 4u);
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(data.matrices[0][e].re, c.after[e]) << "element " << e;
    }
}
