/*
 * Checks the state and texts that a run shares across the whole process: command line switches,
 * exit code, console lines, last warning, status panes and number formats, and also the
 * point-in-triangle test. The functions under test are free functions that keep their settings
 * between calls, so tests put options, formats or hooks into a known state before using them.
 * Output is observed in two ways: standard output is redirected to a file, and hooks record what
 * would go to a window or a status pane. Tables of cases carry most of the rules on accepted
 * input.
 */
#include "profilestore.h"
#include "sendmessage.h"
#include "tempfolder.h"
#include "umxgeometry.h"
#include "umxoutputformat.h"
#include "umxrunoptions.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The flags are compared as integers, so a set flag has to be exactly 1.
struct CommandLineCase
{
    const char *line;
    int autoRun;
    int closeAtEnd;
    int fieldDisplay;
    int timing;
};

class ParseCommandLineCases : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(ParseCommandLineCases, SetsFlagsAndPresetsExitCode)
{
    const CommandLineCase &c = GetParam();
    // Options outlive a test, so each case starts from cleared ones.
    ResetRunOptions();
    ParseCommandLine(c.line);
    EXPECT_EQ(IsAutoRun(), c.autoRun) << c.line;
    EXPECT_EQ(IsCloseAtEnd(), c.closeAtEnd) << c.line;
    EXPECT_EQ(IsAutoFieldDisplay(), c.fieldDisplay) << c.line;
    EXPECT_EQ(IsTimingReport(), c.timing) << c.line;
    // An unattended run starts with code 3, the one PrintResultLine words as stopped, so a run
    // that ends before setting another code is not taken for a success.
    EXPECT_EQ(GetExitCode(), c.autoRun ? 3 : 0) << c.line;
}

// A switch counts only as a whole word at the start or after white space, in either case of
// letters: "/Arbx", "x/Ar" and "--Ar" set nothing, nor does one inside quotes or directly behind a
// closing quote. /Arb adds closing to /Ar, and /D adds the field display to both. A backslash
// introduces /Ar and /Arb as well, but "\Time" leaves timing off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineCases,
    ::testing::Values(CommandLineCase{"", 0, 0, 0, 0},
                      CommandLineCase{"task.tpl /Arb /Time", 1, 1, 0, 1},
                      CommandLineCase{"/Ar task.tpl", 1, 0, 0, 0},
                      CommandLineCase{"task.tpl -TIME", 0, 0, 0, 1},
                      CommandLineCase{"task.tpl /time\t/aR", 1, 0, 0, 1},
                      CommandLineCase{"task.tpl \\Time", 0, 0, 0, 0},
                      CommandLineCase{"task.tpl \\Ar", 1, 0, 0, 0},
                      CommandLineCase{"\\Arb", 1, 1, 0, 0},
                      CommandLineCase{"task.tpl /D", 1, 1, 1, 0},
                      CommandLineCase{"/Ar /d", 1, 1, 1, 0},
                      CommandLineCase{"task.tpl /Arbx", 0, 0, 0, 0},
                      CommandLineCase{"x/Ar", 0, 0, 0, 0},
                      CommandLineCase{"--Ar", 0, 0, 0, 0},
                      CommandLineCase{"/Timex /Ar", 1, 0, 0, 0},
                      CommandLineCase{"\"my task.tpl /Arb\"", 0, 0, 0, 0},
                      CommandLineCase{"\"my task.tpl\"/Arb", 0, 0, 0, 0},
                      CommandLineCase{"\"my task.tpl\" /Arb", 1, 1, 0, 0}));

TEST(RunOptions, NullCommandLineSetsNothing)
{
    ResetRunOptions();
    ParseCommandLine(nullptr);
    EXPECT_EQ(IsAutoRun(), 0);
    EXPECT_EQ(GetExitCode(), 0);
}

// Everything the process writes to standard output while `body` runs.
std::string CaptureStdout(const std::function<void()> &body)
{
    TempFolder folder;
    const std::string path = folder.File("stdout");
    // Text still buffered from before has to leave now, or it would be written to the file and
    // appear as output of the body.
    std::fflush(stdout);
    // Keeps a second descriptor for the real standard output, through which it is put back after
    // the body. Working on descriptor 1 catches direct writes as well as those made through stdio.
    const int saved = dup(1);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 1);
    close(file);
    body();
    // The body's text may still sit in the stdio buffer; without this flush it would go to the
    // restored output and be absent from the file.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    return ReadWholeFile(path);
}

class ConsoleLines : public ::testing::Test
{
protected:
    // Console lines appear only in unattended runs, hence the /Arb. The profile name is set again
    // for every test, since one of them replaces it with an overlong one.
    void SetUp() override
    {
        ResetRunOptions();
        AfxSetProfileName("Plavex_X");
        ParseCommandLine("task.tpl /Arb");
    }
};

