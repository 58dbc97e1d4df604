// What moves between the host arrays and the card: chunks of at most
// 4194304 nodes in both directions, the node update's launch size and its
// bits against the processor's sweep, nothing at all in a step without
// ports and outputs, and the stage named in the error of a failed call.
#include "gpuhtesthelpers.h"

#include <random>

using namespace gpuhtest;

namespace {

constexpr cl_device_type kWide = CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU;
// In nodes, not bytes: one component of a full chunk is 8 * 4194304 = 33554432 bytes.
constexpr size_t kChunk = 4194304;

// Stricter than ==, which takes 0.0 and -0.0 as equal, and usable for NaN, which == never finds
// equal to itself.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Returns copies in the order of the calls, so the result stays valid when the recorder's list is
// cleared or grows afterwards.
std::vector<ClCall> Only(const std::vector<ClCall> &calls, ClCall::Kind kind)
{
    std::vector<ClCall> chosen;
    for (const ClCall &call : calls)
        if (call.kind == kind)
            chosen.push_back(call);
    return chosen;
}

// Reads a buffer in one blocking call, past the chunked path under test, so an error in the
// chunking cannot hide itself. The check is an EXPECT because gtest's ASSERT macros need a
// function that returns void.
std::vector<double> ReadWhole(GpuContext &gpu, int slot, size_t count)
{
    std::vector<double> values(count);
    EXPECT_EQ(gpu.m_Api.clEnqueueReadBuffer(gpu.m_Queue, gpu.m_Buffers[slot], CL_TRUE, 0, 8 * count, values.data(), 0,
                                            nullptr, nullptr),
              CL_SUCCESS);
    return values;
}

struct ChunkCase
{
    const char *name;
    int nX, nY;
    // First node and node count of every chunk.
    std::vector<std::pair<size_t, size_t>> chunks;
};

TEST(HCardTransfers, ChunksSplitAtTheBoundaryAndLandEveryNodeInPlace)
{
    // The sizes sit on both sides of the boundary: 2048 * 2048 = 4194304 nodes fill one chunk
    // exactly and must not produce an empty second one, while 5 * 838861 = 4194305 leaves a single
    // node for the second chunk.
    const ChunkCase cases[] = {
        {"exactly_one_chunk", 2048, 2048, {{0, kChunk}}},
        {"one_node_over", 5, 838861, {{0, kChunk}, {kChunk, 1}}},
    };
    for (const ChunkCase &c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard env;
        env.Set("UMX_GPU", nullptr);
        env.Set("UMX_GPU_MIN_NODES", "0");
        DeviceScope scope("umx_qzh t.tpl /GPU:0", kWide);
        const size_t N = static_cast<size_t>(c.nX) * c.nY;
        std::vector<double> nodes(2 * N), coefficients(2 * N);
        // Each of the four sequences has a different value at every node, so a chunk that lands at
        // a wrong offset or in the wrong component shows. Node 4194304, the first of the second
        // chunk, holds 4194304.25 and -4194304.5, both exact in a double.
        for (size_t n = 0; n < N; ++n) {
            nodes[2 * n] = n + 0.25;
            nodes[2 * n + 1] = -(n + 0.5);
            coefficients[2 * n] = 3.0 * n;
            coefficients[2 * n + 1] = 1.0 / (n + 1);
        }
        GpuContext &gpu = GpuContext::Instance();
        ClRecorder recorder;
        ASSERT_TRUE(gpu.Setup(nodes.data(), coefficients.data(), c.nX, c.nY, nullptr, 0)) << gpu.GetModeText();

        // Up: per chunk the even values into the first buffer, the odd ones
        // into the second, each write waited for.
        std::vector<ClCall> expected;
        // The nesting is the expected order of the calls: array, then chunk, then component. One
        // chunk gives 4 writes and two chunks give 8; the second chunk's writes start at byte
        // 33554432 and are 8 bytes long.
        for (int pair : {0, static_cast<int>(GpuContext::SLOT_COEFFICIENTS)})
            for (const auto &chunk : c.chunks)
                for (int j = 0; j < 2; ++j) {
                    ClCall call{ClCall::WRITE};
                    call.buffer = gpu.m_Buffers[pair + j];
                    call.blocking = true;
                    call.offset = 8 * chunk.first;
                    call.size = 8 * chunk.second;
                    expected.push_back(call);
                }
        const std::vector<ClCall> writes = Only(recorder.calls, ClCall::WRITE);
        ASSERT_EQ(writes.size(), expected.size());
        for (size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].buffer, expected[i].buffer) << "write " << i;
            EXPECT_EQ(writes[i].blocking, expected[i].blocking) << "write " << i;
            EXPECT_EQ(writes[i].offset, expected[i].offset) << "write " << i;
            EXPECT_EQ(writes[i].size, expected[i].size) << "write " << i;
        }
        const int slots[4] = {0, 1, GpuContext::SLOT_COEFFICIENTS, GpuContext::SLOT_COEFFICIENTS + 1};
        // k / 2 stands for the host array and k % 2 for the component within it, so k = 3 compares
        // the second coefficient buffer with the odd values of coefficients.
        for (int k = 0; k < 4; ++k) {
            const std::vector<double> &host = k < 2 ? nodes : coefficients;
            const std::vector<double> card = ReadWhole(gpu, slots[k], N);
            // N means that no difference was found. The loop stops at the first wrong node, which
            // gives one message instead of millions.
            size_t wrong = N;
            for (size_t n = 0; n < N && wrong == N; ++n)
                if (!SameBits(card[n], host[2 * n + k % 2]))
                    wrong = n;
            EXPECT_EQ(wrong, N) << "slot " << slots[k] << " node " << wrong;
        }

