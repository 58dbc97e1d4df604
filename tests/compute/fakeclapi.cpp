/*
 * Answers the OpenCL enumeration calls from a scripted list of platforms and cards. fakeClApi
 * copies the script into one file-wide variable and returns a table of plain functions that read
 * it, so a later call also changes what earlier tables answer. Handles are encoded positions in
 * the script, not addresses of objects, and must not be dereferenced.
 */
#include "fakeclapi.h"

#include <cstdint>
#include <cstring>

namespace {

FakeDriver g_driver;

// The offset keeps the handle of platform 0 from being null.
cl_platform_id platformHandle(size_t i)
{
    return reinterpret_cast<cl_platform_id>(static_cast<uintptr_t>(0x1000 + i));
}

size_t platformIndex(cl_platform_id p)
{
    return reinterpret_cast<uintptr_t>(p) - 0x1000;
}

// Platform 2, card 1 gives 0x100000 + 0x200 + 1 = 0x100201, which card() splits again by 0x100. A
// platform can therefore hold at most 256 cards.
cl_device_id deviceHandle(size_t platform, size_t card)
{
    return reinterpret_cast<cl_device_id>(static_cast<uintptr_t>(0x100000 + platform * 0x100 + card));
}

const FakeCard& card(cl_device_id d)
{
    const uintptr_t v = reinterpret_cast<uintptr_t>(d) - 0x100000;
    return g_driver.platforms[v / 0x100][v % 0x100];
}

cl_int CL_API_CALL getPlatformIDs(cl_uint n, cl_platform_id* out, cl_uint* count)
{
    if (g_driver.platformCallFails)
        return -1001; // what the ICD loader returns without drivers
    // The count is the full number of platforms even when n is smaller, so a caller can ask for it
    // first with a null out.
    if (count)
        *count = static_cast<cl_uint>(g_driver.platforms.size());
    for (cl_uint i = 0; out && i < n && i < g_driver.platforms.size(); ++i)
        out[i] = platformHandle(i);
    return CL_SUCCESS;
}

// The reported size includes the closing zero: "1.0" needs 4 bytes. A buffer that is too small
// gets an error and stays untouched, but sizeRet is still written.
cl_int text(const std::string& value, size_t size, void* out, size_t* sizeRet)
{
    if (sizeRet)
        *sizeRet = value.size() + 1;
    if (out) {
        if (size < value.size() + 1)
            return CL_INVALID_VALUE;
        std::memcpy(out, value.c_str(), value.size() + 1);
    }
    return CL_SUCCESS;
}

// Callers name T explicitly, because it fixes the number of bytes written: 36 must go out as a
// cl_uint, not as whatever type the literal has.
template <typename T>
cl_int number(T value, size_t size, void* out, size_t* sizeRet)
{
    if (sizeRet)
        *sizeRet = sizeof value;
    if (out) {
        if (size < sizeof value)
            return CL_INVALID_VALUE;
        std::memcpy(out, &value, sizeof value);
    }
    return CL_SUCCESS;
}

cl_int CL_API_CALL getPlatformInfo(cl_platform_id p, cl_platform_info what, size_t size, void* out, size_t* sizeRet)
{
    if (what != CL_PLATFORM_NAME)
        return CL_INVALID_VALUE;
    return text("Fake platform " + std::to_string(platformIndex(p)), size, out, sizeRet);
}

cl_int CL_API_CALL getDeviceIDs(cl_platform_id p, cl_device_type type, cl_uint n, cl_device_id* out, cl_uint* count)
{
    const auto& cards = g_driver.platforms[platformIndex(p)];
    // A platform without cards reports an error, as OpenCL does, not success with a count of 0.
    if (!(type & CL_DEVICE_TYPE_GPU) || cards.empty())
        return CL_DEVICE_NOT_FOUND;
    if (count)
        *count = static_cast<cl_uint>(cards.size());
    for (cl_uint i = 0; out && i < n && i < cards.size(); ++i)
        out[i] = deviceHandle(platformIndex(p), i);
    return CL_SUCCESS;
}

cl_int CL_API_CALL getDeviceInfo(cl_device_id d, cl_device_info what, size_t size, void* out, size_t* sizeRet)
{
    const FakeCard& c = card(d);
    switch (what) {
    case CL_DEVICE_NAME: return text(c.name, size, out, sizeRet);
    case CL_DEVICE_VENDOR: return text("Fake vendor", size, out, sizeRet);
    case CL_DRIVER_VERSION: return text("1.0", size, out, sizeRet);
    case CL_DEVICE_VERSION: return text("OpenCL 1.2", size, out, sizeRet);
    case CL_DEVICE_EXTENSIONS: return text(c.extensions, size, out, sizeRet);
    case CL_DEVICE_DOUBLE_FP_CONFIG: return number<cl_device_fp_config>(c.doubleConfig, size, out, sizeRet);
    case CL_DEVICE_GLOBAL_MEM_SIZE: return number<cl_ulong>(1ull << 32, size, out, sizeRet);
    case CL_DEVICE_MAX_MEM_ALLOC_SIZE: return number<cl_ulong>(1ull << 30, size, out, sizeRet);
    case CL_DEVICE_MAX_COMPUTE_UNITS: return number<cl_uint>(36, size, out, sizeRet);
    case CL_DEVICE_MAX_CLOCK_FREQUENCY: return number<cl_uint>(1800, size, out, sizeRet);
    default: return CL_INVALID_VALUE;
    }
}

} // namespace

ClApi fakeClApi(const FakeDriver& driver)
{
    g_driver = driver;
    ClApi api;
    api.clGetPlatformIDs = getPlatformIDs;
    api.clGetPlatformInfo = getPlatformInfo;
    api.clGetDeviceIDs = getDeviceIDs;
    api.clGetDeviceInfo = getDeviceInfo;
    return api;
}
