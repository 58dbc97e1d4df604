/*
 * Puts a field grid, its coefficients and its wall, metal and port nodes on an OpenCL card, queues
 * the kernels that work on them phase by phase, and copies the results back. Setup decides whether
 * a card is used at all; each refusal returns false and leaves the reason in m_sMode. Host arrays
 * interleave the values of a node, while the card has one buffer per value, so Upload and
 * ReadField convert between the two. Download ends the use of the buffers, but the context and the
 * built kernels stay for the next Setup on the same card. The constant kH selects between the H
 * and X variants throughout.
 */
#include "umxgpuh.h"

#include "umxcomputeswitches.h"
#include "umxgpuh_program.h"
#include "umxkernelmode.h"
#include "umxliberror.h"
#include "umxqzh_blocklist.h"
#include "umxqzhnodediel.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr bool kH = umxmode::kHMode;
constexpr int kValues = umxmode::kValuesPerNode;
// Nodes a transfer moves at a time. Writes wait one by one and share a
// staging array; H queues the reads of both components before one wait,
// so each has its own.
constexpr int64_t kChunkNodes = kH ? 4194304 : 2097152;
constexpr int kStagingArrays = kH ? kValues : 1;
constexpr int64_t kDefaultMinNodes = kH ? 150000 : 60000;
// Card bytes a port-neighbourhood node takes: its pack, its index and, in
// X, its pack position.
constexpr double kGatheredBytes = kH ? 24.0 : 64.0;
constexpr double kGiB = 1.0 / 1073741824.0;

int64_t MinNodes()
{
    // Read on each call, so a changed variable takes effect at the next Setup. Text that does not
    // start with a number counts as 0, which lets a grid of any size through.
    const char *value = std::getenv("UMX_GPU_MIN_NODES");
    return value ? std::strtoll(value, nullptr, 10) : kDefaultMinNodes;
}

// Adds the grid nodes within four rows and columns of node n.
void AddSquare(std::vector<int64_t> &set, int64_t n, int nX, int nY)
{
    // The square is cut off at the grid edge. With nX = 100 and nY = 50, node 302 lies in column 2
    // of row 3, so rows 0 to 7 and columns 0 to 6 are added, 56 nodes; a node far from the edges
    // adds 81.
    const int64_t x0 = n % nX;
    const int64_t y0 = n / nX;
    for (int64_t y = std::max<int64_t>(0, y0 - 4); y <= std::min<int64_t>(nY - 1, y0 + 4); ++y)
        for (int64_t x = std::max<int64_t>(0, x0 - 4); x <= std::min<int64_t>(nX - 1, x0 + 4); ++x)
            set.push_back(y * nX + x);
}

// Squares of neighbouring ports overlap, so the same node is added many times. The order matters
// as well as the uniqueness: Positions searches the gathered list by bisection.
void SortUnique(std::vector<int64_t> &set)
{
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
}

// Gives the place of each node in the gathered list. Every node must be in that list, since the
// search would otherwise return the place of the next larger one; Setup ensures this because
// AddSquare adds the port node itself along with its surroundings. With gathered nodes 5, 7, 9,
// the nodes 7 and 9 give 1 and 2.
std::vector<int64_t> Positions(const std::vector<int64_t> &nodes, const std::vector<int64_t> &gathered)
{
    std::vector<int64_t> positions;
    positions.reserve(nodes.size());
    for (int64_t n : nodes)
        positions.push_back(std::lower_bound(gathered.begin(), gathered.end(), n) - gathered.begin());
    return positions;
}

bool IsBadWallCode(int32_t code)
{
    return code == 1 || code == 2 || code == 4 || code == 5 || code == 8 || code == 10;
}

// The buffer a phase reads the neighbours from: the other component in H,
// the previous phase's value in X.
int ReadSlot(int phase)
{
    // In X, phase 0 reads slot 3 and phase 1 reads slot 0; adding 3 instead of subtracting 1 keeps
    // the remainder from going negative.
    return kH ? 1 - phase : (phase + 3) % 4;
}

}  // namespace

// The same object is returned on each call, which is what lets an open context and its compiled
// program be reused by a later Setup.
GpuContext &GpuContext::Instance()
{
    static GpuContext context;
    return context;
}