        // Down: the card's components go back interleaved; per chunk the
        // first read is only queued, the second waits for both.
        std::vector<double> u0(N), u1(N);
        // These values differ at every node from the ones uploaded by Setup, so data left over
        // from the upload cannot pass for a correct download.
        for (size_t n = 0; n < N; ++n) {
            u0[n] = 7.0 * n + 0.5;
            u1[n] = -1.0 - n;
        }
        ASSERT_EQ(gpu.m_Api.clEnqueueWriteBuffer(gpu.m_Queue, gpu.m_Buffers[0], CL_TRUE, 0, 8 * N, u0.data(), 0,
                                                 nullptr, nullptr),
                  CL_SUCCESS);
        ASSERT_EQ(gpu.m_Api.clEnqueueWriteBuffer(gpu.m_Queue, gpu.m_Buffers[1], CL_TRUE, 0, 8 * N, u1.data(), 0,
                                                 nullptr, nullptr),
                  CL_SUCCESS);
        // The whole-buffer transfers above are the test's own, so the list is emptied to leave
        // only the calls of ReadField.
        recorder.calls.clear();
        std::vector<double> back(2 * N, 0.0);
        ASSERT_TRUE(gpu.ReadField(back.data(), "download"));
        const std::vector<ClCall> reads = Only(recorder.calls, ClCall::READ);
        ASSERT_EQ(reads.size(), 2 * c.chunks.size());
        for (size_t i = 0; i < reads.size(); ++i) {
            // Reads come in pairs, one pair a chunk: i / 2 is the chunk and i % 2 the component.
            // In the case of one node over, read 3 is the blocking read of the second component at
            // byte 33554432, 8 bytes long.
            const auto &chunk = c.chunks[i / 2];
            EXPECT_EQ(reads[i].buffer, gpu.m_Buffers[i % 2]) << "read " << i;
            EXPECT_EQ(reads[i].blocking, i % 2 == 1) << "read " << i;
            EXPECT_EQ(reads[i].offset, 8 * chunk.first) << "read " << i;
            EXPECT_EQ(reads[i].size, 8 * chunk.second) << "read " << i;
        }
        size_t wrong = N;
        for (size_t n = 0; n < N && wrong == N; ++n)
            if (!SameBits(back[2 * n], u0[n]) || !SameBits(back[2 * n + 1], u1[n]))
                wrong = n;
        EXPECT_EQ(wrong, N) << "node " << wrong;
        // Ends the use of the shared context before the next case sets it up with another grid
        // size.
        gpu.Download(nodes.data(), nullptr);
    }
}

// A grid and the launch size expected for it: the interior, nX - 2 by nY - 2, rounded up to groups
// of 64 by 4. For 67 x 7 the interior of 65 x 5 becomes 128 x 8; for 66 x 6 it is 64 x 4 already
// and must not grow.
struct PassCase
{
    int nX, nY;
    size_t globalX, globalY;
};

