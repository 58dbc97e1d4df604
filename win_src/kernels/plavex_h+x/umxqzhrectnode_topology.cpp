// The topology file of a step: the block list and the media of every node,
// derived back from the update coefficients (four grids in X, one in H).
#include "umxqzhrectnode.h"

#include "umxfieldfile.h"
#include "umxmemory.h"
#include "umxoutputfile.h"
#include "umxoutputformat.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.141592653589;
constexpr double kLightSpeed = 299792458.0;
constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr double kHalfLargest = 4.49423283715579e307;
// ε0·mₑ/e²: the plasma frequency squared times this is the density.
constexpr double kDensityFactor = 3.1420780506183094e-4;
// mₑ/e: the cyclotron frequency times this is the induction.
constexpr double kInductionFactor = 5.6856302601080675e-12;
constexpr double kInductionOfNegative = 8.481073550301685e-166;

void AppendValue(std::string &out, double value, const char *format)
{
    if (*format) {
        out += FormatText(format, value);
        return;
    }
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.append(raw, sizeof raw);
}

}  // namespace

std::string CUmxQZHRectNode::PutTopology()
{
    if (m_Error.IsError() || !HasNodes() || !m_pCoefficients || !IsTopologyOutput())
        return std::string();
    std::string blocks;
    if (const CUmxQZH_BlockList *chain = m_Indan.GetTopology().GetBlockList())
        chain->GetBlockListText(blocks);
    else
        blocks = "#BlockListBegin\n#BlockListEnd";
    PutStatusMessage("Put Topology");

    std::string out = std::string(kTopologyFileMark) + " FormVer2.0 2000\r\n";
    out += blocks;
    out += "\r\n";
    out += FormatText("#UMXGROFLD_nT %d\r\n", m_nT);
    out += FormatText("#UMXGROFLD_Time %lg\r\n", m_dTime);
    out += FormatText("#UMXGROFLD_Delta %lg\r\n", m_dDelta);
    out += FormatText("#UMXGROFLD_Xmin %lg\r\n", m_dXmin);
    out += FormatText("#UMXGROFLD_Ymin %lg\r\n", m_dYmin);
    out += FormatText("#UMXGROFLD_nX %d\r\n", m_nX);
    out += FormatText("#UMXGROFLD_nY %d", m_nY);

    // The text is held whole beside the grid: it grows only where the
    // memory takes it, raw values at once.
    const char *format = GetFormatdOutField();
    const char *what = "the topology file needs";
    std::string refusal;
    if (!*format
        && !ReserveText(out,
                        static_cast<size_t>(umxsetup::FieldTextBytes(
                            m_nX, m_nY, umxsetup::TopologyGrids(umxmode::kValuesPerNode), sizeof(double))),
                        what, false, refusal))
        return refusal;
    std::string row;
    // A stop leaves no file and no error; the set-up drops its grid.
    const auto putRow = [&](const auto &valueAt) {
        if (umxsetup::StopRequested())
            return false;
        row.assign("\r\n");
        for (int i = 0; i < m_nX; ++i)
            AppendValue(row, valueAt(i), format);
        if (!ReserveText(out, row.size(), what, false, refusal))
            return false;
        out += row;
        return true;
    };
    if constexpr (umxmode::kHMode) {
        // One grid: the relative permittivity back from the node admittance.
        const double phase = m_Param.GetDelta() * m_Param.GetFreq() * 2 * kPi / kLightSpeed;
        const double negativeScale = phase * phase * 0.5;
        for (int j = 0; j < m_nY; ++j) {
            const double *c = m_pCoefficients + 2 * static_cast<int64_t>(j) * m_nX;
            if (!putRow([&](int i) {
                    const double y = c[2 * i];
                    return y >= 0 ? y * 0.25 + 1 : y / negativeScale + 1;
                }))
                return refusal;
        }
    } else {
        const double omegaDt = 2 * kPi * m_Param.GetFreq() * m_dT;
        const double dt2 = m_dT * m_dT;
        for (int grid = 0; grid < 4; ++grid) {
            for (int j = 0; j < m_nY; ++j) {
                const double *rowCoefficients = m_pCoefficients + 6 * static_cast<int64_t>(j) * m_nX;
                if (!putRow([&](int i) {
                        const double *c = rowCoefficients + 6 * static_cast<int64_t>(i);
                        const double c1 = c[1];
                        const double c4 = c[4];
                        double h;
                        if (std::fabs(2 + c4) < kSmallestNormal)
                            h = 4 * (2 - c4) * kHalfLargest;
                        else
                            h = std::fabs(4 * (2 - c4) / (2 + c4));
                        double value = 0;
                        switch (grid) {
                        case 0:
                            value = c1 >= 0 ? 1 + c1 / 4 : 1 + c1 / (omegaDt * omegaDt);
                            break;
                        case 1:
                            value = c1 >= 0 ? 0 : std::sqrt(std::fabs(c1) * h) / dt2 * kDensityFactor;
                            break;
                        case 2:
                            value = c[2];
                            break;
                        default:
                            if (c1 < 0) {
                                const double t = h / dt2 - std::sqrt(std::fabs(c1) * h) / dt2;
                                value = t < 0 ? kInductionOfNegative : kInductionFactor * std::sqrt(t);
                            }
                            break;
                        }
                        return value;
                    }))
                    return refusal;
            }
        }
    }

    const char *name = m_Indan.GetOutput().GetTopologyName();
    // A step whose topology file would replace a foreign file has failed
    // already when it opened its signal file; this is the topology
    // switched on while the step runs.
    if (!MayReplaceOutputFile(name, kTopologyFileMark, true)) {
        PutStatusMessage(ForeignFileErrorText(name, "topology", kTopologyFileMark).c_str());
        return std::string();
    }
    const int error = PutWholeFieldFile(name, out);
    // A topology that cannot be opened is skipped, as it always was; one
    // that was cut short would be read by the field viewer as the grid.
    if (error == 0 || error == kFieldFileNotOpened)
        return std::string();
    return OutputWriteErrorText(name, error);
}