// Decides from the command line, the environment and the grid size alone, without touching OpenCL.
// The CPU key is looked at first and so wins over a card request. Each refusal writes mode; on
// success mode is left alone and card holds the requested number, which Setup still has to check
// against the cards present.
bool GpuContext::WantsCard(int nX, int nY, long &card, std::string &mode)
{
    const sComputeSwitches switches = ScanComputeSwitches(GetCommandLine());
    if (switches.bCpu) {
        mode = "CPU (key /CPU)";
        return false;
    }
    if (!RequestedCard(switches, std::getenv("UMX_GPU"), card)) {
        mode = "CPU";
        return false;
    }
    // Widened before the multiplication: 50000 x 50000 is 2.5 billion nodes, more than an int
    // holds.
    const int64_t nodes = static_cast<int64_t>(nX) * nY;
    const int64_t threshold = MinNodes();
    if (nodes < threshold) {
        mode = FormatText("CPU (grid of %lld nodes is below the GPU threshold %lld; UMX_GPU_MIN_NODES=0 forces the card)",
                          static_cast<long long>(nodes), static_cast<long long>(threshold));
        return false;
    }
    return true;
}

// Keeps the first message, so the text names the cause and not a failure that followed from it.
void GpuContext::SetErrorOnce(const std::string &text)
{
    if (m_sError.empty())
        m_sError = text;
}

