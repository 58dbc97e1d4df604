// Helpers of the one-value-per-node grid tests: a temporary task folder, a
// one-step task text, and a computation object whose grid is filled by hand.
#pragma once

#include "umxqzhnodediel.h"
#include "umxqzhrectnode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hgridtest {

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "umxkgridh.XXXXXX").string();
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

    const std::string &Path() const { return m_path; }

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
    std::string body;  // e.g. "RECT_STAT 1; 0; 2; 0; 2;"
    double x0;
    double y0;
};

// One step on a grid from 0 to `size` mm with 1 mm steps, `freqGHz` and a
// 1 ns window.
inline std::string TaskText(const std::vector<Block> &blocks, int size = 20, double freqGHz = 30)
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
    text += "#END_LINK\n#OUTPUT\nFILE res;\n#END_OUTPUT\n#END_STEP\n#EOF\n";
    return text;
}

// The calculation thread's side of a run with a grid laid out by the test:
// the step's parameters and sizes are taken from the loaded step, the
// permittivity additions are written straight into the admittance array.
class ScalarGridProbe : public CUmxQZHRectNode
{
public:
    void StartRun() { m_bRun = 1; }
    void StopRun() { SetRun(0); }
    void SetTimeStep(double dT) { m_dT = dT; }
    void SetNodeCount(int64_t count) { m_nNumNode = count; }

    bool LoadGrid(const std::string &task)
    {
        LoadStep(task.c_str(), 1);
        if (IsError())
            return false;
        StartRun();
        m_Param = m_Indan.GetParam();
        m_dT = m_Indan.GetDeltaT();
        m_Indan.GetGridSize(m_nX, m_nY);
        m_nNumNode = static_cast<int64_t>(m_nX) * m_nY;
        m_nBlock = 1;
        m_pBlocks.reset(new CUmxQZHNodeDiel[1]);
        InitNodeArray();
        return !IsError();
    }

    double *Admittances() { return m_pCoefficients; }

    // Sets up the first block of the loaded grid with a run flag of the
    // test's own; a stopped run keeps its message here.
    std::string InitFirstBlock(int *run)
    {
        CUmxQZHNodeDiel &block = m_pBlocks[0];
        block.InitBlock(m_Indan.GetTopology().GetBlockList(), m_Param, &m_Indan.GetOutput(), m_pCoefficients, run,
                        m_Indan.GetTaskFolder());
        return block.GetError().IsError() ? block.GetError().GetError() : std::string();
    }
    const CUmxQZH_BlockList *FirstBlockRecord() { return m_Indan.GetTopology().GetBlockList(); }
};

}  // namespace hgridtest
