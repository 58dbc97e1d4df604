// The time loop of the one-value-per-node build: a call makes two time
// steps, so the progress refresh comes every 50 calls, also in a run that
// goes on from a stop; the stop and end texts count time steps.
#include "runhtesthelpers.h"

#include "umxstatustext.h"

#include <algorithm>
#include <cstdio>
#include <regex>

using namespace runhtest;

namespace {

// Every text posted to the two status panes while it lives; the first text
// containing the stop text stops the object.
class PaneLog
{
public:
    PaneLog()
    {
        s_current = this;
        SetStatusPaneHook(&PaneLog::Hook);
    }
    ~PaneLog()
    {
        SetStatusPaneHook(nullptr);
        s_current = nullptr;
    }
    PaneLog(const PaneLog &) = delete;
    PaneLog &operator=(const PaneLog &) = delete;

    void StopOn(CUmxQZHRectNode *node, const std::string &text)
    {
        m_stopNode = node;
        m_stopText = text;
    }
    void Clear() { m_texts.clear(); }

    // nT of every progress refresh, in order.
    std::vector<int> Refreshes() const
    {
        std::vector<int> steps;
        for (const auto &text : m_texts) {
            int nT = 0;
            if (text.first == 1 && text.second.find(";Time:") != std::string::npos
                && std::sscanf(text.second.c_str(), "nT:%d;", &nT) == 1)
                steps.push_back(nT);
        }
        return steps;
    }
    std::vector<std::string> Pane(int pane) const
    {
        std::vector<std::string> texts;
        for (const auto &text : m_texts) {
            if (text.first == pane)
                texts.push_back(text.second);
        }
        return texts;
    }

private:
    static void Hook(int pane, const char *text)
    {
        PaneLog *self = s_current;
        if (!self)
            return;
        self->m_texts.emplace_back(pane, text ? text : "");
        if (self->m_stopNode && self->m_texts.back().second.find(self->m_stopText) != std::string::npos) {
            self->m_stopNode->Stop();
            self->m_stopNode = nullptr;
        }
    }

    static inline PaneLog *s_current = nullptr;
    std::vector<std::pair<int, std::string>> m_texts;
    CUmxQZHRectNode *m_stopNode = nullptr;
    std::string m_stopText;
};

// 254 time steps (127 calls).
std::string Guide(TempFolder &folder)
{
    WaveguideTask guide;
    guide.length = 30;
    guide.width = 20;
    guide.runTime = 0.6;
    return folder.Write("wg.tpl", guide.Text());
}

double RoundedNs(double seconds)
{
    return static_cast<int>(seconds / 1e-9 * 100 + 0.5) * 0.01;
}

bool Has(const std::vector<std::string> &texts, const std::string &text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(TimeLoopH, RefreshEveryHundredTimeStepsAndTheEndCountsTimeSteps)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    const std::string task = Guide(folder);
    PaneLog log;
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    ASSERT_EQ(node.GetnTmax(), 254);
    EXPECT_EQ(node.GetnT(), 254);
    EXPECT_EQ(log.Refreshes(), (std::vector<int>{100, 200}));

    double t100 = node.GetStepParam().GetTmin();
    for (int i = 0; i < 100; ++i)
        t100 = t100 + node.GetDeltaT();
    const std::vector<std::string> data = log.Pane(1);
    EXPECT_TRUE(Has(data, FormatText("nT:%d;Time:%lg%s", 100, RoundedNs(t100), "ns"))) << "no refresh text at 100";
    const std::vector<std::string> messages = log.Pane(0);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string &m) { return m.rfind("Run Step 1  ElapsTime: ", 0) == 0; }),
              2);
    ASSERT_FALSE(data.empty());
    EXPECT_TRUE(std::regex_match(data.back(), std::regex("nT:254;[0-9]+;[0-9.e+-]+"))) << data.back();
}

// Stopped at its first refresh, the run reports the time steps done; the
// run that goes on from there counts its refreshes from nT mod 100.
TEST(TimeLoopH, StopTextAndTheRefreshesOfTheRunThatGoesOn)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    const std::string task = Guide(folder);
    PaneLog log;
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    log.StopOn(&node, "nT:100;Time:");
    node.RunStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.GetnT(), 100);
    const std::vector<std::string> data = log.Pane(1);
    ASSERT_FALSE(data.empty());
    const std::string stopped = FormatText("nT:100(%lg%s);", RoundedNs(node.GetTime()), "ns");
    EXPECT_EQ(data.back().rfind(stopped, 0), 0u) << data.back();
    EXPECT_TRUE(std::regex_match(data.back().substr(stopped.size()), std::regex("[0-9]+;[0-9.e+-]+"))) << data.back();

    log.Clear();
    node.RunStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.GetnT(), 254);
    EXPECT_EQ(log.Refreshes(), (std::vector<int>{200}));
}

// A run that starts its loop at nT = 150 refreshes first after 25 calls.
TEST(TimeLoopH, LoopEnteredAtOneHundredFiftyRefreshesFirstAtTwoHundred)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    const std::string task = Guide(folder);
    StepProbe node;
    ASSERT_TRUE(node.Prepare(task)) << node.GetError();
    for (int call = 0; call < 75; ++call)
        node.TimeStep();
    ASSERT_EQ(node.GetnT(), 150);
    node.Stop();
    PaneLog log;
    node.RunStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.GetnT(), 254);
    EXPECT_EQ(log.Refreshes(), (std::vector<int>{200}));
}

}  // namespace