// Checks the request, the card, the blocks and the memory need before it creates any buffer. Both
// arrays must hold kValues doubles for each of the nX * nY nodes. The buffers of an earlier Setup
// are gone even when this one refuses, and m_bReady stays false then, which makes Download do
// nothing.
bool GpuContext::Setup(double *nodes, const double *coefficients, int nX, int nY, CUmxQZHNodeDiel *blocks,
                       int count)
{
    if (m_Queue)
        m_Api.clFinish(m_Queue);
    ReleaseBuffers();
    m_sError.clear();

    m_nX = nX;
    m_nY = nY;
    m_nNodes = static_cast<int64_t>(nX) * nY;
    long card = 0;
    if (!WantsCard(nX, nY, card, m_sMode))
        return false;
    const int64_t N = m_nNodes;
    if (!m_Api.Load()) {
        m_sMode = "CPU (GPU requested, but libOpenCL.so.1 was not found)";
        return false;
    }
    std::vector<ClDeviceInfo> cards;
    // The card number counts only devices with double precision: if the first of three devices
    // lacks it, card 0 is the second device.
    for (ClDeviceInfo &device : EnumerateClDevices(m_Api))
        if (device.doublePrecision)
            cards.push_back(std::move(device));
    if (cards.empty()) {
        m_sMode = "CPU (GPU requested, but no card with double precision)";
        return false;
    }
    if (card < 0 || card >= static_cast<long>(cards.size())) {
        m_sMode = FormatText("CPU (GPU card %d not found: %d card(s) with double precision, numbered from 0)",
                             static_cast<int>(card), static_cast<int>(cards.size()));
        return false;
    }
    m_Card = cards[static_cast<size_t>(card)];
    m_nCard = static_cast<int>(card);
    m_BlockKernels.clear();

    // These four arrays run in parallel: entry e of each describes the same wall or metal node.
    // All such blocks are laid end to end, and each block later finds its part through nFirst and
    // nCount.
    std::vector<int64_t> blockIndex;
    std::vector<int32_t> blockType;
    std::vector<double> blockShare;
    std::vector<double> blockState;
    std::vector<int64_t> gathered, ports, magneticPorts;
    for (int b = 0; b < count; ++b) {
        const CUmxQZHNodeDiel &block = blocks[b];
        const int type = block.GetType();
        const bool port = type >= CUmxQZH_BlockList::TYPE_INPUT_X_LEFT && type <= CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM;
        const bool wall = type == CUmxQZH_BlockList::TYPE_ABSORBER || type == CUmxQZH_BlockList::TYPE_MAGNETIC;
        const bool metal = type == CUmxQZH_BlockList::TYPE_METAL;
        // Blocks of other types get no kernel of their own and no entries in the arrays.
        if (!port && !wall && !metal)
            continue;
        const int64_t numNode = block.GetNumNode();
        const sDielNode *records = block.GetNodes();
        if (numNode <= 0 || !records) {
            m_sMode = "CPU (a block has no nodes)";
            return false;
        }
        if (port) {
            const bool magnetic = block.IsMagneticPort();
            for (int64_t i = 0; i < numNode; ++i) {
                const int64_t n = records[i].nIndex;
                if (n < 0 || n >= N) {
                    m_sMode = "CPU (a port node is outside the grid)";
                    return false;
                }
                AddSquare(gathered, n, nX, nY);
                // X puts the port nodes back after the sweep; the H ports
                // restore their own nodes on the host.
                if constexpr (!kH) {
                    ports.push_back(n);
                    if (magnetic)
                        magneticPorts.push_back(n);
                }
            }
            // A port leaves only its surroundings and, in X, its nodes; it adds nothing to the
            // block arrays, so no sBlockKernel is made for it.
            continue;
        }
        if constexpr (!kH) {
            if (wall && block.HasMagnetization(coefficients)) {
                m_sMode = "CPU (a magnetized plasma at an absorber or a MAGNETIC wall)";
                return false;
            }
        }
        const int64_t first = static_cast<int64_t>(blockIndex.size());
        for (int64_t i = 0; i < numNode; ++i) {
            const sDielNode &record = records[i];
            const int64_t n = record.nIndex;
            if (n < 0 || n >= N) {
                m_sMode = "CPU (a block node is outside the grid)";
                return false;
            }
            blockIndex.push_back(n);
            blockType.push_back(record.nType);
            blockShare.push_back(record.dShare);
            blockState.push_back(record.dWork[0]);
            // The code is refused only for a node whose four neighbour indices all lie inside the
            // array. With nX = 100, node 50 has no row before it (50 - 100 is negative) and passes
            // whatever its code.
            if (wall && IsBadWallCode(record.nType) && n - nX >= 0 && n + nX < N && n >= 1 && n + 1 < N) {
                m_sMode = "CPU (bad absorber node type - the CPU reports it)";
                return false;
            }
        }
        // A node listed twice in one block is worked on once: at its first
        // entry in X, at its last in H, as the processor's pass leaves it.
        std::vector<std::pair<int64_t, int64_t>> order;
        // Sorting by node and then by entry brings repeated nodes together in list order. If
        // entries 10, 11 and 12 hold nodes 5, 8 and 5, the sorted pairs are (5, 10), (5, 12), (8,
        // 11); H then marks entry 10 and X marks entry 12. Of three copies two are marked.
        for (int64_t e = first; e < first + numNode; ++e)
            order.emplace_back(blockIndex[static_cast<size_t>(e)], e);
        std::sort(order.begin(), order.end());
        for (size_t i = 1; i < order.size(); ++i)
            if (order[i].first == order[i - 1].first)
                blockType[static_cast<size_t>(kH ? order[i - 1].second : order[i].second)] = -1;
        sBlockKernel record;
        record.nBlock = b;
        record.bMetal = metal;
        record.nFirst = first;
        record.nCount = numNode;
        m_BlockKernels.push_back(record);
    }
    // The square at node 0 is added only when there are port nodes, so a grid without ports keeps
    // this list empty and gets no pack.
    if (!gathered.empty())
        AddSquare(gathered, 0, nX, nY);
    SortUnique(gathered);
    SortUnique(ports);
    SortUnique(magneticPorts);
    m_nGathered = static_cast<int64_t>(gathered.size());
    m_nPorts = static_cast<int64_t>(ports.size());
    m_nMagneticPorts = static_cast<int64_t>(magneticPorts.size());
    const int64_t entries = static_cast<int64_t>(blockIndex.size());

    // An entry takes 28 bytes: 8 for the index, 4 for the type, 8 each for share and state. A node
    // takes 8 bytes for each field value and each coefficient, so a million nodes need 32 MB in H
    // and 96 MB in X before the blocks are added. The largest single allocation is compared with 8
    // * N because each value has a buffer of its own.
    const double need = 28.0 * entries + 16.0 * kValues * N + kGatheredBytes * m_nGathered;
    if (8.0 * N > static_cast<double>(m_Card.largestAllocation)
        || need > 0.92 * static_cast<double>(m_Card.globalMemory)) {
        m_sMode = FormatText("CPU (the grid needs %.2f GB, card %s has %.2f GB)", need * kGiB, m_Card.name.c_str(),
                             static_cast<double>(m_Card.globalMemory) * kGiB);
        return false;
    }
    // Compiling is done again only for another device or after everything was released. It has to
    // come before the first buffer, since a buffer belongs to the context it was created in.
    if (!m_Context || m_ContextDevice != m_Card.device) {
        if (!StartOpenCl())
            return false;
    }

    const cl_mem_flags flags = CL_MEM_READ_WRITE;
    // The tables set the order of creation only: X alternates field and coefficient slots, H takes
    // both fields first. Each must list 2 * kValues slots, 12 in X and 4 in H.
    static const int kSlotsX[] = {0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11};
    static const int kSlotsH[] = {0, 1, SLOT_COEFFICIENTS, SLOT_COEFFICIENTS + 1};
    const int *nodeSlots = kH ? kSlotsH : kSlotsX;
    for (int k = 0; k < 2 * kValues; ++k) {
        const int slot = nodeSlots[k];
        cl_int error = CL_SUCCESS;
        m_Buffers[slot] = m_Api.clCreateBuffer(m_Context, flags, static_cast<size_t>(8 * N), nullptr, &error);
        if (!m_Buffers[slot] || error != CL_SUCCESS) {
            if (m_Buffers[slot]) {
                m_Api.clReleaseMemObject(m_Buffers[slot]);
                m_Buffers[slot] = nullptr;
            }
            // A failure does not leave the function here; the recorded text holds back the uploads
            // below and leads to the release of all buffers at the end.
            SetErrorOnce(FormatText("buffer of %.2f GB: %s", 8.0 * N * kGiB, ClErrorName(error)));
        }
    }
    // Slots without data stay null, and Download takes a null state buffer as the sign that there
    // are no states to read.
    if (entries > 0) {
        m_Buffers[SLOT_BLOCK_INDEX] = CreateBuffer(8 * blockIndex.size(), blockIndex.data());
        m_Buffers[SLOT_BLOCK_TYPE] = CreateBuffer(4 * blockType.size(), blockType.data());
        m_Buffers[SLOT_BLOCK_SHARE] = CreateBuffer(8 * blockShare.size(), blockShare.data());
        m_Buffers[SLOT_BLOCK_STATE] = CreateBuffer(8 * blockState.size(), blockState.data());
    }
    if (m_nGathered > 0) {
        m_Buffers[SLOT_GATHERED] = CreateBuffer(8 * gathered.size(), gathered.data());
        if constexpr (!kH) {
            // Entry i is simply i, because the pack follows the order of the gathered nodes.
            std::vector<int64_t> positions(gathered.size());
            for (size_t i = 0; i < positions.size(); ++i)
                positions[i] = static_cast<int64_t>(i);
            m_Buffers[SLOT_GATHERED_POS] = CreateBuffer(8 * positions.size(), positions.data());
        }
        // The pack holds kValues doubles per gathered node and starts without defined contents;
        // m_PortPack on the host has the same length.
        m_Buffers[SLOT_PACK] = CreateBuffer(8 * kValues * gathered.size(), nullptr);
        m_PortPack.assign(kValues * gathered.size(), 0.0);
        m_Gathered = gathered;
    }
    if (m_nPorts > 0) {
        const std::vector<int64_t> positions = Positions(ports, gathered);
        m_Buffers[SLOT_PORT] = CreateBuffer(8 * ports.size(), ports.data());
        m_Buffers[SLOT_PORT_POS] = CreateBuffer(8 * positions.size(), positions.data());
    }
    if (m_nMagneticPorts > 0) {
        const std::vector<int64_t> positions = Positions(magneticPorts, gathered);
        m_Buffers[SLOT_MAGNETIC] = CreateBuffer(8 * magneticPorts.size(), magneticPorts.data());
        m_Buffers[SLOT_MAGNETIC_POS] = CreateBuffer(8 * positions.size(), positions.data());
    }
    // Upload uses its buffers without testing them, so it may run only when all of them were
    // created.
    if (m_sError.empty())
        Upload(nodes, &m_Buffers[0]);
    if (m_sError.empty())
        Upload(coefficients, &m_Buffers[SLOT_COEFFICIENTS]);
    if (m_sError.empty()) {
        // m_bReady is set only after the queue has run empty without an error.
        const cl_int error = m_Api.clFinish(m_Queue);
        if (error != CL_SUCCESS)
            SetErrorOnce(FormatText("upload: %s", ClErrorName(error)));
    }
    if (m_sError.empty()) {
        m_sMode = FormatText("GPU %d: %s (%s, driver %s, %.1f GB)", m_nCard, m_Card.name.c_str(),
                             m_Card.deviceVersion.c_str(), m_Card.driverVersion.c_str(),
                             static_cast<double>(m_Card.globalMemory) * kGiB);
        m_bReady = true;
        return true;
    }
    // The reason moves into the mode text and m_sError is emptied.
    m_sMode = FormatText("CPU (memory on %s: %s)", m_Card.name.c_str(), m_sError.c_str());
    m_sError.clear();
    ReleaseBuffers();
    return false;
}