TEST_F(ConsoleLines, LineIsNamePrefixedAndEndsInCrLf)
{
    EXPECT_EQ(CaptureStdout([] { ConsoleLog("File: %s", "a b.tpl"); }), "[Plavex_X] File: a b.tpl\r\n");
}

TEST_F(ConsoleLines, NothingIsWrittenOutsideUnattendedRuns)
{
    // Parsing a line without switches also withdraws the unattended mode that SetUp had turned on;
    // no reset is needed in between.
    ParseCommandLine("task.tpl");
    EXPECT_EQ(CaptureStdout([] {
                  ConsoleLog("File: %s", "a.tpl");
                  PrintResultLine();
              }),
              "");
}

TEST_F(ConsoleLines, OverlongTextIsCutToFullLine)
{
    const std::string text(5000, 't');
    const std::string line = CaptureStdout([&] { ConsoleLog("%s", text.c_str()); });
    // The line is cut to 4092 characters and CR LF is added after the cut, so it still ends
    // properly. The prefix "[Plavex_X] " takes 11 of them, which leaves 4081 characters of the
    // text.
    ASSERT_EQ(line.size(), 4094u);
    EXPECT_EQ(line, "[Plavex_X] " + text.substr(0, 4092 - 11) + "\r\n");
}

TEST_F(ConsoleLines, OverlongNameIsLeftOut)
{
    // A name too long for the line is dropped together with its brackets, so the message itself
    // survives whole.
    AfxSetProfileName(std::string(5000, 'n').c_str());
    EXPECT_EQ(CaptureStdout([] { ConsoleLog("RESULT"); }), "RESULT\r\n");
}

TEST_F(ConsoleLines, ResultLineFollowsExitCode)
{
    // Code 7 has no wording of its own: it gets the text for a stopped run but keeps its number.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "[Plavex_X] RESULT 0: OK - all steps are calculated\r\n"},
        {1, "[Plavex_X] RESULT 1: ERROR in .tpl file - calculation is not done\r\n"},
        {2, "[Plavex_X] RESULT 2: ERROR during calculation\r\n"},
        {3, "[Plavex_X] RESULT 3: STOPPED - calculation is not finished\r\n"},
        {7, "[Plavex_X] RESULT 7: STOPPED - calculation is not finished\r\n"},
    };
    for (const auto &c : cases) {
        SetExitCode(c.first);
        EXPECT_EQ(CaptureStdout([] { PrintResultLine(); }), c.second) << c.first;
    }
}

TEST(RunOptions, LastWarningKeeps1023CharactersAndNullEmptiesIt)
{
    const std::string text(2000, 'w');
    SetLastWarning(text.c_str());
    EXPECT_EQ(std::string(GetLastWarning()), text.substr(0, 1023));
    SetLastWarning(nullptr);
    EXPECT_STREQ(GetLastWarning().c_str(), "");
}

// The hooks below are lambdas without captures, so they record into these namespace-level lists,
// which the test clears first.
std::vector<void *> g_closed;
std::vector<CPlavo_HView *> g_started;

TEST(RunOptions, CloseAndFieldDisplayGoThroughInstalledHooksUnlessStopped)
{
    ResetRunOptions();
    g_closed.clear();
    g_started.clear();
    // The address of this local serves as both the window handle and the view. The hooks store and
    // compare it without reading through it.
    int window = 0;
    auto *view = reinterpret_cast<CPlavo_HView *>(&window);
    SetSendMessageHook([](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_CLOSE)
            g_closed.push_back(w);
        return 0;
    });
    SetFieldDisplayStarter([](CPlavo_HView *v) { g_started.push_back(v); });

    // With neither window nor view set, both calls must do nothing. The idle StartFieldDisplayOnce
    // must not use up its single start either, as the later call is expected to reach the starter.
    PostCloseMainWindow();
    StartFieldDisplayOnce();
    EXPECT_TRUE(g_closed.empty());
    EXPECT_TRUE(g_started.empty());

    SetMainWindowHandle(&window);
    SetFieldDisplayView(view);
    PostCloseMainWindow();
    StartFieldDisplayOnce();
    EXPECT_EQ(g_closed, std::vector<void *>{&window});
    EXPECT_EQ(g_started, std::vector<CPlavo_HView *>{view});

    // After a stop request the window is left open: the list keeps the one entry from before.
    MarkStopRequested();
    PostCloseMainWindow();
    EXPECT_EQ(g_closed.size(), 1u);

    // The hooks and options would outlive this test, and the recorded address belongs to a local
    // that is about to vanish.
    SetSendMessageHook(nullptr);
    SetFieldDisplayStarter(nullptr);
    ResetRunOptions();
}

