// The run of a step on the video card: the choice made at the start of the
// time loop, the phases of one call (four in X, two in H) with the ports
// excited on the processor, and the return of the results at the end.
#include "umxqzhrectnode.h"

#include "umxgpuh.h"

#include <algorithm>
#include <mutex>

namespace {

// The card's context is one for the process, its program built once. A run
// holds it from its set-up to the download of its results; a run that finds
// it held calculates on the processor, which gives the same numbers.
std::mutex g_CardLock;

}  // namespace

bool CUmxQZHRectNode::SetupComputeDevice(std::string &deviceText)
{
    std::unique_lock<std::mutex> claim(g_CardLock, std::try_to_lock);
    if (!claim.owns_lock()) {
        long card = 0;
        if (GpuContext::WantsCard(m_nX, m_nY, card, deviceText))
            deviceText = "CPU (the card calculates the task of another window)";
        return false;
    }
    GpuContext &gpu = GpuContext::Instance();
    const bool onCard = gpu.Setup(m_pNodes, m_pCoefficients, m_nX, m_nY, m_pBlocks.get(), m_nBlock);
    deviceText = gpu.GetModeText();
    if (onCard)
        m_CardClaim = std::move(claim);
    return onCard;
}

std::string CUmxQZHRectNode::DownloadFromCard()
{
    GpuContext &gpu = GpuContext::Instance();
    gpu.Download(m_pNodes, m_pBlocks.get());
    std::string error = gpu.GetErrorText();
    if (m_CardClaim.owns_lock())
        m_CardClaim.unlock();
    return error;
}

void CUmxQZHRectNode::LeaveCard()
{
    if (!m_CardClaim.owns_lock())
        return;
    GpuContext::Instance().ReleaseBuffers();
    m_CardClaim.unlock();
}

void CUmxQZHRectNode::GpuTimeStep()
{
    if (m_Error.IsError() || !IsRun())
        return;
    constexpr int values = umxmode::kValuesPerNode;
    constexpr int phases = umxmode::kStepsPerCall;
    GpuContext &gpu = GpuContext::Instance();
    const auto fail = [&](const char *stage, cl_int error) {
        gpu.SetErrorOnce(FormatText("GPU %s: %s", stage, ClErrorName(error)));
        m_Error.SetError(gpu.GetErrorText());
    };
    const ClApi &api = gpu.m_Api;
    const int64_t gathered = gpu.m_nGathered;
    // X only: the port nodes go back after the sweep, the MAGNETIC ones
    // again after the walls.
    const int64_t ports = gpu.m_nPorts;
    const int64_t magneticPorts = gpu.m_nMagneticPorts;
    using Slot = GpuContext;
    const size_t packBytes = static_cast<size_t>(8 * values * gathered);

    for (int phase = 0; phase < phases; ++phase) {
        const int64_t t0 = UmxMonotonicNs();
        if (gathered > 0) {
            cl_int error = gpu.EnqueueGather();
            if (error != CL_SUCCESS)
                return fail("ports", error);
            error = api.clEnqueueReadBuffer(gpu.m_Queue, gpu.m_Buffers[Slot::SLOT_PACK], CL_TRUE, 0, packBytes,
                                            gpu.m_PortPack.data(), 0, nullptr, nullptr);
            if (error != CL_SUCCESS)
                return fail("ports read", error);
            for (int64_t i = 0; i < gathered; ++i)
                std::copy_n(&gpu.m_PortPack[static_cast<size_t>(values * i)], values,
                            m_pNodes + values * gpu.m_Gathered[static_cast<size_t>(i)]);
        }
        ExcitePhase(phase);
        if constexpr (!umxmode::kHMode)
            GatherBlockNodes();
        if (m_Error.IsError())
            return;
        if (gathered > 0) {
            for (int64_t i = 0; i < gathered; ++i)
                std::copy_n(m_pNodes + values * gpu.m_Gathered[static_cast<size_t>(i)], values,
                            &gpu.m_PortPack[static_cast<size_t>(values * i)]);
            cl_int error = api.clEnqueueWriteBuffer(gpu.m_Queue, gpu.m_Buffers[Slot::SLOT_PACK], CL_FALSE, 0,
                                                    packBytes, gpu.m_PortPack.data(), 0, nullptr, nullptr);
            if (error != CL_SUCCESS)
                return fail("ports write", error);
            error = gpu.EnqueueScatter(Slot::SLOT_GATHERED, Slot::SLOT_GATHERED_POS, gathered);
            if (error != CL_SUCCESS)
                return fail("ports", error);
        }
        const int64_t t1 = UmxMonotonicNs();
        m_Timing.nPhase[TIMING_C1_EXCITATION] += t1 - t0;

        if (m_nX >= 3 && m_nY >= 3) {
            const cl_int error = gpu.EnqueuePass(phase);
            if (error != CL_SUCCESS)
                return fail("node update", error);
        }
        if (ports > 0) {
            const cl_int error = gpu.EnqueueScatter(Slot::SLOT_PORT, Slot::SLOT_PORT_POS, ports);
            if (error != CL_SUCCESS)
                return fail("ports", error);
        }
        if (!gpu.RunBlockKernels(phase)) {
            m_Error.SetError(gpu.GetErrorText());
            return;
        }
        if (magneticPorts > 0) {
            const cl_int error = gpu.EnqueueScatter(Slot::SLOT_MAGNETIC, Slot::SLOT_MAGNETIC_POS, magneticPorts);
            if (error != CL_SUCCESS)
                return fail("ports", error);
        }
        const int64_t t2 = UmxMonotonicNs();
        m_Timing.nPhase[TIMING_C2_SWEEPS] += t2 - t1;

        const CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
        const bool inWindow = distribution.IsActive() && distribution.GetTmin() <= m_dTime
                           && m_dTime <= distribution.GetTmax();
        if (IsFieldOutput() || inWindow) {
            if (!gpu.ReadField(m_pNodes, "download")) {
                m_Error.SetError(gpu.GetErrorText());
                return;
            }
        }
        PutField(phase);
        AddPhaseTime(TIMING_C5_FIELD_FILES, t2);
        IntegrateField(phase);
        m_dTime = m_dTime + m_dT;
        ++m_nT;
    }
}