// Builds the context, queue, program and kernels for m_Card, which Setup must have chosen before.
// Each step runs only if the one before it succeeded, and a failure anywhere releases what was
// already made, so the object holds either a complete set or nothing.
bool GpuContext::StartOpenCl()
{
    if (m_Queue)
        m_Api.clFinish(m_Queue);
    ReleaseAll();
    cl_int error = CL_SUCCESS;
    const cl_context_properties properties[] = {CL_CONTEXT_PLATFORM,
                                                reinterpret_cast<cl_context_properties>(m_Card.platform), 0};
    m_Context = m_Api.clCreateContext(properties, 1, &m_Card.device, nullptr, nullptr, &error);
    if (error == CL_SUCCESS)
        m_Queue = m_Api.clCreateCommandQueue(m_Context, m_Card.device, 0, &error);
    if (error == CL_SUCCESS) {
        const std::string text = UmxGpuProgramSource();
        const char *source = text.c_str();
        m_Program = m_Api.clCreateProgramWithSource(m_Context, 1, &source, nullptr, &error);
    }
    if (error == CL_SUCCESS)
        error = m_Api.clBuildProgram(m_Program, 1, &m_Card.device, "", nullptr, nullptr);
    // Kernel k is fetched by the name UmxGpuKernelName gives for it, so the names must follow the
    // order of the kernel constants.
    for (int k = 0; k < KERNEL_COUNT && error == CL_SUCCESS; ++k)
        m_Kernels[k] = m_Api.clCreateKernel(m_Program, UmxGpuKernelName(k), &error);
    if (error != CL_SUCCESS) {
        m_sMode = FormatText("CPU (OpenCL start on %s failed: %s)", m_Card.name.c_str(), ClErrorName(error));
        ReleaseAll();
        return false;
    }
    m_ContextDevice = m_Card.device;
    return true;
}

