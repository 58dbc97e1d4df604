// Helpers of the one-value-per-node grid tests: a temporary task folder, a
// one-step task text, and a computation object whose grid is filled by hand.
#pragma once

#include "gridtesthelpers.h"
#include "umxqzhnodediel.h"
#include "umxqzhrectnode.h"

#include <cstdint>
#include <string>

namespace hgridtest {

// The task folder and task text do not differ by mode.
using gridtest::Block;
using gridtest::TaskText;
using gridtest::TempFolder;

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
