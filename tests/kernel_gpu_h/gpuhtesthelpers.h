// Helpers of the H-mode card tests: the fixture tasks, a run of a task in a
// folder of its own, and a recorder that sees (and can fail) the transfers
// and launches the card context makes.
#pragma once

#include "gputesthelpers.h"
#include "umxgpuh.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gpuhtest {

using gputest::DeviceScope;
using gridtest::EnvGuard;
using gridtest::TempFolder;

inline std::string Fixture(const std::string &name)
{
    return runtest::ReadBytes(std::string(UMX_TEST_DATA_DIR) + "/kernel_gpu_h/" + name);
}

// Replaces `text` in `task` (which must hold it once).
inline std::string Edit(std::string task, const std::string &text, const std::string &by)
{
    const size_t at = task.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos)
        task.replace(at, text.size(), by);
    return task;
}

struct RunResult
{
    std::string device;
    std::string error;
    int pausedAt = -1;
    int steps = 0;
    std::vector<double> nodes;
    std::map<std::string, std::string> files;
};

// Runs step 1 of the task in a folder that holds only the task, so every
// run writes the same names into its files; with `pause` the run is stopped
// at its first progress report and then goes on.
inline RunResult RunTask(const TempFolder &dir, const std::string &taskText, const char *commandLine, bool pause)
{
    RunResult result;
    DeviceScope scope(commandLine, CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU);
    const std::string task = dir.Write("guide.tpl", taskText);
    const std::filesystem::path folder = std::filesystem::path(task).parent_path();
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "guide.tpl")
            std::filesystem::remove_all(entry.path());
    CUmxQZHRectNode node;
    {
        gridtest::StatusRecorder status;
        if (pause)
            status.StopOn(&node, 1, "nT:");
        node.LoadStep(task.c_str(), 1);
        EXPECT_FALSE(node.IsError()) << node.GetError();
        node.RunStep();
    }
    if (pause && !node.IsError()) {
        result.pausedAt = node.GetCurrentTiming().nTDone;
        node.RunStep();
    }
    result.error = node.IsError() ? node.GetError() : "";
    result.device = node.GetCurrentTiming().szDevice;
    result.steps = node.GetnT();
    if (const double *nodes = node.GetNodeArray())
        result.nodes.assign(nodes, nodes + 2 * node.GetNumNode());
    // The task and the preprocessor's copies of it are left out.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("guide.tpl", 0) != 0)
            result.files[entry.path().filename().string()] = runtest::ReadBytes(entry.path().string());
    return result;
}

// One OpenCL call the context made through its entry-point table.
struct ClCall
{
    enum Kind
    {
        WRITE,
        READ,
        LAUNCH
    } kind;
    cl_mem buffer = nullptr;
    cl_kernel kernel = nullptr;
    bool blocking = false;
    size_t offset = 0;
    size_t size = 0;
    cl_uint dims = 0;
    size_t global[2] = {0, 0};
    size_t local[2] = {0, 0};
};

// Puts itself between the context and the OpenCL library for buffer
// transfers and launches; every call is recorded, and the call chosen by
// FailCall is answered with an error instead of being made.
class ClRecorder
{
public:
    ClRecorder()
        : m_Api(GpuContext::Instance().m_Api)
    {
        EXPECT_TRUE(m_Api.Load());
        s_Real = m_Api;
        s_Current = this;
        m_Api.clEnqueueWriteBuffer = &Write;
        m_Api.clEnqueueReadBuffer = &Read;
        m_Api.clEnqueueNDRangeKernel = &Launch;
    }
    ~ClRecorder()
    {
        m_Api.clEnqueueWriteBuffer = s_Real.clEnqueueWriteBuffer;
        m_Api.clEnqueueReadBuffer = s_Real.clEnqueueReadBuffer;
        m_Api.clEnqueueNDRangeKernel = s_Real.clEnqueueNDRangeKernel;
        s_Current = nullptr;
    }
    ClRecorder(const ClRecorder &) = delete;
    ClRecorder &operator=(const ClRecorder &) = delete;

    // The first later call that `match` accepts fails with `error`.
    template <typename Match>
    void FailCall(Match match, cl_int error)
    {
        m_Fail = match;
        m_nFailError = error;
    }

    std::vector<ClCall> calls;

private:
    static cl_int Answer(const ClCall &call)
    {
        ClRecorder &self = *s_Current;
        self.calls.push_back(call);
        if (self.m_Fail && self.m_Fail(call)) {
            self.m_Fail = nullptr;
            return self.m_nFailError;
        }
        return CL_SUCCESS;
    }
    static cl_int Write(cl_command_queue queue, cl_mem buffer, cl_bool blocking, size_t offset, size_t size,
                        const void *data, cl_uint waits, const cl_event *waitList, cl_event *event)
    {
        ClCall call{ClCall::WRITE};
        call.buffer = buffer;
        call.blocking = blocking == CL_TRUE;
        call.offset = offset;
        call.size = size;
        const cl_int answer = Answer(call);
        return answer != CL_SUCCESS
                   ? answer
                   : s_Real.clEnqueueWriteBuffer(queue, buffer, blocking, offset, size, data, waits, waitList, event);
    }
    static cl_int Read(cl_command_queue queue, cl_mem buffer, cl_bool blocking, size_t offset, size_t size,
                       void *data, cl_uint waits, const cl_event *waitList, cl_event *event)
    {
        ClCall call{ClCall::READ};
        call.buffer = buffer;
        call.blocking = blocking == CL_TRUE;
        call.offset = offset;
        call.size = size;
        const cl_int answer = Answer(call);
        return answer != CL_SUCCESS
                   ? answer
                   : s_Real.clEnqueueReadBuffer(queue, buffer, blocking, offset, size, data, waits, waitList, event);
    }
    static cl_int Launch(cl_command_queue queue, cl_kernel kernel, cl_uint dims, const size_t *offset,
                         const size_t *global, const size_t *local, cl_uint waits, const cl_event *waitList,
                         cl_event *event)
    {
        ClCall call{ClCall::LAUNCH};
        call.kernel = kernel;
        call.dims = dims;
        for (cl_uint d = 0; d < dims && d < 2; ++d) {
            call.global[d] = global[d];
            call.local[d] = local ? local[d] : 0;
        }
        const cl_int answer = Answer(call);
        return answer != CL_SUCCESS ? answer
                                    : s_Real.clEnqueueNDRangeKernel(queue, kernel, dims, offset, global, local, waits,
                                                                    waitList, event);
    }

    ClApi &m_Api;
    std::function<bool(const ClCall &)> m_Fail;
    cl_int m_nFailError = CL_SUCCESS;
    static inline ClApi s_Real;
    static inline ClRecorder *s_Current = nullptr;
};

}  // namespace gpuhtest