// Host data is copied while the buffer is created, so the vectors local to Setup may go out of
// scope afterwards. A failure returns null and records the text; the caller stores the null and
// checks m_sError later.
cl_mem GpuContext::CreateBuffer(size_t bytes, const void *hostData)
{
    cl_int error = CL_SUCCESS;
    // OpenCL refuses a buffer of size 0.
    const size_t size = bytes == 0 ? 8 : bytes;
    cl_mem buffer = m_Api.clCreateBuffer(m_Context, hostData ? CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR : CL_MEM_READ_WRITE,
                                         size, hostData && bytes ? const_cast<void *>(hostData) : nullptr, &error);
    if (!buffer || error != CL_SUCCESS) {
        if (buffer)
            m_Api.clReleaseMemObject(buffer);
        SetErrorOnce(FormatText("buffer of %.2f GB: %s", static_cast<double>(bytes) * kGiB, ClErrorName(error)));
        return nullptr;
    }
    return buffer;
}

// Splits the interleaved array into one buffer per value, chunk by chunk. In H, value 1 of node 10
// is array[21] and goes to element 10 of buffers[1]. A grid of 5000000 nodes goes over in H as
// chunks of 4194304 and 805696 nodes.
void GpuContext::Upload(const double *array, cl_mem *buffers)
{
    std::vector<double> staging(static_cast<size_t>(std::min(m_nNodes, kChunkNodes)));
    for (int64_t first = 0; first < m_nNodes; first += kChunkNodes) {
        const int64_t count = std::min(kChunkNodes, m_nNodes - first);
        for (int j = 0; j < kValues; ++j) {
            for (int64_t i = 0; i < count; ++i)
                staging[static_cast<size_t>(i)] = array[(first + i) * kValues + j];
            const cl_int error = m_Api.clEnqueueWriteBuffer(m_Queue, buffers[j], CL_TRUE, static_cast<size_t>(8 * first),
                                                            static_cast<size_t>(8 * count), staging.data(), 0, nullptr,
                                                            nullptr);
            if (error != CL_SUCCESS) {
                SetErrorOnce(FormatText("GPU %s: %s", "upload", ClErrorName(error)));
                return;
            }
        }
    }
}

