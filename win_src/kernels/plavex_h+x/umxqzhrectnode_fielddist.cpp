// The field distribution of a step: its set-up and the per-phase feed of
// the accumulator, with the export of the directional pattern.
#include "umxqzhrectnode.h"

#include "umxmemory.h"
#include "umxoutputformat.h"
#include "umxqzh_blocklist.h"
#include "umxstatustext.h"

void CUmxQZHRectNode::InitFieldDistribution(const umxsetup::sStepGrid &grid)
{
    if (m_Error.IsError())
        return;
    CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
    // The tones choose the store of the sums: known before it is chosen, a
    // multi-tone step never takes the whole grid's sums it would drop.
    const std::string tones = SignalFileTones();
    if (!tones.empty())
        distribution.SetFrequencyList(tones.c_str(), m_Indan.GetParam().GetFreqUnit());
    distribution.PrepareField(m_nX, m_nY, m_Indan.GetParam(), m_dDelta, m_dXmin, m_dYmin, m_dT);
    distribution.SetStride(umxmode::kValuesPerNode);
    if (distribution.GetLibError().IsError()) {
        m_Error.CopyError(distribution.GetLibError());
        return;
    }
    // Everything the step will hold for its grid is weighed before any of
    // it is taken: the system ends a process that overruns the memory with
    // no word.
    const umxsetup::sStepOutputs outputs = StepOutputs();
    const std::string refusal = MemoryRefusal(umxsetup::StepMemoryWhat(outputs),
                                              umxsetup::StepMemory(grid, umxmode::kValuesPerNode, outputs).Total());
    if (!refusal.empty()) {
        m_Error.SetError(refusal);
        return;
    }
    m_bFramesWeighed = outputs.fieldFrames;
    distribution.StartSums();
    if (distribution.GetLibError().IsError())
        m_Error.CopyError(distribution.GetLibError());
}

umxsetup::sStepOutputs CUmxQZHRectNode::StepOutputs() const
{
    umxsetup::sStepOutputs outputs;
    outputs.topology = IsTopologyOutput() != 0;
    outputs.fieldFrames = IsFieldOutput() != 0;
    // A text format is weighed at the length it writes a zero in; longer
    // values are weighed as their text grows.
    const char *format = GetFormatdOutField();
    if (*format)
        outputs.fieldValueBytes = static_cast<double>(FormatText(format, 0.0).size());
    const CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
    outputs.distribution = distribution.IsActive() != 0;
    outputs.inMemory = distribution.IsMultiFrequency() != 0;
    outputs.storeNodes = static_cast<double>(distribution.GetStoreLength());
    outputs.tones = distribution.GetToneCount();
    return outputs;
}

std::string CUmxQZHRectNode::SignalFileTones() const
{
    const std::string folder = m_Indan.GetTaskFolder();
    for (const CUmxQZH_BlockList *block = m_Indan.GetTopology().GetBlockList(); block; block = block->GetNext()) {
        const int type = block->GetType();
        if (type < CUmxQZH_BlockList::TYPE_INPUT_X_LEFT || type > CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM)
            continue;
        const char *signal = block->GetSignal();
        if (!signal || signal[0] != '[')
            continue;
        std::string path;
        bool read = false;
        // A name or file the set-up refuses stops the step there.
        if (!CUmxQZHNodeDiel::SignalFilePath(signal, folder, path))
            return std::string();
        const std::string tones = CUmxQZHNodeDiel::SignalFileTones(path.c_str(), read);
        if (!read || !tones.empty())
            return tones;
    }
    return std::string();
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
