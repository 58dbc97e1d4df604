// One time step on the processor: four phases in X (two in H), each
// exciting the ports, sweeping the grid, then the block boundary passes and
// the per-phase outputs.
#include "umxqzhrectnode.h"

#include "umxportgrid.h"

// Runs one whole group: m_nT grows by 4 in X or 2 in H, and m_dTime by m_dT per phase. The run
// flag is tested here only on entry, so a stop leaves m_nT at a group boundary and the next run
// can start again at phase 0.
void CUmxQZHRectNode::CpuTimeStep()
{
    if (m_Error.IsError() || !IsRun())
        return;
    // In H each phase is a whole time step and the ports restore their own
    // nodes; in X the port nodes are saved around the sweep.
    constexpr int phases = umxmode::kStepsPerCall;
    for (int phase = 0; phase < phases; ++phase) {
        const int64_t exciteStart = UmxMonotonicNs();
        ExcitePhase(phase);
        if constexpr (!umxmode::kHMode)
            GatherBlockNodes();
        const int64_t sweepStart = UmxMonotonicNs();
        // The excitation time includes PutSignalTime, which also adds its own share to
        // TIMING_C4_SIGNALS, so the two figures overlap.
        m_Timing.nPhase[TIMING_C1_EXCITATION] += sweepStart - exciteStart;
        SweepPhase(phase);
        const int64_t blockStart = UmxMonotonicNs();
        m_Timing.nPhase[TIMING_C2_SWEEPS] += blockStart - sweepStart;
        if constexpr (!umxmode::kHMode)
            ScatterBlockNodes();
        BoundaryPhase(phase);
        if constexpr (!umxmode::kHMode)
            RestoreMagneticPorts();
        const int64_t fieldStart = UmxMonotonicNs();
        m_Timing.nPhase[TIMING_C3_SCATTER] += fieldStart - blockStart;
        PutField(phase);
        AddPhaseTime(TIMING_C5_FIELD_FILES, fieldStart);
        IntegrateField(phase);
        // Advanced last, so the signal row, the ports and the field outputs of a phase share one
        // time and step number.
        m_dTime = m_dTime + m_dT;
        ++m_nT;
    }
}

void CUmxQZHRectNode::ExcitePhase(int phase)
{
    if (m_Error.IsError())
        return;
    const double omegaT = umxport::ExcitationAngle(m_dTime, m_Param.GetFreq());
    // Starts the row for this step before the blocks are called. If it fails, the loop condition
    // is false at once and no port is excited.
    PutSignalTime();
    for (int i = 0; i < m_nBlock && !m_Error.IsError(); ++i) {
        CUmxQZHNodeDiel &block = m_pBlocks[i];
        switch (phase) {
        case 0:
            block.ExcitePortPhase0(m_Error, m_pNodes, m_nX, m_Param, omegaT, m_dTime, m_dTime);
            break;
        case 1:
            block.ExcitePortPhase1(m_Error, m_pNodes, m_nX, m_Param, omegaT, m_dTime, m_dTime);
            break;
        case 2:
            block.ExcitePortPhase2(m_Error, m_pNodes, m_nX, m_Param, omegaT, m_dTime, m_dTime);
            break;
        // Phase 3, which X alone reaches; H has only phases 0 and 1.
        default:
            block.ExcitePortPhase3(m_Error, m_pNodes, m_nX, m_Param, omegaT, m_dTime, m_dTime);
            break;
        }
    }
}

void CUmxQZHRectNode::GatherBlockNodes()
{
    for (int i = 0; i < m_nBlock; ++i)
        m_pBlocks[i].SaveNodeValues(m_pNodes);
}

void CUmxQZHRectNode::ScatterBlockNodes()
{
    for (int i = 0; i < m_nBlock; ++i)
        m_pBlocks[i].RestoreNodeValues(m_pNodes);
}

void CUmxQZHRectNode::BoundaryPhase(int phase)
{
    if (m_Error.IsError())
        return;
    // The size of the node array in values, not in nodes.
    const int64_t length = umxmode::kValuesPerNode * m_nNumNode;
    for (int i = 0; i < m_nBlock; ++i) {
        CUmxQZHNodeDiel &block = m_pBlocks[i];
        switch (phase) {
        case 0:
            block.UpdateBoundaryPhase0(m_pNodes, m_pCoefficients, m_nX, length);
            break;
        case 1:
            block.UpdateBoundaryPhase1(m_pNodes, m_pCoefficients, m_nX, length);
            break;
        case 2:
            block.UpdateBoundaryPhase2(m_pNodes, m_pCoefficients, m_nX, length);
            break;
        default:
            block.UpdateBoundaryPhase3(m_pNodes, m_pCoefficients, m_nX, length);
            break;
        }
        // A block reports failure through its own error; it is copied up here because the time
        // loop looks at m_Error. The first block that fails ends the pass, so later ones are not
        // updated.
        m_Error.CopyError(block.GetError());
        if (m_Error.IsError())
            return;
    }
}

void CUmxQZHRectNode::RestoreMagneticPorts()
{
    for (int i = 0; i < m_nBlock; ++i)
        m_pBlocks[i].RestoreMagneticPort(m_pNodes);
}