// The reverse of Upload: H fetches both components of a chunk and then interleaves them, X goes
// through its values one at a time. The text in stage is used only for the message. After a
// failure, nodes may already hold new values from the chunks read before it.
bool GpuContext::ReadField(double *nodes, const char *stage)
{
    // The in-order queue completes a queued read before the blocking one
    // after it returns.
    const size_t stride = static_cast<size_t>(std::min(m_nNodes, kChunkNodes));
    std::vector<double> staging(stride * kStagingArrays);
    for (int64_t first = 0; first < m_nNodes; first += kChunkNodes) {
        const int64_t count = std::min(kChunkNodes, m_nNodes - first);
        for (int j0 = 0; j0 < kValues; j0 += kStagingArrays) {
            for (int k = 0; k < kStagingArrays; ++k) {
                const cl_bool blocking = k + 1 == kStagingArrays ? CL_TRUE : CL_FALSE;
                const cl_int error = m_Api.clEnqueueReadBuffer(m_Queue, m_Buffers[j0 + k], blocking,
                                                               static_cast<size_t>(8 * first),
                                                               static_cast<size_t>(8 * count), &staging[stride * k], 0,
                                                               nullptr, nullptr);
                if (error != CL_SUCCESS) {
                    // A read already under way must not outlive the staging array.
                    if (k > 0)
                        m_Api.clFinish(m_Queue);
                    SetErrorOnce(FormatText("GPU %s: %s", stage, ClErrorName(error)));
                    return false;
                }
            }
            for (int k = 0; k < kStagingArrays; ++k)
                for (int64_t i = 0; i < count; ++i)
                    nodes[(first + i) * kValues + j0 + k] = staging[stride * k + static_cast<size_t>(i)];
        }
    }
    return true;
}

// Ends the work that a successful Setup began. Both reads are skipped once an error is recorded,
// but the buffers are released in either case, so a second call does nothing until the next Setup.
// The blocks must be the same array in the same order as in Setup, because nBlock is an index into
// it.
void GpuContext::Download(double *nodes, CUmxQZHNodeDiel *blocks)
{
    if (!m_bReady)
        return;
    if (m_sError.empty())
        ReadField(nodes, "download");
    if (m_sError.empty() && m_Buffers[SLOT_BLOCK_STATE]) {
        // The blocks lie end to end, so the end of the last one is the total: parts of 300 and 50
        // entries give 300 + 50 = 350.
        const int64_t entries = m_BlockKernels.empty() ? 0 : m_BlockKernels.back().nFirst + m_BlockKernels.back().nCount;
        std::vector<double> states(static_cast<size_t>(entries));
        const cl_int error = m_Api.clEnqueueReadBuffer(m_Queue, m_Buffers[SLOT_BLOCK_STATE], CL_TRUE, 0,
                                                       static_cast<size_t>(8 * entries), states.data(), 0, nullptr,
                                                       nullptr);
        if (error == CL_SUCCESS) {
            for (const sBlockKernel &record : m_BlockKernels) {
                // The metal kernel is not given the state buffer, so there is nothing new to write
                // back.
                if (record.bMetal)
                    continue;
                sDielNode *target = blocks[record.nBlock].GetMutableNodes();
                for (int64_t i = 0; i < record.nCount; ++i)
                    target[i].dWork[0] = states[static_cast<size_t>(record.nFirst + i)];
            }
        } else {
            m_sError = FormatText("read of absorber states: %s", ClErrorName(error));
        }
    }
    ReleaseBuffers();
}