// Both phases of the node update on the card against the processor's row
// kernels on the same random grid: same bits inside, the frame untouched,
// and the work items past the last interior column or row doing nothing.
TEST(HCardTransfers, NodeUpdateRoundsItsRangeToGroupsAndMatchesTheProcessor)
{
    const PassCase cases[] = {{66, 6, 64, 4}, {67, 7, 128, 8}, {130, 10, 128, 8}, {131, 11, 192, 12}};
    // The seed is fixed, so a failure comes back on the next run. The generator lives outside the
    // loop, and its sequence runs on from case to case; a change in the order of the cases changes
    // their grids.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_real_distribution<double> eps(-2.0, 30.0);
    for (const PassCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.nX << " x " << c.nY);
        EnvGuard env;
        env.Set("UMX_GPU", nullptr);
        env.Set("UMX_GPU_MIN_NODES", "0");
        DeviceScope scope("umx_qzh t.tpl /GPU:0", kWide);
        const size_t N = static_cast<size_t>(c.nX) * c.nY;
        std::vector<double> nodes(2 * N), coefficients(2 * N);
        for (size_t n = 0; n < N; ++n) {
            nodes[2 * n] = value(random);
            nodes[2 * n + 1] = value(random);
            const double y = eps(random);
            coefficients[2 * n] = y;
            // The divisor is at least 4, so the value stays finite and within 0 to 0.5 for
            // negative y too: y = -2 gives 2 / 6, y = 30 gives 2 / 34.
            coefficients[2 * n + 1] = 2 / (std::fabs(y) + 4);
        }
        GpuContext &gpu = GpuContext::Instance();
        ClRecorder recorder;
        ASSERT_TRUE(gpu.Setup(nodes.data(), coefficients.data(), c.nX, c.nY, nullptr, 0)) << gpu.GetModeText();
        // Drops the calls made by Setup, so that exactly the two passes below are counted.
        recorder.calls.clear();
        ASSERT_EQ(gpu.EnqueuePass(0), CL_SUCCESS);
        ASSERT_EQ(gpu.EnqueuePass(1), CL_SUCCESS);
        const std::vector<ClCall> launches = Only(recorder.calls, ClCall::LAUNCH);
        ASSERT_EQ(launches.size(), 2u);
        for (const ClCall &launch : launches) {
            EXPECT_EQ(launch.dims, 2u);
            EXPECT_EQ(launch.global[0], c.globalX);
            EXPECT_EQ(launch.global[1], c.globalY);
            EXPECT_EQ(launch.local[0], 64u);
            EXPECT_EQ(launch.local[1], 4u);
        }
        std::vector<double> card(2 * N);
        ASSERT_TRUE(gpu.ReadField(card.data(), "download"));
        // The card's array is passed here and not nodes, which must still hold the starting field
        // for the processor's sweeps below.
        gpu.Download(card.data(), nullptr);

        // The stride counts doubles, two a node. Starting at row * stride + 2 skips column 0, and
        // nX - 2 nodes end the sweep before the last column. The first kernel goes over all
        // interior rows before the second one starts, in the order of the two passes.
        const int64_t stride = 2 * static_cast<int64_t>(c.nX);
        for (int row = 1; row <= c.nY - 2; ++row)
            CUmxQZHRectNode::SweepKernel1(&nodes[row * stride + 2], &coefficients[row * stride + 2], c.nX - 2, stride);
        for (int row = 1; row <= c.nY - 2; ++row)
            CUmxQZHRectNode::SweepKernel2(&nodes[row * stride + 2], &coefficients[row * stride + 2], c.nX - 2, stride);
        // The whole array is compared, frame included. The sweeps are not started on frame nodes,
        // so there the card must give back the uploaded values. The message decodes the index:
        // with nX = 66, index 271 is node 135, which is row 2, column 3, component 1.
        size_t wrong = card.size();
        for (size_t i = 0; i < card.size() && wrong == card.size(); ++i)
            if (!SameBits(card[i], nodes[i]))
                wrong = i;
        EXPECT_EQ(wrong, card.size()) << "node " << wrong / 2 << " (row " << wrong / 2 / c.nX << ", column "
                                      << wrong / 2 % c.nX << ") component " << wrong % 2;
    }
}

// A closed box: no ports, no field frames, no field distribution.
std::string ClosedBox()
{
    std::string text = Fixture("guide.tpl");
    // Each port goes out together with its T line, so no link is left for a removed block. The
    // strings repeat the text of guide.tpl, so an edit to its ports or outputs has to be made here
    // as well.
    for (const char *port : {"BLOCK 3;\nINPUT_X ; 0; 20; 0; 1000; exp(-((t-0.15)/0.05)^2); 0; ;\nEND_B\n",
                             "BLOCK 4;\nINPUT_X ; 0; 20; 0; 1000; 0; 0; ;\nEND_B\n", "T 3; 0; 2;\n", "T 4; 61; 2;\n",
                             "FIELDS;\n", "FIELD_DISTRIBUTION fd; 12; 0.1; 0.3;\n"})
        text = Edit(text, port, "");
    return text;
}