std::vector<std::pair<int, std::string>> g_posted;

class StatusPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_posted.clear();
        // The text is copied into a string at once, so the record does not depend on how long the
        // caller's buffer lives.
        SetStatusPaneHook([](int pane, const char *text) { g_posted.emplace_back(pane, text); });
    }
    void TearDown() override { SetStatusPaneHook(nullptr); }
};

TEST_F(StatusPanes, TextsReachTheirPanes)
{
    PutStatusMessage("Read Data");
    PutStatusData("nT:5");
    ShowStatusMessage("Load prepr.");
    ShowStatusData("");
    ShowModelStatus();
    // Pane 0 takes messages and pane 1 data, whether they come through the Put or the Show
    // functions. An empty text is passed on too, and the model text goes to the data pane.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Read Data"}, {1, "nT:5"}, {0, "Load prepr."}, {1, ""}, {1, "Model: Double"}};
    EXPECT_EQ(g_posted, expected);
}

TEST_F(StatusPanes, OutputDescriptionNamesTopologyOnlyWithFieldFiles)
{
    struct Case
    {
        int topology, field, synchronization;
        const char *text;
    };
    // Topology and synchronization are named only when field files are written: {1, 0, 1} still
    // gives "Output: Signal".
    const Case cases[] = {
        {0, 0, 0, "Output: Signal"},
        {1, 0, 1, "Output: Signal"},
        {0, 1, 0, "Output: Signal + Field"},
        {1, 1, 0, "Output: Signal + Topology + Field"},
        {0, 1, 1, "Output: Signal + Field + Sinchronization"},
        {1, 1, 1, "Output: Signal + Topology + Field + Sinchronization"},
    };
    for (const Case &c : cases) {
        g_posted.clear();
        PutStatusOutput(c.topology, c.field, c.synchronization);
        ASSERT_EQ(g_posted.size(), 1u);
        EXPECT_EQ(g_posted[0].first, 2);
        EXPECT_EQ(g_posted[0].second, c.text);
    }
}

TEST(StatusTexts, WithoutHostTextsAreDroppedAndModelTextIsFixed)
{
    // Without a hook the two calls below have nowhere to deliver their text and must simply
    // return.
    SetStatusPaneHook(nullptr);
    PutStatusMessage("dropped");
    PutStatusOutput(1, 1, 1);
    EXPECT_EQ(GetModelText(), "Double Professional");
}

struct FormatCase
{
    void (*set)(const char *);
    const char *(*get)();
    const char *input;
    const char *stored;
};

class OutputFormats : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(OutputFormats, SetterKeepsValidTextOrFallsBack)
{
    const FormatCase &c = GetParam();
    // Gives each case the same start, so no text stored by an earlier case can pass for the result
    // of this one.
    ResetOutputFormats();
    c.set(c.input);
    EXPECT_STREQ(c.get(), c.stored) << (c.input ? c.input : "(null)");
}

// Exactly 100 characters, 3 for the conversion and 97 spaces, which is too long to be accepted. It
// lives at namespace level because the case table keeps the pointer from c_str().
const std::string kHundred = "%9d" + std::string(97, ' ');