// Waits for the queue first, as queued kernels may still use the buffers. Released slots are set
// to null, so calling this again, or before any card was opened, does no harm.
void GpuContext::ReleaseBuffers()
{
    if (m_Queue)
        m_Api.clFinish(m_Queue);
    for (cl_mem &buffer : m_Buffers) {
        if (buffer)
            m_Api.clReleaseMemObject(buffer);
        buffer = nullptr;
    }
    m_bReady = false;
}

// Objects made from the context go before the context itself. Clearing m_Context and
// m_ContextDevice makes the next Setup start OpenCl anew.
void GpuContext::ReleaseAll()
{
    ReleaseBuffers();
    for (cl_kernel &kernel : m_Kernels) {
        if (kernel)
            m_Api.clReleaseKernel(kernel);
        kernel = nullptr;
    }
    if (m_Program)
        m_Api.clReleaseProgram(m_Program);
    m_Program = nullptr;
    if (m_Queue)
        m_Api.clReleaseCommandQueue(m_Queue);
    m_Queue = nullptr;
    if (m_Context)
        m_Api.clReleaseContext(m_Context);
    m_Context = nullptr;
    m_ContextDevice = nullptr;
}

// Sets consecutive arguments starting at index first, so a long list can be set in pieces. The
// order of args must match the kernel's parameters, as nothing but the index links them.
cl_int GpuContext::SetArgs(int kernel, std::initializer_list<sArg> args, cl_uint first)
{
    cl_uint index = first;
    for (const sArg &arg : args) {
        const cl_int error = m_Api.clSetKernelArg(m_Kernels[kernel], index++, arg.size, arg.value);
        if (error != CL_SUCCESS)
            return error;
    }
    return CL_SUCCESS;
}

cl_int GpuContext::Enqueue1D(int kernel, int64_t items)
{
    const size_t local = 64;
    // The global size must be a multiple of the group size, so 100 items become 128. The callers
    // pass the true count as a kernel argument, which is how a kernel can tell the surplus items.
    const size_t global = static_cast<size_t>((items + 63) / 64 * 64);
    return m_Api.clEnqueueNDRangeKernel(m_Queue, m_Kernels[kernel], 1, nullptr, &global, &local, 0, nullptr, nullptr);
}

void GpuContext::PassGlobalSize(int nX, int nY, size_t global[2])
{
    // Counts the nodes without the outermost rows and columns, rounded up to whole groups of 64 by
    // 4. A grid of 100 x 51 has 98 x 49 such nodes and gives 128 x 52.
    global[0] = static_cast<size_t>(nX - 2 + 63) / 64 * 64;
    global[1] = static_cast<size_t>(nY - 2 + 3) / 4 * 4;
}

// Queues the sweep of one phase and returns without waiting for it. The arguments are set each
// time because the slots change with the phase and the buffers with each Setup.
cl_int GpuContext::EnqueuePass(int phase)
{
    cl_int error;
    if constexpr (kH) {
        error = SetArgs(KERNEL_PASS, {Mem(phase), Mem(ReadSlot(phase)), Mem(SLOT_COEFFICIENTS),
                                      Mem(SLOT_COEFFICIENTS + 1), Int(m_nX), Int(m_nY)});
    } else {
        // Phase 0 passes field slots 0, 3, 1, 2 and then 5, 4; phase 1 passes 1, 0, 2, 3 and then
        // 4, 5. The first is the one the phase works on, the second the one ReadSlot names.
        const int odd = phase % 2;
        error = SetArgs(KERNEL_PASS, {Mem(phase), Mem(ReadSlot(phase)), Mem((phase + 1) % 4), Mem((phase + 2) % 4),
                                      Mem(5 - odd), Mem(4 + odd), Mem(6), Mem(7), Mem(8), Mem(9), Mem(10), Mem(11),
                                      Int(m_nX), Int(m_nY)});
    }
    if (error != CL_SUCCESS)
        return error;
    const size_t local[2] = {64, 4};
    size_t global[2];
    PassGlobalSize(m_nX, m_nY, global);
    return m_Api.clEnqueueNDRangeKernel(m_Queue, m_Kernels[KERNEL_PASS], 2, nullptr, global, local, 0, nullptr,
                                        nullptr);
}

