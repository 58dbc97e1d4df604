/*
 * Loads the OpenCL library, lists the video cards and puts the first obstacle found into words for
 * the user. inventory goes stage by stage, from library to platforms to cards to double precision,
 * and returns early when the library or the platforms fail. The entry points live in one
 * process-wide table, filled by loadOpenCl under a mutex and read through clApi. The remaining
 * functions format the texts and links shown with the results.
 */
#include "umxinventory.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace umxcompute {

namespace {

const char* const kLibraryText = "libOpenCL.so.1";
const char* const kNvidiaDrivers = "https://www.nvidia.com/Download/index.aspx";
const char* const kAmdDrivers = "https://www.amd.com/en/support";

// Guards the table, the state and the two library names below while they are loaded or replaced;
// clApi hands out the table without taking it.
std::mutex g_loaderMutex;
ClApi g_api;
int g_state = NotTried;
const char* g_firstName = "libOpenCL.so.1";
const char* g_secondName = "libOpenCL.so";

QString nvidiaLink()
{
    return linkHtml(QString::fromLatin1(kNvidiaDrivers), QStringLiteral("NVIDIA drivers"));
}

QString amdLink()
{
    return linkHtml(QString::fromLatin1(kAmdDrivers), QStringLiteral("AMD drivers"));
}

} // namespace

// Kernel card numbers run from 0 to this count minus one, since inventory numbers only cards with
// double precision.
int Inventory::doubleCount() const
{
    int n = 0;
    for (const Device& d : devices)
        if (d.fp64)
            ++n;
    return n;
}

// Looks up by kernel card number, not by position in the device list. A test that did not run is
// passed over, so null means there is no result for this card.
const SelfTestResult* CheckReport::testFor(int kernelCard) const
{
    for (const SelfTestResult& t : tests)
        if (t.ran && t.device == kernelCard)
            return &t;
    return nullptr;
}

// Success is kept for the life of the process, but a failure is not: the next call tries again, so
// a library installed in the meantime can be found without a restart of the program.
int loadOpenCl()
{
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    // A table set by setClApiForTest may have no library handle, so the state is tested as well as
    // the handle.
    if (g_state == Loaded || g_api.hLibrary) {
        g_state = Loaded;
        return g_state;
    }
    if (g_api.Load()) {
        g_state = Loaded;
        return g_state;
    }
    g_api = ClApi(); // drop entry points bound before the missing one
    // Load has failed, and the probe finds out why. If either name opens, the library is there but
    // lacks something Load needs; if neither does, it counts as missing. The handle is closed at
    // once because only its existence matters.
    void* probe = dlopen(g_firstName, RTLD_NOW);
    if (!probe)
        probe = dlopen(g_secondName, RTLD_NOW);
    if (probe) {
        dlclose(probe);
        g_state = LibraryUnusable;
    } else {
        g_state = LibraryMissing;
    }
    return g_state;
}

// The entries can be relied on only after loadOpenCl has returned Loaded; before that they may be
// null. The reference is to the shared table, so a later replacement shows through it.
const ClApi& clApi()
{
    return g_api;
}

// Stores a copy of the table. Null empties it and resets the state, so the next loadOpenCl tries
// the real library.
void setClApiForTest(const ClApi* api)
{
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    g_api = api ? *api : ClApi();
    g_state = api ? Loaded : NotTried;
}

// The names go both to the probe here and to the loader, so that both look for the same files.
// Only the pointers are kept here, so the strings must outlive their use. A table already loaded
// stays in force until setClApiForTest(nullptr) resets it.
void setLibraryNamesForTest(const char* first, const char* second)
{
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    g_firstName = first ? first : "libOpenCL.so.1";
    g_secondName = second ? second : "libOpenCL.so";
    SetClLibraryNamesForTest(first, second);
}