// A format must hold exactly one conversion of the fitting kind, integer or floating point; "%%"
// does not count as one. "%s", "%n", "*", positional arguments and three-digit widths or
// precisions are refused. An l is accepted before g and f, where printf ignores it, but not before
// d, where it would call for a long argument. The field format falls back to an empty text, the
// others to their defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFormats,
    ::testing::Values(
        FormatCase{SetFormatnT, GetFormatnT, "%5.3d", "%5.3d"},
        FormatCase{SetFormatnT, GetFormatnT, "%-12.5d", "%-12.5d"},
        FormatCase{SetFormatnT, GetFormatnT, "n=%3x", "n=%3x"},
        FormatCase{SetFormatnT, GetFormatnT, "%9ld", "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, kHundred.c_str(), "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, "%d%d", "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, "%123d", "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, "%5", "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, "no conversion", "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, nullptr, "%9d"},
        FormatCase{SetFormatnT, GetFormatnT, "%s", "%9d"},
        FormatCase{SetFormatnB, GetFormatnB, "%s", "%4d"},
        FormatCase{SetFormatnB, GetFormatnB, "%n", "%4d"},
        FormatCase{SetFormatnB, GetFormatnB, "%*d", "%4d"},
        FormatCase{SetFormatnB, GetFormatnB, "%%%3i", "%%%3i"},
        FormatCase{SetFormatdT, GetFormatdT, "%lg", "%lg"},
        FormatCase{SetFormatdT, GetFormatdT, "%+.10e", "%+.10e"},
        FormatCase{SetFormatdT, GetFormatdT, "t=%12.4e s", "t=%12.4e s"},
        FormatCase{SetFormatdT, GetFormatdT, "%.123g", "%15.7g"},
        FormatCase{SetFormatdT, GetFormatdT, "%d", "%15.7g"},
        FormatCase{SetFormatdT, GetFormatdT, "%s", "%15.7g"},
        FormatCase{SetFormatdT, GetFormatdT, "", "%15.7g"},
        FormatCase{SetFormatdInp, GetFormatdInp, "%s", "%15.7g"},
        FormatCase{SetFormatdInp, GetFormatdInp, "%Lg", "%15.7g"},
        FormatCase{SetFormatdInp, GetFormatdInp, "% 08.3f", "% 08.3f"},
        FormatCase{SetFormatdOut, GetFormatdOut, "%s", "%15.7g"},
        FormatCase{SetFormatdOut, GetFormatdOut, "%1$g", "%15.7g"},
        FormatCase{SetFormatdOut, GetFormatdOut, "%#G;", "%#G;"},
        FormatCase{SetFormatdOutField, GetFormatdOutField, "%lf", "%lf"},
        FormatCase{SetFormatdOutField, GetFormatdOutField, "%d", ""},
        FormatCase{SetFormatdOutField, GetFormatdOutField, "%s", ""},
        FormatCase{SetFormatdOutField, GetFormatdOutField, "", ""},
        FormatCase{SetFormatdOutField, GetFormatdOutField, " %12.5E\n", " %12.5E\n"}));

TEST(OutputFormatsReset, PutsEveryDefaultBack)
{
    // These texts are valid and differ from the defaults. A refused one would leave the default in
    // place, and the test would then pass without the reset doing anything.
    SetFormatnT("%3d");
    SetFormatnB("%3d");
    SetFormatdT("%g");
    SetFormatdInp("%g");
    SetFormatdOut("%g");
    SetFormatdOutField("%g");
    ResetOutputFormats();
    EXPECT_STREQ(GetFormatnT(), "%9d");
    EXPECT_STREQ(GetFormatnB(), "%4d");
    EXPECT_STREQ(GetFormatdT(), "%15.7g");
    EXPECT_STREQ(GetFormatdInp(), "%15.7g");
    EXPECT_STREQ(GetFormatdOut(), "%15.7g");
    EXPECT_STREQ(GetFormatdOutField(), "");
}

TEST(OutputFormatsReset, PointerOfAnOlderFormatStaysReadable)
{
    SetFormatdT("%10.3e");
    // A caller may hold this pointer while the format changes, so storing a new text must not
    // overwrite or release the old one.
    const char *old = GetFormatdT();
    SetFormatdT("%12.5f");
    EXPECT_STREQ(old, "%10.3e");
    EXPECT_STREQ(GetFormatdT(), "%12.5f");
    ResetOutputFormats();
}

struct TriangleCase
{
    double px, py;
    bool inside;
};

TEST(IsPointInTriangle, ClosedTriangleHoldsCornersAndSides)
{
    // The long side satisfies x/4 + y/3 = 1: (2, 1.5) gives exactly 1 and belongs to the triangle,
    // while (2.1, 1.5) gives 1.025 and does not. The side points have coordinates that doubles
    // hold exactly, so rounding does not blur the border.
    const TriangleCase cases[] = {
        {0, 0, true}, {4, 0, true}, {0, 3, true},        // corners
        {2, 0, true}, {0, 1.5, true}, {2, 1.5, true},    // sides
        {1, 1, true}, {4.01, 0, false}, {2.1, 1.5, false}, {-0.1, 1, false},
    };
    for (const TriangleCase &c : cases)
        EXPECT_EQ(IsPointInTriangle(0, 0, 4, 0, 0, 3, c.px, c.py), c.inside) << c.px << "," << c.py;
}

TEST(IsPointInTriangle, FlatTriangleHoldsOnlyItsSegment)
{
    // The three corners lie on one line, so the area is zero and being on the line is not enough:
    // (3, 3) is in line with the corners but past the end at (2, 2), and must be refused.
    const TriangleCase cases[] = {
        {1, 1, true}, {0, 0, true}, {2, 2, true}, {3, 3, false}, {-1, -1, false}, {1, 0, false},
    };
    for (const TriangleCase &c : cases)
        EXPECT_EQ(IsPointInTriangle(0, 0, 1, 1, 2, 2, c.px, c.py), c.inside) << c.px << "," << c.py;
}

}  // namespace