// The field buffers are arguments 0 to kValues - 1 and the node list, the pack and the count
// follow. This fills the pack on the card only; m_PortPack is not touched here.
cl_int GpuContext::EnqueueGather()
{
    cl_int error = CL_SUCCESS;
    for (int j = 0; j < kValues && error == CL_SUCCESS; ++j)
        error = SetArgs(KERNEL_GATHER, {Mem(j)}, static_cast<cl_uint>(j));
    if (error == CL_SUCCESS)
        error = SetArgs(KERNEL_GATHER, {Mem(SLOT_GATHERED), Mem(SLOT_PACK), Long(m_nGathered)}, kValues);
    return error == CL_SUCCESS ? Enqueue1D(KERNEL_GATHER, m_nGathered) : error;
}

// Writes pack values back to the count nodes listed in nodeSlot. In X these may be just some of
// the gathered nodes, so positionSlot tells where in the pack each one lies; both lists must have
// the same order and length. H passes no positions and ignores positionSlot.
cl_int GpuContext::EnqueueScatter(int nodeSlot, int positionSlot, int64_t count)
{
    cl_int error = CL_SUCCESS;
    for (int j = 0; j < kValues && error == CL_SUCCESS; ++j)
        error = SetArgs(KERNEL_SCATTER, {Mem(j)}, static_cast<cl_uint>(j));
    if (error == CL_SUCCESS) {
        if constexpr (kH)
            error = SetArgs(KERNEL_SCATTER, {Mem(nodeSlot), Mem(SLOT_PACK), Long(count)}, kValues);
        else
            error = SetArgs(KERNEL_SCATTER, {Mem(nodeSlot), Mem(positionSlot), Mem(SLOT_PACK), Long(count)}, kValues);
    }
    return error == CL_SUCCESS ? Enqueue1D(KERNEL_SCATTER, count) : error;
}

// Queues one kernel per block in the order of the block list. The queue runs them in that order,
// so where two blocks share a node, the later one works on what the earlier one left. True means
// only that all were queued; an error during execution shows up at a later wait or read.
bool GpuContext::RunBlockKernels(int phase)
{
    const int64_t nX = m_nX;
    // The count of all values, not of nodes: a grid of 100 x 50 gives 10000 in H and 30000 in X.
    const int64_t nArr = kValues * m_nNodes;
    // The wall band reads the node's own admittance: Y in H, coefficient 1 in X.
    const int ownTerm = SLOT_COEFFICIENTS + (kH ? 0 : 1);
    for (const sBlockKernel &record : m_BlockKernels) {
        cl_int error;
        if (record.bMetal) {
            error = SetArgs(KERNEL_METAL, {Mem(phase), Mem(SLOT_BLOCK_INDEX), Long(record.nFirst), Long(record.nCount)});
            if (error == CL_SUCCESS)
                error = Enqueue1D(KERNEL_METAL, record.nCount);
        } else {
            error = SetArgs(KERNEL_ABS, {Mem(phase), Mem(ReadSlot(phase)), Mem(ownTerm), Mem(SLOT_BLOCK_INDEX),
                                         Mem(SLOT_BLOCK_TYPE), Mem(SLOT_BLOCK_SHARE), Mem(SLOT_BLOCK_STATE),
                                         Long(record.nFirst), Long(record.nCount), Long(nX), Long(nArr)});
            if (error == CL_SUCCESS)
                error = Enqueue1D(KERNEL_ABS, record.nCount);
        }
        // Blocks queued before the failing one are not taken back.
        if (error != CL_SUCCESS) {
            SetErrorOnce(FormatText("GPU %s: %s", "blocks", ClErrorName(error)));
            return false;
        }
    }
    return true;
}