Inventory inventory()
{
    // The variable forces one of the failure outcomes so that its text can be seen on a working
    // computer. Earlier stages still run for real: NoGpu, for example, shows only if the library
    // loads and a platform is found.
    const char* simulateValue = std::getenv("UMX_COMPUTE_SIMULATE");
    const QString simulate = QString::fromLocal8Bit(simulateValue ? simulateValue : "");
    Inventory inv;

    const int state = loadOpenCl();
    const QString library = QString::fromLatin1(kLibraryText);
    if (simulate == QLatin1String("NoLibrary") || state == LibraryMissing) {
        inv.diagnosis = Diagnosis::NoLibrary;
        inv.diagnosisText = QStringLiteral("OpenCL is not installed on this computer (") + library
            + QStringLiteral(" was not found). ") + driverHelpHtml();
        return inv;
    }
    if (state == LibraryUnusable) {
        inv.diagnosis = Diagnosis::OldLibrary;
        inv.diagnosisText = library + QStringLiteral(" is too old: OpenCL 1.2 is required. ") + driverHelpHtml();
        return inv;
    }

    const ClApi& api = clApi();
    cl_uint count = 0;
    // With no list to fill, the call only returns the number of platforms. A missing entry point
    // is treated as a failed call.
    const cl_int rc = api.clGetPlatformIDs ? api.clGetPlatformIDs(0, nullptr, &count) : CL_INVALID_VALUE;
    // A loader with no registered driver may return an error instead of a zero count, so both lead
    // to the same diagnosis.
    if (rc != CL_SUCCESS || simulate == QLatin1String("NoPlatforms") || count == 0) {
        inv.platforms = 0;
        inv.diagnosis = Diagnosis::NoPlatforms;
        inv.diagnosisText = library + QStringLiteral(" is present, but no OpenCL driver is registered. ")
            + driverHelpHtml()
            + QStringLiteral(" In a Remote Desktop session the video card may be hidden from programs; "
                             "run the check at the computer itself.");
        return inv;
    }
    inv.platforms = static_cast<int>(count);

    std::vector<ClDeviceInfo> cards = EnumerateClDevices(api);
    if (simulate == QLatin1String("NoGpu"))
        cards.clear();
    else if (simulate == QLatin1String("NoDoubleGpu"))
        for (ClDeviceInfo& c : cards)
            c.doublePrecision = false;

    int kernelCard = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        const ClDeviceInfo& c = cards[i];
        Device d;
        d.index = static_cast<int>(i);
        // Only cards with double precision get a kernel number; the others get -1. With support
        // yes, no, yes the indexes are 0, 1, 2 and the kernel numbers 0, -1, 1. Settings and
        // self-test results use the kernel number, so the two must not be mixed.
        d.kernelCard = c.doublePrecision ? kernelCard++ : -1;
        d.platform = QString::fromLocal8Bit(c.platformName.c_str());
        d.name = QString::fromLocal8Bit(c.name.c_str());
        d.vendor = QString::fromLocal8Bit(c.vendor.c_str());
        d.driver = QString::fromLocal8Bit(c.driverVersion.c_str());
        d.version = QString::fromLocal8Bit(c.deviceVersion.c_str());
        d.globalMemory = c.globalMemory;
        d.maxBuffer = c.largestAllocation;
        d.computeUnits = c.computeUnits;
        d.clockMhz = c.clockMHz;
        d.fp64 = c.doublePrecision;
        inv.devices.append(d);
    }

    if (inv.devices.isEmpty()) {
        inv.diagnosis = Diagnosis::NoGpu;
        inv.diagnosisText = QStringLiteral(
            "OpenCL works, but no video card was found among its devices. If the computer has an NVIDIA or "
            "AMD video card, its driver is missing or damaged. ") + driverHelpHtml();
    } else if (inv.doubleCount() == 0) {
        // OpenCL itself works here, so the text links to the driver pages and leaves out the
        // installation steps of driverHelpHtml.
        inv.diagnosis = Diagnosis::NoDoubleGpu;
        inv.diagnosisText = QStringLiteral(
            "Video cards were found, but none of them supports double precision (cl_khr_fp64), which the "
            "calculation needs. Integrated graphics usually lack it; a discrete NVIDIA or AMD card is "
            "required. If such a card is installed, update its driver: ") + nvidiaLink() + QStringLiteral(", ")
            + amdLink() + QStringLiteral(".");
    } else {
        inv.diagnosis = Diagnosis::Ok;
    }
    return inv;
}

// The number follows the name, so the code can still be looked up if the name says little. The
// three values are filled in together, so a percent sign in one is not taken for a placeholder.
QString clErrorText(const char* function, int code)
{
    return QStringLiteral("%1 failed: %2 (%3)")
        .arg(QString::fromLocal8Bit(function), QString::fromLatin1(ClErrorName(code)), QString::number(code));
}

QString formatBytes(quint64 bytes)
{
    // Units are binary: 8589934592 bytes give "8.0 GB" and 536870912 give "512 MB". The unit is
    // chosen before rounding, so a size just under 1 GB reads "1024 MB".
    const double gib = static_cast<double>(bytes) / 1073741824.0;
    if (gib >= 1.0)
        return QString::number(gib, 'f', 1) + QStringLiteral(" GB");
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 0) + QStringLiteral(" MB");
}

QString driverHelpHtml()
{
    return QStringLiteral("Install the OpenCL loader (<b>sudo apt install ocl-icd-libopencl1</b>) and the driver "
                          "of the video card: NVIDIA — the proprietary driver (Ubuntu: <i>Software &amp; "
                          "Updates → Additional Drivers</i>, or ")
        + nvidiaLink()
        + QStringLiteral("), it already contains OpenCL; AMD — the driver with OpenCL (ROCm) from ") + amdLink()
        + QStringLiteral(". CUDA or other toolkits are not needed. Restart the computer after installation and "
                         "press <b>Check again</b>.");
}

// Neither argument is escaped, so both must already be valid HTML.
QString linkHtml(const QString& address, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address, text);
}

} // namespace umxcompute
