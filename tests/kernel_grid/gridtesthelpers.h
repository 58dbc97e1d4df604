// Helpers of the grid tests: a temporary task folder, a task text
// built from blocks and links, the status texts the kernel posts, a guard
// for the permittivity-fill variables, and access to a prepared grid.
#pragma once

#include "umxqzhrectnode.h"
#include "umxstatustext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace gridtest {

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "umxkgrid.XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string Write(const std::string &name, const std::string &text) const
    {
        const std::string path = m_path + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path;
    }

private:
    std::string m_path;
};

struct Block
{
    std::string body;  // e.g. "RECT_STAT 1; 0; 2; 0; 2;" or a polygon with its L lines
    double x0;
    double y0;
};

// One step on a grid from 0 to `size` mm (nodes 0 .. size + 1) with 1 mm
// steps, `freqGHz` and a 1 ns window.
inline std::string StepText(const std::vector<Block> &blocks, int size = 20, double freqGHz = 30)
{
    char freq[64];
    std::snprintf(freq, sizeof freq, "%.17g", freqGHz);
    std::string text = "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n";
    text += "X_MIN 0;\nX_MAX " + std::to_string(size) + ";\nY_MIN 0;\nY_MAX " + std::to_string(size) + ";\n";
    text += "DELTA 1;\nTIME 0; 1;\nFREQ " + std::string(freq) + ";\n#END_PARM\n#TOPOLOGY\n";
    for (size_t i = 0; i < blocks.size(); ++i)
        text += "BLOCK " + std::to_string(i + 1) + ";\n" + blocks[i].body + "\nEND_B\n";
    text += "#END_TOPOLOGY\n#LINK_LIST\n";
    for (size_t i = 0; i < blocks.size(); ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "T %zu; %.17g; %.17g;\n", i + 1, blocks[i].x0, blocks[i].y0);
        text += line;
    }
    text += "#END_LINK\n#OUTPUT\nFILE res;\n#END_OUTPUT\n#END_STEP\n";
    return text;
}

inline std::string TaskText(const std::vector<Block> &blocks, int size = 20, double freqGHz = 30)
{
    return StepText(blocks, size, freqGHz) + "#EOF\n";
}

// Status texts of all panes, and an optional stop when a text appears.
class StatusRecorder
{
public:
    StatusRecorder()
    {
        s_current = this;
        SetStatusPaneHook(&StatusRecorder::Hook);
    }
    ~StatusRecorder()
    {
        SetStatusPaneHook(nullptr);
        s_current = nullptr;
    }
    StatusRecorder(const StatusRecorder &) = delete;
    StatusRecorder &operator=(const StatusRecorder &) = delete;

    // The first text of the pane that contains `text` calls Stop on the
    // object, as the stop command of the window would.
    void StopOn(CUmxQZHRectNode *node, int pane, const std::string &text)
    {
        m_stopNode = node;
        m_stopPane = pane;
        m_stopText = text;
    }

    bool Saw(int pane, const std::string &text) const
    {
        for (const auto &posted : m_texts) {
            if (posted.first == pane && posted.second == text)
                return true;
        }
        return false;
    }

    bool SawContaining(int pane, const std::string &text) const
    {
        for (const auto &posted : m_texts) {
            if (posted.first == pane && posted.second.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The texts of one pane in the order posted.
    std::vector<std::string> Texts(int pane) const
    {
        std::vector<std::string> texts;
        for (const auto &posted : m_texts) {
            if (posted.first == pane)
                texts.push_back(posted.second);
        }
        return texts;
    }

    void Clear() { m_texts.clear(); }

private:
    static void Hook(int pane, const char *text)
    {
        StatusRecorder *self = s_current;
        if (!self)
            return;
        self->m_texts.emplace_back(pane, text ? text : "");
        if (self->m_stopNode && pane == self->m_stopPane && self->m_texts.back().second.find(self->m_stopText) != std::string::npos) {
            self->m_stopNode->Stop();
            self->m_stopNode = nullptr;
        }
    }

    static inline StatusRecorder *s_current = nullptr;
    std::vector<std::pair<int, std::string>> m_texts;
    CUmxQZHRectNode *m_stopNode = nullptr;
    int m_stopPane = 0;
    std::string m_stopText;
};

// Sets or removes environment variables for one test and puts the old
// values back.
class EnvGuard
{
public:
    ~EnvGuard()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->hadValue)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

    void Set(const char *name, const char *value)
    {
        Save(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    struct Saved
    {
        std::string name;
        bool hadValue;
        std::string value;
    };

    void Save(const char *name)
    {
        const char *old = std::getenv(name);
        m_saved.push_back({name, old != nullptr, old ? old : ""});
    }

    std::vector<Saved> m_saved;
};

// Threads forced on for every box, or the serial path for every block.
inline void UseThreadedFill(EnvGuard &env)
{
    env.Set("UMX_EPS_FAST", nullptr);
    env.Set("UMX_EPS_THREADS", "4");
    env.Set("UMX_EPS_SMALL", "0");
}

inline void UseSerialFill(EnvGuard &env)
{
    env.Set("UMX_EPS_FAST", "0");
    env.Set("UMX_EPS_THREADS", nullptr);
    env.Set("UMX_EPS_SMALL", nullptr);
}

// The calculation thread's side of a run, as far as the grid goes.
class RectNodeProbe : public CUmxQZHRectNode
{
public:
    void StartRun() { m_bRun = 1; }
    void SetTimeStep(double dT) { m_dT = dT; }
};

// Loads step 1 and prepares its grid as a run would.
inline void LoadAndPrepare(RectNodeProbe &node, const std::string &task)
{
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
}

inline int NodeIndex(int column, int row, int nX = 22)
{
    return row * nX + column;
}

inline const double *Coefficients(const CUmxQZHRectNode &node, int column, int row)
{
    return node.GetCoefficientArray() + 6 * NodeIndex(column, row, node.GetnX());
}

inline std::vector<double> CoefficientCopy(const CUmxQZHRectNode &node)
{
    const double *start = node.GetCoefficientArray();
    if (!start)
        return {};
    return std::vector<double>(start, start + 6 * node.GetNumNode());
}

}  // namespace gridtest
