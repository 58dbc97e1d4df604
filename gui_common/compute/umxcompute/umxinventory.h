#pragma once

// OpenCL loaded at run time for the compute check, the video cards as the
// solver numbers them, and one diagnosis of why a card cannot be used.

#include "umxclapi.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>
#include <string>

namespace umxcompute {

enum class Diagnosis {
    Ok = 0,
    NoLibrary = 2,
    OldLibrary = 3,
    NoPlatforms = 4,
    NoGpu = 5,
    NoDoubleGpu = 6,
};

struct Device {
    int index = 0;
    int kernelCard = -1; // -1 without double precision
    QString platform;
    QString name;
    QString vendor;
    QString driver;
    QString version;
    quint64 globalMemory = 0;
    quint64 maxBuffer = 0;
    quint32 computeUnits = 0;
    quint32 clockMhz = 0;
    bool fp64 = false;
};

struct SelfTestResult {
    bool ran = false;
    bool passed = false;
    int device = 0;
    QString name;
    QString driver;
    bool contextOk = false;
    bool programBuilt = false;
    bool bitExact = false;
    double maxDiff = 0.0;
    QString error;
    QString buildLog;
    bool speedMeasured = false;
    int speedGrid = 0;
    double gpuNsPerNode = 0.0;
    double cpuNsPerNode = 0.0;
    int cpuThreads = 0;
    double bandwidth = 0.0;
    double totalMs = 0.0;
};

struct Inventory {
    Diagnosis diagnosis = Diagnosis::NoLibrary;
    int platforms = 0;
    QVector<Device> devices;
    QString diagnosisText; // rich text, empty for Ok

    int doubleCount() const;
};

struct CheckReport : Inventory {
    QVector<SelfTestResult> tests; // entry i belongs to device i
    QDateTime finishedAt;

    // First test that ran on the given kernel card, or null.
    const SelfTestResult* testFor(int kernelCard) const;
};

enum LoadState { NotTried = 0, Loaded = 1, LibraryMissing = 2, LibraryUnusable = 3 };

// Binds the kit's own entry-point table; only success is final.
int loadOpenCl();
// The kit's table; valid once loadOpenCl returned Loaded.
const ClApi& clApi();

Inventory inventory();

QString clErrorText(const char* function, int code);
QString formatBytes(quint64 bytes);
QString driverHelpHtml();
QString linkHtml(const QString& address, const QString& text);

// One information string of an OpenCL object (size, then text), trimmed of
// trailing NULs and blanks, then leading blanks; empty on error.
template <typename Query, typename Object, typename Param>
QString clInfoString(Query query, Object object, Param param)
{
    size_t size = 0;
    if (!query || query(object, param, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return QString();
    std::string text(size, '\0');
    if (query(object, param, size, &text[0], nullptr) != CL_SUCCESS)
        return QString();
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? QString() : QString::fromLocal8Bit(text.c_str() + first);
}

// Test hooks: a table used in place of the loaded library (null forgets it
// and the next load starts afresh), and the library names tried.
void setClApiForTest(const ClApi* api);
void setLibraryNamesForTest(const char* first, const char* second);

} // namespace umxcompute
