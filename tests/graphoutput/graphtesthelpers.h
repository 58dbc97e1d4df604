// Port-signal files of known values and graph documents over them.
#pragma once

#include "ttostesthelpers.h"
#include "umxsmatdoc.h"

#include <string>
#include <vector>

namespace graphtest {

using ttostest::PortWave;
using ttostest::ReadBytes;
using ttostest::SignalFile;
using ttostest::TempFolder;

// Port p (from 0) of row n: Up = 100 p + n, Uo = -(100 p + n) - 0.5, so
// every value tells its port, row and kind.
inline std::string NumberedSignal(int ports, int rows, double dt = 1e-12)
{
    std::vector<PortWave> waves;
    for (int p = 0; p < ports; ++p)
        waves.push_back(PortWave{[p, dt](double t) { return 100.0 * p + t / dt; },
                                 [p, dt](double t) { return -(100.0 * p + t / dt) - 0.5; }});
    return SignalFile(2e10, waves, rows, dt);
}

// A .t whose port 1 holds the constant value (both waves).
inline std::string ConstantSignal(double value, int rows, double dt = 1e-12)
{
    return SignalFile(1e10, {PortWave{[value](double) { return value; }, [value](double) { return value; }}}, rows,
                      dt);
}

// A document over the file at path, loaded.
struct LoadedDocument
{
    explicit LoadedDocument(const std::string &path)
    {
        doc.m_strPathName = path;
        doc.ReadParameters();
        doc.LoadGraphics();
    }
    CUMXSMATDoc doc;
};

}  // namespace graphtest
