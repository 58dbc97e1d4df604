// UMX_AUTO_DN: after a completed run the one-value-per-node build writes
// the directional-pattern file again from the field distribution; other
// values of the variable and a stopped run leave it alone.
#include "runhtesthelpers.h"

#include "umxstatustext.h"

#include <cstdio>
#include <filesystem>

using namespace runhtest;

namespace {

struct ExportCase
{
    const char *name;
    const char *value;  // null: the variable is not set
    bool stop;          // stop the run at its first progress refresh
    bool exported;
};

void PrintTo(const ExportCase &c, std::ostream *os)
{
    *os << c.name;
}

const ExportCase kCases[] = {
    {"one", "1", false, true},
    {"text_starting_with_one", "1abc", false, true},
    {"zero", "0", false, false},
    {"empty", "", false, false},
    {"unset", nullptr, false, false},
    {"one_but_the_run_is_stopped", "1", true, false},
};

// At the first progress refresh (100 time steps, after the distribution
// window has closed and written its emitter file) takes that file away,
// so that whatever exists at the end was written after this point.
class RefreshWatch
{
public:
    RefreshWatch(CUmxQZHRectNode *node, std::string file, bool stop) : m_node(node), m_file(std::move(file)), m_stop(stop)
    {
        s_current = this;
        SetStatusPaneHook(&RefreshWatch::Hook);
    }
    ~RefreshWatch()
    {
        SetStatusPaneHook(nullptr);
        s_current = nullptr;
    }
    RefreshWatch(const RefreshWatch &) = delete;
    RefreshWatch &operator=(const RefreshWatch &) = delete;

    bool Refreshed() const { return m_refreshed; }
    const std::string &Taken() const { return m_taken; }

private:
    static void Hook(int pane, const char *text)
    {
        RefreshWatch *self = s_current;
        if (!self || self->m_refreshed || pane != 1 || !text || std::string(text).find(";Time:") == std::string::npos)
            return;
        self->m_refreshed = true;
        self->m_taken = ReadBytes(self->m_file);
        std::remove(self->m_file.c_str());
        if (self->m_stop)
            self->m_node->Stop();
    }

    static inline RefreshWatch *s_current = nullptr;
    CUmxQZHRectNode *m_node;
    std::string m_file;
    bool m_stop;
    bool m_refreshed = false;
    std::string m_taken;
};

class AutoPatternExport : public ::testing::TestWithParam<ExportCase>
{
};

TEST_P(AutoPatternExport, OnlyACompletedRunWithTheVariableStartingWithOneWritesTheEmitterFile)
{
    const ExportCase &c = GetParam();
    EnvGuard env;
    env.Set("UMX_AUTO_DN", c.value);
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    WaveguideTask guide;
    guide.length = 40;
    guide.width = 24;
    guide.runTime = 0.3;
    guide.extraOutput = "FIELD_DISTRIBUTION fd; 12; 0.05; 0.15;\n";
    const std::string task = folder.Write("wg.tpl", guide.Text());
    const std::string emitters = Folder(task) + "/fd.DAT";

    CUmxQZHRectNode node;
    RefreshWatch watch(&node, emitters, c.stop);
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    ASSERT_GT(node.GetnTmax(), 100);
    ASSERT_TRUE(watch.Refreshed()) << "no progress refresh during the run";
    ASSERT_FALSE(watch.Taken().empty()) << "the distribution window wrote no emitter file before the refresh";
    if (c.stop)
        EXPECT_LT(node.GetnT(), node.GetnTmax());
    else
        EXPECT_GE(node.GetnT(), node.GetnTmax());

    EXPECT_EQ(std::filesystem::exists(emitters), c.exported);
    if (c.exported) {
        EXPECT_EQ(ReadBytes(emitters), watch.Taken()) << "the export read another distribution";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoPatternExport, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExportCase> &info) { return std::string(info.param.name); });

}  // namespace
