// Port U and phase texts that hold only numbers are evaluated once at
// set-up: the port-signal file must keep every bit it has when the same
// value is computed from a text with a variable in it, and texts that read
// a variable next to numbers must stay live.
#include "runtesthelpers.h"

#include "umxexpression.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using runtest::ReadBytes;
using runtest::SplitCrLf;
using runtest::TempFolder;

// A guide 40 mm long between metal strips with a port at each end; the
// near one takes the U and phase texts of the test, the far one listens.
// Over 200 time steps, so the run reports its progress twice.
std::string PortTask(const std::string &u, const std::string &phase)
{
    return "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n"
           "X_MIN 0;\nX_MAX 40;\nY_MIN 0;\nY_MAX 24;\nDELTA 1;\nTIME 0; 0.6;\nFREQ 12;\n#END_PARM\n"
           "#TOPOLOGY\n"
           "BLOCK 1;\nRECT_STAT METAL; 0; 41; 0; 2;\nEND_B\n"
           "BLOCK 2;\nRECT_STAT METAL; 0; 41; 22; 25;\nEND_B\n"
           "BLOCK 3;\nINPUT_X ; 0; 20; 0; 1000; "
         + u + "; " + phase
         + "; ;\nEND_B\n"
           "BLOCK 4;\nINPUT_X ; 0; 20; 0; 1000; 0; 0; ;\nEND_B\n"
           "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 2;\nT 4; 41; 2;\n#END_LINK\n"
           "#OUTPUT\nFILE wg;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
}

struct PortRun
{
    std::string error;
    std::vector<std::string> rows;  // the signal rows, exactly as written
};

PortRun RunPort(const std::string &u, const std::string &phase)
{
    PortRun out;
    TempFolder folder;
    const std::string task = folder.Write("wg.tpl", PortTask(u, phase));
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    EXPECT_FALSE(node.IsError()) << node.GetError();
    node.RunStep();
    out.error = node.IsError() ? node.GetError() : "";
    for (const std::string &line : SplitCrLf(ReadBytes(task.substr(0, task.rfind('/')) + "/wg.t")))
        if (!line.empty() && line[0] == ' ')
            out.rows.push_back(line);
    return out;
}

struct ConstantCase
{
    const char *name;
    const char *constantU;
    const char *constantPhase;
    const char *liveU;  // the same values through the variable t
    const char *livePhase;
};

void PrintTo(const ConstantCase &c, std::ostream *os)
{
    *os << c.name;
}

const ConstantCase kConstantCases[] = {
    {"plain_amplitude", "1.5", "0", "1.5+0*t", "0"},
    {"amplitude_with_exponents_and_blanks", " 2.5e-1 * (3 - 1e+0) ^ 2 / .5 ", "0", "2.5e-1*(3-1e+0)^2/.5+0*t", "0"},
    {"phase_in_degrees", "1", "30", "1", "30+0*t"},
    {"both_constant", "-0.75", "-45.5", "-0.75+0*t", "-45.5+0*t"},
};

class ConstantPortTexts : public ::testing::TestWithParam<ConstantCase>
{
};

TEST_P(ConstantPortTexts, GiveTheSignalRowsOfTheSameValueComputedEveryPhase)
{
    const ConstantCase &c = GetParam();
    const PortRun constant = RunPort(c.constantU, c.constantPhase);
    const PortRun live = RunPort(c.liveU, c.livePhase);
    EXPECT_EQ(live.error, "");
    EXPECT_EQ(constant.error, live.error);
    ASSERT_GT(live.rows.size(), 10u);
    EXPECT_EQ(constant.rows, live.rows);
}

INSTANTIATE_TEST_SUITE_P(Texts, ConstantPortTexts, ::testing::ValuesIn(kConstantCases),
                         [](const ::testing::TestParamInfo<ConstantCase> &info) { return std::string(info.param.name); });

// The incident value Up of the near port in each signal row.
std::vector<double> IncidentValues(const PortRun &run)
{
    std::vector<double> values;
    for (const runtest::SignalRow &row : runtest::ParseRows(run.rows))
        values.push_back(row.up.empty() ? 0 : row.up[0]);
    return values;
}

// The variable e changes at the first progress report; until then it is 0.
void SetEAtProgress(int pane, const char *text)
{
    if (pane == 1 && text && std::strncmp(text, "nT:", 3) == 0)
        SetVariable("e", 1);
}

// e standing alone is the variable e, even next to numbers and exponents:
// U must follow it through the run, not keep its set-up value.
TEST(ConstantPortTexts, VariableReadNextToNumbersStaysLive)
{
    for (const char *u : {"2*e", "(1e1)*e-0e1", "e*1e-1", "1.e1*e"}) {
        SetVariable("e", 0);
        SetStatusPaneHook(&SetEAtProgress);
        const std::vector<double> up = IncidentValues(RunPort(u, "0"));
        SetStatusPaneHook(nullptr);
        ASSERT_GT(up.size(), 200u) << u;
        EXPECT_EQ(up[1], 0.0) << u;
        EXPECT_NE(up.back(), 0.0) << u << ": U kept the value it had at set-up";
    }
    SetVariable("e", 0);
}

}  // namespace
