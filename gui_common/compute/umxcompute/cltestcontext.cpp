/*
 * Holds the OpenCL handles of a self-test, keeps a list of the buffers it creates and queues the
 * hpass kernel. The handles start null and are set from outside: context before createBuffer,
 * queue and hpass before launchPass. The destructor skips those still null, so a half-built
 * context can be destroyed too.
 */
#include "cltestcontext.h"

#include <algorithm>

namespace umxcompute {

ClTestContext::ClTestContext(const ClApi& table)
    : api(table)
{
}

ClTestContext::~ClTestContext()
{
    // Queued work may still use the buffers and kernels, so it must finish before they are
    // released.
    if (queue)
        api.clFinish(queue);
    for (cl_mem b : buffers)
        api.clReleaseMemObject(b);
    buffers.clear();
    if (hpass)
        api.clReleaseKernel(hpass);
    if (copyk)
        api.clReleaseKernel(copyk);
    if (program)
        api.clReleaseProgram(program);
    if (queue)
        api.clReleaseCommandQueue(queue);
    if (context)
        api.clReleaseContext(context);
}

cl_mem ClTestContext::createBuffer(cl_mem_flags flags, size_t bytes, void* host, cl_int* error)
{
    cl_int rc = CL_SUCCESS;
    cl_mem b = api.clCreateBuffer(context, flags, bytes, host, &rc);
    if (b && rc == CL_SUCCESS)
        buffers.push_back(b);
    else if (b) {
        api.clReleaseMemObject(b);
        b = nullptr;
    } else if (rc == CL_SUCCESS) {
        // A null buffer with a success code becomes an error, so callers can rely on the code
        // alone.
        rc = CL_MEM_OBJECT_ALLOCATION_FAILURE;
    }
    if (error)
        *error = rc;
    return b;
}

void ClTestContext::releaseBuffer(cl_mem buffer)
{
    const auto it = std::find(buffers.begin(), buffers.end(), buffer);
    if (it == buffers.end())
        return;
    // Off the list first, or the destructor would release the buffer a second time.
    buffers.erase(it);
    api.clReleaseMemObject(buffer);
}

cl_int ClTestContext::launchPass(cl_mem d, cl_mem s, cl_mem y0, cl_mem y1, int nX, int nY)
{
    const cl_mem args[4] = {d, s, y0, y1};
    for (cl_uint i = 0; i < 4; ++i)
        if (api.clSetKernelArg(hpass, i, sizeof(cl_mem), &args[i]) != CL_SUCCESS)
            return CL_INVALID_KERNEL_ARGS;
    if (api.clSetKernelArg(hpass, 4, sizeof(cl_int), &nX) != CL_SUCCESS
        || api.clSetKernelArg(hpass, 5, sizeof(cl_int), &nY) != CL_SUCCESS)
        return CL_INVALID_KERNEL_ARGS;
    // The global size must be a multiple of the group size: with groups of 64 by 4, a 301 by 203
    // grid has 299 by 201 inner nodes and is launched as 320 by 204. Both nX and nY must be at
    // least 3.
    const auto roundUp = [](size_t v, size_t m) { return (v + m - 1) / m * m; };
    const size_t global[2] = {roundUp(static_cast<size_t>(nX - 2), groupX), roundUp(static_cast<size_t>(nY - 2), groupY)};
    const size_t local[2] = {groupX, groupY};
    return api.clEnqueueNDRangeKernel(queue, hpass, 2, nullptr, global, local, 0, nullptr, nullptr);
}

} // namespace umxcompute
