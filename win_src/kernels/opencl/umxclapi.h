// OpenCL entry points bound at run time, so the programs start and compute
// on the processor where no OpenCL library is installed.
#pragma once

#include <CL/cl.h>

#include <cstdint>
#include <string>
#include <vector>

struct ClApi
{
    decltype(&::clGetPlatformIDs) clGetPlatformIDs = nullptr;
    decltype(&::clGetPlatformInfo) clGetPlatformInfo = nullptr;
    decltype(&::clGetDeviceIDs) clGetDeviceIDs = nullptr;
    decltype(&::clGetDeviceInfo) clGetDeviceInfo = nullptr;
    decltype(&::clCreateContext) clCreateContext = nullptr;
    decltype(&::clReleaseContext) clReleaseContext = nullptr;
    decltype(&::clCreateCommandQueue) clCreateCommandQueue = nullptr;
    decltype(&::clReleaseCommandQueue) clReleaseCommandQueue = nullptr;
    decltype(&::clCreateBuffer) clCreateBuffer = nullptr;
    decltype(&::clReleaseMemObject) clReleaseMemObject = nullptr;
    decltype(&::clEnqueueReadBuffer) clEnqueueReadBuffer = nullptr;
    decltype(&::clEnqueueWriteBuffer) clEnqueueWriteBuffer = nullptr;
    decltype(&::clEnqueueReadBufferRect) clEnqueueReadBufferRect = nullptr;
    decltype(&::clEnqueueWriteBufferRect) clEnqueueWriteBufferRect = nullptr;
    decltype(&::clEnqueueFillBuffer) clEnqueueFillBuffer = nullptr;
    decltype(&::clCreateProgramWithSource) clCreateProgramWithSource = nullptr;
    decltype(&::clBuildProgram) clBuildProgram = nullptr;
    decltype(&::clGetProgramBuildInfo) clGetProgramBuildInfo = nullptr;
    decltype(&::clReleaseProgram) clReleaseProgram = nullptr;
    decltype(&::clCreateKernel) clCreateKernel = nullptr;
    decltype(&::clReleaseKernel) clReleaseKernel = nullptr;
    decltype(&::clSetKernelArg) clSetKernelArg = nullptr;
    decltype(&::clEnqueueNDRangeKernel) clEnqueueNDRangeKernel = nullptr;
    decltype(&::clFinish) clFinish = nullptr;
    decltype(&::clFlush) clFlush = nullptr;
    decltype(&::clWaitForEvents) clWaitForEvents = nullptr;
    decltype(&::clReleaseEvent) clReleaseEvent = nullptr;
    decltype(&::clGetEventProfilingInfo) clGetEventProfilingInfo = nullptr;
    // Null while the table is not loaded.
    void *hLibrary = nullptr;

    // All 28 entry points or none; a loaded table stays loaded.
    bool Load();
    bool IsLoaded() const { return hLibrary != nullptr; }
};

struct ClDeviceInfo
{
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    std::string name;
    std::string vendor;
    std::string driverVersion;
    std::string deviceVersion;
    std::string platformName;
    uint64_t globalMemory = 0;
    uint64_t largestAllocation = 0;
    uint32_t computeUnits = 0;
    uint32_t clockMHz = 0;
    bool doublePrecision = false;
};

// The video cards of all platforms, in platform order; cards without double
// precision are listed with the flag clear. Only the first four entries of
// the table are used.
std::vector<ClDeviceInfo> EnumerateClDevices(const ClApi &api);

// "CL_ERROR" for codes the table does not name.
const char *ClErrorName(int32_t code);

// Test hooks: the library names the loader tries, and the device types the
// list takes (video cards unless a test widens it to reach a processor
// device). Null names restore the defaults.
void SetClLibraryNamesForTest(const char *first, const char *second);
void SetClDeviceTypeMaskForTest(cl_device_type mask);
cl_device_type GetClDeviceTypeMask();
