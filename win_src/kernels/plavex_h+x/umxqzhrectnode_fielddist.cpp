// The field distribution of a step: its set-up and the per-phase feed of
// the accumulator, with the export of the directional pattern.
#include "umxqzhrectnode.h"

#include "umxmemory.h"
#include "umxstatustext.h"

void CUmxQZHRectNode::InitFieldDistribution()
{
    if (m_Error.IsError())
        return;
    CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
    distribution.PrepareField(m_nX, m_nY, m_Indan.GetParam(), m_dDelta, m_dXmin, m_dYmin, m_dT);
    distribution.SetStride(umxmode::kValuesPerNode);
    if (distribution.GetLibError().IsError()) {
        m_Error.CopyError(distribution.GetLibError());
        return;
    }
    // Everything the step will hold for its grid is weighed before any of
    // it is taken: the system ends a process that overruns the memory with
    // no word.
    const double pattern = distribution.PeakBytes();
    const std::string refusal = MemoryRefusal(pattern > 0 ? "the grid and its directional pattern need"
                                                          : "the grid needs",
                                              NodeArrayBytes() + pattern);
    if (!refusal.empty()) {
        m_Error.SetError(refusal);
        return;
    }
    distribution.StartSums();
    if (distribution.GetLibError().IsError())
        m_Error.CopyError(distribution.GetLibError());
}

void CUmxQZHRectNode::IntegrateField(int phase)
{
    const int64_t start = UmxMonotonicNs();
    CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
    bool closing = false;
    if (distribution.IsActive()) {
        if (!m_bPatternWindow[0]) {
            if (distribution.GetTmin() <= m_dTime && m_dTime <= distribution.GetTmax())
                m_bPatternWindow[0] = 1;
        } else if (!m_bPatternWindow[1] && m_dTime >= distribution.GetTmax()) {
            m_bPatternWindow[1] = 1;
            closing = true;
        }
    }
    distribution.Integrate(m_nT, m_pNodes + phase, m_dTime);
    if (distribution.GetLibError().IsError())
        m_Error.CopyError(distribution.GetLibError());
    AddPhaseTime(closing ? TIMING_D1_DISTRIBUTION_FILES : TIMING_C6_DISTRIBUTION, start);
}

void CUmxQZHRectNode::ExportToDirectionalPattern()
{
    CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
    distribution.ExportWithParam(m_Param);
    if (distribution.GetLibError().IsError()) {
        m_Error.CopyError(distribution.GetLibError());
        PutStatusMessage(FormatText("Export to Directional pattern error:%s", distribution.GetLibError().GetError()).c_str());
    }
}
