/*
 * Loads the OpenCL library at run time, so the program starts on machines without it, and lists
 * the devices it offers. Load fills the function pointers of a ClApi; EnumerateClDevices then goes
 * through the platforms and their devices with those pointers, using DeviceText and DeviceValue
 * for the properties. Failures come back as false, an empty list or an empty text, not as
 * exceptions of this code. The library names and the device type mask are process-wide settings
 * that tests can replace before these calls.
 */
#include "umxclapi.h"

#include <dlfcn.h>

namespace {

const char *g_LibraryFirst = "libOpenCL.so.1";
const char *g_LibrarySecond = "libOpenCL.so";
// CPU and other non-GPU devices are left out of the list unless the mask is changed.
cl_device_type g_DeviceTypeMask = CL_DEVICE_TYPE_GPU;

// Looks up one function by name and stores it in a slot of the matching pointer type. A missing
// name leaves the slot as it was and gives false, which ends the chain of && in Load.
template <typename Fn>
bool Bind(void *library, const char *name, Fn &slot)
{
    void *address = dlsym(library, name);
    if (!address)
        return false;
    slot = reinterpret_cast<Fn>(address);
    return true;
}

// Asks for the size first, then for the text. The size counts the terminating zero, which must not
// stay inside the std::string; blanks at both ends go too. For example, the 7 bytes of "  GPU "
// with its zero become "GPU". A failed query gives an empty text.
std::string DeviceText(const ClApi &api, cl_device_id device, cl_device_info what)
{
    size_t size = 0;
    if (api.clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return std::string();
    std::string text(size, '\0');
    if (api.clGetDeviceInfo(device, what, size, &text[0], nullptr) != CL_SUCCESS)
        return std::string();
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    // A text of nothing but blanks is empty by now, so the search finds nothing and substr is not
    // called with npos.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// T must have the exact type OpenCL defines for the property, as its size is what the query is
// told. The result code is not looked at: a query that writes nothing leaves 0.
template <typename T>
T DeviceValue(const ClApi &api, cl_device_id device, cl_device_info what)
{
    T value = 0;
    api.clGetDeviceInfo(device, what, sizeof value, &value, nullptr);
    return value;
}

}  // namespace

bool ClApi::Load()
{
    // A loaded ClApi keeps its library; calling again does nothing and does not raise the
    // library's reference count.
    if (hLibrary)
        return true;
    void *library = dlopen(g_LibraryFirst, RTLD_NOW);
    // The second name is tried only when the first cannot be opened, not when the first lacks a
    // function.
    if (!library)
        library = dlopen(g_LibrarySecond, RTLD_NOW);
    if (!library)
        return false;
    // Every function is required, so users of a loaded ClApi need not test single pointers.
    // clEnqueueFillBuffer came with OpenCL 1.2, so a library offering only 1.1 is refused here.
    const bool all = Bind(library, "clGetPlatformIDs", clGetPlatformIDs)
                  && Bind(library, "clGetPlatformInfo", clGetPlatformInfo)
                  && Bind(library, "clGetDeviceIDs", clGetDeviceIDs)
                  && Bind(library, "clGetDeviceInfo", clGetDeviceInfo)
                  && Bind(library, "clCreateContext", clCreateContext)
                  && Bind(library, "clReleaseContext", clReleaseContext)
                  && Bind(library, "clCreateCommandQueue", clCreateCommandQueue)
                  && Bind(library, "clReleaseCommandQueue", clReleaseCommandQueue)
                  && Bind(library, "clCreateBuffer", clCreateBuffer)
                  && Bind(library, "clReleaseMemObject", clReleaseMemObject)
                  && Bind(library, "clEnqueueReadBuffer", clEnqueueReadBuffer)
                  && Bind(library, "clEnqueueWriteBuffer", clEnqueueWriteBuffer)
                  && Bind(library, "clEnqueueReadBufferRect", clEnqueueReadBufferRect)
                  && Bind(library, "clEnqueueWriteBufferRect", clEnqueueWriteBufferRect)
                  && Bind(library, "clEnqueueFillBuffer", clEnqueueFillBuffer)
                  && Bind(library, "clCreateProgramWithSource", clCreateProgramWithSource)
                  && Bind(library, "clBuildProgram", clBuildProgram)
                  && Bind(library, "clGetProgramBuildInfo", clGetProgramBuildInfo)
                  && Bind(library, "clReleaseProgram", clReleaseProgram)
                  && Bind(library, "clCreateKernel", clCreateKernel)
                  && Bind(library, "clReleaseKernel", clReleaseKernel)
                  && Bind(library, "clSetKernelArg", clSetKernelArg)
                  && Bind(library, "clEnqueueNDRangeKernel", clEnqueueNDRangeKernel)
                  && Bind(library, "clFinish", clFinish)
                  && Bind(library, "clFlush", clFlush)
                  && Bind(library, "clWaitForEvents", clWaitForEvents)
                  && Bind(library, "clReleaseEvent", clReleaseEvent)
                  && Bind(library, "clGetEventProfilingInfo", clGetEventProfilingInfo);
    if (!all) {
        dlclose(library);
        return false;
    }
    // Set last: a non-null handle means that every function above was bound.
    hLibrary = library;
    return true;
}

std::vector<ClDeviceInfo> EnumerateClDevices(const ClApi &api)
{
    std::vector<ClDeviceInfo> devices;
    // Lets a ClApi that was never loaded, with null pointers, give an empty list.
    if (!api.clGetPlatformIDs || !api.clGetPlatformInfo || !api.clGetDeviceIDs || !api.clGetDeviceInfo)
        return devices;
    cl_uint platformCount = 0;
    if (api.clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
        return devices;
    std::vector<cl_platform_id> platforms(platformCount);
    if (api.clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS)
        return devices;
    // Read once, so that the count and the fetch below ask for the same kinds of device on every
    // platform.
    const cl_device_type mask = g_DeviceTypeMask;
    for (cl_platform_id platform : platforms) {
        char platformName[256] = {};
        api.clGetPlatformInfo(platform, CL_PLATFORM_NAME, sizeof platformName, platformName, nullptr);
        // Ends the name inside the buffer whatever the driver wrote; the zero filling makes it
        // empty if nothing was written.
        platformName[sizeof platformName - 1] = '\0';
        cl_uint deviceCount = 0;
        // A platform without a matching device answers with an error code (CL_DEVICE_NOT_FOUND),
        // so it is skipped and the other platforms are still searched.
        if (api.clGetDeviceIDs(platform, mask, 0, nullptr, &deviceCount) != CL_SUCCESS || deviceCount == 0)
            continue;
        std::vector<cl_device_id> ids(deviceCount);
        if (api.clGetDeviceIDs(platform, mask, deviceCount, ids.data(), nullptr) != CL_SUCCESS)
            continue;
        for (cl_device_id id : ids) {
            ClDeviceInfo info;
            info.platform = platform;
            info.device = id;
            info.name = DeviceText(api, id, CL_DEVICE_NAME);
            info.vendor = DeviceText(api, id, CL_DEVICE_VENDOR);
            info.driverVersion = DeviceText(api, id, CL_DRIVER_VERSION);
            info.deviceVersion = DeviceText(api, id, CL_DEVICE_VERSION);
            const std::string extensions = DeviceText(api, id, CL_DEVICE_EXTENSIONS);
            info.platformName = platformName;
            const cl_device_fp_config doubleConfig = DeviceValue<cl_device_fp_config>(api, id, CL_DEVICE_DOUBLE_FP_CONFIG);
            info.globalMemory = DeviceValue<cl_ulong>(api, id, CL_DEVICE_GLOBAL_MEM_SIZE);
            info.largestAllocation = DeviceValue<cl_ulong>(api, id, CL_DEVICE_MAX_MEM_ALLOC_SIZE);
            info.computeUnits = DeviceValue<cl_uint>(api, id, CL_DEVICE_MAX_COMPUTE_UNITS);
            info.clockMHz = DeviceValue<cl_uint>(api, id, CL_DEVICE_MAX_CLOCK_FREQUENCY);
            // Either sign is enough: the extension in the list, or a non-zero double-precision
            // configuration. A device that fails both queries counts as having none.
            info.doublePrecision = extensions.find("cl_khr_fp64") != std::string::npos || doubleConfig != 0;
            devices.push_back(std::move(info));
        }
    }
    return devices;
}

// Gives static text, so the caller frees nothing. A code not listed, such as -2, gives the general
// "CL_ERROR", so a caller who needs the exact code must report the number too.
const char *ClErrorName(int32_t code)
{
    switch (code) {
    case 0: return "CL_SUCCESS";
    case -1: return "CL_DEVICE_NOT_FOUND";
    case -4: return "CL_MEM_OBJECT_ALLOCATION_FAILURE";
    case -5: return "CL_OUT_OF_RESOURCES";
    case -6: return "CL_OUT_OF_HOST_MEMORY";
    case -11: return "CL_BUILD_PROGRAM_FAILURE";
    case -30: return "CL_INVALID_VALUE";
    case -36: return "CL_INVALID_COMMAND_QUEUE";
    case -38: return "CL_INVALID_MEM_OBJECT";
    case -52: return "CL_INVALID_KERNEL_ARGS";
    case -54: return "CL_INVALID_WORK_GROUP_SIZE";
    case -55: return "CL_INVALID_WORK_ITEM_SIZE";
    case -61: return "CL_INVALID_BUFFER_SIZE";
    case -63: return "CL_INVALID_GLOBAL_WORK_SIZE";
    default: return "CL_ERROR";
    }
}

// Keeps the pointers, not copies, so the texts must live as long as Load may use them. A null
// argument brings back that default name. A ClApi that is already loaded is not affected.
void SetClLibraryNamesForTest(const char *first, const char *second)
{
    g_LibraryFirst = first ? first : "libOpenCL.so.1";
    g_LibrarySecond = second ? second : "libOpenCL.so";
}

// Takes effect at the next enumeration; lists already returned stay as they are.
void SetClDeviceTypeMaskForTest(cl_device_type mask)
{
    g_DeviceTypeMask = mask;
}

cl_device_type GetClDeviceTypeMask()
{
    return g_DeviceTypeMask;
}
