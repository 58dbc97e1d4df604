// The video-card side of a step: the choice between processor and card, the
// card's context, program and buffers, and the transfers between the
// computation object's arrays and the card. One process-wide instance, held
// by one run at a time from its set-up to the download of its results. Value j of every node lives in buffer j,
// coefficient j in buffer SLOT_COEFFICIENTS + j (six of each in X, two in
// H); the X-only slots stay empty in H.
#pragma once

#include "umxclapi.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CUmxQZHNodeDiel;

class GpuContext
{
public:
    enum
    {
        SLOT_COEFFICIENTS = 6,
        SLOT_BLOCK_INDEX = 12,
        SLOT_BLOCK_TYPE = 13,
        SLOT_BLOCK_SHARE = 14,
        SLOT_BLOCK_STATE = 15,
        SLOT_GATHERED = 16,
        SLOT_GATHERED_POS = 17,
        SLOT_PORT = 18,
        SLOT_PORT_POS = 19,
        SLOT_PACK = 20,
        SLOT_MAGNETIC = 21,
        SLOT_MAGNETIC_POS = 22,
        SLOT_COUNT = 23
    };
    enum
    {
        KERNEL_PASS,
        KERNEL_METAL,
        KERNEL_ABS,
        KERNEL_GATHER,
        KERNEL_SCATTER,
        KERNEL_COUNT
    };

    struct sBlockKernel
    {
        int32_t nBlock = 0;
        bool bMetal = false;
        int64_t nFirst = 0;
        int64_t nCount = 0;
    };

    static GpuContext &Instance();

    // The part of the choice that needs no card: the switches, UMX_GPU and
    // the grid's size. False with the mode text when the processor is
    // chosen; true with the card asked for.
    static bool WantsCard(int nX, int nY, long &card, std::string &mode);

    // True: this step runs on the card. The mode text says what was chosen
    // and why.
    bool Setup(double *nodes, const double *coefficients, int nX, int nY, CUmxQZHNodeDiel *blocks, int count);
    // The end of a run on the card: the node values and the wall-band
    // states come back, the buffers go.
    void Download(double *nodes, CUmxQZHNodeDiel *blocks);
    cl_mem CreateBuffer(size_t bytes, const void *hostData);
    void Upload(const double *array, cl_mem *buffers);
    void ReleaseBuffers();
    void ReleaseAll();
    // Enqueues the metal and wall-band kernels of a phase.
    bool RunBlockKernels(int phase);

    // A kernel argument: a buffer slot, or a scalar kept alive by the caller.
    struct sArg
    {
        size_t size;
        const void *value;
    };
    sArg Mem(int slot) const { return {sizeof(cl_mem), &m_Buffers[slot]}; }
    static sArg Long(const int64_t &value) { return {sizeof(cl_long), &value}; }
    static sArg Int(const int &value) { return {sizeof(cl_int), &value}; }
    cl_int SetArgs(int kernel, std::initializer_list<sArg> args, cl_uint first = 0);
    // One-dimensional range of `items` work items in groups of 64.
    cl_int Enqueue1D(int kernel, int64_t items);
    // Work items of the node update: the interior columns and rows rounded
    // up to whole groups of 64 x 4.
    static void PassGlobalSize(int nX, int nY, size_t global[2]);
    // The node update of a phase over the interior nodes.
    cl_int EnqueuePass(int phase);
    // Port neighbourhoods between the node buffers and the pack buffer;
    // the scatter takes the node list in `nodeSlot` (and, in X, the pack
    // positions in `positionSlot`).
    cl_int EnqueueGather();
    cl_int EnqueueScatter(int nodeSlot, int positionSlot, int64_t count);
    // Reads the field buffers into the node array, in chunks.
    bool ReadField(double *nodes, const char *stage);

    const std::string &GetModeText() const { return m_sMode; }
    const std::string &GetErrorText() const { return m_sError; }
    void SetErrorOnce(const std::string &text);
    bool IsReady() const { return m_bReady; }

    ClApi m_Api;
    cl_command_queue m_Queue = nullptr;
    cl_kernel m_Kernels[KERNEL_COUNT] = {};
    cl_mem m_Buffers[SLOT_COUNT] = {};
    int m_nX = 0;
    int m_nY = 0;
    int64_t m_nNodes = 0;
    int64_t m_nGathered = 0;
    int64_t m_nPorts = 0;
    int64_t m_nMagneticPorts = 0;
    std::vector<sBlockKernel> m_BlockKernels;
    std::vector<int64_t> m_Gathered;
    std::vector<double> m_PortPack;

private:
    GpuContext() = default;
    bool StartOpenCl();

    std::string m_sMode;
    std::string m_sError;
    ClDeviceInfo m_Card;
    int m_nCard = 0;
    bool m_bReady = false;
    cl_context m_Context = nullptr;
    cl_device_id m_ContextDevice = nullptr;
    cl_program m_Program = nullptr;
};