TEST(HCardTransfers, StepWithoutPortsOrOutputsMovesNothingUntilTheEnd)
{
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    env.Set("UMX_GPU_MIN_NODES", "0");
    TempFolder dir;
    // Has to exist before the run starts, because the writes counted below happen at its
    // beginning.
    ClRecorder recorder;
    const RunResult run = RunTask(dir, ClosedBox(), "umx_qzh guide.tpl /GPU:0", false);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.device.rfind("GPU 0: ", 0), 0u) << run.device;
    // With more than ten steps, a transfer made in each step would push the counts below well past
    // 4 and 3.
    ASSERT_GT(run.steps, 10);
    // The upload of both arrays at the start; the two components and the
    // wall-band states at the end.
    const std::vector<ClCall> writes = Only(recorder.calls, ClCall::WRITE);
    const std::vector<ClCall> reads = Only(recorder.calls, ClCall::READ);
    // Two arrays of two components make 4 writes only while the grid fits into one chunk; a
    // fixture of more than 4194304 nodes would need more.
    EXPECT_EQ(writes.size(), 4u);
    ASSERT_EQ(reads.size(), 3u);
    // Only the first read may be merely queued. The loop variable is a reference into reads, so
    // comparing addresses tells which read it is.
    for (const ClCall &read : reads)
        EXPECT_TRUE(read.blocking || &read == &reads[0]);
    // Two node updates a call and a block kernel per metal and wall block each time.
    EXPECT_GT(Only(recorder.calls, ClCall::LAUNCH).size(), static_cast<size_t>(run.steps));
}

// The stage is the name expected in the error text, and match picks the call that is made to fail.
struct FailCase
{
    const char *stage;
    std::function<bool(const ClCall &)> match;
};

TEST(HCardTransfers, FailedCallStopsTheRunWithItsStage)
{
    // The handles are looked up when a call is tested, not when the table is built: the run
    // creates its buffers later, so a handle copied here would not be the one in use.
    const auto slot = [](int s) { return GpuContext::Instance().m_Buffers[s]; };
    const auto kernel = [](int k) { return GpuContext::Instance().m_Kernels[k]; };
    const FailCase cases[] = {
        {"ports", [&](const ClCall &call) { return call.kind == ClCall::LAUNCH && call.kernel == kernel(GpuContext::KERNEL_GATHER); }},
        {"ports read", [&](const ClCall &call) { return call.kind == ClCall::READ && call.buffer == slot(GpuContext::SLOT_PACK); }},
        {"ports write", [&](const ClCall &call) { return call.kind == ClCall::WRITE && call.buffer == slot(GpuContext::SLOT_PACK); }},
        {"node update", [&](const ClCall &call) { return call.kind == ClCall::LAUNCH && call.dims == 2; }},
        {"blocks", [&](const ClCall &call) { return call.kind == ClCall::LAUNCH && call.kernel == kernel(GpuContext::KERNEL_ABS); }},
        {"download", [&](const ClCall &call) { return call.kind == ClCall::READ && call.buffer == slot(1); }},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.stage);
        EnvGuard env;
        env.Set("UMX_GPU", nullptr);
        env.Set("UMX_GPU_MIN_NODES", "0");
        TempFolder dir;
        ClRecorder recorder;
        // Set before the run, so that the first matching call can already fail.
        recorder.FailCall(c.match, CL_OUT_OF_RESOURCES);
        const RunResult run = RunTask(dir, Fixture("guide.tpl"), "umx_qzh guide.tpl /GPU:0", false);
        // The text is compared in full, for example "GPU ports read: CL_OUT_OF_RESOURCES", so a
        // failure reported under a neighbouring stage does not pass.
        EXPECT_EQ(run.error, std::string("GPU ") + c.stage + ": CL_OUT_OF_RESOURCES");
        // The run has to end within its first few steps and not carry on to its last one after the
        // failed call.
        EXPECT_LT(run.steps, 4);
        // A failed run must also give up the context, which the next case needs for its own run.
        EXPECT_FALSE(GpuContext::Instance().IsReady());
    }
}

}  // namespace
