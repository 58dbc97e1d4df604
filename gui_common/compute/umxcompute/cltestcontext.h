#pragma once

// The OpenCL objects of one card's self-test; every exit path releases them.

#include "umxclapi.h"

#include <vector>

namespace umxcompute {

class ClTestContext {
public:
    explicit ClTestContext(const ClApi& api);
    ~ClTestContext();
    ClTestContext(const ClTestContext&) = delete;
    ClTestContext& operator=(const ClTestContext&) = delete;

    // Null on failure, with the code in *error.
    cl_mem createBuffer(cl_mem_flags flags, size_t bytes, void* host, cl_int* error);
    void releaseBuffer(cl_mem buffer);
    cl_int launchPass(cl_mem d, cl_mem s, cl_mem y0, cl_mem y1, int nX, int nY);

    const ClApi& api;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_program program = nullptr;
    cl_kernel hpass = nullptr;
    cl_kernel copyk = nullptr;
    std::vector<cl_mem> buffers;
    size_t groupX = 64;
    size_t groupY = 4;
};

} // namespace umxcompute
