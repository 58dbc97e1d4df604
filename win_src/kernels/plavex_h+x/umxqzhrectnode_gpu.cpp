// The run of a step on the video card: the choice made at the start of the
// time loop, the four phases of one time step with the ports excited on the
// processor, and the return of the results at the end.
#include "umxqzhrectnode.h"

#include "umxgpuh.h"

#include <algorithm>

bool CUmxQZHRectNode::SetupComputeDevice(std::string &deviceText)
{
    GpuContext &gpu = GpuContext::Instance();
    const bool onCard = gpu.Setup(m_pNodes, m_pCoefficients, m_nX, m_nY, m_pBlocks.get(), m_nBlock);
    deviceText = gpu.GetModeText();
    return onCard;
}

std::string CUmxQZHRectNode::DownloadFromCard()
{
    GpuContext &gpu = GpuContext::Instance();
    gpu.Download(m_pNodes, m_pBlocks.get());
    return gpu.GetErrorText();
}

void CUmxQZHRectNode::GpuTimeStep()
{
    if (m_Error.IsError() || !IsRun())
        return;
    GpuContext &gpu = GpuContext::Instance();
    const auto fail = [&](const char *stage, cl_int error) {
        gpu.SetErrorOnce(FormatText("GPU %s: %s", stage, ClErrorName(error)));
        m_Error.SetError(gpu.GetErrorText());
    };
    const ClApi &api = gpu.m_Api;
    const int64_t gathered = gpu.m_nGathered;
    const int64_t ports = gpu.m_nPorts;
    const int64_t magneticPorts = gpu.m_nMagneticPorts;
    using Slot = GpuContext;
    const auto scatter = [&](int nodeSlot, int positionSlot, const int64_t &count) {
        cl_int error = gpu.SetArgs(GpuContext::KERNEL_SCATTER,
                                   {gpu.Mem(0), gpu.Mem(1), gpu.Mem(2), gpu.Mem(3), gpu.Mem(4), gpu.Mem(5),
                                    gpu.Mem(nodeSlot), gpu.Mem(positionSlot), gpu.Mem(Slot::SLOT_PACK),
                                    GpuContext::Long(count)});
        if (error == CL_SUCCESS)
            error = gpu.Enqueue1D(GpuContext::KERNEL_SCATTER, count);
        return error;
    };

    for (int phase = 0; phase < 4; ++phase) {
        const int64_t t0 = UmxMonotonicNs();
        if (gathered > 0) {
            cl_int error = gpu.SetArgs(GpuContext::KERNEL_GATHER,
                                       {gpu.Mem(0), gpu.Mem(1), gpu.Mem(2), gpu.Mem(3), gpu.Mem(4), gpu.Mem(5),
                                        gpu.Mem(Slot::SLOT_GATHERED), gpu.Mem(Slot::SLOT_PACK),
                                        GpuContext::Long(gathered)});
            if (error == CL_SUCCESS)
                error = gpu.Enqueue1D(GpuContext::KERNEL_GATHER, gathered);
            if (error != CL_SUCCESS)
                return fail("ports", error);
            error = api.clEnqueueReadBuffer(gpu.m_Queue, gpu.m_Buffers[Slot::SLOT_PACK], CL_TRUE, 0,
                                            static_cast<size_t>(48 * gathered), gpu.m_PortPack.data(), 0, nullptr,
                                            nullptr);
            if (error != CL_SUCCESS)
                return fail("ports read", error);
            for (int64_t i = 0; i < gathered; ++i)
                std::copy_n(&gpu.m_PortPack[static_cast<size_t>(6 * i)], 6, m_pNodes + 6 * gpu.m_Gathered[static_cast<size_t>(i)]);
        }
        ExcitePhase(phase);
        GatherBlockNodes();
        if (m_Error.IsError())
            return;
        if (gathered > 0) {
            for (int64_t i = 0; i < gathered; ++i)
                std::copy_n(m_pNodes + 6 * gpu.m_Gathered[static_cast<size_t>(i)], 6, &gpu.m_PortPack[static_cast<size_t>(6 * i)]);
            cl_int error = api.clEnqueueWriteBuffer(gpu.m_Queue, gpu.m_Buffers[Slot::SLOT_PACK], CL_FALSE, 0,
                                                    static_cast<size_t>(48 * gathered), gpu.m_PortPack.data(), 0,
                                                    nullptr, nullptr);
            if (error != CL_SUCCESS)
                return fail("ports write", error);
            error = scatter(Slot::SLOT_GATHERED, Slot::SLOT_GATHERED_POS, gathered);
            if (error != CL_SUCCESS)
                return fail("ports", error);
        }
        const int64_t t1 = UmxMonotonicNs();
        m_Timing.nPhase[TIMING_C1_EXCITATION] += t1 - t0;

        if (m_nX >= 3 && m_nY >= 3) {
            const int odd = phase % 2;
            cl_int error = gpu.SetArgs(GpuContext::KERNEL_PASS,
                                       {gpu.Mem(phase), gpu.Mem((phase + 3) % 4), gpu.Mem((phase + 1) % 4),
                                        gpu.Mem((phase + 2) % 4), gpu.Mem(5 - odd), gpu.Mem(4 + odd), gpu.Mem(6),
                                        gpu.Mem(7), gpu.Mem(8), gpu.Mem(9), gpu.Mem(10), gpu.Mem(11),
                                        GpuContext::Int(m_nX), GpuContext::Int(m_nY)});
            if (error == CL_SUCCESS) {
                const size_t local[2] = {64, 4};
                const size_t global[2] = {static_cast<size_t>(m_nX - 2 + 63) / 64 * 64,
                                          static_cast<size_t>(m_nY - 2 + 3) / 4 * 4};
                error = api.clEnqueueNDRangeKernel(gpu.m_Queue, gpu.m_Kernels[GpuContext::KERNEL_PASS], 2, nullptr,
                                                   global, local, 0, nullptr, nullptr);
            }
            if (error != CL_SUCCESS)
                return fail("node update", error);
        }
        if (ports > 0) {
            const cl_int error = scatter(Slot::SLOT_PORT, Slot::SLOT_PORT_POS, ports);
            if (error != CL_SUCCESS)
                return fail("ports", error);
        }
        if (!gpu.RunBlockKernels(phase)) {
            m_Error.SetError(gpu.GetErrorText());
            return;
        }
        if (magneticPorts > 0) {
            const cl_int error = scatter(Slot::SLOT_MAGNETIC, Slot::SLOT_MAGNETIC_POS, magneticPorts);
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
