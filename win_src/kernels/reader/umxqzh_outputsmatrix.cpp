// The S-matrix calls of the #OUTPUT section: the conversion of the step's
// port signals into a column of the S-matrix file, and the zero column
// that keeps one entry per step frequency after a failed step.
#include "umxqzh_indanoutput.h"

#include "umxqzh_blocklist.h"
#include "umxsmatrixfile.h"
#include "umxttos.h"
#include "umxwideband.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsPort(int type)
{
    return type >= CUmxQZH_BlockList::TYPE_INPUT_X_LEFT && type <= CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM;
}

// A port whose signal field is empty or a plain 0 only listens.
bool MayExcite(const char *signal)
{
    std::string text;
    for (const char *p = signal; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            text += *p;
    }
    if (text.empty())
        return false;
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return !(end && *end == '\0' && value == 0);
}

}  // namespace

int CUmxQZH_IndanOutput::CalculateSMatrix()
{
    m_sSMatrixError.clear();
    m_sSMatrixWarning.clear();
    if (!m_bSMatrix)
        return 0;
    const char *signalName = m_sSignal.c_str();
    if (IsWidebandFile(signalName)) {
        CUmxWideband wideband;
        wideband.Convert(signalName, m_sSMatrix.c_str(), m_dTmin, m_dTmax);
        m_sSMatrixWarning = wideband.GetWarning();
        if (wideband.IsError()) {
            m_sSMatrixError = FormatText("S-matrix (wideband): %s", wideband.GetError());
            m_Status.SetError(m_sSMatrixError);
            return -1;
        }
        return 0;
    }
    CUmxTtoS conversion;
    conversion.Convert(signalName, m_sSMatrix.c_str(), m_dTmin, m_dTmax, m_dSMatrixFreq);
    if (conversion.IsError()) {
        m_sSMatrixError = FormatText("S-matrix: %s", conversion.GetError());
        return -1;
    }
    m_sSMatrixWarning = conversion.GetWarning();
    return 0;
}

int CUmxQZH_IndanOutput::WriteZeroSMatrix(const CUmxQZH_BlockList *blocks)
{
    if (!m_bSMatrix || !(m_dSMatrixFreq > 0) || m_sSMatrix.empty() || !blocks || blocks->GetCount() == 0)
        return 0;
    int ports = 0;
    std::vector<int> excited;  // columns, from 1
    for (const CUmxQZH_BlockList *r = blocks; r && r->GetNumber() != 0; r = r->GetNext()) {
        if (!IsPort(r->GetType()))
            continue;
        // Ports fed from signal files give their columns at their own tones.
        if (r->GetSignal()[0] == '[')
            return 0;
        ++ports;
        if (MayExcite(r->GetSignal()))
            excited.push_back(ports);
    }
    if (ports == 0)
        return 1;
    const std::string name = m_sSMatrix.substr(0, 29999);
    const std::vector<SmtComplex> zeros(ports);
    // Columns other steps computed stay: only the failed step's own column
    // becomes zeros, and where the step excites no port that can be named,
    // only what no step has computed yet.
    if (excited.empty()) {
        for (int j = 1; j <= ports; ++j) {
            if (FillSMatrixColumn(j, name.c_str(), zeros.data(), ports, m_dSMatrixFreq) != 0)
                return -1;
        }
        return 1;
    }
    for (int j : excited) {
        if (MergeSMatrixColumn(j, name.c_str(), zeros.data(), ports, m_dSMatrixFreq) != 0)
            return -1;
    }
    return 1;
}
